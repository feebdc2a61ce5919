// The link and structure data of a run: the link's names from the link file, and the
// structure from the structure database in the form validation and the checks use.

#include "analysis/result.h"
#include "analysis/run_helpers.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/vb_format.h"
#include "store/comment_codes.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/settings.h"
#include "store/structure.h"
#include "store/structure_db.h"
#include "store/table_cache.h"

#include <algorithm>
#include <numeric>

namespace orvex {

void Result::ReadLinkData()
{
    const RouteLink& link = RouteLinkAt(LinkIndex);
    LinkNumber = link.LinkNumber;
    bool found = false;
    const auto take = [&](const std::vector<Field>& record) {
        if (record[0].text != LinkNumber) return false; // the run compares link numbers exactly
        LinkFullName = record[1].text;
        LinkAbbrevName = record[2].text;
        // The count Begin read again from this file; one that is not a number (written
        // since) is taken as the route holds it, never as its leading digits.
        const std::optional<double> count = StoredNumber(record[3].text);
        NumPlansInLink = count ? static_cast<int>(RoundHalfEven(std::clamp(*count, -32768.0, 32767.0)))
                               : static_cast<int>(link.NumStructures);
        return true;
    };
    try {
        // The run's copy of the link file (read once while it is unchanged, as the structure
        // files are): the records of the link's number in file order, of which the first
        // that matches exactly is the one a read from the top meets.
        std::filesystem::path path = FileAsWrittenIn(gDefaults.DataDirectory, "KVL1.txt", "DataDirectory");
        const std::shared_ptr<const ParsedTable> table = StructureTables().GetInAnyCase(path, 4, false);
        if (table) {
            if (const auto keyed = table->byKey.find(StructureKey(LinkNumber)); keyed != table->byKey.end()) {
                std::vector<Field> record;
                for (const size_t index : keyed->second) {
                    table->Record(index, record);
                    if ((found = take(record))) break;
                }
            }
        } else {
            // A file with a record its readers cannot read: read from the top, as far as that goes.
            RecordReader reader(path);
            while (!found && !reader.AtEnd()) found = take(reader.ReadRecord(4));
        }
    } catch (const std::exception&) {
        // A link file that is missing or cannot be read holds no link.
    }
    if (!found) {
        // A link the file does not hold (always so for the link of selected structures)
        // is shown and logged as the route holds it, never with the previous link's names.
        LinkFullName = link.FullName;
        LinkAbbrevName = link.AbbrevName;
        NumPlansInLink = link.NumStructures;
    }
    const std::string start = LinkNumber.substr(0, 3);
    const std::string end = LinkNumber.size() > 3 ? LinkNumber.substr(3) : "";
    FromNode = gJobOptions.ForwardPass ? start : end;
    ToNode = gJobOptions.ForwardPass ? end : start;
}

void Result::CopyStructureItems()
{
    DesignVehicle = gPlan.DesignVehicle;
    DesignYear = gPlan.DesignYear;
    NumSpans = gPlan.NumSpans;
    Span1Node = gPlan.Span1Node;
    TypeCW = gPlan.TypeCW;
    TypeGirder = gPlan.TypeGirder;
    TypeMaterial = gPlan.TypeMaterial;
    TypeStructure = gPlan.TypeStructure;
    KFactorMode = gPlan.KFactorFlag;
    TypeRestriction = gPlan.TypeRestriction;
    BarrierWidth = gPlan.BarrierWidth;
    KerbWidth = gPlan.KerbWidth;
    PlanComments = gPlan.Comments;
    PlanComments2 = gPlan.Comments2;
    OwnComments2 = gPlan.Comments2Codes;
    CheckWorkingStress = gPlan.CheckWorkingStress;
}

void Result::ClearStructureItems()
{
    DesignVehicle.clear();
    DesignYear.clear();
    NumSpans = 0;
    Span1Node.clear();
    TypeCW = TypeGirder = TypeMaterial = TypeStructure = KFactorMode = TypeRestriction = 0;
    BarrierWidth = KerbWidth = 0;
    PlanComments.clear();
    PlanComments2.clear();
    OwnComments2.clear();
    CheckWorkingStress = false;
}

namespace {
// A span group whose length or girder spacing no bridge has.
bool GroupDataMissing(const SpanGroup& group, bool anySpan)
{
    if (!(group.SpanLength >= 0) || (group.SpanLength == 0 && anySpan)) return true;
    if (group.SpanLength == 0) return false; // a structure without spans: judged as before
    return !(group.GirderSpacing1 >= 0) || !(group.GirderSpacing2 >= 0);
}

// A continuous structure without capacities is compared with its design vehicle as a
// girder bridge or as a box or slab: the first group with a girder spacing makes it the
// one, the first without a spacing marked "[B]" the other, and one that shows neither is
// taken for a box or slab. A deck of girders side by side (beam, truss, plank, NT) taken
// so would be judged as what it is not: its spacing is missing.
bool GirderSpacingMissing(int typeGirder)
{
    if (typeGirder != 1 && typeGirder != 2 && typeGirder != 7 && typeGirder != 9) return false;
    for (int g = 1; g <= gPlan.NumGroups; ++g) {
        const SpanGroup& group = gSpanGroups.at(static_cast<size_t>(g));
        if (group.GirderSpacing1 > 0 || group.Notes.find("[B]") != std::string::npos) return false;
    }
    return true;
}

// The positive (sign 1) and negative (sign 2) capacities of a capacity set at each section
// of each group.
void CopyContinuousCapacities(int set, BoundedArray<double, 3>& working, BoundedArray<double, 3>& ultimate,
                              BoundedArray<double, 3>& overload)
{
    for (int g = 1; g <= gPlan.NumGroups; ++g) {
        for (int s = 1; s <= 11; ++s) {
            const ContCapacity& c = gContCapacities(g, s, set);
            working(1, s, g) = c.MwkMax;
            working(2, s, g) = c.MwkMin;
            ultimate(1, s, g) = c.MuMax;
            ultimate(2, s, g) = c.MuMin;
            overload(1, s, g) = c.M140Max;
            overload(2, s, g) = c.M140Min;
        }
    }
}
} // namespace

void Result::ReadPlanData()
{
    NumSections = 11;
    HasUltimateCapacity = 0;
    HasContCapacities = false;
    SpanDataMissing = false;

    const std::string asked = gPlan.PlanNo;
    LoadPlanFromDatabase(asked);
    if (gLoadError) return;
    if (gPlan.PlanNo.empty()) {
        // Not in the database: the structure's block shows the number and nothing of the
        // structure logged before it.
        gPlan.PlanNo = asked;
        PlanReady = false;
        ClearStructureItems();
        return;
    }
    CopyStructureItems();

    switch (KFactorMode) {
    case 2:
        NumCapSets = 2;
        SecondSetMirror = 0;
        KFactorMode = 0;
        break;
    case -2:
        NumCapSets = 2;
        SecondSetMirror = 1;
        KFactorMode = 0;
        break;
    default:
        // One capacity set for every other mode, K-factor analysis included, whatever
        // the structure before it had.
        NumCapSets = 1;
        SecondSetMirror = 0;
        break;
    }

    const int groups = std::max<int>(gPlan.NumGroups, 0);
    const size_t n = static_cast<size_t>(groups) + 1;
    SpanDLA.assign(static_cast<size_t>(std::max(NumSpans, groups)) + 1, 0.0);
    GroupNotes.assign(n, std::string());
    GirderSpacing1.assign(n, 0.0);
    GirderSpacing2.assign(n, 0.0);
    GroupKFactor.assign(n, 0.0);
    GroupComments.assign(n, std::string());
    SSUltimateCap.assign(n, 0.0);
    SSUltimateCap2.assign(n, 0.0);
    ContIx.ReDim({{1, 11}, {0, groups}});
    for (auto* table :
         {&ContWorkingCap, &ContUltimateCap, &ContOverloadCap, &ContWorkingCap2, &ContUltimateCap2, &ContOverloadCap2})
        table->ReDim({{1, 2}, {1, 11}, {0, groups}});

    bool anySpan = false;
    int spansInGroups = 0;
    for (int g = 1; g <= groups; ++g) {
        const SpanGroup& group = gSpanGroups.at(static_cast<size_t>(g));
        GirderSpacing1[g] = group.GirderSpacing1;
        GroupNotes[g] = group.Notes;
        SpanDLA[g] = group.DLA;
        if (group.SpanLength > 0) anySpan = true;
        spansInGroups += std::max<int>(group.NumSpans, 0);
    }
    GroupComments2.assign(static_cast<size_t>(std::max({groups, NumSpans, spansInGroups})) + 1, std::string());

    // Capacity set 1.
    if (gPlan.TypeSupport == 1) {
        for (int g = 1; g <= groups; ++g) {
            SSUltimateCap[g] = gSSCapacities(g, 1).Ultimate;
            if (SSUltimateCap[g] != 0) HasUltimateCapacity = 1;
            GroupComments[g] = gSpanGroups[static_cast<size_t>(g)].Notes;
        }
    } else if (gPlan.TypeSupport == 0) {
        for (int g = 1; g <= groups; ++g) {
            GroupComments[g] = gSpanNotes(g, 1).Comment;
            for (int s = 1; s <= 11; ++s) {
                const ContCapacity& c = gContCapacities(g, s, 1);
                ContIx(s, g) = c.Ix;
                if (c.MuMax != 0 || c.MuMin != 0) HasUltimateCapacity = 1;
                if (c.MuMax != 0 || c.MuMin != 0 || c.M140Max != 0 || c.M140Min != 0) HasContCapacities = true;
            }
        }
        CopyContinuousCapacities(1, ContWorkingCap, ContUltimateCap, ContOverloadCap);
    }

    // Only a structure that is checked for moments needs its spans: a clearance check, a
    // bypass and an absolute restriction do not. A girder spacing of 0 is "none", which
    // the checks take as such, except where a continuous structure without capacities
    // needs it to be told a girder bridge.
    if (TypeRestriction != 3 && TypeRestriction != 8 && TypeRestriction != 9) {
        for (int g = 1; g <= groups && !SpanDataMissing; ++g)
            SpanDataMissing = GroupDataMissing(gSpanGroups.at(static_cast<size_t>(g)), anySpan);
        if (!SpanDataMissing && anySpan && gPlan.TypeSupport != 1 && KFactorMode != 1 && !HasContCapacities)
            SpanDataMissing = GirderSpacingMissing(TypeGirder);
    }

    // K-factors, or capacity set 2.
    bool anyKFactor = false;
    if (KFactorMode == 1) {
        for (int g = 1; g <= groups; ++g) {
            GroupKFactor[g] = gSpanGroups[static_cast<size_t>(g)].KFactor;
            if (GroupKFactor[g] != 0) anyKFactor = true;
        }
    } else if (NumCapSets == 2) {
        if (gPlan.TypeSupport == 1) {
            for (int g = 1; g <= groups; ++g) SSUltimateCap2[g] = gSSCapacities(g, 2).Ultimate;
        } else {
            CopyContinuousCapacities(2, ContWorkingCap2, ContUltimateCap2, ContOverloadCap2);
            if (NumSpans == groups) {
                for (int g = 1; g <= groups; ++g) GroupComments2[g] = gSpanNotes(g, 2).Comment;
            } else {
                // By span: each span of a group, counted through the groups, takes its
                // group's comment.
                size_t span = 0;
                for (int g = 1; g <= groups; ++g)
                    for (int j = 1; j <= gSpanGroups[static_cast<size_t>(g)].NumSpans; ++j)
                        GroupComments2[++span] = gSpanNotes(g, 2).Comment;
            }
        }
    }

    for (int g = 1; g <= groups; ++g) GirderSpacing2[g] = gSpanGroups[static_cast<size_t>(g)].GirderSpacing2;

    GetDistributionFactors();

    PlanReady = !SpanDataMissing;
    if ((KFactorMode == 1 && !anyKFactor) || !anySpan) {
        const double clearance = gPlan.VertClearance;
        if (TypeRestriction == 0 && (clearance > 0 || BarrierWidth > 0)) PlanReady = false;
        if (TypeRestriction < 8 && clearance == 0 && BarrierWidth == 0) PlanReady = false;
    }

    if (gPlan.TypeSupport == 0 && !HasContCapacities) {
        if (Trim(PlanComments2).empty()) PlanComments2 = "Structure has no moment capacities";
        else PlanComments2 += ".  Structure has no moment capacities";
    }
    if (gJobOptions.ApplyVehFactor && gPlan.ExcludeVehFactor)
        PlanComments2 = Trim(PlanComments2 + "   * Vehicle Reduction Factor excluded from analysis");
}

void Result::GetDistributionFactors()
{
    DF1 = DF2 = DF3 = 0;
    if (gDefaults.GF1 == 0) gDefaults.GF1 = 1.7;
    if (gDefaults.GF2 == 0) gDefaults.GF2 = 1.7;
    if (gDefaults.GF3 == 0) gDefaults.GF3 = 2.1;

    // The structure loader has collected the structure's rows of "VAZ6-DF.txt" in file
    // order (none when the file is missing).
    if (!gJobOptions.DefaultDFsOnly && gPlanDFs.size() > 1) {
        const double width = gJobOptions.DFAxleWidth;
        const int tyres = gJobOptions.MaxTyres;
        const DistFactor* chosen = nullptr;
        if (gPlanDFs.size() == 2 && width > gPlanDFs[1].AxleWidth) {
            chosen = &gPlanDFs[1];
        } else {
            for (size_t i = 1; i < gPlanDFs.size(); ++i)
                if (gPlanDFs[i].AxleWidth == width && gPlanDFs[i].NumTyres == tyres) chosen = &gPlanDFs[i];
        }
        if (chosen) {
            DF1 = chosen->DF1;
            DF2 = chosen->DF2;
            DF3 = chosen->DF3;
        }
    }
    if (DF1 > 0) {
        const auto text = [](double value) { return Trim(GeneralText(value)); };
        PlanComments2 += "{DF1=" + text(DF1) + "; DF2=" + text(DF2) + "; DF3=" + text(DF3) + "}";
    }
    if (DF1 != 0) {
        OwnDFs = true;
    } else {
        DF1 = gDefaults.GF1;
        DF2 = gDefaults.GF2;
        DF3 = gDefaults.GF3;
        OwnDFs = false;
    }
}

double Result::GetEqvGirdSpacing(int capacitySet, const std::string& note)
{
    for (const CommentCode& code : CommentCodes(note, CodeFamily::GirderSpacing)) {
        const bool secondSet = code.Upper().rfind("E5S2", 0) == 0;
        if (secondSet != (capacitySet == 2)) continue;
        if (const std::optional<double> spacing = code.Number()) return *spacing;
    }
    return 0;
}

} // namespace orvex
