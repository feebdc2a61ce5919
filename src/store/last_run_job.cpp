#include "store/last_run_job.h"

#include "platform/paths.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/links.h"
#include "store/settings.h"

#include <algorithm>
#include <vector>

namespace orvex {

std::string ExtraStructuresOfLastRun(const std::string& kvNumber)
{
    if (Trim(kvNumber).empty() || TrimSpacesAndTabs(gDefaults.TempDir).empty()) return {};
    std::vector<std::string> lines;
    try {
        lines = ReadAllLines(FileIn(gDefaults.TempDir, kLogJobFile, "TempDir"));
    } catch (const std::exception&) {
        return {};
    }
    // The first item names the job: a file of another job says nothing of this one.
    const std::string kvItem = "KVNumber=";
    if (lines.empty() || lines.front().rfind(kvItem, 0) != 0 ||
        !EqualNoCase(Trim(lines.front().substr(kvItem.size())), Trim(kvNumber)))
        return {};

    for (const std::string& line : lines) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos || line.rfind("Link", 0) != 0) continue;
        std::vector<std::string> fields;
        for (size_t from = equals + 1;;) {
            const size_t comma = line.find(',', from);
            fields.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        const std::string number = UCase(Trim(fields.front()));
        if ((number != kAdhocLink && number != kAdhocReverseLink) || fields.size() < 3) continue;
        std::vector<std::string> structures(fields.begin() + 2, fields.end());
        if (number == kAdhocReverseLink) std::reverse(structures.begin(), structures.end());
        std::string list;
        for (const std::string& structure : structures) list += (list.empty() ? "" : ", ") + Trim(structure);
        return list;
    }
    return {};
}

} // namespace orvex
