// A database file is never rewritten in place: the new content goes to a temporary file
// in the same folder, which is flushed and then renamed over the old one. A failure at
// any step leaves the old file whole.
#pragma once

#include "platform/record_file.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex {

class AtomicFile {
public:
    // Opens the temporary file beside `target`; throws FileOpenError. `syncToDisk` false
    // suits working files the program reads back at once (solver files, envelopes):
    // still never seen half-written, but not flushed to the disk before the rename.
    explicit AtomicFile(const std::filesystem::path& target, bool syncToDisk = true);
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
    friend void CommitTogether(const std::vector<AtomicFile*>& files);
    void Rename();
    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::unique_ptr<TextFileWriter> writer_;
    bool syncToDisk_ = true;
    bool finished_ = false;
    bool committed_ = false;
};

// Several files that must change together: every one is finished first, and renamed
// only when every one was written. The old files keep a second name meanwhile, so when
// a rename fails part-way the files already replaced are put back; the error then names
// any that could not be (after kCouldNotBePutBack), each with the hidden name its old
// version is kept under. A target whose state cannot be told (neither there nor
// missing) stops the commit before anything is renamed.
void CommitTogether(const std::vector<AtomicFile*>& files);
inline constexpr const char* kCouldNotBePutBack = "These files could not be put back as they were: ";

// Whether a file stands at `path`: true or false when that is certain, nothing when its
// state cannot be told (a share that answers with an error, a folder that cannot be
// searched). A writer never takes a doubt for "no such file".
std::optional<bool> ExistenceOf(const std::filesystem::path& path);

// Test hook for the steps of CommitTogether beside the writes and renames that
// SetWriteFault reaches: when set and it answers true, the step fails as a shared
// folder can make it fail.
enum class FileStep { Check, Keep, PutBack, Remove };
void SetFileStepFault(std::function<bool(FileStep, const std::filesystem::path&)> fails);

// Writes `content` as the whole new `target` atomically; throws FileWriteError.
void ReplaceFile(const std::filesystem::path& target, const std::string& content);

} // namespace orvex
