/*
 * Checks the HTML page that PrintStructure builds from the global plan record, span groups, moment
 * capacities and distribution factors, and how it hands that page to the browser. Small helpers
 * build the expected markup, so a test can compare the whole page or search it for a fragment. The
 * fixture points the output at a temporary folder and records browser launches instead of relying
 * on a real browser. A test fills the globals with SimplySupported, changes what it needs, calls
 * PrintStructure and then reads Structure.html back.
 */
#include "platform/record_file.h"
#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "store/settings.h"
#include "store/structure.h"
#include "structures/structure_report.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvex {
namespace {

// Ends every line with CRLF, the last one included, so fragments can be joined with + and no
// separator. A missing line break would make the comparison fail.
std::string Page(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::string Head(const std::string& plan)
{
    // The version comes from the program itself, so the expected title stays right when the
    // version number changes.
    const ProgramVersion v = Version();
    return Page({"<html>", "<head>",
                 "<title>ORVEX" + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                     std::to_string(v.revision) + ":  Structure Data Report - " + plan + "</title>",
                 "</head>", "<body bgcolor=\"white\">"});
}

// An empty value still gives a third cell with nothing in it, as the Legal Vehicle row shows. That
// is different from RowNoValue, where the third cell is missing altogether.
std::string Row(const std::string& label, const std::string& value)
{
    return Page({"<tr>", "    <td valign=\"top\">" + label + "</td>", "    <td valign=\"top\">&nbsp;:&nbsp;</td>",
                 "    <td valign=\"top\">" + value + "</td>", "</tr>"});
}
// Expected for a type code that has no text of its own: the label and the colon are written, but
// no value cell follows.
std::string RowNoValue(const std::string& label)
{
    return Page(
        {"<tr>", "    <td valign=\"top\">" + label + "</td>", "    <td valign=\"top\">&nbsp;:&nbsp;</td>", "</tr>"});
}
// The width is passed in because the tables differ: 7 for spans, 5 for distribution factors and 9
// for moments. The simply supported moment table uses 9 too, though it has only four columns.
std::string Rule(int columns)
{
    return Page({"<tr>", "    <td colspan=\"" + std::to_string(columns) + "\"><hr></td>", "</tr>"});
}
// C is the cell of the span, distribution factor and simply supported moment tables. CT adds top
// alignment and is the cell of the continuous moment tables. The two strings never match each
// other, so a search for one skips cells of the other kind.
std::string C(const std::string& v) { return "    <td align=\"center\">" + v + "</td>\r\n"; }
std::string CT(const std::string& v) { return "    <td align=\"center\" valign=\"top\">" + v + "</td>\r\n"; }

class StructureReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gDefaults = ProgramDefaults{};
        gDefaults.TempDir = install.temp.string();
        // The setting holds a program and an option, which lets the launch check show that the two
        // are passed on as separate arguments.
        gDefaults.Browser = "browser --new";
        // This label turns up inside the moment table headings, as M(140% O/L).
        gDefaults.WkOverStressLabel = "140% O/L";
        // The plan data is global, so what an earlier test left behind has to go before the next
        // one starts.
        ResetPlanRecord();
    }
    std::string Written() { return test::TempInstall::Read(install.temp / "Structure.html"); }

    // A simply supported two-lane bridge of one span group and one capacity set.
    void SimplySupported()
    {
        gPlan.PlanNo = "1234";
        gPlan.StructureName = "Kelly Creek <old>";
        gPlan.RoadNo = "12";
        gPlan.RoadName = "Main Rd";
        gPlan.Location = "2 km N of X (GPS -33.5, 151.2)";
        gPlan.TypeCW = 0;
        gPlan.TypeRestriction = 0;
        gPlan.Span1Node = "A01";
        gPlan.TypeSupport = 1;
        gPlan.KFactorFlag = 0;
        gPlan.OneCapacitySet = true;
        gPlan.NumSpans = 2;
        gPlan.NumGroups = 1;
        gPlan.DesignYear = "1965";
        gPlan.DesignVehicle = "T44";
        // Printed as a percentage, 57. In double arithmetic 0.57 * 100 falls just short of 57, so
        // cutting off the decimals instead of rounding would print 56.
        gPlan.DesignVehFactor = 0.57;
        gPlan.LegalVehicle = "";
        gPlan.TypeStructure = 1;
        gPlan.TypeGirder = 1;
        gPlan.TypeMaterial = 1;
        gPlan.Skew = 12.5;
        gPlan.KerbWidth = 7.3;
        gPlan.BarrierWidth = 0;
        gPlan.VertClearance = 0;
        gPlan.CheckWorkingStress = true;
        gPlan.Comments = "*R=500<CR>";
        // Groups are counted from 1, so slot 0 is only padding and one group needs a vector of
        // two.
        gSpanGroups.assign(2, SpanGroup{});
        // The field order is not the column order. The first field is the number of spans, the
        // second the length, the third and fourth the girder spacings, and the last is the dynamic
        // load allowance, which is printed fourth. The fifth field has no column.
        gSpanGroups[1] = SpanGroup{2, 15.25, 1.5, 0, 0, "[B]", 0};
        // The first index is the span group, 0 to 1, and the second is the capacity set, 1 to 2.
        // Both sets have room even though this plan uses one.
        gSSCapacities.ReDim({{0, 1}, {1, 2}});
        // The fields are working, ultimate and overstress moment, but the page prints overstress
        // before ultimate: 1200, 1680, 2100.5.
        gSSCapacities(1, 1) = SSCapacity{1200, 2100.5, 1680};
        // Only the padding slot 0 exists, so there are no factors to print and the page leaves
        // that section out.
        gPlanDFs.assign(1, DistFactor{});
    }

    test::TempInstall install;
    ScriptedUi ui;
    RecordingLauncher launcher;
};

TEST_F(StructureReportTest, SimplySupportedStructureGivesTheWholePage)
{
    SimplySupported();
    ASSERT_TRUE(PrintStructure());
    // The page has two rows named Type of Structure: the first comes from TypeSupport, the second
    // from TypeStructure. The material is printed as text alone, while the structure and girder
    // types show their code in front. With a single capacity set the second set reads NA.
    const std::string expected =
        Head("1234") +
        Page({"<table border=\"0\">", "<tr>", "    <td valign=\"top\"><h3>Structure No.</h3></td>",
              "    <td valign=\"top\">&nbsp;:&nbsp;</td>", "    <td valign=\"top\"><h3>1234</h3></td>", "</tr>",
              "<br>"}) +
        Row("Structure Name", "Kelly Creek <old>") + Page({"</table>", "<br><hr><br>", "<table border=\"0\">"}) +
        Row("Road No.", "12") + Row("Road Name", "Main Rd") + Row("Location", "2 km N of X (GPS -33.5, 151.2)") +
        Page({"</table>", "<br>", "<table border=\"0\">"}) + Row("Type of Carriageway", "0 (Undivided)") +
        Row("Type of Restriction", "0 (None)") + Row("Node associated with Span 1", "A01") +
        Row("Type of Structure", "Simply Supported") +
        Row("No. of Moment Capacity Sets", "Single Moment Capacity Set") + Row("2nd Capacity Set", "NA") +
        Page({"</table>", "<br><br>", "<h3>STRUCTURE DATA</h3>", "<table border=\"0\">"}) + Row("No. of Spans", "2") +
        Row("Design Year", "1965") + Row("Design Vehicle", "T44") + Row("% Design Vehicle", "57") +
        Row("Legal Vehicle", "") + Page({"</table>", "<br>", "<table border=\"0\">"}) +
        Row("Type of Structure", "1 (Bridge)") + Row("Type of Girder", "1 (Beam)") + Row("Type of Material", "PSC") +
        Page({"</table>", "<br>", "<table border=\"0\">"}) + Row("Skew (Degrees)", "12.5") +
        Row("Kerb-kerb Width (m)", "7.3") + Row("Barrier Width (m)", "0") + Row("O/Head Clearance", "0") +
        Page({"</table>", "<br>", "<p>Serviceability check required</p>", "<table border=\"0\">"}) +
        Row("Comments", "*R=500<CR>") +
        Page({"</table>", "<br><br><br><br><br><br><br><br><br><br><br><br>", "<h3>SPAN DATA</h3>",
              "<table border=\"0\" width=\"75%\">"}) +
        Rule(7) + "<tr>\r\n" + C("Span<br>Group<br>No.") + C("No.<br>Spans/<br>Group") + C("Span<br>Length<br>(m)") +
        C("Dyn.<br>Load<br>Allw") + C("Girder<br>Spacing1<br>(m)") + C("Girder<br>Spacing2<br>(m)") +
        C("Comments<br>and<br>Notes") + "</tr>\r\n" + Rule(7) + "<tr>\r\n" + C("1") + C("2") + C("15.25") + C("0") +
        C("1.5") + C("0") + C("[B]") + "</tr>\r\n" + Rule(7) + "</table>\r\n" +
        Page({"<br><br>", "<h3>MOMENT CAPACITY DATA (kN.m)</h3>",
              "<table border=\"0\" cellpadding=\"5\" width=\"60%\">"}) +
        Rule(9) + "<tr>\r\n" + C("Span") + C("M(work)") + C("M(140% O/L)") + C("M(ult)") + "</tr>\r\n" + Rule(9) +
        "<tr>\r\n" + C("1") + C("1200") + C("1680") + C("2100.5") + "</tr>\r\n" + Rule(9) + "</table>\r\n" +
        Page({"</body>", "</html>"});
    EXPECT_EQ(Written(), expected);
    ASSERT_EQ(launcher.launches.size(), 1u);
    // The browser setting is split at the blank, and the page path is added as the last argument.
    EXPECT_EQ(launcher.launches[0],
              (std::vector<std::string>{"browser", "--new", (install.temp / "Structure.html").string()}));
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(StructureReportTest, ContinuousStructureWithTwoGroupsAndTwoSets)
{
    SimplySupported();
    gPlan.TypeSupport = 0;
    gPlan.NumGroups = 2;
    gPlan.OneCapacitySet = false;
    gPlan.SecondSetPurpose = true;
    gSpanGroups.assign(3, SpanGroup{});
    gSpanGroups[1] = SpanGroup{1, 20, 2, 2, 0, "", 0.3};
    gSpanGroups[2] = SpanGroup{2, 25.5, 2, 2, 0, "[HL]", 0.3};
    // The indexes are group 0 to 2, section 1 to 11 and capacity set 1 to 2, with group 0 again
    // unused.
    gContCapacities.ReDim({{0, 2}, {1, 11}, {1, 2}});
    // The first field, 1000 * s + g, marks the set and the group: group 2 of set 2 gives 2002, and
    // the same group in set 1 gives 1002. The cast is needed because braces don't allow an int
    // variable to narrow to double.
    for (int g = 1; g <= 2; ++g)
        for (int k = 1; k <= 11; ++k)
            for (int s = 1; s <= 2; ++s)
                gContCapacities(g, k, s) = ContCapacity{
                    static_cast<double>(1000 * s + g), 100.0 * k, -50.0 * k, 200.0 * k, -75.5, 150.0 * k, -60.0};
    ASSERT_TRUE(PrintStructure());
    const std::string page = Written();
    EXPECT_NE(page.find(Row("Type of Structure", "Continuous") +
                        Row("No. of Moment Capacity Sets", "Two Moment Capacity Sets") +
                        Row("2nd Capacity Set", "Used for 5kph check")),
              std::string::npos);
    // Group 2, section 1 of set 2: the group number in the first section's row only.
    const std::string group2 = Rule(9) + "<tr>\r\n" + CT("2") + CT("1") + CT("200") + CT("-75.5") + CT("100") +
                               CT("-50") + CT("150") + CT("-60") + CT("2002") + "</tr>\r\n<tr>\r\n" + CT("") + CT("2");
    // The search below starts at this heading, so a row in the first set's table can't satisfy it.
    const size_t second = page.find("<h3>SECOND MOMENT CAPACITY SET  (kN.m)</h3>");
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(page.find(group2, second), std::string::npos);
    EXPECT_NE(page.find("    <td colspan=\"2\" align=\"center\" valign=\"top\">M(140% O/L)</td>"), std::string::npos);
    // 2 groups x 11 sections x 2 sets of data rows, each with its section number cell.
    size_t rows = 0;
    // Only the section number can fill a cell with exactly 11, since none of the moments set above
    // has that value. Counting these cells therefore counts complete groups, 2 groups in 2 sets.
    for (size_t at = page.find(CT("11")); at != std::string::npos; at = page.find(CT("11"), at + 1)) ++rows;
    EXPECT_EQ(rows, 4u);
    EXPECT_NE(page.find(C("2") + C("2") + C("25.5") + C("0.3") + C("2") + C("2") + C("[HL]")), std::string::npos);
}

TEST_F(StructureReportTest, StructureWithoutGroupsAndTwoSets)
{
    SimplySupported();
    // The vectors filled by SimplySupported still hold group 1, so it is this count, not their
    // size, that leaves the tables empty.
    gPlan.NumGroups = 0;
    gPlan.OneCapacitySet = false;
    gPlan.SecondSetPurpose = false;
    ASSERT_TRUE(PrintStructure());
    const std::string page = Written();
    // With no groups the span section and the first moment section say that nothing was entered,
    // while the second set still gets its heading row and rules with no data between them.
    const std::string tail =
        Page({"</table>", "<br><br>", "<h3>SPAN DATA</h3>", "<table border=\"0\" width=\"100%\">", "<tr>",
              "    <td>No span data entered</td>", "</tr></table>", "<br><br>", "<h3>MOMENT CAPACITY DATA (kN.m)</h3>",
              "<table border=\"0\" width=\"100%\">", "<tr>", "    <td>No moments entered</td>", "</tr></table>",
              "<h3>SECOND MOMENT CAPACITY SET  (kN.m)</h3>", "<table border=\"0\" cellpadding=\"5\" width=\"60%\">"}) +
        Rule(9) + "<tr>\r\n" + C("Span") + C("M(work)") + C("M(140% O/L)") + C("M(ult)") + "</tr>\r\n" + Rule(9) +
        "</table>\r\n</body>\r\n</html>\r\n";
    // Without this check a page shorter than the tail would make the unsigned subtraction below
    // wrap round, and substr would throw.
    ASSERT_GE(page.size(), tail.size());
    EXPECT_EQ(page.substr(page.size() - tail.size()), tail);
    EXPECT_NE(page.find(Row("2nd Capacity Set", "Used to check 2nd girder")), std::string::npos);
    EXPECT_EQ(page.find("DISTRIBUTION FACTORS"), std::string::npos);
}

TEST_F(StructureReportTest, DistributionFactorsFollowTheSpanTable)
{
    SimplySupported();
    // Slot 0 is padding here as well, so three slots give two printed rows.
    gPlanDFs.assign(3, DistFactor{});
    gPlanDFs[1] = DistFactor{2.5, 4, 0.55, 0.6, 0.7};
    gPlanDFs[2] = DistFactor{3.0, 8, 0.5, 0.52, 0.65};
    ASSERT_TRUE(PrintStructure());
    // Starts with the closing rule of the seven-column span table, which ties the factors to the
    // place right after it.
    const std::string expected =
        Rule(7) + "</table>\r\n" +
        Page({"<br><br>", "<h3>STRUCTURE DISTRIBUTION FACTORS</h3>", "<table border=\"0\" width=\"65%\">"}) + Rule(5) +
        "<tr>\r\n" + C("Axle Width<br>(m)") + C("No. of<br>Tyres") + C("DF1") + C("DF2") + C("DF3") + "</tr>\r\n" +
        Rule(5) + "<tr>\r\n" + C("2.5") + C("4") + C("0.55") + C("0.6") + C("0.7") + "</tr>\r\n<tr>\r\n" + C("3") +
        C("8") + C("0.5") + C("0.52") + C("0.65") + "</tr>\r\n" + Rule(5) + "</table>\r\n<br><br>\r\n";
    EXPECT_NE(Written().find(expected), std::string::npos);
}

TEST_F(StructureReportTest, CodesWithoutLiteralsLeaveTheValueCellOut)
{
    struct Case {
        int16_t restriction, girder, material, structure, cw;
        std::string restrictionRow, girderRow, materialRow;
    };
    // The first case uses codes that have no text, 4 for restriction, 8 for girder and 6 for
    // material. The other two use codes on either side of such gaps.
    const std::vector<Case> cases = {
        {4, 8, 6, 5, 4, RowNoValue("Type of Restriction"), RowNoValue("Type of Girder"),
         RowNoValue("Type of Material")},
        {8, 9, 10, 0, 3, Row("Type of Restriction", "8 (Bypass)"), Row("Type of Girder", "9 (NT)"),
         Row("Type of Material", "RC+Steel")},
        {9, 7, 5, 4, 2, Row("Type of Restriction", "9 (No Access)"), Row("Type of Girder", "7 (Plank)"),
         Row("Type of Material", "Masonry")},
    };
    for (const Case& c : cases) {
        // Refilled for each case, so nothing but the five codes differs between the pages.
        SimplySupported();
        gPlan.TypeRestriction = c.restriction;
        gPlan.TypeGirder = c.girder;
        gPlan.TypeMaterial = c.material;
        gPlan.TypeStructure = c.structure;
        gPlan.TypeCW = c.cw;
        ASSERT_TRUE(PrintStructure());
        const std::string page = Written();
        EXPECT_NE(page.find(c.restrictionRow), std::string::npos) << c.restriction;
        EXPECT_NE(page.find(c.girderRow), std::string::npos) << c.girder;
        EXPECT_NE(page.find(c.materialRow), std::string::npos) << c.material;
    }
    // Each print replaces the file, so this reads the page of the last case, whose structure code
    // is 4.
    EXPECT_NE(Written().find(Row("Type of Structure", "4 (Armco)")), std::string::npos);
}

TEST_F(StructureReportTest, KFactorAnalysisWithTwoSetsAndExcludedVehicleFactor)
{
    SimplySupported();
    // The K-factor setting overrides the capacity set wording: the row reads K-Factor Analysis and
    // the second set NA, although OneCapacitySet is false. The second moment table is printed all
    // the same.
    gPlan.KFactorFlag = 1;
    gPlan.OneCapacitySet = false;
    gPlan.ExcludeVehFactor = true;
    gPlan.CheckWorkingStress = false;
    gPlan.DesignVehFactor = 1;
    gSSCapacities(1, 2) = SSCapacity{900, 1500, 1260};
    ASSERT_TRUE(PrintStructure());
    const std::string page = Written();
    EXPECT_NE(page.find(Row("No. of Moment Capacity Sets", "K-Factor Analysis") + Row("2nd Capacity Set", "NA") +
                        Row("Vehicle Reduction Factor", "Exclude from analysis") + "</table>\r\n"),
              std::string::npos);
    EXPECT_NE(page.find(Row("% Design Vehicle", "100")), std::string::npos);
    EXPECT_NE(
        page.find("<p>Serviceability check not required</p>\r\n<p>Exclude vehicle factor from the analysis</p>\r\n"),
        std::string::npos);
    const size_t second = page.find("<h3>SECOND MOMENT CAPACITY SET  (kN.m)</h3>");
    ASSERT_NE(second, std::string::npos);
    // Set 2 was filled as 900, 1500, 1260 and appears with the last two swapped, as in the first
    // table.
    EXPECT_NE(page.find("<tr>\r\n" + C("1") + C("900") + C("1260") + C("1500") + "</tr>", second), std::string::npos);
}

TEST_F(StructureReportTest, FailuresAreReportedAndNothingIsOpened)
{
    SimplySupported();
    launcher.succeed = false;
    ui.Answer(vbOK);
    // The result tells whether the page was written, not whether it was opened, so a failed launch
    // still returns true and leaves the file in place.
    EXPECT_TRUE(PrintStructure());
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    // rfind with position 0 can match only at the very start, so this tests the opening words of
    // the message.
    EXPECT_EQ(ui.MessageTexts()[0].rfind(
                  "Your web Browser may not be properly specified or one or more files may be missing\r\n", 0),
              0u);
    EXPECT_NE(ui.MessageTexts()[0].find("\r\n" + (install.temp / "Structure.html").string() + "\r\n"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(install.temp / "Structure.html"));

    launcher.succeed = true;
    // Drops the failed launch recorded above, so the empty check at the end speaks only for the
    // two writes that fail.
    launcher.launches.clear();
    // This folder is never created, so the page can't be written. The message has to name the
    // path, and no launch may follow.
    gDefaults.TempDir = (install.temp / "missing").string();
    ui.Answer(vbOK);
    EXPECT_FALSE(PrintStructure());
    EXPECT_NE(ui.MessageTexts().back().find("could not be written to the file " + (install.temp / "missing").string()),
              std::string::npos);
    // An empty folder setting has a message of its own and also returns false.
    gDefaults.TempDir = "";
    ui.Answer(vbOK);
    EXPECT_FALSE(PrintStructure());
    EXPECT_NE(ui.MessageTexts().back().find("no temporary-files folder (TempDir)"), std::string::npos);
    EXPECT_TRUE(launcher.launches.empty());
}

} // namespace
} // namespace orvex
