// The files around a load-ratio study:
//   "LoadRatio Settings.txt"         (temporary-files folder) the panel's last lists and spans
//   "LoadRatio Standard Spans.txt"   (database folder) the standard span lengths
//   "Design Vehicle Envelopes.txt"   (database folder) the envelope index, a header line
//                                    then name, description, default flag ("1")
//   "Design Vehicle Envelopes-NAME.txt"  one envelope's rows, made from a template
// and the spreadsheet export of "LoadRatioResults.txt".
#pragma once

#include "platform/xlsx_file.h"
#include "vehicles/load_ratio.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex {

inline constexpr const char* kLoadRatioSettingsFile = "LoadRatio Settings.txt";
inline constexpr const char* kEnvelopeIndexFile = "Design Vehicle Envelopes.txt";
inline constexpr const char* kLoadRatioWorkbookFile = "LoadRatioResults.xlsx";

// ---- "LoadRatio Settings.txt" ----------------------------------------------------------

struct LoadRatioPanelSettings {
    std::vector<std::string> vehicles;  // entries of lstStandardVehicles, in list order
    std::vector<std::string> envelopes; // entries of lstStandardEnvelopes
    bool useReducedLoads = true;
    int spanMode = 1;             // 1 standard, 2 range, 3 single
    std::string standardSpanText; // mode 1
    double firstSpan = 0;         // mode 2, and the single span of mode 3
    double lastSpan = 0;
    double spanIncrement = 0;
    // The file, line and damage of a span choice that could not be read ("LoadRatio
    // Settings.txt, line 12: "5x0" is not a number"); none of the choice is taken.
    std::string damagedLine;
    bool operator==(const LoadRatioPanelSettings&) const = default;
};

// The file's lines as the panel's Close writes them.
std::vector<std::string> LoadRatioSettingsLines(const LoadRatioPanelSettings& settings);
// Writes the file whole (atomically); throws FileWriteError / FileOpenError.
void WriteLoadRatioSettings(const std::filesystem::path& file, const LoadRatioPanelSettings& settings);
// Nothing when the file does not exist. `listsOnly`: the two lists alone. A file that
// ends early gives what it held up to there; a damaged span choice is named in
// `damagedLine`, and the standard spans stand in for it.
std::optional<LoadRatioPanelSettings> ReadLoadRatioSettings(const std::filesystem::path& file, bool listsOnly);

// ---- "LoadRatio Standard Spans.txt" ---------------------------------------------------

// Line 2 as the panel shows it; nothing when the file cannot be read.
std::optional<std::string> ReadStandardSpanText(const std::filesystem::path& file);
// Writes the heading and the text (trimmed), both quoted.
void WriteStandardSpans(const std::filesystem::path& file, const std::string& text);

// ---- Envelope library -----------------------------------------------------------------

struct EnvelopeIndexEntry {
    std::string name;
    std::string description;
    std::string defaultFlag;
};

// The records after the header line; throws FileOpenError or RecordError.
std::vector<EnvelopeIndexEntry> ReadEnvelopeIndex(const std::filesystem::path& file);

// Why a new envelope's name (already trimmed and in capitals) cannot be used, or "".
std::string EnvelopeNameProblem(const std::string& name, const std::vector<EnvelopeIndexEntry>& existing);

// A name that would not name a file of the database folder itself.
class EnvelopeNameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The data file of an envelope in `databaseFolder`; throws EnvelopeNameError for a name
// that is empty, holds "/", "\" or "..", or a character a file name cannot hold.
std::filesystem::path EnvelopeDataPath(const std::filesystem::path& databaseFolder, const std::string& name);

// The data file as created, to be completed in the report editor.
std::vector<std::string> EnvelopeTemplateLines(const std::string& name, const std::string& description);

// Creates (or replaces) the data file from the template and appends the index record
// (name, description, "1"); both files change together or neither does. Throws
// FileWriteError (its text names anything that could not be put back), FileOpenError,
// RecordError or EnvelopeNameError.
void CreateEnvelope(const std::filesystem::path& databaseFolder, const std::string& name,
                    const std::string& description);

// Deletes the data file and every index record of the name (its first field less its
// quotes and blanks, in capitals) together: both change or neither does. A data file
// already gone is no reason to keep the record. Throws as CreateEnvelope does.
void DeleteEnvelope(const std::filesystem::path& databaseFolder, const std::string& name);

// ---- Lists ----------------------------------------------------------------------------

// A list entry's name: the text before its first "-", trimmed.
std::string EntryName(const std::string& entry);
// The comparison rows of the two lists: vehicles ("1") then envelopes ("2").
std::vector<ComparisonRow> ComparisonRowsOf(const std::vector<std::string>& vehicles,
                                            const std::vector<std::string>& envelopes);
// The order of the panel's and pickers' sorted lists: letter case ignored, ties by code.
bool ListOrder(const std::string& a, const std::string& b);
// The default lists when there are no saved settings: the starred design vehicles
// (description less its "*") and the envelopes whose flag is "1". Throws DatabaseFileError,
// FileOpenError or RecordError.
std::vector<std::string> DefaultVehicleEntries(const std::filesystem::path& databaseFolder);
std::vector<std::string> DefaultEnvelopeEntries(const std::filesystem::path& databaseFolder);

// ---- Spreadsheet export ---------------------------------------------------------------

// A line of the results file as cells: cut at commas outside quotes, quotes dropped,
// fields trimmed; a number text becomes a number cell with the decimals it shows.
std::vector<XlsxCell> ResultLineCells(const std::string& line);
// Writes `workbook` from the lines of `resultsFile`; throws FileOpenError/FileWriteError.
void ExportLoadRatioResults(const std::filesystem::path& resultsFile, const std::filesystem::path& workbook);

} // namespace orvex
