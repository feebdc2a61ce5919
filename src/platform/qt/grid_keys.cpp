/*
 * Works out where a key takes the current cell by plain arithmetic on row and column, then clamps
 * the result into the movable range; it keeps no state and touches no view. The compile-time check
 * ties GridMove to Qt's own numbers, which is what makes a view's cast of its cursor action valid.
 */
#include "platform/qt/grid_keys.h"

#include <QAbstractItemView>

#include <algorithm>

namespace orvex {

namespace {
// Qt's values, looked at where they may be named.
struct CursorActionValues : QAbstractItemView {
    static_assert(int(MoveUp) == int(GridMove::Up) && int(MoveDown) == int(GridMove::Down) &&
                  int(MoveLeft) == int(GridMove::Left) && int(MoveRight) == int(GridMove::Right) &&
                  int(MoveHome) == int(GridMove::Home) && int(MoveEnd) == int(GridMove::End) &&
                  int(MovePageUp) == int(GridMove::PageUp) && int(MovePageDown) == int(GridMove::PageDown) &&
                  int(MoveNext) == int(GridMove::Next) && int(MovePrevious) == int(GridMove::Previous));
};
} // namespace

std::optional<GridCell> KeyMoveTarget(GridMove move, Qt::KeyboardModifiers modifiers, GridCell from, GridCell first,
                                      GridCell last, int page)
{
    GridCell to = from;
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (move) {
    case GridMove::Up: --to.row; break;
    case GridMove::Down: ++to.row; break;
    case GridMove::Left: --to.col; break;
    case GridMove::Right: ++to.col; break;
    case GridMove::PageUp: to.row -= page; break;
    case GridMove::PageDown: to.row += page; break;
    case GridMove::Home:
        to.col = first.col;
        if (ctrl) to.row = first.row;
        break;
    case GridMove::End:
        to.col = last.col;
        if (ctrl) to.row = last.row;
        break;
    default: return std::nullopt;
    }
    // The steps above may overshoot: Page Up from row 3 with a page of 10 gives -7, which becomes
    // first.row. std::clamp needs first no greater than last on both axes.
    to.row = std::clamp(to.row, first.row, last.row);
    to.col = std::clamp(to.col, first.col, last.col);
    return to;
}

} // namespace orvex
