// The navigation keys on every list of the program that selects whole rows, opened as the
// program opens it over the demo installation: each key leaves the program running, the
// current row where the key puts it and that whole row selected. The link and route lists
// keep their current cell in column 0.
#include "forms/window_catalogue.h"

#include "platform/qt/flex_grid.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>

#include <gtest/gtest.h>

namespace orvex::test {
namespace {

struct ListCase {
    const char* window; // the catalogue's case
    const char* grid;   // the grid's control name
    int dataRows;       // the rows below the titles in the demo installation
    bool keepsColumn0;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.window; }

// The demo installation: 36 links; 4 standard routes and the route list's empty last row;
// 2 saved applications; 6 Kavari vehicles; 6 design and 2 legal vehicles.
const ListCase kLists[] = {
    {"LinkList", "grdKVLList", 36, true},
    {"LinkList_delete", "grdKVLList", 36, true},
    {"RouteList", "grdKVRList", 5, true},
    {"RouteList_delete", "grdKVRList", 5, true},
    {"SavedApplicationList", "itGridKVApps", 2, false},
    {"VehicleLibrary", "itGridKVVehicles", 6, false},
    {"DesignVehicle_delete", "itGridDesVehList", 6, false},
    {"LegalVehicle_delete", "itGridDesVehList", 2, false},
};

const WindowCase& Case(const std::string& name)
{
    for (const WindowCase& c : WindowCatalogue())
        if (c.name == name) return c;
    throw std::invalid_argument(name);
}

class ListKeys : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListKeys, EveryKeyLeavesTheWholeCurrentRowSelected)
{
    const ListCase& list = GetParam();
    WindowSession session;
    bool looked = false;
    VisitWindow(session, Case(list.window), [&](QWidget* form) {
        auto* grid = form->findChild<QTableView*>(list.grid);
        ASSERT_TRUE(grid);
        looked = true;
        // A grid of the forms engine has its titles in row 0; a table has them in a header.
        const int first = qobject_cast<FlexGrid*>(grid) ? 1 : 0;
        const int last = first + list.dataRows - 1;
        ASSERT_EQ(grid->model()->rowCount(), last + 1);
        const int second = std::min(first + 1, last);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(first, 0));

        struct KeyCase {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int row; // -1: further down than before (or the last row); -2: further up (or the first)
        };
        const KeyCase keys[] = {
            {"End", Qt::Key_End, Qt::NoModifier, first},
            {"Home", Qt::Key_Home, Qt::NoModifier, first},
            {"Down", Qt::Key_Down, Qt::NoModifier, second},
            {"Up", Qt::Key_Up, Qt::NoModifier, first},
            {"Right", Qt::Key_Right, Qt::NoModifier, first},
            {"Left", Qt::Key_Left, Qt::NoModifier, first},
            {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, last},
            {"End at the last row", Qt::Key_End, Qt::NoModifier, last},
            {"Page Down at the last row", Qt::Key_PageDown, Qt::NoModifier, last},
            {"Page Up", Qt::Key_PageUp, Qt::NoModifier, -2},
            {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, first},
            {"Page Up at the first row", Qt::Key_PageUp, Qt::NoModifier, first},
            {"Page Down", Qt::Key_PageDown, Qt::NoModifier, -1},
            {"Ctrl+End again", Qt::Key_End, Qt::ControlModifier, last},
        };
        for (const KeyCase& k : keys) {
            SCOPED_TRACE(k.name);
            const int before = grid->currentIndex().row();
            QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
            QApplication::sendEvent(grid, &press);
            QApplication::processEvents();
            const int row = grid->currentIndex().row();
            if (k.row == -1) EXPECT_TRUE(row > before || row == last) << row;
            else if (k.row == -2) EXPECT_TRUE(row < before || row == first) << row;
            else EXPECT_EQ(row, k.row);
            const QModelIndexList selected = grid->selectionModel()->selectedRows();
            ASSERT_EQ(selected.size(), 1);
            EXPECT_EQ(selected.front().row(), row);
            EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), grid->model()->columnCount());
            if (list.keepsColumn0) {
                EXPECT_EQ(grid->currentIndex().column(), 0);
            }
        }
    });
    EXPECT_TRUE(looked) << list.window << " never showed";
}

INSTANTIATE_TEST_SUITE_P(Lists, ListKeys, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.window; });

} // namespace
} // namespace orvex::test
