// Parsed copies of the structure files, kept while a file is unchanged, so that an
// analysis that loads hundreds of structures reads each file about once.
#pragma once

#include "platform/file_stamp.h"
#include "platform/record_file.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvex {

// The records of one file, read with a fixed number of fields per record. The file's
// text is kept with where each record stands in it, and a record is split into its
// fields when it is asked for: a database of many thousands of structures is held in
// little more than its size.
struct ParsedTable {
    std::string text;
    struct Extent {
        size_t begin = 0, end = 0; // the record's bytes in `text`
        int line = 0;              // the line the read of the record starts on
    };
    std::vector<Extent> records;
    size_t fieldCount = 0;
    // Record indices by key (the first field, trimmed and upper-cased), in file order.
    std::unordered_map<std::string, std::vector<size_t>> byKey;
    bool complete = false; // every record parsed; false: the file holds one the parser cannot read

    // The fields of record `index`, as the read of the whole file gave them.
    std::vector<Field> Record(size_t index) const;
    // The same into `fields`, whose strings are reused from record to record.
    void Record(size_t index, std::vector<Field>& fields) const;
};

std::string StructureKey(const std::string& number);

class TableCache {
public:
    // The parsed table of `file`, read afresh when its size, modification time, change
    // time or inode changed since the last call. nullptr when the file does not parse
    // whole (the caller then reads it the literal way). Throws FileOpenError.
    //
    // Within a FolderLockRun (an analysis loads every structure of a route) the files are
    // those of one moment rather than looked at for every call: a file is looked at the
    // first time the run asks for it, and each time that happens the other files the run
    // has used are looked at again with it, so that a copy read before another user's
    // change is never used beside a file read after it. A file found changed then is read
    // afresh at its next call, and Changes() counts it: a caller that had already used
    // the old copy for what it is reading reads that again.
    std::shared_ptr<const ParsedTable> Get(const std::filesystem::path& file, size_t fieldCount, bool skipFirstLine);
    // Get for a file named as the settings write it; when it cannot be opened so, for the
    // file in whatever letter case it exists, `path` then naming that one.
    std::shared_ptr<const ParsedTable> GetInAnyCase(std::filesystem::path& path, size_t fieldCount, bool skipFirstLine);
    // Whether, within a FolderLockRun, `file` is one of the run's files of one moment, parsed
    // whole and not to be looked at again: Get would take nothing from the disk for it.
    bool InUseThisRun(const std::filesystem::path& file, size_t fieldCount, bool skipFirstLine) const;
    // How many copies used within a run were found changed since the cache was made.
    unsigned long Changes() const { return changes_; }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        FileStamp stamp;
        unsigned run = 0; // the FolderLockRun in which the stamp was last found current
        size_t fieldCount;
        bool skipFirstLine;
        std::shared_ptr<const ParsedTable> table;
    };
    std::map<std::string, Entry> entries_;
    unsigned long changes_ = 0;
    unsigned long replacements_ = 0; // ReplacementsMade() when last looked at
};

} // namespace orvex
