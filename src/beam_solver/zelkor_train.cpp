// The equilibrium self-check, the axle train stepped along the beam and the envelopes.
#include "beam_solver/zelkor_state.h"

#include "beam_solver/zelkor.h"

#include "platform/record_file.h"

#include <cmath>

namespace orvex::zelkor {

namespace {
void FixedEndActions(SolverState& st, int span, double w1, double w2, double x1, double x2, int numLoads)
{
    if (st.gSpanSegments[span] == 1) CalcFixedEndPrismatic(st, span, w1, w2, x1, x2, numLoads);
    else CalcFixedEndVarying(st, span, w1, w2, x1, x2, numLoads);
}

void SolveLoadCase(SolverState& st)
{
    AssembleJointLoads(st);
    SolveJointDisplacements(st, 2 * st.gNumSupports, kBandWidth);
    CalcSpanResults(st);
}

bool RotationRestrainedForBalance(const SolverState& st, int support)
{
    const Support kind = st.gSupportType[support];
    return kind == Support::Fixed || (kind == Support::Spring && st.gRotSpring[support] < 0);
}
} // namespace

void CheckEquilibrium(SolverState& st)
{
    // A uniform load of 1 kN/m on every span: the reactions must balance its total and,
    // with the moments held by fixed supports, its moment about the left end of the beam.
    ClearPositionResults(st);
    double w = 0, mw = 0;
    for (int i = 1; i <= st.gNumSpans; ++i) {
        const double li = st.gSpanLength[i];
        w = w + li;
        mw = mw + li * (st.gSupportX[i] + li / 2);
        FixedEndActions(st, i, 1, 1, 0, li, 0);
    }
    SolveLoadCase(st);
    if (st.gSolverError != kDone) return;

    const auto& pv = st.gPointValues;
    double r = w - pv[st.FirstPoint(1)][kReaction];
    for (int i = 1; i <= st.gNumSpans; ++i) r = r - pv[st.LastPoint(i)][kReaction];
    double m = mw;
    for (int i = 1; i <= st.gNumSpans; ++i)
        m = m - pv[st.LastPoint(i)][kReaction] * (st.gSupportX[i] + st.gSpanLength[i]);
    for (int j = 1; j <= st.gNumSupports; ++j) {
        if (!RotationRestrainedForBalance(st, j)) continue;
        if (j == 1) {
            m = m + pv[st.FirstPoint(1)][kMoment];
        } else if (j == st.gNumSupports) {
            m = m - pv[st.LastPoint(st.gNumSpans)][kMoment];
        } else {
            m = m + pv[st.FirstPoint(j)][kMoment];
            m = m - pv[st.LastPoint(j - 1)][kMoment];
        }
    }
    // A residual that is not a number means a broken model as surely as a large one.
    const double force = std::fabs(r / w), moment = std::fabs(m / w);
    if (force > 0.1 || moment > 0.1 || !std::isfinite(force) || !std::isfinite(moment))
        SetSolverError(st, kErrorOutOfEquilibrium);
}

double VaryingDistributionFactor(const SolverState& st, int span, double x)
{
    int n = st.gNumVaryingDF[span];
    if (n <= 0) n = 1;
    const auto& px = st.gVaryingDFX[span];
    const auto& pf = st.gVaryingDF[span];
    int b = 2;
    for (int k = n; k >= 1; --k)
        if (x >= px[k]) {
            b = k + 1;
            break;
        }
    if (b < 2) b = 2;
    if (b > n) b = n;
    const int a = b - 1;
    // Entry 0 is the origin (0 m, factor 0): a single point interpolates from there.
    return pf[a] + (x - px[a]) / (px[b] - px[a]) * (pf[b] - pf[a]);
}

void UpdateEnvelope(SolverState& st)
{
    // A value that is not a finite number turns `check` into NaN (x - x is 0 for every
    // finite x), so one test after the loop finds it.
    double check = 0;
    for (int k = 1; k <= st.gNumResultPoints; ++k) {
        const auto& v = st.gPointValues[k];
        auto& env = st.gEnvelope[k];
        if (st.pointAtSpanEnd[k]) {
            // Moment, shear and support reaction.
            for (int q = 0; q < 3; ++q) {
                const double value = v[kMoment + q];
                check = check + (value - value);
                if (value >= env[kMaxMoment + 2 * q]) env[kMaxMoment + 2 * q] = value;
                if (value < env[kMinMoment + 2 * q]) env[kMinMoment + 2 * q] = value;
            }
        } else {
            // The moments and the shears just left and just right of the point.
            const double m1 = v[kMoment], m3 = v[kReaction], s2 = v[kShear], s4 = v[kShearRight];
            check = check + ((m1 - m1) + (m3 - m3) + (s2 - s2) + (s4 - s4));
            const double highM = m3 > m1 ? m3 : m1, lowM = m3 > m1 ? m1 : m3;
            const double highV = s4 > s2 ? s4 : s2, lowV = s4 > s2 ? s2 : s4;
            if (highM >= env[kMaxMoment]) env[kMaxMoment] = highM;
            if (lowM < env[kMinMoment]) env[kMinMoment] = lowM;
            if (highV >= env[kMaxShear]) env[kMaxShear] = highV;
            if (lowV < env[kMinShear]) env[kMinShear] = lowV;
        }
    }
    if (!(check == 0)) st.nonFiniteResult = true;
}

namespace {
// One position of the train: the factored loads of each span's axles, their fixed-end
// actions, the solution and the envelope update.
void AnalysePosition(SolverState& st)
{
    const int n = st.gNumAxles;
    ClearPositionResults(st);
    // The axles that follow one another on one span form that span's load group.
    for (int i = 1; i <= n;) {
        const int s = st.gAxleSpan[i];
        if (s == 0) {
            ++i;
            continue;
        }
        int m = 0;
        for (; i <= n && st.gAxleSpan[i] == s; ++i) {
            ++m;
            double load = st.gSpanLoadFactor[s] * st.gAxleLoad[i];
            st.gSpanAxleX[m] = st.gAxleXInSpan[i];
            if (st.gVaryingDFFlag != 0) load = load * VaryingDistributionFactor(st, s, st.gSpanAxleX[m]);
            st.gSpanAxleLoad[m] = load;
        }
        FixedEndActions(st, s, 0, 0, 0, 0, m);
    }
    SolveLoadCase(st);
    if (st.gSolverError != kDone) return;
    UpdateEnvelope(st);
    if (st.nonFiniteResult) SetSolverError(st, kErrorSingular);
}

// The span that carries an axle at x (0 <= x <= the beam's length): the first span whose
// right end is not before x, so an axle exactly over an interior support belongs to the
// span on its left. The search starts from `hint` (a neighbouring axle's span, or the
// first axle's span at the last position) instead of from the first span; the span
// ends never decrease, so it finds the same span as a scan from span 1.
int SpanOfAxle(const SolverState& st, double x, int hint)
{
    int s = hint;
    while (s > 1 && x <= st.gSupportX[s - 1] + st.gSpanLength[s - 1]) --s;
    while (!(x <= st.gSupportX[s] + st.gSpanLength[s])) ++s;
    return s;
}
} // namespace

void MoveAxleTrain(SolverState& st, RecordReader& in)
{
    // The axle arrays grow with the records actually read, so a count that the file
    // does not back up ends in a read error rather than an enormous allocation.
    const int n = st.gNumAxles;
    st.gAxleLoad.assign(1, 0.0);
    st.gAxleSpacing.assign(1, 0.0);
    for (int i = 1; i <= n; ++i) {
        st.gAxleLoad.push_back(in.Number());
        st.gAxleSpacing.push_back(in.Number());
    }
    st.gAxleX.assign(n + 1, 0.0);
    st.gAxleXInSpan.assign(n + 1, 0.0);
    st.gAxleSpan.assign(n + 1, 0);
    st.gSpanAxleX.assign(n + 1, 0.0);
    st.gSpanAxleLoad.assign(n + 1, 0.0);
    st.loadTimesB.assign(n + 1, 0.0);
    st.loadTimesA.assign(n + 1, 0.0);
    st.gTrainLength = 0;
    for (int i = 1; i <= n - 1; ++i) st.gTrainLength = st.gTrainLength + st.gAxleSpacing[i];
    const double beamLength = st.gSupportX[st.gNumSpans] + st.gSpanLength[st.gNumSpans];
    const double start = st.gSupportX[st.gStartSpan] + st.gStartX;
    const double finish = st.gSupportX[st.gFinishSpan] + st.gFinishX + st.gTrainLength;
    if (!std::isfinite(start) || !std::isfinite(finish)) {
        SetSolverError(st, kErrorSingular); // the stepping would never end
        return;
    }
    // An absurd model (an axle spacing of kilometres, a step of a fraction of a
    // micrometre) asks for billions of positions, which would run for days: refused as
    // a model that cannot be analysed. Real runs take a few hundred to a few thousand.
    const double passes = st.gTravelDirection == 1 ? 2.0 : 1.0;
    const double positions = passes * (std::fabs(finish - start) / st.gIncrement + 1.0);
    if (!(positions <= kMaxPositions) || !(positions * n <= kMaxAxlePositions)) {
        SetSolverError(st, kErrorSingular);
        return;
    }

    int firstAxleSpan = 1; // where the search for the first axle's span starts
    for (;;) {
        const bool reverse = st.gTravelDirection == 3;
        if (reverse) {
            // Mirror the vehicle: loads end for end, and the spacings over the first n - 1
            // so that every spacing stays between the same two axles.
            for (int i = 1, j = n; i < j; ++i, --j) SwapValues(st.gAxleLoad[i], st.gAxleLoad[j]);
            for (int i = 1, j = n - 1; i < j; ++i, --j) SwapValues(st.gAxleSpacing[i], st.gAxleSpacing[j]);
            st.gAxleX[1] = finish;
        } else {
            st.gAxleX[1] = start;
        }
        for (;;) {
            if (!reverse && st.gAxleX[1] > finish) break;
            if (reverse && st.gAxleX[1] < start) break;
            for (int i = 2; i <= n; ++i) st.gAxleX[i] = st.gAxleX[i - 1] - st.gAxleSpacing[i - 1];
            bool loaded = false;
            int hint = firstAxleSpan;
            for (int i = 1; i <= n; ++i) {
                const double x = st.gAxleX[i];
                st.gAxleSpan[i] = 0;
                if (x >= 0 && x <= beamLength) {
                    const int s = SpanOfAxle(st, x, hint);
                    st.gAxleSpan[i] = s;
                    st.gAxleXInSpan[i] = x - st.gSupportX[s];
                    if (i == 1) firstAxleSpan = s;
                    hint = s;
                    loaded = true;
                }
            }
            // With no axle on the beam every value is 0, which no envelope entry (a
            // maximum of at least 0, a minimum of at most 0) takes up: nothing to analyse.
            if (loaded) AnalysePosition(st);
            if (st.gSolverError != kDone) return;
            const double next = reverse ? st.gAxleX[1] - st.gIncrement : st.gAxleX[1] + st.gIncrement;
            if (next == st.gAxleX[1]) {
                SetSolverError(st, kErrorSingular); // a step too small to move the train
                return;
            }
            st.gAxleX[1] = next;
        }
        if (st.gTravelDirection != 1) break;
        st.gTravelDirection = 3;
    }
}

} // namespace orvex::zelkor
