// Small helpers the engine's routines share.
#pragma once

#include "store/job.h"
#include "store/settings.h"
#include "store/vb_format.h"

#include <string>

namespace orvex::analysis_detail {

// The route link at an index; an index beyond the list is a link that is not included.
inline const RouteLink& RouteLinkAt(int index)
{
    static const RouteLink kMissing;
    if (index < 0 || static_cast<size_t>(index) >= gRouteLinks.size()) return kMissing;
    return gRouteLinks[static_cast<size_t>(index)];
}

// A DLA of the settings entered as one plus the allowance (above 0.999999) is taken as
// the allowance; the settings record keeps the reduced value for the rest of the program.
inline void ReduceSettingsDLAs()
{
    if (gDefaults.DLA5 > 0.999999) gDefaults.DLA5 -= 1;
    if (gDefaults.DLA10 > 0.999999) gDefaults.DLA10 -= 1;
}

} // namespace orvex::analysis_detail
