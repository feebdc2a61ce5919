// A run over every structure of the demo structure database, both ways.

#include "analysis/run_fixture.h"
#include "results/section_results.h"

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

// Every structure of the demo database on a route of nineteen links.
std::vector<TestLink> DemoRoute()
{
    return {{"101102", "Kerrin Hwy 101 - 102", "KH1", {"1021", "8201"}},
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
            {"008009", "Creek Rd 008 - 009", "R19", {"0457"}}};
}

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
    SetRoute("DEMO", "Demo route", DemoRoute());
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

    // Per pass 36 structures checked (0457 among them, after its overhead restriction, and
    // counted once), plus 0456 (width) and 6003 (clearance only), less 2411, whose check
    // could not be done (incomplete data).
    EXPECT_EQ(gTotalPlansAssessed, 74);
    EXPECT_EQ(engine.seen.size(), 72u);
    EXPECT_EQ(results.calls.front(), "LoadLogFile");
    EXPECT_TRUE(gJobOptions.ForwardPass);
}

// The fields of one log record.
std::vector<Field> Fields(const std::string& line)
{
    RecordReader reader(line, "Log.dat");
    std::vector<Field> fields;
    while (!reader.AtEnd()) fields.push_back(reader.ReadField());
    return fields;
}

TEST_F(DemoRun, SimplySupportedChecksWriteEveryKindOfRow)
{
    SetRoute("DEMO", "Demo route", DemoRoute());
    // Six axles of 10 t, 1.5 m apart, 3.0 m wide.
    SetVehicle(4.0, 4.7);
    gCurrentKVV.NumberOfAxles = 6;
    gCurrentKVV.AxleLoad = {0, 10, 10, 10, 10, 10, 10};
    gCurrentKVV.AxleSpacing = {0, 0, 1.5, 1.5, 1.5, 1.5, 1.5};
    gCurrentKVV.AxleWidth = {0, 3, 3, 3, 3, 3, 3};
    gCurrentKVV.ModifiedLoad = gCurrentKVV.AxleLoad;
    gDefaults.GF1 = 1.7;
    gDefaults.GF2 = 1.7;
    gDefaults.GF3 = 2.1;
    gDefaults.DLA10 = 0.1;
    gDefaults.workingoverstress = 140;
    ui.Answer(vbOK).Answer(vbNo); // the bypass of 6008, the absolute restriction of 6009
    Result engine;
    engine.SolveProblem();
    ASSERT_FALSE(engine.StopAnalysis);
    const Lines log = LogLines();

    // Every "SPAN GROUP" record of five items is followed by its row of ten, and the
    // results window reads the whole log.
    std::map<std::string, int> kinds;
    std::string structure;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i] == "NEXT PLAN") structure = log.at(i + 1);
        if (log[i].rfind("ULTIMATE CHECK - Capacity Set 2", 0) == 0 ||
            log[i].rfind("SERVICEABILITY CHECK - Capacity Set 2", 0) == 0)
            ++kinds["set 2 heading"];
        if (log[i] == "PLAN ERROR" && log.at(i + 1) == R"("No Design Vehicle Data",32)") ++kinds["no design vehicle"];
        if (log[i] != "SPAN GROUP") continue;
        const std::vector<Field> group = Fields(log.at(i + 1));
        const std::vector<Field> row = Fields(log.at(i + 2));
        ASSERT_EQ(group.size(), 5u) << structure << " line " << i + 2;
        ASSERT_EQ(row.size(), 10u) << structure << " line " << i + 3;
        const int code = std::stoi(row[0].text);
        const int checkKind = std::stoi(group[1].text);
        const std::string kind = code > 60        ? "shear"
                                 : code > 50      ? "reaction"
                                 : checkKind == 2 ? "ultimate " + row[0].text
                                 : checkKind == 1 ? "ratio"
                                                  : "serviceability";
        ++kinds[kind];
        if (row[9].text == "2") ++kinds["set 2 row"];
    }
    for (const char* kind : {"ultimate 1", "ultimate 2", "ultimate 3", "ultimate 4", "serviceability", "ratio", "shear",
                             "reaction", "set 2 heading", "set 2 row", "no design vehicle"})
        EXPECT_GT(kinds[kind], 0) << kind;

    SectionResults review;
    review.LoadLogFile();
    EXPECT_EQ(review.mLogState, LogReadState::Complete) << review.LogReadWarning();
    EXPECT_GT(review.mRestrictedCount, 0);

    // Rows worked out by hand. The train of 7.5 m stands whole on a span of L m: each end
    // shear is 98 x (6 - 22.5 / L) kN, 477.75 on 20 m and 458.29 on 17 m.
    const auto rowsOf = [&log](const std::string& number) {
        Lines rows;
        bool inside = false;
        for (size_t i = 0; i < log.size(); ++i) {
            if (log[i] == "NEXT PLAN") inside = log.at(i + 1) == "\"" + number + "\"";
            if (inside && log[i] == "SPAN GROUP") rows.push_back(log.at(i + 2));
        }
        return rows;
    };
    // 5001, 20 m, girder spacing 1.6 m, DLA 0.28 from the demo curve (5.4 Hz), 5 kph
    // spacing 1.8 m from "*E5=1.8": a shear is factored to 1.28 x 0.8 V / 1.7,
    // 1.1 x 0.8 V / 1.7 and 1.8 x 0.5 V / 2.1. "*V=265" is passed at 10 kph, "*VU=520"
    // (x 1.5) everywhere; the reaction "*R1=350" everywhere, "*RR=215" at 5 kph.
    const Lines horseGully = rowsOf("5001");
    ASSERT_EQ(horseGully.size(), 6u);
    EXPECT_EQ(horseGully[2], R"(62,0,265,"287.77","247.31","204.75","477.75",140,"10 kph Edge",1)");
    EXPECT_EQ(horseGully[5], R"(53,2,215,"287.77","247.31","204.75","477.75",140,"5 kph Centre",1)");
    // 5002, 17 m: the total reaction "*Rt=500" of its comments takes no distribution,
    // with the DLA 0.2 of 6.4 and 7.8 Hz: 1.2 V, 1.1 V, V.
    const Lines pineCreek = rowsOf("5002");
    ASSERT_EQ(pineCreek.size(), 2u);
    EXPECT_EQ(pineCreek[1], R"(53,0,500,"549.95","504.12","458.29","458.29",140,"5 kph Centre",1)");
    // 4020, 2.1 m: one axle at a time, Mkv = 98 x 2.1 / 4 = 51.45. Its design vehicle
    // A160 is one axle of 160 kN: Mdv = 84, DLA 16 / 42.1 cut to 0.3 (1968), phi 2.7 for
    // an arch: a = 0.778, D = 84.93, C = 194.13. "[C]": R3 unscaled. Kavari DLA 0.2.
    EXPECT_EQ(rowsOf("4020"), Lines{R"(1,1,1.4,0.76,0.73,0.7,51.45,140,"OK",1)"});
    // 3108 names a design vehicle that the library does not hold.
    EXPECT_EQ(RecordsByStructure(log)["\"3108\""], Lines{R"("No Design Vehicle Data",32)"});
}

} // namespace
} // namespace orvex::test
