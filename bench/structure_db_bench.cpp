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

// A structure database of `count` structures: every fourth one continuous, the rest
// simply supported with two span groups.
std::filesystem::path MakeDatabase(int count)
{
    const std::filesystem::path folder = bench::NewBenchFolder();
    std::ofstream vaz[7];
    bench::OpenStructureFiles(vaz, folder);
    for (int n = 0; n < count; ++n) {
        const std::string no = std::to_string(100000 + n);
        const bool continuous = n % 4 == 0;
        const int groups = continuous ? 1 : 2;
        vaz[0] << StoreRecord({no, "Bridge " + no, "Somewhere", "A1", "Road", "T44", "1980", std::to_string(groups * 2),
                               std::to_string(groups), "101", "0", "1", "1", "1", continuous ? "0" : "1", "0", "0",
                               "5.5", "9.5", "0", "8.5", "", "", "True", "False", "1", "True"})
               << "\r\n";
        for (int g = 1; g <= groups; ++g)
            vaz[1] << StoreRecord({no, std::to_string(g), "2", "18.5", "2.1", "0", "0", "", "0.3"}) << "\r\n";
        if (continuous) {
            for (int s = 1; s <= 11; ++s)
                vaz[3] << StoreRecord({no, "1", "1", std::to_string(s), "45000", "1500", "-2100", "2500", "-3000",
                                       "2100", "-2900"})
                       << "\r\n";
            vaz[4] << StoreRecord({no, "1", "1", "", "", "0", "0"}) << "\r\n";
        } else {
            for (int g = 1; g <= groups; ++g)
                vaz[2] << StoreRecord({no, std::to_string(g), "1", "3000", "2500", "2000"}) << "\r\n";
        }
        vaz[5] << StoreRecord({no, "2.4", "8", "1.7", "1.5", "1.3"}) << "\r\n";
        vaz[6] << StoreRecord({no, "-33.1", "151.2"}) << "\r\n";
    }
    return folder;
}

struct Database {
    Database() : folder(MakeDatabase(20000)) { gDefaults.DataDirectory = folder.string(); }
    ~Database() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

Database& SharedDatabase()
{
    static Database db;
    return db;
}

// One route's worth of loads: 500 structures spread over the database.
void BM_Load500Structures(benchmark::State& state)
{
    SharedDatabase();
    gShowLoadProgress = false;
    StructureTables().Clear();
    for (auto _ : state) {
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
