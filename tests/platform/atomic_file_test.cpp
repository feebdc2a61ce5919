#include "platform/atomic_file.h"
#include "platform/folder_journal.h"
#include "platform/folder_lock.h"
#include "platform/scripted_ui.h"
#include "support/temp_install.h"
#include "support/writer_processes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace orvex {
namespace {

// What `work` says, run in a child process as the user nobody; empty, with a failure of
// the test, when the child does not end well. With `asProgramEnds`, the child ends as the
// program does when its main window closes (what runs at a program's exit runs), else at once.
std::string SaidAsNobody(const std::function<std::string()>& work, bool asProgramEnds = false)
{
    int report[2];
    if (pipe(report) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        const std::string said = work();
        if (write(report[1], said.data(), said.size()) < 0) _exit(4);
        close(report[1]);
        if (asProgramEnds) std::exit(0);
        _exit(0);
    }
    close(report[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    close(report[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return said;
    ADD_FAILURE() << "the child did not end well: " << said;
    return {};
}

class AtomicReplace : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetWriteFault(nullptr);
        SetFileStepFault(nullptr);
    }
    // Commits new contents together and returns the error, which must come.
    static FileWriteError FailedCommit(const std::vector<std::pair<std::filesystem::path, std::string>>& contents)
    {
        std::vector<std::unique_ptr<AtomicFile>> files;
        std::vector<AtomicFile*> pointers;
        for (const auto& [path, text] : contents) {
            files.push_back(std::make_unique<AtomicFile>(path));
            files.back()->Writer().Write(text);
            pointers.push_back(files.back().get());
        }
        try {
            CommitTogether(pointers);
        } catch (const FileWriteError& e) {
            return e;
        }
        ADD_FAILURE() << "the commit did not fail";
        return FileWriteError({}, "");
    }
    // The names in the folder, hidden ones included.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(install.database))
            if (entry.path().filename() != "Application") names.insert(entry.path().filename().string());
        return names;
    }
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
        try {
            replacement.Writer().WriteLine("\"second\"");
            ADD_FAILURE() << "the write did not fail";
        } catch (const FileWriteError& e) {
            EXPECT_EQ(e.file, file); // the file the user knows, not its hidden temporary name
        }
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
            EXPECT_EQ(e.notPutBack, ""); // every file is as it was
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

// A target whose state cannot be told (a share answering with an error) is not taken
// for a missing file: nothing is renamed, the old files stay, and no hidden name is left.
TEST_F(AtomicReplace, ADoubtfulTargetStopsTheCommitBeforeAnyRename)
{
    const auto a = install.database / "KVL1.txt";
    const auto b = install.database / "KVL2.txt";
    test::TempInstall::Write(a, "a-old");
    test::TempInstall::Write(b, "b-old");
    SetFileStepFault([&](FileStep step, const std::filesystem::path& p) { return step == FileStep::Check && p == b; });
    SetWriteFault([&](const std::filesystem::path& p) { return p == b; }); // would fail the second rename too
    const FileWriteError e = FailedCommit({{a, "a-new"}, {b, "b-new"}});
    EXPECT_EQ(e.file, b);
    EXPECT_NE(std::string(e.what()).find("could not be checked"), std::string::npos) << e.what();
    EXPECT_EQ(test::TempInstall::Read(a), "a-old");
    EXPECT_EQ(test::TempInstall::Read(b), "b-old");
    EXPECT_EQ(Names(), (std::set<std::string>{"KVL1.txt", "KVL2.txt"}));
}

// Renames that keep failing while deletes work: the old version that cannot be put
// back stays under its hidden name, and the error names both paths.
TEST_F(AtomicReplace, AnOldVersionThatCannotBePutBackIsKeptAndNamed)
{
    const auto a = install.database / "KVL1.txt";
    const auto b = install.database / "KVL2.txt";
    const auto c = install.database / "KVR1.txt"; // no old version
    test::TempInstall::Write(a, "a-old");
    test::TempInstall::Write(b, "b-old");
    SetWriteFault([&](const std::filesystem::path& p) { return p == b; });
    SetFileStepFault([](FileStep step, const std::filesystem::path&) { return step == FileStep::PutBack; });
    const FileWriteError e = FailedCommit({{c, "c-new"}, {a, "a-new"}, {b, "b-new"}});
    EXPECT_EQ(e.file, b);
    const std::string message = e.what();
    // The new file without an old version was taken away; b was never replaced.
    EXPECT_FALSE(std::filesystem::exists(c));
    EXPECT_EQ(test::TempInstall::Read(b), "b-old");
    EXPECT_EQ(test::TempInstall::Read(a), "a-new");
    std::filesystem::path hidden;
    for (const auto& name : Names())
        if (name.starts_with(".KVL1.txt.old-")) hidden = install.database / name;
    ASSERT_FALSE(hidden.empty()) << "the old version of KVL1.txt was deleted";
    EXPECT_EQ(test::TempInstall::Read(hidden), "a-old");
    EXPECT_EQ(Names().size(), 3u); // KVL1.txt, KVL2.txt and the kept old KVL1.txt
    EXPECT_NE(message.find(kCouldNotBePutBack), std::string::npos) << message;
    EXPECT_NE(message.find(a.string()), std::string::npos) << message;
    EXPECT_NE(message.find(hidden.string()), std::string::npos) << message;
    // The files left changed are told apart from the message, which ends with them.
    EXPECT_NE(e.notPutBack.find(hidden.string()), std::string::npos) << e.notPutBack;
    EXPECT_TRUE(message.ends_with(PutBackNote(e.notPutBack))) << message;
}

// The removal of a new file that had no old version fails:
// it is named, and the file that was never replaced keeps its old content.
TEST_F(AtomicReplace, AFailedRemovalOfANewFileIsNamedToo)
{
    const auto a = install.database / "KVL1.txt";
    const auto b = install.database / "KVL2.txt";
    test::TempInstall::Write(b, "b-old");
    SetWriteFault([&](const std::filesystem::path& p) { return p == b; });
    SetFileStepFault([](FileStep step, const std::filesystem::path&) { return step == FileStep::Remove; });
    const FileWriteError e = FailedCommit({{a, "a-new"}, {b, "b-new"}});
    EXPECT_NE(std::string(e.what()).find(a.string() + " (it had no old version"), std::string::npos) << e.what();
    EXPECT_EQ(test::TempInstall::Read(b), "b-old");
    EXPECT_EQ(Names(), (std::set<std::string>{"KVL1.txt", "KVL2.txt"}));
}

// A temporary file that cannot be made fails like every later step: one FileWriteError
// naming the target and its folder (never the hidden name, which means nothing to the
// user), the old file whole, nothing left beside it. A user who may not write the folder
// is told so.
TEST_F(AtomicReplace, ATemporaryFileThatCannotBeMadeIsAFailedWriteOfTheTarget)
{
    const auto file = install.database / "KVL1.txt";
    test::TempInstall::Write(file, "old\r\n");
    SetFileStepFault(
        [&](FileStep step, const std::filesystem::path& p) { return step == FileStep::Create && p == file; });
    try {
        ReplaceFile(file, "new\r\n");
        FAIL() << "the write did not fail";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(e.file, file);
        EXPECT_NE(std::string(e.what()).find("a new file could not be made in the folder " + install.database.string()),
                  std::string::npos)
            << e.what();
        EXPECT_EQ(std::string(e.what()).find(".KVL1.txt."), std::string::npos) << e.what();
    }
    EXPECT_EQ(test::TempInstall::Read(file), "old\r\n");
    EXPECT_EQ(Names(), (std::set<std::string>{"KVL1.txt"}));
    SetFileStepFault(nullptr);
    if (geteuid() != 0) return;
    std::filesystem::permissions(install.root, std::filesystem::perms::all);
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        try {
            ReplaceFile(file, "new\r\n");
        } catch (const FileWriteError& e) {
            _exit(std::string(e.what()) == "Cannot write " + file.string() +
                                               ": permission denied: this user may not write the folder " +
                                               install.database.string()
                      ? 0
                      : 1);
        }
        _exit(2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WEXITSTATUS(status);

    // A folder that is not there is the same failure, not a FileOpenError.
    EXPECT_THROW(ReplaceFile(install.database / "NoSuchFolder" / "KVL1.txt", "new"), FileWriteError);
}

// After a commit that succeeded, a hidden copy of an old version that cannot be removed
// is named to the user; the new files stand and the other copies are gone.
TEST_F(AtomicReplace, AHiddenCopyThatCannotBeRemovedIsNamedToTheUser)
{
    const auto a = install.database / "KVL1.txt";
    const auto b = install.database / "KVL2.txt";
    test::TempInstall::Write(a, "a-old");
    test::TempInstall::Write(b, "b-old");
    SetFileStepFault(
        [&](FileStep step, const std::filesystem::path& p) { return step == FileStep::Discard && p == b; });
    ScriptedUi ui;
    ui.Answer(vbOK);
    {
        // No box waits for the user while the folder's lock is held.
        const FolderLock lock(install.database);
        AtomicFile newA(a), newB(b);
        newA.Writer().Write("a-new");
        newB.Writer().Write("b-new");
        CommitTogether({&newA, &newB});
        EXPECT_TRUE(ui.Shown().empty());
    }
    EXPECT_EQ(test::TempInstall::Read(a), "a-new");
    EXPECT_EQ(test::TempInstall::Read(b), "b-new");
    std::filesystem::path hidden;
    for (const auto& name : Names())
        if (name.starts_with(".KVL2.txt.old-")) hidden = install.database / name;
    ASSERT_FALSE(hidden.empty()) << "the copy the fault kept is not there";
    EXPECT_EQ(test::TempInstall::Read(hidden), "b-old");
    EXPECT_EQ(Names().size(), 4u); // no copy of KVL1.txt is left; the folder's lock file stays
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0], LeftoverCopiesMessage({hidden}));
    EXPECT_NE(ui.MessageTexts()[0].find(hidden.string()), std::string::npos);
}

// A replacement keeps the old file's permissions and group whatever this user's umask,
// and a file left read-only is not replaced, alone or among others.
TEST_F(AtomicReplace, AReplacementKeepsTheFilesModeAndGroupAndAReadOnlyFileIsRefused)
{
    const auto a = install.database / "KVL1.txt";
    const auto b = install.database / "KVL2.txt";
    test::TempInstall::Write(a, "a-old");
    test::TempInstall::Write(b, "b-old");
    chmod(a.c_str(), 0664);
    const gid_t group = geteuid() == 0 ? 100 : getegid(); // root may give any group
    ASSERT_EQ(chown(a.c_str(), static_cast<uid_t>(-1), group), 0);
    const mode_t umaskBefore = umask(077);
    ReplaceFile(a, "a-new");
    {
        AtomicFile newA(a), newB(b);
        newA.Writer().Write("a-newer");
        newB.Writer().Write("b-new");
        CommitTogether({&newA, &newB});
    }
    umask(umaskBefore);
    struct stat status {};
    ASSERT_EQ(stat(a.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0664u);
    EXPECT_EQ(status.st_gid, group);
    ASSERT_EQ(stat(b.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u) << "the umask narrowed a replaced file";

    chmod(b.c_str(), 0444);
    for (const bool together : {false, true}) {
        SCOPED_TRACE(together ? "together" : "alone");
        try {
            if (together) {
                AtomicFile newA(a), newB(b);
                newA.Writer().Write("a-lost");
                newB.Writer().Write("b-lost");
                CommitTogether({&newA, &newB});
            } else {
                ReplaceFile(b, "b-lost");
            }
            FAIL() << "a read-only file was replaced";
        } catch (const FileWriteError& e) {
            EXPECT_EQ(e.file, b);
            EXPECT_NE(std::string(e.what()).find("permission denied"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(b.string()), std::string::npos) << e.what();
        }
        EXPECT_EQ(test::TempInstall::Read(a), "a-newer");
        EXPECT_EQ(test::TempInstall::Read(b), "b-new");
        EXPECT_EQ(Names(), (std::set<std::string>{"KVL1.txt", "KVL2.txt"}));
    }
}

// Several users share a folder owned by their group and writable by it. Every file the
// program makes there, by whichever writer, is readable and writable by that group
// whatever the maker's umask, and takes the folder's group; a file another user left with
// only its owner's write bit is replaced by one the group may write. In a folder only its
// owner may write, a new file stays readable by all and writable by its owner alone.
TEST_F(AtomicReplace, EveryFileMadeInAFolderOfAGroupIsTheGroupsToReadAndWrite)
{
    const std::filesystem::path shared = install.temp / "shared";
    std::filesystem::create_directories(shared);
    const gid_t group = geteuid() == 0 ? 100 : getegid(); // root may give any group
    ASSERT_EQ(chown(shared.c_str(), static_cast<uid_t>(-1), group), 0);
    ASSERT_EQ(chmod(shared.c_str(), 0775), 0); // no setgid bit: the group must be given
    const std::filesystem::path own = install.temp / "own";
    std::filesystem::create_directories(own);
    ASSERT_EQ(chmod(own.c_str(), 0755), 0);

    struct Writer {
        const char* name;
        std::function<void(const std::filesystem::path&)> write;
    };
    const std::vector<Writer> writers = {
        {"a replacement", [](const std::filesystem::path& file) { ReplaceFile(file, "text"); }},
        {"a write in place", [](const std::filesystem::path& file) { WriteFileInPlace(file, "text"); }},
        {"a working file", [](const std::filesystem::path& file) { WriteWorkingFile(file, "text"); }},
        {"a writer",
         [](const std::filesystem::path& file) { TextFileWriter(file, TextFileWriter::Create).Write("x"); }},
        {"an addition", [](const std::filesystem::path& file) { OpenToAppend(file)->Write("text"); }},
    };
    const mode_t umaskBefore = umask(022);
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        for (const bool folderOfGroup : {true, false}) {
            const std::filesystem::path file = (folderOfGroup ? shared : own) / (std::string(writer.name) + ".txt");
            writer.write(file);
            struct stat status {};
            ASSERT_EQ(stat(file.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, folderOfGroup ? 0664u : 0644u) << file;
            if (folderOfGroup) {
                EXPECT_EQ(status.st_gid, group);
            }
        }
    }
    // Left by another user (or an earlier version) with its owner's write bit alone.
    const std::filesystem::path left = shared / "Log-job.txt";
    test::TempInstall::Write(left, "old");
    ASSERT_EQ(chmod(left.c_str(), 0644), 0);
    ReplaceFile(left, "new");
    struct stat status {};
    ASSERT_EQ(stat(left.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0664u);
    umask(umaskBefore);
    DiscardSpareWorkingFiles();
}

// Another user's file in a folder whose sticky bit keeps it to its owner cannot be
// replaced: the look says so naming the cause, a replacement fails naming the owner, and
// the file stays as it was. The owner's own file, and any in a folder without the bit,
// can be.
TEST_F(AtomicReplace, AnotherUsersFileInAFolderThatKeepsItToItsOwnerIsNamedWithItsOwner)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs to run as root to act as another user";
    std::filesystem::permissions(install.root, std::filesystem::perms::all);
    const std::filesystem::path folder = install.temp / "sticky";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
    const std::filesystem::path theirs = folder / "Log.dat";
    test::TempInstall::Write(theirs, "their log");
    ASSERT_EQ(chown(theirs.c_str(), 1, 1), 0); // daemon's
    ASSERT_EQ(chmod(theirs.c_str(), 0664), 0);
    const std::string owner = UserName(1);
    const std::string said = SaidAsNobody([&] {
        std::string said;
        said += ReplaceRefusal(theirs) + "\n";
        try {
            ReplaceFile(theirs, "mine");
            said += "replaced\n";
        } catch (const FileWriteError& e) {
            said += std::string(e.what()) + "\n";
        }
        // Among others changed together: nothing is renamed, and no second name is left.
        try {
            AtomicFile mine(folder / "kva1.txt"), their(theirs);
            mine.Writer().Write("mine");
            their.Writer().Write("mine");
            CommitTogether({&mine, &their});
            said += "committed\n";
        } catch (const FileWriteError& e) {
            said += std::string(e.what()) + "\n";
        }
        said += ReplaceRefusal(folder / "Log-job.txt") + "\n";
        ReplaceFile(folder / "Log-job.txt", "mine");
        said += ReplaceRefusal(folder / "Log-job.txt") + "\n";
        return said;
    });
    std::vector<std::string> lines;
    for (size_t from = 0, end; (end = said.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(said.substr(from, end - from));
    ASSERT_EQ(lines.size(), 5u) << said;
    EXPECT_NE(lines[0].find("permission denied"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("sticky bit"), std::string::npos) << lines[0];
    for (const std::string& failed : {lines[1], lines[2]}) {
        EXPECT_NE(failed.find("permission denied"), std::string::npos) << failed;
        EXPECT_NE(failed.find("the file belongs to " + owner), std::string::npos) << failed;
    }
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(test::TempInstall::Read(theirs), "their log");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"Log.dat", "Log-job.txt"}));
    // Without the bit, the group's folder lets the other user replace it.
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    EXPECT_EQ(SaidAsNobody([&] {
                  const std::string refusal = ReplaceRefusal(theirs);
                  if (!refusal.empty()) return refusal;
                  try {
                      ReplaceFile(theirs, "mine");
                  } catch (const FileWriteError& e) {
                      return std::string(e.what());
                  }
                  return std::string("replaced");
              }),
              "replaced");
    EXPECT_EQ(test::TempInstall::Read(theirs), "mine");
}

// A file this user may not read is told apart from one that is not there.
TEST_F(AtomicReplace, AFileThisUserMayNotReadSaysPermissionDenied)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs to run as root to act as another user";
    const auto file = install.database / "KVL1.txt";
    test::TempInstall::Write(file, "mine");
    chmod(file.c_str(), 0600);
    std::filesystem::permissions(install.root, std::filesystem::perms::all);
    std::filesystem::permissions(install.database, std::filesystem::perms::all);
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        try {
            ReadWholeFile(file);
        } catch (const FileOpenError& e) {
            _exit(e.PermissionDenied() ? 0 : 1);
        }
        _exit(2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WEXITSTATUS(status);
    try {
        ReadWholeFile(install.database / "KVL9.txt");
    } catch (const FileOpenError& e) {
        EXPECT_FALSE(e.PermissionDenied());
    }
}

// The solver's working files: removed from their names after every structure, written
// again at the next without a new file each time.
class WorkingFiles : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetWriteFault(nullptr);
        DiscardSpareWorkingFiles();
    }
    static ino_t Inode(const std::filesystem::path& file)
    {
        struct stat st {};
        EXPECT_EQ(stat(file.c_str(), &st), 0) << file;
        return st.st_ino;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(install.temp))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    test::TempInstall install;
    const std::filesystem::path file = install.temp / "ZELKOR.INP";
};

TEST_F(WorkingFiles, ARemovedFileIsGoneAndComesBackAsTheSameFileCutToItsNewContent)
{
    WriteWorkingFile(file, "a first and longer content\r\n");
    const ino_t first = Inode(file);
    RemoveWorkingFile(file);
    EXPECT_FALSE(std::filesystem::exists(file));
    RemoveWorkingFile(file); // not there: nothing happens

    WriteWorkingFile(file, "short\r\n");
    EXPECT_EQ(test::TempInstall::Read(file), "short\r\n");
    EXPECT_EQ(Inode(file), first);
    WriteWorkingFile(file, "in place\r\n"); // over itself
    EXPECT_EQ(test::TempInstall::Read(file), "in place\r\n");
    EXPECT_EQ(Inode(file), first);

    RemoveWorkingFile(file);
    DiscardSpareWorkingFiles();
    EXPECT_TRUE(Names().empty());
    WriteWorkingFile(file, "new\r\n"); // no spare left: a new file
    EXPECT_EQ(Names(), std::vector<std::string>{"ZELKOR.INP"});
}

// A run's old output files, taken away at its start, are the files its new outputs are
// written into under their own names: each name holds its whole content as soon as it
// stands, never another file's, and what the run did not use goes with its end.
TEST_F(WorkingFiles, OldFilesKeptAsSparesForAnyNameBecomeTheNewFilesWrittenWhole)
{
    const std::filesystem::path a = install.temp / "PN1.ENV", b = install.temp / "PN2.OUT",
                                c = install.temp / "PN3.ENV", d = install.temp / "PN4.OUT";
    test::TempInstall::Write(a, "the old envelope of structure 1, long\r\n");
    test::TempInstall::Write(b, "old 2\r\n");
    test::TempInstall::Write(c, "old 3\r\n");
    const std::set<ino_t> old = {Inode(a), Inode(b), Inode(c)};
    for (const auto& file : {a, b, c}) RemoveAsSpareForAnyName(file);
    RemoveAsSpareForAnyName(install.temp / "missing.OUT"); // not there: nothing happens
    for (const auto& file : {a, b, c}) EXPECT_FALSE(std::filesystem::exists(file)) << file;

    WriteWorkingFile(d, "new 4\r\n");
    EXPECT_EQ(test::TempInstall::Read(d), "new 4\r\n");
    EXPECT_EQ(old.count(Inode(d)), 1u) << "a new file was made beside the spares";
    // A name taken meanwhile is written over; the spare waits for the next free name.
    test::TempInstall::Write(c, "someone else's\r\n");
    const ino_t taken = Inode(c);
    WriteWorkingFile(c, "new 3\r\n");
    EXPECT_EQ(test::TempInstall::Read(c), "new 3\r\n");
    EXPECT_EQ(Inode(c), taken);
    WriteWorkingFile(a, "new 1\r\n");
    EXPECT_EQ(test::TempInstall::Read(a), "new 1\r\n");
    EXPECT_EQ(old.count(Inode(a)), 1u);

    DiscardSpareWorkingFiles();
    EXPECT_EQ(Names(), (std::vector<std::string>{"PN1.ENV", "PN3.ENV", "PN4.OUT"}));
    WriteWorkingFile(b, "new 2\r\n"); // no spare left: a new file
    EXPECT_EQ(test::TempInstall::Read(b), "new 2\r\n");

    // A write that fails leaves nothing under the name, as without a spare.
    RemoveAsSpareForAnyName(b);
    SetWriteFault([&](const std::filesystem::path& f) { return f == d.parent_path() / "PN5.OUT"; });
    EXPECT_THROW(WriteWorkingFile(install.temp / "PN5.OUT", "new 5\r\n"), FileWriteError);
    EXPECT_FALSE(std::filesystem::exists(install.temp / "PN5.OUT"));
}

TEST_F(WorkingFiles, ANameTakenByAnotherFileMeanwhileIsRewrittenAndItsSpareKept)
{
    WriteWorkingFile(file, "ours\r\n");
    RemoveWorkingFile(file);
    test::TempInstall::Write(file, "someone else's, longer\r\n");
    WriteWorkingFile(file, "ours again\r\n");
    EXPECT_EQ(test::TempInstall::Read(file), "ours again\r\n");
    RemoveWorkingFile(file); // a spare is kept already: this one goes
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(Names().size(), 1u);
    DiscardSpareWorkingFiles();
    EXPECT_TRUE(Names().empty());
}

TEST_F(WorkingFiles, AFileThisUserMayNotWriteOverIsMadeAnew)
{
    // Another user's file left in a shared temporary folder, or a read-only one: the
    // folder lets it be replaced, so the write goes on with a new file.
    for (const bool working : {true, false}) {
        SCOPED_TRACE(working ? "working file" : "file written in place");
        test::TempInstall::Write(file, "someone else's, longer content\r\n");
        int refused = 0;
        SetFileStepFault([&](FileStep step, const std::filesystem::path& p) {
            if (step != FileStep::Overwrite || p != file) return false;
            ++refused;
            return true;
        });
        if (working) WriteWorkingFile(file, "ours\r\n");
        else WriteFileInPlace(file, "ours\r\n");
        SetFileStepFault(nullptr);
        EXPECT_EQ(refused, 1);
        EXPECT_EQ(test::TempInstall::Read(file), "ours\r\n");
        RemoveWorkingFile(file);
        DiscardSpareWorkingFiles();
    }
}

// Another user's working file (a run of theirs in a folder their group shares), taken away
// by a run of this user whether as the spare of its name or as a spare for any name, is
// never written into: the write sees whose it is and puts a new file of this user, with
// the folder's rights, under the name; theirs keeps its content to the end. A run within
// a FolderRightsRun, which reads the folder's rights and the user once, is no different.
TEST_F(WorkingFiles, AnotherUsersFileTakenAwayAsASpareIsReplacedByOneOfThisUserNeverWrittenInto)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs to run as root to leave a file of another user";
    ASSERT_EQ(chmod(install.temp.c_str(), 0775), 0);
    const std::filesystem::path kept = install.temp.parent_path() / "theirs-kept";
    for (const bool inRun : {false, true}) {
        for (const bool anyName : {false, true}) {
            SCOPED_TRACE(std::string(inRun ? "in a run, " : "") +
                         (anyName ? "spare for any name" : "spare of its name"));
            std::optional<FolderRightsRun> run;
            if (inRun) run.emplace();
            const std::filesystem::path theirs = anyName ? install.temp / "PN1.ENV" : file;
            const std::filesystem::path written = anyName ? install.temp / "PN2.ENV" : file;
            test::TempInstall::Write(theirs, "their content, longer than ours\r\n");
            ASSERT_EQ(chown(theirs.c_str(), 1, 1), 0);
            ASSERT_EQ(chmod(theirs.c_str(), 0666), 0); // even one this user may write
            ASSERT_EQ(link(theirs.c_str(), kept.c_str()), 0);
            if (anyName) RemoveAsSpareForAnyName(theirs);
            else RemoveWorkingFile(theirs);
            EXPECT_FALSE(std::filesystem::exists(theirs));
            WriteWorkingFile(written, "ours\r\n");
            EXPECT_EQ(test::TempInstall::Read(written), "ours\r\n");
            struct stat status {};
            ASSERT_EQ(stat(written.c_str(), &status), 0);
            EXPECT_EQ(status.st_uid, 0u);
            EXPECT_EQ(status.st_mode & 0777, 0664u);
            EXPECT_EQ(test::TempInstall::Read(kept), "their content, longer than ours\r\n");
            RemoveWorkingFile(written);
            DiscardSpareWorkingFiles();
            std::filesystem::remove(kept);
            EXPECT_TRUE(Names().empty()) << ::testing::PrintToString(Names());
        }
    }
}

TEST_F(WorkingFiles, AFailedWriteLeavesNothingUnderTheName)
{
    // Whether the name was free, held an earlier content, or its spare was taken back:
    // neither part of the new content nor the old one is left to be read.
    for (const char* before : {"free", "earlier content", "spare"}) {
        SCOPED_TRACE(before);
        if (std::string(before) != "free") WriteWorkingFile(file, "earlier content\r\n");
        if (std::string(before) == "spare") RemoveWorkingFile(file);
        SetWriteFault([&](const std::filesystem::path& f) { return f == file; });
        EXPECT_THROW(WriteWorkingFile(file, "new content\r\n"), FileWriteError);
        SetWriteFault(nullptr);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

// The hidden files a program keeps beside the user's while it works in a folder (the last
// run's files set aside, the solver's file between structures, a temporary file in the
// making) are that program's while it holds the folder, whatever another program does
// there meanwhile, and nothing judges from its process whether it still runs. Once it has
// ended (here killed), the next program to take the folder removes them, and only them.
TEST_F(WorkingFiles, HiddenFilesOfAProgramHoldingTheFolderStayUntilItEndsAndTheNextProgramRemovesThem)
{
    for (const char* name : {"PN1.ENV", "PN2.OUT", "Log.dat", ".profile"})
        test::TempInstall::Write(install.temp / name, std::string("old ") + name);
    test::HolderProcess other([&] {
        auto use = std::make_shared<FolderUse>(install.temp, "an analysis of KV999");
        WriteWorkingFile(file, "input\r\n");
        RemoveWorkingFile(file);
        RemoveAsSpareForAnyName(install.temp / "PN1.ENV");
        auto copy = std::make_shared<AtomicFile>(install.temp / "kva1.txt");
        copy->Writer().Write("half of a working copy");
        return std::make_shared<std::pair<std::shared_ptr<FolderUse>, std::shared_ptr<AtomicFile>>>(use, copy);
    });
    ASSERT_TRUE(other.holding);
    const auto hidden = [&] {
        std::set<std::string> names;
        for (const std::string& name : Names())
            if (name.front() == '.' && name != ".profile" && name != kFolderUseName && name != kFolderLockName)
                names.insert(name);
        return names;
    };
    const std::set<std::string> theirs = hidden();
    const std::string process = std::to_string(other.pid);
    ASSERT_EQ(theirs.size(), 3u) << ::testing::PrintToString(theirs);
    EXPECT_EQ(theirs.count(".PN1.ENV.reuse-" + process), 1u);
    EXPECT_EQ(theirs.count(".ZELKOR.INP.spare-" + process), 1u);

    // This program is refused the folder; its own writes there, a writer's lock of the
    // folder, and a look for leftover copies leave the other's files alone.
    EXPECT_THROW(FolderUse(install.temp, "a report"), FolderInUseError);
    ReplaceFile(install.temp / "kvr1.txt", "this program's");
    {
        const FolderLock lock(install.temp);
    }
    RemoveCopiesOfEndedWriters(install.temp, false);
    EXPECT_EQ(hidden(), theirs);

    kill(other.pid, SIGKILL);
    other.LetGo();
    EXPECT_EQ(hidden(), theirs) << "removed before a program took the folder";
    {
        const FolderUse mine(install.temp, "an analysis of KV1000");
        EXPECT_TRUE(hidden().empty()) << ::testing::PrintToString(hidden());
    }
    for (const char* name : {"PN2.OUT", "Log.dat", ".profile", "kvr1.txt"})
        EXPECT_TRUE(std::filesystem::exists(install.temp / name)) << name;
    EXPECT_FALSE(std::filesystem::exists(install.temp / "PN1.ENV")) << "the spare came back under its name";
}

// A spare this user cannot remove at the run's end (the folder made unwritable meanwhile)
// is named once with the cause, tried again at the next run's end, and at the program's
// end; whichever comes after the folder is given back removes it.
TEST_F(WorkingFiles, ASpareThatCannotBeRemovedIsNamedOnceAndGoesAtTheNextRunsEndOrTheProgramsEnd)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs to run as root to act as another user";
    const std::filesystem::path folder = install.temp / "shared";
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(install.root, std::filesystem::perms::all);
    std::filesystem::permissions(install.temp, std::filesystem::perms::all);
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    const std::string said = SaidAsNobody(
        [&] {
            std::string said;
            const auto say = [&](const std::string& line) { said += line + "\n"; };
            const auto setAside = [&](const char* name) {
                test::TempInstall::Write(folder / name, "old");
                RemoveAsSpareForAnyName(folder / name);
            };
            setAside("PN1.ENV");
            chmod(folder.c_str(), 0555);
            for (const SpareLeft& left : DiscardSpareWorkingFiles())
                say(left.file.filename().string() + ": " + left.why);
            say("again: " + std::to_string(DiscardSpareWorkingFiles().size()));
            chmod(folder.c_str(), 0755);
            say("given back: " + std::to_string(DiscardSpareWorkingFiles().size()));
            setAside("PN2.ENV");
            chmod(folder.c_str(), 0555);
            say("at the end: " + std::to_string(DiscardSpareWorkingFiles().size()));
            chmod(folder.c_str(), 0755);
            return said;
        },
        true);
    // The spare is named by its file, of the child's process.
    const size_t named = said.find(": ");
    ASSERT_NE(named, std::string::npos) << said;
    EXPECT_EQ(said.rfind(".PN1.ENV.reuse-", 0), 0u) << said;
    EXPECT_EQ(said.substr(named), ": permission denied: this user may not write the folder " + folder.string() +
                                      "\nagain: 0\ngiven back: 0\nat the end: 1\n");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    EXPECT_TRUE(names.empty()) << ::testing::PrintToString(names);
}

} // namespace
} // namespace orvex
