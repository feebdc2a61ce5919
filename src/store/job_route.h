// Safe reading of the job route: the links that exist, the structure numbers held on
// them, and the number of structures the route carries. A count in the route header or
// an index that runs beyond the tables never reads beside them.
#pragma once

#include "store/job.h"

#include <string>
#include <vector>

namespace orvex {

// The route's links that exist: 1 to gRouteHeader.NumLinks, never beyond gRouteLinks.
int RouteLinkCount();

// Route link `i`; an index beyond the list is an empty link that is not included.
const RouteLink& RouteLinkAt(int i);

// The structure number at `position` of route link `link`; empty where none is held.
std::string RouteLinkPlan(int link, int position);

// The structures of the route: the sum of NumStructures over the included links.
int RouteStructureCount();

// The structure numbers the route takes the vehicle over, in travel order forwards:
// those of every included link, link by link. A route of one link (a list of selected
// structures) gives that link's numbers, as the list itself stands.
std::vector<std::string> RouteStructureNumbers();

} // namespace orvex
