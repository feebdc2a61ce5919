// The moment envelope files of a continuous structure: the factored Kavari moments of
// every section with the capacities in force and the restriction heads, for the ultimate
// and the serviceability pass, and a copy of the solver output beside them.

#include "analysis/continuous_check.h"
#include "analysis/continuous_files.h"
#include "platform/record_file.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/structure.h"

namespace orvex::analysis_detail {

namespace {

bool BeginsNoCase(const std::string& text, const char* start) { return UCase(text).rfind(start, 0) == 0; }

// The stricter of two capacity sets' heads at a section: `a` of the set in force, `b`
// of set 1.
std::string StricterHead(const std::string& a, const std::string& b)
{
    if (a.empty() || BeginsNoCase(a, "OK")) return b;
    if (b.empty() || BeginsNoCase(b, "OK")) return a;
    if (BeginsNoCase(a, "OVERLOAD") || BeginsNoCase(b, "OVERLOAD")) return "Overloaded";
    return Val(b) < Val(a) ? b : a;
}

} // namespace

void ContinuousCheck::WriteEnvelope(bool ultimate)
{
    const int spans = r.NumSpans, sections = r.NumSections;
    const bool secondSetForm = r.NumCapSets == 2 && r.SecondSetMirror == 1;
    std::string location = gPlan.Location;
    if (secondSetForm)
        location += gPlan.SecondSetPurpose ? " (2nd Capacity Set used for 5kph Check)"
                                           : " (2nd Capacity Set used for 2nd Girder Check)";
    if (location.find("2nd Capacity Set used for") != std::string::npos)
        for (int s = 1; s <= spans; ++s)
            for (int n = 1; n <= sections; ++n)
                for (int side = 1; side <= 2; ++side)
                    heads(s, n, side) = StricterHead(heads(s, n, side), setOneHeads(s, n, side));

    // The capacity written for a section and side.
    const auto capacity = [&](int s, int n, int side) {
        if (ultimate) return r.UltCapBySpan(side, n, s);
        const double overload = r.OverloadCapBySpan(side, n, s), working = r.WorkingCapBySpan(side, n, s);
        if (r.WSF == 140) return overload;
        if (working == 0 && r.WSF >= 100) return overload;
        return working + (overload - working) * (r.WSF - 100) / 40;
    };
    const auto secondCapacity = [&](int s, int n, int side) {
        return ultimate ? r.UltCapBySpan2(side, n, s) : r.OverloadCapBySpan2(side, n, s);
    };

    const std::filesystem::path file =
        PlanFilePath(gPlan.PlanNo, ultimate ? EnvelopeKind::Ultimate : EnvelopeKind::Working, ReturnTrip());
    WriteWholeFile(file, "moment envelope file", [&](TextLines& f) {
        f.WriteRecordLine({r.CompanyName, r.OutputTitle, r.VehicleName, "", ""});
        f.WriteRecordLine({gPlan.PlanNo, gPlan.StructureName, location, spans, sections});
        for (int s = 1; s <= spans; ++s) {
            f.WriteRecordLine({s});
            for (int n = 1; n <= sections; ++n) {
                std::vector<WriteField> record;
                record.reserve(13);
                record.emplace_back((n - 1) * r.SpanLengthBySpan[s] / 10);
                for (int side = 1; side <= 2; ++side) {
                    for (auto* store : {&storedM1, &storedM2, &storedM3}) {
                        double& moment = (*store)(s, n, side);
                        moment = TwoDecimals(moment);
                        record.emplace_back(moment);
                    }
                    record.emplace_back(capacity(s, n, side));
                    if (secondSetForm) record.emplace_back(secondCapacity(s, n, side));
                    record.emplace_back(heads(s, n, side));
                }
                f.WriteRecordLine(record);
            }
        }
    });
}

void ContinuousCheck::CopySolverOutput()
{
    // The lines of the output as it was read back, as they stand in the file.
    std::vector<std::string> lines;
    RecordReader reader(solverOutput, kSolverOutput);
    while (!reader.AtEndStrict()) lines.push_back(reader.ReadLine());
    WriteWholeFile(PlanFilePath(gPlan.PlanNo, EnvelopeKind::SolverOutput, ReturnTrip()), "copy of the solver output",
                   [&](TextLines& f) {
                       for (const std::string& line : lines) f.WriteLine(line);
                   });
}

} // namespace orvex::analysis_detail
