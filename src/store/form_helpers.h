// Helpers that act on the controls of other forms: the switches of the main window's job
// menus and the job entry form's route buttons, the key filter of text boxes, and the
// rules of the in-grid cell editor (which keys a grid's edit box takes, where the edit
// box lies, which cell is current after Enter). The switches reach the forms through
// store/form_hooks.h; the editor's Qt side (src/platform/qt/) asks these rules.
#pragma once

#include <array>
#include <string>

namespace orvex {

// Key codes the key handlers see.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnter = 13;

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

// The key code when its character (Windows-1252) occurs in `allowed`, letter case aside,
// or when it is Backspace and `allowBackspace`; otherwise 0, which swallows the key.
// Callers build `allowed` from gLetters and gDigits (store/job.h) and further characters.
int FilterKeyAscii(int keyAscii, const std::string& allowed, bool allowBackspace);

// ---- The in-grid cell editor's rules ----------------------------------------------------
// Whether the edit box of the grid named `gridName` takes every key in column `col`
// (the span grid's notes column).
bool GridEditTakesAnyKey(const std::string& gridName, int col);
// The characters the edit box takes besides Backspace, Enter included: letters and digits
// on the route grid, digits, "." and "-" on every other grid.
std::string GridEditAllowedKeys(const std::string& gridName);
// The key as the edit box's key handler passes it on: unchanged, or 0 (swallowed).
int GridEditFilterKey(int keyAscii, const std::string& gridName, int col);

struct GridCell {
    int Row = 0;
    int Col = 0;
    bool operator==(const GridCell&) const = default;
};
// The current cell after Enter has put the box's text into `current`: the same cell on the
// route grid; elsewhere the next column, or from the last column the first non-fixed
// column of the next row (of the same row when it is the last).
GridCell GridCellAfterEnter(const std::string& gridName, GridCell current, int rows, int cols, int fixedCols);

// Where the edit box lies, in the form's units: `gridLeft`/`gridTop` the grid's position,
// `cellLeft`/`cellTop` the current cell's edges within the grid, `p`/`q` the width and
// height of one screen pixel.
struct BoxRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const BoxRect&) const = default;
};
struct CellPlace {
    int gridLeft = 0, gridTop = 0;
    int cellLeft = 0, cellTop = 0;
    int colWidth = 0, rowHeight = 0;
    int p = 1, q = 1;
};
// PositionGridEditBox: 2 pixels in from the cell's corner, 8 pixels smaller than the cell.
BoxRect GridEditBoxPosition(const CellPlace& cell);
// StartGridEdit: at the same place, sized 2 pixels smaller than the cell.
BoxRect GridEditBoxForEditing(const CellPlace& cell);

} // namespace orvex
