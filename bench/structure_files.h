// The synthetic structure databases of the benchmarks: a folder of its own and the seven
// structure files, each begun with its line of titles, and the one generator of
// structures that the database benchmarks share.
#pragma once

#include "platform/record_file.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace orvex::bench {

// A new, empty folder under the temporary folder.
inline std::filesystem::path NewBenchFolder()
{
    std::string folder = (std::filesystem::temp_directory_path() / "orvex-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) throw std::runtime_error("mkdtemp failed");
    return folder;
}

// VAZ1.txt to VAZ7.txt in `folder`, opened for writing, each with its titles written.
inline void OpenStructureFiles(std::ofstream (&vaz)[7], const std::filesystem::path& folder)
{
    const char* names[7] = {"VAZ1.txt", "VAZ2.txt", "VAZ3.txt", "VAZ4.txt", "VAZ5.txt", "VAZ6-DF.txt", "VAZ7.txt"};
    const size_t fields[7] = {27, 9, 6, 11, 7, 6, 3};
    for (int f = 0; f < 7; ++f) {
        vaz[f].open(folder / names[f], std::ios::binary);
        std::vector<std::string> header;
        for (size_t i = 0; i < fields[f]; ++i) header.push_back("Title " + std::to_string(i + 1));
        vaz[f] << StoreRecord(header) << "\r\n";
    }
}

// A pseudo-random sequence, the same in every run.
struct Numbers {
    uint32_t state = 12345;
    uint32_t Next(uint32_t below)
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    }
};

// What a synthetic database holds: `count` structures, every `continuousEvery`-th of them
// continuous with 11 sections of capacities, the rest simply supported with two span
// groups. Their texts and figures vary pseudo-randomly. Numbered in order from 100000
// (a benchmark that loads structures by number knows them), or at random, varying in
// length and some carrying a letter, so that every sort order differs.
struct DatabaseShape {
    int count = 0;
    int continuousEvery = 2;
    bool numberedInOrder = false;
};

// The database in a new folder, removed with the object.
struct SyntheticDatabase {
    explicit SyntheticDatabase(const DatabaseShape& shape) : folder(NewBenchFolder())
    {
        std::ofstream vaz[7];
        OpenStructureFiles(vaz, folder);
        Numbers random;
        const auto number = [&](int scale) {
            return std::to_string(static_cast<int>(random.Next(static_cast<uint32_t>(scale))));
        };
        for (int n = 0; n < shape.count; ++n) {
            std::string no;
            if (shape.numberedInOrder) {
                no = std::to_string(100000 + n);
            } else {
                no = std::to_string(static_cast<int>(random.Next(99000)) + 1000);
                if (n % 37 == 0) no += "A";
            }
            const bool continuous = n % shape.continuousEvery == 0;
            const int groups = continuous ? 1 : 2;
            vaz[0] << StoreRecord({no,
                                   "Bridge over creek " + number(5000),
                                   "Somewhere near town " + number(300),
                                   "A" + number(90),
                                   "Road " + number(800),
                                   "T44",
                                   std::to_string(1950 + static_cast<int>(random.Next(70))),
                                   std::to_string(groups * 2),
                                   std::to_string(groups),
                                   number(2000),
                                   "0",
                                   "1",
                                   "1",
                                   "1",
                                   continuous ? "0" : "1",
                                   "0",
                                   "0",
                                   "5." + number(10),
                                   "0." + number(10),
                                   number(45),
                                   "8." + number(10),
                                   "",
                                   "",
                                   "True",
                                   "False",
                                   "1",
                                   "True"})
                   << "\r\n";
            for (int g = 1; g <= groups; ++g)
                vaz[1] << StoreRecord({no, std::to_string(g), "2", number(40) + "." + number(100), "2." + number(10),
                                       "0", "0", "", "0.3"})
                       << "\r\n";
            if (continuous) {
                for (int s = 1; s <= 11; ++s)
                    vaz[3] << StoreRecord({no, "1", "1", std::to_string(s), number(90000000) + "0000", number(5000),
                                           "-" + number(5000), number(8000), "-" + number(8000), number(7000),
                                           "-" + number(7000) + "." + number(10)})
                           << "\r\n";
                vaz[4] << StoreRecord({no, "1", "1", "", "", "0", "0"}) << "\r\n";
            } else {
                for (int g = 1; g <= groups; ++g)
                    vaz[2] << StoreRecord({no, std::to_string(g), "1", number(4000), number(3000), number(2000)})
                           << "\r\n";
            }
            vaz[5] << StoreRecord({no, "2.4", "8", "1.7", "1.5", "1.3"}) << "\r\n";
            vaz[6] << StoreRecord({no, "-33.1", "151.2"}) << "\r\n";
        }
    }
    ~SyntheticDatabase() { std::filesystem::remove_all(folder); }
    SyntheticDatabase(const SyntheticDatabase&) = delete;
    SyntheticDatabase& operator=(const SyntheticDatabase&) = delete;

    // The bytes of its files.
    uintmax_t Bytes() const
    {
        uintmax_t bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) bytes += entry.file_size();
        return bytes;
    }

    std::filesystem::path folder;
};

} // namespace orvex::bench
