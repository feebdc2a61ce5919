// A list or dialog opened from a window stands over it and gives it back the focus when it
// closes, also when the main window owns it: the link builder stays in front after its
// link list, the divider after the builder it opened, the load-ratio panel after its
// vehicle list. Run offscreen and, on a virtual display, under a window manager, which
// hands the focus on by itself when a window closes.
#include "forms/window_catalogue.h"

#include "forms/on_screen.h"

#include "app/forms/frmMain.h"
#include "network/forms/frmBuildLink.h"
#include "network/forms/frmDivideLink.h"
#include "network/forms/frmSelectKVL.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/window_opener.h"
#include "support/when_open.h"
#include "vehicles/forms/frmLoadRatioPanel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

namespace orvex::test {
namespace {

QString Name(const QWidget* w) { return w ? w->objectName() : QString("no window"); }

// Under a window manager the focus moves after the window system has asked it: waits a
// few seconds for `window` to be the active one.
bool BecomesActive(QWidget* window)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (QApplication::activeWindow() == window) {
            // Still so a moment later: no focus handed on behind it.
            QThread::msleep(200);
            QApplication::processEvents();
            return QApplication::activeWindow() == window;
        }
        QThread::msleep(10);
    }
    return false;
}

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
// typed there (on the X server, under the window manager) reach it.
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

    struct Escape : EscapeKeySource {
        bool press = false;
        bool Poll() override { return press; }
        void Flush() override {}
    } escape;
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        panel->txtHeadway->setText(c.headway);
        c.control->setFocus();
        escape.press = c.escape;
        const size_t boxes = session.ui.boxes.size();
        panel->cmdBeginAnalysis->click();
        EXPECT_EQ(session.ui.boxes.size(), boxes + (c.escape || c.headway[0] == '-' ? 1 : 0));
        EXPECT_TRUE(BecomesActive(panel)) << Name(QApplication::activeWindow()).toStdString();
        EXPECT_EQ(panel->focusWidget(), c.control);
        if (!UnderWindowManager()) continue;
        // As the user: a click into the headway box, a key typed on the keyboard.
        panel->txtHeadway->setText("");
        const QPoint at = panel->txtHeadway->mapToGlobal(panel->txtHeadway->rect().center());
        QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        QProcess::execute("xdotool", {"key", "7"});
        SettleUntil([&] { return panel->txtHeadway->text() == "7"; });
        EXPECT_EQ(panel->txtHeadway->text(), "7");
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
