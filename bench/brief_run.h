// A brief run: the test suite runs every benchmark once (ORVEX_BENCH_BRIEF set) to show
// that it still runs to its figures, which nobody reads then; each benchmark then takes
// one iteration, whatever iterations or time it asks for in a run that is measured.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace orvex::bench {

inline bool BriefRun() { return std::getenv("ORVEX_BENCH_BRIEF") != nullptr; }

// `iterations`, or one in a brief run.
inline benchmark::IterationCount Iterations(benchmark::IterationCount iterations)
{
    return BriefRun() ? 1 : iterations;
}

// At least `seconds`, or the least time Google Benchmark takes (one iteration) in a brief run.
inline double MinSeconds(double seconds) { return BriefRun() ? 1e-9 : seconds; }

} // namespace orvex::bench
