/*
 * Keeps the texts and current cell of an axle table, with the headings in row 0 and the axles from
 * row 1, and runs the key, edit and row commands on it. OpenEditor notes the cell it opens on; the
 * edit ends in EditorKey on Enter, which writes to the current cell, or in CommitEditor, which
 * writes to the noted one. The noted cell outlives the edit, as PutBackCurrentCell and
 * InsertAxleLoadRow return to it. Single cells are read and written through Text and SetText,
 * which tolerate positions outside the grid.
 */
#include "app/axle_grid.h"

#include "platform/vb_format.h"
#include "store/form_helpers.h"
#include "store/vehicles_library.h"

#include <algorithm>

namespace orvex {

namespace {
constexpr const char* kGridName = "grdAxleLoadData";
}

std::string AxleGridModel::Text(int r, int c) const
{
    if (r < 0 || r >= Rows() || c < 0 || c >= kAxleGridCols) return {};
    return cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
}

void AxleGridModel::SetText(int r, int c, const std::string& text)
{
    if (r < 0 || r >= Rows() || c < 0 || c >= kAxleGridCols) return;
    cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = text;
}

void AxleGridModel::SetCurrent(int r, int c)
{
    row = std::clamp(r, 0, std::max(Rows() - 1, 0));
    col = std::clamp(c, 0, kAxleGridCols - 1);
}

void AxleGridModel::SetRows(int rows)
{
    // The heading row must survive, so a count of 0 or less still leaves one row. Shrinking to 4
    // rows brings a current row of 7 back to 3 and holds topRow at 3 or less.
    rows = std::max(rows, 1);
    cells.resize(static_cast<size_t>(rows), AxleGridRow{});
    cells[0] = AxleGridHeadings();
    if (row >= rows) row = rows - 1;
    topRow = std::clamp(topRow, 1, std::max(rows - 1, 1));
}

void AxleGridModel::SetAxleGridColWidths()
{
    if (AxleRows() >= 12) colWidths = {900, 1160, 1165, 1170, 1400};
    else colWidths = {900, 1250, 1250, 1250, 1400};
}

void AxleGridModel::VehDataGridAttributes()
{
    // The widths depend on the row count, so they are set before the cells are replaced by the
    // short starting grid.
    SetAxleGridColWidths();
    cells = DesignAxleGrid();
    topRow = 1;
    SetCurrent(1, 1);
}

void AxleGridModel::NumberAxleGridCols()
{
    for (int r = 1; r < Rows(); ++r) SetText(r, 0, std::to_string(r));
    if (AxleRows() > 0) SetCurrent(1, 1);
}

void AxleGridModel::MoveCurrentCell()
{
    // Column 3 ends the typed part of a row: from (2, 3) the number 2 goes into column 0 and the
    // current cell becomes (3, 1). On the last row it returns to column 1 of the same row, and
    // column 4 is never left from here.
    if (col == 3) {
        // The heading row keeps its heading.
        if (row >= 1) SetText(row, 0, std::to_string(row));
        if (row < Rows() - 1) ++row;
        col = 1;
    } else if (col != 4) {
        ++col;
    }
    NextAxleCellNumber();
}

void AxleGridModel::NextAxleCellNumber()
{
    // An empty cell takes the text above it. Row 1 is left out because the row above it holds the
    // headings.
    if (row >= 2 && Text(row, col).empty()) SetText(row, col, Text(row - 1, col));
}

void AxleGridModel::PutBackCurrentCell()
{
    if (AxleRows() > 0) SetCurrent(mAxleGridRow, mAxleGridCol); // a row beyond a shorter grid is held at its last row
    else SetCurrent(0, 0);
}

// ---- The overlay editor ----------------------------------------------------------------------

namespace {
void TypeInto(std::string& text, bool& selected, int keyAscii)
{
    // A dropped key returns before the selection is cleared, so the next accepted key still
    // replaces the whole text.
    if (keyAscii == 0) return;
    if (keyAscii == kKeyBackspace) {
        if (selected) text.clear();
        else if (!text.empty()) text.pop_back();
    } else {
        if (selected) text.clear();
        text += static_cast<char>(keyAscii);
    }
    selected = false;
}
} // namespace

void AxleGridModel::OpenEditor(int keyAscii)
{
    mAxleGridRow = row;
    mAxleGridCol = col;
    editorOpen = true;
    editText = Text(row, col);
    editSelected = true;
    if (keyAscii != kKeyEnter) TypeInto(editText, editSelected, GridEditFilterKey(keyAscii, kGridName, col));
}

int AxleGridModel::EditorKey(int keyAscii, const KVVehicle& record, bool& closed)
{
    closed = false;
    keyAscii = GridEditFilterKey(keyAscii, kGridName, col);
    // The filter may have changed the key, so its result is what gets tested, typed and returned.
    if (keyAscii != kKeyEnter) {
        TypeInto(editText, editSelected, keyAscii);
        return keyAscii;
    }
    editorOpen = false;
    closed = true;
    SetText(row, col, editText);
    const GridCell next = GridCellAfterEnter(kGridName, {row, col}, Rows(), kAxleGridCols, 1);
    SetCurrent(next.Row, next.Col);

    // A long train: once the width of an axle beyond the tenth is in and the next axle has
    // no load yet, the grid scrolls so that the rows being typed stay in view.
    const int n = record.NumberOfAxles;
    const int loadBound = static_cast<int>(record.AxleLoad.size()) - 1;
    // The column tested is the one reached after Enter. With 14 axles, current cell (11, 4) and no
    // load for axle 12, topRow goes from 1 to 2.
    if (n >= 12 && loadBound >= 12 && col == 4 && row > 10 && row < n && AxleAt(record.AxleLoad, row + 1) == 0) {
        topRow = std::min(topRow + 1, std::max(Rows() - 1, 1));
        col = 1;
    }
    return 0;
}

void AxleGridModel::CommitEditor(const std::string& text)
{
    const int notedRow = row, notedCol = col;
    // The current cell may have moved since the box opened: an edit begun on (2, 1) is written
    // there even if (4, 3) is current now.
    SetText(mAxleGridRow, mAxleGridCol, text);
    editText = text;
    editSelected = false;
    editorOpen = false;
    SetCurrent(notedRow, notedCol);
}

// ---- Row commands ------------------------------------------------------------------------------

void AxleGridModel::InsertAxleLoadRow()
{
    // With row 2 current the new row becomes row 3; on the last row the position equals Rows(),
    // which appends.
    const int at = std::clamp(row + 1, 1, Rows());
    cells.insert(cells.begin() + at, AxleGridRow{});
    NumberAxleGridCols();
    // Must follow the renumbering, which has just set the current cell to (1, 1).
    SetCurrent(mAxleGridRow, mAxleGridCol);
}

bool AxleGridModel::DeleteCurrentRow()
{
    if (row < 1 || row >= Rows()) return false;
    // Columns 1 to 4 move up; the axle numbers stay where they stand.
    for (int r = row; r < Rows() - 1; ++r)
        for (int c = 1; c < kAxleGridCols; ++c) SetText(r, c, Text(r + 1, c));
    cells.pop_back();
    // The row index stays and now shows the axle that followed; only after deleting the last row
    // does it step back, to the heading if no axle is left.
    if (row >= Rows()) row = Rows() - 1;
    topRow = std::clamp(topRow, 1, std::max(Rows() - 1, 1));
    return true;
}

void AxleGridModel::ReplicateCurrentRow()
{
    if (row < 1) return;
    for (int r = row + 1; r < Rows(); ++r)
        for (int c = 1; c < kAxleGridCols; ++c) SetText(r, c, Text(row, c));
}

void AxleGridModel::CalculateReducedLoad(double C1, double C2, double W1)
{
    // The heading row has no load: its heading stays. A load or width that is not a number
    // as a whole gives no modified load, never one of its leading digits.
    if (row >= 1) {
        const std::string load = Text(row, 1), width = Text(row, 3);
        SetText(row, 4,
                NotANumber(load) || NotANumber(width)
                    ? std::string()
                    : Format(ModifiedAxleLoad(Val(load), Val(width), C1, C2, W1), "0.00"));
    }
    // This changes the current row, so the load above has to be worked out first. The step that
    // follows then starts from the noted cell.
    PutBackCurrentCell();
    MoveCurrentCell();
}

AxleCountAction AxleCountCheck(double count)
{
    // The limits themselves belong to the milder answer: 100 asks and 50 applies.
    if (count > 100) return AxleCountAction::Refuse;
    if (count > 50) return AxleCountAction::Ask;
    return AxleCountAction::Apply;
}

// The extra row is the heading. A count of 2.5 gives 3.5 and so 4 rows, and 3.5 gives 4.5 and also
// 4.
int AxleCountRows(double count, int rows) { return count > 1 ? CInt(count + 1) : rows; }

} // namespace orvex
