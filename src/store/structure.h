// The current structure ("plan"): one bridge, culvert or pipe at a time, held in
// program-wide records that the structure loader fills, the analysis reads and the
// structure forms edit in place. Lengths in metres, moments in kN.m, second moments of
// area in units of 10^6 mm4.
#pragma once

#include "platform/bounded_array.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex {

// General data of the structure (one row of the general structure file).
struct PlanHeader {
    std::string PlanNo; // empty after a load: the structure was not found
    std::string StructureName;
    std::string Location;
    std::string RoadNo;
    std::string RoadName;
    std::string DesignVehicle; // used when the structure has no capacities
    std::string DesignYear;
    int16_t NumSpans = 0;
    int16_t NumGroups = 0;
    std::string Span1Node;       // road node at the span-1 end
    int16_t TypeCW = 0;          // 0 undivided, 1 divided, 2 left only, 3 right only
    int16_t TypeGirder = 0;      // 1 beam, 2 truss, 3 slab, 4 box, 5 arch, 6 cable, 7 plank, 9 NT
    int16_t TypeMaterial = 0;    // 1 PSC, 2 RC, 3 steel, 4 timber, 5 masonry, 10 RC+steel
    int16_t TypeStructure = 0;   // 1 bridge, 2 culvert, 3 concrete pipe, 4 armco
    int16_t TypeSupport = 0;     // 1 simply supported, anything else continuous
    int16_t KFactorFlag = 0;     // 0 normal, 1 K-factor analysis, 2 and -2 two capacity sets
    int16_t TypeRestriction = 0; // forced: 0 none, 1 10 kph, 2 5 kph, 3 clearance only, 8 bypass, 9 no access
    double VertClearance = 0;    // m
    double BarrierWidth = 0;     // m
    double KerbWidth = 0;        // m
    std::string Comments;
    std::string Comments2; // with the legal-vehicle and exclude-factor markers taken out
    // The second comment as its file holds it, markers in place: the codes the checks read
    // from it ("*ExcludeVehFactor *R=500"), which Comments2 as shown and logged leaves out.
    // The text the read of the structures judged, never one with a cut that could join a
    // code's word to an "=" beyond it ("*V L*ExcludeVehFactor=1 =5").
    std::string Comments2Codes;
    double DesignVehFactor = 0;    // share of the design vehicle, 1.0 for the whole vehicle
    bool ExcludeVehFactor = false; // the vehicle reduction factor is not applied here
    std::string LegalVehicle;      // legal vehicle of the serviceability check; empty: none
    bool SecondSetPurpose = false; // True: second capacity set for the 5 kph check only
    bool TwoCapSets = false;       // only in the copy a result of the results review holds
    bool CheckWorkingStress = false;
    bool OneCapacitySet = false;
    double Skew = 0; // degrees

    bool operator==(const PlanHeader&) const = default;
};

// A run of equal spans.
struct SpanGroup {
    int16_t NumSpans = 0;
    double SpanLength = 0;     // m
    double GirderSpacing1 = 0; // m
    double GirderSpacing2 = 0; // m
    double KFactor = 0;
    std::string Notes; // span codes ("[B]", "[HL]", ...) and starred settings ("*E5=", ...)
    double DLA = 0;    // fraction; 0 when none is given

    bool operator==(const SpanGroup&) const = default;
};

// Moment capacities of a simply supported span group.
struct SSCapacity {
    double WorkingStress = 0;
    double Ultimate = 0;
    double Overload = 0; // 140% working stress

    bool operator==(const SSCapacity&) const = default;
};

// Second moments of area: "VAZ4.txt" holds mm4; the records, the forms, the reports and
// the beam solver's input work in units of this many mm4 (10^6 mm4).
inline constexpr double kMm4PerIxUnit = 1000000.0;

// One tenth-point section of a continuous span group.
struct ContCapacity {
    double Ix = 0; // 10^6 mm4 (the structure file holds mm4)
    double MwkMax = 0;
    double MwkMin = 0;
    double MuMax = 0;
    double MuMin = 0;
    double M140Max = 0;
    double M140Min = 0;

    bool operator==(const ContCapacity&) const = default;
};

// Comment and symmetry of a continuous span group.
struct SpanNote {
    std::string Text;
    std::string Comment;       // shear and reaction capacities ("*V=", "*R=", "*Rt=", ...)
    int16_t SymmetricTo = 0;   // the span this one repeats; 0 none
    int16_t SymmetryOrder = 0; // 1 the same order, 2 mirrored

    bool operator==(const SpanNote&) const = default;
};

// One row of the structure's distribution-factor table.
struct DistFactor {
    double AxleWidth = 0; // m
    int16_t NumTyres = 0;
    double DF1 = 0; // unrestricted speed
    double DF2 = 0; // 10 kph along the edge
    double DF3 = 0; // 5 kph down the centre

    bool operator==(const DistFactor&) const = default;
};

extern PlanHeader gPlan; // the current structure: the one loaded, shown or analysed
// Indexed by span group 0 to NumGroups; element 0 is never filled by the loader.
extern std::vector<SpanGroup> gSpanGroups;
// (group 0..NumGroups, capacity set 1..2)
extern BoundedArray<SSCapacity, 2> gSSCapacities;
// (group 0..NumGroups, section 1..11, capacity set 1..2); section k lies at (k - 1) tenths.
extern BoundedArray<ContCapacity, 3> gContCapacities;
// (group 0..NumGroups, capacity set 1..2)
extern BoundedArray<SpanNote, 2> gSpanNotes;
// Indexed 0 to the number of rows; element 0 stays empty.
extern std::vector<DistFactor> gPlanDFs;

// Structures that carry only the left or only the right carriageway, trimmed structure
// numbers from element 1 on; element 0 stays empty.
extern std::vector<std::string> gLeftCWPlans;
extern std::vector<std::string> gRightCWPlans;

// The structure loader's results and switches.
extern bool gLoadError;        // the last load failed and its error box was shown
extern bool gPlanDataOK;       // the last load found the rows the structure needs
extern bool gShowLoadProgress; // loads show their progress in the file-message window

// What the vehicle library forms open on, set by whoever opens them.
extern bool gNewDesignVehicle;     // the design vehicle editor opens for a new vehicle
extern bool gNewLegalVehicle;      // the legal vehicle editor opens for a new vehicle
extern std::string gDesignVehName; // the vehicle the load-ratio picker hands to the design
                                   // editor ("ADD VEHICLE" for a new one); empty otherwise
extern std::string gVehicleDBType; // "DESIGN" or "LEGAL": the library the delete dialog works on

// Puts the general data back to an empty structure (texts empty, DesignVehFactor 1.0,
// the four type codes 1, one capacity set, other numbers 0, other flags False) and
// empties the tables to group 0 alone. ExcludeVehFactor, LegalVehicle and TwoCapSets
// are left to their own writers.
void ResetPlanRecord();

} // namespace orvex
