/*
 * Turns clicks on road maps into a job route. ParseMapIndex reads the clickable areas, HitHotSpot
 * finds the one under the pointer, and PickRoute and PickNode collect a route and two nodes into
 * lines such as "12, 001 - 002". BuildRouteFromMapList takes such lines apart with ParseRouteList
 * and appends each section's standard route to the shared gRouteHeader and gRouteLinks, narrowed
 * by SelectRoutePortion. The pick state belongs to the caller. RouteLinksText and ReadRouteDetails
 * list a route's links and structures for display.
 */
#include "network/map_index.h"

#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/database_files.h"
#include "store/helpers.h"
#include "store/links.h"
#include "store/routes.h"
#include "store/settings.h"

#include <cmath>
#include <filesystem>

namespace orvex {

namespace {

double EdgeOf(const RecordReader& reader, const Field& field)
{
    // An empty item reads as 0, as list input gives it to a number.
    if (!field.quoted && Trim(field.text).empty()) return 0;
    // A quoted item goes to the reader's own number check even when it is empty.
    return reader.NumberOf(field);
}

// The database folder as every other reader finds it: a relative setting is taken
// against the program folder, whatever the working folder is.
std::filesystem::path InDatabaseFolder(const std::string& name)
{
    // An empty setting surfaces as EmptySettingError, which LoadMapIndex and MapPictureFile answer
    // with NoMapFolderMessage.
    return FileIn(gDefaults.DataDirectory, name, "DataDirectory");
}

} // namespace

// All or nothing: one bad record empties the whole list, so no map works with part of its areas.
// `goodRecords` survives the failure to tell the user where to look.
MapIndex ParseMapIndex(const std::string& bytes)
{
    MapIndex index;
    RecordReader reader(bytes, kMapIndexFileName);
    try {
        // Whatever stands above the marker line is skipped. The loop has no exit but that line or
        // an exception from ReadLine.
        while (!Contains(reader.ReadLine(), "#MAP DATA")) {}
        while (!reader.AtEnd()) {
            const std::vector<Field> item = reader.ReadRecord(7);
            MapHotSpot spot;
            spot.MapId = item[0].text;
            spot.Kind = item[1].text;
            spot.Value = item[2].text;
            // The edges are stored in the order left, right, top, bottom, not as corner pairs.
            spot.Left = EdgeOf(reader, item[3]);
            spot.Right = EdgeOf(reader, item[4]);
            spot.Top = EdgeOf(reader, item[5]);
            spot.Bottom = EdgeOf(reader, item[6]);
            index.spots.push_back(spot);
            // Counted after the last conversion, so a fault in the third record leaves 2 here.
            ++index.goodRecords;
        }
    } catch (const RecordError&) {
        index.spots.clear();
        index.failed = true;
    }
    return index;
}

std::string MapIndexErrorMessage(int goodRecords)
{
    return std::string("ERROR!  A syntax error has been found in file: ") + kMapIndexFileName + " " + vbCrLf + vbCrLf +
           "A missing or extra comma or quotes may be causing the problem near record " + " " +
           std::to_string(goodRecords) + vbCrLf +
           "(although the real problem may be elsewhere in the file - check it all carefully!)";
}

std::string NoMapFolderMessage()
{
    return "WARNING! The maps cannot be shown: " + NoFolderSetText("database folder", "DataDirectory") + ".";
}

// Each failure is reported here and gives an empty list, so a caller needs no error handling of
// its own but cannot tell a failure from an index without areas.
std::vector<MapHotSpot> LoadMapIndex()
{
    std::filesystem::path path;
    try {
        path = InDatabaseFolder(kMapIndexFileName);
    } catch (const EmptySettingError&) {
        MsgBox(NoMapFolderMessage(), vbOKOnly);
        return {};
    }
    int missing = 0;
    CheckFileExists(path, missing, kWarnIfMissing);
    if (missing != 0) return {};
    std::string bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const UnfinishedChangeError& e) {
        MsgBox(e.why, vbOKOnly);
        return {};
    } catch (const FileOpenError&) {
        // The file was there a moment ago; if it has gone since, this second check gives the usual
        // warning.
        CheckFileExists(path, missing, kWarnIfMissing);
        return {};
    }
    MapIndex index = ParseMapIndex(bytes);
    if (index.failed) MsgBox(MapIndexErrorMessage(index.goodRecords), vbOKOnly);
    // A member is not moved by a plain return, so the move saves copying the list. After a failed
    // parse it is empty.
    return std::move(index.spots);
}

std::string MapPicturePath(const std::string& mapId) { return InDatabaseFolder("Map-" + mapId + ".jpg").string(); }

// Gives a path after the file was found to exist; before each nullopt the check or the message box
// has had its chance to tell the user why.
std::optional<std::string> MapPictureFile(const std::string& mapId)
{
    std::string path;
    try {
        path = MapPicturePath(mapId);
    } catch (const EmptySettingError&) {
        MsgBox(NoMapFolderMessage(), vbOKOnly);
        return std::nullopt;
    }
    int missing = 0;
    CheckFileExists(path, missing, kWarnIfMissing);
    if (missing != 0) return std::nullopt;
    return path;
}

// The edges are fractions of the picture, so the same index serves any display size: Left 0.25 on
// a width of 800 is 200. The bounds are strict, so x = 200 misses and 201 can hit. Where areas
// overlap, the earlier one in the list wins. The result indexes the whole of `spots`, not the
// areas of this map, and is -1 for no hit.
int HitHotSpot(const std::vector<MapHotSpot>& spots, const std::string& mapId, int width, int height, double x,
               double y)
{
    // Point and edges are both brought to single precision, so that the comparisons do not mix two
    // roundings.
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    for (size_t i = 0; i < spots.size(); ++i) {
        const MapHotSpot& s = spots[i];
        if (s.MapId != mapId) continue;
        const float left = static_cast<float>(s.Left * width);
        const float right = static_cast<float>(s.Right * width);
        const float top = static_cast<float>(s.Top * height);
        const float bottom = static_cast<float>(s.Bottom * height);
        if (left < px && px < right && top < py && py < bottom) return static_cast<int>(i);
    }
    return -1;
}

// The letter case of the kind is ignored but blanks are not, so " M" is no match.
bool IsMapSpot(const MapHotSpot& spot) { return UCase(spot.Kind) == "M"; }
bool IsRouteSpot(const MapHotSpot& spot) { return UCase(spot.Kind) == "R"; }

// The state counts what is in hand: 0 nothing, 1 a route or a From node, 2 ready for the next node
// to be the To node. A route may therefore be picked before or after the From node.
void PickRoute(MapPick& pick, const std::string& routeNumber)
{
    pick.route = routeNumber;
    pick.state = Trim(pick.from).empty() ? 1 : 2;
}

PickOutcome PickNode(MapPick& pick, const std::string& node)
{
    PickOutcome outcome;
    // Leaves `state` alone; both places that call it set the state to 0 themselves.
    auto clearBoxes = [&] {
        pick.route.clear();
        pick.from.clear();
        pick.to.clear();
        outcome.focusRoute = true;
    };
    // In state 1 the node replaces any From node already there. Two nodes picked without a route
    // thus reach state 2 with an empty route, and the third pick clears the boxes and starts over.
    if (pick.state == 0 || pick.state == 1) {
        pick.from = node;
        pick.state = pick.state == 0 ? 1 : 2;
    } else if (Trim(pick.route).empty()) {
        clearBoxes();
        pick.state = 0;
    } else if (Trim(pick.from).empty()) {
        // Covers a From box that is blank again although the state is 2; the state stays, so the
        // next node becomes the To node.
        pick.from = node;
    } else {
        pick.to = node;
        if (EqualNoCase(Trim(pick.to), Trim(pick.from))) {
            MsgBox("WARNING! The TO node is the same as the FROM node!", vbOKOnly);
            // Route and From stay, and so does state 2, so the user can pick another To node at
            // once.
            pick.to.clear();
        } else {
            // Built before the boxes are cleared, in the form ParseRouteList reads.
            outcome.addedLine = pick.route + ", " + pick.from + " - " + pick.to;
            clearBoxes();
            pick.state = 0;
        }
    }
    return outcome;
}

std::string TypedSection(MapPick& pick, std::string& lastToNode)
{
    const std::string line = pick.route + ", " + pick.from + " - " + pick.to;
    // Saved before the boxes are cleared, so the caller still has the node where this section
    // ended.
    lastToNode = pick.to;
    pick.route.clear();
    pick.from.clear();
    pick.to.clear();
    return line;
}

// Consumes the text from the front. For "A12, 1 - 2", a line break and "B3, 4 - 5", the first
// comma gives route A12, the first dash gives From 1, the line end gives To 2, and the rest starts
// at B3. A route may contain a dash, as it is cut off at the comma first, but a From node may not.
// Trailing text without a comma ends the loop and yields no section. Check `badLine` before using
// the result, which is also empty for a refused list.
std::vector<MapSection> ParseRouteList(const std::string& list, std::optional<std::string>& badLine)
{
    std::vector<MapSection> sections;
    badLine.reset();
    std::string rest = list;
    for (size_t comma = rest.find(','); comma != std::string::npos; comma = rest.find(',')) {
        MapSection section;
        section.route = Trim(rest.substr(0, comma));
        rest = Trim(rest.substr(comma + 1));
        const size_t dash = rest.find('-');
        const size_t lineEnd = rest.find('\r');
        if (dash == std::string::npos || (lineEnd != std::string::npos && lineEnd < dash)) {
            // Without its "-" the To node would be taken from a later line: refuse the list.
            const size_t lineStart = section.route.find_last_of('\n');
            // The comma search runs across line ends, so an earlier line without a comma is still
            // in front of the route; the part after the last line feed belongs to the line
            // reported.
            const std::string start =
                lineStart == std::string::npos ? section.route : section.route.substr(lineStart + 1);
            badLine = Trim(start) + ", " + Trim(rest.substr(0, lineEnd));
            return {};
        }
        section.from = Trim(rest.substr(0, dash));
        rest = Trim(rest.substr(dash + 1));
        const size_t cr = rest.find('\r');
        if (cr == std::string::npos) {
            section.to = Trim(rest);
            rest.clear();
        } else {
            section.to = Trim(rest.substr(0, cr));
            // Skips the carriage return and line feed. The size test gives an empty rest when
            // nothing follows and keeps substr from starting beyond the end.
            rest = cr + 2 < rest.size() ? Trim(rest.substr(cr + 2)) : std::string();
        }
        sections.push_back(section);
    }
    return sections;
}

// "7" becomes "007" and "12" becomes "012"; an empty code or one of three or more characters is
// returned unchanged.
std::string PadNodeCode(const std::string& node)
{
    if (node.size() == 1) return "00" + node;
    if (node.size() == 2) return "0" + node;
    return node;
}

MapRouteResult BuildRouteFromMapList(const std::string& list,
                                     const std::function<void(const std::string&, const std::string&)>& showLinks)
{
    const std::string text = Trim(list);
    if (text.empty()) return MapRouteResult::Nothing;
    // Kept before the list is checked, so the text outlives a refusal.
    gMapRouteList = text;

    std::optional<std::string> badLine;
    const std::vector<MapSection> sections = ParseRouteList(text, badLine);
    if (badLine) {
        MsgBox("WARNING!  The route list line \"" + *badLine + "\" has no \"-\" between its From and To nodes." +
                   vbCrLf + "Write each section as:  route, from - to",
               vbOKOnly | vbExclamation);
        return MapRouteResult::Stopped;
    }

    Records routes;
    StoreFile routeFile;
    try {
        routeFile = RouteListFile();
        routes = ReadStoreRecords(routeFile, kRouteListFields);
        // The contents are dropped: reading them now makes an unreadable file stop the build
        // before the present route is emptied.
        for (const StoreFile& file : {RouteLinkFile(), LinkListFile(), LinkPlanFile()}) ReadStoreBytes(file);
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return MapRouteResult::Stopped;
    }

    // From here on the old route is gone, and a stop leaves the sections built so far. Entry 0
    // stays, as links count from 1.
    gRouteHeader.NumLinks = 0;
    gRouteLinks.resize(1);
    for (size_t k = 0; k < sections.size(); ++k) {
        const MapSection& section = sections[k];
        const Record* found = nullptr;
        for (const Record& record : routes)
            if (EqualNoCase(Trim(FieldText(record, 1)), section.route)) {
                found = &record;
                break;
            }
        if (found == nullptr) {
            MsgBox("WARNING!  Route " + section.route + " does not exist!", vbOKOnly);
            return MapRouteResult::Stopped;
        }
        long linkCount = 0;
        try {
            linkCount = WholeNumberOf(routeFile, (*found)[2]);
        } catch (const DatabaseFileError& e) {
            ReportStoreError(e.what());
            return MapRouteResult::Stopped;
        }
        const std::string routeName = Trim(FieldText(*found, 2));
        // With several sections the first route's name stands, unless the header already had one.
        if (gRouteHeader.RouteName.empty()) gRouteHeader.RouteName = routeName;

        RouteLink fresh;
        fresh.SectionRouteNumber = section.route;
        fresh.SectionRouteName = routeName;
        fresh.SectionNumber = static_cast<int16_t>(k);
        // Cuts off anything beyond the counted links, so `fresh` lands right behind them: after 4
        // links the size is 5 and `fresh` gets index 5.
        gRouteLinks.resize(gRouteHeader.NumLinks + 1);
        gRouteLinks.push_back(fresh);
        if (!AppendStandardRoute(static_cast<int>(linkCount))) return MapRouteResult::Stopped;

        // Must follow AppendStandardRoute, since nothing else in this loop raises NumLinks; the
        // last link then belongs to the new section.
        gSelectedSection = JobRouteLink(gRouteHeader.NumLinks).SectionNumber;
        gShowSelectedSection = true;
        gSelectedSectionRoute = section.route;

        if (!SelectRoutePortion(section.route, PadNodeCode(section.from), PadNodeCode(section.to))) {
            const int answer = MsgBox("WARNING! The start or end node number is not valid for Route " + section.route +
                                          "." + vbCrLf + "Would you like to check the links for this route?",
                                      vbYesNo | vbExclamation);
            // `showLinks` may be empty, and calling an empty std::function would throw.
            if (answer == vbYes && showLinks)
                showLinks("   Links in Route: " + UCase(section.route), RouteLinksText(section.route));
            return MapRouteResult::Stopped;
        }
    }
    return MapRouteResult::Built;
}

std::string RouteLinksText(const std::string& routeNumber)
{
    std::string text;
    try {
        for (const Record& record : ReadStoreRecords(RouteLinkFile(), kRouteLinkFields)) {
            if (!EqualNoCase(FieldText(record, 1), routeNumber)) continue;
            const std::string link = FieldText(record, 3);
            // A route saved with the dummy link of the extra structures is read without it.
            if (IsAdhocLink(link)) continue;
            if (!text.empty()) text += vbCrLf;
            // Shows the first and last three characters: "001002" becomes "001 - 002".
            text += link.substr(0, 3) + " - " + (link.size() > 3 ? link.substr(link.size() - 3) : link);
        }
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
    }
    return text;
}

// Builds one flat list in route order: each link's name, followed by its structure numbers. A
// route that is not in the route list leaves the caption empty.
std::optional<RouteDetails> ReadRouteDetails(const std::string& routeNumber)
{
    RouteDetails details;
    try {
        const StoreFile routeFile = RouteListFile();
        const StoreFile listFile = LinkListFile();
        const Records routes = ReadStoreRecords(routeFile, kRouteListFields);
        const Records routeLinks = ReadStoreRecords(RouteLinkFile(), kRouteLinkFields);
        const Records linkList = ReadStoreRecords(listFile, kLinkListFields);
        const Records linkPlans = ReadStoreRecords(LinkPlanFile(), kLinkPlanFields);

        long routeLinkCount = 0;
        for (const Record& record : routes)
            if (EqualNoCase(Trim(FieldText(record, 1)), routeNumber)) {
                details.caption = "ROUTE " + routeNumber + ":  " + Trim(FieldText(record, 2));
                routeLinkCount = WholeNumberOf(routeFile, record[2]);
                break;
            }

        long linksFound = 0;
        for (const Record& routeLink : routeLinks) {
            if (EqualNoCase(FieldText(routeLink, 1), routeNumber)) {
                const std::string link = FieldText(routeLink, 3);
                for (const Record& listed : linkList) {
                    // A route saved with the dummy link of the extra structures is read without it.
                    if (IsAdhocLink(link)) break;
                    if (!EqualNoCase(FieldText(listed, 1), link)) continue;
                    const std::string name = FieldText(listed, 2);
                    details.entries.push_back(Trim(name).empty() ? "< This link has no name >" : name);
                    const long planCount = WholeNumberOf(listFile, listed[3]);
                    long added = 0;
                    for (const Record& plan : linkPlans) {
                        if (EqualNoCase(FieldText(plan, 1), link)) {
                            details.entries.push_back(FieldText(plan, 3));
                            ++added;
                        }
                        // Ends the scan once the link's own count is reached, so further plan
                        // records of that link are not shown.
                        if (added == planCount) break;
                    }
                    break;
                }
                // Counts links that gave no entries too, as the total is compared with the count
                // in the route list.
                ++linksFound;
            }
            if (linksFound == routeLinkCount) break;
        }
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return std::nullopt;
    }
    return details;
}

// Tells structure numbers from the link names in the same list by length: " ab12 " gives "AB12",
// while the text for a nameless link is longer than 7 characters and gives nothing.
std::optional<std::string> DetailsPlanNumber(const std::string& entry)
{
    const std::string number = UCase(Trim(entry));
    if (number.empty() || number.size() > 7) return std::nullopt;
    return number;
}

} // namespace orvex
