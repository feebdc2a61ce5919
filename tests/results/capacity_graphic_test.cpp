#include "results/capacity_graphic.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex {
namespace {

// Twips derived by hand from the design sizes: H 3015, T 240, column 2775, labels 255.
// Tops and heights are kept in single precision, so the expectations carry a small
// tolerance where the hand value is not exact in binary.
constexpr float kTol = 0.01f;

void ExpectAt(const GraphicPart& part, float top, const char* what)
{
    ASSERT_TRUE(part.top.has_value()) << what;
    EXPECT_NEAR(*part.top, top, kTol) << what;
}

void ExpectBand(const GraphicPart& part, float top, float height, const char* what)
{
    ExpectAt(part, top, what);
    ASSERT_TRUE(part.height.has_value()) << what;
    EXPECT_NEAR(*part.height, height, kTol) << what;
}

// M1 800, M2 600, M3 400: Top 800 (C 700) or C, Bottom 400, false origin 320.
TEST(CapacityGraphic, TenKphCapacityBetweenTheFirstTwoLevels)
{
    for (const double sign : {1.0, -1.0}) { // sagging, and the same picture hogging
        const CapacityGraphic g = DrawCapacityGraphic(800 * sign, 600 * sign, 400 * sign, 700 * sign, 0, "",
                                                      "10 kph left lane", "5 kph down centre");
        SCOPED_TRACE(sign);
        ASSERT_TRUE(g.drawn);
        // Shifted M1 (480) is the Top: the green band is 2T high and D = H - 3T = 2295.
        ExpectBand(g.shpGreen, 240, 480, "green");
        ExpectBand(g.shpYellow, 719.3f, 956.25f, "yellow");   // 240 + 480 - 0.7
        ExpectBand(g.shpOrange, 1674.85f, 956.25f, "orange"); // 719.3 + 956.25 - 0.7
        ExpectBand(g.shpRed, 2630.4f, 382.5f, "red");         // 2295 x 80 / 480
        ExpectBand(g.shpBlue, 1198.125f, 1816.875f, "bar");   // 2295 x 380 / 480, from 3015
        EXPECT_EQ(*g.shpBlue.top, 1198.125f);
        EXPECT_EQ(*g.shpYellow.height, 956.25f);
        // The bar's top lies in the yellow band: a 10 kph capacity.
        EXPECT_GT(*g.shpBlue.top, *g.shpYellow.top);
        EXPECT_LT(*g.shpBlue.top, *g.shpOrange.top);

        // Value labels 0.8 x 255 = 204 above their shapes; names centred in their bands.
        ExpectAt(g.lblBlueCap, 994.125f, "capacity value");
        ExpectAt(g.lblGreenCap, 515.3f, "M1 value");
        ExpectAt(g.lblYellowCap, 1470.85f, "M2 value");
        ExpectAt(g.lblOrangeCap, 2426.4f, "M3 value");
        ExpectAt(g.lblUnrestricted, 352.5f, "green name");
        ExpectAt(g.lbl10kph, 1069.925f, "yellow name");
        ExpectAt(g.lbl5kph, 2025.475f, "orange name");
        ExpectAt(g.lblTravelprohibited, 2695.2f, "red name"); // 2630.4 + 384.6 / 2 - 127.5

        const std::string minus = sign < 0 ? "-" : "";
        EXPECT_EQ(g.lblBlueCap.text, minus + "700");
        EXPECT_EQ(g.lblGreenCap.text, minus + "800");
        EXPECT_EQ(g.lblYellowCap.text, minus + "600");
        EXPECT_EQ(g.lblOrangeCap.text, minus + "400");
        EXPECT_EQ(g.lbl10kph.text, "10 kph left lane");
        EXPECT_EQ(g.lbl5kph.text, "5 kph down centre");
        for (const auto& e : g.Parts()) EXPECT_EQ(e.part->visible, std::string(e.name) != "lblalt") << e.name;
    }
}

TEST(CapacityGraphic, CapacityAboveEveryLevelFillsTheDrawingHeight)
{
    const CapacityGraphic g = DrawCapacityGraphic(800, 600, 400, 1000, 0, "", "b", "c");
    ASSERT_TRUE(g.drawn);
    // Top 1000 -> 680 after the shift; M1 is not the Top, so D = H - 2T = 2535.
    ExpectBand(g.shpGreen, 240, 985.588f, "green"); // 240 + 2535 x 200 / 680
    ExpectBand(g.shpYellow, 985.588f + 240 - 0.7f, 745.588f, "yellow");
    ExpectBand(g.shpOrange, 985.588f + 240 + 745.588f - 1.4f, 745.588f, "orange");
    ASSERT_TRUE(g.shpRed.height);
    EXPECT_NEAR(*g.shpRed.height, 298.235f, kTol);
    ExpectBand(g.shpBlue, 480, 2535, "bar");
    EXPECT_EQ(g.lblBlueCap.text, "1000");
}

TEST(CapacityGraphic, MiddleLevelBeyondTheFiveKphLevelMergesTheBands)
{
    // M2 400 lies below M3 600 with M1 above both: drawn as M2 = M3 = 600.
    const CapacityGraphic g = DrawCapacityGraphic(800, 400, 600, 500, 0, "", "b", "c");
    ASSERT_TRUE(g.drawn);
    EXPECT_EQ(g.lblYellowCap.text, "600");
    // Top 800, Bottom 500, origin 400: M1 400 = Top, yellow 2295 x 200 / 400.
    ExpectBand(g.shpYellow, 719.3f, 1147.5f, "yellow");
    ExpectBand(g.shpOrange, 1866.1f, 0, "orange");
    ExpectBand(g.shpRed, 1865.4f, 1147.5f, "red");
    ExpectBand(g.shpBlue, 2441.25f, 573.75f, "bar");
    EXPECT_FALSE(g.shpOrange.visible);
    EXPECT_FALSE(g.lbl5kph.visible);
    EXPECT_FALSE(g.lblOrangeCap.visible);
    EXPECT_TRUE(g.lbl10kph.visible);

    const CapacityGraphic equal = DrawCapacityGraphic(800, 600, 600, 700, 0, "", "b", "c");
    ASSERT_TRUE(equal.drawn);
    EXPECT_FALSE(equal.shpOrange.visible);
    EXPECT_TRUE(equal.shpYellow.visible);
}

TEST(CapacityGraphic, EffectsOutOfOrderOrACapacityAcrossZeroGiveTheNotice)
{
    struct Case {
        const char* what;
        double m1, m2, m3, c;
    };
    const Case cases[] = {
        {"M1 equal to M2", 600, 600, 400, 500},
        {"M3 zero", 800, 600, 0, 500},
        {"M3 on the other side of zero, merged into M2", 800, 600, -400, 500},
        {"capacity on the other side of zero", 800, 600, 400, -700},
        {"M1 zero under the M2 = M3 rule: no scale", 0, 600, 600, 0},
        {"M1 on the other side under the M2 = M3 rule", -100, 600, 600, 500},
    };
    for (const Case& c : cases) {
        const CapacityGraphic g = DrawCapacityGraphic(c.m1, c.m2, c.m3, c.c, 0, "", "b", "c");
        EXPECT_FALSE(g.drawn) << c.what;
        for (const auto& e : g.Parts()) {
            EXPECT_EQ(e.part->visible, std::string(e.name) == "lblalt") << c.what << " " << e.name;
            EXPECT_FALSE(e.part->top || e.part->height || e.part->text) << c.what << " " << e.name;
        }
    }
}

TEST(CapacityGraphic, RatiosAndResultsWithoutMomentCapacitiesShowTwoDecimals)
{
    const CapacityGraphic ratio = DrawCapacityGraphic(1.5, 1.2, 1.105, 1.3, 1, "", "b", "c");
    EXPECT_EQ(ratio.lblBlueCap.text, "1.30");
    EXPECT_EQ(ratio.lblGreenCap.text, "1.50");
    EXPECT_EQ(ratio.lblYellowCap.text, "1.20");
    EXPECT_EQ(ratio.lblOrangeCap.text, "1.11"); // halves away from zero
    const CapacityGraphic nmc = DrawCapacityGraphic(1.5, 1.2, 1.1, 1.3, 0, "[B] [*NMC]", "b", "c");
    EXPECT_EQ(nmc.lblGreenCap.text, "1.50");
    const CapacityGraphic moment = DrawCapacityGraphic(1234.5, 1000.4, 800.6, 999.5, 0, "[*nmc]", "b", "c");
    EXPECT_EQ(moment.lblGreenCap.text, "1235");
    EXPECT_EQ(moment.lblYellowCap.text, "1000");
    EXPECT_EQ(moment.lblOrangeCap.text, "801");
    EXPECT_EQ(moment.lblBlueCap.text, "1000");
}

TEST(CapacityGraphic, NamesOfNarrowBandsAreHidden)
{
    // Yellow 2295 x 20 / 480 = 95.6 twips: not more than two label heights.
    const CapacityGraphic g = DrawCapacityGraphic(800, 780, 400, 700, 0, "", "b", "c");
    ASSERT_TRUE(g.drawn);
    EXPECT_FALSE(g.lbl10kph.visible);
    EXPECT_FALSE(g.lblYellowCap.visible);
    EXPECT_TRUE(g.shpYellow.visible);
    EXPECT_TRUE(g.lbl5kph.visible);
}

} // namespace
} // namespace orvex
