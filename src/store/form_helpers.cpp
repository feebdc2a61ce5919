#include "store/form_helpers.h"

#include "store/form_hooks.h"
#include "store/helpers.h"

namespace orvex {

namespace {
void SwitchJobMenus(bool enabled)
{
    for (const NamedCaption& menu : kJobMenus) MainWindow().SetMenuEnabled(menu.name, enabled);
}

void SwitchRouteEntryButtons(bool enabled)
{
    for (const NamedCaption& button : kRouteEntryButtons) JobEntryForm().SetButtonEnabled(button.name, enabled);
}
} // namespace

void DisableResultMenus() { SwitchJobMenus(false); }
void EnableResultMenus() { SwitchJobMenus(true); }
void DisableRouteEntryButtons() { SwitchRouteEntryButtons(false); }
void EnableRouteEntryButtons() { SwitchRouteEntryButtons(true); }

void EnableRouteEditButtons()
{
    for (const RouteEditButton& button : kRouteEditButtons) {
        if (button.setsVisible) JobEntryForm().SetButtonVisible(button.name, button.visible);
        JobEntryForm().SetButtonEnabled(button.name, button.enabled);
    }
}

int FilterKeyAscii(int keyAscii, const std::string& allowed, bool allowBackspace)
{
    if (allowBackspace && keyAscii == kKeyBackspace) return keyAscii;
    // Only a character of the program's code page can be in the set.
    if (keyAscii <= 0 || keyAscii > 255) return 0;
    const std::string key = UCase(std::string(1, static_cast<char>(keyAscii)));
    return Contains(UCase(allowed), key) ? keyAscii : 0;
}

// ---- The in-grid cell editor ------------------------------------------------------------

bool GridEditTakesAnyKey(const std::string& gridName, int col) { return gridName == "grdSpan" && col == 6; }

std::string GridEditAllowedKeys(const std::string& gridName)
{
    const std::string enter(1, static_cast<char>(kKeyEnter));
    if (gridName == "grdRoute") return "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" + enter;
    return "0123456789.-" + enter;
}

int GridEditFilterKey(int keyAscii, const std::string& gridName, int col)
{
    if (GridEditTakesAnyKey(gridName, col)) return keyAscii;
    return FilterKeyAscii(keyAscii, GridEditAllowedKeys(gridName), true);
}

GridCell GridCellAfterEnter(const std::string& gridName, GridCell current, int rows, int cols, int fixedCols)
{
    if (gridName == "grdRoute") return current;
    if (current.Col == cols - 1) {
        if (current.Row < rows - 1) ++current.Row;
        current.Col = fixedCols;
    } else {
        ++current.Col;
    }
    return current;
}

BoxRect GridEditBoxPosition(const CellPlace& c)
{
    return {c.gridLeft + c.cellLeft + 2 * c.p, c.gridTop + c.cellTop + 2 * c.q, c.colWidth - 8 * c.p,
            c.rowHeight - 8 * c.q};
}

BoxRect GridEditBoxForEditing(const CellPlace& c)
{
    BoxRect box = GridEditBoxPosition(c);
    box.Width = c.colWidth - 2 * c.p;
    box.Height = c.rowHeight - 2 * c.q;
    return box;
}

} // namespace orvex
