#include "platform/folder_lock.h"
#include "platform/record_file.h"
#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "support/temp_install.h"
#include "support/writer_processes.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <unistd.h>

namespace orvex {
namespace {

std::string ThisHost()
{
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override { SetFolderLockTimes(std::chrono::milliseconds(300), std::chrono::seconds(0)); }
    void TearDown() override
    {
        SetFolderLockTimes(std::chrono::milliseconds(0), std::chrono::seconds(0));
        EXPECT_EQ(ui.Pending(), 0u);
    }
    std::filesystem::path LockFile() const { return install.database / kFolderLockName; }
    // A lock file as another writer leaves it.
    void WriteLock(const std::string& user, const std::string& host, long process, long long since) const
    {
        test::TempInstall::Write(LockFile(), user + "\n" + host + "\n" + std::to_string(process) + "\n" +
                                                 std::to_string(since) + "\n7\n");
        // The file's own time says the same, as it does for a lock file written then.
        std::filesystem::last_write_time(
            LockFile(), std::filesystem::file_time_type::clock::now() - std::chrono::seconds(Now() - since));
    }
    static long long Now() { return static_cast<long long>(std::time(nullptr)); }

    test::TempInstall install;
    ScriptedUi ui;
};

TEST_F(FolderLockTest, TheLockFileNamesTheWriterWhileHeldAndGoesWithTheOutermostHold)
{
    {
        const FolderLock outer(install.database);
        ASSERT_TRUE(std::filesystem::exists(LockFile()));
        const std::vector<std::string> lines = ReadAllLines(LockFile());
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[0], GetWindowsUserName());
        EXPECT_EQ(lines[1], ThisHost());
        EXPECT_EQ(lines[2], std::to_string(getpid()));
        EXPECT_NEAR(std::stoll(lines[3]), Now(), 5);
        {
            const FolderLock inner(install.database / "." / "Application" / ".."); // the same folder, spelt otherwise
            EXPECT_TRUE(HoldsFolderLock(install.database));
        }
        EXPECT_TRUE(std::filesystem::exists(LockFile())) << "the inner hold let go of the outer one's lock";
    }
    EXPECT_FALSE(std::filesystem::exists(LockFile()));
    EXPECT_FALSE(HoldsFolderLock(install.database));
}

TEST_F(FolderLockTest, AReadHoldInsideAWriteHoldIsSatisfiedAndAWriteInsideAReadHoldIsRefused)
{
    {
        const FolderLock write(install.database);
        { const FolderLock read(install.database, LockKind::Read); }
        EXPECT_TRUE(HoldsFolderLock(install.database)) << "the read hold let go of the write hold";
    }
    EXPECT_FALSE(HoldsFolderLock(install.database));
    {
        const FolderLock read(install.database, LockKind::Read);
        EXPECT_THROW(FolderLock(install.database, LockKind::Write), std::logic_error);
        EXPECT_TRUE(HoldsFolderLock(install.database)) << "the refused write let go of the read hold";
    }
    EXPECT_FALSE(HoldsFolderLock(install.database));
}

TEST_F(FolderLockTest, AFolderThatDoesNotExistIsNotLockedAndNothingIsCreated)
{
    const std::filesystem::path missing = install.root / "NoSuchFolder";
    { const FolderLock lock(missing); }
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(FolderLockTest, ALiveWritersLockIsWaitedForThenRefusedNamingItsUserAndHost)
{
    WriteLock("KTAYLOR", "PC-17", 4242, Now());
    const auto started = std::chrono::steady_clock::now();
    try {
        const FolderLock lock(install.database);
        FAIL() << "the lock of a live writer was taken";
    } catch (const FolderBusyError& e) {
        EXPECT_EQ(e.holder.user, "KTAYLOR");
        EXPECT_EQ(e.holder.host, "PC-17");
        EXPECT_NE(std::string(e.what()).find("KTAYLOR on host PC-17 (since "), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Nothing has been changed"), std::string::npos);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    EXPECT_TRUE(std::filesystem::exists(LockFile())) << "another writer's lock was removed";

    // Once that writer lets go, the next try gets it.
    std::filesystem::remove(LockFile());
    { const FolderLock lock(install.database); }
    EXPECT_FALSE(std::filesystem::exists(LockFile()));
}

TEST_F(FolderLockTest, ALockLeftBehindIsTakenOverAndTheBoxNamesWhoHeldIt)
{
    struct Case {
        const char* what;
        std::string host;
        long process;
        long long age;
        const char* reason;
    };
    const Case cases[] = {
        {"its process has ended on this host", ThisHost(), test::EndedProcess(), 5, "its program is no longer running"},
        {"older than the limit, on another host", "PC-17", 4242, 3600, "it is older than 10 minutes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLock("KTAYLOR", c.host, c.process, Now() - c.age);
        ui.Answer(vbOK);
        {
            const FolderLock lock(install.database);
            EXPECT_EQ(ReadAllLines(LockFile()).at(2), std::to_string(getpid()));
        }
        ASSERT_EQ(ui.Shown().size(), 1u);
        const std::string& text = ui.Shown().back().text;
        EXPECT_NE(text.find("locked by KTAYLOR on host " + c.host), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_NE(text.find("taken over"), std::string::npos) << text;
        EXPECT_FALSE(std::filesystem::exists(LockFile()));
        ui.Clear();
    }
}

TEST_F(FolderLockTest, ATakeOverWhileAnotherFolderIsHeldIsToldOnceNoLockIsHeld)
{
    WriteLock("KTAYLOR", ThisHost(), test::EndedProcess(), Now());
    ui.Answer(vbOK);
    {
        const FolderLock first(install.temp);
        const FolderLock second(install.database);
        EXPECT_TRUE(ui.Shown().empty()) << "a box waited for the user while a lock was held";
    }
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_NE(ui.Shown()[0].text.find("locked by KTAYLOR"), std::string::npos);
}

TEST_F(FolderLockTest, ALiveWriterOfThisHostKeepsItsLockHoweverSlow)
{
    // The parent of this process runs on: its lock is not taken over while young.
    WriteLock("KTAYLOR", ThisHost(), static_cast<long>(getppid()), Now() - 30);
    EXPECT_THROW(FolderLock{install.database}, FolderBusyError);
}

// The proof that only one writer at a time is inside: each adds one to a number in a
// file, read and rewritten under the lock, and no addition may be lost.
TEST_F(FolderLockTest, WritersInSeveralProcessesNeverLoseAnUpdate)
{
    SetFolderLockTimes(std::chrono::milliseconds(20000), std::chrono::seconds(0));
    const std::filesystem::path counter = install.database / "counter.txt";
    test::TempInstall::Write(counter, "0");
    constexpr int kWriters = 4, kEach = 40;
    const auto reports = test::RunInProcesses(kWriters, [&](int, std::vector<std::string>& report, auto&) {
        for (int k = 0; k < kEach; ++k) {
            const FolderLock lock(install.database);
            const long value = std::stol(ReadWholeFile(counter));
            const std::filesystem::path next = counter.string() + ".next";
            test::TempInstall::Write(next, std::to_string(value + 1));
            std::filesystem::rename(next, counter);
        }
        report.push_back("done");
    });
    for (const auto& report : reports) EXPECT_EQ(report, std::vector<std::string>{"done"});
    EXPECT_EQ(ReadWholeFile(counter), std::to_string(kWriters * kEach));
    EXPECT_FALSE(std::filesystem::exists(LockFile()));
}

} // namespace
} // namespace orvex
