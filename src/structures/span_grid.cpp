// The grids' cells, and the span table's edits and totals.
#include "structures/structure_form.h"

#include "platform/cell_editor_rules.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/comment_codes.h"
#include "store/helpers.h"
#include "store/structure.h"
#include "structures/structure_form_detail.h"

#include <algorithm>

namespace orvex {

using namespace structure_form_detail;

// ---- GridModel ---------------------------------------------------------------------------

void GridModel::SetRows(int rows)
{
    // A negative count becomes 0. Added rows get cols_ empty cells and surviving rows keep their
    // texts, so each row has exactly cols_ cells, which the bounds checks below rely on.
    rows_ = std::max(rows, 0);
    cells_.resize(static_cast<size_t>(rows_), std::vector<std::string>(static_cast<size_t>(cols_)));
}

void GridModel::SetCols(int cols)
{
    cols_ = std::max(cols, 0);
    // Existing rows are widened or cut as well; texts in columns that are cut off are lost.
    for (auto& row : cells_) row.resize(static_cast<size_t>(cols_));
}

const std::string& GridModel::TextMatrix(int row, int col) const
{
    // The result is a reference, so a cell outside the grid needs a string that outlives the call.
    // A reference to a real cell does not survive a resize that removes or moves it.
    static const std::string empty;
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return empty;
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void GridModel::SetTextMatrix(int row, int col, const std::string& text)
{
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
    cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
}

// ---- Span table -----------------------------------------------------------------------------------------

void StructureFormModel::itGridSpanDetails_AfterEdit(int row)
{
    if (row < 0) return;
    GridModel& grid = itGridSpanDetails;
    if (ContinuousWithTwoSets()) {
        // A copy, because the cell is overwritten below while the notes are still in use.
        const std::string notes = grid.TextMatrix(row, 6);
        if (HoldsCapacityCode(notes)) {
            MsgBox(std::string("WARNING!  Shear & reaction capacities for bridges with 2 capacity sets must") + vbCrLf +
                       "be entered in the 'Span Comment' field of the 'Capacity Set ...' tabs.",
                   vbOKOnly);
            // The notes up to their first shear code stay, or up to their first reaction
            // code when they hold no shear code.
            std::vector<CommentCode> codes = CommentCodes(notes, CodeFamily::Shear);
            if (codes.empty()) codes = CommentCodes(notes, CodeFamily::Reaction);
            // front() needs a non-empty list, so HoldsCapacityCode must be true only for notes in
            // which one of the two families is found. The star's position is the length kept: at
            // 12 the first 12 characters stay, trimmed; at 0 the cell is emptied.
            const size_t cut = codes.front().star;
            grid.SetTextMatrix(row, 6, cut == 0 ? std::string() : Trim(notes.substr(0, cut)));
            grid.Row = row;
            grid.Col = 6;
            grid.EditorOpen = true;
            return;
        }
    }
    // Tested after an edit in whichever column: 0.999 passes and 1 is refused. The cell is reset
    // to 0 and its editor opened again, so the cursor does not move on.
    if (Val(grid.TextMatrix(row, 3)) > 0.999) {
        MsgBox("ERROR!  The DLA value for span " + StrText(row) + " must be less than 1.0", vbOKOnly);
        grid.SetTextMatrix(row, 3, "0");
        grid.Row = row;
        grid.Col = 3;
        grid.EditorOpen = true;
        return;
    }
    // Reached only when both checks passed; a refused entry keeps the cursor on its own cell.
    const GridCell next = GridCellAfterEnter("itGridSpanDetails", {row, grid.Col}, grid.Rows(), grid.Cols(), 1);
    grid.Row = next.Row;
    grid.Col = next.Col;
}

void StructureFormModel::UpdateSpanDetails()
{
    const GridModel& grid = itGridSpanDetails;
    double spans = 0, length = 0;
    int groups = 0;
    // Row 0 is left out of the totals. Rows of 2 spans of 10.5 and 1 span of 20 give 3 spans,
    // length 41 and 2 groups.
    for (int r = 1; r < grid.Rows(); ++r) {
        const double count = Val(grid.TextMatrix(r, 1));
        const double span = Val(grid.TextMatrix(r, 2));
        spans += count;
        length += count * span;
        // A row with a count but no length adds to the spans and not to the groups.
        if (count > 0 && span > 0) ++groups;
    }
    // A number outside the 16-bit range would not survive the cast, so gPlan.NumSpans then keeps
    // its earlier value.
    if (InRange(txtNumberOfSpans, -32768, 32767)) gPlan.NumSpans = static_cast<int16_t>(IntegerOf(txtNumberOfSpans));
    txtGroupTotal = Num(groups);
    // CheckPlanBeforeSave compares this total with txtNumberOfSpans, so it has to be refreshed
    // after the table changes.
    txtSpansTotal = Num(spans);
    txtLengthTotal = Num(length);
}

} // namespace orvex
