// A run over a demo route with every continuous structure of the demo database, both
// ways, through the real solver; the results review then reads what the run wrote.

#include "analysis/continuous_fixture.h"
#include "results/envelope_reports.h"
#include "results/section_results.h"

#include <map>

namespace orvex::test {
namespace {

class ContinuousDemoRun : public ContinuousTest {
protected:
    void SetUp() override
    {
        ContinuousTest::SetUp();
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ORVEX_DATA) / "Database"))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), install.database / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
    }
    // A route over every continuous structure of the demo database, both ways.
    void SetDemoJob()
    {
        SetRoute("DEMO", "Demo route",
                 {{"101102", "Kerrin Hwy 101 - 102", "KH1", {"1021", "8201", "8101"}},
                  {"104105", "Road 104 - 105", "R4", {"5001", "8105", "8106", "8107"}},
                  {"111112", "Road 111 - 112", "R11", {"3105", "8102", "8103", "8104"}},
                  {"116120", "Divided Rd 116 - 120", "R14", {"7004", "8202", "8203", "8205"}}});
        gCurrentKVV = {};
        gCurrentKVV.Name = "Low loader";
        gCurrentKVV.OverallWidth = 3.5;
        gCurrentKVV.OverallHeight = 4.3;
        gCurrentKVV.NumberOfAxles = 5;
        gCurrentKVV.AxleLoad = {0, 6, 9, 9, 12, 12};
        gCurrentKVV.AxleSpacing = {0, 0, 3.7, 1.3, 6.2, 1.3};
        gCurrentKVV.AxleWidth = {0, 2.5, 2.5, 2.5, 3.5, 3.5};
        gCurrentKVV.ModifiedLoad = {0, 6, 9, 9, 10, 10};
        gJobOptions.TravelDirection = 2;
        gJobOptions.ForwardPass = true;
    }
    // The names of the temporary folder's files, with the contents of the structures' files.
    std::map<std::string, std::string> TempFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(install.temp)) {
            const std::string extension = entry.path().extension().string();
            files[entry.path().filename()] =
                extension == ".ENV" || extension == ".OUT" ? TempInstall::Read(entry.path()) : "";
        }
        return files;
    }
};

TEST_F(ContinuousDemoRun, EveryContinuousStructureIsCheckedBothWays)
{
    const std::vector<std::string> continuous{"8101", "8102", "8103", "8104", "8105", "8106",
                                              "8107", "8201", "8202", "8203", "8205"};
    SetDemoJob();
    engine.SolveProblem();

    ASSERT_FALSE(engine.StopAnalysis);
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(gTotalPlansAssessed, 2 * (3 + 4 + 4 + 4));
    EXPECT_FALSE(TempHas("ZELKOR.INP"));
    EXPECT_FALSE(TempHas("ZELKOR.OUT"));

    // Each continuous structure is checked on both trips, with its own envelope files.
    const Lines log = LogLines();
    std::map<std::string, int> checked;
    for (size_t i = 0; i + 9 < log.size(); ++i)
        if (log[i] == "NEXT PLAN" &&
            (log[i + 9].rfind("ULTIMATE CHECK", 0) == 0 || log[i + 9].rfind("SERVICEABILITY CHECK", 0) == 0))
            ++checked[log[i + 1]];
    for (const std::string& number : continuous) {
        EXPECT_EQ(checked["\"" + number + "\""], 1) << number;
        EXPECT_EQ(checked["\"" + number + "^\""], 1) << number;
        for (const std::string& file : {"PN" + number + ".OUT", "PN" + number + "^.OUT"})
            EXPECT_TRUE(TempHas(file)) << file;
    }
    for (const char* file : {"PN8201dv.OUT", "PN8202dv.OUT", "PN8202lv.OUT", "PN8203dv.OUT"})
        EXPECT_TRUE(TempHas(file)) << file;
    EXPECT_FALSE(TempHas("PN8201lv.OUT")); // a girder bridge gets no legal-vehicle envelope

    // What the demo data give by hand: the slab 8203 (kerb to kerb 7.4 m, no design year,
    // 80% of T44, its own *WSF of 130).
    const Lines notes = Notes();
    for (const char* note :
         {"Design vehicle load reduction factor (Ra) = 0.8", "Ldv = 2",
          "Default LRFdv value used (no design year specified)", "Design Vehicle Lane Reduction Factor (LRFdv) =0.9",
          "Structure has a *WSF of 1.3", "Legal vehicle = B-DOUBLE", "Box girder/Slab type", "Girder bridge"})
        EXPECT_NE(std::find(notes.begin(), notes.end(), note), notes.end()) << note;

    // The results review reads the log whole, and every envelope file as an envelope.
    SectionResults results;
    results.LoadLogFile();
    EXPECT_EQ(results.LogReadWarning(), "");
    RecordingLauncher browser;
    for (const auto& entry : std::filesystem::directory_iterator(install.temp)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("PN", 0) != 0) continue;
        SCOPED_TRACE(name);
        if (entry.path().extension() == ".ENV") PrintFactoredMoment(results, name);
        else PrintRawMoment(results, name);
    }
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_GT(browser.launches.size(), 40u);
}

// A run again writes its structures' files into the last run's (kept as spares when it
// starts): the folder then holds the same files, with the same contents, and nothing else.
TEST_F(ContinuousDemoRun, ARunAgainLeavesTheSameFilesAsTheLast)
{
    SetDemoJob();
    engine.SolveProblem();
    ASSERT_FALSE(engine.StopAnalysis);
    const std::map<std::string, std::string> last = TempFiles();
    ASSERT_EQ(last.count("PN8201dv.OUT"), 1u);
    TempInstall::Write(install.temp / "PN9999.ENV", "a structure the route no longer has");
    SetDemoJob();
    engine.SolveProblem();
    ASSERT_FALSE(engine.StopAnalysis);
    EXPECT_EQ(TempFiles(), last);
}

} // namespace
} // namespace orvex::test
