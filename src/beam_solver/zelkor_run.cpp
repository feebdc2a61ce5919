// One run of the beam solver: read "ZELKOR.INP", check the model, analyse it and write
// "ZELKOR.OUT".
#include "beam_solver/zelkor.h"
#include "beam_solver/zelkor_state.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/vb_format.h"

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

namespace orvex {

namespace zelkor {
namespace {

// A model the solver cannot analyse is reported with the calculation-failure code,
// unless the input already carries a code of its own.
void Reject(SolverState& st, int code)
{
    if (st.gSolverError == kDone) st.gSolverError = code;
}

int ToInt(long value) { return static_cast<int>(value); }

bool PositiveFinite(double value) { return std::isfinite(value) && value > 0; }

// Records 1 to 13: titles, flags, spans, result points, supports and the inertia
// profile. Returns false when the model's size is beyond what can be read safely; the
// rest of the input is then left unread.
bool ReadBeam(SolverState& st, RecordReader& in)
{
    for (int i = 1; i <= 6; ++i) st.titles[i] = in.Text();
    st.outputFlag = ToInt(in.Integer());
    const Field code = in.ReadField();
    st.gSolverError = TrimSpacesAndTabs(code.text).empty() ? kDone : ToInt(in.IntegerOf(code));
    in.ReadLine();    // heading
    in.ReadRecord(3); // display position and colour code: not used
    in.ReadLine();    // heading
    st.gNumSpans = ToInt(in.Integer());
    st.gNumResultPoints = ToInt(in.Integer());
    if (st.gNumSpans < 1 || st.gNumSpans > kMaxSpans || st.gNumResultPoints < 0 ||
        st.gNumResultPoints > kMaxResultPoints) {
        // A negative count leaves the stiffness matrix without rows (99); no span, or more
        // spans or result points than the model holds, cannot be analysed (88).
        Reject(st, st.gNumSpans < 0 ? kNotPositiveDefinite : kCannotAnalyse);
        return false;
    }
    st.gNumSupports = st.gNumSpans + 1; // counted once the span count is known to be in range

    long long points = 0;
    bool sectionsValid = true;
    st.gSupportX[1] = 0;
    st.firstPoint[1] = 1;
    for (int k = 1; k <= st.gNumSpans; ++k) {
        st.gSpanLength[k] = in.Number();
        const long sections = in.Integer();
        if (sections < 0 || sections > kMaxResultPoints) sectionsValid = false;
        st.gSectionsPerSpan[k] = sectionsValid ? ToInt(sections) : 0;
        points += sections + 2;
        st.gSupportX[k + 1] = st.gSupportX[k] + st.gSpanLength[k];
        st.firstPoint[k + 1] = st.firstPoint[k] + st.gSectionsPerSpan[k] + 2;
    }
    if (!sectionsValid || points != st.gNumResultPoints) {
        Reject(st, kCannotAnalyse);
        return false;
    }

    in.ReadLine(); // heading
    for (int k = 1; k <= st.gNumResultPoints; ++k) {
        const int lineNumber = in.Line();
        const std::string line = in.ReadLine();
        // A result point is a number as a whole, never its leading digits.
        const std::string point = line.substr(0, line.find(','));
        if (NumberOverflows(point)) in.Fail(lineNumber, "a result point too large to read");
        const std::optional<double> x = StoredNumber(point);
        if (!x) in.Fail(lineNumber, "\"" + TrimSpacesAndTabs(point) + "\" is not a number");
        st.gResultPointX[k] = *x;
    }
    in.ReadLine(); // heading
    for (int k = 1; k <= st.gNumSpans; ++k) {
        st.gSpanE[k] = in.Stored() * 1000;
        st.gSupportType[k] = SupportKind(in.Text());
        st.gVertSpring[k] = in.Stored();
        st.gRotSpring[k] = in.Stored();
    }
    st.gSupportType[st.gNumSupports] = SupportKind(in.Text());
    st.gVertSpring[st.gNumSupports] = in.Number();
    st.gRotSpring[st.gNumSupports] = in.Number();
    in.ReadLine(); // heading
    ReadInertiaProfile(st, in);
    return true;
}

// What would otherwise fail in the middle of the analysis (a division by zero, an index
// beyond the model) is refused before the analysis.
bool BeamIsAnalysable(const SolverState& st)
{
    for (int k = 1; k <= st.gNumSpans; ++k) {
        if (!PositiveFinite(st.gSpanLength[k]) || !PositiveFinite(st.gSpanE[k])) return false;
        for (int s = 1; s <= kSegments; ++s)
            if (!PositiveFinite(st.gSegmentI[k][s])) return false;
    }
    if (!std::isfinite(st.gSupportX[st.gNumSupports])) return false;
    for (int j = 1; j <= st.gNumSupports; ++j)
        if (!std::isfinite(st.gVertSpring[j]) || !std::isfinite(st.gRotSpring[j])) return false;
    // A result point lies on its span.
    for (int k = 1; k <= st.gNumResultPoints; ++k)
        if (!(st.gResultPointX[k] >= 0 && st.gResultPointX[k] <= 1)) return false;
    return true;
}

// Records 14 to 18 and the axle heading. Returns false when the loading cannot be
// analysed (error 88 set); the axle records are then left unread.
bool ReadLoading(SolverState& st, RecordReader& in)
{
    in.ReadLine(); // headings
    in.ReadLine();
    bool valid = true;
    for (int s = 1; s <= st.gNumSpans; ++s) {
        in.ReadField(); // span number: not used
        st.gImpactPercent[s] = in.Number();
        st.gNumVaryingDF[s] = ToInt(in.Integer());
        if (!std::isfinite(st.gImpactPercent[s])) valid = false;
    }
    in.ReadLine(); // heading
    st.gStartSpan = ToInt(in.Integer());
    st.gStartX = in.Number();
    st.gFinishSpan = ToInt(in.Integer());
    st.gFinishX = in.Number();
    in.ReadLine(); // heading
    st.gNumAxles = ToInt(in.Integer());
    st.gTravelDirection = ToInt(in.Integer());
    st.gIncrement = in.Number();
    st.gLoadMultiplier = in.Number();
    st.gVaryingDFFlag = ToInt(in.Integer());

    auto spanValid = [&](int span) { return span >= 1 && span <= st.gNumSpans; };
    if (st.gNumAxles < 1 || !spanValid(st.gStartSpan) || !spanValid(st.gFinishSpan)) valid = false;
    // A step of 0 or less would never reach the finish.
    if (!(st.gIncrement > 0) || !std::isfinite(st.gLoadMultiplier)) valid = false;
    if (st.gVaryingDFFlag != 0)
        for (int s = 1; s <= st.gNumSpans; ++s)
            if (st.gNumVaryingDF[s] > kMaxVaryingDF) valid = false;
    if (!valid) {
        Reject(st, kCannotAnalyse);
        return false;
    }

    if (st.gVaryingDFFlag != 0) {
        in.ReadLine(); // heading
        for (int s = 1; s <= st.gNumSpans; ++s)
            for (int p = 1; p <= st.gNumVaryingDF[s]; ++p) {
                in.ReadField(); // not used
                st.gVaryingDFX[s][p] = in.Number();
                st.gVaryingDF[s][p] = in.Number();
            }
    }
    for (int s = 1; s <= st.gNumSpans; ++s)
        st.gSpanLoadFactor[s] = st.gLoadMultiplier * (1 + 0.01 * st.gImpactPercent[s]);
    in.ReadLine(); // axle heading
    return true;
}

void Analyse(SolverState& st, RecordReader& in)
{
    st.gIntegrationPoints = kStations;
    if (!ReadBeam(st, in)) return;
    if (st.gSolverError == kDone && !BeamIsAnalysable(st)) Reject(st, kCannotAnalyse);
    if (st.gSolverError == kDone) {
        PrepareLoadGeometry(st);
        CalcSpanStiffness(st);
    }
    if (st.gSolverError == kDone) {
        AssembleStiffness(st);
        FactoriseStiffness(st, 2 * st.gNumSupports, kBandWidth);
    }
    if (st.gSolverError == kDone) CheckEquilibrium(st);
    if (st.gSolverError == kDone && ReadLoading(st, in)) MoveAxleTrain(st, in);
}

// A value whose hundredfold a 64-bit integer holds.
bool Roundable(double value) { return std::isfinite(value) && std::fabs(100 * value) < 9.2e18; }

} // namespace

long long RoundedHundredths(double value) { return static_cast<long long>(RoundHalfEven(100 * value)); }

std::string HundredthsText(long long hundredths)
{
    // Below 10^15 hundredths the quotient has at most 15 significant digits, which the
    // shortest general form reproduces exactly: the same text straight from the integer.
    if (hundredths <= -1000000000000000LL || hundredths >= 1000000000000000LL)
        return ShortestText(static_cast<double>(hundredths) / 100);
    const bool negative = hundredths < 0;
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(hundredths) : static_cast<unsigned long long>(hundredths);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 100);
    const unsigned cents = static_cast<unsigned>(magnitude % 100);
    if (cents != 0) {
        text += '.';
        text += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
    }
    return text;
}

namespace {

bool EnvelopeWritable(const SolverState& st)
{
    for (int k = 1; k <= st.gNumResultPoints; ++k)
        for (int e = kMaxMoment; e <= kMinReaction; ++e)
            if (!Roundable(st.gEnvelope[k][e])) return false;
    return true;
}

void AppendPair(std::string& text, double high, double low)
{
    text += HundredthsText(RoundedHundredths(high));
    text += ',';
    text += HundredthsText(RoundedHundredths(low));
    text += "\r\n";
}

// The whole output as text, CR LF after every record.
std::string OutputText(const SolverState& st)
{
    std::string text;
    auto line = [&text](const std::string& record) {
        text += record;
        text += "\r\n";
    };
    line(WriteRecord({st.titles[1], st.titles[2], st.titles[3], st.titles[4], st.gNumSpans, st.gNumResultPoints}));
    line(WriteRecord({st.outputFlag, st.gSolverError}));
    if (st.gSolverError != kDone) return text;
    line("MOMENTS");
    for (int s = 1; s <= st.gNumSpans; ++s) {
        line(WriteRecord({s}));
        for (int k = st.FirstPoint(s); k <= st.LastPoint(s); ++k)
            AppendPair(text, st.gEnvelope[k][kMaxMoment], st.gEnvelope[k][kMinMoment]);
    }
    if (st.outputFlag != 1) return text;
    line("SHEARS");
    for (int s = 1; s <= st.gNumSpans; ++s) {
        line(WriteRecord({s}));
        for (int k = st.FirstPoint(s); k <= st.LastPoint(s); ++k)
            AppendPair(text, st.gEnvelope[k][kMaxShear], st.gEnvelope[k][kMinShear]);
    }
    line("REACTIONS");
    for (int s = 1; s <= st.gNumSpans; ++s) {
        line(WriteRecord({s}));
        for (const int k : {st.FirstPoint(s), st.LastPoint(s)})
            AppendPair(text, st.gEnvelope[k][kMaxReaction], st.gEnvelope[k][kMinReaction]);
    }
    return text;
}

// The whole analysis of an input, its output written to `output` (a working file: in
// one piece, and a write that fails leaves nothing) and returned.
SolverOutput Solve(RecordReader& in, const std::filesystem::path& output)
{
    auto st = std::make_unique<SolverState>();
    Analyse(*st, in);
    if (st->gSolverError == kDone && (st->nonFiniteResult || !EnvelopeWritable(*st))) st->gSolverError = kCannotAnalyse;
    SolverOutput result{st->gSolverError, OutputText(*st)};
    WriteWorkingFile(output, result.text);
    return result;
}

std::function<void(const std::string&)>& InputObserver()
{
    static std::function<void(const std::string&)> observer;
    return observer;
}

} // namespace
} // namespace zelkor

SolverOutput RunZelkorOn(const std::filesystem::path& folder, const std::string& input)
{
    if (zelkor::InputObserver()) zelkor::InputObserver()(input);
    const std::filesystem::path output = folder / "ZELKOR.OUT";
    // The output of an earlier run must never pass for this one's.
    RemoveWorkingFile(output);
    RecordReader in(input, folder / "ZELKOR.INP");
    return zelkor::Solve(in, output);
}

int RunZelkorIn(const std::filesystem::path& folder)
{
    const std::filesystem::path input = FindExistingCase(folder / "ZELKOR.INP");
    // The output is always written under this name, so an old one is found without a
    // search of the folder (which fills with envelope files during a run).
    const std::filesystem::path output = folder / "ZELKOR.OUT";
    // The output of an earlier run must never pass for this one's.
    RemoveWorkingFile(output);
    RecordReader in(input);
    return zelkor::Solve(in, output).code;
}

void SetSolverInputObserver(std::function<void(const std::string&)> observer)
{
    zelkor::InputObserver() = std::move(observer);
}

} // namespace orvex
