// The file-message window as the program has it: its main window, made by the start-up,
// makes the window the first time a store shows it; structure loads, the reading of a
// saved application and the deletion of one show it on the screen while they work.
#include "app/forms/frmSelectKVAppn.h"
#include "app/forms/library_forms.h"
#include "app/forms/startup_fixture.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/render_png.h"
#include "store/forms/frmMsg.h"
#include "store/job.h"
#include "store/saved_applications.h"
#include "store/structure.h"
#include "store/structure_db.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace orvex {
namespace {

// The window as the user sees it at each of its paints.
struct Seen {
    bool visible;
    std::string label;
    bool barVisible;
    int value, maximum;
};

class PaintWatcher : public QObject {
public:
    PaintWatcher() { QApplication::instance()->installEventFilter(this); }
    ~PaintWatcher() override { QApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            if (auto* window = qobject_cast<frmMsg*>(watched)) {
                seen.push_back({window->isVisible(), window->lblMsg->text().toStdString(),
                                window->pbMsg->isVisibleTo(window), window->pbMsg->value(), window->pbMsg->maximum()});
            }
        return false;
    }
    // The labels painted, each once in the order first painted.
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        for (const Seen& s : seen)
            if (labels.empty() || labels.back() != s.label) labels.push_back(s.label);
        return labels;
    }
    std::vector<Seen> seen;
};

class FileMessage : public test::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        std::filesystem::copy(std::filesystem::path(ORVEX_DATA) / "Database", install.database,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        WriteSecurityFile(GetWindowsUserName());
        StartProgram();
        main->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        ProcessDeletes();
        StartupFixture::TearDown();
    }
    frmMsg* Window() const { return main->findChild<frmMsg*>(); }

    LibraryForms libraryForms; // the lists and prompts the stores show, as the program has them
};

TEST_F(FileMessage, TheMainWindowMakesItOnFirstUse)
{
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(gShowLoadProgress); // set by the start-up
    FileMessageWindow().Show();
    frmMsg* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), main.data()); // owned by the main window
    EXPECT_EQ(window->windowTitle(), "File Message ");
    EXPECT_EQ(window->lblMsg->text(), "Deleting now - please wait...");
    EXPECT_TRUE(window->lblMsg->font().bold());
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(255, 255, 192));
    EXPECT_TRUE(window->windowFlags() & Qt::Tool); // no taskbar entry
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    FileMessageWindow().SetLabel("Loading structure number 1021");
    FileMessageWindow().SetBarRange(0, 4);
    FileMessageWindow().SetBarValue(2);
    FileMessageWindow().Refresh();
    RenderToPng(window, "frmMsg-loading");
    // At the centre of its owner.
    EXPECT_LE(std::abs(window->frameGeometry().center().x() - main->frameGeometry().center().x()), 2);
    EXPECT_LE(std::abs(window->frameGeometry().center().y() - main->frameGeometry().center().y()), 2);
    FileMessageWindow().Hide();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Window(), window); // made once
}

TEST_F(FileMessage, ShowsTheProgressOfAStructureLoadAndGoes)
{
    PaintWatcher watch;
    LoadPlanFromDatabase("1021");
    ASSERT_FALSE(gLoadError);
    EXPECT_EQ(gPlan.PlanNo, "1021");
    ASSERT_GE(watch.seen.size(), 2u);
    // On the screen from the first paint, its label naming the structure; the bar climbs
    // to the end of its range.
    for (const Seen& s : watch.seen) {
        EXPECT_TRUE(s.visible);
        EXPECT_EQ(s.label, "Loading structure number 1021");
        EXPECT_TRUE(s.barVisible);
        EXPECT_EQ(s.maximum, 4);
    }
    EXPECT_EQ(watch.seen.front().value, 0);
    for (size_t i = 1; i < watch.seen.size(); ++i) EXPECT_GE(watch.seen[i].value, watch.seen[i - 1].value);
    ASSERT_TRUE(Window());
    EXPECT_FALSE(Window()->isVisible());
    EXPECT_EQ(Window()->pbMsg->value(), 4);
}

TEST_F(FileMessage, AFailedLoadHidesTheWindowBeforeItsBox)
{
    std::filesystem::remove(install.database / "VAZ2.txt");
    ui.Answer(vbOK);
    PaintWatcher watch;
    LoadPlanFromDatabase("1021");
    EXPECT_TRUE(gLoadError);
    EXPECT_FALSE(watch.seen.empty());
    ASSERT_TRUE(Window());
    EXPECT_FALSE(Window()->isVisible());
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts()[0].find("VAZ2.txt"), std::string::npos) << ui.MessageTexts()[0];
}

TEST_F(FileMessage, ReadingASavedApplicationSaysPleaseWait)
{
    main->findChild<QAction*>("mnuLoadPreviousJob")->trigger();
    frmSelectKVAppn* list = libraryForms.applications.Window();
    ASSERT_TRUE(list && list->isVisible());
    FlexGrid* grid = list->itGridKVApps;
    int row = 1;
    while (row < grid->Rows() && grid->TextMatrix(row, 0) != "KV999") ++row;
    ASSERT_LT(row, grid->Rows());
    grid->SetRow(row);
    PaintWatcher watch;
    list->cmdLoadApplication->click();
    EXPECT_EQ(gJobID.KVNumber, "KV999");
    ASSERT_FALSE(watch.seen.empty());
    EXPECT_TRUE(watch.seen.front().visible);
    EXPECT_EQ(watch.seen.front().label, "Please wait - loading data...");
    EXPECT_FALSE(watch.seen.front().barVisible);
    ASSERT_TRUE(Window());
    EXPECT_FALSE(Window()->isVisible());
    EXPECT_TRUE(Window()->pbMsg->isVisibleTo(Window())); // the bar is back for the next user
}

// Deleting an application, and overwriting one on a save, show the window with its own
// text, also after a structure load left another there.
TEST_F(FileMessage, DeletingAnApplicationSaysSo)
{
    struct Case {
        const char* name;
        std::function<bool()> change;
    };
    const Case cases[] = {
        {"delete", [] { return DeleteApplicationRecords("KV999"); }},
        {"overwrite",
         [] {
             // KV999 is gone with the case before: a read of it would be refused.
             gJobID.KVNumber = "KV1000";
             if (!LoadApplication()) return false;
             KVAExistsPrompt().OverwriteKVapp = true;
             const bool saved = SaveApplication();
             KVAExistsPrompt().OverwriteKVapp = false;
             return saved;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadPlanFromDatabase("1021");
        PaintWatcher watch;
        ui.Clear();
        ui.Answer(vbOK); // an overwrite says the application has been saved
        EXPECT_TRUE(c.change());
        const std::vector<std::string> labels = watch.Labels();
        EXPECT_NE(std::find(labels.begin(), labels.end(), "Deleting now - please wait..."), labels.end());
        for (const Seen& s : watch.seen)
            if (s.label == "Deleting now - please wait...") {
                EXPECT_TRUE(s.visible);
                EXPECT_EQ(s.value, 0);
            }
        ASSERT_TRUE(Window());
        EXPECT_FALSE(Window()->isVisible());
    }
}

TEST_F(FileMessage, GoesWithTheMainWindow)
{
    FileMessageWindow().Show();
    QPointer<frmMsg> window = Window();
    ASSERT_TRUE(window);
    delete main.data();
    EXPECT_FALSE(window);
    // The stores go on without a window.
    EXPECT_EQ(dynamic_cast<FileMessageHost*>(&FileMessageWindow()), nullptr);
    LoadPlanFromDatabase("1021");
    EXPECT_EQ(gPlan.PlanNo, "1021");
}

} // namespace
} // namespace orvex
