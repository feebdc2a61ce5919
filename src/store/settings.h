// The program-wide settings: folders, the browser and report editor, result labels,
// vehicle limits, the defaults of the job's analysis options, dynamic load allowances,
// girder and width factors. "Defaults.txt" in the program folder holds them as
// "Variable = Value" lines with "#" comments; "UserDefaults.txt" in the temporary-files
// folder remembers the screen resolution chosen for the scanned maps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace orvex {

// Each field that has a key in the settings file bears the key's name.
struct ProgramDefaults {
    // Base names of the database files (always the built-in names).
    std::string VehListFile;
    std::string VehDataFile;
    std::string VehAxleFile;
    std::string RouteListFile;
    std::string RouteLinkFile;
    std::string LinkListFile;
    std::string LinkPlanFile;
    std::string Browser;        // starts the web browser (help pages, HTML reports)
    double C1 = 0;              // width factor for axles not wider than W1
    double C2 = 0;              // width factor for axles wider than W1 (x load / width)
    std::string DataDirectory;  // database folder
    std::string DesignStandard; // free text; line breaks are carriage returns
    std::string HelpFiles;      // folder of the help pages
    bool ShowTotalPlanNumber = false;
    bool Mandatory = false;           // essential job and structure data are required
    double Maxheight = 0;             // m
    double Maxwidth = 0;              // m
    int32_t NumVehMovementIncs = 0;   // vehicle increments per span for the beam solver
    std::string M1Label;              // unrestricted load level
    std::string M2Label;              // 10 kph edge load level
    std::string M3Label;              // 5 kph centre load level
    std::string ProgramFiles;         // program-files folder; blank: the program folder
    std::string ReportEditor;         // starts the report editor (logs, the minute, exports)
    std::string TempDir;              // temporary-files folder
    double Standardlanewidth = 0;     // m
    bool Stop = false;                // default of the job option StopAtRestricted
    double UltLoadFactor = 0;         // kept in the file and written back only
    double UltimateLimitState = 0;    // default of the job's ULF
    bool UseDefaultDFs = false;       // default of the job option DefaultDFsOnly
    bool UseReducedAxleLoads = false; // default of the job option UseReducedLoads
    double VehicleReductionFactor = 0;
    double workingoverstress = 0; // percent; default of the job's WSF
    std::string WkOverStressLabel;
    double W1 = 0;    // m, transition axle width between C1 and C2
    double DLA10 = 0; // 10 kph along the edge
    double DLA5 = 0;  // 5 kph down the centre
    double DLA0 = 0;  // unrestricted speed; above 0 it overrides the structure's
    double Df1 = 0;   // fallback of GF3
    double Df2 = 0;   // fallback of GF1 and GF2
    double GF1 = 0;
    double GF2 = 0;
    double GF3 = 0;
    std::string OpenAccessName; // administrator name that opens the program to all; blank: none

    bool operator==(const ProgramDefaults&) const = default;
};

extern ProgramDefaults gSavedDefaults; // as the settings file holds it
extern ProgramDefaults gDefaults;      // the live copy the whole program reads

// Map screen resolution: 1 800x600, 2 1024x768, 3 1280x960, 4 1280x1024.
extern int16_t gMapResolution;
extern bool gMapResolutionSet; // a resolution is known

// A failure while reading the settings, with the run-time error number and description
// that the reader's error box shows ("13  Type mismatch: ...").
class SettingsReadError : public std::runtime_error {
public:
    SettingsReadError(int number, const std::string& description);
    int number;
    std::string description;
};

// "Defaults.txt" in the program folder (in whatever letter case it exists).
std::filesystem::path DefaultsFilePath();

// Reads "Defaults.txt" into gSavedDefaults, fills in the base names and built-in values,
// gives a pending new application the next KV number, copies the record into gDefaults
// and sets the job's option defaults. A failure shows its error box and skips the steps
// after it; an unreadable "lastapplication.dat" only leaves the KV number blank. Number
// settings whose values are not numbers keep their values (0 or an earlier reading's), and
// one box names each such line of the file, once in a run of the program; until a reading
// finds none, the runs (RunSettingsRefusal) and the save (DefaultsSaveRefusal) are refused.
void ReadDefaultsFile();

// Why a folder setting of gDefaults is blank, for the boxes of what needs the folder:
// "no database folder (DataDirectory) is set in Defaults.txt"; after a reading of the file
// that stopped (a line without "=", say), that the folder is not in use because the
// reading stopped at that line, since the file may well set it above the line.
std::string NoFolderSetText(const std::string& folder, const std::string& key);

// The vehicle movement increments per span a run accepts: enough for any structure,
// and few enough that the solver's train positions stay countable.
inline constexpr int32_t kFewestVehMovementIncs = 1;
inline constexpr int32_t kMostVehMovementIncs = 1000;
inline bool VehMovementIncsInRange(int32_t incs)
{
    return incs >= kFewestVehMovementIncs && incs <= kMostVehMovementIncs;
}

// What is wrong with the width factors of `defaults` ("" when C1 and C2 are both above
// 0): a sentence naming the factor and its value.
std::string WidthFactorFault(const ProgramDefaults& defaults);

// The largest girder factor the settings take. A girder factor is the width, in metres,
// over which one wheel line's load spreads among the girders (a girder carries S / GF of
// a wheel line): the codes give 1.1 to about 3, the defaults are 1.7 and 2.1. A factor
// larger than a lane width per wheel line would leave part of the vehicle on no girder,
// and a decimal point slipped (17 for 1.7) would divide every moment by ten.
inline constexpr double kMaxGirderFactor = 5;

// What is wrong with the girder factors GF1 to GF3 of `defaults` ("" when each is from 0
// to kMaxGirderFactor): a sentence naming the factor, its value and the range.
std::string GirderFactorFault(const ProgramDefaults& defaults);

// What is wrong with the speed-restricted allowances and the girder factors of `defaults`
// ("" when DLA10 and DLA5 are not below 0 and GirderFactorFault finds nothing): the run
// multiplies the moments by the allowances and divides them by the girder factors, so an
// allowance below 0 or a girder factor out of range passes bridges the vehicle overloads.
// A sentence naming the setting and its value.
std::string LoadFactorSettingFault(const ProgramDefaults& defaults);

// The box's lines when the last reading of the settings file found number settings that
// are not numbers ("" when it found none): the file and each such line, that the file must
// be mended and read again, then `consequence`.
std::string DamagedSettingsRefusal(const std::string& consequence);

// What of `defaults` a run cannot start with ("" when nothing): a number setting the file
// holds damaged (DamagedSettingsRefusal), movement increments out of
// range, a width factor (WidthFactorFault), an allowance or a girder factor
// (LoadFactorSettingFault). The box's lines: the fault, then where the setting comes from
// and where to mend it. Checked before the vehicle, whose width-modified loads follow
// from the width factors.
std::string RunSettingsRefusal(const ProgramDefaults& defaults);
// The box's lines for a setting that `fault` names ("" when it is empty): the fault, where
// the setting comes from and where to mend it, then `consequence`.
std::string SettingRefusal(const std::string& fault, const std::string& consequence);

// Why the settings must not be written to "Defaults.txt" now ("" when they may): the last
// reading of the file stopped at one of its lines (or could not read the file that is
// there), or found number settings that are not numbers, so the settings in use are not
// what the file holds, and writing them would lose the file's own. Names the file and the
// lines to mend.
std::string DefaultsSaveRefusal();

// Forgets where the last reading of the settings file stopped, and the damaged lines it
// found and told, as before the first one.
void ClearDefaultsReadStop();

// A number setting whose value is not a number from its first character to its last
// ("1x5", "5O"): the setting is not taken, and keeps the value it had. The reading goes on.
class SettingNotANumber : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Stores one key and value in gSavedDefaults; unknown keys are ignored. Throws
// SettingsReadError for a ShowTotalPlanNumber that is no Boolean, a number too large
// to read (error 6), or a NumVehMovementIncs other than 0 outside the range above;
// SettingNotANumber for a number setting that holds other text (an empty value is 0).
void ApplyDefaultsKey(const std::string& key, const std::string& value);

// Replaces "Defaults.txt" with gSavedDefaults. A failure leaves the old file whole,
// shows a box naming the file and returns false.
bool WriteDefaultsFile();
// A text setting as "Defaults.txt" holds it and its reader gives it back: each line break
// a blank (a value across two lines would stop the next start's reading), no blanks or
// tabs at either end (the reader trims them).
std::string SettingText(const std::string& text);

// Reads the map screen resolution from "UserDefaults.txt" (temporary-files folder of
// gSavedDefaults); any failure leaves gMapResolutionSet false, silently.
void ReadUserDefaultsFile();
// Replaces "UserDefaults.txt" with gMapResolution. A failure shows a box naming the
// file and returns false.
bool WriteUserDefaultsFile();

} // namespace orvex
