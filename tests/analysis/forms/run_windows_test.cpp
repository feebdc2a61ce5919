#include "analysis/forms/analysis_forms.h"
#include "analysis/run_fixture.h"
#include "forms/drawn_text.h"
#include "app/forms/frmMain.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/render_png.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <map>
#include <set>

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

public:
    // The structure files and the route of one job.
    void SetJobRoute(const std::vector<TestPlan>& plans, const std::vector<TestLink>& links)
    {
        WriteStructures(plans);
        SetRoute("12", "Main road", links);
    }

protected:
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

// Long names of the vehicle, a link and a structure show whole in the progress window, each
// over the lines it needs, as do the shorter names after them and every other text.
TEST_F(RunWindows, LongNamesShowWholeInTheProgressWindow)
{
    const std::string vehicle =
        "Prime mover with a 24-axle platform trailer and a second prime mover pushing at its rear";
    const std::string link = "Salt Creek Interchange - Kerrin Hwy Interchange by the old Corrin River crossing and "
                             "the Eastern Motorway service road";
    const std::string structure = "Eastern Motorway Bridge over the Corrin River and the Kerrin Highway (right)";
    gCurrentKVV.Name = vehicle;
    SetJobRoute({{.no = "4082", .name = structure}, {.no = "4083"}, {.no = "4084"}},
                {{"100200", link, "Link A", {"4082", "4083"}}, {"200300", "Short road", "Link B", {"4084"}}});
    std::set<std::string> seen, cut;
    // Looked at whenever the run lets events in (once a structure).
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!forms->window.isVisible()) return;
        for (QLabel* label : forms->window.findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue;
            const std::string text = label->text().toStdString();
            seen.insert(text);
            if (!test::ShownWhole(label)) cut.insert(label->objectName().toStdString() + ": " + text);
            if (text == structure) RenderToPng(&forms->window, "progress_window_long_names");
        }
    });
    look.start(0);
    engine.SolveProblem();

    for (const std::string& name : {vehicle, link, structure, std::string("Short road"), std::string("Bridge 4083")})
        EXPECT_TRUE(seen.count(name)) << name;
    EXPECT_TRUE(cut.empty()) << *cut.begin();
    EXPECT_TRUE(unexpected.empty());
}

// What the progress window shows wrongly now: a text not whole, a label over another or
// over its frame's title or border, a frame over another or outside the window.
std::set<std::string> LayoutFaults(QWidget* window)
{
    std::set<std::string> faults;
    const auto place = [window](const QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (!label->isVisible()) continue;
        const std::string name = label->objectName().toStdString();
        if (!test::ShownWhole(label)) faults.insert(name + " not whole");
        for (QLabel* other : labels)
            if (other != label && other->isVisible() && place(label).intersects(place(other)))
                faults.insert(name + " over " + other->objectName().toStdString());
        if (auto* frame = qobject_cast<QGroupBox*>(label->parentWidget()))
            if (!frame->contentsRect().translated(place(frame).topLeft()).contains(place(label)))
                faults.insert(name + " over its frame's title or border");
    }
    const QList<QGroupBox*> frames = window->findChildren<QGroupBox*>();
    for (QGroupBox* frame : frames) {
        if (!window->rect().contains(place(frame))) faults.insert(frame->title().toStdString() + " outside the window");
        for (QGroupBox* other : frames)
            if (other != frame && other->parentWidget() == frame->parentWidget() &&
                place(frame).intersects(place(other)))
                faults.insert(frame->title().toStdString() + " over " + other->title().toStdString());
    }
    return faults;
}

// The progress window lays its labels out from their texts every time: names of three and
// four lines push the lines below them down and the window grows to hold them; the demo's
// short names in the runs before and after them (in one program) show in the design's
// room again, and no run opens on the names of the one before.
TEST_F(RunWindows, LabelsStayApartForLongAndShortNamesRunAfterRun)
{
    struct Names {
        std::string vehicle, link, structure;
    };
    const Names demo{"KAVARI 1 - 6 axle crane", "Kerrin Hwy - Arlen", "Kerrin Hwy Bridge over Dry Creek"};
    const Names longNames{
        "Prime mover with a 24-axle platform trailer, a second prime mover pushing at its rear and pilot vehicles "
        "ahead and behind it on each link.",
        "Salt Creek Interchange - Kerrin Hwy Interchange by the old Corrin River crossing, the Eastern Motorway "
        "service road and the Arlen ramps",
        "Eastern Motorway Bridge over the Corrin River, the Kerrin Highway and the rail line to the northern port "
        "(right carriageway, span 2a)"};
    ResultWindow& window = forms->window;
    const int lineHeight = window.lblLinkName->fontMetrics().height();
    std::map<std::string, int> designHeights; // each frame's height in the first run
    std::string previousLink, previousStructure;
    int run = 0;
    for (const Names& names : {demo, longNames, demo}) {
        ++run;
        SCOPED_TRACE("run " + std::to_string(run) + ": " + names.vehicle);
        gCurrentKVV.Name = names.vehicle;
        SetJobRoute({{.no = "4082", .name = names.structure, .support = "2"}, {.no = "4083"}},
                    {{"100200", names.link, "Link A", {"4082", "4083"}}});
        std::set<std::string> faults;
        std::map<std::string, int> mostLines;
        bool first = true, sawAll = false;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (!window.isVisible()) return;
            for (const std::string& fault : LayoutFaults(&window)) faults.insert(fault);
            for (QLabel* label : {window.lblVehicleName, window.lblLinkName, window.lblPlanName}) {
                int& lines = mostLines[label->objectName().toStdString()];
                lines = std::max(lines, label->height() / lineHeight);
            }
            if (first && !previousLink.empty()) {
                EXPECT_NE(window.lblLinkName->text().toStdString(), previousLink);
                EXPECT_NE(window.lblPlanName->text().toStdString(), previousStructure);
            }
            first = false;
            if (window.lblPlanName->text().toStdString() != names.structure) return;
            sawAll = window.lblVehicleName->text().toStdString() == names.vehicle &&
                     window.lblLinkName->text().toStdString() == names.link;
            // The frames and the window shrink back for the short names.
            std::map<std::string, int> heights{{"window", window.height()}};
            for (QGroupBox* frame : window.findChildren<QGroupBox*>())
                heights[frame->title().toStdString()] = frame->height();
            if (run == 1) designHeights = heights;
            if (run == 3) {
                EXPECT_EQ(heights, designHeights);
            }
            if (run == 2) RenderToPng(&window, "progress_window_names_of_four_lines");
            else RenderToPng(&window, QString("progress_window_short_names_run_%1").arg(run));
        });
        look.start(0);
        engine.SolveProblem();

        EXPECT_TRUE(sawAll);
        EXPECT_TRUE(faults.empty()) << *faults.begin();
        const int least = run == 2 ? 3 : 1;
        for (const auto& [label, lines] : mostLines) {
            EXPECT_GE(lines, least) << label;
            if (run != 2) {
                EXPECT_EQ(lines, 1) << label;
            }
        }
        previousLink = names.link;
        previousStructure = names.structure;
    }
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
    // The job form (a stand-in with its route picture scroll bar) loaded in the main
    // window, where the diagram looks for the scroll bar.
    main->RegisterForm(
        "frmSectionEntry",
        [] {
            auto* jobForm = new QWidget;
            jobForm->setObjectName("frmSectionEntry");
            auto* bar = new QScrollBar(jobForm);
            bar->setObjectName("scrpic");
            return jobForm;
        },
        true);
    auto* scrpic = main->Form("frmSectionEntry")->findChild<QScrollBar*>("scrpic");
    ASSERT_NE(scrpic, nullptr);

    bool busy = false, modal = false, minimised = false;
    // Events are processed (and so timers run) as each structure begins: the second
    // structure begins while the window names the first.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (forms->window.lblPlanDetail->text() != "Structure No: 4082") return;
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

// ---- How often the progress window is painted -------------------------------------------------

// Passes the engine's calls on to the real progress window and keeps the texts it gave
// each control, so that a paint can be held against them.
class TextsGiven : public ProgressViewHooks {
public:
    explicit TextsGiven(ProgressViewHooks& window) : window_(window) {}
    void CentreForm() override { window_.CentreForm(); }
    void Show() override { window_.Show(); }
    void Hide() override { window_.Hide(); }
    void Unload() override
    {
        given.clear();
        window_.Unload();
    }
    void Refresh() override { window_.Refresh(); }
    void ZOrder() override { window_.ZOrder(); }
    void SetCaption(const std::string& text) override { window_.SetCaption(text); }
    void SetLabel(const std::string& control, const std::string& text) override
    {
        given[control] = text;
        window_.SetLabel(control, text);
    }
    void DrawRoute(int firstItem) override { window_.DrawRoute(firstItem); }
    void SetMousePointer(MousePointer pointer) override { window_.SetMousePointer(pointer); }

    std::map<std::string, std::string> given;

private:
    ProgressViewHooks& window_;
};

// Watches the paints of the window's labels and frame: the text each showed and whether
// it was the one last given.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget& window, const TextsGiven& texts) : texts_(texts)
    {
        for (QLabel* label : window.findChildren<QLabel*>()) label->installEventFilter(this);
        for (QGroupBox* box : window.findChildren<QGroupBox*>()) box->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint) return false;
        const std::string name = watched->objectName().toStdString();
        const auto* label = qobject_cast<QLabel*>(watched);
        const auto* box = qobject_cast<QGroupBox*>(watched);
        const std::string shown = (label ? label->text() : box ? box->title() : QString()).toStdString();
        painted[name] = shown;
        if (name == "lblPlanDetail") ++structurePaints;
        if (const auto it = texts_.given.find(name); it != texts_.given.end() && it->second != shown)
            stale.push_back(name + " showed \"" + shown + "\" after \"" + it->second + "\" was given");
        return false;
    }

    std::map<std::string, std::string> painted; // the text of each control's latest paint
    std::vector<std::string> stale;
    int structurePaints = 0;

private:
    const TextsGiven& texts_;
};

// Sixty structures that pass, in six links, then `last` (restricted when its ultimate
// capacity is low).
void SixtyStructuresThen(RunWindows& test, const TestPlan& last)
{
    std::vector<TestPlan> plans;
    std::vector<TestLink> links;
    for (int l = 0; l < 6; ++l) {
        TestLink link{std::to_string(100 + l) + std::to_string(101 + l),
                      "Link " + std::to_string(l),
                      "L" + std::to_string(l),
                      {}};
        for (int k = 0; k < 10; ++k) {
            plans.push_back({.no = std::to_string(5000 + l * 10 + k)});
            link.plans.push_back(plans.back().no);
        }
        links.push_back(link);
    }
    plans.push_back(last);
    links.back().plans.push_back(last.no);
    test.SetJobRoute(plans, links);
}

TEST_F(RunWindows, TheWindowIsPaintedAtScreenRateAndAlwaysWithItsLatestTexts)
{
    // Sixty structures go by faster than a person reads, then the prompt stops at 4082.
    SixtyStructuresThen(*this, {.no = "4082", .groups = {TestGroup{.ultimate = "400"}}});
    gJobOptions.StopAtRestricted = true;
    TextsGiven texts(forms->window);
    RegisterProgressView(&texts);
    PaintWatch watch(forms->window, texts);

    QElapsedTimer run;
    std::string paintedWhileAsking;
    int paintsUpToThePrompt = 0;
    qint64 msUpToThePrompt = 0;
    WhenPromptShows([&](frmRestriction* prompt) {
        msUpToThePrompt = run.elapsed();
        paintsUpToThePrompt = watch.structurePaints;
        // While the prompt asks, the window behind it is painted as it stands.
        QElapsedTimer asking;
        asking.start();
        while (asking.elapsed() < 4 * ResultWindow::kPaintIntervalMs) QCoreApplication::processEvents();
        paintedWhileAsking = watch.painted["lblPlanDetail"];
        // Each label keeps one line across its frame whatever text a structure gives it.
        for (QLabel* label : forms->window.findChildren<QLabel*>()) {
            if (!label->isVisible()) continue;
            const QFontMetrics metrics(label->font());
            EXPECT_GE(label->contentsRect().height(), metrics.height()) << label->objectName().toStdString();
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width())
                << label->objectName().toStdString() << ": " << label->text().toStdString();
        }
        RenderToPng(&forms->window, "run-progress-at-the-prompt");
        prompt->cmdQuit->click();
    });
    run.start();
    engine.SolveProblem();
    RegisterProgressView(&forms->window);

    EXPECT_EQ(Structures().size(), 61u);
    EXPECT_TRUE(watch.stale.empty()) << watch.stale.front();
    EXPECT_EQ(paintedWhileAsking, "Structure No: 4082");
    // Painted at all, and never more often than the screen shows (a paint as the window
    // appears comes on top); a paint for every update would be several a structure.
    EXPECT_GE(paintsUpToThePrompt, 1);
    EXPECT_LE(paintsUpToThePrompt, 2 + msUpToThePrompt / ResultWindow::kPaintIntervalMs) << msUpToThePrompt << " ms";
    EXPECT_TRUE(unexpected.empty());
}

TEST_F(RunWindows, EscapeStopsTheRunWithinOneStructure)
{
    SixtyStructuresThen(*this, {.no = "4083"});
    // Escape is pressed once the window names structure 5004.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (forms->window.lblPlanDetail->text() != "Structure No: 5004") return;
        poll.stop();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&forms->window, &press);
        QApplication::sendEvent(&forms->window, &release);
    });
    poll.start(0);
    engine.SolveProblem();

    EXPECT_TRUE(engine.StopAnalysis);
    EXPECT_EQ(Structures(),
              (std::vector<std::string>{R"("5000")", R"("5001")", R"("5002")", R"("5003")", R"("5004")"}));
    EXPECT_EQ(engine.StopReason, "the Escape key was pressed at structure 5005");
    EXPECT_EQ(results.calls, std::vector<std::string>{"Hide"});
    EXPECT_FALSE(forms->window.isVisible());
    EXPECT_TRUE(unexpected.empty());
}

TEST_F(RunWindows, AnEscapePressWhoseReleaseWasLostStopsNoLaterRun)
{
    // The press closed something and its release went elsewhere: the program saw only the
    // press. Neither of the two runs that follow is stopped by it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(main.get(), &press);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        engine.SolveProblem();
        EXPECT_FALSE(engine.StopAnalysis) << engine.StopReason;
        EXPECT_EQ(Structures(), (std::vector<std::string>{R"("4082")", R"("4083")"}));
    }

    // A press made during a run still stops it, its release lost or not.
    SixtyStructuresThen(*this, {.no = "4083"});
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (forms->window.lblPlanDetail->text() != "Structure No: 5002") return;
        poll.stop();
        QKeyEvent pressed(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&forms->window, &pressed);
    });
    poll.start(0);
    engine.SolveProblem();
    EXPECT_TRUE(engine.StopAnalysis);
    EXPECT_EQ(engine.StopReason, "the Escape key was pressed at structure 5003");
    EXPECT_TRUE(unexpected.empty());
}

} // namespace
} // namespace orvex::test
