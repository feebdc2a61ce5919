// Results belong to the job that was analysed, driven through the program's windows on
// the demo installation: KV1000 analysed, then each way of changing the job followed by
// every command that needs results; and what keeps the results: an unchanged job, an
// override, a save, and a restart followed by "Load the last Application".
#include "app/forms/startup_fixture.h"

#include "analysis/analysis_log.h"
#include "analysis/forms/analysis_forms.h"
#include "app/main_commands.h"
#include "app/forms/frmKVAExists.h"
#include "app/forms/frmSelectKVAppn.h"
#include "app/forms/library_forms.h"
#include "network/forms/frmAddExtraPlans.h"
#include "network/forms/frmAddExtraRoad.h"
#include "platform/qt/control_events.h"
#include "platform/qt/flex_grid.h"
#include "platform/encoding.h"
#include "platform/qt/render_png.h"
#include "platform/record_file.h"
#include "results/forms/frmChangeRestriction.h"
#include "results/forms/frmSectionResults.h"
#include "results/forms/frmViewExtraPlanData.h"
#include "results/forms/results_window_host.h"
#include "results/results_window.h"
#include "results/summary_report.h"
#include "vehicles/forms/frmSectionOptions.h"
#include "network/adhoc_structures.h"
#include "store/factor_tables.h"
#include "store/job.h"
#include "store/links.h"
#include "store/routes.h"
#include "support/grid_typing.h"
#include "support/let_it_run.h"
#include "support/link_writes.h"
#include "support/write_faults.h"
#include "support/writer_processes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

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

    // The saved-application list opened from the File menu, the row of `kv` read; the
    // texts of the boxes the read showed go into `boxes` when given.
    void ReadApplication(const std::string& kv, std::vector<std::string>* boxes = nullptr)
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
        if (boxes) *boxes = answers.boxes;
        ASSERT_EQ(gJobID.KVNumber, kv);
    }
    // Analysis > Begin analysis, run to its end; the results window shows the results.
    // `routeAnswer` answers the "Route Description Warning" where the two names differ.
    void Analyse(int routeAnswer = vbNo)
    {
        test::LetItRun answers;
        answers.answerByTitle["Route Description Warning"] = routeAnswer;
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
    // A user's action on the program's windows, its questions answered as they come; the
    // texts of the boxes it showed.
    std::vector<std::string> Do(const std::function<void()>& action)
    {
        test::LetItRun answers;
        SetUiBackend(&answers);
        action();
        ProcessDeletes();
        SetUiBackend(&ui);
        return answers.boxes;
    }
    // A restart: fresh records and windows over the same folders.
    void Restart()
    {
        delete main.data();
        ProcessDeletes();
        splash.reset();
        test::ResetStoreGlobals();
        StartProgram();
    }
    // "Begin the analysis" forward, run to its end with "Yes" to the route description
    // question; the texts of the boxes it showed.
    std::vector<std::string> BeginForward()
    {
        std::vector<std::string> shown;
        Do([&] {
            job->optForward->click();
            test::LetItRun run;
            run.answerByTitle["Route Description Warning"] = vbYes;
            SetUiBackend(&run);
            main->mnuBeginAnalysis_Click();
            ProcessDeletes();
            SetUiBackend(&ui);
            shown = run.boxes;
        });
        return shown;
    }
    // Link 102103 (Hollow Gully - Corrin) written with `structures` as another program on
    // the folder writes it.
    static void SaveHollowGullyLink(const std::vector<std::string>& structures)
    {
        test::WriteLinkAs("102103", "Hollow Gully - Corrin", "H Gully - Corrin", structures);
    }
    std::vector<std::string> MinutesWritten() const
    {
        std::vector<std::string> files;
        if (fs::exists(install.database / "Reports"))
            for (const fs::directory_entry& file : fs::directory_iterator(install.database / "Reports"))
                if (file.path().extension() == ".html") files.push_back(file.path().filename().string());
        return files;
    }

    // KV999 read and analysed forward, the extra structures `extra` (a list as typed into
    // "Add extra structures") added first when given.
    void AnalyseKV999Forward(const std::string& extra = "")
    {
        ASSERT_NO_FATAL_FAILURE(ReadApplication("KV999"));
        Do([&] { job->optForward->click(); });
        if (!extra.empty()) {
            ASSERT_NO_FATAL_FAILURE(AddExtraStructures(extra));
        }
        ASSERT_NO_FATAL_FAILURE(Analyse(vbYes));
    }
    void AddExtraStructures(const std::string& extra)
    {
        Do([&] {
            ShowAddExtraPlans(job);
            frmAddExtraPlans* dialog = frmAddExtraPlans::Current();
            ASSERT_NE(dialog, nullptr);
            dialog->txtExtraPlansList->setText(QString::fromStdString(extra));
            dialog->cmdOK->click();
        });
        ASSERT_EQ(gJobOptions.ExtraStructures, extra);
    }
    // "Begin the analysis" on KV999 (with the extra structures `extra` when given),
    // refused: the boxes it showed; no log is written.
    std::vector<std::string> KV999RefusedToBegin(const std::string& extra = "")
    {
        EXPECT_NO_FATAL_FAILURE(ReadApplication("KV999"));
        if (!extra.empty()) {
            EXPECT_NO_FATAL_FAILURE(AddExtraStructures(extra));
        }
        fs::remove(install.temp / "Log.dat");
        const std::vector<std::string> boxes = Do([&] { main->mnuBeginAnalysis_Click(); });
        EXPECT_FALSE(fs::exists(install.temp / "Log.dat"));
        return boxes;
    }
    // KV999 forward with the extra structures 5001 and 0457, saved as KV2000.
    void SaveKV2000() { SaveKV999As("KV2000", "5001, 0457"); }
    // KV999 forward with the extra structures `extra`, saved as `kv` (for `company` when given).
    void SaveKV999As(const std::string& kv, const std::string& extra, const std::string& company = "")
    {
        ASSERT_NO_FATAL_FAILURE(ReadApplication("KV999"));
        Do([&] {
            job->optForward->click();
            ASSERT_EQ(ApplyAdhocList(extra, CurrentAdhocList()), AdhocResult::Accepted);
            job->SSTabMain->setCurrentIndex(0);
            job->txtKVNumber->setText(QString::fromStdString(kv));
            if (!company.empty()) job->txtCompanyName->setText(QString::fromStdString(company));
            job->Button("cmdSaveApp")->click();
        });
    }
    // The dummy link's records in the link structures file, each followed by "|".
    std::string DummyLinkInFiles() const
    {
        std::string records;
        for (const std::string& line : ReadAllLines(install.database / "KVL2.txt"))
            if (line.rfind("\"XXXYYY\"", 0) == 0) records += line + "|";
        return records;
    }
    // KV999's minute as "Print > Minute" writes it, and whether it names a structure.
    std::string KV999Minute()
    {
        Do([&] { main->mnuPrintMinute_Click(); });
        return test::TempInstall::Read(install.database / "Reports" / "KV999.html");
    }
    static bool Listed(const std::string& page, const std::string& plan)
    {
        return page.find("&nbsp;[" + plan + "]") != std::string::npos;
    }
    // Whether the minute names the structure among those not assessed for want of design
    // or legal vehicle data.
    static bool NotAssessedForVehicleData(const std::string& page, const std::string& plan)
    {
        const std::string heading = "<strong>NOT ASSESSED (No design or legal vehicle data):</strong></dt>\r\n<dd>";
        const size_t at = page.find(heading);
        return at != std::string::npos &&
               page.substr(at, page.find("</dd>", at) - at).find("[" + plan + "]") != std::string::npos;
    }

    // KV505 (KV999 with the extra structures 5001 and 0457) and KV506 (6001, for another
    // firm), both forward, saved.
    void SaveKV505AndKV506()
    {
        ASSERT_NO_FATAL_FAILURE(SaveKV999As("KV506", "6001", "Other Haulage"));
        ASSERT_NO_FATAL_FAILURE(SaveKV999As("KV505", "5001, 0457"));
    }
    // `kv` read and analysed; `folder` is the temporary-files folder as its run left it.
    void AnalyseKeepingFolder(const std::string& kv, std::map<std::string, std::string>& folder)
    {
        ASSERT_NO_FATAL_FAILURE(ReadApplication(kv));
        ASSERT_NO_FATAL_FAILURE(Analyse(vbYes));
        folder = test::FolderBytes(install.temp);
    }
    // The box of a command that finds in the temporary-files folder, put there by another
    // program since the run of `held`, a run or (without one) a working copy of `other`.
    enum class PutThere { Run, WorkingCopy };
    static std::string AnotherProgramsBox(const std::string& held, PutThere what, const std::string& other)
    {
        const std::string since =
            other == held ? " since these results were made" : " since the results of " + held + " were made";
        std::string box = "NOTE! Another program on this installation has ";
        if (what == PutThere::Run)
            box += other == held ? "run " + held + " again in the temporary-files folder" + since +
                                       ": the log and the files of the run there are that program's, not these "
                                       "results'."
                                 : "run another job, " + other + ", in the temporary-files folder" + since +
                                       ": the log and the files of the run there are that job's.";
        else
            box += (other == held ? "put " + held + ", read again or changed, in the working copy"
                                  : "put another job, " + other + ", in the working copy") +
                   " of the temporary-files folder" + since + " (without running it): the folder no longer holds " +
                   held + " as it was analysed.";
        return box + "\r\n" + held +
               " is left as it stands here. Press \"Begin the analysis\" to make its results again.";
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
    Restart();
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

// The overwrite prompt of a save from the results window is given a number that is free,
// and another program on the installation saves under that number a moment later: the save
// is refused, and the job keeps its number, its form and its results.
TEST_F(AnalysedJobWindows, ASaveRefusedForAnotherProgramsSaveKeepsTheJobsNumberAndItsResults)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(AnalyseDemo());
    frmSectionResults* results = host.Loaded();
    ASSERT_TRUE(results);
    const std::string analysed = AnalysedJobText();
    int reads = 0;
    std::vector<std::string> other;
    const std::vector<std::string> shown = Do([&] {
        results->cmdSaveApplication->click();
        frmKVAExists* prompt = libraryForms.applicationExists.Window();
        ASSERT_TRUE(prompt);
        prompt->Text1->setText("KV1002");
        // The prompt finds KV1002 free; the other program saves it before this save does.
        SetReadFault([&](const fs::path& file) {
            if (file.filename() == "kva1.txt" && file.parent_path().filename() == "Application" && ++reads == 2)
                other = test::RunInProcesses(1, [](int, std::vector<std::string>& report, test::DefaultAnswers&) {
                    SetReadFault(nullptr);
                    RegisterJobEntryForm(nullptr);
                    RegisterSavedApplicationList(nullptr);
                    RegisterKVAExistsPrompt(nullptr);
                    RegisterFileMessageWindow(nullptr);
                    gJobID.KVNumber = "KV1002";
                    gJobID.CompanyName = "The other engineer's applicant";
                    report.push_back(SaveApplication() ? "saved" : "not saved");
                })[0];
            return false;
        });
        prompt->cmdContinue->click();
        SetReadFault(nullptr);
    });
    ASSERT_EQ(other, std::vector<std::string>{"saved"});
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_NE(shown.empty() ? std::string::npos
                            : shown[0].find("The application KV1002 has just been saved by "
                                            "another user."),
              std::string::npos);
    EXPECT_EQ(gJobID.KVNumber, "KV1000");
    EXPECT_EQ(job->txtKVNumber->text().toStdString(), "KV1000");
    EXPECT_EQ(AnalysedJobText(), analysed);
    ASSERT_EQ(host.Loaded(), results);
    EXPECT_TRUE(host.Visible());
    EXPECT_TRUE(LogIsOfCurrentJob());
    EXPECT_NE(
        test::TempInstall::Read(install.database / "Application" / "kva1.txt").find("The other engineer's applicant"),
        std::string::npos);
}

// Each job analysed comes back after a restart with "Load the last Application": the
// restrictions, the envelopes and the log are its own, however the route question was
// answered and whatever the direction or the factor; and a real change still ends them.
TEST_F(AnalysedJobWindows, ALastJobComesBackWithItsResultsAfterARestart)
{
    struct Case {
        const char* what;
        const char* kv;
        int routeAnswer;
        std::function<void(frmSectionEntry&)> set = [](frmSectionEntry&) {};
    };
    const Case cases[] = {
        {"a list of structures, Yes to the route question", "KV1000", vbYes},
        {"a list of structures, No to the route question", "KV1000", vbNo},
        {"links, Yes to the route question", "KV999", vbYes},
        {"links, No to the route question", "KV999", vbNo},
        {"forward", "KV999", vbYes, [](frmSectionEntry& f) { f.optForward->click(); }},
        {"reverse", "KV999", vbYes, [](frmSectionEntry& f) { f.optReverse->click(); }},
        {"both directions", "KV999", vbYes, [](frmSectionEntry& f) { f.optBothDirections->click(); }},
        {"the vehicle factor taken off", "KV1000", vbYes, [](frmSectionEntry& f) { f.chkApplyVehFactor->click(); }},
        {"the vehicle factor put on", "KV999", vbYes, [](frmSectionEntry& f) { f.chkApplyVehFactor->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartProgram();
        ASSERT_NO_FATAL_FAILURE(ReadApplication(c.kv));
        Do([&] { c.set(*job); });
        ASSERT_NO_FATAL_FAILURE(Analyse(c.routeAnswer));
        const int16_t restricted = host.Loaded()->Results().mRestrictedCount;
        const std::string analysed = AnalysedJobText();

        Restart();
        launcher.launches.clear();
        Do([&] { job->Button("cmdLoadLastAppn")->click(); });
        EXPECT_EQ(gJobID.KVNumber, c.kv);
        EXPECT_EQ(AnalysedJobText(), analysed);
        EXPECT_TRUE(Do([&] { main->Toolbar1_ButtonClick(12); }).empty()); // View Restrictions
        ASSERT_TRUE(host.Visible());
        EXPECT_EQ(host.Loaded()->windowTitle().toStdString(), std::string("Analysis Results:  ") + c.kv);
        EXPECT_EQ(host.Loaded()->Results().mRestrictedCount, restricted);
        // The envelopes of that run; its log in the report editor.
        Do([&] { host.Loaded()->SetTab(0); });
        EXPECT_TRUE(Do([&] { main->mnuPrintFactoredMomentEnvelopes_Click(); }).empty());
        EXPECT_TRUE(host.Visible());
        EXPECT_EQ(host.Loaded()->SSTabMain->currentIndex(), 2);
        EXPECT_TRUE(Do([&] {
                        main->mnuEditLogFile_Click();
                        main->mnuPrintLogFile_Click();
                    }).empty());
        ASSERT_EQ(launcher.launches.size(), 2u);
        EXPECT_EQ(fs::path(launcher.launches[0].back()).filename(), "Log.dat");
        EXPECT_EQ(fs::path(launcher.launches[1].back()).filename(), "Log.dat");
        // Every other command that shows or writes its results does so.
        for (const ResultCommand& command : ResultCommands()) {
            SCOPED_TRACE(command.name);
            for (const std::string& box : Do([&] { command.run(*main); })) EXPECT_NE(box, kNoResultsMessage);
            EXPECT_TRUE(host.IsLoaded());
        }

        // The job changed on its form: the results are not its own any more.
        Do([&] { job->txtCompanyName->setText("Other Haulage"); });
        ui.Clear();
        ui.Answer(vbOK);
        main->Toolbar1_ButtonClick(12);
        ASSERT_EQ(ui.Shown().size(), 1u);
        EXPECT_EQ(ui.Shown()[0].text, kNoResultsMessage);
        EXPECT_FALSE(host.Visible());

        delete main.data();
        ProcessDeletes();
        splash.reset();
        test::ResetStoreGlobals();
    }
}

// What the minute and the bridge pages say of KV999, analysed both ways: the run's own
// count of structures assessed (none it lists as not assessed), after the run and after a
// restart alike; shear rows that
// stay shear rows after an override; every structure of its route, which has no
// standard-route number; and a new job's blank minute counts none of them.
TEST_F(AnalysedJobWindows, PagesTellTheJobAsItWasAnalysed)
{
    const auto read = [](const fs::path& file) { return test::TempInstall::Read(file); };
    const auto count = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
        return n;
    };
    const auto total = [](const std::string& page) {
        const std::string line = "Total number of structures assessed = ";
        const size_t at = page.find(line);
        return at == std::string::npos ? std::string("none")
                                       : page.substr(at + line.size(), page.find('<', at) - at - line.size());
    };

    StartProgram();
    ASSERT_NO_FATAL_FAILURE(ReadApplication("KV999"));
    Do([&] { job->optBothDirections->click(); });
    ASSERT_NO_FATAL_FAILURE(Analyse(vbYes));
    ASSERT_EQ(gRouteHeader.RouteNumber, "NA");
    // The structures of the included links, in travel order, each on both passes.
    std::string numbers;
    int structures = 0;
    for (int i = 1; i <= gRouteHeader.NumLinks; ++i) {
        if (!gRouteLinks[static_cast<size_t>(i)].Included) continue;
        for (int k = 1; k <= gRouteLinks[static_cast<size_t>(i)].NumStructures; ++k, ++structures)
            numbers += (numbers.empty() ? "" : ", ") + gLinkPlans(i, k);
    }
    ASSERT_GT(gRouteHeader.NumLinks, 1);
    ASSERT_GT(structures, gRouteLinks[1].NumStructures);

    // The total line asked for on the results window.
    const auto askForTheTotal = [this] {
        QCheckBox* box = host.Loaded()->chkIncludeTotalNumPlans;
        if (!box->isChecked()) box->click();
        ASSERT_TRUE(gIncludeTotalNumPlans);
    };
    askForTheTotal();
    Do([&] { main->mnuPrintMinute_Click(); });
    const std::string minute = read(install.database / "Reports" / "KV999.html");
    // Every visit of both trips but those the page lists as not assessed or closed: on
    // each trip Sandy Creek Bridge (incomplete data) and Swamp Oak Creek Bridge (no
    // design vehicle data).
    const int uncrossable = count(minute, "<strong>NOT ASSESSED (") + count(minute, "<strong>ABSOLUTE RESTRICTION");
    EXPECT_EQ(uncrossable, 4);
    EXPECT_EQ(total(minute), std::to_string(2 * structures - uncrossable));
    EXPECT_NE(minute.find("<dd>" + numbers + "</dd>"), std::string::npos) << numbers;
    frmSectionResults* results = host.Loaded();
    Do([&] { results->cmdPrintRouteDetails->click(); });
    std::string listed;
    const std::string route = read(install.temp / "Route.html");
    for (size_t at = route.find("\r\n "); at != std::string::npos; at = route.find("\r\n ", at + 3)) {
        const size_t end = route.find("<br>", at);
        const std::string number = route.substr(at + 3, end - at - 3);
        if (end != std::string::npos && number.find_first_of(" <>") == std::string::npos)
            listed += (listed.empty() ? "" : ", ") + number;
    }
    EXPECT_EQ(listed, numbers);

    // Structure 8101 is overloaded by shear; the engineer allows it at 5 kph.
    Do([&] { main->mnuAllBridgesOnRoute_Click(); });
    const std::string shear = "    <h5>Shear\r\n";
    const std::string before = read(install.temp / "AllBridges.html");
    SectionResults& list = results->Results();
    int16_t k = 1;
    while (k <= list.mRestrictedCount && !(list.mRestrictedResults[static_cast<size_t>(k)].PlanNo == "8101" &&
                                           list.mRestrictedResults[static_cast<size_t>(k)].ResultCode >= 60))
        ++k;
    ASSERT_LE(k, list.mRestrictedCount);
    list.mCurrentIndex = k;
    results->DisplayResults();
    ASSERT_EQ(results->lblGSCHead->text().toStdString(), "Working Stress Shear");
    results->cmdChangeRestriction->click();
    frmChangeRestriction* dialog = results->ChangeRestrictionDialog();
    ASSERT_TRUE(dialog);
    dialog->opt5kph->click();
    Do([&] { dialog->cmdOK->click(); });
    ASSERT_FALSE(list.mRestrictedResults[static_cast<size_t>(k)].ChangedRestriction.empty());
    EXPECT_EQ(results->lblGSCHead->text().toStdString(), "Working Stress Shear");
    Do([&] { main->mnuAllBridgesOnRoute_Click(); });
    const std::string after = read(install.temp / "AllBridges.html");
    EXPECT_GT(count(before, shear), 0);
    EXPECT_EQ(count(after, shear), count(before, shear));
    EXPECT_EQ(count(after, "    <h5>Mwk\r\n"), count(before, "    <h5>Mwk\r\n"));

    // After a restart the same run gives the same total.
    const auto minuteAfterARestart = [&] {
        Restart();
        Do([&] { job->Button("cmdLoadLastAppn")->click(); });
        Do([&] { main->Toolbar1_ButtonClick(12); });
        ASSERT_TRUE(host.Visible());
        askForTheTotal();
        Do([&] { main->mnuPrintMinute_Click(); });
        EXPECT_EQ(total(read(install.database / "Reports" / "KV999.html")), std::to_string(2 * structures - 4));
    };
    ASSERT_NO_FATAL_FAILURE(minuteAfterARestart());
    // And again over a log without the count its run left beside it (one kept from before
    // that file was written, or the file lost): the page's own lines give the same total.
    fs::remove(install.temp / kRunCountFile);
    ASSERT_NO_FATAL_FAILURE(minuteAfterARestart());

    // A new job, not saved, its data cleared: its blank minute has no run to count.
    Do([&] { main->mnuNewJob_Click(); });
    ui.Dialog("frmMsgYesNo", [] { return int(vbYes); });
    job->Button("cmdBeginNewAppn")->click();
    ProcessDeletes();
    ASSERT_NE(gJobID.KVNumber, "KV999");
    Do([&] { main->mnuCreateBlankMinute_Click(); });
    EXPECT_EQ(total(read(install.database / "Reports" / MinuteCopyName(gJobID.KVNumber))), "0");
}

// KV999 as shipped, analysed forward, has the overloaded Hollow Gully bridges of link
// 102103 on its minute. With that link deleted from the link database, as "Delete a link"
// leaves it, the application read again says so, keeps the link on its route, and the
// analysis refuses to begin naming it: no minute is offered that is silent about them.
TEST_F(AnalysedJobWindows, ARouteWhoseLinkWasDeletedIsToldAndNeverAnalysedWithoutIt)
{
    const fs::path minuteFile = install.database / "Reports" / "KV999.html";
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(ReadApplication("KV999"));
    Do([&] { job->optForward->click(); });
    ASSERT_NO_FATAL_FAILURE(Analyse(vbYes));
    Do([&] { main->mnuPrintMinute_Click(); });
    const std::string minute = test::TempInstall::Read(minuteFile);
    for (const char* told : {"&nbsp;[1022]", "&nbsp;[1187]", "OVERLOAD: Not permitted over", "5 kph down centre"})
        EXPECT_NE(minute.find(told), std::string::npos) << told;

    ASSERT_TRUE(DeleteLinkRecords("102103", 2));
    fs::remove(minuteFile);
    std::vector<std::string> boxes;
    ASSERT_NO_FATAL_FAILURE(ReadApplication("KV999", &boxes));
    // The direction chosen since the first read is an edit of the job: the list asks to save
    // it before it reads the application again (answered No).
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Do you wish to first save the KV Application data?");
    EXPECT_EQ(boxes[1].rfind("WARNING! The route of application KV999 names a link that is not in the link "
                             "database:\r\n    102103\r\n",
                             0),
              0u)
        << boxes[1];
    ASSERT_GE(gRouteHeader.NumLinks, 2);
    EXPECT_EQ(gRouteLinks[2].LinkNumber, "102103");
    EXPECT_TRUE(gRouteLinks[2].Included);
    EXPECT_TRUE(gRouteLinks[2].NotInLinkList);
    Do([&] { job->SSTabMain->setCurrentIndex(2); });
    RenderToPng(job, "route_tab_link_not_in_database");

    Do([&] { job->optForward->click(); });
    test::LetItRun answers;
    answers.answerByTitle["Route Description Warning"] = vbYes;
    SetUiBackend(&answers);
    main->mnuBeginAnalysis_Click();
    ProcessDeletes();
    SetUiBackend(&ui);
    ASSERT_FALSE(answers.boxes.empty());
    // A saved application's route has no number: its sections cannot be deleted, so the box
    // gives only the advice that can be followed from here.
    EXPECT_EQ(answers.boxes.back(),
              "The analysis cannot begin: the route holds a link that is not in the link database:\r\n    102103\r\n"
              "The structures of this link cannot be assessed. Once the link is in the link database again (Link > "
              "Create a new link), press \"Begin the analysis\" again: the route then takes it as the database holds "
              "it.\r\nNothing has been analysed.");
    EXPECT_FALSE(host.Visible());
    Do([&] { main->mnuPrintMinute_Click(); });
    EXPECT_FALSE(fs::exists(minuteFile));

    // "Load the last Application" names the link in the same box as the read.
    const std::vector<std::string> loaded = Do([&] { job->Button("cmdLoadLastAppn")->click(); });
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded[0], boxes[0]);
    EXPECT_TRUE(gRouteLinks[2].NotInLinkList);

    // The link built again as it was, by another program on the folder: the job is not read
    // again, yet the analysis begins, says the link came back, and the minute holds its bridges.
    ASSERT_NO_FATAL_FAILURE(SaveHollowGullyLink({"1022", "1187", "8101"}));
    boxes = BeginForward();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], "The link database has changed since the job was read. The analysis assesses these links as "
                        "it holds them now:\r\n    102103: 1022, 1187, 8101 (not in the link database when the job "
                        "was read)");
    EXPECT_FALSE(gRouteLinks[2].NotInLinkList);
    EXPECT_EQ(gRouteLinks[2].FullName, "Hollow Gully - Corrin");
    ASSERT_TRUE(host.Visible());
    Do([&] { main->mnuPrintMinute_Click(); });
    EXPECT_EQ(test::TempInstall::Read(minuteFile), minute);
}

// What the run assesses is the job's as the link database holds it when the analysis
// begins. KV999 read; then another program on the folder adds Arlen Creek Bridge (2301) to
// its link 102103: Begin names the link in a box and the minute lists 2301. The link put
// back as shipped gives the shipped job's log and minute again, byte for byte.
TEST_F(AnalysedJobWindows, ALinkChangedInTheFilesSinceTheReadIsAssessedAsTheFilesHoldIt)
{
    const fs::path minuteFile = install.database / "Reports" / "KV999.html";
    const auto begin = [&] {
        const std::vector<std::string> shown = BeginForward();
        Do([&] { main->mnuPrintMinute_Click(); });
        return shown;
    };
    const auto told = [](const std::vector<std::string>& shown) {
        for (const std::string& box : shown)
            if (box.rfind("The link database has changed", 0) == 0) return box;
        return std::string();
    };
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(ReadApplication("KV999"));
    // As shipped: no box about the links; the minute lists the route's structures.
    EXPECT_EQ(told(begin()), "");
    ASSERT_TRUE(host.Visible());
    const std::string shippedMinute = test::TempInstall::Read(minuteFile);
    const std::string shippedLog = test::TempInstall::Read(install.temp / "Log.dat");
    EXPECT_NE(shippedMinute.find("1022, 1187, 8101"), std::string::npos);
    EXPECT_EQ(shippedMinute.find("2301"), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(ReadApplication("KV999"));
    ASSERT_NO_FATAL_FAILURE(SaveHollowGullyLink({"1022", "1187", "8101", "2301"}));
    EXPECT_EQ(told(begin()), "The link database has changed since the job was read. The analysis assesses these "
                             "links as it holds them now:\r\n    102103: 1022, 1187, 8101, 2301 (when the job was "
                             "read: 1022, 1187, 8101)");
    ASSERT_TRUE(host.Visible());
    EXPECT_NE(test::TempInstall::Read(minuteFile).find("1022, 1187, 8101, 2301"), std::string::npos);
    EXPECT_NE(test::TempInstall::Read(install.temp / "Log.dat").find("2301"), std::string::npos);

    // Put back as shipped: told once more, as a change since the Begin that took 2301, then
    // the shipped job's pages again.
    ASSERT_NO_FATAL_FAILURE(SaveHollowGullyLink({"1022", "1187", "8101"}));
    EXPECT_EQ(told(begin()), "The link database has changed since the last \"Begin the analysis\". The analysis "
                             "assesses these links as it holds them now:\r\n    102103: 1022, 1187, 8101 (at the last "
                             "\"Begin the analysis\": 1022, 1187, 8101, 2301)");
    EXPECT_EQ(test::TempInstall::Read(minuteFile), shippedMinute);
    EXPECT_EQ(test::TempInstall::Read(install.temp / "Log.dat"), shippedLog);
    EXPECT_EQ(told(begin()), "");
}

// Extra structures are the job's own, though every job shares the one dummy link that holds
// them. KV2000 (KV999 with 5001 and 0457 added) is saved; another job then sets the dummy
// link to 6001. Read back, and after a restart through "Load the last Application", KV2000
// shows and assesses 5001 and 0457, never 6001; so too when the link is changed again
// between the read and the analysis.
TEST_F(AnalysedJobWindows, ExtraStructuresAreTheJobsOwnWhateverAnotherJobLeftOnTheDummyLink)
{
    const fs::path minuteFile = install.database / "Reports" / "KV2000.html";
    const std::string ownLine = ", 8103, 5001, 0457</dd>";
    const auto anotherJobSets = [](const std::vector<std::string>& list) { ASSERT_TRUE(WriteAdhocLink(&list)); };
    const std::string ownRecords = "\"XXXYYY\",\"1\",\"5001\"|\"XXXYYY\",\"2\",\"0457\"|";
    const auto analyse = [&] {
        fs::remove(minuteFile);
        ASSERT_NO_FATAL_FAILURE(Analyse(vbYes));
        Do([&] { main->mnuPrintMinute_Click(); });
    };

    StartProgram();
    ASSERT_NO_FATAL_FAILURE(SaveKV2000());
    ASSERT_EQ(gJobID.KVNumber, "KV2000");
    // The control: the dummy link holds the job's own list.
    ASSERT_NO_FATAL_FAILURE(ReadApplication("KV2000"));
    EXPECT_EQ(DummyLinkInFiles(), ownRecords);
    ASSERT_NO_FATAL_FAILURE(analyse());
    const std::string ownMinute = test::TempInstall::Read(minuteFile);
    EXPECT_NE(ownMinute.find(ownLine), std::string::npos);
    const std::string ownLog = test::TempInstall::Read(install.temp / "Log.dat");

    anotherJobSets({"6001"});
    std::vector<std::string> boxes;
    ASSERT_NO_FATAL_FAILURE(ReadApplication("KV2000", &boxes));
    EXPECT_EQ(boxes, (std::vector<std::string>{}));
    EXPECT_EQ(DummyLinkInFiles(), ownRecords);
    EXPECT_EQ(job->txtExtraStructures->text().toStdString(), "5001, 0457");
    const int last = gRouteHeader.NumLinks;
    EXPECT_EQ(gRouteLinks[static_cast<size_t>(last)].LinkNumber, "XXXYYY");
    EXPECT_EQ(LinkPlanNumber(last, 1) + "," + LinkPlanNumber(last, 2) + "," + LinkPlanNumber(last, 3), "5001,0457,");

    // Set again between the read and the analysis: the run still takes the job's own.
    anotherJobSets({"6001"});
    ASSERT_NO_FATAL_FAILURE(analyse());
    EXPECT_EQ(DummyLinkInFiles(), ownRecords);
    EXPECT_EQ(test::TempInstall::Read(minuteFile), ownMinute);
    EXPECT_EQ(test::TempInstall::Read(install.temp / "Log.dat"), ownLog);

    // The working copy keeps the list too.
    anotherJobSets({"8201"});
    Restart();
    Do([&] { job->Button("cmdLoadLastAppn")->click(); });
    EXPECT_EQ(gJobID.KVNumber, "KV2000");
    EXPECT_EQ(gJobOptions.ExtraStructures, "5001, 0457");
    EXPECT_EQ(DummyLinkInFiles(), ownRecords);
    EXPECT_EQ(job->txtExtraStructures->text().toStdString(), "5001, 0457");
    ASSERT_NO_FATAL_FAILURE(analyse());
    EXPECT_EQ(test::TempInstall::Read(minuteFile), ownMinute);
}

// What a second process over the same folders shows and assesses of KV2000 (KV999 with the
// extra structures 5001 and 0457), read and analysed forward by the first: View Restrictions
// at once, and "Load the last Application" followed by Begin, each as left (the control)
// and after another job put 6001 on the dummy link; so too with a working copy that does
// not carry the list (its route name without the marker), which takes the list of its own
// last run; without that run's job file the analysis is refused until the list is entered.
TEST_F(AnalysedJobWindows, AfterARestartTheExtraStructuresAreTheJobsOwnWhateverAnotherJobLeftOnTheDummyLink)
{
    const fs::path minuteFile = install.database / "Reports" / "KV2000.html";
    const fs::path copyFile = install.temp / "kvr1.txt";
    const fs::path jobFile = install.temp / kLogJobFile;
    const fs::path logFile = install.temp / "Log.dat";
    const std::string ownRecords = "\"XXXYYY\",\"1\",\"5001\"|\"XXXYYY\",\"2\",\"0457\"|";
    const std::string otherRecords = "\"XXXYYY\",\"1\",\"6001\"|";

    StartProgram();
    ASSERT_NO_FATAL_FAILURE(SaveKV2000());
    ASSERT_NO_FATAL_FAILURE(ReadApplication("KV2000"));
    ASSERT_NO_FATAL_FAILURE(Analyse(vbYes));
    const int16_t restricted = host.Loaded()->Results().mRestrictedCount;
    Do([&] { main->mnuPrintMinute_Click(); });
    const std::string ownMinute = test::TempInstall::Read(minuteFile);
    ASSERT_NE(ownMinute.find(", 8103, 5001, 0457</dd>"), std::string::npos);
    const std::string ownLog = test::TempInstall::Read(logFile);
    const std::string ownJobFile = test::TempInstall::Read(jobFile);
    const std::string copy = test::TempInstall::Read(copyFile);
    const std::string marker = " [EXTRA STRUCTURES = 5001, 0457]";
    std::string strippedCopy = copy;
    ASSERT_NE(strippedCopy.find(marker), std::string::npos) << copy;
    strippedCopy.erase(strippedCopy.find(marker), marker.size());

    struct Case {
        const char* what;
        std::vector<std::string> onDummyLink; // what the dummy link holds when the second process starts
        bool withMarker;
        bool withJobFile;
    };
    const Case cases[] = {
        {"as left (the control)", {"5001", "0457"}, true, true},
        {"after another job's 6001", {"6001"}, true, true},
        {"a copy without its list, as left", {"5001", "0457"}, false, true},
        {"a copy without its list, after another job's 6001", {"6001"}, false, true},
        {"a copy without its list or its last run's job file", {"6001"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folders as the first process left them, then the other job's write.
        const auto asLeft = [&] {
            test::TempInstall::Write(copyFile, c.withMarker ? copy : strippedCopy);
            test::TempInstall::Write(logFile, ownLog);
            fs::remove(jobFile);
            if (c.withJobFile) test::TempInstall::Write(jobFile, ownJobFile);
            ASSERT_TRUE(WriteAdhocLink(&c.onDummyLink));
        };
        ASSERT_NO_FATAL_FAILURE(asLeft());
        const std::string linkFiles = DummyLinkInFiles();
        Restart();
        // View Restrictions at once: the job's own results, and nothing written.
        const std::vector<std::string> shown = Do([&] { main->Toolbar1_ButtonClick(12); });
        if (c.withJobFile) {
            EXPECT_EQ(shown, std::vector<std::string>{});
            ASSERT_TRUE(host.Visible());
            EXPECT_EQ(host.Loaded()->windowTitle().toStdString(), "Analysis Results:  KV2000");
            EXPECT_EQ(host.Loaded()->Results().mRestrictedCount, restricted);
        } else {
            // A log whose job file is gone belongs to no job that can be named.
            EXPECT_EQ(shown, std::vector<std::string>{kNoResultsMessage});
            EXPECT_FALSE(host.Visible());
        }
        EXPECT_EQ(DummyLinkInFiles(), linkFiles);

        ASSERT_NO_FATAL_FAILURE(asLeft());
        Restart();
        // Without its job file the log is told as no longer the job's, as ever.
        EXPECT_EQ(Do([&] { job->Button("cmdLoadLastAppn")->click(); }),
                  c.withJobFile ? std::vector<std::string>{} : std::vector<std::string>{kNoResultsMessage});
        EXPECT_EQ(gJobID.KVNumber, "KV2000");
        fs::remove(minuteFile);
        if (c.withJobFile) {
            EXPECT_EQ(job->txtExtraStructures->text().toStdString(), "5001, 0457");
            EXPECT_EQ(DummyLinkInFiles(), ownRecords);
            EXPECT_TRUE(host.IsLoaded());
        } else {
            // Another job's list is neither shown nor assessed for this one: Begin is refused.
            EXPECT_EQ(job->txtExtraStructures->text().toStdString(), "");
            EXPECT_EQ(DummyLinkInFiles(), otherRecords);
            const std::vector<std::string> refused = Do([&] { main->mnuBeginAnalysis_Click(); });
            ASSERT_EQ(refused.size(), 1u);
            EXPECT_EQ(refused[0].rfind("The analysis cannot begin: the route holds the dummy link XXXYYY of the extra "
                                       "structures",
                                       0),
                      0u)
                << refused[0];
            EXPECT_NE(refused[0].find("on the Analysis Options tab"), std::string::npos);
            EXPECT_EQ(test::TempInstall::Read(logFile), ownLog);
            EXPECT_FALSE(fs::exists(minuteFile));
            EXPECT_EQ(DummyLinkInFiles(), otherRecords);
            ASSERT_NO_FATAL_FAILURE(AddExtraStructures("5001, 0457"));
        }
        EXPECT_EQ(BeginForward(), std::vector<std::string>{});
        ASSERT_TRUE(host.Visible());
        Do([&] { main->mnuPrintMinute_Click(); });
        // A copy changed since this program wrote it (as an earlier program left every copy)
        // carries no note that its job is the saved KV2000: the minute opens from the
        // temporary folder, and the Reports folder keeps no copy of it under KV2000.
        EXPECT_EQ(test::TempInstall::Read(install.temp / "Restrictions.html"), ownMinute);
        EXPECT_EQ(fs::exists(minuteFile), c.withMarker);
        if (c.withMarker) {
            EXPECT_EQ(test::TempInstall::Read(minuteFile), ownMinute);
        }
        EXPECT_EQ(test::TempInstall::Read(logFile), ownLog);
        EXPECT_EQ(DummyLinkInFiles(), ownRecords);
    }
}

// Two programs started on one installation share its temporary-files folder. KV505 (KV999
// with the extra structures 5001 and 0457) and KV506 (6001, for another firm) are saved;
// KV506 is analysed and its temporary files kept aside, then KV505 is analysed. Before each
// command the folder stays as KV505's run left it (the control), or another program puts
// KV506's run, or KV506's working copy alone, over it. A command that would take another job
// for KV505 refuses with one box: KV505 stays on every tab and nothing is written. The copy
// written at the next tab change, the saved records and the next run's minute are KV505's.
TEST_F(AnalysedJobWindows, AnotherProgramsJobInTheTemporaryFolderIsNeverTakenForTheJobHeld)
{
    const fs::path minuteFile = install.database / "Reports" / "KV505.html";
    const fs::path logFile = install.temp / "Log.dat";
    const auto savedRoute = [&](const std::string& kv) {
        for (const std::string& line : ReadAllLines(install.database / "Application" / "kvr1.txt"))
            if (line.rfind("\"" + kv + "\",", 0) == 0) return line;
        return std::string();
    };
    const auto hasList = [](const std::string& text, const std::string& list) {
        return text.find("[EXTRA STRUCTURES = " + list + "]") != std::string::npos;
    };

    StartProgram();
    ASSERT_NO_FATAL_FAILURE(SaveKV505AndKV506());
    std::map<std::string, std::string> otherRun, otherCopy;
    ASSERT_NO_FATAL_FAILURE(AnalyseKeepingFolder("KV506", otherRun));
    for (const auto& [name, bytes] : otherRun)
        if (name.rfind("kv", 0) == 0 || name == "vaz.txt") otherCopy[name] = bytes;
    ASSERT_TRUE(hasList(otherCopy.at("kvr1.txt"), "6001"));

    ASSERT_NO_FATAL_FAILURE(ReadApplication("KV505"));
    const std::string company = gJobID.CompanyName;
    ASSERT_NE(company, "Other Haulage");
    ASSERT_NO_FATAL_FAILURE(Analyse(vbYes));
    Do([&] { main->mnuPrintMinute_Click(); });
    const std::string ownMinute = test::TempInstall::Read(minuteFile);
    ASSERT_NE(ownMinute.find(", 8103, 5001, 0457</dd>"), std::string::npos);
    const std::string ownLog = test::TempInstall::Read(logFile);
    ASSERT_TRUE(fs::exists(install.temp / kExtraPlanDataFileName));
    // A copy of KV505 itself that another program, without a run, gave another list.
    std::map<std::string, std::string> sameKVCopy;
    for (const auto& [name, bytes] : test::FolderBytes(install.temp))
        if (name.rfind("kv", 0) == 0 || name == "vaz.txt") sameKVCopy[name] = bytes;
    {
        std::string& route = sameKVCopy.at("kvr1.txt");
        const std::string list = "[EXTRA STRUCTURES = 5001, 0457]";
        ASSERT_NE(route.find(list), std::string::npos) << route;
        route.replace(route.find(list), list.size(), "[EXTRA STRUCTURES = 6001]");
    }
    // Everything the job form shows, on every tab: its title, tab, boxes and buttons.
    const auto formState = [&] {
        std::vector<std::string> state{job->windowTitle().toStdString(),
                                       std::to_string(job->SSTabMain->currentIndex())};
        for (const QWidget* w : job->findChildren<QWidget*>()) {
            const std::string name = w->objectName().toStdString() + "=";
            if (const auto* edit = qobject_cast<const QLineEdit*>(w))
                state.push_back(name + edit->text().toStdString());
            else if (const auto* label = qobject_cast<const QLabel*>(w))
                state.push_back(name + label->text().toStdString());
            else if (const auto* box = qobject_cast<const QAbstractButton*>(w))
                state.push_back(name + (box->isChecked() ? "on," : "off,") +
                                (box->isEnabled() ? "enabled" : "disabled"));
        }
        return state;
    };

    enum class Folder { AsLeft, OtherRun, OtherCopy, SameKVCopy };
    struct Command {
        const char* name;
        std::function<void()> run;
        const char* opens = nullptr; // the file a log button opens; none for a reload
    };
    const Command commands[] = {
        {"Reports > Review & modify restrictions", [&] { main->mnuReviewRestrictions_Click(); }},
        {"toolbar: View Restrictions", [&] { main->Toolbar1_ButtonClick(12); }},
        {"results window: Current Log File", [&] { host.Loaded()->cmdEditLog->click(); }, kLogFile},
        {"results window: View the additional plan data log", [&] { host.Loaded()->cmdViewExtraPlanLog->click(); },
         kExtraPlanDataFileName},
    };
    for (const Command& command : commands) {
        for (const Folder folder : {Folder::AsLeft, Folder::OtherRun, Folder::OtherCopy, Folder::SameKVCopy}) {
            SCOPED_TRACE(std::string(command.name) + (folder == Folder::AsLeft      ? ", as KV505's run left it"
                                                      : folder == Folder::OtherRun  ? ", KV506's run put over it"
                                                      : folder == Folder::OtherCopy ? ", KV506's copy put over it"
                                                                                    : ", KV505's copy with 6001"));
            // KV505's own run is the folder's last here: the first, or the one ending the case before.
            ASSERT_TRUE(host.Visible());
            const std::map<std::string, std::string> none;
            const auto& putOver = folder == Folder::OtherRun     ? otherRun
                                  : folder == Folder::OtherCopy  ? otherCopy
                                  : folder == Folder::SameKVCopy ? sameKVCopy
                                                                 : none;
            for (const auto& [name, bytes] : putOver) test::TempInstall::Write(install.temp / name, bytes);
            const std::map<std::string, std::string> folderBefore = test::FolderBytes(install.temp);
            const std::map<std::string, std::string> savedBefore = test::FolderBytes(install.database / "Application");
            const std::vector<std::string> formBefore = formState();
            launcher.launches.clear();

            const std::vector<std::string> boxes = Do(command.run);
            // The log is KV505's unless KV506's run was put over it; the copy only then too.
            const bool refused = folder == Folder::OtherRun || (folder != Folder::AsLeft && !command.opens);
            if (refused) {
                const std::string refusal =
                    folder == Folder::OtherRun    ? AnotherProgramsBox("KV505", PutThere::Run, "KV506")
                    : folder == Folder::OtherCopy ? AnotherProgramsBox("KV505", PutThere::WorkingCopy, "KV506")
                                                  : AnotherProgramsBox("KV505", PutThere::WorkingCopy, "KV505");
                EXPECT_EQ(boxes, std::vector<std::string>{refusal});
                EXPECT_TRUE(launcher.launches.empty());
                EXPECT_FALSE(host.Visible());
            } else {
                EXPECT_EQ(boxes, std::vector<std::string>{});
                ASSERT_TRUE(host.Visible());
                EXPECT_EQ(host.Loaded()->windowTitle().toStdString(), "Analysis Results:  KV505");
                if (command.opens) {
                    ASSERT_EQ(launcher.launches.size(), 1u);
                    EXPECT_EQ(fs::path(launcher.launches[0].back()).filename(), command.opens);
                }
            }
            // Nothing is written, and the job form shows KV505 alone, as before on every tab.
            EXPECT_EQ(formState(), formBefore);
            EXPECT_EQ(test::FolderBytes(install.temp), folderBefore);
            EXPECT_EQ(test::FolderBytes(install.database / "Application"), savedBefore);
            EXPECT_EQ(gJobID.KVNumber, "KV505");
            EXPECT_EQ(gJobID.CompanyName, company);
            EXPECT_EQ(gJobOptions.ExtraStructures, "5001, 0457");
            EXPECT_EQ(job->windowTitle().toStdString(), "Application Data Entry:  KV505");
            EXPECT_EQ(job->txtKVNumber->text().toStdString(), "KV505");
            EXPECT_EQ(job->txtCompanyName->text().toStdString(), company);
            EXPECT_EQ(job->txtExtraStructures->text().toStdString(), "5001, 0457");

            // Every tab read back writes KV505's copy with its own list; the save keeps each
            // record's own list.
            Do([&] {
                for (int tab : {1, 2, 3, 0}) job->SSTabMain->setCurrentIndex(tab);
            });
            EXPECT_EQ(gJobOptions.ExtraStructures, "5001, 0457");
            EXPECT_EQ(test::TempInstall::Read(install.temp / "kva1.txt").rfind("\"KV505\",", 0), 0u);
            EXPECT_TRUE(hasList(test::TempInstall::Read(install.temp / "kvr1.txt"), "5001, 0457"));
            Do([&] {
                main->mnuSaveCurrentKVApplication_Click();
                frmKVAExists* prompt = libraryForms.applicationExists.Window();
                ASSERT_TRUE(prompt);
                prompt->cmdContinue->click();
            });
            EXPECT_TRUE(hasList(savedRoute("KV505"), "5001, 0457")) << savedRoute("KV505");
            EXPECT_TRUE(hasList(savedRoute("KV506"), "6001")) << savedRoute("KV506");

            // The next run assesses KV505's own list: its minute and log as at its first run.
            fs::remove(minuteFile);
            ASSERT_NO_FATAL_FAILURE(Analyse(vbYes));
            Do([&] { main->mnuPrintMinute_Click(); });
            EXPECT_EQ(test::TempInstall::Read(minuteFile), ownMinute);
            EXPECT_EQ(test::TempInstall::Read(logFile), ownLog);
        }
    }
}

// After a restart no job is held yet: View Restrictions shows the folder's last job (KV506)
// whole, as "Load the last Application" does, and holds it from then on: when another
// program puts KV505's run over the folder, the next View Restrictions refuses and leaves
// KV506 as it was.
TEST_F(AnalysedJobWindows, AfterARestartTheFoldersLastJobIsShownWholeAndThenHeld)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(SaveKV505AndKV506());
    std::map<std::string, std::string> ownRun, otherRun;
    ASSERT_NO_FATAL_FAILURE(AnalyseKeepingFolder("KV505", ownRun));
    ASSERT_NO_FATAL_FAILURE(AnalyseKeepingFolder("KV506", otherRun));
    const int16_t restricted = host.Loaded()->Results().mRestrictedCount;

    struct Case {
        const char* what;
        std::function<void()> show;
        bool formShowsIt; // the job form's boxes too, not only its records and the results
    };
    const Case cases[] = {
        {"toolbar: View Restrictions", [&] { main->Toolbar1_ButtonClick(12); }, false},
        {"Load the last Application", [&] { job->Button("cmdLoadLastAppn")->click(); }, true},
    };
    // What the job form shows, tab by tab.
    const auto formTexts = [&] {
        return std::vector<std::string>{job->windowTitle().toStdString(), job->txtKVNumber->text().toStdString(),
                                        job->txtCompanyName->text().toStdString(),
                                        job->txtExtraStructures->text().toStdString()};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, bytes] : otherRun) test::TempInstall::Write(install.temp / name, bytes);
        Restart();
        EXPECT_EQ(Do(c.show), std::vector<std::string>{});
        const auto holdsKV506 = [&] {
            EXPECT_EQ(gJobID.KVNumber, "KV506");
            EXPECT_EQ(gJobID.CompanyName, "Other Haulage");
            EXPECT_EQ(gJobOptions.ExtraStructures, "6001");
            EXPECT_EQ(job->txtExtraStructures->text().toStdString(), "6001");
        };
        holdsKV506();
        if (c.formShowsIt) {
            EXPECT_EQ(formTexts(),
                      (std::vector<std::string>{"Application Data Entry:  KV506", "KV506", "Other Haulage", "6001"}));
        }
        ASSERT_TRUE(host.IsLoaded());
        EXPECT_EQ(host.Loaded()->windowTitle().toStdString(), "Analysis Results:  KV506");
        EXPECT_EQ(host.Loaded()->Results().mRestrictedCount, restricted);

        for (const auto& [name, bytes] : ownRun) test::TempInstall::Write(install.temp / name, bytes);
        const std::map<std::string, std::string> before = test::FolderBytes(install.temp);
        const std::vector<std::string> shown = formTexts();
        EXPECT_EQ(Do([&] { main->Toolbar1_ButtonClick(12); }),
                  std::vector<std::string>{AnotherProgramsBox("KV506", PutThere::Run, "KV505")});
        EXPECT_FALSE(host.Visible());
        holdsKV506();
        EXPECT_EQ(formTexts(), shown);
        EXPECT_EQ(test::FolderBytes(install.temp), before);
    }
}

// KV999 with its Kerrin Highway section carried on to node 109, over link 108109: Old
// Fenton Bridge (6008), whose structure file forces a bypass, and Blackwood Creek Bridge
// (6009), closed to over-mass vehicles. Analysed forward, the run notes the bypass and
// goes on past the absolute restriction (No to ending the run); the minute names both in
// travel order, each under its own condition, and counts neither.
TEST_F(AnalysedJobWindows, TheMinuteOverLink108109NamesTheBridgeToBypassAndTheOneClosed)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(ReadApplication("KV999"));
    Do([&] { job->optForward->click(); });
    test::LetItRun answers;
    answers.answerByTitle["Route creation"] = vbYes;
    answers.answerByTitle["Route Description Warning"] = vbYes;
    SetUiBackend(&answers);
    job->SetTab(2);
    TypeNode(1, 3, "109");
    ProcessDeletes();
    ASSERT_EQ(gRouteLinks[8].LinkNumber, "108109");
    ASSERT_TRUE(gRouteLinks[8].Included);
    main->mnuBeginAnalysis_Click();
    SetUiBackend(&ui);
    ASSERT_TRUE(host.Visible());
    const auto shown = [&](const std::string& text) {
        return std::count(answers.boxes.begin(), answers.boxes.end(), text);
    };
    EXPECT_EQ(shown("NOTE!  An analysis for this structure will not be done.\r\nA Force Restriction (<Bypass>) was "
                    "encountered."),
              1);
    EXPECT_EQ(shown("WARNING!  This structure has an absolute restriction on it.  Do you wish to terminate this run?"),
              1);

    QCheckBox* totalBox = host.Loaded()->chkIncludeTotalNumPlans;
    if (!totalBox->isChecked()) totalBox->click();
    const auto minute = [this] {
        Do([&] { main->mnuPrintMinute_Click(); });
        return test::TempInstall::Read(install.database / "Reports" / "KV999.html");
    };
    const std::string page = minute();
    const std::string bypass = "<dt>&nbsp;&nbsp;<strong>FORCED RESTRICTION: Bypass this bridge</strong></dt>\r\n"
                               "<dd>Old Fenton Bridge&nbsp;[6008]\r\n<br>Kerrin Hwy, 3.1 km E of Fenton";
    const std::string closed = "<dt>&nbsp;&nbsp;<strong>ABSOLUTE RESTRICTION: Not permitted over</strong></dt>\r\n"
                               "<dd>Blackwood Creek Bridge&nbsp;[6009]\r\n";
    const size_t at6008 = page.find(bypass);
    const size_t at6009 = page.find(closed);
    ASSERT_NE(at6008, std::string::npos) << page;
    ASSERT_NE(at6009, std::string::npos) << page;
    EXPECT_LT(at6008, at6009);
    EXPECT_EQ(page.find("&nbsp;[6008]", at6008 + bypass.size()), std::string::npos) << "named once";
    EXPECT_NE(page.find("The conditions given below may restrict or prohibit travel along this route:"),
              std::string::npos);

    // The total is the run's count, which left out both; a log without that count gives
    // the same total from the page's own lines.
    SectionResults& results = host.Loaded()->Results();
    ASSERT_GT(results.mPlansAssessed, 0);
    const std::string total = "Total number of structures assessed = " + std::to_string(results.mPlansAssessed) + "<";
    EXPECT_NE(page.find(total), std::string::npos) << page;
    fs::remove(install.temp / kRunCountFile);
    results.LoadLogFile();
    ASSERT_EQ(results.mPlansAssessed, kNoRunCount);
    EXPECT_NE(minute().find(total), std::string::npos);
}

// The main window's commands read the job without taking the focus from its grids: a node
// typed into the Route tab and left open is entered first, as Enter enters it, so Begin
// runs over the route the grid shows; a node the grid refuses stops Save and Begin with
// the grid's own box, nothing saved and nothing analysed.
TEST_F(AnalysedJobWindows, TheMainWindowsCommandsEnterANodeLeftOpenOnTheRouteTab)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(ReadApplication("KV999"));
    Do([&] { job->optForward->click(); });
    job->SetTab(2);
    const auto leaveOpen = [&](int row, const char* node) {
        job->grdRoute->SetRow(row);
        job->grdRoute->SetCol(3);
        job->grdRoute->setFocus();
        test::TypeIntoCell(job->grdRoute, job->txtgrdSections, node);
        ASSERT_TRUE(job->txtgrdSections->isVisible());
    };
    const std::string refused =
        "The node you have just entered is not valid for this route.  Please press ENTER and try again.";

    // Refused: Save and Begin stop at the grid's box.
    const auto saved = test::FolderBytes(install.database);
    fs::remove(install.temp / kLogFile);
    for (const auto& command : {std::function<void()>([&] { main->mnuSaveCurrentKVApplication_Click(); }),
                                std::function<void()>([&] { main->mnuBeginAnalysis_Click(); })}) {
        ASSERT_NO_FATAL_FAILURE(leaveOpen(2, "114"));
        test::LetItRun answers;
        SetUiBackend(&answers);
        command();
        SetUiBackend(&ui);
        EXPECT_EQ(answers.boxes, std::vector<std::string>{refused});
        EXPECT_EQ(job->grdRoute->TextMatrix(2, 3), "113");
        EXPECT_FALSE(job->txtgrdSections->isVisible());
    }
    EXPECT_EQ(test::FolderBytes(install.database), saved);
    EXPECT_FALSE(fs::exists(install.temp / kLogFile));
    EXPECT_FALSE(host.Visible());

    // Taken: the route runs on to node 109 over link 108109, and its bypassed bridge is
    // on the minute.
    ASSERT_NO_FATAL_FAILURE(leaveOpen(1, "109"));
    test::LetItRun answers;
    answers.answerByTitle["Route creation"] = vbYes;
    answers.answerByTitle["Route Description Warning"] = vbYes;
    SetUiBackend(&answers);
    main->mnuBeginAnalysis_Click();
    SetUiBackend(&ui);
    ASSERT_TRUE(host.Visible());
    EXPECT_EQ(job->grdRoute->TextMatrix(1, 3), "109");
    EXPECT_NE(test::TempInstall::Read(install.temp / kLogFile).find("\"6008\""), std::string::npos);
}

// KV999 analysed forward, its review stepped through with the override dialog open: OK on
// a structure that was not assessed (no load effects, so no Change Restriction on its
// display) says so in a box and changes nothing, the dialog staying open; the same OK back
// on the restricted structure before it takes that one off the minute.
TEST_F(AnalysedJobWindows, TheOverrideDialogSteppedOntoAStructureNotAssessedChangesNothingSilently)
{
    const auto minute = [this] {
        Do([&] { main->mnuPrintMinute_Click(); });
        return test::TempInstall::Read(install.database / "Reports" / "KV999.html");
    };
    // How often the page names structure `plan` under a condition line.
    const auto listed = [](const std::string& page, const std::string& plan) {
        int n = 0;
        const std::string name = "&nbsp;[" + plan + "]";
        for (size_t at = page.find(name); at != std::string::npos; at = page.find(name, at + 1)) ++n;
        return n;
    };

    StartProgram();
    ASSERT_NO_FATAL_FAILURE(ReadApplication("KV999"));
    Do([&] { job->optForward->click(); });
    ASSERT_NO_FATAL_FAILURE(Analyse(vbYes));
    frmSectionResults* results = host.Loaded();
    SectionResults& list = results->Results();
    QCheckBox* totalBox = results->chkIncludeTotalNumPlans;
    if (!totalBox->isChecked()) totalBox->click();
    const std::string before = minute();
    ASSERT_EQ(listed(before, "2410"), 1);
    ASSERT_EQ(listed(before, "2411"), 1);
    ASSERT_NE(before.find("<strong>NOT ASSESSED (Incomplete data):</strong></dt>\r\n<dd>"), std::string::npos);
    ASSERT_NE(before.find("Total number of structures assessed = 11<"), std::string::npos);

    int16_t k = 1;
    while (k <= list.mRestrictedCount && list.mRestrictedResults[static_cast<size_t>(k)].PlanNo != "2410") ++k;
    ASSERT_LE(k, list.mRestrictedCount);
    list.mCurrentIndex = k;
    results->SetTab(0);
    results->DisplayResults();
    results->cmdChangeRestriction->click();
    QPointer<frmChangeRestriction> dialog = results->ChangeRestrictionDialog();
    ASSERT_TRUE(dialog);
    results->cmdNEXT->click();
    const ResultRecord& shown = list.mRestrictedResults[static_cast<size_t>(list.mCurrentIndex)];
    ASSERT_EQ(shown.PlanNo, "2411");
    ASSERT_EQ(shown.ResultCode, 13);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Change restriction for structure 2411");
    dialog->optUnrestrictedTravel->click();
    const std::vector<std::string> boxes = Do([&] { dialog->cmdOK->click(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The result of structure 2411 now on show, \"Incomplete data\", cannot be changed: only a "
                        "restriction worked out from the structure's load effects can be.\r\nNothing was changed.");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(minute(), before);

    // The control: back on 2410, the same OK takes it off the minute; the total stays.
    results->cmdPREVIOUS->click();
    ASSERT_EQ(list.mRestrictedResults[static_cast<size_t>(list.mCurrentIndex)].PlanNo, "2410");
    EXPECT_TRUE(Do([&] { dialog->cmdOK->click(); }).empty());
    EXPECT_TRUE(dialog->isHidden());
    const std::string after = minute();
    EXPECT_EQ(listed(after, "2410"), 0);
    EXPECT_EQ(listed(after, "2411"), 1);
    EXPECT_NE(after.find("Total number of structures assessed = 11<"), std::string::npos);
}

// Settings and design vehicles that would pass bridges the vehicle overloads, tried through
// the windows on KV999 forward. The girder factors typed 17, 17 and 21 (1.7, 1.7 and 2.1 with
// the decimal point slipped): OK names the factor and its range and applies nothing, so the
// minute still lists 1022 (1021 and 3106 too, as shipped). A girder factor of 17 or a width
// factor C1 of -1 in Defaults.txt: "Begin analysis" names the setting and the file. TS14,
// the design vehicle of 3106, given one axle of -100 kN: 3106 stays on the minute, not assessed.
TEST_F(AnalysedJobWindows, SettingsAndDesignVehiclesThatWouldPassBridgesAreNamed)
{
    const auto minute = [this] { return KV999Minute(); };
    const auto listed = [](const std::string& page, const std::string& plan) { return Listed(page, plan); };
    const auto analyseForward = [this] { ASSERT_NO_FATAL_FAILURE(AnalyseKV999Forward()); };
    const auto refusedToBegin = [this] { return KV999RefusedToBegin(); };
    const std::string settingsFile = (install.program / "Defaults.txt").string();
    const std::string settings = test::TempInstall::Read(install.program / "Defaults.txt");

    StartProgram();
    main->findChild<QAction*>("mnuLoadEffectFactors")->trigger();
    auto* options = static_cast<frmSectionOptions*>(main->Form("frmSectionOptions"));
    ASSERT_TRUE(options);
    const ProgramDefaults before = gDefaults;
    options->txtGF1->setText("17");
    options->txtGF2->setText("17");
    options->txtGF3->setText("21");
    std::vector<std::string> boxes = Do([&] { options->cmdOK->click(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "ERROR!  The girder factor GF1 is 17; it must be from 0 to 5 (the usual factors are 1.7 and "
                        "2.1).\r\nThe settings have not been applied.");
    EXPECT_TRUE(main->FormVisible("frmSectionOptions"));
    EXPECT_EQ(options->txtGF3->text().toStdString(), "21");
    EXPECT_EQ(gDefaults, before);
    options->cmdCancel->click();
    ProcessDeletes();

    ASSERT_NO_FATAL_FAILURE(analyseForward());
    std::string page = minute();
    for (const char* plan : {"1021", "1022", "3106"}) EXPECT_TRUE(listed(page, plan)) << plan;

    // The same slip, or a width factor of -1, made in the settings file by hand.
    const std::pair<const char*, std::string> spoiled[] = {
        {"GF1 = 17\r\n", "The girder factor GF1 is 17; it must be from 0 to 5 (the usual factors are 1.7 and 2.1)."},
        {"C1 = -1\r\n", "The width factor C1 (for axle widths up to W1) is -1; it must be greater than 0."},
    };
    for (const auto& [line, fault] : spoiled) {
        SCOPED_TRACE(line);
        test::TempInstall::Write(install.program / "Defaults.txt", settings + line);
        Restart();
        boxes = refusedToBegin();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "ERROR!  " + fault + "\r\nThe setting comes from " + settingsFile +
                                ": mend it there, or on the Options form.\r\nThe analysis cannot be run.");
    }
    test::TempInstall::Write(install.program / "Defaults.txt", settings);
    Restart();

    // TS14 of one axle of -100 kN, as a hand edit of the library leaves it.
    const fs::path list = install.database / "Design Vehicles.txt";
    const fs::path details = install.database / "Design Vehicles Details.txt";
    std::string listText = test::TempInstall::Read(list), detailText = test::TempInstall::Read(details);
    const std::string record = "(1958 drawings)  [DLA Type = NAASRA]\",\"3\"";
    ASSERT_NE(listText.find(record), std::string::npos);
    listText.replace(listText.find(record) + record.size() - 2, 1, "1");
    const std::string rows = "\"TS14\",\"1\",\"30\",\"0\"\r\n\"TS14\",\"2\",\"125\",\"4.27\"\r\n"
                             "\"TS14\",\"3\",\"125\",\"8.54\"\r\n";
    ASSERT_NE(detailText.find(rows), std::string::npos);
    detailText.replace(detailText.find(rows), rows.size(), "\"TS14\",\"1\",\"-100\",\"0\"\r\n");
    test::TempInstall::Write(list, listText);
    test::TempInstall::Write(details, detailText);
    ASSERT_NO_FATAL_FAILURE(analyseForward());
    page = minute();
    EXPECT_TRUE(NotAssessedForVehicleData(page, "3106"));
    EXPECT_TRUE(listed(page, "1022"));
}

// TS14 typed with spacings 0, 8.54 and -4.27, as a hand edit of the library leaves it (the
// editors refuse it), would judge Wattle Gully Bridge (3106) against axles out of place: it
// stays on KV999's minute, not assessed. Every NT moment reduction factor typed as 1000
// (the point lost) would take the vehicle off the NT timber deck 5003: KV999 with 5003 as
// an extra structure is refused with a box naming the table and its line. The shipped
// library and factors list 1021, 1022, 3106 and 5003.
TEST_F(AnalysedJobWindows, DesignVehiclesOutOfPlaceAndSlippedNTFactorsAreNamed)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(AnalyseKV999Forward("5003"));
    std::string page = KV999Minute();
    for (const char* plan : {"1021", "1022", "3106", "5003"}) EXPECT_TRUE(Listed(page, plan)) << plan;

    const fs::path nt = install.program / kNTTableFile;
    const std::string shippedNT = test::TempInstall::Read(nt);
    std::string slipped = shippedNT;
    for (const char* factor : {"1.000", "1.060", "1.120", "1.170", "1.250"})
        slipped.replace(slipped.find(std::string(",") + factor), std::strlen(factor) + 1, ",1000");
    test::TempInstall::Write(nt, slipped);
    const std::vector<std::string> boxes = KV999RefusedToBegin("5003");
    // The route description question, then the refusal.
    ASSERT_EQ(boxes.size(), 2u) << ::testing::PrintToString(boxes);
    EXPECT_EQ(boxes[0].rfind("The route description on the Job ID tab is:", 0), 0u) << boxes[0];
    EXPECT_EQ(boxes[1], "ERROR!  The factor table \"NT-FACT.DAT\" holds a factor above 2 (line 4): 1000.  A moment "
                        "reduction factor must be above 0 and at most 2 (the usual factors are 1 to 1.25).\r\n\r\n"
                        "The analysis cannot be run until the table is mended.");
    test::TempInstall::Write(nt, shippedNT);

    const fs::path details = install.database / "Design Vehicles Details.txt";
    std::string detailText = test::TempInstall::Read(details);
    const std::string rows = "\"TS14\",\"2\",\"125\",\"4.27\"\r\n\"TS14\",\"3\",\"125\",\"8.54\"\r\n";
    ASSERT_NE(detailText.find(rows), std::string::npos);
    detailText.replace(detailText.find(rows), rows.size(),
                       "\"TS14\",\"2\",\"125\",\"8.54\"\r\n\"TS14\",\"3\",\"125\",\"4.27\"\r\n");
    test::TempInstall::Write(details, detailText);
    ASSERT_NO_FATAL_FAILURE(AnalyseKV999Forward());
    page = KV999Minute();
    EXPECT_TRUE(NotAssessedForVehicleData(page, "3106"));
    for (const char* plan : {"1021", "1022"}) EXPECT_TRUE(Listed(page, plan)) << plan;
}

// Every way of beginning a new job leaves nothing of the job before it: not in the records,
// not in a box or grid of the four tabs; a job without a vehicle is then refused.
TEST_F(AnalysedJobWindows, ANewJobKeepsNothingOfTheJobBefore)
{
    struct Way {
        const char* what;
        std::function<void()> begin;
    };
    const Way ways[] = {
        {"File > New KV job", [this] { Do([&] { main->mnuNewJob_Click(); }); }},
        {"Clear all data & begin a new Application, Yes",
         [this] {
             ui.Dialog("frmMsgYesNo", [] { return int(vbYes); });
             job->Button("cmdBeginNewAppn")->click();
         }},
        {"the route commands' clearing question, Yes",
         [this] {
             ui.Answer(vbYes);
             ASSERT_TRUE(ClearingQuestion());
         }},
    };
    StartProgram();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // KV999: a crane of 7 axles on links with extra roads at both ends; the Route tab
        // shows one section, so the form remembers the whole route's name aside.
        ASSERT_NO_FATAL_FAILURE(ReadApplication("KV999"));
        Do([&] { job->SSTabMain->setCurrentIndex(2); });
        ASSERT_GT(gCurrentKVV.NumberOfAxles, 0);
        ASSERT_FALSE(gRouteHeader.ExtraRoadStart.empty());
        gJobOptions.ExtraStructures = "1021, 8201";
        job->SetExtraStructuresText("1021, 8201");
        ui.Clear();
        way.begin();
        // Each tab shown in turn reads the form back into the records.
        Do([&] {
            for (int tab : {1, 2, 3, 0}) job->SSTabMain->setCurrentIndex(tab);
        });

        EXPECT_EQ(gCurrentKVV.NumberOfAxles, 0);
        EXPECT_EQ(gCurrentKVV.Name, "");
        EXPECT_EQ(gCurrentKVV.GrossMass, 0);
        EXPECT_EQ(gJobID.KVVDescription, "");
        EXPECT_EQ(gJobID.RouteDescription, "");
        EXPECT_EQ(gRouteHeader.NumLinks, 0);
        EXPECT_EQ(gRouteHeader.RouteName, "");
        EXPECT_EQ(gRouteHeader.RouteNumber, "");
        EXPECT_EQ(gRouteHeader.ExtraRoadStart + gRouteHeader.ExtraRoadEnd, "");
        EXPECT_EQ(gJobOptions.ExtraStructures, "");
        EXPECT_NE(gJobID.KVNumber, "KV999");

        for (QLineEdit* box : {job->txtCompanyName, job->txtKVVDescription, job->txtRouteDescription, job->txtKVVName,
                               job->txtKVRouteName, job->txtRouteNumber, job->txtExtraStructures})
            EXPECT_EQ(box->text().trimmed().toStdString(), "") << box->objectName().toStdString();
        EXPECT_EQ(job->txtExtraRoads->text().trimmed().toStdString(), "");
        EXPECT_EQ(job->txtKVVNumberOfAxles->text().toStdString(), "0");
        EXPECT_EQ(job->grdAxleLoadData->Rows(), 1);
        for (int row = 1; row < job->grdRoute->Rows(); ++row)
            for (int col = 0; col < job->grdRoute->Cols(); ++col)
                EXPECT_EQ(job->grdRoute->TextMatrix(row, col), "") << row << "," << col;

        // A company, a vehicle description and a route, but no axles: the analysis is refused.
        Do([&] {
            job->SSTabMain->setCurrentIndex(0);
            job->txtCompanyName->setText("Crane Hire");
            job->txtKVVDescription->setText("5-axle mobile crane");
        });
        gRouteHeader.RouteNumber = "208";
        gRouteHeader.NumLinks = 3;
        ASSERT_TRUE(LoadStandardRoute());
        Do([&] { job->UpdateDisplay(); });
        ui.Clear();
        ui.Answer(vbOK);
        job->cmdAnalysePrintSolve_Click();
        ProcessDeletes();
        ASSERT_EQ(ui.Shown().size(), 1u);
        EXPECT_EQ(ui.Shown()[0].text, "WARNING! Essential route or vehicle data is either missing or incorrect.");
        EXPECT_EQ(gCurrentKVV.NumberOfAxles, 0);
        EXPECT_FALSE(host.Visible());
    }
}

// A crane 4.9 m high and 4 m wide on KV999's axles, both ways, Continue at every
// restriction prompt, saved beside the demo's applications as KV501 over link 007008 (0456,
// 3.9 m between its barriers, then 0457, a truss with a 4.6 m portal) and as KV502 over the
// selected structures 0456, 0457 and 6003 (clearances only, 4.85 m high). The minute counts
// each visit once, with its run's count and after a restart without it; and Change
// Restriction on 0457's outward moment result leaves the crane too tall for its portal.
TEST_F(AnalysedJobWindows, ACraneOverClearancesIsCountedOnceAVisitAndAnOverrideKeepsItsClearances)
{
    const fs::path folder = install.database / "Application";
    const auto append = [&](const char* file, const std::string& records) {
        test::TempInstall::Write(folder / file, test::TempInstall::Read(folder / file) + records);
    };
    const auto addCrane = [&](const std::string& kv, const std::string& route, const std::string& routeRecords,
                              const std::string& structures) {
        append("kva1.txt", "\"" + kv + "\",\"P26-0501\",\"" + route +
                               "\",\"Crane 4.9 m high, 4 m wide\",\"\",\"20/04/2026\",\"Corrin Heavy Haulage Pty "
                               "Ltd\",\"R. Tanner\"\r\n");
        append("kvr1.txt", "\"" + kv + "\",\"NA\",\"" + route + "\",\"1\",\"\",\"\"\r\n");
        append("kvr2.txt", "\"" + kv + "\",\"NA\",\"1\"," + routeRecords + "\r\n");
        append("kvv2.txt", "\"" + kv +
                               "\",\"MC702\",\"Crane 4.9 m high, 4 m wide\",\"7\",\"84\",\"823.2\",\"10.85\",\"4.9\","
                               "\"4\"\r\n");
        std::string axles;
        int axle = 0;
        for (const char* spacing : {"0", "1.65", "1.65", "2.6", "1.65", "1.65", "1.65"})
            axles += "\"" + kv + "\",\"MC702\",\"" + std::to_string(++axle) + "\",\"12\",\"" + spacing +
                     "\",\"3\",\"12\"\r\n";
        append("kvv3.txt", axles);
        append("kvoa.txt", "\"" + kv +
                               "\",\"False\",\"False\",\"2\",\"True\",\"1\",\"False\",\"3\",\"4\",\"True\","
                               "\"1.5\",\"140\"\r\n");
        append("vaz.txt", structures);
    };
    addCrane("KV501", "Coach Creek - Dunmore", "\"007008\",\"NA\",\"True\"", "");
    addCrane("KV502", kSelectedStructuresRoute, "\"999999\",\"N/A\",\"True\"",
             "\"KV502\",\"0456\"\r\n\"KV502\",\"0457\"\r\n\"KV502\",\"6003\"\r\n");

    const auto total = [](const std::string& page) {
        const std::string line = "Total number of structures assessed = ";
        const size_t at = page.find(line);
        return at == std::string::npos ? std::string("none")
                                       : page.substr(at + line.size(), page.find('<', at) - at - line.size());
    };
    // How often the page names structure `plan`, and how often under `condition`.
    const auto named = [](const std::string& page, const std::string& plan, const std::string& condition = "") {
        int n = 0;
        const std::string name = "&nbsp;[" + plan + "]";
        for (size_t at = page.find(name); at != std::string::npos; at = page.find(name, at + 1)) {
            const size_t line = page.rfind("<dt>&nbsp;&nbsp;<strong>", at);
            if (condition.empty() || page.compare(line, condition.size(), condition) == 0) ++n;
        }
        return n;
    };
    const auto minute = [this](const std::string& kv) {
        QCheckBox* box = host.Loaded()->chkIncludeTotalNumPlans;
        if (!box->isChecked()) box->click();
        Do([&] { main->mnuPrintMinute_Click(); });
        return test::TempInstall::Read(install.database / "Reports" / (kv + ".html"));
    };
    const std::string tooTall = "<dt>&nbsp;&nbsp;<strong>RESTRICTION: Vehicle exceeds overhead clearance of ";
    const std::string tooWide = "<dt>&nbsp;&nbsp;<strong>RESTRICTION: Vehicle exceeds horizontal clearance of 3.9 at";

    // 0456 is named for its width over the link; on the list of selected structures it is
    // then checked for moments, and its overload, found later, is what the minute says.
    const std::string overload = "<dt>&nbsp;&nbsp;<strong>OVERLOAD: Not permitted over";
    struct Case {
        const char* kv;
        const char* total;
        std::string of0456;
    };
    for (const Case& c : {Case{"KV502", "6", overload}, Case{"KV501", "4", tooWide}}) {
        SCOPED_TRACE(c.kv);
        StartProgram();
        ASSERT_NO_FATAL_FAILURE(ReadApplication(c.kv));
        ASSERT_EQ(gCurrentKVV.OverallHeight, 4.9);
        ASSERT_EQ(gJobOptions.TravelDirection, 2);
        ASSERT_NO_FATAL_FAILURE(Analyse());
        std::string page = minute(c.kv);
        EXPECT_EQ(total(page), c.total);
        // The control: both structures of the link named on both trips.
        EXPECT_EQ(named(page, "0456", c.of0456), 2) << page;
        EXPECT_EQ(named(page, "0457"), 2) << page;
        if (std::string(c.kv) == "KV502") {
            EXPECT_EQ(named(page, "6003", tooTall + "4.85 at"), 2) << page;
        }

        if (std::string(c.kv) == "KV501") {
            // 0457's outward moment result on show; Change Restriction to unrestricted travel.
            frmSectionResults* results = host.Loaded();
            SectionResults& list = results->Results();
            int16_t k = 1;
            while (k <= list.mRestrictedCount && !(list.mRestrictedResults[static_cast<size_t>(k)].PlanNo == "0457" &&
                                                   list.mRestrictedResults[static_cast<size_t>(k)].ResultCode < 6))
                ++k;
            ASSERT_LE(k, list.mRestrictedCount);
            list.mCurrentIndex = k;
            results->SetTab(0);
            results->DisplayResults();
            results->cmdChangeRestriction->click();
            frmChangeRestriction* dialog = results->ChangeRestrictionDialog();
            ASSERT_TRUE(dialog);
            dialog->optUnrestrictedTravel->click();
            EXPECT_TRUE(Do([&] { dialog->cmdOK->click(); }).empty());
            ASSERT_EQ(list.mRestrictedResults[static_cast<size_t>(k)].ChangedRestriction, "OK");
            page = minute(c.kv);
            EXPECT_EQ(named(page, "0457"), 2) << page;
            const size_t returnTrip = page.find("<h3><u>RETURN TRIP</u></h3>");
            ASSERT_NE(returnTrip, std::string::npos);
            EXPECT_EQ(named(page.substr(0, returnTrip), "0457", tooTall + "4.6 at"), 1) << page;
            EXPECT_EQ(named(page, "0456", c.of0456), 2);
            EXPECT_EQ(total(page), c.total);
        }

        // After a restart, from the log alone.
        Restart();
        fs::remove(install.temp / kRunCountFile);
        Do([&] { job->Button("cmdLoadLastAppn")->click(); });
        ASSERT_EQ(gJobID.KVNumber, c.kv);
        Do([&] { main->Toolbar1_ButtonClick(12); });
        ASSERT_TRUE(host.Visible());
        page = minute(c.kv);
        EXPECT_EQ(total(page), c.total);
        EXPECT_EQ(named(page, "0456", c.of0456), 2);
        EXPECT_EQ(named(page, "0457"), 2);

        delete main.data();
        ProcessDeletes();
        splash.reset();
        test::ResetStoreGlobals();
    }
}

// KV1000, a list of selected structures with extra roads at both ends, analysed and then
// saved over its stored record: its extra roads are saved with it, whether it is saved at
// once or after its results were reviewed (a read of its working copy); the Analysis
// Options tab shows them all along.
TEST_F(AnalysedJobWindows, ASelectedStructuresJobKeepsItsExtraRoadsWhenSavedAfterItsResultsAreReviewed)
{
    const std::string end = "Kerrin substation access road";
    const std::string newEnd = "Kerrin substation access road and Mallee Rd";
    struct Case {
        const char* what;
        std::function<void(frmMain&)> review;
        const std::string& end;
    };
    const Case cases[] = {
        {"saved at once", [](frmMain&) {}, end},
        {"Reports > Review & modify restrictions", [](frmMain& m) { m.mnuReviewRestrictions_Click(); }, end},
        {"toolbar: View Restrictions", [](frmMain& m) { m.Toolbar1_ButtonClick(12); }, end},
        // Roads entered again after the run are no part of its analysis: the results stand,
        // and the review keeps the roads now entered.
        {"roads entered again, then Review & modify restrictions",
         [&](frmMain& m) {
             ShowExtraRoads(&m, false);
             frmAddExtraRoad* form = ExtraRoadForm(&m);
             form->txtEndOfRoute->setPlainText(QString::fromStdString(newEnd));
             form->cmdAddExtraRoadOK->click();
             m.mnuReviewRestrictions_Click();
         },
         newEnd},
    };
    const fs::path routes = install.database / "Application" / "kvr1.txt";
    const auto kv1000Route = [&] {
        for (const std::string& line : ReadAllLines(routes))
            if (line.rfind("\"KV1000\",", 0) == 0) return line;
        return std::string();
    };
    const auto roadsField = [](const std::string& endRoad) {
        return ",\"Corrin port via Kerrin Hwy\",\"" + endRoad + "\"";
    };
    const std::string stored = kv1000Route();
    ASSERT_EQ(stored.substr(stored.size() - roadsField(end).size()), roadsField(end));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartProgram();
        ASSERT_NO_FATAL_FAILURE(ReadApplication("KV1000"));
        ASSERT_NO_FATAL_FAILURE(Analyse());
        EXPECT_TRUE(Do([&] { c.review(*main); }).empty());
        ASSERT_TRUE(host.Visible());
        EXPECT_EQ(gRouteHeader.ExtraRoadStart, "Corrin port via Kerrin Hwy");
        EXPECT_EQ(gRouteHeader.ExtraRoadEnd, c.end);

        Do([&] {
            main->mnuSaveCurrentKVApplication_Click();
            frmKVAExists* prompt = libraryForms.applicationExists.Window();
            ASSERT_TRUE(prompt);
            prompt->cmdContinue->click();
        });
        const std::string saved = kv1000Route();
        EXPECT_EQ(saved.rfind("\"KV1000\",\"NA\",", 0), 0u) << saved;
        const std::string roads = roadsField(c.end);
        EXPECT_EQ(saved.substr(saved.size() - std::min(saved.size(), roads.size())), roads) << saved;
        EXPECT_EQ(job->txtExtraRoads->text().toStdString(), "Corrin port via Kerrin Hwy " + c.end);
        // The results are still the job's own.
        EXPECT_TRUE(LogIsOfCurrentJob());

        delete main.data();
        ProcessDeletes();
        splash.reset();
        test::ResetStoreGlobals();
    }
}

// A job read, or the last one reloaded, shows its own route name, and the route question
// of its analysis offers that name, whatever the form showed of the job before.
TEST_F(AnalysedJobWindows, AJobReadOrReloadedKeepsItsOwnRouteName)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(ReadApplication("KV1000")); // its working copy: KV1000's
    Do([&] { job->Button("cmdLoadLastAppn")->click(); });
    Do([&] { job->SSTabMain->setCurrentIndex(2); });
    ASSERT_EQ(gRouteHeader.RouteName, kSelectedStructuresRoute);

    ASSERT_NO_FATAL_FAILURE(ReadApplication("KV999"));
    Do([&] {
        for (int tab : {0, 2, 3, 2}) job->SSTabMain->setCurrentIndex(tab);
        job->cmdDispFullRoute_Click();
    });
    EXPECT_EQ(gRouteHeader.RouteName, "Arlen - Tallow Creek");
    EXPECT_EQ(job->txtKVRouteName->text().toStdString(), "Arlen - Tallow Creek");

    test::LetItRun answers;
    answers.answerByTitle["Route Description Warning"] = vbCancel;
    SetUiBackend(&answers);
    job->cmdAnalysePrintSolve_Click();
    SetUiBackend(&ui);
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_NE(answers.boxes[0].find("description on the Route tab:\r\n  Arlen - Tallow Creek\r\n"), std::string::npos)
        << answers.boxes[0];
}

// KV999 analysed both ways: the minute through Review & modify restrictions names Hollow
// Gully Bridge (1022) and 8101 on both trips. A "Begin the analysis" that then stops before
// its run leaves the log as it was. While the route is still the one that log was written
// over, its results stay and give the same minute; once the links read again at the Begin
// have changed the route (another program deleted link 102103, or added a structure to it),
// the results end with their menus and every command that shows them refuses: no minute
// walks the new route against the old log. So too when the reload of Review & modify
// restrictions finds the link deleted, and when the Begin cannot write its log (as on a
// full disk). Begin again, the links as shipped, gives the first minute again.
TEST_F(AnalysedJobWindows, ABeginThatStopsBeforeItsRunNeverLeavesItsLogUnderAnotherRoute)
{
    const fs::path minuteFile = install.database / "Reports" / "KV999.html";
    const fs::path logFile = install.temp / "Log.dat";
    const fs::path dlaTable = install.program / kDLATableFile;
    const std::string dlaBytes = test::TempInstall::Read(dlaTable);
    const auto putBack = [&] {
        SetWriteFault(nullptr);
        test::TempInstall::Write(dlaTable, dlaBytes);
        SaveHollowGullyLink({"1022", "1187", "8101"});
    };
    // Review & modify restrictions, then Print > Minute: the boxes shown, and the minute.
    const auto reviewedMinute = [&](std::vector<std::string>& boxes) {
        fs::remove(minuteFile);
        boxes = Do([&] {
            main->mnuReviewRestrictions_Click();
            main->mnuPrintMinute_Click();
        });
        return fs::exists(minuteFile) ? test::TempInstall::Read(minuteFile) : std::string();
    };
    struct Stop {
        const char* what;
        std::function<void()> make;
        const char* refusal; // how the box that stops the Begin begins; no Begin without one
        bool resultsEnd;
        bool logKept = true;
    };
    const Stop stops[] = {
        {"a factor table missing, the links as the run took them", [&] { fs::remove(dlaTable); }, "ERROR!  ", false},
        {"a factor table missing, Arlen Creek Bridge added to link 102103 by another program",
         [&] {
             fs::remove(dlaTable);
             SaveHollowGullyLink({"1022", "1187", "8101", "2301"});
         },
         "ERROR!  ", true},
        {"link 102103 deleted by another program", [&] { ASSERT_TRUE(DeleteLinkRecords("102103", 2)); },
         "The analysis cannot begin: the route holds a link", true},
        // The reload of Review & modify restrictions reads the links too.
        {"link 102103 deleted by another program, no Begin", [&] { ASSERT_TRUE(DeleteLinkRecords("102103", 2)); },
         nullptr, true},
        // The run lets the last log go as it opens its own.
        {"the log cannot be written, as on a full disk",
         [&] { SetWriteFault([](const fs::path& file) { return file.filename() == "Log.dat"; }); },
         "ERROR!  The analysis log", true, false},
    };

    StartProgram();
    ASSERT_NO_FATAL_FAILURE(ReadApplication("KV999"));
    Do([&] { job->optBothDirections->click(); });
    ASSERT_NO_FATAL_FAILURE(Analyse(vbYes));
    std::vector<std::string> boxes;
    const std::string minute = reviewedMinute(boxes);
    // The control: both trips name the bridges of link 102103, the return trip its overload.
    const size_t returnTrip = minute.find("RETURN TRIP");
    ASSERT_NE(returnTrip, std::string::npos) << minute;
    for (const std::string& trip : {minute.substr(0, returnTrip), minute.substr(returnTrip)}) {
        EXPECT_TRUE(Listed(trip, "1022"));
        EXPECT_TRUE(Listed(trip, "8101"));
        EXPECT_NE(trip.find("OVERLOAD: Not permitted over</strong></dt>\r\n<dd>Hollow Gully Bridge&nbsp;[1022]"),
                  std::string::npos);
    }
    const std::string log = test::TempInstall::Read(logFile);

    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.what);
        ASSERT_TRUE(host.IsLoaded());
        ASSERT_NO_FATAL_FAILURE(stop.make());
        if (stop.refusal) {
            const std::vector<std::string> begun = Do([&] { main->mnuBeginAnalysis_Click(); });
            ASSERT_FALSE(begun.empty());
            EXPECT_EQ(begun.back().rfind(stop.refusal, 0), 0u) << begun.back();
            EXPECT_EQ(host.IsLoaded(), !stop.resultsEnd);
        }
        if (stop.logKept) {
            EXPECT_EQ(test::TempInstall::Read(logFile), log);
        }

        if (!stop.resultsEnd) {
            EXPECT_TRUE(host.IsLoaded());
            EXPECT_EQ(reviewedMinute(boxes), minute);
            EXPECT_EQ(boxes, std::vector<std::string>{});
        } else {
            EXPECT_EQ(reviewedMinute(boxes), "");
            EXPECT_EQ(boxes, (std::vector<std::string>{kNoResultsMessage, kNoResultsMessage}));
            EXPECT_FALSE(host.IsLoaded());
            EXPECT_FALSE(main->findChild<QAction*>("mnuPrintMinute")->isEnabled());
            for (const ResultCommand& command : ResultCommands()) {
                SCOPED_TRACE(command.name);
                launcher.launches.clear();
                EXPECT_EQ(Do([&] { command.run(*main); }), std::vector<std::string>{kNoResultsMessage});
                EXPECT_TRUE(launcher.launches.empty());
            }
            EXPECT_TRUE(MinutesWritten().empty());
        }
        if (stop.logKept) {
            EXPECT_EQ(test::TempInstall::Read(logFile), log);
        }

        // Begin again over the links as shipped: the first minute again.
        putBack();
        ASSERT_NO_FATAL_FAILURE(Analyse(vbYes));
        EXPECT_EQ(reviewedMinute(boxes), minute);
    }
}

// A box backend that lets every command run as LetItRun does and drives the additional
// structure data viewer, when a command opens it, through `viewer`.
struct ViewerRun : test::LetItRun {
    std::function<int()> viewer;
    int RunModal(const std::string& name, const std::function<int()>&) override
    {
        return name == "frmViewExtraPlanData" && viewer ? viewer() : 0;
    }
};

// Two programs on one installation: KV1000 (its Eastern Motorway Bridge 8202 continuous)
// and KV999 (over Kerrin Highway bridge 8201) analysed, KV999 last. Before each command the
// folder stays as KV999's run left it (the control), or another program puts over it
// KV1000's run, KV1000's working copy (the read of a job clears the envelope files), a run
// of KV999 of its own, or a run begun that never named its job. The results window's
// envelope lists and pages and the additional structure data show KV999's run alone;
// otherwise the command refuses with one box that says what the folder holds, lists and
// opens nothing, and the results end. The structure data, which only a run replaces, is
// judged with the log it was written beside.
TEST_F(AnalysedJobWindows, TheEnvelopesAndStructureDataShownAreTheHeldRunsOwn)
{
    StartProgram();
    std::map<std::string, std::string> kv1000Run, kv999Run;
    ASSERT_NO_FATAL_FAILURE(AnalyseKeepingFolder("KV1000", kv1000Run));
    // The control of the other job: its own results list its own envelopes of 8202.
    EXPECT_EQ(Do([&] { main->mnuFactoredMomentEnvelopes_Click(); }), std::vector<std::string>{});
    ASSERT_TRUE(host.Visible());
    EXPECT_EQ(host.Loaded()->Tab(), 2);
    ASSERT_GT(host.Loaded()->flbFactoredValues->count(), 0);
    EXPECT_EQ(host.Loaded()->flbFactoredValues->item(0)->text().toStdString().rfind("PN8202", 0), 0u);
    std::map<std::string, std::string> kv1000Copy;
    for (const auto& [name, bytes] : kv1000Run)
        if (name.rfind("kv", 0) == 0 || name == "vaz.txt") kv1000Copy[name] = bytes;
    ASSERT_NO_FATAL_FAILURE(AnalyseKeepingFolder("KV999", kv999Run));

    // What each list of the Detailed Results tab shows.
    const auto listed = [&] {
        std::vector<std::string> names;
        for (const QListWidget* list : {host.Loaded()->flbRawValues, host.Loaded()->flbFactoredValues})
            for (int i = 0; i < list->count(); ++i) names.push_back(list->item(i)->text().toStdString());
        return names;
    };
    // KV999's own envelopes (of 8201 among others), and none of KV1000's 8202.
    const auto ownFiles = [](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), "PN8201.ENV") != names.end() &&
               std::none_of(names.begin(), names.end(),
                            [](const std::string& name) { return name.rfind("PN8202", 0) == 0; });
    };
    // The viewer asked for 8201, then 8202: what it showed of each.
    std::vector<std::string> viewed;
    const auto viewer = [&] {
        frmViewExtraPlanData dialog(host.Loaded());
        for (const char* number : {"8201", "8202"}) {
            dialog.txtStructureNumber->setText(number);
            dialog.cmdGetExtraData->click();
            if (dialog.result() != 0) return dialog.result();
            viewed.push_back(dialog.txtExtraStructureData->toPlainText().toStdString());
        }
        return 0;
    };

    enum class Folder { AsLeft, OtherRun, OtherCopy, SameJobRun, RunBegun };
    const auto refusal = [](Folder folder) {
        // A run begun that never wrote its job (its log could not be written) names no job.
        if (folder == Folder::RunBegun)
            return std::string("NOTE! Another program on this installation has begun another run in the "
                               "temporary-files folder since the results of KV999 were made: the log and the files "
                               "of the run there are not these results'.\r\nKV999 is left as it stands here. Press "
                               "\"Begin the analysis\" to make its results again.");
        return folder == Folder::OtherRun    ? AnotherProgramsBox("KV999", PutThere::Run, "KV1000")
               : folder == Folder::OtherCopy ? AnotherProgramsBox("KV999", PutThere::WorkingCopy, "KV1000")
                                             : AnotherProgramsBox("KV999", PutThere::Run, "KV999");
    };
    struct Command {
        const char* name;
        std::function<void()> prepare; // before the folder changes
        std::function<void()> run;
        enum { Lists, Opens, Views } shows;
    };
    const Command commands[] = {
        {"Reports > Factored moment envelopes", [] {}, [&] { main->mnuFactoredMomentEnvelopes_Click(); },
         Command::Lists},
        {"Print > Unfactored M,V envelopes", [] {}, [&] { main->mnuPrintUnfactoredMVEnvelopes_Click(); },
         Command::Lists},
        {"toolbar: View Envelopes", [&] { host.Loaded()->SetTab(1); }, [&] { main->Toolbar1_ButtonClick(14); },
         Command::Lists},
        {"results window: the Detailed Results tab", [&] { host.Loaded()->SetTab(1); },
         [&] { host.Loaded()->SSTabMain->setCurrentIndex(2); }, Command::Lists},
        {"results window: View Envelope of the factored file chosen",
         [&] {
             host.Loaded()->SetTab(2);
             const auto items = host.Loaded()->flbFactoredValues->findItems("PN8201.ENV", Qt::MatchExactly);
             ASSERT_EQ(items.size(), 1);
             host.Loaded()->flbFactoredValues->setCurrentItem(items.front());
         },
         [&] { host.Loaded()->cmdVFactored->click(); }, Command::Opens},
        {"results window: View additional structure data", [] {}, [&] { host.Loaded()->cmdViewExtraPlanData->click(); },
         Command::Views},
    };
    for (const Command& command : commands) {
        for (const Folder folder :
             {Folder::AsLeft, Folder::OtherRun, Folder::OtherCopy, Folder::SameJobRun, Folder::RunBegun}) {
            SCOPED_TRACE(std::string(command.name) + (folder == Folder::AsLeft       ? ", as KV999's run left it"
                                                      : folder == Folder::OtherRun   ? ", KV1000's run put over it"
                                                      : folder == Folder::OtherCopy  ? ", KV1000's copy put over it"
                                                      : folder == Folder::SameJobRun ? ", KV999 run again over it"
                                                                                     : ", a run begun over it"));
            ASSERT_TRUE(host.Visible());
            Do([&] { command.prepare(); });
            if (folder == Folder::OtherRun || folder == Folder::SameJobRun) {
                for (const fs::directory_entry& file : fs::directory_iterator(install.temp)) fs::remove(file.path());
                for (const auto& [name, bytes] : folder == Folder::OtherRun ? kv1000Run : kv999Run)
                    test::TempInstall::Write(install.temp / name, bytes);
            } else if (folder == Folder::OtherCopy) {
                for (const fs::directory_entry& file : fs::directory_iterator(install.temp)) {
                    const std::string extension = UCase(file.path().extension().string());
                    if (extension == ".ENV" || extension == ".OUT" || extension == ".HTML") fs::remove(file.path());
                }
                for (const auto& [name, bytes] : kv1000Copy) test::TempInstall::Write(install.temp / name, bytes);
            } else if (folder == Folder::RunBegun) {
                fs::remove(install.temp / kLogJobFile);
            }
            launcher.launches.clear();
            viewed.clear();
            fs::remove(install.temp / "FactoredMoments.html");

            ViewerRun answers;
            answers.viewer = viewer;
            SetUiBackend(&answers);
            command.run();
            ProcessDeletes();
            SetUiBackend(&ui);

            // What the run logged beside its log stays the run's while the log does: a copy
            // alone, which clears the envelope files, leaves both as they were.
            const bool refused =
                folder != Folder::AsLeft && !(folder == Folder::OtherCopy && command.shows == Command::Views);
            if (refused) {
                EXPECT_EQ(answers.boxes, std::vector<std::string>{refusal(folder)});
                EXPECT_FALSE(host.IsLoaded());
                EXPECT_TRUE(launcher.launches.empty());
                EXPECT_TRUE(viewed.empty());
                EXPECT_FALSE(fs::exists(install.temp / "FactoredMoments.html"));
                EXPECT_EQ(gJobID.KVNumber, "KV999");
                // KV999's own results again, for the next case.
                ASSERT_NO_FATAL_FAILURE(Analyse(vbYes));
                continue;
            }
            EXPECT_EQ(answers.boxes, std::vector<std::string>{});
            ASSERT_TRUE(host.Visible());
            switch (command.shows) {
            case Command::Lists:
                EXPECT_EQ(host.Loaded()->Tab(), 2);
                EXPECT_TRUE(ownFiles(listed())) << testing::PrintToString(listed());
                break;
            case Command::Opens:
                ASSERT_EQ(launcher.launches.size(), 1u);
                EXPECT_EQ(fs::path(launcher.launches[0].back()).filename(), "FactoredMoments.html");
                EXPECT_NE(test::TempInstall::Read(install.temp / "FactoredMoments.html").find("8201"),
                          std::string::npos);
                break;
            case Command::Views:
                ASSERT_EQ(viewed.size(), 2u);
                EXPECT_NE(viewed[0], "No data for this structure number!");
                EXPECT_EQ(viewed[1], "No data for this structure number!");
                break;
            }
        }
    }
}

} // namespace
} // namespace orvex
