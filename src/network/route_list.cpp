/*
 * Turns the records of the standard-route file into list rows, sorts them, and applies a picked
 * row to the job or deletes its route. Rows come from ReadRouteList as the file spells them;
 * either sort trims them, and the number of links stays text until RouteListOk converts it. The
 * job is changed through shared globals: the route header, its links and the mode flags.
 * RouteListReplaceConfirmed changes nothing, so it has to be asked before RouteListOk, which puts
 * no question of its own.
 */
#include "network/route_list.h"

#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/database_files.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/links.h"
#include "store/routes.h"
#include "store/security.h"

#include <algorithm>

namespace orvex {

namespace {

RouteListRow RowOf(const Record& record) { return {FieldText(record, 1), FieldText(record, 2), FieldText(record, 3)}; }

// A stable insertion sort: a row moves up only past rows whose key is greater; then the
// empty row, which sorts first, goes last.
template <class Key>
void InsertionSort(std::vector<RouteListRow>& rows, Key key)
{
    // Trimmed before any key is taken, so that blanks around a cell neither affect the order nor
    // hide the empty row from the test at the end.
    for (RouteListRow& row : rows) row = {Trim(row.number), Trim(row.name), Trim(row.links)};
    for (size_t i = 1; i < rows.size(); ++i) {
        RouteListRow taken = std::move(rows[i]);
        const std::string takenKey = key(taken);
        size_t j = i;
        while (j > 0 && key(rows[j - 1]) > takenKey) {
            rows[j] = std::move(rows[j - 1]);
            --j;
        }
        rows[j] = std::move(taken);
    }
    if (!rows.empty() && rows.front().number.empty()) std::rotate(rows.begin(), rows.begin() + 1, rows.end());
}

// The list holds only rows whose count is a number (ReadRouteList).
int16_t LinkCountOf(const std::string& cell)
{
    // Clamped before the conversion, so the value fits an int16_t: "40000" gives 32767 and "-3"
    // gives 0. A cell without a number, as in the empty row, counts as 0.
    return CInt(std::clamp(StoredNumber(cell).value_or(0.0), 0.0, 32767.0));
}

} // namespace

RouteListTable ReadRouteList()
{
    RouteListTable table;
    try {
        const StoreFile file = RouteListFile();
        const Records records = ReadStoreRecords(file, kRouteListFields);
        // The first record is the heading, which is why the routes start at index 1 below.
        if (!records.empty()) table.heading = RowOf(records.front());
        // A route whose number of links is not a number is left out, its line named: taken
        // as its leading digits it would put some of its links on the job's route, and
        // the run would assess that much of the road as the whole route.
        std::vector<std::string> damaged;
        for (size_t k = 1; k < records.size(); ++k) {
            if (!StoredNumber(FieldText(records[k], 3))) {
                damaged.push_back("Line " + std::to_string(records[k][2].line) + ": route " +
                                  Trim(FieldText(records[k], 1)) + ", number of links \"" + FieldText(records[k], 3) +
                                  "\" is not a number.");
                continue;
            }
            table.rows.push_back(RowOf(records[k]));
        }
        ReportSkippedRecords(ReadFailedMessage(file, "These routes are not listed:"), damaged);
    } catch (const DatabaseFileError& error) {
        ReportStoreError(error.what());
        // Rows read before the failure are dropped too, so a partly read list is not shown; the
        // empty row is still added below.
        table = {};
    }
    table.rows.emplace_back();
    return table;
}

std::string RouteNumberSortKey(const std::string& number)
{
    size_t length = number.size();
    if (length > 0) {
        const char last = number.back();
        if ((last >= 'A' && last <= 'Z') || (last >= 'a' && last <= 'z')) --length;
    }
    // The final letter is left out of the count, so "12" and "12A" both get five zeros and sort
    // next to each other. A lone letter has length 0 and stays as it is, as does a number of seven
    // or more characters.
    if (length >= 1 && length <= 6) return std::string(7 - length, '0') + number;
    return number;
}

void SortRoutesByNumber(std::vector<RouteListRow>& rows)
{
    InsertionSort(rows, [](const RouteListRow& row) { return UCase(RouteNumberSortKey(row.number)); });
}

void SortRoutesByName(std::vector<RouteListRow>& rows)
{
    InsertionSort(rows, [](const RouteListRow& row) { return row.name; });
}

void RouteListOk(const RouteListRow& row)
{
    // Editing a standard route rules out appending, whatever the flag held before.
    if (gEditStdRouteMode) gShowSelectedSection = false;
    if (gShowSelectedSection) {
        // Links are counted from 1 and slot 0 is unused. With 3 links, next is 4: the resize keeps
        // slots 0 to 3 and drops anything beyond, then slot 4 is added with default values. A
        // negative count is taken as 0, as it would otherwise become a huge size.
        const size_t next = static_cast<size_t>(std::max<int>(0, gRouteHeader.NumLinks)) + 1;
        gRouteLinks.resize(next);
        gRouteLinks.emplace_back();
        gRouteLinks[next].SectionRouteNumber = row.number;
        gRouteLinks[next].SectionRouteName = row.name;
        AppendStandardRoute(LinkCountOf(row.links));
    } else {
        // LoadStandardRoute takes no arguments, so the header has to name the route before the
        // call.
        gRouteHeader.RouteNumber = row.number;
        gRouteHeader.RouteName = row.name;
        gRouteHeader.NumLinks = LinkCountOf(row.links);
        LoadStandardRoute();
    }
    gShowSelectedSection = false;
    // Read only after the append or load, so that it follows any change these make to the number
    // of sections.
    gRouteGridRow = gRouteHeader.NumSections;
    gRouteGridCol = 0;
    JobEntryForm().UpdateDisplay();
}

bool RouteListReplaceConfirmed(const RouteListRow& row)
{
    if (gEditStdRouteMode || gRouteHeader.NumLinks <= 0) return true;
    return MsgBox("WARNING! The route on the Route tab will be replaced by route " + Trim(row.number) + " (" +
                      Trim(row.name) + ")." + vbCrLf + "Do you want to continue?",
                  vbYesNo | vbExclamation, "Route warning message") == vbYes;
}

bool RouteListDelete(const RouteListRow& row)
{
    if (!gEditPrivilege) {
        ShowNotAuthorisedMessage();
        return false;
    }
    if (MsgBox("Click OK to delete the route or use the ESC key to cancel.  Deleted routes cannot be restored!",
               vbOKCancel) != vbOK)
        return false;
    // Trimmed here because a row from a list not yet sorted still has its blanks.
    return DeleteRouteRecords(Trim(row.number));
}

} // namespace orvex
