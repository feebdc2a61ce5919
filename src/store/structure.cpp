/*
 * Holds the current structure's shared records and empties them together, so that no span,
 * capacity or factor row outlives the structure it belonged to.
 */
#include "store/structure.h"

namespace orvex {

PlanHeader gPlan;
std::vector<SpanGroup> gSpanGroups;
BoundedArray<SSCapacity, 2> gSSCapacities;
BoundedArray<ContCapacity, 3> gContCapacities;
BoundedArray<SpanNote, 2> gSpanNotes;
std::vector<DistFactor> gPlanDFs;

// Starts with the unused element 0, so real entries can be appended from 1.
std::vector<std::string> gLeftCWPlans(1);
std::vector<std::string> gRightCWPlans(1);

bool gLoadError = false;
bool gPlanDataOK = false;
bool gShowLoadProgress = false;
bool gNewDesignVehicle = false;
bool gNewLegalVehicle = false;
std::string gDesignVehName;
std::string gVehicleDBType;

void ResetPlanRecord()
{
    // Built apart from gPlan, whose three kept fields must be read before the assignment
    // overwrites them.
    PlanHeader reset;
    reset.DesignVehFactor = 1.0;
    reset.TypeGirder = 1;
    reset.TypeMaterial = 1;
    reset.TypeStructure = 1;
    reset.TypeSupport = 1;
    reset.OneCapacitySet = true;
    reset.ExcludeVehFactor = gPlan.ExcludeVehFactor;
    reset.LegalVehicle = gPlan.LegalVehicle;
    reset.TwoCapSets = gPlan.TwoCapSets;
    gPlan = reset;

    gSpanGroups.assign(1, SpanGroup{});
    // Inclusive bounds: 1 group x 11 sections x 2 sets gives 22 elements.
    gContCapacities.ReDim({{0, 0}, {1, 11}, {1, 2}});
    gSSCapacities.ReDim({{0, 0}, {1, 2}});
    gSpanNotes.ReDim({{0, 0}, {1, 2}});
    gPlanDFs.assign(1, DistFactor{});
}

} // namespace orvex
