// The simply supported check of a structure: for each span group, in the order the
// vehicle crosses them, the Kavari vehicle's largest moment on the span, factored for
// the three check levels and compared with the group's ultimate capacity and with its
// serviceability capacity (or, where it has none, with its design vehicle), then the
// shear and reaction capacities its notes give.

#include "analysis/simple_check.h"

#include "analysis/analysis_hooks.h"
#include "analysis/run_helpers.h"
#include "beam_solver/zelkor.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/factor_tables.h"
#include "store/comment_codes.h"
#include "store/helpers.h"
#include "store/settings.h"
#include "store/structure.h"

#include <cmath>
#include <utility>

namespace orvex {

using analysis_detail::SimpleSupportedCheck;

void Result::SimpleAnalysis(int& PlanStatus)
{
    try {
        SimpleSupportedCheck(*this).Run(PlanStatus);
    } catch (const FactorTableError& e) {
        // A factor table that has become unusable since the run began (it was checked
        // before): the structure is reported unassessed, under its heading so that the
        // log stays readable, and the run goes on.
        WriteToLogFile(e.what(), 0, 20);
    }
}

namespace analysis_detail {

namespace {

// The simply supported capacities of a group and set; none for a structure that holds
// no simply supported capacities (a K-factor record of another support type).
SSCapacity SSCapacityOf(int group, int set)
{
    if (gSSCapacities.Empty() || group < gSSCapacities.Lower(0) || group > gSSCapacities.Upper(0)) return {};
    return gSSCapacities(group, set);
}

} // namespace

Restriction RestrictionOfCode(int code)
{
    switch (code) {
    case 1: return {1, "OK"};
    case 2: return {2, "10 kph Edge"};
    case 3: return {3, "5 kph Centre"};
    default: return {4, "Overloaded"};
    }
}

void SimpleSupportedCheck::Run(int& PlanStatus)
{
    int first = 1, last = gPlan.NumGroups, step = 1;
    if (r.ReverseSpans == 1) {
        SwapValues(first, last);
        step = -1;
    }
    eqS = Result::GetEqvGirdSpacing(1, r.PlanComments);
    if (eqS == 0) eqS = Result::GetEqvGirdSpacing(1, r.OwnComments2);
    FindStructureWSF();
    r.GetVehicleReductionFactor(r.VRF, r.VRFNote);

    if (gPlan.NumGroups < 1) return;
    for (int group = first;; group += step) {
        if (SpanGroup(group, PlanStatus) == Flow::EndStructure) return;
        if (group == last) break;
    }
}

Flow SimpleSupportedCheck::SpanGroup(int group, int& PlanStatus)
{
    i = group;
    ProgressView().SetLabel("lblSpanGroup", "Span Group " + PlainText(i));
    L = static_cast<size_t>(i) < gSpanGroups.size() ? gSpanGroups[static_cast<size_t>(i)].SpanLength : 0.0;
    r.SpanNoteText = Trim(At(r.GroupNotes, i) + "  " + r.VRFNote);
    r.SpanLength = L;
    set = 1;
    // A group without a length ends the structure: it and the groups after it are not checked.
    if (L == 0) return Flow::EndStructure;

    Mkv = 0;
    E = 0;
    r.GirderSpacing = At(r.GirderSpacing1, i);
    ChooseSpacingFor5kph();

    source = ShearSource::None;
    if (ReadsCapacityCode(At(r.GroupNotes, i))) source = ShearSource::GroupNotes;
    // The structure's two comments are read apart, each as the read of the structures judged
    // it: a word at the end of one never runs into an "=" at the start of the other.
    if (ReadsCapacityCode(r.PlanComments) || ReadsCapacityCode(r.OwnComments2)) source = ShearSource::StructureComments;
    shearsFound = false;
    shears = {};

    spanCode.clear();
    K = r.KFactorMode == 1 ? At(r.GroupKFactor, i) : 1;

    if (UltimateCheck() == Flow::EndStructure) return Flow::EndStructure;
    const SSCapacity caps = SSCapacityOf(i, 1);
    if (!(caps.Ultimate != 0 && !r.CheckWorkingStress)) {
        if (caps.Overload != 0 && (caps.WorkingStress != 0 || r.WSF >= gDefaults.workingoverstress)) {
            if (ServiceabilityCheck() == Flow::EndStructure) return Flow::EndStructure;
        } else if (RatioCheck(PlanStatus) == Flow::EndStructure) {
            return Flow::EndStructure;
        }
    }
    if (source != ShearSource::None) return ShearAndReactionChecks();
    return Flow::Go;
}

void SimpleSupportedCheck::ChooseSpacingFor5kph()
{
    const double spacing2 = At(r.GirderSpacing2, i);
    if (spacing2 > 0 && gPlan.SecondSetPurpose) E = spacing2;
    else if (spacing2 > 0 && r.NumCapSets == 1) E = spacing2;
    if (E == 0) {
        // The spacing found last serves this group unless its own notes give one; so the
        // structure's value serves the first group that comes here, and a group's value
        // the next group as well.
        if (eqS > 0) E = eqS;
        eqS = Result::GetEqvGirdSpacing(set, At(r.GroupNotes, i));
        if (eqS > 0) E = eqS;
    }
    if (E == 0) E = r.GirderSpacing;
}

void SimpleSupportedCheck::FindKavariEffects()
{
    const KavariAxles vehicle{r.NumAxles, r.AxleLoad, r.AxleSpacing, r.AxleWidth, r.ModifiedAxleLoad};
    static const std::vector<CurvePoint> kNoTable;
    const std::vector<CurvePoint>& ntTable = r.TypeGirder == kNTGirderType ? r.RunNTTable() : kNoTable;
    const AxleTrain train =
        LayOutKavariTrain(vehicle, r.UseReducedLoads, spanCode, r.GirderSpacing, r.TypeGirder, ntTable);
    Mkv = LargestMoment(train, L);
    if (source != ShearSource::None) {
        shears = EndShears(train, L);
        shearsFound = true;
    }
}

Restriction SimpleSupportedCheck::MomentRestriction(double cap, double cap5, double M1, double M2, double M3) const
{
    // A forced restriction caps the best result; a capacity equal to the moment fails.
    if (r.TypeRestriction == 0 && std::fabs(cap) > std::fabs(M1)) return RestrictionOfCode(1);
    if (r.TypeRestriction < 2 && std::fabs(cap) > std::fabs(M2)) return RestrictionOfCode(2);
    if (std::fabs(cap5) > std::fabs(M3)) return RestrictionOfCode(3);
    return RestrictionOfCode(4);
}

Flow SimpleSupportedCheck::UltimateCheck()
{
    while (std::fabs(At(r.SSUltimateCap, i)) > 0) {
        r.WriteToLogFile(set == 1 ? "ULTIMATE CHECK" : "ULTIMATE CHECK - Capacity Set 2", 0, 0);
        double DLA1 = 0, unused = 0;
        r.DLAfactor(i, L, false, DLA1, unused);
        if (Mkv == 0) FindKavariEffects();
        double M1 = 0, M2 = 0, M3 = 0;
        double lf = r.ULF;
        r.CalcFactoredVals(M1, M2, M3, Mkv, K, lf, DLA1, E);

        double cap = At(r.SSUltimateCap, i);
        double cap5 = cap;
        if (set == 1 && r.NumCapSets == 2 && gPlan.SecondSetPurpose && At(r.SSUltimateCap2, i) != 0)
            cap5 = At(r.SSUltimateCap2, i);
        if (set == 2) cap = cap5 = At(r.SSUltimateCap2, i);

        const Restriction restriction = MomentRestriction(cap, cap5, M1, M2, M3);
        if (restriction.code == 4 && gDefaults.Stop) {
            double rounded = 0;
            Result::RationalizeMoment(M3, rounded);
            MsgBox("OVERLOAD!  (Muc =" + GeneralText(cap5) + "    Mcalc =" + GeneralText(rounded) + ")", vbOKOnly);
        }
        r.CheckKind = 2;
        r.WriteToLogFile("SPAN GROUP", i, 0);
        r.Log().Record({restriction.code, i, TwoDecimals(cap), TwoDecimals(cap5), TwoDecimals(M1), TwoDecimals(M2),
                        TwoDecimals(M3), 0, restriction.text, set});
        if (restriction.code >= 2 && r.ShowRestrictionPrompt(restriction.text)) return Flow::EndStructure;

        const double secondSet = r.NumCapSets == 2 && r.SecondSetMirror == 1 ? At(r.SSUltimateCap2, i) : 0.0;
        if (SecondSetStep(secondSet)) break;
    }
    return Flow::Go;
}

Flow SimpleSupportedCheck::ServiceabilityCheck()
{
    while (std::fabs(SSCapacityOf(i, 1).Overload) > 0) {
        r.WriteToLogFile(set == 1 ? "SERVICEABILITY CHECK" : "SERVICEABILITY CHECK - Capacity Set 2", 0, 0);
        const double wk1 = SSCapacityOf(i, 1).WorkingStress;
        const SSCapacity inForce = SSCapacityOf(i, set);
        const SSCapacity second = SSCapacityOf(i, 2);
        const bool secondFor5kph = set == 1 && second.Overload != 0 && r.NumCapSets == 2 && gPlan.SecondSetPurpose;
        double cap5 = 0;
        if (r.WSF == 140 || r.WSF == gDefaults.workingoverstress) {
            r.WorkingCapacity = inForce.Overload;
            cap5 = secondFor5kph ? second.Overload : r.WorkingCapacity;
        } else if (!(wk1 > 0)) {
            // No working stress capacity to scale from: the level has no row.
            return Flow::Go;
        } else {
            // A straight line through the working stress capacity at 100 % and the
            // overload capacity at 140 %, beyond that range as well.
            const auto scaled = [this](const SSCapacity& c) {
                return c.WorkingStress + (c.Overload - c.WorkingStress) * (r.WSF - 100) / 40;
            };
            r.WorkingCapacity = scaled(inForce);
            cap5 = secondFor5kph ? scaled(second) : r.WorkingCapacity;
        }
        const double cap = r.WorkingCapacity;

        if (Mkv == 0) FindKavariEffects();
        double DLA1 = 0, unused = 0;
        r.DLAfactor(i, L, false, DLA1, unused);
        double M1 = 0, M2 = 0, M3 = 0;
        double lf = 1;
        r.CalcFactoredVals(M1, M2, M3, Mkv, K, lf, DLA1, E);

        const Restriction restriction = MomentRestriction(cap, cap5, M1, M2, M3);
        r.CheckKind = 0;
        r.WriteToLogFile("SPAN GROUP", i, 0);
        if (restriction.code >= 2 && r.ShowRestrictionPrompt(restriction.text)) return Flow::EndStructure;
        r.Log().Record({restriction.code, i, TwoDecimals(r.WorkingCapacity), TwoDecimals(cap5), TwoDecimals(M1),
                        TwoDecimals(M2), TwoDecimals(M3), r.WSF, restriction.text, set});

        const double secondSet = r.NumCapSets == 2 && r.SecondSetMirror == 1 ? second.Overload : 0.0;
        if (SecondSetStep(secondSet)) break;
    }
    return Flow::Go;
}

bool SimpleSupportedCheck::SecondSetStep(double secondSetCapacity)
{
    if (set == 1 && r.NumCapSets == 2 && r.SecondSetMirror == 1 && !gPlan.SecondSetPurpose && secondSetCapacity > 0) {
        savedGirderSpacing = r.GirderSpacing;
        savedE = E;
        set = 2;
        const double spacing2 = At(r.GirderSpacing2, i);
        r.GirderSpacing = spacing2 != 0 ? spacing2 : At(r.GirderSpacing1, i);
        E = r.GirderSpacing;
        eqS = Result::GetEqvGirdSpacing(2, At(r.GroupNotes, i));
        if (eqS > 0) E = eqS;
        return false;
    }
    if (set == 2) {
        r.GirderSpacing = savedGirderSpacing;
        E = savedE;
        set = 1;
    }
    return true;
}

} // namespace analysis_detail
} // namespace orvex
