/*
 * Converts a vehicle record into the texts of the Vehicle tab and those texts back into the
 * record. On the way out, each axle's modified load is worked out first, the grid is formatted
 * from the record, and the totals are then added up from the formatted cells, so that they agree
 * with what is shown. On the way back, the fault check and the reading apply the same number test,
 * so a text the one names is a text the other passes over. Axles count from 1 throughout: row 0 of
 * the grid holds the headings and element 0 of the axle vectors stands unused.
 */
#include "app/vehicle_quantities.h"

#include "platform/vb_format.h"
#include "store/vehicles_library.h"

#include <algorithm>

namespace orvex {

const AxleGridRow& AxleGridHeadings()
{
    static const AxleGridRow headings{"Axle No.", "Axle Load", "Axle Spacing", "Axle Width", "Modified Load"};
    return headings;
}

AxleGrid DesignAxleGrid() { return {AxleGridHeadings(), AxleGridRow{}}; }

namespace {
// A cell's number for the totals: a text that is not a number as a whole adds nothing
// (Begin and the saves name it), never its leading digits.
double CellNumber(const std::string& text) { return NotANumber(text) ? 0 : Val(text); }
} // namespace

// The comparison is strict, so an axle exactly W1 wide still gets C1. With C1 = 1, C2 = 2.4 and W1
// = 2.4, a width of 2.4 gives 1 and a width of 3 gives 2.4 / 3 = 0.8.
double WidthModificationFactor(double width, double C1, double C2, double W1)
{
    // A zero width never divides, whatever W1 holds.
    return width > W1 && width > 0 ? C2 / width : C1;
}

double ModifiedAxleLoad(double load, double width, double C1, double C2, double W1)
{
    return load * WidthModificationFactor(width, C1, C2, W1);
}

std::string LoadColumnFormat(const std::vector<double>& loads, int count)
{
    // The second bound stops at the end of a vector that holds fewer axles than `count`.
    for (int i = 1; i <= count && i < static_cast<int>(loads.size()); ++i) {
        const std::string text = ShortestText(loads[i]);
        const size_t point = text.find('.');
        // For 12.345 the point is at index 2 of 6 characters, which leaves 6 - 2 - 1 = 3 and so
        // the longer pattern.
        const size_t digits = point == std::string::npos ? text.size() : text.size() - point - 1;
        if (digits > 2) return "0.000";
    }
    return "0.00";
}

std::string GrossMassText(const AxleGrid& grid)
{
    double sum = 0;
    for (size_t i = 1; i < grid.size(); ++i) sum += CellNumber(grid[i][1]);
    return Format(sum, "0.00");
}

std::string GrossWeightText(const std::string& grossMassText) { return Format(Val(grossMassText) * 9.8, "0.00"); }

std::string OverallLengthText(const AxleGrid& grid)
{
    double total = 0;
    // Rounding at each step can differ from rounding once: three cells of 1.204 run 1.20, 2.40,
    // 3.60, while their plain sum 3.612 would show 3.61.
    for (size_t i = 1; i < grid.size(); ++i) total = TwoDecimals(total + CellNumber(grid[i][2]));
    return Format(total, "0.00");
}

void LoadVehicleBoxes(KVVehicle& vehicle, JobOptions& options, double C1, double C2, double W1, VehicleBoxes& boxes)
{
    // A negative count is taken as no axles; otherwise n + 1 could be 0 or wrap to a huge size,
    // and the heading row would have no place.
    const int n = std::max<int>(0, vehicle.NumberOfAxles);
    boxes.txtKVVName = vehicle.Name;
    boxes.txtKVVNumber = vehicle.Number;
    boxes.txtKVVNumberOfAxles = ShortestText(vehicle.NumberOfAxles);
    boxes.txtKVVOverallWidth = ShortestText(vehicle.OverallWidth);
    boxes.txtKVVOverallHeight = ShortestText(vehicle.OverallHeight);
    boxes.lblGrossMassTxt = Format(vehicle.GrossMass, "0.00");
    boxes.lblGrossWeightTxt = Format(vehicle.GrossWeight, "0.00");
    boxes.lblOverallLengthTxt = Format(vehicle.OverallLength, "0.00");

    // A record read from a file may count more axles than it holds: the missing ones are 0.
    auto at = [](const std::vector<double>& values, int i) {
        return i < static_cast<int>(values.size()) ? values[i] : 0.0;
    };
    // The vector is only ever lengthened here, so that the loop can write up to index n.
    if (static_cast<int>(vehicle.ModifiedLoad.size()) < n + 1) vehicle.ModifiedLoad.resize(n + 1, 0.0);

    const std::string loadFormat = LoadColumnFormat(vehicle.AxleLoad, n);
    boxes.grid.assign(static_cast<size_t>(n) + 1, AxleGridRow{});
    boxes.grid[0] = AxleGridHeadings();
    double widest = 0;
    for (int i = 1; i <= n; ++i) {
        const double load = at(vehicle.AxleLoad, i), width = at(vehicle.AxleWidth, i);
        // The record keeps the unrounded product; only the grid's text is cut to two decimals.
        vehicle.ModifiedLoad[i] = ModifiedAxleLoad(load, width, C1, C2, W1);
        boxes.grid[i] = {std::to_string(i), Format(load, loadFormat), Format(at(vehicle.AxleSpacing, i), "0.00"),
                         Format(width, "0.00"), Format(vehicle.ModifiedLoad[i], "0.00")};
        widest = std::max(widest, width);
    }
    boxes.cmdKVVDataSaveToDBEnabled = !vehicle.Number.empty() && n > 0;
    // Only a width of 0 is filled in, so one already chosen survives a reload. Without axles
    // `widest` is 0 and the option stays 0.
    if (options.DFAxleWidth == 0) options.DFAxleWidth = widest;

    // These need the finished grid, and the weight needs the mass text set just before it.
    boxes.lblGrossMassTxt = GrossMassText(boxes.grid);
    boxes.lblGrossWeightTxt = GrossWeightText(boxes.lblGrossMassTxt);
    boxes.lblOverallLengthTxt = OverallLengthText(boxes.grid);
}

std::string VehicleNumberFault(const VehicleBoxes& boxes)
{
    const auto named = [](const std::string& text, const std::string& what) {
        return "WARNING! The value \"" + Trim(text) + "\" of " + what + " on the Vehicle tab is not a number.";
    };
    const std::pair<const std::string*, const char*> sizes[] = {{&boxes.txtKVVNumberOfAxles, "Number Of Axles"},
                                                                {&boxes.txtKVVOverallWidth, "Overall Width"},
                                                                {&boxes.txtKVVOverallHeight, "Overall Height"}};
    for (const auto& [text, caption] : sizes)
        if (NotANumber(*text)) return named(*text, "\"" + std::string(caption) + "\"");
    // Goes axle by axle, leaving out the heading row and the axle number in column 0, neither of
    // which is entered as a quantity.
    for (size_t i = 1; i < boxes.grid.size(); ++i)
        for (size_t c = 1; c < kAxleGridCols; ++c)
            if (NotANumber(boxes.grid[i][c]))
                return named(boxes.grid[i][c], "\"" + AxleGridHeadings()[c] + "\" of axle " + std::to_string(i));
    return {};
}

void ReadVehicleBoxes(const VehicleBoxes& boxes, KVVehicle& vehicle)
{
    // A box or cell that holds no number as a whole leaves the vehicle's value as it was
    // (Begin and the saves name it): its leading digits are never the vehicle's.
    const KVVehicle before = vehicle;
    // The old values must come from the copy, because the vehicle's own vectors are zeroed before
    // the cells are read.
    const auto number = [](const std::string& text, double previous) {
        return NotANumber(text) ? previous : Val(text);
    };
    // The cast comes before the subtraction: an empty grid gives -1 and then 0, where an unsigned
    // size would wrap.
    const int n = std::max<int>(0, static_cast<int>(boxes.grid.size()) - 1);
    vehicle.NumberOfAxles = static_cast<int16_t>(n);
    vehicle.OverallWidth = number(boxes.txtKVVOverallWidth, before.OverallWidth);
    vehicle.OverallHeight = number(boxes.txtKVVOverallHeight, before.OverallHeight);
    vehicle.GrossMass = Val(boxes.lblGrossMassTxt);
    vehicle.GrossWeight = Val(boxes.lblGrossWeightTxt);
    vehicle.OverallLength = Val(boxes.lblOverallLengthTxt);
    const size_t size = static_cast<size_t>(n) + 1;
    vehicle.AxleLoad.assign(size, 0.0);
    vehicle.AxleSpacing.assign(size, 0.0);
    vehicle.AxleWidth.assign(size, 0.0);
    vehicle.ModifiedLoad.assign(size, 0.0);
    for (int i = 1; i <= n; ++i) {
        const AxleGridRow& row = boxes.grid[i];
        vehicle.AxleLoad[i] = number(row[1], AxleAt(before.AxleLoad, i));
        vehicle.AxleSpacing[i] = number(row[2], AxleAt(before.AxleSpacing, i));
        vehicle.AxleWidth[i] = number(row[3], AxleAt(before.AxleWidth, i));
        vehicle.ModifiedLoad[i] = number(row[4], AxleAt(before.ModifiedLoad, i));
        // The width is only raised: 2.5 with an axle of 3.1 becomes 3.1, while narrower axles
        // leave it at 2.5.
        vehicle.OverallWidth = std::max(vehicle.OverallWidth, vehicle.AxleWidth[i]);
    }
}

} // namespace orvex
