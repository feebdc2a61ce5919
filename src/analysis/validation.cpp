// Before a structure is checked for moments: the direction in which the vehicle crosses
// it, its carriageway, its forced restriction, and the vehicle's height and width
// against its clearance and barrier width.

#include "analysis/result.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/structure.h"

namespace orvex {

void Result::ValidatePlanData()
{
    ReverseSpans = 0;
    PlanStatus = kPlanGoOn;

    std::string spanOneNode = Span1Node;
    if (spanOneNode.size() == 1) spanOneNode = "00" + spanOneNode;
    else if (spanOneNode.size() == 2) spanOneNode = "0" + spanOneNode;

    std::string carriageway;
    if (RouteNumber == "NA") {
        // Not a standard route: the structure is taken in the direction of the pass.
        if (!gJobOptions.ForwardPass) ReverseSpans = 1;
    } else if (spanOneNode != FromNode) {
        ReverseSpans = 1;
        if (TypeCW == 2) {
            PlanStatus = kPlanSkip;
            carriageway = kLeftCarriagewayIgnored;
        }
    } else if (TypeCW == 3) {
        PlanStatus = kPlanSkip;
        carriageway = kRightCarriagewayIgnored;
    }
    if (PlanStatus == kPlanSkip) {
        WriteToLogFile("NEXT PLAN", 0, 0);
        WriteToLogFile(carriageway, 0, 18);
        return;
    }

    if (KFactorMode == 1)
        PlanComments2 = PlanComments2.empty() ? "K-Factor Analysis" : PlanComments2 + "  [K-Factor Analysis]";
    WriteToLogFile("NEXT PLAN", 0, 0);

    const std::string title = "Structure No:  " + gPlan.PlanNo;
    if (TypeRestriction == 8) {
        MsgBox(std::string("NOTE!  An analysis for this structure will not be done.") + vbCrLf +
                   "A Force Restriction (<Bypass>) was encountered.",
               vbOKOnly, title);
        WriteToLogFile("Bypass Analysis", 0, 18);
        PlanStatus = kPlanSkip;
    } else if (TypeRestriction == 9) {
        const int answer = MsgBox("WARNING!  This structure has an absolute restriction on it.  "
                                  "Do you wish to terminate this run?",
                                  vbYesNo, title);
        if (answer != vbNo) {
            StopAnalysis = true;
            StopReason = "the run was ended at structure " + gPlan.PlanNo + ", which has an absolute restriction";
            return;
        }
        PlanStatus = kPlanSkip;
        WriteToLogFile("Absolute Restriction", 0, 19);
    }
    if (PlanStatus == kPlanSkip || PlanStatus == kPlanEndOfPass) return;

    // One clearance of the vehicle: exceeded, a restriction (prompted, then recorded);
    // passed on a clearance-only structure, "OK". False when the user quit at the prompt.
    const auto clearance = [this](double vehicle, double structure, const std::string& what, int code, int status) {
        if (vehicle <= 0 || structure <= 0) return true;
        if (vehicle > structure) {
            CountVisit();
            const std::string text = what + GeneralText(structure) + "m";
            if (ShowRestrictionPrompt(text)) return false;
            PlanStatus = status;
            WriteToLogFile(text, 0, code);
        } else if (TypeRestriction == 3) {
            WriteToLogFile("OK", 0, 12);
        }
        return true;
    };
    if (!clearance(OverallHeight, gPlan.VertClearance, "OVERHEAD RESTRICTION ", 10, kPlanOverheadRestriction)) return;
    if (PlanStatus == kPlanOverheadRestriction) return; // over height: the width is not looked at
    if (!clearance(OverallWidth, BarrierWidth, "WIDTH RESTRICTION ", 11, kPlanWidthRestriction)) return;

    if (TypeRestriction == 3 && PlanStatus != kPlanWidthRestriction && PlanStatus != kPlanEndOfPass) {
        PlanStatus = kPlanSkip;
        CountVisit();
    }
    if (!PlanReady) WriteToLogFile("Incomplete data", 0, 13);
}

} // namespace orvex
