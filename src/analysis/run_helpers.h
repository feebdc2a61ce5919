// Small helpers the engine's routines share.
#pragma once

#include "platform/vb_format.h"
#include "store/job.h"
#include "store/job_route.h"
#include "store/settings.h"

#include <string>

namespace orvex::analysis_detail {

// The allowance of a 10 kph or 5 kph DLA setting: one entered as one plus the allowance
// (above 0.999999) is taken less 1, once. The setting itself is left as read, so every
// structure of a run and every run of a job use the same allowance.
inline double SettingDLA(double setting) { return setting > 0.999999 ? setting - 1 : setting; }
inline double RunDLA10() { return SettingDLA(gDefaults.DLA10); }
inline double RunDLA5() { return SettingDLA(gDefaults.DLA5); }

} // namespace orvex::analysis_detail
