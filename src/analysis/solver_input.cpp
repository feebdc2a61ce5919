// The beam solver's input file "ZELKOR.INP" for the current continuous structure and the
// vehicle the run's axle tables hold: the Kavari vehicle, or a design or legal vehicle
// while its envelope is made. On the way the span groups are expanded into single spans,
// which the continuous check reads afterwards.

#include "analysis/continuous_files.h"
#include "analysis/result.h"
#include "beam_solver/zelkor.h"
#include "platform/atomic_file.h"
#include "platform/vb_format.h"
#include "store/comment_codes.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/settings.h"
#include "store/structure.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <tuple>

namespace orvex {

using namespace analysis_detail;

bool Result::SpanCountsAgree() const
{
    // Groups are numbered from 1, so the table must hold one element more than there are groups.
    if (gPlan.NumSpans < 1 || gPlan.NumGroups < 1 || static_cast<size_t>(gPlan.NumGroups) >= gSpanGroups.size())
        return false;
    int spans = 0;
    for (int g = 1; g <= gPlan.NumGroups; ++g) {
        const int n = gSpanGroups[static_cast<size_t>(g)].NumSpans;
        // A negative count could hide a surplus elsewhere: groups of 6 and -1 would add up to a
        // plan of 5 spans.
        if (n < 0) return false;
        spans += n;
    }
    return spans == gPlan.NumSpans;
}

namespace {

double ModulusOf(int material)
{
    // One modulus serves the whole structure, in MPa; a material code outside 1 to 4 gets 30000.
    switch (material) {
    case 1: return 35000;  // prestressed concrete
    case 2: return 31000;  // reinforced concrete
    case 3: return 200000; // steel
    case 4: return 12000;  // timber
    default: return 30000;
    }
}

// Only the text is put in upper case, so the mark looked for must be given in upper case.
bool Holds(const std::string& text, const char* what) { return UCase(text).find(what) != std::string::npos; }

// The inertia points of one span: its ends and both ends of every change of the second
// moment, between which the solver interpolates.
std::vector<std::tuple<int, double, double>> InertiaPoints(int span, double L, const std::vector<double>& I)
{
    // With 5 sections on 8 m and values 10, 10, 10, 20, 20 the points are (0, 10), (4, 10), (6,
    // 20) and (8, 20). The value then changes only between 4 and 6 m; without the point at 4 the
    // solver would slope it from the start of the span.
    const int n = static_cast<int>(I.size()) - 1; // sections 1 to n
    const auto x = [&](int k) { return (k - 1) * L / (n - 1); };
    std::vector<std::tuple<int, double, double>> points;
    bool changes = false;
    for (int k = 2; k <= n; ++k)
        if (I[k] != I[k - 1]) changes = true;
    points.emplace_back(span, 0.0, I[1]);
    if (changes) {
        for (int k = 2; k <= n - 1; ++k) {
            if (I[k] == I[k - 1]) continue;
            // The end of the stretch of equal values before the change.
            if (k >= 3 && I[k - 1] == I[k - 2]) points.emplace_back(span, x(k - 1), I[k - 1]);
            points.emplace_back(span, x(k), I[k]);
        }
        // The loop stops at section n - 1, so a change into the last section is handled here. If
        // section n - 1 itself differed from the one before, the loop has already added it.
        if (n >= 3 && I[n] != I[n - 1] && I[n - 1] == I[n - 2]) points.emplace_back(span, x(n - 1), I[n - 1]);
    }
    points.emplace_back(span, L, I[n]);
    return points;
}

std::string Quoted(const std::string& text) { return WriteRecord({text}); }

} // namespace

void Result::CreateZELKORfile()
{
    // The tables below are sized by the plan's span count but filled by walking the groups, so a
    // mismatch would write past their end or leave spans empty.
    if (!SpanCountsAgree())
        throw std::runtime_error("The span groups of structure " + gPlan.PlanNo + " do not hold its " +
                                 std::to_string(gPlan.NumSpans) + " spans.");
    NumSpans = gPlan.NumSpans;
    const int spans = NumSpans;
    const int sections = NumSections;
    const size_t bySpan = static_cast<size_t>(spans) + 1;

    // Everything by span is rebuilt on each call, since an envelope run comes through here too
    // with another vehicle in the axle tables. Element 0 stays unused.
    SpanLengthBySpan.assign(bySpan, 0.0);
    GirderSpacing1BySpan.assign(bySpan, 0.0);
    GirderSpacing2BySpan.assign(bySpan, 0.0);
    SpanNotesBySpan.assign(bySpan, std::string());
    RecordNotesBySpan.assign(bySpan, std::string());
    SpanCommentsBySpan.assign(bySpan, std::string());
    SpanCommentsBySpan2.assign(bySpan, std::string());
    GroupOfSpan.assign(bySpan, 0);
    // Indexed by side, section and span. In a design envelope side 1 holds the largest moments and
    // side 2 the smallest.
    for (auto* table : {&UltCapBySpan, &OverloadCapBySpan, &WorkingCapBySpan, &UltCapBySpan2, &OverloadCapBySpan2,
                        &WorkingCapBySpan2})
        table->ReDim({{0, 2}, {0, sections}, {0, spans}});
    std::vector<std::vector<double>> secondMoment(bySpan, std::vector<double>(static_cast<size_t>(sections) + 1, 0.0));
    const int axles = std::max(NumAxles, 0);
    AxleGap.assign(static_cast<size_t>(axles) + 1, 0.0);
    AxleLoadKN.assign(static_cast<size_t>(axles) + 1, 0.0);
    std::vector<int> dropIns;
    int shearFlag = 0;
    double totalLength = 0;

    // The design vehicle's envelope stands in for the overload capacities of a structure
    // without capacities once it has been made.
    const bool designEnvelope = !HasContCapacities && DesignEnvelopeBySpan && ContOverloadCap.Upper(1) >= sections &&
                                ContOverloadCap.Upper(2) >= spans;
    const bool secondSet = NumCapSets > 1 && SecondSetMirror == 1;

    int s = 0;
    for (int g = 1; g <= gPlan.NumGroups; ++g) {
        const SpanGroup& group = gSpanGroups.at(static_cast<size_t>(g));
        for (int j = 1; j <= group.NumSpans; ++j) {
            // Added once per span, not per group. The length sets the vehicle's step: 60 m over 3
            // spans at 50 increments a span gives 60 / 150 = 0.4 m.
            totalLength += group.SpanLength;
            ++s;
            // Groups of 2 and 1 spans give 1, 1, 2 here. CalcDesignVehMoments uses this to find
            // the group whose allowance applies to a span.
            GroupOfSpan[s] = g;
            SpanLengthBySpan[s] = group.SpanLength;
            GirderSpacing1BySpan[s] = group.GirderSpacing1;
            GirderSpacing2BySpan[s] = group.GirderSpacing2;
            SpanNotesBySpan[s] = GroupNotes.at(g);
            RecordNotesBySpan[s] = group.Notes;
            SpanCommentsBySpan[s] = GroupComments.at(g);
            if (NumCapSets == 2 && gPlan.TypeSupport != 1 && static_cast<size_t>(s) < GroupComments2.size())
                SpanCommentsBySpan2[s] = GroupComments2[s];
            const std::string& notes = GroupNotes.at(g);
            const std::string& comments = GroupComments.at(g);
            if (ReadsCapacityCode(notes) || ReadsCapacityCode(comments)) shearFlag = 1;
            if (Holds(notes, "[DI]")) dropIns.push_back(s);
            for (int k = 1; k <= sections; ++k) {
                for (int side = 1; side <= 2; ++side) {
                    UltCapBySpan(side, k, s) = ContUltimateCap(side, k, g);
                    WorkingCapBySpan(side, k, s) = ContWorkingCap(side, k, g);
                    // Capacities of the structure are held by group, but a design envelope is
                    // stored by span, so the two are read with different last indexes. With
                    // neither, the overload capacity is 0.
                    if (HasContCapacities) OverloadCapBySpan(side, k, s) = ContOverloadCap(side, k, g);
                    else OverloadCapBySpan(side, k, s) = designEnvelope ? ContOverloadCap(side, k, s) : 0.0;
                    if (secondSet) {
                        UltCapBySpan2(side, k, s) = ContUltimateCap2(side, k, g);
                        WorkingCapBySpan2(side, k, s) = ContWorkingCap2(side, k, g);
                        OverloadCapBySpan2(side, k, s) = ContOverloadCap2(side, k, g);
                    }
                }
                secondMoment[s][k] = ContIx(k, g);
            }
        }
    }

    for (int j = 1; j <= axles; ++j) {
        // AxleSpacing counts from the axle before, AxleGap to the axle after, hence the shift by
        // one: spacings of 3 and 1.2 m at axles 2 and 3 become gaps 1 and 2, and the last axle
        // keeps 0.
        if (j < axles) AxleGap[j] = AxleSpacing.at(j + 1);
        // The modified table may be shorter than the plain one, and a missing or 0 entry falls
        // back to the plain load. For an envelope PutVehicle fills both tables alike, so the
        // choice makes no difference there.
        const double modified = j < static_cast<int>(ModifiedAxleLoad.size()) ? ModifiedAxleLoad[j] : 0.0;
        AxleLoadKN[j] = 9.8 * (UseReducedLoads && GirderBridge && modified != 0 ? modified : AxleLoad.at(j));
    }
    ModulusE = ModulusOf(TypeMaterial);
    // ReverseSpans is set by ValidatePlanData, so the direction is only right after that has run
    // for the structure.
    const int direction = ReverseSpans == 0 ? 2 : 3;
    // Steps per span times spans, in full: a large setting must not wrap round.
    const int64_t steps = static_cast<int64_t>(gDefaults.NumVehMovementIncs) * spans;
    // A setting of no steps gives no increment, which the solver refuses.
    const double increment = steps > 0 ? totalLength / static_cast<double>(steps) : 0.0;

    // Gives the code of the support at the start of a span; the last support is written apart. A
    // drop-in span marks both its ends, so span 2 of 3 gives "H" at supports 2 and 3, and this
    // goes before the other marks.
    const auto supportCode = [&](int span) -> std::string {
        const auto dropIn = [&](int k) { return std::find(dropIns.begin(), dropIns.end(), k) != dropIns.end(); };
        if (dropIn(span) || dropIn(span - 1)) return "H";
        if (span == 1 && Holds(SpanNotesBySpan[1], "[CL]")) return "C";
        // Both spans meeting at the support must carry their mark; one alone leaves "N".
        if (span > 1 && Holds(SpanNotesBySpan[span], "[HL]") && Holds(SpanNotesBySpan[span - 1], "[HR]")) return "H";
        return "N";
    };

    TextLines f;
    f.WriteRecordLine({gPlan.PlanNo, gPlan.StructureName, gJobID.KVNumber, gJobID.KVVDescription + "  (No Impact)",
                       gJobID.ProcessedBy, ""});
    f.WriteRecordLine({shearFlag, WriteField::Bare("")});
    f.WriteLine(Quoted("Screen Location & Color Code to Display Vehicle Position (not needed in ORVEX)"));
    f.WriteRecordLine({0, 0, 0});
    f.WriteLine(Quoted("CONSTANT DATA  (Spans, Total Sectns, Span Length, Sectns/Span)"));
    f.WriteRecordLine({spans, sections * spans});
    // The second figure leaves out both end sections: 21 sections have 19 between the ends.
    for (int k = 1; k <= spans; ++k) f.WriteRecordLine({SpanLengthBySpan[k], sections - 2});
    f.WriteLine(Quoted("RESULT POINTS  (Start, Intermediate & End Points per Span)"));
    for (int k = 1; k <= spans; ++k) {
        // Fractions of the span at the same even spacing as the inertia sections: 5 sections give
        // 0, .25, .5, .75 and then 1, which is written by itself because its line ends without a
        // comma.
        for (int p = 1; p <= sections - 1; ++p)
            f.WriteLine(StrText(static_cast<double>(p - 1) / (sections - 1)) + " ,");
        f.WriteLine(StrText(1) + " ");
    }
    f.WriteLine(Quoted("STAGE DETAILS  (E, Support Type, Vert Spring Stiffness, Rotational Stiffness)"));
    for (int k = 1; k <= spans; ++k) f.WriteRecordLine({ModulusE, supportCode(k), 0, 0});
    // There is one support more than there are spans, and this last one carries no modulus, as no
    // span follows it.
    f.WriteRecordLine({Holds(SpanNotesBySpan[spans], "[CR]") ? "C" : "N", 0, 0});
    f.WriteLine(Quoted("MOMENT of INERTIA DETAILS  (Span, Dist, I - mm4x10^6)"));
    for (int k = 1; k <= spans; ++k)
        for (const auto& [span, x, I] : InertiaPoints(k, SpanLengthBySpan[k], secondMoment[k]))
            f.WriteRecordLine({span, x, I});
    // The number of inertia points varies with the changes found and is not written anywhere.
    // Spans count from 1, so a row with span 0 cannot be mistaken for a point.
    f.WriteRecordLine({0, 0, 0});
    f.WriteLine(Quoted("LOADING DATA"));
    f.WriteLine(Quoted("Impact Factors  (Span, Impact %, No of varying Distn Factors)"));
    // Impact stays 0 so that the moments come back without allowance; CalcDesignVehMoments
    // multiplies its own in afterwards, and a figure here would count it twice.
    for (int k = 1; k <= spans; ++k) f.WriteRecordLine({k, 0, 0});
    f.WriteLine(Quoted("Start & Finish Positions  (Start & End Spans & Positions)"));
    f.WriteRecordLine({1, 0, spans, SpanLengthBySpan[spans]});
    f.WriteLine(Quoted("Vehicle Data  (Axles, Dirn, Increment, Load Multiplier, Varying DF Factor)"));
    // The load multiplier is 1 because any vehicle factor is already in the axle loads.
    f.WriteRecordLine({axles, direction, increment, 1, 0});
    f.WriteLine(Quoted("Axle Loading Data  (Load-kN  Spacing-m)"));
    for (int j = 1; j <= axles; ++j) f.WriteRecordLine({AxleLoadKN[j], j < axles ? AxleGap[j] : 0.0});
    // Kept as written: the solver is handed the same text instead of reading the file back.
    SolverInputText = f.Text();
    const std::filesystem::path file = NewTempFile(kSolverInput);
    try {
        // A failed write stops the structure with an error that names the file, although the text
        // for the solver is already held in memory.
        WriteWorkingFile(file, SolverInputText);
    } catch (const std::exception& e) {
        throw std::runtime_error("The beam solver input " + file.string() + " could not be written (" + e.what() +
                                 ").");
    }
}

void Result::RunSolver()
{
    // CreateZELKORfile must have run first for the same vehicle, since its text is what is solved.
    // Failure is told only by an empty SolverOutputText, which callers must test before reading
    // it.
    try {
        SolverOutputText = RunZelkorOn(TempFolder(), SolverInputText).text;
    } catch (const std::exception&) {
        // A run that failed before its output was complete has left none: the caller
        // reports the missing solver output.
        SolverOutputText.reset();
    }
}

void Result::RemoveSolverFiles(bool keepInput)
{
    // An envelope run calls this once it has taken the output into memory, so removing the file
    // loses nothing it still needs.
    RemoveWorkingFile(NewTempFile(kSolverOutput));
    if (!keepInput) RemoveWorkingFile(NewTempFile(kSolverInput));
}

} // namespace orvex
