// A small installation for the load-ratio tests: standard spans, a design-vehicle
// library, the DLA and phi tables, scripted boxes and a recording launcher.
#pragma once

#include "platform/atomic_file.h"
#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "store/store_globals.h"
#include "support/axle_trains.h"
#include "support/temp_install.h"
#include "support/write_faults.h"
#include "vehicles/load_ratio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::test {

// A named Kavari vehicle: loads in tonnes, spacings from the axle before.
inline KVVehicle KV(const std::string& name, std::vector<double> loads, std::vector<double> spacings,
                    std::vector<double> widths = {}, std::vector<double> modified = {})
{
    KVVehicle v = Vehicle(std::move(loads), std::move(spacings), std::move(widths), std::move(modified));
    v.Name = name;
    return v;
}

// Every line gets a carriage return and line feed, the last one too; an empty list gives an empty
// text.
inline void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    TempInstall::Write(file, text);
}

// GoogleTest builds a new object for each test, so the folders, boxes and launcher start fresh.
// The store globals outlive the object and are therefore reset both before and after. A derived
// SetUp must call this one first and then change what it needs, or its own settings are lost.
class LoadRatioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStoreGlobals();
        // Code under test finds its files through these globals, and Input copies them, so they
        // must point at the temporary folders first.
        gDefaults.DataDirectory = install.database.string();
        gDefaults.TempDir = install.temp.string();
        gDefaults.Standardlanewidth = 3;
        gDefaults.Browser = "browser";
        WriteLines(Db("LoadRatio Standard Spans.txt"),
                   {"\"LOADRATIO Standard Span Lengths (m)\"", "\"5, 10, 15, 20\""});
        // P100: one axle of 100 kN. TWIN: two 50 kN axles 1.2 m apart with 10 kN/m.
        // T44 and HS20 have no axles of weight, so their lane loadings govern.
        WriteLines(Db("Design Vehicles.txt"), {"\"Vehicle Name\",\"Description\",\"Number of Axles\",\"UDL (kN/m)\"",
                                               "\"P100\",\"Single axle  [DLA Type = ]*\",\"1\",\"0\"",
                                               "\"TWIN\",\"Twin axles  [DLA Type = NAASRA]\",\"2\",\"10\"",
                                               "\"T44\",\"T44 truck  [DLA Type = NAASRA]*\",\"1\",\"0\"",
                                               "\"HS20\",\"HS20 truck  [DLA Type = NAASRA]\",\"1\",\"0\"",
                                               "\"W7\",\"W7  [DLA Type = NAASRA]\",\"1\",\"0\""});
        // Each row holds name, axle number, load and spacing from the axle before. The rows per
        // name must match the axle count in the library above: two for TWIN, one for the others.
        WriteLines(Db("Design Vehicles Details.txt"),
                   {"\"P100\",\"1\",\"100\",\"0\"", "\"TWIN\",\"1\",\"50\",\"0\"", "\"TWIN\",\"2\",\"50\",\"1.2\"",
                    "\"T44\",\"1\",\"1\",\"0\"", "\"HS20\",\"1\",\"1\",\"0\"", "\"W7\",\"1\",\"100\",\"0\""});
        // The count of 4 must agree with the frequency and allowance pairs that follow it.
        WriteLines(install.program / "DLA-FREQ.DAT",
                   {"DYNAMIC LOAD ALLOWANCE VS FLEXURAL FREQUENCY OF STRUCTURE", "Number of points on curve,   4 ",
                    "Frequency & DLA values", "1.0,0.20", "2.5,0.40", "4.5,0.40", "6.0,0.20"});
        // Only P100 and TWIN have a phi factor here; T44, HS20 and W7 have none.
        WriteLines(install.program / "PHI-FACT.DAT", {"PHI FACTORS", "Number of structure types,1",
                                                      "Number of design vehicles,2", "1,Beam", "P100,20", "TWIN,10"});
    }
    void TearDown() override
    {
        // Faults are cleared so that one a test has set can't carry over into the next.
        test::ClearFaults();
        ResetStoreGlobals();
        // An answer left over means that an expected box never appeared, which fails the test even
        // if its body passed.
        EXPECT_EQ(ui.Pending(), 0u) << "scripted boxes were not shown";
    }

    std::filesystem::path Db(const std::string& name) const { return install.database / name; }
    std::filesystem::path Temp(const std::string& name) const { return install.temp / name; }

    // Two 10 t axles 1.2 m apart against the named columns, on one span.
    SimpleStudyInput Input(std::vector<ComparisonRow> rows, double span = 10) const
    {
        // Mode 3 is a single span, so only firstSpan is set. The job vehicle's loads are in tonnes
        // while the design library uses kN: 10 t counts as 98 kN per axle. The result is a copy
        // that a test can change before computing.
        SimpleStudyInput in;
        in.rows = std::move(rows);
        in.spanMode = 3;
        in.firstSpan = span;
        in.jobVehicle = KV("Twin ten", {10, 10}, {0, 1.2});
        in.dataDirectory = gDefaults.DataDirectory;
        in.tempDir = gDefaults.TempDir;
        in.browser = gDefaults.Browser;
        in.standardLaneWidth = 3;
        return in;
    }

    SimpleStudyResult Compute(const SimpleStudyInput& in)
    {
        // The list starts empty on each call, so lastWarnings holds those of the latest finished
        // run only; if the computation throws, the earlier ones stay.
        std::vector<std::string> warnings;
        SimpleStudyResult r = ComputeSimpleSpanLoadRatios(in, warnings);
        lastWarnings = warnings;
        return r;
    }

    // Declared first and so destroyed last, after the boxes and the launcher.
    TempInstall install;
    ScriptedUi ui;
    RecordingLauncher launcher;
    std::vector<std::string> lastWarnings;
};

} // namespace orvex::test
