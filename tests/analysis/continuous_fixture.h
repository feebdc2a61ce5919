// Continuous structures for the analysis engine, written to a temporary structure
// database section by section, with a small design- and legal-vehicle library of
// single axles whose moments can be worked out by hand, and a one-link route to run them.
//
// Hand calculations use two equal spans L with one axle P stepped from the start of the
// beam in increments of (total length) / (50 x spans), as the engine asks the solver to:
// the moment over the middle support is -P a (L^2 - a^2) / (4 L^2) for the axle a m
// into either span, and a section at x of span 1 takes the simple-span moment plus
// x / L of it.
#pragma once

#include "analysis/run_fixture.h"
#include "platform/vb_format.h"
#include "store/factor_tables.h"
#include "store/structure.h"

#include <array>
#include <cmath>

namespace orvex::test {

// The capacities and second moment of one tenth-point section (VAZ4.txt); the second
// moment in 10^6 mm4, as the solver takes it (the file gets it in mm4).
struct Section {
    double ix = 50000;
    double wkMax = 0, wkMin = 0, uMax = 0, uMin = 0, oMax = 0, oMin = 0;
};

struct ContGroup {
    int spans = 1;
    double length = 20;
    double spacing1 = 0, spacing2 = 0;
    std::string notes{};
    double dla = 0.25;
    std::array<Section, 12> set1{}; // sections 1 to 11
    std::array<Section, 12> set2{};
    std::string comment1{}, comment2{};
};

struct ContPlan {
    std::string no = "9001";
    std::string name = "Test Viaduct", location = "Test Rd";
    std::string designVehicle = "DV1", designYear = "1995";
    std::string girder = "1", material = "2";
    std::string kFactor = "0"; // -2: a second capacity set
    std::string forced = "0";
    double kerb = 0;
    std::string comments{}, comments2{};
    std::string secondSetPurpose = "False";
    std::string designFactor = "1";
    std::string checkWS = "True";
    int numSpans = -1; // -1: the groups' spans added up
    std::vector<ContGroup> groups;
};

class ContinuousTest : public AnalysisRunTest {
protected:
    void SetUp() override
    {
        AnalysisRunTest::SetUp();
        for (const char* table : {kDLATableFile, kPhiTableFile, kNTTableFile})
            std::filesystem::copy_file(std::filesystem::path(ORVEX_DATA) / table, install.program / table,
                                       std::filesystem::copy_options::overwrite_existing);
        gDefaults.NumVehMovementIncs = 50;
        gDefaults.DLA10 = 0.12;
        gDefaults.DLA5 = 0.05;
        gDefaults.workingoverstress = 140;
        gDefaults.GF1 = 1.7;
        gDefaults.GF2 = 1.7;
        gDefaults.GF3 = 2.1;
        gJobOptions.DefaultDFsOnly = true;
        gJobID.KVVDescription = "One axle";
        gJobID.ProcessedBy = "Tester";
        SetAxle(12);
        WriteVehicleLibrary();
        TempInstall::Write(install.database / "Design Vehicle Lane Reduction Factors.txt", kLaneFactors);
    }

    // The Kavari vehicle: one axle of `tonnes`, 3.0 m wide.
    static void SetAxle(double tonnes)
    {
        gCurrentKVV = {};
        gCurrentKVV.Name = "Crane 1";
        gCurrentKVV.OverallWidth = 3.0;
        gCurrentKVV.OverallHeight = 4.0;
        gCurrentKVV.NumberOfAxles = 1;
        gCurrentKVV.AxleLoad = {0, tonnes};
        gCurrentKVV.AxleSpacing = {0, 0};
        gCurrentKVV.AxleWidth = {0, 2.5};
        gCurrentKVV.ModifiedLoad = {0, tonnes};
    }

    // Design vehicles DV1 (one axle of 80 kN, NAASRA), DV2 (one axle of 80 kN, no DLA
    // type), DV5 (one axle of 80 kN, AS5100) and DV3 (axles of 48, 96 and 96 kN at 0, 3.6
    // and 4.8 m); legal vehicle LV1 (one axle of 40 kN).
    void WriteVehicleLibrary()
    {
        TempInstall::Write(install.database / "Design Vehicles.txt",
                           "\"Vehicle Name\",\"Description\",\"Number of Axles\",\"UDL (kN/m)\"\r\n"
                           "\"DV1\",\"Test axle  [DLA Type = NAASRA]\",\"1\",\"0\"\r\n"
                           "\"DV2\",\"Plain test axle\",\"1\",\"0\"\r\n"
                           "\"DV5\",\"Test axle  [DLA Type = AS5100]\",\"1\",\"0\"\r\n"
                           "\"DV3\",\"Three axles  [DLA Type = NAASRA]\",\"3\",\"0\"\r\n");
        TempInstall::Write(install.database / "Design Vehicles Details.txt",
                           "\"DV1\",\"1\",\"80\",\"0\"\r\n\"DV2\",\"1\",\"80\",\"0\"\r\n\"DV5\",\"1\",\"80\",\"0\"\r\n"
                           "\"DV3\",\"1\",\"48\",\"0\"\r\n\"DV3\",\"2\",\"96\",\"3.6\"\r\n"
                           "\"DV3\",\"3\",\"96\",\"4.8\"\r\n");
        TempInstall::Write(install.database / "Legal Vehicles.txt",
                           "LEGAL VEHICLES\r\n\"Vehicle Name\",\"Description\",\"Number of Axles\"\r\n"
                           "\"LV1\",\"Legal test axle\",\"1\"\r\n");
        TempInstall::Write(install.database / "Legal Vehicles Details.txt",
                           "LEGAL VEHICLE AXLES\r\n\"Vehicle Name\",\"Axle\",\"Load\",\"Distance\"\r\n"
                           "\"LV1\",\"1\",\"40\",\"0\"\r\n");
    }

    static constexpr const char* kLaneFactors =
        "LANE FACTORS\r\nfree text\r\nfree text\r\n\"Upper bound\",6\r\nfree\r\nfree\r\nKind,Year,Label\r\n"
        "1,1990,\"Old\",1,0.5,0.5,0.5,0.5,0.5\r\n"
        "1,2000,\"Middle\",1,0.9,0.8,0.7,0.6,0.55\r\n"
        "3,2004,\"New\",1,0.95,0.85,0.75,0.65,0.6\r\n"
        "4,0,\"Default\",1,0.8,0.7,0.6,0.5,0.45\r\n";

    void WritePlans(const std::vector<ContPlan>& plans)
    {
        std::string vaz1 = StoreRecord(Titles(27)) + "\r\n", vaz2 = StoreRecord(Titles(9)) + "\r\n";
        std::string vaz4 = StoreRecord(Titles(11)) + "\r\n", vaz5 = StoreRecord(Titles(7)) + "\r\n";
        const auto num = [](double v) { return ShortestText(v); };
        for (const ContPlan& p : plans) {
            int spans = 0;
            for (const ContGroup& g : p.groups) spans += g.spans;
            const bool twoSets = p.kFactor == "2" || p.kFactor == "-2";
            vaz1 += StoreRecord({p.no,
                                 p.name,
                                 p.location,
                                 "A1",
                                 "Main Rd",
                                 p.designVehicle,
                                 p.designYear,
                                 std::to_string(p.numSpans >= 0 ? p.numSpans : spans),
                                 std::to_string(p.groups.size()),
                                 "100",
                                 "0",
                                 p.girder,
                                 p.material,
                                 "1",
                                 "0",
                                 p.kFactor,
                                 p.forced,
                                 "0",
                                 "0",
                                 "0",
                                 num(p.kerb),
                                 p.comments,
                                 p.comments2,
                                 twoSets ? "False" : "True",
                                 p.secondSetPurpose,
                                 p.designFactor,
                                 p.checkWS}) +
                    "\r\n";
            for (size_t i = 0; i < p.groups.size(); ++i) {
                const ContGroup& g = p.groups[i];
                const std::string n = std::to_string(i + 1);
                vaz2 += StoreRecord({p.no, n, std::to_string(g.spans), num(g.length), num(g.spacing1), num(g.spacing2),
                                     "0", g.notes, num(g.dla)}) +
                        "\r\n";
                for (int set = 1; set <= (twoSets ? 2 : 1); ++set) {
                    for (int k = 1; k <= 11; ++k) {
                        const Section& s = (set == 1 ? g.set1 : g.set2)[static_cast<size_t>(k)];
                        vaz4 += StoreRecord({p.no, n, std::to_string(set), std::to_string(k), num(s.ix * kMm4PerIxUnit),
                                             num(s.wkMax), num(s.wkMin), num(s.uMax), num(s.uMin), num(s.oMax),
                                             num(s.oMin)}) +
                                "\r\n";
                    }
                    vaz5 += StoreRecord(
                                {p.no, n, std::to_string(set), "text", set == 1 ? g.comment1 : g.comment2, "0", "0"}) +
                            "\r\n";
                }
            }
        }
        TempInstall::Write(install.database / "VAZ1.txt", vaz1);
        TempInstall::Write(install.database / "VAZ2.txt", vaz2);
        TempInstall::Write(install.database / "VAZ3.txt", StoreRecord(Titles(6)) + "\r\n");
        TempInstall::Write(install.database / "VAZ4.txt", vaz4);
        TempInstall::Write(install.database / "VAZ5.txt", vaz5);
    }

    // Runs the structures along one link of a route that is not a standard route.
    void RunPlans(const std::vector<std::string>& numbers, int direction = 0)
    {
        SetRoute("NA", "Test route", {{"100200", "Test Link", "TL", numbers}});
        gJobOptions.TravelDirection = direction;
        gJobOptions.ForwardPass = direction != 1;
        engine.SolveProblem();
    }

    // The log records after the structure block of the structure (its first block).
    Lines RecordsOf(const std::string& number) const
    {
        const Lines log = LogLines();
        Lines records;
        for (size_t i = 0; i < log.size(); ++i) {
            if (log[i] != "NEXT PLAN" || log.at(i + 1) != "\"" + number + "\"") continue;
            for (size_t k = i + 9; k < log.size() && log[k] != "NEXT PLAN" && log[k] != "NEXT LINK"; ++k)
                records.push_back(log[k]);
            break;
        }
        return records;
    }

    // The notes of the extra-structure log, without the structure number.
    Lines Notes() const
    {
        Lines notes;
        const std::filesystem::path file = install.temp / "Log-of-extra-plan-data.txt";
        if (!std::filesystem::exists(file)) return notes;
        RecordReader reader(file);
        while (!reader.AtEnd()) notes.push_back(reader.ReadRecord(2)[1].text);
        return notes;
    }

    Lines TempLines(const std::string& name) const { return ReadAllLines(install.temp / name); }
    bool TempHas(const std::string& name) const { return std::filesystem::exists(install.temp / name); }

    // ---- Hand calculation of two equal spans under one axle ---------------------------

    // The moment at x m into span `span` (1 or 2) for an axle P at a m from the beam's start.
    static double TwoSpanMoment(double L, double P, double a, int span, double x)
    {
        const double b = a <= L ? a : 2 * L - a; // distance from the outer support of its span
        const double MB = -P * b * (L * L - b * b) / (4 * L * L);
        const double q = span == 1 ? a : a - L; // the axle within this span, when it is on it
        double simple = 0;
        if (q >= 0 && q <= L) simple = q <= x ? P * q * (L - x) / L : P * x * (L - q) / L;
        const double share = span == 1 ? x / L : (L - x) / L;
        return simple + share * MB;
    }

    // The largest and the smallest moment at tenth point k (1 to 11) of a span, over the
    // axle positions the solver steps through, rounded as the solver writes them.
    static std::pair<double, double> TwoSpanEnvelope(double L, double P, int span, int k)
    {
        const double increment = 2 * L / (50 * 2);
        double largest = 0, smallest = 0;
        for (double a = 0; a <= 2 * L; a += increment) {
            const double m = TwoSpanMoment(L, P, a, span, (k - 1) * L / 10);
            largest = std::max(largest, m);
            smallest = std::min(smallest, m);
        }
        const auto round = [](double v) { return RoundHalfEven(v * 100) / 100; };
        return {round(largest), round(smallest)};
    }

    Result engine;
};

} // namespace orvex::test
