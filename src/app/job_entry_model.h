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

#include "app/vehicle_quantities.h"
#include "platform/ui.h"
#include "store/form_hooks.h"

#include <map>
#include <string>

namespace orvex {

// Tabs of SSTabMain.
enum JobEntryTab { kJobIdTab = 0, kVehicleTab = 1, kRouteTab = 2, kAnalysisOptionsTab = 3 };

// The controls' state, by control name.
struct JobEntryControls {
    std::map<std::string, std::string> text; // text boxes and label captions
    std::map<std::string, bool> checked;     // check boxes
    std::map<std::string, bool> enabled;     // a control not listed is enabled
    std::map<std::string, bool> visible;     // a control not listed is visible
    std::map<std::string, std::string> buttonCaption; // captions changed from the design
    int direction = 0;  // optForward 0, optReverse 1, optBothDirections 2
    int tab = kRouteTab; // the form is designed with the Route tab current
    std::string caption = "Application Data Entry";
    AxleGrid axleGrid = DesignAxleGrid();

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
};

class JobEntryModel : public JobEntryHooks {
public:
    // ---- The window's life -------------------------------------------------------------
    // Called by the window when it is created: controls as designed, then the form's load.
    void Load(JobEntryView* view);
    // The closing question (never cancels), then the unload.
    void QueryUnload();
    void Unload();
    bool Loaded() const { return view_ != nullptr; }

    // ---- JobEntryHooks ---------------------------------------------------------------------
    bool Visible() override;
    void ReadFromDisplay() override;
    void UpdateDisplay() override;
    void LoadRouteData() override;
    void SetTab(int tab) override;
    void SSTabMain_DblClick() override;
    void SetRouteNameText(const std::string& text) override;
    void SetExtraStructuresText(const std::string& text) override;
    void SetButtonEnabled(const std::string& buttonName, bool enabled) override;
    void SetButtonVisible(const std::string& buttonName, bool visible) override;
    void SetWSFText(const std::string& text) override;

    // ---- User actions on controls -----------------------------------------------------------
    // A text typed into a box; runs its change handler.
    void SetText(const std::string& name, const std::string& text);
    // A check box clicked; runs its click handler.
    void SetChecked(const std::string& name, bool checked);
    // A direction button clicked (0 forward, 1 reverse, 2 both).
    void DirectionClicked(int option);
    // The axle grid's cells as the window holds them (edits of the Vehicle tab).
    void SetAxleGrid(const AxleGrid& grid);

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

    // ---- State -------------------------------------------------------------------------------
    const JobEntryControls& Controls() const { return c_; }
    std::string mFullRouteName;
    std::string mFullRouteNumber;
    bool mFullRouteShown = false;
    bool mMandatoryDataOK = false;
    bool mMandatoryWarned = false;
    int mAxleGridRow = 0;
    int mAxleGridCol = 0;

private:
    // Runs `body` and tells the window afterwards, once for the outermost call.
    template <class Body>
    void Changing(Body body);
    void TabChangeRefresh();
    void ClearApplicationFields();
    void LoadVehicleData();
    void SetTextQuiet(const std::string& name, const std::string& text);

    JobEntryControls c_;
    JobEntryView* view_ = nullptr;
    int depth_ = 0;
};

// The one model, for the program's life.
JobEntryModel& JobEntry();

} // namespace orvex
