// A run over every structure of the demo structure database, both ways.

#include "analysis/run_fixture.h"

#include <map>

namespace orvex::test {
namespace {

class DemoRun : public AnalysisRunTest {
protected:
    void SetUp() override
    {
        AnalysisRunTest::SetUp();
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ORVEX_DATA) / "Database"))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), install.database / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
    }
};

// The restriction and error records after each structure block, by the number the block shows.
std::map<std::string, Lines> RecordsByStructure(const Lines& log)
{
    std::map<std::string, Lines> records;
    std::string current;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i] == "NEXT PLAN") {
            current = log.at(i + 1);
            records[current];
            i += 8;
        } else if (log[i] == "NEXT LINK") {
            current.clear();
            ++i;
        } else if (!current.empty() && (log[i] == "RESTRICTION" || log[i] == "PLAN ERROR")) {
            records[current].push_back(log.at(i + 1));
            ++i;
        }
    }
    return records;
}

TEST_F(DemoRun, EveryStructureIsTakenBothWaysWithItsRestrictions)
{
    SetRoute("DEMO", "Demo route",
             {{"101102", "Kerrin Hwy 101 - 102", "KH1", {"1021", "8201"}},
              {"102103", "Kerrin Hwy 102 - 103", "KH2", {"1022", "1187", "8101"}},
              {"103104", "Kerrin Hwy 103 - 104", "KH3", {"1188A"}},
              {"104105", "Road 104 - 105", "R4", {"5001", "8105"}},
              {"105106", "Road 105 - 106", "R5", {"2301", "2302"}},
              {"106107", "Road 106 - 107", "R6", {"5002", "5003", "8106", "8107"}},
              {"107108", "Road 107 - 108", "R7", {"6001", "6002"}},
              {"108109", "Road 108 - 109", "R8", {"6003", "6008"}},
              {"109110", "Road 109 - 110", "R9", {"6009"}},
              {"110111", "Road 110 - 111", "R10", {"2410", "2411"}},
              {"111112", "Road 111 - 112", "R11", {"3105", "3106", "8102"}},
              {"112115", "Road 112 - 115", "R12", {"3107", "3108", "8103"}},
              {"115116", "Divided Rd 115 - 116", "R13", {"7002", "7003"}},
              {"116120", "Divided Rd 116 - 120", "R14", {"7004", "8202"}},
              {"120121", "Road 120 - 121", "R15", {"3109", "4010", "8104"}},
              {"121122", "Road 121 - 122", "R16", {"4011", "4020", "8203"}},
              {"122007", "Road 122 - 007", "R17", {"4030", "8205"}},
              {"007008", "Creek Rd 007 - 008", "R18", {"0456"}},
              {"008009", "Creek Rd 008 - 009", "R19", {"0457"}}});
    SetVehicle(4.0, 4.7);
    gJobOptions.TravelDirection = 2;
    // Out: bypass 6008, then no access 6009; back: 6009, then 6008.
    ui.Answer(vbOK).Answer(vbNo).Answer(vbNo).Answer(vbOK);
    CheckRecorder engine;
    engine.SolveProblem();

    ASSERT_FALSE(engine.StopAnalysis);
    std::vector<std::string> titles;
    for (const ShownBox& box : ui.Shown()) titles.push_back(box.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Structure No:  6008", "Structure No:  6009", "Structure No:  6009",
                                                "Structure No:  6008"}));

    const Lines log = LogLines();
    const auto records = RecordsByStructure(log);
    ASSERT_EQ(records.size(), 82u);
    const Lines none;
    std::map<std::string, Lines> expected;
    for (const auto& [shown, found] : records) expected[shown] = none;
    for (const std::string mark : {"", "^"}) {
        expected["\"0456" + mark + "\""] = {R"("WIDTH RESTRICTION  3.9m",11)"};
        expected["\"0457" + mark + "\""] = {R"("OVERHEAD RESTRICTION  4.6m",10)"};
        expected["\"2411" + mark + "\""] = {R"("Incomplete data",13)"};
        expected["\"6003" + mark + "\""] = {R"("OK",12)", R"("OK",12)"};
        expected["\"6008" + mark + "\""] = {R"("Bypass Analysis",18)"};
        expected["\"6009" + mark + "\""] = {R"("Absolute Restriction",19)"};
    }
    // Right carriageway entered at span 1 going out, left carriageway entered at its last
    // span coming back.
    expected["\"7003\""] = {R"("Right C/W-Ignore",18)"};
    expected["\"7002^\""] = {R"("Left C/W-Ignore",18)"};
    EXPECT_EQ(records, expected);

    // The reverse pass starts where the forward pass ended.
    const auto separator = std::find(log.begin(), log.end(), "REVERSE DIRECTION");
    ASSERT_NE(separator, log.end());
    EXPECT_EQ(*(separator + 3), R"("R19","Creek Rd 008 - 009","009","008")");
    EXPECT_EQ(*(separator + 5), R"("0457^")");

    // Per pass 36 structures checked, plus 0456 (width), 0457 (overhead) and 6003 (clearance only).
    EXPECT_EQ(gTotalPlansAssessed, 78);
    EXPECT_EQ(engine.seen.size(), 72u);
    EXPECT_EQ(results.calls.front(), "LoadLogFile");
    EXPECT_TRUE(gJobOptions.ForwardPass);
}

} // namespace
} // namespace orvex::test
