/*
 * Moves data between the in-memory structure records and the small dialogs' plain text and grids.
 * Each dialog works as a pair: a load or fill step copies the records out, and a store step parses
 * the edited cells back into them. Grid row 0 holds headings and record slot 0 is skipped, so grid
 * row i and record i are the same item throughout. Storing overwrites the global records directly,
 * with no undo copy kept.
 */
#include "structures/structure_dialogs.h"

#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/structure.h"

#include <algorithm>

namespace orvex {

// ---- Shear/reaction dialog -------------------------------------------------------------------

bool ShearReactionModel::CanOpen(int context, int span)
{
    if (context == 0) return true;
    // The group count and the note array are tested separately, because Load and StoreText index
    // the array with this span.
    return span >= 1 && span <= gPlan.NumGroups && !gSpanNotes.Empty() && span <= gSpanNotes.Upper(0);
}

int ShearReactionModel::SpanOfBox(const std::string& spanBoxText)
{
    // Halves go to the even number: "2.5" names group 2 and "3.5" group 4. The range test comes
    // before the cast, and CanOpen refuses the -1 for a span comment.
    const double span = RoundHalfEven(Val(spanBoxText));
    return span < -32768 || span > 32767 ? -1 : static_cast<int>(span);
}

void ShearReactionModel::Load(int context, int span, const std::string& formComments)
{
    mContext = context;
    mSpan = span;
    // For contexts 1 and 2 CanOpen must have returned true first, as the note is indexed here
    // without a check.
    txtComments = context == 0 ? formComments : gSpanNotes(span, context).Comment;
}

bool ShearReactionModel::StoreText() const
{
    if (mContext == 0) {
        // The box shows both comment fields joined: its text replaces both.
        gPlan.Comments = txtComments;
        // Left in place, the old second field would appear again after the new text, which already
        // contains it.
        gPlan.Comments2.clear();
        return true;
    }
    // The test is repeated at OK time; if the group is gone by then, the text is dropped.
    if (CanOpen(mContext, mSpan)) gSpanNotes(mSpan, mContext).Comment = txtComments;
    return false;
}

// ---- K-factor dialog -----------------------------------------------------------------------------

namespace {

// The vector's size caps the record's count: with 4 elements (slots 0 to 3) and NumGroups 5, three
// groups show.
int GroupsOnShow() { return std::clamp<int>(gPlan.NumGroups, 0, static_cast<int>(gSpanGroups.size()) - 1); }

} // namespace

void FillKFactorGrid(GridModel& grdK)
{
    const int groups = GroupsOnShow();
    grdK.SetCols(2);
    grdK.SetRows(groups + 1);
    grdK.SetTextMatrix(0, 0, "Span Group Number");
    grdK.SetTextMatrix(0, 1, "K-Factor");
    for (int i = 1; i <= groups; ++i) {
        grdK.SetTextMatrix(i, 0, Format(i, "0") + "     ");
        grdK.SetTextMatrix(i, 1, FormatFixed(gSpanGroups[static_cast<size_t>(i)].KFactor, 4) + "    ");
    }
}

void StoreKFactors(const GridModel& grdK)
{
    const int groups = GroupsOnShow();
    bool analysis = false;
    for (int i = 1; i <= groups; ++i) {
        double& k = gSpanGroups[static_cast<size_t>(i)].KFactor;
        k = Val(grdK.TextMatrix(i, 1));
        // One group is enough to set the flag: 0.02 gives 2 and counts, 0.005 gives 0.5 and does
        // not.
        if (k * 100 > 1) analysis = true;
    }
    gPlan.KFactorFlag = analysis ? 1 : 0;
}

// ---- Distribution-factors dialog --------------------------------------------------------------------

std::string DistributionFactorsCaption() { return "Distribution Factors for Structure No:  " + Trim(gPlan.PlanNo); }

void FillDistributionFactorGrid(GridModel& grdDistnFactors)
{
    const int stored = static_cast<int>(gPlanDFs.size()) - 1;
    grdDistnFactors.SetCols(5);
    // The 15 rows include the heading, leaving 14 for data; 20 stored rows make 21.
    grdDistnFactors.SetRows(std::max(15, stored + 1));
    for (int c = 0; c < 5; ++c)
        grdDistnFactors.SetTextMatrix(0, c, kDistributionFactorHeadings[static_cast<size_t>(c)]);
    for (int i = 1; i <= stored; ++i) {
        const DistFactor& row = gPlanDFs[static_cast<size_t>(i)];
        const std::array<double, 5> values = {row.AxleWidth, static_cast<double>(row.NumTyres), row.DF1, row.DF2,
                                              row.DF3};
        for (int c = 0; c < 5; ++c) grdDistnFactors.SetTextMatrix(i, c, StrText(values[static_cast<size_t>(c)]));
    }
}

bool StoreDistributionFactors(const GridModel& grdDistnFactors)
{
    // Counting stops at the first blank width, so with rows 1 to 3 and 5 filled, count is 3 and
    // row 5 is not stored.
    int count = 0;
    while (count + 1 < grdDistnFactors.Rows() && !Trim(grdDistnFactors.TextMatrix(count + 1, 0)).empty()) ++count;
    gPlanDFs.assign(static_cast<size_t>(count) + 1, DistFactor{});
    bool negative = false;
    for (int i = 1; i <= count; ++i) {
        DistFactor& row = gPlanDFs[static_cast<size_t>(i)];
        row.AxleWidth = Val(Trim(grdDistnFactors.TextMatrix(i, 0)));
        // Clamped before the cast, since a double outside the 16-bit range has no defined
        // conversion: "40000" is stored as 32767.
        row.NumTyres =
            static_cast<int16_t>(std::clamp(RoundHalfEven(Val(grdDistnFactors.TextMatrix(i, 1))), -32768.0, 32767.0));
        row.DF1 = Val(grdDistnFactors.TextMatrix(i, 2));
        row.DF2 = Val(grdDistnFactors.TextMatrix(i, 3));
        row.DF3 = Val(grdDistnFactors.TextMatrix(i, 4));
        // The row is already stored at this point and the loop goes on, so each offending row gets
        // its own message.
        if (row.DF1 < 0 || row.DF2 < 0 || row.DF3 < 0) {
            negative = true;
            MsgBox("WARNING!  A negative DF has been found in axle " + StrText(i) + "." + vbCrLf +
                       "Negative factors are not allowed - please correct.",
                   vbOKOnly);
        }
    }
    return !negative;
}

} // namespace orvex
