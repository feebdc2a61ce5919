/*
 * Proposes names for the two links made by dividing one, and checks the nodes involved. The name
 * and comparison functions work on the texts and records handed to them, while CheckLinkDirection
 * and CheckNewNode read the store files afresh on each call and put their findings in message
 * boxes. A doubtful direction only warns; a refused new node is also reported to the caller
 * through `rejected`.
 */
#include "network/link_divider.h"

#include "network/link_builder.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/links.h"

#include <set>

namespace orvex {

std::string PaddedNode(const std::string& node)
{
    // An empty node is returned as it is and does not become 000.
    if (node.size() == 1) return "00" + node;
    if (node.size() == 2) return "0" + node;
    return node;
}

std::pair<std::string, std::string> ProposedLinkNames(const std::string& name)
{
    const std::string upper = UCase(name);
    // The hyphen wins even when a comma stands before it: "A, B-C" gives "A, B-" and "-C". The
    // link builder looks for " TO " first instead, so the two orders are not interchangeable.
    size_t at = upper.find('-');
    size_t length = 1;
    if (at == std::string::npos) at = upper.find(',');
    if (at == std::string::npos) {
        at = upper.find(" TO ");
        length = 4;
    }
    if (at == std::string::npos) return {name, name};
    // The first part ends with the whole separator; the second begins with it.
    return {name.substr(0, at + length), name.substr(at)};
}

std::vector<std::string> Span1NodeDiffers(const std::vector<std::string>& numbers, const std::string& node,
                                          const Records& structures, bool once)
{
    std::set<std::string> wanted;
    for (const std::string& number : numbers) wanted.insert(UCase(number));
    std::set<std::string> collected;
    std::vector<std::string> differ;
    for (const Record& record : structures) {
        const std::string number = UCase(TrimSpacesAndTabs(FieldText(record, 1)));
        // Only differing structures are collected, so with `once` a later record can still add a
        // structure whose first record agreed. Without it, a structure with two differing records
        // is listed twice.
        if (!wanted.contains(number) || (once && collected.contains(number))) continue;
        // Only the record's node is padded, so `node` must come with its leading zeros: a stored
        // "7" matches "007" but not "7".
        if (!EqualNoCase(PaddedNode(FieldText(record, 10)), node)) {
            differ.push_back(number);
            collected.insert(number);
        }
    }
    return differ;
}

void CheckLinkDirection(const std::vector<std::string>& numbers, const std::string& fromNode)
{
    Records structures;
    try {
        structures = ReadStoreRecords(GeneralStructureFile(), kGeneralStructureFields);
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return;
    }
    const std::vector<std::string> differ = Span1NodeDiffers(numbers, fromNode, structures, false);
    if (differ.empty()) return;
    std::string list;
    for (const std::string& number : differ) list += (list.empty() ? "" : ", ") + number;
    MsgBox("Warning!  Structure(s) " + list + " have a node associated with Span 1 different to " + fromNode +
               ".  You may have specified the link in the wrong direction - please check before continuing!",
           vbExclamation + vbOKOnly, "ORVEX: Link direction warning");
}

void ShowNodeNumberError(const std::string& text)
{
    MsgBox(text, vbExclamation + vbOKOnly, "ORVEX: Node number error");
}

std::string NewNodeShapeRefusal(const std::string& node, const std::string& fromNode, const std::string& toNode)
{
    if (node.size() > 3) return "Node can only have a maximum of 3 alpha-numeric characters!";
    if (node == toNode || node == fromNode) return "Node cannot be the same as FROM or TO node!";
    return "";
}

void CheckNewNode(const std::string& node, const std::string& fromNode, const std::string& toNode, bool& rejected)
{
    // The shape is tested first, so the link list is read only for a node that could be used.
    std::string refusal = NewNodeShapeRefusal(node, fromNode, toNode);
    if (refusal.empty()) {
        Records links;
        try {
            links = ReadStoreRecords(LinkListFile(), kLinkListFields);
        } catch (const DatabaseFileError& e) {
            // Without the link list the node cannot be shown to be new.
            ReportStoreError(e.what());
            rejected = true;
            return;
        }
        // With From 001, To 003 and new node 002, the first pass looks for 001002 and 002003, the
        // second for the opposite directions 002001 and 003002.
        const std::pair<std::string, std::string> passes[] = {{fromNode + node, node + toNode},
                                                              {node + fromNode, toNode + node}};
        for (const auto& [first, second] : passes) {
            std::string matched;
            for (const Record& record : links) {
                const std::string number = FieldText(record, 1);
                // The search runs on to the end, so the last matching record is the one named.
                if (EqualNoCase(number, first) || EqualNoCase(number, second)) matched = number;
            }
            if (!matched.empty()) {
                // 001002 is shown as 001-002. The limit on the start position keeps substr from
                // throwing on a number shorter than three characters.
                refusal = "Link " + matched.substr(0, 3) + "-" + matched.substr(std::min<size_t>(3, matched.size())) +
                          " already exists! Enter a new node number.";
                break;
            }
        }
    }
    rejected = !refusal.empty();
    if (rejected) ShowNodeNumberError(refusal);
}

} // namespace orvex
