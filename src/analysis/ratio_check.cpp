// The ratio check of a simply supported span group without serviceability capacities:
// the span is taken to carry its design vehicle's moment with its dynamic load
// allowance plus a dead-load moment estimated from the span length, and the Kavari
// vehicle's factored moment plus the same dead load is divided by that total. The three
// ratios are judged against the job's working stress factor or the structure's own
// "*WSF" value.

#include "analysis/simple_check.h"

#include "analysis/run_helpers.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/design_vehicles.h"
#include "store/factor_tables.h"
#include "store/helpers.h"
#include "store/settings.h"
#include "store/structure.h"
#include "store/comment_codes.h"

namespace orvex::analysis_detail {

namespace {

const char* const kNoDesignVehicle = "No Design Vehicle Data";

} // namespace

void SimpleSupportedCheck::FindStructureWSF()
{
    structureWSF = 0;
    const std::optional<double> code = WorkingStressCode(r.PlanComments);
    if (!code) return;
    double v = *code;
    // Written as a fraction (1.25) or as a percentage (125).
    if (v > 2) v = v / 100;
    if (r.WSF >= 140) structureWSF = v * 100;
    else
        // Scaled down along a straight line to 1 at a job factor of 100 %.
        structureWSF = IntTolerant(((r.WSF - 100) * (v - 1) / 40 + 1) * 100);
}

Flow SimpleSupportedCheck::NoDesignVehicle(int& PlanStatus, const std::string& problem)
{
    r.WriteToLogFile(kNoDesignVehicle, 0, 32);
    // Why the library could not serve, for the engineer who reviews the structure.
    if (!problem.empty()) r.WriteMessageToLogFile(problem);
    if (r.StopAtRestricted == 1 &&
        MsgBox("WARNING!  No design vehicle data!  Do you wish to terminate this run?", vbYesNo) == vbYes)
        PlanStatus = kPlanEndOfPass;
    return Flow::EndStructure;
}

Flow SimpleSupportedCheck::RatioCheck(int& PlanStatus)
{
    r.WriteToLogFile("SERVICEABILITY CHECK", 0, 0);
    std::string code = UCase(Trim(r.DesignVehicle));
    if (code.empty()) {
        r.WriteToLogFile(kNoDesignVehicle, 0, 32);
        return Flow::EndStructure;
    }
    // A share of the design vehicle may follow its code in brackets: "T44 (0.8)".
    double F = 0;
    if (const size_t bracket = code.find('('); bracket != std::string::npos) {
        F = Val(CodeValueText(code.substr(bracket + 1)));
        code = RTrim(code.substr(0, bracket));
    }
    if (gPlan.DesignVehFactor > 0) F = gPlan.DesignVehFactor;

    const std::string notes = UCase(At(r.GroupNotes, i));
    spanCode = notes.find("[B]") != std::string::npos ? "B" : notes.find("[C]") != std::string::npos ? "C" : "R";
    if (Mkv == 0) FindKavariEffects();

    code = DesignVehicleLookupName(code);
    const VehicleLookup lookup = FindDesignVehicle(code);
    if (!lookup.found()) return NoDesignVehicle(PlanStatus, lookup.problem);

    const AxleTrain train = DesignVehicleTrain(lookup.vehicle, F);
    const double Mdv = DesignVehicleMoment(train, L);
    double DLAdv = 0, DLAkv = 0;
    r.DLAfactor(i, L, true, DLAdv, DLAkv);
    const double phi = GetPhiFactor(code, r.TypeGirder);
    // The run refuses a table with such a factor before it starts; this is a table
    // changed since.
    if (!(phi > 0))
        return NoDesignVehicle(PlanStatus, "The phi factor of design vehicle " + code + " for girder type " +
                                               PlainText(r.TypeGirder) + " is " + ShortestText(phi) + " in " +
                                               kPhiTableFile + ".");

    const double DLA1 = gDefaults.DLA0 > 0 ? gDefaults.DLA0 : DLAkv;

    const double a = L / phi;
    const double D = a * (1 + DLAdv) * Mdv; // dead-load moment estimate
    const double C = (1 + a) * (1 + DLAdv) * Mdv;
    if (C == 0)
        return NoDesignVehicle(PlanStatus,
                               "Design vehicle " + code + " gives no moment on a span of " + PlainText(L) + " m.");
    const double g = spanCode == "R" ? gDefaults.GF1 / gDefaults.GF3 : 1.0;
    const double R1 = ((1 + DLA1) * Mkv + D) / C * r.VRF;
    const double R2 = ((1 + RunDLA10()) * Mkv + D) / C;
    const double R3 = ((1 + RunDLA5()) * Mkv * g + D) / C;

    const double wsfInForce = structureWSF != 0 ? structureWSF : r.WSF;
    const double w = wsfInForce / 100;
    int level = 4;
    if (r.TypeRestriction == 0 && w > R1) level = 1;
    else if (r.TypeRestriction < 2 && w > R2) level = 2;
    else if (w > R3) level = 3;
    const Restriction restriction = RestrictionOfCode(level);

    r.CheckKind = 1;
    r.WriteToLogFile("SPAN GROUP", i, 0);
    r.Log().Record({restriction.code, i, TwoDecimals(w), TwoDecimals(R1), TwoDecimals(R2), TwoDecimals(R3),
                    TwoDecimals(Mkv), wsfInForce, restriction.text, 1});
    if (restriction.code >= 2 && r.ShowRestrictionPrompt(restriction.text)) return Flow::EndStructure;
    // The Kavari train is laid out afresh when the group needs it again.
    Mkv = 0;
    return Flow::Go;
}

} // namespace orvex::analysis_detail
