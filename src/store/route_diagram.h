// The route diagram: the job route drawn as a vertical strip, a road running down the
// picture with a box at every node, the node code to its left and the link's short name
// to its right, and, while structure numbers are shown, a red disc per structure. It
// scrolls by whole items through a scroll bar that the caller owns.
//
// The diagram draws on PictureCanvas (platform/picture_canvas.h), the calls a picture box
// offers, so it draws without a window.
#pragma once

#include "platform/picture_canvas.h"

namespace orvex {

// The four menu commands of the main window that a drawn route with links enables.
inline constexpr const char* kRouteDiagramMenus[] = {"mnuEditRoute", "mnuPrintBridgesOnRoute", "mnuPrintCurrentRoute",
                                                     "mnuPrintRouteData"};

// Draws the job route (gRouteHeader, gRouteLinks, gLinkPlans) from item `firstItem` (1:
// the top) on `picture`: the whole route's included links, or in the one-section view
// (gShowSelectedSection) every link of the selected section, whose route name then goes
// into the job form's route-name box. Every link counts two items (its start and end
// node) and, while gShowPlanNumbers is set, every structure one; the scroll bar's maximum
// becomes the number of items. Rows below the picture are counted but not drawn.
void DrawRoute(int firstItem, PictureCanvas& picture, DiagramScrollBar& scrollBar);

} // namespace orvex
