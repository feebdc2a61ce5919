#include "platform/atomic_file.h"

#include "platform/folder_journal.h"
#include "platform/folder_lock.h"
#include "platform/ui.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <algorithm>
#include <map>
#include <pthread.h>
#include <pwd.h>
#include <optional>
#include <set>
#include <sys/types.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

bool WriteFaultFor(const std::filesystem::path& file); // record_file.cpp

namespace {
std::function<bool(FileStep, const std::filesystem::path&)>& StepFault()
{
    static std::function<bool(FileStep, const std::filesystem::path&)> fault;
    return fault;
}
bool FileStepFails(FileStep step, const std::filesystem::path& file) { return StepFault() && StepFault()(step, file); }

std::filesystem::path FolderOf(const std::filesystem::path& target)
{
    const std::filesystem::path folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Why this user could not remove or write `file` (`error`, the system's answer), looked at
// now: the folder's rights may have changed since the run began.
std::string WhyNotRemoved(const std::filesystem::path& file, int error)
{
    const std::filesystem::path folder = FolderOf(file);
    struct stat status {
    }, folderStatus{};
    if (error == EROFS) return "the folder " + folder.string() + " is on a drive that may only be read";
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return "permission denied: this user may not write the folder " + folder.string();
    if (stat(folder.c_str(), &folderStatus) == 0 && (folderStatus.st_mode & S_ISVTX) != 0 &&
        lstat(file.c_str(), &status) == 0 && status.st_uid != geteuid() && folderStatus.st_uid != geteuid())
        return "permission denied: the folder's sticky bit keeps the file to its owner, " + FileOwnerName(file);
    return std::strerror(error);
}

// The first write of this process in a folder removes what writers that ended (killed,
// crashed) left there: nobody else does in a folder without a lock, and once a program
// is enough.
void RemoveCopiesOfEndedWritersOnce(const std::filesystem::path& folder)
{
    static std::set<std::string> done;
    if (done.insert(folder.string()).second) RemoveCopiesOfEndedWriters(folder, false);
}

} // namespace

// A replacement keeps the old file's group and permissions, so the colleagues who could
// read and save it still can, whatever this user's umask; in a folder its group (or all)
// may write, they may also read and write the new file, whoever wrote the old one. A group
// this user is not a member of cannot be given: the new file keeps the folder's, which it
// was made with. A new file without an old one has the folder's rights from the start.
void KeepRightsOf(const std::filesystem::path& target, const std::filesystem::path& copy)
{
    struct stat old {};
    if (stat(target.c_str(), &old) != 0) return;
    if (chown(copy.c_str(), static_cast<uid_t>(-1), old.st_gid) != 0) {}
    chmod(copy.c_str(), (old.st_mode & 0777) | FolderShareBits(FolderOf(target)));
}

std::string RemoveRefusal(const std::filesystem::path& target)
{
    // The folder's rights are the same for each of its files: read once per folder in a run.
    const std::filesystem::path folder = FolderOf(target);
    if (!RightsOf(folder).known || !FolderWritable(folder))
        return "permission denied: this user may not write the folder " + folder.string();
    // Whose the file is matters only in a folder with its sticky bit set, where only a
    // file's owner (or the folder's) may rename or remove it.
    if (!RightsOf(folder).KeepsFilesToOwners()) return {};
    struct stat status {};
    if (lstat(target.c_str(), &status) != 0) return {}; // none there: a new one is made
    if (status.st_uid != EffectiveUser())
        return "permission denied: the folder " + folder.string() +
               " lets only a file's owner replace or remove it (its sticky bit is set)";
    return {};
}

namespace {

// A file left read-only (no one may write it) is not replaced, even by a user whose
// folder rights would allow it; nor is another user's file in a folder whose sticky bit
// keeps it to its owner: found before anything is renamed or kept under a second name (a
// second name there could not be taken away again). A removal takes a read-only file as
// its folder lets it.
void CheckReplaceable(const std::filesystem::path& target, bool removal = false)
{
    struct stat status {};
    if (!removal && stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0222) == 0)
        throw FileWriteError(target, "permission denied: the file is read-only, and it has not been replaced");
    if (const std::string refusal = RemoveRefusal(target); !refusal.empty()) {
        const std::string owner = FileOwnerName(target);
        throw FileWriteError(target, refusal + (owner.empty() ? "" : "; the file belongs to " + owner));
    }
}
} // namespace

std::optional<bool> ExistenceOf(const std::filesystem::path& path)
{
    if (FileStepFails(FileStep::Check, path)) return std::nullopt;
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return false;
    if (ec || status.type() == std::filesystem::file_type::none) return std::nullopt;
    return true;
}

std::string FileOwnerName(const std::filesystem::path& file)
{
    struct stat status {};
    if (lstat(file.c_str(), &status) != 0) return {};
    return UserName(status.st_uid);
}

std::string UserName(unsigned uid)
{
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(static_cast<uid_t>(uid), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_name;
    return "the user numbered " + std::to_string(uid);
}

std::string ReplaceRefusal(const std::filesystem::path& target)
{
    struct stat status {};
    if (lstat(target.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return "it is a folder, not a file";
        if (S_ISREG(status.st_mode) && (status.st_mode & 0222) == 0 && RemoveRefusal(target).empty())
            return "permission denied: the file is read-only";
    }
    return RemoveRefusal(target);
}

void SetFileStepFault(std::function<bool(FileStep, const std::filesystem::path&)> fails)
{
    StepFault() = std::move(fails);
}

AtomicFile::AtomicFile(const std::filesystem::path& target, bool syncToDisk)
    : target_(target), temp_(HiddenCopyName(target, "new")), syncToDisk_(syncToDisk)
{
    // A temporary file that cannot be made is a failed write of the target, like any later step.
    try {
        if (FileStepFails(FileStep::Create, target_))
            throw FileOpenError(temp_, "the folder does not allow a new file");
        RemoveCopiesOfEndedWritersOnce(FolderOf(target_));
        // Made only where no file stands: a name some other writer chose too is left to it,
        // and a copy a cleaner took away before it was held is made again under another.
        for (int tries = 0;; ++tries) {
            try {
                writer_ = std::make_unique<TextFileWriter>(temp_, TextFileWriter::CreateNew);
                hold_ = HoldCopy(temp_);
                if (hold_ != kCopyTakenAway) break;
                writer_.reset();
                if (tries == 5) throw FileOpenError(temp_, "it was taken away as soon as it was made");
            } catch (const FileOpenError& e) {
                if (e.error != EEXIST || tries == 5) throw;
            }
            temp_ = HiddenCopyName(target, "new");
        }
        NoteOwnCopy(temp_);
        writer_->NameInErrors(target_);
    } catch (const FileOpenError& e) {
        // Named by the folder, as the user knows it: the hidden name means nothing to anyone.
        const std::string folder = FolderOf(target_).string();
        if (e.error == EROFS)
            throw FileWriteError(target_, "the folder " + folder + " is on a drive that may only be read");
        if (e.PermissionDenied())
            throw FileWriteError(target_, "permission denied: this user may not write the folder " + folder);
        throw FileWriteError(target_, "a new file could not be made in the folder " + folder + " (" + e.why + ")");
    }
}

AtomicFile::AtomicFile(const std::filesystem::path& target, RemovalTag) : target_(target), removal_(true) {}

std::unique_ptr<AtomicFile> AtomicFile::Removal(const std::filesystem::path& target)
{
    return std::unique_ptr<AtomicFile>(new AtomicFile(target, RemovalTag{}));
}

AtomicFile::~AtomicFile()
{
    writer_.reset();
    if (!committed_ && !removal_) {
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
    }
    LetGoOfCopy(hold_);
    if (!removal_) ForgetOwnCopy(temp_);
}

void AtomicFile::Finish()
{
    if (finished_ || removal_) return;
    writer_->Flush(syncToDisk_);
    writer_->Close();
    finished_ = true;
}

namespace {
unsigned long gReplacements = 0;
} // namespace

unsigned long ReplacementsMade() { return gReplacements; }

void AtomicFile::Rename()
{
    ++gReplacements;
    if (removal_) {
        if (WriteFaultFor(target_) || FileStepFails(FileStep::Rename, target_))
            throw FileWriteError(target_, "the file could not be removed");
        std::error_code ec;
        std::filesystem::remove(target_, ec); // a file already gone is removed
        if (ec) throw FileWriteError(target_, ec.message());
        committed_ = true;
        return;
    }
    if (WriteFaultFor(target_) || FileStepFails(FileStep::Rename, target_))
        throw FileWriteError(target_, "the file could not be replaced");
    KeepRightsOf(target_, temp_);
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        // Whose the file is and why it may not be replaced, where that is what refused it.
        const std::string why = std::strerror(errno);
        const std::string refusal = ReplaceRefusal(target_);
        const std::string owner = FileOwnerName(target_);
        throw FileWriteError(target_,
                             refusal.empty() ? why : refusal + (owner.empty() ? "" : "; the file belongs to " + owner));
    }
    committed_ = true;
    LetGoOfCopy(hold_);
    ForgetOwnCopy(temp_);
}

void AtomicFile::Commit()
{
    Finish();
    CheckReplaceable(target_);
    CheckFolderWriteLockStillHeld(FolderOf(target_));
    Rename();
}

namespace {
std::filesystem::path KeepName(const std::filesystem::path& target) { return HiddenCopyName(target, "old"); }

// A second name for the old file, so it can be put back if a later rename fails.
bool KeepOldFile(const std::filesystem::path& target, const std::filesystem::path& keep)
{
    if (FileStepFails(FileStep::Keep, target)) return false;
    std::error_code ec;
    std::filesystem::create_hard_link(target, keep, ec);
    if (!ec) return true;
    if (ec == std::errc::file_exists) return false; // never another writer's copy
    ec.clear();
    if (std::filesystem::copy_file(target, keep, ec) && !ec) return true;
    std::filesystem::remove(keep, ec); // a partial copy
    return false;
}

// A kept old version goes back under its own name over the new one.
bool PutBack(const std::filesystem::path& keep, const std::filesystem::path& target)
{
    ++gReplacements;
    if (FileStepFails(FileStep::PutBack, target)) return false;
    std::error_code ec;
    std::filesystem::rename(keep, target, ec);
    return !ec;
}

// A new file whose target had no old version is taken away again.
bool TakeAway(const std::filesystem::path& target)
{
    if (FileStepFails(FileStep::Remove, target)) return false;
    std::error_code ec;
    std::filesystem::remove(target, ec);
    return !ec;
}

void RemoveQuietly(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// The hidden copy of an old version, after every new file is in place.
bool Discard(const std::filesystem::path& keep, const std::filesystem::path& target)
{
    if (FileStepFails(FileStep::Discard, target)) return false;
    std::error_code ec;
    std::filesystem::remove(keep, ec);
    return !ec;
}
} // namespace

std::string LeftoverCopiesMessage(const std::vector<std::filesystem::path>& copies)
{
    std::string text = "The files have been saved, but these copies of their old versions could not be removed "
                       "and are still in the folder:";
    for (const auto& copy : copies) text += "\r\n    " + copy.string();
    return text + "\r\nThey are no longer needed and may be deleted.";
}

void CommitTogether(const std::vector<AtomicFile*>& files)
{
    for (AtomicFile* file : files) file->Finish();

    // The old files keep a second name until every new one is in place. Any doubt about
    // a target stops the commit here, before anything was renamed.
    std::vector<std::filesystem::path> kept(files.size());
    // Each kept old version is held while this commit may need it (HoldCopy).
    struct Holds {
        std::vector<int> fds;
        ~Holds()
        {
            for (int& fd : fds) LetGoOfCopy(fd);
        }
    } holds{std::vector<int>(files.size(), kNoCopyHold)};
    const auto dropKept = [&] {
        for (const auto& keep : kept)
            if (!keep.empty()) RemoveQuietly(keep); // the old file still stands under its own name
    };
    for (size_t i = 0; i < files.size(); ++i) {
        const auto exists = ExistenceOf(files[i]->Target());
        if (!exists) {
            dropKept();
            throw FileWriteError(files[i]->Target(), "whether the old file exists could not be checked");
        }
        if (!*exists) continue;
        try {
            CheckReplaceable(files[i]->Target(), files[i]->removal_);
        } catch (const FileWriteError&) {
            dropKept();
            throw;
        }
        // A copy a cleaner took away before it was held is made again under another name.
        bool keptOld = false;
        for (int tries = 0; tries < 3 && !keptOld; ++tries) {
            kept[i] = KeepName(files[i]->Target());
            if (!KeepOldFile(files[i]->Target(), kept[i])) break;
            holds.fds[i] = HoldCopy(kept[i]);
            keptOld = holds.fds[i] != kCopyTakenAway; // held, or where nothing can hold it
            if (!keptOld) holds.fds[i] = kNoCopyHold;
        }
        if (!keptOld) {
            kept[i].clear();
            dropKept();
            throw FileWriteError(files[i]->Target(), "a safety copy of the old file could not be made");
        }
    }

    // In a folder held for writing, the change is written down before its first rename,
    // so that the next holder finishes or undoes it should this program stop half way.
    std::map<std::filesystem::path, std::vector<JournalEntry>> journals;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::filesystem::path folder = FolderOf(files[i]->Target());
        if (!journals.count(folder) && !HoldsFolderWriteLock(folder)) continue;
        JournalEntry entry{files[i]->Target().filename().string(), {}, 0, kept[i].filename().string()};
        if (!files[i]->removal_) {
            entry.fresh = files[i]->temp_.filename().string();
            struct stat status {};
            if (lstat(files[i]->temp_.c_str(), &status) == 0) entry.freshInode = status.st_ino;
        }
        journals[folder].push_back(entry);
    }
    const auto dropJournals = [&] {
        for (const auto& [folder, entries] : journals) RemoveJournal(folder);
    };
    try {
        for (const auto& [folder, entries] : journals) CheckFolderWriteLockStillHeld(folder);
        for (const auto& [folder, entries] : journals) WriteJournal(folder, entries);
    } catch (const FileWriteError&) {
        dropJournals();
        dropKept();
        throw;
    }

    for (size_t i = 0; i < files.size(); ++i) {
        try {
            files[i]->Rename();
        } catch (const FileWriteError& e) {
            // Put back what was replaced before the failure. An old version that cannot
            // be put back stays under its hidden name, and the message names it.
            std::string notRestored;
            const auto note = [&](const std::string& text) { notRestored += (notRestored.empty() ? "" : "; ") + text; };
            for (size_t k = 0; k < i; ++k) {
                const auto& target = files[k]->Target();
                if (!kept[k].empty()) {
                    if (!PutBack(kept[k], target))
                        note(target.string() + " (its old version is kept as " + kept[k].string() + ")");
                } else if (!TakeAway(target)) {
                    note(target.string() + " (it had no old version and the new one could not be removed)");
                }
            }
            // The targets from the failed one on were never replaced: their second names go.
            for (size_t k = i; k < files.size(); ++k)
                if (!kept[k].empty()) RemoveQuietly(kept[k]);
            // A change put back whole needs its journal no more; one that could not be
            // stays, and the next holder of the folder's lock undoes the rest.
            if (notRestored.empty()) {
                dropJournals();
                throw;
            }
            FileWriteError error(e.file, std::string(e.what()) + ". " + PutBackNote(notRestored));
            error.notPutBack = notRestored;
            throw error;
        }
    }
    dropJournals();
    std::vector<std::filesystem::path> leftovers;
    for (size_t i = 0; i < files.size(); ++i)
        if (!kept[i].empty() && !Discard(kept[i], files[i]->Target())) leftovers.push_back(kept[i]);
    // The box waits until no folder lock is held, so no other writer waits on the user.
    if (!leftovers.empty()) TellWhenUnlocked(LeftoverCopiesMessage(leftovers));
}

void ReplaceFile(const std::filesystem::path& target, const std::string& content)
{
    AtomicFile file(target);
    file.Writer().Write(content);
    file.Commit();
}

std::unique_ptr<TextFileWriter> OpenToAppend(const std::filesystem::path& file)
{
    try {
        return std::make_unique<TextFileWriter>(file, TextFileWriter::Append);
    } catch (const FileOpenError& e) {
        if (!e.PermissionDenied() || !ReplaceRefusal(file).empty()) throw;
    }
    ReplaceFile(file, ReadWholeFile(file));
    return std::make_unique<TextFileWriter>(file, TextFileWriter::Append);
}

namespace {

// The spares this process keeps. They are a run's own: made while it holds its folder
// (FolderUse), and removed at its end; one that could not be removed then is tried again
// at the next run's end and when the program ends, and otherwise goes with the next run
// on the installation that takes the folder (RemoveHiddenFilesOfEndedPrograms).
struct SpareFiles {
    std::map<std::filesystem::path, std::filesystem::path> ofName;          // by the name they stand in for
    std::multimap<std::filesystem::path, std::filesystem::path> forAnyName; // by their folder
    std::set<std::filesystem::path> left;                                   // could not be removed
    std::set<std::filesystem::path> told;                                   // of those, named to the user
    bool forked = false; // a child's copies are its parent's spares: never its to remove

    // The program's end, however its work ended (main returning, exit()).
    ~SpareFiles()
    {
        if (forked) return;
        for (const auto& [file, spare] : ofName) unlink(spare.c_str());
        for (const auto& [folder, spare] : forAnyName) unlink(spare.c_str());
        for (const auto& spare : left) unlink(spare.c_str());
    }
};
SpareFiles& TheSpares()
{
    static SpareFiles spares;
    return spares;
}
// This process's id as a spare's name gives it, asked once: a forked child is another
// program and asks again.
pid_t& SpareProcessId()
{
    static pid_t id = getpid();
    return id;
}
void ForgetSparesInChild()
{
    TheSpares().forked = true;
    SpareProcessId() = getpid();
}
[[maybe_unused]] const int kForgetSparesInChildren = pthread_atfork(nullptr, nullptr, ForgetSparesInChild);

SpareFiles& Spares()
{
    SpareFiles& spares = TheSpares();
    if (spares.forked) {
        // Only a flag is safe at the fork itself: the parent's spares are forgotten here.
        spares.ofName.clear();
        spares.forAnyName.clear();
        spares.left.clear();
        spares.told.clear();
        spares.forked = false;
    }
    return spares;
}

// Removes `spare`; one that cannot be removed now is kept in mind to be tried again.
void RemoveSpare(const std::filesystem::path& spare)
{
    if (unlink(spare.c_str()) == 0 || errno == ENOENT) return;
    Spares().left.insert(spare);
}

std::filesystem::path SpareName(const std::filesystem::path& file, const char* kind = "spare")
{
    // Of this process as it is now (a forked child is another program).
    return file.parent_path() / ("." + file.filename().string() + "." + kind + "-" + std::to_string(SpareProcessId()));
}

// Renames `spare` to `file` unless a file stands there: 0, or the error number.
int MoveToFreeName(const std::filesystem::path& spare, const std::filesystem::path& file)
{
    if (renameat2(AT_FDCWD, spare.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system that cannot refuse to replace: looked at first.
    std::error_code ec;
    if (std::filesystem::exists(file, ec) || ec) return EEXIST;
    return std::rename(spare.c_str(), file.c_str()) == 0 ? 0 : errno;
}

// What a write in place knows of its file before it opens it.
enum class Standing {
    Unknown, // nothing: the file is made where none stands
    There,   // a file stands there (a spare this process kept, a name found taken): it is
             // opened as it stands, and made only should it have gone meanwhile
};

// Writes the whole `content` as `file` in place (WriteFileInPlace).
void WriteInPlace(const std::filesystem::path& file, const std::string& content, Standing standing)
{
    // Written over the old content and then cut to the new length, not emptied first: a
    // file emptied and written again is flushed to the disk when it is closed, which is
    // no use for a file that is read back at once.
    int fd = -1;
    bool made = false;
    struct stat status {};
    if (FileStepFails(FileStep::Overwrite, file)) {
        errno = EACCES;
    } else {
        // A file known to be there is not opened to be made: that open would only fail.
        if (standing == Standing::There) fd = open(file.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0 && (standing == Standing::Unknown || errno == ENOENT)) {
            fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            made = fd >= 0;
            if (fd < 0 && errno == EEXIST) fd = open(file.c_str(), O_WRONLY | O_CLOEXEC);
        }
        // One look at the open file gives its length and whose it is. Another user's file
        // (in a folder several users share) is never written in place, even where its
        // rights would let this user: a new file of this user takes its place, so whoever
        // comes next finds the files of the last run its own. A file just made is this
        // user's, and this user is looked up once in a run.
        if (fd >= 0 && fstat(fd, &status) != 0) {
            const int error = errno;
            close(fd);
            fd = -1;
            errno = error;
        } else if (fd >= 0 && !made && status.st_uid != EffectiveUser()) {
            close(fd);
            fd = -1;
            errno = EACCES;
        }
    }
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
        // A file this user may not write (another user's in a shared folder, or a
        // read-only one) is made anew, as a replacement by a new file always could be
        // where the folder lets the user write.
        const int refused = errno;
        std::error_code ec;
        const bool removed = std::filesystem::remove(file, ec);
        if (removed) fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        made = fd >= 0;
        if (fd < 0 && (!removed || errno == 0)) errno = refused; // the refusal, not the look that followed it
        if (made && fstat(fd, &status) != 0) status.st_mode = 0; // its rights are then given after a look of their own
    }
    // A file made here is the folder's to share, as every file the program makes.
    if (made) {
        if (status.st_mode != 0) GiveFolderRights(file, fd, status.st_mode, status.st_gid);
        else GiveFolderRights(file, fd);
    }
    if (fd < 0) {
        const int error = errno;
        const std::string why = error == EACCES || error == EPERM ? WhyNotRemoved(file, error) : std::strerror(error);
        RemoveQuietly(file);
        throw FileWriteError(file, why);
    }
    std::string why;
    if (WriteFaultFor(file)) why = "no space left on the device";
    if (why.empty()) why = WriteAllBytes(fd, content);
    // Only a file that was longer is cut (most are new, or rewritten at the same length).
    if (why.empty() && !made && status.st_size > static_cast<off_t>(content.size()) &&
        ftruncate(fd, static_cast<off_t>(content.size())) != 0)
        why = std::strerror(errno);
    if (close(fd) != 0 && why.empty()) why = std::strerror(errno);
    if (!why.empty()) {
        RemoveQuietly(file);
        throw FileWriteError(file, why);
    }
}

// How a spare came back under its name.
enum class SpareBack {
    Back,      // the spare stands under its name again
    NameTaken, // another file stands there; the spare waits for the next removal
    None,      // no spare, or one that could not be put back (then removed)
};

// The spare of `file` back under its name, unless the name is taken: that file is then
// rewritten, and the spare waits for the next removal.
SpareBack TakeSpareBack(const std::filesystem::path& file)
{
    auto& spares = Spares().ofName;
    const auto spare = spares.find(file);
    if (spare == spares.end()) return SpareBack::None;
    const int error = MoveToFreeName(spare->second, file);
    if (error == EEXIST) return SpareBack::NameTaken;
    if (error != 0) RemoveSpare(spare->second);
    spares.erase(spare);
    return error == 0 ? SpareBack::Back : SpareBack::None;
}

// Writes `content` into a spare kept for any name in the folder of `file`, and gives it
// that name once it is whole, so the name never holds another file's content. With no
// such spare, or the name taken, nothing under the name is changed. The name is free in
// a run (the old files became the spares), and the rename that may not replace tells
// when it is not, so the name is not looked at beforehand.
SpareBack WriteIntoSpareForAnyName(const std::filesystem::path& file, const std::string& content)
{
    auto& spares = Spares().forAnyName;
    const auto found = spares.find(file.parent_path());
    if (found == spares.end()) return SpareBack::None;
    // A test's fault for the name is the name's own write's to meet.
    if (WriteFaultFor(file) || FileStepFails(FileStep::Overwrite, file)) return SpareBack::None;
    const std::filesystem::path spare = found->second;
    spares.erase(found);
    try {
        WriteInPlace(spare, content, Standing::There);
    } catch (const FileWriteError&) {
        // The write of the name says what is wrong; the spare goes, or is kept in mind
        // where it cannot go now.
        RemoveSpare(spare);
        return SpareBack::None;
    }
    const int error = MoveToFreeName(spare, file);
    if (error == 0) return SpareBack::Back;
    if (error == EEXIST) {
        spares.emplace(file.parent_path(), spare);
        return SpareBack::NameTaken;
    }
    RemoveSpare(spare);
    return SpareBack::None;
}

} // namespace

std::string WriteAllBytes(int fd, std::string_view text)
{
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? std::strerror(errno) : "nothing could be written";
        done += static_cast<size_t>(n);
    }
    return {};
}

void WriteFileInPlace(const std::filesystem::path& file, const std::string& content)
{
    WriteInPlace(file, content, Standing::Unknown);
}

void WriteWorkingFile(const std::filesystem::path& file, const std::string& content)
{
    // The spare of the name stands under it again, or another file stands there: either is
    // written where it stands.
    const SpareBack own = TakeSpareBack(file);
    if (own != SpareBack::None) return WriteInPlace(file, content, Standing::There);
    const SpareBack any = WriteIntoSpareForAnyName(file, content);
    if (any == SpareBack::Back) return;
    WriteInPlace(file, content, any == SpareBack::NameTaken ? Standing::There : Standing::Unknown);
}

// A removed working file is kept as the spare whoever's it is: the write that takes it
// back sees whose it is in the look at the open file it makes anyway, and puts a new file
// of this user in place of another user's (never writing into it), so no file is looked
// at for its owner when it is removed.
void RemoveWorkingFile(const std::filesystem::path& file)
{
    auto& spares = Spares().ofName;
    if (spares.count(file) == 0) {
        const std::filesystem::path spare = SpareName(file);
        if (std::rename(file.c_str(), spare.c_str()) == 0) {
            spares.emplace(file, spare);
            return;
        }
        if (errno == ENOENT) return;
    }
    RemoveQuietly(file);
}

void RemoveAsSpareForAnyName(const std::filesystem::path& file)
{
    const std::filesystem::path spare = SpareName(file, "reuse");
    if (std::rename(file.c_str(), spare.c_str()) == 0) {
        Spares().forAnyName.emplace(file.parent_path(), spare);
        return;
    }
    if (errno != ENOENT) RemoveQuietly(file);
}

std::vector<SpareLeft> DiscardSpareWorkingFiles()
{
    SpareFiles& spares = Spares();
    for (const auto& [file, spare] : spares.ofName) RemoveSpare(spare);
    spares.ofName.clear();
    for (const auto& [folder, spare] : spares.forAnyName) RemoveSpare(spare);
    spares.forAnyName.clear();
    // Those of this run, and those an earlier run of this program could not remove.
    std::vector<SpareLeft> left;
    for (auto it = spares.left.begin(); it != spares.left.end();) {
        if (unlink(it->c_str()) == 0 || errno == ENOENT) {
            spares.told.erase(*it);
            it = spares.left.erase(it);
            continue;
        }
        // Named once: a later try that fails again has nothing new to say.
        if (spares.told.insert(*it).second) left.push_back({*it, WhyNotRemoved(*it, errno)});
        ++it;
    }
    return left;
}

std::string SparesLeftMessage(const std::vector<SpareLeft>& left)
{
    // One cause (the usual case: the folder) is said once.
    const bool oneCause =
        std::all_of(left.begin(), left.end(), [&](const SpareLeft& s) { return s.why == left[0].why; });
    std::string text = "These hidden copies of the last run's files, set aside while Orvex worked in the folder, "
                       "could not be removed and are still there";
    text += oneCause && !left.empty() ? " (" + left[0].why + "):" : ":";
    for (const SpareLeft& spare : left)
        text += "\r\n    " + spare.file.string() + (oneCause ? "" : " (" + spare.why + ")");
    return text + "\r\nThey hold nothing any analysis needs. Orvex tries again when this program ends; otherwise "
                  "the next analysis that may remove them does. They may also be deleted.";
}

namespace {
// ".NAME.spare-<process>" or ".NAME.reuse-<process>" (SpareName).
bool IsSpareName(const std::string& name)
{
    if (name.size() < 2 || name[0] != '.') return false;
    for (const char* kind : {".spare-", ".reuse-"}) {
        const size_t at = name.rfind(kind);
        if (at == std::string::npos || at < 1) continue;
        const std::string process = name.substr(at + std::strlen(kind));
        if (!process.empty() &&
            std::all_of(process.begin(), process.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    }
    return false;
}
} // namespace

void RemoveHiddenFilesOfEndedPrograms(const std::filesystem::path& folder)
{
    SpareFiles& spares = Spares();
    std::set<std::filesystem::path> inUse;
    for (const auto& [file, spare] : spares.ofName) inUse.insert(spare.filename());
    for (const auto& [at, spare] : spares.forAnyName) inUse.insert(spare.filename());
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path name = it->path().filename();
        if (!IsSpareName(name.string()) || inUse.count(name) > 0) continue;
        std::error_code kind;
        if (it->symlink_status(kind).type() == std::filesystem::file_type::directory) continue;
        // What stays (another user's, in a folder whose sticky bit keeps it to its owner)
        // is left to a run that may remove it.
        unlink(it->path().c_str());
    }
    std::erase_if(spares.left, [&](const std::filesystem::path& spare) {
        struct stat status {};
        if (lstat(spare.c_str(), &status) == 0 || errno != ENOENT) return false;
        spares.told.erase(spare);
        return true;
    });
    RemoveCopiesOfEndedWriters(folder, false);
}

} // namespace orvex
