/*
 * Keeps the job's route in step with the link database: it loads and appends standard routes,
 * takes the links afresh, selects and turns portions, and maintains the dummy link of the extra
 * structures. gRouteHeader, gRouteLinks and gLinkPlans are one shared state: the header counts the
 * links, links and positions run from 1, and the table is indexed by link, then position. Loading
 * has a fixed order: link numbers, then details from the link list, then structure numbers,
 * because the structure counts bound the positions accepted. The loaders work on copies while they
 * read the files, and turn a DatabaseFileError into a reported store error.
 */
#include "store/routes.h"

#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/links.h"
#include "store/saved_applications.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace orvex {

namespace {

std::string StartNode(const RouteLink& link) { return UCase(link.LinkNumber.substr(0, 3)); }
// Characters four to six in capitals: "abcdef" gives "DEF". The length test keeps substr from
// starting past the end of a short number, where it would throw.
std::string EndNode(const RouteLink& link)
{
    return link.LinkNumber.size() > 3 ? UCase(link.LinkNumber.substr(3, 3)) : std::string();
}

// A negative count in the header reads as zero, so that sizes and loop ends can be taken from the
// result.
int NumLinks() { return std::max<int>(0, gRouteHeader.NumLinks); }

// gRouteLinks holds every link the header counts.
void FitRouteLinks()
{
    // Grows with blank links and does not shrink. The one extra element is the unused element 0:
    // four links need five elements.
    if (gRouteLinks.size() < static_cast<size_t>(NumLinks()) + 1) gRouteLinks.resize(NumLinks() + 1);
}

// The range test comes before the cast to 16 bits, so a count such as 40000 is refused with its
// line number rather than stored as another number. Zero is accepted.
int16_t CountOf(const StoreFile& file, const Field& field)
{
    const long count = WholeNumberOf(file, field);
    if (count < 0 || count > 32767)
        throw DatabaseFileError(ReadFailedMessage(file, "Line " + std::to_string(field.line) + ": \"" + field.text +
                                                            "\" is not a count of structures."));
    return static_cast<int16_t>(count);
}

} // namespace

// An index outside the vector gives a shared blank link, so callers may ask for the place after
// the last link. The reference otherwise points into gRouteLinks and lapses once that vector is
// resized or replaced.
const RouteLink& JobRouteLink(int index)
{
    static const RouteLink empty;
    if (index < 0 || static_cast<size_t>(index) >= gRouteLinks.size()) return empty;
    return gRouteLinks[static_cast<size_t>(index)];
}

// The links and their structure lists are added in step, so one index finds both. A place that the
// table lacks adds an empty number, and the list still has as many entries as the link counts.
JobRouteState CurrentJobRoute()
{
    JobRouteState route;
    route.number = gRouteHeader.RouteNumber;
    for (int l = 1; l <= gRouteHeader.NumLinks; ++l) {
        const RouteLink& link = JobRouteLink(l);
        route.links.push_back(link);
        std::vector<std::string>& plans = route.structures.emplace_back();
        for (int p = 1; p <= link.NumStructures; ++p) plans.push_back(LinkPlanNumber(l, p));
    }
    return route;
}

// A place outside the table reads as an empty number. Callers depend on this when they loop up to
// NumStructures, because FillLinkPlans sizes the table from the records it found and a link may
// count more than that.
std::string LinkPlanNumber(int link, int position)
{
    try {
        return gLinkPlans(link, position);
    } catch (const SubscriptError&) {
        return {};
    }
}

void ClearRouteData()
{
    gRouteHeader.RouteName.clear();
    gRouteHeader.RouteNumber.clear();
    gRouteHeader.ExtraRoadStart.clear();
    gRouteHeader.ExtraRoadEnd.clear();
    gRouteHeader.NumLinks = 0;
    gRouteHeader.NumSections = 0;
    // Element 0 stays in the links and in the table, as the rest of the code counts from 1.
    gRouteLinks.assign(1, RouteLink{});
    gLinkPlans.ReDim({{0, 0}, {0, 0}});
}

// ---- Link details and structure numbers ---------------------------------------------

LinkListIndex::LinkListIndex(const Records& linkList)
{
    // Positions are added in file order, so duplicates of a number keep the order in which the
    // last one wins. The index holds positions and not records, and must be used with the same
    // list it was built from.
    for (size_t r = 0; r < linkList.size(); ++r) records_[UCase(FieldText(linkList[r], 1))].push_back(r);
}

// The reference belongs to the index, or to a shared empty list when the number is unknown; it
// must not outlive the index.
const std::vector<size_t>& LinkListIndex::Find(const std::string& linkNumber) const
{
    static const std::vector<size_t> none;
    const auto found = records_.find(UCase(linkNumber));
    return found == records_.end() ? none : found->second;
}

// The index merely saves the scan; both ways give the same result. When no record matches, the
// names, the count and the Included flag stay as they were and only the mark changes, so the
// caller has to deal with the old count.
bool FillLinkDetails(RouteLink& link, const Records& linkList, const StoreFile& linkListFile,
                     const LinkListIndex* index)
{
    const auto fill = [&](const Record& record) {
        // Read before the link is touched, so that a bad count throws without leaving half of this
        // record on the link.
        const int16_t count = CountOf(linkListFile, record.at(3));
        link.FullName = FieldText(record, 2);
        link.AbbrevName = FieldText(record, 3);
        link.NumStructures = count;
        link.Included = true;
    };
    // Every record of the number in file order: the last one wins.
    if (index) {
        const std::vector<size_t>& records = index->Find(link.LinkNumber);
        for (const size_t r : records) fill(linkList[r]);
        link.NotInLinkList = records.empty();
        return !records.empty();
    }
    bool found = false;
    const std::string key = UCase(link.LinkNumber);
    for (const Record& record : linkList) {
        if (UCase(FieldText(record, 1)) != key) continue;
        fill(record);
        found = true;
    }
    link.NotInLinkList = !found;
    return found;
}

// Gives each number once, in capitals and in route order, so a link that stands twice on the route
// is named once. A range that reaches outside the vector is cut to the links it holds, and element
// 0 is left out.
std::vector<std::string> LinksNotInLinkList(const std::vector<RouteLink>& links, int first, int last, bool includedOnly)
{
    std::vector<std::string> numbers;
    for (int i = std::max(first, 1); i <= last && static_cast<size_t>(i) < links.size(); ++i) {
        const RouteLink& link = links[static_cast<size_t>(i)];
        if (!link.NotInLinkList || (includedOnly && !link.Included)) continue;
        const std::string number = UCase(link.LinkNumber);
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) numbers.push_back(number);
    }
    return numbers;
}

namespace {

std::string LinkLines(const std::vector<std::string>& numbers)
{
    std::string lines;
    for (const std::string& number : numbers) {
        lines += vbCrLf + ("    " + number);
        // The dummy link of the extra structures is rebuilt by entering them again.
        if (number == "XXXYYY" || number == "YYYXXX")
            lines += " (the extra structures: enter them again with \"Add extra structures ..\" on the Analysis "
                     "Options tab)";
    }
    return lines;
}

} // namespace

// An empty list shows no box, which lets the loaders pass on the result of LinksNotInLinkList
// untested.
void ReportLinksNotInLinkList(const std::string& route, const std::vector<std::string>& numbers)
{
    if (numbers.empty()) return;
    const bool one = numbers.size() == 1;
    MsgBox("WARNING! " + route + " names " + (one ? "a link that is" : "links that are") +
               " not in the link database:" + LinkLines(numbers) + vbCrLf + "The structures of " +
               (one ? "this link" : "these links") + " cannot be assessed until " +
               (one ? "the link is" : "the links are") + " rebuilt or the route is changed. The route keeps " +
               (one ? "it" : "them") + ", marked on the Route tab as not in the link database.",
           vbExclamation + vbOKOnly);
}

namespace {

// The numbers "12" and "14" give "12, 14". A result without text becomes "no structures", so that
// a line of the notice does not end in a bare colon.
std::string JoinedNumbers(const std::vector<std::string>& numbers)
{
    std::string text;
    for (const std::string& number : numbers) text += (text.empty() ? "" : ", ") + number;
    return text.empty() ? std::string("no structures") : text;
}

constexpr const char* kAtTheRead = "when the job was read";
constexpr const char* kAtTheLastBegin = "at the last \"Begin the analysis\"";

// One line a link that the route took afresh.
std::string ChangeLines(const std::vector<RouteLinkChange>& changes)
{
    std::string lines;
    for (const RouteLinkChange& change : changes) {
        // A link that has gone from the database is not listed here; MissingLinksRefusal names it
        // from the marks on the route.
        if (change.deleted) continue;
        const std::string then = change.sinceLastBegin ? kAtTheLastBegin : kAtTheRead;
        lines += vbCrLf + ("    " + change.linkNumber + ": " + JoinedNumbers(change.now));
        lines += change.rebuilt ? " (not in the link database " + then + ")"
                                : " (" + then + ": " + JoinedNumbers(change.before) + ")";
    }
    return lines;
}

// Since when the lines of ChangeLines tell a change: the read, the last Begin, or either.
std::string ChangedSince(const std::vector<RouteLinkChange>& changes)
{
    // The conditional in the loop yields one of these two flags itself, so a single assignment
    // sets the right one. With both set, the wording names the read as well as the last Begin.
    bool read = false, begin = false;
    for (const RouteLinkChange& change : changes) {
        if (change.deleted) continue;
        (change.sinceLastBegin ? begin : read) = true;
    }
    if (!begin) return "since the job was read";
    return read ? "since the job was read or the last \"Begin the analysis\"" : "since the last \"Begin the analysis\"";
}

} // namespace

// Empty text means that no included link is marked as absent. The marks come from gRouteLinks, so
// RereadRouteLinks has to run first if they are to match the files as they are now. Changes to
// other links are added at the end of the same text.
std::string MissingLinksRefusal(bool routeEditable, const std::vector<RouteLinkChange>& changes)
{
    const std::vector<std::string> numbers = LinksNotInLinkList(gRouteLinks, 1, NumLinks(), true);
    if (numbers.empty()) return {};
    const bool one = numbers.size() == 1;
    std::string text = std::string("The analysis cannot begin: the route holds ") +
                       (one ? "a link that is" : "links that are") + " not in the link database:" + LinkLines(numbers) +
                       vbCrLf + "The structures of " + (one ? "this link" : "these links") +
                       " cannot be assessed. Once " + (one ? "the link is" : "the links are") +
                       " in the link database again (Link > Create a new link), press \"Begin the analysis\" "
                       "again: the route then takes " +
                       (one ? "it" : "them") + " as the database holds " + (one ? "it" : "them") + ".";
    if (routeEditable) text += std::string(" Or take ") + (one ? "it" : "them") + " off the route on the Route tab.";
    text += vbCrLf + std::string("Nothing has been analysed.");
    const std::string changed = ChangeLines(changes);
    if (!changed.empty())
        text += vbCrLf + (vbCrLf + ("The link database has changed " + ChangedSince(changes) +
                                    ": the route now takes these links as it holds them:" + changed));
    return text;
}

// Empty as well when the changes are all deletions, since ChangeLines leaves those out.
std::string ChangedLinksNotice(const std::vector<RouteLinkChange>& changes)
{
    const std::string changed = ChangeLines(changes);
    if (changed.empty()) return {};
    return "The link database has changed " + ChangedSince(changes) +
           ". The analysis assesses these links as it holds them now:" + changed;
}

namespace {

// Reads an outside place as empty, like LinkPlanNumber, but from a given table: RereadRouteLinks
// compares the old table with the new one before it replaces anything.
std::string PlanAt(const BoundedArray<std::string, 2>& table, int link, int position)
{
    try {
        return table(link, position);
    } catch (const SubscriptError&) {
        return {};
    }
}

std::vector<std::string> StructuresOf(const BoundedArray<std::string, 2>& table, int link, int count)
{
    std::vector<std::string> numbers;
    for (int p = 1; p <= count; ++p) numbers.push_back(PlanAt(table, link, p));
    return numbers;
}

// A link as a Begin took it afresh from the link database: its structures, or its absence.
struct LinkAtBegin {
    std::vector<std::string> structures;
    bool missing = false;
    // Compares the numbers in their order, so the same structures in another order count as a
    // different state.
    bool operator==(const LinkAtBegin&) const = default;
};
// The links the Begins since the job was read took afresh, by number in capitals, each as
// the last of them took it.
std::unordered_map<std::string, LinkAtBegin> gLinksTakenAtBegin;

} // namespace

// Entries left over from another job could match a link of the new one, and its change would then
// be dated to a Begin that this job never had.
void ForgetLinksTakenAtBegin() { gLinksTakenAtBegin.clear(); }

// Fills copies of the links and the table from the files, compares them with the route, and puts
// them in place if something differs. False means that the error has been reported and the route
// is untouched. True with no changes covers an empty route, a list of selected structures, and
// differences on links that are not included.
bool RereadRouteLinks(std::vector<RouteLinkChange>& changes)
{
    changes.clear();
    const int count = NumLinks();
    if (count == 0 || IsSelectedStructuresRoute()) return true;
    FitRouteLinks();
    // Cut to the counted links, because FillLinkPlans takes the number of links from the size of
    // the vector.
    std::vector<RouteLink> links(gRouteLinks.begin(), gRouteLinks.begin() + count + 1);
    // Starts from the old table because FillLinkPlans leaves it alone when no link counts a
    // structure. The zero counts then keep the old numbers from being read.
    BoundedArray<std::string, 2> plans = gLinkPlans;
    StoreFile planFile;
    std::vector<std::string> skipped;
    try {
        const StoreFile listFile = LinkListFile();
        planFile = LinkPlanFile();
        Records list, planRecords;
        {
            // Both files of one moment: never a link's count from before another
            // engineer's change with its structures from after it.
            const StoreReadLock lock(std::vector<StoreFile>{listFile, planFile});
            list = ReadStoreRecords(listFile, kLinkListFields);
            planRecords = ReadStoreRecords(planFile, kLinkPlanFields);
        }
        const LinkListIndex index(list);
        for (int i = 1; i <= count; ++i) {
            RouteLink& link = links[static_cast<size_t>(i)];
            if (link.LinkNumber.empty()) continue;
            // Filled on a second copy, as FillLinkDetails would overwrite the names and set
            // Included on a link the user has left out.
            RouteLink fresh = link;
            FillLinkDetails(fresh, list, listFile, &index);
            // The job's own choices (included or not, the names it shows) stay; a link
            // rebuilt since takes the names it now has.
            if (link.NotInLinkList && !fresh.NotInLinkList) {
                link.FullName = fresh.FullName;
                link.AbbrevName = fresh.AbbrevName;
            }
            // An absent link is set to zero here, since FillLinkDetails leaves its former count
            // standing.
            link.NumStructures = fresh.NotInLinkList ? int16_t{0} : fresh.NumStructures;
            link.NotInLinkList = fresh.NotInLinkList;
        }
        // Has to follow the loop: the new counts decide which positions are accepted.
        skipped = FillLinkPlans(links, plans, planRecords, planFile);
    } catch (const DatabaseFileError& e) {
        ReportStoreError(std::string(e.what()) + vbCrLf +
                         "The route's links could not be read again from the link database. Nothing has been "
                         "analysed.");
        return false;
    }

    // An absent link is recorded without structures, so two absent states are equal whatever the
    // table still holds for the link.
    const auto atBegin = [](const RouteLink& link, const std::vector<std::string>& structures) {
        return link.NotInLinkList ? LinkAtBegin{{}, true} : LinkAtBegin{structures, false};
    };
    std::vector<std::pair<std::string, LinkAtBegin>> takenNow;
    bool any = false;
    for (int i = 1; i <= count; ++i) {
        const RouteLink& was = gRouteLinks[static_cast<size_t>(i)];
        const RouteLink& is = links[static_cast<size_t>(i)];
        // A link that goes from "12", "14" to "12", "14", "15" is seen as changed by its lists.
        // The two flags catch what the lists cannot: a link without structures that leaves the
        // database has an empty list before and after.
        RouteLinkChange change{UCase(is.LinkNumber), StructuresOf(gLinkPlans, i, was.NumStructures),
                               StructuresOf(plans, i, is.NumStructures), is.NotInLinkList && !was.NotInLinkList,
                               was.NotInLinkList && !is.NotInLinkList};
        if (change.before == change.now && !change.deleted && !change.rebuilt) continue;
        any = true;
        // The route holds the link as the last Begin took it, or as the job was read.
        const auto taken = gLinksTakenAtBegin.find(change.linkNumber);
        // The state kept from a Begin must equal what the route holds now. If the two differ, the
        // route did not get the link from that Begin, and the change is told as one since the
        // read.
        change.sinceLastBegin = taken != gLinksTakenAtBegin.end() && taken->second == atBegin(was, change.before);
        // Collected first and stored after the loop. A number may stand on the route twice, and
        // its second place has to be compared with the previous Begin, not with what this one has
        // just taken.
        takenNow.emplace_back(change.linkNumber, atBegin(is, change.now));
        // A link left out of the analysis is still updated and remembered, but it is not named to
        // the user.
        if (!is.Included) continue;
        const bool named = std::any_of(changes.begin(), changes.end(),
                                       [&](const RouteLinkChange& c) { return c.linkNumber == change.linkNumber; });
        if (!named) changes.push_back(std::move(change));
    }
    if (!any) return true;
    std::copy(links.begin() + 1, links.end(), gRouteLinks.begin() + 1);
    gLinkPlans = std::move(plans);
    for (auto& [number, link] : takenNow) gLinksTakenAtBegin[number] = std::move(link);
    // Reached only when some link has changed, so records passed over bring no warning at a Begin
    // that finds the route as it was.
    ReportSkippedLinkPlans(planFile, skipped);
    return true;
}

// Gives the positions on the route, counted from 1 and ascending, of the dummy link in either
// direction, whether included or not. The loop ends at the header's count or the end of the
// vector, whichever comes first.
std::vector<int> AdhocLinksOnRoute(const RouteHeader& header, const std::vector<RouteLink>& links)
{
    std::vector<int> found;
    for (int i = 1; i <= header.NumLinks && static_cast<size_t>(i) < links.size(); ++i) {
        const std::string number = UCase(links[static_cast<size_t>(i)].LinkNumber);
        if (number == kAdhocLink || number == kAdhocReverseLink) found.push_back(i);
    }
    return found;
}

namespace {

// The route's dummy links take `entries` (the list in its order, which the reverse link
// holds the other way round), the link files holding them when `inFiles`: a link the files
// lacked at the read is then on them again.
void PutAdhocListOnRoute(const std::vector<std::string>& entries, bool inFiles)
{
    const std::vector<int> onRoute = AdhocLinksOnRoute(gRouteHeader, gRouteLinks);
    const int count = static_cast<int>(entries.size());
    // With the entries A, B, C the forward link reads A, B, C. On the reverse link position 1
    // takes entries[3 - 1], which is C, and position 3 takes entries[0], which is A.
    const auto entryAt = [&](int link, int p) {
        return UCase(gRouteLinks[static_cast<size_t>(link)].LinkNumber) == kAdhocReverseLink
                   ? entries[static_cast<size_t>(count - p)]
                   : entries[static_cast<size_t>(p - 1)];
    };
    // Looks first whether the dummy links already hold the list, in which case the table is not
    // rebuilt. A different count settles it at once; with `inFiles`, so does a link still marked
    // as absent.
    bool held = true;
    for (const int i : onRoute) {
        const RouteLink& link = gRouteLinks[static_cast<size_t>(i)];
        if (link.NumStructures != count || (inFiles && link.NotInLinkList)) held = false;
        for (int p = 1; p <= count && held; ++p)
            if (LinkPlanNumber(i, p) != entryAt(i, p)) held = false;
    }
    if (held) return;
    const int links = NumLinks();
    // Takes the wider of the old table and the list, so that the other links keep their numbers:
    // an old width of 5 with 8 entries gives 8 places, and with 3 entries it stays 5.
    const int places = std::max(gLinkPlans.Empty() ? 0 : gLinkPlans.Upper(1), count);
    BoundedArray<std::string, 2> plans;
    plans.ReDim({{0, links}, {0, places}});
    for (int l = 1; l <= links; ++l)
        for (int p = 1; p <= places; ++p) plans(l, p) = LinkPlanNumber(l, p);
    for (const int i : onRoute) {
        RouteLink& link = gRouteLinks[static_cast<size_t>(i)];
        link.NumStructures = static_cast<int16_t>(count);
        // Places beyond the list are blanked, so that a shorter list leaves no former number
        // behind: with 3 entries in 5 places, positions 4 and 5 become empty.
        for (int p = 1; p <= places; ++p) plans(i, p) = p <= count ? entryAt(i, p) : std::string();
        // The mark and the names change only when the files are known to hold the link; otherwise
        // an absent link stays marked as absent.
        if (!inFiles) continue;
        link.NotInLinkList = false;
        if (link.FullName.empty()) link.FullName = kAdhocFullName;
        if (link.AbbrevName.empty()) link.AbbrevName = kAdhocAbbrevName;
    }
    gLinkPlans = std::move(plans);
}

// A list of nothing but blanks gives no entries and is not handed to AdhocEntries.
std::vector<std::string> JobAdhocEntries()
{
    const std::string list = Trim(gJobOptions.ExtraStructures);
    return list.empty() ? std::vector<std::string>{} : AdhocEntries(list);
}

} // namespace

// Changes the route in memory and writes no file, hence false: a dummy link marked as absent from
// the link list keeps its mark.
void PutJobAdhocListOnRoute()
{
    if (AdhocLinksOnRoute(gRouteHeader, gRouteLinks).empty()) return;
    PutAdhocListOnRoute(JobAdhocEntries(), false);
}

// True also when there is nothing to write: no dummy link on the route, or a job without a list.
// In the second case the link's structures are cleared on the route, so it cannot show what
// another job wrote. False means that the write failed and has been reported.
bool KeepJobAdhocList()
{
    if (AdhocLinksOnRoute(gRouteHeader, gRouteLinks).empty()) return true;
    const std::vector<std::string> entries = JobAdhocEntries();
    if (entries.empty()) {
        PutAdhocListOnRoute(entries, false);
        return true;
    }
    bool written = true;
    try {
        WriteAdhocLink(&entries, true);
    } catch (const DatabaseFileError& e) {
        ReportStoreError(std::string(e.what()) + vbCrLf + "The extra structures of this job (" +
                         Trim(gJobOptions.ExtraStructures) + ") could not be written to the dummy link " + kAdhocLink +
                         ", which every job shares: the analysis will not begin until they are.");
        written = false;
    }
    // The route's dummy link holds the job's own list, whatever the files held at its read.
    PutAdhocListOnRoute(entries, written);
    return written;
}

// Concerns a job without a list of its own whose route has the dummy link included; a dummy link
// left out of the analysis does not refuse it. Empty text means no objection.
std::string UnknownAdhocListRefusal()
{
    if (!JobAdhocEntries().empty()) return {};
    for (const int i : AdhocLinksOnRoute(gRouteHeader, gRouteLinks)) {
        const RouteLink& link = gRouteLinks[static_cast<size_t>(i)];
        if (!link.Included) continue;
        return "The analysis cannot begin: the route holds the dummy link " + UCase(link.LinkNumber) +
               " of the extra structures, but this job does not name its own. The dummy link, which every job "
               "shares, holds the list of the job that wrote it last, and no other job's list is assessed for this "
               "one." +
               std::string(vbCrLf) +
               "Enter this job's extra structures on the Analysis Options tab (\"Add extra structures ..\"), then "
               "press \"Begin the analysis\" again." +
               vbCrLf + "Nothing has been analysed.";
    }
    return {};
}

// The new link comes without structures. FitExtraStructuresToRoute calls PutJobAdhocListOnRoute
// after it, which sets the count and fills the table.
void AppendAdhocLinkToRoute()
{
    FitRouteLinks();
    RouteLink link;
    link.LinkNumber = kAdhocLink;
    link.FullName = kAdhocFullName;
    link.AbbrevName = kAdhocAbbrevName;
    link.Included = true;
    link.SectionRouteNumber = std::string("L") + kAdhocLink;
    link.SectionRouteName = "Dummy Link used for analysing ad-hoc structures";
    // One above the last link's section, so the dummy link forms a section of its own. On an empty
    // route the number is taken from element 0.
    link.SectionNumber = static_cast<int16_t>(JobRouteLink(NumLinks()).SectionNumber + 1);
    // Cuts off elements beyond the counted links, so that the push lands on the place the raised
    // count will point to.
    gRouteLinks.resize(static_cast<size_t>(NumLinks()) + 1);
    gRouteLinks.push_back(link);
    gRouteHeader.NumLinks = static_cast<int16_t>(NumLinks() + 1);
}

namespace {

// Every dummy link off the route with its structures; the sections after each move up one.
void TakeAdhocLinksOffRoute()
{
    const std::vector<int> adhoc = AdhocLinksOnRoute(gRouteHeader, gRouteLinks);
    if (adhoc.empty()) return;
    const int links = NumLinks();
    const int places = gLinkPlans.Empty() ? 0 : gLinkPlans.Upper(1);
    std::vector<RouteLink> kept(1);
    // Remembers where each kept link stood, so that its structures can be found in the old table:
    // if link 2 of 4 goes, `from` holds 0, 1, 3, 4.
    std::vector<int> from(1);
    std::vector<int> sectionsOff; // the section numbers of the dummy links taken off, in route order
    for (int i = 1; i <= links; ++i) {
        RouteLink link = gRouteLinks[static_cast<size_t>(i)];
        if (std::find(adhoc.begin(), adhoc.end(), i) != adhoc.end()) {
            // Neighbouring dummy links of one section note its number once, so that later sections
            // do not move up twice for it.
            if (sectionsOff.empty() || sectionsOff.back() != link.SectionNumber)
                sectionsOff.push_back(link.SectionNumber);
            continue;
        }
        // With section 2 taken off, a link of section 3 after it finds one smaller number and
        // becomes 2; a link of section 1 keeps its number.
        link.SectionNumber =
            static_cast<int16_t>(link.SectionNumber - std::count_if(sectionsOff.begin(), sectionsOff.end(),
                                                                    [&](int off) { return off < link.SectionNumber; }));
        kept.push_back(std::move(link));
        from.push_back(i);
    }
    const int remaining = static_cast<int>(kept.size()) - 1;
    BoundedArray<std::string, 2> plans;
    plans.ReDim({{0, remaining}, {0, places}});
    // Reads gLinkPlans through LinkPlanNumber, so this copy has to be finished before the table is
    // replaced below.
    for (int l = 1; l <= remaining; ++l)
        for (int p = 1; p <= places; ++p) plans(l, p) = LinkPlanNumber(from[static_cast<size_t>(l)], p);
    gLinkPlans = std::move(plans);
    gRouteLinks = std::move(kept);
    gRouteHeader.NumLinks = static_cast<int16_t>(remaining);
    gRouteHeader.NumSections = static_cast<int16_t>(std::max<int>(0, gRouteHeader.NumSections - sectionsOff.size()));
}

} // namespace

// Brings the route and the job's list of extra structures into agreement and tells what was done.
// A route meant for the database, or a list of selected structures, loses both the dummy link and
// the list. Elsewhere the route ends with one included dummy link that holds the list. A job
// without a list is returned as Kept, with nothing changed.
ExtrasFitted FitExtraStructuresToRoute(bool routeForDatabase)
{
    // The list is copied before the option may be cleared, so that ExtrasTakenOffText can still
    // name it.
    ExtrasFitted fitted{ExtrasOnRoute::Kept, Trim(gJobOptions.ExtraStructures)};
    if (fitted.list.empty()) return fitted;
    if (routeForDatabase || IsSelectedStructuresRoute()) {
        TakeAdhocLinksOffRoute();
        gJobOptions.ExtraStructures.clear();
        fitted.what = ExtrasOnRoute::TakenOff;
        return fitted;
    }
    // A route without links gets no dummy link yet. The list stays in the job options, and a later
    // call can add the link once the route has others.
    if (NumLinks() == 0) {
        fitted.what = ExtrasOnRoute::Waiting;
        return fitted;
    }
    const std::vector<int> adhoc = AdhocLinksOnRoute(gRouteHeader, gRouteLinks);
    // Exactly one dummy link, in last place and included, may stay, in either direction. Anything
    // else is taken off and appended anew, so that duplicates and links in the middle of the route
    // go too.
    const bool held = adhoc.size() == 1 && adhoc.front() == NumLinks() && JobRouteLink(NumLinks()).Included;
    if (!held) {
        TakeAdhocLinksOffRoute();
        AppendAdhocLinkToRoute();
        fitted.what = ExtrasOnRoute::MadeAgain;
    }
    PutJobAdhocListOnRoute();
    return fitted;
}

// Gives text for the TakenOff outcome alone. The kind of route is asked again here, so the call
// belongs before the route changes once more.
std::string ExtrasTakenOffText(const ExtrasFitted& fitted)
{
    if (fitted.what != ExtrasOnRoute::TakenOff) return {};
    if (IsSelectedStructuresRoute())
        return "A job that analyses a list of selected structures cannot have extra structures: this job's extra "
               "structures (" +
               fitted.list + ") have been taken off it and will not be analysed." + vbCrLf +
               "To analyse them, click \"Analyse Selected Structures\" on the Route tab and add their numbers to the "
               "list there.";
    return "A standard route of the route database cannot carry extra structures: the extra structures (" +
           fitted.list + ") have been taken off this job and will not be analysed." + vbCrLf +
           "To analyse them with a job's route, enter them again with \"Add extra structures ..\" on the Analysis "
           "Options tab.";
}

// Reads `links` from element 1 and gives back descriptions of the records passed over. The new
// table is built aside and moved in at the end, so a throw leaves `plans` as it was. It is also
// left alone when no link counts a structure.
std::vector<std::string> FillLinkPlans(const std::vector<RouteLink>& links, BoundedArray<std::string, 2>& plans,
                                       const Records& linkPlans, const StoreFile& linkPlanFile)
{
    const int last = static_cast<int>(links.size()) - 1;
    int largest = 0;
    for (int i = 1; i <= last; ++i) largest = std::max<int>(largest, links[i].NumStructures);
    if (largest <= 0) return {};

    // The counts of the link list alone could ask for a table of billions of places
    // (thousands of links by thousands of structures): a route whose links count more
    // structures than any real one is refused, and the table is sized from the
    // positions the records fill.
    const auto tooLarge = [&](size_t places) {
        std::string linkList = "the link list";
        // Finding the file's name may itself throw. The plain words then stand in, so that the
        // error about the size still reaches the user.
        try {
            linkList = LinkListFile().name;
        } catch (const std::exception&) {
        }
        return DatabaseFileError(ReadFailedMessage(
            linkPlanFile, "The route's " + std::to_string(last) + " links would need " + std::to_string(places) +
                              " or more places for their structures (at most " + std::to_string(kMostLinkPlanPlaces) +
                              "): the structure counts of " + linkList + " cannot be right."));
    };
    // Added up as size_t, with negative counts taken as zero, so that thousands of 16-bit counts
    // cannot overflow the sum or lower it.
    size_t counted = 0;
    for (int i = 1; i <= last; ++i) counted += static_cast<size_t>(std::max<int>(links[i].NumStructures, 0));
    if (counted > kMostLinkPlanPlaces) throw tooLarge(counted);
    // A link may stand on the route more than once, so a number leads to a list of places, and one
    // record fills each of them.
    std::unordered_map<std::string, std::vector<int>> routeLinks; // by link number in capitals
    for (int i = 1; i <= last; ++i) routeLinks[UCase(links[i].LinkNumber)].push_back(i);
    struct Place {
        int link;
        int position;
        size_t record;
    };
    std::vector<Place> places;
    int filled = 0;
    std::vector<std::string> skipped;
    for (size_t r = 0; r < linkPlans.size(); ++r) {
        const Record& record = linkPlans[r];
        const auto found = routeLinks.find(UCase(TrimSpacesAndTabs(FieldText(record, 1))));
        if (found == routeLinks.end()) continue;
        // Read after the link has been found on the route, so a malformed position on some other
        // link does not stop this route from loading.
        const long position = WholeNumberOf(linkPlanFile, record.at(1));
        bool outside = false;
        for (const int i : found->second) {
            // A link that counts 3 structures takes positions 1 to 3, and position 4 is outside.
            // Where the link stands twice with different counts, the record may fit one place and
            // not the other; it is then used and reported as well.
            if (position < 1 || position > links[i].NumStructures) {
                outside = true;
                continue;
            }
            places.push_back({i, static_cast<int>(position), r});
            filled = std::max(filled, static_cast<int>(position));
            // The sum of the counts does not bound this list: a file that repeats a position adds
            // an entry for each repeat.
            if (places.size() > kMostLinkPlanPlaces) throw tooLarge(places.size());
        }
        if (outside)
            skipped.push_back("link " + TrimSpacesAndTabs(FieldText(record, 1)) + ", position " + record.at(1).text +
                              " (line " + std::to_string(record.at(0).line) + ")");
    }
    // The table is a rectangle, so one long link widens the row of every other. Four links filled
    // up to position 10 take 5 x 11 = 55 cells, element 0 included, even if three of them hold one
    // structure.
    const size_t cells = static_cast<size_t>(last + 1) * static_cast<size_t>(filled + 1);
    if (cells > kMostLinkPlanPlaces) throw tooLarge(cells);
    BoundedArray<std::string, 2> table;
    table.ReDim({{0, last}, {0, filled}});
    // Filled in file order, so the later of two records for the same place wins.
    for (const Place& place : places)
        table(place.link, place.position) = TrimSpacesAndTabs(FieldText(linkPlans[place.record], 3));
    plans = std::move(table);
    return skipped;
}

void ReportSkippedLinkPlans(const StoreFile& linkPlanFile, const std::vector<std::string>& skipped)
{
    ReportSkippedRecords("WARNING! These records of " + linkPlanFile.name + " (" + linkPlanFile.role +
                             ") give a position outside 1 to the structure count of their link in the link "
                             "list, and have been passed over:",
                         skipped);
}

namespace {

// "KVL2.txt" read with the other files of a route under one lock, or why it could not be.
struct LinkPlanRecords {
    StoreFile file;
    Records records;
    std::string failure;
};

// Keeps a failure as text instead of throwing, so that the link and route records read under the
// same lock can still be used. LoadLinkPlanNumbers throws it again where the table can be emptied.
// The caller holds the lock.
LinkPlanRecords ReadLinkPlanRecords()
{
    LinkPlanRecords plans;
    try {
        plans.file = LinkPlanFile();
        plans.records = ReadStoreRecords(plans.file, kLinkPlanFields);
    } catch (const DatabaseFileError& e) {
        plans.failure = e.what();
    }
    return plans;
}

// `read` supplies the records, so callers that fetched them under their own lock do not read the
// file a second time. It is not called when no link counts a structure; the table is then left
// alone and the result is true.
bool LoadLinkPlanNumbers(const std::function<LinkPlanRecords()>& read)
{
    FitRouteLinks();
    const std::vector<RouteLink> links(gRouteLinks.begin(), gRouteLinks.begin() + NumLinks() + 1);
    int largest = 0;
    for (const RouteLink& link : links) largest = std::max<int>(largest, link.NumStructures);
    if (largest <= 0) return true;
    const LinkPlanRecords plans = read();
    try {
        if (!plans.failure.empty()) throw DatabaseFileError(plans.failure);
        ReportSkippedLinkPlans(plans.file, FillLinkPlans(links, gLinkPlans, plans.records, plans.file));
    } catch (const DatabaseFileError& e) {
        // Emptied rather than left as it was, so these links never show another route's
        // structures (every place reads as empty, without a table sized from the counts).
        gLinkPlans.ReDim({{0, 0}, {0, 0}});
        ReportStoreError(e.what());
        return false;
    }
    return true;
}

// The route's files read together, so that no link is seen with another save's structures.
std::vector<StoreFile> RouteFiles(std::vector<StoreFile> files)
{
    files.push_back(LinkPlanFile());
    return files;
}

} // namespace

bool LoadLinkPlanNumbers()
{
    return LoadLinkPlanNumbers([] {
        // The lock lasts for the read alone and is released before a warning or error can be shown
        // and wait for the user.
        const StoreReadLock lock(LinkPlanFile());
        return ReadLinkPlanRecords();
    });
}

// An index outside the route returns false without a box. The link list must be read successfully
// before the link changes, while a failure with the structure numbers comes later: the link keeps
// its new details and the table is emptied.
bool LoadLinkDetails(int linkIndex)
{
    if (linkIndex < 1 || linkIndex > NumLinks()) return false;
    FitRouteLinks();
    LinkPlanRecords plans;
    try {
        const StoreFile file = LinkListFile();
        // Worked on as a copy, so that a bad count in the list leaves the route's link as it was.
        RouteLink link = gRouteLinks[linkIndex];
        {
            const StoreReadLock lock(RouteFiles({file}));
            const Records list = ReadStoreRecords(file, kLinkListFields);
            plans = ReadLinkPlanRecords();
            FillLinkDetails(link, list, file);
        }
        gRouteLinks[linkIndex] = link;
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return false;
    }
    // Comes after the link is stored, because its new structure count decides which positions are
    // taken. The records are those read under the lock above.
    return LoadLinkPlanNumbers([&] { return plans; });
}

// ---- Standard routes ----------------------------------------------------------------

namespace {

// The link numbers of standard route `route` from "KVR2.txt" into elements first + p
// (p its position, 1 to `count`) of `links`, taking at most `count` records of the
// route in file order. Tells the user when the route's records do not fill it.
void PlaceRouteLinks(const Records& routeLinks, const StoreFile& file, const std::string& route, int count,
                     std::vector<RouteLink>& links, int first)
{
    std::vector<std::string> skipped;
    int taken = 0;
    for (const Record& record : routeLinks) {
        // Counts records, not filled places: for a route of 3 links the first three records are
        // looked at, even if one of them has position 9 and is passed over.
        if (taken == count) break;
        if (UCase(FieldText(record, 1)) != UCase(route)) continue;
        ++taken;
        const long position = WholeNumberOf(file, record.at(1));
        if (position < 1 || position > count) {
            skipped.push_back("position " + record.at(1).text + " (line " + std::to_string(record.at(0).line) + ")");
            continue;
        }
        // A repeated position overwrites the earlier link. Positions 1, 2, 2 on a route of 3 links
        // thus leave place 3 blank, and it is counted as missing below.
        links[first + position].LinkNumber = FieldText(record, 3);
    }
    int missing = 0;
    for (int p = 1; p <= count; ++p)
        if (links[first + p].LinkNumber.empty()) ++missing;
    if (missing == 0 && skipped.empty()) return;
    std::string text = "WARNING! The standard route " + route + " is inconsistent: " + file.name + " (" + file.role +
                       ") does not hold each of its " + std::to_string(count) + " links once.";
    if (missing > 0)
        text += std::string(vbCrLf) + std::to_string(missing) +
                " of its links are missing and have been left out of "
                "the route.";
    if (!skipped.empty()) {
        text += std::string(vbCrLf) + "Records with a position outside 1 to " + std::to_string(count) +
                " have been passed over:";
        for (const std::string& record : skipped) text += vbCrLf + ("    " + record);
    }
    MsgBox(text, vbExclamation + vbOKOnly);
}

// Takes the dummy link of the extra structures out of links first + 1 to first + count of
// a standard route as read, the links after it moving up; returns how many it took out.
// A route saved with it would hand one job's list to every job that takes the route.
int LeaveOutAdhocLinks(std::vector<RouteLink>& links, int first, int count)
{
    // With first 2 and count 3 the range covers elements 3 to 5. The partition is stable, as the
    // order of the links is the route itself. The vector gets shorter, so callers have to lower
    // their count by the result.
    const auto begin = links.begin() + first + 1, end = links.begin() + first + count + 1;
    const auto kept =
        std::stable_partition(begin, end, [](const RouteLink& link) { return !IsAdhocLink(link.LinkNumber); });
    const int out = static_cast<int>(end - kept);
    links.erase(kept, end);
    return out;
}

// The box that tells that standard route `route` was read without its dummy link.
void ReportAdhocLinksLeftOut(const std::string& route)
{
    MsgBox("WARNING! The standard route " + route + " holds the dummy link " + kAdhocLink +
               " of the extra structures, which a standard route cannot carry: it has been left out of the route, "
               "and no extra structures come with it." +
               vbCrLf +
               "To store the route without it, edit the route (Route > Edit a standard KV route in database) and "
               "save it to the database.",
           vbExclamation + vbOKOnly);
}

// Names, count and Included flag of links first + 1 to first + count from the link list.
void FillRouteLinkDetails(const Records& linkList, const StoreFile& file, std::vector<RouteLink>& links, int first,
                          int count, const std::string& route, const std::string* routeName)
{
    // Each link takes its records in file order (the last one wins), found through an
    // index rather than by a search of the whole list for every link.
    const LinkListIndex index(linkList);
    // With a route name, section 0 marks a link that still needs a number, which
    // AppendStandardRoute gives it. Without one, the route is the whole job and its links form
    // section 1.
    const auto takeSection = [&](RouteLink& link) {
        link.SectionRouteNumber = route;
        if (routeName) {
            link.SectionNumber = 0;
            link.SectionRouteName = *routeName;
        } else {
            link.SectionNumber = 1;
        }
        link.Included = true;
    };
    for (int i = first + 1; i <= first + count; ++i) {
        RouteLink& link = links[i];
        // A place that PlaceRouteLinks could not fill is passed over: it gets no section here, no
        // Included flag and no mark.
        if (link.LinkNumber.empty()) continue;
        const std::vector<size_t>& records = index.Find(link.LinkNumber);
        for (const size_t r : records) {
            const Record& record = linkList[r];
            link.NumStructures = CountOf(file, record.at(3));
            link.FullName = FieldText(record, 2);
            link.AbbrevName = FieldText(record, 3);
            takeSection(link);
        }
        // A link the list lacks stays in its place on the route, marked, so that the
        // route is never assessed as if that stretch held no structures.
        link.NotInLinkList = records.empty();
        if (link.NotInLinkList) takeSection(link);
    }
}

} // namespace

// Expects the caller to have put one element after the counted links, carrying the route's number
// and name; it is overwritten as the first place of the appended part. Where false is returned,
// that element has been removed again and the header is unchanged.
bool AppendStandardRoute(int linkCount)
{
    const int before = NumLinks();
    int count = std::max(0, linkCount);
    // Compares with the room left instead of adding first: with 32760 links on the route, 7 more
    // fit and 8 are refused.
    if (count > 32767 - before) {
        // The route's link count is a 16-bit number: a standard route that would carry it
        // beyond cannot be appended (its count in the route list cannot be right).
        const std::string route = JobRouteLink(before + 1).SectionRouteNumber;
        gRouteLinks.resize(before + 1);
        ReportStoreError("The standard route " + route + " of " + std::to_string(count) +
                         " links cannot be appended to a route of " + std::to_string(before) +
                         " links: a route holds at most 32767 links.");
        return false;
    }
    const RouteLink caller = JobRouteLink(before + 1);
    const std::string route = caller.SectionRouteNumber;
    const std::string name = caller.SectionRouteName;
    std::vector<RouteLink> links = gRouteLinks;
    // The first resize drops what lies beyond the counted links, the push puts the caller's
    // element back right after them, and the last resize makes `count` places. With a count of 0
    // it removes that element again.
    links.resize(before + 1);
    links.push_back(caller);
    links.resize(before + count + 1);
    LinkPlanRecords plans;
    int adhocLeftOut = 0;
    try {
        const StoreFile routeFile = RouteLinkFile();
        const StoreFile listFile = LinkListFile();
        const StoreReadLock lock(RouteFiles({routeFile, listFile}));
        const Records routeLinks = ReadStoreRecords(routeFile, kRouteLinkFields);
        const Records linkList = ReadStoreRecords(listFile, kLinkListFields);
        plans = ReadLinkPlanRecords();
        std::vector<RouteLink> placed = links;
        PlaceRouteLinks(routeLinks, routeFile, route, count, placed, before);
        adhocLeftOut = LeaveOutAdhocLinks(placed, before, count);
        FillRouteLinkDetails(linkList, listFile, placed, before, count - adhocLeftOut, route, &name);
        links = std::move(placed);
    } catch (const DatabaseFileError& e) {
        // The element the caller added for the route goes again: the route is as it was.
        gRouteLinks.resize(before + 1);
        ReportStoreError(e.what());
        return false;
    }
    count -= adhocLeftOut;
    if (adhocLeftOut > 0) ReportAdhocLinksLeftOut(route);

    int lastSection = 0;
    for (int i = 1; i <= before + count; ++i) {
        // lastSection moves on only at links that already have a number, so the appended links
        // share one: after section 2 each of them becomes 3, not 3, 4, 5.
        if (links[i].SectionNumber != 0) lastSection = links[i].SectionNumber;
        else links[i].SectionNumber = static_cast<int16_t>(lastSection + 1);
    }
    gRouteLinks = std::move(links);
    gRouteHeader.NumLinks = static_cast<int16_t>(before + count);
    // Works on the shared route, so the links and the count must be in place first. If the
    // structure numbers cannot be read, the route stays appended with an empty table, and the
    // error has been reported there.
    LoadLinkPlanNumbers([&] { return plans; });
    JobEntryForm().LoadRouteData();
    ReportLinksNotInLinkList("The standard route " + route,
                             LinksNotInLinkList(gRouteLinks, before + 1, before + count, false));
    return true;
}

bool LoadStandardRoute()
{
    // The number and the link count come from the header and have to be set before the call. The
    // links are built in a new vector that replaces the former route, so a failed read leaves the
    // old links standing.
    const std::string route = gRouteHeader.RouteNumber;
    int count = NumLinks();
    std::vector<RouteLink> links(count + 1);
    LinkPlanRecords plans;
    int adhocLeftOut = 0;
    try {
        const StoreFile routeFile = RouteLinkFile();
        const StoreFile listFile = LinkListFile();
        const StoreReadLock lock(RouteFiles({routeFile, listFile}));
        const Records routeLinks = ReadStoreRecords(routeFile, kRouteLinkFields);
        const Records linkList = ReadStoreRecords(listFile, kLinkListFields);
        plans = ReadLinkPlanRecords();
        PlaceRouteLinks(routeLinks, routeFile, route, count, links, 0);
        adhocLeftOut = LeaveOutAdhocLinks(links, 0, count);
        FillRouteLinkDetails(linkList, listFile, links, 0, count - adhocLeftOut, route, nullptr);
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return false;
    }
    count -= adhocLeftOut;
    // Lowered by the dummy links left out before the structure numbers are loaded, as that step
    // takes its size from the header.
    gRouteHeader.NumLinks = static_cast<int16_t>(count);
    if (adhocLeftOut > 0) ReportAdhocLinksLeftOut(route);
    gRouteLinks = std::move(links);
    LoadLinkPlanNumbers([&] { return plans; });
    JobEntryForm().LoadRouteData();
    ReportLinksNotInLinkList("The standard route " + route, LinksNotInLinkList(gRouteLinks, 1, count, false));
    return true;
}

// ---- Portions of a standard route ------------------------------------------------------

bool RouteHasNodes(const std::string& routeNumber, const std::string& nodeA, const std::string& nodeB)
{
    const std::string route = UCase(routeNumber), a = UCase(nodeA), b = UCase(nodeB);
    // The nodes may lie on different links and at either end of them. Every section with this
    // route number is looked at, so a true result does not say in which section the nodes are.
    bool touchesA = false, touchesB = false;
    for (int i = 1; i <= NumLinks(); ++i) {
        const RouteLink& link = JobRouteLink(i);
        if (UCase(link.SectionRouteNumber) != route) continue;
        const std::string start = StartNode(link), end = EndNode(link);
        if (start == a || end == a) touchesA = true;
        if (start == b || end == b) touchesB = true;
    }
    return touchesA && touchesB;
}

// Marks the links from node A to node B as included and the rest of the section as left out. If B
// is met first, the section is turned round and marked a second time, so the route then runs from
// A to B.
bool SelectRoutePortion(const std::string& routeNumber, const std::string& nodeA, const std::string& nodeB)
{
    if (!RouteHasNodes(routeNumber, nodeA, nodeB)) return false;
    FitRouteLinks();
    const int links = NumLinks();
    // The section of the last link is the one worked on; an earlier section with the same route
    // number is not touched.
    const int section = gRouteLinks[links].SectionNumber;
    const std::string route = UCase(routeNumber), a = UCase(nodeA), b = UCase(nodeB);
    auto takesPart = [&](const RouteLink& link) {
        return link.SectionNumber == section && UCase(link.SectionRouteNumber) == route;
    };

    bool started = false, ended = false, reversed = false;
    for (int i = 1; i <= links; ++i) {
        RouteLink& link = gRouteLinks[i];
        if (!takesPart(link)) {
            // Links before the section are passed over. Once the portion has begun, the first link
            // outside the section ends the search.
            if (started || ended) break;
            continue;
        }
        // On P01P02, P02P03, P03P04 with A = P02 and B = P03, the first link is left out, the
        // second starts at A and ends at B, so it begins and closes the portion, and the third is
        // left out.
        const std::string start = StartNode(link), end = EndNode(link);
        if (ended) {
            link.Included = false;
        } else if (started) {
            link.Included = true;
            if (end == a || end == b) ended = true;
        } else if (start == a) {
            started = link.Included = true;
            if (end == b) ended = true;
        } else if (start == b) {
            started = link.Included = reversed = true;
            if (end == a) ended = true;
        } else {
            link.Included = false;
        }
    }

    if (reversed) {
        ReverseRouteSegment(routeNumber, section, nodeA, nodeB);
        started = false;
        // The same links with A = P03 and B = P01 now run P04P03, P03P02, P02P01. The first is
        // left out, the second starts at A, and the third ends at B, where the loop stops.
        for (int i = 1; i <= links; ++i) {
            RouteLink& link = gRouteLinks[i];
            if (!takesPart(link)) continue;
            if (started) {
                link.Included = true;
                if (EndNode(link) == b) break;
            } else if (StartNode(link) == a) {
                started = link.Included = true;
                if (EndNode(link) == b) break;
            } else {
                link.Included = false;
            }
        }
    }
    return true;
}

// Turns a section of the route so that it runs from A to B. Nothing happens when the section has
// no links on the route, or when a link that starts at A is followed by, or is itself, one that
// ends at B.
void ReverseRouteSegment(const std::string& routeNumber, int sectionNumber, const std::string& nodeA,
                         const std::string& nodeB)
{
    FitRouteLinks();
    int first = 0, last = 0;
    bool startAtA = false, alreadyAToB = false;
    for (int i = 1; i <= NumLinks(); ++i) {
        const RouteLink& link = gRouteLinks[i];
        if (link.SectionNumber != sectionNumber || UCase(link.SectionRouteNumber) != UCase(routeNumber)) continue;
        if (first == 0) first = i;
        last = i;
        // Tested before the end node, so that a single link from A to B already counts as the
        // right direction.
        if (StartNode(link) == nodeA) startAtA = true;
        if (EndNode(link) == nodeB && startAtA) alreadyAToB = true;
    }
    if (alreadyAToB || first == 0) return;

    // Everything from the first to the last link found is turned, so the section's links have to
    // stand side by side on the route.
    std::vector<RouteLink> turned(gRouteLinks.begin() + first, gRouteLinks.begin() + last + 1);
    // Both steps are needed: turning the numbers changes the direction of each link, and turning
    // the order makes their nodes meet again.
    for (RouteLink& link : turned) link.LinkNumber = ReverseLinkNumber(link.LinkNumber);
    std::reverse(turned.begin(), turned.end());
    std::copy(turned.begin(), turned.end(), gRouteLinks.begin() + first);
    for (int i = first; i <= last; ++i) {
        ReverseLinkDescriptions(i);
        ReverseRouteNameText(i);
    }
    // The table still holds the numbers of the former order, so it is filled again for the turned
    // link numbers.
    LoadLinkPlanNumbers();
    // The reload takes the dummy link's structures from the shared file, so the job's own list is
    // put back afterwards.
    PutJobAdhocListOnRoute();
}

// ---- Reversed names ---------------------------------------------------------------------

void ReverseLinkDescriptions(int linkIndex)
{
    if (linkIndex < 0 || static_cast<size_t>(linkIndex) >= gRouteLinks.size()) return;
    ReverseDescriptionText(gRouteLinks[linkIndex].AbbrevName);
    ReverseDescriptionText(gRouteLinks[linkIndex].FullName);
}

// Reverses the order of the parts, however many there are: "Alton, Beck, Corby" becomes "Corby,
// Beck, Alton". Text without a separator is left exactly as it was, outer blanks included.
void ReverseDescriptionText(std::string& text)
{
    const std::string trimmed = TrimSpacesAndTabs(text);
    const std::string upper = UCase(trimmed);
    std::string separator, joiner;
    // The order of the tests decides for mixed text: a comma comes before a hyphen, and a hyphen
    // before " TO ". With "Alton-Beck, Corby" the hyphen stays inside its part.
    if (trimmed.find(',') != std::string::npos) {
        separator = ",";
        joiner = ", ";
    } else if (trimmed.find('-') != std::string::npos) {
        separator = "-";
        joiner = " - ";
    } else if (upper.find(" TO ") != std::string::npos) {
        separator = " TO ";
        joiner = " TO ";
    } else {
        return;
    }
    std::vector<std::string> parts;
    size_t from = 0;
    // Searches the text in capitals, so that " to " is found too, but cuts the parts from the
    // original and so keeps their letters. This relies on the same position meaning the same
    // character in both.
    for (size_t at = upper.find(separator); at != std::string::npos; at = upper.find(separator, from)) {
        parts.push_back(TrimSpacesAndTabs(trimmed.substr(from, at - from)));
        from = at + separator.size();
    }
    parts.push_back(TrimSpacesAndTabs(trimmed.substr(from)));
    std::string reversed;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        reversed += (part == parts.rbegin() ? "" : joiner) + *part;
    text = reversed;
}

// Splits at the first separator only and swaps the two halves, unlike ReverseDescriptionText:
// "A-B-C" becomes "B-C - A".
void ReverseRouteNameText(int linkIndex)
{
    if (linkIndex < 0 || static_cast<size_t>(linkIndex) >= gRouteLinks.size()) return;
    std::string& name = gRouteLinks[linkIndex].SectionRouteName;
    size_t at = name.find(',');
    size_t width = 1;
    std::string joiner = " , ";
    if (at == std::string::npos) {
        at = name.find('-');
        joiner = " - ";
    }
    // Here the separator is four characters wide: "Alton to Beck" is found at 5, the second half
    // starts at 9, and the result is "Beck to Alton".
    if (at == std::string::npos) {
        at = UCase(name).find(" TO ");
        width = 4;
        joiner = " to ";
    }
    if (at == std::string::npos) return;
    name = TrimSpacesAndTabs(name.substr(at + width) + joiner + name.substr(0, at));
}

} // namespace orvex
