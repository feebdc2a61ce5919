/*
 * Checks how a stored resolution code is turned into one of four options and back, and how the
 * code is saved to a text file. Codes 1 to 4 stand for options 0 to 3, so the two directions
 * differ by one. The save tests work on the store's globals, which the fixture resets before and
 * after each test, and they queue the answer to a message box before the call that shows it.
 */
#include "app/screen_resolution.h"

#include "platform/scripted_ui.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

TEST(ScreenResolution, EachCodeSelectsItsOptionAndAnythingElseTheDefault)
{
    // Code 3 gives option 2; 0, 5, 7, -1 and 32767 lie outside 1 to 4 and fall back to option 0,
    // the same as code 1.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 0}, {7, 0}, {-1, 0}, {32767, 0}};
    for (const auto& [code, option] : cases) EXPECT_EQ(ResolutionOptionOf(code), option) << code;
}

TEST(ScreenResolution, TheFirstSelectedOptionGivesTheCodeAndNoneKeepsIt)
{
    struct Case {
        std::array<bool, 4> selected;
        // Comes back unchanged when no option is selected, even out of range, as the -1 row shows.
        int16_t current;
        int16_t code;
    };
    const Case cases[] = {
        {{true, false, false, false}, 0, 1},  {{false, true, false, false}, 7, 2},
        {{false, false, true, false}, 1, 3},  {{false, false, false, true}, 0, 4},
        {{false, true, false, true}, 0, 2}, // the first one tested wins
        {{false, false, false, false}, 3, 3}, {{false, false, false, false}, -1, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadResolutionChoice(c.selected, c.current), c.code);
}

class SaveResolution : public ::testing::Test {
protected:
    void SetUp() override { test::ResetStoreGlobals(); }
    void TearDown() override { test::ResetStoreGlobals(); }
    test::TempInstall install;
    ScriptedUi ui;
};

TEST_F(SaveResolution, WritesTheCodeAndConfirmsNamingTheUsualFolder)
{
    gSavedDefaults.TempDir = install.temp.string();
    // This is the code, not the option's index, and it is written as it stands.
    gMapResolution = 4;
    ui.Answer(vbOK);
    SaveResolutionToDefaultsFile();
    EXPECT_EQ(test::TempInstall::Read(install.temp / "UserDefaults.txt"),
              " ORVEX4 - User Default Values\r\n"
              " Screen Resolution (1=800x600  2=1024x768  3=1280x960  4=1280x1024)\r\n"
              " 4\r\n");
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, "The selected screen resolution has been saved to the\r\n"
                                  "'UserDefaults.txt' file in the '..\\ORVEX4\\TempFiles' folder");
    EXPECT_EQ(ui.Shown()[0].style, vbOKOnly);
    EXPECT_EQ(ui.Shown()[0].title, kProgramTitle);
    EXPECT_FALSE(gMapResolutionSet);
}

TEST_F(SaveResolution, AFailedWriteIsNotConfirmed)
{
    gSavedDefaults.TempDir = "";
    gMapResolution = 2;
    ui.Answer(vbOK); // the writer's own error box, and nothing after it
    SaveResolutionToDefaultsFile();
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_NE(ui.Shown()[0].text.find("could not be saved"), std::string::npos);
    EXPECT_EQ(ui.Pending(), 0u);
}

} // namespace
} // namespace orvex
