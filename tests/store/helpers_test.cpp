/*
 * Tests the small shared helpers of the store: dates as numbers, number formats, file checks, temp
 * file removal, the database error path, help pages, the HTML page frame, KV prefixes and letter
 * case. Pure functions are run over tables of cases in plain tests. Helpers that use global
 * settings or the disk run in a fixture that resets the globals around a test and gives it
 * temporary program and temp folders. Message boxes, browser starts and the progress window are
 * replaced by recorders; the answer to a box has to be queued before the call that shows it.
 */
#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/kv_number.h"
#include "store/report_page.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "store/structure.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

class Helpers : public ::testing::Test {
protected:
    // Tests here change globals such as gDefaults and gPlanDataOK, which outlive the fixture, so
    // they are reset on both sides of a test.
    void SetUp() override { test::ResetStoreGlobals(); }
    void TearDown() override { test::ResetStoreGlobals(); }
    test::TempInstall install;
};

TEST(DateToNumber, GivesYearMonthDayAsOneNumber)
{
    struct Case {
        const char* text;
        int32_t number;
    };
    // The day comes first: 5/3/2007 is 5 March, and 2007 * 10000 + 3 * 100 + 5 gives 20070305. A
    // two-digit year gets its century, 07 becoming 2007, while 126 stays, so 126 * 10000 + 1001
    // gives 1261001.
    const Case cases[] = {
        {"05/03/07", 20070305},   {"  5/3/07  ", 20070305}, {"5/3/2007", 20070305},
        {"31/12/1999", 19991231}, {"1/10/126", 1261001}, // a three-digit year stays as it is
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that the function really writes the result; in the failing cases
        // below it has to put 0 there.
        int32_t number = -1;
        EXPECT_TRUE(DateToNumber(c.text, number)) << c.text;
        EXPECT_EQ(number, c.number) << c.text;
    }
    // Numbers built this way sort as dates do: 20240228 is below 20240301, although the day 28 is
    // above 1.
    int32_t a = 0, b = 0;
    DateToNumber("28/02/2024", a);
    DateToNumber("1/3/24", b);
    EXPECT_LT(a, b);
    for (const char* bad : {"", "5/3", "2024-03-05"}) {
        int32_t number = -1;
        EXPECT_FALSE(DateToNumber(bad, number)) << bad;
        EXPECT_EQ(number, 0);
    }
}

TEST(GetNumberFormat, ShowsTheDecimalsTheValuesNeed)
{
    struct Case {
        std::vector<double> values; // element 0 unused
        int count;
        const char* format;
    };
    // The value that needs the most decimals sets the format, up to two places. With 1.25 and 2.0
    // the 1.25 asks for "0.00", while 1.999 becomes 2.00 at two places and so needs none.
    const Case cases[] = {
        {{0, 1.0, 2.5, 3.0}, 3, "0.0"}, {{0, 1.25, 2.0}, 2, "0.00"},
        {{0, 1.999}, 1, "0"},                                    // rounds to a whole number
        {{0, 2.004, 7}, 2, "0"},        {{0, 2.005, 7}, 2, "0"}, // 2.005 is held as 2.00499..., so two places give 2.00
        {{0, -1.25}, 1, "0.00"},                                 // fraction 0.75
        {{0, -1.5, 12.1}, 2, "0.0"},    {{99.5}, 0, "0"},        // no values
        {{0, 3, 4.25}, 1, "0"},                                  // only the first `count` values count
    };
    for (const Case& c : cases) {
        std::string format = "x";
        GetNumberFormat(c.count, c.values, format);
        EXPECT_EQ(format, c.format) << c.values.back();
    }
}

TEST_F(Helpers, CheckFileExistsWithAndWithoutItsWarning)
{
    const auto file = install.temp / "Log.dat";
    test::TempInstall::Write(file, "x");
    int missing = -1;
    CheckFileExists(file, missing, kWarnIfMissing);
    EXPECT_EQ(missing, 0);

    ScriptedUi ui; // any box here would end the test
    CheckFileExists(install.temp / "nothing.txt", missing, kNoWarning);
    EXPECT_EQ(missing, 1);
    // A folder exists on disk but still counts as missing, because the check asks for a file.
    CheckFileExists(install.temp, missing, kNoWarning); // a folder
    EXPECT_EQ(missing, 1);

    ui.Answer(vbOK);
    CheckFileExists(install.temp / "nothing.txt", missing, kWarnIfMissing);
    EXPECT_EQ(missing, 1);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, "WARNING! File " + (install.temp / "nothing.txt").string() + " does not exist.");
    EXPECT_EQ(ui.Shown()[0].style, vbOKOnly);
    EXPECT_EQ(ui.Shown()[0].title, "Orvex");
}

// Registers itself for as long as it lives, so a test gets the window calls in order by declaring
// one, and no pointer to it stays behind when the test ends.
struct RecordingMessageWindow : FileMessageHooks {
    RecordingMessageWindow() { RegisterFileMessageWindow(this); }
    ~RecordingMessageWindow() override { RegisterFileMessageWindow(nullptr); }
    void Hide() override { calls.push_back("Hide"); }
    void SetBarValue(int value) override { calls.push_back("Bar " + std::to_string(value)); }
    std::vector<std::string> calls;
};

TEST_F(Helpers, DeleteTempFilesTakesOnlyTheNamedKindsDirectlyInTheFolder)
{
    namespace fs = std::filesystem;
    // The names cover the edge cases: extensions match in either case, e.env.bak counts by its
    // last extension, sub/f.ENV lies one folder down, and g.ENV, made below, is a folder despite
    // its name.
    for (const char* name : {"a.ENV", "b.out", "c.Html", "d.txt", "e.env.bak", "sub/f.ENV"})
        test::TempInstall::Write(install.temp / name, "x");
    fs::create_directories(install.temp / "g.ENV");

    // A folder setting of blanks has to turn the call into a no-op rather than let it clear some
    // other folder.
    gDefaults.TempDir = "   ";
    DeleteTempFiles({".ENV", ".OUT", ".HTML"});
    EXPECT_TRUE(fs::exists(install.temp / "a.ENV"));

    gDefaults.TempDir = install.temp.string();
    // .HTML is left out of this list, so c.Html has to survive although the extension was named in
    // the call above.
    DeleteTempFiles({".ENV", ".OUT"});
    EXPECT_FALSE(fs::exists(install.temp / "a.ENV"));
    EXPECT_FALSE(fs::exists(install.temp / "b.out"));
    for (const char* kept : {"c.Html", "d.txt", "e.env.bak", "sub/f.ENV", "g.ENV"})
        EXPECT_TRUE(fs::exists(install.temp / kept)) << kept;
}

TEST_F(Helpers, DatabaseErrorClosesEveryFileHidesTheProgressAndSpeaks)
{
    // Left open on purpose: the error routine itself has to close it, which both the writer and
    // the count of open files must then show.
    TextFileWriter open(install.temp / "Log.dat");
    RecordingMessageWindow window;
    gShowLoadProgress = true;
    gPlanDataOK = true;
    ScriptedUi ui;
    ui.Answer(vbOK);
    const std::string message = "Error in trying to open database file VAZ1.txt (General structure data)\r\n"
                                "The file may not exist or it is being edited.";
    ShowDatabaseError(message, kStructureLoadFailed);
    EXPECT_FALSE(open.IsOpen());
    EXPECT_EQ(OpenFileCount(), 0u);
    // The order matters as well as the calls: the bar is set to 4 first and the window is hidden
    // after that.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"Bar 4", "Hide"}));
    EXPECT_FALSE(gPlanDataOK);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, message);
    EXPECT_EQ(ui.Shown()[0].style, vbOKOnly);

    // Without the load progress the window is left alone; another mode skips the structure step.
    window.calls.clear();
    gShowLoadProgress = false;
    gPlanDataOK = true;
    ui.Answer(vbOK);
    ShowDatabaseError("x", kStructureLoadFailed);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_FALSE(gPlanDataOK);
    gShowLoadProgress = true;
    gPlanDataOK = true;
    ui.Answer(vbOK);
    ShowDatabaseError("x", kCloseFilesOnly);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_TRUE(gPlanDataOK);
}

TEST_F(Helpers, HelpPagesOpenInTheBrowserAsOneArgument)
{
    std::filesystem::create_directories(install.program / "Help Pages");
    test::TempInstall::Write(install.program / "Help Pages" / "Jobdata-Route.htm", "<html></html>");
    gDefaults.HelpFiles = "Help Pages";
    // Stands in for the browser start and keeps the argument list of each launch, so no real
    // browser opens.
    RecordingLauncher launcher;

    ShowHelpFile("Jobdata-Route.htm");
    gDefaults.Browser = "firefox --new-window";
    // The name is asked for in lower case but the launch must carry the file's spelling on disk,
    // since file names on Linux are case-sensitive. The Browser setting is split at its blank into
    // program and option, while the page path stays one argument despite the blank in "Help
    // Pages".
    ShowHelpFile("jobdata-route.htm");
    const std::string page = (install.program / "Help Pages" / "Jobdata-Route.htm").string();
    ASSERT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(launcher.launches[0], (std::vector<std::string>{"xdg-open", page}));
    EXPECT_EQ(launcher.launches[1], (std::vector<std::string>{"firefox", "--new-window", page}));
}

TEST_F(Helpers, HelpFailuresShowTheBrowserBox)
{
    const std::string box = "Browser may not have been properly specified or a Help file is missing!";
    test::TempInstall::Write(install.program / "Help" / "Index.htm", "<html></html>");
    RecordingLauncher launcher;
    ScriptedUi ui;

    gDefaults.HelpFiles = "Help";
    launcher.succeed = false;
    ui.Answer(vbOK);
    ShowHelpFile("Index.htm"); // the browser does not start
    launcher.succeed = true;
    ui.Answer(vbOK);
    ShowHelpFile("Keywords.htm"); // no such page
    gDefaults.HelpFiles = "";
    ui.Answer(vbOK);
    ShowHelpFile("Index.htm"); // no help folder set

    const std::string page = (install.program / "Help" / "Index.htm").string();
    // Just the failed start adds the program, the page and the reason to the box text. The missing
    // page and the unset folder give the bare text.
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{LaunchFailureText("xdg-open", page, launcher.failure, box), box, box}));
    // The failed start is recorded too, so a count of one means that the other two calls gave up
    // before reaching the launcher.
    EXPECT_EQ(launcher.launches.size(), 1u);
}

TEST_F(Helpers, HtmlPageFrame)
{
    const auto file = install.temp / "Route.html";
    {
        TextFileWriter out(file);
        WriteHtmlHeader("Route Details", out);
        out.WriteLine("<p>body</p>");
        WriteHtmlFooter(out);
        out.Close();
    }
    // The version is read from the program rather than written out, so the expected title still
    // holds when the version number changes.
    const ProgramVersion v = Version();
    const std::string version =
        std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
    EXPECT_EQ(test::TempInstall::Read(file), "<html>\r\n"
                                             "<head>\r\n"
                                             "<title>ORVEX" +
                                                 version +
                                                 ":  Route Details</title>\r\n"
                                                 "</head>\r\n"
                                                 "<body bgcolor=\"white\">\r\n"
                                                 "<p>body</p>\r\n"
                                                 "</body>\r\n"
                                                 "</html>\r\n");
}

TEST(KVNumberText, PutsThePrefixOnlyBeforeANumberWithoutKV)
{
    struct Case {
        const char* number;
        const char* prefix;
        const char* shown;
    };
    // The test looks at the first two characters as they stand, in either case and without
    // trimming. So " KV1" gets a second prefix because of its leading blank, K9 gets one because K
    // alone is not enough, and an empty number gives the bare prefix.
    const Case cases[] = {
        {"KV1001", "KV", "KV1001"}, {"kv77", "KV", "kv77"}, {"Kv5", "KV ", "Kv5"},    {"1234", "KV", "KV1234"},
        {"1234", "KV ", "KV 1234"}, {"", "KV", "KV"},       {" KV1", "KV", "KV KV1"}, {"K9", "KV ", "KV K9"},
    };
    for (const Case& c : cases) EXPECT_EQ(KVNumberText(c.number, c.prefix), c.shown) << c.number << "|" << c.prefix;
    EXPECT_EQ(KVNumberText("55"), "KV55");
}

TEST(LetterCase, CoversWindows1252Letters)
{
    // The distance between the cases is not constant: E9 to C9 is 0x20, 9A to 8A is 0x10 and FF to
    // 9F is 0x60. A fixed offset would get the last two wrong.
    EXPECT_EQ(UCase("kv105 caf\xE9 \x9a\xff"), "KV105 CAF\xC9 \x8a\x9f");
    EXPECT_EQ(LCase("KV105 CAF\xC9 \x8a\x9f"), "kv105 caf\xE9 \x9a\xff");
    // These two codes also lie 0x20 apart, just as a letter pair would, so they need an exception.
    EXPECT_EQ(UCase("\xF7\xD7"), "\xF7\xD7"); // division and multiplication signs are no letters
    EXPECT_TRUE(EqualNoCase("Kv105", "kV105"));
    // Letter case is all that is ignored; a trailing blank still makes two texts differ.
    EXPECT_FALSE(EqualNoCase("KV105", "KV105 "));
}

} // namespace
} // namespace orvex
