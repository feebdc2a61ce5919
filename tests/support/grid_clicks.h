// Grids in tests: cells filled and read back, and mouse clicks as the user makes them (a
// press and a release on the viewport).
#pragma once

#include "platform/qt/flex_grid.h"
#include "platform/qt/table_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>

#include <string>
#include <vector>

namespace orvex::test {

// The texts of `rows` into the grid's cells, row 0 its titles (the grid has the rows and
// columns already).
template <class Grid>
void SetCells(Grid& grid, const std::vector<std::vector<std::string>>& rows)
{
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            grid.SetTextMatrix(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
}

// The texts of a column below the title row.
template <class Grid>
std::vector<std::string> ColumnTexts(const Grid& grid, int col)
{
    std::vector<std::string> texts;
    for (int r = 1; r < grid.Rows(); ++r) texts.push_back(grid.TextMatrix(r, col));
    return texts;
}

inline void ClickAt(QAbstractItemView& view, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &release);
}

// A click in the middle of a cell that is in view.
inline void ClickCell(FlexGrid& grid, int row, int col)
{
    ClickAt(grid, grid.visualRect(grid.model()->index(row, col)).center());
}

// The same on a large-table grid, whose row 0 is its header of titles.
inline void ClickCell(TableGrid& grid, int row, int col)
{
    if (row == 0) {
        QHeaderView& titles = *grid.horizontalHeader();
        const int x = titles.sectionViewportPosition(col) + titles.sectionSize(col) / 2;
        ClickAt(titles, QPoint(x, titles.viewport()->height() / 2));
    } else {
        ClickAt(grid, grid.visualRect(grid.model()->index(row - 1, col)).center());
    }
}

} // namespace orvex::test
