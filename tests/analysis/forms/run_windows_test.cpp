#include "analysis/forms/analysis_forms.h"
#include "analysis/run_fixture.h"
#include "app/forms/frmMain.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/render_png.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace orvex::test {
namespace {

// A run with the real progress window, prompt, main window, boxes and Escape key; only
// the results window is recorded.
class RunWindows : public AnalysisRunTest {
protected:
    void SetUp() override
    {
        AnalysisRunTest::SetUp();
        forms = std::make_unique<AnalysisForms>();
        main = std::make_unique<frmMain>();
        main->showMaximized();
        SetEscapeKeySource(&escapeKey);
        SetUiBackend(&qtUi);
        escapeKey.Flush();
        // Structure 4082 is restricted (its ultimate capacity is low); 4083 passes.
        WriteStructures({{.no = "4082", .groups = {TestGroup{.ultimate = "400"}}}, {.no = "4083"}});
        SetRoute("12", "Main road", {{"100200", "Main Rd 100 to 200", "Link A", {"4082", "4083"}}});
    }
    void TearDown() override
    {
        SetUiBackend(&ui);
        main.reset();
        forms.reset();
        AnalysisRunTest::TearDown();
    }

    // Calls `act` with the prompt once it is up; answers any other box with OK.
    void WhenPromptShows(std::function<void(frmRestriction*)> act)
    {
        auto* poll = new QTimer(forms.get() ? &forms->window : nullptr);
        QObject::connect(poll, &QTimer::timeout, [this, poll, act] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                unexpected.push_back(box->text().toStdString());
                box->button(QMessageBox::Ok)->click();
            } else if (auto* prompt = qobject_cast<frmRestriction*>(modal); prompt && prompt->isVisible()) {
                poll->stop();
                act(prompt);
            }
        });
        poll->start(5);
    }

    bool Arrow() const { return QApplication::overrideCursor() == nullptr; }

    std::vector<std::string> Structures() const
    {
        std::vector<std::string> plans;
        const Lines log = LogLines();
        for (size_t i = 0; i + 1 < log.size(); ++i)
            if (log[i] == "NEXT PLAN") plans.push_back(log[i + 1]);
        return plans;
    }

    std::unique_ptr<AnalysisForms> forms;
    std::unique_ptr<frmMain> main;
    QtEscapeKeySource escapeKey;
    QtUiBackend qtUi;
    Result engine;
    std::vector<std::string> unexpected;
};

TEST_F(RunWindows, QuitInThePromptStopsTheRunAndGivesTheProgramBack)
{
    gJobOptions.StopAtRestricted = true;
    struct {
        bool progressShown = false, progressModal = false, mainMinimised = false, owned = false, arrow = false;
        std::string title, text, given, structure;
    } seen;
    WhenPromptShows([&](frmRestriction* prompt) {
        seen.progressShown = forms->window.isVisible();
        seen.progressModal = forms->window.windowModality() == Qt::ApplicationModal;
        seen.mainMinimised = main->isMinimized();
        seen.owned = prompt->parentWidget() == &forms->window;
        seen.arrow = Arrow();
        seen.title = prompt->windowTitle().toStdString();
        seen.text = prompt->lblText->text().toStdString();
        seen.given = forms->prompt.lblText; // what the check found
        seen.structure = forms->window.lblPlanDetail->text().toStdString();
        EXPECT_FALSE(prompt->windowFlags() & Qt::WindowCloseButtonHint);
        RenderToPng(&forms->window, "progress_window");
        RenderToPng(prompt, "restriction_prompt");
        prompt->cmdQuit->click();
    });
    engine.SolveProblem();

    EXPECT_TRUE(seen.progressShown && seen.progressModal && seen.mainMinimised && seen.owned);
    EXPECT_TRUE(seen.arrow) << "the prompt shows the arrow";
    EXPECT_EQ(seen.title, "Restriction encountered");
    EXPECT_FALSE(seen.given.empty());
    EXPECT_EQ(seen.text, seen.given);
    EXPECT_EQ(seen.structure, "Structure No: 4082");
    EXPECT_TRUE(engine.StopAnalysis);
    EXPECT_EQ(Structures(), std::vector<std::string>{R"("4082")"});
    EXPECT_EQ(results.calls, std::vector<std::string>{"Hide"}); // no results after a stop
    // The program is handed back: progress window gone with its design texts, main
    // window maximised, the arrow.
    EXPECT_FALSE(forms->window.isVisible());
    EXPECT_EQ(forms->window.windowTitle(), "Please wait - performing the analysis");
    EXPECT_EQ(forms->window.lblPlanDetail->text(), "");
    EXPECT_EQ(forms->window.frameResults->title(), "KV");
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(main->isMinimized());
    EXPECT_EQ(CurrentMousePointer(), MousePointer::Default);
    EXPECT_TRUE(Arrow());
    EXPECT_EQ(forms->prompt.Form(), nullptr); // unloaded after its one question
    EXPECT_TRUE(unexpected.empty());
}

TEST_F(RunWindows, EscapeInThePromptDoesNotAnswerItButStopsTheRunAtTheNextStructure)
{
    gJobOptions.StopAtRestricted = true;
    bool stillAsking = false;
    bool busyAfterContinue = false;
    WhenPromptShows([&](frmRestriction* prompt) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(prompt, &press);
        QApplication::sendEvent(prompt, &release);
        QCoreApplication::processEvents();
        stillAsking = prompt->isVisible() && QApplication::activeModalWidget() == prompt;
        prompt->cmdContinue->click();
        busyAfterContinue = CurrentMousePointer() == MousePointer::Hourglass;
    });
    engine.SolveProblem();

    EXPECT_TRUE(stillAsking);
    EXPECT_TRUE(busyAfterContinue);
    EXPECT_TRUE(engine.StopAnalysis);
    EXPECT_EQ(Structures(), std::vector<std::string>{R"("4082")"}) << "4083 is never read";
    EXPECT_EQ(results.calls, std::vector<std::string>{"Hide"});
    EXPECT_FALSE(forms->window.isVisible());
    EXPECT_EQ(CurrentMousePointer(), MousePointer::Default);
    EXPECT_TRUE(unexpected.empty());
}

TEST_F(RunWindows, ARunToTheEndDrawsOnTheJobFormsScrollBarAndHandsTheLogOn)
{
    // The job form's route picture scroll bar, by the names the diagram looks for.
    QWidget jobForm;
    jobForm.setObjectName("frmSectionEntry");
    auto* scrpic = new QScrollBar(&jobForm);
    scrpic->setObjectName("scrpic");

    bool busy = false, modal = false, minimised = false;
    // The window repaints (and so lets timers run) as each structure begins.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (forms->window.lblPlanDetail->text() != "Structure No: 4083") return;
        poll.stop();
        busy = CurrentMousePointer() == MousePointer::Hourglass && !Arrow();
        modal = QApplication::activeModalWidget() == &forms->window;
        minimised = main->isMinimized();
        RenderToPng(&forms->window, "progress_window_mid_run");
    });
    poll.start(0);
    engine.SolveProblem();

    EXPECT_TRUE(busy && modal && minimised);
    EXPECT_FALSE(engine.StopAnalysis);
    EXPECT_EQ(Structures(), (std::vector<std::string>{R"("4082")", R"("4083")"}));
    EXPECT_EQ(scrpic->maximum(), 4); // two nodes and two structures
    EXPECT_EQ(results.calls, (std::vector<std::string>{"LoadLogFile", "SetTab 0", "Show", "DisplayResults", "ZOrder",
                                                       "Refresh", "DisplayResults"}));
    EXPECT_FALSE(forms->window.isVisible());
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(Arrow());
    EXPECT_TRUE(unexpected.empty());
}

} // namespace
} // namespace orvex::test
