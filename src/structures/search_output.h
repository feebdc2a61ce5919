// The results of a structure search written out: the page "SearchResults.html" opened
// in the browser, or "SearchResults.txt" in the editor layout opened in the report
// editor, or in the spreadsheet layout with the workbook "SearchResults.xlsx" beside it
// opened in the spreadsheet program.
#pragma once

#include "platform/xlsx_file.h"
#include "structures/structure_search.h"

#include <string>

namespace orvex {

// The page's lines between its head and tail.
std::string SearchResultsPageBody(const SearchResults& results, const std::string& heading, bool criteriaMode);
// "SearchResults.txt" whole, in the editor layout or the spreadsheet layout. In the
// spreadsheet layout a comma in the name column becomes " -" in `results` itself.
std::string SearchResultsText(SearchResults& results, const std::string& heading, bool criteriaMode, bool spreadsheet);
// The workbook of the spreadsheet layout: the same rows, each results cell one cell.
XlsxSheet SearchResultsSheet(const SearchResults& results, const std::string& heading, bool criteriaMode);

// Writes and opens the page (a browser that does not start is ignored). A page that
// cannot be written is reported in a box and nothing is opened. Returns whether it was written.
bool WriteSearchHtml(const SearchResults& results, const std::string& heading, bool criteriaMode);
// Writes and opens the text file, or the text file and the workbook; a failure shows the
// message of the step that failed. Returns whether everything succeeded.
bool WriteSearchTextOrExcel(SearchResults& results, bool toSpreadsheet, const std::string& heading, bool criteriaMode);
// "Display last report": the browser on the page the temporary-files folder holds;
// failures are ignored.
void DisplayLastSearchReport();

} // namespace orvex
