// The check of a continuous structure after the beam solver has run over it: the solver
// output read back, the order of the passes, the girder spacing of a span and the
// ultimate pass against the sections' ultimate capacities.

#include "analysis/continuous_check.h"

#include "analysis/analysis_hooks.h"
#include "analysis/continuous_files.h"
#include "analysis/run_helpers.h"
#include "platform/record_file.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/structure.h"

#include <algorithm>
#include <cmath>

namespace orvex {

// Compares the moments the beam solver found with the capacities of a continuous structure and
// logs the restriction needed. A temporary ContinuousCheck does the work, so its stores and flags
// start fresh with each call. Run reads the solver text first, since the passes take their moments
// from it, then has them walk spans, sections and the two sides (1 for the largest moment, 2 for
// the smallest). The ultimate and serviceability passes fill the same stores one after the other,
// and a false return from either means the user quit.
void Result::ContinuousBeamCheck(int& PlanStatus) { analysis_detail::ContinuousCheck(*this).Run(PlanStatus); }

namespace analysis_detail {

namespace {
const char* const kRestriction[] = {"", "OK", "10 kph Edge", "5 kph Centre", "Overloaded"};
const char* const kStopCaption = "/ESC/Stop Analysis    /END/Go to Next Plan    /ENTER/Continue ";
} // namespace

// PlanStatus becomes kPlanGoOn only at the very end. A quit returns early with the caller's value
// untouched, without the closing equations or the copy of the solver output.
void ContinuousCheck::Run(int& PlanStatus)
{
    if (const int code = ReadSolverOutput(); code != kSolverOutputRead) {
        ReportSolverFailure(code, PlanStatus);
        return;
    }

    const int spans = r.NumSpans;
    for (auto* store : {&storedM1, &storedM2, &storedM3}) store->ReDim({{0, spans}, {0, r.NumSections}, {0, 2}});
    for (auto* store : {&heads, &setOneHeads}) store->ReDim({{0, spans}, {0, r.NumSections}, {0, 2}});
    for (int s = 1; s <= spans; ++s) spanOrder.push_back(s);
    for (int k = 1; k <= r.NumSections; ++k) sectionOrder.push_back(k);
    // Both orders turn round together so that sections follow the direction of travel: 3 spans of
    // 10 sections run from span 3, section 10 down to span 1, section 1.
    if (r.ReverseSpans == 1) {
        std::reverse(spanOrder.begin(), spanOrder.end());
        std::reverse(sectionOrder.begin(), sectionOrder.end());
    }
    eqS = Result::GetEqvGirdSpacing(1, r.PlanComments);
    if (eqS == 0) eqS = Result::GetEqvGirdSpacing(1, r.OwnComments2);
    r.GetVehicleReductionFactor(r.VRF, r.VRFNote);
    r.WriteMessageToLogFile(r.LogMessage = "KV Vehicle reduction factor (VRF) =" + PlainText(r.VRF));

    // A second capacity set that describes a second girder is checked in a pass of its own.
    const bool secondGirder = r.NumCapSets == 2 && !gPlan.SecondSetPurpose && r.SecondSetMirror == 1;
    const auto emptyHeads = [](BoundedArray<std::string, 3>& store) {
        store.ReDim({{0, store.Upper(0)}, {0, store.Upper(1)}, {0, 2}});
    };

    // HasUltimateCapacity picks the passes: 0 runs serviceability alone, 1 the ultimate pass alone
    // unless CheckWorkingStress is set, and other values run both.
    if (r.HasUltimateCapacity != 0) {
        set = 1;
        r.WriteToLogFile("ULTIMATE CHECK", 0, 0);
        if (!UltimatePass()) return;
        if (secondGirder) {
            // setOneHeads is left alone here: it keeps the first set's heads while the second set
            // refills heads.
            emptyHeads(heads);
            set = 2;
            r.WriteToLogFile("ULTIMATE CHECK - Capacity Set 2", 0, 0);
            if (!UltimatePass()) return;
        }
    }
    if (capacityFound) {
        // The ultimate moments must go out now, because the serviceability pass writes into the
        // same stores.
        WriteEnvelope(true);
        emptyHeads(heads);
        emptyHeads(setOneHeads);
    }
    if (r.CheckWorkingStress || r.HasUltimateCapacity != 1) {
        set = 1;
        if (!ServiceabilityPass()) return;
        if (secondGirder) {
            emptyHeads(heads);
            set = 2;
            if (!ServiceabilityPass()) return;
        }
    }

    // Both flags are false when the ultimate pass met no capacity and the serviceability pass,
    // which gives a span a row even without one, did not run.
    if (!capacityFound && !spanHasRow) {
        r.WriteToLogFile("SPAN GROUP", gPlan.NumSpans, 0);
        r.Log().Record({9, 1, 0, 0, 0, 0, 0, 0, "No Capacities", 0});
    } else if (serviceStored) {
        WriteEnvelope(false);
    }

    // Closing steps.
    if (!eqM1.empty()) {
        r.WriteMessageToLogFile(r.LogMessage = "---- Equations used to calculate Mcap, M1, M2, M3 ----");
        for (const std::string* equation : {&eqMcap, &eqM1, &eqM2, &eqM3}) r.WriteMessageToLogFile(*equation);
    }
    PlanStatus = kPlanGoOn;
    CopySolverOutput();
}

// Values go straight into r as they are read, so a failure part way can leave some of them filled;
// ReportSolverFailure clears them. Spans are placed by their order in the text, and the span
// numbers are passed over.
int ContinuousCheck::ReadSolverOutput()
{
    // The check runs only on the output of the solver run just made (the run stops before
    // it when there is none); the copy beside the envelope files is made from this text.
    if (!r.SolverOutputText) return kSolverOutputMissing;
    const std::filesystem::path output = NewTempFile(kSolverOutput);
    try {
        solverOutput = std::move(*r.SolverOutputText);
        RecordReader in(solverOutput, output);
        const std::vector<Field> titles = in.ReadRecord(6);
        gPlan.PlanNo = titles[0].text;
        gPlan.StructureName = titles[1].text;
        r.OutputTitle = titles[2].text;
        const std::vector<Field> status = in.ReadRecord(2);
        const bool withShears = Val(status[0].text) == 1;
        if (Val(status[1].text) != 0) return 31;

        const int spans = r.NumSpans, sections = r.NumSections;
        // Largest and smallest value at each result point of each span.
        const auto readBlock = [&](BoundedArray<double, 2>& largest, BoundedArray<double, 2>& smallest) {
            in.ReadLine(); // the block's heading
            // Indexed (section, span), the other way round from the (span, section, side) stores.
            largest.ReDim({{0, sections}, {0, spans}});
            smallest.ReDim({{0, sections}, {0, spans}});
            for (int s = 1; s <= spans; ++s) {
                in.ReadField(); // the span number
                for (int k = 1; k <= sections; ++k) {
                    largest(k, s) = in.Number();
                    smallest(k, s) = in.Number();
                }
            }
        };
        readBlock(r.MomentMax, r.MomentMin);
        r.ShearMax = {};
        r.ShearMin = {};
        r.Reaction.clear();
        if (withShears) {
            readBlock(r.ShearMax, r.ShearMin);
            in.ReadLine(); // "REACTIONS"
            // Slot 0 is unused and there is one support more than spans: 3 spans need 5 slots for
            // supports 1 to 4.
            r.Reaction.assign(static_cast<size_t>(spans) + 2, 0.0);
            for (int s = 1; s <= spans; ++s) {
                in.ReadField(); // the span number
                r.Reaction[s] = in.Number();
                in.Number();
                // A support shared by two spans ends with the value of the later span.
                r.Reaction[s + 1] = in.Number();
                in.Number();
            }
            shearsRead = true;
        }
    } catch (const FileOpenError&) {
        return kSolverOutputMissing;
    } catch (const RecordError&) {
        // An output the solver did not finish is no result to check against.
        return kSolverCalculationError;
    }
    return kSolverOutputRead;
}

// Clears the results so that no partial or earlier moments stay behind. PlanStatus changes only
// for missing output; after a calculation error the caller's value stands.
void ContinuousCheck::ReportSolverFailure(int code, int& PlanStatus)
{
    const std::string text = code == kSolverOutputMissing ? "ZELKOR2: No input data" : "ZELKOR2: Calculation error";
    r.WriteToLogFile(text, 0, code);
    if (r.StopAtRestricted == 1) {
        const std::string caption = text + "!   Press ESC to quit or ENTER to continue ";
        ProgressView().SetCaption(caption);
        MsgBox(caption, vbOKOnly);
    }
    r.MomentMax = {};
    r.MomentMin = {};
    r.ShearMax = {};
    r.ShearMin = {};
    r.Reaction.clear();
    if (code == kSolverOutputMissing) PlanStatus = kPlanSolverOutputMissing;
}

// Chooses S in this order: the second spacing where it applies, the span's own note, a spacing
// carried in eqS, then the first spacing. SpanNoteText and set must be in place before the call.
// If the comments give 2.4, only span 2 has a note, of 2.0, and no second spacing applies, spans 1
// to 3 get 2.4, 2.0 and 2.0, and span 4 its first spacing.
void ContinuousCheck::GirderSpacingStep(int span)
{
    S = 0;
    r.GirderSpacing = r.GirderSpacing1BySpan[span];
    const double second = r.GirderSpacing2BySpan[span];
    if (r.NumCapSets == 1 && second > 0) S = second;
    else if (gPlan.SecondSetPurpose && second > 0) S = second;
    if (S == 0) {
        // A spacing from the structure's comments serves the first such span; a span's own
        // note serves it and the span walked after it.
        if (eqS > 0) S = eqS;
        eqS = Result::GetEqvGirdSpacing(set, r.SpanNoteText);
        if (eqS > 0) S = eqS;
    }
    if (S == 0) S = r.GirderSpacing;
}

// DLAfactor writes through the reference straight into the cache. The mark for "not looked up" is
// -1, so an allowance of 0 counts as found.
double ContinuousCheck::SpanDLA(int span)
{
    if (spanDLA.empty()) spanDLA.assign(static_cast<size_t>(r.NumSpans) + 1, -1.0);
    double& dla = spanDLA.at(static_cast<size_t>(span));
    if (dla < 0) {
        // The span's own group, where its allowance is kept.
        double unused = 0;
        r.DLAfactor(r.GroupOfSpan[span], r.SpanLengthBySpan[span], false, dla, unused);
    }
    return dla;
}

// ShowRestrictionPrompt answers true for quit, hence the negation. Setting spanHasRow holds back
// the span's OK row.
bool ContinuousCheck::RestrictedRow(int span, const std::string& restriction)
{
    spanHasRow = true;
    r.WriteToLogFile("SPAN GROUP", span, 0);
    return !r.ShowRestrictionPrompt(restriction);
}

void ContinuousCheck::StoreHead(int span, int section, int side, int code, const std::string& restriction,
                                bool setOneToo)
{
    // "10 kph Edge" becomes "10 kph" and "Overloaded" becomes "Overload", which a cut at 6 would
    // spoil.
    const std::string head = restriction.substr(0, code >= 4 ? 8 : 6);
    heads(span, section, side) = head;
    if (setOneToo) setOneHeads(span, section, side) = head;
}

// The slot does not tell capacity sets apart, so a pass for the second set replaces the first
// set's moments.
void ContinuousCheck::StoreMoments(int span, int section, int side, double M1, double M2, double M3)
{
    storedM1(span, section, side) = M1;
    storedM2(span, section, side) = M2;
    storedM3(span, section, side) = M3;
}

void ContinuousCheck::Overloaded(int code, const char* caption)
{
    if (code == 4 && r.StopAtRestricted == 1) ProgressView().SetCaption(caption);
}

bool ContinuousCheck::UltimatePass()
{
    for (const int span : spanOrder) {
        r.SpanLength = r.SpanLengthBySpan[span];
        r.SpanNoteText = Trim(r.SpanNotesBySpan[span] + "  " + r.VRFNote);
        DLA1 = SpanDLA(span);
        GirderSpacingStep(span);
        r.CheckKind = 2;
        spanHasRow = false;

        for (const int section : sectionOrder) {
            for (int side = 1; side <= 2; ++side) {
                const double cap =
                    set == 1 ? r.UltCapBySpan(side, section, span) : r.UltCapBySpan2(side, section, span);
                if (cap == 0) continue;
                capacityFound = true;
                const double Mkv = side == 1 ? r.MomentMax(section, span) : r.MomentMin(section, span);
                double M1 = 0, M2 = 0, M3 = 0, K = 1, LF = r.ULF;
                r.CalcFactoredVals(M1, M2, M3, Mkv, K, LF, DLA1, S);
                // The second set can serve the 5 kph centre case alone; where it has no value, the
                // first set's capacity stands in.
                double cap5 = cap;
                if (set == 1 && r.NumCapSets == 2 && gPlan.SecondSetPurpose &&
                    r.UltCapBySpan2(side, section, span) != 0)
                    cap5 = r.UltCapBySpan2(side, section, span);

                // Tries the mildest case first; TypeRestriction 1 starts at M2 and 2 at M3. With
                // type 0, cap 1000, M1 1200 and M2 950 the code is 2, "10 kph Edge". Magnitudes
                // are compared because hogging values are negative, and a moment equal to the
                // capacity does not pass.
                int code = 4;
                if (r.TypeRestriction == 0 && std::fabs(cap) > std::fabs(M1)) code = 1;
                else if (r.TypeRestriction < 2 && std::fabs(cap) > std::fabs(M2)) code = 2;
                else if (std::fabs(cap5) > std::fabs(M3)) code = 3;
                const std::string restriction = kRestriction[code];
                if (code >= 2) {
                    if (!RestrictedRow(span, restriction)) return false;
                    r.Log().Record({code, section, Format(cap, "0.00"), Format(cap5, "0.00"), Format(M1, "0.00"),
                                    Format(M2, "0.00"), Format(M3, "0.00"), 0, restriction, set});
                    StoreHead(span, section, side, code, restriction, set == 1);
                }
                StoreMoments(span, section, side, M1, M2, M3);
                Overloaded(code, kStopCaption);
            }
        }
        // Held back while no capacity has been met; otherwise a structure without one could log OK
        // and then "No Capacities".
        if (!spanHasRow && capacityFound) {
            r.WriteToLogFile("SPAN GROUP", span, 0);
            r.Log().Record({1, 0, 0, 0, 0, 0, 0, 0, "OK", set});
        }
        if (!ShearsAndReactions(span)) return false;
    }
    return true;
}

} // namespace analysis_detail
} // namespace orvex
