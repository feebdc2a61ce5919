// One load case of the beam: the fixed-end actions of each loaded span, the joint loads,
// and after the solution the end forces of every span and the values at its result points.
#include "beam_solver/zelkor_state.h"

#include <cmath>

namespace orvex::zelkor {

void ClearPositionResults(SolverState& st)
{
    for (int k = 1; k <= st.gNumResultPoints; ++k)
        for (int c = 1; c <= 4; ++c) st.gPointValues[k][c] = 0;
    for (int s = 1; s <= st.gNumSpans; ++s) {
        st.gFixedEndMomentL[s] = 0;
        st.gFixedEndMomentR[s] = 0;
        st.gFixedEndForceL[s] = 0;
        st.gFixedEndForceR[s] = 0;
    }
    for (int d = 1; d <= 2 * st.gNumSupports; ++d) st.gJointLoad[d] = 0;
}

void PrepareLoadGeometry(SolverState& st)
{
    for (int span = 1; span <= st.gNumSpans; ++span) {
        const double length = st.gSpanLength[span];
        for (int row = st.FirstPoint(span); row <= st.LastPoint(span); ++row) {
            // The envelope treats a point at fraction exactly 0 or 1 as a span end.
            st.pointAtSpanEnd[row] = st.gResultPointX[row] == 0 || st.gResultPointX[row] == 1;
            st.pointX[row] = length * st.gResultPointX[row];
            st.pointToRightEnd[row] = length - st.pointX[row];
        }
        const double h = length / kSegments;
        const auto& seg = st.gSegmentI[span];
        for (int k = 1; k <= kStations; ++k) {
            st.stationX[span][k] = (k - 1) * h;
            st.stationToRightEnd[span][k] = length - st.stationX[span][k];
            // An interior station lies on the boundary of two segments: their mean.
            st.stationI[span][k] = k == 1 ? seg[1] : k == kStations ? seg[kSegments] : (seg[k - 1] + seg[k]) / 2;
        }
    }
}

namespace {

// The loads on one span: a linearly varying distributed load from x1 (intensity w1) to
// x2 (intensity w2) and the point loads gSpanAxleX/gSpanAxleLoad 1..n.
struct SpanLoads {
    double length, w1, w2, x1, x2;
    int numLoads;
    // Resultants: uniform part, triangular part, left reaction and total of the simple span.
    double d, wu, cu, rau, wt, ct, rat, ra, w;
    bool uniformPart, triangularPart; // taken into the moments and shears at all
    bool distributed;                 // either part
};

// The resultants, and per point load its products P x b and P x a (b = L - a), the
// first step of every formula that uses the load.
SpanLoads Resultants(SolverState& st, int span, double w1, double w2, double x1, double x2, int numLoads)
{
    SpanLoads r{};
    const double length = st.gSpanLength[span];
    r.length = length;
    r.w1 = w1;
    r.w2 = w2;
    r.x1 = x1;
    r.x2 = x2;
    r.numLoads = numLoads;
    r.d = x2 - x1;
    r.wu = w1 * r.d;
    r.cu = 0.5 * (x1 + x2);
    r.rau = r.wu * (length - r.cu) / length;
    r.wt = 0.5 * (w2 - w1) * r.d;
    r.ct = (x1 + 2 * x2) * 0.3333333;
    r.rat = r.wt * (length - r.ct) / length;
    r.ra = r.rau + r.rat;
    r.w = r.wu + r.wt;
    r.uniformPart = std::fabs(r.wu) >= 0.001;
    r.triangularPart = std::fabs(r.wt) >= 0.001;
    r.distributed = r.uniformPart || r.triangularPart;
    for (int j = 1; j <= numLoads; ++j) {
        const double p = st.gSpanAxleLoad[j];
        const double a = st.gSpanAxleX[j];
        st.loadTimesB[j] = p * (length - a);
        st.loadTimesA[j] = p * a;
        r.ra = r.ra + st.loadTimesB[j] / length;
        r.w = r.w + p;
    }
    return r;
}

// Simply supported moment of the distributed load at x.
double DistributedMoment(const SpanLoads& r, double x)
{
    double m = 0;
    if (r.uniformPart) {
        if (x <= r.x1) m = m + r.rau * x;
        else if (x <= r.x2) m = m + (r.rau * x - r.w1 * ((x - r.x1) * (x - r.x1)) / 2);
        else m = m + (r.rau * x - r.wu * (x - r.cu));
    }
    if (r.triangularPart) {
        if (x <= r.x1) {
            m = m + r.rat * x;
        } else if (x <= r.x2) {
            const double t = r.wt * ((x - r.x1) * (x - r.x1)) / (r.d * r.d);
            m = m + (r.rat * x - t * (x - r.x1) * 0.3333333);
        } else {
            m = m + (r.rat * x - r.wt * (x - r.ct));
        }
    }
    return m;
}

// Change of shear since the left end at x from the distributed load: minus what is passed.
double DistributedShearChange(const SpanLoads& r, double x)
{
    double v = 0;
    if (r.uniformPart) {
        if (x > r.x1 && x <= r.x2) v = v - r.w1 * (x - r.x1);
        else if (x > r.x2) v = v - r.wu;
    }
    if (r.triangularPart) {
        if (x > r.x1 && x <= r.x2) v = v - r.wt * ((x - r.x1) * (x - r.x1)) / (r.d * r.d);
        else if (x > r.x2) v = v - r.wt;
    }
    return v;
}

// Adds the fixed-end actions that end rotations thetaL, thetaR of the simply supported
// span imply, given the span's end stiffnesses (zero at a released end).
void AddFixedEndActions(SolverState& st, int span, const SpanLoads& r, double thetaL, double thetaR)
{
    const double mL = st.gSpanK1[span] * thetaL + st.gSpanK2[span] * thetaR;
    const double mR = st.gSpanK2[span] * thetaL + st.gSpanK3[span] * thetaR;
    const double delta = (mL + mR) / r.length;
    st.gFixedEndMomentL[span] += mL;
    st.gFixedEndMomentR[span] += mR;
    st.gFixedEndForceL[span] += r.ra + delta;
    st.gFixedEndForceR[span] += r.w - r.ra - delta;
}

// At every result point of the span: the simply supported moment M0, the change of shear
// since the left end (minus the loads passed; at the last point every load of the span)
// and, at an interior point, the point loads standing on it. A point load counts as not
// yet passed while it lies less than 1 mm before the point. (The deflection terms and
// end rotations of the simple span are not formed: no caller reads deflections or
// rotations at the result points.)
void AddResultPointStatics(SolverState& st, int span, const SpanLoads& r)
{
    const double length = r.length;
    const int first = st.FirstPoint(span);
    const int last = st.LastPoint(span);
    for (int row = first; row <= last; ++row) {
        const double x = st.pointX[row];
        const double toRightEnd = st.pointToRightEnd[row];
        const bool lastPoint = row == last;
        const bool interior = row != first && !lastPoint;
        auto& values = st.gPointValues[row];
        double m = r.distributed ? DistributedMoment(r, x) : 0;
        double v = r.distributed ? DistributedShearChange(r, x) : 0;
        for (int j = 1; j <= r.numLoads; ++j) {
            const double past = x - st.gSpanAxleX[j];
            if (past < 0.001) m = m + st.loadTimesB[j] * x / length;
            else m = m + st.loadTimesA[j] * toRightEnd / length;
            if (past >= 0.001 || lastPoint) v = v - st.gSpanAxleLoad[j];
            if (interior && std::fabs(past) < 0.001) values[kShearRight] += st.gSpanAxleLoad[j];
        }
        values[kMoment] += m;
        values[kShear] += v;
    }
}

} // namespace

void CalcFixedEndPrismatic(SolverState& st, int span, double w1, double w2, double x1, double x2, int numLoads)
{
    const SpanLoads r = Resultants(st, span, w1, w2, x1, x2, numLoads);
    const double length = r.length;
    const double ei = st.gSpanE[span] * st.gSegmentI[span][1];
    const double d = r.d;
    const double d2 = d * d;
    const double d3 = d * d * d;
    const double l2 = length * length;

    double thetaL = 0, thetaR = 0;
    // Without a distributed load (every train position) both parts add exactly zero.
    if (w1 != 0 || w2 != 0 || x1 != 0 || x2 != 0) {
        const double bu = length - r.cu;
        const double qu = (8 * (bu * bu * bu) - 2 * x2 * d2 + d3) / length;
        thetaL = thetaL + -(r.wu * (qu + 2 * d2) - 8 * r.rau * l2) / (48 * ei);
        thetaR = thetaR + -(r.wu * (qu - 24 * (bu * bu)) + 16 * r.rau * l2) / (48 * ei);
        const double bt = length - r.ct;
        const double qt = ((bt * bt * bt) - x2 * d2 / 6 + 17 * d3 / 270) / length;
        thetaL = thetaL + -(r.wt * (qt + d2 / 6) - r.rat * l2) / (6 * ei);
        thetaR = thetaR + -(r.wt * (qt - 3 * (bt * bt)) + 2 * r.rat * l2) / (6 * ei);
    }
    const double denominator = 6 * ei * length;
    for (int j = 1; j <= numLoads; ++j) {
        const double a = st.gSpanAxleX[j];
        const double b = length - a;
        thetaL = thetaL + st.loadTimesA[j] * b * (length + b) / denominator;
        thetaR = thetaR + -(st.loadTimesA[j] * b * (length + a)) / denominator;
    }
    AddFixedEndActions(st, span, r, thetaL, thetaR);
    AddResultPointStatics(st, span, r);
}

void CalcFixedEndVarying(SolverState& st, int span, double w1, double w2, double x1, double x2, int numLoads)
{
    const SpanLoads r = Resultants(st, span, w1, w2, x1, x2, numLoads);
    const double length = r.length;
    const double e = st.gSpanE[span];
    st.gIntSpanLength = length;
    st.gIntSegLength = length / kSegments;

    // Simpson's rule over the 21 stations for the end rotations of the simple span; a
    // point load counts as not yet passed at a station up to and including its own place.
    const auto& stationX = st.stationX[span];
    const auto& stationToRightEnd = st.stationToRightEnd[span];
    double sumL = 0, sumR = 0;
    for (int k = 1; k <= kStations; ++k) {
        const double xi = stationX[k];
        double m = r.distributed ? DistributedMoment(r, xi) : 0;
        for (int j = 1; j <= numLoads; ++j) {
            if (xi <= st.gSpanAxleX[j]) m = m + st.loadTimesB[j] * xi / length;
            else m = m + st.loadTimesA[j] * stationToRightEnd[k] / length;
        }
        st.gStationMoment[k] = m;
        const double f = m / st.stationI[span][k];
        const int weight = (k == 1 || k == kStations) ? 1 : k % 2 == 0 ? 4 : 2;
        sumL = sumL + weight * f * (kStations - k);
        sumR = sumR + weight * f * (k - 1);
    }
    const double coefficient = length / (3 * e * (kSegments * kSegments));
    const double thetaL = coefficient * sumL;
    const double thetaR = -coefficient * sumR;
    AddFixedEndActions(st, span, r, thetaL, thetaR);
    AddResultPointStatics(st, span, r);
}

void AssembleJointLoads(SolverState& st)
{
    const int n = st.gNumSupports;
    auto& load = st.gJointLoad;
    for (int j = 1; j <= n; ++j) {
        const Support kind = st.gSupportType[j];
        const bool moment =
            kind == Support::Pinned || kind == Support::Hinge || kind == Support::FreeEnd || kind == Support::Spring;
        const bool force = kind == Support::Hinge || kind == Support::FreeEnd || kind == Support::Spring;
        if (j == 1) {
            if (force) load[1] = st.gFixedEndForceL[1];
            if (moment) load[2] = st.gFixedEndMomentL[1];
        } else if (j < n) {
            if (force) load[2 * j - 1] = st.gFixedEndForceR[j - 1] + st.gFixedEndForceL[j];
            if (moment) load[2 * j] = st.gFixedEndMomentR[j - 1] + st.gFixedEndMomentL[j];
        } else {
            if (force) load[2 * n - 1] = st.gFixedEndForceR[n - 1];
            if (moment) load[2 * n] = st.gFixedEndMomentR[n - 1];
        }
    }
    // A negative spring value stands for a rigid restraint.
    for (int j = 1; j <= n; ++j) {
        if (st.gSupportType[j] != Support::Spring) continue;
        if (st.gRotSpring[j] < 0) load[2 * j] = 0;
        if (st.gVertSpring[j] < 0) load[2 * j - 1] = 0;
    }
}

void CalcSpanResults(SolverState& st)
{
    const auto& dsp = st.gJointLoad;
    for (int s = 1; s <= st.gNumSpans; ++s) {
        const double k1 = st.gSpanK1[s], k2 = st.gSpanK2[s], k3 = st.gSpanK3[s];
        const double l = st.spanShearL[s], u = st.spanShearU[s], t = st.spanShearT[s];
        const int vA = 2 * s - 1, rA = 2 * s, vB = 2 * s + 1, rB = 2 * s + 2;
        const double shearA = st.gFixedEndForceL[s] - (t * dsp[vA] + l * dsp[rA] - t * dsp[vB] + u * dsp[rB]);
        const double momentA = l * dsp[vA] + k1 * dsp[rA] - l * dsp[vB] + k2 * dsp[rB] - st.gFixedEndMomentL[s];
        const double momentB = st.gFixedEndMomentR[s] - (u * dsp[vA] + k2 * dsp[rA] - u * dsp[vB] + k3 * dsp[rB]);

        const int first = st.FirstPoint(s);
        const int last = st.LastPoint(s);
        auto& firstValues = st.gPointValues[first];
        firstValues[kMoment] = momentA + firstValues[kMoment];
        firstValues[kShear] = shearA + firstValues[kShear];
        firstValues[kReaction] = 0;
        const double momentRise = momentB - momentA;
        for (int row = first + 1; row <= last; ++row) {
            auto& values = st.gPointValues[row];
            const double momentX = momentA + momentRise * st.gResultPointX[row];
            values[kMoment] = momentX + values[kMoment];
            values[kShear] = shearA + values[kShear];
            if (row != last) {
                values[kReaction] = values[kMoment];
                values[kShearRight] = values[kShear] - values[kShearRight];
            } else {
                values[kReaction] = 0;
            }
        }
    }

    // Support reactions.
    const int dofs = 2 * st.gNumSupports;
    for (int j = 1; j <= st.gNumSupports; ++j) {
        const Support kind = st.gSupportType[j];
        double reaction;
        if (kind == Support::Hinge || kind == Support::FreeEnd) {
            reaction = 0;
        } else if (kind == Support::Spring && st.gVertSpring[j] >= 0) {
            reaction = 1000 * st.gVertSpring[j] * dsp[2 * j - 1];
        } else {
            double fixedEnd = 0;
            if (j >= 2 && j <= st.gNumSpans) fixedEnd = st.gFixedEndForceR[j - 1] + st.gFixedEndForceL[j];
            else if (j >= 2) fixedEnd = st.gFixedEndForceR[j - 1];
            else fixedEnd = st.gFixedEndForceL[j];
            double sum = 0;
            for (int k = 1; k <= 6; ++k) {
                const int dof = 2 * j - 4 + k;
                if (dof >= 1 && dof <= dofs) sum = sum + st.gReactionRow[j][k] * dsp[dof];
            }
            reaction = fixedEnd - sum;
        }
        if (j == 1) st.gPointValues[st.FirstPoint(1)][kReaction] = reaction;
        if (j >= 2) {
            st.gPointValues[st.LastPoint(j - 1)][kReaction] = reaction;
            if (j - 1 < st.gNumSpans) st.gPointValues[st.FirstPoint(j)][kReaction] = reaction;
        }
    }
}

} // namespace orvex::zelkor
