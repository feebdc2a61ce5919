#include "vehicles/options.h"

#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/database_files.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/security.h"
#include "vehicles/vehicle_editor.h"
#include "vehicles/vehicle_library.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace orvex {

namespace {

std::string Number(double value) { return ShortestText(value); }

void Refuse(const char* firstLine)
{
    MsgBox(std::string(firstLine) + vbCrLf + "Please see your Database Administrator (UserName = " + gAdminUserName +
               ")",
           vbExclamation | vbOKOnly, "ORVEX: Unauthorised Edit Privileges");
}

int32_t WholeNumber(const std::string& text)
{
    const double value = RoundHalfEven(Val(text));
    return value < -2147483648.0 ? INT32_MIN : value > 2147483647.0 ? INT32_MAX : static_cast<int32_t>(value);
}

// "(" label ")", or "(Travel restricted to " label ")" for a label that begins with a
// number above 0.
std::string Criterion(const std::string& label, bool restricted)
{
    const std::string trimmed = Trim(label);
    return restricted && Val(label) > 0 ? "(Travel restricted to " + trimmed + ")" : "(" + trimmed + ")";
}

template <class T>
std::optional<T> Reported(const std::function<T()>& read)
{
    try {
        return read();
    } catch (const FactorTableError& e) {
        ReportStoreWarning(e.what());
    } catch (const DatabaseFileError& e) {
        ReportStoreWarning(e.what());
    }
    return std::nullopt;
}

} // namespace

OptionsControls ShowDefaultsOnForm(const ProgramDefaults& d)
{
    OptionsControls c;
    c.txtStandardlanewidth = Number(d.Standardlanewidth);
    c.txtMaximumoverallvehiclewidth = Number(d.Maxwidth);
    c.txtMaximumoverallvehicleheight = Number(d.Maxheight);
    c.txtVehReductionFactor = Number(d.VehicleReductionFactor);
    c.txtUltimateLimitStateFactor = Number(d.UltimateLimitState);
    c.txtWorkingOverstressLimit = Number(d.workingoverstress);
    c.txtNumVehMovementIncs = std::to_string(d.NumVehMovementIncs);
    c.txtM1Label = d.M1Label;
    c.txtM2Label = d.M2Label;
    c.txtM3Label = d.M3Label;
    c.txtWkOverStressLabel = d.WkOverStressLabel;
    c.chkStopatrestricted = d.Stop;
    c.chkUseDefaultGFs = d.UseDefaultDFs;
    c.chkUseReducedLoads = d.UseReducedAxleLoads;
    c.chkIncludeTotalNumPlans = d.ShowTotalPlanNumber;
    c.chkMandatory = d.Mandatory;
    c.txtW1 = Number(d.W1);
    c.txtC1 = Number(d.C1);
    c.txtC2 = Number(d.C2);
    c.txtProgramFiles = d.ProgramFiles;
    c.txtTemporaryfiles = d.TempDir;
    c.txtDatabasefiles = d.DataDirectory;
    c.txtHelpfiles = d.HelpFiles;
    c.txtBrowserPath = d.Browser;
    c.txtEditorpath = d.ReportEditor;
    c.txtDLA1 = Number(d.DLA0);
    c.txtDLA2 = Number(d.DLA10);
    c.txtDLA3 = Number(d.DLA5);
    c.txtGF1 = StrText(d.GF1);
    c.txtGF2 = StrText(d.GF2);
    c.txtGF3 = StrText(d.GF3);
    return c;
}

void ApplyFormToDefaults(const OptionsControls& c, ProgramDefaults& d)
{
    d.Stop = c.chkStopatrestricted;
    d.UseDefaultDFs = c.chkUseDefaultGFs;
    d.UseReducedAxleLoads = c.chkUseReducedLoads;
    d.ShowTotalPlanNumber = c.chkIncludeTotalNumPlans;
    d.Mandatory = c.chkMandatory;
    d.Standardlanewidth = Val(c.txtStandardlanewidth);
    d.Maxwidth = Val(c.txtMaximumoverallvehiclewidth);
    d.Maxheight = Val(c.txtMaximumoverallvehicleheight);
    d.VehicleReductionFactor = Val(c.txtVehReductionFactor);
    d.UltimateLimitState = Val(c.txtUltimateLimitStateFactor);
    d.workingoverstress = Val(c.txtWorkingOverstressLimit);
    d.NumVehMovementIncs = WholeNumber(c.txtNumVehMovementIncs);
    d.M1Label = SettingText(c.txtM1Label);
    d.M2Label = SettingText(c.txtM2Label);
    d.M3Label = SettingText(c.txtM3Label);
    d.WkOverStressLabel = SettingText(c.txtWkOverStressLabel);
    d.W1 = Val(c.txtW1);
    d.C1 = Val(c.txtC1);
    d.C2 = Val(c.txtC2);
    d.ProgramFiles = SettingText(c.txtProgramFiles);
    d.TempDir = SettingText(c.txtTemporaryfiles);
    d.DataDirectory = SettingText(c.txtDatabasefiles);
    d.HelpFiles = SettingText(c.txtHelpfiles);
    d.Browser = SettingText(c.txtBrowserPath);
    d.ReportEditor = SettingText(c.txtEditorpath);
    d.DLA0 = std::fabs(Val(c.txtDLA1));
    d.DLA10 = std::fabs(Val(c.txtDLA2));
    d.DLA5 = std::fabs(Val(c.txtDLA3));
    d.GF1 = std::fabs(Val(c.txtGF1));
    d.GF2 = std::fabs(Val(c.txtGF2));
    d.GF3 = std::fabs(Val(c.txtGF3));
}

CriterionCaptions CriterionCaptionsOf(const ProgramDefaults& d)
{
    return {Criterion(d.M1Label, false), Criterion(d.M2Label, true), Criterion(d.M3Label, true)};
}

LeaveBoxCheck CheckDLABox(int box, const std::string& text)
{
    const double v = Val(text);
    if (v >= 1) return {"DLA values must be less than 1.", Number(v - 1)};
    struct Warning {
        double above;
        const char* message;
    };
    static const Warning warnings[] = {
        {0.5, "WARNING!  DLA values are generally less than 0.5 (50%)!"},
        {0.3, "WARNING!  DLA2 values are generally less than 0.3 (30%)!"},
        {0.1, "WARNING!  DLA3 values are generally less than 0.1 (10%)!"},
    };
    const Warning& warning = warnings[std::clamp(box, 1, 3) - 1];
    if (v > warning.above) return {warning.message, text};
    return {"", text};
}

LeaveBoxCheck CheckVehReductionFactorBox(const std::string& text)
{
    const double v = Val(text);
    if (v < 0.8 || v > 1.0) return {"WARNING!  Vehicle Reduction Factor is generally in the range 0.8 - 1.0", text};
    return {"", text};
}

namespace {
std::string Shown(const LeaveBoxCheck& check)
{
    if (!check.message.empty()) MsgBox(check.message);
    return check.text;
}
} // namespace

std::string LeaveDLABox(int box, const std::string& text) { return Shown(CheckDLABox(box, text)); }
std::string LeaveVehReductionFactorBox(const std::string& text) { return Shown(CheckVehReductionFactorBox(text)); }

std::optional<std::vector<std::string>> OptionsVehicleNames()
{
    return Reported<std::vector<std::string>>([] {
        std::vector<std::string> names;
        for (const VehicleListEntry& entry : ReadVehicleList(VehicleLibrary::Design, ListStart::AfterHeader))
            if (UCase(entry.Name) != "UNKNOWN" && entry.Name != "N/A") names.push_back(entry.Name);
        std::stable_sort(names.begin(), names.end(), VehicleNameLess);
        return names;
    });
}

std::optional<std::vector<CellPair>> DLAGridCells(bool* tooLong)
{
    if (tooLong) *tooLong = false;
    return Reported<std::vector<CellPair>>([tooLong] {
        const std::filesystem::path file = FactorTablePath(kDLATableFile);
        const std::vector<CurvePoint> points = ReadDLAPointsForForm(file);
        if (points.size() > kDLAGridRows && tooLong) *tooLong = true;
        if (points.size() > kDLAGridRows)
            throw FactorTableError(file, "The factor table \"" + file.filename().string() + "\" holds " +
                                             std::to_string(points.size()) +
                                             " points; the table on this form shows at most 13.  "
                                             "The file has not been shown and cannot be saved from here.");
        std::vector<CellPair> rows;
        for (const CurvePoint& point : points) rows.emplace_back(FormatFixed(point.x, 1), FormatFixed(point.value, 2));
        return rows;
    });
}

std::optional<PhiTableCells> PhiGridCells()
{
    return Reported<PhiTableCells>([] { return ReadPhiCellsForForm(FactorTablePath(kPhiTableFile)); });
}

std::optional<std::vector<CellPair>> NTGridCells()
{
    return Reported<std::vector<CellPair>>([] {
        const NTTableCells cells = ReadNTCellsForForm(FactorTablePath(kNTTableFile));
        std::vector<CellPair> rows;
        for (size_t i = 0; i < cells.widths.size(); ++i)
            rows.emplace_back(cells.widths[i], FormatFixed(cells.factors[i], 3));
        return rows;
    });
}

bool SaveSettings(const OptionsControls& controls)
{
    if (!gIsAdministrator) {
        Refuse("You are not authorised to save changes to the global options!");
        return false;
    }
    ApplyFormToDefaults(controls, gDefaults);
    const ProgramDefaults saved = gSavedDefaults;
    gSavedDefaults = gDefaults;
    JobEntryForm().SetWSFText(Number(gDefaults.workingoverstress));
    if (!WriteDefaultsFile()) {
        // The file keeps what it held, and so does its copy in memory.
        gSavedDefaults = saved;
        return false;
    }
    MsgBox("All options on this form have been saved to the 'Defaults.txt' file");
    return true;
}

bool SaveTable(const std::string& fileName, const std::string& text)
{
    if (!gIsAdministrator) {
        Refuse("You are not authorised to save changes to these global options!");
        return false;
    }
    try {
        WriteFactorTable(fileName, text);
    } catch (const FactorTableError& e) {
        MsgBox(std::string(e.what()) + vbCrLf + "The table has not been saved.", vbExclamation | vbOKOnly);
        return false;
    } catch (const FileWriteError& e) {
        MsgBox("Error in writing the factor table " + fileName + vbCrLf + e.what() + vbCrLf +
                   "The table has not been saved.",
               vbExclamation | vbOKOnly);
        return false;
    }
    MsgBox("These factors have been successfully saved!");
    return true;
}

} // namespace orvex
