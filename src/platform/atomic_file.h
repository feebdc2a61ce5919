// A database file is never rewritten in place: the new content goes to a temporary file
// in the same folder, which is flushed and then renamed over the old one. A failure at
// any step leaves the old file whole. The new file takes the old one's permissions and
// group, so a colleague who could read and save it still can; a file left read-only is
// not replaced. The hidden names of the temporary files and kept old versions are never
// the same in two processes, on this host or another.
//
// In a folder this process holds the write lock of (folder_lock.h), a change of several
// files is written down in the folder's journal before its first rename (folder_journal.h),
// so a program that stops half way leaves a change the next holder finishes or undoes.
//
// Every failure of these writers, from creating the temporary file to the last rename,
// is a FileWriteError naming the target, so a caller that catches FileWriteError to put
// its own message in front of the user never lets one through to a generic box.
#pragma once

#include "platform/record_file.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

// How many times this process has replaced, removed or put back a file through AtomicFile
// (its own writes of a database folder): whoever keeps copies of files for a while looks
// at them again when the count moved.
unsigned long ReplacementsMade();

class AtomicFile {
public:
    // Opens the temporary file beside `target`; throws FileWriteError. `syncToDisk` false
    // suits working files the program reads back at once (solver files, envelopes):
    // still never seen half-written, but not flushed to the disk before the rename.
    explicit AtomicFile(const std::filesystem::path& target, bool syncToDisk = true);
    // A file whose new state is gone: committed together with others, it is removed when
    // they are renamed into place and put back when they are not. It has no Writer().
    static std::unique_ptr<AtomicFile> Removal(const std::filesystem::path& target);
    // Removes the temporary file unless it was committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    TextFileWriter& Writer() { return *writer_; }
    const std::filesystem::path& Target() const { return target_; }

    // Flushes and closes the temporary file; throws FileWriteError (the target is untouched).
    void Finish();
    // Finish, then rename over the target; throws FileWriteError.
    void Commit();

private:
    struct RemovalTag {};
    AtomicFile(const std::filesystem::path& target, RemovalTag);
    friend void CommitTogether(const std::vector<AtomicFile*>& files);
    void Rename();
    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::unique_ptr<TextFileWriter> writer_;
    int hold_ = -1; // the hold of the temporary file (HoldCopy)
    bool syncToDisk_ = true;
    bool finished_ = false;
    bool committed_ = false;
    bool removal_ = false;
};

// Several files that must change together: every one is finished first, and renamed
// only when every one was written. The old files keep a second name meanwhile, so when
// a rename fails part-way the files already replaced are put back; the error then names
// any that could not be (after kCouldNotBePutBack), each with the hidden name its old
// version is kept under. A target whose state cannot be told (neither there nor
// missing) stops the commit before anything is renamed. Throws FileWriteError.
// After a commit that succeeded, an old version whose hidden copy cannot be removed is
// named to the user in a box, once no folder lock is held (nothing is lost, but the
// folder would fill with files nobody can explain).
void CommitTogether(const std::vector<AtomicFile*>& files);
inline constexpr const char* kCouldNotBePutBack = "These files could not be put back as they were: ";
// The end of such an error's message: kCouldNotBePutBack and the files (notPutBack).
inline std::string PutBackNote(const std::string& notPutBack) { return kCouldNotBePutBack + notPutBack + "."; }
// The box after a commit that left hidden copies behind; `copies` one path a line.
std::string LeftoverCopiesMessage(const std::vector<std::filesystem::path>& copies);

// Whether a file stands at `path`: true or false when that is certain, nothing when its
// state cannot be told (a share that answers with an error, a folder that cannot be
// searched). A writer never takes a doubt for "no such file".
std::optional<bool> ExistenceOf(const std::filesystem::path& path);

// Test hook for the steps beside the writes and renames that SetWriteFault reaches:
// creating the temporary file (Create), and in CommitTogether checking a target (Check),
// keeping its old version (Keep), putting one back (PutBack), taking away a new file
// (Remove) and removing the hidden copy after success (Discard), and opening a file to
// write over it (Overwrite); and each rename of a new file over its target (Rename),
// where a test may also pause or stop the process. When set and it answers true for the
// target, the step fails as a shared folder can make it fail (for Overwrite: the file is
// not this user's to write).
enum class FileStep { Create, Check, Keep, PutBack, Remove, Discard, Overwrite, Rename };
void SetFileStepFault(std::function<bool(FileStep, const std::filesystem::path&)> fails);

// Why this user cannot put a new file in place of `target` (or remove it): the folder may
// not be written, the file is read-only (which no replacement takes away), or the folder's
// sticky bit keeps another user's file to its owner. Empty when it can, a missing target
// included. Only a look: nothing is written.
std::string ReplaceRefusal(const std::filesystem::path& target);
// Why this user cannot take `target` away from its folder (rename or remove it), whatever
// the file's own mode: the folder may not be written, or its sticky bit keeps another
// user's file to its owner. The folder's rights are read once per folder and run
// (FolderRightsRun), and the file's owner only where the sticky bit makes it matter.
std::string RemoveRefusal(const std::filesystem::path& target);
// The log-on name of the owner of `file` ("cpeng1"), or words with its number where the
// system names none; empty when the file is not there.
std::string FileOwnerName(const std::filesystem::path& file);
std::string UserName(unsigned uid);

// Gives `copy`, about to be renamed over `target`, the old file's group and permissions,
// with the folder's rights added where its group (or all) may write it. Nothing when no
// old file stands there.
void KeepRightsOf(const std::filesystem::path& target, const std::filesystem::path& copy);

// Opens `file` to add lines to its end (made when it is not there). A file this user may
// not write in place (another user's in a shared folder) is first replaced whole by this
// user's copy of it, which takes the folder's rights. Throws FileOpenError or FileWriteError.
std::unique_ptr<TextFileWriter> OpenToAppend(const std::filesystem::path& file);

// Writes `content` as the whole new `target` atomically; throws FileWriteError.
void ReplaceFile(const std::filesystem::path& target, const std::string& content);

// Writes the whole `content` as `file`: over the file in place when it exists (cut to the
// new length), else as a new file, with no temporary file beside it. For files the program
// writes whole and reads back itself, when nobody reads them while they are written:
// unlike AtomicFile, a failure removes the file, so neither part of the new content nor
// the old content is left to be read. Another user's file is not written in place but
// replaced by a new one of this user; a file made gets its folder's rights. Throws
// FileWriteError.
void WriteFileInPlace(const std::filesystem::path& file, const std::string& content);

// Writes the whole of `text` to the open file `fd`, going on after an interrupted write.
// Empty when all was written, else why not.
std::string WriteAllBytes(int fd, std::string_view text);

// Working files that a run writes, reads back and removes again for every structure
// under the same names (the beam solver's input and output). A removed working file is
// not unlinked but kept under a hidden name beside it, and the next write of that name
// takes the same file back and rewrites it in place, so a run of hundreds of structures
// makes no new file for each. (A new file is what costs: on a file system without a
// journal, every new file is dearer for each file removed in the last minutes.) Under
// its own name a working file is always either absent or wholly written.
//
// Writes the whole `content` as `file` as WriteFileInPlace does, into the spare this
// process kept of it when the name is free, or else into a spare kept for any name of
// its folder; throws FileWriteError.
void WriteWorkingFile(const std::filesystem::path& file, const std::string& content);
// Takes `file` away from its name (kept as the spare for its next write); a file that is
// not there is no error, and other errors are ignored. Whose the file is is not looked at
// here: a spare is only ever written into by this user when the write's own look at the
// open file shows it is this user's, and another user's is replaced by a new file.
void RemoveWorkingFile(const std::filesystem::path& file);
// Takes `file` away from its name, kept as a spare that a working file written later in
// the same folder under a name that is free may take: a run that removes the files of
// the last run at its start and then writes its own under other names makes no new file
// for each. Such a spare is written whole before it is given the new name, so a name
// never holds another file's content. Errors as for RemoveWorkingFile.
void RemoveAsSpareForAnyName(const std::filesystem::path& file);
// A spare is a run's own: it is made only while the run holds its folder's files
// (FolderUse), and is gone when the run ends, however it ends.
//
// A spare that could not be removed, and why.
struct SpareLeft {
    std::filesystem::path file;
    std::string why;
};
// Removes every spare this process keeps; at the end of a run. A spare whose removal fails
// (the folder made unwritable meanwhile, or its sticky bit set over another user's file)
// is tried again here at each run's end and when the program ends, and is otherwise
// removed by the next program that takes the folder and may remove it. Returns those still
// there, for the box that names them (SparesLeftMessage).
std::vector<SpareLeft> DiscardSpareWorkingFiles();
std::string SparesLeftMessage(const std::vector<SpareLeft>& left);

// For a program that has just taken `folder`'s files for its own (FolderUse): no other
// program's run holds the folder, so every spare there that is not this process's own in
// use is a leftover of a program that ended (killed, crashed, its machine restarted), and
// is removed where this user may remove it; so is every hidden temporary file or kept old
// version of a writer that ended (HoldCopy in folder_journal.h).
void RemoveHiddenFilesOfEndedPrograms(const std::filesystem::path& folder);

} // namespace orvex
