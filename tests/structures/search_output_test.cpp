/*
 * Checks how a table of search results becomes an HTML page, a plain text, a text laid out for a
 * spreadsheet, and a workbook. The first tests compare the returned strings character by
 * character, blank lines and CRLF included. The fixture tests then write into a temporary folder
 * and check the files, the programs started on them and the messages that follow a failure. The
 * spreadsheet layout changes the table it is given, so a test that needs the original cells again
 * must build a new table.
 */
#include "platform/record_file.h"
#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "store/settings.h"
#include "structures/search_output.h"
#include "support/temp_install.h"
#include "support/xlsx_reader.h"

#include <gtest/gtest.h>

#include <regex>

namespace orvex {
namespace {

std::string Lines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

SearchResults Numbers(int count, int first = 1)
{
    SearchResults r;
    r.columns = 1;
    for (int i = 0; i < count; ++i) r.rows.push_back({std::to_string(first + i)});
    return r;
}

// The first cells have 2, 7 and 8 characters, around the eight-character width of the number
// column, to show where a line breaks. The commas in the second and third cells show which ones
// the spreadsheet layout replaces.
SearchResults ThreeColumns()
{
    SearchResults r;
    r.columns = 3;
    r.rows = {{"12", " RIVER, NORTH ARM", "*R=50, *V=100"}, {"1234567", " Long", "x"}, {"12345678", " Longer", "y"}};
    return r;
}

TEST(SearchOutputPage, OneColumnFifteenToARow)
{
    // Sixteen is one more than a table row holds: the second row closes after a single cell, with
    // no empty cells to fill it. The last argument adds the SEARCH CRITERIA heading.
    const std::string body = SearchResultsPageBody(Numbers(16), " PSC Structures", true);
    std::string expected =
        Lines({"<p align=\"center\"><center><strong><h3>SEARCH CRITERIA</h3></strong>",
               "<p align=\"center\"><center><strong><h3> PSC Structures</h3></strong>", "</center></p>",
               "<table border=\"0\" width=\"100%\">", "<tr>", "    <td colspan=\"15\"><hr></td>", "</tr>", "<tr>"});
    for (int i = 1; i <= 15; ++i) expected += "<td align=\"center\"><h5>" + std::to_string(i) + "</h5></td>\r\n";
    expected +=
        Lines({"</tr>", "<tr>", "<td align=\"center\"><h5>16</h5></td>", "</tr>", "<tr>",
               "    <td colspan=\"15\"><hr></td>", "</tr>", "</table>", "<h5>Number of structures found = 16</h5>"});
    EXPECT_EQ(body, expected);
}

TEST(SearchOutputPage, SeveralColumnsAndNothingFound)
{
    // With more than one column a structure takes a table row of its own, the rule spans the
    // table's columns instead of 15, and an empty cell is still written.
    SearchResults r;
    r.columns = 3;
    r.rows = {{"7", " A, B", ""}};
    EXPECT_EQ(SearchResultsPageBody(r, "All Structures in ORVEX Database", false),
              Lines({"<p align=\"center\"><center><strong><h3>All Structures in ORVEX Database</h3></strong>",
                     "</center></p>", "<table border=\"0\" width=\"100%\">", "<tr>", "    <td colspan=\"3\"><hr></td>",
                     "</tr>", "<tr>", "<td align=\"center\">", "<h5>7</h5></td>", "<td>", "<h5> A, B</h5></td>", "<td>",
                     "<h5></h5></td>", "</tr>", "<tr>", "    <td colspan=\"3\"><hr></td>", "</tr>", "</table>",
                     "<h5>Number of structures found = 1</h5>"}));
    r.rows.clear();
    r.columns = 6;
    EXPECT_EQ(
        SearchResultsPageBody(r, "X", false),
        Lines({"<p align=\"center\"><center><strong><h3>X</h3></strong>", "</center></p>",
               "<table border=\"0\" width=\"100%\">", "<tr>", "    <td colspan=\"6\"><hr></td>", "</tr>", "<tr>",
               "    <td colspan=\"6\"><hr></td>", "</tr>", "</table>", "<h5>Number of structures found = 0</h5>"}));
}

TEST(SearchOutputText, HeadLinesAlone)
{
    SearchResults none = Numbers(0);
    const std::string rule80(80, '_'), rule87(87, '_');
    // The third argument puts SEARCH CRITERIA before the title. The fourth chooses the spreadsheet
    // layout, which quotes the head lines and draws 87 underscores instead of 80. With no rows the
    // text stops at the rule.
    EXPECT_EQ(SearchResultsText(none, " PSC Structures", true, false),
              Lines({"ORVEX: Search & Query Module", "", "SEARCH CRITERIA:  PSC Structures", rule80}));
    EXPECT_EQ(SearchResultsText(none, "All Structures in ORVEX Database", false, true),
              Lines({"\"ORVEX: Search & Query Module\"", "", "\"All Structures in ORVEX Database\"", rule87}));
}

TEST(SearchOutputText, OneColumnInGroupsOfTen)
{
    SearchResults thirty = Numbers(30, 101);
    const std::string head = Lines({"ORVEX: Search & Query Module", "", "H", std::string(80, '_')});
    std::string editor = head + "\r\n";
    for (int line = 0; line < 3; ++line) {
        std::string text;
        for (int k = 0; k < 10; ++k) {
            const std::string n = std::to_string(101 + line * 10 + k);
            // Numbers start at positions 0, 7, 15, 23 and so on up to 71. After "101" the text is
            // 3 long, so four spaces bring the second number to 7; then it is 10 long and five
            // spaces lead to 15. The first needs its own case, since 8 * 0 - 1 is negative.
            const size_t at = k == 0 ? 0 : 8 * k - 1;
            text += std::string(at - text.size(), ' ') + n;
        }
        editor += text + "\r\n";
    }
    EXPECT_EQ(SearchResultsText(thirty, "H", false, false), editor);

    // The spreadsheet layout separates the numbers by commas, puts a blank line before each group
    // of ten and ends with one more; the editor layout has a single blank line under the head.
    std::string sheet = Lines({"\"ORVEX: Search & Query Module\"", "", "\"H\"", std::string(87, '_')});
    for (int line = 0; line < 3; ++line) {
        sheet += "\r\n";
        for (int k = 0; k < 10; ++k) sheet += std::to_string(101 + line * 10 + k) + (k < 9 ? ", " : "\r\n");
    }
    sheet += "\r\n";
    EXPECT_EQ(SearchResultsText(thirty, "H", false, true), sheet);

    // A first number of eight characters pushes the second to the next line, at position 8.
    SearchResults wide;
    wide.columns = 1;
    wide.rows = {{"12345678"}, {"5"}, {"1234567"}};
    // Counted from 0, the 5 stands at position 7 and 1234567 at 15, the usual places of a second
    // and a third number.
    EXPECT_EQ(SearchResultsText(wide, "H", false, false), head + "\r\n12345678\r\n       5       1234567\r\n");
}

TEST(SearchOutputText, SeveralColumnsInBothLayouts)
{
    const std::string head = Lines({"ORVEX: Search & Query Module", "", "H", std::string(80, '_')});
    SearchResults r = ThreeColumns();
    // The name loses its leading space and starts at position 8: six spaces follow "12", one
    // follows "1234567". "12345678" leaves no room, so its name goes to the next line behind eight
    // spaces.
    EXPECT_EQ(
        SearchResultsText(r, "H", false, false),
        head +
            "\r\n12      RIVER, NORTH ARM,*R=50, *V=100\r\n\r\n1234567 Long,x\r\n\r\n12345678\r\n        Longer,y\r\n");
    SearchResults s = ThreeColumns();
    const std::string sheetHead = Lines({"\"ORVEX: Search & Query Module\"", "", "\"H\"", std::string(87, '_')});
    // Here the comma after the number counts towards the eight characters. "12," takes five
    // spaces, while "1234567," already fills the width and sends its name to the next line. The
    // comma in the name turns into " -", the one in the third cell stays.
    EXPECT_EQ(SearchResultsText(s, "H", false, true),
              sheetHead + "\r\n12,     RIVER - NORTH ARM,*R=50, *V=100\r\n\r\n1234567,\r\n        Long,x\r\n\r\n" +
                  "12345678,\r\n        Longer,y\r\n");
    EXPECT_EQ(s.rows[0][1], " RIVER - NORTH ARM"); // changed in the table itself

    // Two columns: each row ends with its comma, the last without a line end; an empty
    // number writes nothing but its empty line.
    SearchResults two;
    two.columns = 2;
    two.rows = {{"5", " Five"}, {" ", " Blank"}, {"6", " Six"}};
    EXPECT_EQ(SearchResultsText(two, "H", false, false), head + "\r\n5       Five,\r\n\r\n6       Six,");
}

class SearchOutputFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are global, so they are reset to keep an earlier test's values out. The
        // editor command carries an option to show that it is split into separate arguments.
        gDefaults = ProgramDefaults{};
        gDefaults.TempDir = install.temp.string();
        gDefaults.Browser = "firefox";
        gDefaults.ReportEditor = "gedit -s";
    }
    test::TempInstall install;
    ScriptedUi ui;
    RecordingLauncher launcher;
};

TEST_F(SearchOutputFiles, PageAndEditorLaunchesCarryTheirFile)
{
    SearchResults r = Numbers(3);
    ASSERT_TRUE(WriteSearchHtml(r, "H", false));
    const std::string page = test::TempInstall::Read(install.temp / "SearchResults.html");
    const ProgramVersion v = Version();
    // The title is built from Version(), so a new version number does not break the test. Whatever
    // follows the closing html line is left unchecked.
    EXPECT_TRUE(page.starts_with(Lines({"<html>", "<head>",
                                        "<title>ORVEX" + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                                            std::to_string(v.revision) + ":   </title>",
                                        "</head>", "<body bgcolor=\"white\">"}) +
                                 SearchResultsPageBody(r, "H", false) + "</body>\r\n</html>\r\n"));
    ASSERT_TRUE(WriteSearchTextOrExcel(r, false, "H", false));
    DisplayLastSearchReport();
    const std::string html = (install.temp / "SearchResults.html").string();
    const std::string text = (install.temp / "SearchResults.txt").string();
    // The last report is the page, even though the text was written after it. The file is added
    // behind the program's own options.
    EXPECT_EQ(launcher.launches,
              (std::vector<std::vector<std::string>>{{"firefox", html}, {"gedit", "-s", text}, {"firefox", html}}));
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(SearchOutputFiles, TheEditorThatDoesNotStartAndTheFileThatCannotBeWritten)
{
    SearchResults r = Numbers(3);
    launcher.succeed = false;
    ui.Answer(vbOK);
    // The file is written before the editor is started, so it remains when the start fails, though
    // the result is false.
    EXPECT_FALSE(WriteSearchTextOrExcel(r, false, "H", false));
    EXPECT_EQ(ui.MessageTexts().back().rfind("Cannot find or open file 'SearchResults.txt'\r\n", 0), 0u);
    EXPECT_NE(ui.MessageTexts().back().find("\r\n" + (install.temp / "SearchResults.txt").string() + "\r\n"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(install.temp / "SearchResults.txt"));

    launcher.succeed = true;
    launcher.launches.clear();
    // This folder does not exist and is not created. The launcher works again and its list is
    // empty, so the failure comes from the writing, and the last check shows that nothing was
    // opened after it.
    gDefaults.TempDir = (install.temp / "missing").string();
    ui.Answer(vbOK);
    EXPECT_FALSE(WriteSearchTextOrExcel(r, false, "H", false));
    EXPECT_EQ(ui.MessageTexts().back(), "Error in opening or writing to text file 'SearchResults.txt'\r\n"
                                        "It may be already open in EXCEL (if so, close EXCEL)");
    ui.Answer(vbOK);
    EXPECT_FALSE(WriteSearchHtml(r, "H", false));
    EXPECT_NE(ui.MessageTexts().back().find("SearchResults.html"), std::string::npos);
    EXPECT_TRUE(launcher.launches.empty());
}

TEST_F(SearchOutputFiles, TheWorkbookHoldsTheRowsOfTheSpreadsheetLayout)
{
    SearchResults r = ThreeColumns();
    ASSERT_TRUE(WriteSearchTextOrExcel(r, true, " PSC Structures", true));
    const std::filesystem::path workbook = install.temp / "SearchResults.xlsx";
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0], (std::vector<std::string>{"xdg-open", workbook.string()}));
    EXPECT_EQ(test::TempInstall::Read(install.temp / "SearchResults.txt"),
              SearchResultsText(r, " PSC Structures", true, true));
    test::XlsxReader book(workbook);
    EXPECT_EQ(book.Cell("A1").text, "ORVEX: Search & Query Module");
    EXPECT_EQ(book.Cell("A3").text, "SEARCH CRITERIA:  PSC Structures");
    EXPECT_EQ(book.Cell("A4").text, std::string(87, '_'));
    // Sheet rows follow the lines of the text file, blank ones too: the first structure stands in
    // row 6 and the second in row 8.
    EXPECT_EQ(book.Cell("A5").text, "");
    EXPECT_EQ(book.Cell("A6").text, "12");
    EXPECT_EQ(book.Cell("B6").text, " RIVER - NORTH ARM");
    EXPECT_EQ(book.Cell("C6").text, "*R=50, *V=100"); // a comma no longer splits the row
    EXPECT_EQ(book.Cell("A8").text, "1234567");
    // A number of eight characters with its comma ends the line: the rest of the row
    // follows on the next, as in the text file.
    EXPECT_EQ(book.Cell("A9").text, " Long");
    EXPECT_EQ(book.Cell("B9").text, "x");
    const std::string sheet = book.Entry("xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find(R"(<col min="2" max="2" width="50.7109375")"), std::string::npos) << sheet.substr(0, 600);
    EXPECT_NE(sheet.find(R"(<col min="4" max="4" width="9.7109375")"), std::string::npos);
    const std::string styles = book.Entry("xl/styles.xml");
    EXPECT_NE(styles.find(R"(horizontal="left")"), std::string::npos);
    EXPECT_NE(styles.find(R"(horizontal="center")"), std::string::npos);

    // One column: no widths; the program that cannot show the workbook is named with it.
    SearchResults numbers = Numbers(12);
    launcher.succeed = false;
    ui.Answer(vbOK);
    EXPECT_FALSE(WriteSearchTextOrExcel(numbers, true, "H", false));
    EXPECT_EQ(ui.MessageTexts().back(), LaunchFailureText("xdg-open", workbook.string(), launcher.failure));
    test::XlsxReader ones(workbook);
    // Twelve numbers fill A6 to J6 and go on in row 8, after the blank line. The workbook was
    // replaced although its viewer did not start.
    EXPECT_EQ(ones.Cell("A6").text, "1");
    EXPECT_EQ(ones.Cell("J6").text, "10");
    EXPECT_EQ(ones.Cell("A8").text, "11");
    EXPECT_EQ(ones.Entry("xl/worksheets/sheet1.xml").find("<cols>"), std::string::npos);
}

} // namespace
} // namespace orvex
