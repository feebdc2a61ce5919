/*
 * Reads the global route tables through bounds checks, so the counting and listing functions can
 * trust neither the header's count nor a link's and still stay inside the tables.
 */
#include "store/job_route.h"

#include <algorithm>

namespace orvex {

int RouteLinkCount()
{
    // Element 0 is not a link: a header count of 5 over four elements gives 3.
    const int held = static_cast<int>(gRouteLinks.size()) - 1;
    return std::clamp(static_cast<int>(gRouteHeader.NumLinks), 0, std::max(held, 0));
}

const RouteLink& RouteLinkAt(int i)
{
    // Static, so the returned reference stays valid after the call.
    static const RouteLink kMissing;
    if (i < 0 || static_cast<size_t>(i) >= gRouteLinks.size()) return kMissing;
    return gRouteLinks[static_cast<size_t>(i)];
}

std::string RouteLinkPlan(int link, int position)
{
    if (gLinkPlans.Empty() || link < gLinkPlans.Lower(0) || link > gLinkPlans.Upper(0) ||
        position < gLinkPlans.Lower(1) || position > gLinkPlans.Upper(1))
        return {};
    return gLinkPlans(link, position);
}

int RouteStructureCount()
{
    int count = 0;
    for (int i = 1; i <= RouteLinkCount(); ++i)
        if (RouteLinkAt(i).Included) count += RouteLinkAt(i).NumStructures;
    return count;
}

std::vector<std::string> RouteStructureNumbers()
{
    std::vector<std::string> numbers;
    const int links = RouteLinkCount();
    for (int i = 1; i <= links; ++i) {
        const RouteLink& link = RouteLinkAt(i);
        // A lone link is listed even when not included, whereas RouteStructureCount counts
        // included links only.
        if (!link.Included && links > 1) continue;
        for (int k = 1; k <= link.NumStructures; ++k) numbers.push_back(RouteLinkPlan(i, k));
    }
    return numbers;
}

} // namespace orvex
