/*
 * Runs the main window's load on a temporary install and checks what it leaves in the store's
 * globals, the menus and the temporary-files folder. The load sets the flags of a new run, copies
 * defaults into the job options, takes the user's rights from the security file and switches menus
 * off through the registered hook. Each test prepares globals and files first, queues an answer
 * where a message box is expected, calls the load and then reads the results back. The last test
 * adds a second process that holds the folder.
 */
#include "app/startup.h"

#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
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
#include "support/writer_processes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <signal.h>

namespace orvex {
namespace {

class MenuSwitches : public MainWindowHooks {
public:
    // Keeps the last state for each menu name. A menu that was never switched has no entry, which
    // lets a test tell "left alone" from "switched on".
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
        // The hook points at a member of this fixture, so it is taken back before that member is
        // destroyed.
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
    // "Version " fills positions 0 to 7, so the search from 8 skips its own blank and would find
    // one left before a later number.
    EXPECT_EQ(VersionText().find(' ', 8), std::string::npos); // no blank before a number
}

TEST_F(StartupRecords, FlagsOptionsDateAndJobMenusOfANewRun)
{
    // The file lists whoever runs the tests as an editor, so the rights check gives the same
    // result on each machine.
    test::TempInstall::Write(install.program / "Authorised-Users.txt",
                             "ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\n" + GetWindowsUserName() + "\r\n");
    // The values set up here are the opposite of those expected after the load, so a flag the load
    // failed to touch would show up.
    gApplicationSaved = gBlankMinute = gMapResolutionSet = gPlanFromRoute = true;
    gLetters = gDigits = "";
    // The two defaults are copied into the job options under other names: 140 arrives in WSF and
    // 1.5 in ULF.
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
    // Counts the job menus and mnuSecuritySettings together, so a further menu switched by the
    // load would be noticed.
    EXPECT_EQ(menus.enabled_.size(), 25u);
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(StartupRecords, SecuritySettingsStaysOnForTheAdministratorOnly)
{
    // The blanks around the name show that the administrator's line is trimmed before it is
    // compared.
    test::TempInstall::Write(install.program / "Authorised-Users.txt",
                             "ADMINISTRATOR\r\n " + GetWindowsUserName() + " \r\nEDIT PRIVILEGES\r\n");
    MainWindowLoadRecords();
    EXPECT_TRUE(gIsAdministrator);
    // No entry means the load did not touch this menu, rather than that it switched it on.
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

// A start removes what programs that ended (killed, crashed) left hidden in the
// temporary-files folder; what a program holding the folder keeps there is its own, and
// the user's files stay.
TEST_F(StartupRecords, AStartRemovesTheHiddenFilesOfProgramsThatEndedNeverThoseOfOneHoldingTheFolder)
{
    test::TempInstall::Write(install.program / "Authorised-Users.txt", "ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\n");
    gDefaults.TempDir = install.temp.string();
    for (const char* name : {"Log.dat", ".profile", "Restrictions.html"})
        test::TempInstall::Write(install.temp / name, "the last run's");
    // Lists the names starting with a dot, leaving out the user's own .profile and the file that
    // marks the folder as in use, since neither is a leftover.
    const auto hidden = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(install.temp)) {
            const std::string name = entry.path().filename().string();
            if (name.front() == '.' && name != ".profile" && name != kFolderUseName) names.insert(name);
        }
        return names;
    };
    {
        test::HolderProcess other([&] {
            auto use = std::make_shared<FolderUse>(install.temp, "an analysis of KV999");
            WriteWorkingFile(install.temp / "ZELKOR.INP", "input\r\n");
            RemoveWorkingFile(install.temp / "ZELKOR.INP");
            RemoveAsSpareForAnyName(install.temp / "Restrictions.html");
            auto copy = std::make_shared<AtomicFile>(install.temp / "kva1.txt");
            copy->Writer().Write("half of a working copy");
            // The returned pair keeps the folder's use and the unfinished copy alive in the other
            // process; releasing them here would end the hold before the first load.
            return std::make_shared<std::pair<std::shared_ptr<FolderUse>, std::shared_ptr<AtomicFile>>>(use, copy);
        });
        ASSERT_TRUE(other.holding);
        const std::set<std::string> theirs = hidden();
        // The removed working file, the spared page and the unfinished copy leave three hidden
        // names. Without this check, an empty set would let the comparison after the load pass for
        // nothing.
        ASSERT_EQ(theirs.size(), 3u) << ::testing::PrintToString(theirs);
        MainWindowLoadRecords();
        EXPECT_EQ(hidden(), theirs);
        // SIGKILL cannot be caught, so no destructor tidies up in the other process and its hidden
        // files stay for the next start to find.
        kill(other.pid, SIGKILL);
    }
    MainWindowLoadRecords();
    EXPECT_TRUE(hidden().empty()) << ::testing::PrintToString(hidden());
    // Restrictions.html is not in this list because the other process took it away itself.
    for (const char* name : {"Log.dat", ".profile"}) EXPECT_TRUE(std::filesystem::exists(install.temp / name)) << name;
    EXPECT_TRUE(ui.Shown().empty());
}

} // namespace
} // namespace orvex
