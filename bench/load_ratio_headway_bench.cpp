// The two-span load-ratio study's automatic headway: the search of one span for two
// five-axle cranes of 12 t an axle (spacings 1.65, 2.4, 1.65 and 1.65 m), 20 movement
// increments, over the shipped influence line. The engineer waits for it, span after span:
// goal, at most a second a span whatever the headway typed (0, a slip of 0.0001 m, 2 m or
// 17 m) and the span (7 m to 5000 m). The figure is the time of one span's search; the
// counter "passes" is the moving-load passes it worked out in full.
#include "brief_run.h"
#include "vehicles/load_ratio.h"
#include "vehicles/load_ratio_continuous.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace orvex;

// Arguments: the span (m) and the headway typed (in tenths of a millimetre).
void BM_AutomaticHeadwayOfTwoCranes(benchmark::State& state)
{
    const InfluenceTable table =
        ReadInfluenceTable(std::filesystem::path(ORVEX_DATA) / "Database" / kInfluenceLineFile);
    const double span = static_cast<double>(state.range(0));
    SimpleStudyInput in;
    in.jobVehicle.NumberOfAxles = 5;
    in.jobVehicle.AxleLoad = {0, 12, 12, 12, 12, 12};
    in.jobVehicle.AxleSpacing = {0, 0, 1.65, 2.4, 1.65, 1.65};
    in.jobVehicle.AxleWidth = {0, 2.5, 2.5, 2.5, 2.5, 2.5};
    in.jobVehicle.ModifiedLoad = {0, 0, 0, 0, 0, 0};
    in.useTwoVehicles = in.secondSameAsFirst = true;
    in.headway = static_cast<double>(state.range(1)) / 10000;
    const TrainAtHeadway trainAt = [in](double headway) mutable {
        in.headway = headway;
        return StudyKavariTrain(in);
    };
    long passes = 0;
    for (auto _ : state) {
        StudyWatch watch;
        benchmark::DoNotOptimize(HeadwaySearchMoment(trainAt, 5, in.headway, span, 20, table, &watch));
        passes = watch.Passes();
    }
    state.counters["passes"] = static_cast<double>(passes);
}
BENCHMARK(BM_AutomaticHeadwayOfTwoCranes)
    ->ArgsProduct({{7, 20, 200, 5000}, {0, 1, 20000, 170000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orvex::bench::Iterations(3));

} // namespace
