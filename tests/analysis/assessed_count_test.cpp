// The minute's "Total number of structures assessed" against the conditions the same page
// lists: a run over a route that otherwise passes, with one structure that the vehicle
// may not simply cross, forward and both ways; the minute written again from the log as
// after a restart; and a changed restriction of a structure that was not assessed.

#include "analysis/analysis_log.h"
#include "analysis/run_fixture.h"
#include "platform/system.h"
#include "results/section_results.h"
#include "results/summary_report.h"
#include "store/settings.h"

#include <algorithm>
#include <functional>

namespace orvex::test {
namespace {

// Capacities far above what the fixture's three-axle vehicle gives on a 20 m span.
TestGroup StrongGroup(const std::string& length = "20")
{
    return {.length = length, .ultimate = "20000", .overload = "14000", .working = "10000"};
}

TestPlan Passing(const std::string& number) { return {.no = number, .groups = {StrongGroup()}}; }

// An engine whose simple check of one structure ends in an error the analysis logs as an
// "OTHER ERROR", after its rows were written.
class EngineWithAnErrorAt : public Result {
public:
    explicit EngineWithAnErrorAt(std::string plan) : plan_(std::move(plan)) {}
    void SimpleAnalysis(int& status) override
    {
        Result::SimpleAnalysis(status);
        if (gPlan.PlanNo == plan_) WriteToLogFile("Analysis failed", 0, 40);
    }

private:
    std::string plan_;
};

class AssessedCount : public AnalysisRunTest {
protected:
    void SetUp() override
    {
        AnalysisRunTest::SetUp();
        std::filesystem::copy_file(std::filesystem::path(ORVEX_DATA) / "Default Summary Report Headers.txt",
                                   install.program / "Default Summary Report Headers.txt",
                                   std::filesystem::copy_options::overwrite_existing);
        gDefaults.ProgramFiles = install.program.string();
        TempInstall::Write(install.database / "KVR1.txt", "\"Route Number\",\"Route Name\",\"Links\"\r\n");
        std::filesystem::create_directories(install.database / "Reports");
        gIncludeTotalNumPlans = true;
        gDefaults.M2Label = "10 kph along edge";
    }
    void TearDown() override
    {
        gIncludeTotalNumPlans = false;
        AnalysisRunTest::TearDown();
    }

    // Runs the job over the route 1001, `plan`, 1003 and reads its log back.
    void Run(const std::string& plan, bool bothWays, Result& engine, const std::string& routeName = "Some roads")
    {
        SetRoute("NA", routeName, {{"100200", "Road A", "A", {"1001", plan, "1003"}}});
        gJobOptions.TravelDirection = bothWays ? 2 : 0;
        gJobOptions.ForwardPass = true;
        engine.SolveProblem();
        ASSERT_FALSE(engine.StopAnalysis) << engine.StopReason;
        read.LoadLogFile();
        ASSERT_EQ(read.mLogState, LogReadState::Complete) << read.mLogProblem;
    }

    std::string Minute(SectionResults& results)
    {
        PrintSummaryReport(results);
        return TempInstall::Read(install.temp / "Restrictions.html");
    }

    SectionResults read;
    RecordingLauncher editor; // the minute opens in the report editor: nothing is started
};

int Occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::string Total(const std::string& page)
{
    const std::string line = "Total number of structures assessed = ";
    const size_t at = page.find(line);
    if (at == std::string::npos) return "none";
    return page.substr(at + line.size(), page.find('<', at) - at - line.size());
}

// The structure visits the page lists as not assessed or closed to the vehicle.
int ListedUncrossable(const std::string& page)
{
    return Occurrences(page, "<strong>NOT ASSESSED (") + Occurrences(page, "<strong>ABSOLUTE RESTRICTION: ");
}

TEST_F(AssessedCount, TheTotalLeavesOutEveryVisitTheMinuteListsAsNotAssessed)
{
    struct Case {
        const char* what;
        TestPlan plan;
        const char* listed; // how the minute lists it; nullptr: not at all
        int perTrip;        // the route's visits counted on each trip, by hand
        std::function<void(ScriptedUi&)> answers = [](ScriptedUi&) {};
    };
    TestPlan incomplete{.no = "2001", .groups = {StrongGroup("0")}};
    TestPlan continuousWithoutData{.no = "2002",
                                   .support = "0",
                                   .designVehicle = "NO SUCH VEHICLE",
                                   .groups = {StrongGroup()},
                                   .contUltimate = "0"};
    const Case cases[] = {
        {"span groups without a length", incomplete, "NOT ASSESSED (Incomplete data):", 2},
        {"no design vehicle data", continuousWithoutData, "NOT ASSESSED (No design or legal vehicle data):", 2},
        {"an error of the analysis", Passing("2003"), "NOT ASSESSED (Analysis error):", 2},
        {"not in the database", {.no = "ELSEWHERE"}, "NOT ASSESSED (Invalid structure):", 2},
        {"closed to the vehicle",
         {.no = "2005", .forced = "9", .groups = {StrongGroup()}},
         "ABSOLUTE RESTRICTION: Not permitted over",
         2,
         [](ScriptedUi& ui) { ui.Answer(vbNo); }},
        // Controls: a bypass is not counted and lists nothing, as before; a structure
        // that passes counts.
        {"bypassed",
         {.no = "2006", .forced = "8", .groups = {StrongGroup()}},
         nullptr,
         2,
         [](ScriptedUi& ui) { ui.Answer(vbOK); }},
        {"passing", Passing("2007"), nullptr, 3},
    };
    for (const Case& c : cases) {
        for (const bool bothWays : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (bothWays ? ", both ways" : ", forward"));
            const std::string number = c.plan.no == "ELSEWHERE" ? "9999" : c.plan.no;
            WriteStructures({Passing("1001"), c.plan, Passing("1003")});
            const int trips = bothWays ? 2 : 1;
            for (int trip = 0; trip < trips; ++trip) c.answers(ui);
            EngineWithAnErrorAt engine("2003");
            ASSERT_NO_FATAL_FAILURE(Run(number, bothWays, engine));

            const std::string page = Minute(read);
            const int listed = c.listed ? Occurrences(page, std::string("<strong>") + c.listed) : 0;
            EXPECT_EQ(listed, c.listed ? trips : 0) << page;
            EXPECT_EQ(ListedUncrossable(page), listed) << page;
            EXPECT_EQ(Total(page), std::to_string(c.perTrip * trips));
            EXPECT_EQ(RunCount(), c.perTrip * trips) << "the count beside the log";
            if (std::string(c.what) != "bypassed") {
                EXPECT_EQ(Total(page), std::to_string(3 * trips - ListedUncrossable(page)));
            }

            // Written again from the log, as after a restart.
            SectionResults again;
            again.LoadLogFile();
            EXPECT_EQ(Total(Minute(again)), std::to_string(c.perTrip * trips));
        }
    }
}

// The crane of the fixture is 3 m wide and 4.2 m high. A visit over a clearance counts once
// whether or not its moments are then checked, with the run's count and from the log alone.
TEST_F(AssessedCount, AVisitOverAClearanceCountsOnceHoweverItWasChecked)
{
    struct Case {
        const char* what;
        TestPlan plan;
        const char* listed; // the condition line of the structure on each trip; nullptr: none
        bool selected;      // a list of selected structures, on which every clearance visit is checked
    };
    const char* const overhead = "RESTRICTION: Vehicle exceeds overhead clearance of 4 at";
    const char* const width = "RESTRICTION: Vehicle exceeds horizontal clearance of 2.5 at";
    const TestPlan tooLow{.no = "2011", .clearance = "4", .groups = {StrongGroup()}};
    const TestPlan tooNarrow{.no = "2012", .barrier = "2.5", .groups = {StrongGroup()}};
    const TestPlan clearanceOnly{.no = "2013", .forced = "3", .clearance = "5", .barrier = "9"};
    const TestPlan clearanceOnlyTooLow{.no = "2014", .forced = "3", .clearance = "4", .groups = {StrongGroup()}};
    const Case cases[] = {
        {"too low, then checked for moments", tooLow, overhead, false},
        {"too low, on a list of selected structures", tooLow, overhead, true},
        {"too narrow, not checked for moments", tooNarrow, width, false},
        {"too narrow, then checked on a list of selected structures", tooNarrow, width, true},
        {"clearances only, both passed", clearanceOnly, nullptr, false},
        {"clearances only, too low", clearanceOnlyTooLow, overhead, false},
        {"clearances only, too low, then checked on a list of selected structures", clearanceOnlyTooLow, overhead,
         true},
    };
    for (const Case& c : cases) {
        for (const bool bothWays : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (bothWays ? ", both ways" : ", forward"));
            SetVehicle(3.0, 4.2);
            WriteStructures({Passing("1001"), c.plan, Passing("1003")});
            const int trips = bothWays ? 2 : 1;
            Result engine;
            ASSERT_NO_FATAL_FAILURE(Run(c.plan.no, bothWays, engine, c.selected ? kSelectedStructuresRoute : "Roads"));
            const std::string expected = std::to_string(3 * trips);

            const std::string page = Minute(read);
            EXPECT_EQ(Occurrences(page, c.listed ? c.listed : "RESTRICTION:"), c.listed ? trips : 0) << page;
            EXPECT_EQ(Total(page), expected);
            EXPECT_EQ(RunCount(), 3 * trips) << "the count beside the log";

            // Written again from the log, as after a restart: with the run's count, and
            // without it (the page's own lines).
            SectionResults again;
            again.LoadLogFile();
            EXPECT_EQ(Total(Minute(again)), expected);
            std::filesystem::remove(install.temp / kRunCountFile);
            SectionResults withoutCount;
            withoutCount.LoadLogFile();
            ASSERT_EQ(withoutCount.mPlansAssessed, kNoRunCount);
            EXPECT_EQ(Total(Minute(withoutCount)), expected);
        }
    }
}

// A structure too low for the crane and too weak for it, both ways: a change of the outward
// visit's restriction changes what its load effects give, never that the crane does not
// fit under it.
TEST_F(AssessedCount, AChangedRestrictionKeepsTheClearanceOfTheVisit)
{
    const TestGroup weak{.ultimate = "100", .overload = "70", .working = "50"};
    WriteStructures({Passing("1001"), {.no = "2021", .clearance = "4", .groups = {weak}}, Passing("1003")});
    Result engine;
    ASSERT_NO_FATAL_FAILURE(Run("2021", true, engine));
    const std::string overload = "<strong>OVERLOAD: Not permitted over</strong></dt>\r\n<dd>Bridge 2021";
    const std::string overhead =
        "<strong>RESTRICTION: Vehicle exceeds overhead clearance of 4 at</strong></dt>\r\n<dd>Bridge 2021";
    std::string page = Minute(read);
    ASSERT_EQ(Occurrences(page, overload), 2) << page;
    ASSERT_EQ(Total(page), "6");

    // The outward visit's first moment result on show.
    int16_t row = 1;
    const auto& list = read.mRestrictedResults;
    while (row <= read.mRestrictedCount &&
           !(list[static_cast<size_t>(row)].PlanNo == "2021" && list[static_cast<size_t>(row)].ResultCode < 6))
        ++row;
    ASSERT_LE(row, read.mRestrictedCount);
    read.mCurrentIndex = row;
    const auto clearanceRecord = [&]() -> const ResultRecord& {
        const auto it =
            std::find_if(list.begin(), list.end(), [](const ResultRecord& r) { return r.PlanNo == "2021"; });
        return *it;
    };
    ASSERT_EQ(clearanceRecord().ResultCode, 10);

    struct Step {
        int16_t code;
        const char* outward; // how the outward trip lists 2021 after the change
    };
    const Step steps[] = {{1, overhead.c_str()},
                          {2, overhead.c_str()},
                          {3, overhead.c_str()},
                          {4, overload.c_str()},
                          {1, overhead.c_str()}};
    for (const Step& step : steps) {
        SCOPED_TRACE("changed to " + std::to_string(step.code));
        read.ChangeRestriction(step.code);
        EXPECT_EQ(clearanceRecord().ResultCode, 10);
        EXPECT_EQ(clearanceRecord().ChangedRestriction, "");
        EXPECT_EQ(list[static_cast<size_t>(row)].ResultCode, step.code);
        page = Minute(read);
        const size_t returnTrip = page.find("RETURN TRIP");
        ASSERT_NE(returnTrip, std::string::npos);
        EXPECT_EQ(Occurrences(page.substr(0, returnTrip), step.outward), 1) << page;
        EXPECT_EQ(Occurrences(page.substr(returnTrip), overload), 1) << "the return visit keeps its own";
        EXPECT_EQ(Occurrences(page, "Bridge 2021"), 2);
        EXPECT_EQ(Total(page), "6");
    }
}

TEST_F(AssessedCount, AChangedRestrictionOfAVisitNotAssessedListsAndCountsItAsChanged)
{
    // 2003 is too weak for the vehicle, and then its check ends in an error.
    const TestGroup weak{.ultimate = "100", .overload = "70", .working = "50"};
    WriteStructures({Passing("1001"), {.no = "2003", .groups = {weak}}, Passing("1003")});
    EngineWithAnErrorAt engine("2003");
    ASSERT_NO_FATAL_FAILURE(Run("2003", true, engine));
    std::string page = Minute(read);
    ASSERT_EQ(Occurrences(page, "<strong>NOT ASSESSED (Analysis error):"), 2) << page;
    ASSERT_EQ(Total(page), "4");

    // A check row of the outward visit on show. The error record is kept apart from the
    // rows the window shows; the change reaches it all the same.
    int16_t row = 1;
    while (row <= read.mRestrictedCount && read.mRestrictedResults[static_cast<size_t>(row)].PlanNo != "2003") ++row;
    ASSERT_LE(row, read.mRestrictedCount);
    read.mCurrentIndex = row;
    read.ChangeRestriction(2);
    page = Minute(read);
    EXPECT_EQ(Occurrences(page, "<strong>NOT ASSESSED (Analysis error):"), 1) << "the return visit still";
    EXPECT_EQ(Occurrences(page, "10 kph along edge over"), 1) << page;
    EXPECT_EQ(Total(page), "5") << "the engineer has assessed it";
    read.ChangeRestriction(1);
    page = Minute(read);
    EXPECT_EQ(Occurrences(page, "<strong>NOT ASSESSED (Analysis error):"), 1);
    EXPECT_EQ(Occurrences(page, "10 kph along edge over"), 0);
    EXPECT_EQ(Total(page), "5");

    // The log read again: the change is gone, and so is its count.
    read.LoadLogFile();
    EXPECT_EQ(Total(Minute(read)), "4");
}

} // namespace
} // namespace orvex::test
