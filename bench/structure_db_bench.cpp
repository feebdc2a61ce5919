/*
 * Measures loading structures by number from a generated database, and for comparison reading all
 * its files record by record. Both benchmarks use one database, built on first use and kept until
 * the process ends. Building it also sets the global data directory, so it must come before any
 * load.
 */
#include "platform/record_file.h"
#include "platform/scripted_ui.h"
#include "store/settings.h"
#include "store/structure.h"
#include "store/structure_db.h"
#include "store/table_cache.h"

#include "structure_files.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace orvex;

// 20,000 structures numbered from 100000, every fourth one continuous.
struct Database : bench::SyntheticDatabase {
    Database() : SyntheticDatabase({20000, 4, true}) { gDefaults.DataDirectory = folder.string(); }
};

Database& SharedDatabase()
{
    // Built once, however often the benchmark library calls the functions below.
    static Database db;
    return db;
}

// One route's worth of loads: 500 structures spread over the database.
void BM_Load500Structures(benchmark::State& state)
{
    SharedDatabase();
    gShowLoadProgress = false;
    // Cleared once per call, outside the loop, so later iterations meet whatever the first left in
    // the tables.
    StructureTables().Clear();
    for (auto _ : state) {
        // The last number is 100000 + 499 * 37 = 118463, inside the database; every fourth one
        // loaded is continuous.
        for (int i = 0; i < 500; ++i) LoadPlanFromDatabase(std::to_string(100000 + i * 37));
        benchmark::DoNotOptimize(gPlan.NumGroups);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Load500Structures)->Unit(benchmark::kMillisecond);

// The yardstick: reading and parsing all seven files once.
void BM_ReadAllSevenFilesOnce(benchmark::State& state)
{
    const Database& db = SharedDatabase();
    const char* names[7] = {"VAZ1.txt", "VAZ2.txt", "VAZ3.txt", "VAZ4.txt", "VAZ5.txt", "VAZ6-DF.txt", "VAZ7.txt"};
    // These counts must match what the generator writes to each file, in the same order as the
    // names.
    const size_t fields[7] = {27, 9, 6, 11, 7, 6, 3};
    for (auto _ : state) {
        size_t records = 0;
        for (int f = 0; f < 7; ++f) {
            RecordReader reader(db.folder / names[f]);
            while (!reader.AtEnd()) {
                reader.ReadRecord(fields[f]);
                ++records;
            }
        }
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_ReadAllSevenFilesOnce)->Unit(benchmark::kMillisecond);

} // namespace
