/*
 * Keeps one slot per form interface, through which the core's calls reach whichever form is
 * registered at that moment; the accessors read the slots and the Register functions set them.
 */
#include "store/form_hooks.h"

#include "platform/hooks_slot.h"

namespace orvex {

namespace {
HooksSlot<MainWindowHooks> gMainWindow;
HooksSlot<JobEntryHooks> gJobEntry;
HooksSlot<FileMessageHooks> gFileMessage;
HooksSlot<KVAExistsHooks> gKVAExists;
// This slot and the next hold the same type, so the compiler would not notice the two lists being
// swapped here, in the accessors or in the registrations.
HooksSlot<ListFormHooks> gSavedApplications;
HooksSlot<ListFormHooks> gVehicleLibrary;
HooksSlot<LoadRatioPanelHooks> gLoadRatioPanel;
} // namespace

// Call the accessor at each use: a reference kept from before does not follow a later
// registration.
MainWindowHooks& MainWindow() { return gMainWindow.Get(); }
JobEntryHooks& JobEntryForm() { return gJobEntry.Get(); }
FileMessageHooks& FileMessageWindow() { return gFileMessage.Get(); }
// OverwriteKVapp is a field of the object returned, so its value does not carry over when another
// prompt is registered.
KVAExistsHooks& KVAExistsPrompt() { return gKVAExists.Get(); }
ListFormHooks& SavedApplicationList() { return gSavedApplications.Get(); }
ListFormHooks& VehicleLibraryList() { return gVehicleLibrary.Get(); }
LoadRatioPanelHooks& LoadRatioPanel() { return gLoadRatioPanel.Get(); }

void RegisterMainWindow(MainWindowHooks* form) { gMainWindow.Register(form); }
void RegisterJobEntryForm(JobEntryHooks* form) { gJobEntry.Register(form); }
void RegisterFileMessageWindow(FileMessageHooks* form) { gFileMessage.Register(form); }
void RegisterKVAExistsPrompt(KVAExistsHooks* form) { gKVAExists.Register(form); }
void RegisterSavedApplicationList(ListFormHooks* form) { gSavedApplications.Register(form); }
void RegisterVehicleLibraryList(ListFormHooks* form) { gVehicleLibrary.Register(form); }
void RegisterLoadRatioPanel(LoadRatioPanelHooks* form) { gLoadRatioPanel.Register(form); }

} // namespace orvex
