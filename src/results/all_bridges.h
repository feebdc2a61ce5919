// "AllBridges.html": every structure of the job route, link by link in the order of
// travel, with its structure data, its check results and its restriction; or only the
// structures that carry a restriction. A job that travels both ways is reported twice:
// forwards, then in reverse under a "REVERSE DIRECTION" heading.
//
// Structure visits are matched with the results read from the analysis log by the
// structure number and the visit number, so two visits of one structure (two links,
// two passes) keep their own results.
#pragma once

namespace orvex {

class SectionResults;

// Writes the page from the result lists of `results` and the job's route records and
// opens it in the browser. `restrictedOnly`: only the structures with restricted
// results. `showNotes`: the state of the results window's check box " Show explanatory
// notes on bridge reports"; the explanatory notes close the page only when it is ticked.
//
// Sets the window's loop bounds (mLinkFrom to mPlanStep) as it goes; on a two-way job
// it sets gJobOptions.ForwardPass for each pass and leaves it True. Marks
// Plan.ExcludeVehFactor in the listed records whose structure excludes the vehicle
// reduction factor.
void PrintReportAllBridges(SectionResults& results, bool restrictedOnly, bool showNotes);

} // namespace orvex
