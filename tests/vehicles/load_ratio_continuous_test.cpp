// The mid-support moment of two equal spans against the three-moment equation: a unit
// load at xi L in one span gives xi (1 - xi^2) L / 4 at the middle support.
#include "vehicles/load_ratio_continuous.h"

#include "beam_solver/zelkor_test_support.h"
#include "support/axle_trains.h"
#include "support/temp_install.h"
#include "vehicles/load_ratio.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvex {
namespace {

using test::Train;

double ThreeMoment(double xi) { return xi * (1 - xi * xi) / 4; }

InfluenceTable Demo()
{
    return ReadInfluenceTable(std::filesystem::path(ORVEX_DATA) / "Database" / kInfluenceLineFile);
}

TEST(LoadRatioContinuous, TheShippedTableFollowsTheThreeMomentEquation)
{
    const InfluenceTable t = Demo();
    ASSERT_EQ(t.x.size(), 101u);
    for (int k = 0; k <= 100; ++k) {
        EXPECT_DOUBLE_EQ(t.x[k], k / 100.0);
        EXPECT_NEAR(t.ordinate[k], ThreeMoment(k / 100.0), 5e-7) << k;
    }
    EXPECT_DOUBLE_EQ(InterpInflLine(t, 0.585), (t.ordinate[58] + t.ordinate[59]) / 2);
    EXPECT_EQ(InterpInflLine(t, 0), 0);
    EXPECT_EQ(InterpInflLine(t, 1.01), 0);
}

TEST(LoadRatioContinuous, TheTablesPeakAgreesWithTheBeamSolver)
{
    // One 100 kN axle crossing two prismatic 10 m spans in 0.2 m steps: the solver's
    // smallest moment over the middle support against the table's largest ordinate on
    // the same stations (x/L = 0.58: 0.096222).
    test::ZelkorInput in;
    in.spans = {10, 10};
    in.supports = {"N", "N", "N"};
    in.Prismatic(1000);
    in.axles = {{100, 0}};
    test::SolverRun run(in);
    const test::ZelkorOutput out = run.Run();
    ASSERT_EQ(out.code, 0);
    const InfluenceTable t = Demo();
    double peak = 0;
    for (int k = 1; k < 50; ++k) peak = std::max(peak, InterpInflLine(t, k * 0.02));
    EXPECT_NEAR(peak, 0.096222, 1e-12);
    EXPECT_NEAR(-out.moments[0][10].second, 1000 * peak, 0.01);
}

TEST(LoadRatioContinuous, MidSupportMomentsOfMovingTrains)
{
    const InfluenceTable t = Demo();
    // One 100 kN axle on 2 x 10 m: the best station of 0.5 m steps is xi = 0.60 (0.096);
    // with 100 increments xi = 0.58 (0.096222).
    EXPECT_NEAR(CalcMidSupportMoment(Train({100}, {0}), 10, 20, t), 96.0, 1e-9);
    EXPECT_NEAR(CalcMidSupportMoment(Train({100}, {0}), 10, 100, t), 96.222, 1e-9);
    // Two axles 10 m apart: one in each span at xi = 0.5: 2 x 100 x 0.09375 x 10.
    EXPECT_NEAR(CalcMidSupportMoment(Train({100, 100}, {0, 10}), 10, 20, t), 187.5, 1e-9);
    // 1.2 m apart: both in the second span, the front axle at 0.5 L and the rear one at
    // 0.62 L from the far support: 1000 x (0.09375 + 0.62 x 0.6156 / 4) = 93.75 + 95.418
    // (in the first span the best is 0.65 L and 0.53 L: 189.125).
    EXPECT_NEAR(CalcMidSupportMoment(Train({100, 100}, {0, 1.2}), 10, 20, t), 189.168, 1e-9);
    EXPECT_NEAR(1000 * (ThreeMoment(0.5) + ThreeMoment(0.62)), 189.168, 1e-9);
    EXPECT_EQ(CalcMidSupportMoment(Train({100}, {0}), 0, 20, t), 0);
    EXPECT_EQ(CalcMidSupportMoment(Train({100}, {0}), -5, 20, t), 0);
    EXPECT_EQ(CalcMidSupportMoment(Train({100}, {0}), 10, 0, t), 0);
    EXPECT_EQ(CalcMidSupportMoment(AxleTrain{}, 10, 20, t), 0);
}

TEST(LoadRatioContinuous, TablesThatCannotServeAreRefusedNamingTheLine)
{
    test::TempInstall install;
    const std::filesystem::path file = install.database / kInfluenceLineFile;
    const auto write = [&](int rows, int badLine, const std::string& bad) {
        std::string text = "h1\r\nh2\r\n";
        for (int k = 0; k < rows; ++k) text += (k + 3 == badLine ? bad : std::to_string(k / 100.0) + ", 0.1") + "\r\n";
        test::TempInstall::Write(file, text);
    };
    const auto message = [&] {
        try {
            ReadInfluenceTable(file);
        } catch (const LoadRatioError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    write(101, 0, "");
    EXPECT_EQ(message(), "");
    write(100, 0, "");
    EXPECT_NE(message().find("fewer than 101"), std::string::npos);
    write(101, 10, "0.07, x");
    EXPECT_NE(message().find("line 10"), std::string::npos);
    write(101, 10, "0.01, 0.1");
    EXPECT_NE(message().find("ascend"), std::string::npos);
    std::filesystem::remove(file);
    EXPECT_NE(message().find(kInfluenceLineFile), std::string::npos);
}

} // namespace
} // namespace orvex
