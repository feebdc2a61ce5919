// The beam solver's working model. One object holds one analysis: the beam read from
// the input, its stiffness matrix and factor, the axle train, the values of the current
// load case and the envelopes. Arrays are numbered from 1 (entry 0 is never used), so
// the formulas read as the model is described: span k lies between support k and k + 1,
// support k owns degrees of freedom 2k - 1 (deflection) and 2k (rotation).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace orvex {
class RecordReader;
}

namespace orvex::zelkor {

constexpr int kMaxSpans = 20;
constexpr int kMaxSupports = kMaxSpans + 1;
constexpr int kMaxDof = 2 * kMaxSupports;
constexpr int kMaxResultPoints = 220;
constexpr int kMaxVaryingDF = 6;
constexpr int kSegments = 20;            // equal segments of a span's inertia profile
constexpr int kStations = kSegments + 1; // integration stations of a span
// The most train positions of a run (both directions together), and of positions times
// axles: far beyond any real structure and vehicle, well within seconds of work.
constexpr double kMaxPositions = 250000;
constexpr double kMaxAxlePositions = 10000000;
constexpr int kBandWidth = 4; // band entries per row of the stiffness matrix, diagonal included

// Error codes of the output's second record.
constexpr int kDone = 0;
constexpr int kNotPositiveDefinite = 99;
constexpr int kCannotAnalyse = 88;

// Support kinds; the input's one-letter code is compared exactly (case-sensitive).
enum class Support { Pinned, Hinge, FreeEnd, Spring, Fixed, Released, Other };
Support SupportKind(const std::string& code);

// Values of the current load case at a result point (columns of a row of gPointValues).
enum PointValue {
    kMoment = 1,     // bending moment
    kShear = 2,      // span end: shear; interior: shear just left of the point
    kReaction = 3,   // span end: support reaction; interior: moment just right of the point
    kShearRight = 4, // interior: shear just right of the point (on entry: the point loads on it)
};
// (At a span end the fourth value would be the end rotation and a fifth value the
// deflection; no caller reads either, so neither is formed.)

// Envelope entries of a result point.
enum EnvelopeValue { kMaxMoment = 1, kMinMoment, kMaxShear, kMinShear, kMaxReaction, kMinReaction };

struct SolverState {
    // --- The beam as read -------------------------------------------------------------
    std::array<std::string, 7> titles; // 1 to 6
    int outputFlag = 0;
    int gSolverError = 0;
    int gNumSpans = 0;
    int gNumSupports = 0;
    int gNumResultPoints = 0;
    // Span and support arrays hold one entry more than the model's limit: profile records
    // of the support after the last span are read (and ignored) like a span's.
    std::array<double, kMaxSpans + 2> gSpanLength{};
    std::array<int, kMaxSpans + 2> gSectionsPerSpan{};
    std::array<double, kMaxSupports + 2> gSupportX{};
    std::array<double, kMaxResultPoints + 1> gResultPointX{};
    std::array<double, kMaxSpans + 1> gSpanE{};
    std::array<Support, kMaxSupports + 1> gSupportType{};
    std::array<double, kMaxSupports + 1> gVertSpring{};
    std::array<double, kMaxSupports + 1> gRotSpring{};
    std::array<double, kMaxSpans + 1> gImpactPercent{};
    std::array<int, kMaxSpans + 1> gNumVaryingDF{};
    int gStartSpan = 0;
    double gStartX = 0;
    int gFinishSpan = 0;
    double gFinishX = 0;
    int gNumAxles = 0;
    int gTravelDirection = 0;
    double gIncrement = 0;
    double gLoadMultiplier = 0;
    int gVaryingDFFlag = 0;
    std::array<std::array<double, kMaxVaryingDF + 1>, kMaxSpans + 1> gVaryingDFX{};
    std::array<std::array<double, kMaxVaryingDF + 1>, kMaxSpans + 1> gVaryingDF{};
    std::array<double, kMaxSpans + 1> gSpanLoadFactor{};
    int gIntegrationPoints = kStations;

    // --- Stiffness model ----------------------------------------------------------------
    std::array<std::array<double, kSegments + 1>, kMaxSpans + 2> gSegmentI{};
    std::array<int, kMaxSpans + 2> gSpanSegments{};
    std::array<double, kMaxSpans + 1> gSpanK1{}, gSpanK2{}, gSpanK3{};
    // End shear per unit rotation of the left end (l) and of the right end (u), and per
    // unit relative deflection of the ends (t): (K1 + K2) / L, (K2 + K3) / L, (l + u) / L.
    std::array<double, kMaxSpans + 1> spanShearL{}, spanShearU{}, spanShearT{};
    std::array<std::array<double, kBandWidth + 1>, kMaxDof + 1> gStiffness{};
    std::array<std::array<double, 7>, kMaxSupports + 1> gReactionRow{};
    std::array<double, kMaxDof + 1> gJointLoad{};

    // --- Axle train ---------------------------------------------------------------------
    std::vector<double> gAxleLoad, gAxleSpacing, gAxleX, gAxleXInSpan;
    std::vector<int> gAxleSpan;
    std::vector<double> gSpanAxleX, gSpanAxleLoad; // the axles of the span being loaded
    double gTrainLength = 0;

    // --- One load case ------------------------------------------------------------------
    std::array<double, kMaxSpans + 1> gFixedEndMomentL{}, gFixedEndMomentR{};
    std::array<double, kMaxSpans + 1> gFixedEndForceL{}, gFixedEndForceR{};
    std::array<std::array<double, 5>, kMaxResultPoints + 1> gPointValues{};
    std::array<double, kStations + 1> gStationMoment{};
    double gIntSpanLength = 0;
    double gIntSegLength = 0;

    // Worked out once per run for the load cases: the distance of each result point and
    // of each integration station from its span's left and right support, and the
    // station's inertia; and per point load of the span being loaded, P x b and P x a.
    std::array<double, kMaxResultPoints + 1> pointX{}, pointToRightEnd{};
    std::array<bool, kMaxResultPoints + 1> pointAtSpanEnd{};
    std::array<std::array<double, kStations + 1>, kMaxSpans + 1> stationX{}, stationToRightEnd{}, stationI{};
    std::vector<double> loadTimesB, loadTimesA;

    // --- Envelopes ----------------------------------------------------------------------
    std::array<std::array<double, 7>, kMaxResultPoints + 1> gEnvelope{};
    bool nonFiniteResult = false; // some load case gave a value that is not a finite number

    // Result point rows of span s: FirstPoint(s) to FirstPoint(s) + gSectionsPerSpan(s) + 1.
    std::array<int, kMaxSpans + 2> firstPoint{};
    int FirstPoint(int span) const { return firstPoint[span]; }
    int LastPoint(int span) const { return firstPoint[span] + gSectionsPerSpan[span] + 1; }
};

// Output rounding: 100 times the value to the nearest whole number, a value exactly
// halfway going to the even one, in 64-bit integers (|100 x value| below 9.2e18).
long long RoundedHundredths(double value);
// An output value of `hundredths` / 100 in the write form (shortest general form):
// "812.4", "-0.05", "0", never "-0".
std::string HundredthsText(long long hundredths);

// Error kinds: what went wrong, each setting one of the error codes above.
inline constexpr int kErrorNotPositive = 1;      // an empty system or a pivot that is not positive (99)
inline constexpr int kErrorSingular = 2;         // a zero band width or a singular span (88)
inline constexpr int kErrorOutOfEquilibrium = 3; // a failed equilibrium self-check (88)
void SetSolverError(SolverState& st, int kind);

// Stiffness model and solution.
void ReadInertiaProfile(SolverState& st, RecordReader& in);
void CalcSpanStiffness(SolverState& st);
void AssembleStiffness(SolverState& st);
void FactoriseStiffness(SolverState& st, int n, int p);
void SolveJointDisplacements(SolverState& st, int n, int p);

// One load case.
void PrepareLoadGeometry(SolverState& st); // once the beam is read and checked
void ClearPositionResults(SolverState& st);
void CalcFixedEndPrismatic(SolverState& st, int span, double w1, double w2, double x1, double x2, int numLoads);
void CalcFixedEndVarying(SolverState& st, int span, double w1, double w2, double x1, double x2, int numLoads);
void AssembleJointLoads(SolverState& st);
void CalcSpanResults(SolverState& st);

// The self-check and the moving train.
void CheckEquilibrium(SolverState& st);
void MoveAxleTrain(SolverState& st, RecordReader& in);
double VaryingDistributionFactor(const SolverState& st, int span, double x);
void UpdateEnvelope(SolverState& st);

} // namespace orvex::zelkor
