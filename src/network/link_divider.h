// The link divider's checks without its window: the names proposed for the two new
// links, the warning for a link whose structures start at another node, and the tests
// of the new node.
#pragma once

#include "store/database_files.h"

#include <string>
#include <utility>
#include <vector>

namespace orvex {

// A node code of one or two characters with leading zeros ("7" -> "007", "12" -> "012").
std::string PaddedNode(const std::string& node);

// The existing link's name split at its first "-", else ",", else " TO " (in any case):
// "EAST-WEST" -> "EAST-" and "-WEST", "A TO B" -> "A TO " and " TO B"; a name without
// any of them is proposed whole for both.
std::pair<std::string, std::string> ProposedLinkNames(const std::string& name);

// The structures of `numbers` whose span-1 node (field 10, padded) is not `node` (any
// letter case), in file order; matched on field 1 trimmed, in capitals. With `once` a
// structure is collected only the first time.
std::vector<std::string> Span1NodeDiffers(const std::vector<std::string>& numbers, const std::string& node,
                                          const Records& structures, bool once);

// The direction check of a loaded link: warns when structures of `numbers` start at
// another node than `fromNode`. "VAZ1.txt" that cannot be read is reported instead.
void CheckLinkDirection(const std::vector<std::string>& numbers, const std::string& fromNode);

// The new node's tests, in order: at most three characters; not From or To (letter case
// counting); none of the four new links already in "KVL1.txt". A refusal is shown in a
// box and sets `rejected`; a node that passes clears it.
void CheckNewNode(const std::string& node, const std::string& fromNode, const std::string& toNode, bool& rejected);
// The first two tests only (what the division checks again before it writes); the text
// of the refusal, or empty.
std::string NewNodeShapeRefusal(const std::string& node, const std::string& fromNode, const std::string& toNode);
void ShowNodeNumberError(const std::string& text);

} // namespace orvex
