// The whole chain on the demo installation: a saved application loaded from the demo
// database, analysed both ways by the real engine (simply supported and continuous
// checks, the solver in the same process), the log read back, and the minute written.

#include "analysis/run_fixture.h"
#include "platform/system.h"
#include "results/section_results.h"
#include "results/summary_report.h"
#include "store/saved_applications.h"
#include "store/settings.h"

#include <algorithm>

namespace orvex::test {
namespace {

// Answers every box as an engineer letting the run go on would: OK to notes, No to
// "stop the analysis?" questions. Dialogs must not appear (the job does not stop at
// restrictions).
class LetTheRunGoOn : public UiBackend {
public:
    LetTheRunGoOn() { SetUiBackend(this); }
    ~LetTheRunGoOn() override { SetUiBackend(nullptr); }
    int MsgBox(const MsgBoxCall& call) override
    {
        boxes.push_back(call.text);
        const std::vector<int> buttons = ButtonsOf(call.style);
        return std::find(buttons.begin(), buttons.end(), vbNo) != buttons.end() ? vbNo : buttons.front();
    }
    std::string InputBox(const InputBoxCall& call) override { return call.defaultText; }
    int RunModal(const std::string& dialogName, const std::function<int()>&) override
    {
        dialogs.push_back(dialogName);
        return 0;
    }
    std::vector<std::string> boxes, dialogs;
};

class DemoApplicationRun : public AnalysisRunTest {
protected:
    void SetUp() override
    {
        AnalysisRunTest::SetUp();
        SetUiBackend(nullptr); // the fixture's script is replaced by the answers above
        std::filesystem::copy(std::filesystem::path(ORVEX_DATA) / "Database", install.database,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        for (const char* file : {"Default Summary Report Headers.txt", "Defaults.txt"})
            std::filesystem::copy_file(std::filesystem::path(ORVEX_DATA) / file, install.program / file,
                                       std::filesystem::copy_options::overwrite_existing);
        // The demo installation's settings, with this test's folders.
        gNewApplicationPending = false;
        ReadDefaultsFile();
        gDefaults.DataDirectory = install.database.string();
        gDefaults.TempDir = install.temp.string();
    }
};

int Occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

const ResultRecord* Find(const std::vector<ResultRecord>& records, const std::string& plan, int code)
{
    for (const ResultRecord& r : records)
        if (r.PlanNo == plan && r.ResultCode == code) return &r;
    return nullptr;
}

TEST_F(DemoApplicationRun, SavedApplicationIsAnalysedBothWaysAndItsMinuteWritten)
{
    LetTheRunGoOn answers;
    RecordingLauncher editor; // the minute opens in the report editor: nothing is started
    gJobID.KVNumber = "KV999";
    ASSERT_TRUE(LoadApplication());
    ASSERT_GT(gCurrentKVV.NumberOfAxles, 0);
    ASSERT_GT(gRouteHeader.NumLinks, 0);
    gJobOptions.StopAtRestricted = false;
    gJobOptions.TravelDirection = 2;
    gJobOptions.ForwardPass = true;

    Result engine;
    engine.SolveProblem();
    ASSERT_FALSE(engine.StopAnalysis) << (answers.boxes.empty() ? "" : answers.boxes.back());
    EXPECT_TRUE(answers.dialogs.empty());

    const Lines log = ReadAllLines(install.temp / "Log.dat");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "LOG FILE ");
    EXPECT_NE(std::find(log.begin(), log.end(), "REVERSE DIRECTION"), log.end());
    for (const std::string& line : log) EXPECT_EQ(line.find("ZELKOR"), std::string::npos) << line; // no solver failure
    // Continuous structures of the route went through the solver and left their envelopes.
    EXPECT_TRUE(std::filesystem::exists(install.temp / "PN8101.ENV"));
    EXPECT_TRUE(std::filesystem::exists(install.temp / "PN8101^.ENV"));
    EXPECT_TRUE(std::filesystem::exists(install.temp / "PN8201dv.OUT")); // judged by its design vehicle

    SectionResults results;
    results.LoadLogFile();
    ASSERT_EQ(results.mLogState, LogReadState::Complete) << results.mLogProblem;
    // The demo's outcome is a mix: structures that restrict the vehicle and ones it passes.
    EXPECT_GT(results.mRestrictedCount, 0);
    EXPECT_GT(results.mOKResults.size(), 1u); // entry 0 is never filled
    // A design vehicle the library does not hold, and a K-factor structure without data.
    EXPECT_NE(Find(results.mRestrictedResults, "3108", 32), nullptr);
    EXPECT_NE(Find(results.mRestrictedResults, "2411", 13), nullptr);
    EXPECT_NE(Find(results.mRestrictedResults, "3108^", 32), nullptr);

    const size_t boxesBefore = answers.boxes.size();
    PrintSummaryReport(results);
    EXPECT_EQ(answers.boxes.size(), boxesBefore) << answers.boxes.back();
    const std::string minute = TempInstall::Read(install.temp / "Restrictions.html");
    EXPECT_NE(minute.find("KV999"), std::string::npos);
    EXPECT_NE(minute.find("Corrin Heavy Haulage Pty Ltd"), std::string::npos);
    EXPECT_EQ(minute.find("WARNING"), std::string::npos);
    EXPECT_EQ(TempInstall::Read(install.database / "Reports" / "KV999.html"), minute);

    // The structures the run could not assess are named on both trips, and the page
    // neither permits the route nor says that no restrictions apply.
    const auto namedAfter = [&](const std::string& condition, const std::string& plan) {
        int count = 0;
        for (size_t at = minute.find(condition); at != std::string::npos; at = minute.find(condition, at + 1)) {
            const size_t next = minute.find("\r\n<dd>", at);
            const size_t end = minute.find("\r\n", next + 2);
            if (next != std::string::npos &&
                minute.substr(next, end - next).find("[" + plan + "]") != std::string::npos)
                ++count;
        }
        return count;
    };
    EXPECT_EQ(namedAfter("<strong>NOT ASSESSED (No design or legal vehicle data):</strong></dt>", "3108"), 2);
    EXPECT_EQ(namedAfter("<strong>NOT ASSESSED (Incomplete data):</strong></dt>", "2411"), 2);
    EXPECT_EQ(minute.find("No restrictions apply"), std::string::npos);
    EXPECT_EQ(minute.find("is permitted to travel"), std::string::npos);

    // Thirteen structures a trip, two of them not assessed: 11 on each trip.
    gIncludeTotalNumPlans = true;
    PrintSummaryReport(results);
    const std::string counted = TempInstall::Read(install.temp / "Restrictions.html");
    EXPECT_NE(counted.find("Total number of structures assessed = 22</strong>"), std::string::npos);
    // The log read back without the count its run left beside it: the same page.
    const auto withoutTheRunsCount = [&] {
        std::filesystem::remove(install.temp / kRunCountFile);
        SectionResults readBack;
        readBack.LoadLogFile();
        EXPECT_EQ(readBack.mPlansAssessed, kNoRunCount);
        PrintSummaryReport(readBack);
        return TempInstall::Read(install.temp / "Restrictions.html");
    };
    EXPECT_EQ(withoutTheRunsCount(), counted);

    // Forward only: 11.
    gJobOptions.TravelDirection = 0;
    Result forward;
    forward.SolveProblem();
    ASSERT_FALSE(forward.StopAnalysis);
    results.LoadLogFile();
    PrintSummaryReport(results);
    const std::string oneWay = TempInstall::Read(install.temp / "Restrictions.html");
    EXPECT_EQ(Occurrences(oneWay, "<strong>NOT ASSESSED ("), 2);
    EXPECT_NE(oneWay.find("Total number of structures assessed = 11</strong>"), std::string::npos);
    EXPECT_EQ(withoutTheRunsCount(), oneWay);
    gIncludeTotalNumPlans = false;
}

} // namespace
} // namespace orvex::test
