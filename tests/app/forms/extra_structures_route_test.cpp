// The extra structures of a job follow every command that changes its route, offscreen in the
// main window over a copy of the demo installation: after each command, the list the job
// form shows, the saved record and the analysis log name the same structures, or the list
// was taken off with a box that names it. A record saved with a list but without the dummy
// link that analyses it is told when read and put right the same way.
#include "app/forms/startup_fixture.h"

#include "app/forms/frmKVAExists.h"
#include "app/main_commands.h"
#include "network/forms/frmAddExtraPlans.h"
#include "network/forms/frmCreatePlanList.h"
#include "network/forms/frmEditStandardRoute.h"
#include "network/forms/frmManually.h"
#include "network/forms/frmSelectKVL.h"
#include "network/forms/frmSelectKVR.h"
#include "network/forms/frmSelectRouteFromMaps.h"
#include "platform/qt/render_png.h"
#include "platform/record_file.h"
#include "store/job.h"
#include "store/links.h"
#include "store/routes.h"
#include "store/saved_applications.h"
#include "store/security.h"
#include "support/continue_at_once.h"
#include "support/let_it_run.h"
#include "support/when_open.h"

#include <QAction>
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

using test::ContinueAtOnce;

const char* const kTakenOffWithSelection =
    "A job that analyses a list of selected structures cannot have extra structures: this job's extra structures "
    "(2301) have been taken off it and will not be analysed.\r\nTo analyse them, click \"Analyse Selected "
    "Structures\" on the Route tab and add their numbers to the list there.";
const char* const kTakenOffWithStandardRoute =
    "A standard route of the route database cannot carry extra structures: the extra structures (2301) have been "
    "taken off this job and will not be analysed.\r\nTo analyse them with a job's route, enter them again with \"Add "
    "extra structures ..\" on the Analysis Options tab.";
const char* const kTakenOffWithSection =
    "The extra structures of this job (2301) have been taken off it with their section, and will not be "
    "analysed.\r\nTo analyse them again, enter them with \"Add extra structures ..\" on the Analysis Options tab.";

class ExtraStructuresFollowTheRoute : public test::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        CopyDemoInstallation();
        WriteSecurityFile("kmorris");
        RegisterKVAExistsPrompt(&overwrite);
        StartProgram();
        gEditPrivilege = true;
        gMapResolutionSet = true;
        main->ShowForm("frmSectionEntry");
    }
    void TearDown() override
    {
        RegisterKVAExistsPrompt(nullptr);
        StartupFixture::TearDown();
    }
    QPushButton* Button(const char* name) const { return job->Button(name); }
    // The text put into the box and Enter pressed there.
    static void Enter(QLineEdit* box, const std::string& text)
    {
        box->setText(QString::fromStdString(text));
        box->setFocus();
        QApplication::sendEvent(box, MakeKeyEvent('\r').get());
    }
    static int RowOf(FlexGrid* grid, const std::string& text)
    {
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 0) == text) return r;
        return -1;
    }
    void PickRoute(const std::string& number)
    {
        ui.OpenDialog("frmSelectKVR");
        WhenOpen<frmSelectKVR>([number](frmSelectKVR* list) {
            list->grdKVRList->SetRow(RowOf(list->grdKVRList, number));
            emit list->grdKVRList->Click();
            list->cmdKVStdROK->click();
        });
    }
    void PickLink(const std::string& number)
    {
        ui.OpenDialog("frmSelectKVL");
        WhenOpen<frmSelectKVL>([number](frmSelectKVL* list) {
            list->grdKVLList->SetRow(RowOf(list->grdKVLList, number));
            emit list->grdKVLList->Click();
            list->cmdKVLDBOK->click();
        });
    }
    void LoadKV999()
    {
        gJobID.KVNumber = "KV999";
        ASSERT_TRUE(LoadApplication());
    }
    void AddExtraStructures(const std::string& list)
    {
        Button("cmdAddExtraPlans")->click();
        frmAddExtraPlans* dialog = frmAddExtraPlans::Current();
        ASSERT_NE(dialog, nullptr);
        dialog->txtExtraPlansList->setText(QString::fromStdString(list));
        dialog->cmdOK->click();
        ProcessDeletes();
    }
    // Clear Route Data, then Get Standard Route 208.
    void ClearRouteAndTake208()
    {
        ui.Answer(vbYes);
        Button("cmdNewRoute")->click();
        PickRoute("208");
        Button("cmdStandardRoute")->click();
    }
    // The structures of the route's dummy links, each as "LINK: numbers".
    static Text AdhocLinks()
    {
        Text links;
        for (const int i : AdhocLinksOnRoute(gRouteHeader, gRouteLinks)) {
            std::string text = gRouteLinks[i].LinkNumber + (i == gRouteHeader.NumLinks ? " last:" : ":");
            for (int p = 1; p <= gRouteLinks[i].NumStructures; ++p) text += " " + LinkPlanNumber(i, p);
            links.push_back(text);
        }
        return links;
    }
    std::string SavedLine(const char* file, const std::string& kv) const
    {
        std::string lines;
        for (const std::string& line : ReadAllLines(install.database / "Application" / file))
            if (line.rfind("\"" + kv + "\",", 0) == 0) lines += line + "\n";
        return lines;
    }
    // File > Save, then Begin the analysis with every box answered as it comes: the log.
    std::string SaveAndBegin(Text& boxes)
    {
        test::LetItRun answers;
        SetUiBackend(&answers);
        main->mnuSaveCurrentKVApplication_Click();
        answers.boxes.clear();
        main->findChild<QAction*>("mnuBeginAnalysis")->trigger();
        SetUiBackend(&ui);
        boxes = answers.boxes;
        const fs::path log = install.temp / "Log.dat";
        return fs::exists(log) ? test::TempInstall::Read(log) : std::string();
    }

    ContinueAtOnce overwrite;
};

class RouteCommandOverExtras;

// One route command over KV999 with the extra structure 2301, and what the job names
// after it: the list kept on the end of the route, or taken off with the box.
struct RouteCommandCase {
    const char* name;
    bool onRoute208;          // KV999's route cleared and route 208 taken before the list was added
    const char* takenOff;     // the box that takes the list off, or null: the list is kept
    const char* alsoAssessed; // a structure the command put on the route, or null
    std::function<void(RouteCommandOverExtras&)> command;
};

void PrintTo(const RouteCommandCase& c, std::ostream* os) { *os << c.name; }

class RouteCommandOverExtras : public ExtraStructuresFollowTheRoute,
                               public ::testing::WithParamInterface<RouteCommandCase> {
public:
    // Access for the commands of the table.
    using ExtraStructuresFollowTheRoute::Button;
    using ExtraStructuresFollowTheRoute::ClearRouteAndTake208;
    using ExtraStructuresFollowTheRoute::Enter;
    using ExtraStructuresFollowTheRoute::job;
    using ExtraStructuresFollowTheRoute::main;
    using ExtraStructuresFollowTheRoute::PickLink;
    using ExtraStructuresFollowTheRoute::PickRoute;
    using ExtraStructuresFollowTheRoute::RowOf;
    using ExtraStructuresFollowTheRoute::TypeNode;
    using ExtraStructuresFollowTheRoute::ui;
};

TEST_P(RouteCommandOverExtras, TheRunAssessesWhatTheFormAndTheSavedRecordName)
{
    const RouteCommandCase& c = GetParam();
    LoadKV999();
    if (c.onRoute208) ClearRouteAndTake208();
    AddExtraStructures("2301");
    ASSERT_EQ(AdhocLinks(), (Text{"XXXYYY last: 2301"}));
    ui.Clear();

    c.command(*this);
    const Text shown = ui.MessageTexts();
    const bool told = std::any_of(shown.begin(), shown.end(),
                                  [](const std::string& box) { return box.find("taken off") != std::string::npos; });
    EXPECT_EQ(told, c.takenOff != nullptr) << ::testing::PrintToString(shown);
    if (c.takenOff) {
        EXPECT_EQ(shown.empty() ? "" : shown.back(), c.takenOff);
    }
    EXPECT_EQ(ui.Pending(), 0u);
    const std::string named = c.takenOff ? "" : "2301";
    EXPECT_EQ(job->txtExtraStructures->text().toStdString(), named);
    EXPECT_EQ(gJobOptions.ExtraStructures, named);
    EXPECT_EQ(AdhocLinks(), c.takenOff ? Text{} : Text{"XXXYYY last: 2301"});
    if (c.takenOff) {
        EXPECT_TRUE(ClosingAsksToSave());
    }
    // Row k of the route grid is section k, the extra structures' the last.
    const int lastRow = job->grdRoute->Rows() - 1;
    EXPECT_EQ(gRouteLinks[gRouteHeader.NumLinks].SectionNumber, lastRow);
    if (!c.takenOff) {
        EXPECT_EQ(job->grdRoute->TextMatrix(lastRow, 1), "LXXXYYY");
    }

    Text boxes;
    const std::string log = SaveAndBegin(boxes);
    ASSERT_FALSE(log.empty()) << ::testing::PrintToString(boxes);
    EXPECT_EQ(log.find("2301") != std::string::npos, !c.takenOff) << ::testing::PrintToString(boxes);
    if (c.alsoAssessed) {
        EXPECT_NE(log.find(c.alsoAssessed), std::string::npos);
    }
    const std::string route = SavedLine("kvr1.txt", "KV999"), links = SavedLine("kvr2.txt", "KV999");
    EXPECT_EQ(route.find("[EXTRA STRUCTURES = 2301]") != std::string::npos, !c.takenOff) << route;
    EXPECT_EQ(route.find("EXTRA STRUCTURES") != std::string::npos, !c.takenOff) << route;
    EXPECT_EQ(links.find("\"XXXYYY\"") != std::string::npos, !c.takenOff) << links;

    // Read back: the record holds what was shown, and nothing is put right or told.
    ui.Clear();
    LoadKV999();
    EXPECT_EQ(ui.MessageTexts(), Text{});
    EXPECT_EQ(job->txtExtraStructures->text().toStdString(), named);
    EXPECT_EQ(AdhocLinks(), c.takenOff ? Text{} : Text{"XXXYYY last: 2301"});
    for (const int tab : {2, 3}) {
        job->SSTabMain->setCurrentIndex(tab);
        RenderToPng(job, QString("extras_after_") + c.name + (tab == 2 ? "_route" : "_options"));
    }
}

using T = RouteCommandOverExtras;

const RouteCommandCase kRouteCommands[] = {
    {"NoCommand", false, nullptr, nullptr, [](T&) {}},
    {"AnalyseSelectedStructures", false, kTakenOffWithSelection, "6002",
     [](T& t) {
         t.ui.OpenDialog("frmCreatePlanList");
         WhenOpen<frmCreatePlanList>([](frmCreatePlanList* dialog) {
             dialog->txtPlans->setPlainText("6002");
             dialog->cmdOK->click();
         });
         t.ui.Answer(vbOK);
         t.Button("cmdSelectedStructures")->click();
     }},
    {"ClearRouteDataThenStandardRoute208", false, nullptr, nullptr, [](T& t) { t.ClearRouteAndTake208(); }},
    {"AppendSection", true, nullptr, "2410",
     [](T& t) {
         t.PickRoute("31");
         t.Button("cmdInsAfter")->click();
     }},
    {"AppendLink", true, nullptr, nullptr,
     [](T& t) {
         t.PickLink("103110");
         t.Button("cmdAppendLink")->click();
     }},
    {"InsertSection", true, nullptr, nullptr,
     [](T& t) {
         t.ui.Dialog("frmSelectLinkOrRoute", [] {
             gInsertChoice = 2;
             return 1;
         });
         t.PickLink("103110");
         t.job->grdRoute->SetRow(1);
         t.Button("cmdInsertSection")->click();
     }},
    {"DeleteTheRouteSection", true, nullptr, nullptr,
     [](T& t) {
         t.PickLink("103110");
         t.Button("cmdAppendLink")->click();
         t.ui.Answer(vbYes);
         t.job->grdRoute->SetRow(1);
         t.Button("cmdRouteDelete")->click();
     }},
    {"DeleteTheExtraStructuresSection", true, kTakenOffWithSection, nullptr,
     [](T& t) {
         t.ui.Answer(vbYes).Answer(vbOK);
         t.job->grdRoute->SetRow(2);
         t.Button("cmdRouteDelete")->click();
     }},
    {"EnterRouteManually", true, nullptr, "2410",
     [](T& t) {
         t.ui.OpenDialog("frmManually").Answer(vbYes); // the new section does not join the last
         WhenOpen<frmManually>([](frmManually* form) {
             T::Enter(form->Text1, "31");
             T::Enter(form->Text2, "110");
             T::Enter(form->Text3, "112");
             form->cmdOK->click();
         });
         t.Button("cmdManually")->click();
     }},
    {"SelectRouteFromMaps", true, nullptr, "2410",
     [](T& t) {
         t.ui.Answer(vbYes).Answer(vbYes);
         t.Button("cmdSelectFromMaps")->click();
         frmSelectRouteFromMaps* maps = frmSelectRouteFromMaps::Current();
         ASSERT_NE(maps, nullptr);
         maps->txtRouteList->setPlainText("31, 110 - 112\n");
         maps->cmdOK->click();
     }},
    {"ReverseASectionByItsNodes", true, nullptr, nullptr,
     [](T& t) {
         t.job->SSTabMain->setCurrentIndex(2);
         t.job->grdRoute->SetTextMatrix(1, 2, "123");
         t.ui.Answer(vbYes); // 120 does not join the extra structures' XXX
         t.TypeNode(1, 3, "120");
         ASSERT_EQ(gRouteLinks[1].LinkNumber, "123122");
     }},
    {"ReverseDirection", true, nullptr, nullptr,
     [](T& t) {
         t.job->SSTabMain->setCurrentIndex(3);
         t.job->findChild<QRadioButton*>("optReverse")->click();
     }},
    {"EditAStandardRouteAfterClearRouteData", false, kTakenOffWithStandardRoute, nullptr,
     [](T& t) {
         t.ui.Answer(vbYes);
         t.Button("cmdNewRoute")->click();
         t.ui.Answer(vbNo); // not saved first
         t.ui.OpenDialog("frmSelectKVR").Answer(vbYes).OpenDialog("frmEditStandardRoute").Answer(vbOK);
         WhenOpen<frmSelectKVR>([](frmSelectKVR* list) {
             list->grdKVRList->SetRow(T::RowOf(list->grdKVRList, "208"));
             list->cmdKVStdROK->click();
             WhenOpen<frmEditStandardRoute>([](frmEditStandardRoute* editor) { editor->cmdAcceptButton->click(); });
         });
         t.main->mnuEditStdRouteFromDB_Click();
     }},
};

INSTANTIATE_TEST_SUITE_P(EachRouteCommand, RouteCommandOverExtras, ::testing::ValuesIn(kRouteCommands),
                         [](const ::testing::TestParamInfo<RouteCommandCase>& info) { return info.param.name; });

// A record set saved with a list of extra structures but without the dummy link behind it
// (as the route was changed after the list was added): the read tells it, puts the dummy
// link back on the end of an ordinary route, takes the list off a job of selected
// structures, and leaves the job to be saved so.
struct OldRecordCase {
    const char* name;
    const char* kv;
    const char* storedName; // the route name as "kvr1.txt" holds it
    bool kept;
};

void PrintTo(const OldRecordCase& c, std::ostream* os) { *os << c.name; }

class OldRecordWithExtras : public ExtraStructuresFollowTheRoute,
                            public ::testing::WithParamInterface<OldRecordCase> {};

TEST_P(OldRecordWithExtras, IsToldWhenReadAndPutRight)
{
    const OldRecordCase& c = GetParam();
    const fs::path kvr1 = install.database / "Application" / "kvr1.txt";
    std::string text = test::TempInstall::Read(kvr1);
    const std::string plain = "\"" + std::string(c.storedName) + "\"";
    const size_t at = text.find(plain);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, plain.size(), "\"" + std::string(c.storedName) + " [EXTRA STRUCTURES = 2301]\"");
    test::TempInstall::Write(kvr1, text);

    ui.Answer(vbOK);
    gJobID.KVNumber = c.kv;
    ASSERT_TRUE(LoadApplication());
    const std::string told = std::string("The saved application ") + c.kv +
                             " names extra structures (2301) that an analysis of it as saved does not assess.";
    EXPECT_EQ(ui.MessageTexts(),
              (Text{c.kept ? told + " Their dummy link was missing from the end of its route.\r\nThe dummy link has "
                                    "been put back at the end of the route, so the next analysis assesses them. To "
                                    "leave them out, empty the list with \"Add extra structures ..\" on the Analysis "
                                    "Options tab."
                           : told + "\r\n" + kTakenOffWithSelection}));
    EXPECT_EQ(job->txtExtraStructures->text().toStdString(), c.kept ? "2301" : "");
    EXPECT_EQ(AdhocLinks(), c.kept ? Text{"XXXYYY last: 2301"} : Text{});
    EXPECT_TRUE(ClosingAsksToSave());
    EXPECT_EQ(IsSelectedStructuresRoute(), !c.kept);

    Text boxes;
    const std::string log = SaveAndBegin(boxes);
    ASSERT_FALSE(log.empty()) << ::testing::PrintToString(boxes);
    EXPECT_EQ(log.find("2301") != std::string::npos, c.kept);
    EXPECT_EQ(SavedLine("kvr1.txt", c.kv).find("EXTRA STRUCTURES") != std::string::npos, c.kept);
}

INSTANTIATE_TEST_SUITE_P(OrdinaryRouteAndSelection, OldRecordWithExtras,
                         ::testing::Values(OldRecordCase{"OrdinaryRoute", "KV999", "Arlen - Tallow Creek", true},
                                           OldRecordCase{"SelectedStructures", "KV1000",
                                                         "Analysis of selected structures only", false}),
                         [](const ::testing::TestParamInfo<OldRecordCase>& info) { return info.param.name; });

} // namespace
} // namespace orvex
