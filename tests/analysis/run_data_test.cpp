/*
 * Checks what the engine holds about a structure once its records are read: its tables, capacity
 * sets, notes, distribution factors and whether a check is possible. The tests write structure
 * records to a test installation, then either read one structure through GetPlanData or run a
 * whole route and look at the log and at the structures that reached a check. Control passes
 * through globals: gPlan names the structure, while gJobOptions and gDefaults steer the choices,
 * so they are set before the read. The tables count from 1, which is why expected vectors begin
 * with a 0 or an empty text. The search for an equivalent girder spacing in a note is tested by
 * itself, without records.
 */
#include "analysis/run_fixture.h"

#include <algorithm>
#include <array>

namespace orvex::test {
namespace {

class RunData : public AnalysisRunTest {
protected:
    // Reads one structure into the engine's run state as a run does.
    void Read(Result& engine, const std::string& number)
    {
        // GetPlanData takes no argument; it learns from this global which structure to read.
        gPlan.PlanNo = number;
        engine.GetPlanData();
        // A failed assertion here ends this helper, not the test that called it, so the caller's
        // own expectations still run and fail after it.
        ASSERT_FALSE(gLoadError);
    }
};

// One engine takes all five structures in one run, so anything kept from the structure before
// would show. The order matters: 5002, with one set, follows 5001 with two mirrored ones, and
// 5005, with no K-factor mode, follows 5004 with mode 3.
TEST_F(RunData, CapacitySetsFollowEachStructureAndNeverTheOneBefore)
{
    TestGroup withSet2{.ultimate2 = "1500"};
    // The structure's kFactor field carries two things. The value -2 asks for a mirrored second
    // set and 2 for a plain one, both leaving the K-factor mode at 0, while 1 and 3 come through
    // as the mode itself.
    WriteStructures({{.no = "5001", .kFactor = "-2", .oneSet = "False", .groups = {withSet2}},
                     {.no = "5002", .kFactor = "1", .groups = {TestGroup{.kFactor = "1.1"}}},
                     {.no = "5003", .kFactor = "2", .oneSet = "False", .groups = {withSet2}},
                     {.no = "5004", .kFactor = "3"},
                     {.no = "5005"}});
    SetRoute("NA", "Some roads", {{"100200", "Road A", "A", {"5001", "5002", "5003", "5004", "5005"}}});
    CheckRecorder engine;
    engine.SolveProblem();
    // Must stop the test on failure, since the loop below indexes seen by the length of the
    // expected list.
    ASSERT_EQ(engine.seen.size(), 5u);
    // Number of sets, mirrored second set, K-factor mode.
    const std::vector<std::array<int, 3>> expected = {{2, 1, 0}, {1, 0, 1}, {2, 0, 0}, {1, 0, 3}, {1, 0, 0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(engine.seen[i].plan);
        EXPECT_EQ(engine.seen[i].numCapSets, expected[i][0]);
        EXPECT_EQ(engine.seen[i].secondSetMirror, expected[i][1]);
        EXPECT_EQ(engine.seen[i].kFactorMode, expected[i][2]);
    }
    // The two lines are looked up by their position from the top of the log, so a line added to
    // the log ahead of them moves both indexes.
    const Lines log = LogLines();
    EXPECT_EQ(log[11], R"x("","  (2 Capacity sets defined)")x");
    EXPECT_EQ(log[20], R"("","K-Factor Analysis")");
}

TEST_F(RunData, SimplySupportedTablesComeFromTheStructure)
{
    // The first group has two spans and the second one, so three spans stand in two groups. Fields
    // left out take the defaults of TestGroup, such as the spacing of 2.1 expected for the second
    // group.
    WriteStructures({{.no = "5101",
                      .kFactor = "2",
                      .oneSet = "False",
                      .groups = {TestGroup{.spans = "2",
                                           .length = "12",
                                           .spacing1 = "1.8",
                                           .spacing2 = "1.2",
                                           .notes = "*E5=2.4",
                                           .dla = "0.25",
                                           .ultimate = "900",
                                           .ultimate2 = "700"},
                                 TestGroup{.length = "16", .ultimate = "0", .ultimate2 = "800"}}}});
    Result engine;
    Read(engine, "5101");
    EXPECT_EQ(engine.PlanStatus, 0);
    EXPECT_TRUE(engine.PlanReady);
    EXPECT_EQ(engine.NumSpans, 3);
    // This table has a place for each span, 1 + 3 entries, while the tables of notes, spacings and
    // capacities below have one for each group, 1 + 2 entries. The 0.25 of the first group stands
    // at index 1, and index 2 stays 0.
    EXPECT_EQ(engine.SpanDLA, (std::vector<double>{0, 0.25, 0, 0}));
    EXPECT_EQ(engine.GroupNotes, (std::vector<std::string>{"", "*E5=2.4", ""}));
    // For a simply supported structure the comments are the group notes; a continuous one takes
    // them from its own comment fields, as the next test shows.
    EXPECT_EQ(engine.GroupComments, engine.GroupNotes);
    EXPECT_EQ(engine.GirderSpacing1, (std::vector<double>{0, 1.8, 2.1}));
    EXPECT_EQ(engine.GirderSpacing2, (std::vector<double>{0, 1.2, 0}));
    EXPECT_EQ(engine.SSUltimateCap, (std::vector<double>{0, 900, 0}));
    EXPECT_EQ(engine.SSUltimateCap2, (std::vector<double>{0, 700, 800}));
    // The flag is set although the second group has an ultimate capacity of 0 in the first set:
    // the structure need not have one in every place.
    EXPECT_EQ(engine.HasUltimateCapacity, 1);
    EXPECT_FALSE(engine.HasContCapacities);
}

TEST_F(RunData, ContinuousTablesComeFromTheStructure)
{
    // Support 0 makes the structure continuous, and the kFactor of -2 gives it a second capacity
    // set. The groups have one and two spans.
    WriteStructures({{.no = "5201",
                      .support = "0",
                      .kFactor = "-2",
                      .oneSet = "False",
                      .groups = {TestGroup{.comment1 = "*V=500", .comment2 = "*V=450"},
                                 TestGroup{.spans = "2", .comment1 = "*R=700", .comment2 = "*R=650"}}}});
    Result engine;
    Read(engine, "5201");
    // One entry for each group, unlike the set-2 comments below, where *R=650 is repeated for
    // spans 2 and 3 because both belong to the second group.
    EXPECT_EQ(engine.GroupComments, (std::vector<std::string>{"", "*V=500", "*R=700"}));
    // Three spans in two groups: the set-2 comments go by span.
    EXPECT_EQ(engine.GroupComments2, (std::vector<std::string>{"", "*V=450", "*R=650", "*R=650"}));
    // The test sets no section or capacity values itself, so the numbers from here on are the
    // defaults that WriteStructures puts in the records. A change of those defaults must be
    // followed here.
    EXPECT_EQ(engine.ContIx(6, 2), 50000);
    EXPECT_EQ(engine.ContWorkingCap(1, 1, 1), 1500);
    EXPECT_EQ(engine.ContWorkingCap(2, 11, 2), -900);
    EXPECT_EQ(engine.ContUltimateCap(1, 5, 2), 2500);
    EXPECT_EQ(engine.ContUltimateCap2(1, 5, 2), 2500);
    EXPECT_EQ(engine.ContWorkingCap2(2, 3, 1), -900);
    EXPECT_EQ(engine.HasUltimateCapacity, 1);
    EXPECT_TRUE(engine.HasContCapacities);
    // With capacities present, no note about missing moment capacities is added.
    EXPECT_EQ(engine.PlanComments2, "");
}

// Support "0" is continuous and "1" simply supported. The field comments2 is the text as stored,
// and expected is the text after the engine has added its notes and taken out the marker.
struct CommentCase {
    std::string support, contUltimate, comments2;
    bool applyVehFactor;
    std::string expected;
};

// The fixture already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class Comments : public RunData, public ::testing::WithParamInterface<CommentCase> {};

TEST_P(Comments, NotesTheEngineAddsToTheSecondComments)
{
    const CommentCase& c = GetParam();
    WriteStructures({{.no = "5301", .support = c.support, .comments2 = c.comments2, .contUltimate = c.contUltimate}});
    // Set before the read, because the note on the vehicle factor is added while the structure is
    // read, not when the factor is used.
    gJobOptions.ApplyVehFactor = c.applyVehFactor;
    Result engine;
    Read(engine, "5301");
    EXPECT_EQ(engine.PlanComments2, c.expected);
}

// A continuous structure with an ultimate capacity of 0 gets the capacities note, after a full
// stop and two spaces if there is text before it; blanks alone count as no text. The
// *ExcludeVehFactor marker is taken out even when the job does not apply the factor, and the note
// replaces it when the job does. Spaces are part of the expected text: four after Narrow, three
// after the capacities note.
INSTANTIATE_TEST_SUITE_P(
    Cases, Comments,
    ::testing::Values(
        CommentCase{"0", "0", "", false, "Structure has no moment capacities"},
        CommentCase{"0", "0", "  ", false, "Structure has no moment capacities"},
        CommentCase{"0", "0", "Old deck", false, "Old deck.  Structure has no moment capacities"},
        CommentCase{"0", "2500", "Old deck", false, "Old deck"}, CommentCase{"1", "0", "", false, ""},
        CommentCase{"1", "0", "Narrow *ExcludeVehFactor", true,
                    "Narrow    * Vehicle Reduction Factor excluded from analysis"},
        CommentCase{"1", "0", "*ExcludeVehFactor", true, "* Vehicle Reduction Factor excluded from analysis"},
        CommentCase{"1", "0", "*ExcludeVehFactor", false, ""},
        CommentCase{"0", "0", "*ExcludeVehFactor", true,
                    "Structure has no moment capacities   * Vehicle Reduction Factor excluded from analysis"}));

// Here kMode is the K-factor field of the structure and kFactor that of its group. The texts go
// into the records as they stand.
struct PlanReadyCase {
    std::string length, kMode, kFactor, forced, clearance, barrier;
    bool ready;
};

class Readiness : public RunData, public ::testing::WithParamInterface<PlanReadyCase> {};

// GetPlanData alone decides PlanReady, so no run or route is needed.
TEST_P(Readiness, WhetherTheDataAllowACheck)
{
    const PlanReadyCase& c = GetParam();
    WriteStructures({{.no = "5401",
                      .kFactor = c.kMode,
                      .forced = c.forced,
                      .clearance = c.clearance,
                      .barrier = c.barrier,
                      .groups = {TestGroup{.length = c.length, .kFactor = c.kFactor}}}});
    Result engine;
    Read(engine, "5401");
    EXPECT_EQ(engine.PlanReady, c.ready);
}

// A span length of 0 leaves the structure unready, even with a barrier of 9 or a clearance of 4.5,
// unless a forced value changes what is needed: 1 with the barrier, 3 with a clearance of 5, and 8
// or 9 with nothing else are ready, while 2 with nothing else is not. In K-factor mode 1 a length
// of 20 is not enough: the group needs a K-factor too, so 0 fails and 1.2 passes.
INSTANTIATE_TEST_SUITE_P(Cases, Readiness,
                         ::testing::Values(PlanReadyCase{"20", "0", "0", "0", "0", "0", true},
                                           PlanReadyCase{"0", "0", "0", "0", "0", "0", false},
                                           PlanReadyCase{"0", "0", "0", "0", "0", "9", false},
                                           PlanReadyCase{"0", "0", "0", "0", "4.5", "0", false},
                                           PlanReadyCase{"0", "0", "0", "1", "0", "9", true},
                                           PlanReadyCase{"0", "0", "0", "3", "5", "0", true},
                                           PlanReadyCase{"0", "0", "0", "2", "0", "0", false},
                                           PlanReadyCase{"0", "0", "0", "8", "0", "0", true},
                                           PlanReadyCase{"0", "0", "0", "9", "0", "0", true},
                                           PlanReadyCase{"20", "1", "0", "0", "0", "0", false},
                                           PlanReadyCase{"20", "1", "1.2", "0", "0", "0", true}));

// Span lengths and girder spacings no bridge has: the structure is logged as incomplete
// data and never reaches a check. A spacing of 0 is "none", missing only where a girder
// bridge must be told from a box or slab by it; a structure only checked for clearance
// needs no spans.
TEST_F(RunData, SpansAndGirderSpacingsNoBridgeHasLeaveTheStructureUnchecked)
{
    // The second line is also used at the end of the loop to tell whether a case expects the
    // structure to be reported as incomplete.
    const Lines incomplete = {"RESTRICTION", R"("Incomplete data",13)"};
    // Makes one group for each pair of length and first spacing. The notes, if given, go to all of
    // the groups alike.
    const auto groups = [](std::vector<std::pair<std::string, std::string>> lengthsAndSpacings,
                           const std::string& notes = "") {
        std::vector<TestGroup> out;
        for (const auto& [length, spacing] : lengthsAndSpacings)
            out.push_back(TestGroup{.length = length, .spacing1 = spacing, .notes = notes});
        return out;
    };
    struct Case {
        const char* what;
        TestPlan plan;
        Lines records; // after the structure's block
        // Kept apart from the records because the two do not follow from each other: an only span
        // of 0 is logged as incomplete and still reaches the check, while a clearance-only
        // structure is logged as OK without reaching it.
        bool checked;
    };
    const Case cases[] = {
        {"spans 20 and 16", {.groups = groups({{"20", "1.2"}, {"16", "1.2"}})}, {}, true},
        {"a span of -20 beside 16", {.groups = groups({{"-20", "1.2"}, {"16", "1.2"}})}, incomplete, false},
        {"a span of 0 beside 16", {.groups = groups({{"16", "1.2"}, {"0", "1.2"}})}, incomplete, false},
        {"the only span -20", {.groups = groups({{"-20", "1.2"}})}, incomplete, false},
        // No span at all is judged as it always was: incomplete, and the check finds nothing.
        {"the only span 0", {.groups = groups({{"0", "1.2"}})}, incomplete, true},
        {"beams spaced -2.4", {.groups = groups({{"20", "-2.4"}})}, incomplete, false},
        {"beams with a second spacing of -2.6",
         {.groups = {TestGroup{.spacing1 = "2.1", .spacing2 = "-2.6"}}},
         incomplete,
         false},
        {"a slab spaced -1", {.girder = "3", .groups = groups({{"9", "-1"}})}, incomplete, false},
        // Without a spacing the whole vehicle is set against the capacities: checked.
        {"simply supported beams without spacing", {.groups = groups({{"20", "0"}})}, {}, true},
        {"continuous beams with capacities, without spacing",
         {.support = "0", .groups = groups({{"21", "0"}})},
         {},
         true},
        // Without capacities a continuous structure is compared with its design vehicle as
        // a girder bridge or as a box or slab, told apart by the spacing.
        {"continuous beams without capacities or spacing",
         {.support = "0", .groups = groups({{"21", "0"}}), .contUltimate = "0"},
         incomplete,
         false},
        {"continuous planks without capacities or spacing",
         {.girder = "7", .support = "0", .groups = groups({{"21", "0"}}), .contUltimate = "0"},
         incomplete,
         false},
        {"a continuous truss without capacities or spacing",
         {.girder = "2", .support = "0", .groups = groups({{"21", "0"}}), .contUltimate = "0"},
         incomplete,
         false},
        {"continuous beams without capacities, spaced 2.4",
         {.support = "0", .groups = groups({{"21", "2.4"}}), .contUltimate = "0"},
         {},
         true},
        {"a continuous box without capacities or spacing",
         {.girder = "4", .support = "0", .groups = groups({{"32", "0"}}), .contUltimate = "0"},
         {},
         true},
        {"a continuous slab without capacities or spacing",
         {.girder = "3", .support = "0", .groups = groups({{"11", "0"}}), .contUltimate = "0"},
         {},
         true},
        {"continuous beams' box or slab span",
         {.support = "0", .groups = groups({{"21", "0"}}, "[B] voided slab"), .contUltimate = "0"},
         {},
         true},
        {"continuous beams without capacities, one group spaced 2.4",
         {.support = "0", .groups = groups({{"21", "0"}, {"21", "2.4"}}), .contUltimate = "0"},
         {},
         true},
        {"clearance only, beams spaced -2.4",
         {.forced = "3", .clearance = "5", .groups = groups({{"20", "-2.4"}})},
         {"RESTRICTION", R"("OK",12)"},
         false},
        {"too low, beams spaced -2.4",
         {.clearance = "4", .groups = groups({{"20", "-2.4"}})},
         Lines{"RESTRICTION", R"("OVERHEAD RESTRICTION  4m",10)"} + incomplete,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, since the cases are constant and each is written under the same number, 5501.
        TestPlan plan = c.plan;
        plan.no = "5501";
        WriteStructures({plan});
        // Every case writes structure 5501 anew, so what is held in memory of the case before has
        // to go, or the run could judge the old records.
        StructureTables().Clear();
        SetRoute("NA", "Some roads", {{"100200", "Road A", "A", {"5501"}}});
        // This total is a global that runs add to; starting from 0 makes the figure at the end
        // belong to this case alone.
        gTotalPlansAssessed = 0;
        CheckRecorder engine;
        engine.SolveProblem();
        const Lines log = LogLines();
        // The number stands in quotes on a line of its own where the structure's block begins.
        const auto block = std::find(log.begin(), log.end(), "\"5501\"");
        ASSERT_NE(block, log.end());
        // Guards the step of eight lines below against running past the end of a short log.
        ASSERT_GE(log.end() - block, 8);
        // The block takes eight lines, counting the one with the number. The route has this single
        // structure, so whatever follows up to the end of the log must be its result records.
        EXPECT_EQ(Lines(block + 8, log.end()), c.records);
        EXPECT_EQ(engine.Plans(), c.checked ? std::vector<std::string>{"5501"} : std::vector<std::string>{});
        // A structure told incomplete is not counted as assessed.
        const bool toldIncomplete = std::find(c.records.begin(), c.records.end(), incomplete[1]) != c.records.end();
        // Being assessed is not the same as being checked: the structure with clearance only never
        // reaches the check but counts as 1, and the one that is too low counts as 0, because its
        // overhead restriction is followed by the incomplete record.
        EXPECT_EQ(gTotalPlansAssessed, toldIncomplete ? 0 : 1);
    }
}

// The axle width, the tyres and the defaults flag are the job's settings, to be matched against
// the structure's rows in the factor table. The rest is the outcome: the three factors, whether
// they are the structure's own, and the note added to the second comments.
struct DFCase {
    std::string plan;
    double axleWidth;
    int tyres;
    bool defaultsOnly;
    std::array<double, 3> dfs;
    bool own;
    std::string note;
};

class DistributionFactors : public RunData, public ::testing::WithParamInterface<DFCase> {};

TEST_P(DistributionFactors, RowChosenByAxleWidthAndTyres)
{
    const DFCase& c = GetParam();
    // Structure 5501 has one row, 5502 two rows of the same width and tyres, and 5503 a row whose
    // DF1 is 0.
    WriteStructures({{.no = "5501"}, {.no = "5502"}, {.no = "5503"}},
                    "\"Structure No\",\"Axle Width (m)\",\"No of Tyres\",\"DF1\",\"DF2\",\"DF3\"\r\n"
                    "\"5501\",\"2.5\",\"8\",\"0.44\",\"0.5\",\"0.34\"\r\n"
                    "\"5502\",\"3.0\",\"8\",\"0.5\",\"0.6\",\"0.4\"\r\n"
                    "\"5502\",\"3.0\",\"8\",\"1.25\",\"0.55\",\"0.35\"\r\n"
                    "\" 5503 \",\"2.5\",\"8\",\"0\",\"0.55\",\"0.35\"\r\n");
    // One default is set and the other two are left alone, so the test sees both a value kept and
    // values filled in. The 1.8 differs from both fill-in values, 1.7 and 2.1.
    gDefaults.GF2 = 1.8;
    gJobOptions.DFAxleWidth = c.axleWidth;
    gJobOptions.MaxTyres = static_cast<int16_t>(c.tyres);
    gJobOptions.DefaultDFsOnly = c.defaultsOnly;
    Result engine;
    Read(engine, c.plan);
    // Exact comparison is right here: the factors are taken over from the row or the settings
    // without arithmetic.
    EXPECT_EQ(engine.DF1, c.dfs[0]);
    EXPECT_EQ(engine.DF2, c.dfs[1]);
    EXPECT_EQ(engine.DF3, c.dfs[2]);
    EXPECT_EQ(engine.OwnDFs, c.own);
    // The note is written for a structure's own factors and drops the zero before the point, so
    // 0.44 reads as .44 and 1.25 stays as it is.
    EXPECT_EQ(engine.PlanComments2, c.note);
    // Zero default factors are replaced for good; a set one is kept.
    EXPECT_EQ(gDefaults.GF1, 1.7);
    EXPECT_EQ(gDefaults.GF2, 1.8);
    EXPECT_EQ(gDefaults.GF3, 2.1);
}

// The middle value must agree with the GF2 set in the test; the outer two are what the engine puts
// in place of a zero default.
const std::array<double, 3> kDefaults = {1.7, 1.8, 2.1};

INSTANTIATE_TEST_SUITE_P(Cases, DistributionFactors,
                         ::testing::Values(
                             // One row: a wider job axle takes it whatever the tyres.
                             DFCase{"5501", 2.6, 4, false, {0.44, 0.5, 0.34}, true, "{DF1=.44; DF2=.5; DF3=.34}"},
                             // The same width takes it only with the same tyres.
                             DFCase{"5501", 2.5, 8, false, {0.44, 0.5, 0.34}, true, "{DF1=.44; DF2=.5; DF3=.34}"},
                             DFCase{"5501", 2.5, 4, false, kDefaults, false, ""},
                             DFCase{"5501", 2.4, 8, false, kDefaults, false, ""},
                             // Two rows alike: the later one.
                             DFCase{"5502", 3.0, 8, false, {1.25, 0.55, 0.35}, true, "{DF1=1.25; DF2=.55; DF3=.35}"},
                             DFCase{"5502", 3.5, 8, false, kDefaults, false, ""},
                             DFCase{"5501", 2.6, 4, true, kDefaults, false, ""},
                             // A chosen row without DF1 gives the defaults and no note.
                             DFCase{"5503", 2.5, 8, false, kDefaults, false, ""}));

// A spacing of 0 means that the note gives none for that capacity set.
struct SpacingCase {
    int set;
    std::string note;
    double spacing;
};

// Needs neither records nor run state, because the function is static and works from its two
// arguments.
class EquivalentSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(EquivalentSpacing, FromTheNoteOfTheCapacitySet)
{
    EXPECT_EQ(Result::GetEqvGirdSpacing(GetParam().set, GetParam().note), GetParam().spacing);
}

// Set 1 reads *E5= and set 2 reads *E5S2=, and neither stands in for the other: a note with just
// one of them gives 0 for the other set. Capitals do not matter, a space may follow the equals
// sign, and text after the number is ignored, so "*e5= 2.6 m" gives 2.6. A mark without a value is
// passed over for a later one, as in the case that gives 1.9, and a number ahead of the mark does
// not count.
INSTANTIATE_TEST_SUITE_P(Cases, EquivalentSpacing,
                         ::testing::Values(SpacingCase{1, "Deck *E5=2.4 *E5S2=3.1", 2.4},
                                           SpacingCase{2, "Deck *E5=2.4 *E5S2=3.1", 3.1},
                                           SpacingCase{1, "*E5S2=3.1", 0}, SpacingCase{2, "*E5S2=3.1", 3.1},
                                           SpacingCase{1, "*WSF=120 *e5= 2.6 m", 2.6},
                                           SpacingCase{1, "*E5 no value here *E5=1.9", 1.9},
                                           SpacingCase{2, "*E5=2.4", 0}, SpacingCase{1, "Spacing 2.4 *E5", 0},
                                           SpacingCase{1, "", 0}, SpacingCase{1, "  *E5=2  ", 2}));

} // namespace
} // namespace orvex::test
