// Moments and end shears of axle trains on simple spans, against values worked by hand
// (statics of the train standing with an axle on the governing section).
#include "analysis/simple_span.h"
#include "store/job.h"
#include "support/axle_trains.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orvex {
namespace {

using test::Train;
using test::Vehicle;

KavariAxles Axles(const KVVehicle& v)
{
    return {v.NumberOfAxles, v.AxleLoad, v.AxleSpacing, v.AxleWidth, v.ModifiedLoad};
}

AxleTrain LayOut(const KVVehicle& v, bool reduced = false, const std::string& spanCode = "", double spacing = 0,
                 int girder = 1, const std::vector<CurvePoint>& nt = {})
{
    return LayOutKavariTrain(Axles(v), reduced, spanCode, spacing, girder, nt);
}

TEST(SimpleSpan, MomentsAndEndShearsOfKavariTrains)
{
    struct Case {
        const char* what;
        KVVehicle vehicle;
        double L;
        double Mkv, V1, V2;
    };
    const Case cases[] = {
        // 98 kN at midspan (section k = 9): 98 x 10 x 10 / 20.
        {"one axle of 10 t", Vehicle({10}, {0}), 20, 490, 98, 98},
        // Axle 2 on x = 9 m, axle 1 at 13 m: 98 x 9 x 11 / 20 + 98 x 9 x 7 / 20. Shear: 98 + 98 x 16 / 20.
        {"two axles of 10 t, 4 m apart", Vehicle({10, 10}, {0, 4}), 20, 793.8, 176.4, 176.4},
        // Axle 2 (98 kN) on x = 9.5 m, axle 1 (49 kN) at 13.5 m: x (2744 - 147 x) / 20 = 640.0625,
        // short of the true maximum of 640.27 at x = 9.33 m between the sections.
        // V1 = 98 + 49 x 16 / 20 = 137.2; V2 = 49 + 98 x 16 / 20 = 127.4.
        {"5 t and 10 t, 4 m apart", Vehicle({5, 10}, {0, 4}), 20, 640.0625, 137.2, 127.4},
        // The second axle never joins the first: 98 x 5 x 5 / 10; no shear from it either.
        {"two axles 12 m apart on 10 m", Vehicle({10, 10}, {0, 12}), 10, 245, 98, 98},
    };
    for (const Case& c : cases) {
        const AxleTrain train = LayOut(c.vehicle);
        EXPECT_NEAR(LargestMoment(train, c.L), c.Mkv, 1e-9) << c.what;
        const SpanShears shears = EndShears(train, c.L);
        EXPECT_NEAR(shears.V1, c.V1, 1e-9) << c.what;
        EXPECT_NEAR(shears.V2, c.V2, 1e-9) << c.what;
        EXPECT_NEAR(shears.Vmax, std::max(c.V1, c.V2), 1e-9) << c.what;
    }
}

TEST(SimpleSpan, TrainsOfThreeAndFiveAxles)
{
    // 50, 100, 100 kN at 0, 3.6, 4.8 m. On 10 m, axle 2 at 5 m with axle 3 at 3.8 m and
    // axle 1 at 8.6 m: R0 = (500 + 620 + 70) / 10 = 119, M = 119 x 5 - 100 x 1.2 = 475.
    // On 20 m, axle 2 at 10 m: R0 = (1000 + 1120 + 320) / 20 = 122, M = 1220 - 120 = 1100.
    const AxleTrain three = Train({50, 100, 100}, {0, 3.6, 4.8});
    EXPECT_NEAR(LargestMoment(three, 10), 475, 1e-9);
    EXPECT_NEAR(LargestMoment(three, 20), 1100, 1e-9);
    // End shears on 10 m: V1 with axle 3 on the support: 100 + 100 x 8.8 / 10 + 50 x 5.2 / 10;
    // V2 with axle 2 on it: 100 + 100 x 8.8 / 10 (axle 1 on it gives only 50 + 64 + 52).
    const SpanShears shears = EndShears(three, 10);
    EXPECT_NEAR(shears.V1, 214, 1e-9);
    EXPECT_NEAR(shears.V2, 188, 1e-9);
    EXPECT_NEAR(shears.Vmax, 214, 1e-9);

    // A T44 truck (48, 4 x 96 kN at 0, 3.7, 4.9, 7.9, 9.1 m) on 20 m, the largest of the 17
    // sections with axle 3 on x = 10.5 m, axles 4 and 5 at 7.5 and 6.3 m, axles 2 and 1 at
    // 11.7 and 15.4 m: R0 = (96 x (9.5 + 12.5 + 13.7 + 8.3) + 48 x 4.6) / 20 = 222.24,
    // M = 222.24 x 10.5 - 96 x 3 - 96 x 4.2 = 1642.32 (midspan gives 1639.2).
    const AxleTrain t44 = Train({48, 96, 96, 96, 96}, {0, 3.7, 4.9, 7.9, 9.1});
    EXPECT_NEAR(LargestMoment(t44, 20), 1642.32, 1e-9);
}

TEST(SimpleSpan, EmptyTrainAndLoadsOnTheSupports)
{
    EXPECT_EQ(LargestMoment(AxleTrain{}, 20), 0);
    const SpanShears none = EndShears(AxleTrain{}, 20);
    EXPECT_EQ(none.Vmax, 0);
    // An axle exactly L behind the one on the support adds nothing to its reaction.
    const SpanShears apart = EndShears(Train({100, 100}, {0, 10}), 10);
    EXPECT_EQ(apart.V1, 100);
    EXPECT_EQ(apart.V2, 100);
}

TEST(SimpleSpan, WidthModifiedLoadsByJobSpanCodeAndGirderSpacing)
{
    struct Case {
        bool reduced;
        const char* code;
        double spacing;
        bool inForce;
    };
    const Case cases[] = {
        {false, "C", 2.5, false}, {true, "C", 0, true},  {true, "R", 0, true}, {true, "B", 2.5, false},
        {true, "B", 0, false},    {true, "", 2.5, true}, {true, "", 0, false}, {true, "R", 2.5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WidthModifiedLoadsInForce(c.reduced, c.code, c.spacing), c.inForce)
            << c.reduced << " " << c.code << " " << c.spacing;

    // Axle 2's modified load is 0, so it keeps its plain load.
    const KVVehicle v = Vehicle({10, 12, 12}, {0, 3, 1.2}, {}, {8, 0, 9});
    const AxleTrain plain = LayOut(v, true, "", 0);
    EXPECT_EQ(plain.AxleForce, (std::vector<double>{0, 10 * 9.8, 12 * 9.8, 12 * 9.8}));
    EXPECT_EQ(plain.AxlePosition, (std::vector<double>{0, 0, 3, 4.2}));
    const AxleTrain modified = LayOut(v, true, "", 2.1);
    EXPECT_EQ(modified.AxleForce, (std::vector<double>{0, 8 * 9.8, 12 * 9.8, 9 * 9.8}));
    EXPECT_EQ(LayOut(v, true, "C", 0).AxleForce, modified.AxleForce);
    EXPECT_EQ(LayOut(v, true, "B", 2.1).AxleForce, plain.AxleForce);
}

TEST(SimpleSpan, NTGirderDividesThePlainLoadsByTheFactorOfTheWidestAxle)
{
    const std::vector<CurvePoint> nt = {{2.5, 1.2}, {3.5, 1.0}};
    struct Case {
        double widest;
        double factor;
    };
    // Widest 3.0 m: 1.1; beyond the last point: 1.0; below the first: the first interval extended.
    const Case cases[] = {{3.0, 1.1}, {4.0, 1.0}, {2.0, 1.3}};
    for (const Case& c : cases) {
        // Width-modified loads are asked for and would apply, but not on an NT girder.
        const KVVehicle v = Vehicle({10, 5}, {0, 4}, {1.8, c.widest}, {7, 4});
        const AxleTrain train = LayOut(v, true, "R", 2.0, kNTGirderType, nt);
        EXPECT_NEAR(train.AxleForce[1], 98 / c.factor, 1e-12) << c.widest;
        EXPECT_NEAR(train.AxleForce[2], 49 / c.factor, 1e-12) << c.widest;
    }
    EXPECT_EQ(WidestAxle(Axles(Vehicle({10, 5, 5}, {0, 4, 1}, {2.5, 3.2, 2.9}))), 3.2);
    // A table that cannot give a factor stops the layout instead of dividing by nothing.
    EXPECT_THROW(LayOut(Vehicle({10}, {0}), false, "", 0, kNTGirderType, {}), FactorTableError);
    EXPECT_THROW(LayOut(Vehicle({10}, {0}, {1.0}), false, "", 0, kNTGirderType, {{2.5, 1.0}, {3.0, 1.5}}),
                 FactorTableError);
}

TEST(SimpleSpan, AxleTablesShorterThanTheAxleCountAreRefused)
{
    KVVehicle v = Vehicle({10, 10}, {0, 4});
    v.NumberOfAxles = 3;
    EXPECT_THROW(LayOut(v), std::invalid_argument);
}

TEST(SimpleSpan, DesignVehicleTrainsAndMoments)
{
    LibraryVehicle single;
    single.NumAxles = 1;
    single.AxleLoad = {0, 100};
    single.AxleDistance = {0, 0};
    // One axle: P x L / 4, not the section search (100 x 10 / 4 = 250).
    EXPECT_EQ(DesignVehicleMoment(DesignVehicleTrain(single, 0), 10), 250);
    EXPECT_EQ(DesignVehicleMoment(DesignVehicleTrain(single, 1), 10), 250);
    EXPECT_NEAR(DesignVehicleMoment(DesignVehicleTrain(single, 0.8), 10), 200, 1e-12);
    EXPECT_EQ(DesignVehicleMoment(DesignVehicleTrain(single, -1), 10), 250); // a factor not above 0 is none

    LibraryVehicle three;
    three.NumAxles = 3;
    three.AxleLoad = {0, 50, 100, 100};
    three.AxleDistance = {0, 0, 3.6, 4.8};
    const AxleTrain train = DesignVehicleTrain(three, 0.8);
    EXPECT_EQ(train.AxlePosition, three.AxleDistance);
    EXPECT_NEAR(train.AxleForce[3], 80, 1e-12);
    EXPECT_NEAR(DesignVehicleMoment(train, 10), 0.8 * 475, 1e-9);
    EXPECT_NEAR(DesignVehicleMoment(DesignVehicleTrain(three, 0), 10), 475, 1e-9);
}

} // namespace
} // namespace orvex
