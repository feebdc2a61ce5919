// The grid's extras for the list windows: typed columns and their sorts, the title click,
// display formats, the stretched last column, widths set by dragging a title's boundary,
// the lists that pick whole rows and a width that shows every column.
#include "platform/qt/flex_grid.h"
#include "support/grid_clicks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace orvex {
namespace {

using test::ClickCell;

// A table: a title row and data rows, no fixed column, columns of 60 pixels.
class GridExtras : public ::testing::Test {
protected:
    void Fill(const std::vector<std::vector<std::string>>& rows)
    {
        grid.SetRows(static_cast<int>(rows.size()));
        grid.SetCols(static_cast<int>(rows.front().size()));
        grid.SetFixedCols(0);
        grid.SetColWidth(-1, 60);
        test::SetCells(grid, rows);
        grid.resize(300, 200);
        grid.show();
        QApplication::processEvents();
    }
    std::vector<std::string> Column(int col) const { return test::ColumnTexts(grid, col); }
    FlexGrid grid;
};

TEST_F(GridExtras, SortsNumericColumnsByValueAndTextByCharacterCode)
{
    Fill({{"Name", "Value", "Tag"},
          {"b", "10", "r1"},
          {"B", "9", "r2"},
          {"\xE9", "abc", "r3"}, // é in Windows-1252
          {"a", "2.5", "r4"},
          {"b", " 3x", "r5"},
          {"a", "0", "r6"}});
    grid.SetColType(1, SortKind::Number);

    grid.SortRows(1, true); // "abc" counts as 0 and stays before the equal "0"
    EXPECT_EQ(Column(2), (std::vector<std::string>{"r3", "r6", "r4", "r5", "r2", "r1"}));
    grid.SortRows(1, false);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"r1", "r2", "r5", "r4", "r3", "r6"}));
    grid.SortRows(0, true);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"B", "a", "a", "b", "b", "\xE9"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"r2", "r4", "r6", "r1", "r5", "r3"}));
    // Titles stay.
    EXPECT_EQ(grid.TextMatrix(0, 1), "Value");
}

TEST_F(GridExtras, ATitleClickSortsAscendingThenDescendingAndTellsTheColumn)
{
    Fill({{"A", "B"}, {"2", "x"}, {"1", "z"}, {"3", "y"}});
    std::vector<int> sorted;
    QObject::connect(&grid, &FlexGrid::TitleSorted, [&](int col) { sorted.push_back(col); });
    ClickCell(grid, 0, 1); // title clicks are off by default
    EXPECT_EQ(Column(1), (std::vector<std::string>{"x", "z", "y"}));

    grid.SetTitleClickSort(true);
    ClickCell(grid, 0, 1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"x", "y", "z"}));
    ClickCell(grid, 0, 1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"z", "y", "x"}));
    ClickCell(grid, 0, 0);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", "3"}));
    ClickCell(grid, 2, 0); // a data cell sorts nothing
    EXPECT_EQ(sorted, (std::vector<int>{1, 1, 0}));
    // A sort the form makes counts for the next click on that title.
    grid.SortRows(1, true);
    ClickCell(grid, 0, 1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"z", "y", "x"}));
}

TEST_F(GridExtras, FormatsChangeWhatIsShownNotTheCells)
{
    Fill({{"Plan", "Length"}, {"7", "14"}, {"7 ", "2.345"}, {"8", "abc"}, {"8", ""}, {"7", "-0.001"}});
    grid.SetColFormat(1, "0.00");
    EXPECT_EQ(grid.DisplayText(1, 1), "14.00");
    EXPECT_EQ(grid.DisplayText(2, 1), "2.35");
    EXPECT_EQ(grid.DisplayText(3, 1), "abc");
    EXPECT_EQ(grid.DisplayText(4, 1), "");
    EXPECT_EQ(grid.DisplayText(5, 1), "-0.00");
    EXPECT_EQ(grid.DisplayText(0, 1), "Length");
    EXPECT_EQ(grid.TextMatrix(1, 1), "14");
}

TEST_F(GridExtras, TheLastColumnReachesTheRightEdge)
{
    Fill({{"A", "B", "C"}, {"1", "2", "3"}});
    grid.SetStretchLastCol(true);
    EXPECT_EQ(grid.columnWidth(2), grid.viewport()->width() - 120);
    EXPECT_EQ(grid.ColWidth(2), 60);
    grid.SetColWidth(0, 400); // wider than the grid: the last column keeps its own width
    EXPECT_EQ(grid.columnWidth(2), 60);
    grid.SetStretchLastCol(false);
    grid.SetColWidth(0, 60);
    EXPECT_EQ(grid.columnWidth(2), 60);
}

namespace {
// A drag with the left button on the grid's viewport, from `from` to `to`.
void Drag(FlexGrid& grid, QPoint from, QPoint to)
{
    QWidget* port = grid.viewport();
    QMouseEvent press(QEvent::MouseButtonPress, from, port->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(port, &press);
    const QPoint half = (from + to) / 2;
    QMouseEvent move(QEvent::MouseMove, half, port->mapToGlobal(half), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    QMouseEvent last(QEvent::MouseMove, to, port->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &last);
    QMouseEvent release(QEvent::MouseButtonRelease, to, port->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(port, &release);
}
} // namespace

// A drag of a column's right boundary in the title row sets that column's width, and is
// neither a title click (no sort) nor a click; elsewhere, or with the switch off, a drag
// changes no width.
TEST_F(GridExtras, ADragOfATitleBoundarySetsTheColumnsWidth)
{
    Fill({{"Name", "Value", "Tag"}, {"b", "10", "r1"}, {"a", "9", "r2"}});
    grid.SetTitleClickSort(true);
    std::vector<int> sorted;
    int clicks = 0;
    QObject::connect(&grid, &FlexGrid::TitleSorted, [&](int col) { sorted.push_back(col); });
    QObject::connect(&grid, &FlexGrid::Click, [&] { ++clicks; });
    const int titleY = grid.RowHeight(0) / 2;
    const QPoint boundary0(60, titleY); // between columns 0 and 1, columns of 60 pixels

    Drag(grid, boundary0, boundary0 + QPoint(40, 0)); // not switched on: a press and release on a title
    EXPECT_EQ(grid.ColWidth(0), 60);
    sorted.clear();
    clicks = 0;

    grid.SetUserResizeCols(true);
    EXPECT_EQ(grid.TitleBoundaryAt(boundary0), 0);
    EXPECT_EQ(grid.TitleBoundaryAt(QPoint(120 + 2, titleY)), 1);            // within reach of column 1's
    EXPECT_EQ(grid.TitleBoundaryAt(QPoint(90, titleY)), -1);                // the middle of a title
    EXPECT_EQ(grid.TitleBoundaryAt(QPoint(60, grid.RowHeight(0) + 5)), -1); // a data row

    Drag(grid, boundary0, boundary0 + QPoint(40, 5)); // wider, the pointer wandering a little
    EXPECT_EQ(grid.ColWidth(0), 100);
    EXPECT_EQ(grid.ColWidth(1), 60);
    EXPECT_EQ(grid.ColPos(1) - grid.ColPos(0), 100);
    Drag(grid, QPoint(160, titleY), QPoint(140, titleY)); // column 1 narrower
    EXPECT_EQ(grid.ColWidth(1), 40);
    Drag(grid, QPoint(100, titleY), QPoint(0, titleY)); // column 0 all but closed keeps a sliver
    EXPECT_EQ(grid.ColWidth(0), 8);
    Drag(grid, QPoint(8, titleY), QPoint(70, titleY)); // and can be found and widened again
    EXPECT_EQ(grid.ColWidth(0), 70);
    EXPECT_TRUE(sorted.empty());
    EXPECT_EQ(clicks, 0);

    Drag(grid, QPoint(70, grid.RowHeight(0) + 5), QPoint(120, grid.RowHeight(0) + 5)); // in a data row
    EXPECT_EQ(grid.ColWidth(0), 70);
    // A plain title click still sorts.
    test::ClickCell(grid, 0, 2);
    EXPECT_EQ(sorted, std::vector<int>{2});
}

} // namespace
} // namespace orvex

namespace orvex {
namespace {

void Press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
}

// Whether exactly the whole of `row` is selected.
bool OnlyRowSelected(const FlexGrid& grid, int row)
{
    const QModelIndexList rows = grid.selectionModel()->selectedRows();
    return rows.size() == 1 && rows.front().row() == row &&
           grid.selectionModel()->selectedIndexes().size() == grid.Cols();
}

// A list that keeps its current cell in column 0, with more columns than it shows (the
// case where whole-row selection used to move the cell to the first column in view and
// back without end): each key moves the row only and leaves that whole row selected; the
// keys along the row scroll the columns.
TEST_F(GridExtras, AListThatKeepsItsColumnMovesByRowsAndSelectsTheWholeRow)
{
    std::vector<std::vector<std::string>> rows(31, std::vector<std::string>(6));
    for (int r = 0; r < 31; ++r)
        for (int c = 0; c < 6; ++c) rows[r][c] = std::to_string(r) + "," + std::to_string(c);
    Fill(rows);
    grid.resize(200, 150); // about three columns and five rows in view
    grid.SetCurrentColKept(0);
    grid.SetRow(5);
    grid.setFocus();
    QApplication::processEvents();
    int moves = 0;
    QObject::connect(&grid, &FlexGrid::RowColChange, [&] { ++moves; });

    // A row of -1: further down than before; -2: further up.
    struct KeyCase {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
        int leftCol;
    };
    const KeyCase keys[] = {
        {"End", Qt::Key_End, Qt::NoModifier, 5, -1},
        {"Home", Qt::Key_Home, Qt::NoModifier, 5, 0},
        {"Right", Qt::Key_Right, Qt::NoModifier, 5, 1},
        {"Left", Qt::Key_Left, Qt::NoModifier, 5, 0},
        {"Down", Qt::Key_Down, Qt::NoModifier, 6, 0},
        {"Up", Qt::Key_Up, Qt::NoModifier, 5, 0},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 30, -1},
        {"Down at the last row", Qt::Key_Down, Qt::NoModifier, 30, -1},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, -2, -1},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 1, 0},
        {"Up at the first row", Qt::Key_Up, Qt::NoModifier, 1, 0},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, -1, 0},
    };
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(k.name);
        const int before = grid.Row();
        moves = 0;
        Press(&grid, k.key, k.modifiers);
        if (k.row == -1) EXPECT_GT(grid.Row(), before);
        else if (k.row == -2) EXPECT_LT(grid.Row(), before);
        else EXPECT_EQ(grid.Row(), k.row);
        EXPECT_EQ(grid.Col(), 0);
        EXPECT_EQ(moves, grid.Row() == before ? 0 : 1); // one change of row, told once
        EXPECT_TRUE(OnlyRowSelected(grid, grid.Row()));
        // The current row is in view.
        EXPECT_FALSE(grid.isRowHidden(grid.Row()));
        EXPECT_LE(grid.visualRect(grid.model()->index(grid.Row(), 0)).bottom(), grid.viewport()->height());
        // The columns: End shows the last one whole; Home, Right and Left go by the first.
        if (k.leftCol >= 0) {
            EXPECT_EQ(grid.LeftCol(), k.leftCol);
        } else {
            EXPECT_FALSE(grid.isColumnHidden(5));
            EXPECT_LE(grid.columnViewportPosition(5) + grid.columnWidth(5), grid.viewport()->width());
        }
    }

    // A click on any cell makes its row current, in column 0, and selects the whole row;
    // so does a form's choice of another column.
    ClickCell(grid, 8, 2);
    EXPECT_EQ(grid.Row(), 8);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_TRUE(OnlyRowSelected(grid, 8));
    grid.SetCol(3);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_TRUE(OnlyRowSelected(grid, 8));
}

// A grid sized to show all its columns is as wide as they are with its frame and the row
// scroll bar: at that width it needs no sideways scrolling, whatever its rows.
TEST_F(GridExtras, FittedToItsColumnsItShowsThemAll)
{
    std::vector<std::vector<std::string>> rows(40, {"a", "b", "c"});
    Fill(rows);
    grid.SetColWidth(1, 150);
    grid.FitWidthToCols();
    const int frame = 2 * grid.frameWidth(), bar = grid.RowScrollBar()->sizeHint().width();
    EXPECT_EQ(grid.minimumWidth(), 60 + 150 + 60 + frame + bar);
    grid.resize(grid.minimumWidth(), 200);
    QApplication::processEvents();
    EXPECT_TRUE(grid.RowScrollBar()->isVisible());
    EXPECT_FALSE(grid.ColScrollBar()->isVisible());
}

} // namespace
} // namespace orvex
