// The structure table view's core: the four table files read into cell texts, the
// numeric and alphabetical forms of the structure numbers, the blocks of equal numbers,
// the field definitions and the save with its backup.
#include "structures/structure_table.h"

#include "platform/atomic_file.h"
#include "platform/record_file.h"
#include "platform/scripted_ui.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace orvex {
namespace {

using test::TempInstall;

// A record of the general data whose field k holds "f<k>", with a structure number.
std::string GeneralRecord(const std::string& number)
{
    // The number is field 1 and fields 2 to 27 name their own place in the file, so a cell that
    // lands in a wrong column shows where it came from.
    std::string line = "\"" + number + "\"";
    for (int k = 2; k <= 27; ++k) line += ",\"f" + std::to_string(k) + "\"";
    return line + "\r\n";
}

// Each test gets its own temporary database folder. Read writes a table file and loads it through
// its layout, and the save tests then pass the result, with the rows to store, to
// SaveStructureTable and compare the files byte for byte.
class StructureTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals are reset first and the folder set after, so that the reset cannot undo it.
        test::ResetStoreGlobals();
        gDefaults.DataDirectory = install.database.string();
    }
    // A test that sets a write fault may end early through a failed assertion or an exception.
    // Clearing it here keeps the fault out of the tests that follow.
    void TearDown() override { SetWriteFault(nullptr); }

    std::filesystem::path Write(const std::string& name, const std::string& content)
    {
        TempInstall::Write(install.database / name, content);
        return install.database / name;
    }
    // Replaces the whole table file before reading it, so calls in one test do not build on each
    // other. The file name comes from the layout, which keeps the table number and the file in
    // step.
    StructureTableRead Read(int table, const std::string& content)
    {
        const StructureTableLayout& layout = StructureTable(table);
        return ReadStructureTable(layout, Write(layout.fileName, content));
    }
    std::string File(const std::string& name) const { return TempInstall::Read(install.database / name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(install.database / name); }

    TempInstall install;
    ScriptedUi ui;
};

// Copies the cells out, so a test can reorder or change the rows without touching the table that
// was read.
std::vector<TableRow> Rows(const TextTable& table)
{
    std::vector<TableRow> rows;
    for (size_t r = 0; r < table.Rows(); ++r) rows.push_back(table.RowTexts(r));
    return rows;
}

std::vector<std::string> Column0(const std::vector<TableRow>& rows)
{
    std::vector<std::string> numbers;
    for (const TableRow& row : rows) numbers.push_back(row[0]);
    return numbers;
}

// ---- Layouts and reading ----------------------------------------------------------------

TEST_F(StructureTableTest, GeneralDataShowFieldsInTheViewsColumnOrder)
{
    // 0995 is there for the leadingZeros flag: one number that begins with a zero is enough to set
    // it for the whole table.
    const StructureTableRead read = Read(1, "header line\r\n" + GeneralRecord("1021") + GeneralRecord("0995"));
    ASSERT_TRUE(read.complete) << read.error;
    ASSERT_EQ(Rows(read.table).size(), 2u);
    // Columns 6 and 19 to 26 differ from the file order.
    const std::vector<std::string> expected = {"1021", "f2",  "f3",  "f4",  "f5",  "f6",  "f26", "f7",  "f8",
                                               "f9",   "f10", "f11", "f12", "f13", "f14", "f15", "f16", "f17",
                                               "f18",  "f21", "f20", "f19", "f24", "f25", "f27", "f22", "f23"};
    EXPECT_EQ(Rows(read.table)[0], expected);
    EXPECT_EQ(Rows(read.table)[1][0], "0995");
    EXPECT_TRUE(read.leadingZeros);

    // The titles must move with the fields. Column 6 holds file field 26 and column 24 holds field
    // 27, so these two would be wrong if the titles followed the file order.
    const StructureTableLayout& layout = StructureTable(1);
    EXPECT_EQ(layout.columns[6].title, std::string("DesnVeh R"));
    EXPECT_EQ(layout.columns[24].title, std::string("Chk WS?"));
    EXPECT_EQ(layout.columns[8].type, TableColumnType::Single);
    EXPECT_EQ(TableCaption(layout, Rows(read.table).size()),
              "General Structure Data:  (Total of 2 structures in database)");
}

TEST_F(StructureTableTest, EachTableReadsItsFieldsAndNamesItsRecords)
{
    struct Case {
        int table;
        std::string record;
        TableRow row;
        const char* caption;
    };
    const std::vector<Case> cases = {
        {2,
         "\"1022\",\"1\",\"3\",\"14\",\"2.1\",\"0\",\"0.02\",\"[B] *E5=2.4\",\"0.3\"",
         {"1022", "1", "3", "14", "2.1", "0", "0.02", "[B] *E5=2.4", "0.3"},
         "Structure Span Details Data:  (Total of 1 records in database)"},
        {3,
         "\"1022\",\"1\",\"2\",\"1050.5\",\"1570\",\"740\"",
         {"1022", "1", "2", "1050.5", "1570", "740"},
         "Capacities of Simply Supported Structures:  (Total of 1 records in database)"},
        // Ix in mm4 is shown in units of 10^6 mm4; unquoted fields are read too.
        {4,
         "\"8101\",\"1\",\"1\",\"3\",\"250000000\",1430,\"-650\",\"3050\",\"-1390\",\"2030\",\"-930\"",
         {"8101", "1", "1", "3", "250", "1430", "-650", "3050", "-1390", "2030", "-930"},
         "Capacities of Continuous Structures:  (Total of 1 records in database)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The header has two fields whatever the table, so its field count must not be checked
        // against that of the records.
        const StructureTableRead read = Read(c.table, "\"Structure No\",\"etc\"\r\n" + c.record + "\r\n");
        ASSERT_TRUE(read.complete) << read.error;
        ASSERT_EQ(Rows(read.table).size(), 1u);
        EXPECT_EQ(Rows(read.table)[0], c.row);
        // Neither 1022 nor 8101 begins with a zero. The save relies on this flag to decide whether
        // zeros at the front of a number belong to it.
        EXPECT_FALSE(read.leadingZeros);
        EXPECT_EQ(TableCaption(StructureTable(c.table), Rows(read.table).size()), c.caption);
    }
}

TEST_F(StructureTableTest, SecondMomentOfAreaIsShownInMillionsAsPlainDecimals)
{
    struct Case {
        const char* field;
        const char* shown;
    };
    // The field is divided by 10^6 and written without an exponent: 5 becomes 0.000005, not 5e-06.
    // Empty text and text that is no number give 0 rather than an error.
    for (const Case& c : std::vector<Case>{{"250000000", "250"},
                                           {"210000", "0.21"},
                                           {"5", "0.000005"},
                                           {"", "0"},
                                           {"n/a", "0"},
                                           {"1234567.5", "1.2345675"}}) {
        SCOPED_TRACE(c.field);
        const StructureTableRead read = Read(4, "h\r\n\"1\",\"1\",\"1\",\"1\",\"" + std::string(c.field) +
                                                    "\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\"\r\n");
        ASSERT_TRUE(read.complete) << read.error;
        EXPECT_EQ(Rows(read.table)[0][kIxColumn], c.shown);
    }
    EXPECT_EQ(PlainDecimal(1e15), "1000000000000000");
    EXPECT_EQ(PlainDecimal(-0.5), "-0.5");
}

TEST_F(StructureTableTest, AHeaderOnlyFileHasNoRows)
{
    // A header without records is a complete table. An empty file, which lacks even the header, is
    // tested further down and is not.
    const StructureTableRead read = Read(3, "\"Structure No\",\"Span Group\"\r\n");
    EXPECT_TRUE(read.complete);
    EXPECT_TRUE(Rows(read.table).empty());
    EXPECT_EQ(TableCaption(StructureTable(3), 0),
              "Capacities of Simply Supported Structures:  (Total of 0 records in database)");
}

TEST_F(StructureTableTest, AFaultyFileKeepsTheRowsReadBeforeIt)
{
    // 0123 comes before the fault, so leadingZeros has to be right for a table read in part as
    // well.
    const std::string good = "\"0123\",\"1\",\"1\",\"1\",\"2\",\"3\"\r\n\"124\",\"1\",\"1\",\"1\",\"2\",\"3\"\r\n";
    struct Case {
        const char* what;
        std::string tail;
    };
    // Two of the tails have a good record 126 after the bad one. It must not appear, as reading
    // stops at the first fault instead of skipping it.
    const std::vector<Case> cases = {
        {"ends inside a record", "\"125\",\"1\",\"1\""},
        {"a field too many",
         "\"125\",\"1\",\"1\",\"1\",\"2\",\"3\",\"4\"\r\n\"126\",\"1\",\"1\",\"1\",\"2\",\"3\"\r\n"},
        {"a field too few", "\"125\",\"1\",\"1\",\"1\",\"2\"\r\n\"126\",\"1\",\"1\",\"1\",\"2\",\"3\"\r\n"},
        {"a quoted field never closed", "\"125\",\"1\",\"1\",\"1\",\"2\",\"3\r\n"},
    };
    const std::filesystem::path file = install.database / "VAZ3.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StructureTableRead read = Read(3, "header\r\n" + good + c.tail);
        EXPECT_FALSE(read.complete);
        EXPECT_EQ(Column0(Rows(read.table)), (std::vector<std::string>{"0123", "124"}));
        EXPECT_TRUE(read.leadingZeros);
        EXPECT_EQ(read.error, "Error in database file   " + file.string() +
                                  "\r\nThe database table may be corrupted due to:\r\nMissing data, too many commas, "
                                  "too few commas or illegal symbols");
    }
    // A quoted field may hold a line break; blank lines at the end are no record.
    const StructureTableRead multiLine = Read(
        3,
        "header\r\n\"125\",\"1\",\"1\",\"two\r\nlines\",\"2\",\"3\"\r\n\"126\",\"1\",\"1\",\"1\",\"2\",\"3\"\r\n\r\n");
    // The break lies inside quotes, so the record goes on over the next line and still has six
    // fields. The empty line after 126 does not make the table incomplete.
    EXPECT_TRUE(multiLine.complete) << multiLine.error;
    EXPECT_EQ(Column0(Rows(multiLine.table)), (std::vector<std::string>{"125", "126"}));
    EXPECT_EQ(Rows(multiLine.table)[0][3], "two\r\nlines");

    // No file, or not even a header line.
    for (const char* content : std::vector<const char*>{"", nullptr}) {
        // Removed each time so that the null case really finds no file; the empty text then makes
        // a file of no bytes. Both have to give an error text and no rows.
        std::filesystem::remove(file);
        if (content) Write("VAZ3.txt", content);
        const StructureTableRead read = ReadStructureTable(StructureTable(3), file);
        EXPECT_FALSE(read.complete);
        EXPECT_TRUE(Rows(read.table).empty());
        EXPECT_FALSE(read.error.empty());
    }
}

// ---- Structure numbers ----------------------------------------------------------------------

TEST(StructureNumbers, NumericOrderFillsWithZerosAndAlphabeticalOrderTakesThemAway)
{
    // The longest number, 1000A, has five characters, so the digits of each number are filled to
    // five and a letter comes after them: 99 becomes 00099 and 1000A becomes 01000A. A plain text
    // sort then gives the numeric order, where unfilled 99 would come after 1000.
    std::vector<std::string> numbers = {"1000A", "99", "1000", "100"};
    ToNumericOrder(numbers);
    EXPECT_EQ(numbers, (std::vector<std::string>{"01000A", "00099", "01000", "00100"}));
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<std::string>{"00099", "00100", "01000", "01000A"}));
    ToAlphabeticalOrder(numbers);
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<std::string>{"100", "1000", "1000A", "99"}));

    struct Case {
        std::vector<std::string> before;
        std::vector<std::string> numeric;
    };
    // In the first case the longest number has eight characters. 12 is six digits short and stays,
    // 123 is five short and is filled, and 1234567b has seven digits and gets one zero. In the
    // second, B1234 does not count; if it did, the width would be five and "7 " would become 00007
    // instead of 07.
    const std::vector<Case> cases = {
        // Six or more short stays as it is; five short is filled.
        {{"12345678", "12", "123", "1234567b"}, {"12345678", "12", "00000123", "01234567b"}},
        // Numbers that do not begin with a digit neither count nor change; a number
        // filled loses its blanks, one as long as the longest keeps them.
        {{" 12 ", "B1234", "7 ", ""}, {" 12 ", "B1234", "07", ""}},
        // A suffixed number as long as the longest still gets its zero.
        {{"1000A", "1000B"}, {"01000A", "01000B"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> v = c.before;
        ToNumericOrder(v);
        EXPECT_EQ(v, c.numeric);
    }
    // Zeros are taken from the front alone, along with blanks before them. A number of nothing but
    // zeros becomes empty, and the zero in B01 stays because a letter precedes it.
    std::vector<std::string> alpha = {" 00123A", "000", "B01"};
    ToAlphabeticalOrder(alpha);
    EXPECT_EQ(alpha, (std::vector<std::string>{"123A", "", "B01"}));
}

TEST(StructureNumbers, RunsOfEqualNumbersAndTheirPainting)
{
    const std::vector<std::string> four = {"1", "1", "2", "3", "3", "3", "4", "4"};
    // A run holds its first and last row, both included, so a single row such as the 2 is {2, 2}.
    // Painting takes every second run, starting with the second, which sets neighbouring
    // structures apart.
    EXPECT_EQ(EqualRuns(four), (std::vector<RowRun>{{0, 1}, {2, 2}, {3, 5}, {6, 7}}));
    EXPECT_EQ(PaintedRuns(four), (std::vector<RowRun>{{2, 2}, {6, 7}}));
    // One structure paints nothing; blanks around a number do not part a run, its case does.
    EXPECT_TRUE(PaintedRuns({"7", "7 ", " 7"}).empty());
    // The case of the letter parts the rows into three runs, and the middle one is painted.
    EXPECT_EQ(PaintedRuns({"a", "A", "a"}), (std::vector<RowRun>{{1, 1}}));
    EXPECT_TRUE(EqualRuns({}).empty());
}

// ---- Field definitions ----------------------------------------------------------------------------

TEST_F(StructureTableTest, FieldDefinitionsDropLeadingBlankLines)
{
    // The first line with text loses its blanks at both ends. After it, empty lines and indents
    // are kept, since they are part of the layout of the text.
    EXPECT_EQ(FieldDefinitionsText({"", "   ", "  Field 1  ", "", "  indented"}), "Field 1\r\n\r\n  indented");
    EXPECT_EQ(FieldDefinitionsText({}), "");

    // The loader is given the path of the table and looks for the definitions file in the same
    // folder. The table itself need not exist here.
    const std::filesystem::path table = install.database / "VAZ1.txt";
    Write(kFieldDefinitionsFile, "\r\n\r\nFIELDS OF VAZ1.txt\r\n1  Structure number\r\n");
    EXPECT_EQ(LoadFieldDefinitions(table), "FIELDS OF VAZ1.txt\r\n1  Structure number");
    EXPECT_TRUE(ui.Shown().empty());

    std::filesystem::remove(install.database / kFieldDefinitionsFile);
    // The answer has to be queued before the load, because the warning is shown during the call.
    ui.Answer(vbOK);
    EXPECT_EQ(LoadFieldDefinitions(table), "DATABASE DEFINITIONS UNAVAILABLE");
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{"WARNING! File " + (install.database / kFieldDefinitionsFile).string() +
                                        " does not exist."}));
}

// ---- Save -----------------------------------------------------------------------------------------

TEST_F(StructureTableTest, GeneralDataAreSavedInFileFieldOrderAndScreenOrder)
{
    const std::string original = "HEADER\r\n" + GeneralRecord("1021") + GeneralRecord("1022");
    StructureTableRead read = Read(1, original);
    ASSERT_TRUE(read.complete);
    // The cells hold their column numbers: the file's fields must name the columns
    // 0, 1, 2, 3, 4, 5, 7, 8, ..., 18, 21, 20, 19, 25, 26, 22, 23, 6, 24.
    TableRow numbered;
    // Each cell has a blank at both ends, which the save must remove. The value is the column
    // number plus 100, so column 6 is written as "106".
    for (int col = 0; col < 27; ++col) numbered.push_back(" " + std::to_string(col + 100) + " ");
    numbered[0] = "  00100"; // the zeros of the numeric order go, with the leading blanks
    // This undoes the order of the view. Column 6 goes back to field 26, and columns 25 and 26,
    // the two comments, go back to fields 22 and 23. A new column order in the layout must be
    // matched here.
    const std::vector<int> fileOrder = {0,  1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 13, 14,
                                        15, 16, 17, 18, 21, 20, 19, 25, 26, 22, 23, 6,  24};
    std::string expectedRecord;
    for (int col : fileOrder)
        expectedRecord += (expectedRecord.empty() ? "\"" : ",\"") + std::to_string(col + 100) + "\"";

    std::vector<TableRow> rows = Rows(read.table);
    rows.insert(rows.begin(), numbered); // a row put first, as a title-click sort would
    // Puts 1022 before 1021. The general table must be written in the order it is given, unlike
    // the other tables, which are sorted on the number.
    std::reverse(rows.begin() + 1, rows.end());
    SaveStructureTable(StructureTable(1), read, rows);
    EXPECT_EQ(File("VAZ1.txt"), "HEADER\r\n" + expectedRecord + "\r\n" + GeneralRecord("1022") + GeneralRecord("1021"));
    EXPECT_EQ(File("VAZ1-BkUp.txt"), original);
}

TEST_F(StructureTableTest, ATextHeldAcrossLinesStaysSoWhenTheTableIsSaved)
{
    // The tables are kept by another system too: a comment on two lines is not joined.
    std::string record = GeneralRecord("1021");
    // The 5 is the length of "f27" with its two quotes, so the whole field is replaced and the
    // record keeps its 27 fields.
    record.replace(record.find("\"f27\""), 5, "\"Deck replaced 1998\r\nRails 2004\"");
    StructureTableRead read = Read(1, "HEADER\r\n" + record + GeneralRecord("1022"));
    ASSERT_TRUE(read.complete);
    SaveStructureTable(StructureTable(1), read, Rows(read.table));
    EXPECT_NE(File("VAZ1.txt").find("\"Deck replaced 1998\r\nRails 2004\""), std::string::npos) << File("VAZ1.txt");
}

TEST_F(StructureTableTest, MultiRowTablesAreSavedSortedOnTheStructureNumber)
{
    // LF line ends and a header without quotes: the backup is a line copy with CR LF.
    const std::string original = "Plan,Group,Set,Overload,Ultimate,Working\n\"2\",\"1\",\"1\",\"1\",\"1\",\"1\"\n";
    // The file's one number is 2, so leadingZeros is false and the save may take the zeros off the
    // numbers below. The rows need not come from the file: the save writes the ones it is given.
    StructureTableRead read = Read(3, original);
    ASSERT_TRUE(read.complete);
    const std::vector<TableRow> rows = {
        {"00123A", "1", "1", " 250.0 ", "300", "200"},
        {"00099", "2", "1", "1", "1", "1"},
        {"00123A", "0", "2", "say \"no\"", "", "x"}, // equal numbers keep their order
        {"00099", "1", "1", "1", "1", "1"},
    };
    SaveStructureTable(StructureTable(3), read, rows);
    // 99 comes before 123A, so the sort looks at the zero-filled numbers; as bare text 123A would
    // be first. The two 99 rows keep group 2 before group 1, which calls for a stable sort. Double
    // quotes inside a cell become single ones, as they would otherwise end the field.
    EXPECT_EQ(File("VAZ3.txt"), "Plan,Group,Set,Overload,Ultimate,Working\r\n"
                                "\"99\",\"2\",\"1\",\"1\",\"1\",\"1\"\r\n"
                                "\"99\",\"1\",\"1\",\"1\",\"1\",\"1\"\r\n"
                                "\"123A\",\"1\",\"1\",\"250.0\",\"300\",\"200\"\r\n"
                                "\"123A\",\"0\",\"2\",\"say 'no'\",\"\",\"x\"\r\n");
    EXPECT_EQ(File("VAZ3-BkUp.txt"), "Plan,Group,Set,Overload,Ultimate,Working\r\n"
                                     "\"2\",\"1\",\"1\",\"1\",\"1\",\"1\"\r\n");
}

TEST_F(StructureTableTest, ContinuousCapacitiesGoBackToMillimetresToTheFourth)
{
    const std::string original = "h\r\n\"0456\",\"1\",\"1\",\"1\",\"210000\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\"\r\n";
    StructureTableRead read = Read(4, original);
    ASSERT_TRUE(read.complete);
    // 0456 sets the flag, and with it the zeros are part of the numbers: the save must write 0455,
    // not 455.
    ASSERT_TRUE(read.leadingZeros);
    std::vector<TableRow> rows = Rows(read.table); // Ix shown as 0.21
    // The factor of 10^6 is applied the other way round: 250.0 becomes 250000000, and the 0.21
    // read from the file returns to exactly 210000. Text that is no number, as in the next row, is
    // written as 0.
    rows.push_back({"0457 ", "1", "1", "2", "250.0", "1", "2", "3", "4", "5", "6"});
    rows.push_back({"0455", "1", "1", "3", "abc", "1", "2", "3", "4", "5", "6"});
    SaveStructureTable(StructureTable(4), read, rows);
    // Numbers that began with zeros in the file keep them; trailing blanks of the number stay.
    EXPECT_EQ(File("VAZ4.txt"), "h\r\n"
                                "\"0455\",\"1\",\"1\",\"3\",\"0\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\"\r\n"
                                "\"0456\",\"1\",\"1\",\"1\",\"210000\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\"\r\n"
                                "\"0457 \",\"1\",\"1\",\"2\",\"250000000\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\"\r\n");
    EXPECT_EQ(File("VAZ4-BkUp.txt"), original);
}

TEST_F(StructureTableTest, AHeaderOnlyTableIsSavedAsItsHeader)
{
    // The header has no line end in the file. Table and backup both get one, since they are
    // written line by line.
    StructureTableRead read = Read(2, "\"Structure No\",\"Span Group\"");
    ASSERT_TRUE(read.complete);
    SaveStructureTable(StructureTable(2), read, {});
    EXPECT_EQ(File("VAZ2.txt"), "\"Structure No\",\"Span Group\"\r\n");
    EXPECT_EQ(File("VAZ2-BkUp.txt"), "\"Structure No\",\"Span Group\"\r\n");
}

TEST_F(StructureTableTest, AFailedSaveLeavesTableAndBackupAsTheyWere)
{
    const std::string original = "h\r\n\"5\",\"1\",\"1\",\"1\",\"1\",\"1\"\r\n";
    // The new values differ from those in the file, so a save that got through would show in the
    // comparison below.
    const std::vector<TableRow> rows = {{"5", "9", "9", "9", "9", "9"}};
    struct Case {
        const char* what;
        std::function<bool(const std::filesystem::path&)> fault;
    };
    // A fault on the final name stands for a failed rename. A name that contains the final one, or
    // its stem, but is not equal to it is that of the working file written first. "VAZ3.txt" does
    // not occur in "VAZ3-BkUp.txt", so the table faults let the backup through.
    const std::vector<Case> cases = {
        {"backup write",
         [](const std::filesystem::path& p) {
             return p.filename().string().find("VAZ3-BkUp") != std::string::npos && p.filename() != "VAZ3-BkUp.txt";
         }},
        {"backup rename", [](const std::filesystem::path& p) { return p.filename() == "VAZ3-BkUp.txt"; }},
        {"table write",
         [](const std::filesystem::path& p) {
             return p.filename().string().find("VAZ3.txt") != std::string::npos && p.filename() != "VAZ3.txt";
         }},
        {"table rename", [](const std::filesystem::path& p) { return p.filename() == "VAZ3.txt"; }},
    };
    // Run with and without an earlier backup, because undoing differs: an old backup must come
    // back with its old text, and a new one must be gone.
    for (bool earlierBackup : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (earlierBackup ? " over a backup" : ""));
            // Each round starts from a known folder; what the round before left behind would upset
            // the count of files at the end.
            std::filesystem::remove(install.database / "VAZ3-BkUp.txt");
            if (earlierBackup) Write("VAZ3-BkUp.txt", "old backup\r\n");
            const StructureTableRead read = Read(3, original);
            SetWriteFault(c.fault);
            EXPECT_ANY_THROW(SaveStructureTable(StructureTable(3), read, rows));
            // Lifted as soon as the save has failed, so that it cannot touch the set-up of the
            // next round.
            SetWriteFault(nullptr);
            EXPECT_EQ(File("VAZ3.txt"), original);
            if (earlierBackup) EXPECT_EQ(File("VAZ3-BkUp.txt"), "old backup\r\n");
            else EXPECT_FALSE(Exists("VAZ3-BkUp.txt"));
            // With the Application folder and the folder's lock file, which stays.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(install.database), {}), earlierBackup ? 4 : 3);
        }
    }
}

TEST_F(StructureTableTest, ATableChangedOrReadInPartIsNotSaved)
{
    const std::string original = "h\r\n\"5\",\"1\",\"1\",\"1\",\"1\",\"1\"\r\n";
    const std::vector<TableRow> rows = {{"5", "9", "9", "9", "9", "9"}};

    // Another program rewrote the file after the view read it (same size, new inode).
    StructureTableRead read = Read(3, original);
    // It has as many bytes as the original, so a check of the size alone would miss the change,
    // and the save would overwrite the other program's work.
    const std::string theirs = "h\r\n\"6\",\"2\",\"2\",\"2\",\"2\",\"2\"\r\n";
    ReplaceFile(install.database / "VAZ3.txt", theirs);
    EXPECT_THROW(SaveStructureTable(StructureTable(3), read, rows), TableSaveRefused);
    EXPECT_EQ(File("VAZ3.txt"), theirs);
    // The refusal has to come before the backup is written, or a refused save would still leave a
    // new file.
    EXPECT_FALSE(Exists("VAZ3-BkUp.txt"));

    // A file that ends inside a record: its last records would be lost.
    read = Read(3, original + "\"6\",\"1\"");
    ASSERT_FALSE(read.complete);
    EXPECT_THROW(SaveStructureTable(StructureTable(3), read, rows), TableSaveRefused);
    EXPECT_EQ(File("VAZ3.txt"), original + "\"6\",\"1\"");

    // A file that was missing at the load and still is.
    std::filesystem::remove(install.database / "VAZ3.txt");
    // Read directly and not through the fixture's Read, which would create the file first.
    read = ReadStructureTable(StructureTable(3), install.database / "VAZ3.txt");
    // The kind of exception is left open here, unlike the two refusals above. What counts is that
    // the save creates neither a table nor a backup.
    EXPECT_ANY_THROW(SaveStructureTable(StructureTable(3), read, {}));
    EXPECT_FALSE(Exists("VAZ3.txt"));
    EXPECT_FALSE(Exists("VAZ3-BkUp.txt"));
}

} // namespace
} // namespace orvex
