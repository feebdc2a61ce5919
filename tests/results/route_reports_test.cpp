/*
 * Checks the route pages and the carriageway marks by filling the global job data, printing, and
 * reading back the HTML that was written. A test first sets the headings in gJobID, then loads the
 * route with SetRoute or sets the link globals by hand, then calls PrintReportRoute or
 * PrintBridgeNumbers. Some tests compare the whole page, others look for a fragment; the fixture's
 * ui and browser objects show which message boxes appeared and whether a page was opened. Because
 * the reports read shared globals, a test changes single fields after SetJob and before the print
 * call.
 */
#include "results/route_reports.h"
#include "results/report_test_support.h"
#include "store/job.h"
#include "store/structure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

using test::LinkRow;
using test::SetRoute;

// Gives the heading fields values that let a report run. RouteDescription matters most: with links
// on the route and a blank description, the print calls ask for a heading and write nothing.
void SetJob()
{
    gJobID.CompanyName = "Acme Haulage";
    gJobID.KVNumber = "KV123";
    gJobID.ApplicationNumber = "P-77";
    gJobID.RouteDescription = "Town - Port";
}

class RouteReports : public test::ReportTest {};

// ---- Route summary ------------------------------------------------------------------------

TEST_F(RouteReports, RouteSummaryGivesOneRowPerSectionRunOfIncludedLinks)
{
    SetJob();
    // Rows are grouped by the section number, not by the route number. Both included links of
    // section 1 become one row from BBB to DDD; its excluded first link does not pull the start
    // back to AAA. Section 4 has the number R12 again but keeps its own row. The last section,
    // YYYXXX, prints in h5 with its structures added to the name; its number reads LXXXYYY, while
    // the start and end cells keep the travel direction, YYY to XXX.
    SetRoute("R12", {
                        {"AAABBB", "", "", "R12", "Coast Road", 1, false, {}}, // before the chosen start node
                        {"BBBCCC", "", "", "R12", "Coast Road", 1, true, {}},
                        {"CCCDDD", "", "", "R12", "Coast Road", 1, true, {}},
                        {"DDDEEE", "", "", "LDDDEEE", "Link Road", 2, false, {}}, // a section left out
                        {"EEEFFF", "", "", "R15", "Hill Road", 3, true, {}},
                        {"FFFGGG", "", "", "R15", "Hill Road", 3, false, {}}, // beyond the chosen end node
                        {"GGGHHH", "", "", "R12", "Coast Road", 4, true, {}}, // the same route again
                        {"YYYXXX", "", "", "LYYYXXX", "Dummy", 5, true, {"A1", "b2"}},
                    });
    // Type 1 selects the section summary, and type 2 the link table.
    PrintReportRoute(1);

    // The whole page is compared, so tag order, indentation and blanks are all part of what the
    // report must keep.
    EXPECT_EQ(ReadPage("Route.html"), test::HandPage("Route Report", R"(<p align="center"><center><strong><h3>
KV123:&nbsp;&nbsp;Acme Haulage</h3></strong>
<p><center>
Permit Number: P-77
</center></p>
<br><br><strong><center>Route R12: Town - Port</strong></center>
</strong></center><br>
<p>
<center><table border="0" width="100%">
<tr>
    <td colspan="4"><hr></td>
</tr>
<tr>
    <td align="center">Route/Link No.</td>
    <td align="center">Route or Link Name</td>
    <td align="center">Start Node</td>
    <td align="center">End Node</td>
</tr>
<tr>
    <td colspan="4"><hr></td>
</tr>
<tr>
    <td align="center">R12</td>
    <td align="left">Coast Road</td>
    <td align="center">BBB</td>
    <td align="center">DDD</td>
</tr>
<tr>
    <td align="center">R15</td>
    <td align="left">Hill Road</td>
    <td align="center">EEE</td>
    <td align="center">FFF</td>
</tr>
<tr>
    <td align="center">R12</td>
    <td align="left">Coast Road</td>
    <td align="center">GGG</td>
    <td align="center">HHH</td>
</tr>
<tr>
    <td align="center"><h5>LXXXYYY</h5></td>
    <td align="left"><h5>Dummy link to analyse: A1, b2</h5></td>
    <td align="center"><h5>YYY</h5></td>
    <td align="center"><h5>XXX</h5></td>
</tr>
<tr>
    <td colspan="4"><hr></td>
</tr>
</table>
</center>
)"));
    ExpectOpened("Route.html");
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(RouteReports, OnlyTheLastSectionShowsAsTheDummyLink)
{
    SetJob();
    // The dummy link comes first here and a normal section follows, so it must print as a plain
    // row: no h5, and no mention of structure A1. The blank route number also drops the "Route
    // ...:" prefix, leaving just the description in the heading.
    SetRoute("", {
                     {"XXXYYY", "", "", "LXXXYYY", "Dummy", 1, true, {"A1"}},
                     {"YYYZZZ", "", "", "R9", "Ring Road", 2, true, {}},
                 });
    PrintReportRoute(1);
    const std::string page = ReadPage("Route.html");
    EXPECT_NE(page.find("<br><br><strong><center>Town - Port</strong></center>\r\n"), std::string::npos);
    EXPECT_NE(page.find("<tr>\r\n    <td align=\"center\">LXXXYYY</td>\r\n    <td align=\"left\">Dummy</td>\r\n"
                        "    <td align=\"center\">XXX</td>\r\n    <td align=\"center\">YYY</td>\r\n</tr>\r\n"),
              std::string::npos);
    EXPECT_EQ(page.find("<h5>"), std::string::npos);
}

// ---- Link table -----------------------------------------------------------------------------

TEST_F(RouteReports, LinkTableMarksGapsBetweenIncludedLinks)
{
    SetJob();
    // An empty company name removes both the KV line and the permit number from the heading,
    // although both numbers are still set.
    gJobID.CompanyName.clear();
    // A gap is found by comparing the end node of the last included link with the start node of
    // the next one. CCCDDD is left out, so Bay Road's end CCC is compared with Cliff Road's start
    // CCC and no gap row appears. Cliff Road ends at EEE and Gully Road starts at FFF, which gives
    // the row EEE - FFF. The excluded link ahead of Bay Road causes no gap row. Cliff Road has no
    // structures and shows an empty count cell here, where the bridge page shows 0.
    SetRoute("R12", {
                        {"AAABBB", "Skipped Road", "Skip", "R12", "", 1, false, {"1"}},
                        {"BBBCCC", "Bay Road", "Bay Rd", "R12", "", 1, true, {"2", "3"}},
                        {"CCCDDD", "Not Taken", "NT", "R12", "", 1, false, {"4"}},
                        {"CCCEEE", "Cliff Road", "Cliff Rd", "R12", "", 1, true, {}},
                        {"FFFGGG", "Gully Road", "Gully Rd", "R12", "", 1, true, {"5"}},
                    });
    PrintReportRoute(2);

    EXPECT_EQ(ReadPage("Route.html"), test::HandPage("Route Report", R"(<p align="center"><center><strong><h3>
<br><br><strong><center>Route R12: Town - Port</strong></center>
</strong></center><br>
<p>
<table border="0" width="100%">
<tr>
    <td colspan="4"><hr></td>
</tr>
<tr>
    <td align="center">Link Number</td>
    <td align="center">Link Name</td>
    <td align="center">Abbreviated  Name</td>
    <td align="center">No. Strucs</td>
</tr>
<tr>
    <td colspan="4"><hr></td>
</tr>
<tr>
    <td align="center">BBB - CCC</td>
    <td align="left">Bay Road</td>
    <td align="left">Bay Rd</td>
    <td align="center">2</td>
</tr>
<tr>
    <td align="center">CCC - EEE</td>
    <td align="left">Cliff Road</td>
    <td align="left">Cliff Rd</td>
    <td align="center"></td>
</tr>
<tr>
    <td align="center"><strong>EEE - FFF</strong></td>
    <td align="left"><strong>Dummy Link</strong></td>
    <td align="left"></td>
    <td align="left"></td>
</tr>
<tr>
    <td align="center">FFF - GGG</td>
    <td align="left">Gully Road</td>
    <td align="left">Gully Rd</td>
    <td align="center">1</td>
</tr>
<tr>
    <td colspan="4"><hr></td>
</tr>
)"));
    ExpectOpened("Route.html");
}

TEST_F(RouteReports, AnotherReportTypeGivesHeadingsOnly)
{
    SetJob();
    SetRoute("R12", {{"BBBCCC", "Bay Road", "Bay Rd", "R12", "", 1, true, {"2"}}});
    // Type 0 matches neither table. The page is still written with its heading and closed
    // properly, so the body ends straight after the opening paragraph tag.
    PrintReportRoute(0);
    const std::string page = ReadPage("Route.html");
    EXPECT_EQ(page.find("<table"), std::string::npos);
    EXPECT_NE(page.find("<p>\r\n</body>\r\n</html>\r\n"), std::string::npos);
}

// ---- Selected structures ------------------------------------------------------------------------

TEST_F(RouteReports, SelectedStructuresAreListedWhateverTheReportType)
{
    SetJob();
    // The company name is tested for being empty without trimming, unlike the route description,
    // where blanks alone count as missing.
    gJobID.CompanyName = "  "; // blanks still give the KV line here
    SetRoute("NA", {{"999999", "DUMMY LINK", "DUMMY LINK", "NA", "", 1, true, {"1001", "ab12"}}});
    // Puts ab12 in the left list to show that this page prints plain numbers: the expected line is
    // " ab12" without "(L)". Element 0 is a filler, since the list is used from 1.
    gLeftCWPlans = {"", "AB12"};
    // Type 2 would give the link table for an ordinary route; here the structure list replaces it.
    PrintReportRoute(2);

    EXPECT_EQ(ReadPage("Route.html"), test::HandPage("Route Report", R"(<p align="center"><center><strong><h3>
KV123:&nbsp;&nbsp;  </h3></strong>
<p><center>
Permit Number: P-77
</center></p>
<br><br><strong><center>Route NA: Town - Port</strong></center>
</strong></center><br>
<p>
<br>
<center><table border="1" width="40%">
<tr>
    <td align="center"><strong>Structure Numbers</strong></td>
</tr>
<tr>
    <td align="center"><br>
 1001<br>
 ab12<br>
<br>
</td></tr>
</center>
)"));
    ExpectOpened("Route.html");
}

TEST_F(RouteReports, ARouteWithoutAStandardNumberListsEveryIncludedLinksStructures)
{
    // Links taken in travel order; the link left out of the route lists nothing.
    SetJob();
    // The route number NA is enough to get the list, even with ordinary link codes and road names.
    // The numbers keep link order and their order within the link, so 8201 stays ahead of 1021 and
    // nothing is sorted.
    SetRoute("NA", {
                       {"100200", "Road A", "A", "NA", "", 1, true, {"8201", "1021"}},
                       {"200300", "Road B", "B", "NA", "", 1, false, {"5001"}},
                       {"300400", "Road C", "C", "NA", "", 1, true, {"3301"}},
                   });
    PrintReportRoute(2);
    const std::string page = ReadPage("Route.html");
    EXPECT_NE(page.find("<td align=\"center\"><br>\r\n 8201<br>\r\n 1021<br>\r\n 3301<br>\r\n<br>\r\n</td></tr>"),
              std::string::npos)
        << page;
}

TEST_F(RouteReports, BridgeNumbersOfSelectedStructuresOpenTheRouteReport)
{
    SetJob();
    // The route number is blank here, so it is the dummy link 999999 that makes this a
    // selected-structures route.
    SetRoute("", {{"999999", "DUMMY LINK", "DUMMY LINK", "", "", 1, true, {"1001"}}});
    // The bridge report hands such a route over to the route report, so Route.html is written and
    // opened and BridgeNumbers.html never appears.
    PrintBridgeNumbers();
    EXPECT_FALSE(std::filesystem::exists(Page("BridgeNumbers.html")));
    EXPECT_NE(ReadPage("Route.html").find(" 1001<br>\r\n"), std::string::npos);
    ExpectOpened("Route.html");
}

// ---- Bridge numbers ----------------------------------------------------------------------------

TEST_F(RouteReports, BridgeNumbersListEachIncludedLinkWithCarriagewayMarks)
{
    SetJob();
    // The structure ab12 is matched with AB12 in the left list whatever the case, and prints in
    // its own spelling as ab12(L). 9999 is in the left list too, but its link is left out, so it
    // must not show up. The marks are added to a copy of the number: link 2, structure 1 in
    // gLinkPlans must still read ab12 after printing.
    SetRoute("R12", {
                        {"AAABBB", "Skipped Road", "Skip", "R12", "", 1, false, {"9999"}},
                        {"BBBCCC", "Bay Road", "Bay Rd", "R12", "", 1, true, {"ab12", "2002"}},
                        {"CCCEEE", "Cliff Road", "Cliff Rd", "R12", "", 1, true, {}},
                        {"FFFGGG", "Gully Road", "Gully Rd", "R12", "", 1, true, {"3003"}},
                    });
    gLeftCWPlans = {"", "AB12", "9999"};
    gRightCWPlans = {"", "3003"};
    PrintBridgeNumbers();

    // The line "ab12(L), " ends in a blank that belongs to the page, so an editor that strips
    // trailing blanks would break this comparison. A spacer row follows each link row and the gap
    // row, and the symbols row appears because at least one number was marked.
    EXPECT_EQ(ReadPage("BridgeNumbers.html"),
              test::HandPage("All Bridges on Route", R"(<p align="center"><center><strong><h3>
KV123:&nbsp;&nbsp;Acme Haulage</h3></strong>
</center></p>
<br><strong><center>Route R12: Town - Port</strong></center>
<p>
<table border="0" width="100%">
<tr>
    <td colspan="3"><hr></td>
</tr>
<tr>
    <td align="center" width="13%">Link Number</td>
    <td align="center">Link Name and Structure Numbers in Link</td>
    <td align="center">No. Strucs</td>
</tr>
<tr>
    <td colspan="3"><hr></td>
</tr>
<tr>
    <td valign="top" align="center">BBB - CCC</td>
    <td align="left">Bay Road<br>
ab12(L), 
2002</td>
    <td valign="top" align="center">2</td>
</tr>
<tr>
    <td colspan="3">&nbsp;</td>
</tr>
<tr>
    <td valign="top" align="center">CCC - EEE</td>
    <td align="left">Cliff Road<br>
</td>
    <td valign="top" align="center">0</td>
</tr>
<tr>
    <td colspan="3">&nbsp;</td>
</tr>
<tr>
    <td align="center"><strong>EEE - FFF</strong></td>
    <td align="left"><strong>Dummy Link</strong></td>
    <td align="left"></td>
</tr>
<tr>
    <td colspan="3">&nbsp;</td>
</tr>
<tr>
    <td valign="top" align="center">FFF - GGG</td>
    <td align="left">Gully Road<br>
3003(R)</td>
    <td valign="top" align="center">1</td>
</tr>
<tr>
    <td colspan="3">&nbsp;</td>
</tr>
<tr>
    <td colspan="3"><hr></td>
</tr>
<tr>
    <td>&nbsp;</td>
    <td align="center"><h5>SYMBOLS:&nbsp;&nbsp;&nbsp;&nbsp;(L) = Left C/W;&nbsp;&nbsp;&nbsp;&nbsp;(R) = Right C/W</h5></td>
    <td>&nbsp;</td>
</tr>
)"));
    ExpectOpened("BridgeNumbers.html");
    // The job's own structure numbers are not changed by the marks.
    EXPECT_EQ(gLinkPlans(2, 1), "ab12");
}

TEST_F(RouteReports, NoMarkedStructureGivesNoSymbolsRow)
{
    SetJob();
    // The leading blank keeps " ab12" from matching AB12, because numbers are compared untrimmed.
    // With no number marked, the symbols row is left out, and the blank still reaches the page.
    SetRoute("R12", {{"BBBCCC", "Bay Road", "Bay Rd", "R12", "", 1, true, {" ab12", "2002"}}});
    gLeftCWPlans = {"", "AB12"};
    PrintBridgeNumbers();
    const std::string page = ReadPage("BridgeNumbers.html");
    EXPECT_EQ(page.find("SYMBOLS"), std::string::npos);
    EXPECT_NE(page.find("\r\n ab12, \r\n2002</td>\r\n"), std::string::npos);
}

// Runs without the report fixture, so it resets the store globals itself, before filling the lists
// and again at the end, to keep them from reaching other tests.
TEST(CheckCarriageway, MarksLeftBeforeRightWhateverTheCase)
{
    test::ResetStoreGlobals();
    gLeftCWPlans = {"", "AB12", "L7"};
    gRightCWPlans = {"", "ab12", "r5", "R5"};
    struct Case {
        const char* number;
        const char* marked;
        bool flagged;
    };
    // The right list holds both r5 and R5, yet R5 must gain a single "(R)". The empty number
    // guards the start of the search: element 0 of both lists is empty too, so a search from 0
    // would turn "" into "(L)".
    const Case cases[] = {
        {"ab12", "ab12(L)", true},                                               // in both lists: the left list wins
        {"l7", "l7(L)", true},     {"R5", "R5(R)", true}, {"r5 ", "r5 ", false}, // not trimmed
        {"9", "9", false},         {"", "", false}, // element 0 of the lists is never compared
    };
    for (const Case& c : cases) {
        // CheckCarriageway adds the mark to the string it is given, so it needs a copy of the
        // table entry.
        std::string number = c.number;
        bool flag = false;
        CheckCarriageway(number, flag);
        EXPECT_EQ(number, c.marked) << c.number;
        EXPECT_EQ(flag, c.flagged) << c.number;
        // The second call starts with the flag raised, to show that an unmarked number such as "9"
        // leaves it alone. One flag can therefore gather the result over many numbers.
        bool kept = true;
        // The number is restored because the first call may have changed it; otherwise the second
        // would look up "ab12(L)" instead of "ab12".
        number = c.number;
        CheckCarriageway(number, kept);
        EXPECT_TRUE(kept) << "never set back: " << c.number;
    }
    test::ResetStoreGlobals();
}

// ---- A route heading that is missing, a route without links ----------------------------------------

TEST_F(RouteReports, AMissingRouteHeadingIsAskedForAndNothingIsWritten)
{
    SetJob();
    // Blanks alone count as a missing heading.
    gJobID.RouteDescription = "   ";
    SetRoute("R12", {{"BBBCCC", "Bay Road", "Bay Rd", "R12", "", 1, true, {"2"}}});
    test::TempInstall::Write(Page("Route.html"), "older page");
    // One answer is queued for each of the two print calls below, as both show the message box.
    ui.Answer(vbOK).Answer(vbOK);
    PrintReportRoute(1);
    PrintBridgeNumbers();
    ASSERT_EQ(ui.Shown().size(), 2u);
    for (const ShownBox& box : ui.Shown()) {
        EXPECT_EQ(box.text, "No route heading!  Please enter one");
        EXPECT_EQ(box.style, vbOKOnly);
        EXPECT_EQ(box.title, kProgramTitle);
    }
    EXPECT_EQ(ReadPage("Route.html"), "older page");
    EXPECT_FALSE(std::filesystem::exists(Page("BridgeNumbers.html")));
    EXPECT_TRUE(browser.launches.empty());
}

// Without links the missing heading is not even asked for: both calls return silently, so no
// answer is queued. Compare the test above, where the route has a link, and the one below, where
// the heading is present.
TEST_F(RouteReports, NoLinksAndNoHeadingDoNothing)
{
    gJobID.RouteDescription = "";
    PrintReportRoute(1);
    PrintBridgeNumbers();
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_TRUE(browser.launches.empty());
    EXPECT_FALSE(std::filesystem::exists(Page("Route.html")));
}

TEST_F(RouteReports, AHeadingWithoutLinksGivesEmptyTables)
{
    SetJob();
    gRouteHeader.NumLinks = 0;
    // Links are counted from 1, so an empty route still keeps the unused element 0, and gLinkPlans
    // is cut down to its zero row and column in the same way.
    gRouteLinks.assign(1, RouteLink{});
    gLinkPlans.ReDim({{0, 0}, {0, 0}});

    PrintBridgeNumbers();
    EXPECT_EQ(ReadPage("BridgeNumbers.html"),
              test::HandPage("All Bridges on Route", R"(<p align="center"><center><strong><h3>
KV123:&nbsp;&nbsp;Acme Haulage</h3></strong>
</center></p>
<br><strong><center>Town - Port</strong></center>
<p>
<table border="0" width="100%">
<tr>
    <td colspan="3"><hr></td>
</tr>
<tr>
    <td align="center" width="13%">Link Number</td>
    <td align="center">Link Name and Structure Numbers in Link</td>
    <td align="center">No. Strucs</td>
</tr>
<tr>
    <td colspan="3"><hr></td>
</tr>
<tr>
    <td colspan="3"><hr></td>
</tr>
)"));

    // With no link rows, the rule under the column titles is followed directly by the closing
    // rule, in the section summary as well as in the link table.
    for (int type : {1, 2}) {
        PrintReportRoute(static_cast<int16_t>(type));
        const std::string page = ReadPage("Route.html");
        EXPECT_NE(page.find("<td colspan=\"4\"><hr></td>\r\n</tr>\r\n<tr>\r\n    <td colspan=\"4\"><hr></td>"),
                  std::string::npos)
            << type;
    }
    // A selected-structures route without its link: an empty list.
    gRouteHeader.RouteNumber = "NA";
    // The route number NA alone selects the structure list, even with no link to take numbers
    // from.
    PrintReportRoute(1);
    EXPECT_NE(ReadPage("Route.html").find("    <td align=\"center\"><br>\r\n<br>\r\n</td></tr>\r\n"),
              std::string::npos);
    // One launch for the bridge page, two from the loop and one for the structure list: an empty
    // report is still opened.
    EXPECT_EQ(browser.launches.size(), 4u);
}

// ---- A page that cannot be written -------------------------------------------------------------------

TEST_F(RouteReports, APageThatCannotBeWrittenIsReportedAndTheOlderPageStays)
{
    SetJob();
    SetRoute("R12", {{"BBBCCC", "Bay Road", "Bay Rd", "R12", "", 1, true, {"2"}}});
    test::TempInstall::Write(Page("Route.html"), "older page");
    // The fault applies to files whose path contains Route.html, which makes the page itself fail
    // to write while the folder stays usable.
    SetWriteFault(
        [](const std::filesystem::path& file) { return file.string().find("Route.html") != std::string::npos; });
    ui.Answer(vbOK);
    PrintReportRoute(1);
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    // A search with rfind from position 0 that returns 0 means the text starts with this string.
    // What follows the first line break is left open.
    EXPECT_EQ(ui.MessageTexts()[0].rfind(
                  "ERROR! The report could not be written to the file " + Page("Route.html").string() + "\r\n", 0),
              0u)
        << ui.MessageTexts()[0];
    EXPECT_EQ(ReadPage("Route.html"), "older page");
    EXPECT_TRUE(browser.launches.empty());
    // No temporary file is left beside it.
    size_t files = 0;
    // The one file expected in the folder is the older page written above.
    for (const auto& entry : std::filesystem::directory_iterator(install.temp)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(RouteReports, AMissingTemporaryFilesFolderIsReported)
{
    SetJob();
    SetRoute("R12", {{"BBBCCC", "Bay Road", "Bay Rd", "R12", "", 1, true, {"2"}}});
    // With no folder there is no full path to name, so the message gives the bare file name, and
    // the report ends before the browser is started.
    gDefaults.TempDir = "";
    ui.Answer(vbOK);
    PrintBridgeNumbers();
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0], "ERROR! The report BridgeNumbers.html could not be written: no temporary-files "
                                    "folder (TempDir) is set in Defaults.txt.");
    EXPECT_TRUE(browser.launches.empty());
}

TEST_F(RouteReports, ABrowserThatDoesNotStartIsNamedWithThePage)
{
    SetJob();
    SetRoute("R12", {{"BBBCCC", "Bay Road", "Bay Rd", "R12", "", 1, true, {"2"}}});
    // The page is written before the browser is started, so a failed launch leaves Route.html in
    // place and the message can tell the user where it is.
    browser.succeed = false;
    ui.Answer(vbOK);
    PrintReportRoute(2);
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{LaunchFailureText("firefox", Page("Route.html").string(), browser.failure)}));
    EXPECT_TRUE(std::filesystem::exists(Page("Route.html")));
}

} // namespace
} // namespace orvex
