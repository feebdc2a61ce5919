// The working data and steps of one continuous check (Result::ContinuousBeamCheck): the
// solver output read back, the ultimate and serviceability passes over every tenth-point
// section, the shear and reaction checks of each span, and the envelope files.
#pragma once

#include "analysis/result.h"
#include "platform/bounded_array.h"
#include "store/comment_codes.h"

#include <string>
#include <vector>

namespace orvex::analysis_detail {

// What reading the solver output back found; a failure is also the code its log record carries.
inline constexpr int kSolverOutputRead = 0;
inline constexpr int kSolverOutputMissing = 30;    // logged as "ZELKOR2: No input data"
inline constexpr int kSolverCalculationError = 31; // logged as "ZELKOR2: Calculation error"

class ContinuousCheck {
public:
    explicit ContinuousCheck(Result& engine) : r(engine) {}
    void Run(int& PlanStatus);

private:
    // ---- Read-back -------------------------------------------------------------------
    // kSolverOutputRead, kSolverOutputMissing or kSolverCalculationError.
    int ReadSolverOutput();
    void ReportSolverFailure(int code, int& PlanStatus);

    // ---- Passes (false: the user chose "Quit Analysis") --------------------------------
    bool UltimatePass();
    bool ServiceabilityPass();
    void GirderSpacingStep(int span);
    // The Kavari vehicle's DLA of a span (its group's own, or the frequency curve's),
    // looked up once per check: every pass and capacity set uses the same.
    double SpanDLA(int span);
    bool CapacityCheck(int span, int section, int side);
    bool RatioCheck(int span, int section, int side);
    // Lanes, lane reduction factor and allowed ratio of a structure without capacities.
    void PrepareRatioCheck();
    double LaneReductionFactor();
    // The "SPAN GROUP" record and the prompt of a restricted section; false: quit.
    bool RestrictedRow(int span, const std::string& restriction);
    void StoreHead(int span, int section, int side, int code, const std::string& restriction, bool setOneToo);
    void StoreMoments(int span, int section, int side, double M1, double M2, double M3);
    void Overloaded(int code, const char* caption);

    // ---- Shears and reactions of a span (false: quit) ---------------------------------
    bool ShearsAndReactions(int span);
    bool CheckSpecifications(int span, const std::string& text);
    bool ShearCheck(int span, const CommentCode& item, double loadFactor);
    bool ReactionCheck(int span, const CommentCode& item, double loadFactor);
    // The capacity the second set's comment of the span gives for the same section or
    // support; `fallback` when it gives none.
    double SecondSetCapacity(int span, bool shear, int number, bool ultimate, double fallback) const;
    bool SpecificationRow(int span, int code, int section, double c, double E1, double E2, double E3, double c5,
                          const std::string& restriction);

    // ---- Envelope files -------------------------------------------------------------
    void WriteEnvelope(bool ultimate);
    void CopySolverOutput();

    Result& r;
    bool shearsRead = false;
    int set = 1;                // capacity set in force
    std::vector<int> spanOrder; // spans in the order the vehicle meets them
    std::vector<int> sectionOrder;
    // (span, section, side) envelope stores.
    BoundedArray<double, 3> storedM1, storedM2, storedM3;
    BoundedArray<std::string, 3> heads, setOneHeads;
    bool capacityFound = false;
    bool serviceStored = false;
    bool spanHasRow = false;
    double eqS = 0;              // equivalent girder spacing found last
    double S = 0;                // girder spacing of the span
    double DLA1 = 0;             // of the span
    std::vector<double> spanDLA; // by span; negative until looked up
    // Structure without capacities.
    int Ldv = 0;
    double Lkv = 0, LRFdv = 1, wsfRatio = 0;
    std::string eqMcap, eqM1, eqM2, eqM3;
    std::string solverOutput; // "ZELKOR.OUT" as read back
};

} // namespace orvex::analysis_detail
