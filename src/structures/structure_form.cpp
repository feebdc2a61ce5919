#include "structures/structure_form.h"

#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/database_files.h"
#include "store/form_helpers.h"
#include "store/helpers.h"
#include "store/settings.h"
#include "store/structure.h"
#include "structures/vehicle_lists.h"

#include <algorithm>
#include <cmath>

namespace orvex {

bool gSecondSetHasData = false;

// ---- GridModel ---------------------------------------------------------------------------

void GridModel::SetRows(int rows)
{
    rows_ = std::max(rows, 0);
    cells_.resize(static_cast<size_t>(rows_), std::vector<std::string>(static_cast<size_t>(cols_)));
}

void GridModel::SetCols(int cols)
{
    cols_ = std::max(cols, 0);
    for (auto& row : cells_) row.resize(static_cast<size_t>(cols_));
}

const std::string& GridModel::TextMatrix(int row, int col) const
{
    static const std::string empty;
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return empty;
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void GridModel::SetTextMatrix(int row, int col, const std::string& text)
{
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
    cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
}

// ---- Span arrays ---------------------------------------------------------------------------

void RecreateSpanArrays(int groups)
{
    gSpanGroups.assign(static_cast<size_t>(std::max(groups, 0)) + 1, SpanGroup{});
    gSSCapacities.ReDim({{0, groups}, {1, 2}});
    gContCapacities.ReDim({{0, groups}, {1, 11}, {1, 2}});
    gSpanNotes.ReDim({{0, groups}, {1, 2}});
}

namespace {

template <class T>
int GroupBound(const BoundedArray<T, 2>& a)
{
    return a.Empty() ? -1 : a.Upper(0);
}
template <class T>
int GroupBound(const BoundedArray<T, 3>& a)
{
    return a.Empty() ? -1 : a.Upper(0);
}

} // namespace

void ResizeSpanArrays(int groups)
{
    if (groups < 0) return;
    const BoundedArray<SSCapacity, 2> ss = gSSCapacities;
    const BoundedArray<ContCapacity, 3> cont = gContCapacities;
    const BoundedArray<SpanNote, 2> notes = gSpanNotes;
    gSpanGroups.resize(static_cast<size_t>(groups) + 1);
    gSSCapacities.ReDim({{0, groups}, {1, 2}});
    gContCapacities.ReDim({{0, groups}, {1, 11}, {1, 2}});
    gSpanNotes.ReDim({{0, groups}, {1, 2}});
    for (int g = 0; g <= groups; ++g)
        for (int set = 1; set <= 2; ++set) {
            if (g <= GroupBound(ss)) gSSCapacities(g, set) = ss(g, set);
            if (g <= GroupBound(notes)) gSpanNotes(g, set) = notes(g, set);
            if (g <= GroupBound(cont))
                for (int s = 1; s <= 11; ++s) gContCapacities(g, s, set) = cont(g, s, set);
        }
}

namespace {

std::string Num(double value) { return ShortestText(value); }

// The integer of a text: its leading number rounded to a whole number, halves to even,
// within the range the caller has made sure of.
int IntegerOf(const std::string& text)
{
    const double value = RoundHalfEven(Val(text));
    return static_cast<int>(std::clamp(value, -32768.0, 32767.0));
}

bool InRange(const std::string& text, double low, double high)
{
    const double value = RoundHalfEven(Val(text));
    return value >= low && value <= high;
}

// Sets a text box; true when its text changed.
bool SetText(std::string& box, const std::string& text)
{
    if (box == text) return false;
    box = text;
    return true;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
}

template <size_t N>
int PositionOfCode(const std::array<CodedItem, N>& items, int code, int current)
{
    for (size_t i = 0; i < N; ++i)
        if (items[i].code == code) current = static_cast<int>(i);
    return current;
}

template <size_t N>
bool CodeAt(const std::array<CodedItem, N>& items, int position, int16_t& code)
{
    if (position < 0 || position >= static_cast<int>(N)) return false;
    code = items[static_cast<size_t>(position)].code;
    return true;
}

const char* const kSpanCountRefused = "ERROR!  The number of spans must be a whole number from 0 to 32767.";
const char* const kGroupCountRefused = "ERROR!  The number of span groups must be a whole number from 0 to 32767.";
const char* const kGroupSpansRefused =
    "ERROR!  The number of spans of a span group must be a whole number from -32768 to 32767.";
const char* const kSpanNoRefused = "ERROR!  The span group number must be a whole number from -32768 to 32767.";

bool ContinuousWithTwoSets() { return gPlan.TypeSupport == 0 && !gPlan.OneCapacitySet; }

// Row g of a simply supported grid into the group's capacities of `set`.
SSCapacity& ReadSimpleRow(const GridModel& grid, int g, int set)
{
    SSCapacity& cap = gSSCapacities(g, set);
    cap.WorkingStress = Val(grid.TextMatrix(g, 1));
    cap.Overload = Val(grid.TextMatrix(g, 2));
    cap.Ultimate = Val(grid.TextMatrix(g, 3));
    return cap;
}

// Rows 2 to 12 of a section grid into sections 1 to 11 of the group, and the page's
// comment into the group's note. True when a moment of the page is not 0.
bool ReadSectionPage(const GridModel& grid, const std::string& comment, int group, int set)
{
    bool moments = false;
    for (int s = 1; s <= 11; ++s) {
        ContCapacity& cap = gContCapacities(group, s, set);
        cap.MwkMax = Val(grid.TextMatrix(s + 1, 1));
        cap.MwkMin = Val(grid.TextMatrix(s + 1, 2));
        cap.M140Max = Val(grid.TextMatrix(s + 1, 3));
        cap.M140Min = Val(grid.TextMatrix(s + 1, 4));
        cap.MuMax = Val(grid.TextMatrix(s + 1, 5));
        cap.MuMin = Val(grid.TextMatrix(s + 1, 6));
        cap.Ix = Val(grid.TextMatrix(s + 1, 7));
        if (cap.MuMax != 0 || cap.MuMin != 0 || cap.M140Max != 0 || cap.M140Min != 0) moments = true;
    }
    gSpanNotes(group, set).Comment = comment;
    return moments;
}

// The entry of a list at `position`, when there is one.
void StoreSelected(const std::vector<std::string>& items, int position, std::string& field)
{
    if (position >= 0 && position < static_cast<int>(items.size())) field = items[static_cast<size_t>(position)];
}

} // namespace

// ---- Loading ---------------------------------------------------------------------------------

void StructureFormModel::Load()
{
    mPlanNodeValid = true;
    mClearanceSyncMode = 0;
    for (CapacityPage& page : Cap) {
        page.grdCS.SetCols(8);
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
    itGridSpanDetails.SetCols(0);
    itGridSpanDetails.SetRows(1);
    itGridSpanDetails.SetCols(static_cast<int>(kSpanTableHeadings.size()));
    for (size_t c = 0; c < kSpanTableHeadings.size(); ++c)
        itGridSpanDetails.SetTextMatrix(0, static_cast<int>(c), kSpanTableHeadings[c]);
}

void StructureFormModel::FillDesignVehicleList()
{
    cboDesignVehicleItems = LoadDesignVehicleList();
    cboDesignVehicle = -1;
}

void StructureFormModel::FillLegalVehicleList()
{
    cboLegalVehicleItems = LoadLegalVehicleList();
    cboLegalVehicle = -1;
}

// ---- UpdateDisplay -----------------------------------------------------------------------------

void StructureFormModel::FitSpanArrays()
{
    const int groups = gPlan.NumGroups;
    if (groups < 0) return;
    if (static_cast<int>(gSpanGroups.size()) <= groups || GroupBound(gSSCapacities) < groups ||
        GroupBound(gContCapacities) < groups || GroupBound(gSpanNotes) < groups ||
        gSSCapacities.Empty() || gContCapacities.Empty() || gSpanNotes.Empty())
        ResizeSpanArrays(std::max(groups, static_cast<int>(gSpanGroups.size()) - 1));
}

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
    cboTypeCarriageway = gPlan.TypeCW >= 0 && gPlan.TypeCW < static_cast<int>(kCarriagewayItems.size()) ? gPlan.TypeCW : -1;
    txtNode1Span = gPlan.Span1Node;
    // 3. Forced restriction.
    cboRestriction = PositionOfCode(kRestrictionItems, gPlan.TypeRestriction, cboRestriction);
    // 4. Support type and K-factor analysis.
    if (gPlan.TypeSupport == 1) {
        optSimplySupported = true;
        optContinuous = false;
        chkKfactorAnalysis = gPlan.KFactorFlag == 1;
        cmdEnterKfactorsEnabled = chkKfactorAnalysis;
    } else {
        optContinuous = true;
        optSimplySupported = false;
        gPlan.KFactorFlag = 0;
        chkKfactorAnalysis = false;
        cmdEnterKfactorsEnabled = false;
    }
    // 5. Capacity sets and the purpose of the second.
    optOneCapSet = gPlan.OneCapacitySet;
    optTwoCapSet = !gPlan.OneCapacitySet;
    if (optOneCapSet) {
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
    txtPrecentageDesignVehicle = Num(gPlan.DesignVehFactor * 100);
    txtSkew = Num(gPlan.Skew);
    txtWidth = Num(gPlan.KerbWidth);
    txtClearance = Num(gPlan.VertClearance);
    txtBarrierWidth = Num(gPlan.BarrierWidth);
    // 7. Clearance check from the restriction.
    if (mClearanceSyncMode == 0) SyncClearanceCheck(0);
    // 8. Comments, the second comments merged in; each change of the box runs its check.
    if (!gPlan.Comments2.empty()) {
        gPlan.Comments = gPlan.Comments + " " + gPlan.Comments2;
        gPlan.Comments2.clear();
    }
    SetCommentsText(gPlan.Comments);
    std::string text = rtbComments;
    ReplaceAll(text, "<LF>", "\n");
    SetCommentsText(text);
    ReplaceAll(text, "<CR>", "\r");
    SetCommentsText(text);
    // 9. Type of structure.
    switch (gPlan.TypeStructure) {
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
    cboGirder = PositionOfCode(kGirderItems, gPlan.TypeGirder, cboGirder);
    cboMaterial = PositionOfCode(kMaterialItems, gPlan.TypeMaterial, cboMaterial);
    // 11. Vehicles.
    if (!gPlan.PlanNo.empty()) {
        for (size_t i = 0; i < cboDesignVehicleItems.size(); ++i)
            if (cboDesignVehicleItems[i] == gPlan.DesignVehicle) cboDesignVehicle = static_cast<int>(i);
        for (size_t i = 0; i < cboLegalVehicleItems.size(); ++i)
            if (cboLegalVehicleItems[i] == gPlan.LegalVehicle) cboLegalVehicle = static_cast<int>(i);
    } else {
        for (size_t i = 0; i < cboDesignVehicleItems.size(); ++i)
            if (cboDesignVehicleItems[i] == "Unknown") {
                cboDesignVehicle = static_cast<int>(i);
                gPlan.DesignVehicle = "Unknown";
            }
        for (size_t i = 0; i < cboLegalVehicleItems.size(); ++i)
            if (LTrim(cboLegalVehicleItems[i]).empty()) {
                cboLegalVehicle = static_cast<int>(i);
                gPlan.LegalVehicle.clear();
            }
    }
    // 12. Distribution factors note and the shear/reaction button.
    lblDistnFactorsNoteVisible = gPlanDFs.size() > 1;
    cmdShearReactEnabled = !(gPlan.TypeSupport == 0 && !gPlan.OneCapacitySet);
    // 13.
    if (gPlan.NumGroups < 0) {
        RememberIntegerEntries();
        return;
    }
    // 14. Span table and the number of spans.
    const int groups = gPlan.NumGroups;
    itGridSpanDetails.SetRows(groups + 1);
    int total = 0;
    int validSpans = 0;
    for (int g = 1; g <= groups; ++g) {
        const SpanGroup& group = gSpanGroups[static_cast<size_t>(g)];
        if (group.SpanLength > 0 && group.NumSpans > 0) {
            mSpanDataPresent = true;
            validSpans += group.NumSpans;
        }
        total += group.NumSpans;
    }
    if (validSpans != 0) {
        mSpanTotal = total;
        txtNumberOfSpans = StrText(mSpanTotal);
    } else {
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
        const std::array<std::string, 7> cells = {Num(g),
                                                  Num(group.NumSpans),
                                                  Num(group.SpanLength),
                                                  Num(group.DLA),
                                                  Num(group.GirderSpacing1),
                                                  Num(group.GirderSpacing2),
                                                  group.Notes};
        for (size_t c = 0; c < cells.size(); ++c) itGridSpanDetails.SetTextMatrix(g, static_cast<int>(c), cells[c]);
        spans += group.NumSpans;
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
            page.cmdPrevSpanTabVisible = page.cmdNextSpanTabVisible = true;
            page.cmdPrevSpanVisible = page.cmdNextSpanVisible = true;
        }
    }
    // 17 and 18. The capacity pages.
    ShowCapacityPage(1);
    if (!gPlan.OneCapacitySet) ShowCapacityPage(2);
    RememberIntegerEntries();
}

void StructureFormModel::ShowCapacityPage(int set)
{
    CapacityPage& page = Page(set);
    const int groups = gPlan.NumGroups;
    if (gPlan.TypeSupport == 1) {
        page.frameCSVisible = false;
        page.frameSSVisible = true;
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
    if (set == 2) grid.SetRows(13);
    const std::string& label = gDefaults.WkOverStressLabel;
    const std::array<std::string, 8> row0 = {"10th Point", "Working", "Working", label, label, "Ultimate", "Ultimate", "Ixx"};
    const std::array<std::string, 8> row1 = {"Sections", "(+) M", "(-) M", "(+) M", "(-) M", "(+) M", "(-) M", "(mm4)x10^6"};
    for (int c = 0; c < 8; ++c) {
        grid.SetTextMatrix(0, c, row0[static_cast<size_t>(c)]);
        grid.SetTextMatrix(1, c, row1[static_cast<size_t>(c)]);
    }
    if (Val(page.txtSpanNo) < 1)
        SetSpanNoText(set, "1");
    else
        txtSpanNo_Change(set);
}

// ---- ReadFromDisplay ---------------------------------------------------------------------------

void StructureFormModel::ReadFromDisplay()
{
    RefuseOutOfRangeEntries();
    // 1 and 2. Caption and structure number.
    Caption = "Structure No:  " + txtPlanNumber;
    TrimPlanNumberZeros();
    // 3.
    mSpanTotal = IntegerOf(txtNumberOfSpans);
    // 4. Span groups.
    if (gPlan.NumGroups == 0 || mSpanTotal == 0) {
        gPlan.NumGroups = static_cast<int16_t>(mSpanTotal);
        RecreateSpanArrays(gPlan.NumGroups);
        mSpanDataPresent = false;
    } else if (gPlan.NumGroups > 0) {
        if (mSpanDataPresent) {
            mGroupCount = 0;
            for (int r = 1; r <= gPlan.NumGroups; ++r)
                if (Val(itGridSpanDetails.TextMatrix(r, 2)) > 0) {
                    ++mGroupCount;
                    if (Val(itGridSpanDetails.TextMatrix(r, 1)) == 0) itGridSpanDetails.SetTextMatrix(r, 1, "1");
                }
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
            mGroupCount = mSpanTotal;
        }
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
    if (optSimplySupported)
        gPlan.TypeSupport = 1;
    else if (optContinuous)
        gPlan.TypeSupport = 0;
    if (gPlan.TypeSupport == 1) {
        gPlan.KFactorFlag = chkKfactorAnalysis ? 1 : 0;
        cmdEnterKfactorsEnabled = chkKfactorAnalysis;
    } else {
        gPlan.KFactorFlag = 0;
        cmdEnterKfactorsEnabled = false;
    }
    // 10.
    if (optOneCapSet)
        gPlan.OneCapacitySet = true;
    else if (optTwoCapSet)
        gPlan.OneCapacitySet = false;
    // 11 and 12. The design vehicle's share and the numbers of tab 1.
    const std::string percentage = Trim(txtPrecentageDesignVehicle);
    if (percentage.empty() || percentage == "0") txtPrecentageDesignVehicle = "100";
    gPlan.DesignYear = txtDesignYear;
    if (const auto value = StrictNumber(txtPrecentageDesignVehicle)) gPlan.DesignVehFactor = *value / 100;
    gPlan.Skew = Val(txtSkew);
    gPlan.KerbWidth = Val(txtWidth);
    gPlan.VertClearance = Val(txtClearance);
    gPlan.BarrierWidth = Val(txtBarrierWidth);
    // 13. Comments with their line breaks as markers.
    std::string comments = rtbComments;
    ReplaceAll(comments, "\n", "<LF>");
    ReplaceAll(comments, "\r", "<CR>");
    gPlan.Comments = comments;
    // 14 and 15.
    gPlan.CheckWorkingStress = chkServicability;
    gPlan.ExcludeVehFactor = chkExcludeVehFactor;
    StoreTypeOfStructure();
    // 16. Empty selections.
    if (cboGirder < 0) cboGirder = 1;
    if (cboMaterial < 0) cboMaterial = 1;
    if (cboDesignVehicle < 0 && cboDesignVehicleItems.size() > 1) cboDesignVehicle = 1;
    if (cboLegalVehicle < 0 && !cboLegalVehicleItems.empty()) cboLegalVehicle = 0;
    // 17. Codes and names.
    CodeAt(kGirderItems, cboGirder, gPlan.TypeGirder);
    CodeAt(kMaterialItems, cboMaterial, gPlan.TypeMaterial);
    StoreSelected(cboDesignVehicleItems, cboDesignVehicle, gPlan.DesignVehicle);
    StoreSelected(cboLegalVehicleItems, cboLegalVehicle, gPlan.LegalVehicle);
    // 18 and 19.
    if (itGridSpanDetails.Rows() != gPlan.NumGroups + 1) itGridSpanDetails.SetRows(gPlan.NumGroups + 1);
    if (gPlan.NumGroups < 1) return;
    FitSpanArrays();
    // 20. The span table.
    for (int g = 1; g <= gPlan.NumGroups; ++g) {
        SpanGroup& group = gSpanGroups[static_cast<size_t>(g)];
        group.NumSpans = static_cast<int16_t>(IntegerOf(itGridSpanDetails.TextMatrix(g, 1)));
        group.SpanLength = Val(itGridSpanDetails.TextMatrix(g, 2));
        group.DLA = Val(itGridSpanDetails.TextMatrix(g, 3));
        group.GirderSpacing1 = Val(itGridSpanDetails.TextMatrix(g, 4));
        group.GirderSpacing2 = Val(itGridSpanDetails.TextMatrix(g, 5));
        group.Notes = itGridSpanDetails.TextMatrix(g, 6);
    }
    // 21.
    gPlan.NumSpans = static_cast<int16_t>(IntegerOf(txtNumberOfSpans));
    gSecondSetHasData = false;
    mSpanDataPresent = true;
    // 22. Capacities.
    ReadCapacitySet(1);
    if (!gPlan.OneCapacitySet) ReadCapacitySet(2);
    RememberIntegerEntries();
}

void StructureFormModel::ReadCapacitySet(int set)
{
    CapacityPage& page = Page(set);
    const int groups = gPlan.NumGroups;
    if (gPlan.TypeSupport == 1) {
        GridModel& grid = page.grdSS;
        if (grid.Rows() != groups + 1) grid.SetRows(groups + 1);
        for (int g = 1; g <= groups; ++g) {
            const SSCapacity& cap = ReadSimpleRow(grid, g, set);
            if (set == 2 && (cap.Overload != 0 || cap.Ultimate != 0)) gSecondSetHasData = true;
        }
        return;
    }
    // A page whose group is beyond the record's groups belongs to no group: not read.
    const int g = IntegerOf(page.txtSpanNo);
    if (g < 1 || g > groups) return;
    if (ReadSectionPage(page.grdCS, page.txtSpanComment, g, set) && set == 2) gSecondSetHasData = true;
}

void StructureFormModel::StoreTypeOfStructure()
{
    if (optBridge)
        gPlan.TypeStructure = 1;
    else if (optCulvert)
        gPlan.TypeStructure = 2;
    else if (optConcretePipe)
        gPlan.TypeStructure = 3;
    else if (optArmco)
        gPlan.TypeStructure = 4;
}

// ---- 16-bit entries ------------------------------------------------------------------------------

void StructureFormModel::RememberIntegerEntries()
{
    prevNumberOfSpans_ = txtNumberOfSpans;
    prevGroupTotal_ = txtGroupTotal;
    for (int set = 1; set <= 2; ++set) prevSpanNo_[static_cast<size_t>(set - 1)] = Page(set).txtSpanNo;
    prevSpanCounts_.assign(static_cast<size_t>(std::max(itGridSpanDetails.Rows(), 0)), std::string());
    for (int r = 1; r < itGridSpanDetails.Rows(); ++r)
        prevSpanCounts_[static_cast<size_t>(r)] = itGridSpanDetails.TextMatrix(r, 1);
}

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
        const std::string previous =
            static_cast<size_t>(r) < prevSpanCounts_.size() ? prevSpanCounts_[static_cast<size_t>(r)] : std::string();
        itGridSpanDetails.SetTextMatrix(r, 1, InRange(previous, -32768, 32767) ? previous : std::string());
    }
    for (int set = 1; set <= 2; ++set) {
        CapacityPage& page = Page(set);
        if (InRange(page.txtSpanNo, -32768, 32767)) continue;
        MsgBox(kSpanNoRefused, vbOKOnly);
        const std::string& previous = prevSpanNo_[static_cast<size_t>(set - 1)];
        page.txtSpanNo = InRange(previous, -32768, 32767) ? previous : std::string();
    }
    RememberIntegerEntries();
}

// ---- Tabs ------------------------------------------------------------------------------------------

void StructureFormModel::SetTab(int tab)
{
    if (tab == SSTabMain) return;
    SSTabMain = tab;
    SSTabMain_DblClick();
}

void StructureFormModel::ShowOnTab(int tab, bool runTabProcedure)
{
    if (runTabProcedure)
        SetTab(tab);
    else
        SSTabMain = tab;
}

void StructureFormModel::SSTabMain_DblClick()
{
    ReadFromDisplay();
    if (mPlanNodeValid) {
        if (SSTabMain == 4 && gPlan.OneCapacitySet) SetTab(3);
        UpdateDisplay();
        return;
    }
    // After a failed save check: back to tab 0, with the note once for each attempt (the
    // tab change this causes runs the procedure again and must stay silent).
    if (mSaveNoteShown) {
        mSaveNoteShown = false;
        return;
    }
    mSaveNoteShown = true;
    SetTab(0);
    mSaveNoteShown = false;
    MsgBox(std::string("Note! Other data cannot be edited after a failed <Save> procedure.") + vbCrLf +
               "First save this data with a valid node number then continue editing.",
           vbOKOnly);
}

void StructureFormModel::cmdPlanDataOk_Click()
{
    TrimPlanNumberZeros();
    gPlan.RoadNo = Trim(txtRoadNumber);
    gPlan.RoadName = Trim(txtRoadName);
    gPlan.StructureName = Trim(txtStructureName);
    gPlan.Location = Trim(txtLocation);
    gPlan.TypeCW = static_cast<int16_t>(cboTypeCarriageway);
    CodeAt(kRestrictionItems, cboRestriction, gPlan.TypeRestriction);
    gPlan.SecondSetPurpose = optLowSpeedCheckOnly;
    const int groups = std::max<int>(gPlan.NumGroups, 0);
    if (gPlan.TypeSupport == 0 && optSimplySupported) gSSCapacities.ReDim({{0, groups}, {1, 2}});
    if (gPlan.TypeSupport == 1 && optContinuous) {
        gContCapacities.ReDim({{0, groups}, {1, 11}, {1, 2}});
        gSpanNotes.ReDim({{0, groups}, {1, 2}});
    }
    if (optSimplySupported)
        gPlan.TypeSupport = 1;
    else if (optContinuous)
        gPlan.TypeSupport = 0;
    if (optOneCapSet)
        gPlan.OneCapacitySet = true;
    else if (optTwoCapSet)
        gPlan.OneCapacitySet = false;
    mClearanceSyncMode = 0;
    SyncClearanceCheck(0);
    if (mPlanNodeValid) {
        SetTab(1);
        UpdateDisplay();
    }
}

void StructureFormModel::cmdStructureDataOk_Click()
{
    RefuseOutOfRangeEntries();
    gPlan.BarrierWidth = Val(txtBarrierWidth);
    gPlan.VertClearance = Val(txtClearance);
    gPlan.Skew = Val(txtSkew);
    gPlan.KerbWidth = Val(txtWidth);
    gPlan.Comments = rtbComments;
    gPlan.DesignYear = Trim(txtDesignYear);
    if (const auto value = StrictNumber(txtPrecentageDesignVehicle)) gPlan.DesignVehFactor = *value / 100;
    gPlan.CheckWorkingStress = chkServicability;
    StoreTypeOfStructure();
    CodeAt(kGirderItems, cboGirder, gPlan.TypeGirder);
    CodeAt(kMaterialItems, cboMaterial, gPlan.TypeMaterial);
    StoreSelected(cboDesignVehicleItems, cboDesignVehicle, gPlan.DesignVehicle);
    StoreSelected(cboLegalVehicleItems, cboLegalVehicle, gPlan.LegalVehicle);
    mClearanceSyncMode = 1;
    SyncClearanceCheck(1);
    if (!mSpanDataPresent) {
        gPlan.NumGroups = static_cast<int16_t>(IntegerOf(txtNumberOfSpans));
        ResizeSpanArrays(gPlan.NumGroups);
    }
    SetTab(2);
    UpdateDisplay();
}

void StructureFormModel::cmdSpanDetailsOk_Click()
{
    RefuseOutOfRangeEntries();
    gPlan.NumGroups = static_cast<int16_t>(IntegerOf(txtGroupTotal));
    gPlan.NumSpans = static_cast<int16_t>(IntegerOf(txtNumberOfSpans));
    SetTab(3);
    UpdateDisplay();
}

void StructureFormModel::cmdMomentCapacitiesOk_Click()
{
    StoreFirstCapacityPage();
    SetTab(gPlan.OneCapacitySet ? 0 : 4);
    UpdateDisplay();
}

void StructureFormModel::StoreFirstCapacityPage()
{
    FitSpanArrays();
    const CapacityPage& page = Cap[0];
    if (gPlan.TypeSupport == 1) {
        for (int i = 1; i <= gPlan.NumGroups; ++i) ReadSimpleRow(page.grdSS, i, 1);
        return;
    }
    const double n = Val(page.txtSpanNo);
    if (n <= 0) return;
    const double g = RoundHalfEven(n);
    if (g < 1 || g > gPlan.NumGroups) return; // the page belongs to no group of the record
    ReadSectionPage(page.grdCS, page.txtSpanComment, static_cast<int>(g), 1);
}

void StructureFormModel::cmdSecondCap_Click()
{
    SetTab(0);
    ReadFromDisplay();
    UpdateDisplay();
}

// ---- Options, check boxes, boxes -------------------------------------------------------------------

void StructureFormModel::SyncClearanceCheck(int mode)
{
    if (mode == 0) {
        chkClearancesOnly = gPlan.TypeRestriction == 3;
    } else if (mode == 1) {
        if (chkClearancesOnly) {
            gPlan.TypeRestriction = 3;
            cboRestriction = 3;
        } else if (gPlan.TypeRestriction == 3) {
            gPlan.TypeRestriction = 0;
            cboRestriction = 0;
        }
    }
}

void StructureFormModel::optContinuous_Click()
{
    optContinuous = true;
    optSimplySupported = false;
    if (mSpanDataPresent && gPlan.TypeSupport == 1) MsgBox("Structure data can only be changed in Tessery!", vbOKOnly);
}

void StructureFormModel::optSimplySupported_Click()
{
    optSimplySupported = true;
    optContinuous = false;
    if (mSpanDataPresent && gPlan.TypeSupport != 1) MsgBox("Structure data can only be changed in Tessery!", vbOKOnly);
}

void StructureFormModel::optOneCapSet_Click()
{
    optOneCapSet = true;
    optTwoCapSet = false;
    optLowSpeedCheckOnlyEnabled = optSecondGirderCheckEnabled = false;
}

void StructureFormModel::optTwoCapSet_Click()
{
    optTwoCapSet = true;
    optOneCapSet = false;
    optLowSpeedCheckOnlyEnabled = optSecondGirderCheckEnabled = true;
}

void StructureFormModel::TrimPlanNumberZeros()
{
    std::string text = Trim(txtPlanNumber);
    StripLeadingZeros(text);
    gPlan.PlanNo = text;
}

void StructureFormModel::txtPlanNumber_LostFocus()
{
    if (!Trim(gPlan.StructureName).empty() || !Trim(gPlan.RoadName).empty() || !Trim(gPlan.Location).empty()) return;
    const std::string text = Trim(txtPlanNumber);
    if (text.empty() || text[0] != '"')
        TrimPlanNumberZeros();
    else
        gPlan.PlanNo = text;
    bool found = false;
    std::string number = gPlan.PlanNo;
    PlanNumberExists(number, found);
    if (found) MsgBox("WARNING! This structure number already exists!", vbOKOnly);
}

void StructureFormModel::PlanNumberExists(std::string& number, bool& found)
{
    if (!number.empty() && number.front() == '"') number.erase(0, 1);
    if (!number.empty() && number.back() == '"') number.pop_back();
    found = false;
    try {
        const StoreFile file = DatabaseFile("VAZ1.txt", "General structure data");
        const std::string key = UCase(number);
        for (const Record& record : ReadStoreRecords(file, 27))
            if (UCase(Trim(FieldText(record, 1))) == key) {
                found = true;
                break;
            }
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
    }
    gPlan.PlanNo = number;
}

void ClearStructureRecord()
{
    ResetPlanRecord();
    // A blank structure: the previous one's legal vehicle and exclusion do not carry over.
    gPlan.ExcludeVehFactor = false;
    gPlan.LegalVehicle.clear();
}

void StructureFormModel::cmdClearPlan_Click()
{
    ClearStructureRecord();
    mSpanDataPresent = false;
    chkClearancesOnly = false;
    chkExcludeVehFactor = false;
    txtNumberOfSpansEnabled = true;
    mClearanceSyncMode = 0;
    UpdateDisplay();
}

void StructureFormModel::cmdLookUp_Click() { mClearanceSyncMode = 0; }

void StructureFormModel::EnableMatchingTypeOptions()
{
    optSimplySupportedEnabled = gPlan.TypeSupport == 1;
    optContinuousEnabled = gPlan.TypeSupport != 1;
    optOneCapSetEnabled = gPlan.OneCapacitySet;
    optTwoCapSetEnabled = !gPlan.OneCapacitySet;
}

void StructureFormModel::SetCommentsText(const std::string& text)
{
    if (SetText(rtbComments, text)) rtbComments_Change();
}

void StructureFormModel::rtbComments_Change()
{
    if (!ContinuousWithTwoSets()) return;
    const std::string text = UCase(Trim(rtbComments));
    if (!Contains(text, "*V") && !Contains(text, "*R")) return;
    MsgBox(std::string("WARNING!  Shear & reaction capacities for bridges with 2 capacity sets") + vbCrLf +
               "must be entered in the 'Span Comment' field of the 'Capacity Set Two' tab.",
           vbOKOnly);
}

void StructureFormModel::BeforeVehicleEditor(bool design)
{
    (design ? gNewDesignVehicle : gNewLegalVehicle) = true;
    ReadFromDisplay();
}

void StructureFormModel::AfterVehicleEditor(bool design)
{
    if (design)
        FillDesignVehicleList();
    else
        FillLegalVehicleList();
    UpdateDisplay();
}

// ---- Capacity pages ----------------------------------------------------------------------------------

void StructureFormModel::SetSpanNoText(int set, const std::string& text)
{
    if (SetText(Page(set).txtSpanNo, text)) txtSpanNo_Change(set);
    prevSpanNo_[static_cast<size_t>(set == 2 ? 1 : 0)] = Page(set).txtSpanNo;
}

void StructureFormModel::txtSpanNo_Change(int set)
{
    CapacityPage& page = Page(set);
    const double n = Val(page.txtSpanNo);
    if (n > gPlan.NumGroups) {
        SetSpanNoText(set, Num(gPlan.NumGroups));
        return;
    }
    if (n > 0) {
        FillSectionRows(set, static_cast<int>(RoundHalfEven(n)));
        return;
    }
    if (set != 1) return;
    for (int s = 1; s <= 11; ++s) {
        page.grdCS.SetTextMatrix(s + 1, 0, Num(s));
        for (int c = 1; c <= 7; ++c) page.grdCS.SetTextMatrix(s + 1, c, "0");
    }
}

void StructureFormModel::FillSectionRows(int set, int group)
{
    FitSpanArrays();
    if (group < 0 || group > GroupBound(gContCapacities) || group > GroupBound(gSpanNotes)) return;
    CapacityPage& page = Page(set);
    for (int s = 1; s <= 11; ++s) {
        const ContCapacity& cap = gContCapacities(group, s, set);
        const std::array<double, 7> values = {cap.MwkMax, cap.MwkMin, cap.M140Max, cap.M140Min,
                                              cap.MuMax,  cap.MuMin,  cap.Ix};
        page.grdCS.SetTextMatrix(s + 1, 0, Num(s));
        for (int c = 1; c <= 7; ++c) page.grdCS.SetTextMatrix(s + 1, c, Num(values[static_cast<size_t>(c - 1)]));
    }
    const SpanNote& note = gSpanNotes(group, set);
    page.txtSpanComment = note.Comment;
    page.txtSym = Num(note.SymmetricTo);
    page.cboSym = note.SymmetryOrder >= 1 && note.SymmetryOrder <= 2 ? note.SymmetryOrder - 1 : -1;
}

void StructureFormModel::MarkGroupCapacityComments(int group, int set)
{
    if (!(Val(txtNumberOfSpans) > gPlan.NumGroups)) return;
    if (group < 1 || group >= static_cast<int>(gSpanGroups.size())) return;
    int first = 1;
    for (int g = 1; g < group; ++g) first += gSpanGroups[static_cast<size_t>(g)].NumSpans;
    const int last = first + gSpanGroups[static_cast<size_t>(group)].NumSpans - 1;
    std::string& comment = Page(set).txtSpanComment;
    if (Contains(comment, "Capacities for span")) return;
    if (first != last)
        comment += " (Capacities for spans " + StrText(first) + " - " + StrText(last) + ")";
    else
        comment += " (Capacities for span " + StrText(first) + ")";
}

void StructureFormModel::NextSpan(int set)
{
    ReadFromDisplay();
    const int shown = IntegerOf(Page(set).txtSpanNo);
    if (shown >= gPlan.NumGroups) return;
    SetSpanNoText(set, Num(shown + 1));
    MarkGroupCapacityComments(shown + 1, set);
}

void StructureFormModel::PrevSpan(int set)
{
    ReadFromDisplay();
    const int shown = IntegerOf(Page(set).txtSpanNo);
    if (shown <= 1) return;
    SetSpanNoText(set, Num(shown - 1));
}

// ---- Span table -----------------------------------------------------------------------------------------

void StructureFormModel::itGridSpanDetails_AfterEdit(int row)
{
    if (row < 0) return;
    GridModel& grid = itGridSpanDetails;
    if (ContinuousWithTwoSets()) {
        const std::string notes = grid.TextMatrix(row, 6);
        const std::string upper = UCase(notes);
        if (Contains(upper, "*V") || Contains(upper, "*R")) {
            MsgBox(std::string("WARNING!  Shear & reaction capacities for bridges with 2 capacity sets must") + vbCrLf +
                       "be entered in the 'Span Comment' field of the 'Capacity Set ...' tabs.",
                   vbOKOnly);
            size_t cut = upper.find("*V");
            if (cut == std::string::npos) cut = upper.find("*R");
            grid.SetTextMatrix(row, 6, cut == 0 ? std::string() : Trim(notes.substr(0, cut)));
            grid.Row = row;
            grid.Col = 6;
            grid.EditorOpen = true;
            return;
        }
    }
    if (Val(grid.TextMatrix(row, 3)) > 0.999) {
        MsgBox("ERROR!  The DLA value for span " + StrText(row) + " must be less than 1.0", vbOKOnly);
        grid.SetTextMatrix(row, 3, "0");
        grid.Row = row;
        grid.Col = 3;
        grid.EditorOpen = true;
        return;
    }
    const GridCell next = GridCellAfterEnter("itGridSpanDetails", {row, grid.Col}, grid.Rows(), grid.Cols(), 1);
    grid.Row = next.Row;
    grid.Col = next.Col;
}

void StructureFormModel::UpdateSpanDetails()
{
    const GridModel& grid = itGridSpanDetails;
    double spans = 0, length = 0;
    int groups = 0;
    for (int r = 1; r < grid.Rows(); ++r) {
        const double count = Val(grid.TextMatrix(r, 1));
        const double span = Val(grid.TextMatrix(r, 2));
        spans += count;
        length += count * span;
        if (count > 0 && span > 0) ++groups;
    }
    if (InRange(txtNumberOfSpans, -32768, 32767)) gPlan.NumSpans = static_cast<int16_t>(IntegerOf(txtNumberOfSpans));
    txtGroupTotal = Num(groups);
    txtSpansTotal = Num(spans);
    txtLengthTotal = Num(length);
}

} // namespace orvex
