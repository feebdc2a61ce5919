/*
 * Shows a table of texts as a grid whose row 0 is the titles, so grid row r is row r - 1 of the
 * model. TableGridModel owns the texts and asks the grid for display texts, colours and titles
 * when Qt wants them; a change of shape goes through its Change and then AfterNewTable. Columns
 * scroll by being hidden: leftCol_ is the first one shown after the frozen ones, and the column
 * bar and scrollTo both move it. settingWidths_ marks the widths the grid sets itself, so that
 * they do not pass for a boundary the user dragged.
 */
#include "platform/qt/table_grid.h"

#include "platform/column_settings.h"
#include "platform/qt/grid_keys.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/title_width.h"
#include "platform/vb_format.h"

#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace orvex {

// The cells as Qt asks for them: each text, colour and alignment looked up when a cell
// is painted.
class TableGridModel : public QAbstractTableModel {
public:
    explicit TableGridModel(TableGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(table.Rows());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(table.Cols());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return {};
        const int row = index.row(), col = index.column();
        switch (role) {
        // What is painted may be formatted or blanked; an editor gets the stored text below
        // instead, so that opening and closing it does not write the formatted text back.
        case Qt::DisplayRole: return ToQt(grid_->DisplayText(row + 1, col));
        case Qt::EditRole: return ToQt(std::string(table.Text(static_cast<size_t>(row), static_cast<size_t>(col))));
        case Qt::BackgroundRole: {
            // Colours are kept by stored row, so a sort need not move them: with 3 columns, stored
            // row 2 and column 1 are at 2 * 3 + 1 = 7.
            const uint8_t colour =
                grid_->colours_[table.StoredRow(static_cast<size_t>(row)) * table.Cols() + static_cast<size_t>(col)];
            // Index 0 means no colour of its own; the empty answer leaves the background to the
            // view.
            return colour == 0 ? QVariant() : QVariant(QBrush(grid_->palette_[colour]));
        }
        case Qt::TextAlignmentRole: return Alignment(col);
        default: return {};
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole) return false;
        table.SetText(static_cast<size_t>(index.row()), static_cast<size_t>(index.column()), FromQt(value.toString()));
        emit dataChanged(index, index);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid()) return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (grid_->editable_ ? Qt::ItemIsEditable : Qt::NoItemFlags);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(grid_->titles_.size()))
            return {};
        if (role == Qt::DisplayRole) return ToQt(grid_->titles_[static_cast<size_t>(section)]);
        if (role == Qt::TextAlignmentRole) return Alignment(section);
        return {};
    }

    // Every cell may show something else now (a sort, the block display).
    void AllChanged()
    {
        // An empty table has no last cell to name, so there is nothing to report.
        if (table.Rows() > 0 && table.Cols() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    // A change of the table's shape, in which the views ask for nothing.
    template <typename F>
    void Change(F change)
    {
        // A reset also drops the views' current cell and selection. The grid has to call
        // AfterNewTable afterwards to put the widths and hidden columns back.
        beginResetModel();
        change(table);
        endResetModel();
    }

    // The grid may change texts or their order here directly if it emits dataChanged afterwards; a
    // change in the number of rows or columns has to go through Change.
    TextTable table;

private:
    QVariant Alignment(int col) const
    {
        const Qt::Alignment alignment = ColSetting(grid_->colAlignment_, col, Qt::Alignment());
        // A column with no setting is aligned left; each alignment that is set is centred
        // vertically as well.
        return static_cast<int>(alignment ? alignment | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }

    TableGrid* grid_;
};

// Keeps track of the editor it opens, so that switching editing off can close it.
class TableGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor_ = editor;
        return editor;
    }
    QWidget* OpenEditor() const { return editor_; }

private:
    // A QPointer turns null by itself when Qt deletes the editor, so OpenEditor does not hand out
    // a closed one. It is mutable because createEditor is const.
    mutable QPointer<QWidget> editor_;
};

TableGrid::TableGrid(QWidget* parent) : QTableView(parent)
{
    model_ = new TableGridModel(this);
    setModel(model_);
    delegate_ = new TableGridDelegate(this);
    setItemDelegate(delegate_);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Without this the style's least section size would apply, and narrow rows or columns could
    // not have the size asked for.
    verticalHeader()->setMinimumSectionSize(0);
    const int rowHeight = fontMetrics().height() + 6;
    verticalHeader()->setDefaultSectionSize(rowHeight);

    QHeaderView* titles = horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setMinimumSectionSize(0);
    titles->setDefaultSectionSize(64);
    titles->setHighlightSections(false);
    titles->setSectionsClickable(true);
    titles->setFixedHeight(rowHeight);
    connect(titles, &QHeaderView::sectionClicked, this, [this](int col) {
        if (titleClickSort_) ClickTitle(col);
    });
    // A boundary dragged by the user sets the column's own width.
    connect(titles, &QHeaderView::sectionResized, this, [this](int col, int, int width) {
        // Sizes the grid sets itself arrive here too. Taking them over would store the stretched
        // width of the last column, or the 0 of a hidden one, as the column's own width.
        if (settingWidths_ || col < 0 || col >= static_cast<int>(colWidth_.size())) return;
        colWidth_[static_cast<size_t>(col)] = width;
        StretchLastCol();
        UpdateColumnBar();
    });

    // Scrolling by item makes the row bar's value a row number, which SetTopRow and scrollTo rely
    // on.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerItem);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
}

// ---- Shape and cells ---------------------------------------------------------------------

int TableGrid::Rows() const { return 1 + static_cast<int>(model_->table.Rows()); }
// The row count above includes the titles, so a grid without data has one row.
int TableGrid::Cols() const { return static_cast<int>(model_->table.Cols()); }

void TableGrid::SetRows(int rows)
{
    // The title row is not stored: SetRows(5) keeps 4 rows in the table, and 1, 0 or a negative
    // number leaves none.
    const size_t count = static_cast<size_t>(std::max(rows - 1, 0));
    model_->Change([count](TextTable& table) { table.SetRows(count); });
    // The colours of the rows that stay are kept.
    colours_.resize(model_->table.Rows() * model_->table.Cols(), 0);
    AfterNewTable();
}

// New columns start the table afresh: every cell empty.
void TableGrid::SetCols(int cols)
{
    cols = std::max(cols, 0);
    // Titles, widths and the scroll position are fitted to the new count before the model resets,
    // since the views may ask for them as soon as it does. A new column gets width -1, which
    // stands for the default.
    titles_.resize(static_cast<size_t>(cols));
    colWidth_.resize(static_cast<size_t>(cols), -1);
    frozenCols_ = std::min(frozenCols_, cols);
    leftCol_ = std::clamp(leftCol_, ScrollStartCol(), std::max(ScrollStartCol(), cols - 1));
    model_->Change([cols](TextTable& table) {
        TextTable fresh(static_cast<size_t>(cols));
        fresh.SetRows(table.Rows());
        table = std::move(fresh);
    });
    colours_.assign(model_->table.Rows() * model_->table.Cols(), 0);
    AfterNewTable();
}

// Takes the table's contents over and clears the cell colours; titles, column widths and frozen
// columns stay as they were.
void TableGrid::SetTable(TextTable table)
{
    model_->Change([&table](TextTable& shown) { shown = std::move(table); });
    colours_.assign(model_->table.Rows() * model_->table.Cols(), 0);
    AfterNewTable();
}

void TableGrid::AfterNewTable()
{
    // The header forgets its sections' sizes with a new table.
    for (int c = 0; c < Cols(); ++c) SetSectionWidth(c, ColWidth(c));
    // This comes after the widths, because it stretches the last column over what the shown
    // columns leave free.
    ShowScrolledCols();
    UpdateColumnBar();
}

const TextTable& TableGrid::Table() const { return model_->table; }

std::string TableGrid::TextMatrix(int row, int col) const
{
    // A cell outside the grid reads as empty, and writing to one does nothing.
    if (col < 0 || col >= Cols() || row < 0 || row >= Rows()) return {};
    if (row == 0) return titles_[static_cast<size_t>(col)];
    return std::string(model_->table.Text(static_cast<size_t>(row - 1), static_cast<size_t>(col)));
}

void TableGrid::SetTextMatrix(int row, int col, const std::string& text)
{
    if (col < 0 || col >= Cols() || row < 0 || row >= Rows()) return;
    if (row == 0) {
        titles_[static_cast<size_t>(col)] = text;
        emit model_->headerDataChanged(Qt::Horizontal, col, col);
        const int width = colWidth_[static_cast<size_t>(col)];
        // A longer title widens its column. Columns of width 0 stay closed, and those at -1 stay
        // at the default width.
        if (width > 0 && TitleWidth(col) > width) SetColWidth(col, width);
        return;
    }
    model_->table.SetText(static_cast<size_t>(row - 1), static_cast<size_t>(col), text);
    const QModelIndex cell = model_->index(row - 1, col);
    emit model_->dataChanged(cell, cell);
    // The block display of the row below may change with it.
    if (blockCol0_ && col == 0) viewport()->update();
}

void TableGrid::MapColTexts(int col, const std::function<std::string(std::string_view)>& map)
{
    if (col < 0 || col >= Cols()) return;
    TextTable& table = model_->table;
    for (size_t r = 0; r < table.Rows(); ++r) {
        const size_t c = static_cast<size_t>(col);
        // The callback returns a string of its own, so the view it was given is no longer needed
        // when the cell is overwritten.
        table.SetText(r, c, map(table.Text(r, c)));
    }
    // One report for the whole grid replaces one for each row.
    model_->AllChanged();
}

// Without a current cell this gives 0, the number of the title row, which can never be current.
int TableGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }
int TableGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : 0; }

void TableGrid::SetRow(int row)
{
    // The titles and rows outside the grid are ignored; the current column is kept.
    if (row >= 1 && row < Rows()) setCurrentIndex(model_->index(row - 1, std::max(Col(), 0)));
}

void TableGrid::SetCol(int col)
{
    // With no current row the first data row is taken: Row() is 0, so max(0, 1) - 1 gives model
    // row 0.
    if (col >= 0 && col < Cols() && Rows() > 1) setCurrentIndex(model_->index(std::max(Row(), 1) - 1, col));
}

// ---- Widths and scrolling -----------------------------------------------------------------

int TableGrid::ColWidth(int col) const
{
    // Any negative width means that none was set; 0 is a real width and closes the column.
    const int width = ColSetting(colWidth_, col, -1);
    return width < 0 ? horizontalHeader()->defaultSectionSize() : width;
}

// A negative column number sets every column. A width below 0 counts as 0, which closes the column
// whatever its title needs.
void TableGrid::SetColWidth(int col, int width)
{
    width = std::max(width, 0);
    for (int c = 0; c < Cols(); ++c) {
        if (col >= 0 && c != col) continue;
        // The width given is the least: a column shows its whole title.
        const int shown = width > 0 ? std::max(width, TitleWidth(c)) : 0;
        colWidth_[static_cast<size_t>(c)] = shown;
        if (!isColumnHidden(c)) SetSectionWidth(c, shown);
    }
    StretchLastCol();
    UpdateColumnBar();
}

int TableGrid::TitleWidth(int col) const
{
    const QHeaderView* header = horizontalHeader();
    // The title is measured line by line, with the header's margin added on both sides.
    return TitleWidthOf(ToQt(titles_[static_cast<size_t>(col)]).split('\n'), header->font(),
                        2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header));
}

void TableGrid::SetSectionWidth(int col, int width)
{
    // The old value is put back rather than false, so a call made while the guard is already on
    // does not switch it off early.
    const bool setting = std::exchange(settingWidths_, true);
    setColumnWidth(col, width);
    settingWidths_ = setting;
}

int TableGrid::TopRow() const
{
    // rowAt counts from 0 and gives -1 when no row lies at the top edge; the answer is then 1, the
    // first data row.
    const int first = rowAt(0);
    return first < 0 ? 1 : first + 1;
}

void TableGrid::SetTopRow(int row)
{
    // Qt puts off laying out after a change. Without this the bar could still have its old range
    // and cut the new value short.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(std::max(row - 1, 0));
}

void TableGrid::SetLeftCol(int col)
{
    executeDelayedItemsLayout();
    ApplyLeftCol(col);
    UpdateColumnBar();
}

int TableGrid::FrozenWidth() const
{
    int width = 0;
    for (int c = 0; c < ScrollStartCol(); ++c) width += ColWidth(c);
    return width;
}

// The highest left column that still fills the grid: the last column then ends at its edge.
int TableGrid::LastLeftCol() const
{
    return FirstFittingCol(viewport()->width() - FrozenWidth(), ScrollStartCol(), Cols(),
                           [this](int col) { return ColWidth(col); });
}

void TableGrid::ApplyLeftCol(int col)
{
    const int start = ScrollStartCol();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    leftCol_ = std::clamp(col, start, std::max(start, LastLeftCol()));
    ShowScrolledCols();
}

// Columns between the frozen ones and the left column are scrolled away.
void TableGrid::ShowScrolledCols()
{
    const bool setting = std::exchange(settingWidths_, true);
    for (int c = 0; c < Cols(); ++c) {
        // With ScrollStartCol() at 1 and leftCol_ at 4, columns 1 to 3 are hidden and column 0
        // stays.
        const bool away = c >= ScrollStartCol() && c < leftCol_;
        if (isColumnHidden(c) != away) setColumnHidden(c, away);
    }
    settingWidths_ = setting;
    StretchLastCol();
}

void TableGrid::StretchLastCol()
{
    if (Cols() == 0) return;
    const int last = Cols() - 1;
    int width = ColWidth(last);
    if (stretchLastCol_) {
        int used = 0;
        for (int c = 0; c < last; ++c)
            if (!isColumnHidden(c)) used += ColWidth(c);
        // The stretched width goes to the header alone; colWidth_ keeps the column's own, so it
        // can shrink back. In a view 400 wide with 300 used, a last column of 64 becomes 100; with
        // 360 used, it stays 64.
        width = std::max(width, viewport()->width() - used);
    }
    // Comparing first avoids a resize that changes nothing, which matters because updateGeometries
    // calls this during layout.
    if (columnWidth(last) != width) SetSectionWidth(last, width);
}

// The column bar counts the scrolled columns: its value is the left column's distance
// from the first of them.
void TableGrid::UpdateColumnBar()
{
    QScrollBar* bar = horizontalScrollBar();
    const int start = ScrollStartCol();
    const int last = LastLeftCol();
    // After the grid has widened or columns have narrowed, the left column may lie too far right
    // and leave a gap; it is moved back before the bar is set.
    if (leftCol_ > last) ApplyLeftCol(last);
    // With the first scrolling column at 1, the last left column at 6 and leftCol_ at 4, the range
    // is 0 to 5 and the value 3.
    bar->setRange(0, last - start);
    // A page is as many columns of the left one's width as fit: 240 of room and a width of 80 give
    // 3. The inner max guards against dividing by a closed column's 0.
    bar->setPageStep(std::max(1, (viewport()->width() - FrozenWidth()) / std::max(1, ColWidth(leftCol_))));
    bar->setSingleStep(1);
    bar->setValue(leftCol_ - start);
}

void TableGrid::scrollContentsBy(int dx, int dy)
{
    // Qt is told of the rows' movement only; columns move by being hidden, not by shifting the
    // picture.
    if (dy != 0) QTableView::scrollContentsBy(0, dy);
    // While Qt lays out, it moves the bar by its own reckoning; laying_ keeps that from being
    // taken for scrolling by the user.
    if (dx != 0 && !laying_) ApplyLeftCol(ScrollStartCol() + horizontalScrollBar()->value());
    // The top row shown carries its block's number.
    if (blockCol0_ && dy != 0) viewport()->update();
}

void TableGrid::updateGeometries()
{
    // Qt sets the column bar for columns that slide; this grid hides them instead.
    laying_ = true;
    QTableView::updateGeometries();
    laying_ = false;
    // Qt has just set the bar its own way, so the grid's range and value have to be written after
    // it.
    StretchLastCol();
    UpdateColumnBar();
}

void TableGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    StretchLastCol();
    UpdateColumnBar();
}

// Scrolls by the least that shows the cell in full and ignores the hint; a cell already in view
// moves nothing.
void TableGrid::scrollTo(const QModelIndex& index, ScrollHint)
{
    if (!index.isValid()) return;
    // Rows: as Qt scrolls them.
    const int row = index.row();
    QScrollBar* rows = verticalScrollBar();
    const int top = rows->value();
    if (row < top) {
        rows->setValue(row);
    } else {
        // Counts upwards from the wanted row for as long as whole rows fit. With 100 of room, rows
        // 20 high and row 9 wanted, rows 9 to 5 fit, so 5 becomes the top row unless the top is
        // already there or lower.
        const int room = viewport()->height();
        int used = 0, first = row + 1;
        while (first > 0 && used + rowHeight(first - 1) <= room) used += rowHeight(--first);
        if (first == row + 1) first = row; // a row higher than the grid: its top
        if (first > top) rows->setValue(first);
    }
    // Columns: by hiding those scrolled away.
    const int col = index.column();
    // Frozen columns are not scrolled away, so there is nothing to do for them.
    if (col < ScrollStartCol()) return;
    if (col < leftCol_) {
        SetLeftCol(col);
    } else {
        // The same count as for rows, but with ColWidth, since Qt reports 0 for a hidden column.
        // With 200 of room and columns 80 wide, column 6 needs column 5 on the left: two take 160,
        // a third would not fit.
        const int room = viewport()->width() - FrozenWidth();
        int used = 0, left = col + 1;
        while (left > ScrollStartCol() && used + ColWidth(left - 1) <= room) used += ColWidth(--left);
        // Not even the wanted column fits, so it starts at the left and is cut off on the right.
        if (left == col + 1) left = col;
        if (left > leftCol_) SetLeftCol(left);
    }
}

// The arrow keys move one row or column at a time over every column: Qt's own moves pass
// over hidden columns, and the ones scrolled away are hidden here, so from beside them
// Right would jump to the first column in view and Left back to the frozen ones. Tab and
// Shift+Tab in an editor likewise move as Right and Left, going on from the end of a row
// to the next one (and from the grid's last cell to its first) as Qt's own do. The cell
// reached is brought into view by scrollTo.
QModelIndex TableGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    const int rows = model_->rowCount(), cols = model_->columnCount();
    if (!current.isValid() || rows == 0 || cols == 0) return QTableView::moveCursor(action, modifiers);
    if (action == MoveNext || action == MovePrevious) {
        // In a grid of 3 rows and 4 columns, next from model cell (2, 3) gives column 4, which
        // wraps to (0, 0); previous from (0, 0) wraps to (2, 3). Adding rows before the remainder
        // keeps it from going negative.
        int row = current.row(), col = current.column() + (action == MoveNext ? 1 : -1);
        if (col == cols) {
            col = 0;
            row = (row + 1) % rows;
        } else if (col < 0) {
            col = cols - 1;
            row = (row + rows - 1) % rows;
        }
        return model_->index(row, col);
    }
    // A page is the number of rows of the current height that fit, and at least one, so that Page
    // Up and Page Down move even in a very low grid.
    const int page = std::max(1, viewport()->height() / std::max(1, rowHeight(current.row())));
    // The cast relies on GridMove numbering its moves as Qt's CursorAction does. When no target
    // comes back, Qt's own move is used.
    const std::optional<GridCell> to =
        KeyMoveTarget(static_cast<GridMove>(action), modifiers, {current.row(), current.column()}, {0, 0},
                      {rows - 1, cols - 1}, page);
    return to ? model_->index(to->row, to->col) : QTableView::moveCursor(action, modifiers);
}

// ---- Extras ---------------------------------------------------------------------------------

void TableGrid::SetColType(int col, SortKind type) { SetColSetting(colType_, col, type, SortKind::Text); }
SortKind TableGrid::ColType(int col) const { return ColSetting(colType_, col, SortKind::Text); }

void TableGrid::SetColAlignment(int col, Qt::Alignment alignment)
{
    SetColSetting(colAlignment_, col, alignment, Qt::Alignment());
    viewport()->update();
}

void TableGrid::SetColFormat(int col, const std::string& format)
{
    SetColSetting(colFormat_, col, format, std::string());
    viewport()->update();
}

std::string TableGrid::DisplayText(int row, int col) const
{
    std::string text = TextMatrix(row, col);
    if (row == 0) return text;
    // Repeats are blanked by comparing stored texts with the row above as now sorted. Texts 7, 7,
    // 8 show as 7, blank, 8; once the second row is at the top, it shows its 7 again.
    if (col == 0 && blockCol0_ && row > 1 && row != TopRow() && Trim(text) == Trim(TextMatrix(row - 1, 0))) return {};
    const std::string format = ColSetting(colFormat_, col, std::string());
    if (!format.empty()) {
        // A text that is not a number skips the format and is shown as stored.
        if (const auto number = StrictNumber(text)) return Format(*number, format);
    }
    return text;
}

void TableGrid::SetFrozenCols(int cols)
{
    frozenCols_ = std::clamp(cols, 0, Cols());
    // Newly frozen columns may reach past the left column, which then moves to the first one that
    // scrolls.
    leftCol_ = std::max(leftCol_, ScrollStartCol());
    ShowScrolledCols();
    UpdateColumnBar();
}

void TableGrid::SetStretchLastCol(bool stretch)
{
    // Switching it off needs no more than the call below, which sets the last column back to its
    // own width.
    stretchLastCol_ = stretch;
    StretchLastCol();
}

uint8_t TableGrid::ColourIndex(const QColor& colour)
{
    // The search starts at 1 because 0 marks a cell without a colour. A colour already known gets
    // its old index, so the limit counts different colours, not painted cells.
    for (size_t i = 1; i < palette_.size(); ++i)
        if (palette_[i] == colour) return static_cast<uint8_t>(i);
    // Checked before adding, since an index above 255 would not fit the one byte kept for each
    // cell.
    if (palette_.size() > 255) throw std::length_error("a grid paints in at most 255 colours");
    palette_.push_back(colour);
    return static_cast<uint8_t>(palette_.size() - 1);
}

void TableGrid::SetCellBackColor(int row1, int col1, int row2, int col2, const QColor& colour)
{
    const uint8_t index = ColourIndex(colour);
    const TextTable& table = model_->table;
    // Both ends are included and are cut to the grid; the loops below also leave out the title
    // row. A range whose end lies before its start paints nothing.
    const int lastRow = std::min(row2, Rows() - 1), lastCol = std::min(col2, Cols() - 1);
    for (int r = std::max(row1, 1); r <= lastRow; ++r) {
        const size_t stored = table.StoredRow(static_cast<size_t>(r - 1)) * table.Cols();
        for (int c = std::max(col1, 0); c <= lastCol; ++c) colours_[stored + static_cast<size_t>(c)] = index;
    }
    viewport()->update();
}

void TableGrid::ResetCellColors(int row1, int col1, int row2, int col2)
{
    const TextTable& table = model_->table;
    const int lastRow = std::min(row2, Rows() - 1), lastCol = std::min(col2, Cols() - 1);
    for (int r = std::max(row1, 1); r <= lastRow; ++r) {
        const size_t stored = table.StoredRow(static_cast<size_t>(r - 1)) * table.Cols();
        // Clears the cell but leaves the colour in palette_, so other cells and later calls can
        // still use its index.
        for (int c = std::max(col1, 0); c <= lastCol; ++c) colours_[stored + static_cast<size_t>(c)] = 0;
    }
    viewport()->update();
}

QColor TableGrid::CellBackColor(int row, int col) const
{
    // Titles report the button colour; cells outside the grid or without a colour report the base
    // colour.
    if (row == 0) return palette().button().color();
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return palette().base().color();
    const TextTable& table = model_->table;
    const uint8_t index =
        colours_[table.StoredRow(static_cast<size_t>(row - 1)) * table.Cols() + static_cast<size_t>(col)];
    return index == 0 ? palette().base().color() : palette_[index];
}

void TableGrid::SetBlockCol0(bool on)
{
    blockCol0_ = on;
    viewport()->update();
}

void TableGrid::SortRows(int col, bool ascending)
{
    if (col < 0 || col >= Cols()) return;
    // Remembered for sorts by the program too, so a click on the same title afterwards reverses
    // the order it left.
    sortCol_ = col;
    sortAscending_ = ascending;
    model_->table.SortRows(static_cast<size_t>(col), ColType(col), ascending);
    // The rows only change places, so no reset is needed: widths and scrolling stay, and the
    // current cell keeps its position rather than following its row.
    model_->AllChanged();
}

void TableGrid::ClickTitle(int col)
{
    if (col < 0 || col >= Cols()) return;
    // A title clicked first sorts upwards, and each further click on it turns the order round;
    // another title starts upwards again. The signal follows the finished sort and is not sent by
    // SortRows itself.
    SortRows(col, !(sortCol_ == col && sortAscending_));
    emit TitleSorted(col);
}

void TableGrid::SetEditable(bool on)
{
    if (!on && state() == EditingState && delegate_->OpenEditor()) {
        QWidget* editor = delegate_->OpenEditor();
        // The text typed so far is written to the table first; closing the editor alone would lose
        // it.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    editable_ = on;
    // When on, a double click, the edit key or simply typing opens an editor on the cell.
    setEditTriggers(on ? DoubleClicked | EditKeyPressed | AnyKeyPressed : NoEditTriggers);
}

} // namespace orvex
