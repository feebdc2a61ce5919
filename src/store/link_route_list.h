// The whole link or standard-route database as an HTML page, "LinkRouteList.html" in
// the temporary-files folder, opened in the web browser.
#pragma once

#include <string>

namespace orvex {

// The padded number by which the route list orders route numbers: up to six digits
// with leading zeros, a trailing capital letter after the plain number
// ("7" -> "000007", "12A" -> "000012A", "0012B" -> "000012B").
std::string PaddedRouteNumber(const std::string& routeNumber);

// Mode 0: the standard routes by name; 1: by number; 2 (or above): the links by number.
// A database file that cannot be read or a page that cannot be written is reported in
// a box; a browser that cannot be started is passed over. Returns whether the page was
// written.
bool WriteLinkRouteList(int mode);

} // namespace orvex
