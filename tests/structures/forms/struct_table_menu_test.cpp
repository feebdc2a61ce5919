// The Structure menu's four table items: each opens the table view on its file, and
// while the view is open another item only brings it to the front.
#include "app/forms/startup_fixture.h"

#include "platform/qt/table_grid.h"
#include "store/job.h"
#include "store/security.h"
#include "structures/forms/frmStructDatabaseTable.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

namespace orvex {
namespace {

class StructureTableMenu : public test::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        for (const char* file : {"VAZ2.txt", "VAZ3.txt", "VAZ4.txt", "VAZ1-Database Definitions.txt"})
            std::filesystem::copy_file(std::filesystem::path(ORVEX_DATA) / "Database" / file, install.database / file);
        WriteSecurityFile("someone else"); // no rights: the view asks for none
        StartProgram();
        ASSERT_FALSE(gEditPrivilege);
    }
    void Trigger(const char* item)
    {
        QAction* action = main->findChild<QAction*>(item);
        ASSERT_TRUE(action) << item;
        action->trigger();
        QApplication::processEvents();
    }
    frmStructDatabaseTable* View() const { return main->findChild<frmStructDatabaseTable*>("frmStructDatabaseTable"); }
};

TEST_F(StructureTableMenu, EachItemOpensItsTable)
{
    struct Case {
        const char* item;
        int table;
        const char* title;
    };
    const Case cases[] = {
        {"mnuEditStrucDBdataTable", 1, "General Structure Data:  (Total of "},
        {"mnuEditStrucSpanDetailsTable", 2, "Structure Span Details Data:  (Total of "},
        {"mnuEditSScapacitiesTable", 3, "Capacities of Simply Supported Structures:  (Total of "},
        {"mnuEditContCapacitiesTable", 4, "Capacities of Continuous Structures:  (Total of "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Trigger(c.item);
        EXPECT_EQ(gDbTableNo, c.table);
        QPointer<frmStructDatabaseTable> view = View();
        ASSERT_TRUE(view);
        EXPECT_TRUE(main->IsLoaded("frmStructDatabaseTable"));
        EXPECT_TRUE(view->isVisible());
        EXPECT_TRUE(view->isWindow()); // a window of its own, not a child of the document area
        EXPECT_EQ(view->mTableNo, c.table);
        EXPECT_TRUE(view->windowTitle().startsWith(c.title)) << view->windowTitle().toStdString();
        EXPECT_GT(view->itGridDBTable->Rows(), 1);
        EXPECT_TRUE(ui.Shown().empty());
        view->cmdExit->click();
        ProcessDeletes();
        EXPECT_FALSE(view);
        EXPECT_FALSE(main->IsLoaded("frmStructDatabaseTable"));
    }
}

TEST_F(StructureTableMenu, AnotherItemBringsTheOpenViewToTheFrontUnchanged)
{
    Trigger("mnuEditStrucDBdataTable");
    QPointer<frmStructDatabaseTable> view = View();
    ASSERT_TRUE(view);
    view->cmdExtendFreezeCols->click();
    Trigger("mnuEditStrucSpanDetailsTable");
    EXPECT_EQ(gDbTableNo, 2);
    EXPECT_EQ(View(), view.data());
    EXPECT_EQ(view->mTableNo, 1);
    EXPECT_EQ(view->itGridDBTable->Cols(), 27);
    EXPECT_EQ(view->itGridDBTable->FrozenCols(), 2);

    // Closed by its close box, the next opening reads the table the item names.
    view->close();
    ProcessDeletes();
    EXPECT_FALSE(view);
    Trigger("mnuEditStrucSpanDetailsTable");
    ASSERT_TRUE(View());
    EXPECT_EQ(View()->mTableNo, 2);
    EXPECT_EQ(View()->itGridDBTable->Cols(), 9);
}

} // namespace
} // namespace orvex
