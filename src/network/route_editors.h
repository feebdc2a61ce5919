// The route editors without their windows: the standard-route editor (a route as text,
// one link a line), the route entry by hand (a chain of standard routes narrowed between
// nodes), the route creation panel (a new route from links typed as node pairs) and the
// extra roads at the route's ends. Each works on the job route records (gRouteHeader,
// gRouteLinks, gLinkPlans); none of them writes a database file: a route reaches the
// route database only through the Route tab's "Save Route to Database".
//
// A route or link list that cannot be read is reported in the database error box naming
// the file; the route records are then left as they were.
#pragma once

#include "store/job.h"

#include <string>
#include <vector>

namespace orvex {

// ---- Standard-route editor ---------------------------------------------------------------

// The links box: one line per link of the job route, "ABC - DEF" and CR LF.
std::string StandardRouteLinksText();

// The link numbers typed into the links box, in order: blanks and dashes removed, blank
// lines ignored ("ABC - DEF", "ABC-DEF" and "ABCDEF" all give "ABCDEF").
std::vector<std::string> ParseRouteLinkLines(const std::string& text);

// Load: the job form's route-building buttons off, "Edit Another Route" in place of
// "Analyse Selected Structures".
void StandardRouteEditorLoad();
// Cancel: editing mode ends ("Save Route to Database" off, the route-building buttons
// back); the route stays as loaded or as far as a failed Accept rebuilt it.
void CancelStandardRouteEdit();

// Accept: the job route becomes the route `number` named `name` with the links typed,
// one section (the first link's section number kept), every link included, names and
// structure counts from the link list. A link the list does not hold stops it with
// "Link ... does not exist": the route is then rebuilt up to that link. False also when
// the link list cannot be read, or a line names the dummy link of the extra structures
// (refused with a box): the route is then unchanged.
bool AcceptStandardRouteEdit(const std::string& name, const std::string& number, const std::string& linksText);

// ---- Route entry by hand -------------------------------------------------------------------

// A node as the manual entry takes it: trimmed; one character gets "00" in front, two
// "0"; a longer text keeps its last three characters.
std::string NormaliseManualNode(const std::string& typed);

// The dialog's three boxes and what it keeps while open. Each handler runs on Enter in
// its box and leaves the boxes, the focus and the beeps for the window to show.
class ManualRouteEntry {
public:
    enum class Box { RouteNumber = 1, StartNode = 2, EndNode = 3 };

    // Load: reads the route list (header record included). False, after the database
    // error box, when it cannot be read: the lists stay empty and nothing will be found.
    bool Load();

    // Enter in Text1: appends the standard route as a new section. False when the number
    // is not in the list (box emptied, two beeps) or the route could not be appended.
    bool RouteNumberEntered();
    // Enter in Text2: narrows the new section from this node. False when refused.
    bool StartNodeEntered();
    // Enter in Text3: narrows it to this node and clears the boxes for the next route.
    bool EndNodeEntered();
    // The start node meets the end of the section before (links of the same route number,
    // links not included and the dummy link of the extra structures are passed over); true
    // for the first section.
    bool IsRouteContinuous() const;
    // Closing by Exit or the close box: the job form shows section gSelectedSection of
    // the route still in the first box.
    void QueryUnload();

    std::string Text1, Text2, Text3;
    Box focus = Box::RouteNumber;
    bool selectFocusText = false; // the whole text of the focused box is selected
    int beeps = 0;                // beeps asked for since the window last looked
    bool redrawDiagram = false;   // the job form's diagram is drawn again from item 1

    std::vector<std::string> mRouteNumbers, mRouteNames;
    std::vector<int> mRouteLinkCounts;
    int mRouteLinkCount = 0;
    std::string mLastEndNode;
    int16_t mSection = 0; // the section of the route number last accepted

private:
    void Focus(Box box, bool select);
    void ShowSection(const std::string& route);
};

// ---- Route creation from links ----------------------------------------------------------------

// Pads one- and two-character nodes with "0" in front; longer or empty ones stay.
void PadNodeNumbers(std::string& startNode, std::string& endNode);

// The panel that builds a new standard route from links typed as node pairs.
class RouteCreationPanel {
public:
    // Load: reads the link list. False, after the database error box, when it cannot be
    // read: the table stays empty and no link will be found.
    bool Load();

    // Add to List with the two node boxes: true when the link exists and was added
    // (the start box then takes the end node as typed, the end box is emptied). The dummy
    // link of the extra structures is refused with a box.
    bool AddToList();
    // OK: false, after its box, when the route number or description or both node boxes
    // are blank; otherwise the job route becomes the listed links, one section.
    bool Ok();

    std::string txtRouteNumber, txtRouteDescription, txtStartNode, txtEndNode;
    std::vector<std::string> lstLinksInRoute;
    // The link number Add to List found for each line of lstLinksInRoute: OK takes these,
    // since a line cannot be split back into its nodes when a node holds a "-".
    std::vector<std::string> mListedLinks;

    struct LinkRow {
        std::string linkNumber, fullName, abbrevName;
        int16_t numStructures = 0;
    };
    std::vector<LinkRow> mLinkTable; // the link list's records, header included
    std::string mStartNode, mEndNode;
};

// ---- Extra roads ----------------------------------------------------------------------------------

// The key filter of both boxes: letters, digits, . , : ; ' - blank ( [ ] ) and Backspace
// pass; any other key, Enter included, becomes 0.
int ExtraRoadKey(int keyAscii);
// Text pasted into a box, through the same filter (refused characters dropped).
std::string FilterExtraRoadText(const std::string& text);
// The end text as OK stores it: trimmed, the first "[C]" in any letter case made "(C)".
std::string MarkCouncilRoad(const std::string& endText);
// OK: the route header takes both texts (the beginning as typed), and a change of either
// marks the job unsaved; returns what the job form's txtExtraRoads shows: both trimmed,
// joined by one blank.
std::string AcceptExtraRoads(const std::string& beginText, const std::string& endText);
// Both extra roads of `header` trimmed, joined by one blank (the job form's txtExtraRoads).
std::string ExtraRoadsText(const RouteHeader& header);

} // namespace orvex
