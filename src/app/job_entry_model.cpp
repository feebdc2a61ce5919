#include "app/job_entry_model.h"

#include "analysis/analysis_hooks.h"
#include "analysis/analysis_log.h"
#include "analysis/result.h"
#include "app/job_entry.h"
#include "app/main_commands.h"
#include "app/route_tab.h"
#include "platform/record_file.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "results/results_window.h"
#include "results/vehicle_report.h"
#include "store/form_helpers.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/vehicle_options.h"
#include "store/links.h"
#include "store/routes.h"
#include "store/saved_applications.h"
#include "store/settings.h"
#include "store/structure_db.h"
#include "store/temp_folder_use.h"
#include "store/vehicles_library.h"
#include "store/working_copy.h"

#include <algorithm>

namespace orvex {

// ---- Controls ------------------------------------------------------------------------------

const std::string& JobEntryControls::Text(const std::string& name) const
{
    static const std::string empty;
    const auto it = text.find(name);
    return it == text.end() ? empty : it->second;
}

bool JobEntryControls::Checked(const std::string& name) const
{
    const auto it = checked.find(name);
    return it != checked.end() && it->second;
}

bool JobEntryControls::Enabled(const std::string& name) const
{
    const auto it = enabled.find(name);
    return it == enabled.end() || it->second;
}

bool JobEntryControls::Visible(const std::string& name) const
{
    const auto it = visible.find(name);
    return it == visible.end() || it->second;
}

JobEntryControls JobEntryControls::Design()
{
    JobEntryControls c;
    c.text = {{"lblJobIDDate", "Today's Date:"},
              {"txtKVVNumberOfAxles", "2"},
              {"lblGrossMassTxt", "0"},
              {"lblGrossWeightTxt", "0"},
              {"lblOverallLengthTxt", "0"},
              {"lblWMFsmallerThanW1", "WMF = C1 if axle width <= W1"},
              {"lblWMFexceedsW1", "WMF = C2/Wa  if axle width > W1"},
              {"txtDFNumbTyres", "4"},
              {"txtULF", "1.5"},
              {"txtWSF", "140"},
              {"txtVehicleFactor", "0.9"}};
    for (const char* name :
         {"txtTodayDate", "txtWSF", "txtVehicleFactor", "txtExtraStructures", "txtExtraRoads", "cmdKVVDataSaveToDB"})
        c.enabled[name] = false;
    return c;
}

// ---- Plumbing --------------------------------------------------------------------------------

JobEntryModel& JobEntry()
{
    static JobEntryModel model;
    return model;
}

bool JobEntryModel::Visible() { return view_ && view_->WindowVisible(); }

void JobEntryModel::SetTextQuiet(const std::string& name, const std::string& text) { c_.text[name] = text; }

void JobEntryModel::SetText(const std::string& name, const std::string& text)
{
    Changing([&] {
        if (c_.Text(name) == text && c_.text.count(name)) return;
        c_.text[name] = text;
        if (name == "txtKVNumber") {
            SetText("txtKVVNumber", LTrim(text));
        } else if (name == "txtVehicleFactor") {
            const std::string warning = VehicleFactorWarning(text);
            if (!warning.empty()) MsgBox(warning, vbOKOnly);
        } else if (name == "txtDFNumbTyres") {
            const std::string warning = TyreCountWarning(text);
            if (!warning.empty()) MsgBox(warning, vbOKOnly);
        }
    });
}

void JobEntryModel::SetChecked(const std::string& name, bool checked)
{
    Changing([&] {
        if (c_.Checked(name) == checked) return;
        c_.checked[name] = checked;
        if (name == "chkApplyVehFactor") {
            gJobOptions.ApplyVehFactor = checked;
            c_.enabled["txtVehicleFactor"] = checked;
        } else if (name == "chkUseDefaultDFs") {
            for (const char* control : {"txtDFAxleWidth", "txtDFNumbTyres", "lblDFaxleWidth", "lblDFnumbTyres"})
                c_.enabled[control] = !checked;
        }
    });
}

void JobEntryModel::ChangesDone()
{
    if (view_) view_->ControlsChanged();
    EndResultsOfChangedJob();
}

void JobEntryModel::JobEdited()
{
    MarkJobChangedSinceLog();
    if (ResultsWindow().IsLoaded()) EndResults();
}

void JobEntryModel::UserEdited(const std::string& controlName)
{
    // What the form shows is no longer what was saved: every way of closing asks again.
    gApplicationSaved = false;
    // A standard route being built is no application (every tab change empties its job
    // fields, and the route has a save of its own): its edits ask no application save.
    if (!gStdRouteMode) gJobFormEdited = true;
    if (EditChangesAnalysedJob(controlName)) JobEdited();
}

void JobEntryModel::DirectionClicked(int option)
{
    Changing([&] {
        static const char* const kDirectionButtons[] = {"optForward", "optReverse", "optBothDirections"};
        if (option != c_.direction) UserEdited(kDirectionButtons[std::clamp(option, 0, 2)]);
        c_.direction = option;
        ReadFromDisplay();
        UpdateDisplay();
    });
}

void JobEntryModel::SetAxleGrid(const AxleGrid& grid)
{
    grdAxleLoadData.cells = grid.empty() ? AxleGrid{AxleGridHeadings()} : grid;
}

void JobEntryModel::SetAxleGridCell(int row, int col, int topRow)
{
    grdAxleLoadData.SetCurrent(row, col);
    grdAxleLoadData.topRow = topRow;
}

void JobEntryModel::SetRouteNameText(const std::string& text)
{
    Changing([&] { SetText("txtKVRouteName", text); });
}

void JobEntryModel::SetExtraStructuresText(const std::string& text)
{
    Changing([&] { SetText("txtExtraStructures", text); });
}

void JobEntryModel::SetExtraRoadsText(const std::string& text)
{
    Changing([&] { SetText("txtExtraRoads", text); });
}

void JobEntryModel::JobReplaced()
{
    Changing([&] {
        // The whole route's remembered name and number are the new job's, and its route is
        // shown whole: a name kept from the job before would be read back into this one.
        mFullRouteName = gRouteHeader.RouteName;
        mFullRouteNumber = gRouteHeader.RouteNumber;
        mFullRouteShown = true;
        gShowSelectedSection = false;
        // The box is filled only while blank: the job before's list must not stay in it.
        SetText("txtExtraStructures", gJobOptions.ExtraStructures);
    });
}

void JobEntryModel::SetWSFText(const std::string& text)
{
    Changing([&] { SetText("txtWSF", text); });
}

void JobEntryModel::SetButtonEnabled(const std::string& buttonName, bool enabled)
{
    Changing([&] { c_.enabled[buttonName] = enabled; });
}

void JobEntryModel::SetButtonVisible(const std::string& buttonName, bool visible)
{
    Changing([&] { c_.visible[buttonName] = visible; });
}

// ---- Load and closing --------------------------------------------------------------------------

void JobEntryModel::Load(JobEntryView* view)
{
    view_ = view;
    c_ = JobEntryControls::Design();
    RegisterJobEntryForm(this);
    Changing([&] {
        if (view_) view_->SetRouteGridHeadings();
        ReadDefaultsFile();
        ReadUserDefaultsFile();
        LoadStructureData(0);

        SetChecked("chkApplyVehFactor", gJobOptions.ApplyVehFactor);
        c_.enabled["txtVehicleFactor"] = gJobOptions.ApplyVehFactor;
        SetChecked("chkStopRestricted", gJobOptions.StopAtRestricted);
        SetChecked("chkUseDefaultDFs", gJobOptions.DefaultDFsOnly);
        SetChecked("chkUseReducedLoads", gJobOptions.UseReducedLoads);

        gIncludeTotalNumPlans = gSavedDefaults.ShowTotalPlanNumber;
        if (gSavedDefaults.C1 == 0) gSavedDefaults.C1 = 1.0;
        if (gSavedDefaults.C2 == 0) gSavedDefaults.C2 = 3.0;
        if (gSavedDefaults.W1 == 0) gSavedDefaults.W1 = 3.0;

        SetText("txtULF", ShortestText(gJobOptions.ULF));
        SetText("txtWSF", ShortestText(gJobOptions.WSF));

        if (!gNewApplicationPending) UpdateDisplay();
        SetTab(kJobIdTab);
        gShowPlanNumbers = true;
    });
}

bool JobEntryModel::QueryUnload()
{
    bool closes = true;
    Changing([&] {
        if (!ClosingAsksToSave() || MsgBox(kSaveFirstQuestion, vbYesNo) != vbYes) return;
        // A number the job cannot be saved with keeps the form open with what was typed.
        if (RefusesSaveOfDamagedNumber()) {
            closes = false;
            return;
        }
        ReadFromDisplay();
        CloseAllOpenFiles();
        SaveApplication();
        // The program may be ending: an overwrite prompt is answered before it goes on.
        KVAExistsPrompt().WaitUntilAnswered();
    });
    return closes;
}

void JobEntryModel::Unload()
{
    // The closing asked about the typing; what was not saved goes with the form.
    gJobFormEdited = false;
    grdAxleLoadData.mAxleGridRow = 0;
    grdAxleLoadData.mAxleGridCol = 0;
    grdAxleLoadData.editorOpen = false;
    view_ = nullptr;
    RegisterJobEntryForm(nullptr);
}

// ---- The two copies ------------------------------------------------------------------------------

VehicleBoxes JobEntryModel::VehicleBoxesShown() const
{
    VehicleBoxes boxes;
    boxes.txtKVVNumberOfAxles = c_.Text("txtKVVNumberOfAxles");
    boxes.txtKVVOverallWidth = c_.Text("txtKVVOverallWidth");
    boxes.txtKVVOverallHeight = c_.Text("txtKVVOverallHeight");
    boxes.lblGrossMassTxt = c_.Text("lblGrossMassTxt");
    boxes.lblGrossWeightTxt = c_.Text("lblGrossWeightTxt");
    boxes.lblOverallLengthTxt = c_.Text("lblOverallLengthTxt");
    boxes.grid = grdAxleLoadData.cells;
    return boxes;
}

std::string JobEntryModel::NumberBoxFault() const
{
    if (std::string fault = VehicleNumberFault(VehicleBoxesShown()); !fault.empty()) return fault;
    return AnalysisOptionsNumberFault([this](const char* box) { return c_.Text(box); });
}

void JobEntryModel::LoadVehicleData()
{
    VehicleBoxes boxes;
    // The width and tyres given for another vehicle are not this one's.
    VehicleOptionsFollowVehicle();
    LoadVehicleBoxes(gCurrentKVV, gJobOptions, gDefaults.C1, gDefaults.C2, gDefaults.W1, boxes);
    SetText("txtKVVName", boxes.txtKVVName);
    SetText("txtKVVNumber", boxes.txtKVVNumber);
    SetText("txtKVVNumberOfAxles", boxes.txtKVVNumberOfAxles);
    SetText("txtKVVOverallWidth", boxes.txtKVVOverallWidth);
    SetText("txtKVVOverallHeight", boxes.txtKVVOverallHeight);
    SetText("lblGrossMassTxt", Format(gCurrentKVV.GrossMass, "0.00"));
    SetText("lblGrossWeightTxt", Format(gCurrentKVV.GrossWeight, "0.00"));
    SetText("lblOverallLengthTxt", Format(gCurrentKVV.OverallLength, "0.00"));
    grdAxleLoadData.SetRows(static_cast<int>(boxes.grid.size()));
    grdAxleLoadData.cells = boxes.grid;
    c_.enabled["cmdKVVDataSaveToDB"] = boxes.cmdKVVDataSaveToDBEnabled;
    ShowVehicleOptions();
    CalculateGrossMass();
    CalculateOverallLength();
}

void JobEntryModel::LoadRouteData()
{
    Changing([&] {
        SetText("txtKVRouteName", gRouteHeader.RouteName);
        SetText("txtRouteNumber", gRouteHeader.RouteNumber);
        if (view_) view_->ShowRouteTab();
    });
}

void JobEntryModel::UpdateDisplay()
{
    Changing([&] {
        SetText("txtCompanyName", gJobID.CompanyName);
        SetText("txtKVVDescription", gJobID.KVVDescription);
        SetText("txtRouteDescription", gJobID.RouteDescription);
        SetText("txtKVNumber", gJobID.KVNumber);
        SetText("txtApplicationNumber", gJobID.ApplicationNumber);
        SetText("txtJobIDDate", gJobID.JobIDDate);
        SetText("txtProcessedBy", gJobID.ProcessedBy);
        SetText("txtJobIDComments", CommentsForDisplay(gJobID.JobIDComments));

        c_.caption = EntryFormCaption(gJobID.KVNumber);

        grdAxleLoadData.VehDataGridAttributes();
        LoadVehicleData();
        LoadRouteData();

        if (c_.Text("txtKVVNumber").empty() && gDefaults.Mandatory) SetText("txtKVVNumber", c_.Text("txtKVNumber"));

        if (c_.tab == kRouteTab && view_) view_->RefreshRouteGridSelection();

        SetChecked("chkApplyVehFactor", gJobOptions.ApplyVehFactor);
        SetChecked("chkStopRestricted", gJobOptions.StopAtRestricted);
        SetChecked("chkUseDefaultDFs", gJobOptions.DefaultDFsOnly);
        SetChecked("chkUseReducedLoads", gJobOptions.UseReducedLoads);
        c_.enabled["txtVehicleFactor"] = c_.Checked("chkApplyVehFactor");
        for (const char* control : {"txtDFAxleWidth", "txtDFNumbTyres", "lblDFaxleWidth", "lblDFnumbTyres"})
            c_.enabled[control] = !c_.Checked("chkUseDefaultDFs");

        // Selected quietly: the buttons' own clicks read the form back.
        c_.direction = DirectionOption(gJobOptions);
        SetText("lblDirection", DirectionLabel(gJobOptions, gRouteLinks, gRouteHeader.NumLinks));

        c_.visible["cmdChangeFactor"] = gSavedDefaults.workingoverstress == 140;

        SetText("txtULF", ShortestText(gJobOptions.ULF));
        SetText("txtWSF", ShortestText(gJobOptions.WSF));
        SetText("txtDFAxleWidth", ShortestText(gJobOptions.DFAxleWidth));
        SetText("txtDFNumbTyres", ShortestText(gJobOptions.MaxTyres));
        SetText("txtVehicleFactor", ShortestText(gJobOptions.VehReductionFactor));

        if (c_.Text("txtKVRouteName").empty()) SetText("txtKVRouteName", gRouteHeader.RouteName);
        if (IsStructureListRoute(gRouteHeader.RouteNumber)) DisableRouteEntryButtons();
        else EnableRouteEntryButtons();
        if (c_.Text("txtTodayDate").empty()) SetText("txtTodayDate", TodayDateText());
        if (Trim(c_.Text("txtExtraStructures")).empty())
            SetText("txtExtraStructures", ExtraStructuresOfRoute(gRouteHeader, gRouteLinks));
        SetText("txtExtraRoads", ExtraRoadsText(gRouteHeader));
        SetText("lblWMFsmallerThanW1", WMFSmallerLabel(gDefaults.C1, gDefaults.W1));
        SetText("lblWMFexceedsW1", WMFExceedsLabel(gDefaults.C2, gDefaults.W1));
        LoadRatioPanel().JobVehicleShown();
    });
}

void JobEntryModel::ShowVehicleOptions()
{
    SetText("txtDFAxleWidth", ShortestText(gJobOptions.DFAxleWidth));
    SetText("txtDFNumbTyres", ShortestText(gJobOptions.MaxTyres));
}

void JobEntryModel::VehicleOptionsOfVehicleRead(double widthBefore, int16_t tyresBefore)
{
    // A width or tyre count that differs from the one shown was typed for the vehicle the
    // form holds; a width of 0 asks for the widest axle again.
    if (gJobOptions.DFAxleWidth != widthBefore) {
        if (gJobOptions.DFAxleWidth != 0) DFWidthTypedForJobVehicle();
        else gVehicleOptionsGiven.width.reset();
    }
    if (gJobOptions.MaxTyres != tyresBefore) TyresTypedForJobVehicle();
    VehicleOptionsFollowVehicle();
    ShowVehicleOptions();
}

void JobEntryModel::ReadFromDisplay()
{
    Changing([&] {
        if (ReadDisplayIntoRecords()) SaveJobToTempFiles();
    });
}

void JobEntryModel::ReadVehicleNameBoxes()
{
    Changing([&] {
        std::string name = c_.Text("txtKVVName"), description = c_.Text("txtKVVDescription");
        ApplyVehicleRule(name, description, gCurrentKVV, gJobID);
        SetText("txtKVVName", name);
        SetText("txtKVVDescription", description);
    });
}

bool JobEntryModel::ReadDisplayIntoRecords()
{
    bool writesCopy = false;
    Changing([&] {
        gJobID.CompanyName = c_.Text("txtCompanyName");

        ReadVehicleNameBoxes();

        // While the Route tab shows one section, the name box holds that section's route name:
        // the job's route keeps the whole route's remembered name, never a section's over the
        // links of every section (a name typed over it is the route's).
        const bool sectionShown = SectionNameShown();
        std::string routeName = sectionShown ? mFullRouteName : c_.Text("txtKVRouteName");
        std::string routeDescription = c_.Text("txtRouteDescription");
        ApplyRouteRule(routeName, routeDescription, gRouteHeader, gJobID);
        if (!sectionShown) SetText("txtKVRouteName", routeName);
        SetText("txtRouteDescription", routeDescription);

        gJobID.KVNumber = Trim(c_.Text("txtKVNumber"));
        gJobID.JobIDDate = c_.Text("txtJobIDDate");
        gJobID.ProcessedBy = c_.Text("txtProcessedBy");
        gJobID.ApplicationNumber = c_.Text("txtApplicationNumber");
        gJobID.JobIDComments = CommentsFromDisplay(c_.Text("txtJobIDComments"));

        std::string vehicleNumber = c_.Text("txtKVVNumber");
        ApplyVehicleNumberRule(vehicleNumber, gCurrentKVV, gJobID.KVNumber);
        SetText("txtKVVNumber", vehicleNumber);

        ReadVehicleBoxes(VehicleBoxesShown(), gCurrentKVV);

        gRouteHeader.RouteNumber = c_.Text("txtRouteNumber");
        SetDirection(c_.direction, gJobOptions);

        gJobOptions.ApplyVehFactor = c_.Checked("chkApplyVehFactor");
        gJobOptions.StopAtRestricted = gDefaults.Stop = c_.Checked("chkStopRestricted");
        gJobOptions.DefaultDFsOnly = gDefaults.UseDefaultDFs = c_.Checked("chkUseDefaultDFs");
        gJobOptions.UseReducedLoads = gDefaults.UseReducedAxleLoads = c_.Checked("chkUseReducedLoads");

        const double widthBefore = gJobOptions.DFAxleWidth;
        const int16_t tyresBefore = gJobOptions.MaxTyres;
        // A box that holds no number as a whole leaves the job's value as it was (Begin and
        // the save name the box): its leading digits are never the job's.
        const auto number = [&](const char* box, const std::function<void(const std::string&)>& take) {
            const std::string text = c_.Text(box);
            if (!NotANumber(text)) take(text);
        };
        number("txtULF",
               [](const std::string& t) { gJobOptions.ULF = FactorFromBox(t, gSavedDefaults.UltimateLimitState); });
        number("txtVehicleFactor", [](const std::string& t) { gJobOptions.VehReductionFactor = Val(t); });
        number("txtWSF",
               [](const std::string& t) { gJobOptions.WSF = FactorFromBox(t, gSavedDefaults.workingoverstress); });
        number("txtDFAxleWidth", [](const std::string& t) { gJobOptions.DFAxleWidth = Val(t); });
        number("txtDFNumbTyres", [](const std::string& t) { gJobOptions.MaxTyres = TyreCountFromBox(t); });
        VehicleOptionsOfVehicleRead(widthBefore, tyresBefore);

        writesCopy = (!gJobID.KVVDescription.empty() || !gJobID.RouteDescription.empty()) && !gStdRouteMode;
    });
    return writesCopy;
}

// ---- Tab changes and the mandatory data ---------------------------------------------------------

void JobEntryModel::SetTab(int tab)
{
    Changing([&] {
        if (tab == c_.tab) return;
        c_.tab = tab;
        TabChangeRefresh();
    });
}

void JobEntryModel::SSTabMain_DblClick()
{
    Changing([&] { TabChangeRefresh(); });
}

void JobEntryModel::TabChangeRefresh()
{
    if (!c_.Text("txtKVRouteName").empty() && mFullRouteShown) {
        mFullRouteName = c_.Text("txtKVRouteName");
        mFullRouteNumber = c_.Text("txtRouteNumber");
    } else if (!mFullRouteName.empty() && !mFullRouteShown) {
        SetText("txtKVRouteName", mFullRouteName);
        SetText("txtRouteNumber", mFullRouteNumber);
    }
    gApplicationSaved = false;
    if (gStdRouteMode) {
        SetButtonEnabled("cmdSelectedStructures", false);
        SetButtonEnabled("cmdSaveToDatabase", true);
        ClearApplicationData();
        ClearApplicationFields();
    } else if (gEditStdRouteMode) {
        // A standard route of the database being edited: the route is saved back there, and
        // the job it replaced keeps its boxes.
        SetButtonEnabled("cmdSelectedStructures", false);
        SetButtonEnabled("cmdSaveToDatabase", true);
    } else {
        // The route is a job's: its buttons, whatever a standard route's work left on the tab.
        JobRouteButtons();
    }
    for (const char* name : {"cmdAppendLink", "cmdInsAfter", "cmdRouteDelete"}) SetButtonEnabled(name, true);
    ReadFromDisplay();
    UpdateDisplay();
    if (c_.tab == kRouteTab && view_) view_->DispFullRoute();
    // A standard route being built has just had the KV number and company emptied above:
    // nobody could give them here, and the warning's move to Job ID would have the route
    // the panel builds emptied by the tab change that shows it on the Route tab. A standard
    // route being edited is no application either: the warning would take the form off the
    // Route tab the route is chosen for.
    if (!mMandatoryWarned && !gNewApplicationPending && !gStdRouteMode && !gEditStdRouteMode) CheckForMandatedData();
}

void JobEntryModel::ClearApplicationFields()
{
    for (const char* name : {"txtApplicationNumber",
                             "txtCompanyName",
                             "txtKVNumber",
                             "txtJobIDDate",
                             "txtJobIDComments",
                             "txtProcessedBy",
                             "txtKVVName",
                             "txtKVVNumber",
                             "txtKVVDescription",
                             "txtKVVNumberOfAxles",
                             "txtKVVOverallHeight",
                             "txtKVVOverallWidth",
                             "lblGrossMassTxt",
                             "lblGrossWeightTxt",
                             "lblOverallLengthTxt",
                             "txtKVRouteName",
                             "txtRouteNumber",
                             "txtRouteDescription",
                             "txtULF",
                             "txtWSF"})
        SetText(name, "");
    mFullRouteName.clear();
    mFullRouteNumber.clear();
    mFullRouteShown = true;
    grdAxleLoadData.SetRows(1);
    c_.direction = 0;
    SetChecked("chkUseDefaultDFs", false);
    SetChecked("chkStopRestricted", false);
}

bool JobEntryModel::SectionNameShown() const
{
    const std::string& shown = c_.Text("txtKVRouteName");
    return !mFullRouteShown && !mFullRouteName.empty() && shown != mFullRouteName && shown == ShownSectionName();
}

void JobEntryModel::RouteReplaced()
{
    // Display Full Route, a tab change and the reads of the form put the remembered name
    // and number back into the boxes: they are the new route's, so "Save Route to Database"
    // and the job's save store it under them, never under a route's taken before.
    mFullRouteName = gRouteHeader.RouteName;
    mFullRouteNumber = gRouteHeader.RouteNumber;
    mFullRouteShown = true;
}

void JobEntryModel::CheckForMandatedData()
{
    Changing([&] {
        mMandatoryDataOK = true;
        if (MandatoryDataPresent(gDefaults.Mandatory, c_.Text("txtKVNumber"), c_.Text("txtCompanyName"))) return;
        MsgBox(kMandatoryDataMessage, vbOKOnly);
        mMandatoryDataOK = false;
        mMandatoryWarned = true;
        SetTab(kJobIdTab);
    });
}

// ---- Job ID tab ---------------------------------------------------------------------------------

void JobEntryModel::cmdJobIDOk_Click()
{
    Changing([&] {
        CheckForMandatedData();
        if (!mMandatoryDataOK) return;
        gJobID.CompanyName = c_.Text("txtCompanyName");
        // A description typed here is the vehicle's name too, as at any read of the form;
        // put into the job alone, the read of the tab change would find it unchanged and
        // leave the Vehicle tab and the library with the old name.
        ReadVehicleNameBoxes();
        gJobID.RouteDescription = c_.Text("txtRouteDescription");
        gJobID.KVNumber = Trim(c_.Text("txtKVNumber"));
        gJobID.JobIDDate = c_.Text("txtJobIDDate");
        gJobID.ProcessedBy = c_.Text("txtProcessedBy");
        gJobID.ApplicationNumber = c_.Text("txtApplicationNumber");
        gJobID.JobIDComments = CommentsFromDisplay(c_.Text("txtJobIDComments"));
        SetTab(kVehicleTab);
        SaveJobToTempFiles();
    });
}

void JobEntryModel::HelpClicked(const std::string& buttonName)
{
    static const std::map<std::string, std::string> pages = {{"cmdJobIDHelp", "Jobdata-Identification.htm"},
                                                             {"cmdKVVDataHelp", "Jobdata-Vehicle.htm"},
                                                             {"cmdNonStdRHelp", "Jobdata-Route.htm"},
                                                             {"cmdAnalysisHelp", "Jobdata-Analysis-Optns.htm"},
                                                             {"cmdHelp", "Jobdata-Analysis-Optns.htm"}};
    const auto it = pages.find(buttonName);
    if (it != pages.end()) ShowHelpFile(it->second);
}

// ---- Beginning the analysis -----------------------------------------------------------------------

bool JobEntryModel::RefusesSaveOfDamagedNumber()
{
    // Every save of the job comes here: the record would hold the value before the typing.
    if (!Visible()) return false;
    const std::string fault = NumberBoxFault();
    if (fault.empty()) return false;
    MsgBox(fault + vbCrLf + "The application has not been saved.", vbOKOnly | vbExclamation);
    return true;
}

void JobEntryModel::cmdAnalysePrintSolve_Click()
{
    Changing([&] {
        // The read of the form writes the working copy, and the copy is written again below
        // with today's date: each write is seven files flushed to the disk. Unless the route
        // description question comes in between, nothing can happen between the two writes,
        // so only the second is made; while the question waits (and after a Cancel) the copy
        // holds the form as read.
        // While another program on the installation runs in the temporary-files folder, its
        // run's files there are its own: this Begin is refused before anything of the job,
        // its route or its results is touched. Held from here, through this run's questions,
        // to its end.
        // Nor is anything written or removed there when a file of the last run there is not
        // this user's to replace (another user's, on an installation several users share):
        // looked at before the folder is taken, and again once it is held.
        if (TempFolderInUseText().empty() && !RunFilesReplaceableOrTold()) return;
        const TempFolderUse runFiles(AnalysisUseText(c_.Text("txtKVNumber")));
        if (!runFiles.HeldOrTold(kNothingAnalysed)) return;
        if (!RunFilesReplaceableOrTold()) return;
        // A number box that holds no number is named before the form is read.
        if (const std::string fault = NumberBoxFault(); !fault.empty()) {
            MsgBox(fault + vbCrLf + "Nothing has been analysed.", vbOKOnly | vbExclamation);
            return;
        }
        const bool readWritesCopy = ReadDisplayIntoRecords();
        // A vehicle or a load factor that no bridge can be assessed with is refused before
        // anything is written.
        if (const std::string refusal = AnalysisStartRefusal(gCurrentKVV, c_.Text("txtULF"), gJobOptions);
            !refusal.empty()) {
            MsgBox(refusal, vbOKOnly | vbExclamation);
            return;
        }
        // Nor over the dummy link of extra structures the job does not name: it would
        // assess whichever job's list was written there last.
        if (const std::string refusal = UnknownAdhocListRefusal(); !refusal.empty()) {
            MsgBox(refusal, vbOKOnly | vbExclamation);
            return;
        }
        // The run assesses what the job names as the link database holds it now: each link
        // as it stands after whatever another engineer changed since the job was read, and
        // its own extra structures on the dummy link every job shares. The job's list goes
        // back on the route after the links are read, so that another job writing its own
        // list in the meantime is never assessed for this one, nor told as a change.
        // A Begin that stops after this keeps the route as read; the last run's results end
        // with it when a link changed (ChangesDone), as the log was written over the old one.
        std::vector<RouteLinkChange> changes;
        if (!RereadRouteLinks(changes)) return;
        if (!KeepJobAdhocList()) return;
        if (!Trim(gJobOptions.ExtraStructures).empty())
            std::erase_if(changes, [](const RouteLinkChange& change) {
                return change.linkNumber == kAdhocLink || change.linkNumber == kAdhocReverseLink;
            });
        if (!changes.empty()) LoadRouteData();
        // Nor does a route run over a link whose structures are unknown: the minute would
        // be silent about that stretch of road.
        if (const std::string refusal = MissingLinksRefusal(!IsStructureListRoute(gRouteHeader.RouteNumber), changes);
            !refusal.empty()) {
            MsgBox(refusal, vbOKOnly | vbExclamation);
            return;
        }
        if (const std::string notice = ChangedLinksNotice(changes); !notice.empty()) {
            if (view_) view_->ControlsChanged();
            MsgBox(notice, vbOKOnly | vbInformation);
        }
        if (readWritesCopy && RouteDescriptionsDiffer(gJobID.RouteDescription, gRouteHeader.RouteName))
            SaveJobToTempFiles();
        gShowSelectedSection = false;
        gJobID.JobIDDate = TodayDateText();
        SetDirection(c_.direction, gJobOptions);

        if (RouteDescriptionsDiffer(gJobID.RouteDescription, gRouteHeader.RouteName)) {
            const int answer = MsgBox(RouteDescriptionQuestion(gJobID.RouteDescription, gRouteHeader.RouteName),
                                      vbYesNoCancel | vbExclamation, kRouteDescriptionTitle);
            if (answer == vbYes) gRouteHeader.RouteName = gJobID.RouteDescription;
            else if (answer == vbNo) gJobID.RouteDescription = gRouteHeader.RouteName;
            else return;
            mFullRouteName = gRouteHeader.RouteName;
            SetText("txtKVRouteName", gRouteHeader.RouteName);
            SetText("txtRouteDescription", gRouteHeader.RouteName);
        }

        SaveJobToTempFiles();
        if (gRouteHeader.NumLinks <= 0 || gCurrentKVV.NumberOfAxles <= 0) {
            MsgBox("WARNING! Essential route or vehicle data is either missing or incorrect.", vbOKOnly);
            return;
        }
        EnableResultMenus();
        if (view_) view_->ControlsChanged();
        const bool heldBefore = JobHeldWithItsLog();
        AnalysisEngine().SolveProblem();
        // A run that could not write its log has let the last run's log go with its job
        // file: the results of that run end with it. Any other stop before the run leaves
        // them, unless the links read again changed the route under them (ChangesDone).
        if (heldBefore && !JobHeldWithItsLog()) EndResults();
    });
}

// ---- Application commands -----------------------------------------------------------------------------

void JobEntryModel::cmdBeginNewAppn_Click()
{
    if (OverwritePromptWaits()) return;
    Changing([&] {
        gNewApplicationPending = true;
        const int answer =
            ShowModal("frmMsgYesNo", [this] { return view_ ? view_->AskNewApplication() : int(vbCancel); });
        if (answer == vbYes) {
            ResetOptionsForNewApplication(gJobOptions);
            ReadDefaultsFile();
            BeginNewApplication();
            EndResults();
        } else {
            gNewApplicationPending = false;
        }
        if (gNewApplicationPending) {
            mFullRouteName.clear();
            mFullRouteNumber.clear();
            gMapRouteList.clear();
            SetChecked("chkApplyVehFactor", false);
            SetText("txtDFAxleWidth", "0");
            SetText("txtVehicleFactor", "0.9");
            SetText("txtExtraStructures", "");
            SetText("txtRouteDescription", "");
            c_.buttonCaption["cmdTogglePlanNumbers"] = "Show Plan Numbers";
            gEditStdRouteMode = false;
            mFullRouteShown = true;
            gApplicationSaved = false;
            gStdRouteMode = false;
            c_.enabled["txtRouteNumber"] = true;
            c_.enabled["txtVehicleFactor"] = false;
            // The job's buttons, whichever way the last standard route was made.
            JobRouteButtons();
            DeleteTempFiles({".ENV", ".OUT", ".HTML"});
        }
        gNewApplicationPending = false;
    });
}

void JobEntryModel::cmdSaveApp_Click()
{
    Changing([&] {
        // The record as last read: a KV number typed since is not yet in it.
        if (Trim(gJobID.KVNumber).empty()) {
            MsgBox(kNoKVNumberMessage, vbOKOnly);
            return;
        }
        SaveApplication();
    });
}

void JobEntryModel::cmdRetrieveAppn_Click()
{
    Changing([&] {
        gApplicationSaved = false;
        gStdRouteMode = false;
        gEditStdRouteMode = false;
        SavedApplicationList().Show();
        JobRouteButtons();
    });
}

void JobEntryModel::cmdLoadLastAppn_Click()
{
    Changing([&] {
        // The log another program's run is writing now is no job's results yet.
        const TempFolderUse lastRun("a read of the last application and its log");
        if (!lastRun.HeldOrTold("The last application has not been loaded. Please try again when that program has "
                                "finished."))
            return;
        if (!SaveBeforeReplacing()) return;
        gStdRouteMode = false;
        gEditStdRouteMode = false;
        ProgressView().SetMousePointer(MousePointer::Hourglass);
        WorkingCopyProblem problem;
        LoadJobFromTempFiles(&problem);
        LoadRatioPanel().JobReplaced();
        LeaveStandardRouteModes();
        UpdateDisplay();
        // The same box as a read of a saved application: links the route names that the link
        // database does not hold.
        if (!IsSelectedStructuresRoute()) {
            const std::vector<std::string> missing = LinksNotInLinkList(gRouteLinks, 1, gRouteHeader.NumLinks, false);
            if (!missing.empty() && view_) view_->ControlsChanged();
            ReportLinksNotInLinkList("The route of application " + gJobID.KVNumber, missing);
        }
        // The last log comes back only with the job it was written for, unchanged.
        const bool ownLog = LogIsOfCurrentJob();
        if (ownLog) {
            HoldJobWithItsLog();
            ResultsWindow().LoadLogFile();
        } else {
            EndResults();
        }
        mFullRouteName = gRouteHeader.RouteName;
        mFullRouteNumber = gRouteHeader.RouteNumber;
        EnableResultMenus();
        ProgressView().SetMousePointer(MousePointer::Default);
        gJobFormEdited = false; // nothing typed into the job just read

        if (IsStructureListRoute(gRouteHeader.RouteNumber)) {
            gShowPlanNumbers = true;
            c_.enabled["txtRouteNumber"] = false;
        } else {
            gShowPlanNumbers = false;
            c_.enabled["txtRouteNumber"] = true;
        }

        // A copy that is there but cut short would be analysed with what is missing as 0.
        if (!problem.file.empty()) {
            if (view_) view_->ControlsChanged();
            MsgBox("WARNING! The last application could not be read whole from its working copy." +
                       std::string(vbCrLf) + problem.file + vbCrLf + problem.what + vbCrLf + vbCrLf +
                       "Check the job on every tab before you analyse it.",
                   vbExclamation | vbOKOnly);
        }
        if (!ownLog && LogPresent()) {
            if (view_) view_->ControlsChanged();
            MsgBox(kNoResultsMessage, vbOKOnly);
        }
    });
}

// ---- Analysis options --------------------------------------------------------------------------------

void JobEntryModel::cmdChangeFactor_Click()
{
    if (view_) view_->ShowChangeFactor();
}

std::string JobEntryModel::ChangeFactorText() const { return ShortestText(gJobOptions.WSF); }

bool JobEntryModel::ChangeFactorOk(const std::string& factorText)
{
    bool accepted = false;
    Changing([&] {
        const std::string refusal = ChangeFactorRefusal(factorText);
        if (!refusal.empty()) {
            MsgBox(refusal, vbOKOnly);
            return;
        }
        // The form is shown again below: what was typed on it is read into the job first.
        ReadFromDisplay();
        const double factor = StoredNumber(factorText).value_or(gJobOptions.WSF); // a number: refused otherwise
        // The dialog is the only way to change the factor, so it is the factor's edit.
        if (factor != gJobOptions.WSF) UserEdited("txtWSF");
        gJobOptions.WSF = factor;
        UpdateDisplay();
        accepted = true;
    });
    return accepted;
}

void JobEntryModel::cmdCalcLoadRatios_Click()
{
    Changing([&] {
        ReadFromDisplay();
        if (view_) view_->ShowLoadRatioPanel();
    });
}

} // namespace orvex
