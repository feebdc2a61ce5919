// The job options that describe the vehicle follow the vehicle the job holds: the
// distribution-factor axle width is its widest axle and the tyres the usual count, unless
// they were given for that vehicle (typed, or read back with a saved job); a new job starts
// afresh and keeps the engineer's preferences.
#include "store/vehicle_options.h"

#include "store/store_globals.h"
#include "support/axle_trains.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

class VehicleOptions : public ::testing::Test {
protected:
    void SetUp() override { test::ResetStoreGlobals(); }
    void TearDown() override { test::ResetStoreGlobals(); }
    static KVVehicle Numbered(const std::string& number, std::vector<double> widths)
    {
        std::vector<double> loads(widths.size(), 10), spacings(widths.size(), 1.5);
        KVVehicle v = test::Vehicle(loads, spacings, widths);
        v.Number = number;
        v.Name = "Vehicle " + number;
        return v;
    }
};

TEST_F(VehicleOptions, TheWidthIsTheWidestAxleOfTheVehicleUnlessGivenForIt)
{
    const KVVehicle mc702 = Numbered("MC702", {2.5, 3, 3, 2.75});
    const KVVehicle st0705 = Numbered("ST0705", {2.5, 2.5, 2.4});
    EXPECT_EQ(WidestAxle(mc702), 3);
    EXPECT_EQ(WidestAxle(KVVehicle{}), 0);

    struct Step {
        const char* what;
        KVVehicle vehicle;
        double typedWidth; // 0: nothing typed
        double width;      // what the options then hold
        int tyres;
    };
    const Step steps[] = {
        {"MC702", mc702, 0, 3, 4},
        {"ST0705 picked", st0705, 0, 2.5, 4},
        {"2.7 typed for ST0705", st0705, 2.7, 2.7, 6},
        {"ST0705 renamed and renumbered",
         [&] {
             KVVehicle v = st0705;
             v.Name = "Renamed";
             v.Number = "KV1";
             return v;
         }(),
         0, 2.7, 6},
        {"an axle of ST0705 made wider",
         [&] {
             KVVehicle v = st0705;
             v.AxleWidth[3] = 2.6;
             return v;
         }(),
         0, 2.6, 4},
        {"MC702 again", mc702, 0, 3, 4},
        {"no vehicle", KVVehicle{}, 0, 0, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        gCurrentKVV = step.vehicle;
        if (step.typedWidth != 0) {
            gJobOptions.DFAxleWidth = step.typedWidth;
            DFWidthTypedForJobVehicle();
            gJobOptions.MaxTyres = 6;
            TyresTypedForJobVehicle();
        }
        VehicleOptionsFollowVehicle();
        EXPECT_EQ(gJobOptions.DFAxleWidth, step.width);
        EXPECT_EQ(gJobOptions.MaxTyres, step.tyres);
    }

    // Typed while the job had no vehicle: the width of the first vehicle it then gets.
    gJobOptions.DFAxleWidth = 2.8;
    DFWidthTypedForJobVehicle();
    gCurrentKVV = st0705;
    VehicleOptionsFollowVehicle();
    EXPECT_EQ(gJobOptions.DFAxleWidth, 2.8);
    gCurrentKVV = mc702;
    VehicleOptionsFollowVehicle();
    EXPECT_EQ(gJobOptions.DFAxleWidth, 3);

    // Read back with a saved job: what it was saved with, until another vehicle comes.
    gJobOptions.DFAxleWidth = 2.2;
    gJobOptions.MaxTyres = 8;
    VehicleOptionsGivenForJobVehicle();
    VehicleOptionsFollowVehicle();
    EXPECT_EQ(gJobOptions.DFAxleWidth, 2.2);
    EXPECT_EQ(gJobOptions.MaxTyres, 8);
    gCurrentKVV = st0705;
    VehicleOptionsFollowVehicle();
    EXPECT_EQ(gJobOptions.DFAxleWidth, 2.5);
    EXPECT_EQ(gJobOptions.MaxTyres, 4);
}

TEST_F(VehicleOptions, ANewJobStartsAfreshAndKeepsThePreferences)
{
    gCurrentKVV = Numbered("MC702", {3});
    gJobOptions = {"1021", true, true, false, 0, true, 3, 8, 1, true, false, 1.8, 0.85, 120};
    DFWidthTypedForJobVehicle();
    ResetNewJobOptions(0.9);
    JobOptions expected = {"1021", true, false, true, 1, true, 0, 4, 0, true, false, 1.8, 0.9, 120};
    EXPECT_EQ(gJobOptions, expected);
    gCurrentKVV = Numbered("MC702", {3});
    VehicleOptionsFollowVehicle();
    EXPECT_EQ(gJobOptions.DFAxleWidth, 3);
}

} // namespace
} // namespace orvex
