/*
 * Holds the load-ratio settings shared by the whole program and hands out copies of them.
 */
#include "vehicles/load_ratio_settings.h"

namespace orvex {

double gLRKVVehDLA = 0;
double gLRDesVehDLA = 0;
std::optional<int16_t> gLRT44DLAMethod;
bool gAdHocRatios = false;

LoadRatioSettings CurrentLoadRatioSettings() { return {gLRKVVehDLA, gLRDesVehDLA, gLRT44DLAMethod, gAdHocRatios}; }

} // namespace orvex
