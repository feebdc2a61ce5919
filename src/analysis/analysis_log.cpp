#include "analysis/analysis_log.h"

#include "platform/atomic_file.h"
#include "platform/encoding.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/application_files.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/routes.h"
#include "store/saved_applications.h"
#include "store/settings.h"
#include "store/vehicles_library.h"
#include "store/working_copy.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <optional>

namespace orvex {

void AnalysisLog::Open(const std::filesystem::path& file, const std::function<void()>& oldGoes)
{
    if (file_) file_->Close();
    file_.reset();
    path_ = file;
    AtomicFile fresh(file, false);
    fresh.Finish();
    if (const std::string why = ReplaceRefusal(file); !why.empty()) throw FileWriteError(file, why);
    if (oldGoes) oldGoes();
    fresh.Commit();
    file_ = std::make_unique<TextFileWriter>(file, TextFileWriter::Append);
}

void AnalysisLog::Line(const std::string& text)
{
    if (!file_) throw FileWriteError(path_, "the analysis log is not open");
    file_->WriteLine(text);
}

void AnalysisLog::Record(const std::vector<WriteField>& fields) { Line(WriteRecord(fields)); }

void AnalysisLog::Close()
{
    if (file_) file_->Close();
}

namespace {

// A file the run leaves beside its log; empty without a temporary-files folder.
std::filesystem::path BesideLog(const char* name)
{
    if (TrimSpacesAndTabs(gDefaults.TempDir).empty()) return {};
    return FileIn(gDefaults.TempDir, name, "TempDir");
}

std::filesystem::path MarkerPath() { return BesideLog(kIncompleteRunMarker); }
std::filesystem::path RunCountPath() { return BesideLog(kRunCountFile); }

// Replaces such a file with the one line `text`. One that cannot be written is left out:
// without a writable folder there is no log beside it either.
// Writes a file beside the log; why it could not be written, "" when it was (or when no
// temporary-files folder is set).
std::string WriteBesideLog(const std::filesystem::path& path, const std::string& text)
{
    if (path.empty()) return {};
    try {
        AtomicFile file(path, false);
        file.Writer().WriteLine(text);
        file.Commit();
    } catch (const FileWriteError& e) {
        // The cause alone: the box that tells it names the file itself.
        const std::string whole = e.what(), named = "Cannot write " + path.string() + ": ";
        return whole.starts_with(named) ? whole.substr(named.size()) : whole;
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

} // namespace

void MarkRunIncomplete(const std::string& reason) { WriteBesideLog(MarkerPath(), reason); }

void ClearIncompleteRunMark()
{
    const std::filesystem::path path = MarkerPath();
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove(path, ec);
}

bool RunLeftIncomplete(std::string& reason)
{
    reason.clear();
    const std::filesystem::path path = MarkerPath();
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return false;
    try {
        for (const std::string& line : ReadAllLines(path)) {
            if (TrimSpacesAndTabs(line).empty()) continue;
            reason += (reason.empty() ? "" : " ") + TrimSpacesAndTabs(line);
        }
    } catch (const FileOpenError&) {
        // A marker that cannot be read still marks the run.
    }
    return true;
}

std::string WriteRunCount(int count) { return WriteBesideLog(RunCountPath(), std::to_string(count)); }

int16_t RunCount()
{
    const std::filesystem::path path = RunCountPath();
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return kNoRunCount;
    try {
        const std::vector<std::string> lines = ReadAllLines(path);
        if (lines.empty()) return kNoRunCount;
        const std::string text = TrimSpacesAndTabs(lines.front());
        int16_t count = 0;
        const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), count);
        return problem == std::errc() && end == text.data() + text.size() && count >= 0 ? count : kNoRunCount;
    } catch (const FileOpenError&) {
        return kNoRunCount;
    }
}

namespace {

bool gJobChangedSinceLog = false;
// The job file of the run whose results the job held came from; empty while none is held.
std::string gRunOfJobHeld;

std::filesystem::path LogJobPath() { return FileIn(gDefaults.TempDir, kLogJobFile, "TempDir"); }

// Which file a job file is: the job's text alone does not tell an identical job's run by
// another program from the held one. Every write of the job file puts a new file in place,
// so a run's file keeps its device, inode and time of writing until the next run.
struct FileIdentity {
    std::filesystem::path path;
    dev_t device = 0;
    ino_t inode = 0;
    long long seconds = 0, nanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{path, status.st_dev, status.st_ino, static_cast<long long>(status.st_mtim.tv_sec),
                        static_cast<long long>(status.st_mtim.tv_nsec)};
}

// The job file of the held run as it was when the run wrote it or the job was taken on.
std::optional<FileIdentity> gRunFileOfJobHeld;

void HoldRun(const std::string& job)
{
    gJobChangedSinceLog = false;
    gRunOfJobHeld = job;
    gRunFileOfJobHeld.reset();
    try {
        gRunFileOfJobHeld = IdentityOf(LogJobPath());
    } catch (const std::exception&) {
        // No temporary-files folder to name the file: whose the folder's last run is
        // cannot be told (LastRun::Unknown), which refuses as before.
    }
}

} // namespace

namespace {

std::string JobText(const JobCopy& job)
{
    std::string text;
    const auto item = [&text](const std::string& name, const std::string& value) {
        text += name + "=" + value + "\r\n";
    };
    const auto flag = [](bool on) { return std::string(on ? "yes" : "no"); };

    // First: a working copy that does not carry its extra structures finds its job here.
    item("KVNumber", job.id.KVNumber);
    item("CompanyName", job.id.CompanyName);
    item("KVVDescription", job.id.KVVDescription);
    item("RouteDescription", job.id.RouteDescription);

    const KVVehicle& v = job.vehicle;
    item("Vehicle", v.Name + "," + v.Number + "," + ShortestText(v.OverallWidth) + "," + ShortestText(v.OverallHeight) +
                        "," + std::to_string(v.NumberOfAxles));
    for (int i = 1; i <= v.NumberOfAxles; ++i)
        item("Axle" + std::to_string(i), ShortestText(AxleAt(v.AxleLoad, i)) + "," +
                                             ShortestText(AxleAt(v.AxleSpacing, i)) + "," +
                                             ShortestText(AxleAt(v.AxleWidth, i)));

    const RouteHeader& r = job.route;
    const bool selected = IsSelectedStructuresRoute(r, job.links);
    // The route is its links; its number is only a label.
    item("Route", r.RouteName + "," + std::to_string(r.NumLinks));
    // A list of structures is assessed and reported without its extra roads.
    if (!selected) item("ExtraRoads", r.ExtraRoadStart + "," + r.ExtraRoadEnd);
    // Each link with its structures as the route holds them: the reports walk the route
    // against the log, so a route whose links were read again from the link database since
    // (another engineer's change of a link) is another job, never the log's.
    for (int i = 1; i <= r.NumLinks && i < static_cast<int>(job.links.size()); ++i) {
        const RouteLink& link = job.links[static_cast<size_t>(i)];
        std::string value = link.LinkNumber + "," + (link.Included ? "included" : "left out");
        if (selected)
            for (const std::string& number : job.selected) value += "," + number;
        else
            for (int k = 1; k <= link.NumStructures; ++k) value += "," + LinkPlanNumber(i, k);
        item("Link" + std::to_string(i), value);
    }

    const JobOptions& o = job.options;
    item("TravelDirection", std::to_string(o.TravelDirection));
    // The reduction factor counts only where it is applied; the working copy keeps it only then.
    item("VehicleFactor", o.ApplyVehFactor ? "yes," + ShortestText(o.VehReductionFactor) : flag(false));
    item("StopAtRestricted", flag(o.StopAtRestricted));
    item("DistributionFactors",
         flag(o.DefaultDFsOnly) + "," + ShortestText(o.DFAxleWidth) + "," + std::to_string(o.MaxTyres));
    item("ReducedLoads", flag(o.UseReducedLoads));
    item("ULF", ShortestText(o.ULF));
    item("WSF", ShortestText(o.WSF));
    return text;
}

} // namespace

std::string AnalysedJobText()
{
    // The job as its working copy gives it back: a job analysed, then read back after a
    // restart, is the same job, whatever the copy keeps in another form (the name of a
    // list of selected structures, the direction of one-way travel).
    return JobText(JobAsWorkingCopyGivesBack());
}

void RemoveLogJob()
{
    const std::filesystem::path jobFile = LogJobPath();
    for (const std::filesystem::path& path : {jobFile, RunCountPath()}) {
        std::error_code ec;
        // Once the job file is gone, and until the run writes the new one, the folder holds
        // no log of the job: also when the count then cannot be removed.
        if (std::filesystem::remove(path, ec) && path == jobFile) MarkJobChangedSinceLog();
        if (ec) throw FileWriteError(path, ec.message());
    }
    MarkJobChangedSinceLog();
}

void WriteLogJob()
{
    const std::string job = AnalysedJobText();
    AtomicFile file(LogJobPath(), false);
    file.Writer().Write(job);
    file.Commit();
    HoldRun(job);
}

void MarkJobChangedSinceLog()
{
    gJobChangedSinceLog = true;
    gRunOfJobHeld.clear();
    gRunFileOfJobHeld.reset();
}
bool JobChangedSinceLog() { return gJobChangedSinceLog; }
void ClearJobChangeMark()
{
    gJobChangedSinceLog = false;
    gRunOfJobHeld.clear();
    gRunFileOfJobHeld.reset();
}

void HoldJobWithItsLog() { HoldRun(AnalysedJobText()); }

bool JobHeldWithItsLog() { return !gRunOfJobHeld.empty(); }

bool RunHeldIsOf(const std::string& jobText) { return JobHeldWithItsLog() && jobText == gRunOfJobHeld; }

LastRun LastRunInFolder()
{
    if (!JobHeldWithItsLog()) return LastRun::NoJobHeld;
    // Without the folder the run was made in (the setting emptied or changed since, the
    // folder gone) nothing tells whose the last run is.
    if (!gRunFileOfJobHeld || TrimSpacesAndTabs(gDefaults.TempDir).empty()) return LastRun::Unknown;
    std::filesystem::path path;
    try {
        path = LogJobPath();
    } catch (const std::exception&) {
        return LastRun::Unknown;
    }
    std::error_code ec;
    if (path != gRunFileOfJobHeld->path || !std::filesystem::is_directory(path.parent_path(), ec))
        return LastRun::Unknown;
    // The job file gone from its folder: a run of another job has begun since.
    const std::optional<FileIdentity> file = IdentityOf(path);
    if (!file || *file != *gRunFileOfJobHeld) return LastRun::OfAnotherJob;
    try {
        return ReadWholeFile(path) == gRunOfJobHeld ? LastRun::OfJobHeld : LastRun::OfAnotherJob;
    } catch (const std::exception&) {
        return LastRun::Unknown;
    }
}

std::string LastRunKVNumber()
{
    if (TrimSpacesAndTabs(gDefaults.TempDir).empty()) return {};
    try {
        // The first item names the job.
        const std::vector<std::string> lines = ReadAllLines(LogJobPath());
        const std::string kvItem = "KVNumber=";
        if (lines.empty() || lines.front().rfind(kvItem, 0) != 0) return {};
        return Trim(lines.front().substr(kvItem.size()));
    } catch (const std::exception&) {
        return {};
    }
}

bool WorkingCopyIsOfRunHeld()
{
    if (!JobHeldWithItsLog()) return false;
    const JobCopy copy = JobInWorkingCopy();
    // The run's job text leaves out the list of extra structures that a load takes from
    // the copy into the job form; a copy carrying another list is another job's.
    const std::string list = Trim(copy.options.ExtraStructures);
    return JobText(copy) == gRunOfJobHeld && (list.empty() || list == Trim(gJobOptions.ExtraStructures) ||
                                              list == Trim(JobAsWorkingCopyGivesBack().options.ExtraStructures));
}

bool LogIsOfCurrentJob()
{
    if (TrimSpacesAndTabs(gDefaults.TempDir).empty()) return false;
    try {
        return ReadWholeFile(LogJobPath()) == AnalysedJobText();
    } catch (const std::exception&) {
        return false; // no job file: the log belongs to no job we can name
    }
}

bool LogPresent()
{
    if (TrimSpacesAndTabs(gDefaults.TempDir).empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(FileIn(gDefaults.TempDir, kLogFile, "TempDir"), ec);
}

std::string RunFilesRefusal()
{
    if (TrimSpacesAndTabs(gDefaults.TempDir).empty()) return {};
    std::filesystem::path folder;
    try {
        folder = LocalPath(gDefaults.TempDir);
    } catch (const std::exception&) {
        return {};
    }
    // A folder that is not there or may not be written: the run says so itself. Its rights
    // are read once, for all its files.
    if (!RightsOf(folder).IsFolder() || !FolderWritable(folder)) return {};
    // Whose a file is decides whether it can be taken away only where the folder's sticky
    // bit keeps each file to its owner: only there is every file of the last run looked at.
    const bool owners = RightsOf(folder).KeepsFilesToOwners();

    // The files the run replaces whole (the log and the files beside it, the working copy,
    // the solver's files), as FileIn finds them: under the name as written, else the first
    // of another letter case; and the envelope and solver files and reports it removes or
    // takes over. All found in one listing of the folder.
    std::vector<std::string> named = {kLogFile,
                                      kLogJobFile,
                                      kRunCountFile,
                                      kIncompleteRunMarker,
                                      kExtraPlanDataFileName,
                                      kSavedApplicationNoteFile,
                                      "ZELKOR.INP",
                                      "ZELKOR.OUT"};
    for (const ApplicationFileInfo& file : kApplicationFiles) named.push_back(file.name);
    std::vector<std::string> exact(named.size()), otherCase(named.size());
    std::vector<std::filesystem::path> removed;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        bool isNamed = false;
        for (size_t i = 0; i < named.size(); ++i) {
            if (name == named[i]) exact[i] = name;
            else if (otherCase[i].empty() && EqualNoCase(name, named[i])) otherCase[i] = name;
            else continue;
            isNamed = true;
        }
        if (isNamed || !owners) continue;
        const std::string extension = it->path().extension().string();
        if (EqualNoCase(extension, ".ENV") || EqualNoCase(extension, ".OUT") || EqualNoCase(extension, ".HTML"))
            removed.push_back(it->path());
    }

    const auto refusal = [&](const std::filesystem::path& file, const std::string& why) {
        const std::string owner = FileOwnerName(file);
        const std::string me = GetWindowsUserName();
        return "ERROR!  The analysis cannot be run: the file " + file.string() + " of the last run" +
               (owner.empty() ? std::string() : " belongs to " + owner + ", and it") + " cannot be replaced by " + me +
               " (" + why + ")." + vbCrLf +
               "Nothing has been analysed, and the files of the last run are as they were." + vbCrLf + "Ask " +
               (owner.empty() || owner == me ? std::string("the administrator") : owner + " or the administrator") +
               " to delete the file, or to let every user of the installation replace the files of the folder " +
               folder.string() +
               " (the folder owned by their group, with the group's write bit and without the sticky bit, and no file "
               "read-only); then press \"Begin the analysis\" again.";
    };
    for (size_t i = 0; i < named.size(); ++i) {
        const std::string& name = exact[i].empty() ? otherCase[i] : exact[i];
        if (name.empty()) continue;
        const std::filesystem::path file = folder / name;
        // A folder among them is left alone by the run, as is a name nothing stands under.
        std::error_code statusError;
        const auto status = std::filesystem::symlink_status(file, statusError);
        if (statusError || status.type() == std::filesystem::file_type::not_found ||
            status.type() == std::filesystem::file_type::directory)
            continue;
        if (const std::string why = ReplaceRefusal(file); !why.empty()) return refusal(file, why);
    }
    // The files the run removes are taken away whatever their own mode says: only the
    // folder can refuse that, and of the folder only its sticky bit (found above).
    for (const std::filesystem::path& file : removed)
        if (const std::string why = RemoveRefusal(file); !why.empty()) return refusal(file, why);
    return {};
}

bool RunFilesReplaceableOrTold()
{
    const std::string refusal = RunFilesRefusal();
    if (refusal.empty()) return true;
    MsgBox(refusal, vbOKOnly | vbExclamation);
    return false;
}

const char* LogHeading(int code)
{
    if (code < 20) return "RESTRICTION";
    if (code >= 22 && code <= 29) return "LINK ERROR";
    if (code < 40) return "PLAN ERROR"; // 20, 21 and 30 to 39
    return "OTHER ERROR";
}

std::string NotAssessedReason(int code)
{
    if (code == 13) return "Incomplete data";
    if (code == 20 || code == 21) return "Invalid structure";
    if (code >= 22 && code <= 29) return "Link error";
    if (code == 30) return "Solver input problem";
    if (code == 31) return "Solver calculation problem";
    if (code == 32) return "No design or legal vehicle data";
    if (code >= 33 && code <= 39) return "Structure data error";
    if (code >= 40 && (code <= 50 || code > 70)) return "Analysis error"; // 51 to 70: shears and reactions
    return {};
}

double RationalizedMoment(double moment)
{
    if (std::fabs(moment) < 1000) return RoundHalfEven(moment * 10) / 10;
    // 16-bit below 32750, 32-bit above: both round halves to even; the width of the
    // integer only limits the range, and a moment beyond 32 bits is kept whole.
    return RoundHalfEven(moment);
}

} // namespace orvex
