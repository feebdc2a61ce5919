/*
 * Drives the analysis results window and its dialogs through their own widgets and checks
 * captions, colours, list indexes, saved files and launched programs. A typical test writes a log
 * into a temporary install, calls HandOver so that the window reads it, then clicks buttons and
 * compares the widgets with the records behind them. The store globals are shared state: the
 * fixture fills them before the main window is built and resets them afterwards. Message boxes are
 * answered from a script, so an answer has to be queued before the click that raises the box.
 * Several tests also render the window to a PNG.
 */
#include "analysis/analysis_hooks.h"
#include "analysis/analysis_log.h"
#include "forms/drawn_text.h"
#include "app/forms/frmMain.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/render_png.h"
#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "results/forms/capacity_graphic_box.h"
#include "results/forms/frmChangeRestriction.h"
#include "results/forms/frmSectionResults.h"
#include "results/forms/frmSummaryReportProforma.h"
#include "results/forms/frmViewExtraPlanData.h"
#include "results/forms/results_window_host.h"
#include "results/report_headings.h"
#include "store/job.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "support/temp_install.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace orvex {
namespace {

using test::TempInstall;

// Two structures on link "Town - Creek": 1001 restricted at two sections (10 kph, then
// 5 kph), 2001 an overhead clearance result and a 10 kph moment.
const char* const kLog = R"(LOG FILE 
NEXT LINK
"Town-Creek","Town - Creek","AAA","BBB"
NEXT PLAN
"1001"
"Creek Bridge <old>"
"2 km N of Town"
"A12","Main Road"
"T44","1975",2,2
1,2,1,0,0
5.5,8.2,0,8.6
"Widened 1990",""
SERVICEABILITY CHECK
SPAN GROUP
1,0,12.5,1.8,"[B]"
2,4,1200,1200,1250,1190,1100,120,"10 kph Edge",1
SPAN GROUP
2,0,12.5,1.8,"[B]"
3,6,1200,1000,1300,1250,1050,120,"5 kph Centre",1
NEXT PLAN
"2001"
"Rail Underpass"
"Station St"
"B5","Coast Hwy"
"T44","1980",1,1
1,2,1,1,0
4.0,9,0,9
"",""
RESTRICTION
"OVERHEAD RESTRICTION 4m",10
SERVICEABILITY CHECK
SPAN GROUP
1,0,10,1.8,""
2,1,1000,1000,1050,990,950,120,"10 kph Edge",1
)";

// One structure whose only section carries the verdict "OK", so reading it yields no restricted
// result. It has no NEXT LINK record either; the tests use it to reach the state in which nothing
// can be reviewed.
const char* const kPassedLog = R"(LOG FILE 
NEXT PLAN
"1002"
"Mill Culvert"
"Mill Lane"
"A12","Main Road"
"T44","1975",1,1
1,2,2,1,0
0,8,0,8
"",""
SPAN GROUP
1,0,4,1.2,""
1,1,500,500,300,280,260,120,"OK",1
)";

// Fixture shared by all the tests here. Members are destroyed in reverse order of declaration
// after TearDown, so the host goes before the launcher, the scripted answers and the temporary
// install it was used with.
class ResultsWindowForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first because the assignments below fill in only part of the globals;
        // whatever they leave out, such as the job comments or the travel direction, must not
        // carry over from an earlier test.
        test::ResetStoreGlobals();
        gDefaults.TempDir = install.temp.string();
        gDefaults.ReportEditor = "kate";
        gDefaults.Browser = "firefox";
        gDefaults.HelpFiles = (install.program / "Help").string();
        // These labels differ on purpose from the wording in the log: a result logged as "10 kph
        // Edge" is expected on the window as "10 kph left lane", which shows that the text came
        // from the settings.
        gDefaults.M1Label = "Unrestricted speed";
        gDefaults.M2Label = "10 kph left lane";
        gDefaults.M3Label = "5 kph down centre";
        gDefaults.WkOverStressLabel = "140% O/L";
        gJobOptions.WSF = 140;
        gJobOptions.ULF = 1.8;
        gJobID.KVNumber = "123";
        gJobID.CompanyName = "Acme Haulage";
        gRouteHeader.NumLinks = 1;
        // Links are counted from 1, so two elements are needed for one link and element 0 stays
        // unused. The plan table below follows the same rule, with bounds 0 to 1 and 0 to 2 but
        // only (1, 1) and (1, 2) filled.
        gRouteLinks.assign(2, RouteLink{});
        gRouteLinks[1].FullName = "Town - Creek";
        gRouteLinks[1].NumStructures = 2;
        gLinkPlans.ReDim({{0, 1}, {0, 2}});
        gLinkPlans(1, 1) = "1001";
        gLinkPlans(1, 2) = "2001";
        // Built only after the globals are set, and owned by the fixture: TearDown deletes it.
        // Dialogs that take it as parent must be gone by then, which holds for those a test keeps
        // on its stack.
        main = new frmMain();
        main->resize(1200, 800);
        main->show();
    }
    void TearDown() override
    {
        delete main;
        // Objects released with deleteLater are destroyed only when their deferred delete event is
        // delivered. Sending these events here finishes that work before the globals are reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        test::ResetStoreGlobals();
        // An answer left in the queue means that a box the test expected never appeared, so every
        // test also fails on a missing message without having to count boxes itself.
        EXPECT_EQ(ui.Pending(), 0u);
    }

    // Writes to the folder that SetUp put in gDefaults.TempDir, under the name the window reads.
    // Calling it again during a test sets up the next read.
    void WriteLog(const std::string& content) { TempInstall::Write(install.temp / "Log.dat", content); }

    // What the analysis run does when it has finished.
    void HandOver() { HandResultsToWindow(); }
    // Null while no window is loaded, and the helpers below dereference it unchecked. Call them
    // only after a hand-over; a pointer kept from here is stale once the host has unloaded the
    // window.
    frmSectionResults* Window() { return host.Loaded(); }
    // Looks the label up by object name, not by member, so it also pins the names. A name that
    // matches no label gives a null pointer and a crash instead of a failed expectation.
    QString Text(const char* label) { return Window()->findChild<QLabel*>(label)->text(); }
    QColor Background(QWidget* w) { return w->palette().color(QPalette::Window); }
    void Click(const char* button) { Window()->findChild<QPushButton*>(button)->click(); }

    TempInstall install;
    ScriptedUi ui;
    RecordingLauncher launcher;
    ResultsWindowHost host;
    frmMain* main = nullptr;
};

TEST_F(ResultsWindowForm, HandOverShowsTheFirstRestrictionWithoutABox)
{
    WriteLog(kLog);
    HandOver();
    ASSERT_TRUE(Window());
    EXPECT_TRUE(host.Visible());
    EXPECT_TRUE(ui.Shown().empty());
    frmSectionResults* w = Window();
    EXPECT_EQ(w->windowTitle(), "Analysis Results:  KV123");
    EXPECT_EQ(w->Tab(), 0);
    EXPECT_EQ(w->size(), QSize(597, 462));
    // The window sits inside a frame, and its y() is the offset below the frame's top edge. The
    // frame must be at least that offset plus 462 high, or the bottom of the window would be cut
    // off.
    EXPECT_GE(w->parentWidget()->height(), 462 + w->y());
    EXPECT_EQ(w->parentWidget()->y(), 7);
    EXPECT_EQ(w->frmlinkdetails->title(), "Town - Creek");
    EXPECT_EQ(Text("lblSName"), "Structure Name:  Creek Bridge <old>");
    // The name in the log contains a word in angle brackets. Left to detect the format itself, a
    // QLabel may take such a word for markup and drop it from view, so plain text has to be set
    // explicitly.
    EXPECT_EQ(w->lblSName->textFormat(), Qt::PlainText);
    // Traced from the log: the span group record starts with 1, the section record below it reads
    // 2,4,1200,1200,1250, so the span is 1, the section is 4 and M1 is 1250.
    EXPECT_EQ(Text("lblSS"), "Span:  1     Section:  4");
    EXPECT_EQ(Text("lblM1"), "M1 =  1250 kN.m  (Unrestricted speed)");
    EXPECT_EQ(Text("lblRecRestriction"), "10 kph left lane");
    EXPECT_EQ(Background(w->lblRecRestriction), QColor(255, 255, 0));
    EXPECT_TRUE(w->lblRestriction->isHidden());
    // On result 1 of 4 the two buttons that lead backwards are off while the forward ones stay on.
    EXPECT_FALSE(w->cmdBACKSECTION->isEnabled());
    EXPECT_TRUE(w->cmdForwardSection->isEnabled());
    EXPECT_FALSE(w->cmdGoToFirstRestriction->isEnabled());
    EXPECT_TRUE(w->cmdNEXT->isEnabled());
    EXPECT_FALSE(w->cmdViewMVEnvelopes->isHidden());
    EXPECT_EQ(w->rtbComments->toPlainText(), "Widened 1990\n");
    EXPECT_TRUE(w->cmdRaw->isHidden()); // no envelope files
    RenderToPng(w->parentWidget(), "results_review_moment");

    // Next goes to the other structure: its first result has no values.
    w->cmdNEXT->click();
    // The log gives four results: 1 and 2 are the sections of 1001, 3 is the overhead restriction
    // of 2001 and 4 its moment. Next therefore goes from 1 to 3 and skips the second section of
    // 1001.
    EXPECT_EQ(w->Results().mCurrentIndex, 3);
    EXPECT_TRUE(w->frmGirderSectionCapacities->isHidden());
    EXPECT_TRUE(w->Graphic->isHidden());
    EXPECT_TRUE(w->cmdChangeRestriction->isHidden());
    EXPECT_EQ(Text("lblRecRestriction"), "OVERHEAD RESTRICTION 4m");
    EXPECT_EQ(Background(w->lblRecRestriction), QColor(255, 255, 255));
    EXPECT_EQ(Text("lblM1"), "M1 =  1250 kN.m  (Unrestricted speed)"); // left as it was
    EXPECT_EQ(w->frmlinkdetails->title(), "Town - Creek");
    EXPECT_TRUE(w->cmdViewMVEnvelopes->isHidden());
    RenderToPng(w->parentWidget(), "results_review_no_value");
    w->cmdGoToLastRestriction->click();
    EXPECT_EQ(w->Results().mCurrentIndex, 4);
    EXPECT_FALSE(w->cmdNEXT->isEnabled());
    EXPECT_TRUE(w->cmdPREVIOUS->isEnabled());
    // Walks back 4, 3, 2, 1 by three different buttons. Previous from result 3 lands on 2, the
    // last result of structure 1001, and not on its first.
    w->cmdBACKSECTION->click();
    EXPECT_EQ(w->Results().mCurrentIndex, 3);
    w->cmdPREVIOUS->click();
    EXPECT_EQ(w->Results().mCurrentIndex, 2);
    w->cmdGoToFirstRestriction->click();
    EXPECT_EQ(w->Results().mCurrentIndex, 1);
}

// The review shows each structure's whole name however long, and every other text of the
// tab still whole beside and below it, in the window's fixed size.
TEST_F(ResultsWindowForm, TheReviewShowsALongStructureNameWhole)
{
    const std::string names[] = {"Eastern Motorway Bridge over Corrin River (left)",
                                 "Eastern Motorway Bridge over the Corrin River and the Kerrin Highway interchange "
                                 "ramps, left carriageway (widened 1990)"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string log = kLog;
        // Swaps only the text between the quotes, so the record keeps its shape and the rest of
        // the log still reads the same.
        log.replace(log.find("Creek Bridge <old>"), std::string("Creek Bridge <old>").size(), name);
        WriteLog(log);
        HandOver();
        frmSectionResults* w = Window();
        ASSERT_TRUE(w);
        // Lets pending layout and paint events run before the labels are measured; their geometry
        // could otherwise still be that of the previous text.
        QApplication::processEvents();
        EXPECT_EQ(Text("lblSName").toStdString(), "Structure Name:  " + name);
        for (QLabel* label : w->SSTabMain->widget(0)->findChildren<QLabel*>()) {
            // isVisibleTo asks whether the label would show whenever the window does, so labels
            // hidden on purpose are skipped, and empty ones have nothing to cut off.
            if (label->isVisibleTo(w) && !label->text().isEmpty()) {
                EXPECT_TRUE(test::ShownWhole(label)) << label->text().toStdString();
            }
        }
        RenderToPng(w->parentWidget(), QString("results_review_name_of_%1_characters").arg(name.size()));
        // Unloading makes the second, longer name start from a new window, so no size or text
        // worked out for the first name can help it pass.
        host.Unload();
    }
}

TEST_F(ResultsWindowForm, NoRestrictionsGiveOneNoticeAndTheReportsTab)
{
    WriteLog(kPassedLog);
    // Queued before the hand-over because the notice comes up during it. Cancel here and OK
    // further down both end on tab 1, so the choice of button does not bring the review tab back.
    ui.Answer(vbCancel);
    HandOver();
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].title, "Review restricted structures");
    EXPECT_EQ(ui.Shown()[0].style, vbOKCancel);
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix and
    // leaves the rest of the notice open.
    EXPECT_EQ(ui.Shown()[0].text.rfind("NOTE! There were no restrictions imposed", 0), 0u);
    EXPECT_EQ(Window()->Tab(), 1);
    // Selecting the review tab again says it again.
    ui.Answer(vbOK);
    Window()->SetTab(0);
    EXPECT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(Window()->Tab(), 1);
}

// Runs two ways of ending up with an incomplete log: no file at all, and a complete file whose run
// was marked as stopped. The box and the red label must carry the same text, the one from
// LogReadWarning.
TEST_F(ResultsWindowForm, LogNotReadWholeIsSaidOnceAndStaysInRed)
{
    struct Case {
        const char* what;
        bool marked;
        const char* log;
    };
    for (const Case& c : {Case{"missing", false, nullptr}, Case{"stopped run", true, kLog}}) {
        SCOPED_TRACE(c.what);
        // Removing a file that does not exist is no error for std::filesystem::remove, so the
        // first pass works although nothing has been written yet.
        std::filesystem::remove(install.temp / "Log.dat");
        if (c.log) WriteLog(c.log);
        if (c.marked) MarkRunIncomplete("the Escape key was pressed at structure 2002");
        // Forgets the boxes of the previous case, so that the counts of 1 and 2 below apply to
        // this case alone.
        ui.Clear();
        ui.Answer(vbOK);
        HandOver();
        ASSERT_EQ(ui.Shown().size(), 1u);
        EXPECT_EQ(ui.Shown()[0].style, vbOKOnly | vbExclamation);
        EXPECT_EQ(ui.Shown()[0].text, Window()->Results().LogReadWarning());
        // The stopped run still has restrictions to review and opens on tab 0. With the log
        // missing there are none, so the window opens on tab 1, and the warning is the only box
        // shown.
        EXPECT_EQ(Window()->Tab(), c.log ? 0 : 1);
        EXPECT_FALSE(Window()->lblLogWarning->isHidden());
        EXPECT_EQ(Window()->lblLogWarning->text().toStdString(), Window()->Results().LogReadWarning());
        // The window grows by the warning and its frame with it: no button is cut off.
        const QWidget* frame = Window()->parentWidget();
        // geometry() is in the frame's coordinates and rect() is the frame's own area, so
        // containment means that the whole window, warning included, lies inside the frame.
        EXPECT_TRUE(frame->rect().contains(Window()->geometry()))
            << Window()->height() << " in a frame of " << frame->height();
        if (c.log) {
            RenderToPng(host.Loaded()->parentWidget(), "results_review_stopped_run");
            // The all-bridges page cannot say it: its button says it first.
            ui.Answer(vbOK);
            Window()->cmdPrintAllBridges->click();
            EXPECT_EQ(ui.Shown().size(), 2u);
        }
        // The mark outlives the window, so it is cleared separately; unloading then lets the next
        // case begin with a new window.
        ClearIncompleteRunMark();
        host.Unload();
    }
}

TEST_F(ResultsWindowForm, CaptionAndCheckBoxesFollowTheJobAtEachRead)
{
    WriteLog(kLog);
    gIncludeJobComments = true;
    gIncludeTotalNumPlans = true;
    // The prefix is added only where the number lacks it, whatever its letter case: "123" becomes
    // KV123, "kv123" stays as typed, and an empty number leaves the bare prefix.
    const std::pair<const char*, const char*> captions[] = {
        {"123", "Analysis Results:  KV123"}, {"kv123", "Analysis Results:  kv123"}, {"", "Analysis Results:  KV"}};
    for (const auto& [number, caption] : captions) {
        gJobID.KVNumber = number;
        HandOver();
        EXPECT_EQ(Window()->windowTitle(), caption);
    }
    // Blank comments: the box is off and unticked, the flag cleared.
    EXPECT_FALSE(Window()->chkIncludeComments->isEnabled());
    EXPECT_FALSE(Window()->chkIncludeComments->isChecked());
    EXPECT_FALSE(gIncludeJobComments);
    EXPECT_TRUE(Window()->chkIncludeTotalNumPlans->isChecked());
    EXPECT_TRUE(Window()->lblReverseDirNote1->isHidden());
    gJobID.JobIDComments = "Night travel";
    gJobOptions.TravelDirection = 2;
    // Reads again in the window already open, without a hand-over. The new comments and travel
    // direction must show after this call alone.
    Window()->LoadLogFile();
    EXPECT_TRUE(Window()->chkIncludeComments->isEnabled());
    EXPECT_FALSE(Window()->lblReverseDirNote1->isHidden());
    // The box was enabled by the read but stayed unticked, so one click ticks it and sets the
    // flag. The total-plans box was ticked from its flag, so one click there does the opposite.
    Window()->chkIncludeComments->click();
    EXPECT_TRUE(gIncludeJobComments);
    Window()->chkIncludeTotalNumPlans->click();
    EXPECT_FALSE(gIncludeTotalNumPlans);
}

TEST_F(ResultsWindowForm, OverrideDialogFollowsTheResultOnShow)
{
    WriteLog(kLog);
    HandOver();
    frmSectionResults* w = Window();
    w->cmdChangeRestriction->click();
    // A QPointer turns null by itself when the dialog is destroyed, which the check after Cancel
    // relies on; a plain pointer would dangle there.
    QPointer<frmChangeRestriction> dialog = w->ChangeRestrictionDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Change restriction for structure 1001");
    // Its designed size, widened so that a window manager shows the caption whole.
    EXPECT_EQ(dialog->height(), 225);
    EXPECT_GT(dialog->width(), 295);
    EXPECT_EQ(dialog->parentWidget(), w);
    // checkedId() returns -1 when no button of the group is checked: a newly made dialog proposes
    // no choice.
    EXPECT_EQ(dialog->options->checkedId(), -1);
    EXPECT_EQ(dialog->opt10kph->text(), "10 kph left lane");
    RenderToPng(dialog, "results_change_restriction");

    // Stepping on re-captions it: OK changes the visit it names.
    w->cmdGoToLastRestriction->click();
    EXPECT_EQ(dialog->windowTitle(), "Change restriction for structure 2001");
    w->cmdGoToFirstRestriction->click();
    EXPECT_EQ(dialog->windowTitle(), "Change restriction for structure 1001");
    dialog->optUnrestrictedTravel->setChecked(true);
    dialog->cmdOK->click();
    EXPECT_TRUE(dialog->isHidden());
    // OK was pressed on result 1, yet both sections of 1001 change, because the change applies to
    // the structure's whole visit. Result 4 belongs to 2001 and keeps its code 2.
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(w->Results().mRestrictedResults[k].ResultCode, 1);
        EXPECT_EQ(w->Results().mRestrictedResults[k].ChangedRestriction, "OK");
    }
    EXPECT_EQ(w->Results().mRestrictedResults[4].ResultCode, 2);
    EXPECT_FALSE(w->lblRestriction->isHidden());
    EXPECT_EQ(w->lblRestriction->text(), "OK");
    EXPECT_EQ(Background(w->lblRestriction), QColor(0, 255, 0));
    RenderToPng(w->parentWidget(), "results_review_overridden");

    // Reopened, it keeps the choice; Cancel removes it, and the next one starts empty.
    w->cmdChangeRestriction->click();
    // OK only hides the dialog, so the same object returns with its option still checked. Cancel
    // destroys it, which is why the following click has to produce a new one.
    EXPECT_EQ(w->ChangeRestrictionDialog(), dialog.data());
    EXPECT_TRUE(dialog->optUnrestrictedTravel->isChecked());
    dialog->cmdCancel->click();
    // Cancel only schedules the deletion; delivering the deferred delete events here makes it
    // happen, so that the pointer can be tested on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog);
    w->cmdChangeRestriction->click();
    ASSERT_TRUE(w->ChangeRestrictionDialog());
    EXPECT_EQ(w->ChangeRestrictionDialog()->options->checkedId(), -1);

    // On a result without values OK changes nothing, says so, and leaves the dialog open.
    w->cmdNEXT->click();
    w->ChangeRestrictionDialog()->optProhibitTravel->setChecked(true);
    ui.Answer(vbOK);
    w->ChangeRestrictionDialog()->cmdOK->click();
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, "The result of structure 2001 now on show, \"OVERHEAD RESTRICTION 4m\", cannot be "
                                  "changed: only a restriction worked out from the structure's load effects can be.\r\n"
                                  "Nothing was changed.");
    EXPECT_TRUE(w->ChangeRestrictionDialog()->isVisible());
    // 10 is the number that stands beside the overhead text in the log, so an unchanged code shows
    // that the refusal happened before anything was written.
    EXPECT_EQ(w->Results().mRestrictedResults[3].ResultCode, 10);
    EXPECT_EQ(w->Results().mRestrictedResults[3].ChangedRestriction, "");
}

// The override dialog stays open while the engineer steps on with Next, and OK is pressed
// on whatever result is then on show: a restriction worked out from load effects takes the
// change (with the other errors of its visit); a result without them is refused in a box
// that names it, and the dialog stays open with nothing changed.
TEST_F(ResultsWindowForm, OverrideDialogOkOnEveryKindOfResultReachedWithNext)
{
    // Builds the records of one structure, ending in the given result records. Only the number and
    // those records vary, so differences between the cases below come from the kind of result
    // alone.
    const auto plan = [](const std::string& number, const std::string& records) {
        return "NEXT PLAN\r\n\"" + number + "\"\r\n\"Bridge " + number +
               "\"\r\n\"Near Town\"\r\n\"A12\",\"Main Road\"\r\n\"T44\",\"1975\",1,1\r\n1,2,1,1,0\r\n"
               "5.5,8.2,0,8.6\r\n\"\",\"\"\r\n" +
               records;
    };
    const std::string at10 = "SERVICEABILITY CHECK\r\nSPAN GROUP\r\n1,0,12.5,1.8,\"\"\r\n"
                             "2,1,1200,1200,1250,1190,1100,120,\"10 kph Edge\",1\r\n";
    WriteLog("LOG FILE \r\nNEXT LINK\r\n\"Town-Creek\",\"Town - Creek\",\"AAA\",\"BBB\"\r\n" + plan("2410", at10) +
             plan("2411", "RESTRICTION\r\n\"Incomplete data\",13\r\n") +
             plan("2412", "RESTRICTION\r\n\"Absolute Restriction\",19\r\n") +
             plan("2413", "PLAN ERROR\r\n\"No DESIGN Veh\",32\r\n") +
             plan("2414", at10 + "OTHER ERROR\r\n\"Out of memory\",40\r\n") + plan("2415", at10));
    HandOver();
    frmSectionResults* w = Window();
    // A reference into the window, so it shows the effect of each OK without being fetched again.
    // It is valid only as long as the window stays loaded.
    SectionResults& r = w->Results();
    // Six structures give one restricted result each, so result k belongs to plan 2409 + k. The
    // OTHER ERROR record of 2414 is kept in a list of its own and does not add to the six.
    ASSERT_EQ(r.mRestrictedCount, 6);
    ASSERT_EQ(r.mOtherErrors.size(), 1u);

    w->cmdChangeRestriction->click();
    QPointer<frmChangeRestriction> dialog = w->ChangeRestrictionDialog();
    ASSERT_TRUE(dialog);
    struct Case {
        const char* planNo;
        const char* refusal; // the result named in the box; nullptr: the change is made
        int16_t code;        // the result's code afterwards
    };
    const Case cases[] = {
        {"2410", nullptr, 1},
        {"2411", "\"Incomplete data\"", 13},
        {"2412", "\"Absolute Restriction\"", 19},
        {"2413", "\"No DESIGN Veh\"", 32},
        {"2414", nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planNo);
        // Opened on the result before (the first is on show when it opens), then Next.
        if (dialog->isHidden()) w->cmdChangeRestriction->click();
        if (std::string(c.planNo) != "2410") w->cmdNEXT->click();
        ASSERT_EQ(r.mRestrictedResults[static_cast<size_t>(r.mCurrentIndex)].PlanNo, c.planNo);
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowTitle().toStdString(), std::string("Change restriction for structure ") + c.planNo);
        dialog->optUnrestrictedTravel->setChecked(true);
        ui.Clear();
        // An answer is queued only where a box is due; one queued for an accepted change would not
        // be used up by that OK.
        if (c.refusal) ui.Answer(vbOK);
        dialog->cmdOK->click();
        const ResultRecord& shown = r.mRestrictedResults[static_cast<size_t>(r.mCurrentIndex)];
        EXPECT_EQ(shown.ResultCode, c.code);
        if (c.refusal) {
            ASSERT_EQ(ui.Shown().size(), 1u);
            EXPECT_EQ(ui.Shown()[0].text, std::string("The result of structure ") + c.planNo + " now on show, " +
                                              c.refusal +
                                              ", cannot be changed: only a restriction worked out from the "
                                              "structure's load effects can be.\r\nNothing was changed.");
            EXPECT_EQ(ui.Shown()[0].title, "Change Restriction");
            EXPECT_TRUE(dialog->isVisible()) << "kept open for the result meant";
            EXPECT_TRUE(dialog->optUnrestrictedTravel->isChecked());
            EXPECT_EQ(shown.ChangedRestriction, "");
            EXPECT_TRUE(w->cmdChangeRestriction->isHidden());
        } else {
            EXPECT_TRUE(ui.Shown().empty());
            EXPECT_TRUE(dialog->isHidden());
            EXPECT_EQ(shown.ChangedRestriction, "OK");
            EXPECT_EQ(w->lblRestriction->text(), "OK");
        }
    }
    // The other error of 2414's visit followed its change; nothing else did.
    EXPECT_EQ(r.mOtherErrors[0].ResultCode, 1);
    EXPECT_EQ(r.mRestrictedResults[6].PlanNo, "2415");
    EXPECT_EQ(r.mRestrictedResults[6].ResultCode, 2);

    // With the dialog open, a read of a log without restrictions leaves nothing on show:
    // OK says so, and the dialog stays.
    w->cmdChangeRestriction->click();
    // The last case, 2414, was accepted and hid the dialog, so it is opened again on that result
    // before the log underneath is replaced.
    ASSERT_TRUE(dialog->isVisible());
    WriteLog(kPassedLog);
    w->LoadLogFile();
    // Drops whatever was recorded up to and including the read, so the single box counted below is
    // the one raised by OK.
    ui.Clear();
    ui.Answer(vbOK);
    dialog->cmdOK->click();
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, "No restricted result is on show, so no restriction can be changed. Nothing was "
                                  "changed.");
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ResultsWindowForm, ButtonsOfTheReportsAndEnvelopeTabs)
{
    WriteLog(kLog);
    WriteLogJob(); // as the run writes it beside its log: the log buttons open only the job's own
    // One file per list, with names in different letter case: the factored list must show the .ENV
    // file and the raw list must hold exactly one entry. Their presence is also what makes the raw
    // button appear.
    TempInstall::Write(install.temp / "PN1001.ENV", "x");
    TempInstall::Write(install.temp / "pn1001.out", "x");
    HandOver();
    frmSectionResults* w = Window();
    EXPECT_FALSE(w->cmdRaw->isHidden());
    EXPECT_EQ(w->flbRawValues->count(), 1);
    EXPECT_EQ(w->flbFactoredValues->item(0)->text(), "PN1001.ENV");

    w->cmdEditLog->click();
    ASSERT_EQ(launcher.launches.size(), 1u);
    // The launch is recorded as a program followed by its argument: the editor from the settings,
    // then the full path of the log.
    EXPECT_EQ(launcher.launches[0], (std::vector<std::string>{"kate", (install.temp / "Log.dat").string()}));

    ui.Answer(vbOK);
    w->cmdViewExtraPlanLog->click();
    EXPECT_EQ(ui.MessageTexts().back(), "No data has been written to this log file!");
    TempInstall::Write(install.temp / "Log-of-extra-plan-data.txt", "\"1001\",\"DLA 0.3\"\r\n");
    w->cmdViewExtraPlanLog->click();
    EXPECT_EQ(launcher.launches.back().back(), (install.temp / "Log-of-extra-plan-data.txt").string());

    // A number made only of spaces counts as missing, so saving is refused just as it would be for
    // an empty one.
    gJobID.KVNumber = "  ";
    ui.Answer(vbOK);
    w->cmdSaveApplication->click();
    EXPECT_EQ(ui.MessageTexts().back(), "Cannot save this application - there is no KV Number!");
    // The job as analysed again: the viewer and the envelope tab show the files of its run.
    gJobID.KVNumber = "123";

    ui.Answer(vbOK); // the help page is not there
    w->cmdReportsHelp->click();
    EXPECT_EQ(ui.MessageTexts().back(), "Browser may not have been properly specified or a Help file is missing!");

    // The extra-data viewer opens modally under its name.
    ui.Dialog("frmViewExtraPlanData", [] { return 0; });
    w->cmdViewExtraPlanData->click();
    EXPECT_EQ(ui.Shown().back().text, "frmViewExtraPlanData");

    w->SetTab(1);
    RenderToPng(w->parentWidget(), "results_reports");
    w->SetTab(2);
    RenderToPng(w->parentWidget(), "results_detailed");

    // Cancel unloads the window with its lists.
    w->cmdCancelDetailedReport->click();
    EXPECT_FALSE(host.Visible());
    // Cancel hides the window at once, but the host lets go of it only after events have been
    // processed, so the two checks stand on either side of this call.
    QCoreApplication::processEvents();
    EXPECT_EQ(host.Loaded(), nullptr);
}

TEST_F(ResultsWindowForm, GraphicShowsTheNoticeWhenTheEffectsAreOutOfOrder)
{
    std::string log = kLog;
    // M1 = M2: no picture can be drawn.
    log.replace(log.find("2,4,1200,1200,1250,1190,1100"), 28, "2,4,1200,1200,1190,1190,1100");
    WriteLog(log);
    WriteLogJob(); // as the run writes it beside its log: the envelope buttons look only at the job's own
    HandOver();
    frmSectionResults* w = Window();
    EXPECT_FALSE(w->Graphic->isHidden());
    EXPECT_FALSE(w->Graphic->findChild<QLabel*>("lblalt")->isHidden());
    // The notice takes the place of the picture: the graphic box itself stays visible while these
    // parts of the drawing are hidden.
    for (const char* part : {"shpGreen", "shpBlue", "shpCol", "Label12", "lblGreenCap", "Divider"})
        EXPECT_TRUE(w->Graphic->findChild<QWidget*>(part)->isHidden()) << part;
    RenderToPng(w->parentWidget(), "results_review_graphic_notice");

    // The envelope buttons of a structure without envelope files open nothing.
    w->cmdViewMVEnvelopes->click();
    w->cmdRaw->click();
    w->cmdVFactored->click();
    EXPECT_TRUE(launcher.launches.empty());
}

// Needs no results window: the viewer reads its file from the temporary folder set up by the
// fixture, so the dialog is created alone and without a parent.
TEST_F(ResultsWindowForm, ExtraDataViewerShowsTheRecordsOfANumber)
{
    TempInstall::Write(install.temp / "Log-of-extra-plan-data.txt",
                       "\"AB12\",\"Span 1: DLA 0.25\"\r\n\"AB12\",\"Span 2: DLA 0.3\"\r\n");
    frmViewExtraPlanData dialog(nullptr);
    EXPECT_EQ(dialog.size(), QSize(423, 365));
    // Typed in lower case with spaces around it, while the file holds AB12: the lookup has to trim
    // and ignore case. Both records match and come out in file order, one per line.
    dialog.txtStructureNumber->setText(" ab12 ");
    // Emits the signal of the Enter key directly, which needs no keyboard focus and no shown
    // window.
    emit dialog.txtStructureNumber->returnPressed();
    EXPECT_EQ(dialog.txtExtraStructureData->toPlainText(), "Span 1: DLA 0.25\nSpan 2: DLA 0.3");
    dialog.show();
    RenderToPng(&dialog, "results_extra_data");
    dialog.txtStructureNumber->clear();
    dialog.cmdGetExtraData->click();
    EXPECT_EQ(dialog.txtExtraStructureData->toPlainText(), "Enter a structure number!");
}

TEST_F(ResultsWindowForm, MenuCommandsCheckForShownResults)
{
    WriteLog(kLog);
    const auto trigger = [this](const char* name) { main->findChild<QAction*>(name)->trigger(); };
    ui.Answer(vbOK);
    trigger("mnuPrintMinute");
    EXPECT_EQ(ui.MessageTexts().back(), "Report unavailable - analysis must first be performed!");
    // A blank company name is reported although no results are on show either, so for this command
    // the name is checked first. The all-bridges command below gets the analysis message with an
    // empty name, so it does not stop at the name.
    gJobID.CompanyName = " ";
    ui.Answer(vbOK);
    trigger("mnuViewEditPrintMinute");
    EXPECT_EQ(ui.MessageTexts().back(), "Incomplete data - you must enter a Company Name!");
    gJobID.CompanyName = "";
    ui.Answer(vbOK);
    trigger("mnuPrintAllBridges");
    EXPECT_EQ(ui.MessageTexts().back(), "Report unavailable - analysis must first be performed!");
    // None of the refused commands may load the window as a side effect, even though a log file is
    // already lying in the folder.
    EXPECT_EQ(host.Loaded(), nullptr);

    // Review: the last job reloaded (there is none: said so), the log of this job read,
    // tab 0.
    WriteLogJob();
    ui.Answer(vbOK);
    trigger("mnuReviewRestrictions");
    EXPECT_EQ(ui.Shown().back().text.rfind("WARNING! The last job could not be reloaded whole", 0), 0u);
    ASSERT_TRUE(host.Visible());
    EXPECT_EQ(Window()->Tab(), 0);
    EXPECT_EQ(Window()->Results().mRestrictedCount, 4);
    trigger("mnuFactoredMomentEnvelopes");
    EXPECT_EQ(Window()->Tab(), 2);
    // Toolbar button 13 leads to the reports tab, away from the envelope tab that the menu command
    // has just selected.
    main->Toolbar1_ButtonClick(13);
    EXPECT_EQ(Window()->Tab(), 1);
}

// ---- The headings dialog ----------------------------------------------------------------

class HeadingsDialog : public ResultsWindowForm {
protected:
    // The headings file lies in the program folder, not in the temporary one that holds the logs.
    std::filesystem::path File() const { return install.program / kSummaryHeadingsFileName; }
};

TEST_F(HeadingsDialog, SaveAndExitWithoutEditsWritesNothing)
{
    // The blank marker appears in two spellings, so a file written out again in one uniform
    // spelling would differ. Comparing the whole content afterwards therefore shows that OK left
    // the file alone.
    const std::string file = "AUTHORITY\r\nBridges\r\n<BLANK>\r\nPermit\r\n<blank>\r\n</>Permit No:\r\nDetails\r\n"
                             "The application:\r\n";
    TempInstall::Write(File(), file);
    frmSummaryReportProforma dialog(main);
    ASSERT_TRUE(dialog.Load());
    EXPECT_EQ(dialog.windowTitle(), "Summary Report:   Default Header Lines");
    EXPECT_TRUE(dialog.editor.mHeadingsSaved);
    dialog.show();
    RenderToPng(&dialog, "summary_report_headings");
    dialog.cmdOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(TempInstall::Read(File()), file);
}

TEST_F(HeadingsDialog, EditedLinesAreSavedAndTheOneLabelLineKept)
{
    TempInstall::Write(File(), "A\r\nB\r\nC\r\nD\r\nE\r\n</>Permit No:\r\nG\r\nH\r\n");
    frmSummaryReportProforma dialog(main);
    ASSERT_TRUE(dialog.Load());
    QString text = dialog.txtDefaultHeaderLines->toPlainText();
    // The editor shows each heading behind a "LINE n: " label, here with 39 spaces before the
    // text. QString::replace does nothing when the pattern is absent, so a change in that layout
    // shows up only as failures further down.
    text.replace("LINE 7: " + QString(39, ' ') + "G", "LINE 7: Title");
    dialog.txtDefaultHeaderLines->setPlainText(text);
    EXPECT_FALSE(dialog.editor.mHeadingsSaved);
    ui.Answer(vbOK);
    dialog.cmdSaveDefaultHeadings->click();
    EXPECT_EQ(ui.MessageTexts().back(), "Default headings for Summary Report saved!");
    // Label and padding are stripped on saving, so the seventh line is stored as the bare word,
    // and the label line, sixth in the file, comes back unchanged.
    EXPECT_EQ(TempInstall::Read(File()), "A\r\nB\r\nC\r\nD\r\nE\r\n</>Permit No:\r\nTitle\r\nH\r\n");

    // Seven lines are refused and nothing is written.
    QStringList lines = dialog.txtDefaultHeaderLines->toPlainText().split('\n');
    // Leaves seven of the eight lines. The file must keep the content of the earlier successful
    // save, which shows that the lines are checked before anything is written.
    lines.removeLast();
    dialog.txtDefaultHeaderLines->setPlainText(lines.join('\n'));
    ui.Answer(vbOK);
    dialog.cmdSaveDefaultHeadings->click();
    EXPECT_EQ(ui.MessageTexts().back().rfind("Some of the changes you have made are not allowed!", 0), 0u);
    EXPECT_EQ(TempInstall::Read(File()), "A\r\nB\r\nC\r\nD\r\nE\r\n</>Permit No:\r\nTitle\r\nH\r\n");
}

} // namespace
} // namespace orvex
