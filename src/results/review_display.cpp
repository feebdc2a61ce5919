/*
 * Builds what the review tab shows for the current restricted result, without touching a widget.
 * ReviewDisplay picks the record, decides between the no-results, no-value and value displays, and
 * fills a ReviewView. For a value display it calls FactorText and then ValueLayout, which uses
 * LayoutOf to choose headings, symbols and units. FillStructurePanel finishes both the no-value
 * and the value display. The order of calls matters, because later steps write over controls that
 * earlier steps have set. Apart from the record, the texts depend on the three level labels in
 * SectionResults, the global job settings and the job route.
 */
#include "results/review_display.h"

#include "platform/vb_format.h"
#include "results/section_results.h"
#include "store/comment_codes.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/job_route.h"
#include "store/settings.h"

#include <cmath>

namespace orvex {

// The entries point into this view, so the array must not outlive it, and a copy of the view needs
// its own call. The count of 32 is fixed here and in the declaration: with fewer entries than
// that, the array would end in null pointers, so a new control has to raise both numbers.
std::array<ReviewView::Entry, 32> ReviewView::Controls() const
{
    return {{
        {"frmGirderSectionCapacities", &frmGirderSectionCapacities},
        {"frmVehicleEffects", &frmVehicleEffects},
        {"Graphic", &Graphic},
        {"cmdBACKSECTION", &cmdBACKSECTION},
        {"cmdForwardSection", &cmdForwardSection},
        {"cmdChangeRestriction", &cmdChangeRestriction},
        {"lblRecomendedRestriction", &lblRecomendedRestriction},
        {"lblPreviousNextSection", &lblPreviousNextSection},
        {"lblRestriction", &lblRestriction},
        {"lblSS", &lblSS},
        {"cmdViewMVEnvelopes", &cmdViewMVEnvelopes},
        {"lblRecRestriction", &lblRecRestriction},
        {"frmlinkdetails", &frmlinkdetails},
        {"lblULSfactor", &lblULSfactor},
        {"lblFactor", &lblFactor},
        {"lblGSCHead", &lblGSCHead},
        {"lblMC", &lblMC},
        {"lblMC5", &lblMC5},
        {"lblM1", &lblM1},
        {"lblM2", &lblM2},
        {"lblM3", &lblM3},
        {"lblSN", &lblSN},
        {"lblDY", &lblDY},
        {"lblDS", &lblDS},
        {"lblSName", &lblSName},
        {"lblTOG", &lblTOG},
        {"lblTOS", &lblTOS},
        {"lblSnote", &lblSnote},
        {"lblNOS", &lblNOS},
        {"lblSL", &lblSL},
        {"lblGS", &lblGS},
        {"rtbComments", &rtbComments},
    }};
}

// The comparison is exact, including case. The labels are tested in order, so if both levels had
// the same label, yellow would win.
Rgb RestrictionColour(const std::string& text, const std::string& m2Label, const std::string& m3Label)
{
    if (text == "OK") return kRgbGreen;
    if (text == m2Label) return kRgbYellow;
    if (text == m3Label) return kRgbOrange;
    if (text == "Overloaded") return kRgbRed;
    return kRgbLightGrey;
}

namespace {

std::string Whole(double v) { return Format(v, "0"); }
std::string TwoPlaces(double v) { return Format(v, "0.00"); }
std::string General(double v) { return ShortestText(v); }
// The signed form of the clearance note: a blank before a number that is not negative.
std::string Signed(double v) { return v < 0 ? ShortestText(v) : " " + ShortestText(v); }

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again and the loop ends. The searched text must not be empty.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void Show(ControlView& c, bool visible) { c.visible = visible; }

// The set of headings, symbols and units for one record. Neither switch in ValueLayout has a
// default, so a new value needs a case in both.
enum class Layout { Ratio, WorkingMoment, UltimateMoment, WorkingShear, UltimateShear, Reaction, UltimateReaction };

// Whether the notes hold a code whose name begins with `name` ("VU": "*VU=", "*VUL=").
bool HoldsCodeNamed(const std::string& notes, const std::string& name)
{
    // rfind with position 0 can match only at the start, which makes this a prefix test. The name
    // must be given in capitals because it is compared with the upper-case form of the code.
    for (const CommentCode& code : CommentCodes(notes))
        if (code.Upper().rfind(name, 0) == 0) return true;
    return false;
}

// The tests run from the strongest sign to the weakest. A check kind of 1 is a ratio whatever the
// check code, then the code separates shears (61 and up) from reactions (51 to 60), and what
// remains is a moment unless the notes mark it as a ratio. A code of 55 with "[Ru]" in the
// restriction, for example, gives UltimateReaction.
Layout LayoutOf(const ResultRecord& r)
{
    if (r.CheckKind == 1) return Layout::Ratio;
    if (r.CheckCode() >= 61)
        return (HoldsCodeNamed(r.Span.Notes, "VU") || Contains(r.Restriction, "[Vu]")) ? Layout::UltimateShear
                                                                                       : Layout::WorkingShear;
    if (r.CheckCode() >= 51 && r.CheckCode() <= 60)
        return (HoldsCodeNamed(r.Span.Notes, "RU") || Contains(r.Restriction, "[Ru]")) ? Layout::UltimateReaction
                                                                                       : Layout::Reaction;
    if (Contains(r.Span.Notes, "[*NMC]")) return Layout::Ratio;
    return r.CheckKind == 2 ? Layout::UltimateMoment : Layout::WorkingMoment;
}

// The factor text under the capacities.
std::string FactorText(const ResultRecord& r)
{
    const std::string& label = gDefaults.WkOverStressLabel;
    // substr from position 0 accepts a label shorter than three characters, so an empty label
    // simply takes this branch.
    if (label.substr(0, 3) != "140") return "Corresponding to " + label;
    // A capacity below 2 is an allowed ratio: its percentage is the factor.
    const double factor = std::fabs(r.Capacity) >= 2 ? gJobOptions.WSF : r.Capacity * 100;
    return "Corresponding to a Working Overload Factor of " + General(factor) + " %";
}

// Writes the three effect lines, the capacity heading and value, and the 5 kph line. It expects
// lblFactor and lblULSfactor to be filled already, since only some layouts replace them.
void ValueLayout(const ResultRecord& r, const SectionResults& results, ReviewView& v)
{
    const Layout layout = LayoutOf(r);
    // Slot 0 of the three arrays is a filler, so that k runs from 1 to 3 like the labels. The null
    // pointer in lines[0] is not reached.
    const std::string names[4] = {"", results.mM1Label, results.mM2Label, results.mM3Label};
    const double effects[4] = {0, r.M1, r.M2, r.M3};
    ControlView* lines[4] = {nullptr, &v.lblM1, &v.lblM2, &v.lblM3};
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        std::string text;
        switch (layout) {
        case Layout::WorkingMoment:
        case Layout::UltimateMoment: text = "M" + n + " =  " + Whole(effects[k]) + " kN.m  (" + names[k] + ")"; break;
        case Layout::Ratio: text = "R" + n + " =  " + TwoPlaces(effects[k]) + "  (" + names[k] + ")"; break;
        case Layout::Reaction:
        case Layout::UltimateReaction: text = "R" + n + " =  " + Whole(effects[k]) + " kN  (" + names[k] + ")"; break;
        case Layout::WorkingShear:
        case Layout::UltimateShear: text = "V" + n + " =  " + Whole(effects[k]) + " kN  (" + names[k] + ")"; break;
        }
        lines[k]->text = text;
    }
    // Writing an empty string clears the label. Leaving the text unset would keep the line of the
    // result shown before.
    v.lblMC5.text = "";

    const std::string ulsFactor = "[Based on an ULS Load Factor of " + General(r.ULF) + "]";
    std::string fiveKph; // the layout's 5 kph line; empty: none
    switch (layout) {
    case Layout::Ratio:
        v.lblGSCHead.text = "";
        v.lblMC.text = "R(allowable) = " + General(r.Capacity);
        break;
    case Layout::WorkingMoment:
        v.lblGSCHead.text = "Working Stress Moment(s)";
        v.lblMC.text = "Mwk = " + General(r.WorkingCapacity) + " kN.m";
        fiveKph = "Mwk = " + General(r.Capacity5kph) + " kN.m (5 kph check)";
        break;
    case Layout::UltimateMoment:
        v.lblGSCHead.text = "Ultimate Moment(s)";
        v.lblMC.text = "Mult = " + General(r.UltimateCapacity) + " kN.m";
        fiveKph = "Mult = " + General(r.Capacity5kph) + " kN.m  (" + results.mM3Label + ")";
        // An ultimate moment is not tied to the working overload factor, so the text from
        // FactorText is blanked and the ULS load factor takes its place.
        v.lblFactor.text = "";
        v.lblULSfactor.text = ulsFactor;
        break;
    case Layout::WorkingShear:
        v.lblGSCHead.text = "Working Stress Shear";
        v.lblMC.text = "V = " + General(r.WorkingCapacity) + " kN";
        break;
    case Layout::UltimateShear:
        v.lblGSCHead.text = "Ultimate Shear";
        v.lblMC.text = "Vu = " + General(r.UltimateCapacity) + " kN";
        fiveKph = "Vu = " + General(r.Capacity5kph) + " kN.m (5 kph check)";
        v.lblFactor.text = "";
        v.lblULSfactor.text = ulsFactor;
        break;
    case Layout::Reaction:
        v.lblGSCHead.text = "Reaction";
        v.lblMC.text = "R = " + General(r.WorkingCapacity) + " kN";
        break;
    case Layout::UltimateReaction:
        v.lblGSCHead.text = "Ultimate Reaction";
        v.lblMC.text = "Ru = " + General(r.WorkingCapacity) + " kN";
        fiveKph = "Ru = " + General(r.Capacity5kph) + " kN.m (5 kph check)";
        v.lblFactor.text = "";
        break;
    }

    // The log of a simple span keeps the vehicle's unfactored end shear where a
    // continuous row keeps its 5 kph capacity: no 5 kph line can be told from it.
    if (r.Plan.TypeSupport == 1 && r.CheckCode() >= 51) fiveKph.clear();
    // Equal capacities mean that there is no separate 5 kph figure to show, so the line names the
    // second capacity set or stays blank. With capacities of 900 and 1100 the 5 kph figure is
    // shown. Layouts without a 5 kph text skip all this, even for the second set.
    if (!fiveKph.empty()) {
        if (r.Capacity != r.Capacity5kph) v.lblMC5.text = fiveKph;
        else if (r.CapacitySet == 2) v.lblMC5.text = "Second capacity set";
    }
}

} // namespace

ReviewView ReviewDisplay(SectionResults& results)
{
    ReviewView v;
    // This return comes before any record is read. The view keeps its controls unset and the
    // current index is left as it was.
    if (results.mRestrictedCount <= 0) {
        v.display = ReviewView::Display::NoResults;
        return v;
    }
    // The corrected index is stored in the results, so later steps between sections start from the
    // record that is on show.
    if (results.mCurrentIndex > results.mRestrictedCount || results.mCurrentIndex < 1) results.mCurrentIndex = 1;
    const int16_t index = results.mCurrentIndex;
    // The list is used from slot 1, so the index needs no shift.
    const ResultRecord& r = results.mRestrictedResults[static_cast<size_t>(index)];

    // Result codes 6 to 49 carry no capacity to compare, so the restriction text stands alone on
    // white and the capacity and effect controls are hidden.
    if (r.ResultCode >= 6 && r.ResultCode <= 49) {
        v.display = ReviewView::Display::NoValue;
        for (ControlView* c : {&v.frmGirderSectionCapacities, &v.frmVehicleEffects, &v.cmdChangeRestriction,
                               &v.lblRecomendedRestriction, &v.lblRestriction, &v.cmdViewMVEnvelopes, &v.Graphic,
                               &v.cmdForwardSection, &v.cmdBACKSECTION, &v.lblPreviousNextSection, &v.lblSS})
            Show(*c, false);
        v.lblRecRestriction.text = r.Restriction;
        v.lblRecRestriction.background = kRgbWhite;
        FillStructurePanel(r, v);
        return v;
    }

    v.display = ReviewView::Display::Value;
    // These controls must be shown again explicitly, because an earlier no-value display may have
    // hidden them. The two restriction labels in the list are settled further down, once it is
    // known whether the restriction was changed.
    for (ControlView* c :
         {&v.frmGirderSectionCapacities, &v.frmVehicleEffects, &v.Graphic, &v.cmdBACKSECTION, &v.cmdForwardSection,
          &v.cmdChangeRestriction, &v.lblRecomendedRestriction, &v.lblPreviousNextSection, &v.lblRestriction, &v.lblSS})
        Show(*c, true);
    // Blanked first so that a structure found on no link does not keep the caption of the previous
    // result.
    v.frmlinkdetails.text = "";
    v.lblULSfactor.text = "";
    // Must come before ValueLayout, which blanks this label for the ultimate layouts. In the other
    // order the working factor would appear beside an ultimate capacity.
    v.lblFactor.text = FactorText(r);

    ValueLayout(r, results, v);

    // Neighbours of the same structure visit pass (the "^" of the return pass keeps
    // the two directions apart).
    const auto& list = results.mRestrictedResults;
    // The index is tested before the neighbour is read, so neither slot 0 nor a slot past the
    // count is used. With three results and index 3, forward is false without a look at slot 4.
    const bool back = index > 1 && list[static_cast<size_t>(index - 1)].PlanNo == r.PlanNo;
    const bool forward = index < results.mRestrictedCount && list[static_cast<size_t>(index + 1)].PlanNo == r.PlanNo;
    v.cmdBACKSECTION.enabled = back;
    v.cmdForwardSection.enabled = forward;
    v.lblPreviousNextSection.enabled = back || forward;

    // The recommended restriction, shown under the level's own name.
    std::string recommended = r.Restriction;
    // The record keeps fixed names for the two speed levels, while the window shows the labels of
    // the results. The colour is therefore chosen from the fixed names here and not by
    // RestrictionColour, which compares with the labels.
    Rgb colour = kRgbLightGrey;
    if (r.Restriction == "OK") {
        colour = kRgbGreen;
    } else if (r.Restriction == "10 kph Edge") {
        recommended = results.mM2Label;
        colour = kRgbYellow;
    } else if (r.Restriction == "5 kph Centre") {
        recommended = results.mM3Label;
        colour = kRgbOrange;
    } else if (r.Restriction == "Overloaded") {
        colour = kRgbRed;
    }
    v.lblRecRestriction.text = recommended;
    v.lblRecRestriction.background = colour;
    if (r.ChangedRestriction.empty()) {
        v.lblRecomendedRestriction.visible = false;
        v.lblRestriction.visible = false;
    } else {
        v.lblRecomendedRestriction.visible = true;
        v.lblRestriction.visible = true;
        v.lblRestriction.text = r.ChangedRestriction;
        // A changed restriction is compared with the labels, so it gets yellow or orange only when
        // its text equals one of them exactly.
        v.lblRestriction.background = RestrictionColour(r.ChangedRestriction, results.mM2Label, results.mM3Label);
    }

    v.graphic = DrawCapacityGraphic(r.M1, r.M2, r.M3, r.Capacity, r.CheckKind, r.Span.Notes, results.mM2Label,
                                    results.mM3Label);
    v.frmlinkdetails.visible = true;
    FillStructurePanel(r, v);
    return v;
}

// The caption of the link frame is settled in three steps, each replacing the one before: the link
// that carries the structure, the return direction, then the ad-hoc list. If none applies, the
// caption stays as the caller left it.
void FillStructurePanel(const ResultRecord& r, ReviewView& v)
{
    const PlanHeader& p = r.Plan;

    // The first link of the route, in travel order, that carries the structure.
    bool found = false;
    // Links and their structures are counted from 1. The flag ends the outer loop after the break
    // ends the inner one, so a structure on several links gets the name of the first.
    for (int i = 1; i <= RouteLinkCount() && !found; ++i) {
        const RouteLink& link = RouteLinkAt(i);
        for (int j = 1; j <= link.NumStructures; ++j) {
            if (RouteLinkPlan(i, j) == p.PlanNo) {
                v.frmlinkdetails.text = link.FullName;
                found = true;
                break;
            }
        }
    }
    if (Contains(p.PlanNo, "^")) v.frmlinkdetails.text = "REVERSE DIRECTION";
    // Structures added after the route's end are listed in square brackets there.
    const std::string& endRoad = gRouteHeader.ExtraRoadEnd;
    const size_t open = endRoad.find('[');
    const size_t close = endRoad.find(']');
    // The order of the brackets is checked because the length is unsigned and would wrap if the
    // closing one came first. For "END [B12]" the positions are 4 and 8, and the five characters
    // "[B12]" are searched.
    if (open != std::string::npos && close != std::string::npos && close > open) {
        const std::string listed = UCase(endRoad.substr(open, close - open + 1));
        if (Contains(listed, UCase(p.PlanNo))) v.frmlinkdetails.text = "ADDITIONAL AD-HOC STRUCTURES";
    }

    static const char* const girders[] = {"", "Beam", "Truss", "Slab", "Box", "Arch", "Cable", "Plank"};
    // The range test protects the table lookup. A type outside 1 to 7 leaves the girder name
    // blank.
    const std::string girder = (p.TypeGirder >= 1 && p.TypeGirder <= 7) ? girders[p.TypeGirder] : "";
    v.lblSN.text = "Structure Number:  " + p.PlanNo;
    v.lblDY.text = "Design Year:  " + p.DesignYear;
    v.lblDS.text = "Design Vehicle:  " + p.DesignVehicle;
    v.lblSName.text = "Structure Name:  " + p.StructureName;
    v.lblTOG.text = "Type of girder:  " + girder;

    std::string support;
    // This sets the envelope button from the support type, over whatever the caller wrote. A type
    // other than 0 or 1 leaves the button alone and the support text blank.
    if (p.TypeSupport == 0) {
        support = "Continuous";
        v.cmdViewMVEnvelopes.visible = true;
    } else if (p.TypeSupport == 1) {
        support = "Simply Supported";
        v.cmdViewMVEnvelopes.visible = false;
    }
    v.lblTOS.text = "Type of Support:  " + support;
    // The section number is added only for continuous structures. Any other support type, unknown
    // ones included, shows the span alone, centred.
    if (support == "Continuous") {
        v.lblSS.text = "Span:  " + std::to_string(r.SpanNo) + "     Section:  " + std::to_string(r.SectionNo);
        v.lblSS.alignment = TextAlign::Left;
    } else {
        v.lblSS.text = "Span:  " + std::to_string(r.SpanNo);
        v.lblSS.alignment = TextAlign::Centre;
    }

    v.lblSnote.text = "Span note:  " + r.Span.Notes;
    v.lblNOS.text = "No. of Spans:  " + std::to_string(p.NumSpans);
    v.lblSL.text = "Span length (m) :  " + General(r.Span.SpanLength);
    v.lblGS.text = "Girder spacing (m) :  " + General(r.Span.GirderSpacing1);

    std::string comments = Trim(p.Comments + "\n" + p.Comments2);
    // Two empty comment fields leave just the line feed that joins them, so the test depends on
    // Trim keeping it. The notes below are added only then and do not follow comments of the
    // structure's own.
    if (comments == "\n") {
        if (r.ResultCode >= 10 && r.ResultCode <= 12) {
            // Signed supplies the blank after the equals sign: 4.5 reads "= 4.5 m" and -1 reads
            // "=-1 m".
            comments += "\nNOTE: Vertical or horizontal clearances exceeded!\nVertical clearance under bridge =" +
                        Signed(p.VertClearance) + " m;    Barrier width =" + Signed(p.BarrierWidth) + " m";
        } else if (r.ResultCode == 13) {
            comments += "\nIncomplete data may be due to unspecified vertical or horizontal clearances, missing or "
                        "incomplete span data or design vehicle data, or missing moment or shear capacities.  "
                        "Please check the structure data carefully.";
        }
    }
    // Code 21 discards whatever was gathered above. Otherwise the stored break marks are
    // converted, so "A<CR><LF>B" becomes two lines with a single line feed between them.
    if (r.ResultCode == 21) comments = "Structure is not in the Orvex Database";
    else comments = Replace(Replace(comments, "<LF>", "\n"), "<CR>", "");

    // Added after the step above so that the forced restriction also survives a code 21 result. A
    // positive type without words sets forcedRestrictionText to an empty string, which differs
    // from leaving it unset.
    if (p.TypeRestriction > 0) {
        const std::string words = ForcedRestrictionWords(p.TypeRestriction);
        const std::string forced = words.empty() ? std::string() : "FORCED RESTRICTION:- " + words;
        v.forcedRestrictionText = forced;
        comments += forced;
    }
    v.rtbComments.text = comments;
}

std::string ForcedRestrictionWords(int typeRestriction)
{
    switch (typeRestriction) {
    case 1: return "10kph along edge";
    case 2: return "5kph down centre";
    case kForcedBypass: return "Bypass this bridge";
    case 9: return "No Access";
    default: return {};
    }
}

} // namespace orvex
