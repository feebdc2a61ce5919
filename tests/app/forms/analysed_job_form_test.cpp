// Results belong to the job that was analysed, driven through the program's windows on
// the demo installation: KV1000 analysed, then each way of changing the job followed by
// every command that needs results; and what keeps the results: an unchanged job, an
// override, a save, and a restart followed by "Load the last Application".
#include "app/forms/startup_fixture.h"

#include "analysis/analysis_log.h"
#include "analysis/forms/analysis_forms.h"
#include "app/forms/frmKVAExists.h"
#include "app/forms/frmSelectKVAppn.h"
#include "app/forms/library_forms.h"
#include "platform/qt/control_events.h"
#include "platform/qt/flex_grid.h"
#include "results/forms/frmChangeRestriction.h"
#include "results/forms/frmSectionResults.h"
#include "results/forms/results_window_host.h"
#include "results/results_window.h"
#include "store/job.h"
#include "support/let_it_run.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>

namespace orvex {
namespace {

namespace fs = std::filesystem;

// Every command of the Edit, Reports, Print and Route menus and the toolbar that shows
// or writes the results of an analysis.
struct ResultCommand {
    const char* name;
    std::function<void(frmMain&)> run;
};
const std::vector<ResultCommand>& ResultCommands()
{
    static const std::vector<ResultCommand> commands = {
        {"Edit > Summary Report (Minute)", [](frmMain& m) { m.mnuMinute_Click(); }},
        {"Edit > Restrictions", [](frmMain& m) { m.mnuRestrictions_Click(); }},
        {"Edit > Log File", [](frmMain& m) { m.mnuEditLogFile_Click(); }},
        {"Print > Log file", [](frmMain& m) { m.mnuPrintLogFile_Click(); }},
        {"Reports > Review & modify restrictions", [](frmMain& m) { m.mnuReviewRestrictions_Click(); }},
        {"Reports > View, edit & print the minute", [](frmMain& m) { m.mnuViewEditPrintMinute_Click(); }},
        {"Reports > restricted bridges", [](frmMain& m) { m.mnuRestrictedBridgeList_Click(); }},
        {"Reports > all bridges", [](frmMain& m) { m.mnuAllBridgesOnRoute_Click(); }},
        {"Reports > factored envelopes", [](frmMain& m) { m.mnuFactoredMomentEnvelopes_Click(); }},
        {"Reports > unfactored envelopes", [](frmMain& m) { m.mnuUnfactoredMomentEnvelopes_Click(); }},
        {"Print > Minute", [](frmMain& m) { m.mnuPrintMinute_Click(); }},
        {"Print > Restricted bridge list", [](frmMain& m) { m.mnuPrintRestrictedBridgeList_Click(); }},
        {"Print > All bridges on route", [](frmMain& m) { m.mnuPrintAllBridges_Click(); }},
        {"Print > Factored moment envelopes", [](frmMain& m) { m.mnuPrintFactoredMomentEnvelopes_Click(); }},
        {"Print > Unfactored M,V envelopes", [](frmMain& m) { m.mnuPrintUnfactoredMVEnvelopes_Click(); }},
        {"Route > View results for all bridges", [](frmMain& m) { m.mnuViewRouteBridgeDetails_Click(); }},
        {"toolbar: View & Print Summary Report", [](frmMain& m) { m.Toolbar1_ButtonClick(4); }},
        {"toolbar: View Restrictions", [](frmMain& m) { m.Toolbar1_ButtonClick(12); }},
        {"toolbar: View Envelopes", [](frmMain& m) { m.Toolbar1_ButtonClick(14); }},
    };
    return commands;
}

class AnalysedJobWindows : public test::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        CopyDemoInstallation();
        WriteSecurityFile("kmorris"); // somebody else: no edit right, no box
    }

    // The saved-application list opened from the File menu, the row of `kv` read.
    void ReadApplication(const std::string& kv)
    {
        test::LetItRun answers;
        SetUiBackend(&answers);
        main->mnuLoadPreviousJob_Click();
        frmSelectKVAppn* list = libraryForms.applications.Window();
        ASSERT_TRUE(list);
        FlexGrid* grid = list->itGridKVApps;
        int row = 1;
        while (row < grid->Rows() && grid->TextMatrix(row, 0) != kv) ++row;
        ASSERT_LT(row, grid->Rows()) << kv;
        grid->SetRow(row);
        list->cmdLoadApplication_Click();
        ProcessDeletes();
        SetUiBackend(&ui);
        ASSERT_EQ(gJobID.KVNumber, kv);
    }
    // Analysis > Begin analysis, run to its end; the results window shows the results.
    void Analyse()
    {
        test::LetItRun answers;
        SetUiBackend(&answers);
        main->mnuBeginAnalysis_Click();
        SetUiBackend(&ui);
        ASSERT_TRUE(host.Visible());
        ASSERT_GT(host.Loaded()->Results().mRestrictedCount, 0);
    }
    // A demo application analysed, with the other one's working copy kept aside for
    // "Load the last Application".
    void AnalyseDemo(const std::string& kv = "KV1000")
    {
        ReadApplication(kv == "KV1000" ? "KV999" : "KV1000");
        fs::create_directories(aside);
        for (const fs::directory_entry& file : fs::directory_iterator(install.temp))
            if (file.path().filename().string().rfind("kv", 0) == 0 || file.path().filename() == "vaz.txt")
                fs::copy_file(file.path(), aside / file.path().filename(), fs::copy_options::overwrite_existing);
        ReadApplication(kv);
        Analyse();
    }
    // A user's action on the program's windows, its questions answered as they come.
    void Do(const std::function<void()>& action)
    {
        test::LetItRun answers;
        SetUiBackend(&answers);
        action();
        ProcessDeletes();
        SetUiBackend(&ui);
    }
    std::vector<std::string> MinutesWritten() const
    {
        std::vector<std::string> files;
        if (fs::exists(install.database / "Reports"))
            for (const fs::directory_entry& file : fs::directory_iterator(install.database / "Reports"))
                if (file.path().extension() == ".html") files.push_back(file.path().filename().string());
        return files;
    }

    AnalysisForms analysisForms;
    ResultsWindowHost host;
    LibraryForms libraryForms;
    RecordingLauncher launcher;
    const fs::path aside = install.program / "aside";
};

TEST_F(AnalysedJobWindows, EveryChangeOfTheJobEndsItsResultsAndEveryResultCommandThenRefuses)
{
    struct Change {
        const char* what;
        std::function<void()> make;
        const char* analysed = "KV1000"; // a list of structures, whose route has no nodes to move
    };
    const Change changes[] = {
        {"another application read", [this] { ReadApplication("KV999"); }},
        {"File > New KV job", [this] { Do([&] { main->mnuNewJob_Click(); }); }},
        {"Clear all data & begin a new Application",
         [this] {
             ui.Dialog("frmMsgYesNo", [] { return int(vbYes); });
             job->Button("cmdBeginNewAppn")->click();
         }},
        {"Load the last Application of another job",
         [this] {
             for (const fs::directory_entry& file : fs::directory_iterator(aside))
                 fs::copy_file(file.path(), install.temp / file.path().filename(),
                               fs::copy_options::overwrite_existing);
             Do([&] { job->Button("cmdLoadLastAppn")->click(); });
         }},
        {"vehicle: an axle inserted", [this] { Do([&] { job->Button("cmdKVVDataInsertAxle")->click(); }); }},
        {"vehicle: its width typed", [this] { Do([&] { job->txtKVVOverallWidth->setText("5.5"); }); }},
        {"route: its last section ended at an earlier node",
         [this] {
             Do([&] {
                 job->SSTabMain->setCurrentIndex(2);
                 TypeNode(2, 3, "110");
             });
         },
         "KV999"},
        {"direction: both ways", [this] { Do([&] { job->optBothDirections->click(); }); }},
        {"options: the ultimate load factor typed", [this] { Do([&] { job->txtULF->setText("1.9"); }); }},
        {"options: reduced loads ticked", [this] { Do([&] { job->chkUseReducedLoads->click(); }); }},
        {"identity: the company typed", [this] { Do([&] { job->txtCompanyName->setText("Other Haulage"); }); }},
    };
    StartProgram();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        ASSERT_NO_FATAL_FAILURE(AnalyseDemo(change.analysed));
        launcher.launches.clear();
        fs::remove(install.temp / "AllBridges.html");
        change.make();
        EXPECT_FALSE(host.Visible());
        EXPECT_FALSE(host.IsLoaded());
        for (const ResultCommand& command : ResultCommands()) {
            SCOPED_TRACE(command.name);
            ui.Clear();
            ui.Answer(vbOK);
            command.run(*main);
            ASSERT_EQ(ui.Shown().size(), 1u);
            const std::string& said = ui.Shown()[0].text;
            EXPECT_TRUE(said == kNoResultsMessage || said == "Incomplete data - you must enter a Company Name!")
                << said;
            EXPECT_FALSE(host.Visible());
            EXPECT_TRUE(launcher.launches.empty());
        }
        EXPECT_TRUE(MinutesWritten().empty());
        EXPECT_FALSE(fs::exists(install.temp / "AllBridges.html"));
    }
}

TEST_F(AnalysedJobWindows, ResultsStayThroughTheirJobsTabsAnOverrideASaveAndARestart)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(AnalyseDemo());
    frmSectionResults* results = host.Loaded();
    const int16_t restricted = results->Results().mRestrictedCount;

    // The job form read back tab by tab changes nothing.
    const std::string before = AnalysedJobText();
    Do([&] { job->SSTabMain->setCurrentIndex(1); });
    EXPECT_EQ(AnalysedJobText(), before);
    Do([&] {
        for (int tab : {0, 1, 2, 3, 0}) job->SSTabMain->setCurrentIndex(tab);
    });
    ASSERT_EQ(host.Loaded(), results);
    ASSERT_TRUE(host.Visible());

    // The engineer's override through its dialog, then a save from the results window
    // over the stored KV1000.
    results->SetTab(0);
    results->cmdChangeRestriction->click();
    frmChangeRestriction* dialog = results->ChangeRestrictionDialog();
    ASSERT_TRUE(dialog);
    dialog->optUnrestrictedTravel->click();
    Do([&] { dialog->cmdOK->click(); });
    const std::string overridden = results->Results().mRestrictedResults[1].ChangedRestriction;
    ASSERT_FALSE(overridden.empty());
    Do([&] {
        results->cmdSaveApplication->click();
        if (frmKVAExists* prompt = libraryForms.applicationExists.Window()) prompt->cmdContinue->click();
    });
    ASSERT_EQ(host.Loaded(), results);
    EXPECT_TRUE(host.Visible());
    EXPECT_EQ(results->Results().mRestrictedResults[1].ChangedRestriction, overridden);
    EXPECT_TRUE(LogIsOfCurrentJob());

    // Reports of the job as analysed: the bridge list and the minute of KV1000.
    Do([&] {
        main->mnuRestrictedBridgeList_Click();
        main->mnuPrintMinute_Click();
    });
    EXPECT_TRUE(fs::exists(install.temp / "AllBridges.html"));
    EXPECT_EQ(MinutesWritten(), (std::vector<std::string>{"KV1000.html"}));
    EXPECT_EQ(launcher.launches.size(), 2u);
    // Its log in the report editor.
    Do([&] { main->mnuEditLogFile_Click(); });
    ASSERT_EQ(launcher.launches.size(), 3u);
    EXPECT_EQ(fs::path(launcher.launches.back().back()).filename(), "Log.dat");

    // A restart: fresh records and windows over the same folders; the last application
    // loaded, then the toolbar's View Restrictions shows its results again.
    delete main.data();
    ProcessDeletes();
    splash.reset();
    test::ResetStoreGlobals();
    StartProgram();
    EXPECT_FALSE(host.IsLoaded());
    Do([&] { job->Button("cmdLoadLastAppn")->click(); });
    EXPECT_EQ(gJobID.KVNumber, "KV1000");
    Do([&] { main->Toolbar1_ButtonClick(12); });
    ASSERT_TRUE(host.Visible());
    EXPECT_EQ(host.Loaded()->windowTitle(), "Analysis Results:  KV1000");
    EXPECT_EQ(host.Loaded()->Results().mRestrictedCount, restricted);
    Do([&] { main->mnuPrintLogFile_Click(); });
    EXPECT_EQ(launcher.launches.size(), 4u);
}

} // namespace
} // namespace orvex
