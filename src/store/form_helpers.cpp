#include "store/form_helpers.h"

#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/job.h"

namespace orvex {

namespace {
void SwitchJobMenus(bool enabled)
{
    for (const NamedCaption& menu : kJobMenus) MainWindow().SetMenuEnabled(menu.name, enabled);
}

void SwitchRouteEntryButtons(bool enabled)
{
    for (const NamedCaption& button : kRouteEntryButtons) JobEntryForm().SetButtonEnabled(button.name, enabled);
}
} // namespace

void DisableResultMenus() { SwitchJobMenus(false); }
void EnableResultMenus() { SwitchJobMenus(true); }
void DisableRouteEntryButtons() { SwitchRouteEntryButtons(false); }
void EnableRouteEntryButtons() { SwitchRouteEntryButtons(true); }

void EnableRouteEditButtons()
{
    for (const RouteEditButton& button : kRouteEditButtons) {
        if (button.setsVisible) JobEntryForm().SetButtonVisible(button.name, button.visible);
        JobEntryForm().SetButtonEnabled(button.name, button.enabled);
    }
}

bool IsStructureListRoute(const std::string& routeNumber)
{
    return Contains(routeNumber, "PBS-") || routeNumber == "NA";
}

void JobRouteButtons()
{
    EnableRouteEditButtons();
    JobEntryForm().SetButtonEnabled("cmdSaveToDatabase", false);
    const bool structureList = IsStructureListRoute(gRouteHeader.RouteNumber);
    if (structureList) DisableRouteEntryButtons();
    else EnableRouteEntryButtons();
    // A list of structures has no route number to type; any other route has one.
    JobEntryForm().SetButtonEnabled("txtRouteNumber", !structureList);
}

void LeaveStandardRouteModes()
{
    gStdRouteMode = false;
    gEditStdRouteMode = false;
    // The route list a route built on the maps left is not this job's: the maps start afresh,
    // and the job's working copy is not noted as a route generated from maps.
    gMapRouteList.clear();
    JobRouteButtons();
}

} // namespace orvex
