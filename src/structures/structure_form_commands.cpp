// The structure form's tabs, buttons, options and boxes.
#include "structures/structure_form.h"

#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/comment_codes.h"
#include "store/database_files.h"
#include "store/helpers.h"
#include "store/structure.h"
#include "structures/structure_form_detail.h"

#include <algorithm>

namespace orvex {

using namespace structure_form_detail;

// ---- Tabs ------------------------------------------------------------------------------------------

void StructureFormModel::SetTab(int tab)
{
    // Setting the tab already shown does nothing, so the read and refresh in SSTabMain_DblClick
    // run only on a real change, and its own nested SetTab calls come to an end.
    if (tab == SSTabMain) return;
    SSTabMain = tab;
    SSTabMain_DblClick();
}

// With runTabProcedure the boxes are read into the records and shown again on the way; without it
// only the tab number changes and no record is touched.
void StructureFormModel::ShowOnTab(int tab, bool runTabProcedure)
{
    if (runTabProcedure) SetTab(tab);
    else SSTabMain = tab;
}

// The boxes go into the records first and the records back into the boxes after, so entries made
// on the tab being left survive the refresh. Without a valid node number the form is sent back to
// tab 0 instead.
void StructureFormModel::SSTabMain_DblClick()
{
    ReadFromDisplay();
    if (mPlanNodeValid) {
        // With one capacity set, tab 4 gives way to tab 3. SetTab runs this procedure again for
        // tab 3, and the refresh below then repeats from the same records.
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
    // The flag must be up before SetTab(0), because the nested call finds it, lowers it and
    // returns without a message.
    mSaveNoteShown = true;
    SetTab(0);
    // SetTab(0) does nothing when tab 0 is already shown, and then no nested call lowers the flag.
    // Lowering it here keeps the next attempt from losing its note.
    mSaveNoteShown = false;
    MsgBox(std::string("Note! Other data cannot be edited after a failed <Save> procedure.") + vbCrLf +
               "First save this data with a valid node number then continue editing.",
           vbOKOnly);
}

// Stores tab 0 in the record, then moves on to tab 1 if the node number is valid. Without one it
// stays here, since SetTab(1) would end in the failed save note.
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
    // A negative group count is taken as 0, so the upper bounds below never fall under the lower
    // bound 0.
    const int groups = std::max<int>(gPlan.NumGroups, 0);
    // Both tests compare the type the record still holds with the newly chosen option, so they
    // must come before TypeSupport is stored; after that they could not see a change. Only the
    // arrays of the new support type are dimensioned.
    if (gPlan.TypeSupport == 0 && optSimplySupported) gSSCapacities.ReDim({{0, groups}, {1, 2}});
    if (gPlan.TypeSupport == 1 && optContinuous) {
        gContCapacities.ReDim({{0, groups}, {1, 11}, {1, 2}});
        gSpanNotes.ReDim({{0, groups}, {1, 2}});
    }
    gPlan.TypeSupport = SupportTypeOfOptions();
    if (optOneCapSet) gPlan.OneCapacitySet = true;
    else if (optTwoCapSet) gPlan.OneCapacitySet = false;
    mClearanceSyncMode = kBoxFromRestriction;
    SyncClearanceCheck(kBoxFromRestriction);
    if (mPlanNodeValid) {
        SetTab(1);
        UpdateDisplay();
    }
}

// Stores tab 1 and moves to tab 2. Out-of-range and non-numeric texts are put back first, because
// the Val calls and 16-bit casts below take the boxes as they stand.
void StructureFormModel::cmdStructureDataOk_Click()
{
    RefuseOutOfRangeEntries();
    gPlan.BarrierWidth = Val(txtBarrierWidth);
    gPlan.VertClearance = Val(txtClearance);
    gPlan.Skew = Val(txtSkew);
    gPlan.KerbWidth = Val(txtWidth);
    gPlan.Comments = rtbComments;
    gPlan.DesignYear = Trim(txtDesignYear);
    // The box holds a percentage and the record a factor: 85 is stored as 0.85. A text
    // StrictNumber does not accept leaves the factor as it was.
    if (const auto value = StrictNumber(txtPrecentageDesignVehicle)) gPlan.DesignVehFactor = *value / 100;
    gPlan.CheckWorkingStress = chkServicability;
    StoreTypeOfStructure();
    CodeAt(kGirderItems, cboGirder, gPlan.TypeGirder);
    CodeAt(kMaterialItems, cboMaterial, gPlan.TypeMaterial);
    StoreSelected(cboDesignVehicleItems, cboDesignVehicle, gPlan.DesignVehicle);
    StoreSelected(cboLegalVehicleItems, cboLegalVehicle, gPlan.LegalVehicle);
    // On this tab the check box decides the restriction. The mode also stays set, so the
    // UpdateDisplay calls that follow do not set the box back from the restriction.
    mClearanceSyncMode = kRestrictionFromBox;
    SyncClearanceCheck(kRestrictionFromBox);
    // Before span data exists each span is its own group, so 4 spans give 4 groups. Once it
    // exists, the grouping is left alone here.
    if (!mSpanDataPresent) {
        gPlan.NumGroups = static_cast<int16_t>(IntegerOf(txtNumberOfSpans));
        ResizeSpanArrays(gPlan.NumGroups);
    }
    SetTab(2);
    UpdateDisplay();
}

// Both counts must be in the record before SetTab(3), because the read that the tab change starts
// takes its number of table rows from gPlan.NumGroups.
void StructureFormModel::cmdSpanDetailsOk_Click()
{
    RefuseOutOfRangeEntries();
    gPlan.NumGroups = static_cast<int16_t>(IntegerOf(txtGroupTotal));
    gPlan.NumSpans = static_cast<int16_t>(IntegerOf(txtNumberOfSpans));
    SetTab(3);
    UpdateDisplay();
}

// The page is stored before the tab changes. With one capacity set the round ends at tab 0,
// otherwise tab 4 takes the second set.
void StructureFormModel::cmdMomentCapacitiesOk_Click()
{
    StoreFirstCapacityPage();
    SetTab(gPlan.OneCapacitySet ? 0 : 4);
    UpdateDisplay();
}

// A simply supported page holds all the groups, so each row is stored; a continuous page holds one
// group, named by txtSpanNo. FitSpanArrays comes first so that the rows have elements to go to.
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
    // The range is tested on the rounded double before the cast to int, so a huge number cannot
    // overflow. A text of 0.4 passes the test above but rounds to 0 and is dropped here; 2.5 goes
    // to group 2.
    const double g = RoundHalfEven(n);
    if (g < 1 || g > gPlan.NumGroups) return; // the page belongs to no group of the record
    ReadSectionPage(page.grdCS, page.txtSpanComment, static_cast<int>(g), 1);
}

// The read and refresh are repeated here because SetTab(0) does neither when tab 0 is already
// shown.
void StructureFormModel::cmdSecondCap_Click()
{
    SetTab(0);
    ReadFromDisplay();
    UpdateDisplay();
}

// ---- Options, check boxes, boxes -------------------------------------------------------------------

void StructureFormModel::SyncClearanceCheck(int mode)
{
    // Keeps the check box and restriction 3 in step, with `mode` saying which side wins. When the
    // box wins, clearing it turns 3 into 0 but leaves another restriction, say 2, alone. The list
    // position is set too, because ReadFromDisplay takes the restriction from the list.
    if (mode == kBoxFromRestriction) {
        chkClearancesOnly = gPlan.TypeRestriction == 3;
    } else if (mode == kRestrictionFromBox) {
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
    // A click does not change the record's type, so comparing with it tells a change of type from
    // a click on the option already in force.
    if (mSpanDataPresent && gPlan.TypeSupport == 1) MsgBox("Structure data can only be changed in Tessery!", vbOKOnly);
}

void StructureFormModel::optSimplySupported_Click()
{
    optSimplySupported = true;
    optContinuous = false;
    if (mSpanDataPresent && gPlan.TypeSupport != 1) MsgBox("Structure data can only be changed in Tessery!", vbOKOnly);
}

// Gives 1 for simply supported and 0 for continuous. With neither option set the record's type
// stands.
int16_t StructureFormModel::SupportTypeOfOptions() const
{
    return optSimplySupported ? 1 : optContinuous ? 0 : gPlan.TypeSupport;
}

// The button follows the options rather than the record, so it is right even before a new support
// type is stored.
void StructureFormModel::chkKfactorAnalysis_Click()
{
    cmdEnterKfactorsEnabled = SupportTypeOfOptions() == 1 && chkKfactorAnalysis;
}

// Only the controls change here; the record's OneCapacitySet follows at the next read. The two
// purpose options describe the second set, so they are disabled without one.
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

// Only the record gets the trimmed number. The box keeps its zeros until UpdateDisplay writes the
// record back.
void StructureFormModel::TrimPlanNumberZeros()
{
    std::string text = Trim(txtPlanNumber);
    StripLeadingZeros(text);
    gPlan.PlanNo = text;
}

void StructureFormModel::txtPlanNumber_LostFocus()
{
    // A structure name, road name or location already in the record means this is not a blank
    // structure, and the search for an existing number is left out.
    if (!Trim(gPlan.StructureName).empty() || !Trim(gPlan.RoadName).empty() || !Trim(gPlan.Location).empty()) return;
    const std::string text = Trim(txtPlanNumber);
    // A number typed with a leading quote keeps its leading zeros; PlanNumberExists takes the
    // quotes off afterwards.
    if (text.empty() || text[0] != '"') TrimPlanNumberZeros();
    else gPlan.PlanNo = text;
    bool found = false;
    std::string number = gPlan.PlanNo;
    PlanNumberExists(number, found);
    if (found) MsgBox("WARNING! This structure number already exists!", vbOKOnly);
}

// Removes one quote from each end, then looks for the number in field 1 of the stored records,
// stopping at the first match. The cleaned number goes into the record whatever the search finds.
// If the file cannot be read, the error is reported and `found` stays false.
void StructureFormModel::PlanNumberExists(std::string& number, bool& found)
{
    if (!number.empty() && number.front() == '"') number.erase(0, 1);
    if (!number.empty() && number.back() == '"') number.pop_back();
    found = false;
    try {
        const StoreFile file = DatabaseFile("VAZ1.txt", "General structure data");
        for (const Record& record : ReadStoreRecords(file, 27))
            if (SameKey(Trim(FieldText(record, 1)), number)) {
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
    // Must be lowered before UpdateDisplay, which can raise this flag but does not lower it.
    mSpanDataPresent = false;
    chkClearancesOnly = false;
    chkExcludeVehFactor = false;
    txtNumberOfSpansEnabled = true;
    mClearanceSyncMode = kBoxFromRestriction;
    UpdateDisplay();
}

// Lets the next UpdateDisplay set the clearance box from the restriction of the record then held.
void StructureFormModel::cmdLookUp_Click() { mClearanceSyncMode = kBoxFromRestriction; }

// Leaves enabled only the options that agree with the record, so the support type and the number
// of sets cannot be switched by their options.
void StructureFormModel::EnableMatchingTypeOptions()
{
    optSimplySupportedEnabled = gPlan.TypeSupport == 1;
    optContinuousEnabled = gPlan.TypeSupport != 1;
    optOneCapSetEnabled = gPlan.OneCapacitySet;
    optTwoCapSetEnabled = !gPlan.OneCapacitySet;
}

// Runs the change check only when the text differs, so writing the same comments again on a
// refresh does not repeat the warning.
void StructureFormModel::SetCommentsText(const std::string& text)
{
    if (SetText(rtbComments, text)) rtbComments_Change();
}

void StructureFormModel::rtbComments_Change()
{
    if (!ContinuousWithTwoSets()) return;
    if (!HoldsCapacityCode(rtbComments)) return;
    MsgBox(std::string("WARNING!  Shear & reaction capacities for bridges with 2 capacity sets") + vbCrLf +
               "must be entered in the 'Span Comment' field of the 'Capacity Set Two' tab.",
           vbOKOnly);
}

// The form is stored before the editor opens, because AfterVehicleEditor redraws it from the
// records and would otherwise lose unsaved entries.
void StructureFormModel::BeforeVehicleEditor(bool design)
{
    (design ? gNewDesignVehicle : gNewLegalVehicle) = true;
    ReadFromDisplay();
}

void StructureFormModel::AfterVehicleEditor(bool design)
{
    // The refilled list may hold its entries at other positions. UpdateDisplay then finds the
    // selection again by the name in the record.
    if (design) FillDesignVehicleList();
    else FillLegalVehicleList();
    UpdateDisplay();
}

// ---- Capacity pages ----------------------------------------------------------------------------------

void StructureFormModel::SetSpanNoText(int set, const std::string& text)
{
    if (SetText(Page(set).txtSpanNo, text)) txtSpanNo_Change(set);
    // The box is read back rather than `text`, because txtSpanNo_Change may have lowered the
    // number to the last group. RefuseOutOfRangeEntries falls back on this value.
    prevSpanNo_[static_cast<size_t>(set == 2 ? 1 : 0)] = Page(set).txtSpanNo;
}

// Shows the group named by the box. With 4 groups an entry of 9 becomes 4 through SetSpanNoText,
// which runs this procedure again, and that inner run fills the rows.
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
    // With no positive group number, page 1 shows its 11 sections as zeros, while page 2 keeps its
    // rows.
    if (set != 1) return;
    for (int s = 1; s <= 11; ++s) {
        page.grdCS.SetTextMatrix(s + 1, 0, Num(s));
        for (int c = 1; c <= 7; ++c) page.grdCS.SetTextMatrix(s + 1, c, "0");
    }
}

void StructureFormModel::FillSectionRows(int set, int group)
{
    FitSpanArrays();
    // A group outside the arrays leaves the page as it is. Element 0 exists in them, so a number
    // that rounds to 0 is let through.
    if (group < 0 || group > GroupBound(gContCapacities) || group > GroupBound(gSpanNotes)) return;
    CapacityPage& page = Page(set);
    for (int s = 1; s <= 11; ++s) {
        const ContCapacity& cap = gContCapacities(group, s, set);
        const std::array<double, 7> values = {cap.MwkMax, cap.MwkMin, cap.M140Max, cap.M140Min,
                                              cap.MuMax,  cap.MuMin,  cap.Ix};
        // Section s stands in row s + 1, because rows 0 and 1 hold the headings. ReadSectionPage
        // relies on the same offset.
        page.grdCS.SetTextMatrix(s + 1, 0, Num(s));
        for (int c = 1; c <= 7; ++c) page.grdCS.SetTextMatrix(s + 1, c, Num(values[static_cast<size_t>(c - 1)]));
    }
    const SpanNote& note = gSpanNotes(group, set);
    page.txtSpanComment = note.Comment;
    page.txtSym = Num(note.SymmetricTo);
    // Orders 1 and 2 are list positions 0 and 1; another order selects nothing.
    page.cboSym = note.SymmetryOrder >= 1 && note.SymmetryOrder <= 2 ? note.SymmetryOrder - 1 : -1;
}

// Adds to the page's comment which spans a group covers, when there are more spans than groups.
// With groups of 2 and 3 spans, group 2 starts at 1 + 2 = 3 and ends at 3 + 3 - 1 = 5.
void StructureFormModel::MarkGroupCapacityComments(int group, int set)
{
    if (!(Val(txtNumberOfSpans) > gPlan.NumGroups)) return;
    if (group < 1 || group >= static_cast<int>(gSpanGroups.size())) return;
    int first = 1;
    for (int g = 1; g < group; ++g) first += gSpanGroups[static_cast<size_t>(g)].NumSpans;
    const int last = first + gSpanGroups[static_cast<size_t>(group)].NumSpans - 1;
    std::string& comment = Page(set).txtSpanComment;
    // This text begins both the singular and the plural note, so either one keeps a second note
    // from being added.
    if (Contains(comment, "Capacities for span")) return;
    if (first != last) comment += " (Capacities for spans " + StrText(first) + " - " + StrText(last) + ")";
    else comment += " (Capacities for span " + StrText(first) + ")";
}

// The shown group is stored before the page is filled with the next one, or its entries would be
// lost. The span note comes last because filling the page replaces the comment.
void StructureFormModel::NextSpan(int set)
{
    ReadFromDisplay();
    const int shown = IntegerOf(Page(set).txtSpanNo);
    if (shown >= gPlan.NumGroups) return;
    SetSpanNoText(set, Num(shown + 1));
    MarkGroupCapacityComments(shown + 1, set);
}

// Stores the shown group before stepping back, as NextSpan does, and stops at group 1.
void StructureFormModel::PrevSpan(int set)
{
    ReadFromDisplay();
    const int shown = IntegerOf(Page(set).txtSpanNo);
    if (shown <= 1) return;
    SetSpanNoText(set, Num(shown - 1));
}

} // namespace orvex
