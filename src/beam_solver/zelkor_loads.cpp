// One load case of the beam: the fixed-end actions of each loaded span, the joint loads,
// and after the solution the end forces of every span and the values at its result points.
#include "beam_solver/zelkor_state.h"

#include <cmath>

namespace orvex::zelkor {

void ClearPositionResults(SolverState& st)
{
    for (int k = 1; k <= st.gNumResultPoints; ++k)
        for (int c = 1; c <= 5; ++c) st.gPointValues[k][c] = 0;
    for (int s = 1; s <= st.gNumSpans; ++s) {
        st.gSSRotationL[s] = 0;
        st.gSSRotationR[s] = 0;
        st.gFixedEndMomentL[s] = 0;
        st.gFixedEndMomentR[s] = 0;
        st.gFixedEndForceL[s] = 0;
        st.gFixedEndForceR[s] = 0;
    }
    for (int d = 1; d <= 2 * st.gNumSupports; ++d) st.gJointLoad[d] = 0;
}

namespace {

// The loads on one span: a linearly varying distributed load from x1 (intensity w1) to
// x2 (intensity w2) and the point loads gSpanAxleX/gSpanAxleLoad 1..n.
struct SpanLoads {
    double length, w1, w2, x1, x2;
    int numLoads;
    // Resultants: uniform part, triangular part, left reaction and total of the simple span.
    double d, wu, cu, rau, wt, ct, rat, ra, w;
};

SpanLoads Resultants(const SolverState& st, int span, double w1, double w2, double x1, double x2, int numLoads)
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
    for (int j = 1; j <= numLoads; ++j) {
        const double p = st.gSpanAxleLoad[j];
        const double b = length - st.gSpanAxleX[j];
        r.ra = r.ra + p * b / length;
        r.w = r.w + p;
    }
    return r;
}

// Whether a point load at a counts as not yet passed at x: at the result points a load
// less than 1 mm before the point still counts as on it; at the integration stations the
// comparison is exact.
enum class PassRule { ResultPoint, Station };

// Simply supported moment at x.
double SimpleMoment(const SolverState& st, const SpanLoads& r, double x, PassRule rule)
{
    const double length = r.length;
    double m = 0;
    if (std::fabs(r.wu) >= 0.001) {
        if (x <= r.x1)
            m = m + r.rau * x;
        else if (x <= r.x2)
            m = m + (r.rau * x - r.w1 * ((x - r.x1) * (x - r.x1)) / 2);
        else
            m = m + (r.rau * x - r.wu * (x - r.cu));
    }
    if (std::fabs(r.wt) >= 0.001) {
        if (x <= r.x1) {
            m = m + r.rat * x;
        } else if (x <= r.x2) {
            const double t = r.wt * ((x - r.x1) * (x - r.x1)) / (r.d * r.d);
            m = m + (r.rat * x - t * (x - r.x1) * 0.3333333);
        } else {
            m = m + (r.rat * x - r.wt * (x - r.ct));
        }
    }
    for (int j = 1; j <= r.numLoads; ++j) {
        const double p = st.gSpanAxleLoad[j];
        const double a = st.gSpanAxleX[j];
        const bool notPassed = rule == PassRule::Station ? x <= a : x - a < 0.001;
        if (notPassed)
            m = m + p * (length - a) * x / length;
        else
            m = m + p * a * (length - x) / length;
    }
    return m;
}

// Change of shear since the left end at x: minus the loads already passed; at the span's
// last point every load of the span.
double ShearChange(const SolverState& st, const SpanLoads& r, double x, bool lastPoint)
{
    double v = 0;
    if (std::fabs(r.wu) >= 0.001) {
        if (x > r.x1 && x <= r.x2)
            v = v - r.w1 * (x - r.x1);
        else if (x > r.x2)
            v = v - r.wu;
    }
    if (std::fabs(r.wt) >= 0.001) {
        if (x > r.x1 && x <= r.x2)
            v = v - r.wt * ((x - r.x1) * (x - r.x1)) / (r.d * r.d);
        else if (x > r.x2)
            v = v - r.wt;
    }
    for (int j = 1; j <= r.numLoads; ++j)
        if (x - st.gSpanAxleX[j] >= 0.001 || lastPoint) v = v - st.gSpanAxleLoad[j];
    return v;
}

// Adds the fixed-end actions that end rotations thetaL, thetaR of the simply supported
// span imply, given the span's end stiffnesses (zero at a released end).
void AddFixedEndActions(SolverState& st, int span, const SpanLoads& r, double thetaL, double thetaR)
{
    const double mL = st.gSpanK1[span] * thetaL + st.gSpanK2[span] * thetaR;
    const double mR = st.gSpanK2[span] * thetaL + st.gSpanK3[span] * thetaR;
    const double delta = (mL + mR) / r.length;
    st.gSSRotationL[span] += thetaL;
    st.gSSRotationR[span] += thetaR;
    st.gFixedEndMomentL[span] += mL;
    st.gFixedEndMomentR[span] += mR;
    st.gFixedEndForceL[span] += r.ra + delta;
    st.gFixedEndForceR[span] += r.w - r.ra - delta;
}

// Moment, shear change and the point loads standing on an interior point.
void AddPointStatics(SolverState& st, const SpanLoads& r, int row, double x, bool lastPoint, bool firstPoint,
                     double moment)
{
    auto& values = st.gPointValues[row];
    values[kMoment] += moment;
    values[kShear] += ShearChange(st, r, x, lastPoint);
    if (!firstPoint && !lastPoint)
        for (int j = 1; j <= r.numLoads; ++j)
            if (std::fabs(x - st.gSpanAxleX[j]) < 0.001) values[kRotationOrShearRight] += st.gSpanAxleLoad[j];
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
    const double bu = length - r.cu;
    const double qu = (8 * (bu * bu * bu) - 2 * x2 * d2 + d3) / length;
    thetaL = thetaL + -(r.wu * (qu + 2 * d2) - 8 * r.rau * l2) / (48 * ei);
    thetaR = thetaR + -(r.wu * (qu - 24 * (bu * bu)) + 16 * r.rau * l2) / (48 * ei);
    const double bt = length - r.ct;
    const double qt = ((bt * bt * bt) - x2 * d2 / 6 + 17 * d3 / 270) / length;
    thetaL = thetaL + -(r.wt * (qt + d2 / 6) - r.rat * l2) / (6 * ei);
    thetaR = thetaR + -(r.wt * (qt - 3 * (bt * bt)) + 2 * r.rat * l2) / (6 * ei);
    const double denominator = 6 * ei * length;
    for (int j = 1; j <= numLoads; ++j) {
        const double p = st.gSpanAxleLoad[j];
        const double a = st.gSpanAxleX[j];
        const double b = length - a;
        thetaL = thetaL + p * a * b * (length + b) / denominator;
        thetaR = thetaR + -(p * a * b * (length + a)) / denominator;
    }
    AddFixedEndActions(st, span, r, thetaL, thetaR);

    const int first = st.FirstPoint(span);
    const int last = st.LastPoint(span);
    for (int row = first; row <= last; ++row) {
        const double x = length * st.gResultPointX[row];
        const bool lastPoint = row == last;
        AddPointStatics(st, r, row, x, lastPoint, row == first, SimpleMoment(st, r, x, PassRule::ResultPoint));
        if (lastPoint) st.gPointValues[row][kRotationOrShearRight] += thetaR - thetaL;
        // Simply supported deflection less thetaL * x, for the point loads.
        double term = 0;
        for (int j = 1; j <= numLoads; ++j) {
            const double p = st.gSpanAxleLoad[j];
            const double a = st.gSpanAxleX[j];
            const double b = length - a;
            const double thetaLP = p * a * b * (length + b) / denominator;
            if (x - a < 0.001)
                term = term + (p * b * x * (l2 - b * b - x * x) / denominator - thetaLP * x);
            else
                term = term + (p * a * (length - x) * (l2 - a * a - (length - x) * (length - x)) / denominator -
                               thetaLP * x);
        }
        st.gPointValues[row][kDeflection] += term;
    }
}

void CalcFixedEndVarying(SolverState& st, int span, double w1, double w2, double x1, double x2, int numLoads)
{
    const SpanLoads r = Resultants(st, span, w1, w2, x1, x2, numLoads);
    const double length = r.length;
    const double e = st.gSpanE[span];
    const auto& seg = st.gSegmentI[span];
    st.gIntSpanLength = length;
    st.gIntSegLength = length / kSegments;
    const double h = st.gIntSegLength;

    // Simpson's rule over the 21 stations for the end rotations of the simple span.
    std::array<double, kStations + 1> stationI{}, f{};
    double sumL = 0, sumR = 0;
    for (int k = 1; k <= kStations; ++k) {
        st.gStationMoment[k] = SimpleMoment(st, r, (k - 1) * h, PassRule::Station);
        stationI[k] = k == 1 ? seg[1] : k == kStations ? seg[kSegments] : (seg[k - 1] + seg[k]) / 2;
        f[k] = st.gStationMoment[k] / stationI[k];
        const int weight = (k == 1 || k == kStations) ? 1 : k % 2 == 0 ? 4 : 2;
        sumL = sumL + weight * f[k] * (kStations - k);
        sumR = sumR + weight * f[k] * (k - 1);
    }
    const double coefficient = length / (3 * e * (kSegments * kSegments));
    const double thetaL = coefficient * sumL;
    const double thetaR = -coefficient * sumR;
    AddFixedEndActions(st, span, r, thetaL, thetaR);

    const int first = st.FirstPoint(span);
    const int last = st.LastPoint(span);
    for (int row = first; row <= last; ++row) {
        const double fraction = st.gResultPointX[row];
        const double x = length * fraction;
        const bool lastPoint = row == last;
        const double moment = SimpleMoment(st, r, x, PassRule::ResultPoint);
        AddPointStatics(st, r, row, x, lastPoint, row == first, moment);

        // Deflection term by integration: Simpson from station 1 to the odd station g
        // nearest the point, a trapezoid from there to the point.
        const int g = 2 * static_cast<int>(std::floor(fraction * 10 + 0.5)) + 1;
        st.gIntPoint = g;
        const double ePiece = x - (g - 1) * h;
        double pointI, stationGI;
        if (g == kStations) {
            pointI = seg[kSegments];
            stationGI = seg[kSegments];
        } else {
            const double q = fraction * 20 + 1;
            const int s = static_cast<int>(std::floor(q + 0.001));
            pointI = q - std::floor(q + 0.001) < 0.001 ? (seg[s] + seg[s - 1]) / 2 : seg[s];
            stationGI = stationI[g];
        }
        const double fx = moment / pointI;
        const double fg = st.gStationMoment[g] / stationGI;
        double area = 0, areaMoment = 0;
        if (std::fabs(fx + fg) > 0.001) {
            area = (fx + fg) * ePiece / 2;
            const double c = (ePiece / 3) * (fx + 2 * fg) / (fx + fg);
            areaMoment = area * c;
        }
        double simpson = 0, simpsonMoment = 0;
        if (g >= 2) {
            double sum = 0, sumMoment = 0;
            for (int k = 1; k <= g; ++k) {
                const int weight = (k == 1 || k == g) ? 1 : k % 2 == 0 ? 4 : 2;
                sum = sum + weight * f[k];
                sumMoment = sumMoment + weight * f[k] * (x - (k - 1) * h);
            }
            simpson = (h / 3) * sum;
            simpsonMoment = (h / 3) * sumMoment;
        }
        const double rotationChange = -(simpson + area) / e;
        st.gPointValues[row][kDeflection] += -(simpsonMoment + areaMoment) / e;
        if (lastPoint) st.gPointValues[row][kRotationOrShearRight] += rotationChange;
    }
}

void AssembleJointLoads(SolverState& st)
{
    const int n = st.gNumSupports;
    auto& load = st.gJointLoad;
    for (int j = 1; j <= n; ++j) {
        const Support kind = st.gSupportType[j];
        const bool moment = kind == Support::Pinned || kind == Support::Hinge || kind == Support::FreeEnd ||
                            kind == Support::Spring;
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
        const double length = st.gSpanLength[s];
        const double e = st.gSpanE[s];
        const int n = st.gSpanSegments[s];
        const double k1 = st.gSpanK1[s], k2 = st.gSpanK2[s], k3 = st.gSpanK3[s];
        const double l = (k1 + k2) / length;
        const double u = (k2 + k3) / length;
        const double t = (l + u) / length;
        const int vA = 2 * s - 1, rA = 2 * s, vB = 2 * s + 1, rB = 2 * s + 2;
        const double shearA = st.gFixedEndForceL[s] - (t * dsp[vA] + l * dsp[rA] - t * dsp[vB] + u * dsp[rB]);
        const double momentA = l * dsp[vA] + k1 * dsp[rA] - l * dsp[vB] + k2 * dsp[rB] - st.gFixedEndMomentL[s];
        const double momentB = st.gFixedEndMomentR[s] - (u * dsp[vA] + k2 * dsp[rA] - u * dsp[vB] + k3 * dsp[rB]);

        const double h = length / n;
        const double dM = (momentB - momentA) / n;
        const auto& seg = st.gSegmentI[s];
        auto lineMoment = [&](int j) { return momentA + j * dM; };
        const double yA = dsp[vA];
        const double psi = (dsp[vB] - dsp[vA]) / length;
        const int first = st.FirstPoint(s);
        const int last = st.LastPoint(s);

        double thetaA = dsp[rA];
        const Support left = st.gSupportType[s];
        if (left == Support::Released || left == Support::Hinge) {
            thetaA = dsp[rA] + psi + st.gSSRotationL[s];
            const Support right = st.gSupportType[s + 1];
            if (right == Support::Pinned || right == Support::Spring || right == Support::Fixed) {
                // The rotation implied by the right-end rotation and the curvature along the span.
                double curvature = 0;
                for (int j = 1; j <= n; ++j)
                    curvature = curvature + (lineMoment(j - 1) + lineMoment(j)) * h / (2 * e * seg[j]);
                thetaA = dsp[rB] + curvature - st.gPointValues[last][kRotationOrShearRight];
            }
        }

        auto& firstValues = st.gPointValues[first];
        firstValues[kMoment] = momentA + firstValues[kMoment];
        firstValues[kShear] = shearA + firstValues[kShear];
        firstValues[kReaction] = 0;
        firstValues[kRotationOrShearRight] = thetaA;
        firstValues[kDeflection] = 1000 * yA;

        for (int row = first + 1; row <= last; ++row) {
            auto& values = st.gPointValues[row];
            const double f = st.gResultPointX[row];
            const double x = f * length;
            double delta = thetaA * x;
            double phi = thetaA;
            int m = static_cast<int>(std::floor(f * n + 0.001));
            if (m >= n) m = n - 1;
            const double xs = m * h;
            const double momentX = momentA + (momentB - momentA) * f;
            if (std::fabs(momentA) + std::fabs(momentB) >= 0.001) {
                // Moment-area of the end-moment line from the left end to the point.
                auto piece = [&](double start, double len, double ms, double mx, double inertia) {
                    if (std::fabs(ms + mx) >= 0.001) {
                        const double area = (ms + mx) * len / (2 * e * inertia);
                        const double cbar = len * (ms + 2 * mx) / (3 * (ms + mx));
                        delta = delta - area * (x - (start + cbar));
                        phi = phi - area;
                    } else {
                        const double a1 = ms * len / (4 * e * inertia);
                        delta = delta - (a1 * (x - (start + len / 6)) - a1 * (x - (start + 5 * len / 6)));
                    }
                };
                piece(xs, x - xs, momentA + m * dM, momentX, seg[m + 1]);
                for (int j = 1; j <= m; ++j) piece((j - 1) * h, h, lineMoment(j - 1), lineMoment(j), seg[j]);
            }
            values[kMoment] = momentX + values[kMoment];
            values[kShear] = shearA + values[kShear];
            if (row != last) {
                values[kReaction] = values[kMoment];
                values[kRotationOrShearRight] = values[kShear] - values[kRotationOrShearRight];
            } else {
                values[kReaction] = 0;
                values[kRotationOrShearRight] = phi + values[kRotationOrShearRight];
            }
            values[kDeflection] = 1000 * (delta + yA + values[kDeflection]);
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
            if (j >= 2 && j <= st.gNumSpans)
                fixedEnd = st.gFixedEndForceR[j - 1] + st.gFixedEndForceL[j];
            else if (j >= 2)
                fixedEnd = st.gFixedEndForceR[j - 1];
            else
                fixedEnd = st.gFixedEndForceL[j];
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
