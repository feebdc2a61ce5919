/*
 * Checks the HTML page AllBridges.html that PrintReportAllBridges writes, by comparing it with
 * hand-written rows. Each test first sets the job, vehicle and route globals, then fills a
 * SectionResults with restricted and passed records, prints, and reads the page back. The two-way
 * tests load their records from an analysis log and compare whole pages; the one-way tests put
 * records straight into the lists and compare the rows of one structure. The expected texts use
 * bare line feeds and go through Crlf or HandPage before the comparison. The report also moves
 * shared state, above all gJobOptions.ForwardPass, which several tests check afterwards.
 */
#include "results/all_bridges.h"
#include "results/all_bridges_rows.h"
#include "results/report_test_support.h"
#include "results/section_results.h"
#include "store/job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvex {
namespace {

using test::Crlf;

using test::LinkRow;
using test::SetRoute;

// Common ground of the tests: a job, a vehicle and the names of the speed levels. The values set
// here reappear in the expected pages, so changing one means changing the rows that show it.
class AllBridges : public test::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // These names replace the analysis' own restriction texts on the page: span 1 of 1001
        // shows "10 kph left lane" and the return pass of 2002 "5 kph down centre".
        gDefaults.M2Label = "10 kph left lane";
        gDefaults.M3Label = "5 kph down centre";
        gJobID.KVNumber = "1234";
        gJobID.CompanyName = "Acme Haulage";
        gJobID.KVVDescription = "Low loader 3 axles";
        gJobID.RouteDescription = "Town - Port";
        gJobOptions.ULF = 1.8;
        gJobOptions.ForwardPass = true;
        // The vehicle's height and width are the second numbers of the clearance and width rows,
        // such as "4.3<br>4.5" and "7.2<br>3.5".
        gCurrentKVV.OverallHeight = 4.5;
        gCurrentKVV.OverallWidth = 3.5;
    }
    // Reads the file at each call, so a test that prints several times gets the page of the latest
    // print.
    std::string Page() const { return ReadPage("AllBridges.html"); }
};

// ---- The whole page of a two-way job, read back from its analysis log -------------------------

const char* const kTitleAndHeads = R"(<table border="1" width="100%">
<tr>
    <td align="center" valign="top" colspan="12">
    <H4>KV1234:&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Acme Haulage
    <br>Low loader 3 axles
    <br>ROUTE R12: Town - Port
    <br><em>Night travel only</em>
 (Vehicle travels in both directions)<br>%SCOPE%
    <br></td></h4>
</tr>
<tr>
    <td align="center" valign="center" rowspan="3"><h5>Struc.<br>No.</h5></td>
    <td align="center" valign="center" rowspan="3"><h5>Design<br>Year&nbsp;&amp;<br>Vehicle</h5></td>
    <td align="center" valign="center" rowspan="3"><h5>Spans<br>&amp;<br>Length</h5></td>
    <td align="center" valign="center" rowspan="3"><h5>Mater'l<br>Type&nbsp;&amp;<br>Spacing</h5></td>
    <td align="center" valign="center" rowspan="3"><h5>Struc.<br>Type&nbsp;&amp;<br>Span</h5></td>
    <td align="center" valign="center" colspan="3"><h5>Girder Capacities</h5></td>
    <td align="center" valign="center" colspan="3"><h5>Kavari Effect</h5></td>
    <td align="center" valign="top" rowspan="3"><h5>Restrictions<br>Notes&nbsp;&amp;<br>Comments</h5></td>
</tr>
<tr>
    <td align="center" valign="center" colspan="2"><h5>M,V,R (kN,kNm)</td></h5>
    <td align="center" valign="center" rowspan="2"><h5>Type of<br>Check</td></h5>
    <td align="center" valign="center" colspan="3"><h5>M,V,R or Ratio</td></h5>
</tr>
<tr>
    <td align="center" valign="top"><h5>Ult/Wk</td></h5>
    <td align="center" valign="top"><h5>5 kph</td></h5>
    <td align="center" valign="top"><h5>1</td></h5>
    <td align="center" valign="top"><h5>2</td></h5>
    <td align="center" valign="top"><h5>3</td></h5>
</tr>
</table>
<table border="0" width="100%">
)";

// The rule stands above each link heading except the first of the page, and once more before the
// table is closed. Like all expected rows it is compared character for character, so blanks and
// line breaks count.
const char* const kRule = R"(<tr>
    <td align="left" valign="center" colspan="13"><hr></td>
</tr>
)";

// The blank row between two structures of a link. AllBridgesRows::Rows also looks for this exact
// text to find where the rows of its structure end.
const char* const kSeparator = R"(<tr>
    <td align="left" valign="center" colspan="13">&nbsp;</td>
</tr>
)";

// The caller passes the whole heading, including the start and end nodes. Lines end in a bare line
// feed here and are converted together with the rest of the expected page.
std::string LinkHeading(const std::string& heading)
{
    return "<tr>\n    <td align=\"left\" valign=\"top\" colspan=\"13\"><strong><br>\n    <h4>" + heading +
           "</h4>\n    </strong></td>\n</tr>\n";
}

// Opens the return pass. It brings its own rule, and the first link of that pass adds another, so
// a page has two rules around this heading.
const char* const kReverseDirection = R"(<tr>
    <td align="left" valign="center" colspan="13"><hr></td>
</tr>
<tr>
    <td align="left" valign="top" colspan="13"><strong><br>
    <h4><font color="Blue">REVERSE DIRECTION</font></h4>
</tr>
)";

// 1001: a simply supported structure of two span groups with its own distribution
// factors, restricted to 10 kph on span 1 and overloaded on span 2.
const char* const kRows1001 = R"(<tr>
    <td align="center" valign="top">
    <h5>1001
    </td>
    <td align="center" valign="top">
    <h5>1975<br>T44
    </td>
    <td align="center" valign="top">
    <h5>2<br>12.5
    </td>
    <td align="center" valign="top">
<h5>RC
    <br>1.8
    </td>
    <td align="center" valign="top">
<h5>Bridge
<br>Beam
    </td>
    <td align="center" valign="top">
<h5>SS
    </td>
    <td align="center" valign="top">
    &nbsp;
    </td>
    <td align="right" valign="top">
    <h5>Girder
<br>WSF =
    </td>
    <td align="left" valign="top">
    <h5> DFs
<br>120%
    </td>
    <td align="center" valign="top"><h5>0.5</td>
    <td align="center" valign="top"><h5>0.55</td>
    <td align="center" valign="top"><h5>0.6</td>
    <td align="center" valign="top">
<h5>[B]
    </td>
</tr>
<tr>
    <td align="center" valign="top" colspan="4">
    &nbsp;
    </td>
    <td align="center" valign="top">
    <h5>Span 1
    </td>
    <td align="center" valign="top">
    <h5>1200
    </td>
    <td align="center" valign="top">
    <h5>1150
    </td>
    <td align="center" valign="top" colspan="2">
    <h5>Mwk
    </td>
    <td align="center" valign="top">
    <h5>1250
    </td>
    <td align="center" valign="top">
    <h5>1180
    </td>
    <td align="center" valign="top">
    <h5>1101
    </td>
    <td align="center" valign="top">
    <h5>10 kph left lane
    </td>
</tr>
<tr>
    <td align="center" valign="top" colspan="3">
    &nbsp;
    </td>
    <td align="center" valign="top">
    <h5>10.00
    &nbsp;
    </td>
    <td align="center" valign="top">
    <h5>Span 2
    </td>
    <td align="center" valign="top">
    <h5>900
    </td>
    <td align="center" valign="top">
    <h5>880
    </td>
    <td align="center" valign="top" colspan="2">
    <h5>Mwk
    </td>
    <td align="center" valign="top">
    <h5>1001
    </td>
    <td align="center" valign="top">
    <h5>950
    </td>
    <td align="center" valign="top">
    <h5>910
    </td>
    <td align="center" valign="top">
    <h5><FONT COLOR="Red">OVERLOADED</FONT>
    </td>
</tr>
)";

// 2002 forwards: a continuous structure without restrictions.
const char* const kRow2002 = R"(<tr>
    <td align="center" valign="top">
    <h5>2002
    </td>
    <td align="center" valign="top">
    <h5>1980<br>T44
    </td>
    <td align="center" valign="top">
<h5>3<br>20
    </td>
    <td align="center" valign="top">
<h5>PSC
<br>2.1
</td>
<td align="center" valign="top">
<h5>Bridge
<br>Beam
    </td>
    <td align="center" valign="top">
<h5>Cont.
    </td>
    <td align="center" valign="top">
    &nbsp;
    </td>
    <td align="right" valign="bottom">
    <h5>All Spans
    </td>
    <td align="center" valign="bottom" colspan="4">
    &nbsp;</td>
    <td align="center" valign="bottom">
    <h5>OK
    </td>
</tr>
)";

// The structure under a 4.3 clearance, too low for the 4.5 vehicle. The number is a parameter
// because the return pass marks it as "3003^" while the rest of the row stays the same.
std::string Row3003(const std::string& number)
{
    return R"(<tr>
    <td align="center" valign="top">
    <h5>)" +
           number + R"(
    </td>
    <td align="center" valign="top" colspan="6">
    &nbsp;
    </td>
    <td align="right" valign="top">
    <h5>VertClr =<br>KVV =
    </td>
    <td align="left" valign="top">
    <h5>4.3<br>4.5
    </td>
    <td align="center" valign="top" colspan="3">
    &nbsp;
    </td>
    <td align="center" valign="top">
    <FONT COLOR="Red">
    <h5>Over Head<br>RESTRICTION</FONT>
    </td>
</tr>
)";
}

// 2002 on the return pass: restricted to 5 kph at section 6 of its hinged span 2.
const char* const kRows2002r = R"(<tr>
    <td align="center" valign="top">
    <h5>2002^
    </td>
    <td align="center" valign="top">
    <h5>1980<br>T44
    </td>
    <td align="center" valign="top">
    <h5>3<br>8
    </td>
    <td align="center" valign="top">
<h5>PSC
    <br>2.1
    </td>
    <td align="center" valign="top">
<h5>Bridge
<br>Beam
    </td>
    <td align="center" valign="top">
<h5>Cont.
    </td>
    <td align="center" valign="top">
    <h5>Hinged
    </td>
    <td align="right" valign="bottom">
<h5>LSF =
    </td>
    <td align="left" valign="bottom">
<h5>1.8
    </td>
    <td align="center" valign="top">&nbsp;</td>
    <td align="center" valign="top">&nbsp;</td>
    <td align="center" valign="top">&nbsp;</td>
    <td align="center" valign="top">
<h5>[HL]
    </td>
</tr>
<tr>
    <td align="center" valign="top" colspan="4">
    &nbsp;
    </td>
    <td align="center" valign="top">
    <h5>Span 2
 - 6
    </td>
    <td align="center" valign="top">
    <h5>1800
    </td>
    <td align="center" valign="top">
    <h5>1750
    </td>
    <td align="center" valign="top" colspan="2">
    <h5>Mult
    </td>
    <td align="center" valign="top">
    <h5>2100
    </td>
    <td align="center" valign="top">
    <h5>1850
    </td>
    <td align="center" valign="top">
    <h5>1761
    </td>
    <td align="center" valign="top">
    <h5>5 kph down centre
    </td>
</tr>
)";

// 1001 on the return pass: passed; its first passed record is that of span 2, shown as "Span 1".
const char* const kRows1001r = R"(<tr>
    <td align="center" valign="top">
    <h5>1001^
    </td>
    <td align="center" valign="top">
    <h5>1975<br>T44
    </td>
    <td align="center" valign="top">
<h5>2<br>10
    </td>
    <td align="center" valign="top">
<h5>RC
<br>1.6
</td>
<td align="center" valign="top">
<h5>Bridge
<br>Beam
    </td>
    <td align="center" valign="top">
<h5>SS
    </td>
    <td align="center" valign="top">
    &nbsp;
    </td>
    <td align="right" valign="top">
    <h5>Girder
<br>WSF =
    </td>
    <td align="left" valign="top">
    <h5> DFs
<br>120
    </td>
    <td align="center" valign="top"><h5>0.5</td>
    <td align="center" valign="top">
    <h5>0.55
    </td>
    <td align="center" valign="top"><h5>0.6</td>
    <td align="center" valign="top">
    &nbsp;
    </td>
</tr>
<tr>
    <td align="center" valign="top" colspan="13" &nbsp;</td>
</tr>
<tr>
    <td align="center" valign="top" colspan="4">
    &nbsp;
    </td>
    <td align="center" valign="top">
    <h5>Span 1
    </td>
    <td align="center" valign="top">
    <h5>900
    </td>
    <td align="center" valign="top">
    <h5>880
    </td>
    <td align="center" valign="top" colspan="2">
    <h5>Mwk
    </td>
    <td align="center" valign="top">
    <h5>700
    </td>
    <td align="center" valign="top">
    <h5>650
    </td>
    <td align="center" valign="top">
    <h5>610
    </td>
    <td align="center" valign="top">
    <h5>OK
    </td>
</tr>
)";

// These notes close each page printed with notes, whichever structures it covers.
const char* const kNotes1To8 = R"(<br>
<h4>NOTES:</h4>
<h5>1.&nbsp;&nbsp;Ratio ~ Indicates that a ratio check was performed</h5>
<h5>2.&nbsp;&nbsp;WSF ~ Indicates the Working Overload Factor applicable to the displayed moment capacity</h5>
<h5>3.&nbsp;&nbsp;The second capacity shown in the report represents the value used for the M3/V3/R3 check</h5>
<h5>4.&nbsp;&nbsp;Restrictions changed in the Preview window are enclosed within asterisks (*) and shown in blue</h5>
<h5>5.&nbsp;&nbsp;Girder DFs are only shown if extracted from a structure-specific DF table</h5>
<h5>6.&nbsp;&nbsp;The ^ symbol indicates that for bi-directional travel the structure was analysed in the reverse direction</h5>
<h5>7.&nbsp;&nbsp;The label '2 Caps' indicates that the structure has 2 capacity sets defined</h5>
<h5>8.&nbsp;&nbsp;Negative Ratio values indicate that negative moments were used in the ratio check</h5>
)";

// Notes 9 and 10 speak of structures without restrictions, so they follow only when all structures
// are reported; the page of restricted ones stops at note 8.
const char* const kNotes9And10 =
    R"(<h5>9.&nbsp;&nbsp;For simply supported structures with NO restrictions values are only shown for Span 1</h5>
<h5>10. For continuous structures with NO restrictions, capacity and results values are not shown</h5>
)";

// Puts the line naming the report's scope in place of the marker. The 7 is the length of
// "%SCOPE%", so a marker of another length needs another number here.
std::string Title(const std::string& scope)
{
    std::string title = kTitleAndHeads;
    title.replace(title.find("%SCOPE%"), 7, scope);
    return title;
}

// A job over two links in both directions, with its results read from a log as the program does
// it. The forward pass meets 1001, 2002 and 3003, the return pass 3003, 2002 and 1001.
class AllBridgesTwoWay : public AllBridges {
protected:
    void SetUp() override
    {
        // The base must run first: the level names it puts into gDefaults are needed when the
        // results are created below.
        AllBridges::SetUp();
        gRouteHeader.RouteNumber = "R12";
        gJobID.JobIDComments = "Night travel only";
        gIncludeJobComments = true;
        // Direction 2 is travel both ways, 0 forward only and 1 reverse only, as the title line of
        // the page tells.
        gJobOptions.TravelDirection = 2;
        gJobOptions.ForwardPass = false; // the report sets it for each pass and leaves it True
        // The link key holds two node names of three letters, "ABC" and "DEF". The second link has
        // no name, which gives the heading "** Link Name Not Available **".
        SetRoute("R12", {{"ABCDEF", "North Rd, Main St", "", "", "", 0, true, {"1001", "2002"}},
                         {"DEFGHI", "", "", "", "", 0, true, {"3003"}}});
        // The log has to be in the temporary folder before LoadLogFile runs, so the fixture's data
        // is copied there under the name Log.dat.
        test::TempInstall::Write(
            install.temp / "Log.dat",
            test::TempInstall::Read(std::filesystem::path(ORVEX_FIXTURES) / "results" / "all_bridges_two_way.dat"));
        results = SectionResults(); // the window loads with the settings' level names
        results.LoadLogFile();
        // A failed ASSERT in SetUp keeps the test body from running, so a log read only in part is
        // reported here and not as a puzzling difference between pages.
        ASSERT_EQ(results.mLogState, LogReadState::Complete);
    }
    SectionResults results;
};

// On the return pass positions count down, so a visit is followed by the blank separator
// whenever its position is below the link's last, and always while the link has one row.
TEST_F(AllBridgesTwoWay, AllStructuresBothPassesWithNotes)
{
    // The second argument limits the report to restricted structures and the third adds the notes.
    PrintReportAllBridges(results, false, true);
    // Going forwards the separator stands only between structures: after 1001, the first of two,
    // but not after 2002 or the lone 3003. On the return pass even the last visit of a link is
    // followed by one.
    const std::string body = Title("All structures on route") +                                               //
                             LinkHeading("North Rd, Main St:  (Start Node ABC - End Node DEF)") + kRows1001 + //
                             kSeparator + kRow2002 +                                                          //
                             kRule + LinkHeading("** Link Name Not Available **:  (Start Node DEF - End Node GHI)") +
                             Row3003("3003") +   //
                             kReverseDirection + //
                             kRule + LinkHeading("** Link Name Not Available **:  (Start Node GHI - End Node DEF)") +
                             Row3003("3003^") + kSeparator + //
                             kRule + LinkHeading("Main St, North Rd:  (Start Node DEF - End Node ABC)") + kRows2002r +
                             kSeparator + kRows1001r + kSeparator + //
                             kRule + "</table>\n" + kNotes1To8 + kNotes9And10;
    EXPECT_EQ(Page(), test::HandPage("Analysis Results", body));
    ExpectOpened("AllBridges.html");
    EXPECT_TRUE(gJobOptions.ForwardPass);
    // The return pass ran its links and their structures backwards.
    EXPECT_EQ(results.mLinkFrom, 2);
    EXPECT_EQ(results.mLinkTo, 1);
    EXPECT_EQ(results.mLinkStep, -1);
    EXPECT_EQ(results.mPlanFrom, 2);
    EXPECT_EQ(results.mPlanTo, 1);
    EXPECT_EQ(results.mPlanStep, -1);
    EXPECT_EQ(gLinkPlans(1, 1), "1001"); // the route is never changed
}

// Structures without restrictions write nothing; on the return pass every later visit of
// a link that has a row is still followed by the blank separator.
TEST_F(AllBridgesTwoWay, RestrictedOnlyWithoutNotes)
{
    PrintReportAllBridges(results, true, false);
    // 2002 has no restriction going forwards, so the separator after 1001 is followed at once by
    // the next rule. The double separator near the end comes from 1001 on the return pass: it
    // writes no rows but still its separator.
    const std::string body = Title("Restricted bridges only") +                                               //
                             LinkHeading("North Rd, Main St:  (Start Node ABC - End Node DEF)") + kRows1001 + //
                             kSeparator +                                                                     //
                             kRule + LinkHeading("** Link Name Not Available **:  (Start Node DEF - End Node GHI)") +
                             Row3003("3003") +   //
                             kReverseDirection + //
                             kRule + LinkHeading("** Link Name Not Available **:  (Start Node GHI - End Node DEF)") +
                             Row3003("3003^") + kSeparator + //
                             kRule + LinkHeading("Main St, North Rd:  (Start Node DEF - End Node ABC)") + kRows2002r +
                             kSeparator + kSeparator + //
                             kRule + "</table>\n";
    EXPECT_EQ(Page(), test::HandPage("Analysis Results", body));
    EXPECT_TRUE(gJobOptions.ForwardPass);
}

TEST_F(AllBridgesTwoWay, RestrictedOnlyWithNotesHasEightNotes)
{
    // The lists count from 1 and keep an unused record at position 0. An empty list therefore has
    // a count of 0 and a size of 1.
    results.mRestrictedCount = 0;
    results.mRestrictedResults.resize(1);
    PrintReportAllBridges(results, true, true);
    // With nothing restricted no link heading appears, since a heading is written only once a link
    // has a row. The title, the reverse block and the closing rule remain.
    const std::string body = Title("Restricted bridges only") + kReverseDirection + kRule + "</table>\n" + kNotes1To8;
    EXPECT_EQ(Page(), test::HandPage("Analysis Results", body));
}

// A number typed with its "KV" keeps it once, in any letter case.
TEST_F(AllBridgesTwoWay, HeadingNamesTheKvNumberOnce)
{
    for (const char* number : {"KV2431", "kv2431", "2431"}) {
        gJobID.KVNumber = number;
        PrintReportAllBridges(results, true, false);
        // Of the three numbers only "2431" starts with the digit 2, so only there the expected
        // heading gets a "KV" in front; "kv2431" keeps its small letters.
        const std::string expected = std::string("<H4>") + (number[0] == '2' ? "KV" : "") + number + ":&nbsp;";
        EXPECT_NE(Page().find(expected), std::string::npos) << number;
    }
}

// An override reaches the page: the forward visit of 1001 overridden to OK shows the
// override in place of its restricted rows.
TEST_F(AllBridgesTwoWay, OverriddenVisitFollowsTheOverride)
{
    // The override applies to the record the window has selected, so the index is set first. The
    // check below makes sure that this record belongs to 1001 before anything is changed.
    results.mCurrentIndex = 1;
    ASSERT_EQ(results.mRestrictedResults[1].PlanNo, "1001");
    results.ChangeRestriction(1);
    PrintReportAllBridges(results, true, false);
    const std::string page = Page();
    EXPECT_NE(page.find("* OK *"), std::string::npos);
    // The rows must pass through Crlf here. With bare line feeds they would not be found on any
    // page, and the check would succeed without proving anything.
    EXPECT_EQ(page.find(Crlf(kRows1001)), std::string::npos);
}

// ---- Rows of one structure on a one-way route ---------------------------------------------------

// A record of structure 1001, visit 1, as the log reader fills it.
ResultRecord Record(int16_t code, int16_t support = 1)
{
    ResultRecord r;
    // The number is stored in the record and again in its Plan, and both are filled alike.
    r.PlanNo = "1001";
    r.Plan.PlanNo = "1001";
    r.Plan.DesignYear = "1975";
    r.Plan.DesignVehicle = "T44";
    r.Plan.NumSpans = 1;
    r.Plan.NumGroups = 1;
    // These codes turn into words on the page: girder 3 is "Slab", material 1 "PSC", structure 2
    // "Culvert". Support 1 is "SS" and 0 "Cont.", which also decides whether a section number is
    // shown beside the span.
    r.Plan.TypeGirder = 3;
    r.Plan.TypeMaterial = 1;
    r.Plan.TypeStructure = 2;
    r.Plan.TypeSupport = support;
    // A width above 0 keeps the note "Width=0" away; tests that want that note set it to 0.
    r.Plan.KerbWidth = 8.6;
    r.Plan.VertClearance = 5.1;
    r.Plan.BarrierWidth = 7.2;
    r.Span.SpanLength = 12.5;
    r.Span.GirderSpacing1 = 1.8;
    r.SpanNo = 1;
    r.SectionNo = 3;
    // Kind 0 is shown as "Mwk" with the factor WSF, and kind 2 as "Mult" with the factor LSF.
    // Capacities of 1 make a row a ratio, even when the kind stays 0.
    r.CheckKind = 0;
    r.Capacity = 1200;
    r.WorkingCapacity = 1200;
    // Chosen to show the rounding of whole values: 1150.5 appears as 1151 and the 1250.5 below as
    // 1251, where rounding halves to even would give 1150 and 1250. 1300.49 goes down to 1300.
    r.Capacity5kph = 1150.5;
    r.CapacitySet = 1;
    r.M1 = 1300.49;
    r.M2 = 1250.5;
    r.M3 = 1100;
    r.Restriction = "Overloaded";
    // The number of the visit along the route, by which the report finds a structure's records.
    // 1001 is the first structure of the route, so its visit is 1.
    r.PlanIndex = 1;
    r.ResultCode = code;
    // Shown as "1.8" beside LSF, while the WSF of 120 below appears as "120%" in a row with
    // restrictions. The kind of check decides which of the two is printed.
    r.ULF = 1.8;
    r.WSF = 120;
    return r;
}

// One forward link with two structures, where the records are set directly and only the rows of
// the first are looked at.
class AllBridgesRows : public AllBridges {
protected:
    void SetUp() override
    {
        AllBridges::SetUp();
        gJobOptions.TravelDirection = 0;
        // 1002 is there so that 1001 is not the last of its link: a separator then follows the
        // rows of 1001, and Rows relies on it.
        SetRoute("R12", {{"ABCDEF", "Main Rd", "", "", "", 0, true, {"1001", "1002"}}});
        // The window's names differ on purpose from those in gDefaults, because the page uses
        // both: the first record of a structure shows "window 5 kph", a continuation row "5 kph
        // down centre".
        results.mM2Label = "window 10 kph";
        results.mM3Label = "window 5 kph";
    }
    // Replaces the whole list, so cases in a loop do not see each other's records. An empty record
    // goes to position 0, and the count leaves it out: two records give a size of 3 and a count of
    // 2.
    void Restricted(const std::vector<ResultRecord>& records)
    {
        results.mRestrictedResults.assign(1, ResultRecord{});
        results.mRestrictedResults.insert(results.mRestrictedResults.end(), records.begin(), records.end());
        results.mRestrictedCount = static_cast<int16_t>(records.size());
    }
    // Keeps the same unused position 0 as Restricted, but sets no separate count.
    void Passed(const std::vector<ResultRecord>& records)
    {
        results.mOKResults.assign(1, ResultRecord{});
        results.mOKResults.insert(results.mOKResults.end(), records.begin(), records.end());
    }
    // The rows written for structure 1001 (the first position of the link), between its
    // link heading and the separator that follows it.
    std::string Rows(bool restrictedOnly = false)
    {
        PrintReportAllBridges(results, restrictedOnly, false);
        const std::string page = Page();
        const std::string heading = Crlf(LinkHeading("Main Rd:  (Start Node ABC - End Node DEF)"));
        const size_t start = page.find(heading);
        // A link without rows has no heading. The marker text makes that case comparable, and it
        // keeps the search below from starting at a meaningless place.
        if (start == std::string::npos) return "(no heading)";
        const size_t from = start + heading.size();
        // The blank row that can occur within a structure's own rows is written differently from
        // kSeparator, so it does not end the cut too early. Without a separator the text runs to
        // the end of the page.
        const size_t end = page.find(Crlf(kSeparator), from);
        return page.substr(from, end == std::string::npos ? std::string::npos : end - from);
    }
    SectionResults results;
};

// The first row of a status result: the label, value and status texts by its code.
TEST_F(AllBridgesRows, EveryStatusOfAFirstRow)
{
    struct Case {
        int16_t code;
        std::string restriction;
        double vehicleHeight;
        const char* labels;
        const char* values;
        const char* status;
    };
    // The code picks the texts, but for code 18 the message matters too: "Wrong C/W" and "Bypass"
    // give different labels. Codes 10 and 11 show the structure's measure above the vehicle's, 5.1
    // over 4.5 and 7.2 over 3.5. Code 25 is not in the table and falls back to the labels of code
    // 12 with its own message.
    const Case cases[] = {
        {10, "OVERHEAD RESTRICTION", 4.5, "VertClr =<br>KVV =", "    <h5>5.1<br>4.5", "Over Head<br>RESTRICTION"},
        {11, "WIDTH RESTRICTION", 4.5, "Width =<br>KVV =", "    <h5>7.2<br>3.5", "Width<br>RESTRICTION"},
        {12, "OK", 4.5, "Heigth=<br>Width=", "&nbsp;", "H/W check<br>RESTRICTION"},
        {13, "Incomplete data", 4.5, "<br>", "&nbsp;", "Incomplete<br>structure data"},
        {18, "Wrong C/W", 4.5, "Wrong<br>C/W", "&nbsp;", "Not<br>Analysed"},
        {18, "Bypass", 4.5, "Wrong<br>Type", "&nbsp;", "Not<br>Analysed"},
        {19, "NO ACCESS", 4.5, "<br>", "&nbsp;", "Forced Restrn<br>(Absolute)"},
        {21, "Invalid structure", 4.5, "<br>", "&nbsp;", "Structure<br>Not in DBase"},
        {22, "No design vehicle", 4.5, "<br>", "&nbsp;", "No Design<br>Vehicle Data"},
        {30, "ZELKOR problem", 4.5, "<br>", "&nbsp;", "No ZELKOR<br>Input Data"},
        {31, "ZELKOR error", 4.5, "<br>", "&nbsp;", "ZELKOR<br>Calcn Error"},
        {32, "No DESIGN Veh", 4.5, "<br>", "&nbsp;", "No DESIGN<br>VEH data"},
        // A status the table does not name shows its own message.
        {25, "Odd result", 4.5, "Heigth=<br>Width=", "&nbsp;", "Odd result<br>RESTRICTION"},
    };
    for (const Case& c : cases) {
        ResultRecord r = Record(c.code);
        r.Restriction = c.restriction;
        Restricted({r});
        // The comparison covers everything between heading and separator, so it also proves that a
        // status record writes this one row and no row of values.
        EXPECT_EQ(Rows(), Crlf(std::string(R"(<tr>
    <td align="center" valign="top">
    <h5>1001
    </td>
    <td align="center" valign="top" colspan="6">
    &nbsp;
    </td>
    <td align="right" valign="top">
    <h5>)") + c.labels + R"(
    </td>
    <td align="left" valign="top">
)" + c.values + R"(
    </td>
    <td align="center" valign="top" colspan="3">
    &nbsp;
    </td>
    <td align="center" valign="top">
    <FONT COLOR="Red">
    <h5>)" + c.status + R"(</FONT>
    </td>
</tr>
)")) << c.code;
    }
    // A clearance row whose clearance and vehicle height are both 0 shows no numbers.
    ResultRecord r = Record(10);
    r.Plan.VertClearance = 0;
    // Both numbers have to be 0 for the cell to be blank, so the vehicle's height is cleared as
    // well as the clearance.
    gCurrentKVV.OverallHeight = 0;
    Restricted({r});
    EXPECT_NE(Rows().find(Crlf("    <td align=\"left\" valign=\"top\">\n&nbsp;\n    </td>\n")), std::string::npos);
}

// An override changes the restriction a row shows, never the kind of check: a shear stays
// a shear and a reaction a reaction, on both pages.
TEST_F(AllBridgesRows, AnOverrideKeepsTheKindOfCheck)
{
    // The code carries the kind of check: 54 is shown as a reaction and 64 as a shear, and a plain
    // 2 as a moment.
    const struct {
        int16_t code;
        const char* check;
    } cases[] = {{2, "Mwk"}, {54, "Reaction"}, {64, "Shear"}};
    // These texts are searched for in a page already read back, so they carry the carriage return
    // themselves and do not go through Crlf.
    const std::string analysed = "    <h5><FONT COLOR=\"Red\">OVERLOADED</FONT>\r\n";
    const std::string overridden = "    <h5><FONT COLOR=\"Blue\">*window 5 kph*</FONT>\r\n";
    for (const auto& c : cases) {
        for (const bool restrictedOnly : {true, false}) {
            // Two records of the same visit give a first row of values and a continuation row,
            // which the report words separately.
            ResultRecord second = Record(c.code);
            second.SectionNo = 4;
            Restricted({Record(c.code), second});
            results.mCurrentIndex = 1;
            // The page printed before the override serves as the model. Only the restriction texts
            // are exchanged in it, so any other change after the override, such as another kind of
            // check, makes the comparison fail.
            std::string expected = Rows(restrictedOnly);
            // Makes sure the kind of check is on the page at all; otherwise comparing the two
            // pages would say nothing about it.
            ASSERT_NE(expected.find("    <h5>" + std::string(c.check) + "\r\n"), std::string::npos) << c.code;
            // The new text does not contain the old one, so searching on from the same place comes
            // to an end.
            for (size_t at = expected.find(analysed); at != std::string::npos; at = expected.find(analysed, at))
                expected.replace(at, analysed.size(), overridden);
            // Choice 3 is the 5 kph level and uses the window's name for it; choice 1, used
            // further up, is OK.
            results.ChangeRestriction(3);
            EXPECT_EQ(Rows(restrictedOnly), expected) << c.code << (restrictedOnly ? " restricted only" : " all");
        }
    }
}

// Code 9 keeps the descriptive columns of a normal first row, unlike the status codes from 10 up,
// which blank them. From column 8 on it shows capacities of 0 and the message in red.
TEST_F(AllBridgesRows, AStructureWithoutMomentCapacities)
{
    ResultRecord r = Record(9, 0);
    r.Plan.TypeMaterial = 10;
    // Two capacity sets add the line "2 Caps" under the kind of support.
    r.Plan.TwoCapSets = true;
    r.Plan.TypeStructure = 9; // no structure line
    // Without a structure line the girder's "Plank" stands alone in its cell, after a line break
    // that is still written.
    r.Plan.TypeGirder = 7;
    Restricted({r});
    EXPECT_EQ(Rows(), Crlf(R"(<tr>
    <td align="center" valign="top">
    <h5>1001
    </td>
    <td align="center" valign="top">
    <h5>1975<br>T44
    </td>
    <td align="center" valign="top">
    <h5>1<br>12.5
    </td>
    <td align="center" valign="top">
<h5>RC+Steel
    <br>1.8
    </td>
    <td align="center" valign="top">
<br>Plank
    </td>
    <td align="center" valign="top">
<h5>Cont.
<br>2 Caps
    </td>
    <td align="center" valign="top">
    &nbsp;
    </td>
    <td align="right" valign="top">
    <h5>Mcap=<br>Vcap=
    </td>
    <td align="left" valign="top">
    <h5>0<br>0
    </td>
    <td align="center" valign="top" colspan="3">
    &nbsp;
    </td>
    <td align="center" valign="top">
    <FONT COLOR="Red">
    <h5>No Moment<br>Capacities</FONT>
    </td>
</tr>
)"));
}

// The values row of a first row: span, value texts and restriction, by the kind of check.
TEST_F(AllBridgesRows, ValueTextsOfTheFirstRow)
{
    // The values are packed into one text with bars between them, in the order of the columns, and
    // taken apart again in the loop below.
    struct Case {
        const char* what;
        ResultRecord r;
        const char* span;   // the span cell's lines
        const char* values; // ultWk, fiveKph, check, m1, m2, m3
        const char* restriction;
    };
    std::vector<Case> cases;
    {
        ResultRecord r = Record(4);
        cases.push_back({"working stress moment", r, "    <h5>Span 1", "1200|1151|Mwk|1300|1251|1100",
                         "    <h5><FONT COLOR=\"Red\">OVERLOADED</FONT>"});
    }
    {
        // A continuous structure adds the section to the span, here " - 3", and the second
        // capacity set adds "(2)" to the kind of check. "10 kph Edge" is replaced by the window's
        // name for that level.
        ResultRecord r = Record(2, 0);
        r.CheckKind = 2;
        r.CapacitySet = 2;
        r.Restriction = "10 kph Edge";
        cases.push_back({"ultimate moment on the second set", r, "    <h5>Span 1\n - 3",
                         "1200|1151|Mult(2)|1300|1251|1100", "    <h5>window 10 kph"});
    }
    {
        ResultRecord r = Record(63);
        // For a shear the 5 kph column repeats the capacity: 1200 is expected in both places, and
        // this 640 must not show. The mark "[Vu]" does not stop the text from being recognised as
        // the 5 kph level.
        r.Capacity5kph = 640;
        r.Restriction = "5 kph Centre [Vu]";
        cases.push_back({"shear", r, "    <h5>Span 1", "1200|1200|Shear|1300|1251|1100", "    <h5>window 5 kph"});
    }
    {
        ResultRecord r = Record(54);
        // In a first row the overload text is put in capitals together with its mark, so "[Ru]"
        // becomes "[RU]".
        r.Restriction = "Overloaded [Ru]";
        cases.push_back({"reaction", r, "    <h5>Span 1", "1200|1200|Reaction|1300|1251|1100",
                         "    <h5><FONT COLOR=\"Red\">OVERLOADED [RU]</FONT>"});
    }
    {
        ResultRecord r = Record(2);
        r.CheckKind = 1;
        r.Capacity = 1;
        r.WorkingCapacity = 1;
        // Ratios keep their decimals and their sign, so 1.125 and -0.98 appear as they are, where
        // a moment would be rounded to a whole number.
        r.M1 = 1.125;
        r.M2 = 1.05;
        r.M3 = -0.98;
        r.Restriction = "10 kph Edge";
        cases.push_back(
            {"ratio on one span group", r, "    <h5>Span 1", "1|1|Ratio|1.125|1.05|-0.98", "    <h5>window 10 kph"});
        // With several span groups the first value column gives the span length in place of the
        // ratio's 1, and 9.125 is rounded to "9.13". The case above holds its own copy of the
        // record, so this change does not touch it.
        r.Plan.NumGroups = 2;
        r.Span.SpanLength = 9.125;
        cases.push_back({"ratio on several span groups", r, "    <h5>Span 1", "9.13|1|Ratio|1.125|1.05|-0.98",
                         "    <h5>window 10 kph"});
    }
    {
        ResultRecord r = Record(1);
        // An override is set between asterisks and takes the place of the analysed text. OK and
        // the 5 kph level are blue and an overload stays red; the capacities and moments are the
        // same in all three cases.
        r.ChangedRestriction = "OK";
        cases.push_back({"override to OK", r, "    <h5>Span 1", "1200|1151|Mwk|1300|1251|1100",
                         "    <h5><FONT COLOR=\"Blue\">* OK *</FONT>"});
        r.ChangedRestriction = "Overloaded";
        r.ResultCode = 4;
        r.Restriction = "10 kph Edge";
        cases.push_back({"override to overloaded", r, "    <h5>Span 1", "1200|1151|Mwk|1300|1251|1100",
                         "    <h5><FONT COLOR=\"Red\">*OVERLOADED*</FONT>"});
        r.ChangedRestriction = "5 kph Centre";
        r.ResultCode = 3;
        cases.push_back({"override to 5 kph", r, "    <h5>Span 1", "1200|1151|Mwk|1300|1251|1100",
                         "    <h5><FONT COLOR=\"Blue\">*5 kph Centre*</FONT>"});
    }
    for (const Case& c : cases) {
        Restricted({c.r});
        std::string values;
        std::string texts = c.values;
        for (int i = 0; i < 6; ++i) {
            const size_t bar = texts.find('|');
            const std::string text = texts.substr(0, bar);
            // The last value has no bar after it. substr then takes the rest as it is, and the
            // remaining text becomes empty.
            texts = bar == std::string::npos ? "" : texts.substr(bar + 1);
            // The third text is the kind of check, whose cell spans two columns; the other five
            // have one column each.
            values += i == 2
                          ? "    <td align=\"center\" valign=\"top\" colspan=\"2\">\n    <h5>" + text + "\n    </td>\n"
                          : "    <td align=\"center\" valign=\"top\">\n    <h5>" + text + "\n    </td>\n";
        }
        const std::string expected = Crlf(std::string(R"(<tr>
    <td align="center" valign="top" colspan="4">
    &nbsp;
    </td>
    <td align="center" valign="top">
)") + c.span + "\n    </td>\n" + values + "    <td align=\"center\" valign=\"top\">\n" +
                                          c.restriction + "\n    </td>\n</tr>\n");
        const std::string rows = Rows();
        EXPECT_NE(rows.find(expected), std::string::npos) << c.what << "\n" << rows;
        // The row found must reach exactly to the end of the text, which shows that nothing is
        // written after it for a single record.
        EXPECT_EQ(rows.size() - rows.find(expected), expected.size()) << c.what; // the last row
    }
}

// Columns 7 to 13 of a first row: the shape of a continuous structure, the factor of the
// check, the distribution factors, the reduction note and the notes.
TEST_F(AllBridgesRows, FactorsAndNotesOfTheFirstRow)
{
    struct Case {
        const char* what;
        ResultRecord r;
        bool applyVehFactor;
        const char* columns; // from column 7 to the end of the first row
    };
    std::vector<Case> cases;
    {
        ResultRecord r = Record(4, 0);
        // The shape in column 7 comes from a fixed sentence in the comments: DROP-IN gives
        // "Drop-in", CANTILEVER "(Cant.)". It counts only for a continuous structure, hence the
        // support code 0 above.
        r.Plan.Comments = "Old deck\r\nNOTE: This structure has a DROP-IN span";
        r.Plan.Comments2 = "{DF1= 0.5;DF2= 0.55 ; DF3=0.6 }";
        // Width 0 leads to "Width=0" under the third factor. The "[VRF=1]" in the notes does not
        // give "(Narrow)" as well, because the zero width comes first.
        r.Plan.KerbWidth = 0;
        r.CheckKind = 2;
        // The notes cell takes 14 characters, so this text ends at "[DI] long note". The reduction
        // mark is shown under the second factor.
        r.Span.Notes = "[DI] long notes here [VRF=1]";
        cases.push_back({"drop-in, factors, narrow kerb", r, true, R"(    <td align="center" valign="top">
    <h5>Drop-in
    </td>
    <td align="right" valign="top">
    <h5>Girder
<br>LSF =
    </td>
    <td align="left" valign="top">
    <h5> DFs
<br>1.8
    </td>
    <td align="center" valign="top"><h5> 0.5</td>
    <td align="center" valign="top"><h5>0.55<br>VRF=1</td>
    <td align="center" valign="top"><h5>0.6<br>Width=0
    </td>
    <td align="center" valign="top">
<h5>[DI] long note
    </td>
</tr>
)"});
    }
    {
        ResultRecord r = Record(4, 0);
        r.Plan.Comments = "NOTE: This structure has one or more CANTILEVER spans";
        // The first factor starts after the first "=" of the text, wherever that is. Here it
        // belongs to "Girder=3", so the cell shows "3 {DF1=0.5".
        r.Plan.Comments2 = "Girder=3 {DF1=0.5; DF2=0.55; DF3=0.6}"; // an "=" ahead of the note
        // With a width above 0 the mark is shown as "VRF=1" and "(Narrow)" under the factors, and
        // it is taken out of the notes, leaving "[CR]".
        r.Span.Notes = "[CR] [VRF=1]";
        cases.push_back({"cantilever, narrow deck", r, true, R"(    <td align="center" valign="top">
    <h5>(Cant.)
    </td>
    <td align="right" valign="top">
    <h5>Girder
<br>WSF =
    </td>
    <td align="left" valign="top">
    <h5> DFs
<br>120%
    </td>
    <td align="center" valign="top"><h5>3 {DF1=0.5</td>
    <td align="center" valign="top"><h5>0.55<br>VRF=1</td>
    <td align="center" valign="top"><h5>0.6<br>(Narrow)
    </td>
    <td align="center" valign="top">
<h5>[CR]
    </td>
</tr>
)"});
    }
    {
        ResultRecord r = Record(4);
        r.Plan.Comments = "NOTE: This structure has a HINGE in one of its spans"; // simply supported: no shape
        // This wording excludes the structure from the reduction, shown as "VRF=1" and "(DBase)".
        // With no distribution factors to share a cell with, the two get cells of their own.
        r.Plan.Comments2 = "Old rating * Vehicle Reduction Factor excluded from analysis";
        cases.push_back({"excluded factor, no factors", r, true, R"(    <td align="center" valign="top">
    &nbsp;
    </td>
    <td align="right" valign="bottom">
<h5>WSF =
    </td>
    <td align="left" valign="bottom">
<h5>120%
    </td>
    <td align="center" valign="top">&nbsp;</td>
    <td align="center" valign="bottom">
<h5>VRF=1
    </td>
    <td align="center" valign="bottom">
<h5>(DBase)
    </td>
    <td align="center" valign="top">
    &nbsp;
    </td>
</tr>
)"});
        // The same record in a job that does not apply the factor leaves those cells blank, as
        // there is nothing to be excluded from.
        cases.push_back({"excluded factor, job without the factor", r, false, R"(    <td align="center" valign="top">
    &nbsp;
    </td>
    <td align="right" valign="bottom">
<h5>WSF =
    </td>
    <td align="left" valign="bottom">
<h5>120%
    </td>
    <td align="center" valign="top">&nbsp;</td>
    <td align="center" valign="top">&nbsp;</td>
    <td align="center" valign="top">&nbsp;</td>
    <td align="center" valign="top">
    &nbsp;
    </td>
</tr>
)"});
    }
    {
        ResultRecord r = Record(4, 0);
        r.Plan.Comments2 = ".  Structure has no moment capacities";
        // The note is the same in this case and the next, and the comment decides between them:
        // "No capacities" in red here, "K-factors" once the comment names that analysis.
        r.Span.Notes = "[*NMC]";
        cases.push_back({"no moment capacities", r, false, R"(    <td align="center" valign="top">
    &nbsp;
    </td>
    <td align="right" valign="bottom">
<h5>WSF =
    </td>
    <td align="left" valign="bottom">
<h5>120%
    </td>
    <td align="center" valign="top">&nbsp;</td>
    <td align="center" valign="top">&nbsp;</td>
    <td align="center" valign="top">&nbsp;</td>
    <td align="center" valign="top">
<h5><FONT COLOR="Red">No capacities</FONT>
    </td>
</tr>
)"});
        r.Plan.Comments2 = "  [K-Factor Analysis]";
        cases.push_back({"K-factors", r, false, R"(    <td align="center" valign="top">
    &nbsp;
    </td>
    <td align="right" valign="bottom">
<h5>WSF =
    </td>
    <td align="left" valign="bottom">
<h5>120%
    </td>
    <td align="center" valign="top">&nbsp;</td>
    <td align="center" valign="top">&nbsp;</td>
    <td align="center" valign="top">&nbsp;</td>
    <td align="center" valign="top">
<h5>K-factors
    </td>
</tr>
)"});
    }
    for (const Case& c : cases) {
        // The switch is a global of the job, so it is set for each case; otherwise a case would
        // inherit it from the one before.
        gJobOptions.ApplyVehFactor = c.applyVehFactor;
        Restricted({c.r});
        const std::string rows = Rows();
        const std::string column7 = Crlf("<h5>Cont.\n    </td>\n");
        const std::string column7ss = Crlf("<h5>SS\n    </td>\n");
        // Column 7 begins after the cell with the kind of support, which is "Cont." or "SS" by the
        // record. The part compared ends at the next row, so the row of values stays out of this
        // test.
        size_t at = rows.find(column7);
        at = at == std::string::npos ? rows.find(column7ss) + column7ss.size() : at + column7.size();
        EXPECT_EQ(rows.substr(at, rows.find("<tr>", at) - at), Crlf(c.columns)) << c.what;
        // The exclusion mark stays in the listed record.
        EXPECT_EQ(results.mRestrictedResults[1].Plan.ExcludeVehFactor,
                  c.r.Plan.Comments2.find("* Vehicle Reduction Factor excluded") != std::string::npos)
            << c.what;
    }
}

// The first record of a visit takes the descriptive row and its values, and the others follow as
// continuation rows. Four records of one visit cover a ratio, a restriction without capacities and
// an overload after the first.
TEST_F(AllBridgesRows, ContinuationRows)
{
    ResultRecord first = Record(4);
    first.Plan.NumGroups = 2;
    // The kind of check stays at 0; the two capacities of 1 below make this row a ratio.
    ResultRecord ratio = Record(3);
    ratio.Plan.NumGroups = 2;
    ratio.Capacity = 1;
    ratio.WorkingCapacity = 1;
    ratio.M1 = 0.95;
    ratio.M2 = 1.1;
    ratio.M3 = 1.2;
    ratio.SpanNo = 2;
    ratio.Restriction = "5 kph Centre";
    ResultRecord restriction = Record(12); // small capacities and a code from 9 up
    restriction.Capacity = 0;
    restriction.WorkingCapacity = 0;
    // The override's level name is not shown for such a record. The row has twelve blank columns
    // and "*RESTRICTION*" in red.
    restriction.ChangedRestriction = "10 kph Edge";
    ResultRecord overload = Record(4, 0);
    // Unlike a first row, a continuation row leaves this text in its own letters, "Overloaded
    // [Vu]".
    overload.Restriction = "Overloaded [Vu]";
    Restricted({first, ratio, restriction, overload});
    const std::string rows = Rows();
    // The ratio row shows "5 kph down centre", the name from the settings, and not the window's
    // "window 5 kph".
    const std::string expected = Crlf(R"(<tr>
    <td align="center" valign="top" colspan="4">
    &nbsp;
    </td>
    <td align="center" valign="top">
    <h5>Span 2
    </td>
    <td align="center" valign="top">
    <h5>12.50
    </td>
    <td align="center" valign="top">
    <h5>1
    </td>
    <td align="center" valign="top" colspan="2">
    <h5>Ratio
    </td>
    <td align="center" valign="top">
    <h5>0.95
    </td>
    <td align="center" valign="top">
    <h5>1.1
    </td>
    <td align="center" valign="top">
    <h5>1.2
    </td>
    <td align="center" valign="top">
    <h5>5 kph down centre
    </td>
</tr>
<tr>
    <td align="center" valign="top" colspan="12">
    &nbsp;
    </td>
    <td align="center" valign="top">
    <h5><FONT COLOR="Red">*RESTRICTION*</FONT>
    </td>
</tr>
<tr>
    <td align="center" valign="top" colspan="4">
    &nbsp;
    </td>
    <td align="center" valign="top">
    <h5>Span 1
 - 3
    </td>
    <td align="center" valign="top">
    <h5>1200
    </td>
    <td align="center" valign="top">
    <h5>1151
    </td>
    <td align="center" valign="top" colspan="2">
    <h5>Mwk
    </td>
    <td align="center" valign="top">
    <h5>1300
    </td>
    <td align="center" valign="top">
    <h5>1251
    </td>
    <td align="center" valign="top">
    <h5>1100
    </td>
    <td align="center" valign="top">
    <h5><FONT COLOR="Red">Overloaded [Vu]</FONT>
    </td>
</tr>
<tr>
    <td align="center" valign="top" colspan="13" &nbsp;</td>
</tr>
)");
    // The ratio row of a simply supported structure of two span groups uses four blank
    // columns and shows the span length as its first value; the last record of the list, before the last position of
    // its link, gets the blank row.
    const size_t at = rows.find("<tr>\r\n    <td align=\"center\" valign=\"top\" colspan=\"4\">\r\n    &nbsp;\r\n    "
                                "</td>\r\n    <td align=\"center\" valign=\"top\">\r\n    <h5>Span 2");
    ASSERT_NE(at, std::string::npos) << rows;
    // Compares all the way to the end, so the order of the three continuation rows and the blank
    // row after them are checked too.
    EXPECT_EQ(rows.substr(at), expected);
}

// The note is cut by position, not by the names in it. The first factor runs from the first "=" to
// the first ";" with its blanks kept, and the other two are trimmed.
TEST_F(AllBridgesRows, DistributionFactorNotes)
{
    struct Case {
        const char* note;
        const char* df1;
        const char* df2;
        const char* df3;
    };
    // In the last text the first ";" comes before the first "=", so the first factor is empty. The
    // second then takes the "0.5" up to the next ";", and the third runs from the "=" after that
    // to the brace, "0.55; DF3=0.6".
    const Case cases[] = {
        {"{DF1=0.5; DF2=0.55; DF3=0.6}", "0.5", "0.55", "0.6"},
        {"Deck  {DF1= 0.45 ;  DF2=  0.5 ;DF3= 0.52  }", " 0.45 ", "0.5", "0.52"},
        {"*E5=2 {DF1=0.5; DF2=0.55; DF3=0.6}", "2 {DF1=0.5", "0.55", "0.6"},
        {"No factors here", "", "", ""},
        {"{DF1=0.5", "0.5", "", ""}, // separators missing: to the end
        {"{DF1=0.5; DF2=0.55", "0.5", "0.55", ""},
        {"{DF1=0.5; DF2=0.55; DF3=0.6", "0.5", "0.55", "0.6"},
        {"Note; {DF1=0.5; DF2=0.55; DF3=0.6}", "", "0.5", "0.55; DF3=0.6"}, // a ";" before the "="
    };
    for (const Case& c : cases) {
        // Starting from "x" shows that all three outputs are written, even where the result is
        // empty.
        std::string df1 = "x", df2 = "x", df3 = "x";
        all_bridges::ParseDistributionFactors(c.note, df1, df2, df3);
        EXPECT_EQ(df1, c.df1) << c.note;
        EXPECT_EQ(df2, c.df2) << c.note;
        EXPECT_EQ(df3, c.df3) << c.note;
    }
}

// ---- Rows of structures without restrictions --------------------------------------------------

TEST_F(AllBridgesRows, UnrestrictedStatusAndUnmatchedVisits)
{
    // A passed width check has its own wording, "O/Wdth =" in place of "Width =", with the message
    // in plain colour. The numbers are the barrier width 7.2 above the vehicle's 3.5.
    ResultRecord width = Record(11);
    width.Restriction = "OK";
    Passed({width});
    // Clears the restricted list, so the visit can only be found among the passed records.
    Restricted({});
    EXPECT_EQ(Rows(), Crlf(R"(<tr>
    <td align="center" valign="top">
    <h5>1001
    </td>
    <td align="center" valign="top" colspan="6">
    &nbsp;
    </td>
    <td align="right" valign="top">
    <h5>O/Wdth =<br>KVV =
    </td>
    <td align="left" valign="top">
    <h5>7.2<br>3.5
    </td>
    <td align="center" valign="top" colspan="3">
    &nbsp;
    </td>
    <td align="center" valign="top">
    <h5>Height/Width<br>OK
    </td>
</tr>
)"));

    // Labels and values by the code of the status.
    struct Case {
        int16_t code;
        double barrierWidth, clearance;
        const char* labels;
        const char* values;
        const char* status;
    };
    // With a barrier width of 0, code 10 shows the clearance above the vehicle's height. The codes
    // from 12 up here have blank labels and "0<br>0" whatever the structure's measures are, and
    // code 15 has no status word, leaving only the message.
    const Case cases[] = {
        {10, 0, 5.1, "VertClr =<br>KVV =", "5.1<br>4.5", "Height/Width"},
        {12, 0, 0, "<br>", "0<br>0", "Height/Width"},
        {18, 7.2, 5.1, "<br>", "0<br>0", "Bypass"},
        {19, 7.2, 5.1, "<br>", "0<br>0", "Restricted"},
        {13, 7.2, 5.1, "<br>", "0<br>0", "Incomplete"},
        {15, 7.2, 5.1, "<br>", "0<br>0", ""},
    };
    for (const Case& c : cases) {
        ResultRecord r = Record(c.code);
        r.Plan.BarrierWidth = c.barrierWidth;
        r.Plan.VertClearance = c.clearance;
        r.Restriction = "OK";
        Passed({r});
        const std::string rows = Rows();
        EXPECT_NE(rows.find(Crlf(std::string("    <h5>") + c.labels +
                                 "\n    </td>\n    <td align=\"left\" valign=\"top\">\n    <h5>" + c.values + "\n")),
                  std::string::npos)
            << c.code << rows;
        EXPECT_NE(rows.find(Crlf(std::string("    <h5>") + c.status + "<br>OK\n    </td>\n</tr>\n")), std::string::npos)
            << c.code;
    }

    // A visit found in neither list: its row holds only an empty structure-number cell.
    Passed({});
    // The visit still gets its row, so the number of rows shows that a result is absent, and the
    // cell names no structure.
    EXPECT_EQ(Rows(), Crlf("<tr>\n    <td align=\"center\" valign=\"top\">\n    <h5>\n    </td>\n</tr>\n"));
    // A list without even its empty position 0 is searched as an empty list.
    results.mOKResults.clear();
    EXPECT_EQ(Rows(), Crlf("<tr>\n    <td align=\"center\" valign=\"top\">\n    <h5>\n    </td>\n</tr>\n"));
    // In a report of restricted structures it writes nothing at all.
    EXPECT_EQ(Rows(true), "(no heading)");
}

TEST_F(AllBridgesRows, UnrestrictedStructures)
{
    // Set once, as all cases here belong to a job that applies the reduction factor.
    gJobOptions.ApplyVehFactor = true;
    struct Case {
        const char* what;
        ResultRecord k;
        const char* rows;
    };
    std::vector<Case> cases;
    {
        ResultRecord k = Record(1, 0);
        k.Plan.NumSpans = 0;      // no spans: no length and no spacing
        k.Plan.TypeMaterial = 10; // no material line here
        k.Plan.KerbWidth = 0;
        k.Plan.Comments2 = "{DF1=0.5; DF2=0.55; DF3=0.6}";
        // The message is cut to 14 characters, "OK - all secti". A continuous structure without
        // restrictions has no row of values, so this cell ends its output.
        k.Restriction = "OK - all sections within capacity";
        cases.push_back({"continuous, factors, reduction note", k, R"(<tr>
    <td align="center" valign="top">
    <h5>1001
    </td>
    <td align="center" valign="top">
    <h5>1975<br>T44
    </td>
    <td align="center" valign="top">
<h5>0
    </td>
    <td align="center" valign="top">
</td>
<td align="center" valign="top">
<h5>Culvert
<br>Slab
    </td>
    <td align="center" valign="top">
<h5>Cont.
    </td>
    <td align="center" valign="top">
    &nbsp;
    </td>
    <td align="right" valign="top">
    <h5>Girder<br>All Spans
    </td>
    <td align="center" valign="top">
    <h5>DFs
    </td>
    <td align="center" valign="top">
    <h5>0.5
    </td>
    <td align="center" valign="top"><h5>0.55<br>VRF=1
    </td>
    <td align="center" valign="top"><h5>0.6<br>Width=0
    </td>
    <td align="center" valign="bottom">
    <h5>OK - all secti
    </td>
</tr>
)"});
        // The same record without factors moves the reduction note into cells of its own. Spans
        // and a material are set now, so the span length, the material and the spacing appear
        // where the first case left them out.
        k.Plan.Comments2 = "";
        k.Plan.NumSpans = 2;
        k.Plan.TypeMaterial = 3;
        cases.push_back({"continuous, reduction note without factors", k, R"(<tr>
    <td align="center" valign="top">
    <h5>1001
    </td>
    <td align="center" valign="top">
    <h5>1975<br>T44
    </td>
    <td align="center" valign="top">
<h5>2<br>12.5
    </td>
    <td align="center" valign="top">
<h5>Steel
<br>1.8
</td>
<td align="center" valign="top">
<h5>Culvert
<br>Slab
    </td>
    <td align="center" valign="top">
<h5>Cont.
    </td>
    <td align="center" valign="top">
    &nbsp;
    </td>
    <td align="right" valign="bottom">
    <h5>All Spans
    </td>
    <td align="center" valign="top">&nbsp;</td>
    <td align="center" valign="top">&nbsp;</td>
    <td align="center" valign="bottom">
<h5>VRF=1
    </td>
    <td align="center" valign="bottom">
<h5>Width=0
    </td>
    <td align="center" valign="bottom">
    <h5>OK - all secti
    </td>
</tr>
)"});
    }
    {
        // A simply supported structure adds a blank row and one row of values for "Span 1" below
        // its first row.
        ResultRecord k = Record(1);
        k.CheckKind = 2;
        k.Plan.Comments2 = "{DF1=0.5; DF2=0.55; DF3=0.6}";
        // Here the notes are only cut to 14 characters, to "[B] [VRF=1] an". The mark is not taken
        // out as it is in a restricted row, and "(Narrow)" is not added under the third factor.
        k.Span.Notes = "[B] [VRF=1] and more";
        k.Restriction = "OK";
        cases.push_back({"simply supported, ultimate, factors, narrow", k, R"(<tr>
    <td align="center" valign="top">
    <h5>1001
    </td>
    <td align="center" valign="top">
    <h5>1975<br>T44
    </td>
    <td align="center" valign="top">
<h5>1<br>12.5
    </td>
    <td align="center" valign="top">
<h5>PSC
<br>1.8
</td>
<td align="center" valign="top">
<h5>Culvert
<br>Slab
    </td>
    <td align="center" valign="top">
<h5>SS
    </td>
    <td align="center" valign="top">
    &nbsp;
    </td>
    <td align="right" valign="top">
    <h5>Girder
<br>LSF =
    </td>
    <td align="left" valign="top">
    <h5> DFs
<br>1.8
    </td>
    <td align="center" valign="top"><h5>0.5</td>
    <td align="center" valign="top"><h5>0.55<br>VRF=1
    </td>
    <td align="center" valign="top"><h5>0.6</td>
    <td align="center" valign="top">
<h5>[B] [VRF=1] an
    </td>
</tr>
<tr>
    <td align="center" valign="top" colspan="13" &nbsp;</td>
</tr>
<tr>
    <td align="center" valign="top" colspan="4">
    &nbsp;
    </td>
    <td align="center" valign="top">
    <h5>Span 1
    </td>
    <td align="center" valign="top">
    <h5>1200
    </td>
    <td align="center" valign="top">
    <h5>1151
    </td>
    <td align="center" valign="top" colspan="2">
    <h5>Mult
    </td>
    <td align="center" valign="top">
    <h5>1300
    </td>
    <td align="center" valign="top">
    <h5>1251
    </td>
    <td align="center" valign="top">
    <h5>1100
    </td>
    <td align="center" valign="top">
    <h5>OK
    </td>
</tr>
)"});
    }
    {
        // A ratio record of code 9 still shows its ratios here; a K-factor structure says so.
        ResultRecord k = Record(9);
        // The page names "Span 1" for a passed structure although the record is that of span 3.
        k.SpanNo = 3;
        k.Capacity = 1;
        k.WorkingCapacity = 1;
        k.M1 = 0.8;
        k.M2 = 0.75;
        k.M3 = 0.7;
        // Several span groups do not bring the span length into the first value column here, as
        // they do for a restricted ratio; the 1 stays.
        k.Plan.NumGroups = 3;
        k.Plan.Comments2 = "  [K-Factor Analysis]";
        // Set directly because the comment holds the K-factor text and not the wording that marks
        // the exclusion. It gives "VRF=1" and "(DBase)".
        k.Plan.ExcludeVehFactor = true;
        k.Restriction = "OK";
        cases.push_back({"simply supported ratio, no factors, excluded", k, R"(<tr>
    <td align="center" valign="top">
    <h5>1001
    </td>
    <td align="center" valign="top">
    <h5>1975<br>T44
    </td>
    <td align="center" valign="top">
<h5>1<br>12.5
    </td>
    <td align="center" valign="top">
<h5>PSC
<br>1.8
</td>
<td align="center" valign="top">
<h5>Culvert
<br>Slab
    </td>
    <td align="center" valign="top">
<h5>SS
    </td>
    <td align="center" valign="top">
    &nbsp;
    </td>
    <td align="right" valign="bottom">
<h5>WSF =
    </td>
    <td align="left" valign="bottom">
<h5>120%
    </td>
    <td align="center" valign="top">&nbsp;</td>
    <td align="center" valign="bottom">
<h5>VRF=1
    </td>
    <td align="center" valign="bottom">
<h5>(DBase)
    </td>
    <td align="center" valign="top">
<h5>K-factors
    </td>
</tr>
<tr>
    <td align="center" valign="top" colspan="13" &nbsp;</td>
</tr>
<tr>
    <td align="center" valign="top" colspan="4">
    &nbsp;
    </td>
    <td align="center" valign="top">
    <h5>Span 1
    </td>
    <td align="center" valign="top">
    <h5>1
    </td>
    <td align="center" valign="top">
    <h5>1
    </td>
    <td align="center" valign="top" colspan="2">
    <h5>Ratio
    </td>
    <td align="center" valign="top">
    <h5>0.8
    </td>
    <td align="center" valign="top">
    <h5>0.75
    </td>
    <td align="center" valign="top">
    <h5>0.7
    </td>
    <td align="center" valign="top">
    <h5>OK
    </td>
</tr>
)"});
    }
    for (const Case& c : cases) {
        // An empty restricted list is needed so that visit 1 is taken from the passed record.
        Restricted({});
        Passed({c.k});
        EXPECT_EQ(Rows(), Crlf(c.rows)) << c.what;
    }
}

// ---- Title, passes and link headings --------------------------------------------------------------

TEST_F(AllBridges, TitleLinesFollowTheJob)
{
    struct Case {
        std::string routeNumber;
        int16_t direction;
        bool applyVehFactor;
        const char* lines; // from the route line to the end of the title cell
    };
    // A number beginning with "PBS" is shown without the route's description, an empty one leaves
    // the description alone on its line, and "NA" shows both. The reduction factor gets a line
    // only when the job applies it.
    const Case cases[] = {
        {"PBS-3", 0, false, "    <br>ROUTE PBS-3: \n<br>All structures on route\n    <br></td></h4>\n"},
        {"", 1, false, "    <br>Town - Port\n (Reverse Direction)<br>All structures on route\n    <br></td></h4>\n"},
        {"NA", 0, true,
         "    <br>ROUTE NA: Town - Port\n<br>All structures on route\n&nbsp;&nbsp;(Vehicle Reduction Factor = 0.85)\n"
         "    <br></td></h4>\n"},
    };
    gJobOptions.VehReductionFactor = 0.85;
    gJobID.JobIDComments = "   "; // blank comments are left out
    // The switch is on, so it is the blank text alone that keeps the comments line out of the
    // title.
    gIncludeJobComments = true;
    for (const Case& c : cases) {
        gJobOptions.TravelDirection = c.direction;
        gJobOptions.ApplyVehFactor = c.applyVehFactor;
        // A route without links gives a page with the title and no structures, which is enough for
        // this test.
        SetRoute(c.routeNumber, {});
        SectionResults results;
        PrintReportAllBridges(results, false, false);
        EXPECT_NE(Page().find(Crlf("    <br>Low loader 3 axles\n" + std::string(c.lines))), std::string::npos)
            << c.routeNumber << "\n"
            << Page();
    }
}

// A reverse-only job is reported backwards without a "REVERSE DIRECTION" block, and
// leaves ForwardPass as the job form set it.
TEST_F(AllBridges, LinksAndHeadingsOfAReverseOnlyJob)
{
    gJobOptions.TravelDirection = 1;
    gJobOptions.ForwardPass = false;
    // Each link tries one heading: "XXXYYY" shows its name without nodes, "999999" a fixed text
    // for selected structures, and a name of blanks counts as no name. The false on the second
    // link excludes it from the report.
    SetRoute("NA", {{"XXXYYY", "Ad hoc structures", "", "", "", 0, true, {"9001"}},
                    {"AAABBB", "Skipped Rd", "", "", "", 0, false, {"9002"}},
                    {"999999", "Dummy Link", "", "", "", 0, true, {"9003"}},
                    {"CCCDDD", "  ", "", "", "", 0, true, {"9004", "9005"}},
                    {"DDDEEE", "Port to Hill to Bay", "", "", "", 0, true, {"9006"}}});
    SectionResults results;
    // Visits are counted backwards through the included links: 9006 is 1, 9005 2, 9004 3,
    // 9003 4 and 9001 5 (the excluded link takes no number).
    ResultRecord passed;
    // Only two of the five visits get a result; the others are there to show the row of an
    // unmatched visit.
    for (const auto& [number, visit] : std::vector<std::pair<std::string, int>>{{"9005", 2}, {"9001", 5}}) {
        passed.PlanNo = number;
        passed.Plan.PlanNo = number;
        passed.PlanIndex = visit;
        passed.ResultCode = 18;
        passed.Restriction = "Bypass";
        results.mOKResults.push_back(passed);
    }
    PrintReportAllBridges(results, false, false);
    const std::string page = Page();
    const std::string row9005 = "    <h5>9005\r\n";
    const std::string row9001 = "    <h5>9001\r\n";
    const std::string empty = "<tr>\r\n    <td align=\"center\" valign=\"top\">\r\n    <h5>\r\n    </td>\r\n</tr>\r\n";
    // Travelling backwards, the parts of the name are put in reverse with " TO " between them, and
    // the nodes change places: "DDDEEE" starts at EEE. Visit 1 matches no record, so its row is
    // empty, and the separator follows although the link has only this one structure.
    const std::string expected = Crlf(LinkHeading("Bay TO Hill TO Port:  (Start Node EEE - End Node DDD)")) + empty +
                                 Crlf(kSeparator) + Crlf(kRule) +
                                 Crlf(LinkHeading("** Link Name Not Available **:  (Start Node DDD - End Node CCC)"));
    EXPECT_NE(page.find(expected), std::string::npos) << page;
    // 9005 (visit 2) is a bypass; 9004 (visit 3) matches nothing.
    EXPECT_NE(page.find(row9005), std::string::npos);
    EXPECT_NE(page.find(Crlf(LinkHeading("No Link - Selected Structures Only"))), std::string::npos);
    EXPECT_NE(page.find(Crlf(LinkHeading("Ad hoc structures"))), std::string::npos);
    EXPECT_NE(page.find(row9001), std::string::npos);
    EXPECT_EQ(page.find("Skipped Rd"), std::string::npos);
    EXPECT_EQ(page.find("REVERSE DIRECTION"), std::string::npos);
    // 9005 lies on a later link than 9001, so it has to come first when the route is run
    // backwards.
    EXPECT_LT(page.find(row9005), page.find(row9001));
    EXPECT_FALSE(gJobOptions.ForwardPass);
    // The first link heading has no rule above it.
    EXPECT_NE(page.find("<table border=\"0\" width=\"100%\">\r\n" + expected), std::string::npos);
}

TEST_F(AllBridges, AnUnwritablePageIsReportedAndTheDirectionIsRestored)
{
    // The folder does not exist, so the page cannot be opened for writing.
    gDefaults.TempDir = (install.temp / "missing").string();
    gJobOptions.TravelDirection = 2;
    gJobOptions.ForwardPass = false;
    // The answer is prepared before printing, because the message appears while the report runs.
    ui.Answer(vbOK);
    SectionResults results;
    PrintReportAllBridges(results, false, true);
    // ASSERT stops the test here if there is no message, since the next line reads the first one.
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    // rfind from position 0 finds the text only at the very start, so this checks the beginning of
    // the message and leaves the file name after it open.
    EXPECT_EQ(ui.MessageTexts()[0].rfind("ERROR! The report could not be written to the file ", 0), 0u);
    EXPECT_TRUE(browser.launches.empty());
    // The flag was False before the call and must be True afterwards, as after a two-way report
    // that succeeds, even though no page was written.
    EXPECT_TRUE(gJobOptions.ForwardPass);
}

} // namespace
} // namespace orvex
