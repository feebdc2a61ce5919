#include "store/table_cache.h"

#include "platform/paths.h"
#include "store/helpers.h"

namespace orvex {

std::string StructureKey(const std::string& number) { return UCase(TrimBlanks(number)); }

std::shared_ptr<const ParsedTable> TableCache::Get(const std::filesystem::path& file, size_t fieldCount,
                                                   bool skipFirstLine)
{
    const std::optional<FileStamp> current = StampOf(file);
    if (!current) {
        entries_.erase(file.string());
        throw FileOpenError(file, "no such file");
    }
    const FileStamp& stamp = *current;

    const auto found = entries_.find(file.string());
    if (found != entries_.end() && found->second.stamp == stamp && found->second.fieldCount == fieldCount &&
        found->second.skipFirstLine == skipFirstLine)
        return found->second.table->complete ? found->second.table : nullptr;

    auto table = std::make_shared<ParsedTable>();
    RecordReader reader(file);
    try {
        if (skipFirstLine && !reader.AtEndStrict()) reader.ReadLine();
        while (!reader.AtEnd()) {
            table->records.push_back(reader.ReadRecord(fieldCount));
            table->byKey[StructureKey(table->records.back().front().text)].push_back(table->records.size() - 1);
        }
        table->complete = true;
    } catch (const RecordError&) {
        table->records.clear();
        table->byKey.clear();
    }
    entries_[file.string()] = Entry{stamp, fieldCount, skipFirstLine, table};
    return table->complete ? std::shared_ptr<const ParsedTable>(table) : nullptr;
}

bool TableCache::Current(const std::filesystem::path& file) const
{
    const auto found = entries_.find(file.string());
    if (found == entries_.end()) return false;
    const std::optional<FileStamp> stamp = StampOf(file);
    return stamp && *stamp == found->second.stamp;
}

} // namespace orvex
