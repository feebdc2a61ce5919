#include "platform/folder_lock.h"

#include "platform/atomic_file.h"
#include "platform/folder_journal.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "platform/ui.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <optional>
#include <pthread.h>
#include <random>
#include <set>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orvex {

namespace {

std::chrono::milliseconds gWait = kFolderLockWait;
std::chrono::seconds gStaleAfter = kFolderLockStaleAfter;
std::function<long long()> gClock;
bool gForceFallback = false;

// How a folder is held: by a system lock on the lock file, by an exclusively created
// lock file where the folder's file system refuses system locks, watched (no lock file
// stands and none can be made: the reads are confirmed instead), or not at all (the
// folder does not exist).
enum class Mechanism { None, System, Exclusive, Watched };

struct Held {
    int count = 0;
    LockKind kind = LockKind::Write;
    Mechanism how = Mechanism::None;
    int fd = -1; // System: the open lock file; closing it lets the lock go
    std::filesystem::path file;
    std::string text;                 // Exclusive: this holder's text, to remove only its own file
    std::vector<std::string> notices; // to tell the user once no lock is held
    bool kept = false;                // System: `fd` is a run's kept lock file, unlocked rather than closed
    // Watched: each file read in the hold, as it was read (nothing: none stood there).
    std::map<std::string, std::optional<FileStamp>> reads;
    int refused = 0; // Watched: the system's answer to making the lock file
};
std::map<std::string, Held>& HeldLockMap()
{
    static std::map<std::string, Held> held;
    return held;
}

// A lock file a run keeps open between its reads, with the file it is, to compare with
// what the lock file's name leads to.
struct KeptLockFile {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
};
struct LockRun {
    int depth = 0;                             // FolderLockRun objects alive
    unsigned number = 0;                       // of the outermost run alive, or the last
    std::map<std::string, std::string> keys;   // a folder as asked for: its key
    std::map<std::string, KeptLockFile> files; // by key
};
LockRun& TheRunState()
{
    static LockRun run;
    return run;
}
bool gForked = false;

// A use of a folder's files held by this process (FolderUse): the use lock file it holds
// locked, or the mark it made where the folder takes no system locks.
struct Use {
    int count = 0;
    int fd = -1;
    std::filesystem::path mark;
    std::string text; // the mark's text, to remove only its own
};
std::map<std::string, Use>& UseMap()
{
    static std::map<std::string, Use> uses;
    return uses;
}

// A child process forked while this one holds locks is another process: it holds none.
// (Its copies of the lock files' descriptors would keep the locks alive after this
// process let them go, and a run's kept lock files share their locks with this
// process's.) Only closing is safe at the fork itself; the lists are emptied at the
// child's next use.
void ForgetHeldLocksInChild()
{
    for (auto& [folder, held] : HeldLockMap())
        if (held.fd >= 0 && !held.kept) close(held.fd);
    for (auto& [folder, kept] : TheRunState().files)
        if (kept.fd >= 0) close(kept.fd);
    for (auto& [folder, use] : UseMap())
        if (use.fd >= 0) close(use.fd);
    gForked = true;
}
[[maybe_unused]] const int kForgetInChildren = pthread_atfork(nullptr, nullptr, ForgetHeldLocksInChild);

void ForgetAfterFork()
{
    if (!gForked) return;
    gForked = false;
    HeldLockMap().clear();
    TheRunState().files.clear();
    UseMap().clear(); // the parent's mark is the parent's to remove
}

std::map<std::string, Held>& HeldLocks()
{
    ForgetAfterFork();
    return HeldLockMap();
}

std::map<std::string, Use>& Uses()
{
    ForgetAfterFork();
    return UseMap();
}

LockRun& Run()
{
    ForgetAfterFork();
    return TheRunState();
}

// Boxes asked for while this process held a folder's lock: shown once it holds none, as
// no box may wait for the user while a lock is held.
std::vector<std::string>& PendingNotices()
{
    static std::vector<std::string> notices;
    return notices;
}

void ShowNotices()
{
    std::vector<std::string> notices;
    notices.swap(PendingNotices());
    for (const std::string& notice : notices) MsgBox(notice, vbExclamation + vbOKOnly);
}

// The folder itself, however it is spelt: its letter case as it exists, through its links.
// Within a run, worked out once for each spelling.
std::string FolderKey(const std::filesystem::path& folder)
{
    LockRun& run = Run();
    if (run.depth > 0)
        if (const auto known = run.keys.find(folder.native()); known != run.keys.end()) return known->second;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(folder, ec);
    if (ec) full = folder;
    full = FindExistingCase(full);
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(full, ec);
    std::string key = (ec ? full : canonical).lexically_normal().string();
    if (run.depth > 0) run.keys.emplace(folder.native(), key);
    return key;
}

std::string HostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "unknown host";
    return name;
}

long long Now() { return gClock ? gClock() : static_cast<long long>(std::time(nullptr)); }

std::minstd_rand& Random()
{
    static std::minstd_rand random(static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(std::time(nullptr)) ^
                                   static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return random;
}

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(10 + Random()() % 40)); }

// One line each: user, host, process, time, and a number that tells two locks of the
// same process and second apart.
std::string NewLockText()
{
    return GetWindowsUserName() + "\n" + HostName() + "\n" + std::to_string(static_cast<long>(getpid())) + "\n" +
           std::to_string(Now()) + "\n" + std::to_string(Random()()) + "\n";
}

LockHolder ParseHolder(const std::string& text)
{
    LockHolder holder;
    holder.text = text;
    std::istringstream lines(text);
    std::string process, since;
    std::getline(lines, holder.user);
    std::getline(lines, holder.host);
    std::getline(lines, process);
    std::getline(lines, since);
    std::string number;
    std::getline(lines, number);
    std::getline(lines, holder.what);
    try {
        holder.process = std::stol(process);
        holder.since = std::stoll(since);
    } catch (const std::exception&) {
        holder.process = 0; // a lock file still being written, or not one of ours
        holder.since = 0;
    }
    return holder;
}

std::string ReadText(int fd)
{
    std::string text;
    char block[1024];
    for (off_t at = 0; text.size() < 4096;) {
        const ssize_t n = pread(fd, block, sizeof block, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(block, static_cast<size_t>(n));
        at += n;
    }
    return text;
}

std::string TimeText(long long since)
{
    const std::time_t time = static_cast<std::time_t>(since);
    std::tm local{};
    if (!localtime_r(&time, &local)) return {};
    char text[32] = {};
    std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &local);
    return text;
}

bool FolderWritable(const std::string& folder) { return access(folder.c_str(), W_OK) == 0; }

// Why this user may not change anything in `folder`, an existing folder (`error` the
// system's answer to writing there): refused at once, as waiting cannot mend it.
[[noreturn]] void RefuseUnwritable(const std::string& folder, int error)
{
    const std::string ask = ". Please ask whoever keeps the Orvex installation for the right to write it.";
    if (error == EROFS)
        throw FileWriteError(folder, "this folder is on a drive that may only be read (read-only file system), so "
                                     "nothing can be changed in it" +
                                         ask);
    throw FileWriteError(folder, "this user may not write this folder (" + std::string(std::strerror(error)) +
                                     "), so nothing can be changed in it" + ask);
}

// For a writer: refuses at once an existing folder this user may not write.
void CheckWritable(const std::string& folder)
{
    if (access(folder.c_str(), W_OK) == 0) return;
    const int error = errno;
    if (error == EACCES || error == EPERM || error == EROFS) RefuseUnwritable(folder, error);
}

// For a writer where no lock file stands and none can be made (`error` the system's
// answer to making it).
[[noreturn]] void RefuseLockFileNotMade(const std::string& folder, const std::filesystem::path& file, int error)
{
    if (error == EACCES || error == EPERM || error == EROFS) RefuseUnwritable(folder, error);
    throw FileWriteError(file, "the folder's lock file cannot be made there (" + std::string(std::strerror(error)) +
                                   "), so the folder cannot be locked and nothing has been changed");
}

// ---- The system lock -------------------------------------------------------------------

// The lock file's bytes: the first is the lock itself; the second is taken by whoever
// waits for the first, writers exclusively, so readers arriving after a waiting writer
// queue behind it instead of keeping it out for ever.
constexpr off_t kLockByte = 0;
constexpr off_t kQueueByte = 1;

enum class Tried { Got, Busy, Unsupported, Failed };

Tried TryLock(int fd, short type, off_t byte, int& error, off_t bytes = 1)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = bytes;
    for (;;) {
        if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return Tried::Got;
        error = errno;
        if (error == EINTR) continue;
        if (error == EAGAIN || error == EACCES) return Tried::Busy;
        if (error == ENOLCK || error == EOPNOTSUPP || error == EINVAL) return Tried::Unsupported;
        return Tried::Failed;
    }
}

// Whether readers (only) hold the lock byte now.
bool HeldByReaders(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockByte;
    lock.l_len = 1;
    return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type == F_RDLCK;
}

// The mode of a new lock file: whoever may write the folder may take its lock.
mode_t LockFileMode(const std::string& folder) { return static_cast<mode_t>(SharedFileMode(folder)); }

std::string DeleteAdvice(const std::filesystem::path& file)
{
    return "If no copy of Orvex is working on this folder, delete " + file.string();
}

// NoFolder: the folder does not exist. Gone: the lock file was there when it was to be
// made and is gone when it is opened. Absent: none stands, and none can be made (`made`
// says why).
enum class Opened { File, NoFolder, Gone, Absent };

// Opens the lock file at `file`, making it when it is not there; never through a
// symbolic link.
Opened OpenLockFile(const std::string& folder, const std::filesystem::path& file, LockKind kind, int& fd, int& made)
{
    fd = open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd >= 0) {
        fchmod(fd, LockFileMode(folder)); // not narrowed by this user's umask
        return Opened::File;
    }
    made = errno;
    if (made == ENOENT || made == ENOTDIR) return Opened::NoFolder;
    const Opened none = made == EEXIST ? Opened::Gone : Opened::Absent;
    fd = open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd < 0 && (error == EACCES || error == EPERM || error == EROFS)) {
        // Readers need no more than to read it; a writer that may not write the folder
        // either changes nothing there, and the write that follows says why.
        if (kind == LockKind::Read || !FolderWritable(folder)) {
            fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT) return none;
            if (fd >= 0 && kind == LockKind::Write) {
                close(fd);
                return Opened::NoFolder;
            }
            error = fd < 0 ? errno : 0;
        }
    }
    if (fd < 0) {
        if (error == ENOENT) return none;
        if (error == ELOOP) throw LockFileError(file, "it is a symbolic link, which a lock file may never be");
        if (error == EISDIR) throw LockFileError(file, "it is a folder, not a file");
        if ((error == EACCES || error == EPERM) && kind == LockKind::Read) throw LockFileError::ReaderMayNotOpen(file);
        if (error == EACCES || error == EPERM)
            throw LockFileError(file, "this user may not open it (permission denied)");
        throw LockFileError(file, std::string("it cannot be opened (") + std::strerror(error) + ")");
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        throw LockFileError(file,
                            S_ISDIR(status.st_mode) ? "it is a folder, not a file" : "it is not an ordinary file");
    }
    return Opened::File;
}

// Whether the lock file's name still leads to the file `device` and `inode`.
bool StillNamed(dev_t device, ino_t inode, const std::filesystem::path& file)
{
    struct stat named {};
    return lstat(file.c_str(), &named) == 0 && named.st_dev == device && named.st_ino == inode;
}

// Whether the lock file's name still leads to the file open as `fd`.
bool StillNamed(int fd, const std::filesystem::path& file)
{
    struct stat open {};
    return fstat(fd, &open) == 0 && StillNamed(open.st_dev, open.st_ino, file);
}

// Lets go every byte `fd` holds locked, keeping it open.
void Unlock(int fd)
{
    struct flock all {};
    all.l_type = F_UNLCK;
    all.l_whence = SEEK_SET;
    all.l_start = 0;
    all.l_len = 0;
    fcntl(fd, F_OFD_SETLK, &all);
}

// The lock file a run keeps open for reads of `folder`, made when the run has none yet;
// nothing outside a run.
KeptLockFile* KeptFileOf(const std::string& folder)
{
    LockRun& run = Run();
    return run.depth > 0 ? &run.files[folder] : nullptr;
}

void CloseKept(KeptLockFile& kept)
{
    if (kept.fd >= 0) close(kept.fd);
    kept = KeptLockFile{};
}

// Holds the lock of `folder` by a system lock; Mechanism::None in the result when the
// folder cannot be locked (nothing can be written there), nothing when its file system
// refuses system locks. Within a run, a reader locks the lock file the run keeps open
// for the folder, and keeps the one it opens.
std::optional<Held> SystemLock(const std::string& folder, LockKind kind, std::chrono::steady_clock::time_point deadline)
{
    const std::filesystem::path file = std::filesystem::path(folder) / kFolderLockName;
    const short type = kind == LockKind::Write ? F_WRLCK : F_RDLCK;
    KeptLockFile* const kept = kind == LockKind::Read ? KeptFileOf(folder) : nullptr;
    for (;;) {
        int fd = -1;
        const bool reused = kept && kept->fd >= 0;
        if (reused) {
            fd = kept->fd;
        } else {
            int made = 0;
            const Opened opened = OpenLockFile(folder, file, kind, fd, made);
            if (opened == Opened::NoFolder) return Held{0, kind, Mechanism::None, -1, file, {}, {}, false, {}, 0};
            if (opened == Opened::Absent) {
                if (kind == LockKind::Write) RefuseLockFileNotMade(folder, file, made);
                return Held{0, kind, Mechanism::Watched, -1, file, {}, {}, false, {}, made};
            }
            if (opened == Opened::Gone) {
                if (std::chrono::steady_clock::now() >= deadline)
                    throw LockFileError(file, "it keeps disappearing while it is opened");
                Pause();
                continue;
            }
        }
        // A kept lock file stays open, without a lock, for the run's next read; a lock
        // file that cannot serve is not kept.
        const auto letGo = [&] {
            if (reused) Unlock(fd);
            else close(fd);
        };
        const auto forget = [&] {
            if (reused) CloseKept(*kept);
            else close(fd);
        };
        // Queued first, then the lock itself; the queue is let go once the lock is held.
        // With nobody waiting or holding, both at once.
        int error = 0;
        bool queued = false;
        static_assert(kQueueByte == kLockByte + 1);
        bool locked = TryLock(fd, type, kLockByte, error, 2) == Tried::Got;
        while (!locked) {
            const Tried tried = queued ? TryLock(fd, type, kLockByte, error) : TryLock(fd, type, kQueueByte, error);
            if (tried == Tried::Got && !queued) {
                queued = true;
                continue;
            }
            if (tried == Tried::Got) break;
            if (tried == Tried::Unsupported) {
                forget();
                return std::nullopt;
            }
            if (tried == Tried::Failed) {
                forget();
                throw LockFileError(file, std::string("the system cannot lock it (") + std::strerror(error) + ")");
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                const LockHolder holder = HeldByReaders(fd) ? LockHolder{} : ParseHolder(ReadText(fd));
                letGo();
                throw FolderBusyError(folder, holder);
            }
            Pause();
        }
        struct flock unqueue {};
        unqueue.l_type = F_UNLCK;
        unqueue.l_whence = SEEK_SET;
        unqueue.l_start = kQueueByte;
        unqueue.l_len = 1;
        fcntl(fd, F_OFD_SETLK, &unqueue);
        // Somebody deleted or replaced the lock file after it was opened (for a run's
        // kept one, at any time since): another writer may hold the one now under its name.
        struct stat status {};
        if (!reused && fstat(fd, &status) != 0) status = {};
        if (reused ? !StillNamed(kept->device, kept->inode, file) : !StillNamed(status.st_dev, status.st_ino, file)) {
            forget();
            if (std::chrono::steady_clock::now() >= deadline)
                throw LockFileError(file, "it keeps being replaced while it is locked");
            continue;
        }
        Held held{0, kind, Mechanism::System, fd, file, {}, {}, kept != nullptr, {}, 0};
        if (kept && !reused) *kept = KeptLockFile{fd, status.st_dev, status.st_ino};
        if (kind == LockKind::Write) {
            // Only to name the holder in another user's busy box.
            const std::string text = NewLockText();
            if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, text.data(), text.size(), 0);
        }
        return held;
    }
}

// ---- Where the file system refuses system locks: a lock file created exclusively ----------

namespace exclusive {

// Refused: none can be made in an existing folder (only where the caller asks to know why).
enum class Made { Made, Exists, NoFolder, Refused };

// Creates `file` holding `text`, failing when it exists already, also on a shared folder.
// With `refused`, a file that cannot be made in an existing folder is Refused, the
// system's answer in `refused`.
Made MakeExclusive(const std::filesystem::path& file, const std::string& text, int* refused = nullptr)
{
    const int fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST) return Made::Exists;
        if (refused && error != ENOENT && error != ENOTDIR) {
            *refused = error;
            return Made::Refused;
        }
        if (error == ENOENT || error == ENOTDIR || error == EACCES || error == EROFS || error == EPERM)
            return Made::NoFolder;
        throw LockFileError(file, std::string("it cannot be made (") + std::strerror(error) + ")");
    }
    GiveFolderRights(file, fd); // read by whoever finds the folder held
    std::string why = WriteAllBytes(fd, text);
    if (why.empty() && ::fsync(fd) != 0 && errno != EINVAL) why = std::strerror(errno);
    if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    if (!why.empty()) {
        ::unlink(file.c_str());
        throw FileWriteError(file, "the lock file could not be written (" + why + ")");
    }
    return Made::Made;
}

// What the lock file at `file` says, with its own time; nothing when it is gone. A file
// that cannot serve as a lock throws LockFileError.
std::optional<LockHolder> ReadHolder(const std::filesystem::path& file, long long& modified)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        if (errno == ELOOP) throw LockFileError(file, "it is a symbolic link, which a lock file may never be");
        if (errno == EISDIR) throw LockFileError(file, "it is a folder, not a file");
        struct stat status {};
        modified = lstat(file.c_str(), &status) == 0 ? static_cast<long long>(status.st_mtime) : 0;
        return LockHolder{}; // there, but not readable: held by someone unknown
    }
    struct stat status {};
    const bool ordinary = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    modified = static_cast<long long>(status.st_mtime);
    const std::string text = ordinary ? ReadText(fd) : std::string();
    close(fd);
    if (!ordinary)
        throw LockFileError(file,
                            S_ISDIR(status.st_mode) ? "it is a folder, not a file" : "it is not an ordinary file");
    return ParseHolder(text);
}

// Why the lock `holder` is no longer in use; empty while it may be.
std::string StaleReason(const LockHolder& holder, long long modified)
{
    if (holder.process > 0 && holder.host == HostName()) {
        if (holder.process == static_cast<long>(getpid())) return "its program is no longer running";
        if (::kill(static_cast<pid_t>(holder.process), 0) != 0 && errno == ESRCH)
            return "its program is no longer running";
    }
    // The later of the holder's time and the file's own, so a clock behind the others
    // does not make a lock look old.
    const long long since = std::max(holder.since, modified);
    if (since > 0 && Now() - since > gStaleAfter.count())
        return "it is older than " + std::to_string(gStaleAfter.count() / 60) + " minutes";
    return {};
}

// Removes `file` when it still holds `text`.
bool RemoveIfStill(const std::filesystem::path& file, const std::string& text)
{
    long long modified = 0;
    std::optional<LockHolder> now;
    try {
        now = ReadHolder(file, modified);
    } catch (const LockFileError&) {
        return false;
    }
    if (!now || now->text != text) return false;
    return ::unlink(file.c_str()) == 0 || errno == ENOENT;
}

// Removes the left-behind lock `holder` at `file`. Two writers may find the same lock
// left behind: a second file, also created exclusively, lets only one of them look again
// and remove it, so neither removes a lock the other has made meanwhile.
bool TakeOver(const std::filesystem::path& file, const LockHolder& holder)
{
    const std::filesystem::path guard = file.string() + ".takeover";
    const Made made = MakeExclusive(guard, NewLockText());
    if (made == Made::NoFolder) return false;
    if (made == Made::Exists) {
        // Another writer is taking over right now, unless it died doing so.
        long long modified = 0;
        try {
            if (const auto other = ReadHolder(guard, modified); other && !StaleReason(*other, modified).empty())
                RemoveIfStill(guard, other->text);
        } catch (const LockFileError&) {
        }
        return false;
    }
    const bool removed = RemoveIfStill(file, holder.text);
    ::unlink(guard.c_str());
    return removed;
}

Held Lock(const std::string& folder, LockKind kind, std::chrono::steady_clock::time_point deadline)
{
    const std::filesystem::path file = std::filesystem::path(folder) / kFolderLockName;
    std::vector<std::string> told;
    for (;;) {
        const std::string text = NewLockText();
        int refused = 0;
        const Made made = MakeExclusive(file, text, &refused);
        if (made == Made::NoFolder) return Held{0, kind, Mechanism::None, -1, file, {}, told, false, {}, 0};
        if (made == Made::Refused) {
            if (kind == LockKind::Write) RefuseLockFileNotMade(folder, file, refused);
            return Held{0, kind, Mechanism::Watched, -1, file, {}, told, false, {}, refused};
        }
        if (made == Made::Made) return Held{0, kind, Mechanism::Exclusive, -1, file, text, told, false, {}, 0};
        long long modified = 0;
        const auto holder = ReadHolder(file, modified);
        if (holder) {
            if (const std::string reason = StaleReason(*holder, modified); !reason.empty() && TakeOver(file, *holder)) {
                told.push_back("The files of the folder " + folder + " were locked by " + HolderText(*holder) +
                               ", but " + reason + ". That lock has been taken over.");
                continue;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            const LockHolder named = holder.value_or(LockHolder{});
            if (std::max(named.since, modified) > Now() + gStaleAfter.count())
                throw LockFileError(file, "it is dated in the future (" + TimeText(std::max(named.since, modified)) +
                                              "), so whether it is still in use cannot be told");
            throw FolderBusyError(folder, named);
        }
        Pause();
    }
}

bool StillHeld(const Held& held)
{
    long long modified = 0;
    try {
        const auto now = ReadHolder(held.file, modified);
        return now && now->text == held.text;
    } catch (const LockFileError&) {
        return false;
    }
}

} // namespace exclusive

std::set<std::string>& FoldersWithoutSystemLocks()
{
    static std::set<std::string> folders;
    return folders;
}

std::string NoSystemLocksMessage(const std::string& folder)
{
    return "The folder " + folder +
           " does not offer the locks by which Orvex keeps two users from changing its files at the same moment. "
           "A simpler lock file is used there, which cannot always tell whether the program holding it still works: "
           "a lock older than " +
           std::to_string(gStaleAfter.count() / 60) +
           " minutes, or one of a program this computer no longer runs, is taken over.";
}

void LetGo(Held& held)
{
    if (held.how == Mechanism::System && held.fd >= 0) {
        if (held.kept) Unlock(held.fd); // open for the run's next read
        else close(held.fd);            // lets the system lock go
    }
    if (held.how == Mechanism::Exclusive) exclusive::RemoveIfStill(held.file, held.text);
    held.fd = -1;
    held.how = Mechanism::None;
}

// With the write lock held: finishes or undoes a change a writer could not finish.
void Mend(const std::string& folder, Held& held)
{
    try {
        if (std::string told = MendFolder(folder); !told.empty()) held.notices.push_back(std::move(told));
    } catch (...) {
        LetGo(held);
        throw;
    }
}

// The text of a change cut off in `folder` that cannot be mended now: this user may not
// change the folder, or (`refused`, the system's answer to making the lock file there) the
// lock file that mending needs cannot be made.
FileWriteError CutOffChange(const std::string& folder, int refused = 0)
{
    const std::filesystem::path journal = std::filesystem::path(folder) / kFolderJournalName;
    if (refused != 0 && refused != EACCES && refused != EPERM && refused != EROFS)
        return FileWriteError(journal, "a change of several files in this folder was cut off before it was finished, "
                                       "and it cannot be finished or undone now: the folder's lock file cannot be "
                                       "made there (" +
                                           std::string(std::strerror(refused)) +
                                           "). It is finished or undone by the next save that can make it");
    return FileWriteError(journal, "a change of several files in this folder was cut off before it was finished, and "
                                   "this user may not change the folder to finish or undo it. It is finished or "
                                   "undone by the next save of a user who may");
}

bool LockFileStands(const std::string& folder)
{
    struct stat status {};
    return lstat((std::filesystem::path(folder) / kFolderLockName).c_str(), &status) == 0;
}

Held Lock(const std::string& folder, LockKind kind, std::chrono::steady_clock::time_point deadline)
{
    if (kind == LockKind::Write) CheckWritable(folder);
    std::vector<std::string> told;
    for (;;) {
        std::optional<Held> held;
        if (!gForceFallback && FoldersWithoutSystemLocks().count(folder) == 0)
            held = SystemLock(folder, kind, deadline);
        if (!held) {
            if (FoldersWithoutSystemLocks().insert(folder).second) TellWhenUnlocked(NoSystemLocksMessage(folder));
            // One kind only: readers hold it as writers do.
            held = exclusive::Lock(folder, kind, deadline);
        }
        held->notices.insert(held->notices.begin(), told.begin(), told.end());
        if (held->how == Mechanism::None) return *held;
        if (held->how == Mechanism::Watched) {
            if (!HasJournal(folder)) return *held;
            // A journal with no lock file beside it is a change cut off: nobody is at
            // work there, unless a writer made the lock file since it was looked for.
            if (LockFileStands(folder)) continue;
            throw CutOffChange(folder, held->refused);
        }
        if (kind == LockKind::Write || held->how == Mechanism::Exclusive) {
            Mend(folder, *held);
            return *held;
        }
        if (!HasJournal(folder)) return *held;
        // A change that a writer could not finish: a reader may not see it half done, and
        // only a writer mends it. Taken for writing for a moment, then read again.
        LetGo(*held);
        if (!FolderWritable(folder)) throw CutOffChange(folder);
        Held writer = Lock(folder, LockKind::Write, deadline);
        told = writer.notices;
        const bool mended = writer.how != Mechanism::None;
        LetGo(writer);
        if (!mended) throw CutOffChange(folder);
    }
}

} // namespace

std::string HolderText(const LockHolder& holder)
{
    if (holder.user.empty() && holder.host.empty()) return "another user";
    std::string text = holder.user + " on host " + holder.host;
    if (holder.since > 0) text += " (since " + TimeText(holder.since) + ")";
    return text;
}

FolderBusyError::FolderBusyError(const std::filesystem::path& folder, const LockHolder& h)
    : FileWriteError(folder, "its files are being changed by " + HolderText(h) +
                                 ". Nothing has been changed; please try again in a moment."),
      holder(h)
{
}

LockFileError::LockFileError(const std::filesystem::path& lockFile, const std::string& problem)
    : FileWriteError(lockFile, "this is where the folder's lock file stands, but " + problem +
                                   ", so the folder cannot be locked and nothing has been changed. " +
                                   DeleteAdvice(lockFile) + " and try again.")
{
}

LockFileError::LockFileError(const std::filesystem::path& lockFile, const std::string& text, WholeText)
    : FileWriteError(lockFile, text, WholeText{})
{
}

LockFileError LockFileError::ReaderMayNotOpen(const std::filesystem::path& lockFile)
{
    return LockFileError(lockFile,
                         "Cannot read the folder " + lockFile.parent_path().string() + ": its lock file " +
                             lockFile.string() +
                             " is there, but this user may not open it (permission denied), so whether another user "
                             "is changing the folder cannot be told, and nothing of it has been read. Please ask "
                             "whoever keeps the Orvex installation to give this user the right to read that file.",
                         WholeText{});
}

void SetFolderLockTimes(std::chrono::milliseconds wait, std::chrono::seconds staleAfter)
{
    gWait = wait.count() > 0 ? wait : kFolderLockWait;
    gStaleAfter = staleAfter.count() > 0 ? staleAfter : kFolderLockStaleAfter;
}

void SetFolderLockClock(std::function<long long()> now) { gClock = std::move(now); }

void ForceFolderLockFallback(bool force)
{
    gForceFallback = force;
    if (!force) FoldersWithoutSystemLocks().clear();
}

void TellWhenUnlocked(const std::string& text)
{
    PendingNotices().push_back(text);
    if (HeldLocks().empty()) ShowNotices();
}

bool HoldsFolderLock(const std::filesystem::path& folder) { return HeldLocks().count(FolderKey(folder)) > 0; }

bool HoldsFolderWriteLock(const std::filesystem::path& folder)
{
    const auto it = HeldLocks().find(FolderKey(folder));
    return it != HeldLocks().end() && it->second.kind == LockKind::Write && it->second.how != Mechanism::None;
}

void CheckFolderWriteLockStillHeld(const std::filesystem::path& folder)
{
    const auto it = HeldLocks().find(FolderKey(folder));
    if (it == HeldLocks().end() || it->second.kind != LockKind::Write || it->second.how == Mechanism::None) return;
    const Held& held = it->second;
    const bool still = held.how == Mechanism::System ? StillNamed(held.fd, held.file) : exclusive::StillHeld(held);
    if (!still)
        throw FileWriteError(held.file, "the folder's lock file was deleted or replaced while this change was being "
                                        "made, so another user may be changing the same files. Nothing has been "
                                        "changed");
}

namespace {
std::string UnfinishedChangeText(const std::filesystem::path& folder, const std::string& why)
{
    return "A change of several files in the folder " + folder.string() +
           " was cut off before it was finished, and it cannot be finished or undone now: " + why +
           ". Nothing of its files is shown until it is.";
}

// What a failed write says, without the file it names first.
std::string Reason(const FileWriteError& e)
{
    const std::string text = e.what();
    const std::string named = "Cannot write " + e.file.string() + ": ";
    return text.starts_with(named) ? text.substr(named.size()) : text;
}

std::string Sentence(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}
} // namespace

namespace {
// Runs `look` (a look of a reader at `folder`'s lock and journal), telling every failure
// as UnfinishedChangeError: a reader is kept from the folder's files by a change there.
template <class Look>
void AsUnfinishedChange(const std::filesystem::path& folder, Look look)
{
    const std::filesystem::path journal = folder / kFolderJournalName;
    try {
        look();
    } catch (const UnfinishedChangeError&) {
        throw;
    } catch (const FolderBusyError& e) {
        // A change still being made (and taking longer than the wait), not one cut off.
        throw UnfinishedChangeError(journal, "A change of several files in the folder " + folder.string() +
                                                 " is being made by " + HolderText(e.holder) +
                                                 ". Nothing of its files is shown until it is finished; please try "
                                                 "again in a moment.");
    } catch (const FileWriteError& e) {
        // The journal's own failures say already that the change is unfinished.
        if (e.file.filename() == kFolderJournalName)
            throw UnfinishedChangeError(journal, Sentence(Reason(e)) +
                                                     " Nothing of its files is shown until it is finished or undone.");
        // With no change left unfinished there, what kept the reader out is the lock file's
        // own fault (one made meanwhile that cannot serve), told as such.
        if (!HasJournal(folder)) throw UnfinishedChangeError(e.file, e.what());
        throw UnfinishedChangeError(journal, UnfinishedChangeText(folder, Reason(e)));
    }
}
} // namespace

void SettleUnfinishedChange(const std::filesystem::path& given)
{
    const std::filesystem::path folder = given.empty() ? std::filesystem::path(".") : given;
    if (!HasJournal(folder) || HoldsFolderLock(folder)) return;
    AsUnfinishedChange(folder, [&] {
        // Taking the shared lock has a change left cut off finished or undone first.
        const FolderLock lock(folder, LockKind::Read);
        // Held, no change is being made: a journal still there is one that could not be
        // mended (a folder this user may not write, which is therefore not locked).
        if (HasJournal(folder))
            throw UnfinishedChangeError(folder / kFolderJournalName,
                                        UnfinishedChangeText(folder, "this user may not change the folder"));
    });
}

bool WatchingReads()
{
    const auto& held = HeldLocks();
    return std::any_of(held.begin(), held.end(), [](const auto& h) { return h.second.how == Mechanism::Watched; });
}

namespace {
std::filesystem::path FolderOf(const std::filesystem::path& file)
{
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

// The hold of `file`'s folder where this process watches it rather than locks it.
std::map<std::string, Held>::iterator WatchedHoldOf(const std::filesystem::path& file)
{
    if (!WatchingReads()) return HeldLocks().end();
    const auto it = HeldLocks().find(FolderKey(FolderOf(file)));
    return it != HeldLocks().end() && it->second.how == Mechanism::Watched ? it : HeldLocks().end();
}
} // namespace

void NoteReadOfOneMoment(const std::filesystem::path& file, const FileStamp& read)
{
    const auto it = WatchedHoldOf(file);
    if (it != HeldLocks().end()) it->second.reads.emplace(file.string(), read);
}

void ConfirmReadOfOneMoment(const std::filesystem::path& file, const std::optional<FileStamp>& read)
{
    const auto it = WatchedHoldOf(file);
    if (it == HeldLocks().end()) return;
    const std::filesystem::path folder = FolderOf(file);
    Held& held = it->second;
    // The first read of a file counts: a later read of another version differs from it.
    held.reads.emplace(file.string(), read);
    AsUnfinishedChange(folder, [&] {
        // Still no lock file (a writer makes it before its first change, and it stays)
        // and no journal: no writer has been at work. Where a writer has made the lock
        // file meanwhile, it is held shared now, the writer waited for. Either way, and
        // where the folder offers no system locks (a lock file there goes with its
        // writer), what was read must still stand as it was read.
        Held now = Lock(it->first, LockKind::Read, std::chrono::steady_clock::now() + gWait);
        for (const std::string& notice : now.notices) TellWhenUnlocked(notice);
        const bool unchanged = std::all_of(held.reads.begin(), held.reads.end(),
                                           [](const auto& r) { return StampOf(r.first) == r.second; });
        if (!unchanged) {
            LetGo(now);
            throw UnfinishedChangeError(file, "The files of the folder " + folder.string() +
                                                  " were changed while they were being read together, so nothing "
                                                  "of them is shown. Please try again.");
        }
        if (now.how == Mechanism::Watched || now.how == Mechanism::None) return;
        held.how = now.how;
        held.fd = now.fd;
        held.file = now.file;
        held.text = now.text;
        held.kept = now.kept;
        held.reads.clear();
    });
}

FolderLock::FolderLock(const std::filesystem::path& folder, LockKind kind) : key_(FolderKey(folder))
{
    auto& held = HeldLocks();
    if (auto it = held.find(key_); it != held.end()) {
        if (kind == LockKind::Write && it->second.kind == LockKind::Read)
            throw std::logic_error("a folder held for reading cannot be locked for writing: " + key_);
        ++it->second.count;
        return;
    }
    Held taken = Lock(key_, kind, std::chrono::steady_clock::now() + gWait);
    taken.count = 1;
    const std::vector<std::string> notices = std::move(taken.notices);
    held[key_] = std::move(taken);
    for (const std::string& notice : notices) TellWhenUnlocked(notice);
}

FolderLock::~FolderLock()
{
    auto& held = HeldLocks();
    const auto it = held.find(key_);
    if (it == held.end() || --it->second.count > 0) return;
    LetGo(it->second);
    held.erase(it);
    if (held.empty() && !PendingNotices().empty()) {
        try {
            ShowNotices();
        } catch (...) {
            // A notice is no reason to fail a write that is done.
        }
    }
}

unsigned FolderLockRunNumber()
{
    const LockRun& run = Run();
    return run.depth > 0 ? run.number : 0;
}

FolderLockRun::FolderLockRun()
{
    LockRun& run = Run();
    if (run.depth++ == 0) ++run.number;
}

FolderLockRun::~FolderLockRun()
{
    LockRun& run = Run();
    if (--run.depth > 0) return;
    for (auto& [folder, kept] : run.files) {
        // A hold that outlives the run closes its lock file when it lets go.
        bool inUse = false;
        for (auto& [key, held] : HeldLocks())
            if (held.kept && held.fd == kept.fd) {
                held.kept = false;
                inUse = true;
            }
        if (!inUse) CloseKept(kept);
    }
    run.files.clear();
    run.keys.clear();
}

// ---- A folder's files used for the whole of a command -----------------------------------

FolderInUseError::FolderInUseError(const std::filesystem::path& folder, const LockHolder& h,
                                   const std::filesystem::path& markFile)
    : FileWriteError(folder, "its files are in use by another program: " +
                                 (h.what.empty() ? std::string() : h.what + " by ") + HolderText(h) + "." +
                                 (markFile.empty() ? std::string()
                                                   : " If that program is no longer running, delete " +
                                                         markFile.string() + " and try again.")),
      holder(h), mark(markFile)
{
}

namespace {

// What the use lock file `fd` says of its holder. A holder that has just locked it may
// not have written its text yet: read again for a moment before it counts as unnamed.
LockHolder UseHolder(int fd)
{
    LockHolder holder = ParseHolder(ReadText(fd));
    for (int look = 0; look < 5 && holder.user.empty(); ++look) {
        Pause();
        holder = ParseHolder(ReadText(fd));
    }
    return holder;
}

// Opens the use lock file of `folder`, making it when it is not there; -1 when none can be
// opened for writing in the folder (it does not exist, or this user may not write it).
// A user who may write the folder but not open the file there could write into another
// program's files unseen: refused, as the folder's lock refuses such a writer.
int OpenUseFile(const std::string& folder, const std::filesystem::path& file)
{
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        if ((error == EACCES || error == EPERM) && FolderWritable(folder))
            throw LockFileError(file, "this user may not open it (permission denied)");
        if (error == ENOENT || error == ENOTDIR || error == EACCES || error == EPERM || error == EROFS) return -1;
        if (error == ELOOP) throw LockFileError(file, "it is a symbolic link, which a lock file may never be");
        if (error == EISDIR) throw LockFileError(file, "it is a folder, not a file");
        throw LockFileError(file, std::string("it cannot be opened (") + std::strerror(error) + ")");
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        throw LockFileError(file, "it is not an ordinary file");
    }
    if (status.st_size == 0) fchmod(fd, LockFileMode(folder)); // just made: whoever may write the folder may use it
    return fd;
}

// The mark of a use where the folder takes no system locks.
Use MarkUse(const std::string& folder, const std::string& text)
{
    const std::filesystem::path mark = std::filesystem::path(folder) / kFolderUseMarkName;
    int refused = 0;
    switch (exclusive::MakeExclusive(mark, text, &refused)) {
    case exclusive::Made::Made: return Use{0, -1, mark, text};
    case exclusive::Made::Exists: {
        long long modified = 0;
        const auto holder = exclusive::ReadHolder(mark, modified);
        throw FolderInUseError(folder, holder.value_or(LockHolder{}), mark);
    }
    default: return Use{}; // nothing can be written there: nothing to hold
    }
}

// Folders found to refuse system locks for a use: marked from then on.
std::set<std::string>& FoldersWithoutUseLocks()
{
    static std::set<std::string> folders;
    return folders;
}

Use TakeUse(const std::string& folder, const std::string& what)
{
    const std::string text = NewLockText() + what + "\n";
    if (gForceFallback || FoldersWithoutUseLocks().count(folder) > 0) return MarkUse(folder, text);
    const std::filesystem::path file = std::filesystem::path(folder) / kFolderUseName;
    for (int attempt = 0;; ++attempt) {
        const int fd = OpenUseFile(folder, file);
        if (fd < 0) {
            // A folder this user may not write holds nothing of this user's command; one
            // another program uses is still refused.
            if (const auto other = FolderUsedByAnother(folder)) throw FolderInUseError(folder, *other, {});
            return Use{};
        }
        int error = 0;
        const Tried tried = TryLock(fd, F_WRLCK, kLockByte, error);
        if (tried == Tried::Got) {
            // Somebody deleted or replaced the file after it was opened: another program
            // may hold the one now under its name.
            if (!StillNamed(fd, file) && attempt < 10) {
                close(fd);
                continue;
            }
            if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, text.data(), text.size(), 0);
            return Use{0, fd, {}, {}};
        }
        if (tried == Tried::Busy) {
            const LockHolder holder = UseHolder(fd);
            close(fd);
            throw FolderInUseError(folder, holder, {});
        }
        close(fd);
        if (tried == Tried::Failed)
            throw LockFileError(file, std::string("the system cannot lock it (") + std::strerror(error) + ")");
        if (FoldersWithoutUseLocks().insert(folder).second)
            TellWhenUnlocked("The folder " + folder +
                             " does not offer the locks by which Orvex keeps one program's analysis files there from "
                             "another's. A mark file, " +
                             (std::filesystem::path(folder) / kFolderUseMarkName).string() +
                             ", is made there instead while a program uses them: should a program end without "
                             "removing it, the others are refused until it is deleted.");
        return MarkUse(folder, text);
    }
}

} // namespace

FolderUse::FolderUse(const std::filesystem::path& folder, const std::string& what) : key_(FolderKey(folder))
{
    auto& uses = Uses();
    if (auto it = uses.find(key_); it != uses.end()) {
        ++it->second.count;
        return;
    }
    Use use = TakeUse(key_, what);
    use.count = 1;
    const bool held = use.fd >= 0 || !use.mark.empty();
    uses[key_] = std::move(use);
    // Held, the folder is no other program's now: what the programs that held it before
    // left behind there is theirs no more.
    if (held) {
        try {
            RemoveHiddenFilesOfEndedPrograms(key_);
        } catch (const std::exception&) {
            // A leftover that stays is no reason to refuse the command.
        }
    }
}

FolderUse::~FolderUse()
{
    auto& uses = Uses();
    const auto it = uses.find(key_);
    if (it == uses.end() || --it->second.count > 0) return;
    // The spares of the work that held the folder go before the folder is let go: they
    // are made only while it is held. (An analysis has named those that stayed already.)
    if (uses.size() == 1) {
        try {
            if (const auto left = DiscardSpareWorkingFiles(); !left.empty()) TellWhenUnlocked(SparesLeftMessage(left));
        } catch (...) {
            // Told or not, the folder is let go.
        }
    }
    if (it->second.fd >= 0) close(it->second.fd); // lets the lock go
    if (!it->second.mark.empty()) exclusive::RemoveIfStill(it->second.mark, it->second.text);
    uses.erase(it);
}

bool UsesFolder(const std::filesystem::path& folder) { return Uses().count(FolderKey(folder)) > 0; }

std::optional<LockHolder> FolderUsedByAnother(const std::filesystem::path& given)
{
    const std::string folder = FolderKey(given);
    if (Uses().count(folder) > 0) return std::nullopt;
    const std::filesystem::path mark = std::filesystem::path(folder) / kFolderUseMarkName;
    long long modified = 0;
    try {
        if (auto holder = exclusive::ReadHolder(mark, modified)) return holder;
    } catch (const LockFileError&) {
        // Something else stands at the mark's place: no use marked there.
    }
    const std::filesystem::path file = std::filesystem::path(folder) / kFolderUseName;
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockByte;
    lock.l_len = 1;
    std::optional<LockHolder> holder;
    if (fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK) holder = UseHolder(fd);
    close(fd);
    return holder;
}

} // namespace orvex
