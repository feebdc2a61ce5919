#include "app/saved_application_list.h"

#include "platform/vb_format.h"
#include "store/application_files.h"
#include "store/database_files.h"
#include "store/helpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

namespace orvex {

namespace {
constexpr size_t kIdentityFields = kApplicationFiles[kKva1].savedFields;
constexpr size_t kVehicleFields = kApplicationFiles[kKvv2].savedFields;

// A whole number of a range box or a record, kept within 64 bits.
int64_t WholeOf(double value)
{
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

std::string UpperKey(const std::string& kv) { return UCase(kv); }
} // namespace

std::string ApplicationMassText(const std::string& grossMass)
{
    std::string text = StrText(RoundHalfEven(LeadingNumber(grossMass)));
    if (text.size() < 4) text = "  " + text;
    return text;
}

int64_t ApplicationDateKey(const std::string& date)
{
    int32_t number = 0;
    return DateToNumber(Trim(date), number) ? number : 0;
}

std::string CaptionWithTotal(const std::string& caption, int count)
{
    return caption.substr(0, caption.find(':')) + ":   (Total of " + std::to_string(count) + " records)";
}

std::vector<ApplicationListRow> ReadApplicationList()
{
    std::vector<ApplicationListRow> rows;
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
            if (row == rows.end()) continue;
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
            const int64_t day = ApplicationDateKey(date);
            in = SlashCount(date) >= 2 && day >= range.from && day <= range.to;
        } else {
            const double value = LeadingNumber(kv.starts_with("KV") ? kv.substr(2) : kv);
            in = value >= static_cast<double>(range.from) && value <= static_cast<double>(range.to);
        }
        if (in) chosen.push_back(kv);
    }
    return chosen;
}

void DeleteApplicationBlock(const std::vector<std::string>& kvNumbers)
{
    std::set<std::string> gone;
    for (const std::string& kv : kvNumbers) gone.insert(UpperKey(kv));
    const auto files = SavedApplicationFiles();
    const StoreWriteLock lock(std::vector<StoreFile>(files.begin(), files.end()));
    std::vector<FileChange> changes;
    for (size_t i = 0; i < kApplicationFileCount; ++i) {
        if (i == kVaz && !StoreFileExists(files[i])) continue;
        const StoreContent content(files[i], ReadStoreBytes(files[i]), kApplicationFiles[i].savedFields);
        changes.push_back(
            {files[i], content.Changed([&](const Record& r) { return gone.count(UpperKey(FieldText(r, 1))) > 0; })});
    }
    ReplaceTogether(changes);
}

// ---- Undo -------------------------------------------------------------------------------

void RestoreDeletedApplications()
{
    const auto store = SavedApplicationFiles();
    std::array<StoreFile, kApplicationFileCount> backups;
    for (size_t i = 0; i < kApplicationFileCount; ++i)
        backups[i] = TempFile(kApplicationFiles[i].backup, std::string("Backup of ") + kApplicationFiles[i].name);
    // Applications saved since the backup, by anyone, are in the newest files and stay.
    const StoreWriteLock lock(std::vector<StoreFile>(store.begin(), store.end()));

    std::set<std::string> present;
    const std::optional<Records> current = ReadStoreRecordsIfAny(store[kKva1], kIdentityFields);
    if (current)
        for (const Record& r : *current) present.insert(UpperKey(FieldText(r, 1)));
    std::set<std::string> missing;
    for (const Record& r : ReadStoreRecords(backups[kKva1], kIdentityFields)) {
        const std::string key = UpperKey(FieldText(r, 1));
        if (!present.count(key)) missing.insert(key);
    }
    if (missing.empty()) return;

    std::vector<FileChange> changes;
    for (size_t i = 0; i < kApplicationFileCount; ++i) {
        const size_t fields = kApplicationFiles[i].savedFields;
        if (!StoreFileExists(backups[i])) continue; // no backup of "vaz.txt": it did not exist
        // The records come back as the backup holds them.
        const StoreContent saved(backups[i], ReadStoreBytes(backups[i]), fields);
        const auto restored = [&](const Record& r) { return missing.count(UpperKey(FieldText(r, 1))) > 0; };
        if (std::none_of(saved.List().begin(), saved.List().end(), restored)) continue;
        const std::string added = saved.Changed([&](const Record& r) { return !restored(r); });
        const std::string now = StoreFileExists(store[i]) ? ReadStoreBytes(store[i]) : std::string();
        changes.push_back({store[i], AppendedText(store[i], now, added, fields)});
    }
    ReplaceTogether(changes);
}

} // namespace orvex

namespace orvex {
bool ApplicationNumberSaved(const std::string& kvNumber)
{
    try {
        const auto files = SavedApplicationFiles();
        const std::optional<Records> records = ReadStoreRecordsIfAny(files[kKva1], kIdentityFields);
        if (records)
            for (const Record& r : *records)
                if (EqualNoCase(FieldText(r, 1), kvNumber)) return true;
    } catch (const DatabaseFileError&) {
    }
    return false;
}
} // namespace orvex
