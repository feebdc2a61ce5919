/*
 * Runs SolveProblem on structures, a route and a vehicle set up in a temporary install, and checks
 * what the run leaves behind. A test writes its files, sets the job globals and queues the answer
 * to an expected message box before it starts the run. Expected logs are built as lists of lines
 * from NextLink and Block, while CheckRecorder tells which structures reached a check. The calls
 * to the results window tell three outcomes apart: none when the run was refused, "Hide" when it
 * was cut short, and "LoadLogFile" first when the log was handed on.
 */
#include "analysis/run_fixture.h"
#include "analysis/analysis_log.h"
#include "platform/folder_lock.h"

#include <set>

namespace orvex::test {
namespace {

// The rule logged above and below the REVERSE DIRECTION heading. The parentheses matter: with
// braces, 63 and '-' would be taken as a list of two characters.
const std::string kDashes(63, '-');

class RunDriver : public AnalysisRunTest {};

TEST_F(RunDriver, ForwardRunLogsEveryIncludedLinkAndStructureAndHandsTheLogOn)
{
    // Two groups give the 2,2 at the end of the "T44" line in the log block spelled out below.
    TestPlan twoGroups{.no = "1002", .comments = "Two groups", .groups = {TestGroup{}, TestGroup{}}};
    // Support "0" makes this structure continuous. It shows as the fourth number of the block's
    // type line, 1,2,1,0,0 against 1,2,1,1,0 for a simple one, and sends the structure to the
    // other kind of check.
    TestPlan continuous{.no = "1003", .span1 = "200", .support = "0"};
    WriteStructures({{.no = "1001"}, twoGroups, continuous, {.no = "1004"}});
    SetRoute("12", "Main road",
             {{"100200", "Main Rd 100 to 200", "Link A", {"1001", "1002"}},
              {"200300", "Main Rd 200 to 300", "Link B", {"1003"}},
              {"300400", "Main Rd 300 to 400", "Link C", {"1004"}, /*included*/ false}});
    // Keeps in seen the structures that reach a check, in order. The log alone cannot show this,
    // because a structure may be logged and then passed over.
    CheckRecorder engine;
    engine.SolveProblem();

    // Link C is not included in the route, so neither its heading nor 1004 appears. The block of
    // 1002 is written out line by line, which pins the layout that Block otherwise supplies.
    const Lines expected =
        Lines{"LOG FILE "} + NextLink(R"("Link A","Main Rd 100 to 200","100","200")") + Block("1001") +
        Lines{"NEXT PLAN",           R"("1002")", R"("Bridge 1002")", R"("Loc 1002")",     R"("A1","Main Rd")",
              R"("T44","1980",2,2)", "1,2,1,1,0", "0,0,0,0",          R"("Two groups","")"} +
        NextLink(R"("Link B","Main Rd 200 to 300","200","300")") + Block("1003", "", "1,2,1,0,0");
    EXPECT_EQ(LogLines(), expected);
    EXPECT_FALSE(engine.StopAnalysis);
    EXPECT_EQ(engine.Plans(), (std::vector<std::string>{"1001", "1002", "1003"}));
    EXPECT_TRUE(engine.seen[0].simple);
    EXPECT_FALSE(engine.seen[2].simple);
    // Three of the four structures in the database are counted, as 1004 lies on the link that was
    // left out.
    EXPECT_EQ(gTotalPlansAssessed, 3);

    // The results window reads the whole log, in the order the window needs.
    EXPECT_EQ(results.calls, (std::vector<std::string>{"LoadLogFile", "SetTab 0", "Show", "DisplayResults", "ZOrder",
                                                       "Refresh", "DisplayResults"}));
    // The run must have closed the log and the database files by the time it returns.
    EXPECT_EQ(OpenFileCount(), 0u);
    EXPECT_EQ(mainWindow.states, (std::vector<WindowState>{WindowState::Minimized, WindowState::Maximized}));
    EXPECT_EQ(progress.pointers, (std::vector<MousePointer>{MousePointer::Hourglass, MousePointer::Default}));
    // Diagram: each link drawn from its first item, each structure one item further.
    EXPECT_EQ(progress.drawn, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(progress.labels["frameResults"], "KV0042") << "the number has its KV already";
    EXPECT_EQ(progress.labels["lblDirection"], "Forward direction");
    EXPECT_EQ(progress.labels["lblStopRestrictions"], "Continue at Restrictions");
    // A label keeps the last text given to it, so these show Link B and 1003, the last link and
    // structure of the run.
    EXPECT_EQ(progress.labels["lblLinkName"], "Main Rd 200 to 300");
    EXPECT_EQ(progress.labels["lblPlanDetail"], "Structure No: 1003");
    EXPECT_EQ(progress.labels["lblStructType"], "Continuous");
    EXPECT_FALSE(gShowPlanNumbers) << "the diagram shows structure numbers only while the run lasts";
}

TEST_F(RunDriver, BothDirectionsRunsTheReversePassBackwardsWithMarkedNumbersAndCarriagewayRules)
{
    // 1005 carries the left carriageway only and has its span 1 at node 200; 1006 the
    // right carriageway only, span 1 at node 200.
    WriteStructures(
        {{.no = "1001"}, {.no = "1005", .span1 = "200", .cw = "2"}, {.no = "1006", .span1 = "200", .cw = "3"}});
    SetRoute("12", "Main road",
             {{"100200", "Main Rd 100 to 200", "Link A", {"1001", "1005"}},
              {"200300", "Main Rd 200 to 300", "Link B", {"1006"}}});
    // 2 asks for a forward pass followed by a reverse one, and 1 for the reverse pass alone.
    // ForwardPass tells which of the two is under way while the run lasts.
    gJobOptions.TravelDirection = 2;
    gJobOptions.ForwardPass = true;
    CheckRecorder engine;
    engine.SolveProblem();

    // A left carriageway counts when the structure is entered at span 1, a right one when it is
    // entered at the last span. Going from 100 to 200, 1005 is met at its last span, and going
    // from 200 to 300, 1006 is met at its span 1, so both are logged and ignored. The way back
    // turns both round, and neither is ignored. Links, their nodes and the structures within them
    // all come in opposite order there, with ^ after the number.
    const Lines expected =
        Lines{"LOG FILE "} + NextLink(R"("Link A","Main Rd 100 to 200","100","200")") + Block("1001") + Block("1005") +
        Lines{"RESTRICTION", R"("Left C/W-Ignore",18)"} + NextLink(R"("Link B","Main Rd 200 to 300","200","300")") +
        Block("1006") + Lines{"RESTRICTION", R"("Right C/W-Ignore",18)"} +
        Lines{kDashes, "REVERSE DIRECTION", kDashes} + NextLink(R"("Link B","Main Rd 200 to 300","300","200")") +
        Block("1006", "1006^") + NextLink(R"("Link A","Main Rd 100 to 200","200","100")") + Block("1005", "1005^") +
        Block("1001", "1001^");
    EXPECT_EQ(LogLines(), expected);

    // Checked: 1001 forwards; on the way back 1006 (entered at its last span), 1005 (entered
    // at its span 1) and 1001 (entered at its last span).
    ASSERT_EQ(engine.Plans(), (std::vector<std::string>{"1001", "1006", "1005", "1001"}));
    EXPECT_EQ(engine.seen[0].reverseSpans, 0);
    // 1 means the spans are taken from the last one to the first. The way back over Link B runs
    // from 300 to 200, and span 1 of 1006 is at 200, so it is met last.
    EXPECT_EQ(engine.seen[1].reverseSpans, 1);
    EXPECT_EQ(engine.seen[2].reverseSpans, 0);
    EXPECT_EQ(engine.seen[3].reverseSpans, 1);
    // Six blocks are logged over the two passes. The two ignored structures are not counted, and
    // 1001 counts once for each direction.
    EXPECT_EQ(gTotalPlansAssessed, 4);
    EXPECT_EQ(RunCount(), 4) << "the count is kept beside the log for its results";
    // The reverse pass clears this flag, so a run in both directions has to set it again before it
    // ends.
    EXPECT_TRUE(gJobOptions.ForwardPass);
    // The reverse pass draws from the last item back: 2 + 1 structures and one item a link.
    EXPECT_EQ(progress.drawn, (std::vector<int>{0, 1, 2, 3, 4, 5, 4, 3, 2, 1}));
}

// With no forward pass to tell it from, the reverse pass gets no REVERSE DIRECTION heading and its
// structure numbers get no ^. The nodes and the order of the structures are still turned round.
TEST_F(RunDriver, ReversePassAloneLeavesForwardPassFalse)
{
    WriteStructures({{.no = "1001"}, {.no = "1002"}});
    SetRoute("NA", "Some roads", {{"100200", "Main Rd", "Link A", {"1001", "1002"}}});
    gJobOptions.TravelDirection = 1;
    gJobOptions.ForwardPass = false;
    CheckRecorder engine;
    engine.SolveProblem();
    EXPECT_EQ(LogLines(),
              (Lines{"LOG FILE "} + NextLink(R"("Link A","Main Rd","200","100")") + Block("1002") + Block("1001")));
    EXPECT_FALSE(gJobOptions.ForwardPass);
    // On a route that is no standard route the spans follow the direction of the pass.
    ASSERT_EQ(engine.seen.size(), 2u);
    EXPECT_EQ(engine.seen[0].reverseSpans, 1);
}

TEST_F(RunDriver, APassEndedByACheckStillLeavesTheWholeReversePass)
{
    WriteStructures({{.no = "1001"}, {.no = "1002"}, {.no = "1003"}});
    // The last link has no structures, so the reverse pass begins without a structure.
    SetRoute("NA", "Some roads",
             {{"100200", "Road A", "A", {"1001", "1002"}},
              {"200300", "Road B", "B", {"1003"}},
              {"300400", "Road C", "C", {}}});
    gJobOptions.TravelDirection = 2;
    CheckRecorder engine;
    // The hook sets the status that the check of a simple structure gives back. Here 27 ends the
    // pass just after 1001 is logged, so 1002 and the links B and C are missing from the forward
    // part. The test of ForwardPass leaves the check of 1001 on the way back untouched.
    engine.onSimple = [](int& status) {
        if (gPlan.PlanNo == "1001" && gJobOptions.ForwardPass) status = 27;
    };
    engine.SolveProblem();

    // The reverse pass begins at Link C, the end of the route, and not at the place where the
    // forward pass ended. Link C gets its heading although it holds no structures.
    EXPECT_EQ(LogLines(), (Lines{"LOG FILE "} + NextLink(R"("A","Road A","100","200")") + Block("1001") +
                           Lines{kDashes, "REVERSE DIRECTION", kDashes} + NextLink(R"("C","Road C","400","300")") +
                           NextLink(R"("B","Road B","300","200")") + Block("1003", "1003^") +
                           NextLink(R"("A","Road A","200","100")") + Block("1002", "1002^") + Block("1001", "1001^")));
    // A pass ended by a check is not a run that was stopped, so the log still goes to the results
    // window.
    EXPECT_EQ(results.calls.front(), "LoadLogFile");
}

TEST_F(RunDriver, DummyLinksAndLinksTheLinkFileDoesNotHold)
{
    WriteStructures({{.no = "1001"}, {.no = "1002"}, {.no = "1003"}, {.no = "1004"}});
    // The six characters of a link number are its two nodes, so XXXYYY is logged as XXX and YYY.
    // The number 1004 carries a line break here that must be taken off before the structure is
    // looked up.
    SetRoute("NA", "Some roads",
             {{"100200", "Road A", "A", {"1001"}},
              // Named exactly "DUMMY LINK": logged, its structures not taken.
              {"XXXYYY", "Extra structures", "DUMMY LINK", {"1002"}},
              // Any other spelling is an ordinary link.
              {"400500", "Road D", "Dummy Link", {"1003"}},
              // Not in the link file: shown as the route holds it, not as the link before.
              {"500600", "Road E as routed", "E", {"1004\r\n"}, true, /*inLinkFile*/ false}});
    CheckRecorder engine;
    engine.SolveProblem();
    // The dummy link is logged with DUMMY LINK in both name fields, not with its full name, and
    // 1002 appears nowhere although the database holds it.
    EXPECT_EQ(LogLines(),
              (Lines{"LOG FILE "} + NextLink(R"("A","Road A","100","200")") + Block("1001") +
               NextLink(R"("DUMMY LINK","DUMMY LINK","XXX","YYY")") + NextLink(R"("Dummy Link","Road D","400","500")") +
               Block("1003") + NextLink(R"("E","Road E as routed","500","600")") + Block("1004")));
    EXPECT_EQ(engine.Plans(), (std::vector<std::string>{"1001", "1003", "1004"}));
    EXPECT_EQ(progress.labels["lblNumPlans"], "Number of structures in link: 1");
}

// A link's names come from the first record of the link file whose number is exactly the
// link's, as a read from the file's top meets it; a file that cannot be read whole gives
// the links before the record it cannot read, and the route's own names after it.
TEST_F(RunDriver, EachLinkTakesTheFirstRecordOfExactlyItsNumber)
{
    WriteStructures({{.no = "1001"}, {.no = "1002"}, {.no = "1003"}});
    const std::vector<TestLink> route{{"100200", "Routed A", "RA", {"1001"}},
                                      {"200300", "Routed B", "RB", {"1002"}},
                                      {"300400", "Routed C", "RC", {"1003"}}};
    const std::string header = "\"Link No\",\"Full Name\",\"Abbreviated Name\",\"No of Structures\"\r\n";
    const std::string records = "\" 100200\",\"Padded\",\"P\",\"1\"\r\n" // not exactly the number
                                "\"100200\",\"Road A\",\"A\",\"1\"\r\n"
                                "\"100200\",\"Road A again\",\"A2\",\"1\"\r\n" // a later record: passed over
                                "\"200300\",\"Road B\",\"B\",\"1\"\r\n";
    // The padded record does not match 100200, and the later duplicate does not replace Road A.
    // Link 300400 keeps its routed names in both rounds: the first file has no record for it, and
    // the second ends inside its record.
    const Lines named = NextLink(R"("A","Road A","100","200")") + Block("1001") +
                        NextLink(R"("B","Road B","200","300")") + Block("1002") +
                        NextLink(R"("RC","Routed C","300","400")") + Block("1003");
    for (const std::string& tail : {std::string(), std::string("\"300400\",\"Road C\",\"C")}) {
        SCOPED_TRACE(tail.empty() ? "whole" : "cut inside the last record");
        SetRoute("NA", "Some roads", route);
        // Has to come after SetRoute, so that the run finds this link file with its padded and
        // repeated numbers.
        TempInstall::Write(install.database / "KVL1.txt", header + records + tail);
        CheckRecorder engine;
        engine.SolveProblem();
        EXPECT_EQ(LogLines(), Lines{"LOG FILE "} + named);
    }
}

TEST_F(RunDriver, SelectedStructuresAreCheckedDespiteAWidthRestriction)
{
    WriteStructures({{.no = "2001", .barrier = "2.8"}, {.no = "2002", .clearance = "4"}});
    // The link file does not hold 999999, so its names come from the route. The mixed case of
    // "Dummy Link" keeps it an ordinary link whose structures are taken.
    SetRoute("NA", kSelectedStructuresRoute, {{"999999", "Dummy Link", "Dummy Link", {"2001", "2002"}, true, false}});
    // The vehicle is 3.0 wide against the barrier width of 2.8, and 4.2 high against the clearance
    // of 4, so each structure gives one restriction.
    SetVehicle(3.0, 4.2);
    CheckRecorder engine;
    engine.SolveProblem();
    EXPECT_EQ(LogLines(), (Lines{"LOG FILE "} + NextLink(R"("Dummy Link","Dummy Link","999","999")") +
                           Block("2001", "", "1,2,1,1,0", R"("","")", "1,1", "0,2.8,0,0") +
                           Lines{"RESTRICTION", R"("WIDTH RESTRICTION  2.8m",11)"} +
                           Block("2002", "", "1,2,1,1,0", R"("","")", "1,1", "4,0,0,0") +
                           Lines{"RESTRICTION", R"("OVERHEAD RESTRICTION  4m",10)"}));
    // On this route a restriction is logged and the check is made all the same, and the run goes
    // on to the next structure.
    EXPECT_EQ(engine.Plans(), (std::vector<std::string>{"2001", "2002"}));
}

TEST_F(RunDriver, EscapeHeldBeforeTheRunStopsAtTheFirstStructureAndShowsNoResults)
{
    WriteStructures({{.no = "1001"}});
    SetRoute("NA", "Some roads", {{"100200", "Road A", "A", {"1001"}}});
    gJobOptions.TravelDirection = 2;
    // The flush at the start forgets earlier presses but cannot release a key that is still down,
    // so the first poll finds it.
    escape.held = true;
    CheckRecorder engine;
    engine.SolveProblem();
    EXPECT_EQ(escape.flushes, 1);
    // The poll comes after the link's heading and before the structure's block. The reverse pass
    // that was asked for is not begun either.
    EXPECT_EQ(LogLines(), (Lines{"LOG FILE "} + NextLink(R"("A","Road A","100","200")")));
    EXPECT_TRUE(engine.StopAnalysis);
    EXPECT_TRUE(engine.seen.empty());
    EXPECT_EQ(results.calls, std::vector<std::string>{"Hide"});
    // A stopped run must bring the main window back just as a finished one does.
    EXPECT_EQ(mainWindow.states, (std::vector<WindowState>{WindowState::Minimized, WindowState::Maximized}));
    EXPECT_TRUE(gJobOptions.ForwardPass);
    EXPECT_EQ(OpenFileCount(), 0u);
}

TEST_F(RunDriver, EscapeIsPolledOncePerStructureAndAPressBeforeTheRunIsForgotten)
{
    WriteStructures({{.no = "1001"}, {.no = "1002"}, {.no = "1003"}});
    SetRoute("NA", "Some roads", {{"100200", "Road A", "A", {"1001", "1002", "1003"}}});
    {
        escape.pressedBefore = true;
        CheckRecorder engine;
        engine.SolveProblem();
        EXPECT_FALSE(engine.StopAnalysis);
        // One poll for each of the three structures. More polls would move the point at which a
        // press takes effect.
        EXPECT_EQ(escape.polls, 3);
    }
    EXPECT_EQ(RunCount(), 3);
    // The fake key counts polls across runs, so the count must start from zero for pressAtPoll to
    // mean the second structure of this run.
    escape.polls = 0;
    escape.pressAtPoll = 2;
    results.calls.clear();
    CheckRecorder engine;
    engine.SolveProblem();
    // The second poll comes before 1002 is logged, so the log ends with the whole block of 1001
    // and holds no part of 1002.
    EXPECT_EQ(LogLines(), (Lines{"LOG FILE "} + NextLink(R"("A","Road A","100","200")") + Block("1001")));
    EXPECT_EQ(engine.Plans(), std::vector<std::string>{"1001"});
    EXPECT_EQ(results.calls, std::vector<std::string>{"Hide"});
    // A run cut short leaves its own count with its log, not the whole run's before it.
    EXPECT_EQ(RunCount(), 1);
}

// A structure whose files cannot be read is found before the run begins: the box names it
// with the file and the line, and nothing is logged (the last run's log is not replaced by
// a log of the structures before it).
TEST_F(RunDriver, AStructureThatCannotBeReadStopsTheRun)
{
    WriteStructures({{.no = "1001"}, {.no = "1002"}});
    // A general record whose number of spans is no number.
    std::string vaz1 = TempInstall::Read(install.database / "VAZ1.txt");
    vaz1 +=
        StoreRecord({"1003", "Bad", "Loc", "A1", "Main Rd", "T44", "1980", "x", "1", "100",  "0",     "1", "2",   "1",
                     "1",    "0",   "0",   "0",  "0",       "0",   "0",    "",  "",  "True", "False", "1", "True"}) +
        "\r\n";
    TempInstall::Write(install.database / "VAZ1.txt", vaz1);
    // The bad structure stands between two good ones. A run that read structures only as it
    // reached them would have logged 1001 before the error came up.
    SetRoute("NA", "Some roads", {{"100200", "Road A", "A", {"1001", "1003", "1002"}}});
    ui.Answer(vbOK);
    CheckRecorder engine;
    engine.SolveProblem();
    EXPECT_EQ(ui.Shown().at(0).text, std::string("Error in reading database file VAZ1.txt (General structure data)") +
                                         "\r\nThe file may be corrupted.\r\nLine 4: \"x\" is not a number.\r\n"
                                         "Structure 1003 of the route cannot be read from the structure database. "
                                         "Nothing has been analysed.");
    // The box names the structure it is about.
    EXPECT_EQ(ui.Shown().at(0).title, "Structure No:  1003");
    EXPECT_FALSE(std::filesystem::exists(install.temp / "Log.dat"));
    EXPECT_TRUE(engine.Plans().empty());
    EXPECT_TRUE(engine.StopAnalysis);
    // Not even "Hide" is called, since the run was refused before it touched the results window.
    EXPECT_TRUE(results.calls.empty());
}

TEST_F(RunDriver, AStructureMissingFromTheDatabaseIsLoggedInvalidWithoutTheStructureBeforeIt)
{
    // Nearly every field differs from its default, so that anything left over from 1001 would show
    // in the block of the missing 9999 that follows.
    TestPlan before{.no = "1001",
                    .girder = "4",
                    .material = "3",
                    .structure = "2",
                    .forced = "1",
                    .comments = "Steel box",
                    .comments2 = "Second comment"};
    WriteStructures({before, {.no = "1002", .writeGroups = false}});
    SetRoute("NA", "Some roads", {{"100200", "Road A", "A", {"1001", "9999", "1002"}}});
    CheckRecorder engine;
    engine.SolveProblem();
    // For 9999 the log has the number from the route, empty texts and zeros, except for the 1 in
    // the support place. Both unusable structures get PLAN ERROR and do not reach a check.
    EXPECT_EQ(LogLines(), (Lines{"LOG FILE "} + NextLink(R"("A","Road A","100","200")") +
                           Block("1001", "", "4,3,2,1,1", R"("Steel box","Second comment")") +
                           Lines{"NEXT PLAN", R"("9999")", R"("")", R"("")", R"("","")", R"("","",0,0)", "0,0,0,1,0",
                                 "0,0,0,0", R"("","")", "PLAN ERROR", R"("Invalid structure",21)"} +
                           // Found, but without its span groups: unusable.
                           Block("1002") + Lines{"PLAN ERROR", R"("Invalid structure",21)"}));
    EXPECT_EQ(engine.Plans(), std::vector<std::string>{"1001"});
    // An invalid structure does not stop the run: 1002 is still logged after 9999.
    EXPECT_FALSE(engine.StopAnalysis);
}

TEST_F(RunDriver, ARouteWithoutLinksGivesAnEmptyLogAndStillHandsItOn)
{
    // No links and two directions asked for: the log has its first line alone, without a REVERSE
    // DIRECTION heading.
    SetRoute("NA", "", {});
    gJobOptions.TravelDirection = 2;
    Result engine;
    engine.SolveProblem();
    EXPECT_EQ(LogLines(), (Lines{"LOG FILE "}));
    EXPECT_EQ(results.calls.front(), "LoadLogFile");
}

TEST_F(RunDriver, TheTemporaryFilesFolderMustBeSetAndWritable)
{
    WriteStructures({{.no = "1001"}});
    SetRoute("NA", "Some roads", {{"100200", "Road A", "A", {"1001"}}});
    // The start of a run deletes .ENV files from the temporary folder. This one lies outside it
    // and shows that a blank folder name does not send the deletion elsewhere.
    TempInstall::Write(install.root / "Old.ENV", "outside the folder");
    // A name made of spaces counts as not set.
    gDefaults.TempDir = "  ";
    ui.Answer(vbOK);
    Result engine;
    engine.SolveProblem();
    EXPECT_EQ(ui.MessageTexts().at(0), "ERROR!  No temporary-files folder (TempDir) is set in Defaults.txt.\r\n"
                                       "The analysis cannot be run until one is set.");
    EXPECT_TRUE(engine.StopAnalysis);
    EXPECT_TRUE(std::filesystem::exists(install.root / "Old.ENV"));

    gDefaults.TempDir = (install.root / "NoSuchFolder").string();
    ui.Answer(vbOK);
    // The same engine is run again after a refusal. The message texts pile up over both runs,
    // hence index 1 below.
    engine.SolveProblem();
    EXPECT_EQ(ui.MessageTexts().at(1), "ERROR!  The temporary-files folder " +
                                           (install.root / "NoSuchFolder").string() +
                                           " does not exist or cannot be written to.\r\nThe analysis cannot be run.");
    EXPECT_TRUE(mainWindow.states.empty());
    EXPECT_TRUE(progress.calls.empty());
    EXPECT_TRUE(results.calls.empty());
    EXPECT_FALSE(std::filesystem::exists(install.temp / "Log.dat"));
}

TEST_F(RunDriver, AFactorTableThatCannotBeUsedRefusesTheRun)
{
    WriteStructures({{.no = "1001"}});
    SetRoute("NA", "Some roads", {{"100200", "Road A", "A", {"1001"}}});
    // Stands for the results of an earlier run, which a refused run must leave as they were.
    TempInstall::Write(install.temp / "Log.dat", "the last run's log");
    // The NT table needs two points.
    TempInstall::Write(install.program / kNTTableFile, "NT\r\nNumber of points,1\r\nWidth, factor\r\n2.5,1.0\r\n");
    ui.Answer(vbOK);
    Result engine;
    engine.SolveProblem();
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].title, "ORVEX: Factor Table Error");
    EXPECT_NE(ui.Shown()[0].text.find("\"NT-FACT.DAT\""), std::string::npos) << ui.Shown()[0].text;
    EXPECT_TRUE(engine.StopAnalysis);
    EXPECT_TRUE(progress.calls.empty());
    EXPECT_TRUE(results.calls.empty());
    EXPECT_EQ(TempInstall::Read(install.temp / "Log.dat"), "the last run's log");

    // The NT table is still unusable, yet the second run shows a single box, and that box names
    // the missing DLA file.
    std::filesystem::remove(install.program / kDLATableFile);
    ui.Answer(vbOK);
    engine.SolveProblem();
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_NE(ui.Shown()[1].text.find("\"DLA-FREQ.DAT\" is missing"), std::string::npos) << ui.Shown()[1].text;
}

TEST_F(RunDriver, OldOutputFilesOfTheTemporaryFolderAreDeletedAndNothingElse)
{
    WriteStructures({{.no = "1001"}});
    SetRoute("NA", "Some roads", {{"100200", "Road A", "A", {"1001"}}});
    // These go by their extensions .ENV, .OUT and .HTML in upper, lower or mixed case, and the
    // last one by its full name, since other .txt files stay.
    for (const char* name : {"PN1001.ENV", "PN1001u^.env", "ZELKOR.OUT", "pn1001dv.Out", "Route.html",
                             "Restrictions.HTML", "Log-of-extra-plan-data.txt"})
        TempInstall::Write(install.temp / name, "old");
    // Near misses: .htm is not .html, and an .INP file stays although ZELKOR.OUT beside it goes.
    for (const char* name : {"keep.txt", "Map.htm", "ZELKOR.INP", "kva1.txt"})
        TempInstall::Write(install.temp / name, "kept");
    // A folder whose name ends in .OUT is not an output file and must survive.
    std::filesystem::create_directories(install.temp / "Folder.OUT");
    TempInstall::Write(install.database / "Data.ENV", "kept");
    Result engine;
    engine.SolveProblem();
    std::set<std::string> left;
    // The set sorts the names, because the order in which a folder is listed is not fixed.
    for (const auto& entry : std::filesystem::directory_iterator(install.temp)) left.insert(entry.path().filename());
    // The lock file by which the run held the folder stays, as every folder's lock file does.
    EXPECT_EQ(left, (std::set<std::string>{kFolderUseName, "Folder.OUT", "Log-count.txt", "Log-job.txt", "Log.dat",
                                           "Map.htm", "ZELKOR.INP", "keep.txt", "kva1.txt"}));
    EXPECT_TRUE(std::filesystem::exists(install.database / "Data.ENV"));
}

TEST_F(RunDriver, ALogThatCannotBeWrittenStopsTheRunWithAMessage)
{
    WriteStructures({{.no = "1001"}, {.no = "1002"}});
    SetRoute("NA", "Some roads", {{"100200", "Road A", "A", {"1001", "1002"}}});
    int writes = 0;
    // The name is tested first, so writes to other files do not advance the counter. The first six
    // writes to the log succeed and the seventh fails, with the run already under way.
    SetWriteFault(
        [&writes](const std::filesystem::path& file) { return file.filename() == "Log.dat" && ++writes > 6; });
    ui.Answer(vbOK);
    CheckRecorder engine;
    engine.SolveProblem();
    // The fault handler refers to the local counter, so it must be removed before this test
    // returns.
    SetWriteFault(nullptr);
    const std::string log = (install.temp / "Log.dat").string();
    EXPECT_EQ(ui.MessageTexts().at(0),
              "ERROR!  The analysis log " + log + " could not be written.\r\nThe analysis has been stopped.");
    EXPECT_TRUE(engine.StopAnalysis);
    // Unlike a refused run, this one had begun, so the results window is hidden rather than given
    // a log that is incomplete.
    EXPECT_EQ(results.calls, std::vector<std::string>{"Hide"});
    EXPECT_EQ(mainWindow.states.back(), WindowState::Maximized);
}

TEST_F(RunDriver, AVehicleWhoseAxlesAreIncompleteIsRefused)
{
    WriteStructures({{.no = "1001"}});
    SetRoute("NA", "Some roads", {{"100200", "Road A", "A", {"1001"}}});
    // The number of axles stays at 3 while one list loses its last entry, so the run would read
    // past its end if it trusted the number.
    gCurrentKVV.AxleSpacing.pop_back();
    ui.Answer(vbOK);
    Result engine;
    engine.SolveProblem();
    EXPECT_EQ(
        ui.MessageTexts().at(0),
        "ERROR!  The vehicle Crane 3 has 3 axles, but its axle data are incomplete.\r\nThe analysis cannot be run.");
    EXPECT_FALSE(std::filesystem::exists(install.temp / "Log.dat"));
}

TEST_F(RunDriver, TheRunCopiesTheJobsVehicleAndOptions)
{
    // A route without links means no structure is checked, so what is compared below is just what
    // the start of the run copied.
    SetRoute("R7", "", {});
    gCurrentKVV.NumberOfAxles = 2;
    // Axles are numbered from 1 and entry 0 is unused, so two axles need three entries in each
    // list.
    gCurrentKVV.AxleLoad = {0, 10.5, 20};
    gCurrentKVV.AxleSpacing = {0, 0, 3.2};
    gCurrentKVV.AxleWidth = {0, 2.5, 3.1};
    gCurrentKVV.ModifiedLoad = {0, 10.5, 22};
    gJobOptions.StopAtRestricted = true;
    gJobOptions.UseReducedLoads = true;
    gJobOptions.WSF = 120;
    Result engine;
    engine.SolveProblem();
    EXPECT_EQ(engine.NumAxles, 2);
    EXPECT_EQ(engine.AxleLoad, (std::vector<double>{0, 10.5, 20}));
    EXPECT_EQ(engine.AxleSpacing, (std::vector<double>{0, 0, 3.2}));
    EXPECT_EQ(engine.AxleWidth, (std::vector<double>{0, 2.5, 3.1}));
    EXPECT_EQ(engine.ModifiedAxleLoad, (std::vector<double>{0, 10.5, 22}));
    // The job option is a bool, but the engine holds it as a number.
    EXPECT_EQ(engine.StopAtRestricted, 1);
    EXPECT_TRUE(engine.UseReducedLoads);
    EXPECT_EQ(engine.WSF, 120);
    EXPECT_EQ(engine.RouteNumber, "R7");
    EXPECT_EQ(engine.CompanyName, "Hauliers Pty Ltd");
    EXPECT_EQ(progress.labels["lblWOS"], "Working Overstress = 120%");
    EXPECT_EQ(progress.labels["lblStopRestrictions"], "Stop at Restrictions");
}

} // namespace
} // namespace orvex::test
