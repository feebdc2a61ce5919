// The job's working copy: seven one-record files in the temporary-files folder, named
// like the saved applications' but laid out on their own (only "kva1.txt" carries the
// KV number, and "kvr2.txt" keeps the section names and numbers), rewritten whenever
// the engineer confirms a change so that the last job outlives the program. Also
// clearing the job and beginning a new application.
#pragma once

#include "store/job.h"

#include <string>
#include <vector>

namespace orvex {

// The note beside the working copy of which saved application its job is.
inline constexpr const char* kSavedApplicationNoteFile = "kvsaved.dat";

// Rewrites the working copy from the job records; the six files (and "vaz.txt" for a
// selected-structures job) change together. A failure is reported in a box naming the
// file and leaves the old copy whole. The same failure met again before a write succeeds
// (the commands that write the copy on their way, a read of an application, a Begin) is
// not told again, unless `tellAgain` (a command that does nothing but write it).
bool SaveJobToTempFiles(bool tellAgain = false);

// After a save: the note beside the working copy of which saved application its job is
// follows the job, when the copy there is this job's. Nothing is reported.
void NoteSavedApplicationBesideWorkingCopy();

// A working copy that is there but could not be read whole: the file and what was wrong.
struct WorkingCopyProblem {
    std::string file; // empty: nothing to report
    std::string what;
};

// Replaces the job records by the working copy. Stops quietly at the first file that
// cannot be read, keeping what was loaded so far, and returns false. When `problem` is
// given it names the file and the fault, unless there was no working copy at all (no
// identity file). The caller refreshes the job form.
// A copy read whole whose route carries the dummy link of the extra structures puts the
// job's own list back on it (KeepJobAdhocList), unless `keepAdhocList` is false: a reload
// only to show the last run's results writes nothing to the shared link files. Either
// way the route's dummy link holds the job's own list, never what the files hold; a copy
// that does not carry the list takes the one its last run took (ExtraStructuresOfLastRun).
// A read starts the job afresh: link changes are told since it (ForgetLinksTakenAtBegin);
// a reload only to show the last results keeps the links as its Begins took them. The job
// read is the saved application that the note beside the copy names, when that note was
// written with this copy (NoteSavedApplicationBesideWorkingCopy), else none.
bool LoadJobFromTempFiles(WorkingCopyProblem* problem = nullptr, bool keepAdhocList = true);

// The job records as a write of the working copy and a read of it would give them back,
// made in memory: what the copy does not keep comes back as the records hold it, and the
// links keep the structures they hold (the link database gives them back as they are).
// A job read back from its working copy gives itself again.
struct JobCopy {
    JobIdentification id;
    RouteHeader route;
    std::vector<RouteLink> links;      // 0 to route.NumLinks
    std::vector<std::string> selected; // a selected-structures route's list, blanks left out
    KVVehicle vehicle;
    JobOptions options;
};
JobCopy JobAsWorkingCopyGivesBack();
// The folder's working copy read as JobAsWorkingCopyGivesBack reads the job's own text,
// without touching the job, the link files or the job form: what a load would make of
// the job, to be judged before one replaces it. What the copy does not hold, or a read
// stopped short does not reach, comes back as the job's own copy would give it back.
JobCopy JobInWorkingCopy();

// Empties the job (identity, route, vehicle, current structure; the options stay) and
// gives it the next KV number and today's date.
void ClearApplicationData();

// Clears the job and brings the job entry form back to its first tab.
void BeginNewApplication();

// Today's date as the job form shows it: dd/mm/yyyy.
std::string TodayDateText();

} // namespace orvex
