/*
 * Turns search results into an HTML body, a text file in one of two layouts, or a workbook. Both
 * text layouts and the workbook come from WriteResultsText, which records the characters and the
 * separate cells in a Lines object at the same time, so file and sheet agree row by row. Results
 * with one column are laid out several to a line, others one structure to a line. The writing
 * functions then save the output and open it, and the spreadsheet path writes its text file before
 * its workbook.
 */
#include "structures/search_output.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/report_page.h"
#include "store/helpers.h"
#include "store/settings.h"

namespace orvex {

namespace {

// Text written as print statements write it: the position on the current line is known,
// so that a cell can be moved to a column.
class Lines {
public:
    // The column advances by the byte count, so a text with a line break in it would put later
    // MoveTo calls out of place; line ends go through End.
    void Put(const std::string& text)
    {
        text_ += text;
        column_ += text.size();
    }
    // A value of its own: written as text, and kept as one cell of the current line.
    void Cell(const std::string& text)
    {
        Put(text);
        rows_.back().push_back(text);
    }
    // Starts a new row of cells with each line, so rows_ is never empty and Cell can rely on
    // rows_.back().
    void End()
    {
        text_ += "\r\n";
        column_ = 0;
        rows_.emplace_back();
    }
    // The next character at `position` (from 1); a line already past it is ended first.
    void MoveTo(size_t position)
    {
        position = std::max<size_t>(position, 1);
        // This test also keeps the unsigned subtraction below from wrapping. With 3 characters
        // written, MoveTo(8) adds 4 blanks; with 8 written, the line is ended and 7 blanks follow.
        if (column_ + 1 > position) End();
        text_ += std::string(position - 1 - column_, ' ');
        column_ = position - 1;
    }
    const std::string& Text() const { return text_; }
    // The lines as rows of cells; nothing follows the last line end.
    std::vector<std::vector<std::string>> Rows() const
    {
        std::vector<std::vector<std::string>> rows = rows_;
        // End has already opened a row for a line that was never begun, and that row is dropped. A
        // last line still holding text is kept.
        if (column_ == 0 && rows.back().empty()) rows.pop_back();
        return rows;
    }

private:
    std::string text_;
    size_t column_ = 0;
    std::vector<std::vector<std::string>> rows_{{}};
};

// In the spreadsheet layout the quotes hold a head line together as one cell even when it contains
// commas.
std::string Quoted(const std::string& text, bool quote) { return quote ? "\"" + text + "\"" : text; }

std::string HeadingLine(const std::string& heading, bool criteriaMode)
{
    return criteriaMode ? "SEARCH CRITERIA: " + heading : heading;
}

void ReplaceCommas(std::string& cell)
{
    // The search resumes after the two characters just put in, so "A,B" becomes "A -B".
    for (size_t at = cell.find(','); at != std::string::npos; at = cell.find(',', at + 2)) cell.replace(at, 1, " -");
}

} // namespace

// Each row must hold at least `columns` cells, as they are indexed without a check.
std::string SearchResultsPageBody(const SearchResults& results, const std::string& heading, bool criteriaMode)
{
    std::string out;
    const auto line = [&out](const std::string& text) { out += text + "\r\n"; };
    if (criteriaMode) line("<p align=\"center\"><center><strong><h3>SEARCH CRITERIA</h3></strong>");
    line("<p align=\"center\"><center><strong><h3>" + heading + "</h3></strong>");
    line("</center></p>");
    line("<table border=\"0\" width=\"100%\">");
    // The rule spans the whole table: 15 cells when single numbers are set side by side, otherwise
    // one for each result column.
    const std::string rule =
        "    <td colspan=\"" + std::to_string(results.columns == 1 ? 15 : results.columns) + "\"><hr></td>";
    const auto ruleRow = [&] {
        line("<tr>");
        line(rule);
        line("</tr>");
    };
    ruleRow();
    const size_t count = results.rows.size();
    if (results.columns == 1) {
        for (size_t i = 0; i < count; ++i) {
            if (i % 15 == 0) line("<tr>");
            line("<td align=\"center\"><h5>" + results.rows[i][0] + "</h5></td>");
            // The last number closes its row even when the row is not full. With 17 results the
            // rows close after indexes 14 and 16.
            if (i % 15 == 14 || i + 1 == count) line("</tr>");
        }
    } else {
        for (const auto& row : results.rows) {
            line("<tr>");
            for (int c = 0; c < results.columns; ++c) {
                line(c == 0 ? "<td align=\"center\">" : "<td>");
                line("<h5>" + row[static_cast<size_t>(c)] + "</h5></td>");
            }
            line("</tr>");
        }
    }
    ruleRow();
    line("</table>");
    line("<h5>Number of structures found = " + std::to_string(count) + "</h5>");
    return out;
}

namespace {

// Head lines are written with Put and leave their rows without cells; only result values go
// through Cell. In the spreadsheet layout `results` is changed on the way, which is why it is not
// const.
Lines WriteResultsText(SearchResults& results, const std::string& heading, bool criteriaMode, bool spreadsheet)
{
    Lines out;
    out.Put(Quoted("ORVEX: Search & Query Module", spreadsheet));
    out.End();
    out.End();
    out.Put(Quoted(HeadingLine(heading, criteriaMode), spreadsheet));
    out.End();
    out.Put(std::string(spreadsheet ? 87 : 80, '_'));
    out.End();
    const size_t count = results.rows.size();
    if (count == 0) return out;
    if (results.columns == 1) {
        for (size_t i = 0; i < count; ++i) {
            // Position within a line of ten, from 1 to 10.
            const size_t k = i % 10 + 1;
            if (k == 1) out.End();
            const std::string& number = results.rows[i][0];
            if (spreadsheet) {
                out.Cell(number);
                if (k < 10) out.Put(", ");
                else out.End();
            } else {
                // The numbers start in columns 1, 8, 16, 24 and so on; MoveTo raises the 0 of the
                // first one to 1.
                out.MoveTo(8 * (k - 1));
                out.Cell(number);
            }
        }
        out.End();
        return out;
    }
    for (auto& row : results.rows) {
        // Ends the line before the row rather than after it. With two columns this is what
        // finishes the previous structure's line; with more, it leaves an empty line between
        // structures.
        out.End();
        // A row with a blank number leaves just the empty line.
        if (TrimSpacesAndTabs(row[0]).empty()) continue;
        out.Cell(row[0]);
        if (spreadsheet) out.Put(",");
        out.MoveTo(8);
        // A comma left in the name would split it into two cells when the file is read as
        // comma-separated text.
        if (spreadsheet) ReplaceCommas(row[1]);
        out.Cell(row[1]);
        out.Put(",");
        // Writes the middle columns, each with a comma; the last one follows separately without.
        // With four columns, c = 3 writes row[2] and the block below writes row[3]; with three,
        // the loop does not run.
        for (int c = 3; c < results.columns; ++c) {
            out.Cell(row[static_cast<size_t>(c - 1)]);
            out.Put(",");
        }
        if (results.columns >= 3) {
            out.Cell(row[static_cast<size_t>(results.columns - 1)]);
            out.End();
        }
    }
    return out;
}

} // namespace

std::string SearchResultsText(SearchResults& results, const std::string& heading, bool criteriaMode, bool spreadsheet)
{
    return WriteResultsText(results, heading, criteriaMode, spreadsheet).Text();
}

XlsxSheet SearchResultsSheet(const SearchResults& results, const std::string& heading, bool criteriaMode)
{
    // WriteResultsText alters the names, so it works on a copy and the caller's results stay as
    // they were.
    SearchResults copy = results;
    const Lines lines = WriteResultsText(copy, heading, criteriaMode, true);
    XlsxSheet sheet;
    sheet.name = "SearchResults";
    for (const auto& line : lines.Rows()) {
        std::vector<XlsxCell> cells;
        for (const std::string& cell : line) cells.push_back(XlsxCell::Text(cell));
        sheet.rows.push_back(std::move(cells));
    }
    // The head lines are one cell each, without the quotes of the text file.
    sheet.rows[0] = {XlsxCell::Text("ORVEX: Search & Query Module")};
    // Rows 0 to 3 exist even when nothing was found, because the four head lines are written
    // before the count is tested.
    sheet.rows[2] = {XlsxCell::Text(HeadingLine(heading, criteriaMode))};
    sheet.rows[3] = {XlsxCell::Text(std::string(87, '_'))};
    if (results.columns > 1)
        sheet.columns = {
            {0, 0, XlsxAlign::Left}, {1, 50, XlsxAlign::None}, {2, 0, XlsxAlign::Centre}, {3, 9, XlsxAlign::None}};
    return sheet;
}

bool WriteSearchHtml(const SearchResults& results, const std::string& heading, bool criteriaMode)
{
    return WriteReportPage("SearchResults.html", " ", [&](TextFileWriter& out) {
        out.Write(SearchResultsPageBody(results, heading, criteriaMode));
    });
}

bool WriteSearchTextOrExcel(SearchResults& results, bool toSpreadsheet, const std::string& heading, bool criteriaMode)
{
    // One handler serves both steps, so this variable holds the text for whichever step is
    // running.
    std::string message = std::string("Error in opening or writing to text file 'SearchResults.txt'") + vbCrLf +
                          "It may be already open in EXCEL (if so, close EXCEL)";
    try {
        const std::filesystem::path text = FileIn(gDefaults.TempDir, "SearchResults.txt", "TempDir");
        ReplaceFile(text, SearchResultsText(results, heading, criteriaMode, toSpreadsheet));
        if (!toSpreadsheet) {
            // An editor that does not start says so in its own box, naming the file.
            return OpenWithProgram(gDefaults.ReportEditor, text.string(),
                                   "Cannot find or open file 'SearchResults.txt'");
        }
        // From here a failure concerns the workbook, so the message changes before the first
        // workbook step.
        message = std::string("WARNING!  EXCEL is already open.") + vbCrLf +
                  "Close the existing spreadsheet before running another EXCEL query.";
        const std::filesystem::path workbook = text.parent_path() / "SearchResults.xlsx";
        WriteXlsxFile(workbook, SearchResultsSheet(results, heading, criteriaMode));
        // The workbook is written: a program that cannot show it is named, not taken for a
        // spreadsheet already open.
        return OpenWithProgram("", workbook.string());
    } catch (const std::exception&) {
        // A step that threw may have left a file open, so the files are closed before the box
        // waits for the user.
        CloseAllOpenFiles();
        MsgBox(message, vbOKOnly);
        return false;
    }
}

void DisplayLastSearchReport()
{
    std::filesystem::path page;
    try {
        page = FileIn(gDefaults.TempDir, "SearchResults.html", "TempDir");
    } catch (const std::exception&) {
        return; // no temporary-files folder: no report was ever written
    }
    OpenWithProgram(gDefaults.Browser, page.string());
}

} // namespace orvex
