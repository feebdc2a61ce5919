// The job a log belongs to: written beside "Log.dat" by every run, given back by the
// job's working copy after a restart, and changed by every change of the job that the
// analysis or its reports depend on, and by nothing else.

#include "analysis/run_fixture.h"
#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/system.h"
#include "store/routes.h"
#include "store/saved_applications.h"
#include "store/settings.h"
#include "store/working_copy.h"
#include "support/let_it_run.h"

#include <functional>
#include <map>

namespace orvex::test {
namespace {

namespace fs = std::filesystem;

class LogJob : public AnalysisRunTest {
protected:
    void SetUp() override
    {
        AnalysisRunTest::SetUp();
        SetUiBackend(&answers);
        fs::copy(fs::path(ORVEX_DATA) / "Database", install.database,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const char* file : {"Default Summary Report Headers.txt", "Defaults.txt"})
            fs::copy_file(fs::path(ORVEX_DATA) / file, install.program / file, fs::copy_options::overwrite_existing);
        gNewApplicationPending = false;
        ReadDefaultsFile();
        UseTestFolders();
    }
    void TearDown() override
    {
        SetUiBackend(nullptr);
        AnalysisRunTest::TearDown();
    }
    void UseTestFolders()
    {
        gDefaults.DataDirectory = install.database.string();
        gDefaults.TempDir = install.temp.string();
    }
    void LoadDemo(const std::string& kv)
    {
        gJobID.KVNumber = kv;
        ASSERT_TRUE(LoadApplication());
    }
    // A restart: every record empty again, the settings read anew.
    void Restart()
    {
        ResetStoreGlobals();
        ReadDefaultsFile();
        UseTestFolders();
    }
    fs::path JobFile() const { return install.temp / kLogJobFile; }

    LetItRun answers;
};

TEST_F(LogJob, EachRunWritesItsJobBesideTheLogAndTheWorkingCopyGivesItBackAfterARestart)
{
    RecordingLauncher launcher;
    for (const std::string kv : {"KV1000", "KV999"}) {
        LoadDemo(kv);
        gJobOptions.TravelDirection = kv == "KV999" ? 2 : 0;
        gJobOptions.ForwardPass = true;
        ASSERT_TRUE(SaveJobToTempFiles()); // Begin the analysis writes the working copy first
        const std::string job = AnalysedJobText();
        Result engine;
        engine.SolveProblem();
        ASSERT_FALSE(engine.StopAnalysis) << kv;
        EXPECT_EQ(ReadWholeFile(JobFile()), job) << kv;
        EXPECT_EQ(ReadWholeFile(install.temp / "Log.dat").rfind("LOG FILE \r\n", 0), 0u) << kv;
        EXPECT_TRUE(LogIsOfCurrentJob()) << kv;

        Restart();
        EXPECT_FALSE(LogIsOfCurrentJob()) << kv; // a new application is not that job
        ASSERT_TRUE(LoadJobFromTempFiles()) << kv;
        EXPECT_TRUE(LogIsOfCurrentJob()) << kv;
        EXPECT_EQ(AnalysedJobText(), job) << kv;
    }
}

// The first route link that holds structures.
int LinkWithStructures()
{
    for (int i = 1; i <= gRouteHeader.NumLinks; ++i)
        if (gRouteLinks[static_cast<size_t>(i)].NumStructures > 0) return i;
    ADD_FAILURE() << "no link of the route holds structures";
    return 1;
}

TEST_F(LogJob, EveryChangeTheAnalysisOrItsReportsDependOnTellsTheJobsApart)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        bool sameJob;
        const char* kv = "KV999";
    };
    const Case cases[] = {
        {"KV number", [] { gJobID.KVNumber = "KV1000"; }, false},
        {"company", [] { gJobID.CompanyName += " Ltd"; }, false},
        {"vehicle description", [] { gJobID.KVVDescription = "7-axle crane"; }, false},
        {"route description", [] { gJobID.RouteDescription += " (north)"; }, false},
        {"vehicle name", [] { gCurrentKVV.Name += "x"; }, false},
        {"vehicle width", [] { gCurrentKVV.OverallWidth += 0.1; }, false},
        {"an axle load", [] { gCurrentKVV.AxleLoad[2] += 0.5; }, false},
        {"an axle spacing", [] { gCurrentKVV.AxleSpacing[2] += 0.1; }, false},
        {"an axle width", [] { gCurrentKVV.AxleWidth[1] += 0.1; }, false},
        {"one axle fewer", [] { --gCurrentKVV.NumberOfAxles; }, false},
        {"a link left out", [] { gRouteLinks[1].Included = !gRouteLinks[1].Included; }, false},
        {"a link fewer", [] { --gRouteHeader.NumLinks; }, false},
        // The reports walk the route's links against the log: links read again from a link
        // database that another engineer changed since give another route.
        {"a structure gone from a link", [] { --gRouteLinks[LinkWithStructures()].NumStructures; }, false},
        {"a structure of a link replaced", [] { gLinkPlans(LinkWithStructures(), 1) = "9999"; }, false},
        {"an extra road", [] { gRouteHeader.ExtraRoadEnd = "Kerrin Hwy"; }, false},
        {"route name", [] { gRouteHeader.RouteName += " (north)"; }, false},
        {"direction", [] { gJobOptions.TravelDirection = int16_t((gJobOptions.TravelDirection + 1) % 3); }, false},
        {"vehicle factor applied", [] { gJobOptions.ApplyVehFactor = !gJobOptions.ApplyVehFactor; }, false},
        {"vehicle factor where applied", [] { gJobOptions.VehReductionFactor += 0.05; }, false, "KV1000"},
        // KV999 does not apply it: the run never reads it, and its working copy does not keep it.
        {"vehicle factor where not applied", [] { gJobOptions.VehReductionFactor += 0.05; }, true},
        {"stop at restrictions", [] { gJobOptions.StopAtRestricted = !gJobOptions.StopAtRestricted; }, false},
        {"default distribution factors", [] { gJobOptions.DefaultDFsOnly = !gJobOptions.DefaultDFsOnly; }, false},
        {"axle width of the factors", [] { gJobOptions.DFAxleWidth += 0.5; }, false},
        {"tyres", [] { gJobOptions.MaxTyres = 8; }, false},
        {"reduced loads", [] { gJobOptions.UseReducedLoads = !gJobOptions.UseReducedLoads; }, false},
        {"ultimate load factor", [] { gJobOptions.ULF += 0.1; }, false},
        {"working stress factor", [] { gJobOptions.WSF -= 10; }, false},
        // Neither the analysis nor a minute's identity depends on these.
        {"comments", [] { gJobID.JobIDComments = "Escort required"; }, true},
        {"processed by", [] { gJobID.ProcessedBy = "KM"; }, true},
        {"application number", [] { gJobID.ApplicationNumber = "A-17"; }, true},
        {"application date", [] { gJobID.JobIDDate = "01/01/2030"; }, true},
        {"the pass under way", [] { gJobOptions.ForwardPass = !gJobOptions.ForwardPass; }, true},
        {"a standard route's name", [] { gRouteLinks[1].SectionRouteName = "Renamed"; }, true},
    };
    for (const Case& c : cases) {
        LoadDemo(c.kv);
        ASSERT_GE(gCurrentKVV.NumberOfAxles, 3);
        ASSERT_GE(gRouteHeader.NumLinks, std::string(c.kv) == "KV999" ? 2 : 1);
        WriteLogJob();
        ASSERT_TRUE(LogIsOfCurrentJob()) << c.what;
        c.change();
        EXPECT_EQ(LogIsOfCurrentJob(), c.sameJob) << c.what;
    }
}

// Whatever the working copy keeps in a form of its own (the name of a list of selected
// structures, the direction of one-way travel as its pass, a quote in a text, a factor
// not applied), the job read back after a restart is the job its log was written for.
TEST_F(LogJob, AJobReadBackFromItsWorkingCopyAfterARestartIsTheJobOfItsLog)
{
    struct Case {
        const char* what;
        const char* kv;
        std::function<void()> make;
    };
    const auto direction = [](int16_t travel, bool forward) {
        return [=] {
            gJobOptions.TravelDirection = travel;
            gJobOptions.ForwardPass = forward;
        };
    };
    const Case cases[] = {
        // Yes to the route description question: the route takes the description's name.
        {"a list of structures, the route named as its description", "KV1000",
         [] { gRouteHeader.RouteName = gJobID.RouteDescription; }},
        {"a list of structures, the description named as its route", "KV1000",
         [] { gJobID.RouteDescription = gRouteHeader.RouteName; }},
        {"a list of structures with a blank place in it", "KV1000",
         [] {
             gLinkPlans.ReDimPreserveLast(gRouteLinks[1].NumStructures + 2);
             gLinkPlans(1, gRouteLinks[1].NumStructures + 2) = "1021";
             gRouteLinks[1].NumStructures += 2;
         }},
        {"links", "KV999", [] {}},
        {"a standard route", "KV999",
         [] {
             gRouteHeader.RouteNumber = "208";
             gRouteHeader.NumLinks = 3;
             ASSERT_TRUE(LoadStandardRoute());
             gRouteHeader.RouteName = "Mallee Road C208 full length";
         }},
        {"forward", "KV999", direction(0, true)},
        {"reverse", "KV999", direction(1, false)},
        {"both directions", "KV999", direction(2, true)},
        {"both directions, the reverse pass last", "KV999", direction(2, false)},
        {"forward, the pass left reversed", "KV999", direction(0, false)},
        {"reverse, the pass left forward", "KV999", direction(1, true)},
        {"the vehicle factor applied", "KV1000",
         [] {
             gJobOptions.ApplyVehFactor = true;
             gJobOptions.VehReductionFactor = 0.85;
         }},
        {"the vehicle factor not applied, a factor of its own", "KV999",
         [] {
             gJobOptions.ApplyVehFactor = false;
             gJobOptions.VehReductionFactor = 0.8;
         }},
        {"extra roads", "KV999",
         [] {
             gRouteHeader.ExtraRoadStart = "Corrin depot";
             gRouteHeader.ExtraRoadEnd = "Wind farm track";
         }},
        {"quotes in the texts", "KV999",
         [] {
             gJobID.CompanyName = "O\"Brien \"Heavy\" Haulage";
             gCurrentKVV.Name = gJobID.KVVDescription = "7-axle \"400 t\" crane";
         }},
        {"a route name that reads as one with extra structures", "KV999",
         [] { gRouteHeader.RouteName = "Arlen [EXTRA STRUCTURES = 1021]"; }},
    };
    RecordingLauncher launcher;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        LoadDemo(c.kv);
        c.make();
        ASSERT_TRUE(SaveJobToTempFiles()); // Begin the analysis writes the working copy first
        Result engine;
        engine.SolveProblem();
        ASSERT_FALSE(engine.StopAnalysis);
        ASSERT_TRUE(LogIsOfCurrentJob());
        const std::string job = ReadWholeFile(JobFile());

        Restart();
        ASSERT_TRUE(LoadJobFromTempFiles());
        EXPECT_TRUE(LogIsOfCurrentJob());
        EXPECT_EQ(AnalysedJobText(), job);
        // Read back again, and once more after a save: still the same job.
        ASSERT_TRUE(SaveJobToTempFiles());
        Restart();
        ASSERT_TRUE(LoadJobFromTempFiles());
        EXPECT_EQ(AnalysedJobText(), job);
        // A real change of the job read back still tells it apart.
        gCurrentKVV.AxleLoad[1] += 0.5;
        EXPECT_FALSE(LogIsOfCurrentJob());
    }
}

TEST_F(LogJob, ARunWhoseLogCannotBeWrittenLeavesNoOldJobBesideIt)
{
    LoadDemo("KV1000");
    WriteLogJob();
    ASSERT_TRUE(LogIsOfCurrentJob());
    fs::remove(install.temp / "Log.dat");
    fs::create_directory(install.temp / "Log.dat"); // the log cannot be opened
    Result engine;
    engine.SolveProblem();
    EXPECT_TRUE(engine.StopAnalysis);
    EXPECT_FALSE(fs::exists(JobFile()));
    EXPECT_FALSE(LogIsOfCurrentJob());
    // Nor does the job still count as the job of a log.
    EXPECT_TRUE(JobChangedSinceLog());
    EXPECT_FALSE(JobHeldWithItsLog());
    EXPECT_NE(LastRunInFolder(), LastRun::OfAnotherJob);
}

// A Begin whose log cannot be put in place of the last run's removes and writes nothing of
// that run: its log stays its job's, to be read back, with its job file and count. A log
// left read-only is named at once, with its owner and the cause; a new log whose file
// cannot be made is told with the cause.
TEST_F(LogJob, ABeginWhoseLogCannotReplaceTheLastOneLeavesTheLastRunWhole)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::vector<std::string> told;
        bool folderTaken; // the run took the folder before it met the fault: who holds it is written
    };
    const fs::path log = install.temp / "Log.dat";
    const std::vector<Case> cases = {
        {"a log left read-only",
         [&] { fs::permissions(log, fs::perms::owner_read | fs::perms::group_read); },
         {"ERROR!  The analysis cannot be run: the file " + log.string() + " of the last run belongs to " +
              GetWindowsUserName() + ", and it cannot be replaced by " + GetWindowsUserName() +
              " (permission denied: the file is read-only).",
          "Nothing has been analysed, and the files of the last run are as they were."},
         false},
        {"a new log that cannot be made",
         [&] {
             SetFileStepFault(
                 [&](FileStep step, const fs::path& file) { return step == FileStep::Create && file == log; });
         },
         {"ERROR!  The analysis log " + log.string() + " could not be written.", "could not be made",
          "the files of the last run are as they were."},
         true},
    };
    RecordingLauncher launcher;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadDemo("KV1000");
        ASSERT_TRUE(SaveJobToTempFiles());
        {
            Result engine;
            engine.SolveProblem();
            ASSERT_FALSE(engine.StopAnalysis);
        }
        std::map<std::string, std::string> before;
        for (const auto& entry : fs::directory_iterator(install.temp))
            if (entry.is_regular_file()) before[entry.path().filename()] = ReadWholeFile(entry.path());
        ASSERT_EQ(before.count("Log-count.txt"), 1u);
        c.spoil();
        answers.boxes.clear();
        Result engine;
        engine.SolveProblem();
        SetFileStepFault(nullptr);
        EXPECT_TRUE(engine.StopAnalysis);
        std::map<std::string, std::string> after;
        for (const auto& entry : fs::directory_iterator(install.temp))
            if (entry.is_regular_file()) after[entry.path().filename()] = ReadWholeFile(entry.path());
        if (c.folderTaken) after[kFolderUseName] = before[kFolderUseName];
        EXPECT_TRUE(after == before) << "a file of the last run changed";
        ASSERT_EQ(answers.boxes.size(), 1u) << ::testing::PrintToString(answers.boxes);
        for (const std::string& words : c.told)
            EXPECT_NE(answers.boxes[0].find(words), std::string::npos) << words << "\n" << answers.boxes[0];
        EXPECT_TRUE(LogIsOfCurrentJob());
        EXPECT_TRUE(JobHeldWithItsLog());
        fs::permissions(log, fs::perms::owner_read | fs::perms::owner_write);
    }
}

// A run holds the job it ran, and a job taken back with its log is held likewise; a change
// of the job lets it go. While it is held, a job file other than its run's beside the log
// (another program's run over it, or one begun and cut short) is another job's run.
TEST_F(LogJob, TheJobHeldIsTheJobOfTheRunItsResultsCameFrom)
{
    const auto held = [](bool expected, bool anotherRun) {
        EXPECT_EQ(JobHeldWithItsLog(), expected);
        EXPECT_FALSE(JobChangedSinceLog() && expected);
        EXPECT_EQ(LastRunInFolder() == LastRun::OfAnotherJob, anotherRun);
    };
    LoadDemo("KV999");
    ASSERT_TRUE(SaveJobToTempFiles());
    Result engine;
    engine.SolveProblem();
    ASSERT_FALSE(engine.StopAnalysis);
    const std::string otherJob = ReadWholeFile(JobFile());

    // A program just started holds no job, whatever the folder holds.
    Restart();
    LoadDemo("KV1000");
    held(false, false);
    ASSERT_TRUE(SaveJobToTempFiles());
    Result ownRun;
    ownRun.SolveProblem();
    ASSERT_FALSE(ownRun.StopAnalysis);
    const std::string ownJob = ReadWholeFile(JobFile());
    {
        SCOPED_TRACE("its own run");
        held(true, false);
    }
    {
        SCOPED_TRACE("another job's run over it");
        TempInstall::Write(JobFile(), otherJob);
        held(true, true);
    }
    {
        // Another program's run of the same job, or its own put back, is another file.
        SCOPED_TRACE("its own job file written again");
        const fs::path written = install.temp / "Log-job.new";
        TempInstall::Write(written, ownJob);
        fs::rename(written, JobFile());
        ASSERT_EQ(ReadWholeFile(JobFile()), ownJob);
        held(true, true);
    }
    {
        SCOPED_TRACE("the folder setting emptied, or naming another folder");
        const std::string folder = gDefaults.TempDir;
        for (const std::string& setting : {std::string(), (install.root / "elsewhere").string()}) {
            fs::create_directories(install.root / "elsewhere");
            TempInstall::Write(install.root / "elsewhere" / kLogJobFile, otherJob);
            gDefaults.TempDir = setting;
            EXPECT_EQ(LastRunInFolder(), LastRun::Unknown);
            held(true, false);
        }
        gDefaults.TempDir = folder;
    }
    {
        SCOPED_TRACE("the job file gone");
        fs::remove(JobFile());
        held(true, true);
    }
    {
        SCOPED_TRACE("the job changed");
        TempInstall::Write(JobFile(), otherJob);
        MarkJobChangedSinceLog();
        held(false, false);
    }
    {
        SCOPED_TRACE("taken back with its log");
        TempInstall::Write(JobFile(), ownJob);
        HoldJobWithItsLog();
        held(true, false);
        EXPECT_EQ(LastRunInFolder(), LastRun::OfJobHeld);
        TempInstall::Write(JobFile(), otherJob);
        held(true, true);
    }
    {
        SCOPED_TRACE("as at a start");
        ClearJobChangeMark();
        held(false, false);
    }
}

} // namespace
} // namespace orvex::test
