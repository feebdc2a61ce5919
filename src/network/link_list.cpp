#include "network/link_list.h"

#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/application_files.h"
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

LinkBuilderHooks gNoLinkBuilder;
LinkBuilderHooks* gLinkBuilder = nullptr;

// Each key once, in the order first met.
void AddOnce(std::vector<std::string>& keys, const std::string& key)
{
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

// What the delete question adds about the routes that name the link or its reverse
// link: the standard routes and the saved applications. A file that cannot be read adds
// nothing; the delete itself does not depend on it.
std::string LinkUsersText(const std::string& linkNumber)
{
    const std::string forward = UCase(Trim(linkNumber));
    const std::string reverse = UCase(ReverseLinkNumber(forward));
    const auto names = [&](const std::string& link) {
        const std::string key = UCase(Trim(link));
        return key == forward || key == reverse;
    };
    std::vector<std::string> routes, applications;
    try {
        const StoreReadLock lock(RouteLinkFile());
        const Records records = ReadStoreRecords(RouteLinkFile(), kRouteLinkFields);
        // A standard route is read without the dummy link of the extra structures, so that
        // link's delete takes nothing from one (a job's route may carry it).
        for (size_t r = 1; r < records.size(); ++r)
            if (names(FieldText(records[r], 3)) && !IsAdhocLink(FieldText(records[r], 3)))
                AddOnce(routes, Trim(FieldText(records[r], 1)));
    } catch (const DatabaseFileError&) {
    }
    try {
        const StoreFile file = SavedApplicationFiles()[kKvr2];
        const StoreReadLock lock(file);
        const Records records = ReadStoreRecords(file, kApplicationFiles[kKvr2].savedFields);
        for (const Record& record : records) // the saved applications' files have no header
            if (names(FieldText(record, 4))) AddOnce(applications, Trim(FieldText(record, 1)));
    } catch (const DatabaseFileError&) {
    }
    if (routes.empty() && applications.empty()) return {};
    const auto line = [](const char* one, const char* several, const std::vector<std::string>& keys) {
        std::string text = std::string(vbCrLf) + "    " + (keys.size() == 1 ? one : several);
        for (size_t k = 0; k < keys.size(); ++k) text += (k == 0 ? " " : ", ") + keys[k];
        return text;
    };
    std::string text = std::string(vbCrLf) + vbCrLf + "The link or its reverse link is on these routes:";
    if (!routes.empty()) text += line("standard route", "standard routes", routes);
    if (!applications.empty()) text += line("saved application", "saved applications", applications);
    return text + vbCrLf +
           "Once it is deleted, their structures there cannot be assessed until the link is rebuilt or the routes "
           "are changed.";
}

} // namespace

LinkBuilderHooks& LinkBuilder() { return gLinkBuilder ? *gLinkBuilder : gNoLinkBuilder; }
void RegisterLinkBuilder(LinkBuilderHooks* builder) { gLinkBuilder = builder; }

std::vector<LinkListRow> ReadLinkList()
{
    std::vector<LinkListRow> rows;
    try {
        const Records records = ReadStoreRecords(LinkListFile(), kLinkListFields);
        if (records.empty()) return {LinkListRow{}};
        for (size_t k = 1; k < records.size(); ++k)
            rows.push_back({FieldText(records[k], 1), FieldText(records[k], 2), FieldText(records[k], 3),
                            FieldText(records[k], 4)});
    } catch (const DatabaseFileError& error) {
        ReportStoreError(error.what());
        rows.clear();
    }
    return rows;
}

void SortLinks(std::vector<LinkListRow>& rows, int column, void (*progress)(int row, void* context), void* context)
{
    // Capitals by character codes, so that the list sorts alike on every machine.
    const size_t col = column == 1 ? 1 : 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        if (progress) progress(static_cast<int>(i) + 1, context);
        LinkListRow taken = std::move(rows[i]);
        const std::string key = UCase(taken[col]);
        size_t j = i;
        while (j > 0 && UCase(rows[j - 1][col]) > key) {
            rows[j] = std::move(rows[j - 1]);
            --j;
        }
        rows[j] = std::move(taken);
    }
}

void LinkListOk(const LinkListRow& row)
{
    const std::string& number = row[0];
    if (gLinkEditorMode) {
        gRouteHeader.NumLinks = 1;
        gRouteLinks.assign(2, RouteLink{});
        gRouteLinks[1].LinkNumber = number;
        LoadLinkDetails(1);
        LinkBuilder().TakeLink();
        return;
    }
    // A fresh element: a stale one left behind (as during Insert Section) would lend its
    // names and count to a link that the link file lacks.
    const int next = std::max<int>(0, gRouteHeader.NumLinks) + 1;
    gRouteLinks.resize(static_cast<size_t>(next));
    gRouteLinks.emplace_back();
    gRouteHeader.NumLinks = static_cast<int16_t>(next);
    gRouteLinks[next].LinkNumber = number;
    LoadLinkDetails(next);
    gRouteLinks[next].SectionRouteNumber = "L" + number;
    gRouteLinks[next].SectionRouteName = row[1];
    gRouteLinks[next].SectionNumber = static_cast<int16_t>(gRouteLinks[next - 1].SectionNumber + 1);
    JobEntryForm().LoadRouteData();
}

bool LinkListDelete(const LinkListRow& row)
{
    if (!gEditPrivilege) {
        ShowStructureDbNotAuthorisedMessage();
        return false;
    }
    if (MsgBox("Are you sure you want to delete link " + row[0] + LinkUsersText(row[0]), vbYesNo) != vbYes)
        return false;
    return DeleteLinkRecords(row[0], 2);
}

} // namespace orvex
