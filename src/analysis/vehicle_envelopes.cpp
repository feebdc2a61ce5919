// The moment envelopes of a continuous structure's design vehicle (standing in for the
// capacities it lacks) and of its legal vehicle (for box girder and slab structures),
// each made by a solver run of its own with that vehicle in place of the Kavari vehicle.

#include "analysis/continuous_files.h"
#include "analysis/result.h"
#include "beam_solver/zelkor.h"
#include "platform/record_file.h"
#include "platform/vb_format.h"
#include "store/design_vehicles.h"
#include "store/helpers.h"
#include "store/structure.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace orvex {

using namespace analysis_detail;

namespace {

// Holds the Kavari vehicle's axle tables while another vehicle stands in the run state,
// and puts them back however the envelope routine ends.
class KavariVehicleKept {
public:
    explicit KavariVehicleKept(Result& r)
        : r_(r), numAxles_(r.NumAxles), load_(r.AxleLoad), modified_(r.ModifiedAxleLoad), spacing_(r.AxleSpacing)
    {
    }
    ~KavariVehicleKept()
    {
        r_.NumAxles = numAxles_;
        r_.AxleLoad = std::move(load_);
        r_.ModifiedAxleLoad = std::move(modified_);
        r_.AxleSpacing = std::move(spacing_);
    }
    KavariVehicleKept(const KavariVehicleKept&) = delete;
    KavariVehicleKept& operator=(const KavariVehicleKept&) = delete;

private:
    Result& r_;
    int numAxles_;
    std::vector<double> load_, modified_, spacing_;
};

// A library vehicle in the run's axle tables: loads in tonnes, times `factor` unless it
// is 1; each axle's spacing from the axle before. Axle 2's is its distance less axle 1's,
// which is its distance itself where axle 1 stands at 0, as the editors save it; a file
// that places axle 1 elsewhere keeps the gaps it gives.
void PutVehicle(Result& r, const LibraryVehicle& v, double factor)
{
    const int n = v.NumAxles;
    r.NumAxles = n;
    r.AxleLoad.assign(static_cast<size_t>(n) + 1, 0.0);
    r.AxleSpacing.assign(static_cast<size_t>(n) + 1, 0.0);
    r.ModifiedAxleLoad.assign(static_cast<size_t>(n) + 1, 0.0);
    for (int k = 1; k <= n; ++k) {
        r.AxleSpacing[k] = k == 1 ? v.AxleDistance[1] : v.AxleDistance[k] - v.AxleDistance[k - 1];
        r.AxleLoad[k] = v.AxleLoad[k] / 9.8;
        r.ModifiedAxleLoad[k] = r.AxleLoad[k];
    }
    if (factor != 1)
        for (int k = 1; k <= n; ++k) {
            r.AxleLoad[k] *= factor;
            r.ModifiedAxleLoad[k] = r.AxleLoad[k];
        }
}

// The largest and smallest moment at each section of each span (1 to NumSpans, 1 to
// NumSections) of an envelope run.
using MomentEnvelope = std::vector<std::vector<std::pair<double, double>>>;

enum class SolverRun { Made, NoOutput, Failed };

// Runs the solver on the vehicle of the axle tables. A solver output is kept as `copy`
// with its first record relabelled; its moments are read only when the solver did its
// analysis (an output that ends after its status record holds none). The solver's
// files are removed afterwards.
SolverRun RunEnvelope(Result& r, const std::filesystem::path& copy, const std::string& label,
                      const std::string& description, MomentEnvelope& moments)
{
    r.CreateZELKORfile();
    r.RunSolver();
    const std::filesystem::path output = NewTempFile(kSolverOutput);
    if (!r.SolverOutputText) {
        // No output from the run just made: whatever file has the name is not this run's.
        WarnFileMissing(output);
        return SolverRun::NoOutput;
    }

    std::vector<Field> head;
    std::vector<std::string> rest;
    std::string text; // the output as the run holds it (or read once), for both readings
    try {
        text = *std::exchange(r.SolverOutputText, std::nullopt);
        RecordReader reader(text, output);
        head = reader.ReadRecord(6);
        while (!reader.AtEndStrict()) rest.push_back(reader.ReadLine());
    } catch (const std::exception&) {
        head.clear();
    }
    if (head.empty()) {
        Result::RemoveSolverFiles();
        return SolverRun::Failed;
    }
    WriteWholeFile(copy, "vehicle envelope file", [&](TextLines& f) {
        f.WriteRecordLine({head[0].text, head[1].text, label, description + "  (No Impact)",
                           WriteField::Bare(head[4].text), WriteField::Bare(head[5].text)});
        for (const std::string& line : rest) f.WriteLine(line);
    });

    bool made = false;
    try {
        RecordReader reader(std::move(text), output);
        reader.ReadRecord(6);
        const std::vector<Field> status = reader.ReadRecord(2);
        if (Val(status[1].text) == 0) {
            reader.ReadLine(); // "MOMENTS"
            moments.assign(static_cast<size_t>(r.NumSpans) + 1, {});
            for (int s = 1; s <= r.NumSpans; ++s) {
                reader.ReadField(); // the span number
                moments[s].assign(static_cast<size_t>(r.NumSections) + 1, {0.0, 0.0});
                for (int k = 1; k <= r.NumSections; ++k) {
                    const double largest = reader.Number();
                    moments[s][k] = {largest, reader.Number()};
                }
            }
            made = true;
        }
    } catch (const RecordError&) {
        made = false;
    }
    Result::RemoveSolverFiles();
    return made ? SolverRun::Made : SolverRun::Failed;
}

double AS5100DLA(double L) { return L < 1.25 ? 0.4 : L < 6.25 ? 0.35 : 0.3; }

} // namespace

void Result::CalcDesignVehMoments()
{
    DesignEnvelopeFailed = false;
    KavariVehicleKept kavari(*this);
    const std::string name = DesignVehicleLookupName(DesignVehicle);
    // A share of 0 or less would zero the envelope and pass every section unchecked: the
    // whole vehicle is taken instead.
    const double factor = gPlan.DesignVehFactor > 0 ? gPlan.DesignVehFactor : 1.0;
    WriteMessageToLogFile(LogMessage = "Design vehicle = " + name);
    WriteMessageToLogFile(LogMessage = "Design vehicle load reduction factor (Ra) = " + PlainText(factor));

    const VehicleLookup lookup = FindDesignVehicle(DesignVehicle);
    if (!lookup.found()) {
        WriteToLogFile("No DESIGN Veh", 0, 32);
        DesignEnvelopeFailed = true;
        LogMessage = lookup.unusable() ? "The Design Vehicle specified for this structure cannot be used"
                     : lookup.status == VehicleLookup::Inconsistent
                         ? "The Design Vehicle specified for this structure cannot be read: the library is damaged"
                         : "The Design Vehicle specified for this structure does not exist";
        if (lookup.status != VehicleLookup::NotListed) LogMessage += " (" + lookup.problem + ")";
        WriteMessageToLogFile(LogMessage);
        return;
    }
    const LibraryVehicle& vehicle = lookup.vehicle;
    PutVehicle(*this, vehicle, factor);
    const std::string type = DLATypeOf(vehicle.Description);

    MomentEnvelope moments;
    // The factor goes through the general conversion (" .9*T44"): a label that began with a
    // digit would be taken for a KV number on the envelope page.
    const std::string label = factor != 1 ? GeneralText(factor) + "*" + name : name;
    const SolverRun run = RunEnvelope(*this, PlanFilePath(gPlan.PlanNo, EnvelopeKind::DesignVehicle, false), label,
                                      vehicle.Description, moments);
    if (run != SolverRun::Made) {
        WriteToLogFile("ZELKOR problem", 0, run == SolverRun::NoOutput ? 30 : 31);
        DesignEnvelopeFailed = true;
        WriteMessageToLogFile(LogMessage =
                                  "Problems were encountered in generating the Design Vehicle moment envelope");
        return;
    }

    ContOverloadCap.ReDim({{0, 2}, {0, NumSections}, {0, NumSpans}});
    DesignEnvelopeBySpan = true;
    for (int s = 1; s <= NumSpans; ++s) {
        const double L = SpanLengthBySpan[s];
        double dla = 0;
        if (type == "NAASRA") {
            dla = std::min(16 / (L + 40), 0.3);
        } else if (type == "AUSTROADS") {
            dla = CalcFrequencyDLA(L);
        } else if (type == "AS5100") {
            dla = AS5100DLA(L);
        } else {
            // The span's own allowance (its group's), or the frequency curve's.
            double designDLA = 0;
            DLAfactor(GroupOfSpan[s], L, true, designDLA, dla);
        }
        const double allowance = IntTolerant((1 + dla) * 1000) / 1000;
        WriteMessageToLogFile(LogMessage = "Span " + PlainText(s) + ":  DLAdv =" + PlainText(allowance - 1) + "  (" +
                                           (type.empty() ? std::string("Base on Ratio check - no") : type) + " Code)");
        for (int k = 1; k <= NumSections; ++k) {
            ContOverloadCap(1, k, s) = moments[s][k].first * allowance;
            ContOverloadCap(2, k, s) = moments[s][k].second * allowance;
        }
    }
}

void Result::CalcLegalVehEnvelope()
{
    const std::string name = UCase(TrimSpacesAndTabs(gPlan.LegalVehicle));
    LegalEnvelopeFailed = false;
    WriteMessageToLogFile(LogMessage = "Legal vehicle = " + name);
    KavariVehicleKept kavari(*this);

    const VehicleLookup lookup = FindLegalVehicle(name);
    if (!lookup.found()) {
        WriteToLogFile("No LEGAL Veh", 0, 32);
        LegalEnvelopeFailed = true;
        LogMessage = lookup.unusable() ? "The Legal Vehicle specified for this structure cannot be used"
                     : lookup.status == VehicleLookup::Inconsistent
                         ? "The Legal Vehicle specified for this structure cannot be read: the library is damaged"
                         : "The Legal Vehicle specified for this structure has not yet been created";
        if (lookup.status != VehicleLookup::NotListed) LogMessage += " (" + lookup.problem + ")";
        WriteMessageToLogFile(LogMessage);
        return;
    }
    PutVehicle(*this, lookup.vehicle, 1.0);

    MomentEnvelope moments;
    const SolverRun run = RunEnvelope(*this, PlanFilePath(gPlan.PlanNo, EnvelopeKind::LegalVehicle, false), name,
                                      lookup.vehicle.Description, moments);
    if (run != SolverRun::Made) {
        WriteToLogFile("legal veh ZELKOR problem", 0, run == SolverRun::NoOutput ? 30 : 31);
        LegalEnvelopeFailed = true;
        WriteMessageToLogFile(LogMessage = "Problems were encountered in generating the Legal Vehicle moment envelope");
        return;
    }
    LegalEnvelope.ReDim({{0, 2}, {0, NumSections}, {0, NumSpans}});
    for (int s = 1; s <= NumSpans; ++s)
        for (int k = 1; k <= NumSections; ++k) {
            LegalEnvelope(1, k, s) = moments[s][k].first;
            LegalEnvelope(2, k, s) = moments[s][k].second;
        }
}

} // namespace orvex
