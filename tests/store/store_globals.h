// Puts the program-wide records back to their start-up values, so that tests run in
// one process do not see each other's settings, rights or job.
#pragma once

#include "analysis/analysis_log.h"
#include "store/job.h"
#include "store/routes.h"
#include "store/saved_applications.h"
#include "store/security.h"
#include "store/settings.h"
#include "store/structure.h"
#include "store/vehicle_options.h"

namespace orvex::test {

// The list is kept by hand: a global that is not named here carries its value from one test into
// the next, so a new one needs its own line.
inline void ResetStoreGlobals()
{
    gSavedDefaults = {};
    // This wipes the data and temporary folders too, so a test has to set them after the reset,
    // not before it.
    gDefaults = {};
    ClearDefaultsReadStop();
    // The value and its flag go back together; a flag left true would present the 0 as a
    // resolution that had been set.
    gMapResolution = 0;
    gMapResolutionSet = false;
    gJobID = {};
    gCurrentKVV = {};
    gPreviewKVV = {};
    gRouteHeader = {};
    gRouteLinks.assign(1, RouteLink{});
    gLinkPlans.ReDim({{0, 0}, {0, 0}});
    ForgetLinksTakenAtBegin();
    ForgetSavedApplicationOfJob();
    gJobOptions = {};
    gVehicleOptionsGiven = {};
    gApplicationSaved = false;
    gJobFormEdited = false;
    gNewApplicationPending = false;
    gBlankMinute = false;
    gShowPlanNumbers = false;
    gMapRouteList.clear();
    gLastApplicationNumber.clear();
    ClearJobChangeMark();
    gNextApplicationNumber.clear();
    gIncludeJobComments = false;
    gIncludeTotalNumPlans = false;
    gTotalPlansAssessed = 0;
    gStdRouteMode = false;
    gEditStdRouteMode = false;
    gRouteCreationChoice = 0;
    gInsertChoice = 0;
    gLinkEditorMode = false;
    gDbTableNo = 0;
    gRouteGridRow = 0;
    gRouteGridCol = 0;
    gNewUserName.clear();
    gShowSelectedSection = false;
    gSelectedSection = 0;
    gSelectedSectionRoute.clear();
    gPlanFromRoute = false;
    // Unlike the other texts, these two do not start empty.
    gLetters = "abcdefghijklmnopqrstuvwxyz";
    gDigits = "1234567890";
    gAdminUserName.clear();
    gIsAdministrator = false;
    gEditPrivilege = false;
    gPlan = {};
    gSpanGroups.clear();
    // A new array drops the bounds along with the contents, so no group or set number of an
    // earlier structure stays valid.
    gSSCapacities = BoundedArray<SSCapacity, 2>{};
    gContCapacities = BoundedArray<ContCapacity, 3>{};
    gSpanNotes = BoundedArray<SpanNote, 2>{};
    gPlanDFs.clear();
    // One empty text holds place 0, because carriageway entries count from 1: a load finding 77L
    // and 80L leaves "", "77L", "80L".
    gLeftCWPlans.assign(1, std::string());
    gRightCWPlans.assign(1, std::string());
    gLoadError = false;
    gPlanDataOK = false;
    gShowLoadProgress = false;
    gNewDesignVehicle = false;
    gNewLegalVehicle = false;
    gDesignVehName.clear();
    gVehicleDBType.clear();
}

// The seven database base names that the settings reader always puts in.
inline void SetBaseNames(ProgramDefaults& d)
{
    // Base names only, without folder or extension; the other fields of d stay as the caller set
    // them.
    d.VehListFile = "KVV1";
    d.VehDataFile = "KVV2";
    d.VehAxleFile = "KVV3";
    d.RouteListFile = "KVR1";
    d.RouteLinkFile = "KVR2";
    d.LinkListFile = "KVL1";
    d.LinkPlanFile = "KVL2";
}

} // namespace orvex::test
