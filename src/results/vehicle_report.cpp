#include "results/vehicle_report.h"

#include "platform/vb_format.h"
#include "store/report_page.h"
#include "store/helpers.h"
#include "store/job.h"

#include <string>
#include <vector>

namespace orvex {

namespace {

// Axle value i of a per-axle table; 0 where the table holds none.
double Axle(const std::vector<double>& values, int i)
{
    return i >= 0 && static_cast<size_t>(i) < values.size() ? values[static_cast<size_t>(i)] : 0.0;
}

void RuleRow(TextFileWriter& page)
{
    page.WriteLine("<tr>");
    page.WriteLine("    <td colspan=\"5\"><hr></td>");
    page.WriteLine("</tr>");
}

std::string Cell(const std::string& text) { return "    <td align=\"center\">" + text + "</td>"; }
std::string StrongCell(const std::string& text)
{
    return "    <td align=\"center\"><strong>" + text + "</strong></td>";
}

} // namespace

void PrintReportVehicle()
{
    WriteReportPage("Vehicle.html", "Vehicle Report", [](TextFileWriter& page) {
        const KVVehicle& kvv = gCurrentKVV;
        if (!TrimSpacesAndTabs(gJobID.CompanyName).empty()) {
            page.WriteLine("<p align=\"center\"><center><strong><h3>");
            page.WriteLine(gJobID.KVNumber + ":&nbsp;&nbsp;" + gJobID.CompanyName + "</h3></strong><br>");
            page.WriteLine("<p>");
            page.WriteLine(gJobID.RouteDescription + "<br>");
            page.WriteLine("<p>");
            page.WriteLine("Permit Number: " + gJobID.ApplicationNumber);
            page.WriteLine("</strong></center></p>");
        }
        page.WriteLine("<br><br><strong><center>" + gJobID.KVVDescription);
        page.WriteLine("</strong></center><br>");

        page.WriteLine("<table border=\"0\" width=\"100%\">");
        RuleRow(page);
        page.WriteLine("<tr>");
        page.WriteLine(Cell("Axle Number"));
        page.WriteLine(Cell("Axle Load (tonnes)"));
        page.WriteLine(Cell("Axle Spacing (m)"));
        page.WriteLine(Cell("Axle Width (m)"));
        page.WriteLine(Cell("Modified Load (t)"));
        page.WriteLine("</tr>");
        RuleRow(page);

        const int axles = kvv.NumberOfAxles;
        std::string loadFormat;
        std::string modifiedFormat;
        GetNumberFormat(axles, kvv.AxleLoad, loadFormat);
        GetNumberFormat(axles, kvv.ModifiedLoad, modifiedFormat);
        double modifiedTotal = 0;
        for (int i = 1; i <= axles; ++i) {
            page.WriteLine("<tr>");
            page.WriteLine(Cell(std::to_string(i)));
            page.WriteLine(Cell(Format(Axle(kvv.AxleLoad, i), loadFormat)));
            page.WriteLine(Cell(ShortestText(Axle(kvv.AxleSpacing, i))));
            page.WriteLine(Cell(ShortestText(Axle(kvv.AxleWidth, i))));
            page.WriteLine(Cell(Format(Axle(kvv.ModifiedLoad, i), modifiedFormat)));
            page.WriteLine("</tr>");
            modifiedTotal += Axle(kvv.ModifiedLoad, i);
        }

        RuleRow(page);
        page.WriteLine("<tr>");
        page.WriteLine("    <td align=\"center\"><strong>&nbsp;TOTALS</strong></td>");
        page.WriteLine(StrongCell(Format(kvv.GrossMass, loadFormat)));
        page.WriteLine(StrongCell(ShortestText(kvv.OverallLength)));
        page.WriteLine(Cell("&nbsp;"));
        page.WriteLine(StrongCell(Format(modifiedTotal, modifiedFormat)));
        page.WriteLine("</tr>");
        RuleRow(page);
        page.WriteLine("</table>");

        page.WriteLine("<br><br><br><p align=\"center\"><center>");
        page.WriteLine("Overall vehicle height (m) = " + ShortestText(kvv.OverallHeight) + "<br>");
        page.WriteLine("Overall vehicle width (m) = " + ShortestText(kvv.OverallWidth) + "<br>");
        page.WriteLine("</center></p>");
    });
}

} // namespace orvex
