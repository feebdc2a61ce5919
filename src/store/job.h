// The current job: one permit application for one Kavari vehicle over one route. These
// records live for the whole run of the program; every subsystem reads and writes them
// directly, and the stores map them to their files.
//
// Types follow the program's own: "integer" fields are 16-bit, Booleans are bool, reals
// are double. Arrays indexed from 1 keep an unused element 0.
#pragma once

#include "platform/bounded_array.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex {

// The route name of a job made of selected structures.
inline constexpr const char* kSelectedStructuresRoute = "Analysis of selected structures only";

// Who applies and for what (the job entry form's Job ID tab).
struct JobIdentification {
    std::string CompanyName;
    std::string RouteDescription;
    std::string KVVDescription; // the vehicle's name; emptied with the vehicle
    std::string KVNumber;       // key of every saved-application record
    // The job date. Cleared jobs get today's date and the job form puts in the text of
    // its date box; the stores write and read it as text, so it is kept as its text.
    std::string JobIDDate;
    std::string ApplicationNumber;
    std::string ProcessedBy;
    std::string JobIDComments;

    bool operator==(const JobIdentification&) const = default;
};

// A Kavari vehicle and its axle train. Axle i (from 1, the front axle) sits at index i
// of each axle array; element 0 is never filled by the stores. A vehicle without axles
// holds element 0 alone.
struct KVVehicle {
    std::string Name;
    std::string Number;                                        // key in the Kavari vehicle library
    double OverallWidth = 0;                                   // m
    double OverallHeight = 0;                                  // m
    int16_t NumberOfAxles = 0;                                 // 0: the job has no vehicle
    double GrossMass = 0;                                      // t, the sum of the axle loads
    double GrossWeight = 0;                                    // kN, gross mass x 9.8
    double OverallLength = 0;                                  // m, the sum of the axle spacings
    std::vector<double> AxleLoad = std::vector<double>(1);     // t
    std::vector<double> AxleSpacing = std::vector<double>(1);  // m, from the axle before
    std::vector<double> AxleWidth = std::vector<double>(1);    // m
    std::vector<double> ModifiedLoad = std::vector<double>(1); // t, width-modified load

    bool operator==(const KVVehicle&) const = default;
};

// What is wrong with a vehicle's axle train that no road vehicle can have: the first
// axle, front to back, whose load or spacing is below 0 (or, with `widthModifiedLoads`,
// the job analysing with them, whose width-modified load is), named with its value
// ("Axle 4 has a load of -12 t. ..."); empty when there is none. A load of 0 is an axle
// raised off the road and is kept.
std::string ImpossibleAxleText(const KVVehicle& vehicle, bool widthModifiedLoads);

// The job route as a whole.
struct RouteHeader {
    int16_t NumSections = 0; // rows of the job form's route grid
    int16_t NumLinks = 0;    // entries of gRouteLinks; 0: the job has no route
    std::string RouteNumber; // standard route number, "NA", or a network list name
    std::string RouteName;
    std::string ExtraRoadStart; // roads before the analysed route (not analysed)
    std::string ExtraRoadEnd;   // roads after it (not analysed)

    bool operator==(const RouteHeader&) const = default;
};

// One link of the job route, in travel order.
struct RouteLink {
    std::string LinkNumber; // start node (3 characters) + end node (3 characters)
    std::string FullName;
    std::string AbbrevName;
    int16_t NumStructures = 0;      // the structure numbers are in gLinkPlans
    std::string SectionRouteNumber; // standard route number, "L" + link number, or "N/A"
    std::string SectionRouteName;
    int16_t SectionNumber = 0; // route section, counted from 1 in travel order
    bool Included = false;     // between its section's chosen nodes and found in the link file
    // The link list did not hold the link when the route was read: its structures are
    // unknown, so the route cannot be assessed over it. Never saved: every read of the
    // route sets it afresh.
    bool NotInLinkList = false;

    bool operator==(const RouteLink&) const = default;
};

// The analysis options of the job (the job entry form's Analysis Options tab).
struct JobOptions {
    std::string ExtraStructures; // the ad-hoc structures added by hand, as the form shows them
    bool SpareFlag = false;      // reserved: only written and read back
    bool ApplyVehFactor = false; // apply VehReductionFactor
    bool ForwardPass = false;    // the vehicle travels the route forwards
    int16_t SpareCode = 0;       // reserved: 1 for a new application, otherwise only stored
    bool StopAtRestricted = false;
    double DFAxleWidth = 0;      // m; chooses a row of a structure's distribution factors
    int16_t MaxTyres = 0;        // tyres per axle; chooses a row likewise
    int16_t TravelDirection = 0; // 0 forward, 1 reverse, 2 both
    bool DefaultDFsOnly = false;
    bool UseReducedLoads = false; // analyse with ModifiedLoad instead of AxleLoad
    double ULF = 0;               // ultimate load factor
    double VehReductionFactor = 0;
    double WSF = 0; // working stress factor, percent

    bool operator==(const JobOptions&) const = default;
};

extern JobIdentification gJobID; // the current job: who applies and for what
extern KVVehicle gCurrentKVV;    // the job's vehicle
extern KVVehicle gPreviewKVV;    // a vehicle only being looked at
extern RouteHeader gRouteHeader;
// Indexed 0 to gRouteHeader.NumLinks; element 0 exists and stays empty.
extern std::vector<RouteLink> gRouteLinks;
// Structure numbers by route link (0 to NumLinks) and position on the link (0 to the
// largest NumStructures); link 0, position 0 and positions beyond a link's count stay empty.
extern BoundedArray<std::string, 2> gLinkPlans;
extern JobOptions gJobOptions;

// Job state.
extern bool gApplicationSaved;             // saved since last changed
extern bool gNewApplicationPending;        // start-up or a new application is in progress
extern bool gBlankMinute;                  // a blank minute is being written
extern bool gShowPlanNumbers;              // the route diagram shows structure numbers
extern std::string gMapRouteList;          // the route as picked on the maps, a line per section
extern std::string gLastApplicationNumber; // as "lastapplication.dat" last held it
extern std::string gNextApplicationNumber; // the KV number that follows it
// The engineer changed the job on its form (a box, a grid, a command of the form) since it
// was cleared, read or saved: a new job's typing counts before it reaches the records.
extern bool gJobFormEdited;

// Report switches (the results reports read them) and the count of the run under way.
extern bool gIncludeJobComments;    // the job's comments go into the minute and the all-bridges report
extern bool gIncludeTotalNumPlans;  // the minute ends with the number of structures assessed
extern int16_t gTotalPlansAssessed; // structures assessed so far by the run under way; kept beside its log

// Modes and hand-over variables of the windows that build routes and edit the libraries.
// Each is set by one command and read by the windows that follow it.
extern bool gStdRouteMode;           // the job form's Route tab builds a route for the route database
extern bool gEditStdRouteMode;       // a stored standard route is being edited
extern int16_t gRouteCreationChoice; // route creation chooser: 1 from links, 2 from maps, 0 cancelled
extern int16_t gInsertChoice;        // the insert chooser's answer
extern bool gLinkEditorMode;         // the link builder is open; the link list hands it its pick
extern int16_t gDbTableNo;           // structure table view: 1 general, 2 spans, 3 and 4 capacities
extern int16_t gRouteGridRow;        // the route grid's remembered current cell
extern int16_t gRouteGridCol;
extern std::string gNewUserName; // the user name the add-user dialog gives back

// The route diagram's one-section view: only the links of section gSelectedSection of the
// route numbered gSelectedSectionRoute are drawn.
extern bool gShowSelectedSection;
extern int16_t gSelectedSection;
extern std::string gSelectedSectionRoute;
// The structure form was opened from a route picture (its closing shows those forms again).
extern bool gPlanFromRoute;
// The key filters' standard sets, "abcdefghijklmnopqrstuvwxyz" and "1234567890".
extern std::string gLetters;
extern std::string gDigits;

} // namespace orvex
