// The rules of the forms engine's key handling and of the in-grid cell editor, kept free
// of Qt so that forms and core alike ask them: the key filter of text boxes, which keys a
// grid's edit box takes, where the edit box lies, which cell is current after Enter. The
// editor's Qt side (platform/qt/cell_editor.h) follows them.
#pragma once

#include <string>

namespace orvex {

// Key codes the key handlers see.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnter = 13;

// The key code when its character (Windows-1252) occurs in `allowed`, letter case aside,
// or when it is Backspace and `allowBackspace`; otherwise 0, which swallows the key.
// Callers build `allowed` from gLetters and gDigits (store/job.h) and further characters.
int FilterKeyAscii(int keyAscii, const std::string& allowed, bool allowBackspace);

// ---- The in-grid cell editor ------------------------------------------------------------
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
// The current cell after Tab (or, `backwards`, Shift+Tab) has committed the edit of
// `current`: the next (previous) cell of the row, wrapping to the first (last) editable
// column of the next (previous) row; the first and last editable cells stay. A cell of
// the route grid's route-number column is never editable, so the route grid wraps
// between its node columns.
GridCell GridCellAfterTab(const std::string& gridName, GridCell current, int rows, int cols, int fixedRows,
                          int fixedCols, bool backwards);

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
