// Building the job route by pointing at scanned road maps.
//
// "Map Cross Reference Index.txt" (database folder, kept by hand) lists the hot spots of
// the map pictures: free text up to the first line holding "#MAP DATA", then records of
// seven items (map id, kind, value, left, right, top, bottom), the four edges fractions
// of the map window's drawing area. Kind "M" leads to the picture "Map-<value>.jpg",
// kind "R" is a standard route's number, anything else a road node.
//
// The route list is one section a line, "route, from - to", lines ended by CR LF.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvex {

inline constexpr const char* kMapIndexFileName = "Map Cross Reference Index.txt";
inline constexpr const char* kIndexMapId = "00";
// The map window's drawing area, in pixels; the map pictures are drawn to fill it.
inline constexpr int kMapAreaWidth = 960;
inline constexpr int kMapAreaHeight = 640;

struct MapHotSpot {
    std::string MapId;
    std::string Kind;
    std::string Value;
    double Left = 0;
    double Right = 0;
    double Top = 0;
    double Bottom = 0;
};

struct MapIndex {
    std::vector<MapHotSpot> spots; // in file order; empty after a failure
    bool failed = false;
    int goodRecords = 0; // records read before the failure
};

// Reads the index from the file's bytes.
MapIndex ParseMapIndex(const std::string& bytes);
// The syntax-error box's text for a failure after `goodRecords` records.
std::string MapIndexErrorMessage(int goodRecords);
// Reads the index of the database folder: a missing file is warned about naming its path
// and gives no hot spots, as does a blank database setting; a syntax error shows its box
// and gives none.
std::vector<MapHotSpot> LoadMapIndex();
// "<database folder>/Map-<id>.jpg", the folder resolved as every reader resolves it;
// throws EmptySettingError when no database folder is set.
std::string MapPicturePath(const std::string& mapId);
// The box when no database folder is set.
std::string NoMapFolderMessage();
// The picture of map `mapId` when it can be opened; otherwise the user has been told why
// (no database folder set, or "WARNING! File ... does not exist.") and there is none.
std::optional<std::string> MapPictureFile(const std::string& mapId);

// The first hot spot of picture `mapId` that holds (x, y) strictly inside, on a drawing
// area of `width` x `height` pixels (edges scaled in single precision); -1 for none.
int HitHotSpot(const std::vector<MapHotSpot>& spots, const std::string& mapId, int width, int height, double x,
               double y);
bool IsMapSpot(const MapHotSpot& spot);
bool IsRouteSpot(const MapHotSpot& spot);

// The three small boxes of the map window and the pick state: 0 nothing picked, 1 the
// next node sets the From node, 2 the next node completes the section.
struct MapPick {
    std::string route;
    std::string from;
    std::string to;
    int16_t state = 0;
};
struct PickOutcome {
    std::string addedLine;   // "route, from - to" to add to the list (no line break); empty: none
    bool focusRoute = false; // the focus goes to the route box
};
// A left click on a route number.
void PickRoute(MapPick& pick, const std::string& routeNumber);
// A left click on a node; warns when the To node equals the From node.
PickOutcome PickNode(MapPick& pick, const std::string& node);
// Enter in the To box: the section as typed, unchecked; the boxes empty, `lastToNode`
// keeps the To node.
std::string TypedSection(MapPick& pick, std::string& lastToNode);

struct MapSection {
    std::string route;
    std::string from;
    std::string to;
};
// The sections of a CR LF list; a line with a comma but no "-" after it on that line is
// returned in `badLine` and stops the parse.
std::vector<MapSection> ParseRouteList(const std::string& list, std::optional<std::string>& badLine);
// "1" -> "001", "23" -> "023"; longer codes as they are.
std::string PadNodeCode(const std::string& node);

enum class MapRouteResult { Nothing, Built, Stopped };
// OK of the map window: rebuilds the job route from the list, one standard route portion
// per section. `showLinks` (caption, text) shows the route's links when the engineer asks
// after a node failure. Stopped leaves the window open.
MapRouteResult BuildRouteFromMapList(const std::string& list,
                                     const std::function<void(const std::string&, const std::string&)>& showLinks);
// The links of standard route `routeNumber` as "aaa - bbb" lines, CR LF between them.
std::string RouteLinksText(const std::string& routeNumber);

struct RouteDetails {
    std::string caption;
    std::vector<std::string> entries; // link names, each followed by its structure numbers
};
// The links and structures of a standard route; nothing when a file cannot be read (the
// database error box has named it).
std::optional<RouteDetails> ReadRouteDetails(const std::string& routeNumber);
// The structure number a details entry stands for: trimmed, in capitals; nothing for a
// link name (longer than 7 characters) or an empty entry.
std::optional<std::string> DetailsPlanNumber(const std::string& entry);

} // namespace orvex
