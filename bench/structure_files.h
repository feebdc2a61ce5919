// What every synthetic structure database of the benchmarks starts from: a folder of its
// own and the seven structure files, each begun with its line of titles. The structures
// written into them differ with what each benchmark measures.
#pragma once

#include "platform/record_file.h"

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

} // namespace orvex::bench
