#include "store/table_cache.h"

#include "platform/paths.h"
#include "store/helpers.h"

#include <sys/stat.h>

namespace orvex {

std::string StructureKey(const std::string& number) { return UCase(TrimBlanks(number)); }

std::shared_ptr<const ParsedTable> TableCache::Get(const std::filesystem::path& file, size_t fieldCount,
                                                   bool skipFirstLine)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        entries_.erase(file.string());
        throw FileOpenError(file, "no such file");
    }
    Stamp stamp;
    stamp.size = static_cast<uintmax_t>(st.st_size);
    stamp.mtimeSec = st.st_mtim.tv_sec;
    stamp.mtimeNsec = st.st_mtim.tv_nsec;
    stamp.ctimeSec = st.st_ctim.tv_sec;
    stamp.ctimeNsec = st.st_ctim.tv_nsec;
    stamp.inode = st.st_ino;
    stamp.device = st.st_dev;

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

} // namespace orvex
