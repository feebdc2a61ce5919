// The preview's drawing and print geometry against values worked by hand.
#include "app/vehicle_preview.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvex {
namespace {

// Builds a vehicle whose per-axle arrays count from 1, with slot 0 as filler. The spacings
// argument holds one entry per axle, so its first entry belongs to axle 1 and is normally 0.
KVVehicle Train(double length, double width, const std::vector<double>& spacings, double axleWidth = 2.5)
{
    KVVehicle v;
    v.Name = "Test train";
    v.OverallLength = length;
    v.OverallWidth = width;
    v.NumberOfAxles = static_cast<int16_t>(spacings.size());
    v.AxleSpacing.assign(1, 0.0);
    v.AxleSpacing.insert(v.AxleSpacing.end(), spacings.begin(), spacings.end());
    v.AxleWidth.assign(spacings.size() + 1, axleWidth);
    v.AxleWidth[0] = 0;
    v.AxleLoad.assign(spacings.size() + 1, 10.0);
    return v;
}

// Keeps the drawing order, which the label and number checks below rely on.
std::vector<PreviewPrimitive> Texts(const PreviewDrawing& d)
{
    std::vector<PreviewPrimitive> texts;
    std::copy_if(d.items.begin(), d.items.end(), std::back_inserter(texts),
                 [](const PreviewPrimitive& p) { return p.kind == PreviewPrimitive::Kind::Text; });
    return texts;
}

TEST(VehiclePreview, TheScaleFollowsTheLengthOrEightTimesTheWidth)
{
    // The switch comes at six widths, yet the length then drawn is eight: a width of 3 gives a
    // limit of 18 and a result of 24. So 20 stays 20 although it is less than 24.
    struct Case {
        double length, width, E, r;
    } cases[] = {
        {20, 3, 20, 29}, // 0.92 x 625 / 20 = 28.75
        {12, 3, 24, 24}, // 18 > 12: 575 / 24 = 23.96
        {18, 3, 18, 32}, // 18 is not above 18: 31.94
        {0, 0, 0, 0},    // nothing to scale: no division by zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const PreviewDrawing d = DrawVehiclePreview(Train(c.length, c.width, {0, 4}), 625, 177);
        EXPECT_EQ(d.lengthDrawn, c.E);
        EXPECT_EQ(d.pixelsPerMetre, c.r);
    }
    const PreviewDrawing flat = DrawVehiclePreview(Train(0, 0, {0, 4, 4}), 625, 177);
    EXPECT_EQ(flat.lastAxleX, 12); // every axle at the left edge x0 = 12.5 rounded to even
}

TEST(VehiclePreview, AxlesSpacingLabelsAndCaptionsStandWhereWorkedByHand)
{
    // 7 m long, 2.5 m wide: E = 8 x 2.5 = 20, r = 29; x0 = 12, y0 = 71, half width 36.
    const PreviewDrawing d = DrawVehiclePreview(Train(7, 2.5, {0, 1.5, 1.5, 4.0}), 625, 177);
    // Each axle steps from the rounded place of the one before: 12 + 43.5 gives 56, 56 + 43.5
    // gives 100, and 100 + 4 x 29 gives 216. Rounding only the final sums would put axle 3 at 99.
    EXPECT_EQ(d.lastAxleX, 216); // 12, 55.5 -> 56, 99.5 -> 100, 216
    EXPECT_EQ(d.maxAxleWidth, 2.5);
    using K = PreviewPrimitive::Kind;
    EXPECT_EQ(d.items[0], (PreviewPrimitive{K::Line, 12, 0.96 * 150, 12, 1.04 * 150, {}}));
    EXPECT_EQ(d.items[1], (PreviewPrimitive{K::Text, 6, 1.06 * 150, 6, 1.06 * 150, " Scale in Metres"}));
    // Exactly one match is required, so an item drawn twice fails like a missing one.
    const auto has = [&](const PreviewPrimitive& p) { return std::count(d.items.begin(), d.items.end(), p) == 1; };
    // Axle 2 at x = 56: its line runs from 71 - 36 = 35 to 71 + 36 = 107, and each end carries a
    // box reaching 3 sideways and 2 up and down.
    EXPECT_TRUE(has({K::FilledBox, 53, 105, 59, 109, {}}));
    EXPECT_TRUE(has({K::FilledBox, 53, 33, 59, 37, {}}));
    EXPECT_TRUE(has({K::Line, 56, 35, 56, 107, {}}));
    EXPECT_TRUE(has({K::Text, 53, 21, 53, 21, "2"}));
    // The tick spans 4 % either side of the spacing line: 0.85 x 0.96 = 0.816 and 0.85 x 1.04 =
    // 0.884.
    EXPECT_TRUE(has({K::Line, 216, 0.816 * 177, 216, 0.884 * 177, {}}));
    EXPECT_TRUE(has({K::Line, 12.5, 0.85 * 177, 216, 0.85 * 177, {}}));
    EXPECT_EQ(d.items.back(), (PreviewPrimitive{K::Text, 5, 3, 5, 3, " Axle Number"}));

    // Labels 1.50 (axles 1 to 2) and 4.00 (3 to 4), at alternating heights; none for 2 to 3.
    std::vector<PreviewPrimitive> labels;
    // Only the spacing labels hold a decimal point here; axle numbers and captions have none.
    for (const PreviewPrimitive& t : Texts(d))
        if (t.text.find('.') != std::string::npos) labels.push_back(t);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "1.50");
    // Labels start 11 left of the middle between their axles: (12 + 56) / 2 - 11 = 23, and (100 +
    // 216) / 2 - 11 = 147.
    EXPECT_EQ(labels[0].x1, 23);
    EXPECT_DOUBLE_EQ(labels[0].y1, 0.816 * 177 - 12);
    EXPECT_EQ(labels[1].text, "4.00");
    EXPECT_EQ(labels[1].x1, 147);
    EXPECT_DOUBLE_EQ(labels[1].y1, 0.816 * 177 - 24);
}

TEST(VehiclePreview, AboveTwentyFiveAxlesOnlyTheOddAxlesAreNumbered)
{
    for (int n : {25, 26}) {
        const PreviewDrawing d = DrawVehiclePreview(Train(40, 3, std::vector<double>(n, 1.5)), 625, 177);
        std::vector<std::string> numbers;
        // An empty text must be excluded explicitly, since the search for a non-digit finds
        // nothing in it either.
        for (const PreviewPrimitive& t : Texts(d))
            if (!t.text.empty() && t.text.find_first_not_of("0123456789") == std::string::npos)
                numbers.push_back(t.text);
        std::vector<std::string> expected;
        // With 26 axles this expects 1, 3, ... 25, so the last axle goes without a number.
        for (int i = 1; i <= n; ++i)
            if (n <= 25 || i % 2 == 1) expected.push_back(std::to_string(i));
        EXPECT_EQ(numbers, expected) << n;
    }
}

TEST(VehiclePreview, ThePrintShrinksForALongTrainAndCutsTheNameOnlyForAShortOne)
{
    const std::string name = "An exceptionally long vehicle name of forty";
    // Here f is lastAxleX / SW. Above 0.65 both sizes shrink by (1.3 - f) / 0.65, which is 1 at
    // the limit, so the size does not jump there.
    struct Case {
        int lastAxleX, SW;
        long Wp, Hp;
        std::string titleName;
    } cases[] = {
        {94, 100, 8862, 2769, name},                 // f = 0.94: 16000 x 0.36 / 0.65
        {66, 100, 15754, 4923, name},                // f = 0.66
        {65, 100, 16000, 5000, name.substr(0, 32)},  // 0.65 is not above 0.65
        {300, 625, 16000, 5000, name.substr(0, 32)}, // f = 0.48
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastAxleX);
        const PreviewPrint p = VehiclePrintGeometry(name, 20.5, 3.2, c.lastAxleX, c.SW, 177);
        EXPECT_EQ(p.Wp, c.Wp);
        EXPECT_EQ(p.Hp, c.Hp);
        EXPECT_EQ(p.title, c.titleName + ":   Max. axle width =  3.2m");
        EXPECT_EQ(p.lengthLine, "Overall length =  20.5m");
        EXPECT_DOUBLE_EQ(p.titleX, 0.15 * c.SW);
        EXPECT_DOUBLE_EQ(p.lengthY, 0.9 * 177);
    }
}

} // namespace
} // namespace orvex
