// Load effects of an axle train crossing a simply supported span: the largest bending
// moment, found by standing each axle in turn on a fixed set of sections between 0.3 L
// and 0.7 L, and the largest end shears (support reactions). The Kavari vehicle's train
// is laid out from the run's axle tables, with width-modified loads or the NT factor
// where they apply; a design vehicle's train comes from its library record.
//
// The effects are unfactored; the checks apply allowances and factors afterwards.
#pragma once

#include "store/design_vehicles.h"
#include "store/factor_tables.h"

#include <span>
#include <string>
#include <vector>

namespace orvex {

// An axle train: axle k (1 to n) stands AxlePosition[k] m behind axle 1 and bears
// AxleForce[k] kN. Element 0 is unused, as in the vehicle records.
struct AxleTrain {
    std::vector<double> AxlePosition = std::vector<double>(1);
    std::vector<double> AxleForce = std::vector<double>(1);
    int NumAxles() const { return static_cast<int>(AxleForce.size()) - 1; }
};

// The reactions at the two supports, kN: V1 at the support the train's leading axles
// have passed, V2 at the support it runs towards, Vmax the larger.
struct SpanShears {
    double V1 = 0;
    double V2 = 0;
    double Vmax = 0;
};

// The Kavari vehicle as the run holds it: tables indexed 1 to NumAxles (element 0, and
// element 1 of the spacings, unused). Each table must reach NumAxles.
struct KavariAxles {
    int NumAxles = 0;
    std::span<const double> AxleLoad;         // t
    std::span<const double> AxleSpacing;      // m, from the axle before
    std::span<const double> AxleWidth;        // m
    std::span<const double> ModifiedAxleLoad; // t, width-modified
};

// Girder type code of NT timber bridges, whose Kavari loads are divided by the NT factor.
inline constexpr int kNTGirderType = 9;

// Width-modified loads apply when the job asks for reduced loads and the span code is
// "C" or "R", or the span code is not "B" and the girder spacing is not 0.
bool WidthModifiedLoadsInForce(bool useReducedLoads, const std::string& spanCode, double girderSpacing);

// The widest axle of the vehicle (m), 0 for none.
double WidestAxle(const KavariAxles& vehicle);

// The Kavari train for a span group: axle positions from the spacings, forces at 9.8 kN
// a tonne. On an NT girder (`typeGirder` 9) every plain axle load is divided by the NT
// factor of `ntTable` for the widest axle (FactorTableError when the table cannot give
// one); otherwise width-modified loads are used where they apply and are not 0.
AxleTrain LayOutKavariTrain(const KavariAxles& vehicle, bool useReducedLoads, const std::string& spanCode,
                            double girderSpacing, int typeGirder, const std::vector<CurvePoint>& ntTable);

// The largest moment (kN.m) of the train on a span of L m over the sections
// fraction x L, with each axle in turn on a section (the axles numbered after it towards
// the support at 0). Placed symmetrically about midspan, the sections cover the reversed
// train as well.
double LargestMoment(const AxleTrain& train, double L, std::span<const double> sectionFractions);

// MaxMoment of the analysis: LargestMoment over the 17 sections 0.3 L to 0.7 L in steps
// of 0.025 L.
double LargestMoment(const AxleTrain& train, double L);

// The largest reaction at each support of a span of L m as the train crosses it.
SpanShears EndShears(const AxleTrain& train, double L);

// A design vehicle's train from its library record; every load is multiplied by
// `factor` when that is above 0.
AxleTrain DesignVehicleTrain(const LibraryVehicle& vehicle, double factor);

// Mdv: P x L / 4 for a single axle of load P, otherwise LargestMoment.
double DesignVehicleMoment(const AxleTrain& train, double L);

} // namespace orvex
