#include "store/working_copy.h"

#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/application_files.h"
#include "store/database_files.h"
#include "store/form_helpers.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/vehicle_options.h"
#include "store/last_run_job.h"
#include "store/links.h"
#include "store/routes.h"
#include "store/saved_applications.h"
#include "store/settings.h"
#include "store/structure.h"
#include "store/vehicles_library.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ctime>
#include <optional>

namespace orvex {

namespace {
constexpr const char* kMapsNote = "{Note: The route was generated from maps}";
} // namespace

std::string TodayDateText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%d/%m/%Y", &local);
    return text;
}

// ---- Writing ----------------------------------------------------------------------------

namespace {

std::string WorkingComments()
{
    std::string comments =
        CommentsWithFactorMarker(gJobID.JobIDComments, gJobOptions.ApplyVehFactor, gJobOptions.VehReductionFactor);
    if (!gMapRouteList.empty() && UCase(comments).find("ROUTE WAS GENERATED") == std::string::npos)
        comments = TrimSpacesAndTabs(comments).empty() ? std::string(kMapsNote) : comments + vbCrLf + kMapsNote;
    return comments;
}

// The working copy's seven texts for the job records as they stand; "vaz.txt" is empty
// unless the route is a list of selected structures.
std::array<std::string, kApplicationFileCount> WorkingCopyTexts()
{
    std::array<std::string, kApplicationFileCount> text;
    text[kKva1] = StoreLine(IdentityFields(WorkingComments(), gJobID.JobIDDate), kIdentityCommentsField);
    // A route with the dummy link keeps the job's list of extra structures beside its name,
    // as a saved application does: the link files hold the list of whichever job wrote
    // them last, so the copy would otherwise come back with another job's structures.
    const bool adhoc = !AdhocLinksOnRoute(gRouteHeader, gRouteLinks).empty();
    text[kKvr1] = StoreLine(RouteHeaderFields(
        adhoc ? NameWithExtraStructures(gRouteHeader.RouteName, gJobOptions.ExtraStructures) : gRouteHeader.RouteName));
    for (int i = 1; i <= gRouteHeader.NumLinks; ++i) {
        const RouteLink& link = JobRouteLink(i);
        text[kKvr2] += StoreLine({gRouteHeader.RouteNumber, WholeText(i), link.LinkNumber, link.SectionRouteNumber,
                                  link.SectionRouteName, WholeText(link.SectionNumber), BoolText(link.Included)});
    }
    text[kKvv2] = StoreLine(VehicleFields(gCurrentKVV));
    for (int i = 1; i <= gCurrentKVV.NumberOfAxles; ++i) text[kKvv3] += StoreLine(AxleFields(gCurrentKVV, i));
    text[kKvoa] = StoreLine(OptionFields(gJobOptions));
    if (IsSelectedStructuresRoute())
        for (int k = 1; k <= JobRouteLink(1).NumStructures; ++k) text[kVaz] += StoreLine({LinkPlanNumber(1, k)});
    return text;
}

// The note beside the working copy of which saved application its job is.
StoreFile SavedApplicationNoteFile()
{
    return TempFile(kSavedApplicationNoteFile, "saved application of the working copy");
}

// The digest of a working copy: its six files, and its list of structures for a route of
// selected structures (the list another job leaves in its file is no part of it).
std::string CopyDigest(const std::function<std::string(size_t)>& text, bool selected)
{
    std::string all;
    for (size_t i = 0; i < kVaz; ++i) all += text(i) + '\x1d';
    if (selected) all += text(kVaz);
    return TextDigest(all);
}

// The working copy's files as they stand, a file that cannot be read as empty.
std::array<std::string, kApplicationFileCount> WorkingCopyBytes()
{
    std::array<std::string, kApplicationFileCount> bytes;
    try {
        const auto files = WorkingCopyFiles();
        for (size_t i = 0; i < kApplicationFileCount; ++i) {
            try {
                bytes[i] = ReadWholeFile(files[i].path);
            } catch (const std::exception&) {
                bytes[i].clear();
            }
        }
    } catch (const DatabaseFileError&) {
        // No temporary-files folder: no copy.
    }
    return bytes;
}

} // namespace

void NoteSavedApplicationBesideWorkingCopy()
{
    try {
        const auto files = WorkingCopyFiles();
        const auto texts = WorkingCopyTexts();
        const bool selected = IsSelectedStructuresRoute();
        const std::string own = CopyDigest([&](size_t i) { return texts[i]; }, selected);
        // Only beside a copy of this job: another program's copy keeps its own note.
        if (CopyDigest([&](size_t i) { return ReadWholeFile(files[i].path); }, selected) != own) return;
        ReplaceTogether({{SavedApplicationNoteFile(), SavedApplicationNote(own)}});
    } catch (const std::exception&) {
        // Without the note, the job loaded from the copy is no saved application.
    }
}

namespace {
// The failure of the working copy's write last told, until a write succeeds.
std::string& LastCopyFailureTold()
{
    static std::string text;
    return text;
}
} // namespace

bool SaveJobToTempFiles(bool tellAgain)
{
    try {
        const auto files = WorkingCopyFiles();
        const auto text = WorkingCopyTexts();
        std::vector<FileChange> changes;
        for (size_t i = 0; i < kVaz; ++i) changes.push_back({files[i], text[i]});
        // Only a selected-structures job rewrites its list; another job leaves it alone.
        if (IsSelectedStructuresRoute()) changes.push_back({files[kVaz], text[kVaz]});
        changes.push_back(
            {SavedApplicationNoteFile(),
             SavedApplicationNote(CopyDigest([&](size_t i) { return text[i]; }, IsSelectedStructuresRoute()))});
        // Begin Analysis saves the job every time: a working copy that already holds the
        // job, file for file, is left as it stands rather than written and flushed again.
        const bool unchanged = std::all_of(changes.begin(), changes.end(), [](const FileChange& change) {
            try {
                return ReadWholeFile(change.file.path) == change.content;
            } catch (const std::exception&) {
                return false;
            }
        });
        if (!unchanged) ReplaceTogether(changes);
    } catch (const DatabaseFileError& e) {
        // One failure is one box: a read of an application or a Begin that writes the copy
        // again and meets the same cause (a folder this user may not write) says nothing
        // more, and the command's own words follow. The load's progress window goes first.
        const std::string text = std::string(e.what()) + vbCrLf + "The working copy of the job has not been written.";
        if (text == LastCopyFailureTold() && !tellAgain) return false;
        LastCopyFailureTold() = text;
        FileMessageWindow().Hide();
        ReportStoreError(text);
        return false;
    }
    LastCopyFailureTold().clear();
    return true;
}

// ---- Reading ----------------------------------------------------------------------------

namespace {

// The end of the working copy's read: a file that cannot be opened or read, and why.
struct WorkingCopyEnds {
    std::filesystem::path file;
    std::string what;
    bool missing = false; // the file is not there at all
};

[[noreturn]] void EndRead(const std::filesystem::path& file, const std::runtime_error& e)
{
    throw WorkingCopyEnds{file, e.what(), dynamic_cast<const FileOpenError*>(&e) != nullptr};
}

// Where the working copy is read from: its files, or the texts a write would give them.
class CopySource {
public:
    explicit CopySource(const std::array<StoreFile, kApplicationFileCount>& files) : files_(&files) {}
    explicit CopySource(const std::array<std::string, kApplicationFileCount>& texts) : texts_(&texts) {}
    std::filesystem::path Path(ApplicationFile file) const
    {
        return files_ ? (*files_)[file].path : std::filesystem::path(kApplicationFiles[file].name);
    }
    // The file as the read's messages name it.
    StoreFile File(ApplicationFile file) const
    {
        if (files_) return (*files_)[file];
        return StoreFile{Path(file), kApplicationFiles[file].name,
                         std::string("Working copy of the job: ") + kApplicationFiles[file].role};
    }
    RecordReader Reader(ApplicationFile file) const
    {
        return texts_ ? RecordReader((*texts_)[file], Path(file)) : RecordReader(Path(file));
    }

private:
    const std::array<StoreFile, kApplicationFileCount>* files_ = nullptr;
    const std::array<std::string, kApplicationFileCount>* texts_ = nullptr;
};

// `count` records of a file in turn; the file ending before them ends the read.
template <class Use>
void EachRecord(const CopySource& source, ApplicationFile file, int count, Use use)
{
    try {
        RecordReader reader = source.Reader(file);
        for (int i = 1; i <= count; ++i) use(i, reader.ReadRecord(kApplicationFiles[file].copyFields));
    } catch (const std::runtime_error& e) {
        EndRead(source.Path(file), e);
    }
}

// The first record of a file, used inside the file's reading.
template <class Use>
void FirstRecord(const CopySource& source, ApplicationFile file, Use use)
{
    EachRecord(source, file, 1, [&](int, const Record& record) { use(record); });
}

// The link files, read once when a link first needs them; a failure is reported once.
class LinkFiles {
public:
    bool Available()
    {
        if (tried_) return available_;
        tried_ = true;
        try {
            listFile_ = LinkListFile();
            planFile_ = LinkPlanFile();
            list_ = ReadStoreRecords(listFile_, kLinkListFields);
            plans_ = ReadStoreRecords(planFile_, kLinkPlanFields);
            index_.emplace(list_);
            available_ = true;
        } catch (const DatabaseFileError& e) {
            Fail(e.what());
        }
        return available_;
    }
    void Details(RouteLink& link)
    {
        if (!Available()) return;
        try {
            RouteLink filled = link;
            FillLinkDetails(filled, list_, listFile_, &*index_);
            link = filled;
        } catch (const DatabaseFileError& e) {
            Fail(e.what());
        }
    }
    // The structure table of the route's links as they stand.
    void Plans()
    {
        const std::vector<RouteLink> links(gRouteLinks.begin(), gRouteLinks.begin() + gRouteHeader.NumLinks + 1);
        const bool any =
            std::any_of(links.begin(), links.end(), [](const RouteLink& l) { return l.NumStructures > 0; });
        if (!any || !Available()) return;
        try {
            skipped_ = FillLinkPlans(links, gLinkPlans, plans_, planFile_);
        } catch (const DatabaseFileError& e) {
            Fail(e.what());
        }
    }
    void ReportSkipped() const
    {
        if (available_) ReportSkippedLinkPlans(planFile_, skipped_);
    }

private:
    void Fail(const std::string& message)
    {
        available_ = false;
        ReportStoreError(message);
    }
    bool tried_ = false, available_ = false;
    StoreFile listFile_, planFile_;
    Records list_, plans_;
    std::optional<LinkListIndex> index_;
    std::vector<std::string> skipped_;
};

// What a read of the working copy fills: the program's job records, with the link
// database's details of each link and the job form's boxes; or a copy of the records,
// which takes nothing from the link database and touches no form.
struct CopyTarget {
    JobIdentification& id;
    RouteHeader& route;
    std::vector<RouteLink>& links;
    KVVehicle& vehicle;
    JobOptions& options;
    std::vector<std::string>& selected; // the list of a selected-structures route, as read
    LinkFiles* linkFiles = nullptr;     // the program's records: none for a copy
};

void ReadWorkingCopy(const CopySource& source, CopyTarget job)
{
    const bool program = job.linkFiles != nullptr;
    // Each record is read and converted inside its file's reading, so a number too large
    // to read ends the read there and names the file.
    FirstRecord(source, kKva1, [&](const Record& record) {
        std::string comments = ReadIdentity(record, job.id);
        if (TakeFactorMarker(comments, job.options.VehReductionFactor, source.File(kKva1), record.front().line))
            job.options.ApplyVehFactor = true;
        job.id.JobIDComments = CommentsFromStore(comments);
    });

    FirstRecord(source, kKvr1, [&](const Record& record) {
        if (ReadRouteHeader(source.File(kKvr1), record, 0, job.route, job.options) && program)
            JobEntryForm().SetExtraStructuresText(job.options.ExtraStructures);
    });

    job.links.assign(static_cast<size_t>(job.route.NumLinks) + 1, RouteLink{});
    // The structure table is filled once, after the links; a read that stops after them
    // still fills it for the links it read.
    try {
        EachRecord(source, kKvr2, job.route.NumLinks, [&](int i, const Record& record) {
            RouteLink& link = job.links[i];
            const int16_t section = ShortOf(source.File(kKvr2), record, 6);
            link.LinkNumber = FieldText(record, 3);
            if (program && link.LinkNumber != kSelectedStructuresLink) job.linkFiles->Details(link);
            link.SectionRouteNumber = FieldText(record, 4);
            link.SectionRouteName = FieldText(record, 5);
            link.SectionNumber = section;
            link.Included = TruthOf(FieldText(record, 7)).value_or(false);
        });

        FirstRecord(source, kKvv2,
                    [&](const Record& record) { ReadVehicle(source.File(kKvv2), record, 0, job.vehicle); });
        SizeAxles(job.vehicle);
        EachRecord(source, kKvv3, job.vehicle.NumberOfAxles, [&](int i, const Record& record) {
            ReadAxle(source.File(kKvv3), record, 0, job.vehicle, static_cast<size_t>(i));
        });

        FirstRecord(source, kKvoa,
                    [&](const Record& record) { ReadOptions(source.File(kKvoa), record, 0, job.options); });
        // The reserved flag always comes back set from the working copy.
        job.options.SpareFlag = true;
    } catch (...) {
        if (program) job.linkFiles->Plans();
        throw;
    }
    if (program) job.linkFiles->Plans();
    if (!IsSelectedStructuresRoute(job.route, job.links)) return;

    // The list as far as it could be read becomes the route's; the route becomes the
    // selected structures' only when the list was read whole.
    job.selected.clear();
    const auto takeList = [&] {
        if (!program) return;
        StartSelectedStructures();
        for (const std::string& number : job.selected) AddSelectedStructure(number);
    };
    try {
        RecordReader reader = source.Reader(kVaz);
        while (!reader.AtEnd()) {
            const std::string number = reader.ReadField().text;
            if (!number.empty()) job.selected.push_back(number);
        }
    } catch (const std::runtime_error& e) {
        takeList();
        EndRead(source.Path(kVaz), e);
    }
    takeList();
    job.links.at(1).NumStructures = static_cast<int16_t>(job.selected.size());
    MakeSelectedStructuresRoute(job.route, job.links.at(1));
    if (program) DisableSelectedStructuresRouteButtons();
    // The extra roads stay as the copy holds them, as a saved application's read keeps
    // them: the job saved after a review of its results would otherwise lose them.
}

} // namespace

bool LoadJobFromTempFiles(WorkingCopyProblem* problem, bool keepAdhocList)
{
    // A read starts the job afresh; a reload only to show the last results goes on with the
    // job as its Begins took its links.
    if (keepAdhocList) ForgetLinksTakenAtBegin();
    bool complete = true;
    LinkFiles linkFiles;
    std::vector<std::string> selected;
    // The copy's bytes as its read begins: the note beside it is taken only for this copy,
    // never for one another program writes, with its own note, while this one is read.
    const std::array<std::string, kApplicationFileCount> before = WorkingCopyBytes();
    try {
        const auto files = WorkingCopyFiles();
        ReadWorkingCopy(CopySource(files),
                        {gJobID, gRouteHeader, gRouteLinks, gCurrentKVV, gJobOptions, selected, &linkFiles});
    } catch (const WorkingCopyEnds& end) {
        complete = false;
        // No identity file at all is no working copy: a fresh installation.
        const bool nothingThere = end.missing && end.file.filename() == kApplicationFiles[kKva1].name;
        if (problem && !nothingThere) *problem = {end.file.string(), end.what};
    } catch (const DatabaseFileError&) {
        complete = false; // no temporary-files folder: there is no working copy to read
    }
    linkFiles.ReportSkipped();
    // The dummy link holds the list of whichever job wrote it last, never read as this
    // job's. A copy that does not carry the job's list (as the earlier program left every
    // copy) takes the list its last run assessed, when that run was of this job; without
    // one the job's extra structures are unknown, and the analysis will not begin on them.
    if (Trim(gJobOptions.ExtraStructures).empty() && !AdhocLinksOnRoute(gRouteHeader, gRouteLinks).empty())
        gJobOptions.ExtraStructures = ExtraStructuresOfLastRun(gJobID.KVNumber, gRouteHeader, gRouteLinks);
    if (complete && keepAdhocList) KeepJobAdhocList();
    else PutJobAdhocListOnRoute();
    CloseAllOpenFiles();
    // The job is the saved application its copy's note names, when the note is that copy's:
    // another program's job under the same number is not.
    try {
        const StoreFile note = SavedApplicationNoteFile();
        const bool selected = IsSelectedStructuresRoute();
        if (!complete || !std::filesystem::exists(note.path)) {
            ForgetSavedApplicationOfJob();
        } else {
            const std::string noted = ReadWholeFile(note.path);
            const auto after = WorkingCopyBytes();
            const std::string read = CopyDigest([&](size_t i) { return before[i]; }, selected);
            if (read != CopyDigest([&](size_t i) { return after[i]; }, selected)) ForgetSavedApplicationOfJob();
            else TakeSavedApplicationNote(noted, read);
        }
    } catch (const std::exception&) {
        ForgetSavedApplicationOfJob();
    }
    // The job read back keeps the width and tyres it was written with.
    VehicleOptionsGivenForJobVehicle();
    // A reload of the job held for its results leaves its other windows as they are; the
    // commands that read the copy as the job tell the load-ratio panel themselves.
    JobEntryForm().JobReplaced();
    return complete;
}

namespace {

// The link database gives a link's structures back as the job holds them.
void LinkStructuresAsJobHolds(JobCopy& job)
{
    if (!IsSelectedStructuresRoute(job.route, job.links))
        for (size_t i = 1; i < job.links.size() && i < gRouteLinks.size(); ++i)
            if (job.links[i].LinkNumber == gRouteLinks[i].LinkNumber)
                job.links[i].NumStructures = gRouteLinks[i].NumStructures;
}

} // namespace

JobCopy JobAsWorkingCopyGivesBack()
{
    JobCopy job{gJobID, gRouteHeader, gRouteLinks, {}, gCurrentKVV, gJobOptions};
    const auto texts = WorkingCopyTexts();
    try {
        ReadWorkingCopy(CopySource(texts), {job.id, job.route, job.links, job.vehicle, job.options, job.selected});
    } catch (const WorkingCopyEnds&) {
        // A text just written that does not read back whole gives back what it gave.
    }
    LinkStructuresAsJobHolds(job);
    return job;
}

JobCopy JobInWorkingCopy()
{
    // What the folder's copy does not hold stays as the job's own copy gives it back.
    JobCopy job = JobAsWorkingCopyGivesBack();
    try {
        const auto files = WorkingCopyFiles();
        ReadWorkingCopy(CopySource(files), {job.id, job.route, job.links, job.vehicle, job.options, job.selected});
    } catch (const WorkingCopyEnds&) {
        // What was read stands over the records, as a load would leave them.
    } catch (const DatabaseFileError&) {
        // No temporary-files folder: nothing read.
    }
    LinkStructuresAsJobHolds(job);
    return job;
}

// ---- A new application --------------------------------------------------------------------

void ClearApplicationData()
{
    gJobFormEdited = false;
    gJobID.CompanyName.clear();
    gJobID.RouteDescription.clear();
    gJobID.KVNumber.clear();
    gJobID.ApplicationNumber.clear();
    gJobID.ProcessedBy.clear();
    gJobID.JobIDComments.clear();
    gJobID.JobIDDate.clear();

    gRouteHeader.NumLinks = 0;
    gRouteHeader.RouteNumber.clear();
    gRouteHeader.RouteName.clear();
    gRouteHeader.ExtraRoadStart.clear();
    gRouteHeader.ExtraRoadEnd.clear();

    gPlan.TwoCapSets = false;
    gShowPlanNumbers = false;
    ResetPlanRecord();
    ClearRouteData();
    ClearVehicleData();
    // The ad-hoc structures are the route's: they go with it, as do the options that
    // describe the vehicle or the route; the engineer's preferences stay.
    gJobOptions.ExtraStructures.clear();
    ResetNewJobOptions(gDefaults.VehicleReductionFactor);
    ForgetLinksTakenAtBegin();
    ForgetSavedApplicationOfJob();
    CloseAllOpenFiles();

    try {
        GetNextApplicationNumber(gLastApplicationNumber, gNextApplicationNumber);
        gJobID.KVNumber = gNextApplicationNumber;
    } catch (const LastApplicationNumberError& e) {
        ReportStoreWarning(std::string(e.what()) + vbCrLf +
                           "The KV number of the new application has been left blank.");
    }
    gJobID.JobIDDate = TodayDateText();
    TellWindowsJobReplaced();
}

void BeginNewApplication()
{
    ClearApplicationData();
    LeaveStandardRouteModes();
    JobEntryForm().UpdateDisplay();
    JobEntryForm().SetTab(0);
    JobEntryForm().SSTabMain_DblClick();
}

} // namespace orvex
