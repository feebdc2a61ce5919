// The saved applications (jobs): seven files in the "Application" subfolder of the
// database folder, one kind of record each, every record beginning with the KV number
// of its application:
//   "kva1.txt"  identity: KV number, application number, route description, vehicle
//               description, comments (with the vehicle-factor marker), date, company,
//               processed by
//   "kvr1.txt"  route header: KV number, route number, route name (with the extra-
//               structures marker), number of links, extra roads at the start and the end
//   "kvr2.txt"  per route link: KV number, route number, position, link number, the
//               section's route number, included
//   "kvv2.txt"  the vehicle: KV number, vehicle number, name, axles, gross mass, gross
//               weight, overall length, height and width
//   "kvv3.txt"  per axle: KV number, vehicle number, axle, load, spacing, width, modified load
//   "kvoa.txt"  the analysis options
//   "vaz.txt"   per structure of a selected-structures job: KV number, structure number
// and "lastapplication.dat" in the database folder, the highest KV number saved.
//
// A save or delete changes the seven files together: a failure is reported in a box
// naming the file and leaves every file as it was.
#pragma once

#include "store/application_files.h"
#include "store/database_files.h"
#include "store/job.h"

#include <array>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex {

// "lastapplication.dat" could not be read: its message names the file and the reason.
class LastApplicationNumberError : public std::runtime_error {
public:
    LastApplicationNumberError(const std::filesystem::path& file, const std::string& message);
    std::filesystem::path file;
};

// Reads the last KV number from "lastapplication.dat" in the database folder into
// `lastNumber` and the number that follows it into `nextNumber` ("KV0099" -> "KV100",
// "105" -> "106"). When the file cannot be read (a blank database setting, a missing or
// empty file) both become empty and LastApplicationNumberError is thrown.
void GetNextApplicationNumber(std::string& lastNumber, std::string& nextNumber);

inline constexpr const char* kNoKVNumberMessage = "Cannot save this application - there is no KV Number!";

// Saves the current job as a new record set, under `asNumber` when one is given (the
// overwrite prompt's number; the job takes it only once saved). A job without a KV number (blanks only) is
// refused with kNoKVNumberMessage and nothing is written. When its KV number is saved already the
// prompt "Application already exists in Database" takes over and nothing is written;
// its Continue sets OverwriteKVapp and saves again, replacing every record of the number.
// Says "Application has been saved" and sets gApplicationSaved only when every file
// was written. A job form showing a box that holds no number is refused first
// (RefusesSaveOfDamagedNumber) and nothing is written. A save refused changes nothing of
// the job: its KV number stays.
bool SaveApplication(const std::string& asNumber = {});

// Replaces the current job by the saved application whose KV number is in
// gJobID.KVNumber, then refreshes the job form and writes the working copy. A file that
// cannot be read, or a number of which no record is saved (deleted by another user since
// the list was read), is reported and the job is left as it was.
bool LoadApplication();

// ---- The job and the application saved under its number ---------------------------------

// Whose the minute's kept copy under the job's KV number is, for a write of it that only
// the job saved under the number may make, or, with none saved, the job that wrote it.
struct SavedUnderJobNumber {
    enum What {
        Nothing,         // no application saved under the number; the copy is this job's or none
        ThisJob,         // the application saved is this job
        AnotherJob,      // another job is saved under the number
        AnotherJobsCopy, // none is saved, and the copy there is another job's
    } what = Nothing;
    std::string named; // AnotherJob: the application saved, "KV1001 (Acme Haulage, Low loader)"
};
// Replaces the minute's kept copy `copy` by `text` unless it is another job's: while an
// application is saved under the job's KV number, only the job this program read from it or
// saved as it, still as it stood then (nobody has saved over it since); while none is, only
// when there is no copy or the copy is still the one this job last wrote under the number
// (remembered with the job, and in the note beside its working copy). Looked at and written
// under the saved applications' shared lock, so no save comes between, and the Reports
// folder's own lock, so two programs judge the copy one after the other. A folder without
// saved applications holds nothing; files that cannot be read throw DatabaseFileError, a
// copy that cannot be read or written, a busy folder, the error met.
SavedUnderJobNumber KeepCopyUnlessAnotherJobs(const std::filesystem::path& copy, const std::string& text);
// The job held is no longer one read from or saved as a saved application, and no kept
// minute is its (cleared, or replaced by another job's working copy).
void ForgetSavedApplicationOfJob();
// The working copy keeps beside it which saved application its job is, so that the job
// loaded from it after a restart is still that application: the note names the number and
// the digest of the records, the digest of the copy written with it (`copyDigest`), and
// under each number the digest of the minute's kept copy the job last wrote; a note of
// another copy (another program wrote the copy since) gives the job none. Empty for a job
// that is no saved application and wrote no kept minute.
std::string SavedApplicationNote(const std::string& copyDigest);
// Takes the note kept beside the copy just loaded, whose digest is `copyDigest`, for the job.
void TakeSavedApplicationNote(const std::string& note, const std::string& copyDigest);
// A digest of a text (16 hexadecimal digits).
std::string TextDigest(const std::string& text);

// The records a delete took away, each as it was written and ending CR LF, file by file:
// what an undo of that delete puts back.
struct RemovedApplication {
    std::string kvNumber;
    std::array<std::string, kApplicationFileCount> records;
};

// Removes every record of one KV number from the seven files. A "~" in the argument
// marks a call from a loop of deletes: the KV number is the text before the last "~"
// (a number may hold a "~" of its own) and the file-message window is left alone.
// `removed`, when given, receives the records taken away.
bool DeleteApplicationRecords(const std::string& kvNumber, RemovedApplication* removed = nullptr);

// What a backup that failed met, for the words of the command that asked for it: the
// saved applications' folder (its lock refused, which also names a folder this user may not
// write, or a file there that could not be read or written) or the temporary-files folder.
struct BackupFailure {
    bool savedFolder = false;
    std::string why;
};

// Mode 1 copies the seven files to their backups in the temporary-files folder
// ("KVA1-Backup.txt" ... "VAZ-Backup.txt"); any other mode copies the backups back.
// All the files are copied together or none is; nothing is reported: a failure is
// described in `failure` when given. The saved applications' folder is locked for a
// change first.
bool BackupApplicationFiles(int mode, BackupFailure* failure = nullptr);

// ---- Shared with the job's working copy ------------------------------------------------

// The numeric value of a KV number: of the text after "KV" when it begins so (capitals
// only), else of the whole text; 0 for a number too large to read.
double KVNumericValue(const std::string& kvNumber);

// The comments as stored: with the vehicle-factor marker when the factor is applied
// ("Wide load  *VehReductnFactor=.9").
std::string CommentsWithFactorMarker(const std::string& comments, bool applyFactor, double factor);
// Takes the marker off stored comments: true, with the factor, when it was there; the
// comments become the text before it, trimmed. A factor that is not a number as a whole
// throws DatabaseFileError naming `file` and `line`, the line of the record.
bool TakeFactorMarker(std::string& comments, double& factor, const StoreFile& file, int line);
// Each "|" of stored comments becomes a form feed and a carriage return.
std::string CommentsFromStore(const std::string& stored);

// Splits a stored route name "Name [EXTRA STRUCTURES = 1021, 8201]" into the name and
// the list; false when it carries no list.
bool SplitExtraStructures(const std::string& storedName, std::string& name, std::string& list);
// The route name as stored with a list of extra structures: "Name [EXTRA STRUCTURES = 1021,
// 8201]"; the name alone when the list is blank.
std::string NameWithExtraStructures(const std::string& routeName, const std::string& list);

// The job route is a list of selected structures: one link, "999999".
bool IsSelectedStructuresRoute();
bool IsSelectedStructuresRoute(const RouteHeader& header, const std::vector<RouteLink>& links);

} // namespace orvex
