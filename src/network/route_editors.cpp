#include "network/route_editors.h"

#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/database_files.h"
#include "store/form_helpers.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/links.h"
#include "store/routes.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace orvex {

namespace {

std::string Mid(const std::string& text, size_t start, size_t length = std::string::npos)
{
    return start < text.size() ? text.substr(start, length) : std::string();
}

// A count of a list file (a route's links, a link's structures) rounded to a whole one,
// blanks alone 0; nothing when the field is not a number as a whole.
std::optional<int16_t> CountValue(const std::string& text)
{
    const std::optional<double> value = StoredNumber(text);
    if (!value) return std::nullopt;
    if (*value >= 32767.5 || *value <= -32768.5) return int16_t{0};
    return CInt(*value);
}

// The line of a count that is not a number, for the box that names it.
std::string DamagedCountLine(const Record& record, size_t number, const std::string& what)
{
    return "Line " + std::to_string(record[number - 1].line) + ": " + what + " " + Trim(FieldText(record, 1)) + ", \"" +
           FieldText(record, number) + "\" is not a number.";
}

// The records of a list file, or nothing after the database error box.
std::optional<Records> ReadListFile(StoreFile (*which)(), size_t fields)
{
    try {
        const StoreFile file = which();
        return ReadStoreRecords(file, fields);
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return std::nullopt;
    }
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    std::string out;
    size_t at = 0;
    for (size_t found; (found = text.find(from, at)) != std::string::npos; at = found + from.size())
        out += text.substr(at, found - at) + to;
    return out + text.substr(at);
}

// The box that refuses the dummy link of the extra structures on a standard route.
std::string AdhocLinkOnStandardRouteRefusal(const std::string& number)
{
    return "Link " + UCase(Trim(number)) +
           " is the dummy link of the extra structures, which a standard route cannot carry: a job adds its own "
           "extra structures with \"Add extra structures ..\" on the Analysis Options tab.";
}

} // namespace

// ---- Standard-route editor ---------------------------------------------------------------

std::string StandardRouteLinksText()
{
    std::string text;
    for (int i = 1; i <= gRouteHeader.NumLinks; ++i) {
        const std::string& number = JobRouteLink(i).LinkNumber;
        text += Mid(number, 0, 3) + " - " + Mid(number, 3) + vbCrLf;
    }
    return text;
}

std::vector<std::string> ParseRouteLinkLines(const std::string& text)
{
    std::string t = Trim(text) + "\r";
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    t.erase(std::remove(t.begin(), t.end(), '-'), t.end());
    std::replace(t.begin(), t.end(), '\n', '\r');
    t = ReplaceAll(t, "\r\r", "\r");
    std::vector<std::string> links;
    size_t start = 0;
    for (size_t end; (end = t.find('\r', start)) != std::string::npos; start = end + 1) {
        const std::string piece = Trim(t.substr(start, end - start));
        if (!piece.empty()) links.push_back(piece);
    }
    return links;
}

void StandardRouteEditorLoad()
{
    for (const char* name :
         {"cmdAppendLink", "cmdInsAfter", "cmdInsertSection", "cmdNewRoute", "cmdRouteDelete", "cmdStandardRoute"})
        JobEntryForm().SetButtonEnabled(name, false);
    JobEntryForm().SetButtonVisible("cmdEditAnotherRoute", true);
    JobEntryForm().SetButtonEnabled("cmdEditAnotherRoute", true);
    JobEntryForm().SetButtonVisible("cmdSelectedStructures", false);
    JobEntryForm().SetButtonEnabled("cmdSelectedStructures", false);
}

void CancelStandardRouteEdit()
{
    gEditStdRouteMode = false;
    JobEntryForm().SetButtonEnabled("cmdSaveToDatabase", false);
    // The route stays as loaded, or as far as a failed Accept rebuilt it, with the name and
    // number that Accept gave it.
    JobEntryForm().RouteReplaced();
    JobEntryForm().UpdateDisplay();
    JobEntryForm().SetRouteNameText(gRouteHeader.RouteName);
    EnableRouteEditButtons();
}

bool AcceptStandardRouteEdit(const std::string& name, const std::string& number, const std::string& linksText)
{
    // The link list is read once, before any route record changes: a list that cannot
    // be read leaves the route as it was.
    const std::optional<Records> linkList = ReadListFile(&LinkListFile, kLinkListFields);
    if (!linkList) return false;
    const std::vector<std::string> links = ParseRouteLinkLines(linksText);
    // Nor does the dummy link of the extra structures: its list is one job's, and the
    // route is saved for every job.
    for (const std::string& number : links)
        if (IsAdhocLink(number)) {
            MsgBox(AdhocLinkOnStandardRouteRefusal(number) + vbCrLf + "The route has not been changed.",
                   vbOKOnly | vbExclamation);
            return false;
        }
    // Nor does a link whose structure count is not a number: the route would hold some of
    // its structures as all of them.
    for (const std::string& number : links)
        for (size_t r = 1; r < linkList->size(); ++r) {
            const Record& record = (*linkList)[r];
            if (!EqualNoCase(FieldText(record, 1), number)) continue;
            if (!CountValue(FieldText(record, 4))) {
                ReportStoreError(ReadFailedMessage(LinkListFile(), DamagedCountLine(record, 4, "link")) + vbCrLf +
                                 "The route has not been changed.");
                return false;
            }
            break;
        }

    gRouteHeader.RouteName = Trim(name);
    gRouteHeader.RouteNumber = Trim(number);
    const int16_t section = gRouteHeader.NumLinks > 0 ? JobRouteLink(1).SectionNumber : int16_t(1);
    gRouteHeader.NumLinks = static_cast<int16_t>(std::min<size_t>(links.size(), 32767));
    gRouteLinks.assign(static_cast<size_t>(gRouteHeader.NumLinks) + 1, RouteLink{});
    for (int i = 1; i <= gRouteHeader.NumLinks; ++i) {
        RouteLink& link = gRouteLinks[static_cast<size_t>(i)];
        link.Included = true;
        link.LinkNumber = links[static_cast<size_t>(i - 1)];
        link.SectionNumber = section;
        link.SectionRouteName = gRouteHeader.RouteName;
        link.SectionRouteNumber = gRouteHeader.RouteNumber;
        bool found = false;
        for (size_t r = 1; r < linkList->size() && !found; ++r) {
            const Record& record = (*linkList)[r];
            if (!EqualNoCase(FieldText(record, 1), link.LinkNumber)) continue;
            link.FullName = FieldText(record, 2);
            link.AbbrevName = FieldText(record, 3);
            link.NumStructures = CountValue(FieldText(record, 4)).value_or(0);
            found = true;
        }
        if (!found) {
            MsgBox("Link " + link.LinkNumber + " does not exist", vbOKOnly);
            return false;
        }
    }
    LoadLinkPlanNumbers();
    // The route is the one the editor names, and is saved under its name and number.
    JobEntryForm().RouteReplaced();
    gShowSelectedSection = false;
    // The route grid's last row: one row per section below the heading row.
    gRouteGridRow = std::max<int16_t>(gRouteHeader.NumSections, 0);
    gRouteGridCol = 0;
    JobEntryForm().UpdateDisplay();
    JobEntryForm().SetButtonEnabled("cmdSaveToDatabase", true);
    return true;
}

// ---- Route entry by hand -------------------------------------------------------------------

std::string NormaliseManualNode(const std::string& typed)
{
    const std::string node = Trim(typed);
    if (node.size() == 1) return "00" + node;
    if (node.size() == 2) return "0" + node;
    if (node.size() > 3) return node.substr(node.size() - 3);
    return node;
}

bool ManualRouteEntry::Load()
{
    mLastEndNode.clear();
    mRouteNumbers.clear();
    mRouteNames.clear();
    mRouteLinkCounts.clear();
    const std::optional<Records> routes = ReadListFile(&RouteListFile, kRouteListFields);
    if (!routes) return false;
    // A route whose number of links is not a number is not offered, and its line is named.
    std::vector<std::string> damaged;
    for (size_t r = 0; r < routes->size(); ++r) {
        const Record& record = (*routes)[r];
        const std::optional<int16_t> count = CountValue(FieldText(record, 3));
        if (r > 0 && !count) {
            damaged.push_back(DamagedCountLine(record, 3, "route"));
            continue;
        }
        mRouteNumbers.push_back(Trim(FieldText(record, 1)));
        mRouteNames.push_back(Trim(FieldText(record, 2)));
        mRouteLinkCounts.push_back(count.value_or(0)); // the header record's heading counts 0
    }
    if (!damaged.empty())
        ReportSkippedRecords(ReadFailedMessage(RouteListFile(), "These routes cannot be entered:"), damaged);
    return true;
}

void ManualRouteEntry::Focus(Box box, bool select)
{
    focus = box;
    selectFocusText = select;
}

void ManualRouteEntry::ShowSection(const std::string& route)
{
    JobEntryForm().UpdateDisplay();
    // The refresh selects the route grid's current row as the section shown; the diagram
    // shows the section being entered instead.
    gSelectedSection = mSection;
    gShowSelectedSection = true;
    gSelectedSectionRoute = route;
    redrawDiagram = true;
}

bool ManualRouteEntry::RouteNumberEntered()
{
    const std::string typed = Trim(Text1);
    const auto found = std::find_if(mRouteNumbers.begin(), mRouteNumbers.end(),
                                    [&](const std::string& number) { return UCase(number) == UCase(typed); });
    if (found == mRouteNumbers.end()) {
        Text1.clear();
        beeps += 2;
        return false;
    }
    const size_t k = static_cast<size_t>(found - mRouteNumbers.begin());
    Text1 = typed;
    mRouteLinkCount = mRouteLinkCounts[k];

    const int before = std::max<int>(0, gRouteHeader.NumLinks);
    gRouteLinks.resize(static_cast<size_t>(before) + 2);
    gRouteLinks[static_cast<size_t>(before) + 1].SectionRouteNumber = typed;
    gRouteLinks[static_cast<size_t>(before) + 1].SectionRouteName = mRouteNames[k];
    if (!AppendStandardRoute(mRouteLinkCount)) return false;

    JobEntryForm().UpdateDisplay();
    gSelectedSection = mSection = JobRouteLink(gRouteHeader.NumLinks).SectionNumber;
    gShowSelectedSection = true;
    gSelectedSectionRoute = Text1;
    redrawDiagram = true;

    Text2 = !mLastEndNode.empty() ? mLastEndNode : Mid(JobRouteLink(before + 1).LinkNumber, 0, 3);
    Text3 = Mid(JobRouteLink(gRouteHeader.NumLinks).LinkNumber, 3, 3);
    Focus(Box::StartNode, true);
    mLastEndNode = Text3;
    return true;
}

bool ManualRouteEntry::StartNodeEntered()
{
    Text2 = NormaliseManualNode(Text2);
    if (!SelectRoutePortion(Trim(Text1), Text2, Trim(Text3))) {
        MsgBox("The node you have just entered is not valid for this route.  Please press ENTER and try again.",
               vbOKOnly);
        Focus(Box::StartNode, true);
        return false;
    }
    if (!IsRouteContinuous() &&
        MsgBox("The start node you have entered will make this route discontinous.  Is this OK?", vbYesNo,
               "Route creation") != vbYes) {
        // The section stays narrowed as it is now.
        Focus(Box::StartNode, true);
        return false;
    }
    Focus(Box::EndNode, true);
    ShowSection(Trim(Text1));
    return true;
}

bool ManualRouteEntry::EndNodeEntered()
{
    Text3 = NormaliseManualNode(Text3);
    if (!SelectRoutePortion(Trim(Text1), Trim(Text2), Text3)) {
        MsgBox("The node you have just entered is not valid for this route.  Please press ENTER and try again.",
               vbOKOnly);
        Focus(Box::EndNode, true);
        return false;
    }
    mLastEndNode = Text3;
    const std::string completed = Trim(Text1);
    Text1.clear();
    Text2.clear();
    Text3.clear();
    Focus(Box::RouteNumber, false);
    ShowSection(completed);
    return true;
}

bool ManualRouteEntry::IsRouteContinuous() const
{
    for (int i = gRouteHeader.NumLinks; i >= 1; --i) {
        const RouteLink& link = JobRouteLink(i);
        // The dummy link of the extra structures is no road: the new section follows the
        // last real link, and the dummy goes on the end again once the entry is done.
        if (link.SectionRouteNumber == Text1 || !link.Included || IsAdhocLink(link.LinkNumber)) continue;
        return Text2 == Mid(link.LinkNumber, 3, 3);
    }
    return true;
}

void ManualRouteEntry::QueryUnload() { ShowSection(Trim(Text1)); }

// ---- Route creation from links ----------------------------------------------------------------

void PadNodeNumbers(std::string& startNode, std::string& endNode)
{
    for (std::string* node : {&startNode, &endNode}) {
        if (node->size() == 1) *node = "00" + *node;
        else if (node->size() == 2) *node = "0" + *node;
    }
}

bool RouteCreationPanel::Load()
{
    mLinkTable.clear();
    const std::optional<Records> links = ReadListFile(&LinkListFile, kLinkListFields);
    if (!links) return false;
    // A link whose structure count is not a number is not offered, and its line is named.
    std::vector<std::string> damaged;
    for (size_t r = 0; r < links->size(); ++r) {
        const Record& record = (*links)[r];
        const std::optional<int16_t> count = CountValue(FieldText(record, 4));
        if (r > 0 && !count) {
            damaged.push_back(DamagedCountLine(record, 4, "link"));
            continue;
        }
        mLinkTable.push_back(
            {UCase(FieldText(record, 1)), FieldText(record, 2), FieldText(record, 3), count.value_or(0)});
    }
    if (!damaged.empty())
        ReportSkippedRecords(ReadFailedMessage(LinkListFile(), "These links cannot be put on a route:"), damaged);
    return true;
}

bool RouteCreationPanel::AddToList()
{
    mStartNode = UCase(Trim(txtStartNode));
    mEndNode = UCase(Trim(txtEndNode));
    if (mStartNode.empty() || mEndNode.empty()) {
        MsgBox("Start and End node numbers cannot be blank!", vbOKOnly);
        return false;
    }
    PadNodeNumbers(mStartNode, mEndNode);
    const std::string number = mStartNode + mEndNode;
    if (IsAdhocLink(number)) {
        MsgBox(AdhocLinkOnStandardRouteRefusal(number), vbOKOnly | vbExclamation);
        return false;
    }
    const bool found =
        std::any_of(mLinkTable.begin(), mLinkTable.end(), [&](const LinkRow& row) { return row.linkNumber == number; });
    if (!found) {
        MsgBox("This link does not exist!  Check the Start/End node numbers.", vbOKOnly);
        return false;
    }
    lstLinksInRoute.push_back(Trim(txtStartNode) + " - " + Trim(txtEndNode));
    mListedLinks.push_back(number);
    txtStartNode = Trim(txtEndNode);
    txtEndNode.clear();
    return true;
}

bool RouteCreationPanel::Ok()
{
    if (Trim(txtRouteNumber).empty() || Trim(txtRouteDescription).empty()) {
        MsgBox("Route number and description cannot be blank!", vbOKOnly);
        return false;
    }
    if (Trim(txtStartNode).empty() && Trim(txtEndNode).empty()) {
        MsgBox("Start and End node numbers cannot be blank!", vbOKOnly);
        return false;
    }
    const int n = static_cast<int>(std::min<size_t>(lstLinksInRoute.size(), 32767));
    // The links the list confirmed; only lines put there otherwise are split at their
    // first "-".
    std::vector<std::string> numbers;
    if (mListedLinks.size() == lstLinksInRoute.size()) numbers.assign(mListedLinks.begin(), mListedLinks.begin() + n);
    for (int k = static_cast<int>(numbers.size()); k < n; ++k) {
        const std::string line = UCase(Trim(lstLinksInRoute[static_cast<size_t>(k)]));
        const size_t dash = line.find('-');
        mStartNode = Trim(line.substr(0, dash));
        mEndNode = dash == std::string::npos ? std::string() : Trim(line.substr(dash + 1));
        PadNodeNumbers(mStartNode, mEndNode);
        numbers.push_back(mStartNode + mEndNode);
    }
    gRouteHeader.RouteName = Trim(txtRouteDescription);
    gRouteHeader.RouteNumber = Trim(txtRouteNumber);
    gRouteHeader.NumLinks = static_cast<int16_t>(n);
    gRouteHeader.NumSections = 0;
    gRouteLinks.assign(static_cast<size_t>(n) + 1, RouteLink{});
    for (int k = 1; k <= n; ++k) {
        RouteLink& link = gRouteLinks[static_cast<size_t>(k)];
        const std::string& number = numbers[static_cast<size_t>(k - 1)];
        for (const LinkRow& row : mLinkTable) {
            if (row.linkNumber != UCase(number)) continue;
            link.FullName = row.fullName;
            link.AbbrevName = row.abbrevName;
            link.NumStructures = row.numStructures;
            break;
        }
        link.LinkNumber = number;
        link.SectionRouteNumber = gRouteHeader.RouteNumber;
        link.SectionRouteName = gRouteHeader.RouteName;
        link.SectionNumber = 1;
        link.Included = true;
    }
    return true;
}

// ---- Extra roads ----------------------------------------------------------------------------------

int ExtraRoadKey(int keyAscii) { return FilterKeyAscii(keyAscii, gLetters + gDigits + ".,:;'- ([])", true); }

std::string FilterExtraRoadText(const std::string& text)
{
    std::string kept;
    for (const char c : text) {
        const int key = static_cast<unsigned char>(c);
        if (key != kKeyBackspace && ExtraRoadKey(key) != 0) kept += c;
    }
    return kept;
}

std::string MarkCouncilRoad(const std::string& endText)
{
    std::string end = Trim(endText);
    const size_t marker = UCase(end).find("[C]");
    if (marker != std::string::npos) end.replace(marker, 3, "(C)");
    return end;
}

std::string ExtraRoadsText(const RouteHeader& header)
{
    return Trim(header.ExtraRoadStart) + " " + Trim(header.ExtraRoadEnd);
}

std::string AcceptExtraRoads(const std::string& beginText, const std::string& endText)
{
    const std::string end = MarkCouncilRoad(endText);
    if (beginText != gRouteHeader.ExtraRoadStart || end != gRouteHeader.ExtraRoadEnd)
        JobEntryForm().UserEdited("txtExtraRoads");
    gRouteHeader.ExtraRoadStart = beginText;
    gRouteHeader.ExtraRoadEnd = end;
    return ExtraRoadsText(gRouteHeader);
}

} // namespace orvex
