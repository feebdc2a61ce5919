// The job entry form in the main window, offscreen: the demo installation's database,
// scripted boxes, and the tabs rendered to PNG when ORVEX_SCREENSHOTS names a folder.
#include "app/forms/startup_fixture.h"

#include "app/forms/frmKVAExists.h"
#include "app/forms/frmSelectKVAppn.h"
#include "platform/atomic_file.h"
#include "app/forms/frmSelectKVVeh.h"
#include "app/forms/library_forms.h"
#include "app/main_commands.h"

#include "analysis/analysis_hooks.h"
#include "analysis/analysis_log.h"
#include "network/forms/frmAddExtraPlans.h"
#include "network/forms/frmAddExtraRoad.h"
#include "platform/qt/control_events.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/render_png.h"
#include "platform/record_file.h"
#include "platform/vb_format.h"
#include "store/job.h"
#include "store/routes.h"
#include "support/continue_at_once.h"
#include "support/let_it_run.h"
#include "store/saved_applications.h"
#include "store/working_copy.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextCursor>

#include <algorithm>
#include <functional>
#include <map>

namespace orvex {
namespace {

namespace fs = std::filesystem;
using Text = std::vector<std::string>;

class RecordingResults : public ResultsWindowHooks {
public:
    std::vector<std::string> calls;
    bool visible = false;
    bool Visible() override { return visible; }
    void LoadLogFile() override { calls.push_back("LoadLogFile"); }
    void Show() override { calls.push_back("Show"); }
};

class PromptRecorder : public KVAExistsHooks {
public:
    int shown = 0;
    void Show() override { ++shown; }
};

using test::ContinueAtOnce;

// The ways a job is closed: the job form's close box (after a tab change or not), the main
// window's close box, File > New KV job and File > Exit.
enum ClosingWay { kCloseBox, kTabChangeThenCloseBox, kMainWindowCloseBox, kFileNewKVJob, kFileExit };

class JobEntryWindow : public test::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        CopyDemoInstallation();
        WriteSecurityFile("kmorris"); // somebody else: no edit right, no box
        RegisterResultsWindow(&results);
    }
    void TearDown() override
    {
        RegisterResultsWindow(nullptr);
        StartupFixture::TearDown();
    }
    void WriteSettings(const std::string& extra)
    {
        test::TempInstall::Write(install.program / "Defaults.txt",
                                 "DataDirectory = " + install.database.string() +
                                     "\r\nTempDir = " + install.temp.string() +
                                     "\r\nworkingoverstress = 140\r\nUltimateLimitState = 1.5\r\n" +
                                     "VehicleReductionFactor = 0.9\r\n" + extra);
    }
    // Keys typed one after the other into the box.
    static void Type(QWidget* box, const std::string& keys)
    {
        box->setFocus();
        for (const char key : keys) QApplication::sendEvent(box, MakeKeyEvent(key).get());
    }
    QAction* Item(const char* name) const { return main->findChild<QAction*>(name); }
    QPushButton* Button(const char* name) const { return job->Button(name); }
    void LoadDemo(const std::string& kv)
    {
        gJobID.KVNumber = kv;
        ASSERT_TRUE(LoadApplication());
    }

    // The saved applications' files, by name, as they are now.
    std::map<std::string, std::string> SavedFiles() const
    {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& file : fs::directory_iterator(install.database / "Application"))
            if (file.path().extension() == ".txt")
                files[file.path().filename().string()] = test::TempInstall::Read(file.path());
        return files;
    }

    // The job closed one way.
    void Close(ClosingWay way)
    {
        switch (way) {
        case kTabChangeThenCloseBox:
            job->SSTabMain->setCurrentIndex((job->SSTabMain->currentIndex() + 1) % 4);
            [[fallthrough]];
        case kCloseBox: main->mdiArea->subWindowList().front()->close(); break;
        case kMainWindowCloseBox: main->close(); break;
        case kFileNewKVJob: Item("mnuNewJob")->trigger(); break;
        case kFileExit: Item("mnuExit")->trigger(); break;
        }
        ProcessDeletes();
    }

    // The saved application `kv` read from the list of saved applications, open already;
    // `date`, when given, takes the date the list shows for it.
    static void ReadFromTheOpenList(LibraryForms& forms, const std::string& kv, std::string* date = nullptr)
    {
        frmSelectKVAppn* list = forms.applications.Window();
        ASSERT_TRUE(list && list->isVisible());
        FlexGrid* grid = list->itGridKVApps;
        int row = 1;
        while (row < grid->Rows() && grid->TextMatrix(row, 0) != kv) ++row;
        ASSERT_LT(row, grid->Rows());
        if (date) *date = grid->TextMatrix(row, 1);
        grid->SetRow(row);
        list->cmdLoadApplication_Click();
    }

    RecordingResults results;
};

TEST_F(JobEntryWindow, TheFourTabsShowADemoApplicationAndReadItBackUnchanged)
{
    StartProgram();
    LoadDemo("KV999");
    EXPECT_EQ(job->txtCompanyName->text(), "Corrin Heavy Haulage Pty Ltd");
    EXPECT_EQ(job->txtJobIDComments->toPlainText(),
              "Crane to the Tallow Creek wind farm site.\nTravel outside the morning and evening peaks.");
    EXPECT_EQ(job->windowTitle(), "Application Data Entry:  KV999");
    EXPECT_EQ(job->grdAxleLoadData->Rows(), gCurrentKVV.NumberOfAxles + 1);
    EXPECT_EQ(job->grdAxleLoadData->TextMatrix(0, 4), "Modified Load");
    EXPECT_EQ(job->txtKVRouteName->text().toStdString(), gRouteHeader.RouteName);
    EXPECT_EQ(job->txtULF->text().toStdString(), ShortestText(gJobOptions.ULF));
    const auto job1 = std::make_tuple(gJobID, gRouteHeader, gRouteLinks, gJobOptions, gCurrentKVV.AxleLoad);
    job->ReadFromDisplay();
    EXPECT_EQ(std::make_tuple(gJobID, gRouteHeader, gRouteLinks, gJobOptions, gCurrentKVV.AxleLoad), job1);
    const KVVehicle vehicle = gCurrentKVV;
    job->ReadFromDisplay();
    EXPECT_EQ(gCurrentKVV, vehicle);

    for (int tab = 0; tab < 4; ++tab) {
        job->SSTabMain->setCurrentIndex(tab);
        RenderToPng(job, QString("job_entry_tab%1").arg(tab));
    }
    EXPECT_EQ(std::make_tuple(gJobID, gRouteHeader, gRouteLinks, gJobOptions, gCurrentKVV.AxleLoad), job1);
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(JobEntryWindow, WarningsFollowTheKeysTypedAndTheMandatoryCheckWarnsOnce)
{
    WriteSettings("Mandatory = True\r\n");
    StartProgram();
    job->chkApplyVehFactor->click();
    ASSERT_TRUE(job->txtVehicleFactor->isEnabled());
    job->txtVehicleFactor->clear();
    ui.Answer(vbOK).Answer(vbOK);
    Type(job->txtVehicleFactor, "0.75");
    const std::string factor = "WARNING! The Vehicle Reduction Factor lies outside the acceptable range of 0.8 - 1.  "
                               "Check that you have entered the correct value.";
    EXPECT_EQ(ui.MessageTexts(), (Text{factor, factor}));
    ui.Clear();
    job->txtDFNumbTyres->clear();
    ui.Answer(vbOK);
    Type(job->txtDFNumbTyres, "21");
    EXPECT_EQ(ui.MessageTexts(), (Text{"WARNING! Are you sure the maximum number of tyres is correct?"}));

    // No company name: the first tab change warns and returns to Job ID; later ones do not.
    ui.Clear();
    ui.Answer(vbOK);
    job->SSTabMain->setCurrentIndex(1);
    EXPECT_EQ(ui.MessageTexts(), (Text{"A KV number and Company Name must be specified!"}));
    EXPECT_EQ(job->SSTabMain->currentIndex(), 0);
    job->SSTabMain->setCurrentIndex(2);
    EXPECT_EQ(job->SSTabMain->currentIndex(), 2);
    job->SSTabMain->setCurrentIndex(0);
    ui.Answer(vbOK).Answer(vbOK);
    Button("cmdJobIDOk")->click();
    Button("cmdJobIDOk")->click();
    EXPECT_EQ(ui.MessageTexts().size(), 3u);

    // The free-text boxes drop the double quote.
    Type(job->txtCompanyName, "A \"B\" Co");
    EXPECT_EQ(job->txtCompanyName->text(), "A B Co");
    Type(job->txtJobIDComments, "say \"hi\"");
    EXPECT_EQ(job->txtJobIDComments->toPlainText(), "say hi");
}

TEST_F(JobEntryWindow, APastedKeyIsTakenAsTypedAndItsSecondSaveBringsThePrompt)
{
    TakePastedTextAsTyped();
    StartProgram();
    const auto paste = [](QWidget* box, const QString& text) {
        box->setFocus();
        QGuiApplication::clipboard()->setText(text);
        QKeyEvent keys(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(box, &keys);
    };
    job->txtKVNumber->selectAll();
    paste(job->txtKVNumber, "KV\"7\"");
    EXPECT_EQ(job->txtKVNumber->text(), "KV7");
    paste(job->txtCompanyName, "Acme\nHaulage \"X\"");
    EXPECT_EQ(job->txtCompanyName->text(), "Acme Haulage X");
    paste(job->txtJobIDComments, "Escort \"A\"\r\nnight only");
    EXPECT_EQ(job->txtJobIDComments->toPlainText(), "Escort A\nnight only");

    PromptRecorder prompt;
    RegisterKVAExistsPrompt(&prompt);
    ui.Answer(vbOK);
    Button("cmdSaveApplicationToDB")->click();
    EXPECT_EQ(ui.MessageTexts().back(), "Application has been saved");
    const std::string identities = test::TempInstall::Read(install.database / "Application" / "kva1.txt");
    Button("cmdSaveApplicationToDB")->click();
    RegisterKVAExistsPrompt(nullptr);
    EXPECT_EQ(prompt.shown, 1);
    EXPECT_EQ(test::TempInstall::Read(install.database / "Application" / "kva1.txt"), identities);
    const size_t record = identities.find("\r\n\"KV7\",");
    ASSERT_NE(record, std::string::npos);
    EXPECT_EQ(identities.find("\r\n\"KV7\",", record + 1), std::string::npos); // one record of it
    EXPECT_NE(identities.find("\"Acme Haulage X\""), std::string::npos);
    EXPECT_NE(identities.find("Escort A\r\nnight only"), std::string::npos);
}

TEST_F(JobEntryWindow, TheWorkingStressFactorDialog)
{
    StartProgram();
    job->SSTabMain->setCurrentIndex(3);
    ASSERT_TRUE(Button("cmdChangeFactor")->isVisible());
    Button("cmdChangeFactor")->click();
    auto* dialog = job->findChild<frmChangeFactor*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->txtFactor->text(), "140");
    RenderToPng(dialog, "frmChangeFactor");
    dialog->txtFactor->setText("140.5");
    ui.Answer(vbOK);
    dialog->cmdOK->click();
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0].rfind("Warning! The factor you have just entered exceeds 140%.", 0), 0u);
    EXPECT_TRUE(dialog->isVisible());
    dialog->txtFactor->setText("125");
    dialog->cmdOK->click();
    EXPECT_EQ(gJobOptions.WSF, 125);
    EXPECT_EQ(job->txtWSF->text(), "125");
    dialog = job->findChild<frmChangeFactor*>();
    EXPECT_TRUE(!dialog || !dialog->isVisible());
}

TEST_F(JobEntryWindow, ANewApplicationIsConfirmedFirst)
{
    StartProgram();
    LoadDemo("KV1000");
    test::TempInstall::Write(install.temp / "PN9.ENV", "x");
    ui.Dialog("frmMsgYesNo", [] { return int(vbCancel); });
    Button("cmdBeginNewAppn")->click();
    EXPECT_EQ(gJobID.KVNumber, "KV1000");
    EXPECT_TRUE(fs::exists(install.temp / "PN9.ENV"));
    ui.Dialog("frmMsgYesNo", [] { return int(vbYes); });
    Button("cmdBeginNewAppn")->click();
    EXPECT_EQ(job->txtKVNumber->text(), "KV1001");
    EXPECT_EQ(job->txtCompanyName->text(), "");
    EXPECT_EQ(job->SSTabMain->currentIndex(), 0);
    EXPECT_FALSE(fs::exists(install.temp / "PN9.ENV"));
    EXPECT_FALSE(Item("mnuPrintLogFile")->isEnabled());
}

TEST_F(JobEntryWindow, LoadTheLastApplicationThenBeginTheAnalysisToTheResults)
{
    StartProgram();
    LoadDemo("KV999"); // writes the working copy
    WriteLogJob();     // as an analysis of it does with its log
    ui.Dialog("frmMsgYesNo", [] { return int(vbYes); });
    Button("cmdBeginNewAppn")->click();
    ASSERT_EQ(gRouteHeader.NumLinks, 0);

    Button("cmdLoadLastAppn")->click();
    EXPECT_EQ(job->txtKVNumber->text(), "KV999");
    EXPECT_EQ(job->txtCompanyName->text(), "Corrin Heavy Haulage Pty Ltd");
    EXPECT_GT(job->grdAxleLoadData->Rows(), 1);
    EXPECT_FALSE(job->txtKVRouteName->text().isEmpty());
    EXPECT_TRUE(Item("mnuPrintLogFile")->isEnabled());
    EXPECT_EQ(results.calls, (Text{"LoadLogFile"}));
    for (int tab = 0; tab < 4; ++tab) {
        job->SSTabMain->setCurrentIndex(tab);
        RenderToPng(job, QString("job_entry_last_tab%1").arg(tab));
    }

    // A route name that differs from the description: the question is answered Yes.
    job->txtKVRouteName->setText("Demo route");
    results.calls.clear();
    test::LetItRun answers;
    answers.answerByTitle["Route Description Warning"] = vbYes;
    SetUiBackend(&answers);
    Item("mnuBeginAnalysis")->trigger();
    SetUiBackend(&ui);
    ASSERT_FALSE(answers.boxes.empty());
    EXPECT_EQ(answers.boxes[0].rfind("The route description on the Job ID tab is:", 0), 0u);
    EXPECT_EQ(gRouteHeader.RouteName, gJobID.RouteDescription);
    EXPECT_EQ(job->txtKVRouteName->text(), job->txtRouteDescription->text());
    ASSERT_TRUE(fs::exists(install.temp / "Log.dat"));
    EXPECT_NE(std::find(results.calls.begin(), results.calls.end(), "LoadLogFile"), results.calls.end());
}

TEST_F(JobEntryWindow, TheMainWindowsChecksAndCommands)
{
    StartProgram();
    LoadDemo("KV1000");

    // Button 17 with a route: the clearing question, then the edit check.
    ui.Answer(vbYes).Answer(vbOK);
    main->Toolbar1_ButtonClick(17);
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[0].text, "Warning! The current KV Application data will be cleared. Do you want to continue?");
    EXPECT_EQ(ui.Shown()[1].title, "WARNING! Unauthorised Edit Privileges");
    EXPECT_EQ(gRouteHeader.NumLinks, 0);
    // Button 16 on the empty route: no question, only the refusal.
    ui.Clear();
    ui.Answer(vbOK);
    main->Toolbar1_ButtonClick(16);
    EXPECT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].title, "WARNING! Unauthorised Edit Privileges");

    // Button 6 opens the job form on Job ID; the menu command on Analysis Options.
    ui.Clear();
    job->SSTabMain->setCurrentIndex(2);
    main->Toolbar1_ButtonClick(6);
    EXPECT_EQ(job->SSTabMain->currentIndex(), 0);
    Item("mnuAnalysisPrintingOptions")->trigger();
    EXPECT_EQ(job->SSTabMain->currentIndex(), 3);

    // Analysis > Begin analysis without a vehicle.
    ui.Answer(vbOK);
    Item("mnuBeginAnalysis")->trigger();
    EXPECT_EQ(ui.MessageTexts().back(), "WARNING!  Essential Route or Vehicle data is either missing or incorrect.");

    // Print > Vehicle Data and the log commands start their programs with the file as one argument.
    // (The items are off until an analysis; their commands are called as the toolbar would.)
    RecordingLauncher launcher;
    gCurrentKVV.Number.clear();
    main->mnuPrintVehicleData_Click();
    EXPECT_TRUE(launcher.launches.empty());
    LoadDemo("KV1000");
    main->mnuPrintVehicleData_Click();
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].back(), (install.temp / "Vehicle.html").string());
    test::TempInstall::Write(install.temp / "Log.dat", "LOG FILE \r\n");
    WriteLogJob(); // as a run of this job writes it
    main->mnuEditLogFile_Click();
    main->mnuPrintLogFile_Click();
    ASSERT_EQ(launcher.launches.size(), 3u);
    EXPECT_EQ(launcher.launches[1], (std::vector<std::string>{"xdg-open", (install.temp / "Log.dat").string()}));
    EXPECT_EQ(launcher.launches[2], launcher.launches[1]);
}

// The browser setting names a viewer that hands the page on and fails 1.5 s later, as
// xdg-open does with a desktop browser that will not start: Help returns after the first
// moment with nothing to say, and the box comes once the viewer has failed.
TEST_F(JobEntryWindow, HelpTellsOfABrowserThatFailsAfterASecondAndAHalf)
{
    StartProgram();
    SetProgramLauncher(nullptr);
    QtLaunchWatchClock clock;
    const fs::path viewer = install.program / "slow browser";
    test::TempInstall::Write(viewer, "#!/bin/sh\nsleep 1.5\nexit 4\n");
    fs::permissions(viewer, fs::perms::owner_all);
    test::TempInstall::Write(install.program / "Help" / "Jobdata-Identification.htm", "<html></html>");
    gDefaults.HelpFiles = "Help";
    gDefaults.Browser = "\"" + viewer.string() + "\"";

    QElapsedTimer clicked;
    clicked.start();
    job->Button("cmdJobIDHelp")->click();
    EXPECT_LT(clicked.elapsed(), 1100);
    EXPECT_TRUE(ui.MessageTexts().empty());
    ui.Answer(vbOK);
    while (ui.MessageTexts().empty() && clicked.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    EXPECT_EQ(ui.MessageTexts(), Text{"Browser may not have been properly specified or a Help file is missing!\r\n\r\n"
                                      "The program \"" +
                                      viewer.string() + "\" could not show the file\r\n" +
                                      (install.program / "Help" / "Jobdata-Identification.htm").string() +
                                      "\r\nbecause it ended with exit status 4 shortly after it started.\r\n"
                                      "The file can be opened from there by hand."});
}

TEST_F(JobEntryWindow, NewKVJobKeepsAJobWhoseSaveWaitsOnTheOverwritePrompt)
{
    StartProgram();
    LoadDemo("KV1000");
    PromptRecorder prompt;
    RegisterKVAExistsPrompt(&prompt);
    ui.Answer(vbYes);
    Item("mnuNewJob")->trigger();
    RegisterKVAExistsPrompt(nullptr);
    EXPECT_EQ(prompt.shown, 1);
    EXPECT_EQ(job->txtKVNumber->text(), "KV1000");
    EXPECT_GT(gRouteHeader.NumLinks, 0);

    // Answered No: the job is cleared and the form shows the next number on Job ID.
    ui.Answer(vbNo);
    Item("mnuNewJob")->trigger();
    EXPECT_EQ(job->txtKVNumber->text(), "KV1001");
    EXPECT_EQ(gRouteHeader.NumLinks, 0);
    EXPECT_EQ(job->SSTabMain->currentIndex(), 0);
}

TEST_F(JobEntryWindow, TheApplicationDateIsKeptAsTheBoxShowsItThroughTheListAndASecondSave)
{
    LibraryForms forms; // the list and its prompt, as the program makes them
    StartProgram();
    const fs::path identities = install.database / "Application" / "kva1.txt";
    const auto storedDate = [&](const std::string& kv) {
        RecordReader reader(identities);
        while (!reader.AtEnd()) {
            const std::vector<Field> record = reader.ReadRecord(8);
            if (record[0].text == kv) return record[5].text;
        }
        return std::string("(no record)");
    };
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Only a day/month/year date is written in full.
    const Case cases[] = {{"", ""}, {"15.12.26", "15.12.26"}, {"002000", "002000"}, {"5/3/24", "05/03/2024"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        Item("mnuNewJob")->trigger();
        const std::string kv = job->txtKVNumber->text().toStdString();
        job->txtJobIDDate->clear();
        Type(job->txtJobIDDate, c.typed);
        ui.Answer(vbOK);
        Button("cmdSaveApplicationToDB")->click();
        ASSERT_EQ(ui.MessageTexts().back(), "Application has been saved");
        EXPECT_EQ(storedDate(kv), c.kept);

        // Read back from the list of saved applications.
        Button("cmdRetrieveAppn")->click();
        std::string listedDate;
        ASSERT_NO_FATAL_FAILURE(ReadFromTheOpenList(forms, kv, &listedDate));
        EXPECT_EQ(listedDate, c.kept);
        ProcessDeletes();
        EXPECT_EQ(job->txtJobIDDate->text().toStdString(), c.kept);
        RenderToPng(job, QString("job_entry_date_%1").arg(&c - cases));

        // Saved again over itself, through the prompt.
        Button("cmdSaveApplicationToDB")->click();
        frmKVAExists* prompt = forms.applicationExists.Window();
        ASSERT_TRUE(prompt && prompt->isVisible());
        ui.Answer(vbOK);
        prompt->cmdContinue_Click();
        ProcessDeletes();
        ASSERT_EQ(ui.MessageTexts().back(), "Application has been saved");
        EXPECT_EQ(storedDate(kv), c.kept);
        EXPECT_EQ(job->txtJobIDDate->text().toStdString(), c.kept);
    }
}

// A working copy that cannot be written (a folder this user may not write) is one failure,
// told once: the read of an application from the list shows one box, with the read's
// progress window gone from behind it, and a Begin after it says nothing more of it.
TEST_F(JobEntryWindow, AWorkingCopyThatCannotBeWrittenIsToldOnceByAReadAndTheBeginAfterIt)
{
    LibraryForms forms;
    StartProgram();
    class Answers : public test::LetItRun {
    public:
        int MsgBox(const MsgBoxCall& call) override
        {
            if (call.text.rfind("Error in writing temporary file kva1.txt", 0) == 0) {
                ++copyBoxes;
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (window->isVisible() && window->windowTitle().startsWith("File Message")) progressBehind = true;
            }
            return LetItRun::MsgBox(call);
        }
        int copyBoxes = 0;
        bool progressBehind = false;
    } answers;
    SetFileStepFault([&](FileStep step, const fs::path& file) {
        return step == FileStep::Create && file == install.temp / "kva1.txt";
    });
    SetUiBackend(&answers);
    Button("cmdRetrieveAppn")->click();
    ASSERT_NO_FATAL_FAILURE(ReadFromTheOpenList(forms, "KV999"));
    ProcessDeletes();
    EXPECT_EQ(job->txtKVNumber->text(), "KV999");
    EXPECT_EQ(answers.copyBoxes, 1);
    Item("mnuBeginAnalysis")->trigger();
    ProcessDeletes();
    SetUiBackend(&ui);
    SetFileStepFault(nullptr);
    EXPECT_EQ(answers.copyBoxes, 1) << ::testing::PrintToString(answers.boxes);
    EXPECT_FALSE(answers.progressBehind);
}

// A job read and saved, then one kind of edit (or only a read of the form), then the form or
// the program closed one way: the question comes after every edit and only then; Yes saves
// what the form shows, No keeps the saved records byte for byte.

struct Edit {
    const char* name;
    const char* kv;
    int tab; // current while the job is saved and edited
};
const Edit kEdits[] = {
    {"ProcessedByTyped", "KV1000", kJobIdTab},
    {"NotesTyped", "KV1000", kJobIdTab},
    {"VehicleWidthTyped", "KV1000", kVehicleTab},
    {"AxleCellTypedAndLeftOpen", "KV1000", kVehicleTab},
    {"RouteNodeTyped", "KV999", kRouteTab},
    {"OptionTicked", "KV1000", kAnalysisOptionsTab},
    {"DirectionChosen", "KV1000", kAnalysisOptionsTab},
    // The form's own commands and dialogs that change the job, and two that do not.
    {"WorkingStressFactorChanged", "KV1000", kAnalysisOptionsTab},
    {"RouteCleared", "KV999", kRouteTab},
    {"ExtraStructuresAdded", "KV999", kRouteTab},
    {"ExtraRoadsAdded", "KV999", kRouteTab},
    {"VehiclePickedFromTheLibrary", "KV1000", kVehicleTab},
    {"RouteClearAnsweredNo", "KV999", kRouteTab},
    {"RouteNodeEnteredAsItWas", "KV999", kRouteTab},
    {"NothingButTheFormRead", "KV1000", kVehicleTab},
};

class EditedAfterASave : public JobEntryWindow, public ::testing::WithParamInterface<std::tuple<ClosingWay, size_t>> {
protected:
    // Makes the edit of kEdits[e]; false for the one that only reads the form.
    bool Make(size_t e)
    {
        switch (e) {
        case 0:
            job->txtProcessedBy->selectAll();
            Type(job->txtProcessedBy, "C. Closer");
            return true;
        case 1: Type(job->txtJobIDComments, "Escort at night. "); return true;
        case 2:
            job->txtKVVOverallWidth->selectAll();
            Type(job->txtKVVOverallWidth, "5.75");
            return true;
        case 3:
            job->grdAxleLoadData->SetRow(2);
            job->grdAxleLoadData->SetCol(1);
            Type(job->grdAxleLoadData, "9");
            Type(job->txtGridInformation, ".25");
            return true;
        case 4:
            ui.Answer(vbYes); // the section ends short of the next one's start
            TypeNode(1, 3, "108");
            return true;
        case 5: job->chkStopRestricted->click(); return true;
        case 6: (job->optBothDirections->isChecked() ? job->optForward : job->optBothDirections)->click(); return true;
        case 7: {
            Button("cmdChangeFactor")->click();
            auto* dialog = job->findChild<frmChangeFactor*>();
            dialog->txtFactor->setText(job->txtWSF->text() == "125" ? "120" : "125");
            dialog->cmdOK->click();
            return true;
        }
        case 8:
            ui.Answer(vbYes); // "Are you sure you really want to clear all Route data?"
            Button("cmdNewRoute")->click();
            return true;
        case 9: {
            Button("cmdAddExtraPlans")->click();
            frmAddExtraPlans* dialog = frmAddExtraPlans::Current();
            dialog->txtExtraPlansList->setText("5001, 0457");
            dialog->cmdOK->click();
            return true;
        }
        case 10: {
            Button("cmdAddExtraRoads")->click();
            frmAddExtraRoad* dialog = ExtraRoadForm(nullptr);
            dialog->txtEndOfRoute->setPlainText("Quarry Rd");
            dialog->cmdAddExtraRoadOK->click();
            return true;
        }
        case 11: {
            // The list the Look Up button opens (this fixture registers no list of its own).
            auto* list = new frmSelectKVVeh(job);
            list->show();
            FlexGrid* grid = list->itGridKVVehicles;
            for (int r = 1; r < grid->Rows(); ++r)
                if (grid->TextMatrix(r, 0) != job->txtKVVNumber->text().toStdString()) grid->SetRow(r);
            list->cmdOK->click();
            return true;
        }
        case 12:
            ui.Answer(vbNo);
            Button("cmdNewRoute")->click();
            return false;
        case 13: TypeNode(1, 3, job->grdRoute->TextMatrix(1, 3)); return false;
        default: job->ReadFromDisplay(); return false;
        }
    }
    // What the form shows of the box kEdits[e] edits.
    std::string Shown(size_t e) const
    {
        switch (e) {
        case 0: return job->txtProcessedBy->text().toStdString();
        case 1: return job->txtJobIDComments->toPlainText().toStdString();
        case 2: return job->txtKVVOverallWidth->text().toStdString();
        case 3:
            // The open edit is what the cell shows.
            return job->txtGridInformation->isVisible() ? job->txtGridInformation->text().toStdString()
                                                        : job->grdAxleLoadData->TextMatrix(2, 1);
        case 4: return job->grdRoute->TextMatrix(1, 3);
        case 5: return job->chkStopRestricted->isChecked() ? "ticked" : "clear";
        case 6: return job->optBothDirections->isChecked() ? "both" : "not both";
        case 7: return job->txtWSF->text().toStdString();
        case 8: return RouteShown();
        case 9: return job->txtExtraStructures->text().toStdString();
        case 10: return job->txtExtraRoads->text().toStdString();
        case 11: return job->txtKVVNumber->text().toStdString();
        case 12:
        case 13: return RouteShown();
        default: return {};
        }
    }
    std::string RouteShown() const
    {
        std::string rows;
        for (int r = 1; r < job->grdRoute->Rows(); ++r)
            for (int c = 1; c < 4; ++c) rows += job->grdRoute->TextMatrix(r, c) + (c < 3 ? "," : ";");
        return rows;
    }
};

TEST_P(EditedAfterASave, TheQuestionComesAfterAnEditAndYesSavesWhatTheFormShows)
{
    const auto [way, e] = GetParam();
    const Edit& edit = kEdits[e];
    const bool yes = (e + way) % 2 == 0;
    SCOPED_TRACE(yes ? "Yes" : "No");
    ContinueAtOnce prompt;
    RegisterKVAExistsPrompt(&prompt);
    StartProgram();
    main->ShowForm("frmSectionEntry");
    ASSERT_NO_FATAL_FAILURE(LoadDemo(edit.kv));
    job->SSTabMain->setCurrentIndex(edit.tab);
    ui.Answer(vbOK);
    main->mnuSaveCurrentKVApplication_Click(); // as the tool bar's Save
    ASSERT_EQ(ui.MessageTexts(), (Text{"Application has been saved"}));
    const std::map<std::string, std::string> saved = SavedFiles();
    const std::string before = Shown(e);

    const bool edited = Make(e);
    const std::string shown = Shown(e);
    if (edited) {
        ASSERT_NE(shown, before);
    }
    const bool asks = edited || way == kTabChangeThenCloseBox; // a tab change marks the job changed too
    ui.Clear();
    Text questions;
    if (asks) {
        ui.Answer(yes ? vbYes : vbNo);
        if (way == kFileExit) questions.push_back("Save application before quitting?");
        // After File > Exit answered No, the job form asks its own question.
        if (way == kFileExit && !yes) ui.Answer(vbNo);
        if (way != kFileExit || !yes) questions.push_back("Do you wish to first save the KV Application data?");
        if (yes) {
            ui.Answer(vbOK);
            questions.push_back("Application has been saved");
        }
    }
    Close(way);
    EXPECT_EQ(ui.MessageTexts(), questions);
    // A job saved again unchanged is saved byte for byte as it was.
    if (asks && yes && edited) EXPECT_NE(SavedFiles(), saved);
    else EXPECT_EQ(SavedFiles(), saved);

    // Read back: the form shows what it showed when the question was answered Yes, and
    // what was saved before the edit on No.
    if (!main) StartProgram();
    job = main->JobForm();
    ui.Clear();
    ASSERT_NO_FATAL_FAILURE(LoadDemo(edit.kv));
    EXPECT_EQ(Shown(e), yes && asks ? shown : before);
    EXPECT_TRUE(ui.Shown().empty());
    RegisterKVAExistsPrompt(nullptr);
}

std::string EditAndClosingName(const ::testing::TestParamInfo<std::tuple<ClosingWay, size_t>>& info)
{
    static const char* const ways[] = {"TheJobFormsCloseBox", "ATabChangeThenTheJobFormsCloseBox",
                                       "TheMainWindowsCloseBox", "FileNewKVJob", "FileExit"};
    return std::string(kEdits[std::get<1>(info.param)].name) + "_" + ways[std::get<0>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryKindThenEveryWayOfClosing, EditedAfterASave,
                         ::testing::Combine(::testing::Values(kCloseBox, kTabChangeThenCloseBox, kMainWindowCloseBox,
                                                              kFileNewKVJob, kFileExit),
                                            ::testing::Range(size_t{0}, std::size(kEdits))),
                         EditAndClosingName);

TEST_F(JobEntryWindow, ABarTypedOrPastedIntoTheNotesIsKeptOutSoTheyReadBackAsTheyWereShown)
{
    TakePastedTextAsTyped();
    ContinueAtOnce prompt;
    RegisterKVAExistsPrompt(&prompt);
    StartProgram();
    const auto readBack = [&] {
        ui.Clear();
        ui.Answer(vbOK);
        Button("cmdSaveApplicationToDB")->click();
        EXPECT_EQ(ui.MessageTexts(), (Text{"Application has been saved"}));
        const QString shown = job->txtJobIDComments->toPlainText();
        job->txtJobIDComments->clear();
        LoadDemo("KV1000");
        return shown;
    };
    LoadDemo("KV1000");
    QPlainTextEdit* notes = job->txtJobIDComments;

    // Typed without a bar: the text as typed (the control).
    notes->selectAll();
    Type(notes, "Route A\rRoute B");
    EXPECT_EQ(notes->toPlainText(), "Route A\nRoute B");
    EXPECT_EQ(readBack(), "Route A\nRoute B");
    EXPECT_EQ(notes->toPlainText(), "Route A\nRoute B");

    // A bar typed or pasted is kept out, as a double quote is.
    notes->selectAll();
    Type(notes, "Route A | Route B");
    EXPECT_EQ(notes->toPlainText(), "Route A  Route B");
    notes->moveCursor(QTextCursor::End);
    notes->setFocus();
    QGuiApplication::clipboard()->setText("\r\nvia \"C\"|D");
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(notes, &paste);
    EXPECT_EQ(notes->toPlainText(), "Route A  Route B\nvia CD");
    EXPECT_EQ(readBack(), "Route A  Route B\nvia CD");
    EXPECT_EQ(notes->toPlainText(), "Route A  Route B\nvia CD");
    const std::string identities = test::TempInstall::Read(install.database / "Application" / "kva1.txt");
    const std::string kept = "Route A  Route B\r\nvia CD";
    ASSERT_NE(identities.find("\"" + kept + "  *VehReductnFactor="), std::string::npos);

    // A bar of a file written before still loads as a line break, and is saved as one.
    std::string old = identities;
    old.replace(old.find(kept), kept.size(), "Route A|Route B");
    test::TempInstall::Write(install.database / "Application" / "kva1.txt", old);
    LoadDemo("KV1000");
    EXPECT_EQ(notes->toPlainText(), "Route A\nRoute B");
    EXPECT_EQ(readBack(), "Route A\nRoute B");
    RegisterKVAExistsPrompt(nullptr);
}

// A new job never saved, a company and notes typed, then closed one way (all but one with no
// tab change, so nothing of the typing is in the records yet): the question comes, and Yes
// saves what the form shows; a new job with nothing typed asks nothing but what File > Exit
// asks of every job not saved.
enum NewJobTyping { kNothingTyped, kTypedAnsweredYes, kTypedAnsweredNo };

class NewJobClosed : public JobEntryWindow,
                     public ::testing::WithParamInterface<std::tuple<ClosingWay, NewJobTyping>> {};

TEST_P(NewJobClosed, TypingAsksToSaveAndYesSavesWhatTheFormShows)
{
    const auto [way, typing] = GetParam();
    const bool typed = typing != kNothingTyped;
    const bool yes = typing == kTypedAnsweredYes;
    StartProgram();
    main->ShowForm("frmSectionEntry");
    const std::string kv = job->txtKVNumber->text().toStdString();
    ASSERT_FALSE(kv.empty());
    const std::map<std::string, std::string> saved = SavedFiles();
    if (typed) {
        Type(job->txtCompanyName, "Acme Test");
        Type(job->txtJobIDComments, "Escort at night.");
        ASSERT_EQ(job->txtCompanyName->text(), "Acme Test");
        ASSERT_EQ(gJobID.CompanyName, "");
    }
    ui.Clear();
    Text boxes;
    if (way == kFileExit) {
        ui.Answer(yes ? vbYes : vbNo);
        boxes.push_back("Save application before quitting?");
    }
    if (typed && !(way == kFileExit && yes)) {
        ui.Answer(yes ? vbYes : vbNo);
        boxes.push_back("Do you wish to first save the KV Application data?");
    }
    if (yes) {
        ui.Answer(vbOK);
        boxes.push_back("Application has been saved");
    }
    Close(way);
    EXPECT_EQ(ui.MessageTexts(), boxes);
    if (!yes) {
        EXPECT_EQ(SavedFiles(), saved);
        return;
    }
    if (!main) StartProgram();
    job = main->JobForm();
    ui.Clear();
    ASSERT_NO_FATAL_FAILURE(LoadDemo(kv));
    EXPECT_EQ(job->txtCompanyName->text(), "Acme Test");
    EXPECT_EQ(job->txtJobIDComments->toPlainText(), "Escort at night.");
}

std::string NewJobClosingName(const ::testing::TestParamInfo<std::tuple<ClosingWay, NewJobTyping>>& info)
{
    static const char* const ways[] = {"TheJobFormsCloseBox", "ATabChangeThenTheJobFormsCloseBox",
                                       "TheMainWindowsCloseBox", "FileNewKVJob", "FileExit"};
    static const char* const typings[] = {"NothingTyped", "TypedAnsweredYes", "TypedAnsweredNo"};
    return std::string(typings[std::get<1>(info.param)]) + "_" + ways[std::get<0>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryWayOfClosing, NewJobClosed,
                         ::testing::Combine(::testing::Values(kCloseBox, kTabChangeThenCloseBox, kMainWindowCloseBox,
                                                              kFileNewKVJob, kFileExit),
                                            ::testing::Values(kNothingTyped, kTypedAnsweredYes, kTypedAnsweredNo)),
                         NewJobClosingName);

// KV1000 read and saved, then Processed By typed or not, then a command that replaces the job
// by KV999 (read from the list, or the last application worked on): the question comes only
// after the typing, before anything is replaced; Yes saves the typing under KV1000 first, No
// leaves KV1000's records as they were, and a save that waits on the overwrite prompt
// replaces nothing.
enum ReplacingCommand { kReadFromTheList, kLoadTheLastApplication, kRecoverTheWorkingCopy };

class EditedThenReplaced : public JobEntryWindow, public ::testing::WithParamInterface<ReplacingCommand> {
protected:
    void Replace(ReplacingCommand command)
    {
        switch (command) {
        case kReadFromTheList: {
            Item("mnuLoadPreviousJob")->trigger();
            ReadFromTheOpenList(forms, "KV999");
            break;
        }
        case kLoadTheLastApplication: Button("cmdLoadLastAppn")->click(); break;
        case kRecoverTheWorkingCopy: main->mnuRecoverData_Click(); break;
        }
        ProcessDeletes();
    }
    // The working copy's files as they are now, and put back.
    std::map<fs::path, std::string> WorkingCopy() const
    {
        std::map<fs::path, std::string> files;
        for (const fs::directory_entry& file : fs::directory_iterator(install.temp))
            if (file.is_regular_file()) files[file.path()] = test::TempInstall::Read(file.path());
        return files;
    }
    static void PutBack(const std::map<fs::path, std::string>& files)
    {
        for (const auto& [path, text] : files) test::TempInstall::Write(path, text);
    }
    std::string StoredProcessedBy(const std::string& kv) const
    {
        RecordReader reader(install.database / "Application" / "kva1.txt");
        while (!reader.AtEnd()) {
            const std::vector<Field> record = reader.ReadRecord(8);
            if (record[0].text == kv) return record[7].text;
        }
        return "(no record)";
    }

    // KV1000 read and saved over its number, with KV999 the last application worked on: the
    // working copy holds KV999.
    void SaveKV1000WithKV999TheLast()
    {
        ContinueAtOnce overwrite;
        ASSERT_NO_FATAL_FAILURE(LoadDemo("KV999"));
        const std::map<fs::path, std::string> copyOfKV999 = WorkingCopy();
        ASSERT_NO_FATAL_FAILURE(LoadDemo("KV1000"));
        RegisterKVAExistsPrompt(&overwrite);
        ui.Clear();
        ui.Answer(vbOK);
        main->mnuSaveCurrentKVApplication_Click();
        RegisterKVAExistsPrompt(nullptr);
        ASSERT_EQ(ui.MessageTexts(), (Text{"Application has been saved"}));
        PutBack(copyOfKV999);
    }

    LibraryForms forms; // the list and its prompt, as the program makes them
};

TEST_P(EditedThenReplaced, TheQuestionComesBeforeAnEditedJobIsReplaced)
{
    const ReplacingCommand command = GetParam();
    enum Answer { kNothingTypedNoQuestion, kYes, kNo, kYesButThePromptWaits };
    StartProgram();
    main->ShowForm("frmSectionEntry");
    for (const Answer answer : {kNothingTypedNoQuestion, kYes, kNo, kYesButThePromptWaits}) {
        SCOPED_TRACE(answer);
        ContinueAtOnce overwrite;
        PromptRecorder waiting;
        ASSERT_NO_FATAL_FAILURE(SaveKV1000WithKV999TheLast());
        RegisterKVAExistsPrompt(answer == kYesButThePromptWaits ? static_cast<KVAExistsHooks*>(&waiting) : &overwrite);
        const std::string storedBefore = StoredProcessedBy("KV1000");
        const std::map<std::string, std::string> saved = SavedFiles();

        ui.Clear();
        Text boxes;
        if (answer != kNothingTypedNoQuestion) {
            job->txtProcessedBy->selectAll();
            Type(job->txtProcessedBy, "C. Closer");
            ui.Answer(answer == kNo ? vbNo : vbYes);
            boxes.push_back("Do you wish to first save the KV Application data?");
        }
        if (answer == kYes) {
            ui.Answer(vbOK);
            boxes.push_back("Application has been saved");
        }
        ASSERT_NO_FATAL_FAILURE(Replace(command));
        EXPECT_EQ(ui.MessageTexts(), boxes);
        if (answer == kYesButThePromptWaits) {
            EXPECT_EQ(waiting.shown, 1);
            EXPECT_EQ(gJobID.KVNumber, "KV1000");
            EXPECT_EQ(job->txtKVNumber->text(), "KV1000");
            EXPECT_EQ(job->txtProcessedBy->text(), "C. Closer");
        } else if (answer == kYes && command != kReadFromTheList) {
            // The save read the form into the working copy: the last application is the job saved.
            EXPECT_EQ(job->txtKVNumber->text(), "KV1000");
            EXPECT_EQ(job->txtProcessedBy->text(), "C. Closer");
        } else {
            EXPECT_EQ(job->txtKVNumber->text(), "KV999");
        }
        EXPECT_EQ(StoredProcessedBy("KV1000"), answer == kYes ? "C. Closer" : storedBefore);
        if (answer != kYes) {
            EXPECT_EQ(SavedFiles(), saved);
        }
        RegisterKVAExistsPrompt(nullptr);
    }
}

// The same edited KV1000, Yes to the question, and KV1000 is saved already: the overwrite
// prompt opens and the command waits for its answer. While it is open the command given again
// is refused without a question, with a box that says why (it would put KV999 on the form
// for the prompt's Continue to store as KV1000). Continue saves the typing under KV1000 and the command then goes on;
// Cancel leaves KV1000 on the form and its records as they were.
TEST_P(EditedThenReplaced, TheCommandWaitsOnTheOverwritePromptAndNothingSlipsPastIt)
{
    const ReplacingCommand command = GetParam();
    StartProgram();
    main->ShowForm("frmSectionEntry");
    for (const bool continued : {true, false}) {
        SCOPED_TRACE(continued ? "Continue" : "Cancel");
        ASSERT_NO_FATAL_FAILURE(SaveKV1000WithKV999TheLast());
        RegisterKVAExistsPrompt(&forms.applicationExists);
        const std::string storedBefore = StoredProcessedBy("KV1000");
        const std::map<std::string, std::string> saved = SavedFiles();

        ui.Clear();
        job->txtProcessedBy->selectAll();
        Type(job->txtProcessedBy, "C. Closer");
        ui.Answer(vbYes);
        Text boxes{"Do you wish to first save the KV Application data?"};
        if (continued) {
            ui.Answer(vbOK);
            boxes.push_back("Application has been saved");
        }
        bool answered = false;
        std::map<std::string, std::string> savedByTheAnswer;
        QTimer::singleShot(0, [&] {
            frmKVAExists* prompt = forms.applicationExists.Window();
            ASSERT_TRUE(prompt && prompt->isVisible());
            // The command again, under the open prompt: refused with words, the prompt still open.
            ui.Answer(vbOK);
            Replace(command);
            EXPECT_EQ(ui.MessageTexts(), (Text{boxes.front(), kOverwritePromptWaitsMessage}));
            EXPECT_EQ(job->txtKVNumber->text(), "KV1000");
            ASSERT_EQ(forms.applicationExists.Window(), prompt);
            EXPECT_TRUE(prompt->isVisible());
            (continued ? prompt->cmdContinue : prompt->cmdCancel)->click();
            savedByTheAnswer = SavedFiles();
            answered = true;
        });
        ASSERT_NO_FATAL_FAILURE(Replace(command));
        ASSERT_TRUE(answered);
        boxes.insert(boxes.begin() + 1, kOverwritePromptWaitsMessage);
        EXPECT_EQ(ui.MessageTexts(), boxes);
        EXPECT_EQ(forms.applicationExists.Window(), nullptr);
        // Nothing stored after the answer: KV1000's records are as the answer left them.
        EXPECT_EQ(SavedFiles(), savedByTheAnswer);
        EXPECT_EQ(StoredProcessedBy("KV1000"), continued ? "C. Closer" : storedBefore);
        if (!continued) {
            EXPECT_EQ(SavedFiles(), saved);
            EXPECT_EQ(job->txtKVNumber->text(), "KV1000");
            EXPECT_EQ(job->txtProcessedBy->text(), "C. Closer");
        } else if (command == kReadFromTheList) {
            EXPECT_EQ(job->txtKVNumber->text(), "KV999");
        } else {
            // The save read the form into the working copy: the last application is the job saved.
            EXPECT_EQ(job->txtKVNumber->text(), "KV1000");
            EXPECT_EQ(job->txtProcessedBy->text(), "C. Closer");
        }
        RegisterKVAExistsPrompt(nullptr);
    }
}

std::string ReplacingCommandName(const ::testing::TestParamInfo<ReplacingCommand>& info)
{
    static const char* const names[] = {"ReadFromTheList", "LoadTheLastApplication", "RecoverTheWorkingCopy"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EachCommandThatReplacesTheJob, EditedThenReplaced,
                         ::testing::Values(kReadFromTheList, kLoadTheLastApplication, kRecoverTheWorkingCopy),
                         ReplacingCommandName);

// KV1000 analyses the selected structures 7002, 7003, 7004 and 8202. Extra structures are
// refused on it with a box that says how to add structures to the selection, whether asked
// for on the job or given in a dialog left open from the job before, and nothing changes:
// saved, read back and begun, the job assesses its selection.
TEST_F(JobEntryWindow, ExtraStructuresAreRefusedOnASelectionWhichIsSavedReadAndBegunWhole)
{
    ContinueAtOnce overwrite;
    RegisterKVAExistsPrompt(&overwrite);
    StartProgram();
    main->ShowForm("frmSectionEntry");
    LoadDemo("KV999");
    Button("cmdAddExtraPlans")->click();
    frmAddExtraPlans* dialog = frmAddExtraPlans::Current();
    ASSERT_NE(dialog, nullptr);
    LoadDemo("KV1000");
    ui.Clear();
    ui.Answer(vbOK);
    main->mnuSaveCurrentKVApplication_Click();
    const std::map<std::string, std::string> saved = SavedFiles();
    const auto linkFiles = [&] {
        return test::TempInstall::Read(install.database / "KVL1.txt") +
               test::TempInstall::Read(install.database / "KVL2.txt");
    };
    const std::string links = linkFiles();
    const auto selection = [] {
        Text numbers;
        for (int p = 1; p <= JobRouteLink(1).NumStructures; ++p) numbers.push_back(LinkPlanNumber(1, p));
        return std::to_string(gRouteHeader.NumLinks) + " " + JobRouteLink(1).LinkNumber + ": " +
               ::testing::PrintToString(numbers);
    };
    const std::string kept = "1 999999: " + ::testing::PrintToString(Text{"7002", "7003", "7004", "8202"});
    ASSERT_EQ(selection(), kept);

    const std::string refusal = "This job analyses a list of selected structures: extra structures cannot be added "
                                "to it.\r\nTo analyse more structures, click \"Analyse Selected Structures\" on the "
                                "Route tab and add their numbers to the list there.";
    ui.Clear();
    ui.Answer(vbOK);
    dialog->txtExtraPlansList->setText("6001");
    dialog->cmdOK->click();
    EXPECT_EQ(ui.MessageTexts(), (Text{refusal}));
    dialog->cmdCancel->click();
    ProcessDeletes();
    ui.Answer(vbOK);
    Button("cmdAddExtraPlans")->click();
    EXPECT_EQ(frmAddExtraPlans::Current(), nullptr);
    EXPECT_EQ(ui.MessageTexts(), (Text{refusal, refusal}));
    EXPECT_EQ(selection(), kept);
    EXPECT_EQ(job->txtExtraStructures->text(), "");
    EXPECT_EQ(linkFiles(), links);

    // Saved again and read back: the same records, and the same selection.
    ui.Clear();
    ui.Answer(vbOK);
    main->mnuSaveCurrentKVApplication_Click();
    EXPECT_EQ(ui.MessageTexts(), (Text{"Application has been saved"}));
    EXPECT_EQ(SavedFiles(), saved);
    LoadDemo("KV999");
    LoadDemo("KV1000");
    EXPECT_EQ(selection(), kept);

    test::LetItRun answers;
    SetUiBackend(&answers);
    Item("mnuBeginAnalysis")->trigger();
    SetUiBackend(&ui);
    const std::string log = test::TempInstall::Read(install.temp / "Log.dat");
    EXPECT_NE(log.find("7002"), std::string::npos) << ::testing::PrintToString(answers.boxes);
    EXPECT_NE(log.find("8202"), std::string::npos);
    EXPECT_EQ(log.find("6001"), std::string::npos);
    RegisterKVAExistsPrompt(nullptr);
}

} // namespace
} // namespace orvex
