// The structure data form without its widgets: every control of frmSectionPlan that the
// form's procedures read or set, as plain data named as the controls, and the procedures
// themselves. The Qt form copies its widgets into this model before a procedure and shows
// the model afterwards; tests drive the model directly.
//
// The form works on the current-structure records (gPlan and the span arrays) in place:
// one structure on five tabs (0 "Structure ID Data", 1 "Structural Data", 2 "Span Details",
// 3 "Capacity Set One", 4 "Capacity Set Two"). Where the form sets a control whose change
// runs a handler (the span-group boxes of the capacity pages, the comments box), the
// model runs that handler, and only when the text really changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex {

// Set by every read of the form that reaches the span table: the second capacity set
// holds a non-zero capacity (of any group when simply supported, of the group on the
// second page when continuous).
extern bool gSecondSetHasData;

// The cells of a grid, with its current cell. Cells outside the grid read as empty text
// and ignore writes.
class GridModel {
public:
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    // New counts keep the cells that stay inside.
    void SetRows(int rows);
    void SetCols(int cols);
    const std::string& TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const std::string& text);

    int Row = 0; // the current cell
    int Col = 0;
    bool EditorOpen = false; // the form opens the cell's editor on the current cell

private:
    int rows_ = 0;
    int cols_ = 0;
    std::vector<std::vector<std::string>> cells_;
};

// A fixed list: the item texts and the codes the record stores.
struct CodedItem {
    const char* text;
    int16_t code;
};
inline constexpr std::array<const char*, 4> kCarriagewayItems = {"Undivided", "Divided", "Left", "Right"};
inline constexpr std::array<CodedItem, 6> kRestrictionItems = {{{"None", 0},
                                                                {"10 kph along edge", 1},
                                                                {"5 kph down centre", 2},
                                                                {"Height or Width", 3},
                                                                {"Bypass", 8},
                                                                {"No access", 9}}};
inline constexpr std::array<CodedItem, 8> kGirderItems = {
    {{"Beam", 1}, {"Truss", 2}, {"Slab", 3}, {"Box", 4}, {"Arch", 5}, {"Cable", 6}, {"Plank", 7}, {"NT", 9}}};
inline constexpr std::array<CodedItem, 6> kMaterialItems = {
    {{"PSC", 1}, {"RC", 2}, {"Steel", 3}, {"Timber", 4}, {"Masonry", 5}, {"RC+Steel", 10}}};
inline constexpr std::array<const char*, 2> kSymmetryItems = {"Same", "Mirrored"};
inline constexpr std::array<const char*, 5> kStructureTabs = {"Structure ID Data", "Structural Data", "Span Details",
                                                              "Capacity Set One", "Capacity Set Two"};
inline constexpr std::array<const char*, 7> kSpanTableHeadings = {"Group",     "No Spans",  "Length (m)",      "DLA",
                                                                  "Spacing 1", "Spacing 2", "Notes & Comments"};

inline constexpr const char* kStructureFormCaption = "Structure Data";
inline constexpr const char* kTesseryNote = "NOTE!   Structure data can only be changed and edited in Tessery";
inline constexpr const char* kStructureHelpPage = "Structure-Data.htm";

// The controls of one capacity tab (set 1 on tab 3, set 2 on tab 4).
struct CapacityPage {
    bool frameSSVisible = false;            // frameSS1 / frameSS2
    bool frameCSVisible = false;            // frameCS1 / frameCS2
    GridModel grdSS;                        // grdSS1 / grdSS2
    GridModel grdCS;                        // grdCS1 / grdCS2 (13 rows, 8 columns)
    std::string txtSpanNo;                  // txtSpanNo1 / txtSpanNo2
    std::string lblSpanLabel = "Span";      // lblCap1SpanLabel / lblCap2SpanLabel
    std::string txtSpanComment;             // txtSpanComment1 / txtSpanComment2
    std::string txtSym;                     // txtSym1 / txtSym2
    int cboSym = -1;                        // cboSym1 / cboSym2 (always disabled)
    bool cmdShearReactCheckVisible = false; // cmdShearReactCheck1 / 2
    bool cmdPrevSpanTabVisible = true;      // cmdPrevSpan11 / cmdPrevSpan22 "< Prev span"
    bool cmdNextSpanTabVisible = true;      // cmdNextSpan11 / CmdNextSpan22 "Next span >"
    bool cmdPrevSpanVisible = true;         // cmdPrevSpan1 / cmdPrevSpan2 "<"
    bool cmdNextSpanVisible = true;         // cmdNextSpan1 / cmdNextSpan2 ">"
};

class StructureFormModel {
public:
    // ---- Form ---------------------------------------------------------------------------
    std::string Caption = kStructureFormCaption;
    int SSTabMain = 0; // the current tab

    // ---- Tab 0 "Structure ID Data" --------------------------------------------------------
    std::string txtPlanNumber, txtRoadNumber, txtRoadName, txtStructureName, txtLocation, txtNode1Span;
    int cboTypeCarriageway = -1; // list position, -1 nothing selected
    int cboRestriction = -1;     // position in kRestrictionItems, -1 nothing selected
    bool optSimplySupported = false, optContinuous = false;
    bool optSimplySupportedEnabled = true, optContinuousEnabled = true;
    bool optOneCapSet = true, optTwoCapSet = false;
    bool optOneCapSetEnabled = true, optTwoCapSetEnabled = true;
    bool optLowSpeedCheckOnly = true, optSecondGirderCheck = false;
    bool optLowSpeedCheckOnlyEnabled = true, optSecondGirderCheckEnabled = true;
    bool cmdSaveVisible = false; // "Save to database" is never shown

    // ---- Tab 1 "Structural Data" ----------------------------------------------------------
    std::string txtNumberOfSpans;
    bool txtNumberOfSpansEnabled = true;
    std::string txtDesignYear;
    std::vector<std::string> cboDesignVehicleItems; // sorted
    int cboDesignVehicle = -1;
    // The box's text while nothing is selected: "T44" until the first structure is shown,
    // then none (a structure whose design vehicle has no entry shows an empty box).
    std::string cboDesignVehicleText = "T44";
    std::vector<std::string> cboLegalVehicleItems; // sorted
    int cboLegalVehicle = -1;
    std::string txtPrecentageDesignVehicle = "100";
    std::string txtSkew = "0.0", txtWidth = "0.0", txtBarrierWidth = "0.0", txtClearance = "0.0";
    bool optBridge = true, optCulvert = false, optConcretePipe = false, optArmco = false;
    int cboGirder = -1;   // position in kGirderItems
    int cboMaterial = -1; // position in kMaterialItems
    bool chkServicability = false, chkClearancesOnly = false, chkExcludeVehFactor = false;
    std::string rtbComments;
    bool cmdShearReactEnabled = true;

    // ---- Tab 2 "Span Details" -------------------------------------------------------------
    GridModel itGridSpanDetails; // the span table, heading row 0
    GridModel grdSpan;           // a second span grid that is never shown
    std::string txtSpansTotal, txtGroupTotal, txtLengthTotal;
    bool chkKfactorAnalysis = false;
    bool cmdEnterKfactorsEnabled = false;
    bool lblDistnFactorsNoteVisible = false;

    // ---- Tabs 3 and 4 ---------------------------------------------------------------------
    std::array<CapacityPage, 2> Cap; // Cap[0] set one (tab 3), Cap[1] set two (tab 4)

    // ---- Form state -----------------------------------------------------------------------
    int mSpanTotal = 0;
    int mGroupCount = 0;
    bool mSpanDataPresent = false;
    int mClearanceSyncMode = kBoxFromRestriction;
    bool mPlanNodeValid = true;
    bool mPlanDataValid = false;
    bool mSaveNoteShown = false;

    // ---- Loading ----------------------------------------------------------------------------
    // The form's load: the node check passed, clearance coupling from the restriction, the
    // span table's headings, both vehicle lists filled. The other controls keep their
    // initial values until UpdateDisplay.
    void Load();
    void grdSpanHeadings();
    void FillDesignVehicleList();
    void FillLegalVehicleList();

    // ---- Record and display -------------------------------------------------------------------
    void UpdateDisplay();
    void ReadFromDisplay();

    // ---- Tabs ---------------------------------------------------------------------------------
    // Sets the current tab; a different tab runs the tab-change procedure, as a click does.
    void SetTab(int tab);
    // Shows the form on `tab`, with or without the tab-change procedure.
    void ShowOnTab(int tab, bool runTabProcedure = false);
    // The tab-change procedure, for the tab now current.
    void SSTabMain_DblClick();

    // The OK buttons of tabs 0 to 4.
    void cmdPlanDataOk_Click();
    void cmdStructureDataOk_Click();
    void cmdSpanDetailsOk_Click();
    void cmdMomentCapacitiesOk_Click();
    void cmdSecondCap_Click();

    // ---- Option buttons, check boxes and other controls --------------------------------------
    void optContinuous_Click();
    void optSimplySupported_Click();
    void optOneCapSet_Click();
    void optTwoCapSet_Click();
    // SyncClearanceCheck's direction (also mClearanceSyncMode's values).
    static constexpr int kBoxFromRestriction = 0; // the clearance-only box from the forced restriction
    static constexpr int kRestrictionFromBox = 1; // the forced restriction from the box
    // "Enter && Edit K-Factors" follows the tick at once on a simply supported structure;
    // on a continuous one it stays off.
    void chkKfactorAnalysis_Click();
    // The support type the form stores: 1 simply supported, 0 continuous by its options,
    // else the record's.
    int16_t SupportTypeOfOptions() const;
    void SyncClearanceCheck(int mode);
    // The structure-number box losing the focus.
    void txtPlanNumber_LostFocus();
    void TrimPlanNumberZeros();
    // Takes one leading and one trailing double quote off `number` and looks it up in
    // "VAZ1.txt" (header record included); gPlan.PlanNo becomes the unquoted number.
    void PlanNumberExists(std::string& number, bool& found);
    void cmdClearPlan_Click();
    void cmdLookUp_Click();
    // Only the structure-type and capacity-set options that match the record stay enabled.
    void EnableMatchingTypeOptions();
    void SetNumberOfSpansEnabled(bool enabled) { txtNumberOfSpansEnabled = enabled; }
    // Sets the comments box (its change check runs when the text changes).
    void SetCommentsText(const std::string& text);
    // The comments box's change check for shear and reaction markers.
    void rtbComments_Change();

    // ---- Capacity pages --------------------------------------------------------------------
    // Sets the span-group box of capacity set `set` (1 or 2); a change fills the page.
    void SetSpanNoText(int set, const std::string& text);
    // The change handler of txtSpanNo1 / txtSpanNo2: fills the page of `set`.
    void txtSpanNo_Change(int set);
    void MarkGroupCapacityComments(int group, int set);
    // "Next span >" and ">" (next) or "< Prev span" and "<" of capacity set `set`.
    void NextSpan(int set);
    void PrevSpan(int set);
    // After every key handled by the cell editor of a continuous page.
    void txtCS_KeyPress(int set)
    {
        (void)set;
        ReadFromDisplay();
    }

    // ---- Span table --------------------------------------------------------------------------
    // After a cell of the span table was edited; `row` is the edited row.
    void itGridSpanDetails_AfterEdit(int row);
    void UpdateSpanDetails();

    // ---- Checks before a save ----------------------------------------------------------
    // The checks a save of the structure would run first (no command runs a save):
    // sets mPlanNodeValid and mPlanDataValid, gPlan.Span1Node and, with two capacity
    // sets, gPlan.KFactorFlag (2, or -2 when the second set holds data).
    void CheckPlanBeforeSave();

    // ---- Add-vehicle buttons ------------------------------------------------------------
    // Sets the new-vehicle switch, reads the form, runs the editor (`showEditor`, which
    // returns when it closes), reads the list again and shows the record.
    template <class Editor>
    void AddDesignVehicle(Editor showEditor)
    {
        BeforeVehicleEditor(true);
        showEditor();
        AfterVehicleEditor(true);
    }
    template <class Editor>
    void AddLegalVehicle(Editor showEditor)
    {
        BeforeVehicleEditor(false);
        showEditor();
        AfterVehicleEditor(false);
    }

    // The page of a capacity set, 1 or 2.
    CapacityPage& Page(int set) { return Cap[set == 2 ? 1 : 0]; }

private:
    void BeforeVehicleEditor(bool design);
    void AfterVehicleEditor(bool design);
    void ShowCapacityPage(int set);
    void StoreFirstCapacityPage();
    void StoreTypeOfStructure();
    void ReadCapacitySet(int set);
    void FillSectionRows(int set, int group);
    // Entries the record keeps as 16-bit integers: a number outside the range is refused
    // in a box and the box shows its previous text again.
    void RefuseOutOfRangeEntries();
    void RememberIntegerEntries();
    // The span arrays hold at least gPlan.NumGroups groups.
    void FitSpanArrays();

    std::string prevNumberOfSpans_, prevGroupTotal_;
    std::array<std::string, 2> prevSpanNo_;
    std::vector<std::string> prevSpanCounts_;
};

// Clears the current structure to a blank one (ResetPlanRecord, without the previous
// structure's legal vehicle and vehicle-factor exclusion).
void ClearStructureRecord();

// Re-creates the four span arrays empty for `groups` groups (0 to groups; sets 1 to 2;
// sections 1 to 11).
void RecreateSpanArrays(int groups);
// Brings the four span arrays to `groups` groups, keeping the groups that remain.
void ResizeSpanArrays(int groups);

} // namespace orvex
