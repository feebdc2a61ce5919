#include "platform/system.h"

#include "platform/ui.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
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

// How long a program that was started is watched for a failing end: long enough for
// xdg-open to find no handler or a misnamed browser to give up, short enough that the
// window that asked is not held up noticeably.
constexpr int kWatchMilliseconds = 800;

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

class SpawningLauncher : public ProgramLauncher {
public:
    // Double fork, so the program is nobody's child to reap. The middle process watches
    // the program for a moment and reports through a pipe when it could not be started
    // or ended with a failure within that moment; then it leaves the program to run.
    LaunchResult Launch(const std::vector<std::string>& argv) override
    {
        if (argv.empty()) return {false, "was not named"};
        // Built before the fork: the child of a threaded program only execs and waits.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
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
            for (int waited = 0; waited < kWatchMilliseconds; waited += 10) {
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
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
        // The first report tells: a failed exec also ends the program with status 127.
        LaunchReport report{};
        ssize_t got;
        while ((got = read(pipeFds[0], &report, sizeof report)) < 0 && errno == EINTR) {}
        close(pipeFds[0]);
        if (got == static_cast<ssize_t>(sizeof report)) {
            switch (report.kind) {
            case LaunchReport::ExecFailed:
                return {false, "could not be started (" + std::string(strerror(report.value)) + ")"};
            case LaunchReport::Exited: return {false, "ended at once with exit status " + std::to_string(report.value)};
            case LaunchReport::Signalled: return {false, "ended at once on signal " + std::to_string(report.value)};
            }
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {false, "could not be started (no process)"};
        return {true, {}};
    }
};

ProgramLauncher* gLauncher = nullptr;
ProgramLauncher& Launcher()
{
    static SpawningLauncher spawning;
    return gLauncher ? *gLauncher : spawning;
}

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

bool OpenWithProgram(const std::string& programSetting, const std::string& file, const std::string& lead)
{
    const LaunchResult result = LaunchProgram(programSetting, file);
    if (result) return true;
    MsgBox(LaunchFailureText(ProgramOfSetting(programSetting), file, result.failure, lead), vbExclamation + vbOKOnly);
    return false;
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
