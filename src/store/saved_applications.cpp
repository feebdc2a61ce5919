#include "store/saved_applications.h"

#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/application_files.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/vehicle_options.h"
#include "store/links.h"
#include "store/routes.h"
#include "store/settings.h"
#include "store/working_copy.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvex {

LastApplicationNumberError::LastApplicationNumberError(const std::filesystem::path& f, const std::string& message)
    : std::runtime_error(message), file(f)
{
}

namespace {
constexpr const char* kLastApplicationFile = "lastapplication.dat";
constexpr const char* kFactorMarker = "*VehReductnFactor=";
constexpr const char* kExtraMarker = "[EXTRA STRUCTURES";
} // namespace

void GetNextApplicationNumber(std::string& lastNumber, std::string& nextNumber)
{
    lastNumber.clear();
    nextNumber.clear();
    std::filesystem::path file;
    try {
        file = FileIn(gDefaults.DataDirectory, kLastApplicationFile, "DataDirectory");
    } catch (const EmptySettingError&) {
        throw LastApplicationNumberError(kLastApplicationFile,
                                         std::string("WARNING! The last application number cannot be read "
                                                     "from the file ") +
                                             kLastApplicationFile + ":" + vbCrLf +
                                             NoFolderSetText("database folder", "DataDirectory") + ".");
    }
    const std::string intro = "WARNING! The last application number cannot be read from the file " + file.string();
    std::string last;
    try {
        RecordReader reader(file);
        last = reader.ReadField().text;
    } catch (const UnfinishedChangeError& e) {
        throw LastApplicationNumberError(file, intro + vbCrLf + e.why);
    } catch (const FileOpenError&) {
        throw LastApplicationNumberError(file, intro + vbCrLf + "The file may not exist or it is being edited.");
    } catch (const RecordError&) {
        throw LastApplicationNumberError(file, intro + vbCrLf + "The file holds no application number.");
    }
    double number = 0;
    try {
        number = Val(last.starts_with("KV") ? last.substr(2) : last);
    } catch (const NumberOverflow& e) {
        throw LastApplicationNumberError(file, intro + vbCrLf + e.what());
    }
    lastNumber = last;
    nextNumber = (last.starts_with("KV") ? "KV" : "") + ShortestText(number + 1);
}

// ---- Texts shared with the working copy ------------------------------------------------

double KVNumericValue(const std::string& kvNumber)
{
    try {
        return Val(kvNumber.starts_with("KV") ? kvNumber.substr(2) : kvNumber);
    } catch (const NumberOverflow&) {
        return 0; // no number that could follow on
    }
}

std::string CommentsWithFactorMarker(const std::string& comments, bool applyFactor, double factor)
{
    if (!applyFactor) return comments;
    const std::string trimmed = TrimSpacesAndTabs(comments);
    return trimmed + (trimmed.empty() ? "" : "  ") + kFactorMarker + TrimSpacesAndTabs(StrText(factor));
}

bool TakeFactorMarker(std::string& comments, double& factor, const StoreFile& file, int line)
{
    const size_t at = comments.find(kFactorMarker);
    if (at == std::string::npos) return false;
    // The writers put the factor at the end of its line (a note of the working copy may
    // follow on the next): all that stands between the marker and the line's end is the
    // number. Stored comments mark their line breaks with "|".
    const size_t from = at + std::char_traits<char>::length(kFactorMarker);
    const size_t to = comments.find_first_of("\r\n|", from);
    factor = StoredNumberOf(
        file, Field{comments.substr(from, to == std::string::npos ? std::string::npos : to - from), true, line});
    comments = at == 0 ? std::string() : TrimSpacesAndTabs(comments.substr(0, at));
    return true;
}

std::string CommentsFromStore(const std::string& stored)
{
    std::string comments;
    for (const char c : stored) comments += c == '|' ? std::string("\f\r") : std::string(1, c);
    return comments;
}

bool SplitExtraStructures(const std::string& storedName, std::string& name, std::string& list)
{
    const size_t at = storedName.find(kExtraMarker);
    if (at == std::string::npos) return false;
    // The list follows "[EXTRA STRUCTURES = " and ends before "]".
    const size_t from = at + 20;
    std::string rest = TrimSpacesAndTabs(from < storedName.size() ? storedName.substr(from) : std::string());
    rest = rest.substr(0, rest.find(']'));
    list = TrimSpacesAndTabs(rest);
    name = TrimSpacesAndTabs(storedName.substr(0, at));
    return true;
}

std::string NameWithExtraStructures(const std::string& routeName, const std::string& list)
{
    const std::string trimmed = TrimSpacesAndTabs(list);
    return trimmed.empty() ? routeName : routeName + " [EXTRA STRUCTURES = " + trimmed + "]";
}

bool IsSelectedStructuresRoute() { return IsSelectedStructuresRoute(gRouteHeader, gRouteLinks); }

bool IsSelectedStructuresRoute(const RouteHeader& header, const std::vector<RouteLink>& links)
{
    return header.NumLinks == 1 && links.size() > 1 && links[1].LinkNumber == kSelectedStructuresLink;
}

// ---- The records of one saved application ------------------------------------------

namespace {

const Record* FirstOf(const Records& records, const std::string& kvNumber)
{
    for (const Record& record : records)
        if (EqualNoCase(FieldText(record, 1), kvNumber)) return &record;
    return nullptr;
}

// Everything a load reads, read before anything of the job changes.
struct SavedApplication {
    std::array<Records, kApplicationFileCount> records;
    Records linkList, linkPlans, routeList;
    StoreFile linkListFile, linkPlanFile;
};

// The application files' records a read of `kv` takes, under a lock the caller holds: the
// six files whole, and "vaz.txt" for a route of selected structures. `links` and
// `linkNumbers` receive the route's count of links and its links' numbers.
std::array<Records, kApplicationFileCount>
ReadApplicationRecords(const std::array<StoreFile, kApplicationFileCount>& files, const std::string& kv, int& links,
                       std::vector<std::string>& linkNumbers)
{
    std::array<Records, kApplicationFileCount> records;
    for (size_t i = 0; i < kVaz; ++i) records[i] = ReadStoreRecords(files[i], kApplicationFiles[i].savedFields);
    const Record* route = FirstOf(records[kKvr1], kv);
    links = std::max<int>(0, route ? ReadingFile(files[kKvr1], [&] { return ShortOf(files[kKvr1], *route, 4); })
                                   : gRouteHeader.NumLinks);
    linkNumbers.clear();
    for (const Record& record : records[kKvr2])
        if (static_cast<int>(linkNumbers.size()) < links && EqualNoCase(FieldText(record, 1), kv))
            linkNumbers.push_back(FieldText(record, 4));
    if (links == 1 && !linkNumbers.empty() && linkNumbers[0] == kSelectedStructuresLink)
        records[kVaz] = ReadStoreRecords(files[kVaz], kApplicationFiles[kVaz].savedFields);
    return records;
}

// The saved application of `kv` as its records stand, field by field: two reads give the
// same text only when nobody has saved over it between them.
std::string SavedRecordsText(const std::array<Records, kApplicationFileCount>& records, const std::string& kv)
{
    std::string text;
    for (const Records& file : records) {
        for (const Record& record : file) {
            if (!EqualNoCase(FieldText(record, 1), kv)) continue;
            for (const Field& field : record) text += field.text + '\x1f';
            text += '\x1e';
        }
        text += '\x1d';
    }
    return text;
}

// The saved application the job held was read from or saved as by this program: its
// number and the digest of its records as they stood then. Empty for a job that is neither.
// With it, the digest of the minute's kept copy this job last wrote under each number (a job
// may be given another number and back), which it may replace while no application is
// saved under that number.
struct SavedApplicationOfJobHeld {
    std::string kv;
    std::string records;
    std::vector<std::pair<std::string, std::string>> kept; // number, digest of the copy
    std::string* KeptUnder(const std::string& number)
    {
        for (auto& [under, digest] : kept)
            if (EqualNoCase(under, number)) return &digest;
        return nullptr;
    }
};
SavedApplicationOfJobHeld& JobSavedAs()
{
    static SavedApplicationOfJobHeld saved;
    return saved;
}

SavedApplication ReadSavedApplication(const std::string& kv)
{
    SavedApplication saved;
    const auto files = SavedApplicationFiles();
    // One moment of every file, never half of another user's save.
    std::vector<StoreFile> read(files.begin(), files.end());
    for (const StoreFile& file : {LinkListFile(), LinkPlanFile(), RouteListFile()}) read.push_back(file);
    const StoreReadLock lock(read);
    int links = 0;
    std::vector<std::string> linkNumbers;
    saved.records = ReadApplicationRecords(files, kv, links, linkNumbers);
    const bool selected = links == 1 && !linkNumbers.empty() && linkNumbers[0] == kSelectedStructuresLink;

    if (!linkNumbers.empty() && !selected) {
        saved.linkListFile = LinkListFile();
        saved.linkPlanFile = LinkPlanFile();
        saved.linkList = ReadStoreRecords(saved.linkListFile, kLinkListFields);
        saved.linkPlans = ReadStoreRecords(saved.linkPlanFile, kLinkPlanFields);
    }
    if (links > 0 && !selected) saved.routeList = ReadStoreRecords(RouteListFile(), kRouteListFields);
    return saved;
}

} // namespace

// ---- Save -----------------------------------------------------------------------------

namespace {

// Whether a text is a day/month/year date: one or two digits for the day and for the
// month, two or four for the year, "/" between them.
bool IsDayMonthYear(const std::vector<std::string>& parts)
{
    const auto digits = [](const std::string& part, size_t shortest, size_t longest) {
        return part.size() >= shortest && part.size() <= longest &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return parts.size() == 3 && digits(parts[0], 1, 2) && digits(parts[1], 1, 2) &&
           (parts[2].size() == 2 || parts[2].size() == 4) && digits(parts[2], 2, 4);
}

// The job date as the saved applications keep it. A day/month/year date is written in
// full, dd/mm/yyyy: 1/2/12 -> 01/02/2012, 12/1/2026 -> 12/01/2026, 12/11/26 -> 12/11/2026.
// Any other text, an empty one too, is written as the box shows it: completing it by
// character positions would make up a date ("15.12.26" -> "0150.12.26") and change it
// again at every later save. Records written so ("002000", "0000202000") therefore keep
// their text through every later save.
std::string SavedDateText(const std::string& date)
{
    const std::string text = TrimSpacesAndTabs(date);
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == '/') parts.emplace_back();
        else parts.back() += c;
    }
    if (!IsDayMonthYear(parts)) return date;
    const auto twoDigits = [](const std::string& part) { return part.size() == 1 ? "0" + part : part; };
    return twoDigits(parts[0]) + "/" + twoDigits(parts[1]) + "/" + (parts[2].size() == 2 ? "20" : "") + parts[2];
}

// The record set of the current job, file by file.
std::array<std::string, kApplicationFileCount> RecordSet()
{
    const std::string& kv = gJobID.KVNumber;
    const JobOptions& o = gJobOptions;
    std::array<std::string, kApplicationFileCount> set;

    set[kKva1] =
        StoreLine(IdentityFields(CommentsWithFactorMarker(gJobID.JobIDComments, o.ApplyVehFactor, o.VehReductionFactor),
                                 SavedDateText(gJobID.JobIDDate)),
                  kIdentityCommentsField);
    set[kKvr1] = StoreLine(
        WithKVNumber(kv, RouteHeaderFields(NameWithExtraStructures(gRouteHeader.RouteName, o.ExtraStructures))));
    for (int i = 1; i <= gRouteHeader.NumLinks; ++i) {
        const RouteLink& link = JobRouteLink(i);
        set[kKvr2] += StoreLine({kv, gRouteHeader.RouteNumber, WholeText(i), link.LinkNumber, link.SectionRouteNumber,
                                 BoolText(link.Included)});
    }
    set[kKvv2] = StoreLine(WithKVNumber(kv, VehicleFields(gCurrentKVV)));
    for (int i = 1; i <= gCurrentKVV.NumberOfAxles; ++i)
        set[kKvv3] += StoreLine(WithKVNumber(kv, AxleFields(gCurrentKVV, i)));
    set[kKvoa] = StoreLine(WithKVNumber(kv, OptionFields(o)));
    if (IsSelectedStructuresRoute())
        for (int k = 1; k <= JobRouteLink(1).NumStructures; ++k) set[kVaz] += StoreLine({kv, LinkPlanNumber(1, k)});
    return set;
}

// The records of one application, found by their KV number whatever its case.
std::function<bool(const Record&)> OfApplication(const std::string& kvNumber)
{
    return [kvNumber](const Record& record) { return SameKey(FieldText(record, 1), kvNumber); };
}

// Whether "kva1.txt" (its text, when it was read already) holds the KV number, read record
// by record as far as it can be read.
bool ApplicationSaved(const StoreFile& identities, const std::string& kvNumber,
                      const std::optional<std::string>& text = std::nullopt)
{
    try {
        RecordReader reader = text ? RecordReader(*text, identities.path) : RecordReader(identities.path);
        while (!reader.AtEnd())
            if (SameKey(FieldText(reader.ReadRecord(kApplicationFiles[kKva1].savedFields), 1), kvNumber)) return true;
    } catch (const std::runtime_error&) {
        // An identity file that cannot be read holds no application to protect.
    }
    return false;
}

// Rewrites "lastapplication.dat" when the saved KV number is above the last one. The
// application stays saved whatever happens here; a failure is only reported. The number
// is read again under the folder's lock, so a higher number another user saved a moment
// ago is never written back down.
void UpdateLastApplicationNumber(const std::string& kvNumber)
{
    std::string warning; // shown once the lock is let go
    try {
        std::optional<FolderLock> lock;
        try {
            lock.emplace(FileIn(gDefaults.DataDirectory, kLastApplicationFile, "DataDirectory").parent_path());
        } catch (const FileWriteError& e) {
            warning = "WARNING! The last application number could not be brought up to date: " + std::string(e.what()) +
                      vbCrLf + "The application has been saved.";
        } catch (const EmptySettingError&) {
            // GetNextApplicationNumber reports the missing folder.
        }
        if (warning.empty()) GetNextApplicationNumber(gLastApplicationNumber, gNextApplicationNumber);
        if (warning.empty() && KVNumericValue(kvNumber) > KVNumericValue(gLastApplicationNumber)) {
            const std::filesystem::path file = FileIn(gDefaults.DataDirectory, kLastApplicationFile, "DataDirectory");
            try {
                ReplaceFile(file, kvNumber + "\r\n");
            } catch (const std::runtime_error& e) {
                warning = "WARNING! The last application number could not be written to the file " + file.string() +
                          vbCrLf + e.what() + vbCrLf + "The application has been saved.";
            }
        }
    } catch (const LastApplicationNumberError& e) {
        warning = std::string(e.what()) + vbCrLf + "The application has been saved, but the last application number " +
                  "has not been brought up to date.";
    }
    if (!warning.empty()) MsgBox(warning, vbExclamation + vbOKOnly);
}

// The file-message window over a deletion, with its own text (a structure load leaves its
// number there) and an empty bar, painted before the files are rewritten.
void ShowDeletingMessage()
{
    FileMessageHooks& window = FileMessageWindow();
    window.SetLabel("Deleting now - please wait...");
    window.SetBarValue(0);
    window.Show();
    window.Refresh();
}

} // namespace

bool SaveApplication(const std::string& asNumber)
{
    // A box of the form that holds no number is named and nothing is written, whichever
    // command saves: the record would hold the value before the typing.
    if (JobEntryForm().RefusesSaveOfDamagedNumber()) return false;
    if (JobEntryForm().Visible()) JobEntryForm().ReadFromDisplay();
    // A save refused leaves the job as it was, its number too.
    const std::string heldNumber = gJobID.KVNumber, heldVehicleNumber = gCurrentKVV.Number;
    const auto refused = [&] {
        gJobID.KVNumber = heldNumber;
        gCurrentKVV.Number = heldVehicleNumber;
        return false;
    };
    if (!Trim(asNumber).empty() && asNumber != heldNumber) {
        gJobID.KVNumber = asNumber;
        // The vehicle's number follows a number changed, as the job form's KV number box gives
        // the vehicle's box its text.
        if (JobEntryForm().Visible()) gCurrentKVV.Number = LTrim(asNumber);
    }
    const bool overwrite = KVAExistsPrompt().OverwriteKVapp;
    // The number is looked up, replaced and noted as the records will hold it.
    const std::string kv = WrittenText(gJobID.KVNumber);
    // Every record is keyed by the KV number: a record set without one could never be found again.
    if (Trim(kv).empty()) {
        MsgBox(kNoKVNumberMessage, vbOKOnly);
        return refused();
    }

    std::array<StoreFile, kApplicationFileCount> files;
    try {
        files = SavedApplicationFiles();
    } catch (const DatabaseFileError& e) {
        ReportStoreError(std::string(e.what()) + vbCrLf + "The application has not been saved.");
        return refused();
    }
    if (!overwrite && ApplicationSaved(files[kKva1], kv)) {
        // A number the prompt found free has been saved by another user since.
        if (!Trim(asNumber).empty()) {
            ReportStoreError(SavedMeanwhileError("The application " + kv).what());
            return refused();
        }
        KVAExistsPrompt().Show();
        return false;
    }

    // Replacing an application removes every record of its number, as its delete would.
    const bool listVisible = overwrite && SavedApplicationList().Visible();
    if (overwrite) ShowDeletingMessage();
    std::string failure;
    std::string savedRecords; // the records as they stand once written
    try {
        const std::array<std::string, kApplicationFileCount> set = RecordSet();
        // The files are read under the lock, so records another user saved a moment ago stay.
        const StoreWriteLock lock(std::vector<StoreFile>(files.begin(), files.end()));
        std::vector<FileChange> changes;
        for (size_t i = 0; i < kApplicationFileCount; ++i) {
            const bool appended = i != kVaz || IsSelectedStructuresRoute();
            const bool exists = StoreFileExists(files[i]);
            if (!appended && !(overwrite && exists)) continue;
            const std::string text = exists ? ReadStoreBytes(files[i]) : std::string();
            // The number was free when the user saved; another user may have saved it since.
            if (i == kKva1 && !overwrite && ApplicationSaved(files[i], kv, text))
                throw SavedMeanwhileError("The application " + kv);
            const StoreContent content(files[i], text, kApplicationFiles[i].savedFields);
            changes.push_back({files[i], content.Changed(overwrite ? OfApplication(kv) : nullptr,
                                                         appended ? set[i] : std::string())});
        }
        ReplaceTogether(changes);
        // The job is the application saved under its number from now on, as long as nobody
        // saves over it; read back under the same lock, as a later read compares it.
        try {
            int links = 0;
            std::vector<std::string> linkNumbers;
            savedRecords = TextDigest(SavedRecordsText(ReadApplicationRecords(files, kv, links, linkNumbers), kv));
        } catch (const DatabaseFileError&) {
            savedRecords.clear(); // saved, but not known as this job's
        }
    } catch (const DatabaseFileError& e) {
        failure = e.what();
    }
    if (overwrite) {
        FileMessageWindow().Hide();
        if (listVisible) SavedApplicationList().Show();
    }
    if (!failure.empty()) {
        ReportStoreError(failure + vbCrLf + "The application has not been saved.");
        return refused();
    }

    // Still the same job: the kept copy it wrote stays its own.
    JobSavedAs().kv = savedRecords.empty() ? std::string() : kv;
    JobSavedAs().records = savedRecords;
    NoteSavedApplicationBesideWorkingCopy();
    UpdateLastApplicationNumber(kv);
    MsgBox("Application has been saved", vbOKOnly);
    gApplicationSaved = true;
    gJobFormEdited = false;
    return true;
}

// ---- Load -----------------------------------------------------------------------------

bool LoadApplication()
{
    const std::string kv = gJobID.KVNumber;
    SavedApplication saved;
    try {
        saved = ReadSavedApplication(kv);
    } catch (const DatabaseFileError& e) {
        ReportStoreError(std::string(e.what()) + vbCrLf + "The application has not been loaded.");
        return false;
    }

    // The job is built aside and replaces the current one only when all of it stands.
    JobIdentification id = gJobID;
    RouteHeader header = gRouteHeader;
    KVVehicle vehicle = gCurrentKVV;
    JobOptions options = gJobOptions;
    bool extraStructures = false;

    const auto files = SavedApplicationFiles();
    std::vector<RouteLink> links;
    int filled = 0;
    BoundedArray<std::string, 2> plans = gLinkPlans;
    std::vector<std::string> skippedAxles, skippedPlans;
    std::vector<std::string> missing; // parts of a record set that are not there
    bool anyRecord = false;
    for (size_t i = 0; i < kVaz; ++i) {
        if (FirstOf(saved.records[i], kv)) anyRecord = true;
        else if (i != kKvr2 && i != kKvv3)
            missing.push_back(std::string(kApplicationFiles[i].name) + " holds no " + kApplicationFiles[i].role +
                              " record of it");
    }
    // Nothing saved under the number (another user deleted it since the list was read): the
    // job held stays whole, never an empty job or the held one under this number.
    if (!anyRecord) {
        ReportStoreWarning("The application " + kv +
                           " is no longer in the database: another user has deleted it since the list was read." +
                           vbCrLf + "It has not been loaded, and the job held is kept as it was.");
        return false;
    }
    try {
        if (const Record* r = FirstOf(saved.records[kKva1], kv)) {
            std::string comments = ReadIdentity(*r, id);
            ReadingFile(files[kKva1], [&] {
                options.ApplyVehFactor =
                    TakeFactorMarker(comments, options.VehReductionFactor, files[kKva1], r->front().line);
            });
            if (!options.ApplyVehFactor) options.VehReductionFactor = 0.9;
            id.JobIDComments = CommentsFromStore(comments);
        }
        if (const Record* r = FirstOf(saved.records[kKvr1], kv))
            ReadingFile(files[kKvr1], [&] { extraStructures = ReadRouteHeader(files[kKvr1], *r, 1, header, options); });

        // The route links, with their details from the link files; section numbers count
        // the changes of the section's route number.
        links.resize(static_cast<size_t>(header.NumLinks) + 1);
        const LinkListIndex linkIndex(saved.linkList);
        std::string previousSection;
        for (const Record& record : saved.records[kKvr2]) {
            if (filled >= header.NumLinks) break;
            if (!EqualNoCase(FieldText(record, 1), kv)) continue;
            RouteLink& link = links[++filled];
            link.LinkNumber = FieldText(record, 4);
            FillLinkDetails(link, saved.linkList, saved.linkListFile, &linkIndex);
            link.SectionRouteNumber = FieldText(record, 5);
            link.Included = TruthOf(FieldText(record, 6)).value_or(false);
            link.SectionNumber =
                filled == 1 ? 1
                            : static_cast<int16_t>(links[filled - 1].SectionNumber +
                                                   (EqualNoCase(link.SectionRouteNumber, previousSection) ? 0 : 1));
            previousSection = link.SectionRouteNumber;
        }
        if (FirstOf(saved.records[kKvr1], kv) && filled < header.NumLinks)
            missing.push_back("kvr2.txt holds " + std::to_string(filled) + " of its " +
                              std::to_string(header.NumLinks) + " route links");

        if (const Record* r = FirstOf(saved.records[kKvv2], kv))
            ReadingFile(files[kKvv2], [&] { ReadVehicle(files[kKvv2], *r, 1, vehicle); });
        SizeAxles(vehicle);
        std::vector<bool> axleRead(static_cast<size_t>(std::max<int>(0, vehicle.NumberOfAxles)) + 1, false);
        ReadingFile(files[kKvv3], [&] {
            for (const Record& record : saved.records[kKvv3]) {
                if (!EqualNoCase(FieldText(record, 1), kv)) continue;
                const double axle = RoundHalfEven(StoredNumberOf(files[kKvv3], record, 3));
                if (axle >= 1 && axle <= vehicle.NumberOfAxles) {
                    ReadAxle(files[kKvv3], record, 1, vehicle, static_cast<size_t>(axle));
                    axleRead[static_cast<size_t>(axle)] = true;
                } else
                    skippedAxles.push_back("axle " + FieldText(record, 3) + " (line " + std::to_string(record[0].line) +
                                           ")");
            }
        });
        std::string axlesMissing;
        for (size_t axle = 1; FirstOf(saved.records[kKvv2], kv) && axle < axleRead.size(); ++axle)
            if (!axleRead[axle]) axlesMissing += (axlesMissing.empty() ? "" : ", ") + std::to_string(axle);
        if (!axlesMissing.empty())
            missing.push_back("kvv3.txt holds no record of its vehicle's axle" +
                              std::string(axlesMissing.find(',') == std::string::npos ? " " : "s ") + axlesMissing);
        if (const Record* r = FirstOf(saved.records[kKvoa], kv))
            ReadingFile(files[kKvoa], [&] { ReadOptions(files[kKvoa], *r, 1, options); });

        if (filled > 0) skippedPlans = FillLinkPlans(links, plans, saved.linkPlans, saved.linkPlanFile);
    } catch (const DatabaseFileError& e) {
        ReportStoreError(std::string(e.what()) + vbCrLf + "The application has not been loaded.");
        return false;
    }
    // A record set that lost some of its records would load as a different job: an
    // engineer could sign a permit on a vehicle without its axles.
    if (!missing.empty()) {
        std::string text = "The saved application " + kv + " is incomplete in the database:";
        for (const std::string& part : missing) text += vbCrLf + ("    " + part);
        ReportStoreError(text + vbCrLf + "The application has not been loaded.");
        return false;
    }

    gJobID = id;
    gRouteHeader = header;
    gCurrentKVV = vehicle;
    gJobOptions = options;
    gRouteLinks = std::move(links);
    gLinkPlans = std::move(plans);
    ForgetLinksTakenAtBegin();
    if (extraStructures) JobEntryForm().SetExtraStructuresText(options.ExtraStructures);

    if (gRouteHeader.NumLinks > 0 && !IsSelectedStructuresRoute()) {
        // Section names come back from the standard-route list (the last route of a number).
        std::unordered_map<std::string, std::string> routeNames; // by route number in capitals
        for (const Record& route : saved.routeList)
            routeNames[UCase(TrimSpacesAndTabs(FieldText(route, 1)))] = TrimSpacesAndTabs(FieldText(route, 2));
        for (int i = 1; i <= gRouteHeader.NumLinks; ++i) {
            RouteLink& link = gRouteLinks[i];
            if (link.SectionRouteNumber == gRouteLinks[i - 1].SectionRouteNumber) {
                link.SectionRouteName = gRouteLinks[i - 1].SectionRouteName;
                continue;
            }
            const auto name = routeNames.find(UCase(link.SectionRouteNumber));
            link.SectionRouteName = name == routeNames.end() ? std::string() : name->second;
        }
    }

    if (IsSelectedStructuresRoute()) {
        StartSelectedStructures();
        for (const Record& record : saved.records[kVaz])
            if (EqualNoCase(FieldText(record, 1), kv)) AddSelectedStructure(FieldText(record, 2));
        gRouteLinks[1].SectionRouteName = "Analysis of selected structures";
        MakeSelectedStructuresRoute();
    }

    ReportSkippedLinkPlans(saved.linkPlanFile, skippedPlans);
    // A record saved by an earlier version may name extra structures without the dummy link
    // that analyses them (the route was changed after they were added): they are put back
    // on the end of an ordinary route, and taken off a job of selected structures, which
    // cannot carry them, so the list the job names is the one its run assesses.
    ExtrasFitted extras;
    if (!Trim(gJobOptions.ExtraStructures).empty() &&
        (IsSelectedStructuresRoute() || AdhocLinksOnRoute(gRouteHeader, gRouteLinks).empty()))
        extras = FitExtraStructuresToRoute(false);
    // The dummy link holds the list of whichever job wrote it last: this job's own list
    // is written back, so that its route shows, and is assessed with, its own structures.
    KeepJobAdhocList();
    ReportSkippedRecords("WARNING! These axles of the application's vehicle in kvv3.txt lie outside 1 to its "
                         "number of axles, and have been passed over:",
                         skippedAxles);
    if (!IsSelectedStructuresRoute())
        ReportLinksNotInLinkList("The route of application " + kv,
                                 LinksNotInLinkList(gRouteLinks, 1, gRouteHeader.NumLinks, false));
    const std::string unassessed = "The saved application " + kv + " names extra structures (" + extras.list +
                                   ") that an analysis of it as saved does not assess.";
    if (extras.what == ExtrasOnRoute::MadeAgain)
        MsgBox(unassessed + " Their dummy link was missing from the end of its route." + vbCrLf +
                   "The dummy link has been put back at the end of the route, so the next analysis assesses them. To "
                   "leave them out, empty the list with \"Add extra structures ..\" on the Analysis Options tab.",
               vbOKOnly | vbExclamation);
    else if (extras.what == ExtrasOnRoute::TakenOff)
        MsgBox(unassessed + vbCrLf + ExtrasTakenOffText(extras), vbOKOnly | vbExclamation);
    // Another job from now on: no kept minute is its yet.
    JobSavedAs() = {kv, TextDigest(SavedRecordsText(saved.records, kv)), {}};
    // The route list the maps were last given is not this job's route: its working copy is
    // not noted as a route generated from maps.
    gMapRouteList.clear();
    // The application read back keeps the width and tyres it was saved with.
    VehicleOptionsGivenForJobVehicle();
    TellWindowsJobReplaced();
    JobEntryForm().UpdateDisplay();
    SaveJobToTempFiles();
    // The form shows the application as saved, unless its extra structures were put right.
    gJobFormEdited = extras.what == ExtrasOnRoute::MadeAgain || extras.what == ExtrasOnRoute::TakenOff;
    return true;
}

// ---- The job and the application saved under its number ---------------------------------

namespace {

// Whether the job's records, as a save would write them, are those saved under `kv`, the
// job's date aside (a Begin dates the job today) and the options' reserved flag (only
// written and read back, and always set in a job read from the working copy): the job is
// then that application, however it was loaded (a working copy left by an earlier version
// carries no note of it).
bool JobIsSavedAs(const std::array<StoreFile, kApplicationFileCount>& files,
                  const std::array<Records, kApplicationFileCount>& saved, const std::string& kv)
{
    const std::array<std::string, kApplicationFileCount> set = RecordSet();
    std::array<Records, kApplicationFileCount> job;
    try {
        for (size_t i = 0; i < kApplicationFileCount; ++i)
            if (!set[i].empty()) job[i] = StoreContent(files[i], set[i], kApplicationFiles[i].savedFields).List();
    } catch (const std::exception&) {
        return false;
    }
    const auto undated = [&kv](std::array<Records, kApplicationFileCount> records) {
        const auto blank = [&kv](Records& file, size_t field) {
            for (Record& record : file)
                if (EqualNoCase(FieldText(record, 1), kv) && record.size() > field) record[field].text.clear();
        };
        blank(records[kKva1], 5); // the date
        blank(records[kKvoa], 1); // the reserved flag
        return SavedRecordsText(records, kv);
    };
    return undated(job) == undated(saved);
}

SavedUnderJobNumber KeepCopyUnderLocks(const std::filesystem::path& copy, const std::string& text)
{
    const std::string kv = WrittenText(gJobID.KVNumber);
    SavedApplicationOfJobHeld& held = JobSavedAs();
    const auto write = [&] {
        ReplaceFile(copy, text);
        if (std::string* digest = held.KeptUnder(kv)) *digest = TextDigest(text);
        else held.kept.emplace_back(kv, TextDigest(text));
    };
    // With no application saved under the number, the copy there is replaced only by the job
    // that wrote it; its digest tells whether it is still the one this job wrote.
    const auto writeUnlessAnotherJobsCopy = [&]() -> SavedUnderJobNumber {
        std::error_code ec;
        const bool there = std::filesystem::exists(std::filesystem::symlink_status(copy, ec)) && !ec;
        const std::string* ours = held.KeptUnder(kv);
        if (there && !(ours && *ours == TextDigest(ReadWholeFile(copy))))
            return {SavedUnderJobNumber::AnotherJobsCopy, {}};
        write();
        return {};
    };
    std::array<StoreFile, kApplicationFileCount> files;
    bool folder = true;
    try {
        files = SavedApplicationFiles();
    } catch (const DatabaseFileError&) {
        folder = false; // no folder of saved applications: nothing is saved under any number
    }
    // No save comes between the look and the write; and two programs keeping a minute under
    // the same number judge the copy one after the other.
    const StoreReadLock lock(folder ? std::vector<StoreFile>(files.begin(), files.end()) : std::vector<StoreFile>());
    const FolderLock reports(copy.parent_path(), LockKind::Write);
    if (!folder || !StoreFileExists(files[kKva1])) return writeUnlessAnotherJobsCopy();
    int links = 0;
    std::vector<std::string> linkNumbers;
    const auto records = ReadApplicationRecords(files, kv, links, linkNumbers);
    const Record* identity = FirstOf(records[kKva1], kv);
    bool saved = identity != nullptr;
    for (size_t i = 0; i < kVaz; ++i) saved = saved || FirstOf(records[i], kv);
    if (!saved) return writeUnlessAnotherJobsCopy();
    const std::string savedDigest = TextDigest(SavedRecordsText(records, kv));
    if (EqualNoCase(held.kv, kv) && held.records == savedDigest) {
        write();
        return {SavedUnderJobNumber::ThisJob, {}};
    }
    if (JobIsSavedAs(files, records, kv)) {
        held.kv = kv;
        held.records = savedDigest;
        write();
        return {SavedUnderJobNumber::ThisJob, {}};
    }
    std::string named = identity ? FieldText(*identity, 1) : kv;
    if (identity) {
        std::string details;
        for (const size_t field : {size_t{7}, size_t{4}}) {
            const std::string text = Trim(FieldText(*identity, field));
            if (!text.empty()) details += (details.empty() ? "" : ", ") + text;
        }
        if (!details.empty()) named += " (" + details + ")";
    }
    return {SavedUnderJobNumber::AnotherJob, named};
}

} // namespace

SavedUnderJobNumber KeepCopyUnlessAnotherJobs(const std::filesystem::path& copy, const std::string& text)
{
    const SavedUnderJobNumber kept = KeepCopyUnderLocks(copy, text);
    // The copy written is this job's: so it stays after "Load the last Application" too.
    if (kept.what == SavedUnderJobNumber::Nothing || kept.what == SavedUnderJobNumber::ThisJob)
        NoteSavedApplicationBesideWorkingCopy();
    return kept;
}

void ForgetSavedApplicationOfJob() { JobSavedAs() = {}; }

std::string TextDigest(const std::string& text)
{
    // FNV-1a over 64 bits: records that differ never meet by chance among a few applications.
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

std::string SavedApplicationNote(const std::string& copyDigest)
{
    const SavedApplicationOfJobHeld& held = JobSavedAs();
    if (held.kv.empty() && held.kept.empty()) return {};
    std::string note = held.kv + "\r\n" + held.records + "\r\n" + copyDigest + "\r\n";
    for (const auto& [under, digest] : held.kept) note += under + "\r\n" + digest + "\r\n";
    return note;
}

void TakeSavedApplicationNote(const std::string& note, const std::string& copyDigest)
{
    std::vector<std::string> lines;
    for (size_t from = 0; from < note.size();) {
        const size_t end = note.find("\r\n", from);
        if (end == std::string::npos) break;
        lines.push_back(note.substr(from, end - from));
        from = end + 2;
    }
    // A note of another copy (another program wrote the copy since) says nothing of this job.
    SavedApplicationOfJobHeld held;
    if (lines.size() >= 3 && lines.size() % 2 == 1 && lines[2] == copyDigest) {
        if (EqualNoCase(lines[0], WrittenText(gJobID.KVNumber))) {
            held.kv = lines[0];
            held.records = lines[1];
        }
        for (size_t i = 3; i + 1 < lines.size(); i += 2) held.kept.emplace_back(lines[i], lines[i + 1]);
    }
    JobSavedAs() = held;
}

// ---- Delete -----------------------------------------------------------------------------

namespace {
// The records of `content` that `of` answers true for, each as it stands in the text and
// ending CR LF.
std::string RecordsOf(const StoreContent& content, const std::function<bool(const Record&)>& of)
{
    std::string text;
    for (size_t i = 0; i < content.List().size(); ++i)
        if (of(content.List()[i])) text += content.RecordText(i) + "\r\n";
    return text;
}
} // namespace

bool DeleteApplicationRecords(const std::string& kvNumber, RemovedApplication* removed)
{
    const bool listVisible = SavedApplicationList().Visible();
    // The marker is the last "~": a KV number may hold one of its own ("KV999~B~").
    const size_t tilde = kvNumber.rfind('~');
    const bool inLoop = tilde != std::string::npos;
    const std::string kv = inLoop ? kvNumber.substr(0, tilde) : kvNumber;
    if (!inLoop) ShowDeletingMessage();

    std::string failure;
    RemovedApplication taken{kv, {}};
    try {
        const auto files = SavedApplicationFiles();
        const StoreWriteLock lock(std::vector<StoreFile>(files.begin(), files.end()));
        std::vector<FileChange> changes;
        for (size_t i = 0; i < kApplicationFileCount; ++i) {
            // "vaz.txt" exists only once a selected-structures application was saved.
            if (i == kVaz && !StoreFileExists(files[i])) continue;
            const StoreContent content(files[i], ReadStoreBytes(files[i]), kApplicationFiles[i].savedFields);
            changes.push_back({files[i], content.Changed(OfApplication(kv))});
            if (removed) taken.records[i] = RecordsOf(content, OfApplication(kv));
        }
        ReplaceTogether(changes);
        if (removed) *removed = std::move(taken);
    } catch (const DatabaseFileError& e) {
        failure = e.what();
    }

    if (!inLoop) FileMessageWindow().Hide();
    if (!failure.empty()) ReportStoreError(failure + vbCrLf + "The application " + kv + " has not been deleted.");
    if (listVisible) SavedApplicationList().Show();
    return failure.empty();
}

// ---- Backup and restore ------------------------------------------------------------------

bool BackupApplicationFiles(int mode, BackupFailure* failure)
{
    const auto fail = [&](bool savedFolder, const std::string& why) {
        CloseAllOpenFiles();
        if (failure) *failure = {savedFolder, why};
        return false;
    };
    std::array<StoreFile, kApplicationFileCount> saved;
    try {
        saved = SavedApplicationFiles();
    } catch (const DatabaseFileError& e) {
        return fail(true, e.what());
    }
    // A backup copies one moment of the seven files, never a save half renamed; it is taken
    // for a change of them, and a folder of them that may not be changed is named as such.
    std::optional<StoreWriteLock> lock;
    try {
        lock.emplace(std::vector<StoreFile>(saved.begin(), saved.end()));
    } catch (const DatabaseFileError& e) {
        return fail(true, e.what());
    }
    try {
        std::array<StoreFile, kApplicationFileCount> backups;
        for (size_t i = 0; i < kApplicationFileCount; ++i)
            backups[i] = TempFile(kApplicationFiles[i].backup, std::string("Backup of ") + kApplicationFiles[i].name);
        const auto& from = mode == 1 ? saved : backups;
        const auto& to = mode == 1 ? backups : saved;

        // The backups stand for one moment of the seven files: a "vaz.txt" that does not
        // exist has no backup, and a restore without one leaves no "vaz.txt" behind.
        std::vector<FileChange> changes;
        bool vazMissing = false;
        for (size_t i = 0; i < kApplicationFileCount; ++i) {
            if (i == kVaz && !StoreFileExists(from[i])) {
                vazMissing = true;
                continue;
            }
            std::string copy;
            try {
                for (const std::string& line : ReadAllLines(from[i].path)) copy += line + "\r\n";
            } catch (const std::exception& e) {
                return fail(mode == 1, e.what());
            }
            changes.push_back({to[i], copy});
        }
        ReplaceTogether(changes);
        std::error_code ec;
        // A "vaz.txt" that should have gone and is still there is a failure too.
        if (vazMissing && !std::filesystem::remove(to[kVaz].path, ec) && ec)
            return fail(mode != 1, "Cannot remove " + to[kVaz].path.string() + ": " + ec.message());
    } catch (const std::exception& e) {
        return fail(mode != 1, e.what());
    }
    return true;
}

} // namespace orvex
