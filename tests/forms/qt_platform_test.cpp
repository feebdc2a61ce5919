#include "platform/qt/qt_platform.h"
#include "platform/qt/window_placement.h"
#include "platform/scripted_ui.h"
#include "support/temp_install.h"
#include "support/test_scope.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace orvex {
namespace {

TEST(QtUi, MessageBoxCarriesTheFormsEngineButtonsIconAndDefault)
{
    MsgBoxCall call{"Save application before quitting?", vbYesNoCancel + vbQuestion + vbDefaultButton2, "ORVEX"};
    std::unique_ptr<QMessageBox> box(QtUiBackend::BuildMessageBox(call));
    EXPECT_EQ(box->windowTitle(), "ORVEX");
    EXPECT_EQ(box->text(), "Save application before quitting?");
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
}

TEST(QtUi, MsgBoxReturnsTheButtonClicked)
{
    QtUiBackend backend;
    QTimer::singleShot(0, test::TestScope(), [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(backend.MsgBox({"Continue?", vbYesNo + vbExclamation, "T"}), vbYes);
}

TEST(QtUi, ABoxCopiesItsTextAsWrittenThoughALongWordBreaksAnywhere)
{
    // A path too long for the box breaks anywhere on the screen; a copy of it is the path.
    const std::string path = "/srv/permits/" + std::string(120, 'x') + "/Restrictions.html";
    QtUiBackend backend;
    QString copied;
    QTimer::singleShot(0, test::TestScope(), [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                // The text selected with the mouse and copied.
                auto* label = box->findChild<QLabel*>("qt_msgbox_label");
                ASSERT_TRUE(label);
                label->setTextInteractionFlags(Qt::TextSelectableByMouse);
                label->setSelection(0, int(label->text().size()));
                QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
                QApplication::sendEvent(label, &copy);
                QApplication::processEvents();
                copied = QGuiApplication::clipboard()->text();
                box->button(QMessageBox::Ok)->click();
            }
    });
    backend.MsgBox({"ERROR! The page " + path + " could not be written.", vbOKOnly, "T"});
    EXPECT_TRUE(copied.contains(QString::fromStdString(path))) << "[" << copied.toStdString() << "]";
    EXPECT_FALSE(copied.contains(QChar(0x200B)));
}

// A long path breaks after a "/" (or a "\\"), between folder names, never inside one of
// them; only a name too long for a line of its own breaks anywhere.
TEST(QtUi, ALongPathInABoxBreaksBetweenFolderNames)
{
    const QChar mark(0x200B);
    const std::string path = "/home/engineer/orvex-demo-installation/Database/Design Vehicles Details.txt";
    std::unique_ptr<QMessageBox> box(QtUiBackend::BuildMessageBox({"ERROR!\r\nAt line 3 of " + path, vbOKOnly, "T"}));
    const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QString("ERROR!\r\nAt line 3 of /") + mark + "home/" + mark + "engineer/" + mark +
                                 "orvex-demo-installation/" + mark + "Database/" + mark +
                                 "Design Vehicles Details.txt");
    const std::string windows = "C:\\" + std::string(40, 'x') + "\\Database\\Design";
    box.reset(QtUiBackend::BuildMessageBox({windows, vbOKOnly, "T"}));
    const QString shown = box->findChild<QLabel*>("qt_msgbox_label")->text();
    EXPECT_TRUE(shown.endsWith(QString("x\\") + mark + "Database\\" + mark + "Design") ||
                shown.endsWith(QString("x") + mark + "\\" + mark + "Database\\" + mark + "Design"))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString("x") + mark + "x")) << shown.toStdString(); // 40 x's break anywhere
    EXPECT_EQ(QString(shown).remove(mark), QString::fromStdString(windows));
}

TEST(QtUi, EscapePressedSinceTheLastPollIsSeenOnce)
{
    QtEscapeKeySource escape;
    QWidget target;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
    QApplication::sendEvent(&target, &release);
    EXPECT_TRUE(escape.Poll());
    EXPECT_FALSE(escape.Poll());
    QApplication::sendEvent(&target, &press);
    QApplication::sendEvent(&target, &release);
    escape.Flush(); // presses before a run do not stop it
    EXPECT_FALSE(escape.Poll());
    // A press before the flush whose release never came (it went to another window): the
    // run that begins is not stopped, at its first poll or any later one.
    QApplication::sendEvent(&target, &press);
    escape.Flush();
    EXPECT_FALSE(escape.Poll());
    EXPECT_FALSE(escape.Poll());
    // Pressed after the flush and held down: seen at every poll until it is let go.
    QApplication::sendEvent(&target, &press);
    EXPECT_TRUE(escape.Poll());
    EXPECT_TRUE(escape.Poll());
    QApplication::sendEvent(&target, &release);
    EXPECT_FALSE(escape.Poll());
}

// On X the key's state is the server's: a key held down stops a run whatever events the
// program saw; once let go, a press whose release the program never saw stops nothing.
// Offscreen there is no server to ask.
TEST(QtUi, EscapeHeldOnTheDisplayServerIsSeenAtEveryPoll)
{
    if (QGuiApplication::platformName() != "xcb") {
        EXPECT_EQ(EscapeKeyDownOnServer(), std::nullopt);
        return;
    }
    QtEscapeKeySource escape;
    QWidget target;
    ASSERT_EQ(EscapeKeyDownOnServer(), false);
    ASSERT_EQ(std::system("xdotool keydown Escape"), 0);
    EXPECT_EQ(EscapeKeyDownOnServer(), true);
    escape.Flush();
    EXPECT_TRUE(escape.Poll());
    EXPECT_TRUE(escape.Poll());
    ASSERT_EQ(std::system("xdotool keyup Escape"), 0);
    EXPECT_EQ(EscapeKeyDownOnServer(), false);
    // The program saw a press and no release: up on the server, so a new run goes on.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
    escape.Flush();
    EXPECT_FALSE(escape.Poll());
}

TEST(QtUi, TextCrossesAsWindows1252)
{
    EXPECT_EQ(ToQt("Caf\xE9"), QString::fromUtf8("Caf\xC3\xA9"));
    EXPECT_EQ(FromQt(QString::fromUtf8("\xE2\x82\xAC")), "\x80");
}

// Handles events for `ms` milliseconds, or until `done` holds.
void HandleEventsFor(
    int ms, const std::function<bool()>& done = [] { return false; })
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
}

// A viewer that fails a second after it started: its box waits while a modal dialog or a
// menu is open, or while a handler lets events through before it ends (an analysis run
// polls once per structure), and shows as soon as nothing is in the way.
TEST(QtLaunchWatch, ALateFailureWaitsUntilNothingIsInTheWay)
{
    namespace fs = std::filesystem;
    test::TempInstall install;
    SetProgramLauncher(nullptr);
    ScriptedUi ui;
    QtLaunchWatchClock clock;
    // It leaves a mark as it fails.
    const fs::path viewer = install.program / "viewer";
    test::TempInstall::Write(viewer, "#!/bin/sh\nsleep 0.5\ntouch \"$0.failed\"\nexit 3\n");
    // Watched for two seconds, past a first moment of 160 ms (the program's: ten, 800 ms).
    SetLaunchWatchTime(std::chrono::milliseconds(2000));
    fs::permissions(viewer, fs::perms::owner_all);
    const auto whileFailing = [&] {
        HandleEventsFor(5000, [&] { return fs::exists(viewer.string() + ".failed"); });
        HandleEventsFor(600); // three checks of the clock
        EXPECT_TRUE(ui.MessageTexts().empty());
    };
    const struct {
        const char* name;
        std::function<void()> standing; // runs whileFailing with the obstacle in the way
    } obstacles[] = {
        {"a modal dialog",
         [&] {
             QDialog dialog;
             dialog.setModal(true);
             dialog.show();
             whileFailing();
         }},
        {"a menu",
         [&] {
             QMenu menu;
             menu.addAction("Item");
             menu.popup(QPoint(10, 10));
             whileFailing();
         }},
        {"a run letting events through",
         [&] {
             bool ended = false;
             QTimer::singleShot(0, test::TestScope(), [&] {
                 whileFailing();
                 ended = true;
             });
             HandleEventsFor(10000, [&] { return ended; });
         }},
    };
    for (const auto& obstacle : obstacles) {
        SCOPED_TRACE(obstacle.name);
        fs::remove(viewer.string() + ".failed");
        ui.Clear();
        const std::string page = (install.temp / "Report.html").string();
        EXPECT_TRUE(OpenWithProgram("\"" + viewer.string() + "\"", page));
        obstacle.standing();
        ui.Answer(vbOK);
        HandleEventsFor(2000, [&] { return !ui.MessageTexts().empty(); });
        EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{LaunchFailureText(
                                         viewer.string(), page, "ended with exit status 3 shortly after it started")});
    }
    SetLaunchWatchTime({});
}

} // namespace
} // namespace orvex
