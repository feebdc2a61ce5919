// What the core asks of forms it cannot include: the main window's menus and window
// state, the job entry form, the file-message window and a few prompts and lists. Each
// is a small interface whose methods do nothing by default; a form implements the ones
// it has and registers itself when it loads (and unregisters with nullptr when it goes).
// Until then the core talks to the do-nothing default, so it runs without any form.
//
// Controls are named as the forms name them (menu "mnuEditRoute", button
// "cmdAppendLink"), so a form can find the widget by its object name.
#pragma once

#include <string>

namespace orvex {

struct KVVehicle;

// ---- Main window ------------------------------------------------------------------
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

class MainWindowHooks {
public:
    virtual ~MainWindowHooks() = default;
    // Enables or disables one menu command by its name.
    virtual void SetMenuEnabled(const std::string& /*menuName*/, bool /*enabled*/) {}
    virtual void SetWindowState(WindowState /*state*/) {}
};

// ---- Job entry form ---------------------------------------------------------------
class JobEntryHooks {
public:
    virtual ~JobEntryHooks() = default;
    // Whether the form is shown.
    virtual bool Visible() { return false; }
    // Enters a cell left open in one of its grids as Enter enters it, before a command
    // outside the form reads the job; false when the grid refused the text (its box said
    // so), and the command then stops.
    virtual bool CommitOpenEdits() { return true; }
    // A number box or axle cell shown that holds no number, named in a box ending with
    // "The application has not been saved.": true when the job must not be saved.
    virtual bool RefusesSaveOfDamagedNumber() { return false; }
    // Copies the four tabs into the job records (and writes the job's working copy).
    virtual void ReadFromDisplay() {}
    // Fills the four tabs from the job records.
    virtual void UpdateDisplay() {}
    // Rebuilds the route grid from gRouteLinks, shows the route name and number,
    // recounts gRouteHeader.NumSections and redraws the route diagram.
    virtual void LoadRouteData() {}
    // Shows tab 0 to 3 of the form's tab control (SSTabMain.Tab).
    virtual void SetTab(int /*tab*/) {}
    // Runs the form's tab-change handling for the tab shown.
    virtual void SSTabMain_DblClick() {}
    // The route-name box txtKVRouteName.
    virtual void SetRouteNameText(const std::string& /*text*/) {}
    // The hidden extra-structures box txtExtraStructures.
    virtual void SetExtraStructuresText(const std::string& /*text*/) {}
    // The extra-roads box txtExtraRoads.
    virtual void SetExtraRoadsText(const std::string& /*text*/) {}
    // The working-stress factor box txtWSF (the options form writes the settings' factor).
    virtual void SetWSFText(const std::string& /*text*/) {}
    // Enabled and visible states of the route buttons, by name.
    virtual void SetButtonEnabled(const std::string& /*buttonName*/, bool /*enabled*/) {}
    virtual void SetButtonVisible(const std::string& /*buttonName*/, bool /*visible*/) {}
    // The tab shown (0 Job ID to 3 Analysis Options; -1 without the form).
    virtual int CurrentTab() const { return -1; }
    // What its "Display Full Route" button does.
    virtual void DisplayFullRoute() {}
    // Its route diagram drawn again from the first item.
    virtual void RedrawRouteDiagram() {}
    // The job records were replaced (a new job, or a job read or reloaded): what the form
    // remembers of the job it showed goes with it. Called before the form is refreshed.
    virtual void JobReplaced() {}
    // A whole route took the place of the job's route (a standard route taken from the
    // list, a route built or edited in the route editors): the route name and number the form
    // remembers for the whole route are that route's, so no name of the route before is
    // shown or saved over its links.
    virtual void RouteReplaced() {}
    // The user changed the job through a command or dialog that writes the records itself
    // (the extra roads or structures, a vehicle from the library, a route built on a map),
    // as a typed edit of this control would: the job is unsaved until its next save.
    virtual void UserEdited(const std::string& /*controlName*/) {}
};

// ---- File-message window (frmMsg) ---------------------------------------------------
// A small modeless window with a label and a progress bar, shown while the stores load
// or delete.
class FileMessageHooks {
public:
    virtual ~FileMessageHooks() = default;
    virtual void Show() {} // without waiting
    virtual void Hide() {}
    virtual void SetLabel(const std::string& /*text*/) {}         // lblMsg
    virtual void SetBarRange(int /*minimum*/, int /*maximum*/) {} // pbMsg
    virtual void SetBarValue(int /*value*/) {}
    virtual void SetBarVisible(bool /*visible*/) {} // a message without a bar hides it
    virtual void Refresh() {}
};

// ---- The prompt "Application already exists in Database" (frmKVAExists) -------------
class KVAExistsHooks {
public:
    virtual ~KVAExistsHooks() = default;
    // Shows the prompt without waiting, for the KV number in gJobID.
    virtual void Show() {}
    // Returns once the prompt shown is answered (Continue or Cancel); at once when it is
    // not shown. A save that must be done before the program goes on waits here.
    virtual void WaitUntilAnswered() {}
    // Whether the prompt is shown and not yet answered; Raise brings it back to the front,
    // with a beep, for a command refused while it waits.
    virtual bool Open() { return false; }
    virtual void Raise() {}
    // True only while the prompt's Continue runs the save again.
    bool OverwriteKVapp = false;
};

// ---- Lists shown by the stores (frmSelectKVAppn, frmSelectKVVeh) ---------------------
class ListFormHooks {
public:
    virtual ~ListFormHooks() = default;
    virtual bool Visible() { return false; }
    virtual void Show() {} // without waiting
    // Closes the list as its Cancel does, when it is open.
    virtual void Unload() {}
};

// ---- The load-ratio panel (frmLoadRatioPanel) ---------------------------------------
// Registered while the panel exists. Its second vehicle is the panel's, never the job's:
// the Kavari vehicle list opened by "Get Second Vehicle" hands its pick to the panel
// instead of loading it into the job.
class LoadRatioPanelHooks {
public:
    virtual ~LoadRatioPanelHooks() = default;
    // The panel asked the list for a second vehicle and has had no answer yet.
    virtual bool AwaitsSecondVehicle() { return false; }
    // The list's OK while the panel awaits: the vehicle picked is the panel's second one.
    virtual void TakeSecondVehicle(const KVVehicle& /*picked*/) {}
    // The list closed without a pick: a later pick is the job's again.
    virtual void SecondVehicleListClosed() {}
    // The job's vehicle was shown again (the panel's caption names it).
    virtual void JobVehicleShown() {}
    // The job records were replaced by a new or another job: nothing of the job before stays.
    virtual void JobReplaced() {}
};

// The registered form, or the do-nothing default.
MainWindowHooks& MainWindow();
JobEntryHooks& JobEntryForm();
FileMessageHooks& FileMessageWindow();
KVAExistsHooks& KVAExistsPrompt();
ListFormHooks& SavedApplicationList(); // frmSelectKVAppn
ListFormHooks& VehicleLibraryList();   // frmSelectKVVeh
LoadRatioPanelHooks& LoadRatioPanel(); // frmLoadRatioPanel
// The job records were replaced by a new job or another job read: every window that
// remembers something of the job before forgets it, before the job form is refreshed.
inline void TellWindowsJobReplaced()
{
    JobEntryForm().JobReplaced();
    LoadRatioPanel().JobReplaced();
}

// Registration (not owned); nullptr goes back to the default.
void RegisterMainWindow(MainWindowHooks* form);
void RegisterJobEntryForm(JobEntryHooks* form);
void RegisterFileMessageWindow(FileMessageHooks* form);
void RegisterKVAExistsPrompt(KVAExistsHooks* form);
void RegisterSavedApplicationList(ListFormHooks* form);
void RegisterVehicleLibraryList(ListFormHooks* form);
void RegisterLoadRatioPanel(LoadRatioPanelHooks* form);

} // namespace orvex
