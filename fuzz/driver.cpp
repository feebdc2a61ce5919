// One libFuzzer driver: the target named by ORVEX_FUZZ_TARGET (see fuzz_targets.h).
#include "fuzz_targets.h"

#include <cstddef>
#include <cstdint>

#ifndef ORVEX_FUZZ_TARGET
#error "ORVEX_FUZZ_TARGET must name the target"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvex::fuzz::RunTarget(ORVEX_FUZZ_TARGET, data, size);
    return 0;
}
