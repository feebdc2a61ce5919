/*
 * Drives the summary report from prepared job data to finished HTML and compares the page, mostly
 * as a whole, with text assembled by hand from shared fragments. A test fills the global job,
 * route and settings, puts Log.dat in the temporary folder and has LoadLogFile() turn it into
 * records; PrintSummaryReport() then writes Restrictions.html, copies it to the Reports folder and
 * starts the editor. The order matters: a log and its run count have to be on disk before the
 * load, and the globals set before the print. Changed restrictions live in the results object and
 * last until the log is loaded again. A second fixture, derived from the first, builds logs
 * structure by structure for visits that are closed, bypassed or not assessed.
 */
#include "analysis/analysis_log.h"
#include "results/report_headings.h"
#include "results/report_test_support.h"
#include "results/section_results.h"
#include "results/summary_report.h"
#include "store/form_hooks.h"
#include "store/job.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orvex {
namespace {

using test::LinkRow;
using test::SetRoute;

constexpr const char* kHeadings = "ROAD AUTHORITY OF THE NORTH\r\n"
                                  "Bridge Assessment Section\r\n"
                                  "<BLANK>\r\n"
                                  "Over-mass Vehicle Permit\r\n"
                                  "Minute\r\n"
                                  "Our Ref:</>Permit No:\r\n"
                                  "Application Details\r\n"
                                  "The following application has been assessed:\r\n";

// The page down to the job's lines, for the heading file above and the job below.
constexpr const char* kPageTop = R"(<h3><center>
ROAD AUTHORITY OF THE NORTH<br>Bridge Assessment Section<br><br>Over-mass Vehicle Permit
</center></h3>
<h3><center>Minute</center></h3>
<br><table width="100%" border="0">
<tr>
    <td align="left"><strong>Our Ref:</strong> kv1234</td>
    <td align="right"><strong>Permit No:</strong> P-77</td>
</tr>
</table><br>
<dl>
    <dt><strong><h3>Application Details</h3></strong></dt>
    <dt><strong>The following application has been assessed:</strong></dt>
    <dd><br>
    Acme Haulage<br>
    Low loader 120t<br>
    Town - Port<br>
)";

// Ends each expected page. The optional total line stands between "</dl>" and this block, so text
// added to a minute has to go in front of it.
constexpr const char* kSignatures = R"(<br><br>
<table width="100%" border="0" cellspacing="20">
<tr>
    <td align="left" width="50%"><table border="2" width="100%"><tr>
        <td><strong>&nbsp;Assessed:</strong><br><br><br><p align="right">....../......./......&nbsp;&nbsp;&nbsp;</p></td></tr></table>
    </td>
    <td align="left" width="50%"><table border="2" width="100%"><tr>
        <td><strong>&nbsp;Checked:</strong><br><br><br><p align="right">....../......./......&nbsp;&nbsp;&nbsp;</p></td></tr></table>
    </td>
</tr>
</table>
)";

// The whole minute: `middle` runs from the permission sentence to "</dl>".
std::string Minute(const std::string& middle, const std::string& total = "")
{
    // The total is a separate argument because it comes after the "</dl>" that closes `middle`.
    // Left empty, it makes the comparison fail if the page carries a total line, so tests that
    // don't set gIncludeTotalNumPlans also check that the line stays away.
    return test::HandPage("Kavari Analysis Report", kPageTop + middle + total + kSignatures);
}

// An expected page starts its route part with this sentence, with one of the two permitting ones
// below, or with kLogWarning when the log was not read whole. The trailing "<br>" line belongs to
// the sentence; kLogWarning has none, so the test of incomplete logs adds it by hand.
const char* const kMayRestrict =
    "<dt>&nbsp;<br>The conditions given below may restrict or prohibit travel along this route:</dt>\n<br>\n";
// Used when the page names a route, by links or by a route number with no structures. Jobs on
// selected structures get kPermittedStructures instead, since they have no route to name.
const char* const kPermittedRoute =
    "<dt>&nbsp;<br>The above vehicle and load is permitted to travel over bridge structures on the following "
    "route:</dt>\n<br>\n";
const char* const kPermittedStructures = "<dt>&nbsp;<br>The above vehicle and load is permitted to travel over the "
                                         "following bridge structures:</dt>\n<br>\n";
// Heads the conditions of a one-way job, whether it runs forwards or in reverse. A two-way job has
// the outward and return headings in its place, and both of those are printed even when a trip
// lists nothing.
const char* const kOneWayHeading = "<dt>&nbsp;<br><br><strong><u>CONDITIONS of TRAVEL</u></strong><br>&nbsp;</dt>\n";
const char* const kOutwardHeading = "<br><h3><strong><u>CONDITIONS of TRAVEL - OUTWARD TRIP</u></strong></h3>\n";
const char* const kReturnHeading = "<h3><u>RETURN TRIP</u></h3>\n";
// The conditions of the one-way log: 1001 is 10 kph then 5 kph, so 5 kph; 1002 passed;
// 2001 has an overhead restriction, then a 10 kph row that cannot lower it.
const char* const kOneWayConditions = R"(<dt><strong>Main Road [A12]</strong></dt>
<br>
<dt>&nbsp;&nbsp;<strong>5 kph down centreline over</strong></dt>
<dd>Creek Bridge&nbsp;[1001]
<br>2 km N of Town</dd>
<br>
<dt><strong> Coast Hwy  [B5]</strong></dt>
<br>
<dt>&nbsp;&nbsp;<strong>RESTRICTION: Vehicle exceeds overhead clearance of 4 at</strong></dt>
<dd>Rail Underpass&nbsp;[2001]
<br>Station St</dd>
<br>
)";
// Structure 1001 under its road, restricted to the 10 kph level.
const char* const kCreekBridgeAt10 = R"(<dt><strong>Main Road [A12]</strong></dt>
<br>
<dt>&nbsp;&nbsp;<strong>10 kph along edge over</strong></dt>
<dd>Creek Bridge&nbsp;[1001]
<br>2 km N of Town</dd>
<br>
)";
// Appears twice on the page of an incomplete log: once in place of the permission sentence and
// once after the listed conditions, so that neither end of the page can be read as a permit.
const char* const kLogWarning =
    "<dd><b>WARNING!  The analysis log could not be read completely.  This summary is not valid.</b></dd>\n";

// Gives each test a temporary installation with a heading file, a standard-route list, a Reports
// folder and a job named kv1234. It sets no route and loads no log, so a test has to choose those
// itself, through the helpers below or by hand.
class SummaryReport : public test::ReportTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first so that nothing it does can replace the values written after
        // it.
        test::ReportTest::SetUp();
        gDefaults.DataDirectory = install.database.string();
        // Two words on purpose: the setting has to be split into the program and its argument,
        // while the file name is passed on as one argument. ExpectEditorOn() checks exactly that.
        gDefaults.ReportEditor = "kate --new";
        gDefaults.M2Label = "10 kph along edge";
        // The expected pages say "5 kph down centreline over", so the words of this label do not
        // turn up on them.
        gDefaults.M3Label = "5kph Centre";
        // The report does not make this folder. Without it each print would show a box about the
        // failed copy and open the page from the temporary files.
        std::filesystem::create_directories(Reports());
        test::TempInstall::Write(install.program / kSummaryHeadingsFileName, kHeadings);
        // The name found here by route number ends up in SectionRouteName. The figure in the last
        // column need not agree with the links a test sets: R200 says 2, and the tests give it a
        // single link.
        test::TempInstall::Write(install.database / "KVR1.txt", "\"Route Number\",\"Route Name\",\"Links\"\r\n"
                                                                "\"R100\",\"Coast Road\",\"3\"\r\n"
                                                                "\"R200\",\"Hill Road\",\"2\"\r\n");
        gJobID.CompanyName = "Acme Haulage";
        gJobID.KVVDescription = "Low loader 120t";
        gJobID.RouteDescription = "Town - Port";
        // Lower case on purpose: the page shows the number as entered, "kv1234", while the copy is
        // named in upper case, KV1234.html.
        gJobID.KVNumber = "kv1234";
        gJobID.ApplicationNumber = "P-77";
        // Starting direction for the one-way tests. SummaryRouteLine() goes by this flag, so tests
        // of a reverse trip have to clear it as well as set TravelDirection.
        gJobOptions.ForwardPass = true;
    }

    std::filesystem::path Reports() const { return install.database / "Reports"; }
    // Holds only for the KV number given in SetUp(). A test that changes the number has to build
    // the path of the copy itself.
    std::filesystem::path Copy() const { return Reports() / "KV1234.html"; }

    // Replaces the log in the temporary folder with a fixture and loads it. A failed ASSERT leaves
    // only this helper, not the test that called it, so the test would run on with whatever
    // records were read.
    void UseLog(const std::string& fixture)
    {
        test::TempInstall::Write(install.temp / "Log.dat",
                                 test::TempInstall::Read(std::filesystem::path(ORVEX_FIXTURES) / "results" / fixture));
        results.LoadLogFile();
        ASSERT_EQ(results.mLogState, LogReadState::Complete);
    }

    // Route R100: Town - Creek (1001, 1002), Creek - Port (2001), and Port - Bay (3001),
    // which lies beyond the chosen end of the route.
    void SetCoastRoute()
    {
        // The seventh value says whether the link belongs to the chosen route and the last lists
        // its structures. With the third link left out, the route line is "Town - Creek, Port" and
        // the structure count is 3 (1001, 1002, 2001), not 4.
        SetRoute("R100", {
                             {"AAABBB", "Town - Creek", "", "R100", "", 1, true, {"1001", "1002"}},
                             {"BBBCCC", "Creek - Port", "", "R100", "", 1, true, {"2001"}},
                             {"CCCDDD", "Port - Bay", "", "R100", "", 1, false, {"3001"}},
                         });
    }

    // Route R100 of two links, Town - Creek (1001) and Creek - Port (2001), travelled both ways.
    void UseTwoWayJob()
    {
        // Both links are included, so the outward route line is "Town - Creek, Port", the same as
        // that of the coast route, though 1002 is missing here.
        SetRoute("R100", {
                             {"AAABBB", "Town - Creek", "", "R100", "", 1, true, {"1001"}},
                             {"BBBCCC", "Creek - Port", "", "R100", "", 1, true, {"2001"}},
                         });
        UseLog("minute_two_way.dat");
        // 2 means both ways, 1 in reverse and 0 forwards. In the log of a two-way run, the
        // structure numbers of the return pass end in "^", and that mark decides under which trip
        // a record is listed.
        gJobOptions.TravelDirection = 2;
    }

    // The editor was started once, on `file` as one argument of its own.
    void ExpectEditorOn(const std::filesystem::path& file) const
    {
        // ASSERT rather than EXPECT, because the next line reads element 0. As exactly one launch
        // is wanted, a test that prints more than once has to clear browser.launches before the
        // print it checks.
        ASSERT_EQ(browser.launches.size(), 1u);
        EXPECT_EQ(browser.launches[0], (std::vector<std::string>{"kate", "--new", file.string()}));
    }

    std::string Page() const { return ReadPage("Restrictions.html"); }

    // One object for the whole test. Changes made through ChangeRestriction() or directly in
    // mRestrictedResults carry over from one print to the next; LoadLogFile() brings back what the
    // log says.
    SectionResults results;
};

// Switches on the optional parts together: both extra roads, the job comments, the council note
// and the total. This is the fullest one-way page, and it is compared both where it was written
// and where it was copied.
TEST_F(SummaryReport, OneWayJobGivesTheWholeMinute)
{
    SetCoastRoute();
    UseLog("minute_one_way.dat");
    // The lower-case "(c)" has to be enough to bring the council note onto the page, while the
    // road itself is printed as entered.
    gRouteHeader.ExtraRoadStart = "Depot Rd (c)";
    // Only the bracketed part is dropped, so the page shows "Smith Rd " with its trailing blank.
    gRouteHeader.ExtraRoadEnd = "Smith Rd [4567]";
    gJobID.JobIDComments = "Night travel only";
    // The comments go onto the page only with this flag.
    gIncludeJobComments = true;
    gIncludeTotalNumPlans = true;
    PrintSummaryReport(results);

    // The links after the first add only what is new.
    const std::string expected = Minute(
        std::string("    <strong><em>Night travel only</em></strong><br>\n") + kMayRestrict + R"(<dd>Depot Rd (c)</dd>
<dd>Town - Creek, Port</dd>
<dd>Smith Rd </dd>
<dt>&nbsp;<br>NOTE: Roads marked (C) are council responsibility.  This permit does not give permission to travel over structures on these roads.&nbsp;</dt>
)" + kOneWayHeading +
            kOneWayConditions + "</dl>\n",
        "<br>\n<center><strong>Total number of structures assessed = 3</strong></center>\n");
    // The total is 3 although the log came without a run count: the structures of the included
    // links are counted instead, and 3001 on the left-out link stays out.
    EXPECT_EQ(Page(), expected);
    EXPECT_TRUE(ui.Shown().empty());

    // Kept under the KV number and opened from there in the report editor.
    EXPECT_EQ(test::TempInstall::Read(Copy()), expected);
    ExpectEditorOn(Copy());

    // What the report leaves: the route's count with the results (their run left none).
    EXPECT_EQ(results.mPlansAssessed, 3);
    EXPECT_EQ(gRouteLinks[1].SectionRouteName, "Coast Road");
    // Link 3 is not part of the chosen route, yet it gets the name too, because the name goes by
    // route number. gRouteLinks counts its links from 1.
    EXPECT_EQ(gRouteLinks[3].SectionRouteName, "Coast Road");
    EXPECT_TRUE(gJobOptions.ForwardPass);
}

// Starts with the direction flag on the return trip, so the page only comes out right if the
// report chooses the direction of each trip itself. The start road is left empty, and no row is
// printed for it.
TEST_F(SummaryReport, TwoWayJobListsTheOutwardAndTheReturnTrip)
{
    UseTwoWayJob();
    gJobOptions.ForwardPass = false;
    // With the bracket in front, the blank after it is what remains at the start, hence "<dd>
    // Harbour Rd</dd>" below.
    gRouteHeader.ExtraRoadEnd = "[4567] Harbour Rd";
    gIncludeTotalNumPlans = true;
    // UseTwoWayJob() has already loaded the log, without a count. The count is picked up while
    // loading, so the log has to be loaded again after this line for the total of 4 to reach the
    // page.
    WriteRunCount(4);
    results.LoadLogFile();
    PrintSummaryReport(results);

    // Each trip from the records of its own pass: 1001 is 10 kph both ways, 2001 is
    // overloaded on the way back only (5 kph, then overloaded), and its shear row counts
    // as 10 kph. The route line and roads are those of the outward trip.
    EXPECT_EQ(Page(), Minute(std::string(kMayRestrict) + "<dd>Town - Creek, Port</dd>\n<dd> Harbour Rd</dd>\n" +
                                 kOutwardHeading + kCreekBridgeAt10 + kReturnHeading +
                                 R"(<dt><strong> Coast Hwy  [B5]</strong></dt>
<br>
<dt>&nbsp;&nbsp;<strong>OVERLOAD: Not permitted over</strong></dt>
<dd>Rail Underpass&nbsp;[2001]
<br>Station St</dd>
<br>
)" + kCreekBridgeAt10 + "</dl>\n",
                             "<br>\n<center><strong>Total number of structures assessed = 4</strong></center>\n"));
    // A two-way report ends with the flag set to forward, whatever it was before. A one-way report
    // leaves it alone.
    EXPECT_TRUE(gJobOptions.ForwardPass);
    EXPECT_EQ(results.mPlansAssessed, 4);
}

TEST_F(SummaryReport, OnlyTheReturnTripDecidesTheClosingSentence)
{
    // Records are numbered from 1 to mRestrictedCount inclusive, so the loops below must not start
    // at 0. Giving a record code 1 takes its line off the page but leaves the record in place.
    UseTwoWayJob();
    // Every result of the return pass overridden to OK: the outward trip lists 1001, the
    // return trip nothing, so the minute closes with "No restrictions apply".
    for (int k = 1; k <= results.mRestrictedCount; ++k)
        if (results.mRestrictedResults[static_cast<size_t>(k)].PlanNo.back() == '^')
            results.mRestrictedResults[static_cast<size_t>(k)].ResultCode = 1;
    PrintSummaryReport(results);
    EXPECT_EQ(Page(), Minute(std::string(kPermittedRoute) + "<dd>Town - Creek, Port</dd>\n" + kOutwardHeading +
                             kCreekBridgeAt10 + kReturnHeading + "<dd>No restrictions apply</dd>\n</dl>\n"));

    // Nothing listed on either trip: the outward heading runs straight into the return heading.
    for (int k = 1; k <= results.mRestrictedCount; ++k)
        results.mRestrictedResults[static_cast<size_t>(k)].ResultCode = 1;
    browser.launches.clear();
    PrintSummaryReport(results);
    // With both trips empty, "No restrictions apply" is printed once, under the return heading,
    // and not under each trip.
    EXPECT_EQ(Page(), Minute(std::string(kPermittedRoute) + "<dd>Town - Creek, Port</dd>\n" + kOutwardHeading +
                             kReturnHeading + "<dd>No restrictions apply</dd>\n</dl>\n"));
}

// In reverse the ends of the route change places: the page begins with the end road, still without
// its bracketed part, then names the links from last to first, and finishes with the start road.
TEST_F(SummaryReport, ReverseJobWalksTheRouteBackwards)
{
    SetCoastRoute();
    gRouteHeader.ExtraRoadStart = "Depot Rd";
    gRouteHeader.ExtraRoadEnd = "Smith Rd [4567]";
    gJobOptions.TravelDirection = 1;
    // Set together with TravelDirection 1: for a one-way job the report takes the flag as it finds
    // it.
    gJobOptions.ForwardPass = false;
    // A one-way run in reverse numbers its visits from 2001 back to 1001, without "^".
    test::TempInstall::Write(install.temp / "Log.dat",
                             "LOG FILE \r\n"
                             "NEXT PLAN\r\n\"2001\"\r\n\"Rail Underpass\"\r\n\"Station St\"\r\n"
                             "\"B5\",\"Coast Hwy\"\r\n\"\",\"\",1,1\r\n1,2,1,1,0\r\n4.8,9,0,9\r\n"
                             "\"\",\"\"\r\nRESTRICTION\r\n\"WIDTH RESTRICTION 9m\",11\r\n"
                             "NEXT PLAN\r\n\"1002\"\r\n\"Mill Culvert\"\r\n\"Mill Lane\"\r\n"
                             "\"A12\",\"Main Road\"\r\n\"\",\"\",1,1\r\n1,2,2,1,0\r\n0,8,0,8\r\n"
                             "\"\",\"\"\r\nNEXT PLAN\r\n\"1001\"\r\n\"Creek Bridge\"\r\n"
                             "\"2 km N of Town\"\r\n\"A12\",\"Main Road\"\r\n\"\",\"\",1,1\r\n"
                             "1,2,1,1,0\r\n5.5,8.2,0,8.6\r\n\"\",\"\"\r\nSPAN GROUP\r\n"
                             "1,0,12.5,1.8,\"\"\r\n"
                             "2,1,1200,1200,1250,1190,1100,120,\"10 kph Edge\",1\r\n");
    results.LoadLogFile();
    PrintSummaryReport(results);
    // 1002 passed and is not listed. The two remaining structures are on different roads, so each
    // gets its own road heading, in the order of the log: 2001 first, then 1001.
    EXPECT_EQ(Page(), Minute(std::string(kMayRestrict) +
                             "<dd>Smith Rd </dd>\n<dd>Port, Town - Creek</dd>\n"
                             "<dd>Depot Rd</dd>\n" +
                             kOneWayHeading + R"(<dt><strong>Coast Hwy [B5]</strong></dt>
<br>
<dt>&nbsp;&nbsp;<strong>RESTRICTION: Vehicle exceeds horizontal clearance of 9 at</strong></dt>
<dd>Rail Underpass&nbsp;[2001]
<br>Station St</dd>
<br>
)" + kCreekBridgeAt10 + "</dl>\n"));
    EXPECT_FALSE(gJobOptions.ForwardPass); // a one-way job keeps its direction
}

// A job on chosen structures is held as route "NA" with a single dummy link that carries them. The
// page names the structures in place of the route and leaves out whatever belongs to roads.
TEST_F(SummaryReport, SelectedStructuresJobListsItsStructuresWithoutRoads)
{
    SetRoute("NA", {{"999999", "DUMMY LINK", "DUMMY LINK", "NA", "", 1, true, {"101", "102", "103"}}});
    // Both roads are filled in, one of them marked "(C)", to show that neither the road rows nor
    // the council note appear for such a job.
    gRouteHeader.ExtraRoadStart = "Depot Rd (C)";
    gRouteHeader.ExtraRoadEnd = "Smith Rd";
    test::TempInstall::Write(install.temp / "Log.dat",
                             "LOG FILE \r\n"
                             "NEXT PLAN\r\n\"101\"\r\n\"Gully Bridge\"\r\n\"Gully Rd\"\r\n"
                             "\"C4\",\"Gully Road\"\r\n\"\",\"\",1,1\r\n1,2,1,1,0\r\n0,8,0,8\r\n"
                             "\"\",\"\"\r\nSPAN GROUP\r\n1,0,9,1.5,\"\"\r\n"
                             "3,1,900,800,950,900,850,120,\"5 kph Centre\",1\r\n");
    results.LoadLogFile();
    PrintSummaryReport(results);
    // A 5 kph restriction alone still permits travel; no road rows, no council note.
    const std::string listed = R"(<dt><strong>Gully Road [C4]</strong></dt>
<br>
<dt>&nbsp;&nbsp;<strong>5 kph down centreline over</strong></dt>
<dd>Gully Bridge&nbsp;[101]
<br>Gully Rd</dd>
<br>
</dl>
)";
    EXPECT_EQ(Page(), Minute(std::string(kPermittedStructures) + "<dd>101, 102, 103</dd>\n" + kOneWayHeading + listed));

    gJobOptions.TravelDirection = 1;
    gJobOptions.ForwardPass = false;
    // The reverse list is joined with " , " and the forward one with ", ". Both forms are part of
    // the expected text.
    EXPECT_EQ(SummaryRouteLine(), "103 , 102 , 101");
}

TEST_F(SummaryReport, RouteWithoutAStandardNumberListsTheStructuresOfEveryIncludedLink)
{
    // Three links without a standard-route number; the middle one is left out of the route.
    SetRoute("NA", {
                       {"100200", "Road A", "A", "NA", "", 1, true, {"8201", "1021"}},
                       {"200300", "Road B", "B", "NA", "", 1, false, {"5001"}},
                       {"300400", "Road C", "C", "NA", "", 1, true, {"3301", "3302", "3303"}},
                   });
    // Structures of the included links follow one another in route order, without any sign of
    // where one link ends. 5001 is missing because its link is left out.
    EXPECT_EQ(SummaryRouteLine(), "8201, 1021, 3301, 3302, 3303");
    gJobOptions.ForwardPass = false;
    // The reversal covers the links and also the structures within each link: 3303 to 3301 come
    // first, then 1021 and 8201.
    EXPECT_EQ(SummaryRouteLine(), "3303 , 3302 , 3301 , 1021 , 8201");

    // The minute of a two-way job names them all on the outward trip.
    gJobOptions.TravelDirection = 2;
    // A log with nothing but its first line counts as read completely and holds no records, so no
    // warning gets onto the page.
    test::TempInstall::Write(install.temp / "Log.dat", "LOG FILE \r\n");
    results.LoadLogFile();
    PrintSummaryReport(results);
    // The page has "\r\n" line ends. A direct search has to spell them out, unlike the "\n" text
    // handed to Minute().
    EXPECT_NE(Page().find("<dd>8201, 1021, 3301, 3302, 3303</dd>\r\n"), std::string::npos) << Page();
}

// A route without structures must not close with "No restrictions apply", as nothing was there to
// be checked. It says so in a sentence of its own, and the total is still printed, as 0.
TEST_F(SummaryReport, RouteWithoutStructuresSaysSo)
{
    SetRoute("R200", {{"AAABBB", "Hill - Dale", "", "R200", "", 1, true, {}}});
    test::TempInstall::Write(install.temp / "Log.dat", "LOG FILE \r\n");
    results.LoadLogFile();
    gIncludeTotalNumPlans = true;
    PrintSummaryReport(results);
    EXPECT_EQ(Page(), Minute(std::string(kPermittedRoute) + "<dd>Hill - Dale</dd>\n" + kOneWayHeading +
                                 "<dd>No structures were found on this route</dd>\n</dl>\n",
                             "<br>\n<center><strong>Total number of structures assessed = 0</strong></center>\n"));
    // The lookup goes by the route number of the link, so R200 gets the second name of the list.
    EXPECT_EQ(gRouteLinks[1].SectionRouteName, "Hill Road");
}

// Stands in for the job form and notes how often its fields were read and what gBlankMinute was at
// that moment. This makes the order inside PrintBlankMinute() visible: the form is read before the
// flag is raised.
class RecordingJobForm : public JobEntryHooks {
public:
    RecordingJobForm() { RegisterJobEntryForm(this); }
    // Unregisters before the object is gone. Otherwise the hook would keep pointing at a form that
    // no longer exists when the next test prints.
    ~RecordingJobForm() override { RegisterJobEntryForm(nullptr); }
    void ReadFromDisplay() override
    {
        ++reads;
        blankDuringRead = gBlankMinute;
    }
    int reads = 0;
    // Starts as true so that the later check for false can only pass if the form was really read.
    bool blankDuringRead = true;
};

// Covers both ways to a blank minute: setting gBlankMinute before an ordinary print, and the
// command that does it all. The loaded log has restrictions, so a page without any shows that they
// were passed over.
TEST_F(SummaryReport, BlankMinuteShowsNoResultsWhateverExist)
{
    SetCoastRoute();
    UseLog("minute_one_way.dat");
    std::filesystem::remove(install.database / "KVR1.txt"); // not read for a blank minute
    const std::string blank = Minute(std::string(kPermittedRoute) + "<dd>Town - Creek, Port</dd>\n" + kOneWayHeading +
                                     "<dd>No restrictions apply</dd>\n</dl>\n");
    gBlankMinute = true;
    PrintSummaryReport(results);
    EXPECT_EQ(Page(), blank);
    EXPECT_TRUE(ui.Shown().empty());

    // The main window's command: the job form's fields first, then the blank minute.
    gBlankMinute = false;
    browser.launches.clear();
    // With the earlier page gone, the comparison below can only succeed on a page written by
    // PrintBlankMinute().
    std::filesystem::remove(install.temp / "Restrictions.html");
    RecordingJobForm form;
    PrintBlankMinute();
    EXPECT_EQ(form.reads, 1);
    EXPECT_FALSE(form.blankDuringRead);
    // The command has to take the flag back. Left set, it would turn the next ordinary report into
    // a blank one.
    EXPECT_FALSE(gBlankMinute);
    EXPECT_EQ(Page(), blank);
    ExpectEditorOn(Copy());
}

// Follows one total through changing circumstances. The count stored with the log is used while
// the log belongs to the current job; otherwise the structures of the route are counted. The
// global gTotalPlansAssessed is set to misleading values and must not show.
TEST_F(SummaryReport, TheTotalIsTheCountOfTheRunTheResultsCameFrom)
{
    // A run both ways over the three structures of the coast route assessed six.
    SetCoastRoute();
    gJobOptions.TravelDirection = 2;
    gIncludeTotalNumPlans = true;
    // The log holds no structures, so a total of 6 can only come from the count stored beside it.
    test::TempInstall::Write(install.temp / "Log.dat", "LOG FILE \r\n");
    // Records which job the log belongs to. PrintBlankMinute() is given no results, so this record
    // is what lets it use the count of the run.
    WriteLogJob();
    WriteRunCount(6);
    const std::string total = "<center><strong>Total number of structures assessed = ";
    // Reads a single character after the label, so the helper only works for totals below 10.
    const auto totalOnPage = [&] {
        const std::string page = Page();
        const size_t at = page.find(total);
        return at == std::string::npos ? std::string("none") : page.substr(at + total.size(), 1);
    };

    // Whatever count the program holds from another run, the minute of these results,
    // after the run or read back after a restart, and the blank minute of the same job.
    gTotalPlansAssessed = 4;
    // Loading after the misleading value was set shows that the count comes from the file beside
    // the log and not from the program's memory.
    results.LoadLogFile();
    PrintSummaryReport(results);
    EXPECT_EQ(totalOnPage(), "6");
    // A fresh object together with a zeroed global stands for a restarted program, where only the
    // files are left to give the count.
    SectionResults afterRestart;
    gTotalPlansAssessed = 0;
    afterRestart.LoadLogFile();
    PrintSummaryReport(afterRestart);
    EXPECT_EQ(totalOnPage(), "6");
    RecordingJobForm form;
    PrintBlankMinute();
    EXPECT_EQ(totalOnPage(), "6");

    // Another job has no run: its own route is counted, now and after its route changes.
    gJobID.KVNumber = "KV1001";
    // The job still travels both ways, but without a run of its own the structures are counted
    // once each: 1001 and 1002 give 2, not 4.
    SetRoute("R100", {{"AAABBB", "Town - Creek", "", "R100", "", 1, true, {"1001", "1002"}}});
    PrintBlankMinute();
    EXPECT_EQ(totalOnPage(), "2");
    SetRoute("R100", {{"AAABBB", "Town - Creek", "", "R100", "", 1, true, {"1001"}}});
    PrintBlankMinute();
    EXPECT_EQ(totalOnPage(), "1");

    // A job changed since its run is another job too, and a new run leaves no old count.
    gJobID.KVNumber = "kv1234";
    SetCoastRoute();
    // Makes sure that the old KV number has made the log the job's own again. Otherwise the 3
    // below could come from the wrong number rather than from the change mark.
    ASSERT_TRUE(LogIsOfCurrentJob());
    MarkJobChangedSinceLog();
    PrintBlankMinute();
    // The stored 6 is still there but no longer applies; the three structures of the coast route
    // are counted instead.
    EXPECT_EQ(totalOnPage(), "3");
    ClearJobChangeMark();
    // Taking away the job record takes the run's count with it, so the load that follows finds
    // none and reports kNoRunCount.
    RemoveLogJob();
    results.LoadLogFile();
    EXPECT_EQ(results.mPlansAssessed, kNoRunCount);
}

// Goes through the two ways a log can fall short: missing, which gives Unreadable, and broken off,
// which gives Partial. The route is named in both cases, but the permission sentence gives way to
// the warning.
TEST_F(SummaryReport, LogNotReadWholeIsNoPermit)
{
    SetCoastRoute();
    // No log at all: nothing is listed, and the minute must not read as a permit.
    results.LoadLogFile();
    ASSERT_EQ(results.mLogState, LogReadState::Unreadable);
    PrintSummaryReport(results);
    EXPECT_EQ(Page(), Minute(std::string(kLogWarning) + "<br>\n<dd>Town - Creek, Port</dd>\n" + kOneWayHeading +
                             kLogWarning + "</dl>\n"));

    // A log that breaks off: what was read is listed, between the two warnings.
    test::TempInstall::Write(install.temp / "Log.dat", test::TempInstall::Read(std::filesystem::path(ORVEX_FIXTURES) /
                                                                               "results" / "minute_one_way.dat") +
                                                           "SPAN GROUP\r\n1,0,ten,1.8,\"\"\r\n");
    // The word "ten" stands where a number belongs, so reading stops at this record. What came
    // before it is kept, which is why the conditions of the undamaged log are still expected in
    // full.
    results.LoadLogFile();
    ASSERT_EQ(results.mLogState, LogReadState::Partial);
    PrintSummaryReport(results);
    EXPECT_EQ(Page(), Minute(std::string(kLogWarning) + "<br>\n<dd>Town - Creek, Port</dd>\n" + kOneWayHeading +
                             kOneWayConditions + kLogWarning + "</dl>\n"));

    // A blank minute never shows it.
    gBlankMinute = true;
    // The results are still Partial here. The blank minute shows no results at all, so the state
    // of the log does not matter to it.
    PrintSummaryReport(results);
    EXPECT_EQ(Page().find("WARNING!"), std::string::npos);
}

TEST_F(SummaryReport, EmptyHeadingLinesLeaveOutTheirRows)
{
    SetRoute("R200", {{"AAABBB", "Hill - Dale", "", "R200", "", 1, true, {}}});
    test::TempInstall::Write(install.program / kSummaryHeadingsFileName,
                             "<blank>\r\n  \r\n<BLANK>\r\n<Blank>\r\n<BLANK>\r\n</>\r\n   \r\n<BLANK>\r\n");
    // No log has been loaded. Results in their initial state bring no warning onto the page.
    PrintSummaryReport(results);
    EXPECT_EQ(Page(),
              test::HandPage("Kavari Analysis Report", std::string(R"(<h3><center>
<br><br><br>
</center></h3>
<br><table width="100%" border="0">
<tr>
    <td align="left"><strong></strong> kv1234</td>
    <td align="right"><strong></strong> P-77</td>
</tr>
</table><br>
<dl>
    <dt><strong></strong></dt>
    <dd><br>
    Acme Haulage<br>
    Low loader 120t<br>
    Town - Port<br>
)") + kPermittedRoute + "<dd>Hill - Dale</dd>\n" + kOneWayHeading +
                                                           "<dd>No structures were found on this route</dd>\n</dl>\n" +
                                                           kSignatures));
}

// Runs one report per cause of failure, each from a freshly restored installation. For each the
// same is expected: one box, the earlier page untouched, no copy, no editor, and the direction and
// open files as before.
TEST_F(SummaryReport, FailuresEndTheReportWithAWarningAndOpenNothing)
{
    SetCoastRoute();
    UseLog("minute_one_way.dat");
    gJobOptions.TravelDirection = 2;
    // A two-way report changes this flag while it works. Starting from false, the check at the end
    // of the loop notices a failure that leaves without putting it back.
    gJobOptions.ForwardPass = false;
    const std::filesystem::path headings = install.program / kSummaryHeadingsFileName;
    const std::filesystem::path routes = install.database / "KVR1.txt";
    const std::string page = (install.temp / "Restrictions.html").string();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string box;
    };
    // The file with "seven heading lines" has eight lines, one of them entirely empty. Such a line
    // is skipped, whereas a line of blanks is counted, as the test of empty headings shows. The
    // broken route list ends inside a quoted field on its second line, and the box names that
    // line.
    const std::vector<Case> cases = {
        {"no heading file", [&] { std::filesystem::remove(headings); },
         "WARNING! The summary report headings file " + headings.string() + " does not exist."},
        {"seven heading lines",
         [&] { test::TempInstall::Write(headings, "1\r\n2\r\n3\r\n4\r\n5\r\nRef:</>No:\r\n\r\n7\r\n"); },
         "WARNING! The summary report headings file " + headings.string() +
             " holds 7 heading lines; the summary report needs eight."},
        {"line 6 without labels",
         [&] { test::TempInstall::Write(headings, "1\r\n2\r\n3\r\n4\r\n5\r\n<Blank>\r\n7\r\n8\r\n"); },
         "WARNING! Heading line 6 of the summary report headings file " + headings.string() +
             " has no \"</>\" between the labels of the KV number and the application number."},
        {"no standard-route list", [&] { std::filesystem::remove(routes); },
         "WARNING! The standard route list " + routes.string() + " does not exist or cannot be read."},
        {"a broken standard-route list",
         [&] { test::TempInstall::Write(routes, "\"R100\",\"Coast Road\",\"3\"\r\n\"R2"); },
         "WARNING! The standard route list " + routes.string() +
             " cannot be read: line 2: a quoted field is not closed before the end of the file."},
        {"no temporary-files folder", [&] { gDefaults.TempDir = ""; },
         "WARNING! The summary report cannot be written: no temporary-files folder (TempDir) is set in Defaults.txt."},
        {"a full disk", [&] { SetWriteFault([](const std::filesystem::path&) { return true; }); },
         "WARNING! The summary report " + page + " could not be written.\r\nCannot write "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back whatever the previous case removed or damaged, so that the cases don't depend
        // on their order.
        test::TempInstall::Write(headings, kHeadings);
        test::TempInstall::Write(routes, "\"R100\",\"Coast Road\",\"3\"\r\n");
        // Known contents make it possible to tell a page that was left alone from one that was
        // emptied or partly written.
        test::TempInstall::Write(page, "an older minute");
        std::filesystem::remove(Copy());
        gDefaults.TempDir = install.temp.string();
        ui.Clear();
        browser.launches.clear();
        c.arrange();
        // The answer has to be waiting before the report shows its box.
        ui.Answer(vbOK);
        PrintSummaryReport(results);
        // Taken off before the checks: a failed ASSERT leaves the test at once, and the fault
        // would then stay in force for later tests.
        SetWriteFault(nullptr);
        ASSERT_EQ(ui.Shown().size(), 1u);
        // Only the beginning is compared, because the text for the full disk goes on with the path
        // and the reason of the failed write.
        EXPECT_EQ(ui.Shown()[0].text.substr(0, c.box.size()), c.box);
        EXPECT_EQ(ui.Shown()[0].style, vbOKOnly);
        EXPECT_EQ(ui.Shown()[0].title, kProgramTitle);
        // Nothing half-written, nothing copied, nothing opened, the direction as it was.
        EXPECT_EQ(test::TempInstall::Read(page), "an older minute");
        EXPECT_FALSE(std::filesystem::exists(Copy()));
        EXPECT_TRUE(browser.launches.empty());
        EXPECT_FALSE(gJobOptions.ForwardPass);
        // No file may stay open after a failure, whichever step it happened in.
        EXPECT_EQ(OpenFileCount(), 0u);
    }
}

// Taking away the right to write in the temporary folder stands in for a page that another program
// holds. The report takes the refusal to mean that the page is open, says so, and starts no
// editor.
TEST_F(SummaryReport, PageHeldByAnotherProgramIsAlreadyOpen)
{
    // File permissions do not hold back the superuser, so the write would succeed and the expected
    // box would not appear.
    if (geteuid() == 0) GTEST_SKIP() << "the superuser is never refused access";
    SetRoute("R200", {{"AAABBB", "Hill - Dale", "", "R200", "", 1, true, {}}});
    std::filesystem::permissions(install.temp, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    ui.Answer(vbOK);
    PrintSummaryReport(results);
    // Given back straight after the print, ahead of the checks, so that the folder can be written
    // and cleared again.
    std::filesystem::permissions(install.temp, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"WARNING! The Summary Report is already open.\r\nYou must "
                                                          "close it first before performing another run."});
    EXPECT_TRUE(browser.launches.empty());
}

// The page and its copy are written one after the other, and the second step can fail alone. The
// user must then see the page just written and not a copy from an earlier print, which would look
// right but hold old data.
TEST_F(SummaryReport, FailedCopyOpensTheFreshPageNeverAnOlderCopy)
{
    SetRoute("R200", {{"AAABBB", "Hill - Dale", "", "R200", "", 1, true, {}}});
    const std::filesystem::path fresh = install.temp / "Restrictions.html";

    // No Reports folder: it is not made; the fresh page opens from the temporary files.
    std::filesystem::remove_all(Reports());
    ui.Answer(vbOK);
    PrintSummaryReport(results);
    EXPECT_FALSE(std::filesystem::exists(Reports()));
    EXPECT_EQ(ui.MessageTexts(),
              std::vector<std::string>{"The summary report could not be kept in the Reports folder as KV1234.html: the "
                                       "folder " +
                                       Reports().string() + " does not exist.\r\nThe report opens from " +
                                       fresh.string() + " instead."});
    // An exclamation box, unlike the plain OK box of the failures that end the report: here the
    // report is finished and only its copy is missing.
    EXPECT_EQ(ui.Shown()[0].style, vbExclamation + vbOKOnly);
    ExpectEditorOn(fresh);

    // An older copy of this job's minute that cannot be replaced stays as it was and is not
    // opened.
    std::filesystem::create_directories(Reports());
    ui.Clear();
    // An undisturbed print that leaves the copy which the next one will be unable to replace.
    PrintSummaryReport(results);
    ASSERT_TRUE(ui.Shown().empty());
    const std::string older = test::TempInstall::Read(Copy());
    // Changes the page's text, so that the fresh page and the older copy can be told apart.
    gJobID.CompanyName += " (Northern)";
    // Only the copy is refused; the page in the temporary folder is still written.
    SetWriteFault([&](const std::filesystem::path& file) { return file == Copy(); });
    browser.launches.clear();
    ui.Answer(vbOK);
    PrintSummaryReport(results);
    SetWriteFault(nullptr);
    ASSERT_EQ(ui.Shown().size(), 1u);
    // rfind with position 0 tests for a beginning: it can match only at the very start of the
    // text. The reason that follows is left open.
    EXPECT_EQ(
        ui.Shown()[0].text.rfind("The summary report could not be kept in the Reports folder as KV1234.html: ", 0), 0u);
    // If the two were equal, the next check would pass even if the copy had been overwritten.
    ASSERT_NE(test::TempInstall::Read(fresh), older);
    EXPECT_EQ(test::TempInstall::Read(Copy()), older);
    ExpectEditorOn(fresh);
}

// The name is put in upper case, gets "KV" in front unless it already starts with it, and has "/"
// and "\" turned into "_". So "k1" gives KVK1, because "K" alone is not the prefix, and an empty
// number gives KV.html.
TEST_F(SummaryReport, CopyIsNamedAfterTheKvNumberInsideTheReportsFolder)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1234", "KV1234.html"}, {"kv1234", "KV1234.html"},      {"KV77", "KV77.html"}, {"k1", "KVK1.html"},
        {"../x", "KV.._X.html"}, {"12\\34/5", "KV12_34_5.html"}, {"", "KV.html"},
    };
    for (const auto& [number, name] : cases) EXPECT_EQ(MinuteCopyName(number), name) << number;

    SetRoute("R200", {{"AAABBB", "Hill - Dale", "", "R200", "", 1, true, {}}});
    // Without the replaced separators this number would lead out of the Reports folder. Its three
    // "/" become "_", and the whole stays a single file name: KV.._.._PROGRAM_X.html.
    gJobID.KVNumber = "../../Program/x";
    PrintSummaryReport(results);
    const std::filesystem::path copy = Reports() / "KV.._.._PROGRAM_X.html";
    EXPECT_TRUE(std::filesystem::exists(copy));
    ExpectEditorOn(copy);
}

// A link that begins with the place where the line so far ends adds only what follows: "A - B" and
// "B - C" give "A - B, C". If the places differ, the whole name is added. A left-out link breaks
// the chain, so "C - D" after "A - B" appears in full.
TEST_F(SummaryReport, RouteLineJoinsTheIncludedLinks)
{
    struct Case {
        const char* why;
        std::string routeNumber;
        std::vector<LinkRow> links;
        std::string forward;
        std::string reverse;
    };
    // Places are split at a comma before a dash is considered: "North Rd, Main St - East" ends in
    // "Main St - East", which matches the start of the next link. Upper and lower case don't
    // matter, either for "TO" or for the places. A single link without a separator falls back on
    // its fifth value in reverse, so "Esplanade" becomes "Coast Rd".
    const std::vector<Case> cases = {
        {"links that join",
         "R1",
         {{"A", "A - B", "", "", "", 1, true, {}}, {"B", "B - C", "", "", "", 1, true, {}}},
         "A - B, C",
         "C, A - B"},
        {"links that do not join",
         "R1",
         {{"A", "A - B", "", "", "", 1, true, {}}, {"C", "C - D", "", "", "", 1, true, {}}},
         "A - B, C - D",
         "C - D, A - B"},
        {"the word TO in any case",
         "R1",
         {{"A", "X to Y", "", "", "", 1, true, {}}, {"B", "y TO Z", "", "", "", 1, true, {}}},
         "X to Y, Z",
         "Z, X to Y"},
        {"a comma before a dash",
         "R1",
         {{"A", "North Rd, Main St - East", "", "", "", 1, true, {}},
          {"B", "Main St - East, Hill", "", "", "", 1, true, {}}},
         "North Rd, Main St - East, Hill",
         "Hill, Main St - East, North Rd"},
        {"a link left out",
         "R1",
         {{"A", "A - B", "", "", "", 1, true, {}},
          {"B", "B - C", "", "", "", 1, false, {}},
          {"C", "C - D", "", "", "", 1, true, {}}},
         "A - B, C - D",
         "C - D, A - B"},
        {"the first link left out",
         "R1",
         {{"A", "A - B", "", "", "", 1, false, {}}, {"B", "B - C", "", "", "", 1, true, {}}},
         "B - C",
         "B - C"},
        {"a link that adds nothing",
         "R1",
         {{"A", "A - B", "", "", "", 1, true, {}},
          {"B", "B", "", "", "", 1, true, {}},
          {"C", "B - C", "", "", "", 1, true, {}}},
         "A - B, C",
         "C, A - B"},
        {"one link",
         "R1",
         {{"A", "Port - Hill - Bay", "", "", "Coast Rd", 1, true, {}}},
         "Port - Hill - Bay",
         "Bay - Hill - Port"},
        {"one link without separator",
         "R1",
         {{"A", "Esplanade", "", "", "Coast Rd", 1, true, {}}},
         "Esplanade",
         "Coast Rd"},
        {"selected structures",
         "NA",
         {{"999999", "DUMMY LINK", "", "", "", 1, true, {"101", "102", "103"}}},
         "101, 102, 103",
         "103 , 102 , 101"},
        {"one selected structure", "NA", {{"999999", "DUMMY LINK", "", "", "", 1, true, {"101"}}}, "101", "101"},
        {"no links", "R1", {}, "", ""},
        {"outer blanks and commas",
         "R1",
         {{"A", " , Town - Port ,", "", "", "", 1, true, {}}},
         "Town - Port ",
         "Town - Port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetRoute(c.routeNumber, c.links);
        // The flag is set before both calls because the line depends on it, and the previous case
        // has left it false.
        gJobOptions.ForwardPass = true;
        EXPECT_EQ(SummaryRouteLine(), c.forward);
        gJobOptions.ForwardPass = false;
        EXPECT_EQ(SummaryRouteLine(), c.reverse);
    }
}

TEST_F(SummaryReport, EndRoadLosesItsFirstBracketedPart)
{
    // The first closed pair of brackets goes, together with its contents, and the blanks around it
    // stay: "Smith [45] Rd [67]" keeps two blanks in the middle and its second bracket. An opening
    // bracket that is never closed changes nothing.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Smith Rd [4567]", "Smith Rd "},
        {"[4567]", ""},
        {"[4567] Smith Rd", " Smith Rd"},
        {"Smith [45] Rd [67]", "Smith  Rd [67]"},
        {"Smith Rd", "Smith Rd"},
        {"Smith [Rd", "Smith [Rd"},
        {"", ""},
    };
    for (const auto& [road, trimmed] : cases) {
        gRouteHeader.ExtraRoadEnd = road;
        EXPECT_EQ(TrimmedEndRoad(), trimmed) << road;
    }
}

} // namespace
} // namespace orvex

namespace orvex {
namespace {

// Changes one structure step by step, 10 kph and then OK, and prints after each. The minute has to
// show the changed state and not what the log said.
TEST_F(SummaryReport, MinuteFollowsTheOverrides)
{
    SetCoastRoute();
    UseLog("minute_one_way.dat");
    // 1001 (10 kph, then 5 kph) overridden to 10 kph, then to OK.
    ASSERT_EQ(results.mRestrictedResults[1].PlanNo, "1001");
    // Acts on the record selected after loading, which the check above shows to be 1001. Although
    // the structure has a 10 kph and a 5 kph record, the page then lists it once, at 10 kph: the
    // change covers the whole visit.
    results.ChangeRestriction(2);
    PrintSummaryReport(results);
    const std::string route = "<dd>Town - Creek, Port</dd>\n";
    const std::string all = kOneWayConditions;
    // Cuts the expected text at the second road heading. Once 1001 is OK nothing is left under
    // Main Road, so its heading has to disappear as well.
    const std::string coastHwy = all.substr(all.find("<dt><strong> Coast Hwy"));
    EXPECT_EQ(Page(),
              Minute(std::string(kMayRestrict) + route + kOneWayHeading + kCreekBridgeAt10 + coastHwy + "</dl>\n"));

    results.ChangeRestriction(1);
    browser.launches.clear();
    PrintSummaryReport(results);
    EXPECT_EQ(Page(), Minute(std::string(kMayRestrict) + route + kOneWayHeading + coastHwy + "</dl>\n"));

    // Read again, the log's own results come back.
    results.LoadLogFile();
    browser.launches.clear();
    PrintSummaryReport(results);
    EXPECT_EQ(Page(), Minute(std::string(kMayRestrict) + route + kOneWayHeading + kOneWayConditions + "</dl>\n"));
}

// ---- Structures the vehicle may not simply cross -------------------------------------------

// One structure block of a log on Main Road [A12].
std::string LogPlan(const std::string& number, const std::string& name)
{
    // The location uses only the first four characters, so "1002^" of the return pass is also
    // "Near 1002". The number itself keeps its "^", which tells the passes apart.
    return "NEXT PLAN\r\n\"" + number + "\"\r\n\"" + name + "\"\r\n\"Near " + number.substr(0, 4) +
           "\"\r\n\"A12\",\"Main Road\"\r\n\"T44\",\"1975\",1,1\r\n1,2,1,1,0\r\n5.5,8.2,0,8.6\r\n\"\",\"\"\r\n";
}
// The first figure of the last row goes with its label: 1 for OK here, 2 for 10 kph below and 3
// for 5 kph in the selected-structures log. ChangeRestriction() takes the same figures, with 4 for
// an overload.
const char* const kPassedCheck = "SERVICEABILITY CHECK\r\nSPAN GROUP\r\n1,0,4,1.2,\"\"\r\n"
                                 "1,1,500,500,300,280,260,120,\"OK\",1\r\n";
const char* const kCheckAt10 = "SERVICEABILITY CHECK\r\nSPAN GROUP\r\n1,0,12.5,1.8,\"\"\r\n"
                               "2,1,1200,1200,1250,1190,1100,120,\"10 kph Edge\",1\r\n";

// The lines of structure 1002 (Mill Culvert) listed under `conditions`, with its road
// heading when `heading`.
std::string MillCulvert(const std::string& conditions, bool heading = true)
{
    // A road heading is printed once for neighbouring structures on the same road. Pass false when
    // another structure of Main Road is listed before this one on the same trip.
    return (heading ? "<dt><strong>Main Road [A12]</strong></dt>\n<br>\n" : "") + conditions +
           "<dd>Mill Culvert&nbsp;[1002]\n<br>Near 1002</dd>\n<br>\n";
}

// Adds a route of one link and two structures, plus a way to write logs in which each visit gets
// its own records. Report() and TotalOnPage() each print anew, so repeated calls also test that
// printing leaves the results as they were.
class SummaryReportOfUncrossable : public SummaryReport {
protected:
    void SetUp() override
    {
        SummaryReport::SetUp();
        SetRoute("R100", {{"AAABBB", "Town - Creek", "", "R100", "", 1, true, {"1001", "1002"}}});
    }

    // A log of the route: each pass holds 1001 then 1002 (the return pass backwards),
    // each block followed by the text given for it.
    void WriteLog(const std::vector<std::pair<std::string, std::string>>& blocks)
    {
        std::string log = "LOG FILE \r\nNEXT LINK\r\n\"Town-Creek\",\"Town - Creek\",\"AAA\",\"BBB\"\r\n";
        // The test on the beginning also accepts "1001^". Every other number is called Mill
        // Culvert, including 1003 and 1004 in the tests with four structures.
        for (const auto& [number, records] : blocks)
            log += LogPlan(number, number.rfind("1001", 0) == 0 ? "Creek Bridge" : "Mill Culvert") + records;
        test::TempInstall::Write(install.temp / "Log.dat", log);
        // A run count has to be written before WriteLog() is called, because this load picks it
        // up.
        results.LoadLogFile();
        ASSERT_EQ(results.mLogState, LogReadState::Complete);
    }

    std::string Report()
    {
        browser.launches.clear();
        PrintSummaryReport(results);
        return Page();
    }

    // The total line of a minute written now ("none" without one).
    std::string TotalOnPage()
    {
        const std::string page = Report();
        const std::string line = "Total number of structures assessed = ";
        // Takes everything up to the next "<", so totals of more than one digit come out whole.
        const size_t at = page.find(line);
        return at == std::string::npos ? std::string("none")
                                       : page.substr(at + line.size(), page.find('<', at) - at - line.size());
    }
};

// Each case gives 1002 a single reason for not being crossed, while 1001 passes. The page then has
// to name 1002 with that reason and must not open with a permission sentence.
TEST_F(SummaryReportOfUncrossable, EachClosedOrNotAssessedStructureIsNamedAndNothingIsPermitted)
{
    struct Case {
        const char* records; // what the log holds for 1002, whose checks otherwise pass
        const char* condition;
    };
    // Result code and text both matter: code 18 is a bypass with "Bypass Analysis", but with one
    // of the "C/W-Ignore" texts further down it lists nothing. Codes 20 and 21 lead to the same
    // wording, whatever the text of the record.
    const Case cases[] = {
        {"RESTRICTION\r\n\"Incomplete data\",13\r\n", "NOT ASSESSED (Incomplete data):"},
        {"RESTRICTION\r\n\"Absolute Restriction\",19\r\n", "ABSOLUTE RESTRICTION: Not permitted over"},
        {"RESTRICTION\r\n\"Bypass Analysis\",18\r\n", "FORCED RESTRICTION: Bypass this bridge"},
        {"PLAN ERROR\r\n\"Invalid structure\",21\r\n", "NOT ASSESSED (Invalid structure):"},
        {"PLAN ERROR\r\n\"Structure 1002 cannot be read\",20\r\n", "NOT ASSESSED (Invalid structure):"},
        {"SERVICEABILITY CHECK\r\nPLAN ERROR\r\n\"No DESIGN Veh\",32\r\n",
         "NOT ASSESSED (No design or legal vehicle data):"},
        {"PLAN ERROR\r\n\"ZELKOR problem\",30\r\n", "NOT ASSESSED (Solver input problem):"},
        {"PLAN ERROR\r\n\"ZELKOR problem\",31\r\n", "NOT ASSESSED (Solver calculation problem):"},
        {"LINK ERROR\r\n\"Link not found\",22\r\n", "NOT ASSESSED (Link error):"},
        {"OTHER ERROR\r\n\"Out of memory\",40\r\n", "NOT ASSESSED (Analysis error):"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        WriteLog({{"1001", kPassedCheck}, {"1002", c.records}});
        EXPECT_EQ(Report(),
                  Minute(std::string(kMayRestrict) + "<dd>Town - Creek</dd>\n" + kOneWayHeading +
                         MillCulvert(std::string("<dt>&nbsp;&nbsp;<strong>") + c.condition + "</strong></dt>\n") +
                         "</dl>\n"));
    }

    // Passed and on the other carriageway: the route is permitted as before.
    for (const char* records :
         {"RESTRICTION\r\n\"Left C/W-Ignore\",18\r\n", "RESTRICTION\r\n\"Right C/W-Ignore\",18\r\n",
          "RESTRICTION\r\n\"OK\",12\r\n", kPassedCheck}) {
        SCOPED_TRACE(records);
        WriteLog({{"1001", kPassedCheck}, {"1002", records}});
        EXPECT_EQ(Report(), Minute(std::string(kPermittedRoute) + "<dd>Town - Creek</dd>\n" + kOneWayHeading +
                                   "<dd>No restrictions apply</dd>\n</dl>\n"));
    }

    // Among restricted structures: each in travel order, one road heading.
    WriteLog({{"1001", kCheckAt10}, {"1002", "PLAN ERROR\r\n\"No DESIGN Veh\",32\r\n"}});
    // Both structures are on Main Road, so the heading comes once, before 1001, and the entry of
    // 1002 is built without one.
    EXPECT_EQ(Report(), Minute(std::string(kMayRestrict) + "<dd>Town - Creek</dd>\n" + kOneWayHeading +
                               "<dt><strong>Main Road [A12]</strong></dt>\n<br>\n"
                               "<dt>&nbsp;&nbsp;<strong>10 kph along edge over</strong></dt>\n"
                               "<dd>Creek Bridge&nbsp;[1001]\n<br>Near 1001</dd>\n<br>\n" +
                               MillCulvert("<dt>&nbsp;&nbsp;<strong>NOT ASSESSED (No design or legal vehicle "
                                           "data):</strong></dt>\n",
                                           false) +
                               "</dl>\n"));
}

// A visit shown as not assessed is taken off the total when the page is written, not in the stored
// count. With two structures on the route and 1002 incomplete, the page says 1 while
// mPlansAssessed stays 2.
TEST_F(SummaryReportOfUncrossable, TheTotalNeverCountsAVisitListedAsNotAssessed)
{
    gIncludeTotalNumPlans = true;
    const char* const incomplete = "RESTRICTION\r\n\"Incomplete data\",13\r\n";

    // A run that left no count (the route's structures are counted): 1002 is not.
    WriteLog({{"1001", kPassedCheck}, {"1002", incomplete}});
    EXPECT_EQ(TotalOnPage(), "1");
    EXPECT_EQ(results.mPlansAssessed, 2) << "the route's structures, kept with the results";
    // A second print has to give 1 again; subtracting from the stored count would lead to 0.
    EXPECT_EQ(TotalOnPage(), "1") << "the next minute of the same results";
    // A run that assessed none of its structures says so.
    WriteRunCount(0);
    // 1001 has a usable 10 kph row as well as incomplete data, and the incomplete data alone keep
    // it out of the total.
    WriteLog({{"1001", "RESTRICTION\r\n\"Incomplete data\",13\r\n" + std::string(kCheckAt10)}, {"1002", incomplete}});
    EXPECT_EQ(TotalOnPage(), "0");

    // Taken off the list by a changed restriction, the visit counts again; the log read
    // again brings back the run's own count.
    results.mCurrentIndex = 2;
    ASSERT_EQ(results.mRestrictedResults[2].PlanNo, "1001");
    results.ChangeRestriction(1);
    // The stored count is still 0; the changed visit adds one to it.
    EXPECT_EQ(TotalOnPage(), "1");
    results.LoadLogFile();
    EXPECT_EQ(TotalOnPage(), "0");
}

// A log kept from before the run's count was written beside it, or whose count was lost:
// the total is worked out from the log's records by the run's own rule, so the page agrees
// with its own lines, and with the page the run's count gives.
TEST_F(SummaryReportOfUncrossable, WithoutTheRunsCountTheTotalFollowsThePagesOwnLines)
{
    // Replaces the two-structure route of the fixture, since the logs below visit four.
    SetRoute("R100", {{"AAABBB", "Town - Creek", "", "R100", "", 1, true, {"1001", "1002", "1003", "1004"}}});
    gIncludeTotalNumPlans = true;
    const auto occurrences = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
        return n;
    };
    const std::string incomplete = "RESTRICTION\r\n\"Incomplete data\",13\r\n";
    const std::string closed = "RESTRICTION\r\n\"Absolute Restriction\",19\r\n";
    const std::string invalid = "PLAN ERROR\r\n\"Invalid structure\",21\r\n";
    const std::string bypass = "RESTRICTION\r\n\"Bypass Analysis\",18\r\n";
    const std::string otherCarriageway = "RESTRICTION\r\n\"Left C/W-Ignore\",18\r\n";
    const std::string pass = kPassedCheck;
    const std::string at10 = kCheckAt10;

    struct Case {
        const char* what;
        bool bothWays;
        std::vector<std::pair<std::string, std::string>> blocks; // in log order
        int bypassed; // bypassed visits: the page lists nothing of them, the run counts none
        int expected; // counted by hand
    };
    // Each log block is one visit, so the both-ways cases have eight. Two incomplete visits leave
    // 6; two closed and two invalid ones leave 4. In the last case 1002 is bypassed twice and 1003
    // once, which leaves 5.
    const Case cases[] = {
        {"forward", false, {{"1001", pass}, {"1002", incomplete}, {"1003", at10}, {"1004", pass}}, 0, 3},
        {"both ways",
         true,
         {{"1001", pass},
          {"1002", incomplete},
          {"1003", at10},
          {"1004", pass},
          {"1004^", pass},
          {"1003^", at10},
          {"1002^", incomplete},
          {"1001^", pass}},
         0,
         6},
        {"closed and not in the database, both ways",
         true,
         {{"1001", pass},
          {"1002", closed},
          {"1003", invalid},
          {"1004", at10},
          {"1004^", at10},
          {"1003^", invalid},
          {"1002^", closed},
          {"1001^", pass}},
         0,
         4},
        {"bypassed, forward",
         false,
         {{"1001", pass}, {"1002", bypass}, {"1003", otherCarriageway}, {"1004", pass}},
         2,
         2},
        {"bypassed both ways, the other carriageway on the way out only",
         true,
         {{"1001", pass},
          {"1002", bypass},
          {"1003", otherCarriageway},
          {"1004", pass},
          {"1004^", pass},
          {"1003^", pass},
          {"1002^", bypass},
          {"1001^", pass}},
         3,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gJobOptions.TravelDirection = c.bothWays ? 2 : 0;
        // Removes the count written at the end of the previous case, or this load would pick it
        // up.
        std::filesystem::remove(install.temp / kRunCountFile);
        // WriteLog() has an ASSERT of its own, which ends only that function. The wrapper passes
        // the failure on and stops the test.
        ASSERT_NO_FATAL_FAILURE(WriteLog(c.blocks));
        ASSERT_EQ(results.mPlansAssessed, kNoRunCount);
        const std::string page = Report();
        const int uncrossable =
            occurrences(page, "<strong>NOT ASSESSED (") + occurrences(page, "<strong>ABSOLUTE RESTRICTION: ");
        // Checks the hand count against the page itself: visits, less those the page names as not
        // assessed or closed, less the bypassed ones. For the closed case this is 8 - 4 - 0 = 4.
        EXPECT_EQ(static_cast<int>(c.blocks.size()) - uncrossable - c.bypassed, c.expected) << page;
        EXPECT_EQ(TotalOnPage(), std::to_string(c.expected)) << page;
        EXPECT_EQ(TotalOnPage(), std::to_string(c.expected)) << "the next minute of the same results";

        // The same log with the count its run left beside it: the same total.
        WriteRunCount(c.expected);
        results.LoadLogFile();
        EXPECT_EQ(TotalOnPage(), std::to_string(c.expected));
    }

    // A change that takes a visit off the not-assessed list counts it again, with the
    // count and without alike; the log read again gives the run's total back.
    gJobOptions.TravelDirection = 2;
    const std::string failedAt10 = at10 + "OTHER ERROR\r\n\"Out of memory\",40\r\n";
    for (const bool withCount : {false, true}) {
        SCOPED_TRACE(withCount ? "with the run's count" : "without it");
        std::filesystem::remove(install.temp / kRunCountFile);
        // Written before WriteLog() so that its load finds the count. The value is the one the log
        // gives without a count: eight visits, less 1002 both ways and 1003 on the way out.
        if (withCount) WriteRunCount(5);
        ASSERT_NO_FATAL_FAILURE(WriteLog({{"1001", pass},
                                          {"1002", failedAt10},
                                          {"1003", incomplete},
                                          {"1004", pass},
                                          {"1004^", pass},
                                          {"1003^", pass},
                                          {"1002^", failedAt10},
                                          {"1001^", pass}}));
        EXPECT_EQ(TotalOnPage(), "5");
        // The outward 1002: its 10 kph row on show, changed to 5 kph.
        ASSERT_EQ(results.mRestrictedResults[1].PlanNo, "1002");
        results.mCurrentIndex = 1;
        // Any changed restriction brings the visit back into the count, not just a change to OK;
        // here it becomes 5 kph.
        results.ChangeRestriction(3);
        const std::string page = Report();
        // Those left are 1003 on the way out and 1002 on the way back. The change concerns one
        // visit, so the return visit to the same structure keeps its line.
        EXPECT_EQ(occurrences(page, "<strong>NOT ASSESSED ("), 2) << page;
        EXPECT_EQ(TotalOnPage(), "6");
        // Changed again, it stays counted once.
        results.ChangeRestriction(1);
        EXPECT_EQ(TotalOnPage(), "6");
        results.LoadLogFile();
        EXPECT_EQ(TotalOnPage(), "5");
    }
}

// Mill Culvert (1002) is bypassed by its forced restriction both ways; Creek Bridge (1001)
// is restricted to 10 kph on the way out, until the engineer changes that.
TEST_F(SummaryReportOfUncrossable, ABypassedStructureIsNamedOnEachTripAndStaysOutOfTheTotal)
{
    gJobOptions.TravelDirection = 2;
    gIncludeTotalNumPlans = true;
    const std::string bypass = "RESTRICTION\r\n\"Bypass Analysis\",18\r\n";
    const std::string bypassLine = "<dt>&nbsp;&nbsp;<strong>FORCED RESTRICTION: Bypass this bridge</strong></dt>\n";
    const std::string named = MillCulvert(bypassLine);
    const auto total = [](int n) {
        return "<br>\n<center><strong>Total number of structures assessed = " + std::to_string(n) +
               "</strong></center>\n";
    };
    // Four visits, of which the two to 1002 are bypassed, so the total is 2. Nothing is listed for
    // 1001 on the way back, as it passed there.
    WriteLog({{"1001", kCheckAt10}, {"1002", bypass}, {"1002^", bypass}, {"1001^", kPassedCheck}});
    const std::string creekBridgeAt10 = "<dt><strong>Main Road [A12]</strong></dt>\n<br>\n"
                                        "<dt>&nbsp;&nbsp;<strong>10 kph along edge over</strong></dt>\n"
                                        "<dd>Creek Bridge&nbsp;[1001]\n<br>Near 1001</dd>\n<br>\n";
    // On the outward trip 1002 comes after 1001 under the same road heading. The return trip
    // begins afresh, so there 1002 needs the heading itself.
    EXPECT_EQ(Report(),
              Minute(std::string(kMayRestrict) + "<dd>Town - Creek</dd>\n" + kOutwardHeading + creekBridgeAt10 +
                         MillCulvert(bypassLine, false) + kReturnHeading + named + "</dl>\n",
                     total(2)));

    // The 10 kph changed to OK: the bypass alone still keeps the page from permitting the
    // route and from saying that no restrictions apply; the total is the same.
    results.mCurrentIndex = 1;
    ASSERT_EQ(results.mRestrictedResults[1].PlanNo, "1001");
    results.ChangeRestriction(1);
    // With 1001 gone from the list, 1002 is the first entry of Main Road on the outward trip and
    // now brings the heading with it.
    EXPECT_EQ(Report(), Minute(std::string(kMayRestrict) + "<dd>Town - Creek</dd>\n" + kOutwardHeading + named +
                                   kReturnHeading + named + "</dl>\n",
                               total(2)));

    // Bypassed on the way out only (the return pass found it passed): still named there,
    // and the return trip, listing nothing, does not close with "No restrictions apply".
    WriteLog({{"1001", kPassedCheck}, {"1002", bypass}, {"1002^", kPassedCheck}, {"1001^", kPassedCheck}});
    // One bypassed visit out of four leaves a total of 3. The list of the return trip is empty,
    // and "</dl>" follows its heading directly.
    EXPECT_EQ(Report(), Minute(std::string(kMayRestrict) + "<dd>Town - Creek</dd>\n" + kOutwardHeading + named +
                                   kReturnHeading + "</dl>\n",
                               total(3)));
}

// The opening sentence and the closing one speak for the whole job. A visit that was not assessed
// on one trip therefore has to hold back the permission even if the other trip is clear, whichever
// of the two it is.
TEST_F(SummaryReportOfUncrossable, EitherTripOfATwoWayJobKeepsThePermitFromReadingAsUnrestricted)
{
    gJobOptions.TravelDirection = 2;
    const std::string notAssessed =
        MillCulvert("<dt>&nbsp;&nbsp;<strong>NOT ASSESSED (Incomplete data):</strong></dt>\n");
    const char* const incomplete = "RESTRICTION\r\n\"Incomplete data\",13\r\n";

    // On the return trip only.
    WriteLog({{"1001", kPassedCheck}, {"1002", kPassedCheck}, {"1002^", incomplete}, {"1001^", kPassedCheck}});
    EXPECT_EQ(Report(), Minute(std::string(kMayRestrict) + "<dd>Town - Creek</dd>\n" + kOutwardHeading +
                               kReturnHeading + notAssessed + "</dl>\n"));

    // On the outward trip only: the return trip lists nothing, yet no "No restrictions apply".
    WriteLog({{"1001", kPassedCheck}, {"1002", incomplete}, {"1002^", kPassedCheck}, {"1001^", kPassedCheck}});
    EXPECT_EQ(Report(), Minute(std::string(kMayRestrict) + "<dd>Town - Creek</dd>\n" + kOutwardHeading + notAssessed +
                               kReturnHeading + "</dl>\n"));
    EXPECT_TRUE(gJobOptions.ForwardPass);
}

TEST_F(SummaryReportOfUncrossable, TheMinuteFollowsAChangedRestrictionOfTheVisit)
{
    // 1002's serviceability data are incomplete and its other check gives 10 kph: both said.
    WriteLog({{"1001", kPassedCheck}, {"1002", std::string("RESTRICTION\r\n\"Incomplete data\",13\r\n") + kCheckAt10}});
    const std::string route = "<dd>Town - Creek</dd>\n";
    // The page puts the result of the check before the reason for not being assessed, although the
    // log holds them the other way round. The structure itself is named once, below both lines.
    EXPECT_EQ(Report(), Minute(std::string(kMayRestrict) + route + kOneWayHeading +
                               MillCulvert("<dt>&nbsp;&nbsp;<strong>10 kph along edge over</strong></dt>\n"
                                           "<dt>&nbsp;&nbsp;<strong>NOT ASSESSED (Incomplete data):</strong></dt>\n") +
                               "</dl>\n"));

    // The incomplete-data record itself cannot be changed; the row's change covers the visit.
    ASSERT_EQ(results.mRestrictedCount, 2);
    results.mCurrentIndex = 1;
    results.ChangeRestriction(1);
    // The change is ignored for this record, which keeps its code 13. The visit can only be
    // changed through its check row, record 2.
    EXPECT_EQ(results.mRestrictedResults[1].ResultCode, 13);
    results.mCurrentIndex = 2;
    results.ChangeRestriction(4);
    // The overload replaces both earlier lines: the changed row now speaks for the visit, and the
    // incomplete data are no longer mentioned.
    EXPECT_EQ(Report(),
              Minute(std::string(kMayRestrict) + route + kOneWayHeading +
                     MillCulvert("<dt>&nbsp;&nbsp;<strong>OVERLOAD: Not permitted over</strong></dt>\n") + "</dl>\n"));
    results.ChangeRestriction(1);
    // With the visit changed to OK and 1001 passed, nothing is left to list, and the permission
    // sentence and "No restrictions apply" return together.
    EXPECT_EQ(Report(), Minute(std::string(kPermittedRoute) + route + kOneWayHeading +
                               "<dd>No restrictions apply</dd>\n</dl>\n"));
}

} // namespace
} // namespace orvex
