#include "app/forms/frmMain.h"

#include "app/forms/frmKVVPreview.h"
#include "app/forms/frmAbout.h"
#include "app/forms/frmAccessPrivileges.h"
#include "app/forms/frmSetScreenResolution.h"
#include "app/forms/frmSectionEntry.h"
#include "app/forms/frmSelectKVVeh.h"
#include "app/forms/library_forms.h"
#include "app/job_entry_model.h"
#include "app/main_commands.h"
#include "app/startup.h"
#include "network/adhoc_structures.h"
#include "network/forms/frmAddExtraRoad.h"
#include "network/forms/frmBuildLink.h"
#include "network/forms/frmDivideLink.h"
#include "network/forms/frmRouteCreationOptions.h"
#include "network/forms/frmRouteCreationPanel.h"
#include "network/forms/frmSelectKVL.h"
#include "network/forms/frmSelectKVR.h"
#include "results/forms/frmChangeRestriction.h"
#include "results/forms/frmSectionResults.h"
#include "results/forms/results_commands.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_placement.h"
#include "platform/ui.h"
#include "results/route_reports.h"
#include "results/summary_report.h"
#include "results/vehicle_report.h"
#include "store/form_helpers.h"
#include "store/helpers.h"
#include "store/link_route_list.h"
#include "store/job.h"
#include "store/routes.h"
#include "store/forms/frmMsg.h"
#include "store/saved_applications.h"
#include "store/structure.h"
#include "store/working_copy.h"
#include "structures/forms/frmSectionPlan.h"
#include "structures/forms/frmSearchDatabase.h"
#include "structures/forms/frmSelectVAZ.h"
#include "structures/forms/frmStructDatabaseTable.h"
#include "vehicles/forms/frmDeleteDesignVeh.h"
#include "vehicles/forms/frmDesignVehicle.h"
#include "vehicles/forms/frmLegalVehicle.h"
#include "vehicles/forms/frmSectionOptions.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

#include <vector>

namespace orvex {

namespace {

enum ItemFlags : unsigned { kOff = 1, kHidden = 2, kCtrlN = 4 };

struct MenuItem {
    const char* name = nullptr; // nullptr: a separator line
    const char* caption = nullptr;
    void (frmMain::*click)() = nullptr;
    unsigned flags = 0;
};
MenuItem Separator(unsigned flags = 0) { return {nullptr, nullptr, nullptr, flags}; }

struct Menu {
    const char* name;
    const char* caption;
    std::vector<MenuItem> items;
};

// Captions as stored: "&&" shows one ampersand in a menu. Items marked kOff are the job
// menus that the load switches off; kHidden ones are never shown.
const std::vector<Menu>& Menus()
{
    static const std::vector<Menu> menus = {
        {"mnufile",
         "File",
         {
             {"mnuNewJob", "New KV job", &frmMain::mnuNewJob_Click, kCtrlN},
             Separator(),
             {"mnuLoadPreviousJob", "Load a previous KV application", &frmMain::mnuLoadPreviousJob_Click, 0},
             {"mnuSaveCurrentKVApplication", "Save the current KV application",
              &frmMain::mnuSaveCurrentKVApplication_Click, kOff},
             Separator(kHidden),
             {"mnuBackupData", "Backup data", &frmMain::mnuBackupData_Click, kHidden},
             {"mnuRecoverData", "Recover data", &frmMain::mnuRecoverData_Click, kHidden},
             Separator(),
             {"mnuExit", "Exit", &frmMain::mnuExit_Click, 0},
         }},
        {"mnuEdit",
         "Edit",
         {
             {"mnuMinute", "Summary Report (Minute)", &frmMain::mnuMinute_Click, kOff},
             {"mnuRestrictions", "Restrictions", &frmMain::mnuRestrictions_Click, kOff},
             Separator(),
             {"mnudefaultdistributionfactors", "Kavari effect factors", &frmMain::mnudefaultdistributionfactors_Click,
              0},
             {"mnuDLA", "DLA - Frequency curve values", &frmMain::mnuDLA_Click, 0},
             {"mnuPhi", "Phi factors for design vehicles", &frmMain::mnuPhi_Click, 0},
             {"mnuEditNTMomentRestrictionFactors", "NT moment reduction factors",
              &frmMain::mnuEditNTMomentRestrictionFactors_Click, 0},
             Separator(),
             {"mnuKVApplicationsData", "Delete KV Applications", &frmMain::mnuKVApplicationsData_Click, 0},
             Separator(),
             {"mnuEditLogFile", "Log File", &frmMain::mnuEditLogFile_Click, kOff},
         }},
        {"mnuVehicle",
         "Vehicle",
         {
             {"mnuInputNewVehicle", "Input data for a new KV vehicle", &frmMain::mnuInputNewVehicle_Click, 0},
             {"mnuSelectVehicleFromDB", "Select vehicle from the data base", &frmMain::mnuSelectVehicleFromDB_Click, 0},
             Separator(),
             {"mnuEditVehicleData", "Edit the current KV vehicle data", &frmMain::mnuEditVehicleData_Click, kOff},
             {"mnuPrintKVVData", "Print the current KV Vehicle details", &frmMain::mnuPrintKVVData_Click, kOff},
             Separator(),
             {"mnuDeleteVehicleFromDB", "Delete KV vehicles from the data base", &frmMain::mnuDeleteVehicleFromDB_Click,
              0},
             Separator(),
             {"mnuCreateNewDesignVehicle", "Create a new Design Vehicle", &frmMain::mnuCreateNewDesignVehicle_Click, 0},
             {"mnuEditExistingDesignVehicle", "Edit an existing Design Vehicle",
              &frmMain::mnuEditExistingDesignVehicle_Click, 0},
             {"mnuDeleteExistingDesignVehicle", "Delete an existing Design Vehicle",
              &frmMain::mnuDeleteExistingDesignVehicle_Click, 0},
             Separator(),
             {"mnuCreateNewLegalVehicle", "Create a new Legal Vehicle", &frmMain::mnuCreateNewLegalVehicle_Click, 0},
             {"mnuEditExistingLegalVehicle", "Edit an existing Legal Vehicle",
              &frmMain::mnuEditExistingLegalVehicle_Click, 0},
             {"mnuDeleteExistingLegalVehicle", "Delete an existing Legal Vehicle",
              &frmMain::mnuDeleteExistingLegalVehicle_Click, 0},
         }},
        {"mnuRoute",
         "Route",
         {
             {"mnuCreateNonStdRoute", "Create a standard route", &frmMain::mnuCreateNonStdRoute_Click, 0},
             {"mnuEditStdRouteFromDB", "Edit a standard KV route in database", &frmMain::mnuEditStdRouteFromDB_Click,
              0},
             {"mnuDeleteKVR", "Delete a KV Route from the data base", &frmMain::mnuDeleteKVR_Click, 0},
             Separator(),
             {"mnuEditRoute", "Edit the current route", &frmMain::mnuEditRoute_Click, kOff},
             {"mnuPrintCurrentRoute", "Print link details for current route", &frmMain::mnuPrintCurrentRoute_Click,
              kOff},
             Separator(),
             {"mnuPrintBridgesOnRoute", "List all bridge numbers on current route",
              &frmMain::mnuPrintBridgesOnRoute_Click, kOff},
             {"mnuViewRouteBridgeDetails", "View results for all bridges along the route",
              &frmMain::mnuViewRouteBridgeDetails_Click, kOff},
             Separator(),
             {"mnuListRoutesInDBbyNumber", "List && print routes in database by number",
              &frmMain::mnuListRoutesInDBbyNumber_Click, 0},
             {"mnuListRoutesInDatabse", "List && print routes in database by name",
              &frmMain::mnuListRoutesInDatabse_Click, 0},
         }},
        {"mnuLink",
         "Link",
         {
             {"mnuCreateNewLink", "Create a new link", &frmMain::mnuCreateNewLink_Click, 0},
             {"mnuDivideExistingLink", "Divide an existing link && create new node",
              &frmMain::mnuDivideExistingLink_Click, 0},
             Separator(),
             {"mnuCreateEditLinkData", "Edit an existing link", &frmMain::mnuCreateEditLinkData_Click, 0},
             {"mnuDeleteLink", "Delete a link", &frmMain::mnuDeleteLink_Click, 0},
             Separator(),
             {"mnuListAllLinks", "List all links && nodes in database by number", &frmMain::mnuListAllLinks_Click, 0},
         }},
        {"mnuAnalysis",
         "Analysis",
         {
             {"mnuAnalysisPrintingOptions", "Analysis and printing options", &frmMain::mnuAnalysisPrintingOptions_Click,
              0},
             {"mnuAddRoad", "Add extra roads to the route", &frmMain::mnuAddRoad_Click, 0},
             Separator(),
             {"mnuBeginAnalysis", "Begin analysis", &frmMain::mnuBeginAnalysis_Click, 0},
         }},
        {"mnuReports",
         "Reports",
         {
             {"mnuReviewRestrictions", "Review && modify restrictions", &frmMain::mnuReviewRestrictions_Click, kOff},
             {"mnuViewEditPrintMinute", "View, edit && print the summary report (Minute)",
              &frmMain::mnuViewEditPrintMinute_Click, kOff},
             {"mnuCreateBlankMinute", "Create a blank summary report (Minute)", &frmMain::mnuCreateBlankMinute_Click,
              0},
             Separator(),
             {"mnuRestrictedBridgeList", "Display details for restricted bridges only",
              &frmMain::mnuRestrictedBridgeList_Click, kOff},
             {"mnuAllBridgesOnRoute", "Display details for all bridges on the route",
              &frmMain::mnuAllBridgesOnRoute_Click, kOff},
             Separator(),
             {"mnuFactoredMomentEnvelopes", "Factored moment envelopes for cont. bridges",
              &frmMain::mnuFactoredMomentEnvelopes_Click, kOff},
             {"mnuUnfactoredMomentEnvelopes", "Unfactored moment envelopes for cont. bridges",
              &frmMain::mnuUnfactoredMomentEnvelopes_Click, kOff},
         }},
        {"mnuPrint",
         "Print",
         {
             {"mnuPrintMinute", "Minute", &frmMain::mnuPrintMinute_Click, kOff},
             {"mnuPrintRouteData", "Route Details", &frmMain::mnuPrintRouteData_Click, kOff},
             {"mnuPrintVehicleData", "Vehicle Data", &frmMain::mnuPrintVehicleData_Click, kOff},
             Separator(),
             {"mnuPrintRestrictedBridgeList", "Restricted bridge list", &frmMain::mnuPrintRestrictedBridgeList_Click,
              kOff},
             {"mnuPrintAllBridges", "All bridges on route", &frmMain::mnuPrintAllBridges_Click, kOff},
             Separator(),
             {"mnuPrintFactoredMomentEnvelopes", "Factored moment envelopes",
              &frmMain::mnuPrintFactoredMomentEnvelopes_Click, kOff},
             {"mnuPrintUnfactoredMVEnvelopes", "Unfactored M,V envelopes",
              &frmMain::mnuPrintUnfactoredMVEnvelopes_Click, kOff},
             Separator(),
             {"mnuPrintLogFile", "Log file", &frmMain::mnuPrintLogFile_Click, kOff},
             {"mnuPrintStructureData", "Structure data", &frmMain::mnuPrintStructureData_Click, 0},
         }},
        {"mnuStructure",
         "Structure",
         {
             {"mnuUpdatePlanUpdateBridgeStructureData", "View existing structure data",
              &frmMain::mnuUpdatePlanUpdateBridgeStructureData_Click, 0},
             Separator(),
             {"mnuSearchDatabse", "Search database && run queries", &frmMain::mnuSearchDatabse_Click, 0},
             Separator(),
             {"mnuEditStrucDBdataTable", "View general structure data table", &frmMain::mnuEditStrucDBdataTable_Click,
              0},
             {"mnuEditStrucSpanDetailsTable", "View structure span details table",
              &frmMain::mnuEditStrucSpanDetailsTable_Click, 0},
             {"mnuEditSScapacitiesTable", "View simply supportd capacities table",
              &frmMain::mnuEditSScapacitiesTable_Click, 0},
             {"mnuEditContCapacitiesTable", "View continuous structure capacities",
              &frmMain::mnuEditContCapacitiesTable_Click, 0},
         }},
        {"mnuOptions",
         "Options",
         {
             {"mnuDefaultSettings", "Default Settings", &frmMain::mnuDefaultSettings_Click, 0},
             {"mnuDirectoryPaths", "Directory Paths", &frmMain::mnuDirectoryPaths_Click, 0},
             Separator(),
             {"mnuLoadEffectFactors", "Load Effect Factors", &frmMain::mnuLoadEffectFactors_Click, 0},
             {"mnuFrequencyCurve", "DLA-Frequency Curve", &frmMain::mnuFrequencyCurve_Click, 0},
             {"mnuPhiFactors", "Vehicle Phi Factors", &frmMain::mnuPhiFactors_Click, 0},
             {"mnuNTFactors", "NT - Factors", &frmMain::mnuNTFactors_Click, 0},
             Separator(),
             {"mnuSetScreenResolution", "Set Screen Resolution", &frmMain::mnuSetScreenResolution_Click, 0},
             {"mnuSecuritySettings", "Security Settings", &frmMain::mnuSecuritySettings_Click, 0},
             {"mnuSummaryReportHeadings", "Summary Report Headings", &frmMain::mnuSummaryReportHeadings_Click, 0},
         }},
        {"mnuHelp",
         "Help",
         {
             {"mnuUserGuide", "User Guide", &frmMain::mnuUserGuide_Click, 0},
             {"mnuHowTo", "How To ...", &frmMain::mnuHowTo_Click, 0},
             {"mnuKeywordSearch", "Search by Keywords", &frmMain::mnuKeywordSearch_Click, 0},
             {"mnuAbout", "About", &frmMain::mnuAbout_Click, 0},
         }},
    };
    return menus;
}

struct ToolButton {
    const char* tooltip; // nullptr: a separator
    QStyle::StandardPixmap picture;
};

// Twenty positions; the tooltips show one ampersand where the stored text has two.
const ToolButton kToolButtons[20] = {
    {"Start a new application", QStyle::SP_FileIcon},
    {"Open an existing Application", QStyle::SP_DialogOpenButton},
    {"Save Current Application to Database", QStyle::SP_DialogSaveButton},
    {"View & Print Summary Report", QStyle::SP_FileDialogDetailedView},
    {nullptr, QStyle::SP_CustomBase},
    {"Display Job ID Form", QStyle::SP_FileDialogInfoView},
    {"Edit Vehicle Database", QStyle::SP_DriveHDIcon},
    {"Edit Route Database", QStyle::SP_DirIcon},
    {"Edit Structure Database", QStyle::SP_ComputerIcon},
    {nullptr, QStyle::SP_CustomBase},
    {"Begin Analysis", QStyle::SP_MediaPlay},
    {"View Restrictions", QStyle::SP_MessageBoxWarning},
    {"View Reporting Options", QStyle::SP_FileDialogListView},
    {"View Envelopes", QStyle::SP_FileDialogContentsView},
    {nullptr, QStyle::SP_CustomBase},
    {"Create a New Link", QStyle::SP_FileLinkIcon},
    {"Create a New Route", QStyle::SP_DirLinkIcon},
    {"Enter New Structure Data", QStyle::SP_FileDialogNewFolder},
    {nullptr, QStyle::SP_CustomBase},
    {"On-line User Manual", QStyle::SP_TitleBarContextHelpButton},
};

std::function<void()>& ProgramEnd()
{
    static std::function<void()> end = [] { QCoreApplication::quit(); };
    return end;
}

QPointer<frmMain>& TheMainForm()
{
    static QPointer<frmMain> form;
    return form;
}

} // namespace

frmMain* MainForm()
{
    QPointer<frmMain>& form = TheMainForm();
    if (!form) form = new frmMain();
    return form;
}

namespace {
// The other subsystems' windows reach the main window through the platform's shell,
// which makes it on their first reference as MainForm() does.
[[maybe_unused]] const bool kShellRegistered = (RegisterShell([]() -> MainShell* { return MainForm(); }), true);
} // namespace

frmMain::frmMain()
{
    setObjectName("frmMain");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Orvex");
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName("mdiArea");
    mdiArea->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdiArea);
    BuildMenus();
    BuildToolbar();

    RegisterForm(
        "frmSectionEntry", [] { return new frmSectionEntry(); }, true);
    RegisterForm(
        "frmSectionResults", [] { return new frmSectionResults(); }, true);
    RegisterForm(
        "frmSectionPlan", [] { return new frmSectionPlan(); }, true);
    RegisterForm(
        "frmSectionOptions", [] { return new frmSectionOptions(); }, true);
    RegisterForm(
        "frmStructDatabaseTable", [] { return new frmStructDatabaseTable(); }, false);
    RegisterForm(
        "frmSelectVAZ", [] { return new frmSelectVAZ(); }, false);
    RegisterForm(
        "frmSearchDatabase", [] { return new frmSearchDatabase(); }, false);
    RegisterForm(
        "frmSearchOtherCriteria", [] { return new frmSearchOtherCriteria(); }, false);
    RegisterForm(
        "frmKVVPreview", [] { return new frmKVVPreview(); }, true);
    RegisterForm(
        kFileMessageForm, [] { return new frmMsg(); }, false);
    fileMessage_ = std::make_unique<FileMessageHost>(*this);
    SetVehiclePreviewOpener(ShowKVVPreview);

    if (!TheMainForm()) TheMainForm() = this;
    RegisterMainWindow(this);
}

frmMain::~frmMain()
{
    RegisterMainWindow(nullptr);
    fileMessage_.reset();
    // The children go with the window; none may be reached through the hooks afterwards.
    for (auto& [name, entry] : forms_) {
        if (entry.frame) delete entry.frame.data();
        else if (entry.form) delete entry.form.data();
    }
}

void frmMain::BuildMenus()
{
    for (const Menu& menu : Menus()) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(menu.caption));
        m->setObjectName(menu.name);
        for (const MenuItem& item : menu.items) {
            QAction* action = item.name ? m->addAction(QString::fromUtf8(item.caption)) : m->addSeparator();
            if (item.name) {
                action->setObjectName(item.name);
                connect(action, &QAction::triggered, this, item.click);
            }
            if (item.flags & kHidden) action->setVisible(false);
            if (item.flags & kCtrlN) action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
        }
    }
}

void frmMain::BuildToolbar()
{
    Toolbar1 = addToolBar("Toolbar1");
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setMovable(false);
    for (int i = 0; i < 20; ++i) {
        const ToolButton& button = kToolButtons[i];
        QAction* action = nullptr;
        if (button.tooltip) {
            action = Toolbar1->addAction(style()->standardIcon(button.picture), QString());
            action->setToolTip(QString::fromUtf8(button.tooltip));
            const int index = i + 1;
            connect(action, &QAction::triggered, this, [this, index] { Toolbar1_ButtonClick(index); });
        } else {
            action = Toolbar1->addSeparator();
        }
        action->setObjectName(QString("Toolbar1_Button%1").arg(i + 1));
    }
}

// ---- Load and show ----------------------------------------------------------------

void frmMain::Show()
{
    if (!loaded_) MDIForm_Load();
    ShowMaximised();
}

void frmMain::ShowMaximised()
{
    // Without a window manager nothing maximises a window: it is given the screen itself.
    if (const QScreen* screen = this->screen()) setGeometry(screen->availableGeometry());
    showMaximized();
}

void frmMain::MDIForm_Load()
{
    loaded_ = true;
    // The window opens maximised, so there is nothing to centre.
    MainWindowLoadRecords();

    frmSectionEntry* job = JobForm();
    const QString today = ToQt(TodayDateText());
    job->txtJobIDDate->setText(today);
    job->txtTodayDate->setText(today);
    job->lblJobIDDate->setText("Today's Date:");
    job->txtKVNumber->setText(ToQt(gJobID.KVNumber));

    ShowForm("frmSectionEntry");
    job->SSTabMain->setCurrentIndex(0);
    job->txtCompanyName->setFocus();

    BeginNewApplication();
    gNewApplicationPending = false;
}

// ---- Forms by name ----------------------------------------------------------------

void frmMain::RegisterForm(const QString& name, FormFactory make, bool mdiChild)
{
    FormEntry& entry = forms_[name];
    entry.make = std::move(make);
    entry.mdiChild = mdiChild;
}

QWidget* frmMain::Form(const QString& name)
{
    auto it = forms_.find(name);
    if (it == forms_.end()) return nullptr;
    FormEntry& entry = it->second;
    if (!entry.form) {
        QWidget* form = entry.make();
        form->setObjectName(name);
        if (entry.mdiChild) {
            // No minimise or maximise button: the child forms keep their designed size.
            entry.frame = mdiArea->addSubWindow(form, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                          Qt::WindowCloseButtonHint);
            entry.frame->hide();
        } else {
            form->setParent(this, form->windowFlags() | Qt::Window);
            entry.frame = nullptr;
        }
        entry.form = form;
    }
    return entry.form;
}

QWidget* frmMain::Frame(const QString& name) const
{
    auto it = forms_.find(name);
    if (it == forms_.end() || !it->second.form) return nullptr;
    return it->second.mdiChild ? static_cast<QWidget*>(it->second.frame) : it->second.form.data();
}

bool frmMain::IsLoaded(const QString& name) const { return Frame(name) != nullptr; }

void frmMain::ShowForm(const QString& name)
{
    if (!Form(name)) return;
    QWidget* frame = Frame(name);
    frame->show();
    if (frame != forms_[name].form) forms_[name].form->show();
}

void frmMain::FrontForm(const QString& name)
{
    QWidget* frame = Frame(name);
    if (!frame) return;
    // Long work ended while the user was in another program: the form comes in front within
    // the main window only, which asks for the user's attention.
    if (LeftInTheBackground()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) mdiArea->setActiveSubWindow(sub);
        if (!frame->isWindow()) frame->raise();
        QApplication::alert(frame->window());
        return;
    }
    // Raised by a command, it comes in front of a window kept above the others too.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
        mdiArea->setActiveSubWindow(sub);
        // A child window is in front when the main window is: a window manager that will not
        // let a window of the program take the focus from another of its windows makes it
        // the active one without raising it, and the other (a list the user pressed a
        // button in) would stay in front of part of the child.
        raise();
    }
    frame->raise();
    frame->activateWindow();
}

void frmMain::HideForm(const QString& name)
{
    if (QWidget* frame = Frame(name)) frame->hide();
}

bool frmMain::FormVisible(const QString& name) const
{
    const QWidget* frame = Frame(name);
    return frame && !frame->isHidden();
}

void frmMain::UnloadForm(const QString& name)
{
    auto it = forms_.find(name);
    if (it == forms_.end() || !it->second.form) return;
    FormEntry& entry = it->second;
    // The form may ask its question; an unload is never refused.
    entry.form->close();
    if (entry.frame) delete entry.frame.data();
    if (entry.form) delete entry.form.data();
}

void frmMain::DiscardForm(const QString& name)
{
    auto it = forms_.find(name);
    if (it == forms_.end() || !it->second.form) return;
    FormEntry& entry = it->second;
    QWidget* window = entry.frame ? static_cast<QWidget*>(entry.frame.data()) : entry.form.data();
    entry.form = nullptr;
    entry.frame = nullptr;
    window->hide();
    window->deleteLater();
}

frmSectionEntry* frmMain::JobForm() { return static_cast<frmSectionEntry*>(Form("frmSectionEntry")); }

int frmMain::DocumentAreaWidth() const { return mdiArea->viewport()->width(); }

void frmMain::ShowStructureFromRoute(QObject* context, std::function<void()> backToRoute)
{
    frmSectionPlan* form = frmSectionPlan::Instance();
    if (form == nullptr) return;
    disconnect(form, &frmSectionPlan::returnedToRoute, context, nullptr);
    connect(form, &frmSectionPlan::returnedToRoute, context, std::move(backToRoute));
    form->ShowOnTab(0);
    form->UpdateDisplay();
    form->SetNumberOfSpansEnabled(false);
}

void frmMain::ShowNewVehicleEditor(QWidget* parent, bool design)
{
    if (design) ShowDesignVehicleEditor(parent, true);
    else ShowLegalVehicleEditor(parent, true);
}

// ---- Hooks ------------------------------------------------------------------------

void frmMain::SetMenuEnabled(const std::string& menuName, bool enabled)
{
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (action->objectName() == ToQt(menuName)) action->setEnabled(enabled);
}

void frmMain::SetWindowState(WindowState state)
{
    // A minimised main window that long work, ended while the user was in another program,
    // would bring back: it asks for the user's attention, and comes back once the user
    // comes back to the program.
    if (state != WindowState::Minimized && isMinimized() && LeftInTheBackground()) {
        QApplication::alert(this);
        disconnect(backInFront_);
        backInFront_ =
            connect(qApp, &QGuiApplication::applicationStateChanged, this, [this, state](Qt::ApplicationState now) {
                if (now != Qt::ApplicationActive) return;
                disconnect(backInFront_);
                SetWindowState(state);
            });
        return;
    }
    disconnect(backInFront_);
    const bool restored = state != WindowState::Minimized && isMinimized();
    switch (state) {
    case WindowState::Minimized: showMinimized(); break;
    case WindowState::Maximized: ShowMaximised(); break;
    case WindowState::Normal: showNormal(); break;
    }
    // Back on the screen before the window of long work goes, the keyboard goes to it then.
    if (restored) UntilShownOnServer(this);
}

// ---- Closing ----------------------------------------------------------------------

void frmMain::SetProgramEnd(std::function<void()> end)
{
    ProgramEnd() = end ? std::move(end) : [] { QCoreApplication::quit(); };
}

void frmMain::EndProgram() { ProgramEnd()(); }

void frmMain::UnloadOtherForms()
{
    for (const char* name : {"frmSelectKVR", "frmSelectKVVeh", "frmKVVPreview"}) UnloadForm(name);
}

void frmMain::UnloadAllForms()
{
    UnloadOtherForms();
    close();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (closing_) {
        event->accept();
        return;
    }
    closing_ = true;
    // The children first: each may ask its own question, and none can stop the closing but
    // the job form, whose save asked for met a box that holds no number.
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        QPointer<QMdiSubWindow> child = sub;
        const bool jobForm = sub->widget() && sub->widget()->objectName() == "frmSectionEntry";
        if (!child->close() && child && jobForm) {
            closing_ = false;
            event->ignore();
            return;
        }
        if (child) delete child.data();
    }
    UnloadOtherForms();
    event->accept();
    EndProgram();
}

// ---- Commands ---------------------------------------------------------------------

void frmMain::mnuExit_Click()
{
    // A cell left open is an edit of the job too: committed before the question, it asks it.
    // A cell the job's grids refuse keeps the program open, the job unsaved.
    if (!JobEntryForm().CommitOpenEdits()) return;
    if (!gApplicationSaved) {
        if (MsgBox("Save application before quitting?", vbYesNo) == vbYes) {
            // A box that holds no number keeps the program open, the job unsaved.
            if (JobEntryForm().RefusesSaveOfDamagedNumber()) return;
            JobEntryForm().ReadFromDisplay();
            SaveApplication();
            // An application already saved under this KV number: its prompt is answered first.
            KVAExistsPrompt().WaitUntilAnswered();
        }
    }
    // Unloading the main window ends the program.
    UnloadAllForms();
}

void frmMain::Toolbar1_ButtonClick(int index)
{
    // The two buttons that build on an empty job ask to clear the job before their command.
    if ((index == 16 || index == 17) && !ClearingQuestion()) return;
    switch (index) {
    case 1: mnuNewJob_Click(); break;
    case 2: mnuLoadPreviousJob_Click(); break;
    case 3: mnuSaveCurrentKVApplication_Click(); break;
    case 4: mnuViewEditPrintMinute_Click(); break;
    case 6:
        mOpenOnJobIDTab = true;
        mnuAnalysisPrintingOptions_Click();
        break;
    case 7: mnuSelectVehicleFromDB_Click(); break;
    case 8: mnuDeleteKVR_Click(); break;
    case 9: mnuUpdatePlanUpdateBridgeStructureData_Click(); break;
    case 11: mnuBeginAnalysis_Click(); break;
    case 12: mnuReviewRestrictions_Click(); break;
    case 13: ReportsTabButton(); break;
    case 14: mnuFactoredMomentEnvelopes_Click(); break;
    case 16: mnuCreateEditLinkData_Click(); break;
    case 17: mnuCreateNonStdRoute_Click(); break;
    case 18: frmSectionPlan::EnterNewStructure(); break;
    case 20: mnuUserGuide_Click(); break;
    default: break;
    }
}

void frmMain::JobFormOnTab(int tab)
{
    JobForm()->SetTab(tab);
    ShowForm("frmSectionEntry");
    FrontForm("frmSectionEntry");
}

// ---- File ------------------------------------------------------------------------------

void frmMain::mnuNewJob_Click()
{
    if (!NewKVJobStart()) return;
    JobFormOnTab(0);
    NewKVJobFinish();
}

void frmMain::mnuLoadPreviousJob_Click()
{
    gApplicationSaved = false;
    gStdRouteMode = false;
    gNewApplicationPending = false;
    SavedApplicationList().Show();
}

void frmMain::mnuSaveCurrentKVApplication_Click()
{
    if (!JobEntryForm().CommitOpenEdits()) return;
    JobEntryForm().ReadFromDisplay();
    SaveApplication();
}

void frmMain::mnuBackupData_Click() { BackupData(); }
void frmMain::mnuRecoverData_Click() { RecoverData(); }

// ---- Edit --------------------------------------------------------------------------------

void frmMain::mnuMinute_Click() { EditMinuteCommand(); }
void frmMain::mnuRestrictions_Click() { ReviewRestrictionsCommand(); }
void frmMain::mnuKVApplicationsData_Click()
{
    gApplicationSaved = false;
    gStdRouteMode = false;
    gNewApplicationPending = false;
    TheLibraryForms().applications.ShowForDelete();
}

void frmMain::mnuEditLogFile_Click() { EditLogFile(); }

// ---- Vehicle -------------------------------------------------------------------------------

void frmMain::mnuInputNewVehicle_Click() { JobFormOnTab(1); }

void frmMain::mnuSelectVehicleFromDB_Click()
{
    JobFormOnTab(1);
    // Asked for the job's vehicle: the pick is the job's, whoever opened the list before.
    LoadRatioPanel().SecondVehicleListClosed();
    VehicleLibraryList().Show();
    if (frmSelectKVVeh* list = TheLibraryForms().vehicles.Window()) list->raise();
}

void frmMain::mnuEditVehicleData_Click()
{
    gApplicationSaved = false;
    JobFormOnTab(1);
}

void frmMain::mnuPrintKVVData_Click() { PrintReportVehicle(); }
void frmMain::mnuDeleteVehicleFromDB_Click() { TheLibraryForms().vehicles.ShowForDelete(); }
void frmMain::mnuCreateNewDesignVehicle_Click() { ShowDesignVehicleEditor(this, true); }
void frmMain::mnuEditExistingDesignVehicle_Click() { ShowDesignVehicleEditor(this, false); }
void frmMain::mnuDeleteExistingDesignVehicle_Click() { ShowVehicleDeleteDialog(this, "DESIGN"); }
void frmMain::mnuCreateNewLegalVehicle_Click() { ShowLegalVehicleEditor(this, true); }
void frmMain::mnuEditExistingLegalVehicle_Click() { ShowLegalVehicleEditor(this, false); }
void frmMain::mnuDeleteExistingLegalVehicle_Click() { ShowVehicleDeleteDialog(this, "LEGAL"); }

// ---- Route ---------------------------------------------------------------------------------

void frmMain::mnuCreateNonStdRoute_Click()
{
    if (!EditCheck() || !StandardRouteClearingQuestion()) return;
    EnableRouteEditButtons();
    // The route creation choice leaves 1 (from links), 2 (from maps) or 0 here.
    gRouteCreationChoice = 0;
    ShowRouteCreationOptions(this);
    if (gRouteCreationChoice == 1) {
        gStdRouteMode = true;
        gEditStdRouteMode = false;
        JobForm()->SetTab(2);
        ShowForm("frmSectionEntry");
        const JobRouteState before = CurrentJobRoute();
        if (ShowRouteCreationPanel(this)) JobEntryForm().RouteReplaced();
        LoadLinkPlanNumbers();
        ExtraStructuresFollowRoute(before);
        DisableRouteEntryButtons();
        JobEntryForm().UpdateDisplay();
        gJobID.RouteDescription = gRouteHeader.RouteName;
        gShowPlanNumbers = false;
        JobForm()->cmdDispFullRoute_Click();
    } else if (gRouteCreationChoice == 2) {
        gStdRouteMode = true;
        gEditStdRouteMode = false;
        JobFormOnTab(2);
    }
}

void frmMain::mnuEditStdRouteFromDB_Click()
{
    if (!EditCheck() || !StandardRouteClearingQuestion()) return;
    gEditStdRouteMode = true;
    ShowForm("frmSectionEntry");
    FrontForm("frmSectionEntry");
    JobForm()->SetTab(2);
    const JobRouteState before = CurrentJobRoute();
    ShowStandardRouteList(this);
    ExtraStructuresFollowRoute(before);
}

void frmMain::mnuDeleteKVR_Click()
{
    if (!EditCheck()) return;
    ShowStandardRouteListModeless(this);
}

void frmMain::mnuEditRoute_Click()
{
    gApplicationSaved = false;
    gEditStdRouteMode = false;
    // The route on the tab is the job's from now on, with the job's buttons (a standard route
    // being built keeps its own).
    if (!gStdRouteMode) JobRouteButtons();
    JobFormOnTab(2);
}

void frmMain::mnuPrintCurrentRoute_Click() { PrintReportRoute(2); }
void frmMain::mnuPrintBridgesOnRoute_Click() { PrintBridgeNumbers(); }
void frmMain::mnuViewRouteBridgeDetails_Click() { mnuPrintAllBridges_Click(); }
void frmMain::mnuListRoutesInDBbyNumber_Click() { WriteLinkRouteList(kRoutesByNumber); }
void frmMain::mnuListRoutesInDatabse_Click() { WriteLinkRouteList(kRoutesByName); }

// ---- Link ----------------------------------------------------------------------------------

void frmMain::mnuCreateNewLink_Click()
{
    if (!EditCheck()) return;
    mnuCreateEditLinkData_Click();
}

void frmMain::mnuDivideExistingLink_Click()
{
    if (!EditCheck() || !EmptyJobCheck()) return;
    frmDivideLink::Open();
}

void frmMain::mnuCreateEditLinkData_Click()
{
    if (!EditCheck() || !EmptyJobCheck()) return;
    gLinkEditorMode = true;
    frmBuildLink::Open();
}

void frmMain::mnuDeleteLink_Click()
{
    if (!EditCheck()) return;
    ShowLinkListForDeletion(this);
}

void frmMain::mnuListAllLinks_Click() { WriteLinkRouteList(kLinksByNumber); }

// ---- Analysis --------------------------------------------------------------------------------

void frmMain::mnuAnalysisPrintingOptions_Click()
{
    gApplicationSaved = false;
    ShowForm("frmSectionEntry");
    if (mOpenOnJobIDTab) {
        mOpenOnJobIDTab = false;
        JobForm()->SetTab(0);
    } else {
        JobForm()->SetTab(3);
    }
    FrontForm("frmSectionEntry");
}

void frmMain::mnuAddRoad_Click()
{
    gApplicationSaved = false;
    ShowExtraRoads(this, true);
}

void frmMain::mnuBeginAnalysis_Click()
{
    if (BeginAnalysisAllowed()) JobForm()->cmdAnalysePrintSolve_Click();
}

// ---- Reports and Print ------------------------------------------------------------------------

void frmMain::mnuReviewRestrictions_Click() { ReviewRestrictionsCommand(); }
void frmMain::mnuViewEditPrintMinute_Click() { ViewEditPrintMinuteCommand(); }
void frmMain::mnuCreateBlankMinute_Click() { PrintBlankMinute(); }
void frmMain::mnuRestrictedBridgeList_Click() { BridgeListCommand(true); }
void frmMain::mnuAllBridgesOnRoute_Click() { BridgeListCommand(false); }
void frmMain::mnuFactoredMomentEnvelopes_Click() { EnvelopesTabCommand(); }
void frmMain::mnuUnfactoredMomentEnvelopes_Click() { EnvelopesTabCommand(); }
void frmMain::mnuPrintMinute_Click() { PrintMinuteCommand(); }
void frmMain::mnuPrintRouteData_Click() { PrintReportRoute(2); }
void frmMain::mnuPrintVehicleData_Click() { PrintVehicleData(); }
void frmMain::mnuPrintRestrictedBridgeList_Click() { BridgeListCommand(true); }
void frmMain::mnuPrintAllBridges_Click() { PrintAllBridgesCommand(); }
void frmMain::mnuPrintFactoredMomentEnvelopes_Click() { PrintEnvelopesCommand(); }
void frmMain::mnuPrintUnfactoredMVEnvelopes_Click() { PrintEnvelopesCommand(); }
void frmMain::mnuPrintLogFile_Click() { PrintLogFile(); }
void frmMain::mnuPrintStructureData_Click() { frmSelectVAZ::ShowInPrintMode(); }

// ---- Structure -------------------------------------------------------------------------------

void frmMain::mnuUpdatePlanUpdateBridgeStructureData_Click() { frmSectionPlan::ShowWithStructureList(); }
void frmMain::mnuSearchDatabse_Click() { frmSearchDatabase::ShowForm(); }
// The table view loads on the table gDbTableNo names; while it is open it keeps its own
// table and only comes to the front.
static void ShowStructureTable(frmMain& main, int16_t table)
{
    gDbTableNo = table;
    main.ShowForm("frmStructDatabaseTable");
    main.FrontForm("frmStructDatabaseTable");
}

void frmMain::mnuEditStrucDBdataTable_Click() { ShowStructureTable(*this, 1); }
void frmMain::mnuEditStrucSpanDetailsTable_Click() { ShowStructureTable(*this, 2); }
void frmMain::mnuEditSScapacitiesTable_Click() { ShowStructureTable(*this, 3); }
void frmMain::mnuEditContCapacitiesTable_Click() { ShowStructureTable(*this, 4); }

// ---- Options -----------------------------------------------------------------------------------

// The options form in front on one of its tabs; `readTable` runs the tab's handling even
// when the tab was already shown (a change of tab runs it by itself).
static void ShowOptionsTab(frmMain& main, int tab, bool readTable)
{
    main.ShowForm("frmSectionOptions");
    main.FrontForm("frmSectionOptions");
    auto* options = static_cast<frmSectionOptions*>(main.Form("frmSectionOptions"));
    options->SSTabMain->setCurrentIndex(tab);
    if (readTable) options->SSTabMain_Click(0);
}

void frmMain::mnuDefaultSettings_Click() { ShowOptionsTab(*this, 0, false); }
void frmMain::mnuDirectoryPaths_Click() { ShowOptionsTab(*this, 1, false); }
void frmMain::mnuLoadEffectFactors_Click() { ShowOptionsTab(*this, 2, false); }
void frmMain::mnuFrequencyCurve_Click() { ShowOptionsTab(*this, 3, true); }
void frmMain::mnuPhiFactors_Click() { ShowOptionsTab(*this, 4, true); }
void frmMain::mnuNTFactors_Click() { ShowOptionsTab(*this, 5, true); }
void frmMain::mnudefaultdistributionfactors_Click() { ShowOptionsTab(*this, 2, false); }
void frmMain::mnuDLA_Click() { ShowOptionsTab(*this, 3, false); }
void frmMain::mnuPhi_Click() { ShowOptionsTab(*this, 4, true); }
void frmMain::mnuEditNTMomentRestrictionFactors_Click() { ShowOptionsTab(*this, 5, true); }
void frmMain::mnuSetScreenResolution_Click() { ShowSetScreenResolution(this); }
// Switched off for everybody but the administrator; the dialog's save checks again.
void frmMain::mnuSecuritySettings_Click() { ShowAccessPrivileges(this); }
void frmMain::mnuSummaryReportHeadings_Click() { SummaryHeadingsCommand(); }

// ---- Help ------------------------------------------------------------------------------------------

void frmMain::mnuUserGuide_Click() { ShowHelpFile("Index.htm"); }
void frmMain::mnuHowTo_Click() { ShowHelpFile("HowTo-Index.htm"); }
void frmMain::mnuKeywordSearch_Click() { ShowHelpFile("Keywords.htm"); }
void frmMain::mnuAbout_Click() { ShowAboutBox(this); }

} // namespace orvex
