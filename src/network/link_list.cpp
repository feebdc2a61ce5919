#include "network/link_list.h"

#include "platform/ui.h"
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
    if (MsgBox("Are you sure you want to delete link " + row[0], vbYesNo) != vbYes) return false;
    return DeleteLinkRecords(row[0], 2);
}

} // namespace orvex
