/*
 * Checks the conditions of travel written for one trip along a route, as exact text and as the
 * tallies taken without writing. A test lays out links with SetRoute, stores result records with
 * Keep, then runs Trip or TallyTrip and compares. Records meet structures through a running visit
 * number that the outward trip starts afresh and the return trip carries on, so the outward trip
 * must be walked first. gJobOptions.ForwardPass has to be switched along with the trip flag,
 * because both describe the same pass. The tests share the fixture's results and visit counter as
 * well as global settings.
 */
#include "results/report_test_support.h"
#include "results/section_results.h"
#include "results/travel_conditions.h"
#include "store/job.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

using test::SetRoute;

// Builds a structure whose name and place follow from its number. A return number such as "100^"
// keeps its mark in PlanNo, but gives "Bridge 100" and "Near 100", so both passes expect the same
// text. The default clearances 4.6 and 7.25 are the figures that appear in the expected
// restriction lines.
PlanHeader Structure(const std::string& planNo, const std::string& roadName = "Main Road", double clearance = 4.6,
                     double width = 7.25)
{
    PlanHeader plan;
    plan.PlanNo = planNo;
    // Without a "^", find returns npos and substr takes the whole number, so "100" and "100^" both
    // end up as "Bridge 100".
    plan.StructureName = "Bridge " + planNo.substr(0, planNo.find('^'));
    plan.Location = "Near " + planNo.substr(0, planNo.find('^'));
    // An empty road name also empties the road number, which leaves the structure with no road at
    // all to put in a heading.
    plan.RoadNo = roadName.empty() ? "" : "A12";
    plan.RoadName = roadName;
    plan.VertClearance = clearance;
    plan.BarrierWidth = width;
    return plan;
}

// Makes one record of a visit. The visit number is the structure's position in the whole journey,
// counted from 1 across both trips, and not its position on a link. Several records with the same
// plan and visit together describe one visit, and their order in the list can decide the outcome.
ResultRecord Record(const PlanHeader& plan, int32_t visit, int16_t code)
{
    ResultRecord r;
    r.Plan = plan;
    r.PlanNo = plan.PlanNo;
    r.PlanIndex = visit;
    r.ResultCode = code;
    r.Restriction = "as the log gave it"; // read only to tell the other carriageway from a bypass
    return r;
}

// Fixture that holds the kept results and the visit counter between calls, so that a test can run
// the outward trip and then the return trip as one journey. A new fixture object is made for each
// test, so the counter starts at 0 every time.
class TravelConditions : public test::ReportTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, so the labels and the pass chosen below are the ones in
        // force when the test body starts. The expected condition lines are these labels followed
        // by " over".
        test::ReportTest::SetUp();
        gDefaults.M2Label = "10 kph along edge";
        gDefaults.M3Label = "5 kph down centre";
        gJobOptions.ForwardPass = true;
    }

    // Replaces the kept records. Slot 0 holds an empty record and the real ones start at index 1,
    // while the count leaves the empty one out: three records give a vector of four and a count of
    // 3. Insertion keeps the given order, on which the cases with several codes depend.
    void Keep(const std::vector<ResultRecord>& records)
    {
        results.mRestrictedResults.assign(1, ResultRecord{});
        results.mRestrictedResults.insert(results.mRestrictedResults.end(), records.begin(), records.end());
        results.mRestrictedCount = static_cast<int16_t>(records.size());
    }

    // The lines one trip writes, and whether it listed a structure.
    std::string Trip(bool firstTrip, bool* listed = nullptr)
    {
        const auto file = install.temp / "conditions.html";
        {
            // The inner block ends the writer's life, after its explicit Close, before the file is
            // read back, so the comparison sees the complete text.
            TextFileWriter page(file);
            const bool any = WriteConditionsOfTravel(page, firstTrip, results, visits);
            if (listed) *listed = any;
            page.Close();
        }
        return test::TempInstall::Read(file);
    }

    // Also carries the link and plan bounds of the walk, which the return trip test reads after
    // the call.
    SectionResults results;
    // Updated by the calls it is passed to. With three structures on the route it stands at 3
    // after the outward trip and at 6 after the return; another outward trip brings it back to 3.
    int16_t visits = 0;
};

// Joins lines the way the page ends them, with CR LF after every line including the last. An empty
// list gives an empty string.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The lines of a listed structure 100 on Main Road [A12] under `condition`.
std::string Listed100(const std::string& condition)
{
    return Lines({"<dt><strong>Main Road [A12]</strong></dt>", "<br>", condition, "<dd>Bridge 100&nbsp;[100]",
                  "<br>Near 100</dd>", "<br>"});
}

// Runs a table of code lists against a single structure at visit 1. Speed conditions rank by
// severity, so 3 beats 2 in either order. Among overload, clearance and bypass codes the later
// record wins: {10, 4} is an overload, {4, 10} an overhead restriction. A speed code or an OK
// after one of these does not displace it.
TEST_F(TravelConditions, GoverningCodeOfAVisitChoosesItsCondition)
{
    // The flag before the list puts the link on the route. Each number in the list is one visit,
    // so structure 100 is visit 1 here.
    SetRoute("R1", {{"AAABBB", "Town - Port", "", "R1", "Coast Road", 1, true, {"100"}}});
    const std::string m2 = "<dt>&nbsp;&nbsp;<strong>10 kph along edge over</strong></dt>";
    const std::string m3 = "<dt>&nbsp;&nbsp;<strong>5 kph down centre over</strong></dt>";
    const std::string overload = "<dt>&nbsp;&nbsp;<strong>OVERLOAD: Not permitted over</strong></dt>";
    const std::string overhead =
        "<dt>&nbsp;&nbsp;<strong>RESTRICTION: Vehicle exceeds overhead clearance of 4.6 at</strong></dt>";
    const std::string horizontal =
        "<dt>&nbsp;&nbsp;<strong>RESTRICTION: Vehicle exceeds horizontal clearance of 7.25 at</strong></dt>";
    const std::string closed = "<dt>&nbsp;&nbsp;<strong>ABSOLUTE RESTRICTION: Not permitted over</strong></dt>";
    const std::string bypass = "<dt>&nbsp;&nbsp;<strong>FORCED RESTRICTION: Bypass this bridge</strong></dt>";
    // The reasons share one pair of brackets, joined by a comma and a blank. In {13, 30, 31, 32,
    // 13} the second 13 adds nothing to the line.
    const auto notAssessed = [](const std::string& why) {
        return "<dt>&nbsp;&nbsp;<strong>NOT ASSESSED (" + why + "):</strong></dt>";
    };
    // A visit can carry two condition lines, the restriction first and the reasons after it,
    // whatever the order of the records: {32, 3} still begins with the speed condition.
    const auto both = [](const std::string& first, const std::string& second) { return first + "\r\n" + second; };
    // One row of the table. The condition is the complete text expected between the road heading
    // and the structure's name, so it may hold two lines.
    struct Case {
        std::vector<int16_t> codes; // the visit's records in list order
        std::string condition;      // empty: not listed
    };
    const std::vector<Case> cases = {
        {{2}, m2},
        {{52}, m2},
        {{62}, m2},
        {{1, 2}, m2},
        {{3}, m3},
        {{53}, m3},
        {{63}, m3},
        {{2, 3}, m3},
        {{3, 2}, m3},
        {{62, 53}, m3},
        {{4}, overload},
        {{54}, overload},
        {{64}, overload},
        {{3, 4}, overload},
        {{4, 3}, overload},
        {{4, 1}, overload},
        {{10, 4}, overload},
        {{4, 10}, overhead},
        {{10, 2}, overhead},
        {{10, 3}, overhead},
        {{11}, horizontal},
        {{10, 11}, horizontal},
        {{12, 3}, m3},
        {{1}, ""},
        {{51}, ""},
        {{61}, ""},
        {{51, 61, 1}, ""},
        {{12}, ""},
        {{55}, ""},
        {{5}, ""},
        // Closed to the vehicle: nothing else matters.
        {{19}, closed},
        {{2, 19}, closed},
        {{19, 4}, closed},
        {{10, 19, 13}, closed},
        // Not assessed: each reason once, after the restriction the other checks gave.
        {{13}, notAssessed("Incomplete data")},
        {{20}, notAssessed("Invalid structure")},
        {{21}, notAssessed("Invalid structure")},
        {{22}, notAssessed("Link error")},
        {{29}, notAssessed("Link error")},
        {{30}, notAssessed("Solver input problem")},
        {{31}, notAssessed("Solver calculation problem")},
        {{32}, notAssessed("No design or legal vehicle data")},
        {{39}, notAssessed("Structure data error")},
        {{40}, notAssessed("Analysis error")},
        {{50}, notAssessed("Analysis error")},
        {{71}, notAssessed("Analysis error")},
        {{13, 30, 31, 32, 13},
         notAssessed("Incomplete data, Solver input problem, Solver calculation problem, No design or legal vehicle "
                     "data")},
        {{2, 13}, both(m2, notAssessed("Incomplete data"))},
        {{32, 3}, both(m3, notAssessed("No design or legal vehicle data"))},
        {{4, 21}, both(overload, notAssessed("Invalid structure"))},
        {{21, 10}, both(overhead, notAssessed("Invalid structure"))},
        {{1, 13}, notAssessed("Incomplete data")},
        // Bypassed by its forced restriction: named so, and nothing else of it; an
        // overload, a clearance or a bypass found later wins, as ever.
        {{18}, bypass},
        {{4, 18}, bypass},
        {{10, 18}, bypass},
        {{18, 2}, bypass},
        {{18, 3, 1}, bypass},
        {{18, 4}, overload},
        {{18, 13}, bypass},
        {{19, 18}, bypass},
        {{18, 19, 32}, bypass},
    };
    const PlanHeader plan = Structure("100");
    for (const Case& c : cases) {
        std::string trace = "codes";
        std::vector<ResultRecord> records;
        for (int16_t code : c.codes) {
            // All records of a case share visit 1 and the same plan, so only their codes and their
            // order differ.
            records.push_back(Record(plan, 1, code));
            trace += " " + std::to_string(code);
        }
        // Names the codes in a failure message, since all rows go through the same two checks.
        SCOPED_TRACE(trace);
        Keep(records);
        bool listed = true;
        // An unlisted structure leaves no road heading either, so the whole text must be empty and
        // not just the condition line.
        EXPECT_EQ(Trip(true, &listed), c.condition.empty() ? "" : Listed100(c.condition));
        EXPECT_EQ(listed, !c.condition.empty());
    }

    // The analysis gives the bypass code also to a structure on the other carriageway,
    // which the vehicle does not meet on this trip: nothing of it is listed.
    for (const char* text : {"Left C/W-Ignore", "Right C/W-Ignore"}) {
        // The pairs show that the carriageway text silences the whole visit: the missing data of
        // 13, the closure of 19 and the speed condition of 2 are dropped too, although the table
        // above lists something for {2} and {13}, and a bypass for {19, 18}.
        for (const std::vector<int16_t>& codes : std::vector<std::vector<int16_t>>{{18}, {18, 13}, {19, 18}, {2, 18}}) {
            std::vector<ResultRecord> records;
            for (int16_t code : codes) {
                records.push_back(Record(plan, 1, code));
                // Only the record with code 18 gets the carriageway text. The others keep the
                // neutral text from Record, so the effect must come from that one record.
                if (code == 18) records.back().Restriction = text;
            }
            SCOPED_TRACE(std::string(text) + ", " + std::to_string(codes.size()) + " records from " +
                         std::to_string(codes.front()));
            Keep(records);
            bool listed = true;
            EXPECT_EQ(Trip(true, &listed), "");
            EXPECT_FALSE(listed);
        }
    }
}

// Covers the parts of a condition line that are not fixed wording: the label from the settings and
// the clearance figure from the structure's data.
TEST_F(TravelConditions, LabelsAndClearancesAsTheSettingsAndTheLastRecordGiveThem)
{
    SetRoute("R1", {{"AAABBB", "Town - Port", "", "R1", "Coast Road", 1, true, {"100"}}});
    // This label is recognised without regard to letter case and written out in a longer form. The
    // label from SetUp, "5 kph down centre", is printed unchanged in the other tests.
    for (const char* label : {"5kph Centre", "5 KPH CENTRE", "5 kph centre"}) {
        gDefaults.M3Label = label;
        Keep({Record(Structure("100"), 1, 3)});
        EXPECT_EQ(Trip(true), Listed100("<dt>&nbsp;&nbsp;<strong>5 kph down centreline over</strong></dt>")) << label;
    }
    // Clearances in their shortest form, from the last record of the visit.
    Keep({Record(Structure("100", "Main Road", 5.5), 1, 10), Record(Structure("100", "Main Road", 4.0), 1, 2)});
    EXPECT_EQ(
        Trip(true),
        Listed100("<dt>&nbsp;&nbsp;<strong>RESTRICTION: Vehicle exceeds overhead clearance of 4 at</strong></dt>"));
    Keep({Record(Structure("100", "Main Road", 4.75, 3.0), 1, 11)});
    EXPECT_EQ(
        Trip(true),
        Listed100("<dt>&nbsp;&nbsp;<strong>RESTRICTION: Vehicle exceeds horizontal clearance of 3 at</strong></dt>"));
}

// Follows one journey out and back. Outward visits are 100, 200, 100 as numbers 1 to 3; the return
// takes the same structures in reverse as 100^, 200^, 100^, numbers 4 to 6. The skipped link uses
// up no number, or the records for visit 3 onwards would no longer match.
TEST_F(TravelConditions, TripsWalkTheRouteInTravelOrderVisitByVisit)
{
    // Structure 100 stands on links 1 and 3; link 2 is not part of the route, so the
    // analysis never visited its structure.
    SetRoute("R1", {
                       {"AAABBB", "Town - Creek", "", "R1", "Coast Road", 1, true, {"100", "200"}},
                       {"BBBCCC", "Creek - Hill", "", "R1", "Coast Road", 1, false, {"300"}},
                       {"CCCDDD", "Hill - Port", "", "R1", "Coast Road", 1, true, {"100"}},
                   });
    gJobOptions.TravelDirection = 2;
    const PlanHeader p100 = Structure("100");
    // Road names are compared without their outer blanks, so no second heading appears between 100
    // and 200 in the expected text.
    const PlanHeader p200 = Structure("200", "  Main Road "); // the same road, other blanks
    const PlanHeader p100r = Structure("100^");
    const PlanHeader p200r = Structure("200^");
    Keep({
        Record(p100, 1, 2), Record(p200, 2, 3), Record(p100, 3, 4), Record(p100r, 4, 10), Record(p200r, 5, 1),
        Record(p100r, 6, 11), Record(Structure("300"), 7, 4), // belongs to no visit of the walk
    });
    // A copy taken before any trip, compared later to show that writing leaves the kept records
    // untouched.
    const std::vector<ResultRecord> before = results.mRestrictedResults;

    bool listed = false;
    EXPECT_EQ(Trip(true, &listed), Lines({
                                       "<dt><strong>Main Road [A12]</strong></dt>",
                                       "<br>",
                                       "<dt>&nbsp;&nbsp;<strong>10 kph along edge over</strong></dt>",
                                       "<dd>Bridge 100&nbsp;[100]",
                                       "<br>Near 100</dd>",
                                       "<br>",
                                       "<dt>&nbsp;&nbsp;<strong>5 kph down centre over</strong></dt>",
                                       "<dd>Bridge 200&nbsp;[200]",
                                       "<br>Near 200</dd>",
                                       "<br>",
                                       "<dt>&nbsp;&nbsp;<strong>OVERLOAD: Not permitted over</strong></dt>",
                                       "<dd>Bridge 100&nbsp;[100]",
                                       "<br>Near 100</dd>",
                                       "<br>",
                                   }));
    EXPECT_TRUE(listed);
    EXPECT_EQ(visits, 3);

    // The return trip goes on counting visits, walks backwards, matches the "^" records
    // only, and writes the numbers without the mark.
    gJobOptions.ForwardPass = false;
    // Visit 5 is 200^ with code 1 and is left out, so the two visits to 100 follow each other
    // under a single heading.
    EXPECT_EQ(Trip(false, &listed),
              Lines({
                  "<dt><strong>Main Road [A12]</strong></dt>",
                  "<br>",
                  "<dt>&nbsp;&nbsp;<strong>RESTRICTION: Vehicle exceeds overhead clearance of 4.6 at</strong></dt>",
                  "<dd>Bridge 100&nbsp;[100]",
                  "<br>Near 100</dd>",
                  "<br>",
                  "<dt>&nbsp;&nbsp;<strong>RESTRICTION: Vehicle exceeds horizontal clearance of 7.25 at</strong></dt>",
                  "<dd>Bridge 100&nbsp;[100]",
                  "<br>Near 100</dd>",
                  "<br>",
              }));
    EXPECT_TRUE(listed);
    EXPECT_EQ(visits, 6);
    // The walk leaves its last bounds in the results. Links ran from 3 down to 1, and the plan
    // bounds belong to link 1, the last one walked, whose two structures were taken from 2 down to
    // 1.
    EXPECT_EQ(results.mLinkFrom, 3);
    EXPECT_EQ(results.mLinkTo, 1);
    EXPECT_EQ(results.mLinkStep, -1);
    EXPECT_EQ(results.mPlanFrom, 2);
    EXPECT_EQ(results.mPlanTo, 1);
    EXPECT_EQ(results.mPlanStep, -1);

    // Writing the conditions changes nothing: the same lines a second time.
    EXPECT_EQ(results.mRestrictedResults, before);
    gJobOptions.ForwardPass = true;
    const std::string outward = Trip(true);
    EXPECT_EQ(Trip(true), outward);
}

// Covers structures that are closed or could not be assessed, including errors that reach the
// visit by another way than its own record. Visits are 100, 200, 300 as 1 to 3 on the way out,
// then 300^, 200^, 100^ as 4 to 6.
TEST_F(TravelConditions, ClosedAndNotAssessedStructuresAreListedInTravelOrder)
{
    SetRoute("R1", {
                       {"AAABBB", "Town - Creek", "", "R1", "Coast Road", 1, true, {"100", "200"}},
                       {"BBBCCC", "Creek - Port", "", "R1", "Coast Road", 1, true, {"300"}},
                   });
    gJobOptions.TravelDirection = 2;
    // A link error keeps no visit number of its own: it belongs to the visit it was
    // logged in. One logged before any structure names none and lists nothing.
    ResultRecord linkError = Record(Structure("300", "Hill St"), 0, 22);
    // PlanIndex is 0 here, so LoggedVisit is what ties the error to visit 3, where structure 300
    // stands. The early error below gets neither a visit nor a structure.
    linkError.LoggedVisit = 3;
    ResultRecord earlyLinkError = Record(PlanHeader{}, 0, 22);
    // Other errors are kept apart from the reviewed results; the minute still reads them.
    results.mOtherErrors = {Record(Structure("300^", "Hill St"), 4, 40), Record(Structure("200^", "Hill St"), 4, 45)};
    Keep({earlyLinkError, Record(Structure("100"), 1, 2), Record(Structure("200", "Hill St"), 2, 13), linkError,
          Record(Structure("100^"), 6, 19)});

    const std::string closed = "<dt>&nbsp;&nbsp;<strong>ABSOLUTE RESTRICTION: Not permitted over</strong></dt>";
    bool listed = false;
    EXPECT_EQ(Trip(true, &listed), Lines({
                                       "<dt><strong>Main Road [A12]</strong></dt>",
                                       "<br>",
                                       "<dt>&nbsp;&nbsp;<strong>10 kph along edge over</strong></dt>",
                                       "<dd>Bridge 100&nbsp;[100]",
                                       "<br>Near 100</dd>",
                                       "<br>",
                                       "<dt><strong>Hill St [A12]</strong></dt>",
                                       "<br>",
                                       "<dt>&nbsp;&nbsp;<strong>NOT ASSESSED (Incomplete data):</strong></dt>",
                                       "<dd>Bridge 200&nbsp;[200]",
                                       "<br>Near 200</dd>",
                                       "<br>",
                                       "<dt>&nbsp;&nbsp;<strong>NOT ASSESSED (Link error):</strong></dt>",
                                       "<dd>Bridge 300&nbsp;[300]",
                                       "<br>Near 300</dd>",
                                       "<br>",
                                   }));
    EXPECT_TRUE(listed);

    // The return trip: the other error of 300 on this pass only (the one of 200^ was
    // logged in another visit), and 100 closed.
    gJobOptions.ForwardPass = false;
    // Hill St gets its heading again although the outward trip ended on that road: each trip
    // starts its headings anew. Structure 200^ at visit 5 has no matching record or error and is
    // missing from the list.
    EXPECT_EQ(Trip(false, &listed), Lines({
                                        "<dt><strong>Hill St [A12]</strong></dt>",
                                        "<br>",
                                        "<dt>&nbsp;&nbsp;<strong>NOT ASSESSED (Analysis error):</strong></dt>",
                                        "<dd>Bridge 300&nbsp;[300]",
                                        "<br>Near 300</dd>",
                                        "<br>",
                                        "<dt><strong>Main Road [A12]</strong></dt>",
                                        "<br>",
                                        closed,
                                        "<dd>Bridge 100&nbsp;[100]",
                                        "<br>Near 100</dd>",
                                        "<br>",
                                    }));
    EXPECT_TRUE(listed);
    EXPECT_EQ(visits, 6);

    // Told without writing: only a closed or not assessed structure counts.
    gJobOptions.ForwardPass = true;
    // True because of 200 with missing data at visit 2 and 300 with its link error at visit 3. The
    // tally moves the visit counter just as writing does, so here too the outward call has to come
    // first.
    EXPECT_TRUE(TallyTrip(true, results, visits).closedOrNotAssessed);
    // An overload is neither a closure nor a missing assessment, and the bypass of 200 hides the
    // 13 that follows it, so this set must tally as false.
    Keep({Record(Structure("100"), 1, 4), Record(Structure("200"), 2, 18), Record(Structure("200"), 2, 13)});
    // Left in place, the analysis error of 300^ at visit 4 would make the return tally below true.
    results.mOtherErrors.clear();
    EXPECT_FALSE(TallyTrip(true, results, visits).closedOrNotAssessed);
    EXPECT_EQ(visits, 3);
    gJobOptions.ForwardPass = false;
    EXPECT_FALSE(TallyTrip(false, results, visits).closedOrNotAssessed);
    // Visit 5 is where the return trip meets 200^, after 300^ at 4. The outward tally stops at 3
    // and must not see this record.
    Keep({Record(Structure("200^"), 5, 32)}); // on the return trip only
    gJobOptions.ForwardPass = true;
    EXPECT_FALSE(TallyTrip(true, results, visits).closedOrNotAssessed);
    gJobOptions.ForwardPass = false;
    EXPECT_TRUE(TallyTrip(false, results, visits).closedOrNotAssessed);
}

// Structure 200 is bypassed by its forced restriction on both trips, and stands twice on
// the route; 300 carries only the other carriageway on the way out.
TEST_F(TravelConditions, ABypassedStructureIsNamedAtEachVisitOfEachTrip)
{
    SetRoute("R1", {
                       {"AAABBB", "Town - Creek", "", "R1", "Coast Road", 1, true, {"100", "200"}},
                       {"BBBCCC", "Creek - Port", "", "R1", "Coast Road", 1, true, {"300", "200"}},
                   });
    gJobOptions.TravelDirection = 2;
    const auto bypassed = [](const std::string& number, int32_t visit) {
        ResultRecord r = Record(Structure(number, "Hill St"), visit, 18);
        // A text other than the carriageway ones makes code 18 a real bypass, which is listed by
        // name.
        r.Restriction = "Bypass Analysis";
        return r;
    };
    // Same code as a bypass but with the carriageway text, so visit 3 prints nothing. On the way
    // back 300^ has an ordinary speed code and is listed.
    ResultRecord otherCarriageway = Record(Structure("300", "Hill St"), 3, 18);
    otherCarriageway.Restriction = "Right C/W-Ignore";
    Keep({Record(Structure("100"), 1, 2), bypassed("200", 2), otherCarriageway, bypassed("200", 4), bypassed("200^", 5),
          Record(Structure("300^", "Hill St"), 6, 3), bypassed("200^", 7), Record(Structure("100^"), 8, 2)});
    const std::vector<std::string> bypass = {
        "<dt>&nbsp;&nbsp;<strong>FORCED RESTRICTION: Bypass this bridge</strong></dt>", "<dd>Bridge 200&nbsp;[200]",
        "<br>Near 200</dd>", "<br>"};
    // Flattens blocks of lines in the order of travel, so that the expected text of a trip reads
    // as a list of headings and structures.
    const auto lines = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return Lines(all);
    };
    const std::vector<std::string> hillSt = {"<dt><strong>Hill St [A12]</strong></dt>", "<br>"};
    const std::vector<std::string> mainRoad = {"<dt><strong>Main Road [A12]</strong></dt>", "<br>"};
    const std::vector<std::string> at10 = {"<dt>&nbsp;&nbsp;<strong>10 kph along edge over</strong></dt>",
                                           "<dd>Bridge 100&nbsp;[100]", "<br>Near 100</dd>", "<br>"};
    const std::vector<std::string> at5 = {"<dt>&nbsp;&nbsp;<strong>5 kph down centre over</strong></dt>",
                                          "<dd>Bridge 300&nbsp;[300]", "<br>Near 300</dd>", "<br>"};

    bool listed = false;
    // The two bypass blocks stand side by side because the silent visit to 300 lies between them.
    // On the return the same place is taken by the 5 kph block, still under the one Hill St
    // heading.
    EXPECT_EQ(Trip(true, &listed), lines({mainRoad, at10, hillSt, bypass, bypass}));
    EXPECT_TRUE(listed);
    gJobOptions.ForwardPass = false;
    EXPECT_EQ(Trip(false, &listed), lines({hillSt, bypass, at5, bypass, mainRoad, at10}));
    EXPECT_EQ(visits, 8);

    // Told without writing: named on each trip, neither closed nor unassessed; the run
    // counted none of the bypassed visits, nor the one on the other carriageway.
    gJobOptions.ForwardPass = true;
    // The outward tally restarts the counter and the return tally carries on from 4, so swapping
    // these calls would move the return visits away from their records.
    const TripTally outward = TallyTrip(true, results, visits);
    gJobOptions.ForwardPass = false;
    const TripTally back = TallyTrip(false, results, visits);
    for (const TripTally& tally : {outward, back}) {
        EXPECT_TRUE(tally.bypassNamed);
        EXPECT_FALSE(tally.closedOrNotAssessed);
        EXPECT_EQ(tally.notAssessedByRun, 0);
    }
    // Outward these are visits 2 and 4, bypassed, and 3 on the other carriageway. On the return
    // only 5 and 7 remain, as 300^ is assessed there.
    EXPECT_EQ(outward.notCounted, 3);
    EXPECT_EQ(back.notCounted, 2);

    // Only on the other carriageway: nothing is named.
    Keep({otherCarriageway});
    gJobOptions.ForwardPass = true;
    EXPECT_EQ(Trip(true, &listed), "");
    EXPECT_FALSE(listed);
    EXPECT_FALSE(TallyTrip(true, results, visits).bypassNamed);
}

// A heading is written when the road differs from that of the last structure listed, not the last
// one passed. The unlisted 300 on Main Road therefore does not bring the Hill St heading back for
// 400, whose trailing blank is ignored in the comparison.
TEST_F(TravelConditions, RoadHeadingsFollowChangesOfRoad)
{
    SetRoute("R1", {{"AAABBB", "Town - Port", "", "R1", "Coast Road", 1, true, {"100", "200", "300", "400"}}});
    Keep({
        Record(Structure("100", ""), 1, 2), // no road: no heading for the first
        Record(Structure("200", "Hill St"), 2, 2),
        Record(Structure("300", "Main Road"), 3, 1), // not listed: does not count as written
        Record(Structure("400", "Hill St "), 4, 2),
    });
    const std::string m2 = "<dt>&nbsp;&nbsp;<strong>10 kph along edge over</strong></dt>";
    EXPECT_EQ(Trip(true), Lines({
                              m2,
                              "<dd>Bridge 100&nbsp;[100]",
                              "<br>Near 100</dd>",
                              "<br>",
                              "<dt><strong>Hill St [A12]</strong></dt>",
                              "<br>",
                              m2,
                              "<dd>Bridge 200&nbsp;[200]",
                              "<br>Near 200</dd>",
                              "<br>",
                              m2,
                              "<dd>Bridge 400&nbsp;[400]",
                              "<br>Near 400</dd>",
                              "<br>",
                          }));
}

// Goes through the ways a trip can come out empty. Where code 4 is used, the record would
// otherwise be listed as an overload, so the emptiness is due to the condition under test.
TEST_F(TravelConditions, NothingIsListedWithoutResultsStructuresOrForABlankMinute)
{
    SetRoute("R1", {{"AAABBB", "Town - Port", "", "R1", "Coast Road", 1, true, {"100"}}});
    Keep({Record(Structure("100"), 1, 4)});
    bool listed = true;

    gBlankMinute = true;
    EXPECT_EQ(Trip(true, &listed), "");
    EXPECT_FALSE(listed);
    // Must be switched back before the next cases: they expect empty text as well and would pass
    // without testing anything if the minute stayed blank.
    gBlankMinute = false;

    // Every record of the visit overridden to OK in the results window.
    Keep({Record(Structure("100"), 1, 1), Record(Structure("100"), 1, 1)});
    EXPECT_EQ(Trip(true, &listed), "");
    EXPECT_FALSE(listed);

    // A structure number that is blank lists nothing, whatever its code.
    SetRoute("R1", {{"AAABBB", "Town - Port", "", "R1", "Coast Road", 1, true, {" "}}});
    Keep({Record(Structure(""), 1, 4)});
    EXPECT_EQ(Trip(true, &listed), "");

    // The only link is not part of the route: no structures.
    SetRoute("R1", {{"AAABBB", "Town - Port", "", "R1", "Coast Road", 1, false, {"100"}}});
    Keep({Record(Structure("100"), 1, 4)});
    EXPECT_EQ(Trip(true, &listed), "");
    EXPECT_FALSE(listed);
}

// The visit counter is an int16_t and holds at most 32767. Two links of 20000 structures make
// 40000 visits, so the first link fits and the limit is passed on the second. The report must then
// stop with an exception, since a wrapped counter would match records to the wrong visits.
TEST_F(TravelConditions, MoreVisitsThanTheCountHoldsStopTheReport)
{
    std::vector<std::string> many(20000, "100");
    SetRoute("R1",
             {{"AAABBB", "A - B", "", "R1", "R", 1, true, many}, {"BBBCCC", "B - C", "", "R1", "R", 1, true, many}});
    Keep({Record(Structure("100"), 1, 2)});
    const auto file = install.temp / "conditions.html";
    TextFileWriter page(file);
    EXPECT_THROW(WriteConditionsOfTravel(page, true, results, visits), TravelConditionsError);
}

} // namespace
} // namespace orvex
