// The summary report, called the minute: the permit document of one analysed
// application. The authority's heading lines, the KV and application numbers, the
// applicant, vehicle and route, whether the vehicle may use the route, the route with
// the roads at its ends, the conditions of travel of the outward and, for a two-way job,
// the return trip, and two boxes for the signatures of the engineers who assessed and
// checked it. It is written as "Restrictions.html" in the temporary-files folder,
// copied as KV<NUMBER>.html into the Reports folder of the database, and opened in the
// report editor, where the engineer edits and prints it.
#pragma once

#include <string>

namespace orvex {

class SectionResults;

// Writes, copies and opens the minute from the heading file, the job records and the
// restricted results of `results`. Every failure is reported in a box: one that stops
// the page leaves an older page as it was and opens nothing; a failed copy opens the
// fresh page from the temporary-files folder. Leaves RouteLink.SectionRouteName
// refreshed from the standard-route list, the results' count of structures assessed
// filled in from the route when the total line needs it and the run left none, and
// gJobOptions.ForwardPass True after a two-way job.
void PrintSummaryReport(SectionResults& results);

// A blank minute: the job entry form's fields into the job records, then the minute
// without any analysis result (its conditions always read "No restrictions apply").
void PrintBlankMinute();

// ---- Parts of the page, from the job records ------------------------------------------

// The name of the minute's copy: the KV number in capitals with "KV" in front unless it
// begins so, then ".html"; "/" and "\" become "_" so that the copy stays in its folder.
std::string MinuteCopyName(const std::string& kvNumber);

// The route line for the direction gJobOptions.ForwardPass holds.
std::string SummaryRouteLine();

// The road after the route (forwards): gRouteHeader.ExtraRoadEnd without its first
// part in square brackets.
std::string TrimmedEndRoad();

} // namespace orvex
