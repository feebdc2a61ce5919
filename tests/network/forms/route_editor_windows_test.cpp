// The route editors offscreen, in the main window over a copy of the demo installation:
// the manual entry typed with Enter, the standard-route editor and the creation panel
// ending in the route files, and the extra-roads dialog. Each window is rendered to PNG
// when ORVEX_SCREENSHOTS names a folder.
#include "app/forms/startup_fixture.h"

#include "network/forms/frmAddExtraRoad.h"
#include "network/forms/frmEditStandardRoute.h"
#include "network/forms/frmManually.h"
#include "network/forms/frmRouteCreationOptions.h"
#include "network/forms/frmRouteCreationPanel.h"
#include "network/forms/frmSelectKVR.h"
#include "network/forms/frmSelectRouteFromMaps.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/control_events.h"
#include "platform/qt/render_png.h"
#include "support/route_creation.h"
#include "support/when_open.h"
#include "platform/record_file.h"
#include "store/job.h"
#include "store/links.h"
#include "store/routes.h"
#include "store/security.h"
#include "store/settings.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

namespace orvex {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

using test::WhenOpen;

class RouteEditorWindows : public test::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        fs::copy(fs::path(ORVEX_DATA) / "Database", install.database,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        WriteSecurityFile("kmorris");
        StartProgram();
        gEditPrivilege = true;
    }
    static void Type(QWidget* box, const std::string& keys)
    {
        box->setFocus();
        for (const char key : keys) QApplication::sendEvent(box, MakeKeyEvent(key).get());
    }
    static void Enter(QLineEdit* box, const std::string& text)
    {
        box->setText(QString::fromStdString(text));
        Type(box, "\r");
    }
    static void Escape(QWidget* w)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    static Strings Included()
    {
        Strings numbers;
        for (int i = 1; i <= gRouteHeader.NumLinks; ++i)
            if (gRouteLinks[i].Included) numbers.push_back(gRouteLinks[i].LinkNumber);
        return numbers;
    }
    Strings Lines(const char* name) const { return ReadAllLines(install.database / name); }
    // "Save Route to Database" as the Route tab runs it, confirmed.
    void SaveRoute()
    {
        ui.Answer(vbOK);
        ASSERT_TRUE(SaveRouteData());
    }
};

TEST_F(RouteEditorWindows, ManualChainOfTwoStandardRoutesTypedWithEnter)
{
    job->SetTab(2);
    frmManually form(job, job);
    form.Form_Load();
    form.show();

    Enter(form.Text1, "14");
    EXPECT_EQ(form.Text2->text(), "101");
    EXPECT_EQ(form.Text3->text(), "109");
    EXPECT_EQ(form.focusWidget(), form.Text2);
    EXPECT_EQ(form.Text2->selectedText(), "101");
    Enter(form.Text2, "105");
    Enter(form.Text3, "0103"); // the last three characters: against the route's direction
    EXPECT_EQ(Included(), (Strings{"105104", "104103"}));
    EXPECT_EQ(form.Text1->text(), "");
    EXPECT_EQ(form.focusWidget(), form.Text1);

    Enter(form.Text1, "31");
    EXPECT_EQ(form.Text2->text(), "103"); // the end accepted before, not route 14's last node
    Type(form.Text2, "\r");
    Enter(form.Text3, "112");
    EXPECT_EQ(Included(), (Strings{"105104", "104103", "103110", "110111", "111112"}));
    EXPECT_EQ(gRouteLinks[9].SectionNumber, 2);
    // The diagram shows the section just entered, not the grid's current row.
    EXPECT_EQ(gSelectedSection, 2);
    EXPECT_EQ(gSelectedSectionRoute, "31");
    RenderToPng(&form, "frmManually");
    RenderToPng(job, "frmManually_job_form");

    // Escape does not close it; Exit shows the whole route.
    Escape(form.Text1);
    EXPECT_TRUE(form.isVisible());
    form.cmdOK->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(gShowSelectedSection); // the whole route
    EXPECT_TRUE(ui.MessageTexts().empty());
}

TEST_F(RouteEditorWindows, ManualEntryCloseBoxLeavesTheSectionOfTheFirstBox)
{
    frmManually form(job, job);
    form.Form_Load();
    form.show();
    Enter(form.Text1, "208"); // never completed with nodes: the whole route stays a section
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(gShowSelectedSection);
    EXPECT_EQ(gSelectedSectionRoute, "208");
    EXPECT_EQ(Included(), (Strings{"120121", "121122", "122123"}));
}

TEST_F(RouteEditorWindows, EditorAcceptThenSaveWritesTheRouteFiles)
{
    gRouteHeader.RouteNumber = "31";
    gRouteHeader.RouteName = "Tallow Creek Road B31: Corrin - Tallow Creek";
    gRouteHeader.NumLinks = 4;
    ASSERT_TRUE(LoadStandardRoute());
    gEditStdRouteMode = true;
    frmEditStandardRoute form(job);
    form.Form_Load();
    form.show();
    EXPECT_EQ(form.txtLinksInRoute->toPlainText(), "103 - 110\n110 - 111\n111 - 112\n112 - 113\n");
    EXPECT_FALSE(job->Button("cmdStandardRoute")->isEnabled());
    EXPECT_FALSE(job->Button("cmdNewRoute")->isEnabled());
    EXPECT_FALSE(job->Button("cmdEditAnotherRoute")->isHidden());
    EXPECT_TRUE(job->Button("cmdSelectedStructures")->isHidden());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    Escape(form.txtStndRouteName);
    EXPECT_TRUE(form.isVisible());
    Type(form.txtStndRouteNumber, "\"");
    EXPECT_EQ(form.txtStndRouteNumber->text(), "31");

    form.txtStndRouteNumber->setText("31B");
    form.txtStndRouteName->setText("Tallow Creek Road: Corrin - Wattle Flat");
    form.txtLinksInRoute->setPlainText("103 - 110\n\n110-111\n 111 - 11\n");
    RenderToPng(&form, "frmEditStandardRoute");
    ui.Answer(vbOK);
    form.cmdAcceptButton->click();
    EXPECT_EQ(ui.MessageTexts().back(), "Link 11111 does not exist");
    EXPECT_TRUE(form.isVisible());
    form.txtLinksInRoute->setPlainText("103 - 110\n\n110-111\n 111 - 112\n");
    form.cmdAcceptButton->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(job->Button("cmdSaveToDatabase")->isEnabled());
    EXPECT_TRUE(gEditStdRouteMode);
    EXPECT_EQ(Included(), (Strings{"103110", "110111", "111112"}));

    SaveRoute();
    EXPECT_EQ(Lines("KVR1.txt").back(), "\"31B\",\"Tallow Creek Road: Corrin - Wattle Flat\",\"3\"");
    const Strings routeLinks = Lines("KVR2.txt");
    EXPECT_EQ(Strings(routeLinks.end() - 3, routeLinks.end()),
              (Strings{"\"31B\",\"1\",\"103110\"", "\"31B\",\"2\",\"110111\"", "\"31B\",\"3\",\"111112\""}));
}

TEST_F(RouteEditorWindows, EditARouteFromTheMenuThroughTheListAndSaveIt)
{
    ui.OpenDialog("frmSelectKVR").Answer(vbYes).OpenDialog("frmEditStandardRoute");
    WhenOpen<frmSelectKVR>([](frmSelectKVR* list) {
        list->grdKVRList->SetRow(3); // 14, 14A, 31, 208 by number
        list->cmdKVStdROK->click();
        WhenOpen<frmEditStandardRoute>([](frmEditStandardRoute* editor) {
            EXPECT_EQ(editor->txtStndRouteNumber->text(), "31");
            editor->txtLinksInRoute->setPlainText("103 - 110\n110 - 111\n");
            editor->cmdAcceptButton->click();
        });
    });
    main->mnuEditStdRouteFromDB_Click();
    EXPECT_TRUE(gEditStdRouteMode);
    EXPECT_TRUE(job->Button("cmdSaveToDatabase")->isEnabled());
    RenderToPng(job, "frmEditStandardRoute_job_form");
    ui.Answer(vbYes).Answer(vbOK); // the route number exists: overwrite it
    job->Button("cmdSaveToDatabase")->click();
    const Strings routes = Lines("KVR1.txt");
    EXPECT_EQ(routes.back(), "\"31\",\"Tallow Creek Road B31: Corrin - Tallow Creek\",\"2\"");
    EXPECT_EQ(std::count(routes.begin(), routes.end(), routes.back()), 1);
    const Strings routeLinks = Lines("KVR2.txt");
    EXPECT_EQ(Strings(routeLinks.end() - 3, routeLinks.end()),
              (Strings{"\"208\",\"3\",\"122123\"", "\"31\",\"1\",\"103110\"", "\"31\",\"2\",\"110111\""}));
    EXPECT_EQ(routeLinks.size(), 24u - 2u);
}

TEST_F(RouteEditorWindows, EditorCancelEndsEditingAndGivesTheButtonsBack)
{
    gEditStdRouteMode = true;
    frmEditStandardRoute form(job);
    form.Form_Load();
    form.show();
    form.cmdCancel->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(gEditStdRouteMode);
    EXPECT_FALSE(job->Button("cmdSaveToDatabase")->isEnabled());
    EXPECT_TRUE(job->Button("cmdStandardRoute")->isEnabled());
    EXPECT_TRUE(job->Button("cmdEditAnotherRoute")->isHidden());
}

TEST_F(RouteEditorWindows, CreateAStandardRouteFromNodePairsThenSaveIt)
{
    ui.OpenDialog("frmRouteCreationOptions").OpenDialog("frmRouteCreationPanel");
    WhenOpen<frmRouteCreationOptions>([](frmRouteCreationOptions* chooser) {
        EXPECT_TRUE(chooser->optCreateFromLinks->isChecked());
        RenderToPng(chooser, "frmRouteCreationOptions");
        chooser->cmdOKbutton->click();
        WhenOpen<frmRouteCreationPanel>([](frmRouteCreationPanel* panel) {
            Escape(panel->txtRouteNumber);
            EXPECT_TRUE(panel->isVisible());
            panel->txtRouteNumber->setText("60");
            panel->txtRouteDescription->setText("Arlen - Corrin Gorge");
            panel->txtStartNode->setText("101");
            panel->txtEndNode->setText("102");
            panel->cmdAddToListButn->click();
            panel->txtEndNode->setText("103");
            panel->cmdAddToListButn->click();
            panel->txtEndNode->setText("104");
            panel->cmdAddToListButn->click();
            EXPECT_EQ(panel->txtStartNode->text(), "104");
            EXPECT_EQ(panel->lstLinksInRoute->count(), 3);
            RenderToPng(panel, "frmRouteCreationPanel");
            panel->cmdOKbutton->click();
        });
    });
    main->Toolbar1_ButtonClick(17);
    EXPECT_EQ(gRouteCreationChoice, 1);
    EXPECT_TRUE(gStdRouteMode);
    EXPECT_EQ(gRouteHeader.RouteNumber, "60");
    EXPECT_EQ(gJobID.RouteDescription, "Arlen - Corrin Gorge");
    EXPECT_EQ(Included(), (Strings{"101102", "102103", "103104"}));
    EXPECT_EQ(gRouteLinks[3].FullName, "Corrin - Corrin Gorge");
    EXPECT_EQ(LinkPlanNumber(2, 3), "8101"); // the structures of the links are loaded

    SaveRoute();
    EXPECT_EQ(Lines("KVR1.txt").back(), "\"60\",\"Arlen - Corrin Gorge\",\"3\"");
    EXPECT_EQ(Lines("KVR2.txt").back(), "\"60\",\"3\",\"103104\"");
}

// A standard route is being built (the first panel cancelled), the engineer types a
// route name and opens the maps, which remember it as the whole route's name, closes
// them, and builds the route in the creation panel instead: "Save Route to Database"
// stores the route just built under its own number and name, not the remembered name.
TEST_F(RouteEditorWindows, SaveStoresTheRouteJustBuiltNotARememberedOne)
{
    test::CreateRoute60FromLinks(ui, *main, false);
    ASSERT_TRUE(job->Button("cmdSaveToDatabase")->isEnabled());
    job->txtKVRouteName->setText("Remembered road");
    gMapResolutionSet = true;
    job->Button("cmdSelectFromMaps")->click();
    ASSERT_NE(frmSelectRouteFromMaps::Current(), nullptr);
    frmSelectRouteFromMaps::Current()->close();

    test::CreateRoute60FromLinks(ui, *main);
    EXPECT_EQ(job->txtKVRouteName->text(), "Arlen - Corrin Gorge");
    EXPECT_EQ(job->txtRouteNumber->text(), "60");
    const Strings before = Lines("KVR1.txt");
    ui.Answer(vbOK);
    ASSERT_TRUE(job->Button("cmdSaveToDatabase")->isEnabled());
    job->Button("cmdSaveToDatabase")->click();
    const Strings after = Lines("KVR1.txt");
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.back(), "\"60\",\"Arlen - Corrin Gorge\",\"1\"");
    EXPECT_EQ(Lines("KVR2.txt").back(), "\"60\",\"1\",\"101102\"");
    for (const std::string& line : after) EXPECT_EQ(line.find("Remembered road"), std::string::npos) << line;
}

// First thing after a start, with the KV number and company mandatory: the route built in
// the creation panel is on the Route tab after its OK, with no warning about the job's KV
// number and company (the refresh for a standard route has just emptied both); and so again
// the second time, after the question that clears the route built before.
TEST_F(RouteEditorWindows, AStandardRouteBuiltFirstThingAfterAStartIsOnTheRouteTab)
{
    gDefaults.Mandatory = true;
    for (const int time : {1, 2}) {
        SCOPED_TRACE(time);
        ui.Clear();
        Strings boxes;
        if (time == 2) {
            ui.Answer(vbYes);
            boxes.push_back("Warning! The current KV Application data will be cleared. Do you want to continue?");
        }
        test::CreateRoute60FromLinks(ui, *main);
        EXPECT_EQ(ui.MessageTexts(), boxes);
        EXPECT_EQ(job->SSTabMain->currentIndex(), 2);
        EXPECT_EQ(job->txtKVRouteName->text(), "Arlen - Corrin Gorge");
        EXPECT_EQ(job->txtRouteNumber->text(), "60");
        EXPECT_EQ(Included(), (Strings{"101102"}));
        ASSERT_EQ(job->grdRoute->Rows(), 2);
        EXPECT_EQ(job->grdRoute->TextMatrix(1, 1), "60");
        if (time == 1) RenderToPng(job, "standard_route_built_first_thing");
    }
}

// First thing after a start, with the KV number and company mandatory: Route > Edit a standard
// KV route in database puts the route chosen (14) on the Route tab with no warning about the
// job's KV number and company, and after Accept in the editor "Save Route to Database" is on,
// as it stays when the engineer looks at another tab and comes back.
TEST_F(RouteEditorWindows, AStandardRouteEditedFirstThingAfterAStartIsOnTheRouteTab)
{
    gDefaults.Mandatory = true;
    ui.Clear();
    ui.OpenDialog("frmSelectKVR").Answer(vbYes).OpenDialog("frmEditStandardRoute");
    WhenOpen<frmSelectKVR>([](frmSelectKVR* list) {
        list->grdKVRList->SetRow(1); // 14, 14A, 31, 208 by number
        list->cmdKVStdROK->click();
        WhenOpen<frmEditStandardRoute>([](frmEditStandardRoute* editor) {
            EXPECT_EQ(editor->txtStndRouteNumber->text(), "14");
            editor->cmdAcceptButton->click();
        });
    });
    main->mnuEditStdRouteFromDB_Click();
    const Strings asked{"Are you sure that this the route you want to edit?"};
    EXPECT_EQ(ui.MessageTexts(), asked);
    EXPECT_EQ(job->SSTabMain->currentIndex(), 2);
    EXPECT_EQ(job->txtRouteNumber->text(), "14");
    EXPECT_EQ(Included().size(), 8u);
    ASSERT_EQ(job->grdRoute->Rows(), 2);
    EXPECT_EQ(job->grdRoute->TextMatrix(1, 1), "14");
    EXPECT_TRUE(job->Button("cmdSaveToDatabase")->isEnabled());
    RenderToPng(job, "standard_route_edited_first_thing");

    job->SSTabMain->setCurrentIndex(3);
    job->SSTabMain->setCurrentIndex(2);
    EXPECT_EQ(ui.MessageTexts(), asked);
    EXPECT_EQ(job->SSTabMain->currentIndex(), 2);
    EXPECT_EQ(job->grdRoute->TextMatrix(1, 1), "14");
    EXPECT_TRUE(job->Button("cmdSaveToDatabase")->isEnabled());
}

TEST_F(RouteEditorWindows, ChooserCancelChangesNothing)
{
    ui.OpenDialog("frmRouteCreationOptions");
    WhenOpen<frmRouteCreationOptions>([](frmRouteCreationOptions* chooser) {
        chooser->optCreateFromRoutes->setChecked(true);
        chooser->cmdCancelButton->click();
    });
    main->mnuCreateNonStdRoute_Click();
    EXPECT_EQ(gRouteCreationChoice, 0);
    EXPECT_FALSE(gStdRouteMode);
}

// A new job with a company typed, then a command that makes the job a standard route (Route >
// Create a standard route, its tool-bar button, Route > Edit a standard route from the
// database): the save question comes first. Yes saves the company under the job's number, No
// goes on to the command without saving, and nothing typed asks nothing.
enum StandardRouteCommand { kCreateFromTheMenu, kCreateFromTheToolBar, kEditFromTheDatabase };
enum NewJobTyping { kNothingTyped, kTypedAnsweredYes, kTypedAnsweredNo };

class StandardRouteOverANewJob : public RouteEditorWindows,
                                 public ::testing::WithParamInterface<std::tuple<StandardRouteCommand, NewJobTyping>> {
};

TEST_P(StandardRouteOverANewJob, AsksToSaveTheTypingFirst)
{
    const auto [command, typing] = GetParam();
    main->ShowForm("frmSectionEntry");
    const std::string kv = job->txtKVNumber->text().toStdString();
    ASSERT_FALSE(kv.empty());
    const fs::path applications = install.database / "Application" / "kva1.txt";
    const std::string before = test::TempInstall::Read(applications);
    if (typing != kNothingTyped) Type(job->txtCompanyName, "Acme Test");
    ui.Clear();
    Strings boxes;
    if (typing != kNothingTyped) {
        ui.Answer(typing == kTypedAnsweredYes ? vbYes : vbNo);
        boxes.push_back("Do you wish to first save the KV Application data?");
    }
    if (typing == kTypedAnsweredYes) {
        ui.Answer(vbOK);
        boxes.push_back("Application has been saved");
    }
    bool wentOn = false;
    if (command == kEditFromTheDatabase) {
        ui.OpenDialog("frmSelectKVR");
        WhenOpen<frmSelectKVR>([&](frmSelectKVR* list) {
            wentOn = true;
            list->cmdKVCancel->click();
        });
        main->mnuEditStdRouteFromDB_Click();
    } else {
        ui.OpenDialog("frmRouteCreationOptions");
        WhenOpen<frmRouteCreationOptions>([&](frmRouteCreationOptions* chooser) {
            wentOn = true;
            chooser->cmdCancelButton->click();
        });
        if (command == kCreateFromTheMenu) main->mnuCreateNonStdRoute_Click();
        else main->Toolbar1_ButtonClick(17);
    }
    EXPECT_EQ(ui.MessageTexts(), boxes);
    EXPECT_TRUE(wentOn);
    const std::string after = test::TempInstall::Read(applications);
    if (typing == kTypedAnsweredYes) {
        const std::string record = after.substr(std::min(after.rfind("\"" + kv + "\","), after.size()));
        EXPECT_NE(record.find("\"Acme Test\""), std::string::npos) << after;
    } else {
        EXPECT_EQ(after, before);
    }
}

std::string
StandardRouteOverANewJobName(const ::testing::TestParamInfo<std::tuple<StandardRouteCommand, NewJobTyping>>& info)
{
    static const char* const commands[] = {"CreateFromTheMenu", "CreateFromTheToolBar", "EditFromTheDatabase"};
    static const char* const typings[] = {"NothingTyped", "TypedAnsweredYes", "TypedAnsweredNo"};
    return std::string(typings[std::get<1>(info.param)]) + "_" + commands[std::get<0>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EachStandardRouteCommand, StandardRouteOverANewJob,
                         ::testing::Combine(::testing::Values(kCreateFromTheMenu, kCreateFromTheToolBar,
                                                              kEditFromTheDatabase),
                                            ::testing::Values(kNothingTyped, kTypedAnsweredYes, kTypedAnsweredNo)),
                         StandardRouteOverANewJobName);

TEST_F(RouteEditorWindows, ExtraRoadsTypedAcceptedAndRefilledOnActivation)
{
    gRouteHeader.ExtraRoadStart = "Depot Rd";
    ShowExtraRoads(main, false);
    frmAddExtraRoad* form = ExtraRoadForm(main);
    ASSERT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(form->txtBeginingOfRoute->toPlainText(), "Depot Rd");
    Type(form->txtEndOfRoute, "North Rd [c]/&#\r then Main St");
    EXPECT_EQ(form->txtEndOfRoute->toPlainText(), "North Rd [c] then Main St");
    QApplication::clipboard()->setText("\r\nHill St & Bay Rd");
    form->txtBeginingOfRoute->moveCursor(QTextCursor::End);
    form->txtBeginingOfRoute->paste();
    EXPECT_EQ(form->txtBeginingOfRoute->toPlainText(), "Depot RdHill St  Bay Rd");
    form->txtBeginingOfRoute->setPlainText("Depot Rd");
    RenderToPng(form, "frmAddExtraRoad");
    form->cmdAddExtraRoadOK->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(gRouteHeader.ExtraRoadEnd, "North Rd (C) then Main St");
    EXPECT_EQ(job->txtExtraRoads->text(), "Depot Rd North Rd (C) then Main St");

    // Text typed but not accepted is replaced from the route header at the next activation.
    ShowExtraRoads(main, false);
    form->txtEndOfRoute->setPlainText("typed only");
    gRouteHeader.ExtraRoadStart = "Changed Rd";
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form, &activate);
    EXPECT_EQ(form->txtBeginingOfRoute->toPlainText(), "Changed Rd");
    EXPECT_EQ(form->txtEndOfRoute->toPlainText(), "North Rd (C) then Main St");
    form->cmdAddExtraRoadCancel->click();
    EXPECT_EQ(gRouteHeader.ExtraRoadStart, "Changed Rd");

    // The Analysis menu opens the same dialog, modal.
    ui.OpenDialog("frmAddExtraRoad");
    WhenOpen<frmAddExtraRoad>([form](frmAddExtraRoad* shown) {
        EXPECT_EQ(shown, form);
        shown->cmdAddExtraRoadCancel->click();
    });
    gApplicationSaved = true;
    main->mnuAddRoad_Click();
    EXPECT_FALSE(gApplicationSaved);
    EXPECT_FALSE(form->isVisible());
}

} // namespace
} // namespace orvex
