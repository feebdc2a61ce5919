// The load-ratio settings the DLA dialog and the ad-hoc dialog set for the program's
// run (stored in no file), and a copy of them that a study takes as its input.
#pragma once

#include <cstdint>
#include <optional>

namespace orvex {

// The Kavari vehicle's DLA factor (1 + allowance); 0: the DLA-frequency table of the
// options; any other value is the factor itself (a negative one included).
extern double gLRKVVehDLA;
// The DLA factor of every design vehicle outside the built-in rules; 0 becomes 1.3.
extern double gLRDesVehDLA;
// T44 and W7: 0 NAASRA 1976, 1 AUSTROADS 1992, 2 both; empty until the dialog's OK
// (counts as 0).
extern std::optional<int16_t> gLRT44DLAMethod;
// True while the ad-hoc dialog runs a study: the ratios go to its labels, not to reports.
extern bool gAdHocRatios;

inline constexpr double kDefaultDesignVehicleDLA = 1.3;

struct LoadRatioSettings {
    double KVVehDLA = 0;
    double DesVehDLA = 0;
    std::optional<int16_t> T44DLAMethod;
    bool AdHocRatios = false;
};

// The four settings as they stand now.
LoadRatioSettings CurrentLoadRatioSettings();

} // namespace orvex
