// Wall-clock and processor time of a stretch of a benchmark, for ratios measured in one
// run. On a busy machine the processor time (user and system, this process) says what
// the program itself spends when the wall clock also counts the waits for a processor.
#pragma once

#include <chrono>
#include <ctime>

namespace orvex::bench {

struct Elapsed {
    double wall = 0, cpu = 0; // seconds
    Elapsed& operator+=(const Elapsed& other)
    {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

class Stopwatch {
public:
    Stopwatch() : wall_(std::chrono::steady_clock::now()), cpu_(Cpu()) {}
    Elapsed Read() const
    {
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count(), Cpu() - cpu_};
    }

private:
    static double Cpu()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
    std::chrono::steady_clock::time_point wall_;
    double cpu_;
};

} // namespace orvex::bench
