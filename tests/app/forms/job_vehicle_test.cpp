// A job is assessed with its own vehicle and the values of that vehicle, driven through the
// program's windows over a copy of the demo installation, several jobs in one program as
// an engineer does them: the load-ratio panel's second vehicle never enters the job, however
// the study ends; a command that begins or reads a job closes the panel, so nothing of the
// job before is written into the new one; and the distribution-factor axle width is the
// widest axle of the vehicle the job holds unless the engineer typed one for it, so that a
// second job is assessed and saved as the same job in a fresh program.
#include "app/forms/startup_fixture.h"

#include "analysis/analysis_log.h"
#include "analysis/forms/analysis_forms.h"
#include "app/forms/frmSelectKVAppn.h"
#include "app/forms/frmSelectKVVeh.h"
#include "app/forms/library_forms.h"
#include "app/main_commands.h"
#include "app/job_entry_model.h"
#include "network/forms/frmAddExtraPlans.h"
#include "platform/record_file.h"
#include "results/forms/results_window_host.h"
#include "store/job.h"
#include "store/last_run_job.h"
#include "store/routes.h"
#include "support/let_it_run.h"
#include "vehicles/forms/frmLoadRatioPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>
#include <map>

namespace orvex {
namespace {

namespace fs = std::filesystem;
using Text = std::vector<std::string>;

const char* const kMC501 = "5-axle all-terrain mobile crane (220 t class)";
const char* const kMC702 = "7-axle all-terrain mobile crane (400 t class)";
const char* const kPT2304 = "Prime mover and 20-line platform trailer (boiler module 280 t)";
const char* const kST0705 = "Prime mover and quad-axle drop-deck semi-trailer";

class JobVehicle : public test::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        CopyDemoInstallation();
        WriteSecurityFile("kmorris");
        StartProgram();
        main->ShowForm("frmSectionEntry");
    }
    void TearDown() override
    {
        if (frmLoadRatioPanel* panel = Panel()) delete panel;
        StartupFixture::TearDown();
    }

    // A user's action, its questions answered as an engineer letting it go on would; the
    // texts of the boxes it showed.
    Text Do(const std::function<void()>& action, int routeAnswer = vbNo)
    {
        test::LetItRun answers;
        answers.answerByTitle["Route Description Warning"] = routeAnswer;
        SetUiBackend(&answers);
        action();
        ProcessDeletes();
        SetUiBackend(&ui);
        return answers.boxes;
    }
    // The row of a list whose first column reads `text` made current.
    static void SelectRow(FlexGrid* grid, const std::string& text)
    {
        int row = 1;
        while (row < grid->Rows() && grid->TextMatrix(row, 0) != text) ++row;
        ASSERT_LT(row, grid->Rows()) << text;
        grid->SetRow(row);
    }
    // The Kavari vehicle list (opened by `open`, else Vehicle > Select from the database)
    // answered with OK on vehicle `number`, or with Cancel when `number` is empty.
    void Pick(const std::string& number, const std::function<void()>& open = {})
    {
        Do([&] {
            if (open) open();
            else main->mnuSelectVehicleFromDB_Click();
        });
        frmSelectKVVeh* list = forms.vehicles.Window();
        ASSERT_TRUE(list && list->isVisible());
        if (number.empty()) {
            Do([&] { list->cmdCancel_Click(); });
            return;
        }
        ASSERT_NO_FATAL_FAILURE(SelectRow(list->itGridKVVehicles, number));
        Do([&] { list->cmdOK_Click(); });
    }
    // The job's route: standard route `number` of `links` links.
    void Route(const std::string& number, int links)
    {
        gRouteHeader.RouteNumber = number;
        gRouteHeader.NumLinks = static_cast<int16_t>(links);
        ASSERT_TRUE(LoadStandardRoute());
        Do([&] { job->UpdateDisplay(); });
    }
    static frmLoadRatioPanel* Panel()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmLoadRatioPanel*>(w); p && p->isVisible()) return p;
        return nullptr;
    }
    // Vehicle tab > Load Ratios, a single span of 10 m, two vehicles, not the same: the
    // panel asks for its second vehicle.
    frmLoadRatioPanel* OpenPanelForASecondVehicle()
    {
        Do([&] {
            job->SSTabMain->setCurrentIndex(1);
            job->Button("cmdCalcLoadRatios")->click();
        });
        frmLoadRatioPanel* panel = Panel();
        if (!panel) return nullptr;
        panel->optSingleSpan->setChecked(true);
        panel->txtSingleSpan->setText("10");
        panel->chkUseTwoKVvehicles->setChecked(true);
        panel->chk2ndVehSameAs1->setChecked(false);
        return panel;
    }
    // "Get Second Vehicle", the list answered on `number` (Cancel when empty).
    void SecondVehicle(frmLoadRatioPanel* panel, const std::string& number)
    {
        Pick(number, [panel] { panel->cmdGet2ndVehicle->click(); });
    }
    // The pair the last study compared, as its results file names it.
    std::string StudiedPair() const
    {
        const Text lines = ReadAllLines(install.temp / "LoadRatioResults.txt");
        return lines.size() > 1 ? lines[1] : "";
    }
    // Analysis > Begin analysis, run to its end; the vehicle description its job file names.
    std::string Begin()
    {
        Do([&] { main->mnuBeginAnalysis_Click(); });
        for (const std::string& line : ReadAllLines(install.temp / kLogJobFile))
            if (line.rfind("KVVDescription=", 0) == 0) return line.substr(15);
        return "";
    }
    // The job as the form shows it and the records hold it: the vehicle named `name`.
    void ExpectTheJobsVehicle(const std::string& name) const
    {
        EXPECT_EQ(gCurrentKVV.Name, name);
        EXPECT_EQ(gJobID.KVVDescription, name);
        EXPECT_EQ(job->txtKVVName->text().toStdString(), name);
        EXPECT_EQ(job->txtKVVDescription->text().toStdString(), name);
        EXPECT_EQ(job->txtKVVNumberOfAxles->text().toStdString(), std::to_string(gCurrentKVV.NumberOfAxles));
        EXPECT_EQ(job->grdAxleLoadData->Rows(), gCurrentKVV.NumberOfAxles + 1);
    }
    void NewJob()
    {
        Do([&] { main->mnuNewJob_Click(); });
    }
    // File > Load a previous job, application `kv`.
    void Read(const std::string& kv)
    {
        Do([&] { main->mnuLoadPreviousJob_Click(); });
        frmSelectKVAppn* list = forms.applications.Window();
        ASSERT_TRUE(list);
        ASSERT_NO_FATAL_FAILURE(SelectRow(list->itGridKVApps, kv));
        Do([&] { list->cmdLoadApplication_Click(); });
        ASSERT_EQ(gJobID.KVNumber, kv);
    }
    std::string DFWidthShown() const { return job->txtDFAxleWidth->text().toStdString(); }
    void Save(const std::string& kv)
    {
        Do([&] {
            job->SSTabMain->setCurrentIndex(0);
            job->txtKVNumber->setText(QString::fromStdString(kv));
            job->txtCompanyName->setText("Beta Cranes");
            job->Button("cmdSaveApplicationToDB")->click();
        });
    }
    // The lines of a saved-application file for `kv`, with the number left out.
    std::string SavedLines(const char* file, const std::string& kv) const
    {
        std::string lines;
        for (const std::string& line : ReadAllLines(install.database / "Application" / file))
            if (line.rfind("\"" + kv + "\",", 0) == 0) lines += line.substr(kv.size() + 3) + "\n";
        return lines;
    }

    LibraryForms forms;
    RecordingLauncher launcher; // the study's pages are not opened
    AnalysisForms analysisForms;
    ResultsWindowHost host;
};

// ---- The panel's second vehicle --------------------------------------------------------------

// MC501 over route 208, the second vehicle PT2304 picked in the panel; then each way the
// study ends, and Begin with the panel still open where it is: the job's vehicle shows on the
// Vehicle tab at once and is the one assessed and written for the run.
TEST_F(JobVehicle, EveryWayAStudyEndsLeavesTheJobsVehicleToBeAssessed)
{
    struct Way {
        const char* what;
        std::function<void(frmLoadRatioPanel*)> end;
        bool panelStays;
    };
    const Way ways[] = {
        {"Analyse", [this](frmLoadRatioPanel* p) { Do([&] { p->cmdBeginAnalysis->click(); }); }, true},
        {"Analyse refused (span not a number)",
         [this](frmLoadRatioPanel* p) {
             p->txtSingleSpan->setText("ten");
             const Text boxes = Do([&] { p->cmdBeginAnalysis->click(); });
             ASSERT_EQ(boxes.size(), 1u);
             EXPECT_NE(boxes[0].find("is not a number"), std::string::npos) << boxes[0];
         },
         true},
        {"Close", [this](frmLoadRatioPanel* p) { Do([&] { p->cmdClose->click(); }); }, false},
        {"the close box", [this](frmLoadRatioPanel* p) { Do([&] { p->close(); }); }, false},
        {"nothing yet", [](frmLoadRatioPanel*) {}, true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        NewJob();
        ASSERT_NO_FATAL_FAILURE(Pick("MC501"));
        ASSERT_NO_FATAL_FAILURE(Route("208", 3));
        frmLoadRatioPanel* panel = OpenPanelForASecondVehicle();
        ASSERT_TRUE(panel);
        ASSERT_NO_FATAL_FAILURE(SecondVehicle(panel, "PT2304"));
        EXPECT_EQ(panel->lblSecondVehTitle->text().toStdString(), kPT2304);
        ExpectTheJobsVehicle(kMC501);
        way.end(panel);
        ProcessDeletes();
        EXPECT_EQ(Panel() != nullptr, way.panelStays);
        ExpectTheJobsVehicle(kMC501);
        // A look at the Job ID tab reads the form back, then Begin.
        Do([&] { job->SSTabMain->setCurrentIndex(0); });
        EXPECT_EQ(Begin(), kMC501);
        ExpectTheJobsVehicle(kMC501);
        EXPECT_EQ(gCurrentKVV.NumberOfAxles, 5);
        if (Panel()) {
            // A second study still compares the job's vehicle with the one the panel names.
            Panel()->txtSingleSpan->setText("10");
            Do([&] { Panel()->cmdBeginAnalysis->click(); });
            EXPECT_EQ(StudiedPair(), std::string("\"") + kMC501 + " and " + kPT2304 + " at headway of 17 m\"");
            Do([&] { Panel()->cmdClose->click(); });
        }
        ExpectTheJobsVehicle(kMC501);
    }
}

// Cancel in the second-vehicle list changes nothing: after a study with PT2304 the next study
// compares the same pair; before any pick the study is refused.
TEST_F(JobVehicle, CancelInTheSecondVehicleListChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Pick("MC501"));
    frmLoadRatioPanel* panel = OpenPanelForASecondVehicle();
    ASSERT_TRUE(panel);
    ASSERT_NO_FATAL_FAILURE(SecondVehicle(panel, ""));
    EXPECT_EQ(panel->lblSecondVehTitle->text().toStdString(), kSecondVehiclePrompt);
    EXPECT_EQ(Do([&] { panel->cmdBeginAnalysis->click(); }), Text{"A second comparison vehicle has not been entered!"});

    ASSERT_NO_FATAL_FAILURE(SecondVehicle(panel, "PT2304"));
    Do([&] { panel->cmdBeginAnalysis->click(); });
    const std::string pair = std::string("\"") + kMC501 + " and " + kPT2304 + " at headway of 17 m\"";
    EXPECT_EQ(StudiedPair(), pair);
    const std::string results = test::TempInstall::Read(install.temp / "LoadRatioResults.txt");

    ASSERT_NO_FATAL_FAILURE(SecondVehicle(panel, ""));
    EXPECT_EQ(panel->lblSecondVehTitle->text().toStdString(), kPT2304);
    EXPECT_EQ(Do([&] { panel->cmdBeginAnalysis->click(); }), Text{});
    EXPECT_EQ(StudiedPair(), pair);
    EXPECT_EQ(test::TempInstall::Read(install.temp / "LoadRatioResults.txt"), results);
    ExpectTheJobsVehicle(kMC501);

    // "Get Second Vehicle", then the list asked for again by Vehicle > Select from the
    // database: the pick is the job's, and the panel names and studies it with PT2304.
    Do([&] { panel->cmdGet2ndVehicle->click(); });
    ASSERT_NO_FATAL_FAILURE(Pick("MC702"));
    ExpectTheJobsVehicle(kMC702);
    EXPECT_EQ(panel->windowTitle().toStdString(), std::string("Load Ratios Module:  ") + kMC702);
    EXPECT_EQ(panel->lblSecondVehTitle->text().toStdString(), kPT2304);
    Do([&] { panel->cmdBeginAnalysis->click(); });
    EXPECT_EQ(StudiedPair(), std::string("\"") + kMC702 + " and " + kPT2304 + " at headway of 17 m\"");
}

// Job 1 (MC501) with the panel's second vehicle MC702 and the panel left open; then each
// command that begins or reads a job: the panel closes with the job before, the vehicle list
// it opened too, and the new job keeps its own vehicle however its panel is used.
TEST_F(JobVehicle, ACommandThatBeginsOrReadsAJobLeavesNothingOfTheJobBefore)
{
    struct Way {
        const char* what;
        std::function<void()> begin;
        const char* vehicle; // the new job's vehicle (picked from the library for an empty job)
    };
    const Way ways[] = {
        {"File > New KV job", [this] { NewJob(); }, kST0705},
        {"Clear all data, Yes",
         [this] {
             ui.Dialog("frmMsgYesNo", [] { return int(vbYes); });
             job->Button("cmdBeginNewAppn")->click();
             ProcessDeletes();
         },
         kST0705},
        {"a saved application read", [this] { Read("KV999"); }, nullptr},
        // The working copy is the job before's own, read back whole.
        {"Load the last Application", [this] { Do([&] { job->Button("cmdLoadLastAppn")->click(); }); }, kMC501},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        ASSERT_NO_FATAL_FAILURE(Read("KV999"));
        const std::string kv999Vehicle = gCurrentKVV.Name;
        NewJob();
        ASSERT_NO_FATAL_FAILURE(Pick("MC501"));
        frmLoadRatioPanel* panel = OpenPanelForASecondVehicle();
        ASSERT_TRUE(panel);
        ASSERT_NO_FATAL_FAILURE(SecondVehicle(panel, "MC702"));
        EXPECT_EQ(panel->windowTitle().toStdString(), std::string("Load Ratios Module:  ") + kMC501);
        // Asked for a second vehicle again, the list left open.
        Do([&] { panel->cmdGet2ndVehicle->click(); });
        ASSERT_TRUE(forms.vehicles.Window() && forms.vehicles.Window()->isVisible());

        way.begin();
        ProcessDeletes();
        EXPECT_EQ(Panel(), nullptr);
        EXPECT_FALSE(forms.vehicles.Window() && forms.vehicles.Window()->isVisible());
        if (gCurrentKVV.NumberOfAxles == 0) {
            ASSERT_NO_FATAL_FAILURE(Pick("ST0705"));
        }
        const std::string vehicle = way.vehicle ? way.vehicle : kv999Vehicle;
        ExpectTheJobsVehicle(vehicle);
        // The new job's own panel names its vehicle and studies it; closed, the job's vehicle stays.
        panel = OpenPanelForASecondVehicle();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->windowTitle().toStdString(), "Load Ratios Module:  " + vehicle);
        EXPECT_EQ(panel->lblSecondVehTitle->text().toStdString(), kSecondVehiclePrompt);
        Do([&] { panel->cmdClose->click(); });
        Do([&] { job->SSTabMain->setCurrentIndex(0); });
        ExpectTheJobsVehicle(vehicle);
    }
}

// ---- The distribution-factor axle width ------------------------------------------------------

// The width is the widest axle of the vehicle the job holds: a fresh program's ST0705 2.5 m,
// MC702 3 m, ST0705 again 2.5 m within the job and after File > New KV job. A width typed for
// the job's vehicle stays with it, is saved and read back with it, and goes when the job is
// given another vehicle.
TEST_F(JobVehicle, TheDFAxleWidthFollowsTheVehicleUnlessTypedForIt)
{
    ASSERT_NO_FATAL_FAILURE(Pick("ST0705"));
    EXPECT_EQ(DFWidthShown(), "2.5");
    ASSERT_NO_FATAL_FAILURE(Pick("MC702"));
    EXPECT_EQ(DFWidthShown(), "3");
    ASSERT_NO_FATAL_FAILURE(Pick("ST0705"));
    EXPECT_EQ(DFWidthShown(), "2.5");
    ASSERT_NO_FATAL_FAILURE(Pick("MC702"));
    NewJob();
    EXPECT_EQ(DFWidthShown(), "0");
    EXPECT_EQ(job->txtDFNumbTyres->text().toStdString(), "4");
    ASSERT_NO_FATAL_FAILURE(Pick("ST0705"));
    EXPECT_EQ(DFWidthShown(), "2.5");

    // Typed for ST0705 with 6 tyres: kept through the tabs, saved and read back.
    Do([&] {
        job->SSTabMain->setCurrentIndex(3);
        job->txtDFAxleWidth->setText("2.7");
        job->txtDFNumbTyres->setText("6");
        job->SSTabMain->setCurrentIndex(1);
        job->SSTabMain->setCurrentIndex(3);
    });
    EXPECT_EQ(DFWidthShown(), "2.7");
    EXPECT_EQ(gJobOptions.DFAxleWidth, 2.7);
    Save("KV3100");
    EXPECT_EQ(SavedLines("kvoa.txt", "KV3100").substr(0, 48),
              "\"False\",\"False\",\"0\",\"True\",\"1\",\"False\",\"2.7\",\"6\"");
    NewJob();
    ASSERT_NO_FATAL_FAILURE(Read("KV3100"));
    EXPECT_EQ(DFWidthShown(), "2.7");
    EXPECT_EQ(job->txtDFNumbTyres->text().toStdString(), "6");
    Do([&] { job->SSTabMain->setCurrentIndex(1); });
    EXPECT_EQ(gJobOptions.DFAxleWidth, 2.7);
    // Another vehicle: its own widest axle and the usual tyres.
    ASSERT_NO_FATAL_FAILURE(Pick("MC702"));
    EXPECT_EQ(DFWidthShown(), "3");
    EXPECT_EQ(job->txtDFNumbTyres->text().toStdString(), "4");
    // A width typed before the job has a vehicle is the width of the vehicle it then gets.
    NewJob();
    Do([&] {
        job->SSTabMain->setCurrentIndex(3);
        job->txtDFAxleWidth->setText("2.8");
        job->SSTabMain->setCurrentIndex(1);
    });
    ASSERT_NO_FATAL_FAILURE(Pick("ST0705"));
    EXPECT_EQ(DFWidthShown(), "2.8");
}

// ST0705 over route 31 with the structures' own distribution factors, run and saved in one
// program after a job with MC702, and after MC702 changed to ST0705 within a job; then in a
// fresh program: the same log, job file and saved records (structure 8103 assessed with
// ST0705's 2.5 m row, never MC702's 3 m one).
TEST_F(JobVehicle, ASecondJobIsAssessedAndSavedAsInAFreshProgram)
{
    std::string begunAs;
    const auto st0705Over31 = [&](const std::string& kv) {
        ASSERT_NO_FATAL_FAILURE(Route("31", 4));
        Do([&] {
            job->SSTabMain->setCurrentIndex(3);
            job->chkUseDefaultDFs->setChecked(false);
        });
        begunAs = gJobID.KVNumber;
        Begin();
        Save(kv);
    };
    struct Run {
        std::string log, jobFile, options, vehicle, axles;
    };
    // The KV number a job was begun and saved under left out (the vehicle takes it too).
    const auto runOf = [this](const std::string& begunAs, const std::string& kv) {
        const auto without = [](std::string text, const std::string& number) {
            for (size_t at = text.find(number); at != std::string::npos; at = text.find(number))
                text.replace(at, number.size(), "KV");
            return text;
        };
        return Run{without(test::TempInstall::Read(install.temp / kLogFile), begunAs),
                   without(test::TempInstall::Read(install.temp / kLogJobFile), begunAs), SavedLines("kvoa.txt", kv),
                   without(SavedLines("kvv2.txt", kv), kv), without(SavedLines("kvv3.txt", kv), kv)};
    };
    struct Way {
        const char* what;
        std::function<void()> before;
    };
    const Way ways[] = {
        {"after a job with MC702",
         [this] {
             ASSERT_NO_FATAL_FAILURE(Pick("MC702"));
             ASSERT_NO_FATAL_FAILURE(Route("31", 4));
             EXPECT_EQ(DFWidthShown(), "3");
             Begin();
             NewJob();
             ASSERT_NO_FATAL_FAILURE(Pick("ST0705"));
         }},
        {"MC702 changed to ST0705 within the job",
         [this] {
             NewJob();
             ASSERT_NO_FATAL_FAILURE(Pick("MC702"));
             ASSERT_NO_FATAL_FAILURE(Pick("ST0705"));
         }},
    };
    std::vector<Run> seconds;
    int n = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Never the next number a new job is given, so the vehicle takes the number typed.
        const std::string kv = "KV32" + std::to_string(++n) + "1";
        ASSERT_NO_FATAL_FAILURE(way.before());
        ASSERT_NO_FATAL_FAILURE(st0705Over31(kv));
        seconds.push_back(runOf(begunAs, kv));
    }

    // A fresh program on the same folders.
    delete main.data();
    ProcessDeletes();
    splash.reset();
    test::ResetStoreGlobals();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    main->ShowForm("frmSectionEntry");
    ASSERT_NO_FATAL_FAILURE(Pick("ST0705"));
    ASSERT_NO_FATAL_FAILURE(st0705Over31("KV3201"));
    const Run fresh = runOf(begunAs, "KV3201");
    ASSERT_FALSE(fresh.log.empty());
    EXPECT_NE(fresh.jobFile.find("DistributionFactors=no,2.5,4"), std::string::npos) << fresh.jobFile;
    for (size_t i = 0; i < seconds.size(); ++i) {
        SCOPED_TRACE(ways[i].what);
        EXPECT_EQ(seconds[i].log, fresh.log);
        EXPECT_EQ(seconds[i].jobFile, fresh.jobFile);
        EXPECT_EQ(seconds[i].options, fresh.options);
        EXPECT_EQ(seconds[i].vehicle, fresh.vehicle);
        EXPECT_EQ(seconds[i].axles, fresh.axles);
    }
}

// ---- What the engineer typed on the Analysis Options tab -------------------------------------

// KV999 read, a load factor typed and "Use default distribution factors only" ticked on the
// tab; then "Add extra structures .." and the working-stress factor changed: what was typed
// stays on the tab and reaches the job.
TEST_F(JobVehicle, DialogsOfTheAnalysisOptionsTabKeepWhatWasTypedThere)
{
    ASSERT_NO_FATAL_FAILURE(Read("KV999"));
    ASSERT_FALSE(gJobOptions.DefaultDFsOnly);
    Do([&] {
        job->SSTabMain->setCurrentIndex(3);
        job->txtULF->setText("1.7");
        job->chkUseDefaultDFs->setChecked(true);
    });
    Do([&] {
        ShowAddExtraPlans(job);
        frmAddExtraPlans* dialog = frmAddExtraPlans::Current();
        ASSERT_NE(dialog, nullptr);
        dialog->txtExtraPlansList->setText("1021");
        dialog->cmdOK->click();
    });
    EXPECT_EQ(gJobOptions.ExtraStructures, "1021");
    EXPECT_EQ(job->txtULF->text().toStdString(), "1.7");
    EXPECT_TRUE(job->chkUseDefaultDFs->isChecked());
    EXPECT_EQ(gJobOptions.ULF, 1.7);
    EXPECT_TRUE(gJobOptions.DefaultDFsOnly);

    Do([&] { job->txtULF->setText("1.6"); });
    Do([&] { EXPECT_TRUE(JobEntry().ChangeFactorOk("130")); });
    EXPECT_EQ(gJobOptions.WSF, 130);
    EXPECT_EQ(job->txtULF->text().toStdString(), "1.6");
    EXPECT_EQ(gJobOptions.ULF, 1.6);
}

// A job saved and then analysed again without a change, a load-ratio study with a second
// vehicle in between or not, is the job saved: "Load the last Application" reads the
// working copy without asking to save it first.
TEST_F(JobVehicle, TheLastApplicationIsLoadedWithoutAQuestionAfterAnUnchangedJobWasAnalysed)
{
    struct Way {
        const char* what;
        int routeAnswer; // to the route description question
        bool tabButton;  // "Begin the analysis" on the tab, else Analysis > Begin analysis
        bool study;      // a study with the second vehicle PT2304 after the save
    };
    const Way ways[] = {{"the menu, the route's name", vbNo, false, false},
                        {"the menu, the Job ID tab's description", vbYes, false, false},
                        {"the tab's button, the route's name", vbNo, true, false},
                        {"the tab's button, the Job ID tab's description", vbYes, true, false},
                        {"a study, the menu", vbNo, false, true},
                        {"a study, the tab's button", vbNo, true, true}};
    int n = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // A saved application read, or a new job made from the library and a standard route.
        if (n % 2 == 0) {
            ASSERT_NO_FATAL_FAILURE(Read("KV999"));
        } else {
            NewJob();
            ASSERT_NO_FATAL_FAILURE(Pick("MC501"));
            ASSERT_NO_FATAL_FAILURE(Route("208", 3));
        }
        const std::string kv = "KV33" + std::to_string(++n) + "1";
        const auto begin = [&] {
            Do(
                [&] {
                    if (way.tabButton) job->Button("cmdAnalysePrintSolve")->click();
                    else main->mnuBeginAnalysis_Click();
                },
                way.routeAnswer);
        };
        begin();
        Save(kv);
        ASSERT_TRUE(gApplicationSaved);
        if (way.study) {
            frmLoadRatioPanel* panel = OpenPanelForASecondVehicle();
            ASSERT_TRUE(panel);
            ASSERT_NO_FATAL_FAILURE(SecondVehicle(panel, "PT2304"));
            Do([&] { panel->cmdBeginAnalysis->click(); });
            Do([&] { panel->cmdClose->click(); });
            if (way.tabButton) Do([&] { job->SSTabMain->setCurrentIndex(3); });
        }
        begin();
        const Text boxes = Do([&] { job->Button("cmdLoadLastAppn")->click(); });
        for (const std::string& box : boxes) EXPECT_EQ(box.find(kSaveFirstQuestion), std::string::npos) << box;
        EXPECT_EQ(gJobID.KVNumber, kv);
    }
}

} // namespace
} // namespace orvex
