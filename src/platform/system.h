// What the operating system gave the program: the log-on name, the Escape-key poll,
// the program folder and version, and starting external programs.
#pragma once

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
    explicit operator bool() const { return started; }
};

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts argv[0] with the rest as its arguments, detached. A program that ends with a
    // failure within a moment of starting (a browser setting naming a program that
    // cannot show the file, xdg-open without a handler) counts as not started.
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
// tells the user in a box (LaunchFailureText) and returns false.
bool OpenWithProgram(const std::string& programSetting, const std::string& file, const std::string& lead = "");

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
