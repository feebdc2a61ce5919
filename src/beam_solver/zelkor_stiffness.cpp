// The beam's stiffness model: inertia profile, span stiffnesses, the band matrix of the
// continuous beam, its factorisation (once per run) and the substitution (once per load case).
#include "beam_solver/zelkor_state.h"

#include "platform/record_file.h"

#include <algorithm>
#include <cmath>

namespace orvex::zelkor {

// An unknown code becomes Other, which none of the tests for a released end, free deflection or
// free rotation accepts, so such a support acts exactly like Fixed.
Support SupportKind(const std::string& code)
{
    if (code == "N") return Support::Pinned;
    if (code == "H") return Support::Hinge;
    if (code == "C") return Support::FreeEnd;
    if (code == "S") return Support::Spring;
    if (code == "F") return Support::Fixed;
    if (code == "R") return Support::Released;
    return Support::Other;
}

// Overwrites a code already set; a kind outside the three known ones leaves it unchanged.
void SetSolverError(SolverState& st, int kind)
{
    if (kind == kErrorNotPositive) st.gSolverError = kNotPositiveDefinite;
    else if (kind == kErrorSingular || kind == kErrorOutOfEquilibrium) st.gSolverError = kCannotAnalyse;
}

namespace {
struct InertiaRecord {
    long span;
    double x;
    double i;
};

InertiaRecord ReadInertiaRecord(RecordReader& in)
{
    InertiaRecord record;
    record.span = in.Integer();
    record.x = in.Number();
    record.i = in.Number() * 1e-6;
    return record;
}

// The kinds at which the spans on both sides of the support carry no end moment.
bool ReleasedEnd(Support kind) { return kind == Support::Released || kind == Support::Hinge; }
} // namespace

// Segments left unreached when reading stops keep their initial 0 in gSegmentI, which
// BeamIsAnalysable then refuses for a real span.
void ReadInertiaProfile(SolverState& st, RecordReader& in)
{
    // Each span's profile (linear between points, a repeated distance making a step) is
    // reduced to the means over its 20 equal segments. A record of another span than the
    // one being read ends all reading; it is consumed (the closing 0, 0, 0 record).
    for (int j = 1; j <= st.gNumSupports; ++j) {
        InertiaRecord record = ReadInertiaRecord(in);
        if (record.span != j) break;
        const double h = st.gSpanLength[j] / kSegments;
        double xp = record.x;
        double ip = record.i;
        double boundary = h;
        int s = 1;
        // Twice the area under the profile within the current segment; the halving waits until the
        // segment is closed.
        double area = 0;
        bool spanDone = false;
        bool stop = false;
        while (!spanDone) {
            record = ReadInertiaRecord(in);
            if (record.span != j) {
                stop = true;
                break;
            }
            bool usedUp = false;
            // One record may cross several segments, so it is kept until its own distance is
            // reached. A repeated distance adds no area but changes ip, which makes the step.
            while (!usedUp) {
                double xb, ib;
                // A point up to 0.001 past the boundary counts as lying on it, which avoids a
                // sliver of a segment from rounded distances. Beyond that, the inertia at the
                // boundary is interpolated.
                if (record.x - 0.001 > boundary) {
                    xb = boundary;
                    ib = ip + (record.i - ip) * (boundary - xp) / (record.x - xp);
                } else {
                    xb = record.x;
                    ib = record.i;
                    usedUp = true;
                }
                area = area + (ip + ib) * (xb - xp);
                xp = xb;
                ip = ib;
                if (xb >= boundary - 0.001) {
                    // With h = 0.5 and inertia rising from 2 at 0 to 4 at 10, the first boundary
                    // has 2.1, area is (2 + 2.1) x 0.5 = 2.05 and the mean is 0.5 x 2.05 / 0.5 =
                    // 2.05.
                    st.gSegmentI[j][s] = 0.5 * area / h;
                    if (s == kSegments) {
                        // Whatever the record holds beyond the span's end is dropped, and the next
                        // record read has to open span j + 1 or reading ends.
                        spanDone = true;
                        break;
                    }
                    boundary = boundary + h;
                    s = s + 1;
                    area = 0;
                }
            }
        }
        if (stop) break;
    }

    for (int span = 1; span <= st.gNumSupports && span <= kMaxSpans + 1; ++span) {
        const auto& seg = st.gSegmentI[span];
        bool prismatic = true;
        // Compares every pair, not just neighbours, so a slow taper made of tiny steps is still
        // seen as varying.
        for (int b = 1; b <= kSegments - 1 && prismatic; ++b)
            for (int d = b; d <= kSegments; ++d)
                if (std::fabs(seg[b] - seg[d]) > 0.0001 * seg[b]) {
                    prismatic = false;
                    break;
                }
        // A count of 1 makes CalcSpanStiffness take segment 1 as standing for the whole span.
        st.gSpanSegments[span] = prismatic ? 1 : kSegments;
    }
}

// Inverts the end flexibilities of each span into end moments per unit end rotation. For constant
// EI, f11 = f22 = L / 3EI and f12 = L / 6EI, so d = (L / EI)^2 / 12, giving K1 = K3 = 4EI / L and
// K2 = 2EI / L.
void CalcSpanStiffness(SolverState& st)
{
    for (int k = 1; k <= st.gNumSpans; ++k) {
        const int n = st.gSpanSegments[k];
        const double length = st.gSpanLength[k];
        const double c = length / (st.gSpanE[k] * n);
        double s0 = 0, s1 = 0, s2 = 0;
        for (int j = 1; j <= n; ++j) {
            const double inertia = st.gSegmentI[k][j];
            s0 = s0 + 1 / inertia;
            s1 = s1 + j / inertia;
            s2 = s2 + (j * j) / inertia;
        }
        // Integrals over the span of 1, x/L and (x/L)^2 divided by EI, exact for EI
        // constant on each segment; then the end flexibilities.
        const double a0 = c * s0;
        const double a1 = c * (s1 / n - s0 / (2 * n));
        const double a2 = c * (s2 - s1 + s0 / 3) / (n * n);
        const double f11 = a0 - 2 * a1 + a2;
        const double f12 = a1 - a2;
        const double f22 = a2;
        const bool leftReleased = ReleasedEnd(st.gSupportType[k]);
        const bool rightReleased = ReleasedEnd(st.gSupportType[k + 1]);
        if (!leftReleased && !rightReleased) {
            const double d = f11 * f22 - f12 * f12;
            // Written as a negation so that a NaN determinant is refused along with 0.
            if (!(std::fabs(d) > 0)) {
                SetSolverError(st, kErrorSingular);
                return;
            }
            st.gSpanK1[k] = f22 / d;
            st.gSpanK2[k] = f12 / d;
            st.gSpanK3[k] = f11 / d;
        } else if (leftReleased && !rightReleased) {
            // With one end released only the other end's flexibility counts: 3EI / L for constant
            // EI.
            st.gSpanK1[k] = 0;
            st.gSpanK2[k] = 0;
            st.gSpanK3[k] = 1 / f22;
        } else if (!leftReleased && rightReleased) {
            st.gSpanK1[k] = 1 / f11;
            st.gSpanK2[k] = 0;
            st.gSpanK3[k] = 0;
        } else {
            st.gSpanK1[k] = 0;
            st.gSpanK2[k] = 0;
            st.gSpanK3[k] = 0;
        }
    }
}

namespace {
// A restrained degree of freedom: unit diagonal and no coupling with any other, so its
// joint load (always 0) gives a displacement of 0.
void RestrainRow(SolverState& st, int r)
{
    auto& row = st.gStiffness[r];
    row[1] = 1;
    row[2] = 0;
    row[3] = 0;
    row[4] = 0;
    // Only the upper band is stored, so the couplings in column r sit in the three rows above.
    // They are already filled because rows are assembled in ascending order.
    if (r - 1 >= 1) st.gStiffness[r - 1][2] = 0;
    if (r - 2 >= 1) st.gStiffness[r - 2][3] = 0;
    if (r - 3 >= 1) st.gStiffness[r - 3][4] = 0;
}

// A negative spring value on a Spring support means rigid, while 0 means no stiffness at all;
// RotationFree reads its spring the same way.
bool DeflectionFree(const SolverState& st, int k)
{
    const Support kind = st.gSupportType[k];
    return kind == Support::FreeEnd || kind == Support::Hinge || (kind == Support::Spring && st.gVertSpring[k] >= 0);
}

// Hinge and Released are left out because the adjoining spans give no rotational stiffness there;
// the unit diagonal from RestrainRow keeps that pivot positive.
bool RotationFree(const SolverState& st, int k)
{
    const Support kind = st.gSupportType[k];
    return kind == Support::Pinned || kind == Support::FreeEnd || (kind == Support::Spring && st.gRotSpring[k] >= 0);
}
} // namespace

void AssembleStiffness(SolverState& st)
{
    int r = 1;
    // Terms of the span to the left, 0 at the first support. The span to the right likewise gives
    // zeros at the last support.
    double tp = 0, lp = 0, up = 0, k3p = 0;
    for (int k = 1; k <= st.gNumSupports; ++k) {
        double t = 0, l = 0, u = 0, k1 = 0, k2 = 0, k3 = 0;
        if (k <= st.gNumSpans) {
            const double length = st.gSpanLength[k];
            k1 = st.gSpanK1[k];
            k2 = st.gSpanK2[k];
            k3 = st.gSpanK3[k];
            l = (k1 + k2) / length;
            u = (k2 + k3) / length;
            t = (l + u) / length;
            st.spanShearL[k] = l;
            st.spanShearU[k] = u;
            st.spanShearT[k] = t;
        }
        if (DeflectionFree(st, k)) {
            auto& row = st.gStiffness[r];
            // Column c of row r holds the coupling with degree of freedom r + c - 1: here own
            // deflection, own rotation, next deflection, next rotation.
            row[1] = 1000 * st.gVertSpring[k] + tp + t;
            row[2] = l - up;
            row[3] = -t;
            row[4] = u;
        } else {
            RestrainRow(st, r);
        }
        r = r + 1;
        if (RotationFree(st, k)) {
            auto& row = st.gStiffness[r];
            row[1] = 1000 * st.gRotSpring[k] + k1 + k3p;
            row[2] = -l;
            row[3] = k2;
            row[4] = 0;
        } else {
            RestrainRow(st, r);
        }
        r = r + 1;
        // Coefficients on the deflection and rotation of the previous, this and the next support,
        // in that order. They are kept apart from gStiffness because restraining a row wipes them
        // there, and they leave out the support's own spring.
        auto& reaction = st.gReactionRow[k];
        reaction[1] = -tp;
        reaction[2] = -lp;
        reaction[3] = tp + t;
        reaction[4] = l - up;
        reaction[5] = -t;
        reaction[6] = u;
        tp = t;
        lp = l;
        up = u;
        k3p = k3;
    }
}

// Overwrites gStiffness, so it has to be assembled again before another factorisation; after a
// failed pivot it is left partly factored.
void FactoriseStiffness(SolverState& st, int n, int p)
{
    // Banded Cholesky in place; the diagonal of the factor is kept as its reciprocal.
    if (!(n > 0)) {
        SetSolverError(st, kErrorNotPositive);
        return;
    }
    if (!(p > 0)) {
        SetSolverError(st, kErrorSingular);
        return;
    }
    auto& a = st.gStiffness;
    for (int i = 1; i <= n; ++i) {
        double reciprocal = 0;
        // Near the last row j runs past n, but those band entries are 0 because no span follows
        // the last support. The diagonal comes first, as the rest of the row needs its reciprocal.
        for (int j = i; j <= i + p - 1; ++j) {
            double s = a[i][j - i + 1];
            // Only rows k with i - k < p and j - k < p couple (j >= i, so the second decides).
            for (int k = std::max(1, j - p + 1); k <= i - 1; ++k) s = s - a[k][i - k + 1] * a[k][j - k + 1];
            if (j == i) {
                // The pivot test is made in single precision: a mechanism whose pivot is
                // only rounding noise is caught here.
                if (!(static_cast<float>(s) > 0.0f)) {
                    SetSolverError(st, kErrorNotPositive);
                    return;
                }
                reciprocal = 1 / std::sqrt(s);
                a[i][1] = reciprocal;
            } else {
                a[i][j - i + 1] = s * reciprocal;
            }
        }
    }
}

// Turns the loads in gJointLoad into displacements in place, using the factor from
// FactoriseStiffness. For rows (4, 2) and (2, 5) the factor is 0.5, 1 and 0.5; loads 8 and 12
// become 4 and 4 going forward, then 1 and 2 going back.
void SolveJointDisplacements(SolverState& st, int n, int p)
{
    if (!(n > 0) || !(p > 0)) {
        SetSolverError(st, kErrorNotPositive);
        return;
    }
    const auto& a = st.gStiffness;
    auto& b = st.gJointLoad;
    for (int j = 1; j <= n; ++j) {
        double s = b[j];
        for (int k = std::max(1, j - p + 1); k <= j - 1; ++k) s = s - b[k] * a[k][j - k + 1];
        b[j] = s * a[j][1];
    }
    // Runs upwards from the last row, since each displacement needs those after it; b[m] is
    // already final here.
    for (int j = n; j >= 1; --j) {
        double s = b[j];
        for (int m = j + 1; m <= n && m - j <= p - 1; ++m) s = s - b[m] * a[j][m - j + 1];
        b[j] = s * a[j][1];
    }
}

} // namespace orvex::zelkor
