// A whole analysis of a route of 500 structures, a third of them continuous (some without
// capacities, so judged against their design vehicle and, on slabs, their legal vehicle),
// in a database and temporary-files folder made for the run. Every continuous structure
// costs at least one solver run, and each envelope of a structure without capacities one
// more, so the route's time should be close to the solver's own time for those runs,
// which the second benchmark measures on every input the route gives the solver; the
// third measures both in one run and prints the ratio (at most 3).
//
// Beside the route's time, `system_calls` is the count of system calls of one route of 500
// with its fixture, the benchmark program's start included (system_calls.h says how it is
// counted; at most 9,000): a rule that adds work for every file the run writes shows there
// whatever the machine's load. The last benchmark times Begin's check of the last run's
// files on the temporary folder such a route leaves (some 700 files), which must cost no
// work per file where nothing can refuse one.
#include "bench_clock.h"
#include "route_installation.h"
#include "system_calls.h"

#include "analysis/analysis_log.h"
#include "analysis/result.h"
#include "beam_solver/zelkor.h"
#include "platform/atomic_file.h"
#include "platform/record_file.h"
#include "platform/system.h"
#include "store/job.h"
#include "store/settings.h"
#include "store/structure.h"
#include "store/structure_db.h"
#include "store/table_cache.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace orvex;
using bench::Installation;

constexpr int kStructures = 500;

Installation& SharedInstallation()
{
    static Installation installation;
    return installation;
}

// The whole run, analysis log and envelope files included; the time per structure is
// the reported time over kStructures.
void BM_RouteOf500Structures(benchmark::State& state)
{
    Installation& installation = SharedInstallation();
    gShowLoadProgress = false;
    for (auto _ : state) {
        installation.SetJob();
        StructureTables().Clear();
        Result engine;
        engine.SolveProblem();
        if (engine.StopAnalysis) state.SkipWithError("the run was stopped");
        benchmark::DoNotOptimize(gTotalPlansAssessed);
    }
    state.SetItemsProcessed(state.iterations() * kStructures);
    // Counted once a process, in a program of its own (not in the counted one itself).
    if (!bench::CountingSystemCalls()) {
        static const bench::SystemCallCount calls = bench::SystemCallsOfOneIteration("BM_RouteOf500Structures");
        if (calls.calls >= 0) state.counters["system_calls"] = static_cast<double>(calls.calls);
        else state.SetLabel("system calls not counted: " + calls.why);
    }
}
BENCHMARK(BM_RouteOf500Structures)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every input the route hands the solver, gathered from a run of the route itself: one
// for the Kavari vehicle on each continuous structure, and one for each design- and
// legal-vehicle envelope of the structures without capacities.
std::vector<std::string> SolverInputsOfTheRoute(Installation& installation)
{
    installation.SetJob();
    gShowLoadProgress = false;
    StructureTables().Clear();
    std::vector<std::string> inputs;
    SetSolverInputObserver([&inputs](const std::string& input) { inputs.push_back(input); });
    Result engine;
    engine.SolveProblem();
    SetSolverInputObserver(nullptr);
    return inputs;
}

// The solver runs on those inputs with the files of each run as the route handles them:
// the input written to its working file and handed over, the output written, and both
// taken away again.
void RunTheSolver(const Installation& installation, const std::vector<std::string>& inputs)
{
    const std::filesystem::path folder = installation.temp / "solver";
    std::filesystem::create_directories(folder);
    for (const std::string& input : inputs) {
        WriteWorkingFile(folder / "ZELKOR.INP", input);
        benchmark::DoNotOptimize(RunZelkorOn(folder, input));
        RemoveWorkingFile(folder / "ZELKOR.OUT");
        RemoveWorkingFile(folder / "ZELKOR.INP");
    }
    DiscardSpareWorkingFiles();
}

void BM_SolverRunsOfTheRoute(benchmark::State& state)
{
    Installation& installation = SharedInstallation();
    const std::vector<std::string> inputs = SolverInputsOfTheRoute(installation);
    for (auto _ : state) RunTheSolver(installation, inputs);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(inputs.size()));
}
BENCHMARK(BM_SolverRunsOfTheRoute)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both in one run: route_over_solver is the route's time over its solver time (goal: at
// most 3). The structure files are parsed afresh for every route, as after a change to
// the database.
void BM_RouteAgainstItsSolverTime(benchmark::State& state)
{
    Installation& installation = SharedInstallation();
    const std::vector<std::string> inputs = SolverInputsOfTheRoute(installation);
    gShowLoadProgress = false;
    bench::Elapsed route, solver;
    for (auto _ : state) {
        installation.SetJob();
        StructureTables().Clear();
        const bench::Stopwatch routeClock;
        Result engine;
        engine.SolveProblem();
        route += routeClock.Read();
        const bench::Stopwatch solverClock;
        RunTheSolver(installation, inputs);
        solver += solverClock.Read();
        if (engine.StopAnalysis) state.SkipWithError("the run was stopped");
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["route_ms"] = route.wall / runs * 1000;
    state.counters["solver_ms"] = solver.wall / runs * 1000;
    state.counters["route_over_solver"] = solver.wall > 0 ? route.wall / solver.wall : 0;
    state.counters["route_over_solver_cpu"] = solver.cpu > 0 ? route.cpu / solver.cpu : 0;
}
BENCHMARK(BM_RouteAgainstItsSolverTime)->Unit(benchmark::kMillisecond)->UseRealTime();

// Begin's check of the files of the last run (made before the folder is taken and again
// once it is held) on the temporary folder a route of 500 left: its log and the files
// beside it, the solver's files, and an envelope or solver output or two for each
// structure (`files`). In a folder of one user nothing can refuse one of them: the check
// reads the folder's rights once and lists it once, whatever the number of files.
void BM_BeginCheckOfTheLastRunOf500(benchmark::State& state)
{
    Installation& installation = SharedInstallation();
    installation.SetJob();
    gShowLoadProgress = false;
    StructureTables().Clear();
    {
        Result engine;
        engine.SolveProblem();
        if (engine.StopAnalysis) {
            state.SkipWithError("the route's run was stopped");
            return;
        }
    }
    for (auto _ : state) {
        if (!RunFilesRefusal().empty()) {
            state.SkipWithError("Begin was refused");
            break;
        }
    }
    double files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(installation.temp)) files += entry.is_regular_file();
    state.counters["files"] = files;
}
BENCHMARK(BM_BeginCheckOfTheLastRunOf500)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
