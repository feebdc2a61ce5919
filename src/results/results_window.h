// What the results window does that needs no widget: the envelope files its lists
// show, the two envelope files of the result on show, and the additional structure
// data that the analysis logged for one structure.
#pragma once

#include <string>
#include <vector>

namespace orvex {

class SectionResults;

inline constexpr const char* kNoResultsMessage = "Report unavailable - analysis must first be performed!";

// Every check below first refuses, naming who holds it, while another program on the
// installation holds the temporary-files folder (its analysis run writing the log and the
// envelope files now): nothing is read or reported, and the job and its results stay.
//
// Results check: the results window is shown (an analysis has been shown in this run)
// and holds the results of the job as it now stands; otherwise results of another job
// end and "Report unavailable - analysis must first be performed!" and false.
bool ResultsCheck();
// The same test without a word.
bool ResultsShownForCurrentJob();
// Whether `results` were read for the job as it now stands; otherwise the results end,
// the refusal is shown and false. What the window's own report buttons ask first.
bool ResultsOfCurrentJob(const SectionResults& results);

// Results belong to the job that was analysed. Reading an application, a new job and a
// change of the job's identity, vehicle, route, direction or options end them: the
// window is unloaded as its Cancel does (its lists and overrides discarded) and the
// result menus are switched off.
void EndResults();
// Ends the results the window holds when the job is no longer the one they were read
// for, and a held run's results when the job is no longer that run's (a Begin that read
// the route's links again, found them changed and stopped before its run); nothing
// otherwise. The reports never walk a route other than the one the log was written over.
void EndResultsOfChangedJob();
// For the commands that show the last log again without an analysis: the job's working
// copy reloaded (saying so when it cannot be read whole), then true when the log beside
// it is that job's. Otherwise the results end, the refusal is shown and false.
// A job held with its log (JobHeldWithItsLog) is reloaded only beside its own run's job
// file and from a copy that, read first without touching the job, is that run's job with
// its own list; when another program on the installation has put another run or copy there
// since, nothing of the job or its form is replaced and the refusal says which (a run or a
// working copy, of another job or of this one) and to begin the analysis again. Without a
// job held yet (after a restart) the folder's last job is shown.
bool ReloadLastJobWithItsLog();
// For the commands that open the log itself, or read what its run logged beside it (the
// additional structure data): true when it is the log of the job as it now stands, or
// when there is no log (the command then says so in its own words); otherwise the results
// end, the refusal is shown (another program's run named as above) and false.
bool LogOfCurrentJobCheck();
// The quiet question behind it, without the leave given where there is no log: the
// folder's log is that of the job as it now stands, unchanged since, and no other
// program's run has been made there since the job was held.
bool LogIsOfJobAsItStands();
// For the envelope files of the results window's Detailed Results lists and pages: the
// folder's envelope files are those of the results held while the folder's last run is
// the held one and its working copy is that run's job (another program that reads or
// changes a job there clears the envelope files); without a job held, while the log is of
// the job as it now stands. The quiet question, for what the lists show:
bool EnvelopesAreOfCurrentJob();
// The same for a command that lists or opens them: otherwise the results end, the refusal
// is shown (another program's run or working copy named as above) and false.
bool EnvelopesOfCurrentJobCheck();

// "Analysis Results:  " and the job's KV number with "KV" in front unless it begins so.
std::string ResultsWindowCaption();

inline constexpr const char* kRawEnvelopePattern = "PN*.out";      // flbRawValues
inline constexpr const char* kFactoredEnvelopePattern = "PN*.env"; // flbFactoredValues

// The names of the regular files of the temporary-files folder that match `pattern`
// (one "*" standing for any text; letter case ignored), sorted by name without regard
// to letter case. Empty when the folder setting is blank or the folder cannot be read.
std::vector<std::string> TempFileList(const std::string& pattern);

// The factored and the unfactored envelope file of the result on show, as the file
// lists spell them: "PN" + its structure number + ".ENV" and ".OUT", a number ending
// in "^" naming the files of the return pass. A name that its list lacks, or no
// result on show, gives an empty name: the envelope report then does nothing.
struct EnvelopePair {
    std::string factored;
    std::string raw;
};
EnvelopePair EnvelopesOfResultOnShow(const SectionResults& results, const std::vector<std::string>& factoredList,
                                     const std::vector<std::string>& rawList);

// The text the additional-data viewer shows for the structure number typed (blanks
// around it and letter case do not matter): every message the analysis logged for it
// in "Log-of-extra-plan-data.txt", one a line, in file order; or why there is none.
// A record that cannot be read ends the search, and the file and line are said after
// what was found before it.
std::string ExtraPlanDataText(const std::string& structureNumber);

} // namespace orvex
