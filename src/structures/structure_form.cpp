// The structure form's loading and its span arrays, and the helpers its source files share.
#include "structures/structure_form.h"

#include "platform/vb_format.h"
#include "store/structure.h"
#include "structures/structure_form_detail.h"
#include "structures/vehicle_lists.h"

#include <algorithm>

namespace orvex {

using namespace structure_form_detail;

bool gSecondSetHasData = false;

// ---- Span arrays ---------------------------------------------------------------------------

void RecreateSpanArrays(int groups)
{
    // One element more than the groups, so that a group's number is its index; a negative count
    // still leaves slot 0.
    gSpanGroups.assign(static_cast<size_t>(std::max(groups, 0)) + 1, SpanGroup{});
    gSSCapacities.ReDim({{0, groups}, {1, 2}});
    gContCapacities.ReDim({{0, groups}, {1, 11}, {1, 2}});
    gSpanNotes.ReDim({{0, groups}, {1, 2}});
}

void ResizeSpanArrays(int groups)
{
    // A negative count leaves all four arrays as they were.
    if (groups < 0) return;
    // The three bounded arrays are copied out here and copied back cell by cell after ReDim.
    // gSpanGroups needs no copy, because a vector's resize keeps the elements that remain.
    const BoundedArray<SSCapacity, 2> ss = gSSCapacities;
    const BoundedArray<ContCapacity, 3> cont = gContCapacities;
    const BoundedArray<SpanNote, 2> notes = gSpanNotes;
    gSpanGroups.resize(static_cast<size_t>(groups) + 1);
    gSSCapacities.ReDim({{0, groups}, {1, 2}});
    gContCapacities.ReDim({{0, groups}, {1, 11}, {1, 2}});
    gSpanNotes.ReDim({{0, groups}, {1, 2}});
    // Each old array is tested against its own bound, as their sizes may differ. Going from 5
    // groups to 3 copies 0 to 3; going from 2 to 4 copies 0 to 2 and leaves 3 and 4 as ReDim made
    // them.
    for (int g = 0; g <= groups; ++g)
        for (int set = 1; set <= 2; ++set) {
            if (g <= GroupBound(ss)) gSSCapacities(g, set) = ss(g, set);
            if (g <= GroupBound(notes)) gSpanNotes(g, set) = notes(g, set);
            if (g <= GroupBound(cont))
                for (int s = 1; s <= 11; ++s) gContCapacities(g, s, set) = cont(g, s, set);
        }
}

namespace structure_form_detail {

std::string Num(double value) { return ShortestText(value); }

int IntegerOf(const std::string& text)
{
    const double value = RoundHalfEven(Val(text));
    // Clamping keeps the result storable in a 16-bit field: "40000" gives 32767, where InRange
    // would report the entry as out of range for any 16-bit limit.
    return static_cast<int>(std::clamp(value, -32768.0, 32767.0));
}

bool InRange(const std::string& text, double low, double high)
{
    // A text that is not a number as a whole is in no range: its leading digits are not
    // the count the files would hold.
    const std::optional<double> number = StoredNumber(text);
    if (!number) return false;
    // Rounded before the comparison, so with limits 1 to 10 the text "10.5" passes as 10 and
    // "10.6" fails as 11.
    const double value = RoundHalfEven(*number);
    return value >= low && value <= high;
}

// The result tells whether the text really changed, so a caller can run a change handler only
// then.
bool SetText(std::string& box, const std::string& text)
{
    if (box == text) return false;
    box = text;
    return true;
}

bool ContinuousWithTwoSets() { return gPlan.TypeSupport == 0 && !gPlan.OneCapacitySet; }

SSCapacity& ReadSimpleRow(const GridModel& grid, int g, int set)
{
    // A reference into the global array, also handed to the caller; it must not be held across a
    // resize of the span arrays.
    SSCapacity& cap = gSSCapacities(g, set);
    cap.WorkingStress = Val(grid.TextMatrix(g, 1));
    cap.Overload = Val(grid.TextMatrix(g, 2));
    cap.Ultimate = Val(grid.TextMatrix(g, 3));
    return cap;
}

bool ReadSectionPage(const GridModel& grid, const std::string& comment, int group, int set)
{
    bool moments = false;
    for (int s = 1; s <= 11; ++s) {
        // Sections 1 to 11 sit in grid rows 2 to 12, below two rows that are not read, hence s +
        // 1.
        ContCapacity& cap = gContCapacities(group, s, set);
        cap.MwkMax = Val(grid.TextMatrix(s + 1, 1));
        cap.MwkMin = Val(grid.TextMatrix(s + 1, 2));
        cap.M140Max = Val(grid.TextMatrix(s + 1, 3));
        cap.M140Min = Val(grid.TextMatrix(s + 1, 4));
        cap.MuMax = Val(grid.TextMatrix(s + 1, 5));
        cap.MuMin = Val(grid.TextMatrix(s + 1, 6));
        cap.Ix = Val(grid.TextMatrix(s + 1, 7));
        // Only the Mu and M140 columns decide the result; a page holding just Mwk or Ix values is
        // stored but returns false.
        if (cap.MuMax != 0 || cap.MuMin != 0 || cap.M140Max != 0 || cap.M140Min != 0) moments = true;
    }
    gSpanNotes(group, set).Comment = comment;
    return moments;
}

void StoreSelected(const std::vector<std::string>& items, int position, std::string& field)
{
    // With nothing selected (-1) or a position past the list, the field keeps its previous value.
    if (position >= 0 && position < static_cast<int>(items.size())) field = items[static_cast<size_t>(position)];
}

} // namespace structure_form_detail

// ---- Loading ---------------------------------------------------------------------------------

void StructureFormModel::Load()
{
    mPlanNodeValid = true;
    mClearanceSyncMode = kBoxFromRestriction;
    for (CapacityPage& page : Cap) {
        page.grdCS.SetCols(8);
        // Two rows above the 11 sections that ReadSectionPage takes from rows 2 to 12.
        page.grdCS.SetRows(13);
        page.grdSS.SetCols(4);
        page.grdSS.SetRows(1);
    }
    grdSpan.SetCols(7);
    grdSpan.SetRows(1);
    grdSpanHeadings();
    FillDesignVehicleList();
    FillLegalVehicleList();
    RememberIntegerEntries();
}

void StructureFormModel::grdSpanHeadings()
{
    // Changing the counts keeps the cells that stay inside, so dropping to no columns first
    // discards every old cell before the headings are written.
    itGridSpanDetails.SetCols(0);
    itGridSpanDetails.SetRows(1);
    itGridSpanDetails.SetCols(static_cast<int>(kSpanTableHeadings.size()));
    for (size_t c = 0; c < kSpanTableHeadings.size(); ++c)
        itGridSpanDetails.SetTextMatrix(0, static_cast<int>(c), kSpanTableHeadings[c]);
}

void StructureFormModel::FillDesignVehicleList()
{
    cboDesignVehicleItems = LoadDesignVehicleList();
    // The old position could point at a different vehicle in the reloaded list, so the selection
    // is cleared.
    cboDesignVehicle = -1;
}

void StructureFormModel::FillLegalVehicleList()
{
    cboLegalVehicleItems = LoadLegalVehicleList();
    // Cleared for the same reason as the design vehicle; StoreSelected then leaves its field alone
    // until a new choice is made.
    cboLegalVehicle = -1;
}

} // namespace orvex
