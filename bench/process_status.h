// Figures of the benchmark's own process, from /proc/self/status.
#pragma once

#include <fstream>
#include <string>

namespace orvex::bench {

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"); -1 when the field is missing.
inline long StatusKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

} // namespace orvex::bench
