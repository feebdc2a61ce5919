// The DLA, phi and NT look-ups against hand-read tables, and the check of the three
// table files that the analysis makes before a run.
#include "platform/scripted_ui.h"
#include "platform/vb_format.h"
#include "store/factor_tables.h"
#include "support/temp_install.h"

#include <cmath>
#include <gtest/gtest.h>

namespace orvex {
namespace {

// Points (1, 0.2), (2, 0.3), (3, 0.3), (5, 0.1): a rise, a plateau and a fall.
const char* const kDLATable = "DYNAMIC LOAD ALLOWANCE VS FLEXURAL FREQUENCY OF STRUCTURE\r\n"
                              "Number of points on curve,   4 \r\n"
                              "Frequency & DLA values\r\n"
                              "1.0,0.20\r\n"
                              " 2.0 , 0.30\r\n"
                              "3.0,0.30\r\n"
                              "5.0,0.10\r\n";

// Three types; block 2 lists A160 where the others list MS18 under its own name.
const char* const kPhiTable = "STATISTICALLY DERIVED PHI FACTORS FOR DESIGN VEHICLES / STRUCTURE TYPES\r\n"
                              "Number of structure types,3\r\n"
                              "Number of design vehicles,3\r\n"
                              "1,Beam\r\n"
                              " t44 ,11.5\r\n"
                              "HS20,12.5\r\n"
                              "MS18,13.5\r\n"
                              "2,Truss\r\n"
                              "T44,21.5\r\n"
                              "HS20,22.5\r\n"
                              "A160,23.5\r\n"
                              "3,Slab\r\n"
                              "T44,31.5\r\n"
                              "HS20,32.5\r\n"
                              "MS18,33.5\r\n";

const char* const kNTTable = "VEHICLE MOMENT REDUCTION FACTORS FOR DTW (NT) SINGLE LANE BRIDGES\r\n"
                             "Number of points defining curve,2\r\n"
                             "Width of widest axle in vehicle , Moment reduction factor\r\n"
                             "2.5,1.200\r\n"
                             "3.5,1.000\r\n";

class FactorTables : public ::testing::Test {
protected:
    void Put(const char* name, const std::string& content)
    {
        test::TempInstall::Write(install.program / name, content);
    }
    void PutAll()
    {
        Put(kDLATableFile, kDLATable);
        Put(kPhiTableFile, kPhiTable);
        Put(kNTTableFile, kNTTable);
    }
    test::TempInstall install;
};

TEST(DefaultDLA, BuiltInCurve)
{
    const std::pair<double, double> cases[] = {
        {0.5, 0.2}, {1.0, 0.2}, {1.75, 0.3}, {2.5, 0.4}, {3.0, 0.4}, {4.5, 0.4}, {5.25, 0.3}, {6.0, 0.2}, {8.0, 0.2},
    };
    for (const auto& [frequency, dla] : cases) EXPECT_NEAR(GetDefaultDLA(frequency), dla, 1e-12) << frequency;
}

// A one-point table gives its one DLA at every frequency; a frequency that is no number
// is refused rather than looked for beside the table.
TEST(CurveLookUp, OnePointTableAndAFrequencyThatIsNoNumber)
{
    const std::vector<CurvePoint> one = {{3.0, 0.25}};
    for (const double frequency : {0.0, 3.0, 9.0, -HUGE_VAL, HUGE_VAL}) EXPECT_EQ(CurveLookUp(one, frequency), 0.25);
    EXPECT_THROW(CurveLookUp(one, std::nan("")), std::invalid_argument);
    EXPECT_THROW(GetDefaultDLA(std::nan("")), std::invalid_argument);
}

TEST_F(FactorTables, DLAFromTableAtPointsBetweenAndBeyond)
{
    Put(kDLATableFile, kDLATable);
    const std::pair<double, double> cases[] = {
        {0.2, 0.2},                            // below the first point: its DLA
        {1.0, 0.2},  {1.5, 0.25},              // half way up the rise
        {2.5, 0.3},                            // between two points of equal DLA
        {4.0, 0.2},                            // half way down the fall
        {4.5, 0.15}, {5.0, 0.1},  {12.0, 0.1}, // beyond the last point
    };
    for (const auto& [frequency, dla] : cases) EXPECT_NEAR(GetDLAFromFrequency(frequency), dla, 1e-12) << frequency;
    // A tabled frequency gives that point's DLA exactly, not an interpolation.
    EXPECT_EQ(GetDLAFromFrequency(2.0), 0.3);
    EXPECT_EQ(GetDLAFromFrequency(3.0), 0.3);
}

TEST_F(FactorTables, DLATableIsReadAtEveryCallAndInAnyLetterCase)
{
    Put("dla-freq.dat", "DYNAMIC LOAD ALLOWANCE VS FLEXURAL FREQUENCY OF STRUCTURE\r\n"
                        "Number of points on curve,   1 \r\n"
                        "Frequency & DLA values\r\n"
                        "2.0,0.35\r\n");
    EXPECT_EQ(GetDLAFromFrequency(0.5), 0.35); // a table of one point gives its DLA everywhere
    EXPECT_EQ(GetDLAFromFrequency(9.0), 0.35);
    Put("dla-freq.dat", kDLATable);
    EXPECT_NEAR(GetDLAFromFrequency(1.5), 0.25, 1e-12);
}

TEST_F(FactorTables, UnusableDLATablesNameTheFileAndWhy)
{
    struct Case {
        const char* content; // nullptr: no file
        const char* says;
    };
    const Case cases[] = {
        {nullptr, "is missing from the program folder"},
        {"DYNAMIC\r\nNumber of points on curve,   0 \r\nFrequency & DLA values\r\n", "holds no points"},
        {"DYNAMIC\r\nNumber of points on curve,   2 \r\nFrequency & DLA values\r\n1.0,0.2\r\n",
         "cannot be read: line 5"},
        {"DYNAMIC\r\nNumber of points on curve,   2 \r\nFrequency & DLA values\r\n1.0,0.2\r\n2.0,x\r\n",
         "line 5: \"x\" is not a number"},
        {"DYNAMIC\r\nNumber of points on curve,   2 \r\nFrequency & DLA values\r\n3.0,0.2\r\n2.0,0.3\r\n",
         "not in ascending order of frequency (line 5)"},
        {"", "cannot be read: line 1"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(install.program / kDLATableFile);
        if (c.content) Put(kDLATableFile, c.content);
        try {
            GetDLAFromFrequency(2.0);
            ADD_FAILURE() << "no error for: " << c.says;
        } catch (const FactorTableError& e) {
            EXPECT_NE(std::string(e.what()).find("The factor table \"DLA-FREQ.DAT\" "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_EQ(e.file.filename(), kDLATableFile);
        }
    }
}

TEST_F(FactorTables, PhiFactorByTypeAndName)
{
    Put(kPhiTableFile, kPhiTable);
    struct Case {
        const char* vehicle;
        int type;
        double phi;
    };
    const Case cases[] = {
        {"T44", 1, 11.5},                        // the file's " t44 " matches, trimmed and in capitals
        {" t44", 3, 31.5},                       // the name given is trimmed and put in capitals too
        {"MS18", 3, 32.5},                       // exactly MS18 is looked for as HS20
        {"AASHO", 1, 12.5},                      // and so is AASHO
        {"ms18", 3, 33.5},                       // in small letters it is MS18 itself
        {" MS18 ", 1, 13.5},                     // with blanks too
        {"MS18", 2, 22.5},    {"A160", 2, 23.5}, // listed in block 2 ...
        {"A160", 3, 10000},                      // ... but not in block 3
        {"T44", 4, 10000},                       // no block of that type
        {"SM1600", 1, 10000},
    };
    for (const Case& c : cases) EXPECT_EQ(GetPhiFactor(c.vehicle, c.type), c.phi) << c.vehicle << " " << c.type;
}

TEST_F(FactorTables, PhiFactorIs10000WhenTheTableCannotBeReadUpToTheVehicle)
{
    EXPECT_EQ(GetPhiFactor("T44", 1), 10000); // no file
    std::string table = kPhiTable;
    table.replace(table.find("A160,23.5"), 9, "A160,n/a");
    Put(kPhiTableFile, table);
    EXPECT_EQ(GetPhiFactor("HS20", 2), 22.5); // found before the bad line
    EXPECT_EQ(GetPhiFactor("T44", 3), 10000); // the bad line ends the search
    Put(kPhiTableFile, std::string(kPhiTable).substr(0, std::string(kPhiTable).find("3,Slab")));
    EXPECT_EQ(GetPhiFactor("T44", 3), 10000); // fewer lines than the counts promise
}

TEST(NTFactor, InterpolatesHoldsTheEndAndExtendsTheFirstInterval)
{
    const std::vector<CurvePoint> two = {{2.5, 1.2}, {3.5, 1.0}};
    const std::vector<CurvePoint> three = {{2.5, 1.0}, {3.0, 1.1}, {4.0, 1.3}};
    struct Case {
        const std::vector<CurvePoint>* table;
        double width;
        double factor;
    };
    const Case cases[] = {
        {&two, 3.0, 1.1}, // between the points
        {&two, 3.5, 1.0}, // at the last point
        {&two, 4.2, 1.0}, // beyond it: the last factor
        {&two, 2.0, 1.3}, // below the first point: the first interval extended
        {&two, 2.5, 1.2},   {&three, 2.75, 1.05}, {&three, 3.0, 1.1},
        {&three, 3.5, 1.2}, {&three, 4.0, 1.3},   {&three, 6.0, 1.3},
    };
    for (const Case& c : cases) EXPECT_NEAR(NTFactor(*c.table, c.width), c.factor, 1e-12) << c.width;
}

TEST(NTFactor, RefusesATableOfOnePointAndAFactorNotAboveZero)
{
    EXPECT_THROW(NTFactor({{3.0, 1.0}}, 3.0), FactorTableError);
    EXPECT_THROW(NTFactor({}, 3.0), FactorTableError);
    // (2.5, 1.0) to (3.0, 1.5) extended down to 1.5 m gives 0; to 1.0 m, -0.5.
    EXPECT_THROW(NTFactor({{2.5, 1.0}, {3.0, 1.5}}, 1.5), FactorTableError);
    EXPECT_THROW(NTFactor({{2.5, 1.0}, {3.0, 1.5}}, 1.0), FactorTableError);
    EXPECT_NEAR(NTFactor({{2.5, 1.0}, {3.0, 1.5}}, 2.0), 0.5, 1e-12);
}

// A factor above 2 would take more than half the vehicle off the deck: the falling first
// interval of (2.5, 1.8) to (3.0, 1.0) extended to 2.25 m gives 2.2 and is refused; to
// 2.375 m it gives 2 exactly, the largest factor taken.
TEST(NTFactor, RefusesAFactorFoundAbove2)
{
    const std::vector<CurvePoint> falling = {{2.5, 1.8}, {3.0, 1.0}};
    EXPECT_THROW(NTFactor(falling, 2.25), FactorTableError);
    EXPECT_NEAR(NTFactor(falling, 2.375), 2.0, 1e-12);
    EXPECT_EQ(NTFactor({{2.5, 1.0}, {3.0, 2.0}}, 4.0), 2.0);
}

TEST_F(FactorTables, NTFactorFromTheFile)
{
    Put(kNTTableFile, kNTTable);
    EXPECT_NEAR(GetNTFactor(3.0), 1.1, 1e-12);
    EXPECT_EQ(ReadNTTable(install.program / kNTTableFile), (std::vector<CurvePoint>{{2.5, 1.2}, {3.5, 1.0}}));
}

TEST_F(FactorTables, CheckPassesUsableTables)
{
    PutAll();
    EXPECT_FALSE(CheckFactorTables().has_value());
    // An allowance of 0 is no allowance; NT factors of 2, the largest taken, and of a
    // fraction above 0 are factors the run can use.
    Put(kDLATableFile, "T\r\nNumber of points on curve,   2 \r\nH\r\n1.0,0\r\n6.0,0.00\r\n");
    Put(kNTTableFile, "T\r\nNumber of points defining curve,2\r\nH\r\n2.5,0.001\r\n5.0,2.000\r\n");
    EXPECT_FALSE(CheckFactorTables().has_value());
    PutAll();
    ScriptedUi ui; // no box may show
    EXPECT_TRUE(FactorTablesReady());
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(FactorTables, CheckNamesTheFirstUnusableTable)
{
    struct Case {
        const char* file;
        const char* content; // nullptr: remove the file
        const char* says;
    };
    const Case cases[] = {
        {kDLATableFile, nullptr, "\"DLA-FREQ.DAT\" is missing from the program folder"},
        {kDLATableFile, "T\r\nNumber of points on curve,   0 \r\nH\r\n", "\"DLA-FREQ.DAT\" holds no points"},
        {kPhiTableFile, nullptr, "\"PHI-FACT.DAT\" is missing"},
        {kPhiTableFile, "T\r\nNumber of structure types,0\r\nNumber of design vehicles,3\r\n",
         "\"PHI-FACT.DAT\" holds no structure type"},
        {kPhiTableFile, "T\r\nNumber of structure types,1\r\nNumber of design vehicles,0\r\n1,Beam\r\n",
         "\"PHI-FACT.DAT\" holds no design vehicle"},
        {kPhiTableFile,
         "T\r\nNumber of structure types,2\r\nNumber of design vehicles,1\r\n1,Beam\r\nT44,11\r\n2,Truss\r\n",
         "\"PHI-FACT.DAT\" cannot be read: line 7"},
        // A negative allowance or phi factor would take load off the vehicle.
        {kDLATableFile, "T\r\nNumber of points on curve,   2 \r\nH\r\n1.0,0.2\r\n6.0,-0.20\r\n",
         "\"DLA-FREQ.DAT\" holds a DLA below 0 (line 5)"},
        {kDLATableFile, "T\r\nNumber of points on curve,   2 \r\nH\r\n1.0,-0.01\r\n0.5,0.2\r\n",
         "\"DLA-FREQ.DAT\" holds a DLA below 0 (line 4)"},
        {kPhiTableFile,
         "T\r\nNumber of structure types,2\r\nNumber of design vehicles,2\r\n1,Beam\r\nT44,14\r\nTS14,9.5\r\n"
         "2,Truss\r\nT44,25.2\r\nTS14,-9.5\r\n",
         "\"PHI-FACT.DAT\" holds a phi factor below 0 (line 9)"},
        {kNTTableFile, nullptr, "\"NT-FACT.DAT\" is missing"},
        {kNTTableFile, "T\r\nNumber of points defining curve,1\r\nH\r\n3.0,1.0\r\n",
         "\"NT-FACT.DAT\" holds fewer than two points"},
        {kNTTableFile, "T\r\nNumber of points defining curve,2\r\nH\r\n3.0,1.0\r\n3.5,0\r\n",
         "\"NT-FACT.DAT\" holds a factor that is not above 0 (line 5)"},
        // A phi factor of 0 leaves the ratio check no ratio; an NT factor above 2 (a point
        // slipped) would take more than half the vehicle off the deck.
        {kPhiTableFile,
         "T\r\nNumber of structure types,2\r\nNumber of design vehicles,2\r\n1,Beam\r\nT44,14\r\nTS14,9.5\r\n"
         "2,Truss\r\nT44,0\r\nTS14,17.1\r\n",
         "\"PHI-FACT.DAT\" holds a phi factor of 0 (line 8); a phi factor must be above 0."},
        {kNTTableFile, "T\r\nNumber of points defining curve,2\r\nH\r\n2.5,1000\r\n3.0,1.060\r\n",
         "\"NT-FACT.DAT\" holds a factor above 2 (line 4): 1000.  A moment reduction factor must be above 0 and "
         "at most 2 (the usual factors are 1 to 1.25)."},
        {kNTTableFile, "T\r\nNumber of points defining curve,2\r\nH\r\n2.5,1.0\r\n3.0,2.001\r\n",
         "\"NT-FACT.DAT\" holds a factor above 2 (line 5): 2.001."},
        {kNTTableFile, "T\r\nNumber of points defining curve,2\r\nH\r\n2.5,1.0\r\n3.0,-1.06\r\n",
         "\"NT-FACT.DAT\" holds a factor that is not above 0 (line 5): -1.06.  A moment reduction factor"},
        {kNTTableFile, "T\r\nNumber of points defining curve,2\r\nH\r\n3.0,1.0\r\n3.0,1.1\r\n",
         "\"NT-FACT.DAT\" is not in ascending order of axle width (line 5)"},
    };
    for (const Case& c : cases) {
        PutAll();
        if (c.content) Put(c.file, c.content);
        else std::filesystem::remove(install.program / c.file);
        const auto fault = CheckFactorTables();
        ASSERT_TRUE(fault.has_value()) << c.says;
        EXPECT_EQ(fault->file.filename(), c.file);
        EXPECT_EQ(fault->message.rfind("ERROR!  The factor table ", 0), 0u) << fault->message;
        EXPECT_NE(fault->message.find(c.says), std::string::npos) << fault->message;
        EXPECT_NE(fault->message.find("The analysis cannot be run until the table is mended."), std::string::npos);
    }

    // A missing DLA table is reported before a missing NT table, in a box.
    PutAll();
    std::filesystem::remove(install.program / kDLATableFile);
    std::filesystem::remove(install.program / kNTTableFile);
    ScriptedUi ui;
    ui.Answer(vbOK);
    EXPECT_FALSE(FactorTablesReady());
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, "ERROR!  The factor table \"DLA-FREQ.DAT\" is missing from the program folder " +
                                      install.program.string() +
                                      ".\r\n\r\nThe analysis cannot be run until the table is mended.");
    EXPECT_EQ(ui.Shown()[0].title, "ORVEX: Factor Table Error");
    EXPECT_EQ(ui.Shown()[0].style, vbCritical);
}

TEST_F(FactorTables, PhiTableReadWhole)
{
    Put(kPhiTableFile, kPhiTable);
    const std::vector<PhiTableType> table = ReadPhiTable(install.program / kPhiTableFile);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[1].number, 2);
    EXPECT_EQ(table[1].name, "Truss");
    ASSERT_EQ(table[1].factors.size(), 3u);
    EXPECT_EQ(table[1].factors[2], (std::pair<std::string, double>{"A160", 23.5}));
}

// Int of a value meant to be whole: binary rounding must not cut it one below.
TEST(IntTolerant, WholeDecimalResultsAreNotCutOneBelow)
{
    const auto scaledWSF = [](double jobWSF, double v) { return ((jobWSF - 100) * (v - 1) / 40 + 1) * 100; };
    EXPECT_EQ(Int(scaledWSF(120, 1.3)), 114); // the fault plain Int has
    struct Case {
        double value;
        double whole;
    };
    const Case cases[] = {
        {scaledWSF(120, 1.3), 115},         // *WSF=130 with job WSF 120
        {scaledWSF(120, 130.0 / 100), 115}, // the same, written 130
        {scaledWSF(120, 1.5), 125},         // *WSF=150 with job WSF 120
        {scaledWSF(130, 1.3), 122},         // 122.5 is cut, as Int cuts it
        {scaledWSF(110, 1.25), 106},        // 106.25
        {4.35 * 100, 435},                  // 434.99999999999994
        {0.2857 * 1000, 285},               // an allowance cut to three decimals
        {2.9999, 2},                        // well short of whole: cut as Int cuts
        {-0.5, -1},
        {0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(IntTolerant(c.value), c.whole) << c.value;
}

} // namespace
} // namespace orvex
