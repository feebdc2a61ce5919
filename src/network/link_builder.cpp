/*
 * Loads, checks, reverses and saves a single link through the texts of the builder's boxes.
 * Element 1 of gRouteLinks and row 1 of gLinkPlans are the workspace: a load fills them, a save
 * rebuilds them from the boxes. gLinkBuilderState carries what one handler must tell the next: a
 * changed structure text drops the saved and valid flags, a successful load or save raises them,
 * and closing reads them to decide whether to ask.
 */
#include "network/link_builder.h"

#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/links.h"
#include "store/routes.h"
#include "store/security.h"

#include <algorithm>
#include <set>

namespace orvex {

LinkBuilderState gLinkBuilderState;

StoreFile GeneralStructureFile() { return DatabaseFile("VAZ1.txt", "General structure data"); }

std::vector<std::string> ParseStructureText(const std::string& text)
{
    std::string joined;
    // Once the line feeds are gone, only carriage returns part the numbers, so the text needs CR
    // LF ends: "12\n34" would come out as the single number 1234. Tabs stay in.
    for (char c : text)
        if (c != ' ' && c != '\n') joined += c;
    std::vector<std::string> numbers;
    std::string number;
    // The added carriage return closes a last number that has no line end of its own: "12
    // 3\r\n\r\n45" gives 123 and 45.
    for (char c : joined + '\r') {
        if (c != '\r') {
            number += c;
        } else if (!number.empty()) {
            numbers.push_back(number);
            number.clear();
        }
    }
    return numbers;
}

std::vector<std::string> MissingStructures(const std::vector<std::string>& numbers, const Records& structures)
{
    std::set<std::string> present;
    for (const Record& record : structures) present.insert(UCase(TrimSpacesAndTabs(FieldText(record, 1))));
    std::vector<std::string> missing;
    // Numbers are compared in capitals but returned as typed; one typed twice is also listed
    // twice.
    for (const std::string& number : numbers)
        if (!present.contains(UCase(number))) missing.push_back(number);
    return missing;
}

namespace {

struct Separator {
    std::string found; // as looked for in capitals
    std::string written;
};

// " TO " first (in any case), then "-", then ",".
bool ChooseSeparator(const std::string& name, Separator& separator)
{
    // The order decides names that hold several separators: "A-B TO C" is parted at " TO ", so its
    // reverse is "C to A-B" with the hyphen kept.
    const std::string upper = UCase(name);
    if (Contains(upper, " TO ")) separator = {" TO ", " to "};
    else if (Contains(name, "-")) separator = {"-", " - "};
    else if (Contains(name, ",")) separator = {",", ", "};
    else return false;
    return true;
}

// The trimmed texts before and after the first separator.
std::pair<std::string, std::string> SplitOnce(const std::string& name, const std::string& separator)
{
    // The separator must be in the name and given in capitals, as ChooseSeparator supplies it: the
    // position is used without a test.
    const size_t at = UCase(name).find(separator);
    return {TrimSpacesAndTabs(name.substr(0, at)), TrimSpacesAndTabs(name.substr(at + separator.size()))};
}

} // namespace

std::string ReversedFullLinkName(const std::string& name)
{
    Separator separator;
    if (!ChooseSeparator(name, separator)) return name;
    const auto [head, rest] = SplitOnce(name, separator.found);
    // At most two splits are made, and anything after the second separator moves as one piece:
    // "A-B-C-D" becomes "C-D - B - A".
    if (Contains(UCase(rest), separator.found)) {
        const auto [middle, tail] = SplitOnce(rest, separator.found);
        return tail + separator.written + middle + separator.written + head;
    }
    return rest + separator.written + head;
}

std::string ReversedAbbrevLinkName(const std::string& name)
{
    Separator separator;
    if (!ChooseSeparator(name, separator)) return name;
    const auto [before, after] = SplitOnce(name, separator.found);
    return after + separator.written + before;
}

// ---- The handlers -------------------------------------------------------------------

namespace {

// The builder's working link: the job route made one link long.
RouteLink& WorkingLink()
{
    gRouteHeader.NumLinks = 1;
    gRouteLinks.resize(2);
    return gRouteLinks[1];
}

// A new text passes through the change handler and so drops the saved and valid flags. A caller
// that wants them set must do so after this call.
void SetPlansText(LinkBuilderBoxes& boxes, const std::string& text)
{
    boxes.txtPlans = text;
    LinkBuilderPlansChanged(text);
}

// Only Accepted lets the save go on.
enum class StructureCheck { Accepted, Declined, Unreadable };

// The typed numbers checked against "VAZ1.txt"; accepted numbers become the working link.
StructureCheck CheckStructureNumbers(const LinkBuilderBoxes& boxes)
{
    const std::vector<std::string> numbers = ParseStructureText(boxes.txtPlans);
    Records structures;
    try {
        structures = ReadStoreRecords(GeneralStructureFile(), kGeneralStructureFields);
    } catch (const DatabaseFileError&) {
        ShowDatabaseError(
            std::string("Error in reading database file VAZ1.txt (General structure data - frmBuildLink)") + vbCrLf +
                "The database table may be corrupted due to:" + vbCrLf +
                "Missing data, too many commas, too few commas or illegal symbols",
            kStructureLoadFailed);
        return StructureCheck::Unreadable;
    }
    const std::vector<std::string> missing = MissingStructures(numbers, structures);
    if (!missing.empty()) {
        std::string list;
        for (const std::string& number : missing) list += (list.empty() ? "" : ", ") + number;
        if (MsgBox("The following structure numbers do not exist:  " + list + ".  Continue with save?", vbYesNo,
                   "Validating Link Data") == vbNo) {
            // When the save was started by LinkBuilderClose, this keeps the window open so that
            // the list can be corrected.
            gLinkBuilderState.mCloseAllowed = false;
            gLinkBuilderState.mLinkValid = false;
            gLinkBuilderState.mLinkDataSaved = false;
            return StructureCheck::Declined;
        }
    }
    gLinkBuilderState.mLinkValid = true;
    RouteLink& link = WorkingLink();
    // Emptied first, so that nothing of an earlier link survives. The names and the link number
    // are filled in by LinkBuilderSaveLink afterwards.
    link = RouteLink{};
    link.NumStructures = static_cast<int16_t>(numbers.size());
    // Row 1 is the working link and column 0 stays unused: three numbers give columns 0 to 3, with
    // numbers[0] stored at (1, 1). An empty list is accepted and leaves just column 0.
    gLinkPlans.ReDim({{0, 1}, {0, static_cast<int>(numbers.size())}});
    for (size_t i = 0; i < numbers.size(); ++i) gLinkPlans(1, static_cast<int>(i + 1)) = numbers[i];
    gLinkBuilderState.mLinkDataSaved = false;
    return StructureCheck::Accepted;
}

// The working link's structure numbers, indexed from 1.
std::vector<std::string> WorkingStructures(int count)
{
    // The empty first entry keeps the index equal to the structure's position, so a count of 2
    // gives three entries.
    std::vector<std::string> numbers{""};
    for (int i = 1; i <= count; ++i) numbers.push_back(LinkPlanNumber(1, i));
    return numbers;
}

} // namespace

// The text already in the box counts as seen, so a later report of the same text does not mark the
// link as changed.
void LinkBuilderLoad(LinkBuilderBoxes& boxes)
{
    gLinkBuilderState.mLinkDataSaved = true;
    gLinkBuilderState.mLastPlansText = boxes.txtPlans;
}

void LinkBuilderEndNodeChanged(LinkBuilderBoxes& boxes)
{
    // Both names must be blank because getting the link data overwrites them.
    boxes.cmdGetLinkDataEnabled =
        !TrimSpacesAndTabs(boxes.txtStartNode).empty() && !TrimSpacesAndTabs(boxes.txtEndNode).empty() &&
        TrimSpacesAndTabs(boxes.txtFullName).empty() && TrimSpacesAndTabs(boxes.txtAbbrev).empty();
}

void LinkBuilderFullNameLostFocus(LinkBuilderBoxes& boxes)
{
    if (!TrimSpacesAndTabs(boxes.txtFullName).empty()) boxes.cmdGetLinkDataEnabled = false;
    // Tested without trimming: an abbreviated name of one blank counts as filled in and is kept.
    if (boxes.txtAbbrev.empty()) boxes.txtAbbrev = boxes.txtFullName;
}

void LinkBuilderPlansChanged(const std::string& text)
{
    // A repeated report of the same text must not drop the flags that a load or save has just set.
    if (text == gLinkBuilderState.mLastPlansText) return;
    gLinkBuilderState.mLinkDataSaved = false;
    gLinkBuilderState.mLinkValid = false;
    gLinkBuilderState.mLastPlansText = text;
}

void LinkBuilderGetLinkData(LinkBuilderBoxes& boxes)
{
    bool differ = false;
    CheckNodeNumbers(boxes.txtStartNode, boxes.txtEndNode, differ);
    // Leaves before the working link is touched unless the node check answers true.
    if (!differ) return;
    RouteLink& link = WorkingLink();
    link = RouteLink{};
    // The number is set before LoadLinkDetails(1), since it is all that the emptied entry holds to
    // identify the link: nodes 012 and 345 give 012345.
    link.LinkNumber = TrimSpacesAndTabs(boxes.txtStartNode) + TrimSpacesAndTabs(boxes.txtEndNode);
    gLinkPlans.ReDim({{0, 1}, {0, 0}});
    LoadLinkDetails(1);
    SetPlansText(boxes, "");
    // Taken anew from the vector, because the earlier reference would dangle if the load resized
    // it.
    const RouteLink& found = gRouteLinks[1];
    boxes.txtAbbrev = TrimSpacesAndTabs(found.AbbrevName);
    boxes.txtFullName = TrimSpacesAndTabs(found.FullName);
    // A link counts as missing only when both names are empty and it has no structures; a named
    // link without structures is loaded.
    if (boxes.txtAbbrev.empty() && boxes.txtFullName.empty() && found.NumStructures == 0) {
        MsgBox("This Link does not exist!", vbOKOnly);
        return;
    }
    std::string text;
    for (int i = 1; i <= found.NumStructures; ++i) text += LinkPlanNumber(1, i) + vbCrLf;
    SetPlansText(boxes, text);
    // These follow SetPlansText, which clears both flags when the text changes.
    gLinkBuilderState.mLinkDataSaved = true;
    gLinkBuilderState.mLinkValid = true;
    gLinkBuilderState.mLastPlansText = text;
    boxes.cmdGetLinkDataEnabled = false;
}

void LinkBuilderTakeLink(LinkBuilderBoxes& boxes)
{
    // The link number is cut after its third character: 012345 gives start node 012 and end node
    // 345, while a number of three characters or fewer leaves the end node empty. The flags are
    // left to LinkBuilderLinkSelected.
    const RouteLink& link = JobRouteLink(1);
    boxes.txtAbbrev = link.AbbrevName;
    boxes.txtEndNode = link.LinkNumber.size() > 3 ? link.LinkNumber.substr(3, 3) : std::string();
    boxes.txtFullName = link.FullName;
    boxes.txtStartNode = link.LinkNumber.substr(0, std::min<size_t>(3, link.LinkNumber.size()));
    boxes.txtPlans.clear();
    for (int i = 1; i <= link.NumStructures; ++i) boxes.txtPlans += LinkPlanNumber(1, i) + vbCrLf;
}

void LinkBuilderLinkSelected(LinkBuilderBoxes& boxes)
{
    // Runs first because it may drop the two flags that are raised below.
    LinkBuilderPlansChanged(boxes.txtPlans);
    gLinkBuilderState.mOfferReverse = true;
    gLinkBuilderState.mLinkDataSaved = true;
    gLinkBuilderState.mLinkValid = true;
    boxes.cmdGetLinkDataEnabled = false;
    gLinkBuilderState.mLastPlansText = boxes.txtPlans;
}

void LinkBuilderClearLinkData(LinkBuilderBoxes& boxes)
{
    SetPlansText(boxes, "");
    boxes.txtFullName.clear();
    boxes.txtAbbrev.clear();
    boxes.txtStartNode.clear();
    boxes.txtEndNode.clear();
    gLinkBuilderState.mOfferReverse = false;
    // Set here as well, because SetPlansText leaves the flag alone when the list was already
    // empty.
    gLinkBuilderState.mLinkDataSaved = false;
    boxes.cmdGetLinkDataEnabled = false;
}

void LinkBuilderClearNumbers(LinkBuilderBoxes& boxes)
{
    SetPlansText(boxes, "");
    // Needed for a list that was already empty, where the change handler does nothing.
    gLinkBuilderState.mLinkDataSaved = false;
}

void LinkBuilderSaveLink(LinkBuilderBoxes& boxes)
{
    if (!gEditPrivilege) {
        ShowStructureDbNotAuthorisedMessage();
        return;
    }
    // The answer goes straight into mLinkValid, so a refusal outlasts this call and
    // LinkBuilderClose sees it too.
    CheckNodeNumbers(boxes.txtStartNode, boxes.txtEndNode, gLinkBuilderState.mLinkValid);
    // The dummy link of the extra structures holds the list of the job that wrote it last:
    // only that list writes it, never a link built by hand.
    if (gLinkBuilderState.mLinkValid && IsAdhocLink(boxes.txtStartNode + boxes.txtEndNode)) {
        MsgBox("Link " + UCase(boxes.txtStartNode) + " - " + UCase(boxes.txtEndNode) +
                   " is the dummy link of the extra structures, which is no road: it cannot be saved as a link.",
               vbExclamation + vbOKOnly, "ORVEX: Node number error");
        gLinkBuilderState.mLinkValid = false;
        return;
    }
    if (gLinkBuilderState.mLinkValid) {
        const StructureCheck check = CheckStructureNumbers(boxes);
        if (check == StructureCheck::Unreadable) return;
        if (check == StructureCheck::Declined) return; // mLinkValid is False now
    }
    // By now the structure check has already rebuilt the working link, even if an empty full name
    // ends the save here.
    if (boxes.txtFullName.empty() || !gLinkBuilderState.mLinkValid) return;

    // The structure count set by CheckStructureNumbers is still in the entry; only the names and
    // the number are added.
    RouteLink& link = WorkingLink();
    link.AbbrevName = boxes.txtAbbrev;
    link.FullName = boxes.txtFullName;
    link.LinkNumber = boxes.txtStartNode + boxes.txtEndNode;
    const RouteLink forward = link;
    const std::vector<std::string> numbers = WorkingStructures(forward.NumStructures);

    // Both links go into the files in one change, once every question is answered.
    LinkFileTexts texts;
    try {
        texts = ReadLinkFileTexts();
        bool saved = false;
        int ask = 1;
        const bool wrote = ApplyLinkSave(texts, forward, numbers, saved, ask);
        // Stays No when no reverse is offered, so that only the forward link is written.
        int reverseAnswer = vbNo;
        if (gLinkBuilderState.mOfferReverse)
            reverseAnswer = MsgBox(std::string("Do you want ORVEX to automatically edit data in the reverse link?") +
                                       vbCrLf + " " + vbCrLf +
                                       "If you do, ORVEX will flip the full & abbreviated link names in this dialog "
                                       "box and reverse   " +
                                       vbCrLf +
                                       "the order of bridge numbers in the list, then save it all into the reverse "
                                       "link database." +
                                       vbCrLf + " " + vbCrLf +
                                       "If you answer NO then you must manually edit the reverse link data.",
                                   vbYesNo, "Edit reverse link data");
        if (!wrote) return;
        if (reverseAnswer != vbNo) {
            RouteLink reverse = forward;
            reverse.LinkNumber = TrimSpacesAndTabs(boxes.txtEndNode) + TrimSpacesAndTabs(boxes.txtStartNode);
            reverse.FullName = ReversedFullLinkName(forward.FullName);
            reverse.AbbrevName = ReversedAbbrevLinkName(forward.AbbrevName);
            // Built with the same unused entry 0: structures A, B, C become "", C, B, A. The count
            // needs no change, as it came with the copy of the forward link.
            std::vector<std::string> reversed{""};
            for (int i = forward.NumStructures; i >= 1; --i) reversed.push_back(numbers[static_cast<size_t>(i)]);
            int replace = 2;
            ApplyLinkSave(texts, reverse, reversed, saved, replace);
        }
        WriteLinkFileTexts(texts);
    } catch (const DatabaseFileError& e) {
        // mLinkDataSaved is still false from the structure check, so closing the window asks about
        // saving again.
        ReportStoreError(e.what());
        return;
    }
    gLinkBuilderState.mLinkDataSaved = true;
    MsgBox("Link data has been saved", vbOKOnly);
}

bool LinkBuilderClose(LinkBuilderBoxes& boxes)
{
    // Raised afresh on each try, since an earlier declined structure list may have left it false.
    // Answering No to the question below still closes the window.
    gLinkBuilderState.mCloseAllowed = true;
    if (!TrimSpacesAndTabs(boxes.txtFullName).empty() && !TrimSpacesAndTabs(boxes.txtStartNode).empty() &&
        !gLinkBuilderState.mLinkDataSaved) {
        if (MsgBox("Do you wish to save this link data?", vbYesNo) == vbYes) LinkBuilderSaveLink(boxes);
    }
    if (!gLinkBuilderState.mCloseAllowed) return false;
    // Empties the working link so that it does not stay behind as a link of the job route. The
    // size test covers the case where element 1 was never made.
    if (gLinkBuilderState.mLinkValid && !TrimSpacesAndTabs(boxes.txtFullName).empty() && gRouteLinks.size() > 1) {
        RouteLink& link = gRouteLinks[1];
        link.LinkNumber.clear();
        link.FullName.clear();
        link.AbbrevName.clear();
        link.NumStructures = 0;
    }
    gLinkEditorMode = false;
    return true;
}

// Leaves the working link and the builder's flags as they are, unlike LinkBuilderClose.
void LinkBuilderClosedByBox() { gLinkEditorMode = false; }

} // namespace orvex
