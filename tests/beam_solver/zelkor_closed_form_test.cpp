// Moving-load envelopes of beams whose answers are known in closed form: simple spans,
// continuous spans by the three-moment equation, propped and fixed spans, cantilevers
// and drop-in spans by statics. Train positions are those of the input: the first axle
// from the start to the finish plus the train's length, one increment at a time.
#include "zelkor_test_support.h"

#include <cmath>

namespace orvex::test {
namespace {

constexpr double kTolerance = 0.011; // rounding to 0.01 plus the drift of the stepped positions

void ExpectPair(const Pair& actual, const Pair& expected, const std::string& where)
{
    EXPECT_NEAR(actual.first, expected.first, kTolerance) << where << " (largest)";
    EXPECT_NEAR(actual.second, expected.second, kTolerance) << where << " (smallest)";
}

// Every point of every span against f(global position of the point, first axle's position).
void ExpectMoments(const ZelkorOutput& out, const ZelkorInput& in, double step,
                   const std::function<double(double, double)>& momentAt)
{
    const double end = in.TotalLength() + [&] {
        double t = 0;
        for (size_t i = 0; i + 1 < in.axles.size(); ++i) t += in.axles[i].second;
        return t;
    }();
    double spanStart = 0;
    for (size_t s = 0; s < in.spans.size(); ++s) {
        for (int k = 0; k < in.pointsPerSpan; ++k) {
            const double x = spanStart + in.spans[s] * k / (in.pointsPerSpan - 1);
            const Pair expected = EnvelopeOver(0, end, step, [&](double g) { return momentAt(x, g); });
            ExpectPair(out.moments.at(s).at(k), expected,
                       "moment, span " + std::to_string(s + 1) + " point " + std::to_string(k + 1));
        }
        spanStart += in.spans[s];
    }
}

ZelkorInput Beam(std::vector<double> spans, std::vector<std::string> supports, double secondMoment = 1000)
{
    ZelkorInput in;
    in.spans = std::move(spans);
    in.supports = std::move(supports);
    in.Prismatic(secondMoment);
    return in;
}

TEST(BeamSolverClosedForm, SimpleSpanUnderOneAxle)
{
    const double l = 10, p = 100;
    ZelkorInput in = Beam({l}, {"N", "N"});
    in.axles = {{p, 0}};
    SolverRun run(in);
    const ZelkorOutput out = run.Run();
    ASSERT_EQ(out.code, 0);
    const double step = l / 50;
    ExpectMoments(out, in, step, [&](double x, double a) { return SimpleSpanMoment(l, p, a, x); });
    ExpectPair(out.moments[0][5], {250, 0}, "midspan");

    // Shear just left of a point counts the load as passed only once it is behind the
    // point; just right of it, also while it stands on the point: both sides enter.
    for (int k = 0; k <= 10; ++k) {
        const double x = k;
        const Pair expected = EnvelopeOver(0, l, step, [&](double a) {
            const double ra = p * (l - a) / l;
            if (k == 0) return ra;
            if (k == 10) return ra - p;
            return a < x ? ra - p : ra;
        });
        const Pair right = EnvelopeOver(0, l, step, [&](double a) { return p * (l - a) / l - (a <= x ? p : 0); });
        const Pair both = k == 0 || k == 10
                              ? expected
                              : Pair{std::max(expected.first, right.first), std::min(expected.second, right.second)};
        ExpectPair(out.shears[0][k], both, "shear at " + std::to_string(k) + " m");
    }
    ExpectPair(out.shears[0][1], {90, -10}, "shear at 1 m");
    ExpectPair(out.reactions[0].first, {100, 0}, "left reaction");
    ExpectPair(out.reactions[0].second, {100, 0}, "right reaction");
}

TEST(BeamSolverClosedForm, SimpleSpanUnderTwoAxles)
{
    const double l = 10, front = 60, rear = 100, spacing = 4;
    ZelkorInput in = Beam({l}, {"N", "N"});
    in.axles = {{front, spacing}, {rear, 0}};
    SolverRun run(in);
    const ZelkorOutput out = run.Run();
    ASSERT_EQ(out.code, 0);
    ExpectMoments(out, in, l / 50, [&](double x, double g) {
        return SimpleSpanMoment(l, front, g, x) + SimpleSpanMoment(l, rear, g - spacing, x);
    });
    // Rear axle over the left support, front axle 4 m on: 100 + 60 x 0.6.
    ExpectPair(out.reactions[0].first, {136, 0}, "left reaction");
}

// Two equal spans L, one load P at global position g: the support moment by the
// three-moment equation, -P a (L^2 - a^2) / (4 L^2), a measured from the outer support
// of the loaded span; the outer reactions and every moment by statics.
struct TwoEqualSpans {
    double l, p;
    double SupportMoment(double g) const
    {
        const double a = g <= l ? g : 2 * l - g;
        return -p * a * (l * l - a * a) / (4 * l * l);
    }
    double LeftReaction(double g) const { return (g <= l ? p * (l - g) / l : 0) + SupportMoment(g) / l; }
    double RightReaction(double g) const { return (g > l ? p * (g - l) / l : 0) + SupportMoment(g) / l; }
    double Moment(double x, double g) const
    {
        if (g < 0 || g > 2 * l) return 0; // off the beam
        if (x <= l) return LeftReaction(g) * x - (g < x ? p * (x - g) : 0);
        return RightReaction(g) * (2 * l - x) - (g > x ? p * (g - x) : 0);
    }
};

TEST(BeamSolverClosedForm, TwoSpanContinuousBeamUnderOneAxle)
{
    const TwoEqualSpans beam{10, 100};
    ZelkorInput in = Beam({10, 10}, {"N", "N", "N"});
    in.axles = {{beam.p, 0}};
    SolverRun run(in);
    const ZelkorOutput out = run.Run();
    ASSERT_EQ(out.code, 0);
    const double step = 20.0 / 100;
    ExpectMoments(out, in, step, [&](double x, double g) { return beam.Moment(x, g); });
    const Pair support = EnvelopeOver(0, 20, step, [&](double g) { return beam.SupportMoment(g); });
    EXPECT_NEAR(support.second, -96.22, 0.005); // the load at 5.8 m, next to L / sqrt(3)
    ExpectPair(out.moments[0][10], support, "over the middle support");
    ExpectPair(out.moments[1][0], support, "over the middle support");

    // The middle support is written twice, once for each span.
    EXPECT_EQ(out.reactions[0].second, out.reactions[1].first);
    ExpectPair(out.reactions[0].second, {100, 0}, "middle reaction");
    ExpectPair(out.reactions[0].first, EnvelopeOver(0, 20, step, [&](double g) { return beam.LeftReaction(g); }),
               "end reaction");

    // An axle exactly over the middle support belongs to the left span: the right span's
    // first shear never carries it (it would be 100), only the loads just beyond it.
    const Pair firstShear2 = EnvelopeOver(0, 20, step, [&](double g) {
        if (g <= beam.l) return -beam.RightReaction(g);
        return (beam.p * (2 * beam.l - g) - beam.SupportMoment(g)) / beam.l;
    });
    EXPECT_NEAR(firstShear2.first, 98.97, 0.005);
    ExpectPair(out.shears[1][0], firstShear2, "shear at the start of span 2");
}

TEST(BeamSolverClosedForm, EngineWrittenInputFile)
{
    // A file as the analysis engine writes it, by hand: the same two spans and axle.
    TempInstall install;
    std::filesystem::copy_file(std::filesystem::path(ORVEX_FIXTURES) / "beam_solver" / "two_spans_one_axle.inp",
                               install.temp / "ZELKOR.INP");
    ASSERT_EQ(RunZelkorIn(install.temp), 0);
    const ZelkorOutput out = ReadZelkorOutput(install.temp / "ZELKOR.OUT", 2, 11);
    EXPECT_EQ(out.lines[0], "\"1234\",\"Creek Bridge\",\"KV2024/001\",\"Prime mover and float  (No Impact)\",2,22");
    const TwoEqualSpans beam{10, 100};
    const Pair support = EnvelopeOver(0, 20, 0.2, [&](double g) { return beam.SupportMoment(g); });
    ExpectPair(out.moments[0][10], support, "over the middle support");
    ExpectPair(out.moments[0][4], EnvelopeOver(0, 20, 0.2, [&](double g) { return beam.Moment(4, g); }), "at 4 m");
}

TEST(BeamSolverClosedForm, ProppedCantileverAndFixedEnds)
{
    const double l = 10, p = 100, step = l / 50;
    struct Case {
        std::vector<std::string> supports;
        std::function<double(double)> leftEnd, rightEnd; // end moments for a load at a
    };
    const std::vector<Case> cases = {
        // Fixed at the left, pinned at the right: -P a b (L + b) / (2 L^2).
        {{"F", "N"},
         [&](double a) { return -p * a * (l - a) * (2 * l - a) / (2 * l * l); },
         [](double) { return 0.0; }},
        // Fixed at both ends: -P a b^2 / L^2 and -P a^2 b / L^2.
        {{"F", "F"},
         [&](double a) { return -p * a * (l - a) * (l - a) / (l * l); },
         [&](double a) { return -p * a * a * (l - a) / (l * l); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.supports[0] + c.supports[1]);
        ZelkorInput in = Beam({l}, c.supports);
        in.axles = {{p, 0}};
        SolverRun run(in);
        const ZelkorOutput out = run.Run();
        ASSERT_EQ(out.code, 0);
        ExpectMoments(out, in, step, [&](double x, double a) {
            return SimpleSpanMoment(l, p, a, x) + c.leftEnd(a) * (l - x) / l + c.rightEnd(a) * x / l;
        });
        // The reactions carry the end moments: P b / L + (MB - MA) / L at the left.
        ExpectPair(
            out.reactions[0].first,
            EnvelopeOver(0, l, step, [&](double a) { return p * (l - a) / l + (c.rightEnd(a) - c.leftEnd(a)) / l; }),
            "left reaction");
    }
}

TEST(BeamSolverClosedForm, CantileverEndSpan)
{
    // A 4 m cantilever (free end on the left) on a 12 m span: statically determinate.
    const double c = 4, l = 12, p = 100, step = 0.2;
    ZelkorInput in = Beam({c, l}, {"C", "N", "N"});
    in.increment = step;
    in.axles = {{p, 0}};
    SolverRun run(in);
    const ZelkorOutput out = run.Run();
    ASSERT_EQ(out.code, 0);
    auto r2 = [&](double g) { return p * (c + l - g) / l; };
    ExpectMoments(out, in, step,
                  [&](double x, double g) { return -(g < x ? p * (x - g) : 0) + (x > c ? r2(g) * (x - c) : 0); });
    ExpectPair(out.moments[0][10], {0, -p * c}, "over the support");
    ExpectPair(out.reactions[0].first, {0, 0}, "free end");
    ExpectPair(out.reactions[0].second, {p * (c + l) / l, 0}, "support next to the cantilever");
}

TEST(BeamSolverClosedForm, DropInSpanBetweenCantileverArmsWithVaryingInertia)
{
    // Anchor span 20 m, arm 5 m, drop-in span 10 m between two hinges, arm, anchor: every
    // force follows from statics, whatever the inertia, so the haunched spans must not matter.
    const double p = 100, step = 0.25;
    ZelkorInput in;
    in.spans = {20, 5, 10, 5, 20};
    in.supports = {"N", "N", "H", "H", "N", "N"};
    in.inertia = {{1, 0, 30000}, {1, 14, 30000}, {1, 18, 60000}, {1, 20, 90000}, {2, 0, 90000}, {2, 2, 50000},
                  {2, 5, 40000}, {3, 0, 20000},  {3, 10, 20000}, {4, 0, 40000},  {4, 3, 50000}, {4, 5, 90000},
                  {5, 0, 90000}, {5, 2, 60000},  {5, 6, 30000},  {5, 20, 30000}};
    in.increment = step;
    in.axles = {{p, 0}};
    SolverRun run(in);
    const ZelkorOutput out = run.Run();
    ASSERT_EQ(out.code, 0);

    // Loads on the left part (0 to 25 m, supports at 0 and 20), on the drop-in span
    // (hinges at 25 and 35) or on the right part (35 to 60 m, supports at 40 and 60).
    auto leftPartMoment = [](double x, double load, double at) {
        const double r1 = load * (20 - at) / 20, r2 = load * at / 20;
        return r1 * x + (x > 20 ? r2 * (x - 20) : 0) - (at < x ? load * (x - at) : 0);
    };
    auto momentAt = [&](double x, double g) {
        if (g < 0 || g > 60) return 0.0;
        if (x <= 25) {
            if (g <= 25) return leftPartMoment(x, p, g);
            if (g <= 35) return leftPartMoment(x, p * (35 - g) / 10, 25);
            return 0.0;
        }
        if (x <= 35) return g > 25 && g <= 35 ? SimpleSpanMoment(10, p, g - 25, x - 25) : 0.0;
        // The right part mirrored.
        if (g > 35) return leftPartMoment(60 - x, p, 60 - g);
        if (g > 25) return leftPartMoment(60 - x, p * (g - 25) / 10, 25);
        return 0.0;
    };
    ExpectMoments(out, in, step, momentAt);
    ExpectPair(out.moments[2][5], {p * 10 / 4, 0}, "middle of the drop-in span");
    ExpectPair(out.moments[0][10], {0, -p * 5}, "over the support next to the arm");
    // Hinges carry no reaction.
    ExpectPair(out.reactions[1].second, {0, 0}, "hinge");
    ExpectPair(out.reactions[2].first, {0, 0}, "hinge");
    ExpectPair(out.reactions[2].second, {0, 0}, "hinge");
    ExpectPair(out.reactions[3].first, {0, 0}, "hinge");
    ExpectPair(out.reactions[0].second, {p * 25 / 20, 0}, "support next to the arm");
}

TEST(BeamSolverClosedForm, SpansOfDifferentInertia)
{
    // Two prismatic spans, the first twice as stiff: M = -P a (L^2 - a^2) / (2 L^2 (1 + I1/I2))
    // for a load in the first span, -P b (L^2 - b^2) / (2 L^2 (1 + I2/I1)) in the second.
    const double l = 10, p = 100, i1 = 2000, i2 = 1000;
    ZelkorInput in;
    in.spans = {l, l};
    in.supports = {"N", "N", "N"};
    in.inertia = {{1, 0, i1}, {1, l, i1}, {2, 0, i2}, {2, l, i2}};
    in.axles = {{p, 0}};
    SolverRun run(in);
    const ZelkorOutput out = run.Run();
    ASSERT_EQ(out.code, 0);
    const Pair expected = EnvelopeOver(0, 2 * l, 0.2, [&](double g) {
        if (g <= l) return -p * g * (l * l - g * g) / (2 * l * l * (1 + i1 / i2));
        const double b = 2 * l - g;
        return -p * b * (l * l - b * b) / (2 * l * l * (1 + i2 / i1));
    });
    ExpectPair(out.moments[0][10], expected, "over the middle support");
}

TEST(BeamSolverClosedForm, VaryingInertiaAgainstPrismaticOfTheSameMean)
{
    // Each span's inertia steps by 0.05 % at midspan: enough to be analysed as a span of
    // varying inertia (by numerical integration over 20 segments), too little to move
    // the moments of the prismatic beam of the same mean by more than Simpson's rule does.
    const TwoEqualSpans beam{10, 100};
    ZelkorInput in;
    in.spans = {10, 10};
    in.supports = {"N", "N", "N"};
    in.inertia = {{1, 0, 1000},   {1, 5, 1000},   {1, 5, 1000.5}, {1, 10, 1000.5},
                  {2, 0, 1000.5}, {2, 5, 1000.5}, {2, 5, 1000},   {2, 10, 1000}};
    in.axles = {{beam.p, 0}};
    SolverRun run(in);
    const ZelkorOutput out = run.Run();
    ASSERT_EQ(out.code, 0);
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k <= 10; ++k) {
            const double x = 10.0 * s + k;
            const Pair expected = EnvelopeOver(0, 20, 0.2, [&](double g) { return beam.Moment(x, g); });
            EXPECT_NEAR(out.moments[s][k].first, expected.first, 0.003 * std::fabs(expected.first) + kTolerance);
            EXPECT_NEAR(out.moments[s][k].second, expected.second, 0.003 * std::fabs(expected.second) + kTolerance);
        }
}

TEST(BeamSolverClosedForm, ForwardReverseAndBothDirections)
{
    // A vehicle of 10, 20 and 30 kN at 2 m and 5 m on two equal spans. Reversed, it runs
    // from the far end with its last axle leading: on this symmetric beam that is the
    // forward run seen in a mirror.
    ZelkorInput in = Beam({10, 10}, {"N", "N", "N"});
    in.axles = {{10, 2}, {20, 5}, {30, 0}};
    auto runIn = [&](int direction) {
        ZelkorInput copy = in;
        copy.direction = direction;
        SolverRun run(copy);
        ZelkorOutput out = run.Run();
        EXPECT_EQ(out.code, 0);
        return out;
    };
    const ZelkorOutput forward = runIn(2), reverse = runIn(3), both = runIn(1);
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k <= 10; ++k) {
            const std::string where = "span " + std::to_string(s + 1) + " point " + std::to_string(k + 1);
            const Pair& m = forward.moments[s][k];
            const Pair& mirrored = reverse.moments[1 - s][10 - k];
            ExpectPair(m, mirrored, "mirrored moment, " + where);
            const Pair& v = forward.shears[s][k];
            const Pair& vMirrored = reverse.shears[1 - s][10 - k];
            // (At the span ends an axle over a support is on or off the beam by the last
            // digit of its stepped position, which no mirror repeats.)
            if (k != 0 && k != 10) {
                EXPECT_NEAR(v.first, -vMirrored.second, kTolerance) << where;
                EXPECT_NEAR(v.second, -vMirrored.first, kTolerance) << where;
            }
            // Both ways: the envelope of the two passes together.
            EXPECT_EQ(both.moments[s][k].first, std::max(m.first, reverse.moments[s][k].first)) << where;
            EXPECT_EQ(both.moments[s][k].second, std::min(m.second, reverse.moments[s][k].second)) << where;
            EXPECT_EQ(both.shears[s][k].first, std::max(v.first, reverse.shears[s][k].first)) << where;
            EXPECT_EQ(both.shears[s][k].second, std::min(v.second, reverse.shears[s][k].second)) << where;
        }
    // The forward pass itself against statics: the heaviest axle trails.
    const TwoEqualSpans unit{10, 1};
    ExpectMoments(forward, in, 0.2, [&](double x, double g) {
        return 10 * unit.Moment(x, g) + 20 * unit.Moment(x, g - 2) + 30 * unit.Moment(x, g - 7);
    });
}

} // namespace
} // namespace orvex::test
