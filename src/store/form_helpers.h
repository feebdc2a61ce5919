// Helpers that act on the controls of other forms: the switches of the main window's job
// menus and the job entry form's route buttons, which reach the forms through
// store/form_hooks.h. The key filter of text boxes and the in-grid cell editor's rules
// belong to the forms engine (platform/cell_editor_rules.h) and come with this header.
#pragma once

#include "platform/cell_editor_rules.h"

#include <array>
#include <string>

namespace orvex {

// A control's name and the caption it shows ("&&" shows one "&").
struct NamedCaption {
    const char* name;
    const char* caption;
};

// The 24 menu commands of the main window that need a job or an analysis; switched on
// and off all together.
inline constexpr std::array<NamedCaption, 24> kJobMenus = {{
    {"mnuAllBridgesOnRoute", "Display details for all bridges on the route"},
    {"mnuEditLogFile", "Log File"},
    {"mnuEditRoute", "Edit the current route"},
    {"mnuEditVehicleData", "Edit the current KV vehicle data"},
    {"mnuFactoredMomentEnvelopes", "Factored moment envelopes for cont. bridges"},
    {"mnuMinute", "Summary Report (Minute)"},
    {"mnuPrintAllBridges", "All bridges on route"},
    {"mnuPrintBridgesOnRoute", "List all bridge numbers on current route"},
    {"mnuPrintCurrentRoute", "Print link details for current route"},
    {"mnuPrintFactoredMomentEnvelopes", "Factored moment envelopes"},
    {"mnuPrintKVVData", "Print the current KV Vehicle details"},
    {"mnuPrintLogFile", "Log file"},
    {"mnuPrintMinute", "Minute"},
    {"mnuPrintRouteData", "Route Details"},
    {"mnuPrintRestrictedBridgeList", "Restricted bridge list"},
    {"mnuPrintUnfactoredMVEnvelopes", "Unfactored M,V envelopes"},
    {"mnuPrintVehicleData", "Vehicle Data"},
    {"mnuRestrictions", "Restrictions"},
    {"mnuRestrictedBridgeList", "Display details for restricted bridges only"},
    {"mnuReviewRestrictions", "Review && modify restrictions"},
    {"mnuSaveCurrentKVApplication", "Save the current KV application"},
    {"mnuUnfactoredMomentEnvelopes", "Unfactored moment envelopes for cont. bridges"},
    {"mnuViewEditPrintMinute", "View, edit && print the summary report (Minute)"},
    {"mnuViewRouteBridgeDetails", "View results for all bridges along the route"},
}};

// The nine route-entry buttons of the job entry form.
inline constexpr std::array<NamedCaption, 9> kRouteEntryButtons = {{
    {"cmdAppendLink", "Append Link"},
    {"cmdDispFullRoute", "Display Full Route"},
    {"cmdInsertSection", "Insert Section"},
    {"cmdInsAfter", "Append Section"},
    {"cmdManually", "Enter route manually"},
    {"cmdRouteDelete", "Delete Section"},
    {"cmdSelectFromMaps", "Select route from maps"},
    {"cmdStandardRoute", "Get Standard Route"},
    {"cmdTogglePlanNumbers", "Show Plan Numbers"},
}};

// What EnableRouteEditButtons does to each route-editing button of the job entry form.
struct RouteEditButton {
    const char* name;
    const char* caption;
    bool enabled;
    bool visible; // only switched where `setsVisible`
    bool setsVisible;
};
inline constexpr std::array<RouteEditButton, 8> kRouteEditButtons = {{
    {"cmdAppendLink", "Append Link", true, true, false},
    {"cmdInsertSection", "Insert Section", true, true, false},
    {"cmdInsAfter", "Append Section", true, true, false},
    {"cmdRouteDelete", "Delete Section", true, true, false},
    {"cmdStandardRoute", "Get Standard Route", true, true, false},
    {"cmdNewRoute", "Clear Route Data", true, true, false},
    {"cmdSelectedStructures", "Analyse Selected Structures", true, true, true},
    {"cmdEditAnotherRoute", "Edit Another Route", false, false, true},
}};

// The switches, through MainWindow() and JobEntryForm().
void DisableResultMenus();
void EnableResultMenus();
void DisableRouteEntryButtons();
void EnableRouteEntryButtons();
void EnableRouteEditButtons();

// A route numbered "NA" (a list of selected structures, or a route without a number) or
// holding "PBS-" (a network list): the route-entry buttons are off for it.
bool IsStructureListRoute(const std::string& routeNumber);

// The Route tab's buttons as a job has them, whatever a standard route built or edited
// before left there: "Analyse Selected Structures" in its place and "Edit Another Route"
// hidden, "Clear Route Data" on, nothing saved to the route database, and the route-entry
// buttons and the route number box on unless the job's route is a list of structures.
void JobRouteButtons();

// Every command that begins a job or reads one (a new job, a new application, a saved
// application read, the working copy read, the start): the standard-route modes end, with
// the buttons and the refusals they set and the route list the maps were last given, and
// the Route tab's buttons are the job's.
void LeaveStandardRouteModes();

} // namespace orvex
