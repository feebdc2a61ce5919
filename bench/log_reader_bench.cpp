// The results window reads the analysis log after every run and at every reload, and the
// all-bridges report goes through every structure visit of the route: their time must
// grow with the number of structure visits, not with its square. Each benchmark reads
// (or writes) the 2,000-visit and the 20,000-visit case in turn, round after round, and
// prints the ratio of the two (goal: at most 12, where linear is 10).
#include "brief_run.h"
#include "platform/system.h"
#include "results/all_bridges.h"
#include "results/section_results.h"
#include "store/job.h"
#include "store/settings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using namespace orvex;
using Clock = std::chrono::steady_clock;

constexpr int kFewVisits = 2000;
constexpr int kManyVisits = 20000;
constexpr int kPerLink = 10;

std::string StructureNumber(int visit) { return std::to_string(100000 + visit); }

// A log of `visits` structure visits in a folder of its own: each a structure block, a
// passed moment row and a restricted one (a simple span), and every tenth a passed
// restriction record as well.
class Log {
public:
    explicit Log(int visits)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvex-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        std::ofstream log(folder / "Log.dat", std::ios::binary);
        log << "LOG FILE \r\n";
        for (int v = 0; v < visits; ++v) {
            const std::string no = StructureNumber(v);
            log << "NEXT PLAN\r\n\"" << no << "\"\r\n\"Bridge " << no << "\"\r\n\"Somewhere\"\r\n\"A1\",\"Road\"\r\n"
                << "\"T44\",\"1980\",2,2\r\n1,2,1,1,0\r\n5.5,9.5,0,8.5\r\n\"\",\"\"\r\n";
            log << "SPAN GROUP\r\n1,2,18.5,2.1,\"\"\r\n1,3,900,800,700,600,500,0,\"OK\",1\r\n";
            log << "SPAN GROUP\r\n2,2,18.5,2.1,\"[HR]\"\r\n2,3,900,1000,1100,1200,500,0,\"10 kph Edge\",1\r\n";
            if (v % 10 == 0) log << "RESTRICTION\r\n\"OK\",1\r\n";
        }
    }
    ~Log()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

// The job route of the log: its visits in order, ten structures a link.
void SetRoute(int visits)
{
    const int links = visits / kPerLink;
    gJobOptions = {};
    gJobOptions.ForwardPass = true;
    gRouteHeader = {};
    gRouteHeader.RouteNumber = "12";
    gRouteHeader.NumLinks = static_cast<int16_t>(links);
    gRouteLinks.assign(1, RouteLink{});
    gLinkPlans.ReDim({{0, links}, {0, kPerLink}});
    for (int l = 1; l <= links; ++l) {
        RouteLink link;
        link.LinkNumber = "100200";
        link.FullName = "Link " + std::to_string(l);
        link.AbbrevName = "L" + std::to_string(l);
        link.NumStructures = kPerLink;
        link.Included = true;
        gRouteLinks.push_back(link);
        for (int k = 1; k <= kPerLink; ++k) gLinkPlans(l, k) = StructureNumber((l - 1) * kPerLink + k - 1);
    }
}

// Times `act` on the few-visit and the many-visit log in turn, every iteration, and prints
// the best time of each and the ratio of the two bests. The best, not the sum: other work
// on the machine only ever adds time to a round, so the fastest of several rounds is the
// nearest to the reader's own cost, and with the two sizes taken in turn in every round
// both meet the same conditions; one disturbed round then moves the ratio no more than an
// undisturbed one. The means are printed beside them.
void FewAgainstMany(benchmark::State& state, const std::function<void(int visits)>& prepare,
                    const std::function<void(benchmark::State&)>& act)
{
    const Log few(kFewVisits), many(kManyVisits);
    double fewSeconds = 0, manySeconds = 0;
    double fewBest = std::numeric_limits<double>::infinity(), manyBest = fewBest;
    for (auto _ : state) {
        for (const Log* log : {&few, &many}) {
            state.PauseTiming();
            const int visits = log == &few ? kFewVisits : kManyVisits;
            gDefaults.TempDir = log->folder.string();
            prepare(visits);
            state.ResumeTiming();
            const auto start = Clock::now();
            act(state);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            (log == &few ? fewSeconds : manySeconds) += seconds;
            double& best = log == &few ? fewBest : manyBest;
            best = std::min(best, seconds);
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["few_ms"] = fewBest * 1000;
    state.counters["many_ms"] = manyBest * 1000;
    state.counters["few_mean_ms"] = fewSeconds / runs * 1000;
    state.counters["many_mean_ms"] = manySeconds / runs * 1000;
    state.counters["many_over_few"] = fewBest > 0 ? manyBest / fewBest : 0;
}

void BM_LoadLogFile(benchmark::State& state)
{
    FewAgainstMany(
        state, [](int) {},
        [](benchmark::State& s) {
            SectionResults results;
            results.LoadLogFile();
            if (results.mLogState != LogReadState::Complete) s.SkipWithError("the log was not read whole");
            benchmark::DoNotOptimize(results.mRestrictedCount);
        });
}
BENCHMARK(BM_LoadLogFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::Iterations(9));

// The page of every structure on the route, from the results read from the log.
void BM_AllBridgesReport(benchmark::State& state)
{
    RecordingLauncher browser;
    SectionResults results;
    FewAgainstMany(
        state,
        [&](int visits) {
            SetRoute(visits);
            results = SectionResults{};
            results.LoadLogFile();
            browser.launches.clear();
        },
        [&](benchmark::State& s) {
            PrintReportAllBridges(results, false, true);
            if (browser.launches.size() != 1) s.SkipWithError("the page was not written");
        });
}
BENCHMARK(BM_AllBridgesReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::Iterations(5));

} // namespace
