// A scripted study on the demo installation: the standard spans, a range and an ad-hoc
// span with DLA and dead load, the pages, the text file and the workbook read back, and
// the settings file Close leaves. The Kavari vehicle is one 10 t axle, so its effects
// are P L / 4 and P; the design values are worked by hand below.
#include "vehicles/load_ratio_panel.h"

#include "support/xlsx_reader.h"
#include "vehicles/load_ratio_fixture.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

class LoadRatioDemo : public test::LoadRatioTest {
protected:
    void SetUp() override
    {
        LoadRatioTest::SetUp();
        const std::filesystem::path data = ORVEX_DATA;
        std::filesystem::copy(data / "Database", install.database,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        for (const char* table : {"DLA-FREQ.DAT", "PHI-FACT.DAT"})
            std::filesystem::copy_file(data / table, install.program / table,
                                       std::filesystem::copy_options::overwrite_existing);
        gCurrentKVV = test::KV("Crane", {10}, {0});
        gJobID.KVVDescription = "Crane";
        gJobID.CompanyName = "Corrin Haulage";
        gJobID.KVNumber = "KV7";
        gLRDesVehDLA = gLRKVVehDLA = 0;
        gLRT44DLAMethod.reset();
    }
    void TearDown() override
    {
        gLRDesVehDLA = 0;
        LoadRatioTest::TearDown();
    }
    std::vector<std::string> Text() const { return ReadAllLines(Temp("LoadRatioResults.txt")); }
};

// HS20 on 10 m: 35.6, 142.3, 142.3 kN at 0, 4.27, 8.54 m. Moment: axle 3 on 0.6 L = 6 m,
// axle 2 at 1.73 m, axle 1 off the span: 142.3 x (6 x 4 + 1.73 x 4) / 10 = 439.9916 (the
// lane loading gives 317.375). Shear: axle 3 on the support, 142.3 + 142.3 x 5.73 / 10 +
// 35.6 x 1.46 / 10 = 228.9355 (lane 86.85). LANE6: 975 and 390 at 10 m.
TEST_F(LoadRatioDemo, StandardSpansRangeAndAdHocSpan)
{
    LoadRatioPanelModel panel;
    panel.Load();
    ASSERT_EQ(panel.vehicles,
              (std::vector<std::string>{"HS20 - HS20-44 truck  [DLA Type = NAASRA]",
                                        "T44 - T44 truck, 1992 bridge design code  [DLA Type = AUSTROADS]"}));
    ASSERT_EQ(panel.envelopes, (std::vector<std::string>{"LANE6 - Lane load of 6 kN/m with a 360 kN group"}));
    EXPECT_EQ(panel.standardSpanText, "5, 10, 15, 20, 25, 30, 40, 50");

    // Standard spans: 98 x 10 / 4 = 245 and 98 at 10 m.
    ASSERT_TRUE(panel.Analyse());
    std::vector<std::string> text = Text();
    ASSERT_EQ(text.size(), 20u);
    EXPECT_EQ(text[9], " Span, KAVARI, VEHICLE, ,HS20, ,T44, ,LANE6");
    EXPECT_EQ(text[13].substr(0, 33), "10.000, 245.0, 98.0, 0.56, 0.43, ");
    EXPECT_EQ(text[13].substr(text[13].size() - 10), "0.25, 0.25");
    // 50 m: 98 x 50 / 4 = 1225 against 6375; 98 against 510.
    EXPECT_EQ(text[19].substr(text[19].size() - 10), "0.19, 0.19");
    const std::vector<std::string> page = ReadAllLines(Temp("VehicleRatios.html"));
    EXPECT_NE(std::find(page.begin(), page.end(), "KV7:&nbsp;&nbsp;Corrin Haulage</h3></strong>"), page.end());
    EXPECT_NE(std::find(page.begin(), page.end(), "    <td colspan=\"9\"><hr></td>"), page.end());
    EXPECT_NE(std::find(page.begin(), page.end(), "    <td align=\"center\"><h5>50.000</td></h5>"), page.end());

    // A range 5 to 30 by 10: 5, 15, 25, 30. LANE6 at 30: 735 / 3375 and 98 / 450; at 25:
    // 612.5 / 2718.8 and 98 / 435.
    panel.spanOption = 2;
    panel.firstSpanText = "5";
    panel.lastSpanText = "30";
    panel.incrementText = "10";
    ASSERT_TRUE(panel.Analyse());
    text = Text();
    ASSERT_EQ(text.size(), 16u);
    EXPECT_EQ(text[12].substr(0, 7), "5.000, ");
    EXPECT_EQ(text[14].substr(0, 21), "25.000, 612.5, 98.0, ");
    EXPECT_EQ(text[14].substr(text[14].size() - 10), "0.23, 0.23");
    EXPECT_EQ(text[15].substr(0, 21), "30.000, 735.0, 98.0, ");
    EXPECT_EQ(text[15].substr(text[15].size() - 10), "0.22, 0.22");

    panel.ExportToExcel();
    const test::XlsxReader book(Temp("LoadRatioResults.xlsx"));
    EXPECT_EQ(book.Cell("A1").text, "ORVEX: Load Ratio Module");
    EXPECT_EQ(book.Cell("A2").text, "KV7: Corrin Haulage");
    EXPECT_EQ(book.Cell("I10").text, "LANE6"); // over its shear column
    EXPECT_EQ(std::stod(book.Cell("A16").text), 30);
    EXPECT_EQ(book.Cell("A16").format, "0.000");
    EXPECT_EQ(std::stod(book.Cell("B16").text), 735);
    EXPECT_EQ(book.Cell("B16").format, "0.0");
    EXPECT_EQ(std::stod(book.Cell("H16").text), 0.22);
    EXPECT_EQ(book.Cell("H16").format, "0.00");

    // Ad hoc 10 m with DLA and dead load. Kavari: 1.2 from the demo curve (10.8 Hz), 294
    // and 117.6. HS20 at NAASRA 1.3: 571.98908 and 297.61615; phi 11 for beams:
    // (294 + 10 x 571.98908 / 11) / (571.98908 x (10 / 11 + 1)) = 0.7454,
    // (117.6 + 10 x 297.61615 / 11) / (297.61615 x (10 / 11 + 1)) = 0.6832.
    // LANE6 takes no DLA on either side and no dead load: 245 / 975, 98 / 390.
    panel.includeDLA = true;
    panel.includeDeadLoad = true;
    ui.Answer(vbYes); // the workbook may still be open
    const std::optional<AdHocDisplay> d = panel.CalculateAdHocRatios("10");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kvMoment, "294.0");
    EXPECT_EQ(d->kvShear, "117.6");
    ASSERT_EQ(d->columns.size(), 3u);
    EXPECT_EQ(d->columns[0].name, "HS20 (2)");
    EXPECT_EQ(d->columns[0].momentRatio, "0.75");
    EXPECT_EQ(d->columns[0].shearRatio, "0.68");
    EXPECT_EQ(d->columns[1].name, "T44 (2)");
    EXPECT_EQ(d->columns[2].name, "LANE6 (4)");
    EXPECT_EQ(d->columns[2].momentRatio, "0.25");
    EXPECT_EQ(d->columns[2].shearRatio, "0.25");
    EXPECT_EQ(*d->note,
              "DLA SYMBOLS:  (1) Default Curve;  (2) NAASRA 1976;  (3) AUSTROADS 1992;  (4) None (6) Fixed at 0.3");

    // Close: the range with the ad-hoc span as its first span, the lists and the reduced
    // loads as ticked; the result files go.
    panel.Close();
    EXPECT_EQ(
        ReadAllLines(Temp("LoadRatio Settings.txt")),
        (std::vector<std::string>{
            "\"LOADRATIO Module: User Defined Settings\"", "\"Standard Design Vehicles\"",
            "\"HS20 - HS20-44 truck  [DLA Type = NAASRA]\"",
            "\"T44 - T44 truck, 1992 bridge design code  [DLA Type = AUSTROADS]\"", "\"Standard Vehicle Envelopes\"",
            "\"LANE6 - Lane load of 6 kN/m with a 360 kN group\"", "\"Use Reduced Axle Width Option (=1)\"", "\"1\"",
            "\"Span Range (1=Standard  2=Range  3=Single)\"", " 2 ", "\"Range Lengths (Start, End, Increment - m)\"",
            " 10 " + std::string(10, ' ') + " 30 " + std::string(10, ' ') + " 10 "}));
    for (const char* gone : {"VehicleRatios.html", "LoadRatioResults.txt", "LoadRatioResults.xlsx"})
        EXPECT_FALSE(std::filesystem::exists(Temp(gone))) << gone;
}

} // namespace
} // namespace orvex
