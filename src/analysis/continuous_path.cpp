// The continuous structure path: the design- and legal-vehicle envelopes a structure
// without capacities needs, the solver input, the solver run over the Kavari vehicle,
// the check, and the solver's working files removed afterwards.

#include "analysis/continuous_files.h"
#include "analysis/result.h"
#include "analysis/run_helpers.h"
#include "beam_solver/zelkor.h"
#include "platform/ui.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/structure.h"

namespace orvex {

using namespace analysis_detail;

namespace {

// The run stops at a structure whose data cannot be checked; the engineer is told which
// structure and why, so the data can be mended.
void ReportRunStopped(const std::string& reason)
{
    MsgBox("ERROR!  The analysis has been stopped at structure " + gPlan.PlanNo + ":" + vbCrLf + reason + vbCrLf +
               "Please correct the structure data and run the analysis again.",
           vbOKOnly | vbExclamation);
}

} // namespace

void Result::ContBeamAnalysis(int Dflag, double /*Glen*/, double /*Gspac*/, const std::string& /*Gcomnt*/,
                              const std::string& LName, const std::string& LNumb, int NPlans, int NSectns, int SLink,
                              int SPlan, int& Escflag)
{
    ReverseSpans = Dflag;
    LinkFullName = LName;
    LinkNumber = LNumb;
    NumPlansInLink = NPlans;
    NumSections = NSectns;
    CheckLinkIndex = SLink;
    CheckPlanPosition = SPlan;
    // The overload capacities are by group until a design-vehicle envelope replaces them.
    DesignEnvelopeBySpan = false;

    // Selected structures are crossed from span 1 on the forward pass.
    if ((LinkNumber == "YYYXXX" || LinkNumber == "XXXYYY") && gJobOptions.ForwardPass) ReverseSpans = 0;

    // Spans that the groups do not account for cannot be told apart.
    if (!SpanCountsAgree()) {
        WriteToLogFile("Invalid structure", 0, 21);
        return;
    }

    // The first group without a girder spacing that is marked "[B]" makes a box girder
    // or slab structure.
    GirderBridge = false;
    double total = 0;
    for (int g = 1; g <= gPlan.NumGroups; ++g) {
        const SpanGroup& group = gSpanGroups.at(static_cast<size_t>(g));
        total += group.SpanLength;
        if (group.GirderSpacing1 > 0) {
            GirderBridge = true;
        } else if (group.Notes.find("[B]") != std::string::npos) {
            GirderBridge = false;
            break;
        }
    }
    if (total == 0) {
        StopAnalysis = true;
        StopReason = "the analysis was stopped at structure " + gPlan.PlanNo + ": its span lengths add up to 0";
        ReportRunStopped("the span lengths of its span groups add up to 0.");
        return;
    }

    if (!HasContCapacities) {
        WriteMessageToLogFile(LogMessage = "This is a continuous bridge with no capacity data specified");
        WriteMessageToLogFile(LogMessage = GirderBridge ? "Girder bridge" : "Box girder/Slab type");
        if (Trim(DesignVehicle).empty()) {
            WriteMessageToLogFile(LogMessage = "A Design Vehicle has not been specified for this structure");
            StopAnalysis = true;
            StopReason = "the analysis was stopped at structure " + gPlan.PlanNo +
                         ": it has no moment capacities and no design vehicle";
            ReportRunStopped("it is a continuous structure without moment capacities, and no design vehicle is "
                             "specified for it to be compared with.");
            return;
        }
        CalcDesignVehMoments();
        if (DesignEnvelopeFailed) return;
        HasLegalEnvelope = false;
        if (!GirderBridge && !Trim(gPlan.LegalVehicle).empty()) {
            CalcLegalVehEnvelope();
            if (LegalEnvelopeFailed) return;
            HasLegalEnvelope = true;
        }
    }

    CreateZELKORfile();
    RunSolver();
    // The output the check reads is this structure's or none: never one held from before.
    struct OutputReleased {
        std::optional<std::string>& output;
        ~OutputReleased() { output.reset(); }
    } released{SolverOutputText};
    if (!SolverOutputText) {
        // The solver run just made left no output: a file of that name is not this
        // structure's (another program's in a shared folder, or one that could not be
        // removed), and is never read as if it were.
        WarnFileMissing(NewTempFile(kSolverOutput));
        WriteMessageToLogFile(LogMessage = "Problems were encountered in generating the KV Vehicle moment envelope");
        return;
    }
    ContinuousBeamCheck(Escflag);
    if (StopAnalysis) return;

    // Without an output to check, the input stays for a look at what the solver was given.
    RemoveSolverFiles(Escflag == 53);
    LegalEnvelope = {};
    ContOverloadCap = {};
    ContUltimateCap = {};
    ContWorkingCap = {};
    ContIx = {};
    DesignEnvelopeBySpan = false;
}

} // namespace orvex
