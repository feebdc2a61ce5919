// The small windows of the structure data form without their widgets: the shear/reaction
// text editor, the K-factor grid, the distribution-factor table and the fixed texts of
// the two help windows. Each works on the current-structure records in memory.
#pragma once

#include "structures/structure_form.h"

#include <array>
#include <string>

namespace orvex {

// ---- Shear/reaction dialog (frmShearReactionCheck) ---------------------------------------
inline constexpr const char* kShearReactionCaption = "Shear/Reaction Check";
inline constexpr std::array<const char*, 5> kShearReactionTexts = {
    "ORVEX will perform a shear and/or reaction check if a specification of the following form is entered anywhere "
    "in the comments field:",
    "Shear check:             *V=.....       or         *Vij=....",
    "Reaction check:        *R=.....       or         *Rij=........",
    "Note that Reactions will be calculated per girder if girder spacings have been specified for the structure.  To "
    "obtain the total (pier) reaction use the specification:   *Rt=...",
    "Click on the HELP button for a detailed explanation of the meaning of 'ij' or enter the required specification "
    "into the comment field below:"};

// Contexts: 0 the structure comments, 1 and 2 the span comment of that capacity set.
class ShearReactionModel {
public:
    int mContext = 0;
    int mSpan = 0;
    std::string txtComments;

    // Whether the dialog can open for that context and span group: a span comment needs a
    // group of the record (1 to gPlan.NumGroups).
    static bool CanOpen(int context, int span);
    // The span group a capacity page's box names (its number rounded, halves to even);
    // -1 when the box holds no number a group could have.
    static int SpanOfBox(const std::string& spanBoxText);
    // Keeps the context and span and fills the text: the structure form's comments box
    // (`formComments`) for context 0, the span comment otherwise.
    void Load(int context, int span, const std::string& formComments);
    // Stores the text where it came from and shows the structure form again. `Form` is
    // the structure form or its model: SetCommentsText and UpdateDisplay.
    template <class Form>
    void OK(Form& form) const
    {
        if (StoreText()) form.SetCommentsText(txtComments);
        form.UpdateDisplay();
    }

private:
    // Stores the text into the record; true when it is the structure comments (whose box
    // then takes the text as well).
    bool StoreText() const;
};

// ---- K-factor dialog (frmKFactors) ---------------------------------------------------------
inline constexpr const char* kKFactorsCaption = "K-Factors";
// The grid: a heading row and a row per span group ("1     ", "0.0200    ").
void FillKFactorGrid(GridModel& grdK);
// OK: each group's K-factor from column 1 (its leading number), then the K-factor flag: 1
// when a group's K-factor is above 0.01, else 0.
void StoreKFactors(const GridModel& grdK);

// ---- Distribution-factors dialog (frmDistributionFactors) ------------------------------------
inline constexpr const char* kDistributionFactorsNote =
    "Press ENTER after keying in a value into the table below - do not press TAB";
inline constexpr std::array<const char*, 5> kDistributionFactorHeadings = {"Axle Width (m)", "No. of Tyres", "DF1",
                                                                           "DF2", "DF3"};
std::string DistributionFactorsCaption();
// The table: a heading row and a row per stored row, 15 rows at least.
void FillDistributionFactorGrid(GridModel& grdDistnFactors);
// OK: the rows down to the first blank axle width become gPlanDFs; a row with a negative
// factor is stored and warned of. True when the dialog closes (no negative factor).
bool StoreDistributionFactors(const GridModel& grdDistnFactors);

// ---- Help windows ------------------------------------------------------------------------------
struct HelpCode {
    const char* code;
    const char* text;
};
inline constexpr const char* kSpanNoteHelpCaption = "Description of span note attributes";
inline constexpr const char* kSpanNoteHelpHeading =
    "Any one or more of the following specifications can be entered into the span 'Notes && Comments' field (refer "
    "also to QuickHelp on cantilevers && hinges):";
inline constexpr std::array<HelpCode, 5> kSpanNoteCodes = {{
    {"[B]", "Ratio Check:  Indicates that reduced vehicle axle loads are NOT to be used and the DF2/DF1 factor is NOT "
            "to be applied to the R3 (5kph) ratio value.  Generally used for box girder and slab type structures where "
            "the vehicle width is irrelevant."},
    {"[C]",
     "Ratio Check:  Indicates that reduced vehicle axle loads ARE to be used and the DF2/DF1 factor is NOT to be "
     "applied to the R3 (5kph) ratio value (cf: culverts)."},
    {"*E5=", "Indicates that the specified effective girder spacing is to be used for the 3rd level (5kph) check "
             "(applies to all values - moments, shears and moment ratios)."},
    {"*V=", "Use this notation to specify a girder shear capacity for the span (only one per span).  A shear check "
            "will be performed by ORVEX if this specification is encountered."},
    {"*R=", "Use this notation to specify that a girder bearing or pier reaction capacity exists in the span and must "
            "be checked during the analysis (only one specification per girder is allowed).  By default ORVEX "
            "calculates girder reactions if girder spacings are given.  To force the system to calculate the total "
            "pier reaction use the notation:   *Rt=...."},
}};

inline constexpr const char* kSupportTypesCaption = "Description of Hinges, Cantilevers and Drop-In Spans";
inline constexpr const char* kSupportTypesNote =
    "To create one of the above supports, insert one of the following codes into the 'Notes && Comments' field for "
    "the appropriate span(s).  (Adjacent spans must be used for hinges).";
inline constexpr std::array<HelpCode, 5> kSupportTypeCodes = {{
    {"[DI]", "Designates a drop-in span  (ORVEX will automatically assign hinges to support points)"},
    {"[CL]", "Designates a cantilever at the left hand end    (i.e. the left support is missing)"},
    {"[CR]", "Designates a cantilever at the right hand end  (i.e. the right support is missing)"},
    {"[HL]", "Designates a hinge at the left hand end of the span"},
    {"[HR]", "Designates a hinge at the right hand end of the span"},
}};

} // namespace orvex
