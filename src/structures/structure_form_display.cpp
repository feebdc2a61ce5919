// The structure form's records into its controls and its controls back into the records.
#include "structures/structure_form.h"

#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/settings.h"
#include "store/structure.h"
#include "structures/structure_form_detail.h"

#include <algorithm>

namespace orvex {

using namespace structure_form_detail;

namespace {

// The limits in these messages are those of the int16_t fields the entries are cast to. The first
// two counts must also not be negative. They have to agree with the InRange calls in
// RefuseOutOfRangeEntries.
const char* const kSpanCountRefused = "ERROR!  The number of spans must be a whole number from 0 to 32767.";
const char* const kGroupCountRefused = "ERROR!  The number of span groups must be a whole number from 0 to 32767.";
const char* const kGroupSpansRefused =
    "ERROR!  The number of spans of a span group must be a whole number from -32768 to 32767.";
const char* const kSpanNoRefused = "ERROR!  The span group number must be a whole number from -32768 to 32767.";

// The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty, since an empty text is found at each position and the loop
// would not advance properly.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
}

// The list position of the item of `code`, -1 when the list has none: a code without an
// item shows no item rather than the one a structure shown before left selected.
template <size_t N>
int PositionOfCode(const std::array<CodedItem, N>& items, int code)
{
    for (size_t i = 0; i < N; ++i)
        if (items[i].code == code) return static_cast<int>(i);
    return -1;
}

// The position of the entry equal to `name` (letter case counts), -1 when there is none.
int PositionOfName(const std::vector<std::string>& items, const std::string& name)
{
    const auto found = std::find(items.begin(), items.end(), name);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

} // namespace

// ---- UpdateDisplay -----------------------------------------------------------------------------

void StructureFormModel::FitSpanArrays()
{
    // Makes sure the group arrays can be indexed up to NumGroups. A negative count leaves them
    // alone.
    const int groups = gPlan.NumGroups;
    if (groups < 0) return;
    // Groups count from 1 and element 0 exists as well, so gSpanGroups needs more than `groups`
    // elements. The arrays are not cut down here: with 3 groups and 6 elements, the resize asks
    // for max(3, 5) = 5.
    if (static_cast<int>(gSpanGroups.size()) <= groups || GroupBound(gSSCapacities) < groups ||
        GroupBound(gContCapacities) < groups || GroupBound(gSpanNotes) < groups || gSSCapacities.Empty() ||
        gContCapacities.Empty() || gSpanNotes.Empty())
        ResizeSpanArrays(std::max(groups, static_cast<int>(gSpanGroups.size()) - 1));
}

// Shows the records in the controls, but also settles some of the records: it clears the K-factor
// flag of a continuous structure, merges the second comments, gives a new structure its vehicles
// and sets unfilled groups to one span. The arrays are fitted first because the loops below index
// them up to NumGroups.
void StructureFormModel::UpdateDisplay()
{
    FitSpanArrays();
    // 1. Identity.
    txtLocation = gPlan.Location;
    txtPlanNumber = gPlan.PlanNo;
    txtRoadNumber = gPlan.RoadNo;
    txtRoadName = gPlan.RoadName;
    txtStructureName = gPlan.StructureName;
    Caption = "Structure No:  " + txtPlanNumber;
    // 2. Carriageway and node.
    cboTypeCarriageway =
        gPlan.TypeCW >= 0 && gPlan.TypeCW < static_cast<int>(kCarriagewayItems.size()) ? gPlan.TypeCW : -1;
    txtNode1Span = gPlan.Span1Node;
    // 3. Forced restriction.
    cboRestriction = PositionOfCode(kRestrictionItems, gPlan.TypeRestriction);
    // 4. Support type and K-factor analysis.
    if (gPlan.TypeSupport == 1) {
        optSimplySupported = true;
        optContinuous = false;
        chkKfactorAnalysis = gPlan.KFactorFlag == 1;
        cmdEnterKfactorsEnabled = chkKfactorAnalysis;
    } else {
        optContinuous = true;
        optSimplySupported = false;
        // K-factor analysis belongs to simply supported structures, so the flag is cleared in the
        // record too and not just hidden in the form.
        gPlan.KFactorFlag = 0;
        chkKfactorAnalysis = false;
        cmdEnterKfactorsEnabled = false;
    }
    // 5. Capacity sets and the purpose of the second.
    optOneCapSet = gPlan.OneCapacitySet;
    optTwoCapSet = !gPlan.OneCapacitySet;
    if (optOneCapSet) {
        // Without a second set the purpose shows as low speed check and cannot be changed. The
        // next ReadFromDisplay stores this option, so SecondSetPurpose then becomes true.
        optLowSpeedCheckOnly = true;
        optSecondGirderCheck = false;
        optLowSpeedCheckOnlyEnabled = optSecondGirderCheckEnabled = false;
    } else {
        optLowSpeedCheckOnly = gPlan.SecondSetPurpose;
        optSecondGirderCheck = !gPlan.SecondSetPurpose;
        optLowSpeedCheckOnlyEnabled = optSecondGirderCheckEnabled = true;
    }
    // 6. Numbers of tab 1.
    txtDesignYear = gPlan.DesignYear;
    // The record holds a factor and the box a percentage: 0.85 is shown as 85, and ReadFromDisplay
    // divides by 100 again.
    txtPrecentageDesignVehicle = Num(gPlan.DesignVehFactor * 100);
    txtSkew = Num(gPlan.Skew);
    txtWidth = Num(gPlan.KerbWidth);
    txtClearance = Num(gPlan.VertClearance);
    txtBarrierWidth = Num(gPlan.BarrierWidth);
    // 7. Clearance check from the restriction.
    if (mClearanceSyncMode == kBoxFromRestriction) SyncClearanceCheck(kBoxFromRestriction);
    // 8. Comments, the second comments merged in; each change of the box runs its check.
    if (!gPlan.Comments2.empty()) {
        gPlan.Comments = gPlan.Comments + " " + gPlan.Comments2;
        // Emptied once merged, or each refresh would append the second comments again.
        gPlan.Comments2.clear();
    }
    SetCommentsText(gPlan.Comments);
    // The record keeps line breaks as markers, and here they become real breaks for the box.
    // ReadFromDisplay turns them back, so the markers in both places must agree.
    std::string text = rtbComments;
    ReplaceAll(text, "<LF>", "\n");
    SetCommentsText(text);
    ReplaceAll(text, "<CR>", "\r");
    SetCommentsText(text);
    // 9. Type of structure.
    switch (gPlan.TypeStructure) {
    // Type 0 is shown as a bridge. StoreTypeOfStructure writes 1 for that option, so a 0 becomes 1
    // at the next read.
    case 0:
    case 1: optBridge = true, optCulvert = optConcretePipe = optArmco = false; break;
    case 2: optCulvert = true, optBridge = optConcretePipe = optArmco = false; break;
    case 3: optConcretePipe = true, optBridge = optCulvert = optArmco = false; break;
    case 4: optArmco = true, optBridge = optCulvert = optConcretePipe = false; break;
    default: break;
    }
    // 10. Check boxes, girder and material.
    chkExcludeVehFactor = gPlan.ExcludeVehFactor;
    chkServicability = gPlan.CheckWorkingStress;
    cboGirder = PositionOfCode(kGirderItems, gPlan.TypeGirder);
    cboMaterial = PositionOfCode(kMaterialItems, gPlan.TypeMaterial);
    // 11. Vehicles: the entries of the record's names, or none. A new structure takes the
    // design vehicle "Unknown" and the blank legal entry where the lists hold them.
    cboDesignVehicleText.clear();
    cboDesignVehicle = PositionOfName(cboDesignVehicleItems, gPlan.DesignVehicle);
    cboLegalVehicle = PositionOfName(cboLegalVehicleItems, gPlan.LegalVehicle);
    // An empty structure number marks a new structure. The defaults go into the record as well as
    // the lists, so both hold the same vehicles.
    if (gPlan.PlanNo.empty()) {
        if (const int unknown = PositionOfName(cboDesignVehicleItems, "Unknown"); unknown >= 0) {
            cboDesignVehicle = unknown;
            gPlan.DesignVehicle = "Unknown";
        }
        const auto blank = std::find_if(cboLegalVehicleItems.begin(), cboLegalVehicleItems.end(),
                                        [](const std::string& item) { return LTrim(item).empty(); });
        if (blank != cboLegalVehicleItems.end()) {
            cboLegalVehicle = static_cast<int>(blank - cboLegalVehicleItems.begin());
            gPlan.LegalVehicle.clear();
        }
    }
    // 12. Distribution factors note and the shear/reaction button.
    lblDistnFactorsNoteVisible = gPlanDFs.size() > 1;
    // Disabled for a continuous structure with two capacity sets. The warning in
    // rtbComments_Change sends those shear and reaction capacities to the span comment of set two
    // instead.
    cmdShearReactEnabled = !(gPlan.TypeSupport == 0 && !gPlan.OneCapacitySet);
    // 13.
    if (gPlan.NumGroups < 0) {
        // The texts are remembered on this early way out too, so a later refusal falls back on
        // what the form shows now.
        RememberIntegerEntries();
        return;
    }
    // 14. Span table and the number of spans.
    const int groups = gPlan.NumGroups;
    // Row 0 holds the headings, so group g stands in row g.
    itGridSpanDetails.SetRows(groups + 1);
    int total = 0;
    int validSpans = 0;
    for (int g = 1; g <= groups; ++g) {
        const SpanGroup& group = gSpanGroups[static_cast<size_t>(g)];
        // A group counts as filled in when it has both a length and spans. One filled group is
        // enough to raise mSpanDataPresent.
        if (group.SpanLength > 0 && group.NumSpans > 0) {
            mSpanDataPresent = true;
            validSpans += group.NumSpans;
        }
        total += group.NumSpans;
    }
    // One filled group makes all the counts stand. With 2 spans of 20 m and a second group of 1
    // span without a length, validSpans is 2 but the total shown is 3.
    if (validSpans != 0) {
        mSpanTotal = total;
        txtNumberOfSpans = StrText(mSpanTotal);
    } else {
        // With no group filled in, each group is set to one span, so 4 groups show 4 spans.
        // Without groups the box shows the record's own NumSpans.
        for (int g = 1; g <= groups; ++g) gSpanGroups[static_cast<size_t>(g)].NumSpans = 1;
        mSpanTotal = groups;
        txtNumberOfSpans = StrText(groups > 0 ? groups : gPlan.NumSpans);
    }
    // 15. Groups, rows and totals.
    mGroupCount = groups;
    txtGroupTotal = Num(groups);
    int spans = 0;
    double length = 0;
    for (int g = 1; g <= groups; ++g) {
        const SpanGroup& group = gSpanGroups[static_cast<size_t>(g)];
        // The order of these cells is the column order ReadFromDisplay reads back, from column 1
        // for the spans to column 6 for the notes. A change here needs the same change there.
        const std::array<std::string, 7> cells = {Num(g),         Num(group.NumSpans),       Num(group.SpanLength),
                                                  Num(group.DLA), Num(group.GirderSpacing1), Num(group.GirderSpacing2),
                                                  group.Notes};
        for (size_t c = 0; c < cells.size(); ++c) itGridSpanDetails.SetTextMatrix(g, static_cast<int>(c), cells[c]);
        spans += group.NumSpans;
        // SpanLength is the length of one span, so the group adds its count times that: 2 spans of
        // 20 and 1 of 15 give 55.
        length += group.NumSpans * group.SpanLength;
    }
    txtSpansTotal = Num(spans);
    txtLengthTotal = Num(length);
    // 16. Navigation buttons.
    for (CapacityPage& page : Cap) {
        if (groups < 2) {
            page.cmdPrevSpanTabVisible = page.cmdNextSpanTabVisible = false;
            page.cmdPrevSpanVisible = page.cmdNextSpanVisible = false;
        } else if (gPlan.TypeSupport != 1) {
            // A continuous page shows one group at a time and needs the buttons to reach the
            // others. The simply supported grid lists all the groups at once.
            page.cmdPrevSpanTabVisible = page.cmdNextSpanTabVisible = true;
            page.cmdPrevSpanVisible = page.cmdNextSpanVisible = true;
        }
    }
    // 17 and 18. The capacity pages.
    ShowCapacityPage(1);
    // Page 2 is left as it is when the structure has a single capacity set.
    if (!gPlan.OneCapacitySet) ShowCapacityPage(2);
    RememberIntegerEntries();
}

// Shows one capacity set in the grid that fits the support type: a row for each group when simply
// supported, or the 11 sections of one group when continuous. The arrays must already reach
// NumGroups, which UpdateDisplay sees to by calling FitSpanArrays first.
void StructureFormModel::ShowCapacityPage(int set)
{
    CapacityPage& page = Page(set);
    const int groups = gPlan.NumGroups;
    if (gPlan.TypeSupport == 1) {
        page.frameCSVisible = false;
        page.frameSSVisible = true;
        // Page 1 sets these buttons for both pages, because the call for page 2 is left out when
        // there is one capacity set.
        if (set == 1)
            for (CapacityPage& p : Cap) p.cmdPrevSpanTabVisible = p.cmdNextSpanTabVisible = false;
        GridModel& grid = page.grdSS;
        grid.SetCols(4);
        grid.SetRows(groups + 1);
        grid.SetTextMatrix(0, 0, "Span Group Number");
        grid.SetTextMatrix(0, 1, "Working Stress");
        grid.SetTextMatrix(0, 2, gDefaults.WkOverStressLabel);
        grid.SetTextMatrix(0, 3, "Ultimate State");
        for (int g = 1; g <= groups; ++g) {
            const SSCapacity& cap = gSSCapacities(g, set);
            grid.SetTextMatrix(g, 0, Num(g));
            grid.SetTextMatrix(g, 1, Num(cap.WorkingStress));
            grid.SetTextMatrix(g, 2, Num(cap.Overload));
            grid.SetTextMatrix(g, 3, Num(cap.Ultimate));
        }
        page.cmdShearReactCheckVisible = false;
        return;
    }
    page.cmdShearReactCheckVisible = true;
    page.frameCSVisible = true;
    page.frameSSVisible = false;
    if (set == 1)
        for (CapacityPage& p : Cap) p.cmdPrevSpanTabVisible = p.cmdNextSpanTabVisible = true;
    GridModel& grid = page.grdCS;
    grid.SetCols(8);
    // Thirteen rows are the two heading rows and sections 1 to 11 in rows 2 to 12.
    if (set == 2) grid.SetRows(13);
    const std::string& label = gDefaults.WkOverStressLabel;
    const std::array<std::string, 8> row0 = {"10th Point", "Working",  "Working",  label,
                                             label,        "Ultimate", "Ultimate", "Ixx"};
    const std::array<std::string, 8> row1 = {"Sections", "(+) M", "(-) M", "(+) M",
                                             "(-) M",    "(+) M", "(-) M", "(mm4)x10^6"};
    for (int c = 0; c < 8; ++c) {
        grid.SetTextMatrix(0, c, row0[static_cast<size_t>(c)]);
        grid.SetTextMatrix(1, c, row1[static_cast<size_t>(c)]);
    }
    // A page without a group number starts at group 1, and the changed text fills the rows. A
    // number already there may be unchanged while the records behind it are not, so the change
    // procedure is called directly to fill the page again.
    if (Val(page.txtSpanNo) < 1) SetSpanNoText(set, "1");
    else txtSpanNo_Change(set);
}

// ---- ReadFromDisplay ---------------------------------------------------------------------------

void StructureFormModel::ReadFromDisplay()
{
    // Reads the controls into the records, the reverse of UpdateDisplay. The refusal comes first
    // because the casts to int16_t below rely on entries within range. The group count is settled
    // next and the arrays sized to it, since the span table and the capacities are read by that
    // count.
    RefuseOutOfRangeEntries();
    // 1 and 2. Caption and structure number.
    Caption = "Structure No:  " + txtPlanNumber;
    TrimPlanNumberZeros();
    // 3.
    mSpanTotal = IntegerOf(txtNumberOfSpans);
    // 4. Span groups.
    if (gPlan.NumGroups == 0 || mSpanTotal == 0) {
        // With no groups yet, or no spans entered, each span becomes its own group and the arrays
        // are rebuilt: 3 spans give 3 groups. Entering 0 takes the group count to 0.
        gPlan.NumGroups = static_cast<int16_t>(mSpanTotal);
        RecreateSpanArrays(gPlan.NumGroups);
        mSpanDataPresent = false;
    } else if (gPlan.NumGroups > 0) {
        if (mSpanDataPresent) {
            mGroupCount = 0;
            // Only rows with a length count as groups. A row with a length but a span count of 0
            // is given one span, so it does not drop out of the totals.
            for (int r = 1; r <= gPlan.NumGroups; ++r)
                if (Val(itGridSpanDetails.TextMatrix(r, 2)) > 0) {
                    ++mGroupCount;
                    if (Val(itGridSpanDetails.TextMatrix(r, 1)) == 0) itGridSpanDetails.SetTextMatrix(r, 1, "1");
                }
            // Fewer filled rows than spans means that a row stands for several spans. With 2
            // filled rows and 5 spans the record gets 2 groups and the pages speak of span groups.
            if (mGroupCount < mSpanTotal) {
                gPlan.NumGroups = static_cast<int16_t>(mGroupCount);
                Cap[0].lblSpanLabel = Cap[1].lblSpanLabel = "Span Group";
                // Group 1's spans go into group 1's comment only: a page showing another
                // group would store the note with that group.
                if (IntegerOf(Cap[0].txtSpanNo) == 1) MarkGroupCapacityComments(1, 1);
                if (!gPlan.OneCapacitySet && IntegerOf(Cap[1].txtSpanNo) == 1) MarkGroupCapacityComments(1, 2);
            } else {
                Cap[0].lblSpanLabel = Cap[1].lblSpanLabel = "Span";
            }
        } else {
            // Without span data each span counts as a group, so the comparison below finds no
            // difference and the arrays are not resized.
            mGroupCount = mSpanTotal;
        }
        // True only in the grouped case above, where NumGroups has just been set from the filled
        // rows.
        if (mGroupCount < mSpanTotal) ResizeSpanArrays(gPlan.NumGroups);
    }
    // 5 and 6. Identity, carriageway and node.
    gPlan.RoadNo = txtRoadNumber;
    gPlan.RoadName = txtRoadName;
    gPlan.StructureName = txtStructureName;
    gPlan.Location = txtLocation;
    gPlan.TypeCW = static_cast<int16_t>(cboTypeCarriageway);
    gPlan.Span1Node = Trim(txtNode1Span);
    // 7. Forced restriction.
    CodeAt(kRestrictionItems, cboRestriction, gPlan.TypeRestriction);
    // 8.
    gPlan.SecondSetPurpose = optLowSpeedCheckOnly;
    // 9. Support type and K-factor flag.
    gPlan.TypeSupport = SupportTypeOfOptions();
    if (gPlan.TypeSupport == 1) {
        // The flag is stored only for a simply supported structure, and a tick left over from
        // before does not reach a continuous one.
        gPlan.KFactorFlag = chkKfactorAnalysis ? 1 : 0;
        cmdEnterKfactorsEnabled = chkKfactorAnalysis;
    } else {
        gPlan.KFactorFlag = 0;
        cmdEnterKfactorsEnabled = false;
    }
    // 10.
    if (optOneCapSet) gPlan.OneCapacitySet = true;
    else if (optTwoCapSet) gPlan.OneCapacitySet = false;
    // 11 and 12. The design vehicle's share and the numbers of tab 1.
    const std::string percentage = Trim(txtPrecentageDesignVehicle);
    // An empty share or a plain 0 is read as the full design vehicle. The box is changed too, so
    // the line that stores the factor reads 100 and gives 1.
    if (percentage.empty() || percentage == "0") txtPrecentageDesignVehicle = "100";
    gPlan.DesignYear = txtDesignYear;
    if (const auto value = StrictNumber(txtPrecentageDesignVehicle)) gPlan.DesignVehFactor = *value / 100;
    gPlan.Skew = Val(txtSkew);
    gPlan.KerbWidth = Val(txtWidth);
    gPlan.VertClearance = Val(txtClearance);
    gPlan.BarrierWidth = Val(txtBarrierWidth);
    // 13. Comments with their line breaks as markers.
    std::string comments = rtbComments;
    // Keeps the comments on one line in the record: a carriage return and line feed between two
    // words become <CR><LF>. UpdateDisplay makes the reverse change.
    ReplaceAll(comments, "\n", "<LF>");
    ReplaceAll(comments, "\r", "<CR>");
    gPlan.Comments = comments;
    // 14 and 15.
    gPlan.CheckWorkingStress = chkServicability;
    gPlan.ExcludeVehFactor = chkExcludeVehFactor;
    StoreTypeOfStructure();
    // 16 and 17. Codes and names of the selected items. A list showing no item (the record's
    // value has none) keeps the record's value: a default item would store a value the
    // structure does not hold.
    CodeAt(kGirderItems, cboGirder, gPlan.TypeGirder);
    CodeAt(kMaterialItems, cboMaterial, gPlan.TypeMaterial);
    StoreSelected(cboDesignVehicleItems, cboDesignVehicle, gPlan.DesignVehicle);
    StoreSelected(cboLegalVehicleItems, cboLegalVehicle, gPlan.LegalVehicle);
    // 18 and 19.
    if (itGridSpanDetails.Rows() != gPlan.NumGroups + 1) itGridSpanDetails.SetRows(gPlan.NumGroups + 1);
    // Without groups there is no span table or capacity page to read. The integer texts were
    // already remembered by RefuseOutOfRangeEntries at the start.
    if (gPlan.NumGroups < 1) return;
    // The group count can come from the record or the span box by now, so the arrays are checked
    // once more before they are indexed.
    FitSpanArrays();
    // 20. The span table.
    for (int g = 1; g <= gPlan.NumGroups; ++g) {
        SpanGroup& group = gSpanGroups[static_cast<size_t>(g)];
        // The cast keeps the value because RefuseOutOfRangeEntries has held this column to
        // -32768..32767.
        group.NumSpans = static_cast<int16_t>(IntegerOf(itGridSpanDetails.TextMatrix(g, 1)));
        group.SpanLength = Val(itGridSpanDetails.TextMatrix(g, 2));
        group.DLA = Val(itGridSpanDetails.TextMatrix(g, 3));
        group.GirderSpacing1 = Val(itGridSpanDetails.TextMatrix(g, 4));
        group.GirderSpacing2 = Val(itGridSpanDetails.TextMatrix(g, 5));
        group.Notes = itGridSpanDetails.TextMatrix(g, 6);
    }
    // 21.
    gPlan.NumSpans = static_cast<int16_t>(IntegerOf(txtNumberOfSpans));
    // Starts false and is raised by ReadCapacitySet(2) when it finds values. With one capacity set
    // that call is left out and the flag stays false.
    gSecondSetHasData = false;
    // From now on a read counts the groups from the filled table rows instead of taking one for
    // each span.
    mSpanDataPresent = true;
    // 22. Capacities.
    ReadCapacitySet(1);
    if (!gPlan.OneCapacitySet) ReadCapacitySet(2);
    // Remembered again because this read may itself have changed span counts in the table.
    RememberIntegerEntries();
}

// The reverse of ShowCapacityPage. A simply supported grid is read for all the groups, a
// continuous page only for the group it shows. The other groups keep what NextSpan and PrevSpan
// stored before leaving them.
void StructureFormModel::ReadCapacitySet(int set)
{
    CapacityPage& page = Page(set);
    const int groups = gPlan.NumGroups;
    if (gPlan.TypeSupport == 1) {
        GridModel& grid = page.grdSS;
        // The group count may have changed earlier in the same read, so the grid is brought to one
        // heading row and a row for each group before it is read.
        if (grid.Rows() != groups + 1) grid.SetRows(groups + 1);
        for (int g = 1; g <= groups; ++g) {
            const SSCapacity& cap = ReadSimpleRow(grid, g, set);
            // An overload or ultimate capacity other than 0 marks the second set as filled; a
            // working stress alone does not.
            if (set == 2 && (cap.Overload != 0 || cap.Ultimate != 0)) gSecondSetHasData = true;
        }
        return;
    }
    // A page whose group is beyond the record's groups belongs to no group: not read.
    const int g = IntegerOf(page.txtSpanNo);
    if (g < 1 || g > groups) return;
    // ReadSectionPage must stay on the left of the &&. It stores the page as well as reporting on
    // it, and with the `set` test first, set 1 would not be stored at all.
    if (ReadSectionPage(page.grdCS, page.txtSpanComment, g, set) && set == 2) gSecondSetHasData = true;
}

// Writes the codes that step 9 of UpdateDisplay reads. With none of the four options set the
// record keeps its type.
void StructureFormModel::StoreTypeOfStructure()
{
    if (optBridge) gPlan.TypeStructure = 1;
    else if (optCulvert) gPlan.TypeStructure = 2;
    else if (optConcretePipe) gPlan.TypeStructure = 3;
    else if (optArmco) gPlan.TypeStructure = 4;
}

// ---- 16-bit entries ------------------------------------------------------------------------------

void StructureFormModel::RememberIntegerEntries()
{
    // These copies are what RefuseOutOfRangeEntries puts back after a bad entry. They are taken
    // after the form is shown, read or checked, so they hold the last texts the form settled on.
    prevNumberOfSpans_ = txtNumberOfSpans;
    prevGroupTotal_ = txtGroupTotal;
    for (int set = 1; set <= 2; ++set) prevSpanNo_[static_cast<size_t>(set - 1)] = Page(set).txtSpanNo;
    // Indexed by table row, so element 0 belongs to the heading row and stays empty. A negative
    // row count is taken as 0 before the cast to size_t.
    prevSpanCounts_.assign(static_cast<size_t>(std::max(itGridSpanDetails.Rows(), 0)), std::string());
    for (int r = 1; r < itGridSpanDetails.Rows(); ++r)
        prevSpanCounts_[static_cast<size_t>(r)] = itGridSpanDetails.TextMatrix(r, 1);
}

// Each refused entry gets a message and goes back to the text last remembered, or to an empty text
// if that one is out of range too. It must run before the boxes are stored, because the callers
// cast them to int16_t without a check of their own.
void StructureFormModel::RefuseOutOfRangeEntries()
{
    if (!InRange(txtNumberOfSpans, 0, 32767)) {
        MsgBox(kSpanCountRefused, vbOKOnly);
        txtNumberOfSpans = InRange(prevNumberOfSpans_, 0, 32767) ? prevNumberOfSpans_ : std::string();
    }
    if (!InRange(txtGroupTotal, 0, 32767)) {
        MsgBox(kGroupCountRefused, vbOKOnly);
        txtGroupTotal = InRange(prevGroupTotal_, 0, 32767) ? prevGroupTotal_ : std::string();
    }
    for (int r = 1; r < itGridSpanDetails.Rows(); ++r) {
        if (InRange(itGridSpanDetails.TextMatrix(r, 1), -32768, 32767)) continue;
        MsgBox(kGroupSpansRefused, vbOKOnly);
        // A row added since the texts were last remembered has no earlier count and is emptied
        // instead.
        const std::string previous =
            static_cast<size_t>(r) < prevSpanCounts_.size() ? prevSpanCounts_[static_cast<size_t>(r)] : std::string();
        itGridSpanDetails.SetTextMatrix(r, 1, InRange(previous, -32768, 32767) ? previous : std::string());
    }
    for (int set = 1; set <= 2; ++set) {
        CapacityPage& page = Page(set);
        if (InRange(page.txtSpanNo, -32768, 32767)) continue;
        MsgBox(kSpanNoRefused, vbOKOnly);
        const std::string& previous = prevSpanNo_[static_cast<size_t>(set - 1)];
        // Set directly and not through SetSpanNoText, so the page is not filled again from the
        // records and capacities typed but not yet stored stay in the grid.
        page.txtSpanNo = InRange(previous, -32768, 32767) ? previous : std::string();
    }
    // The measures of the structure: a text that is not a number as a whole goes back to
    // the value the record holds, named, so the box shows what is saved.
    const std::pair<std::string*, std::pair<const char*, double>> measures[] = {
        {&txtSkew, {"Skew (Degrees):", gPlan.Skew}},
        {&txtWidth, {"Kerb-Kerb Width  (m):", gPlan.KerbWidth}},
        {&txtBarrierWidth, {"Barrier/Overall Width  (m):", gPlan.BarrierWidth}},
        {&txtClearance, {"Overhead Clearance  (m):", gPlan.VertClearance}},
    };
    for (const auto& [box, held] : measures) {
        // Val would take the leading number of a text, so 3.5x would be stored as 3.5. The whole
        // text is tested here instead. The record still holds its old value at this point, because
        // the callers store the boxes only afterwards.
        if (StoredNumber(*box)) continue;
        MsgBox("ERROR!  The value \"" + Trim(*box) + "\" of \"" + held.first + "\" is not a number.", vbOKOnly);
        *box = Num(held.second);
    }
    // Comes after the corrections, so the texts put back above become the ones the next refusal
    // falls back on.
    RememberIntegerEntries();
}

} // namespace orvex
