/*
 * Compares the Kavari vehicle with design vehicles by the moment over the middle support of two
 * equal spans. One influence table is read per study; a train is stepped across both spans, its
 * axle loads times their ordinates are summed, and the largest sum is kept. Searches repeat that
 * pass while widening an axle gap or the headway between two vehicles. The Kavari moments of all
 * spans come first, because each column's ratios need them. A problem is thrown as LoadRatioError,
 * which the outermost call turns into a box, and a watch handed down to the passes moves the
 * progress bar and lets Escape end the study.
 */
#include "vehicles/load_ratio_continuous.h"

#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "platform/system.h"
#include "store/helpers.h"
#include "vehicles/load_ratio.h"
#include "vehicles/load_ratio_hooks.h"
#include "vehicles/load_ratio_reports.h"

#include <algorithm>
#include <cmath>

namespace orvex {

// Skips two heading lines, then takes kInfluenceRows pairs of x/L and ordinate. The checks on
// order and on both ends let the interpolation divide by the difference of neighbouring x values
// without meeting a zero.
InfluenceTable ReadInfluenceTable(const std::filesystem::path& file)
{
    // Does not return: the LoadRatioError it throws passes by both catch clauses below, so a
    // message raised inside the try block reaches the caller unchanged.
    const auto fail = [&](const std::string& why) {
        throw LoadRatioError("ERROR!" + std::string(vbCrLf) + "The influence line file " + file.string() + " " + why +
                             vbCrLf + "No ratios have been calculated.");
    };
    InfluenceTable table;
    try {
        RecordReader reader(file);
        for (int heading = 0; heading < 2; ++heading) {
            if (reader.AtEndStrict()) fail("holds fewer than 101 records.");
            reader.ReadLine();
        }
        for (int row = 1; row <= kInfluenceRows; ++row) {
            if (reader.AtEnd()) fail("holds fewer than 101 records.");
            const std::vector<Field> f = reader.ReadRecord(2);
            const std::optional<double> x = StrictNumber(f[0].text);
            const std::optional<double> ordinate = StrictNumber(f[1].text);
            const std::string where = "(line " + std::to_string(f[0].line) + ")";
            if (!x || !ordinate) fail("holds a value that is not a number " + where + ".");
            // Row 1 is tested on its own because there is no earlier row to compare with. The
            // negated comparison also turns away an equal x, which would give a zero divisor in
            // InterpInflLine.
            if (row == 1 ? *x != 0 : !(*x > table.x.back())) fail("does not ascend from x/L = 0 " + where + ".");
            table.x.push_back(*x);
            // The sign is dropped, so loads in either span add up and the largest sum is the
            // governing moment.
            table.ordinate.push_back(std::fabs(*ordinate));
        }
    } catch (const FileOpenError&) {
        fail("cannot be opened.");
    } catch (const RecordError& e) {
        fail("cannot be read (line " + std::to_string(e.line) + ": " + e.problem + ").");
    }
    // Without a last row at 1, a load close to the middle support would lie beyond the table and
    // count as nothing.
    if (table.x.back() != 1) fail("does not end at x/L = 1.");
    return table;
}

// Walks to the first row at or beyond xL and takes a straight line from the row before it. With
// rows 0.50 and 0.51, an xL of 0.504 gives the lower ordinate plus 0.4 of the difference. Outside
// the table, and for a value that is not a number, the answer is 0.
double InterpInflLine(const InfluenceTable& table, double xL)
{
    if (!(xL > 0)) return 0;
    for (size_t i = 0; i < table.x.size(); ++i) {
        if (xL > table.x[i]) continue;
        if (xL == table.x[i] || i == 0) return table.ordinate[i];
        return table.ordinate[i - 1] +
               (xL - table.x[i - 1]) * (table.ordinate[i] - table.ordinate[i - 1]) / (table.x[i] - table.x[i - 1]);
    }
    return 0;
}

// Steps axle 1 forward from the left support by L / increments and keeps the largest sum of force
// x ordinate x L. Axle positions must ascend from axle 1 at 0. No axles, a span not above 0 or
// fewer than 1 increment give 0.
double CalcMidSupportMoment(const AxleTrain& train, double L, int increments, const InfluenceTable& table)
{
    if (!(L > 0) || increments < 1) return 0;
    const int n = train.NumAxles();
    const double step = L / increments;
    // Far enough for the last axle to run off the right-hand end: a train 12 m long on two spans
    // of 20 m is followed until axle 1 has gone 52 m.
    const double end = (n > 0 ? train.AxlePosition[n] : 0) + 2 * L;
    double result = 0;
    for (long k = 1;; ++k) {
        // Multiplied afresh from k, so that rounding does not pile up over many steps.
        const double x = k * step;
        if (!(x <= end)) break;
        double sum = 0;
        for (int a = 1; a <= n; ++a) {
            double d = x - train.AxlePosition[a];
            // The axles behind this one are further back still, so none of them has reached the
            // bridge either.
            if (d <= 0) break;
            if (d >= end) continue;
            // The second span mirrors the first: with L = 20, an axle 26 m past the left support
            // counts as one at 14 m, x/L = 0.7. An axle past the far end turns negative here and
            // is skipped by the next test.
            if (d > L) d = 2 * L - d;
            if (d <= 0) continue;
            sum += train.AxleForce[a] * InterpInflLine(table, d / L) * L;
        }
        if (sum > result) result = sum;
    }
    return result;
}

} // namespace orvex

namespace orvex {

// ---- Watching a long study -------------------------------------------------------------

StudyWatch::~StudyWatch()
{
    // Runs on a throw as well, so the bar goes away when Escape or an error ends the study.
    if (shown_) LoadRatioProgress().Hide();
}

void StudyWatch::Begin(int steps)
{
    // A press made before the study does not end it.
    FlushEscapeKey();
    LoadRatioProgress().Show(steps);
    shown_ = true;
    // Clears the time limit, so that the next Look draws without waiting out an interval left from
    // before.
    next_ = {};
}

void StudyWatch::Stage(const std::string& text, int done)
{
    text_ = text;
    done_ = done;
    // A new stage starts at its own whole step; a fraction left from the stage before would push
    // the bar too far.
    within_ = 0;
    Look();
}

// The part of the current step that is done, added to the whole steps when the bar is drawn.
void StudyWatch::Within(double fraction)
{
    within_ = std::clamp(fraction, 0.0, 1.0);
    Look();
}

void StudyWatch::Tick()
{
    ++passes_;
    Look();
}

// Draws the bar and looks for Escape at most once in 100 ms, so callers may call as often as they
// like. The throw leaves through whatever search is running, and the partial figures are dropped
// with it.
void StudyWatch::Look()
{
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return;
    next_ = now + std::chrono::milliseconds(100);
    if (shown_) LoadRatioProgress().SetProgress(text_ + "    Press Escape to stop.", done_ + within_);
    if (EscapePressed())
        throw LoadRatioError("The load ratio study has been stopped: the Escape key was pressed." +
                             std::string(vbCrLf) + "No ratios have been calculated.");
}

namespace {

// One moving-load pass of a train, counted by the watch.
double PassMoment(const AxleTrain& train, double L, int increments, const InfluenceTable& table, StudyWatch* watch)
{
    if (watch) watch->Tick();
    return CalcMidSupportMoment(train, L, increments, table);
}

constexpr double kPeakOrdinate = 0.0962; // the influence line's peak, for the point-load models

bool Starts(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

} // namespace

// Gives the axle n whose gap to axle n + 1 may vary and the widest gap S to try. The name must be
// in upper case without its star, so both T44 rows get the same search. DRKM's S of 0 makes
// ContDesignMoment run a single pass; a name not listed takes the user's values.
void VariableSpacing(const std::string& vehName, int userStart, double userSpacing, int& n, double& S)
{
    if (vehName == "DRKM") n = 1, S = 0;
    else if (vehName == "HS20" || vehName == "AASHO" || vehName == "MS18") n = 2, S = 9.14;
    else if (vehName == "T44") n = 3, S = 8.0;
    else if (vehName == "S1600" || vehName == "M1600") n = 6, S = 50.0;
    else n = userStart, S = userSpacing;
}

// Widens the gap behind axle n from its entered length to S and keeps the largest moment of the
// passes. The train is a copy, since its axles are moved. Entered at 3 m with S = 8 and 10
// increments, the gap goes 3.0, 3.5 and so on to 8.0, 11 passes on a long enough span.
double SpacingSearchMoment(AxleTrain train, int n, double S, double L, int increments, const InfluenceTable& table,
                           StudyWatch* watch)
{
    const int count = train.NumAxles();
    // Without an axle on both sides of the gap there is nothing to widen, so the train is run as
    // entered.
    if (n < 1 || n + 1 > count || increments < 1) return PassMoment(train, L, increments, table, watch);
    double gap = train.AxlePosition[n + 1] - train.AxlePosition[n];
    const double step = (S - gap) / increments;
    double M = 0;
    // Each pass tries one spacing; a step of 0 or less would never reach S. The bar moves
    // on with the spacings tried, a pass each.
    for (long tried = 0;; ++tried) {
        if (watch) watch->Within(static_cast<double>(tried) / increments);
        M = std::max(M, PassMoment(train, L, increments, table, watch));
        if (!(step > 0)) break;
        // The whole group behind the gap moves together, keeping its own spacings.
        for (int a = n + 1; a <= count; ++a) train.AxlePosition[a] += step;
        gap += step;
        // Ends beyond S, or once axle n + 1 would stand 2L or more behind axle 1, which has then
        // left the bridge before the other enters.
        if (!(train.AxlePosition[n] + gap < 2 * L && gap <= S)) break;
    }
    return M;
}

namespace {

// InterpInflLine by halving the rows: the same ordinate, found sooner.
double OrdinateAt(const InfluenceTable& table, double xL)
{
    if (!(xL > 0)) return 0;
    // Finds the row at which InterpInflLine's scan would stop. The halving relies on the ascending
    // x that ReadInfluenceTable insists on.
    const auto row = std::lower_bound(table.x.begin(), table.x.end(), xL);
    if (row == table.x.end()) return 0;
    const size_t i = static_cast<size_t>(row - table.x.begin());
    if (xL == table.x[i] || i == 0) return table.ordinate[i];
    return table.ordinate[i - 1] +
           (xL - table.x[i - 1]) * (table.ordinate[i] - table.ordinate[i - 1]) / (table.x[i] - table.x[i - 1]);
}

// The moment of a unit load d m past the left support of two spans of L, as
// CalcMidSupportMoment counts an axle there.
double UnitLoadMoment(const InfluenceTable& table, double d, double L)
{
    if (d <= 0) return 0;
    if (d > L) d = 2 * L - d;
    if (d <= 0) return 0;
    return OrdinateAt(table, d / L) * L;
}

// Moments this close to the largest found are worked out again in full: rounding may have
// set one of them ahead of another that is equal.
double Near(double best) { return best - 1e-9 * std::max(best, 1.0); }

// The search of HeadwaySearchMoment.
double SearchHeadways(const TrainAtHeadway& trainAt, const AxleTrain& entered, int firstAxles, double headway, double L,
                      int increments, const InfluenceTable& table, StudyWatch* watch)
{
    const int count = entered.NumAxles();
    const std::vector<double>& pos = entered.AxlePosition;
    const std::vector<double>& force = entered.AxleForce;
    const double last = pos[firstAxles];
    // The second vehicle's axles behind its first.
    std::vector<double> behind;
    for (int a = firstAxles + 1; a <= count; ++a) behind.push_back(pos[a] - pos[firstAxles + 1]);
    const double lo = headway;
    // With L = 20, the first vehicle's last axle at 12 m and 5 m entered, the range runs from 5 to
    // 28 m plus a small margin. At 28 m the second vehicle's first axle is 40 m, both spans,
    // behind axle 1.
    const double hi = std::max(lo, 2 * L - last) + std::max(headway, kLeastSearchHeadway) / increments;
    const double step = L / increments;
    // Lets the last axle of the second vehicle leave the bridge even at the widest headway. The
    // caller has made sure that there is a second vehicle, so `behind` is not empty.
    const double end = last + hi + behind.back() + 2 * L;

    struct Candidate {
        double moment;
        double headway;
    };
    std::vector<Candidate> candidates;
    double best = 0;
    std::vector<double> tried;
    for (long k = 1;; ++k) {
        const double x = k * step;
        if (!(x <= end)) break;
        if (watch) watch->Within(x / end);
        // The first vehicle's share does not change with the headway, so it is summed once for
        // each position.
        double first = 0;
        for (int a = 1; a <= firstAxles; ++a) first += force[a] * UnitLoadMoment(table, x - pos[a], L);
        // The headways at which an axle of the second vehicle stands on a row of the table,
        // in either span, and the two ends of the range.
        tried.assign({lo, hi});
        for (const double o : behind) {
            const double at = x - last - o; // the headway that puts this axle at the left support
            for (const double t : table.x) {
                // A headway h puts the axle `at` - h past the left support: t x L is the row in
                // the first span, (2 - t) x L its mirror in the second.
                for (const double h : {at - t * L, at - (2 - t) * L})
                    if (h > lo && h < hi) tried.push_back(h);
            }
        }
        for (const double h : tried) {
            double M = first;
            for (int a = firstAxles + 1; a <= count; ++a)
                M += force[a] * UnitLoadMoment(table, x - last - h - behind[a - firstAxles - 1], L);
            best = std::max(best, M);
            // The best is still rising, so some of those kept here fall short later; the filter
            // after the loop drops them.
            if (M >= Near(best)) candidates.push_back({M, h});
        }
        // Those left behind by a larger moment since.
        if (candidates.size() > 4096)
            std::erase_if(candidates, [&](const Candidate& c) { return c.moment < Near(best); });
    }
    // The headways that give the largest moment, worked out as a study with that headway
    // entered would.
    std::vector<Candidate> top;
    for (const Candidate& c : candidates)
        if (c.moment >= Near(best)) top.push_back(c);
    // Largest moment first, and the shorter headway first among equals, so that repeated headways
    // stand next to each other and can be skipped.
    std::sort(top.begin(), top.end(), [](const Candidate& a, const Candidate& b) {
        return a.moment != b.moment ? a.moment > b.moment : a.headway < b.headway;
    });
    // The entered headway is always run, so the search cannot give less than the plain study
    // would.
    double M = PassMoment(entered, L, increments, table, watch);
    double previous = lo;
    int worked = 0;
    for (const Candidate& c : top) {
        if (c.headway == previous) continue;
        previous = c.headway;
        M = std::max(M, PassMoment(trainAt(c.headway), L, increments, table, watch));
        // The headways where axles meet rows are made of the entered lengths, with few
        // decimals, which the sums above may have missed by a last digit: also that headway
        // to the micrometre, as one typed would be.
        const double typed = std::round(c.headway * 1e6) / 1e6;
        if (typed != c.headway && typed >= lo && typed <= hi)
            M = std::max(M, PassMoment(trainAt(typed), L, increments, table, watch));
        // Many headways can tie, so at most 16 are worked in full, each with up to two passes: 33
        // passes at most with the entered one.
        if (++worked == 16) break;
    }
    return M;
}

} // namespace

// Searches from the entered headway upwards. `trainAt` must keep axle 1 at 0 and move only the
// axles after `firstAxles`. A negative headway, or a train without a second vehicle, gets one
// plain pass.
double HeadwaySearchMoment(const TrainAtHeadway& trainAt, int firstAxles, double headway, double L, int increments,
                           const InfluenceTable& table, StudyWatch* watch)
{
    const AxleTrain entered = trainAt(headway);
    const int count = entered.NumAxles();
    if (!(headway >= 0) || increments < 1 || firstAxles < 1 || firstAxles >= count)
        return PassMoment(entered, L, increments, table, watch);
    return SearchHeadways(trainAt, entered, firstAxles, headway, L, increments, table, watch);
}

// For a train already built: another headway shifts the second vehicle's axles by the difference,
// so from 5 m to 8 m each moves back 3 m while the first vehicle stays put.
double HeadwaySearchMoment(const AxleTrain& train, int firstAxles, double headway, double L, int increments,
                           const InfluenceTable& table, StudyWatch* watch)
{
    const auto trainAt = [&](double h) {
        if (h == headway) return train;
        AxleTrain moved = train;
        for (int a = firstAxles + 1; a <= moved.NumAxles(); ++a) moved.AxlePosition[a] += h - headway;
        return moved;
    };
    return HeadwaySearchMoment(trainAt, firstAxles, headway, L, increments, table, watch);
}

// Takes the largest of the axle train, the lane model and the single axle that apply to the name,
// before any DLA factor. Point loads stand at the table's peak, and a distributed load w over both
// spans gives w x L^2 / 8.
double ContDesignMoment(const DesignColumnVehicle& vehicle, const std::string& vehName, bool starred, int n, double S,
                        double L, int increments, const InfluenceTable& table, StudyWatch* watch)
{
    double M;
    if (vehName == "A160") M = kPeakOrdinate * 160 * L;
    else if (S == 0) M = PassMoment(vehicle.train, L, increments, table, watch);
    else M = SpacingSearchMoment(vehicle.train, n, S, L, increments, table, watch);
    bool lane = false;
    if (vehName == "HS20" && L > 8.53) {
        // At L = 20 this is 466.7 from the lane load and 307.8 from two 80 kN loads, 774.5 kN.m in
        // all.
        M = std::max(M, 9.334 * (L * L) / 8 + 2 * kPeakOrdinate * 80 * L);
        lane = true;
    } else if (Starts(vehName, "T44") && L > 10) {
        // At L = 20 the plain T44 lane model gives 625 + 407.9 = 1032.9 kN.m, the starred one 625
        // + 577.2 = 1202.2.
        const double P = starred ? 150 : 106;
        M = std::max(M, 12.5 * (L * L) / 8 + 2 * kPeakOrdinate * P * L);
        lane = true;
    }
    if (Starts(vehName, "T44") && !starred) M = std::max(M, kPeakOrdinate * 140 * L);
    // A library UDL stands with the axles, never with a lane model.
    if (!lane && vehicle.UDL > 0) M = M + vehicle.UDL * (L * L) / 8;
    return M;
}

// Checks the files and inputs before the first pass, then fills the Kavari moments and after them
// each column. Throws LoadRatioError where it cannot go on.
ContStudyResult ComputeContSpanLoadRatios(const ContStudyInput& input, StudyWatch* watch)
{
    // Stands in when the caller gives no watch; its bar is hidden as this function is left, by
    // return or by throw.
    StudyWatch own;
    if (!watch) watch = &own;
    const SimpleStudyInput& in = input.base;
    ContStudyResult r;
    r.desVehDLA = in.settings.DesVehDLA == 0 ? kDefaultDesignVehicleDLA : in.settings.DesVehDLA;
    const std::string nl = vbCrLf;

    std::optional<std::vector<double>> standard;
    std::filesystem::path standardFile, tableFile;
    try {
        standardFile = FileIn(in.dataDirectory, kStandardSpansFile, "DataDirectory");
        standard = ReadStandardSpans(standardFile);
        tableFile = FileIn(in.dataDirectory, kInfluenceLineFile, "DataDirectory");
    } catch (const EmptySettingError&) {
    }
    if (!standard)
        throw LoadRatioError("ERROR!" + nl + "The file  'LoadRatio Standard Spans.txt'  does not exist!" + nl +
                             "Contact Varden at Dunmar for assistance.");
    // Starts as missing, so an empty path counts as a missing file without being looked up.
    int missing = 1;
    if (!tableFile.empty()) CheckFileExists(tableFile, missing, kNoWarning);
    if (missing)
        throw LoadRatioError("ERROR!" + nl +
                             "The file  'LoadRatio-Moment Infl Line-Mid Supt.txt'  is missing from the "
                             "Database!" +
                             nl + "Contact Varden at Dunmar for assistance.");
    const InfluenceTable table = ReadInfluenceTable(tableFile);
    // CalcMidSupportMoment answers 0 below 1 increment, which would pass for a real Kavari moment.
    if (input.movementIncs < 1)
        throw LoadRatioError("ERROR!" + nl + "The number of vehicle movement increments must be at least 1." + nl +
                             "No ratios have been calculated.");

    r.standardSpans = *standard;
    r.spans = StudySpanSet(in.spanMode, in.firstSpan, in.lastSpan, in.spanIncrement, r.standardSpans, standardFile);
    r.rows = in.rows;
    // The first plain T44 row is studied under two rules, so a starred copy goes in right behind
    // it: T44, W7 becomes T44, T44*, W7.
    for (size_t j = 0; j < r.rows.size(); ++j) {
        if (UCase(r.rows[j].name) == "T44") {
            ComparisonRow starred = r.rows[j];
            starred.name += "*";
            r.rows.insert(r.rows.begin() + static_cast<long>(j) + 1, starred);
            break;
        }
    }

    // The Kavari train with axle 1 at 0, with the second vehicle at a headway.
    SimpleStudyInput atHeadway = in;
    const TrainAtHeadway trainAt = [&atHeadway](double headway) {
        atHeadway.headway = headway;
        AxleTrain train = StudyKavariTrain(atHeadway);
        if (train.NumAxles() > 0) {
            // Positions 2, 5, 9 become 0, 3, 7; the passes and the headway search measure from
            // axle 1.
            const double first = train.AxlePosition[1];
            for (int a = 1; a <= train.NumAxles(); ++a) train.AxlePosition[a] -= first;
        }
        return train;
    };
    const AxleTrain kv = trainAt(in.headway);
    const int firstAxles = std::max<int>(in.jobVehicle.NumberOfAxles, 0);
    std::vector<CurvePoint> dlaTable;
    // The table serves only when no factor was entered, so a damaged table does not stop a study
    // that has its own factor.
    if (in.includeDLA && in.settings.KVVehDLA == 0) {
        try {
            dlaTable = ReadDLATable(FactorTablePath(kDLATableFile));
        } catch (const FactorTableError& e) {
            throw LoadRatioError("ERROR!  " + std::string(e.what()) + nl + "No ratios have been calculated.");
        }
    }
    const size_t spanCount = r.spans.size();
    const size_t columns = r.rows.size();
    // The bar counts spans, for the Kavari vehicle and then for each column.
    const int steps = static_cast<int>(std::min<size_t>(spanCount * (columns + 1), 1u << 30));
    const auto stage = [&](const std::string& vehicle, size_t column, size_t span) {
        watch->Stage("Calculating the moments of " + vehicle + ": span " + std::to_string(span + 1) + " of " +
                         std::to_string(spanCount) + ".",
                     static_cast<int>(std::min<size_t>(column * spanCount + span, 1u << 30)));
    };
    watch->Begin(steps);
    for (size_t i = 0; i < spanCount; ++i) {
        const double L = r.spans[i];
        double M = 0;
        stage("the KV vehicle", 0, i);
        if (L > 0) {
            const double lastFirst = firstAxles > 0 && firstAxles <= kv.NumAxles() ? kv.AxlePosition[firstAxles] : 0;
            // A headway of 0 is searched too, from 0.
            const bool search = input.autoHeadway && in.useTwoVehicles && firstAxles >= 1 &&
                                firstAxles < kv.NumAxles() && in.headway >= 0 && 2 * L > lastFirst + in.headway;
            if (search) {
                M = HeadwaySearchMoment(trainAt, firstAxles, in.headway, L, input.movementIncs, table, watch);
                r.headwaySearched = true;
            } else {
                M = PassMoment(kv, L, input.movementIncs, table, watch);
            }
        }
        // A span not above 0 keeps the factor 1, since the DLA rule divides by L.
        const double F = in.includeDLA && L > 0 ? KVDLAFactor(L, in.settings.KVVehDLA, dlaTable) : 1;
        r.kvMoment.push_back(F * M);
        r.kvMomentStatic.push_back(M);
    }

    // Cells start empty, and an empty ratio means that none was formed, which is not the same as a
    // ratio of 0.
    const auto blank = [&] {
        return std::vector<std::vector<std::optional<double>>>(spanCount, std::vector<std::optional<double>>(columns));
    };
    r.desMoment = blank();
    r.momentRatio = blank();
    for (size_t j = 0; j < columns; ++j) {
        bool starred = false;
        const std::string vehName = ColumnVehicleName(r.rows[j].name, starred);
        int n = 0;
        double S = 0;
        VariableSpacing(vehName, input.startAxle, input.tandemSpacing, n, S);
        const DesignColumnVehicle vehicle = ReadDesignColumn(in.dataDirectory, vehName);
        // The plain T44 is NAASRA, its starred copy AUSTROADS, W7 NAASRA, whatever the dialog says.
        const DesignDLAClass dlaClass = DesignDLAClassOf(vehName, starred, 2);
        // Added only after the name was read above; with the symbol attached, the vehicle would
        // not be found in the library.
        if (in.includeDLA) r.rows[j].name += DLASymbol(dlaClass);
        const double phi = in.includeDeadLoad ? StudyPhiFactor(vehName) : 10000;
        for (size_t i = 0; i < spanCount; ++i) {
            const double L = r.spans[i];
            stage(vehName, j + 1, i);
            if (!(L > 0)) {
                r.desMoment[i][j] = 0;
                continue;
            }
            const double F = in.includeDLA ? DesignDLAFactor(dlaClass, L, r.desVehDLA) : 1;
            const double des =
                ContDesignMoment(vehicle, vehName, starred, n, S, L, input.movementIncs, table, watch) * F;
            r.desMoment[i][j] = des;
            // A design moment of 0 leaves the ratio empty instead of dividing by it.
            if (des == 0) continue;
            // Both moments carry their own DLA factor here when DLA is included; the static Kavari
            // moment is stored but not used for the ratio.
            r.momentRatio[i][j] =
                in.includeDeadLoad ? CalcRatioWithDL(phi, L, des, r.kvMoment[i]) : r.kvMoment[i] / des;
        }
    }
    // Must come before `completed` is set, so that a result marked complete holds only finite
    // figures.
    CheckStudyFiguresFinite(r);
    r.completed = true;
    return r;
}

// Runs the study, then the reports, then the browser pages. The progress bar is already gone when
// a box or a report comes up, because the study's own watch ends with the call.
ContStudyResult CalcContSpanLoadRatios(const ContStudyInput& input)
{
    ContStudyResult r;
    try {
        r = ComputeContSpanLoadRatios(input);
    } catch (const LoadRatioError& e) {
        MsgBox(e.what());
        return {};
    }
    // The page tells of the automatic headway where a search gave a moment.
    if (!WriteContinuousReports(input.base, r.headwaySearched, r)) {
        // The figures are still handed back, but marked as not completed, and no pages are opened.
        r.completed = false; // its box ended the study: no reports
        return r;
    }
    OpenLoadRatioPages(input.base.tempDir, input.base.browser);
    return r;
}

} // namespace orvex
