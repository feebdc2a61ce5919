// Two pages about the job route, written from the job records alone (no analysis is
// needed): "Route.html" with the route's sections, its links or its selected
// structures, and "BridgeNumbers.html" with the structures of every link, those that
// carry one carriageway only marked (L) or (R).
#pragma once

#include <cstdint>
#include <string>

namespace orvex {

// Route report: RouteReportType 1 the route summary (one row per route section), 2 the
// link table; a route of selected structures always gets its list of structures.
// Nothing happens without links and route heading; a route heading that is missing is
// asked for in a box and nothing is written.
void PrintReportRoute(int16_t RouteReportType);

// The structures of each included link. For a route of selected structures the route
// report's list of structures stands in for it.
void PrintBridgeNumbers();

// Appends "(L)" or "(R)" to the structure number `PlanNumb` when it carries only the
// left or only the right carriageway (any letter case), and then sets `CWplansOnRoute`.
void CheckCarriageway(std::string& PlanNumb, bool& CWplansOnRoute);

} // namespace orvex
