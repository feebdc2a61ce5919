// A change of several files in a shared folder that its program could not finish: the
// next holder of the folder's lock finishes or undoes it, and no reader sees half of it.
#include "platform/atomic_file.h"
#include "platform/folder_journal.h"
#include "platform/folder_lock.h"
#include "platform/scripted_ui.h"
#include "support/temp_install.h"
#include "support/writer_processes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <set>
#include <sys/wait.h>
#include <thread>

namespace orvex {
namespace {

class UnfinishedChange : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetFolderLockTimes(std::chrono::milliseconds(20000), std::chrono::seconds(0));
        for (const char* name : {"A.txt", "B.txt", "D.txt"})
            test::TempInstall::Write(File(name), std::string("old ") + name);
    }
    void TearDown() override
    {
        SetFolderLockTimes(std::chrono::milliseconds(0), std::chrono::seconds(0));
        SetFileStepFault(nullptr);
        EXPECT_EQ(ui.Pending(), 0u);
    }
    std::filesystem::path File(const std::string& name) const { return install.database / name; }

    // In a child process holding the folder's lock: A and B replaced, C new, D removed,
    // in that order, the process killed just before rename `killBefore` (1 to 4).
    void KilledChange(int killBefore, std::chrono::milliseconds renameTime = {}) const
    {
        const pid_t pid = fork();
        if (pid == 0) {
            int renames = 0;
            SetFileStepFault([&](FileStep step, const std::filesystem::path&) {
                if (step != FileStep::Rename) return false;
                if (++renames == killBefore) raise(SIGKILL);
                std::this_thread::sleep_for(renameTime);
                return false;
            });
            const FolderLock lock(install.database);
            AtomicFile a(File("A.txt")), b(File("B.txt")), c(File("C.txt"));
            a.Writer().Write("new A.txt");
            b.Writer().Write("new B.txt");
            c.Writer().Write("new C.txt");
            const auto d = AtomicFile::Removal(File("D.txt"));
            CommitTogether({&a, &b, &c, d.get()});
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was not stopped half way";
    }
    // The state of the four files: their contents, "-" for a missing file.
    std::string State() const
    {
        std::string state;
        for (const char* name : {"A.txt", "B.txt", "C.txt", "D.txt"})
            state += (std::filesystem::exists(File(name)) ? test::TempInstall::Read(File(name)) : "-") + "|";
        return state;
    }
    std::set<std::string> HiddenNames() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(install.database)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".") && name != kFolderLockName) names.insert(name);
        }
        return names;
    }

    static constexpr const char* kNew = "new A.txt|new B.txt|new C.txt|-|";
    static constexpr const char* kOld = "old A.txt|old B.txt|-|old D.txt|";
    test::TempInstall install;
    ScriptedUi ui;
};

TEST_F(UnfinishedChange, TheNextWriterFinishesItAndTellsTheUserOnce)
{
    for (int killBefore = 1; killBefore <= 4; ++killBefore) {
        SCOPED_TRACE("killed before rename " + std::to_string(killBefore));
        SetUp();
        std::filesystem::remove(File("C.txt"));
        KilledChange(killBefore);
        EXPECT_TRUE(HasJournal(install.database));
        ui.Answer(vbOK);
        {
            const FolderLock lock(install.database);
            EXPECT_EQ(State(), kNew);
            EXPECT_TRUE(ui.Shown().empty()) << "a box waited for the user while the lock was held";
        }
        EXPECT_TRUE(HiddenNames().empty()) << *HiddenNames().begin();
        ASSERT_EQ(ui.Shown().size(), 1u);
        const std::string& box = ui.Shown()[0].text;
        EXPECT_NE(box.find("It has now been finished"), std::string::npos) << box;
        for (const char* name : {"A.txt", "B.txt", "C.txt", "D.txt"})
            EXPECT_NE(box.find(File(name).string()), std::string::npos) << box;
        // Told once: the next holder finds nothing to do.
        {
            const FolderLock again(install.database);
        }
        EXPECT_EQ(ui.Shown().size(), 1u);
        ui.Clear();
    }
}

// A new copy lost meanwhile (a share that dropped it): the change cannot be finished,
// so every file is put back as it was.
TEST_F(UnfinishedChange, OneWhoseNewCopyIsLostIsUndone)
{
    KilledChange(2);
    for (const std::string& name : HiddenNames())
        if (name.starts_with(".C.txt.new-")) std::filesystem::remove(File(name));
    ui.Answer(vbOK);
    {
        const FolderLock lock(install.database);
    }
    EXPECT_EQ(State(), kOld);
    EXPECT_TRUE(HiddenNames().empty());
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_NE(ui.Shown()[0].text.find("It has been undone"), std::string::npos) << ui.Shown()[0].text;
}

// A reader does not mend (only writers do) and may not read half: it has the writer's
// mending done first, then reads the whole change. So does a read of a run (two
// structures of a route, say) after a change cut off since the run's previous read.
TEST_F(UnfinishedChange, AReaderNeverSeesItHalfDone)
{
    for (const bool inRun : {false, true}) {
        SCOPED_TRACE(inRun ? "a read of a run" : "a single read");
        SetUp();
        std::filesystem::remove(File("C.txt"));
        std::optional<FolderLockRun> run;
        if (inRun) {
            run.emplace();
            const FolderLock before(install.database, LockKind::Read);
            EXPECT_EQ(State(), kOld);
        }
        KilledChange(3);
        ui.Answer(vbOK);
        {
            const FolderLock lock(install.database, LockKind::Read);
            EXPECT_EQ(State(), kNew);
            EXPECT_FALSE(HasJournal(install.database));
        }
        EXPECT_EQ(ui.Shown().size(), 1u);
        ui.Clear();
    }
}

// A file read on its own, by a reader holding no lock (a list, a table view): the change
// is finished first and told once, before the file's bytes are handed over.
TEST_F(UnfinishedChange, AFileReadOutsideAnyLockHasItFinishedFirst)
{
    KilledChange(2); // A.txt renamed, B.txt not yet
    EXPECT_EQ(test::TempInstall::Read(File("B.txt")), "old B.txt");
    ui.Answer(vbOK);
    EXPECT_EQ(ReadWholeFile(File("B.txt")), "new B.txt");
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_NE(ui.Shown()[0].text.find("It has now been finished"), std::string::npos) << ui.Shown()[0].text;
    EXPECT_EQ(State(), kNew);
    EXPECT_FALSE(HasJournal(install.database));
    EXPECT_EQ(ui.Shown().size(), 1u);
}

// A journal cut off while it was written (no end line): no rename had started; its
// copies are leftovers, and nothing is changed or told.
TEST_F(UnfinishedChange, AJournalWithoutItsEndChangesNothing)
{
    test::TempInstall::Write(File(".A.txt.new-12-ab"), "new A.txt");
    test::TempInstall::Write(File(".A.txt.old-12-cd"), "old A.txt");
    test::TempInstall::Write(File(kFolderJournalName),
                             "orvex journal 1\nA.txt\t.A.txt.new-12-ab\t5\t.A.txt.old-12-cd\n");
    {
        const FolderLock lock(install.database);
    }
    EXPECT_EQ(State(), kOld);
    EXPECT_TRUE(HiddenNames().empty());
    EXPECT_TRUE(ui.Shown().empty());
}

// Hidden copies of writers that stopped are removed by the next writer; its own copy in
// the making, and every other file, stay.
TEST_F(UnfinishedChange, LeftoverHiddenCopiesAreRemovedAndNothingElse)
{
    AtomicFile mine(File("A.txt")); // made before the lock, as a writer of another folder might
    mine.Writer().Write("mine");
    std::set<std::string> expected = HiddenNames(); // its copy in the making
    ASSERT_EQ(expected.size(), 1u);
    const std::set<std::string> others = {".A.txt.spare-55", ".profile", ".A.txt.new-x-1", ".A.txt.new-1-"};
    for (const std::string& name : others) test::TempInstall::Write(File(name), "x");
    test::TempInstall::Write(File("A.txt.new-1-a"), "x");
    for (const char* leftover : {".A.txt.new-123-abc", ".B.txt.old-77-0f", ".orvex-journal.new-9-ff"})
        test::TempInstall::Write(File(leftover), "x");
    {
        const FolderLock lock(install.database);
    }
    expected.insert(others.begin(), others.end());
    EXPECT_EQ(HiddenNames(), expected);
    EXPECT_TRUE(std::filesystem::exists(File("A.txt.new-1-a")));
    mine.Commit();
    EXPECT_EQ(test::TempInstall::Read(File("A.txt")), "mine");
}

// A lock file deleted or replaced while its holder works (a user following the box's
// advice too early): the holder renames nothing.
TEST_F(UnfinishedChange, AHolderWhoseLockFileWasReplacedRenamesNothing)
{
    const FolderLock lock(install.database);
    std::filesystem::remove(install.database / kFolderLockName);
    test::TempInstall::Write(install.database / kFolderLockName, "");
    AtomicFile a(File("A.txt")), b(File("B.txt"));
    a.Writer().Write("new A.txt");
    b.Writer().Write("new B.txt");
    try {
        CommitTogether({&a, &b});
        FAIL() << "renamed without the lock";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(e.file, install.database / kFolderLockName);
        EXPECT_NE(std::string(e.what()).find("deleted or replaced"), std::string::npos) << e.what();
    }
    EXPECT_EQ(State(), kOld);
    EXPECT_FALSE(HasJournal(install.database));
}

// Readers taking the shared lock while writers replace three files together, the renames
// as slow as a network share's: every read sees one change whole, never a mix.
TEST_F(UnfinishedChange, ReadsDuringChangesSeeOneWholeChange)
{
    for (const char* name : {"A.txt", "B.txt", "C.txt"}) test::TempInstall::Write(File(name), "start");
    constexpr int kWriters = 2, kReaders = 2, kChanges = 25, kReads = 150;
    const auto reports =
        test::RunInProcesses(kWriters + kReaders, [&](int index, std::vector<std::string>& report, auto&) {
            if (index < kWriters) {
                SetFileStepFault([](FileStep step, const std::filesystem::path&) {
                    if (step == FileStep::Rename) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    return false;
                });
                for (int k = 0; k < kChanges; ++k) {
                    const std::string value = "writer " + std::to_string(index) + " change " + std::to_string(k);
                    const FolderLock lock(install.database);
                    AtomicFile a(File("A.txt")), b(File("B.txt")), c(File("C.txt"));
                    for (AtomicFile* f : {&a, &b, &c}) f->Writer().Write(value);
                    CommitTogether({&a, &b, &c});
                }
                report.push_back("saved " + std::to_string(kChanges));
                return;
            }
            int mixes = 0;
            for (int k = 0; k < kReads; ++k) {
                const FolderLock lock(install.database, LockKind::Read);
                const std::string a = test::TempInstall::Read(File("A.txt"));
                if (test::TempInstall::Read(File("B.txt")) != a || test::TempInstall::Read(File("C.txt")) != a) ++mixes;
            }
            report.push_back("mixes " + std::to_string(mixes));
        });
    for (int i = 0; i < kWriters; ++i) EXPECT_EQ(reports[i], std::vector<std::string>{"saved 25"});
    for (int i = kWriters; i < kWriters + kReaders; ++i) EXPECT_EQ(reports[i], std::vector<std::string>{"mixes 0"});
    EXPECT_TRUE(HiddenNames().empty());
}

} // namespace
} // namespace orvex
