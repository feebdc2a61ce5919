// The files around a load-ratio study: the panel's settings file line by line, the
// standard spans, the envelope library, the lists and the spreadsheet export read back.
#include "vehicles/load_ratio_files.h"

#include "store/security.h"
#include "support/xlsx_reader.h"
#include "vehicles/load_ratio_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvex {
namespace {

// Runs the load-ratio file functions on real files in the fixture's temporary installation and
// compares the exact text they write and the values they read back. Most tests follow one path:
// build a value, write it, check the lines, then hand the same file to its reader. Steps within a
// test build on each other, since later steps overwrite or delete files that earlier ones made, so
// their order matters. Failure cases also check what is left behind: an unchanged index, a kept
// data file or no stray temporary file.
class LoadRatioFiles : public test::LoadRatioTest {};

TEST_F(LoadRatioFiles, SettingsFileInEachSpanMode)
{
    // The reduced-loads choice is stored as 1 for true and 2 for false, so false here must come
    // out as "2" and not as "0".
    LoadRatioPanelSettings s;
    s.vehicles = {"P100 - Single axle", "TWIN - Twin axles"};
    s.envelopes = {"ENV1 - Test"};
    s.useReducedLoads = false;
    s.spanMode = 2;
    s.firstSpan = 5;
    s.lastSpan = 30;
    s.spanIncrement = 0.5;
    // Numbers go out in columns 14 wide, each with a blank in the sign place and one after it: " 5
    // " is 3 characters and takes 11 of padding, " 30 " is 4 and takes 10. A fraction below one
    // loses its leading zero, so 0.5 becomes ".5", which the reader must accept.
    EXPECT_EQ(
        LoadRatioSettingsLines(s),
        (std::vector<std::string>{"\"LOADRATIO Module: User Defined Settings\"", "\"Standard Design Vehicles\"",
                                  "\"P100 - Single axle\"", "\"TWIN - Twin axles\"", "\"Standard Vehicle Envelopes\"",
                                  "\"ENV1 - Test\"", "\"Use Reduced Axle Width Option (=1)\"", "\"2\"",
                                  "\"Span Range (1=Standard  2=Range  3=Single)\"", " 2 ",
                                  "\"Range Lengths (Start, End, Increment - m)\"",
                                  " 5 " + std::string(11, ' ') + " 30 " + std::string(10, ' ') + " .5 "}));
    const std::filesystem::path file = Temp("LoadRatio Settings.txt");
    WriteLoadRatioSettings(file, s);
    // Comparing the whole struct also shows that an undamaged file leaves damagedLine as it was in
    // s.
    EXPECT_EQ(*ReadLoadRatioSettings(file, false), s);

    LoadRatioPanelSettings lists;
    lists.vehicles = s.vehicles;
    lists.envelopes = s.envelopes;
    // With true as the second argument only the two lists are taken: spanMode comes back as 1
    // although the file holds 2.
    const LoadRatioPanelSettings onlyLists = *ReadLoadRatioSettings(file, true);
    EXPECT_EQ(onlyLists.vehicles, s.vehicles);
    EXPECT_EQ(onlyLists.envelopes, s.envelopes);
    EXPECT_EQ(onlyLists.spanMode, 1);

    s.spanMode = 1;
    // The outer blanks are dropped on writing, so the text reads back as "5, 10, 15" and not as it
    // was set here.
    s.standardSpanText = " 5, 10, 15 ";
    s.useReducedLoads = true;
    std::vector<std::string> lines = LoadRatioSettingsLines(s);
    // Only the tail is compared, because the span mode decides what follows the mode line: mode 1
    // writes a heading and one quoted text in place of three numbers.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()),
              (std::vector<std::string>{"\"1\"", "\"Span Range (1=Standard  2=Range  3=Single)\"", " 1 ",
                                        "\"Standard Span Lengths (m)\"", "\"5, 10, 15\""}));
    WriteLoadRatioSettings(file, s);
    EXPECT_EQ(ReadLoadRatioSettings(file, false)->standardSpanText, "5, 10, 15");

    s.spanMode = 3;
    // A negative number puts its minus in the sign place, giving "-5 " without a leading blank.
    // The value comes back unchanged, so a caller can't count on the reader to reject a negative
    // span.
    s.firstSpan = -5;
    lines = LoadRatioSettingsLines(s);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"\"Single Span Length Only (m)\"", "-5 "}));
    WriteLoadRatioSettings(file, s);
    EXPECT_EQ(ReadLoadRatioSettings(file, false)->firstSpan, -5);

    // A missing file gives an empty result, not an exception, so callers must test it before using
    // it.
    EXPECT_FALSE(ReadLoadRatioSettings(Temp("none.txt"), false));
    // A file cut short gives what it held.
    test::WriteLines(file, {"\"LOADRATIO\"", "\"Standard Design Vehicles\"", "\"P100 - Single axle\""});
    EXPECT_EQ(ReadLoadRatioSettings(file, false)->vehicles, (std::vector<std::string>{"P100 - Single axle"}));
}

// A span choice whose mode or numbers are not all numbers as a whole is named with its file
// and line, and none of it is taken: never a damaged number's leading digits nor a 0 for one.
TEST_F(LoadRatioFiles, ADamagedSpanChoiceIsNamedAndNotTaken)
{
    LoadRatioPanelSettings s;
    s.vehicles = {"P100 - Single axle", "TWIN - Twin axles"};
    s.envelopes = {"ENV1 - Test"};
    s.spanMode = 2;
    s.firstSpan = 10;
    s.lastSpan = 50;
    s.spanIncrement = 5;
    const std::vector<std::string> lines = LoadRatioSettingsLines(s);
    ASSERT_EQ(lines.size(), 12u);
    // Each case replaces one line and expects the message that follows the file name. The damaged
    // word is quoted without its surrounding blanks, as " 2x " shows; a line with too few numbers
    // is quoted whole; 1e999 is well formed but beyond the range of a double.
    const struct {
        size_t line; // from 1
        std::string text, damage;
    } cases[] = {
        {12, " 10  5x0  5 ", "line 12: \"5x0\" is not a number"},
        {12, "10 50 5,5", "line 12: \"5,5\" is not a number"},
        {12, "10 50", "line 12: \"10 50\" holds 2 of its 3 numbers"},
        {12, "10 50 1e999", "line 12: \"1e999\" is too large a number"},
        {10, " 2x ", "line 10: \"2x\" is not a number"},
    };
    const std::filesystem::path file = Temp("LoadRatio Settings.txt");
    for (const auto& c : cases) {
        std::vector<std::string> damaged = lines;
        damaged[c.line - 1] = c.text;
        test::WriteLines(file, damaged);
        const LoadRatioPanelSettings read = *ReadLoadRatioSettings(file, false);
        EXPECT_EQ(read.damagedLine, "LoadRatio Settings.txt, " + c.damage) << c.text;
        EXPECT_EQ(read.spanMode, 1) << c.text;
        // In the first case the leading 10 is a good number, yet firstSpan stays 0: one bad number
        // discards the whole choice, and the mode falls back to 1.
        EXPECT_EQ(read.firstSpan, 0) << c.text;
        // The lists stand before the damaged line and are kept.
        EXPECT_EQ(read.vehicles, s.vehicles) << c.text;
        EXPECT_EQ(read.envelopes, s.envelopes) << c.text;
    }
    // A single span likewise.
    s.spanMode = 3;
    std::vector<std::string> single = LoadRatioSettingsLines(s);
    // The letter O stands in for the zero of 10; a reader that stopped at the first bad character
    // would take this as a span of 1.
    single.back() = "1O ";
    test::WriteLines(file, single);
    EXPECT_EQ(ReadLoadRatioSettings(file, false)->damagedLine,
              "LoadRatio Settings.txt, line 12: \"1O\" is not a number");
    // The lists alone are read whatever the span choice holds.
    EXPECT_EQ(ReadLoadRatioSettings(file, true)->damagedLine, "");
}

TEST_F(LoadRatioFiles, StandardSpanText)
{
    // The text comes from the file that SetUp wrote; its heading line is skipped and the quotes
    // are removed.
    EXPECT_EQ(*ReadStandardSpanText(Db("LoadRatio Standard Spans.txt")), "5, 10, 15, 20");
    WriteStandardSpans(Db("LoadRatio Standard Spans.txt"), "  6, 12 ");
    // The raw text is compared so that the line ends are checked too: both lines, the last
    // included, end in a carriage return and a line feed.
    EXPECT_EQ(test::TempInstall::Read(Db("LoadRatio Standard Spans.txt")),
              "\"LOADRATIO Standard Span Lengths (m)\"\r\n\"6, 12\"\r\n");
    EXPECT_FALSE(ReadStandardSpanText(Db("none.txt")));
}

TEST_F(LoadRatioFiles, EnvelopeNamesAreRefusedWhenTheyCannotNameTheirFile)
{
    // The blanks and the lower case matter: "T44" must still clash with this entry, while "T44A"
    // must not, so names are compared whole, trimmed and without regard to case.
    const std::vector<EnvelopeIndexEntry> existing = {{" t44 ", "", "1"}};
    struct Case {
        const char* name;
        const char* problem; // part of the message, or "" when the name is good
    };
    // The length limit is tested on both sides, with 13 letters refused and 12 accepted. A hyphen
    // is refused because list entries are cut at their first hyphen, so "T44-A" would be looked up
    // as "T44".
    const Case cases[] = {
        {"", "You must specify a file name."},
        {"ABCDEFGHIJKLM", "12 characters"},
        {"ABCDEFGHIJKL", ""},
        {"T44", "already exists"},
        {"T44A", ""},
        {"T44-A", "hyphen"},
        {"A/B", "characters"},
        {"A\\B", "characters"},
        {"..", "characters"},
        {"A?", "characters"},
        {"A:B", "characters"},
    };
    for (const Case& c : cases) {
        const std::string problem = EnvelopeNameProblem(c.name, existing);
        // A good name must give exactly an empty string; for a bad one a fragment is enough, so
        // the wording around it can change.
        if (std::string(c.problem).empty()) EXPECT_EQ(problem, "") << c.name;
        else EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
    EXPECT_EQ(EnvelopeNameProblem("", {}), "WARNING!  You must specify a file name.");
    // The path builder checks the name itself and throws, whether or not EnvelopeNameProblem was
    // asked first. The name becomes part of a file name, so a separator in it would point to
    // another folder.
    for (const char* bad : {"../X", "..", "A/B", "A\\B", " "})
        EXPECT_THROW(EnvelopeDataPath(install.database, bad), EnvelopeNameError) << bad;
    EXPECT_EQ(EnvelopeDataPath(install.database, "T44"), Db("Design Vehicle Envelopes-T44.txt"));
}

TEST_F(LoadRatioFiles, EnvelopesAreCreatedFromTheTemplateAndDeletedByName)
{
    // T44A is a neighbour that begins with the name under test; creating and deleting T44 must
    // leave its record alone.
    test::WriteLines(Db("Design Vehicle Envelopes.txt"),
                     {"\"Name\",\"Description\",\"Default\"", "\"T44A\",\"Other\",\"1\""});
    // One call makes both halves: the data file filled from the template, and an index record
    // added at the end with its default mark set to "1".
    CreateEnvelope(install.database, "T44", "- Shear and Moment Envelopes");
    const std::vector<std::string> data = ReadAllLines(Db("Design Vehicle Envelopes-T44.txt"));
    ASSERT_EQ(data.size(), 16u);
    EXPECT_EQ(data[0], "\"T44\",\"- Shear and Moment Envelopes\"");
    EXPECT_EQ(data[1], "\"Span, Moment, Shear, Vehicle(s) producing the maximum values\"");
    EXPECT_EQ(data[2], "10, 100.0, 100.0, \"Note or comment goes here - leave a blank if none\"");
    EXPECT_EQ(data[3], "");
    EXPECT_EQ(data[5], "INSTRUCTIONS for COMPLETING THIS FORM:");
    EXPECT_EQ(data[15], "9. Delete this envelope from the list if you accidentally created it!");
    EXPECT_EQ(ReadAllLines(Db("Design Vehicle Envelopes.txt")),
              (std::vector<std::string>{"\"Name\",\"Description\",\"Default\"", "\"T44A\",\"Other\",\"1\"",
                                        "\"T44\",\"- Shear and Moment Envelopes\",\"1\""}));

    // The template as created holds no rows: its example row gives no value.
    const EnvelopeColumn e = ReadDesignEnvelope(Db("Design Vehicle Envelopes-T44.txt"), 3, {10}, {10});
    EXPECT_FALSE(e.moment[0]);
    EXPECT_NE(e.problem.find("still the template"), std::string::npos);
    EXPECT_NO_THROW(DeleteEnvelope(install.database, "T44"));
    EXPECT_FALSE(std::filesystem::exists(Db("Design Vehicle Envelopes-T44.txt")));
    EXPECT_EQ(ReadAllLines(Db("Design Vehicle Envelopes.txt")),
              (std::vector<std::string>{"\"Name\",\"Description\",\"Default\"", "\"T44A\",\"Other\",\"1\""}));
    // A data file already gone is no reason to keep the record.
    EXPECT_NO_THROW(DeleteEnvelope(install.database, "T44A"));
    // T44A never had a data file in this test, and its record still goes, leaving only the
    // heading.
    EXPECT_EQ(ReadAllLines(Db("Design Vehicle Envelopes.txt")).size(), 1u);
}

TEST_F(LoadRatioFiles, AnEnvelopeDescriptionIsWrittenOnOneLineAndADeleteTakesWholeRecords)
{
    const std::vector<std::string> header = {"\"Name\",\"Description\",\"Default\""};
    test::WriteLines(Db("Design Vehicle Envelopes.txt"), {header[0], "\"T44A\",\"Other\",\"1\""});
    // Each kind of line break must become a single blank, the two-character one included. Double
    // quotes become single ones because they delimit the fields of a record.
    for (const char* breakText : {"\n", "\r", "\r\n"}) {
        // The break is printed in escaped form, so a failure shows which of the three was in use.
        SCOPED_TRACE(testing::PrintToString(breakText));
        CreateEnvelope(install.database, "NEW", std::string("First \"line\"") + breakText + "Next line");
        EXPECT_EQ(ReadAllLines(Db("Design Vehicle Envelopes.txt")).back(), "\"NEW\",\"First 'line' Next line\",\"1\"");
        EXPECT_EQ(ReadAllLines(Db("Design Vehicle Envelopes-NEW.txt"))[0], "\"NEW\",\"First 'line' Next line\"");
        // Two entries, T44A and NEW: the heading isn't counted and the description did not split
        // the record.
        const std::vector<EnvelopeIndexEntry> index = ReadEnvelopeIndex(Db("Design Vehicle Envelopes.txt"));
        ASSERT_EQ(index.size(), 2u);
        EXPECT_EQ(index[1].description, "First 'line' Next line");
        // Deleting NEW restores the starting index, so each pass begins from the same file.
        DeleteEnvelope(install.database, "NEW");
        EXPECT_EQ(ReadAllLines(Db("Design Vehicle Envelopes.txt")),
                  (std::vector<std::string>{header[0], "\"T44A\",\"Other\",\"1\""}));
    }

    // A record written over two lines once (by hand, or before) goes whole with its name.
    test::WriteLines(Db("Design Vehicle Envelopes.txt"),
                     {header[0], "\"OLD\",\"First", "Next line\",\"1\"", "\"T44A\",\"Other\",\"1\""});
    DeleteEnvelope(install.database, "OLD");
    EXPECT_EQ(ReadAllLines(Db("Design Vehicle Envelopes.txt")),
              (std::vector<std::string>{header[0], "\"T44A\",\"Other\",\"1\""}));

    // An index its reader cannot read is left as it is, and the data file stays too.
    const std::vector<std::string> broken = {header[0], "\"T44A\",\"Other\",\"1\"", "\"BAD\",\"open"};
    test::WriteLines(Db("Design Vehicle Envelopes.txt"), broken);
    test::WriteLines(Db("Design Vehicle Envelopes-T44A.txt"), {"data"});
    EXPECT_THROW(DeleteEnvelope(install.database, "T44A"), std::runtime_error);
    EXPECT_EQ(ReadAllLines(Db("Design Vehicle Envelopes.txt")), broken);
    EXPECT_TRUE(std::filesystem::exists(Db("Design Vehicle Envelopes-T44A.txt")));
}

TEST_F(LoadRatioFiles, ListsNamesAndDefaults)
{
    // The name is what stands before the first hyphen, trimmed; later hyphens, as in HS20-44, play
    // no part.
    EXPECT_EQ(EntryName("T44-A - truck"), "T44");
    EXPECT_EQ(EntryName("  HS20 - HS20-44 truck"), "HS20");
    // Vehicles come first with kind "1", then envelopes with kind "2", each in list order.
    EXPECT_EQ(ComparisonRowsOf({"P100 - a", "TWIN - b"}, {"ENV1 - c"}),
              (std::vector<ComparisonRow>{{"P100", "1"}, {"TWIN", "1"}, {"ENV1", "2"}}));
    std::vector<std::string> list = {"b", "A", "a", "B", "C"};
    std::sort(list.begin(), list.end(), ListOrder);
    // Letters are compared without case first, and capitals win a tie. Without that second rule
    // "A" and "a" would be equal and std::sort could leave them in either order.
    EXPECT_EQ(list, (std::vector<std::string>{"A", "a", "B", "b", "C"}));

    // In the fixture's library a star at the end of the description marks a default. Only P100 and
    // T44 have one, and it is stripped from the entry.
    EXPECT_EQ(DefaultVehicleEntries(install.database),
              (std::vector<std::string>{"P100 - Single axle  [DLA Type = ]", "T44 - T44 truck  [DLA Type = NAASRA]"}));
    test::WriteLines(Db("Design Vehicle Envelopes.txt"),
                     {"\"Name\",\"Description\",\"Default\"", "\" ENV1 \",\" Test \",\"1\"", "\"ENV2\",\"No\",\"0\""});
    EXPECT_EQ(DefaultEnvelopeEntries(install.database), (std::vector<std::string>{"ENV1 - Test"}));
}

TEST_F(LoadRatioFiles, TheExportCutsTheTextFileIntoCellsAndReadsBack)
{
    // An empty field stays as an empty cell, which keeps later names over their own columns.
    EXPECT_EQ(ResultLineCells(" Span, KAVARI, VEH (1), ,P100 (5)"),
              (std::vector<XlsxCell>{XlsxCell::Text("Span"), XlsxCell::Text("KAVARI"), XlsxCell::Text("VEH (1)"),
                                     XlsxCell::Text(""), XlsxCell::Text("P100 (5)")}));
    // The number of decimals is taken from the text, so 10.000 becomes the value 10 shown with 3
    // decimals, and 7 is shown with none.
    EXPECT_EQ(ResultLineCells("10.000, 518.6, 1.60, , 7, -0.5"),
              (std::vector<XlsxCell>{XlsxCell::Number(10, 3), XlsxCell::Number(518.6, 1), XlsxCell::Number(1.6, 2),
                                     XlsxCell::Text(""), XlsxCell::Number(7, 0), XlsxCell::Number(-0.5, 1)}));
    // A quoted line is one cell, commas and all.
    EXPECT_EQ(ResultLineCells("\"(DL included: a, b)\""),
              (std::vector<XlsxCell>{XlsxCell::Text("(DL included: a, b)")}));
    EXPECT_TRUE(ResultLineCells("").empty());

    test::WriteLines(Temp("LoadRatioResults.txt"), {"\"ORVEX: Load Ratio Module\"", "", " Span, KAVARI, VEHICLE, ,P100",
                                                    "10.000, 432.2, 184.2, 1.73, 1.84", "20.000, 1000.0, 200.0, , "});
    ExportLoadRatioResults(Temp("LoadRatioResults.txt"), Temp("LoadRatioResults.xlsx"));
    const test::XlsxReader book(Temp("LoadRatioResults.xlsx"));
    EXPECT_EQ(book.Cell("A1").text, "ORVEX: Load Ratio Module");
    // The blank second line still takes up a row, so the headings land in row 3 as in the text
    // file.
    EXPECT_EQ(book.Cell("A2").text, "");
    EXPECT_EQ(book.Cell("C3").text, "VEHICLE");
    EXPECT_EQ(book.Cell("E3").text, "P100");
    EXPECT_TRUE(book.Cell("A4").number);
    EXPECT_EQ(std::stod(book.Cell("A4").text), 10);
    EXPECT_EQ(book.Cell("A4").format, "0.000");
    EXPECT_EQ(std::stod(book.Cell("D4").text), 1.73);
    EXPECT_EQ(book.Cell("D4").format, "0.00");
    EXPECT_EQ(book.Cell("B5").format, "0.0");
    EXPECT_FALSE(book.Cell("D5").number);
    // One title, four headings, five values in row 4 and three in row 5 make 13.
    EXPECT_EQ(book.CellCount(), 13u); // empty texts write no cell

    // A workbook that cannot be written is an error naming it, and leaves no temporary file.
    EXPECT_THROW(ExportLoadRatioResults(Temp("LoadRatioResults.txt"), install.temp / "gone" / "LoadRatioResults.xlsx"),
                 FileWriteError);
    // The missing text file gives a different error type from the workbook that could not be
    // written, so a caller can tell the two apart.
    EXPECT_THROW(ExportLoadRatioResults(Temp("none.txt"), Temp("LoadRatioResults.xlsx")), FileOpenError);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(install.temp)) files += entry.is_regular_file();
    // The two are the text file and the workbook exported earlier; a leftover temporary file would
    // make three.
    EXPECT_EQ(files, 2u);
}

} // namespace
} // namespace orvex
