// The link list (frmSelectKVL) without its widgets: the rows read from the link list
// file, the two sorts, and what OK and Delete do to the records and files.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace orvex {

// Link number, full name, abbreviated name, number of structures.
using LinkListRow = std::array<std::string, 4>;

// Reads "KVL1.txt": the link rows below its header record (none for a file of its header
// only; one empty row for an empty file). A file that cannot be read or holds a
// malformed record is reported in the database error box and gives no rows.
std::vector<LinkListRow> ReadLinkList();

// Sorts on column 0 (link number) or 1 (full name): texts in capitals compared by
// character codes, stable. `progress` (may be empty) sees each row number as it is taken.
void SortLinks(std::vector<LinkListRow>& rows, int column, void (*progress)(int row, void* context) = nullptr,
               void* context = nullptr);

// What the link builder takes from the list's OK in link-editor mode.
class LinkBuilderHooks {
public:
    virtual ~LinkBuilderHooks() = default;
    // The link in entry 1 of gRouteLinks, its structures in gLinkPlans.
    virtual void TakeLink() {}
};
LinkBuilderHooks& LinkBuilder();
void RegisterLinkBuilder(LinkBuilderHooks* builder);

// OK on a row: in link-editor mode the link becomes entry 1 of the route and goes to the
// link builder; otherwise it is added to the job route as a section of its own and the
// route grid is rebuilt.
void LinkListOk(const LinkListRow& row);

// Delete on a row: the rights, the confirmation, then the link and its reverse link go.
// Returns whether the files were changed.
bool LinkListDelete(const LinkListRow& row);

} // namespace orvex
