// Every command of the main window's menus and tool bar, reached as the user reaches it (a
// click on the menu's title and on the item, a click on the tool button) while the prompt
// "Application already exists in Database" waits, a window kept above the others: the window
// the command opens or brings forward comes whole in front of the prompt with the keyboard,
// or the command says in words why it does not run; once the user turns from that window
// (a click on the main window's menu bar), the prompt stands whole in front again. The
// commands are read from the menus and the tool bar themselves, so that an item added later
// is covered. Run on an X display, with a window manager and with none, the main window
// maximised and at normal size; the commands are dealt out over several cases, which the
// window-manager entries share.
#include "forms/on_screen.h"
#include "forms/window_catalogue.h"

#include "app/forms/frmKVAExists.h"
#include "app/forms/frmMain.h"
#include "app/forms/frmSectionEntry.h"
#include "platform/qt/qt_platform.h"
#include "store/form_helpers.h"
#include "store/form_hooks.h"
#include "support/program_globals.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orvex::test {
namespace {

// Items that no test can run: they end the program.
const std::set<QString> kNotRun = {
    "mnuExit",
};

// A command as the user reaches it: an item of a menu (with the menus that lead to it, from
// the menu bar) or a button of a tool bar.
struct Command {
    QString action;             // its object name
    std::string label;          // "Help > About", "tool bar: Start a new application"
    std::vector<QString> menus; // the menus that lead to it, from the menu bar; none for a tool button
};

void CollectMenu(QMenu* menu, std::vector<QString> path, const std::string& label, std::vector<Command>& commands)
{
    path.push_back(menu->objectName());
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        const std::string text = label + " > " + action->text().replace("&&", "&").toStdString();
        if (QMenu* sub = action->menu()) CollectMenu(sub, path, text, commands);
        // A hidden item is no command of the user's.
        else if (action->isVisible() && !kNotRun.count(action->objectName()))
            commands.push_back({action->objectName(), text, path});
    }
}

// Every command of the main window's menus and tool bars, in their order.
std::vector<Command> CommandsOf(frmMain* main)
{
    std::vector<Command> commands;
    for (QAction* top : main->menuBar()->actions())
        if (QMenu* menu = top->menu()) CollectMenu(menu, {}, top->text().toStdString(), commands);
    for (QToolBar* bar : main->findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            if (!action->isSeparator() && action->isVisible() && !kNotRun.count(action->objectName()))
                commands.push_back({action->objectName(), "tool bar: " + action->toolTip().toStdString(), {}});
    return commands;
}

// A click as the user makes it, on the X server.
void ClickAt(const QPoint& at)
{
    QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

// The windows of the program that stack on the screen.
bool Ordinary(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
}

// The windows the command shows, in the order shown: the program's windows and the main
// window's child windows.
struct ShownWindows : QObject {
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Show && receiver->isWidgetType()) {
            auto* w = static_cast<QWidget*>(receiver);
            if (Ordinary(w) || qobject_cast<QMdiSubWindow*>(w)) shown.emplace_back(w);
        }
        return false;
    }
    // The last shown that is still shown.
    QWidget* Last() const
    {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (*it && (*it)->isVisible()) return *it;
        return nullptr;
    }
    std::vector<QPointer<QWidget>> shown;
};

std::string Name(const QWidget* w)
{
    if (!w) return "no window";
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(w); sub && sub->widget())
        return sub->widget()->objectName().toStdString();
    return w->objectName().toStdString();
}

std::string Names(const std::vector<QWidget*>& windows)
{
    std::string names;
    for (const QWidget* w : windows) names += (names.empty() ? "" : ", ") + Name(w);
    return names.empty() ? "nothing" : names;
}

// The window the user works in: a window of the program with the keyboard, or for the main
// window its active child window.
QWidget* ActiveWindow(frmMain* main)
{
    QWidget* active = QApplication::activeWindow();
    if (active == main && main->mdiArea->activeSubWindow()) return main->mdiArea->activeSubWindow();
    return active;
}

// Whether `w` (a window, or a child window of the main window) is whole in front: no window
// of the program stands in front of any part of it.
bool WholeInFront(QWidget* w)
{
    const std::optional<std::vector<QWidget*>> covering = WindowsCovering(w);
    return covering && covering->empty();
}

// The prompt, whole in front of the main window, the window with the keyboard.
bool PromptWaitsInFront(QWidget* prompt, frmMain* main)
{
    return prompt && prompt->isVisible() && StandsInFrontOf(prompt, main).value_or(false) && WholeInFront(prompt);
}

enum class MainWindow { Maximised, Normal };

struct Share {
    MainWindow main;
    int index, of;
};

std::string ShareName(const Share& s)
{
    return std::string(s.main == MainWindow::Maximised ? "Maximised" : "Normal") + "_" + std::to_string(s.index + 1) +
           "of" + std::to_string(s.of);
}

// How many cases the commands are dealt out over, for each state of the main window.
constexpr int kShares = 8;

std::vector<Share> Shares()
{
    std::vector<Share> shares;
    for (MainWindow main : {MainWindow::Maximised, MainWindow::Normal})
        for (int i = 0; i < kShares; ++i) shares.push_back({main, i, kShares});
    return shares;
}

class CommandWhilePromptWaits : public ::testing::TestWithParam<Share> {
protected:
    // Runs one command in a session of its own: a job read with the results of its run (so
    // that every job menu is on), the main window in the state of the case, the prompt
    // waiting in front of it.
    void Run(const Command& command)
    {
        SCOPED_TRACE(command.label);
        // Each command in a program as it starts, whatever the one before left.
        ResetProgramGlobals();
        WindowSession session;
        session.ShowResults(false);
        // Every job menu on, as a read from the list of saved applications leaves them, and the
        // job form on its Analysis Options tab, where every report command acts.
        EnableResultMenus();
        frmMain* main = session.Main();
        ASSERT_TRUE(main);
        session.Job()->SSTabMain->setCurrentIndex(3);
        if (GetParam().main == MainWindow::Normal) {
            main->showNormal();
            const QRect screen = main->screen()->availableGeometry();
            main->setGeometry(screen.adjusted(120, 100, -220, -160));
        }
        auto* action = main->findChild<QAction*>(command.action);
        ASSERT_TRUE(action);
        ASSERT_TRUE(action->isEnabled()) << "switched off with a job and its results";
        KVAExistsPrompt().Show();
        QPointer<QWidget> prompt = WindowSession::Find("frmKVAExists");
        ASSERT_TRUE(prompt);
        SettleUntil([&] { return QApplication::activeWindow() == prompt && PromptWaitsInFront(prompt, main); });
        ASSERT_EQ(QApplication::activeWindow(), prompt.data()) << Name(QApplication::activeWindow());
        ASSERT_TRUE(PromptWaitsInFront(prompt, main)) << "before the command";
        const size_t boxesBefore = session.ui.boxes.size();
        const size_t launchesBefore = session.launcher.launches.size();

        // Each modal window the command opens is judged while it waits, then closed.
        std::vector<std::string> modalsSeen;
        QPointer<QWidget> lastModal;
        bool judging = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (judging || !modal || modal == lastModal) return;
            judging = true;
            lastModal = modal;
            modalsSeen.push_back(Name(modal));
            ExpectInFrontWithTheKeyboard(modal, main);
            modal->hide();
            judging = false;
        });
        poll.start();

        ShownWindows shown;
        bool ran = false;
        // Connected after the main window's own handler: told once the command has returned.
        const QMetaObject::Connection done = QObject::connect(action, &QAction::triggered, [&] { ran = true; });
        Reach(main, command);
        SettleUntil([&] { return ran; });
        QObject::disconnect(done);
        poll.stop();
        ASSERT_TRUE(ran) << "the command never ran";

        const bool said = session.ui.boxes.size() > boxesBefore;
        const bool launched = session.launcher.launches.size() > launchesBefore;
        std::string words;
        for (size_t i = boxesBefore; i < session.ui.boxes.size(); ++i) words += "\"" + session.ui.boxes[i] + "\" ";
        SCOPED_TRACE("said: " + (said ? words : std::string("nothing")) + (launched ? "; started a program" : ""));
        std::string shownNames;
        for (const QPointer<QWidget>& w : shown.shown)
            shownNames += Name(w) + (w && w->isVisible() ? " " : " (closed) ");
        SCOPED_TRACE("shown: " + (shownNames.empty() ? std::string("nothing") : shownNames));
        // The window the command opened or brought forward last, still shown: a window or
        // a child window of the main window; else the window with the keyboard.
        QWidget* opened = shown.Last();
        // The command asked afresh (a save): the new prompt is the one waiting.
        QWidget* waiting = WindowSession::Find("frmKVAExists");
        const bool promptAgain = waiting && waiting != prompt;
        if (promptAgain) prompt = waiting;
        // Nothing shown, said or started, and no modal window (each judged while it waited, then
        // closed): the command brought forward a window shown already, the one with the keyboard.
        if (!opened && !said && !launched && modalsSeen.empty()) {
            SettleUntil(
                [&] {
                    QWidget* active = ActiveWindow(main);
                    return active && active != prompt;
                },
                5000);
            opened = ActiveWindow(main);
            if (opened == prompt && !promptAgain) opened = nullptr;
        }
        if (opened) {
            ExpectInFrontWithTheKeyboard(opened, main);
        } else {
            EXPECT_TRUE(said || launched || !modalsSeen.empty())
                << "nothing came in front of the prompt and nothing was said";
        }
        if (!prompt) return; // answered by the command
        // The user turns from the window: a click on the main window's menu bar, beside its
        // menus, where no window stands (the main window is not blocked by a modal one).
        if (!QApplication::activeModalWidget() && opened && opened != prompt) {
            // Where the main window is now (restored after a run, it may have moved).
            SettleUntil([&] { return PlacedAsOnServer(main).value_or(true); });
            const std::optional<QPoint> free = FreePointOnMenuBar(main);
            ASSERT_TRUE(free) << "no free spot on the menu bar";
            ClickAt(*free);
        }
        SettleUntil([&] { return PromptWaitsInFront(prompt, main); });
        EXPECT_TRUE(PromptWaitsInFront(prompt, main))
            << "after the user turned from the window: covered by "
            << Names(WindowsCovering(prompt).value_or(std::vector<QWidget*>{}));
        if (prompt) static_cast<frmKVAExists*>(prompt.data())->cmdCancel->click();
        SettleUntil([&] { return !prompt; });
    }

    // The window (a child window: the main window that holds it) stands whole in front, with
    // the keyboard.
    static void ExpectInFrontWithTheKeyboard(QWidget* window, frmMain* main)
    {
        const QPointer<QWidget> w = window;
        const auto holds = [&] {
            if (!w || !w->isVisible()) return true; // closed by the command itself
            QWidget* top = w->window();
            const bool keyboard =
                QApplication::activeWindow() == top && (w->isWindow() || main->mdiArea->activeSubWindow() == w);
            return keyboard && WholeInFront(w);
        };
        SettleUntil(holds);
        if (!w || !w->isVisible()) return;
        EXPECT_EQ(QApplication::activeWindow(), w->window())
            << Name(w) << " has not the keyboard: " << Name(QApplication::activeWindow());
        EXPECT_TRUE(WholeInFront(w)) << Name(w) << " covered by "
                                     << Names(WindowsCovering(w).value_or(std::vector<QWidget*>{}));
    }

    // Reaches the command as the user does: a click on the menu's title, on each menu that
    // leads to it and on the item; a click on the tool button.
    static void Reach(frmMain* main, const Command& command)
    {
        auto* action = main->findChild<QAction*>(command.action);
        if (command.menus.empty()) {
            for (QToolBar* bar : main->findChildren<QToolBar*>())
                if (QWidget* button = bar->widgetForAction(action))
                    ClickAt(button->mapToGlobal(button->rect().center()));
            return;
        }
        QWidget* from = main->menuBar();
        QAction* opening = nullptr;
        for (const QString& name : command.menus) {
            auto* menu = main->findChild<QMenu*>(name);
            ASSERT_TRUE(menu) << name.toStdString();
            opening = menu->menuAction();
            const QRect at = from == main->menuBar() ? main->menuBar()->actionGeometry(opening)
                                                     : static_cast<QMenu*>(from)->actionGeometry(opening);
            ClickAt(from->mapToGlobal(at.center()));
            SettleUntil([&] { return menu->isVisible(); });
            ASSERT_TRUE(menu->isVisible()) << "menu " << name.toStdString() << " did not open";
            from = menu;
        }
        auto* menu = static_cast<QMenu*>(from);
        ClickAt(menu->mapToGlobal(menu->actionGeometry(action).center()));
    }

    // A point of the main window's menu bar right of its menus where no other window stands.
    static std::optional<QPoint> FreePointOnMenuBar(frmMain* main)
    {
        QMenuBar* bar = main->menuBar();
        const int right = bar->actionGeometry(bar->actions().last()).right();
        for (int x = bar->width() - 10; x > right + 10; x -= 40) {
            const QPoint at = bar->mapToGlobal(QPoint(x, bar->height() / 2));
            bool free = true;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != main && Ordinary(w) && w->isVisible() && w->frameGeometry().contains(at)) free = false;
            if (free) return at;
        }
        return std::nullopt;
    }
};

// Each command of the case's share: its window whole in front of the waiting prompt with the
// keyboard, or words; the prompt whole in front again once the user turns from it.
TEST_P(CommandWhilePromptWaits, OpensItsWindowInFrontOrSaysWhy)
{
    if (!OnXDisplay()) GTEST_SKIP() << "windows stacked on an X display";
    std::vector<Command> commands;
    {
        WindowSession reading;
        commands = CommandsOf(reading.Main());
    }
    ASSERT_GT(commands.size(), 60u) << "the menus were not read";
    const Share share = GetParam();
    for (size_t i = share.index; i < commands.size(); i += size_t(share.of)) Run(commands[i]);
}

INSTANTIATE_TEST_SUITE_P(MenusAndToolBar, CommandWhilePromptWaits, ::testing::ValuesIn(Shares()),
                         [](const ::testing::TestParamInfo<Share>& info) { return ShareName(info.param); });

} // namespace
} // namespace orvex::test
