// The beam solver runs once per continuous structure and once per design- or legal-vehicle
// envelope, so a route analysis calls it hundreds of times: each run reads the input,
// analyses every train position and writes the output.
#include "beam_solver/zelkor.h"

#include "../tests/support/zelkor_input.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using orvex::test::ZelkorInput;

class SolverFolder {
public:
    explicit SolverFolder(const ZelkorInput& input)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvex-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        std::ofstream(folder / "ZELKOR.INP", std::ios::binary) << input.Text();
    }
    ~SolverFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

void RunBench(benchmark::State& state, const ZelkorInput& input)
{
    SolverFolder files(input);
    for (auto _ : state) {
        const int code = orvex::RunZelkorIn(files.folder);
        if (code != 0) state.SkipWithError("the solver reported an error");
        benchmark::DoNotOptimize(code);
    }
}

// (a) Two prismatic spans under a two-axle vehicle.
void BM_RunZELKOR_TwoSpansTwoAxles(benchmark::State& state)
{
    ZelkorInput input;
    input.spans = {15, 15};
    input.supports = {"N", "N", "N"};
    input.Prismatic(45000);
    input.axles = {{49, 4.2}, {88.2, 0}};
    RunBench(state, input);
}
BENCHMARK(BM_RunZELKOR_TwoSpansTwoAxles);

// (b) Five spans of varying inertia: an anchor span and a cantilever arm at each end,
// a drop-in span hung between the arms' hinges, under a 16-axle vehicle in both directions.
void BM_RunZELKOR_FiveSpansDropIn16Axles(benchmark::State& state)
{
    ZelkorInput input;
    input.spans = {24, 6, 18, 6, 24};
    input.supports = {"N", "N", "H", "H", "N", "N"};
    input.inertia = {
        {1, 0, 40000},   {1, 16.8, 40000}, {1, 19.2, 60000}, {1, 21.6, 75000}, {1, 24, 90000}, {2, 0, 90000},
        {2, 1.2, 70000}, {2, 2.4, 55000},  {2, 3, 45000},    {2, 6, 45000},    {3, 0, 30000},  {3, 18, 30000},
        {4, 0, 45000},   {4, 3, 45000},    {4, 3.6, 55000},  {4, 4.8, 70000},  {4, 6, 90000},  {5, 0, 90000},
        {5, 2.4, 75000}, {5, 4.8, 60000},  {5, 7.2, 40000},  {5, 24, 40000},
    };
    input.direction = 1;
    input.axles = {{63.7, 3.6},   {83.3, 1.3},   {83.3, 5.5},  {80.85, 1.25}, {80.85, 1.25}, {80.85, 6.2},
                   {80.85, 1.25}, {80.85, 1.25}, {80.85, 5.8}, {80.85, 1.25}, {80.85, 1.25}, {80.85, 6.1},
                   {80.85, 1.25}, {80.85, 1.25}, {80.85, 4.9}, {80.85, 0}};
    RunBench(state, input);
}
BENCHMARK(BM_RunZELKOR_FiveSpansDropIn16Axles);

} // namespace
