#include "app/startup.h"

#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "store/form_hooks.h"
#include "store/form_helpers.h"
#include "store/job.h"
#include "store/security.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "store/structure.h"
#include "store/working_copy.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <map>

namespace orvex {
namespace {

class MenuSwitches : public MainWindowHooks {
public:
    void SetMenuEnabled(const std::string& menuName, bool enabled) override { enabled_[menuName] = enabled; }
    std::map<std::string, bool> enabled_;
};

class StartupRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetStoreGlobals();
        RegisterMainWindow(&menus);
    }
    void TearDown() override
    {
        RegisterMainWindow(nullptr);
        test::ResetStoreGlobals();
    }
    test::TempInstall install;
    MenuSwitches menus;
    ScriptedUi ui;
};

TEST(Startup, VersionTextJoinsThePlainNumbers)
{
    const ProgramVersion v = Version();
    EXPECT_EQ(VersionText(),
              "Version " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision));
    EXPECT_EQ(VersionText().find(' ', 8), std::string::npos); // no blank before a number
}

TEST_F(StartupRecords, FlagsOptionsDateAndJobMenusOfANewRun)
{
    test::TempInstall::Write(install.program / "Authorised-Users.txt",
                             "ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\n" + GetWindowsUserName() + "\r\n");
    gApplicationSaved = gBlankMinute = gMapResolutionSet = gPlanFromRoute = true;
    gLetters = gDigits = "";
    gDefaults.workingoverstress = 140;
    gDefaults.UltimateLimitState = 1.5;
    gJobOptions.ForwardPass = false;
    gJobOptions.ApplyVehFactor = true;
    gJobOptions.StopAtRestricted = true; // not the start-up's to change

    MainWindowLoadRecords();

    EXPECT_FALSE(gApplicationSaved || gBlankMinute || gMapResolutionSet || gPlanFromRoute);
    EXPECT_TRUE(gNewApplicationPending);
    EXPECT_TRUE(gShowLoadProgress);
    EXPECT_EQ(gLetters, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(gDigits, "1234567890");
    EXPECT_EQ(gJobOptions.WSF, 140);
    EXPECT_EQ(gJobOptions.ULF, 1.5);
    EXPECT_TRUE(gJobOptions.ForwardPass);
    EXPECT_FALSE(gJobOptions.ApplyVehFactor);
    EXPECT_TRUE(gJobOptions.StopAtRestricted);
    EXPECT_EQ(gJobID.JobIDDate, TodayDateText());
    // An editor, not the administrator: no Security Settings.
    EXPECT_TRUE(gEditPrivilege);
    EXPECT_FALSE(gIsAdministrator);
    EXPECT_EQ(menus.enabled_.at("mnuSecuritySettings"), false);
    for (const NamedCaption& item : kJobMenus) EXPECT_EQ(menus.enabled_.at(item.name), false) << item.name;
    EXPECT_EQ(menus.enabled_.size(), 25u);
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(StartupRecords, SecuritySettingsStaysOnForTheAdministratorOnly)
{
    test::TempInstall::Write(install.program / "Authorised-Users.txt",
                             "ADMINISTRATOR\r\n " + GetWindowsUserName() + " \r\nEDIT PRIVILEGES\r\n");
    MainWindowLoadRecords();
    EXPECT_TRUE(gIsAdministrator);
    EXPECT_EQ(menus.enabled_.count("mnuSecuritySettings"), 0u);
}

TEST_F(StartupRecords, AMissingSecurityFileIsReportedAndStartUpGoesOnWithoutRights)
{
    ui.Answer(vbOK);
    MainWindowLoadRecords();
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].title, "ORVEX: Missing Security File Error"); // the rights check's box
    EXPECT_FALSE(gIsAdministrator || gEditPrivilege);
    EXPECT_EQ(menus.enabled_.at("mnuSecuritySettings"), false);
    EXPECT_TRUE(gNewApplicationPending); // the load went on
}

} // namespace
} // namespace orvex
