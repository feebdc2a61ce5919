#include "store/job.h"

#include "platform/vb_format.h"

namespace orvex {

namespace {
BoundedArray<std::string, 2> EmptyLinkPlans()
{
    BoundedArray<std::string, 2> plans;
    plans.ReDim({{0, 0}, {0, 0}});
    return plans;
}
} // namespace

JobIdentification gJobID;
KVVehicle gCurrentKVV;
KVVehicle gPreviewKVV;
RouteHeader gRouteHeader;
std::vector<RouteLink> gRouteLinks(1);
BoundedArray<std::string, 2> gLinkPlans = EmptyLinkPlans();
JobOptions gJobOptions;

bool gApplicationSaved = false;
bool gJobFormEdited = false;
bool gNewApplicationPending = false;
bool gBlankMinute = false;
bool gShowPlanNumbers = false;
std::string gMapRouteList;
std::string gLastApplicationNumber;
std::string gNextApplicationNumber;
bool gIncludeJobComments = false;
bool gIncludeTotalNumPlans = false;
int16_t gTotalPlansAssessed = 0;
bool gShowSelectedSection = false;
int16_t gSelectedSection = 0;
std::string gSelectedSectionRoute;
bool gPlanFromRoute = false;
std::string gLetters = "abcdefghijklmnopqrstuvwxyz";
std::string gDigits = "1234567890";

bool gStdRouteMode = false;
bool gEditStdRouteMode = false;
int16_t gRouteCreationChoice = 0;
int16_t gInsertChoice = 0;
bool gLinkEditorMode = false;
int16_t gDbTableNo = 0;
int16_t gRouteGridRow = 0;
int16_t gRouteGridCol = 0;
std::string gNewUserName;

std::string ImpossibleAxleText(const KVVehicle& vehicle, bool widthModifiedLoads)
{
    // A negative load pulls the span up and a negative spacing folds the train back over
    // itself: either gives moments the real vehicle never makes. Values that are not
    // numbers at all are refused with them.
    const auto below0 = [](double value) { return !(value >= 0); };
    for (int16_t axle = 1; axle <= vehicle.NumberOfAxles; ++axle) {
        const auto i = static_cast<size_t>(axle);
        const std::string name = "Axle " + std::to_string(axle);
        if (i < vehicle.AxleLoad.size() && below0(vehicle.AxleLoad[i]))
            return name + " has a load of " + ShortestText(vehicle.AxleLoad[i]) +
                   " t.  An axle load cannot be below 0 (a raised axle has a load of 0).";
        if (i < vehicle.AxleSpacing.size() && below0(vehicle.AxleSpacing[i]))
            return name + " has a spacing of " + ShortestText(vehicle.AxleSpacing[i]) +
                   " m.  An axle spacing cannot be below 0.";
        // Worked out with width factors that were not above 0 (a later change of the factors
        // reaches a load only when its axle is edited again).
        if (widthModifiedLoads && i < vehicle.ModifiedLoad.size() && below0(vehicle.ModifiedLoad[i]))
            return name + " has a width-modified load of " + ShortestText(vehicle.ModifiedLoad[i]) +
                   " t.  A width-modified load cannot be below 0: enter the axle's load again to work it out "
                   "with the width factors now set.";
    }
    return {};
}

} // namespace orvex
