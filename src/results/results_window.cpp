#include "results/results_window.h"

#include "analysis/analysis_hooks.h"
#include "analysis/analysis_log.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/report_page.h"
#include "results/section_results.h"
#include "store/job.h"
#include "store/envelope_files.h"
#include "store/form_helpers.h"
#include "store/helpers.h"
#include "store/kv_number.h"
#include "store/saved_applications.h"
#include "store/settings.h"
#include "store/temp_folder_use.h"
#include "store/working_copy.h"

#include <algorithm>
#include <filesystem>

namespace orvex {

bool ResultsShownForCurrentJob()
{
    ResultsWindowHooks& window = ResultsWindow();
    return window.Visible() && window.ResultsJob() == AnalysedJobText();
}

namespace {

// The refusal of a command that needs the results of the job as it now stands: the
// results end and the user is told.
bool Refuse()
{
    EndResults();
    MsgBox(kNoResultsMessage, vbOKOnly);
    return false;
}

// What another program on the installation has put in the temporary-files folder since
// the held job's run: a run of its own, or a working copy without a run.
enum class OtherProgramsUse { Run, WorkingCopy };

// What the refusal says: what the folder now holds, of another job or of the held one,
// and what to do.
std::string AnotherProgramsUseMessage(OtherProgramsUse use)
{
    const bool run = use == OtherProgramsUse::Run;
    const std::string kv = KVNumberText(gJobID.KVNumber);
    const std::string other = run ? LastRunKVNumber() : Trim(JobInWorkingCopy().id.KVNumber);
    const bool sameJob = !other.empty() && EqualNoCase(other, Trim(gJobID.KVNumber));
    const std::string otherJob = other.empty() ? "another job" : "another job, " + KVNumberText(other) + ",";
    const std::string folder = " the temporary-files folder";
    const std::string since = sameJob ? " since these results were made" : " since the results of " + kv + " were made";
    std::string what;
    if (run && sameJob)
        what = "run " + kv + " again in" + folder + since +
               ": the log and the files of the run there are that program's, not these results'.";
    else if (run && other.empty())
        what = "begun another run in" + folder + since +
               ": the log and the files of the run there are not these results'.";
    else if (run)
        what = "run " + otherJob + " in" + folder + since + ": the log and the files of the run there are that job's.";
    else
        what = "put " + (sameJob ? kv + ", read again or changed," : otherJob) + " in the working copy of" + folder +
               since + " (without running it): the folder no longer holds " + kv + " as it was analysed.";
    return "NOTE! Another program on this installation has " + what + vbCrLf + kv +
           " is left as it stands here. Press \"Begin the analysis\" to make its results again.";
}

// The refusal when another program has put its run or its working copy in the
// temporary-files folder: the job stays as it is, its results end, and the user is told.
bool RefuseAnotherProgramsUse(OtherProgramsUse use)
{
    const std::string text = AnotherProgramsUseMessage(use);
    EndResults();
    MsgBox(text, vbOKOnly | vbExclamation);
    return false;
}

// While another program on the installation holds the temporary-files folder (its run
// writing the log and the envelope files now), no command reads or reports them: it is
// told who holds the folder, and the job and its results stay as they are.
bool FolderFree() { return TempFolderFreeOrTold(kNoReportMade); }

} // namespace

bool ResultsCheck()
{
    if (!FolderFree()) return false;
    if (ResultsShownForCurrentJob()) return true;
    EndResultsOfChangedJob();
    MsgBox(kNoResultsMessage, vbOKOnly);
    return false;
}

bool ResultsOfCurrentJob(const SectionResults& results)
{
    return FolderFree() && (results.mJob == AnalysedJobText() || Refuse());
}

void EndResults()
{
    MarkJobChangedSinceLog();
    ResultsWindow().Unload();
    DisableResultMenus();
}

void EndResultsOfChangedJob()
{
    ResultsWindowHooks& window = ResultsWindow();
    if (!window.IsLoaded() && !JobHeldWithItsLog()) return;
    const std::string job = AnalysedJobText();
    if ((window.IsLoaded() && window.ResultsJob() != job) || (JobHeldWithItsLog() && !RunHeldIsOf(job))) EndResults();
}

namespace {

// The job records, put back when a reload is refused: a refusal changes nothing.
struct JobRecords {
    JobIdentification id = gJobID;
    KVVehicle vehicle = gCurrentKVV;
    RouteHeader header = gRouteHeader;
    std::vector<RouteLink> links = gRouteLinks;
    decltype(gLinkPlans) plans = gLinkPlans;
    JobOptions options = gJobOptions;
    void PutBack() const
    {
        gJobID = id;
        gCurrentKVV = vehicle;
        gRouteHeader = header;
        gRouteLinks = links;
        gLinkPlans = plans;
        gJobOptions = options;
    }
};

} // namespace

bool ReloadLastJobWithItsLog()
{
    // A job held is compared with the folder before anything of it is replaced: the copy
    // and the log of another job would pass any check made after the read, and the read
    // itself fills the job form.
    if (!FolderFree()) return false;
    switch (LastRunInFolder()) {
    case LastRun::NoJobHeld: break;
    case LastRun::Unknown: return Refuse();
    case LastRun::OfAnotherJob: return RefuseAnotherProgramsUse(OtherProgramsUse::Run);
    case LastRun::OfJobHeld:
        if (!WorkingCopyIsOfRunHeld()) return RefuseAnotherProgramsUse(OtherProgramsUse::WorkingCopy);
        break;
    }
    if (!JobChangedSinceLog()) {
        const JobRecords before;
        // The extra roads of a list of selected structures are no part of its analysis:
        // entered again after the run they leave its results standing, and a reload in the
        // same session must not take them back from the copy written at Begin.
        const bool keepRoads = LogIsOfCurrentJob() && IsSelectedStructuresRoute();
        if (!LoadJobFromTempFiles(nullptr, false))
            MsgBox(std::string("WARNING! The last job could not be reloaded whole from the temporary-files folder.") +
                       vbCrLf + "Its reports may not match the analysis log.",
                   vbOKOnly | vbExclamation);
        if (LogIsOfCurrentJob()) {
            if (keepRoads && IsSelectedStructuresRoute()) {
                gRouteHeader.ExtraRoadStart = before.header.ExtraRoadStart;
                gRouteHeader.ExtraRoadEnd = before.header.ExtraRoadEnd;
            }
            // After a restart the job shown is the one held from now on, a job with its
            // buttons, whatever standard route was on the Route tab before.
            HoldJobWithItsLog();
            LeaveStandardRouteModes();
            return true;
        }
        before.PutBack();
    }
    return Refuse();
}

bool LogIsOfJobAsItStands()
{
    const LastRun last = LastRunInFolder();
    return !JobChangedSinceLog() && LogIsOfCurrentJob() && (last == LastRun::NoJobHeld || last == LastRun::OfJobHeld);
}

namespace {

// The refusal of a command whose log (or what its run wrote beside it) is not the job's.
bool RefuseLogOfAnotherJob()
{
    return LastRunInFolder() == LastRun::OfAnotherJob ? RefuseAnotherProgramsUse(OtherProgramsUse::Run) : Refuse();
}

} // namespace

bool LogOfCurrentJobCheck()
{
    return FolderFree() && (!LogPresent() || LogIsOfJobAsItStands() || RefuseLogOfAnotherJob());
}

bool EnvelopesAreOfCurrentJob()
{
    return LogIsOfJobAsItStands() && (LastRunInFolder() == LastRun::NoJobHeld || WorkingCopyIsOfRunHeld());
}

bool EnvelopesOfCurrentJobCheck()
{
    if (!FolderFree()) return false;
    if (!LogIsOfJobAsItStands()) return RefuseLogOfAnotherJob();
    return LastRunInFolder() == LastRun::NoJobHeld || WorkingCopyIsOfRunHeld() ||
           RefuseAnotherProgramsUse(OtherProgramsUse::WorkingCopy);
}

std::string ResultsWindowCaption() { return "Analysis Results:  " + KVNumberText(gJobID.KVNumber); }

std::vector<std::string> TempFileList(const std::string& pattern)
{
    std::vector<std::string> names;
    if (TrimSpacesAndTabs(gDefaults.TempDir).empty()) return names;
    const size_t star = pattern.find('*');
    const std::string head = LCase(pattern.substr(0, star));
    const std::string tail = star == std::string::npos ? "" : LCase(pattern.substr(star + 1));

    std::error_code ec;
    const std::filesystem::path folder = LocalPath(gDefaults.TempDir);
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        const std::string lower = LCase(name);
        const bool matches = star == std::string::npos ? lower == head
                                                       : lower.size() >= head.size() + tail.size() &&
                                                             lower.starts_with(head) && lower.ends_with(tail);
        if (matches) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = LCase(a), lb = LCase(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

namespace {

// The entry of `list` that is `name` in another letter case; empty when there is none.
std::string ListEntry(const std::vector<std::string>& list, const std::string& name)
{
    for (const std::string& entry : list)
        if (EqualNoCase(entry, name)) return entry;
    return {};
}

} // namespace

EnvelopePair EnvelopesOfResultOnShow(const SectionResults& results, const std::vector<std::string>& factoredList,
                                     const std::vector<std::string>& rawList)
{
    if (results.mCurrentIndex < 1 || results.mCurrentIndex > results.mRestrictedCount) return {};
    std::string planNo = results.mRestrictedResults[static_cast<size_t>(results.mCurrentIndex)].PlanNo;
    const bool reverse = !planNo.empty() && planNo.back() == '^';
    if (reverse) planNo.pop_back();
    try {
        return {ListEntry(factoredList, UCase(EnvelopeFileName(planNo, EnvelopeKind::Working, reverse))),
                ListEntry(rawList, UCase(EnvelopeFileName(planNo, EnvelopeKind::SolverOutput, reverse)))};
    } catch (const UnsafeFileNameError&) {
        return {};
    }
}

std::string ExtraPlanDataText(const std::string& structureNumber)
{
    const std::string wanted = UCase(Trim(structureNumber));
    if (wanted.empty()) return "Enter a structure number!";
    if (const std::string inUse = TempFolderInUseText(); !inUse.empty()) return inUse;

    std::filesystem::path path;
    int missing = 1;
    if (!TrimSpacesAndTabs(gDefaults.TempDir).empty()) {
        path = FileIn(gDefaults.TempDir, kExtraPlanDataFileName, "TempDir");
        CheckFileExists(path, missing, kNoWarning);
    }
    if (missing != 0) return "No additional structure data saved to the log file.";

    std::string text;
    const auto add = [&text](const std::string& line) { text += text.empty() ? line : vbCrLf + line; };
    try {
        RecordReader reader(path);
        while (!reader.AtEnd()) {
            const std::vector<Field> record = reader.ReadRecord(2);
            if (UCase(Trim(record[0].text)) == wanted) add(record[1].text);
        }
    } catch (const FileOpenError&) {
        return "No additional structure data saved to the log file.";
    } catch (const RecordError& e) {
        add("WARNING! " + e.file.string() + " could not be read beyond line " + std::to_string(e.line) + ": " +
            e.problem + ".");
        return text;
    }
    return text.empty() ? "No data for this structure number!" : text;
}

} // namespace orvex
