// The two-span study against the three-moment equation (the shipped influence line,
// 20 increments unless said): the searches, the design models, the guards that end
// every run, and the report lines.
#include "vehicles/load_ratio_continuous.h"

#include "platform/system.h"
#include "vehicles/load_ratio_fixture.h"
#include "vehicles/load_ratio_hooks.h"
#include "vehicles/load_ratio_reports.h"

#include <gtest/gtest.h>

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

    // Two one-axle vehicles, headway 2 rising by 0.1: the best is 8.2 m, 192.222; the entered
    // 2 m is not tried.
    EXPECT_NEAR(HeadwaySearchMoment(Train({100, 100}, {0, 2}), 1, 2, 10, 20, t), 192.222, 1e-9);
    // A headway of 0 does not search.
    EXPECT_NEAR(HeadwaySearchMoment(Train({100, 100}, {0, 0}), 1, 0, 10, 20, t),
                CalcMidSupportMoment(Train({100, 100}, {0, 0}), 10, 20, t), 1e-12);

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

// A headway typed as a slip (0.0001 m) searched in steps of headway / 20 tried millions
// of headways a span. Below 1 m the search steps as from 1 m; from 1 m on as before.
TEST(LoadRatioContinuousModels, TheHeadwaySearchStepsNoFinerThanFromOneMetre)
{
    const struct {
        double headway;
        int increments;
        double step;
    } steps[] = {{17, 20, 0.85}, {2, 20, 0.1}, {1, 20, 0.05}, {0.5, 10, 0.1}, {0.0001, 20, 0.05}, {1e-300, 20, 0.05}};
    for (const auto& c : steps) EXPECT_DOUBLE_EQ(HeadwaySearchStep(c.headway, c.increments), c.step) << c.headway;

    // Two axles of 100 kN over two 10 m spans from 0.0001 m: headways 0.0501, 0.1001, ...
    // up to past 20 m, at most 2L / 0.05 + 1 passes. The best lies between what the 2 m
    // search finds (8.2 m, whose neighbour 8.2001 m is tried here) and beam theory's two
    // peaks, 2 x 100 x 10 x 0.096225.
    const InfluenceTable t = Demo();
    for (const double L : {10.0, 20.0}) {
        StudyWatch watch;
        const double M = HeadwaySearchMoment(Train({100, 100}, {0, 0.0001}), 1, 0.0001, L, 20, t, &watch);
        EXPECT_GT(watch.Passes(), 0);
        EXPECT_LE(watch.Passes(), 2 * L / 0.05 + 1) << L;
        if (L == 10) {
            EXPECT_GE(M, 192.222 - 1e-3);
            EXPECT_LE(M, 192.45);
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
    void SetProgress(const std::string& text, int done) override { texts.push_back(text), last = done; }
    void Hide() override { up = false; }
    std::vector<int> shown;
    std::vector<std::string> texts;
    int last = -1;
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
