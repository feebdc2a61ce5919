#include "app/security_file.h"

#include "platform/record_file.h"
#include "platform/scripted_ui.h"
#include "store/security.h"
#include "store/store_globals.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

class SecurityFile : public ::testing::Test {
protected:
    // The fault outlives a test that stops early, so it is cleared here or later tests would fail
    // to write.
    void TearDown() override { SetWriteFault(nullptr); }
    std::filesystem::path File() const { return install.program / "Authorised-Users.txt"; }
    test::TempInstall install;
};

TEST_F(SecurityFile, EditorLinesAreReadFromLineFourWithoutLeadingBlanksOrEmptyLines)
{
    struct Case {
        std::string content;
        std::vector<std::string> editors;
    };
    // The first row shows that leading blanks go but trailing ones stay ("  ann " gives "ann "),
    // that a line of blanks counts as empty, and that a repeated name is kept in its place.
    const Case cases[] = {
        {"ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\n  ann \r\n\r\n   \r\nbob\r\nann\r\n", {"ann ", "bob", "ann"}},
        {"ADMINISTRATOR\nchief\nEDIT PRIVILEGES\nann\n", {"ann"}}, // LF only
        {"ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\n", {}},     // three lines
        {"ADMINISTRATOR\r\nchief\r\n", {}},                        // under three lines
        {"", {}},
    };
    for (const Case& c : cases) {
        test::TempInstall::Write(File(), c.content);
        const SecurityFileEditors read = ReadEditorNames();
        // Even an empty file counts as read, so a file without editors is not mistaken for a
        // missing one.
        EXPECT_EQ(read.state, SecurityFileState::Read) << c.content;
        EXPECT_EQ(read.names, c.editors) << c.content;
    }
}

TEST_F(SecurityFile, AMissingFileHasNoEditorsButAnUnreadableOneIsAnError)
{
    EXPECT_EQ(ReadEditorNames().state, SecurityFileState::Missing);
    // A folder under the file's name exists but cannot be opened as text, which gives the
    // unreadable state without changing permissions.
    std::filesystem::create_directories(File()); // there, but not a file that can be read
    const SecurityFileEditors read = ReadEditorNames();
    EXPECT_EQ(read.state, SecurityFileState::Unreadable);
    EXPECT_TRUE(read.names.empty());
}

TEST_F(SecurityFile, WrittenWholeInOrderAndReadBackTheSame)
{
    // The writer trims both ends, unlike the reader: "bob  " is stored as "bob". The second "ann"
    // is kept.
    WriteSecurityFile("  chief ", {" ann", "bob  ", "ann"});
    EXPECT_EQ(test::TempInstall::Read(File()), "ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\nann\r\nbob\r\nann\r\n");
    EXPECT_EQ(ReadEditorNames().names, (std::vector<std::string>{"ann", "bob", "ann"}));

    WriteSecurityFile("chief", {}); // an empty list: exactly three lines
    EXPECT_EQ(test::TempInstall::Read(File()), "ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\n");
}

TEST_F(SecurityFile, ANameWithALineBreakStaysOneName)
{
    // A break inside a name would split it into two editors on the next read. Each break becomes
    // one blank, with "\r\n" counted as one, and the break at the end of "chief" is trimmed away.
    WriteSecurityFile("chief\r\n", {"ann\nlee", "bob\r\nday", "cy\rro"});
    EXPECT_EQ(test::TempInstall::Read(File()),
              "ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\nann lee\r\nbob day\r\ncy ro\r\n");
    EXPECT_EQ(ReadEditorNames().names, (std::vector<std::string>{"ann lee", "bob day", "cy ro"}));
}

TEST_F(SecurityFile, AFailedWriteLeavesTheOldFileWhole)
{
    const std::string old = "ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\nann\r\nbob\r\n";
    test::TempInstall::Write(File(), old);
    SetWriteFault([](const std::filesystem::path&) { return true; });
    EXPECT_THROW(WriteSecurityFile("chief", {"carol"}), FileWriteError);
    SetWriteFault(nullptr);
    EXPECT_EQ(test::TempInstall::Read(File()), old);
    // Nothing half-written is left beside it.
    size_t files = 0;
    // The program folder holds just the security file here, so a leftover temporary file would
    // raise the count to 2.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(install.program)) ++files;
    EXPECT_EQ(files, 1u);
}

} // namespace
} // namespace orvex

namespace orvex {
namespace {

// The access-privileges form's load and save, on a program folder of the test's own.
class AccessPrivilegesFile : public ::testing::Test {
protected:
    void SetUp() override { test::ResetStoreGlobals(); }
    void TearDown() override
    {
        SetWriteFault(nullptr);
        test::ResetStoreGlobals();
    }
    std::filesystem::path File() const { return install.program / "Authorised-Users.txt"; }
    test::TempInstall install;
    ScriptedUi ui;
};

TEST_F(AccessPrivilegesFile, AMissingFileListsNobodyAndTheSaveCreatesIt)
{
    const std::optional<std::vector<std::string>> editors = EditorNamesForForm();
    // An optional that holds an empty list means there are no editors; an empty optional means the
    // file could not be read.
    ASSERT_TRUE(editors);
    EXPECT_TRUE(editors->empty());
    // The save goes by this flag, not by the name passed to it.
    gIsAdministrator = true;
    EXPECT_TRUE(SaveAuthorisedUsers("chief", {}));
    EXPECT_EQ(test::TempInstall::Read(File()), "ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\n");
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(AccessPrivilegesFile, AnUnreadableFileIsNamedAndGivesNoList)
{
    std::filesystem::create_directories(File());
    ui.Answer(vbOK);
    EXPECT_FALSE(EditorNamesForForm());
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_NE(ui.Shown()[0].text.find(File().string()), std::string::npos);
}

TEST_F(AccessPrivilegesFile, OnlyTheAdministratorOfTheRunSaves)
{
    const std::string old = "ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\nann\r\n";
    test::TempInstall::Write(File(), old);
    // Knowing the administrator's name is not enough either, since gIsAdministrator is not set in
    // this test.
    gAdminUserName = "chief";
    gEditPrivilege = true; // an editor is not enough
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveAuthorisedUsers("mallory", {"mallory"}));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].title, "WARNING! Unauthorised Edit Privileges");
    EXPECT_EQ(test::TempInstall::Read(File()), old);
}

TEST_F(AccessPrivilegesFile, AFailedSaveNamesTheFileAndKeepsTheOldOne)
{
    const std::string old = "ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\nann\r\n";
    test::TempInstall::Write(File(), old);
    gIsAdministrator = true;
    SetWriteFault([](const std::filesystem::path&) { return true; });
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveAuthorisedUsers("chief", {"bob"}));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_NE(ui.Shown()[0].text.find(File().string()), std::string::npos);
    EXPECT_NE(ui.Shown()[0].text.find("left as it was"), std::string::npos);
    EXPECT_EQ(test::TempInstall::Read(File()), old);
}

} // namespace
} // namespace orvex
