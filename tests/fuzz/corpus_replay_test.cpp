// The inputs the fuzz drivers once failed on (fuzz/corpus/<target>/), replayed through the
// same entry points on every test run, so a mended reader stays mended without clang.
#include "fuzz_targets.h"

#include "platform/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace orvex::fuzz {
namespace {

// Each folder directly under this path bears the name of one fuzz target, and the tests below rely
// on that match in both directions.
const fs::path kCorpus = ORVEX_FUZZ_CORPUS;

std::vector<std::string> TargetNames()
{
    std::vector<std::string> names;
    for (const Target& target : Targets()) names.push_back(target.name);
    return names;
}

TEST(FuzzCorpus, EveryFolderBelongsToATargetAndEveryTargetHasInputs)
{
    const std::vector<std::string> names = TargetNames();
    std::set<std::string> folders;
    // Loose files beside the folders are passed over.
    for (const auto& entry : fs::directory_iterator(kCorpus))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    for (const std::string& folder : folders)
        EXPECT_NE(std::find(names.begin(), names.end(), folder), names.end()) << "no target reads " << folder;
    for (const std::string& name : names) {
        // Stops here because is_empty throws on a path that does not exist.
        ASSERT_TRUE(folders.count(name)) << "no saved inputs for " << name;
        EXPECT_FALSE(fs::is_empty(kCorpus / name)) << name;
    }
    // If an unknown name were quietly accepted, a replay could pass without reading anything.
    EXPECT_THROW(RunTarget("no such reader", nullptr, 0), std::invalid_argument);
}

class SavedInputs : public ::testing::TestWithParam<std::string> {};

TEST_P(SavedInputs, AreReadOrRefusedAsTheReadersPromise)
{
    const fs::path folder = kCorpus / GetParam();
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps the replay order the same on every run.
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
        const std::string bytes = ReadWholeFile(input);
        // Caught per input, so one failure names its file and the remaining inputs still run. A
        // refusal passes only if RunTarget handles it without letting an exception out.
        try {
            RunTarget(GetParam(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        } catch (const std::exception& e) {
            ADD_FAILURE() << input.filename() << " escaped its readers: " << e.what();
        }
    }
}

// The target's name becomes the test's suffix, so it must be unique and hold only letters, digits
// and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(FuzzCorpus, SavedInputs, ::testing::ValuesIn(TargetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace orvex::fuzz
