// The standard-route list (frmSelectKVR) without its widgets: the rows read from the
// route list file, the two sorts, and what OK and Delete do to the records and files.
#pragma once

#include <string>
#include <vector>

namespace orvex {

struct RouteListRow {
    std::string number;
    std::string name;
    std::string links;

    bool operator==(const RouteListRow&) const = default;
};

// The list as the grid shows it: the heading row (the file's header record) and the
// routes in file order, with one empty row after the last.
struct RouteListTable {
    RouteListRow heading;
    std::vector<RouteListRow> rows;
};

// Reads "KVR1.txt". A file that cannot be read or holds a malformed record is reported
// in the database error box; the table then holds empty headings and the empty row.
RouteListTable ReadRouteList();

// The order of route numbers: up to six characters with an optional final letter pad to
// seven with zeros in front ("9" -> "0000009", "12A" -> "0000012A"); others stay.
std::string RouteNumberSortKey(const std::string& number);

// The sorts of the list (rows as in RouteListTable::rows): cells trimmed, stable
// insertion sort, the empty row put last. By number: the keys in capitals by character
// codes. By name: character codes, letter case counting (capitals first).
void SortRoutesByNumber(std::vector<RouteListRow>& rows);
void SortRoutesByName(std::vector<RouteListRow>& rows);

// OK on a row: with gEditStdRouteMode set the route replaces the job route; otherwise
// gShowSelectedSection chooses appending it as a new section or replacing the route.
// Afterwards gShowSelectedSection is False and the route grid's remembered cell is
// column 0 of its last row; the job form is refreshed.
void RouteListOk(const RouteListRow& row);

// Before OK replaces the route on the job form by `row`'s: a route with links that is not a
// standard route being edited (a job's, or one being built) is replaced only after a
// question, and false when it is not answered Yes: the route, its name and its number stay.
bool RouteListReplaceConfirmed(const RouteListRow& row);

// Delete on a row: the rights, the confirmation, then the route's records go. Returns
// whether the files were changed.
bool RouteListDelete(const RouteListRow& row);

} // namespace orvex
