// Dividing a link at a new node: the link From-To and its reverse are replaced by
// From-New, New-From, New-To and To-New in the link files and in every standard route,
// and the structures now on a link that starts at another node get their span-1 node.
//
// All or none: the five files are read first; both overwrite questions are asked before
// anything is written; the copies ("KVL1.bak", "KVL2.bak", "KVR1.bak", "KVR2.bak" and,
// when the second link has structures, "VAZ1.bak") and the new files are then written in
// one change. Removing the old links and updating the first link's span-1 nodes follow,
// each as one more change after its own question. Every change keeps the records it does
// not change as they were written (the structure file is kept by another system) and
// writes the records it edits in the store form; one that would read back otherwise is
// refused naming the file and the line, and that change writes nothing.
#pragma once

#include "store/database_files.h"

#include <string>
#include <vector>

namespace orvex {

struct LinkDivisionInput {
    std::string fromNode, toNode;                 // as the node-pair check left them
    std::string newNode;                          // the box, padded to three characters
    std::string typedNewNode;                     // as typed, trimmed: the span-1 node written
    std::vector<std::string> leftList, rightList; // structures of From-New and New-To, in order
    std::string fullName1, abbrevName1, fullName2, abbrevName2;
};

// Runs the division with its questions and messages; `linkSaved` (the divider's
// mLinkSaved) becomes True once it ran to its end, False when refused for want of a
// new node, and keeps its value otherwise.
void DivideLink(const LinkDivisionInput& input, bool& linkSaved);

// The standard routes with `oldLink` replaced by `first` followed by `second`: the
// positions behind each replacement renumbered and each route's link count raised.
// `routes` and `routeLinks` start as the records of `routesRead` and `routeLinksRead`
// (the route files after their header line) and become their new records.
void ReplaceLinkInRoutes(std::vector<UpdatedRecord>& routes, std::vector<UpdatedRecord>& routeLinks,
                         const StoreContent& routesRead, const StoreContent& routeLinksRead, const std::string& oldLink,
                         const std::string& first, const std::string& second);

} // namespace orvex
