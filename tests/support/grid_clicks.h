// Mouse clicks on a grid as the user makes them: a press and a release on its viewport.
#pragma once

#include "platform/qt/flex_grid.h"

#include <QApplication>
#include <QMouseEvent>

namespace orvex::test {

inline void ClickAt(FlexGrid& grid, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &release);
}

// A click in the middle of a cell that is in view.
inline void ClickCell(FlexGrid& grid, int row, int col)
{
    ClickAt(grid, grid.visualRect(grid.model()->index(row, col)).center());
}

} // namespace orvex::test
