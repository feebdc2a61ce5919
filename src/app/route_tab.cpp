/*
 * Turns route links into grid rows, checks typed nodes against those rows, and rewrites the link
 * records when a section is narrowed, inserted, deleted or appended. The edits work on the shared
 * gRouteHeader and gRouteLinks, whose links count from 1 with entry 0 as a placeholder. For an
 * insertion, the count from LinksBeforeRow fits the `before` of MergeInsertedSection, which
 * expects the old route as saved copies and the new links in the shared records. Rows are copies
 * and do not follow later edits, so they have to be built again afterwards.
 */
#include "app/route_tab.h"

#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/links.h"
#include "store/routes.h"

#include <algorithm>

namespace orvex {

namespace {

std::string LinkStart(const RouteLink& link) { return UCase(link.LinkNumber.substr(0, 3)); }
std::string LinkEnd(const RouteLink& link)
{
    // A text of three characters or fewer has no end node and gives an empty one; "001002" gives
    // "002".
    return link.LinkNumber.size() > 3 ? UCase(link.LinkNumber.substr(3, 3)) : std::string();
}

int UsedLinks()
{
    // A negative count is taken as 0, and a list too short for the count is lengthened, so loops
    // from 1 to n stay inside it: a count of 5 needs 6 entries. A longer list is not cut.
    const int n = std::max<int>(0, gRouteHeader.NumLinks);
    if (gRouteLinks.size() < static_cast<size_t>(n) + 1) gRouteLinks.resize(static_cast<size_t>(n) + 1);
    return n;
}

// A link of section S whose route/link number, in capitals, is R.
bool OfSection(const RouteLink& link, const std::string& R, int S)
{
    return link.SectionNumber == S && UCase(link.SectionRouteNumber) == R;
}

} // namespace

std::vector<RouteGridRow> RouteGridRows(const std::vector<RouteLink>& links, int numLinks)
{
    std::vector<RouteGridRow> rows;
    std::string previousNumber;
    int previousSection = 0;
    // An empty list gives -1 here and so no rows.
    const int last = std::min<int>(numLinks, static_cast<int>(links.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        const RouteLink& link = links[i];
        if (!link.Included) continue;
        const std::string start = link.LinkNumber.substr(0, std::min<size_t>(3, link.LinkNumber.size()));
        const std::string end = link.LinkNumber.size() > 3 ? link.LinkNumber.substr(3, 3) : std::string();
        // The comparison is with the last included link, so an excluded one between two links of a
        // section does not split the row. Links 001002 and 002003 of one section give a single row
        // from 001 to 003.
        if (!rows.empty() && link.SectionRouteNumber == previousNumber && link.SectionNumber == previousSection) {
            rows.back().endNode = end;
        } else {
            rows.push_back({link.SectionRouteNumber, start, end});
            previousNumber = link.SectionRouteNumber;
            previousSection = link.SectionNumber;
        }
    }
    return rows;
}

std::string ShownSectionName()
{
    if (!gShowSelectedSection) return "";
    for (int i = 1; i <= gRouteHeader.NumLinks && i < static_cast<int>(gRouteLinks.size()); ++i) {
        const RouteLink& link = gRouteLinks[static_cast<size_t>(i)];
        if (link.SectionRouteNumber == gSelectedSectionRoute && link.SectionNumber == gSelectedSection)
            return link.SectionRouteName;
    }
    return "";
}

bool IsAdhocRow(const RouteGridRow& row)
{
    const std::string number = UCase(Trim(row.routeNumber));
    return number == std::string("L") + kAdhocLink || number == std::string("L") + kAdhocReverseLink ||
           IsAdhocLink(row.startNode + row.endNode);
}

std::string DiscontinuityQuestion(const std::vector<RouteGridRow>& rows, int r, int col, const std::string& node)
{
    const int count = static_cast<int>(rows.size());
    if (r < 1 || r > count || IsAdhocRow(rows[r - 1])) return {};
    const int step = col == 2 ? -1 : col == 3 ? 1 : 0;
    if (step == 0) return {};
    // With rows 001-002, the dummy link and 002-005, a start node 003 typed into row 3 steps over
    // row 2, is compared with the 002 that ends row 1, and asks.
    int other = r + step;
    while (other >= 1 && other <= count && IsAdhocRow(rows[other - 1])) other += step;
    if (other < 1 || other > count) return {};
    if (col == 2)
        return node == rows[other - 1].endNode
                   ? std::string()
                   : "The start node you have entered will make this route discontinous.  Is this OK?";
    return node == rows[other - 1].startNode
               ? std::string()
               : "The end node you have entered will make this route discontinous.  Is this OK?";
}

std::string PadNode(const std::string& typed)
{
    const std::string node = Trim(typed);
    if (node.size() == 1) return "00" + node;
    if (node.size() == 2) return "0" + node;
    return node;
}

bool SectionHasNodes(const std::string& routeNumber, int section, const std::string& startNode,
                     const std::string& endNode)
{
    // The two nodes may turn up on different links, at either end of them.
    bool startFound = false, endFound = false;
    const int n = UsedLinks();
    for (int i = 1; i <= n && !(startFound && endFound); ++i) {
        const RouteLink& link = gRouteLinks[i];
        if (!OfSection(link, routeNumber, section)) continue;
        const std::string start = LinkStart(link), end = LinkEnd(link);
        if (startNode == start || startNode == end) startFound = true;
        if (endNode == start || endNode == end) endFound = true;
    }
    return startFound && endFound;
}

void SetSectionNodeRange(const std::string& R, int S, const std::string& A, const std::string& B)
{
    // The turning round (when the section does not already run from A to B) is the stores'.
    ReverseRouteSegment(R, S, A, B);

    // The section passes through three states: before the stretch, inside it, and done. With links
    // 001002, 002003, 003004 and 004005, A = 002 and B = 004, the first is excluded, the second
    // opens the stretch, the third closes it, and the fourth is excluded.
    bool inRange = false, done = false;
    const int n = UsedLinks();
    for (int i = 1; i <= n; ++i) {
        RouteLink& link = gRouteLinks[i];
        if (!OfSection(link, R, S)) {
            // Once the stretch has begun, the first link of another section ends the work; this
            // relies on a section's links standing together.
            if (inRange || done) break;
            continue;
        }
        const std::string start = LinkStart(link), end = LinkEnd(link);
        if (done) {
            link.Included = false;
        } else if (inRange) {
            link.Included = true;
            done = end == A || end == B;
        } else if (start == A) {
            inRange = link.Included = true;
            // A single link from A to B is the whole stretch, so it opens and closes it at once.
            done = end == B;
        } else if (start == B) {
            inRange = link.Included = true;
            done = end == A;
        } else {
            link.Included = false;
        }
    }
}

int LinksBeforeRow(const std::vector<std::string>& rowNumbers, int afterRow)
{
    int count = 0;
    const int n = UsedLinks();
    // The row number k doubles as the section number, so the rows must be numbered as the sections
    // are.
    for (int k = 1; k <= afterRow && k < static_cast<int>(rowNumbers.size()); ++k)
        for (int i = 1; i <= n; ++i)
            if (gRouteLinks[i].SectionRouteNumber == rowNumbers[k] && gRouteLinks[i].SectionNumber == k) ++count;
    return count;
}

void MergeInsertedSection(const std::vector<RouteLink>& savedLinks, const RouteHeader& savedHeader, int before,
                          int sections)
{
    // Taken before the saved header overwrites the count of the new links.
    const int inserted = UsedLinks();
    const int oldCount = std::clamp<int>(savedHeader.NumLinks, 0, static_cast<int>(savedLinks.size()) - 1);
    before = std::clamp(before, 0, oldCount);

    std::vector<RouteLink> merged(1);
    merged.reserve(static_cast<size_t>(oldCount + inserted) + 1);
    merged.insert(merged.end(), savedLinks.begin() + 1, savedLinks.begin() + 1 + before);
    merged.insert(merged.end(), gRouteLinks.begin() + 1, gRouteLinks.begin() + 1 + inserted);
    merged.insert(merged.end(), savedLinks.begin() + 1 + before, savedLinks.begin() + 1 + oldCount);

    gRouteHeader = savedHeader;
    gRouteHeader.NumLinks = static_cast<int16_t>(oldCount + inserted);
    gRouteHeader.NumSections = static_cast<int16_t>(sections);

    // Old sections 1, 1, 2 with one link inserted after the first two become 1, 1, 2, 3: the new
    // link takes 1 + 1, and the old section 2 moves up to 3.
    const int16_t newSection = static_cast<int16_t>(merged[before].SectionNumber + 1);
    for (int i = before + 1; i <= before + inserted; ++i) merged[i].SectionNumber = newSection;
    for (int i = before + inserted + 1; i <= oldCount + inserted; ++i) ++merged[i].SectionNumber;
    gRouteLinks = std::move(merged);
}

bool DeleteRouteSection(const std::string& routeNumber, int section)
{
    const int n = UsedLinks();
    const auto ofSection = [&](const RouteLink& link) {
        return link.SectionRouteNumber == routeNumber && link.SectionNumber == section;
    };
    int c = 0;
    for (int i = 1; i <= n && c == 0; ++i)
        if (ofSection(gRouteLinks[i])) c = i;
    if (c == 0) return false;
    // First link after the section; 0 means that the section runs to the end of the route, and
    // cutting the list is then enough.
    int e = 0;
    for (int i = c + 1; i <= n && e == 0; ++i)
        if (!ofSection(gRouteLinks[i])) e = i;

    int kept = c - 1;
    if (e != 0) {
        // For sections 1, 1, 2, 2, 3 with section 2 deleted, c is 3, e is 5 and the gap 2: link 5
        // moves to place 3 as section 2, and three links are kept. Copying upwards from e reads
        // each link before it is overwritten.
        const int gap = e - c;
        for (int i = e; i <= n; ++i) {
            gRouteLinks[i - gap] = gRouteLinks[i];
            --gRouteLinks[i - gap].SectionNumber;
        }
        kept = n - gap;
    }
    gRouteHeader.NumSections = static_cast<int16_t>(gRouteHeader.NumSections - 1);
    gRouteHeader.NumLinks = static_cast<int16_t>(std::max(kept, 0));
    gRouteLinks.resize(static_cast<size_t>(gRouteHeader.NumLinks) + 1);
    return true;
}

void NumberAppendedSection()
{
    const int n = UsedLinks();
    int lastNumbered = 0;
    for (int i = 1; i <= n; ++i) {
        RouteLink& link = gRouteLinks[i];
        // A link numbered here does not raise lastNumbered, so neighbouring links of section 0
        // share one number: 1, 2, 0, 0 becomes 1, 2, 3, 3.
        if (link.SectionNumber == 0) link.SectionNumber = static_cast<int16_t>(lastNumbered + 1);
        else lastNumbered = link.SectionNumber;
    }
    if (gRouteHeader.RouteNumber.empty() && n >= 1) gRouteHeader.RouteNumber = gRouteLinks[1].LinkNumber;
}

std::string MapRouteListText(const std::vector<RouteGridRow>& rows)
{
    std::string text;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (k > 0 && rows[k].routeNumber == "LXXXYYY") continue;
        std::string start = rows[k].startNode, end = rows[k].endNode;
        StripNumberPadding(start);
        StripNumberPadding(end);
        text += rows[k].routeNumber + ", " + start + " - " + end + "\r\n";
    }
    return text;
}

} // namespace orvex
