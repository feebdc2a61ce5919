// The results window reads the analysis log after every run and at every reload: its
// time must grow with the number of structure visits, not with its square. Compare the
// 20,000-visit read with ten times the 2,000-visit one.
#include "results/section_results.h"
#include "store/settings.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using namespace orvex;

// A log of `visits` structure visits: each a structure block, a passed moment row and
// a restricted one (a simple span), and every tenth a passed restriction record as well.
std::filesystem::path MakeLog(int visits)
{
    std::string folder = (std::filesystem::temp_directory_path() / "orvex-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) throw std::runtime_error("mkdtemp failed");
    std::ofstream log(std::filesystem::path(folder) / "Log.dat", std::ios::binary);
    log << "LOG FILE \r\n";
    for (int v = 0; v < visits; ++v) {
        const std::string no = std::to_string(100000 + v);
        log << "NEXT PLAN\r\n\"" << no << "\"\r\n\"Bridge " << no << "\"\r\n\"Somewhere\"\r\n\"A1\",\"Road\"\r\n"
            << "\"T44\",\"1980\",2,2\r\n1,2,1,1,0\r\n5.5,9.5,0,8.5\r\n\"\",\"\"\r\n";
        log << "SPAN GROUP\r\n1,2,18.5,2.1,\"\"\r\n1,3,900,800,700,600,500,0,\"OK\",1\r\n";
        log << "SPAN GROUP\r\n2,2,18.5,2.1,\"[HR]\"\r\n2,3,900,1000,1100,1200,500,0,\"10 kph Edge\",1\r\n";
        if (v % 10 == 0) log << "RESTRICTION\r\n\"OK\",1\r\n";
    }
    return folder;
}

void BM_LoadLogFile(benchmark::State& state)
{
    const std::filesystem::path folder = MakeLog(static_cast<int>(state.range(0)));
    gDefaults.TempDir = folder.string();
    for (auto _ : state) {
        SectionResults results;
        results.LoadLogFile();
        if (results.mLogState != LogReadState::Complete) state.SkipWithError("the log was not read whole");
        benchmark::DoNotOptimize(results.mRestrictedCount);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_LoadLogFile)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
