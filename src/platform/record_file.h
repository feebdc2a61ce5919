// The program's text files: reading records field by field (list input) or line by
// line, and writing lines and records (store form and write form), CR LF after each.
//
// Record encoding: fields are separated by commas; a quoted field runs to its closing
// double quote and may hold line breaks but never a double quote; a bare field runs to
// the next comma or line end; a line break separates fields like a comma. Readers read
// a fixed number of fields per record, so the files carry no record boundaries of their own.
// The writers put a line break only into a field said to keep them (the job comments),
// whose every reader and deleter reads records whole: any other value read line by line
// would come apart.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace orvex {

// A file that cannot be opened (missing, a folder, no access).
class FileOpenError : public std::runtime_error {
public:
    FileOpenError(const std::filesystem::path& file, const std::string& why, int error = 0);
    std::filesystem::path file;
    std::string why; // the reason alone, without the file's name
    int error = 0;   // the system's error number, where the system gave one
    // This user may not open the file (as opposed to a file that is not there).
    bool PermissionDenied() const;
};

// A file of a folder in which a change of several files was cut off half way and could
// not be finished or undone before the read (this user may not change the folder, or
// another user holds it beyond the wait): nothing of the file is read, since it may be
// half of that change. `why` tells the user so.
class UnfinishedChangeError : public FileOpenError {
public:
    using FileOpenError::FileOpenError;
};

// A record that cannot be read: the file ends inside it, or a field is not what the
// reader needs. Names the file and the line.
class RecordError : public std::runtime_error {
public:
    RecordError(const std::filesystem::path& file, int line, const std::string& problem);
    std::filesystem::path file;
    int line;
    std::string problem;
};

// A write, flush, close or rename that failed.
class FileWriteError : public std::runtime_error {
public:
    FileWriteError(const std::filesystem::path& file, const std::string& why);
    std::filesystem::path file;
    // After a failed change of several files together: the files that could not be put
    // back as they were, each with where its old version is kept; empty when every file
    // is as it was (or the write changed a single file).
    std::string notPutBack;

protected:
    // A failure met on the way to a write, told whole in `text` (a reader's, which writes
    // nothing).
    struct WholeText {};
    FileWriteError(const std::filesystem::path& file, const std::string& text, WholeText);
};

struct Field {
    std::string text;
    bool quoted = false;
    int line = 0; // where the field starts, from 1
};

// A field as a place in the reader's text, for readers that keep the text itself
// instead of a copy of every field.
struct FieldSpan {
    size_t offset = 0;
    size_t length = 0;
    bool quoted = false;
    int line = 0;
};

// Reads a whole file at once (nothing stays open) and hands out fields and lines.
class RecordReader {
public:
    // Throws FileOpenError when the file cannot be read.
    explicit RecordReader(const std::filesystem::path& file);
    // A reader over text already in memory (`name` appears in errors).
    RecordReader(std::string content, const std::filesystem::path& name);

    // Nothing but blank space and line breaks is left.
    bool AtEnd() const;
    // Not one byte is left.
    bool AtEndStrict() const { return pos_ >= data_.size(); }

    // List input: the next field. Throws RecordError at the end of the file or inside
    // an unterminated quoted field.
    Field ReadField();
    // `count` fields; the file ending before the last one is a RecordError.
    std::vector<Field> ReadRecord(size_t count);
    // A record of a file that holds one record a line: `count` fields, as ReadRecord reads
    // them, all on the line of the first (a quoted field may run over a line break). A
    // line short of a field, an empty line and a line with a field more are RecordErrors
    // naming that line, where list input would take fields of the next line or leave one
    // to it. A comma after the last field is passed over at the end of the file.
    std::vector<Field> ReadLineRecord(size_t count);
    // The same as places in Content(), written into `fields` (resized to `count`).
    FieldSpan ReadFieldSpan();
    void ReadRecordSpans(size_t count, std::vector<FieldSpan>& fields);
    const std::string& Content() const { return data_; }
    // Hands the whole text over (spans read before stay valid in it); nothing is left to read.
    std::string ReleaseContent();
    // Line input: the rest of the current line without its line break (CR, LF or CR LF).
    // Throws RecordError at the end of the file.
    std::string ReadLine();

    // The next field, converted; failures are RecordErrors naming the line.
    std::string Text();
    double Number();  // strict: the whole field must be a number, empty fails
    long Integer();   // strict number rounded to a whole number, halves to even
    double Lenient(); // the field's leading number, 0 when none; too large a one fails
    double Stored();  // a number as a whole, or blanks alone for 0 (StoredNumber); else fails
    bool Truth();     // "True"/"False" in any case, or a number

    // The same conversions of a field already read.
    double NumberOf(const Field& field) const;
    long IntegerOf(const Field& field) const;
    double LenientOf(const Field& field) const;
    double StoredOf(const Field& field) const;
    bool TruthOf(const Field& field) const;

    int Line() const { return line_; }
    // The byte the next read starts at.
    size_t Position() const { return pos_; }
    const std::filesystem::path& File() const { return file_; }
    [[noreturn]] void Fail(int line, const std::string& problem) const;

private:
    void SkipLineBreak();
    std::string data_;
    std::filesystem::path file_;
    size_t pos_ = 0;
    int line_ = 1;
};

// Reads a whole file as bytes; throws FileOpenError. A change of several files cut off in
// its folder is finished or undone first (SettleUnfinishedChange in folder_lock.h), so no
// reader of a shared folder reads one file of half a change; where that cannot be done,
// throws UnfinishedChangeError. In a folder this process watches rather than locks (see
// FolderLock), the read is confirmed to be of one moment with the hold's other reads.
std::string ReadWholeFile(const std::filesystem::path& file);
// The bytes as they stand, nothing settled first: for the code that settles a change.
std::string ReadWholeFileAsItStands(const std::filesystem::path& file);
// The lines of a file without their line breaks (CR, LF or CR LF); throws FileOpenError.
std::vector<std::string> ReadAllLines(const std::filesystem::path& file);

// A text written into a field that keeps line breaks (the job comments): a double quote
// would end the field early for every later reader, so it becomes a single quote.
std::string SafeText(const std::string& text);
// A text as the writers put it into any other field, and into a settings line: a double
// quote becomes a single quote and each line break (CR LF, CR or LF) one blank, since a
// value across two lines is half a record, or a settings line no reader takes. A save that
// first looks its key up looks up this form of it, the form the record will hold.
std::string WrittenText(const std::string& text);
// The text with each line break (CR LF, CR or LF) one blank, as every writer of a line of a
// list or settings file puts a value.
std::string LineBreaksAsBlanks(const std::string& text);
// Whether a key field read from a record (`stored`) is `key` as a save would write it:
// both in their written form, letter case aside. A key typed with a double quote thus
// finds the record it was saved as.
bool SameKey(const std::string& stored, const std::string& key);

// Store form: every field in double quotes, numbers included: "a","1.5","True". Fields are
// written as WrittenText gives them, but for field `keepsBreaks` (from 0), written as
// SafeText gives it.
std::string StoreRecord(const std::vector<std::string>& fields, std::optional<size_t> keepsBreaks = std::nullopt);
// The same, field i keeping its line breaks where `keepsBreaks(i)`: a text as its file
// already holds it (a structure's comments, kept by another system too), which every
// reader and deleter of a store file reads whole, so nothing of it is lost in a rewrite.
std::string StoreRecordKeeping(const std::vector<std::string>& fields, const std::function<bool(size_t)>& keepsBreaks);

// Write form: texts in double quotes, numbers bare in their shortest general form.
struct WriteField {
    WriteField(const char* text) : value(std::string(text)) {}
    WriteField(std::string text) : value(std::move(text)) {}
    WriteField(double number) : value(number) {}
    WriteField(int number) : value(static_cast<double>(number)) {}
    WriteField(long number) : value(static_cast<double>(number)) {}
    // A number already turned into text by the caller's own format, written bare.
    static WriteField Bare(std::string text);
    std::variant<std::string, double> value;
    bool bare = false;
};
// The files of this form (the analysis log, the solver's and envelope files) are the
// program's own and read record by record: a text keeps its line breaks (a structure's
// comments show as they were written), only a double quote is turned.
std::string WriteRecord(const std::vector<WriteField>& fields);

// Several users may share a folder (group-owned and group-writable): every file the
// program makes there gets the folder's rights, whatever the maker's umask. FolderShareBits
// are read and write for each class the folder lets write (its group, others); a new file
// is read and write for its owner, readable by all, with those bits, and takes the folder's
// group where the folder is group-writable and the maker is of that group.
unsigned FolderShareBits(const std::filesystem::path& folder);
unsigned SharedFileMode(const std::filesystem::path& folder);
// Gives `file`, just made in its folder, the folder's rights (SharedFileMode and group);
// through `fd` when the file is open. Nothing is changed where the file has them already.
void GiveFolderRights(const std::filesystem::path& file, int fd = -1);
// The same for a file whose mode and group the caller has just read (`mode`, `group`).
void GiveFolderRights(const std::filesystem::path& file, int fd, unsigned mode, unsigned group);

// What of a folder decides how files are made and replaced in it: its mode (file type
// bits included), owner and group. Nothing of it is known when the folder cannot be
// looked at.
struct FolderRights {
    bool known = false;
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
    bool IsFolder() const;
    // Read and write for each class the folder lets write (its group, others).
    unsigned ShareBits() const;
    // Only a file's owner may rename or remove it (the sticky bit), and this user is
    // neither the folder's owner nor the superuser: only here does whose a file is decide
    // whether it can be replaced.
    bool KeepsFilesToOwners() const;
};
// The rights of `folder` (the current folder for an empty path), and whether this user may
// add and remove files in it. They cannot differ from one file to the next: while a
// FolderRightsRun lives each is read once per folder, and else each time it is asked for.
FolderRights RightsOf(const std::filesystem::path& folder);
bool FolderWritable(const std::filesystem::path& folder);
// The user this process acts as (read once while a FolderRightsRun lives).
unsigned EffectiveUser();
// Held for the length of an analysis run, whose hundreds of files are made in folders
// whose rights stay as they were when the run began: what RightsOf, FolderWritable and
// EffectiveUser answer is read once and kept until the run ends. Runs may nest.
class FolderRightsRun {
public:
    FolderRightsRun();
    ~FolderRightsRun();
    FolderRightsRun(const FolderRightsRun&) = delete;
    FolderRightsRun& operator=(const FolderRightsRun&) = delete;
};

// A text file open for writing. Registered as open until closed, so CloseAllOpenFiles
// can close it; closed by its destructor otherwise. Lines end with CR LF.
class TextFileWriter {
public:
    // CreateNew fails (FileOpenError with EEXIST) when the file exists already. A file
    // made by the writer gets its folder's rights (GiveFolderRights).
    enum Mode { Create, Append, CreateNew };
    // Throws FileOpenError.
    TextFileWriter(const std::filesystem::path& file, Mode mode = Create);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    void Write(const std::string& text);     // as it stands; throws FileWriteError
    void WriteLine(const std::string& line); // line + CR LF
    void WriteStore(const std::vector<std::string>& fields) { WriteLine(StoreRecord(fields)); }
    void WriteRecordLine(const std::vector<WriteField>& fields) { WriteLine(WriteRecord(fields)); }
    // Flushes to the disk; throws FileWriteError.
    void Flush(bool toDisk = false);
    // Flushes and closes; throws FileWriteError. Closing twice is harmless.
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    const std::filesystem::path& Path() const { return path_; }
    // The file its errors name: a temporary file that will replace `target` names the
    // target, the file the user knows.
    void NameInErrors(const std::filesystem::path& target) { shown_ = target; }

private:
    friend void CloseAllOpenFiles();
    void CloseQuietly();
    std::filesystem::path path_;
    std::filesystem::path shown_;
    std::FILE* file_ = nullptr;
};

// Closes every file the program holds open for writing (the analysis log included), as
// the database error box does before it speaks.
void CloseAllOpenFiles();
// How many files are open for writing now.
size_t OpenFileCount();

// Test hook: when set and it answers true for a file, writing to that file fails as a
// full disk would. Also consulted before each rename of a replacement.
void SetWriteFault(std::function<bool(const std::filesystem::path&)> fails);
// Test hook: when set and it answers true for a file, reading it whole (ReadWholeFile,
// the file readers) fails with FileOpenError as a file without access would.
void SetReadFault(std::function<bool(const std::filesystem::path&)> fails);

} // namespace orvex
