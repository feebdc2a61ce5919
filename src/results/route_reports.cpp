/*
 * Writes the route reports as HTML pages: the route by sections or by links, and the structures on
 * each link. Both print functions first ask RouteHeadingGiven whether there is anything to report,
 * then give WriteReportPage a function that writes the heading and one table. A route that is
 * really a list of selected structures gets a plain list instead, whichever report was asked for.
 * The link tables use only included links and compare the end node of one with the start node of
 * the next to find gaps. All of them read the global job, route header and route links.
 */
#include "results/route_reports.h"

#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/job_route.h"
#include "store/report_page.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/structure.h"

#include <algorithm>
#include <vector>

namespace orvex {

namespace {

// A link number holds its start node in the first three characters and its end node in the last
// three, so "101102" runs from 101 to 102. A shorter number is returned whole.
std::string StartNode(const RouteLink& link) { return link.LinkNumber.substr(0, 3); }
std::string EndNode(const RouteLink& link)
{
    const std::string& number = link.LinkNumber;
    // The length test is needed because size() - 3 is unsigned: for a two-character number it
    // would wrap and substr would throw.
    return number.size() <= 3 ? number : number.substr(number.size() - 3);
}
std::string LinkLabel(const RouteLink& link) { return StartNode(link) + " - " + EndNode(link); }

// A list of selected structures stands where the route's links would.
bool SelectedStructuresRoute()
{
    // The count is tested before link 1 is read, so an empty route does not reach for a link it
    // lacks.
    return gRouteHeader.RouteNumber == "NA" || (RouteLinkCount() >= 1 && RouteLinkAt(1).LinkNumber == "999999");
}

// The column count must match the table the row stands in: 4 for the section and link tables, 3
// for the table of structures.
void RuleRow(TextFileWriter& page, int columns)
{
    page.WriteLine("<tr>");
    page.WriteLine("    <td colspan=\"" + std::to_string(columns) + "\"><hr></td>");
    page.WriteLine("</tr>");
}

// Spans three columns, which fits only the table of WriteBridgeNumbers.
void SpacerRow(TextFileWriter& page)
{
    page.WriteLine("<tr>");
    page.WriteLine("    <td colspan=\"3\">&nbsp;</td>");
    page.WriteLine("</tr>");
}

// Steps shared by both reports before anything is written: false when there is nothing
// to report or the route heading is missing.
bool RouteHeadingGiven()
{
    // A description made up of spaces and tabs counts as missing.
    const bool noHeading = TrimSpacesAndTabs(gJobID.RouteDescription).empty();
    // With neither links nor a heading the report ends without a message. Links without a heading
    // bring up the request to enter one, and a heading without links still lets the report go
    // ahead.
    if (gRouteHeader.NumLinks == 0 && noHeading) return false;
    if (noHeading) {
        MsgBox("No route heading!  Please enter one", vbOKOnly);
        return false;
    }
    return true;
}

void WriteStructureList(TextFileWriter& page)
{
    page.WriteLine("<br>");
    page.WriteLine("<center><table border=\"1\" width=\"40%\">");
    page.WriteLine("<tr>");
    page.WriteLine("    <td align=\"center\"><strong>Structure Numbers</strong></td>");
    page.WriteLine("</tr>");
    page.WriteLine("<tr>");
    page.WriteLine("    <td align=\"center\"><br>");
    for (const std::string& number : RouteStructureNumbers()) page.WriteLine(" " + number + "<br>");
    page.WriteLine("<br>");
    page.WriteLine("</td></tr>");
    page.WriteLine("</center>");
}

// Writes one row for each run of neighbouring links that share a section, from the start of its
// first included link to the end of its last. With links 101102, 102103 and 103104 in one section
// and the first left out, the row reads 102 to 104. A section that the route leaves and joins
// again later gets two rows, since only neighbours are grouped.
void WriteRouteSummary(TextFileWriter& page)
{
    page.WriteLine("<center><table border=\"0\" width=\"100%\">");
    RuleRow(page, 4);
    page.WriteLine("<tr>");
    page.WriteLine("    <td align=\"center\">Route/Link No.</td>");
    page.WriteLine("    <td align=\"center\">Route or Link Name</td>");
    page.WriteLine("    <td align=\"center\">Start Node</td>");
    page.WriteLine("    <td align=\"center\">End Node</td>");
    page.WriteLine("</tr>");
    RuleRow(page, 4);

    const int links = RouteLinkCount();
    int first = 1;
    while (first <= links) {
        // The run: neighbouring links of one route section.
        int last = first;
        // The bound is tested first, so link last + 1 is read only while it exists. Inclusion
        // plays no part here: a link left out in the middle does not split the run.
        while (last < links && RouteLinkAt(last + 1).SectionRouteNumber == RouteLinkAt(first).SectionRouteNumber &&
               RouteLinkAt(last + 1).SectionNumber == RouteLinkAt(first).SectionNumber)
            ++last;
        // Links are counted from 1, so 0 can stand for "none included". Such a run writes no row.
        int firstIncluded = 0;
        int lastIncluded = 0;
        for (int i = first; i <= last; ++i) {
            if (!RouteLinkAt(i).Included) continue;
            if (firstIncluded == 0) firstIncluded = i;
            lastIncluded = i;
        }
        if (firstIncluded != 0) {
            const RouteLink& section = RouteLinkAt(firstIncluded);
            const std::string startNode = StartNode(RouteLinkAt(firstIncluded));
            const std::string endNode = EndNode(RouteLinkAt(lastIncluded));
            // The special section numbers count as a dummy link only in the run that closes the
            // route. Elsewhere they are printed like any other section.
            const bool dummyLink =
                last == links && (section.SectionRouteNumber == "LXXXYYY" || section.SectionRouteNumber == "LYYYXXX");
            page.WriteLine("<tr>");
            if (dummyLink) {
                std::string plans;
                for (int k = 1; k <= RouteLinkAt(links).NumStructures; ++k) {
                    // The comma goes before every plan but the first, so the list has no trailing
                    // separator.
                    if (k > 1) plans += ", ";
                    plans += RouteLinkPlan(links, k);
                }
                page.WriteLine("    <td align=\"center\"><h5>LXXXYYY</h5></td>");
                page.WriteLine("    <td align=\"left\"><h5>Dummy link to analyse: " + plans + "</h5></td>");
                page.WriteLine("    <td align=\"center\"><h5>" + startNode + "</h5></td>");
                page.WriteLine("    <td align=\"center\"><h5>" + endNode + "</h5></td>");
            } else {
                page.WriteLine("    <td align=\"center\">" + section.SectionRouteNumber + "</td>");
                page.WriteLine("    <td align=\"left\">" + section.SectionRouteName + "</td>");
                page.WriteLine("    <td align=\"center\">" + startNode + "</td>");
                page.WriteLine("    <td align=\"center\">" + endNode + "</td>");
            }
            page.WriteLine("</tr>");
        }
        // Moves on even when the run wrote no row. Without this the outer loop would stay on the
        // same run.
        first = last + 1;
    }

    RuleRow(page, 4);
    page.WriteLine("</table>");
    page.WriteLine("</center>");
}

// Writes a row for each included link and fills the gaps between them. If 101102 is followed by
// 105106, a dummy link "102 - 105" is written between the two. Leaving a link out of the route
// therefore produces a dummy link wherever its neighbours do not meet.
void WriteLinkTable(TextFileWriter& page)
{
    page.WriteLine("<table border=\"0\" width=\"100%\">");
    RuleRow(page, 4);
    page.WriteLine("<tr>");
    page.WriteLine("    <td align=\"center\">Link Number</td>");
    page.WriteLine("    <td align=\"center\">Link Name</td>");
    page.WriteLine("    <td align=\"center\">Abbreviated  Name</td>");
    page.WriteLine("    <td align=\"center\">No. Strucs</td>");
    page.WriteLine("</tr>");
    RuleRow(page, 4);

    std::string lastEnd; // end node of the latest included link
    bool anyIncluded = false;
    for (int i = 1; i <= RouteLinkCount(); ++i) {
        const RouteLink& link = RouteLinkAt(i);
        if (!link.Included) continue;
        // The flag keeps the first included link from being compared with the empty lastEnd, which
        // would put a dummy link at the top of the table.
        if (anyIncluded && lastEnd != StartNode(link)) {
            page.WriteLine("<tr>");
            page.WriteLine("    <td align=\"center\"><strong>" + lastEnd + " - " + StartNode(link) + "</strong></td>");
            page.WriteLine("    <td align=\"left\"><strong>Dummy Link</strong></td>");
            page.WriteLine("    <td align=\"left\"></td>");
            page.WriteLine("    <td align=\"left\"></td>");
            page.WriteLine("</tr>");
        }
        page.WriteLine("<tr>");
        page.WriteLine("    <td align=\"center\">" + LinkLabel(link) + "</td>");
        page.WriteLine("    <td align=\"left\">" + link.FullName + "</td>");
        page.WriteLine("    <td align=\"left\">" + link.AbbrevName + "</td>");
        // A link without structures leaves this cell blank, while the table of WriteBridgeNumbers
        // shows 0.
        page.WriteLine("    <td align=\"center\">" +
                       (link.NumStructures > 0 ? std::to_string(link.NumStructures) : std::string()) + "</td>");
        page.WriteLine("</tr>");
        anyIncluded = true;
        // Set only for included links, so the next comparison skips over those left out.
        lastEnd = EndNode(link);
    }

    RuleRow(page, 4);
}

// Finds gaps in the same way as WriteLinkTable, but also lists the structures of each link under
// its name and marks those on a left or right carriageway.
void WriteBridgeNumbers(TextFileWriter& page)
{
    page.WriteLine("<table border=\"0\" width=\"100%\">");
    RuleRow(page, 3);
    page.WriteLine("<tr>");
    page.WriteLine("    <td align=\"center\" width=\"13%\">Link Number</td>");
    page.WriteLine("    <td align=\"center\">Link Name and Structure Numbers in Link</td>");
    page.WriteLine("    <td align=\"center\">No. Strucs</td>");
    page.WriteLine("</tr>");
    RuleRow(page, 3);

    // Shared by all links: once a plan is marked it stays true and brings the key to the symbols
    // at the foot of the table.
    bool marked = false;
    std::string lastEnd;
    bool anyIncluded = false;
    for (int i = 1; i <= RouteLinkCount(); ++i) {
        const RouteLink& link = RouteLinkAt(i);
        if (!link.Included) continue;
        if (anyIncluded && lastEnd != StartNode(link)) {
            page.WriteLine("<tr>");
            page.WriteLine("    <td align=\"center\"><strong>" + lastEnd + " - " + StartNode(link) + "</strong></td>");
            page.WriteLine("    <td align=\"left\"><strong>Dummy Link</strong></td>");
            page.WriteLine("    <td align=\"left\"></td>");
            page.WriteLine("</tr>");
            SpacerRow(page);
        }
        page.WriteLine("<tr>");
        page.WriteLine("    <td valign=\"top\" align=\"center\">" + LinkLabel(link) + "</td>");
        page.WriteLine("    <td align=\"left\">" + link.FullName + "<br>");
        // The loop below closes the cell after its last plan. Without structures it does not run,
        // so the cell is closed here.
        if (link.NumStructures <= 0) page.WriteLine("</td>");
        for (int j = 1; j <= link.NumStructures; ++j) {
            // A local string is needed because CheckCarriageway adds its mark to the text it is
            // given, and the route should keep the plain number.
            std::string planNumber = RouteLinkPlan(i, j);
            CheckCarriageway(planNumber, marked);
            // Three plans are written as "A, ", "B, " and "C</td>".
            page.WriteLine(planNumber + (j < link.NumStructures ? ", " : "</td>"));
        }
        page.WriteLine("    <td valign=\"top\" align=\"center\">" +
                       (link.NumStructures > 0 ? std::to_string(link.NumStructures) : std::string("0")) + "</td>");
        page.WriteLine("</tr>");
        SpacerRow(page);
        anyIncluded = true;
        lastEnd = EndNode(link);
    }

    RuleRow(page, 3);
    if (marked) {
        page.WriteLine("<tr>");
        page.WriteLine("    <td>&nbsp;</td>");
        page.WriteLine("    <td align=\"center\"><h5>SYMBOLS:&nbsp;&nbsp;&nbsp;&nbsp;(L) = Left "
                       "C/W;&nbsp;&nbsp;&nbsp;&nbsp;(R) = Right C/W</h5></td>");
        page.WriteLine("    <td>&nbsp;</td>");
        page.WriteLine("</tr>");
    }
}

} // namespace

// Type 1 gives the table by sections and type 2 the table by links. Any other value writes the
// heading alone, unless the route is a list of selected structures.
void PrintReportRoute(int16_t RouteReportType)
{
    if (!RouteHeadingGiven()) return;
    WriteReportPage("Route.html", "Route Report", [RouteReportType](TextFileWriter& page) {
        page.WriteLine("<p align=\"center\"><center><strong><h3>");
        if (!gJobID.CompanyName.empty()) {
            page.WriteLine(gJobID.KVNumber + ":&nbsp;&nbsp;" + gJobID.CompanyName + "</h3></strong>");
            page.WriteLine("<p><center>");
            page.WriteLine("Permit Number: " + gJobID.ApplicationNumber);
            page.WriteLine("</center></p>");
        }
        // A blank route number drops the "Route" prefix, so the description does not follow an
        // empty number and a colon.
        if (!TrimSpacesAndTabs(gRouteHeader.RouteNumber).empty())
            page.WriteLine("<br><br><strong><center>Route " + gRouteHeader.RouteNumber + ": " +
                           gJobID.RouteDescription + "</strong></center>");
        else page.WriteLine("<br><br><strong><center>" + gJobID.RouteDescription + "</strong></center>");
        page.WriteLine("</strong></center><br>");
        page.WriteLine("<p>");

        // Tested before the report type, because a list of selected structures has no real links
        // to put in either table.
        if (SelectedStructuresRoute()) WriteStructureList(page);
        else if (RouteReportType == 1) WriteRouteSummary(page);
        else if (RouteReportType == 2) WriteLinkTable(page);
    });
}

void PrintBridgeNumbers()
{
    if (!RouteHeadingGiven()) return;
    // Such a list goes to Route.html and not to BridgeNumbers.html. The type 0 matches neither
    // table and has no effect here, as PrintReportRoute makes the same test and writes the list.
    // It also repeats the heading check, which has just passed.
    if (SelectedStructuresRoute()) {
        PrintReportRoute(0);
        return;
    }
    WriteReportPage("BridgeNumbers.html", "All Bridges on Route", [](TextFileWriter& page) {
        page.WriteLine("<p align=\"center\"><center><strong><h3>");
        if (!gJobID.CompanyName.empty()) {
            page.WriteLine(gJobID.KVNumber + ":&nbsp;&nbsp;" + gJobID.CompanyName + "</h3></strong>");
            page.WriteLine("</center></p>");
        }
        if (!TrimSpacesAndTabs(gRouteHeader.RouteNumber).empty())
            page.WriteLine("<br><strong><center>Route " + gRouteHeader.RouteNumber + ": " + gJobID.RouteDescription +
                           "</strong></center>");
        else page.WriteLine("<br><strong><center>" + gJobID.RouteDescription + "</strong></center>");
        page.WriteLine("<p>");
        WriteBridgeNumbers(page);
    });
}

// Adds "(L)" or "(R)" to a plan number found in one of the carriageway lists and leaves others
// unchanged. The search ignores case but the mark is added to the number as spelled: "b12" listed
// as "B12" becomes "b12(L)". CWplansOnRoute is only ever set to true, so the caller must start it
// at false and can pass it through many calls.
void CheckCarriageway(std::string& PlanNumb, bool& CWplansOnRoute)
{
    const std::string number = UCase(PlanNumb);
    const auto findIn = [&number](const std::vector<std::string>& plans) {
        // The lists are used from slot 1, so slot 0 is not searched. An empty list ends the loop
        // at once.
        for (size_t i = 1; i < plans.size(); ++i)
            if (UCase(plans[i]) == number) return true;
        return false;
    };
    // The left list is searched first, so a plan in both lists gets "(L)" alone.
    if (findIn(gLeftCWPlans)) {
        PlanNumb += "(L)";
        CWplansOnRoute = true;
    } else if (findIn(gRightCWPlans)) {
        PlanNumb += "(R)";
        CWplansOnRoute = true;
    }
}

} // namespace orvex
