// The simply supported check of one structure, span group by span group: the ultimate
// check, the serviceability check or the ratio check against the design vehicle, and
// the shear and reaction checks the notes ask for. One object serves one call of
// Result::SimpleAnalysis; nothing of it outlives the call but the run state it writes.
#pragma once

#include "analysis/result.h"
#include "analysis/simple_span.h"

#include <string>
#include <vector>

namespace orvex::analysis_detail {

// Where a span group's shear and reaction capacities are written.
enum class ShearSource { None, GroupNotes, StructureComments };

// Go on with the structure, or end its check (a quit at a prompt, no design vehicle).
enum class Flow { Go, EndStructure };

// The restriction of a check level: code 1 "OK" to 4 "Overloaded".
struct Restriction {
    int code = 4;
    std::string text;
};
Restriction RestrictionOfCode(int code);

// An element of a per-group table of the run state; 0 or "" beyond its end.
inline double At(const std::vector<double>& table, int index)
{
    return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : 0.0;
}
inline const std::string& At(const std::vector<std::string>& table, int index)
{
    static const std::string none;
    return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : none;
}

class SimpleSupportedCheck {
public:
    explicit SimpleSupportedCheck(Result& engine) : r(engine) {}
    void Run(int& PlanStatus);

private:
    Flow SpanGroup(int group, int& PlanStatus);
    void ChooseSpacingFor5kph();
    Flow UltimateCheck();
    Flow ServiceabilityCheck();
    // After a pass of a check: true when the check is done, false when it is to run its
    // pass again for capacity set 2 (the second set checked the same way as the first).
    bool SecondSetStep(double secondSetCapacity);
    Restriction MomentRestriction(double cap, double cap5, double M1, double M2, double M3) const;
    // Lays out the Kavari train for the group with the span code in force and finds its
    // largest moment, and its end shears when the group has capacities for them.
    void FindKavariEffects();

    // The ratio check against the structure's design vehicle (ratio_check.cpp).
    Flow RatioCheck(int& PlanStatus);
    // "No Design Vehicle Data", and the question whether to end the pass.
    Flow NoDesignVehicle(int& PlanStatus, const std::string& problem);
    void FindStructureWSF();

    // The shear and reaction checks of the group (simple_shear.cpp).
    Flow ShearAndReactionChecks();

    Result& r;

    // Per call.
    double eqS = 0;          // the equivalent girder spacing of the 5 kph check found last
    double structureWSF = 0; // the structure's own allowed ratio, percent; 0 for none

    // Per span group.
    int i = 0;
    double L = 0;
    double Mkv = 0; // 0 until found for the group
    double E = 0;   // equivalent girder spacing of the 5 kph check
    double K = 1;
    int set = 1; // capacity set in force
    ShearSource source = ShearSource::None;
    std::string spanCode; // of the ratio check: "B", "C", "R"; empty until it sets it
    SpanShears shears;
    bool shearsFound = false;
    double savedGirderSpacing = 0, savedE = 0; // of set 1 while set 2 is checked
};

} // namespace orvex::analysis_detail
