// A job after a standard route was built or edited for the route database, offscreen in the
// main window over a copy of the demo installation: every command that begins or reads a
// job leaves the standard-route modes, so the Route tab offers the job's own buttons, a tab
// change keeps the job, the extra structures may be added, and a job over routes 31 and 208
// is saved under route 31's number and name with 31's and 208's links. No button or list
// replaces the job's route without a question, and a route name shown or saved is always
// that of the links the job holds.
#include "app/forms/startup_fixture.h"

#include "app/forms/frmSelectKVAppn.h"
#include "app/forms/library_forms.h"
#include "network/adhoc_structures.h"
#include "network/forms/frmEditStandardRoute.h"
#include "network/forms/frmRouteCreationOptions.h"
#include "network/forms/frmSelectKVR.h"
#include "network/forms/frmSelectRouteFromMaps.h"
#include "platform/qt/render_png.h"
#include "platform/record_file.h"
#include "store/form_helpers.h"
#include "store/job.h"
#include "store/security.h"
#include "support/let_it_run.h"
#include "support/route_creation.h"
#include "support/when_open.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <functional>

namespace orvex {
namespace {

namespace fs = std::filesystem;
using Text = std::vector<std::string>;
using test::WhenOpen;

const char* const kRoute31Name = "Tallow Creek Road B31: Corrin - Tallow Creek";
const char* const kRoute208Name = "Mallee Road C208: Mallee Rd Junction - Stony Creek";
const char* const kClearingQuestion =
    "Warning! The current KV Application data will be cleared. Do you want to continue?";

class JobAfterStandardRoute : public test::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        CopyDemoInstallation();
        WriteSecurityFile("kmorris");
        StartProgram();
        gEditPrivilege = true;
        main->ShowForm("frmSectionEntry");
    }

public:
    using StartupFixture::job;
    using StartupFixture::main;
    using StartupFixture::ui;

    QPushButton* Button(const char* name) const { return job->Button(name); }
    static int RowOf(FlexGrid* grid, const std::string& text)
    {
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 0) == text) return r;
        return -1;
    }
    // Route > Delete a KV Route from the data base: the route list, modeless; null when none shows.
    frmSelectKVR* OpenTheListToDeleteRoutes()
    {
        main->mnuDeleteKVR_Click();
        frmSelectKVR* list = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<frmSelectKVR*>(w); l && l->isVisible()) list = l;
        return list;
    }
    // The standard-route list, when it opens modal, takes route `number`.
    void PickRoute(const std::string& number)
    {
        ui.OpenDialog("frmSelectKVR");
        WhenOpen<frmSelectKVR>([number](frmSelectKVR* list) {
            list->grdKVRList->SetRow(RowOf(list->grdKVRList, number));
            emit list->grdKVRList->Click();
            list->cmdKVStdROK->click();
        });
    }
    // Route > Edit a standard KV route in database, route `number`, Yes, "Accept data &
    // redisplay route" (the name box renamed to `rename` when given).
    void EditStandardRoute(const std::string& number, const std::string& rename = "")
    {
        if (gRouteHeader.NumLinks > 0) ui.Answer(vbYes); // the job cleared
        ui.OpenDialog("frmSelectKVR").Answer(vbYes).OpenDialog("frmEditStandardRoute");
        WhenOpen<frmSelectKVR>([number, rename](frmSelectKVR* list) {
            list->grdKVRList->SetRow(RowOf(list->grdKVRList, number));
            list->cmdKVStdROK->click();
            WhenOpen<frmEditStandardRoute>([rename](frmEditStandardRoute* editor) {
                if (!rename.empty()) editor->txtStndRouteName->setText(QString::fromStdString(rename));
                editor->cmdAcceptButton->click();
            });
        });
        main->mnuEditStdRouteFromDB_Click();
    }
    // "Save Route to Database" over a route number the database holds, confirmed.
    void SaveRouteOverItsNumber()
    {
        ui.Answer(vbYes).Answer(vbOK);
        ASSERT_TRUE(Button("cmdSaveToDatabase")->isEnabled());
        Button("cmdSaveToDatabase")->click();
        ASSERT_EQ(ui.MessageTexts().back().rfind("Route data has been saved!", 0), 0u);
    }
    // The saved-application list (opened by `open`) reads application `kv`.
    void ReadFromTheList(const std::function<void()>& open, const std::string& kv)
    {
        open();
        frmSelectKVAppn* list = forms.applications.Window();
        ASSERT_TRUE(list && list->isVisible());
        FlexGrid* grid = list->itGridKVApps;
        const int row = RowOf(grid, kv);
        ASSERT_GT(row, 0) << kv;
        grid->SetRow(row);
        list->cmdLoadApplication_Click();
        ProcessDeletes();
        ASSERT_EQ(gJobID.KVNumber, kv);
    }
    static void Type(QLineEdit* box, const std::string& text)
    {
        box->setFocus();
        box->selectAll();
        for (const char key : text) QApplication::sendEvent(box, MakeKeyEvent(key).get());
    }

    // The Route tab as a job has it: "Analyse Selected Structures" where "Edit Another Route"
    // stands in standard-route editing, the route cleared with "Clear Route Data", nothing
    // saved to the route database, the entry buttons on unless the job is a list of
    // structures, and extra structures welcome.
    void ExpectTheJobsButtons() const
    {
        EXPECT_FALSE(gStdRouteMode);
        EXPECT_FALSE(gEditStdRouteMode);
        EXPECT_TRUE(Button("cmdEditAnotherRoute")->isHidden());
        EXPECT_FALSE(Button("cmdEditAnotherRoute")->isEnabled());
        EXPECT_FALSE(Button("cmdSelectedStructures")->isHidden());
        EXPECT_TRUE(Button("cmdSelectedStructures")->isEnabled());
        EXPECT_TRUE(Button("cmdNewRoute")->isEnabled());
        EXPECT_FALSE(Button("cmdSaveToDatabase")->isEnabled());
        const bool list =
            gRouteHeader.RouteNumber == "NA" || gRouteHeader.RouteNumber.find("PBS-") != std::string::npos;
        for (const NamedCaption& button : kRouteEntryButtons)
            EXPECT_EQ(Button(button.name)->isEnabled(), !list) << button.name;
        EXPECT_EQ(job->txtRouteNumber->isEnabled(), !list);
        EXPECT_EQ(ExtraStructuresRefusal(), "");
    }

    std::string SavedLines(const char* file, const std::string& kv) const
    {
        std::string lines;
        for (const std::string& line : ReadAllLines(install.database / "Application" / file))
            if (line.rfind("\"" + kv + "\",", 0) == 0) lines += line + "\n";
        return lines;
    }
    Text JobLinks() const
    {
        Text links;
        for (int i = 1; i <= gRouteHeader.NumLinks; ++i) links.push_back(gRouteLinks[i].LinkNumber);
        return links;
    }

    // A job over route 31 with route 208 appended, for Beta Cranes, saved as `kv`: the
    // route record names route 31, the route the links begin with, over 31's and 208's
    // links.
    void SaveAJobOver31And208(const std::string& kv)
    {
        job->SSTabMain->setCurrentIndex(2);
        ExpectTheJobsButtons();
        ui.Clear();
        if (gRouteHeader.NumLinks > 0) {
            ui.Answer(vbYes);
            Button("cmdNewRoute")->click();
        }
        PickRoute("31");
        Button("cmdStandardRoute")->click();
        PickRoute("208");
        Button("cmdInsAfter")->click();
        EXPECT_EQ(JobLinks(), (Text{"103110", "110111", "111112", "112113", "120121", "121122", "122123"}));
        EXPECT_EQ(job->txtKVRouteName->text().toStdString(), kRoute31Name);
        EXPECT_EQ(job->txtRouteNumber->text().toStdString(), "31");
        ExpectTheJobsButtons();

        // A look at the other tabs keeps the job.
        job->SSTabMain->setCurrentIndex(0);
        Type(job->txtCompanyName, "Beta Cranes");
        Type(job->txtKVNumber, kv);
        job->SSTabMain->setCurrentIndex(3);
        job->SSTabMain->setCurrentIndex(2);
        EXPECT_EQ(job->txtCompanyName->text().toStdString(), "Beta Cranes");
        EXPECT_EQ(gRouteHeader.NumLinks, 7);
        EXPECT_EQ(job->txtKVRouteName->text().toStdString(), kRoute31Name);
        ExpectTheJobsButtons();

        ui.Answer(vbOK);
        Button("cmdSaveApplicationToDB")->click();
        EXPECT_EQ(ui.MessageTexts().back(), "Application has been saved");
        EXPECT_EQ(ui.Pending(), 0u);
        ExpectSaved31And208(kv);
        // Its route was taken from the list, not built on the maps.
        for (const fs::directory_entry& file : fs::directory_iterator(install.temp))
            EXPECT_EQ(test::TempInstall::Read(file.path()).find("generated from maps"), std::string::npos)
                << file.path();
    }
    void ExpectSaved31And208(const std::string& kv) const
    {
        const std::string route = SavedLines("kvr1.txt", kv);
        EXPECT_EQ(route.rfind("\"" + kv + "\",\"31\",\"" + kRoute31Name + "\",\"7\",", 0), 0u) << route;
        const std::string q = "\"" + kv + "\",\"31\",\"";
        EXPECT_EQ(SavedLines("kvr2.txt", kv),
                  q + "1\",\"103110\",\"31\",\"True\"\n" + q + "2\",\"110111\",\"31\",\"True\"\n" + q +
                      "3\",\"111112\",\"31\",\"True\"\n" + q + "4\",\"112113\",\"31\",\"True\"\n" + q +
                      "5\",\"120121\",\"208\",\"True\"\n" + q + "6\",\"121122\",\"208\",\"True\"\n" + q +
                      "7\",\"122123\",\"208\",\"True\"\n");
    }

    // Neither "Edit Another Route" (hidden on a job's tab, pressed all the same) nor OK in
    // the route list of Route > Delete a KV Route from the data base replaces the job's route
    // without a question; No to it keeps the route, its name and its number.
    void NoClickReplacesTheRouteInSilence()
    {
        const Text links = JobLinks();
        ui.Clear();
        ui.Answer(vbNo);
        job->cmdEditAnotherRoute_Click();
        EXPECT_EQ(ui.MessageTexts(), Text{kClearingQuestion});
        EXPECT_EQ(JobLinks(), links);

        ui.Clear();
        frmSelectKVR* list = OpenTheListToDeleteRoutes();
        ASSERT_NE(list, nullptr);
        list->grdKVRList->SetRow(RowOf(list->grdKVRList, "208"));
        ui.Answer(vbNo);
        list->cmdKVStdROK->click();
        ASSERT_EQ(ui.MessageTexts().size(), 1u);
        EXPECT_EQ(JobLinks(), links);
        EXPECT_TRUE(list->isVisible());
        list->cmdKVCancel->click();
        ProcessDeletes();

        EXPECT_EQ(job->txtKVRouteName->text().toStdString(), kRoute31Name);
        EXPECT_EQ(job->txtRouteNumber->text().toStdString(), "31");
        EXPECT_EQ(ui.Pending(), 0u);
        ExpectTheJobsButtons();
    }

    LibraryForms forms; // the list of saved applications, as the program makes it
};

// ---- The route list's OK over a job's route, and names over links ----------------------------

// OK in the route list of Route > Delete a KV Route from the data base, over a job of routes
// 31 and 208: Yes to the question makes route 208 the job's route, shown and saved under
// 208's number and name.
TEST_F(JobAfterStandardRoute, TheListOpenedToDeleteReplacesAJobsRouteOnlyAfterYes)
{
    SaveAJobOver31And208("KV2001");
    ui.Clear();
    frmSelectKVR* list = OpenTheListToDeleteRoutes();
    ASSERT_NE(list, nullptr);
    list->grdKVRList->SetRow(RowOf(list->grdKVRList, "208"));
    ui.Answer(vbYes);
    list->cmdKVStdROK->click();
    ProcessDeletes();
    EXPECT_EQ(ui.MessageTexts(),
              Text{std::string("WARNING! The route on the Route tab will be replaced by route 208 (") + kRoute208Name +
                   ").\r\nDo you want to continue?"});
    EXPECT_EQ(JobLinks(), (Text{"120121", "121122", "122123"}));
    // A look at the other tabs and back shows and keeps 208's name and number.
    job->SSTabMain->setCurrentIndex(3);
    job->SSTabMain->setCurrentIndex(2);
    EXPECT_EQ(job->txtKVRouteName->text().toStdString(), kRoute208Name);
    EXPECT_EQ(job->txtRouteNumber->text().toStdString(), "208");
    ExpectTheJobsButtons();
    EXPECT_FALSE(gApplicationSaved);

    ui.Clear();
    Type(job->txtKVNumber, "KV2002");
    ui.Answer(vbOK);
    Button("cmdSaveApplicationToDB")->click();
    EXPECT_EQ(ui.MessageTexts(), Text{"Application has been saved"});
    const std::string route = SavedLines("kvr1.txt", "KV2002");
    EXPECT_EQ(route.rfind(std::string("\"KV2002\",\"208\",\"") + kRoute208Name + "\",\"3\",", 0), 0u) << route;
}

// Route 208 edited from the Route menu, then "Edit Another Route" to route 31, renamed in the
// editor: what the tab shows after a look at another tab, and what "Save Route to Database"
// stores, are the name and number the editor gave, never route 208's.
TEST_F(JobAfterStandardRoute, EditAnotherRouteIsShownAndSavedUnderTheEditorsName)
{
    const fs::path kvr1 = install.database / "KVR1.txt";
    EditStandardRoute("208");
    ui.OpenDialog("frmSelectKVR").Answer(vbYes).OpenDialog("frmEditStandardRoute");
    WhenOpen<frmSelectKVR>([](frmSelectKVR* list) {
        list->grdKVRList->SetRow(RowOf(list->grdKVRList, "31"));
        list->cmdKVStdROK->click();
        WhenOpen<frmEditStandardRoute>([](frmEditStandardRoute* editor) {
            editor->txtStndRouteName->setText("Tallow Creek Road B31: renamed");
            editor->cmdAcceptButton->click();
        });
    });
    Button("cmdEditAnotherRoute")->click();
    job->SSTabMain->setCurrentIndex(3);
    job->SSTabMain->setCurrentIndex(2);
    EXPECT_EQ(job->txtKVRouteName->text().toStdString(), "Tallow Creek Road B31: renamed");
    EXPECT_EQ(job->txtRouteNumber->text().toStdString(), "31");
    SaveRouteOverItsNumber();
    const Text routes = ReadAllLines(kvr1);
    EXPECT_EQ(routes.back(), "\"31\",\"Tallow Creek Road B31: renamed\",\"4\"");
    EXPECT_NE(std::find(routes.begin(), routes.end(), std::string("\"208\",\"") + kRoute208Name + "\",\"3\""),
              routes.end());
}

// A job read with the KV number and company mandatory, then Route > Edit a standard KV route
// in database and Yes to clearing the job: the route list comes with no word about a KV
// number or company, which a route of the database does not have.
TEST_F(JobAfterStandardRoute, ClearingAJobForARouteEditAsksForNoKVNumber)
{
    gDefaults.Mandatory = true;
    ReadFromTheList([&] { main->mnuLoadPreviousJob_Click(); }, "KV999");
    ui.Clear();
    ui.Answer(vbYes).OpenDialog("frmSelectKVR");
    WhenOpen<frmSelectKVR>([](frmSelectKVR* list) { list->cmdKVCancel->click(); });
    main->mnuEditStdRouteFromDB_Click();
    EXPECT_EQ(ui.MessageTexts(), Text{kClearingQuestion});
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(job->SSTabMain->currentIndex(), 2);
}

// A job over routes 31 and 208 with the grid's row of 208 clicked (the diagram and the name
// box show that section) saved from the File menu: the route record names route 31, whose
// links the route begins with, not the section shown.
TEST_F(JobAfterStandardRoute, ASectionShownIsNotSavedAsTheRoutesName)
{
    SaveAJobOver31And208("KV2001");
    job->grdRoute->SetRow(2);
    emit job->grdRoute->Click();
    ASSERT_TRUE(gShowSelectedSection);
    Type(job->txtKVNumber, "KV2003");
    ui.Clear();
    ui.Answer(vbOK);
    main->mnuSaveCurrentKVApplication_Click();
    EXPECT_EQ(ui.MessageTexts(), Text{"Application has been saved"});
    ExpectSaved31And208("KV2003");
}

// Route 31 edited from the Route menu and accepted, then Route > Edit the current route: the
// editing is over, and the route on the tab is the job's, with the job's buttons.
TEST_F(JobAfterStandardRoute, EditTheCurrentRouteEndsTheStandardRouteEditing)
{
    EditStandardRoute("31");
    ASSERT_TRUE(gEditStdRouteMode);
    ASSERT_FALSE(Button("cmdEditAnotherRoute")->isHidden());
    main->mnuEditRoute_Click();
    ExpectTheJobsButtons();
    job->SSTabMain->setCurrentIndex(3);
    job->SSTabMain->setCurrentIndex(2);
    EXPECT_EQ(JobLinks(), (Text{"103110", "110111", "111112", "112113"}));
    EXPECT_EQ(job->txtKVRouteName->text().toStdString(), kRoute31Name);
    ExpectTheJobsButtons();
}

// ---- What came before, and the command that begins or reads the job -----------------------

using J = JobAfterStandardRoute;

struct Before {
    const char* name;
    std::function<void(J&)> work;
};

struct JobCommand {
    const char* name;
    std::function<void(J&)> run;
};

void PrintTo(const Before& b, std::ostream* os) { *os << b.name; }
void PrintTo(const JobCommand& c, std::ostream* os) { *os << c.name; }

// Each command runs with every box answered as an engineer going on would.
void Answered(J& t, const std::function<void()>& command)
{
    test::LetItRun answers;
    SetUiBackend(&answers);
    command();
    SetUiBackend(&t.ui);
    for (const std::string& box : answers.boxes) EXPECT_EQ(box.find("must be specified"), std::string::npos) << box;
}

const Before kBefore[] = {
    {"FreshStart", [](J&) {}},
    {"EditAndSaveOf31",
     [](J& t) {
         t.EditStandardRoute("31");
         t.SaveRouteOverItsNumber();
     }},
    {"EditOf31AcceptedNotSaved", [](J& t) { t.EditStandardRoute("31"); }},
    {"EditOf208ThenEditAnotherRoute31AndSave",
     [](J& t) {
         t.EditStandardRoute("208");
         t.ui.OpenDialog("frmSelectKVR").Answer(vbYes).OpenDialog("frmEditStandardRoute");
         WhenOpen<frmSelectKVR>([](frmSelectKVR* list) {
             list->grdKVRList->SetRow(J::RowOf(list->grdKVRList, "31"));
             list->cmdKVStdROK->click();
             WhenOpen<frmEditStandardRoute>([](frmEditStandardRoute* editor) { editor->cmdAcceptButton->click(); });
         });
         t.Button("cmdEditAnotherRoute")->click();
         t.SaveRouteOverItsNumber();
     }},
    // Route > Create a standard route from routes, built on the maps as route 31 from 103 to 113.
    {"StandardRouteBuiltOnTheMaps",
     [](J& t) {
         t.ui.OpenDialog("frmRouteCreationOptions");
         WhenOpen<frmRouteCreationOptions>([](frmRouteCreationOptions* chooser) {
             chooser->optCreateFromRoutes->setChecked(true);
             chooser->cmdOKbutton->click();
         });
         t.main->mnuCreateNonStdRoute_Click();
         gMapResolutionSet = true;
         t.Button("cmdSelectFromMaps")->click();
         frmSelectRouteFromMaps* maps = frmSelectRouteFromMaps::Current();
         ASSERT_NE(maps, nullptr);
         maps->txtRouteList->setPlainText("31, 103 - 113\n");
         maps->cmdOK->click();
         ASSERT_TRUE(gStdRouteMode);
         ASSERT_EQ(t.JobLinks(), (Text{"103110", "110111", "111112", "112113"}));
     }},
    // A job whose route has no number (as a list of structures has none): its switched-off
    // route number box and entry buttons are not the next job's.
    {"ReadOfKV999",
     [](J& t) {
         Answered(t, [&] { t.ReadFromTheList([&] { t.main->mnuLoadPreviousJob_Click(); }, "KV999"); });
         ASSERT_FALSE(t.job->txtRouteNumber->isEnabled());
     }},
    {"CreateAndSaveOfRoute60",
     [](J& t) {
         test::CreateRoute60FromLinks(t.ui, *t.main);
         t.ui.Answer(vbOK);
         t.Button("cmdSaveToDatabase")->click();
     }},
};

const JobCommand kJobCommands[] = {
    {"FileNewKVJob", [](J& t) { Answered(t, [&] { t.main->mnuNewJob_Click(); }); }},
    {"ClearAllDataAndBeginANewApplication",
     [](J& t) {
         t.ui.Dialog("frmMsgYesNo", [] { return int(vbYes); });
         t.Button("cmdBeginNewAppn")->click();
     }},
    {"FileLoadAPreviousApplication",
     [](J& t) { Answered(t, [&] { t.ReadFromTheList([&] { t.main->mnuLoadPreviousJob_Click(); }, "KV999"); }); }},
    {"RetrieveApplicationFromDatabase",
     [](J& t) { Answered(t, [&] { t.ReadFromTheList([&] { t.Button("cmdRetrieveAppn")->click(); }, "KV999"); }); }},
    {"LoadTheLastApplication", [](J& t) { Answered(t, [&] { t.Button("cmdLoadLastAppn")->click(); }); }},
    {"RecoverTheWorkingCopy", [](J& t) { Answered(t, [&] { t.main->mnuRecoverData_Click(); }); }},
};

class BeganOrRead : public JobAfterStandardRoute,
                    public ::testing::WithParamInterface<std::tuple<Before, JobCommand>> {};

TEST_P(BeganOrRead, HasTheJobsButtonsAndSavesTheNameOfItsLinks)
{
    const auto& [before, command] = GetParam();
    before.work(*this);
    EXPECT_EQ(ui.Pending(), 0u);
    ui.Clear();
    command.run(*this);
    EXPECT_EQ(ui.Pending(), 0u);
    ExpectTheJobsButtons();
    // A look at another tab empties nothing that was read.
    const std::string company = job->txtCompanyName->text().toStdString();
    const int links = gRouteHeader.NumLinks;
    job->SSTabMain->setCurrentIndex(3);
    job->SSTabMain->setCurrentIndex(2);
    EXPECT_EQ(job->txtCompanyName->text().toStdString(), company);
    EXPECT_EQ(gRouteHeader.NumLinks, links);
    ExpectTheJobsButtons();
    RenderToPng(job, QString("job_after_") + before.name + "_" + command.name);

    SaveAJobOver31And208("KV2001");
    NoClickReplacesTheRouteInSilence();
}

INSTANTIATE_TEST_SUITE_P(EachCommand, BeganOrRead,
                         ::testing::Combine(::testing::ValuesIn(kBefore), ::testing::ValuesIn(kJobCommands)),
                         [](const ::testing::TestParamInfo<std::tuple<Before, JobCommand>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
} // namespace orvex
