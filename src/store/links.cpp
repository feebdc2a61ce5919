/*
 * Edits the link and route databases, each a list file paired with a detail file that must agree
 * with it. Changes follow one pattern: take the lock on both files, read them, work out both new
 * texts, and replace them together. Questions to the user are asked before the lock, on an earlier
 * reading, so the decision is checked again on the files read under it. Link saves are made in
 * memory first and recorded in order, then replayed on the newest files when written. Matching of
 * ordinary records goes through one shared key test, and the dummy link has its own.
 */
#include "store/links.h"

#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/routes.h"
#include "store/settings.h"

#include <algorithm>
#include <functional>
#include <set>

namespace orvex {

StoreFile LinkListFile() { return DatabaseFile(gDefaults.LinkListFile, "KVL1", "Link list"); }
StoreFile LinkPlanFile() { return DatabaseFile(gDefaults.LinkPlanFile, "KVL2", "Structures of the links"); }
StoreFile RouteListFile() { return DatabaseFile(gDefaults.RouteListFile, "KVR1", "Standard route list"); }
StoreFile RouteLinkFile() { return DatabaseFile(gDefaults.RouteLinkFile, "KVR2", "Links of the standard routes"); }

// ---- Node numbers -------------------------------------------------------------------

namespace {
// "7" becomes "007", "12" becomes "012", "0123" becomes "123" and "1234" is cut to "123". A
// leading zero is dropped only from a code longer than three, so "012" stays. An empty code stays
// empty, and letter case is kept.
std::string NormalisedNode(const std::string& typed)
{
    const std::string code = TrimSpacesAndTabs(typed);
    if (code.size() == 1) return "00" + code;
    if (code.size() == 2) return "0" + code;
    if (code.size() > 3) return code[0] == '0' ? code.substr(1, 3) : code.substr(0, 3);
    return code;
}
} // namespace

// The codes are compared after normalising, so "7" and "007" count as the same node, and so do two
// blank codes. The normalised codes are written back even when the pair is refused.
void CheckNodeNumbers(std::string& startNode, std::string& endNode, bool& ok)
{
    startNode = NormalisedNode(startNode);
    endNode = NormalisedNode(endNode);
    ok = !EqualNoCase(startNode, endNode);
    if (!ok)
        MsgBox("ERROR! Start and end nodes are the same.  Correct one or the other.", vbExclamation + vbOKOnly,
               "ORVEX: Node number error");
}

// "ABCDEF" gives "DEFABC". Characters after the sixth are dropped, and a number of three
// characters or fewer comes back unchanged.
std::string ReverseLinkNumber(const std::string& linkNumber)
{
    const std::string end = linkNumber.size() > 3 ? linkNumber.substr(3, 3) : std::string();
    return end + linkNumber.substr(0, std::min<size_t>(3, linkNumber.size()));
}

// ---- Deleting and writing -----------------------------------------------------------

namespace {

// The records whose first field (trimmed first when `trim` is set), in capitals, is one
// of `keys`, which are in capitals: both as the writers write them, so a key typed with a
// double quote finds the record it was saved as.
std::function<bool(const Record&)> Keyed(const std::set<std::string>& keys, bool trim)
{
    const auto writtenForm = [trim](const std::string& text) {
        const std::string written = WrittenText(text);
        return trim ? TrimSpacesAndTabs(written) : written;
    };
    std::set<std::string> written;
    for (const std::string& key : keys) written.insert(writtenForm(key));
    // The returned test owns its set and its helper, so it can outlive this call. Only the
    // record's side is put in capitals here; a key passed in lower case would match nothing.
    return [written = std::move(written), writtenForm](const Record& record) {
        return written.contains(UCase(writtenForm(FieldText(record, 1))));
    };
}

// Uses the same test as the removals, so a key found here is one that a removal with the same
// `trim` will take out.
bool HasKey(const Records& records, const std::string& key, bool trim)
{
    return std::any_of(records.begin(), records.end(), Keyed({key}, trim));
}

// The link and, pass by pass, its reverse and back, in capitals.
std::set<std::string> LinkKeys(const std::string& linkNumber, int passes)
{
    std::set<std::string> keys{UCase(linkNumber)};
    std::string key = UCase(linkNumber);
    // For "ABCDEF" one pass gives just that number and two add "DEFABC". A third turns back to
    // "ABCDEF", which the set already holds.
    for (int done = 1; done < passes; ++done) {
        key = UCase(ReverseLinkNumber(key));
        keys.insert(key);
    }
    return keys;
}

// Removes the records of `keys` from a list file and its detail file together; every
// record kept stays as it stands.
void RemoveKeys(const StoreFile& list, size_t listFields, const StoreFile& details, size_t detailFields,
                const std::set<std::string>& keys, bool trim)
{
    // The lock comes before both reads; otherwise a change made by someone else between reading
    // and replacing would be overwritten.
    const StoreWriteLock lock(std::vector<StoreFile>{list, details});
    const StoreContent listContent(list, ReadStoreBytes(list), listFields);
    const StoreContent detailContent(details, ReadStoreBytes(details), detailFields);
    // Both new texts are worked out before the call, so an exception while parsing or changing
    // either one leaves both files as they were.
    ReplaceTogether(
        {{list, listContent.Changed(Keyed(keys, trim))}, {details, detailContent.Changed(Keyed(keys, trim))}});
}

} // namespace

// Whether the link was found is not checked: true means that no database error was raised, not
// that records were removed.
bool DeleteLinkRecords(const std::string& linkNumber, int passes)
{
    try {
        RemoveKeys(LinkListFile(), kLinkListFields, LinkPlanFile(), kLinkPlanFields, LinkKeys(linkNumber, passes),
                   false);
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return false;
    }
    return true;
}

// ---- The dummy link of the extra structures -------------------------------------------

bool IsAdhocLink(const std::string& linkNumber)
{
    const std::string number = UCase(TrimSpacesAndTabs(linkNumber));
    return number == kAdhocLink || number == kAdhocReverseLink;
}

// The result has at least one entry. "a1, b2," gives "A1" and "B2", and "A,,B" keeps its empty
// middle entry. An empty text gives one empty entry, because the last part is dropped only when
// others stand before it.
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

namespace {

// Unlike IsAdhocLink this does not trim, so a stored number with blanks around it is not taken for
// the dummy link.
bool IsAdhocRecord(const Record& record)
{
    const std::string first = UCase(FieldText(record, 1));
    return first == kAdhocLink || first == kAdhocReverseLink;
}

// The dummy link's records of a file, each as it stands and ending CR LF.
std::string AdhocRecordsOf(const StoreContent& content)
{
    std::string text;
    for (size_t i = 0; i < content.List().size(); ++i)
        if (IsAdhocRecord(content.List()[i])) text += content.RecordText(i) + "\r\n";
    return text;
}

} // namespace

bool WriteAdhocLink(const std::vector<std::string>* entries, bool unlessHeld)
{
    const StoreFile listFile = LinkListFile();
    const StoreFile planFile = LinkPlanFile();
    const StoreWriteLock lock(std::vector<StoreFile>{listFile, planFile});
    const StoreContent list(listFile, ReadStoreBytes(listFile), kLinkListFields);
    const bool present = std::any_of(list.List().begin(), list.List().end(),
                                     [](const Record& r) { return UCase(FieldText(r, 1)) == kAdhocLink; });
    // Without `entries` this is a pure removal, and without the forward link in the list file
    // there is taken to be nothing to remove. The structure file is not read in that case.
    if (!present && entries == nullptr) return false;
    const StoreContent plans(planFile, ReadStoreBytes(planFile), kLinkPlanFields);
    std::string listAdded;
    std::string planAdded;
    if (entries != nullptr) {
        const std::string count = std::to_string(entries->size());
        std::string reverse;
        // The reverse link gets the same structures from last to first, with positions again from
        // 1. For entries A and B the forward records are 1 A, 2 B and the reverse records 1 B, 2
        // A.
        for (size_t i = 0; i < entries->size(); ++i) {
            planAdded += StoreLine({kAdhocLink, std::to_string(i + 1), (*entries)[i]});
            reverse += StoreLine({kAdhocReverseLink, std::to_string(i + 1), (*entries)[entries->size() - 1 - i]});
        }
        // The forward link, then the reverse link, in both files: each file is read once.
        listAdded = StoreLine({kAdhocLink, kAdhocFullName, kAdhocAbbrevName, count}) +
                    StoreLine({kAdhocReverseLink, kAdhocFullName, kAdhocAbbrevName, count});
        planAdded += reverse;
    }
    // Decided again here, under the lock: another job may have written the link meanwhile.
    if (unlessHeld && AdhocRecordsOf(list) == listAdded && AdhocRecordsOf(plans) == planAdded) return false;
    ReplaceTogether(
        {{listFile, list.Changed(IsAdhocRecord, listAdded)}, {planFile, plans.Changed(IsAdhocRecord, planAdded)}});
    return true;
}

// Takes no lock, so the texts may be out of date by the time they are written; WriteLinkFileTexts
// allows for that by reading again.
LinkFileTexts ReadLinkFileTexts()
{
    LinkFileTexts texts{LinkListFile(), LinkPlanFile(), {}, {}, {}};
    texts.list = ReadStoreBytes(texts.listFile);
    texts.plans = ReadStoreBytes(texts.planFile);
    return texts;
}

bool ApplyLinkSave(LinkFileTexts& texts, const RouteLink& link, const std::vector<std::string>& structureNumbers,
                   bool& saved, int& askOverwrite)
{
    const StoreContent list(texts.listFile, texts.list, kLinkListFields);
    const std::string key = UCase(link.LinkNumber);
    // Recorded before the question is put, because a No changes `askOverwrite`. RedoLinkSaves
    // later relies on these two flags to tell what the user knew.
    const LinkSaveMade made{link, structureNumbers, askOverwrite == 1, HasKey(list.List(), key, false)};
    if (made.existed && askOverwrite == 1 &&
        MsgBox("This Link already exists.  Do you wish to overwrite it?", vbQuestion + vbYesNo) == vbNo) {
        askOverwrite = 0;
        return false;
    }
    std::string structures;
    // `structureNumbers` is read from index 1; slot 0 is ignored. Missing entries are written as
    // empty texts, so the number of records still agrees with the NumStructures stored in the
    // list.
    for (int i = 1; i <= link.NumStructures; ++i) {
        const size_t at = static_cast<size_t>(i);
        structures +=
            StoreLine({link.LinkNumber, std::to_string(i), at < structureNumbers.size() ? structureNumbers[at] : ""});
    }
    // A new link has nothing to replace, so no removal test is passed.
    const auto removed = made.existed ? Keyed({key}, false) : nullptr;
    texts.list = list.Changed(
        removed, StoreLine({link.LinkNumber, link.FullName, link.AbbrevName, std::to_string(link.NumStructures)}));
    texts.plans = StoreContent(texts.planFile, texts.plans, kLinkPlanFields).Changed(removed, structures);
    texts.made.push_back(made);
    // At this point the save exists only in memory; a caller that also writes must hold this flag
    // back until the write has succeeded.
    if (askOverwrite == 1) saved = true;
    return true;
}

LinkFileTexts RedoLinkSaves(const LinkFileTexts& done) { return RedoLinkSaves(done, ReadLinkFileTexts()); }

LinkFileTexts RedoLinkSaves(const LinkFileTexts& done, LinkFileTexts texts)
{
    // Replayed in the recorded order, so a later save of the same link sees the earlier one, as it
    // did the first time.
    for (const LinkSaveMade& made : done.made) {
        // Concerns only a link that was new when the question was due. If it is there now,
        // replacing it would discard records the user was not asked about. A link saved twice in
        // one batch passes, since its second save was recorded as existing.
        if (made.asked && !made.existed &&
            HasKey(ParseStoreRecords(texts.listFile, texts.list, kLinkListFields), UCase(made.link.LinkNumber), false))
            throw SavedMeanwhileError("Link " + made.link.LinkNumber);
        bool saved = false;
        // Any value but 1 keeps ApplyLinkSave from asking, so no box waits for an answer while the
        // lock is held.
        int replace = 2;
        ApplyLinkSave(texts, made.link, made.structureNumbers, saved, replace);
    }
    return texts;
}

// The list and plan texts passed in are not what gets written: only the recorded saves are used,
// made again on files read under the lock. A text edited directly, without a record in `made`,
// would be lost here.
void WriteLinkFileTexts(const LinkFileTexts& texts)
{
    const StoreWriteLock lock(std::vector<StoreFile>{texts.listFile, texts.planFile});
    const LinkFileTexts newest = RedoLinkSaves(texts);
    ReplaceTogether({{newest.listFile, newest.list}, {newest.planFile, newest.plans}});
}

bool SaveLinkData(const RouteLink& link, const std::vector<std::string>& structureNumbers, bool& saved,
                  int& askOverwrite)
{
    // Kept apart from the caller's `saved`, which must stay unchanged when the write fails after
    // the save was made in memory.
    bool savedNow = false;
    try {
        LinkFileTexts texts = ReadLinkFileTexts();
        if (!ApplyLinkSave(texts, link, structureNumbers, savedNow, askOverwrite)) return false;
        WriteLinkFileTexts(texts);
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return false;
    }
    if (savedNow) saved = true;
    return true;
}

// Stored route numbers are trimmed for the comparison too, so a record holding " 12 " is removed
// for "12". Link deletions compare without trimming.
bool DeleteRouteRecords(std::string& routeNumber)
{
    routeNumber = TrimSpacesAndTabs(routeNumber);
    try {
        RemoveKeys(RouteListFile(), kRouteListFields, RouteLinkFile(), kRouteLinkFields, {UCase(routeNumber)}, true);
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return false;
    }
    return true;
}

bool DeleteRouteRecords(const std::string& routeNumber)
{
    std::string number = routeNumber;
    // `number` must stay non-const: that selects the overload taking a reference. A const argument
    // would make this function call itself without end.
    return DeleteRouteRecords(number);
}

bool SaveRouteData()
{
    // A blank number would be saved as a route that nobody can name again.
    if (TrimSpacesAndTabs(gRouteHeader.RouteNumber).empty()) {
        MsgBox("A route number has not yet been entered.", vbOKOnly);
        return false;
    }
    const std::string number = TrimSpacesAndTabs(gRouteHeader.RouteNumber);
    // The dummy link of the extra structures holds one job's list, and the route database is
    // every job's: it never becomes a link of a standard route.
    std::vector<std::string> linkNumbers;
    bool adhocLeftOut = false;
    // Links are numbered from 1. Those not included are passed over before the dummy link test, so
    // an excluded dummy link is not mentioned to the user.
    for (int i = 1; i <= gRouteHeader.NumLinks; ++i) {
        const RouteLink& link = JobRouteLink(i);
        if (!link.Included) continue;
        if (IsAdhocLink(link.LinkNumber)) adhocLeftOut = true;
        else linkNumbers.push_back(link.LinkNumber);
    }
    if (adhocLeftOut && linkNumbers.empty()) {
        MsgBox(std::string("The route holds only the dummy link ") + kAdhocLink +
                   " of the extra structures, which a standard route cannot carry: there is no route to save." +
                   vbCrLf + "Nothing has been saved.",
               vbOKOnly | vbExclamation);
        return false;
    }
    try {
        const StoreFile listFile = RouteListFile();
        const StoreFile linkFile = RouteLinkFile();
        const std::string key = UCase(number);
        // The question is asked before the lock; the files are read again under it.
        const bool existed = HasKey(ParseStoreRecords(listFile, ReadStoreBytes(listFile), kRouteListFields), key, true);
        if (existed && MsgBox("This route number already exists. Do you wish to overwrite it?", vbYesNo) == vbNo)
            return false;
        // Taken after the answer, so other users are not held up while the box is open.
        const StoreWriteLock lock(std::vector<StoreFile>{listFile, linkFile});
        const StoreContent list(listFile, ReadStoreBytes(listFile), kRouteListFields);
        const StoreContent links(linkFile, ReadStoreBytes(linkFile), kRouteLinkFields);
        const bool replaced = HasKey(list.List(), key, true);
        // A route that appeared since the question must not be replaced unasked. The opposite case
        // is harmless: a route deleted meanwhile is simply added as new.
        if (replaced && !existed) throw SavedMeanwhileError("Route " + number);
        std::string routeLinks;
        int included = 0;
        // Positions are counted afresh over the links that are kept: if the second of three is
        // left out, the others get 1 and 2. `included` ends as the link count that the list record
        // needs, so this loop must run first.
        for (const std::string& link : linkNumbers) routeLinks += StoreLine({number, std::to_string(++included), link});
        const auto removed = replaced ? Keyed({key}, true) : nullptr;
        ReplaceTogether({{listFile, list.Changed(removed, StoreLine({number, TrimSpacesAndTabs(gRouteHeader.RouteName),
                                                                     std::to_string(included)}))},
                         {linkFile, links.Changed(removed, routeLinks)}});
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return false;
    }
    // The lock ended with the `try` block, so this box does not hold it.
    std::string saved = "Route data has been saved!";
    if (adhocLeftOut)
        saved += std::string(vbCrLf) + "The dummy link " + kAdhocLink +
                 " of the extra structures has been left out of the standard route: a job adds its own extra "
                 "structures with \"Add extra structures ..\" on the Analysis Options tab.";
    MsgBox(saved + vbCrLf + vbCrLf + "NOTE: You must first click  <Begin a New Application>" + vbCrLf +
               "on the Job ID tab if you wish to process a KV job now.",
           vbOKOnly);
    return true;
}

} // namespace orvex
