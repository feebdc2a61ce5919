// Faults at every step of a change to a few files, and the folder's bytes to compare
// before and after: a write that fails must leave every file as it found it.
#pragma once

#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/record_file.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvex::test {

// Every file under `root`, hidden ones included, by its path below `root`; but the
// folders' lock files, which stay and only name their last writer.
inline std::map<std::string, std::string> FolderBytes(const std::filesystem::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().filename() != kFolderLockName &&
            entry.path().filename() != kFolderUseName)
            files[entry.path().lexically_relative(root).string()] = ReadWholeFile(entry.path());
    return files;
}

struct StepFault {
    std::string step; // "read", "create", "write", "check", "keep", "rename"
    std::filesystem::path file;
    std::function<void()> install;
};

// The file layer's fault hooks (a failing read, write or file step) taken away.
inline void ClearFaults()
{
    SetReadFault(nullptr);
    SetWriteFault(nullptr);
    SetFileStepFault(nullptr);
}

// One fault for each step of each target: reading it, making its temporary file,
// writing that, checking the target, keeping its old version, renaming the new one in
// (removing it, for a file that goes).
inline std::vector<StepFault> StepFaultsOf(const std::vector<std::filesystem::path>& targets)
{
    std::vector<StepFault> faults;
    for (const std::filesystem::path& target : targets) {
        const std::string tempStart = "." + target.filename().string() + ".new-";
        const auto step = [&](const char* name, FileStep fileStep) {
            faults.push_back({name, target, [target, fileStep] {
                                  SetFileStepFault([target, fileStep](FileStep s, const std::filesystem::path& p) {
                                      return s == fileStep && p == target;
                                  });
                              }});
        };
        faults.push_back({"read", target, [target] {
                              SetReadFault([target](const std::filesystem::path& p) { return p == target; });
                          }});
        step("create", FileStep::Create);
        faults.push_back({"write", target, [target, tempStart] {
                              SetWriteFault([tempStart](const std::filesystem::path& p) {
                                  return p.filename().string().starts_with(tempStart);
                              });
                          }});
        step("check", FileStep::Check);
        step("keep", FileStep::Keep);
        faults.push_back({"rename", target, [target] {
                              SetWriteFault([target](const std::filesystem::path& p) { return p == target; });
                          }});
    }
    return faults;
}

} // namespace orvex::test
