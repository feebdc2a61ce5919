#include "platform/encoding.h"
#include "platform/paths.h"
#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <pwd.h>
#include <unistd.h>

namespace orvex {
namespace {

TEST(Paths, WindowsSettingsBecomePathsOfThisMachine)
{
    test::TempInstall install;
    EXPECT_EQ(LocalPath("..\\Database"), install.database);
    EXPECT_EQ(LocalPath("TempFiles\\"), install.program / "TempFiles");
    EXPECT_EQ(LocalPath("C:\\ORVEX4\\TempFiles"), std::filesystem::path("/ORVEX4/TempFiles"));
    EXPECT_EQ(LocalPath(install.temp.string()), install.temp);
    EXPECT_EQ(LocalPath(""), std::filesystem::path());
    EXPECT_THROW(FolderSetting("  ", "TempDir"), EmptySettingError);
    EXPECT_THROW(FileIn("", "Log.dat", "TempDir"), EmptySettingError);
    EXPECT_EQ(ProgramFilesFolder(""), install.program);
    EXPECT_EQ(ProgramFilesFolder(" "), install.program);
}

TEST(Paths, ExistingFilesAreFoundWhateverTheirLetterCase)
{
    test::TempInstall install;
    test::TempInstall::Write(install.database / "Application" / "KVV2.txt", "x");
    test::TempInstall::Write(install.temp / "log.dat", "x");
    EXPECT_EQ(FileIn(install.database.string(), "application\\kvv2.txt"),
              install.database / "Application" / "KVV2.txt");
    EXPECT_EQ(FileIn(install.temp.string(), "Log.dat"), install.temp / "log.dat");
    // A file that does not exist keeps the spelling asked for.
    EXPECT_EQ(FileIn(install.temp.string(), "ZELKOR.OUT"), install.temp / "ZELKOR.OUT");
    EXPECT_EQ(FileIn(install.database.string(), "APPLICATION\\new.txt"), install.database / "Application" / "new.txt");
}

TEST(Encoding, Windows1252RoundTrip)
{
    const std::string bytes = "Caf\xE9 \x80 \x96 \x93q\x94";
    const std::string utf8 = Cp1252ToUtf8(bytes);
    EXPECT_EQ(utf8, "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x93 \xE2\x80\x9Cq\xE2\x80\x9D");
    EXPECT_EQ(Utf8ToCp1252(utf8), bytes);
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");
}

TEST(ScriptedUi, AnswersInOrderAndRecordsEveryBox)
{
    ScriptedUi ui;
    ui.Answer(vbNo).Type("KV12").Dialog("frmRestriction", [] { return 3; });
    EXPECT_EQ(MsgBox("Save application before quitting?", vbYesNo + vbQuestion), vbNo);
    EXPECT_EQ(InputBox("KV number?", "Find"), "KV12");
    EXPECT_EQ(ShowModal("frmRestriction", [] { return -1; }), 3);
    ASSERT_EQ(ui.Shown().size(), 3u);
    EXPECT_EQ(ui.Shown()[0].title, "Orvex"); // a box without a title shows the program's
    EXPECT_EQ(ui.Shown()[0].style, vbYesNo + vbQuestion);
    EXPECT_EQ(ui.Shown()[1].title, "Find");
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Save application before quitting?"});
    EXPECT_EQ(ui.Pending(), 0u);
}

TEST(ScriptedUiDeathTest, AnUnscriptedBoxFailsLoudly)
{
    EXPECT_DEATH(
        {
            ScriptedUi ui;
            MsgBox("WARNING! Unexpected");
        },
        "Unscripted message box: \"WARNING! Unexpected\"");
}

TEST(MsgBoxStyles, ButtonsAndDefaults)
{
    EXPECT_EQ(ButtonsOf(vbYesNoCancel), (std::vector<int>{vbYes, vbNo, vbCancel}));
    EXPECT_EQ(DefaultAnswer(vbYesNo + vbDefaultButton2), vbNo);
    EXPECT_EQ(DefaultAnswer(vbOKCancel + vbExclamation), vbOK);
    EXPECT_EQ(IconOf(vbOKCancel + vbExclamation + vbDefaultButton2), vbExclamation);
    ConsoleUiBackend console;
    SetUiBackend(&console);
    EXPECT_EQ(MsgBox("quiet", vbYesNoCancel + vbDefaultButton3), vbCancel);
    SetUiBackend(nullptr);
}

TEST(Launch, ProgramSettingsAreSplitAndTheFileStaysOneArgument)
{
    RecordingLauncher recorder;
    EXPECT_TRUE(LaunchProgram("firefox --new-window", "/tmp/My Reports/Route.html"));
    EXPECT_TRUE(LaunchProgram("\"/opt/my editor/ed\" -x", "/tmp/a b.txt; rm -rf /"));
    EXPECT_TRUE(LaunchProgram("", "/tmp/Log.dat"));
    recorder.succeed = false;
    EXPECT_FALSE(LaunchProgram("  ", "/tmp/x.html"));
    ASSERT_EQ(recorder.launches.size(), 4u);
    EXPECT_EQ(recorder.launches[0],
              (std::vector<std::string>{"firefox", "--new-window", "/tmp/My Reports/Route.html"}));
    EXPECT_EQ(recorder.launches[1], (std::vector<std::string>{"/opt/my editor/ed", "-x", "/tmp/a b.txt; rm -rf /"}));
    EXPECT_EQ(recorder.launches[2], (std::vector<std::string>{"xdg-open", "/tmp/Log.dat"}));
}

// The real launcher: a program that cannot be started, or that ends at once with a
// failure, is not started; one that runs on past the first moment, or ends well, is.
TEST(Launch, RealStartTellsWhyAProgramDidNotShowTheFile)
{
    SetProgramLauncher(nullptr);
    const struct {
        const char* setting;
        bool started;
        const char* failure;
    } cases[] = {
        {"true", true, ""},
        {"sh -c \"sleep 3\"", true, ""}, // still running when the caller is answered
        {"false", false, "ended at once with exit status 1"},
        {"sh -c \"exit 3\"", false, "ended at once with exit status 3"},
        {"sh -c \"kill -TERM $$\"", false, "ended at once on signal 15"},
        {"/nonexistent/orvex-no-such-program", false, "could not be started (No such file or directory)"},
    };
    for (const auto& c : cases) {
        const LaunchResult result = LaunchProgram(c.setting, "/tmp/x.html");
        EXPECT_EQ(result.started, c.started) << c.setting;
        EXPECT_EQ(result.failure, c.failure) << c.setting;
    }
}

// A browser setting naming a program that exits with status 1: the box names the program
// and the file with its whole path.
TEST(Launch, AFailingProgramIsNamedWithTheFileInABox)
{
    test::TempInstall install;
    const std::filesystem::path browser = install.program / "my browser";
    {
        std::ofstream script(browser);
        script << "#!/bin/sh\nexit 1\n";
    }
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    const std::string page = (install.temp / "Route Report.html").string();
    SetProgramLauncher(nullptr);
    ScriptedUi ui;
    ui.Answer(vbOK);
    EXPECT_FALSE(
        OpenWithProgram("\"" + browser.string() + "\"", page, "Browser may not have been properly specified."));
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0], "Browser may not have been properly specified.\r\n\r\nThe program \"" +
                                        browser.string() + "\" could not show the file\r\n" + page +
                                        "\r\nbecause it ended at once with exit status 1.\r\n"
                                        "The file can be opened from there by hand.");
    // An empty setting is the desktop's default program, and is named so.
    RecordingLauncher recorder;
    recorder.succeed = false;
    ui.Answer(vbOK);
    EXPECT_FALSE(OpenWithProgram("", page));
    EXPECT_EQ(ui.MessageTexts()[1].rfind("The program \"xdg-open\" could not show the file\r\n" + page + "\r\n", 0),
              0u);
    recorder.succeed = true;
    EXPECT_TRUE(OpenWithProgram("", page));
    EXPECT_EQ(ui.MessageTexts().size(), 2u);
}

// Zombies of this process: children that ended and were never reaped.
int ZombieChildren()
{
    int zombies = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (name) state ppid ...: the name may hold blanks and brackets.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        long parent = 0;
        rest >> state >> parent;
        zombies += state == 'Z' && parent == static_cast<long>(getpid());
    }
    return zombies;
}

// A viewer that hands the file on and fails a second or more later (xdg-open with a
// browser that will not start) is told in the same box once checked, while it is still
// watched; one that ends well, runs on past the watch, or fails only after it, is never
// told. No start holds its caller past the first moment, and every watch is reaped.
TEST(Launch, AProgramFailingWhileWatchedIsToldInTheSameBoxLater)
{
    using namespace std::chrono;
    // The program's own is ten seconds, and a start waits 8 % of it (here 160 ms).
    constexpr milliseconds kWatch{2000};
    SetProgramLauncher(nullptr);
    SetLaunchWatchTime(kWatch);
    test::TempInstall install;
    ScriptedUi ui;
    const struct {
        const char* name;
        const char* script;
        const char* told; // the box's reason, or nothing
    } cases[] = {
        {"fails at once", "exit 4", "ended at once with exit status 4"},
        {"fails after 0.8 s", "sleep 0.8; exit 4", "ended with exit status 4 shortly after it started"},
        {"is killed after 1 s", "sleep 1; kill -TERM $$", "ended on signal 15 shortly after it started"},
        {"fails just after the watch", "sleep 2.5; exit 4", nullptr},
        {"ends well after 0.5 s", "sleep 0.5; exit 0", nullptr},
        {"runs on", "sleep 3", nullptr},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path viewer = install.program / ("viewer that " + std::string(c.name));
        test::TempInstall::Write(viewer, "#!/bin/sh\n" + std::string(c.script) + "\n");
        std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
        const std::string file = (install.temp / (std::string(c.name) + ".html")).string();
        const bool atOnce = c.told && std::string(c.told).find("at once") != std::string::npos;
        if (c.told) {
            ui.Answer(vbOK);
            expected.push_back(LaunchFailureText(viewer.string(), file, c.told, "Browser may not have been set."));
        }
        const auto start = steady_clock::now();
        EXPECT_EQ(OpenWithProgram("\"" + viewer.string() + "\"", file, "Browser may not have been set."), !atOnce);
        EXPECT_LT(steady_clock::now() - start, milliseconds(450));
        // The first case's box, shown at once; the others tell nothing while starting.
        EXPECT_EQ(ui.MessageTexts().size(), 1u);
    }
    // Checked as the program's clock does, until no watch is left.
    const auto start = steady_clock::now();
    while (CheckStartedPrograms() && steady_clock::now() - start < kWatch + seconds(3)) {
        TellLateLaunchFailures();
        std::this_thread::sleep_for(milliseconds(50));
    }
    TellLateLaunchFailures();
    EXPECT_FALSE(CheckStartedPrograms());
    EXPECT_EQ(ui.MessageTexts(), expected);
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(ZombieChildren(), 0);
    SetLaunchWatchTime({});
}

TEST(System, UserNameIsTheAccountNotTheEnvironment)
{
    setenv("USER", "somebody-else", 1);
    setenv("USERNAME", "somebody-else", 1);
    EXPECT_EQ(GetWindowsUserName(), getpwuid(geteuid())->pw_name);
}

TEST(System, EscapeSourceAndVersion)
{
    EXPECT_FALSE(EscapePressed()); // nothing installed
    struct Scripted : EscapeKeySource {
        bool pressed = false;
        int flushes = 0;
        bool Poll() override { return std::exchange(pressed, false); }
        void Flush() override { ++flushes, pressed = false; }
    } source;
    SetEscapeKeySource(&source);
    source.pressed = true;
    FlushEscapeKey();
    EXPECT_FALSE(EscapePressed());
    source.pressed = true;
    EXPECT_TRUE(EscapePressed());
    EXPECT_FALSE(EscapePressed());
    SetEscapeKeySource(nullptr);
    EXPECT_GE(Version().major, 1);
}

} // namespace
} // namespace orvex
