// The job entry form's Route tab offscreen, over a copy of the demo database: the lists
// opened for real and driven as the engineer would, the node editor fed with keys, and
// the tab, lists and chooser rendered to PNG when ORVEX_SCREENSHOTS names a folder.
#include "app/forms/startup_fixture.h"

#include "app/forms/frmSelectLinkOrRoute.h"
#include "network/forms/frmSelectKVL.h"
#include "network/forms/frmSelectKVR.h"
#include "network/route_editors.h"
#include "platform/qt/control_events.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/render_png.h"
#include "platform/record_file.h"
#include "platform/system.h"
#include "store/job.h"
#include "support/grid_clicks.h"
#include "support/grid_typing.h"
#include "support/when_open.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace orvex {
namespace {

namespace fs = std::filesystem;
using test::WhenOpen;

// The row of a list grid whose column 0 reads `text`.
int RowOf(FlexGrid* grid, const std::string& text)
{
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, 0) == text) return r;
    return -1;
}

class RouteTabWindow : public test::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        fs::copy(fs::path(ORVEX_DATA) / "Database", install.database,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        WriteSecurityFile("kmorris"); // somebody else: no edit right
    }
    QPushButton* Button(const char* name) const { return job->Button(name); }
    std::vector<std::string> Row(int r) const
    {
        return {job->grdRoute->TextMatrix(r, 1), job->grdRoute->TextMatrix(r, 2), job->grdRoute->TextMatrix(r, 3)};
    }
    std::vector<std::string> Links() const
    {
        std::vector<std::string> links;
        for (int i = 1; i <= gRouteHeader.NumLinks; ++i)
            links.push_back(gRouteLinks[i].LinkNumber + (gRouteLinks[i].Included ? "" : "-") + ":" +
                            std::to_string(gRouteLinks[i].SectionNumber));
        return links;
    }
    void PickRoute(const std::string& number, const QString& png = {})
    {
        ui.OpenDialog("frmSelectKVR");
        WhenOpen<frmSelectKVR>([number, png](frmSelectKVR* list) {
            list->grdKVRList->SetRow(RowOf(list->grdKVRList, number));
            emit list->grdKVRList->Click();
            if (!png.isEmpty()) RenderToPng(list, png);
            list->cmdKVStdROK->click();
        });
    }
    // Route 14 (101 to 109) with link 109108 appended: two rows.
    void ShowRouteWithAppendedLink()
    {
        StartProgram();
        job->SetTab(2);
        ui.Clear();
        PickRoute("14");
        Button("cmdStandardRoute")->click();
        PickLink("109108");
        Button("cmdAppendLink")->click();
    }
    void PickLink(const std::string& number, const QString& png = {})
    {
        ui.OpenDialog("frmSelectKVL");
        WhenOpen<frmSelectKVL>([number, png](frmSelectKVL* list) {
            list->grdKVLList->SetRow(RowOf(list->grdKVLList, number));
            emit list->grdKVLList->Click();
            if (!png.isEmpty()) RenderToPng(list, png);
            list->cmdKVLDBOK->click();
        });
    }
};

TEST_F(RouteTabWindow, BuildNarrowReverseInsertDeleteAndRender)
{
    StartProgram();
    job->SetTab(2);
    ui.Clear();

    // Get Standard Route: route 14 as the whole route.
    PickRoute("14", "frmSelectKVR");
    Button("cmdStandardRoute")->click();
    ASSERT_EQ(gRouteHeader.NumLinks, 8);
    ASSERT_EQ(job->grdRoute->Rows(), 2);
    EXPECT_EQ(Row(1), (std::vector<std::string>{"14", "101", "109"}));
    EXPECT_EQ(gRouteHeader.RouteNumber, "14");

    // A second Get Standard Route only shows the note.
    ui.Answer(vbOK);
    Button("cmdStandardRoute")->click();
    EXPECT_EQ(ui.MessageTexts().back(), "       NOTE! You cannot use this option with an existing route! \r\n \r\n"
                                        "To add another Standard Route section click: <Append Section>\r\n"
                                        "To select another Standard Route first click:  <Clear Route Data>");
    EXPECT_EQ(gRouteHeader.NumLinks, 8);

    // "3" in column 2 pads to 003, which the section lacks: refused, the records and the
    // cell unchanged.
    const auto before = gRouteLinks;
    ui.Answer(vbOK);
    TypeNode(1, 2, "3");
    EXPECT_EQ(job->grdRoute->TextMatrix(1, 2), "101");
    EXPECT_FALSE(job->txtgrdSections->isVisible());
    EXPECT_EQ(ui.MessageTexts().back(),
              "The node you have just entered is not valid for this route.  Please press ENTER and try again.");
    EXPECT_EQ(gRouteLinks, before);

    // Narrow: start 103 (row 1 asks nothing, the cell moves on to column 3), end 107.
    const size_t boxes = ui.Shown().size();
    TypeNode(1, 2, "103");
    EXPECT_EQ(ui.Shown().size(), boxes);
    EXPECT_EQ(job->grdRoute->Col(), 3);
    TypeNode(1, 3, "107");
    EXPECT_EQ(Links(), (std::vector<std::string>{"101102-:1", "102103-:1", "103104:1", "104105:1", "105106:1",
                                                 "106107:1", "107108-:1", "108109-:1"}));
    // Reverse: from 107 back to 103.
    job->grdRoute->SetTextMatrix(1, 2, "107");
    TypeNode(1, 3, "103");
    EXPECT_EQ(Links(), (std::vector<std::string>{"109108-:1", "108107-:1", "107106:1", "106105:1", "105104:1",
                                                 "104103:1", "103102-:1", "102101-:1"}));
    job->LoadRouteData();
    EXPECT_EQ(Row(1), (std::vector<std::string>{"14", "107", "103"}));

    // Append Link 103110: a section of its own.
    PickLink("103110", "frmSelectKVL");
    Button("cmdAppendLink")->click();
    ASSERT_EQ(job->grdRoute->Rows(), 3);
    EXPECT_EQ(Row(2), (std::vector<std::string>{"L103110", "103", "110"}));

    // Insert Section: the blank row while the chooser is open, gone after Cancel.
    job->grdRoute->SetRow(1);
    ui.OpenDialog("frmSelectLinkOrRoute");
    std::vector<std::string> shownWhileOpen;
    WhenOpen<frmSelectLinkOrRoute>([&](frmSelectLinkOrRoute* chooser) {
        shownWhileOpen = {job->grdRoute->TextMatrix(1, 1), job->grdRoute->TextMatrix(2, 1),
                          job->grdRoute->TextMatrix(3, 1), std::to_string(job->grdRoute->Rows())};
        RenderToPng(chooser, "frmSelectLinkOrRoute");
        chooser->cmdCancel->click();
    });
    const auto linksBefore = gRouteLinks;
    Button("cmdInsertSection")->click();
    EXPECT_EQ(shownWhileOpen, (std::vector<std::string>{"14", "", "L103110", "4"}));
    EXPECT_EQ(job->grdRoute->Rows(), 3);
    EXPECT_EQ(Row(2), (std::vector<std::string>{"L103110", "103", "110"}));
    EXPECT_EQ(gRouteLinks, linksBefore);

    // Insert Section with a standard route (31) after row 1, then a link after row 1.
    ui.Dialog("frmSelectLinkOrRoute", [] {
        gInsertChoice = 1;
        return 1;
    });
    PickRoute("31");
    job->grdRoute->SetRow(1);
    Button("cmdInsertSection")->click();
    EXPECT_EQ(gRouteHeader.RouteNumber, "14");
    EXPECT_EQ(gRouteHeader.NumLinks, 13);
    EXPECT_EQ(gRouteHeader.NumSections, 3);
    ASSERT_EQ(job->grdRoute->Rows(), 4);
    EXPECT_EQ(Row(2), (std::vector<std::string>{"31", "103", "113"}));
    EXPECT_EQ(Row(3), (std::vector<std::string>{"L103110", "103", "110"}));

    ui.Dialog("frmSelectLinkOrRoute", [] {
        gInsertChoice = 2;
        return 1;
    });
    PickLink("113112");
    job->grdRoute->SetRow(2);
    Button("cmdInsertSection")->click();
    ASSERT_EQ(job->grdRoute->Rows(), 5);
    EXPECT_EQ(Row(3), (std::vector<std::string>{"L113112", "113", "112"}));
    EXPECT_EQ(gRouteLinks[13].SectionNumber, 3);
    EXPECT_EQ(gRouteLinks[14].SectionNumber, 4);
    job->SSTabMain->setCurrentIndex(2);
    RenderToPng(job, "route_tab");

    // Delete Section on the middle row: the later sections move up.
    ui.Answer(vbYes);
    job->grdRoute->SetRow(3);
    Button("cmdRouteDelete")->click();
    ASSERT_EQ(job->grdRoute->Rows(), 4);
    EXPECT_EQ(Row(3), (std::vector<std::string>{"L103110", "103", "110"}));
    EXPECT_EQ(gRouteLinks[gRouteHeader.NumLinks].SectionNumber, 3);

    // Save Route to Database without the edit right: the refusal, the files unchanged.
    const std::string kvr1 = test::TempInstall::Read(install.database / "KVR1.txt");
    ui.Answer(vbOK);
    Button("cmdSaveToDatabase")->setEnabled(true);
    Button("cmdSaveToDatabase")->click();
    EXPECT_EQ(ui.Shown().back().title, "ORVEX:  Unauthorised Edit Privileges");
    EXPECT_EQ(test::TempInstall::Read(install.database / "KVR1.txt"), kvr1);
    EXPECT_EQ(ui.Pending(), 0u);
}

TEST_F(RouteTabWindow, TheContinuityQuestionAnsweredNoLeavesTheRecords)
{
    ShowRouteWithAppendedLink();
    ASSERT_EQ(job->grdRoute->Rows(), 3);
    const auto before = gRouteLinks;
    ui.Answer(vbNo);
    TypeNode(2, 2, "108");
    EXPECT_EQ(ui.Shown().back().text,
              "The start node you have entered will make this route discontinous.  Is this OK?");
    EXPECT_EQ(ui.Shown().back().title, "Route creation");
    EXPECT_EQ(gRouteLinks, before);
    EXPECT_EQ(job->grdRoute->TextMatrix(2, 2), "109"); // the node not taken is not shown
}

// A node typed into the open cell and not entered is entered, with the grid's checks, as
// soon as the focus moves: a node off the route is refused (the cell keeps its node and
// no box stays over the row), and a button that would read the route does nothing; Tab
// enters a sound node and moves on.
TEST_F(RouteTabWindow, ANodeLeftOpenIsEnteredWhenTheFocusMoves)
{
    ShowRouteWithAppendedLink();
    ASSERT_EQ(job->grdRoute->Rows(), 3);
    job->activateWindow();
    QApplication::processEvents();
    FlexGrid* grid = job->grdRoute;
    QLineEdit* box = job->txtgrdSections;
    const auto before = gRouteLinks;
    const std::vector<std::string> row2 = Row(2);

    grid->SetRow(2);
    grid->SetCol(3);
    grid->setFocus();
    test::TypeIntoCell(grid, box, "114");
    ui.Answer(vbOK);
    test::ClickCell(*grid, 1, 2);
    EXPECT_EQ(ui.MessageTexts().back(),
              "The node you have just entered is not valid for this route.  Please press ENTER and try again.");
    EXPECT_EQ(Row(2), row2);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(gRouteLinks, before);
    RenderToPng(job, "route-tab-node-refused");

    grid->SetRow(2);
    grid->SetCol(3);
    test::TypeIntoCell(grid, box, "3");
    ui.Answer(vbOK);
    const size_t boxes = ui.Shown().size();
    Button("cmdDispFullRoute")->click();
    EXPECT_EQ(ui.Shown().size(), boxes + 1);
    EXPECT_EQ(Row(2), row2);
    EXPECT_FALSE(box->isVisible());

    grid->SetRow(2);
    grid->SetCol(2);
    test::TypeIntoCell(grid, box, row2[1].c_str());
    test::PressTab(box);
    EXPECT_EQ(ui.Shown().size(), boxes + 1);
    EXPECT_EQ(Row(2), row2);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(gRouteLinks, before);
}

TEST_F(RouteTabWindow, EditAnotherRouteAsksAgainAfterNoAndAClosedListCancelsAnInsert)
{
    StartProgram();
    job->SetTab(2);
    ui.Clear();
    PickRoute("14");
    Button("cmdStandardRoute")->click();

    // Insert Section, the link list closed by its close box: as Cancel.
    ui.Dialog("frmSelectLinkOrRoute", [] {
        gInsertChoice = 2;
        return 1;
    });
    ui.OpenDialog("frmSelectKVL");
    WhenOpen<frmSelectKVL>([](frmSelectKVL* list) {
        EXPECT_TRUE(list->cmdKVLDBcancel->isHidden());
        list->close();
    });
    const auto links = gRouteLinks;
    const auto header = gRouteHeader;
    job->grdRoute->SetRow(0);
    Button("cmdInsertSection")->click();
    EXPECT_EQ(gRouteLinks, links);
    EXPECT_EQ(gRouteHeader, header);
    EXPECT_EQ(job->grdRoute->Rows(), 2);

    // Edit Another Route, offered while a standard route of the database is edited: No opens
    // the list again, the route chosen first already loaded.
    gEditStdRouteMode = true;
    StandardRouteEditorLoad();
    ui.Clear();
    ui.Dialog("frmSelectKVR", [] {
        RouteListOk({"31", "Tallow Creek Road B31: Corrin - Tallow Creek", "4"});
        return int(QDialog::Accepted);
    });
    ui.Answer(vbNo);
    ui.Dialog("frmSelectKVR", [] {
        EXPECT_EQ(gRouteHeader.RouteNumber, "31");
        RouteListOk({"208", "Mallee Road C208: Mallee Rd Junction - Stony Creek", "3"});
        return int(QDialog::Accepted);
    });
    ui.Answer(vbYes);
    ui.Dialog("frmEditStandardRoute", [] { return 0; });
    Button("cmdEditAnotherRoute")->click();
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"Are you sure that this the route you want to edit?",
                                                           "Are you sure that this the route you want to edit?"}));
    EXPECT_EQ(gRouteHeader.RouteNumber, "208");
    EXPECT_EQ(ui.Pending(), 0u);
}

TEST_F(RouteTabWindow, AnEditorSavesARouteDeletesItAndALinkAndClearsTheRoute)
{
    WriteSecurityFile("someone else", GetWindowsUserName() + "\r\n"); // an editor
    StartProgram();
    job->SetTab(2);
    ui.Clear();

    // Link 007008 on its own; "7" in column 2 pads to 007, asks nothing on row 1, moves on.
    PickLink("007008");
    Button("cmdAppendLink")->click();
    TypeNode(1, 2, "7");
    EXPECT_EQ(job->grdRoute->TextMatrix(1, 2), "007");
    EXPECT_EQ(job->grdRoute->Col(), 3);
    EXPECT_TRUE(ui.Shown().size() == 1u); // the list only

    // Saved as the new standard route 99.
    job->txtRouteNumber->setText("99");
    job->txtKVRouteName->setText("Coach Creek spur");
    ui.Answer(vbOK);
    Button("cmdSaveToDatabase")->setEnabled(true);
    Button("cmdSaveToDatabase")->click();
    const auto lines = [&](const char* file) { return ReadAllLines(install.database / file); };
    auto kvr1 = lines("KVR1.txt"), kvr2 = lines("KVR2.txt");
    EXPECT_EQ(kvr1.back(), "\"99\",\"Coach Creek spur\",\"1\"");
    EXPECT_EQ(kvr2.back(), "\"99\",\"1\",\"007008\"");

    // The main window's "Delete a KV Route from the data base": modeless, Delete with rights.
    main->mnuDeleteKVR_Click();
    auto* routes = main->findChild<frmSelectKVR*>();
    ASSERT_TRUE(routes);
    EXPECT_FALSE(routes->isModal());
    routes->grdKVRList->SetRow(RowOf(routes->grdKVRList, "99"));
    ui.Answer(vbOK);
    routes->cmdKVStdRDelete->click();
    EXPECT_EQ(lines("KVR1.txt").size(), kvr1.size() - 1);
    EXPECT_EQ(lines("KVR2.txt").size(), kvr2.size() - 1);
    EXPECT_EQ(RowOf(routes->grdKVRList, "99"), -1);
    routes->close();

    // "Delete a link": the link and its reverse go; Cancel hides the list, which opens again in pick mode.
    const size_t linkCount = lines("KVL1.txt").size();
    main->mnuDeleteLink_Click();
    frmSelectKVL& links = LinkListForm(main);
    EXPECT_TRUE(links.DeleteMode());
    EXPECT_TRUE(links.cmdKVLDBOK->isHidden());
    links.grdKVLList->SetRow(RowOf(links.grdKVLList, "007008"));
    ui.Answer(vbYes);
    links.cmdKVLDBDelete->click();
    EXPECT_EQ(ui.Shown().back().text, "Are you sure you want to delete link 007008");
    EXPECT_EQ(lines("KVL1.txt").size(), linkCount - 2);
    EXPECT_EQ(RowOf(links.grdKVLList, "008007"), -1);
    links.cmdKVLDBcancel->click();
    EXPECT_FALSE(links.isVisible());
    EXPECT_FALSE(LinkListForm(main).DeleteMode());

    // Clear Route Data: the route goes, and the last analysis's envelopes and solver output
    // in the temporary-files folder, nothing else.
    for (const char* file : {"A.ENV", "b.out", "keep.txt"}) test::TempInstall::Write(install.temp / file, "x");
    test::TempInstall::Write(install.database / "C.ENV", "x");
    ui.Answer(vbYes);
    Button("cmdNewRoute")->click();
    EXPECT_EQ(gRouteHeader.NumLinks, 0);
    EXPECT_EQ(job->grdRoute->Rows(), 1);
    EXPECT_FALSE(fs::exists(install.temp / "A.ENV"));
    EXPECT_FALSE(fs::exists(install.temp / "b.out"));
    EXPECT_TRUE(fs::exists(install.temp / "keep.txt"));
    EXPECT_TRUE(fs::exists(install.database / "C.ENV"));
    EXPECT_EQ(ui.Pending(), 0u);
}

} // namespace
} // namespace orvex
