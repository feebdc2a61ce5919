// Mouse clicks on a grid as the user makes them: a press and a release on its viewport.
#pragma once

#include "platform/qt/flex_grid.h"
#include "platform/qt/table_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>

namespace orvex::test {

inline void ClickAt(QAbstractItemView& view, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view.viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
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
