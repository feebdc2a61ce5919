/*
 * Keeps one list of extra structure numbers in step across the link files, the route arrays, the
 * job options and the job form. ApplyAdhocList takes the typed text through the refusal test and
 * the check against known numbers, then writes the files, and changes the route in memory last.
 * RouteEndsWithAdhocLink decides whether the last route entry is reused, removed or a new one
 * appended. ExtraStructuresFollowRoute works the other way round: the route has changed and the
 * list is fitted to it.
 */
#include "network/adhoc_structures.h"

#include "network/structure_lists.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/application_files.h"
#include "store/database_files.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/links.h"
#include "store/routes.h"

#include <algorithm>

namespace orvex {

void SetExtraStructures(const std::string& list)
{
    JobEntryForm().SetExtraStructuresText(list);
    gJobOptions.ExtraStructures = list;
}

bool RouteEndsWithAdhocLink()
{
    // For an empty route this asks for entry 0; the count test below then discards the answer.
    const std::string last = JobRouteLink(gRouteHeader.NumLinks).LinkNumber;
    return gRouteHeader.NumLinks > 0 && (last == kAdhocLink || last == kAdhocReverseLink);
}

std::string CurrentAdhocList()
{
    if (!RouteEndsWithAdhocLink()) return "";
    std::string list;
    const int link = gRouteHeader.NumLinks;
    // No count is consulted: the first blank number ends the list, so places "66", "2033", "" give
    // "66, 2033".
    for (int p = 1;; ++p) {
        const std::string number = LinkPlanNumber(link, p);
        if (Trim(number).empty()) break;
        list += (p > 1 ? ", " : "") + number;
    }
    return list;
}

std::string ExtraStructuresRefusal()
{
    // The route of selected structures is the one dummy link and its list: a saved
    // application keeps the list only for a route of that link alone.
    if (gRouteHeader.NumLinks >= 1 && JobRouteLink(1).LinkNumber == kSelectedStructuresLink)
        return std::string("This job analyses a list of selected structures: extra structures cannot be added to it.") +
               vbCrLf + "To analyse more structures, click \"Analyse Selected Structures\" on the Route tab and add " +
               "their numbers to the list there.";
    if (gStdRouteMode || gEditStdRouteMode)
        return std::string("A standard route is being built or edited for the route database, which cannot carry "
                           "extra structures: none can be added to it.") +
               vbCrLf +
               "To analyse extra structures over this route, save it, click <Begin a New Application> on the Job ID "
               "tab, take the route with \"Get Standard Route\" on the Route tab and add them there.";
    return "";
}

void ExtraStructuresFollowRoute(const JobRouteState& before)
{
    const JobRouteState changed = CurrentJobRoute();
    if (changed == before) return;
    const ExtrasFitted fitted = FitExtraStructuresToRoute(gStdRouteMode || gEditStdRouteMode);
    JobEntryForm().SetExtraStructuresText(gJobOptions.ExtraStructures);
    // True only when the fitting itself altered the route; the command's own change does not cause
    // this redraw.
    if (CurrentJobRoute() != changed) {
        JobEntryForm().UpdateDisplay();
        JobEntryForm().DisplayFullRoute();
    }
    if (const std::string taken = ExtrasTakenOffText(fitted); !taken.empty()) {
        JobEntryForm().UserEdited("txtExtraStructures");
        MsgBox(taken, vbOKOnly | vbExclamation);
    }
}

AdhocResult ApplyAdhocList(const std::string& typed, const std::string& currentList)
{
    const std::string list = Trim(typed);
    // An empty list passes even where extras are refused, so existing ones can still be cleared.
    if (const std::string refusal = ExtraStructuresRefusal(); !list.empty() && !refusal.empty()) {
        MsgBox(refusal, vbOKOnly | vbExclamation);
        return AdhocResult::Refused;
    }
    if (list.empty()) {
        try {
            // The files change first: if this throws, the route, options and form are still as
            // they were.
            WriteAdhocLink(nullptr);
        } catch (const DatabaseFileError& e) {
            ReportStoreError(e.what());
            return AdhocResult::Failed;
        }
        if (RouteEndsWithAdhocLink()) {
            // The link is gone from the files, so it goes from the route too.
            --gRouteHeader.NumLinks;
            // Entry 0 is a placeholder, so two remaining links need three elements.
            gRouteLinks.resize(gRouteHeader.NumLinks + 1);
            JobEntryForm().LoadRouteData();
            JobEntryForm().UpdateDisplay();
        }
        // Clearing a list that was already blank does not count as an edit.
        if (!Trim(currentList).empty()) JobEntryForm().UserEdited("txtExtraStructures");
        SetExtraStructures(list);
        return AdhocResult::Accepted;
    }
    // The comparison ignores case but not spacing: "66,2033" against "66, 2033" goes through the
    // full check and write below.
    if (EqualNoCase(list, currentList)) {
        SetExtraStructures(list);
        return AdhocResult::Accepted;
    }

    const std::vector<std::string> entries = AdhocEntries(list);
    std::vector<std::string> known;
    try {
        known = ReadStructureNumbers(false);
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return AdhocResult::Failed;
    }
    // One unknown number refuses the whole list, before anything is written.
    const std::vector<std::string> missing = MissingStructures(entries, known);
    if (!missing.empty()) {
        std::string text = "The following structure numbers do not exist: ";
        for (const std::string& entry : missing) text += entry + "; ";
        MsgBox(text, vbOKOnly);
        return AdhocResult::Refused;
    }
    try {
        WriteAdhocLink(&entries);
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return AdhocResult::Failed;
    }

    const int16_t count = static_cast<int16_t>(entries.size());
    // A route that already has the link reuses its last entry, so applying a second list replaces
    // the first.
    if (!RouteEndsWithAdhocLink()) AppendAdhocLinkToRoute();
    gRouteLinks[gRouteHeader.NumLinks].NumStructures = count;
    // An entry that stood under the reverse number takes the forward one, since its plans are
    // stored below in the order of the entries.
    gRouteLinks[gRouteHeader.NumLinks].LinkNumber = kAdhocLink;
    // The files hold the link again, so a route read while they did not may be analysed.
    gRouteLinks[gRouteHeader.NumLinks].NotInLinkList = false;

    const int links = gRouteHeader.NumLinks;
    const int oldPlaces = gLinkPlans.Empty() ? 0 : gLinkPlans.Upper(1);
    // The table never narrows, as other links may need the width: 12 old places and 3 new entries
    // keep 12, while 2 old and 5 new give 5.
    const int places = std::max(oldPlaces, static_cast<int>(count));
    BoundedArray<std::string, 2> plans;
    plans.ReDim({{0, links}, {0, places}});
    // Stops short of the last link, whose row comes from the new entries instead.
    for (int l = 1; l < links; ++l)
        for (int p = 1; p <= places; ++p) plans(l, p) = LinkPlanNumber(l, p);
    // Places count from 1 and entries from 0, so entries[0] lands in place 1.
    for (int p = 1; p <= count; ++p) plans(links, p) = entries[p - 1];
    gLinkPlans = std::move(plans);

    JobEntryForm().LoadRouteData();
    JobEntryForm().UpdateDisplay();
    JobEntryForm().UserEdited("txtExtraStructures");
    SetExtraStructures(list);
    return AdhocResult::Accepted;
}

} // namespace orvex
