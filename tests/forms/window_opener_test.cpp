// A list or dialog opened from a window stands over it and gives it back the focus when it
// closes, also when the main window owns it: the link builder stays in front after its
// link list, the divider after the builder it opened, the load-ratio panel after its
// vehicle list. Run offscreen and, on a virtual display, under a window manager, which
// hands the focus on by itself when a window closes.
#include "forms/window_catalogue.h"

#include "forms/on_screen.h"

#include "analysis/analysis_hooks.h"
#include "analysis/forms/analysis_forms.h"
#include "app/forms/frmMain.h"
#include "app/forms/frmKVAExists.h"
#include "app/forms/frmSectionEntry.h"
#include "app/forms/frmSelectKVAppn.h"
#include "app/forms/frmSelectKVVeh.h"
#include "network/forms/frmBuildLink.h"
#include "network/forms/frmDivideLink.h"
#include "network/forms/frmSelectKVL.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_placement.h"
#include "platform/qt/window_opener.h"
#include "results/forms/results_window_host.h"
#include "store/form_hooks.h"
#include "store/job.h"
#include "support/when_open.h"
#include "vehicles/forms/LoadRatioProgressWindow.h"
#include "vehicles/forms/frmLoadRatioPanel.h"
#include "vehicles/forms/frmSectionOptions.h"
#include "vehicles/load_ratio_hooks.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QMdiArea>
#include <QRadioButton>
#include <QScreen>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace orvex::test {
namespace {

QString Name(const QWidget* w) { return w ? w->objectName() : QString("no window"); }

// Under a window manager the focus moves after the window system has asked it: waits for
// `window` to be the active one and to stay so for a moment, the window system's notices of
// that moment handled (no focus handed on behind it), within half a minute on a busy machine.
bool BecomesActive(QWidget* window)
{
    QElapsedTimer clock, since;
    clock.start();
    while (clock.elapsed() < 30000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (QApplication::activeWindow() != window) since.invalidate();
        else if (!since.isValid()) since.start();
        else if (since.elapsed() >= 200) return true;
        QThread::msleep(10);
    }
    return false;
}

// Every core kept busy while it lives, as by a parallel build beside the tests: the window
// system and its manager answer late.
class BusyMachine {
public:
    BusyMachine()
    {
        for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
            threads_.emplace_back([this] {
                while (!stop_.load(std::memory_order_relaxed)) {}
            });
    }
    ~BusyMachine()
    {
        stop_ = true;
        for (std::thread& t : threads_) t.join();
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// Counts the times a window is made the active one while it lives.
struct ActivationsOf : QObject {
    explicit ActivationsOf(QWidget* window) : window(window) { window->installEventFilter(this); }
    ~ActivationsOf() override { window->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::WindowActivate;
        return false;
    }
    QWidget* window;
    int count = 0;
};

// An Escape key that the test presses.
struct Escape : EscapeKeySource {
    bool press = false;
    bool Poll() override { return press; }
    void Flush() override {}
};

// That key, the one the program reads while it lives.
struct EscapeWhileItLives : Escape {
    EscapeWhileItLives() { SetEscapeKeySource(this); }
    ~EscapeWhileItLives() override { SetEscapeKeySource(nullptr); }
    EscapeWhileItLives(const EscapeWhileItLives&) = delete;
    EscapeWhileItLives& operator=(const EscapeWhileItLives&) = delete;
};

void Press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
}

class OpenedWindows : public ::testing::Test {
protected:
    // The link builder as "Create a new link" opens it, active.
    frmBuildLink* OpenBuilder()
    {
        session.Trigger("mnuCreateNewLink");
        frmBuildLink* builder = frmBuildLink::Instance();
        EXPECT_TRUE(builder && builder->isVisible());
        if (builder) {
            EXPECT_TRUE(BecomesActive(builder)) << Name(QApplication::activeWindow()).toStdString();
        }
        return builder;
    }
    WindowSession session;
};

// "Select link from Database", the last link by Ctrl+End, OK: the builder shows the link
// and is the active window; Cancel leaves it active too. While the list is open it stands
// over the builder, not over the main window that owns it.
TEST_F(OpenedWindows, TheLinkBuilderIsActiveAfterItsList)
{
    frmBuildLink* builder = OpenBuilder();
    ASSERT_TRUE(builder);
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        bool overBuilder = false, looked = false;
        WhenOpen<frmSelectKVL>([&](frmSelectKVL* list) {
            looked = true;
            // As a user, who acts on the list once it has the focus.
            EXPECT_TRUE(BecomesActive(list)) << Name(QApplication::activeWindow()).toStdString();
            EXPECT_EQ(list->parentWidget(), session.Main());
            overBuilder = list->windowHandle() && list->windowHandle()->transientParent() == builder->windowHandle();
            EXPECT_EQ(OpenerOf(list), builder);
            if (ok) {
                list->grdKVLList->setFocus();
                Press(list->grdKVLList, Qt::Key_End, Qt::ControlModifier);
                list->cmdKVLDBOK->click();
            } else {
                list->cmdKVLDBcancel->click();
            }
        });
        builder->cmdSelectLink->click();
        EXPECT_TRUE(looked);
        EXPECT_TRUE(overBuilder);
        EXPECT_TRUE(BecomesActive(builder)) << Name(QApplication::activeWindow()).toStdString();
        // The last of the demo installation's links by number: 123122, Stony Creek - Bullock Creek.
        EXPECT_EQ(builder->txtStartNode->text(), "123");
        EXPECT_EQ(builder->txtEndNode->text(), "122");
        EXPECT_EQ(builder->txtFullName->text(), "Stony Creek - Bullock Creek");
    }
}

// The builder opened by the divider's "Edit Existing Link" gives the focus back to the
// divider when it closes, also when it was open already (opened from the main window).
TEST_F(OpenedWindows, TheDividerIsActiveAfterTheBuilderItOpened)
{
    for (const bool openAlready : {false, true}) {
        SCOPED_TRACE(openAlready ? "builder open already" : "builder not open");
        if (openAlready) {
            ASSERT_TRUE(OpenBuilder());
        }
        session.Trigger("mnuDivideExistingLink");
        frmDivideLink* divider = frmDivideLink::Instance();
        ASSERT_TRUE(divider && divider->isVisible());
        ASSERT_TRUE(BecomesActive(divider));
        divider->cmdEditLink->click();
        frmBuildLink* builder = frmBuildLink::Instance();
        ASSERT_TRUE(builder && builder->isVisible());
        ASSERT_TRUE(BecomesActive(builder)) << Name(QApplication::activeWindow()).toStdString();
        builder->cmdClose->click();
        EXPECT_FALSE(session.Main()->FormVisible("frmBuildLink"));
        EXPECT_TRUE(BecomesActive(divider)) << Name(QApplication::activeWindow()).toStdString();
    }
}

// The load-ratio panel is active again after its list of design vehicles is cancelled.
TEST_F(OpenedWindows, TheLoadRatioPanelIsActiveAfterItsVehicleList)
{
    session.LoadDemoApplication();
    frmLoadRatioPanel* panel = ShowLoadRatioPanel(session.Main());
    ASSERT_TRUE(panel && panel->isVisible());
    ASSERT_TRUE(BecomesActive(panel));
    qobject_cast<QAbstractButton*>(panel->findChild<QWidget*>("cmdAddStdVehicle"))->click();
    QWidget* list = WindowSession::Find("frmLoadRatioVehList");
    ASSERT_TRUE(list);
    ASSERT_TRUE(BecomesActive(list)) << Name(QApplication::activeWindow()).toStdString();
    qobject_cast<QAbstractButton*>(list->findChild<QWidget*>("cmdCancel"))->click();
    EXPECT_TRUE(BecomesActive(panel)) << Name(QApplication::activeWindow()).toStdString();
}

// After every two-span study, ended, refused or stopped with Escape, the panel has the
// keyboard again on the control that had it: a click into the headway box and a key
// typed there (on the X server, under the window manager) reach it, also with every core
// of the machine busy.
TEST_F(OpenedWindows, TheLoadRatioPanelTakesTheKeysAgainAfterAStudy)
{
    session.LoadDemoApplication();
    frmLoadRatioPanel* panel = ShowLoadRatioPanel(session.Main());
    ASSERT_TRUE(panel && panel->isVisible());
    ASSERT_TRUE(BecomesActive(panel));
    panel->chkAnalyseContBridge->setChecked(true);
    panel->chkUseTwoKVvehicles->setChecked(true);
    panel->optSingleSpan->setChecked(true);
    panel->txtSingleSpan->setText("20");

    Escape escape;
    SetEscapeKeySource(&escape);
    struct Restore {
        ~Restore() { SetEscapeKeySource(nullptr); }
    } restore;

    const struct {
        const char* what;
        const char* headway;
        bool escape;
        QWidget* control; // the control that has the focus when the study starts
    } cases[] = {
        {"ended", "0.5", false, panel->txtHeadway},
        {"ended, started from its button", "2", false, panel->cmdBeginAnalysis},
        {"refused", "-1", false, panel->txtSingleSpan},
        {"stopped with Escape", "0.5", true, panel->txtHeadway},
    };
    std::optional<BusyMachine> busy;
    if (UnderWindowManager()) busy.emplace();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        panel->txtHeadway->setText(c.headway);
        c.control->setFocus();
        escape.press = c.escape;
        const size_t boxes = session.ui.boxes.size();
        panel->cmdBeginAnalysis->click();
        EXPECT_EQ(session.ui.boxes.size(), boxes + (c.escape || c.headway[0] == '-' ? 1 : 0));
        // Once the study has ended its progress window is gone and never takes the keyboard.
        EXPECT_FALSE(panel->progressWindow->isVisible());
        ActivationsOf progress(panel->progressWindow);
        EXPECT_TRUE(BecomesActive(panel)) << Name(QApplication::activeWindow()).toStdString();
        EXPECT_EQ(panel->focusWidget(), c.control);
        EXPECT_EQ(progress.count, 0);
        if (!UnderWindowManager()) continue;
        // As the user: a click into the headway box, a key typed on the keyboard.
        panel->txtHeadway->setText("");
        const QPoint at = panel->txtHeadway->mapToGlobal(panel->txtHeadway->rect().center());
        QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        QProcess::execute("xdotool", {"key", "7"});
        SettleUntil([&] { return panel->txtHeadway->text() == "7"; }, 30000);
        EXPECT_EQ(panel->txtHeadway->text(), "7");
        EXPECT_EQ(progress.count, 0);
    }
}

// Escape tapped as people type it (pressed and let go at once) while a long study runs
// stops the study at its next look, though the key is up by then and the keyboard is in
// the panel, which the study's progress window blocks; a tap just before a study does not
// stop it. The key as the X server sends it (xdotool), with the program's own Escape source.
TEST_F(OpenedWindows, ATapOfEscapeStopsAStudyAndOneBeforeItDoesNot)
{
    if (!UnderWindowManager()) GTEST_SKIP() << "the key as the X server sends it";
    session.LoadDemoApplication();
    frmLoadRatioPanel* panel = ShowLoadRatioPanel(session.Main());
    ASSERT_TRUE(panel && panel->isVisible());
    ASSERT_TRUE(BecomesActive(panel));
    QtEscapeKeySource escape;
    SetEscapeKeySource(&escape);
    // The progress window, which taps Escape once the study shows its first progress.
    struct TapOnce : LoadRatioProgressHooks {
        explicit TapOnce(LoadRatioProgressHooks* window) : window(window) {}
        void Show(int steps) override { window->Show(steps); }
        void SetProgress(const std::string& text, double done) override
        {
            // Tapped a second into the study, once the window system has long been quiet,
            // while the study works: before the window paints and lets that system's events in.
            if (tap && !tapped && ++looks == 10) {
                tapped = true;
                EXPECT_EQ(QProcess::execute("xdotool", {"key", "Escape"}), 0);
                // Up again on the server before the study's next look: only the press is left.
                QElapsedTimer clock;
                clock.start();
                while (EscapeKeyDownOnServer() != false && clock.elapsed() < 30000) QThread::msleep(1);
            }
            window->SetProgress(text, done);
        }
        void Hide() override { window->Hide(); }
        LoadRatioProgressHooks* window;
        bool tap = false, tapped = false;
        int looks = 0;
    } progress(panel->progressWindow);
    RegisterLoadRatioProgress(&progress);
    struct Restore {
        ~Restore()
        {
            SetEscapeKeySource(nullptr);
            RegisterLoadRatioProgress(window);
        }
        LoadRatioProgressHooks* window;
    } restore{panel->progressWindow};
    panel->chkAnalyseContBridge->setChecked(true);
    panel->chkUseTwoKVvehicles->setChecked(true);
    const std::string stopped = "The load ratio study has been stopped: the Escape key was pressed.";

    // Two spans of 20 m, tapped just before: the study runs to its end.
    panel->optSingleSpan->setChecked(true);
    panel->txtSingleSpan->setText("20");
    struct EscapeUp : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                released = true;
            return false;
        }
        bool released = false;
    } up;
    qApp->installEventFilter(&up);
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "Escape"}), 0);
    SettleUntil([&] { return up.released; }, 30000);
    qApp->removeEventFilter(&up);
    ASSERT_TRUE(up.released);
    size_t boxes = session.ui.boxes.size();
    panel->cmdBeginAnalysis->click();
    EXPECT_EQ(session.ui.boxes.size(), boxes);
    EXPECT_TRUE(panel->cmdDisplayReport->isEnabled());

    // Spans of 4000 m and 5000 m, 4000 movements a span, the headway searched: many seconds
    // of study, stopped by the tap.
    panel->optSpanRange->setChecked(true);
    panel->txtFirstSpan->setText("4000");
    panel->txtLastSpan->setText("5000");
    panel->txtSpanIncrement->setText("1000");
    panel->model.contOptions = ContBeamOptions{"1", "0", "4000", true};
    progress.tap = true;
    boxes = session.ui.boxes.size();
    panel->cmdBeginAnalysis->click();
    EXPECT_TRUE(progress.tapped);
    ASSERT_EQ(session.ui.boxes.size(), boxes + 1);
    EXPECT_EQ(session.ui.boxes.back().substr(0, stopped.size()), stopped);
    EXPECT_FALSE(panel->progressWindow->isVisible());
}

// Where a widget lies on the screen: a window with its frame.
QRect OnScreenRect(const QWidget* w)
{
    return w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// A point of `target` that none of `over` covers, looked for across it.
std::optional<QPoint> UncoveredPoint(const QWidget* target, const std::vector<QWidget*>& over)
{
    const QRect area = OnScreenRect(target);
    for (int y = area.top() + 30; y < area.bottom() - 10; y += 20)
        for (int x = area.left() + 10; x < area.right() - 10; x += 20)
            if (std::none_of(over.begin(), over.end(), [&](QWidget* w) { return OnScreenRect(w).contains(x, y); }))
                return QPoint(x, y);
    return std::nullopt;
}

// While a long study runs, a click (as the user makes it, on the X server) on the job form,
// on the main window where it shows no form, or on the panel leaves the progress window in
// front of the main window and of the panel, and the panel in front of the main window:
// the bar and how to stop the study stay in sight, with every core of the machine busy.
TEST_F(OpenedWindows, TheProgressWindowOfAStudyStaysInFrontOfTheWindowsItBlocks)
{
    if (!UnderWindowManager()) GTEST_SKIP() << "clicks as the X server sends them, a manager that stacks";
    session.LoadDemoApplication();
    frmMain* main = session.Main();
    QWidget* job = session.Job()->parentWidget(); // its child window in the main window
    frmLoadRatioPanel* panel = ShowLoadRatioPanel(main);
    ASSERT_TRUE(panel && panel->isVisible());
    ASSERT_TRUE(BecomesActive(panel));
    LoadRatioProgressWindow* window = panel->progressWindow;
    Escape escape;
    SetEscapeKeySource(&escape);
    struct Restore {
        ~Restore()
        {
            SetEscapeKeySource(nullptr);
            RegisterLoadRatioProgress(window);
        }
        LoadRatioProgressHooks* window;
    } restore{window};
    const auto inFront = [&] {
        return StandsInFrontOf(window, main).value_or(false) && StandsInFrontOf(panel, main).value_or(false) &&
               StandsInFrontOf(window, panel).value_or(false);
    };
    // The clicks, made once the study shows its tenth progress; then Escape stops it.
    struct ClickWhileItRuns : LoadRatioProgressHooks {
        void Show(int steps) override { window->Show(steps); }
        void SetProgress(const std::string& text, double done) override
        {
            window->SetProgress(text, done);
            if (++looks == 10) {
                look();
                escape->press = true;
            }
        }
        void Hide() override { window->Hide(); }
        LoadRatioProgressHooks* window;
        Escape* escape;
        std::function<void()> look;
        int looks = 0;
    } progress;
    progress.window = window;
    progress.escape = &escape;
    bool looked = false;
    progress.look = [&] {
        looked = true;
        // Before any click (the control).
        SettleUntil(inFront);
        ASSERT_TRUE(inFront()) << "no click yet";
        const struct {
            const char* what;
            std::optional<QPoint> at;
        } clicks[] = {
            {"on the job form", UncoveredPoint(job, {panel, window})},
            {"on the main window's empty area", UncoveredPoint(main->mdiArea, {job, panel, window})},
            {"on the panel", UncoveredPoint(panel, {window})},
        };
        for (const auto& click : clicks) {
            SCOPED_TRACE(click.what);
            ASSERT_TRUE(click.at);
            QProcess::execute(
                "xdotool", {"mousemove", QString::number(click.at->x()), QString::number(click.at->y()), "click", "1"});
            WindowManagerCaughtUp();
            SettleUntil(inFront);
            EXPECT_TRUE(StandsInFrontOf(window, main).value_or(false));
            EXPECT_TRUE(StandsInFrontOf(panel, main).value_or(false));
            EXPECT_TRUE(StandsInFrontOf(window, panel).value_or(false));
        }
    };
    RegisterLoadRatioProgress(&progress);
    panel->chkAnalyseContBridge->setChecked(true);
    panel->chkUseTwoKVvehicles->setChecked(true);
    // Spans of 4000 m and 5000 m, 4000 movements a span, the headway searched: many seconds
    // of study.
    panel->optSpanRange->setChecked(true);
    panel->txtFirstSpan->setText("4000");
    panel->txtLastSpan->setText("5000");
    panel->txtSpanIncrement->setText("1000");
    panel->model.contOptions = ContBeamOptions{"1", "0", "4000", true};
    BusyMachine busy;
    panel->cmdBeginAnalysis->click();
    EXPECT_TRUE(looked);
    EXPECT_FALSE(window->isVisible());
}

// The progress window of a route analysis as the run drives it, with `at` called after each
// time the run brings it to the front (the start of the run, then every link and structure),
// numbered from 1.
struct WatchedRun : ProgressViewHooks {
    explicit WatchedRun(ResultWindow& window) : window(window) { RegisterProgressView(this); }
    ~WatchedRun() override { RegisterProgressView(&window); }
    void CentreForm() override { window.CentreForm(); }
    void Show() override { window.Show(); }
    void Hide() override { window.Hide(); }
    void Unload() override
    {
        if (beforeUnload) beforeUnload();
        window.Unload();
    }
    void Refresh() override { window.Refresh(); }
    void ZOrder() override
    {
        window.ZOrder();
        if (window.isVisible() && at) at(++fronts);
    }
    void SetCaption(const std::string& text) override { window.SetCaption(text); }
    void SetLabel(const std::string& control, const std::string& text) override { window.SetLabel(control, text); }
    void DrawRoute(int firstItem) override { window.DrawRoute(firstItem); }
    void SetMousePointer(MousePointer pointer) override { window.SetMousePointer(pointer); }
    ResultWindow& window;
    std::function<void(int)> at;
    std::function<void()> beforeUnload; // the run's last moment, before its window goes
    int fronts = 0;
};

// While a route analysis runs, a window of another program that the user brings in front
// (as its task bar entry does) keeps the keyboard and the top of the screen through the
// structures that follow, once the program has seen it lose them; the progress window came
// in front with the keyboard when the run started.
TEST_F(OpenedWindows, AnotherProgramBroughtInFrontDuringARouteAnalysisKeepsTheKeyboard)
{
    if (!UnderWindowManager()) GTEST_SKIP() << "another program's window, a manager that activates it";
    session.LoadDemoApplication();
    ResultWindow& window = session.Analysis().window;
    EscapeWhileItLives escape;
    std::unique_ptr<AnotherProgramWindow> other;
    WatchedRun run(window);
    constexpr int kLater = 8; // structures after the other program took over
    bool tookOver = false, looked = false;
    run.at = [&](int front) {
        if (front == 2) {
            // The first structure: the run's window is in front with the keyboard (the control).
            EXPECT_TRUE(BecomesActive(&window)) << Name(QApplication::activeWindow()).toStdString();
            other = std::make_unique<AnotherProgramWindow>();
            other->Activate();
            SettleUntil([&] { return other->Active() && !QApplication::activeWindow(); });
            ASSERT_TRUE(other->Active());
            ASSERT_EQ(QApplication::activeWindow(), nullptr) << "the program never saw the keyboard go";
            tookOver = true;
        } else if (front == 2 + kLater && tookOver) {
            looked = true;
            QApplication::processEvents();
            WindowManagerCaughtUp();
            EXPECT_TRUE(other->Active()) << Name(QApplication::activeWindow()).toStdString();
            EXPECT_TRUE(other->InFrontOf(&window));
            EXPECT_EQ(QApplication::activeWindow(), nullptr);
            escape.press = true;
        }
    };
    session.Trigger("mnuBeginAnalysis");
    EXPECT_TRUE(looked);
    EXPECT_FALSE(window.isVisible());
}

// Another program that the user turned to keeps the keyboard from now until 1 s and 3 s
// later, and `behind` holds at each (the program's window stands behind it).
void ExpectKeptByTheOtherProgram(AnotherProgramWindow& other, const std::function<bool()>& behind)
{
    QElapsedTimer since;
    since.start();
    bool kept = true;
    for (const int at : {1000, 3000}) {
        SettleUntil(
            [&] {
                kept = kept && other.Active();
                return since.elapsed() >= at;
            },
            at + 1000);
        if (UnderWindowManager()) WindowManagerCaughtUp();
        EXPECT_TRUE(kept && other.Active()) << at << " ms after: " << Name(QApplication::activeWindow()).toStdString();
        EXPECT_TRUE(behind()) << at << " ms after";
    }
}

// A route analysis left to finish. With the program in front its results come in front
// with the keyboard (the control). With another program brought in front during the run,
// that program still has the keyboard and stands in front of the main window 1 s and 3 s
// after the run's end; the results wait in the main window, which asks for attention and
// comes back once the user turns to the program again.
TEST_F(OpenedWindows, TheEndOfARouteAnalysisLeavesTheKeyboardWithTheProgramInFront)
{
    if (!UnderWindowManager()) GTEST_SKIP() << "another program's window, a manager that activates it";
    session.LoadDemoApplication();
    ResultWindow& window = session.Analysis().window;
    frmMain* main = session.Main();
    WatchedRun run(window);
    for (const bool turnedAway : {false, true}) {
        SCOPED_TRACE(turnedAway ? "another program in front" : "the program in front");
        std::unique_ptr<AnotherProgramWindow> other;
        run.fronts = 0;
        run.at = [&](int front) {
            if (front != 2 || !turnedAway) return;
            EXPECT_TRUE(BecomesActive(&window)) << Name(QApplication::activeWindow()).toStdString();
            other = std::make_unique<AnotherProgramWindow>();
            other->Activate();
            SettleUntil([&] { return other->Active() && !QApplication::activeWindow(); });
            ASSERT_TRUE(other->Active());
        };
        session.Trigger("mnuBeginAnalysis");
        ASSERT_FALSE(window.isVisible());
        EXPECT_TRUE(main->FormVisible("frmSectionResults"));
        if (!turnedAway) {
            EXPECT_TRUE(BecomesActive(main)) << Name(QApplication::activeWindow()).toStdString();
            EXPECT_FALSE(main->isMinimized());
            continue;
        }
        ASSERT_TRUE(other);
        ExpectKeptByTheOtherProgram(*other, [&] { return main->isMinimized() || other->InFrontOf(main); });
        // The user comes back to the program (as a task bar entry asks the manager): the main
        // window with its results.
        QProcess::execute("xdotool", {"windowactivate", QString::number(main->winId())});
        EXPECT_TRUE(BecomesActive(main)) << Name(QApplication::activeWindow()).toStdString();
        SettleUntil([&] { return !main->isMinimized(); });
        EXPECT_FALSE(main->isMinimized());
        EXPECT_TRUE(main->FormVisible("frmSectionResults"));
    }
}

// With the prompt "Application already exists in Database" open (a window kept above the
// others), a question that a command asks comes in front of it as the active window, where
// the user can answer it (the prompt is the active window before, the control); "No" changes
// nothing, and the prompt stands above the program's windows again, waiting.
TEST_F(OpenedWindows, AQuestionAskedWhileTheOverwritePromptWaitsComesInFrontOfIt)
{
    if (!UnderWindowManager()) GTEST_SKIP() << "a window manager that keeps the prompt above the others";
    session.LoadDemoApplication();
    session.Main()->ShowForm("frmSectionEntry");
    KVAExistsPrompt().Show();
    auto* prompt = qobject_cast<frmKVAExists*>(WindowSession::Find("frmKVAExists"));
    ASSERT_TRUE(prompt);
    ASSERT_TRUE(BecomesActive(prompt)) << Name(QApplication::activeWindow()).toStdString();
    const auto promptAbove = [&] { return StandsInFrontOf(prompt, session.Main()).value_or(false); };
    SettleUntil(promptAbove);
    ASSERT_TRUE(promptAbove());
    const int links = gRouteHeader.NumLinks;
    const auto savedApplications = [] {
        auto* list = qobject_cast<frmSelectKVAppn*>(WindowSession::Find("frmSelectKVAppn"));
        return list ? list->itGridKVApps->Rows() : -1;
    };
    session.Trigger("mnuKVApplicationsData");
    QPointer<frmSelectKVAppn> list = qobject_cast<frmSelectKVAppn*>(WindowSession::Find("frmSelectKVAppn"));
    ASSERT_TRUE(list);
    const int rows = savedApplications();
    ASSERT_GT(rows, 1);
    // Each asked from the window the user works in, which the prompt stays above: the list
    // just opened, then (the list closed) the main window, activated as a click on it does.
    struct Command {
        const char* name;
        QWidget* in;
        std::function<void()> ask;
    };
    const std::vector<Command> commands{
        {"Delete the record", list,
         [&] {
             list->itGridKVApps->SetRow(1);
             list->cmdDelete_Click();
         }},
        {"Clear Route Data", session.Main(), [&] { session.Job()->cmdNewRoute_Click(); }}};
    QtUiBackend boxes;
    SetUiBackend(&boxes);
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        if (command.in == session.Main()) {
            if (list) list->cmdCancel->click();
            QProcess::execute("xdotool", {"windowactivate", QString::number(command.in->winId())});
        }
        QProcess::execute("xdotool", {"mousemove", "0", "0"});
        ASSERT_TRUE(BecomesActive(command.in)) << Name(QApplication::activeWindow()).toStdString();
        SettleUntil(promptAbove);
        ASSERT_TRUE(promptAbove());
        bool answered = false;
        WhenOpen<QMessageBox>(
            [&](QMessageBox* box) {
                EXPECT_TRUE(BecomesActive(box)) << Name(QApplication::activeWindow()).toStdString();
                // Its question shows whole on the screen (its buttons may be drawn lit there).
                QWidget* question = box->findChild<QLabel*>("qt_msgbox_label");
                ASSERT_TRUE(question);
                const auto inFront = [&] {
                    return StandsInFrontOf(box, prompt).value_or(false) && ShownOnScreen(question).value_or(0) == 1;
                };
                SettleUntil(inFront);
                EXPECT_TRUE(StandsInFrontOf(box, prompt).value_or(false));
                EXPECT_EQ(ShownOnScreen(question).value_or(0), 1.0);
                answered = true;
                box->button(QMessageBox::No)->click();
            },
            QDeadlineTimer(60000));
        command.ask();
        EXPECT_TRUE(answered);
        EXPECT_EQ(gRouteHeader.NumLinks, links);
        if (list) {
            EXPECT_EQ(savedApplications(), rows);
        }
        SettleUntil(promptAbove);
        EXPECT_TRUE(promptAbove());
        EXPECT_TRUE(prompt->isVisible());
    }
    SetUiBackend(&session.ui);
    prompt->cmdCancel->click();
}

// Makes another program's window the active one, as the user does, and waits for the X
// server alone to say so: the program reads none of the server's notices meanwhile, as
// while it works without a pause.
void TurnTo(AnotherProgramWindow& other)
{
    other.Activate();
    QElapsedTimer clock;
    clock.start();
    while (!other.Active() && clock.elapsed() < 30000) QThread::msleep(5);
}

// Comes back to a window of the program as a task bar entry does; with no window manager
// the window is raised and given the keyboard, as the user's desktop would.
void BackToTheProgram(QWidget* window)
{
    const QString id = QString::number(window->winId());
    if (UnderWindowManager()) QProcess::execute("xdotool", {"windowactivate", id});
    else QProcess::execute("xdotool", {"windowraise", id, "windowfocus", id});
}

// Another program that the user turned to keeps the keyboard 1 s and 3 s after `box`
// showed, and stands in front of it.
void ExpectKeptByTheOtherProgram(AnotherProgramWindow& other, QWidget* box)
{
    ExpectKeptByTheOtherProgram(other, [&] { return other.InFrontOf(box); });
}

// A box that came without the keyboard is a box as any other: the window manager offers no
// minimise for it, while it waits behind the other program and once the user is back in the
// program (nothing without a manager).
void ExpectNoMinimiseOffered(QWidget* box, const char* when)
{
    if (!UnderWindowManager()) return;
    WindowManagerCaughtUp();
    EXPECT_EQ(MinimiseOffered(box), std::optional<bool>(false)) << when;
}

// The results window as the end of a run hands it the log, and a box shown as the results
// show, as a warning of the log's reading is (the demo's runs end with none).
struct WatchedResults : ResultsWindowHooks {
    WatchedResults() { RegisterResultsWindow(this); }
    ~WatchedResults() override { RegisterResultsWindow(&host); }
    bool Visible() override { return host.Visible(); }
    bool IsLoaded() override { return host.IsLoaded(); }
    void Hide() override { host.Hide(); }
    void Unload() override { host.Unload(); }
    std::string ResultsJob() override { return host.ResultsJob(); }
    void LoadLogFile() override { host.LoadLogFile(); }
    void SetTab(int tab) override { host.SetTab(tab); }
    void Show() override { host.Show(); }
    void DisplayResults() override
    {
        host.DisplayResults();
        if (!warned && beforeBox) beforeBox();
        if (!warned) MsgBox(kWarning, vbOKOnly | vbExclamation);
        warned = true;
    }
    void ZOrder() override { host.ZOrder(); }
    void Refresh() override { host.Refresh(); }
    static constexpr const char* kWarning = "WARNING! The analysis log could only be read in part.";
    ResultsWindowHost& host = ResultsHost();
    bool warned = false;
    std::function<void()> beforeBox; // the run's window gone, the results read, no box yet
};

// Runs `act` on the box whose text begins with `text` once it is the modal window in front;
// a box before it (a question of the command) gets its default answer.
void WhenBoxOpens(const QString& text, const std::function<void(QMessageBox*)>& act)
{
    WhenOpen<QMessageBox>(
        [text, act](QMessageBox* box) {
            if (box->text().startsWith(text)) {
                act(box);
                return;
            }
            WhenBoxOpens(text, act);
            box->defaultButton()->click();
        },
        QDeadlineTimer(300000));
}

// A route analysis whose end shows a box (a warning as its results show), as the program
// shows boxes. The program in front to the end: the box comes in front with the keyboard
// and the main window comes back (the control). Another program brought in front during the
// run, as its window is about to close, or once it has closed and the results are read,
// before the box (each time before the program reads the server's notice of it): that
// program keeps the keyboard 1 s and 3 s after the box showed and stands in front of the box
// and of the main window, which a window manager keeps minimised when the user turned away
// during the run; back in the program, the box has the keyboard. With a window manager and
// with none.
TEST_F(OpenedWindows, TheBoxAtTheEndOfARouteAnalysisLeavesTheKeyboardWithTheProgramInFront)
{
    if (!OnXDisplay()) GTEST_SKIP() << "another program's window on an X display";
    session.LoadDemoApplication();
    ResultWindow& window = session.Analysis().window;
    frmMain* main = session.Main();
    // Another program on the desktop all along, behind the program.
    AnotherProgramWindow other;
    BackToTheProgram(main);
    ASSERT_TRUE(BecomesActive(main));
    WatchedRun run(window);
    WatchedResults results;
    QtUiBackend boxes;
    SetUiBackend(&boxes);
    enum When { Never, DuringTheRun, InItsLastMoment, BeforeTheBox };
    const struct {
        const char* name;
        When when;
    } cases[] = {{"the program in front", Never},
                 {"another program brought in front during the run", DuringTheRun},
                 {"as the run's window is about to close", InItsLastMoment},
                 {"after the run's window closed, before the box", BeforeTheBox}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run.fronts = 0;
        run.at = [&](int front) {
            if (front != 2) return;
            // The run's window is in front with the keyboard.
            EXPECT_TRUE(BecomesActive(&window)) << Name(QApplication::activeWindow()).toStdString();
            if (c.when != DuringTheRun) return;
            other.Activate();
            SettleUntil([&] { return other.Active() && !QApplication::activeWindow(); });
        };
        run.beforeUnload = [&] {
            if (c.when == InItsLastMoment) TurnTo(other);
        };
        results.beforeBox = [&] {
            if (c.when == BeforeTheBox) TurnTo(other);
        };
        results.warned = false;
        bool looked = false;
        WhenBoxOpens(WatchedResults::kWarning, [&](QMessageBox* box) {
            looked = true;
            if (c.when == Never) {
                EXPECT_TRUE(BecomesActive(box)) << Name(QApplication::activeWindow()).toStdString();
                SettleUntil([&] { return !main->isMinimized(); });
                EXPECT_FALSE(main->isMinimized());
            } else {
                ExpectKeptByTheOtherProgram(other, box);
                ExpectNoMinimiseOffered(box, "while the other program is in front");
                if (c.when == DuringTheRun && UnderWindowManager()) {
                    EXPECT_TRUE(main->isMinimized());
                } else {
                    EXPECT_TRUE(other.InFrontOf(main));
                }
                BackToTheProgram(main);
                EXPECT_TRUE(BecomesActive(box)) << Name(QApplication::activeWindow()).toStdString();
                ExpectNoMinimiseOffered(box, "back in the program");
            }
            box->button(QMessageBox::Ok)->click();
        });
        session.Trigger("mnuBeginAnalysis");
        EXPECT_TRUE(looked);
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(main->FormVisible("frmSectionResults"));
        BackToTheProgram(main);
        ASSERT_TRUE(BecomesActive(main));
        SettleUntil([&] { return !main->isMinimized(); });
    }
    SetUiBackend(&session.ui);
}

// A click as the user makes it, on the X server, at a point of the screen.
void ClickAt(const QPoint& at)
{
    QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

// A route analysis ends while the user works in another program (turned to it during the
// run, or once the run's window had closed, before the box): the box waits behind that
// program. The user comes back by a usual way: a click on the main window (the control),
// on the box's text, on its title bar, choosing the box in the window switcher (Alt+Tab),
// or answers it from behind with a click on its OK. Within 3 s the box is the active
// window with the keyboard (Enter answers it) and the main window is not minimised;
// answered from behind, the main window is back and active with the keyboard. With a
// window manager and with none (where there is no title bar or switcher).
TEST_F(OpenedWindows, TheBoxAtTheEndOfARouteAnalysisComesBackWithTheProgramByEveryUsualWay)
{
    if (!OnXDisplay()) GTEST_SKIP() << "another program's window on an X display";
    session.LoadDemoApplication();
    ResultWindow& window = session.Analysis().window;
    frmMain* main = session.Main();
    AnotherProgramWindow other;
    BackToTheProgram(main);
    ASSERT_TRUE(BecomesActive(main));
    WatchedRun run(window);
    WatchedResults results;
    QtUiBackend boxes;
    SetUiBackend(&boxes);
    enum Way { OnTheMainWindow, OnTheText, OnTheTitleBar, InTheSwitcher, AnsweredFromBehind };
    const struct {
        const char* name;
        bool duringTheRun; // else once the run's window closed, before the box
        Way way;
    } cases[] = {
        {"before the box, a click on the main window", false, OnTheMainWindow},
        {"during the run, a click on the box's text", true, OnTheText},
        {"before the box, a click on the box's text", false, OnTheText},
        {"during the run, a click on the box's title bar", true, OnTheTitleBar},
        {"during the run, the box chosen with Alt+Tab", true, InTheSwitcher},
        {"during the run, answered from behind with a click on OK", true, AnsweredFromBehind},
        {"before the box, answered from behind with a click on OK", false, AnsweredFromBehind},
    };
    for (const auto& c : cases) {
        if (!UnderWindowManager() && (c.way == OnTheTitleBar || c.way == InTheSwitcher)) continue;
        // A manager keeps the box below every window, the main window too, where that is not
        // minimised (the user turned away after the run): it is reached through the main window.
        if (UnderWindowManager() && !c.duringTheRun && c.way != OnTheMainWindow) continue;
        SCOPED_TRACE(c.name);
        run.fronts = 0;
        run.at = [&](int front) {
            if (front != 2 || !c.duringTheRun) return;
            EXPECT_TRUE(BecomesActive(&window)) << Name(QApplication::activeWindow()).toStdString();
            other.Activate();
            SettleUntil([&] { return other.Active() && !QApplication::activeWindow(); });
        };
        run.beforeUnload = nullptr;
        results.beforeBox = [&] {
            if (!c.duringTheRun) TurnTo(other);
        };
        results.warned = false;
        bool looked = false, answered = false;
        WhenBoxOpens(WatchedResults::kWarning, [&](QMessageBox* box) {
            looked = true;
            // Waiting behind the other program, which has the keyboard (answered at once
            // where it does not, so that the run ends).
            SettleUntil([&] { return other.InFrontOf(box); });
            if (UnderWindowManager()) WindowManagerCaughtUp();
            QWidget* text = box->findChild<QLabel*>("qt_msgbox_label");
            const bool waiting = other.Active() && other.InFrontOf(box) && text;
            EXPECT_TRUE(waiting) << "the box took the keyboard or the top of the screen: the other program "
                                 << (other.Active() ? "active" : "not active") << ", "
                                 << (other.InFrontOf(box) ? "in front of the box" : "behind the box")
                                 << ", the keyboard in " << Name(QApplication::activeWindow()).toStdString();
            if (!waiting) {
                box->button(QMessageBox::Ok)->click();
                return;
            }
            QElapsedTimer since;
            since.start();
            switch (c.way) {
            case OnTheMainWindow: {
                // Its working area's far corner, away from the box and the other program.
                QWidget* area = main->mdiArea;
                ClickAt(area->mapToGlobal(QPoint(area->width() - 20, area->height() - 20)));
                break;
            }
            case OnTheText: ClickAt(text->mapToGlobal(text->rect().center())); break;
            case OnTheTitleBar: {
                const QRect frame = box->frameGeometry(), inner = box->geometry();
                ASSERT_GT(inner.top(), frame.top()) << "no title bar";
                ClickAt(QPoint(inner.center().x(), (frame.top() + inner.top()) / 2));
                break;
            }
            case InTheSwitcher: QProcess::execute("xdotool", {"key", "alt+Tab"}); break;
            case AnsweredFromBehind: {
                QAbstractButton* ok = box->button(QMessageBox::Ok);
                ClickAt(ok->mapToGlobal(ok->rect().center()));
                break;
            }
            }
            if (c.way == AnsweredFromBehind) {
                SettleUntil([&] { return !box->isVisible(); }, 3000);
                EXPECT_FALSE(box->isVisible());
                answered = !box->isVisible();
                return;
            }
            const auto back = [&] {
                return QApplication::activeWindow() == box && KeyboardOnServerIn(box).value_or(false) &&
                       !main->isMinimized();
            };
            // Back, and staying so for a moment, the window system's notices of that moment
            // handled.
            QElapsedTimer held;
            SettleUntil(
                [&] {
                    if (!back()) held.invalidate();
                    else if (!held.isValid()) held.start();
                    return held.isValid() && held.elapsed() >= 200;
                },
                3200);
            EXPECT_LT(since.elapsed(), 3200);
            EXPECT_EQ(QApplication::activeWindow(), box) << Name(QApplication::activeWindow()).toStdString();
            EXPECT_TRUE(KeyboardOnServerIn(box).value_or(false));
            EXPECT_FALSE(main->isMinimized());
            EXPECT_FALSE(other.Active());
            // The keyboard is the box's: Enter answers it.
            QProcess::execute("xdotool", {"key", "Return"});
            SettleUntil([&] { return !box->isVisible(); });
            answered = !box->isVisible();
            EXPECT_TRUE(answered) << "Enter did not answer the box";
            if (box->isVisible()) box->button(QMessageBox::Ok)->click();
        });
        session.Trigger("mnuBeginAnalysis");
        EXPECT_TRUE(looked);
        EXPECT_TRUE(answered);
        // The program is back: the main window shown, active with the keyboard.
        const auto programBack = [&] {
            return !main->isMinimized() && QApplication::activeWindow() == main &&
                   KeyboardOnServerIn(main).value_or(false);
        };
        SettleUntil(programBack, 3000);
        EXPECT_TRUE(programBack()) << Name(QApplication::activeWindow()).toStdString()
                                   << (main->isMinimized() ? ", the main window minimised" : "");
        EXPECT_FALSE(other.Active());
        BackToTheProgram(main);
        ASSERT_TRUE(BecomesActive(main));
        SettleUntil([&] { return !main->isMinimized(); });
    }
    SetUiBackend(&session.ui);
}

// The program's boxes as it shows them; `before` runs with a box's text just before it shows.
struct BoxesWatched : QtUiBackend {
    int MsgBox(const MsgBoxCall& call) override
    {
        if (before) before(call.text);
        return QtUiBackend::MsgBox(call);
    }
    std::function<void(const std::string&)> before;
};

// A study of more vehicles than one report page takes ends with its note that two reports
// will be made. The program in front: the note comes in front with the keyboard (the
// control). Another program brought in front before the study, or just as the note is about
// to show (before the program reads the server's notice of it): that program keeps the
// keyboard 1 s and 3 s after the note showed and stands in front of it; back in the
// program, the note has the keyboard. With a window manager and with none.
TEST_F(OpenedWindows, TheStudysFinalNoteLeavesTheKeyboardWithTheProgramInFront)
{
    if (!OnXDisplay()) GTEST_SKIP() << "another program's window on an X display";
    session.LoadDemoApplication();
    frmLoadRatioPanel* panel = ShowLoadRatioPanel(session.Main());
    ASSERT_TRUE(panel && panel->isVisible());
    panel->chkAnalyseContBridge->setChecked(false);
    panel->optSingleSpan->setChecked(true);
    panel->txtSingleSpan->setText("20");
    // Two more vehicles of the demo's design vehicles, as its list adds them: five columns.
    panel->model.vehicles.push_back("MS18 - MS18 truck (metric HS20-44)  [DLA Type = NAASRA]");
    panel->model.vehicles.push_back("A160 - A160 single axle  [DLA Type = AS5100]");
    AnotherProgramWindow other;
    BoxesWatched boxes;
    SetUiBackend(&boxes);
    const QString note = "NOTE! Two separate reports will be created.";
    enum When { Never, BeforeTheStudy, AsTheNoteShows };
    const struct {
        const char* name;
        When when;
    } cases[] = {{"the program in front", Never},
                 {"another program brought in front before the study", BeforeTheStudy},
                 {"just as the note is about to show", AsTheNoteShows}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BackToTheProgram(panel);
        ASSERT_TRUE(BecomesActive(panel)) << Name(QApplication::activeWindow()).toStdString();
        boxes.before = [&](const std::string& text) {
            if (c.when == AsTheNoteShows && QString::fromStdString(text) == note) TurnTo(other);
        };
        bool looked = false;
        WhenBoxOpens(note, [&](QMessageBox* box) {
            looked = true;
            if (c.when == Never) {
                EXPECT_TRUE(BecomesActive(box)) << Name(QApplication::activeWindow()).toStdString();
            } else {
                ExpectKeptByTheOtherProgram(other, box);
                ExpectNoMinimiseOffered(box, "while the other program is in front");
                BackToTheProgram(panel);
                EXPECT_TRUE(BecomesActive(box)) << Name(QApplication::activeWindow()).toStdString();
                ExpectNoMinimiseOffered(box, "back in the program");
            }
            box->button(QMessageBox::Ok)->click();
        });
        if (c.when == BeforeTheStudy) TurnTo(other);
        panel->cmdBeginAnalysis_Click();
        EXPECT_TRUE(looked);
    }
    SetUiBackend(&session.ui);
}

// A dialog shown while the user works in another program, and closed from there (a click on
// its button) before the user came back, is shown again once the program is in front: it
// comes in front of the window it belongs to with the keyboard, as any window does. With a
// window manager and with none.
TEST_F(OpenedWindows, AWindowClosedBehindAnotherProgramComesAsAnyWindowWhenShownAgain)
{
    if (!OnXDisplay()) GTEST_SKIP() << "another program's window on an X display";
    frmMain* main = session.Main();
    AnotherProgramWindow other;
    BackToTheProgram(main);
    ASSERT_TRUE(BecomesActive(main)) << Name(QApplication::activeWindow()).toStdString();
    QDialog dialog(main);
    dialog.setObjectName("reusedDialog");
    dialog.setModal(true);
    dialog.resize(300, 120);

    TurnTo(other);
    dialog.show();
    ExpectKeptByTheOtherProgram(other, &dialog);
    dialog.hide();

    BackToTheProgram(main);
    ASSERT_TRUE(BecomesActive(main)) << Name(QApplication::activeWindow()).toStdString();
    dialog.show();
    EXPECT_TRUE(BecomesActive(&dialog)) << Name(QApplication::activeWindow()).toStdString();
    SettleUntil([&] { return StandsInFrontOf(&dialog, main).value_or(false); });
    EXPECT_TRUE(StandsInFrontOf(&dialog, main).value_or(false));
    dialog.hide();
}

// With the prompt "Application already exists in Database" waiting (a window kept above the
// others; active and whole in front of the main window, the control), a list or form that a
// command opens comes in front of it, whole; closed, the prompt stands whole in front of the
// main window again, where the user can reach it. With a window manager and with none.
TEST_F(OpenedWindows, AListOrFormOpenedWhileTheOverwritePromptWaitsComesInFrontOfIt)
{
    if (!OnXDisplay()) GTEST_SKIP() << "windows stacked on an X display";
    session.LoadDemoApplication();
    frmMain* main = session.Main();
    main->ShowForm("frmSectionEntry");
    const struct {
        const char* command;
        const char* menuItem;
        const char* form;
        std::function<void(QWidget*)> close;
    } cases[] = {
        {"Vehicle > Select vehicle from the data base", "mnuSelectVehicleFromDB", "frmSelectKVVeh",
         [](QWidget* w) { static_cast<frmSelectKVVeh*>(w)->cmdCancel->click(); }},
        {"File > Load a previous KV application", "mnuLoadPreviousJob", "frmSelectKVAppn",
         [](QWidget* w) { static_cast<frmSelectKVAppn*>(w)->cmdCancel->click(); }},
        {"Options > Default Settings", "mnuDefaultSettings", "frmSectionOptions",
         [](QWidget* w) { static_cast<frmSectionOptions*>(w)->cmdCancel->click(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        KVAExistsPrompt().Show();
        QPointer<frmKVAExists> prompt = qobject_cast<frmKVAExists*>(WindowSession::Find("frmKVAExists"));
        ASSERT_TRUE(prompt);
        const auto promptInFront = [&] {
            return prompt && StandsInFrontOf(prompt, main).value_or(false) && ShownOnScreen(prompt).value_or(0) == 1;
        };
        ASSERT_TRUE(BecomesActive(prompt)) << Name(QApplication::activeWindow()).toStdString();
        SettleUntil(promptInFront);
        ASSERT_TRUE(promptInFront()) << "before the command";
        session.Trigger(c.menuItem);
        QPointer<QWidget> form = WindowSession::Find(c.form);
        ASSERT_TRUE(form);
        const auto formInFront = [&] {
            return StandsInFrontOf(form->window(), prompt).value_or(false) && ShownOnScreen(form).value_or(0) == 1;
        };
        SettleUntil(formInFront);
        EXPECT_TRUE(StandsInFrontOf(form->window(), prompt).value_or(false));
        EXPECT_EQ(ShownOnScreen(form).value_or(0), 1.0);
        c.close(form);
        SettleUntil(promptInFront);
        EXPECT_TRUE(promptInFront()) << "after the window closed";
        ASSERT_TRUE(prompt);
        prompt->cmdCancel->click();
        SettleUntil([&] { return !prompt; });
    }
}

// With the prompt "Application already exists in Database" waiting (a window kept above the
// others, in front of the main window and of part of a window already open, the control), a
// command that brings that window forward brings it whole in front of the prompt: the job
// form on a tab of its own (a child window of the main window), the structure search (a
// window of its own). Once the user turns from it (a click on the main window beside it), the prompt
// stands whole in front of the main window again, where the user can reach it. With a window
// manager and with none.
TEST_F(OpenedWindows, AWindowACommandBringsForwardWhileTheOverwritePromptWaitsComesInFrontOfIt)
{
    if (!OnXDisplay()) GTEST_SKIP() << "windows stacked on an X display";
    session.LoadDemoApplication();
    frmMain* main = session.Main();
    main->ShowForm("frmSectionEntry");
    frmSectionEntry* job = session.Job();
    const struct {
        const char* command;
        const char* menuItem;
        std::function<QWidget*()> window; // the window brought forward (opened before the prompt)
        int tab;                          // the job form's tab it shows, or -1
    } cases[] = {
        {"Analysis > Analysis and printing options", "mnuAnalysisPrintingOptions", [&] { return job; }, 3},
        {"Vehicle > Input data for a new KV vehicle", "mnuInputNewVehicle", [&] { return job; }, 1},
        {"Route > Edit the current route", "mnuEditRoute", [&] { return job; }, 2},
        {"Structure > Search database, open already", "mnuSearchDatabse",
         [&]() -> QWidget* {
             if (!main->FormVisible("frmSearchDatabase")) session.Trigger("mnuSearchDatabse");
             return WindowSession::Find("frmSearchDatabase");
         },
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The job form on another tab, in front of the main window's other child windows.
        job->SSTabMain->setCurrentIndex(0);
        QPointer<QWidget> window = c.window();
        ASSERT_TRUE(window && window->isVisible());
        KVAExistsPrompt().Show();
        QPointer<frmKVAExists> prompt = qobject_cast<frmKVAExists*>(WindowSession::Find("frmKVAExists"));
        ASSERT_TRUE(prompt);
        const auto promptInFront = [&] {
            return prompt && StandsInFrontOf(prompt, main).value_or(false) && ShownOnScreen(prompt).value_or(0) == 1;
        };
        ASSERT_TRUE(BecomesActive(prompt)) << Name(QApplication::activeWindow()).toStdString();
        SettleUntil([&] { return promptInFront() && ShownOnScreen(window).value_or(1) < 1; });
        ASSERT_TRUE(promptInFront()) << "before the command";
        ASSERT_LT(ShownOnScreen(window).value_or(1), 1.0) << "the prompt does not cover the window before the command";
        session.Trigger(c.menuItem);
        SettleUntil([&] { return ShownOnScreen(window).value_or(0) == 1; });
        EXPECT_EQ(ShownOnScreen(window).value_or(0), 1.0) << "covered";
        if (c.tab >= 0) {
            EXPECT_EQ(job->SSTabMain->currentIndex(), c.tab);
        }
        // The user turns from it: a click on the main window, far from the window and the prompt.
        QWidget* area = main->mdiArea;
        ClickAt(area->mapToGlobal(QPoint(area->width() - 20, area->height() - 20)));
        SettleUntil(promptInFront);
        EXPECT_TRUE(promptInFront()) << "after the user turned from the window";
        ASSERT_TRUE(prompt);
        prompt->cmdCancel->click();
        SettleUntil([&] { return !prompt; });
    }
}

// Retrieve on the job form, an application chosen in the list "Select a KV Application" and
// Read, with the job edited: Yes to saving it first opens the prompt "Application already
// exists in Database" (the job's number is saved already); Cancel there leaves the job, and
// the list, where the user was, comes back in front of the maximised main window with the
// keyboard. With a window manager and with none.
TEST_F(OpenedWindows, TheListReadFromComesBackInFrontWhenThePromptItsSaveOpenedIsCancelled)
{
    if (!OnXDisplay()) GTEST_SKIP() << "windows stacked on an X display";
    session.LoadDemoApplication();
    frmMain* main = session.Main();
    main->ShowForm("frmSectionEntry");
    frmSectionEntry* job = session.Job();
    job->SSTabMain->setCurrentIndex(0);
    auto* retrieve = job->findChild<QAbstractButton*>("cmdRetrieveAppn");
    ASSERT_TRUE(retrieve);
    QtUiBackend boxes;
    SetUiBackend(&boxes);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        gJobFormEdited = true;
        gApplicationSaved = false;
        retrieve->click();
        QPointer<frmSelectKVAppn> list = qobject_cast<frmSelectKVAppn*>(WindowSession::Find("frmSelectKVAppn"));
        ASSERT_TRUE(list);
        ASSERT_TRUE(BecomesActive(list)) << Name(QApplication::activeWindow()).toStdString();
        list->itGridKVApps->SetRow(1);
        bool askedToSave = false, cancelled = false;
        WhenOpen<QMessageBox>(
            [&](QMessageBox* box) {
                askedToSave = box->text().startsWith("Do you wish to first save");
                box->button(QMessageBox::Yes)->click();
            },
            QDeadlineTimer(60000));
        // The prompt, once it waits in front with the keyboard: Cancel clicked as the user does.
        std::function<void()> cancelWhenItWaits = [&] {
            auto* prompt = qobject_cast<frmKVAExists*>(WindowSession::Find("frmKVAExists"));
            if (!prompt || QApplication::activeWindow() != prompt) {
                QTimer::singleShot(20, TestScope(), cancelWhenItWaits);
                return;
            }
            cancelled = true;
            ClickAt(prompt->cmdCancel->mapToGlobal(prompt->cmdCancel->rect().center()));
        };
        QTimer::singleShot(0, TestScope(), cancelWhenItWaits);
        list->cmdLoadApplication->click();
        EXPECT_TRUE(askedToSave);
        EXPECT_TRUE(cancelled);
        ASSERT_TRUE(list && list->isVisible()) << "the list closed";
        const auto inFront = [&] {
            return QApplication::activeWindow() == list && StandsInFrontOf(list, main).value_or(false) &&
                   ShownOnScreen(list).value_or(0) == 1;
        };
        SettleUntil(inFront);
        EXPECT_EQ(QApplication::activeWindow(), list.data()) << Name(QApplication::activeWindow()).toStdString();
        EXPECT_TRUE(StandsInFrontOf(list, main).value_or(false)) << "behind the main window";
        EXPECT_EQ(ShownOnScreen(list).value_or(0), 1.0);
        list->cmdCancel->click();
        SettleUntil([&] { return !list || !list->isVisible(); });
    }
    SetUiBackend(&session.ui);
}

// The progress window of a route analysis opens centred on the screen, by the frame the
// window manager draws, on its first run and on every later one while the program stays
// open.
TEST_F(OpenedWindows, TheRouteProgressWindowOpensCentredOnEveryRun)
{
    session.LoadDemoApplication();
    ResultWindow& window = session.Analysis().window;
    EscapeWhileItLives escape;
    const QRect screen = session.Main()->screen()->availableGeometry();
    const auto centred = [&] {
        const QRect frame = window.frameGeometry();
        const bool framed = !UnderWindowManager() || (frame != window.geometry() && frame.contains(window.geometry()));
        return framed && std::abs(frame.center().x() - screen.center().x()) <= 1 &&
               std::abs(frame.center().y() - screen.center().y()) <= 1;
    };
    WatchedRun run(window);
    for (int runs = 1; runs <= 3; ++runs) {
        SCOPED_TRACE("run " + std::to_string(runs));
        bool looked = false;
        escape.press = false;
        run.fronts = 0;
        run.at = [&](int front) {
            if (front != 2) return;
            looked = true;
            // Placed again once the manager has framed it, when it must be.
            SettleUntil(centred);
            QApplication::processEvents();
            WindowManagerCaughtUp();
            const QRect frame = window.frameGeometry();
            EXPECT_TRUE(centred()) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                   << frame.height();
            escape.press = true;
        };
        session.Trigger("mnuBeginAnalysis");
        EXPECT_TRUE(looked);
    }
}

// A window hidden while another has the focus takes it from no one.
TEST_F(OpenedWindows, AWindowHiddenInTheBackgroundLeavesTheFocusAlone)
{
    frmBuildLink* builder = OpenBuilder();
    ASSERT_TRUE(builder);
    session.Trigger("mnuDivideExistingLink");
    frmDivideLink* divider = frmDivideLink::Instance();
    ASSERT_TRUE(BecomesActive(divider));
    builder->hide(); // opened from the main window, which stays behind
    EXPECT_TRUE(BecomesActive(divider)) << Name(QApplication::activeWindow()).toStdString();
}

} // namespace
} // namespace orvex::test
