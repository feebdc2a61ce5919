// The simply supported load-ratio study (LoadRatioCalcs): for every span of a chosen set
// and every comparison column (a design vehicle of the library, or a stored design
// envelope) the Kavari vehicle's largest moment and end shear divided by the column's.
//
// The study takes one input record and returns one result record; the numbers of the
// last run live in the result, not in globals. The engineering arithmetic is here too:
// the simple-span effects of an axle train, the DLA factors of the Kavari vehicle and of
// the design vehicles, the design vehicles' lane and distributed loads, and the ratio
// with an estimated dead load.
#pragma once

#include "analysis/simple_span.h"
#include "store/factor_tables.h"
#include "store/job.h"
#include "vehicles/load_ratio_settings.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex {

inline constexpr const char* kStandardSpansFile = "LoadRatio Standard Spans.txt";
inline constexpr const char* kEnvelopeFilePrefix = "Design Vehicle Envelopes-";

// ---- Simple-span effects --------------------------------------------------------------

struct LoadEffects {
    double moment = 0; // kN.m
    double shear = 0;  // kN
};

// The largest moment over the five sections 0.40 L to 0.60 L, with each axle in turn on
// a section, and the largest end shear of the train either way round.
LoadEffects CalcSimpleSpanEffects(const AxleTrain& train, double L);

// ---- DLA factors (1 + allowance) ------------------------------------------------------

enum DesignDLAClass {
    kDLANone = 0,      // " (4)" S1600
    kDLANaasra = 1,    // " (2)"
    kDLAAustroads = 2, // " (3)"
    kDLAUser = 3,      // " (5)" every other name
    kDLAFixed = 4,     // " (6)" A160
};

// The rule of a design vehicle by its upper-case name (without the "*" of the starred
// T44 or W7 row) and the T44/W7 method (empty counts as 0, anything but 0 and 1 as 2).
DesignDLAClass DesignDLAClassOf(const std::string& vehName, bool starred, std::optional<int16_t> t44Method);
// " (2)" and so on.
std::string DLASymbol(DesignDLAClass dlaClass);
// NAASRA 1976: 1 + 16 / (L + 40), cut to 1.1 .. 1.3.
double NaasraFactor(double L);
// AUSTROADS 1992: 1 + the greater DLA of the built-in curve at 108 / L and 132 / L Hz.
double AustroadsFactor(double L);
// The factor of a rule on a span; `desVehDLA` serves the user rule.
double DesignDLAFactor(DesignDLAClass dlaClass, double L, double desVehDLA);
// The Kavari vehicle's factor: `kvVehDLA` when not 0, else 1 + the greater DLA of the
// table at 108 / L and 132 / L Hz.
double KVDLAFactor(double L, double kvVehDLA, const std::vector<CurvePoint>& dlaTable);
// The phi factor of a design vehicle for the dead-load ratios (10000, no dead load, when
// the table lists none); a factor below 0 in the table ends the study (LoadRatioError),
// since every dead-load ratio would change sign.
double StudyPhiFactor(const std::string& vehName);

// ---- Design vehicles ------------------------------------------------------------------

// A column's design vehicle as the study reads it from the library: the distributed load
// of its first list record and its axle rows in order.
struct DesignColumnVehicle {
    double UDL = 0;  // kN/m
    AxleTrain train; // loads in kN, distances behind axle 1
};

// A row's name in upper case, less its trailing "*" (the starred T44 or W7 row).
std::string ColumnVehicleName(const std::string& name, bool& starred);

// The column's vehicle as the library holds it under the name as it stands (upper case,
// trimmed): the UDL of the first list record of that name (the header record read like
// any other) and its axle rows, which must number 1, 2, ... in order. Throws
// LoadRatioError naming the file and the vehicle.
DesignColumnVehicle ReadDesignColumn(const std::string& dataDirectory, const std::string& vehName);

// The effects of a design vehicle on a span before its DLA factor: the single-axle rule
// up to 4 m, the T44 and HS20 lane loadings where they govern, else the distributed load
// added to the axles'.
LoadEffects DesignVehicleEffects(const DesignColumnVehicle& vehicle, const std::string& vehName, bool starred,
                                 double L);

// A ratio with an estimated dead-load effect DL = L x design / phi on both sides.
double CalcRatioWithDL(double phi, double L, double designEffect, double kvEffect);

// ---- Spans and envelopes --------------------------------------------------------------

// The spans of "LoadRatio Standard Spans.txt" (line 2 split at its commas); nothing when
// the file cannot be opened. A span too large to read throws LoadRatioError naming the file.
std::optional<std::vector<double>> ReadStandardSpans(const std::filesystem::path& file);

// Whether a standard span is a length a bridge can have. The file may hold a 0 (a
// trailing comma gives one) or a negative length: such a span is left out of every study,
// and its envelope row serves no interpolation.
inline bool IsStudySpan(double L) { return L > 0; }

// The longest span a study analyses, m: longer than any bridge span, and short enough
// that the figures of a sensible vehicle stay numbers and the two-span study's moving
// train ends in a few steps. A longer span is refused, never analysed.
inline constexpr double kMaxStudySpan = 10000;
inline bool WithinStudySpanLimit(double L) { return L <= kMaxStudySpan; }

// The spans of a run: mode 1 the standard spans above 0, 2 the range (the last cut back
// to `last`), any other one span `first`. A range longer than kMaxRangeSpans is the
// caller's to refuse; this throws std::length_error rather than allocate it.
inline constexpr double kMaxRangeSpans = 32767;
std::vector<double> SpanSet(int spanMode, double first, double last, double increment,
                            const std::vector<double>& standardSpans);
// SpanSet for a study whose standard spans were read from `standardSpansFile`: a run on
// the standard spans with none above 0, or with one beyond kMaxStudySpan, throws
// LoadRatioError naming that file; so does a single span or range beyond it.
std::vector<double> StudySpanSet(int spanMode, double first, double last, double increment,
                                 const std::vector<double>& standardSpans,
                                 const std::filesystem::path& standardSpansFile);
// How many spans a range gives: Int((last - first) / increment + 0.5) + 1.
double RangeSpanCount(double first, double last, double increment);

// One envelope column: values by span (empty where the file cannot give one), and what
// is wrong with the file for the user, or "". The file's rows stand one to a standard
// span, in the order of `standardSpans`; in mode 1 `spans` are the standard spans above 0.
// A row that is not span, moment and shear (ReadEnvelopeRows), or that stands in the place
// of a standard span other than its own, gives no value to any span that would take it or
// a line through it, and the problem names it; a moment or shear of 0 does so for its own
// effect, the other standing. The template as created holds no rows.
struct EnvelopeColumn {
    std::vector<std::optional<double>> moment, shear;
    std::string problem;
    bool missing = false; // the file does not exist
};
// With no standard span above 0 nothing can be interpolated: the problem names the
// envelope's file and `standardSpansFile`.
EnvelopeColumn ReadDesignEnvelope(const std::filesystem::path& file, int spanMode, const std::vector<double>& spans,
                                  const std::vector<double>& standardSpans,
                                  const std::filesystem::path& standardSpansFile = kStandardSpansFile);

// ---- The study ------------------------------------------------------------------------

// A comparison row: the name (the list entry's text before its first "-", trimmed) and
// the kind, "1" a design vehicle, "2" an envelope.
struct ComparisonRow {
    std::string name;
    std::string kind;
    bool operator==(const ComparisonRow&) const = default;
};

struct SimpleStudyInput {
    std::vector<ComparisonRow> rows; // design vehicles first, then envelopes
    bool useReducedLoads = false;
    int spanMode = 1; // 1 standard, 2 range, 3 single
    double firstSpan = 0;
    double lastSpan = 0;
    double spanIncrement = 0;
    bool useVehFactor = false;
    double vehFactor = 1;
    double headway = 0; // m, last axle of the first vehicle to the first of the second
    bool useTwoVehicles = false;
    bool secondSameAsFirst = false;
    KVVehicle secondVehicle;
    bool includeDLA = false;
    bool includeDeadLoad = false;

    KVVehicle jobVehicle; // gCurrentKVV
    LoadRatioSettings settings;
    std::string dataDirectory; // gDefaults
    std::string tempDir;
    std::string browser;
    double standardLaneWidth = 0;
    JobIdentification job; // report headings
};

// The last run. Vectors are indexed from 0: span i, column c.
struct SimpleStudyResult {
    bool completed = false;          // false: the run ended with a box before any output
    std::vector<ComparisonRow> rows; // as extended by the T44/W7 split, names with their DLA symbols
    std::vector<double> standardSpans;
    std::vector<double> spans;
    std::vector<double> kvMoment, kvShear;                                   // with the KV DLA factor
    std::vector<double> kvMomentStatic, kvShearStatic;                       // without
    std::vector<std::vector<std::optional<double>>> desMoment, desShear;     // [span][column]
    std::vector<std::vector<std::optional<double>>> momentRatio, shearRatio; // empty: not formed
    double desVehDLA = 0; // the design-vehicle factor used (0 became 1.3)
};

// A run that cannot go on: the box text names the file (and the vehicle).
class LoadRatioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws LoadRatioError naming the first span of `result` with a moment, shear or ratio
// that is not a finite number: such a figure was not computed and must not be printed.
void CheckStudyFiguresFinite(const SimpleStudyResult& result);

// The Kavari train of a study: the job vehicle, the second vehicle behind it at the
// headway where asked, the vehicle factor, the reduced loads, at 9.8 kN a tonne.
AxleTrain StudyKavariTrain(const SimpleStudyInput& input);

// The study's numbers without boxes or files: throws LoadRatioError where a run must end
// (no standard-span file, a library or DLA table that cannot be read, a vehicle whose
// axle rows do not run 1 to n). Envelope problems go to `envelopeWarnings`, one box text
// each, and leave their spans without a ratio.
SimpleStudyResult ComputeSimpleSpanLoadRatios(const SimpleStudyInput& input,
                                              std::vector<std::string>& envelopeWarnings);

// CalcSimpleSpanLoadRatios: the computation, its boxes, and unless the ad-hoc dialog
// runs it the three reports, the note on two reports and the pages in the browser.
SimpleStudyResult CalcSimpleSpanLoadRatios(const SimpleStudyInput& input);

} // namespace orvex
