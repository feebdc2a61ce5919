// The conditions of travel: the body of the minute for one trip. Every structure that
// restricts the vehicle, is closed to it, must be bypassed or was not assessed is listed in
// the order the vehicle meets it, under the road that carries it, with the condition that
// applies. A structure's condition comes from the result codes of its visit alone (an
// override in the results window has already replaced them), never from restriction
// texts; only a structure on the other carriageway, which the analysis gives the bypass
// code too, is told apart by its text.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace orvex {

class SectionResults;
class TextFileWriter;

// The walk cannot go on (more structure visits than the 16-bit visit count can hold);
// the report that called it fails with this text.
class TravelConditionsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the conditions of one trip into the open page. The direction is the one
// gJobOptions.ForwardPass holds. `visitCounter` counts structure visits as the analysis
// log does: the first trip starts it at 0, the return trip goes on from there, so the
// caller keeps it between the two calls. Nothing in the results or the route changes,
// except the results window's loop bounds. True when a structure was listed.
bool WriteConditionsOfTravel(TextFileWriter& page, bool firstTrip, SectionResults& results, int16_t& visitCounter);

// What one trip lists of the structures the vehicle may not simply cross. Walks as the
// conditions do, with the same visit count, and writes nothing.
struct TripTally {
    // A structure closed to the vehicle (an absolute restriction) or one of which a check
    // could not be done (incomplete or invalid data, a missing design vehicle, a solver,
    // link or other error) is listed.
    bool closedOrNotAssessed = false;
    // A structure the vehicle must bypass (its forced restriction) is listed.
    bool bypassNamed = false;
    // Visits whose check the analysis could not do, as it logged them: its run left them
    // out of its count of structures assessed.
    int notAssessedByRun = 0;
    // Of those, the visits that a changed restriction has taken off the list: the engineer
    // has assessed them, and the total counts them again.
    int takenOffTheList = 0;
    // Visits the run leaves out of its count of structures assessed, as the trip's lines
    // now stand: bypassed, or listed as closed or as not assessed. A minute without the
    // run's count takes these from the visits the log holds.
    int notCounted = 0;
};
TripTally TallyTrip(bool firstTrip, SectionResults& results, int16_t& visitCounter);

} // namespace orvex
