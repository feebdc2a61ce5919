// The ratio check of span groups without serviceability capacities, against ratios
// worked out by hand.
//
// The standing case: the Kavari axle of 98 kN gives Mkv = 490 kN.m on 20 m with its DLA
// 0.25; the design vehicle P100 is one axle of 100 kN: Mdv = 100 x 20 / 4 = 500 kN.m,
// with the DLA of a design year before 1992, 16 / (20 + 40) = 0.2667, and phi 10 for
// girder type 1, so a = 20 / 10 = 2, the dead load D = 2 x 1.2667 x 500 = 1266.67 and
// C = 3 x 1.2667 x 500 = 1900:
//   R1 = (1.25 x 490 + D) / C = 0.989, R2 = (1.1 x 490 + D) / C = 0.950,
//   R3 = (490 x 1.75 / 2.1 + D) / C = 0.882.

#include "analysis/simple_check_fixture.h"

namespace orvex::test {
namespace {

class RatioCheck : public SimpleCheckRun {
protected:
    void SetUp() override
    {
        SimpleCheckRun::SetUp();
        TempInstall::Write(install.database / "Design Vehicles.txt",
                           "\"Vehicle Name\",\"Description\",\"Number of Axles\",\"UDL (kN/m)\"\r\n"
                           "\"P100\",\"One axle\",\"1\",\"0\"\r\n"
                           "\"TWIN\",\"Two axles 4 m apart\",\"2\",\"0\"\r\n"
                           "\"TS14\",\"One axle\",\"1\",\"0\"\r\n"
                           "\"MS18\",\"One axle\",\"1\",\"0\"\r\n"
                           "\"BACK\",\"Spacings 0, 8.54, -4.27\",\"3\",\"0\"\r\n"
                           "\"BROKEN\",\"Axle 3 of 2\",\"2\",\"0\"\r\n"
                           "\"NONE\",\"No axles\",\"0\",\"0\"\r\n");
        TempInstall::Write(install.database / "Design Vehicles Details.txt", "\"P100\",\"1\",\"100\",\"0\"\r\n"
                                                                             "\"TWIN\",\"2\",\"100\",\"4\"\r\n"
                                                                             "\"TWIN\",\"1\",\"100\",\"0\"\r\n"
                                                                             "\"TS14\",\"1\",\"100\",\"0\"\r\n"
                                                                             "\"MS18\",\"1\",\"100\",\"0\"\r\n"
                                                                             "\"BACK\",\"1\",\"30\",\"0\"\r\n"
                                                                             "\"BACK\",\"2\",\"125\",\"8.54\"\r\n"
                                                                             "\"BACK\",\"3\",\"125\",\"4.27\"\r\n"
                                                                             "\"BROKEN\",\"1\",\"100\",\"0\"\r\n"
                                                                             "\"BROKEN\",\"3\",\"100\",\"4\"\r\n");
        // MS18 is looked up as HS20; type 2 lists P100 with another factor.
        TempInstall::Write(install.program / kPhiTableFile,
                           "PHI FACTORS\r\nNumber of structure types,2\r\nNumber of design vehicles,6\r\n"
                           "1,Beam\r\nP100,10\r\nTWIN,10\r\nTS14,20\r\nHS20,5\r\nMS18,50\r\nBACK,10\r\n"
                           "2,Truss\r\nP100,40\r\nTWIN,40\r\nTS14,40\r\nHS20,40\r\nMS18,40\r\nBACK,40\r\n");
    }

    // A group judged by the ratio check: neither an ultimate nor an overload capacity.
    static TestGroup RatioGroup(TestGroup g = {})
    {
        g.ultimate = "0";
        g.overload = "0";
        return Group(g);
    }

    // The records of one structure checked by the ratio check alone.
    static Lines RatioRecords(const std::string& row, const std::string& notes = "")
    {
        return Lines{"SERVICEABILITY CHECK"} + GroupRecord("1,1,20,2,\"" + notes + "\"") + Lines{row};
    }
};

const char* const kStanding = R"(1,1,1.4,0.99,0.95,0.88,490,140,"OK",1)";

TEST_F(RatioCheck, DesignVehicleCodesFactorsAndDesignYears)
{
    const Lines log = Run({
        {.no = "5001", .designVehicle = "P100", .groups = {RatioGroup()}},
        // A share in brackets after the code, when the structure gives none: Mdv = 400,
        // D = 1013.33, C = 1520.
        {.no = "5002", .designVehicle = " p100 (0.8)", .designFactor = "0", .groups = {RatioGroup()}},
        // The structure's share wins: the loads stay as listed.
        {.no = "5003", .designVehicle = "P100 (0.8)", .designFactor = "1", .groups = {RatioGroup()}},
        {.no = "5004", .designVehicle = "P100", .designFactor = "0.5", .groups = {RatioGroup()}},
        // "TS-14" is listed as TS14 (phi 20: a = 1, D = 633.33, C = 1266.67).
        {.no = "5005", .designVehicle = "ts-14", .groups = {RatioGroup()}},
        // MS18 takes the phi factor of HS20 (5: a = 4, D = 2533.33, C = 3166.67).
        {.no = "5006", .designVehicle = "MS18", .groups = {RatioGroup()}},
        // Two axles of 100 kN 4 m apart: Mdv = 810 at the section 9 m from the end.
        {.no = "5007", .designVehicle = "TWIN", .groups = {RatioGroup()}},
        // Girder type 2 takes its own phi factor (40: a = 0.5, D = 316.67, C = 950).
        {.no = "5008", .girder = "2", .designVehicle = "P100", .groups = {RatioGroup()}},
    });
    EXPECT_EQ(After(log, "5001"), RatioRecords(kStanding));
    EXPECT_EQ(After(log, "5002"), RatioRecords(R"(1,1,1.4,1.07,1.02,0.94,490,140,"OK",1)"));
    EXPECT_EQ(After(log, "5003"), RatioRecords(kStanding));
    EXPECT_EQ(After(log, "5004"), RatioRecords(R"(1,1,1.4,1.31,1.23,1.1,490,140,"OK",1)"));
    EXPECT_EQ(After(log, "5005"), RatioRecords(R"(1,1,1.4,0.98,0.93,0.82,490,140,"OK",1)"));
    EXPECT_EQ(After(log, "5006"), RatioRecords(R"(1,1,1.4,0.99,0.97,0.93,490,140,"OK",1)"));
    EXPECT_EQ(After(log, "5007"), RatioRecords(R"(1,1,1.4,0.87,0.84,0.8,490,140,"OK",1)"));
    // (612.5 + 316.67) / 950, (539 + 316.67) / 950, (408.33 + 316.67) / 950
    EXPECT_EQ(After(log, "5008"), RatioRecords(R"(1,1,1.4,0.98,0.9,0.76,490,140,"OK",1)"));
}

TEST_F(RatioCheck, DesignVehicleDLAByDesignYear)
{
    // 10 m: Mkv = 245, Mdv = 250, a = 1. Before 1992 the design vehicle takes
    // 16 / 50 = 0.32, cut to 0.3: D = 325, C = 650; from 1992 on the frequency curve,
    // 0.2 at 10.8 and 13.2 Hz: D = 300, C = 600.
    const TestGroup span10 = RatioGroup({.length = "10"});
    const Lines log = Run({{.no = "5011", .designVehicle = "P100", .designYear = "1991", .groups = {span10}},
                           {.no = "5012", .designVehicle = "P100", .designYear = "1992", .groups = {span10}},
                           {.no = "5013", .designVehicle = "P100", .designYear = "", .groups = {span10}}});
    const auto records = [](const std::string& row) {
        return Lines{"SERVICEABILITY CHECK"} + GroupRecord(R"(1,1,10,2,"")") + Lines{row};
    };
    EXPECT_EQ(After(log, "5011"), records(R"(1,1,1.4,0.97,0.91,0.81,245,140,"OK",1)"));
    EXPECT_EQ(After(log, "5012"), records(R"(1,1,1.4,1.01,0.95,0.84,245,140,"OK",1)"));
    EXPECT_EQ(After(log, "5013"), records(R"(1,1,1.4,0.97,0.91,0.81,245,140,"OK",1)"));
}

struct SpanCodeCase {
    std::string notes;
    bool reducedLoads;
    std::string row;
};

class SpanCodes : public RatioCheck, public ::testing::WithParamInterface<SpanCodeCase> {};

// With width-modified loads of 8 t the Kavari moment is 392 kN.m.
TEST_P(SpanCodes, WidthModifiedLoadsAndTheScalingOfR3)
{
    const SpanCodeCase& c = GetParam();
    gCurrentKVV.ModifiedLoad = {0, 8};
    gJobOptions.UseReducedLoads = c.reducedLoads;
    const Lines log = Run({{.no = "5020", .designVehicle = "P100", .groups = {RatioGroup({.notes = c.notes})}}});
    EXPECT_EQ(After(log, "5020"), RatioRecords(c.row, c.notes));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpanCodes,
    ::testing::Values(SpanCodeCase{"", false, kStanding},
                      // No code: width-modified loads and R3 scaled by 1.75 / 2.1.
                      SpanCodeCase{"", true, R"(1,1,1.4,0.92,0.89,0.84,392,140,"OK",1)"},
                      // "[B]": plain loads, R3 unscaled: (490 + 1266.67) / 1900.
                      SpanCodeCase{"[B] Voided slab", true, R"(1,1,1.4,0.99,0.95,0.92,490,140,"OK",1)"},
                      // "[C]" in any case: width-modified loads, R3 unscaled: (392 + 1266.67) / 1900.
                      SpanCodeCase{"[c] Box culvert", true, R"(1,1,1.4,0.92,0.89,0.87,392,140,"OK",1)"}));

struct AllowedRatio {
    double jobWSF;
    std::string comments;
    std::string forced;
    std::string row;
};

class AllowedRatios : public RatioCheck, public ::testing::WithParamInterface<AllowedRatio> {};

TEST_P(AllowedRatios, JobFactorOrTheStructuresOwn)
{
    const AllowedRatio& c = GetParam();
    gJobOptions.WSF = c.jobWSF;
    const Lines log = Run({{.no = "5030",
                            .forced = c.forced,
                            .comments = c.comments,
                            .designVehicle = "P100",
                            .groups = {RatioGroup()}}});
    EXPECT_EQ(After(log, "5030"), RatioRecords(c.row));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AllowedRatios,
    ::testing::Values(AllowedRatio{140, "", "0", kStanding},
                      AllowedRatio{120, "", "0", R"(1,1,1.2,0.99,0.95,0.88,490,120,"OK",1)"},
                      AllowedRatio{140, "Rated 2004 *WSF=150", "0", R"(1,1,1.5,0.99,0.95,0.88,490,150,"OK",1)"},
                      // Below 140 % the structure's factor is scaled: Int((20 x 0.5 / 40 + 1) x 100) = 125.
                      AllowedRatio{120, "*WSF=150", "0", R"(1,1,1.25,0.99,0.95,0.88,490,125,"OK",1)"},
                      // (20 x 0.3 / 40 + 1) x 100 is 115 in decimals, not 114.
                      AllowedRatio{120, "*wsf = 1.3", "0", R"(1,1,1.15,0.99,0.95,0.88,490,115,"OK",1)"},
                      // Ratios against 0.97, 0.9 and 0.85; a ratio must stay below the allowed one.
                      AllowedRatio{140, "*WSF=0.97", "0", R"(2,1,0.97,0.99,0.95,0.88,490,97,"10 kph Edge",1)"},
                      AllowedRatio{140, "*WSF=90", "0", R"(3,1,0.9,0.99,0.95,0.88,490,90,"5 kph Centre",1)"},
                      AllowedRatio{140, "*WSF=85", "0", R"(4,1,0.85,0.99,0.95,0.88,490,85,"Overloaded",1)"},
                      // Written without "=", the factor's own value: never the next code's.
                      AllowedRatio{140, "*WSF 110  *Rt=5000", "0", R"(1,1,1.1,0.99,0.95,0.88,490,110,"OK",1)"},
                      AllowedRatio{140, "*WSF 97 see sketch A=2", "0",
                                   R"(2,1,0.97,0.99,0.95,0.88,490,97,"10 kph Edge",1)"},
                      AllowedRatio{140, "", "1", R"(2,1,1.4,0.99,0.95,0.88,490,140,"10 kph Edge",1)"},
                      AllowedRatio{140, "", "2", R"(3,1,1.4,0.99,0.95,0.88,490,140,"5 kph Centre",1)"}));

const Lines kNoDesignVehicle = {"SERVICEABILITY CHECK", "PLAN ERROR", R"("No Design Vehicle Data",32)"};

TEST_F(RatioCheck, NoDesignVehicleEndsTheStructure)
{
    const std::vector<TestGroup> twoGroups = {RatioGroup(), RatioGroup()};
    const Lines log = Run({{.no = "5040", .designVehicle = " ", .groups = twoGroups},
                           {.no = "5041", .designVehicle = "NOSUCH", .groups = twoGroups},
                           {.no = "5042", .designVehicle = "NONE", .groups = twoGroups},
                           {.no = "5043", .designVehicle = "BROKEN", .groups = twoGroups},
                           {.no = "5044", .designVehicle = "BACK", .groups = twoGroups},
                           {.no = "5045", .designVehicle = "P100", .groups = {RatioGroup()}}});
    for (const char* no : {"5040", "5041", "5042", "5043", "5044"}) EXPECT_EQ(After(log, no), kNoDesignVehicle) << no;
    EXPECT_EQ(After(log, "5045"), RatioRecords(kStanding));
    EXPECT_TRUE(ui.Shown().empty()) << "no question when the job does not stop at restrictions";
    // What was wrong with the library, for the structures whose vehicle is listed.
    const Lines notes = ReadAllLines(install.temp / "Log-of-extra-plan-data.txt");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0].find("\"5043\",\"'Design Vehicles Details.txt'"), std::string::npos) << notes[0];
    // Axle 3 listed ahead of axle 2 (a spacing of -4.27 m) is never laid out as a train.
    EXPECT_EQ(notes[1], R"("5044","'Design Vehicles Details.txt', line 8: axle 3 of BACK (3 axles) stands at 4.27 m, )"
                        R"(ahead of axle 2 at 8.54 m; an axle cannot stand ahead of the axle before it")");
}

// A phi factor of 0 in the table (the ratio check divides the span by it) stops the run
// before it starts, with a box naming the table and its line; no log is written.
TEST_F(RatioCheck, APhiFactorOf0StopsTheRunNamingItsLine)
{
    TempInstall::Write(install.program / kPhiTableFile,
                       "PHI FACTORS\r\nNumber of structure types,1\r\nNumber of design vehicles,2\r\n"
                       "1,Beam\r\nTWIN,10\r\nP100,0\r\n");
    ui.Answer(vbOK);
    WriteStructures({{.no = "5046", .designVehicle = "P100", .groups = {RatioGroup()}}});
    SetRoute("12", "Main road", {{"100200", "Main Rd 100 to 200", "Link A", {"5046"}}});
    engine.SolveProblem();
    EXPECT_TRUE(engine.StopAnalysis);
    EXPECT_FALSE(std::filesystem::exists(install.temp / "Log.dat"));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text,
              "ERROR!  The factor table \"PHI-FACT.DAT\" holds a phi factor of 0 (line 6); a phi "
              "factor must be above 0.\r\n\r\nThe analysis cannot be run until the table is mended.");
}

TEST_F(RatioCheck, AtAStopJobTheQuestionEndsThePassOrGoesOn)
{
    gJobOptions.StopAtRestricted = true;
    gJobOptions.TravelDirection = 2;
    // Out: No at 5050, then Yes at 5051 ends the pass before 5052. Back: Yes at 5051
    // ends the return pass before 5050. A structure without a design vehicle code asks nothing.
    ui.Answer(vbNo).Answer(vbYes).Answer(vbYes);
    const std::vector<TestGroup> twoGroups = {RatioGroup(), RatioGroup()};
    const Lines log = Run({{.no = "5050", .designVehicle = "NOSUCH", .groups = twoGroups},
                           {.no = "5051", .designVehicle = "MISSING", .groups = twoGroups},
                           {.no = "5052", .designVehicle = "", .groups = twoGroups}});
    ASSERT_EQ(ui.Shown().size(), 3u);
    EXPECT_EQ(ui.Shown()[0].text, "WARNING!  No design vehicle data!  Do you wish to terminate this run?");
    EXPECT_EQ(ui.Shown()[0].style, vbYesNo);
    EXPECT_EQ(ui.Shown()[0].title, kProgramTitle);
    EXPECT_EQ(After(log, "5050"), kNoDesignVehicle);
    EXPECT_EQ(After(log, "5051"), kNoDesignVehicle);
    std::vector<std::string> blocks;
    for (size_t i = 0; i + 1 < log.size(); ++i)
        if (log[i] == "NEXT PLAN") blocks.push_back(log[i + 1]);
    EXPECT_EQ(blocks, (std::vector<std::string>{R"("5050")", R"("5051")", R"("5052^")", R"("5051^")"}));
    EXPECT_EQ(After(log, "5052^"), kNoDesignVehicle);
    EXPECT_FALSE(engine.StopAnalysis);
}

TEST_F(RatioCheck, PromptFollowsTheRatioRow)
{
    gJobOptions.StopAtRestricted = true;
    ui.Dialog("frmRestriction", [this] {
        prompt.Result = true;
        return 0;
    });
    const Lines log =
        Run({{.no = "5060", .comments = "*WSF=90", .designVehicle = "P100", .groups = {RatioGroup(), RatioGroup()}}});
    EXPECT_EQ(After(log, "5060"), RatioRecords(R"(3,1,0.9,0.99,0.95,0.88,490,90,"5 kph Centre",1)"));
    EXPECT_EQ(prompt.texts, std::vector<std::string>{"5 kph Centre"});
    EXPECT_TRUE(engine.StopAnalysis);
}

TEST_F(RatioCheck, SettingsDLAsEnteredAsOnePlusTheAllowance)
{
    // DLA10 1.05 is taken as 0.05, and the setting left as entered: R2 = (1.05 x 490 + D)
    // / C = 0.938, on the first structure and on the next alike.
    gDefaults.DLA10 = 1.05;
    const Lines log = Run({{.no = "5070", .designVehicle = "P100", .groups = {RatioGroup()}},
                           {.no = "5071", .designVehicle = "P100", .groups = {RatioGroup()}}});
    EXPECT_EQ(After(log, "5070"), RatioRecords(R"(1,1,1.4,0.99,0.94,0.88,490,140,"OK",1)"));
    EXPECT_EQ(After(log, "5071"), RatioRecords(R"(1,1,1.4,0.99,0.94,0.88,490,140,"OK",1)"));
    EXPECT_EQ(gDefaults.DLA10, 1.05);
}

} // namespace
} // namespace orvex::test
