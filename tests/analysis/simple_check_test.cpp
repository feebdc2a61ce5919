// The ultimate and serviceability checks of simply supported span groups, against
// moments worked out by hand (see simple_check_fixture.h for the standing numbers).

#include "analysis/simple_check_fixture.h"

namespace orvex::test {
namespace {

class SimpleCheck : public SimpleCheckRun {};

const char* const kUltimateOK = R"(1,1,2000,2000,525,462,350,0,"OK",1)";

TEST_F(SimpleCheck, UltimateThenServiceabilityRowsOfAGroup)
{
    const Lines log = Run({{.no = "4001", .groups = {Group({.ultimate = "600"})}},
                           {.no = "4002", .checkWS = "False", .groups = {Group({.ultimate = "600"})}}});

    EXPECT_EQ(After(log, "4001"),
              (Lines{"ULTIMATE CHECK"} + GroupRecord(R"(1,2,20,2,"")") +
               Lines{R"(1,1,600,600,525,462,350,0,"OK",1)", "SERVICEABILITY CHECK"} + GroupRecord(R"(1,0,20,2,"")") +
               Lines{R"(1,1,1400,1400,350,308,233.33,140,"OK",1)"}));
    // A group with an ultimate capacity and no working stress check asked for.
    EXPECT_EQ(After(log, "4002"),
              (Lines{"ULTIMATE CHECK"} + GroupRecord(R"(1,2,20,2,"")") + Lines{R"(1,1,600,600,525,462,350,0,"OK",1)"}));
    EXPECT_FALSE(engine.StopAnalysis);
    EXPECT_EQ(progress.labels["lblSpanGroup"], "Span Group 1");
    EXPECT_EQ(gTotalPlansAssessed, 2);
}

struct Level {
    std::string ultimate;
    std::string forced;
    std::string row;
};

class UltimateLevels : public SimpleCheck, public ::testing::WithParamInterface<Level> {};

// M1 525, M2 462, M3 350: a capacity must exceed a moment to pass it; a forced
// restriction caps the best result.
TEST_P(UltimateLevels, FirstLevelWhoseCapacityExceedsTheMoment)
{
    const Level& c = GetParam();
    const Lines log =
        Run({{.no = "4010", .forced = c.forced, .checkWS = "False", .groups = {Group({.ultimate = c.ultimate})}}});
    EXPECT_EQ(After(log, "4010"), (Lines{"ULTIMATE CHECK"} + GroupRecord(R"(1,2,20,2,"")") + Lines{c.row}));
}

INSTANTIATE_TEST_SUITE_P(Cases, UltimateLevels,
                         ::testing::Values(Level{"600", "0", R"(1,1,600,600,525,462,350,0,"OK",1)"},
                                           Level{"525", "0", R"(2,1,525,525,525,462,350,0,"10 kph Edge",1)"},
                                           Level{"462", "0", R"(3,1,462,462,525,462,350,0,"5 kph Centre",1)"},
                                           Level{"350.5", "0", R"(3,1,350.5,350.5,525,462,350,0,"5 kph Centre",1)"},
                                           Level{"350", "0", R"(4,1,350,350,525,462,350,0,"Overloaded",1)"},
                                           Level{"-600", "0", R"(1,1,-600,-600,525,462,350,0,"OK",1)"},
                                           Level{"600", "1", R"(2,1,600,600,525,462,350,0,"10 kph Edge",1)"},
                                           Level{"600", "2", R"(3,1,600,600,525,462,350,0,"5 kph Centre",1)"},
                                           Level{"300", "1", R"(4,1,300,300,525,462,350,0,"Overloaded",1)"}));

struct Serviceability {
    double jobWSF;
    double settingsWSF;
    std::string working, overload;
    Lines expected; // after the ultimate row
};

class ServiceabilityCapacity : public SimpleCheck, public ::testing::WithParamInterface<Serviceability> {};

TEST_P(ServiceabilityCapacity, FollowsTheWorkingStressFactor)
{
    const Serviceability& c = GetParam();
    gJobOptions.WSF = c.jobWSF;
    gDefaults.workingoverstress = c.settingsWSF;
    const Lines log =
        Run({{.no = "4020", .designVehicle = "", .groups = {Group({.overload = c.overload, .working = c.working})}}});
    const Lines found = After(log, "4020");
    ASSERT_GE(found.size(), 4u);
    EXPECT_EQ(Lines(found.begin(), found.begin() + 4),
              (Lines{"ULTIMATE CHECK"} + GroupRecord(R"(1,2,20,2,"")") + Lines{kUltimateOK}));
    EXPECT_EQ(Lines(found.begin() + 4, found.end()), c.expected);
}

const Lines kServiceabilityHead = Lines{"SERVICEABILITY CHECK"} + GroupRecord(R"(1,0,20,2,"")");

INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceabilityCapacity,
    ::testing::Values(
        // 1000 + (1400 - 1000) x (WSF - 100) / 40, also beyond 140 %.
        Serviceability{120, 140, "1000", "1400",
                       kServiceabilityHead + Lines{R"(1,1,1200,1200,350,308,233.33,120,"OK",1)"}},
        Serviceability{160, 140, "1000", "1400",
                       kServiceabilityHead + Lines{R"(1,1,1600,1600,350,308,233.33,160,"OK",1)"}},
        Serviceability{140, 140, "1000", "1400",
                       kServiceabilityHead + Lines{R"(1,1,1400,1400,350,308,233.33,140,"OK",1)"}},
        // The settings' factor takes the overload capacity as it stands.
        Serviceability{130, 130, "1000", "1400",
                       kServiceabilityHead + Lines{R"(1,1,1400,1400,350,308,233.33,130,"OK",1)"}},
        Serviceability{140, 140, "300", "340",
                       kServiceabilityHead + Lines{R"(2,1,340,340,350,308,233.33,140,"10 kph Edge",1)"}},
        // No working stress capacity below the settings' factor: the design vehicle judges
        // (this structure names none).
        Serviceability{120, 140, "0", "1400",
                       Lines{"SERVICEABILITY CHECK", "PLAN ERROR", R"("No Design Vehicle Data",32)"}},
        // At or above it the serviceability check runs, and has nothing to scale from.
        Serviceability{150, 140, "0", "1400", Lines{"SERVICEABILITY CHECK"}}));

TEST_F(SimpleCheck, SecondCapacitySetForThe5kphCheck)
{
    // Girder spacing 2 of 2.4 m is the 5 kph spacing: M3 = 1.5 x 2.4 x 0.5 x 490 / 2.1 = 420
    // (280 at serviceability); set 2 gives the 5 kph capacities.
    TestGroup group = Group({.spacing2 = "2.4", .ultimate = "400", .ultimate2 = "450", .overload2 = "900"});
    const Lines log =
        Run({{.no = "4030", .kFactor = "2", .secondSetPurpose = "True", .oneSet = "False", .groups = {group}},
             {.no = "4031",
              .kFactor = "2",
              .secondSetPurpose = "True",
              .oneSet = "False",
              .groups = {Group({.spacing2 = "2.4", .ultimate = "400", .ultimate2 = "0"})}}});
    EXPECT_EQ(After(log, "4030"), (Lines{"ULTIMATE CHECK"} + GroupRecord(R"(1,2,20,2,"")") +
                                   Lines{R"(3,1,400,450,525,462,420,0,"5 kph Centre",1)", "SERVICEABILITY CHECK"} +
                                   GroupRecord(R"(1,0,20,2,"")") + Lines{R"(1,1,1400,900,350,308,280,140,"OK",1)"}));
    // A set 2 without a value leaves the 5 kph capacity to set 1, which 420 exceeds.
    const Lines second = After(log, "4031");
    ASSERT_GE(second.size(), 4u);
    EXPECT_EQ(second[3], R"(4,1,400,400,525,462,420,0,"Overloaded",1)");
}

TEST_F(SimpleCheck, MirroredSecondSetRunsEachCheckAgainWithItsOwnSpacings)
{
    // Set 2 takes girder spacing 2 (2.6 m) and the 5 kph spacing of "*E5S2=" (3.0 m):
    // ultimate M1 = 1.5 x 1.25 x 1.3 x 490 / 1.75 = 682.5, M2 = 600.6, M3 = 1.5 x 1.5 x 490 / 2.1 = 525;
    // serviceability M1 = 455, M2 = 400.4, M3 = 350. Without "*E5S2=" the 5 kph spacing
    // of set 2 is its girder spacing: M3 = 1.5 x 1.3 x 490 / 2.1 = 455 (303.33).
    const TestGroup first = Group({.spacing2 = "2.6", .notes = "*E5S2=3.0", .ultimate2 = "700"});
    const TestGroup second = Group({.spacing2 = "2.6", .notes = "*E5=2", .ultimate2 = "600"});
    const Lines log = Run({{.no = "4040", .kFactor = "-2", .oneSet = "False", .groups = {first, second}}});

    const Lines expected =
        Lines{"ULTIMATE CHECK"} + GroupRecord(R"(1,2,20,2,"*E5S2=3.0")") + Lines{kUltimateOK} +
        Lines{"ULTIMATE CHECK - Capacity Set 2"} + GroupRecord(R"(1,2,20,2.6,"*E5S2=3.0")") +
        Lines{R"(1,1,700,700,682.5,600.6,525,0,"OK",2)"} + Lines{"SERVICEABILITY CHECK"} +
        GroupRecord(R"(1,0,20,2,"*E5S2=3.0")") + Lines{R"(1,1,1400,1400,350,308,233.33,140,"OK",1)"} +
        Lines{"SERVICEABILITY CHECK - Capacity Set 2"} + GroupRecord(R"(1,0,20,2.6,"*E5S2=3.0")") +
        Lines{R"(1,1,900,900,455,400.4,350,140,"OK",2)"} +
        // The next group starts again with set 1 and its girder spacing 1.
        Lines{"ULTIMATE CHECK"} + GroupRecord(R"(2,2,20,2,"*E5=2")") + Lines{R"(1,2,2000,2000,525,462,350,0,"OK",1)"} +
        Lines{"ULTIMATE CHECK - Capacity Set 2"} + GroupRecord(R"(2,2,20,2.6,"*E5=2")") +
        Lines{R"(3,2,600,600,682.5,600.6,455,0,"5 kph Centre",2)"} + Lines{"SERVICEABILITY CHECK"} +
        GroupRecord(R"(2,0,20,2,"*E5=2")") + Lines{R"(1,2,1400,1400,350,308,233.33,140,"OK",1)"} +
        Lines{"SERVICEABILITY CHECK - Capacity Set 2"} + GroupRecord(R"(2,0,20,2.6,"*E5=2")") +
        Lines{R"(1,2,900,900,455,400.4,303.33,140,"OK",2)"};
    EXPECT_EQ(After(log, "4040"), expected);
}

// The ultimate row of group `group` with the standing M1 and M2 and the given M3.
std::string UltimateRow(int group, const std::string& M3)
{
    return "1," + std::to_string(group) + ",2000,2000,525,462," + M3 + ",0,\"OK\",1";
}

TEST_F(SimpleCheck, FiveKphSpacingFromNotesServesTheGroupAndTheNextOne)
{
    // M3 = 1.5 x E x 0.5 x 490 / 2.1 = 175 E.
    const Lines log =
        Run({{.no = "4050",
              .comments = "Deck widened 1990 *E5=2.8",
              .checkWS = "False",
              .groups = {Group(), Group({.notes = "*E5=2.4"}), Group(), Group(), Group({.spacing2 = "2.4"})}}});
    Lines expected;
    const char* const m3[] = {"490", "420", "420", "350", "420"};
    const char* const notes[] = {"", "*E5=2.4", "", "", ""};
    for (int g = 1; g <= 5; ++g)
        expected = expected + Lines{"ULTIMATE CHECK"} +
                   GroupRecord(std::to_string(g) + ",2,20,2,\"" + notes[g - 1] + "\"") +
                   Lines{UltimateRow(g, m3[g - 1])};
    // The structure's "*E5=" serves the first group; a group's own the next group as
    // well; girder spacing 2 of a one-set structure is the 5 kph spacing.
    EXPECT_EQ(After(log, "4050"), expected);
}

// A group without length between groups with one is data missing: the structure is told
// incomplete and none of its groups is checked (never the groups before it alone).
TEST_F(SimpleCheck, GroupsInTheOrderTheVehicleCrossesThemAndNoneBesideAGroupWithoutLength)
{
    const TestGroup g = Group();
    const TestGroup none = Group({.length = "0"});
    // 4060 has its span 1 at node 200 and is entered at node 100: crossed from its last span.
    const Lines log = Run({{.no = "4060", .span1 = "200", .checkWS = "False", .groups = {g, g, g}},
                           {.no = "4061", .checkWS = "False", .groups = {g, none, g}}});
    const auto groupsLogged = [&log](const std::string& no) {
        std::vector<std::string> groups;
        const Lines found = After(log, no);
        for (size_t i = 0; i + 1 < found.size(); ++i)
            if (found[i] == "SPAN GROUP") groups.push_back(found[i + 1].substr(0, 1));
        return groups;
    };
    EXPECT_EQ(groupsLogged("4060"), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(groupsLogged("4061"), std::vector<std::string>{});
    EXPECT_EQ(After(log, "4061"), (Lines{"RESTRICTION", R"("Incomplete data",13)"}));
}

TEST_F(SimpleCheck, OverloadBoxOfTheSettingsBeforeTheUltimateRecord)
{
    gDefaults.Stop = true;
    ui.Answer(vbOK);
    const Lines log = Run({{.no = "4070", .checkWS = "False", .groups = {Group({.ultimate = "300"})}},
                           {.no = "4071", .checkWS = "False", .groups = {Group({.ultimate = "400"})}}});
    // Only the overloaded group, with the 5 kph capacity and M3 rounded as a moment.
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, "OVERLOAD!  (Muc = 300    Mcalc = 350)");
    EXPECT_EQ(ui.Shown()[0].style, vbOKOnly);
    EXPECT_EQ(ui.Shown()[0].title, kProgramTitle);
    EXPECT_EQ(After(log, "4070").back(), R"(4,1,300,300,525,462,350,0,"Overloaded",1)");
}

TEST_F(SimpleCheck, UltimatePromptFollowsItsRowServiceabilityPromptPrecedesIt)
{
    gJobOptions.StopAtRestricted = true;
    ui.Dialog("frmRestriction", [] { return 0; }).Dialog("frmRestriction", [this] {
        prompt.Result = true; // "Quit Analysis"
        return 0;
    });
    // Ultimate 500: 10 kph (M2 462); serviceability 340: 10 kph (M1 350, M2 308).
    const Lines log = Run({{.no = "4080", .groups = {Group({.ultimate = "500", .overload = "340", .working = "300"})}},
                           {.no = "4081", .groups = {Group()}}});
    EXPECT_EQ(prompt.texts, (std::vector<std::string>{"10 kph Edge", "10 kph Edge"}));
    EXPECT_EQ(After(log, "4080"), (Lines{"ULTIMATE CHECK"} + GroupRecord(R"(1,2,20,2,"")") +
                                   Lines{R"(2,1,500,500,525,462,350,0,"10 kph Edge",1)", "SERVICEABILITY CHECK"} +
                                   GroupRecord(R"(1,0,20,2,"")")));
    EXPECT_EQ(log.back(), R"(1,0,20,2,"")") << "nothing after the record whose prompt was quit";
    EXPECT_TRUE(engine.StopAnalysis);
    EXPECT_EQ(results.calls, std::vector<std::string>{"Hide"});
}

TEST_F(SimpleCheck, QuitAtTheUltimatePromptKeepsItsRow)
{
    gJobOptions.StopAtRestricted = true;
    ui.Dialog("frmRestriction", [this] {
        prompt.Result = true;
        return 0;
    });
    const Lines log = Run({{.no = "4082", .groups = {Group({.ultimate = "400"})}}});
    EXPECT_EQ(After(log, "4082"), (Lines{"ULTIMATE CHECK"} + GroupRecord(R"(1,2,20,2,"")") +
                                   Lines{R"(3,1,400,400,525,462,350,0,"5 kph Centre",1)"}));
    EXPECT_EQ(prompt.texts, std::vector<std::string>{"5 kph Centre"});
}

TEST_F(SimpleCheck, VehicleReductionFactorScalesTheUnrestrictedMoment)
{
    gJobOptions.ApplyVehFactor = true;
    gJobOptions.VehReductionFactor = 0.8;
    Axles({10}, {0}, 3.3);
    // Kerb 7.0 m is not wider than 3.3 + 3.7 m: factor 1 and its note. At 7.01 m: M1 = 0.8 x 525.
    const Lines log = Run({{.no = "4090", .kerb = "7", .checkWS = "False", .groups = {Group({.notes = "Deck"})}},
                           {.no = "4091", .kerb = "7.01", .checkWS = "False", .groups = {Group()}}});
    EXPECT_EQ(After(log, "4090"),
              (Lines{"ULTIMATE CHECK"} + GroupRecord(R"(1,2,20,2,"Deck  [VRF=1]")") + Lines{kUltimateOK}));
    EXPECT_EQ(After(log, "4091"), (Lines{"ULTIMATE CHECK"} + GroupRecord(R"(1,2,20,2,"")") +
                                   Lines{R"(1,1,2000,2000,420,462,350,0,"OK",1)"}));
}

TEST_F(SimpleCheck, KFactorsMultiplyTheMoments)
{
    // K 1.2: 1.2 x (525, 462, 350); a group's K of 0 counts as 1.
    const Lines log = Run({{.no = "4092",
                            .kFactor = "1",
                            .checkWS = "False",
                            .groups = {Group({.kFactor = "1.2"}), Group({.kFactor = "0"})}}});
    EXPECT_EQ(After(log, "4092"), (Lines{"ULTIMATE CHECK"} + GroupRecord(R"(1,2,20,2,"")") +
                                   Lines{R"(1,1,2000,2000,630,554.4,420,0,"OK",1)"} + Lines{"ULTIMATE CHECK"} +
                                   GroupRecord(R"(2,2,20,2,"")") + Lines{UltimateRow(2, "350")}));
}

TEST_F(SimpleCheck, NTGirderAndTheDLAOfTheFrequencyTable)
{
    // Without a DLA of its own a 20 m span looks up 5.4 and 6.6 Hz in the demo table:
    // 0.4 - 0.2 x 0.9 / 1.5 = 0.28 and 0.2; the larger is 0.28. An NT girder divides the
    // axle load by the NT factor of the widest axle, 1.06 at 3.0 m: Mkv = 490 / 1.06.
    Axles({10}, {0}, 3.0);
    const Lines log = Run({{.no = "4093", .checkWS = "False", .groups = {Group({.dla = "0.0"})}},
                           {.no = "4094", .girder = "9", .checkWS = "False", .groups = {Group({.dla = "0.0"})}}});
    EXPECT_EQ(After(log, "4093").back(), R"(1,1,2000,2000,537.6,462,350,0,"OK",1)");
    // 1.5 x 1.28 x 462.264 / 1.75, 1.5 x 1.1 x 462.264 / 1.75, 1.5 x 462.264 / 2.1.
    EXPECT_EQ(After(log, "4094").back(), R"(1,1,2000,2000,507.17,435.85,330.19,0,"OK",1)");
}

TEST_F(SimpleCheck, AFactorTableThatFailsDuringTheRunIsReportedForTheStructure)
{
    // Factors rise from 0.2 at 2.5 m to 1.0 at 3.0 m: a 2.0 m axle would take -0.6.
    TempInstall::Write(install.program / kNTTableFile, "NT FACTORS\r\nNumber of points,2\r\nWidth, factor\r\n"
                                                       "2.5,0.2\r\n3.0,1.0\r\n");
    Axles({10}, {0}, 2.0);
    const Lines log = Run({{.no = "4095", .girder = "9", .checkWS = "False", .groups = {Group()}},
                           {.no = "4096", .checkWS = "False", .groups = {Group()}}});
    const Lines failed = After(log, "4095");
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[0], "ULTIMATE CHECK");
    EXPECT_EQ(failed[1], "PLAN ERROR");
    EXPECT_EQ(failed[2].rfind("\"The factor table 'NT-FACT.DAT' gives the factor -0.6", 0), 0u) << failed[2];
    EXPECT_EQ(failed[2].substr(failed[2].size() - 3), ",20");
    // The run goes on with the next structure.
    EXPECT_EQ(After(log, "4096").back(), kUltimateOK);
    EXPECT_FALSE(engine.StopAnalysis);
}

} // namespace
} // namespace orvex::test
