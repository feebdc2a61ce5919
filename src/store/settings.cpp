/*
 * Moves the program's settings between Defaults.txt, gSavedDefaults and gDefaults, and says why
 * they may not be used or saved. A reading parses each key line into gSavedDefaults, fills in
 * missing values and only then copies the whole to gDefaults; saving writes gSavedDefaults back as
 * a complete new file. What went wrong in the last reading stays in file-level variables, from
 * which the refusal texts for runs and saves are built; an empty text means no objection. The
 * screen resolution travels separately, through UserDefaults.txt in the temporary-files folder.
 */
#include "store/settings.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/database_files.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/saved_applications.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace orvex {

// The reading fills this copy and the save writes it. gDefaults takes it over only after a reading
// that reached the end of the file, so the two can differ after one that stopped.
ProgramDefaults gSavedDefaults;
ProgramDefaults gDefaults;
int16_t gMapResolution = 0;
bool gMapResolutionSet = false;

SettingsReadError::SettingsReadError(int n, const std::string& d)
    : std::runtime_error(std::to_string(n) + "  " + d), number(n), description(d)
{
}

std::filesystem::path DefaultsFilePath() { return FindExistingCase(ProgramFolder() / "Defaults.txt"); }

// ---- Reading ----------------------------------------------------------------------

namespace {

// The kind decides how ApplyDefaultsKey reads a value: Flag is true for exactly "True", Truth goes
// through TruthOf and refuses other text, and WholeNumber is held to a range.
enum class KeyKind { Text, DesignText, Flag, Truth, Number, WholeNumber };

// The member pointer that fits the kind must be set, because ApplyDefaultsKey follows it without a
// null check. WholeNumber carries none: its one key is stored straight into NumVehMovementIncs, so
// a second such key would need handling of its own.
struct KeyRule {
    KeyKind kind;
    std::string ProgramDefaults::*text = nullptr;
    bool ProgramDefaults::*flag = nullptr;
    double ProgramDefaults::*number = nullptr;
};

KeyRule TextKey(std::string ProgramDefaults::*field) { return {KeyKind::Text, field, nullptr, nullptr}; }
KeyRule FlagKey(bool ProgramDefaults::*field) { return {KeyKind::Flag, nullptr, field, nullptr}; }
KeyRule NumberKey(double ProgramDefaults::*field) { return {KeyKind::Number, nullptr, nullptr, field}; }

// Keys are compared exactly, letter case included.
const std::map<std::string, KeyRule>& KeyTable()
{
    using P = ProgramDefaults;
    // Built once, on the first call. A key added here must also be written by DefaultsFileText, or
    // the next save drops it from the file.
    static const std::map<std::string, KeyRule> table = {
        {"DataDirectory", TextKey(&P::DataDirectory)},
        {"ReportEditor", TextKey(&P::ReportEditor)},
        {"TempDir", TextKey(&P::TempDir)},
        {"Browser", TextKey(&P::Browser)},
        {"HelpFiles", TextKey(&P::HelpFiles)},
        {"ProgramFiles", TextKey(&P::ProgramFiles)},
        {"M1Label", TextKey(&P::M1Label)},
        {"M2Label", TextKey(&P::M2Label)},
        {"M3Label", TextKey(&P::M3Label)},
        {"WkOverStressLabel", TextKey(&P::WkOverStressLabel)},
        {"OpenAccessName", TextKey(&P::OpenAccessName)},
        {"DesignStandard", {KeyKind::DesignText, &P::DesignStandard, nullptr, nullptr}},
        {"Mandatory", FlagKey(&P::Mandatory)},
        {"Stop", FlagKey(&P::Stop)},
        {"UseReducedAxleLoads", FlagKey(&P::UseReducedAxleLoads)},
        {"UseDefaultDFs", FlagKey(&P::UseDefaultDFs)},
        {"ShowTotalPlanNumber", {KeyKind::Truth, nullptr, &P::ShowTotalPlanNumber, nullptr}},
        {"Maxheight", NumberKey(&P::Maxheight)},
        {"Maxwidth", NumberKey(&P::Maxwidth)},
        {"Standardlanewidth", NumberKey(&P::Standardlanewidth)},
        {"UltimateLimitState", NumberKey(&P::UltimateLimitState)},
        {"UltLoadFactor", NumberKey(&P::UltLoadFactor)},
        {"VehicleReductionFactor", NumberKey(&P::VehicleReductionFactor)},
        {"workingoverstress", NumberKey(&P::workingoverstress)},
        {"DLA10", NumberKey(&P::DLA10)},
        {"DLA5", NumberKey(&P::DLA5)},
        {"DLA0", NumberKey(&P::DLA0)},
        {"GF1", NumberKey(&P::GF1)},
        {"GF2", NumberKey(&P::GF2)},
        {"GF3", NumberKey(&P::GF3)},
        {"Df1", NumberKey(&P::Df1)},
        {"Df2", NumberKey(&P::Df2)},
        {"C1", NumberKey(&P::C1)},
        {"C2", NumberKey(&P::C2)},
        {"W1", NumberKey(&P::W1)},
        {"NumVehMovementIncs", {KeyKind::WholeNumber, nullptr, nullptr, nullptr}},
    };
    return table;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty: it would be found at every position and the loop
    // would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool Blank(const std::string& text) { return TrimSpacesAndTabs(text).empty(); }

} // namespace

// Stores one value in gSavedDefaults by the rule for its key. A refused value throws before its
// field is assigned, so the field keeps what it held. The exception type matters to
// ReadSettingsLines: SettingsReadError ends the reading, while SettingNotANumber marks this line
// as damaged and lets the reading go on.
void ApplyDefaultsKey(const std::string& key, const std::string& value)
{
    const auto found = KeyTable().find(key);
    // An unknown key is passed over without an error, so a misspelt one, or "c1" for "C1", leaves
    // its setting unchanged.
    if (found == KeyTable().end()) return;
    const KeyRule& rule = found->second;
    ProgramDefaults& d = gSavedDefaults;
    switch (rule.kind) {
    case KeyKind::Text: d.*rule.text = value; break;
    case KeyKind::DesignText: d.*rule.text = Replaced(value, "|", "\r"); break;
    case KeyKind::Flag:
        d.*rule.flag = value == "True";
        if (key == "UseDefaultDFs") gJobOptions.DefaultDFsOnly = d.UseDefaultDFs;
        break;
    case KeyKind::Truth: {
        const auto truth = TruthOf(value);
        if (!truth)
            throw SettingsReadError(13, "Type mismatch: the value of " + key + " (\"" + value +
                                            "\") is neither True, False nor a number");
        d.*rule.flag = *truth;
        break;
    }
    case KeyKind::Number:
    case KeyKind::WholeNumber: {
        double number = 0;
        try {
            // Val runs before the check of the whole text, so that a number too large ends the
            // reading as an overflow instead of being listed as a damaged line.
            number = Val(value);
        } catch (const std::overflow_error&) {
            throw SettingsReadError(6, "Overflow: the value of " + key + " (\"" + value + "\") is too large");
        }
        // Never the leading digits of a damaged value: "1x5" is no ultimate load factor of 1.
        if (!StoredNumber(value)) throw SettingNotANumber(key + "=" + value + " is not a number");
        try {
            if (rule.kind == KeyKind::WholeNumber) number = CLng(number);
        } catch (const std::overflow_error&) {
            throw SettingsReadError(6, "Overflow: the value of " + key + " (\"" + value + "\") is too large");
        }
        if (rule.kind == KeyKind::Number) {
            d.*rule.number = number;
            break;
        }
        // 0 (or no line) stands for the usual 50; beyond the range the solver would step a
        // train millions of times over each structure.
        const auto incs = static_cast<int32_t>(number);
        if (incs != 0 && !VehMovementIncsInRange(incs))
            throw SettingsReadError(5, "Invalid procedure call or argument: the value of " + key + " (\"" + value +
                                           "\") is outside " + std::to_string(kFewestVehMovementIncs) + " to " +
                                           std::to_string(kMostVehMovementIncs));
        d.NumVehMovementIncs = incs;
        break;
    }
    }
}

namespace {

// Where the last reading of the settings file stopped ("at line 42"); empty when it read
// through. The line is 0 when the reading stopped before the first line.
std::string gReadStop;
int gReadStopLine = 0;
// The lines of the last reading whose number settings were not numbers ("Line 12: ..."):
// each such setting holds no value from the file, so no run may use the settings, and no
// save may write the value in use over the file's own, until the file is read again whole.
std::vector<std::string> gNotNumbers;
// The damaged lines told already in this run of the program: each is told once, however
// often the file is read again, and forgotten once a reading finds none.
std::vector<std::string> gToldNotNumbers;

// Every key line of the settings file in turn.
void ReadSettingsLines(const std::filesystem::path& file)
{
    // Set before the file is opened, so that a failure to open it already leaves a reason for the
    // refusal texts. It is cleared only after the last line; an exception in between leaves the
    // place where the reading stopped.
    gReadStop = "before its first line";
    gReadStopLine = 0;
    gNotNumbers.clear();
    std::string content;
    try {
        content = ReadWholeFile(file);
    } catch (const FileOpenError& e) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) throw SettingsReadError(53, "File not found: " + file.string());
        throw SettingsReadError(75, "Path/File access error: " + std::string(e.what()));
    }
    RecordReader reader(std::move(content), file);
    while (!reader.AtEndStrict()) {
        const int lineNumber = reader.Line();
        const std::string line = TrimSpacesAndTabs(reader.ReadLine());
        if (line.empty() || line[0] == '#') continue;
        const std::string where = " (line " + std::to_string(lineNumber) + " of " + file.string() + ")";
        gReadStop = "at line " + std::to_string(lineNumber);
        gReadStopLine = lineNumber;
        // The first "=" divides key from value, so a value may hold more of them: "Browser=a=b"
        // gives the key "Browser" and the value "a=b".
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            throw SettingsReadError(5, "Invalid procedure call or argument: the line \"" + line +
                                           "\" is not of the form Variable = Value" + where);
        try {
            ApplyDefaultsKey(TrimSpacesAndTabs(line.substr(0, equals)), TrimSpacesAndTabs(line.substr(equals + 1)));
        } catch (const SettingsReadError& e) {
            throw SettingsReadError(e.number, e.description + where);
        } catch (const SettingNotANumber&) {
            // Not thrown on, so that one reading collects every damaged number up to the end of
            // the file or to the line that stops it.
            gNotNumbers.push_back("Line " + std::to_string(lineNumber) + ": " + line);
        }
    }
    gReadStop.clear();
}

} // namespace

// Begins in lower case because it continues a sentence: "could not be saved: no temporary-files
// folder (TempDir) is set in Defaults.txt". After a reading that stopped, the folder may well be
// set in the file, so the text gives the stop as the cause instead.
std::string NoFolderSetText(const std::string& folder, const std::string& key)
{
    const std::string what = "no " + folder + " (" + key + ") ";
    if (gReadStop.empty()) return what + "is set in Defaults.txt";
    return what + "is in use: the reading of Defaults.txt stopped " + gReadStop +
           " (the box shown then says why), and no setting of the file is used until it reads through";
}

// Forgets everything the last reading found wrong, told lines included, so a line damaged again
// later is reported anew. Call it only when the file and the settings agree, since it lifts the
// refusals built on these variables.
void ClearDefaultsReadStop()
{
    gReadStop.clear();
    gReadStopLine = 0;
    gNotNumbers.clear();
    gToldNotNumbers.clear();
}

std::string DamagedSettingsRefusal(const std::string& consequence)
{
    if (gNotNumbers.empty()) return "";
    std::string text =
        "ERROR!  These lines of " + DefaultsFilePath().string() + " hold no number where their setting needs one:";
    for (const std::string& line : gNotNumbers) text += vbCrLf + ("    " + line);
    return text + vbCrLf +
           "The settings must be corrected in the file: mend it, then restart the program (or begin a new "
           "application) so that the settings are read again." +
           vbCrLf + consequence;
}

// Names the first factor at fault, or returns an empty text. The test !(x > 0) also catches a NaN,
// which x <= 0 would let pass.
std::string WidthFactorFault(const ProgramDefaults& d)
{
    const auto fault = [](const char* name, const char* widths, double value) {
        return std::string("The width factor ") + name + " (for axle widths " + widths + ") is " + ShortestText(value) +
               "; it must be greater than 0.";
    };
    if (!(d.C1 > 0)) return fault("C1", "up to W1", d.C1);
    if (!(d.C2 > 0)) return fault("C2", "> W1", d.C2);
    return "";
}

std::string GirderFactorFault(const ProgramDefaults& d)
{
    const std::pair<const char*, double> factors[] = {{"GF1", d.GF1}, {"GF2", d.GF2}, {"GF3", d.GF3}};
    // Both limits are allowed, and the first fault ends the loop: with GF1=1.7 and GF2=-1, GF1
    // passes and the text for GF2 is returned without a look at GF3.
    for (const auto& [name, value] : factors)
        if (!(value >= 0 && value <= kMaxGirderFactor))
            return std::string("The girder factor ") + name + " is " + ShortestText(value) + "; it must be from 0 to " +
                   ShortestText(kMaxGirderFactor) + " (the usual factors are 1.7 and 2.1).";
    return "";
}

std::string LoadFactorSettingFault(const ProgramDefaults& d)
{
    const std::pair<const char*, double> settings[] = {{"DLA10", d.DLA10}, {"DLA5", d.DLA5}};
    for (const auto& [name, value] : settings)
        if (!(value >= 0))
            return std::string("The setting ") + name + " is " + ShortestText(value) + "; it must not be below 0.";
    return GirderFactorFault(d);
}

// Reports the first check that fails, or returns an empty text when the settings allow a run.
// Damaged lines come first, because the values tested afterwards may not be the file's. That first
// check looks at the last reading of the file, not at `d`.
std::string RunSettingsRefusal(const ProgramDefaults& d)
{
    // A damaged number setting holds 0 or an earlier value, never the file's.
    if (std::string damaged = DamagedSettingsRefusal("The analysis cannot be run."); !damaged.empty()) return damaged;
    std::string fault;
    if (!VehMovementIncsInRange(d.NumVehMovementIncs))
        fault = "The setting NumVehMovementIncs (" + std::to_string(d.NumVehMovementIncs) + ") is outside " +
                std::to_string(kFewestVehMovementIncs) + " to " + std::to_string(kMostVehMovementIncs) + ".";
    if (fault.empty()) fault = WidthFactorFault(d);
    if (fault.empty()) fault = LoadFactorSettingFault(d);
    return SettingRefusal(fault, "The analysis cannot be run.");
}

std::string SettingRefusal(const std::string& fault, const std::string& consequence)
{
    if (fault.empty()) return "";
    // The options form applies nothing it refuses, so a setting in use that is refused
    // was read from the settings file.
    return "ERROR!  " + fault + vbCrLf + "The setting comes from " + DefaultsFilePath().string() +
           ": mend it there, or on the Options form." + vbCrLf + consequence;
}

// Two states block a save: a complete reading that met damaged numbers, and a reading that
// stopped. The stop takes precedence when both apply. Ask here before calling WriteDefaultsFile,
// which does not make this check itself.
std::string DefaultsSaveRefusal()
{
    const std::filesystem::path file = DefaultsFilePath();
    if (gReadStop.empty() && !gNotNumbers.empty()) {
        // The value in use for each damaged line is not the engineer's: writing it would
        // put 0 (or an earlier value) in the file for good.
        std::string text = "The settings cannot be saved: these lines of " + file.string() +
                           " hold no number where their setting needs one, and saving would write over them "
                           "values that are not the file's:";
        for (const std::string& line : gNotNumbers) text += vbCrLf + ("    " + line);
        return text + vbCrLf +
               "Mend them in the file, then restart the program (or begin a new application) so that the "
               "settings are read again, and save them then.";
    }
    if (gReadStop.empty()) return "";
    std::error_code ec;
    // A file that was missing then and still is holds nothing to lose.
    if (!std::filesystem::exists(file, ec)) return "";
    const std::string what = gReadStopLine > 0 ? "line " + std::to_string(gReadStopLine) + " of " : "";
    return "The settings cannot be saved: the last reading of " + file.string() + " stopped " + gReadStop +
           " (the box shown then says why), so the settings in use are not the ones the file holds, and "
           "saving them would write over the file's own." +
           vbCrLf + "Mend " + (what.empty() ? "the file " + file.string() : what + file.string()) +
           ", then restart the program (or begin a new application) so that the settings are read again, "
           "and save them then.";
}

namespace {
// One box for the number settings of the last reading that were not numbers, when one of
// them has not been told in this run: the program reads the file at its start, on the
// job form and at each new application, and the refusals of the runs and the save name
// the lines again.
void ReportSettingsNotNumbers()
{
    const bool told = std::all_of(gNotNumbers.begin(), gNotNumbers.end(), [](const std::string& line) {
        return std::find(gToldNotNumbers.begin(), gToldNotNumbers.end(), line) != gToldNotNumbers.end();
    });
    // Taken over even when no box follows, so a line mended in the meantime drops out and is told
    // again if it is damaged once more.
    gToldNotNumbers = gNotNumbers;
    if (told) return;
    std::string text =
        "WARNING!  These lines of " + DefaultsFilePath().string() + " hold no number where their setting needs one:";
    for (const std::string& line : gNotNumbers) text += vbCrLf + ("    " + line);
    ReportStoreWarning(text + vbCrLf +
                       "Until they are mended no analysis is run and the settings cannot be saved from the Options "
                       "form.  Mend the file, then restart the program (or begin a new application).");
}
} // namespace

// Reads the settings file and brings its values into use. The reading writes over gSavedDefaults
// without clearing it, so a key that has no line keeps its earlier value. When the reading stops,
// the function returns before gDefaults is replaced, though gSavedDefaults already holds the lines
// read so far.
void ReadDefaultsFile()
{
    ProgramDefaults& s = gSavedDefaults;
    try {
        ReadSettingsLines(DefaultsFilePath());
    } catch (const SettingsReadError& e) {
        ReportSettingsNotNumbers();
        ReportStoreError(e.what());
        return;
    }
    ReportSettingsNotNumbers();

    s.VehListFile = "KVV1";
    s.VehDataFile = "KVV2";
    s.VehAxleFile = "KVV3";
    s.RouteListFile = "KVR1";
    s.RouteLinkFile = "KVR2";
    s.LinkListFile = "KVL1";
    s.LinkPlanFile = "KVL2";

    // The next KV number comes from the database folder just read.
    gDefaults.DataDirectory = s.DataDirectory;
    // A job that is not a pending new application keeps its KV number. If the last number cannot
    // be read the new one stays blank, and SaveApplication refuses a job in that state.
    if (gNewApplicationPending) {
        try {
            GetNextApplicationNumber(gLastApplicationNumber, gNextApplicationNumber);
            gJobID.KVNumber = gNextApplicationNumber;
        } catch (const LastApplicationNumberError& e) {
            gJobID.KVNumber.clear();
            ReportStoreWarning(std::string(e.what()) + vbCrLf +
                               "The KV number of the new application has been left blank.");
        }
    }

    if (Blank(s.M1Label)) s.M1Label = "Unrestricted speed";
    if (Blank(s.M2Label)) s.M2Label = "10 kph left lane";
    if (Blank(s.M3Label)) s.M3Label = "5 kph down centre";

    // Has to wait for the whole file, because the Df lines may stand below the GF lines, as
    // DefaultsFileText writes them. With GF1=0 and Df2=1.7, GF1 becomes 1.7; a 0 written in the
    // file is treated like a value not given.
    if (s.GF1 == 0) s.GF1 = s.Df2;
    if (s.GF2 == 0) s.GF2 = s.Df2;
    if (s.GF3 == 0) s.GF3 = s.Df1;

    // Only an exact 0 is replaced. A negative C1 stays as read and is refused later by
    // WidthFactorFault.
    if (s.C1 == 0) s.C1 = 1.0;
    if (s.C2 == 0) s.C2 = 3.0;
    if (s.W1 == 0) s.W1 = 3.0;
    if (s.NumVehMovementIncs == 0) s.NumVehMovementIncs = 50;
    if (s.VehicleReductionFactor == 0) s.VehicleReductionFactor = 0.9;
    if (Blank(s.WkOverStressLabel)) s.WkOverStressLabel = "140% O/L";

    // Must follow the fallbacks above; copied earlier, gDefaults would hold zeros and blank labels
    // where the file gives no value.
    gDefaults = s;

    // Each complete reading sets these options again from the settings, so a different choice made
    // earlier for the current job is overwritten.
    gJobOptions.ForwardPass = true;
    gJobOptions.StopAtRestricted = s.Stop;
    gJobOptions.DefaultDFsOnly = s.UseDefaultDFs;
    gJobOptions.UseReducedLoads = s.UseReducedAxleLoads;
    gJobOptions.VehReductionFactor = s.VehicleReductionFactor;
    gJobOptions.ULF = s.UltimateLimitState;
    gJobOptions.WSF = s.workingoverstress;
}

// ---- Writing ----------------------------------------------------------------------

namespace {

std::string Number(double value) { return ShortestText(value); }
// A blank before a value that is not negative, as "UltimateLimitState= 1.5".
std::string SignedNumber(double value) { return value < 0 ? ShortestText(value) : " " + ShortestText(value); }
std::string Flag(bool value) { return BoolText(value); }

// The settings file keeps each line break of the free text as "|".
std::string OneLine(const std::string& text)
{
    // The pair goes first; otherwise "a\r\nb" would become "a||b". ApplyDefaultsKey turns each "|"
    // back into a carriage return alone.
    return Replaced(Replaced(Replaced(text, "\r\n", "|"), "\r", "|"), "\n", "|");
}

} // namespace

// A setting takes one line: a line break left in would push the rest of the value onto a line of
// its own, which the reader refuses when it has no "=". The reader trims values too, so the
// trimmed text reads back the same.
std::string SettingText(const std::string& text) { return TrimSpacesAndTabs(LineBreaksAsBlanks(text)); }

namespace {

// Builds the complete file, so comments or unknown keys added to it by hand are lost at a save.
// Blanks around "=" do no harm, since the reader trims both sides: "DataDirectory =" gives the key
// "DataDirectory".
std::string DefaultsFileText(const ProgramDefaults& d)
{
    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\r\n"; };
    // A key line followed by the "# " line that separates the entries.
    auto entry = [&line](const std::string& text) {
        line(text);
        line("# ");
    };
    line("#     ORVEX4 - Defaults File");
    line("# ");
    line("# The structure or content of this file was last changed on 8/8/2001");
    line("# ");
    line("# INSTRUCTIONS FOR CHANGING DEFAULT VALUES");
    line("# ");
    line("# Each comment line must start with the hash (#) symbol");
    line("# Default values are declared using the convention: Variable = Value");
    line("# Do NOT change variable names or their spelling");
    line("# ");
    line("# DIRECTORY STRUCTURE");
    line("# ");
    line("# Directory for program files");
    entry("ProgramFiles=" + SettingText(d.ProgramFiles));
    line("# Directory for database files");
    entry("DataDirectory =" + SettingText(d.DataDirectory));
    line("# Directory for help files");
    entry("HelpFiles=" + SettingText(d.HelpFiles));
    line("# Directory for temporary files");
    entry("TempDir =" + SettingText(d.TempDir));
    line("# Directory for the Editor for editing & printing reports");
    entry("ReportEditor =" + SettingText(d.ReportEditor));
    line("# Directory for the Browser for displaying HTML help files");
    entry("Browser=" + SettingText(d.Browser));
    line("# DEFAULT PARAMETERS");
    line("# ");
    entry("DesignStandard=" + OneLine(d.DesignStandard));
    entry("Maxheight=" + Number(d.Maxheight));
    entry("Maxwidth=" + Number(d.Maxwidth));
    entry("M1Label=" + SettingText(d.M1Label));
    entry("M2Label=" + SettingText(d.M2Label));
    entry("M3Label=" + SettingText(d.M3Label));
    entry("ShowTotalPlanNumber=" + Flag(d.ShowTotalPlanNumber));
    entry("Standardlanewidth=" + Number(d.Standardlanewidth));
    entry("Stop=" + Flag(d.Stop));
    entry("UltimateLimitState=" + SignedNumber(d.UltimateLimitState));
    entry("UltLoadFactor=" + Number(d.UltLoadFactor));
    entry("UseDefaultDFs=" + Flag(d.UseDefaultDFs));
    entry("UseReducedAxleLoads=" + Flag(d.UseReducedAxleLoads));
    entry("VehicleReductionFactor=" + Number(d.VehicleReductionFactor));
    entry("WkOverStressLabel=" + SettingText(d.WkOverStressLabel));
    entry("workingoverstress=" + SignedNumber(d.workingoverstress));
    line("# Flag to switch on mandated (essential) fields for Dunmar data");
    entry("Mandatory=" + Flag(d.Mandatory));
    line("# DLA Factors");
    line("DLA10=" + Number(d.DLA10));
    line("DLA5=" + Number(d.DLA5));
    entry("DLA0=" + Number(d.DLA0));
    line("# Girder Factors");
    line("GF1=" + Number(d.GF1));
    line("GF2=" + Number(d.GF2));
    entry("GF3=" + Number(d.GF3));
    line("# Distribution Factors");
    line("Df1=" + Number(d.Df1));
    entry("Df2=" + Number(d.Df2));
    line("# Number of vehicle movement increments per span");
    entry("NumVehMovementIncs=" + std::to_string(d.NumVehMovementIncs));
    line("# Width Modified Factors");
    line("C1=" + Number(d.C1));
    line("C2=" + Number(d.C2));
    entry("W1=" + Number(d.W1));
    line("OpenAccessName=" + SettingText(d.OpenAccessName));
    return out;
}

} // namespace

// Writes gSavedDefaults, not gDefaults, so changes have to be put there first. The state of the
// last reading is cleared only after ReplaceFile has returned; on a failure the refusals stay in
// force and the result is false.
bool WriteDefaultsFile()
{
    const std::filesystem::path file = DefaultsFilePath();
    try {
        ReplaceFile(file, DefaultsFileText(gSavedDefaults));
        // The file now holds every setting in use, as the next start reads it through.
        ClearDefaultsReadStop();
    } catch (const std::runtime_error& e) {
        MsgBox("ERROR! The settings could not be saved to the file " + file.string() + vbCrLf + e.what() + vbCrLf +
                   "The file has been left as it was.",
               vbCritical + vbOKOnly);
        return false;
    }
    return true;
}

// ---- The user-defaults file ---------------------------------------------------------

void ReadUserDefaultsFile()
{
    if (Blank(gSavedDefaults.TempDir)) return;
    const std::filesystem::path file = FileIn(gSavedDefaults.TempDir, "UserDefaults.txt", "TempDir");
    int missing = 0;
    CheckFileExists(file, missing, kNoWarning);
    if (missing != 0) return;
    try {
        RecordReader reader(file);
        // Two heading lines and a number form one group, as WriteUserDefaultsFile writes them; if
        // there are several groups the last number counts.
        do {
            reader.ReadLine();
            reader.ReadLine();
            gMapResolution = CInt(reader.Integer());
        } while (!reader.AtEnd());
        // Reached only when the file was read to its end; an exception on the way leaves the flag
        // as it was.
        gMapResolutionSet = true;
    } catch (const std::exception&) {
        // A damaged file only means the resolution is not known.
    }
}

bool WriteUserDefaultsFile()
{
    std::filesystem::path file = "UserDefaults.txt";
    try {
        file = FileIn(gSavedDefaults.TempDir, "UserDefaults.txt", "TempDir");
        ReplaceFile(file, std::string(" ORVEX4 - User Default Values\r\n") +
                              " Screen Resolution (1=800x600  2=1024x768  3=1280x960  4=1280x1024)\r\n" +
                              StrText(gMapResolution) + "\r\n");
    } catch (const EmptySettingError&) {
        // This case has its own handler because there is no folder to name; the text explains the
        // state of the setting instead.
        MsgBox("ERROR! The screen resolution could not be saved: " +
                   NoFolderSetText("temporary-files folder", "TempDir") + ".",
               vbCritical + vbOKOnly);
        return false;
    } catch (const std::runtime_error& e) {
        MsgBox("ERROR! The screen resolution could not be saved to the file " + file.string() + vbCrLf + e.what(),
               vbCritical + vbOKOnly);
        return false;
    }
    return true;
}

} // namespace orvex
