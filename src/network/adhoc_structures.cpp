#include "network/adhoc_structures.h"

#include "network/structure_lists.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/database_files.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/links.h"
#include "store/routes.h"

#include <algorithm>

namespace orvex {

namespace {

constexpr const char* kAdhocFullName = "ADDITIONAL STRUCTURES AT THE END OF THE KV ROUTE";
constexpr const char* kAdhocAbbrevName = "ADDITIONAL PLANS";

bool IsAdhocRecord(const Record& record)
{
    const std::string first = UCase(FieldText(record, 1));
    return first == kAdhocLink || first == kAdhocReverseLink;
}

bool HasAdhocRecord(const Records& linkList)
{
    return std::any_of(linkList.begin(), linkList.end(),
                       [](const Record& r) { return UCase(FieldText(r, 1)) == kAdhocLink; });
}

// The link files after the dummy link's removal (as a deletion rewrites them) and, with
// `entries`, its four appends.
void WriteAdhocLink(const std::vector<std::string>* entries)
{
    const StoreFile listFile = LinkListFile();
    const StoreFile planFile = LinkPlanFile();
    const StoreWriteLock lock(std::vector<StoreFile>{listFile, planFile});
    const StoreContent list(listFile, ReadStoreBytes(listFile), kLinkListFields);
    if (!HasAdhocRecord(list.List()) && entries == nullptr) return;
    const StoreContent plans(planFile, ReadStoreBytes(planFile), kLinkPlanFields);
    std::string listAdded;
    std::string planAdded;
    if (entries != nullptr) {
        const std::string count = std::to_string(entries->size());
        std::string reverse;
        for (size_t i = 0; i < entries->size(); ++i) {
            planAdded += StoreLine({kAdhocLink, std::to_string(i + 1), (*entries)[i]});
            reverse += StoreLine({kAdhocReverseLink, std::to_string(i + 1), (*entries)[entries->size() - 1 - i]});
        }
        // The forward link, then the reverse link, in both files: each file is read once.
        listAdded = StoreLine({kAdhocLink, kAdhocFullName, kAdhocAbbrevName, count}) +
                    StoreLine({kAdhocReverseLink, kAdhocFullName, kAdhocAbbrevName, count});
        planAdded += reverse;
    }
    ReplaceTogether(
        {{listFile, list.Changed(IsAdhocRecord, listAdded)}, {planFile, plans.Changed(IsAdhocRecord, planAdded)}});
}

} // namespace

void SetExtraStructures(const std::string& list)
{
    JobEntryForm().SetExtraStructuresText(list);
    gJobOptions.ExtraStructures = list;
}

bool RouteEndsWithAdhocLink()
{
    const std::string last = JobRouteLink(gRouteHeader.NumLinks).LinkNumber;
    return gRouteHeader.NumLinks > 0 && (last == kAdhocLink || last == kAdhocReverseLink);
}

std::string CurrentAdhocList()
{
    if (!RouteEndsWithAdhocLink()) return "";
    std::string list;
    const int link = gRouteHeader.NumLinks;
    for (int p = 1;; ++p) {
        const std::string number = LinkPlanNumber(link, p);
        if (Trim(number).empty()) break;
        list += (p > 1 ? ", " : "") + number;
    }
    return list;
}

std::vector<std::string> AdhocEntries(const std::string& typed)
{
    const std::string text = UCase(Trim(typed));
    std::vector<std::string> entries;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            const std::string last = Trim(text.substr(start));
            if (!last.empty() || entries.empty()) entries.push_back(last);
            break;
        }
        entries.push_back(Trim(text.substr(start, comma - start)));
        start = comma + 1;
    }
    return entries;
}

AdhocResult ApplyAdhocList(const std::string& typed, const std::string& currentList)
{
    const std::string list = Trim(typed);
    if (list.empty()) {
        try {
            WriteAdhocLink(nullptr);
        } catch (const DatabaseFileError& e) {
            ReportStoreError(e.what());
            return AdhocResult::Failed;
        }
        if (RouteEndsWithAdhocLink()) {
            // The link is gone from the files, so it goes from the route too.
            --gRouteHeader.NumLinks;
            gRouteLinks.resize(gRouteHeader.NumLinks + 1);
            JobEntryForm().LoadRouteData();
            JobEntryForm().UpdateDisplay();
        }
        SetExtraStructures(list);
        return AdhocResult::Accepted;
    }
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
    if (!RouteEndsWithAdhocLink()) {
        RouteLink link;
        link.LinkNumber = kAdhocLink;
        link.FullName = kAdhocFullName;
        link.AbbrevName = kAdhocAbbrevName;
        link.NumStructures = count;
        link.Included = true;
        link.SectionRouteNumber = std::string("L") + kAdhocLink;
        link.SectionRouteName = "Dummy Link used for analysing ad-hoc structures";
        link.SectionNumber = static_cast<int16_t>(JobRouteLink(gRouteHeader.NumLinks).SectionNumber + 1);
        ++gRouteHeader.NumLinks;
        gRouteLinks.resize(gRouteHeader.NumLinks);
        gRouteLinks.push_back(link);
    } else {
        gRouteLinks[gRouteHeader.NumLinks].NumStructures = count;
    }
    gRouteLinks[gRouteHeader.NumLinks].LinkNumber = kAdhocLink;
    // The files hold the link again, so a route read while they did not may be analysed.
    gRouteLinks[gRouteHeader.NumLinks].NotInLinkList = false;

    const int links = gRouteHeader.NumLinks;
    const int oldPlaces = gLinkPlans.Empty() ? 0 : gLinkPlans.Upper(1);
    const int places = std::max(oldPlaces, static_cast<int>(count));
    BoundedArray<std::string, 2> plans;
    plans.ReDim({{0, links}, {0, places}});
    for (int l = 1; l < links; ++l)
        for (int p = 1; p <= places; ++p) plans(l, p) = LinkPlanNumber(l, p);
    for (int p = 1; p <= count; ++p) plans(links, p) = entries[p - 1];
    gLinkPlans = std::move(plans);

    JobEntryForm().LoadRouteData();
    JobEntryForm().UpdateDisplay();
    SetExtraStructures(list);
    return AdhocResult::Accepted;
}

} // namespace orvex
