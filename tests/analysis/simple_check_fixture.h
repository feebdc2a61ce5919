// Runs of the simply supported check with numbers chosen for hand calculation.
//
// Unless a test says otherwise: one axle of 10 t (98 kN) on a span of 20 m, whose
// largest moment is P L / 4 = 490 kN.m at midspan and whose end shears are 98 kN; the
// group's own DLA 0.25; girder spacing 2 m; default distribution factors 1.75, 1.75 and
// 2.1; DLA10 0.1 and DLA5 0; ultimate load factor 1.5, working stress factor 140 %.
// The factored moments are then, with S = E = 2 m (S x 0.5 = 1):
//   ultimate        M1 = 1.5 x 1.25 x 490 / 1.75 = 525, M2 = 1.5 x 1.1 x 490 / 1.75 = 462,
//                   M3 = 1.5 x 1.0 x 490 / 2.1 = 350
//   serviceability  M1 = 1.25 x 490 / 1.75 = 350, M2 = 1.1 x 490 / 1.75 = 308,
//                   M3 = 490 / 2.1 = 233.33
#pragma once

#include "analysis/run_fixture.h"

namespace orvex::test {

// "SPAN GROUP" with its record: group, kind of check, span length, girder spacing, note text.
inline Lines GroupRecord(const std::string& record) { return {"SPAN GROUP", record}; }

class SimpleCheckRun : public AnalysisRunTest {
protected:
    void SetUp() override
    {
        AnalysisRunTest::SetUp();
        gDefaults.NumVehMovementIncs = 50;
        gDefaults.GF1 = 1.75;
        gDefaults.GF2 = 1.75;
        gDefaults.GF3 = 2.1;
        gDefaults.DLA10 = 0.1;
        gDefaults.DLA5 = 0;
        gDefaults.DLA0 = 0;
        gDefaults.workingoverstress = 140;
        Axles({10}, {0});
    }

    // A vehicle of the given axle loads (t) and spacings (m, from the axle before; the
    // first is not used), 2.5 m wide.
    static void Axles(const std::vector<double>& loads, const std::vector<double>& spacings, double width = 2.5)
    {
        gCurrentKVV.NumberOfAxles = static_cast<int16_t>(loads.size());
        gCurrentKVV.OverallWidth = width;
        gCurrentKVV.AxleLoad = {0};
        gCurrentKVV.AxleSpacing = {0};
        gCurrentKVV.AxleWidth = {0};
        gCurrentKVV.ModifiedLoad = {0};
        for (size_t k = 0; k < loads.size(); ++k) {
            gCurrentKVV.AxleLoad.push_back(loads[k]);
            gCurrentKVV.AxleSpacing.push_back(spacings[k]);
            gCurrentKVV.AxleWidth.push_back(width);
            gCurrentKVV.ModifiedLoad.push_back(loads[k]);
        }
    }

    // A group of 20 m with girder spacing 2 m and DLA 0.25.
    static TestGroup Group(TestGroup g = {})
    {
        if (g.spacing1 == "2.1") g.spacing1 = "2";
        if (g.dla == "0") g.dla = "0.25";
        return g;
    }

    // Checks the structures on one link of a standard route entered at node 100.
    Lines Run(const std::vector<TestPlan>& plans)
    {
        WriteStructures(plans);
        std::vector<std::string> numbers;
        for (const TestPlan& p : plans) numbers.push_back(p.no);
        SetRoute("12", "Main road", {{"100200", "Main Rd 100 to 200", "Link A", numbers}});
        engine.SolveProblem();
        return LogLines();
    }

    // The records that follow the block of structure `no`, up to the next block, link or
    // direction separator.
    static Lines After(const Lines& log, const std::string& no)
    {
        const std::string separator(63, '-');
        Lines out;
        for (size_t i = 0; i + 1 < log.size(); ++i) {
            if (log[i] != "NEXT PLAN" || log[i + 1] != "\"" + no + "\"") continue;
            for (size_t k = i + 9;
                 k < log.size() && log[k] != "NEXT PLAN" && log[k] != "NEXT LINK" && log[k] != separator; ++k)
                out.push_back(log[k]);
            return out;
        }
        ADD_FAILURE() << "no block of structure " << no;
        return out;
    }

    Result engine;
};

} // namespace orvex::test
