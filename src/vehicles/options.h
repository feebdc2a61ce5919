// What the options form does, without its window: the settings shown in its boxes and
// stored back, the checks made on leaving a box, the criterion captions, the vehicle list
// of its first tab, the three factor tables as its grids show them, and the saves, which
// only the administrator may make. The form moves texts and ticks between its controls
// and these records; every box is shown from here.
#pragma once

#include "store/factor_tables.h"
#include "store/settings.h"

#include <optional>
#include <string>
#include <vector>

namespace orvex {

// The controls of tabs 0 to 2, as texts and ticks.
struct OptionsControls {
    // Tab 0
    std::string txtStandardlanewidth;
    std::string txtMaximumoverallvehiclewidth;
    std::string txtMaximumoverallvehicleheight;
    std::string txtVehReductionFactor;
    std::string txtUltimateLimitStateFactor;
    std::string txtWorkingOverstressLimit;
    std::string txtNumVehMovementIncs;
    std::string txtM1Label;
    std::string txtM2Label;
    std::string txtM3Label;
    std::string txtWkOverStressLabel;
    bool chkStopatrestricted = false;
    bool chkUseDefaultGFs = false;
    bool chkUseReducedLoads = false;
    bool chkIncludeTotalNumPlans = false;
    bool chkMandatory = false;
    std::string txtW1;
    std::string txtC1;
    std::string txtC2;
    // Tab 1
    std::string txtProgramFiles;
    std::string txtTemporaryfiles;
    std::string txtDatabasefiles;
    std::string txtHelpfiles;
    std::string txtBrowserPath;
    std::string txtEditorpath;
    // Tab 2
    std::string txtDLA1;
    std::string txtDLA2;
    std::string txtDLA3;
    std::string txtGF1;
    std::string txtGF2;
    std::string txtGF3;

    bool operator==(const OptionsControls&) const = default;
};

// The settings as the controls show them: numbers in their shortest form, the girder
// factors with a blank for the sign, the increments as a whole number, texts as they are.
OptionsControls ShowDefaultsOnForm(const ProgramDefaults& defaults);
// The controls stored into the settings: numbers as the texts' leading numbers (the DLAs
// and girder factors as their absolute values, the increments rounded halves to even),
// texts and paths trimmed, ticks as True.
void ApplyFormToDefaults(const OptionsControls& controls, ProgramDefaults& defaults);

// The three captions beside the moment expressions of tab 2.
struct CriterionCaptions {
    std::string M1;
    std::string M2;
    std::string M3;
    bool operator==(const CriterionCaptions&) const = default;
};
CriterionCaptions CriterionCaptionsOf(const ProgramDefaults& defaults);

// A check on leaving a box: the message to show ("" for none) and the box's text after it.
struct LeaveBoxCheck {
    std::string message;
    std::string text;
    bool operator==(const LeaveBoxCheck&) const = default;
};
// `box` 1 to 3 for txtDLA1 to txtDLA3. A value of 1 or more is taken as one plus the
// allowance, once; one that is still 1 or more after that is refused, and the box goes
// back to `previous`, its value before the edit.
LeaveBoxCheck CheckDLABox(int box, const std::string& text, const std::string& previous = "");
LeaveBoxCheck CheckVehReductionFactorBox(const std::string& text);
// The check run and its message shown; returns the box's new text. A refused DLA goes
// back to the setting in force, as the form shows it.
std::string LeaveDLABox(int box, const std::string& text);
std::string LeaveVehReductionFactorBox(const std::string& text);

// The names of tab 0's design vehicle list: "Design Vehicles.txt" past its header, less
// "UNKNOWN" in any case and exactly "N/A", sorted. A list that cannot be read is reported
// in a box naming the file, and nothing is returned.
std::optional<std::vector<std::string>> OptionsVehicleNames();

// The three tables as the grids show them; a table that cannot be read (or a DLA table
// of more than 13 points) is reported in a box naming the file, and nothing is returned.
inline constexpr size_t kDLAGridRows = 13;
// The DLA points, frequency with one decimal and DLA with two; `tooLong` tells whether the
// table was refused for holding more points than the grid.
std::optional<std::vector<CellPair>> DLAGridCells(bool* tooLong = nullptr);
std::optional<PhiTableCells> PhiGridCells();
// The NT points, widths as the file writes them and factors with three decimals.
std::optional<std::vector<CellPair>> NTGridCells();

// What the controls hold that the settings must not take ("" when nothing): a number
// too large to read, movement increments outside the range the settings reader and the
// run accept, a width factor C1 or C2 not above 0, a DLA of 1 or more, a girder factor
// beyond kMaxGirderFactor. A sentence naming the box and what it may hold.
std::string OptionsFault(const OptionsControls& controls);

// OK on the form: false, with a box naming the fault, when the controls hold one (nothing
// is applied); otherwise the controls applied to gDefaults.
bool ApplyOptions(const OptionsControls& controls);

// A change of tab: the controls applied to gDefaults quietly when they hold no fault;
// with one, nothing is applied (OK and the save name it), so the settings in use never
// take a value the program refuses. True when applied.
bool ApplyOptionsOnTabChange(const OptionsControls& controls);

// "Save Settings To Defaults File": for the administrator only; the controls applied,
// copied to the saved settings and written; the job form's working-stress factor set.
// Refused with a box, nothing applied and the file as it was, when the controls hold a
// fault (OptionsFault) or the last reading of the settings file stopped at one of its
// lines (its own settings would be lost). True when the file was written.
bool SaveSettings(const OptionsControls& controls);

// "Save Table": for the administrator only; `fileName` one of the three tables, `text`
// as DLATableText, PhiTableText or NTTableText write the grid. A refusal names the line
// of the file and the grid row it came from; an empty cell of the NT grid is the grid's
// fault, and its box names the row alone. True when the file was written.
bool SaveTable(const std::string& fileName, const std::string& text);
// Where line `line` of a table's `text` stands in the form's grid: "Line 6 of the file is
// row 3 of the grid, at the frequency 2.5."; "" for a heading line or one beyond the text.
std::string TableGridPlace(const std::string& fileName, const std::string& text, int line);

} // namespace orvex
