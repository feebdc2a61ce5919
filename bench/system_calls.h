// The system calls of one iteration of a benchmark, as a figure beside its time (Linux only).
//
// What the figure is: the benchmark program runs again as a child of `strace -c -f`, filtered
// to that one benchmark and cut to one iteration (ORVEX_BENCH_BRIEF), and the figure is
// strace's total of calls, failed ones included: everything that program does, from its start
// (some 110 calls of loading) through the benchmark's fixture (a database written, and its
// folder removed at the end) to the one iteration. The same run by hand (one command line;
// ORVEX_BENCH_COUNTING_SYSTEM_CALLS keeps the traced program from counting again itself):
//
//     ORVEX_BENCH_BRIEF=1 ORVEX_BENCH_COUNTING_SYSTEM_CALLS=1 strace -c -f -o calls.txt
//         build/orvex_bench --benchmark_filter='^BM_RouteOf500Structures/' --benchmark_min_time=0.000001
//
// It does not depend on the machine's speed or load: a run makes the same calls every time
// (give or take one or two of the C library's), so a change that adds work for every file a
// run writes shows in it at once, where a time would hide it in the noise.
//
// Why strace: a count that only reads /proc (syscr, syscw) sees reads and writes alone, and
// the performance counters count no system calls. strace is a Debian package (packages.sh);
// where it is missing or may not trace (a container that forbids ptrace), nothing is counted
// and the benchmark's label says why, rather than failing a run of the benchmarks.
#pragma once

#include "process_status.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace orvex::bench {

// Set in the counted child, whose own benchmark then counts nothing again.
inline constexpr const char* kCountingSystemCalls = "ORVEX_BENCH_COUNTING_SYSTEM_CALLS";
inline bool CountingSystemCalls() { return std::getenv(kCountingSystemCalls) != nullptr; }

struct SystemCallCount {
    long calls = -1; // -1: not counted
    std::string why; // then why not
};

// The calls of one iteration of the benchmark named `benchmark` (without its "/real_time"),
// its program's start and fixture included, as the head of this file says.
inline SystemCallCount SystemCallsOfOneIteration(const std::string& benchmark)
{
    // A program traced already (by hand, as above) cannot be traced again.
    if (StatusKiB("TracerPid") > 0) return {-1, "the program is being traced already"};
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {-1, "the benchmark program cannot be found (" + ec.message() + ")"};
    std::string out = (std::filesystem::temp_directory_path() / "orvex-system-calls-XXXXXX").string();
    const int fd = mkstemp(out.data());
    if (fd < 0) return {-1, std::string("no file for strace's count (") + std::strerror(errno) + ")"};
    close(fd);

    std::vector<std::string> args = {"strace",
                                     "-f",
                                     "-c",
                                     "-o",
                                     out,
                                     "--",
                                     program.string(),
                                     "--benchmark_filter=^" + benchmark + "(/|$)",
                                     "--benchmark_min_time=0.000001"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = {"ORVEX_BENCH_BRIEF=1", std::string(kCountingSystemCalls) + "=1"};
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "strace", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    SystemCallCount count;
    int status = 0;
    if (spawned != 0) {
        count.why = spawned == ENOENT ? "strace is not installed" : std::string("strace: ") + std::strerror(spawned);
    } else if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        count.why = "strace or the traced benchmark failed (status " + std::to_string(status) + ")";
    } else {
        // The last line: "100.00    0.063741     8      7774      350 total" (no errors
        // column when none failed); the calls are the fourth figure.
        std::ifstream summary(out);
        for (std::string line; std::getline(summary, line);) {
            std::istringstream fields(line);
            std::vector<std::string> words;
            for (std::string word; fields >> word;) words.push_back(word);
            if (words.size() >= 5 && words.back() == "total") count.calls = std::atol(words[3].c_str());
        }
        if (count.calls < 0) count.why = "strace gave no total";
    }
    std::filesystem::remove(out, ec);
    return count;
}

} // namespace orvex::bench
