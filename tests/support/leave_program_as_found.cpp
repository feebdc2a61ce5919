// Every core test leaves the program's records as it found them (their start-up values),
// so the core tests pass whole and in any order, as well as one process each.
#include "support/program_globals.h"

#include <gtest/gtest.h>

namespace orvex::test {
namespace {

class LeaveProgramAsFound : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { ResetProgramGlobals(); }
};

[[maybe_unused]] const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeaveProgramAsFound);
    return true;
}();

} // namespace
} // namespace orvex::test
