#include "store/table_cache.h"

#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "platform/record_fields.h"
#include "platform/vb_format.h"
#include "store/helpers.h"

namespace orvex {

std::string StructureKey(const std::string& number) { return UCase(TrimSpacesAndTabs(number)); }

std::shared_ptr<const ParsedTable> TableCache::Get(const std::filesystem::path& file, size_t fieldCount,
                                                   bool skipFirstLine)
{
    const unsigned run = FolderLockRunNumber();
    const auto same = [&](const Entry& entry) {
        return entry.fieldCount == fieldCount && entry.skipFirstLine == skipFirstLine;
    };
    if (run != 0) {
        // This process's own writes are looked at as another user's would be.
        if (ReplacementsMade() != replacements_) {
            replacements_ = ReplacementsMade();
            for (auto& [path, entry] : entries_) entry.run = 0;
        }
        const auto seen = entries_.find(file.string());
        if (seen != entries_.end() && seen->second.run == run && same(seen->second)) {
            // Where the folder is watched rather than locked, nothing kept a writer out
            // since the copy was read: it serves only while the file still stands so, and
            // counts as a read of it now, which the hold's next read confirms. A file
            // changed since is read again, with every file read beside it (Changes()).
            if (!WatchingReads() || StampOf(file) == seen->second.stamp) {
                NoteReadOfOneMoment(file, seen->second.stamp);
                return seen->second.table->complete ? seen->second.table : nullptr;
            }
            seen->second.run = 0;
            ++changes_;
        }
        // A file the run has not used yet: the ones it has are looked at again with it
        // (where the folder is watched, without a lock: noted for the read that follows
        // to confirm under it).
        for (auto& [path, entry] : entries_) {
            if (entry.run != run || path == file.string()) continue;
            const std::optional<FileStamp> now = StampOf(path);
            if (now && *now == entry.stamp) {
                NoteReadOfOneMoment(path, entry.stamp);
                continue;
            }
            entry.run = 0;
            ++changes_;
        }
    }
    const std::optional<FileStamp> current = StampOf(file);
    if (!current) {
        entries_.erase(file.string());
        ConfirmReadOfOneMoment(file, std::nullopt);
        throw FileOpenError(file, "no such file");
    }
    const FileStamp& stamp = *current;

    const auto found = entries_.find(file.string());
    if (found != entries_.end() && found->second.stamp == stamp && same(found->second)) {
        // The copy is the file as it stands: taken as a read of it now.
        ConfirmReadOfOneMoment(file, stamp);
        // A file that does not parse whole is read literally, as it is now, at each call:
        // it is never one of the run's files of one moment.
        found->second.run = found->second.table->complete ? run : 0;
        return found->second.table->complete ? found->second.table : nullptr;
    }
    // The copy read before is let go first: a changed file is never held twice.
    if (found != entries_.end()) entries_.erase(found);

    auto table = std::make_shared<ParsedTable>();
    table->fieldCount = fieldCount;
    RecordReader reader(file);
    try {
        if (skipFirstLine && !reader.AtEndStrict()) reader.ReadLine();
        std::vector<FieldSpan> spans;
        while (!reader.AtEnd()) {
            ParsedTable::Extent extent{reader.Position(), 0, reader.Line()};
            reader.ReadRecordSpans(fieldCount, spans);
            extent.end = reader.Position();
            table->records.push_back(extent);
            const FieldSpan& key = spans.front();
            table->byKey[StructureKey(reader.Content().substr(key.offset, key.length))].push_back(
                table->records.size() - 1);
        }
        table->complete = true;
        table->text = reader.ReleaseContent();
        table->records.shrink_to_fit();
    } catch (const RecordError&) {
        table->records = {};
        table->byKey = {};
    }
    entries_[file.string()] = Entry{stamp, table->complete ? run : 0, fieldCount, skipFirstLine, table};
    return table->complete ? std::shared_ptr<const ParsedTable>(table) : nullptr;
}

std::shared_ptr<const ParsedTable> TableCache::GetInAnyCase(std::filesystem::path& path, size_t fieldCount,
                                                            bool skipFirstLine)
{
    try {
        return Get(path, fieldCount, skipFirstLine);
    } catch (const FileOpenError&) {
        std::filesystem::path matched = FindExistingCase(path);
        if (matched == path) throw;
        path = std::move(matched);
        return Get(path, fieldCount, skipFirstLine);
    }
}

bool TableCache::InUseThisRun(const std::filesystem::path& file, size_t fieldCount, bool skipFirstLine) const
{
    const unsigned run = FolderLockRunNumber();
    if (run == 0 || ReplacementsMade() != replacements_) return false;
    const auto found = entries_.find(file.string());
    return found != entries_.end() && found->second.run == run && found->second.fieldCount == fieldCount &&
           found->second.skipFirstLine == skipFirstLine && found->second.table->complete;
}

std::vector<Field> ParsedTable::Record(size_t index) const
{
    std::vector<Field> fields;
    Record(index, fields);
    return fields;
}

void ParsedTable::Record(size_t index, std::vector<Field>& fields) const
{
    // The record read again on its own bytes splits exactly as it did in the whole file:
    // its extent runs from where the read of it began to past the delimiter of its last
    // field. Read where it stands in the text, not from a copy.
    const Extent& extent = records.at(index);
    ReadRecordOf(std::string_view(text).substr(extent.begin, extent.end - extent.begin), extent.line, fieldCount,
                 fields);
}

} // namespace orvex
