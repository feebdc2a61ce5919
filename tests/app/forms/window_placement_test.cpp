// Where windows open: each window is opened as the program opens it (its menu item,
// button or opener) over the demo database with the main window up, and is caught at the
// moment it shows. Every one lies wholly on the screen; those meant to be centred are
// centred on the screen (or on their owner); any other window stays clear of the main
// window's menu bar and tool bar.
#include "app/forms/frmDisclaimer.h"
#include "app/forms/frmSelectKVAppn.h"
#include "app/forms/frmSelectKVVeh.h"
#include "app/forms/library_forms.h"
#include "app/forms/startup_fixture.h"
#include "network/forms/frmAddExtraPlans.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/window_placement.h"
#include "store/form_hooks.h"
#include "store/structure.h"
#include "structures/forms/frmDistributionFactors.h"
#include "structures/forms/frmKFactors.h"
#include "structures/forms/frmShearReactionCheck.h"
#include "structures/forms/frmSpanNoteHelp.h"
#include "structures/forms/frmSupportTypes.h"
#include "structures/forms/structure_widgets.h"
#include "vehicles/forms/frmLoadRatioPanel.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>

#include <functional>

namespace orvex {
namespace {

enum class Place { Centred, OnOwner, ClearOfBars };

struct PlacedCase {
    const char* window; // its object name
    const char* dialog; // the name it opens under through ShowModal, or "" for a modeless window
    Place place;
    std::function<void(frmMain*)> open;
};

class WindowPlacement : public test::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // The demo database, so that every list has rows to show.
        std::filesystem::copy(std::filesystem::path(ORVEX_DATA) / "Database", install.database,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        WriteSecurityFile(GetWindowsUserName());
        std::string headings;
        for (int line = 1; line <= 8; ++line) headings += "Heading line " + std::to_string(line) + "\r\n";
        test::TempInstall::Write(install.program / "Default Summary Report Headers.txt", headings);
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
    LibraryForms libraryForms; // the lists and prompts the stores show, as the program has them

    // The window named `name` as it appears: its frame, caught at the moment it shows, and
    // its owner's; then it goes again (a dialog rejected, any other window hidden).
    struct Seen {
        bool shown = false;
        QRect frame;
        QRect owner;
    };
    Seen Open(const PlacedCase& c)
    {
        Seen seen;
        const auto look = [&seen, &c] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != c.window || !w->isVisible() || seen.shown) continue;
                seen.shown = true;
                seen.frame = w->frameGeometry();
                if (QWidget* owner = w->parentWidget()) seen.owner = owner->window()->frameGeometry();
                if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->done(QDialog::Rejected);
                else w->hide();
            }
        };
        QTimer modal;
        modal.setSingleShot(true);
        QObject::connect(&modal, &QTimer::timeout, look);
        if (*c.dialog) {
            ui.OpenDialog(c.dialog);
            modal.start(0);
        }
        c.open(main);
        look();
        return seen;
    }
};

TEST_F(WindowPlacement, EveryWindowOpensOnTheScreenCentredWhereItShouldBe)
{
    const PlacedCase cases[] = {
        {"frmSelectKVAppn", "", Place::Centred,
         [](frmMain* m) { m->findChild<QAction*>("mnuLoadPreviousJob")->trigger(); }},
        {"frmSelectKVVeh", "", Place::Centred,
         [](frmMain* m) { m->findChild<QAction*>("mnuSelectVehicleFromDB")->trigger(); }},
        {"frmKVAExists", "", Place::Centred, [](frmMain*) { KVAExistsPrompt().Show(); }},
        {"frmKVVExists", "frmKVVExists", Place::Centred, [](frmMain* m) { ShowKVVExistsPrompt(m); }},
        {"frmChangeFactor", "", Place::Centred, [](frmMain* m) { m->JobForm()->ShowChangeFactor(); }},
        {"frmDesignVehicle", "frmDesignVehicle", Place::Centred,
         [](frmMain* m) { m->findChild<QAction*>("mnuCreateNewDesignVehicle")->trigger(); }},
        {"frmSetScreenResolution", "frmSetScreenResolution", Place::Centred,
         [](frmMain* m) { m->findChild<QAction*>("mnuSetScreenResolution")->trigger(); }},
        {"frmDisclaimer", "", Place::Centred, [](frmMain* m) { ShowDisclaimer(m); }},
        {"frmSpanNoteHelp", "frmSpanNoteHelp", Place::Centred,
         [](frmMain*) { ShowStructureDialog<frmSpanNoteHelp>("frmSpanNoteHelp"); }},
        {"frmSupportTypes", "frmSupportTypes", Place::Centred,
         [](frmMain*) { ShowStructureDialog<frmSupportTypes>("frmSupportTypes"); }},
        {"frmDistributionFactors", "frmDistributionFactors", Place::Centred,
         [](frmMain*) { frmDistributionFactors::ShowDialog(); }},
        {"frmKFactors", "", Place::Centred, [](frmMain*) { frmKFactors::Open(); }},
        {"frmShearReactionCheck", "", Place::Centred, [](frmMain*) { frmShearReactionCheck::Open(0, 0); }},
        {"frmSummaryReportProforma", "frmSummaryReportProforma", Place::Centred,
         [](frmMain* m) { m->findChild<QAction*>("mnuSummaryReportHeadings")->trigger(); }},
        {"frmLoadRatioPanel", "", Place::Centred, [](frmMain* m) { ShowLoadRatioPanel(m); }},
        {"frmSelectKVR", "frmSelectKVR", Place::Centred,
         [](frmMain* m) { m->findChild<QAction*>("mnuEditStdRouteFromDB")->trigger(); }},
        {"frmDeleteBlockKVArecs", "", Place::OnOwner,
         [](frmMain* m) {
             m->findChild<QAction*>("mnuLoadPreviousJob")->trigger();
             for (QWidget* w : QApplication::topLevelWidgets())
                 if (auto* list = qobject_cast<frmSelectKVAppn*>(w); list && list->isVisible())
                     list->cmdDeleteBlock_Click();
         }},
        {"frmAddExtraPlans", "", Place::OnOwner,
         [](frmMain* m) {
             m->ShowForm("frmSectionEntry");
             ShowAddExtraPlans(m->JobForm());
         }},
        {"frmSelectVAZ", "", Place::ClearOfBars,
         [](frmMain* m) { m->findChild<QAction*>("mnuUpdatePlanUpdateBridgeStructureData")->trigger(); }},
        {"frmLegalVehicle", "frmLegalVehicle", Place::ClearOfBars,
         [](frmMain* m) { m->findChild<QAction*>("mnuCreateNewLegalVehicle")->trigger(); }},
    };
    const QRect screen = main->screen()->availableGeometry();
    const QMdiArea* work = main->findChild<QMdiArea*>();
    ASSERT_TRUE(work);
    const int barsEnd = work->mapToGlobal(QPoint(0, 0)).y();
    ASSERT_GT(barsEnd, screen.top()); // the menu bar and tool bar lie above the working area
    for (const PlacedCase& c : cases) {
        SCOPED_TRACE(c.window);
        const Seen seen = Open(c);
        ASSERT_TRUE(seen.shown);
        EXPECT_TRUE(screen.contains(seen.frame)) << "at " << seen.frame.x() << "," << seen.frame.y() << " size "
                                                 << seen.frame.width() << "x" << seen.frame.height();
        const QPoint centre = seen.frame.center();
        switch (c.place) {
        case Place::Centred:
            EXPECT_LE(std::abs(centre.x() - screen.center().x()), 1) << centre.x();
            EXPECT_LE(std::abs(centre.y() - screen.center().y()), 1) << centre.y();
            break;
        case Place::OnOwner:
            EXPECT_LE(std::abs(centre.x() - seen.owner.center().x()), 1) << centre.x();
            EXPECT_LE(std::abs(centre.y() - seen.owner.center().y()), 1) << centre.y();
            break;
        case Place::ClearOfBars: EXPECT_GE(seen.frame.top(), barsEnd); break;
        }
    }
}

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
