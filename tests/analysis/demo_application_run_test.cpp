// The whole chain on the demo installation: a saved application loaded from the demo
// database, analysed both ways by the real engine (simply supported and continuous
// checks, the solver in the same process), the log read back, and the minute written.

#include "analysis/run_fixture.h"
#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "results/section_results.h"
#include "results/summary_report.h"
#include "store/helpers.h"
#include "store/saved_applications.h"
#include "store/settings.h"
#include "support/writer_processes.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

    // Tallow Creek Bridge (1021, one 18 m span) with its moment capacities raised so far that its
    // moments pass: what restricts it is then its comments' shear or reaction capacity alone.
    void LetTheMomentsOf1021Pass()
    {
        const std::filesystem::path capacities = install.database / "VAZ3.txt";
        std::string vaz3 = TempInstall::Read(capacities);
        const std::string moments = R"("1021","1","1","1050","1570","740")";
        ASSERT_NE(vaz3.find(moments), std::string::npos);
        TempInstall::Write(
            capacities, vaz3.replace(vaz3.find(moments), moments.size(), R"("1021","1","1","90000","90000","90000")"));
    }

public:
    TempInstall& Install() { return install; }
    void LoadBothWays() { LoadKV999BothWays(); }
    void RunBothWays() { RunKV999BothWays(); }

protected:
    // KV999 as saved, to be run both ways without stopping at a restriction.
    static void LoadKV999BothWays()
    {
        gJobID.KVNumber = "KV999";
        ASSERT_TRUE(LoadApplication());
        gJobOptions.StopAtRestricted = false;
        gJobOptions.TravelDirection = 2;
        gJobOptions.ForwardPass = true;
    }
    // KV999 as saved, run both ways by the engine to the end of its route.
    static void RunKV999BothWays()
    {
        ASSERT_NO_FATAL_FAILURE(LoadKV999BothWays());
        Result engine;
        engine.SolveProblem();
        ASSERT_FALSE(engine.StopAnalysis);
    }
    // The records the last run logged for structure `shown` ("1187", or "1187^" on the
    // return trip), after its heading; nothing when the log does not name it.
    Lines TripRecords(const std::string& shown) const
    {
        const Lines log = ReadAllLines(install.temp / "Log.dat");
        const auto block = std::find(log.begin(), log.end(), "\"" + shown + "\"");
        if (block == log.end() || log.end() - block < 8) return {};
        return Lines(block + 8, std::find(block, log.end(), "NEXT PLAN"));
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

// How often the minute names structure `plan` in the list that follows `condition`.
int NamedAfter(const std::string& minute, const std::string& condition, const std::string& plan)
{
    int count = 0;
    for (size_t at = minute.find(condition); at != std::string::npos; at = minute.find(condition, at + 1)) {
        const size_t next = minute.find("\r\n<dd>", at);
        const size_t end = minute.find("\r\n", next + 2);
        if (next != std::string::npos && minute.substr(next, end - next).find("[" + plan + "]") != std::string::npos)
            ++count;
    }
    return count;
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

// A 5 kph DLA entered as 4 in the settings file is taken as one plus the allowance,
// once, for every structure of the run: two runs of the same job write the same log, and
// the setting stays as read.
TEST_F(DemoApplicationRun, ADLASettingOfOneOrMoreIsReducedOnceForEveryStructureAndRun)
{
    std::string settings = TempInstall::Read(install.program / "Defaults.txt");
    ASSERT_NE(settings.find("DLA5=0\r\n"), std::string::npos);
    settings.replace(settings.find("DLA5=0\r\n"), 8, "DLA5=4\r\n");
    TempInstall::Write(install.program / "Defaults.txt", settings);
    ReadDefaultsFile();
    gDefaults.DataDirectory = install.database.string();
    gDefaults.TempDir = install.temp.string();
    ASSERT_EQ(gDefaults.DLA5, 4);

    LetTheRunGoOn answers;
    ASSERT_NO_FATAL_FAILURE(LoadKV999BothWays());

    std::vector<Lines> logs, notes;
    for (int run = 0; run < 2; ++run) {
        Result engine;
        engine.SolveProblem();
        ASSERT_FALSE(engine.StopAnalysis) << (answers.boxes.empty() ? "" : answers.boxes.back());
        logs.push_back(ReadAllLines(install.temp / "Log.dat"));
        notes.push_back(ReadAllLines(install.temp / "Log-of-extra-plan-data.txt"));
        EXPECT_EQ(gDefaults.DLA5, 4) << "run " << run;
        EXPECT_EQ(gSavedDefaults.DLA5, 4) << "run " << run;
    }
    ASSERT_EQ(logs[0].size(), logs[1].size());
    for (size_t i = 0; i < logs[0].size(); ++i) EXPECT_EQ(logs[0][i], logs[1][i]) << "line " << i + 1;
    EXPECT_EQ(notes[0], notes[1]);

    // Every span judged against its design vehicle notes the same allowance, 4 less 1.
    int noted = 0;
    for (const std::string& line : notes[0]) {
        const size_t at = line.find("DLA3 =");
        if (at == std::string::npos) continue;
        ++noted;
        EXPECT_EQ(line.substr(at), "DLA3 = 3\"") << line;
    }
    EXPECT_GT(noted, 1);
}

// Width factors, allowances, girder factors and factor tables that would take load off
// the vehicle stop the run before it starts, with a box naming the setting and its file,
// or the table and its line; no log is written. The shipped ones let it run.
TEST_F(DemoApplicationRun, SettingsAndTablesThatWouldTakeLoadOffStopTheRunBeforeItStarts)
{
    const auto replaced = [this](const char* file, const std::string& from, const std::string& to) {
        std::string text = TempInstall::Read(install.program / file);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        TempInstall::Write(install.program / file, text);
    };
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::string says;
    };
    // A setting refused names itself and the file to mend it in.
    const auto setting = [this](const std::string& fault) {
        return "ERROR!  " + fault + "\r\nThe setting comes from " + (install.program / "Defaults.txt").string() +
               ": mend it there, or on the Options form.\r\nThe analysis cannot be run.";
    };
    const std::string girderRange = "; it must be from 0 to 5 (the usual factors are 1.7 and 2.1).";
    const Case cases[] = {
        {"C2 -3", [] { gDefaults.C2 = -3; },
         setting("The width factor C2 (for axle widths > W1) is -3; it must be greater than 0.")},
        {"C1 0", [] { gDefaults.C1 = 0; },
         setting("The width factor C1 (for axle widths up to W1) is 0; it must be greater than 0.")},
        {"DLA5 -0.5", [] { gDefaults.DLA5 = -0.5; }, setting("The setting DLA5 is -0.5; it must not be below 0.")},
        {"DLA10 -0.1", [] { gDefaults.DLA10 = -0.1; }, setting("The setting DLA10 is -0.1; it must not be below 0.")},
        {"GF3 -2.1", [] { gDefaults.GF3 = -2.1; }, setting("The girder factor GF3 is -2.1" + girderRange)},
        {"GF1 17", [] { gDefaults.GF1 = 17; }, setting("The girder factor GF1 is 17" + girderRange)},
        {"GF2 5.01", [] { gDefaults.GF2 = 5.01; }, setting("The girder factor GF2 is 5.01" + girderRange)},
        {"DLA below 0", [&] { replaced(kDLATableFile, "6.0,0.20", "6.0,-0.20"); },
         "ERROR!  The factor table \"DLA-FREQ.DAT\" holds a DLA below 0 (line 7); an allowance cannot be "
         "negative.\r\n\r\nThe analysis cannot be run until the table is mended."},
        {"phi below 0", [&] { replaced(kPhiTableFile, "TS14,9.5", "TS14,-9.5"); },
         "ERROR!  The factor table \"PHI-FACT.DAT\" holds a phi factor below 0 (line 8); a phi factor cannot be "
         "negative.\r\n\r\nThe analysis cannot be run until the table is mended."},
        {"phi 0", [&] { replaced(kPhiTableFile, "TS14,9.5", "TS14,0"); },
         "ERROR!  The factor table \"PHI-FACT.DAT\" holds a phi factor of 0 (line 8); a phi factor must be above "
         "0.\r\n\r\nThe analysis cannot be run until the table is mended."},
        // 1.060 typed as 1060, the point lost.
        {"NT factor slipped", [&] { replaced(kNTTableFile, "3.0,1.060", "3.0,1060"); },
         "ERROR!  The factor table \"NT-FACT.DAT\" holds a factor above 2 (line 5): 1060.  A moment reduction "
         "factor must be above 0 and at most 2 (the usual factors are 1 to 1.25).\r\n\r\nThe analysis cannot be "
         "run until the table is mended."},
    };
    const ProgramDefaults shipped = gDefaults;
    for (const char* kv : {"KV999", "KV1000"}) {
        gJobID.KVNumber = kv;
        ASSERT_TRUE(LoadApplication()) << kv;
        gJobOptions.StopAtRestricted = false;
        for (const Case& c : cases) {
            gDefaults = shipped;
            for (const char* table : {kDLATableFile, kPhiTableFile, kNTTableFile})
                std::filesystem::copy_file(std::filesystem::path(ORVEX_DATA) / table, install.program / table,
                                           std::filesystem::copy_options::overwrite_existing);
            c.spoil();
            std::filesystem::remove(install.temp / "Log.dat");
            LetTheRunGoOn answers;
            Result engine;
            engine.SolveProblem();
            EXPECT_TRUE(engine.StopAnalysis) << kv << ": " << c.what;
            EXPECT_EQ(answers.boxes, std::vector<std::string>{c.says}) << kv << ": " << c.what;
            EXPECT_FALSE(std::filesystem::exists(install.temp / "Log.dat")) << kv << ": " << c.what;
        }
        // The shipped settings and tables: the run goes through.
        gDefaults = shipped;
        for (const char* table : {kDLATableFile, kPhiTableFile, kNTTableFile})
            std::filesystem::copy_file(std::filesystem::path(ORVEX_DATA) / table, install.program / table,
                                       std::filesystem::copy_options::overwrite_existing);
        LetTheRunGoOn answers;
        Result engine;
        engine.SolveProblem();
        EXPECT_FALSE(engine.StopAnalysis) << kv << (answers.boxes.empty() ? "" : ": " + answers.boxes.back());
    }
}

// The first and last lines of the box that names mistyped values of a structure's fields.
const std::string kMistyped = "Values of the structure's data are not written as the analysis reads them:\r\n";
const std::string kHowCodesAreWritten = "\r\nWrite each code as its name, \"=\" and one number, with a blank before "
                                        "kN or a remark: \"*V=260\", \"*VL=300 kN\", \"*Rt=500\", \"*WSF=130\".";

// One line of a structure file of the demo, as shipped and as damaged; `problem` begins with
// the field ("field 22 (Comments): ...") where a value of a field is mistyped.
struct DamagedLine {
    const char* file;
    std::string record, damaged; // the whole record (or a part of it only it holds) as shipped and as damaged
    int line;
    std::string plan, problem;
};

// Each line damaged in turn, with KV999's log of a run of the demo held: the run does not
// begin, its box names the file, the line and the structure, and the held log (and so its
// minute, which restricts 1021 and 8103 on both trips) stays as it was; mended, the run
// goes through to the same restrictions.
void ExpectEachDamagedLineStopsTheRun(DemoApplicationRun& test, const std::vector<DamagedLine>& cases)
{
    TempInstall& install = test.Install();
    RecordingLauncher editor;
    {
        LetTheRunGoOn answers;
        ASSERT_NO_FATAL_FAILURE(test.RunBothWays());
    }
    const std::string heldLog = TempInstall::Read(install.temp / "Log.dat");
    const auto minuteOfHeldLog = [&install] {
        SectionResults results;
        results.LoadLogFile();
        PrintSummaryReport(results);
        return TempInstall::Read(install.temp / "Restrictions.html");
    };
    const auto restricted = [&](const std::string& plan) {
        return NamedAfter(minuteOfHeldLog(), "<strong>5 kph down centre over</strong></dt>", plan);
    };
    EXPECT_EQ(restricted("1021"), 2);
    EXPECT_EQ(restricted("8103"), 2);

    const std::map<std::string, std::string> titles = {
        {"VAZ1.txt", "VAZ1.txt (General structure data)"},      {"VAZ2.txt", "VAZ2.txt (Span details data)"},
        {"VAZ3.txt", "VAZ3.txt (Simply supported capacities)"}, {"VAZ4.txt", "VAZ4.txt (Continuous span capacities)"},
        {"VAZ5.txt", "VAZ5.txt (Cont span symmetry details)"},  {"VAZ6-DF.txt", "VAZ6-DF.txt (Distribution Factors)"},
    };
    for (const DamagedLine& c : cases) {
        const std::filesystem::path path = install.database / c.file;
        const std::string shipped = TempInstall::Read(path);
        std::string text = shipped;
        const size_t at = text.find(c.record);
        ASSERT_NE(at, std::string::npos) << c.record;
        ASSERT_EQ(text.find(c.record, at + 1), std::string::npos) << c.record;
        ASSERT_EQ(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1, c.line);
        text.replace(at, c.record.size(), c.damaged);
        TempInstall::Write(path, text);

        LetTheRunGoOn answers;
        ASSERT_NO_FATAL_FAILURE(test.LoadBothWays());
        Result engine;
        engine.SolveProblem();
        EXPECT_TRUE(engine.StopAnalysis) << c.damaged;
        // A value of a field the run reads that is mistyped is named with its field, and how a
        // code is written; the file itself is not called damaged.
        const std::string named =
            c.problem.rfind("field ", 0) == 0
                ? kMistyped +
                      (c.file == std::string("VAZ5.txt") ? "VAZ5.txt (Cont. span symmetry details)"
                                                         : titles.at(c.file)) +
                      ", line " + std::to_string(c.line) + ", " + c.problem +
                      (c.problem.find("the code") != std::string::npos ? kHowCodesAreWritten : "")
                : "Error in reading database file " + titles.at(c.file) + "\r\nThe file may be corrupted.\r\nLine " +
                      std::to_string(c.line) + ": " + c.problem;
        EXPECT_EQ(answers.boxes, std::vector<std::string>{named + "\r\nStructure " + c.plan +
                                                          " of the route cannot be read from the structure database. "
                                                          "Nothing has been analysed."})
            << c.damaged;
        EXPECT_EQ(TempInstall::Read(install.temp / "Log.dat"), heldLog) << c.damaged;
        EXPECT_EQ(restricted("1021"), 2) << c.damaged;
        TempInstall::Write(path, shipped);
    }
    LetTheRunGoOn answers;
    ASSERT_NO_FATAL_FAILURE(test.RunBothWays());
    EXPECT_EQ(restricted("1021"), 2);
    EXPECT_EQ(restricted("8103"), 2);
}

// One field of a structure file of the demo damaged as a hand or another program might
// leave it.
TEST_F(DemoApplicationRun, ADamagedStructureFieldStopsTheRunBeforeItBeginsNamingFileAndLine)
{
    ExpectEachDamagedLineStopsTheRun(
        *this, {
                   {"VAZ3.txt", R"("1021","1","1","1050","1570","740")", R"("1021","l","1","1050","1570","740")", 2,
                    "1021", "\"l\" is not a whole number."},
                   {"VAZ3.txt", R"("1021","1","1","1050","1570","740")", R"("1021","O1","1","1050","1570","740")", 2,
                    "1021", "\"O1\" is not a whole number."},
                   {"VAZ4.txt", R"("8103","1","1","10","43800000000")", R"("8103","1","1","1O","43800000000")", 55,
                    "8103", "\"1O\" is not a whole number."},
                   {"VAZ6-DF.txt", R"("1021","3","4","0.43")", R"("1021","3","4","0.4x3")", 4, "1021",
                    "\"0.4x3\" is not a number."},
                   {"VAZ6-DF.txt", R"("1021","3","4","0.43")", R"("1021","3","4","0,43")", 4, "1021",
                    "\"0,43\" is not a number."},
                   {"VAZ2.txt", R"("8201","1","3","21")", R"("8201","1","1x3","21")", 61, "8201",
                    "\"1x3\" is not a whole number."},
               });
}

// A code the run reads as a number from a structure's comments or span notes (a working
// stress factor, a shear or reaction capacity, an equivalent girder spacing), its design
// vehicle's share or its design year, damaged: never read as its leading digits.
TEST_F(DemoApplicationRun, ADamagedCodeInAStructuresCommentsStopsTheRunBeforeItBeginsNamingFileAndLine)
{
    ExpectEachDamagedLineStopsTheRun(
        *this, {
                   {"VAZ1.txt", "*WSF=150", "*WSF=1x50", 12, "3105",
                    "field 22 (Comments): the code \"*WSF=1x50\" is not a number."},
                   {"VAZ1.txt", "\"T44 (0.8)\"", "\"T44 (0.8x)\"", 14, "3107",
                    "field 6 (Design vehicle): the design vehicle's share \"(0.8x)\" is not a number."},
                   {"VAZ1.txt", R"("T44","1984")", R"("T44","19B3")", 2, "1021",
                    "field 7 (Design year): the design year \"19B3\" is not a number."},
                   {"VAZ2.txt", "*E5=2.1", "*E5=2,1", 39, "8101",
                    "field 8 (Notes of span group 1): the code \"*E5=2,1\" is not a number."},
                   {"VAZ5.txt", "*VL=365", "*VL=3O5", 6, "8103",
                    "field 5 (Span comment of span group 1, capacity set 1): the code \"*VL=3O5\" is not a number."},
                   {"VAZ5.txt", "*Rt=1000 *R=540", "*Rt=1000 *R=5,40", 5, "8102",
                    "field 5 (Span comment of span group 3, capacity set 1): the code \"*R=5,40\" is not a number."},
                   {"VAZ5.txt", "*VL=640 *VR=540 *RU=880", "*VL=640 *VR=540 *RU=", 4, "8102",
                    "field 5 (Span comment of span group 2, capacity set 1): the code \"*RU=\" is not a number."},
                   // Short, at the very end of the comments or the notes.
                   {"VAZ1.txt", "*WSF=150\",\"\"", "*WSF=150\",\"*V=x\"", 12, "3105",
                    "field 23 (Second comments): the code \"*V=x\" is not a number."},
                   {"VAZ2.txt", "Voided RC slab", "Voided RC slab *R=O", 17, "3105",
                    "field 8 (Notes of span group 1): the code \"*R=O\" is not a number."},
               });
}

// Codes written without "=" and damaged ones, in the comments of Reedy Creek Slab Bridge
// (3105) and the span notes of Corrin River Viaduct (8103).
TEST_F(DemoApplicationRun, ACodeWithoutEqualsIsReadFromItsOwnTextOrNamed)
{
    ExpectEachDamagedLineStopsTheRun(
        *this, {
                   {"VAZ1.txt", "*WSF=150", "*WSF 1x50", 12, "3105",
                    "field 22 (Comments): the code \"*WSF 1x50\" is not a number."},
                   {"VAZ1.txt", "*WSF=150", "*WSF 1x50  *Rt=5000", 12, "3105",
                    "field 22 (Comments): the code \"*WSF 1x50\" is not a number."},
                   {"VAZ1.txt", "*WSF=150", "*V  *R=9000  *WSF=150", 12, "3105",
                    "field 22 (Comments): the code \"*V\" is not a number."},
                   {"VAZ5.txt", "*VL=365", "*VL 3O5  *R1=9000", 6, "8103",
                    "field 5 (Span comment of span group 1, capacity set 1): the code \"*VL 3O5\" is not a number."},
               });
}

// A shear or reaction code with a blank slipped into its name ("*V L=300" for "*VL=300"), or
// a value run into another "=", on a simple span's notes, a continuous span's comment and a
// structure's comments: named, never a remark whose capacity goes unchecked nor its part
// before the "=".
TEST_F(DemoApplicationRun, ACodeRunningIntoAnEqualsIsNamed)
{
    ExpectEachDamagedLineStopsTheRun(
        *this, {
                   {"VAZ2.txt", "Voided RC slab", "Voided RC slab *V L=300", 17, "3105",
                    "field 8 (Notes of span group 1): the code \"*V L=300\" is not a number."},
                   {"VAZ5.txt", "*VL=365", "*V L=365", 6, "8103",
                    "field 5 (Span comment of span group 1, capacity set 1): the code \"*V L=365\" is not a number."},
                   {"VAZ5.txt", "*Rt=1000 *R=540", "*Rt=1000 *R 1=540", 5, "8102",
                    "field 5 (Span comment of span group 3, capacity set 1): the code \"*R 1=540\" is not a number."},
                   {"VAZ1.txt", "*WSF=150", "*WSF=150=1.5", 12, "3105",
                    "field 22 (Comments): the code \"*WSF=150=1.5\" is not a number."},
                   // Blanks about the "=", and an "=" at the very end of the second comment.
                   {"VAZ2.txt", "Voided RC slab", "Voided RC slab *V L = 300", 17, "3105",
                    "field 8 (Notes of span group 1): the code \"*V L = 300\" is not a number."},
                   {"VAZ5.txt", "*VL=365", "*V L =365", 6, "8103",
                    "field 5 (Span comment of span group 1, capacity set 1): the code \"*V L =365\" is not a number."},
                   {"VAZ5.txt", "*Rt=1000 *R=540", "*Rt=1000 *R t = 540", 5, "8102",
                    "field 5 (Span comment of span group 3, capacity set 1): the code \"*R t = 540\" is not a number."},
                   {"VAZ1.txt", "*WSF=150\",\"\"", "*WSF=150\",\"*V L = \"", 12, "3105",
                    "field 23 (Second comments): the code \"*V L =\" is not a number."},
               });
}

// A code the checks read written in words with a number and its unit, a value split by a blank,
// and two damaged codes of one structure, in the comments of Reedy Creek Slab Bridge (3105) and
// the span comments of 8103: named at Begin whole, every one of them, never a remark whose
// capacity goes unchecked.
TEST_F(DemoApplicationRun, ACodeWrittenInWordsWithANumberIsNamed)
{
    ExpectEachDamagedLineStopsTheRun(
        *this,
        {
            {"VAZ1.txt", "*WSF=150\",\"\"", "*WSF=150\",\"*V is 355 kN\"", 12, "3105",
             "field 23 (Second comments): the code \"*V is 355 kN\" is not a number."},
            {"VAZ5.txt", "*VL=365", "*VL=3 65", 6, "8103",
             "field 5 (Span comment of span group 1, capacity set 1): the code \"*VL=3 65\" is not a number."},
            {"VAZ1.txt", "*WSF=150", "*V=3OO *R=2x0 *WSF=150", 12, "3105",
             "field 22 (Comments): the code \"*V=3OO\" is not a number.\r\nVAZ1.txt (General structure data), line 12, "
             "field 22 (Comments): the code "
             "\"*R=2x0\" is not a number."},
        });
}

// One text of a structure file of the demo written two ways: the minute of KV999 with the
// text written as the case has it is the minute of its control, which names the structure
// as often as the case says.
struct WrittenText {
    const char* file;
    std::string shipped, control, written;
    std::string plan;
    int named; // how often the control's minute names the structure
};

void ExpectEachWrittenTextReadsAsItsControl(DemoApplicationRun& test, const std::vector<WrittenText>& cases)
{
    TempInstall& install = test.Install();
    RecordingLauncher editor;
    const auto minute = [&] {
        LetTheRunGoOn answers;
        test.RunBothWays();
        EXPECT_TRUE(answers.boxes.empty()) << (answers.boxes.empty() ? "" : answers.boxes.front());
        SectionResults results;
        results.LoadLogFile();
        PrintSummaryReport(results);
        return TempInstall::Read(install.temp / "Restrictions.html");
    };
    for (const WrittenText& c : cases) {
        const std::filesystem::path path = install.database / c.file;
        const std::string shipped = TempInstall::Read(path);
        ASSERT_EQ(Occurrences(shipped, c.shipped), 1) << c.shipped;
        std::string text = shipped;
        text.replace(text.find(c.shipped), c.shipped.size(), c.control);
        TempInstall::Write(path, text);
        std::string control;
        ASSERT_NO_FATAL_FAILURE(control = minute());
        EXPECT_EQ(Occurrences(control, "[" + c.plan + "]"), c.named) << c.control;
        text = shipped;
        text.replace(text.find(c.shipped), c.shipped.size(), c.written);
        TempInstall::Write(path, text);
        std::string written;
        ASSERT_NO_FATAL_FAILURE(written = minute());
        EXPECT_EQ(written, control) << c.written;
        TempInstall::Write(path, shipped);
    }
}

// Each code written without "=" before another code reads as the same code written with
// it (its control): the minute of KV999 is the same, never one of the next code's value.
TEST_F(DemoApplicationRun, ACodeWithoutEqualsReadsAsItsControl)
{
    ExpectEachWrittenTextReadsAsItsControl(
        *this, {
                   // The working stress factor of 3105: the minute restricts it on both trips.
                   {"VAZ1.txt", "*WSF=150", "*WSF 110", "*WSF 110  *Rt=5000", "3105", 2},
                   // Remarks the run passes over: words without a number, and no code.
                   {"VAZ1.txt", "*WSF=150", "*WSF 110", "*Rt to be assessed *V see drawing *Rev B *WSF 110", "3105", 2},
                   // Shear and reaction capacities of 3105 that hold: it stays off the minute.
                   {"VAZ1.txt", "*WSF=150", "*V=9000  *R=9000  *WSF=150", "*V 9000  *R 9000  *WSF=150", "3105", 0},
                   // Of a continuous span of 8103: restricted by its moments alone, as shipped.
                   {"VAZ5.txt", "*VL=365", "*VL=9000  *R1=9000  *VR=9000", "*VL 9000  *R1 9000  *VR=9000", "8103", 2},
               });
}

// A capacity at the very end of 3105's second comment or of its span notes, however short
// its text, restricts 3105 on both trips of the minute as the same capacity written longer
// does.
TEST_F(DemoApplicationRun, AShortCapacityAtTheEndOfAStructuresTextIsJudged)
{
    ExpectEachWrittenTextReadsAsItsControl(
        *this, {
                   {"VAZ1.txt", "*WSF=150\",\"\"", "*WSF=150\",\"*R=5.0\"", "*WSF=150\",\"*R=5\"", "3105", 2},
                   {"VAZ1.txt", "*WSF=150\",\"\"", "*WSF=150\",\"*V 9.0\"", "*WSF=150\",\"*V 9\"", "3105", 2},
                   {"VAZ2.txt", "Voided RC slab", "Voided RC slab *V=9.0", "Voided RC slab *V=9", "3105", 2},
                   {"VAZ2.txt", "Voided RC slab", "Voided RC slab *R 5.0", "Voided RC slab *R 5", "3105", 2},
               });
}

// Tallow Creek Bridge (1021, one 18 m span) with its moment capacities raised so that its
// moments pass: a shear capacity of 260 kN written "*V=260" in its comments restricts it to
// 5 kph down the centre on both trips (code 63). Written with a line end after it, as the files
// keep one or as typed, or with kN or a remark after a blank, the same capacity reads as the
// control; a bullet star before a remark without a number leaves 1021 as it is without it, and
// nothing is asked.
TEST_F(DemoApplicationRun, ACapacityInTheCommentsOf1021IsReadAsAnEngineerReadsIt)
{
    ASSERT_NO_FATAL_FAILURE(LetTheMomentsOf1021Pass());
    const std::string remark = "Six PSC I-girders, cast in situ deck. Bearings replaced 2012.";
    ExpectEachWrittenTextReadsAsItsControl(
        *this, {
                   {"VAZ1.txt", remark, "*V=260", "*V=260<LF>Girders replaced 2012.", "1021", 2},
                   {"VAZ1.txt", remark, "*V=260", "*V=260\r", "1021", 2},
                   {"VAZ1.txt", remark, "*V=260", "*V=260\r\nGirders replaced 2012.", "1021", 2},
                   {"VAZ1.txt", remark, "*V=260 kN", "*V=260 kN<CR><LF>* R/C deck replaced", "1021", 2},
                   {"VAZ1.txt", remark, "*V=260", "*V=260 (checked 2019)", "1021", 2},
                   {"VAZ1.txt", remark, "*V=260", "*V = 260 kN", "1021", 2},
                   {"VAZ1.txt", remark, "*V=260 *R=270", "*V=260 & *R=270", "1021", 2},
                   {"VAZ1.txt", remark, "", "* R/C deck replaced", "1021", 0},
                   {"VAZ1.txt", remark, "", "* Rt. abutment scour noted<LF>*Rev B *Road widened", "1021", 0},
               });
    // The control's restriction is its shear's: code 63, "5 kph Centre", on each trip.
    const std::filesystem::path comments = install.database / "VAZ1.txt";
    const std::string shipped = TempInstall::Read(comments);
    std::string text = shipped;
    TempInstall::Write(comments, text.replace(text.find(remark), remark.size(), "*V=260<LF>Girders replaced 2012."));
    {
        LetTheRunGoOn answers;
        RecordingLauncher editor;
        ASSERT_NO_FATAL_FAILURE(RunKV999BothWays());
    }
    for (const std::string& shown : {std::string("1021"), std::string("1021^")}) {
        const Lines records = TripRecords(shown);
        const auto row = std::find_if(records.begin(), records.end(),
                                      [](const std::string& line) { return line.rfind("63,0,260,", 0) == 0; });
        ASSERT_NE(row, records.end()) << shown;
        EXPECT_NE(row->find("\"5 kph Centre\""), std::string::npos) << *row;
    }
    TempInstall::Write(comments, shipped);
}

int TimesTheMinuteNames(DemoApplicationRun& test, const std::string& plan);

// The question about the comments answered OK or Cancel; every other box as an engineer letting
// the run go on would answer it.
class AnswerTheComments : public LetTheRunGoOn {
public:
    explicit AnswerTheComments(int answer) : answer_(answer) {}
    int MsgBox(const MsgBoxCall& call) override
    {
        if (call.title != "Comments of the route's structures") return LetTheRunGoOn::MsgBox(call);
        questions.push_back(call.text);
        EXPECT_EQ(call.style, vbOKCancel | vbQuestion | vbDefaultButton2);
        return answer_;
    }
    std::vector<std::string> questions;

private:
    int answer_;
};

const std::string kCommentsQuestion =
    "Starred texts in the comments and notes of the route's structures hold numbers that the analysis does not read "
    "exactly as codes. Before anything is analysed, please check what it takes from each.\r\n\r\n";
const std::string kCommentsQuestionEnd =
    "\r\n\r\nA code is read when it is written as its name, \"=\" and one number, with a blank before kN or a remark: "
    "\"*V=260\", \"*VL=300 kN\", \"*Rt=500\", \"*WSF=130\". A remark is kept a remark by writing it without an "
    "asterisk; one written with an asterisk and a number is shown here at every analysis.\r\n\r\nChoose OK to "
    "analyse the route taking from each text what is said above, or Cancel to analyse nothing.";

// Clones of Tallow Creek Bridge (1021) with its moment capacities raised so that its moments
// pass, each with one comment in place of its remark. A remark holding a number never stops the
// run: the engineer is asked, and on OK 1021 is assessed as with no comment. A capacity in words,
// a code without its own star and a value in tonnes are shown before anything is analysed:
// Cancel analyses nothing (the log of the last run stays as it was), and none is read on OK.
TEST_F(DemoApplicationRun, ACommentOf1021NotReadExactlyIsAskedAboutBeforeAnythingIsAnalysed)
{
    RecordingLauncher editor;
    ASSERT_NO_FATAL_FAILURE(LetTheMomentsOf1021Pass());
    const std::filesystem::path path = install.database / "VAZ1.txt";
    const std::string shipped = TempInstall::Read(path);
    const std::string remark = "Six PSC I-girders, cast in situ deck. Bearings replaced 2012.";
    ASSERT_EQ(Occurrences(shipped, remark), 1);
    const auto comment = [&](const std::string& text) {
        std::string written = shipped;
        TempInstall::Write(path, written.replace(written.find(remark), remark.size(), text));
    };
    // The controls: "*V=260" restricts 1021 on both trips and no comment leaves it off the minute,
    // neither asking anything.
    comment("*V=260");
    EXPECT_EQ(TimesTheMinuteNames(*this, "1021"), 2);
    comment("");
    EXPECT_EQ(TimesTheMinuteNames(*this, "1021"), 0);

    const std::string where = "Structure 1021, VAZ1.txt (General structure data), line 2, field 22 (Comments):\r\n   ";
    const std::string nothing = ": nothing is taken from it.";
    const struct {
        std::string comment, asked;
    } cases[] = {
        {"*Rust noted 2019", "\"*Rust noted 2019\"" + nothing},
        {"*RC deck 1965", "\"*RC deck 1965\"" + nothing},
        {"*Valley 40 m deep", "\"*Valley 40 m deep\"" + nothing},
        {"*Rt abut. scour 2019", "\"*Rt abut. scour 2019\"" + nothing},
        {"*Vertical shear capacity 260 kN", "\"*Vertical shear capacity 260 kN\"" + nothing},
        {"*Shear 260", "\"*Shear 260\"" + nothing},
        {"*Vmax 260", "\"*Vmax 260\"" + nothing},
        {"*V=300;R=270", "\"R=270\" after \"*V=300\": nothing is taken from it: a code is read only after an "
                         "asterisk of its own (\"*R=270\")."},
        {"*V=26 t", "\"*V=26 t\": nothing is taken from it: a capacity is read in kN only."},
    };
    for (const auto& c : cases) {
        comment(c.comment);
        {
            const std::string heldLog = TempInstall::Read(install.temp / "Log.dat");
            AnswerTheComments cancel(vbCancel);
            ASSERT_NO_FATAL_FAILURE(LoadBothWays());
            Result engine;
            engine.SolveProblem();
            EXPECT_TRUE(engine.StopAnalysis) << c.comment;
            EXPECT_EQ(cancel.questions,
                      std::vector<std::string>{kCommentsQuestion + "The analysis reads nothing from these:\r\n" +
                                               where + c.asked + kCommentsQuestionEnd})
                << c.comment;
            EXPECT_TRUE(cancel.boxes.empty()) << c.comment;
            EXPECT_EQ(TempInstall::Read(install.temp / "Log.dat"), heldLog) << c.comment;
        }
        AnswerTheComments goOn(vbOK);
        ASSERT_NO_FATAL_FAILURE(RunBothWays());
        EXPECT_EQ(goOn.questions.size(), 1u) << c.comment;
        SectionResults results;
        results.LoadLogFile();
        PrintSummaryReport(results);
        EXPECT_EQ(Occurrences(TempInstall::Read(install.temp / "Restrictions.html"), "[1021]"), 0) << c.comment;
    }
    // A name the table does not give, with "=": read as the checks have always read it, and said
    // first, apart from the remarks.
    comment("*Rust noted 2019 *Vmax=260");
    AnswerTheComments goOn(vbOK);
    ASSERT_NO_FATAL_FAILURE(RunBothWays());
    EXPECT_EQ(goOn.questions, std::vector<std::string>{
                                  kCommentsQuestion + "The analysis reads these as said:\r\n" + where +
                                  "\"*Vmax=260\": it is read as a shear capacity of 260 kN at the "
                                  "end with the larger shear.\r\n\r\nThe analysis reads nothing from these:\r\n" +
                                  where + "\"*Rust noted 2019\": nothing is taken from it." + kCommentsQuestionEnd});
    SectionResults results;
    results.LoadLogFile();
    PrintSummaryReport(results);
    EXPECT_EQ(Occurrences(TempInstall::Read(install.temp / "Restrictions.html"), "[1021]"), 2);
    TempInstall::Write(path, shipped);
}

// A damaged code of 1021's comments, and a capacity with its unit against its number, still
// refuse the run, naming it.
TEST_F(DemoApplicationRun, ADamagedCapacityOf1021IsNamed)
{
    const std::string remark = "Six PSC I-girders, cast in situ deck. Bearings replaced 2012.";
    ExpectEachDamagedLineStopsTheRun(
        *this,
        {
            {"VAZ1.txt", remark, "*V=3O5", 2, "1021", "field 22 (Comments): the code \"*V=3O5\" is not a number."},
            {"VAZ1.txt", remark, "*V=300kN", 2, "1021", "field 22 (Comments): the code \"*V=300kN\" is not a number."},
            {"VAZ1.txt", remark, "*V is 355 kN", 2, "1021",
             "field 22 (Comments): the code \"*V is 355 kN\" is not a number."},
        });
}

// How often the minute of KV999 run both ways names structure `plan`; the run asks nothing.
int TimesTheMinuteNames(DemoApplicationRun& test, const std::string& plan)
{
    LetTheRunGoOn answers;
    test.RunBothWays();
    if (::testing::Test::HasFatalFailure()) return -1;
    EXPECT_TRUE(answers.boxes.empty()) << (answers.boxes.empty() ? "" : answers.boxes.front());
    SectionResults results;
    results.LoadLogFile();
    PrintSummaryReport(results);
    return Occurrences(TempInstall::Read(test.Install().temp / "Restrictions.html"), "[" + plan + "]");
}

// A capacity written after the marker that keeps the vehicle reduction factor off a
// structure is checked as one written before it: the marker takes itself and what follows
// it out of the comment shown and logged, never out of the capacities checked. 3105 is off
// the minute as shipped and with the marker alone (the controls); a shear or reaction
// capacity of a few kN after the marker restricts it on both trips.
TEST_F(DemoApplicationRun, ACapacityAfterTheExcludeFactorMarkerIsJudged)
{
    RecordingLauncher editor;
    const std::filesystem::path path = install.database / "VAZ1.txt";
    const std::string shipped = TempInstall::Read(path);
    const std::string field = "*WSF=150\",\"\"";
    ASSERT_EQ(Occurrences(shipped, field), 1);
    const struct {
        const char* comment;
        int named;
    } cases[] = {
        {"", 0},
        {"*ExcludeVehFactor", 0},
        {"*R=5 *ExcludeVehFactor", 2},
        {"*ExcludeVehFactor *R=5", 2},
        {"Half joints *ExcludeVehFactor refer file 2020/114 *V 9.0", 2},
    };
    for (const auto& c : cases) {
        std::string text = shipped;
        text.replace(text.find(field), field.size(), std::string("*WSF=150\",\"") + c.comment + "\"");
        TempInstall::Write(path, text);
        EXPECT_EQ(TimesTheMinuteNames(*this, "3105"), c.named) << c.comment;
    }
    TempInstall::Write(path, shipped);
}

// 3105 with a shear capacity of 9 kN in its span notes, which restricts it on both trips. A
// word at the end of one of its comments, or where a marker of its second comment begins,
// and an "=" beyond it make no code of either comment as the read of the structures judged
// them: no box, and the span's capacity is still checked, never passed over for a code of
// the comments.
TEST_F(DemoApplicationRun, AWordNeverRunsIntoAnEqualsBeyondItsOwnComment)
{
    RecordingLauncher editor;
    const std::filesystem::path comments = install.database / "VAZ1.txt", notes = install.database / "VAZ2.txt";
    const std::string shippedComments = TempInstall::Read(comments), shippedNotes = TempInstall::Read(notes);
    const std::string field = "Flat slab, no capacity assessment available.  *WSF=150\",\"\"";
    ASSERT_EQ(Occurrences(shippedComments, field), 1);
    ASSERT_EQ(Occurrences(shippedNotes, "Voided RC slab"), 1);
    std::string text = shippedNotes;
    text.replace(text.find("Voided RC slab"), 14, "Voided RC slab *V=9.0");
    TempInstall::Write(notes, text);
    const struct {
        const char* comment;
        const char* comment2;
    } cases[] = {
        {"*WSF=150", ""},
        {"*WSF=150 *V L", "= 5"},
        {"*WSF=150 *V L", " =5"},
        {"*WSF=150", "*V L*ExcludeVehFactor=1 = 5"},
        {"*WSF=150", "*V L[LEGAL VEHICLE = B-DOUBLE]= 5"},
    };
    for (const auto& c : cases) {
        text = shippedComments;
        text.replace(text.find(field), field.size(), std::string(c.comment) + "\",\"" + c.comment2 + "\"");
        TempInstall::Write(comments, text);
        EXPECT_EQ(TimesTheMinuteNames(*this, "3105"), 2) << c.comment << " | " << c.comment2;
    }
    TempInstall::Write(comments, shippedComments);
    TempInstall::Write(notes, shippedNotes);
}

// Four structures of the route damaged at once: one box names each with its file and line,
// and nothing is analysed.
TEST_F(DemoApplicationRun, EveryStructureThatCannotBeReadIsNamedInOneBox)
{
    RecordingLauncher editor;
    {
        LetTheRunGoOn answers;
        ASSERT_NO_FATAL_FAILURE(RunKV999BothWays());
    }
    const std::string heldLog = TempInstall::Read(install.temp / "Log.dat");
    const struct {
        const char* file;
        std::string shipped, damaged;
        std::string named; // the box's lines about it
    } damages[] = {
        {"VAZ1.txt", "*WSF=150", "*WSF 1x50",
         kMistyped +
             "VAZ1.txt (General structure data), line 12, field 22 (Comments): the code \"*WSF 1x50\" is not a "
             "number." +
             kHowCodesAreWritten + "\r\nStructure 3105 of the route cannot be read from the structure database."},
        {"VAZ3.txt", R"("1021","1","1","1050","1570","740")", R"("1021","l","1","1050","1570","740")",
         "Error in reading database file VAZ3.txt (Simply supported capacities)\r\nThe file may be corrupted.\r\n"
         "Line 2: \"l\" is not a whole number.\r\nStructure 1021 of the route cannot be read from the structure "
         "database."},
        {"VAZ5.txt", "*VL=365", "*VL 3O5",
         kMistyped +
             "VAZ5.txt (Cont. span symmetry details), line 6, field 5 (Span comment of span group 1, capacity set "
             "1): the code \"*VL 3O5\" is not a number." +
             kHowCodesAreWritten + "\r\nStructure 8103 of the route cannot be read from the structure database."},
        {"VAZ2.txt", "*E5=2.1", "*E5=2,1",
         kMistyped +
             "VAZ2.txt (Span details data), line 39, field 8 (Notes of span group 1): the code \"*E5=2,1\" is "
             "not a number." +
             kHowCodesAreWritten + "\r\nStructure 8101 of the route cannot be read from the structure database."},
    };
    for (const auto& d : damages) {
        const std::filesystem::path path = install.database / d.file;
        std::string text = TempInstall::Read(path);
        ASSERT_EQ(Occurrences(text, d.shipped), 1) << d.shipped;
        text.replace(text.find(d.shipped), d.shipped.size(), d.damaged);
        TempInstall::Write(path, text);
    }
    LetTheRunGoOn answers;
    ASSERT_NO_FATAL_FAILURE(LoadKV999BothWays());
    Result engine;
    engine.SolveProblem();
    EXPECT_TRUE(engine.StopAnalysis);
    ASSERT_EQ(answers.boxes.size(), 1u);
    const std::string& box = answers.boxes.front();
    for (const auto& d : damages) EXPECT_EQ(Occurrences(box, d.named + "\r\n\r\n"), 1) << d.named << "\n" << box;
    const std::string end = "4 structures of the route cannot be read. Nothing has been analysed.";
    EXPECT_EQ(box.substr(box.size() - std::min(box.size(), end.size())), end);
    EXPECT_EQ(TempInstall::Read(install.temp / "Log.dat"), heldLog);
}

// The demo structure file with one value of one structure changed: a span of Bexley Flat
// Floodway Bridge (1187, "5 kph down centre" as shipped) or the girder spacing of the
// continuous beam bridge over Dry Creek (8201, "5 kph down centre" as shipped). A value no
// bridge has leaves the structure unchecked, named as not assessed on both trips of the
// minute and left out of the count; never passed on moments of 0.
TEST_F(DemoApplicationRun, SpansAndGirderSpacingsNoBridgeHasAreNotAssessed)
{
    struct Case {
        const char* plan;
        const char* shipped; // its record in "VAZ2.txt"
        const char* changed;
        bool assessed;
    };
    const char* span1187 = R"("1187","1","2","20","1.2")";
    const char* spacing8201 = R"("8201","1","3","21","2.4")";
    const Case cases[] = {
        {"1187", span1187, R"("1187","1","2","-20","1.2")", false},
        {"1187", span1187, R"("1187","1","2","0","1.2")", false},
        {"1187", span1187, span1187, true},
        {"8201", spacing8201, R"("8201","1","3","21","-2.4")", false},
        {"8201", spacing8201, R"("8201","1","3","21","0")", false},
        {"8201", spacing8201, spacing8201, true},
    };
    const std::string shipped = TempInstall::Read(install.database / "VAZ2.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changed);
        std::string vaz2 = shipped;
        const size_t at = vaz2.find(c.shipped);
        ASSERT_NE(at, std::string::npos);
        TempInstall::Write(install.database / "VAZ2.txt", vaz2.replace(at, std::string(c.shipped).size(), c.changed));

        LetTheRunGoOn answers;
        RecordingLauncher editor;
        ASSERT_NO_FATAL_FAILURE(RunKV999BothWays());

        // Its record on each trip: incomplete data alone, or its checks.
        for (const std::string& shown : {std::string(c.plan), std::string(c.plan) + "^"}) {
            const Lines records = TripRecords(shown);
            ASSERT_FALSE(records.empty()) << shown;
            const bool incomplete =
                std::find(records.begin(), records.end(), R"("Incomplete data",13)") != records.end();
            const bool checked = std::find(records.begin(), records.end(), "SPAN GROUP") != records.end();
            EXPECT_EQ(incomplete, !c.assessed) << shown;
            EXPECT_EQ(checked, c.assessed) << shown;
        }

        // The minute: the structure under its shipped condition, or not assessed, on both trips.
        SectionResults results;
        results.LoadLogFile();
        ASSERT_EQ(results.mLogState, LogReadState::Complete) << results.mLogProblem;
        gIncludeTotalNumPlans = true;
        PrintSummaryReport(results);
        gIncludeTotalNumPlans = false;
        const std::string minute = TempInstall::Read(install.temp / "Restrictions.html");
        EXPECT_EQ(NamedAfter(minute, "<strong>NOT ASSESSED (Incomplete data):</strong></dt>", c.plan),
                  c.assessed ? 0 : 2);
        EXPECT_EQ(NamedAfter(minute, "<strong>5 kph down centre over</strong></dt>", c.plan), c.assessed ? 2 : 0);
        EXPECT_EQ(NamedAfter(minute, "<strong>10 kph left lane over</strong></dt>", c.plan), 0);
        // 13 structures a trip, of which 2411 and 3108 are not assessed as shipped.
        EXPECT_NE(minute.find(std::string("Total number of structures assessed = ") + (c.assessed ? "22" : "20") +
                              "</strong>"),
                  std::string::npos);
        StructureTables().Clear();
    }
}

// KV999's crane is 4 m high and 3 m wide. The demo structure file with a clearance of one
// structure lowered: a visit over it counts once in the minute's total, whether the
// structure is then checked for moments (too low) or not (too narrow), with the run's count
// and from the log alone.
TEST_F(DemoApplicationRun, AStructureTooLowOrTooNarrowIsCountedOnceAVisit)
{
    struct Case {
        const char* plan;
        const char* shipped; // its clearances in "VAZ1.txt"
        const char* changed;
        const char* condition;
    };
    const Case cases[] = {
        {"1187", R"("1","0","0","0","8.6","0","8","Transversely)", R"("1","0","0","0.5","8.6","0","8","Transversely)",
         "<strong>RESTRICTION: Vehicle exceeds overhead clearance of 0.5 at</strong></dt>"},
        {"2410", R"("1","1","0","0","8","0","7.4")", R"("1","1","0","3.9","8","0","7.4")",
         "<strong>RESTRICTION: Vehicle exceeds overhead clearance of 3.9 at</strong></dt>"},
        {"2410", R"("1","1","0","0","8","0","7.4")", R"("1","1","0","0","2.9","0","7.4")",
         "<strong>RESTRICTION: Vehicle exceeds horizontal clearance of 2.9 at</strong></dt>"},
    };
    const std::string shipped = TempInstall::Read(install.database / "VAZ1.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changed);
        std::string vaz1 = shipped;
        const size_t at = vaz1.find(c.shipped, vaz1.find("\"" + std::string(c.plan) + "\","));
        ASSERT_NE(at, std::string::npos);
        TempInstall::Write(install.database / "VAZ1.txt", vaz1.replace(at, std::string(c.shipped).size(), c.changed));
        StructureTables().Clear();

        LetTheRunGoOn answers;
        RecordingLauncher editor;
        gIncludeTotalNumPlans = true;
        for (const bool bothWays : {true, false}) {
            SCOPED_TRACE(bothWays ? "both ways" : "forward");
            ASSERT_NO_FATAL_FAILURE(LoadKV999BothWays());
            if (!bothWays) gJobOptions.TravelDirection = 0;
            Result engine;
            engine.SolveProblem();
            ASSERT_FALSE(engine.StopAnalysis);
            SectionResults results;
            results.LoadLogFile();
            ASSERT_EQ(results.mLogState, LogReadState::Complete) << results.mLogProblem;
            PrintSummaryReport(results);
            const std::string minute = TempInstall::Read(install.temp / "Restrictions.html");
            EXPECT_EQ(NamedAfter(minute, c.condition, c.plan), bothWays ? 2 : 1) << minute;
            // 13 structures a trip, of which 2411 and 3108 are not assessed.
            const std::string total =
                std::string("Total number of structures assessed = ") + (bothWays ? "22" : "11") + "</strong>";
            EXPECT_NE(minute.find(total), std::string::npos);
            EXPECT_EQ(RunCount(), bothWays ? 22 : 11);

            std::filesystem::remove(install.temp / kRunCountFile);
            SectionResults readBack;
            readBack.LoadLogFile();
            PrintSummaryReport(readBack);
            EXPECT_EQ(TempInstall::Read(install.temp / "Restrictions.html"), minute) << "from the log alone";
        }
        gIncludeTotalNumPlans = false;
    }
}

// Wattle Gully Bridge (3106) is judged against its design vehicle TS14 ("10 kph left lane"
// as shipped). TS14 given one axle of -100 kN in the library files, or its third axle
// typed with a spacing of -4.27 m (so standing ahead of the second): the bridge is not
// assessed on either trip, the log says why, and no ratio of it is written.
TEST_F(DemoApplicationRun, ADesignVehicleWithAnAxleBelow0OrOutOfPlaceIsNeverJudgedAgainst)
{
    struct Case {
        const char* what;
        const char* axleCount;
        const char* axles;  // TS14's rows in "Design Vehicles Details.txt"
        const char* reason; // the end of the note on TS14; nullptr when 3106 is assessed
    };
    const char* const below0 = " kN; an axle load cannot be below 0";
    const char* const shippedRows = "\"TS14\",\"1\",\"30\",\"0\"\r\n\"TS14\",\"2\",\"125\",\"4.27\"\r\n"
                                    "\"TS14\",\"3\",\"125\",\"8.54\"\r\n";
    const Case cases[] = {
        {"one axle of -100 kN", "1", "\"TS14\",\"1\",\"-100\",\"0\"\r\n", below0},
        {"a last axle of -125 kN", "3",
         "\"TS14\",\"1\",\"30\",\"0\"\r\n\"TS14\",\"2\",\"125\",\"4.27\"\r\n\"TS14\",\"3\",\"-125\",\"8.54\"\r\n",
         below0},
        {"spacings 0, 8.54 and -4.27", "3",
         "\"TS14\",\"1\",\"30\",\"0\"\r\n\"TS14\",\"2\",\"125\",\"8.54\"\r\n\"TS14\",\"3\",\"125\",\"4.27\"\r\n",
         "axle 3 of TS14 (3 axles) stands at 4.27 m, ahead of axle 2 at 8.54 m; an axle cannot stand ahead of the "
         "axle before it"},
        {"as shipped", "3", shippedRows, nullptr},
    };
    const std::string list = TempInstall::Read(install.database / "Design Vehicles.txt");
    const std::string details = TempInstall::Read(install.database / "Design Vehicles Details.txt");
    const std::string record = "\"TS14\",\"TS14 truck and semi-trailer (1958 drawings)  [DLA Type = NAASRA]\",\"3\"";
    ASSERT_NE(list.find(record), std::string::npos);
    ASSERT_NE(details.find(shippedRows), std::string::npos);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool assessed = c.reason == nullptr;
        std::string l = list, d = details;
        l.replace(l.find(record), record.size(), record.substr(0, record.size() - 3) + "\"" + c.axleCount + "\"");
        d.replace(d.find(shippedRows), std::string(shippedRows).size(), c.axles);
        TempInstall::Write(install.database / "Design Vehicles.txt", l);
        TempInstall::Write(install.database / "Design Vehicles Details.txt", d);

        LetTheRunGoOn answers;
        RecordingLauncher editor;
        ASSERT_NO_FATAL_FAILURE(RunKV999BothWays());

        // 3106's records on each trip: no design vehicle data and no ratio row, or its checks.
        for (const std::string shown : {"3106", "3106^"}) {
            const Lines records = TripRecords(shown);
            ASSERT_FALSE(records.empty()) << shown;
            const bool refused =
                std::find(records.begin(), records.end(), R"("No Design Vehicle Data",32)") != records.end();
            EXPECT_EQ(refused, !assessed) << shown;
            EXPECT_EQ(std::find(records.begin(), records.end(), "SPAN GROUP") != records.end(), assessed) << shown;
        }
        const Lines notes = ReadAllLines(install.temp / "Log-of-extra-plan-data.txt");
        const bool reasonNoted = std::any_of(notes.begin(), notes.end(), [&](const std::string& line) {
            return line.find("of TS14 (") != std::string::npos && c.reason && line.find(c.reason) != std::string::npos;
        });
        EXPECT_EQ(reasonNoted, !assessed);

        SectionResults results;
        results.LoadLogFile();
        ASSERT_EQ(results.mLogState, LogReadState::Complete) << results.mLogProblem;
        PrintSummaryReport(results);
        const std::string minute = TempInstall::Read(install.temp / "Restrictions.html");
        EXPECT_EQ(NamedAfter(minute, "<strong>NOT ASSESSED (No design or legal vehicle data):</strong></dt>", "3106"),
                  assessed ? 0 : 2);
        EXPECT_EQ(NamedAfter(minute, "<strong>10 kph left lane over</strong></dt>", "3106"), assessed ? 2 : 0);
        StructureTables().Clear();
    }
}

// Answers as LetTheRunGoOn does, and holds the run at the force restriction's note until
// the test lets it go: as an engineer who has not yet answered that box.
class HeldAtTheBypassNote : public LetTheRunGoOn {
public:
    HeldAtTheBypassNote(int heldSignal, int goOn) : held_(heldSignal), go_(goOn) {}
    int MsgBox(const MsgBoxCall& call) override
    {
        if (!waited_ && call.text.find("A Force Restriction (<Bypass>) was encountered.") != std::string::npos) {
            waited_ = true;
            (void)!write(held_, "h", 1);
            char c;
            while (read(go_, &c, 1) > 0) {}
        }
        return LetTheRunGoOn::MsgBox(call);
    }

private:
    int held_, go_;
    bool waited_ = false;
};

// KV999's route taken over link 108109 too, whose structure 6008 (Old Fenton Bridge) has a
// force restriction: the run stops at its note.
void OverOldFentonBridge()
{
    for (RouteLink& link : gRouteLinks)
        if (link.LinkNumber == "108109") link.Included = true;
}

// KV999 as saved, over Old Fenton Bridge, to be run both ways without stopping at a
// restriction; false when it could not be loaded.
bool LoadKV999OverOldFentonBridge()
{
    gJobID.KVNumber = "KV999";
    if (!LoadApplication()) return false;
    OverOldFentonBridge();
    gJobOptions.StopAtRestricted = false;
    gJobOptions.TravelDirection = 2;
    gJobOptions.ForwardPass = true;
    return true;
}

// The hidden files a program keeps beside the user's in `folder` while it works there
// (the last run's files set aside, temporary files, kept old versions); the lock files,
// which stay, left out.
std::set<std::string> HiddenFilesOf(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.front() == '.' && name != kFolderUseName && name != kFolderLockName) names.insert(name);
    }
    return names;
}

// KV999 over Old Fenton Bridge run both ways by another program on the same
// installation, whose run stops at the note of structure 6008's force restriction until
// `whileHeld` (this program, meanwhile) has done its part; then answered, its log read
// back and its minute made. Returns whether that program's run reached its end.
bool OtherProgramRunsKV999(const std::function<void()>& whileHeld)
{
    int held[2], go[2];
    if (pipe(held) != 0 || pipe(go) != 0) throw std::runtime_error("pipe failed");
    const pid_t other = fork();
    if (other < 0) throw std::runtime_error("fork failed");
    if (other == 0) {
        close(held[0]);
        close(go[1]);
        int status = 1;
        try {
            HeldAtTheBypassNote answers(held[1], go[0]);
            if (LoadKV999OverOldFentonBridge()) {
                Result engine;
                engine.SolveProblem();
                SectionResults results;
                results.LoadLogFile();
                PrintSummaryReport(results);
                status = engine.StopAnalysis ? 2 : 0;
            }
        } catch (const std::exception&) {
            status = 3;
        }
        _exit(status);
    }
    close(held[1]);
    close(go[0]);
    char c = 0;
    const bool stopped = read(held[0], &c, 1) == 1;
    close(held[0]);
    if (stopped) whileHeld();
    close(go[1]);
    int status = 0;
    waitpid(other, &status, 0);
    return stopped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Two programs on one installation share its temporary-files folder. A run's files there
// are its own from Begin to its end, its questions included: while one program's run waits
// at a question, another program's Begin is refused naming who runs, and so are its
// reads and reports of the run's files and the deletes that would take them; the waiting
// run then ends with the log and the minute it makes alone.
TEST_F(DemoApplicationRun, ARunWaitingAtItsQuestionKeepsItsFilesFromAnotherProgram)
{
    RecordingLauncher editor;
    // The control: KV999 over Old Fenton Bridge alone. Its minute names the structures that restrict the vehicle.
    std::string controlLog, controlMinute;
    {
        LetTheRunGoOn answers;
        ASSERT_NO_FATAL_FAILURE(LoadKV999BothWays());
        OverOldFentonBridge();
        Result engine;
        engine.SolveProblem();
        ASSERT_FALSE(engine.StopAnalysis);
        ASSERT_TRUE(std::any_of(answers.boxes.begin(), answers.boxes.end(), [](const std::string& box) {
            return box.find("A Force Restriction (<Bypass>) was encountered.") != std::string::npos;
        }));
        SectionResults results;
        results.LoadLogFile();
        ASSERT_EQ(results.mLogState, LogReadState::Complete) << results.mLogProblem;
        PrintSummaryReport(results);
        controlLog = TempInstall::Read(install.temp / "Log.dat");
        controlMinute = TempInstall::Read(install.temp / "Restrictions.html");
        ASSERT_EQ(NamedAfter(controlMinute, "<strong>NOT ASSESSED (Incomplete data):</strong></dt>", "2411"), 2);
        ASSERT_EQ(controlMinute.find("No restrictions apply"), std::string::npos);
    }

    // This program holds KV1000, whose structures KV999 never meets, while the other
    // program's run of KV999 waits at its note.
    const std::string inUse = "is in use by another program on this installation: an analysis of KV999 by " +
                              GetWindowsUserName() + " on host ";
    struct Command {
        const char* name;
        std::function<void()> run;
        const char* told; // in the refusal, after who holds the folder; nothing: no box
    };
    const std::vector<Command> commands = {
        {"Begin",
         [] {
             Result engine;
             engine.SolveProblem();
             EXPECT_TRUE(engine.StopAnalysis);
         },
         "Nothing has been analysed."},
        {"the delete of the run files",
         [] {
             const auto envelopes = [] {
                 int n = 0;
                 for (const auto& entry : std::filesystem::directory_iterator(LocalPath(gDefaults.TempDir)))
                     n += entry.path().extension() == ".ENV" || entry.path().extension() == ".OUT";
                 return n;
             };
             const int before = envelopes();
             EXPECT_GT(before, 0);
             DeleteTempFiles({".ENV", ".OUT", ".HTML"});
             EXPECT_EQ(envelopes(), before);
         },
         nullptr},
        {"the read of the log",
         [] {
             SectionResults results;
             results.LoadLogFile();
             EXPECT_NE(results.mLogState, LogReadState::Complete);
             EXPECT_NE(results.mLogProblem.find("an analysis of KV999 by"), std::string::npos) << results.mLogProblem;
         },
         nullptr},
        {"the minute",
         [] {
             SectionResults results;
             PrintSummaryReport(results);
             EXPECT_FALSE(std::filesystem::exists(LocalPath(gDefaults.TempDir) / "Restrictions.html"));
         },
         "No report has been made"},
    };
    std::string logWhileHeld;
    const bool otherEnded = OtherProgramRunsKV999([&] {
        logWhileHeld = TempInstall::Read(install.temp / "Log.dat");
        // The last run's files the waiting run set aside are its own, whatever this program does.
        const std::set<std::string> setAside = HiddenFilesOf(install.temp);
        EXPECT_FALSE(setAside.empty());
        const auto stillThere = [&] { EXPECT_EQ(HiddenFilesOf(install.temp), setAside); };
        gJobID.KVNumber = "KV1000";
        ASSERT_TRUE(LoadApplication());
        gJobOptions.StopAtRestricted = false;
        for (const Command& command : commands) {
            SCOPED_TRACE(command.name);
            LetTheRunGoOn answers;
            command.run();
            if (!command.told) {
                EXPECT_TRUE(answers.boxes.empty()) << answers.boxes.front();
                continue;
            }
            ASSERT_EQ(answers.boxes.size(), 1u);
            EXPECT_NE(answers.boxes[0].find(inUse), std::string::npos) << answers.boxes[0];
            EXPECT_NE(answers.boxes[0].find(command.told), std::string::npos) << answers.boxes[0];
            EXPECT_EQ(TempInstall::Read(install.temp / "Log.dat"), logWhileHeld);
            stillThere();
        }
    });
    ASSERT_TRUE(otherEnded);
    EXPECT_TRUE(HiddenFilesOf(install.temp).empty()) << ::testing::PrintToString(HiddenFilesOf(install.temp));

    // The waiting run's log and minute are those it makes alone: none of KV1000's
    // structures, and no hole of NUL bytes where another run wrote meanwhile.
    const std::string log = TempInstall::Read(install.temp / "Log.dat");
    EXPECT_EQ(log.find('\0'), std::string::npos);
    EXPECT_EQ(log.find("Eastern Motorway"), std::string::npos);
    EXPECT_TRUE(log == controlLog) << "the log is not the control's";
    const std::string minute = TempInstall::Read(install.temp / "Restrictions.html");
    EXPECT_EQ(minute.find("Mallee Transformer Logistics"), std::string::npos);
    EXPECT_EQ(minute.find("No restrictions apply"), std::string::npos);
    EXPECT_EQ(NamedAfter(minute, "<strong>OVERLOAD: Not permitted over</strong></dt>", "1022"), 2);
    EXPECT_TRUE(minute == controlMinute) << "the minute is not the control's";
}

// The Escape key as the run polls it once per structure, noting at each poll how many of
// the last run's files the run keeps set aside.
class EscapeCountingSpares : public EscapeScript {
public:
    explicit EscapeCountingSpares(std::filesystem::path folder) : folder_(std::move(folder)) {}
    bool Poll() override
    {
        size_t spares = 0;
        for (const std::string& name : HiddenFilesOf(folder_)) spares += name.find(".reuse-") != std::string::npos;
        mostSetAside = std::max(mostSetAside, spares);
        return EscapeScript::Poll();
    }
    size_t mostSetAside = 0;

private:
    std::filesystem::path folder_;
};

// Lets the run go on, but answers a restriction's question, once asked for, with "Quit Analysis".
class QuittingAnswers : public LetTheRunGoOn {
public:
    int RunModal(const std::string& dialogName, const std::function<int()>& show) override
    {
        if (quit) quit->Result = true;
        return LetTheRunGoOn::RunModal(dialogName, show);
    }
    RestrictionPromptHooks* quit = nullptr;
};

// However a run ends (done, stopped at a question, by Escape, by a log that cannot be
// written), the last run's files it set aside end with it: the folder holds no hidden file
// of the run. A count of the run that cannot be written is said, as the log is.
TEST_F(DemoApplicationRun, EveryWayARunEndsTakesTheFilesItSetAsideWithIt)
{
    RecordingLauncher editor;
    struct Case {
        const char* name;
        std::function<void(EscapeScript&, QuittingAnswers&)> arrange;
        bool stops;
        const char* told; // in a box of the run, or nothing
    };
    const std::filesystem::path log = install.temp / "Log.dat", count = install.temp / kRunCountFile;
    const std::vector<Case> cases = {
        {"done", [](EscapeScript&, QuittingAnswers&) {}, false, nullptr},
        {"quit at a restriction's question",
         [&](EscapeScript&, QuittingAnswers& answers) {
             gJobOptions.StopAtRestricted = true;
             answers.quit = &prompt;
         },
         true, nullptr},
        {"Escape pressed", [](EscapeScript& escape, QuittingAnswers&) { escape.pressAtPoll = 4; }, true, nullptr},
        {"a log that can no longer be written",
         [&](EscapeScript&, QuittingAnswers&) {
             SetWriteFault(
                 [&, writes = 0](const std::filesystem::path& file) mutable { return file == log && ++writes > 40; });
         },
         true, "The analysis log"},
        {"a count that cannot be written",
         [&](EscapeScript&, QuittingAnswers&) {
             SetWriteFault([&](const std::filesystem::path& file) { return file == count; });
         },
         false, "ERROR!  The count of the structures assessed, "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The last run, whose files the next sets aside.
            LetTheRunGoOn answers;
            ASSERT_TRUE(LoadKV999OverOldFentonBridge());
            Result engine;
            engine.SolveProblem();
            ASSERT_FALSE(engine.StopAnalysis);
        }
        QuittingAnswers answers;
        EscapeCountingSpares escape(install.temp);
        SetEscapeKeySource(&escape);
        ASSERT_TRUE(LoadKV999OverOldFentonBridge());
        c.arrange(escape, answers);
        Result engine;
        engine.SolveProblem();
        SetWriteFault(nullptr);
        SetEscapeKeySource(nullptr);
        EXPECT_EQ(engine.StopAnalysis, c.stops);
        EXPECT_GT(escape.mostSetAside, 0u) << "the run set nothing aside";
        EXPECT_TRUE(HiddenFilesOf(install.temp).empty()) << ::testing::PrintToString(HiddenFilesOf(install.temp));
        if (c.told) {
            const auto told = std::find_if(answers.boxes.begin(), answers.boxes.end(), [&](const std::string& box) {
                return box.find(c.told) != std::string::npos;
            });
            ASSERT_NE(told, answers.boxes.end()) << ::testing::PrintToString(answers.boxes);
            EXPECT_NE(told->find("could not be written"), std::string::npos) << *told;
        }
    }
}

} // namespace
} // namespace orvex::test

namespace orvex::test {
namespace {

// Two users of one installation shared as a permit office shares it: every folder owned by
// their group, group-writable with the setgid bit, each user with the usual umask 022.
class SharedInstallation : public DemoApplicationRun {
protected:
    static constexpr gid_t kGroup = 100;
    struct User {
        uid_t uid;
        gid_t gid;
    };
    static constexpr User kFirst{1, 1}, kSecond{2, 2};

    void SetUp() override
    {
        if (geteuid() != 0) GTEST_SKIP() << "needs to run as root to act as two other users";
        DemoApplicationRun::SetUp();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(install.root)) {
            if (lchown(entry.path().c_str(), 0, kGroup) != 0) FAIL() << entry.path();
            if (entry.is_directory()) chmod(entry.path().c_str(), 02775);
        }
        ASSERT_EQ(chown(install.root.c_str(), 0, kGroup), 0);
        ASSERT_EQ(chmod(install.root.c_str(), 02775), 0);
    }

    // What one user's run of KV999 over Old Fenton Bridge, both ways, came to in a program of
    // its own: "complete" (its log read back whole, its minute made) or "stopped", then
    // every box it showed but the run's notes of the structures, one line each.
    static std::vector<std::string> RunAs(const User& user)
    {
        const auto reports = RunInProcesses(1, [&](int, std::vector<std::string>& report, DefaultAnswers&) {
            const gid_t groups[] = {kGroup};
            if (setgroups(1, groups) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)
                throw std::runtime_error("could not become another user");
            umask(022);
            StructureTables().Clear();
            LetTheRunGoOn answers;
            RecordingLauncher editor;
            if (!LoadKV999OverOldFentonBridge()) {
                report.push_back("not loaded");
            } else {
                Result engine;
                engine.SolveProblem();
                if (engine.StopAnalysis) {
                    report.push_back("stopped");
                } else {
                    SectionResults results;
                    results.LoadLogFile();
                    PrintSummaryReport(results);
                    report.push_back(results.mLogState == LogReadState::Complete ? "complete"
                                                                                 : "log: " + results.mLogProblem);
                }
            }
            for (const std::string& box : Boxes(answers)) report.push_back(box);
        });
        return reports.front();
    }

    // How the test steps into a user's run held at the note of structure 6008's force
    // restriction (HeldAtTheBypassNote), in a program of the user's own.
    enum class AtTheNote {
        Kill, // the program is killed there (kill -9)
        GoOn, // `atNote` acts, the run goes on to its end, and `atEnd` acts before the program closes
    };
    // Returns "stopped" or "ended" and the boxes the program showed (RunAs), or nothing
    // for a program killed.
    static std::vector<std::string> RunAsHeld(
        const User& user, AtTheNote how, const std::function<void()>& atNote,
        const std::function<void()>& atEnd = [] {})
    {
        int held[2], go[2], out[2], close_[2];
        if (pipe(held) != 0 || pipe(go) != 0 || pipe(out) != 0 || pipe(close_) != 0)
            throw std::runtime_error("pipe failed");
        const pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) {
            close(held[0]);
            close(go[1]);
            close(out[0]);
            close(close_[1]);
            const gid_t groups[] = {kGroup};
            if (setgroups(1, groups) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0) _exit(3);
            umask(022);
            StructureTables().Clear();
            std::string report;
            {
                HeldAtTheBypassNote answers(held[1], go[0]);
                RecordingLauncher editor;
                if (!LoadKV999OverOldFentonBridge()) _exit(4);
                Result engine;
                engine.SolveProblem();
                report = engine.StopAnalysis ? "stopped\n" : "ended\n";
                for (const std::string& box : Boxes(answers)) report += box + "\n";
            }
            (void)!write(out[1], report.data(), report.size());
            close(out[1]);
            char c;
            while (read(close_[0], &c, 1) > 0) {}
            std::exit(0); // the program closes as it does when its main window closes
        }
        close(held[1]);
        close(go[0]);
        close(out[1]);
        close(close_[0]);
        char c = 0;
        const bool atTheNote = read(held[0], &c, 1) == 1;
        close(held[0]);
        EXPECT_TRUE(atTheNote) << "the run did not reach its note";
        if (atTheNote) atNote();
        std::vector<std::string> lines;
        if (how == AtTheNote::Kill) {
            kill(pid, SIGKILL);
        } else {
            close(go[1]);
            std::string text;
            char buffer[4096];
            for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
            for (size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
                lines.push_back(text.substr(from, end - from));
            atEnd();
        }
        close(close_[1]);
        if (how == AtTheNote::Kill) close(go[1]);
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (how == AtTheNote::GoOn) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        return lines;
    }

    // The boxes a run showed but its notes of the structures, one line each.
    static std::vector<std::string> Boxes(const LetTheRunGoOn& answers)
    {
        std::vector<std::string> boxes;
        for (std::string box : answers.boxes) {
            if (box.find("was encountered") != std::string::npos ||
                box.find("This structure has an absolute restriction") != std::string::npos)
                continue;
            for (size_t at; (at = box.find("\r\n")) != std::string::npos;) box.replace(at, 2, " / ");
            boxes.push_back(box);
        }
        return boxes;
    }

    // Every file of the temporary folder, hidden ones included, with its bytes.
    std::map<std::string, std::string> TempFolder() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(install.temp))
            if (entry.is_regular_file()) files[entry.path().filename().string()] = TempInstall::Read(entry.path());
        return files;
    }

    struct Made {
        uid_t owner;
        gid_t group;
        mode_t mode;
    };
    static Made Status(const std::filesystem::path& file)
    {
        struct stat status {};
        if (stat(file.c_str(), &status) != 0) return {static_cast<uid_t>(-1), 0, 0};
        return {status.st_uid, status.st_gid, status.st_mode & 07777};
    }
};

// User 1 analyses, then again (the control); then user 2 on the same installation: its
// run ends with its own log and minute, the same as user 1's, and user 1 can analyse again
// after it. Every file a run writes in the temporary folder is a new file of that user,
// which the group may read and write. Where the folder keeps each file to its owner (its
// sticky bit), user 2's Begin is refused at once, naming Log.dat, its owner and the cause,
// and every file of the folder stays byte for byte; user 1 still analyses.
TEST_F(SharedInstallation, EachUserRunsWithItsOwnLogOrIsRefusedNamingTheOwnerWithTheLastRunWhole)
{
    const std::filesystem::path log = install.temp / "Log.dat";
    ASSERT_EQ(RunAs(kFirst), std::vector<std::string>{"complete"});
    const std::string firstLog = TempInstall::Read(log);
    ASSERT_NE(firstLog.find("\"6008\""), std::string::npos);
    ASSERT_EQ(RunAs(kFirst), std::vector<std::string>{"complete"});
    EXPECT_TRUE(TempInstall::Read(log) == firstLog) << "the control's log differs";

    for (const User& user : {kSecond, kFirst}) {
        SCOPED_TRACE("user " + std::to_string(user.uid));
        ASSERT_EQ(RunAs(user), std::vector<std::string>{"complete"});
        EXPECT_TRUE(TempInstall::Read(log) == firstLog) << "the log differs from the control's";
        // Every file of the run: the log and the files beside it, the solver's and envelope
        // files, the minute (the working copy is the load's, written only when it changed).
        std::set<std::string> written;
        for (const auto& [name, bytes] : TempFolder())
            if (name.front() != '.' && name.rfind("kv", 0) != 0) written.insert(name);
        for (const char* name : {"Log.dat", "Log-job.txt", "Log-count.txt", "Restrictions.html"})
            EXPECT_EQ(written.count(name), 1u) << name;
        EXPECT_GT(written.size(), 20u);
        for (const std::string& name : written) {
            const Made made = Status(install.temp / name);
            EXPECT_EQ(made.owner, user.uid) << name;
            EXPECT_EQ(made.group, kGroup) << name;
            EXPECT_EQ(made.mode, 0664u) << name;
        }
        EXPECT_FALSE(std::filesystem::exists(install.temp / "Log-incomplete.txt"));
        const std::string minute = TempInstall::Read(install.temp / "Restrictions.html");
        EXPECT_EQ(NamedAfter(minute, "<strong>OVERLOAD: Not permitted over</strong></dt>", "1022"), 2);
    }

    // The folder keeps each file to its owner: user 1's files cannot be replaced by user 2.
    ASSERT_EQ(chmod(install.temp.c_str(), 03775), 0);
    const std::map<std::string, std::string> before = TempFolder();
    const std::vector<std::string> refused = RunAs(kSecond);
    ASSERT_EQ(refused.size(), 2u) << ::testing::PrintToString(refused);
    EXPECT_EQ(refused[0], "stopped");
    const std::string& box = refused[1];
    EXPECT_EQ(box.rfind("ERROR!  The analysis cannot be run: the file " + log.string() +
                            " of the last run belongs to " + UserName(kFirst.uid) + ", and it cannot be replaced by " +
                            UserName(kSecond.uid) + " (permission denied",
                        0),
              0u)
        << box;
    EXPECT_NE(box.find("Nothing has been analysed, and the files of the last run are as they were."), std::string::npos)
        << box;
    EXPECT_NE(box.find("Ask " + UserName(kFirst.uid) + " or the administrator to delete the file"), std::string::npos)
        << box;
    EXPECT_TRUE(TempFolder() == before) << "a file of the temporary folder changed";
    ASSERT_EQ(RunAs(kFirst), std::vector<std::string>{"complete"});
    EXPECT_TRUE(TempInstall::Read(log) == firstLog);
}

// In a folder whose sticky bit keeps each file to its owner, whose a file is decides: a user
// whose every file of the last run is its own runs there, and a single envelope file of
// another user among hundreds of its own refuses its Begin at once, naming that file, its
// owner and the cause, with every file of the folder as it was.
TEST_F(SharedInstallation, InAFolderThatKeepsFilesToTheirOwnersOneEnvelopeFileOfAnotherUserRefusesTheBegin)
{
    ASSERT_EQ(RunAs(kSecond), std::vector<std::string>{"complete"});
    ASSERT_EQ(chmod(install.temp.c_str(), 03775), 0);
    ASSERT_EQ(RunAs(kSecond), std::vector<std::string>{"complete"});

    std::filesystem::path theirs;
    for (const auto& [name, bytes] : TempFolder())
        if (theirs.empty() && name.size() > 4 && name.substr(name.size() - 4) == ".ENV") theirs = install.temp / name;
    ASSERT_FALSE(theirs.empty());
    ASSERT_EQ(lchown(theirs.c_str(), kFirst.uid, kGroup), 0);
    const std::map<std::string, std::string> before = TempFolder();
    const std::vector<std::string> refused = RunAs(kSecond);
    ASSERT_EQ(refused.size(), 2u) << ::testing::PrintToString(refused);
    EXPECT_EQ(refused[0], "stopped");
    EXPECT_EQ(refused[1].rfind("ERROR!  The analysis cannot be run: the file " + theirs.string() +
                                   " of the last run belongs to " + UserName(kFirst.uid) +
                                   ", and it cannot be replaced by " + UserName(kSecond.uid) + " (permission denied",
                               0),
              0u)
        << refused[1];
    EXPECT_NE(refused[1].find("sticky bit"), std::string::npos) << refused[1];
    EXPECT_TRUE(TempFolder() == before) << "a file of the temporary folder changed";
    EXPECT_EQ(Status(theirs).owner, kFirst.uid);
}

// No file a run sets aside outlives its program, on an installation two users share. User
// 2's run sets user 1's files of the last run aside, and ends with none left (the control).
// Killed at its note, its program leaves them; the next run, user 1's or its own, takes the
// folder and removes them. With the folder taken from the group at its note, the run names
// what it could not remove and why, once; the program removes it as it closes where the
// folder was given back, and otherwise the next run that may.
TEST_F(SharedInstallation, NoFileARunSetsAsideOutlivesItsProgram)
{
    const auto hidden = [&] { return HiddenFilesOf(install.temp); };
    const auto setAside = [&] {
        size_t spares = 0;
        for (const std::string& name : hidden()) spares += name.find(".reuse-") != std::string::npos;
        return spares;
    };
    ASSERT_EQ(RunAs(kFirst), std::vector<std::string>{"complete"});
    ASSERT_EQ(RunAs(kSecond), std::vector<std::string>{"complete"});
    EXPECT_TRUE(hidden().empty()) << ::testing::PrintToString(hidden());

    for (const User& later : {kFirst, kSecond}) {
        SCOPED_TRACE("killed, then a run of user " + std::to_string(later.uid));
        ASSERT_EQ(RunAs(kFirst), std::vector<std::string>{"complete"});
        size_t atTheNote = 0;
        RunAsHeld(kSecond, AtTheNote::Kill, [&] { atTheNote = setAside(); });
        EXPECT_GT(atTheNote, 0u);
        EXPECT_EQ(setAside(), atTheNote) << "nothing removes them before a program takes the folder";
        ASSERT_EQ(RunAs(later), std::vector<std::string>{"complete"});
        EXPECT_TRUE(hidden().empty()) << ::testing::PrintToString(hidden());
    }

    // The folder taken from the group at the note: made unwritable and given back after
    // the run, before the program closes; or its sticky bit set, which keeps user 1's files
    // to their owner until the bit is taken away again, after the program has closed.
    struct Taken {
        const char* how;
        mode_t mode;
        bool givenBackBeforeTheClose;
        std::string cause;
    };
    const std::vector<Taken> ways = {
        {"unwritable", 02755, true, "this user may not write the folder " + install.temp.string()},
        {"sticky", 03775, false, "the folder's sticky bit keeps the file to its owner, " + UserName(kFirst.uid)},
    };
    for (const Taken& way : ways) {
        SCOPED_TRACE(way.how);
        ASSERT_EQ(RunAs(kFirst), std::vector<std::string>{"complete"});
        size_t leftAtTheEnd = 0;
        const std::vector<std::string> said = RunAsHeld(
            kSecond, AtTheNote::GoOn, [&] { ASSERT_EQ(chmod(install.temp.c_str(), way.mode), 0); },
            [&] {
                leftAtTheEnd = setAside();
                if (way.givenBackBeforeTheClose) {
                    ASSERT_EQ(chmod(install.temp.c_str(), 02775), 0);
                }
            });
        ASSERT_FALSE(said.empty());
        EXPECT_GT(leftAtTheEnd, 0u);
        const auto isNamed = [](const std::string& box) {
            return box.find("could not be removed") != std::string::npos;
        };
        const auto named = std::find_if(said.begin(), said.end(), isNamed);
        ASSERT_NE(named, said.end()) << ::testing::PrintToString(said);
        EXPECT_NE(named->find(".reuse-"), std::string::npos) << *named;
        EXPECT_NE(named->find(way.cause), std::string::npos) << *named;
        EXPECT_EQ(std::count_if(said.begin(), said.end(), isNamed), 1);
        if (!way.givenBackBeforeTheClose) {
            EXPECT_EQ(setAside(), leftAtTheEnd) << "only their owner may remove them while the bit is set";
            ASSERT_EQ(chmod(install.temp.c_str(), 02775), 0);
            ASSERT_EQ(RunAs(kSecond), std::vector<std::string>{"complete"});
        }
        EXPECT_TRUE(hidden().empty()) << ::testing::PrintToString(hidden());
    }
}

} // namespace
} // namespace orvex::test
