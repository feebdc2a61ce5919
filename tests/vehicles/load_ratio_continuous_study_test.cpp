// The two-span study against the three-moment equation (the shipped influence line,
// 20 increments unless said): the searches, the design models, the guards that end
// every run, and the report lines.
#include "vehicles/load_ratio_continuous.h"

#include "platform/system.h"
#include "vehicles/load_ratio_fixture.h"
#include "vehicles/load_ratio_hooks.h"
#include "vehicles/load_ratio_reports.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace orvex {
namespace {

using test::Train;

InfluenceTable Demo()
{
    return ReadInfluenceTable(std::filesystem::path(ORVEX_DATA) / "Database" / kInfluenceLineFile);
}

TEST(LoadRatioContinuousModels, SearchesAndDesignModels)
{
    const InfluenceTable t = Demo();
    // Gap 2.0 rising by 0.4 towards 10: the best gap tried is 8.8 m, one axle in each span
    // near the peak of the line: 192.108.
    EXPECT_NEAR(SpacingSearchMoment(Train({100, 100}, {0, 2}), 1, 10, 10, 20, t), 192.108, 1e-9);
    // A step of 0 (S equal to the own gap) tries the own spacing alone.
    EXPECT_NEAR(SpacingSearchMoment(Train({100, 100}, {0, 2}), 1, 2, 10, 20, t),
                CalcMidSupportMoment(Train({100, 100}, {0, 2}), 10, 20, t), 1e-12);
    // Fewer than n + 1 axles: the train as it stands.
    EXPECT_NEAR(SpacingSearchMoment(Train({100}, {0}), 1, 10, 10, 20, t), 96.0, 1e-9);

    // Two one-axle vehicles from 2 m: at least the best of the steps of 0.1 m, 8.2 m's
    // 192.222, within beam theory's two peaks, 2 x 100 x 10 x 0.096225.
    const double from2 = HeadwaySearchMoment(Train({100, 100}, {0, 2}), 1, 2, 10, 20, t);
    EXPECT_GE(from2, 192.222 - 1e-9);
    EXPECT_LE(from2, 192.45);
    // The entered headway is tried too: 8.5 m puts an axle near the peak of each span.
    EXPECT_GE(HeadwaySearchMoment(Train({100, 100}, {0, 8.5}), 1, 8.5, 10, 20, t),
              CalcMidSupportMoment(Train({100, 100}, {0, 8.5}), 10, 20, t));

    const DesignColumnVehicle none;
    EXPECT_NEAR(ContDesignMoment(none, "A160", false, 1, 0, 10, 20, t), 0.0962 * 160 * 10, 1e-9); // 153.92
    // 12.5 x 400 / 8 + 2 x 0.0962 x 106 x 20; starred with 150 kN.
    EXPECT_NEAR(ContDesignMoment(none, "T44", false, 3, 8, 20, 20, t), 1032.888, 1e-9);
    EXPECT_NEAR(ContDesignMoment(none, "T44", true, 3, 8, 20, 20, t), 1202.2, 1e-9);
    // The 140 kN model, where no lane applies (10 m is not above 10).
    EXPECT_NEAR(ContDesignMoment(none, "T44", false, 3, 8, 10, 20, t), 0.0962 * 140 * 10, 1e-9);
    EXPECT_NEAR(ContDesignMoment(none, "T44", false, 3, 8, 20, 20, t) - 625, 407.888, 1e-9);
    EXPECT_GT(1032.888, 0.0962 * 140 * 20); // 269.36 loses to the lane
    // 9.334 x 400 / 8 + 2 x 0.0962 x 80 x 20.
    EXPECT_NEAR(ContDesignMoment(none, "HS20", false, 2, 9.14, 20, 20, t), 774.54, 1e-9);
    EXPECT_EQ(ContDesignMoment(none, "HS20", false, 2, 9.14, 8.53, 20, t), 0);
    // A UDL adds where no lane model applies, and not where one does.
    const DesignColumnVehicle udl{10, Train({100}, {0})};
    EXPECT_NEAR(ContDesignMoment(udl, "X", false, 1, 0, 10, 20, t), 96 + 125, 1e-9);
    EXPECT_NEAR(ContDesignMoment(udl, "HS20", false, 2, 9.14, 20, 20, t), 774.54, 1e-9);

    int n = 0;
    double S = 0;
    VariableSpacing("HS20", 1, 0, n, S);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(S, 9.14);
    VariableSpacing("ZZ", 4, 3.5, n, S);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(S, 3.5);
}

// A headway typed as a slip (0.0001 m), or 0, searched in the steps of headway / 20 would
// try millions of headways a span, or never end. Below 1 m the search is exact instead: it
// ends after a few hundred passes, at a moment no headway of the range beats. Two axles of
// 100 kN over two 10 m spans: the best lies between what the 2 m search finds (8.2 m) and
// beam theory's two peaks, 2 x 100 x 10 x 0.096225.
TEST(LoadRatioContinuousModels, TinyHeadwaysAreSearchedExactlyAndQuickly)
{
    const InfluenceTable t = Demo();
    for (const double headway : {0.0, 0.0001, 0.5}) {
        for (const double L : {10.0, 20.0}) {
            StudyWatch watch;
            const AxleTrain train = Train({100, 100}, {0, headway});
            const double M = HeadwaySearchMoment(train, 1, headway, L, 20, t, &watch);
            EXPECT_GT(watch.Passes(), 0);
            EXPECT_LE(watch.Passes(), 20) << headway << " " << L;
            if (L == 10) {
                EXPECT_GE(M, 192.222 - 1e-9) << headway;
                EXPECT_LE(M, 192.45) << headway;
            }
            for (double h = headway; h <= 2 * L + 0.05; h += 0.01)
                EXPECT_GE(M, CalcMidSupportMoment(Train({100, 100}, {0, h}), L, 20, t)) << headway << " " << h;
        }
    }
}

class LoadRatioContinuousStudy : public test::LoadRatioTest {
protected:
    void SetUp() override
    {
        LoadRatioTest::SetUp();
        std::filesystem::copy_file(std::filesystem::path(ORVEX_DATA) / "Database" / kInfluenceLineFile,
                                   Db(kInfluenceLineFile));
    }
    ContStudyInput Cont(std::vector<ComparisonRow> rows, double span = 10)
    {
        ContStudyInput in;
        in.base = Input(std::move(rows), span);
        return in;
    }
};

// Two five-axle cranes of 12 t an axle (spacings 1.65, 2.4, 1.65 and 1.65 m), the second
// the same, over two spans: the Kavari moment with the automatic headway from one headway,
// and with a fixed headway.
class CraneHeadways : public LoadRatioContinuousStudy {
protected:
    ContStudyInput Cranes(double span, double headway, bool automatic)
    {
        ContStudyInput in = Cont({{"P100", "1"}}, span);
        in.base.jobVehicle = test::KV("Crane", {12, 12, 12, 12, 12}, {0, 1.65, 2.4, 1.65, 1.65});
        in.base.job.KVVDescription = "Crane";
        in.base.useTwoVehicles = in.base.secondSameAsFirst = true;
        in.autoHeadway = automatic;
        in.base.headway = headway;
        return in;
    }
    double Moment(double span, double headway, bool automatic)
    {
        const ContStudyResult r = ComputeContSpanLoadRatios(Cranes(span, headway, automatic));
        EXPECT_EQ(r.headwaySearched, automatic) << span << " " << headway;
        return r.kvMoment.at(0);
    }
    // The moment at a headway as a study with it entered works it out, without files.
    static double Fixed(const InfluenceTable& t, double span, double headway)
    {
        SimpleStudyInput in;
        in.jobVehicle = test::KV("Crane", {12, 12, 12, 12, 12}, {0, 1.65, 2.4, 1.65, 1.65});
        in.useTwoVehicles = in.secondSameAsFirst = true;
        in.useReducedLoads = true;
        in.standardLaneWidth = 3;
        in.headway = headway;
        return CalcMidSupportMoment(StudyKavariTrain(in), span, 20, t);
    }
};

// The automatic headway's moment is never below the moment at a headway the search covers:
// the entered headway, the steps of headway / 20 beyond it, headways between those steps
// below 1 m, and a headway of 0 searched from 0.
TEST_F(CraneHeadways, TheAutomaticMomentIsNeverBelowAHeadwayTheSearchCovers)
{
    const struct {
        double span, from;
        std::vector<double> fixed; // headways whose moments it must reach
    } cases[] = {
        {7, 0.3, {0.3, 0.315, 0.33, 0.345, 0.52, 1.01}},
        {7, 2, {2}},
        {20, 2, {2, 10.65}}, // the control: found by the steps of 0.1 m
        {20, 0, {0, 0.01, 0.5}},
        {60, 0.3, {0.3, 0.315, 7.3}},
        {60, 17, {17}},
    };
    for (const auto& c : cases) {
        const double automatic = Moment(c.span, c.from, true);
        for (const double h : c.fixed)
            EXPECT_GE(automatic, Moment(c.span, h, false)) << c.span << " m from " << c.from << " at " << h;
    }
    // A headway of 0 searched from 0 reaches what the search from 0.01 m finds.
    EXPECT_GE(Moment(20, 0, true), Moment(20, 0.01, true));
    EXPECT_GT(Moment(20, 0, true), Moment(20, 0, false) * 1.1); // about 2082.7 against 1760.4
}

// The reports tell of the automatic headway where a search gave a moment: from 0 m too, and
// not where the spans are too short for the entered headway (17 m over two 7 m spans).
TEST_F(CraneHeadways, TheReportsTellOfTheAutomaticHeadwayWhereItWasSearched)
{
    const struct {
        double span, headway;
        bool automatic, told;
    } cases[] = {{20, 0, true, true}, {20, 2, true, true}, {7, 17, true, false}, {20, 0, false, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(CalcContSpanLoadRatios(Cranes(c.span, c.headway, c.automatic)).completed);
        const std::vector<std::string> text = ReadAllLines(Temp("LoadRatioResults.txt"));
        ASSERT_GT(text.size(), 5u);
        EXPECT_EQ(text[5], std::string("\"(DL not included: Full axle widths used: ") +
                               (c.told ? "Auto headway calculated: " : "") + "DLA not applied: Vehicle Factor = 1.0)\"")
            << c.span << " " << c.headway;
        const std::vector<std::string> page = ReadAllLines(Temp("VehicleRatios.html"));
        const bool onPage = std::any_of(page.begin(), page.end(), [](const std::string& line) {
            return line.find("Auto headway calculated") != std::string::npos;
        });
        EXPECT_EQ(onPage, c.told) << c.span << " " << c.headway;
    }
}

// No headway of the range beats the search, between the steps of headway / 20 either
// (every 5 mm here), and neither does the best of those steps.
TEST_F(CraneHeadways, NoHeadwayOfTheRangeBeatsTheSearch)
{
    const InfluenceTable t = Demo();
    const double wheelbase = 7.35;
    for (const double span : {7.0, 20.0}) {
        for (const double from : {0.0, 0.3, 0.95, 2.0, 5.0}) {
            const double automatic = Moment(span, from, true);
            double best = 0;
            for (double h = from; h <= 2 * span - wheelbase + 0.05; h += 0.005)
                best = std::max(best, Fixed(t, span, h));
            EXPECT_GE(automatic, best) << span << " m from " << from;
            EXPECT_LT(automatic, best * 1.001) << span << " m from " << from; // and not beyond
            // The steps of from / 20 until the first vehicle's last axle and the headway
            // pass 2L.
            double stepped = 0;
            for (int k = 1; from > 0; ++k) {
                const double h = from + k * from / 20;
                stepped = std::max(stepped, Fixed(t, span, h));
                if (wheelbase + h > 2 * span) break;
            }
            EXPECT_GE(automatic, stepped) << span << " m from " << from;
        }
    }
}

TEST_F(LoadRatioContinuousStudy, RatiosTheSplitAndTheGuards)
{
    // Two 98 kN axles 1.2 m apart: 0.98 x 189.168; P100 with S from the dialog (0): 96.
    ContStudyInput in = Cont({{"T44", "1"}, {"P100", "1"}, {"A160", "1"}});
    in.base.spanMode = 2;
    in.base.firstSpan = 10;
    in.base.lastSpan = 25;
    in.base.spanIncrement = 4;
    SimpleStudyResult r = ComputeContSpanLoadRatios(in);
    EXPECT_EQ(r.spans, (std::vector<double>{10, 14, 18, 22, 25}));
    ASSERT_EQ(r.rows.size(), 4u); // T44 split without DLA
    EXPECT_EQ(r.rows[1].name, "T44*");
    EXPECT_NEAR(r.kvMoment[0], 0.98 * 189.168, 1e-9);
    EXPECT_NEAR(*r.desMoment[0][2], 96, 1e-9);
    EXPECT_NEAR(*r.momentRatio[0][2], 0.98 * 189.168 / 96, 1e-12);
    EXPECT_NEAR(*r.momentRatio[0][3], 0.98 * 189.168 / 153.92, 1e-12);

    // With DLA: the plain T44 NAASRA (1.3 at 10 m), the starred AUSTROADS, A160 fixed.
    in.base.includeDLA = true;
    in.base.settings.T44DLAMethod = 1; // not read by this study
    r = ComputeContSpanLoadRatios(in);
    EXPECT_EQ(r.rows[0].name, "T44 (2)");
    EXPECT_EQ(r.rows[1].name, "T44* (3)");
    EXPECT_EQ(r.rows[3].name, "A160 (6)");
    EXPECT_NEAR(*r.desMoment[0][0], 1.3 * 134.68, 1e-9);
    EXPECT_NEAR(r.kvMoment[0], 1.2 * 0.98 * 189.168, 1e-9);

    // Guards: a span of 0 gives no moments and no ratios; increments below 1 end the run.
    in.base.spanMode = 3;
    in.base.firstSpan = 0;
    r = ComputeContSpanLoadRatios(in);
    EXPECT_EQ(r.kvMoment[0], 0);
    EXPECT_FALSE(r.momentRatio[0][0]);
    in.movementIncs = 0;
    EXPECT_THROW(ComputeContSpanLoadRatios(in), LoadRatioError);
    // A zero headway with the automatic headway ends.
    in.movementIncs = 20;
    in.base.firstSpan = 10;
    in.base.useTwoVehicles = in.base.secondSameAsFirst = in.autoHeadway = true;
    in.base.headway = 0;
    EXPECT_TRUE(ComputeContSpanLoadRatios(in).completed);

    // Standard spans of 0 or less are left out; a file with none above 0 ends the run naming it.
    in.base.spanMode = 1;
    in.base.useTwoVehicles = in.base.secondSameAsFirst = in.autoHeadway = false;
    test::WriteLines(Db("LoadRatio Standard Spans.txt"), {"\"LOADRATIO\"", "\"10, 0,\""});
    r = ComputeContSpanLoadRatios(in);
    EXPECT_EQ(r.spans, (std::vector<double>{10}));
    EXPECT_NEAR(r.kvMoment[0], 1.2 * 0.98 * 189.168, 1e-9);
    test::WriteLines(Db("LoadRatio Standard Spans.txt"), {"\"LOADRATIO\"", "\"0,\""});
    try {
        ComputeContSpanLoadRatios(in);
        FAIL() << "a run without a standard span above 0 went on";
    } catch (const LoadRatioError& e) {
        EXPECT_NE(std::string(e.what()).find(Db("LoadRatio Standard Spans.txt").string()), std::string::npos);
    }

    std::filesystem::remove(Db(kInfluenceLineFile));
    try {
        ComputeContSpanLoadRatios(in);
        FAIL();
    } catch (const LoadRatioError& e) {
        EXPECT_EQ(std::string(e.what()), "ERROR!\r\nThe file  'LoadRatio-Moment Infl Line-Mid Supt.txt'  is missing "
                                         "from the Database!\r\nContact Varden at Dunmar for assistance.");
    }
}

// The two-span study refuses a design vehicle with an axle load below 0 as the simple
// study does: a box naming it, nothing written.
TEST_F(LoadRatioContinuousStudy, ADesignVehicleWithAnAxleBelow0EndsTheStudyNamingIt)
{
    test::WriteLines(Db("Design Vehicles Details.txt"), {"\"P100\",\"1\",\"-100\",\"0\""});
    ui.Answer(vbOK);
    const SimpleStudyResult r = CalcContSpanLoadRatios(Cont({{"P100", "1"}}));
    EXPECT_FALSE(r.completed);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text.rfind("ERROR!\r\nAxle 1 has a load of -100 kN at line 1 of ", 0), 0u)
        << ui.Shown()[0].text;
    EXPECT_TRUE(ui.Shown()[0].text.ends_with("\r\nVehicle: P100\r\nNo ratios have been calculated."))
        << ui.Shown()[0].text;
    EXPECT_FALSE(std::filesystem::exists(Temp("VehicleRatios.html")));
    EXPECT_FALSE(std::filesystem::exists(Temp("LoadRatioResults.txt")));
}

TEST_F(LoadRatioContinuousStudy, ARangeWithDLAAndASecondVehicle)
{
    // Two trains of two 98 kN axles 1.2 m apart, 17 m between them: axles at 0, 1.2, 18.2
    // and 19.4 m. From the three-moment line, stepping 0.5 m on 2 x 10 m, the best is
    // 185.5385 (on 2 x 14 m, 0.7 m steps: 418.637968); the Kavari DLA is 1.2 (10.8 and
    // 7.7 Hz are past the curve's end). A160 at 1.3: 0.0962 x 160 x L x 1.3.
    ContStudyInput in = Cont({{"A160", "1"}});
    in.base.spanMode = 2;
    in.base.firstSpan = 10;
    in.base.lastSpan = 14;
    in.base.spanIncrement = 4;
    in.base.includeDLA = true;
    in.base.useTwoVehicles = in.base.secondSameAsFirst = true;
    in.base.headway = 17;
    in.base.job.KVVDescription = "Twin ten";
    const SimpleStudyResult r = CalcContSpanLoadRatios(in);
    ASSERT_TRUE(r.completed);
    EXPECT_NEAR(r.kvMomentStatic[0], 185.5385, 1e-9);
    EXPECT_NEAR(r.kvMomentStatic[1], 418.637968, 1e-9);
    const std::vector<std::string> text = ReadAllLines(Temp("LoadRatioResults.txt"));
    ASSERT_EQ(text.size(), 16u);
    EXPECT_EQ(text[1], "\"Two Twin ten vehicles at headway of 17 m\"");
    EXPECT_EQ(text[7], " Span, KVV(1),A160 (6)");
    // 222.6462 / 200.096 and 502.3656 / 280.1344.
    EXPECT_EQ(text[10], "10.000, -222.6, 1.11");
    EXPECT_EQ(text[11], "14.000, -502.4, 1.79");
    const std::vector<std::string> page = ReadAllLines(Temp("VehicleRatios.html"));
    EXPECT_NE(std::find(page.begin(), page.end(), "    <td align=\"center\"><h5>-502.4</td></h5>"), page.end());
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0][1], Temp("VehicleRatios.html").string());
}

TEST_F(LoadRatioContinuousStudy, ReportLines)
{
    ContStudyInput in = Cont({{"T44", "1"}, {"A160", "1"}});
    in.base.includeDLA = true;
    in.base.job.KVVDescription = "Twin ten";
    SimpleStudyResult r;
    r.rows = {{"T44 (2)", "1"}, {"T44* (3)", "1"}, {"A160 (6)", "1"}};
    r.spans = {10};
    r.kvMoment = {812.44};
    r.momentRatio = {{1.234, 0.981, std::nullopt}};
    r.desVehDLA = 1.3;
    ASSERT_TRUE(WriteContinuousReports(in.base, false, r));
    const std::vector<std::string> text = ReadAllLines(Temp("LoadRatioResults.txt"));
    EXPECT_EQ(text,
              (std::vector<std::string>{
                  "\"ORVEX: Load Ratio Module\"", "\"Twin ten\"", "",
                  "\"Continuous Beam Analysis: Ratios of negative mid-support moments\"", "",
                  "\"(DL not included: Full axle widths used: DLA applied: Vehicle Factor = 1.0)\"", "",
                  " Span, KVV(1),T44 (2),T44* (3),A160 (6)", " (m), M(kN.m)", "", "10.000, -812.4, 1.23, 0.98, ", "",
                  "\"LEGEND for DLA:  (1) Default ORVEX Curve;  (2) NAASRA 1976; (3) AUSTROADS 1992; (4) None; (5) "
                  "User value = 1.3 (6) Fixed at 0.3\"",
                  " ",
                  "*  Indicates that the analysis of this T44 is based on AUSTROADS 1992 (the first is based on NAASRA "
                  "1976)"}));
    const std::vector<std::string> page = ReadAllLines(Temp("VehicleRatios.html"));
    for (const char* line :
         {"    <td colspan=\"5\"><hr></td>", "    <td align=\"center\"><h4>KVV (1)</td></h4>",
          "    <td align=\"center\"><h4>T44*</td></h4>", "    <td align=\"center\"><h5>(3)</td></h5>",
          "    <td align=\"center\"><h5>-812.4</td></h5>",
          "<center><h5>DLA SYMBOLS:  (1) Default ORVEX Curve;  (2) NAASRA 1976; (3) AUSTROADS 1992 (6) "
          "Fixed at 0.3</h5></center>"})
        EXPECT_NE(std::find(page.begin(), page.end(), line), page.end()) << line;

    EXPECT_EQ(ContOptionsText(true, true, true, true, true, 0.9, false),
              "(DL included: Reduced axle widths used: DLA applied: Auto headway calculated: Vehicle Factor = .9)");
    EXPECT_EQ(
        ContOptionsText(false, false, false, true, false, 1, true),
        "(DL not included: Full axle widths used: Auto headway calculated: DLA not applied: Vehicle Factor = 1.0)");
    EXPECT_EQ(ContPageDLALegend({"S1600 (4)"}, 1.4, 1.3),
              "DLA SYMBOLS:  (0) User DLA = 1.4;  (2) NAASRA 1976; (3) AUSTROADS 1992; (4) None (6) Fixed at 0.3");
    EXPECT_EQ(ContKVLabel(false, 0, true), "KVV");
    EXPECT_EQ(ContKVLabel(true, -1, false), "KVV");
}

// The progress window as the study drives it, and an Escape key that is pressed from a
// given poll on (0: never).
struct ProgressRecord : LoadRatioProgressHooks {
    void Show(int steps) override { shown.push_back(steps), up = true; }
    void SetProgress(const std::string& text, double done) override { texts.push_back(text), last = done; }
    void Hide() override { up = false; }
    std::vector<int> shown;
    std::vector<std::string> texts;
    double last = -1;
    bool up = false;
};
struct EscapeAt : EscapeKeySource {
    bool Poll() override { return ++polls >= pressAt && pressAt > 0; }
    void Flush() override { ++flushes; }
    int pressAt = 0, polls = 0, flushes = 0;
};

TEST_F(LoadRatioContinuousStudy, TinyHeadwaysEndQuicklyAndEscapeStopsTheStudyWithNothingWritten)
{
    ProgressRecord progress;
    RegisterLoadRatioProgress(&progress);
    EscapeAt escape;
    SetEscapeKeySource(&escape);
    struct Restore {
        ~Restore()
        {
            RegisterLoadRatioProgress(nullptr);
            SetEscapeKeySource(nullptr);
        }
    } restore;

    // Two of the twin vehicles over two 20 m spans, the headway searched from 0.0001 m:
    // the Kavari search ends within 2L / 0.05 + 1 passes, P100 takes one. The 2 m control
    // likewise.
    for (const double headway : {0.0001, 2.0}) {
        ContStudyInput in = Cont({{"P100", "1"}}, 20);
        in.base.useTwoVehicles = in.base.secondSameAsFirst = in.autoHeadway = true;
        in.base.headway = headway;
        StudyWatch watch;
        const SimpleStudyResult r = ComputeContSpanLoadRatios(in, &watch);
        EXPECT_TRUE(r.completed);
        EXPECT_LE(watch.Passes(), 40 / 0.05 + 2) << headway;
        // The second vehicle found its span: above what one vehicle's two 98 kN axles give
        // at best, and within four axles at beam theory's peak.
        EXPECT_GT(r.kvMoment[0], 2 * 98 * 20 * 0.096225) << headway;
        EXPECT_LE(r.kvMoment[0], 4 * 98 * 20 * 0.096225) << headway;
    }
    EXPECT_EQ(escape.flushes, 2);                        // a press before a study does not stop it
    ASSERT_EQ(progress.shown, (std::vector<int>{2, 2})); // the KV vehicle and P100 on one span
    EXPECT_EQ(progress.texts.front(),
              "Calculating the moments of the KV vehicle: span 1 of 1.    Press Escape to stop.");
    EXPECT_FALSE(progress.up);

    // Escape at the first look: a box, no reports, the window gone.
    escape.pressAt = escape.polls + 1;
    ContStudyInput in = Cont({{"P100", "1"}}, 20);
    ui.Answer(vbOK);
    EXPECT_FALSE(CalcContSpanLoadRatios(in).completed);
    EXPECT_EQ(ui.Shown().back().text, "The load ratio study has been stopped: the Escape key was pressed.\r\n"
                                      "No ratios have been calculated.");
    EXPECT_FALSE(progress.up);
    EXPECT_FALSE(std::filesystem::exists(Temp("LoadRatioResults.txt")));
    EXPECT_FALSE(std::filesystem::exists(Temp("VehicleRatios.html")));
    EXPECT_TRUE(launcher.launches.empty());
}

// The bar moves on within a long step: the share of the step done is added to the steps
// done before it.
TEST(LoadRatioProgress, TheBarMovesWithinAStep)
{
    ProgressRecord progress;
    RegisterLoadRatioProgress(&progress);
    struct Restore {
        ~Restore() { RegisterLoadRatioProgress(nullptr); }
    } restore;
    StudyWatch watch;
    watch.Begin(4);
    watch.Stage("Span 2", 1);
    EXPECT_EQ(progress.last, 1.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(120)); // the bar is painted ten times a second
    watch.Within(0.5);
    EXPECT_EQ(progress.last, 1.5);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    watch.Within(2); // never past the step's end
    EXPECT_EQ(progress.last, 2.0);
}

// A design vehicle's spacing search moves the bar on within its span too, a share for each
// spacing tried: a rear gap searched from 4 m to 8 m in 4 steps is 5 passes, the bar at
// 0, 1/4, 2/4, 3/4 and 4/4 of the span. A progress window that takes a look's time to
// paint lets every look through.
TEST(LoadRatioProgress, TheBarMovesWithinADesignVehiclesSpacingSearch)
{
    struct SlowProgress : ProgressRecord {
        void SetProgress(const std::string& text, double done) override
        {
            ProgressRecord::SetProgress(text, done);
            if (values.empty() || values.back() != done) values.push_back(done);
            std::this_thread::sleep_for(std::chrono::milliseconds(110));
        }
        std::vector<double> values;
    } progress;
    RegisterLoadRatioProgress(&progress);
    struct Restore {
        ~Restore() { RegisterLoadRatioProgress(nullptr); }
    } restore;
    StudyWatch watch;
    watch.Begin(3);
    watch.Stage("Span 2", 1);
    SpacingSearchMoment(Train({35, 145, 145}, {0, 4, 8}), 2, 8, 20, 4, Demo(), &watch);
    EXPECT_EQ(progress.values, (std::vector<double>{1, 1.25, 1.5, 1.75, 2}));
}

TEST_F(LoadRatioContinuousStudy, SpansAndFiguresBeyondTheRangeOfNumbersEndTheRun)
{
    // 1e308 m: twice the span is infinite, and the train would never leave the bridge.
    for (const double span : {1e160, 1e308}) {
        ContStudyInput in = Cont({{"P100", "1"}}, span);
        in.base.useTwoVehicles = in.base.secondSameAsFirst = in.autoHeadway = true;
        in.base.headway = 17;
        EXPECT_THROW(ComputeContSpanLoadRatios(in), LoadRatioError) << span;
    }
    ContStudyInput in = Cont({{"P100", "1"}}, 10);
    in.base.useVehFactor = true;
    in.base.vehFactor = 1e306;
    try {
        ComputeContSpanLoadRatios(in);
        FAIL() << "infinite moments went on to the reports";
    } catch (const LoadRatioError& e) {
        EXPECT_NE(std::string(e.what()).find("the span of 10 m cannot all be computed"), std::string::npos) << e.what();
    }
    ui.Answer(vbOK);
    EXPECT_FALSE(CalcContSpanLoadRatios(in).completed);
    EXPECT_FALSE(std::filesystem::exists(Temp("LoadRatioResults.txt")));
}

} // namespace
} // namespace orvex
