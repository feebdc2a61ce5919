// The screen resolution the user wants for building routes on the scanned maps: a code
// 1 to 4 (800 x 600, 1024 x 768, 1280 x 960, 1280 x 1024) in gMapResolution, 0 until one
// is chosen or read. The code only preselects the resolution dialog; the user-defaults
// file keeps it between runs.
#pragma once

#include <array>
#include <cstdint>

namespace orvex {

inline constexpr int kResolutionOptions = 4;

// The dialog's option (0 800 x 600, 1 1024 x 768, 2 1280 x 960, 3 1280 x 1024) that a
// code selects at load: codes 0 and 1, and any code outside 1 to 4, select 800 x 600.
int ResolutionOptionOf(int code);

// The code of the first selected option, testing them from 800 x 600 upwards; `current`
// when none is selected.
int16_t ReadResolutionChoice(const std::array<bool, kResolutionOptions>& selected, int16_t current);

// Save to Defaults File after the choice is in gMapResolution: writes the user-defaults
// file and confirms it in a box. A failed write is reported by the writer and confirmed
// by nothing. gMapResolutionSet is left as it was.
void SaveResolutionToDefaultsFile();

} // namespace orvex
