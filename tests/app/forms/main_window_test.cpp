/*
 * Runs the real splash, main window and job form and checks menus, toolbar, start-up and closing.
 * Two literal tables give the expected menus and tooltips, and the tests walk them by position
 * beside the live widgets. A security file is written before the program starts, or left out on
 * purpose, because the rights it gives decide the state of Security Settings. Message boxes are
 * scripted: answers are queued in ui before the step that raises them, and the boxes shown are
 * read back afterwards. Closing tests also count programEnds and let pending deletions run before
 * they look at the window pointers.
 */
#include "app/forms/startup_fixture.h"

#include "platform/qt/render_png.h"

#include "store/job.h"
#include "store/security.h"
#include "store/working_copy.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <sstream>

namespace orvex {
namespace {

using test::StartupFixture;

// The menu bar as the window's design gives it: "name:caption" per item, "-" a separator,
// "~" before a hidden entry, "!" before an item that is off once the window has loaded.
const std::vector<std::pair<std::string, std::vector<std::string>>> kMenuDesign = {
    {"mnufile:File",
     {"mnuNewJob:New KV job", "-", "mnuLoadPreviousJob:Load a previous KV application",
      "!mnuSaveCurrentKVApplication:Save the current KV application", "~-", "~mnuBackupData:Backup data",
      "~mnuRecoverData:Recover data", "-", "mnuExit:Exit"}},
    {"mnuEdit:Edit",
     {"!mnuMinute:Summary Report (Minute)", "!mnuRestrictions:Restrictions", "-",
      "mnudefaultdistributionfactors:Kavari effect factors", "mnuDLA:DLA - Frequency curve values",
      "mnuPhi:Phi factors for design vehicles", "mnuEditNTMomentRestrictionFactors:NT moment reduction factors", "-",
      "mnuKVApplicationsData:Delete KV Applications", "-", "!mnuEditLogFile:Log File"}},
    {"mnuVehicle:Vehicle",
     {"mnuInputNewVehicle:Input data for a new KV vehicle", "mnuSelectVehicleFromDB:Select vehicle from the data base",
      "-", "!mnuEditVehicleData:Edit the current KV vehicle data",
      "!mnuPrintKVVData:Print the current KV Vehicle details", "-",
      "mnuDeleteVehicleFromDB:Delete KV vehicles from the data base", "-",
      "mnuCreateNewDesignVehicle:Create a new Design Vehicle",
      "mnuEditExistingDesignVehicle:Edit an existing Design Vehicle",
      "mnuDeleteExistingDesignVehicle:Delete an existing Design Vehicle", "-",
      "mnuCreateNewLegalVehicle:Create a new Legal Vehicle",
      "mnuEditExistingLegalVehicle:Edit an existing Legal Vehicle",
      "mnuDeleteExistingLegalVehicle:Delete an existing Legal Vehicle"}},
    {"mnuRoute:Route",
     {"mnuCreateNonStdRoute:Create a standard route", "mnuEditStdRouteFromDB:Edit a standard KV route in database",
      "mnuDeleteKVR:Delete a KV Route from the data base", "-", "!mnuEditRoute:Edit the current route",
      "!mnuPrintCurrentRoute:Print link details for current route", "-",
      "!mnuPrintBridgesOnRoute:List all bridge numbers on current route",
      "!mnuViewRouteBridgeDetails:View results for all bridges along the route", "-",
      "mnuListRoutesInDBbyNumber:List && print routes in database by number",
      "mnuListRoutesInDatabse:List && print routes in database by name"}},
    {"mnuLink:Link",
     {"mnuCreateNewLink:Create a new link", "mnuDivideExistingLink:Divide an existing link && create new node", "-",
      "mnuCreateEditLinkData:Edit an existing link", "mnuDeleteLink:Delete a link", "-",
      "mnuListAllLinks:List all links && nodes in database by number"}},
    {"mnuAnalysis:Analysis",
     {"mnuAnalysisPrintingOptions:Analysis and printing options", "mnuAddRoad:Add extra roads to the route", "-",
      "mnuBeginAnalysis:Begin analysis"}},
    {"mnuReports:Reports",
     {"!mnuReviewRestrictions:Review && modify restrictions",
      "!mnuViewEditPrintMinute:View, edit && print the summary report (Minute)",
      "mnuCreateBlankMinute:Create a blank summary report (Minute)", "-",
      "!mnuRestrictedBridgeList:Display details for restricted bridges only",
      "!mnuAllBridgesOnRoute:Display details for all bridges on the route", "-",
      "!mnuFactoredMomentEnvelopes:Factored moment envelopes for cont. bridges",
      "!mnuUnfactoredMomentEnvelopes:Unfactored moment envelopes for cont. bridges"}},
    {"mnuPrint:Print",
     {"!mnuPrintMinute:Minute", "!mnuPrintRouteData:Route Details", "!mnuPrintVehicleData:Vehicle Data", "-",
      "!mnuPrintRestrictedBridgeList:Restricted bridge list", "!mnuPrintAllBridges:All bridges on route", "-",
      "!mnuPrintFactoredMomentEnvelopes:Factored moment envelopes",
      "!mnuPrintUnfactoredMVEnvelopes:Unfactored M,V envelopes", "-", "!mnuPrintLogFile:Log file",
      "mnuPrintStructureData:Structure data"}},
    {"mnuStructure:Structure",
     {"mnuUpdatePlanUpdateBridgeStructureData:View existing structure data", "-",
      "mnuSearchDatabse:Search database && run queries", "-",
      "mnuEditStrucDBdataTable:View general structure data table",
      "mnuEditStrucSpanDetailsTable:View structure span details table",
      "mnuEditSScapacitiesTable:View simply supportd capacities table",
      "mnuEditContCapacitiesTable:View continuous structure capacities"}},
    {"mnuOptions:Options",
     {"mnuDefaultSettings:Default Settings", "mnuDirectoryPaths:Directory Paths", "-",
      "mnuLoadEffectFactors:Load Effect Factors", "mnuFrequencyCurve:DLA-Frequency Curve",
      "mnuPhiFactors:Vehicle Phi Factors", "mnuNTFactors:NT - Factors", "-",
      "mnuSetScreenResolution:Set Screen Resolution", "mnuSecuritySettings:Security Settings",
      "mnuSummaryReportHeadings:Summary Report Headings"}},
    {"mnuHelp:Help",
     {"mnuUserGuide:User Guide", "mnuHowTo:How To ...", "mnuKeywordSearch:Search by Keywords", "mnuAbout:About"}},
};

// The toolbar's tooltips by position; empty: a separator. "&&" shows as "&".
const char* const kToolTips[20] = {"Start a new application",
                                   "Open an existing Application",
                                   "Save Current Application to Database",
                                   "View && Print Summary Report",
                                   "",
                                   "Display Job ID Form",
                                   "Edit Vehicle Database",
                                   "Edit Route Database",
                                   "Edit Structure Database",
                                   "",
                                   "Begin Analysis",
                                   "View Restrictions",
                                   "View Reporting Options",
                                   "View Envelopes",
                                   "",
                                   "Create a New Link",
                                   "Create a New Route",
                                   "Enter New Structure Data",
                                   "",
                                   "On-line User Manual"};

// Copies one character at a time and, when an ampersand is followed by another, steps over the
// second. "View && Print" becomes "View & Print", "&&&&" becomes "&&", and a single ampersand
// stays. The length test keeps the look-ahead inside the string when it ends in an ampersand.
std::string Shown(const std::string& stored) // "&&" shows one ampersand
{
    std::string out;
    for (size_t i = 0; i < stored.size(); ++i) {
        out += stored[i];
        if (stored[i] == '&' && i + 1 < stored.size() && stored[i + 1] == '&') ++i;
    }
    return out;
}

// Searches by object name through all levels below the window, so an entry inside a menu is found
// without knowing which menu holds it. The result is null when nothing matches; callers use it
// directly, so the name has to exist.
QAction* Item(QWidget* window, const char* name)
{
    for (QAction* action : window->findChildren<QAction*>())
        if (action->objectName() == name) return action;
    return nullptr;
}

// Adds nothing to the fixture, so each test here decides for itself what the security file says
// and when the program starts. Closing, further down, does both in SetUp.
class MainWindow : public StartupFixture {};

TEST_F(MainWindow, MenusFollowTheDesignAndTheJobMenusAreOffAfterStartUp)
{
    WriteSecurityFile("someone else", GetWindowsUserName() + "\r\n"); // an editor only
    StartProgram();
    const QList<QAction*> menus = main->menuBar()->actions();
    // This has to stop the test on a mismatch, since the loop below indexes the live menus with
    // positions from the table. The same holds for the item count inside each menu.
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(kMenuDesign.size()));
    int off = 0;
    for (size_t m = 0; m < kMenuDesign.size(); ++m) {
        const auto& [heading, items] = kMenuDesign[m];
        QMenu* menu = menus[m]->menu();
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->objectName().toStdString() + ":" + menu->title().toStdString(), heading);
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size())) << heading;
        for (size_t i = 0; i < items.size(); ++i) {
            std::string design = items[i];
            // The marks are peeled off from the front, leaving "-" or "name:caption". "~-" becomes
            // a hidden "-", and "!mnuMinute:Summary Report (Minute)" becomes an entry that is
            // expected to be off.
            const bool hidden = design[0] == '~';
            if (hidden) design.erase(0, 1);
            const bool isOff = design[0] == '!';
            if (isOff) design.erase(0, 1);
            QAction* action = actions[static_cast<qsizetype>(i)];
            // Checked before the separator branch leaves the round, so the hidden separator in the
            // File menu is covered too.
            EXPECT_EQ(action->isVisible(), !hidden) << design;
            if (design == "-") {
                EXPECT_TRUE(action->isSeparator()) << heading << " item " << i;
                continue;
            }
            // The first colon divides the item: "mnuExit:Exit" gives the name "mnuExit" and the
            // caption "Exit".
            const size_t colon = design.find(':');
            EXPECT_EQ(action->objectName().toStdString(), design.substr(0, colon));
            // The stored caption goes to the action, which shows "&&" as one ampersand.
            EXPECT_EQ(action->text().toStdString(), design.substr(colon + 1));
            // This entry depends on the user's rights and not on the loaded job, so the table does
            // not mark it with "!". The user here is no administrator, hence it is expected off,
            // and it stays out of the count below.
            const bool securityOff = design.starts_with("mnuSecuritySettings:");
            if (!hidden) {
                EXPECT_EQ(action->isEnabled(), !isOff && !securityOff) << design;
            }
            // Adds one for an item marked "!" and nothing otherwise; separators have already left
            // the round.
            off += isOff;
            EXPECT_EQ(action->shortcut(), design.starts_with("mnuNewJob:") ? QKeySequence("Ctrl+N") : QKeySequence())
                << design;
        }
    }
    // Counts the marks in the table, not the live actions, and so guards the table against a lost
    // or added "!": File 1, Edit 3, Vehicle 2, Route 4, Reports 6 and Print 8 make 24.
    EXPECT_EQ(off, 24);
}

TEST_F(MainWindow, ToolbarButtonsAreTheirOwnActionsWithTooltipsOnly)
{
    WriteSecurityFile(GetWindowsUserName());
    StartProgram();
    QToolBar* bar = main->findChild<QToolBar*>("Toolbar1");
    ASSERT_TRUE(bar);
    const QList<QAction*> buttons = bar->actions();
    // Must hold before the loop, which reads both the buttons and the 20 tooltips by the same
    // index.
    ASSERT_EQ(buttons.size(), 20);
    for (int i = 0; i < 20; ++i) {
        QAction* button = buttons[i];
        // Names count from 1 and separators take a number as well: index 4 is a separator named
        // Toolbar1_Button5, and the button after it is Toolbar1_Button6.
        EXPECT_EQ(button->objectName(), QString("Toolbar1_Button%1").arg(i + 1));
        const std::string tip = kToolTips[i];
        EXPECT_EQ(button->isSeparator(), tip.empty()) << i + 1;
        if (tip.empty()) continue;
        EXPECT_EQ(button->toolTip().toStdString(), Shown(tip));
        // A QAction without a tooltip of its own falls back on its text. With the text empty, the
        // tooltip checked above must have been set explicitly.
        EXPECT_TRUE(button->text().isEmpty());
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_TRUE(button->shortcut().isEmpty());
        EXPECT_TRUE(button->isEnabled()) << i + 1; // on whatever the menus say
    }
    // The administrator keeps Security Settings.
    EXPECT_TRUE(Item(main, "mnuSecuritySettings")->isEnabled());
}

TEST_F(MainWindow, StartUpOpensTheJobFormOnANewApplication)
{
    WriteSecurityFile(GetWindowsUserName());
    // The splash is built by hand instead of through StartProgram, so that its state can be
    // checked after the change to the main window.
    splash = std::make_unique<frmSplash>();
    splash->show();
    RenderToPng(splash.get(), "splash");
    // Calling the timer's handler directly makes the change happen at once, without waiting for
    // the interval to run out.
    splash->Timer1_Timer();
    main = MainForm();
    job = main->JobForm();
    EXPECT_TRUE(splash->isHidden()); // hidden, still loaded
    EXPECT_FALSE(splash->Timer1->isActive());
    EXPECT_EQ(main->windowTitle(), "Orvex");
    EXPECT_TRUE(main->isVisible());
    // The window state is a set of flags, so the maximized bit is tested alone and other bits may
    // be set beside it.
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
    ASSERT_TRUE(job);
    EXPECT_TRUE(job->Visible());
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(job->SSTabMain->currentIndex(), 0);
    EXPECT_EQ(job->SSTabMain->tabText(0), "Job ID");
    // The number is expected in the box and in the global job record, which shows that the new
    // application reached both.
    EXPECT_EQ(job->txtKVNumber->text(), "KV1235");
    EXPECT_EQ(gJobID.KVNumber, "KV1235");
    const QString today = QString::fromStdString(TodayDateText());
    EXPECT_EQ(job->txtJobIDDate->text(), today);
    EXPECT_EQ(job->txtTodayDate->text(), today);
    EXPECT_EQ(job->lblJobIDDate->text(), "Today's Date:");
    // Asks the form which child holds its focus, which Qt can answer even when the window is not
    // the active one.
    EXPECT_EQ(job->focusWidget(), job->txtCompanyName);
    EXPECT_EQ(job->windowTitle(), "Application Data Entry:  KV1235");
    EXPECT_FALSE(gNewApplicationPending);
    EXPECT_TRUE(gShowLoadProgress);
    EXPECT_EQ(gJobOptions.WSF, 140);
    EXPECT_EQ(gJobOptions.ULF, 1.5);
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(programEnds, 0);
    RenderToPng(main, "main_window");
}

TEST_F(MainWindow, AMissingSecurityFileIsReportedWhileNoWindowShowsAndStartUpGoesOn)
{
    // No security file is written in this test, which is what raises the box. The answer has to be
    // queued first because the box comes up inside StartProgram.
    ui.Answer(vbOK);
    StartProgram();
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].title, "ORVEX: Missing Security File Error");
    // Without the file nobody counts as administrator, so the entry is off although start-up
    // finished and the job form has its number.
    EXPECT_FALSE(Item(main, "mnuSecuritySettings")->isEnabled());
    EXPECT_EQ(job->txtKVNumber->text(), "KV1235");
    EXPECT_EQ(programEnds, 0);
}

TEST_F(MainWindow, AClickOrAKeyOnTheSplashOpensTheMainWindowAtOnce)
{
    WriteSecurityFile(GetWindowsUserName());
    // Both inputs go through the same checks, each round with a new splash. Assigning it destroys
    // the splash of the round before.
    for (const bool click : {true, false}) {
        splash = std::make_unique<frmSplash>();
        splash->show();
        EXPECT_TRUE(splash->Timer1->isActive());
        EXPECT_EQ(splash->lblVersionNumber->text().toStdString(), "Version " + std::to_string(Version().major) + "." +
                                                                      std::to_string(Version().minor) + "." +
                                                                      std::to_string(Version().revision));
        if (click) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            // sendEvent delivers before it returns and does not take ownership, so the event can
            // live on the stack and the result can be checked straight away.
            QApplication::sendEvent(splash.get(), &press);
        } else {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
            QApplication::sendEvent(splash.get(), &key);
        }
        main = MainForm();
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(splash->isHidden());
        EXPECT_FALSE(splash->Timer1->isActive()); // the timer opens nothing more
        EXPECT_TRUE(main->JobForm()->Visible());
        // Deleting the window directly sends no close event, so no closing question is raised and
        // programEnds stays 0. The pointer clears itself, and the next round starts without a main
        // window.
        delete main.data();
    }
    EXPECT_EQ(programEnds, 0);
}

// ---- Closing ------------------------------------------------------------------------

class Closing : public StartupFixture {
protected:
    // The order matters: the base fixture comes first, then the security file, then the program
    // that reads it. The tests below therefore begin as administrator with an open, unsaved job.
    void SetUp() override
    {
        StartupFixture::SetUp();
        WriteSecurityFile(GetWindowsUserName());
        StartProgram();
    }
    // Unloading leaves deletions pending in the event queue, and ProcessDeletes carries them out.
    // After a completed exit main is null, so a test may then look only at ui, the globals and the
    // files.
    void Exit()
    {
        Item(main, "mnuExit")->trigger();
        ProcessDeletes();
    }
};

TEST_F(Closing, ExitOnASavedJobEndsWithoutAQuestion)
{
    // The box and the record hold the same name and the job is flagged as saved, so neither the
    // main window nor the job form has anything to ask.
    job->txtCompanyName->setText("Haulage Pty");
    gJobID.CompanyName = "Haulage Pty";
    gApplicationSaved = true; // saved as the box shows it
    Exit();
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(main); // unloaded
}

TEST_F(Closing, ExitAnsweredNoOnAnEmptyJobAsksNothingMore)
{
    // One answer is enough: the company name is empty in the box and in the record, so the job
    // form does not follow the No with a question of its own.
    ui.Answer(vbNo);
    Exit();
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Save application before quitting?"});
    EXPECT_EQ(ui.Shown()[0].style, vbYesNo);
    EXPECT_EQ(ui.Shown()[0].title, "Orvex");
    EXPECT_EQ(programEnds, 1);
}

TEST_F(Closing, ExitAnsweredNoIsFollowedByTheJobFormsOwnQuestion)
{
    // Only the record gets a name while the box stays empty. That difference from the test above
    // is enough to bring up the second question.
    gJobID.CompanyName = "Haulage Pty";
    // Answers are used in the order queued: the first No goes to the main window, the second to
    // the job form.
    ui.Answer(vbNo).Answer(vbNo);
    Exit();
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"Save application before quitting?",
                                                           "Do you wish to first save the KV Application data?"}));
    EXPECT_EQ(programEnds, 1);
    // Two refusals must leave nothing on disk, so the application file may not even have been
    // created.
    EXPECT_FALSE(std::filesystem::exists(install.database / "Application" / "kva1.txt"));
}

TEST_F(Closing, ExitAnsweredYesSavesTheFormAndAsksNothingMore)
{
    // Only the box is filled, not gJobID. Finding the name in the file later shows that saving
    // takes over what the form displays.
    job->txtCompanyName->setText("Haulage Pty");
    ui.Answer(vbYes).Answer(vbOK);
    Exit();
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{"Save application before quitting?", "Application has been saved"}));
    const std::string saved = test::TempInstall::Read(install.database / "Application" / "kva1.txt");
    // The quotes belong to the search text, so a match is a whole field and not part of a longer
    // one.
    EXPECT_NE(saved.find("\"KV1235\""), std::string::npos);
    EXPECT_NE(saved.find("\"Haulage Pty\""), std::string::npos);
    EXPECT_EQ(programEnds, 1);
}

// Stands in for the prompt "Application already exists in Database".
class PromptRecorder : public KVAExistsHooks {
public:
    // Both calls only note their name and return at once, so the exit carries on without a choice
    // having been made. Sharing one list keeps their order.
    void Show() override { calls.push_back("Show"); }
    void WaitUntilAnswered() override { calls.push_back("WaitUntilAnswered"); }
    std::vector<std::string> calls;
};

TEST_F(Closing, ExitWaitsForTheAnswerWhenTheKVNumberIsAlreadySaved)
{
    // The first field equals the number of the new job, KV1235, and that clash is what brings up
    // the prompt.
    test::TempInstall::Write(install.database / "Application" / "kva1.txt",
                             "\"KV1235\",\"\",\"\",\"\",\"\",\"1/1/2026\",\"Old Co\",\"\"\r\n");
    PromptRecorder prompt;
    RegisterKVAExistsPrompt(&prompt);
    job->txtCompanyName->setText("Haulage Pty");
    ui.Answer(vbYes).Answer(vbNo); // then the job form asks, as the job is still unsaved
    Exit();
    // The registered pointer refers to a local object, so it has to be withdrawn before the test
    // returns and the object is gone.
    RegisterKVAExistsPrompt(nullptr);
    // Compares the order too: the prompt must be shown before the exit waits on it, and each call
    // comes once.
    EXPECT_EQ(prompt.calls, (std::vector<std::string>{"Show", "WaitUntilAnswered"}));
    EXPECT_EQ(programEnds, 1);
}

TEST_F(Closing, TheCloseBoxLeavesTheQuestionToTheJobForm)
{
    for (const int answer : {vbNo, vbYes}) {
        // The first round uses the window from SetUp. Its close leaves main null, so the second
        // round starts the program again, with the saved flag reset because a global outlives the
        // windows.
        if (!main) {
            gApplicationSaved = false;
            StartProgram();
        }
        job->txtCompanyName->setText("Haulage Pty");
        gJobID.CompanyName = "Haulage Pty";
        // Drops the boxes of the round before, so that index 0 below is the first question of this
        // round.
        ui.Clear();
        ui.Answer(answer);
        // Yes leads to a save, whose notice needs an answer of its own; No shows no second box.
        if (answer == vbYes) ui.Answer(vbOK);
        EXPECT_TRUE(main->close());
        ProcessDeletes();
        ASSERT_GE(ui.MessageTexts().size(), 1u);
        EXPECT_EQ(ui.MessageTexts()[0], "Do you wish to first save the KV Application data?");
        EXPECT_FALSE(main);
    }
    // One end for each of the two rounds.
    EXPECT_EQ(programEnds, 2);
}

TEST_F(Closing, ClosingTheJobFormAloneUnloadsItAndTheNextReferenceLoadsItAgain)
{
    QPointer<QMdiSubWindow> frame = main->mdiArea->subWindowList().front();
    frame->close();
    // The frame and the form in it are deleted later, not inside close(), so the checks below need
    // the pending deletions carried out first.
    ProcessDeletes();
    EXPECT_FALSE(job);
    // These two queries must come before JobForm(), which loads the form by being called; they
    // report on it without loading it.
    EXPECT_FALSE(main->IsLoaded("frmSectionEntry"));
    EXPECT_FALSE(main->FormVisible("frmSectionEntry"));
    frmSectionEntry* again = main->JobForm(); // loaded hidden
    EXPECT_FALSE(again->Visible());
    main->ShowForm("frmSectionEntry");
    EXPECT_TRUE(again->Visible());
    // Hiding differs from closing: the form disappears but stays loaded, so IsLoaded remains true
    // where it was false after the close above.
    main->HideForm("frmSectionEntry");
    EXPECT_FALSE(main->FormVisible("frmSectionEntry"));
    EXPECT_TRUE(main->IsLoaded("frmSectionEntry"));
    // Closing the job form by itself does not end the program, unlike closing the main window.
    EXPECT_EQ(programEnds, 0);
}

} // namespace
} // namespace orvex
