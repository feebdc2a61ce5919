// The reports of a simply supported load-ratio study, written into the temporary-files
// folder: "VehicleRatios.html" (columns 1 to 4), "EnvelopeRatios.html" (columns 5 on,
// only when there are more than four) and "LoadRatioResults.txt" (every column, comma
// separated, for the spreadsheet). Also the texts and helpers the continuous study's reports share
// and the texts of the ad-hoc dialog.
#pragma once

#include "platform/record_file.h"
#include "vehicles/load_ratio.h"

#include <optional>
#include <string>
#include <vector>

namespace orvex {

inline constexpr const char* kVehicleRatiosPage = "VehicleRatios.html";
inline constexpr const char* kEnvelopeRatiosPage = "EnvelopeRatios.html";
inline constexpr const char* kLoadRatioResultsFile = "LoadRatioResults.txt";
inline constexpr const char* kLoadRatioPageTitle = "Load Ratio Module";

// "(DL included: Reduced axle widths used: DLA applied: Vehicle Factor = .9)" and so on.
std::string LoadRatioOptionsText(bool includeDeadLoad, bool useReducedLoads, bool includeDLA, bool useVehFactor,
                                 double vehFactor);
// The vehicle line of both files, "" when the job's vehicle description is blank.
std::string LoadRatioVehicleLine(const std::string& kvvDescription, bool useTwoVehicles, bool secondSameAsFirst,
                                 double headway, const std::string& secondVehicleName);
// The Kavari column's label in the pages ("KV VEHICLE (1)") and in the text file ("VEH (1)").
std::string PageKVLabel(bool includeDLA, double kvVehDLA);
std::string TextKVLabel(bool includeDLA, double kvVehDLA);
// The DLA legends of a page (its own columns), of the text file (all columns) and of the
// ad-hoc dialog.
std::string PageDLALegend(const std::vector<std::string>& names, double kvVehDLA, double desVehDLA);
std::string TextDLALegend(const std::vector<std::string>& names, double kvVehDLA, double desVehDLA);
std::string AdHocDLALegend(const std::vector<std::string>& names, double kvVehDLA, double desVehDLA);
// "KV VEH (1)", "KV VEH (0)" or "KV VEH " for a negative factor.
std::string AdHocKVLabel(double kvVehDLA);

// A ratio cell: "0.00", or empty where no ratio was formed.
std::string RatioText(const std::optional<double>& ratio);

// A rule across the ratio table: "<tr>", a cell spanning the table's cells, "</tr>".
void WriteRatioTableRule(TextFileWriter& file, int columns, bool twoCellsPerColumn);

// Writes the pages and the text file, all or none; a failure is reported in a box naming
// the file and gives false.
bool WriteLoadRatioReports(const SimpleStudyInput& input, const SimpleStudyResult& result);

// Opens "EnvelopeRatios.html" (when it exists) and then "VehicleRatios.html" in the
// browser; a browser that does not start is reported.
void OpenLoadRatioPages(const std::string& tempDir, const std::string& browser);

// ---- The two-span study's page and text file ------------------------------------------

inline constexpr const char* kContinuousTitle = "Continuous Beam Analysis: Ratios of negative mid-support moments";

// The options text; the automatic-headway remark follows the DLA phrase on the page and
// comes before it in the text file.
std::string ContOptionsText(bool includeDeadLoad, bool useReducedLoads, bool includeDLA, bool autoHeadwayUsed,
                            bool useVehFactor, double vehFactor, bool forTextFile);
// "KVV (1)" on the page, "KVV(1)" in the text file, and so on.
std::string ContKVLabel(bool includeDLA, double kvVehDLA, bool forTextFile);
std::string ContPageDLALegend(const std::vector<std::string>& names, double kvVehDLA, double desVehDLA);
std::string ContTextDLALegend(double kvVehDLA, double desVehDLA);

// Writes "VehicleRatios.html" and "LoadRatioResults.txt" of a two-span study, both or
// neither; a failure is reported in a box naming the file and gives false.
bool WriteContinuousReports(const SimpleStudyInput& input, bool autoHeadway, const SimpleStudyResult& result);

// What the ad-hoc dialog shows after a study of one span.
struct AdHocDisplay {
    std::string kvMoment, kvShear; // "0.0"
    struct Column {
        std::string name, momentRatio, shearRatio;
    };
    std::vector<Column> columns;        // every row, more than six included
    std::optional<std::string> kvLabel; // set only when DLA is included
    std::optional<std::string> note;
};
AdHocDisplay BuildAdHocDisplay(const SimpleStudyInput& input, const SimpleStudyResult& result);

} // namespace orvex
