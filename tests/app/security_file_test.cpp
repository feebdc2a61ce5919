#include "app/security_file.h"

#include "platform/record_file.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

class SecurityFile : public ::testing::Test {
protected:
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
    const Case cases[] = {
        {"ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\n  ann \r\n\r\n   \r\nbob\r\nann\r\n", {"ann ", "bob", "ann"}},
        {"ADMINISTRATOR\nchief\nEDIT PRIVILEGES\nann\n", {"ann"}},  // LF only
        {"ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\n", {}},     // three lines
        {"ADMINISTRATOR\r\nchief\r\n", {}},                       // under three lines
        {"", {}},
    };
    for (const Case& c : cases) {
        test::TempInstall::Write(File(), c.content);
        const SecurityFileEditors read = ReadEditorNames();
        EXPECT_EQ(read.state, SecurityFileState::Read) << c.content;
        EXPECT_EQ(read.names, c.editors) << c.content;
    }
}

TEST_F(SecurityFile, AMissingFileHasNoEditorsButAnUnreadableOneIsAnError)
{
    EXPECT_EQ(ReadEditorNames().state, SecurityFileState::Missing);
    std::filesystem::create_directories(File()); // there, but not a file that can be read
    const SecurityFileEditors read = ReadEditorNames();
    EXPECT_EQ(read.state, SecurityFileState::Unreadable);
    EXPECT_TRUE(read.names.empty());
}

TEST_F(SecurityFile, WrittenWholeInOrderAndReadBackTheSame)
{
    WriteSecurityFile("  chief ", {" ann", "bob  ", "ann"});
    EXPECT_EQ(test::TempInstall::Read(File()), "ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\nann\r\nbob\r\nann\r\n");
    EXPECT_EQ(ReadEditorNames().names, (std::vector<std::string>{"ann", "bob", "ann"}));

    WriteSecurityFile("chief", {}); // an empty list: exactly three lines
    EXPECT_EQ(test::TempInstall::Read(File()), "ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\n");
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
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(install.program)) ++files;
    EXPECT_EQ(files, 1u);
}

} // namespace
} // namespace orvex
