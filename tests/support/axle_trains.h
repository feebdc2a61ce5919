// Axle trains and Kavari vehicles built from short lists, for the tests of load effects.
#pragma once

#include "analysis/simple_span.h"
#include "store/job.h"

#include <string>
#include <vector>

namespace orvex::test {

// Forces (kN) and positions behind axle 1 (m) of axles 1 to n.
inline AxleTrain Train(std::vector<double> forces, std::vector<double> positions)
{
    AxleTrain train;
    train.AxleForce.insert(train.AxleForce.end(), forces.begin(), forces.end());
    train.AxlePosition.insert(train.AxlePosition.end(), positions.begin(), positions.end());
    return train;
}

// A Kavari vehicle of the job records: loads in tonnes, spacings from the axle before;
// axles 2.5 m wide and without modified loads unless given.
inline KVVehicle Vehicle(std::vector<double> loads, std::vector<double> spacings, std::vector<double> widths = {},
                         std::vector<double> modified = {})
{
    KVVehicle v;
    v.NumberOfAxles = static_cast<int16_t>(loads.size());
    if (widths.empty()) widths.assign(loads.size(), 2.5);
    if (modified.empty()) modified.assign(loads.size(), 0.0);
    v.AxleLoad.insert(v.AxleLoad.end(), loads.begin(), loads.end());
    v.AxleSpacing.insert(v.AxleSpacing.end(), spacings.begin(), spacings.end());
    v.AxleWidth.insert(v.AxleWidth.end(), widths.begin(), widths.end());
    v.ModifiedLoad.insert(v.ModifiedLoad.end(), modified.begin(), modified.end());
    return v;
}

} // namespace orvex::test
