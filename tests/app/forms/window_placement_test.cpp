// Where windows open: each window of the catalogue is opened as the program opens it (its
// menu item, button or opener) with the main window up, and is looked at where it stays
// (under a window manager: once it is framed). Every one lies wholly on the screen; those
// meant to be centred are centred on the screen (or on their owner); the others named stay
// clear of the main window's menu bar and tool bar.
#include "app/forms/frmDisclaimer.h"
#include "app/forms/startup_fixture.h"
#include "forms/on_screen.h"
#include "forms/window_catalogue.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/window_placement.h"
#include "store/structure.h"
#include "structures/forms/frmShearReactionCheck.h"
#include "structures/forms/structure_widgets.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QThread>

#include <csignal>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace orvex {
namespace {

enum class Place { Centred, OnOwner, ClearOfBars };

// Where the windows the program means to place open, by their catalogue case; every other
// window of its own opens wholly on the screen.
const std::map<std::string, Place>& Placements()
{
    static const std::map<std::string, Place> placements = {
        {"SavedApplicationList", Place::Centred},   {"VehicleLibrary", Place::Centred},
        {"ApplicationExists", Place::Centred},      {"VehicleExists", Place::Centred},
        {"ChangeFactor", Place::Centred},           {"DesignVehicle_new", Place::Centred},
        {"SetScreenResolution", Place::Centred},    {"Disclaimer", Place::Centred},
        {"SpanNoteHelp", Place::Centred},           {"SupportTypes", Place::Centred},
        {"DistributionFactors", Place::Centred},    {"KFactors", Place::Centred},
        {"ShearReaction", Place::Centred},          {"SummaryReportHeadings", Place::Centred},
        {"LoadRatioPanel", Place::Centred},         {"RouteList", Place::Centred},
        {"DeleteApplicationBlock", Place::OnOwner}, {"ExtraStructures", Place::OnOwner},
        {"LoadRatioAdhocSpans", Place::OnOwner},    {"ChangeRestriction", Place::OnOwner},
        {"StructureList", Place::ClearOfBars},      {"LegalVehicle_new", Place::ClearOfBars},
    };
    return placements;
}

// Under a window manager a window is framed after it shows, and placed again once its own
// frame is known: where it lies shows once it is framed, lies where `placed` says it should
// (when given) and its frame has stayed the same for a while. On a machine busy with a
// parallel build the manager answers each move late, so the wait is for that place, half
// a minute only bounding a hang; a window that never gets there is judged where it stays.
// Offscreen, and on a display with no window manager, nothing is framed.
void WaitUntilPlaced(QWidget* window, const std::function<bool(const QRect& frame)>& placed = {})
{
    if (QGuiApplication::platformName() == "offscreen") return;
    const bool framed = qEnvironmentVariableIsSet("ORVEX_TEST_WINDOW_MANAGER") &&
                        !(window->windowFlags() & Qt::FramelessWindowHint) && window->windowType() != Qt::SplashScreen;
    QElapsedTimer clock;
    clock.start();
    QRect last = window->frameGeometry();
    qint64 sameSince = 0;
    bool wasFramed = false;
    while (clock.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
        const QRect now = window->frameGeometry();
        const bool isFramed = !framed || (now != window->geometry() && now.contains(window->geometry()));
        wasFramed = wasFramed || isFramed;
        if (now != last) {
            last = now;
            sameSince = clock.elapsed();
        } else if (clock.elapsed() - sameSince > 300 && isFramed && (!placed || placed(now))) {
            return;
        }
    }
    if (!wasFramed) ADD_FAILURE() << "the window was never framed";
}

// Each window of the catalogue, opened as the program opens it, looked at once it lies
// where it stays.
class CatalogueWindowPlacement : public ::testing::TestWithParam<test::WindowCase> {};

TEST_P(CatalogueWindowPlacement, OpensOnTheScreenWhereItShould)
{
    const test::WindowCase& c = GetParam();
    test::WindowSession session;
    const QRect screen = session.Main()->screen()->availableGeometry();
    const QMdiArea* work = session.Main()->findChild<QMdiArea*>();
    ASSERT_TRUE(work);
    // A window that opens over its owner is placed from where the owner lies then: on a
    // busy machine the manager may frame the main window only after the case has opened
    // its window, which no engineer, who opens it long after the start, would see.
    WaitUntilPlaced(session.Main());
    QRect frame, owner;
    int barsEnd = 0;
    bool own = false;
    const auto placement = Placements().find(c.name);
    // Where the frame should lie, as checked below.
    const auto placed = [&](const QRect& f) {
        if (!screen.contains(f)) return false;
        if (placement == Placements().end()) return true;
        switch (placement->second) {
        case Place::Centred:
            return std::abs(f.center().x() - screen.center().x()) <= 1 &&
                   std::abs(f.center().y() - screen.center().y()) <= 1;
        case Place::OnOwner:
            return std::abs(f.center().x() - owner.center().x()) <= 1 &&
                   std::abs(f.center().y() - owner.center().y()) <= 1;
        case Place::ClearOfBars: return f.top() >= barsEnd;
        }
        return true;
    };
    const bool shown = test::VisitWindow(session, c, [&](QWidget* form) {
        QWidget* window = form->window();
        own = window != session.Main();
        if (!own) return; // the main window, or a form inside it
        // The owner as the user sees it: the main window's child window that holds the
        // owner (with its frame), else the owner's own window.
        if (QWidget* parent = window->parentWidget()) {
            owner = parent->window()->frameGeometry();
            for (QWidget* w = parent; w && !w->isWindow(); w = w->parentWidget())
                if (auto* child = qobject_cast<QMdiSubWindow*>(w)) {
                    owner = QRect(child->mapToGlobal(QPoint(0, 0)), child->size());
                    break;
                }
        }
        barsEnd = work->mapToGlobal(QPoint(0, 0)).y();
        WaitUntilPlaced(window, placed);
        frame = window->frameGeometry();
    });
    ASSERT_TRUE(shown);
    if (!own) return;
    EXPECT_TRUE(screen.contains(frame)) << "at " << frame.x() << "," << frame.y() << " size " << frame.width() << "x"
                                        << frame.height();
    if (placement == Placements().end()) return;
    const QPoint centre = frame.center();
    switch (placement->second) {
    case Place::Centred:
        EXPECT_LE(std::abs(centre.x() - screen.center().x()), 1) << centre.x();
        EXPECT_LE(std::abs(centre.y() - screen.center().y()), 1) << centre.y();
        break;
    case Place::OnOwner:
        EXPECT_LE(std::abs(centre.x() - owner.center().x()), 1) << centre.x();
        EXPECT_LE(std::abs(centre.y() - owner.center().y()), 1) << centre.y();
        break;
    case Place::ClearOfBars:
        ASSERT_GT(barsEnd, screen.top()); // the menu bar and tool bar lie above the working area
        EXPECT_GE(frame.top(), barsEnd);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueWindowPlacement, ::testing::ValuesIn(test::WindowCatalogue()),
                         [](const ::testing::TestParamInfo<test::WindowCase>& info) { return info.param.name; });

// Every placement above names a window of the catalogue.
TEST(CatalogueWindowPlacement, NamesWindowsOfTheCatalogue)
{
    std::set<std::string> names;
    for (const test::WindowCase& c : test::WindowCatalogue()) names.insert(c.name);
    for (const auto& [name, place] : Placements()) EXPECT_TRUE(names.count(name)) << name;
}

class WindowPlacement : public test::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        WriteSecurityFile(GetWindowsUserName());
        StartProgram();
        main->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main && w->isVisible()) w->hide();
        ProcessDeletes();
        StartupFixture::TearDown();
    }
};

// A window centred before its layout gave it its final size is centred at that size.
TEST(CentreForm, CentresAtTheSizeTheWindowHasWhenShown)
{
    QWidget window(nullptr, Qt::Window);
    window.resize(100, 80);
    CentreForm(&window);
    window.resize(300, 200); // the layout settles after the centring was asked for
    window.show();
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_EQ(window.frameGeometry().center(), screen.center());
    // Shown again after a move: it stays where it was put.
    window.hide();
    window.move(screen.topLeft() + QPoint(10, 10));
    window.show();
    EXPECT_EQ(window.pos(), screen.topLeft() + QPoint(10, 10));
}

// Windows centred while their window manager is held up (as on a busy machine), too late
// to say before they show what frame it draws, are centred all the same once it frames
// them: the first waits for the answer in vain, the next is not even waited for.
TEST(CentreForm, CentredOnceTheWindowManagerFramesItHoweverLate)
{
    const int manager = qEnvironmentVariableIntValue("ORVEX_TEST_WINDOW_MANAGER_PID");
    if (!test::UnderWindowManager() || manager <= 0) GTEST_SKIP() << "a window manager to hold up";
    struct Resume {
        ~Resume() { kill(pid, SIGCONT); }
        pid_t pid;
    } resume{manager};
    QWidget owner(nullptr, Qt::Window);
    owner.resize(700, 500);
    owner.move(40, 60);
    owner.show();
    WaitUntilPlaced(&owner);
    QDialog onScreen, onOwner(&owner);
    onScreen.resize(300, 200);
    onOwner.resize(260, 180);
    CentreForm(&onScreen);
    CentreOnOwnerWhenShown(&onOwner);
    ASSERT_EQ(kill(manager, SIGSTOP), 0);
    onScreen.show();
    onOwner.show();
    ASSERT_EQ(kill(manager, SIGCONT), 0);
    const std::pair<QWidget*, QRect> cases[] = {{&onScreen, onScreen.screen()->availableGeometry()},
                                                {&onOwner, owner.frameGeometry()}};
    for (const auto& [window, over] : cases) {
        SCOPED_TRACE(window == &onOwner ? "over its owner" : "on the screen");
        const auto centred = [over = over](const QRect& frame) {
            return std::abs(frame.center().x() - over.center().x()) <= 1 &&
                   std::abs(frame.center().y() - over.center().y()) <= 1;
        };
        WaitUntilPlaced(window, centred);
        EXPECT_TRUE(centred(window->frameGeometry()))
            << window->frameGeometry().center().x() << "," << window->frameGeometry().center().y();
    }
}

// A window a form placed partly off the screen comes back on it; one nobody placed opens
// within the screen too.
TEST(CentreForm, WindowsOpenWhollyOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget placed(nullptr, Qt::Window);
    placed.resize(200, 150);
    placed.move(screen.right() - 50, screen.bottom() - 20);
    placed.show();
    EXPECT_TRUE(screen.contains(placed.frameGeometry()));
    QWidget unplaced(nullptr, Qt::Window);
    unplaced.resize(200, 150);
    unplaced.show();
    EXPECT_TRUE(screen.contains(unplaced.frameGeometry()));
    EXPECT_EQ(unplaced.frameGeometry().center(), screen.center());
}

// Escape closes the disclaimer, whose only other way out is its close box.
TEST_F(WindowPlacement, EscapeClosesTheDisclaimer)
{
    QPointer<frmDisclaimer> disclaimer = ShowDisclaimer(main);
    ASSERT_TRUE(disclaimer && disclaimer->isVisible());
    disclaimer->activateWindow();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(disclaimer->focusWidget() ? disclaimer->focusWidget() : disclaimer.data(), &escape);
    ProcessDeletes();
    EXPECT_TRUE(!disclaimer || !disclaimer->isVisible());
}

// Escape in the shear/reaction dialog is its Cancel: the dialog goes and the comments
// stay as they were.
TEST_F(WindowPlacement, EscapeInTheShearReactionDialogIsItsCancel)
{
    gPlan.Comments = "Deck";
    frmShearReactionCheck::Open(0, 0);
    frmShearReactionCheck* dialog = frmShearReactionCheck::Instance();
    ASSERT_TRUE(dialog && dialog->isVisible());
    dialog->txtComments->setPlainText("*V=500");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog->txtComments, &escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(gPlan.Comments, "Deck");
}

} // namespace
} // namespace orvex
