// Every window and box within the user's reach: a window comes back from the minimised state
// by its command, a modal window never stays minimised, Tab leaves every multi-line box, a
// box shows all its lines, the vehicle names show whole. Offscreen, and again under a window
// manager (tools/under_window_manager.sh), where what the screen shows is compared as well.
#include "app/forms/frmMain.h"
#include "app/forms/frmSectionEntry.h"
#include "app/forms/frmSelectKVVeh.h"
#include "forms/on_screen.h"
#include "forms/window_catalogue.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/qt_platform.h"
#include "store/job.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orvex {
namespace {

const test::WindowCase& Case(const std::string& name)
{
    for (const test::WindowCase& c : test::WindowCatalogue())
        if (c.name == name) return c;
    ADD_FAILURE() << "no catalogue case " << name;
    return test::WindowCatalogue().front();
}

// Asks for the window to be minimised as a user or another program would: on X through
// the window manager (as its key or a task bar does), offscreen through Qt. Returns once
// the manager has handled the request (on a busy machine it does so late, and a window
// minimised after the test looked would be judged on the wrong state).
void AskToMinimise(QWidget* window)
{
    if (test::UnderWindowManager()) {
        QProcess::execute("xdotool", {"windowminimize", QString::number(window->winId())});
        test::WindowManagerCaughtUp();
    } else {
        window->showMinimized();
    }
}

// The window is shown, not minimised, and is the active window (under a window manager:
// once the manager has made it so).
void ExpectInFrontAndActive(QWidget* window)
{
    test::SettleUntil([window] { return QApplication::activeWindow() == window && !window->isMinimized(); });
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(QApplication::activeWindow(), window);
    test::ExpectWholeOnScreen(window);
}

// Each window of the catalogue, opened as the program opens it.
class EveryWindowWithinReach : public ::testing::TestWithParam<test::WindowCase> {};

// No window of the program but the main window has a minimise button: with no task bar a
// minimised window is lost to the user, and a minimised modal one holds the program.
TEST_P(EveryWindowWithinReach, OffersToBeMinimisedOnlyAsTheMainWindow)
{
    const test::WindowCase& c = GetParam();
    test::WindowSession session;
    test::VisitWindow(session, c, [&](QWidget* form) {
        QWidget* window = form->window();
        const Qt::WindowType type = window->windowType();
        if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) return;
        const bool main = window == session.Main();
        EXPECT_EQ(bool(window->windowFlags() & Qt::WindowMinimizeButtonHint), main);
        // The maps open maximised, which a manager that draws the button on every window
        // allows only with it (its command opens the maps afresh).
        if (window->isMaximized()) return;
        // A window manager's frame appears some time after the window shows.
        test::SettleUntil([&] { return test::MinimiseOffered(window).value_or(main) == main; });
        if (const std::optional<bool> offered = test::MinimiseOffered(window)) {
            EXPECT_EQ(*offered, main);
        }
    });
}

// Tab leaves every multi-line box of every window.
TEST_P(EveryWindowWithinReach, LetsTabLeaveEachMultiLineBox)
{
    test::WindowSession session;
    test::VisitWindow(session, GetParam(), [&](QWidget* form) {
        for (auto* plain : form->window()->findChildren<QPlainTextEdit*>())
            EXPECT_TRUE(plain->tabChangesFocus()) << plain->objectName().toStdString();
        for (auto* rich : form->window()->findChildren<QTextEdit*>())
            EXPECT_TRUE(rich->tabChangesFocus()) << rich->objectName().toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryWindowWithinReach, ::testing::ValuesIn(test::WindowCatalogue()),
                         [](const ::testing::TestParamInfo<test::WindowCase>& info) { return info.param.name; });

// Windows of several subsystems, minimised by the user, come back by their own commands:
// shown, in front and active. The main window asks for its own minimise button; the others
// ask for none.
TEST(WithinReach, AMinimisedWindowComesBackInFrontByItsCommand)
{
    for (const char* name :
         {"VehicleLibrary", "SavedApplicationList", "BuildLink", "DivideLink", "LoadRatioPanel", "RouteList_delete"}) {
        SCOPED_TRACE(name);
        const test::WindowCase& c = Case(name);
        test::WindowSession session;
        QWidget* window = nullptr;
        ASSERT_TRUE(test::VisitWindow(session, c, [&](QWidget* form) { window = form->window(); }));
        ASSERT_TRUE(window);
        ASSERT_NE(window, session.Main());
        EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(window->windowFlags() & Qt::CustomizeWindowHint);
        EXPECT_TRUE(session.Main()->windowFlags() & Qt::WindowMinimizeButtonHint);
        ExpectInFrontAndActive(window);

        AskToMinimise(window);
        // The user works in the main window meanwhile.
        session.Main()->activateWindow();
        test::SettleUntil([&] { return QApplication::activeWindow() == session.Main(); });

        c.open(session);
        ExpectInFrontAndActive(window);
    }
}

// A modal editor asked to minimise stays on the screen in front (or comes back at once),
// and the main window with it: the user can go on in it and close it.
TEST(WithinReach, AModalWindowAskedToMinimiseStaysInFront)
{
    for (const char* name : {"EditStandardRoute", "DesignVehicle_new", "LoadRatioAdhocSpans"}) {
        SCOPED_TRACE(name);
        test::WindowSession session;
        bool looked = false;
        test::VisitWindow(session, Case(name), [&](QWidget* form) {
            looked = true;
            QWidget* editor = form->window();
            ASSERT_EQ(QApplication::activeModalWidget(), editor);
            EXPECT_FALSE(editor->windowFlags() & Qt::WindowMinimizeButtonHint);
            ExpectInFrontAndActive(editor);
            AskToMinimise(editor);
            ExpectInFrontAndActive(editor);
            EXPECT_FALSE(session.Main()->isMinimized());
            EXPECT_EQ(QApplication::activeModalWidget(), editor);
        });
        EXPECT_TRUE(looked);
        // The modal run has ended: the main window takes clicks again.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(session.Main()->isMinimized());
    }
}

void Press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, key == Qt::Key_Tab ? "\t" : QString());
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, key == Qt::Key_Tab ? "\t" : QString());
    QApplication::sendEvent(w, &release);
}

QString TextOf(QWidget* box)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(box)) return rich->toPlainText();
    return {};
}

// Tab and Shift+Tab leave the job form's notes, the structure numbers of the link builder,
// the route editor's links and the maps window's route, as they leave any other control;
// nothing is typed into the box. Ctrl+Tab types a tab character into the notes, but none
// into a box of numbers, where it would become part of one.
TEST(WithinReach, TabLeavesTheMultiLineBoxesAndCtrlTabTypesATab)
{
    const struct {
        const char* window;
        const char* box;
        bool takesTabs;
    } boxes[] = {
        {"JobEntry_demo_tab0", "txtJobIDComments", true},
        {"BuildLink", "txtPlans", false},
        {"EditStandardRoute", "txtLinksInRoute", false},
        {"RouteFromMaps", "txtRouteList", false},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.window);
        test::WindowSession session;
        bool looked = false;
        test::VisitWindow(session, Case(b.window), [&](QWidget* form) {
            auto* box = form->window()->findChild<QWidget*>(b.box);
            ASSERT_TRUE(box);
            looked = true;
            QWidget* window = box->window();
            window->activateWindow();
            box->setFocus(Qt::OtherFocusReason);
            test::SettleUntil([&] { return window->focusWidget() == box; });
            ASSERT_EQ(window->focusWidget(), box);
            const QString before = TextOf(box);
            Press(box, Qt::Key_Tab);
            EXPECT_NE(window->focusWidget(), box);
            EXPECT_EQ(TextOf(box), before);
            QWidget* next = window->focusWidget();
            ASSERT_TRUE(next);
            Press(next, Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_EQ(window->focusWidget(), box);
            Press(box, Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_NE(window->focusWidget(), box);
            EXPECT_EQ(TextOf(box), before);

            box->setFocus(Qt::OtherFocusReason);
            Press(box, Qt::Key_Tab, Qt::ControlModifier);
            EXPECT_EQ(TextOf(box).count('\t'), before.count('\t') + (b.takesTabs ? 1 : 0));
            EXPECT_EQ(window->focusWidget(), box);
        });
        EXPECT_TRUE(looked);
    }
}

// Every line of the box lies within the box, and the box within the screen; under a window
// manager the screen shows the box whole, its last lines included.
void ExpectAllLinesShown(const MsgBoxCall& call, const QStringList& lastLines)
{
    std::unique_ptr<QMessageBox> box(QtUiBackend::BuildMessageBox(call));
    // The pointer rests away from the box (a button under it would be drawn lit).
    if (test::UnderWindowManager()) QProcess::execute("xdotool", {"mousemove", "0", "0"});
    box->show();
    test::SettleUntil([&] { return box->isActiveWindow(); });
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_TRUE(label);
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(box->frameGeometry())) << box->width() << "x" << box->height();
    // The label is as tall as its lines need at its width, and no part of it lies outside
    // the box, or outside the scrolling area that holds a text taller than the screen.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    auto* scroll = box->findChild<QScrollArea*>();
    QWidget* holder = scroll ? scroll->viewport() : static_cast<QWidget*>(box.get());
    const QRect labelIn(label->mapTo(holder, QPoint(0, 0)), label->size());
    if (scroll) EXPECT_LE(labelIn.width(), holder->width());
    else EXPECT_TRUE(holder->rect().contains(labelIn));
    for (QAbstractButton* button : box->buttons()) EXPECT_TRUE(box->rect().contains(button->geometry()));
    // What the text shows on the screen (the buttons' icons may be drawn lit there).
    test::ExpectWholeOnScreen(scroll ? static_cast<QWidget*>(scroll) : label);
    if (const std::optional<QString> read = test::TextOnScreen(box.get())) {
        // OCR reads a single quote as it likes.
        static const QRegularExpression quotes("[\"'\u2018\u2019\u201C\u201D`]");
        const QString flat = QString(*read).simplified().replace(quotes, "'");
        for (const QString& line : lastLines) EXPECT_TRUE(flat.contains(line)) << read->toStdString();
    }
}

// KV999 with a route description of 300 characters and no blank: "Begin the analysis"
// asks whether to use it, and the question shows below both descriptions.
TEST(WithinReach, ALongRouteDescriptionLeavesTheQuestionOnTheScreen)
{
    test::WindowSession session;
    session.LoadDemoApplication("KV999");
    session.Main()->ShowForm("frmSectionEntry");
    auto* description = session.Job()->findChild<QLineEdit*>("txtRouteDescription");
    ASSERT_TRUE(description);
    const std::string typed = std::string(150, 'A') + std::string(150, 'B');
    description->setText(QString::fromStdString(typed));
    session.ui.answers.push_back(vbCancel);
    session.Trigger("mnuBeginAnalysis");
    std::string asked;
    for (const std::string& text : session.ui.boxes)
        if (text.find("Use the route description on the Job ID tab in all reports?") != std::string::npos) asked = text;
    ASSERT_NE(asked.find(typed), std::string::npos);
    ExpectAllLinesShown({asked, vbYesNoCancel | vbExclamation, "Route Description Warning"},
                        {"Use the route description on the Job ID tab in all reports?",
                         "(If you click 'No' ORVEX will use the name on the Route tab)"});
}

// Other boxes with a word longer than a box is wide, or more lines than the screen holds.
TEST(WithinReach, EveryBoxShowsAllItsLines)
{
    const std::string digits = [] {
        std::string d;
        for (int i = 0; i < 300; ++i) d += char('0' + i % 10);
        return d;
    }();
    EXPECT_NO_FATAL_FAILURE(ExpectAllLinesShown({"Link " + digits + " does not exist", vbOKOnly, "ORVEX"}, {}));
    std::string many;
    for (int i = 1; i <= 200; ++i) many += "Structure " + std::to_string(i) + " could not be read.\r\n";
    many += "The last command was not completed.";
    EXPECT_NO_FATAL_FAILURE(ExpectAllLinesShown({many, vbOKOnly | vbExclamation, "ORVEX"}, {}));
}

// The vehicle list shows every demo vehicle's name whole in its last column, which fills
// the grid: no scroll bar beside the names; each name is its cell's tooltip too.
TEST(WithinReach, TheVehicleNamesShowWholeWithoutAScrollBar)
{
    test::WindowSession session;
    ASSERT_TRUE(test::VisitWindow(session, Case("VehicleLibrary"), [&](QWidget* form) {
        auto* list = qobject_cast<frmSelectKVVeh*>(form->window());
        ASSERT_TRUE(list);
        test::SettleUntil([&] { return QApplication::activeWindow() == list; });
        FlexGrid* grid = list->itGridKVVehicles;
        const int last = grid->Cols() - 1;
        EXPECT_FALSE(grid->ColScrollBar()->isVisible());
        int columns = 0;
        for (int c = 0; c < grid->Cols(); ++c) columns += grid->columnWidth(c);
        EXPECT_EQ(columns, grid->viewport()->width());
        bool longest = false;
        for (int r = 1; r < grid->Rows(); ++r) {
            const QString name = QString::fromStdString(grid->TextMatrix(r, last));
            longest = longest || name == "Twin-steer prime mover, 3-axle dolly and 11-row low loader (transformer)";
            EXPECT_LE(grid->fontMetrics().horizontalAdvance(name), grid->columnWidth(last) - 6) << name.toStdString();
            EXPECT_EQ(grid->item(r, last)->toolTip(), name);
        }
        EXPECT_TRUE(longest);
        EXPECT_TRUE(list->screen()->availableGeometry().contains(list->frameGeometry()));
        test::ExpectWholeOnScreen(list);
        if (const std::optional<QString> read = test::TextOnScreen(grid)) {
            EXPECT_TRUE(read->simplified().contains("11-row low loader (transformer)")) << read->toStdString();
        }
    }));
}

} // namespace
} // namespace orvex
