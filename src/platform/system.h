// What the operating system gave the program: the log-on name, the Escape-key poll,
// the program folder and version, and starting external programs.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace orvex {

// The log-on name of the account the process runs as (never an environment variable).
std::string GetWindowsUserName();

// ---- The Escape key, polled once per structure by the analysis --------------------
class EscapeKeySource {
public:
    virtual ~EscapeKeySource() = default;
    // Whether Escape is held down now or was pressed since the last poll.
    virtual bool Poll() = 0;
    // Forgets presses made before now, also one whose release was never seen; a key that
    // the display server says is down at a poll is still seen.
    virtual void Flush() = 0;
};
// The source in force (none installed: Escape is never pressed).
void SetEscapeKeySource(EscapeKeySource* source);
bool EscapePressed();
void FlushEscapeKey();

// ---- Program folder and version ---------------------------------------------------
// The folder of the running executable, unless a test has pointed it elsewhere.
std::filesystem::path ProgramFolder();
void SetProgramFolder(const std::filesystem::path& folder); // empty: back to the executable's
struct ProgramVersion {
    int major;
    int minor;
    int revision;
};
ProgramVersion Version();

// ---- External programs ------------------------------------------------------------
// What became of a start: the program runs (or ended well at once), or why it did not.
struct LaunchResult {
    bool started = false;
    // Why not, worded to follow "because it": "could not be started (No such file or
    // directory)", "ended at once with exit status 1".
    std::string failure;
    // A program still running after the first moment is watched a while longer: the
    // watch's number (0: not watched), which CheckStartedPrograms knows it by.
    int watch = 0;
    explicit operator bool() const { return started; }
};

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts argv[0] with the rest as its arguments, detached. A program that ends with a
    // failure within a moment of starting (a browser setting naming a program that
    // cannot show the file, xdg-open without a handler) counts as not started; the
    // caller waits no longer than that moment.
    virtual LaunchResult Launch(const std::vector<std::string>& argv) = 0;
};
// Installs a launcher (not owned); nullptr restores the one that really starts programs.
void SetProgramLauncher(ProgramLauncher* launcher);

// Splits a program setting on blanks, honouring double quotes, into the program and
// its options ("firefox --new-window", "\"/opt/my editor/ed\" -x").
std::vector<std::string> SplitProgramSetting(const std::string& setting);

// The program a setting names; an empty setting means the desktop's default, xdg-open.
std::string ProgramOfSetting(const std::string& programSetting);

// Starts the browser, report editor or spreadsheet named by `programSetting` on
// `fileArgument`, which always travels as one argument of its own: no shell reads it.
// An empty setting falls back to xdg-open.
LaunchResult LaunchProgram(const std::string& programSetting, const std::string& fileArgument);

// The box text for a program that could not show a file: the program, the file's full
// path (so it can be opened by hand) and why, after the caller's own first lines `lead`
// when there are any.
std::string LaunchFailureText(const std::string& program, const std::string& file, const std::string& failure,
                              const std::string& lead = "");

// Shows `file` with the program `programSetting` names (LaunchProgram); when that fails,
// tells the user in a box (LaunchFailureText) and returns false. A program that fails
// later, while it is still watched, is told in the same box by TellLateLaunchFailures.
bool OpenWithProgram(const std::string& programSetting, const std::string& file, const std::string& lead = "");

// ---- Programs watched after they started ---------------------------------------------
// A viewer often hands the file on to another program (xdg-open to the desktop's browser)
// and ends with that program's failure only after a second or more. So a program that
// runs past the first moment is watched for LaunchWatchTime() from its start, without
// holding up the window that started it; the middle process of its start does the
// watching and ends when the program ends or the time is up.
//
// Whoever runs the program's event loop checks on the watches now and then: the clock,
// told when a watch begins, calls CheckStartedPrograms until it returns false, and
// TellLateLaunchFailures whenever a box would interrupt nothing.
class LaunchWatchClock {
public:
    virtual ~LaunchWatchClock() = default;
    virtual void WatchBegan() = 0;
};
// The clock in force (not owned); none: the watches wait for a caller of their own.
void SetLaunchWatchClock(LaunchWatchClock* clock);

// Ten seconds: ample for a viewer to give up on a program it handed the file to (a browser
// that cannot start ends in one or two), while a program that ends later has most likely
// shown the file and been closed by the user, whatever its exit status says.
std::chrono::milliseconds LaunchWatchTime();
// Tests shorten it, and the first moment a start waits with it; zero puts the program's
// own back. Applies to programs started later.
void SetLaunchWatchTime(std::chrono::milliseconds time);

// Collects the watches that have ended (their middle processes reaped): the box text of
// each program that OpenWithProgram started and that ended with a failure is kept for
// TellLateLaunchFailures; programs that ended well or outlived the watch are forgotten.
// Whether a watch still goes on or a box waits to be shown.
bool CheckStartedPrograms();
// Shows the kept boxes, oldest first. The caller knows that no other box, dialog or run
// is in the way.
void TellLateLaunchFailures();

// Records launches instead of starting anything; installs itself while it lives.
class RecordingLauncher : public ProgramLauncher {
public:
    RecordingLauncher();
    ~RecordingLauncher() override;
    LaunchResult Launch(const std::vector<std::string>& argv) override;
    std::vector<std::vector<std::string>> launches;
    bool succeed = true;
    std::string failure = "ended at once with exit status 1"; // the reason given when not succeeding
};

} // namespace orvex
