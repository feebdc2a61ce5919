// The job entry model's Vehicle tab: the axle grid's editor and row commands, the totals,
// the vehicle's boxes and the tab's buttons.
#include "app/job_entry_model.h"

#include "platform/ui.h"
#include "platform/vb_format.h"
#include "results/vehicle_report.h"
#include "store/form_helpers.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/settings.h"
#include "store/vehicle_options.h"
#include "store/vehicles_library.h"
#include "store/working_copy.h"

namespace orvex {

// ---- The axle grid's editor -------------------------------------------------------------------

void JobEntryModel::grdAxleLoadData_KeyPress(int keyAscii)
{
    Changing([&] {
        // While the editor is open, a key reaching the grid must not open it a second time.
        if (grdAxleLoadData.editorOpen) return;
        if (keyAscii != kKeyEnter) ReadFromDisplay();
        grdAxleLoadData.OpenEditor(keyAscii);
        if (view_) view_->SetFocusTo("txtGridInformation");
    });
}

// The key passes through the editor, and whatever EditorKey returns goes back to the caller. Focus
// returns to the grid only when that key closed the editor; `closed` starts as false, so the
// caller's earlier value cannot be mistaken for an answer.
int JobEntryModel::txtGridInformation_KeyPress(int keyAscii, bool& closed)
{
    closed = false;
    Changing([&] {
        keyAscii = grdAxleLoadData.EditorKey(keyAscii, gCurrentKVV, closed);
        if (closed && view_) view_->SetFocusTo("grdAxleLoadData");
    });
    return keyAscii;
}

void JobEntryModel::txtGridInformation_Change(const std::string& text)
{
    grdAxleLoadData.editText = text;
    grdAxleLoadData.editSelected = false;
}

void JobEntryModel::txtGridInformation_LostFocus(const std::string& text, std::optional<GridCell> current)
{
    Changing([&] {
        // The cells are copied before the commit so that leaving the editor without changing
        // anything does not count as an edit by the user.
        const AxleGrid before = grdAxleLoadData.cells;
        grdAxleLoadData.CommitEditor(text);
        if (grdAxleLoadData.cells != before) UserEdited("grdAxleLoadData");
        // The totals and modified loads follow whether or not a cell changed, and must come after
        // the commit because they read the cells.
        CalculateOverallLength();
        CalculateGrossMass();
        CalculateReducedLoad();
        // Done last, since the calculations above also put back or move the current cell. Without
        // a `current` the cell stays where they left it.
        if (current) grdAxleLoadData.SetCurrent(current->Row, current->Col);
    });
}

// Closes the editor without CommitEditor, so the typed text is not written to the cell here. The
// flag is cleared before the focus moves, so the editor already counts as closed by then. With no
// editor open, the focus is left alone.
void JobEntryModel::CancelAxleGridEdit()
{
    Changing([&] {
        if (!grdAxleLoadData.editorOpen) return;
        grdAxleLoadData.editorOpen = false;
        if (view_) view_->SetFocusTo("grdAxleLoadData");
    });
}

// ---- Totals -------------------------------------------------------------------------------------

void JobEntryModel::CalculateGrossMass()
{
    Changing([&] {
        SetText("lblGrossMassTxt", GrossMassText(grdAxleLoadData.cells));
        grdAxleLoadData.PutBackCurrentCell();
        // Must follow the new mass text, because the weight is worked out from that label and not
        // from the cells.
        CalculateGrossWeight();
    });
}

void JobEntryModel::CalculateGrossWeight()
{
    Changing([&] { SetText("lblGrossWeightTxt", GrossWeightText(c_.Text("lblGrossMassTxt"))); });
}

void JobEntryModel::CalculateOverallLength()
{
    Changing([&] {
        SetText("lblOverallLengthTxt", OverallLengthText(grdAxleLoadData.cells));
        grdAxleLoadData.PutBackCurrentCell();
        grdAxleLoadData.MoveCurrentCell();
    });
}

void JobEntryModel::CalculateReducedLoad()
{
    Changing([&] { grdAxleLoadData.CalculateReducedLoad(gDefaults.C1, gDefaults.C2, gDefaults.W1); });
}

// ---- Row commands -------------------------------------------------------------------------------

namespace {
bool SaveButtonAllowed(const JobEntryControls& c)
{
    // Looks only at whether both boxes hold some text; what the text says is not judged here.
    return !c.Text("txtKVVNumber").empty() && !c.Text("txtKVVNumberOfAxles").empty();
}
} // namespace

void JobEntryModel::cmdKVVDataInsertAxle_Click()
{
    Changing([&] {
        UserEdited("grdAxleLoadData");
        grdAxleLoadData.InsertAxleLoadRow();
        // The count box is set from the rows the grid now has, and before the save button is
        // decided, because SaveButtonAllowed reads that box.
        SetText("txtKVVNumberOfAxles", std::to_string(grdAxleLoadData.AxleRows()));
        grdAxleLoadData.SetAxleGridColWidths();
        // Moves to the last row but keeps the column, so entry can go on in the same column.
        grdAxleLoadData.SetCurrent(grdAxleLoadData.Rows() - 1, grdAxleLoadData.col);
        c_.enabled["cmdKVVDataSaveToDB"] = SaveButtonAllowed(c_);
    });
}

void JobEntryModel::cmdKVVDataDelete_Click()
{
    Changing([&] {
        // The edit mark and the lower count apply only when a row was really removed; the display
        // is read and redrawn in either case.
        if (grdAxleLoadData.DeleteCurrentRow()) {
            UserEdited("grdAxleLoadData");
            gCurrentKVV.NumberOfAxles = static_cast<int16_t>(gCurrentKVV.NumberOfAxles - 1);
        }
        ReadFromDisplay();
        UpdateDisplay();
    });
}

void JobEntryModel::cmdReplicateRow_Click()
{
    Changing([&] {
        UserEdited("grdAxleLoadData");
        grdAxleLoadData.ReplicateCurrentRow();
        // This also renews the gross weight, so the two calls together cover all three totals.
        CalculateGrossMass();
        CalculateOverallLength();
    });
}

// ---- The vehicle's boxes ----------------------------------------------------------------------------

int JobEntryModel::VehicleBoxKeyPress(const std::string& boxName, int keyAscii)
{
    Changing([&] {
        // Where Enter leads from each box: name, number, overall width, number of axles, overall
        // height, then the grid.
        static const std::pair<const char*, const char*> order[] = {{"txtKVVName", "txtKVVNumber"},
                                                                    {"txtKVVNumber", "txtKVVOverallWidth"},
                                                                    {"txtKVVOverallWidth", "txtKVVNumberOfAxles"},
                                                                    {"txtKVVNumberOfAxles", "txtKVVOverallHeight"},
                                                                    {"txtKVVOverallHeight", "grdAxleLoadData"}};
        // Enter is acted on before the filtering below, which may replace the key. The save button
        // is looked at again only for the two boxes it depends on.
        if (keyAscii == kKeyEnter) {
            for (const auto& [from, to] : order)
                if (boxName == from && view_) view_->SetFocusTo(to);
            if (boxName == "txtKVVNumber" || boxName == "txtKVVNumberOfAxles")
                c_.enabled["cmdKVVDataSaveToDB"] = SaveButtonAllowed(c_);
        }
        // Width and height accept a decimal point besides gDigits, the axle count does not. In the
        // remaining boxes an Enter is turned into 0 and other keys pass unchanged.
        if (boxName == "txtKVVOverallWidth" || boxName == "txtKVVOverallHeight")
            keyAscii = FilterKeyAscii(keyAscii, gDigits + ".", true);
        else if (boxName == "txtKVVNumberOfAxles") keyAscii = FilterKeyAscii(keyAscii, gDigits, true);
        else if (keyAscii == kKeyEnter) keyAscii = 0;
    });
    return keyAscii;
}

// Returns true when the entry was turned down and the focus belongs back in the box. Each such
// path returns from the lambda before the grid is touched, so the rows stay as they were.
bool JobEntryModel::txtKVVNumberOfAxles_LostFocus()
{
    bool focusBack = false;
    Changing([&] {
        const std::string text = c_.Text("txtKVVNumberOfAxles");
        // A pasted "1-2" is no count of 1.
        if (NotANumber(text)) {
            MsgBox("The number of axles \"" + Trim(text) + "\" is not a number." + vbCrLf +
                       "Please enter another value.",
                   vbExclamation | vbOKOnly);
            focusBack = true;
            if (view_) view_->SetFocusTo("txtKVVNumberOfAxles");
            return;
        }
        const double count = Val(text);
        switch (AxleCountCheck(count)) {
        case AxleCountAction::Refuse:
            MsgBox(std::string("The maximum number of axles allowed is 100.") + vbCrLf + "Please enter another value.",
                   vbExclamation | vbOKOnly);
            focusBack = true;
            if (view_) view_->SetFocusTo("txtKVVNumberOfAxles");
            return;
        case AxleCountAction::Ask:
            // Any answer but Yes counts as a refusal; Yes goes on to set the rows just as an
            // unquestioned count does.
            if (MsgBox("You have specified more than 50 axles.  Is this what you want?", vbYesNo) != vbYes) {
                focusBack = true;
                if (view_) view_->SetFocusTo("txtKVVNumberOfAxles");
                return;
            }
            break;
        case AxleCountAction::Apply: break;
        }
        // A count of 1 or less does not resize the grid. The box is then written back from the
        // actual rows, so with five axle rows an entry of 1 shows 5 again.
        if (count > 1) {
            grdAxleLoadData.SetRows(AxleCountRows(count, grdAxleLoadData.Rows()));
            c_.enabled["cmdKVVDataSaveToDB"] = true;
        }
        SetText("txtKVVNumberOfAxles", std::to_string(grdAxleLoadData.AxleRows()));
        grdAxleLoadData.SetAxleGridColWidths();
        grdAxleLoadData.NumberAxleGridCols();
    });
    return focusBack;
}

// ---- Buttons ---------------------------------------------------------------------------------------

void JobEntryModel::cmdVehicleOk_Click()
{
    Changing([&] {
        // Name and number are copied here because ReadVehicleBoxes leaves them to its caller.
        gCurrentKVV.Name = c_.Text("txtKVVName");
        gCurrentKVV.Number = c_.Text("txtKVVNumber");
        // Taken once and used both for the reading and for the fault check further down, so both
        // judge the same texts even though the display is written to in between.
        const VehicleBoxes shown = VehicleBoxesShown();
        ReadVehicleBoxes(shown, gCurrentKVV);
        gJobID.KVVDescription = gCurrentKVV.Name;
        SetText("txtKVVDescription", gCurrentKVV.Name);
        VehicleOptionsFollowVehicle();
        ShowVehicleOptions();
        SaveJobToTempFiles();
        // The vehicle is kept as typed, and the tab stays for it to be put right.
        // Width-modified loads below 0 follow from width factors the analysis names when
        // it is begun; entering the vehicle again would not mend them.
        const bool modifiedLoads = gJobOptions.UseReducedLoads && WidthFactorFault(gDefaults).empty();
        // A box or cell that is no number kept the vehicle's value when read: it is named.
        std::string fault = VehicleNumberFault(shown);
        // A text that is no number takes precedence; the axle check is reported only when there is
        // none, so the user sees one message at a time.
        if (const std::string axle = ImpossibleAxleText(gCurrentKVV, modifiedLoads); fault.empty() && !axle.empty())
            fault = "WARNING! " + axle;
        if (!fault.empty()) {
            MsgBox(fault + vbCrLf + "The analysis will not begin until the vehicle is corrected.",
                   vbOKOnly | vbExclamation);
            return;
        }
        // Reached only by a vehicle without a fault.
        SetTab(kRouteTab);
        SSTabMain_DblClick();
    });
}

void JobEntryModel::cmdNewVehicle_Click()
{
    Changing([&] {
        if (MsgBox("Are you sure you really want to clear all vehicle data?", vbYesNo) != vbYes) return;
        // Kept for comparison, so that clearing a vehicle that was already clear is not marked as
        // an edit.
        const KVVehicle before = gCurrentKVV;
        ClearVehicleData();
        if (gCurrentKVV != before) UserEdited("grdAxleLoadData");
        // The grid position is reset before the redraw, as the old row may no longer exist once
        // the vehicle is cleared.
        grdAxleLoadData.mAxleGridRow = 0;
        grdAxleLoadData.mAxleGridCol = 0;
        UpdateDisplay();
        DeleteTempFiles({".ENV", ".OUT"});
    });
}

void JobEntryModel::cmdLookUpVehicle_Click()
{
    // Asked for the job's vehicle: the pick is the job's, whoever opened the list before.
    LoadRatioPanel().SecondVehicleListClosed();
    VehicleLibraryList().Show();
}

void JobEntryModel::cmdKVVDataSaveToDB_Click()
{
    Changing([&] {
        // Checked before the display is read: reading keeps the old value for a text that is no
        // number, and the library would then receive a figure other than the one on the screen.
        if (const std::string fault = VehicleNumberFault(VehicleBoxesShown()); !fault.empty()) {
            MsgBox(fault + vbCrLf + "The vehicle has not been saved.", vbOKOnly | vbExclamation);
            return;
        }
        ReadFromDisplay();
        SetTab(kVehicleTab);
        // Has three outcomes: empty when the library could not be consulted, true when the number
        // is taken, false when it is free. Only false leads on to saving.
        const std::optional<bool> stored = VehicleNumberInLibrary(gCurrentKVV.Number);
        if (!stored) return; // reported: the number cannot be shown to be free
        if (*stored) {
            if (view_) {
                view_->Beep();
                view_->ShowKVVExists();
            }
            UpdateDisplay();
            return;
        }
        // The store reports its own failure, naming the file.
        if (SaveVehicleData()) MsgBox("The KV Vehicle has been successfully saved", vbOKOnly);
    });
}

void JobEntryModel::cmdKVVDataPrint_Click()
{
    Changing([&] {
        // Read first, so that the report is made from what the tab shows now and not from the last
        // vehicle entered.
        ReadFromDisplay();
        PrintReportVehicle();
    });
}

void JobEntryModel::cmdKVVDataPreview_Click()
{
    Changing([&] {
        ReadFromDisplay();
        // The drawing is to scale along the train, so a length of 0, as when every spacing is 0,
        // leaves nothing to scale by and no preview opens.
        if (gCurrentKVV.OverallLength <= 0) return;
        // The preview gets a copy, so later changes to gCurrentKVV do not alter it.
        gPreviewKVV = gCurrentKVV;
        if (view_) {
            view_->SetFocusTo("cmdKVVDataPreview");
            view_->ShowVehiclePreview();
        }
    });
}

} // namespace orvex
