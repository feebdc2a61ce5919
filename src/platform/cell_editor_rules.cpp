/*
 * Settles by plain tests and arithmetic what the in-grid editor does with a key, where its box
 * lies and which cell comes next. A key enters at GridEditFilterKey, which passes it untouched or
 * has FilterKeyAscii look it up in the set GridEditAllowedKeys builds. No state is kept between
 * calls: each result follows from the arguments, and the grid's name picks the special cases.
 */
#include "platform/cell_editor_rules.h"

#include "platform/encoding.h"

#include <algorithm>

namespace orvex {

int FilterKeyAscii(int keyAscii, const std::string& allowed, bool allowBackspace)
{
    if (allowBackspace && keyAscii == kKeyBackspace) return keyAscii;
    // Only a character of the program's code page can be in the set.
    if (keyAscii <= 0 || keyAscii > 255) return 0;
    // Both sides are folded to capitals, so "b" (98) matches "B" in the set, yet 98 itself is
    // returned: the letter keeps its case.
    const std::string key = UCase(std::string(1, static_cast<char>(keyAscii)));
    return UCase(allowed).find(key) != std::string::npos ? keyAscii : 0;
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

GridCell GridCellAfterTab(const std::string& gridName, GridCell current, int rows, int cols, int fixedRows,
                          int fixedCols, bool backwards)
{
    // With fixedCols 1, the route grid still starts at column 2, so Tab from the last column skips
    // column 1 of the next row.
    const int firstCol = gridName == "grdRoute" ? std::max(fixedCols, 2) : fixedCols;
    const int lastCol = cols - 1;
    if (!backwards) {
        if (current.Col < lastCol) return {current.Row, std::max(current.Col + 1, firstCol)};
        if (current.Row < rows - 1) return {current.Row + 1, firstCol};
        return current;
    }
    if (current.Col > firstCol) return {current.Row, current.Col - 1};
    if (current.Row > fixedRows) return {current.Row - 1, lastCol};
    return current;
}

BoxRect GridEditBoxPosition(const CellPlace& c)
{
    return {c.gridLeft + c.cellLeft + 2 * c.p, c.gridTop + c.cellTop + 2 * c.q, c.colWidth - 8 * c.p,
            c.rowHeight - 8 * c.q};
}

BoxRect GridEditBoxForEditing(const CellPlace& c)
{
    // With p = 15 and a column 1200 wide, the width becomes 1170 here instead of 1080; left and
    // top stay.
    BoxRect box = GridEditBoxPosition(c);
    box.Width = c.colWidth - 2 * c.p;
    box.Height = c.rowHeight - 2 * c.q;
    return box;
}

} // namespace orvex
