// The simply supported load-ratio study against values worked by hand: the statics of
// axle trains standing on the governing section, the DLA formulas, the lane loadings,
// the envelope interpolation and the ratios.
#include "vehicles/load_ratio.h"

#include "vehicles/load_ratio_fixture.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using test::KV;
using test::Train;

TEST(LoadRatioEffects, MomentsAndShearsOfAxleTrainsOnSimpleSpans)
{
    struct Case {
        const char* what;
        AxleTrain train;
        double L, M, V;
    };
    const Case cases[] = {
        // 100 x 5 x 5 / 10 at midspan; the axle on a support.
        {"one 100 kN axle", Train({100}, {0}), 10, 250, 100},
        // Axle 2 on 0.55 L = 5.5 m, axle 1 at 4.3 m: 50 x 5.5 x 4.5 / 10 + 50 x 4.3 x 4.5 / 10.
        // Shear 50 + 50 x 8.8 / 10.
        {"two 50 kN axles 1.2 m apart", Train({50, 50}, {0, 1.2}), 10, 220.5, 94},
        // Axle 2 on midspan, axle 3 at 3.8 m, axle 1 at 8.6 m: 250 + 190 + 35.
        // Axle 3 on the support: 100 + 100 x 8.8 / 10 + 50 x 5.2 / 10.
        {"50, 100, 100 kN at 0, 3.6, 4.8 m on 10 m", Train({50, 100, 100}, {0, 3.6, 4.8}), 10, 475, 214},
        // Axle 2 on midspan: 100 x 10 x 10 / 20 + 100 x 8.8 x 10 / 20 + 50 x 10 x 6.4 / 20 = 500 + 440 + 160.
        // 100 + 100 x 18.8 / 20 + 50 x 15.2 / 20 = 100 + 94 + 38.
        {"the same on 20 m", Train({50, 100, 100}, {0, 3.6, 4.8}), 20, 1100, 232},
        {"no axles", AxleTrain{}, 10, 0, 0},
        // An axle exactly L behind the one on the support adds nothing to the shear.
        {"axles one span apart", Train({100, 100}, {0, 10}), 10, 250, 100},
    };
    for (const Case& c : cases) {
        const LoadEffects e = CalcSimpleSpanEffects(c.train, c.L);
        EXPECT_NEAR(e.moment, c.M, 1e-9) << c.what;
        EXPECT_NEAR(e.shear, c.V, 1e-9) << c.what;
    }
    // The analysis keeps its 17 sections: 0.525 L gives 50 x 5.25 x 4.75 / 10 + 50 x 4.05 x 4.75 / 10.
    EXPECT_NEAR(LargestMoment(Train({50, 50}, {0, 1.2}), 10), 220.875, 1e-9);
}

TEST(LoadRatioEffects, DLAFactorsOfTheDesignRulesAndTheKavariVehicle)
{
    EXPECT_DOUBLE_EQ(NaasraFactor(10), 1.3); // 1.32 cut back
    EXPECT_NEAR(NaasraFactor(20), 1 + 16.0 / 60, 1e-12);
    EXPECT_DOUBLE_EQ(NaasraFactor(130), 1.1);     // 1.0941 raised
    EXPECT_NEAR(AustroadsFactor(40), 1.4, 1e-12); // 2.7 and 3.3 Hz
    // 1.0 Hz gives 0.2; 1.2222 Hz gives 0.2 + 0.2222 / 1.5 x 0.2.
    EXPECT_NEAR(AustroadsFactor(108), 1.2 + (132.0 / 108 - 1) / 1.5 * 0.2, 1e-12);
    EXPECT_NEAR(AustroadsFactor(108), 1.22963, 1e-5);

    const std::vector<CurvePoint> table = {{1, 0.2}, {2.5, 0.4}, {4.5, 0.4}, {6, 0.2}};
    EXPECT_DOUBLE_EQ(KVDLAFactor(10, 0, table), 1.2); // 10.8 and 13.2 Hz: the table's end
    EXPECT_DOUBLE_EQ(KVDLAFactor(40, 0, table), 1.4);
    EXPECT_DOUBLE_EQ(KVDLAFactor(40, 1.25, table), 1.25); // the user's factor as it stands
    EXPECT_DOUBLE_EQ(KVDLAFactor(40, -0.5, table), -0.5);
    EXPECT_DOUBLE_EQ(KVDLAFactor(0, 0, table), 1.2); // infinite frequencies: the curve's end

    struct Case {
        const char* name;
        bool starred;
        std::optional<int16_t> method;
        DesignDLAClass expected;
    };
    const Case cases[] = {
        {"S1600", false, 0, kDLANone},
        {"A160", false, 0, kDLAFixed},
        {"HS20", false, 1, kDLANaasra},
        {"MS18", false, 1, kDLANaasra},
        {"DRKM", false, 1, kDLANaasra},
        {"M1600", false, 0, kDLAAustroads},
        {"T44", false, std::nullopt, kDLANaasra},
        {"T44", false, 1, kDLAAustroads},
        {"W7", false, 2, kDLANaasra},
        {"T44", true, 2, kDLAAustroads},
        {"T44", false, 7, kDLANaasra},
        {"SM1600", false, 0, kDLAUser},
        {"t44", false, 1, kDLAUser}, // names are compared whole, in the capitals the study gives them
    };
    for (const Case& c : cases) EXPECT_EQ(DesignDLAClassOf(c.name, c.starred, c.method), c.expected) << c.name;
    EXPECT_EQ(DLASymbol(kDLANone), " (4)");
    EXPECT_EQ(DLASymbol(kDLANaasra), " (2)");
    EXPECT_EQ(DLASymbol(kDLAAustroads), " (3)");
    EXPECT_EQ(DLASymbol(kDLAUser), " (5)");
    EXPECT_EQ(DLASymbol(kDLAFixed), " (6)");
    EXPECT_DOUBLE_EQ(DesignDLAFactor(kDLAUser, 20, 1.45), 1.45);
    EXPECT_DOUBLE_EQ(DesignDLAFactor(kDLAFixed, 20, 1.45), 1.3);
    EXPECT_DOUBLE_EQ(DesignDLAFactor(kDLANone, 20, 1.45), 1);
}

TEST(LoadRatioEffects, LaneLoadingsDistributedLoadsAndTheShortSpanRule)
{
    const DesignColumnVehicle light{0, Train({1}, {0})};
    struct Case {
        const char* what;
        DesignColumnVehicle vehicle;
        const char* name;
        bool starred;
        double L, M, V;
    };
    const Case cases[] = {
        // 12.5 x 400 / 8 + 106 x 20 / 4 and 125 + 53.
        {"T44 on 20 m", light, "T44", false, 20, 1155, 178},
        // 625 + 750 and 125 + 75.
        {"starred T44 on 20 m", light, "T44", true, 20, 1375, 200},
        // No lane loading at 10 m: the axle alone (1 x 5 x 5 / 10).
        {"T44 on 10 m", light, "T44", false, 10, 2.5, 1},
        // 9.35 x 400 / 8 + 80.2 x 5 and 93.5 + 40.1.
        {"HS20 on 20 m", light, "HS20", false, 20, 868.5, 133.6},
        {"HS20 on 8.53 m", light, "HS20", false, 8.53, 8.53 / 4, 1},
        // Axles 470 (axle 2 on midspan, axle 1 at 8.8 m) and 97; the load adds 500 and 100.
        {"10 kN/m on 20 m", {10, Train({50, 50}, {0, 1.2})}, "TWIN", false, 20, 970, 197},
        // One axle up to 4 m: P L / 4 and P.
        {"one axle on 4 m", {0, Train({100}, {0})}, "P100", false, 4, 100, 100},
        // Past 4 m the moving load: midspan, 100 x 2.25 x 2.25 / 4.5.
        {"one axle on 4.5 m", {0, Train({100}, {0})}, "P100", false, 4.5, 112.5, 100},
    };
    for (const Case& c : cases) {
        const LoadEffects e = DesignVehicleEffects(c.vehicle, c.name, c.starred, c.L);
        EXPECT_NEAR(e.moment, c.M, 1e-9) << c.what;
        EXPECT_NEAR(e.shear, c.V, 1e-9) << c.what;
    }

    // DL = 20 x 1000 / 10000 = 2 on both sides.
    EXPECT_NEAR(CalcRatioWithDL(10000, 20, 1000, 800), 802.0 / 1002, 1e-12);
    EXPECT_NEAR(CalcRatioWithDL(0, 20, 1000, 800), 802.0 / 1002, 1e-12);
}

TEST(LoadRatioSpans, RangesAndTheirLastSpan)
{
    EXPECT_EQ(SpanSet(2, 5, 30, 10, {}), (std::vector<double>{5, 15, 25, 30}));
    EXPECT_EQ(SpanSet(2, 5, 29, 10, {}), (std::vector<double>{5, 15, 25}));
    EXPECT_EQ(SpanSet(1, 0, 0, 0, {5, 10}), (std::vector<double>{5, 10}));
    // Standard spans of 0 or less (a trailing comma gives a 0) are left out.
    EXPECT_EQ(SpanSet(1, 0, 0, 0, {5, 0, -2.5, 10, 0}), (std::vector<double>{5, 10}));
    EXPECT_EQ(SpanSet(1, 0, 0, 0, {0, -1}), (std::vector<double>{}));
    EXPECT_EQ(SpanSet(3, 12.5, 0, 0, {5, 10}), (std::vector<double>{12.5}));
    EXPECT_EQ(RangeSpanCount(0, 32766, 1), 32767);
    EXPECT_THROW(SpanSet(2, 0, 32767, 1, {}), std::length_error);
}

class LoadRatioStudy : public test::LoadRatioTest {};

TEST_F(LoadRatioStudy, StandardSpansAreReadFromTheirFileInEveryMode)
{
    EXPECT_EQ(*ReadStandardSpans(Db("LoadRatio Standard Spans.txt")), (std::vector<double>{5, 10, 15, 20}));
    test::WriteLines(Db("LoadRatio Standard Spans.txt"), {"\"LOADRATIO\"", "\"6,,9\""});
    EXPECT_EQ(*ReadStandardSpans(Db("LoadRatio Standard Spans.txt")), (std::vector<double>{6, 0, 9}));
    test::WriteLines(Db("LoadRatio Standard Spans.txt"), {"\"LOADRATIO\"", "\" 5 , +1e1,12.5 \""});
    EXPECT_EQ(*ReadStandardSpans(Db("LoadRatio Standard Spans.txt")), (std::vector<double>{5, 10, 12.5}));
    EXPECT_FALSE(ReadStandardSpans(Db("none.txt")));
    // A length that is not a number as a whole is named, never taken as its leading digits.
    for (const char* damaged : {"1O", "2.5.0", "l5", "1x3"}) {
        test::WriteLines(Db("LoadRatio Standard Spans.txt"),
                         {"\"LOADRATIO\"", "\"5, " + std::string(damaged) + ", 20\""});
        try {
            ReadStandardSpans(Db("LoadRatio Standard Spans.txt"));
            FAIL() << damaged;
        } catch (const LoadRatioError& e) {
            EXPECT_EQ(std::string(e.what()), "ERROR!\r\nThe file " + Db("LoadRatio Standard Spans.txt").string() +
                                                 " cannot be read: line 2: the span length \"" + damaged +
                                                 "\" is not a number.\r\nNo ratios have been calculated.");
        }
    }

    std::filesystem::remove(Db("LoadRatio Standard Spans.txt"));
    try {
        Compute(Input({{"P100", "1"}}));
        FAIL() << "a run without standard spans went on";
    } catch (const LoadRatioError& e) {
        EXPECT_EQ(std::string(e.what()), "ERROR!\r\nThe file  'LoadRatio Standard Spans.txt'  does not exist!\r\n"
                                         "Contact Varden at Dunmar for assistance.");
    }
}

TEST_F(LoadRatioStudy, TwoTenTonneAxlesAgainstOneHundredKilonewtons)
{
    // Kavari: 98 kN axles 1.2 m apart on 10 m: 98 / 50 x 220.5 = 432.18 and 98 + 98 x 0.88 = 184.24.
    // P100: 250 and 100.
    SimpleStudyInput in = Input({{"P100", "1"}});
    SimpleStudyResult r = Compute(in);
    ASSERT_TRUE(r.completed);
    EXPECT_NEAR(r.kvMoment[0], 432.18, 1e-9);
    EXPECT_NEAR(r.kvShear[0], 184.24, 1e-9);
    EXPECT_NEAR(*r.momentRatio[0][0], 432.18 / 250, 1e-12); // 1.73
    EXPECT_NEAR(*r.shearRatio[0][0], 184.24 / 100, 1e-12);  // 1.84
    EXPECT_EQ(r.rows[0].name, "P100");

    // With DLA: the Kavari vehicle 1.2 (10.8 and 13.2 Hz are past the table's end), P100 the
    // user rule at 1.3: 1.60 and 1.70.
    in.includeDLA = true;
    r = Compute(in);
    EXPECT_NEAR(*r.momentRatio[0][0], 432.18 * 1.2 / 325, 1e-12);
    EXPECT_NEAR(*r.shearRatio[0][0], 184.24 * 1.2 / 130, 1e-12);
    EXPECT_EQ(r.rows[0].name, "P100 (5)");
    EXPECT_DOUBLE_EQ(r.desVehDLA, 1.3);

    // Dead load with phi 20, no DLA: DL = 10 x 250 / 20 = 125 and 10 x 100 / 20 = 50: 1.49 and 1.56.
    in.includeDLA = false;
    in.includeDeadLoad = true;
    r = Compute(in);
    EXPECT_NEAR(*r.momentRatio[0][0], (432.18 + 125) / 375, 1e-12);
    EXPECT_NEAR(*r.shearRatio[0][0], (184.24 + 50) / 150, 1e-12);

    // A phi of -20 would take the dead load off the design effects: the study ends, naming
    // the table, the vehicle and the factor, before any figure is written.
    test::WriteLines(
        install.program / "PHI-FACT.DAT",
        {"PHI FACTORS", "Number of structure types,1", "Number of design vehicles,2", "1,Beam", "P100,-20", "TWIN,10"});
    try {
        Compute(in);
        FAIL() << "a negative phi went on to the ratios";
    } catch (const LoadRatioError& e) {
        EXPECT_EQ(std::string(e.what()), "ERROR!  The factor table \"PHI-FACT.DAT\" holds a phi factor of -20 for "
                                         "P100; a phi factor cannot be negative.\r\nNo ratios have been calculated.");
    }
    in.includeDeadLoad = false; // the phi is not used: the study goes on
    EXPECT_TRUE(Compute(in).completed);
}

TEST_F(LoadRatioStudy, BothT44MethodsDoubleTheFirstT44Row)
{
    SimpleStudyInput in = Input({{"T44", "1"}, {"W7", "1"}, {"P100", "1"}}, 20);
    in.includeDLA = true;
    in.settings.T44DLAMethod = 2;
    SimpleStudyResult r = Compute(in);
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[0].name, "T44 (2)");
    EXPECT_EQ(r.rows[1].name, "T44* (3)");
    EXPECT_EQ(r.rows[2].name, "W7 (2)");
    EXPECT_EQ(r.rows[3].name, "P100 (5)");
    const double naasra = 1 + 16.0 / 60;
    // 5.4 Hz on the built-in curve: 0.4 - 0.2 x 0.9 / 1.5 = 0.28 (6.6 Hz gives 0.2).
    const double austroads = 1.28;
    EXPECT_NEAR(*r.desMoment[0][0], naasra * 1155, 1e-9);
    EXPECT_NEAR(*r.desMoment[0][1], austroads * 1375, 1e-9);
    EXPECT_NEAR(*r.desShear[0][1], austroads * 200, 1e-9);
    EXPECT_NEAR(*r.desMoment[0][2], naasra * 500, 1e-9); // W7's 100 kN axle at midspan

    // Without DLA nothing is doubled.
    in.includeDLA = false;
    EXPECT_EQ(Compute(in).rows.size(), 3u);
}

TEST_F(LoadRatioStudy, SecondVehiclesVehicleFactorAndReducedLoads)
{
    SimpleStudyInput in = Input({{"P100", "1"}});
    in.useTwoVehicles = true;
    in.secondSameAsFirst = true;
    in.headway = 5;
    AxleTrain t = StudyKavariTrain(in);
    EXPECT_EQ(t.AxlePosition, (std::vector<double>{0, 0, 1.2, 6.2, 7.4}));
    EXPECT_EQ(t.AxleForce, (std::vector<double>{0, 98, 98, 98, 98}));

    // Another vehicle: 20 t on a 4 m axle, reduced to 20 x 3 / 4 = 15 t on a 3 m lane; the
    // job vehicle's modified loads of 0 count at full load; a factor of 0.9 scales all.
    in.secondSameAsFirst = false;
    in.secondVehicle = KV("Wide", {20, 10}, {0, 2}, {4, 2.5}, {0, 0});
    in.useReducedLoads = true;
    in.useVehFactor = true;
    in.vehFactor = 0.9;
    t = StudyKavariTrain(in);
    EXPECT_EQ(t.AxlePosition, (std::vector<double>{0, 0, 1.2, 6.2, 8.2}));
    ASSERT_EQ(t.AxleForce.size(), 5u);
    EXPECT_NEAR(t.AxleForce[1], 9.8 * 9, 1e-12);
    EXPECT_NEAR(t.AxleForce[3], 9.8 * 13.5, 1e-12);
    EXPECT_NEAR(t.AxleForce[4], 9.8 * 9, 1e-12);

    // A second vehicle without axles adds nothing; the first axle stands at its own spacing.
    in.secondVehicle = KVVehicle{};
    in.jobVehicle = KV("Offset", {10}, {0.5}, {2.5}, {8});
    t = StudyKavariTrain(in);
    EXPECT_EQ(t.AxlePosition, (std::vector<double>{0, 0.5}));
    EXPECT_NEAR(t.AxleForce[1], 9.8 * (8 * 0.9), 1e-12);
}

TEST_F(LoadRatioStudy, EnvelopesAreInterpolatedBetweenStandardSpans)
{
    test::WriteLines(Db("Design Vehicle Envelopes-ENV1.txt"),
                     {"\"ENV1\",\"Test\"", "\"Span, Moment, Shear, Vehicle(s) producing the maximum values\"",
                      "5, 100, 50, \" \"", "10, 300, 100, \" \"", "15, 600, 150, \" \"", "20, 1000, 200, \"T44\""});
    const std::vector<double> standard = {5, 10, 15, 20};
    const std::vector<double> spans = {7, 12, 17, 20, 25, 2.5};
    EnvelopeColumn e = ReadDesignEnvelope(Db("Design Vehicle Envelopes-ENV1.txt"), 2, spans, standard);
    const double moments[] = {180, 420, 760, 1000, 1400, 0};
    for (size_t i = 0; i < spans.size(); ++i) EXPECT_NEAR(*e.moment[i], moments[i], 1e-9) << spans[i];
    EXPECT_NEAR(*e.shear[0], 70, 1e-9);
    EXPECT_EQ(e.problem, "");

    // Standard spans row by row: a wrong span gives that span no value, and the box names it.
    test::WriteLines(Db("Design Vehicle Envelopes-BAD.txt"),
                     {"\"BAD\",\"\"", "\"heading\"", "5, 100, 50, \" \"", "10, 300, 100, \" \"", "16, 600, 150, \" \"",
                      "20, 1000, 200, \" \""});
    e = ReadDesignEnvelope(Db("Design Vehicle Envelopes-BAD.txt"), 1, standard, standard);
    EXPECT_EQ(e.moment, (std::vector<std::optional<double>>{100, 300, std::nullopt, 1000}));
    EXPECT_EQ(e.shear, (std::vector<std::optional<double>>{50, 100, std::nullopt, 200}));
    EXPECT_NE(e.problem.find("line 5 (\"16, 600, 150, \" \"\"): its span of 16 m is not the standard span of 15 m"),
              std::string::npos)
        << e.problem;

    // One row too many: the rows by position, the last ignored; a row for another span
    // than its place's gives no value here either, and the row beyond them is not named.
    test::WriteLines(Db("Design Vehicle Envelopes-LONG.txt"),
                     {"\"LONG\",\"\"", "\"heading\"", "5, 100, 50, \" \"", "10, 300, 100, \" \"", "16, 600, 150, \" \"",
                      "20, 1000, 200, \" \"", "25, 9, 9, \" \""});
    e = ReadDesignEnvelope(Db("Design Vehicle Envelopes-LONG.txt"), 1, standard, standard);
    EXPECT_EQ(e.moment, (std::vector<std::optional<double>>{100, 300, std::nullopt, 1000}));
    EXPECT_NE(e.problem.find("line 5 (\"16, 600, 150"), std::string::npos) << e.problem;
    EXPECT_EQ(e.problem.find("line 7"), std::string::npos) << e.problem;
    test::WriteLines(Db("Design Vehicle Envelopes-LONG.txt"),
                     {"\"LONG\",\"\"", "\"heading\"", "5, 100, 50, \" \"", "10, 300, 100, \" \"", "15, 600, 150, \" \"",
                      "20, 1000, 200, \" \"", "25, 9, 9, \" \""});
    e = ReadDesignEnvelope(Db("Design Vehicle Envelopes-LONG.txt"), 1, standard, standard);
    EXPECT_EQ(e.moment, (std::vector<std::optional<double>>{100, 300, 600, 1000}));
    EXPECT_EQ(e.problem, "");

    // Short of rows: what the rows give stands, the rest have no values and a box says why.
    test::WriteLines(Db("Design Vehicle Envelopes-SHORT.txt"),
                     {"\"SHORT\",\"\"", "\"heading\"", "5, 100, 50, \" \"", "10, 300, 100, \" \""});
    e = ReadDesignEnvelope(Db("Design Vehicle Envelopes-SHORT.txt"), 2, {7, 12}, standard);
    EXPECT_NEAR(*e.moment[0], 180, 1e-9);
    EXPECT_FALSE(e.moment[1]);
    EXPECT_NE(e.problem.find("Design Vehicle Envelopes-SHORT.txt"), std::string::npos);

    // Two equal last standard spans cannot be extended.
    test::WriteLines(Db("Design Vehicle Envelopes-EQUAL.txt"),
                     {"\"EQUAL\",\"\"", "\"heading\"", "5, 100, 50, \" \"", "10, 300, 100, \" \"",
                      "20, 1000, 200, \" \"", "20, 1000, 200, \" \""});
    e = ReadDesignEnvelope(Db("Design Vehicle Envelopes-EQUAL.txt"), 2, {12, 25}, {5, 10, 20, 20});
    EXPECT_NEAR(*e.moment[0], 300 + 2 * 700.0 / 10, 1e-9);
    EXPECT_FALSE(e.moment[1]);
    EXPECT_NE(e.problem.find("equal"), std::string::npos);
    // The rows of 5, 10, 15 and 20 m against those standard spans: the row for 15 m stands
    // in the place of the first 20 m and lends no value to 12 m.
    e = ReadDesignEnvelope(Db("Design Vehicle Envelopes-ENV1.txt"), 2, {12, 25}, {5, 10, 20, 20});
    EXPECT_FALSE(e.moment[0]);
    EXPECT_NE(e.problem.find("line 5 (\"15, 600, 150, \" \"\"): its span of 15 m is not the standard span of 20 m"),
              std::string::npos)
        << e.problem;

    // Standard spans of 0 or less keep their rows in the file but serve no span: row by row
    // the others keep their span check, and no line is drawn through their rows.
    test::WriteLines(Db("Design Vehicle Envelopes-ZERO.txt"),
                     {"\"ZERO\",\"\"", "\"heading\"", "5, 100, 50, \" \"", "0, 7, 7, \" \"", "10, 300, 100, \" \"",
                      "21, 1000, 200, \" \""});
    const std::vector<double> withZero = {5, 0, 10, 20};
    e = ReadDesignEnvelope(Db("Design Vehicle Envelopes-ZERO.txt"), 1, {5, 10, 20}, withZero);
    ASSERT_EQ(e.moment.size(), 3u);
    EXPECT_EQ(*e.moment[0], 100);
    EXPECT_EQ(*e.shear[1], 100);
    EXPECT_FALSE(e.moment[2]); // 21 is not 20
    EXPECT_NE(e.problem.find("line 6 (\"21, 1000, 200, \" \"\"): its span of 21 m is not the standard span of 20 m"),
              std::string::npos)
        << e.problem;
    e = ReadDesignEnvelope(Db("Design Vehicle Envelopes-ZERO.txt"), 2, {2.5, 15}, withZero);
    EXPECT_NEAR(*e.moment[0], 100 - 2.5 * 200 / 5, 1e-9); // the line through 5 and 10 m
    EXPECT_FALSE(e.moment[1]);                            // no line to the row for 21 m
    test::WriteLines(Db("Design Vehicle Envelopes-ZERO.txt"),
                     {"\"ZERO\",\"\"", "\"heading\"", "5, 100, 50, \" \"", "0, 7, 7, \" \"", "10, 300, 100, \" \"",
                      "20, 1000, 200, \" \""});
    e = ReadDesignEnvelope(Db("Design Vehicle Envelopes-ZERO.txt"), 2, {2.5, 15}, withZero);
    EXPECT_NEAR(*e.moment[0], 100 - 2.5 * 200 / 5, 1e-9); // the line through 5 and 10 m
    EXPECT_NEAR(*e.moment[1], 650, 1e-9);                 // between 10 and 20 m
    EXPECT_EQ(e.problem, "");
    // A trailing comma: the four rows serve the four spans and the line beyond the last.
    const std::vector<double> trailing = {5, 10, 15, 20, 0};
    e = ReadDesignEnvelope(Db("Design Vehicle Envelopes-ENV1.txt"), 1, {5, 10, 15, 20}, trailing);
    EXPECT_EQ(*e.moment[3], 1000);
    e = ReadDesignEnvelope(Db("Design Vehicle Envelopes-ENV1.txt"), 2, {25}, trailing);
    EXPECT_NEAR(*e.moment[0], 1400, 1e-9);
    EXPECT_EQ(e.problem, "");

    test::WriteLines(Db("Design Vehicle Envelopes-ONE.txt"), {"\"ONE\",\"\""});
    e = ReadDesignEnvelope(Db("Design Vehicle Envelopes-ONE.txt"), 2, {12}, standard);
    EXPECT_FALSE(e.moment[0]);
    EXPECT_NE(e.problem.find("fewer than two lines"), std::string::npos);
}

TEST_F(LoadRatioStudy, EnvelopeColumnsCompareStaticEffectsAndMissingOnesStayEmpty)
{
    test::WriteLines(Db("Design Vehicle Envelopes-ENV1.txt"),
                     {"\"ENV1\",\"Test\"", "\"heading\"", "5, 100, 50, \" \"", "10, 300, 100, \" \"",
                      "15, 600, 150, \" \"", "20, 1000, 200, \" \""});
    SimpleStudyInput in = Input({{"P100", "1"}, {"ENV1", "2"}, {"GONE", "2"}});
    in.includeDLA = true;
    in.includeDeadLoad = true;
    SimpleStudyResult r = Compute(in);
    EXPECT_EQ(r.rows[1].name, "ENV1 (4)");
    EXPECT_NEAR(*r.momentRatio[0][1], 432.18 / 300, 1e-12); // no DLA on either side, no dead load
    EXPECT_NEAR(*r.shearRatio[0][1], 184.24 / 100, 1e-12);
    EXPECT_EQ(r.rows[2].name, "GONE (4)");
    EXPECT_FALSE(r.momentRatio[0][2]);
    EXPECT_FALSE(r.shearRatio[0][2]);
    ASSERT_EQ(lastWarnings.size(), 1u);
    EXPECT_EQ(lastWarnings[0],
              "WARNING! File " + Db("Design Vehicle Envelopes-GONE.txt").string() + " does not exist.");

    // Without DLA the envelope takes the plain ratio of the (equal) effects.
    in.includeDLA = false;
    r = Compute(in);
    EXPECT_EQ(r.rows[1].name, "ENV1");
    EXPECT_NEAR(*r.momentRatio[0][1], 432.18 / 300, 1e-12);
}

TEST_F(LoadRatioStudy, UnknownVehiclesGiveNoRatioAndNamesIgnoreCase)
{
    SimpleStudyInput in = Input({{"nobody", "1"}, {"p100", "1"}});
    const SimpleStudyResult r = Compute(in);
    EXPECT_FALSE(r.momentRatio[0][0]);
    EXPECT_EQ(*r.desMoment[0][0], 0);
    EXPECT_NEAR(*r.momentRatio[0][1], 432.18 / 250, 1e-12);
}

TEST_F(LoadRatioStudy, RunsEndBeforeAnyReportWhenALibraryCannotBeRead)
{
    // Axle rows of TWIN out of order.
    test::WriteLines(Db("Design Vehicles Details.txt"),
                     {"\"TWIN\",\"2\",\"50\",\"1.2\"", "\"TWIN\",\"1\",\"50\",\"0\""});
    try {
        Compute(Input({{"TWIN", "1"}}));
        FAIL() << "the run went on";
    } catch (const LoadRatioError& e) {
        EXPECT_NE(std::string(e.what()).find("Design Vehicles Details.txt"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("TWIN"), std::string::npos);
    }

    std::filesystem::remove(Db("Design Vehicles.txt"));
    ui.Answer(vbOK);
    const SimpleStudyResult r = CalcSimpleSpanLoadRatios(Input({{"P100", "1"}}));
    EXPECT_FALSE(r.completed);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_NE(ui.Shown()[0].text.find("Design Vehicles.txt"), std::string::npos);
    EXPECT_NE(ui.Shown()[0].text.find("P100"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Temp("VehicleRatios.html")));
    EXPECT_FALSE(std::filesystem::exists(Temp("LoadRatioResults.txt")));

    // A DLA table the reader refuses ends the run too, naming it.
    test::WriteLines(Db("Design Vehicles.txt"), {"\"Vehicle\",\"\",\"\",\"\"", "\"P100\",\"\",\"1\",\"0\""});
    test::WriteLines(Db("Design Vehicles Details.txt"), {"\"P100\",\"1\",\"100\",\"0\""});
    test::WriteLines(install.program / "DLA-FREQ.DAT", {"DLA", "Number of points on curve, 0", "Frequency"});
    SimpleStudyInput in = Input({{"P100", "1"}});
    in.includeDLA = true;
    EXPECT_THROW(Compute(in), LoadRatioError);
    in.settings.KVVehDLA = 1.25; // a user factor needs no table
    const std::optional<double> ratio = Compute(in).momentRatio[0][0];
    ASSERT_TRUE(ratio);
    EXPECT_NEAR(*ratio, 432.18 * 1.25 / 325, 1e-12);
}

// A design vehicle given an axle load below 0 by hand in the library, or an axle standing
// ahead of the one before it: the study ends in a box naming the vehicle, the axle, the
// file and its line, with no page or results file, instead of a column with no figures in
// it or ratios from axles out of place. A raised axle of 0 kN is a vehicle like any other.
TEST_F(LoadRatioStudy, ADesignVehicleWithAnAxleBelow0OrOutOfPlaceEndsTheStudyNamingIt)
{
    const std::string file = Db("Design Vehicles Details.txt").string();
    const std::pair<const char*, std::string> spoiled[] = {
        {"\"TWIN\",\"2\",\"-50\",\"1.2\"",
         "Axle 2 has a load of -50 kN at line 3 of " + file +
             ".  An axle load cannot be below 0: mend the vehicle in the design vehicle editor."},
        {"\"TWIN\",\"2\",\"50\",\"-1.2\"",
         "Axle 2 stands at -1.2 m at line 3 of " + file +
             ", ahead of axle 1 at 0 m.  An axle cannot stand ahead of the axle before it: mend the vehicle in the "
             "design vehicle editor."},
    };
    for (const auto& [row, says] : spoiled) {
        test::WriteLines(Db("Design Vehicles Details.txt"),
                         {"\"P100\",\"1\",\"100\",\"0\"", "\"TWIN\",\"1\",\"50\",\"0\"", row});
        ui.Clear();
        ui.Answer(vbOK);
        const SimpleStudyResult r = CalcSimpleSpanLoadRatios(Input({{"P100", "1"}, {"twin", "1"}}));
        EXPECT_FALSE(r.completed);
        ASSERT_EQ(ui.Shown().size(), 1u);
        EXPECT_EQ(ui.Shown()[0].text, "ERROR!\r\n" + says + "\r\nVehicle: TWIN\r\nNo ratios have been calculated.");
        EXPECT_FALSE(std::filesystem::exists(Temp("VehicleRatios.html")));
        EXPECT_FALSE(std::filesystem::exists(Temp("LoadRatioResults.txt")));
        EXPECT_TRUE(launcher.launches.empty());
    }

    // Raised: TWIN is one 50 kN axle with 10 kN/m, 125 + 125 on 10 m.
    test::WriteLines(Db("Design Vehicles Details.txt"),
                     {"\"P100\",\"1\",\"100\",\"0\"", "\"TWIN\",\"1\",\"50\",\"0\"", "\"TWIN\",\"2\",\"0\",\"1.2\""});
    const SimpleStudyResult raised = Compute(Input({{"TWIN", "1"}}));
    ASSERT_TRUE(raised.completed);
    EXPECT_NEAR(*raised.desMoment[0][0], 250, 1e-9);
}

TEST_F(LoadRatioStudy, FiguresThatCannotBeComputedEndTheRunNamingTheSpan)
{
    // A vehicle factor of 1e306 gives axles of 9.8e307 kN: every moment overflows.
    SimpleStudyInput in = Input({{"P100", "1"}}, 12.5);
    in.useVehFactor = true;
    in.vehFactor = 1e306;
    try {
        Compute(in);
        FAIL() << "infinite moments went on to the reports";
    } catch (const LoadRatioError& e) {
        EXPECT_EQ(std::string(e.what()), "ERROR!\r\nThe moments, shears and ratios of the span of 12.5 m cannot all be "
                                         "computed: a value lies beyond the range of numbers.\r\n"
                                         "No ratios have been calculated.");
    }
    ui.Answer(vbOK);
    EXPECT_FALSE(CalcSimpleSpanLoadRatios(in).completed);
    EXPECT_FALSE(std::filesystem::exists(Temp("LoadRatioResults.txt")));
    EXPECT_FALSE(std::filesystem::exists(Temp("VehicleRatios.html")));

    // A span beyond the longest a study takes ends it too, whoever asks (1e160 m overflowed
    // the moments into 0.0 and the ratios into -0.00).
    for (const double span : {1e160, 1e308, 10000.5}) {
        SimpleStudyInput longSpan = Input({{"P100", "1"}}, span);
        EXPECT_THROW(Compute(longSpan), LoadRatioError) << span;
        longSpan.spanMode = 2;
        longSpan.firstSpan = 5;
        longSpan.lastSpan = span;
        longSpan.spanIncrement = span / 4;
        EXPECT_THROW(Compute(longSpan), LoadRatioError) << span;
    }
    // 10000 m itself stands: 98 x 2500 + 98 x 4998.8 / 2 against 100 x 10000 / 4.
    const SimpleStudyResult r = Compute(Input({{"P100", "1"}}, 10000));
    EXPECT_NEAR(r.kvMoment[0], 489941.2, 1e-6);
    EXPECT_NEAR(*r.momentRatio[0][0], 489941.2 / 250000, 1e-12);
}

TEST_F(LoadRatioStudy, AnEnvelopeWithNoStandardSpanAboveZeroSaysSo)
{
    test::WriteLines(Db("Design Vehicle Envelopes-ENV1.txt"),
                     {"\"ENV1\",\"Test\"", "\"heading\"", "5, 100, 50, \" \"", "10, 300, 100, \" \"",
                      "15, 600, 150, \" \"", "20, 1000, 200, \" \""});
    for (const char* spans : {"0,", "-5, 0", ""}) {
        test::WriteLines(Db("LoadRatio Standard Spans.txt"), {"\"LOADRATIO\"", "\"" + std::string(spans) + "\""});
        const SimpleStudyResult r = Compute(Input({{"P100", "1"}, {"ENV1", "2"}}, 20));
        ASSERT_TRUE(r.completed) << spans;
        EXPECT_FALSE(r.desMoment[0][1]) << spans;
        EXPECT_FALSE(r.momentRatio[0][1]) << spans;
        EXPECT_FALSE(r.shearRatio[0][1]) << spans;
        EXPECT_NEAR(*r.momentRatio[0][0], 921.2 / 500, 1e-12) << spans; // the vehicle column stands
        ASSERT_EQ(lastWarnings.size(), 1u) << spans;
        EXPECT_EQ(lastWarnings[0],
                  "WARNING!  The design envelope file " + Db("Design Vehicle Envelopes-ENV1.txt").string() +
                      " cannot be interpolated: the file " + Db("LoadRatio Standard Spans.txt").string() +
                      " holds no standard span length greater than 0. Its spans have no ratios.")
            << spans;
    }
}

} // namespace
} // namespace orvex
