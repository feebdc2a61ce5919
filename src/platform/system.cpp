#include "platform/system.h"

#include <cerrno>
#include <climits>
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

class SpawningLauncher : public ProgramLauncher {
public:
    // Double fork, so the program is nobody's child to reap; a pipe that closes on a
    // successful exec tells whether the program could be started.
    bool Launch(const std::vector<std::string>& argv) override
    {
        if (argv.empty()) return false;
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
        const pid_t child = fork();
        if (child < 0) {
            close(pipeFds[0]);
            close(pipeFds[1]);
            return false;
        }
        if (child == 0) {
            close(pipeFds[0]);
            setsid();
            const pid_t grandchild = fork();
            if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            const int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                dup2(devnull, STDIN_FILENO);
                dup2(devnull, STDOUT_FILENO);
                dup2(devnull, STDERR_FILENO);
            }
            execvp(args[0], args.data());
            const int err = errno;
            (void)!write(pipeFds[1], &err, sizeof err);
            _exit(127);
        }
        close(pipeFds[1]);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        int err = 0;
        ssize_t got;
        while ((got = read(pipeFds[0], &err, sizeof err)) < 0 && errno == EINTR) {
        }
        close(pipeFds[0]);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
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

bool LaunchProgram(const std::string& programSetting, const std::string& fileArgument)
{
    std::vector<std::string> argv = SplitProgramSetting(programSetting);
    if (argv.empty()) argv.push_back("xdg-open");
    if (!fileArgument.empty()) argv.push_back(fileArgument);
    return Launcher().Launch(argv);
}

RecordingLauncher::RecordingLauncher() { SetProgramLauncher(this); }
RecordingLauncher::~RecordingLauncher() { SetProgramLauncher(nullptr); }
bool RecordingLauncher::Launch(const std::vector<std::string>& argv)
{
    launches.push_back(argv);
    return succeed;
}

} // namespace orvex
