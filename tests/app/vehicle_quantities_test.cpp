#include "app/vehicle_quantities.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

AxleGrid GridOf(const std::vector<std::pair<std::string, std::string>>& loadAndSpacing)
{
    AxleGrid grid{AxleGridHeadings()};
    for (const auto& [load, spacing] : loadAndSpacing) grid.push_back({"", load, spacing, "", ""});
    return grid;
}

TEST(VehicleQuantities, WidthRule)
{
    struct Case {
        double load, width, C1, C2, W1, modified;
    };
    // The table keeps its own columns, on which the formatter never settles.
    // clang-format off
    const Case cases[] = {
        {10, 2.5, 1, 3, 3, 10},  {10, 3.0, 1, 3, 3, 10},   {10, 4.0, 1, 3, 3, 7.5},
        {10, 0, 1, 3, 3, 10},    {10, 2.0, 0.9, 3, 3, 9},  {12, 6.0, 0.9, 3, 3, 6},
        {10, 0, 1, 3, -1, 10}, // a zero width never divides, even under a negative W1
        {10, 0.5, 1, 3, -1, 60},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ModifiedAxleLoad(c.load, c.width, c.C1, c.C2, c.W1), c.modified)
            << c.load << " t at " << c.width << " m, W1 " << c.W1;
}

TEST(VehicleQuantities, TheLoadColumnTakesAThirdDecimalWhenAnyLoadNeedsIt)
{
    struct Case {
        std::vector<double> loads;
        const char* format;
    };
    const Case cases[] = {
        {{0, 12.345, 8}, "0.000"},  {{0, 12.5, 8}, "0.00"},    {{0, 100}, "0.000"}, {{0, 99.99, 8}, "0.00"},
        {{0, 12.34, 100}, "0.000"}, {{0, 8, 12.001}, "0.000"}, {{0}, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadColumnFormat(c.loads, static_cast<int>(c.loads.size()) - 1), c.format) << c.loads.size();
    // Only axles 1 to the count are looked at.
    EXPECT_EQ(LoadColumnFormat({0, 12, 12.345}, 1), "0.00");
}

TEST(VehicleQuantities, Totals)
{
    const AxleGrid loads = GridOf({{"10", "0"}, {"10", "1.2"}, {"15.5", "3.45"}});
    EXPECT_EQ(GrossMassText(loads), "35.50");
    EXPECT_EQ(GrossWeightText("35.50"), "347.90");
    EXPECT_EQ(GrossWeightText("45.50"), "445.90");
    EXPECT_EQ(OverallLengthText(loads), "4.65");
    // The running length is rounded after every axle, halves to the even hundredth.
    EXPECT_EQ(OverallLengthText(GridOf({{"1", "1.004"}, {"1", "1.004"}})), "2.00");
    EXPECT_EQ(OverallLengthText(GridOf({{"1", "0.125"}})), "0.12");
    // A cell that is not a number as a whole adds nothing, never its leading digits; no
    // rows give zeros.
    const AxleGrid damaged = GridOf({{"12.5t", ""}, {"10", "1-2"}, {"12..5", " 1.5 "}, {"x", "1.2.3"}});
    EXPECT_EQ(GrossMassText(damaged), "10.00");
    EXPECT_EQ(OverallLengthText(damaged), "1.50");
    const AxleGrid none{AxleGridHeadings()};
    EXPECT_EQ(GrossMassText(none), "0.00");
    EXPECT_EQ(GrossWeightText(GrossMassText(none)), "0.00");
    EXPECT_EQ(OverallLengthText(none), "0.00");
}

TEST(VehicleQuantities, FillingTheTabStoresTheModifiedLoadsAndTheWidestAxle)
{
    KVVehicle v{"Crane", "MC2", 2.5, 4.2, 2, 0, 0, 0, {0, 12.345, 8}, {0, 1.5, 3.456}, {0, 2.75, 4}, {0, 99, 99}};
    JobOptions options;
    VehicleBoxes boxes;
    LoadVehicleBoxes(v, options, 1, 3, 3, boxes);
    EXPECT_EQ(boxes.txtKVVNumberOfAxles, "2");
    EXPECT_EQ(boxes.txtKVVOverallWidth, "2.5");
    EXPECT_EQ(boxes.txtKVVOverallHeight, "4.2");
    ASSERT_EQ(boxes.grid.size(), 3u);
    EXPECT_EQ(boxes.grid[0], AxleGridHeadings());
    EXPECT_EQ(boxes.grid[1], (AxleGridRow{"1", "12.345", "1.50", "2.75", "12.35"}));
    EXPECT_EQ(boxes.grid[2], (AxleGridRow{"2", "8.000", "3.46", "4.00", "6.00"}));
    EXPECT_DOUBLE_EQ(v.ModifiedLoad[1], 12.345);
    EXPECT_DOUBLE_EQ(v.ModifiedLoad[2], 6);
    // Totals from the grid as shown, not from the record.
    EXPECT_EQ(boxes.lblGrossMassTxt, "20.35");
    EXPECT_EQ(boxes.lblGrossWeightTxt, "199.43");
    EXPECT_EQ(boxes.lblOverallLengthTxt, "4.96");
    EXPECT_TRUE(boxes.cmdKVVDataSaveToDBEnabled);
    EXPECT_EQ(options.DFAxleWidth, 4);

    // A DF width already given stays; no number or no axles: the save button is off.
    options.DFAxleWidth = 2;
    v.Number.clear();
    LoadVehicleBoxes(v, options, 1, 3, 3, boxes);
    EXPECT_EQ(options.DFAxleWidth, 2);
    EXPECT_FALSE(boxes.cmdKVVDataSaveToDBEnabled);
    KVVehicle empty;
    empty.Number = "X";
    LoadVehicleBoxes(empty, options, 1, 3, 3, boxes);
    EXPECT_EQ(boxes.grid.size(), 1u);
    EXPECT_FALSE(boxes.cmdKVVDataSaveToDBEnabled);
    EXPECT_EQ(boxes.lblGrossMassTxt, "0.00");
}

TEST(VehicleQuantities, ReadingTheTabRaisesTheOverallWidthToTheWidestAxle)
{
    VehicleBoxes boxes;
    boxes.txtKVVOverallWidth = "2.5";
    boxes.txtKVVOverallHeight = "4.1m";
    boxes.lblGrossMassTxt = "22.00";
    boxes.lblGrossWeightTxt = "215.60";
    boxes.lblOverallLengthTxt = "1.50";
    boxes.grid = {AxleGridHeadings(), {"1", "12", "0", "3.2", "10.5"}, {"2", "10", "1.5", "", "abc"}};
    // A box or cell that is not a number as a whole keeps the vehicle's value.
    KVVehicle v;
    v.OverallHeight = 4.3;
    ReadVehicleBoxes(boxes, v);
    EXPECT_EQ(v.NumberOfAxles, 2);
    EXPECT_EQ(v.OverallWidth, 3.2);
    EXPECT_EQ(v.OverallHeight, 4.3);
    EXPECT_EQ(v.GrossWeight, 215.6);
    EXPECT_EQ(v.AxleLoad, (std::vector<double>{0, 12, 10}));
    EXPECT_EQ(v.AxleSpacing, (std::vector<double>{0, 0, 1.5}));
    EXPECT_EQ(v.AxleWidth, (std::vector<double>{0, 3.2, 0}));
    EXPECT_EQ(v.ModifiedLoad, (std::vector<double>{0, 10.5, 0}));

    boxes.grid = {AxleGridHeadings()};
    ReadVehicleBoxes(boxes, v);
    EXPECT_EQ(v.NumberOfAxles, 0);
    EXPECT_EQ(v.AxleLoad.size(), 1u);
    EXPECT_EQ(v.OverallWidth, 2.5);
}

} // namespace
} // namespace orvex
