/*
 * Reads one of four structure files into a table of cell texts, reshapes structure numbers for
 * ordering and colouring, and writes edited rows back together with a backup. A layout ties each
 * column to its field in the file record: the read uses it to put fields into column order, the
 * save to put cells back into file order. The read also hands the save what it depends on: whether
 * the end was reached, whether numbers had zeros of their own, and the file's stamp. The save
 * works from that result under the folder lock and replaces both files together. Zeros added for
 * numeric order stay in the cell texts until TableRecord strips them, which it does only when the
 * file had none of its own.
 */
#include "structures/structure_table.h"

#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace orvex {

namespace {

constexpr TableAlign C = TableAlign::Centre;
constexpr TableAlign L = TableAlign::Left;
constexpr TableAlign R = TableAlign::Right;
constexpr TableColumnType Text = TableColumnType::Text;
constexpr TableColumnType Single = TableColumnType::Single;
constexpr TableColumnType Dbl = TableColumnType::Double;

// The columns stand in display order, not file order: "DesnVeh R" is shown seventh but is field 26
// of the record. The field numbers must use each of 1 to 27 exactly once, because the record
// length is taken from the number of columns; a gap would be saved as an empty field.
const StructureTableLayout kGeneral{1,
                                    "VAZ1.txt",
                                    "VAZ1-BkUp.txt",
                                    "General Structure Data",
                                    " structures",
                                    {
                                        {"Plan No", C, Text, 1000, "", 1},     {"Structure Name", L, Text, 4000, "", 2},
                                        {"Location", L, Text, 3000, "", 3},    {"Road No.", C, Text, 1000, "", 4},
                                        {"Road Name", L, Text, 4000, "", 5},   {"Desn Veh", C, Text, 1000, "", 6},
                                        {"DesnVeh R", C, Text, 1000, "", 26},  {"Desn Year", C, Text, 1000, "", 7},
                                        {"No Spans", C, Single, 1000, "", 8},  {"No Groups", C, Text, 1000, "", 9},
                                        {"Span1 Node", C, Text, 1100, "", 10}, {"Type CW", C, Text, 1000, "", 11},
                                        {"Type Gird", C, Text, 1000, "", 12},  {"Type Mat.", C, Text, 1000, "", 13},
                                        {"Type Struc", C, Text, 1000, "", 14}, {"Type Suppt", C, Text, 1100, "", 15},
                                        {"Kfactor?", C, Text, 1000, "", 16},   {"Type Restrn", C, Text, 1100, "", 17},
                                        {"Vert Clr", C, Dbl, 1000, "", 18},    {"Kerb Width", C, Dbl, 1000, "", 21},
                                        {"Skew", C, Dbl, 900, "", 20},         {"Barrier Wdth", C, Dbl, 1000, "", 19},
                                        {"1 Cap Set?", C, Text, 1000, "", 24}, {"Purpose Cap2", C, Text, 1200, "", 25},
                                        {"Chk WS?", C, Text, 1000, "", 27},    {"Comment 1", L, Text, 5000, "", 22},
                                        {"Comment 2", L, Text, 6000, "", 23},
                                    }};

const StructureTableLayout kSpans{2,
                                  "VAZ2.txt",
                                  "VAZ2-BkUp.txt",
                                  "Structure Span Details Data",
                                  " records",
                                  {
                                      {"Plan No", C, Text, 1100, "", 1},
                                      {"Group No.", C, Text, 1100, "", 2},
                                      {"No. Spans", C, Text, 1100, "", 3},
                                      {"Span Length", C, Dbl, 1400, "0.00", 4},
                                      {"Gird Spacing 1", C, Dbl, 1400, "", 5},
                                      {"Gird Spacing 2", C, Dbl, 1400, "", 6},
                                      {"K-Factor", C, Dbl, 1200, "", 7},
                                      {"Comments", L, Text, 3000, "", 8},
                                      {"Spare Field", L, Text, 0, "", 9},
                                  }};

const StructureTableLayout kSimple{3,
                                   "VAZ3.txt",
                                   "VAZ3-BkUp.txt",
                                   "Capacities of Simply Supported Structures",
                                   " records",
                                   {
                                       {"Structure Number", C, Text, 1800, "", 1},
                                       {"Group Number", C, Text, 1700, "", 2},
                                       {"Capacity Set", C, Text, 1700, "", 3},
                                       {"140% W/S Capacity", C, Dbl, 1950, "0.00", 4},
                                       {"Ultimate Capacity", C, Dbl, 1950, "0.00", 5},
                                       {"Working Stress Cap", C, Dbl, 0, "0.00", 6},
                                   }};

// The second moment of area must stay at index 4 of this list, since kIxColumn picks it by
// position for the unit conversion on reading and saving.
const StructureTableLayout kContinuous{4,
                                       "VAZ4.txt",
                                       "VAZ4-BkUp.txt",
                                       "Capacities of Continuous Structures",
                                       " records",
                                       {
                                           {"Plan No", C, Text, 1000, "", 1},
                                           {"Group No", C, Text, 1000, "", 2},
                                           {"Cap. Set", C, Text, 900, "", 3},
                                           {"Section", C, Text, 900, "", 4},
                                           {"Ix (10^6)", R, Dbl, 1000, "0.0", 5},
                                           {"Mwk (Max)", R, Dbl, 1000, "0.0", 6},
                                           {"Mwk (Min)", R, Dbl, 1000, "0.0", 7},
                                           {"Mu (Max)", R, Dbl, 1000, "0.0", 8},
                                           {"Mu (Min)", R, Dbl, 1000, "0.0", 9},
                                           {"M140 (Max)", R, Dbl, 1000, "0.0", 10},
                                           {"M140 (Min)", R, Dbl, 0, "0.0", 11},
                                       }};

// Both tests know ASCII only and do not depend on the locale, so an accented letter at the end of
// a number does not count as a suffix.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Line breaks inside a quoted field, counted as the reader counts them.
int LineBreaksIn(std::string_view text)
{
    int breaks = 0;
    // CR LF counts once, at its LF, and a CR on its own counts too: "a", CR LF, "b", CR, "c" gives
    // 2.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++breaks;
    return breaks;
}

// Every field of a record follows the one before on its line, and the record ends with
// its line: a field too many or too few would otherwise shift every later record.
bool OnItsOwnLine(const std::vector<FieldSpan>& fields, const RecordReader& reader)
{
    int line = fields.front().line;
    for (const FieldSpan& field : fields) {
        // With too few fields on the line, the reader has gone on to the next line for the rest,
        // and the first field taken from there shows up here.
        if (field.line != line) return false;
        line += LineBreaksIn(std::string_view(reader.Content()).substr(field.offset, field.length));
    }
    // By now `line` is where the last field ended. A reader still on that line has fields left
    // over, so the record is too long, unless the file ends there.
    return reader.AtEndStrict() || reader.Line() > line;
}

std::filesystem::path InDatabaseFolder(const std::filesystem::path& tableFile, const char* name)
{
    return FindExistingCase(tableFile.parent_path() / name);
}

} // namespace

// The layouts are constants that live as long as the program, so callers may keep the reference.
const StructureTableLayout& StructureTable(int tableNo)
{
    switch (tableNo) {
    case 1: return kGeneral;
    case 2: return kSpans;
    case 3: return kSimple;
    case 4: return kContinuous;
    default: throw std::out_of_range("no structure table " + std::to_string(tableNo));
    }
}

std::filesystem::path StructureTableFile(const StructureTableLayout& layout)
{
    return FileIn(gDefaults.DataDirectory, layout.fileName, "DataDirectory");
}

std::string TableReadErrorText(const std::filesystem::path& file)
{
    return "Error in database file   " + file.string() + vbCrLf +
           "The database table may be corrupted due to:" + vbCrLf +
           "Missing data, too many commas, too few commas or illegal symbols";
}

std::string TableCaption(const StructureTableLayout& layout, size_t count)
{
    return std::string(layout.title) + ":  (Total of " + std::to_string(count) + layout.countWord + " in database)";
}

std::string PlainDecimal(double value)
{
    const std::string shortest = ShortestText(value);
    // Most texts without an exponent can go straight back. Otherwise the number is parsed again
    // from its shortened text, so that the fixed form spells out the rounded digits and not the
    // noise behind them: 1.5E+20 becomes 150000000000000000000.
    if (shortest.find_first_of("Ee") == std::string::npos) return shortest;
    // The 15 digits again, spelt out in full.
    const double rounded = DecimalPointNumber(shortest);
    // Large enough for any finite double in fixed form: the largest takes 309 digits, and the
    // smallest need about 330 characters with their leading zeros.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

namespace {
std::string UnfinishedTableText(const std::filesystem::path& file, const UnfinishedChangeError& e)
{
    return "Error in database file   " + file.string() + vbCrLf + e.why;
}
} // namespace

std::optional<std::string> SettleTableFolder(const std::filesystem::path& file)
{
    // Only an unfinished change becomes a text for the error box; any other exception goes on to
    // the caller.
    try {
        SettleUnfinishedChange(file.parent_path());
    } catch (const UnfinishedChangeError& e) {
        return UnfinishedTableText(file, e);
    }
    return std::nullopt;
}

StructureTableRead ReadStructureTable(const StructureTableLayout& layout, const std::filesystem::path& file)
{
    StructureTableRead read;
    read.file = file;
    read.table = TextTable(layout.columns.size());
    // Settled before the file's stamp is taken, so the view's save compares with the file
    // as the whole change left it.
    if (std::optional<std::string> unfinished = SettleTableFolder(file)) {
        read.error = std::move(*unfinished);
        return read;
    }
    // Taken before the content is read. If the file changes between the two, the save finds a
    // different stamp and refuses; a stamp taken afterwards would hide that change.
    read.stamp = StampOf(file);
    try {
        // The cells keep their places in the file's own text, which the table takes over.
        RecordReader reader(file);
        const std::string& content = reader.Content();
        // Only an estimate to save reallocations: it counts the header and line breaks inside
        // quoted fields as well.
        read.table.ReserveRows(static_cast<size_t>(std::count(content.begin(), content.end(), '\n')));
        // A bad record ends the loop but not the function. The rows added so far are only places
        // in the reader's text, so control must still reach AdoptText below for them to have any
        // content.
        try {
            reader.ReadLine(); // the header
            std::vector<FieldSpan> fields;
            std::vector<std::pair<size_t, size_t>> row(layout.columns.size());
            while (!reader.AtEnd()) {
                reader.ReadRecordSpans(layout.FieldCount(), fields);
                if (!OnItsOwnLine(fields, reader))
                    reader.Fail(fields.front().line, "the line does not hold one record of " +
                                                         std::to_string(layout.FieldCount()) + " fields");
                // One such number anywhere sets the flag for the whole table, and the save then
                // strips zeros from no number at all.
                if (fields.front().length > 0 && reader.Content()[fields.front().offset] == '0')
                    read.leadingZeros = true;
                for (size_t col = 0; col < layout.columns.size(); ++col) {
                    // Field positions count from 1, the spans from 0. In the general table, column
                    // 6 takes fields[25], which is field 26.
                    const FieldSpan& field = fields[static_cast<size_t>(layout.columns[col].field - 1)];
                    row[col] = {field.offset, field.length};
                }
                read.table.AddRowOfPlaces(row);
            }
            // Reached only when the loop has run to the end of the file, so a file with just a
            // header line counts as complete with no rows.
            read.complete = true;
        } catch (const std::exception&) {
        }
        // Handed over after the loop, because the checks on each record still look into the
        // reader's content.
        read.table.AdoptText(reader.ReleaseContent());
    } catch (const UnfinishedChangeError& e) {
        read.error = UnfinishedTableText(file, e);
    } catch (const std::exception&) {
    }
    // Runs after the text is adopted, since the cells are read through it, and also for a table
    // read only in part. An area of 125000000 mm4 is shown as 125.
    if (layout.tableNo == 4) {
        for (size_t r = 0; r < read.table.Rows(); ++r) {
            try {
                read.table.SetText(r, kIxColumn,
                                   PlainDecimal(Val(std::string(read.table.Text(r, kIxColumn))) / kIxUnit));
            } catch (const NumberOverflow&) {
                // A number too large for the view: the row and all after it count as unread.
                read.table.SetRows(r);
                read.complete = false;
                break;
            }
        }
    }
    // A text already set for an unfinished change is more exact and is kept; the general one
    // covers every other failure, including a number too large for the view.
    if (!read.complete && read.error.empty()) read.error = TableReadErrorText(file);
    return read;
}

// ---- Structure numbers ----------------------------------------------------------------

void NumericOrder::Take(std::string_view number)
{
    const std::string s = Trim(std::string(number));
    // Empty numbers and those beginning with a letter do not widen the column, as Of leaves them
    // unpadded.
    if (!s.empty() && IsDigit(s.front())) longest_ = std::max(longest_, s.size());
}

std::string NumericOrder::Of(std::string_view number) const
{
    std::string cell(number);
    const std::string s = Trim(cell);
    if (s.empty() || !IsDigit(s.front())) return cell;
    // Relies on Take having seen this number. For a longer one the unsigned subtraction would wrap
    // to a huge value, and the range test below would leave it unpadded.
    const size_t shortfall = longest_ - s.size();
    // With a longest length of 5, "12" becomes "00012" and "12A" becomes "0012A". The letter takes
    // up one place, so the extra zero below makes it "00012A", which sorts between "00012" and
    // "00013"; without it "0012A" would come after "00013".
    if (shortfall >= 1 && shortfall <= 5) cell = std::string(shortfall, '0') + s;
    // A suffixed number sorts after the same number without its letter.
    if (IsLetter(s.back())) cell = "0" + cell;
    return cell;
}

std::string AlphabeticalOrderOf(std::string_view number)
{
    std::string s = Trim(std::string(number));
    StripLeadingZeros(s);
    return s;
}

void ToNumericOrder(std::vector<std::string>& numbers)
{
    // Two passes are needed: the width is known only after the last number has been taken.
    NumericOrder order;
    for (const std::string& number : numbers) order.Take(number);
    for (std::string& cell : numbers) cell = order.Of(cell);
}

void ToAlphabeticalOrder(std::vector<std::string>& numbers)
{
    for (std::string& cell : numbers) cell = AlphabeticalOrderOf(cell);
}

std::vector<RowRun> EqualRuns(const std::vector<std::string>& numbers)
{
    std::vector<RowRun> runs;
    std::string previous;
    for (size_t i = 0; i < numbers.size(); ++i) {
        std::string s = Trim(numbers[i]);
        // The index test matters when the first number is blank: it would equal the empty
        // `previous` while there is no run yet to extend. Equal numbers that are not adjacent form
        // separate runs.
        if (i > 0 && s == previous) {
            runs.back().last = i;
        } else {
            runs.push_back({i, i});
            previous = std::move(s);
        }
    }
    return runs;
}

std::vector<RowRun> PaintedRuns(const std::vector<std::string>& numbers)
{
    const std::vector<RowRun> runs = EqualRuns(numbers);
    std::vector<RowRun> painted;
    // Numbers A, A, B, C, C form the runs 0-1, 2-2 and 3-4, of which only 2-2 is painted. A single
    // run leaves nothing painted.
    for (size_t i = 1; i < runs.size(); i += 2) painted.push_back(runs[i]);
    return painted;
}

// ---- Field definitions ------------------------------------------------------------------

std::string FieldDefinitionsText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        // A blank line trims to nothing and leaves `text` empty, so the next line is again treated
        // as the first. Once there is text, blank lines are kept.
        if (text.empty()) text = Trim(line);
        else text += vbCrLf + line;
    }
    return text;
}

std::string LoadFieldDefinitions(const std::filesystem::path& tableFile)
{
    const std::filesystem::path definitions = InDatabaseFolder(tableFile, kFieldDefinitionsFile);
    int missing = 0;
    CheckFileExists(definitions, missing, kWarnIfMissing);
    if (missing != 0) return kDefinitionsUnavailable;
    try {
        return FieldDefinitionsText(ReadAllLines(definitions));
    } catch (const std::exception&) {
        MsgBox(TableReadErrorText(tableFile), vbOKOnly);
        return {};
    }
}

// ---- Save -----------------------------------------------------------------------------------

std::vector<std::string> TableRecord(const StructureTableLayout& layout, const TableRow& row, bool leadingZeros)
{
    std::vector<std::string> fields(layout.FieldCount());
    for (size_t col = 0; col < layout.columns.size(); ++col) {
        // A row shorter than the layout gives empty fields, so the record always has its full
        // number of fields.
        std::string text = col < row.size() ? row[col] : std::string();
        if (col == 0) {
            // Undoes the zeros of the numeric order; numbers of a file that has its own
            // leading zeros keep them.
            text = LTrim(text);
            if (!leadingZeros) StripLeadingZeros(text);
        } else {
            text = Trim(text);
        }
        // Reverses the conversion made on reading: 125 goes back as 125000000, without an
        // exponent.
        if (layout.tableNo == 4 && col == static_cast<size_t>(kIxColumn)) text = PlainDecimal(Val(text) * kIxUnit);
        // The inverse of the placing done on reading: column 6 of the general table goes to
        // fields[25].
        fields[static_cast<size_t>(layout.columns[col].field - 1)] = std::move(text);
    }
    return fields;
}

void SaveStructureTable(const StructureTableLayout& layout, const StructureTableRead& read,
                        const std::vector<TableRow>& rows)
{
    // A table shown only in part would lose the rest of the file.
    if (!read.complete) throw TableSaveRefused("the table was not read whole");
    // Held from the look at the file to the last rename: another user's save can come
    // neither between them nor half way through this one.
    const FolderLock lock(read.file.parent_path());
    // Compared only once the lock is held; checked earlier, the file could still change before the
    // lock was gained.
    if (StampOf(read.file) != read.stamp) throw TableSaveRefused("the table has changed since it was read");
    // This one reading supplies both the backup's lines and the header of the new table.
    const std::vector<std::string> lines = ReadAllLines(read.file);
    if (lines.empty()) throw TableSaveRefused("the table file is empty");

    // Pointers are sorted instead of copies of the rows. The sort compares the first cell as
    // shown, zeros included, so every row needs at least one cell, and the order in the file
    // follows the order chosen in the view. Being stable, it keeps the rows of one structure in
    // the sequence given.
    std::vector<const TableRow*> order;
    order.reserve(rows.size());
    for (const TableRow& row : rows) order.push_back(&row);
    // The rows of one structure stand together; the general data keep the order shown.
    if (layout.tableNo != 1)
        std::stable_sort(order.begin(), order.end(),
                         [](const TableRow* a, const TableRow* b) { return a->front() < b->front(); });

    AtomicFile backup(InDatabaseFolder(read.file, layout.backupName));
    for (const std::string& line : lines) backup.Writer().WriteLine(line);
    AtomicFile table(read.file);
    table.Writer().WriteLine(lines.front());
    // The structure tables are kept by another system too, and read record by record: a
    // text keeps its line breaks as the table holds it.
    for (const TableRow* row : order)
        table.Writer().WriteLine(
            StoreRecordKeeping(TableRecord(layout, *row, read.leadingZeros), [](size_t) { return true; }));
    // Both files are written in full before either is put in place, so an exception further up
    // leaves the table and the old backup as they were.
    CommitTogether({&backup, &table});
}

} // namespace orvex
