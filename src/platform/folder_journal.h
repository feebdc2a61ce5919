// The journal of a change of several files in a shared folder. Such a change renames its
// new files into place one after the other; a program that stops between two renames
// (killed, a crash, a lost connection, the power) would leave half of it, with files
// that contradict each other and no word to anyone. So before the first rename the
// writer, holding the folder's write lock, writes down every target with the hidden name
// of its new copy and of its kept old version and syncs that note to the disk; after the
// last rename it removes it. The note is written beside and renamed into place, and ends
// with an end line, so it is either whole or taken for one that was never finished
// (then no rename had started).
//
// Whoever takes the folder's write lock next and finds a journal finishes the change
// when every new copy is still there or already in place, and otherwise puts every old
// version back; either way the user is told once which files it completed or restored.
// The copies are told apart from whatever else stands under the targets' names by their
// inode numbers, which the journal keeps.
//
// Every writer of a shared folder makes its hidden copies only while it holds the
// folder's write lock, so any hidden copy that the next holder finds and that no journal
// names (and that is not one of its own still in the making, nor held by a writer of
// another folder's files at work: HoldCopy) is a leftover of a writer that stopped: it is
// removed.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orvex {

// The journal's name inside a folder.
inline constexpr const char* kFolderJournalName = ".orvex-journal";

// One target of a change; names are those inside the folder.
struct JournalEntry {
    std::string target;
    std::string fresh; // the new copy's hidden name; empty when the target is removed
    ino_t freshInode = 0;
    std::string kept; // the old version's hidden name; empty when there was none
};

// Writes the journal of a change in `folder` and syncs it and the folder; throws
// FileWriteError (nothing has been renamed yet).
void WriteJournal(const std::filesystem::path& folder, const std::vector<JournalEntry>& entries);
// Syncs the folder (so the renames are on the disk) and removes its journal.
void RemoveJournal(const std::filesystem::path& folder);
// Whether a journal stands in `folder`.
bool HasJournal(const std::filesystem::path& folder);

// For the new holder of `folder`'s write lock: finishes or undoes a change left unfinished
// and removes leftover hidden copies. Returns the text of the box that tells the user
// what was done, empty when there was nothing to tell. Throws FileWriteError naming the
// journal when the change can be neither finished nor undone.
std::string MendFolder(const std::filesystem::path& folder);

// A new hidden name beside `target`: ".<name>.<kind>-<process>-<random>", never the
// same in two processes, on this host or another.
std::filesystem::path HiddenCopyName(const std::filesystem::path& target, const char* kind);
// Whether `name` is such a hidden copy's name.
bool IsHiddenCopyName(const std::string& name);
// The hidden copies this process is making, which no other holder's clean-up may take.
void NoteOwnCopy(const std::filesystem::path& copy);
void ForgetOwnCopy(const std::filesystem::path& copy);

// A writer holds each hidden copy it makes by an operating-system lock (an open file
// description lock) on the copy itself, from the moment the copy stands until it is
// renamed into place or removed; the kernel lets it go when the writer ends, however it
// ends. So a copy that nobody holds is a leftover of a writer that ended, in any folder,
// locked or not, and can be removed by whoever finds it: nothing guesses from ages, clocks
// or process numbers.
//
// Takes the hold of `copy`, just made by this process: the open descriptor that keeps it
// (closed by LetGoOfCopy), kNoCopyHold where the file system or the file's rights allow
// no lock, or kCopyTakenAway when the name no longer leads to the copy (another program
// removed it as a leftover before the hold was taken: the writer makes another).
int HoldCopy(const std::filesystem::path& copy);
inline constexpr int kNoCopyHold = -1;
inline constexpr int kCopyTakenAway = -2;
void LetGoOfCopy(int& hold);
// Removes the hidden copies in `folder` that no writer holds (IsHiddenCopyName, never one
// of this process's own in the making). With `folderHeldForWriting` (this process holds
// the folder's write lock, so no writer that keeps to that lock is at work) a copy that
// cannot be tested for a hold is removed as well; otherwise it stays, and so does every
// copy of a folder with a change cut off (its journal's, for the next holder to mend).
void RemoveCopiesOfEndedWriters(const std::filesystem::path& folder, bool folderHeldForWriting);

} // namespace orvex
