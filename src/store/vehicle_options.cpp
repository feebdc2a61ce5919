/*
 * Decides whether the axle width and tyre count in gJobOptions outlive a change of gCurrentKVV.
 * Each value is paired with a copy of the vehicle it was given for, and
 * VehicleOptionsFollowVehicle puts the default in its place once the two differ. The functions
 * that record a copy take gCurrentKVV as it stands, so the vehicle must be set before they are
 * called.
 */
#include "store/vehicle_options.h"

#include <algorithm>

namespace orvex {

VehicleOptionsGiven gVehicleOptionsGiven;

namespace {
double AxleWidthOf(const KVVehicle& vehicle, int axle)
{
    // Callers number axles from 1; one beyond the stored widths reads as 0.
    return axle < static_cast<int>(vehicle.AxleWidth.size()) ? vehicle.AxleWidth[static_cast<size_t>(axle)] : 0.0;
}

// A value given for `given` stays with the job's vehicle `now`; a value given while the job
// had no vehicle passes to the first one it gets.
bool StillGivenFor(std::optional<KVVehicle>& given, const KVVehicle& now)
{
    if (!given) return false;
    if (SameVehicleForDFRow(*given, now)) return true;
    // A width typed with 0 axles stays when a 3-axle vehicle arrives, and is then tied to it; a
    // later 2-axle vehicle drops it.
    if (given->NumberOfAxles <= 0) {
        given = now;
        return true;
    }
    // Once forgotten, the value does not return with its old vehicle.
    given.reset();
    return false;
}
} // namespace

bool SameVehicleForDFRow(const KVVehicle& a, const KVVehicle& b)
{
    if (a.NumberOfAxles != b.NumberOfAxles) return false;
    for (int i = 1; i <= a.NumberOfAxles; ++i)
        if (AxleWidthOf(a, i) != AxleWidthOf(b, i)) return false;
    return true;
}

double WidestAxle(const KVVehicle& vehicle)
{
    double widest = 0;
    for (int i = 1; i <= vehicle.NumberOfAxles; ++i) widest = std::max(widest, AxleWidthOf(vehicle, i));
    return widest;
}

void VehicleOptionsFollowVehicle()
{
    if (!StillGivenFor(gVehicleOptionsGiven.width, gCurrentKVV)) gJobOptions.DFAxleWidth = WidestAxle(gCurrentKVV);
    if (!StillGivenFor(gVehicleOptionsGiven.tyres, gCurrentKVV)) gJobOptions.MaxTyres = kUsualTyresPerAxle;
}

void VehicleOptionsGivenForJobVehicle()
{
    gVehicleOptionsGiven = {};
    if (gJobOptions.DFAxleWidth != 0) gVehicleOptionsGiven.width = gCurrentKVV;
    if (gJobOptions.MaxTyres != 0) gVehicleOptionsGiven.tyres = gCurrentKVV;
}

void DFWidthTypedForJobVehicle() { gVehicleOptionsGiven.width = gCurrentKVV; }
void TyresTypedForJobVehicle() { gVehicleOptionsGiven.tyres = gCurrentKVV; }

void ResetNewJobOptions(double vehicleFactor)
{
    // With both copies cleared, the next VehicleOptionsFollowVehicle replaces the 0 width with the
    // widest axle.
    gVehicleOptionsGiven = {};
    gJobOptions.DFAxleWidth = 0;
    gJobOptions.MaxTyres = kUsualTyresPerAxle;
    gJobOptions.TravelDirection = 0;
    gJobOptions.ForwardPass = true;
    gJobOptions.ApplyVehFactor = false;
    gJobOptions.VehReductionFactor = vehicleFactor;
    gJobOptions.SpareCode = 1;
}

} // namespace orvex
