/*
 * Holds the list of the program's windows, each with the steps that bring it up, and the code that
 * opens one and hands it to a test. WindowSession prepares an install, the globals and the main
 * window, and takes them down again in a set order. VisitWindow runs the open step of a case,
 * finds the form by its class name, fills it and calls the test's look. A modal window blocks the
 * open step, so a timer started beforehand does the visit from inside that window's own event
 * loop. Message and input boxes never wait: they take queued answers or their defaults.
 */
#include "forms/window_catalogue.h"

#include "analysis/analysis_hooks.h"
#include "analysis/analysis_log.h"
#include "analysis/forms/analysis_forms.h"
#include "app/forms/frmAccessPrivileges.h"
#include "app/forms/frmMain.h"
#include "app/forms/frmSectionEntry.h"
#include "app/forms/frmSelectLinkOrRoute.h"
#include "app/forms/frmSetScreenResolution.h"
#include "app/forms/frmSplash.h"
#include "app/forms/library_forms.h"
#include "network/forms/frmRouteCreationOptions.h"
#include "network/forms/frmSelectKVL.h"
#include "network/forms/frmSelectKVR.h"
#include "platform/paths.h"
#include "platform/qt/flex_grid.h"
#include "results/forms/results_window_host.h"
#include "store/form_hooks.h"
#include "structures/forms/frmKFactors.h"
#include "structures/forms/frmShearReactionCheck.h"
#include "store/job.h"
#include "store/saved_applications.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "support/when_open.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace orvex::test {

namespace fs = std::filesystem;

// ---- Boxes ------------------------------------------------------------------------------

LenientUi::LenientUi() { SetUiBackend(this); }
// The backend was set as a bare pointer to this object, so it is taken back before the object is
// gone.
LenientUi::~LenientUi() { SetUiBackend(nullptr); }

// Takes the answers in the order they were queued, one a box, whichever box asks. With only vbYes
// queued, the first box gets vbYes and the second the default answer of its style. The text is
// recorded either way.
int LenientUi::MsgBox(const MsgBoxCall& call)
{
    boxes.push_back(call.text);
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return DefaultAnswer(call.style);
}

// Works as MsgBox does, from its own queue. The prompts go into the same list as the message
// texts, so the list keeps the order in which both kinds came up. A queued empty string counts as
// typed and is not replaced by the default text.
std::string LenientUi::InputBox(const InputBoxCall& call)
{
    boxes.push_back(call.prompt);
    if (!typed.empty()) {
        std::string text = typed.front();
        typed.pop_front();
        return text;
    }
    return call.defaultText;
}

// Modal windows are really shown here, not answered: the call returns when the window ends, so
// something else, such as the poll in VisitWindow, has to end it.
int LenientUi::RunModal(const std::string&, const std::function<int()>& show) { return show(); }

// ---- The session ------------------------------------------------------------------------

WindowSession::WindowSession()
{
    // The globals and the mark of a stopped run are cleared at both ends of a session, so that no
    // state passes from one session to the next.
    ResetStoreGlobals();
    ClearIncompleteRunMark();
    fs::copy(fs::path(ORVEX_DATA), install.program, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Written after the copy, which would replace it if the data held a file of the same name. The
    // user running the tests is put under ADMINISTRATOR, since some cases open the security
    // settings.
    TempInstall::Write(install.program / "Authorised-Users.txt",
                       "ADMINISTRATOR\r\n" + GetWindowsUserName() + "\r\nEDIT PRIVILEGES\r\n");
    fs::create_directories(install.program / "TempFiles");
    // For the length of the session the program's end does nothing. The destructor removes this
    // only after the main window has been deleted.
    frmMain::SetProgramEnd([] {});
    analysisForms_ = std::make_unique<AnalysisForms>();
    resultsWindow_ = std::make_unique<ResultsWindowHost>();
    libraryForms_ = std::make_unique<LibraryForms>();
    auto* splash = new frmSplash();
    // The session owns the splash from here on; the local pointer only serves the calls below.
    splash_.reset(splash);
    splash->show();
    // The timer's handler is called directly, so the session does not wait for the timer. The
    // events it leaves behind are handled before the first case opens a window.
    splash->Timer1_Timer();
    QApplication::processEvents();
}

WindowSession::~WindowSession()
{
    // Modal windows are hidden first, so that the main window is not deleted while one of them is
    // still showing over it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isModal() && w->isVisible()) w->hide();
    // The main window is looked up afresh, as a case may have closed it already; then there is
    // nothing to delete.
    if (frmMain* main = Main()) delete main;
    splash_.reset();
    // Windows that asked to be deleted later go now, while the three hosts below still exist. The
    // hosts then go in the reverse order of their making, and the second call clears what they
    // queued in turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    libraryForms_.reset();
    resultsWindow_.reset();
    analysisForms_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmMain::SetProgramEnd(nullptr);
    ClearIncompleteRunMark();
    ResetStoreGlobals();
}

// Searches the live windows on each call instead of keeping a pointer, so the result cannot be
// stale, but it is null when no main window exists. Job and Trigger allow for that; the cases that
// call ShowForm through it need the window to be there.
frmMain* WindowSession::Main() const
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<frmMain*>(w)) return main;
    return nullptr;
}

frmSectionEntry* WindowSession::Job() const { return Main() ? Main()->JobForm() : nullptr; }

// Finds the item by its object name. A wrong name fails the test but does not stop it. If the item
// runs a modal window, trigger returns only when that window has ended, so steps meant for that
// window cannot simply follow this call.
void WindowSession::Trigger(const char* menuItem)
{
    QAction* action = Main() ? Main()->findChild<QAction*>(menuItem) : nullptr;
    if (!action) {
        ADD_FAILURE() << "no menu item " << menuItem;
        return;
    }
    action->trigger();
    QApplication::processEvents();
}

void WindowSession::LoadDemoApplication(const std::string& kvNumber)
{
    // LoadApplication takes no argument: it reads the number from the global job, which therefore
    // has to be set first. A failed load is reported and the test goes on.
    gJobID.KVNumber = kvNumber;
    EXPECT_TRUE(LoadApplication());
    QApplication::processEvents();
}

// Stands in for a finished run without analysing anything: the job is loaded, a stored log is put
// where a run leaves its own, and the results are handed over last, when everything they are read
// from is in place.
void WindowSession::ShowResults(bool stopped)
{
    LoadDemoApplication();
    // A two-way run over two links with restricted structures.
    fs::copy_file(fs::path(ORVEX_FIXTURES) / "results" / "minute_two_way.dat",
                  FileIn(gDefaults.TempDir, "Log.dat", "TempDir"), fs::copy_options::overwrite_existing);
    // Marked before the hand-over, so that the window already finds the run incomplete when it
    // takes the results.
    if (stopped) MarkRunIncomplete("the Escape key was pressed at structure 2002");
    // The job beside the log, as a run writes it: the window's tabs and viewers show what
    // the folder holds only for the run it holds.
    WriteLogJob();
    HandResultsToWindow();
    QApplication::processEvents();
}

// Finds a visible widget by its exact class, so "frmMain" matches orvex::frmMain but not a class
// derived from it. Children are searched as well as top-level windows, since a form may sit inside
// another window. With several matches the last one found is returned, with none null.
QWidget* WindowSession::Find(const char* className)
{
    const QString name = QString("orvex::") + className;
    auto matches = [&](QWidget* w) { return w->isVisible() && name == w->metaObject()->className(); };
    // The active modal window goes first: when another window of the same class is open behind it,
    // the modal one is the one meant.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && matches(modal)) return modal;
    QWidget* found = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (matches(top)) found = top;
        for (QWidget* w : top->findChildren<QWidget*>())
            if (matches(w)) found = w;
    }
    return found;
}

// ---- Visiting ---------------------------------------------------------------------------

bool VisitWindow(WindowSession& session, const WindowCase& c, const std::function<void(QWidget* form)>& look)
{
    // Set once the form has been found, and returned, so the caller can tell a window that never
    // showed from one that was looked at. After it is set the poll only hides modal windows, so
    // the look runs at most once.
    bool seen = false;
    auto visit = [&](QWidget* form) {
        seen = true;
        if (c.fill) c.fill(form);
        // Lets the window lay out and repaint what the fill step changed before the test looks at
        // it.
        QApplication::processEvents();
        look(form);
    };
    // A modal window is caught while its exec waits, then hidden (which ends the exec);
    // after the look, any dialog still waiting under it is hidden too, and so is one
    // that waits while the window looked for never shows.
    QTimer poll;
    // With an interval of 0 the timer fires whenever the event loop has nothing else to do, and
    // that includes the loop a modal window runs in its exec.
    poll.setInterval(0);
    QElapsedTimer waiting;
    waiting.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        // The 20 seconds count from before the open step. If a case waits in some other dialog and
        // its own window never comes, that dialog is hidden after this time, so the open step can
        // return and the visit can report false.
        if (seen || waiting.elapsed() > 20000) {
            modal->hide();
            return;
        }
        QWidget* form = WindowSession::Find(c.form.c_str());
        // The window itself is the modal one, or a case that ends the modal run itself
        // looks at a window while a dialog over it waits.
        if (!form || (form->window() != modal && !c.close)) return;
        visit(form);
        // A case with a close step ends its run itself. Otherwise the window is hidden only if it
        // is still the active modal one, as the fill step or the look may have closed it or opened
        // another.
        if (c.close) c.close();
        else if (QApplication::activeModalWidget() == modal) modal->hide();
    });
    // Started before the open step, because that step may not return until the poll has hidden the
    // window.
    poll.start();
    c.open(session);
    poll.stop();
    // Windows that are not modal are seen here: the poll does nothing while no modal window is
    // active, and the open step has returned with the window still showing.
    if (!seen) {
        QApplication::processEvents();
        if (QWidget* form = WindowSession::Find(c.form.c_str())) visit(form);
    }
    return seen;
}

// ---- The catalogue ----------------------------------------------------------------------

namespace {

// Accepts a null root, so that the result of Find can be passed straight in: a window that is not
// there and a control that is not there both end as a failure naming the control.
QWidget* Child(QWidget* root, const char* name)
{
    QWidget* w = root ? root->findChild<QWidget*>(name) : nullptr;
    if (!w) ADD_FAILURE() << "no control " << name;
    return w;
}

// The click runs the button's handlers before it returns. A button that opens a modal window
// therefore holds up the caller until that window ends, and such a click has to be the last step
// of a case.
void Click(QWidget* root, const char* button)
{
    if (auto* b = qobject_cast<QAbstractButton*>(Child(root, button))) b->click();
    QApplication::processEvents();
}

// The form is looked up at the moment of the click, so it must already be visible; otherwise the
// failure names the button.
void Click(const char* form, const char* button) { Click(WindowSession::Find(form), button); }

// Tabs count from 0. A form without the tab control is left as it is, with no failure.
void SetTab(QWidget* form, int tab)
{
    if (auto* tabs = form->findChild<QTabWidget*>("SSTabMain")) tabs->setCurrentIndex(tab);
    QApplication::processEvents();
}

// A case that runs a menu item of the main window.
WindowCase Menu(std::string name, std::string form, const char* item, std::function<void(QWidget*)> fill = {})
{
    // The open step keeps only the pointer, so item must last as long as the catalogue; the
    // callers pass string literals.
    return {std::move(name), std::move(form), [item](WindowSession& s) { s.Trigger(item); }, std::move(fill)};
}

// The job entry form on a tab, with a demo application loaded (or new, without one).
WindowCase JobTab(std::string name, int tab, std::string application)
{
    return {std::move(name), "frmSectionEntry",
            [application](WindowSession& s) {
                if (!application.empty()) s.LoadDemoApplication(application);
                s.Main()->ShowForm("frmSectionEntry");
            },
            [tab](QWidget* form) { SetTab(form, tab); }};
}

// The structure form on a structure of the demo database, loaded from the structure list.
void OpenStructure(WindowSession& s, const char* number)
{
    // Relies on the list still being open when the menu item returns. The plan number has to be
    // typed before the load button is clicked, since the button loads what the box holds.
    s.Trigger("mnuUpdatePlanUpdateBridgeStructureData");
    QWidget* list = WindowSession::Find("frmSelectVAZ");
    if (auto* box = qobject_cast<QLineEdit*>(Child(list, "txtPlanNumber"))) box->setText(number);
    Click(list, "cmdLoadPlan");
}

WindowCase StructureTab(std::string name, const char* number, int tab)
{
    return {std::move(name), "frmSectionPlan", [number](WindowSession& s) { OpenStructure(s, number); },
            [tab](QWidget* form) { SetTab(form, tab); }};
}

// A dialog the structure form opens from one of its buttons.
WindowCase StructureDialog(std::string name, std::string form, int tab, const char* button)
{
    // The tab is chosen first, so the button's page is the one showing. The click comes last,
    // because it may not return until the dialog has been closed.
    return {std::move(name), std::move(form), [tab, button](WindowSession& s) {
                OpenStructure(s, "1021");
                QWidget* plan = WindowSession::Find("frmSectionPlan");
                SetTab(plan, tab);
                Click(plan, button);
            }};
}

std::vector<WindowCase> MakeCatalogue()
{
    // Nothing is opened while the list is built: the steps are stored and run later by
    // VisitWindow. The stored lambdas must therefore capture by value; only add, which runs here,
    // may refer to locals.
    std::vector<WindowCase> cases;
    auto add = [&](WindowCase c) { cases.push_back(std::move(c)); };

    // The program's frame and its small windows.
    add({"MainWindow", "frmMain", [](WindowSession&) {}});
    add({"MainWindow_demo", "frmMain", [](WindowSession& s) { s.LoadDemoApplication(); }});
    add({"Splash", "frmSplash", [](WindowSession&) {
             // A new splash, apart from the one the session owns. Nothing keeps this pointer, so
             // the window deletes itself when closed.
             auto* splash = new frmSplash();
             splash->setAttribute(Qt::WA_DeleteOnClose);
             splash->show();
         }});
    add(Menu("About", "frmAbout", "mnuAbout"));
    add({"Disclaimer", "frmDisclaimer", [](WindowSession& s) {
             s.Trigger("mnuAbout");
             Click("frmAbout", "cmdDisclaimer");
         }});
    add(Menu("AccessPrivileges", "frmAccessPrivileges", "mnuSecuritySettings"));
    // The list of users holds up Trigger for as long as it is open, so the click on it is arranged
    // beforehand.
    add({"AddUserName", "frmAddUserName", [](WindowSession& s) {
             WhenOpen<frmAccessPrivileges>([](QWidget* list) { Click(list, "cmdAddNewName"); });
             s.Trigger("mnuSecuritySettings");
         }});
    add(Menu("SetScreenResolution", "frmSetScreenResolution", "mnuSetScreenResolution"));

    // The job entry form, new and with the demo applications.
    for (int tab = 0; tab < 4; ++tab) {
        // Each tab gives three cases, twelve in all: tab 2 gives JobEntry_new_tab2,
        // JobEntry_demo_tab2 and JobEntry_transformer_tab2.
        add(JobTab("JobEntry_new_tab" + std::to_string(tab), tab, ""));
        add(JobTab("JobEntry_demo_tab" + std::to_string(tab), tab, "KV999"));
        add(JobTab("JobEntry_transformer_tab" + std::to_string(tab), tab, "KV1000"));
    }
    add({"ChangeFactor", "frmChangeFactor", [](WindowSession& s) {
             s.Main()->ShowForm("frmSectionEntry");
             SetTab(s.Job(), 3);
             Click(s.Job(), "cmdChangeFactor");
         }});
    add({"NewApplicationQuestion", "frmMsgYesNo", [](WindowSession& s) {
             s.LoadDemoApplication();
             s.Main()->ShowForm("frmSectionEntry");
             SetTab(s.Job(), 0);
             Click(s.Job(), "cmdBeginNewAppn");
         }});
    add(Menu("SavedApplicationList", "frmSelectKVAppn", "mnuLoadPreviousJob"));
    // The same window as the case above, reached by another menu item; the suffix keeps the two
    // names apart.
    add(Menu("SavedApplicationList_delete", "frmSelectKVAppn", "mnuKVApplicationsData"));
    add({"DeleteApplicationBlock", "frmDeleteBlockKVArecs", [](WindowSession& s) {
             s.Trigger("mnuKVApplicationsData");
             Click("frmSelectKVAppn", "cmdDeleteBlock");
         }});
    // The application has just been read from the saved ones, so saving it again under its number
    // meets the existing record and brings up the question.
    add({"ApplicationExists", "frmKVAExists", [](WindowSession& s) {
             s.LoadDemoApplication();
             s.Main()->ShowForm("frmSectionEntry");
             Click(s.Job(), "cmdSaveApplicationToDB");
         }});

    // Vehicles.
    add(Menu("VehicleLibrary", "frmSelectKVVeh", "mnuSelectVehicleFromDB"));
    add(Menu("VehicleLibrary_delete", "frmSelectKVVeh", "mnuDeleteVehicleFromDB"));
    add({"VehiclePreview", "frmKVVPreview", [](WindowSession& s) {
             s.LoadDemoApplication();
             s.Main()->ShowForm("frmSectionEntry");
             SetTab(s.Job(), 1);
             Click(s.Job(), "cmdKVVDataPreview");
         }});
    add({"VehicleExists", "frmKVVExists", [](WindowSession& s) {
             s.LoadDemoApplication();
             s.Main()->ShowForm("frmSectionEntry");
             SetTab(s.Job(), 1);
             Click(s.Job(), "cmdKVVDataSaveToDB");
         }});
    add(Menu("DesignVehicle_new", "frmDesignVehicle", "mnuCreateNewDesignVehicle"));
    add(Menu("DesignVehicle_edit", "frmDesignVehicle", "mnuEditExistingDesignVehicle"));
    add(Menu("DesignVehicle_delete", "frmDeleteDesignVeh", "mnuDeleteExistingDesignVehicle"));
    add(Menu("LegalVehicle_new", "frmLegalVehicle", "mnuCreateNewLegalVehicle"));
    add(Menu("LegalVehicle_edit", "frmLegalVehicle", "mnuEditExistingLegalVehicle"));
    add(Menu("LegalVehicle_delete", "frmDeleteDesignVeh", "mnuDeleteExistingLegalVehicle"));
    // Shared by the load ratio cases, which each keep a copy. The demo is read unless the job is
    // already KV999 and its vehicle has axles; in that case only the tab and the button are
    // needed.
    auto loadRatios = [](WindowSession& s) {
        // A read of an application closes the panel with the job before: the demo's job is
        // read once, and Load Ratios brings its panel back.
        if (gJobID.KVNumber != "KV999" || gCurrentKVV.NumberOfAxles <= 0) s.LoadDemoApplication();
        s.Main()->ShowForm("frmSectionEntry");
        SetTab(s.Job(), 1);
        Click(s.Job(), "cmdCalcLoadRatios");
    };
    add({"LoadRatioPanel", "frmLoadRatioPanel", loadRatios});
    add({"LoadRatioPanel_dla", "frmLoadRatioPanel", loadRatios, [](QWidget* panel) {
             Click(panel, "chkIncludeDLAfactors");
             Click(panel, "chkUseTwoKVvehicles");
         }});
    add({"LoadRatioVehicles", "frmLoadRatioVehList", [loadRatios](WindowSession& s) {
             loadRatios(s);
             Click("frmLoadRatioPanel", "cmdAddStdVehicle");
         }});
    add({"LoadRatioEnvelopes", "frmLoadRatioEnvList", [loadRatios](WindowSession& s) {
             loadRatios(s);
             Click("frmLoadRatioPanel", "cmdAddStdVehEnvelope");
         }});
    // Goes through three windows in turn. Each click names its form afresh, so each window must be
    // showing before the next line runs.
    add({"LoadRatioEnvelopeName", "frmLoadRatioEnvName", [loadRatios](WindowSession& s) {
             loadRatios(s);
             Click("frmLoadRatioPanel", "cmdAddStdVehEnvelope");
             Click("frmLoadRatioEnvList", "cmdAddEnvelope");
         }});
    add({"LoadRatioDLA", "frmLoadRatioDLAFacts", [loadRatios](WindowSession& s) {
             loadRatios(s);
             Click("frmLoadRatioPanel", "chkIncludeDLAfactors");
             Click("frmLoadRatioPanel", "cmdSetDLAfactors");
         }});
    add({"LoadRatioContinuousOptions", "frmLoadRatioContBeamOpts", [loadRatios](WindowSession& s) {
             loadRatios(s);
             Click("frmLoadRatioPanel", "chkAnalyseContBridge");
             Click("frmLoadRatioPanel", "cmdContBeamAnalysisOpts");
         }});
    add({"LoadRatioAdhocSpans", "frmLoadRatioAdhocSpans", [loadRatios](WindowSession& s) {
             loadRatios(s);
             Click("frmLoadRatioPanel", "cmdInterpolate");
         }});

    // Links and routes.
    add(Menu("BuildLink", "frmBuildLink", "mnuCreateEditLinkData"));
    add(Menu("DivideLink", "frmDivideLink", "mnuDivideExistingLink"));
    add(Menu("LinkList_delete", "frmSelectKVL", "mnuDeleteLink"));
    add({"LinkList", "frmSelectKVL", [](WindowSession& s) {
             s.LoadDemoApplication();
             s.Main()->ShowForm("frmSectionEntry");
             SetTab(s.Job(), 2);
             ShowLinkList(s.Job());
         }});
    add(Menu("RouteList_delete", "frmSelectKVR", "mnuDeleteKVR"));
    add(Menu("RouteList", "frmSelectKVR", "mnuEditStdRouteFromDB"));
    add(Menu("RouteCreationOptions", "frmRouteCreationOptions", "mnuCreateNonStdRoute"));
    // The options window comes up inside Trigger, so its OK is arranged before the menu item runs;
    // the panel follows from that OK.
    add({"RouteCreationPanel", "frmRouteCreationPanel", [](WindowSession& s) {
             WhenOpen<frmRouteCreationOptions>([](QWidget* options) { Click(options, "cmdOKbutton"); });
             s.Trigger("mnuCreateNonStdRoute");
         }});
    add({"ManualRoute", "frmManually", [](WindowSession& s) {
             s.Main()->ShowForm("frmSectionEntry");
             SetTab(s.Job(), 2);
             Click(s.Job(), "cmdManually");
         }});
    add({"EditStandardRoute", "frmEditStandardRoute", [](WindowSession& s) {
             WhenOpen<frmSelectKVR>([](QWidget* list) {
                 // Row 0 holds the titles, so row 1 picks the first route in the list. OK takes
                 // the current row, so the row is set before the click.
                 if (auto* grid = list->findChild<FlexGrid*>()) grid->SetRow(1);
                 Click(list, "cmdKVStdROK");
             });
             s.Trigger("mnuEditStdRouteFromDB");
         }});
    add(Menu("ExtraRoads", "frmAddExtraRoad", "mnuAddRoad"));
    add({"RouteFromMaps", "frmSelectRouteFromMaps", [](WindowSession& s) {
             // The maps ask for the screen's resolution first: Continue takes the one shown.
             WhenOpen<frmSetScreenResolution>([](QWidget* prompt) { Click(prompt, "cmdContinue"); });
             s.Main()->ShowForm("frmSectionEntry");
             SetTab(s.Job(), 2);
             Click(s.Job(), "cmdSelectFromMaps");
         }});
    add({"RouteLinksFromMaps", "frmSelectRouteFromMapsShowLinks", [](WindowSession& s) {
             gMapResolutionSet = true; // the map window opens without asking for the resolution
             s.Main()->ShowForm("frmSectionEntry");
             SetTab(s.Job(), 2);
             Click(s.Job(), "cmdSelectFromMaps");
             // A section whose nodes are not on its route: the links of the route are offered.
             QWidget* maps = WindowSession::Find("frmSelectRouteFromMaps");
             if (auto* list = maps ? maps->findChild<QPlainTextEdit*>("txtRouteList") : nullptr)
                 list->setPlainText("14, 998 - 999");
             // Queued before the click, because the question is answered while the click is still
             // running. It goes to the first message box that shows; later boxes get their default
             // answers.
             s.ui.answers.push_back(vbYes);
             Click(maps, "cmdOK");
         }});
    add({"StructureListForRoute", "frmCreatePlanList", [](WindowSession& s) {
             s.Main()->ShowForm("frmSectionEntry");
             SetTab(s.Job(), 2);
             Click(s.Job(), "cmdSelectedStructures");
         }});
    add({"ExtraStructures", "frmAddExtraPlans", [](WindowSession& s) {
             s.LoadDemoApplication();
             s.Main()->ShowForm("frmSectionEntry");
             SetTab(s.Job(), 2);
             Click(s.Job(), "cmdAddExtraPlans");
         }});
    add({"LinkOrRoute", "frmSelectLinkOrRoute", [](WindowSession& s) {
             s.LoadDemoApplication();
             s.Main()->ShowForm("frmSectionEntry");
             SetTab(s.Job(), 2);
             ChooseLinkOrRoute(s.Job());
         }});

    // Structures.
    add(Menu("StructureList", "frmSelectVAZ", "mnuUpdatePlanUpdateBridgeStructureData"));
    add(Menu("StructureList_print", "frmSelectVAZ", "mnuPrintStructureData"));
    for (int tab = 0; tab < 5; ++tab) add(StructureTab("Structure_tab" + std::to_string(tab), "1021", tab));
    // A structure is opened first, so that the window has one to work on.
    add({"KFactors", "frmKFactors", [](WindowSession& s) {
             OpenStructure(s, "1021");
             frmKFactors::Open();
         }});
    add(StructureDialog("DistributionFactors", "frmDistributionFactors", 1, "cmdDistributionFactors"));
    add(StructureDialog("SpanNoteHelp", "frmSpanNoteHelp", 1, "cmdSpanNoteAttributes"));
    add(StructureDialog("SupportTypes", "frmSupportTypes", 1, "cmdDisplaySupportTypes"));
    add({"ShearReaction", "frmShearReactionCheck", [](WindowSession& s) {
             OpenStructure(s, "1021");
             frmShearReactionCheck::Open(0, 0);
         }});
    add(Menu("Search", "frmSearchDatabase", "mnuSearchDatabse"));
    add({"SearchOtherCriteria", "frmSearchOtherCriteria", [](WindowSession& s) {
             s.Trigger("mnuSearchDatabse");
             Click("frmSearchDatabase", "cmdOtherCriteria");
         }});
    add(Menu("Table_general", "frmStructDatabaseTable", "mnuEditStrucDBdataTable"));
    add(Menu("Table_spans", "frmStructDatabaseTable", "mnuEditStrucSpanDetailsTable"));
    add(Menu("Table_simple_capacities", "frmStructDatabaseTable", "mnuEditSScapacitiesTable"));
    add(Menu("Table_continuous_capacities", "frmStructDatabaseTable", "mnuEditContCapacitiesTable"));

    // Options.
    const char* options[] = {"mnuDefaultSettings", "mnuDirectoryPaths", "mnuLoadEffectFactors",
                             "mnuFrequencyCurve",  "mnuPhiFactors",     "mnuNTFactors"};
    // The position in the array is the tab number in the case's name: mnuLoadEffectFactors gives
    // Options_tab2. No fill step sets the tab, so what is looked at is the page the menu item
    // itself brings up.
    for (int tab = 0; tab < 6; ++tab) add(Menu("Options_tab" + std::to_string(tab), "frmSectionOptions", options[tab]));

    // The analysis run's windows.
    // The demo application analysed, stopping at its first restriction: the progress
    // window and the prompt; Quit in the prompt ends the run.
    auto analyse = [](WindowSession& s) {
        s.LoadDemoApplication();
        s.Main()->ShowForm("frmSectionEntry");
        SetTab(s.Job(), 3);
        // Set rather than clicked: a click would turn the box off if the settings already had it
        // on.
        if (auto* stop = qobject_cast<QAbstractButton*>(Child(s.Job(), "chkStopRestricted"))) stop->setChecked(true);
        s.Trigger("mnuBeginAnalysis");
    };
    auto quit = [] { Click("frmRestriction", "cmdQuit"); };
    // The copy kv = kv is needed because C++17 does not let a lambda capture a structured binding
    // by its name alone. The pairs hold pointers to literals, so the copy stays valid after the
    // loop.
    for (const auto& [name, kv] : {std::pair{"Progress", "KV999"}, std::pair{"Progress_transformer", "KV1000"}})
        add({name, "ResultWindow", [kv = kv](WindowSession& s) {
                 // Caught at a structure while the run repaints it.
                 s.LoadDemoApplication(kv);
                 s.Trigger("mnuBeginAnalysis");
             }});
    // The empty braces are the fill step, and quit is the close step. With a close step
    // VisitWindow presses Quit instead of hiding the prompt, so the run gets an answer and ends.
    add({"RestrictionPrompt", "frmRestriction", analyse, {}, quit});
    add({"FileMessage", "frmMsg", [](WindowSession&) {
             // The program's own window, as the stores show it.
             FileMessageHooks& message = FileMessageWindow();
             message.SetLabel("Please wait - loading data...");
             message.SetBarRange(0, 10);
             // A value of 4 in a range of 0 to 10 draws the bar at 40 percent, so both its filled
             // and its empty part are seen.
             message.SetBarValue(4);
             message.Show();
         }});

    // The results window: as a run hands it over, after a Change Restriction, after a
    // stopped run; each tab.
    auto results = [](bool stopped) { return [stopped](WindowSession& s) { s.ShowResults(stopped); }; };
    // Six cases, a finished and a stopped run for each of three tabs. The call to results makes an
    // open step that holds its own copy of the flag.
    for (int tab = 0; tab < 3; ++tab) {
        add({"Results_tab" + std::to_string(tab), "frmSectionResults", results(false),
             [tab](QWidget* w) { SetTab(w, tab); }});
        add({"Results_stopped_tab" + std::to_string(tab), "frmSectionResults", results(true),
             [tab](QWidget* w) { SetTab(w, tab); }});
    }
    // The dialog does not hold up the click that opens it, so it can be found and filled in here.
    // After its OK the visit looks at the results window, now with the changed restriction.
    add({"Results_changed", "frmSectionResults", [](WindowSession& s) {
             s.ShowResults(false);
             QWidget* w = WindowSession::Find("frmSectionResults");
             Click(w, "cmdChangeRestriction");
             QWidget* dialog = WindowSession::Find("frmChangeRestriction");
             Click(dialog, "optUnrestrictedTravel");
             Click(dialog, "cmdOK");
         }});
    // Here the dialog is left open, as it is the window to look at.
    add({"ChangeRestriction", "frmChangeRestriction", [](WindowSession& s) {
             s.ShowResults(false);
             Click("frmSectionResults", "cmdChangeRestriction");
         }});
    add({"ExtraStructureData", "frmViewExtraPlanData", [](WindowSession& s) {
             s.ShowResults(false);
             QWidget* w = WindowSession::Find("frmSectionResults");
             SetTab(w, 1);
             Click(w, "cmdViewExtraPlanData");
         }});
    add(Menu("SummaryReportHeadings", "frmSummaryReportProforma", "mnuSummaryReportHeadings"));
    return cases;
}

} // namespace

const std::vector<WindowCase>& WindowCatalogue()
{
    // Built on the first call and kept until the program ends, so references to the cases stay
    // valid between tests.
    static const std::vector<WindowCase> cases = MakeCatalogue();
    return cases;
}

} // namespace orvex::test
