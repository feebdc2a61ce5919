// The serviceability pass of the continuous check: a structure with capacities against
// the working-stress capacity of the job's working stress factor, one without against
// its design vehicle's envelope by ratios, with the lane reduction factors of box girder
// and slab structures.

#include "analysis/continuous_check.h"
#include "analysis/continuous_files.h"
#include "analysis/run_helpers.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/settings.h"
#include "store/structure.h"
#include "store/comment_codes.h"

#include <algorithm>
#include <cmath>

namespace orvex::analysis_detail {

namespace {

// Checks moments at service load and logs the restriction needed. A structure with capacities goes
// through CapacityCheck, which compares moments with a capacity fitted to the job's factor; one
// without goes through RatioCheck, which divides them by the design vehicle's moment and compares
// the ratios with wsfRatio. PrepareRatioCheck must come before the first RatioCheck, as it sets
// the lane counts, lane factor and limit used there. Both checks leave their moments in the stores
// for the envelope, and a false return ends the pass because the user quit.
const char* const kRestriction[] = {"", "OK", "10 kph Edge", "5 kph Centre", "Overloaded"};
const char* const kLaneFactorFile = "Design Vehicle Lane Reduction Factors.txt";

} // namespace

bool ContinuousCheck::ServiceabilityPass()
{
    r.CheckKind = 0;
    r.CheckWorkingStress = true;
    r.WriteToLogFile(set == 1 ? "SERVICEABILITY CHECK" : "SERVICEABILITY CHECK - Capacity Set 2", 0, 0);
    if (!r.HasContCapacities) PrepareRatioCheck();

    for (const int span : spanOrder) {
        r.SpanLength = r.SpanLengthBySpan[span];
        r.SpanNoteText = Trim(r.SpanNotesBySpan[span]);
        DLA1 = SpanDLA(span);
        if (!r.HasContCapacities) {
            // Brought to thousandths before logging, so that the figure in the log is the one
            // RatioCheck uses; the value cached by SpanDLA is unchanged.
            DLA1 = IntTolerant(DLA1 * 1000) / 1000;
            r.WriteMessageToLogFile(r.LogMessage = "Span" + SignedText(span) + ":  DLA1 =" + SignedText(DLA1) +
                                                   "   DLA2 =" + SignedText(RunDLA10()) +
                                                   "   DLA3 =" + SignedText(RunDLA5()));
        }
        if (r.GirderBridge) GirderSpacingStep(span);
        spanHasRow = false;

        for (const int section : sectionOrder)
            for (int side = 1; side <= 2; ++side)
                if (!(r.HasContCapacities ? CapacityCheck(span, section, side) : RatioCheck(span, section, side)))
                    return false;

        // Unlike the ultimate pass, this one logs OK whether or not a capacity was met, and sets
        // spanHasRow so that Run does not add "No Capacities".
        if (!spanHasRow) {
            r.WriteToLogFile("SPAN GROUP", span, 0);
            r.Log().Record({1, 0, 0, 0, 0, 0, 0, r.WSF, "OK", set});
            spanHasRow = true;
        }
        if (!ShearsAndReactions(span)) return false;
    }
    return true;
}

bool ContinuousCheck::CapacityCheck(int span, int section, int side)
{
    const double ol = set == 1 ? r.OverloadCapBySpan(side, section, span) : r.OverloadCapBySpan2(side, section, span);
    const double wk = set == 1 ? r.WorkingCapBySpan(side, section, span) : r.WorkingCapBySpan2(side, section, span);
    if (ol == 0) return true;
    const double Mkv = side == 1 ? r.MomentMax(section, span) : r.MomentMin(section, span);
    capacityFound = true;

    // Between the working-stress capacity at 100% and the overload capacity at 140%,
    // in a straight line (also beyond that range).
    double cap = ol;
    // With wk 800, ol 1200 and a WSF of 120 the capacity is 800 + 20 * 400 / 40 = 1000. The
    // overload capacity is used as it stands at 140, at the workingoverstress setting, or when
    // there is no working capacity to draw the line from.
    if (!(r.WSF == 140 || r.WSF == gDefaults.workingoverstress || wk == 0)) cap = wk + (r.WSF - 100) * (ol - wk) / 40;
    r.WorkingCapacity = cap;
    double M1 = 0, M2 = 0, M3 = 0, K = 1, LF = 1;
    r.CalcFactoredVals(M1, M2, M3, Mkv, K, LF, DLA1, S);
    double cap5 = cap;
    if (set == 1 && r.NumCapSets == 2 && gPlan.SecondSetPurpose && r.OverloadCapBySpan2(side, section, span) != 0)
        cap5 = r.OverloadCapBySpan2(side, section, span);

    int code = 4;
    if (r.TypeRestriction == 0 && std::fabs(M1) < std::fabs(cap)) code = 1;
    else if (r.TypeRestriction < 2 && std::fabs(M2) < std::fabs(cap)) code = 2;
    else if (std::fabs(M3) < std::fabs(cap5)) code = 3;
    const std::string restriction = kRestriction[code];
    if (code >= 2) {
        if (!RestrictedRow(span, restriction)) return false;
        r.Log().Record({code, section, TwoDecimalsThroughFormat(cap), TwoDecimalsThroughFormat(cap5),
                        TwoDecimalsThroughFormat(M1), TwoDecimalsThroughFormat(M2), TwoDecimalsThroughFormat(M3), r.WSF,
                        restriction, set});
        StoreHead(span, section, side, code, restriction, set == 1);
    }
    StoreMoments(span, section, side, M1, M2, M3);
    serviceStored = true;
    Overloaded(code, "/ESC/Stop Analysis    /END/Go to Next Plan    /ENTER/Continue ");
    return true;
}

// Works on magnitudes and puts the signs back for side 2 at the end. The overload slot holds the
// design vehicle's moment on entry and the capacity compared with on return, so a second walk over
// the same section would start from a changed value.
bool ContinuousCheck::RatioCheck(int span, int section, int side)
{
    const double Mcap = std::fabs(r.OverloadCapBySpan(side, section, span));
    const double Mkv = side == 1 ? r.MomentMax(section, span) : std::fabs(r.MomentMin(section, span));
    if (Mcap == 0) return true;
    const double DLA2 = RunDLA10(), DLA3 = RunDLA5();

    // A ratio of 9 means not worked out. It lies above ordinary limits, so a section whose cap is
    // 0 ends at code 4, and R3 still being 9 then selects the text that names the cause.
    double cap = 0, M1 = 0, M2 = 0, M3 = 0, R1 = 9, R2 = 9, R3 = 9;
    if (r.GirderBridge) {
        cap = Mcap;
        // With VRF 0.9, DLA1 0.3 and Mkv 1000, M1 is 1170; against a cap of 1000, R1 is 1.17 and
        // passes a limit of 1.2.
        M1 = r.VRF * (1 + DLA1) * Mkv;
        M2 = (1 + DLA2) * Mkv;
        M3 = (1 + DLA3) * Mkv * r.DF2 / r.DF3;
        R1 = M1 / cap;
        R2 = M2 / cap;
        R3 = M3 / cap;
        eqMcap = "Mcap = Ra*Mdv*(1+DLAdv)";
        eqM1 = "M1 = Mkv*(1+DLA1)*VRF";
        eqM2 = "M2 = Mkv*(1+DLA2)";
        eqM3 = "M3 = Mkv*(1+DLA3)*GF2/GF3";
    } else {
        const double Mlv = r.HasLegalEnvelope ? std::fabs(r.LegalEnvelope(side, section, span)) : 0.0;
        cap = Mcap * Ldv * LRFdv;
        M1 = (1 + DLA1) * (Mkv + 0.4 * Lkv * Mlv);
        // Swaps DLA1 for DLA2 on the Kavari vehicle's share alone. With Mkv 1000, Lkv 1, Mlv 500,
        // DLA1 0.3 and DLA2 0.1, M1 is 1.3 * 1200 = 1560 and M2 is 1360: 1100 for that vehicle and
        // 260 for the legal vehicle's part.
        M2 = M1 - Mkv * (DLA1 - DLA2);
        M3 = (1 + DLA3) * Mkv;
        if (cap > 0) {
            R1 = M1 / cap;
            R2 = M2 / cap;
            R3 = M3 / cap;
        }
        eqMcap = "Mcap = Ldv*Ra*Mdv*(1+DLAdv)*LRFdv";
        eqM1 = "M1 = (Mkv + 0.4*Lkv*Mlv)*(1+DLA1)";
        eqM2 = "M2 = M1 - Mkv*(DLA1-DLA2)";
        eqM3 = "M3 = Mkv*(1+DLA3)";
    }

    const double w = wsfRatio;
    int code = 4;
    if (r.TypeRestriction == 0 && R1 < w) code = 1;
    else if (r.TypeRestriction < 2 && R2 < w) code = 2;
    else if (R3 < w) code = 3;
    const std::string restriction = code == 4 && R3 == 9 ? "Ldv or LRFdv = 0" : kRestriction[code];
    if (code >= 2) {
        if (!RestrictedRow(span, restriction)) return false;
        // Hogging sections carry the limit and the ratios negative.
        const double sign = side == 1 ? 1 : -1;
        const double lim = sign * w;
        r.Log().Record({code, section, TwoDecimalsThroughFormat(lim), TwoDecimalsThroughFormat(sign * R1),
                        TwoDecimalsThroughFormat(sign * R2), TwoDecimalsThroughFormat(sign * R3),
                        TwoDecimalsThroughFormat(lim / 100), w * 100, restriction, set});
        StoreHead(span, section, side, code, restriction, false);
    }
    if (side == 2) {
        M1 = -M1;
        M2 = -M2;
        M3 = -M3;
        cap = -cap;
    }
    StoreMoments(span, section, side, M1, M2, M3);
    r.OverloadCapBySpan(side, section, span) = cap;
    serviceStored = true;
    Overloaded(code, "Press ESC to stop analysis or ENTER to continue ");
    return true;
}

// Runs once per pass, before the spans. Girder structures skip the lane part, as their ratios do
// not use Ldv, Lkv or LRFdv.
void ContinuousCheck::PrepareRatioCheck()
{
    const auto note = [this](const std::string& text) { r.WriteMessageToLogFile(r.LogMessage = text); };
    if (!r.GirderBridge) {
        // A 16-bit lane count: a width beyond any road gives a count beyond the lane
        // factor table (reported there), never an integer conversion out of range.
        Ldv = static_cast<int>(std::clamp(IntTolerant(r.KerbWidth / 3.1), -32768.0, 32767.0));
        note(Ldv == 0 ? std::string("Ldv is 0 since Kerb-kerb width = 0") : "Ldv =" + SignedText(Ldv));
        Lkv = IntTolerant((r.KerbWidth - gCurrentKVV.OverallWidth - 0.8) / 3.5);
        if (Lkv < 0) {
            Lkv = 0;
            note("Lkv set to 0.0 (Kerb width is 0 but KVV width > 0)");
        } else {
            note("Lkv =" + SignedText(Lkv));
        }
        LRFdv = LaneReductionFactor();
    }

    wsfRatio = gJobOptions.WSF;
    if (const std::optional<double> code = WorkingStressCode(r.PlanComments)) {
        double s = *code;
        // The code may be written as a ratio or a percentage: 1.4 and 140 mean the same.
        if (s > 2) s /= 100;
        note("Structure has a *WSF of" + SignedText(s));
        if (r.WSF >= 140) {
            wsfRatio = s * 100;
        } else {
            // Scales the structure's factor to the job's: 1 at a WSF of 100, s at 140. With s 1.4
            // and WSF 120 this is (20 * 0.4 / 40 + 1) * 100 = 120, a percentage for the note that
            // becomes 1.2 below.
            wsfRatio = IntTolerant(((r.WSF - 100) * (s - 1) / 40 + 1) * 100);
            note("Effective *WSF =" + SignedText(wsfRatio) + "%");
        }
    }
    if (wsfRatio > 2) wsfRatio /= 100;
    if (!r.HasLegalEnvelope) note("Legal Vehicle not specified - M(lv) set to zero");
}

// Looks for the first row that fits the design year and takes its factor for Ldv lanes. The two
// failure results act differently: 1 leaves RatioCheck's capacity unreduced, while 0 makes it 0,
// so the sections checked are logged as "Ldv or LRFdv = 0".
double ContinuousCheck::LaneReductionFactor()
{
    const auto note = [this](const std::string& text) { r.WriteMessageToLogFile(r.LogMessage = text); };
    const std::filesystem::path file = FileIn(gDefaults.DataDirectory, kLaneFactorFile, "DataDirectory");
    std::vector<double> factors;
    int upper = 0;
    try {
        RecordReader in(file);
        // List input: an empty field reads as 0 (a default row often leaves its year out).
        const auto number = [&in](const Field& field) {
            return TrimSpacesAndTabs(field.text).empty() ? 0.0 : in.NumberOf(field);
        };
        const auto integer = [&in](const Field& field) {
            return TrimSpacesAndTabs(field.text).empty() ? 0L : in.IntegerOf(field);
        };
        // The layout is read by position: three lines passed over, a record whose second field is
        // the highest lane count, three more lines, then rows of nine fields.
        for (int line = 1; line <= 3; ++line) in.ReadLine();
        const std::vector<Field> bound = in.ReadRecord(2);
        upper = static_cast<int>(integer(bound[1]));
        for (int line = 5; line <= 7; ++line) in.ReadLine();
        // Slot 0 serves an Ldv of 0 and stays 0, as do lanes above 6, because a row gives six
        // factors.
        factors.assign(static_cast<size_t>(std::max(upper, 0)) + 1, 0.0);
        const double designYear = Val(gPlan.DesignYear);
        while (!in.AtEnd()) {
            const std::vector<Field> row = in.ReadRecord(9);
            const long kind = integer(row[0]);
            const double year = number(row[1]);
            // Loaded before the row is tested, so that at the break the table holds the row that
            // applied. Counting fields from 0, lane 1 is field 3 and lane 6 is field 8.
            for (int lanes = 1; lanes <= 6; ++lanes)
                if (lanes <= upper) factors[lanes] = number(row[static_cast<size_t>(lanes) + 2]);
            bool applies = false;
            // The first fit wins, so a kind 4 row hides whatever follows it. A design year of 1990
            // fails a kind 1 row of 1980 but fits a kind 2 row of 1981, as 1981 <= 1990 < 2004.
            switch (kind) {
            case 1: applies = designYear > 0 && designYear <= year; break;
            case 2: applies = year <= designYear && designYear < 2004; break;
            case 3: applies = designYear >= year; break;
            case 4: applies = true; break;
            default: break;
            }
            if (applies) {
                if (kind == 4) note("Default LRFdv value used (no design year specified)");
                break;
            }
        }
    } catch (const UnfinishedChangeError& e) {
        // The file is there but may be half of a change: no factor, as for a file that
        // cannot be read, never the 1 of a missing file.
        note(std::string("LRFdv = 0 (<") + kLaneFactorFile + "> cannot be read: " + e.why + ")");
        return 0;
    } catch (const FileOpenError&) {
        note(std::string("LRFdv = 1 (<") + kLaneFactorFile + "> file is missing)");
        return 1;
    } catch (const RecordError& e) {
        // A factor that cannot be read is no factor: the capacity is taken as 0 and every
        // section says so, rather than passing on a guess.
        note(std::string("LRFdv = 0 (<") + kLaneFactorFile + "> cannot be read: line " + std::to_string(e.line) + ", " +
             e.problem + ")");
        return 0;
    }
    double factor = 0;
    if (Ldv < 0 || Ldv > upper) {
        // Never read beyond the table: as many lanes as no factor is given for count as a
        // factor of 0.
        note("Ldv =" + SignedText(Ldv) + " lanes is beyond the lane reduction factor table (" +
             std::to_string(std::max(upper, 0)) + " lanes): LRFdv set to 0");
    } else {
        factor = factors[static_cast<size_t>(Ldv)];
    }
    note("Design Vehicle Lane Reduction Factor (LRFdv) =" + PlainText(factor));
    return factor;
}

} // namespace orvex::analysis_detail
