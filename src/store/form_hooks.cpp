#include "store/form_hooks.h"

namespace orvex {

namespace {
// One registered form per kind, falling back to a default that does nothing.
template <class Hooks>
struct Slot {
    Hooks fallback;
    Hooks* registered = nullptr;
    Hooks& Get() { return registered ? *registered : fallback; }
};

Slot<MainWindowHooks> gMainWindow;
Slot<JobEntryHooks> gJobEntry;
Slot<FileMessageHooks> gFileMessage;
Slot<KVAExistsHooks> gKVAExists;
Slot<ListFormHooks> gSavedApplications;
Slot<ListFormHooks> gVehicleLibrary;
Slot<LoadRatioPanelHooks> gLoadRatioPanel;
} // namespace

MainWindowHooks& MainWindow() { return gMainWindow.Get(); }
JobEntryHooks& JobEntryForm() { return gJobEntry.Get(); }
FileMessageHooks& FileMessageWindow() { return gFileMessage.Get(); }
KVAExistsHooks& KVAExistsPrompt() { return gKVAExists.Get(); }
ListFormHooks& SavedApplicationList() { return gSavedApplications.Get(); }
ListFormHooks& VehicleLibraryList() { return gVehicleLibrary.Get(); }
LoadRatioPanelHooks& LoadRatioPanel() { return gLoadRatioPanel.Get(); }

void RegisterMainWindow(MainWindowHooks* form) { gMainWindow.registered = form; }
void RegisterJobEntryForm(JobEntryHooks* form) { gJobEntry.registered = form; }
void RegisterFileMessageWindow(FileMessageHooks* form) { gFileMessage.registered = form; }
void RegisterKVAExistsPrompt(KVAExistsHooks* form) { gKVAExists.registered = form; }
void RegisterSavedApplicationList(ListFormHooks* form) { gSavedApplications.registered = form; }
void RegisterVehicleLibraryList(ListFormHooks* form) { gVehicleLibrary.registered = form; }
void RegisterLoadRatioPanel(LoadRatioPanelHooks* form) { gLoadRatioPanel.registered = form; }

} // namespace orvex
