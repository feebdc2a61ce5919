// What the engineer waits for: the program's start to its main window, and an analysis
// run as the user runs it (Begin Analysis on the job form, the progress window shown and
// painted, the log read and the results window shown), each measured against its
// yardstick in the same run and printed as a ratio.
#include "../bench_clock.h"
#include "../brief_run.h"
#include "../route_installation.h"
#include "forms_bench.h"

#include "analysis/analysis_hooks.h"
#include "analysis/forms/analysis_forms.h"
#include "analysis/result.h"
#include "app/forms/frmMain.h"
#include "app/forms/frmSectionEntry.h"
#include "app/forms/frmSplash.h"
#include "app/forms/library_forms.h"
#include "platform/record_file.h"
#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "results/forms/results_window_host.h"
#include "store/form_hooks.h"
#include "store/job.h"
#include "store/saved_applications.h"
#include "store/settings.h"
#include "store/structure.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

using namespace orvex;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The boxes and prompts of a run answered as an engineer letting the run go on would
// (No where the box offers it, else its first button; the restriction prompt Continue),
// counted; while it lives no box is shown.
class LetTheRunGoOn : public UiBackend {
public:
    LetTheRunGoOn() { SetUiBackend(this); }
    ~LetTheRunGoOn() override { SetUiBackend(nullptr); }
    int MsgBox(const MsgBoxCall& call) override
    {
        ++boxes;
        const std::vector<int> buttons = ButtonsOf(call.style);
        return std::find(buttons.begin(), buttons.end(), vbNo) != buttons.end() ? vbNo : buttons.front();
    }
    std::string InputBox(const InputBoxCall& call) override { return call.defaultText; }
    int RunModal(const std::string&, const std::function<int()>&) override
    {
        ++boxes;
        return 0;
    }
    long boxes = 0;
};

// The security file with the one running the benchmark as the administrator.
std::string AuthorisedUsers() { return "ADMINISTRATOR\r\n" + GetWindowsUserName() + "\r\nEDIT PRIVILEGES\r\n"; }

// The demo installation as ./run.sh lays it out, in a folder of its own, with the one
// running the benchmark as its administrator.
class DemoInstallation {
public:
    DemoInstallation()
    {
        std::string pattern = (fs::temp_directory_path() / "orvex-demo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        fs::copy(bench::kDemo, root, fs::copy_options::recursive);
        fs::create_directories(root / "TempFiles");
        Write(root / "Authorised-Users.txt", AuthorisedUsers());
        SetProgramFolder(root);
    }
    ~DemoInstallation()
    {
        SetProgramFolder({});
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

// The program's windows as main() makes them, and its start as the splash's timer makes it.
class Program {
public:
    Program() = default;
    ~Program() { Close(); }

    // The splash is shown and painted, its timer fires at once, and the main window opens
    // with the job form and is painted.
    void Start()
    {
        splash = std::make_unique<frmSplash>();
        splash->show();
        QCoreApplication::processEvents();
        splash->Timer1_Timer();
        main = MainForm();
        QCoreApplication::processEvents();
    }
    void Close()
    {
        if (main) delete main.data();
        splash.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmSectionEntry* Job() const { return main->JobForm(); }
    void BeginAnalysis() const { main->findChild<QAction*>("mnuBeginAnalysis")->trigger(); }

    AnalysisForms analysis;
    ResultsWindowHost results;
    LibraryForms libraries;
    std::unique_ptr<frmSplash> splash;
    QPointer<frmMain> main;
};

// While it lives the engine sees no window: the progress window, the prompt, the results
// window and the main window are its do-nothing defaults.
class EngineAlone {
public:
    explicit EngineAlone(Program& program) : program_(program)
    {
        RegisterProgressView(nullptr);
        RegisterRestrictionPrompt(nullptr);
        RegisterResultsWindow(nullptr);
        RegisterMainWindow(nullptr);
    }
    ~EngineAlone()
    {
        RegisterProgressView(&program_.analysis.window);
        RegisterRestrictionPrompt(&program_.analysis.prompt);
        RegisterResultsWindow(&program_.results);
        RegisterMainWindow(program_.main);
    }

private:
    Program& program_;
};

// Runs the job shown on the job form through its window and alone, in turn, and prints
// the ratio of the two (window_over_engine, goal: at most 1.4; also of their processor
// times), the progress window's paints a run, the times a run made it lay its frames out
// again (a name that took other lines than the one before) and the first run's ratio (the
// results window is loaded then).
// Begin Analysis saves the job's working copy (flushed to the disk) as it starts: on a
// busy disk that wait shows in the wall-clock ratio only.
void MeasureAnalysis(benchmark::State& state, Program& program, const std::function<void()>& showJob)
{
    long layoutsInRuns = 0;
    const auto windowed = [&] {
        showJob();
        const long paints = program.analysis.window.Paints();
        const long layouts = program.analysis.window.Layouts();
        const bench::Stopwatch clock;
        program.BeginAnalysis();
        // The results window painted, and whatever its showing set going after that (a
        // paint left waiting would otherwise fall into the engine's own time).
        for (int round = 0; round < 100 && QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
             ++round) {}
        const bench::Elapsed elapsed = clock.Read();
        if (AnalysisEngine().StopAnalysis || !ResultsHost().Visible())
            state.SkipWithError("the run did not end in its results");
        layoutsInRuns += program.analysis.window.Layouts() - layouts;
        return std::make_pair(elapsed, program.analysis.window.Paints() - paints);
    };
    const auto alone = [&] {
        EngineAlone engineAlone(program);
        const bench::Stopwatch clock;
        AnalysisEngine().SolveProblem();
        return clock.Read();
    };

    const bench::Elapsed firstWindowed = windowed().first;
    const bench::Elapsed firstAlone = alone();
    bench::Elapsed window, engine;
    double paints = 0;
    layoutsInRuns = 0;
    for (auto _ : state) {
        const auto [elapsed, runPaints] = windowed();
        window += elapsed;
        paints += static_cast<double>(runPaints);
        state.PauseTiming();
        engine += alone();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["window_ms"] = window.wall / runs * 1000;
    state.counters["engine_ms"] = engine.wall / runs * 1000;
    state.counters["window_over_engine"] = engine.wall > 0 ? window.wall / engine.wall : 0;
    state.counters["window_over_engine_cpu"] = engine.cpu > 0 ? window.cpu / engine.cpu : 0;
    state.counters["first_run_over_engine"] = firstAlone.wall > 0 ? firstWindowed.wall / firstAlone.wall : 0;
    state.counters["paints_per_run"] = paints / runs;
    state.counters["paints_per_s"] = window.wall > 0 ? paints / window.wall : 0;
    state.counters["layouts_per_run"] = static_cast<double>(layoutsInRuns) / runs;
    state.counters["structures"] = gTotalPlansAssessed;
}

void BM_AnalysisAsTheUserRunsIt_RouteOf500(benchmark::State& state)
{
    ScriptedUi ui; // no box is expected
    bench::Installation installation;
    Write(installation.program / "Defaults.txt", "DataDirectory = " + installation.database.string() +
                                                     "\r\nTempDir = " + installation.temp.string() +
                                                     "\r\nworkingoverstress = 140\r\nUltimateLimitState = 1.5\r\n");
    Write(installation.database / "lastapplication.dat", "KV0499\r\n");
    Write(installation.program / "Authorised-Users.txt", AuthorisedUsers());
    gShowLoadProgress = false;
    Program program;
    program.Start();
    MeasureAnalysis(state, program, [&] {
        installation.SetJob();
        gJobID.RouteDescription = gRouteHeader.RouteName;
        program.Job()->UpdateDisplay();
    });
    program.Close();
}
BENCHMARK(BM_AnalysisAsTheUserRunsIt_RouteOf500)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::MinSeconds(2));

void BM_AnalysisAsTheUserRunsIt_DemoRoute(benchmark::State& state)
{
    LetTheRunGoOn ui; // the demo route has restrictions, and its job stops at them
    DemoInstallation installation;
    Program program;
    program.Start();
    gJobID.KVNumber = ReadWholeFile(installation.root / "Database" / "lastapplication.dat").substr(0, 6);
    if (!LoadApplication()) {
        state.SkipWithError("the demo application did not load");
        return;
    }
    // The engineer has answered the route description question once: the Job ID tab's
    // description is the route's.
    gJobID.RouteDescription = gRouteHeader.RouteName;
    program.Job()->UpdateDisplay();
    MeasureAnalysis(state, program, [] {});
    state.counters["boxes_per_run"] = static_cast<double>(ui.boxes) / static_cast<double>(state.iterations() * 2 + 2);
    program.Close();
}
BENCHMARK(BM_AnalysisAsTheUserRunsIt_DemoRoute)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench::MinSeconds(2));

// From the splash's load to the main window ready with its job form, the splash's own
// timer left out; with the application's own start (measured once, in main) this is
// what the program adds to the timer (goal: within 0.2 s). The yardstick is a bare Qt
// main window with one child window, made, shown and painted.
void BM_StartUp(benchmark::State& state)
{
    ScriptedUi ui;
    DemoInstallation installation;
    double program = 0, bare = 0;
    for (auto _ : state) {
        Program start;
        auto from = Clock::now();
        start.Start();
        program += Seconds(from, Clock::now());
        if (!start.main || !start.main->isVisible() || !start.Job() || !start.Job()->isVisible())
            state.SkipWithError("the main window did not open with its job form");
        state.PauseTiming();
        start.Close();
        from = Clock::now();
        {
            QMainWindow window;
            auto* area = new QMdiArea;
            window.setCentralWidget(area);
            area->addSubWindow(new QLabel("Child"))->show();
            window.showMaximized();
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bare += Seconds(from, Clock::now());
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["splash_to_ready_ms"] = program / runs * 1000;
    state.counters["application_ms"] = bench::ApplicationSeconds() * 1000;
    state.counters["process_to_main_ms"] = bench::ProcessToMainSeconds() * 1000;
    state.counters["beyond_timer_ms"] =
        (program / runs + bench::ApplicationSeconds() + bench::ProcessToMainSeconds()) * 1000;
    state.counters["ready_over_bare_window"] = bare > 0 ? program / bare : 0;
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
