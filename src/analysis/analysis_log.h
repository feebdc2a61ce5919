// The analysis log "Log.dat": one open file for the length of a run, written as plain
// lines and as data records (texts in double quotes, numbers bare), CR LF after each.
// The engine writes its own records through Result::WriteToLogFile; the checks append
// their result rows to the same open log through Record.
#pragma once

#include "platform/record_file.h"
#include "store/last_run_job.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex {

class AnalysisLog {
public:
    // Opens the log afresh: a new empty file of this user, with the folder's rights, takes
    // the old log's place, so another user's log in a shared folder is never written in
    // place. `oldGoes` (the removal of what belongs to the old log) runs only once the new
    // file is ready to take its place: a log that cannot be made throws FileWriteError
    // with the last run's files as they were.
    void Open(const std::filesystem::path& file, const std::function<void()>& oldGoes = {});
    bool IsOpen() const { return file_ && file_->IsOpen(); }
    const std::filesystem::path& Path() const { return path_; }

    // A plain line. Throws FileWriteError, also when the log is not open (a stop has
    // closed every file), so nothing is ever lost without a word.
    void Line(const std::string& text);
    // A data record.
    void Record(const std::vector<WriteField>& fields);
    // Flushes and closes; throws FileWriteError. Closing a closed log is harmless.
    void Close();

private:
    std::filesystem::path path_;
    std::unique_ptr<TextFileWriter> file_;
};

// A run that does not reach the end of its route leaves a log that reads as whole, as the
// log has no closing record. So a run leaves a marker file beside the log while it runs:
// written when the log is opened, rewritten with the reason when the run stops, and
// removed only when the run has ended normally. Whoever reads the log takes it as cut
// short while the marker is there.
inline constexpr const char* kIncompleteRunMarker = "Log-incomplete.txt";
// Writes the marker into the temporary-files folder with `reason`; a marker that cannot
// be written is left out (the log beside it cannot be written either).
void MarkRunIncomplete(const std::string& reason);
// Removes the marker: the run reached its end.
void ClearIncompleteRunMark();
// Whether the last run left the marker, and its reason (empty when it holds none).
bool RunLeftIncomplete(std::string& reason);

// How many structures the run assessed, as the run left it: written beside the log when
// the run ends, however it ends, and removed with the old job file when a run begins. The
// total of the run's minute comes from here, so it is the same before a restart and after.
// A visit whose check could not be done is not counted.
inline constexpr const char* kRunCountFile = "Log-count.txt";
// Writes the count. Returns why it could not be written (the run says so, as it says of
// the log), empty when it was; the minute then counts the visits the log holds.
std::string WriteRunCount(int count);
// The count the run beside the log left (0 when it assessed none); kNoRunCount when it
// left none or it cannot be read.
inline constexpr int16_t kNoRunCount = -1;
int16_t RunCount();

// Which job the log belongs to. A run writes, beside the log, the job as it stood when
// the run began: its identity, vehicle, route, direction of travel and analysis options,
// one item a line (the log itself stays as it is). Whoever shows that log again without
// a new analysis shows it only for that job unchanged.
// Its name, kLogJobFile, comes with store/last_run_job.h.
// The texts the analysis logs, with the bypass code, for a structure that carries only the
// other carriageway on this trip: the vehicle never meets it.
inline constexpr const char* kLeftCarriagewayIgnored = "Left C/W-Ignore";
inline constexpr const char* kRightCarriagewayIgnored = "Right C/W-Ignore";
// The analysis log itself, and the log of the additional structure data a run finds, in
// the temporary-files folder.
inline constexpr const char* kLogFile = "Log.dat";
inline constexpr const char* kExtraPlanDataFileName = "Log-of-extra-plan-data.txt";
// The job records as that file holds them. Two jobs give the same text exactly when they
// analyse and report alike: the notes and comments, the processing details and the
// application date are not part of it, nor what only a run or a report sets on the
// records for a while (the pass under way, the standard routes' names).
std::string AnalysedJobText();
// Before a run opens the log: the old job file and the old run's count go, so that a new
// log is never taken for the old job, and the job counts as changed since the log until
// the new job file is written. Throws FileWriteError when they cannot be removed.
void RemoveLogJob();
// After the log is opened: the job file for the current job. Throws FileWriteError.
void WriteLogJob();
// Whether the job file beside the log holds the current job (false without one).
bool LogIsOfCurrentJob();
// Whether there is a log at all.
bool LogPresent();
// A change of the job in this session since the log was written (an edit of the job on
// its form, another application read, a new job): the log is no longer the current
// job's, whatever the working copy beside it says, until a run writes a new log or the
// last application is loaded again with it.
void MarkJobChangedSinceLog();
bool JobChangedSinceLog();
// As the program starts: no change marked, and no job held with a log yet.
void ClearJobChangeMark();
// The job held and the run its results came from. A Begin holds the job of the log it
// writes; "Load the last Application" and the reload of the last results, finding the
// log of the job they read (LogIsOfCurrentJob), hold it with that log
// (HoldJobWithItsLog). A change of the job lets it go. Every program started on the
// installation shares the temporary-files folder, so another one may run another job
// there meanwhile.
void HoldJobWithItsLog();
// Whether the program holds the job of a run, unchanged since.
bool JobHeldWithItsLog();
// Whether the held run was made of the job `jobText` (AnalysedJobText); false without a job
// held. A job held that no edit let go can still be another since: a "Begin the analysis"
// read the route's links again from the link database and then stopped before its run.
bool RunHeldIsOf(const std::string& jobText);
// Whose the folder's last run is, while a job is held: the held run's own job file, in the
// folder it was written in, unchanged since (the same file, not only the same text); or
// another job file, or none, there (another run has been made in the folder since); or
// unknown, when the folder setting no longer names that folder or the file cannot be read.
enum class LastRun { NoJobHeld, OfJobHeld, OfAnotherJob, Unknown };
LastRun LastRunInFolder();
// The KV number the folder's job file names (the job of the folder's last run), trimmed;
// empty when there is none or it cannot be read.
std::string LastRunKVNumber();
// Whether a job is held and the folder's working copy, read without touching the job,
// is the held run's job with the job's own list of extra structures: what a reload to show
// the last results may take for the job.
bool WorkingCopyIsOfRunHeld();

// Several users may share the installation, and so its temporary-files folder. A run
// puts a new file of its own in place of each file it writes there (the log and the files
// beside it, the working copy, the solver's and envelope files, the reports), and removes
// the old run's files: where one of them cannot be replaced by this user (another user's
// file in a folder whose sticky bit keeps it to its owner, a file left read-only), the run
// is refused before anything is written or removed. The box's text, naming the file, its
// owner, the cause and what to do, or empty when every file can be replaced.
std::string RunFilesRefusal();
// True when every such file can be replaced; otherwise the box with RunFilesRefusal(), and
// false. Looked at before a run takes the folder (so a refused Begin writes nothing there,
// not even who holds the folder), unless another program holds it now, whose refusal
// names it, and again once the folder is held.
bool RunFilesReplaceableOrTold();

// The heading line of a restriction or error record, by its code.
const char* LogHeading(int code);

// Why the check of a structure was not done, for a record code that says so; empty for
// a check that was done (passed or restricted), a bypass or a closure. The run leaves
// such a visit out of its count and the minute lists it as not assessed, by this one rule.
std::string NotAssessedReason(int code);

// A moment rounded for a check row or message: one decimal below 1000 in magnitude,
// otherwise a whole number; halves go to the even neighbour.
double RationalizedMoment(double moment);

} // namespace orvex
