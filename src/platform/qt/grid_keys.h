// Where the keys that move a grid's current cell take it, the same in every grid: an
// arrow one row or column, whatever columns are scrolled away or hidden; Page Up and
// Page Down a page of rows; Home and End the row's first and last cell, with Ctrl the
// grid's first and last. The cell stays within the grid's movable cells.
#pragma once

#include <Qt>

#include <optional>

namespace orvex {

// A view's cursor moves, by the values of QAbstractItemView::CursorAction (which only a
// view may name): a view passes its own action as static_cast<GridMove>(action).
enum class GridMove { Up, Down, Left, Right, Home, End, PageUp, PageDown, Next, Previous };

struct GridCell {
    int row = 0;
    int col = 0;
};

// The movable cells run from `first` to `last`; `page` rows make a page. Nothing for a
// move that is not one of these keys'.
std::optional<GridCell> KeyMoveTarget(GridMove move, Qt::KeyboardModifiers modifiers, GridCell from, GridCell first,
                                      GridCell last, int page);

} // namespace orvex
