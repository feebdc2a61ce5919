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
        throw DatabaseFileError("Error in trying to open " + folderText + " file " + fileName + " (" + role + ")" +
                                vbCrLf + "No folder is set for " + settingName + " in Defaults.txt.");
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

bool StoreFileExists(const StoreFile& file)
{
    const std::optional<bool> exists = ExistenceOf(file.path);
    if (!exists)
        throw DatabaseFileError("Error in trying to open " + Title(file) + vbCrLf +
                                "Whether the file exists could not be checked: " + file.path.string());
    return *exists;
}

std::string ReadStoreBytes(const StoreFile& file)
{
    try {
        return ReadWholeFile(file.path);
    } catch (const FileOpenError& e) {
        throw DatabaseFileError(e.PermissionDenied() ? ReadDeniedMessage(file) : OpenFailedMessage(file));
    }
}

Records ReadStoreRecords(const StoreFile& file, size_t fieldCount)
{
    return ParseStoreRecords(file, ReadStoreBytes(file), fieldCount);
}

Records ParseStoreRecords(const StoreFile& file, const std::string& bytes, size_t fieldCount)
{
    RecordReader reader(bytes, file.path);
    Records records;
    try {
        while (!reader.AtEnd()) records.push_back(reader.ReadRecord(fieldCount));
    } catch (const RecordError& e) {
        throw DatabaseFileError(ReadFailedMessage(file, "Line " + std::to_string(e.line) + ": " + e.problem + "."));
    }
    return records;
}

std::optional<Records> ReadStoreRecordsIfAny(const StoreFile& file, size_t fieldCount)
{
    if (!StoreFileExists(file)) return std::nullopt;
    return ReadStoreRecords(file, fieldCount);
}

std::string StoreLine(const std::vector<std::string>& fields) { return StoreRecord(fields) + "\r\n"; }

std::string StoreText(const Records& records)
{
    std::string text;
    for (const Record& record : records) {
        std::vector<std::string> fields;
        fields.reserve(record.size());
        for (const Field& field : record) fields.push_back(field.text);
        text += StoreLine(fields);
    }
    return text;
}

std::string AppendedText(const StoreFile& file, const std::string& existing, const std::string& lines,
                         size_t fieldCount, int headerLines)
{
    // Where the last record ends: after its last field, not after what follows it. A
    // blank line, blanks, end-of-file marks or a comma after the last field are passed
    // over at the end of a file, but between two records they are read as fields.
    RecordReader reader(existing, file.path);
    size_t end = 0;
    try {
        for (int i = 0; i < headerLines && !reader.AtEndStrict(); ++i) {
            reader.ReadLine();
            end = reader.Position();
        }
        std::vector<FieldSpan> spans;
        while (!reader.AtEnd()) {
            reader.ReadRecordSpans(fieldCount, spans);
            const FieldSpan& last = spans.back();
            end = last.offset + last.length + (last.quoted ? 1 : 0);
        }
    } catch (const RecordError& e) {
        // Records added after what the readers cannot read would never be read either.
        throw DatabaseFileError(ReadFailedMessage(file, "Line " + std::to_string(e.line) + ": " + e.problem + "."));
    }
    std::string text = existing.substr(0, end);
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += "\r\n";
    return text + lines;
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
