/*
 * Turns one database list file into a sorted HTML table and hands it to the browser. The records
 * are read into plain items, a separate list of sort keys is built beside them, and both are
 * sorted in step, so that the text shown can differ from the text sorted by. The numbers are
 * reshaped for display only after the sort. Read and write failures meet in one error type, which
 * the public function reports before it returns false.
 */
#include "store/link_route_list.h"

#include "platform/system.h"
#include "platform/vb_format.h"
#include "store/database_files.h"
#include "store/helpers.h"
#include "store/links.h"
#include "store/report_page.h"
#include "store/settings.h"

#include <vector>

namespace orvex {

// Padding to six comes first and counts the letter, so a lettered number needs one more zero to
// line its digits up with the plain ones: "12A" becomes "00012A", then "000012A". As text,
// "000012" then sorts directly before "000012A", and both before "000013". An empty number stays
// empty and sorts first.
std::string PaddedRouteNumber(const std::string& routeNumber)
{
    std::string padded = routeNumber;
    if (!padded.empty() && padded.size() < 6) padded = std::string(6 - padded.size(), '0') + padded;
    if (!padded.empty() && padded.back() >= 'A' && padded.back() <= 'Z') padded = "0" + padded;
    return padded;
}

namespace {

struct ListItem {
    std::string number, name, count;
};

// The items of the source file after its header line, in file order.
std::vector<ListItem> ReadItems(const StoreFile& file, bool links)
{
    RecordReader reader(ReadStoreBytes(file), file.path);
    std::vector<ListItem> items;
    try {
        // The header line is skipped as raw text, not parsed as a record; an empty file gives no
        // items.
        if (!reader.AtEndStrict()) reader.ReadLine();
        while (!reader.AtEnd()) {
            const Record record = reader.ReadRecord(links ? kLinkListFields : kRouteListFields);
            // The count is the last field of either kind: the fourth for links, which also carry
            // an abbreviated name, and the third for routes.
            items.push_back({record[0].text, record[1].text, record[links ? 3 : 2].text});
        }
    } catch (const RecordError& e) {
        // Rethrown with the file and line so that the caller needs to catch only
        // DatabaseFileError.
        throw DatabaseFileError(ReadFailedMessage(file, "Line " + std::to_string(e.line) + ": " + e.problem + "."));
    }
    return items;
}

// Ascending by character codes, equal keys in file order.
void SortByKey(std::vector<ListItem>& items, std::vector<std::string>& keys)
{
    // An insertion sort that moves `items` and `keys` together; both must have the same length,
    // and `keys[i]` belongs to `items[i]` before and after.
    for (size_t i = 1; i < items.size(); ++i) {
        ListItem item = items[i];
        std::string key = keys[i];
        size_t j = i;
        // The strict comparison stops at an equal key, which keeps equal keys in file order; `>=`
        // would reverse them.
        for (; j > 0 && keys[j - 1] > key; --j) {
            items[j] = items[j - 1];
            keys[j] = keys[j - 1];
        }
        items[j] = item;
        keys[j] = key;
    }
}

void WriteRuleRow(TextFileWriter& page)
{
    page.WriteLine("<tr>");
    page.WriteLine("    <td colspan=\"3\"><hr></td>");
    page.WriteLine("</tr>");
}

// The page's body, between the report frame's header and footer.
void WriteBody(TextFileWriter& page, int mode, const std::vector<ListItem>& items)
{
    const bool links = mode >= kLinksByNumber;
    const std::string what = links ? "Link" : "Route";
    page.WriteLine("<p align=\"center\"><center><strong><h3>");
    page.WriteLine(std::string(links                   ? "LINK DATABASE"
                               : mode == kRoutesByName ? "ROUTE DATABASE:  Ranked by Name"
                                                       : "ROUTE DATABASE:  Ranked by Number") +
                   "</h3></strong>");
    page.WriteLine("</center></p>");
    page.WriteLine("<center><table border=\"0\" width=\"95%\">");
    WriteRuleRow(page);
    page.WriteLine("<tr>");
    page.WriteLine("    <td align=\"center\">" + what + " No.</td>");
    page.WriteLine("    <td align=\"center\">" + what + " Name</td>");
    page.WriteLine(std::string("    <td align=\"center\">No.&nbsp;") + (links ? "Plans" : "Links") + "</td>");
    page.WriteLine("</tr>");
    WriteRuleRow(page);
    for (const ListItem& item : items) {
        page.WriteLine("<tr>");
        page.WriteLine("    <td align=\"center\">" + item.number + "</td>");
        page.WriteLine("    <td align=\"left\">" + item.name + "</td>");
        page.WriteLine("    <td align=\"center\">" + item.count + "</td>");
        page.WriteLine("</tr>");
    }
    WriteRuleRow(page);
    page.WriteLine("<tr>");
    page.WriteLine("    <td align=\"center\"> </td>");
    page.WriteLine("    <td align=\"center\">Total number of items in Database = " + std::to_string(items.size()) +
                   "</td>");
    page.WriteLine("</tr>");
    page.WriteLine("</table>");
    page.WriteLine("</center>");
}

} // namespace

bool WriteLinkRouteList(int mode)
{
    const bool links = mode >= kLinksByNumber;
    // Declared outside the `try` because the browser call after it needs the path.
    StoreFile pageFile;
    try {
        const StoreFile source = links ? LinkListFile() : RouteListFile();
        std::vector<ListItem> items = ReadItems(source, links);
        std::vector<std::string> keys;
        // Keys are taken from the numbers as stored, before the loop below rewrites them for
        // display.
        for (const ListItem& item : items)
            keys.push_back(mode == kRoutesByName     ? item.name
                           : mode == kRoutesByNumber ? PaddedRouteNumber(item.number)
                                                     : item.number);
        SortByKey(items, keys);
        for (size_t i = 0; i < items.size(); ++i) {
            if (links) {
                // "ABCDEF" is shown as "ABC - DEF". The size test guards `substr(3)`, which throws
                // on a text shorter than three characters.
                items[i].number = items[i].number.substr(0, 3) + " - " +
                                  (items[i].number.size() > 3 ? items[i].number.substr(3) : std::string());
            } else if (mode == kRoutesByNumber) {
                // After the sort `keys[i]` still belongs to this item, so the padded form can be
                // reused as the start of the displayed number.
                items[i].number = keys[i];
                StripNumberPadding(items[i].number);
            }
        }
        pageFile = TempFile("LinkRouteList.html", "Link and route list");
        try {
            WritePageFile(pageFile.path, links ? "Link Report" : "Route Report",
                          [&](TextFileWriter& page) { WriteBody(page, mode, items); });
        } catch (const std::runtime_error& e) {
            throw DatabaseFileError(WriteFailedMessage(pageFile, e.what()));
        }
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return false;
    }
    // Reached only once the page has been written; the result of the start is not looked at, so
    // true speaks of the page alone.
    OpenWithProgram(gDefaults.Browser, pageFile.path.string());
    CloseAllOpenFiles();
    return true;
}

} // namespace orvex
