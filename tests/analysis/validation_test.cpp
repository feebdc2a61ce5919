/*
 * Validation of a structure before its moment check is driven here in two ways. The route tests
 * write structures, put them on one route, queue the answers to messages and dialogs, and then
 * call SolveProblem; the log records, the messages and the structures handed on to the check must
 * all agree with what was queued. CheckRecorder lists those structures in Plans(), so a structure
 * missing there was settled by a restriction or not reached. The direction cases skip the route
 * and call ValidatePlanData on fields set by hand. Setup has to come before the engine call, since
 * everything is judged from what the run leaves behind.
 */
#include "analysis/run_fixture.h"

namespace orvex::test {
namespace {

class Validation : public AnalysisRunTest {};

// Forced code 8 gives a notice and code 9 a question, while code 3 limits the structure to its
// clearances. All three keep it from the moment check, so only 3005, which has no forced code,
// gets there.
TEST_F(Validation, ForcedRestrictionsAskWhatTheyMustAndSkipTheMomentCheck)
{
    // The vehicle's size comes from the fixture. The expected log needs its height to be above 4 m
    // and at most 5 m, because 3003 passes at 5 and 3004 fails at 4.
    WriteStructures({{.no = "3001", .forced = "8"},
                     {.no = "3002", .forced = "9"},
                     {.no = "3003", .forced = "3", .clearance = "5", .barrier = "9"},
                     {.no = "3004", .forced = "3", .clearance = "4", .barrier = "2"},
                     {.no = "3005"}});
    SetRoute("NA", "Some roads", {{"100200", "Road A", "A", {"3001", "3002", "3003", "3004", "3005"}}});
    // Answers are used in the order the messages appear: OK to the notice for 3001, then No to the
    // question for 3002, which lets the run go on to 3003.
    ui.Answer(vbOK).Answer(vbNo);
    CheckRecorder engine;
    engine.SolveProblem();

    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[0].text, "NOTE!  An analysis for this structure will not be done.\r\n"
                                  "A Force Restriction (<Bypass>) was encountered.");
    EXPECT_EQ(ui.Shown()[0].title, "Structure No:  3001");
    // The low three bits of a message box style hold its button set, so the mask leaves icon and
    // other flags out of the comparison.
    EXPECT_EQ(ui.Shown()[0].style & 7, vbOKOnly);
    EXPECT_EQ(ui.Shown()[1].text, "WARNING!  This structure has an absolute restriction on it.  "
                                  "Do you wish to terminate this run?");
    EXPECT_EQ(ui.Shown()[1].title, "Structure No:  3002");
    EXPECT_EQ(ui.Shown()[1].style & 7, vbYesNo);

    EXPECT_EQ(LogLines(), (Lines{"LOG FILE "} + NextLink(R"("A","Road A","100","200")") +
                           Block("3001", "", "1,2,1,1,8") + Lines{"RESTRICTION", R"("Bypass Analysis",18)"} +
                           Block("3002", "", "1,2,1,1,9") + Lines{"RESTRICTION", R"("Absolute Restriction",19)"} +
                           // Clearance only, both clearances passed.
                           Block("3003", "", "1,2,1,1,3", R"("","")", "1,1", "5,9,0,0") +
                           Lines{"RESTRICTION", R"("OK",12)", "RESTRICTION", R"("OK",12)"} +
                           // Clearance only, too low: the width is not looked at.
                           Block("3004", "", "1,2,1,1,3", R"("","")", "1,1", "4,2,0,0") +
                           Lines{"RESTRICTION", R"("OVERHEAD RESTRICTION  4m",10)"} + Block("3005")));
    EXPECT_EQ(engine.Plans(), std::vector<std::string>{"3005"});
    // 3003 counts as clearance-only, 3004 for its overhead restriction alone, 3005 checked.
    EXPECT_EQ(gTotalPlansAssessed, 3);
}

// Yes leaves 3002 with its block but no RESTRICTION record, unlike the No of the test before. 3003
// would show up in the log and in Plans() if the run went on.
TEST_F(Validation, YesToTheAbsoluteRestrictionEndsTheRunAfterTheStructureBlock)
{
    WriteStructures({{.no = "3001"}, {.no = "3002", .forced = "9"}, {.no = "3003"}});
    SetRoute("NA", "Some roads", {{"100200", "Road A", "A", {"3001", "3002", "3003"}}});
    ui.Answer(vbYes);
    CheckRecorder engine;
    engine.SolveProblem();
    EXPECT_EQ(LogLines(), (Lines{"LOG FILE "} + NextLink(R"("A","Road A","100","200")") + Block("3001") +
                           Block("3002", "", "1,2,1,1,9")));
    EXPECT_TRUE(engine.StopAnalysis);
    EXPECT_EQ(engine.Plans(), std::vector<std::string>{"3001"});
    EXPECT_EQ(results.calls, std::vector<std::string>{"Hide"});
}

TEST_F(Validation, ClearanceAndWidthRestrictionsPromptWhenTheJobStopsAtRestrictions)
{
    WriteStructures({{.no = "3101", .clearance = "4.5", .barrier = "3"},
                     {.no = "3102", .clearance = "4.6", .barrier = "3.2"},
                     {.no = "3103", .barrier = "3.4"},
                     {.no = "3104"}});
    SetRoute("NA", "Some roads", {{"100200", "Road A", "A", {"3101", "3102", "3103", "3104"}}});
    // Width 3.5 m, height 4.6 m. 3101 fails on both (4.5 and 3) but is reported for height alone;
    // 3102 passes at 4.6 and fails on 3.2; 3103 has no clearance, logged as 0 and not taken as a
    // restriction, and fails on 3.4.
    SetVehicle(3.5, 4.6);
    gJobOptions.StopAtRestricted = true;
    const auto carryOn = [] { return 0; };
    // One dialog is queued per expected prompt. The first two leave Result alone and the run
    // carries on; the third sets it, so 3104 is never visited.
    ui.Dialog("frmRestriction", carryOn).Dialog("frmRestriction", carryOn).Dialog("frmRestriction", [this] {
        prompt.Result = true; // "Quit Analysis"
        return 0;
    });
    CheckRecorder engine;
    engine.SolveProblem();

    EXPECT_EQ(prompt.texts, (std::vector<std::string>{"OVERHEAD RESTRICTION  4.5m", "WIDTH RESTRICTION  3.2m",
                                                      "WIDTH RESTRICTION  3.4m"}));
    // Each prompt is unloaded once, including the one that ends the run.
    EXPECT_EQ(prompt.unloads, 3);
    EXPECT_EQ(LogLines(), (Lines{"LOG FILE "} + NextLink(R"("A","Road A","100","200")") +
                           Block("3101", "", "1,2,1,1,0", R"("","")", "1,1", "4.5,3,0,0") +
                           Lines{"RESTRICTION", R"("OVERHEAD RESTRICTION  4.5m",10)"} +
                           // A height equal to the clearance passes.
                           Block("3102", "", "1,2,1,1,0", R"("","")", "1,1", "4.6,3.2,0,0") +
                           Lines{"RESTRICTION", R"("WIDTH RESTRICTION  3.2m",11)"} +
                           // Quit at the prompt: the restriction is not written and the run ends.
                           Block("3103", "", "1,2,1,1,0", R"("","")", "1,1", "0,3.4,0,0")));
    // Over height still gets its moment check; over width does not.
    EXPECT_EQ(engine.Plans(), std::vector<std::string>{"3101"});
    EXPECT_TRUE(engine.StopAnalysis);
    // Each visit once: 3101 over height and then checked, 3102 over width, 3103 at its prompt.
    EXPECT_EQ(gTotalPlansAssessed, 3);
    EXPECT_EQ(results.calls, std::vector<std::string>{"Hide"});
}

TEST_F(Validation, IncompleteDataIsLoggedUnlessAClearanceRestrictionSettlesTheStructure)
{
    // Each group has a single bad value. 3202 also sets the structure's own kFactor, which its
    // block shows as "K-Factor Analysis"; 3203 repeats the zero length of 3201, but its low
    // clearance is logged instead of "Incomplete data".
    TestGroup noLength{.length = "0"};
    TestGroup zeroK{.kFactor = "0"};
    WriteStructures({{.no = "3201", .groups = {noLength}},
                     {.no = "3202", .kFactor = "1", .groups = {zeroK}},
                     {.no = "3203", .clearance = "4", .barrier = "2", .groups = {noLength}}});
    SetRoute("NA", "Some roads", {{"100200", "Road A", "A", {"3201", "3202", "3203"}}});
    CheckRecorder engine;
    engine.SolveProblem();
    EXPECT_EQ(LogLines(), (Lines{"LOG FILE "} + NextLink(R"("A","Road A","100","200")") + Block("3201") +
                           Lines{"RESTRICTION", R"("Incomplete data",13)"} +
                           Block("3202", "", "1,2,1,1,0", R"("","K-Factor Analysis")") +
                           Lines{"RESTRICTION", R"("Incomplete data",13)"} +
                           Block("3203", "", "1,2,1,1,0", R"("","")", "1,1", "4,2,0,0") +
                           Lines{"RESTRICTION", R"("OVERHEAD RESTRICTION  4m",10)"}));
    // The structures were read, so they still go to the check, which finds no span to check.
    EXPECT_EQ(engine.Plans(), (std::vector<std::string>{"3201", "3202", "3203"}));
}

// The first five fields are inputs, the rest expected results. reverseSpans is 1 when the
// structure is crossed from its last span; status is 79 when the carriageway is not the vehicle's,
// otherwise 0.
struct DirectionCase {
    std::string routeNumber;
    bool forward;
    std::string span1, fromNode;
    int cw;
    int reverseSpans;
    int status;
    std::string record; // the carriageway record, if any
};

class Direction : public AnalysisRunTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(Direction, SpanOrderAndCarriageway)
{
    const DirectionCase& c = GetParam();
    Result engine;
    // The log must be started before validation writes to it; this line is the first of the ten
    // counted below.
    engine.WriteToLogFile("START LOG", 0, 0);
    gPlan.PlanNo = "4001";
    gJobOptions.ForwardPass = c.forward;
    engine.RouteNumber = c.routeNumber;
    engine.Span1Node = c.span1;
    engine.FromNode = c.fromNode;
    engine.TypeCW = c.cw;
    engine.PlanReady = true;
    engine.ValidatePlanData();
    // Closing the log puts everything written into the file before LogLines reads it back.
    engine.Log().Close();
    EXPECT_EQ(engine.ReverseSpans, c.reverseSpans);
    EXPECT_EQ(engine.PlanStatus, c.status);
    const Lines log = LogLines();
    if (c.record.empty()) EXPECT_EQ(log.size(), 10u); // the start line and the structure block
    else EXPECT_EQ(Lines(log.end() - 2, log.end()), (Lines{"RESTRICTION", c.record}));
}

// In the "NA" cases the nodes point the other way from the pass: 200 against 100 still gives 0
// going forward, and 100 against 100 gives 1 in reverse. On route 12, carriageway 2 agrees with
// order 0 and carriageway 3 with order 1; either other pairing gives status 79 and an Ignore
// record.
INSTANTIATE_TEST_SUITE_P(
    Cases, Direction,
    ::testing::Values(
        // Not a standard route: the pass decides, carriageways are not looked at.
        DirectionCase{"NA", true, "200", "100", 2, 0, 0, ""}, DirectionCase{"NA", false, "100", "100", 3, 1, 0, ""},
        // Standard route: the node at span 1, padded to three characters, decides.
        DirectionCase{"12", true, "7", "007", 0, 0, 0, ""}, DirectionCase{"12", true, "07", "007", 0, 0, 0, ""},
        DirectionCase{"12", true, "7", "008", 0, 1, 0, ""}, DirectionCase{"12", false, "abc", "ABC", 0, 1, 0, ""},
        // Left carriageway entered at span 1, right carriageway entered at the last span: crossed.
        DirectionCase{"12", true, "100", "100", 2, 0, 0, ""}, DirectionCase{"12", true, "200", "100", 3, 1, 0, ""},
        // The other way round: not on the vehicle's carriageway.
        DirectionCase{"12", true, "200", "100", 2, 1, 79, R"("Left C/W-Ignore",18)"},
        DirectionCase{"12", true, "100", "100", 3, 0, 79, R"("Right C/W-Ignore",18)"}));

} // namespace
} // namespace orvex::test
