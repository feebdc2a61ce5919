#include "results/travel_conditions.h"

#include "platform/record_file.h"
#include "platform/vb_format.h"
#include "results/section_results.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/job_route.h"
#include "store/settings.h"

#include <algorithm>
#include <limits>

namespace orvex {

namespace {

// A record's result code changes the governing code of its visit; true when it set it.
// The speed levels only ever raise it; an overload and the clearance, bypass, absolute
// and invalid-structure findings replace whatever came before, so the later one wins.
bool Govern(int& governing, int code)
{
    switch (code) {
    case 1:
    case 51:
    case 61:
        if (governing != 0) return false;
        governing = 1;
        return true;
    case 2:
    case 52:
    case 62:
        if (governing >= 2) return false;
        governing = 2;
        return true;
    case 3:
    case 53:
    case 63:
        if (governing >= 3) return false;
        governing = 3;
        return true;
    case 4:
    case 54:
    case 64: governing = 4; return true;
    case 10:
    case 11:
    case 18:
    case 19:
    case 21:
    case 22: governing = code; return true;
    default: return false;
    }
}

// The condition line of a listed structure; empty for a governing code that lists nothing
// (passed, bypassed, absolutely restricted or invalid structures).
std::string ConditionLine(int governing, const ResultRecord& last)
{
    switch (governing) {
    case 2: return "<dt>&nbsp;&nbsp;<strong>" + gDefaults.M2Label + " over</strong></dt>";
    case 3: {
        const std::string label = UCase(gDefaults.M3Label);
        if (label == "5 KPH CENTRE" || label == "5KPH CENTRE")
            return "<dt>&nbsp;&nbsp;<strong>5 kph down centreline over</strong></dt>";
        return "<dt>&nbsp;&nbsp;<strong>" + gDefaults.M3Label + " over</strong></dt>";
    }
    case 4: return "<dt>&nbsp;&nbsp;<strong>OVERLOAD: Not permitted over</strong></dt>";
    case 10:
        return "<dt>&nbsp;&nbsp;<strong>RESTRICTION: Vehicle exceeds overhead clearance of " +
               ShortestText(last.Plan.VertClearance) + " at</strong></dt>";
    case 11:
        return "<dt>&nbsp;&nbsp;<strong>RESTRICTION: Vehicle exceeds horizontal clearance of " +
               ShortestText(last.Plan.BarrierWidth) + " at</strong></dt>";
    default: return {};
    }
}

// The structure number at a route position as the analysis wrote it into the log:
// without line breaks, and (as the log reader keeps it) without outer blanks.
std::string VisitedStructure(int link, int position)
{
    std::string number = RouteLinkPlan(link, position);
    number.erase(std::remove_if(number.begin(), number.end(), [](char c) { return c == '\r' || c == '\n'; }),
                 number.end());
    return TrimSpacesAndTabs(number);
}

} // namespace

bool WriteConditionsOfTravel(TextFileWriter& page, bool firstTrip, SectionResults& results, int16_t& visitCounter)
{
    const int restricted =
        std::min<int>(results.mRestrictedCount, static_cast<int>(results.mRestrictedResults.size()) - 1);
    if (gBlankMinute || gRouteHeader.NumLinks == 0 || RouteStructureCount() == 0 || restricted <= 0) return false;

    std::string lastRoad;
    bool listed = false;
    if (firstTrip) visitCounter = 0;

    const bool forward = gJobOptions.ForwardPass;
    const bool returnTrip = gJobOptions.TravelDirection == 2 && !forward;
    const int16_t links = static_cast<int16_t>(RouteLinkCount());
    results.mLinkFrom = forward ? int16_t{1} : links;
    results.mLinkTo = forward ? links : int16_t{1};
    results.mLinkStep = forward ? 1 : -1;

    for (int i = results.mLinkFrom; forward ? i <= results.mLinkTo : i >= results.mLinkTo; i += results.mLinkStep) {
        const RouteLink& link = RouteLinkAt(i);
        if (link.NumStructures <= 0 || !link.Included) continue;
        results.mPlanFrom = forward ? int16_t{1} : link.NumStructures;
        results.mPlanTo = forward ? link.NumStructures : int16_t{1};
        results.mPlanStep = forward ? 1 : -1;

        for (int j = results.mPlanFrom; forward ? j <= results.mPlanTo : j >= results.mPlanTo; j += results.mPlanStep) {
            if (visitCounter == std::numeric_limits<int16_t>::max())
                throw TravelConditionsError("The route has more structure visits than the summary report can count (" +
                                            std::to_string(std::numeric_limits<int16_t>::max()) + ").");
            ++visitCounter;
            std::string structure = VisitedStructure(i, j);
            if (returnTrip) structure += "^";

            // The records of this visit: this structure, this visit number.
            int governingCode = 0;
            const ResultRecord* governing = nullptr;
            const ResultRecord* last = nullptr;
            for (int k = 1; k <= restricted; ++k) {
                const ResultRecord& record = results.mRestrictedResults[static_cast<size_t>(k)];
                if (record.PlanIndex != visitCounter || !EqualNoCase(TrimSpacesAndTabs(record.Plan.PlanNo), structure))
                    continue;
                if (Govern(governingCode, record.ResultCode)) governing = &record;
                last = &record;
            }
            if (governing == nullptr) continue;
            const std::string condition = ConditionLine(governingCode, *last);
            if (condition.empty() || TrimSpacesAndTabs(governing->Plan.PlanNo).empty()) continue;

            const PlanHeader& plan = governing->Plan;
            const std::string road = TrimSpacesAndTabs(plan.RoadName);
            if (road != lastRoad) {
                page.WriteLine("<dt><strong>" + plan.RoadName + " [" + plan.RoadNo + "]</strong></dt>");
                page.WriteLine("<br>");
                lastRoad = road;
            }
            page.WriteLine(condition);
            page.WriteLine("<dd>" + plan.StructureName + "&nbsp;[" + plan.PlanNo.substr(0, plan.PlanNo.find('^')) +
                           "]");
            page.WriteLine("<br>" + plan.Location + "</dd>");
            page.WriteLine("<br>");
            listed = true;
        }
    }
    return listed;
}

} // namespace orvex
