/*
 * Recovers a job's extra structures from the text file an earlier run left behind. The job number
 * is checked first; then the "Link" items are walked beside the route passed in, and the dummy
 * link's structures are collected on the way. One mismatch discards what was collected, because a
 * list taken on another route says nothing about this job.
 */
#include "store/last_run_job.h"

#include "platform/paths.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/links.h"
#include "store/settings.h"

#include <algorithm>
#include <vector>

namespace orvex {

namespace {

// Empty parts are kept, and even an empty value gives one field, so the caller may use `front()`
// unchecked: "A,,B" gives "A", "" and "B".
std::vector<std::string> ItemFields(const std::string& value)
{
    std::vector<std::string> fields;
    for (size_t from = 0;;) {
        const size_t comma = value.find(',', from);
        fields.push_back(value.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) return fields;
        from = comma + 1;
    }
}

bool IsAdhocLinkNumber(const std::string& number) { return number == kAdhocLink || number == kAdhocReverseLink; }

} // namespace

std::string ExtraStructuresOfLastRun(const std::string& kvNumber, const RouteHeader& header,
                                     const std::vector<RouteLink>& links)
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

    // A KV number can be handed to another job (an application saved over, a new job never
    // saved): the run is this job's only where it took this route, link by link.
    std::string list;
    int linkItems = 0;
    for (const std::string& line : lines) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos || line.rfind("Link", 0) != 0) continue;
        const std::string position = line.substr(4, equals - 4);
        // At most five digits, so `std::stoi` cannot overflow.
        if (position.empty() || position.find_first_not_of("0123456789") != std::string::npos || position.size() > 5)
            return {};
        const size_t i = static_cast<size_t>(std::stoi(position));
        // Items must run 1, 2, 3 in file order without a gap. Both bounds are tested before
        // `links[i]` is read; index 0 is not used.
        if (i != static_cast<size_t>(++linkItems) || i > static_cast<size_t>(std::max<int>(header.NumLinks, 0)) ||
            i >= links.size())
            return {};
        const std::vector<std::string> fields = ItemFields(line.substr(equals + 1));
        const std::string number = UCase(Trim(fields.front()));
        const std::string routeNumber = UCase(Trim(links[i].LinkNumber));
        const bool sameLink = number == routeNumber || (IsAdhocLinkNumber(number) && IsAdhocLinkNumber(routeNumber));
        const std::string included = fields.size() > 1 ? fields[1] : std::string();
        if (!sameLink || included != (links[i].Included ? "included" : "left out")) return {};
        // The first dummy link that brings structures fills the list; a later one is still checked
        // against the route but adds nothing.
        if (!IsAdhocLinkNumber(number) || fields.size() < 3 || !list.empty()) continue;
        std::vector<std::string> structures(fields.begin() + 2, fields.end());
        // The reverse link lists the structures backwards: "YYYXXX,included,S3,S2,S1" gives "S1,
        // S2, S3".
        if (number == kAdhocReverseLink) std::reverse(structures.begin(), structures.end());
        for (const std::string& structure : structures) list += (list.empty() ? "" : ", ") + Trim(structure);
    }
    // Matching items can still be too few: two items for a route of three links give an empty
    // result.
    return linkItems == header.NumLinks ? list : std::string();
}

} // namespace orvex
