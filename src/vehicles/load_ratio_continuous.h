// The moment at the middle support of two equal spans under a moving axle train, from
// the influence line of "LoadRatio-Moment Infl Line-Mid Supt.txt" (database folder):
// the pieces of the two-span load-ratio study.
#pragma once

#include "analysis/simple_span.h"

#include <filesystem>
#include <vector>

namespace orvex {

inline constexpr const char* kInfluenceLineFile = "LoadRatio-Moment Infl Line-Mid Supt.txt";
inline constexpr int kInfluenceRows = 101;

// The table's 101 rows: x/L as read and the magnitude of the ordinate (moment / span).
struct InfluenceTable {
    std::vector<double> x;
    std::vector<double> ordinate;
};

// Reads the first 101 records after the two heading lines. Throws LoadRatioError, naming
// the file and the line, when the file cannot be read, holds fewer records, a field that
// is not a number, or x/L that does not ascend from 0 to 1.
InfluenceTable ReadInfluenceTable(const std::filesystem::path& file);

// The ordinate at x/L: 0 at or below 0 and above the last row, a row's own value at its
// x/L, a straight line between rows otherwise.
double InterpInflLine(const InfluenceTable& table, double xL);

// The largest hogging moment (kN.m, never below 0) at the middle support of two spans of
// L m as the train moves on in steps of L / increments, its front axle from one step
// past the left support until the whole train has left. A span of 0 or less gives 0;
// `increments` must be at least 1.
double CalcMidSupportMoment(const AxleTrain& train, double L, int increments, const InfluenceTable& table);

} // namespace orvex
