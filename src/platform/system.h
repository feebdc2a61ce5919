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
    // Forgets presses made before now (a key still held down stays seen).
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
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts argv[0] with the rest as its arguments, detached; true when it started.
    virtual bool Launch(const std::vector<std::string>& argv) = 0;
};
// Installs a launcher (not owned); nullptr restores the one that really starts programs.
void SetProgramLauncher(ProgramLauncher* launcher);

// Splits a program setting on blanks, honouring double quotes, into the program and
// its options ("firefox --new-window", "\"/opt/my editor/ed\" -x").
std::vector<std::string> SplitProgramSetting(const std::string& setting);

// Starts the browser, report editor or spreadsheet named by `programSetting` on
// `fileArgument`, which always travels as one argument of its own: no shell reads it.
// An empty setting falls back to xdg-open. Returns whether the program started.
bool LaunchProgram(const std::string& programSetting, const std::string& fileArgument);

// Records launches instead of starting anything; installs itself while it lives.
class RecordingLauncher : public ProgramLauncher {
public:
    RecordingLauncher();
    ~RecordingLauncher() override;
    bool Launch(const std::vector<std::string>& argv) override;
    std::vector<std::vector<std::string>> launches;
    bool succeed = true;
};

} // namespace orvex
