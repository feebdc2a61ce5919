#include "platform/atomic_file.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

class AtomicReplace : public ::testing::Test {
protected:
    void TearDown() override { SetWriteFault(nullptr); }
    test::TempInstall install;
};

TEST_F(AtomicReplace, ReplacesWholeAndLeavesNoTemporaryFile)
{
    const auto file = install.database / "KVL1.txt";
    test::TempInstall::Write(file, "old\r\n");
    ReplaceFile(file, "new\r\n");
    EXPECT_EQ(test::TempInstall::Read(file), "new\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(install.database), {}), 2); // + Application
}

TEST_F(AtomicReplace, AFailedWriteLeavesTheOldFileWhole)
{
    const auto file = install.database / "KVL1.txt";
    test::TempInstall::Write(file, "\"old\"\r\n");
    int writes = 0;
    SetWriteFault([&](const std::filesystem::path& p) { return p.filename() != "KVL1.txt" && ++writes > 1; });
    {
        AtomicFile replacement(file);
        replacement.Writer().WriteLine("\"first\"");
        EXPECT_THROW(replacement.Writer().WriteLine("\"second\""), FileWriteError);
    }
    EXPECT_EQ(test::TempInstall::Read(file), "\"old\"\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(install.database), {}), 2);
}

TEST_F(AtomicReplace, FilesCommittedTogetherChangeTogetherOrNotAtAll)
{
    const auto a = install.database / "KVL1.txt";
    const auto b = install.database / "KVL2.txt";
    test::TempInstall::Write(a, "a-old");
    test::TempInstall::Write(b, "b-old");
    {
        AtomicFile newA(a), newB(b);
        newA.Writer().Write("a-new");
        newB.Writer().Write("b-new");
        SetWriteFault([&](const std::filesystem::path& p) { return p == a; }); // the first rename fails
        EXPECT_THROW(CommitTogether({&newA, &newB}), FileWriteError);
    }
    EXPECT_EQ(test::TempInstall::Read(a), "a-old");
    EXPECT_EQ(test::TempInstall::Read(b), "b-old");

    SetWriteFault([&](const std::filesystem::path& p) { return p == b; }); // the second rename fails
    {
        AtomicFile newA(a), newB(b);
        newA.Writer().Write("a-new");
        newB.Writer().Write("b-new");
        try {
            CommitTogether({&newA, &newB});
            FAIL() << "a failed rename was not reported";
        } catch (const FileWriteError& e) {
            EXPECT_EQ(e.file, b);
        }
    }
    // The file replaced before the failure has been put back, and no second name is left.
    EXPECT_EQ(test::TempInstall::Read(a), "a-old");
    EXPECT_EQ(test::TempInstall::Read(b), "b-old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(install.database), {}), 3);
    SetWriteFault(nullptr);
    {
        AtomicFile newA(a), newB(b);
        newA.Writer().Write("a-new");
        newB.Writer().Write("b-new");
        CommitTogether({&newA, &newB});
    }
    EXPECT_EQ(test::TempInstall::Read(a), "a-new");
    EXPECT_EQ(test::TempInstall::Read(b), "b-new");
}

} // namespace
} // namespace orvex
