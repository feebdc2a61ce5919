// A run that does not reach the end of its route must not leave a log that reads as
// the whole route's results.
#include "analysis/run_fixture.h"
#include "results/section_results.h"

namespace orvex::test {
namespace {

// Both helpers go to the temp folder at each call, so they tell what the last run left on disk,
// not what an engine still holds in memory.
class IncompleteRun : public AnalysisRunTest {
protected:
    bool Marked() const { return std::filesystem::exists(install.temp / kIncompleteRunMarker); }
    // The log as the results window reads it.
    SectionResults Read() const
    {
        SectionResults read;
        read.LoadLogFile();
        return read;
    }
};

// The cases share one temp folder and run in order. The last one follows a stopped run on purpose:
// its log must read as complete again, which shows that a run reaching the end takes away the mark
// left before it.
TEST_F(IncompleteRun, AStoppedRunLeavesItsLogMarkedUntilARunEnds)
{
    WriteStructures({{.no = "1001"}, {.no = "1002"}, {.no = "1003"}});
    SetRoute("NA", "Some roads", {{"100200", "Road A", "A", {"1001", "1002", "1003"}}});
    struct Case {
        const char* what;
        std::function<void(CheckRecorder&)> arrange;
        std::string reason; // empty: the run ends normally
    };
    // Both stops fall at 1002, the middle one of three structures, so there is one structure
    // before the stop and one after it.
    const Case cases[] = {
        {"whole run", [](CheckRecorder&) {}, ""},
        {"Escape", [this](CheckRecorder&) { escape.pressAtPoll = 2; }, "the Escape key was pressed at structure 1002"},
        {"ended at a check",
         [](CheckRecorder& engine) {
             // The status is changed for 1002 alone; 1001 keeps the status its check came with, so
             // the run gets past it.
             engine.onSimple = [](int& status) {
                 if (gPlan.PlanNo == "1002") status = 27;
             };
         },
         "the run was ended at structure 1002"},
        {"whole run again", [](CheckRecorder&) {}, ""},
    };
    for (const Case& c : cases) {
        // The key is shared by the cases. Without the reset the polls of one case would carry over
        // to the next, and a press at poll 2 would no longer fall at the second structure.
        escape.pressAtPoll = 0;
        escape.polls = 0;
        CheckRecorder engine;
        c.arrange(engine);
        engine.SolveProblem();
        EXPECT_EQ(Marked(), !c.reason.empty()) << c.what;
        const SectionResults read = Read();
        if (c.reason.empty()) {
            EXPECT_EQ(read.mLogState, LogReadState::Complete) << c.what;
            EXPECT_EQ(read.LogReadWarning(), "") << c.what;
        } else {
            EXPECT_EQ(read.mLogState, LogReadState::Partial) << c.what;
            EXPECT_TRUE(read.mRunStopped) << c.what;
            EXPECT_EQ(read.mRunStopReason, c.reason) << c.what;
            EXPECT_EQ(read.LogReadWarning(),
                      "WARNING! The analysis run that wrote " + (install.temp / "Log.dat").string() +
                          " was stopped before the end of the route (" + c.reason +
                          ").\r\nThe structures after the stop were not assessed, so their restrictions are missing.")
                << c.what;
        }
    }
}

TEST_F(IncompleteRun, AStructureThatCannotBeLoadedLeavesTheLastRunsLogAsItWas)
{
    WriteStructures({{.no = "1001"}});
    SetRoute("NA", "Some roads", {{"100200", "Road A", "A", {"1001"}}});
    {
        CheckRecorder whole;
        whole.SolveProblem();
    }
    // Kept as text after a whole run, so that what the failed run leaves can be compared with it
    // character by character.
    const std::string log = TempInstall::Read(install.temp / "Log.dat");
    std::string vaz1 = TempInstall::Read(install.database / "VAZ1.txt");
    vaz1 +=
        StoreRecord({"1003", "Bad", "Loc", "A1", "Main Rd", "T44", "1980", "x", "1", "100",  "0",     "1", "2",   "1",
                     "1",    "0",   "0",   "0",  "0",       "0",   "0",    "",  "",  "True", "False", "1", "True"}) +
        "\r\n";
    TempInstall::Write(install.database / "VAZ1.txt", vaz1);
    SetRoute("NA", "Some roads", {{"100200", "Road A", "A", {"1001", "1003"}}});
    ui.Answer(vbOK);
    CheckRecorder engine;
    engine.SolveProblem();
    // The run did not begin: the last run's log stays whole and unmarked.
    EXPECT_TRUE(engine.StopAnalysis);
    EXPECT_FALSE(Marked());
    EXPECT_EQ(TempInstall::Read(install.temp / "Log.dat"), log);
    EXPECT_EQ(Read().mLogState, LogReadState::Complete);
}

TEST_F(IncompleteRun, ALogCutShortAndMarkedSaysBoth)
{
    // The log ends right after the number of 1001, without the rest of that structure's block, so
    // it reads as cut short on its own account, whatever the mark says.
    TempInstall::Write(install.temp / "Log.dat", "LOG FILE \r\nNEXT PLAN\r\n\"1001\"\r\n");
    MarkRunIncomplete("the Escape key was pressed at structure 1002");
    const SectionResults read = Read();
    EXPECT_EQ(read.mLogState, LogReadState::Partial);
    const std::string warning = read.LogReadWarning();
    EXPECT_EQ(warning.find("WARNING! The analysis run that wrote "), 0u) << warning;
    EXPECT_NE(warning.find("\r\nThe analysis log "), std::string::npos) << warning;
    EXPECT_NE(warning.find(" could only be read up to line "), std::string::npos) << warning;
    // With the mark gone the log is still short. Its warning now stands first and carries the
    // WARNING! heading, where before it followed the stop message on a line of its own.
    ClearIncompleteRunMark();
    EXPECT_EQ(Read().LogReadWarning().find("WARNING! The analysis log "), 0u);
}

} // namespace
} // namespace orvex::test
