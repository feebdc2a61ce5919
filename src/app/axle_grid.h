// The axle grid of the job form's Vehicle tab without its widget: the cell texts, the
// current cell, the top row shown, the column widths, the cell remembered by the last
// edit and the overlay edit box. The window mirrors it into its grid and box and feeds
// it the keys, clicks and focus changes; the job entry model runs its handlers.
#pragma once

#include "app/vehicle_quantities.h"
#include "store/job.h"

#include <array>
#include <string>

namespace orvex {

class AxleGridModel {
public:
    AxleGrid cells = DesignAxleGrid();
    int row = 1; // the current cell
    int col = 1;
    int topRow = 1; // the first axle row shown
    // The cell in which the last edit was opened.
    int mAxleGridRow = 0;
    int mAxleGridCol = 0;
    std::array<int, kAxleGridCols> colWidths{900, 1250, 1250, 1250, 1400}; // twips
    // The overlay box: open over the remembered cell, with its text.
    bool editorOpen = false;
    std::string editText;
    bool editSelected = false; // the whole text is selected, so a typed key replaces it

    int Rows() const { return static_cast<int>(cells.size()); }
    int AxleRows() const { return Rows() - 1; }
    std::string Text(int r, int c) const;
    void SetText(int r, int c, const std::string& text);
    // Makes a cell current; a cell outside the grid is brought to its last row or column.
    void SetCurrent(int r, int c);
    // Rows: the heading and `rows` - 1 axle rows; rows added at the end are empty.
    void SetRows(int rows);

    // SetAxleGridColWidths: the narrower widths from 12 axle rows on.
    void SetAxleGridColWidths();
    // VehDataGridAttributes: widths by the rows it had, then the headings and one empty
    // axle row, current cell (1, 1).
    void VehDataGridAttributes();
    // NumberAxleGridCols: the axle numbers; current cell (1, 1) when there are axle rows.
    void NumberAxleGridCols();
    // MoveCurrentCell, ending with NextAxleCellNumber.
    void MoveCurrentCell();
    void NextAxleCellNumber();
    // Where the totals put the current cell: the remembered cell (its row held within the
    // grid) when there are axle rows, else (0, 0).
    void PutBackCurrentCell();

    // ---- The overlay editor ------------------------------------------------------------
    // A character key on the grid (Enter included): the editor opens on the current cell
    // with its text selected; a key other than Enter is then typed into it.
    void OpenEditor(int keyAscii);
    // A key typed into the open box, after its filter (digits, ".", "-", Backspace, Enter).
    // Enter closes the box, puts its text into the current cell and moves the current cell
    // on (to the next column, or column 1 of the next row); with a long train whose next
    // axle has no load yet the grid then scrolls by one row. Returns the key as it goes on
    // (0: dropped); true in `closed` when Enter closed the box.
    int EditorKey(int keyAscii, const KVVehicle& record, bool& closed);
    // The commit of the box's text into the remembered cell when the box loses the focus;
    // the current cell stays where it is (the totals then move it).
    void CommitEditor(const std::string& text);

    // ---- Row commands ------------------------------------------------------------------
    // InsertAxleLoadRow: an empty row after the current row; axles renumbered; the current
    // cell back on the remembered cell.
    void InsertAxleLoadRow();
    // Removes the current axle row (the rows below move up); false on the heading row.
    bool DeleteCurrentRow();
    // Every row below the current axle row takes its load, spacing, width and modified load.
    void ReplicateCurrentRow();
    // The modified load of the current axle row, by the width rule.
    void CalculateReducedLoad(double C1, double C2, double W1);
};

// What the axle-count box's loss of focus does with the number typed.
enum class AxleCountAction {
    Refuse, // above 100: refused, the focus back in the box
    Ask,    // above 50: the user confirms
    Apply,  // the grid takes the count (a count of 1 or less keeps the grid's)
};
AxleCountAction AxleCountCheck(double count);
// The grid's new row count for a count applied: N + 1 rounded half to even when N > 1,
// else the rows it has.
int AxleCountRows(double count, int rows);

} // namespace orvex
