// The factor tables as the options form reads them into its grids and writes them back:
// the files' exact layout, and the refusal of tables the analysis could not use.
#include "platform/record_file.h"
#include "platform/vb_format.h"
#include "store/factor_tables.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using Texts = std::vector<std::string>;

// Splits a table's text at CRLF. Each line, the last included, must end in CRLF; that closing
// break adds no empty entry, so "a\r\nb\r\n" gives two lines.
Texts LinesOf(const std::string& text)
{
    Texts lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(PrintZones, ItemsStartAtTheNextZone)
{
    struct Case {
        std::vector<PrintItem> items;
        const char* line;
    };
    // Zones are 14 columns wide. The 27 characters of the first text are padded to 28, then the
    // number brings its own sign blank and a trailing blank, which makes three blanks before the
    // 4. A minus takes the place of the sign blank. A text of exactly 14 characters leaves the
    // whole next zone empty, so "x" starts after 28 columns.
    const Case cases[] = {
        {{"Number of points on curve, ", 4.0}, "Number of points on curve,   4 "},
        {{"Number of points on curve, ", 13.0}, "Number of points on curve,   13 "},
        {{"ab", "cd"}, "ab            cd"},
        {{"12345678901234", "x"}, "12345678901234              x"},
        {{"", -0.5}, "              -.5 "},
        {{"a", 1.5, "b"}, "a              1.5          b"},
    };
    for (const Case& c : cases) EXPECT_EQ(PrintZoneLine(c.items), c.line);
}

// Gives each test its own temporary install, since googletest builds a new fixture object per
// test. WriteFactorTable, GetPhiFactor and GetNTFactor are given no folder; the tests rely on them
// working in install.program, where Table, Put and Bytes look too.
class TableWriters : public ::testing::Test {
protected:
    std::filesystem::path Table(const char* name) const { return install.program / name; }
    void Put(const char* name, const std::string& text) { test::TempInstall::Write(Table(name), text); }
    std::string Bytes(const char* name) const { return test::TempInstall::Read(Table(name)); }
    test::TempInstall install;
};

TEST_F(TableWriters, DLATableStopsAtTheFirstRowWithAnEmptyCell)
{
    std::vector<CellPair> rows(13);
    rows[0] = {"1.0", "0.20"};
    rows[1] = {"2.5", "0.40"};
    rows[2] = {"4.5", "0.40"};
    // A frequency without a DLA ends the table here: the count is 3, and the complete row after
    // this one is left out of the text as well.
    rows[3] = {"6.0", ""};
    rows[4] = {"8.0", "0.10"};
    EXPECT_EQ(DLAPointCount(rows), 3u);
    // The cells go out as typed, "0.20" and not "0.2", while the count line follows the print
    // zones and so ends in a blank.
    EXPECT_EQ(DLATableText(rows), "DYNAMIC LOAD ALLOWANCE VS FLEXURAL FREQUENCY OF STRUCTURE\r\n"
                                  "Number of points on curve,   3 \r\n"
                                  "Frequency & DLA values\r\n"
                                  "1.0,0.20\r\n2.5,0.40\r\n4.5,0.40\r\n");
    WriteFactorTable(kDLATableFile, DLATableText(rows));
    EXPECT_EQ(ReadDLATable(Table(kDLATableFile)), (std::vector<CurvePoint>{{1, 0.2}, {2.5, 0.4}, {4.5, 0.4}}));

    // Thirteen points fill the grid; the count stands in its zone.
    for (size_t i = 0; i < 13; ++i) rows[i] = {ShortestText(1.0 + static_cast<double>(i)), "0.30"};
    // The number starts in the same column as the 3 above; a second digit only pushes the trailing
    // blank along.
    EXPECT_EQ(LinesOf(DLATableText(rows))[1], "Number of points on curve,   13 ");
}

TEST_F(TableWriters, UnchangedDLATableReadsBackTheSame)
{
    // The points are spelled unevenly on purpose, but none has more than one decimal in its
    // frequency or two in its DLA. The form's formatting below therefore loses nothing, and the
    // points can be compared exactly after the round trip.
    Put(kDLATableFile, "DYNAMIC LOAD ALLOWANCE VS FLEXURAL FREQUENCY OF STRUCTURE\r\n"
                       "Number of points on curve,   4 \r\nFrequency & DLA values\r\n"
                       "1,0.2\r\n2.5,.4\r\n4.5 , 0.40\r\n6.0,0.2\r\n");
    const std::vector<CurvePoint> points = ReadDLAPointsForForm(Table(kDLATableFile));
    // Rows past the four points stay empty, which is what ends the table when it is written.
    std::vector<CellPair> rows(13);
    for (size_t i = 0; i < points.size(); ++i) rows[i] = {FormatFixed(points[i].x, 1), FormatFixed(points[i].value, 2)};
    WriteFactorTable(kDLATableFile, DLATableText(rows));
    EXPECT_EQ(ReadDLATable(Table(kDLATableFile)), points);
    // Index 4 is the second point, after three heading lines and the first point: ".4" in the old
    // file has become "0.40".
    EXPECT_EQ(LinesOf(Bytes(kDLATableFile))[4], "2.5,0.40");
}

TEST_F(TableWriters, PhiBlocksAreRenumberedByPosition)
{
    Put(kPhiTableFile, "PHI\r\nNumber of structure types,3\r\nNumber of design vehicles,2\r\n"
                       "2,Beam\r\nT44, 11.50 \r\nHS20,12.5\r\n"
                       "5,Truss\r\nT44,21.5\r\nHS20,22.5\r\n"
                       "9,Slab\r\nT44,31.5\r\nHS20,x\r\n"); // the analysis refuses the "x"
    // The form's reader keeps the factors as trimmed text, so it can show a cell such as "x" for
    // the user to correct. The block numbers 2, 5 and 9 are not among the cells compared here; a
    // type's position stands for its number.
    const PhiTableCells cells = ReadPhiCellsForForm(Table(kPhiTableFile));
    EXPECT_EQ(cells.typeNames, (Texts{"Beam", "Truss", "Slab"}));
    EXPECT_EQ(cells.vehicleNames, (Texts{"T44", "HS20"}));
    EXPECT_EQ(cells.factors, (std::vector<Texts>{{"11.50", "12.5"}, {"21.5", "22.5"}, {"31.5", "x"}}));

    PhiTableCells mended = cells;
    // Factors are indexed by type, then by vehicle, so this is HS20 under Slab. It has to become a
    // number before the write, which refuses a table that cannot be read.
    mended.factors[2][1] = "32.5";
    WriteFactorTable(kPhiTableFile, PhiTableText(mended));
    EXPECT_EQ(LinesOf(Bytes(kPhiTableFile)),
              (Texts{"STATISTICALLY DERIVED PHI FACTORS FOR DESIGN VEHICLES / STRUCTURE TYPES",
                     "Number of structure types,3", "Number of design vehicles,2", "1,Beam", "T44,11.50", "HS20,12.5",
                     "2,Truss", "T44,21.5", "HS20,22.5", "3,Slab", "T44,31.5", "HS20,32.5"}));
    // Slab was block 9 in the old file and is found as type 3 only because the write renumbered
    // it.
    EXPECT_EQ(GetPhiFactor("T44", 3), 31.5);

    // Seven types of ten vehicles: 3 + 7 x 11 lines.
    PhiTableCells big;
    for (int v = 0; v < 10; ++v) big.vehicleNames.push_back("V" + std::to_string(v));
    for (int t = 0; t < 7; ++t) {
        big.typeNames.push_back("Type " + std::to_string(t));
        // Builds a row of ten texts in place, one for each vehicle name.
        big.factors.emplace_back(10, "1.5");
    }
    EXPECT_EQ(LinesOf(PhiTableText(big)).size(), 80u);
}

TEST_F(TableWriters, NTTableWithWidthsAsTheFileHasThem)
{
    Put(kNTTableFile, "NT\r\nNumber of points defining curve,1\r\nWidth , Factor\r\n 2.50 ,1.2\r\n");
    const NTTableCells cells = ReadNTCellsForForm(Table(kNTTableFile)); // one point: the analysis refuses it
    // Widths stay text, so "2.50" keeps its last zero, whereas the factors come back as numbers.
    EXPECT_EQ(cells.widths, Texts{"2.50"});
    EXPECT_EQ(cells.factors, std::vector<double>{1.2});
    WriteFactorTable(kNTTableFile, NTTableText({{"2.50", "1.200"}, {"3.5", "1.000"}}));
    EXPECT_EQ(Bytes(kNTTableFile), "VEHICLE MOMENT REDUCTION FACTORS FOR DTW (NT) SINGLE LANE BRIDGES\r\n"
                                   "Number of points defining curve,2\r\n"
                                   "Width of widest axle in vehicle , Moment reduction factor\r\n"
                                   "2.50,1.200\r\n3.5,1.000\r\n");
    // Half way between 2.5 (1.2) and 3.5 (1.0), read from the file just written.
    EXPECT_EQ(GetNTFactor(3.0), 1.1);
}

TEST_F(TableWriters, TablesTheAnalysisCouldNotUseAreRefused)
{
    // Both old tables are put in place first so that their bytes can be compared after the
    // refusals. No phi table is put there, so a refused one must leave no file behind.
    const std::string oldDLA = "DLA\r\nN,1\r\nF & D\r\n1,0.2\r\n";
    const std::string oldNT = "NT\r\nN,2\r\nW , F\r\n2.5,1.2\r\n3.5,1.0\r\n";
    Put(kDLATableFile, oldDLA);
    Put(kNTTableFile, oldNT);
    struct Case {
        const char* file;
        std::string text;
        const char* problem;
    };
    // The first row lacks its DLA, so the count is 0 even though the second row is complete.
    std::vector<CellPair> emptyFirst(13);
    emptyFirst[0] = {"1.0", ""};
    emptyFirst[1] = {"2.0", "0.3"};
    const Case cases[] = {
        {kDLATableFile, DLATableText(emptyFirst), "holds no points"},
        {kDLATableFile, DLATableText({{"1.0", "0.2"}, {"2..0", "0.3"}}), "cannot be read: line 5"},
        {kDLATableFile, DLATableText({{"3.0", "0.2"}, {"2.0", "0.3"}}), "not in ascending order of frequency"},
        {kNTTableFile, NTTableText({{"2.5", "1.2"}, {"2.5", "1.0"}}), "not in ascending order of axle width"},
        {kNTTableFile, NTTableText({{"2.5", "1.2"}, {"3.5", "0"}}), "factor that is not above 0"},
        {kNTTableFile, NTTableText({{"2.5", "1.2"}}), "fewer than two points"},
        {kNTTableFile, NTTableText({{"2.5", "1.2"}, {"-", "1"}}), "cannot be read"},
        {kPhiTableFile, PhiTableText({{"Beam"}, {"T44"}, {{""}}}), "cannot be read"},
        {kPhiTableFile, PhiTableText({{}, {"T44"}, {}}), "holds no structure type"},
    };
    for (const Case& c : cases) {
        try {
            WriteFactorTable(c.file, c.text);
            ADD_FAILURE() << c.file << " was written:\n" << c.text;
        } catch (const FactorTableError& e) {
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
            // The message must also name the table, since the same problem can occur in more than
            // one file.
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(Bytes(kDLATableFile), oldDLA);
    EXPECT_EQ(Bytes(kNTTableFile), oldNT);
    EXPECT_FALSE(std::filesystem::exists(Table(kPhiTableFile)));

    // Makes writes to the NT table fail. The table written next is a usable one, so the error must
    // come from the write and not from the check of its contents.
    SetWriteFault([](const std::filesystem::path& p) { return p.filename() == kNTTableFile; });
    EXPECT_THROW(WriteFactorTable(kNTTableFile, NTTableText({{"1", "1"}, {"2", "1"}})), FileWriteError);
    // The fault is set through a free function and not held by the fixture, so it is cleared here
    // before other tests write. EXPECT_THROW does not end the test when it fails, so this line is
    // still reached.
    SetWriteFault(nullptr);
    // A failed write, like a refused table, leaves the old bytes in place.
    EXPECT_EQ(Bytes(kNTTableFile), oldNT);
}

} // namespace
} // namespace orvex
