/*
 * Turns vehicle tables into an axle train and finds the unfactored moments and end shears it
 * causes on a simple span. A train is laid out first, from the Kavari tables or from a library
 * record, and is then handed with the span length to the moment or shear routines, which only read
 * it. Both effects come from influence lines: an axle is stood on the critical point and its
 * neighbours are added outwards until one is off the span. Nothing but the fixed list of sections
 * outlives a call.
 */
#include "analysis/simple_span.h"

#include <stdexcept>

namespace orvex {

namespace {

constexpr double kNewtonsPerTonne = 9.8; // kN per tonne of axle load

void RequireAxles(std::span<const double> table, int n, const char* name)
{
    // Axle k is element k, so n axles need n + 1 elements: 3 axles need 4. The loops index the
    // tables without a check of their own, so this has to come first.
    if (table.size() < static_cast<size_t>(n) + 1)
        throw std::invalid_argument(std::string("the axle table ") + name + " does not reach axle " +
                                    std::to_string(n));
}

} // namespace

bool WidthModifiedLoadsInForce(bool useReducedLoads, const std::string& spanCode, double girderSpacing)
{
    return useReducedLoads && (spanCode == "C" || spanCode == "R" || (spanCode != "B" && girderSpacing != 0));
}

double WidestAxle(const KavariAxles& vehicle)
{
    RequireAxles(vehicle.AxleWidth, vehicle.NumAxles, "AxleWidth");
    double widest = 0;
    for (int k = 1; k <= vehicle.NumAxles; ++k)
        if (vehicle.AxleWidth[k] > widest) widest = vehicle.AxleWidth[k];
    return widest;
}

AxleTrain LayOutKavariTrain(const KavariAxles& vehicle, bool useReducedLoads, const std::string& spanCode,
                            double girderSpacing, int typeGirder, const std::vector<CurvePoint>& ntTable)
{
    const int n = vehicle.NumAxles < 0 ? 0 : vehicle.NumAxles;
    RequireAxles(vehicle.AxleLoad, n, "AxleLoad");
    RequireAxles(vehicle.AxleSpacing, n, "AxleSpacing");
    RequireAxles(vehicle.ModifiedAxleLoad, n, "ModifiedAxleLoad");
    AxleTrain train;
    train.AxlePosition.assign(static_cast<size_t>(n) + 1, 0.0);
    train.AxleForce.assign(static_cast<size_t>(n) + 1, 0.0);
    // Spacings are summed into positions: gaps of 3 and 1.2 m give 0, 3 and 4.2.
    for (int k = 2; k <= n; ++k) train.AxlePosition[k] = train.AxlePosition[k - 1] + vehicle.AxleSpacing[k];

    if (typeGirder == kNTGirderType) {
        const double f = NTFactor(ntTable, WidestAxle(vehicle));
        // The NT factor works on the plain loads and returns at once, so width-modified loads are
        // not used on these girders even when they are in force.
        for (int k = 1; k <= n; ++k) train.AxleForce[k] = vehicle.AxleLoad[k] * kNewtonsPerTonne / f;
        return train;
    }
    const bool widthModified = WidthModifiedLoadsInForce(useReducedLoads, spanCode, girderSpacing);
    for (int k = 1; k <= n; ++k) {
        const double load =
            widthModified && vehicle.ModifiedAxleLoad[k] != 0 ? vehicle.ModifiedAxleLoad[k] : vehicle.AxleLoad[k];
        train.AxleForce[k] = load * kNewtonsPerTonne;
    }
    return train;
}

double LargestMoment(const AxleTrain& train, double L)
{
    // The fractions run from 0.275 + 0.025 = 0.3 to 0.275 + 0.425 = 0.7, and are built once for
    // all calls.
    static const std::vector<double> sections = [] {
        std::vector<double> fractions;
        for (int k = 1; k <= 17; ++k) fractions.push_back(0.275 + 0.025 * k);
        return fractions;
    }();
    return LargestMoment(train, L, sections);
}

double LargestMoment(const AxleTrain& train, double L, std::span<const double> sectionFractions)
{
    const int n = train.NumAxles();
    const std::vector<double>& pos = train.AxlePosition;
    const std::vector<double>& force = train.AxleForce;
    double maxMoment = 0;
    for (const double fraction : sectionFractions) {
        const double x = L * fraction;
        for (int j = 1; j <= n; ++j) {
            double M = 0;
            // Axles from j on stand at x - d. Positions must not decrease with the axle number,
            // because the first axle off the span ends the loop. With L = 10, x = 5, 100 kN on the
            // section and 50 kN 2 m behind it, M = 250 + 75 = 325 kN.m.
            for (int m = j; m <= n; ++m) {
                const double d = pos[m] - pos[j];
                if (d >= x) break;
                M = M + force[m] * (x - d) * (L - x) / L;
            }
            for (int m = j - 1; m >= 1; --m) {
                const double d = pos[j] - pos[m];
                if (d >= L - x) break;
                M = M + force[m] * x * (L - x - d) / L;
            }
            if (M > maxMoment) maxMoment = M;
        }
    }
    return maxMoment;
}

SpanShears EndShears(const AxleTrain& train, double L)
{
    const int n = train.NumAxles();
    const std::vector<double>& pos = train.AxlePosition;
    const std::vector<double>& force = train.AxleForce;
    SpanShears shears;
    // Axle j stands on the support with the axles before it on the span. For 100 kN, then 80 kN 4
    // m behind, on 10 m: V1 = 80 + 100 x 0.6 = 140, and the second loop gives V2 = 100 + 80 x 0.6
    // = 148.
    for (int j = 1; j <= n; ++j) {
        double V = force[j];
        for (int m = j - 1; m >= 1; --m) {
            const double d = pos[j] - pos[m];
            if (d >= L) break;
            V = V + force[m] * (L - d) / L;
        }
        if (V > shears.V1) shears.V1 = V;
    }
    for (int j = 1; j <= n; ++j) {
        double V = force[j];
        for (int m = j + 1; m <= n; ++m) {
            const double d = pos[m] - pos[j];
            if (d >= L) break;
            V = V + force[m] * (L - d) / L;
        }
        if (V > shears.V2) shears.V2 = V;
    }
    shears.Vmax = shears.V1 > shears.V2 ? shears.V1 : shears.V2;
    return shears;
}

AxleTrain DesignVehicleTrain(const LibraryVehicle& vehicle, double factor)
{
    const int n = vehicle.NumAxles < 0 ? 0 : vehicle.NumAxles;
    RequireAxles(vehicle.AxleLoad, n, "AxleLoad");
    RequireAxles(vehicle.AxleDistance, n, "AxleDistance");
    AxleTrain train;
    train.AxlePosition.assign(static_cast<size_t>(n) + 1, 0.0);
    train.AxleForce.assign(static_cast<size_t>(n) + 1, 0.0);
    // Library distances are already positions, so they are copied, not summed.
    for (int k = 1; k <= n; ++k) {
        train.AxlePosition[k] = vehicle.AxleDistance[k];
        train.AxleForce[k] = factor > 0 ? vehicle.AxleLoad[k] * factor : vehicle.AxleLoad[k];
    }
    return train;
}

double DesignVehicleMoment(const AxleTrain& train, double L)
{
    // Midspan is among the 17 sections, so the general search would agree here but for rounding.
    if (train.NumAxles() == 1) return train.AxleForce[1] * L / 4;
    return LargestMoment(train, L);
}

} // namespace orvex
