/*
 * Reads text files whole, splits them into comma-separated fields or lines, and builds and writes
 * such records back. ReadWholeFile settles a half-done change in the folder before it takes the
 * bytes. RecordReader keeps those bytes and moves one position and one line count forward through
 * them, mostly by a FieldScanner made for the call, which ReadRecordOf also runs over a caller's
 * text. On the way out, StoreRecord and WriteRecord build a string, and TextFileWriter sends it
 * through a buffered stream listed in a shared registry until it is closed. Folder rights, kept
 * while a FolderRightsRun lives, decide the mode and group of a newly made file.
 */
#include "platform/record_file.h"

#include "platform/encoding.h"
#include "platform/file_stamp.h"
#include "platform/folder_lock.h"
#include "platform/record_fields.h"
#include "platform/vb_format.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

FileOpenError::FileOpenError(const std::filesystem::path& f, const std::string& why, int e)
    : std::runtime_error("Cannot open " + f.string() + ": " + why), file(f), why(why), error(e)
{
}

// An error number of 0, as for a folder or a read that broke off after the open, answers false
// here.
bool FileOpenError::PermissionDenied() const { return error == EACCES || error == EPERM; }

// The message shows the file's name without its folder; the full path stays in `file`.
RecordError::RecordError(const std::filesystem::path& f, int l, const std::string& p)
    : std::runtime_error(f.filename().string() + ", line " + std::to_string(l) + ": " + p), file(f), line(l), problem(p)
{
}

FileWriteError::FileWriteError(const std::filesystem::path& f, const std::string& why)
    : std::runtime_error("Cannot write " + f.string() + ": " + why), file(f)
{
}

// The empty WholeText tag tells this constructor from the one above, whose path and string are of
// the same types: here the text becomes the message with nothing put before it.
FileWriteError::FileWriteError(const std::filesystem::path& f, const std::string& text, WholeText)
    : std::runtime_error(text), file(f)
{
}

namespace {
// The hook lives inside a function so that it is built at first use, whatever the order in which
// other static objects start. An empty function means that no fault is set.
std::function<bool(const std::filesystem::path&)>& ReadFault()
{
    static std::function<bool(const std::filesystem::path&)> fault;
    return fault;
}
} // namespace

void SetReadFault(std::function<bool(const std::filesystem::path&)> fails) { ReadFault() = std::move(fails); }

namespace {
// The bytes of `file`; with `read`, also the stamp of the file the bytes came from, as it
// stood once they were read.
std::string ReadBytes(const std::filesystem::path& file, std::optional<FileStamp>* read)
{
    if (ReadFault() && ReadFault()(file)) throw FileOpenError(file, "access denied");
    // What the file is and how long comes from the open file, not from more looks at
    // its name: a route reads some files once for every structure.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // errno is copied at once, since building the message and the path may make calls that
        // change it.
        const int error = errno;
        throw FileOpenError(file, std::strerror(error), error);
    }
    // Closed however the read ends (a string that cannot grow throws too).
    const std::unique_ptr<const int, void (*)(const int*)> closer(&fd, [](const int* open) { ::close(*open); });
    struct stat status {};
    const bool known = fstat(fd, &status) == 0;
    // Opening a folder for reading succeeds on its own, so it is turned away here with a reason
    // the user can understand.
    if (known && S_ISDIR(status.st_mode)) throw FileOpenError(file, "it is a folder");
    // In blocks straight into the string: a database file runs to megabytes.
    std::string data;
    // The size is a hint that spares regrowing the string. The loop below runs until read gives 0,
    // so a file that is longer or shorter than its size said is still taken as it comes.
    if (known && S_ISREG(status.st_mode)) data.reserve(static_cast<size_t>(status.st_size));
    char block[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        // A signal may interrupt the call before a byte has come; nothing is lost then and the
        // same read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileOpenError(file, "read failed");
        if (n == 0) break;
        data.append(block, static_cast<size_t>(n));
    }
    // The stamp is taken through the descriptor, so it belongs to the file just read even if
    // another has been renamed over its name meanwhile.
    if (read) *read = StampOfOpenFile(fd);
    return data;
}
} // namespace

std::string ReadWholeFile(const std::filesystem::path& file)
{
    // Every reader of every file passes here, whichever form or list it serves.
    SettleUnfinishedChange(file.parent_path());
    // With no watched hold there is nothing to confirm, and the stamp is not asked for.
    if (!WatchingReads()) return ReadBytes(file, nullptr);
    // A folder watched instead of locked: the read is confirmed to be of one moment with
    // the others of its hold, a file found missing as well as one read.
    std::optional<FileStamp> read;
    std::string data;
    try {
        data = ReadBytes(file, &read);
    } catch (const FileOpenError& e) {
        // A missing file is confirmed with no stamp, since its absence is also something the hold
        // has seen. Other failures to open say nothing of the file's state and go straight to the
        // caller.
        if (e.error == ENOENT) ConfirmReadOfOneMoment(file, std::nullopt);
        throw;
    }
    ConfirmReadOfOneMoment(file, read);
    return data;
}

std::string ReadWholeFileAsItStands(const std::filesystem::path& file) { return ReadBytes(file, nullptr); }

// The loop asks for not one byte left, so blank lines at the end are kept while a final line break
// adds no line: "a", CR LF, CR LF gives "a" and "". An empty file gives no lines.
std::vector<std::string> ReadAllLines(const std::filesystem::path& file)
{
    RecordReader reader(file);
    std::vector<std::string> lines;
    while (!reader.AtEndStrict()) lines.push_back(reader.ReadLine());
    return lines;
}

// ---- Reader -----------------------------------------------------------------------

RecordReader::RecordReader(const std::filesystem::path& file) : data_(ReadWholeFile(file)), file_(file) {}

RecordReader::RecordReader(std::string content, const std::filesystem::path& name)
    : data_(std::move(content)), file_(name)
{
}

// Looks ahead without moving the position. The byte 0x1a counts as blank here but not in a field,
// so a caller looping over records asks this before each one, or trailing blank lines would be
// read as empty fields.
bool RecordReader::AtEnd() const
{
    for (size_t i = pos_; i < data_.size(); ++i) {
        const char c = data_[i];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\x1a') return false;
    }
    return true;
}

void RecordReader::Fail(int line, const std::string& problem) const { throw RecordError(file_, line, problem); }

namespace {

// The list-input rules over a text, from `pos` on, counting lines in `line`: the one
// reading of fields that a whole file and a single record kept from one share.
class FieldScanner {
public:
    // `pos` and `line` are references to the owner's own counters: a scanner made for one call
    // leaves the reader standing where it stopped. The text and the path must outlive the scanner.
    FieldScanner(std::string_view data, size_t& pos, int& line, const std::filesystem::path& file)
        : data_(data), pos_(pos), line_(line), file_(file)
    {
    }

    [[noreturn]] void Fail(int line, const std::string& problem) const { throw RecordError(file_, line, problem); }

    // Takes one line break at most and counts it once: CR LF moves two bytes but one line, a lone
    // CR or LF one byte and one line. Anywhere else it does nothing.
    void SkipLineBreak()
    {
        if (pos_ < data_.size() && data_[pos_] == '\r') {
            ++pos_;
            if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
            ++line_;
        } else if (pos_ < data_.size() && data_[pos_] == '\n') {
            ++pos_;
            ++line_;
        }
    }

    // Splits off one field and the one delimiter after it, and gives its place in the text without
    // copying. From ` 12 ,"a,b" x,7` three calls give `12`, `a,b` and `7`. A delimiter met at once
    // is an empty field, so "a," followed by a line break holds two fields, the second empty.
    FieldSpan Field()
    {
        while (pos_ < data_.size() && (data_[pos_] == ' ' || data_[pos_] == '\t')) ++pos_;
        // Tested after the blanks are skipped: blanks alone at the end of the text are no field.
        if (pos_ >= data_.size()) Fail(line_, "the file ends where a field was expected");
        FieldSpan field;
        field.line = line_;
        if (data_[pos_] == '"') {
            field.quoted = true;
            // The very next double quote closes the field; a doubled one is no escape. In
            // `"a""b",` the field is `a`, and `"b"` is passed over with whatever else stands
            // before the comma.
            const size_t close = data_.find('"', pos_ + 1);
            if (close == std::string_view::npos)
                Fail(field.line, "a quoted field is not closed before the end of the file");
            field.offset = pos_ + 1;
            field.length = close - pos_ - 1;
            // Line feeds and lone CRs inside the field are line breaks.
            for (size_t i = field.offset; i < close; ++i)
                if (data_[i] == '\n' || (data_[i] == '\r' && (i + 1 >= close || data_[i + 1] != '\n'))) ++line_;
            pos_ = close + 1;
            // Anything between the closing quote and the delimiter is passed over.
            while (pos_ < data_.size() && data_[pos_] != ',' && data_[pos_] != '\r' && data_[pos_] != '\n') ++pos_;
        } else {
            const size_t start = pos_;
            while (pos_ < data_.size() && data_[pos_] != ',' && data_[pos_] != '\r' && data_[pos_] != '\n') ++pos_;
            // Blanks at the end of a bare field are cut, as those before it were skipped; a quoted
            // field keeps its own.
            size_t end = pos_;
            while (end > start && (data_[end - 1] == ' ' || data_[end - 1] == '\t')) --end;
            field.offset = start;
            field.length = end - start;
        }
        // One delimiter is used up and no more, so the next call starts right behind it.
        // ReadLineRecord relies on this when it looks at the byte before the position.
        if (pos_ < data_.size()) {
            if (data_[pos_] == ',') ++pos_;
            else SkipLineBreak();
        }
        return field;
    }

    // `count` fields, each handed to `take` with its number.
    template <class Take>
    void Record(size_t count, Take take)
    {
        const int startLine = line_;
        for (size_t i = 0; i < count; ++i) {
            // For the first field the check is left to Field(), whose message says that no field
            // was there at all. Later ones name the line the record began on: "a,b" read for 3
            // fields fails with 2 of 3 read, and "a," read for 2 fails with 1 of 2, its empty last
            // field not being counted.
            if (pos_ >= data_.size() && i > 0)
                Fail(startLine, "the file ends inside a record (" + std::to_string(i) + " of " + std::to_string(count) +
                                    " fields read)");
            take(i, Field());
        }
    }

private:
    std::string_view data_;
    size_t& pos_;
    int& line_;
    const std::filesystem::path& file_;
};

} // namespace

void RecordReader::SkipLineBreak() { FieldScanner(data_, pos_, line_, file_).SkipLineBreak(); }

FieldSpan RecordReader::ReadFieldSpan() { return FieldScanner(data_, pos_, line_, file_).Field(); }

Field RecordReader::ReadField()
{
    // A span is an offset into data_, which stays as it is while fields are read, so the copy can
    // be cut out afterwards.
    const FieldSpan span = ReadFieldSpan();
    return {data_.substr(span.offset, span.length), span.quoted, span.line};
}

void RecordReader::ReadRecordSpans(size_t count, std::vector<FieldSpan>& fields)
{
    // `fields` has its full size before the first field is read; after a RecordError the entries
    // not reached hold what they held before, or defaults.
    fields.resize(count);
    FieldScanner(data_, pos_, line_, file_).Record(count, [&](size_t i, const FieldSpan& span) { fields[i] = span; });
}

std::vector<Field> RecordReader::ReadRecord(size_t count)
{
    std::vector<FieldSpan> spans;
    ReadRecordSpans(count, spans);
    std::vector<Field> fields;
    fields.reserve(count);
    for (const FieldSpan& span : spans)
        fields.push_back({data_.substr(span.offset, span.length), span.quoted, span.line});
    return fields;
}

// Reads field by field and looks after each at how it ended: a comma must follow every field but
// the last. For 3 fields, the line "1,2" followed by "3" fails after its second field with 2 of 3,
// and the "3" is not taken from the next line.
std::vector<Field> RecordReader::ReadLineRecord(size_t count)
{
    std::vector<Field> fields;
    fields.reserve(count);
    int line = line_;
    const std::string whole = std::to_string(count);
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && pos_ >= data_.size())
            Fail(line, "the record is damaged: it holds " + std::to_string(i) + " of its " + whole + " fields");
        const FieldSpan span = ReadFieldSpan();
        // Until the first field is read this is the reader's current line; from here on errors
        // name the line where that field starts, even if a quoted field has run on over a line
        // break.
        if (i == 0) line = span.line;
        fields.push_back({data_.substr(span.offset, span.length), span.quoted, span.line});
        // The field ended at a comma, a line break or the end of the file.
        const bool comma = pos_ > 0 && data_[pos_ - 1] == ',';
        if (i + 1 < count && !comma) {
            // An unquoted first field of no length that ended without a comma means an empty line.
            // A one-field record never comes here: for it an empty line is one empty field.
            if (i == 0 && span.length == 0 && !span.quoted) Fail(line, "the line is empty where a record should stand");
            Fail(line, "the record is damaged: it holds " + std::to_string(i + 1) + " of its " + whole + " fields");
        }
        // AtEnd lets a comma after the last field pass when nothing but blanks follows it in the
        // whole file. The same comma with another record below it means a field too many.
        if (i + 1 == count && comma && !AtEnd())
            Fail(line, "the record is damaged: it holds more than its " + whole + " fields");
    }
    return fields;
}

// Only `count` fields are read, so `text` may run on past the record. Errors and fields carry line
// numbers of the whole file, because counting starts from `firstLine`.
void ReadRecordOf(std::string_view text, int firstLine, size_t count, std::vector<Field>& fields)
{
    // There is no file to name, so a RecordError from here has an empty path and the caller has to
    // know which file it read. It is static because the scanner keeps a reference to it.
    static const std::filesystem::path kNoName;
    size_t pos = 0;
    int line = firstLine;
    fields.resize(count);
    FieldScanner(text, pos, line, kNoName).Record(count, [&](size_t i, const FieldSpan& span) {
        Field& field = fields[i];
        // assign writes into the string's own memory where that is large enough, which saves an
        // allocation per field when many records are read into one vector.
        field.text.assign(text.data() + span.offset, span.length);
        field.quoted = span.quoted;
        field.line = span.line;
    });
}

std::string RecordReader::ReleaseContent()
{
    // The position is set before the move, while data_ still has its length. Spans stay right for
    // the new owner because they are offsets and not pointers.
    pos_ = data_.size();
    return std::move(data_);
}

// Commas and quotes mean nothing here, and blanks are kept. The position may stand inside a line
// after a field read, and then the rest of that line is given.
std::string RecordReader::ReadLine()
{
    if (pos_ >= data_.size()) Fail(line_, "the file ends where a line was expected");
    const size_t start = pos_;
    while (pos_ < data_.size() && data_[pos_] != '\r' && data_[pos_] != '\n') ++pos_;
    std::string line = data_.substr(start, pos_ - start);
    SkipLineBreak();
    return line;
}

double RecordReader::NumberOf(const Field& field) const
{
    const auto number = StrictNumber(field.text);
    if (!number) Fail(field.line, "\"" + field.text + "\" is not a number");
    return *number;
}

long RecordReader::IntegerOf(const Field& field) const
{
    // The range is tested after rounding, so 2147483647.4 passes as 2147483647 while 2147483647.5
    // rounds up and fails. 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = RoundHalfEven(NumberOf(field));
    // Written as a negated "inside the range" so that a value that is not a number fails too,
    // since each comparison with it is false.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        Fail(field.line, "\"" + field.text + "\" is too large a whole number");
    return static_cast<long>(rounded);
}

double RecordReader::LenientOf(const Field& field) const
{
    try {
        return Val(field.text);
    } catch (const NumberOverflow&) {
        // Fail never returns, which is why no value is returned after the catch.
        Fail(field.line, "\"" + field.text + "\" is too large a number");
    }
}

double RecordReader::StoredOf(const Field& field) const
{
    const auto number = StoredNumber(field.text);
    if (!number) Fail(field.line, "\"" + field.text + "\" is not a number");
    return *number;
}

bool RecordReader::TruthOf(const Field& field) const
{
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // free function.
    const auto truth = orvex::TruthOf(field.text);
    if (!truth) Fail(field.line, "\"" + field.text + "\" is neither True nor False");
    return *truth;
}

std::string RecordReader::Text() { return ReadField().text; }
double RecordReader::Number() { return NumberOf(ReadField()); }
long RecordReader::Integer() { return IntegerOf(ReadField()); }
double RecordReader::Lenient() { return LenientOf(ReadField()); }
double RecordReader::Stored() { return StoredOf(ReadField()); }
bool RecordReader::Truth() { return TruthOf(ReadField()); }

// ---- Record forms -----------------------------------------------------------------

std::string SafeText(const std::string& text)
{
    std::string safe = text;
    std::replace(safe.begin(), safe.end(), '"', '\'');
    return safe;
}

std::string LineBreaksAsBlanks(const std::string& text)
{
    std::string flat;
    flat.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // The LF of a CR LF is stepped over so that the pair gives one blank: "a", CR LF, "b",
            // LF, LF, "c" becomes "a b  c".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            flat += ' ';
        } else {
            flat += c;
        }
    }
    return flat;
}

std::string WrittenText(const std::string& text) { return SafeText(LineBreaksAsBlanks(text)); }

bool SameKey(const std::string& stored, const std::string& key)
{
    // The stored side is converted as well, since a quoted field on file may itself hold a line
    // break. A stored 12' pipe thus matches the typed key 12" PIPE.
    return EqualNoCase(WrittenText(stored), WrittenText(key));
}

std::string StoreRecord(const std::vector<std::string>& fields, std::optional<size_t> keepsBreaks)
{
    // An empty optional equals no index, so without the argument no field keeps its line breaks.
    return StoreRecordKeeping(fields, [keepsBreaks](size_t i) { return keepsBreaks == i; });
}

// Double quotes are replaced in either case, since one left inside would close the field early for
// the scanner. With {"a", "b", "c"} the result is "a","b","c" with no line break after it;
// WriteLine adds that.
std::string StoreRecordKeeping(const std::vector<std::string>& fields, const std::function<bool(size_t)>& keepsBreaks)
{
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        out += '"' + (keepsBreaks(i) ? SafeText(fields[i]) : WrittenText(fields[i])) + '"';
    }
    return out;
}

// The text gets neither quotes nor replacements in WriteRecord, so the caller must pass one
// without a comma, quote or line break, which would split the record.
WriteField WriteField::Bare(std::string text)
{
    WriteField field(std::move(text));
    field.bare = true;
    return field;
}

std::string WriteRecord(const std::vector<WriteField>& fields)
{
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        // The type held decides first: a double is written as a number whatever `bare` says, and
        // `bare` matters for texts alone. A text x"y, the number 1.5 and a bare 2.50 give
        // "x'y",1.5,2.50.
        if (const double* number = std::get_if<double>(&fields[i].value)) AppendShortestText(out, *number);
        else if (fields[i].bare) out += std::get<std::string>(fields[i].value);
        else out += '"' + SafeText(std::get<std::string>(fields[i].value)) + '"';
    }
    return out;
}

// ---- Writers and the registry of open files ------------------------------------------

namespace {
// Holds plain pointers and owns nothing: a writer enters itself once its file is open and leaves
// before it is gone. There is no lock around it.
std::set<TextFileWriter*>& OpenWriters()
{
    static std::set<TextFileWriter*> writers;
    return writers;
}
std::function<bool(const std::filesystem::path&)>& WriteFault()
{
    static std::function<bool(const std::filesystem::path&)> fault;
    return fault;
}
} // namespace

void SetWriteFault(std::function<bool(const std::filesystem::path&)> fails) { WriteFault() = std::move(fails); }

bool WriteFaultFor(const std::filesystem::path& file) { return WriteFault() && WriteFault()(file); }

namespace {
// What a FolderRightsRun keeps: each folder's rights and whether this user may write it,
// by the folder's path, and the user.
struct KeptRights {
    // How many FolderRightsRun objects live now; the other members are filled while this is above
    // 0 and emptied when it falls back to 0.
    int runs = 0;
    std::map<std::string, FolderRights> rights;
    std::map<std::string, bool> writable;
    std::optional<unsigned> user;
};
KeptRights& Kept()
{
    static KeptRights kept;
    return kept;
}
// An empty path stands for the current folder, but stat and access fail on an empty name, so it is
// looked up as ".". Two spellings of one folder are kept as two entries.
std::string FolderKey(const std::filesystem::path& folder) { return folder.empty() ? "." : folder.string(); }
} // namespace

FolderRightsRun::FolderRightsRun() { ++Kept().runs; }

FolderRightsRun::~FolderRightsRun()
{
    // An inner run that ends leaves the kept answers to the outer one; the last to end clears
    // them, so later calls ask the system again.
    if (--Kept().runs > 0) return;
    Kept().rights.clear();
    Kept().writable.clear();
    Kept().user.reset();
}

FolderRights RightsOf(const std::filesystem::path& folder)
{
    KeptRights& kept = Kept();
    const std::string key = FolderKey(folder);
    if (kept.runs > 0)
        if (const auto found = kept.rights.find(key); found != kept.rights.end()) return found->second;
    FolderRights rights;
    struct stat status {};
    if (stat(key.c_str(), &status) == 0)
        rights = {true, static_cast<unsigned>(status.st_mode), static_cast<unsigned>(status.st_uid),
                  static_cast<unsigned>(status.st_gid)};
    // A failed look is kept as well, as rights with `known` false, and is answered the same way
    // until the last run ends.
    if (kept.runs > 0) kept.rights.emplace(key, rights);
    return rights;
}

bool FolderWritable(const std::filesystem::path& folder)
{
    KeptRights& kept = Kept();
    const std::string key = FolderKey(folder);
    if (kept.runs > 0)
        if (const auto found = kept.writable.find(key); found != kept.writable.end()) return found->second;
    // Adding or removing a name in a folder needs write and search permission together.
    const bool writable = access(key.c_str(), W_OK | X_OK) == 0;
    if (kept.runs > 0) kept.writable.emplace(key, writable);
    return writable;
}

unsigned EffectiveUser()
{
    KeptRights& kept = Kept();
    // No test of `runs` is needed, since the user is stored only during a run and reset at its
    // end.
    if (kept.user) return *kept.user;
    const unsigned user = static_cast<unsigned>(geteuid());
    if (kept.runs > 0) kept.user = user;
    return user;
}

bool FolderRights::IsFolder() const { return known && S_ISDIR(mode); }

// A folder of mode 0775 lets its group write and gives 0060, so SharedFileMode makes 0664; 0777
// gives 0066 and so 0666; 0755 gives nothing and leaves 0644.
unsigned FolderRights::ShareBits() const
{
    unsigned bits = 0;
    if (mode & S_IWGRP) bits |= S_IRGRP | S_IWGRP;
    if (mode & S_IWOTH) bits |= S_IROTH | S_IWOTH;
    return bits;
}

bool FolderRights::KeepsFilesToOwners() const
{
    // Answers false for a folder that could not be looked at, so callers that must tell the two
    // apart check `known` themselves.
    if (!known || !(mode & S_ISVTX)) return false;
    const unsigned me = EffectiveUser();
    return me != 0 && owner != me;
}

unsigned FolderShareBits(const std::filesystem::path& folder) { return RightsOf(folder).ShareBits(); }

unsigned SharedFileMode(const std::filesystem::path& folder) { return 0644 | FolderShareBits(folder); }

void GiveFolderRights(const std::filesystem::path& file, int fd)
{
    struct stat status {};
    // Without a descriptor lstat looks at the name itself, so a symbolic link shows as a link and
    // the other overload leaves it alone. A failed look is passed over in silence: rights are an
    // extra, and the file already stands.
    if ((fd >= 0 ? fstat(fd, &status) : lstat(file.c_str(), &status)) != 0) return;
    GiveFolderRights(file, fd, static_cast<unsigned>(status.st_mode), static_cast<unsigned>(status.st_gid));
}

void GiveFolderRights(const std::filesystem::path& file, int fd, unsigned mode, unsigned group)
{
    if (!S_ISREG(mode)) return;
    const FolderRights folder = RightsOf(file.parent_path());
    if (!folder.known) return;
    // The folder's group, where the folder lets its group write: a group this user is not
    // of cannot be given, and the file keeps the one it was made with.
    if ((folder.mode & S_IWGRP) && group != folder.group) {
        // An owner of -1 tells chown to leave the owner as it is.
        const uid_t keepOwner = static_cast<uid_t>(-1);
        const gid_t folderGroup = static_cast<gid_t>(folder.group);
        if ((fd >= 0 ? fchown(fd, keepOwner, folderGroup) : chown(file.c_str(), keepOwner, folderGroup)) != 0) {}
    }
    // Most files are made with these rights already (a folder of one user, umask 022).
    const mode_t wanted = 0644 | folder.ShareBits();
    // The mask drops the file type bits, which `mode` still carries and `wanted` does not;
    // otherwise the two would never be equal. A file made 0600 under a tight umask in a 0775
    // folder goes to 0664 below.
    if ((mode & 07777) == wanted) return;
    if (fd >= 0) fchmod(fd, wanted);
    else chmod(file.c_str(), wanted);
}

TextFileWriter::TextFileWriter(const std::filesystem::path& file, Mode mode) : path_(file), shown_(file)
{
    struct stat before {};
    // Asked before fopen, because afterwards the file is there either way. A file that existed
    // keeps the rights it had. CreateNew needs no look: the "x" makes fopen fail if the name is
    // taken.
    const bool made = mode == CreateNew || lstat(file.c_str(), &before) != 0;
    file_ = std::fopen(file.c_str(), mode == Append ? "ab" : mode == CreateNew ? "wbx" : "wb");
    if (!file_) {
        const int error = errno;
        throw FileOpenError(file, std::strerror(error), error);
    }
    if (made) GiveFolderRights(file, fileno(file_));
    // Registered last: when the constructor throws, the destructor does not run, and an earlier
    // entry would stay behind as a dangling pointer.
    OpenWriters().insert(this);
}

TextFileWriter::~TextFileWriter() { CloseQuietly(); }

// The bytes may stop in the stream's buffer, so a full disk can show up only at Flush or Close.
// The fault hook is asked about the real path, while errors name the one given to NameInErrors.
void TextFileWriter::Write(const std::string& text)
{
    if (!file_) throw FileWriteError(shown_, "the file is not open");
    if (WriteFaultFor(path_)) throw FileWriteError(shown_, "no space left on the device");
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
        throw FileWriteError(shown_, std::strerror(errno));
}

void TextFileWriter::WriteLine(const std::string& line) { Write(line + "\r\n"); }

void TextFileWriter::Flush(bool toDisk)
{
    if (!file_) throw FileWriteError(shown_, "the file is not open");
    if (std::fflush(file_) != 0) throw FileWriteError(shown_, std::strerror(errno));
    // The order matters: fsync covers what the system has received, so the stream's buffer has to
    // be emptied into it first.
    if (toDisk && fsync(fileno(file_)) != 0) throw FileWriteError(shown_, std::strerror(errno));
}

void TextFileWriter::Close()
{
    if (!file_) return;
    std::FILE* f = file_;
    // Let go of before fclose, which ends the stream even when it fails. A throw thus leaves the
    // writer closed and unregistered, and the destructor does not close it a second time.
    file_ = nullptr;
    OpenWriters().erase(this);
    if (std::fclose(f) != 0) throw FileWriteError(shown_, std::strerror(errno));
}

// Drops the result of fclose because it also runs from the destructor, which must not throw. A
// caller that has to know its text was written calls Close first.
void TextFileWriter::CloseQuietly()
{
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    OpenWriters().erase(this);
}

void CloseAllOpenFiles()
{
    // Works on a copy, since CloseQuietly erases the writer from the registry and would invalidate
    // the loop's iterator. The writer objects live on, and a later Write to one throws that the
    // file is not open.
    const std::set<TextFileWriter*> writers = OpenWriters();
    for (TextFileWriter* writer : writers) writer->CloseQuietly();
}

size_t OpenFileCount() { return OpenWriters().size(); }

} // namespace orvex
