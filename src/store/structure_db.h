// The structure database: seven text files in the database folder, keyed by structure
// number. LoadPlanFromDatabase reads one structure into the current-structure records;
// LoadStructureData lists the one-carriageway structures; DeleteStructureRecords removes
// a structure from the structure files.
#pragma once

#include "store/comment_codes.h"

#include <optional>
#include <string>
#include <vector>

namespace orvex {

class TableCache;

// Loads one structure into gPlan, gSpanGroups, gSSCapacities or gContCapacities and
// gSpanNotes, and gPlanDFs. Results: gLoadError (the load failed; its box was shown),
// gPlan.PlanNo (empty: not in the database) and gPlanDataOK.
void LoadPlanFromDatabase(const std::string& planNumber);
// The same load without its progress window or box: the box's message when the structure's
// files cannot be read (a record or a field of its own that is damaged is named with the
// file and the line), nothing when it loaded. gLoadError is set as the load sets it.
// When it loaded, `asked` (when given) receives a line for each starred text of its comments
// and notes that holds a number the run does not read exactly as a code, saying where it
// stands, as written, and what the run takes from it, for the question Begin asks.
struct AskedLine {
    std::string where; // "VAZ1.txt (General structure data), line 2, field 22 (Comments)"
    std::string text;  // the text as written, shown visibly, and what the run takes from it
    bool read = false; // whether the run reads a value from it
};
struct AskedTexts {
    std::vector<AskedLine> lines;
    std::string written; // the texts as written, whose invisible characters the question names
};
std::optional<std::string> StructureReadFailure(const std::string& planNumber, AskedTexts* asked = nullptr);
// The title of a box about one structure: "Structure No:  1021".
std::string StructureBoxTitle(const std::string& planNumber);

// Fills gLeftCWPlans and gRightCWPlans from the general structure file. The argument
// is not used.
void LoadStructureData(int unused);

// Removes every record of the structure from the five structure files and the
// distribution-factor file. Every new file is written before any is replaced; a failure
// changes nothing and is reported naming the file. Returns whether the files changed.
bool DeleteStructureRecords(const std::string& planNumber);

// The parsed copies of the structure files that loads share while the files are unchanged.
TableCache& StructureTables();

} // namespace orvex
