/*
 * Empties the grid down to its heading row before it builds the columns from the caller's table,
 * so a grid already in use can be set up again.
 */
#include "app/forms/list_grid.h"

namespace orvex {

void SetUpListGrid(FlexGrid* grid, const std::vector<ListColumn>& columns)
{
    grid->SetBlockSelection(false);
    grid->SetCols(0);
    grid->SetRows(1);
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetCols(static_cast<int>(columns.size()));
    grid->SetRowSelect(true);
    grid->SetTitleClickSort(true);
    grid->SetStretchLastCol(true);
    grid->SetUserResizeCols(true);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const ListColumn& column = columns[static_cast<size_t>(c)];
        grid->SetColType(c, column.type);
        grid->SetColAlignment(c, column.alignment);
        // Whole-number division: 1500 twips give 100, and 1000 give 66.
        if (column.twips > 0) grid->SetColWidth(c, column.twips / 15);
        grid->SetTextMatrix(0, c, column.heading);
    }
}

} // namespace orvex
