#include "platform/qt/flex_grid.h"
#include "platform/qt/render_png.h"
#include "support/grid_clicks.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace orvex {
namespace {

void Press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
}

using test::ClickAt;

// A grid of 40 rows and 12 columns of 60 x 20 pixels, one fixed row and column, in a
// window that shows about 8 rows and 5 columns.
class Grid : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.SetRows(40);
        grid.SetCols(12);
        grid.SetColWidth(-1, 60);
        grid.SetRowHeight(-1, 20);
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 12; ++c) grid.SetTextMatrix(r, c, std::to_string(r) + "," + std::to_string(c));
        grid.resize(320, 180);
        grid.show();
        QApplication::processEvents();
    }
    FlexGrid grid;
};

TEST(FlexGridShape, StartsAsTheFormsEngineGridDoes)
{
    FlexGrid grid;
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Text(), "");
    EXPECT_FALSE(grid.horizontalHeader()->isVisible());
    EXPECT_FALSE(grid.verticalHeader()->isVisible());
}

TEST_F(Grid, CountsFixedRowsAndColumnsAsCells)
{
    EXPECT_EQ(grid.TextMatrix(0, 0), "0,0");
    EXPECT_EQ(grid.TextMatrix(0, 3), "0,3"); // row 0 is the heading
    EXPECT_EQ(grid.TextMatrix(39, 11), "39,11");
    EXPECT_EQ(grid.TextMatrix(40, 0), ""); // beyond the grid: nothing
    grid.SetTextMatrix(2, 3, "Caf\xE9 & 1");
    EXPECT_EQ(grid.TextMatrix(2, 3), "Caf\xE9 & 1");
    // Fixed cells can be neither selected nor edited; the others can be selected.
    EXPECT_FALSE(grid.item(0, 3)->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(grid.item(5, 0)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(grid.item(5, 3)->flags() & Qt::ItemIsSelectable);
    EXPECT_NE(grid.item(0, 3)->background(), grid.item(5, 3)->background());

    // Two fixed rows: row 1 becomes a heading too, and the current row leaves it.
    grid.SetRow(1);
    grid.SetFixedRows(2);
    EXPECT_FALSE(grid.item(1, 3)->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(grid.Row(), 2);
    grid.SetFixedRows(1);
    EXPECT_TRUE(grid.item(1, 3)->flags() & Qt::ItemIsSelectable);

    // Fewer rows: the current row moves up into the grid; texts of the rows kept stay.
    grid.SetRow(30);
    grid.SetRows(10);
    EXPECT_EQ(grid.Rows(), 10);
    EXPECT_EQ(grid.Row(), 9);
    EXPECT_EQ(grid.TextMatrix(9, 2), "9,2");
    grid.Clear();
    EXPECT_EQ(grid.TextMatrix(0, 2), "");
    EXPECT_EQ(grid.Rows(), 10);
}

TEST_F(Grid, AFixedCellMayBeCurrentButNotByAClick)
{
    int changes = 0, clicks = 0;
    QObject::connect(&grid, &FlexGrid::RowColChange, [&] { ++changes; });
    QObject::connect(&grid, &FlexGrid::Click, [&] { ++clicks; });
    grid.SetRow(0);
    grid.SetCol(0);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(grid.Text(), "0,0");
    EXPECT_EQ(changes, 2);

    grid.SetRow(3);
    grid.SetCol(2);
    changes = 0;
    ClickAt(grid, grid.visualRect(grid.model()->index(0, 3)).center()); // the heading
    EXPECT_EQ(grid.MouseRow(), 0);
    EXPECT_EQ(grid.MouseCol(), 3);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes, 0);
    ClickAt(grid, grid.visualRect(grid.model()->index(5, 4)).center());
    EXPECT_EQ(grid.Row(), 5);
    EXPECT_EQ(grid.Col(), 4);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(changes, 1);
}

TEST_F(Grid, ScrollingKeepsTheFixedRowAndColumnInView)
{
    ASSERT_TRUE(grid.RowScrollBar()->isVisible());
    ASSERT_TRUE(grid.ColScrollBar()->isVisible());
    EXPECT_EQ(grid.RowScrollBar()->minimum(), 1);
    grid.SetTopRow(20);
    grid.SetLeftCol(6);
    EXPECT_EQ(grid.TopRow(), 20);
    EXPECT_EQ(grid.LeftCol(), 6);
    // The heading row and column stay at the top and left; row 20 and column 6 follow them.
    EXPECT_EQ(grid.visualRect(grid.model()->index(0, 0)).topLeft(), QPoint(0, 0));
    EXPECT_EQ(grid.visualRect(grid.model()->index(20, 6)).topLeft(), QPoint(60, 20));
    EXPECT_EQ(grid.visualRect(grid.model()->index(0, 6)).topLeft(), QPoint(60, 0));
    EXPECT_TRUE(grid.isRowHidden(19));
    EXPECT_FALSE(grid.isRowHidden(0));
    // Places within the grid follow the scrolling; sizes of rows scrolled away are kept.
    const QPoint offset = grid.viewport()->pos();
    EXPECT_EQ(grid.RowPos(20), offset.y() + 20);
    EXPECT_EQ(grid.RowPos(21), offset.y() + 40);
    EXPECT_EQ(grid.RowPos(19), offset.y() + 0);
    EXPECT_EQ(grid.ColPos(7), offset.x() + 120);
    EXPECT_EQ(grid.ColWidth(3), 60);
    EXPECT_EQ(grid.RowHeight(5), 20);

    // The last row can come no higher than the bottom.
    grid.SetTopRow(39);
    const int last = grid.TopRow();
    EXPECT_LT(last, 39);
    const QRect bottom = grid.visualRect(grid.model()->index(39, 6));
    EXPECT_LE(bottom.bottom(), grid.viewport()->height());
    EXPECT_GT(bottom.bottom() + 20, grid.viewport()->height());

    grid.SetTopRow(20);
    grid.SetRow(22);
    grid.SetCol(7);
    RenderToPng(&grid, "grid-scrolled");

    // The wheel scrolls rows; the fixed row stays.
    grid.SetTopRow(1);
    QWheelEvent wheel(QPointF(50, 50), grid.mapToGlobal(QPoint(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
    EXPECT_EQ(grid.TopRow(), 4);
    EXPECT_EQ(grid.visualRect(grid.model()->index(0, 0)).topLeft(), QPoint(0, 0));
}

TEST_F(Grid, WithoutFixedRowsOrColumnsEveryCellScrolls)
{
    grid.SetTopRow(10);
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    EXPECT_EQ(grid.TopRow(), 0);
    EXPECT_EQ(grid.LeftCol(), 0);
    EXPECT_FALSE(grid.isRowHidden(0));
    EXPECT_EQ(grid.RowScrollBar()->minimum(), 0);
    EXPECT_TRUE(grid.item(0, 0)->flags() & Qt::ItemIsSelectable);
    grid.SetTopRow(5);
    EXPECT_TRUE(grid.isRowHidden(0));
    EXPECT_EQ(grid.visualRect(grid.model()->index(5, 0)).topLeft(), QPoint(0, 0));
    // Enough room for every row: nothing is scrolled away.
    grid.SetRows(3);
    grid.resize(900, 300);
    QApplication::processEvents();
    EXPECT_FALSE(grid.RowScrollBar()->isVisible());
    EXPECT_FALSE(grid.isRowHidden(0));
    EXPECT_EQ(grid.TopRow(), 0);
}

TEST_F(Grid, KeysMoveOverTheScrolledCellsOnly)
{
    grid.setFocus();
    grid.SetRow(1);
    grid.SetCol(1);
    Press(&grid, Qt::Key_Up);
    Press(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.Row(), 1); // never into the fixed row or column
    EXPECT_EQ(grid.Col(), 1);
    for (int i = 0; i < 12; ++i) Press(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 13);
    // Row 13 came into view at the bottom.
    EXPECT_GT(grid.TopRow(), 1);
    const QRect cell = grid.visualRect(grid.model()->index(13, 1));
    EXPECT_LE(cell.bottom(), grid.viewport()->height());
    Press(&grid, Qt::Key_End);
    EXPECT_EQ(grid.Col(), 11);
    EXPECT_FALSE(grid.isColumnHidden(11));
    Press(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(grid.LeftCol(), 1);
    // Typed characters do not search the cells.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3");
    QApplication::sendEvent(&grid, &typed);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
}

} // namespace
} // namespace orvex
