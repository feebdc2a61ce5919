#include "store/database_files.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/settings.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unistd.h>

namespace orvex {

namespace {

StoreFile FileInFolder(const std::string& folderSetting, const std::string& settingName, const std::string& folderText,
                       const std::string& fileName, const std::string& role)
{
    StoreFile file{{}, fileName, role, folderText + " file"};
    try {
        file.path = FileIn(folderSetting, fileName, settingName);
    } catch (const EmptySettingError&) {
        throw DatabaseFileError(
            "Error in trying to open " + folderText + " file " + fileName + " (" + role + ")" + vbCrLf +
            "The file cannot be found: " + NoFolderSetText(folderText + " folder", settingName) + ".");
    }
    return file;
}

std::string Title(const StoreFile& file) { return file.kind + " " + file.name + " (" + file.role + ")"; }

} // namespace

StoreFile DatabaseFile(const std::string& fileName, const std::string& role)
{
    return FileInFolder(gDefaults.DataDirectory, "DataDirectory", "database", fileName, role);
}

StoreFile DatabaseFile(const std::string& baseName, const std::string& fixedBase, const std::string& role)
{
    const std::string base = TrimSpacesAndTabs(baseName).empty() ? fixedBase : baseName;
    return DatabaseFile(base + ".txt", role);
}

StoreFile TempFile(const std::string& fileName, const std::string& role)
{
    StoreFile file = FileInFolder(gDefaults.TempDir, "TempDir", "temporary", fileName, role);
    file.shared = false;
    return file;
}

std::string OpenFailedMessage(const StoreFile& file)
{
    return "Error in trying to open " + Title(file) + vbCrLf + "The file may not exist or it is being edited.";
}

std::string ReadDeniedMessage(const StoreFile& file)
{
    return "Error in trying to open " + Title(file) + vbCrLf +
           "Permission to read the file was denied: " + file.path.string();
}

std::string ReadFailedMessage(const StoreFile& file, const std::string& detail)
{
    return "Error in reading " + Title(file) + vbCrLf + "The file may be corrupted." + vbCrLf + detail;
}

std::string WriteFailedMessage(const StoreFile& file, const std::string& detail)
{
    return "Error in writing " + Title(file) + vbCrLf + detail + vbCrLf + "Nothing has been changed.";
}

std::string UnfinishedChangeMessage(const StoreFile& file, const UnfinishedChangeError& e)
{
    return "Error in trying to open " + Title(file) + vbCrLf + e.why;
}

bool StoreFileExists(const StoreFile& file)
{
    // A file that a change cut off half way made or removed is there or not as the whole
    // change has it, as its contents are.
    if (file.shared) {
        try {
            SettleUnfinishedChange(file.path.parent_path());
        } catch (const UnfinishedChangeError& e) {
            throw DatabaseFileError(UnfinishedChangeMessage(file, e));
        }
    }
    const std::optional<bool> exists = ExistenceOf(file.path);
    if (!exists)
        throw DatabaseFileError("Error in trying to open " + Title(file) + vbCrLf +
                                "Whether the file exists could not be checked: " + file.path.string());
    if (file.shared && WatchingReads()) {
        // Whether it is there is read as its bytes are, of one moment with the others.
        try {
            ConfirmReadOfOneMoment(file.path, *exists ? StampOf(file.path) : std::nullopt);
        } catch (const UnfinishedChangeError& e) {
            throw DatabaseFileError(UnfinishedChangeMessage(file, e));
        }
    }
    return *exists;
}

std::string ReadStoreBytes(const StoreFile& file)
{
    try {
        return ReadWholeFile(file.path);
    } catch (const UnfinishedChangeError& e) {
        throw DatabaseFileError(UnfinishedChangeMessage(file, e));
    } catch (const FileOpenError& e) {
        throw DatabaseFileError(e.PermissionDenied() ? ReadDeniedMessage(file) : OpenFailedMessage(file));
    }
}

Records ReadStoreRecords(const StoreFile& file, size_t fieldCount)
{
    return ParseStoreRecords(file, ReadStoreBytes(file), fieldCount);
}

namespace {
// A record the readers refuse, as the file's reading error.
DatabaseFileError UnreadableRecord(const StoreFile& file, const RecordError& e)
{
    return DatabaseFileError(ReadFailedMessage(file, "Line " + std::to_string(e.line) + ": " + e.problem + "."));
}
} // namespace

Records ParseStoreRecords(const StoreFile& file, const std::string& bytes, size_t fieldCount)
{
    RecordReader reader(bytes, file.path);
    Records records;
    try {
        while (!reader.AtEnd()) records.push_back(reader.ReadRecord(fieldCount));
    } catch (const RecordError& e) {
        throw UnreadableRecord(file, e);
    }
    return records;
}

Records ParseStoreLineRecords(const StoreFile& file, const std::string& bytes, size_t fieldCount, int headerLines)
{
    RecordReader reader(bytes, file.path);
    Records records;
    try {
        for (int i = 0; i < headerLines && !reader.AtEndStrict(); ++i) reader.ReadLine();
        while (!reader.AtEnd()) records.push_back(reader.ReadLineRecord(fieldCount));
    } catch (const RecordError& e) {
        throw UnreadableRecord(file, e);
    }
    return records;
}

Records ReadStoreLineRecords(const StoreFile& file, size_t fieldCount)
{
    return ParseStoreLineRecords(file, ReadStoreBytes(file), fieldCount);
}

std::optional<Records> ReadStoreRecordsIfAny(const StoreFile& file, size_t fieldCount)
{
    if (!StoreFileExists(file)) return std::nullopt;
    return ReadStoreRecords(file, fieldCount);
}

std::string StoreLine(const std::vector<std::string>& fields, std::optional<size_t> keepsBreaks)
{
    return StoreRecord(fields, keepsBreaks) + "\r\n";
}

namespace {

std::vector<std::string> TextsOf(const Record& record)
{
    std::vector<std::string> texts;
    texts.reserve(record.size());
    for (const Field& field : record) texts.push_back(field.text);
    return texts;
}

} // namespace

std::string StoreText(const Records& records)
{
    std::string text;
    for (const Record& record : records) text += StoreLine(TextsOf(record));
    return text;
}

namespace {

// What the readers take for the end of a file when nothing else follows.
bool PassedOverAtTheEnd(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1a'; });
}

// `piece` after `text`: a CR ending `text` and an LF beginning `piece`, which stood apart,
// would be read as one line break; the CR gets its own LF.
void Join(std::string& text, std::string_view piece)
{
    if (!text.empty() && text.back() == '\r' && !piece.empty() && piece.front() == '\n') text += '\n';
    text += piece;
}

} // namespace

StoreContent::StoreContent(const StoreFile& file, std::string text, size_t fieldCount, int headerLines)
    : file_(file), fieldCount_(fieldCount), headerLines_(headerLines)
{
    RecordReader reader(std::move(text), file_.path);
    try {
        for (int i = 0; i < headerLines && !reader.AtEndStrict(); ++i) header_.push_back(reader.ReadLine());
        headerEnd_ = reader.Position();
        std::vector<FieldSpan> spans;
        while (!reader.AtEnd()) {
            const size_t start = reader.Position();
            reader.ReadRecordSpans(fieldCount, spans);
            Record record;
            record.reserve(spans.size());
            for (const FieldSpan& span : spans)
                record.push_back({reader.Content().substr(span.offset, span.length), span.quoted, span.line});
            // A record ends after its last field: blanks or text after a closing quote, and
            // the break or comma after it, are the readers' to pass over.
            const FieldSpan& last = spans.back();
            places_.emplace_back(start, last.offset + last.length + (last.quoted ? 1 : 0));
            records_.push_back(std::move(record));
        }
    } catch (const RecordError& e) {
        throw UnreadableRecord(file_, e);
    }
    text_ = reader.ReleaseContent();
}

std::string StoreContent::Changed(const std::function<bool(const Record&)>& removed, const std::string& added) const
{
    std::vector<UpdatedRecord> kept;
    for (size_t i = 0; i < records_.size(); ++i)
        if (!removed || !removed(records_[i])) kept.push_back({i, TextsOf(records_[i])});
    return Composed(kept, added);
}

std::string StoreContent::Updated(const std::vector<UpdatedRecord>& records) const { return Composed(records, {}); }

std::vector<UpdatedRecord> StoreContent::AsRead() const
{
    std::vector<UpdatedRecord> records;
    records.reserve(records_.size());
    for (size_t i = 0; i < records_.size(); ++i) records.push_back({i, TextsOf(records_[i])});
    return records;
}

std::string StoreContent::Edited(const std::function<void(std::vector<std::string>& texts)>& edit) const
{
    std::vector<UpdatedRecord> records = AsRead();
    for (UpdatedRecord& record : records) edit(record.texts);
    return Updated(records);
}

std::string StoreContent::Composed(const std::vector<UpdatedRecord>& records, const std::string& added) const
{
    for (const UpdatedRecord& record : records)
        if (record.texts.size() != fieldCount_ || (record.from && *record.from >= records_.size()))
            throw std::logic_error("a changed record of " + file_.name + " that is not one of its records");
    // A record read keeps its bytes while its texts are those it was read with.
    std::vector<bool> stood(records.size());
    for (size_t k = 0; k < records.size(); ++k) {
        const UpdatedRecord& record = records[k];
        const Record* read = record.from ? &records_[*record.from] : nullptr;
        stood[k] = read && std::equal(record.texts.begin(), record.texts.end(), read->begin(), read->end(),
                                      [](const std::string& text, const Field& field) { return text == field.text; });
    }
    const auto asItStood = [&](size_t k) { return static_cast<bool>(stood[k]); };
    bool same = added.empty() && records.size() == records_.size();
    for (size_t k = 0; same && k < records.size(); ++k) same = records[k].from == k && asItStood(k);
    if (same) return text_;
    if ((!added.empty() || !records.empty()) && header_.size() < static_cast<size_t>(headerLines_))
        throw DatabaseFileError(WriteFailedMessage(file_, "Line " + std::to_string(header_.size() + 1) +
                                                              ": the file ends before its header lines do; records "
                                                              "added there would be taken for header lines."));

    // Records of nothing but blank fields that would stand last are taken for the end of
    // the file and lost; in the store form their texts stay.
    size_t storeFormFrom = records.size();
    while (added.empty() && storeFormFrom > 0 && asItStood(storeFormFrom - 1)) {
        const auto [start, end] = places_[*records[storeFormFrom - 1].from];
        if (!PassedOverAtTheEnd(std::string_view(text_).substr(start, end - start))) break;
        --storeFormFrom;
    }

    // The texts with line breaks the file holds, field by field: a new or edited record
    // that takes one (a route's number copied into a record of its own) writes it as the
    // file holds it, so it reads back as its neighbours do.
    std::vector<std::set<std::string>> heldAcrossLines(fieldCount_);
    for (const Record& record : records_)
        for (size_t i = 0; i < record.size() && i < fieldCount_; ++i)
            if (record[i].text.find_first_of("\r\n") != std::string::npos) heldAcrossLines[i].insert(record[i].text);

    std::string text = text_.substr(0, headerEnd_);
    if (!text.empty() && text.back() != '\n' && text.back() != '\r' && (!records.empty() || !added.empty()))
        text += "\r\n";
    for (size_t k = 0; k < records.size(); ++k) {
        if (k >= storeFormFrom || !asItStood(k)) {
            // A field the edit left as read, or a text the file holds in that field, keeps
            // its line breaks, so an edit of one field loses nothing of the others; a text
            // new to the file is written on one line.
            const Record* read = records[k].from ? &records_[*records[k].from] : nullptr;
            const std::vector<std::string>& texts = records[k].texts;
            Join(text, StoreRecordKeeping(texts, [&](size_t i) {
                           return (read && i < read->size() && (*read)[i].text == texts[i]) ||
                                  (i < fieldCount_ && heldAcrossLines[i].count(texts[i]) > 0);
                       }) + "\r\n");
            continue;
        }
        const size_t i = *records[k].from;
        const auto [start, end] = places_[i];
        Join(text, std::string_view(text_).substr(start, end - start));
        // What stood between it and the next record it keeps (a comma or a line break, and
        // what the readers pass over before it), also before that record edited.
        if (k + 1 < records.size() && records[k + 1].from == i + 1) text.append(text_, end, places_[i + 1].first - end);
        else if (k + 1 == records.size() && i + 1 == records_.size() && added.empty()) text.append(text_, end);
        else text += "\r\n";
    }
    Join(text, added);

    // The new text as its readers will take it: the records listed, then the ones added.
    std::vector<std::vector<std::string>> expected;
    expected.reserve(records.size());
    for (const UpdatedRecord& record : records) expected.push_back(record.texts);
    size_t read = 0;
    try {
        RecordReader newRecords(added, file_.path);
        while (!newRecords.AtEnd()) expected.push_back(TextsOf(newRecords.ReadRecord(fieldCount_)));
        RecordReader reader(text, file_.path);
        for (int i = 0; i < headerLines_ && !reader.AtEndStrict(); ++i) reader.ReadLine();
        while (!reader.AtEnd() && read < expected.size() && TextsOf(reader.ReadRecord(fieldCount_)) == expected[read])
            ++read;
        if (read == expected.size() && reader.AtEnd()) return text;
    } catch (const RecordError&) {
    }
    // Named by the line the user finds the record on now: a new record by the one it follows.
    std::string problem = "The new records would not read back as they were written.";
    if (read < records.size()) {
        size_t before = read;
        while (before > 0 && !records[before].from) --before;
        if (records[before].from) {
            const std::string line = "Line " + std::to_string(records_[*records[before].from].front().line) + ": ";
            if (before < read) problem = line + "a record to be written after it would not read back as meant.";
            else if (asItStood(read)) problem = line + "the record would not read back as it stands.";
            else problem = line + "the record would not read back as changed.";
        }
    }
    throw DatabaseFileError(WriteFailedMessage(file_, problem));
}

std::string AppendedText(const StoreFile& file, const std::string& existing, const std::string& lines,
                         size_t fieldCount, int headerLines)
{
    return StoreContent(file, existing, fieldCount, headerLines).Changed({}, lines);
}

std::string FieldText(const Record& record, size_t number)
{
    return number >= 1 && number <= record.size() ? record[number - 1].text : std::string();
}

long WholeNumberOf(const StoreFile& file, const Field& field)
{
    const std::optional<double> number = StrictNumber(field.text);
    if (!number || !(*number > -2147483648.5 && *number < 2147483647.5))
        throw DatabaseFileError(ReadFailedMessage(file, "Line " + std::to_string(field.line) + ": \"" + field.text +
                                                            "\" is not a whole number."));
    return static_cast<long>(RoundHalfEven(*number));
}

double StoredNumberOf(const StoreFile& file, const Field& field)
{
    const std::string line = "Line " + std::to_string(field.line) + ": ";
    try {
        // A number too large to hold is said so, as the readers always said it.
        (void)Val(field.text);
    } catch (const NumberOverflow& e) {
        throw DatabaseFileError(ReadFailedMessage(file, line + e.what()));
    }
    const std::optional<double> number = StoredNumber(field.text);
    if (!number) throw DatabaseFileError(ReadFailedMessage(file, line + "\"" + field.text + "\" is not a number."));
    return *number;
}

double StoredNumberOf(const StoreFile& file, const Record& record, size_t number)
{
    if (number < 1 || number > record.size()) return 0.0;
    return StoredNumberOf(file, record[number - 1]);
}

void ReportSkippedRecords(const std::string& heading, const std::vector<std::string>& records)
{
    if (records.empty()) return;
    std::string text = heading;
    for (const std::string& record : records) text += vbCrLf + ("    " + record);
    MsgBox(text, vbExclamation + vbOKOnly);
}

// ---- Changing several files together ---------------------------------------------------

namespace {

// The locks of the folders of `files` (the shared ones), one a folder, always taken in
// the same order, so two writers that need the same two folders never wait for each
// other. The last taken stands last.
std::vector<std::unique_ptr<FolderLock>> LockFolders(const std::vector<StoreFile>& files, LockKind kind)
{
    std::vector<std::pair<std::filesystem::path, const StoreFile*>> folders;
    for (const StoreFile& file : files) {
        if (!file.shared) continue;
        std::filesystem::path folder = file.path.parent_path();
        if (folder.empty()) folder = ".";
        const bool known =
            std::any_of(folders.begin(), folders.end(), [&](const auto& f) { return f.first == folder; });
        if (!known) folders.emplace_back(folder, &file);
    }
    std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A failure while reading is said as a read's failure: nothing was to be changed.
    const auto failed = [kind](const StoreFile& file, const std::string& detail) {
        if (kind == LockKind::Write) return DatabaseFileError(WriteFailedMessage(file, detail));
        return DatabaseFileError("Error in reading " + Title(file) + vbCrLf + detail);
    };
    std::vector<std::unique_ptr<FolderLock>> locks;
    for (const auto& [folder, file] : folders) {
        // A reader kept out by a change cut off there is told so, not only that the folder is busy.
        if (kind == LockKind::Read) {
            try {
                SettleUnfinishedChange(folder);
            } catch (const UnfinishedChangeError& e) {
                throw DatabaseFileError(UnfinishedChangeMessage(*file, e));
            }
        }
        try {
            locks.push_back(std::make_unique<FolderLock>(folder, kind));
        } catch (const FolderBusyError& e) {
            throw failed(*file, "The database folder is being changed by " + HolderText(e.holder) + "." + vbCrLf +
                                    "Please try again in a moment.");
        } catch (const FileWriteError& e) {
            throw failed(*file, e.what());
        }
    }
    return locks;
}

void LetGo(std::vector<std::unique_ptr<FolderLock>>& locks)
{
    while (!locks.empty()) locks.pop_back(); // the last taken is the first let go
}

} // namespace

StoreWriteLock::StoreWriteLock(const StoreFile& file) : StoreWriteLock(std::vector<StoreFile>{file}) {}

StoreWriteLock::StoreWriteLock(const std::vector<StoreFile>& files) : locks_(LockFolders(files, LockKind::Write)) {}

StoreWriteLock::~StoreWriteLock() { LetGo(locks_); }

StoreReadLock::StoreReadLock(const StoreFile& file) : StoreReadLock(std::vector<StoreFile>{file}) {}

StoreReadLock::StoreReadLock(const std::vector<StoreFile>& files) : locks_(LockFolders(files, LockKind::Read)) {}

StoreReadLock::~StoreReadLock() { LetGo(locks_); }

void ReplaceTogether(const std::vector<FileChange>& changes)
{
    std::vector<StoreFile> changed;
    for (const FileChange& change : changes) changed.push_back(change.file);
    const StoreWriteLock lock(changed);

    // Every new content first, each in a finished file beside its target.
    std::vector<std::unique_ptr<AtomicFile>> files;
    for (const FileChange& change : changes) {
        try {
            files.push_back(std::make_unique<AtomicFile>(change.file.path));
            files.back()->Writer().Write(change.content);
            files.back()->Finish();
        } catch (const std::runtime_error& e) {
            throw DatabaseFileError(WriteFailedMessage(change.file, e.what()));
        }
    }

    std::vector<AtomicFile*> pointers;
    for (auto& file : files) pointers.push_back(file.get());
    try {
        CommitTogether(pointers);
    } catch (const FileWriteError& e) {
        const FileChange* failed = &changes.front();
        for (const FileChange& change : changes)
            if (change.file.path == e.file) failed = &change;
        const std::string detail = e.what();
        if (!e.notPutBack.empty()) {
            const std::string note = PutBackNote(e.notPutBack);
            throw DatabaseFileError("Error in writing " + Title(failed->file) + vbCrLf +
                                    detail.substr(0, detail.size() - note.size()) + vbCrLf + note);
        }
        throw DatabaseFileError(WriteFailedMessage(failed->file, detail));
    }
}

DatabaseFileError SavedMeanwhileError(const std::string& what)
{
    return DatabaseFileError(what + " has just been saved by another user." + vbCrLf +
                             "Nothing has been changed. Save again to be asked whether to overwrite it.");
}

void ReportStoreError(const std::string& message) { ShowDatabaseError(message, kCloseFilesOnly); }

void ReportStoreWarning(const std::string& message)
{
    CloseAllOpenFiles();
    MsgBox(message, vbExclamation + vbOKOnly);
}

} // namespace orvex
