/*
 * Sets the global job and vehicle records, calls PrintReportVehicle, and checks the HTML it leaves
 * in Vehicle.html. The report call takes no arguments, so gJobID and gCurrentKVV must be filled
 * before it, and the page is read back only afterwards. The page with three axles and the one with
 * none are compared whole against hand-written HTML, while the decimals test searches for single
 * rows because just the numbers differ there. The last test points the output at a folder that
 * does not exist and checks the error message instead.
 */
#include "results/report_test_support.h"
#include "results/vehicle_report.h"
#include "store/job.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

// The number of loads sets the axle count, and the other three lists are indexed alongside it, so
// they must be at least as long. Stored totals such as GrossMass are left alone; a test that cares
// about them sets them itself.
void SetVehicle(const std::vector<double>& loads, const std::vector<double>& spacings,
                const std::vector<double>& widths, const std::vector<double>& modified)
{
    gCurrentKVV.NumberOfAxles = static_cast<int16_t>(loads.size());
    // Axles are numbered from 1, so element 0 of each list is a filler: three loads give four
    // elements and NumberOfAxles 3. Assigning the one-element list also drops the axles of an
    // earlier call, which matters where a test calls this in a loop.
    gCurrentKVV.AxleLoad = {0};
    gCurrentKVV.AxleSpacing = {0};
    gCurrentKVV.AxleWidth = {0};
    gCurrentKVV.ModifiedLoad = {0};
    for (size_t i = 0; i < loads.size(); ++i) {
        gCurrentKVV.AxleLoad.push_back(loads[i]);
        gCurrentKVV.AxleSpacing.push_back(spacings[i]);
        gCurrentKVV.AxleWidth.push_back(widths[i]);
        gCurrentKVV.ModifiedLoad.push_back(modified[i]);
    }
}

class VehicleReport : public test::ReportTest {};

TEST_F(VehicleReport, WritesTheAxleTableWithItsTotals)
{
    gJobID.CompanyName = "Acme Haulage";
    gJobID.KVNumber = "KV123";
    gJobID.ApplicationNumber = "P-77";
    gJobID.RouteDescription = "Town - Port";
    gJobID.KVVDescription = "Low loader <i>3 axles</i>";
    // Each load column takes its own number of decimals. The loads need one (12.5), so 10 prints
    // as 10.0; the modified loads need two (10.25), so 12 prints as 12.00 and their total, 10.25 +
    // 12 + 8, as 30.25.
    SetVehicle({10, 12.5, 8}, {0, 3.2, 1.25}, {2.5, 2.5, 3}, {10.25, 12, 8});
    // The stored totals are shown as they stand, not added up.
    gCurrentKVV.GrossMass = 30.5;
    gCurrentKVV.OverallLength = 4.45;
    gCurrentKVV.OverallHeight = 4.2;
    gCurrentKVV.OverallWidth = 3;
    PrintReportVehicle();

    EXPECT_EQ(ReadPage("Vehicle.html"), test::HandPage("Vehicle Report", R"(<p align="center"><center><strong><h3>
KV123:&nbsp;&nbsp;Acme Haulage</h3></strong><br>
<p>
Town - Port<br>
<p>
Permit Number: P-77
</strong></center></p>
<br><br><strong><center>Low loader <i>3 axles</i>
</strong></center><br>
<table border="0" width="100%">
<tr>
    <td colspan="5"><hr></td>
</tr>
<tr>
    <td align="center">Axle Number</td>
    <td align="center">Axle Load (tonnes)</td>
    <td align="center">Axle Spacing (m)</td>
    <td align="center">Axle Width (m)</td>
    <td align="center">Modified Load (t)</td>
</tr>
<tr>
    <td colspan="5"><hr></td>
</tr>
<tr>
    <td align="center">1</td>
    <td align="center">10.0</td>
    <td align="center">0</td>
    <td align="center">2.5</td>
    <td align="center">10.25</td>
</tr>
<tr>
    <td align="center">2</td>
    <td align="center">12.5</td>
    <td align="center">3.2</td>
    <td align="center">2.5</td>
    <td align="center">12.00</td>
</tr>
<tr>
    <td align="center">3</td>
    <td align="center">8.0</td>
    <td align="center">1.25</td>
    <td align="center">3</td>
    <td align="center">8.00</td>
</tr>
<tr>
    <td colspan="5"><hr></td>
</tr>
<tr>
    <td align="center"><strong>&nbsp;TOTALS</strong></td>
    <td align="center"><strong>30.5</strong></td>
    <td align="center"><strong>4.45</strong></td>
    <td align="center">&nbsp;</td>
    <td align="center"><strong>30.25</strong></td>
</tr>
<tr>
    <td colspan="5"><hr></td>
</tr>
</table>
<br><br><br><p align="center"><center>
Overall vehicle height (m) = 4.2<br>
Overall vehicle width (m) = 3<br>
</center></p>
)"));
    ExpectOpened("Vehicle.html");
}

TEST_F(VehicleReport, ChoosesTheFewestDecimalsThatShowEveryLoad)
{
    struct Case {
        std::vector<double> loads;
        std::vector<const char*> cells; // the load cells, then the total of the modified loads
    };
    // The modified loads equal the loads here, so the last cell is their sum.
    const Case cases[] = {
        {{7.996, 8}, {"8", "8", "16"}},           // a fraction that rounds to a whole number counts as none
        {{10.25, 8}, {"10.25", "8.00", "18.25"}}, // two decimals
        {{2.125, 1.5}, {"2.13", "1.50", "3.63"}}, // halves away from zero (2.125 is exact)
        {{0.5, 3}, {"0.5", "3.0", "3.5"}},        // a zero before the point
    };
    for (const Case& c : cases) {
        // Constant spacings and widths keep those cells the same in every row. Passing the loads
        // again as modified loads lets one expected text serve both load columns.
        SetVehicle(c.loads, std::vector<double>(c.loads.size(), 1.2), std::vector<double>(c.loads.size(), 2.5),
                   c.loads);
        PrintReportVehicle();
        const std::string page = ReadPage("Vehicle.html");
        for (size_t i = 0; i < c.loads.size(); ++i) {
            const std::string row = "    <td align=\"center\">" + std::to_string(i + 1) + "</td>\r\n" +
                                    "    <td align=\"center\">" + c.cells[i] + "</td>\r\n" +
                                    "    <td align=\"center\">1.2</td>\r\n    <td align=\"center\">2.5</td>\r\n" +
                                    "    <td align=\"center\">" + c.cells[i] + "</td>\r\n";
            EXPECT_NE(page.find(row), std::string::npos) << c.cells[i] << "\n" << page;
        }
        // The row end straight after the cell pins this to the last column of the totals row,
        // since the total of the plain loads is followed by further cells.
        EXPECT_NE(page.find(std::string("    <td align=\"center\"><strong>") + c.cells[c.loads.size()] +
                            "</strong></td>\r\n</tr>\r\n"),
                  std::string::npos)
            << c.cells[c.loads.size()];
    }
}

TEST_F(VehicleReport, AVehicleWithoutAxlesStillGetsItsPage)
{
    // KVNumber is filled in, yet the expected page has no heading, so the company name alone
    // suppresses it here. Nothing is put in gCurrentKVV: the zeros on the page rely on the state
    // the fixture starts from.
    gJobID.CompanyName = "   "; // blanks only: no job heading
    gJobID.KVNumber = "KV123";
    gJobID.KVVDescription = "";
    PrintReportVehicle();

    EXPECT_EQ(ReadPage("Vehicle.html"), test::HandPage("Vehicle Report", R"(<br><br><strong><center>
</strong></center><br>
<table border="0" width="100%">
<tr>
    <td colspan="5"><hr></td>
</tr>
<tr>
    <td align="center">Axle Number</td>
    <td align="center">Axle Load (tonnes)</td>
    <td align="center">Axle Spacing (m)</td>
    <td align="center">Axle Width (m)</td>
    <td align="center">Modified Load (t)</td>
</tr>
<tr>
    <td colspan="5"><hr></td>
</tr>
<tr>
    <td colspan="5"><hr></td>
</tr>
<tr>
    <td align="center"><strong>&nbsp;TOTALS</strong></td>
    <td align="center"><strong>0</strong></td>
    <td align="center"><strong>0</strong></td>
    <td align="center">&nbsp;</td>
    <td align="center"><strong>0</strong></td>
</tr>
<tr>
    <td colspan="5"><hr></td>
</tr>
</table>
<br><br><br><p align="center"><center>
Overall vehicle height (m) = 0<br>
Overall vehicle width (m) = 0<br>
</center></p>
)"));
    ExpectOpened("Vehicle.html");
}

TEST_F(VehicleReport, AnUnwritablePageIsReportedAndNothingOpens)
{
    // The test never creates this folder, so the page cannot be written there.
    gDefaults.TempDir = (install.temp / "missing").string();
    // The answer is queued first because the message box comes up inside the report call.
    ui.Answer(vbOK);
    PrintReportVehicle();
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    // Finding the text at position 0 makes this a prefix check; what follows the first line of the
    // message is left open.
    EXPECT_EQ(ui.MessageTexts()[0].rfind("ERROR! The report could not be written to the file " +
                                             (install.temp / "missing" / "Vehicle.html").string() + "\r\n",
                                         0),
              0u)
        << ui.MessageTexts()[0];
    EXPECT_EQ(ui.Shown()[0].style, vbCritical + vbOKOnly);
    EXPECT_TRUE(browser.launches.empty());
}

} // namespace
} // namespace orvex
