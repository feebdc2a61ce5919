// Ad-hoc structures: numbers analysed in addition to the route, kept on the dummy link
// "XXXYYY" (and its reverse "YYYXXX") of the link files and appended to the job route as
// a section of its own.
#pragma once

#include "store/links.h"
#include "store/routes.h"

#include <string>
#include <vector>

namespace orvex {

// Whether the job route ends with the dummy link.
bool RouteEndsWithAdhocLink();
// The list the route's dummy link holds ("66, 2033"), "" without one.
std::string CurrentAdhocList();

// The job form's extra-structures box and the job's options take `list`, so that a saved
// application keeps the list that was analysed.
void SetExtraStructures(const std::string& list);

// The box that refuses extra structures where the route cannot carry them, saying what to do
// instead: a job analysing a list of selected structures (its route the dummy link
// "999999"), and a standard route being built or edited for the route database, whose save
// would hand one job's list to every job that takes the route. Empty for any other job.
std::string ExtraStructuresRefusal();

// After a command that may have changed the job route, which stood as `before`: when it did,
// the job's extra structures follow it (FitExtraStructuresToRoute; a route built or edited in
// standard-route work is one for the route database), the job form shows the list the job
// now names and the route as it now stands, and a list taken off is named in a box and
// leaves the job unsaved. A command that changed nothing changes nothing here either.
void ExtraStructuresFollowRoute(const JobRouteState& before);

enum class AdhocResult { Accepted, Refused, Failed };
// OK of the dialog with the typed list and the list the route holds now (CurrentAdhocList).
// Accepted: the link files, the job route and the job form follow the list, and a changed
// list marks the job unsaved (an unchanged list writes nothing). Refused: a list where the
// route cannot carry one (ExtraStructuresRefusal), or numbers missing from the structure
// file, were reported; nothing changed. Failed: a file could not be read or written
// (reported); nothing changed.
AdhocResult ApplyAdhocList(const std::string& typed, const std::string& currentList);

} // namespace orvex
