// The Kavari vehicle as the job form's Vehicle tab shows it: the width-modified axle
// loads, the texts of the axle grid and the three totals, and the reading of the tab
// back into the vehicle record. Pure: everything comes in as parameters.
#pragma once

#include "store/job.h"

#include <array>
#include <string>
#include <vector>

namespace orvex {

// The axle grid's cells: row 0 the headings, row i axle i; columns axle number, load,
// spacing, width and width-modified load.
inline constexpr int kAxleGridCols = 5;
using AxleGridRow = std::array<std::string, kAxleGridCols>;
using AxleGrid = std::vector<AxleGridRow>;

// "Axle No.", "Axle Load", "Axle Spacing", "Axle Width", "Modified Load".
const AxleGridRow& AxleGridHeadings();
// The grid as set up before a vehicle fills it: the headings and one empty axle row.
AxleGrid DesignAxleGrid();

// The width modification factor of an axle `width` m wide: C2 / width for an axle wider
// than W1 (and wider than nothing), else C1.
double WidthModificationFactor(double width, double C1, double C2, double W1);
// The load an axle counts with: its load times the factor of its width.
double ModifiedAxleLoad(double load, double width, double C1, double C2, double W1);

// The pattern of the load column: "0.000" as soon as one of axles 1 to `count` needs a
// third decimal (more than two characters after the point, or more than two characters
// in all without one, as 100 has), else "0.00".
std::string LoadColumnFormat(const std::vector<double>& loads, int count);

// The totals as the tab shows them, from the grid's texts (a cell that is not a number as
// a whole adds nothing). Gross mass: the sum of the loads; gross weight: the mass as
// shown, times 9.8; overall length: the running sum of the spacings, rounded to two
// decimals after each axle. All "0.00", also without axle rows.
std::string GrossMassText(const AxleGrid& grid);
std::string GrossWeightText(const std::string& grossMassText);
std::string OverallLengthText(const AxleGrid& grid);

// What the Vehicle tab shows of a vehicle.
struct VehicleBoxes {
    std::string txtKVVName;
    std::string txtKVVNumber;
    std::string txtKVVNumberOfAxles;
    std::string txtKVVOverallWidth;
    std::string txtKVVOverallHeight;
    std::string lblGrossMassTxt = "0";
    std::string lblGrossWeightTxt = "0";
    std::string lblOverallLengthTxt = "0";
    AxleGrid grid = DesignAxleGrid();
    bool cmdKVVDataSaveToDBEnabled = false;

    bool operator==(const VehicleBoxes&) const = default;
};

// Fills the tab from the vehicle: boxes in general form, the grid in its formats, each
// axle's modified load worked out by the width rule and stored in the vehicle, the save
// button, and the totals recomputed from the grid. A DF axle width of 0 in `options`
// becomes the widest axle.
void LoadVehicleBoxes(KVVehicle& vehicle, JobOptions& options, double C1, double C2, double W1, VehicleBoxes& boxes);

// The tab's number boxes and the axle grid's load, spacing, width and modified load cells:
// the first that holds a text that is not a number from its first character to its last
// ("12.5.1", "1-2"), as a sentence naming the box or the axle and column; "" when every
// one is a number (an empty box or cell reads 0).
std::string VehicleNumberFault(const VehicleBoxes& boxes);

// Reads the tab into the vehicle (name and number are the caller's rules): the number of
// axles is the grid's rows less the heading; sizes, totals and axles are numbers, a box or
// cell that is not one (VehicleNumberFault) leaving the vehicle's value as it was; the
// overall width is raised to the widest axle.
void ReadVehicleBoxes(const VehicleBoxes& boxes, KVVehicle& vehicle);

} // namespace orvex
