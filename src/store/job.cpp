#include "store/job.h"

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

} // namespace orvex
