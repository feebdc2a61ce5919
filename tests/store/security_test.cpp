#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "store/helpers.h"
#include "store/security.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <cctype>

namespace orvex {
namespace {

class Security : public ::testing::Test {
protected:
    void SetUp() override { test::ResetStoreGlobals(); }
    void TearDown() override { test::ResetStoreGlobals(); }
    void WriteSecurityFile(const std::string& content)
    {
        test::TempInstall::Write(install.program / "Authorised-Users.txt", content);
    }
    test::TempInstall install;
};

// The current user's name with its letter case turned round ("root" -> "ROOT", "Ann" -> "aNN").
std::string OtherCase(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                        : static_cast<char>(std::toupper(c));
    return out;
}

TEST_F(Security, RightsFollowTheSecurityFile)
{
    const std::string me = GetWindowsUserName();
    ASSERT_FALSE(me.empty());
    struct Case {
        std::string file;
        std::string openAccess;
        bool administrator;
        bool editor;
        std::string adminName;
    };
    const Case cases[] = {
        // The administrator, blanks around the name and in other letter case, not listed as an editor.
        {"ADMINISTRATOR\r\n   " + OtherCase(me) + "  \r\nEDIT PRIVILEGES\r\nsomeone\r\n", "", true, true,
         OtherCase(me)},
        // An editor only.
        {"ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\nsomeone\r\n  " + OtherCase(me) + " \r\nlast\r\n", "", false,
         true, "chief"},
        // Nobody.
        {"ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\nsomeone\r\n", "", false, false, "chief"},
        // A blank administrator line gives nothing without an open-access name.
        {"ADMINISTRATOR\r\n\r\nEDIT PRIVILEGES\r\n\r\n", "", false, false, ""},
        // The open-access name opens the program to every user.
        {"ADMINISTRATOR\r\nmerka\r\nEDIT PRIVILEGES\r\n", "MERKA", true, true, "merka"},
        {"ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\n", "MERKA", false, false, "chief"},
        // The name on the heading line counts as an editor's line too.
        {"ADMINISTRATOR\r\nchief\r\n" + me + "\r\n", "", false, true, "chief"},
        // Files too short to name an administrator give no rights.
        {"ADMINISTRATOR\r\n", "", false, false, ""},
        {"", "", false, false, ""},
        {"ADMINISTRATOR\n" + me, "", true, true, me}, // LF lines, no final line break
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::ResetStoreGlobals();
        gAdminUserName = "previous";
        gIsAdministrator = true;
        gDefaults.OpenAccessName = c.openAccess;
        WriteSecurityFile(c.file);
        CheckUserAuthorisation();
        EXPECT_EQ(gIsAdministrator, c.administrator);
        EXPECT_EQ(gEditPrivilege, c.editor);
        EXPECT_EQ(gAdminUserName, c.adminName);
    }
}

TEST_F(Security, AMissingSecurityFileIsReportedAndGivesNoRights)
{
    gIsAdministrator = true;
    gEditPrivilege = true;
    ScriptedUi ui;
    ui.Answer(vbOK).Answer(vbOK);
    CheckUserAuthorisation();
    EXPECT_FALSE(gIsAdministrator);
    EXPECT_FALSE(gEditPrivilege);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].title, "ORVEX: Missing Security File Error");
    EXPECT_EQ(ui.Shown()[0].style, vbExclamation + vbOKOnly);
    EXPECT_EQ(ui.Shown()[0].text, "The security file 'Authorised-Users.txt' is missing.\r\n"
                                  "You will not be permitted to edit any of the databases.\r\n"
                                  "Please see the Database Administrator or contact Varden.");

    // The later refusal names no administrator.
    ShowNotAuthorisedMessage();
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[1].title, "WARNING! Unauthorised Edit Privileges");
    EXPECT_EQ(ui.Shown()[1].style, vbExclamation + vbOKOnly);
    EXPECT_EQ(ui.Shown()[1].text, "You are not authorised to make changes to the ORVEX database!\r\n"
                                  "Please see your Database Administrator (UserName = )");
}

TEST_F(Security, AFolderInPlaceOfTheFileCountsAsMissing)
{
    std::filesystem::create_directories(install.program / "Authorised-Users.txt");
    ScriptedUi ui;
    ui.Answer(vbOK);
    CheckUserAuthorisation();
    EXPECT_EQ(ui.Shown().size(), 1u);
    EXPECT_FALSE(gEditPrivilege);
}

TEST_F(Security, TheRefusalQuotesTheAdministrator)
{
    WriteSecurityFile("ADMINISTRATOR\r\n  Chief \r\nEDIT PRIVILEGES\r\n");
    CheckUserAuthorisation();
    ScriptedUi ui;
    ui.Answer(vbOK);
    ShowNotAuthorisedMessage();
    EXPECT_EQ(ui.MessageTexts().at(0), "You are not authorised to make changes to the ORVEX database!\r\n"
                                       "Please see your Database Administrator (UserName = Chief)");
}

} // namespace
} // namespace orvex
