// Building the job route (gRouteHeader, gRouteLinks, gLinkPlans) from the link and
// standard-route files: whole standard routes, appended routes cut to the portion
// between two nodes and turned round when travelled against their stored order, single
// links, and the saved jobs' links. The files are read from the top on every call.
//
// A file that cannot be read is reported in a box naming it and the route is left as
// it was. Records of a standard route or of a link's structures that do not fit (a
// position outside 1 to the count, fewer links than the route's count) are reported and
// passed over: the missing links stay empty and are not included.
#pragma once

#include "store/database_files.h"
#include "store/job.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace orvex {

// Route link `index` of the job route, or an empty link when the route has none there.
const RouteLink& JobRouteLink(int index);

// The structure number at `position` of route link `link` in gLinkPlans, or an empty
// text outside the table.
std::string LinkPlanNumber(int link, int position);

// The job route as a save and the analysis take it: its number, its links in travel
// order and each link's structures. Taken before and after a route command, it tells
// whether the command changed the route.
struct JobRouteState {
    std::string number;
    std::vector<RouteLink> links;
    std::vector<std::vector<std::string>> structures;
    bool operator==(const JobRouteState&) const = default;
};
JobRouteState CurrentJobRoute();

// Empties the route: header, links and structure table.
void ClearRouteData();

// Reloads gLinkPlans from "KVL2.txt" for every route link (sized afresh to the largest
// structure count; left alone when every count is 0).
bool LoadLinkPlanNumbers();

// Copies the names and structure count of route link `linkIndex` from "KVL1.txt" and
// marks it included (a link not found keeps its fields), then reloads gLinkPlans.
bool LoadLinkDetails(int linkIndex);

// Appends the standard route whose number and name the caller put into the
// SectionRouteNumber and SectionRouteName of element NumLinks + 1 of gRouteLinks, as a
// new section of `linkCount` links; then the job form rebuilds its route grid.
bool AppendStandardRoute(int linkCount);

// Replaces the route by the standard route gRouteHeader.RouteNumber of
// gRouteHeader.NumLinks links; then the job form rebuilds its route grid.
// Both read a standard route without the dummy link of the extra structures, which a
// route saved before it was kept out may hold: a box tells it once, and the route's count
// leaves it out, so that a save of the route stores it without it.
bool LoadStandardRoute();

// Within the last section, which came from standard route `routeNumber`, keeps only
// the links from node A to node B included, turning the section round when B comes
// before A. False, changing nothing, when the route's links do not touch both nodes.
bool SelectRoutePortion(const std::string& routeNumber, const std::string& nodeA, const std::string& nodeB);
bool RouteHasNodes(const std::string& routeNumber, const std::string& nodeA, const std::string& nodeB);
// Turns section `sectionNumber` of route `routeNumber` round (reverse link numbers,
// opposite order, reversed names), unless it already runs from A to B.
void ReverseRouteSegment(const std::string& routeNumber, int sectionNumber, const std::string& nodeA,
                         const std::string& nodeB);

// Reverses the abbreviated and the full name of route link `linkIndex`.
void ReverseLinkDescriptions(int linkIndex);
// "North Rd - Main St" -> "Main St - North Rd"; "A, B, C" -> "C, B, A";
// "Port to Hill to Bay" -> "Bay TO Hill TO Port"; a text without separators is left alone.
void ReverseDescriptionText(std::string& text);
// Swaps the two parts of route link `linkIndex`'s SectionRouteName:
// "North Rd, South Rd" -> "South Rd , North Rd"; "City to Port" -> "Port to City".
void ReverseRouteNameText(int linkIndex);

// ---- Links the link list does not hold ------------------------------------------------
// A route that names such a link keeps it in its place, marked NotInLinkList, and says
// so: its structures are unknown, and the analysis will not begin while it is included.

// The numbers (in capitals, each once, in route order) of `links` first to last that
// the link list did not hold when they were read; with `includedOnly` only the
// included ones.
std::vector<std::string> LinksNotInLinkList(const std::vector<RouteLink>& links, int first, int last,
                                            bool includedOnly);
// The box that tells that `route` ("The standard route 14") names links the link list
// does not hold; nothing when `numbers` is empty.
void ReportLinksNotInLinkList(const std::string& route, const std::vector<std::string>& numbers);

// ---- The route's links as the link database holds them when the analysis begins ---------

// A link of the job route whose structures the link database gives otherwise than the
// job held them.
struct RouteLinkChange {
    std::string linkNumber;          // in capitals
    std::vector<std::string> before; // the structures the job held
    std::vector<std::string> now;    // the structures the link database holds
    bool deleted = false;            // the link database no longer holds the link
    bool rebuilt = false;            // it holds again a link it lacked when the job was read
    // `before` (or the link's absence) is what an earlier "Begin the analysis" took from the
    // link database after the job was read, not what the read gave.
    bool sinceLastBegin = false;
};
// Reads every link of the job route (not a list of selected structures) afresh from the
// link database, both files under the folder's shared lock, so that a run assesses the
// links as they stand now, not as another engineer's change left them behind: their
// structure counts and structures, the mark of a link the database lacks (whose structure
// count becomes 0), and the names of a link rebuilt since. The route and gLinkPlans are
// replaced only when some link changed. `changes` names the included links that changed,
// each once, in route order. False when a file could not be read (reported, the route
// left as it was). The links it takes afresh are remembered as taken at this Begin, so
// that a later change of them is told as one since then, until a job is read.
bool RereadRouteLinks(std::vector<RouteLinkChange>& changes);
// A job read (a saved application, the working copy, a new job): every route link is as
// the read gave it, and a change is told as one since the read.
void ForgetLinksTakenAtBegin();
// Why the analysis cannot begin over the job route: it includes links the link list does
// not hold. The advice is what the engineer can do from where they are: have the link
// built again and begin again (the route takes it as the database then holds it), or,
// with `routeEditable` (the Route tab's section commands are on), take it off the route.
// The links of `changes` that the route took afresh follow. Empty when every included
// link is in the link database.
std::string MissingLinksRefusal(bool routeEditable = true, const std::vector<RouteLinkChange>& changes = {});
// What "Begin the analysis" tells before the run when links changed since the job was
// read or since the last Begin (none deleted): each link with its structures now and then,
// and when that was. Empty without.
std::string ChangedLinksNotice(const std::vector<RouteLinkChange>& changes);

// The route links (1 to NumLinks) that are the dummy link of the extra structures.
std::vector<int> AdhocLinksOnRoute(const RouteHeader& header, const std::vector<RouteLink>& links);
// The job's own extra structures (gJobOptions.ExtraStructures) on the dummy link, in the
// link files and on the route: when the route carries the dummy link and the files hold
// another list (another job's, or none), the job's list is written back as "Add extra
// structures .." writes it, and the route's dummy link takes it. A job without a list
// writes nothing, and its route's dummy link holds no structures (PutJobAdhocListOnRoute).
// A route without the dummy link changes nothing. False when the files could not be
// written (reported): the route then shows the job's list, but the files do not hold it.
bool KeepJobAdhocList();
// The route's dummy link holds the job's own extra structures, whatever the link files
// held when the route was read; none when the job has no list, whose structures are then
// unknown (another job's are never shown or assessed in their place). Nothing is written.
void PutJobAdhocListOnRoute();
// Why the analysis cannot begin over the job route: it includes the dummy link of the
// extra structures and the job has no list of its own. Empty otherwise.
std::string UnknownAdhocListRefusal();

// The dummy link of the extra structures put on the job route as a section of its own
// after the last link, with no structures yet.
void AppendAdhocLinkToRoute();

// What a route change leaves of the job's extra structures.
enum class ExtrasOnRoute {
    Kept,      // no list, or the route ends with the dummy link holding it
    MadeAgain, // the dummy link was missing or stood elsewhere: it is the route's last section again
    Waiting,   // the route has no link: the list goes on the end of the next route taken
    TakenOff,  // the route cannot carry extra structures: the list is taken off the job
};
struct ExtrasFitted {
    ExtrasOnRoute what = ExtrasOnRoute::Kept;
    std::string list; // the job's list as it was, trimmed
};
// After the job route was changed or read: the extra structures the job names
// (gJobOptions.ExtraStructures) are the ones its run assesses. A route of selected
// structures, or with `routeForDatabase` a standard route being built or edited for the
// route database (whose save would store the dummy link as a link of the standard
// route), cannot carry them: the list is emptied and every dummy link taken off the
// route. Any other route with links has the dummy link, holding the list, as its one
// last section, included. The job form is not touched.
ExtrasFitted FitExtraStructuresToRoute(bool routeForDatabase);
// The box that tells the engineer the list `fitted` took off the job, naming the
// structures and saying how to have them analysed; empty when nothing was taken off.
std::string ExtrasTakenOffText(const ExtrasFitted& fitted);

// ---- For the loaders of saved jobs, which read the link files once ------------------

// The names, count and Included flag of `link` from the records of "KVL1.txt"; false
// when the link is not there (its fields are then left alone but NotInLinkList). A count that is not a
// number throws DatabaseFileError.
// With `index` (built once from the same records) a link is found without a search
// through the whole list.
class LinkListIndex;
bool FillLinkDetails(RouteLink& link, const Records& linkList, const StoreFile& linkListFile,
                     const LinkListIndex* index = nullptr);
// The records of each link number in "KVL1.txt", by the number in capitals.
class LinkListIndex {
public:
    explicit LinkListIndex(const Records& linkList);
    const std::vector<size_t>& Find(const std::string& linkNumber) const;

private:
    std::unordered_map<std::string, std::vector<size_t>> records_;
};
// The structure table of `links` (route links 1 to the last) from the records of
// "KVL2.txt", sized afresh to the positions its records fill (a place beyond them reads
// as empty, as an unfilled one does); left alone when every count is 0. Returns the
// records passed over for a position outside the link's count; a position that is not a
// number, or a table beyond kMostLinkPlanPlaces places, throws DatabaseFileError.
inline constexpr size_t kMostLinkPlanPlaces = 2'000'000;
std::vector<std::string> FillLinkPlans(const std::vector<RouteLink>& links, BoundedArray<std::string, 2>& plans,
                                       const Records& linkPlans, const StoreFile& linkPlanFile);
// Reports what FillLinkPlans passed over.
void ReportSkippedLinkPlans(const StoreFile& linkPlanFile, const std::vector<std::string>& skipped);

} // namespace orvex
