// The peak memory of an analysis run on a database of 20,000 structures (the structure
// files parsed whole, then a route over every tenth structure), in a child process of
// its own: the kernel's high-water mark of its resident memory (VmHWM) against the size
// of the structure files on the disk (goal: at most 4 times). The child starts with the
// memory of the benchmark program that forked it (start_rss_mb); run alone
// (--benchmark_filter=BM_PeakMemory) that is the program's own start.
#include "process_status.h"
#include "route_installation.h"

#include "analysis/result.h"
#include "store/structure.h"
#include "store/structure_db.h"
#include "store/table_cache.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace orvex;

using bench::StatusKiB;

struct Peak {
    long startKiB = -1, peakKiB = -1, databaseBytes = 0, assessed = 0;
};

void BM_PeakMemoryOfA20000StructureDatabaseRun(benchmark::State& state)
{
    Peak peak;
    for (auto _ : state) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            Peak measured;
            measured.startKiB = StatusKiB("VmRSS");
            {
                bench::Installation installation(20000);
                installation.SetJob(10);
                gShowLoadProgress = false;
                StructureTables().Clear();
                Result engine;
                engine.SolveProblem();
                measured.assessed = engine.StopAnalysis ? -1 : gTotalPlansAssessed;
                if (engine.StopAnalysis) std::fprintf(stderr, "the run stopped: %s\n", engine.StopReason.c_str());
                measured.databaseBytes = static_cast<long>(installation.DatabaseBytes());
                measured.peakKiB = StatusKiB("VmHWM");
            }
            if (write(pipeEnds[1], &measured, sizeof measured) != sizeof measured) _exit(1);
            _exit(0);
        }
        close(pipeEnds[1]);
        const bool read = ::read(pipeEnds[0], &peak, sizeof peak) == sizeof peak;
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!read || peak.assessed <= 0) state.SkipWithError("the run in the child did not finish");
    }
    const double mb = 1024.0 * 1024.0;
    state.counters["vmhwm_mb"] = static_cast<double>(peak.peakKiB) * 1024 / mb;
    state.counters["start_rss_mb"] = static_cast<double>(peak.startKiB) * 1024 / mb;
    state.counters["database_mb"] = static_cast<double>(peak.databaseBytes) / mb;
    state.counters["vmhwm_over_database"] =
        peak.databaseBytes > 0 ? static_cast<double>(peak.peakKiB) * 1024 / static_cast<double>(peak.databaseBytes) : 0;
    state.counters["structures_assessed"] = static_cast<double>(peak.assessed);
}
BENCHMARK(BM_PeakMemoryOfA20000StructureDatabaseRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
