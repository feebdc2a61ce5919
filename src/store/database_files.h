// The stores' text files: where they lie, reading them as whole records, and changing
// one or several of them so that a failure leaves every file as it was.
//
// A store reads the files it needs before it changes anything; a file that cannot be
// read fails the operation with a message that names the file and its role, in the
// manner of the structure readers' error box. Deleting records never goes through a
// shared work file: the new content of each file is written beside it and renamed over
// it, and when several files change, every new file is written first and all are
// renamed together (the old ones put back should a rename fail).
#pragma once

#include "platform/folder_lock.h"
#include "platform/record_file.h"
#include "platform/vb_format.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex {

// A store file that cannot be found, read or written. what() is the text of the box.
class DatabaseFileError : public std::runtime_error {
public:
    explicit DatabaseFileError(const std::string& message) : std::runtime_error(message) {}
};

// What a save refuses when the record it was to add (`what`: "Link 101102", "The vehicle
// MC702") was saved by another user after the user was shown the file: nothing changed.
DatabaseFileError SavedMeanwhileError(const std::string& what);

// A store file: where it lies, and its name and role as the messages give them
// ("KVL1.txt (Link list)").
struct StoreFile {
    std::filesystem::path path;
    std::string name;
    std::string role;
    std::string kind = "database file"; // how the messages call it
    bool shared = true;                 // other users write its folder too (not the temporary folder)
};

// `fileName` in the database folder; a blank DataDirectory setting throws.
StoreFile DatabaseFile(const std::string& fileName, const std::string& role);
// A database file whose base name comes from the settings (KVL1, KVV2, ...); a blank
// base name falls back to `fixedBase`.
StoreFile DatabaseFile(const std::string& baseName, const std::string& fixedBase, const std::string& role);
// `fileName` in the temporary-files folder; a blank TempDir setting throws.
StoreFile TempFile(const std::string& fileName, const std::string& role);

using Record = std::vector<Field>;
using Records = std::vector<Record>;

// Every record of `fieldCount` fields, a header record included. A missing file, or one
// that ends inside a record, throws DatabaseFileError.
Records ReadStoreRecords(const StoreFile& file, size_t fieldCount);
// Records of `fieldCount` fields from the bytes of `file` already read.
Records ParseStoreRecords(const StoreFile& file, const std::string& bytes, size_t fieldCount);
// The records of a file that holds one record a line (RecordReader::ReadLineRecord), after
// `headerLines` lines taken as text: a line short of a field, an empty line or a line with
// a field more throws DatabaseFileError naming that line, where list input would read on
// into the next line and fail only at the file's end, or never.
Records ParseStoreLineRecords(const StoreFile& file, const std::string& bytes, size_t fieldCount, int headerLines = 0);
Records ReadStoreLineRecords(const StoreFile& file, size_t fieldCount);
// The same, nothing when the file does not exist (a file that exists but cannot be read
// still throws).
std::optional<Records> ReadStoreRecordsIfAny(const StoreFile& file, size_t fieldCount);
// The bytes of a file; throws DatabaseFileError.
std::string ReadStoreBytes(const StoreFile& file);
// Throws DatabaseFileError when whether it exists cannot be told.
bool StoreFileExists(const StoreFile& file);

// The messages, for failures found by the caller itself.
std::string OpenFailedMessage(const StoreFile& file);
// A file that is there but that this user may not read.
std::string ReadDeniedMessage(const StoreFile& file);
std::string ReadFailedMessage(const StoreFile& file, const std::string& detail);
std::string WriteFailedMessage(const StoreFile& file, const std::string& detail);
// A file of a folder where a change of several files is left unfinished (ReadWholeFile).
std::string UnfinishedChangeMessage(const StoreFile& file, const UnfinishedChangeError& e);

// Records back in the store form, every field quoted, CR LF after each (line breaks
// kept only in field `keepsBreaks`, as StoreRecord writes them).
std::string StoreText(const Records& records);
std::string StoreLine(const std::vector<std::string>& fields, std::optional<size_t> keepsBreaks = std::nullopt);

// A record of a changed store text (StoreContent::Updated): one of the records read
// (`from`, its index in StoreContent::List()) or a new one (`from` empty), and the texts
// its fields are to read.
struct UpdatedRecord {
    std::optional<size_t> from;
    std::vector<std::string> texts;
};

// The text of a store file read whole, with where each of its records lies, so that a
// change of some records leaves every other one exactly as its readers read it: kept
// records keep their bytes (what one writer or hand wrote oddly is never quoted again
// into other texts), and the new text is read again before it is handed back.
class StoreContent {
public:
    // `fieldCount` fields a record after `headerLines` header lines (fewer when the text
    // ends inside them). A text its readers cannot read throws DatabaseFileError naming
    // `file` and the line: nothing written over it could be read either.
    StoreContent(const StoreFile& file, std::string text, size_t fieldCount, int headerLines = 0);

    const StoreFile& File() const { return file_; }
    const Records& List() const { return records_; }
    // Record `i` of List() as it stands in the text, from its start to its last field's end.
    std::string RecordText(size_t i) const
    {
        return text_.substr(places_[i].first, places_[i].second - places_[i].first);
    }
    const std::vector<std::string>& HeaderLines() const { return header_; }

    // The text less the records `removed` answers true for (none when it is empty), with
    // `added` (whole records in the store form) after the last record kept. Records kept
    // stand as they stood; where a removed record leaves a gap, or records are added, a
    // kept record ends with CR LF instead of what followed it, which the readers pass over
    // or take as the same break. What the readers pass over only at the end of a file
    // (blank lines, blanks, end-of-file marks, a comma after the last field) goes before
    // added records, since between two records it would be read as fields. A record that
    // would not read back the same throws DatabaseFileError naming the file and its line.
    std::string Changed(const std::function<bool(const Record&)>& removed, const std::string& added = {}) const;

    // The text with its records as `records` lists them, in that order, after the header
    // lines as they stand: a record read whose texts are those it was read with keeps its
    // bytes, as Changed keeps them; an edited or a new record is written in the store form
    // (every field quoted, CR LF after it); a record not listed is removed. Where any record
    // would read back otherwise than listed (the store form turns a double quote into a
    // single one), throws DatabaseFileError naming the file and the record's line, so
    // nothing is written. Each record lists `fieldCount` texts.
    std::string Updated(const std::vector<UpdatedRecord>& records) const;
    // Every record read, with the fields `edit` changes in the texts it is handed.
    std::string Edited(const std::function<void(std::vector<std::string>& texts)>& edit) const;
    // The records read, as Updated takes them: each from itself, with its texts.
    std::vector<UpdatedRecord> AsRead() const;

private:
    std::string Composed(const std::vector<UpdatedRecord>& records, const std::string& added) const;

    StoreFile file_;
    std::string text_;
    size_t fieldCount_;
    int headerLines_;
    std::vector<std::string> header_;
    size_t headerEnd_ = 0;
    Records records_;
    std::vector<std::pair<size_t, size_t>> places_; // each record from its start to its last field's end
};

// `lines` (whole records) added after the records of `existing`, the text of `file`
// whose records have `fieldCount` fields after `headerLines` header lines, as
// StoreContent::Changed adds them. A text the readers cannot read throws
// DatabaseFileError naming `file`: records added to it would be lost too.
std::string AppendedText(const StoreFile& file, const std::string& existing, const std::string& lines,
                         size_t fieldCount, int headerLines = 0);

// The first field's text of a record, and a field's text by its number from 1 (empty
// when the record is shorter).
std::string FieldText(const Record& record, size_t number);

// A field that must hold a number (a count or a position), rounded to a whole number,
// halves to even; other text throws DatabaseFileError naming the file and the line.
long WholeNumberOf(const StoreFile& file, const Field& field);
// A numeric field of a record (a load, a mass, a count): its number, 0 when it holds
// blanks alone, as the stores always read an empty field. Any other text that is not a
// number from its first character to its last ("1x2", "2,75", "5O") throws
// DatabaseFileError naming the file and the line: its leading digits are never taken.
double StoredNumberOf(const StoreFile& file, const Field& field);
// The same for field `number` (from 1) of a record.
double StoredNumberOf(const StoreFile& file, const Record& record, size_t number);

// Runs `read` over records of `file`: a number too large to read (the forms engine's
// overflow) becomes the file's reading error.
template <class Read>
auto ReadingFile(const StoreFile& file, Read read) -> decltype(read())
{
    try {
        return read();
    } catch (const NumberOverflow& e) {
        throw DatabaseFileError(ReadFailedMessage(file, e.what()));
    }
}

// Reports records that were passed over, one line each under `heading`.
void ReportSkippedRecords(const std::string& heading, const std::vector<std::string>& records);

// Several files that must change together.
struct FileChange {
    StoreFile file;
    std::string content;
};
// Writes every new content beside its file, then renames all of them over their files.
// Any failure puts every file back as it was and throws DatabaseFileError naming the
// file that failed. Holds the write lock of the folders of the database files it
// changes; a caller that read those files to make the new contents must hold it from
// before that read (StoreWriteLock), or another user's change made in between is lost.
void ReplaceTogether(const std::vector<FileChange>& changes);

// The write lock of the folder of a store file, held for one read-change-write: the
// files are read again under it, so the change is made to their newest version. Never
// hold it while a window waits for the user. A folder held by another writer beyond the
// wait throws DatabaseFileError naming the file, the user and the host ("Nothing has been
// changed"); a retry may succeed. Temporary files are the user's own and take no lock.
class StoreWriteLock {
public:
    explicit StoreWriteLock(const StoreFile& file);
    explicit StoreWriteLock(const std::vector<StoreFile>& files);
    ~StoreWriteLock();
    StoreWriteLock(const StoreWriteLock&) = delete;
    StoreWriteLock& operator=(const StoreWriteLock&) = delete;

private:
    std::vector<std::unique_ptr<FolderLock>> locks_;
};

// The shared lock of the folders of store files, held for the few moments of a read of
// several files that belong together (an application's files, a vehicle and its axles),
// so the read never sees half of another user's change. Taken in the same folder order as
// StoreWriteLock; inside a StoreWriteLock of the same folders it is already held. A
// folder held by a writer beyond the wait throws DatabaseFileError naming the file, the
// user and the host; temporary files take no lock.
class StoreReadLock {
public:
    explicit StoreReadLock(const StoreFile& file);
    explicit StoreReadLock(const std::vector<StoreFile>& files);
    ~StoreReadLock();
    StoreReadLock(const StoreReadLock&) = delete;
    StoreReadLock& operator=(const StoreReadLock&) = delete;

private:
    std::vector<std::unique_ptr<FolderLock>> locks_;
};

// Reports a store failure in the database error box (every open file closed first).
void ReportStoreError(const std::string& message);
// The same box with the warning sign, for a failure the program goes on from with
// something left out (an empty list, a blank KV number).
void ReportStoreWarning(const std::string& message);

} // namespace orvex
