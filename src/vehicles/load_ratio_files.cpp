/*
 * Keeps the text files of the load-ratio panel and the envelope library, and turns the lines of a
 * result file into spreadsheet cells. The text files are put together in full and written through
 * AtomicFile, with nothing in place until Commit or CommitTogether. ReadLoadRatioSettings walks
 * through the lines in the order LoadRatioSettingsLines gives them, so the two must change
 * together. Creating and deleting an envelope both take the folder lock, check the name through
 * EnvelopeDataPath, then read the index and commit index and data file as a pair. List entries are
 * built as "NAME - description", and EntryName gets the name back from them.
 */
#include "vehicles/load_ratio_files.h"

#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/vb_format.h"
#include "store/database_files.h"
#include "store/helpers.h"
#include "vehicles/vehicle_library.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace orvex {

namespace {

// Adds the outer quotes and escapes nothing: a quote inside the text stays as it is.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

void WriteWhole(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    AtomicFile out(file);
    for (const std::string& line : lines) out.Writer().WriteLine(line);
    // Reached only when every line has been written; an exception in the loop leaves the file
    // uncommitted.
    out.Commit();
}

// The first `count` numbers of a line that Print # wrote, split at blanks, each a number as
// a whole. A line short of one, or with one that is no number or too large to read, is a
// RecordError naming the line: none of it is taken, never a damaged number's leading digits
// nor 0 for one missing.
std::vector<double> NumbersOf(const RecordReader& reader, int line, const std::string& text, size_t count)
{
    std::vector<double> numbers;
    size_t pos = 0;
    // Stops at `count`, so whatever follows the last wanted number is not looked at: with a count
    // of 1, "12 abc" gives 12.
    while (numbers.size() < count) {
        const size_t start = text.find_first_not_of(" \t", pos);
        if (start == std::string::npos)
            reader.Fail(line, "\"" + Trim(text) + "\" holds " + std::to_string(numbers.size()) + " of its " +
                                  std::to_string(count) + " numbers");
        // A word that runs to the end of the line has no blank after it and find_first_of gives
        // npos; the minimum makes that the text's size, so the next search starts at the end and
        // finds nothing.
        const size_t end = std::min(text.find_first_of(" \t", start), text.size());
        const std::string word = text.substr(start, end - start);
        // Asked before StrictNumber, so that a number out of range is reported as too large and
        // not as no number.
        if (NumberOverflows(word)) reader.Fail(line, "\"" + word + "\" is too large a number");
        const std::optional<double> number = StrictNumber(word);
        if (!number) reader.Fail(line, "\"" + word + "\" is not a number");
        numbers.push_back(*number);
        pos = end;
    }
    return numbers;
}

} // namespace

// ---- "LoadRatio Settings.txt" ----------------------------------------------------------

std::vector<std::string> LoadRatioSettingsLines(const LoadRatioPanelSettings& s)
{
    std::vector<std::string> lines = {Quoted("LOADRATIO Module: User Defined Settings"),
                                      Quoted("Standard Design Vehicles")};
    // An entry is one line of the file, whatever its library's description holds.
    for (const std::string& entry : s.vehicles) lines.push_back(Quoted(WrittenText(entry)));
    // This heading and the "Use Reduced" one below are also the end marks of the two lists: the
    // reader looks for "Standard Vehicle" and "Use Reduced" in them, so those words must stay.
    lines.push_back(Quoted("Standard Vehicle Envelopes"));
    for (const std::string& entry : s.envelopes) lines.push_back(Quoted(WrittenText(entry)));
    lines.push_back(Quoted("Use Reduced Axle Width Option (=1)"));
    // The reader takes "1" as true and any other text as false.
    lines.push_back(Quoted(s.useReducedLoads ? "1" : "2"));
    lines.push_back(Quoted("Span Range (1=Standard  2=Range  3=Single)"));
    lines.push_back(PrintItem(s.spanMode).text);
    // The mode decides how many numbers follow: the reader expects a quoted text for 1, three
    // numbers on one line for 2 and one number for anything else.
    if (s.spanMode == 1) {
        lines.push_back(Quoted("Standard Span Lengths (m)"));
        lines.push_back(Quoted(Trim(s.standardSpanText)));
    } else if (s.spanMode == 2) {
        lines.push_back(Quoted("Range Lengths (Start, End, Increment - m)"));
        lines.push_back(PrintZoneLine({s.firstSpan, s.lastSpan, s.spanIncrement}));
    } else {
        lines.push_back(Quoted("Single Span Length Only (m)"));
        lines.push_back(PrintItem(s.firstSpan).text);
    }
    return lines;
}

void WriteLoadRatioSettings(const std::filesystem::path& file, const LoadRatioPanelSettings& settings)
{
    WriteWhole(file, LoadRatioSettingsLines(settings));
}

// Fills one settings object as it goes, so an early return hands back what was read with the
// defaults for the rest. A file that ends within the envelope list gives the vehicles, the
// envelopes so far, reduced loads on and span mode 1.
std::optional<LoadRatioPanelSettings> ReadLoadRatioSettings(const std::filesystem::path& file, bool listsOnly)
{
    // Held in an optional so that opening has a try block of its own: only a file that cannot be
    // opened gives nullopt, while damage found later still gives settings.
    std::optional<RecordReader> reader;
    try {
        reader.emplace(file);
    } catch (const FileOpenError&) {
        return std::nullopt;
    }
    LoadRatioPanelSettings s;
    try {
        reader->ReadLine();
        reader->ReadLine();
        // The heading that ends the list is read and dropped here, so the envelope loop starts at
        // the first envelope.
        for (std::string field = reader->ReadField().text; !Contains(field, "Standard Vehicle");
             field = reader->ReadField().text)
            s.vehicles.push_back(field);
        for (std::string field = reader->ReadField().text; !Contains(field, "Use Reduced");
             field = reader->ReadField().text)
            s.envelopes.push_back(field);
        if (listsOnly) return s;
        s.useReducedLoads = reader->ReadField().text == "1";
        reader->ReadLine(); // the span range heading
    } catch (const RecordError&) {
        // A file cut short: what it held up to there.
        return s;
    }
    // The span choice: a mode or a line of spans that is damaged is named, and none of the
    // choice is taken (the panel offers the standard spans), never a span of 0.
    try {
        if (reader->AtEnd()) return s;
        const Field mode = reader->ReadField();
        if (NumberOverflows(mode.text)) reader->Fail(mode.line, "\"" + mode.text + "\" is too large a number");
        // Fix drops the fraction and the clamp keeps the value within 16 bits, since casting a
        // double outside the range of int is undefined. A 2.9 becomes 2; 70000 becomes 32767,
        // which is neither 1 nor 2 and so is read as a single span.
        const int spanMode = static_cast<int>(std::clamp(Fix(reader->StoredOf(mode)), -32768.0, 32767.0));
        reader->ReadLine(); // the heading of the span values
        if (spanMode == 1) {
            s.standardSpanText = reader->ReadField().text;
            return s;
        }
        // Taken in a statement of its own: the order in which a call's arguments are evaluated is
        // not fixed, so beside ReadLine() it could be the number of the line after.
        const int line = reader->Line();
        const std::vector<double> numbers = NumbersOf(*reader, line, reader->ReadLine(), spanMode == 2 ? 3 : 1);
        // Set only after NumbersOf has returned, so a damaged line leaves mode 1 and spans of 0
        // next to the message in `damagedLine`.
        s.spanMode = spanMode;
        s.firstSpan = numbers[0];
        if (spanMode == 2) {
            s.lastSpan = numbers[1];
            s.spanIncrement = numbers[2];
        }
    } catch (const RecordError& e) {
        s.damagedLine = e.what();
    }
    return s;
}

// ---- "LoadRatio Standard Spans.txt" ---------------------------------------------------

std::optional<std::string> ReadStandardSpanText(const std::filesystem::path& file)
{
    try {
        RecordReader reader(file);
        reader.ReadLine();
        return reader.AtEnd() ? std::string() : reader.ReadField().text;
    } catch (const FileOpenError&) {
        return std::nullopt;
    } catch (const RecordError&) {
        return std::string();
    }
}

void WriteStandardSpans(const std::filesystem::path& file, const std::string& text)
{
    WriteWhole(file, {Quoted("LOADRATIO Standard Span Lengths (m)"), Quoted(SafeText(Trim(text)))});
}

// ---- Envelope library -----------------------------------------------------------------

std::vector<EnvelopeIndexEntry> ReadEnvelopeIndex(const std::filesystem::path& file)
{
    RecordReader reader(file);
    std::vector<EnvelopeIndexEntry> entries;
    // The test lets an empty index give an empty list instead of failing on its header.
    if (!reader.AtEndStrict()) reader.ReadLine();
    while (!reader.AtEnd()) {
        // The fields are kept as read; the functions that compare or show a name trim it
        // themselves.
        const std::vector<Field> f = reader.ReadRecord(3);
        entries.push_back({f[0].text, f[1].text, f[2].text});
    }
    return entries;
}

namespace {

// Characters no file name of the database folder may hold, here or on the Windows
// shares the folder may live on.
bool ForbiddenInFileName(unsigned char c)
{
    // The byte comes in unsigned: where char is signed, a letter beyond ASCII would be negative
    // and count as a control character below 32.
    return c < 32 || std::string("<>:\"/\\|?*").find(static_cast<char>(c)) != std::string::npos;
}

} // namespace

// The tests run in order and the first that fails gives the message.
std::string EnvelopeNameProblem(const std::string& name, const std::vector<EnvelopeIndexEntry>& existing)
{
    if (name.empty()) return "WARNING!  You must specify a file name.";
    // size() counts bytes, so a letter stored in two bytes counts twice towards the 12.
    if (name.size() > 12) return "WARNING!  The file name must not be longer than 12 characters.";
    if (Contains(name, "-"))
        return "WARNING!  The file name must not hold a hyphen (-): the envelope list cuts its entries at the first "
               "hyphen.";
    if (Contains(name, "..") || std::any_of(name.begin(), name.end(), [](char c) { return ForbiddenInFileName(c); }))
        return "WARNING!  The file name must not hold \"..\" or any of the characters < > : \" / \\ | ? *";
    // Only the index's names are trimmed and raised to capitals; a `name` passed in lower case
    // would not match its own record.
    for (const EnvelopeIndexEntry& entry : existing)
        if (UCase(Trim(entry.name)) == name)
            return "WARNING!  An envelope named " + name + " already exists.  Choose another name.";
    return "";
}

// Tests again because a name can arrive without having passed EnvelopeNameProblem. Hyphens and
// names over 12 characters are let through here, so an envelope listed under such a name can still
// be found and deleted.
std::filesystem::path EnvelopeDataPath(const std::filesystem::path& databaseFolder, const std::string& name)
{
    if (Trim(name).empty() || Contains(name, "..") ||
        std::any_of(name.begin(), name.end(), [](char c) { return ForbiddenInFileName(c); }))
        throw EnvelopeNameError("The envelope name \"" + name + "\" does not name a file of the database folder.");
    return FindExistingCase(databaseFolder / (kEnvelopeFilePrefix + name + ".txt"));
}

std::vector<std::string> EnvelopeTemplateLines(const std::string& name, const std::string& description)
{
    // The description goes between the quotes as it comes; CreateEnvelope passes it through
    // WrittenText first.
    return {Quoted(name) + "," + Quoted(description),
            Quoted("Span, Moment, Shear, Vehicle(s) producing the maximum values"),
            "10, 100.0, 100.0, " + Quoted("Note or comment goes here - leave a blank if none"),
            "",
            "",
            "INSTRUCTIONS for COMPLETING THIS FORM:",
            "",
            "1. Do NOT change, delete or modify the first two lines of this form",
            "2. For each span enter the span length, moment, shear and a comment (in quotes)",
            "3. Overwrite the data in line 3 with your own values  (units are metres & kN)",
            "4. If there are no comments then leave a blank space enclosed in double quotes",
            "5. Enter as many lines of span data as there are Standard Spans",
            "6. Each span length must be identical to the corresponding Standard Span",
            "7. DELETE all of these instructions (including the 'INSTRUCTIONS:' line)",
            "8. Save the file then exit from WORD",
            "9. Delete this envelope from the list if you accidentally created it!"};
}

// Does not look for a record of the same name: a second call would append a second one. The caller
// asks EnvelopeNameProblem beforehand.
void CreateEnvelope(const std::filesystem::path& databaseFolder, const std::string& name,
                    const std::string& description)
{
    // The index is read and rewritten under the folder's lock, so no other user's new
    // envelope is lost.
    const FolderLock lock(databaseFolder);
    // Comes before any file is opened for writing, so a bad name throws with nothing changed.
    const std::filesystem::path data = EnvelopeDataPath(databaseFolder, name);
    const std::filesystem::path index = FindExistingCase(databaseFolder / kEnvelopeIndexFile);
    std::string content = ReadWholeFile(index);
    // Without this, an index whose last line lacks its line end would have the new record joined
    // to that line.
    if (!content.empty() && content.back() != '\n') content += "\r\n";
    // The flag "1" makes the new envelope one of those DefaultEnvelopeEntries returns.
    content += StoreRecord({name, description, "1"}) + "\r\n";
    // The data file and its index record come together: an index that cannot be written
    // takes the new data file away again.
    AtomicFile dataFile(data);
    for (const std::string& line : EnvelopeTemplateLines(name, WrittenText(description)))
        dataFile.Writer().WriteLine(line);
    AtomicFile indexFile(index);
    indexFile.Writer().Write(content);
    CommitTogether({&dataFile, &indexFile});
}

void DeleteEnvelope(const std::filesystem::path& databaseFolder, const std::string& name)
{
    // Under the folder's lock, as every change of the index.
    const FolderLock lock(databaseFolder);
    const std::filesystem::path data = EnvelopeDataPath(databaseFolder, name);
    const std::filesystem::path index = FindExistingCase(databaseFolder / kEnvelopeIndexFile);
    // The index is changed record by record, as its reader reads it: a description that
    // runs over two lines (written so once) goes with its record, and an index its reader
    // cannot read is left as it is.
    const StoreFile indexStore{index, kEnvelopeIndexFile, "Design vehicle envelope list", "file", true};
    const StoreContent records(indexStore, ReadWholeFile(index), 3, 1);
    AtomicFile indexFile(index);
    // Field 1 is the name, as FieldText counts from 1. `name` is compared as passed, so it must
    // already be trimmed and in capitals; duplicates of the name all match.
    indexFile.Writer().Write(
        records.Changed([&name](const Record& record) { return UCase(Trim(FieldText(record, 1))) == name; }));
    // The removal is only prepared here and takes effect with the index in CommitTogether; the
    // pointer keeps ownership until the function ends.
    const std::unique_ptr<AtomicFile> dataGone = AtomicFile::Removal(data);
    CommitTogether({&indexFile, dataGone.get()});
}

// ---- Lists ----------------------------------------------------------------------------

std::string EntryName(const std::string& entry) { return Trim(entry.substr(0, entry.find('-'))); }

std::vector<ComparisonRow> ComparisonRowsOf(const std::vector<std::string>& vehicles,
                                            const std::vector<std::string>& envelopes)
{
    std::vector<ComparisonRow> rows;
    // "T44 - Truck" gives the row {"T44", "1"}. An entry without a hyphen is taken whole, as find
    // then returns npos and substr runs to the end.
    for (const std::string& entry : vehicles) rows.push_back({EntryName(entry), "1"});
    for (const std::string& entry : envelopes) rows.push_back({EntryName(entry), "2"});
    return rows;
}

// A strict order, fit for std::sort: equal texts give false both ways. "ABC" comes before "abc",
// because the capitals tie and "A" has the lower code.
bool ListOrder(const std::string& a, const std::string& b)
{
    const std::string ua = UCase(a), ub = UCase(b);
    if (ua != ub) return ua < ub;
    return a < b;
}

std::vector<std::string> DefaultVehicleEntries(const std::filesystem::path& databaseFolder)
{
    std::vector<std::string> entries;
    // Entries come in the library's own order; nothing is sorted here.
    for (const VehicleListEntry& v : ReadVehicleList(VehicleLibrary::Design, ListStart::AfterHeader, databaseFolder))
        if (HasDefaultMark(v.Description)) entries.push_back(v.Name + " - " + DescriptionWithoutMarks(v.Description));
    return entries;
}

std::vector<std::string> DefaultEnvelopeEntries(const std::filesystem::path& databaseFolder)
{
    std::vector<std::string> entries;
    // A missing or damaged index is not caught here, so its exception reaches the caller.
    for (const EnvelopeIndexEntry& e : ReadEnvelopeIndex(FindExistingCase(databaseFolder / kEnvelopeIndexFile)))
        if (e.defaultFlag == "1") entries.push_back(Trim(e.name) + " - " + Trim(e.description));
    return entries;
}

// ---- Spreadsheet export ---------------------------------------------------------------

std::vector<XlsxCell> ResultLineCells(const std::string& line)
{
    // Static, so the pattern is built once and not for each line. It takes "5", "5." and ".5" but
    // no exponent, so "1E5" stays text.
    static const std::regex number(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)");
    std::vector<XlsxCell> cells;
    std::string field;
    bool quoted = false;
    const auto finish = [&] {
        const std::string text = Trim(field);
        std::smatch m;
        if (std::regex_match(text, m, number)) {
            const size_t point = text.find('.');
            // Counts the characters after the point, so the cell can show what the file showed:
            // "12.50" gives 2, "5." gives 0.
            const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
            cells.push_back(XlsxCell::Number(Val(text), decimals));
        } else {
            cells.push_back(XlsxCell::Text(text));
        }
        field.clear();
    };
    for (const char c : line) {
        // Quotes only switch the state and are not stored, so "A, B" in quotes followed by , 12.50
        // gives the text A, B and the number 12.50. A number in quotes becomes a number cell too.
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) finish();
        else field += c;
    }
    // The last field has no comma after it to close it.
    finish();
    // A blank line has produced one empty text cell; it becomes a row without cells. A line
    // holding just a comma keeps its two empty cells.
    if (cells.size() == 1 && cells[0].text.empty() && !cells[0].number) cells.clear();
    return cells;
}

void ExportLoadRatioResults(const std::filesystem::path& resultsFile, const std::filesystem::path& workbook)
{
    XlsxSheet sheet;
    sheet.name = "LoadRatioResults";
    sheet.columnWidth = 10;
    sheet.centreNumbers = true;
    // Blank lines add a row as well, so row numbers in the sheet match the lines of the results
    // file.
    for (const std::string& line : ReadAllLines(resultsFile)) sheet.rows.push_back(ResultLineCells(line));
    WriteXlsxFile(workbook, sheet);
}

} // namespace orvex
