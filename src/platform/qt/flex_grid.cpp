/*
 * Builds a grid with fixed heading rows and columns on QTableWidget, scrolling by hiding rows and
 * columns instead of moving the contents. The grid keeps its own current cell, sizes and first
 * visible row and column beside Qt's, and the methods here keep the two in step. Moves by the user
 * arrive through Qt's currentCellChanged, moves by a form through SetCurrent; both end in
 * RowColChange. Scrolling runs from the grid's own bars to ApplyTopRow and ApplyLeftCol. Whatever
 * changes the shape or a size must finish with UpdateScrollBars, which recomputes the bars and the
 * hidden rows and columns.
 */
#include "platform/qt/flex_grid.h"

#include "platform/column_settings.h"
#include "platform/qt/grid_keys.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/row_table.h"
#include "platform/qt/title_width.h"
#include "platform/text_table.h"
#include "platform/vb_format.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace orvex {

// Paints the extras of a column (alignment, display format).
class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
    // Cells are painted with DisplayText, so a column's format changes what is seen while
    // TextMatrix still returns the text as stored.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const Qt::Alignment alignment = ColSetting(grid_->colAlignment_, index.column(), Qt::Alignment());
        if (alignment) option->displayAlignment = alignment | Qt::AlignVCenter;
        option->text = ToQt(grid_->DisplayText(index.row(), index.column()));
    }

private:
    FlexGrid* grid_;
};

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        // Lets a width or height of 0 stand; SetColWidth uses 0 for a column that is not to be
        // seen.
        header->setMinimumSectionSize(0);
    }
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultSectionSize(64);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // The grid's own scroll bars hide rows and columns instead of moving the contents,
    // so that the fixed ones stay in view.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both bars must exist before the first SetRows below, because it ends in UpdateScrollBars,
    // which uses them.
    vbar_ = new QScrollBar(Qt::Vertical, this);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    vbar_->setObjectName("FlexGridRows");
    hbar_->setObjectName("FlexGridCols");
    vbar_->hide();
    hbar_->hide();
    connect(vbar_, &QScrollBar::valueChanged, this, &FlexGrid::ApplyTopRow);
    connect(hbar_, &QScrollBar::valueChanged, this, &FlexGrid::ApplyLeftCol);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        // While SetCurrent or another of the grid's own moves runs, the mover itself keeps row_
        // and col_ and decides about the signal; handling the change here too would report it
        // twice.
        if (settingCurrent_ || row < 0 || col < 0) return;
        // A list that keeps its column takes the new row only. Putting the cell back is the
        // grid's own move, which does not come round here again.
        if (keptCol_ >= 0 && col != KeptCol()) {
            // SetCurrent emits RowColChange itself if the row differs. A click on another column
            // of the current row therefore puts the cell back without a signal.
            SetCurrent(row, KeptCol());
            return;
        }
        if (row == row_ && col == col_) return;
        row_ = row;
        col_ = col;
        emit RowColChange();
    });
    SetRows(2);
    SetCols(2);
    // Comes after the shape is set: without rows and columns SetCurrent would note the numbers but
    // make no Qt cell current.
    SetCurrent(1, 1);
}

// ---- Shape -------------------------------------------------------------------------------

void FlexGrid::SetRows(int rows)
{
    rows = std::max(rows, 0);
    const int old = rowCount();
    setRowCount(rows);
    // A height of -1 means none was set, and RowHeight then answers with the header's default. The
    // vector must stay as long as the table has rows, since SetRowHeight and SortRows index it
    // unchecked.
    rowHeight_.resize(static_cast<size_t>(rows), -1);
    fixedRows_ = std::min(fixedRows_, rows);
    StyleCells(old, columnCount()); // the new rows only
    // With no rows left this asks for row 0, which SetCurrent accepts in an empty grid.
    if (row_ >= rows) SetCurrent(std::max(rows - 1, 0), col_);
    if (topRow_ >= rows) ApplyTopRow(fixedRows_);
    UpdateScrollBars();
}

void FlexGrid::SetCols(int cols)
{
    cols = std::max(cols, 0);
    const int old = columnCount();
    setColumnCount(cols);
    colWidth_.resize(static_cast<size_t>(cols), -1);
    fixedCols_ = std::min(fixedCols_, cols);
    StyleCells(rowCount(), old); // the new columns only
    if (col_ >= cols) SetCurrent(row_, std::max(cols - 1, 0));
    if (leftCol_ >= cols) ApplyLeftCol(fixedCols_);
    UpdateScrollBars();
}

void FlexGrid::SetFixedRows(int rows)
{
    fixedRows_ = std::clamp(rows, 0, rowCount());
    // A new heading starts the grid scrolled to its top.
    for (int r = 0; r < rowCount(); ++r) setRowHidden(r, false);
    topRow_ = fixedRows_;
    StyleCells(0, 0);
    // A current cell that has just become part of the heading moves to the first data row. If all
    // rows are fixed there is none, and it stays.
    if (row_ < fixedRows_ && fixedRows_ < rowCount()) SetCurrent(fixedRows_, col_);
    UpdateScrollBars();
}

void FlexGrid::SetFixedCols(int cols)
{
    fixedCols_ = std::clamp(cols, 0, columnCount());
    for (int c = 0; c < columnCount(); ++c) setColumnHidden(c, false);
    leftCol_ = ScrollStartCol();
    StyleCells(0, 0);
    if (col_ < fixedCols_ && fixedCols_ < columnCount()) SetCurrent(row_, fixedCols_);
    UpdateScrollBars();
}

// Fixed cells are shaded and can be neither selected nor made current by the user. Rows
// from `fromRow` and columns from `fromCol` are styled afresh.
void FlexGrid::StyleCells(int fromRow, int fromCol)
{
    const QBrush fixed = palette().button();
    for (int r = 0; r < rowCount(); ++r) {
        const bool fixedRow = r < fixedRows_;
        // Rows before fromRow are styled from fromCol on, later ones from column 0. With 8 rows,
        // StyleCells(5, 3) takes columns 3 and up in rows 0 to 4 and the whole of rows 5 to 7.
        // StyleCells(0, 0) takes the whole grid.
        for (int c = r >= fromRow ? 0 : fromCol; c < columnCount(); ++c) {
            const bool isFixed = fixedRow || c < fixedCols_;
            QTableWidgetItem* it = item(r, c);
            // A data cell without an item needs none until text is written to it. A fixed cell
            // gets one here, because the item carries its shade and flags.
            if (!isFixed && !it) continue;
            it = CellItem(r, c);
            it->setFlags(isFixed ? Qt::ItemIsEnabled : DataFlags());
            // The empty brush removes the shade from a cell that was fixed before and is now a
            // data cell.
            it->setBackground(isFixed ? fixed : QBrush());
        }
    }
}

// Returns the cell's item, making it on first use with the flags and shade its place calls for.
// The table owns the item once it is set. Row and column must lie inside the table; SetTextMatrix
// checks this before it calls.
QTableWidgetItem* FlexGrid::CellItem(int row, int col) const
{
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        const bool isFixed = row < fixedRows_ || col < fixedCols_;
        it->setFlags(isFixed ? Qt::ItemIsEnabled : DataFlags());
        if (isFixed) it->setBackground(palette().button());
        const_cast<FlexGrid*>(this)->setItem(row, col, it);
    }
    return it;
}

// ---- Cells -------------------------------------------------------------------------------

std::string FlexGrid::TextMatrix(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    return it ? FromQt(it->text()) : std::string();
}

void FlexGrid::SetTextMatrix(int row, int col, const std::string& text)
{
    // Text for a cell outside the grid is dropped; the grid does not grow to take it.
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) return;
    CellItem(row, col)->setText(ToQt(text));
    // A column title wider than its column widens the column (a hidden column stays hidden).
    if (row < fixedRows_ && ColWidth(col) > 0 && TitleWidth(col) > ColWidth(col)) SetColWidth(col, ColWidth(col));
}

int FlexGrid::TitleWidth(int col) const
{
    QStringList lines;
    for (int r = 0; r < std::min(fixedRows_, rowCount()); ++r) lines.push_back(ToQt(DisplayText(r, col)));
    // Adds to the text the margin on both sides and the grid line. With a focus margin of 2 and
    // the grid shown that is 2 * (2 + 1) + 1 = 7 pixels.
    return TitleWidthOf(lines, font(),
                        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) +
                            (showGrid() ? 1 : 0));
}

// Empties the texts, headings included. Items, shading, sizes and the current cell stay as they
// are.
void FlexGrid::Clear()
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c)) it->setText(QString());
}

void FlexGrid::SetRow(int row) { SetCurrent(row, col_); }
void FlexGrid::SetCol(int col) { SetCurrent(row_, col); }

// Makes a cell current for a form or for the grid itself. A kept column overrides the column asked
// for, and a cell outside the grid is ignored, leaving the old one current.
void FlexGrid::SetCurrent(int row, int col)
{
    if (keptCol_ >= 0 && columnCount() > 0) col = KeptCol();
    // The upper limits count only once there are rows or columns, so an empty grid can remember a
    // position before it has that cell.
    if (row < 0 || col < 0 || (rowCount() > 0 && row >= rowCount()) || (columnCount() > 0 && col >= columnCount()))
        return;
    const bool changed = row != row_ || col != col_;
    row_ = row;
    col_ = col;
    if (row < rowCount() && col < columnCount()) {
        // A form's choice of cell does not scroll the grid.
        settingCurrent_ = true;
        // A fixed cell may be made current from code but is not shown selected: the selection is
        // cleared instead.
        QItemSelectionModel::SelectionFlags command =
            row < fixedRows_ || col < fixedCols_ ? QItemSelectionModel::Clear : QItemSelectionModel::ClearAndSelect;
        if (selectionBehavior() == SelectRows) command |= QItemSelectionModel::Rows;
        setCurrentCell(row, col, command);
        settingCurrent_ = false;
    }
    // Sent last, when row_, col_ and Qt's current cell agree and settingCurrent_ is off again, so
    // a handler may read the position or move the cell once more.
    if (changed) emit RowColChange();
}

// ---- Sizes and places ------------------------------------------------------------------------

int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= static_cast<int>(colWidth_.size())) return horizontalHeader()->defaultSectionSize();
    // A negative width means none was set and gives the default; 0 is a width of its own, that of
    // a column not shown.
    const int w = colWidth_[static_cast<size_t>(col)];
    return w < 0 ? horizontalHeader()->defaultSectionSize() : w;
}

int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= static_cast<int>(rowHeight_.size())) return verticalHeader()->defaultSectionSize();
    const int h = rowHeight_[static_cast<size_t>(row)];
    return h < 0 ? verticalHeader()->defaultSectionSize() : h;
}

void FlexGrid::SetColWidth(int col, int width)
{
    width = std::max(width, 0);
    for (int c = 0; c < columnCount(); ++c) {
        // A negative column sets the width of all columns.
        if (col >= 0 && c != col) continue;
        // The width given is the least: a column shows its whole title.
        const int shown = width > 0 ? std::max(width, TitleWidth(c)) : 0;
        // With a title 70 pixels wide, a width of 50 is stored as 70, one of 90 as 90, and 0 stays
        // 0. SetTextMatrix relies on this when it passes a column's present width back in to widen
        // it for a longer title.
        colWidth_[static_cast<size_t>(c)] = shown;
        setColumnWidth(c, shown);
    }
    UpdateScrollBars();
}

void FlexGrid::SetRowHeight(int row, int height)
{
    height = std::max(height, 0);
    for (int r = 0; r < rowCount(); ++r) {
        // As with the columns, a negative row sets the height of all rows.
        if (row >= 0 && r != row) continue;
        rowHeight_[static_cast<size_t>(r)] = height;
        setRowHeight(r, height);
    }
    UpdateScrollBars();
}

int FlexGrid::FixedHeight() const
{
    int h = 0;
    for (int r = 0; r < fixedRows_; ++r) h += RowHeight(r);
    return h;
}

int FlexGrid::FixedWidth() const
{
    int w = 0;
    // Counts the columns before ScrollStartCol, the same limit ColPos and scrollTo use, so that
    // the three agree on where the scrolling columns begin.
    for (int c = 0; c < ScrollStartCol(); ++c) w += ColWidth(c);
    return w;
}

// Finds a row's top from the stored heights, even for a row scrolled out of view. With a heading
// of 20, rows of 20 and topRow_ 5, row 7 lies at 20 + 40 = 60 and row 3 at 20 - 40 = -20, before
// the viewport's offset is added.
int FlexGrid::RowPos(int row) const
{
    int y = 0;
    if (row < fixedRows_) {
        for (int r = 0; r < row; ++r) y += RowHeight(r);
    } else if (row >= topRow_) {
        y = FixedHeight();
        for (int r = topRow_; r < row; ++r) y += RowHeight(r);
    } else {
        y = FixedHeight();
        for (int r = row; r < topRow_; ++r) y -= RowHeight(r);
    }
    // The viewport's own offset makes this a position in the grid widget, not in its viewport.
    return viewport()->y() + y;
}

int FlexGrid::ColPos(int col) const
{
    int x = 0;
    if (col < ScrollStartCol()) {
        for (int c = 0; c < col; ++c) x += ColWidth(c);
    } else if (col >= leftCol_) {
        x = FixedWidth();
        for (int c = leftCol_; c < col; ++c) x += ColWidth(c);
    } else {
        x = FixedWidth();
        for (int c = col; c < leftCol_; ++c) x -= ColWidth(c);
    }
    return viewport()->x() + x;
}

// Scrolls the cell into view without making it current; SetCurrent does the opposite.
void FlexGrid::ShowCell(int row, int col)
{
    if (row >= 0 && row < rowCount() && col >= 0 && col < columnCount()) scrollTo(model()->index(row, col));
}

QRect FlexGrid::CellRect() const { return {ColPos(col_), RowPos(row_), ColWidth(col_), RowHeight(row_)}; }

// repaint() paints before it returns, where update() would wait for the event loop.
void FlexGrid::Refresh() { viewport()->repaint(); }

// ---- Scrolling ---------------------------------------------------------------------------

void FlexGrid::SetTopRow(int row) { vbar_->setValue(row); }
// The bar limits the value to its range, and its valueChanged signal then runs ApplyLeftCol.
// SetTopRow works the same way through ApplyTopRow.
void FlexGrid::SetLeftCol(int col) { hbar_->setValue(col); }

void FlexGrid::ApplyTopRow(int row)
{
    row = std::clamp(row, fixedRows_, std::max(fixedRows_, rowCount() - 1));
    // Only the rows between the old and the new top change. Going from 3 to 6 hides rows 3, 4 and
    // 5; going back shows the same three.
    const int from = std::min(row, topRow_), to = std::max(row, topRow_);
    topRow_ = row;
    for (int r = std::max(from, fixedRows_); r < std::min(to, rowCount()); ++r) setRowHidden(r, r < topRow_);
    // topRow_ is already set here, so the call that comes back through valueChanged finds no rows
    // between old and new and ends at once. A value outside the bar's range is not passed on,
    // since the bar would change it and scroll the grid elsewhere.
    if (vbar_->value() != topRow_ && vbar_->minimum() <= topRow_ && topRow_ <= vbar_->maximum())
        vbar_->setValue(topRow_);
}

void FlexGrid::ApplyLeftCol(int col)
{
    const int start = ScrollStartCol();
    col = std::clamp(col, start, std::max(start, columnCount() - 1));
    const int from = std::min(col, leftCol_), to = std::max(col, leftCol_);
    leftCol_ = col;
    for (int c = std::max(from, start); c < std::min(to, columnCount()); ++c) setColumnHidden(c, c < leftCol_);
    if (hbar_->value() != leftCol_ && hbar_->minimum() <= leftCol_ && leftCol_ <= hbar_->maximum())
        hbar_->setValue(leftCol_);
    // Hiding or showing columns changes the room left over for the last one.
    StretchLastCol();
}

// The highest top row that still fills the grid: the last row then sits at the bottom.
int FlexGrid::LastTopRow() const
{
    const int room = viewport()->height() - FixedHeight();
    // Counts upwards from the last row while rows still fit. With room for 90 pixels and 10 rows
    // of 20, rows 9, 8, 7 and 6 take 80 and a fifth would need 100, so the answer is 6.
    int used = 0, top = rowCount();
    while (top > fixedRows_ && used + RowHeight(top - 1) <= room) used += RowHeight(--top);
    // If not even the last row fits, the loop leaves top at rowCount(); the clamp makes the last
    // row the top one.
    return std::clamp(top, fixedRows_, std::max(fixedRows_, rowCount() - 1));
}

int FlexGrid::LastLeftCol() const
{
    return FirstFittingCol(viewport()->width() - FixedWidth(), ScrollStartCol(), columnCount(),
                           [this](int col) { return ColWidth(col); });
}

void FlexGrid::UpdateScrollBars()
{
    // The need for bars is judged by the area inside the frame, which stays the same when a bar
    // appears. The viewport shrinks then, and judging by it could make the answer swing back and
    // forth.
    const QRect area = contentsRect();
    const int vw = vbar_->sizeHint().width(), hh = hbar_->sizeHint().height();
    bool needV = false, needH = false;
    // A bar takes room from the other direction: settle in two rounds.
    for (int round = 0; round < 2; ++round) {
        int rowsHeight = 0, colsWidth = 0;
        for (int r = 0; r < rowCount(); ++r) rowsHeight += RowHeight(r);
        for (int c = 0; c < columnCount(); ++c) colsWidth += ColWidth(c);
        // Say the area is 100 wide and 200 high, the cells take 120 by 190 and a bar 16. Round one
        // finds 190 fits in 200 but 120 not in 100. Round two has 184 left for the rows, so both
        // bars are needed.
        needV = rowsHeight > area.height() - (needH ? hh : 0);
        needH = colsWidth > area.width() - (needV ? vw : 0);
    }
    // Must come before the ranges and page steps below, which read the viewport's size.
    setViewportMargins(0, 0, needV ? vw : 0, needH ? hh : 0);
    // QRect::right() is the last pixel inside the area, hence the + 1 to set the bar flush with
    // the edge.
    vbar_->setGeometry(area.right() + 1 - vw, area.top(), vw, area.height() - (needH ? hh : 0));
    hbar_->setGeometry(area.left(), area.bottom() + 1 - hh, area.width() - (needV ? vw : 0), hh);
    vbar_->setVisible(needV);
    hbar_->setVisible(needH);

    // Keeps the changes of range and value below from scrolling the grid halfway through; the
    // differences are applied explicitly at the end.
    const QSignalBlocker blockRows(vbar_), blockCols(hbar_);
    // A bar that is not needed gets a range of one value, which brings the grid back to its first
    // scrolling row.
    vbar_->setRange(fixedRows_, needV ? LastTopRow() : fixedRows_);
    // The inner limit prevents a division by zero for a row of height 0, the outer one keeps a
    // page at one row or more.
    vbar_->setPageStep(std::max(1, (viewport()->height() - FixedHeight()) / std::max(1, RowHeight(topRow_))));
    hbar_->setRange(ScrollStartCol(), needH ? LastLeftCol() : ScrollStartCol());
    hbar_->setPageStep(std::max(1, (viewport()->width() - FixedWidth()) / std::max(1, ColWidth(leftCol_))));
    vbar_->setValue(std::clamp(topRow_, vbar_->minimum(), vbar_->maximum()));
    hbar_->setValue(std::clamp(leftCol_, hbar_->minimum(), hbar_->maximum()));
    // The rows now fit further down: bring the hidden ones back.
    if (vbar_->value() != topRow_) ApplyTopRow(vbar_->value());
    // ApplyLeftCol takes the bar's limited value, so columns hidden to the left return once there
    // is room for them.
    if (hbar_->value() != leftCol_) ApplyLeftCol(hbar_->value());
    StretchLastCol();
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint)
{
    // settingCurrent_ is what keeps a move by SetCurrent from scrolling, since Qt calls scrollTo
    // for a new current cell.
    if (settingCurrent_ || !index.isValid()) return;
    const int row = index.row(), col = index.column();
    if (row >= fixedRows_) {
        if (row < topRow_) {
            SetTopRow(row);
        } else {
            const int room = viewport()->height() - FixedHeight();
            // Looks for the top row that puts this row at the bottom. With room for 100 pixels and
            // rows of 20, row 9 gives top 5, showing rows 5 to 9. If topRow_ is already 5 or more,
            // the row is in view and nothing moves.
            int used = 0, top = row + 1;
            while (top > fixedRows_ && used + RowHeight(top - 1) <= room) used += RowHeight(--top);
            if (top == row + 1) top = row; // a row higher than the grid: show its top
            if (top > topRow_) SetTopRow(top);
        }
    }
    // A list that keeps its column scrolls its columns by the keys along the row only.
    if (col >= ScrollStartCol() && keptCol_ < 0) {
        if (col < leftCol_) {
            SetLeftCol(col);
        } else {
            // The same search as for the rows, now for the leftmost column that leaves this one
            // fully in view at the right.
            const int room = viewport()->width() - FixedWidth();
            int used = 0, left = col + 1;
            while (left > ScrollStartCol() && used + ColWidth(left - 1) <= room) used += ColWidth(--left);
            if (left == col + 1) left = col;
            if (left > leftCol_) SetLeftCol(left);
        }
    }
}

// Contents never move: scrolling hides rows and columns instead.
void FlexGrid::scrollContentsBy(int, int) {}

QModelIndex FlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Without a data cell there is nowhere to go; an invalid index tells Qt to leave the current
    // cell alone.
    if (rowCount() <= fixedRows_ || columnCount() <= fixedCols_) return {};
    const int page = std::max(1, (viewport()->height() - FixedHeight()) / std::max(1, RowHeight(row_)));
    const std::optional<GridCell> to =
        KeyMoveTarget(static_cast<GridMove>(action), modifiers, {row_, col_}, {fixedRows_, fixedCols_},
                      {rowCount() - 1, columnCount() - 1}, page);
    if (!to) return {};
    int row = to->row, col = to->col;
    if (keptCol_ >= 0) {
        // The current cell stays in its column: a move along the row scrolls the columns.
        switch (action) {
        case MoveLeft: SetLeftCol(leftCol_ - 1); break;
        case MoveRight: SetLeftCol(leftCol_ + 1); break;
        case MoveHome: SetLeftCol(ScrollStartCol()); break;
        case MoveEnd: SetLeftCol(hbar_->maximum()); break;
        default: break;
        }
        // The column goes back to the kept one whatever the key asked for, so a move along the row
        // changes only what is scrolled into view.
        col = KeptCol();
    }
    return model()->index(row, col);
}

QItemSelectionModel::SelectionFlags FlexGrid::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // Where RowKeySelection gives no answer, Qt's own rule applies, as it does in a grid that
    // selects single cells.
    if (selectionBehavior() == SelectRows)
        if (const auto command = RowKeySelection(event, blockSelection_)) return *command;
    return QTableWidget::selectionCommand(index, event);
}

// Typed characters are for the form's key handler, not a search of the cells.
void FlexGrid::keyboardSearch(const QString&) {}

// ---- Mouse -------------------------------------------------------------------------------

namespace {
constexpr int kBoundaryReach = 3; // pixels either side of a column boundary that grab it
constexpr int kNarrowestCol = 8;  // a column dragged narrower stays this wide, so it can be found again
} // namespace

void FlexGrid::SetUserResizeCols(bool on)
{
    userResizeCols_ = on;
    // Switching the setting also ends a drag in progress.
    resizingCol_ = -1;
    // Without tracking Qt sends no moves while no button is held, and the cursor could not change
    // over a boundary.
    if (on) viewport()->setMouseTracking(true);
    viewport()->unsetCursor();
}

int FlexGrid::TitleBoundaryAt(const QPoint& pos) const
{
    if (fixedRows_ <= 0 || pos.y() < 0 || pos.y() >= FixedHeight()) return -1;
    // The last boundary within reach wins, so a column dragged narrow can be widened again.
    int found = -1;
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c)) continue;
        const int right = columnViewportPosition(c) + columnWidth(c);
        // With boundaries at 100 and 104, x = 102 is within reach of both and gives the later
        // column.
        if (std::abs(pos.x() - right) <= kBoundaryReach) found = c;
    }
    return found;
}

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    if (userResizeCols_ && event->button() == Qt::LeftButton) {
        const int col = TitleBoundaryAt(event->position().toPoint());
        if (col >= 0) {
            resizingCol_ = col;
            resizeStartX_ = event->position().toPoint().x();
            resizeStartWidth_ = columnWidth(col);
            // The press belongs to the drag: the release that ends it must not count as a click on
            // a cell.
            pressedOnCell_ = false;
            event->accept();
            return;
        }
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    // The pressed cell is noted for the release, fixed cells included, because Click and the title
    // sort are decided there.
    pressedOnCell_ = index.isValid();
    mouseRow_ = index.isValid() ? index.row() : -1;
    mouseCol_ = index.isValid() ? index.column() : -1;
    // Done here because a press on a fixed cell returns below, before Qt's own handling.
    setFocus(Qt::MouseFocusReason);
    // A click on a fixed cell leaves the current cell where it is.
    if (index.isValid() && (index.row() < fixedRows_ || index.column() < fixedCols_)) return;
    QTableWidget::mousePressEvent(event);
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (resizingCol_ >= 0) {
        // Measured from where the drag began, so rounding and limits do not add up from move to
        // move. From a width of 64 pressed at x = 200, x = 180 gives 44; x = 130 gives -6, which
        // is raised to 8.
        const int width = resizeStartWidth_ + event->position().toPoint().x() - resizeStartX_;
        // The user's width is taken as it is: a column may be dragged narrower than its title.
        const int shown = std::max(width, kNarrowestCol);
        // Written directly, since SetColWidth would raise the width to that of the title.
        colWidth_[static_cast<size_t>(resizingCol_)] = shown;
        setColumnWidth(resizingCol_, shown);
        UpdateScrollBars();
        event->accept();
        return;
    }
    if (userResizeCols_ && event->buttons() == Qt::NoButton) {
        if (TitleBoundaryAt(event->position().toPoint()) >= 0) viewport()->setCursor(Qt::SplitHCursor);
        else viewport()->unsetCursor();
    }
    // Dragging does not move the current cell, except to select a block of rows.
    if (event->buttons() != Qt::NoButton && !blockSelection_) return;
    QTableWidget::mouseMoveEvent(event);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (resizingCol_ >= 0) {
        // The end of a drag: neither a click nor a title sort.
        resizingCol_ = -1;
        event->accept();
        return;
    }
    QTableWidget::mouseReleaseEvent(event);
    if (titleClickSort_ && pressedOnCell_ && event->button() == Qt::LeftButton && mouseRow_ >= 0 &&
        mouseRow_ < fixedRows_) {
        // The title sorts only if the button is released over the cell it was pressed on; sliding
        // off calls the sort off.
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && index.row() == mouseRow_ && index.column() == mouseCol_) ClickTitle(mouseCol_);
    }
    // Follows the sort, so a handler of Click finds the rows in their new order. It is sent for
    // fixed cells too.
    if (pressedOnCell_ && event->button() == Qt::LeftButton) emit Click();
    pressedOnCell_ = false;
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (userResizeCols_ && TitleBoundaryAt(event->position().toPoint()) >= 0) return;
    // Qt's own handler is not called, and pressedOnCell_ was cleared by the first release. A
    // double click thus gives one Click and one DblClick, with no second Click from the last
    // release.
    if (indexAt(event->position().toPoint()).isValid()) emit DblClick();
}

void FlexGrid::wheelEvent(QWheelEvent* event)
{
    // A usual notch is 120 units, so 120 / 40 = 3 rows. Movements under 40 units come to 0 and do
    // not scroll.
    const int steps = event->angleDelta().y() / 40; // three rows a notch
    if (steps != 0 && vbar_->isVisible()) vbar_->setValue(vbar_->value() - steps);
    // Accepted even when nothing scrolls, so the wheel does not go on to a window around the grid.
    event->accept();
}

void FlexGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    UpdateScrollBars();
}

void FlexGrid::showEvent(QShowEvent* event)
{
    QTableWidget::showEvent(event);
    UpdateScrollBars();
    // A list that selects whole rows shows its current row selected.
    if (selectionBehavior() == SelectRows) SelectCurrentRow();
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    QTableWidget::keyPressEvent(event);
    // Qt selects the row a key moves to by the place of its current cell on the screen,
    // and so selects nothing while the kept column is scrolled out of view.
    if (keptCol_ >= 0) SelectCurrentRow();
}

void FlexGrid::SelectCurrentRow()
{
    // A row that is already selected is left alone; selecting it afresh would cut a block of rows
    // down to this one.
    if (row_ < fixedRows_ || row_ >= rowCount() || col_ >= columnCount() ||
        selectionModel()->isRowSelected(row_, QModelIndex()))
        return;
    // Only the selection is repaired here: the flag holds back both scrolling and RowColChange.
    settingCurrent_ = true;
    setCurrentCell(row_, col_, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    settingCurrent_ = false;
}

// ---- Extras of the table views ------------------------------------------------------------

// The extras paint through a delegate of their own; a grid without them keeps Qt's.
void FlexGrid::UseExtras()
{
    if (delegate_) return;
    delegate_ = new FlexGridDelegate(this);
    setItemDelegate(delegate_);
}

// Without the editable flag Qt opens no editor of its own on a cell.
Qt::ItemFlags FlexGrid::DataFlags() const { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }

void FlexGrid::SetColType(int col, SortKind type) { SetColSetting(colType_, col, type, SortKind::Text); }

SortKind FlexGrid::ColType(int col) const { return ColSetting(colType_, col, SortKind::Text); }

void FlexGrid::SetColAlignment(int col, Qt::Alignment alignment)
{
    UseExtras();
    SetColSetting(colAlignment_, col, alignment, Qt::Alignment());
    viewport()->update();
}

void FlexGrid::SetColFormat(int col, const std::string& format)
{
    UseExtras();
    SetColSetting(colFormat_, col, format, std::string());
    viewport()->update();
}

std::string FlexGrid::DisplayText(int row, int col) const
{
    std::string text = TextMatrix(row, col);
    // Headings are shown as written; a column's format is for its data rows.
    if (row < fixedRows_) return text;
    const std::string format = ColSetting(colFormat_, col, std::string());
    if (!format.empty()) {
        // Text that StrictNumber does not accept as a number falls through and is shown
        // unformatted.
        if (const auto number = StrictNumber(text)) return Format(*number, format);
    }
    return text;
}

void FlexGrid::SetStretchLastCol(bool stretch)
{
    stretchLastCol_ = stretch;
    // Gives the last column back its stored width, because StretchLastCol returns at once when
    // stretching is off.
    if (!stretch && columnCount() > 0) setColumnWidth(columnCount() - 1, ColWidth(columnCount() - 1));
    StretchLastCol();
}

void FlexGrid::StretchLastCol()
{
    if (!stretchLastCol_ || columnCount() == 0) return;
    const int last = columnCount() - 1;
    int used = 0;
    for (int c = 0; c < last; ++c)
        if (!isColumnHidden(c)) used += ColWidth(c);
    // The stretched width goes to Qt alone and colWidth_ keeps the stored one, so the column can
    // shrink again. In a viewport of 300 with 180 used, a last column of 64 becomes 120; with 280
    // used it stays 64.
    setColumnWidth(last, std::max(ColWidth(last), viewport()->width() - used));
}

void FlexGrid::SortRows(int col, bool ascending)
{
    if (col < 0 || col >= columnCount()) return;
    // Noted before the check for too few rows, so ClickTitle still turns the direction round in a
    // grid with one data row or none.
    sortCol_ = col;
    sortAscending_ = ascending;
    const int first = fixedRows_, count = rowCount() - fixedRows_, cols = columnCount();
    if (count < 2) return;

    std::vector<std::string> texts(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) texts[static_cast<size_t>(i)] = TextMatrix(first + i, col);
    // order[i] is the data row that moves to place i: an order of 2, 0, 1 puts the third data row
    // first.
    const std::vector<uint32_t> order = SortedOrder(texts, ColType(col), ascending);

    // The cells move with their rows: texts and row heights alike.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    // All items are taken out before any is put back, because setItem deletes the item it replaces
    // and would destroy rows not yet moved. The list is flat, with cell (i, c) at i * cols + c.
    // Cells without an item stay null and are skipped.
    std::vector<QTableWidgetItem*> taken(static_cast<size_t>(count) * static_cast<size_t>(cols));
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < cols; ++c) taken[static_cast<size_t>(i * cols + c)] = takeItem(first + i, c);
    // A copy, since the loop overwrites rowHeight_ while later rows still need their old values.
    const std::vector<int> heights = rowHeight_;
    for (int i = 0; i < count; ++i) {
        const int from = static_cast<int>(order[static_cast<size_t>(i)]);
        for (int c = 0; c < cols; ++c)
            if (QTableWidgetItem* it = taken[static_cast<size_t>(from * cols + c)]) setItem(first + i, c, it);
        const int height = heights[static_cast<size_t>(first + from)];
        rowHeight_[static_cast<size_t>(first + i)] = height;
        // Qt needs a real height, while rowHeight_ keeps the -1 so that the row goes on following
        // the default.
        setRowHeight(first + i, height < 0 ? verticalHeader()->defaultSectionSize() : height);
    }
    // Restores the earlier state instead of switching updates on, as the caller may have turned
    // them off for longer.
    setUpdatesEnabled(updates);
}

void FlexGrid::SetRowSelect(bool on) { setSelectionBehavior(on ? SelectRows : SelectItems); }

// Limits the column to those the grid has now, leaving keptCol_ itself unchanged: a kept column 5
// means 2 in a grid of three columns and 5 again once there are six. With no kept column this
// gives 0, so callers test keptCol_ first.
int FlexGrid::KeptCol() const { return std::clamp(keptCol_, 0, std::max(columnCount() - 1, 0)); }

void FlexGrid::SetCurrentColKept(int col)
{
    keptCol_ = std::max(col, -1);
    // A negative column ends the keeping; selection by whole rows stays on.
    if (keptCol_ < 0) return;
    SetRowSelect(true);
    SetCurrent(row_, KeptCol());
}

void FlexGrid::SetBlockSelection(bool on)
{
    blockSelection_ = on;
    if (on) SetRowSelect(true);
    setSelectionMode(on ? ContiguousSelection : SingleSelection);
    if (!on && row_ >= fixedRows_ && row_ < rowCount()) {
        // Shrinks the block to the current row. SelectCurrentRow would not do, since it returns
        // when that row is already among the selected ones.
        settingCurrent_ = true;
        setCurrentCell(row_, col_, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        settingCurrent_ = false;
    }
}

int FlexGrid::SelStartRow() const
{
    // The ranges need not come in order, so the smallest top row is sought. Without a selection
    // the current row stands for it, here and in SelEndRow.
    int first = -1;
    for (const QTableWidgetSelectionRange& range : selectedRanges())
        if (first < 0 || range.topRow() < first) first = range.topRow();
    return first < 0 ? row_ : first;
}

int FlexGrid::SelEndRow() const
{
    int last = -1;
    for (const QTableWidgetSelectionRange& range : selectedRanges()) last = std::max(last, range.bottomRow());
    return last < 0 ? row_ : last;
}

void FlexGrid::FitColWidthsToTexts()
{
    for (int c = 0; c < columnCount(); ++c) {
        int widest = 0;
        for (int r = 0; r < rowCount(); ++r)
            widest = std::max(widest, fontMetrics().horizontalAdvance(ToQt(DisplayText(r, c))));
        // Widens columns but does not narrow them. A column of width 0 is widened like any other,
        // so columns to be hidden must be set to 0 after this call.
        if (widest + 12 > ColWidth(c)) SetColWidth(c, widest + 12);
    }
}

void FlexGrid::FitWidthToCols()
{
    // Room for the vertical bar is counted whether or not it shows, so its appearance does not
    // cover the last column.
    int width = 2 * frameWidth() + vbar_->sizeHint().width();
    for (int c = 0; c < columnCount(); ++c) width += ColWidth(c);
    setMinimumWidth(width);
}

void FlexGrid::RemoveRow(int row)
{
    if (row < 0 || row >= rowCount()) return;
    removeRow(row);
    // Keeps the heights in step with the rows, so that those below the removed row keep their own.
    rowHeight_.erase(rowHeight_.begin() + row);
    if (row_ >= rowCount()) row_ = std::max(rowCount() - 1, 0);
    if (topRow_ >= rowCount()) ApplyTopRow(fixedRows_);
    UpdateScrollBars();
}

void FlexGrid::ClickTitle(int col)
{
    if (col < 0 || col >= columnCount()) return;
    // Another column starts ascending; a further click on the same title turns to descending, and
    // the next one back.
    SortRows(col, !(sortCol_ == col && sortAscending_));
    emit TitleSorted(col);
}

} // namespace orvex
