// Factored load effects: the vehicle's moment, shear or reaction turned into the three
// levels the checks compare with capacities (M1 unrestricted, M2 10 kph along the edge,
// M3 5 kph down the centre), the dynamic load allowance of a span, and the vehicle
// reduction factor of a structure.

#include "analysis/result.h"
#include "analysis/run_helpers.h"
#include "platform/vb_format.h"
#include "store/factor_tables.h"
#include "store/job.h"
#include "store/settings.h"
#include "store/structure.h"

#include <algorithm>
#include <cmath>

namespace orvex {

namespace {

// The loading codes before 1992 allowed 16 / (L + 40), at most 0.3.
double NaasraDLA(double L) { return std::min(16 / (L + 40), 0.3); }

} // namespace

void Result::CalcFactoredVals(double& M1, double& M2, double& M3, double M, double& K, double& LF, double DLA, double E)
{
    const double DLA1 = gDefaults.DLA0 > 0 ? gDefaults.DLA0 : DLA;
    const double DLA2 = analysis_detail::RunDLA10();
    const double DLA3 = analysis_detail::RunDLA5();
    if (K == 0) K = 1;
    bool negativeLF = false;
    if (LF < 0) {
        LF = std::fabs(LF);
        negativeLF = true;
    }
    const double S = GirderSpacing;
    const bool continuous = gPlan.TypeSupport == 0;

    if (TotalReactionCheck || (continuous && !HasContCapacities) || S == 0) {
        if (negativeLF || !continuous || HasContCapacities) {
            M1 = LF * (1 + DLA1) * K * M;
            M2 = LF * (1 + DLA2) * K * M;
            M3 = LF * (1 + DLA3) * K * M;
        } else if (S == 0) {
            M1 = (1 + DLA1) * M;
            M2 = (1 + DLA2) * M;
            M3 = (1 + DLA3) * M / 2;
        } else {
            M1 = (1 + DLA1) * S * 0.5 * M / DF1;
            M2 = (1 + DLA2) * S * 0.5 * M / DF2;
            M3 = (1 + DLA3) * E * 0.5 * M / DF3;
        }
        TotalReactionCheck = false;
    } else if (OwnDFs) {
        // The structure's own distribution factors multiply the effect.
        M1 = DF1 * LF * (1 + DLA1) * K * M;
        M2 = DF2 * LF * (1 + DLA2) * K * M;
        M3 = DF3 * LF * (1 + DLA3) * K * M;
    } else {
        // The default factors divide the effect taken over half the girder spacing.
        M1 = LF * (1 + DLA1) * S * 0.5 * K * M / DF1;
        M2 = LF * (1 + DLA2) * S * 0.5 * K * M / DF2;
        M3 = LF * (1 + DLA3) * E * 0.5 * K * M / DF3;
    }
    M1 = M1 * VRF;
}

void Result::DLAfactor(int span, double L, bool ratioCheck, double& DLA, double& vehicleDLA)
{
    const bool ownDLA =
        span > 0 && static_cast<size_t>(span) < SpanDLA.size() && SpanDLA[static_cast<size_t>(span)] > 0;
    const double kavari = ownDLA ? SpanDLA[static_cast<size_t>(span)] : CalcFrequencyDLA(L);
    if (!ratioCheck) {
        DLA = kavari;
        return;
    }
    vehicleDLA = kavari;
    DLA = Val(DesignYear) >= 1992 ? CalcFrequencyDLA(L) : NaasraDLA(L);
}

double Result::CalcFrequencyDLA(double L)
{
    const double first = CurveLookUp(RunDLATable(), 108 / L);
    const double second = CurveLookUp(RunDLATable(), 132 / L);
    return first > second ? first : second;
}

void Result::GetVehicleReductionFactor(double& factor, std::string& note)
{
    factor = 1;
    note.clear();
    if (!gJobOptions.ApplyVehFactor || gPlan.ExcludeVehFactor || !(KerbWidth > 0)) return;
    if (OverallWidth == 0) OverallWidth = gCurrentKVV.OverallWidth;
    if (KerbWidth > OverallWidth + 3.7) factor = gJobOptions.VehReductionFactor;
    else note = "[VRF=1]";
}

} // namespace orvex
