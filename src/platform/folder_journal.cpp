#include "platform/folder_journal.h"

#include "platform/atomic_file.h"
#include "platform/record_file.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sstream>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

constexpr const char* kJournalHeading = "orvex journal 1";
constexpr const char* kJournalEnd = "end";

std::set<std::string>& OwnCopies()
{
    static std::set<std::string> copies;
    return copies;
}

unsigned long long RandomNumber()
{
    unsigned long long number = 0;
    if (getrandom(&number, sizeof number, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof number)) {
        static unsigned long long fallback = static_cast<unsigned long long>(getpid()) * 0x9E3779B97F4A7C15ull;
        number = (fallback += 0x9E3779B97F4A7C15ull) ^ static_cast<unsigned long long>(time(nullptr));
    }
    return number;
}

// Names may hold any byte but the slash; the few that would break a line or a field are
// written as %XX.
std::string Encoded(const std::string& name)
{
    std::string text;
    for (const char c : name) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
            text += code;
        } else {
            text += c;
        }
    }
    return text;
}

std::string Decoded(const std::string& text)
{
    std::string name;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            name += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            name += text[i];
        }
    }
    return name;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

// The inode a name leads to; 0 when nothing stands there.
ino_t InodeOf(const std::filesystem::path& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return 0;
    return status.st_ino;
}

void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd); // a file system that cannot sync a folder keeps its order anyway
    close(fd);
}

void WriteAll(int fd, const std::string& text, const std::filesystem::path& shown)
{
    if (const std::string why = WriteAllBytes(fd, text); !why.empty()) throw FileWriteError(shown, why);
}

struct Journal {
    std::vector<JournalEntry> entries;
    bool whole = false; // its end line was written
};

Journal ReadJournal(const std::filesystem::path& file)
{
    Journal journal;
    const std::string bytes = ReadWholeFileAsItStands(file);
    std::istringstream lines(bytes);
    std::string line;
    if (!std::getline(lines, line) || line != kJournalHeading) return journal;
    while (std::getline(lines, line)) {
        if (line == kJournalEnd) {
            journal.whole = true;
            break;
        }
        const std::vector<std::string> fields = Fields(line);
        if (fields.size() != 4) return journal; // torn: taken as never finished
        JournalEntry entry;
        try {
            entry.target = Decoded(fields[0]);
            entry.fresh = Decoded(fields[1]);
            entry.freshInode = static_cast<ino_t>(std::stoull(fields[2]));
            entry.kept = Decoded(fields[3]);
        } catch (const std::exception&) {
            return journal;
        }
        journal.entries.push_back(entry);
    }
    return journal;
}

std::string FileList(const std::filesystem::path& folder, const std::vector<JournalEntry>& entries)
{
    std::string text;
    for (const JournalEntry& entry : entries) text += "\r\n    " + (folder / entry.target).string();
    return text;
}

// Finishes or undoes the change `journal` describes; returns the box's text.
std::string Mend(const std::filesystem::path& folder, const Journal& journal)
{
    const auto at = [&](const std::string& name) { return folder / name; };
    // The change can be finished when no new copy is lost: each still stands under its
    // hidden name or already under its target's.
    bool finish = true;
    for (const JournalEntry& e : journal.entries) {
        if (e.fresh.empty()) continue;
        if (InodeOf(at(e.fresh)) != e.freshInode && InodeOf(at(e.target)) != e.freshInode) finish = false;
    }
    std::string failed;
    const auto fail = [&](const std::string& name) {
        failed += (failed.empty() ? "" : ", ") + name + " (" + std::strerror(errno) + ")";
    };
    for (const JournalEntry& e : journal.entries) {
        if (finish) {
            if (e.fresh.empty()) {
                if (unlink(at(e.target).c_str()) != 0 && errno != ENOENT) fail(e.target);
            } else if (InodeOf(at(e.fresh)) == e.freshInode) {
                if (std::rename(at(e.fresh).c_str(), at(e.target).c_str()) != 0) fail(e.target);
            }
        } else {
            if (!e.kept.empty() && InodeOf(at(e.kept)) != 0) {
                if (std::rename(at(e.kept).c_str(), at(e.target).c_str()) != 0) fail(e.target);
            } else if (e.kept.empty() && !e.fresh.empty() && InodeOf(at(e.target)) == e.freshInode) {
                if (unlink(at(e.target).c_str()) != 0) fail(e.target);
            }
        }
    }
    if (!failed.empty())
        throw FileWriteError(at(kFolderJournalName),
                             "a change of several files in " + folder.string() +
                                 " was cut off, and it could be neither finished nor undone: " + failed +
                                 ". Nothing else has been changed; the change is tried again by the next save in "
                                 "this folder.");
    SyncFolder(folder);
    if (finish)
        return "A change of several files in the folder " + folder.string() +
               " was cut off before it was finished (the program making it stopped). It has now been finished; "
               "these files are as that change made them:" +
               FileList(folder, journal.entries);
    return "A change of several files in the folder " + folder.string() +
           " was cut off before it was finished (the program making it stopped), and some of its new files were "
           "lost. It has been undone; these files are as they were before it:" +
           FileList(folder, journal.entries);
}

} // namespace

std::filesystem::path HiddenCopyName(const std::filesystem::path& target, const char* kind)
{
    char random[17];
    std::snprintf(random, sizeof random, "%016llx", RandomNumber());
    return target.parent_path() / ("." + target.filename().string() + "." + kind + "-" +
                                   std::to_string(static_cast<long>(getpid())) + "-" + random);
}

bool IsHiddenCopyName(const std::string& name)
{
    if (name.size() < 2 || name[0] != '.') return false;
    size_t mark = std::string::npos;
    for (const char* kind : {".new-", ".old-"}) {
        const size_t at = name.rfind(kind);
        if (at != std::string::npos && (mark == std::string::npos || at > mark)) mark = at;
    }
    if (mark == std::string::npos || mark < 1) return false;
    const std::string rest = name.substr(mark + 5);
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size()) return false;
    for (size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (i == dash) continue;
        if (i < dash ? !std::isdigit(static_cast<unsigned char>(c)) : !std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

void NoteOwnCopy(const std::filesystem::path& copy) { OwnCopies().insert(copy.filename().string()); }
void ForgetOwnCopy(const std::filesystem::path& copy) { OwnCopies().erase(copy.filename().string()); }

void WriteJournal(const std::filesystem::path& folder, const std::vector<JournalEntry>& entries)
{
    const std::filesystem::path journal = folder / kFolderJournalName;
    std::string text = std::string(kJournalHeading) + "\n";
    for (const JournalEntry& e : entries)
        text += Encoded(e.target) + "\t" + Encoded(e.fresh) + "\t" + std::to_string(e.freshInode) + "\t" +
                Encoded(e.kept) + "\n";
    text += std::string(kJournalEnd) + "\n";

    const std::filesystem::path fresh = HiddenCopyName(journal, "new");
    const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) throw FileWriteError(journal, std::strerror(errno));
    int hold = HoldCopy(fresh);
    GiveFolderRights(fresh, fd); // the next holder of the folder, whoever it is, reads it
    try {
        if (hold == kCopyTakenAway) throw FileWriteError(journal, "its new copy was taken away as it was made");
        WriteAll(fd, text, journal);
        if (fsync(fd) != 0 && errno != EINVAL) throw FileWriteError(journal, std::strerror(errno));
    } catch (...) {
        close(fd);
        unlink(fresh.c_str());
        LetGoOfCopy(hold);
        throw;
    }
    close(fd);
    if (std::rename(fresh.c_str(), journal.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        unlink(fresh.c_str());
        LetGoOfCopy(hold);
        throw FileWriteError(journal, why);
    }
    LetGoOfCopy(hold);
    SyncFolder(folder);
}

void RemoveJournal(const std::filesystem::path& folder)
{
    SyncFolder(folder);
    // One that stays is finished again by the next holder, which changes nothing more.
    unlink((folder / kFolderJournalName).c_str());
}

bool HasJournal(const std::filesystem::path& folder)
{
    struct stat status {};
    return lstat((folder / kFolderJournalName).c_str(), &status) == 0;
}

std::string MendFolder(const std::filesystem::path& folder)
{
    std::string told;
    if (HasJournal(folder)) {
        const std::filesystem::path file = folder / kFolderJournalName;
        Journal journal;
        try {
            journal = ReadJournal(file);
        } catch (const FileOpenError& e) {
            throw FileWriteError(file, "the note of a change that was cut off cannot be read (" + e.why + ")");
        }
        // A journal without its end was cut off while it was written: no rename had
        // started, and its copies are leftovers like any other.
        if (journal.whole) told = Mend(folder, journal);
        unlink(file.c_str());
    }
    RemoveCopiesOfEndedWriters(folder, true);
    return told;
}

namespace {

// Sets the whole-file lock `type` on `fd`: 0, or the system's answer.
int WholeFileLock(int fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    for (;;) {
        if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return 0;
        if (errno != EINTR) return errno;
    }
}

bool SameFile(int fd, const std::filesystem::path& name)
{
    struct stat open {
    }, named{};
    return fstat(fd, &open) == 0 && lstat(name.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

} // namespace

int HoldCopy(const std::filesystem::path& copy)
{
    // Held for writing where the copy may be written (a cleaner's own lock always
    // conflicts), else for reading (a kept old version of another user's file), which still
    // keeps out a cleaner: it removes only what it can hold for writing.
    short type = F_WRLCK;
    int fd = open(copy.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
        type = F_RDLCK;
        fd = open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) return errno == ENOENT ? kCopyTakenAway : kNoCopyHold;
    const int refused = WholeFileLock(fd, type);
    // A cleaner that held the copy a moment ago has taken it away, or is about to.
    if ((refused == 0 || refused == EAGAIN || refused == EACCES) && !SameFile(fd, copy)) {
        close(fd);
        return kCopyTakenAway;
    }
    if (refused == EAGAIN || refused == EACCES) {
        close(fd);
        return kCopyTakenAway; // held by a cleaner now: it removes the copy
    }
    if (refused != 0) {
        close(fd);
        return kNoCopyHold;
    }
    return fd;
}

void LetGoOfCopy(int& hold)
{
    if (hold >= 0) close(hold);
    hold = kNoCopyHold;
}

void RemoveCopiesOfEndedWriters(const std::filesystem::path& folder, bool folderHeldForWriting)
{
    // The copies of a change cut off are what finishes it: left to the next holder of the
    // folder's lock, who mends it first.
    if (!folderHeldForWriting && HasJournal(folder)) return;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsHiddenCopyName(name) || OwnCopies().count(name) > 0) continue;
        std::error_code kind;
        if (it->symlink_status(kind).type() == std::filesystem::file_type::directory) continue;
        const int fd = open(it->path().c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (folderHeldForWriting) unlink(it->path().c_str());
            continue;
        }
        // Held by this cleaner while it is removed, so a writer that made it a moment ago
        // and takes its hold now finds it gone and makes another.
        const int refused = WholeFileLock(fd, F_WRLCK);
        const bool unheld = refused == 0 || (folderHeldForWriting && refused != EAGAIN && refused != EACCES);
        if (unheld && SameFile(fd, it->path())) unlink(it->path().c_str());
        close(fd);
    }
}

} // namespace orvex
