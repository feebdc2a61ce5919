// The whole link or standard-route database as an HTML page, "LinkRouteList.html" in
// the temporary-files folder, opened in the web browser.
#pragma once

#include <string>

namespace orvex {

// The padded number by which the route list orders route numbers: up to six digits
// with leading zeros, a trailing capital letter after the plain number
// ("7" -> "000007", "12A" -> "000012A", "0012B" -> "000012B").
std::string PaddedRouteNumber(const std::string& routeNumber);

// WriteLinkRouteList's `mode`; any mode above kLinksByNumber lists the links as well.
inline constexpr int kRoutesByName = 0;
inline constexpr int kRoutesByNumber = 1;
inline constexpr int kLinksByNumber = 2;
// The standard routes by name or by number, or the links by number.
// A database file that cannot be read or a page that cannot be written is reported in
// a box; a browser that cannot be started is passed over. Returns whether the page was
// written.
bool WriteLinkRouteList(int mode);

} // namespace orvex
