/*
 * Runs the unfactored and factored envelope reports against hand-written files in a temporary
 * folder and compares the resulting HTML with text worked out by hand. Each test writes an
 * envelope file, calls PrintRawMoment or PrintFactoredMoment with a file name, then reads the
 * page, the browser launches and the message boxes. The SectionResults object carries the chosen
 * file name and the restriction labels into the report, while job options and the current
 * structure are shared globals that the tests set first. Good files are checked by their rounding,
 * headings and table layout, and bad ones by the exact line and wording of the single box shown.
 */
#include "results/envelope_reports.h"
#include "results/report_test_support.h"
#include "results/section_results.h"
#include "store/envelope_files.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/structure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

using test::Crlf;

// Shared set-up for both kinds of report. The factored tests derive from it, so a change to the
// values here also reaches the whole-page comparisons further down.
class EnvelopeReport : public test::ReportTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so that whatever it leaves in the shared globals, the
        // labels and the overstress factor assigned below are the ones a test starts with.
        ReportTest::SetUp();
        // These two labels are decoys. The factored pages are expected to show the labels held in
        // the results object, such as "10 kph left lane", so a report that took its text from the
        // settings would print "settings 10 kph" and fail the comparison.
        gDefaults.M2Label = "settings 10 kph";
        gDefaults.M3Label = "settings 5 kph";
        // At 140 the factored page carries no remark about the overstress factor. The full
        // serviceability page relies on this, and the tests for the remark set other values such
        // as 150 and 137.5.
        gJobOptions.WSF = 140;
    }
    // Stores the content under the given name in the temporary-files folder, replacing an earlier
    // file of that name. Tests with a table of cases use this to feed one name with new content on
    // each pass.
    void WriteEnvelope(const std::string& name, const std::string& content)
    {
        // The literals in this file use bare line feeds, so they are turned into CR LF line ends
        // before they reach the disk.
        test::TempInstall::Write(install.temp / name, Crlf(content));
    }
    // The only box shown, answered with OK.
    std::string OnlyBox() const
    {
        // An ASSERT macro returns without a value and so cannot stand in a function that returns a
        // string. The count is therefore only expected, and the next line has to guard the access
        // itself when no box was shown.
        EXPECT_EQ(ui.MessageTexts().size(), 1u);
        return ui.MessageTexts().empty() ? "" : ui.MessageTexts()[0];
    }
    // A fresh object for each test, since GoogleTest builds a new fixture every time. Within one
    // test it lives across calls, which is how the tests see whether an earlier mFilePath is kept,
    // replaced or cleared.
    SectionResults results;
};

// ---- Unfactored envelopes -------------------------------------------------------------------

// One span of the Kavari vehicle's run with all three blocks. The values test the single
// precision the report stores them in: 2.35, 0.45, 0.145 and 398.675 are held just below
// the half and round down, where their double values would round up.
const char* const kOneSpanOutput = R"x("1234","Creek Bridge","123","Low loader  (No Impact)",1,11
1,0
MOMENTS
1
0,0
2.35,-2.35
87.55,-87.55
150.25,-0.5
812.4,-35.17
1000,-1234.56
999.95,0
12.05,-12.05
0.45,-0.45
7.5,-7.5
0,-3.25
SHEARS
1
320.5,-12.25
0.145,-0.145
1.125,-1.125
250,-250
100.1,-100.1
60.005,-60.005
45,-45
30.3,-30.3
15.15,-15.15
5,-5
-320.5,12.25
REACTIONS
1
410.33,-5.2
398.675,-0.25
)x";

const char* const kOneSpanPage = R"(<center><h3>1234: Creek Bridge</h3>
<h4>KV123: Low loader  (No Impact)</h4>
<h4>ENVELOPES OF UNFACTORED MOMENTS</h4></center>
     <table width="100%" border="0">
<tr>
     <td colspan="8"><hr></td>
</tr>
     <tr>
         <td align="center" rowspan="2">
         Span</td>
         <td align="center" rowspan="2">
         Sectn<br>No.</td>
         <td align="center" colspan="2">
         MOMENTS (kN.m)</td>
         <td align="center" colspan="2">
         SHEARS (kN)</td>
         <td align="center" colspan="2">
         REACTIONS (kN)</td>
     </tr>
     <tr>
         <td align="center">
         M (+)</td>
         <td align="center">
         M (-)</td>
         <td align="center">
         V (+)</td>
         <td align="center">
         V (-)</td>
         <td align="center">
         R (+)</td>
         <td align="center">
         R (-)</td>
     </tr>
<tr>
     <td colspan="8"><hr></td>
</tr>
     <tr>
         <td rowspan="11" valign="top" align="center">1</td>
         <td align="center">1</td>
         <td align="center">0.0</td>
         <td align="center">0.0</td>
         <td align="center">320.50</td>
         <td align="center">-12.25</td>
         <td align="center">410.33</td>
         <td align="center">-5.20</td>
     </tr>
     <tr>
         <td align="center">2</td>
         <td align="center">2.3</td>
         <td align="center">-2.3</td>
         <td align="center">0.14</td>
         <td align="center">-0.14</td>
         <td align="center">&nbsp;</td>
         <td align="center">&nbsp;</td>
     </tr>
     <tr>
         <td align="center">3</td>
         <td align="center">87.6</td>
         <td align="center">-87.6</td>
         <td align="center">1.13</td>
         <td align="center">-1.13</td>
         <td align="center">&nbsp;</td>
         <td align="center">&nbsp;</td>
     </tr>
     <tr>
         <td align="center">4</td>
         <td align="center">150.3</td>
         <td align="center">-0.5</td>
         <td align="center">250.00</td>
         <td align="center">-250.00</td>
         <td align="center">&nbsp;</td>
         <td align="center">&nbsp;</td>
     </tr>
     <tr>
         <td align="center">5</td>
         <td align="center">812.4</td>
         <td align="center">-35.2</td>
         <td align="center">100.10</td>
         <td align="center">-100.10</td>
         <td align="center">&nbsp;</td>
         <td align="center">&nbsp;</td>
     </tr>
     <tr>
         <td align="center">6</td>
         <td align="center">1000.0</td>
         <td align="center">-1234.6</td>
         <td align="center">60.01</td>
         <td align="center">-60.01</td>
         <td align="center">&nbsp;</td>
         <td align="center">&nbsp;</td>
     </tr>
     <tr>
         <td align="center">7</td>
         <td align="center">1000.0</td>
         <td align="center">0.0</td>
         <td align="center">45.00</td>
         <td align="center">-45.00</td>
         <td align="center">&nbsp;</td>
         <td align="center">&nbsp;</td>
     </tr>
     <tr>
         <td align="center">8</td>
         <td align="center">12.1</td>
         <td align="center">-12.1</td>
         <td align="center">30.30</td>
         <td align="center">-30.30</td>
         <td align="center">&nbsp;</td>
         <td align="center">&nbsp;</td>
     </tr>
     <tr>
         <td align="center">9</td>
         <td align="center">0.4</td>
         <td align="center">-0.4</td>
         <td align="center">15.15</td>
         <td align="center">-15.15</td>
         <td align="center">&nbsp;</td>
         <td align="center">&nbsp;</td>
     </tr>
     <tr>
         <td align="center">10</td>
         <td align="center">7.5</td>
         <td align="center">-7.5</td>
         <td align="center">5.00</td>
         <td align="center">-5.00</td>
         <td align="center">&nbsp;</td>
         <td align="center">&nbsp;</td>
     </tr>
     <tr>
         <td align="center">11</td>
         <td align="center">0.0</td>
         <td align="center">-3.3</td>
         <td align="center">-320.50</td>
         <td align="center">12.25</td>
         <td align="center">398.67</td>
         <td align="center">-0.25</td>
     </tr>
<tr>
     <td colspan="8"><hr></td>
</tr>
     </td></tr></table><br><br>
)";

// Compares the whole page rather than fragments, so a change of a single blank or tag in the
// report's layout fails here. A deliberate change of layout has to be made in kOneSpanPage too.
TEST_F(EnvelopeReport, UnfactoredPageOfTheKavariRun)
{
    // The name is built by the store's own function and then asked for as a literal, which also
    // pins the naming: solver output for structure 1234 has to come out as PN1234.OUT.
    WriteEnvelope(EnvelopeFileName("1234", EnvelopeKind::SolverOutput), kOneSpanOutput);
    PrintRawMoment(results, "PN1234.OUT");
    EXPECT_EQ(ReadPage("UnfactoredMoments.html"), test::HandPage("Unfactored Moment Envelopes", kOneSpanPage));
    ExpectOpened("UnfactoredMoments.html");
    EXPECT_EQ(results.mFilePath, "PN1234.OUT");
    EXPECT_TRUE(ui.Shown().empty());
}

// Two spans of a design-vehicle envelope without shears and reactions; the second span's
// rows show where span 2's values land.
TEST_F(EnvelopeReport, MomentsOnlyLeaveShearsAndReactionsAtZero)
{
    // The second record starts with 0, which tells the reader that no shear or reaction blocks
    // follow. With a 1 there, a file ending after its moments is refused as cut short. The vehicle
    // label starts with a blank on purpose, and the blank has to survive into the heading.
    std::string file =
        "\"1234\",\"Creek Bridge\",\" 0.8*T44\",\"T44 standard truck  (No Impact)\",2,22\n0,0\nMOMENTS\n";
    // Each positive value encodes its place: span 2, section 3 holds 203.25. A row stored under
    // the wrong span or section therefore shows at once. The .25 is exact in binary, so it rounds
    // to .3 in single precision as well.
    for (int span = 1; span <= 2; ++span) {
        file += std::to_string(span) + "\n";
        for (int section = 1; section <= 11; ++section)
            file += std::to_string(span * 100 + section) + ".25,-" + std::to_string(section) + "\n";
    }
    WriteEnvelope(EnvelopeFileName("1234", EnvelopeKind::DesignVehicle), file);
    // The request has DV in capitals while the file on disk has dv. The report finds the file
    // regardless and keeps the spelling from the disk.
    PrintRawMoment(results, "PN1234DV.OUT");
    EXPECT_EQ(results.mFilePath, "PN1234dv.OUT");
    const std::string page = ReadPage("UnfactoredMoments.html");
    // The label's leading blank stays directly after the tag, and "Design Vehicle" is added
    // because the description, which says only "T44 standard truck", does not hold that phrase.
    EXPECT_NE(page.find("<h4> 0.8*T44 Design Vehicle: T44 standard truck  (No Impact)</h4>\r\n"), std::string::npos);
    // Section 1 shows reactions of 0.00 while section 2 shows blank cells. Reactions belong to the
    // ends of a span, so the absence of a reaction block gives zeros at the supports and does not
    // empty those cells.
    const std::string span2 = Crlf(R"(     <tr>
         <td rowspan="11" valign="top" align="center">2</td>
         <td align="center">1</td>
         <td align="center">201.3</td>
         <td align="center">-1.0</td>
         <td align="center">0.00</td>
         <td align="center">0.00</td>
         <td align="center">0.00</td>
         <td align="center">0.00</td>
     </tr>
     <tr>
         <td align="center">2</td>
         <td align="center">202.3</td>
         <td align="center">-2.0</td>
         <td align="center">0.00</td>
         <td align="center">0.00</td>
         <td align="center">&nbsp;</td>
         <td align="center">&nbsp;</td>
     </tr>
)");
    EXPECT_NE(page.find(span2), std::string::npos) << page;
    // The last section is checked together with the closing rule and the end of the table, which
    // proves that nothing follows span 2. Its reaction cells are filled again, as it is the other
    // end of the span.
    EXPECT_NE(page.find(Crlf(R"(         <td align="center">11</td>
         <td align="center">211.3</td>
         <td align="center">-11.0</td>
         <td align="center">0.00</td>
         <td align="center">0.00</td>
         <td align="center">0.00</td>
         <td align="center">0.00</td>
     </tr>
<tr>
     <td colspan="8"><hr></td>
</tr>
     </td></tr></table><br><br>
)")),
              std::string::npos);
}

// Checks the vehicle line of the heading, which is put together from the kind of file, the vehicle
// label, the description and the direction of travel.
TEST_F(EnvelopeReport, HeadingNamesTheVehicleByTheKindOfFile)
{
    // The label and the description go into the heading record of the file as they stand. The
    // heading is the complete text expected between the h4 tags.
    struct Case {
        std::string file;
        const char* label;
        const char* description;
        const char* heading;
    };
    // For solver output KV is put before the label unless it is there already: "1234" gives
    // KV1234, "KV55" stays, and an empty label leaves a bare "KV:". For design and legal vehicles
    // the kind is added after the label, unless the description already has it in any letter case:
    // "T44 design VEHICLE" therefore yields "T44: T44 design VEHICLE". The words about the reverse
    // direction come from the file's name, since nothing in the content differs for them.
    const Case cases[] = {
        {EnvelopeFileName("1234", EnvelopeKind::SolverOutput), "1234", "Low loader", "KV1234: Low loader"},
        {EnvelopeFileName("1234", EnvelopeKind::SolverOutput), "", "Low loader", "KV: Low loader"},
        {EnvelopeFileName("1234", EnvelopeKind::SolverOutput, true), "KV55", "Low loader  (No Impact)",
         "KV55: Low loader  (No Impact) (Moving in Reverse Direction)"},
        {EnvelopeFileName("1234", EnvelopeKind::DesignVehicle), "T44", "Standard truck",
         "T44 Design Vehicle: Standard truck"},
        {EnvelopeFileName("1234", EnvelopeKind::DesignVehicle), "T44", "T44 design VEHICLE  (No Impact)",
         "T44: T44 design VEHICLE  (No Impact)"},
        {EnvelopeFileName("1234", EnvelopeKind::LegalVehicle), "HML", "Higher mass", "HML Legal Vehicle: Higher mass"},
        {EnvelopeFileName("1234", EnvelopeKind::LegalVehicle), "HML", "HML legal vehicle", "HML: HML legal vehicle"},
        // A digit first: the label is a KV number, whatever the file.
        {EnvelopeFileName("1234", EnvelopeKind::DesignVehicle), "0.8*T44", "Truck", "KV0.8*T44: Truck"},
        // A share of the design vehicle as the run writes it: a blank first, so never a KV number.
        {EnvelopeFileName("1234", EnvelopeKind::DesignVehicle), " .9*T44", "T44 truck",
         " .9*T44 Design Vehicle: T44 truck"},
    };
    // Several cases share a file name, so each pass overwrites the file before reporting it. One
    // results object serves all passes, which also shows that an earlier vehicle does not linger
    // in a later heading.
    for (const Case& c : cases) {
        // The smallest file that can be reported: one span, a flag of 0 so that moments are
        // enough, and the full eleven rows. With fewer rows the report would be refused before any
        // heading was written.
        WriteEnvelope(c.file, "\"1234\",\"Creek Bridge\",\"" + std::string(c.label) + "\",\"" + c.description +
                                  "\",1,11\n0,0\nMOMENTS\n1\n" +
                                  "0,0\n0,0\n0,0\n0,0\n0,0\n0,0\n0,0\n0,0\n0,0\n0,0\n0,0\n");
        PrintRawMoment(results, c.file);
        const std::string page = ReadPage("UnfactoredMoments.html");
        // The search takes in the line ends and both tags, so the heading must fill its line
        // completely. Without them "KV55: ..." would also be found inside a wrongly doubled
        // "KVKV55: ...".
        EXPECT_NE(page.find("\r\n<h4>" + std::string(c.heading) + "</h4>\r\n"), std::string::npos) << c.heading;
    }
    EXPECT_TRUE(ui.Shown().empty());
}

// A choice is matched to the files in the folder without regard to case, and the result keeps the
// name as found there rather than as typed.
TEST_F(EnvelopeReport, TheChoiceOfAFileIgnoresLetterCase)
{
    WriteEnvelope("PN1234.OUT", kOneSpanOutput);
    PrintRawMoment(results, "pn1234.out");
    EXPECT_EQ(results.mFilePath, "PN1234.OUT");
    EXPECT_EQ(ReadPage("UnfactoredMoments.html"), test::HandPage("Unfactored Moment Envelopes", kOneSpanPage));

    // Nothing chosen: nothing happens, and an earlier choice is forgotten.
    PrintRawMoment(results, "");
    // The name from the first call must not survive an empty choice, or later code that reads
    // mFilePath would take a report as still selected.
    EXPECT_EQ(results.mFilePath, "");
    // The one launch belongs to the first call. The empty choice must not open the page again,
    // even though that page is still on disk.
    EXPECT_EQ(browser.launches.size(), 1u);
    EXPECT_TRUE(ui.Shown().empty());
}

// Covers four ways in which a name fails to be an envelope file of this folder. Each gives the
// same warning, with the name quoted exactly as it was passed.
TEST_F(EnvelopeReport, AFileThatIsNotThereIsReportedAndNoPageOpens)
{
    // These two files make the refusals meaningful. Log.dat exists but is no envelope file, and
    // PN1234.OUT exists while the request for PN1234.ENV must not fall back on it. The name with a
    // folder part is turned down although its last part matches, so a choice has to be a bare file
    // name.
    WriteEnvelope("PN1234.OUT", kOneSpanOutput);
    WriteEnvelope("Log.dat", "LOG FILE \n");
    for (const char* name : {"PN2000.OUT", "Log.dat", "PN1234.ENV", "../TempFiles/PN1234.OUT"}) {
        // The boxes are cleared on each pass because OnlyBox expects exactly one. Without this,
        // the second name would find two.
        ui.Clear();
        ui.Answer(vbOK);
        PrintRawMoment(results, name);
        EXPECT_EQ(OnlyBox(), "WARNING! There is no envelope file " + std::string(name) +
                                 " in the temporary-files folder " + install.temp.string() + "." + vbCrLf +
                                 "No report has been written.");
        // A missing file is only a warning. A file that is there but cannot be read gets the
        // critical style instead, as the next test shows.
        EXPECT_EQ(ui.Shown()[0].style, vbExclamation + vbOKOnly);
        // A refused name is not stored, so the results object does not point at a file that could
        // not be found.
        EXPECT_EQ(results.mFilePath, "");
    }
    EXPECT_FALSE(std::filesystem::exists(Page("UnfactoredMoments.html")));
    EXPECT_TRUE(browser.launches.empty());
}

// The file is checked in full before anything is written, so a fault in its last block must still
// leave no page behind. Each case gives the line number and the text that the user has to see.
TEST_F(EnvelopeReport, AMalformedSolverOutputIsReportedAndNoPageIsWritten)
{
    const std::string head = "\"1234\",\"Creek Bridge\",\"KV123\",\"Low loader\",2,22\n1,0\n";
    std::string span1 = "1\n";
    for (int i = 0; i < 11; ++i) span1 += "10,-10\n";
    std::string span2 = "2\n";
    for (int i = 0; i < 11; ++i) span2 += "20,-20\n";
    std::string shortSpan1 = "1\n";
    for (int i = 0; i < 10; ++i) shortSpan1 += "10,-10\n";
    struct Case {
        std::string content;
        std::string problem;
    };
    const Case cases[] = {
        {head + "MOMENTS\n" + span1 + "3\n" + span2.substr(2),
         "Line 16: span 3 is beyond the 2 spans of the structure"},
        {head + "MOMENTS\n" + shortSpan1 + span2, "Line 15: the moment block of span 1 holds 10 of 11 rows"},
        {head + "MOMENTS\n" + span1 + "2\n10,-10\n", "Line 18: the moment block of span 2 ends after 1 of 11 rows"},
        {head + "MOMENTS\n" + span1, "Line 16: the moment block of span 2 is missing"},
        {head + "MOMENTS\n" + span1 + span2 + "SHEARS\n" + span1, "Line 41: the shear block of span 2 is missing"},
        // The flag asks for shears and reactions: a file that ends after its moments was cut short.
        {head + "MOMENTS\n" + span1 + span2, "Line 28: the shear block of span 1 is missing"},
        {head + "MOMENTS\n" + span1 + span1, "Line 16: the moment block of span 1 is given twice"},
        {head + "MOMENTS\n" + span1 + span2 + "REACTIONS\n1\n5,-5\n5,-5,5\n",
         "Line 31: a row of the reaction block of span 1 holds 3 items, 2 expected"},
        {head + "MOMENTS\n1\n10,-10\nabc,-10\n", "Line 6: \"abc\" is not a number"},
        {head + "MOMENTS\n" + span1 + "SPAN 2\n", "Line 16: \"SPAN 2\" is neither a block heading nor a span number"},
        {"\"1234\",\"Creek Bridge\",\"KV123\",\"Low loader\",2,22\n0,99\n",
         "Line 2: The solver could not analyse this structure (error code 99): the file holds no envelopes."},
        {"\"1234\",\"Creek Bridge\",\"KV123\",\"Low loader\",2\n0,0\n",
         "Line 1: the heading record holds 5 items, 6 expected"},
        {"", "Line 1: the file ends where the heading record was expected"},
    };
    for (const Case& c : cases) {
        ui.Clear();
        ui.Answer(vbOK);
        WriteEnvelope("PN1234.OUT", c.content);
        PrintRawMoment(results, "PN1234.OUT");
        // The box gives the full path here, while the warning for a missing file gives the bare
        // name and the folder. The problem stands on a line of its own between two fixed
        // sentences.
        EXPECT_EQ(OnlyBox(), "ERROR! The envelope file " + (install.temp / "PN1234.OUT").string() +
                                 " cannot be reported." + vbCrLf + c.problem + vbCrLf + "No report has been written.");
        EXPECT_EQ(ui.Shown()[0].style, vbCritical + vbOKOnly);
    }
    EXPECT_FALSE(std::filesystem::exists(Page("UnfactoredMoments.html")));
    // Launches add up over a test, so a single check after the loop covers every case.
    EXPECT_TRUE(browser.launches.empty());
}

// The report leaves the reported structure's number and name in the current-structure
// record. The rest of that record must then never show another structure's data.
TEST_F(EnvelopeReport, TheCurrentStructureNeverMixesTwoStructures)
{
    // Starts with a fully loaded structure, 2000. The location, span count, legal vehicle and span
    // groups are filled with values that differ from an empty record, so that anything left over
    // from it can be recognised later.
    gPlan.PlanNo = "2000";
    gPlan.StructureName = "Hill Bridge";
    gPlan.Location = "Hill Rd";
    gPlan.NumSpans = 3;
    gPlan.LegalVehicle = "HML";
    gSpanGroups.assign(2, SpanGroup{});
    gPlanDataOK = true;

    // The same number as the structure held, but a different name and only one span against the
    // three held. Only the name may be taken over, because the file does not carry the other data
    // of the record.
    WriteEnvelope("PN2000.OUT", "\"2000\",\"Hill Bridge (rebuilt)\",\"KV1\",\"Truck\",1,11\n0,0\nMOMENTS\n1\n" +
                                    std::string("1,-1\n1,-1\n1,-1\n1,-1\n1,-1\n1,-1\n1,-1\n1,-1\n1,-1\n1,-1\n1,-1\n"));
    PrintRawMoment(results, "PN2000.OUT");
    // The structure held already: only its name is taken from the file.
    EXPECT_EQ(gPlan.PlanNo, "2000");
    EXPECT_EQ(gPlan.StructureName, "Hill Bridge (rebuilt)");
    EXPECT_EQ(gPlan.Location, "Hill Rd");
    // The record still describes structure 2000, so it stays marked as valid. Clearing the flag
    // here would throw away good data for a mere change of name.
    EXPECT_TRUE(gPlanDataOK);

    // Now a different number. The name and number come from the file, and everything else has to
    // be emptied, or Hill Rd would appear as the location of Creek Bridge.
    WriteEnvelope("PN1234.OUT", kOneSpanOutput);
    PrintRawMoment(results, "PN1234.OUT");
    EXPECT_EQ(gPlan.PlanNo, "1234");
    EXPECT_EQ(gPlan.StructureName, "Creek Bridge");
    EXPECT_EQ(gPlan.Location, "");
    EXPECT_EQ(gPlan.NumSpans, 0);
    EXPECT_EQ(gPlan.LegalVehicle, "");
    // Emptying the groups leaves one entry rather than none; two were assigned at the start.
    EXPECT_EQ(gSpanGroups.size(), 1u);
    // A number and a name alone are not a loaded structure, so the flag has to drop for code that
    // depends on the remaining fields.
    EXPECT_FALSE(gPlanDataOK);
    EXPECT_EQ(ReadPage("UnfactoredMoments.html"), test::HandPage("Unfactored Moment Envelopes", kOneSpanPage));

    // A file that cannot be reported changes nothing.
    ui.Answer(vbOK);
    // The heading announces one span, but the moment block opens with span 2. The heading itself
    // is readable, which is the point: its number and name must not reach the current structure
    // before the rest of the file has been accepted.
    WriteEnvelope("PN3000.OUT", "\"3000\",\"Other\",\"KV1\",\"Truck\",1,11\n0,0\nMOMENTS\n2\n");
    PrintRawMoment(results, "PN3000.OUT");
    EXPECT_EQ(gPlan.PlanNo, "1234");
    EXPECT_EQ(gPlan.StructureName, "Creek Bridge");
    // The page of the last good report stays as it was, so a failed report does not destroy an
    // earlier one.
    EXPECT_EQ(ReadPage("UnfactoredMoments.html"), test::HandPage("Unfactored Moment Envelopes", kOneSpanPage));
    // One launch for each of the two good reports and none for the refused file.
    EXPECT_EQ(browser.launches.size(), 2u);
}

// ---- Factored envelopes -------------------------------------------------------------------------

// A one-span serviceability envelope with one capacity set. The report keeps double
// precision and rounds as it stores: -2.35 and -0.45 round away from zero here.
const char* const kServiceabilityEnvelope = R"("Acme Haulage","123","Low loader","",""
"1234","Creek Bridge","Main Rd, 2 km N",1,11
1
0,0,0,0,1500,"",0,0,0,-800,""
1.25,120.5,110.25,100,1500,"",-5,-4.5,-4,-800,""
2.5,1234.56,1100,1000,1499.95,"10 kph",-2.25,-2.35,-0.45,-2.25,""
3.75,1600.4,1450,1300,1500,"Overload",-10,-10,-10,-800,"Overload"
5,1480,1390.5,1200,1500,"5 kph ",-20.05,-20,-20,-800,"10 kph"
6.25,1400,1300,1200,1500,"",-30,-30,-30,-800,"5 kph "
7.5,1300,1200,1100,1500,"",-40,-40,-40,-800,""
8.75,1000,900,800,1500,"",-50,-50,-50,-800,""
10,600,500,400,1500,"",-60,-60,-60,-800,""
11.25,300,250,200,1500,"",-70,-70,-70,-800,""
12.5,0,0,0,1500,"",-900.04,-850,-800,-800,"Overload"
)";

// The page body expected for kServiceabilityEnvelope. Bold rows and notes follow the note in the
// file, not a comparison of the figures: at section 3 the negative M2 of -2.35 is beyond the
// capacity of -2.25, yet the row stays plain because its note is empty, while at section 4 a
// moment of -10 against -800 is bold because its note says so. "10 kph" and "5 kph " are replaced
// by the labels from the results, and "Overload" reads "Overloaded" in the negative table only. In
// double precision -2.35 prints as -2.4, where the unfactored report gives -2.3.
const char* const kServiceabilityPage = R"(<center><h3>1234: Creek Bridge</h3>
<h4>KV123: Low loader</h4>
<h3>(+)ve FACTORED SERVICEABILITY MOMENTS</h3></center>
<table width="100%" border="0">
<tr>
     <td colspan="7"><hr></td>
</tr>
<tr>
     <td rowspan="2" align="center"  width="10%">Sectn<br>No.</td>
     <td rowspan="2" align="center"  width="12%">Distance<br>to<br>Section<br>(m)</td>
     <td colspan="3" align="center">KV Moments (kN.m)</td>
     <td rowspan="2"  align="right"  width="12%">Section<br>Capacity<br>(kN.m)</td>
     <td wrowspan="2"  align="center" width="25%">Notes &amp;<br>Restrictions</td>
</tr>
<tr>
     <td align="right">M1</td>
     <td align="right">M2</td>
     <td align="right">M3</td>
</tr>
<tr>
     <td colspan="7"><hr></td>
</tr>
<tr>
     <td colspan="7"><h3><center>Span 1</center></h3></td>
</tr>
<tr>
     <td colspan="7"><hr></td>
</tr>
<tr>
     <td align="center">1</td>
     <td align="center">0.00</td>
     <td align="right">0.0</td>
     <td align="right">0.0</td>
     <td align="right">0.0</td>
     <td align="right">1500.0</td>
     <td align="left"></td>
</tr>
<tr>
     <td align="center">2</td>
     <td align="center">1.25</td>
     <td align="right">120.5</td>
     <td align="right">110.3</td>
     <td align="right">100.0</td>
     <td align="right">1500.0</td>
     <td align="left"></td>
</tr>
<tr>
     <td align="center"><strong>3</strong></td>
     <td align="center"><strong>2.50</strong></td>
     <td align="right"><strong>1234.6</strong></td>
     <td align="right"><strong>1100.0</strong></td>
     <td align="right"><strong>1000.0</strong></td>
     <td align="right"><strong>1500.0</strong></td>
     <td align="center"><strong>10 kph left lane</strong></td>
</tr>
<tr>
     <td align="center"><strong>4</strong></td>
     <td align="center"><strong>3.75</strong></td>
     <td align="right"><strong>1600.4</strong></td>
     <td align="right"><strong>1450.0</strong></td>
     <td align="right"><strong>1300.0</strong></td>
     <td align="right"><strong>1500.0</strong></td>
     <td align="center"><strong>Overload</strong></td>
</tr>
<tr>
     <td align="center"><strong>5</strong></td>
     <td align="center"><strong>5.00</strong></td>
     <td align="right"><strong>1480.0</strong></td>
     <td align="right"><strong>1390.5</strong></td>
     <td align="right"><strong>1200.0</strong></td>
     <td align="right"><strong>1500.0</strong></td>
     <td align="center"><strong>5 kph down centre</strong></td>
</tr>
<tr>
     <td align="center">6</td>
     <td align="center">6.25</td>
     <td align="right">1400.0</td>
     <td align="right">1300.0</td>
     <td align="right">1200.0</td>
     <td align="right">1500.0</td>
     <td align="left"></td>
</tr>
<tr>
     <td align="center">7</td>
     <td align="center">7.50</td>
     <td align="right">1300.0</td>
     <td align="right">1200.0</td>
     <td align="right">1100.0</td>
     <td align="right">1500.0</td>
     <td align="left"></td>
</tr>
<tr>
     <td align="center">8</td>
     <td align="center">8.75</td>
     <td align="right">1000.0</td>
     <td align="right">900.0</td>
     <td align="right">800.0</td>
     <td align="right">1500.0</td>
     <td align="left"></td>
</tr>
<tr>
     <td align="center">9</td>
     <td align="center">10.00</td>
     <td align="right">600.0</td>
     <td align="right">500.0</td>
     <td align="right">400.0</td>
     <td align="right">1500.0</td>
     <td align="left"></td>
</tr>
<tr>
     <td align="center">10</td>
     <td align="center">11.25</td>
     <td align="right">300.0</td>
     <td align="right">250.0</td>
     <td align="right">200.0</td>
     <td align="right">1500.0</td>
     <td align="left"></td>
</tr>
<tr>
     <td align="center">11</td>
     <td align="center">12.50</td>
     <td align="right">0.0</td>
     <td align="right">0.0</td>
     <td align="right">0.0</td>
     <td align="right">1500.0</td>
     <td align="left"></td>
</tr>
<tr>
     <td colspan="7"><hr></td>
</tr>
</table><br><br><br>
<center><h3>(-)ve FACTORED SERVICEABILITY MOMENTS</h3></center>
<table width="100%" border="0">
<tr>
     <td colspan="7"><hr></td>
</tr>
<tr>
     <td rowspan="2" align="center"  width="10%">Sectn<br>No.</td>
     <td rowspan="2" align="center"width="12%">Distance<br>to<br>Section<br>(m)</td>
     <td colspan="3" align="center">KV Moments (kN.m)</td>
     <td rowspan="2"  align="right"  width="12%">Section<br>Capacity<br>(kN.m)</td>
     <td rowspan="2"  align="center"  width="25%" >Notes &amp;<br>Restrictions</td>
</tr>
<tr>
     <td align="right">M1</td>
     <td align="right">M2</td>
     <td align="right">M3</td>
</tr>
<tr>
     <td colspan="7"><hr></td>
</tr>
<tr>
     <td colspan="7"><h3><center>Span 1</center></h3></td>
</tr>
<tr>
     <td colspan="7"><hr></td>
</tr>
<tr>
     <td align="center">1</td>
     <td align="center">0.00</td>
     <td align="right">0.0</td>
     <td align="right">0.0</td>
     <td align="right">0.0</td>
     <td align="right">-800.0</td>
     <td align="left"></td>
</tr>
<tr>
     <td align="center">2</td>
     <td align="center">1.25</td>
     <td align="right">-5.0</td>
     <td align="right">-4.5</td>
     <td align="right">-4.0</td>
     <td align="right">-800.0</td>
     <td align="left"></td>
</tr>
<tr>
     <td align="center">3</td>
     <td align="center">2.50</td>
     <td align="right">-2.3</td>
     <td align="right">-2.4</td>
     <td align="right">-0.5</td>
     <td align="right">-2.3</td>
     <td align="left"></td>
</tr>
<tr>
     <td align="center"><strong>4</strong></td>
     <td align="center"><strong>3.75</strong></td>
     <td align="right"><strong>-10.0</strong></td>
     <td align="right"><strong>-10.0</strong></td>
     <td align="right"><strong>-10.0</strong></td>
     <td align="right"><strong>-800.0</strong></td>
     <td align="center"><strong>Overloaded</strong></td>
</tr>
<tr>
     <td align="center"><strong>5</strong></td>
     <td align="center"><strong>5.00</strong></td>
     <td align="right"><strong>-20.1</strong></td>
     <td align="right"><strong>-20.0</strong></td>
     <td align="right"><strong>-20.0</strong></td>
     <td align="right"><strong>-800.0</strong></td>
     <td align="center"><strong>10 kph left lane</strong></td>
</tr>
<tr>
     <td align="center"><strong>6</strong></td>
     <td align="center"><strong>6.25</strong></td>
     <td align="right"><strong>-30.0</strong></td>
     <td align="right"><strong>-30.0</strong></td>
     <td align="right"><strong>-30.0</strong></td>
     <td align="right"><strong>-800.0</strong></td>
     <td align="center"><strong>5 kph down centre</strong></td>
</tr>
<tr>
     <td align="center">7</td>
     <td align="center">7.50</td>
     <td align="right">-40.0</td>
     <td align="right">-40.0</td>
     <td align="right">-40.0</td>
     <td align="right">-800.0</td>
     <td align="left"></td>
</tr>
<tr>
     <td align="center">8</td>
     <td align="center">8.75</td>
     <td align="right">-50.0</td>
     <td align="right">-50.0</td>
     <td align="right">-50.0</td>
     <td align="right">-800.0</td>
     <td align="left"></td>
</tr>
<tr>
     <td align="center">9</td>
     <td align="center">10.00</td>
     <td align="right">-60.0</td>
     <td align="right">-60.0</td>
     <td align="right">-60.0</td>
     <td align="right">-800.0</td>
     <td align="left"></td>
</tr>
<tr>
     <td align="center">10</td>
     <td align="center">11.25</td>
     <td align="right">-70.0</td>
     <td align="right">-70.0</td>
     <td align="right">-70.0</td>
     <td align="right">-800.0</td>
     <td align="left"></td>
</tr>
<tr>
     <td align="center"><strong>11</strong></td>
     <td align="center"><strong>12.50</strong></td>
     <td align="right"><strong>-900.0</strong></td>
     <td align="right"><strong>-850.0</strong></td>
     <td align="right"><strong>-800.0</strong></td>
     <td align="right"><strong>-800.0</strong></td>
     <td align="center"><strong>Overloaded</strong></td>
</tr>
<tr>
     <td colspan="7"><hr></td>
</tr>
</table><br><br>
)";

// Adds the two restriction labels that the factored pages print in their notes column. Everything
// else comes from the base fixture.
class FactoredReport : public EnvelopeReport {
protected:
    void SetUp() override
    {
        // Keeps the decoy labels in the settings, so that these tests can tell the two sources
        // apart.
        EnvelopeReport::SetUp();
        results.mM2Label = "10 kph left lane";
        results.mM3Label = "5 kph down centre";
    }
};

// One file, asked for in lower case, must give both tables: positive moments first, then negative.
// Each row of the file feeds one line in each table, with the distance printed in both.
TEST_F(FactoredReport, ServiceabilityPageWithOneCapacitySet)
{
    WriteEnvelope(EnvelopeFileName("1234", EnvelopeKind::Working), kServiceabilityEnvelope);
    PrintFactoredMoment(results, "pn1234.env");
    EXPECT_EQ(ReadPage("FactoredMoments.html"), test::HandPage("Factored Moment Envelopes", kServiceabilityPage));
    ExpectOpened("FactoredMoments.html");
    EXPECT_TRUE(ui.Shown().empty());
}

// The envelope content is the same in all three cases, so the words ULTIMATE or SERVICEABILITY and
// the reverse direction can come only from the file name, and the two remarks only from the job
// options.
TEST_F(FactoredReport, CheckWordDirectionAndRemarksFromTheFileAndTheJob)
{
    struct Case {
        EnvelopeKind kind;
        bool reverse;
        double wsf;
        bool applyVehFactor;
        // Runs on to the opening of the table, so an unwanted remark between the heading and the
        // table also fails the case.
        const char* head; // the lines from the vehicle heading to the start of the table
    };
    // At an overstress factor of 140 the remark is left out; at 150 and 137.5 it appears. The
    // number is printed without needless decimals, as 150 but 137.5, after two blanks. When both
    // remarks apply, the overstress factor comes before the vehicle reduction factor.
    const Case cases[] = {
        {EnvelopeKind::Ultimate, false, 140, false,
         "<h4>KV9: Low loader</h4>\n<h3>(+)ve FACTORED ULTIMATE MOMENTS</h3></center>\n<table "},
        {EnvelopeKind::Ultimate, true, 150, false,
         "<h4>KV9: Low loader - Reverse Direction</h4>\n<h3>(+)ve FACTORED ULTIMATE MOMENTS</h3></center>\n"
         "<center>(Section capacities are based on a Working Overstress Factor of  150%)</center>\n<br>\n<table "},
        {EnvelopeKind::Working, true, 137.5, true,
         "<h4>KV9: Low loader - Reverse Direction</h4>\n<h3>(+)ve FACTORED SERVICEABILITY MOMENTS</h3></center>\n"
         "<center>(Section capacities are based on a Working Overstress Factor of  137.5%)</center>\n<br>\n"
         "<center>(Vehicle Reduction Factor is applied to the envelope)</center>\n<br>\n<table "},
    };
    for (const Case& c : cases) {
        // The job options are global, so both are set on each pass. Otherwise a value from one
        // case would carry over into the next.
        gJobOptions.WSF = c.wsf;
        gJobOptions.ApplyVehFactor = c.applyVehFactor;
        const std::string name = EnvelopeFileName("1234", c.kind, c.reverse);
        std::string content = kServiceabilityEnvelope;
        // The search includes the quotes, so it hits the vehicle number in the first record and
        // cannot match "1234" in the second. The 5 is the length of 123 with its two quotes.
        content.replace(content.find("\"123\""), 5, "\"KV9\""); // a KV number that has its KV already: not doubled
        WriteEnvelope(name, content);
        PrintFactoredMoment(results, name);
        const std::string page = ReadPage("FactoredMoments.html");
        EXPECT_NE(page.find(Crlf(c.head)), std::string::npos) << name << "\n" << page.substr(0, 600);
        const std::string word = c.kind == EnvelopeKind::Ultimate ? "ULTIMATE" : "SERVICEABILITY";
        // The heading of the negative table must use the same word as the first one. It is checked
        // separately because the head above ends before that table.
        EXPECT_NE(page.find("<center><h3>(-)ve FACTORED " + word + " MOMENTS</h3></center>\r\n"), std::string::npos);
    }
}

// Two capacity sets: a second capacity of each side after the first, 13 items a row.
TEST_F(FactoredReport, TwoCapacitySetsAddTheSecondCapacityColumn)
{
    struct Case {
        const char* remark;
        const char* heading; // the second capacity column's heading
    };
    // The remark at the end of the location field is what announces a second capacity. Its wording
    // also decides the column heading: a 5 kph check names the speed, a second girder check names
    // the set.
    const Case cases[] = {
        {" (2nd Capacity Set used for 5kph Check)", "5 kph<br>Capacity<br>(kN.m)"},
        {" (2nd Capacity Set used for 2nd Girder Check)", "Capacity<br>Set 2<br>(kN.m)"},
    };
    for (const Case& c : cases) {
        std::string file = "\"Acme Haulage\",\"KV123\",\"Low loader\",\"\",\"\"\n\"1234\",\"Creek Bridge\",\"Main Rd" +
                           std::string(c.remark) + "\",1,11\n1\n";
        // A row now has 13 items: the distance, then for each side three moments, two capacities
        // and a note. The distance is n - 1, so section 6 stands at 5.00. Only that section has a
        // note, and only on the positive side, which lets the checks below compare a marked and an
        // unmarked row of the same section.
        for (int n = 1; n <= 11; ++n)
            file += std::to_string(n - 1) + ",100,90,80,1500,1250.25,\"" + (n == 6 ? "5 kph " : "") +
                    "\",-10,-9,-8,-800,-700.45,\"\"\n";
        WriteEnvelope("PN1234u.ENV", file);
        PrintFactoredMoment(results, "PN1234u.ENV");
        const std::string page = ReadPage("FactoredMoments.html");
        const std::string heads = Crlf(std::string(R"(<table width="100%" border="0">
<tr>
     <td colspan="8"><hr></td>
</tr>
<tr>
     <td rowspan="2" align="center"  width="9%">Sectn<br>No.</td>
     <td rowspan="2" align="center"  width="10%">Distance<br>to<br>Section<br>(m)</td>
     <td colspan="3" align="center">KV Moments (kN.m)</td>
     <td rowspan="2"  align="right"  width="11%">Section<br>Capacity<br>(kN.m)</td>
     <td rowspan="2"  align="right"  width="11%">)") +
                                       c.heading + R"(</td>
     <td wrowspan="2"  align="center" width="23%">Notes &amp;<br>Restrictions</td>
</tr>
)");
        // Both tables carry the same heads.
        const size_t first = page.find(heads);
        // This one has to stop the test. If nothing was found, first + 1 would wrap round to 0 and
        // the second search would start from the top again, which says nothing about a second
        // table.
        ASSERT_NE(first, std::string::npos) << c.remark << "\n" << page;
        EXPECT_NE(page.find(heads, first + 1), std::string::npos);
        EXPECT_NE(page.find(Crlf(R"(<tr>
     <td colspan="8"><h3><center>Span 1</center></h3></td>
</tr>
)")),
                  std::string::npos);
        // The second capacity, 1250.25, is printed as 1250.3 between the first capacity and the
        // note. The note "5 kph " makes the whole row bold and is replaced by the label from the
        // results.
        EXPECT_NE(page.find(Crlf(R"(<tr>
     <td align="center"><strong>6</strong></td>
     <td align="center"><strong>5.00</strong></td>
     <td align="right"><strong>100.0</strong></td>
     <td align="right"><strong>90.0</strong></td>
     <td align="right"><strong>80.0</strong></td>
     <td align="right"><strong>1500.0</strong></td>
     <td align="right"><strong>1250.3</strong></td>
     <td align="center"><strong>5 kph down centre</strong></td>
</tr>
)")),
                  std::string::npos);
        // The same section on the negative side stays plain, since its own note is empty. Marking
        // therefore goes by side, not by section.
        EXPECT_NE(page.find(Crlf(R"(<tr>
     <td align="center">6</td>
     <td align="center">5.00</td>
     <td align="right">-10.0</td>
     <td align="right">-9.0</td>
     <td align="right">-8.0</td>
     <td align="right">-800.0</td>
     <td align="right">-700.5</td>
     <td align="left"></td>
</tr>
)")),
                  std::string::npos);
        // The tables are now eight columns wide. A single rule or span title still set to seven
        // would fall short of the right edge, so that width must not occur anywhere on the page.
        EXPECT_EQ(page.find("colspan=\"7\""), std::string::npos);
    }
}

// This format is stricter about order than the solver output: the spans have to follow one another
// from 1, and nothing may come after the last. As before, a refused file leaves no page.
TEST_F(FactoredReport, AMalformedEnvelopeIsReportedAndNoPageIsWritten)
{
    const std::string job = "\"Acme Haulage\",\"KV123\",\"Low loader\",\"\",\"\"\n";
    const std::string plan = "\"1234\",\"Creek Bridge\",\"Main Rd\",2,11\n";
    std::string rows;
    for (int n = 0; n < 11; ++n) rows += "0,1,1,1,1500,\"\",-1,-1,-1,-800,\"\"\n";
    std::string tenRows;
    for (int n = 0; n < 10; ++n) tenRows += "0,1,1,1,1500,\"\",-1,-1,-1,-800,\"\"\n";
    struct Case {
        std::string content;
        std::string problem;
    };
    const Case cases[] = {
        {job + plan + "1\n" + rows + "3\n" + rows, "Line 15: span 3 is beyond the 2 spans of the structure"},
        {job + plan + "2\n" + rows, "Line 3: span 2 stands where span 1 was expected"},
        {job + plan + "1\n" + tenRows + "2\n" + rows, "Line 14: span 1 holds 10 of 11 sections"},
        {job + plan + "1\n" + rows + "2\n" + tenRows, "Line 26: span 2 holds 10 of 11 sections"},
        {job + plan + "1\n" + rows, "Line 15: the file ends before span 2 of 2"},
        {job + plan + "1\n" + rows + "2\n" + rows + "0,1,1,1,1500,\"\",-1,-1,-1,-800,\"\"\n",
         "Line 27: the file goes on after the last section of span 2"},
        // Two capacity sets announced, one given: the row is two items short.
        {job + "\"1234\",\"Creek Bridge\",\"Main Rd (2nd Capacity Set used for 5kph Check)\",1,11\n1\n" + rows,
         "Line 4: a section row of span 1 holds 11 items, 13 expected"},
        {job + plan + "1\n0,x,1,1,1500,\"\",-1,-1,-1,-800,\"\"\n", "Line 4: \"x\" is not a number"},
        {job + "\"1234\",\"Creek Bridge\",\"Main Rd\",0,11\n", "Line 2: the structure has no spans"},
        {job, "Line 2: the file ends where the structure record was expected"},
    };
    for (const Case& c : cases) {
        ui.Clear();
        ui.Answer(vbOK);
        WriteEnvelope("PN1234.ENV", c.content);
        PrintFactoredMoment(results, "PN1234.ENV");
        EXPECT_EQ(OnlyBox(), "ERROR! The envelope file " + (install.temp / "PN1234.ENV").string() +
                                 " cannot be reported." + vbCrLf + c.problem + vbCrLf + "No report has been written.");
    }
    ui.Clear();
    ui.Answer(vbOK);
    // PN1234.ENV is still in the folder from the last pass, but it must not be taken in place of
    // the PN1234u.ENV asked for. The missing file is reported before any content is read.
    PrintFactoredMoment(results, "PN1234u.ENV");
    EXPECT_EQ(OnlyBox(), "WARNING! There is no envelope file PN1234u.ENV in the temporary-files folder " +
                             install.temp.string() + "." + vbCrLf + "No report has been written.");
    EXPECT_FALSE(std::filesystem::exists(Page("FactoredMoments.html")));
    EXPECT_TRUE(browser.launches.empty());
}

// The factored counterpart of the empty choice above: leaving the list without choosing is no
// error, so there is no box either.
TEST_F(FactoredReport, NothingChosenDoesNothing)
{
    // A file that could be reported is present, which shows that an empty name is not taken to
    // mean the only envelope available.
    WriteEnvelope("PN1234.ENV", kServiceabilityEnvelope);
    PrintFactoredMoment(results, "");
    EXPECT_FALSE(std::filesystem::exists(Page("FactoredMoments.html")));
    EXPECT_TRUE(browser.launches.empty());
    EXPECT_TRUE(ui.Shown().empty());
}

} // namespace
} // namespace orvex
