// Lists of structures analysed instead of a route: typed, the whole structure database,
// an engineer's text file or a PBS network list of the database folder. The job route
// becomes one dummy link "999999" carrying the listed numbers in order.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvex {

// The structure number of a line of "VAZ1.txt": the text between its opening quote and
// the closing quote before the first comma, trimmed; nothing for a line without a comma.
std::optional<std::string> StructureNumberOfLine(const std::string& line);
// The structure numbers of "VAZ1.txt", the header line's first field included when
// `withHeader`. Throws DatabaseFileError when the file cannot be read.
std::vector<std::string> ReadStructureNumbers(bool withHeader);

// The whole-database order: numbers padded with zeros in front to 7 digits (a last letter
// not counted), compared by character codes; equal keys keep their order.
std::string StructureSortKey(const std::string& number);
void SortStructureNumbers(std::vector<std::string>& numbers);

// The entries of the list box's text (CR LF): blanks and line feeds removed, cut at
// carriage returns, empty entries dropped.
std::vector<std::string> PlanListEntries(const std::string& text);
// The entries missing from `known`, compared without regard to letter case, in list order.
std::vector<std::string> MissingStructures(const std::vector<std::string>& entries,
                                           const std::vector<std::string>& known);
// The question for them.
std::string MissingStructuresQuestion(const std::vector<std::string>& missing);

// An engineer's file: the header line skipped, every further line trimmed (empty lines
// included). Throws DatabaseFileError when it cannot be read.
std::vector<std::string> ReadEngineerStructureFile(const std::string& path);
// A PBS network list of the database folder by its name ("PBS-Level1A"), or nothing when
// the file is missing. The numbers are also written to "vaz.txt" of the temporary-files
// folder, one quoted number a line. Throws DatabaseFileError on a read or write failure.
std::optional<std::vector<std::string>> LoadNetworkList(const std::string& networkName);

// The structure numbers of the job route's "N/A" links, in order.
std::vector<std::string> SelectedStructuresOfRoute();
// Replaces the job route by the selected-structures route of `entries`, numbered
// `networkName` (or "NA" when empty).
void BuildSelectedStructuresRoute(const std::vector<std::string>& entries, const std::string& networkName);

} // namespace orvex
