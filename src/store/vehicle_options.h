// The job options that describe the vehicle rather than the engineer's preferences: which of
// them a value was given for, and what a new job starts with.
#pragma once

#include "store/job.h"

#include <cstdint>
#include <optional>

namespace orvex {

// The distribution-factor axle width and the tyres per axle choose the row of a structure's
// own distribution factors for the job's vehicle. Each is kept while the job holds the
// vehicle it was given for (typed by the engineer, or read back with a saved job); for any
// other vehicle the width is that vehicle's widest axle and the tyres the usual count, so
// no value given for one vehicle is ever used for another.
inline constexpr int16_t kUsualTyresPerAxle = 4;
struct VehicleOptionsGiven {
    std::optional<KVVehicle> width; // the vehicle the width was given for
    std::optional<KVVehicle> tyres; // likewise the tyres
};
extern VehicleOptionsGiven gVehicleOptionsGiven;
// The vehicles are one for these values: the same axle widths, axle by axle (the name and
// the number may be retyped, and the KV number box writes the number).
bool SameVehicleForDFRow(const KVVehicle& a, const KVVehicle& b);
// The largest of the vehicle's axle widths, 0 without axles.
double WidestAxle(const KVVehicle& vehicle);
// The options' width and tyres as the rule gives them for gCurrentKVV. A value given while
// the job had no vehicle is given for the first vehicle the job then gets.
void VehicleOptionsFollowVehicle();
// The width and the tyres the options hold (each where it is not 0) are given for the job's
// vehicle: a job read back keeps what it was saved with.
void VehicleOptionsGivenForJobVehicle();
// The width (and the tyres) typed by the engineer for the job's vehicle.
void DFWidthTypedForJobVehicle();
void TyresTypedForJobVehicle();
// A new job: nothing of the job before is given; the options that describe the vehicle or
// the route (the width, the tyres, the direction of travel, the vehicle reduction factor
// and whether it applies) and the reserved code are those a new application starts with,
// `vehicleFactor` the settings'. The engineer's preferences (the load factors, the stop at
// restricted bridges, the default factors, the width-modified loads) stay.
void ResetNewJobOptions(double vehicleFactor);

} // namespace orvex
