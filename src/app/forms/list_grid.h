// What the two library lists share: their grid set up afresh with typed columns.
#pragma once

#include "platform/qt/flex_grid.h"

#include <vector>

class QWidget;

namespace orvex {

struct ListColumn {
    const char* heading;
    SortKind type;
    Qt::Alignment alignment;
    int twips; // 0: the rest, the last column stretched to the grid's width
};

// No columns, then `columns` with their types, alignments and widths (twips / 15); the
// headings in row 0; one row only; whole rows selected; a title click sorts, a drag of a
// title's boundary sets the column's width.
void SetUpListGrid(FlexGrid* grid, const std::vector<ListColumn>& columns);

} // namespace orvex
