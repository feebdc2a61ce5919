/*
 * Lists the saved applications, deletes a block of them chosen by number or date, and puts deleted
 * ones back. CheckBlockRange turns the typed limits into a BlockRange, ChooseBlock collects the
 * numbers inside it, and DeleteApplicationBlock removes their records from the application files
 * and hands back the removed text. DeletedApplications keeps that text until Restore appends it to
 * the files again. Both the delete and the restore hold a write lock from reading the files to
 * replacing them, and match numbers in capitals.
 */
#include "app/saved_application_list.h"

#include "platform/vb_format.h"
#include "store/application_files.h"
#include "store/database_files.h"
#include "store/helpers.h"
#include "store/settings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace orvex {

namespace {
constexpr size_t kIdentityFields = kApplicationFiles[kKva1].savedFields;
constexpr size_t kVehicleFields = kApplicationFiles[kKvv2].savedFields;

// A whole number of a range box or a record, kept within 64 bits.
int64_t WholeOf(double value)
{
    // A half goes to the even neighbour, 2.5 to 2 and 3.5 to 4. The limits of 9.2e18 lie just
    // inside the 64-bit range, because converting a double beyond that range is undefined.
    const double whole = RoundHalfEven(value);
    if (whole >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (whole <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(whole);
}

// Val that reads a number beyond a double's range as the largest one of its sign.
double LeadingNumber(const std::string& text)
{
    try {
        return Val(text);
    } catch (const NumberOverflow&) {
        return Trim(text).starts_with("-") ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
}

int SlashCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '/')); }

// The key under which the delete and the restore look numbers up, so "kv12" and "KV12" are one
// application.
std::string UpperKey(const std::string& kv) { return UCase(kv); }
} // namespace

std::string ApplicationMassText(const std::string& grossMass)
{
    // The length is tested on the text StrText returns; one of three characters becomes five.
    std::string text = StrText(RoundHalfEven(LeadingNumber(grossMass)));
    if (text.size() < 4) text = "  " + text;
    return text;
}

int64_t ApplicationDateKey(const std::string& date)
{
    int32_t number = 0;
    // A text that is no date gives 0, so callers compare keys without a separate failure case.
    return DateToNumber(Trim(date), number) ? number : 0;
}

std::string CaptionWithTotal(const std::string& caption, int count)
{
    // The caption is cut at its first colon, so a total already shown is replaced rather than
    // followed by a second one. A caption without a colon is kept whole.
    return caption.substr(0, caption.find(':')) + ":   (Total of " + std::to_string(count) + " records)";
}

std::vector<ApplicationListRow> ReadApplicationList()
{
    std::vector<ApplicationListRow> rows;
    // Declared outside both try blocks but filled inside the first: a failure to lock is reported
    // as a list error, and the lock still holds while the second file is read.
    std::optional<StoreReadLock> lock; // both files of one moment
    try {
        const auto files = SavedApplicationFiles();
        lock.emplace(std::vector<StoreFile>{files[kKva1], files[kKvv2]});
        for (const Record& r : ReadStoreRecords(files[kKva1], kIdentityFields))
            rows.push_back(
                {FieldText(r, 1), FieldText(r, 6), FieldText(r, 3), FieldText(r, 7), FieldText(r, 4), "", ""});
    } catch (const DatabaseFileError& e) {
        throw ApplicationListError{true, e.what()};
    }
    try {
        const auto files = SavedApplicationFiles();
        for (const Record& r : ReadStoreRecords(files[kKvv2], kVehicleFields)) {
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [&](const ApplicationListRow& a) { return a.KVNumber == FieldText(r, 1); });
            // A vehicle record without an identity record is passed over; an application without a
            // vehicle record keeps its axles and mass empty.
            if (row == rows.end()) continue;
            // The axles show as stored and the mass as its number: a damaged one is named,
            // never shown as its leading digits.
            StoredNumberOf(files[kKvv2], r, 4);
            StoredNumberOf(files[kKvv2], r, 5);
            row->Axles = FieldText(r, 4);
            row->Mass = ApplicationMassText(FieldText(r, 5));
        }
    } catch (const DatabaseFileError& e) {
        throw ApplicationListError{false, e.what()};
    }
    return rows;
}

std::string ApplicationListWarning(const ApplicationListError& error)
{
    return error.inKva1 ? "Warning!  The Applications file KVA1.TXT may not exist or is corrupted"
                        : "Warning!  The Applications database file KVV2.TXT may not exist or is corrupted";
}

// ---- Block delete ---------------------------------------------------------------------

std::string CheckBlockRange(bool byDate, const std::string& fromText, const std::string& toText, BlockRange& range)
{
    // An empty answer means the range may be used. On an error the range can be partly filled, so
    // the caller must not use it then.
    const std::string from = Trim(fromText), to = Trim(toText);
    range.byDate = byDate;
    if (byDate) {
        if (from.empty() || to.empty()) return "ERROR! A date is required in both fields!";
        if (SlashCount(from) < 2 || SlashCount(to) < 2)
            return "ERROR! The date delineator must be the dash symbol (/)!";
        range.from = ApplicationDateKey(from);
        range.to = ApplicationDateKey(to);
        if (range.from > range.to) return "ERROR! The From date is later than the To date!";
        return {};
    }
    if (from.empty() || to.empty()) return "ERROR! An Application number is required in both fields!";
    range.from = WholeOf(LeadingNumber(from));
    range.to = WholeOf(LeadingNumber(to));
    // Equal limits pass and choose a single number. Typed fractions have been rounded by now, so
    // 12.5 counts as 12.
    if (range.from > range.to) return "ERROR! The From number is larger than the To number!";
    return {};
}

std::vector<std::string> ChooseBlock(const BlockRange& range)
{
    const auto files = SavedApplicationFiles();
    std::vector<std::string> chosen;
    for (const Record& r : ReadStoreRecords(files[kKva1], kIdentityFields)) {
        const std::string kv = FieldText(r, 1);
        bool in = false;
        if (range.byDate) {
            const std::string date = FieldText(r, 6);
            // The slash test keeps out a record without a proper date, whose key of 0 could
            // otherwise fall inside the range.
            const int64_t day = ApplicationDateKey(date);
            in = SlashCount(date) >= 2 && day >= range.from && day <= range.to;
        } else {
            // The prefix is cut off so that the number can be read: KV120 counts as 120 and lies
            // in a range from 100 to 150. Both limits belong to the range.
            const double value = LeadingNumber(kv.starts_with("KV") ? kv.substr(2) : kv);
            in = value >= static_cast<double>(range.from) && value <= static_cast<double>(range.to);
        }
        if (in) chosen.push_back(kv);
    }
    return chosen;
}

void DeleteApplicationBlock(const std::vector<std::string>& kvNumbers, std::vector<RemovedApplication>* removed)
{
    // One entry a number, whatever the letter case it is chosen with, as the delete takes
    // every record of it; each record is found its entry by the number in capitals.
    std::vector<RemovedApplication> taken;
    // Maps a number in capitals to its place in `taken`. "KV12", "kv12" and "KV15" give two
    // entries, at 0 and 1, because the second emplace finds its key present and adds nothing.
    std::map<std::string, size_t> entryOf;
    for (const std::string& kv : kvNumbers)
        if (entryOf.emplace(UpperKey(kv), taken.size()).second) taken.push_back({kv, {}});
    const auto entry = [&](const Record& r) { return entryOf.find(UpperKey(FieldText(r, 1))); };
    const auto files = SavedApplicationFiles();
    // Locked before the first read, so no other holder of the lock can change a file between its
    // reading and its replacement.
    const StoreWriteLock lock(std::vector<StoreFile>(files.begin(), files.end()));
    std::vector<FileChange> changes;
    for (size_t i = 0; i < kApplicationFileCount; ++i) {
        // This one file may be absent; the others are read without asking.
        if (i == kVaz && !StoreFileExists(files[i])) continue;
        const StoreContent content(files[i], ReadStoreBytes(files[i]), kApplicationFiles[i].savedFields);
        // The new contents are gathered first and nothing is written in this loop, so a failure
        // while reading a later file leaves the earlier ones as they were.
        changes.push_back({files[i], content.Changed([&](const Record& r) { return entry(r) != entryOf.end(); })});
        for (size_t k = 0; k < content.List().size(); ++k)
            if (const auto found = entry(content.List()[k]); found != entryOf.end())
                taken[found->second].records[i] += content.RecordText(k) + "\r\n";
    }
    ReplaceTogether(changes);
    // Handed over after the files are replaced: if that throws, the caller's list stays untouched
    // and offers no undo for a delete that did not happen.
    if (removed) *removed = std::move(taken);
}

std::string BackupBeforeDelete()
{
    BackupFailure failure;
    // An empty answer means the backup was made and the delete may go on.
    if (BackupApplicationFiles(1, &failure)) return {};
    const std::string nothing = "Nothing has been deleted.";
    // Here the reason is shown without the words about the temporary-files folder, and the closing
    // note is added unless the reason already ends by saying that nothing was changed.
    if (failure.savedFolder)
        return failure.why +
               (failure.why.ends_with("Nothing has been changed.") ? std::string() : std::string(vbCrLf) + nothing);
    return "WARNING! The saved applications could not be backed up to the temporary-files folder (" +
           gDefaults.TempDir + ")." + vbCrLf + failure.why + vbCrLf + nothing;
}

// ---- Undo -------------------------------------------------------------------------------

void DeletedApplications::Add(RemovedApplication removed)
{
    // A number deleted again replaces its older entry, so Restore brings back the latest deleted
    // records and does not write a number twice.
    std::erase_if(deleted_, [&](const RemovedApplication& d) { return EqualNoCase(d.kvNumber, removed.kvNumber); });
    deleted_.push_back(std::move(removed));
}

void DeletedApplications::Add(std::vector<RemovedApplication> removed)
{
    for (RemovedApplication& r : removed) Add(std::move(r));
}

std::vector<std::string> DeletedApplications::Restore() const
{
    std::vector<std::string> savedAgain;
    // Returns before any lock is taken.
    if (deleted_.empty()) return savedAgain;
    const auto store = SavedApplicationFiles();
    const StoreWriteLock lock(std::vector<StoreFile>(store.begin(), store.end()));

    // The store as it is now: a number with a record in any file was saved again.
    std::vector<StoreContent> now;
    // One record in any file marks the number as present, and then none of its deleted records go
    // back, so old and new parts of an application are not mixed.
    std::set<std::string> present;
    for (size_t i = 0; i < kApplicationFileCount; ++i) {
        // A missing file counts as empty here instead of stopping the restore.
        now.emplace_back(store[i], StoreFileExists(store[i]) ? ReadStoreBytes(store[i]) : std::string(),
                         kApplicationFiles[i].savedFields);
        for (const Record& r : now.back().List()) present.insert(UpperKey(FieldText(r, 1)));
    }
    std::array<std::string, kApplicationFileCount> added;
    for (const RemovedApplication& d : deleted_) {
        if (present.count(UpperKey(d.kvNumber))) {
            savedAgain.push_back(d.kvNumber);
            continue;
        }
        // Collected by file, so that a file is changed once however many applications return to
        // it.
        for (size_t i = 0; i < kApplicationFileCount; ++i) added[i] += d.records[i];
    }
    std::vector<FileChange> changes;
    for (size_t i = 0; i < kApplicationFileCount; ++i)
        if (!added[i].empty()) changes.push_back({store[i], now[i].Changed({}, added[i])});
    // The list of deleted applications is left as it is; a second call would find the restored
    // numbers present and report them as saved again.
    ReplaceTogether(changes);
    return savedAgain;
}

std::string SavedAgainNote(const std::vector<std::string>& kvNumbers)
{
    std::string list;
    for (const std::string& kv : kvNumbers) list += (list.empty() ? "" : ", ") + kv;
    return std::string("NOTE!  These KV Applications were saved again after they were deleted here, and have been "
                       "kept as they are now:") +
           vbCrLf + list;
}

} // namespace orvex

namespace orvex {
// Reads the identity file afresh at each call. False covers a missing or unreadable file as well
// as a number not found, so it does not prove that a number is free.
bool ApplicationNumberSaved(const std::string& kvNumber)
{
    try {
        const auto files = SavedApplicationFiles();
        const std::optional<Records> records = ReadStoreRecordsIfAny(files[kKva1], kIdentityFields);
        if (records)
            for (const Record& r : *records)
                if (SameKey(FieldText(r, 1), kvNumber)) return true;
    } catch (const DatabaseFileError&) {
    }
    return false;
}
} // namespace orvex
