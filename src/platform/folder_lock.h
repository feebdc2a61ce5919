// The write lock of a shared folder. Several users may keep their files in one folder
// (a network share among them); every change reads a file, changes it and replaces it,
// and two such changes at the same moment would each throw the other's away. While a
// change runs, it holds the folder's lock: a lock file created exclusively in the folder,
// naming the user, the host, the process and the time. Readers take no lock, since every
// file is replaced by a rename and never seen half-written.
//
// The lock is held only for one read-change-write, never while a window waits for the
// user. A lock left behind by a program that is gone (its process no longer runs on this
// host, or it is older than a generous limit) is taken over, and the user is told whose
// it was. A writer that cannot get the lock within a few seconds gives up and changes
// nothing.
#pragma once

#include "platform/record_file.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace orvex {

// What a lock file says about the writer that holds it.
struct LockHolder {
    std::string user;
    std::string host;
    long process = 0;
    long long since = 0; // seconds since 1970 on the holder's clock; 0 when unknown
    std::string text;    // the lock file's bytes, to recognise the same lock again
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

// The text of the box that tells the user who held a lock that was taken over, and why.
std::string TakeOverMessage(const std::filesystem::path& folder, const LockHolder& holder, const std::string& reason);

// Holds the write lock of `folder` while it lives. Within one process the lock is
// re-entrant: an operation that holds it may call a writer that takes it again. A folder
// that does not exist or cannot be written is not locked (nothing can be changed there,
// and the write that follows reports why). Throws FolderBusyError after the wait, and
// FileWriteError when the lock file cannot be made for another reason.
// Writers hold a folder exclusively; readers of several files that belong together hold
// it shared, so they never see half of a change.
enum class LockKind { Write, Read };

// A Read hold inside a Write hold of the same folder in this process is satisfied by the
// Write hold. A Write asked for while this process holds the folder only for reading
// would wait for itself: it throws std::logic_error (callers never upgrade a hold).
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder, LockKind kind = LockKind::Write);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    std::string key_;
};

// The lock file's name inside a folder.
inline constexpr const char* kFolderLockName = ".orvex-write.lock";

// How long a writer waits for the lock, and the age after which a lock counts as left
// behind. Tests shorten them; a zero duration puts back the default.
void SetFolderLockTimes(std::chrono::milliseconds wait, std::chrono::seconds staleAfter);
inline constexpr std::chrono::milliseconds kFolderLockWait{5000};
inline constexpr std::chrono::seconds kFolderLockStaleAfter{600};

// Whether this process holds the lock of `folder` now.
bool HoldsFolderLock(const std::filesystem::path& folder);

// A warning box (`text`, with OK) shown once this process holds no folder lock: at once
// when it holds none, otherwise when it lets the last one go, so that nobody waits on a
// box while other users are locked out.
void TellWhenUnlocked(const std::string& text);

} // namespace orvex
