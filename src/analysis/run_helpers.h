// Small helpers the engine's routines share.
#pragma once

#include "platform/vb_format.h"
#include "store/job.h"
#include "store/job_route.h"
#include "store/settings.h"

#include <string>

namespace orvex::analysis_detail {

// A DLA of the settings entered as one plus the allowance (above 0.999999) is taken as
// the allowance; the settings record keeps the reduced value for the rest of the program.
inline void ReduceSettingsDLAs()
{
    if (gDefaults.DLA5 > 0.999999) gDefaults.DLA5 -= 1;
    if (gDefaults.DLA10 > 0.999999) gDefaults.DLA10 -= 1;
}

} // namespace orvex::analysis_detail
