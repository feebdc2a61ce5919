/*
 * Checks the structure search against a small database that the fixture writes afresh for each of
 * its tests, in a temporary folder that the global gDefaults is then pointed at. A test picks a
 * mode, criteria and report values and compares the rows that come back, so the order of the
 * records in VAZ1.txt is part of the expected result until a test sorts it. The records are shared
 * and hold near misses on purpose, so a change to one of them can move several expected lists. The
 * sort and the heading texts are also tested without files.
 */
#include "platform/scripted_ui.h"
#include "store/database_files.h"
#include "store/settings.h"
#include "structures/structure_search.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <map>

namespace orvex {
namespace {

// Fields go between the quotes as they are. A comma inside one stays part of it, as in "RIVER,
// NORTH ARM", but a quote inside one would end the field early.
std::string Quoted(const std::vector<std::string>& fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? ",\"" : "\"") + fields[i] + "\"";
    return line + "\r\n";
}

// A general record: column number (from 1) to text; the rest hold plain defaults.
std::string Vaz1(const std::string& number, std::map<int, std::string> columns)
{
    // A record has 27 fields, and the index is the column number less one: f[12] is column 13, the
    // material. The defaults are chosen so that a plain record meets few criteria: material 2 is
    // not PSC, both comments are empty, and the factor "1" does not count as a lowered one.
    std::vector<std::string> f(27, "0");
    f[0] = number;
    f[1] = "Bridge " + number;
    f[4] = "Road of " + number;
    f[6] = "1980";
    f[12] = "2";
    f[21] = "";
    f[22] = "";
    f[23] = "True";
    f[25] = "1";
    // Applied last, so a given column wins over its default. The column must lie from 1 to 27, as
    // the index is not checked.
    for (const auto& [column, text] : columns) f[static_cast<size_t>(column - 1)] = text;
    return Quoted(f);
}

// A span row of nine fields, of which the tests vary four: the number, the length, the first
// girder spacing and the notes. The spacing is passed as text because "0" and "0.0" are told apart
// by the search.
std::string Vaz2(const std::string& number, const std::string& length, const std::string& spacing,
                 const std::string& notes)
{
    return Quoted({number, "1", "1", length, spacing, "2", "0", notes, "0"});
}

// A dozen structures, read in the order 112, 12A, 0012, 12, ...
class StructureSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The defaults are global, so they are replaced whole before the folder is set; otherwise
        // values left by an earlier test would carry over.
        gDefaults = ProgramDefaults{};
        gDefaults.DataDirectory = install.database.string();
        // The first record stands for the header and is never a result: the twelve records after
        // it give twelve rows.
        std::string vaz1 = Vaz1("Structure No", {});
        vaz1 += Vaz1("112", {{2, "Alpha Bridge"}, {13, "1"}, {21, "7.5"}});
        // Its column 24 is "TRUE" in capitals, which is not taken as "True": 12A turns up under
        // the second capacity set, just as 12 does with "False".
        vaz1 += Vaz1("12A", {{13, "2"}, {17, "3"}, {18, "5.2"}, {22, "Note *R=300 kN"}, {24, "TRUE"}});
        vaz1 += Vaz1("0012", {{13, "10"}, {17, "8"}, {22, "A long comment of more than fifteen"}, {26, "0.9"}});
        // With restriction code 3 and a height of 0 in column 18, the clearance comes from the
        // width in column 21, giving "W = 8.4". 12A has the same code and a height, and gives "H =
        // 5.2".
        vaz1 +=
            Vaz1("12",
                 {{13, "6"}, {17, "3"}, {18, "0"}, {21, "8.4"}, {23, "see *R=250 second"}, {24, "False"}, {26, "1.0"}});
        vaz1 += Vaz1("7", {{2, "RIVER, NORTH ARM"}, {13, "1"}, {17, "9"}, {26, "0.005"}});
        vaz1 += Vaz1("300", {{13, "3"}, {17, "1"}, {22, "Three hundred comment"}});
        for (const char* n : {"45", "46B", "1000", "2", "88", "9"}) vaz1 += Vaz1(n, {});
        test::TempInstall::Write(install.database / "VAZ1.txt", vaz1);
        // The last row repeats 12A with length 99 after other structures. It must not count
        // towards the span length, which comes from the first unbroken run of 10, 12.5 and 9.
        test::TempInstall::Write(
            install.database / "VAZ2.txt",
            Quoted({"Structure No", "Group", "Spans", "Length", "GS1", "GS2", "K", "Notes", "DLA"}) +
                Vaz2("112", "20", "2", "[DI] drop") + Vaz2("12A", "10", "2", "") + Vaz2("12A", "12.5", "2", "") +
                Vaz2("12A", "9", "2", "") + Vaz2("0012", "8", "0", "[b] lower") + Vaz2("12", "15", "0.0", "[C] spec") +
                Vaz2("7", "30.25", "2", "*V=100, *R=50 [hl]") + Vaz2("45", "9", "2", "") + Vaz2("12A", "99", "2", ""));
        // 112 has capacities for sets 1 and 2, but 7 has set 2 alone. That is why 7 is still
        // listed as having no capacity data while 112 is not.
        test::TempInstall::Write(install.database / "VAZ3.txt",
                                 Quoted({"No", "G", "Set", "O", "U", "W"}) + Quoted({"112", "1", "1", "1", "2", "3"}) +
                                     Quoted({"112", "1", "2", "1", "2", "3"}) + Quoted({"7", "1", "2", "1", "2", "3"}));
        std::string vaz4 = Quoted({"No", "G", "Set", "S", "Ix", "a", "b", "c", "d", "e", "f"});
        for (int k = 1; k <= 2; ++k)
            vaz4 += Quoted({"0012", "1", "1", std::to_string(k), "1", "1", "1", "1", "1", "1", "1"});
        test::TempInstall::Write(install.database / "VAZ4.txt", vaz4);
        // These links take in 112, 12A, 7 and 300, so the stand-alone mode must leave out these
        // four and keep the other eight.
        test::TempInstall::Write(install.database / "KVL2.txt",
                                 Quoted({"Link", "Pos", "No"}) + Quoted({"001002", "1", "112"}) +
                                     Quoted({"001002", "2", "12A"}) + Quoted({"002003", "1", "7"}) +
                                     Quoted({"002003", "2", "300"}));
    }

    static std::vector<std::string> Numbers(const SearchResults& r)
    {
        std::vector<std::string> numbers;
        for (const auto& row : r.rows) numbers.push_back(row[0]);
        return numbers;
    }
    static std::vector<std::string> Column(const SearchResults& r, size_t column)
    {
        std::vector<std::string> cells;
        for (const auto& row : r.rows) cells.push_back(row[column]);
        return cells;
    }

    test::TempInstall install;
    ScriptedUi ui;
};

TEST_F(StructureSearchTest, CriteriaFindTheirStructuresAndDataValues)
{
    // Only the structure number and the data value.
    ReportValues values{false, false, false, false, true};
    // One search and what it should give. An empty dataValues means that the second column is not
    // compared, not that its cells should be empty.
    struct Case {
        const char* name;
        SearchCriteria criteria;
        std::vector<std::string> numbers;
        std::vector<std::string> dataValues;
    };
    // Each object starts with its criteria off and gets one switched on, so a wrong list points to
    // one criterion. The exception is both, which shows that criteria are joined by "and".
    SearchCriteria psc, reactions, shears, clearance, forced, both, noCap, dropin, bc, zero, ratio, second, factor;
    psc.psc = true;
    reactions.reactions = true;
    shears.shears = true;
    clearance.clearanceOnly = true;
    forced.forcedRestriction = true;
    both.clearanceOnly = both.forcedRestriction = true;
    noCap.noCapacityData = true;
    dropin.dropinSpans = true;
    bc.bcSpecs = true;
    zero.zeroGirderSpacing = true;
    ratio.ratioMethod = true;
    second.secondCapSet = true;
    factor.lowDesnVehFactor = true;
    // Several rows turn on exact text. Spacing "0" is found but "0.0" is not, "[C]" is found but
    // "[b]" is not, and a factor of "1.0" is listed as 100% although the default "1" is not. A
    // capacity is shown from its star to the end of the text, and a plain comment is cut to 15
    // characters, "Three hundred c". The ratio list is the no capacity list less 12A and 12, whose
    // column 24 is not "True".
    const std::vector<Case> cases = {
        {"psc", psc, {"112", "7"}, {"", ""}},
        {"reactions", reactions, {"12A", "12", "7"}, {"*R=300 kN", "*R=250 second", "*R=50 [hl]"}},
        {"shears", shears, {"7"}, {"*V=100, *R=50 [hl]"}},
        {"clearance", clearance, {"12A", "12"}, {"H = 5.2", "W = 8.4"}},
        {"forced", forced, {"0012", "7", "300"}, {"Bypass analysis", "Absolute restriction", "10 kph left lane"}},
        {"clearance and forced", both, {}, {}},
        {"no capacity", noCap, {"12A", "12", "7", "300", "45", "46B", "1000", "2", "88", "9"}, {}},
        {"drop-in", dropin, {"112", "7"}, {"[DI] drop", "[hl]"}},
        {"[B] or [C]", bc, {"12"}, {"[C] spec"}},
        {"zero spacing", zero, {"0012"}, {"[b] lower"}},
        {"ratio",
         ratio,
         {"7", "300", "45", "46B", "1000", "2", "88", "9"},
         {"", "Three hundred c", "", "", "", "", "", ""}},
        {"second set", second, {"12A", "12"}, {"Note *R=300 kN", ""}},
        {"factor", factor, {"0012", "12", "7"}, {" 90%", " 100%", " .5%"}},
    };
    for (const Case& c : cases) {
        const SearchResults r = SearchStructures(SearchMode::Criteria, c.criteria, values);
        EXPECT_EQ(r.columns, 2) << c.name;
        EXPECT_EQ(Numbers(r), c.numbers) << c.name;
        if (!c.dataValues.empty()) {
            EXPECT_EQ(Column(r, 1), c.dataValues) << c.name;
        }
    }
}

// A capacity is found as the run reads it: a starred remark is none, a code with a blank
// after its star or in small letters is one.
TEST_F(StructureSearchTest, CapacitiesAreTheCodesTheRunReads)
{
    // The new records are added to the end of the fixture's file, so 501 must be the last row
    // found. 500 and 502 start words with R and V after a star and must not be taken for
    // capacities.
    const std::filesystem::path file = install.database / "VAZ1.txt";
    test::TempInstall::Write(file, test::TempInstall::Read(file) + Vaz1("500", {{22, "*Refer to drawings, *Rev 2"}}) +
                                       Vaz1("501", {{22, "Bearings * r1 40"}}) +
                                       Vaz1("502", {{23, "*Vehicle restrictions apply"}}));
    ReportValues values{false, false, false, false, true};
    SearchCriteria reactions, shears;
    reactions.reactions = true;
    shears.shears = true;
    const SearchResults r = SearchStructures(SearchMode::Criteria, reactions, values);
    EXPECT_EQ(Numbers(r), (std::vector<std::string>{"12A", "12", "7", "501"}));
    EXPECT_EQ(Column(r, 1).back(), "* r1 40");
    EXPECT_EQ(Numbers(SearchStructures(SearchMode::Criteria, shears, values)), std::vector<std::string>{"7"});
}

TEST_F(StructureSearchTest, ReportColumnsNameCutMaterialsAndSpanLengths)
{
    // The third report value brings two columns, year and material, and the others bring one each.
    // With the number, this makes four columns here and six when the length and the data value are
    // added.
    SearchCriteria none;
    // Four columns: the whole name after a blank.
    SearchResults four =
        SearchStructures(SearchMode::AllStructures, none, ReportValues{true, false, true, false, false});
    ASSERT_EQ(four.columns, 4);
    EXPECT_EQ(four.rows[0], (std::vector<std::string>{"112", " Alpha Bridge", " 1980 ", " PSC "}));
    EXPECT_EQ(four.rows[4][1], " RIVER, NORTH ARM");
    // Materials by code.
    const std::vector<std::string> materials = {" PSC ",     " RC Conc ", " RC+Steel ", " OTHER ",
                                                " PSC ",     " Steel ",   " RC Conc ",  " RC Conc ",
                                                " RC Conc ", " RC Conc ", " RC Conc ",  " RC Conc "};
    EXPECT_EQ(Column(four, 3), materials);

    // Six columns: the name cut to 47 characters, no blank; the road name instead of it.
    std::string vaz1 = test::TempInstall::Read(install.database / "VAZ1.txt");
    const std::string longName(60, 'N');
    vaz1 += Vaz1("77", {{2, longName}});
    test::TempInstall::Write(install.database / "VAZ1.txt", vaz1);
    SearchResults six = SearchStructures(SearchMode::AllStructures, none, ReportValues{true, false, true, true, true});
    ASSERT_EQ(six.columns, 6);
    EXPECT_EQ(six.rows.back()[1], std::string(47, 'N'));
    EXPECT_EQ(six.rows[0][1], "Alpha Bridge");
    // Span lengths: the longest of the first run of rows, ".0" added to a whole number.
    EXPECT_EQ(Column(six, 4)[0], " L = 20.0 ");
    // 12A has rows of 10, 12.5 and 9 and then a separate 99, so 12.5 is the longest of its first
    // run.
    EXPECT_EQ(Column(six, 4)[1], " L = 12.5 ");
    EXPECT_EQ(Column(six, 4)[4], " L = 30.25 ");
    // 300 has no span row, and its length of zero is shown without a digit before the point.
    EXPECT_EQ(Column(six, 4)[5], " L = .0 ");
    EXPECT_EQ(Column(six, 5)[0], ""); // no data value outside the criteria mode
    SearchResults road =
        SearchStructures(SearchMode::AllStructures, none, ReportValues{false, true, false, false, false});
    EXPECT_EQ(road.rows[0], (std::vector<std::string>{"112", " Road of 112"}));
    SearchResults numbers =
        SearchStructures(SearchMode::AllStructures, none, ReportValues{false, false, false, false, false});
    EXPECT_EQ(numbers.columns, 1);
    // The twelve records of the fixture and the 77 added above; the header is not counted.
    EXPECT_EQ(numbers.rows.size(), 13u);
}

TEST_F(StructureSearchTest, StandAloneModeAndTheSort)
{
    SearchCriteria ignored;
    // If this were applied, the stand-alone list would be empty, since the two PSC structures, 112
    // and 7, are both linked.
    ignored.psc = true; // criteria count only in the criteria mode
    SearchResults alone =
        SearchStructures(SearchMode::StandAlone, ignored, ReportValues{false, false, false, false, false});
    SortSearchResults(alone);
    // Both 12s are here: one was 0012 in the file and lost its zeros in the sort.
    EXPECT_EQ(Numbers(alone), (std::vector<std::string>{"2", "9", "12", "12", "45", "46B", "88", "1000"}));
    SearchResults all =
        SearchStructures(SearchMode::AllStructures, ignored, ReportValues{false, false, false, false, true});
    SortSearchResults(all);
    EXPECT_EQ(Numbers(all),
              (std::vector<std::string>{"2", "7", "9", "12", "12", "12A", "45", "46B", "88", "112", "300", "1000"}));
    EXPECT_EQ(SearchHeading(SearchMode::StandAlone, ignored), "Stand-alone Structures in ORVEX Database");
    EXPECT_EQ(SearchHeading(SearchMode::AllStructures, ignored), "All Structures in ORVEX Database");
}

TEST(StructureSearchSort, PaddingOrderAndLostZeros)
{
    SearchResults r;
    r.columns = 2;
    // The second cell keeps the number as it was written, so the result shows which row went
    // where. 0012 and 12 end up with the same number and stay in their first order, and the zeros
    // go from the number column alone. 5b comes after 12A, so the order is not simply that of the
    // leading digits.
    for (const char* n : {"112", "12A", "0012", "12", "123456", "0000001", "5b"})
        r.rows.push_back({n, std::string("x") + n});
    SortSearchResults(r);
    std::vector<std::vector<std::string>> expected = {{"1", "x0000001"},    {"12", "x0012"}, {"12", "x12"},
                                                      {"12A", "x12A"},      {"5b", "x5b"},   {"112", "x112"},
                                                      {"123456", "x123456"}};
    EXPECT_EQ(r.rows, expected);
}

TEST(StructureSearchTexts, HeadingsAndTheOtherCriteriaLabel)
{
    SearchCriteria c;
    EXPECT_EQ(DescribeSearchCriteria(c), "");
    // The parts follow a fixed order, joined by " + " with a blank at both ends; with no criterion
    // set there are no blanks either.
    c.psc = c.reactions = c.forcedRestriction = true;
    EXPECT_EQ(DescribeSearchCriteria(c), " PSC Structures + Reaction Capacities + Imposed Restrictions ");
    SearchCriteria all;
    all.psc = all.reactions = all.shears = all.clearanceOnly = all.noCapacityData = all.forcedRestriction = true;
    all.bcSpecs = all.dropinSpans = all.lowDesnVehFactor = all.ratioMethod = all.secondCapSet = all.zeroGirderSpacing =
        true;
    EXPECT_EQ(DescribeSearchCriteria(all),
              " PSC Structures + Reaction Capacities + Shear Capacities + Clearance Check + No Capacity Data + "
              "Imposed Restrictions + Have [B],[C] Specs + Dropin Spans, Cantilevers, Hinges + Design Veh Factor <> "
              "100% + Ratio Checked + 2nd Capacity Set + Girder Spacing = 0 ");
    const bool none[6] = {false, false, false, false, false, false};
    // The flags go by position: 0 is the second capacity set, 3 the drop-in spans and 5 the design
    // vehicle factor.
    const bool some[6] = {true, false, false, true, false, true};
    EXPECT_EQ(OtherCriteriaLabel(none), "");
    EXPECT_EQ(OtherCriteriaLabel(some),
              "OTHER CRITERIA: 2nd Capacity Set Defined + Dropin Spans + Desn Vehicle Factor <> 100% ");
}

TEST_F(StructureSearchTest, AnUnreadableFileStopsTheSearchNamingIt)
{
    std::filesystem::remove(install.database / "KVL2.txt");
    // The link file is needed only in the stand-alone mode.
    EXPECT_NO_THROW(SearchStructures(SearchMode::AllStructures, {}, ReportValues{}));
    // Caught by hand rather than with EXPECT_THROW so that the message can be checked for the file
    // name.
    try {
        SearchStructures(SearchMode::StandAlone, {}, ReportValues{});
        FAIL() << "no error";
    } catch (const DatabaseFileError& e) {
        EXPECT_NE(std::string(e.what()).find("KVL2.txt"), std::string::npos) << e.what();
    }
    // The record has two fields where a span row has nine. The span length is asked for here, so
    // the file has to be read, and the mode does not need the link file removed above.
    test::TempInstall::Write(install.database / "VAZ2.txt", "\"h\"\r\n\"1\",\"2\"\r\n");
    EXPECT_THROW(SearchStructures(SearchMode::AllStructures, {}, ReportValues{false, false, false, true, false}),
                 DatabaseFileError);
}

TEST_F(StructureSearchTest, MoreResultsThanA16BitCountHolds)
{
    std::string vaz1 = Vaz1("Structure No", {});
    // 33000 is above 32767, the largest signed 16-bit number, so a count or index of that size
    // would overflow before the last row.
    for (int i = 1; i <= 33000; ++i) vaz1 += Vaz1(std::to_string(i), {});
    test::TempInstall::Write(install.database / "VAZ1.txt", vaz1);
    SearchResults r = SearchStructures(SearchMode::AllStructures, {}, ReportValues{false, false, false, false, false});
    EXPECT_EQ(r.rows.size(), 33000u);
}

} // namespace
} // namespace orvex
