#include "platform/cell_editor_rules.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

TEST(FilterKeyAscii, PassesTheAllowedKeysAnyCaseAndSwallowsTheRest)
{
    struct Case {
        int key;
        const char* allowed;
        bool backspace;
        int result;
    };
    const Case cases[] = {
        {'0', "1234567890", true, '0'},
        {'9', "1234567890", true, '9'},
        {8, "1234567890", true, 8},
        {'.', "1234567890", true, 0},
        {'a', "1234567890", true, 0},
        {'A', "1234567890", true, 0},
        {8, "1234567890", false, 0},                     // Backspace only when allowed
        {'q', "ABCDEFGHIJKLMNOPQRSTUVWXYZ", false, 'q'}, // letter case does not count
        {'Q', "abcdefghijklmnopqrstuvwxyz", false, 'Q'},
        {13, "0123456789\r", true, 13}, // Enter when it is in the set
        {13, "0123456789", true, 0},
        {' ', "0123456789", true, 0},
        {0xE9, "\xC9", false, 0xE9},     // accented letters match their capitals
        {0x263A, "0123456789", true, 0}, // no character of the code page
        {0, "0123456789", true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterKeyAscii(c.key, c.allowed, c.backspace), c.result) << c.key << " in " << c.allowed;
}

TEST(GridEditor, KeysByGridAndColumn)
{
    struct Case {
        const char* grid;
        int col;
        int key;
        int result;
    };
    const Case cases[] = {
        {"grdRoute", 2, 'a', 'a'}, // small letters pass on the route grid
        {"grdRoute", 2, 'Z', 'Z'},
        {"grdRoute", 3, '7', '7'},
        {"grdRoute", 2, '.', 0},
        {"grdRoute", 2, '-', 0},
        {"grdRoute", 2, 8, 8},
        {"grdRoute", 2, 13, 13},
        {"grdAxleLoadData", 1, '.', '.'},
        {"grdAxleLoadData", 1, '-', '-'},
        {"grdAxleLoadData", 1, '5', '5'},
        {"grdAxleLoadData", 1, 'e', 0},
        {"grdAxleLoadData", 1, ',', 0},
        {"grdAxleLoadData", 1, 13, 13},
        {"grdAxleLoadData", 1, 8, 8},
        {"grdSpan", 6, 'x', 'x'}, // the notes column takes any key
        {"grdSpan", 6, '&', '&'},
        {"grdSpan", 6, ' ', ' '},
        {"grdSpan", 5, 'x', 0},
        {"grdDLA", 6, 'x', 0}, // column 6 of another grid is filtered
        {"grdK", 1, '3', '3'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridEditFilterKey(c.key, c.grid, c.col), c.result) << c.grid << " col " << c.col << " key " << c.key;
}

TEST(GridEditor, CellAfterEnter)
{
    struct Case {
        const char* grid;
        GridCell current;
        int rows, cols, fixedCols;
        GridCell next;
    };
    const Case cases[] = {
        {"grdAxleLoadData", {1, 1}, 5, 4, 1, {1, 2}}, // on to the right
        {"grdAxleLoadData", {1, 3}, 5, 4, 1, {2, 1}}, // last column: next row, first non-fixed column
        {"grdAxleLoadData", {4, 3}, 5, 4, 1, {4, 1}}, // last row: stays on the row
        {"grdDLA", {2, 2}, 10, 3, 0, {3, 0}},         // no fixed column
        {"grdSpan", {1, 5}, 3, 8, 2, {1, 6}},         {"grdSpan", {2, 7}, 3, 8, 2, {2, 2}},
        {"grdRoute", {1, 2}, 5, 4, 1, {1, 2}}, // the route grid keeps its cell
        {"grdRoute", {4, 3}, 5, 4, 1, {4, 3}},
    };
    for (const Case& c : cases) {
        const GridCell next = GridCellAfterEnter(c.grid, c.current, c.rows, c.cols, c.fixedCols);
        EXPECT_EQ(next, c.next) << c.grid << " from " << c.current.Row << "," << c.current.Col << " gives " << next.Row
                                << "," << next.Col;
    }
}

TEST(GridEditor, CellAfterTabAndShiftTab)
{
    struct Case {
        const char* grid;
        GridCell current;
        bool backwards;
        GridCell next;
    };
    // Grids of 5 rows (one heading row) and 4 columns, the first fixed; the DLA grid has
    // no fixed column.
    const Case cases[] = {
        {"grdDesignVehData", {2, 1}, false, {2, 2}}, // Tab: on to the right
        {"grdDesignVehData", {2, 3}, false, {3, 1}}, // from the last column: the next row's first
        {"grdDesignVehData", {4, 3}, false, {4, 3}}, // the last cell stays
        {"grdDesignVehData", {2, 2}, true, {2, 1}},  // Shift+Tab: on to the left
        {"grdDesignVehData", {2, 1}, true, {1, 3}},  // from the first column: the previous row's last
        {"grdDesignVehData", {1, 1}, true, {1, 1}},  // the first cell stays
        {"grdDLA", {2, 0}, true, {1, 3}},
        {"grdDLA", {1, 0}, true, {1, 0}},
        {"grdRoute", {2, 2}, false, {2, 3}}, // the route grid moves between its node columns
        {"grdRoute", {2, 3}, false, {3, 2}},
        {"grdRoute", {2, 2}, true, {1, 3}},
        {"grdRoute", {1, 2}, true, {1, 2}},
    };
    for (const Case& c : cases) {
        const int fixedCols = std::string(c.grid) == "grdDLA" ? 0 : 1;
        const GridCell next = GridCellAfterTab(c.grid, c.current, 5, 4, 1, fixedCols, c.backwards);
        EXPECT_EQ(next, c.next) << c.grid << " from " << c.current.Row << "," << c.current.Col
                                << (c.backwards ? " back" : "") << " gives " << next.Row << "," << next.Col;
    }
}

TEST(GridEditor, EditBoxLiesInsideTheCurrentCell)
{
    // A cell 100 x 20 pixels, 30 across and 40 down in a grid at (10, 5); pixels of 1 and
    // of 15 twips.
    const CellPlace pixels{10, 5, 30, 40, 100, 20, 1, 1};
    EXPECT_EQ(GridEditBoxPosition(pixels), (BoxRect{42, 47, 92, 12}));
    EXPECT_EQ(GridEditBoxForEditing(pixels), (BoxRect{42, 47, 98, 18}));
    const CellPlace twips{150, 75, 450, 600, 1500, 300, 15, 15};
    EXPECT_EQ(GridEditBoxPosition(twips), (BoxRect{630, 705, 1380, 180}));
    EXPECT_EQ(GridEditBoxForEditing(twips), (BoxRect{630, 705, 1470, 270}));
}

} // namespace
} // namespace orvex
