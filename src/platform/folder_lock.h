// The lock of a shared folder. Several users may keep their files in one folder (a
// network share among them); every change reads a file, changes it and replaces it, and
// two such changes at the same moment would each throw the other's away. A read of
// several files that belong together could likewise see half of a change.
//
// The exclusion is an operating-system lock (an open file description lock) on a lock
// file that stays in the folder. Writers hold it exclusively, readers of several files
// shared. The kernel, or the file server of a share, lets it go when its holder ends,
// however it ends, and never while the holder lives, however slow, suspended or far
// away it is: so nothing here guesses from ages, clocks, hosts or process numbers whether
// a holder still works, and a lock is never taken over. The lock file is never removed:
// a writer that removed it while another waited on it would let two hold "the" lock.
// After locking, the holder looks that the name still leads to the file it locked (a
// user may have deleted it), and locks again if not. The file's text (user, host,
// process, time), written by each writer that takes the lock, only names the holder in
// the busy box; it decides nothing.
//
// A writer that finds the folder held waits a few seconds and then gives up, changing
// nothing. Writers waiting hold a second byte of the file while they wait, so a stream
// of readers cannot keep a writer out. Whatever stands where the lock file should be
// and cannot serve (a folder, a symbolic link, a file this user may not open) ends the
// attempt at once with a box that names the file and says what to do.
//
// A folder whose file system refuses such locks falls back to a lock file created
// exclusively and removed on release, judged by its holder's process and age; the user
// is told once that this folder can only be locked in that weaker way.
//
// A folder with no lock file in it that this user cannot make one in (a folder the user
// may only read, as a shared installation is for those who only assess) cannot be locked
// by its readers. No writer can be at work there either: a writer makes the lock file
// before it changes anything, and it stays. Such a folder is watched instead of locked:
// a reader reads at once, and after each of its reads confirms that the folder still has
// no lock file and no unfinished change, and that every file the hold has read still
// stands as it was read. A lock file made meanwhile is locked shared there and then (a
// writer at work is waited for); a file read earlier in the hold that has changed since
// ends the read, showing nothing, so no read of several files ever sees two moments. A
// writer that may not write the folder is refused at once, saying so.
//
// Whoever takes a folder's write lock first finishes or undoes a change of several files
// that a writer could not finish (folder_journal.h), and removes the hidden copies such
// writers left. A reader that finds an unfinished change takes the write lock for a
// moment to have it mended, so no read sees half of it.
//
// The lock is held only for one read-change-write or one read, never while a window
// waits for the user.
#pragma once

#include "platform/file_stamp.h"
#include "platform/record_file.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace orvex {

// What a lock file says about the writer that holds it.
struct LockHolder {
    std::string user;
    std::string host;
    long process = 0;
    long long since = 0; // seconds since 1970 on the holder's clock; 0 when unknown
    std::string text;    // the lock file's bytes, to recognise the same lock again
    std::string what;    // a use of the folder's files (FolderUse): what the holder does there
};

// "KTAYLOR on host PC-17 (since 14/12/2026 10:02:11)", or "another user" when the lock
// file could not be read.
std::string HolderText(const LockHolder& holder);

// The folder's lock stayed with another writer for the whole wait. A write failure:
// `file` is the folder.
class FolderBusyError : public FileWriteError {
public:
    FolderBusyError(const std::filesystem::path& folder, const LockHolder& holder);
    LockHolder holder;
};

// What stands at the lock file's place cannot serve as the lock (a folder, a symbolic
// link, a file this user may not open, one the system cannot lock). Waiting cannot
// mend it; what() names the file, what is wrong and what to do. `file` is the lock file.
class LockFileError : public FileWriteError {
public:
    LockFileError(const std::filesystem::path& lockFile, const std::string& problem);
    // A lock file that a reader may not open: a reader can neither mend it nor judge whether
    // it is in use, so the words name whom to ask, never a delete.
    static LockFileError ReaderMayNotOpen(const std::filesystem::path& lockFile);

private:
    LockFileError(const std::filesystem::path& lockFile, const std::string& text, WholeText);
};

// Writers hold a folder exclusively; readers of several files that belong together hold
// it shared, so they never see half of a change.
enum class LockKind { Write, Read };

// Holds the lock of `folder` while it lives. Within one process the lock is re-entrant:
// an operation that holds it may call a writer that takes it again. A Read hold inside a
// Write hold of the same folder in this process is satisfied by the Write hold. A Write
// asked for while this process holds the folder only for reading would wait for itself:
// it throws std::logic_error (callers never upgrade a hold). A folder that does not exist
// is not locked (nothing can be changed there, and the write that follows reports why); a
// folder this user may not write is refused for writing at once, with FileWriteError
// naming the folder and the cause, and is watched for reading where it has no lock file.
// Throws FolderBusyError after the wait, LockFileError for a lock file that cannot serve,
// and FileWriteError when an unfinished change found in the folder can be neither finished
// nor undone.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder, LockKind kind = LockKind::Write);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    std::string key_;
};

// A run that reads a folder many times over, under its shared lock each time (an analysis
// loads every structure of a route), takes and lets go the lock for each read as any
// reader does, and holds nothing between two reads; while this lives, only what stays
// the same for the run is not looked at again for every read: where a folder's path
// leads (its links and letter case) is worked out once, and each folder's lock file
// stays open between the reads, so a read costs the lock itself, one look that the lock
// file's name still leads to the open file (anyone may have deleted or replaced it
// meanwhile), and one look for an unfinished change to have mended first (a writer may
// have stopped half way between two reads). Writes open their lock file as always. Runs
// may nest; the lock files close when the outermost ends.
class FolderLockRun {
public:
    FolderLockRun();
    ~FolderLockRun();
    FolderLockRun(const FolderLockRun&) = delete;
    FolderLockRun& operator=(const FolderLockRun&) = delete;
};

// The outermost FolderLockRun alive, numbered from 1 in the order the runs began; 0 when
// none is: what a run may keep of a folder for its length is kept under this number.
unsigned FolderLockRunNumber();

// The lock file's name inside a folder.
inline constexpr const char* kFolderLockName = ".orvex-write.lock";

// How long a writer waits for the lock, and (where the folder cannot take system locks)
// the age after which a lock file counts as left behind. Tests shorten them; a zero
// duration puts back the default.
void SetFolderLockTimes(std::chrono::milliseconds wait, std::chrono::seconds staleAfter);
inline constexpr std::chrono::milliseconds kFolderLockWait{5000};
inline constexpr std::chrono::seconds kFolderLockStaleAfter{600};

// Test hooks: the clock (seconds since 1970) that lock texts and the fallback's age rule
// read, and a fallback forced as if no folder could take system locks. An empty clock
// and false put back the ordinary behaviour.
void SetFolderLockClock(std::function<long long()> now);
void ForceFolderLockFallback(bool force);

// Whether this process holds the lock of `folder` now (for reading or writing, or a
// folder that could not be locked).
bool HoldsFolderLock(const std::filesystem::path& folder);
// Whether this process holds `folder` locked for writing (an unfinished change there is
// written down for the next holder).
bool HoldsFolderWriteLock(const std::filesystem::path& folder);
// Throws FileWriteError naming the lock file when this process holds `folder` for writing
// but the lock file's name no longer leads to the file it locked (somebody deleted or
// replaced it, so another writer may hold the new one); nothing when it does not hold the
// folder for writing.
void CheckFolderWriteLockStillHeld(const std::filesystem::path& folder);

// For a read of a file of `folder` by this process while it holds none of the folder's
// locks (a single file read on its own, as the lists and table views read theirs): a
// change of several files cut off in the folder is finished or undone first, and told
// once as any holder of the lock tells it (the box shows once no lock is held, before the
// reader shows anything); one that another program is making now is waited for. Nothing
// but a look for the journal when there is none. Throws UnfinishedChangeError, naming the
// journal and saying that a change there is unfinished, when it can be neither finished
// nor undone now: this user may not change the folder, or another user holds it beyond
// the wait. An empty path is the current folder.
void SettleUnfinishedChange(const std::filesystem::path& folder);

// Whether this process holds a folder watched rather than locked (see FolderLock): only
// then need a read be confirmed.
bool WatchingReads();
// For a read of `file` (the stamp of what was read, nothing when no file stood there)
// made while this process watches its folder: confirms that no writer has been at work
// there since the hold began, and that every file the hold has read still stands as it
// was read; a lock file made there meanwhile is locked shared from now on. Throws
// UnfinishedChangeError, nothing shown of the read, when the folder's files changed
// during the hold or a change there is unfinished. Nothing for a folder locked or not held.
void ConfirmReadOfOneMoment(const std::filesystem::path& file, const std::optional<FileStamp>& read);
// For a copy of `file` kept from an earlier read and used now as it stood then (`read`,
// the stamp it was read with), while this process watches its folder: noted as a read of
// the hold, so that the confirmation of the hold's next read compares it too. Nothing for
// a folder locked or not held.
void NoteReadOfOneMoment(const std::filesystem::path& file, const FileStamp& read);

// ---- A folder's files used for the whole of a command -----------------------------
//
// Some files belong to one program for longer than one read-change-write: an analysis
// run writes its log and its envelope files from its Begin to its end, its questions to
// the user included, and whatever reads them must not see them half written. Such a use
// holds the folder's use lock, an operating-system lock (an open file description lock)
// on a second lock file that stays in the folder, for as long as the command lasts,
// windows waiting included. Another process's use of the folder is refused at once,
// never waited for: the user is told who holds it. As with the folder's lock, the kernel
// lets the lock go when its holder ends, however it ends; the file's text (user, host,
// process, time and what it does) only names the holder. Within one process uses nest:
// a command of the program that holds the folder is not kept out by its own hold.
//
// Where the folder's file system refuses such locks, a use is marked by a file created
// exclusively beside it and removed when the use ends. Nothing judges whether its
// holder still runs: the refusal names the holder and the file, to be deleted by the
// user who knows that program has ended.

// The use lock file, and the mark made in its place where the folder takes no system locks.
inline constexpr const char* kFolderUseName = ".orvex-in-use.lock";
inline constexpr const char* kFolderUseMarkName = ".orvex-in-use.mark";

// Another process uses the folder's files now. `file` is the folder; `mark` the mark
// file where the folder takes no system locks (empty otherwise).
class FolderInUseError : public FileWriteError {
public:
    FolderInUseError(const std::filesystem::path& folder, const LockHolder& holder, const std::filesystem::path& mark);
    LockHolder holder;
    std::filesystem::path mark;
};

// Holds `folder`'s files for this process while it lives; `what` says what it does there
// ("an analysis of KV1002"), for another user's refusal. The outermost use in a process
// first removes the hidden files that programs which held the folder before left there
// (RemoveHiddenFilesOfEndedPrograms). Nests within a process (the
// outermost use's words stay). Throws FolderInUseError at once while another process uses
// the folder, and LockFileError when what stands at the use lock file's place cannot
// serve. A folder that does not exist, or in which this user may not make the lock file,
// is not held: nothing of the command can be written there, and the command says why.
class FolderUse {
public:
    FolderUse(const std::filesystem::path& folder, const std::string& what);
    ~FolderUse();
    FolderUse(const FolderUse&) = delete;
    FolderUse& operator=(const FolderUse&) = delete;

private:
    std::string key_;
};

// Who uses `folder`'s files now, when another process does; nothing when none does or
// this process does. Only a look: nothing is made or locked.
std::optional<LockHolder> FolderUsedByAnother(const std::filesystem::path& folder);
// Whether this process uses `folder`'s files now (a FolderUse of it lives).
bool UsesFolder(const std::filesystem::path& folder);

// A warning box (`text`, with OK) shown once this process holds no folder lock: at once
// when it holds none, otherwise when it lets the last one go, so that nobody waits on a
// box while other users are locked out.
void TellWhenUnlocked(const std::string& text);

} // namespace orvex
