#include "platform/vb_format.h"

#include <benchmark/benchmark.h>

// Number formatting runs for every value of every report and log line.
static void BM_FormatFixed(benchmark::State& state)
{
    double value = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orvex::FormatFixed(value, 2));
        value += 0.01;
    }
}
BENCHMARK(BM_FormatFixed);
