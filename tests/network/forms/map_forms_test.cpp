/*
 * Drives the map window, the structure list and the ad hoc dialog over a private copy of the demo
 * database. Mouse presses are aimed at hot spots looked up in the map index, and what is picked or
 * typed gathers as text in the window. OK turns that text into the global route header and links,
 * which the tests then read back. The copy has to exist before a window opens, and the windows
 * have to go before the base fixture cleans up.
 */
#include "network/forms/frmAddExtraPlans.h"
#include "network/forms/frmCreatePlanList.h"
#include "network/forms/frmSelectRouteFromMaps.h"
#include "platform/qt/render_png.h"
#include "store/database_fixture.h"
#include "store/routes.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace orvex::test {
namespace {

// The demo database with its maps.
class DemoMapForms : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because Db gives paths inside the installation it makes.
        // The copy below takes plain files only, not subfolders, and throws if a file of the same
        // name is already there.
        DatabaseTest::SetUp();
        const std::filesystem::path demo = std::filesystem::path(ORVEX_DATA) / "Database";
        for (const auto& entry : std::filesystem::directory_iterator(demo))
            if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), Db(entry.path().filename().string()));
        // Read from the copy, so the test aims by the same index as the window.
        index = ParseMapIndex(TempInstall::Read(Db(kMapIndexFileName))).spots;
    }
    void TearDown() override
    {
        // Deleting one window may destroy another that it owns. The guarded pointers turn null
        // when that happens, so no window is deleted twice.
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) windows.emplace_back(w);
        for (const QPointer<QWidget>& w : windows) delete w.data();
        DatabaseTest::TearDown();
    }
    // The centre of the hot spot of `value` on picture `map`, in pixels.
    QPointF Centre(const std::string& map, const std::string& value) const
    {
        // Spots are stored as fractions of the picture: Left 0.2 and Right 0.4 give a point 0.3 of
        // the way across. The picture must match as well as the value, since the same node may be
        // on several maps.
        for (const MapHotSpot& s : index)
            if (s.MapId == map && s.Value == value)
                return {(s.Left + s.Right) / 2 * kMapAreaWidth, (s.Top + s.Bottom) / 2 * kMapAreaHeight};
        // A missing spot fails the test but does not stop it; the caller goes on with the point 0,
        // 0.
        ADD_FAILURE() << "no hot spot " << value << " on " << map;
        return {};
    }
    static void Press(QWidget* area, QPointF at, Qt::MouseButton button)
    {
        // Only the press is sent, with no release, as the window acts on the press. The button is
        // passed twice: as the one that changed and as the ones now held.
        QMouseEvent event(QEvent::MouseButtonPress, at, area->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(area, &event);
    }
    std::vector<MapHotSpot> index;
};

TEST_F(DemoMapForms, PickingOnTheDemoMapsBuildsTheRoute)
{
    // The job form, as far as the maps window asks things of it.
    struct JobForm : JobEntryHooks {
        // Counts the calls, so that the end of the test can tell one redraw from none or several.
        // This local object hides the jobForm that the last test uses.
        int fullRoutes = 0;
        void DisplayFullRoute() override { ++fullRoutes; }
    } jobForm;
    RegisterJobEntryForm(&jobForm);
    ShowSelectRouteFromMaps(nullptr);
    frmSelectRouteFromMaps* maps = frmSelectRouteFromMaps::Current();
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(maps->CurrentMapId(), "00");
    EXPECT_FALSE(maps->cmdShowMainMap->isEnabled());
    EXPECT_EQ(maps->picMapWindow->size(), QSize(kMapAreaWidth, kMapAreaHeight));
    RenderToPng(maps, "frmSelectRouteFromMaps-index");

    // A right click on a map link does nothing; a left click opens the map.
    Press(maps->picMapWindow, Centre("00", "01"), Qt::RightButton);
    // The picture is checked after each button on the same point, so the button alone makes the
    // difference.
    EXPECT_EQ(maps->CurrentMapId(), "00");
    Press(maps->picMapWindow, Centre("00", "01"), Qt::LeftButton);
    EXPECT_EQ(maps->CurrentMapId(), "01");
    EXPECT_TRUE(maps->cmdShowMainMap->isEnabled());

    Press(maps->picMapWindow, Centre("01", "14"), Qt::LeftButton);
    Press(maps->picMapWindow, Centre("01", "101"), Qt::LeftButton);
    EXPECT_EQ(maps->txtRouteNumb->text(), "14");
    EXPECT_EQ(maps->txtFromNode->text(), "101");
    // With a route and a start node already picked, the second node completes the section and
    // writes it to the list.
    Press(maps->picMapWindow, Centre("01", "103"), Qt::LeftButton);
    EXPECT_EQ(maps->txtRouteList->toPlainText(), "14, 101 - 103\n");
    // This time the node comes before its route. The first two picks may come in either order, and
    // the line still reads route, start, end.
    Press(maps->picMapWindow, Centre("01", "110"), Qt::LeftButton);
    Press(maps->picMapWindow, Centre("01", "31"), Qt::LeftButton);
    Press(maps->picMapWindow, Centre("01", "113"), Qt::LeftButton);
    EXPECT_EQ(maps->txtRouteList->toPlainText(), "14, 101 - 103\n31, 110 - 113\n");
    // A node of another map's place on this picture, and a press on nothing, do nothing.
    Press(maps->picMapWindow, QPointF(2, 2), Qt::LeftButton);
    // Zero means no section is half picked: the last one was complete and this press hit no spot.
    EXPECT_EQ(maps->PickState(), 0);
    RenderToPng(maps, "frmSelectRouteFromMaps-map01");

    // Right click on a route: its links and structures.
    Press(maps->picMapWindow, Centre("01", "31"), Qt::RightButton);
    // A right press opens the details of the route and leaves the picks alone, as the route list
    // at the end shows.
    frmShowStdRouteDetails* details = frmShowStdRouteDetails::Current();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->windowTitle(), "ROUTE 31:  Tallow Creek Road B31: Corrin - Tallow Creek");
    ASSERT_GT(details->lstRouteDetails->count(), 1);
    EXPECT_EQ(details->lstRouteDetails->item(0)->text(), "Corrin - Sandy Creek");
    RenderToPng(details, "frmShowStdRouteDetails");
    // Nothing selected: nothing happens.
    details->cmdViewPlanDetails->click();
    EXPECT_FALSE(gPlanFromRoute);

    // A map link works from any picture that has one, not just the main map, and the sections
    // already picked survive the change.
    Press(maps->picMapWindow, Centre("01", "02"), Qt::LeftButton);
    EXPECT_EQ(maps->CurrentMapId(), "02");
    RenderToPng(maps, "frmSelectRouteFromMaps-map02");
    maps->cmdShowMainMap->click();
    EXPECT_EQ(maps->CurrentMapId(), "00");

    maps->cmdOK->click();
    // Lets the events left by OK run before asking whether the window is gone.
    QApplication::processEvents();
    EXPECT_EQ(frmSelectRouteFromMaps::Current(), nullptr) << "closed after a good OK";
    // Trimmed of blanks only: the last line break stays.
    EXPECT_EQ(gMapRouteList, "14, 101 - 103\r\n31, 110 - 113\r\n");
    // Both routes are loaded whole, 8 links of route 14 and then 4 of route 31, and Included marks
    // the part picked. From 101 to 103 takes links 1 and 2 but not 3.
    ASSERT_EQ(gRouteHeader.NumLinks, 12);
    EXPECT_EQ(gRouteLinks[1].LinkNumber, "101102");
    EXPECT_TRUE(gRouteLinks[2].Included);
    EXPECT_FALSE(gRouteLinks[3].Included);
    // Link 9 is the first of route 31 and ends at 110, where the section starts, so it is left out
    // and link 10 is the first one in. The arrays count from 1.
    EXPECT_EQ(gRouteLinks[9].LinkNumber, "103110");
    EXPECT_FALSE(gRouteLinks[9].Included);
    EXPECT_TRUE(gRouteLinks[10].Included);
    EXPECT_EQ(gRouteLinks[12].SectionNumber, 2);
    EXPECT_EQ(jobForm.fullRoutes, 1) << "the job form shows the whole route built";
    // The hooks object is local to this test, so it is unregistered before it goes out of scope.
    RegisterJobEntryForm(nullptr);
}

TEST_F(DemoMapForms, EnterStepsThroughTheBoxesAndIsNeverTyped)
{
    ShowSelectRouteFromMaps(nullptr);
    frmSelectRouteFromMaps* maps = frmSelectRouteFromMaps::Current();
    ASSERT_NE(maps, nullptr);
    // The event carries "\r" as its text, as a real Enter does, so a box that took it for a
    // character would show it.
    auto enter = [](QWidget* box) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(box, &press);
    };
    maps->txtRouteNumb->setText("14");
    maps->txtFromNode->setText("1");
    maps->txtToNode->setText("5");
    // Enter in the last box adds the section to the list. The end node, 5, is remembered as the
    // start of the next one.
    enter(maps->txtToNode);
    maps->txtRouteNumb->setText("31");
    enter(maps->txtRouteNumb);
    EXPECT_EQ(maps->txtFromNode->text(), "5");
    maps->txtToNode->setText("12");
    enter(maps->txtToNode);
    EXPECT_EQ(maps->txtRouteList->toPlainText(), "14, 1 - 5\n31, 5 - 12\n");
    maps->cmdClearList->click();
    EXPECT_TRUE(maps->txtRouteList->toPlainText().isEmpty());
    maps->cmdCancel->click();
}

TEST_F(DemoMapForms, TheStructureListDialogBuildsTheSelectedRoute)
{
    frmCreatePlanList dialog;
    // The dialog is built directly and not through a Show function, so its load handler is called
    // by hand.
    dialog.Form_Load();
    EXPECT_EQ(dialog.cboSelectPBSNetwork->currentIndex(), 0);
    dialog.cmdAllBridgesInDB->click();
    EXPECT_TRUE(dialog.cmdAllBridgesInDB->isHidden());
    EXPECT_EQ(dialog.lblTotalNumPlans->text(), "Total number of structures in list = 41");
    EXPECT_TRUE(dialog.txtPlans->toPlainText().startsWith("0456\n0457\n1021\n"));
    dialog.resize(620, 400);
    RenderToPng(&dialog, "frmCreatePlanList");

    // Queued ahead because the question is answered inside a click.
    ui.Answer(vbYes);
    dialog.cboSelectPBSNetwork->setCurrentIndex(1);
    dialog.cmdLoadPBSnetwork->click();
    EXPECT_EQ(dialog.NetworkName(), "PBS-Level1A");
    EXPECT_FALSE(dialog.txtPlans->toPlainText().isEmpty());
    dialog.cmdOK->click();
    EXPECT_EQ(gRouteHeader.RouteNumber, "PBS-Level1A");
    // A list of structures belongs to no real link, so it is stored under the made-up link number
    // 999999.
    EXPECT_EQ(gRouteLinks[1].LinkNumber, "999999");
    EXPECT_GT(gRouteLinks[1].NumStructures, 0);

    // The engineer's file, chosen through the scripted file chooser.
    TempInstall::Write(Db("mine.txt"), "My list\r\n66 02\r\n1021\r\n");
    frmCreatePlanList second;
    second.Form_Load();
    // A new dialog opens on the network that the first one left in the route header.
    EXPECT_EQ(second.cboSelectPBSNetwork->currentText(), "PBS-Level1A");
    const QString listed = second.txtPlans->toPlainText();
    // An empty path plays a cancelled file chooser.
    ui.Answer(vbYes).PickFile("");
    second.cmdReadPlansFromFile->click();
    EXPECT_EQ(second.txtPlans->toPlainText(), listed) << "cancelled: nothing read";
    EXPECT_EQ(ui.Shown().back().kind, ShownBox::FileChooser);
    EXPECT_EQ(ui.Shown().back().text, "Read structure numbers from text file");
    ui.Answer(vbYes).PickFile(Db("mine.txt"));
    second.cmdReadPlansFromFile->click();
    // The file's first line, "My list", is a title and is not read as a structure. The blank
    // inside "66 02" stays in the box and is dropped only when the number is looked up, so the
    // message below says 6602.
    EXPECT_EQ(second.txtPlans->toPlainText(), "66 02\n1021");
    ui.Answer(vbNo);
    second.cmdOK->click();
    EXPECT_EQ(ui.MessageTexts().back(), "The following structure numbers do not exist:\r\n" + std::string(30, ' ') +
                                            "6602\r\n\r\nDo you want to continue with the analysis?");
    EXPECT_EQ(gRouteHeader.RouteNumber, "PBS-Level1A") << "No keeps the route";
}

TEST_F(DemoMapForms, TheAdhocDialogAddsAndCancelPutsTheRoutesListBack)
{
    ShowAddExtraPlans(nullptr);
    frmAddExtraPlans* dialog = frmAddExtraPlans::Current();
    ASSERT_NE(dialog, nullptr);
    dialog->txtExtraPlansList->setText("1021, 2301");
    RenderToPng(dialog, "frmAddExtraPlans");
    dialog->cmdOK->click();
    // The ad hoc structures go into a link of their own at the end of the route, marked XXXYYY.
    EXPECT_EQ(gRouteLinks[gRouteHeader.NumLinks].LinkNumber, "XXXYYY");
    EXPECT_EQ(gJobOptions.ExtraStructures, "1021, 2301");
    QApplication::processEvents();

    ShowAddExtraPlans(nullptr);
    dialog = frmAddExtraPlans::Current();
    ASSERT_NE(dialog, nullptr);
    // The dialog opens with the text accepted last time, which is also what Cancel has to bring
    // back.
    EXPECT_EQ(dialog->txtExtraPlansList->text(), "1021, 2301");
    dialog->txtExtraPlansList->setText("nope");
    ui.Answer(vbOK);
    dialog->cmdOK->click();
    // The typed "nope" is looked up, and reported, in capitals.
    EXPECT_EQ(ui.MessageTexts().back(), "The following structure numbers do not exist: NOPE; ");
    dialog->cmdCancel->click();
    // The refused text is dropped and the job form has the list accepted earlier.
    EXPECT_EQ(jobForm.extraStructures, "1021, 2301");
}

} // namespace
} // namespace orvex::test
