// The grid of the large table views: sorts in exactly the order the small grid sorts,
// title clicks on its header, frozen columns, title boundaries dragged, colours that
// move with their rows, formats and blocks, editing in place, and a table of many rows.
#include "platform/qt/table_grid.h"

#include "platform/qt/flex_grid.h"
#include "support/grid_clicks.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace orvex {
namespace {

using test::ClickCell;

using Rows = std::vector<std::vector<std::string>>;

// A title row and data rows, columns of 60 pixels.
class TableGridTest : public ::testing::Test {
protected:
    void Fill(const Rows& rows)
    {
        grid.SetCols(static_cast<int>(rows.front().size()));
        grid.SetRows(static_cast<int>(rows.size()));
        grid.SetColWidth(-1, 60);
        test::SetCells(grid, rows);
        grid.resize(300, 200);
        grid.show();
        QApplication::processEvents();
    }
    std::vector<std::string> Column(int col) const { return test::ColumnTexts(grid, col); }
    TableGrid grid;
};

TEST_F(TableGridTest, SortsInTheOrderOfTheSmallGrid)
{
    // Letter case, blanks, Windows-1252 letters, numbers with and without a leading
    // number, dates and many equal keys: after every click both grids must agree on every
    // cell, and the colours painted must stay with their rows.
    const Rows rows = {
        {"Name", "Value", "Date", "Tag"}, {"b", "10", "3/1/2024", "r1"},       {"B", "9", "25/12/23", "r2"},
        {"\xE9", "abc", "", "r3"},        {"a", "2.5", "2/1/2024", "r4"},      {"b", " 3x", "1/2/2023", "r5"},
        {"a", "0", "3/1/2024", "r6"},     {" a", "-650", "x/y", "r7"},         {"1022", "1e3", "1/1/1999", "r8"},
        {"987", "", "2/1/2024", "r9"},    {"b", "-0.25", "25/12/2023", "r10"}, {"A", "9", "1/2/2023", "r11"}};
    Fill(rows);
    FlexGrid small;
    small.SetRows(static_cast<int>(rows.size()));
    small.SetCols(4);
    small.SetFixedCols(0);
    test::SetCells(small, rows);
    small.SetColType(1, SortKind::Number);
    small.SetColType(2, SortKind::Date);
    grid.SetColType(1, SortKind::Number);
    grid.SetColType(2, SortKind::Date);
    const QColor painted(255, 255, 225);
    grid.SetCellBackColor(3, 0, 4, 3, painted);
    const QColor title = grid.CellBackColor(0, 0), plain = grid.CellBackColor(1, 0);

    // One order worked out by hand: values ascending, "abc" and "" counting as 0.
    grid.SortRows(1, true);
    small.SortRows(1, true);
    EXPECT_EQ(Column(3),
              (std::vector<std::string>{"r7", "r10", "r3", "r6", "r9", "r4", "r5", "r2", "r11", "r1", "r8"}));

    for (int col : {1, 0, 2, 0, 0, 1, 3, 2, 2, 1, 1}) {
        SCOPED_TRACE(col);
        small.ClickTitle(col);
        grid.ClickTitle(col);
        for (int r = 0; r < small.Rows(); ++r) {
            const std::string tag = small.TextMatrix(r, 3);
            const QColor colour = r == 0 ? title : tag == "r3" || tag == "r4" ? painted : plain;
            for (int c = 0; c < 4; ++c) {
                ASSERT_EQ(grid.TextMatrix(r, c), small.TextMatrix(r, c)) << r << "," << c;
                ASSERT_EQ(grid.CellBackColor(r, c), colour) << r << "," << c;
            }
        }
    }
}

TEST_F(TableGridTest, ATitleClickOnTheHeaderSortsAndTellsTheColumn)
{
    Fill({{"A", "B"}, {"2", "x"}, {"1", "z"}, {"3", "y"}});
    std::vector<int> sorted;
    QObject::connect(&grid, &TableGrid::TitleSorted, [&](int col) { sorted.push_back(col); });
    ClickCell(grid, 0, 1); // title clicks are off by default
    EXPECT_EQ(Column(1), (std::vector<std::string>{"x", "z", "y"}));

    grid.SetTitleClickSort(true);
    ClickCell(grid, 0, 1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"x", "y", "z"}));
    ClickCell(grid, 0, 1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"z", "y", "x"}));
    ClickCell(grid, 0, 0);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", "3"}));
    ClickCell(grid, 2, 0); // a data cell sorts nothing and becomes current
    EXPECT_EQ(sorted, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(grid.TextMatrix(0, 1), "B");
    // A sort the form makes counts for the next click on that title.
    grid.SortRows(1, true);
    ClickCell(grid, 0, 1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"z", "y", "x"}));
}

TEST_F(TableGridTest, FrozenColumnsStayInViewWhileTheOthersScroll)
{
    Rows rows(6, std::vector<std::string>(12));
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 12; ++c) rows[r][c] = std::to_string(r) + "," + std::to_string(c);
    Fill(rows);
    grid.SetFrozenCols(2);
    grid.SetLeftCol(6);
    EXPECT_EQ(grid.LeftCol(), 6);
    EXPECT_FALSE(grid.isColumnHidden(0));
    EXPECT_FALSE(grid.isColumnHidden(1));
    for (int c = 2; c < 6; ++c) EXPECT_TRUE(grid.isColumnHidden(c)) << c;
    EXPECT_EQ(grid.columnViewportPosition(6), 120);
    EXPECT_EQ(grid.horizontalHeader()->sectionViewportPosition(6), 120); // the title above its column
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 4);
    // A frozen cell is a data cell: current by a click.
    ClickCell(grid, 3, 1);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 1);
    // The column bar scrolls the columns that are not frozen.
    grid.horizontalScrollBar()->setValue(1);
    EXPECT_EQ(grid.LeftCol(), 3);
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_FALSE(grid.isColumnHidden(3));

    // Unfrozen, column 1 scrolls away with the others; scrolled back, all show.
    grid.SetFrozenCols(1);
    EXPECT_TRUE(grid.isColumnHidden(1));
    grid.SetLeftCol(0);
    EXPECT_EQ(grid.LeftCol(), 1);
    for (int c = 0; c < 12; ++c) EXPECT_FALSE(grid.isColumnHidden(c)) << c;
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
}

TEST_F(TableGridTest, ATitleBoundaryDraggedSetsTheColumnsWidth)
{
    Fill({{"A", "B", "C"}, {"1", "2", "3"}});
    grid.SetStretchLastCol(true);
    grid.SetTitleClickSort(true);
    QWidget* titles = grid.horizontalHeader()->viewport();
    const auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        const QPoint at(x, titles->height() / 2);
        QMouseEvent event(type, at, titles->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(titles, &event);
    };
    send(QEvent::MouseButtonPress, 60, Qt::LeftButton); // the boundary of A and B
    send(QEvent::MouseMove, 80, Qt::LeftButton);
    send(QEvent::MouseMove, 100, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 100, Qt::NoButton);
    EXPECT_EQ(grid.ColWidth(0), 100);
    EXPECT_EQ(grid.columnWidth(0), 100);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1"})); // a drag is no title click
    // The last column still reaches the right edge, and keeps its own width.
    EXPECT_EQ(grid.columnWidth(2), grid.viewport()->width() - 160);
    EXPECT_EQ(grid.ColWidth(2), 60);
    // A width set by the grid's user is kept when the columns scroll.
    grid.SetColWidth(1, 400);
    grid.SetLeftCol(2);
    grid.SetLeftCol(0);
    EXPECT_EQ(grid.columnWidth(1), 400);
}

TEST_F(TableGridTest, ColoursFormatsAndBlocksChangeWhatIsShownNotTheCells)
{
    Rows rows = {{"Plan", "Length"}, {"7", "14"}, {"7 ", "2.345"}, {"8", "abc"}, {"8", ""}, {"7", "-0.001"}};
    for (int i = 0; i < 40; ++i) rows.push_back({"9", std::to_string(i)});
    Fill(rows);
    grid.SetColFormat(1, "0.00");
    EXPECT_EQ(grid.DisplayText(1, 1), "14.00");
    EXPECT_EQ(grid.DisplayText(2, 1), "2.35");
    EXPECT_EQ(grid.DisplayText(3, 1), "abc");
    EXPECT_EQ(grid.DisplayText(4, 1), "");
    EXPECT_EQ(grid.DisplayText(5, 1), "-0.00");
    EXPECT_EQ(grid.DisplayText(0, 1), "Length");
    EXPECT_EQ(grid.TextMatrix(1, 1), "14");
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 1)).toString(), "2.35"); // what is painted

    grid.SetBlockCol0(true);
    std::vector<std::string> shown;
    for (int r = 1; r <= 7; ++r) shown.push_back(grid.DisplayText(r, 0));
    EXPECT_EQ(shown, (std::vector<std::string>{"7", "", "8", "", "7", "9", ""}));
    EXPECT_EQ(grid.TextMatrix(2, 0), "7 ");
    // Scrolled into the middle of a block, its top row shows the number.
    grid.SetTopRow(20);
    ASSERT_EQ(grid.TopRow(), 20);
    EXPECT_EQ(grid.DisplayText(20, 0), "9");
    EXPECT_EQ(grid.DisplayText(21, 0), "");
    grid.SetBlockCol0(false);
    EXPECT_EQ(grid.DisplayText(4, 0), "8");

    // Colours by block; reset gives the grid's own; the title row is shaded as fixed cells.
    grid.SetCellBackColor(1, 0, 2, 1, QColor(240, 240, 245));
    EXPECT_EQ(grid.CellBackColor(2, 1), QColor(240, 240, 245));
    EXPECT_EQ(grid.CellBackColor(3, 1), grid.palette().base().color());
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 0), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(240, 240, 245));
    grid.ResetCellColors(1, 0, 2, 1);
    EXPECT_EQ(grid.CellBackColor(1, 0), grid.palette().base().color());
    EXPECT_EQ(grid.CellBackColor(0, 0), grid.palette().button().color());
}

TEST_F(TableGridTest, EditingInPlaceIsSwitchedOnAndOff)
{
    Fill({{"A", "B"}, {"1", "2"}, {"3", "4"}});
    const QModelIndex cell = grid.model()->index(1, 1);
    EXPECT_FALSE(grid.model()->flags(cell) & Qt::ItemIsEditable);
    grid.SetEditable(true);
    EXPECT_TRUE(grid.model()->flags(cell) & Qt::ItemIsEditable);

    // A typed key opens the editor with that key; switching editing off keeps the text.
    grid.SetRow(2);
    grid.SetCol(1);
    grid.setFocus();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(&grid, &key);
    QLineEdit* editor = grid.viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), "x");
    editor->setText("say \"x\"");
    grid.SetEditable(false);
    EXPECT_EQ(grid.TextMatrix(2, 1), "say \"x\"");
    EXPECT_FALSE(grid.model()->flags(cell) & Qt::ItemIsEditable);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(grid.viewport()->findChild<QLineEdit*>());
}

// The arrow keys, and Tab and Shift+Tab in an editor, from a position the column bar
// scrolled to: one column or row a key, over the columns scrolled away as over any
// other, and the cell reached is in view.
class TableGridKeys : public TableGridTest {
protected:
    void SetUp() override
    {
        Rows rows(41, std::vector<std::string>(12));
        for (int r = 0; r <= 40; ++r)
            for (int c = 0; c < 12; ++c) rows[r][c] = std::to_string(r) + "," + std::to_string(c);
        Fill(rows);
        grid.SetFrozenCols(1);
        grid.setFocus();
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget* to = nullptr)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(to ? to : &grid, &press);
    }
    // The current cell shows whole in the grid.
    bool CurrentInView() const
    {
        const QModelIndex cell = grid.currentIndex();
        return !grid.isColumnHidden(cell.column()) && grid.viewport()->rect().contains(grid.visualRect(cell));
    }
};

TEST_F(TableGridKeys, EachKeyMovesOneCellFromAScrolledGridAndShowsIt)
{
    struct Case {
        const char* what;
        int row, col, leftCol, topRow; // the current cell, then where the bars were put
        Qt::Key key;
        int toRow, toCol;
        bool editing = false; // the key goes to the cell's editor
    };
    const Case cases[] = {
        {"Right from the frozen column", 1, 0, 6, 1, Qt::Key_Right, 1, 1},
        {"Left from the first column in view", 1, 6, 6, 1, Qt::Key_Left, 1, 5},
        {"Left from a column scrolled away", 1, 3, 8, 1, Qt::Key_Left, 1, 2},
        {"Right from a column scrolled away", 1, 3, 8, 1, Qt::Key_Right, 1, 4},
        {"Down in a column scrolled away", 1, 3, 8, 1, Qt::Key_Down, 2, 3},
        {"Up from a row scrolled away", 30, 7, 6, 2, Qt::Key_Up, 29, 7},
        {"Down from a row scrolled away", 2, 7, 6, 20, Qt::Key_Down, 3, 7},
        {"Tab from the frozen column", 1, 0, 6, 1, Qt::Key_Tab, 1, 1, true},
        {"Shift+Tab from the first column in view", 1, 6, 6, 1, Qt::Key_Backtab, 1, 5, true},
        {"Tab from a column scrolled away", 1, 3, 8, 1, Qt::Key_Tab, 1, 4, true},
        {"Tab from the last column to the next row", 1, 11, 6, 1, Qt::Key_Tab, 2, 0, true},
        {"Shift+Tab from the frozen column to the row above", 3, 0, 2, 1, Qt::Key_Backtab, 2, 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid.SetRow(c.row);
        grid.SetCol(c.col);
        grid.SetLeftCol(c.leftCol); // as the bars scroll, the current cell staying
        grid.SetTopRow(c.topRow);
        ASSERT_EQ(grid.LeftCol(), c.leftCol);
        if (c.editing) {
            grid.SetEditable(true);
            grid.edit(grid.currentIndex());
            QWidget* editor = grid.indexWidget(grid.currentIndex());
            ASSERT_TRUE(editor);
            Press(c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier, editor);
        } else {
            Press(c.key);
        }
        EXPECT_EQ(grid.Row(), c.toRow);
        EXPECT_EQ(grid.Col(), c.toCol);
        EXPECT_TRUE(CurrentInView());
        if (c.editing) {
            EXPECT_TRUE(grid.indexWidget(grid.currentIndex())); // editing goes on in the cell reached
            grid.SetEditable(false);
        }
    }
}

TEST_F(TableGridKeys, TheArrowsWalkEveryCellOfARowAndAColumnInTurn)
{
    grid.SetRow(1);
    grid.SetCol(0);
    grid.SetLeftCol(5);
    for (int col = 1; col < 12; ++col) {
        Press(Qt::Key_Right);
        ASSERT_EQ(grid.Col(), col);
        ASSERT_TRUE(CurrentInView()) << col;
    }
    Press(Qt::Key_Right); // the last column stays current
    EXPECT_EQ(grid.Col(), 11);
    for (int col = 10; col >= 0; --col) {
        Press(Qt::Key_Left);
        ASSERT_EQ(grid.Col(), col);
        ASSERT_TRUE(CurrentInView()) << col;
    }
    grid.SetCol(9);
    for (int row = 2; row <= 40; ++row) {
        Press(Qt::Key_Down);
        ASSERT_EQ(grid.Row(), row);
        ASSERT_EQ(grid.Col(), 9);
        ASSERT_TRUE(CurrentInView()) << row;
    }
    grid.SetTopRow(1);
    grid.SetLeftCol(1);
    for (int row = 39; row >= 1; --row) {
        Press(Qt::Key_Up);
        ASSERT_EQ(grid.Row(), row);
        ASSERT_TRUE(CurrentInView()) << row;
    }
}

TEST_F(TableGridTest, ATableOfManyRowsScrollsSortsAndColoursByRow)
{
    Fill({{"No", "Value"}});
    const size_t count = 100000;
    TextTable table(2);
    for (size_t r = 0; r < count; ++r) {
        table.SetRows(r + 1);
        table.SetText(r, 0, std::to_string(count - r));
        table.SetText(r, 1, std::to_string(r % 7));
    }
    grid.SetTable(std::move(table));
    grid.SetColType(0, SortKind::Number);
    EXPECT_EQ(grid.Rows(), 100001);
    grid.SetCellBackColor(1, 0, 1, 1, QColor(255, 255, 225)); // the row of 100000
    grid.SetTopRow(50000);
    EXPECT_EQ(grid.TopRow(), 50000);
    EXPECT_EQ(grid.rowAt(0), 49999);
    grid.ClickTitle(0);
    EXPECT_EQ(grid.TextMatrix(1, 0), "1");
    EXPECT_EQ(grid.TextMatrix(100000, 0), "100000");
    EXPECT_EQ(grid.CellBackColor(100000, 1), QColor(255, 255, 225));
    EXPECT_EQ(grid.CellBackColor(1, 1), grid.palette().base().color());
    EXPECT_EQ(grid.TopRow(), 50000); // the view stays where it was
}

} // namespace
} // namespace orvex
