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
#include "network/forms/frmRouteCreationOptions.h"
#include "network/forms/frmRouteCreationPanel.h"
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
#include "support/route_creation.h"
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

public:
    // The commands of the tables below reach the program and these steps.
    using StartupFixture::job;
    using StartupFixture::main;
    using StartupFixture::TypeNode;
    using StartupFixture::ui;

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
    // File > New, then Get Standard Route `number` on the Route tab: the route as a new job
    // takes it.
    void NewJobOverRoute(const std::string& number)
    {
        test::LetItRun answers;
        SetUiBackend(&answers);
        main->mnuNewJob_Click();
        SetUiBackend(&ui);
        job->SSTabMain->setCurrentIndex(2);
        PickRoute(number);
        Button("cmdStandardRoute")->click();
    }

protected:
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
                               public ::testing::WithParamInterface<RouteCommandCase> {};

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
    {"SelectRouteFromMapsStoppedAtAnUnknownRoute", true, nullptr, "2410",
     [](T& t) {
         t.ui.Answer(vbYes).Answer(vbYes);
         t.Button("cmdSelectFromMaps")->click();
         frmSelectRouteFromMaps* maps = frmSelectRouteFromMaps::Current();
         ASSERT_NE(maps, nullptr);
         // The list stops at its second line, the first built: the route keeps it.
         maps->txtRouteList->setPlainText("31, 110 - 112\nZZZ, 1 - 2\n");
         t.ui.Answer(vbOK);
         maps->cmdOK->click();
         ASSERT_EQ(t.ui.MessageTexts().back(), "WARNING!  Route ZZZ does not exist!");
         maps->cmdCancel->click();
     }},
    {"ReverseASectionByItsNodes", true, nullptr, nullptr,
     [](T& t) {
         t.job->SSTabMain->setCurrentIndex(2);
         t.job->grdRoute->SetTextMatrix(1, 2, "123");
         t.TypeNode(1, 3, "120"); // the extra structures' row after it is no road: nothing is asked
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

// "Add extra structures .." opened over KV999 with the extra structure 2301 and left open
// while the job is replaced (File > New, then Get Standard Route 31, which names no extra
// structures): its Cancel gives the new job nothing of KV999's, and its OK with the list it
// still shows gives the new job that list on the end of its route, as typed there.
struct DialogLeftOpenCase {
    const char* name;
    bool ok;
    const char* named; // the job's list afterwards
    Text adhocLinks;   // the route's dummy links afterwards
};

void PrintTo(const DialogLeftOpenCase& c, std::ostream* os) { *os << c.name; }

class DialogLeftOpen : public ExtraStructuresFollowTheRoute,
                       public ::testing::WithParamInterface<DialogLeftOpenCase> {};

TEST_P(DialogLeftOpen, JudgesTheJobItFindsNotTheOneItWasOpenedOver)
{
    const DialogLeftOpenCase& c = GetParam();
    LoadKV999();
    AddExtraStructures("2301");
    Button("cmdAddExtraPlans")->click();
    QPointer<frmAddExtraPlans> dialog = frmAddExtraPlans::Current();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->txtExtraPlansList->text(), "2301");
    NewJobOverRoute("31");
    ASSERT_EQ(gJobOptions.ExtraStructures, "");
    ASSERT_EQ(AdhocLinks(), Text{});
    ASSERT_TRUE(dialog);

    ui.Clear();
    (c.ok ? dialog->cmdOK : dialog->cmdCancel)->click();
    ProcessDeletes();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(ui.MessageTexts(), Text{});
    EXPECT_EQ(gJobOptions.ExtraStructures, c.named);
    EXPECT_EQ(job->txtExtraStructures->text().toStdString(), c.named);
    EXPECT_EQ(AdhocLinks(), c.adhocLinks);
    // The next route command carries what the job now names, and only that.
    PickRoute("208");
    Button("cmdInsAfter")->click();
    EXPECT_EQ(AdhocLinks(), c.adhocLinks);
    EXPECT_EQ(gJobOptions.ExtraStructures, c.named);
}

INSTANTIATE_TEST_SUITE_P(CancelAndOK, DialogLeftOpen,
                         ::testing::Values(DialogLeftOpenCase{"Cancel", false, "", {}},
                                           DialogLeftOpenCase{
                                               "OKWithTheListItShows", true, "2301", {"XXXYYY last: 2301"}}),
                         [](const ::testing::TestParamInfo<DialogLeftOpenCase>& info) { return info.param.name; });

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

// ---- The standard routes of the route database ------------------------------------------
// The dummy link of the extra structures holds one job's list: it never enters the route
// database, where every job that takes the route would be handed that list.

const char* const kNoExtrasOnAStandardRoute =
    "A standard route is being built or edited for the route database, which cannot carry extra structures: none "
    "can be added to it.\r\nTo analyse extra structures over this route, save it, click <Begin a New Application> on "
    "the Job ID tab, take the route with \"Get Standard Route\" on the Route tab and add them there.";
const char* const kRouteSaved = "Route data has been saved!\r\n\r\nNOTE: You must first click  <Begin a New "
                                "Application>\r\non the Job ID tab if you wish to process a KV job now.";
const char* const kRouteSavedWithoutTheDummyLink =
    "Route data has been saved!\r\nThe dummy link XXXYYY of the extra structures has been left out of the standard "
    "route: a job adds its own extra structures with \"Add extra structures ..\" on the Analysis Options tab.\r\n\r\n"
    "NOTE: You must first click  <Begin a New Application>\r\non the Job ID tab if you wish to process a KV job now.";
const char* const kRoute31Name = "Tallow Creek Road B31: Corrin - Tallow Creek";
const std::string kRoute31Listed = std::string("\"31\",\"") + kRoute31Name + "\",\"4\"";
const Text kRoute31Records = {"\"31\",\"1\",\"103110\"", "\"31\",\"2\",\"110111\"", "\"31\",\"3\",\"111112\"",
                              "\"31\",\"4\",\"112113\""};

class StandardRouteFiles : public ExtraStructuresFollowTheRoute {
public:
    std::string Bytes(const char* file) const { return test::TempInstall::Read(install.database / file); }
    // The file's text with the records of route `number` taken out and `records` put at its
    // end, as a save of the route writes it.
    static std::string WithRouteLast(const std::string& text, const std::string& number, const Text& records)
    {
        std::string kept;
        for (size_t from = 0; from < text.size();) {
            const size_t end = text.find("\r\n", from);
            const std::string line = text.substr(from, end - from);
            if (line.rfind("\"" + number + "\",", 0) != 0) kept += line + "\r\n";
            from = end == std::string::npos ? text.size() : end + 2;
        }
        for (const std::string& record : records) kept += record + "\r\n";
        return kept;
    }
    // Route > Edit a standard KV route in database, route `number` (its read told to have left
    // out the dummy link with `toldLeftOut`), Yes, "Accept data & redisplay route".
    void EditStandardRoute(const std::string& number, bool toldLeftOut = false)
    {
        ui.OpenDialog("frmSelectKVR");
        if (toldLeftOut) ui.Answer(vbOK);
        ui.Answer(vbYes).OpenDialog("frmEditStandardRoute");
        WhenOpen<frmSelectKVR>([number](frmSelectKVR* list) {
            list->grdKVRList->SetRow(RowOf(list->grdKVRList, number));
            list->cmdKVStdROK->click();
            WhenOpen<frmEditStandardRoute>([](frmEditStandardRoute* editor) { editor->cmdAcceptButton->click(); });
        });
        main->mnuEditStdRouteFromDB_Click();
    }
    // "Add extra structures .." where the route cannot carry them: refused at the button.
    void AddExtraStructuresRefused()
    {
        ui.Clear();
        ui.Answer(vbOK);
        Button("cmdAddExtraPlans")->click();
        EXPECT_EQ(ui.MessageTexts(), Text{kNoExtrasOnAStandardRoute});
        EXPECT_EQ(frmAddExtraPlans::Current(), nullptr);
    }
};

// A standard-route command, then "Add extra structures .." (refused), the dummy link
// appended as a link (which the save leaves out) or neither, then "Save Route to Database":
// the route files hold the route as built, byte for byte, and a new job over it has no extra
// structures.
class StandardRouteCommand;

enum class ThenTried { Nothing, AddExtras, AppendTheDummyLink };

struct StandardRouteCase {
    const char* name;
    ThenTried tried;
    const char* number; // the route saved
    Text records;       // its records of "KVR2.txt" as saved
    std::string listed; // its record of "KVR1.txt"
    std::function<void(StandardRouteCommand&)> command;
};

void PrintTo(const StandardRouteCase& c, std::ostream* os) { *os << c.name; }

class StandardRouteCommand : public StandardRouteFiles, public ::testing::WithParamInterface<StandardRouteCase> {};

TEST_P(StandardRouteCommand, TheSavedRouteHoldsNoDummyLink)
{
    const StandardRouteCase& c = GetParam();
    const std::string kvr1 = Bytes("KVR1.txt"), kvr2 = Bytes("KVR2.txt");
    ui.Clear();
    c.command(*this);
    ASSERT_TRUE(gStdRouteMode || gEditStdRouteMode);
    if (c.tried == ThenTried::AddExtras) AddExtraStructuresRefused();
    if (c.tried == ThenTried::AppendTheDummyLink) {
        // The link files hold the dummy link, as the last job that added extra structures left it.
        const std::string adhoc = std::string("\",\"") + kAdhocFullName + "\",\"" + kAdhocAbbrevName + "\",\"1\"\r\n";
        test::TempInstall::Write(install.database / "KVL1.txt",
                                 Bytes("KVL1.txt") + "\"XXXYYY" + adhoc + "\"YYYXXX" + adhoc);
        test::TempInstall::Write(install.database / "KVL2.txt",
                                 Bytes("KVL2.txt") + "\"XXXYYY\",\"1\",\"6002\"\r\n\"YYYXXX\",\"1\",\"6002\"\r\n");
        PickLink("XXXYYY");
        Button("cmdAppendLink")->click();
        ASSERT_EQ(job->grdRoute->TextMatrix(job->grdRoute->Rows() - 1, 1), "LXXXYYY");
    } else {
        EXPECT_EQ(AdhocLinks(), Text{});
    }
    EXPECT_EQ(job->txtExtraStructures->text().toStdString(), "");

    ui.Clear();
    const bool existed = kvr1.find("\n\"" + std::string(c.number) + "\",") != std::string::npos;
    if (existed) ui.Answer(vbYes);
    ui.Answer(vbOK);
    ASSERT_TRUE(Button("cmdSaveToDatabase")->isEnabled());
    Button("cmdSaveToDatabase")->click();
    Text saved;
    if (existed) saved.push_back("This route number already exists. Do you wish to overwrite it?");
    saved.push_back(c.tried == ThenTried::AppendTheDummyLink ? kRouteSavedWithoutTheDummyLink : kRouteSaved);
    EXPECT_EQ(ui.MessageTexts(), saved);
    EXPECT_EQ(Bytes("KVR1.txt"), WithRouteLast(kvr1, c.number, {c.listed}));
    EXPECT_EQ(Bytes("KVR2.txt"), WithRouteLast(kvr2, c.number, c.records));

    ui.Clear();
    NewJobOverRoute(c.number);
    EXPECT_EQ(ui.MessageTexts(), Text{});
    EXPECT_EQ(gRouteHeader.NumLinks, static_cast<int>(c.records.size()));
    EXPECT_EQ(AdhocLinks(), Text{});
    EXPECT_EQ(job->txtExtraStructures->text().toStdString(), "");
    EXPECT_EQ(gJobOptions.ExtraStructures, "");
    EXPECT_EQ(job->grdRoute->TextMatrix(job->grdRoute->Rows() - 1, 1), c.number);
}

using S = StandardRouteCommand;

const Text kRoute60 = {"\"60\",\"1\",\"101102\""};

void CreateRoute60(S& t) { test::CreateRoute60FromLinks(t.ui, *t.main); }

// Route > Create a standard route from standard routes, then Get Standard Route 31.
void CreateFromRoutesThenTake31(S& t)
{
    t.ui.OpenDialog("frmRouteCreationOptions");
    WhenOpen<frmRouteCreationOptions>([](frmRouteCreationOptions* chooser) {
        chooser->optCreateFromRoutes->setChecked(true);
        chooser->cmdOKbutton->click();
    });
    t.main->mnuCreateNonStdRoute_Click();
    t.PickRoute("31");
    t.Button("cmdStandardRoute")->click();
}

const StandardRouteCase kStandardRouteCases[] = {
    {"EditRoute31", ThenTried::Nothing, "31", kRoute31Records, kRoute31Listed, [](S& t) { t.EditStandardRoute("31"); }},
    {"EditRoute31AddingExtras", ThenTried::AddExtras, "31", kRoute31Records, kRoute31Listed,
     [](S& t) { t.EditStandardRoute("31"); }},
    {"EditAnotherRouteAddingExtras", ThenTried::AddExtras, "31", kRoute31Records, kRoute31Listed,
     [](S& t) {
         t.EditStandardRoute("208");
         t.ui.OpenDialog("frmSelectKVR").Answer(vbYes).OpenDialog("frmEditStandardRoute");
         WhenOpen<frmSelectKVR>([](frmSelectKVR* list) {
             list->grdKVRList->SetRow(S::RowOf(list->grdKVRList, "31"));
             list->cmdKVStdROK->click();
             WhenOpen<frmEditStandardRoute>([](frmEditStandardRoute* editor) { editor->cmdAcceptButton->click(); });
         });
         t.Button("cmdEditAnotherRoute")->click();
     }},
    {"CreateFromLinksAddingExtras", ThenTried::AddExtras, "60", kRoute60, "\"60\",\"Arlen - Corrin Gorge\",\"1\"",
     CreateRoute60},
    {"CreateFromRoutesAddingExtras", ThenTried::AddExtras, "31", kRoute31Records, kRoute31Listed,
     CreateFromRoutesThenTake31},
    {"CreateFromRoutesAppendingTheDummyLink", ThenTried::AppendTheDummyLink, "31", kRoute31Records, kRoute31Listed,
     CreateFromRoutesThenTake31},
};

INSTANTIATE_TEST_SUITE_P(EachStandardRouteCommand, StandardRouteCommand, ::testing::ValuesIn(kStandardRouteCases),
                         [](const ::testing::TestParamInfo<StandardRouteCase>& info) { return info.param.name; });

// "Add extra structures .." opened over a job's route with extra structures stays open while
// the engineer takes up a standard route for the route database: its OK refuses a list and
// its Cancel gives the job none back, so the save holds no dummy link either.
TEST_F(StandardRouteFiles, TheOpenDialogTakesNoListOnceTheRouteIsForTheDatabase)
{
    const std::string kvr1 = Bytes("KVR1.txt"), kvr2 = Bytes("KVR2.txt");
    LoadKV999();
    AddExtraStructures("2301");
    Button("cmdAddExtraPlans")->click();
    QPointer<frmAddExtraPlans> dialog = frmAddExtraPlans::Current();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->txtExtraPlansList->text(), "2301");
    ui.Clear();
    ui.Answer(vbYes); // the job's data cleared
    EditStandardRoute("31");
    ASSERT_TRUE(gEditStdRouteMode);
    EXPECT_EQ(ui.Pending(), 0u);

    for (const char* list : {"6002", "2301, 6002"}) {
        ui.Clear();
        ui.Answer(vbOK);
        dialog->txtExtraPlansList->setText(list);
        dialog->cmdOK->click();
        EXPECT_EQ(ui.MessageTexts(), Text{kNoExtrasOnAStandardRoute});
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_EQ(AdhocLinks(), Text{});
        EXPECT_EQ(gJobOptions.ExtraStructures, "");
    }
    dialog->cmdCancel->click();
    ProcessDeletes();
    EXPECT_EQ(gJobOptions.ExtraStructures, "");
    EXPECT_EQ(job->txtExtraStructures->text().toStdString(), "");

    ui.Clear();
    ui.Answer(vbYes).Answer(vbOK);
    Button("cmdSaveToDatabase")->click();
    EXPECT_EQ(Bytes("KVR1.txt"), WithRouteLast(kvr1, "31", {kRoute31Listed}));
    EXPECT_EQ(Bytes("KVR2.txt"), WithRouteLast(kvr2, "31", kRoute31Records));
}

// Route 31 as a save made before the dummy link was kept out left it: five links, the
// fifth the dummy link, whose structures the link files hold from the job that wrote them.
// Every reader takes the route without it and tells it once; the route editor's save
// stores it without it.
class OldStandardRoute;

struct OldStandardRouteCase {
    const char* name;
    Text links; // the job route's links after the read
    std::function<void(OldStandardRoute&)> read;
};

void PrintTo(const OldStandardRouteCase& c, std::ostream* os) { *os << c.name; }

class OldStandardRoute : public StandardRouteFiles, public ::testing::WithParamInterface<OldStandardRouteCase> {
protected:
    void SetUp() override
    {
        StandardRouteFiles::SetUp();
        const auto put = [this](const char* file, const std::string& from, const std::string& to) {
            std::string text = Bytes(file);
            const size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << file;
            text.replace(at, from.size(), to);
            test::TempInstall::Write(install.database / file, text);
        };
        cleanKvr1 = Bytes("KVR1.txt");
        cleanKvr2 = Bytes("KVR2.txt");
        put("KVR1.txt", kRoute31Listed, std::string("\"31\",\"") + kRoute31Name + "\",\"5\"");
        put("KVR2.txt", "\"31\",\"4\",\"112113\"\r\n", "\"31\",\"4\",\"112113\"\r\n\"31\",\"5\",\"XXXYYY\"\r\n");
        const std::string adhoc = std::string("\",\"") + kAdhocFullName + "\",\"" + kAdhocAbbrevName + "\",\"1\"\r\n";
        test::TempInstall::Write(install.database / "KVL1.txt",
                                 Bytes("KVL1.txt") + "\"XXXYYY" + adhoc + "\"YYYXXX" + adhoc);
        test::TempInstall::Write(install.database / "KVL2.txt",
                                 Bytes("KVL2.txt") + "\"XXXYYY\",\"1\",\"6002\"\r\n\"YYYXXX\",\"1\",\"6002\"\r\n");
        job->SSTabMain->setCurrentIndex(2);
    }
    std::string cleanKvr1, cleanKvr2;
};

const char* const kToldRoute31 =
    "WARNING! The standard route 31 holds the dummy link XXXYYY of the extra structures, which a standard route "
    "cannot carry: it has been left out of the route, and no extra structures come with it.\r\nTo store the route "
    "without it, edit the route (Route > Edit a standard KV route in database) and save it to the database.";

TEST_P(OldStandardRoute, IsReadWithoutTheDummyLinkAndToldOnce)
{
    const OldStandardRouteCase& c = GetParam();
    ui.Clear();
    c.read(*this);
    const Text shown = ui.MessageTexts();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), kToldRoute31), 1) << ::testing::PrintToString(shown);
    EXPECT_EQ(ui.Pending(), 0u);
    Text links;
    for (int i = 1; i <= gRouteHeader.NumLinks; ++i)
        if (gRouteLinks[i].Included) links.push_back(gRouteLinks[i].LinkNumber);
    EXPECT_EQ(links, c.links);
    EXPECT_EQ(AdhocLinks(), Text{});
    EXPECT_EQ(job->txtExtraStructures->text().toStdString(), "");
    EXPECT_EQ(gJobOptions.ExtraStructures, "");
    for (int r = 1; r < job->grdRoute->Rows(); ++r) EXPECT_NE(job->grdRoute->TextMatrix(r, 1), "LXXXYYY");
    if (gEditStdRouteMode) {
        // The editor's save stores the route without it.
        ui.Clear();
        ui.Answer(vbYes).Answer(vbOK);
        Button("cmdSaveToDatabase")->click();
        EXPECT_EQ(Bytes("KVR1.txt"), WithRouteLast(cleanKvr1, "31", {kRoute31Listed}));
        EXPECT_EQ(Bytes("KVR2.txt"), WithRouteLast(cleanKvr2, "31", kRoute31Records));
    }
}

using O = OldStandardRoute;
const Text kRoute31 = {"103110", "110111", "111112", "112113"};

const OldStandardRouteCase kOldStandardRouteCases[] = {
    {"GetStandardRoute", kRoute31,
     [](O& t) {
         t.PickRoute("31");
         t.ui.Answer(vbOK);
         t.Button("cmdStandardRoute")->click();
     }},
    {"AppendSection",
     {"120121", "121122", "122123", "103110", "110111", "111112", "112113"},
     [](O& t) {
         t.PickRoute("208");
         t.Button("cmdStandardRoute")->click();
         t.PickRoute("31");
         t.ui.Answer(vbOK);
         t.Button("cmdInsAfter")->click();
     }},
    {"EnterRouteManually",
     {"103110", "110111", "111112"},
     [](O& t) {
         t.ui.OpenDialog("frmManually").Answer(vbOK);
         WhenOpen<frmManually>([](frmManually* form) {
             O::Enter(form->Text1, "31");
             O::Enter(form->Text2, "103");
             O::Enter(form->Text3, "112");
             form->cmdOK->click();
         });
         t.Button("cmdManually")->click();
     }},
    {"SelectRouteFromMaps",
     {"110111", "111112", "112113"},
     [](O& t) {
         t.Button("cmdSelectFromMaps")->click();
         frmSelectRouteFromMaps* maps = frmSelectRouteFromMaps::Current();
         ASSERT_NE(maps, nullptr);
         maps->txtRouteList->setPlainText("31, 110 - 113\n");
         t.ui.Answer(vbOK);
         maps->cmdOK->click();
     }},
    {"EditAndSaveIt", kRoute31,
     [](O& t) {
         t.EditStandardRoute("31", true);
         ASSERT_TRUE(gEditStdRouteMode);
     }},
};

INSTANTIATE_TEST_SUITE_P(EachReader, OldStandardRoute, ::testing::ValuesIn(kOldStandardRouteCases),
                         [](const ::testing::TestParamInfo<OldStandardRouteCase>& info) { return info.param.name; });

// ---- The discontinuity questions with extra structures on the route ------------------------

// Route 14 entered by hand from 101 to 103, with or without the extra structures 6002 on the
// end, then route 31 entered by hand from a start node, then a node typed into the grid: a
// question only where the real links part; the extra structures stay the last section.
struct DiscontinuityCase {
    const char* name;
    bool extras;
    const char* start31; // route 31's start node typed by hand
    bool askedByHand;
    int row, col; // the grid cell typed afterwards (its row among the real sections)
    const char* node;
    bool askedInTheGrid;
};

void PrintTo(const DiscontinuityCase& c, std::ostream* os) { *os << c.name; }

class DiscontinuityQuestion : public ExtraStructuresFollowTheRoute,
                              public ::testing::WithParamInterface<DiscontinuityCase> {
protected:
    void EnterByHand(const char* route, const char* from, const char* to, bool asked)
    {
        ui.OpenDialog("frmManually");
        if (asked) ui.Answer(vbYes);
        WhenOpen<frmManually>([=](frmManually* form) {
            Enter(form->Text1, route);
            Enter(form->Text2, from);
            Enter(form->Text3, to);
            form->cmdOK->click();
        });
        Button("cmdManually")->click();
    }
    Text Rows() const
    {
        Text rows;
        for (int r = 1; r < job->grdRoute->Rows(); ++r)
            rows.push_back(job->grdRoute->TextMatrix(r, 1) + " " + job->grdRoute->TextMatrix(r, 2) + "-" +
                           job->grdRoute->TextMatrix(r, 3));
        return rows;
    }
};

TEST_P(DiscontinuityQuestion, IsAskedOnlyWhereTheRealLinksPart)
{
    const DiscontinuityCase& c = GetParam();
    const std::string startAsked = "The start node you have entered will make this route discontinous.  Is this OK?";
    const std::string endAsked = "The end node you have entered will make this route discontinous.  Is this OK?";
    job->SSTabMain->setCurrentIndex(2);
    EnterByHand("14", "101", "103", false);
    if (c.extras) AddExtraStructures("6002");
    ui.Clear();
    EnterByHand("31", c.start31, "113", c.askedByHand);
    EXPECT_EQ(ui.MessageTexts(), c.askedByHand ? Text{startAsked} : Text{});
    EXPECT_EQ(ui.Pending(), 0u);
    Text rows{"14 101-103", std::string("31 ") + c.start31 + "-113"};
    if (c.extras) rows.push_back("LXXXYYY XXX-YYY");
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(AdhocLinks(), c.extras ? Text{"XXXYYY last: 6002"} : Text{});

    ui.Clear();
    if (c.askedInTheGrid) ui.Answer(vbYes);
    TypeNode(c.row, c.col, c.node);
    EXPECT_EQ(ui.MessageTexts(), c.askedInTheGrid ? Text{c.col == 2 ? startAsked : endAsked} : Text{});
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(job->grdRoute->TextMatrix(c.row, c.col), c.node);
    EXPECT_EQ(AdhocLinks(), c.extras ? Text{"XXXYYY last: 6002"} : Text{});
    EXPECT_EQ(job->grdRoute->TextMatrix(job->grdRoute->Rows() - 1, 1), c.extras ? "LXXXYYY" : "31");
}

const DiscontinuityCase kDiscontinuityCases[] = {
    {"JoinedWithoutExtras", false, "103", false, 2, 3, "112", false},
    {"JoinedWithExtras", true, "103", false, 2, 3, "112", false},
    {"PartedWithoutExtras", false, "110", true, 1, 3, "102", true},
    {"PartedWithExtras", true, "110", true, 1, 3, "102", true},
    {"StartPartedInTheGridWithExtras", true, "103", false, 2, 2, "110", true},
};

INSTANTIATE_TEST_SUITE_P(WithAndWithoutExtras, DiscontinuityQuestion, ::testing::ValuesIn(kDiscontinuityCases),
                         [](const ::testing::TestParamInfo<DiscontinuityCase>& info) { return info.param.name; });

} // namespace
} // namespace orvex
