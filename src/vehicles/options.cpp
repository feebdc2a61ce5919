/*
 * Moves the options between the program's settings and the form's texts and ticks, judges what was
 * typed, and reads and saves the factor tables. A set of controls is first judged by OptionsFault,
 * which applies it to a scratch ProgramDefaults; only a set without a fault goes on to gDefaults,
 * on OK, on a tab change or on the save. SaveSettings alone carries it further, to gSavedDefaults
 * and the settings file. A list or table that cannot be read ends as a warning and an empty
 * optional, so the form can tell a failed reading from an empty list.
 */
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

// Only shows the box; the caller still has to return without saving.
void Refuse(const char* firstLine)
{
    MsgBox(std::string(firstLine) + vbCrLf + "Please see your Database Administrator (UserName = " + gAdminUserName +
               ")",
           vbExclamation | vbOKOnly, "ORVEX: Unauthorised Edit Privileges");
}

// The number of a box, as the settings file reads it back (blanks alone are 0);
// `current` for a text that is not a number as a whole or too large to read, which the
// checks of OK and the save refuse, so no setting takes a box's leading digits.
double NumberOr(const std::string& text, double current) { return StoredNumber(text).value_or(current); }

// Halves go to the even neighbour, so "2.5" gives 2 and "3.5" gives 4.
int32_t WholeNumber(const std::string& text, int32_t current)
{
    const double value = RoundHalfEven(NumberOr(text, current));
    // The limits are tested before the cast, because converting a double outside the range of
    // int32_t is undefined behaviour.
    return value < -2147483648.0 ? INT32_MIN : value > 2147483647.0 ? INT32_MAX : static_cast<int32_t>(value);
}

// "(" label ")", or "(Travel restricted to " label ")" for a label that begins with a
// number above 0.
std::string Criterion(const std::string& label, bool restricted)
{
    // Val reads the number a label begins with: with `restricted` set, "42.5 t" becomes "(Travel
    // restricted to 42.5 t)", while "Permit" reads as 0 and becomes "(Permit)".
    const std::string trimmed = Trim(label);
    return restricted && Val(label) > 0 ? "(Travel restricted to " + trimmed + ")" : "(" + trimmed + ")";
}

// Runs a reading and turns its two expected exceptions into a warning and nullopt; other
// exceptions pass through. Callers name T themselves, since it cannot be deduced from a lambda
// through std::function.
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

// Mirrors ApplyFormToDefaults field by field, so a setting added to the form needs a line in both,
// and a numeric one also a row in the table of OptionsFault.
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
    // The numbers in the setting names do not follow the boxes: box 2 shows DLA10 and box 3 shows
    // DLA5. ApplyFormToDefaults, LeaveDLABox and OptionsFault repeat this pairing, and all four
    // places must agree.
    c.txtDLA1 = Number(d.DLA0);
    c.txtDLA2 = Number(d.DLA10);
    c.txtDLA3 = Number(d.DLA5);
    c.txtGF1 = StrText(d.GF1);
    c.txtGF2 = StrText(d.GF2);
    c.txtGF3 = StrText(d.GF3);
    return c;
}

// Refuses nothing: a box that cannot be read silently leaves its setting as it was in `d`. That is
// why gDefaults is passed here only after OptionsFault has found nothing.
void ApplyFormToDefaults(const OptionsControls& c, ProgramDefaults& d)
{
    d.Stop = c.chkStopatrestricted;
    d.UseDefaultDFs = c.chkUseDefaultGFs;
    d.UseReducedAxleLoads = c.chkUseReducedLoads;
    d.ShowTotalPlanNumber = c.chkIncludeTotalNumPlans;
    d.Mandatory = c.chkMandatory;
    d.Standardlanewidth = NumberOr(c.txtStandardlanewidth, d.Standardlanewidth);
    d.Maxwidth = NumberOr(c.txtMaximumoverallvehiclewidth, d.Maxwidth);
    d.Maxheight = NumberOr(c.txtMaximumoverallvehicleheight, d.Maxheight);
    d.VehicleReductionFactor = NumberOr(c.txtVehReductionFactor, d.VehicleReductionFactor);
    d.UltimateLimitState = NumberOr(c.txtUltimateLimitStateFactor, d.UltimateLimitState);
    d.workingoverstress = NumberOr(c.txtWorkingOverstressLimit, d.workingoverstress);
    d.NumVehMovementIncs = WholeNumber(c.txtNumVehMovementIncs, d.NumVehMovementIncs);
    d.M1Label = SettingText(c.txtM1Label);
    d.M2Label = SettingText(c.txtM2Label);
    d.M3Label = SettingText(c.txtM3Label);
    d.WkOverStressLabel = SettingText(c.txtWkOverStressLabel);
    d.W1 = NumberOr(c.txtW1, d.W1);
    d.C1 = NumberOr(c.txtC1, d.C1);
    d.C2 = NumberOr(c.txtC2, d.C2);
    d.ProgramFiles = SettingText(c.txtProgramFiles);
    d.TempDir = SettingText(c.txtTemporaryfiles);
    d.DataDirectory = SettingText(c.txtDatabasefiles);
    d.HelpFiles = SettingText(c.txtHelpfiles);
    d.Browser = SettingText(c.txtBrowserPath);
    d.ReportEditor = SettingText(c.txtEditorpath);
    d.DLA0 = std::fabs(NumberOr(c.txtDLA1, d.DLA0));
    d.DLA10 = std::fabs(NumberOr(c.txtDLA2, d.DLA10));
    d.DLA5 = std::fabs(NumberOr(c.txtDLA3, d.DLA5));
    d.GF1 = std::fabs(NumberOr(c.txtGF1, d.GF1));
    d.GF2 = std::fabs(NumberOr(c.txtGF2, d.GF2));
    d.GF3 = std::fabs(NumberOr(c.txtGF3, d.GF3));
}

// The first caption never takes the travel wording, whatever its label begins with.
CriterionCaptions CriterionCaptionsOf(const ProgramDefaults& d)
{
    return {Criterion(d.M1Label, false), Criterion(d.M2Label, true), Criterion(d.M3Label, true)};
}

// Shows nothing and changes no setting, and the order of its tests matters: unreadable texts leave
// first, then values that can be read as one plus an allowance, then those refused, and the
// general-range warnings come last. So 1.25 comes back as 0.25 with a message, while 2.5 is
// refused because 1.5 is left after taking off 1.
LeaveBoxCheck CheckDLABox(int box, const std::string& text, const std::string& previous)
{
    // A text that is not a number is left to OK and the save, which name the box; one too
    // large to read is no allowance.
    const std::optional<double> number = StoredNumber(text);
    if (!number && !NumberOverflows(text)) return {"", text};
    // A number too large to read has no value here; 1e300 stands for it, since taking 1 from it
    // still leaves far more than 1 and it falls through to the refusal below.
    const double v = number.value_or(1e300);
    // One plus the allowance is taken less 1, once; a value that would still be 1 or more
    // (or is -1 or less, stored as its size) is no allowance at all.
    if (v >= 1 && v - 1 < 1) return {"DLA values must be less than 1.", Number(v - 1)};
    if (std::fabs(v) >= 1)
        return {std::string("DLA values must be less than 1.") + vbCrLf + "The value " + Trim(text) +
                    " has not been taken: enter the allowance as a fraction below 1 (0.1 for 10%), "
                    "or as one plus the allowance below 2 (1.1).",
                previous};
    struct Warning {
        double above;
        const char* message;
    };
    static const Warning warnings[] = {
        {0.5, "WARNING!  DLA values are generally less than 0.5 (50%)!"},
        {0.3, "WARNING!  DLA2 values are generally less than 0.3 (30%)!"},
        {0.1, "WARNING!  DLA3 values are generally less than 0.1 (10%)!"},
    };
    // `box` is brought into 1 to 3 before it indexes the array, so 0 would take the first warning
    // and 7 the third.
    const Warning& warning = warnings[std::clamp(box, 1, 3) - 1];
    // The limit itself draws no warning: 0.5 in box 1 passes quietly, while 0.3 in box 3 is above
    // its 0.1. The text is kept either way.
    if (v > warning.above) return {warning.message, text};
    return {"", text};
}

// Advises only, the text coming back unchanged in every case. Both ends of the range count as
// inside it, and a blank box reads as 0, so it draws the warning.
LeaveBoxCheck CheckVehReductionFactorBox(const std::string& text)
{
    const std::optional<double> v = StoredNumber(text);
    if (!v) return {"", text}; // named by OK and the save
    if (*v < 0.8 || *v > 1.0) return {"WARNING!  Vehicle Reduction Factor is generally in the range 0.8 - 1.0", text};
    return {"", text};
}

namespace {
// Keeps the message box out of the two checks, whose results depend on their arguments alone.
std::string Shown(const LeaveBoxCheck& check)
{
    if (!check.message.empty()) MsgBox(check.message);
    return check.text;
}
} // namespace

// The text put back after a refusal comes from gDefaults, not from the box's last content. With
// 0.3 in force, an earlier edit to 0.2 that has not been applied is lost when 5 is refused, and
// the box shows 0.3 again.
std::string LeaveDLABox(int box, const std::string& text)
{
    const double setting = box == 1 ? gDefaults.DLA0 : box == 2 ? gDefaults.DLA10 : gDefaults.DLA5;
    return Shown(CheckDLABox(box, text, Number(setting)));
}
std::string LeaveVehReductionFactorBox(const std::string& text) { return Shown(CheckVehReductionFactorBox(text)); }

std::optional<std::vector<std::string>> OptionsVehicleNames()
{
    return Reported<std::vector<std::string>>([] {
        std::vector<std::string> names;
        for (const VehicleListEntry& entry : ReadVehicleList(VehicleLibrary::Design, ListStart::AfterHeader))
            if (UCase(entry.Name) != "UNKNOWN" && entry.Name != "N/A") names.push_back(entry.Name);
        // VehicleNameLess compares the upper-case forms first and then the character codes, so
        // names that differ only in case still have a fixed order.
        std::stable_sort(names.begin(), names.end(), VehicleNameLess);
        return names;
    });
}

std::optional<std::vector<CellPair>> DLAGridCells(bool* tooLong)
{
    // Cleared before the reading, so a file that cannot be read leaves it false and the caller can
    // tell that failure from a table that is too long.
    if (tooLong) *tooLong = false;
    return Reported<std::vector<CellPair>>([tooLong] {
        const std::filesystem::path file = FactorTablePath(kDLATableFile);
        const std::vector<CurvePoint> points = ReadDLAPointsForForm(file);
        if (points.size() > kDLAGridRows && tooLong) *tooLong = true;
        // Refused as a whole and not cut to 13 rows, because a grid showing part of the table
        // could be saved over all of it. The exception is caught by Reported, which shows its text
        // and gives nullopt.
        if (points.size() > kDLAGridRows)
            throw FactorTableError(file, "The factor table \"" + file.filename().string() + "\" holds " +
                                             std::to_string(points.size()) +
                                             " points; the table on this form shows at most 13.  "
                                             "The file has not been shown and cannot be saved from here.");
        std::vector<CellPair> rows;
        // The cells hold rounded texts: a frequency of 2.54 becomes 2.5, so a text built from the
        // grid no longer carries the further digits.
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
        // The two arrays are walked with one index, so the reader must give a factor for each
        // width.
        for (size_t i = 0; i < cells.widths.size(); ++i)
            rows.emplace_back(cells.widths[i], FormatFixed(cells.factors[i], 3));
        return rows;
    });
}

// Returns the first fault only. The texts are judged before the values, because
// ApplyFormToDefaults would replace an unreadable text with the setting already there and the
// range tests would then pass or fail on a number nobody typed.
std::string OptionsFault(const OptionsControls& c)
{
    using C = OptionsControls;
    struct Box {
        std::string C::*text;
        const char* caption;
    };
    // Each numeric box needs a row here; an unreadable text in a box left out would be dropped by
    // NumberOr without a word.
    static const Box numbers[] = {
        {&C::txtStandardlanewidth, "Standard lane width  (m):"},
        {&C::txtMaximumoverallvehiclewidth, "Max overall vehicle width (m):"},
        {&C::txtMaximumoverallvehicleheight, "Max overall vehicle height (m):"},
        {&C::txtVehReductionFactor, "Vehicle Reduction Factor:"},
        {&C::txtUltimateLimitStateFactor, "Ultimate Limit State Factor:"},
        {&C::txtWorkingOverstressLimit, "Working Overload Factor (%):"},
        {&C::txtNumVehMovementIncs, "Number of vehicle movement increments per span"},
        {&C::txtW1, "Transition axle width (W1)"},
        {&C::txtC1, "Width factor C1 for axle widths up to W1"},
        {&C::txtC2, "Width factor C2 for axle widths > W1"},
        {&C::txtDLA1, "DLA1"},
        {&C::txtDLA2, "DLA2"},
        {&C::txtDLA3, "DLA3"},
        {&C::txtGF1, "GF1"},
        {&C::txtGF2, "GF2"},
        {&C::txtGF3, "GF3"},
    };
    for (const Box& box : numbers) {
        // Asked before StoredNumber, which gives no value for a number too large either; the other
        // way round, such a text would be called not a number.
        if (NumberOverflows(c.*box.text))
            return "The value " + Trim(c.*box.text) + " of \"" + box.caption + "\" is too large a number.";
        // Saved as its leading digits, "1x5" would be a factor of 1 and "14O" an overload of 14 %.
        if (!StoredNumber(c.*box.text))
            return "The value \"" + Trim(c.*box.text) + "\" of \"" + box.caption + "\" is not a number.";
    }

    // A scratch record, so gDefaults stays untouched whatever is found. Each numeric box is known
    // to be readable by now, and the ranges are tested on the values as they would be stored, the
    // increments already rounded and the DLAs and girder factors already without their sign.
    ProgramDefaults d;
    ApplyFormToDefaults(c, d);
    if (!VehMovementIncsInRange(d.NumVehMovementIncs))
        return "The number of vehicle movement increments per span must be a whole number from " +
               std::to_string(kFewestVehMovementIncs) + " to " + std::to_string(kMostVehMovementIncs) + ", not \"" +
               Trim(c.txtNumVehMovementIncs) + "\".";
    if (const std::string fault = WidthFactorFault(d); !fault.empty()) return fault;
    // The values are sizes by now, so one comparison covers both signs: "-1.2" arrives here as 1.2
    // and is refused.
    const std::pair<const char*, double> dlas[] = {{"DLA1", d.DLA0}, {"DLA2", d.DLA10}, {"DLA3", d.DLA5}};
    for (const auto& [name, value] : dlas)
        if (value >= 1) return std::string("The ") + name + " value " + Number(value) + " must be less than 1.";
    return GirderFactorFault(d);
}

// Changes the settings of this run only: gSavedDefaults and the settings file stay as they were
// until SaveSettings.
bool ApplyOptions(const OptionsControls& controls)
{
    const std::string fault = OptionsFault(controls);
    if (!fault.empty()) {
        MsgBox("ERROR!  " + fault + vbCrLf + "The settings have not been applied.", vbExclamation | vbOKOnly);
        return false;
    }
    ApplyFormToDefaults(controls, gDefaults);
    return true;
}

bool ApplyOptionsOnTabChange(const OptionsControls& controls)
{
    if (!OptionsFault(controls).empty()) return false;
    ApplyFormToDefaults(controls, gDefaults);
    return true;
}

// The three refusals come before the first change, so none of them leaves a setting half applied.
bool SaveSettings(const OptionsControls& controls)
{
    if (!gIsAdministrator) {
        Refuse("You are not authorised to save changes to the global options!");
        return false;
    }
    // The settings in use after a reading that stopped are not the file's: writing them
    // would lose every setting the file holds.
    if (const std::string refusal = DefaultsSaveRefusal(); !refusal.empty()) {
        MsgBox("ERROR!  " + refusal + vbCrLf + "The file has been left as it was.", vbExclamation | vbOKOnly);
        return false;
    }
    if (const std::string fault = OptionsFault(controls); !fault.empty()) {
        MsgBox("ERROR!  " + fault + vbCrLf + "The settings have not been saved; the file has been left as it was.",
               vbExclamation | vbOKOnly);
        return false;
    }
    ApplyFormToDefaults(controls, gDefaults);
    // Kept for the way back, as gSavedDefaults is overwritten before the file is written. A failed
    // write restores this copy only: gDefaults and the job form's factor keep the new values for
    // the run.
    const ProgramDefaults saved = gSavedDefaults;
    // The whole of gDefaults is copied, so settings applied earlier by OK or a tab change are
    // saved along with this form's.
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

namespace {

// A table's text as the form wrote it, line by line.
std::vector<std::string> TableLines(const std::string& text)
{
    std::vector<std::string> lines;
    // The bound includes the end of the text, so a text that ends in a line break gives a last
    // empty line: "a,b" and a break give "a,b" and "". An empty text gives one empty line.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = text.find(vbCrLf, start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        // Steps over both characters of the line break, carriage return and line feed.
        start = end + 2;
    }
    return lines;
}

// The first row of the NT grid with an empty cell, as a sentence for the box, or "". The
// grid holds the fault, not the file: the box names the row and what it lacks.
std::string EmptyNTCell(const std::string& text)
{
    const std::vector<std::string> lines = TableLines(text);
    // Index 3 is the fourth line, the first after the three heading lines, which makes k - 2 the
    // grid row: 3 gives row 1.
    for (size_t k = 3; k < lines.size(); ++k) {
        if (k + 1 == lines.size() && lines[k].empty()) break; // after the last row's line break
        const size_t comma = lines[k].find(',');
        // Without a comma the whole line is the width, since substr takes npos as everything that
        // is left, and the factor counts as empty.
        const std::string width = Trim(lines[k].substr(0, comma));
        const std::string factor = comma == std::string::npos ? "" : Trim(lines[k].substr(comma + 1));
        const std::string row = "Row " + std::to_string(k - 2) + " of the grid";
        // Tested before the single cells, or a wholly empty row would be reported as lacking its
        // factor alone.
        if (width.empty() && factor.empty())
            return row + " is empty: it has no axle width and no moment reduction factor.";
        if (factor.empty()) return row + ", at the axle width " + width + ", has no moment reduction factor.";
        if (width.empty()) return row + ", with the factor " + factor + ", has no axle width.";
    }
    return "";
}

} // namespace

std::string TableGridPlace(const std::string& fileName, const std::string& text, int line)
{
    // The text as the form wrote it: three heading lines, then one line a grid row (the
    // phi table: for each structure type its line and then one line a vehicle).
    const std::vector<std::string> lines = TableLines(text);
    // `at` counts lines from 1. Index 0 gives the text before the first comma and any other index
    // all that follows it; a line outside the text gives "".
    const auto field = [&](int at, int index) {
        if (at < 1 || at > static_cast<int>(lines.size())) return std::string();
        const std::string& whole = lines[static_cast<size_t>(at - 1)];
        const size_t comma = whole.find(',');
        return Trim(index == 0 ? whole.substr(0, comma) : comma == std::string::npos ? "" : whole.substr(comma + 1));
    };
    if (line < 4 || line > static_cast<int>(lines.size())) return "";
    const std::string place = "Line " + std::to_string(line) + " of the file is ";
    if (fileName == kDLATableFile || fileName == kNTTableFile) {
        return place + "row " + std::to_string(line - 3) + " of the grid, at the " +
               (fileName == kDLATableFile ? "frequency " : "axle width ") + field(line, 0) + ".";
    }
    if (fileName != kPhiTableFile) return "";
    // The third heading line holds the number of vehicles after its comma. It is clamped before
    // rounding, so an absurd number cannot overflow the conversion to long, and a count below 1
    // gives no place, as the lines could not be split into groups.
    const long vehicles = std::lround(std::clamp(Val(field(3, 1)), 0.0, 1e6));
    if (vehicles < 1) return "";
    const long type = (line - 4) / (vehicles + 1) + 1;
    const long vehicle = (line - 4) % (vehicles + 1);
    const std::string row = "row " + std::to_string(type) + " of the grid (structure type " +
                            field(static_cast<int>(4 + (type - 1) * (vehicles + 1)), 1) + ")";
    if (vehicle == 0) return place + "the structure type of " + row + ".";
    return place + row + ", under the vehicle " + field(line, 0) + ".";
}

bool SaveTable(const std::string& fileName, const std::string& text)
{
    if (!gIsAdministrator) {
        Refuse("You are not authorised to save changes to these global options!");
        return false;
    }
    // Only this table's grid is searched for empty cells here, and before the write, so that such
    // a fault is told by its row and not by a line of a file.
    if (fileName == kNTTableFile) {
        if (const std::string empty = EmptyNTCell(text); !empty.empty()) {
            MsgBox(empty + vbCrLf + "The table has not been saved.", vbExclamation | vbOKOnly);
            return false;
        }
    }
    try {
        // A refused table comes back as an exception. Its line number is looked up in this same
        // text, so the text must reach TableGridPlace unchanged.
        WriteFactorTable(fileName, text);
    } catch (const FactorTableError& e) {
        // The administrator sees grid rows, not the file's lines.
        const std::string place = TableGridPlace(fileName, text, e.line);
        // `place` is empty when the line is a heading or lies outside the text; the sentence and
        // its line break are then left out together.
        MsgBox(std::string(e.what()) + vbCrLf + (place.empty() ? "" : place + vbCrLf) + "The table has not been saved.",
               vbExclamation | vbOKOnly);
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
