/*
 * Splits one link into two at a new node and carries the split through the link, route and
 * structure files. DivideLink checks the rights and nodes, then builds the four new links in
 * memory through MakeLink and SaveLinkPair. Under one lock it reads the files again, redoes the
 * saves on the fresh texts, runs ReplaceLinkInRoutes once for each direction and hands the list of
 * changes to ReplaceTogether. Deleting the old link and correcting span-1 nodes come later, each
 * with a new lock and a new read, because the first lock has ended while the user answers.
 */
#include "network/link_division.h"

#include "network/link_divider.h"
#include "network/link_builder.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/links.h"
#include "store/routes.h"
#include "store/security.h"
#include "store/settings.h"

#include <algorithm>
#include <set>

namespace orvex {

namespace {

// Field `number` (from 1) of a record of `read` as it now stands, with the line the
// record was read from (none for a new record).
Field FieldOf(const StoreContent& read, const UpdatedRecord& record, size_t number)
{
    // The text comes from the updated record but the line from the file, so that an error over a
    // changed number can still point to a place in the file.
    const int line = record.from ? read.List()[*record.from][number - 1].line : 0;
    return {record.texts[number - 1], false, line};
}

} // namespace

// Walks by index, because each hit inserts a record and would invalidate iterators and references.
// In a route with links at positions 1, 2 and 3, replacing the second puts `first` at 2 and
// `second` at 3, moves the old third to 4 and raises the count from 3 to 4. The renumbering needs
// the records of a route to stand together and in travel order.
void ReplaceLinkInRoutes(std::vector<UpdatedRecord>& routes, std::vector<UpdatedRecord>& routeLinks,
                         const StoreContent& routesRead, const StoreContent& routeLinksRead, const std::string& oldLink,
                         const std::string& first, const std::string& second)
{
    for (size_t i = 0; i < routeLinks.size(); ++i) {
        if (!EqualNoCase(routeLinks[i].texts[2], oldLink)) continue;
        routeLinks[i].texts[2] = first;
        // A copy, since the insert may move the records in memory.
        const std::string route = routeLinks[i].texts[0];
        // Read before the insert: the new record goes in with an empty position, which the
        // renumbering fills.
        const long position = WholeNumberOf(routeLinksRead.File(), FieldOf(routeLinksRead, routeLinks[i], 2));
        routeLinks.insert(routeLinks.begin() + static_cast<std::ptrdiff_t>(i + 1),
                          UpdatedRecord{std::nullopt, {route, "", second}});
        long next = position;
        for (size_t j = i + 1; j < routeLinks.size() && routeLinks[j].texts[0] == routeLinks[j - 1].texts[0]; ++j)
            routeLinks[j].texts[1] = std::to_string(++next);
        for (UpdatedRecord& record : routes) {
            if (!EqualNoCase(record.texts[0], route)) continue;
            // Taken from the record's present text and not from the file, so two replacements in
            // one route add 2.
            record.texts[2] = std::to_string(WholeNumberOf(routesRead.File(), FieldOf(routesRead, record, 3)) + 1);
            break;
        }
        // The record inserted holds `second`; were that `oldLink` in another letter case,
        // replacing it in turn would never end.
        ++i;
    }
}

namespace {

// The route file's header line, then its records.
constexpr int kRouteHeaderLines = 1;

// A structure of `numbers` (field 1 trimmed, in capitals) gets `node` as its span-1 node
// and its number trimmed and in capitals.
void SetSpan1Node(std::vector<std::string>& texts, const std::set<std::string>& numbers, const std::string& node)
{
    // The set must hold capitals for this to match: " ab12" is looked up as "AB12".
    const std::string number = UCase(TrimSpacesAndTabs(texts[0]));
    if (!numbers.contains(number)) return;
    texts[0] = number;
    texts[9] = node;
}

// A blank setting falls back to the fixed name: "KVL1" gives "KVL1.bak".
StoreFile CopyOf(const std::string& baseName, const std::string& fixedBase)
{
    const std::string base = TrimSpacesAndTabs(baseName).empty() ? fixedBase : baseName;
    return DatabaseFile(base + ".bak", "Backup copy");
}

std::vector<std::string> Capitals(const std::vector<std::string>& numbers)
{
    std::vector<std::string> upper;
    for (const std::string& number : numbers) upper.push_back(UCase(number));
    return upper;
}

// A link with its structures (indexed from 1) for ApplyLinkSave.
struct NewLink {
    RouteLink link;
    std::vector<std::string> numbers;
};

// For structures A, B, C the forward link gets the numbers "", A, B, C and the reverse link "", C,
// B, A, both with a count of 3, as the filler at index 0 is not counted. The names are turned
// round in the copies held by `made`, so the same input texts serve both directions.
NewLink MakeLink(const std::string& number, const std::string& fullName, const std::string& abbrevName,
                 const std::vector<std::string>& structures, bool reversed)
{
    NewLink made;
    made.link.LinkNumber = number;
    made.link.FullName = fullName;
    made.link.AbbrevName = abbrevName;
    made.link.NumStructures = static_cast<int16_t>(structures.size());
    made.numbers.push_back("");
    if (reversed) made.numbers.insert(made.numbers.end(), structures.rbegin(), structures.rend());
    else made.numbers.insert(made.numbers.end(), structures.begin(), structures.end());
    if (reversed) {
        ReverseDescriptionText(made.link.AbbrevName);
        ReverseDescriptionText(made.link.FullName);
    }
    return made;
}

// Saves the forward link with the overwrite question and its reverse without one;
// false after the "Could not save link" box when the overwrite was declined.
bool SaveLinkPair(LinkFileTexts& texts, const NewLink& forward, const NewLink& reverse)
{
    bool saved = false;
    // With 1 ApplyLinkSave may ask before it overwrites; the 2 used for the reverse link replaces
    // without asking, as the answer for the forward link covers both.
    int ask = 1;
    ApplyLinkSave(texts, forward.link, forward.numbers, saved, ask);
    if (!saved) {
        MsgBox("Could not save link " + forward.link.LinkNumber + " - check all values!", vbOKOnly);
        return false;
    }
    int replace = 2;
    ApplyLinkSave(texts, reverse.link, reverse.numbers, saved, replace);
    return true;
}

} // namespace

// Works in up to three separate changes: the division, the delete of the old link and the node
// update. A return before the first leaves the files as they were, and an error in a later one
// leaves the earlier ones in place. `linkSaved` becomes true at the very end, so it keeps its old
// value after a declined overwrite or a file error.
void DivideLink(const LinkDivisionInput& input, bool& linkSaved)
{
    if (!gEditPrivilege) {
        ShowStructureDbNotAuthorisedMessage();
        return;
    }
    // The dummy link of the extra structures is no road: divided, it would leave links of
    // its nodes in the standard routes, as real ones.
    if (IsAdhocLink(TrimSpacesAndTabs(input.fromNode) + TrimSpacesAndTabs(input.toNode))) {
        MsgBox(std::string("Link ") + UCase(TrimSpacesAndTabs(input.fromNode)) + " - " +
                   UCase(TrimSpacesAndTabs(input.toNode)) +
                   " is the dummy link of the extra structures, which is no road: it cannot be divided.",
               vbExclamation + vbOKOnly, "ORVEX: Node number error");
        linkSaved = false;
        return;
    }
    if (TrimSpacesAndTabs(input.newNode).empty()) {
        MsgBox("You have not inserted a new node number!", vbExclamation + vbOKOnly, "ORVEX: Node number error");
        linkSaved = false;
        return;
    }
    // The link numbers are these texts joined as they stand, so they rely on each node having
    // three characters: "001" and "002" give "001002".
    const std::string& F = input.fromNode;
    const std::string& T = input.toNode;
    const std::string& N = input.newNode;
    // The node rules bind what is written, whatever the box's own check said last.
    const std::string refusal = NewNodeShapeRefusal(N, F, T);
    if (!refusal.empty()) {
        ShowNodeNumberError(refusal);
        return;
    }
    // Nor does a division make the dummy link of a node of the link and the new one: the
    // standard routes would hold it in the divided link's place.
    for (const std::string& made : {F + N, N + T})
        if (IsAdhocLink(made)) {
            const std::string link = UCase(TrimSpacesAndTabs(made));
            ShowNodeNumberError("The new node " + UCase(TrimSpacesAndTabs(N)) + " would make link " +
                                link.substr(0, 3) + " - " + link.substr(3) +
                                ", the dummy link of the extra structures, which is no road: enter another node "
                                "number.");
            linkSaved = false;
            return;
        }
    // Capitals, because SetSpan1Node looks numbers up in that form.
    const std::vector<std::string> left = Capitals(input.leftList);
    const std::vector<std::string> right = Capitals(input.rightList);

    try {
        // Every file first: one that cannot be read stops the division before any question.
        const StoreFile structureFile = GeneralStructureFile();
        const StoreFile routeFile = RouteListFile();
        const StoreFile routeLinkFile = RouteLinkFile();
        (void)StoreContent(structureFile, ReadStoreBytes(structureFile), kGeneralStructureFields);
        // The saves and their questions are tried on `asked`. It is not written as it stands:
        // RedoLinkSaves applies its saves to a fresh read under the lock.
        LinkFileTexts asked = ReadLinkFileTexts();
        (void)StoreContent(routeFile, ReadStoreBytes(routeFile), kRouteListFields, kRouteHeaderLines);
        (void)StoreContent(routeLinkFile, ReadStoreBytes(routeLinkFile), kRouteLinkFields, kRouteHeaderLines);

        // The four links, both questions asked before anything is written.
        if (!SaveLinkPair(asked, MakeLink(N + T, input.fullName2, input.abbrevName2, right, false),
                          MakeLink(T + N, input.fullName2, input.abbrevName2, right, true)))
            return;
        // Declining here gives up the first pair too, which so far exists in `asked` alone.
        if (!SaveLinkPair(asked, MakeLink(F + N, input.fullName1, input.abbrevName1, left, false),
                          MakeLink(N + F, input.fullName1, input.abbrevName1, left, true)))
            return;

        // The division itself is made under the lock, on every file read again, so a
        // change another user made meanwhile stays.
        Records structures; // as the division leaves them
        {
            // One lock spans the fresh read and the write, so that no other holder of it can write
            // in between. The block ends it before the next question, so nobody waits on a message
            // box.
            const StoreWriteLock lock(
                std::vector<StoreFile>{structureFile, asked.listFile, asked.planFile, routeFile, routeLinkFile});
            // The bytes are kept beside the parsed records because the backup copy is written from
            // them.
            const std::string structureBytes = ReadStoreBytes(structureFile);
            const StoreContent structuresRead(structureFile, structureBytes, kGeneralStructureFields);
            const LinkFileTexts before = ReadLinkFileTexts();
            // `before` stays unchanged and supplies the backup texts of both link files.
            const LinkFileTexts links = RedoLinkSaves(asked, before);
            const std::string routeBytes = ReadStoreBytes(routeFile);
            const std::string routeLinkBytes = ReadStoreBytes(routeLinkFile);
            const StoreContent routesRead(routeFile, routeBytes, kRouteListFields, kRouteHeaderLines);
            const StoreContent routeLinksRead(routeLinkFile, routeLinkBytes, kRouteLinkFields, kRouteHeaderLines);

            std::vector<FileChange> changes;
            structures = structuresRead.List();
            if (!right.empty()) {
                const std::set<std::string> numbers(right.begin(), right.end());
                const std::string text = structuresRead.Edited(
                    [&](std::vector<std::string>& texts) { SetSpan1Node(texts, numbers, input.typedNewNode); });
                // Parsed again from the edited text, so that the later span-1 check sees the nodes
                // just given.
                structures = StoreContent(structureFile, text, kGeneralStructureFields).List();
                // The copy goes with an actual edit, so a division that leaves the structure file
                // alone does not overwrite an earlier copy.
                changes.push_back({CopyOf("VAZ1", "VAZ1"), structureBytes});
                changes.push_back({structureFile, text});
            }
            changes.push_back({CopyOf(gDefaults.LinkListFile, "KVL1"), before.list});
            changes.push_back({CopyOf(gDefaults.LinkPlanFile, "KVL2"), before.plans});
            changes.push_back({links.listFile, links.list});
            changes.push_back({links.planFile, links.plans});

            std::vector<UpdatedRecord> routes = routesRead.AsRead();
            std::vector<UpdatedRecord> routeLinks = routeLinksRead.AsRead();
            // Each direction gets its halves in travel order. The second call works on the result
            // of the first, so a route of 5 links that holds both directions ends with 7.
            ReplaceLinkInRoutes(routes, routeLinks, routesRead, routeLinksRead, F + T, F + N, N + T);
            ReplaceLinkInRoutes(routes, routeLinks, routesRead, routeLinksRead, T + F, T + N, N + F);
            changes.push_back({CopyOf(gDefaults.RouteListFile, "KVR1"), routeBytes});
            changes.push_back({routeFile, routesRead.Updated(routes)});
            changes.push_back({CopyOf(gDefaults.RouteLinkFile, "KVR2"), routeLinkBytes});
            changes.push_back({routeLinkFile, routeLinksRead.Updated(routeLinks)});
            ReplaceTogether(changes);
        }

        // The working link record holds the last link written.
        gRouteLinks.resize(std::max<size_t>(gRouteLinks.size(), 2));
        gRouteLinks[1].LinkNumber = N + F;
        gRouteLinks[1].FullName = input.fullName1;
        gRouteLinks[1].AbbrevName = input.abbrevName1;
        gRouteLinks[1].NumStructures = static_cast<int16_t>(left.size());

        // The routes already name the new links, so a No just keeps the old link in the link
        // files.
        if (MsgBox("Link data has been updated.  Do you wish to delete the old link from the database?", vbYesNo) ==
            vbYes) {
            const std::set<std::string> old{UCase(F + T), UCase(T + F)};
            auto without = [&](const StoreFile& file, const std::string& text, size_t fields) {
                return StoreContent(file, text, fields).Changed([&](const Record& record) {
                    return old.contains(UCase(FieldText(record, 1)));
                });
            };
            {
                // Both files go in one change, so that the link list and the link plans stay in
                // step.
                const StoreWriteLock lock(std::vector<StoreFile>{asked.listFile, asked.planFile});
                const LinkFileTexts links = ReadLinkFileTexts();
                ReplaceTogether({{links.listFile, without(links.listFile, links.list, kLinkListFields)},
                                 {links.planFile, without(links.planFile, links.plans, kLinkPlanFields)}});
            }
            MsgBox("The old link has been successfully deleted", vbOKOnly);
        }

        if (!left.empty()) {
            const std::vector<std::string> differ = Span1NodeDiffers(left, F, structures, true);
            if (!differ.empty()) {
                std::string list;
                for (const std::string& number : differ) list += (list.empty() ? "" : ", ") + number;
                if (MsgBox("Warning!  Structure(s) " + list + " have a node associated with Span 1 different to " + F +
                               ".  Do you want to update the nodes for these structures?",
                           vbYesNo) == vbYes) {
                    // At most two leading zeros go: "007" becomes "7", "012" becomes "12" and
                    // "000" becomes "0".
                    std::string node = F;
                    if (node.starts_with("00")) node = node.substr(2);
                    else if (node.starts_with("0")) node = node.substr(1);
                    {
                        const StoreWriteLock lock(structureFile);
                        const std::set<std::string> numbers(differ.begin(), differ.end());
                        // Read again under this lock, since `structures` dates from the division
                        // and writing it back would undo edits made since.
                        const StoreContent newest(structureFile, ReadStoreBytes(structureFile),
                                                  kGeneralStructureFields);
                        ReplaceTogether({{structureFile, newest.Edited([&](std::vector<std::string>& texts) {
                                              SetSpan1Node(texts, numbers, node);
                                          })}});
                    }
                    MsgBox("The node numbers have been updated", vbOKOnly);
                }
            }
        }
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return;
    }
    // Reached whatever the answers to the delete and node questions were.
    linkSaved = true;
}

} // namespace orvex
