// The saved-application list and its block delete, without the window: the rows the
// list shows, their order, the checks and choice of a block delete, the rewrite of the
// seven application files, and the restore that "Undo Delete" runs.
#pragma once

#include "store/database_files.h"
#include "store/saved_applications.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex {

// One row of the list: KV number, date, route description, company name, vehicle
// description, axles and the mass text.
struct ApplicationListRow {
    std::string KVNumber, Date, RouteDescription, CompanyName, VehicleDescription, Axles, Mass;
};

// Which file a list load failed on, and the failure's own description.
struct ApplicationListError {
    bool inKva1 = true; // else "kvv2.txt"
    std::string what;
};

// Reads "kva1.txt" and "kvv2.txt" of the saved applications: one row per identity
// record, in file order; each "kvv2.txt" record fills the axles and mass of the first
// row of its KV number (compared exactly). Throws ApplicationListError.
std::vector<ApplicationListRow> ReadApplicationList();

// The warning that follows the failure's description when a load fails.
std::string ApplicationListWarning(const ApplicationListError& error);

// A gross mass as the list shows it: whole tonnes, halves to even, with the sign blank
// and two more blanks when shorter than four characters ("   8", "   46", " 120").
std::string ApplicationMassText(const std::string& grossMass);

// A day/month/year date as a number that sorts by calendar day; 0 for no date.
int64_t ApplicationDateKey(const std::string& date);

// A list caption with its total: the text before the first ":" (all of it when it has
// none) followed by ":   (Total of <count> records)".
std::string CaptionWithTotal(const std::string& caption, int count);

// ---- Block delete ---------------------------------------------------------------------
struct BlockRange {
    bool byDate = true;
    int64_t from = 0, to = 0; // yyyymmdd or KV numbers
};

// Checks the dialog's range: the refusal's text, or empty with `range` filled.
std::string CheckBlockRange(bool byDate, const std::string& fromText, const std::string& toText, BlockRange& range);

// The KV numbers of "kva1.txt" that lie in the range, in file order. A "kva1.txt" that
// cannot be read throws DatabaseFileError.
std::vector<std::string> ChooseBlock(const BlockRange& range);

// Removes every record of the KV numbers (any letter case) from the seven files, all
// files in one change; a missing "vaz.txt" is passed over. Throws DatabaseFileError and
// then no file has changed. `removed`, when given, receives the records taken away, one
// entry a number that had any.
void DeleteApplicationBlock(const std::vector<std::string>& kvNumbers,
                            std::vector<RemovedApplication>* removed = nullptr);

// The backup in the temporary-files folder that "Delete the record" and "Delete a block of
// records" take before they delete: empty once taken, else the refusal's words, naming the
// folder that refused (the saved applications' own, which this user may not write, or the
// temporary-files folder) and saying that nothing has been deleted.
std::string BackupBeforeDelete();

// ---- Undo -------------------------------------------------------------------------------
// What one list window deleted since it was loaded, with the records as they were written.
// The window keeps it itself: no other list, and no other copy of the program sharing the
// database or temporary-files folder, can add to it or replace it.
class DeletedApplications {
public:
    // A number deleted again (saved again in between) is put back as deleted last.
    void Add(RemovedApplication removed);
    void Add(std::vector<RemovedApplication> removed);
    void Clear() { deleted_.clear(); }

    // Puts back every application deleted here of which the store holds no record now,
    // after the records there; applications deleted by anyone else stay deleted. One
    // saved again under its number since (by anyone) is left as it is now: their numbers
    // are returned. All seven files in one change; throws DatabaseFileError and then no
    // file has changed.
    std::vector<std::string> Restore() const;

private:
    std::vector<RemovedApplication> deleted_; // in the order deleted
};

// The note that an undo left applications saved again since their delete as they are.
std::string SavedAgainNote(const std::vector<std::string>& kvNumbers);

} // namespace orvex

namespace orvex {
// Whether "kva1.txt" holds the KV number (any letter case); a file that cannot be read
// holds none (the save looks again).
bool ApplicationNumberSaved(const std::string& kvNumber);
} // namespace orvex
