#include "results/all_bridges.h"

#include "platform/vb_format.h"
#include "results/all_bridges_rows.h"
#include "store/report_page.h"
#include "results/section_results.h"
#include "store/helpers.h"
#include "store/kv_number.h"
#include "store/job.h"
#include "store/routes.h"
#include "store/settings.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace orvex {

namespace {

// Writes the page of one report.
class AllBridgesReport {
public:
    AllBridgesReport(TextFileWriter& page, SectionResults& results, bool restrictedOnly)
        : page_(page), results_(results), restrictedOnly_(restrictedOnly), labels_{results.mM2Label, results.mM3Label,
                                                                                   gDefaults.M2Label, gDefaults.M3Label}
    {
        IndexResults();
    }

    void TitleAndHeads();
    void Passes();
    void Close(bool showNotes);

private:
    // The records of each structure visit, found by number and visit instead of searched
    // for at every visit, so that the page's time grows with the number of visits.
    using VisitKey = std::pair<std::string, int32_t>;
    void IndexResults();
    void Link(int link);
    void Visit(int link, int position, const std::string& structureNumber);
    void PrintLinkHeader(int link);
    void Line(const std::string& text) { page_.WriteLine(text); }
    void RowOf(const char* cell)
    {
        Line("<tr>");
        Line(cell);
        Line("</tr>");
    }

    TextFileWriter& page_;
    SectionResults& results_;
    const bool restrictedOnly_;
    const all_bridges::LevelLabels labels_;
    int16_t visitNumber_ = 0;
    int linkRowCount_ = 0;
    bool linkHeaderPrinted_ = false;
    bool anyHeaderPrinted_ = false;
    bool reversePassOfTwoWay_ = false;
    std::map<VisitKey, std::vector<int>> restrictedOf_; // list positions, in list order
    std::map<VisitKey, size_t> passedOf_;               // the first passed record of a visit
};

// The links that the route records hold, whatever NumLinks claims.
int LinkCount() { return std::clamp<int>(gRouteHeader.NumLinks, 0, static_cast<int>(gRouteLinks.size()) - 1); }

// The structure number at a position of a route link; empty where the table holds none.
std::string LinkPlan(int link, int position)
{
    if (gLinkPlans.Empty() || link < gLinkPlans.Lower(0) || link > gLinkPlans.Upper(0) ||
        position < gLinkPlans.Lower(1) || position > gLinkPlans.Upper(1))
        return {};
    return gLinkPlans(link, position);
}

void AllBridgesReport::IndexResults()
{
    // The restricted list is matched on the number as the log gave it, the passed list on
    // the number in capitals; the page's structure numbers are in capitals.
    for (int i = 1; i <= results_.mRestrictedCount && i < static_cast<int>(results_.mRestrictedResults.size()); ++i) {
        const ResultRecord& r = results_.mRestrictedResults[static_cast<size_t>(i)];
        restrictedOf_[{r.Plan.PlanNo, r.PlanIndex}].push_back(i);
    }
    for (size_t i = 1; i < results_.mOKResults.size(); ++i) {
        const ResultRecord& r = results_.mOKResults[i];
        passedOf_.emplace(VisitKey{UCase(r.PlanNo), r.PlanIndex}, i);
    }
}

void AllBridgesReport::TitleAndHeads()
{
    Line("<table border=\"1\" width=\"100%\">");
    Line("<tr>");
    Line("    <td align=\"center\" valign=\"top\" colspan=\"12\">");
    Line("    <H4>" + KVNumberText(gJobID.KVNumber) + ":&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;" + gJobID.CompanyName);
    Line("    <br>" + gJobID.KVVDescription);
    std::string route = gRouteHeader.RouteNumber.find("PBS-") != std::string::npos ? "" : gJobID.RouteDescription;
    if (!gRouteHeader.RouteNumber.empty()) route = "ROUTE " + gRouteHeader.RouteNumber + ": " + route;
    Line("    <br>" + route);
    if (gIncludeJobComments && !TrimSpacesAndTabs(gJobID.JobIDComments).empty())
        Line("    <br><em>" + gJobID.JobIDComments + "</em>");
    const int16_t direction = gJobOptions.TravelDirection;
    Line(std::string(direction == 0   ? ""
                     : direction == 1 ? " (Reverse Direction)"
                                      : " (Vehicle travels in both directions)") +
         (restrictedOnly_ ? "<br>Restricted bridges only" : "<br>All structures on route"));
    if (gJobOptions.ApplyVehFactor)
        Line("&nbsp;&nbsp;(Vehicle Reduction Factor = " + ShortestText(gJobOptions.VehReductionFactor) + ")");
    Line("    <br></td></h4>");
    Line("</tr>");

    Line("<tr>");
    Line("    <td align=\"center\" valign=\"center\" rowspan=\"3\"><h5>Struc.<br>No.</h5></td>");
    Line("    <td align=\"center\" valign=\"center\" rowspan=\"3\"><h5>Design<br>Year&nbsp;&amp;<br>Vehicle</h5></td>");
    Line("    <td align=\"center\" valign=\"center\" rowspan=\"3\"><h5>Spans<br>&amp;<br>Length</h5></td>");
    Line(
        "    <td align=\"center\" valign=\"center\" rowspan=\"3\"><h5>Mater'l<br>Type&nbsp;&amp;<br>Spacing</h5></td>");
    Line("    <td align=\"center\" valign=\"center\" rowspan=\"3\"><h5>Struc.<br>Type&nbsp;&amp;<br>Span</h5></td>");
    Line("    <td align=\"center\" valign=\"center\" colspan=\"3\"><h5>Girder Capacities</h5></td>");
    Line("    <td align=\"center\" valign=\"center\" colspan=\"3\"><h5>Kavari Effect</h5></td>");
    Line("    <td align=\"center\" valign=\"top\" "
         "rowspan=\"3\"><h5>Restrictions<br>Notes&nbsp;&amp;<br>Comments</h5></td>");
    Line("</tr>");
    Line("<tr>");
    Line("    <td align=\"center\" valign=\"center\" colspan=\"2\"><h5>M,V,R (kN,kNm)</td></h5>");
    Line("    <td align=\"center\" valign=\"center\" rowspan=\"2\"><h5>Type of<br>Check</td></h5>");
    Line("    <td align=\"center\" valign=\"center\" colspan=\"3\"><h5>M,V,R or Ratio</td></h5>");
    Line("</tr>");
    Line("<tr>");
    for (const char* head : {"Ult/Wk", "5 kph", "1", "2", "3"})
        Line(std::string("    <td align=\"center\" valign=\"top\"><h5>") + head + "</td></h5>");
    Line("</tr>");
    Line("</table>");
    Line("<table border=\"0\" width=\"100%\">");
}

void AllBridgesReport::Passes()
{
    const bool twoWay = gJobOptions.TravelDirection == 2;
    int pass = 1;
    bool lastPass = false;
    do {
        if (twoWay) {
            gJobOptions.ForwardPass = pass == 1;
            lastPass = pass != 1;
        } else {
            lastPass = true;
        }
        reversePassOfTwoWay_ = twoWay && pass == 2;
        if (reversePassOfTwoWay_) {
            RowOf("    <td align=\"left\" valign=\"center\" colspan=\"13\"><hr></td>");
            Line("<tr>");
            Line("    <td align=\"left\" valign=\"top\" colspan=\"13\"><strong><br>");
            Line("    <h4><font color=\"Blue\">REVERSE DIRECTION</font></h4>");
            Line("</tr>");
        }
        const int16_t links = static_cast<int16_t>(LinkCount());
        if (gJobOptions.ForwardPass) {
            results_.mLinkFrom = 1;
            results_.mLinkTo = links;
            results_.mLinkStep = 1;
        } else {
            results_.mLinkFrom = links;
            results_.mLinkTo = 1;
            results_.mLinkStep = -1;
        }
        if (pass == 1) visitNumber_ = 0;
        for (int link = results_.mLinkFrom;
             results_.mLinkStep > 0 ? link <= results_.mLinkTo : link >= results_.mLinkTo; link += results_.mLinkStep)
            Link(link);
        if (twoWay) pass = 2;
    } while (!lastPass);
    if (twoWay) gJobOptions.ForwardPass = true;
}

void AllBridgesReport::Link(int link)
{
    const RouteLink& routeLink = gRouteLinks[static_cast<size_t>(link)];
    linkRowCount_ = 0;
    linkHeaderPrinted_ = false;
    if (gJobOptions.ForwardPass) {
        results_.mPlanFrom = 1;
        results_.mPlanTo = routeLink.NumStructures;
        results_.mPlanStep = 1;
    } else {
        results_.mPlanFrom = routeLink.NumStructures;
        results_.mPlanTo = 1;
        results_.mPlanStep = -1;
    }
    if (!routeLink.Included) return; // neither heading nor rows, and no visit numbers
    for (int s = results_.mPlanFrom; results_.mPlanStep > 0 ? s <= results_.mPlanTo : s >= results_.mPlanTo;
         s += results_.mPlanStep) {
        std::string number = LinkPlan(link, s);
        // The analysis log names the structures of a two-way job's return pass with "^".
        if (reversePassOfTwoWay_) number += "^";
        Visit(link, s, number);
    }
}

void AllBridgesReport::Visit(int link, int position, const std::string& structureNumber)
{
    ++visitNumber_;
    bool firstRowWritten = false;
    bool visitWritten = false;
    const std::string number = UCase(structureNumber);
    const int structures = gRouteLinks[static_cast<size_t>(link)].NumStructures;

    static const std::vector<int> kNoRecords;
    const auto restricted = restrictedOf_.find({number, visitNumber_});
    for (const int i : restricted == restrictedOf_.end() ? kNoRecords : restricted->second) {
        ResultRecord& r = results_.mRestrictedResults[static_cast<size_t>(i)];
        PrintLinkHeader(link);
        if (!firstRowWritten) {
            all_bridges::WriteFirstRows(page_, r, labels_);
            ++linkRowCount_;
            firstRowWritten = true;
        } else {
            all_bridges::WriteContinuationRow(page_, r, labels_, i == results_.mRestrictedCount, position < structures);
        }
        visitWritten = true;
    }

    if (!restrictedOnly_ && !firstRowWritten) {
        PrintLinkHeader(link);
        const auto passed = passedOf_.find({number, visitNumber_});
        const size_t k = passed == passedOf_.end() ? 0 : passed->second;
        ++linkRowCount_;
        ResultRecord none; // a list without even its empty position 0
        all_bridges::WriteUnrestrictedRows(page_, results_.mOKResults.empty() ? none : results_.mOKResults[k], k != 0);
        visitWritten = true;
    }

    if ((linkRowCount_ == 1 && !gJobOptions.ForwardPass) || (visitWritten && position < structures))
        RowOf("    <td align=\"left\" valign=\"center\" colspan=\"13\">&nbsp;</td>");
}

void AllBridgesReport::PrintLinkHeader(int link)
{
    if (linkHeaderPrinted_) return;
    const RouteLink& routeLink = gRouteLinks[static_cast<size_t>(link)];
    if (anyHeaderPrinted_) RowOf("    <td align=\"left\" valign=\"center\" colspan=\"13\"><hr></td>");
    Line("<tr>");
    Line("    <td align=\"left\" valign=\"top\" colspan=\"13\"><strong><br>");
    std::string name = TrimSpacesAndTabs(routeLink.FullName);
    if (name.empty()) name = "** Link Name Not Available **";
    const std::string& linkNumber = routeLink.LinkNumber;
    if (UCase(name) == "DUMMY LINK") {
        Line("    <h4>No Link - Selected Structures Only</h4>");
    } else if (linkNumber == "XXXYYY" || linkNumber == "YYYXXX") {
        Line("    <h4>" + name + "</h4>");
    } else {
        std::string start = linkNumber.substr(0, 3);
        std::string end = linkNumber.size() > 3 ? linkNumber.substr(linkNumber.size() - 3) : linkNumber;
        if (!gJobOptions.ForwardPass) {
            std::swap(start, end);
            ReverseDescriptionText(name);
        }
        Line("    <h4>" + name + ":  (Start Node " + start + " - End Node " + end + ")</h4>");
    }
    Line("    </strong></td>");
    Line("</tr>");
    linkHeaderPrinted_ = true;
    anyHeaderPrinted_ = true;
}

void AllBridgesReport::Close(bool showNotes)
{
    RowOf("    <td align=\"left\" valign=\"center\" colspan=\"13\"><hr></td>");
    Line("</table>");
    if (!showNotes) return;
    Line("<br>");
    Line("<h4>NOTES:</h4>");
    Line("<h5>1.&nbsp;&nbsp;Ratio ~ Indicates that a ratio check was performed</h5>");
    Line("<h5>2.&nbsp;&nbsp;WSF ~ Indicates the Working Overload Factor applicable to the displayed moment "
         "capacity</h5>");
    Line("<h5>3.&nbsp;&nbsp;The second capacity shown in the report represents the value used for the M3/V3/R3 "
         "check</h5>");
    Line("<h5>4.&nbsp;&nbsp;Restrictions changed in the Preview window are enclosed within asterisks (*) and shown in "
         "blue</h5>");
    Line("<h5>5.&nbsp;&nbsp;Girder DFs are only shown if extracted from a structure-specific DF table</h5>");
    Line("<h5>6.&nbsp;&nbsp;The ^ symbol indicates that for bi-directional travel the structure was analysed in the "
         "reverse direction</h5>");
    Line("<h5>7.&nbsp;&nbsp;The label '2 Caps' indicates that the structure has 2 capacity sets defined</h5>");
    Line("<h5>8.&nbsp;&nbsp;Negative Ratio values indicate that negative moments were used in the ratio check</h5>");
    if (restrictedOnly_) return;
    Line(
        "<h5>9.&nbsp;&nbsp;For simply supported structures with NO restrictions values are only shown for Span 1</h5>");
    Line("<h5>10. For continuous structures with NO restrictions, capacity and results values are not shown</h5>");
}

} // namespace

void PrintReportAllBridges(SectionResults& results, bool restrictedOnly, bool showNotes)
{
    WriteReportPage("AllBridges.html", "Analysis Results", [&](TextFileWriter& page) {
        AllBridgesReport report(page, results, restrictedOnly);
        report.TitleAndHeads();
        report.Passes();
        report.Close(showNotes);
    });
    // Also when the page could not be written part-way through the return pass.
    if (gJobOptions.TravelDirection == 2) gJobOptions.ForwardPass = true;
}

} // namespace orvex
