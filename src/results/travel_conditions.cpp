#include "results/travel_conditions.h"

#include "analysis/analysis_log.h"
#include "platform/record_file.h"
#include "platform/vb_format.h"
#include "results/review_display.h"
#include "results/section_results.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/job_route.h"
#include "store/settings.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace orvex {

namespace {

// A record's result code changes the restriction level of its visit; true when it set it.
// The speed levels only ever raise it; an overload and the clearance and bypass findings
// replace whatever came before, so the later one wins. A structure closed to the vehicle
// or not assessed is told apart (below), so its record leaves the level as it is: a
// restriction found before or after it still shows.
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
    case 18: governing = code; return true;
    default: return false;
    }
}

constexpr int kBypassed = 18;
constexpr int kClosed = 19;

// The analysis gives the bypass code also to a structure that carries only the other
// carriageway on this trip; only its text tells it apart from a structure bypassed by its
// forced restriction. The vehicle never meets such a structure, so nothing names it.
bool OnTheOtherCarriageway(const ResultRecord& record)
{
    return record.ResultCode == kBypassed &&
           (record.Restriction == kLeftCarriagewayIgnored || record.Restriction == kRightCarriagewayIgnored);
}

// What the records of one structure visit say.
struct Visit {
    int governing = 0;                             // the restriction level
    const ResultRecord* governingRecord = nullptr; // the record that last set it
    const ResultRecord* last = nullptr;            // the last record of the visit (its clearances)
    const ResultRecord* closed = nullptr;          // the first record closing the structure
    const ResultRecord* notAssessed = nullptr;     // the first record of a check not done
    std::vector<std::string> reasons;              // why, each once, in the order of the records
    bool bypassed = false;                         // not on the vehicle's way on this trip
    bool analysedNotAssessed = false;              // a check not done, by the codes the analysis gave

    void Add(const ResultRecord& record)
    {
        if (!NotAssessedReason(record.CheckCode()).empty()) analysedNotAssessed = true;
        if (Govern(governing, record.ResultCode)) governingRecord = &record;
        last = &record;
        if (record.ResultCode == kBypassed) bypassed = true;
        if (record.ResultCode == kClosed && closed == nullptr) closed = &record;
        const std::string reason = NotAssessedReason(record.ResultCode);
        if (reason.empty()) return;
        if (notAssessed == nullptr) notAssessed = &record;
        if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end()) reasons.push_back(reason);
    }
};

// The condition line of a restriction level, set by `governing` (the record that last set
// it); empty for a level that lists nothing (passed structures, and those on the other
// carriageway). A structure the vehicle must bypass is told so in the words the
// structure panel gives its forced restriction.
std::string ConditionLine(int level, const ResultRecord& governing, const ResultRecord& last)
{
    switch (level) {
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
    case kBypassed:
        if (OnTheOtherCarriageway(governing)) return {};
        return "<dt>&nbsp;&nbsp;<strong>FORCED RESTRICTION: " + ForcedRestrictionWords(kForcedBypass) +
               "</strong></dt>";
    default: return {};
    }
}

// How a visit is listed: its condition lines and the record whose structure, road and
// location are written, or no lines. A structure closed to the vehicle is not permitted
// whatever else was found; a structure with a check not done is listed with the
// restriction the other checks gave (if any) and then what was not assessed, since the
// signed page must not read as a permit over a structure nobody assessed. A structure the
// vehicle does not use on this trip (the other carriageway, a bypass) is listed as neither;
// a bypass is named as a condition of its own.
struct Listing {
    std::vector<std::string> lines;
    const ResultRecord* record = nullptr;
    bool closedOrNotAssessed = false;
    bool notAssessed = false; // listed as not assessed
    bool bypassed = false;    // not on the vehicle's way on this trip
    bool bypassNamed = false; // listed as a structure the vehicle must bypass
    // The analysis could not check the structure (so its run did not count the visit),
    // whether or not a changed restriction has since taken it off the list.
    bool notAssessedByRun = false;
};

Listing ListingOf(const Visit& visit)
{
    Listing listing;
    listing.bypassed = visit.bypassed;
    const bool crossed = visit.closed == nullptr && !visit.bypassed;
    listing.notAssessedByRun = crossed && visit.analysedNotAssessed;
    if (visit.closed != nullptr && !visit.bypassed) {
        listing.lines.push_back("<dt>&nbsp;&nbsp;<strong>ABSOLUTE RESTRICTION: Not permitted over</strong></dt>");
        listing.record = visit.closed;
        listing.closedOrNotAssessed = true;
        return listing;
    }
    if (visit.governingRecord != nullptr) {
        std::string line = ConditionLine(visit.governing, *visit.governingRecord, *visit.last);
        if (!line.empty()) {
            listing.lines.push_back(std::move(line));
            listing.record = visit.governingRecord;
            listing.bypassNamed = visit.governing == kBypassed;
        }
    }
    if (visit.notAssessed != nullptr && !visit.bypassed) {
        std::string reasons;
        for (const std::string& reason : visit.reasons) reasons += (reasons.empty() ? "" : ", ") + reason;
        listing.lines.push_back("<dt>&nbsp;&nbsp;<strong>NOT ASSESSED (" + reasons + "):</strong></dt>");
        if (listing.record == nullptr) listing.record = visit.notAssessed;
        listing.closedOrNotAssessed = true;
        listing.notAssessed = true;
    }
    return listing;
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

// Walks the structure visits of one trip in travel order (the direction
// gJobOptions.ForwardPass holds) and hands the listing of each to `take`, listed or not.
template <typename Take>
void WalkTrip(bool firstTrip, SectionResults& results, int16_t& visitCounter, Take take)
{
    const int restricted =
        std::min<int>(results.mRestrictedCount, static_cast<int>(results.mRestrictedResults.size()) - 1);
    if (gBlankMinute || gRouteHeader.NumLinks == 0 || RouteStructureCount() == 0 ||
        (restricted <= 0 && results.mOtherErrors.empty()))
        return;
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

            // The records of this visit: this structure, this visit number. A link error
            // carries no visit number of its own; it belongs to the visit it was logged in.
            Visit visit;
            const auto belongs = [&](const ResultRecord& record) {
                const int32_t logged = record.PlanIndex != 0 ? record.PlanIndex : record.LoggedVisit;
                return logged == visitCounter && EqualNoCase(TrimSpacesAndTabs(record.Plan.PlanNo), structure);
            };
            for (int k = 1; k <= restricted; ++k) {
                const ResultRecord& record = results.mRestrictedResults[static_cast<size_t>(k)];
                if (belongs(record)) visit.Add(record);
            }
            for (const ResultRecord& record : results.mOtherErrors)
                if (belongs(record)) visit.Add(record);
            take(ListingOf(visit));
        }
    }
}

// Whether the page lists the visit: lines to write, and a structure to write them over.
bool Listed(const Listing& listing)
{
    return !listing.lines.empty() && !TrimSpacesAndTabs(listing.record->Plan.PlanNo).empty();
}

} // namespace

bool WriteConditionsOfTravel(TextFileWriter& page, bool firstTrip, SectionResults& results, int16_t& visitCounter)
{
    std::string lastRoad;
    bool listed = false;
    WalkTrip(firstTrip, results, visitCounter, [&](const Listing& listing) {
        if (!Listed(listing)) return;
        const PlanHeader& plan = listing.record->Plan;
        const std::string road = TrimSpacesAndTabs(plan.RoadName);
        if (road != lastRoad) {
            page.WriteLine("<dt><strong>" + plan.RoadName + " [" + plan.RoadNo + "]</strong></dt>");
            page.WriteLine("<br>");
            lastRoad = road;
        }
        for (const std::string& line : listing.lines) page.WriteLine(line);
        page.WriteLine("<dd>" + plan.StructureName + "&nbsp;[" + plan.PlanNo.substr(0, plan.PlanNo.find('^')) + "]");
        page.WriteLine("<br>" + plan.Location + "</dd>");
        page.WriteLine("<br>");
        listed = true;
    });
    return listed;
}

TripTally TallyTrip(bool firstTrip, SectionResults& results, int16_t& visitCounter)
{
    TripTally tally;
    WalkTrip(firstTrip, results, visitCounter, [&](const Listing& listing) {
        const bool listed = Listed(listing);
        if (listed && listing.closedOrNotAssessed) tally.closedOrNotAssessed = true;
        if (listed && listing.bypassNamed) tally.bypassNamed = true;
        if (listing.bypassed || (listed && listing.closedOrNotAssessed)) ++tally.notCounted;
        if (!listing.notAssessedByRun) return;
        ++tally.notAssessedByRun;
        if (!listing.notAssessed) ++tally.takenOffTheList;
    });
    return tally;
}

} // namespace orvex
