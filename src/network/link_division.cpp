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

void ReplaceLinkInRoutes(Records& routes, Records& routeLinks, const StoreFile& routesFile,
                         const StoreFile& routeLinksFile, const std::string& oldLink, const std::string& first,
                         const std::string& second)
{
    for (size_t i = 0; i < routeLinks.size(); ++i) {
        if (!EqualNoCase(FieldText(routeLinks[i], 3), oldLink)) continue;
        routeLinks[i].resize(std::max<size_t>(routeLinks[i].size(), 3));
        routeLinks[i][2].text = first;
        const std::string route = FieldText(routeLinks[i], 1);
        Record inserted{Field{route, true, 0}, Field{"", true, 0}, Field{second, true, 0}};
        routeLinks.insert(routeLinks.begin() + static_cast<std::ptrdiff_t>(i + 1), inserted);
        const long position = WholeNumberOf(routeLinksFile, routeLinks[i][1]);
        long next = position;
        for (size_t j = i + 1; j < routeLinks.size() && FieldText(routeLinks[j], 1) == FieldText(routeLinks[j - 1], 1);
             ++j) {
            routeLinks[j].resize(std::max<size_t>(routeLinks[j].size(), 3));
            routeLinks[j][1].text = std::to_string(++next);
        }
        for (Record& record : routes) {
            if (!EqualNoCase(FieldText(record, 1), route)) continue;
            record.resize(std::max<size_t>(record.size(), 3));
            record[2].text = std::to_string(WholeNumberOf(routesFile, record[2]) + 1);
            break;
        }
    }
}

namespace {

// A route file: its first line kept as it stands, then its records.
struct RouteTable {
    StoreFile file;
    std::string bytes;
    std::string header; // the first line without its line break
    bool hasHeader = false;
    Records records;
};

RouteTable ReadRouteTable(const StoreFile& file, size_t fields)
{
    RouteTable table{file, ReadStoreBytes(file), {}, false, {}};
    if (table.bytes.empty()) return table;
    const size_t end = table.bytes.find('\n');
    table.hasHeader = true;
    table.header = table.bytes.substr(0, end);
    if (!table.header.empty() && table.header.back() == '\r') table.header.pop_back();
    if (end != std::string::npos) table.records = ParseStoreRecords(file, table.bytes.substr(end + 1), fields);
    return table;
}

std::string RouteTableText(const RouteTable& table)
{
    return (table.hasHeader ? table.header + vbCrLf : std::string()) + StoreText(table.records);
}

// The structure records with field 1 trimmed and in capitals, and field 10 set to
// `node` for the structures of `numbers`.
void SetSpan1Nodes(Records& structures, const std::set<std::string>& numbers, const std::string& node)
{
    for (Record& record : structures) {
        if (record.empty()) continue;
        record[0].text = UCase(TrimSpacesAndTabs(record[0].text));
        if (numbers.contains(record[0].text) && record.size() >= 10) record[9].text = node;
    }
}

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

void DivideLink(const LinkDivisionInput& input, bool& linkSaved)
{
    if (!gEditPrivilege) {
        ShowStructureDbNotAuthorisedMessage();
        return;
    }
    if (TrimSpacesAndTabs(input.newNode).empty()) {
        MsgBox("You have not inserted a new node number!", vbExclamation + vbOKOnly, "ORVEX: Node number error");
        linkSaved = false;
        return;
    }
    const std::string& F = input.fromNode;
    const std::string& T = input.toNode;
    const std::string& N = input.newNode;
    // The node rules bind what is written, whatever the box's own check said last.
    const std::string refusal = NewNodeShapeRefusal(N, F, T);
    if (!refusal.empty()) {
        ShowNodeNumberError(refusal);
        return;
    }
    const std::vector<std::string> left = Capitals(input.leftList);
    const std::vector<std::string> right = Capitals(input.rightList);

    try {
        // Every file first: one that cannot be read stops the division before any question.
        const StoreFile structureFile = GeneralStructureFile();
        ParseStoreRecords(structureFile, ReadStoreBytes(structureFile), kGeneralStructureFields);
        LinkFileTexts asked = ReadLinkFileTexts();
        const StoreFile routeFile = ReadRouteTable(RouteListFile(), kRouteListFields).file;
        const StoreFile routeLinkFile = ReadRouteTable(RouteLinkFile(), kRouteLinkFields).file;

        // The four links, both questions asked before anything is written.
        if (!SaveLinkPair(asked, MakeLink(N + T, input.fullName2, input.abbrevName2, right, false),
                          MakeLink(T + N, input.fullName2, input.abbrevName2, right, true)))
            return;
        if (!SaveLinkPair(asked, MakeLink(F + N, input.fullName1, input.abbrevName1, left, false),
                          MakeLink(N + F, input.fullName1, input.abbrevName1, left, true)))
            return;

        // The division itself is made under the lock, on every file read again, so a
        // change another user made meanwhile stays.
        Records structures;
        {
            const StoreWriteLock lock(
                std::vector<StoreFile>{structureFile, asked.listFile, asked.planFile, routeFile, routeLinkFile});
            const std::string structureBytes = ReadStoreBytes(structureFile);
            structures = ParseStoreRecords(structureFile, structureBytes, kGeneralStructureFields);
            const LinkFileTexts before = ReadLinkFileTexts();
            const LinkFileTexts links = RedoLinkSaves(asked, before);
            RouteTable routes = ReadRouteTable(routeFile, kRouteListFields);
            RouteTable routeLinks = ReadRouteTable(routeLinkFile, kRouteLinkFields);

            std::vector<FileChange> changes;
            if (!right.empty()) {
                SetSpan1Nodes(structures, std::set<std::string>(right.begin(), right.end()), input.typedNewNode);
                changes.push_back({CopyOf("VAZ1", "VAZ1"), structureBytes});
                changes.push_back({structureFile, StoreText(structures)});
            }
            changes.push_back({CopyOf(gDefaults.LinkListFile, "KVL1"), before.list});
            changes.push_back({CopyOf(gDefaults.LinkPlanFile, "KVL2"), before.plans});
            changes.push_back({links.listFile, links.list});
            changes.push_back({links.planFile, links.plans});

            const bool anyRouteLink = !routeLinks.records.empty();
            ReplaceLinkInRoutes(routes.records, routeLinks.records, routes.file, routeLinks.file, F + T, F + N, N + T);
            ReplaceLinkInRoutes(routes.records, routeLinks.records, routes.file, routeLinks.file, T + F, T + N, N + F);
            changes.push_back({CopyOf(gDefaults.RouteListFile, "KVR1"), routes.bytes});
            changes.push_back({routes.file, RouteTableText(routes)});
            changes.push_back({CopyOf(gDefaults.RouteLinkFile, "KVR2"), routeLinks.bytes});
            changes.push_back({routeLinks.file, anyRouteLink ? RouteTableText(routeLinks) : routeLinks.bytes});
            ReplaceTogether(changes);
        }

        // The working link record holds the last link written.
        gRouteLinks.resize(std::max<size_t>(gRouteLinks.size(), 2));
        gRouteLinks[1].LinkNumber = N + F;
        gRouteLinks[1].FullName = input.fullName1;
        gRouteLinks[1].AbbrevName = input.abbrevName1;
        gRouteLinks[1].NumStructures = static_cast<int16_t>(left.size());

        if (MsgBox("Link data has been updated.  Do you wish to delete the old link from the database?", vbYesNo) ==
            vbYes) {
            const std::set<std::string> old{UCase(F + T), UCase(T + F)};
            auto without = [&](const StoreFile& file, const std::string& text, size_t fields) {
                return StoreContent(file, text, fields).Changed([&](const Record& record) {
                    return old.contains(UCase(FieldText(record, 1)));
                });
            };
            {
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
                    std::string node = F;
                    if (node.starts_with("00")) node = node.substr(2);
                    else if (node.starts_with("0")) node = node.substr(1);
                    {
                        const StoreWriteLock lock(structureFile);
                        Records newest = ReadStoreRecords(structureFile, kGeneralStructureFields);
                        SetSpan1Nodes(newest, std::set<std::string>(differ.begin(), differ.end()), node);
                        ReplaceTogether({{structureFile, StoreText(newest)}});
                    }
                    MsgBox("The node numbers have been updated", vbOKOnly);
                }
            }
        }
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return;
    }
    linkSaved = true;
}

} // namespace orvex
