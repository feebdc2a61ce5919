// The job entry form "Application Data Entry" without its widgets: the texts, checks
// and states of its controls, its form-level variables and every handler and command
// of the form that works on them. The window (app/forms/frmSectionEntry) shows these
// controls, hands each user action to the handler here and draws the route tab's grid
// and diagram; the model outlives the window, so its form-level variables survive a
// close, as the program expects.
//
// Setting a control from here runs that control's handler at once, as a user's action
// would (a text box's change, a check box's click, a change of tab); the direction
// buttons are the exception: selecting one from here runs nothing.
#pragma once

#include "app/axle_grid.h"
#include "app/vehicle_quantities.h"
#include "platform/cell_editor_rules.h"
#include "platform/ui.h"
#include "store/form_hooks.h"

#include <map>
#include <optional>
#include <string>

namespace orvex {

// Tabs of SSTabMain.
enum JobEntryTab { kJobIdTab = 0, kVehicleTab = 1, kRouteTab = 2, kAnalysisOptionsTab = 3 };

// The controls' state, by control name.
struct JobEntryControls {
    std::map<std::string, std::string> text;          // text boxes and label captions
    std::map<std::string, bool> checked;              // check boxes
    std::map<std::string, bool> enabled;              // a control not listed is enabled
    std::map<std::string, bool> visible;              // a control not listed is visible
    std::map<std::string, std::string> buttonCaption; // captions changed from the design
    int direction = 0;                                // optForward 0, optReverse 1, optBothDirections 2
    int tab = kRouteTab;                              // the form is designed with the Route tab current
    std::string caption = "Application Data Entry";

    const std::string& Text(const std::string& name) const;
    bool Checked(const std::string& name) const;
    bool Enabled(const std::string& name) const;
    bool Visible(const std::string& name) const;

    // The controls as the form is designed.
    static JobEntryControls Design();
};

// What the model asks of its window.
class JobEntryView {
public:
    virtual ~JobEntryView() = default;
    virtual bool WindowVisible() { return true; }
    // Shows the controls again; the window sets its widgets without running handlers.
    virtual void ControlsChanged() {}
    // The route tab's grid and diagram, drawn from gRouteLinks.
    virtual void SetRouteGridHeadings() {}
    virtual void ShowRouteTab() {}
    // The grid's current row and its click, on a refresh while the Route tab is current.
    virtual void RefreshRouteGridSelection() {}
    virtual void DispFullRoute() {} // cmdDispFullRoute_Click
    // frmMsgYesNo, modal: vbYes or vbCancel.
    virtual int AskNewApplication() { return vbCancel; }
    // The working-stress factor dialog (modeless).
    virtual void ShowChangeFactor() {}
    // The load-ratio panel (modeless).
    virtual void ShowLoadRatioPanel() {}
    // The focus to a control of the form, by name ("grdAxleLoadData" the axle grid).
    virtual void SetFocusTo(const std::string& /*controlName*/) {}
    virtual void Beep() {}
    // The prompt for a vehicle number already in the library (frmKVVExists, modal).
    virtual void ShowKVVExists() {}
    // The preview window of gPreviewKVV (frmKVVPreview, modeless).
    virtual void ShowVehiclePreview() {}
};

class JobEntryModel : public JobEntryHooks {
public:
    // ---- The window's life -------------------------------------------------------------
    // Called by the window when it is created: controls as designed, then the form's load.
    void Load(JobEntryView* view);
    // The closing question, then the unload. False only when the save asked for meets a box
    // that holds no number (RefusesSaveOfDamagedNumber): the form stays open as typed.
    bool QueryUnload();
    void Unload();
    bool Loaded() const { return view_ != nullptr; }
    // Inside a handler or command of the model: the window has not been shown the
    // controls since it began, so its widgets are not newer than the model.
    bool Busy() const { return depth_ > 0; }

    // ---- JobEntryHooks ---------------------------------------------------------------------
    bool Visible() override;
    bool RefusesSaveOfDamagedNumber() override;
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
    void JobReplaced() override;
    void RouteReplaced() override;

    // ---- User actions on controls -----------------------------------------------------------
    // A text typed into a box; runs its change handler.
    void SetText(const std::string& name, const std::string& text);
    // A check box clicked; runs its click handler.
    void SetChecked(const std::string& name, bool checked);
    // A direction button clicked (0 forward, 1 reverse, 2 both).
    void DirectionClicked(int option);
    // Every change the user makes to a box, grid cell or choice of the form comes here
    // (the window's word after its SetText or SetChecked; the model's own after a
    // direction, an axle cell or an axle row; a command or dialog's after it changed the
    // job): the job is unsaved until its next save, as after a tab change, and an edit of
    // the job an analysis ran for ends its results. What the model or a load puts into
    // the controls does not come here.
    void UserEdited(const std::string& controlName) override;
    // The axle grid's cells as the window holds them.
    void SetAxleGrid(const AxleGrid& grid);
    // The axle grid's current cell and top row, moved by the user (a click, the arrows, the
    // scroll bar).
    void SetAxleGridCell(int row, int col, int topRow);

    // ---- The Vehicle tab ------------------------------------------------------------------
    // A character key on the axle grid opens the editor; a key typed into the open editor
    // returns as it goes on (0 dropped), `closed` true when Enter closed it; the editor's
    // loss of focus commits `text` into the remembered cell and runs the totals, after which
    // `current`, when given, is the current cell (the cell clicked, or the one Shift+Tab
    // goes back to). Escape cancels the edit: the cell keeps its text.
    void grdAxleLoadData_KeyPress(int keyAscii);
    int txtGridInformation_KeyPress(int keyAscii, bool& closed);
    void txtGridInformation_Change(const std::string& text);
    void txtGridInformation_LostFocus(const std::string& text, std::optional<GridCell> current = {});
    void CancelAxleGridEdit();
    void CalculateGrossMass();
    void CalculateGrossWeight();
    void CalculateOverallLength();
    void CalculateReducedLoad();
    void cmdKVVDataInsertAxle_Click();
    void cmdKVVDataDelete_Click();
    void cmdReplicateRow_Click();
    // A key in one of the vehicle's boxes: Enter moves on, the filters drop what they refuse.
    int VehicleBoxKeyPress(const std::string& boxName, int keyAscii);
    // The axle-count check when its box loses the focus; true when the focus goes back.
    bool txtKVVNumberOfAxles_LostFocus();
    void cmdVehicleOk_Click();
    void cmdNewVehicle_Click();
    void cmdLookUpVehicle_Click();
    void cmdKVVDataSaveToDB_Click();
    void cmdKVVDataPrint_Click();
    void cmdKVVDataPreview_Click();

    // ---- The form's methods and buttons ---------------------------------------------------
    void CheckForMandatedData();
    void cmdJobIDOk_Click();
    // Help buttons by name: cmdJobIDHelp, cmdKVVDataHelp, cmdNonStdRHelp, cmdAnalysisHelp.
    void HelpClicked(const std::string& buttonName);
    void cmdAnalysePrintSolve_Click();
    void cmdBeginNewAppn_Click();
    void cmdSaveApp_Click();
    void cmdSaveApplicationToDB_Click() { cmdSaveApp_Click(); }
    void cmdRetrieveAppn_Click();
    void cmdLoadLastAppn_Click();
    void cmdChangeFactor_Click();
    void cmdCalcLoadRatios_Click();

    // The working-stress factor dialog (frmChangeFactor): its box's first text, and its
    // OK, which returns whether the dialog may close.
    std::string ChangeFactorText() const;
    bool ChangeFactorOk(const std::string& factorText);

    // The name box shows the route name of the one section the Route tab shows, as the diagram
    // put it there, not the whole route's remembered name.
    bool SectionNameShown() const;

    // ---- State -------------------------------------------------------------------------------
    const JobEntryControls& Controls() const { return c_; }
    std::string mFullRouteName;
    std::string mFullRouteNumber;
    bool mFullRouteShown = false;
    bool mMandatoryDataOK = false;
    bool mMandatoryWarned = false;
    // The axle grid with its remembered cell (mAxleGridRow, mAxleGridCol) and edit box.
    AxleGridModel grdAxleLoadData;

private:
    // Runs `body` and tells the window afterwards, once for the outermost call; results
    // of a job that the body changed end then.
    template <class Body>
    void Changing(Body body);
    void ChangesDone();
    // The user changed the vehicle, route or options on the form: results held end.
    void JobEdited();
    void TabChangeRefresh();
    // The form into the records; true when the read is one that writes the working copy.
    bool ReadDisplayIntoRecords();
    // The vehicle's name and description boxes into the records by the vehicle rule; both
    // boxes then show the value the records hold.
    void ReadVehicleNameBoxes();
    void ClearApplicationFields();
    void LoadVehicleData();
    // The width and tyres of the job options into their boxes.
    void ShowVehicleOptions();
    // After the form's read: the width and tyres typed (they differ from `widthBefore` and
    // `tyresBefore`) are given for the vehicle read; the others follow it.
    void VehicleOptionsOfVehicleRead(double widthBefore, int16_t tyresBefore);
    // The Vehicle tab's sizes, totals and grid as shown, for reading into the vehicle.
    VehicleBoxes VehicleBoxesShown() const;
    // The first number box of the Vehicle or Analysis Options tab that holds no number, as
    // a sentence naming it; "" when there is none.
    std::string NumberBoxFault() const;
    void SetTextQuiet(const std::string& name, const std::string& text);

    JobEntryControls c_;
    JobEntryView* view_ = nullptr;
    int depth_ = 0;
};

// The one model, for the program's life.
JobEntryModel& JobEntry();

template <class Body>
void JobEntryModel::Changing(Body body)
{
    struct Depth {
        JobEntryModel& m;
        explicit Depth(JobEntryModel& model) : m(model) { ++m.depth_; }
        ~Depth()
        {
            if (--m.depth_ == 0) m.ChangesDone();
        }
    } depth(*this);
    body();
}

} // namespace orvex
