#include "platform/folder_lock.h"

#include "platform/system.h"
#include "platform/ui.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace orvex {

namespace {

std::chrono::milliseconds gWait = kFolderLockWait;
std::chrono::seconds gStaleAfter = kFolderLockStaleAfter;

// The locks this process holds, by folder. `locked` is false for a folder that could not
// be locked because nothing can be written there.
struct Held {
    int count = 0;
    LockKind kind = LockKind::Write;
    bool locked = false;
    std::filesystem::path file;
    std::string text;
};
std::map<std::string, Held>& HeldLocks()
{
    static std::map<std::string, Held> held;
    return held;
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

std::string FolderKey(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(folder, ec);
    if (ec) full = folder;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(full, ec);
    return (ec ? full : canonical).lexically_normal().string();
}

std::string HostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "unknown host";
    return name;
}

long long Now() { return static_cast<long long>(std::time(nullptr)); }

std::minstd_rand& Random()
{
    static std::minstd_rand random(static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(Now()) ^
                                   static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return random;
}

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
    try {
        holder.process = std::stol(process);
        holder.since = std::stoll(since);
    } catch (const std::exception&) {
        holder.process = 0; // a lock file still being written, or not one of ours
        holder.since = 0;
    }
    return holder;
}

// What the lock file at `file` says; nothing when it is gone.
std::optional<LockHolder> ReadHolder(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec) && !ec) return std::nullopt;
        return LockHolder{}; // there, but not readable: held by someone unknown
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return ParseHolder(bytes.str());
}

// Seconds since the file was last written, by the folder's own clock where it keeps one.
std::optional<long long> ModifiedAt(const std::filesystem::path& file)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return std::nullopt;
    return static_cast<long long>(status.st_mtime);
}

// Why the lock at `file` is no longer in use; empty while it may be.
std::string StaleReason(const std::filesystem::path& file, const LockHolder& holder)
{
    if (holder.process > 0 && holder.host == HostName()) {
        // This process holds no lock on the folder (that is looked up first), so a lock of
        // its own number was left by an earlier process that had the same number.
        if (holder.process == static_cast<long>(getpid())) return "its program is no longer running";
        if (::kill(static_cast<pid_t>(holder.process), 0) != 0 && errno == ESRCH)
            return "its program is no longer running";
    }
    // The later of the holder's time and the file's own, so a clock behind the others
    // does not make a lock look old.
    long long since = holder.since;
    if (const auto modified = ModifiedAt(file)) since = std::max(since, *modified);
    if (since > 0 && Now() - since > gStaleAfter.count())
        return "it is older than " + std::to_string(gStaleAfter.count() / 60) + " minutes";
    return {};
}

enum class Made { Made, Exists, NoFolder };

// Creates `file` holding `text`, failing when it exists already, also on a shared folder.
Made MakeExclusive(const std::filesystem::path& file, const std::string& text)
{
    const int fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST) return Made::Exists;
        if (error == ENOENT || error == ENOTDIR || error == EACCES || error == EROFS || error == EPERM)
            return Made::NoFolder;
        throw FileWriteError(file, std::string("the lock file could not be made (") + std::strerror(error) + ")");
    }
    size_t written = 0;
    int error = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        written += static_cast<size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(file.c_str());
        throw FileWriteError(file, std::string("the lock file could not be written (") + std::strerror(error) + ")");
    }
    return Made::Made;
}

// Removes `file` when it still holds `text`.
bool RemoveIfStill(const std::filesystem::path& file, const std::string& text)
{
    const auto now = ReadHolder(file);
    if (!now || now->text != text) return false;
    return ::unlink(file.c_str()) == 0 || errno == ENOENT;
}

// Removes the left-behind lock `holder` at `file`. Two writers may find the same lock
// left behind: a second file, also created exclusively, lets only one of them look again
// and remove it, so neither removes a lock the other has made meanwhile.
bool TakeOver(const std::filesystem::path& file, const LockHolder& holder)
{
    const std::filesystem::path guard = file.string() + ".takeover";
    const std::string text = NewLockText();
    const Made made = MakeExclusive(guard, text);
    if (made == Made::NoFolder) return false;
    if (made == Made::Exists) {
        // Another writer is taking over right now, unless it died doing so.
        if (const auto other = ReadHolder(guard); other && !StaleReason(guard, *other).empty())
            RemoveIfStill(guard, other->text);
        return false;
    }
    const bool removed = RemoveIfStill(file, holder.text);
    ::unlink(guard.c_str());
    return removed;
}

std::string TimeText(long long since)
{
    const std::time_t time = static_cast<std::time_t>(since);
    std::tm local {};
    if (!localtime_r(&time, &local)) return {};
    char text[32] = {};
    std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &local);
    return text;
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

std::string TakeOverMessage(const std::filesystem::path& folder, const LockHolder& holder, const std::string& reason)
{
    return "The files of the folder " + folder.string() + " were locked by " + HolderText(holder) + ", but " +
           reason + ". That lock has been taken over.";
}

void SetFolderLockTimes(std::chrono::milliseconds wait, std::chrono::seconds staleAfter)
{
    gWait = wait.count() > 0 ? wait : kFolderLockWait;
    gStaleAfter = staleAfter.count() > 0 ? staleAfter : kFolderLockStaleAfter;
}

void TellWhenUnlocked(const std::string& text)
{
    PendingNotices().push_back(text);
    if (HeldLocks().empty()) ShowNotices();
}

bool HoldsFolderLock(const std::filesystem::path& folder) { return HeldLocks().count(FolderKey(folder)) > 0; }

FolderLock::FolderLock(const std::filesystem::path& folder, LockKind kind) : key_(FolderKey(folder))
{
    auto& held = HeldLocks();
    if (auto it = held.find(key_); it != held.end()) {
        if (kind == LockKind::Write && it->second.kind == LockKind::Read)
            throw std::logic_error("a folder held for reading cannot be locked for writing: " + key_);
        ++it->second.count;
        return;
    }

    const std::filesystem::path file = std::filesystem::path(key_) / kFolderLockName;
    const auto deadline = std::chrono::steady_clock::now() + gWait;
    for (;;) {
        const std::string text = NewLockText();
        const Made made = MakeExclusive(file, text);
        if (made != Made::Exists) {
            held[key_] = Held{1, kind, made == Made::Made, file, text};
            return;
        }
        const auto holder = ReadHolder(file);
        if (!holder) continue; // released meanwhile: try again at once
        if (const std::string reason = StaleReason(file, *holder); !reason.empty()) {
            if (TakeOver(file, *holder)) {
                TellWhenUnlocked(TakeOverMessage(key_, *holder, reason));
                continue;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline) throw FolderBusyError(key_, *holder);
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + Random()() % 40));
    }
}

FolderLock::~FolderLock()
{
    auto& held = HeldLocks();
    const auto it = held.find(key_);
    if (it == held.end() || --it->second.count > 0) return;
    // A lock taken over meanwhile (this write ran past the age limit) belongs to the other
    // writer now, and stays.
    if (it->second.locked) RemoveIfStill(it->second.file, it->second.text);
    held.erase(it);
    if (held.empty() && !PendingNotices().empty()) {
        try {
            ShowNotices();
        } catch (...) {
            // A notice is no reason to fail a write that is done.
        }
    }
}

} // namespace orvex
