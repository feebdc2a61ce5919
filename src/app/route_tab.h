// The job entry form's Route tab without its widgets: the grid rows built from the route
// records, the node editor's padding and checks, narrowing or turning a section round
// between two nodes, and the record work of the section commands (insert, delete,
// append) and of the hand-over to the maps.
//
// Sections are found by their route/link number and section number; the grid shows one
// row per section with an included link, so row k is section k.
#pragma once

#include "store/job.h"

#include <string>
#include <vector>

namespace orvex {

// One row of grdRoute below the headings: column 1 to 3.
struct RouteGridRow {
    std::string routeNumber; // the section's route or link number
    std::string startNode;   // start of the section's first included link
    std::string endNode;     // end of its last included link

    bool operator==(const RouteGridRow&) const = default;
};

// The rows of the route grid for links 1 to `numLinks` of `links` (entry 0 unused):
// included links only; a link continues the row above while its route/link number
// (letter case counts) and section number equal the previous included link's.
std::vector<RouteGridRow> RouteGridRows(const std::vector<RouteLink>& links, int numLinks);

// While the route diagram shows one section (gShowSelectedSection), the route name it puts
// into the name box: the section route name of that section's links; empty otherwise.
std::string ShownSectionName();

// Whether `row` is the section of the dummy link of the extra structures ("LXXXYYY").
bool IsAdhocRow(const RouteGridRow& row);

// The question the node editor asks before it takes `node`, typed into column `col` (2 the
// start node, 3 the end node) of row `r` (1 to rows.size(), rows[r - 1] showing the node
// already): a start node that differs from the end node of the row above, an end node that
// differs from the start node of the row below, each compared exactly. The dummy link's row
// is no road: the rows compared are the nearest real ones, and a node typed into the dummy
// link's row asks nothing. Empty when nothing is to be asked.
std::string DiscontinuityQuestion(const std::vector<RouteGridRow>& rows, int r, int col, const std::string& node);

// A node as typed into the grid, ready to compare: blanks trimmed, one character gets
// "00" in front, two characters "0"; longer texts stay as they are.
std::string PadNode(const std::string& typed);

// Whether links of section `section` whose route/link number in capitals is
// `routeNumber` (already in capitals) touch both nodes (in capitals); included or not.
bool SectionHasNodes(const std::string& routeNumber, int section, const std::string& startNode,
                     const std::string& endNode);

// Narrows section S of route/link number R to the stretch between nodes A and B (all
// in capitals), turning the section round first when A comes after B in its order:
// its included links run from the first one that starts at A or B to the first one
// after it that ends at A or B. Links of other sections are left alone.
void SetSectionNodeRange(const std::string& R, int S, const std::string& A, const std::string& B);

// The number of route links before the point where a section is inserted after row
// `afterRow`: for each row k from 1 to afterRow, the links whose route/link number
// equals `rowNumbers[k]` (exactly) and whose section number is k. rowNumbers[0] unused.
int LinksBeforeRow(const std::vector<std::string>& rowNumbers, int afterRow);

// Insert Section's merge: the route records hold the links to insert (section number
// 0); `savedLinks` (entries 1 to the saved header's NumLinks) and `savedHeader` are the
// route as it was. The merged route keeps the saved header, gets `sections` sections,
// the new links after the first `before` old ones numbered one above the last link
// before them, and every later link's section number one higher.
void MergeInsertedSection(const std::vector<RouteLink>& savedLinks, const RouteHeader& savedHeader, int before,
                          int sections);

// Delete Section: removes the links whose route/link number equals `routeNumber`
// (exactly) and whose section number is `section`, shifting later links down with their
// section numbers one lower, and counts one section less. False, changing nothing, when
// no link carries that number and section. The structure numbers are not reloaded.
bool DeleteRouteSection(const std::string& routeNumber, int section);

// Append Section's renumbering: a link of section 0 takes one above the last non-zero
// section number before it; an empty route number becomes link 1's link number.
void NumberAppendedSection();

// The route as lines for the maps: route/link number, ", ", the start and end node
// without their padding joined by " - ", CR LF; rows after the first that are the ad-hoc
// dummy link "LXXXYYY" are left out.
std::string MapRouteListText(const std::vector<RouteGridRow>& rows);

} // namespace orvex
