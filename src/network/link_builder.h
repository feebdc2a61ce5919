// The link builder's work without its window: reading the typed structure numbers,
// checking them against the general structure file, the names of the reverse link, and
// the handlers of the builder's buttons over the texts of its boxes.
//
// The builder edits one link: element 1 of the job route's links (gRouteLinks, with its
// structures in gLinkPlans and gRouteHeader.NumLinks 1), which is why the main window
// opens it only while no job is active. A link and its reverse are written in one change
// of "KVL1.txt" and "KVL2.txt", after every question has been answered.
#pragma once

#include "store/database_files.h"

#include <string>
#include <vector>

namespace orvex {

// The builder's flags. They live as long as the program: closing the window keeps them,
// and opening it again resets only mLinkDataSaved and mLastPlansText.
struct LinkBuilderState {
    bool mLinkDataSaved = true; // nothing unsaved
    bool mLinkValid = false;    // nodes and structure list accepted
    bool mOfferReverse = false; // saving offers to write the reverse link
    bool mCloseAllowed = false; // Close may unload the builder
    std::string mLastPlansText; // the structure text as last seen
};
extern LinkBuilderState gLinkBuilderState;

// The texts of the builder's boxes, and whether "Get link data" is enabled.
struct LinkBuilderBoxes {
    std::string txtFullName, txtAbbrev, txtStartNode, txtEndNode, txtPlans;
    bool cmdGetLinkDataEnabled = false;
};

// The structure numbers typed one a line: blanks and line feeds removed, empty lines
// skipped ("12 34" is 1234).
std::vector<std::string> ParseStructureText(const std::string& text);

// The typed numbers that no record of "VAZ1.txt" holds in its first field (trimmed, any
// letter case), in typed order.
std::vector<std::string> MissingStructures(const std::vector<std::string>& numbers, const Records& structures);

// The reverse link's names: "Alpha TO Beta" -> "Beta to Alpha", "A - B - C" -> "C - B - A";
// an abbreviated name is split once: "A-B-C" -> "B-C - A".
std::string ReversedFullLinkName(const std::string& name);
std::string ReversedAbbrevLinkName(const std::string& name);

// The handlers. Each takes the boxes as they stand and leaves them as the window must
// show them; a change of the structure text that a handler makes counts as a change
// of the box (LinkBuilderPlansChanged).
void LinkBuilderLoad(LinkBuilderBoxes& boxes);
void LinkBuilderEndNodeChanged(LinkBuilderBoxes& boxes);
void LinkBuilderFullNameLostFocus(LinkBuilderBoxes& boxes);
void LinkBuilderPlansChanged(const std::string& text);
void LinkBuilderGetLinkData(LinkBuilderBoxes& boxes);
// The link list's pick in link-editor mode: the boxes of entry 1 of gRouteLinks.
void LinkBuilderTakeLink(LinkBuilderBoxes& boxes);
// After the link list (picked or cancelled).
void LinkBuilderLinkSelected(LinkBuilderBoxes& boxes);
void LinkBuilderClearLinkData(LinkBuilderBoxes& boxes);
void LinkBuilderClearNumbers(LinkBuilderBoxes& boxes);
void LinkBuilderSaveLink(LinkBuilderBoxes& boxes);
// Close: true when the window may unload (link-editor mode then ends).
bool LinkBuilderClose(LinkBuilderBoxes& boxes);
// The close box: no question.
void LinkBuilderClosedByBox();

// The general structure file, as the link checks read it (27 fields a record).
StoreFile GeneralStructureFile();
inline constexpr size_t kGeneralStructureFields = 27;

} // namespace orvex
