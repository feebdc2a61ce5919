// The load-ratio reports: golden pages and text file written by hand from the report
// layout, the split into two pages, the texts of the options, legends and labels, and a
// failed write that leaves nothing behind.
#include "vehicles/load_ratio_reports.h"

#include "vehicles/load_ratio_fixture.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using test::KV;

// Ends every element with CRLF, the last one too, so the result can be compared with a whole
// report file. An empty element becomes a blank line, and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

class LoadRatioReports : public test::LoadRatioTest {
protected:
    // Adds the job fields that the headings are built from to the fixture's input. No span is
    // passed on, so the runs use the fixture's default span, which the reports print as 10.000.
    SimpleStudyInput JobInput(std::vector<ComparisonRow> rows)
    {
        SimpleStudyInput in = Input(std::move(rows));
        in.job.CompanyName = "Corrin Haulage";
        in.job.KVNumber = "KV123";
        in.job.KVVDescription = "Twin ten";
        return in;
    }
};

// Both files are compared whole, so a changed space, tag order or line ending in the layout fails
// here, not just a wrong figure.
TEST_F(LoadRatioReports, OnePageAndTheTextFileWithDLA)
{
    // Kavari on 10 m with the curve's 1.2: 432.18 x 1.2 = 518.616, 184.24 x 1.2 = 221.088.
    // P100 at 1.3: 325 and 130, ratios 1.5957 and 1.7007.
    // TWIN: axles 220.5 and 94, 10 kN/m adds 125 and 50; at 1.3: 449.15 and 187.2, ratios
    // 1.1547 and 1.1810.
    SimpleStudyInput in = JobInput({{"P100", "1"}, {"TWIN", "1"}});
    in.includeDLA = true;
    const SimpleStudyResult r = CalcSimpleSpanLoadRatios(in);
    ASSERT_TRUE(r.completed);

    // The rule crosses the whole table: span, moment and shear take three cells and each design
    // vehicle two, so two vehicles give 3 + 2 x 2 = 7.
    const std::string rule = "<tr>\r\n    <td colspan=\"7\"><hr></td>\r\n</tr>\r\n";
    // The page rounds 518.616 to 518.6 and 221.088 to 221.1. The ratios come from the unrounded
    // effects: 518.616 / 325 = 1.5957, shown as 1.60. The legend carries one (5) entry per design
    // column, hence the repeat.
    const std::string page =
        Joined({"<html>", "<head>", "<title>ORVEX4.0.0:  Load Ratio Module</title>", "</head>",
                "<body bgcolor=\"white\">", "<p align=\"center\"><center><strong><h3>",
                "KV123:&nbsp;&nbsp;Corrin Haulage</h3></strong>", "</center></p>",
                "<strong><center>Twin ten</strong></center>",
                "<br><strong><center>Moment & Shear Ratios</strong></center><br>",
                "<center><h5>(DL not included: Full axle widths used: DLA applied: Vehicle Factor = 1.0)</h5></center>",
                "<p>", "<table border=\"0\" width=\"100%\">"}) +
        rule +
        Joined({"<tr>", "    <td align=\"center\"><h4>Span</td></h4>",
                "    <td align=\"center\" colspan=\"2\"><h4>KV VEHICLE (1)</td></h4>",
                "    <td align=\"center\" colspan=\"2\"><h4>P100 (5)</td></h4>",
                "    <td align=\"center\" colspan=\"2\"><h4>TWIN (5)</td></h4>", "</tr>", "<tr>",
                "    <td align=\"center\"><h5>(m)</td></h5>", "    <td align=\"center\"><h5>M (k.Nm)</td></h5>",
                "    <td align=\"center\"><h5>V (kN)</td></h5>", "    <td align=\"center\"><h5>Momt</td></h5>",
                "    <td align=\"center\"><h5>Shear</td></h5>", "    <td align=\"center\"><h5>Momt</td></h5>",
                "    <td align=\"center\"><h5>Shear</td></h5>", "</tr>"}) +
        rule +
        Joined({"<tr>", "    <td align=\"center\"><h5>10.000</td></h5>", "    <td align=\"center\"><h5>518.6</td></h5>",
                "    <td align=\"center\"><h5>221.1</td></h5>", "    <td align=\"center\"><h5>1.60</td></h5>",
                "    <td align=\"center\"><h5>1.70</td></h5>", "    <td align=\"center\"><h5>1.15</td></h5>",
                "    <td align=\"center\"><h5>1.18</td></h5>", "</tr>"}) +
        rule +
        Joined({"</table>",
                "<center><h5>DLA SYMBOLS:  (1) Default ORVEX Curve;  (2) NAASRA 1976; (3) AUSTROADS 1992; (5) User DLA "
                "= 1.3; (5) User DLA = 1.3</h5></center>",
                "</body>", "</html>"});
    EXPECT_EQ(test::TempInstall::Read(Temp("VehicleRatios.html")), page);
    // Two design columns fit on the vehicle page, so the second page must not be created.
    EXPECT_FALSE(std::filesystem::exists(Temp("EnvelopeRatios.html")));

    // The text file has its own wording: a shorter vehicle label, a legend that lists (4) None
    // even without such a column, and an empty field after each name but the last to keep the
    // headings above their pairs of figures.
    const std::string text = Joined({
        "\"ORVEX: Load Ratio Module\"",
        "\"KV123: Corrin Haulage\"",
        "",
        "\"Twin ten\"",
        "",
        "\"Moment & Shear Ratios\"",
        "",
        "\"(DL not included: Full axle widths used: DLA applied: Vehicle Factor = 1.0)\"",
        "",
        " Span, KAVARI, VEH (1), ,P100 (5), ,TWIN (5)",
        " (m), M(kN.m), V(kN), Momt, Shear, Momt, Shear",
        "",
        "10.000, 518.6, 221.1, 1.60, 1.70, 1.15, 1.18",
        "",
        "\"LEGEND for DLA:  (1) Default ORVEX Curve;  (2) NAASRA 1976; (3) AUSTROADS 1992; (4) None; (5) User value = "
        "1.3 (5) User value = 1.3\"",
    });
    EXPECT_EQ(test::TempInstall::Read(Temp("LoadRatioResults.txt")), text);

    // The browser gets the page alone; the text file is written but not opened. With a single page
    // there is no message box either.
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0], (std::vector<std::string>{"browser", Temp("VehicleRatios.html").string()}));
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(LoadRatioReports, FiveColumnsMakeTwoPagesAndEmptyCellsWhereNoRatio)
{
    // One row for each of the fixture's standard spans of 5, 10, 15 and 20 m. The 10 m row
    // supplies the 300 and 100 that ENV1 is compared with.
    test::WriteLines(Db("Design Vehicle Envelopes-ENV1.txt"),
                     {"\"ENV1\",\"Test\"", "\"heading\"", "5, 100, 50, \" \"", "10, 300, 100, \" \"",
                      "15, 600, 150, \" \"", "20, 1000, 200, \" \""});
    // NOBODY is in no library. It keeps its place among the columns but has no ratios.
    SimpleStudyInput in = JobInput({{"P100", "1"}, {"NOBODY", "1"}, {"T44", "1"}, {"HS20", "1"}, {"ENV1", "2"}});
    // A name of blanks counts as empty and drops the heading, along with the KV number that would
    // stand in it.
    in.job.CompanyName = "  ";
    in.useTwoVehicles = true;
    in.secondSameAsFirst = true;
    in.headway = 17;
    // The answer is queued before the run because the box about the two reports comes up inside
    // it.
    ui.Answer(vbOK);
    const SimpleStudyResult r = CalcSimpleSpanLoadRatios(in);
    ASSERT_TRUE(r.completed);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, "NOTE! Two separate reports will be created.");
    EXPECT_EQ(ui.Shown()[0].title, kProgramTitle);

    const std::vector<std::string> page2 = ReadAllLines(Temp("EnvelopeRatios.html"));
    const std::vector<std::string> expectedHead = {
        "<html>",
        "<head>",
        "<title>ORVEX4.0.0:  Load Ratio Module</title>",
        "</head>",
        "<body bgcolor=\"white\">",
        "<strong><center>Two Twin ten vehicles at headway of 17 m</strong></center>"};
    // Must stop the test on failure: the next comparison takes begin() + 6, which would run past
    // the end of a shorter page.
    ASSERT_GT(page2.size(), expectedHead.size());
    EXPECT_EQ(std::vector<std::string>(page2.begin(), page2.begin() + 6), expectedHead);
    // One design column on this page: 3 + 2 x 1 = 5 cells. The first page has the other four, 3 +
    // 2 x 4 = 11.
    EXPECT_NE(std::find(page2.begin(), page2.end(), "    <td colspan=\"5\"><hr></td>"), page2.end());
    EXPECT_NE(std::find(page2.begin(), page2.end(), "    <td align=\"center\" colspan=\"2\"><h4>ENV1</td></h4>"),
              page2.end());
    const std::vector<std::string> page1 = ReadAllLines(Temp("VehicleRatios.html"));
    EXPECT_NE(std::find(page1.begin(), page1.end(), "    <td colspan=\"11\"><hr></td>"), page1.end());
    // The two empty cells are NOBODY's moment and shear ratios.
    EXPECT_EQ(std::count(page1.begin(), page1.end(), "    <td align=\"center\"><h5></td></h5>"), 2);

    // The text file holds every column; NOBODY's ratios are empty cells.
    const std::vector<std::string> text = ReadAllLines(Temp("LoadRatioResults.txt"));
    // The full layout with one span has 15 lines. The missing company heading and the legend,
    // which is left out without DLA, each take a blank line with them: 15 - 4 = 11.
    ASSERT_EQ(text.size(), 11u);
    EXPECT_EQ(text[1], "\"Two Twin ten vehicles at headway of 17 m\"");
    EXPECT_EQ(text[7], " Span, KAVARI, VEHICLE, ,P100, ,NOBODY, ,T44, ,HS20, ,ENV1");
    // Two trains 17 m apart on 10 m: only one stands on the span at a time.
    // T44 on 10 m has no lane loading: its 1 kN axle gives 2.5 and 1. HS20's lane loading:
    // 9.35 x 100 / 8 + 80.2 x 10 / 4 = 317.375 and 46.75 + 40.1 = 86.85. ENV1: 300 and 100.
    EXPECT_EQ(text[10], "10.000, 432.2, 184.2, 1.73, 1.84, , , 172.87, 184.24, 1.36, 2.12, 1.44, 1.84");

    // The envelope page opens first, so the vehicle page ends in front.
    ASSERT_EQ(launcher.launches.size(), 2u);
    // Element 0 of a launch is the program, element 1 the file it is given.
    EXPECT_EQ(launcher.launches[0][1], Temp("EnvelopeRatios.html").string());
    EXPECT_EQ(launcher.launches[1][1], Temp("VehicleRatios.html").string());
}

TEST_F(LoadRatioReports, AFailedWriteLeavesNoReportAndOpensNothing)
{
    // The fault hits just the text file, yet the page must be gone as well: the reports appear
    // together or not at all.
    SetWriteFault(
        [](const std::filesystem::path& file) { return file.string().find("LoadRatioResults") != std::string::npos; });
    ui.Answer(vbOK);
    CalcSimpleSpanLoadRatios(JobInput({{"P100", "1"}}));
    // The fault is set outside the fixture's own members, so it has to be lifted before the second
    // half, whose writes must succeed.
    SetWriteFault(nullptr);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_NE(ui.Shown()[0].text.find("could not be written"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Temp("VehicleRatios.html")));
    EXPECT_FALSE(std::filesystem::exists(Temp("LoadRatioResults.txt")));
    EXPECT_TRUE(launcher.launches.empty());

    // A browser that does not start is named, with the page.
    launcher.succeed = false;
    ui.Answer(vbOK);
    CalcSimpleSpanLoadRatios(JobInput({{"P100", "1"}}));
    // The list still holds the box from the first half, so the new one is the second.
    ASSERT_EQ(ui.Shown().size(), 2u);
    // rfind from position 0 checks the beginning of the text; what follows the page's path is left
    // open.
    EXPECT_EQ(ui.Shown()[1].text.rfind("The program \"browser\" could not show the file\r\n" +
                                           Temp("VehicleRatios.html").string() + "\r\n",
                                       0),
              0u)
        << ui.Shown()[1].text;
}

TEST_F(LoadRatioReports, AdHocRunsFillTheDialogAndWriteNothing)
{
    SimpleStudyInput in = JobInput({{"P100", "1"}, {"TWIN", "1"}});
    in.includeDLA = true;
    // This setting turns off the files and the browser; the study itself is still computed, and
    // its result feeds the dialog.
    in.settings.AdHocRatios = true;
    const SimpleStudyResult r = CalcSimpleSpanLoadRatios(in);
    EXPECT_FALSE(std::filesystem::exists(Temp("VehicleRatios.html")));
    EXPECT_FALSE(std::filesystem::exists(Temp("LoadRatioResults.txt")));
    EXPECT_TRUE(launcher.launches.empty());
    const AdHocDisplay d = BuildAdHocDisplay(in, r);
    EXPECT_EQ(d.kvMoment, "518.6");
    EXPECT_EQ(d.kvShear, "221.1");
    ASSERT_EQ(d.columns.size(), 2u);
    EXPECT_EQ(d.columns[0].name, "P100 (5)");
    EXPECT_EQ(d.columns[0].momentRatio, "1.60");
    EXPECT_EQ(d.columns[1].shearRatio, "1.18");
    EXPECT_EQ(*d.kvLabel, "KV VEH (1)");
    // The note has one (5) entry per column. It also ends with (6) although neither column here
    // carries that symbol, unlike the page legend.
    EXPECT_EQ(*d.note, "DLA SYMBOLS:  (1) Default Curve;  (2) NAASRA 1976;  (3) AUSTROADS 1992;  (5) User DLA = 1.3;  "
                       "(5) User DLA = 1.3 (6) Fixed at 0.3");
    in.includeDLA = false;
    // The study is run again so that input and result agree about DLA. Without DLA the label is
    // absent, not an empty string.
    EXPECT_FALSE(BuildAdHocDisplay(in, CalcSimpleSpanLoadRatios(in)).kvLabel);
}

TEST(LoadRatioTexts, OptionsVehicleLinesLabelsAndLegends)
{
    // The 0.9 is passed but not switched on, so the text shows 1.0.
    EXPECT_EQ(LoadRatioOptionsText(false, false, false, false, 0.9),
              "(DL not included: Full axle widths used: DLA not applied: Vehicle Factor = 1.0)");
    // A factor below 1 is written without its leading zero, whereas a headway of 0.5 keeps it.
    EXPECT_EQ(LoadRatioOptionsText(true, true, true, true, 0.9),
              "(DL included: Reduced axle widths used: DLA applied: Vehicle Factor = .9)");

    // The description is used untrimmed, hence the two spaces after Crane. With the second vehicle
    // the same as the first, the other name is ignored.
    EXPECT_EQ(LoadRatioVehicleLine("Crane ", true, true, 17, "x"), "Two Crane  vehicles at headway of 17 m");
    EXPECT_EQ(LoadRatioVehicleLine("Crane", true, false, 0.5, "Dolly"), "Crane and Dolly at headway of 0.5 m");
    EXPECT_EQ(LoadRatioVehicleLine("Crane", false, true, 17, "Dolly"), "Crane");
    // A blank description gives no line at all, even with two vehicles.
    EXPECT_EQ(LoadRatioVehicleLine("  ", true, true, 17, "Dolly"), "");

    struct Label {
        bool dla;
        double kv;
        const char *page, *text, *adHoc;
    };
    // The Kavari setting picks the symbol: 0 means the curve, (1); a positive value is the user's
    // factor, (0); a negative one has no symbol. The last dialog label keeps its trailing space.
    const Label labels[] = {{false, 0, "KV VEHICLE", "VEHICLE", nullptr},
                            {true, 0, "KV VEHICLE (1)", "VEH (1)", "KV VEH (1)"},
                            {true, 1.25, "KV VEHICLE (0)", "VEH (0)", "KV VEH (0)"},
                            {true, -1, "KV VEHICLE", "KV VEHICLE", "KV VEH "}};
    for (const Label& l : labels) {
        EXPECT_EQ(PageKVLabel(l.dla, l.kv), l.page);
        EXPECT_EQ(TextKVLabel(l.dla, l.kv), l.text);
        // AdHocKVLabel takes no DLA flag, so the row without DLA has nothing to compare.
        if (l.adHoc) {
            EXPECT_EQ(AdHocKVLabel(l.kv), l.adHoc);
        }
    }

    // Two envelopes on one page; (6) once per page; a user Kavari factor of 1.25.
    EXPECT_EQ(
        PageDLALegend({"E1 (4)", "E2 (4)", "A160 (6)", "A160 (6)"}, 1.25, 1.3),
        "DLA SYMBOLS:  (0) User DLA = 1.25;  (2) NAASRA 1976; (3) AUSTROADS 1992; (4) None; (4) None (6) Fixed at 0.3");
    // The text legend repeats (6) for every such column, where the page legend gives it once.
    EXPECT_EQ(
        TextDLALegend({"X (5)", "A160 (6)", "A160 (6)"}, 1.25, 1.4),
        "LEGEND for DLA:  (0) User value = 1.25;  (2) NAASRA 1976; (3) AUSTROADS 1992; (4) None; (5) User value = "
        "1.4 (6) Fixed at 0.3 (6) Fixed at 0.3");
    // A negative Kavari factor drops the first entry, and (4) is left out because no column
    // carries it.
    EXPECT_EQ(PageDLALegend({"T44 (2)"}, -1, 1.3), "DLA SYMBOLS:  (2) NAASRA 1976; (3) AUSTROADS 1992");

    EXPECT_EQ(RatioText(std::nullopt), "");
    // As a double, 1.005 lies slightly below its decimal value, so plain formatting to two places
    // would give 1.00.
    EXPECT_EQ(RatioText(1.005), "1.01");
    // 0.125 is an exact tie; rounding halves to even would give 0.12.
    EXPECT_EQ(RatioText(0.125), "0.13");
}

TEST(LoadRatioTexts, TableRulesSpanTheirCells)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "orvex-rule-test.html";
    {
        // The inner block destroys the writer, and so closes the file, before it is read back.
        TextFileWriter w(file);
        for (int columns : {0, 1, 4, 5, 6, 9}) WriteRatioTableRule(w, columns, true);
        for (int columns : {0, 1, 8, 9}) WriteRatioTableRule(w, columns, false);
    }
    std::vector<std::string> spans;
    // Takes the two characters after the first quote, so a one-digit span keeps its closing quote,
    // as in 5".
    for (const std::string& line : ReadAllLines(file))
        if (line.find("colspan") != std::string::npos) spans.push_back(line.substr(line.find('"') + 1, 2));
    std::filesystem::remove(file);
    // With true, the width is 3 + 2 x columns up to 13: 1 gives 5, 4 gives 11, and 5 or more stay
    // at 13. With false, 1 gives 3 and 8 gives 10, where it stops. A count of 0 takes the full
    // width in both cases.
    EXPECT_EQ(spans, (std::vector<std::string>{"13", "5\"", "11", "13", "13", "13", "10", "3\"", "10", "10"}));
}

} // namespace
} // namespace orvex
