// The job entry form "Application Data Entry": a child of the main window with the tabs
// Job ID, Vehicle, Route and Analysis Options. The controls' texts, states and handlers
// live in the job entry model (app/job_entry_model.h), which outlives the window; this
// window shows them, hands each action on a control to the model and draws what only a
// window can (the route tab's grid and diagram).
#pragma once

#include "app/job_entry_model.h"
#include "platform/qt/main_shell.h"
#include "store/form_hooks.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <optional>
#include <unordered_map>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace orvex {

class FlexGrid;
class PictureBox;

class frmSectionEntry : public QWidget, public JobEntryHooks, public JobEntryView {
    Q_OBJECT
public:
    // The form's designed size in twips: the least it takes.
    static constexpr int kDesignedWidth = 9180, kDesignedHeight = 6930;

    frmSectionEntry();
    ~frmSectionEntry() override;

    // The form's load (the model's): settings, carriageway lists, options, Job ID tab.
    void Form_Load();

    // JobEntryHooks: the model's, with the axle grid's edits taken in first.
    bool Visible() override;
    bool CommitOpenEdits() override;
    void ReadFromDisplay() override;
    void UpdateDisplay() override;
    void LoadRouteData() override;
    void SetTab(int tab) override;
    void SSTabMain_DblClick() override;
    void SetRouteNameText(const std::string& text) override;
    void SetExtraStructuresText(const std::string& text) override;
    void SetExtraRoadsText(const std::string& text) override;
    void SetButtonEnabled(const std::string& buttonName, bool enabled) override;
    void SetButtonVisible(const std::string& buttonName, bool visible) override;
    void SetWSFText(const std::string& text) override;
    int CurrentTab() const override;
    void DisplayFullRoute() override { cmdDispFullRoute_Click(); }
    void RedrawRouteDiagram() override;
    void JobReplaced() override;
    void RouteReplaced() override;
    void UserEdited(const std::string& controlName) override;

    // JobEntryView
    bool WindowVisible() override { return Visible(); }
    void ControlsChanged() override;
    int AskNewApplication() override;
    void ShowChangeFactor() override;
    void ShowLoadRatioPanel() override;
    void SetFocusTo(const std::string& controlName) override;
    void Beep() override;
    void ShowKVVExists() override;
    void ShowVehiclePreview() override;
    void SetRouteGridHeadings() override;
    void ShowRouteTab() override;
    void RefreshRouteGridSelection() override;
    void DispFullRoute() override { cmdDispFullRoute_Click(); }

    // ---- Route tab (frmSectionEntry_route.cpp) ----
    void cmdDispFullRoute_Click();
    void grdRoute_Click();
    void grdRoute_RowColChange();
    void grdRoute_KeyPress(int& keyAscii);
    void txtgrdSections_KeyPress(int& keyAscii);
    void scrpic_Change();
    void cmdTogglePlanNumbers_Click();
    void cmdStandardRoute_Click();
    void cmdInsAfter_Click();
    void cmdAppendLink_Click();
    void cmdInsertSection_Click();
    void cmdRouteDelete_Click();
    void cmdNewRoute_Click();
    void cmdRouteOk_Click();
    void cmdSaveToDatabase_Click();
    void cmdEditAnotherRoute_Click();
    void cmdSelectFromMaps_Click();
    void cmdSelectedStructures_Click();
    void cmdManually_Click();
    void cmdAddExtraRoads_Click();
    void cmdAddExtraPlans_Click();
    void cmdPrintRoute_Click();

    // Public methods and buttons the main window presses.
    void cmdAnalysePrintSolve_Click();

    QTabWidget* SSTabMain = nullptr;
    // Job ID tab
    QLineEdit* txtCompanyName = nullptr;
    QLineEdit* txtKVVDescription = nullptr;
    QLineEdit* txtRouteDescription = nullptr;
    QLineEdit* txtKVNumber = nullptr;
    QLineEdit* txtApplicationNumber = nullptr;
    QLineEdit* txtTodayDate = nullptr;
    QLabel* lblJobIDDate = nullptr;
    QLineEdit* txtJobIDDate = nullptr;
    QLineEdit* txtProcessedBy = nullptr;
    QPlainTextEdit* txtJobIDComments = nullptr;
    // Vehicle tab
    QLineEdit* txtKVVName = nullptr;
    QLineEdit* txtKVVNumber = nullptr;
    QLineEdit* txtKVVNumberOfAxles = nullptr;
    QLineEdit* txtKVVOverallWidth = nullptr;
    QLineEdit* txtKVVOverallHeight = nullptr;
    QLabel* lblGrossMassTxt = nullptr;
    QLabel* lblGrossWeightTxt = nullptr;
    QLabel* lblOverallLengthTxt = nullptr;
    QLabel* lblWMFsmallerThanW1 = nullptr;
    QLabel* lblWMFexceedsW1 = nullptr;
    FlexGrid* grdAxleLoadData = nullptr;
    QLineEdit* txtGridInformation = nullptr; // the axle grid's overlay edit box, outside the tabs
    // Route tab
    QLineEdit* txtKVRouteName = nullptr;
    QLineEdit* txtRouteNumber = nullptr;
    FlexGrid* grdRoute = nullptr;
    QLineEdit* txtgrdSections = nullptr;
    PictureBox* Picture1 = nullptr;
    QScrollBar* scrpic = nullptr;
    // Analysis Options tab
    QLineEdit* txtDFAxleWidth = nullptr;
    QLineEdit* txtDFNumbTyres = nullptr;
    QLineEdit* txtULF = nullptr;
    QLineEdit* txtWSF = nullptr;
    QLineEdit* txtVehicleFactor = nullptr;
    QLineEdit* txtExtraStructures = nullptr;
    QLineEdit* txtExtraRoads = nullptr;
    QCheckBox* chkStopRestricted = nullptr;
    QCheckBox* chkUseDefaultDFs = nullptr;
    QCheckBox* chkUseReducedLoads = nullptr;
    QCheckBox* chkApplyVehFactor = nullptr;
    QRadioButton* optForward = nullptr;
    QRadioButton* optReverse = nullptr;
    QRadioButton* optBothDirections = nullptr;
    QLabel* lblDirection = nullptr;

    // A button of the form by its control name (nullptr when there is none).
    QPushButton* Button(const QString& name) const;

    // The designed size, so that the window's frame fits it.
    QSize sizeHint() const override { return minimumSize(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildJobIDTab();
    QWidget* BuildVehicleTab();
    QWidget* BuildRouteTab();
    QWidget* BuildAnalysisOptionsTab();
    QLineEdit* NewEdit(const char* name, bool centred = false);
    QLabel* NewLabel(const char* name, const char* caption);
    QPushButton* NewButton(const char* name, const char* caption);
    QCheckBox* NewCheck(const char* name, const char* caption);
    // Runs a model action with the axle grid's cells taken in first.
    template <class Action>
    void Act(Action action);
    void TakeAxleGrid();
    // The Vehicle tab (frmSectionEntryVehicle.cpp): its handlers, and the axle grid and its
    // edit box shown as the model holds them.
    void WireVehicleTab();
    void ShowAxleGrid(const AxleGridModel& grid);
    // The commit of the axle grid's edit box: after Enter (the totals place the current
    // cell), or after the box lost the focus (the current cell stays where the focus went).
    void ScheduleAxleCommit(bool keepCurrentCell);
    void RunAxleCommit();
    void CheckAxleCount();
    void ConnectRouteTab();
    void RedrawRoute(int firstItem);
    bool drawingRoute_ = false;

    JobEntryModel& model_;
    bool showing_ = false;           // controls are being set from the model: their signals are not the user's
    bool axleCommitPending_ = false; // the axle grid's edit box has lost the focus: its commit follows
    bool axleCommitKeepsCell_ = false;
    std::optional<GridCell> axleCellAfterCommit_; // where Shift+Tab goes once its commit has run
    bool axleCountPending_ = false;               // the axle-count check follows the box's loss of focus
    bool axleCountChecking_ = false;
    std::string pendingFocus_; // the focus goes there once the controls are shown
    void GivePendingFocus();
    // The form's controls by name, found once: the whole form is shown again after every
    // change the model makes, a keystroke included.
    QObject* Control(const std::string& name);
    std::unordered_map<std::string, QPointer<QObject>> controls_;
};

template <class Action>
void frmSectionEntry::Act(Action action)
{
    // An edit whose box has just lost the focus is committed before anything else happens.
    if (axleCommitPending_) RunAxleCommit();
    // The grid the user sees is taken only when the model is not already at work: inside
    // a command of its own (a new application clearing the vehicle, say) the widgets still
    // show the job as it was before the command, which would be read back into the job.
    if (!model_.Busy()) TakeAxleGrid();
    action();
}

// The confirmation of a new application: "Are you sure?" with Yes and Cancel.
class frmMsgYesNo : public QDialog {
    Q_OBJECT
public:
    explicit frmMsgYesNo(QWidget* owner = nullptr);
    // Shows the dialog modally: vbYes or vbCancel.
    int ShowModal();
    QPushButton* cmdYesNewApplication = nullptr;
    QPushButton* cmdCancel = nullptr;
};

// "Change Working Over-Stress Factor": the job's working-stress factor, at most 140 %.
class frmChangeFactor : public QWidget {
    Q_OBJECT
public:
    explicit frmChangeFactor(QWidget* owner = nullptr);
    QLineEdit* txtFactor = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
};

} // namespace orvex
