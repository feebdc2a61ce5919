// The readers of user files as fuzz targets: each takes the bytes of one or more files,
// puts them where the program looks for them in a throw-away installation, and runs the
// program's own readers over them.
//
// An input is the content of the target's first file. A line "@@ <file name>" starts the
// content of another of the target's files (only names the target reads are written), so
// one saved input can describe a damaged record set across several files.
//
// A target returns normally when the readers handled the input: read it, refused it with
// their own message, or threw one of the errors their headers promise. Anything else
// (another exception, a crash, a sanitizer report, a run that does not end) is a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::fuzz {

struct Target {
    const char* name; // also the folder of its saved inputs under fuzz/corpus/
    void (*run)(const std::string& input);
};

const std::vector<Target>& Targets();

// Runs the target of that name over the input; std::invalid_argument for an unknown name.
void RunTarget(const std::string& name, const uint8_t* data, size_t size);

} // namespace orvex::fuzz
