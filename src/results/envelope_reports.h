// The two moment-envelope pages of one continuous structure, written from the envelope
// files the analysis keeps in the temporary-files folder (names in store/envelope_files.h):
//
// - "UnfactoredMoments.html" from a solver output ("PN*.OUT": the Kavari vehicle's run,
//   its return pass "^", or the design- or legal-vehicle envelope "dv" / "lv"): the
//   largest and smallest moment, shear and reaction at the tenth points of every span,
//   as the solver gave them.
// - "FactoredMoments.html" from a factored envelope ("PN*.ENV": serviceability, or
//   ultimate with "u"; return pass "^"): the factored moments M1 to M3 of both signs
//   beside the section capacities and the restriction each section caused.
//
// The file is chosen by its name as the results window's file list shows it; the
// choice ignores letter case, the extension included. An empty name means that nothing
// is chosen, and nothing happens. A name that no envelope file of the folder carries, a
// file that cannot be read, and a file that is not a whole envelope (a span beyond the
// structure's spans, a short or missing block, a value that is no number, a solver
// output that holds no envelope because the solver failed) are reported in a box, and
// no page is written or opened. Otherwise the page is written whole and opened in the
// browser, replacing the page of an earlier call.
#pragma once

#include <string>

namespace orvex {

class SectionResults;

// The unfactored envelopes of the solver output `fileName`. Sets results.mFilePath to
// the chosen file's name as the folder spells it (empty when none is chosen).
// The structure number and name of the file go into gPlan.PlanNo and
// gPlan.StructureName, and the page shows them from there. When the file belongs to
// another structure than the one gPlan holds, the rest of the current-structure
// records is emptied first (and gPlanDataOK cleared), so that nothing can afterwards
// show that structure's data under this structure's number.
void PrintRawMoment(SectionResults& results, const std::string& fileName);

// The factored envelopes of the envelope file `fileName`. The notes "10 kph" and
// "5 kph" are shown as the window's names of those load levels (results.mM2Label and
// mM3Label). Reads gJobOptions.WSF and ApplyVehFactor; changes no shared record.
void PrintFactoredMoment(const SectionResults& results, const std::string& fileName);

} // namespace orvex
