#include "store/working_copy.h"

#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/application_files.h"
#include "store/database_files.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/links.h"
#include "store/routes.h"
#include "store/saved_applications.h"
#include "store/settings.h"
#include "store/structure.h"
#include "store/vehicles_library.h"

#include <algorithm>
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

} // namespace

bool SaveJobToTempFiles()
{
    try {
        const auto files = WorkingCopyFiles();
        std::array<std::string, kApplicationFileCount> text;
        text[kKva1] = StoreLine(IdentityFields(WorkingComments(), gJobID.JobIDDate));
        text[kKvr1] = StoreLine(RouteHeaderFields(gRouteHeader.RouteName));
        for (int i = 1; i <= gRouteHeader.NumLinks; ++i) {
            const RouteLink& link = JobRouteLink(i);
            text[kKvr2] += StoreLine({gRouteHeader.RouteNumber, WholeText(i), link.LinkNumber, link.SectionRouteNumber,
                                      link.SectionRouteName, WholeText(link.SectionNumber), BoolText(link.Included)});
        }
        text[kKvv2] = StoreLine(VehicleFields(gCurrentKVV));
        for (int i = 1; i <= gCurrentKVV.NumberOfAxles; ++i) text[kKvv3] += StoreLine(AxleFields(gCurrentKVV, i));
        text[kKvoa] = StoreLine(OptionFields(gJobOptions));
        std::vector<FileChange> changes;
        for (size_t i = 0; i < kVaz; ++i) changes.push_back({files[i], text[i]});
        // Only a selected-structures job rewrites its list; another job leaves it alone.
        if (IsSelectedStructuresRoute()) {
            for (int k = 1; k <= JobRouteLink(1).NumStructures; ++k) text[kVaz] += StoreLine({LinkPlanNumber(1, k)});
            changes.push_back({files[kVaz], text[kVaz]});
        }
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
        ReportStoreError(std::string(e.what()) + vbCrLf + "The working copy of the job has not been written.");
        return false;
    }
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

[[noreturn]] void EndRead(const StoreFile& file, const std::runtime_error& e)
{
    throw WorkingCopyEnds{file.path, e.what(), dynamic_cast<const FileOpenError*>(&e) != nullptr};
}

// `count` records of a file in turn; the file ending before them ends the read.
template <class Use>
void EachRecord(const StoreFile& file, size_t fields, int count, Use use)
{
    try {
        RecordReader reader(file.path);
        for (int i = 1; i <= count; ++i) use(i, reader.ReadRecord(fields));
    } catch (const std::runtime_error& e) {
        EndRead(file, e);
    }
}

// The first record of a file, used inside the file's reading.
template <class Use>
void FirstRecord(const StoreFile& file, size_t fields, Use use)
{
    EachRecord(file, fields, 1, [&](int, const Record& record) { use(record); });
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

void ReadWorkingCopy(const std::array<StoreFile, kApplicationFileCount>& files, LinkFiles& linkFiles)
{
    // Each record is read and converted inside its file's reading, so a number too large
    // to read ends the read there and names the file.
    FirstRecord(files[kKva1], kApplicationFiles[kKva1].copyFields, [](const Record& record) {
        std::string comments = ReadIdentity(record, gJobID);
        if (TakeFactorMarker(comments, gJobOptions.VehReductionFactor)) gJobOptions.ApplyVehFactor = true;
        gJobID.JobIDComments = CommentsFromStore(comments);
    });

    FirstRecord(files[kKvr1], kApplicationFiles[kKvr1].copyFields, [](const Record& record) {
        if (ReadRouteHeader(record, 0, gRouteHeader, gJobOptions))
            JobEntryForm().SetExtraStructuresText(gJobOptions.ExtraStructures);
    });

    gRouteLinks.assign(static_cast<size_t>(gRouteHeader.NumLinks) + 1, RouteLink{});
    // The structure table is filled once, after the links; a read that stops after them
    // still fills it for the links it read.
    try {
        EachRecord(files[kKvr2], kApplicationFiles[kKvr2].copyFields, gRouteHeader.NumLinks,
                   [&](int i, const Record& record) {
                       RouteLink& link = gRouteLinks[i];
                       link.LinkNumber = FieldText(record, 3);
                       if (link.LinkNumber != kSelectedStructuresLink) linkFiles.Details(link);
                       link.SectionRouteNumber = FieldText(record, 4);
                       link.SectionRouteName = FieldText(record, 5);
                       link.SectionNumber = ShortOf(FieldText(record, 6));
                       link.Included = TruthOf(FieldText(record, 7)).value_or(false);
                   });

        FirstRecord(files[kKvv2], kApplicationFiles[kKvv2].copyFields,
                    [](const Record& record) { ReadVehicle(record, 0, gCurrentKVV); });
        SizeAxles(gCurrentKVV);
        EachRecord(files[kKvv3], kApplicationFiles[kKvv3].copyFields, gCurrentKVV.NumberOfAxles,
                   [&](int i, const Record& record) { ReadAxle(record, 0, gCurrentKVV, static_cast<size_t>(i)); });

        FirstRecord(files[kKvoa], kApplicationFiles[kKvoa].copyFields,
                    [](const Record& record) { ReadOptions(record, 0, gJobOptions); });
        // The reserved flag always comes back set from the working copy.
        gJobOptions.SpareFlag = true;
    } catch (...) {
        linkFiles.Plans();
        throw;
    }
    linkFiles.Plans();
    if (!IsSelectedStructuresRoute()) return;
    StartSelectedStructures();
    try {
        RecordReader reader(files[kVaz].path);
        while (!reader.AtEnd()) {
            const std::string number = reader.ReadField().text;
            if (!number.empty()) AddSelectedStructure(number);
        }
    } catch (const std::runtime_error& e) {
        EndRead(files[kVaz], e);
    }
    MakeSelectedStructuresRoute();
    gRouteHeader.ExtraRoadStart.clear();
    gRouteHeader.ExtraRoadEnd.clear();
}

} // namespace

bool LoadJobFromTempFiles(WorkingCopyProblem* problem)
{
    bool complete = true;
    LinkFiles linkFiles;
    try {
        ReadWorkingCopy(WorkingCopyFiles(), linkFiles);
    } catch (const WorkingCopyEnds& end) {
        complete = false;
        // No identity file at all is no working copy: a fresh installation.
        const bool nothingThere = end.missing && end.file.filename() == kApplicationFiles[kKva1].name;
        if (problem && !nothingThere) *problem = {end.file.string(), end.what};
    } catch (const DatabaseFileError&) {
        complete = false; // no temporary-files folder: there is no working copy to read
    }
    linkFiles.ReportSkipped();
    CloseAllOpenFiles();
    return complete;
}

// ---- A new application --------------------------------------------------------------------

void ClearApplicationData()
{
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
    CloseAllOpenFiles();

    try {
        GetNextApplicationNumber(gLastApplicationNumber, gNextApplicationNumber);
        gJobID.KVNumber = gNextApplicationNumber;
    } catch (const LastApplicationNumberError& e) {
        ReportStoreWarning(std::string(e.what()) + vbCrLf +
                           "The KV number of the new application has been left blank.");
    }
    gJobID.JobIDDate = TodayDateText();
}

void BeginNewApplication()
{
    ClearApplicationData();
    JobEntryForm().UpdateDisplay();
    JobEntryForm().SetTab(0);
    JobEntryForm().SSTabMain_DblClick();
}

} // namespace orvex
