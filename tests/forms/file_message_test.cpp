#include "platform/qt/render_png.h"
#include "platform/scripted_ui.h"
#include "store/forms/frmMsg.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "store/structure.h"
#include "store/structure_db.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <cstdlib>

namespace orvex {
namespace {

// The window as the user sees it at each repaint the load asks for.
struct Seen {
    bool visible;
    bool exposed;
    std::string label;
    int value, maximum;
};

class WatchedMessage : public frmMsg {
public:
    using frmMsg::frmMsg;
    void Refresh() override
    {
        frmMsg::Refresh();
        seen.push_back({isVisible(), testAttribute(Qt::WA_Mapped), lblMsg->text().toStdString(), pbMsg->value(),
                        pbMsg->maximum()});
        if (seen.size() == 3) RenderToPng(this, "frmMsg-loading");
    }
    std::vector<Seen> seen;
};

class FileMessage : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetStoreGlobals();
        gDefaults.DataDirectory = ORVEX_DATA "/Database";
        gShowLoadProgress = true;
        owner.resize(800, 600);
        owner.show();
    }
    void TearDown() override { test::ResetStoreGlobals(); }
    QWidget owner;
};

TEST_F(FileMessage, DesignLooks)
{
    frmMsg window(&owner);
    EXPECT_EQ(window.windowTitle(), "File Message ");
    EXPECT_EQ(window.lblMsg->text(), "Deleting now - please wait...");
    EXPECT_TRUE(window.lblMsg->font().bold());
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(255, 255, 192));
    EXPECT_TRUE(window.windowFlags() & Qt::Tool); // no taskbar entry
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(&FileMessageWindow(), &window);
}

TEST_F(FileMessage, ShowsTheProgressOfAStructureLoadAndGoes)
{
    WatchedMessage window(&owner);
    LoadPlanFromDatabase("1021");
    ASSERT_FALSE(gLoadError);
    EXPECT_EQ(gPlan.PlanNo, "1021");
    ASSERT_GE(window.seen.size(), 2u);
    // Shown and on screen from the first repaint, its label naming the structure; the
    // bar climbs to the end of its range.
    for (const Seen& s : window.seen) {
        EXPECT_TRUE(s.visible);
        EXPECT_TRUE(s.exposed);
        EXPECT_EQ(s.label, "Loading structure number 1021");
        EXPECT_EQ(s.maximum, 4);
    }
    EXPECT_EQ(window.seen.front().value, 0);
    for (size_t i = 1; i < window.seen.size(); ++i) EXPECT_GE(window.seen[i].value, window.seen[i - 1].value);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.pbMsg->value(), 4);
    // At the centre of its owner.
    EXPECT_LE(std::abs(window.frameGeometry().center().x() - owner.frameGeometry().center().x()), 2)
        << window.frameGeometry().center().x() << " " << owner.frameGeometry().center().x();
}

TEST_F(FileMessage, AFailedLoadHidesTheWindowBeforeItsBox)
{
    ScriptedUi ui;
    ui.Answer(vbOK);
    gDefaults.DataDirectory = "/nonexistent/orvex/Database";
    WatchedMessage window(&owner);
    LoadPlanFromDatabase("1021");
    EXPECT_TRUE(gLoadError);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts()[0].find("VAZ1.txt"), std::string::npos);
}

TEST_F(FileMessage, UnregistersWhenItGoes)
{
    {
        frmMsg window(&owner);
        EXPECT_EQ(&FileMessageWindow(), &window);
    }
    EXPECT_EQ(dynamic_cast<frmMsg*>(&FileMessageWindow()), nullptr);
}

} // namespace
} // namespace orvex
