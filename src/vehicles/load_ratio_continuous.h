// The moment at the middle support of two equal spans under a moving axle train, from
// the influence line of "LoadRatio-Moment Infl Line-Mid Supt.txt" (database folder):
// the calculations of the two-span load-ratio study.
#pragma once

#include "analysis/simple_span.h"
#include "vehicles/load_ratio.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orvex {

inline constexpr const char* kInfluenceLineFile = "LoadRatio-Moment Infl Line-Mid Supt.txt";
inline constexpr int kInfluenceRows = 101;

// The table's 101 rows: x/L as read and the magnitude of the ordinate (moment / span).
struct InfluenceTable {
    std::vector<double> x;
    std::vector<double> ordinate;
};

// Reads the first 101 records after the two heading lines. Throws LoadRatioError, naming
// the file and the line, when the file cannot be read, holds fewer records, a field that
// is not a number, or x/L that does not ascend from 0 to 1.
InfluenceTable ReadInfluenceTable(const std::filesystem::path& file);

// The ordinate at x/L: 0 at or below 0 and above the last row, a row's own value at its
// x/L, a straight line between rows otherwise.
double InterpInflLine(const InfluenceTable& table, double xL);

// The largest hogging moment (kN.m, never below 0) at the middle support of two spans of
// L m as the train moves on in steps of L / increments, its front axle from one step
// past the left support until the whole train has left. A span of 0 or less gives 0;
// `increments` must be at least 1.
double CalcMidSupportMoment(const AxleTrain& train, double L, int increments, const InfluenceTable& table);

// ---- The two-span study --------------------------------------------------------------

// The automatic headway search covers the headways from the entered one to one step of
// max(entered headway, this) / increments past the point where the first vehicle's last
// axle and the headway reach 2L: as far as the steps of the entered headway / increments
// reach, and at least one step of 1 m / increments when the headway is smaller (or 0).
inline constexpr double kLeastSearchHeadway = 1.0;

// Watches a two-span study that may run long: counts the positions of the trains it
// works out (one moving-load pass each), shows the progress window and looks for Escape
// about ten times a second. Escape ends the study with a LoadRatioError before anything
// is written.
class StudyWatch {
public:
    StudyWatch() = default;
    ~StudyWatch();
    StudyWatch(const StudyWatch&) = delete;
    StudyWatch& operator=(const StudyWatch&) = delete;

    // Shows the progress window with a bar of `steps` and forgets Escape pressed before.
    void Begin(int steps);
    // A new stage of the study: its text and the steps done before it.
    void Stage(const std::string& text, int done);
    // How far the stage has come (0 to 1): the bar moves on within a long stage.
    void Within(double fraction);
    // One moving-load pass of a train is about to be worked out.
    void Tick();
    long Passes() const { return passes_; }

private:
    void Look();

    long passes_ = 0;
    bool shown_ = false;
    std::string text_;
    int done_ = 0;
    double within_ = 0;
    std::chrono::steady_clock::time_point next_{};
};

struct ContStudyInput {
    SimpleStudyInput base; // the fifteen arguments, the job vehicle and the settings
    int startAxle = 1;     // n: the variable spacing lies after axle n
    bool autoHeadway = false;
    double tandemSpacing = 0; // S, m: the largest variable spacing
    int movementIncs = 20;    // steps a span
};

// The variable spacing of a design vehicle: n and S by its name (upper case, no "*"),
// else the dialog's.
void VariableSpacing(const std::string& vehName, int userStart, double userSpacing, int& n, double& S);

// The largest moment of a design train whose axles n + 1 on move back from their own gap
// towards S in `increments` equal steps (a train with fewer than n + 1 axles, or a step of
// 0 or less, is taken as it stands).
double SpacingSearchMoment(AxleTrain train, int n, double S, double L, int increments, const InfluenceTable& table,
                           StudyWatch* watch = nullptr);

// The two Kavari vehicles with the second at a headway (m): the train a study with that
// headway entered works out.
using TrainAtHeadway = std::function<AxleTrain(double headway)>;

// The largest moment of two Kavari vehicles (the first of `firstAxles` axles) as the
// second falls back from the entered headway until the gap reaches past both spans (the
// range of kLeastSearchHeadway): never below the moment at any headway of that range, the
// entered one included, so never below the moment at any of the steps of the entered
// headway / increments either. At each position of the train the moment is a straight
// line between the headways at which an axle of the second vehicle meets a row of the
// influence table (a table that runs to 0 at both supports), so its largest value lies at
// one of those headways or at an end of the range: the search works out the moment there
// at every position, then the few headways that give the largest as a study with that
// headway entered does. A headway below 0 or not a number, or a train without a second
// vehicle, is taken as it stands.
double HeadwaySearchMoment(const TrainAtHeadway& trainAt, int firstAxles, double headway, double L, int increments,
                           const InfluenceTable& table, StudyWatch* watch = nullptr);
// The same for a train built at `headway`, the second vehicle moved back as a whole.
double HeadwaySearchMoment(const AxleTrain& train, int firstAxles, double headway, double L, int increments,
                           const InfluenceTable& table, StudyWatch* watch = nullptr);

// The design moment of a column on a span before its DLA factor: A160's 0.0962 x 160 L,
// the axle train (with its spacing search), the HS20 and T44 lane models, T44's 140 kN,
// and the UDL where no lane model applies.
double ContDesignMoment(const DesignColumnVehicle& vehicle, const std::string& vehName, bool starred, int n, double S,
                        double L, int increments, const InfluenceTable& table, StudyWatch* watch = nullptr);

// A two-span study's figures, and whether the automatic headway was searched for any span
// (the reports say so only then).
struct ContStudyResult : SimpleStudyResult {
    bool headwaySearched = false;
};

// The study's numbers (no boxes, no files). Throws LoadRatioError where a run must end,
// Escape included. The result's moment tables are filled; its shear tables stay empty.
// `watch` (when given) sees every pass; without one the study keeps its own.
ContStudyResult ComputeContSpanLoadRatios(const ContStudyInput& input, StudyWatch* watch = nullptr);

// CalcContSpanLoadRatios: the numbers, the page and text file, the page in the browser.
ContStudyResult CalcContSpanLoadRatios(const ContStudyInput& input);

} // namespace orvex
