#include "platform/atomic_file.h"
#include "platform/folder_journal.h"
#include "platform/folder_lock.h"
#include "platform/record_file.h"
#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "support/temp_install.h"
#include "support/writer_processes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orvex {
namespace {

std::string ThisHost()
{
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

long long Now() { return static_cast<long long>(std::time(nullptr)); }

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override { SetFolderLockTimes(std::chrono::milliseconds(300), std::chrono::seconds(0)); }
    void TearDown() override
    {
        SetFolderLockTimes(std::chrono::milliseconds(0), std::chrono::seconds(0));
        SetFolderLockClock(nullptr);
        ForceFolderLockFallback(false);
        EXPECT_EQ(ui.Pending(), 0u);
    }
    std::filesystem::path LockFile() const { return install.database / kFolderLockName; }
    // A lock file's text as another writer leaves it.
    void WriteLock(const std::string& user, const std::string& host, long process, long long since) const
    {
        test::TempInstall::Write(LockFile(), user + "\n" + host + "\n" + std::to_string(process) + "\n" +
                                                 std::to_string(since) + "\n7\n");
        // The file's own time says the same, as it does for a lock file written then.
        std::filesystem::last_write_time(LockFile(), std::filesystem::file_time_type::clock::now() -
                                                         std::chrono::seconds(Now() - since));
    }
    // A child process holding the database folder's lock of `kind`.
    std::unique_ptr<test::HolderProcess> Holder(LockKind kind = LockKind::Write) const
    {
        const std::filesystem::path folder = install.database;
        auto holder = std::make_unique<test::HolderProcess>(
            [folder, kind] { return std::make_shared<FolderLock>(folder, kind); });
        EXPECT_TRUE(holder->holding);
        return holder;
    }
    // Whether another process could take the lock of `kind` now.
    bool FreeForAnotherProcess(LockKind kind = LockKind::Write) const
    {
        const test::HolderProcess other([this, kind] { return std::make_shared<FolderLock>(install.database, kind); });
        return other.holding;
    }
    // How many descriptors of this process are open on the lock file.
    int LockFileOpen() const
    {
        int open = 0;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            if (std::filesystem::read_symlink(fd.path(), ec) == LockFile()) ++open;
        }
        return open;
    }

    test::TempInstall install;
    ScriptedUi ui;
};

TEST_F(FolderLockTest, TheLockFileNamesTheWriterAndStaysWhileTheLockGoesWithTheOutermostHold)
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
        EXPECT_FALSE(FreeForAnotherProcess()) << "the inner hold let go of the outer one's lock";
        EXPECT_FALSE(FreeForAnotherProcess(LockKind::Read)) << "a reader came in while a writer held the folder";
    }
    EXPECT_FALSE(HoldsFolderLock(install.database));
    // Another writer waiting on the file would hold a lock nobody else sees, were it removed.
    EXPECT_TRUE(std::filesystem::exists(LockFile()));
    EXPECT_TRUE(FreeForAnotherProcess());
}

TEST_F(FolderLockTest, AReadHoldInsideAWriteHoldIsSatisfiedAndAWriteInsideAReadHoldIsRefused)
{
    {
        const FolderLock write(install.database);
        {
            const FolderLock read(install.database, LockKind::Read);
        }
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

TEST_F(FolderLockTest, ReadersShareTheFolderAndKeepWritersOut)
{
    const auto reader = Holder(LockKind::Read);
    EXPECT_TRUE(FreeForAnotherProcess(LockKind::Read));
    EXPECT_FALSE(FreeForAnotherProcess(LockKind::Write));
    EXPECT_THROW(FolderLock(install.database), FolderBusyError);
    reader->LetGo();
    EXPECT_TRUE(FreeForAnotherProcess(LockKind::Write));
}

// A folder named in another letter case than it exists in (a setting typed so) is that
// folder, and its lock is the one every other user takes.
TEST_F(FolderLockTest, AFolderNamedInAnotherLetterCaseIsLockedAsItExists)
{
    const std::filesystem::path otherCase = install.root / "DATABASE";
    for (const LockKind kind : {LockKind::Write, LockKind::Read}) {
        const FolderLock lock(otherCase, kind);
        EXPECT_TRUE(HoldsFolderLock(install.database));
        EXPECT_FALSE(FreeForAnotherProcess(LockKind::Write));
    }
    EXPECT_FALSE(std::filesystem::exists(otherCase));
}

// A run's reads each hold the folder shared, as any read does, and nothing is held
// between them or after the run, however its holds and its end interleave.
TEST_F(FolderLockTest, ARunsReadsEachHoldTheFolderSharedAndNothingBetweenThem)
{
    {
        const FolderLockRun run;
        for (int read = 1; read <= 3; ++read) {
            SCOPED_TRACE("read " + std::to_string(read));
            {
                const FolderLock lock(install.database, LockKind::Read);
                EXPECT_TRUE(HoldsFolderLock(install.database));
                EXPECT_FALSE(FreeForAnotherProcess(LockKind::Write));
                EXPECT_TRUE(FreeForAnotherProcess(LockKind::Read));
            }
            EXPECT_FALSE(HoldsFolderLock(install.database));
            EXPECT_TRUE(FreeForAnotherProcess(LockKind::Write)) << "the folder stayed locked between two reads";
        }
        // A write in the run is locked as any write, and the run's reads go on after it.
        {
            const FolderLock write(install.database);
            EXPECT_FALSE(FreeForAnotherProcess(LockKind::Read));
        }
        {
            const FolderLockRun nested;
            const FolderLock read(install.database, LockKind::Read);
            EXPECT_FALSE(FreeForAnotherProcess(LockKind::Write));
        }
        EXPECT_TRUE(FreeForAnotherProcess(LockKind::Write));
    }
    EXPECT_EQ(LockFileOpen(), 0) << "the lock file stayed open after the run";

    // A read that outlives its run holds the folder until it ends.
    auto run = std::make_optional<FolderLockRun>();
    auto read = std::make_unique<FolderLock>(install.database, LockKind::Read);
    run.reset();
    EXPECT_FALSE(FreeForAnotherProcess(LockKind::Write));
    read.reset();
    EXPECT_TRUE(FreeForAnotherProcess(LockKind::Write));
    EXPECT_EQ(LockFileOpen(), 0);
}

// Somebody deletes the lock file between two reads of a run, and another writer makes
// and holds a new one: the run's next read locks the new file, so it waits for that
// writer, and keeps the next one out.
TEST_F(FolderLockTest, ALockFileReplacedBetweenTheReadsOfARunIsTheOneLockedNext)
{
    const FolderLockRun run;
    {
        const FolderLock read(install.database, LockKind::Read);
    }
    std::filesystem::remove(LockFile());
    auto writer = Holder();
    EXPECT_THROW(FolderLock(install.database, LockKind::Read), FolderBusyError);
    writer->LetGo();
    const FolderLock read(install.database, LockKind::Read);
    EXPECT_FALSE(FreeForAnotherProcess(LockKind::Write)) << "the read locked the deleted lock file";
}

// A child forked while its parent reads in a run takes a hold of its own: the parent's
// end of its read does not end the child's.
TEST_F(FolderLockTest, AChildForkedDuringARunHoldsTheFolderOnItsOwn)
{
    const FolderLockRun run;
    std::unique_ptr<test::HolderProcess> child;
    {
        const FolderLock read(install.database, LockKind::Read);
        child = Holder(LockKind::Read);
    }
    EXPECT_FALSE(FreeForAnotherProcess(LockKind::Write)) << "the parent's read let go of the child's";
    child->LetGo();
    EXPECT_TRUE(FreeForAnotherProcess(LockKind::Write));
}

// A writer waiting behind a reader keeps the readers that come after it out, so a stream
// of readers (a route's structures among them) cannot keep it out for ever.
TEST_F(FolderLockTest, AWriterWaitingBehindAReaderKeepsLaterReadersOut)
{
    for (const bool inRun : {false, true}) {
        SCOPED_TRACE(inRun ? "the reads of a run" : "single reads");
        std::optional<FolderLockRun> run;
        if (inRun) run.emplace();
        {
            const FolderLock before(install.database, LockKind::Read);
        }
        // The writer is started first, so it holds nothing of the reader's, and told
        // to go once the reader holds the folder.
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        const pid_t writer = fork();
        if (writer == 0) {
            close(go[1]);
            char c;
            if (read(go[0], &c, 1) != 1) _exit(2);
            SetFolderLockTimes(std::chrono::milliseconds(20000), std::chrono::seconds(0));
            try {
                const FolderLock lock(install.database);
            } catch (const std::exception&) {
                _exit(1);
            }
            _exit(0);
        }
        close(go[0]);
        auto reader = Holder(LockKind::Read);
        (void)!write(go[1], "g", 1);
        close(go[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the writer is waiting by now
        EXPECT_THROW(FolderLock(install.database, LockKind::Read), FolderBusyError);
        reader->LetGo();
        int status = 0;
        waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the waiting writer never got in";
        const FolderLock after(install.database, LockKind::Read);
    }
}

TEST_F(FolderLockTest, AFolderThatDoesNotExistIsNotLockedAndNothingIsCreated)
{
    const std::filesystem::path missing = install.root / "NoSuchFolder";
    {
        const FolderLock lock(missing);
    }
    {
        const FolderLock lock(missing, LockKind::Read);
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(FolderLockTest, ALiveWritersLockIsWaitedForThenRefusedNamingItsUserAndHost)
{
    auto holder = Holder();
    const auto started = std::chrono::steady_clock::now();
    try {
        const FolderLock lock(install.database);
        FAIL() << "the lock of a live writer was taken";
    } catch (const FolderBusyError& e) {
        EXPECT_EQ(e.holder.user, GetWindowsUserName());
        EXPECT_EQ(e.holder.host, ThisHost());
        EXPECT_EQ(e.holder.process, static_cast<long>(holder->pid));
        EXPECT_NE(std::string(e.what()).find(GetWindowsUserName() + " on host " + ThisHost() + " (since "),
                  std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("Nothing has been changed"), std::string::npos);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    EXPECT_FALSE(HoldsFolderLock(install.database));

    // Once that writer lets go, the next try gets it at once.
    holder->LetGo();
    SetFolderLockTimes(std::chrono::milliseconds(5000), std::chrono::seconds(0));
    const auto again = std::chrono::steady_clock::now();
    {
        const FolderLock lock(install.database);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::milliseconds(1000));
}

// Whatever a lock file says decides nothing: only whether its holder's system lock is held.
TEST_F(FolderLockTest, ALockFilesTextDecidesNothing)
{
    struct Case {
        const char* what;
        std::string host;
        long process;
        long long since;
    };
    const Case cases[] = {
        {"its process has ended on this host", ThisHost(), test::EndedProcess(), Now() - 5},
        {"a live process of this host, dated now", ThisHost(), static_cast<long>(getppid()), Now()},
        {"an hour old, on another host", "PC-17", 4242, Now() - 3600},
        {"dated a day in the future", "PC-17", 4242, Now() + 86400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nobody holds the lock: free at once, and nothing to tell.
        WriteLock("KTAYLOR", c.host, c.process, c.since);
        {
            const FolderLock lock(install.database);
        }
        EXPECT_TRUE(ui.Shown().empty());

        // A live holder keeps it, though its file says it is gone, and this taker's clock
        // runs an hour ahead.
        auto holder = Holder();
        WriteLock("KTAYLOR", c.host, c.process, c.since);
        SetFolderLockClock([] { return Now() + 3600; });
        EXPECT_THROW(FolderLock{install.database}, FolderBusyError);
        SetFolderLockClock(nullptr);
        EXPECT_TRUE(ui.Shown().empty()) << "a live writer's lock was taken over";
    }
}

// A holder stopped for longer than the wait (a suspended laptop, a frozen virtual
// machine) is waited for and refused, never taken over: when it runs again, its change is
// made under the lock it still holds, and nothing it or the other did is lost.
TEST_F(FolderLockTest, AStoppedHolderKeepsItsLockAndItsChangeIsKeptWhenItRunsAgain)
{
    const std::filesystem::path counter = install.database / "counter.txt";
    test::TempInstall::Write(counter, "0");
    test::HolderProcess holder([&]() -> std::shared_ptr<void> {
        auto lock = std::make_shared<FolderLock>(install.database);
        const long value = std::stol(ReadWholeFile(counter));
        // Its change is written when it is let go, still under its lock.
        return std::shared_ptr<void>(lock.get(), [lock, value, counter](void*) {
            test::TempInstall::Write(counter, std::to_string(value + 1));
        });
    });
    ASSERT_TRUE(holder.holding);
    ASSERT_EQ(kill(holder.pid, SIGSTOP), 0);
    // Longer than the wait, with this taker's clock 20 minutes ahead.
    SetFolderLockClock([] { return Now() + 1200; });
    EXPECT_THROW(FolderLock{install.database}, FolderBusyError);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_THROW(FolderLock{install.database}, FolderBusyError);
    EXPECT_EQ(ReadWholeFile(counter), "0");
    ASSERT_EQ(kill(holder.pid, SIGCONT), 0);
    holder.LetGo();
    {
        const FolderLock lock(install.database);
        EXPECT_EQ(ReadWholeFile(counter), "1") << "the stopped holder's change was lost";
    }
}

// Whatever stands where the lock file should be and cannot serve ends the attempt at
// once with a box that names the file and what to do, also where the fallback is used.
TEST_F(FolderLockTest, ALockFileThatCannotServeEndsTheWaitWithABoxNamingIt)
{
    SetFolderLockTimes(std::chrono::milliseconds(3000), std::chrono::seconds(0));
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* problem;
    };
    const Case cases[] = {
        {"a folder", [](const auto& f) { std::filesystem::create_directory(f); }, "it is a folder"},
        {"a dangling symbolic link", [](const auto& f) { std::filesystem::create_symlink(f.string() + ".gone", f); },
         "symbolic link"},
        {"a symbolic link loop", [](const auto& f) { std::filesystem::create_symlink(f, f); }, "symbolic link"},
        {"a symbolic link to a file",
         [](const auto& f) {
             test::TempInstall::Write(f.string() + ".real", "x");
             std::filesystem::create_symlink(f.string() + ".real", f);
         },
         "symbolic link"},
        {"a named pipe", [](const auto& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, "not an ordinary file"},
    };
    for (const bool fallback : {false, true}) {
        ForceFolderLockFallback(fallback);
        if (fallback) ui.Answer(vbOK); // that the folder offers no system locks
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fallback ? " (fallback)" : ""));
            std::filesystem::remove_all(LockFile());
            c.make(LockFile());
            for (const LockKind kind : {LockKind::Write, LockKind::Read}) {
                const auto started = std::chrono::steady_clock::now();
                try {
                    const FolderLock lock(install.database, kind);
                    ADD_FAILURE() << "locked through " << c.what;
                } catch (const LockFileError& e) {
                    const std::string text = e.what();
                    EXPECT_EQ(e.file, LockFile());
                    EXPECT_NE(text.find(c.problem), std::string::npos) << text;
                    EXPECT_NE(text.find("If no copy of Orvex is working on this folder, delete " + LockFile().string()),
                              std::string::npos)
                        << text;
                }
                EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(3000));
                EXPECT_FALSE(HoldsFolderLock(install.database));
            }
        }
        std::filesystem::remove_all(LockFile());
        EXPECT_EQ(ui.Shown().size(), fallback ? 1u : 0u);
        ui.Clear();
    }
}

// Another user's lock file that this user may not open, and a folder this user may only
// read: run as another user than the tests' own.
TEST_F(FolderLockTest, LockFilesAndFoldersAnotherUserMayNotWrite)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs to run as root to act as another user";
    constexpr uid_t kOther = 65534;
    // What `act` gives in a child running as the other user, or the error it meets.
    const auto asOtherDoing = [&](const std::function<std::string()>& act) {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(out[0]);
            std::string result;
            if (setgid(kOther) != 0 || setuid(kOther) != 0) {
                result = "could not become the other user";
            } else {
                try {
                    result = act();
                } catch (const FolderBusyError&) {
                    result = "busy";
                } catch (const std::exception& e) {
                    result = e.what();
                }
            }
            (void)!write(out[1], result.data(), result.size());
            _exit(0);
        }
        close(out[1]);
        std::string result;
        char buffer[512];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<size_t>(n));
        close(out[0]);
        waitpid(pid, nullptr, 0);
        return result;
    };
    // What the other user meets taking the folder's lock: "locked", "not locked", "busy" or the error.
    const auto asOther = [&](LockKind kind) {
        return asOtherDoing([&] {
            const FolderLock lock(install.database, kind);
            return kind == LockKind::Read || HoldsFolderWriteLock(install.database) ? std::string("locked")
                                                                                    : std::string("not locked");
        });
    };
    std::filesystem::permissions(install.root, std::filesystem::perms::all);

    // A folder the other user may write, with a lock file it may not open (a dead lock of
    // another user that it cannot remove either).
    std::filesystem::permissions(install.database, std::filesystem::perms::all);
    test::TempInstall::Write(LockFile(), "");
    std::filesystem::permissions(LockFile(), std::filesystem::perms::none);
    // A writer, who may remove it, is told to once no copy of Orvex works there; a reader,
    // who can do neither that nor judge it, is told whom to ask, and never to delete it.
    for (const LockKind kind : {LockKind::Write, LockKind::Read}) {
        const std::string result = asOther(kind);
        EXPECT_NE(result.find("permission denied"), std::string::npos) << result;
        EXPECT_EQ(result.find("delete " + LockFile().string()) != std::string::npos, kind == LockKind::Write) << result;
        EXPECT_EQ(result.find("ask whoever keeps the Orvex installation") != std::string::npos, kind == LockKind::Read)
            << result;
    }

    // A lock file made by this program is one every user who may write the folder may take.
    std::filesystem::remove(LockFile());
    {
        const FolderLock lock(install.database);
    }
    EXPECT_EQ(asOther(LockKind::Write), "locked");

    // A folder the other user may only read: a reader still takes the lock (and waits for
    // a writer); a writer is refused at once, told that this user may not write the folder.
    std::filesystem::permissions(install.database,
                                 std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                     std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                     std::filesystem::perms::others_exec);
    std::filesystem::permissions(LockFile(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                 std::filesystem::perms::others_read);
    SetFolderLockTimes(std::chrono::milliseconds(3000), std::chrono::seconds(0));
    const auto refusedAtOnce = [&](const char* what) {
        SCOPED_TRACE(what);
        const auto started = std::chrono::steady_clock::now();
        const std::string result = asOther(LockKind::Write);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
        EXPECT_EQ(result, "Cannot write " + install.database.string() +
                              ": this user may not write this folder (Permission denied), so nothing can be changed "
                              "in it. Please ask whoever keeps the Orvex installation for the right to write it.");
    };
    EXPECT_EQ(asOther(LockKind::Read), "locked");
    refusedAtOnce("with a lock file");
    {
        const auto writer = Holder();
        EXPECT_EQ(asOther(LockKind::Read), "busy");
    }
    // With no lock file, which this user cannot make: the reader reads at once, watching
    // the folder instead (see the tests below); the writer is told the same as before.
    std::filesystem::remove(LockFile());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(asOther(LockKind::Read), "locked");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
    refusedAtOnce("without a lock file");
    EXPECT_FALSE(std::filesystem::exists(LockFile()));

    // A use of a folder's files for a whole command: with a use lock file the other user may
    // not open in a folder it may write, its use is refused, never taken with no lock at all
    // (another program would then be let in meanwhile); with the file this program makes, it
    // uses the folder; in a folder it may only read, with no use lock file it could make, it
    // holds nothing and reads at once.
    const std::filesystem::path useFile = install.temp / kFolderUseName;
    // "used" when another process of that user is then refused the folder, "not held" when
    // it is let in, or the error the use meets.
    const auto useAsOther = [&] {
        return asOtherDoing([&] {
            const FolderUse use(install.temp, "an analysis of KV1002");
            const test::HolderProcess another(
                [&] { return std::make_shared<FolderUse>(install.temp, "an analysis of KV1003"); });
            return std::string(another.holding ? "not held" : "used");
        });
    };
    std::filesystem::permissions(install.temp, std::filesystem::perms::all);
    test::TempInstall::Write(useFile, "");
    std::filesystem::permissions(useFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string refused = useAsOther();
    EXPECT_NE(refused.find("Cannot write " + useFile.string()), std::string::npos) << refused;
    EXPECT_NE(refused.find("this user may not open it (permission denied)"), std::string::npos) << refused;
    std::filesystem::remove(useFile);
    {
        const FolderUse mine(install.temp, "an analysis of KV999");
    }
    EXPECT_EQ(useAsOther(), "used");
    std::filesystem::remove(useFile);
    std::filesystem::permissions(install.temp, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                   std::filesystem::perms::group_exec |
                                                   std::filesystem::perms::others_read |
                                                   std::filesystem::perms::others_exec);
    const auto readerStarted = std::chrono::steady_clock::now();
    EXPECT_EQ(useAsOther(), "not held");
    EXPECT_LT(std::chrono::steady_clock::now() - readerStarted, std::chrono::milliseconds(1500));
}

// A reader of a folder it may only read, with no lock file there, reads at once; a writer
// (another user, who may write the folder) that starts between two of its reads makes the
// lock file and changes files: the reader never takes one file from before that change
// and another from after it.
TEST_F(FolderLockTest, AReaderWatchingAFolderItMayOnlyReadNeverSeesTwoMoments)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs to run as root to act as another user";
    constexpr uid_t kOther = 65534;
    std::filesystem::permissions(install.root, std::filesystem::perms::all);
    const std::filesystem::path a = install.database / "A.txt", b = install.database / "B.txt",
                                other = install.database / "C.txt";
    // Another user's change of `files`, whole, under the folder's write lock.
    const auto change = [](std::vector<std::filesystem::path> files) {
        const FolderLock lock(files.front().parent_path());
        std::vector<std::unique_ptr<AtomicFile>> news;
        std::vector<AtomicFile*> all;
        for (const auto& file : files) {
            news.push_back(std::make_unique<AtomicFile>(file));
            news.back()->Writer().Write("1");
            all.push_back(news.back().get());
        }
        CommitTogether(all);
    };
    struct Case {
        const char* what;
        bool fallback;
        std::function<std::shared_ptr<void>()> between; // done between the reader's two reads
        std::string shown;                              // what the reader shows, or the start of what it says
    };
    const Case cases[] = {
        {"both files changed", false,
         [&] {
             change({a, b});
             return nullptr;
         },
         "Cannot open " + b.string() + ": The files of the folder " + install.database.string() +
             " were changed while they were being read together"},
        {"both files changed where the folder offers no system locks", true,
         [&] {
             change({a, b});
             return nullptr;
         },
         "Cannot open " + b.string() + ": The files of the folder " + install.database.string() +
             " were changed while they were being read together"},
        {"another file changed", false,
         [&] {
             change({other});
             return nullptr;
         },
         "0|0"},
        {"a writer still at work", false,
         [&] {
             return std::make_shared<test::HolderProcess>(
                 [&] { return std::make_shared<FolderLock>(install.database); });
         },
         "Cannot open " + (install.database / kFolderJournalName).string() +
             ": A change of several files in the folder " + install.database.string() + " is being made by "},
        {"a lock file made meanwhile that this user may not open", false,
         [&] {
             test::TempInstall::Write(LockFile(), "");
             std::filesystem::permissions(LockFile(),
                                          std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
             return nullptr;
         },
         "Cannot open " + LockFile().string() + ": Cannot read the folder " + install.database.string() +
             ": its lock file " + LockFile().string() +
             " is there, but this user may not open it (permission denied), so whether another user is changing the "
             "folder cannot be told, and nothing of it has been read. Please ask whoever keeps the Orvex "
             "installation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(LockFile());
        for (const auto& file : {a, b, other}) test::TempInstall::Write(file, "0");
        ForceFolderLockFallback(c.fallback);
        int read[2], go[2], out[2];
        ASSERT_EQ(pipe(read), 0);
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(out), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            std::string result;
            test::DefaultAnswers boxes;
            if (setgid(kOther) != 0 || setuid(kOther) != 0) {
                result = "could not become the other user";
            } else {
                try {
                    const FolderLock lock(install.database, LockKind::Read);
                    result = ReadWholeFile(a);
                    (void)!write(read[1], "r", 1);
                    char g;
                    (void)!::read(go[0], &g, 1);
                    result += "|" + ReadWholeFile(b);
                } catch (const std::exception& e) {
                    result = e.what();
                }
            }
            (void)!write(read[1], "r", 1); // also when the first read failed
            (void)!write(out[1], result.data(), result.size());
            _exit(0);
        }
        close(read[1]);
        close(go[0]);
        close(out[1]);
        char r;
        ASSERT_EQ(::read(read[0], &r, 1), 1);
        if (c.fallback) ui.Answer(vbOK); // that the folder offers no system locks
        std::shared_ptr<void> held = c.between();
        (void)!write(go[1], "g", 1);
        close(go[1]);
        std::string result;
        char buffer[512];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<size_t>(n));
        close(out[0]);
        close(read[0]);
        waitpid(pid, nullptr, 0);
        held.reset();
        EXPECT_EQ(result.substr(0, c.shown.size()), c.shown) << result;
        ForceFolderLockFallback(false);
        ui.Clear();
    }
}

// A folder on a full drive, which this user may write, with a change cut off there: the
// lock file cannot be made, so the change cannot be mended; the reader is told that cause,
// not that this user may not change the folder, and so is a writer.
TEST_F(FolderLockTest, AChangeCutOffOnAFullDriveIsToldWithItsCause)
{
    const std::filesystem::path full = install.root / "full";
    std::filesystem::create_directory(full);
    const auto reports = test::RunInProcesses(1, [&](int, std::vector<std::string>& report, auto&) {
        // A small drive of its own, seen only by this process.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("none", full.c_str(), "tmpfs", 0, "size=256k,nr_inodes=16") != 0) {
            report.push_back(std::string(test::kNotPermitted) + std::strerror(errno));
            return;
        }
        test::TempInstall::Write(full / "A.txt", "0");
        WriteJournal(full, {JournalEntry{"A.txt", "", 0, ""}});
        for (int i = 0;; ++i) {
            const int fd = open((full / ("filler" + std::to_string(i))).c_str(), O_CREAT | O_WRONLY, 0644);
            if (fd < 0) break;
            close(fd);
        }
        const auto said = [](const std::function<void()>& look) {
            try {
                look();
                return std::string("nothing said");
            } catch (const std::exception& e) {
                return std::string(e.what());
            }
        };
        report.push_back(said([&] { ReadWholeFile(full / "A.txt"); }));
        report.push_back(said([&] { const FolderLock lock(full, LockKind::Read); }));
        report.push_back(said([&] { const FolderLock lock(full); }));
    });
    ASSERT_FALSE(reports.front().empty());
    if (reports.front().front().starts_with(test::kNotPermitted)) GTEST_SKIP() << reports.front().front();
    ASSERT_EQ(reports.front().size(), 3u);
    const std::string journal = (full / kFolderJournalName).string();
    EXPECT_EQ(reports.front()[0], "Cannot open " + journal +
                                      ": A change of several files in this folder was cut off before it was finished, "
                                      "and it cannot be finished or undone now: the folder's lock file cannot be "
                                      "made there (No space left on device). It is finished or undone by the next "
                                      "save that can make it. Nothing of its files is shown until it is finished or "
                                      "undone.");
    EXPECT_EQ(reports.front()[1], "Cannot write " + journal +
                                      ": a change of several files in this folder was cut off before it was finished, "
                                      "and it cannot be finished or undone now: the folder's lock file cannot be "
                                      "made there (No space left on device). It is finished or undone by the next "
                                      "save that can make it");
    EXPECT_EQ(reports.front()[2], "Cannot write " + (full / kFolderLockName).string() +
                                      ": the folder's lock file cannot be made there (No space left on device), so "
                                      "the folder cannot be locked and nothing has been changed");
}

// Where the file system refuses system locks, the lock file made exclusively is used, the
// user is told so once for the folder, and a lock left behind is taken over as before.
TEST_F(FolderLockTest, WithoutSystemLocksTheExclusiveLockFileIsUsedAndTheUserToldOnce)
{
    ForceFolderLockFallback(true);
    ui.Answer(vbOK);
    {
        const FolderLock lock(install.database);
        EXPECT_TRUE(std::filesystem::exists(LockFile()));
    }
    EXPECT_FALSE(std::filesystem::exists(LockFile()));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_NE(ui.Shown()[0].text.find("The folder " + install.database.string() + " does not offer the locks"),
              std::string::npos)
        << ui.Shown()[0].text;
    {
        const FolderLock again(install.database, LockKind::Read);
    }
    EXPECT_EQ(ui.Shown().size(), 1u) << "told more than once";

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
        ui.Clear();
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
        EXPECT_FALSE(std::filesystem::exists(LockFile()));
    }
    ui.Clear();
    // A young lock of a live writer is waited for and refused.
    WriteLock("KTAYLOR", ThisHost(), static_cast<long>(getppid()), Now() - 30);
    EXPECT_THROW(FolderLock{install.database}, FolderBusyError);
}

// A use of a folder's files lasts a whole command (an analysis run, its questions to the
// user included): another process's use is refused at once, naming who holds the folder
// and what it does there, while this process's own commands nest inside its use.
TEST_F(FolderLockTest, AFolderInUseByAnotherProcessIsRefusedAtOnceNamingItsHolder)
{
    SetFolderLockTimes(std::chrono::milliseconds(5000), std::chrono::seconds(0));
    const std::filesystem::path folder = install.temp;
    const auto use = [folder] { return std::make_shared<FolderUse>(folder, "an analysis of KV1002"); };
    const auto usableByAnotherProcess = [&] { return test::HolderProcess(use).holding; };
    {
        test::HolderProcess other(use);
        ASSERT_TRUE(other.holding);
        const std::optional<LockHolder> seen = FolderUsedByAnother(folder);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->user, GetWindowsUserName());
        EXPECT_EQ(seen->host, ThisHost());
        EXPECT_EQ(seen->process, static_cast<long>(other.pid));
        EXPECT_EQ(seen->what, "an analysis of KV1002");
        const auto started = std::chrono::steady_clock::now();
        try {
            const FolderUse mine(folder, "an analysis of KV999");
            FAIL() << "a folder another process uses was taken";
        } catch (const FolderInUseError& e) {
            EXPECT_NE(std::string(e.what()).find("in use by another program: an analysis of KV1002 by " +
                                                 GetWindowsUserName() + " on host " + ThisHost() + " (since "),
                      std::string::npos)
                << e.what();
            EXPECT_TRUE(e.mark.empty());
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000)) << "waited";
        EXPECT_FALSE(UsesFolder(folder));
        // The folder's lock of one read-change-write is another matter: a working copy is
        // still saved there meanwhile.
        EXPECT_NO_THROW(FolderLock{folder});
    }
    // Let go by its holder, or by its holder's death however it ends.
    EXPECT_FALSE(FolderUsedByAnother(folder));
    {
        const pid_t dying = fork();
        if (dying == 0) {
            const FolderUse held(folder, "an analysis of KV1002");
            pause();
            _exit(0);
        }
        for (int look = 0; look < 200 && !FolderUsedByAnother(folder); ++look)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(FolderUsedByAnother(folder));
        kill(dying, SIGKILL);
        waitpid(dying, nullptr, 0);
        EXPECT_FALSE(FolderUsedByAnother(folder));
    }
    {
        const FolderUse outer(folder, "an analysis of KV999");
        EXPECT_TRUE(UsesFolder(folder));
        EXPECT_FALSE(FolderUsedByAnother(folder)) << "this process's own use counted as another's";
        {
            const FolderUse inner(folder / "." / "..", "a report");
            const FolderUse same(folder, "a report");
        }
        EXPECT_TRUE(UsesFolder(folder));
        // A child forked meanwhile is another program: it holds nothing of this use.
        EXPECT_FALSE(usableByAnotherProcess()) << "the inner use let go of the outer one's, or a child took it";
    }
    EXPECT_FALSE(UsesFolder(folder));
    EXPECT_TRUE(usableByAnotherProcess());
}

// Where the folder takes no system locks, a use is a mark created exclusively and removed
// at its end; a mark left behind is never judged by its process or its age: the refusal
// names it, to be deleted by whoever knows its program has ended.
TEST_F(FolderLockTest, WithoutSystemLocksAUseIsAMarkThatOnlyItsHolderOrTheUserRemoves)
{
    ForceFolderLockFallback(true);
    const std::filesystem::path folder = install.temp;
    const std::filesystem::path mark = folder / kFolderUseMarkName;
    {
        const FolderUse mine(folder, "an analysis of KV999");
        EXPECT_TRUE(std::filesystem::exists(mark));
        const test::HolderProcess other([folder] { return std::make_shared<FolderUse>(folder, "a report"); });
        EXPECT_FALSE(other.holding);
    }
    EXPECT_FALSE(std::filesystem::exists(mark));
    // Left by a program that ended long ago on this host.
    test::TempInstall::Write(mark, "KTAYLOR\n" + ThisHost() + "\n" + std::to_string(test::EndedProcess()) + "\n" +
                                       std::to_string(Now() - 86400) + "\n7\nan analysis of KV1002\n");
    try {
        const FolderUse mine(folder, "an analysis of KV999");
        FAIL() << "a mark left behind was taken over";
    } catch (const FolderInUseError& e) {
        EXPECT_EQ(e.mark, mark);
        EXPECT_NE(std::string(e.what()).find("an analysis of KV1002 by KTAYLOR on host " + ThisHost()),
                  std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("If that program is no longer running, delete " + mark.string()),
                  std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(std::filesystem::exists(mark));
    ASSERT_TRUE(FolderUsedByAnother(folder));
    std::filesystem::remove(mark);
    EXPECT_NO_THROW(FolderUse(folder, "an analysis of KV999"));
    EXPECT_FALSE(std::filesystem::exists(mark));
}

// The proof that only one writer at a time is inside: each adds one to a number in a
// file, read and rewritten under the lock, and no addition may be lost. The writers run
// as ordinary processes, and as process 1 each of its own process namespace on one host
// (as sandboxed copies of the program do), where their lock files name the same process.
TEST_F(FolderLockTest, WritersInSeveralProcessesNeverLoseAnUpdate)
{
    SetFolderLockTimes(std::chrono::milliseconds(20000), std::chrono::seconds(0));
    const std::filesystem::path counter = install.database / "counter.txt";
    constexpr int kWriters = 4, kEach = 40;
    for (const bool namespaces : {false, true}) {
        SCOPED_TRACE(namespaces ? "own process namespaces" : "ordinary processes");
        test::TempInstall::Write(counter, "0");
        const auto reports = test::RunInProcesses(
            kWriters,
            [&](int, std::vector<std::string>& report, auto&) {
                for (int k = 0; k < kEach; ++k) {
                    const FolderLock lock(install.database);
                    const long value = std::stol(ReadWholeFile(counter));
                    const std::filesystem::path next = counter.string() + ".next";
                    test::TempInstall::Write(next, std::to_string(value + 1));
                    std::filesystem::rename(next, counter);
                }
                report.push_back(namespaces ? "done as process " + std::to_string(getpid()) : "done");
            },
            namespaces);
        std::string why;
        if (namespaces && test::NotPermitted(reports, why)) GTEST_SKIP() << "process namespaces: " << why;
        for (const auto& report : reports)
            EXPECT_EQ(report, std::vector<std::string>{namespaces ? "done as process 1" : "done"});
        EXPECT_EQ(ReadWholeFile(counter), std::to_string(kWriters * kEach));
    }
}

} // namespace
} // namespace orvex
