// Factored load effects, the dynamic load allowance of a span and the vehicle reduction
// factor, against values worked out by hand.

#include "analysis/result.h"
#include "store/factor_tables.h"
#include "store/store_globals.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvex::test {
namespace {

class LoadFactors : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStoreGlobals();
        gDefaults.DLA10 = 0.1;
        gDefaults.DLA5 = 0.05;
        // Rises from 0.1 at 5 Hz to 0.3 at 10 Hz, falls to 0.25 at 12 Hz.
        TempInstall::Write(install.program / kDLATableFile,
                           "DYNAMIC LOAD ALLOWANCE VS FLEXURAL FREQUENCY OF STRUCTURE\r\n"
                           "Number of points on curve, 3\r\n"
                           "Frequency & DLA values\r\n"
                           "5,0.1\r\n10,0.3\r\n12,0.25\r\n");
    }
    TempInstall install;
    Result engine;
};

struct Factored {
    const char* name;
    int typeSupport;
    bool hasContCapacities, totalReaction, ownDFs;
    double S;
    double LF;
    double M1, M2, M3;
};

class CalcFactored : public LoadFactors, public ::testing::WithParamInterface<Factored> {};

// M = 100, DLA 0.3 (DLA10 0.1, DLA5 0.05), K 1.2, E 3.0, DF1 to DF3 1.5, 1.6, 2.0,
// vehicle reduction factor 0.9 (on M1 only).
TEST_P(CalcFactored, ThreeCases)
{
    const Factored& c = GetParam();
    gPlan.TypeSupport = static_cast<int16_t>(c.typeSupport);
    engine.HasContCapacities = c.hasContCapacities;
    engine.TotalReactionCheck = c.totalReaction;
    engine.OwnDFs = c.ownDFs;
    engine.GirderSpacing = c.S;
    engine.DF1 = 1.5;
    engine.DF2 = 1.6;
    engine.DF3 = 2.0;
    engine.VRF = 0.9;
    double M1 = 0, M2 = 0, M3 = 0, K = 1.2, LF = c.LF;
    engine.CalcFactoredVals(M1, M2, M3, 100, K, LF, 0.3, 3.0);
    EXPECT_NEAR(M1, c.M1, 1e-9) << c.name;
    EXPECT_NEAR(M2, c.M2, 1e-9) << c.name;
    EXPECT_NEAR(M3, c.M3, 1e-9) << c.name;
    EXPECT_FALSE(engine.TotalReactionCheck) << c.name;
    EXPECT_EQ(LF, std::fabs(c.LF)) << c.name;
    EXPECT_EQ(K, 1.2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalcFactored,
    ::testing::Values(
        // Case A, undistributed: LF x (1 + DLA) x K x M.
        Factored{"simple span without girder spacing", 1, false, false, false, 0, 1.5, 0.9 * 234, 198, 189},
        Factored{"total reaction", 1, false, true, false, 2.4, 1.5, 0.9 * 234, 198, 189},
        Factored{"continuous without capacities, shear", 0, false, false, false, 2.4, -1.5, 0.9 * 234, 198, 189},
        Factored{"continuous with capacities, no spacing", 0, true, false, false, 0, 1.5, 0.9 * 234, 198, 189},
        // Case B, continuous without capacities: no load factor, no K.
        Factored{"envelope without spacing", 0, false, false, false, 0, 1.5, 0.9 * 130, 110, 52.5},
        // 1.3 x 2.4 x 0.5 x 100 / 1.5, 1.1 x 1.2 x 100 / 1.6, 1.05 x 3.0 x 0.5 x 100 / 2.0
        Factored{"envelope with spacing", 0, false, false, false, 2.4, 1.5, 0.9 * 104, 82.5, 78.75},
        // Case C: the structure's own factors multiply ...
        Factored{"own factors", 1, false, false, true, 2.4, 1.5, 0.9 * 1.5 * 234, 1.6 * 198, 2.0 * 189},
        // ... the default ones divide the effect over half the girder spacing (E for M3).
        Factored{"default factors", 1, false, false, false, 2.4, 1.5, 0.9 * 234 * 1.2 / 1.5, 198 * 1.2 / 1.6,
                 189 * 1.5 / 2.0},
        Factored{"default factors, shear", 1, false, false, false, 2.4, -1.5, 0.9 * 234 * 1.2 / 1.5, 198 * 1.2 / 1.6,
                 189 * 1.5 / 2.0}));

TEST_F(LoadFactors, KOfZeroAndSettingsDLAs)
{
    gPlan.TypeSupport = 1;
    engine.VRF = 1;
    double M1 = 0, M2 = 0, M3 = 0, K = 0, LF = -1.2;
    // DLA0 replaces the caller's DLA; DLA10 entered as 1 + DLA is taken less 1, and the
    // setting stays as entered.
    gDefaults.DLA0 = 0.25;
    gDefaults.DLA10 = 1.05;
    engine.CalcFactoredVals(M1, M2, M3, 100, K, LF, 0.4, 0);
    EXPECT_EQ(K, 1);
    EXPECT_EQ(LF, 1.2);
    EXPECT_NEAR(M1, 1.2 * 1.25 * 100, 1e-9);
    EXPECT_NEAR(M2, 1.2 * 1.05 * 100, 1e-9);
    EXPECT_NEAR(M3, 1.2 * 1.05 * 100, 1e-9);
    EXPECT_EQ(gDefaults.DLA10, 1.05);
    EXPECT_EQ(gDefaults.DLA5, 0.05);

    // Reduced once, not once a call: 4 and 2.5 are 3 and 1.5 at every call.
    gDefaults.DLA10 = 4;
    gDefaults.DLA5 = 2.5;
    for (int call = 0; call < 3; ++call) {
        engine.CalcFactoredVals(M1, M2, M3, 100, K, LF, 0.4, 0);
        EXPECT_NEAR(M2, 1.2 * 4 * 100, 1e-9) << call;
        EXPECT_NEAR(M3, 1.2 * 2.5 * 100, 1e-9) << call;
    }
    EXPECT_EQ(gDefaults.DLA10, 4);
    EXPECT_EQ(gDefaults.DLA5, 2.5);
}

TEST_F(LoadFactors, DLAOfTheSpanOrTheFrequencyTable)
{
    // 12 m: 9 Hz gives 0.1 + 0.2 x 4 / 5 = 0.26, 11 Hz 0.3 - 0.05 / 2 = 0.275; the larger.
    EXPECT_NEAR(engine.CalcFrequencyDLA(12), 0.275, 1e-12);
    // 10.8 m: exactly the 10 Hz point, and 12.2 Hz beyond the end.
    EXPECT_EQ(engine.CalcFrequencyDLA(10.8), 0.3);
    // 27 m: 4 and 4.9 Hz, both below the table.
    EXPECT_EQ(engine.CalcFrequencyDLA(27), 0.1);

    engine.SpanDLA = {0, 0.35, 0};
    double DLA = -1, vehicleDLA = -1;
    engine.DLAfactor(1, 12, false, DLA, vehicleDLA);
    EXPECT_EQ(DLA, 0.35);
    EXPECT_EQ(vehicleDLA, -1) << "only the Kavari DLA is set without the ratio check";
    for (int span : {0, 2, 5}) {
        engine.DLAfactor(span, 12, false, DLA, vehicleDLA);
        EXPECT_NEAR(DLA, 0.275, 1e-12) << span;
    }
}

TEST_F(LoadFactors, DesignVehicleDLAByDesignYear)
{
    engine.SpanDLA = {0, 0.35};
    struct Case {
        std::string year;
        double L;
        double designDLA;
    };
    const Case cases[] = {
        {"1991", 10, 0.3},                            // 16 / 50 = 0.32, at most 0.3
        {"1991", 20, 16.0 / 60},                      // 0.2667
        {"1975", 40, 0.2},       {"", 40, 0.2},       // no year counts as 0
        {"unknown", 40, 0.2},    {"1992", 12, 0.275}, // the frequency table
        {"2004", 12, 0.275},
    };
    for (const Case& c : cases) {
        engine.DesignYear = c.year;
        double DLA = 0, vehicleDLA = 0;
        engine.DLAfactor(1, c.L, true, DLA, vehicleDLA);
        EXPECT_NEAR(DLA, c.designDLA, 1e-12) << c.year << " " << c.L;
        EXPECT_EQ(vehicleDLA, 0.35);
    }
}

TEST_F(LoadFactors, VehicleReductionFactorOfAStructure)
{
    struct Case {
        bool apply, excluded;
        double kerb, runWidth;
        double factor;
        std::string note;
    };
    gJobOptions.VehReductionFactor = 0.85;
    gCurrentKVV.OverallWidth = 3.3;
    const Case cases[] = {
        {true, false, 7.0, 3.3, 1, "[VRF=1]"},                                   // 7.0 is not wider than 3.3 + 3.7
        {true, false, 7.01, 3.3, 0.85, ""},    {true, false, 7.01, 0, 0.85, ""}, // the run's width 0: the vehicle's
        {true, false, 7.5, 4.0, 1, "[VRF=1]"}, {true, true, 9.0, 3.3, 1, ""},    // the structure excludes it
        {false, false, 9.0, 3.3, 1, ""},                                         // the job does not apply it
        {true, false, 0, 3.3, 1, ""},                                            // no kerb width
    };
    for (const Case& c : cases) {
        gJobOptions.ApplyVehFactor = c.apply;
        gPlan.ExcludeVehFactor = c.excluded;
        engine.KerbWidth = c.kerb;
        engine.OverallWidth = c.runWidth;
        double factor = -1;
        std::string note = "old";
        engine.GetVehicleReductionFactor(factor, note);
        EXPECT_EQ(factor, c.factor) << c.kerb << " " << c.runWidth;
        EXPECT_EQ(note, c.note) << c.kerb << " " << c.runWidth;
        if (c.runWidth == 0) {
            EXPECT_EQ(engine.OverallWidth, 3.3);
        }
    }
}

} // namespace
} // namespace orvex::test
