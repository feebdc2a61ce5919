// The structure table view at database scale: 20,000 structures whose continuous
// capacities fill 110,000 rows. Each figure is a ratio against a yardstick measured in
// the same run, so the machine's speed cancels out:
//   load:  opening the view on the continuous capacities until it is painted, against
//          one plain read of the same file split into lines and fields;
//   sort:  a title click (the rows sorted and the grid told), against std::stable_sort of
//          the same keys; with the repaint that follows it as well (x_stable_sort_painted);
//   paint: one screenful painted from the middle of 110,000 rows, against the same on
//          a table of 1,100 rows;
//   peak:  the peak resident memory (VmHWM) while the view is open and used, against
//          the database's size on disk.
#include "../brief_run.h"
#include "../process_status.h"
#include "structures/forms/frmStructDatabaseTable.h"

#include "platform/qt/table_grid.h"
#include "platform/record_file.h"
#include "platform/vb_format.h"
#include "store/job.h"
#include "store/settings.h"

#include "../structure_files.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace orvex;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

using Database = bench::SyntheticDatabase;

Database& Large()
{
    static Database db({20000, 2, false});
    return db;
}

Database& Small()
{
    static Database db({200, 2, false}); // 1,100 rows of continuous capacities
    return db;
}

// The yardstick of the load: the file read whole and cut into lines and fields.
size_t PlainReadAndSplit(const std::filesystem::path& file)
{
    const std::string text = ReadWholeFile(file);
    std::vector<std::string_view> fields;
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        std::string_view line(text.data() + lineStart, lineEnd - lineStart);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t start = 0;
        while (true) {
            const size_t comma = line.find(',', start);
            std::string_view field = line.substr(start, comma == std::string_view::npos ? line.npos : comma - start);
            if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
                field = field.substr(1, field.size() - 2);
            fields.push_back(field);
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        lineStart = lineEnd + 1;
    }
    return fields.size();
}

frmStructDatabaseTable* OpenView(const Database& db, int table)
{
    gDefaults.DataDirectory = db.folder.string();
    gDbTableNo = static_cast<int16_t>(table);
    auto* view = new frmStructDatabaseTable();
    view->show();
    QApplication::processEvents();
    return view;
}

void CloseView(frmStructDatabaseTable* view)
{
    delete view;
    QApplication::processEvents();
}

// Paints the view's grid as the screen would (only what is in view is drawn).
void PaintGrid(frmStructDatabaseTable* view) { view->itGridDBTable->viewport()->repaint(); }

// A figure of /proc/self/status ("VmHWM", "VmRSS") in megabytes.
double StatusMegabytes(const std::string& name) { return static_cast<double>(bench::StatusKiB(name)) / 1024.0; }

// The peak starts again from what the process holds now, freed memory given back first.
void ResetPeak()
{
    malloc_trim(0);
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

void BM_TableViewLoad(benchmark::State& state)
{
    const Database& db = Large();
    double view = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(PlainReadAndSplit(db.folder / "VAZ4.txt"));
        const auto t1 = Clock::now();
        frmStructDatabaseTable* form = OpenView(db, 4);
        const auto t2 = Clock::now();
        state.PauseTiming();
        CloseView(form);
        state.ResumeTiming();
        plain += Seconds(t1 - t0);
        view += Seconds(t2 - t1);
    }
    state.counters["view_ms"] = 1000 * view / static_cast<double>(state.iterations());
    state.counters["plain_read_ms"] = 1000 * plain / static_cast<double>(state.iterations());
    state.counters["x_plain_read"] = view / plain;
}
BENCHMARK(BM_TableViewLoad)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(5));

// A title click on column `col` of the continuous capacities (text or number).
void BM_TableViewTitleSort(benchmark::State& state)
{
    const int col = static_cast<int>(state.range(0));
    frmStructDatabaseTable* form = OpenView(Large(), 4);
    auto* grid = form->itGridDBTable;
    const bool numeric = col >= kIxColumn;
    double click = 0, paint = 0, plain = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> numbers;
        std::vector<std::string> texts;
        for (int r = 1; r < grid->Rows(); ++r) {
            if (numeric) numbers.push_back(Val(grid->TextMatrix(r, col)));
            else texts.push_back(grid->TextMatrix(r, col));
        }
        state.ResumeTiming();
        const auto t0 = Clock::now();
        if (numeric) std::stable_sort(numbers.begin(), numbers.end());
        else std::stable_sort(texts.begin(), texts.end());
        const auto t1 = Clock::now();
        grid->ClickTitle(col);
        const auto t2 = Clock::now();
        PaintGrid(form);
        const auto t3 = Clock::now();
        plain += Seconds(t1 - t0);
        click += Seconds(t2 - t1);
        paint += Seconds(t3 - t2);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["click_ms"] = 1000 * click / n;
    state.counters["then_paint_ms"] = 1000 * paint / n;
    state.counters["stable_sort_ms"] = 1000 * plain / n;
    state.counters["x_stable_sort"] = click / plain;
    state.counters["x_stable_sort_painted"] = (click + paint) / plain;
    CloseView(form);
}
BENCHMARK(BM_TableViewTitleSort)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Iterations(6))
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Arg(5);

// One screenful painted in the middle of a large table and of a small one.
void BM_TableViewPaintScreenful(benchmark::State& state)
{
    frmStructDatabaseTable* large = OpenView(Large(), 4);
    frmStructDatabaseTable* small = OpenView(Small(), 4);
    large->itGridDBTable->SetTopRow(large->itGridDBTable->Rows() / 2);
    small->itGridDBTable->SetTopRow(small->itGridDBTable->Rows() / 2);
    QApplication::processEvents();
    double largeTime = 0, smallTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        PaintGrid(small);
        const auto t1 = Clock::now();
        PaintGrid(large);
        const auto t2 = Clock::now();
        smallTime += Seconds(t1 - t0);
        largeTime += Seconds(t2 - t1);
    }
    state.counters["rows_large"] = large->itGridDBTable->Rows() - 1;
    state.counters["rows_small"] = small->itGridDBTable->Rows() - 1;
    state.counters["x_small_table"] = largeTime / smallTime;
    CloseView(small);
    CloseView(large);
}
BENCHMARK(BM_TableViewPaintScreenful)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(50));

// The peak resident memory while the view is opened, sorted, scrolled and painted, in a
// process of its own as the program would open it: in this one the benchmarks before it
// leave memory the view never asked for (caches, the analysis windows' records), which a
// reset of the peak cannot take away. The benchmark starts this program again for that one
// measurement; the child (the variable below names its result file) measures and writes
// its figures there.
constexpr const char* kPeakResultVariable = "ORVEX_BENCH_TABLE_VIEW_PEAK";

struct PeakFigures {
    double peak = 0, before = 0, database = 0;
};

PeakFigures MeasurePeakHere()
{
    const Database& db = Large();
    PeakFigures figures;
    ResetPeak();
    figures.before = StatusMegabytes("VmRSS");
    frmStructDatabaseTable* form = OpenView(db, 4);
    form->itGridDBTable->ClickTitle(5);
    form->cmdSortNumerically->click();
    form->itGridDBTable->SetTopRow(form->itGridDBTable->Rows() / 2);
    PaintGrid(form);
    CloseView(form);
    figures.peak = StatusMegabytes("VmHWM");
    figures.database = static_cast<double>(db.Bytes()) / (1024.0 * 1024.0);
    return figures;
}

// This program run again for the measurement alone; false when it could not be.
bool MeasurePeakInAChild(PeakFigures& figures)
{
    const std::filesystem::path result =
        std::filesystem::temp_directory_path() / ("orvex-table-view-peak-" + std::to_string(getpid()));
    const std::string variable = std::string(kPeakResultVariable) + "=" + result.string();
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    environment.push_back(variable);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--benchmark_filter=^BM_TableViewPeakMemory";
    char* argv[] = {self.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    std::ifstream in(result);
    const bool read = static_cast<bool>(in >> figures.peak >> figures.before >> figures.database);
    in.close();
    std::filesystem::remove(result);
    return read;
}

void BM_TableViewPeakMemory(benchmark::State& state)
{
    const char* resultFile = std::getenv(kPeakResultVariable);
    PeakFigures figures;
    for (auto _ : state) {
        if (resultFile) {
            figures = MeasurePeakHere();
            std::ofstream(resultFile) << figures.peak << ' ' << figures.before << ' ' << figures.database << '\n';
        } else if (!MeasurePeakInAChild(figures)) {
            state.SkipWithError("the measuring process did not run to its end");
            return;
        }
    }
    state.counters["VmHWM_MB"] = figures.peak;
    state.counters["VmRSS_before_MB"] = figures.before;
    state.counters["database_MB"] = figures.database;
    state.counters["x_database"] = figures.database > 0 ? figures.peak / figures.database : 0;
}
BENCHMARK(BM_TableViewPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
