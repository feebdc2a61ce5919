/*
 * Turns the current structure's records into the body of an HTML page and hands it to the page
 * writer. PrintStructure passes WriteStructureReportBody as the callback; that writes the
 * identification and design tables itself, then calls SpanGroups, DistributionFactors and
 * CapacityTable for the numeric ones. They share the writer and read globals such as gPlan,
 * gSpanGroups and gPlanDFs, so a structure must have been loaded without error first. Output goes
 * straight through, so the order of the calls is the order on the page.
 */
#include "structures/structure_report.h"

#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/report_page.h"
#include "store/helpers.h"
#include "store/settings.h"
#include "store/structure.h"

#include <optional>

namespace orvex {

namespace {

// Opens a cell without closing it, so that a heading can be put inside; code that uses it directly
// has to write the closing tag.
const std::string kTop = "    <td valign=\"top\">";

std::string Cell(const std::string& value) { return kTop + value + "</td>"; }

// Label, colon and value cells; a coded field without a literal leaves its value cell out.
void LabelRow(TextFileWriter& out, const std::string& label, const std::optional<std::string>& value)
{
    out.WriteLine("<tr>");
    out.WriteLine(Cell(label));
    out.WriteLine(Cell("&nbsp;:&nbsp;"));
    // No value and an empty value differ: an empty string still writes a blank third cell, nullopt
    // leaves the row with two.
    if (value) out.WriteLine(Cell(*value));
    out.WriteLine("</tr>");
}

std::string Num(double value) { return ShortestText(value); }

// Walks the pairs in order and returns the first match. A code outside the list gives nullopt,
// which LabelRow turns into a row without a value: restriction code 4, for instance, shows just
// its label and colon.
std::optional<std::string> Literal(int code, std::initializer_list<std::pair<int, const char*>> literals)
{
    for (const auto& [c, text] : literals)
        if (c == code) return std::string(text);
    return std::nullopt;
}

// `columns` has to be at least the number of cells in the table's other rows, or the line stops
// short of the right edge.
void RuleRow(TextFileWriter& out, int columns)
{
    out.WriteLine("<tr>");
    out.WriteLine("    <td colspan=\"" + std::to_string(columns) + "\"><hr></td>");
    out.WriteLine("</tr>");
}

void CentredCell(TextFileWriter& out, const std::string& value)
{
    out.WriteLine("    <td align=\"center\">" + value + "</td>");
}

void EmptyTable(TextFileWriter& out, const std::string& text)
{
    out.WriteLine("<table border=\"0\" width=\"100%\">");
    out.WriteLine("<tr>");
    out.WriteLine("    <td>" + text + "</td>");
    out.WriteLine("</tr></table>");
}

void SpanGroups(TextFileWriter& out)
{
    if (gPlan.NumGroups == 0) {
        EmptyTable(out, "No span data entered");
        return;
    }
    out.WriteLine("<table border=\"0\" width=\"75%\">");
    RuleRow(out, 7);
    out.WriteLine("<tr>");
    for (const char* heading :
         {"Span<br>Group<br>No.", "No.<br>Spans/<br>Group", "Span<br>Length<br>(m)", "Dyn.<br>Load<br>Allw",
          "Girder<br>Spacing1<br>(m)", "Girder<br>Spacing2<br>(m)", "Comments<br>and<br>Notes"})
        CentredCell(out, heading);
    out.WriteLine("</tr>");
    RuleRow(out, 7);
    // Groups are numbered from 1 and that number is also the index, so element 0 of gSpanGroups is
    // not printed.
    for (int g = 1; g <= gPlan.NumGroups; ++g) {
        const SpanGroup& group = gSpanGroups.at(static_cast<size_t>(g));
        out.WriteLine("<tr>");
        CentredCell(out, std::to_string(g));
        CentredCell(out, std::to_string(group.NumSpans));
        CentredCell(out, Num(group.SpanLength));
        CentredCell(out, Num(group.DLA));
        CentredCell(out, Num(group.GirderSpacing1));
        CentredCell(out, Num(group.GirderSpacing2));
        CentredCell(out, group.Notes);
        out.WriteLine("</tr>");
    }
    RuleRow(out, 7);
    out.WriteLine("</table>");
}

void DistributionFactors(TextFileWriter& out)
{
    // Printing starts at row 1, so a size of 1 counts as empty. The heading is then left out too,
    // unlike the span section, which says that nothing was entered.
    if (gPlanDFs.size() <= 1) return;
    out.WriteLine("<br><br>");
    out.WriteLine("<h3>STRUCTURE DISTRIBUTION FACTORS</h3>");
    out.WriteLine("<table border=\"0\" width=\"65%\">");
    RuleRow(out, 5);
    out.WriteLine("<tr>");
    for (const char* heading : {"Axle Width<br>(m)", "No. of<br>Tyres", "DF1", "DF2", "DF3"}) CentredCell(out, heading);
    out.WriteLine("</tr>");
    RuleRow(out, 5);
    for (size_t row = 1; row < gPlanDFs.size(); ++row) {
        const DistFactor& df = gPlanDFs[row];
        out.WriteLine("<tr>");
        CentredCell(out, Num(df.AxleWidth));
        CentredCell(out, std::to_string(df.NumTyres));
        CentredCell(out, Num(df.DF1));
        CentredCell(out, Num(df.DF2));
        CentredCell(out, Num(df.DF3));
        out.WriteLine("</tr>");
    }
    RuleRow(out, 5);
    out.WriteLine("</table>");
}

// Writes one capacity set, 1 or 2, in one of two layouts. Support type 1 gets one row of three
// moments per span group from gSSCapacities; other types get eleven rows per group from
// gContCapacities. Groups, sections and sets are indexed from 1, with the set as the last index.
void CapacityTable(TextFileWriter& out, int set)
{
    // The empty text is tied to set 1, so it appears once on a page that has both sets.
    if (set == 1 && gPlan.NumGroups == 0) {
        EmptyTable(out, "No moments entered");
        return;
    }
    // The heading of the overload moment is a setting, while its values come from Overload or the
    // M140 fields.
    const std::string& label = gDefaults.WkOverStressLabel;
    if (gPlan.TypeSupport == 1) {
        out.WriteLine("<table border=\"0\" cellpadding=\"5\" width=\"60%\">");
        RuleRow(out, 9);
        out.WriteLine("<tr>");
        for (const std::string& heading :
             {std::string("Span"), std::string("M(work)"), "M(" + label + ")", std::string("M(ult)")})
            CentredCell(out, heading);
        out.WriteLine("</tr>");
        for (int g = 1; g <= gPlan.NumGroups; ++g) {
            const SSCapacity& cap = gSSCapacities(g, set);
            RuleRow(out, 9);
            out.WriteLine("<tr>");
            CentredCell(out, std::to_string(g));
            CentredCell(out, Num(cap.WorkingStress));
            CentredCell(out, Num(cap.Overload));
            CentredCell(out, Num(cap.Ultimate));
            out.WriteLine("</tr>");
        }
    } else {
        const std::string top = "    <td align=\"center\" valign=\"top\">";
        out.WriteLine("<table border=\"0\" cellpadding=\"5\" width=\"90%\">");
        RuleRow(out, 9);
        out.WriteLine("<tr>");
        // Span, Sectn and Ix reach down over both heading rows, while each of the three moments
        // covers two columns. That makes 3 + 3 x 2 = 9 columns, the number given to RuleRow, and
        // the second heading row supplies just the six sign cells.
        out.WriteLine("    <td rowspan=\"2\" align=\"center\" valign=\"top\">Span</td>");
        out.WriteLine("    <td rowspan=\"2\" align=\"center\" valign=\"top\">Sectn</td>");
        out.WriteLine("    <td colspan=\"2\" align=\"center\" valign=\"top\">M(ult)</td>");
        out.WriteLine("    <td colspan=\"2\" align=\"center\" valign=\"top\">M(work)</td>");
        out.WriteLine("    <td colspan=\"2\" align=\"center\" valign=\"top\">M(" + label + ")</td>");
        out.WriteLine("    <td rowspan=\"2\" align=\"center\" valign=\"top\">Ix (mm4^<sup>6</sup>)</td>");
        out.WriteLine("</tr>");
        out.WriteLine("<tr>");
        for (int pair = 0; pair < 3; ++pair) {
            out.WriteLine(top + "(+)ve</td>");
            out.WriteLine(top + "(-)ve</td>");
        }
        out.WriteLine("</tr>");
        for (int g = 1; g <= gPlan.NumGroups; ++g) {
            RuleRow(out, 9);
            // Each group takes eleven rows, `k` being both the printed section number and the
            // middle index; two groups give 22 rows.
            for (int k = 1; k <= 11; ++k) {
                const ContCapacity& cap = gContCapacities(g, k, set);
                out.WriteLine("<tr>");
                // The order must follow the headings: ultimate, working, then the labelled moment,
                // each as maximum before minimum, and Ix last. The group number is written at
                // section 1 and left blank in the other ten rows.
                for (const std::string& value :
                     {k == 1 ? std::to_string(g) : std::string(), std::to_string(k), Num(cap.MuMax), Num(cap.MuMin),
                      Num(cap.MwkMax), Num(cap.MwkMin), Num(cap.M140Max), Num(cap.M140Min), Num(cap.Ix)})
                    out.WriteLine(top + value + "</td>");
                out.WriteLine("</tr>");
            }
        }
    }
    RuleRow(out, 9);
    out.WriteLine("</table>");
}

} // namespace

void WriteStructureReportBody(TextFileWriter& out)
{
    // An alias and not a copy, so the helpers, which read gPlan directly, print from the same
    // record.
    const PlanHeader& p = gPlan;
    // Identification
    out.WriteLine("<table border=\"0\">");
    out.WriteLine("<tr>");
    out.WriteLine(kTop + "<h3>Structure No.</h3></td>");
    out.WriteLine(Cell("&nbsp;:&nbsp;"));
    out.WriteLine(kTop + "<h3>" + p.PlanNo + "</h3></td>");
    out.WriteLine("</tr>");
    out.WriteLine("<br>");
    LabelRow(out, "Structure Name", p.StructureName);
    out.WriteLine("</table>");
    out.WriteLine("<br><hr><br>");
    // Road
    out.WriteLine("<table border=\"0\">");
    LabelRow(out, "Road No.", p.RoadNo);
    LabelRow(out, "Road Name", p.RoadName);
    LabelRow(out, "Location", p.Location);
    out.WriteLine("</table>");
    out.WriteLine("<br>");
    // Classification
    out.WriteLine("<table border=\"0\">");
    LabelRow(out, "Type of Carriageway",
             Literal(p.TypeCW, {{0, "0 (Undivided)"}, {1, "1 (Divided)"}, {2, "2 (Left)"}, {3, "3 (Right)"}}));
    LabelRow(out, "Type of Restriction",
             Literal(p.TypeRestriction, {{0, "0 (None)"},
                                         {1, "1 (10 kph along edge)"},
                                         {2, "2 (5 kph down centre)"},
                                         {3, "3 (Height or Width)"},
                                         {8, "8 (Bypass)"},
                                         {9, "9 (No Access)"}}));
    LabelRow(out, "Node associated with Span 1", p.Span1Node);
    LabelRow(out, "Type of Structure", Literal(p.TypeSupport, {{0, "Continuous"}, {1, "Simply Supported"}}));
    // A K-factor flag of 1 outranks OneCapacitySet in both rows that follow: with the flag at 1
    // and OneCapacitySet false the page says "K-Factor Analysis" and then "NA". SecondSetPurpose
    // is looked at just when neither applies.
    const bool twoSets = p.KFactorFlag != 1 && !p.OneCapacitySet;
    LabelRow(out, "No. of Moment Capacity Sets",
             p.KFactorFlag == 1 ? "K-Factor Analysis"
             : p.OneCapacitySet ? "Single Moment Capacity Set"
                                : "Two Moment Capacity Sets");
    LabelRow(out, "2nd Capacity Set",
             !twoSets             ? "NA"
             : p.SecondSetPurpose ? "Used for 5kph check"
                                  : "Used to check 2nd girder");
    if (p.ExcludeVehFactor) LabelRow(out, "Vehicle Reduction Factor", std::string("Exclude from analysis"));
    out.WriteLine("</table>");
    out.WriteLine("<br><br>");
    out.WriteLine("<h3>STRUCTURE DATA</h3>");
    // Design
    out.WriteLine("<table border=\"0\">");
    LabelRow(out, "No. of Spans", std::to_string(p.NumSpans));
    LabelRow(out, "Design Year", p.DesignYear);
    LabelRow(out, "Design Vehicle", p.DesignVehicle);
    // The factor is held as a fraction of 1 and shown as a percentage: 0.5 prints as 50.
    LabelRow(out, "% Design Vehicle", Num(p.DesignVehFactor * 100));
    LabelRow(out, "Legal Vehicle", p.LegalVehicle);
    out.WriteLine("</table>");
    out.WriteLine("<br>");
    // Construction
    out.WriteLine("<table border=\"0\">");
    // Codes 0 and 1 share one text, so code 0 still gets a value cell and not a bare label.
    LabelRow(
        out, "Type of Structure",
        Literal(
            p.TypeStructure,
            {{0, "1 (Bridge)"}, {1, "1 (Bridge)"}, {2, "2 (Culvert)"}, {3, "3 (Concrete Pipe)"}, {4, "4 (Armco)"}}));
    // Code 9, the girder type "NT" the structure form offers, is named as well.
    LabelRow(out, "Type of Girder",
             Literal(p.TypeGirder, {{1, "1 (Beam)"},
                                    {2, "2 (Truss)"},
                                    {3, "3 (Slab)"},
                                    {4, "4 (Box)"},
                                    {5, "5 (Arch)"},
                                    {6, "6 (Cable)"},
                                    {7, "7 (Plank)"},
                                    {9, "9 (NT)"}}));
    // These words are separate from those of MaterialWord in the structure search: code 2 is "RC"
    // here and "RC Conc" there, and an unknown code is left out here but reads "OTHER" there. A
    // new material has to be added in both places.
    LabelRow(out, "Type of Material",
             Literal(p.TypeMaterial,
                     {{1, "PSC"}, {2, "RC"}, {3, "Steel"}, {4, "Timber"}, {5, "Masonry"}, {10, "RC+Steel"}}));
    out.WriteLine("</table>");
    out.WriteLine("<br>");
    // Dimensions
    out.WriteLine("<table border=\"0\">");
    LabelRow(out, "Skew (Degrees)", Num(p.Skew));
    LabelRow(out, "Kerb-kerb Width (m)", Num(p.KerbWidth));
    LabelRow(out, "Barrier Width (m)", Num(p.BarrierWidth));
    LabelRow(out, "O/Head Clearance", Num(p.VertClearance));
    out.WriteLine("</table>");
    out.WriteLine("<br>");
    // Checks and comments
    out.WriteLine(p.CheckWorkingStress ? "<p>Serviceability check required</p>"
                                       : "<p>Serviceability check not required</p>");
    if (p.ExcludeVehFactor) out.WriteLine("<p>Exclude vehicle factor from the analysis</p>");
    out.WriteLine("<table border=\"0\">");
    LabelRow(out, "Comments", p.Comments);
    out.WriteLine("</table>");
    out.WriteLine(p.NumGroups != 0 ? "<br><br><br><br><br><br><br><br><br><br><br><br>" : "<br><br>");
    out.WriteLine("<h3>SPAN DATA</h3>");
    SpanGroups(out);
    DistributionFactors(out);
    out.WriteLine("<br><br>");
    out.WriteLine("<h3>MOMENT CAPACITY DATA (kN.m)</h3>");
    CapacityTable(out, 1);
    if (!p.OneCapacitySet) {
        out.WriteLine("<h3>SECOND MOMENT CAPACITY SET  (kN.m)</h3>");
        CapacityTable(out, 2);
    }
}

bool PrintStructure()
{
    // The title takes PlanNo as it stands in gPlan, so quotes put around a zero-led number would
    // show in it.
    return WriteReportPage("Structure.html", "Structure Data Report - " + gPlan.PlanNo, WriteStructureReportBody,
                           "Your web Browser may not be properly specified or one or more files may be missing");
}

} // namespace orvex
