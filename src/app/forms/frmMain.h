// The main window: a multiple-document parent with eleven menus and a toolbar, inside
// which the job entry form and the other child forms live. Its load prepares a new
// application; closing it closes its children, unloads the remaining forms and ends
// the program.
#pragma once

#include "platform/qt/main_shell.h"
#include "store/form_hooks.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace orvex {

class FileMessageHost;
class frmSectionEntry;

class frmMain : public QMainWindow, public MainWindowHooks, public MainShell {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    // Shows the window maximised; the first time, its load runs before.
    void Show();
    void MDIForm_Load();
    // Unloads the standard-route list, the Kavari vehicle list, the vehicle preview and
    // then the main window itself (which ends the program).
    void UnloadAllForms();

    // ---- MainShell: the forms it holds, by name (platform/qt/main_shell.h) ----------
    QWidget* Owner() override { return this; }
    void RegisterForm(const QString& name, FormFactory make, bool mdiChild) override;
    QWidget* Form(const QString& name) override;
    bool IsLoaded(const QString& name) const override;
    void ShowForm(const QString& name) override;
    void FrontForm(const QString& name) override;
    void HideForm(const QString& name) override;
    bool FormVisible(const QString& name) const override;
    void UnloadForm(const QString& name) override;
    void DiscardForm(const QString& name) override;
    int DocumentAreaWidth() const override;
    void ShowStructureFromRoute(QObject* context, std::function<void()> backToRoute) override;
    void ShowNewVehicleEditor(QWidget* parent, bool design) override;

    frmSectionEntry* JobForm(); // frmSectionEntry

    // MainWindowHooks
    void SetMenuEnabled(const std::string& menuName, bool enabled) override;
    void SetWindowState(WindowState state) override;

    // What ends the program (tests record it instead).
    static void SetProgramEnd(std::function<void()> end);

    QMdiArea* mdiArea = nullptr;
    QToolBar* Toolbar1 = nullptr;

public slots:
    // File
    void mnuNewJob_Click();
    void mnuLoadPreviousJob_Click();
    void mnuSaveCurrentKVApplication_Click();
    void mnuBackupData_Click();
    void mnuRecoverData_Click();
    void mnuExit_Click();
    // Edit
    void mnuMinute_Click();
    void mnuRestrictions_Click();
    void mnudefaultdistributionfactors_Click();
    void mnuDLA_Click();
    void mnuPhi_Click();
    void mnuEditNTMomentRestrictionFactors_Click();
    void mnuKVApplicationsData_Click();
    void mnuEditLogFile_Click();
    // Vehicle
    void mnuInputNewVehicle_Click();
    void mnuSelectVehicleFromDB_Click();
    void mnuEditVehicleData_Click();
    void mnuPrintKVVData_Click();
    void mnuDeleteVehicleFromDB_Click();
    void mnuCreateNewDesignVehicle_Click();
    void mnuEditExistingDesignVehicle_Click();
    void mnuDeleteExistingDesignVehicle_Click();
    void mnuCreateNewLegalVehicle_Click();
    void mnuEditExistingLegalVehicle_Click();
    void mnuDeleteExistingLegalVehicle_Click();
    // Route
    void mnuCreateNonStdRoute_Click();
    void mnuEditStdRouteFromDB_Click();
    void mnuDeleteKVR_Click();
    void mnuEditRoute_Click();
    void mnuPrintCurrentRoute_Click();
    void mnuPrintBridgesOnRoute_Click();
    void mnuViewRouteBridgeDetails_Click();
    void mnuListRoutesInDBbyNumber_Click();
    void mnuListRoutesInDatabse_Click();
    // Link
    void mnuCreateNewLink_Click();
    void mnuDivideExistingLink_Click();
    void mnuCreateEditLinkData_Click();
    void mnuDeleteLink_Click();
    void mnuListAllLinks_Click();
    // Analysis
    void mnuAnalysisPrintingOptions_Click();
    void mnuAddRoad_Click();
    void mnuBeginAnalysis_Click();
    // Reports
    void mnuReviewRestrictions_Click();
    void mnuViewEditPrintMinute_Click();
    void mnuCreateBlankMinute_Click();
    void mnuRestrictedBridgeList_Click();
    void mnuAllBridgesOnRoute_Click();
    void mnuFactoredMomentEnvelopes_Click();
    void mnuUnfactoredMomentEnvelopes_Click();
    // Print
    void mnuPrintMinute_Click();
    void mnuPrintRouteData_Click();
    void mnuPrintVehicleData_Click();
    void mnuPrintRestrictedBridgeList_Click();
    void mnuPrintAllBridges_Click();
    void mnuPrintFactoredMomentEnvelopes_Click();
    void mnuPrintUnfactoredMVEnvelopes_Click();
    void mnuPrintLogFile_Click();
    void mnuPrintStructureData_Click();
    // Structure
    void mnuUpdatePlanUpdateBridgeStructureData_Click();
    void mnuSearchDatabse_Click();
    void mnuEditStrucDBdataTable_Click();
    void mnuEditStrucSpanDetailsTable_Click();
    void mnuEditSScapacitiesTable_Click();
    void mnuEditContCapacitiesTable_Click();
    // Options
    void mnuDefaultSettings_Click();
    void mnuDirectoryPaths_Click();
    void mnuLoadEffectFactors_Click();
    void mnuFrequencyCurve_Click();
    void mnuPhiFactors_Click();
    void mnuNTFactors_Click();
    void mnuSetScreenResolution_Click();
    void mnuSecuritySettings_Click();
    void mnuSummaryReportHeadings_Click();
    // Help
    void mnuUserGuide_Click();
    void mnuHowTo_Click();
    void mnuKeywordSearch_Click();
    void mnuAbout_Click();
    // Button index 1 to 20 (separators included in the count).
    void Toolbar1_ButtonClick(int index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The job entry form to a tab, shown and in front.
    void JobFormOnTab(int tab);
    void BuildMenus();
    void BuildToolbar();
    void ShowMaximised();
    // The named forms, without the main window itself.
    void UnloadOtherForms();
    static void EndProgram();
    QWidget* Frame(const QString& name) const; // the form's window (its subwindow for a child)

    struct FormEntry {
        FormFactory make;
        bool mdiChild = false;
        QPointer<QWidget> form;
        QPointer<QMdiSubWindow> frame;
    };
    std::map<QString, FormEntry> forms_;
    // The file-message window as the stores reach it while this window lives.
    std::unique_ptr<FileMessageHost> fileMessage_;
    bool loaded_ = false;
    // Brings the window back from the minimised state once the program is active again.
    QMetaObject::Connection backInFront_;
    bool closing_ = false;
    bool mOpenOnJobIDTab = false;
};

// The program's main window, made on its first reference.
frmMain* MainForm();

} // namespace orvex
