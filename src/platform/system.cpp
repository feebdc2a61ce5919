#include "platform/system.h"

#include "platform/ui.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvex {

std::string GetWindowsUserName()
{
    const struct passwd* entry = getpwuid(geteuid());
    if (entry && entry->pw_name) return entry->pw_name;
    return std::to_string(static_cast<long>(geteuid()));
}

// ---- Escape -----------------------------------------------------------------------
namespace {
EscapeKeySource* gEscapeSource = nullptr;
}
void SetEscapeKeySource(EscapeKeySource* source) { gEscapeSource = source; }
bool EscapePressed() { return gEscapeSource && gEscapeSource->Poll(); }
void FlushEscapeKey()
{
    if (gEscapeSource) gEscapeSource->Flush();
}

// ---- Program folder ---------------------------------------------------------------
namespace {
std::filesystem::path gProgramFolderOverride;

std::filesystem::path ExecutableFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path();
    return exe.parent_path();
}
} // namespace

std::filesystem::path ProgramFolder()
{
    if (!gProgramFolderOverride.empty()) return gProgramFolderOverride;
    static const std::filesystem::path folder = ExecutableFolder();
    return folder;
}

void SetProgramFolder(const std::filesystem::path& folder) { gProgramFolderOverride = folder; }

ProgramVersion Version() { return {ORVEX_VERSION_MAJOR, ORVEX_VERSION_MINOR, ORVEX_VERSION_REVISION}; }

// ---- Launching --------------------------------------------------------------------
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kDefaultWatchTime{10'000};
// How long a start waits for a program to fail: long enough for xdg-open to find no
// handler or a misnamed browser to give up, short enough that the window that asked is
// not held up noticeably; 800 ms of the ten seconds' watch (a watch shortened by a test
// shortens it alike). A program still running then is watched on (LaunchWatchTime).
milliseconds FirstMoment() { return LaunchWatchTime() * 8 / 100; }
milliseconds gWatchTime{0}; // 0: the default

LaunchWatchClock* gWatchClock = nullptr;

// What the middle process tells the program through the pipe.
struct LaunchReport {
    enum Kind : int { ExecFailed = 1, Exited = 2, Signalled = 3 } kind;
    int value; // errno, exit status or signal
};

void WriteReport(int fd, LaunchReport::Kind kind, int value)
{
    const LaunchReport report{kind, value};
    (void)!write(fd, &report, sizeof report);
}

// Why a program did not show the file, from its middle process's report; `late` when the
// program ran past the first moment.
std::string FailureOf(const LaunchReport& report, bool late)
{
    const std::string ended = late ? "ended" : "ended at once";
    const std::string when = late ? " shortly after it started" : "";
    switch (report.kind) {
    case LaunchReport::ExecFailed: return "could not be started (" + std::string(strerror(report.value)) + ")";
    case LaunchReport::Exited: return ended + " with exit status " + std::to_string(report.value) + when;
    case LaunchReport::Signalled: return ended + " on signal " + std::to_string(report.value) + when;
    }
    return ended + " with a failure" + when;
}

// Reads the middle process's report, if it wrote one; false when it wrote none (the
// program runs, or ended well).
bool ReadReport(int fd, LaunchReport& report)
{
    ssize_t got;
    while ((got = read(fd, &report, sizeof report)) < 0 && errno == EINTR) {}
    return got == static_cast<ssize_t>(sizeof report);
}

class SpawningLauncher : public ProgramLauncher {
public:
    // A watch that ended: why its program failed, empty when it did not.
    struct Ended {
        int watch;
        std::string failure;
    };

    // Double fork, so the program is nobody's child to reap. The middle process watches
    // the program and reports through a pipe when it could not be started or ended with
    // a failure; it ends with the program, or leaves it to run when the watch is over.
    // The caller waits for the first moment only; a watch that goes on past it is
    // collected by EndedWatches.
    LaunchResult Launch(const std::vector<std::string>& argv) override
    {
        if (argv.empty()) return {false, "was not named"};
        // Built before the fork: the child of a threaded program only execs and waits.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const milliseconds watchTime = LaunchWatchTime();
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) return {false, "could not be started (no pipe)"};
        const pid_t child = fork();
        if (child < 0) {
            close(pipeFds[0]);
            close(pipeFds[1]);
            return {false, "could not be started (no process)"};
        }
        if (child == 0) {
            close(pipeFds[0]);
            setsid();
            const pid_t grandchild = fork();
            if (grandchild < 0) _exit(1);
            if (grandchild == 0) {
                const int devnull = open("/dev/null", O_RDWR);
                if (devnull >= 0) {
                    dup2(devnull, STDIN_FILENO);
                    dup2(devnull, STDOUT_FILENO);
                    dup2(devnull, STDERR_FILENO);
                }
                execvp(args[0], args.data());
                WriteReport(pipeFds[1], LaunchReport::ExecFailed, errno);
                _exit(127);
            }
            const Clock::time_point end = Clock::now() + watchTime;
            while (Clock::now() < end) {
                int status = 0;
                const pid_t done = waitpid(grandchild, &status, WNOHANG);
                if (done == grandchild) {
                    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
                        WriteReport(pipeFds[1], LaunchReport::Exited, WEXITSTATUS(status));
                    else if (WIFSIGNALED(status)) WriteReport(pipeFds[1], LaunchReport::Signalled, WTERMSIG(status));
                    _exit(0);
                }
                if (done < 0 && errno != EINTR) _exit(0);
                const timespec tick{0, 10'000'000};
                nanosleep(&tick, nullptr);
            }
            _exit(0);
        }
        close(pipeFds[1]);
        const int report = pipeFds[0];

        // The middle process closes its end of the pipe as it ends: a report or the end
        // comes within the first moment, or the program runs on.
        const Clock::time_point firstMomentEnd = Clock::now() + FirstMoment();
        for (;;) {
            const auto left = std::chrono::duration_cast<milliseconds>(firstMomentEnd - Clock::now());
            pollfd ready{report, POLLIN, 0};
            const int n = poll(&ready, 1, static_cast<int>(std::max<milliseconds::rep>(left.count(), 0)));
            if (n > 0) break;
            if (n < 0 && errno == EINTR) continue;
            // Still running (or the pipe cannot be asked now): watched on, without
            // holding up the caller.
            fcntl(report, F_SETFL, O_NONBLOCK);
            const int watch = ++lastWatch_;
            watches_.push_back({watch, child, report});
            if (gWatchClock) gWatchClock->WatchBegan();
            return {true, {}, watch};
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
        // The first report tells: a failed exec also ends the program with status 127.
        LaunchReport failed{};
        const bool failure = ReadReport(report, failed);
        close(report);
        if (failure) return {false, FailureOf(failed, false)};
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {false, "could not be started (no process)"};
        return {true, {}};
    }

    // The watches whose middle process has ended since the last call (each reaped).
    std::vector<Ended> EndedWatches()
    {
        std::vector<Ended> ended;
        for (auto w = watches_.begin(); w != watches_.end();) {
            int status = 0;
            pid_t done;
            while ((done = waitpid(w->middle, &status, WNOHANG)) < 0 && errno == EINTR) {}
            if (done == 0) {
                ++w;
                continue;
            }
            LaunchReport failed{};
            ended.push_back({w->watch, ReadReport(w->report, failed) ? FailureOf(failed, true) : std::string()});
            close(w->report);
            w = watches_.erase(w);
        }
        return ended;
    }

    bool Watching() const { return !watches_.empty(); }

private:
    struct Watch {
        int watch;
        pid_t middle;
        int report; // the pipe's reading end
    };
    std::vector<Watch> watches_;
    int lastWatch_ = 0;
};

SpawningLauncher& Spawning()
{
    static SpawningLauncher spawning;
    return spawning;
}

ProgramLauncher* gLauncher = nullptr;
ProgramLauncher& Launcher() { return gLauncher ? *gLauncher : Spawning(); }

} // namespace

void SetProgramLauncher(ProgramLauncher* launcher) { gLauncher = launcher; }

std::vector<std::string> SplitProgramSetting(const std::string& setting)
{
    std::vector<std::string> parts;
    std::string current;
    bool inQuotes = false;
    bool hasPart = false;
    for (const char c : setting) {
        if (c == '"') {
            inQuotes = !inQuotes;
            hasPart = true;
        } else if (!inQuotes && (c == ' ' || c == '\t')) {
            if (hasPart) parts.push_back(current);
            current.clear();
            hasPart = false;
        } else {
            current += c;
            hasPart = true;
        }
    }
    if (hasPart) parts.push_back(current);
    return parts;
}

namespace {
std::vector<std::string> CommandOf(const std::string& programSetting)
{
    std::vector<std::string> argv = SplitProgramSetting(programSetting);
    if (argv.empty()) argv.push_back("xdg-open");
    return argv;
}
} // namespace

std::string ProgramOfSetting(const std::string& programSetting) { return CommandOf(programSetting).front(); }

LaunchResult LaunchProgram(const std::string& programSetting, const std::string& fileArgument)
{
    std::vector<std::string> argv = CommandOf(programSetting);
    if (!fileArgument.empty()) argv.push_back(fileArgument);
    return Launcher().Launch(argv);
}

std::string LaunchFailureText(const std::string& program, const std::string& file, const std::string& failure,
                              const std::string& lead)
{
    std::string text = lead.empty() ? std::string() : lead + "\r\n\r\n";
    text += "The program \"" + program + "\" could not show the file\r\n" + file + "\r\nbecause it " + failure +
            ".\r\nThe file can be opened from there by hand.";
    return text;
}

namespace {
// What a watched program was started to show, to name in a box should it fail.
struct WatchedShow {
    std::string program;
    std::string file;
    std::string lead;
};
std::map<int, WatchedShow> gWatchedShows;
std::deque<std::string> gLateFailureBoxes;
} // namespace

bool OpenWithProgram(const std::string& programSetting, const std::string& file, const std::string& lead)
{
    const LaunchResult result = LaunchProgram(programSetting, file);
    const std::string program = ProgramOfSetting(programSetting);
    if (result) {
        if (result.watch) gWatchedShows[result.watch] = {program, file, lead};
        return true;
    }
    MsgBox(LaunchFailureText(program, file, result.failure, lead), vbExclamation + vbOKOnly);
    return false;
}

void SetLaunchWatchClock(LaunchWatchClock* clock) { gWatchClock = clock; }

std::chrono::milliseconds LaunchWatchTime() { return gWatchTime.count() > 0 ? gWatchTime : kDefaultWatchTime; }
void SetLaunchWatchTime(std::chrono::milliseconds time) { gWatchTime = time; }

bool CheckStartedPrograms()
{
    for (const SpawningLauncher::Ended& ended : Spawning().EndedWatches()) {
        const auto show = gWatchedShows.find(ended.watch);
        if (show == gWatchedShows.end()) continue;
        if (!ended.failure.empty())
            gLateFailureBoxes.push_back(
                LaunchFailureText(show->second.program, show->second.file, ended.failure, show->second.lead));
        gWatchedShows.erase(show);
    }
    return Spawning().Watching() || !gLateFailureBoxes.empty();
}

void TellLateLaunchFailures()
{
    // One at a time: a check made while a box is open may add the next.
    while (!gLateFailureBoxes.empty()) {
        const std::string text = gLateFailureBoxes.front();
        gLateFailureBoxes.pop_front();
        MsgBox(text, vbExclamation + vbOKOnly);
    }
}

RecordingLauncher::RecordingLauncher() { SetProgramLauncher(this); }
RecordingLauncher::~RecordingLauncher() { SetProgramLauncher(nullptr); }
LaunchResult RecordingLauncher::Launch(const std::vector<std::string>& argv)
{
    launches.push_back(argv);
    if (succeed) return {true, {}};
    return {false, failure};
}

} // namespace orvex
