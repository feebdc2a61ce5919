// The road network that routes are built from, in the database folder:
//   "KVL1.txt"  one record per link: link number, full name, abbreviated name, structure count
//   "KVL2.txt"  one record per structure of a link: link number, position from 1, structure number
//   "KVR1.txt"  one record per standard route: route number, route name, link count
//   "KVR2.txt"  one record per link of a route: route number, position from 1, link number
// Each file begins with a header record of column titles, which the program never writes.
//
// A node is a code of three letters or digits; a link number is its start node followed
// by its end node, and the reverse link (the last three characters first) is a link of
// its own. Link and route numbers are compared without regard to letter case.
//
// Every operation here reads the files it needs before it changes anything and changes
// the two files of a kind together; a file that cannot be read or written is reported
// in a box naming it, and nothing is changed. Each returns whether it wrote.
#pragma once

#include "store/database_files.h"
#include "store/job.h"

#include <string>
#include <vector>

namespace orvex {

// The four files, by the base names of the settings (always KVL1, KVL2, KVR1, KVR2).
// A blank DataDirectory setting throws DatabaseFileError.
StoreFile LinkListFile();  // "KVL1.txt"
StoreFile LinkPlanFile();  // "KVL2.txt"
StoreFile RouteListFile(); // "KVR1.txt"
StoreFile RouteLinkFile(); // "KVR2.txt"
inline constexpr size_t kLinkListFields = 4;
inline constexpr size_t kLinkPlanFields = 3;
inline constexpr size_t kRouteListFields = 3;
inline constexpr size_t kRouteLinkFields = 3;

// Normalises two typed node codes in place: blanks trimmed; one or two characters
// left-padded with "0"; a longer code cut to three, after dropping one leading "0".
// Equal codes (in any letter case) are refused with a box, `ok` False; otherwise `ok` True.
void CheckNodeNumbers(std::string& startNode, std::string& endNode, bool& ok);

// The reverse link's number: characters 4 to 6 followed by 1 to 3.
std::string ReverseLinkNumber(const std::string& linkNumber);

// Removes every record of the link from "KVL1.txt" and "KVL2.txt"; with `passes` 2 the
// reverse link's records too. Every kept record, the header included, is written again
// with each field in double quotes.
bool DeleteLinkRecords(const std::string& linkNumber, int passes);

// Writes the link (LinkNumber, FullName, AbbrevName, NumStructures of `link`) with its
// structures `structureNumbers` (indexed 1 to NumStructures), replacing a link of the
// same number. With `askOverwrite` 1 an existing link is replaced only after the user
// agrees (No: `askOverwrite` becomes 0 and nothing is written) and `saved` becomes True
// once written; any other value replaces it without asking.
bool SaveLinkData(const RouteLink& link, const std::vector<std::string>& structureNumbers, bool& saved,
                  int& askOverwrite);

// A link save made on the texts: what was saved, and what the user was asked.
struct LinkSaveMade {
    RouteLink link;
    std::vector<std::string> structureNumbers;
    bool asked = false;   // the overwrite question was due
    bool existed = false; // the link was in the files then
};

// The texts of "KVL1.txt" and "KVL2.txt", so that several link saves can be made in
// memory and written in one change.
struct LinkFileTexts {
    StoreFile listFile, planFile;
    std::string list, plans;
    std::vector<LinkSaveMade> made; // in order
};
// Both link files read (throws DatabaseFileError).
LinkFileTexts ReadLinkFileTexts();
// The record work of SaveLinkData on the texts: the same question and the same rules;
// false (the texts untouched) when the user declined. Throws DatabaseFileError for a
// record that cannot be read.
bool ApplyLinkSave(LinkFileTexts& texts, const RouteLink& link, const std::vector<std::string>& structureNumbers,
                   bool& saved, int& askOverwrite);
// The questions are asked on texts read without the lock: under the lock (the caller
// holds it) the link files are read again and the same saves made on them without a
// question. A link that another user saved meanwhile, which the user was not asked to
// overwrite, throws DatabaseFileError and nothing is written.
LinkFileTexts RedoLinkSaves(const LinkFileTexts& done);
// The same saves made on `base`, the link files as the caller has just read them under
// the lock.
LinkFileTexts RedoLinkSaves(const LinkFileTexts& done, LinkFileTexts base);
// The saves of `texts` made again on the newest files and written together, under the
// lock (throws DatabaseFileError).
void WriteLinkFileTexts(const LinkFileTexts& texts);

// ---- The dummy link of the extra structures -------------------------------------------
// Ad-hoc structures are kept on the dummy link "XXXYYY" (and its reverse "YYYXXX") of the
// link files. Every job shares it, so it holds the list of the job that wrote it last.

inline constexpr const char* kAdhocLink = "XXXYYY";
inline constexpr const char* kAdhocReverseLink = "YYYXXX";
inline constexpr const char* kAdhocFullName = "ADDITIONAL STRUCTURES AT THE END OF THE KV ROUTE";
inline constexpr const char* kAdhocAbbrevName = "ADDITIONAL PLANS";

// Whether `linkNumber` (blanks and letter case aside) is the dummy link or its reverse.
// A standard route of the route database never carries it: its list belongs to one job.
bool IsAdhocLink(const std::string& linkNumber);

// The entries of a typed list: trimmed, in capitals, cut at commas; an empty part after
// the last comma dropped, other empty parts kept.
std::vector<std::string> AdhocEntries(const std::string& typed);

// Removes the dummy link from both link files (as a deletion rewrites them) and, with
// `entries`, writes it again holding them, under the folder's lock. With `unlessHeld`
// nothing is written when the files hold the dummy link with exactly these structures
// already. Returns whether it wrote; throws DatabaseFileError (nothing changed).
bool WriteAdhocLink(const std::vector<std::string>* entries, bool unlessHeld = false);

// Removes the route's records from "KVR1.txt" and "KVR2.txt"; the number is trimmed in place.
bool DeleteRouteRecords(std::string& routeNumber);
bool DeleteRouteRecords(const std::string& routeNumber);

// Writes the job route (gRouteHeader, the included links of gRouteLinks) as a standard
// route, replacing a route of the same number after the user agrees. The dummy link of the
// extra structures is left out (the box that tells the save says so); a route of nothing
// else is refused and nothing is written.
bool SaveRouteData();

} // namespace orvex
