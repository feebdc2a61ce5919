// The continuous check of a structure with capacities: the ultimate and serviceability
// rows of the analysis log, the moment envelope files and the solver's working files,
// through the real beam solver.

#include "analysis/continuous_fixture.h"

namespace orvex::test {
namespace {

// Two spans of 20 m (one group each), no girder spacing. One axle of 12 t (117.6 kN):
// by hand, the largest moment at midspan (section 6) is 477.75 kN.m with the axle over
// it (5P less half of P x 10 x 300 / 1600), and the largest hogging moment over the
// middle support -226.31 kN.m with the axle 11.6 m into a span (P x 11.6 x 265.44 / 1600).
ContPlan TwoSpans()
{
    ContPlan p;
    ContGroup g1, g2;
    g1.set1[6].uMax = 900;   // ultimate M1 895.78: OK
    g1.set1[6].oMax = 600;   // service M1 597.19: OK
    g1.set1[11].uMin = -400; // ultimate M1 424.33, M2 380.20: 10 kph
    g1.set1[11].oMin = -260; // service M1 282.89, M2 253.47: 10 kph
    g2.set1[1].uMin = -370;  // ultimate M2 380.20, M3 356.44: 5 kph
    g2.set1[1].oMin = -250;  // service M2 253.47, M3 237.63: 5 kph
    g2.set1[6].uMax = 700;   // ultimate M3 752.46: overloaded
    g2.set1[6].oMax = 500;   // service M3 501.64: overloaded
    p.groups = {g1, g2};
    return p;
}

TEST_F(ContinuousTest, HandWorkedMomentsCheckedAtBothLevels)
{
    const auto midspan = TwoSpanEnvelope(20, 117.6, 1, 6);
    const auto pier = TwoSpanEnvelope(20, 117.6, 1, 11);
    ASSERT_DOUBLE_EQ(midspan.first, 477.75);
    ASSERT_DOUBLE_EQ(pier.second, -226.31);

    WritePlans({TwoSpans()});
    RunPlans({"9001"});
    ASSERT_FALSE(engine.StopAnalysis);

    // ULF 1.5, the group's DLA 0.25, DLA10 0.12, DLA5 0.05, no girder spacing: the
    // moments are only factored (M1 = 1.5 x 1.25 x M, ...).
    EXPECT_EQ(RecordsOf("9001"), (Lines{"ULTIMATE CHECK",
                                        "SPAN GROUP",
                                        R"(1,2,20,0,"")",
                                        R"(2,11,"-400.00","-400.00","-424.33","-380.20","-356.44",0,"10 kph Edge",1)",
                                        "SPAN GROUP",
                                        R"(2,2,20,0,"")",
                                        R"(3,1,"-370.00","-370.00","-424.33","-380.20","-356.44",0,"5 kph Centre",1)",
                                        "SPAN GROUP",
                                        R"(2,2,20,0,"")",
                                        R"(4,6,"700.00","700.00","895.78","802.62","752.46",0,"Overloaded",1)",
                                        "SERVICEABILITY CHECK",
                                        "SPAN GROUP",
                                        R"(1,0,20,0,"")",
                                        R"(2,11,-260,-260,-282.89,-253.47,-237.63,140,"10 kph Edge",1)",
                                        "SPAN GROUP",
                                        R"(2,0,20,0,"")",
                                        R"(3,1,-250,-250,-282.89,-253.47,-237.63,140,"5 kph Centre",1)",
                                        "SPAN GROUP",
                                        R"(2,0,20,0,"")",
                                        R"(4,6,500,500,597.19,535.08,501.64,140,"Overloaded",1)"}));
    EXPECT_EQ(Notes(), (Lines{"KV Vehicle reduction factor (VRF) =1"}));

    // The envelope files: sections without a capacity hold zeros and no head.
    const auto zeros = [](double distance) { return ShortestText(distance) + R"(,0,0,0,0,"",0,0,0,0,"")"; };
    const Lines header{R"("Hauliers Pty Ltd","KV0042","Crane 1","","")", R"("9001","Test Viaduct","Test Rd",2,11)"};
    Lines ultimate = header, working = header;
    for (int span = 1; span <= 2; ++span) {
        ultimate.push_back(std::to_string(span));
        working.push_back(std::to_string(span));
        for (int k = 1; k <= 11; ++k) {
            const double d = (k - 1) * 2;
            std::string u = zeros(d), w = zeros(d);
            if (span == 1 && k == 6) {
                u = R"(10,895.78,802.62,752.46,900,"",0,0,0,0,"")";
                w = R"(10,597.19,535.08,501.64,600,"",0,0,0,0,"")";
            } else if (span == 1 && k == 11) {
                u = R"(20,0,0,0,0,"",-424.33,-380.2,-356.44,-400,"10 kph")";
                w = R"(20,0,0,0,0,"",-282.89,-253.47,-237.63,-260,"10 kph")";
            } else if (span == 2 && k == 1) {
                u = R"(0,0,0,0,0,"",-424.33,-380.2,-356.44,-370,"5 kph ")";
                w = R"(0,0,0,0,0,"",-282.89,-253.47,-237.63,-250,"5 kph ")";
            } else if (span == 2 && k == 6) {
                u = R"(10,895.78,802.62,752.46,700,"Overload",0,0,0,0,"")";
                w = R"(10,597.19,535.08,501.64,500,"Overload",0,0,0,0,"")";
            }
            ultimate.push_back(u);
            working.push_back(w);
        }
    }
    EXPECT_EQ(TempLines("PN9001u.ENV"), ultimate);
    EXPECT_EQ(TempLines("PN9001.ENV"), working);

    // The copy of the solver output, and no solver file left behind.
    const Lines output = TempLines("PN9001.OUT");
    ASSERT_GE(output.size(), 27u);
    EXPECT_EQ(output[0], R"x("9001","Test Viaduct","KV0042","One axle  (No Impact)",2,22)x");
    EXPECT_EQ(output[1], "0,0");
    EXPECT_EQ(output[9], "477.75,-113.16");
    EXPECT_EQ(output[14], "0,-226.31");
    EXPECT_EQ(output.size(), 27u);
    EXPECT_FALSE(TempHas("ZELKOR.INP"));
    EXPECT_FALSE(TempHas("ZELKOR.OUT"));
}

TEST_F(ContinuousTest, ReversePassWalksTheLastSpanAndSectionFirst)
{
    WritePlans({TwoSpans()});
    RunPlans({"9001"}, 2);
    ASSERT_FALSE(engine.StopAnalysis);

    const Lines log = LogLines();
    std::vector<std::string> rows; // result code and section of the return trip's rows
    bool reverse = false;
    for (size_t i = 0; i + 2 < log.size(); ++i) {
        if (log[i] == "REVERSE DIRECTION") reverse = true;
        if (reverse && log[i] == "SPAN GROUP") rows.push_back(log[i + 2].substr(0, log[i + 2].find(',', 2)));
    }
    // Span 2 before span 1, and within span 2 section 6 before section 1.
    EXPECT_EQ(rows, (std::vector<std::string>{"4,6", "3,1", "2,11", "4,6", "3,1", "2,11"}));
    // The return trip keeps envelopes of its own.
    for (const char* file : {"PN9001.ENV", "PN9001u.ENV", "PN9001.OUT", "PN9001^.ENV", "PN9001u^.ENV", "PN9001^.OUT"})
        EXPECT_TRUE(TempHas(file)) << file;
}

TEST_F(ContinuousTest, WorkingStressFactorSetsTheCapacityInForce)
{
    // Working-stress capacity 1000, overload capacity 1400 at midspan of span 1: the
    // capacity in force follows the job's working stress factor in a straight line.
    struct Case {
        double wsf;
        std::string row, envelope;
    };
    for (const Case& c : {Case{120, "1200", "1200"}, Case{160, "1600", "1600"}, Case{140, "1400", "1400"}}) {
        SCOPED_TRACE(c.wsf);
        ContPlan p;
        ContGroup g;
        g.spans = 2;
        g.set1[6] = Section{50000, 1000, 0, 0, 0, 1400, 0};
        p.groups = {g};
        p.forced = "2"; // every section is at least "5 kph Centre", so a row shows the capacity
        WritePlans({p});
        gJobOptions.WSF = c.wsf;
        RunPlans({"9001"});
        const Lines records = RecordsOf("9001");
        ASSERT_GE(records.size(), 4u);
        EXPECT_EQ(records[0], "SERVICEABILITY CHECK");
        EXPECT_EQ(records[3], "3,6," + c.row + "," + c.row + ",597.19,535.08,501.64," + ShortestText(c.wsf) +
                                  R"(,"5 kph Centre",1)");
        EXPECT_EQ(TempLines("PN9001.ENV").at(8), "10,597.19,535.08,501.64," + c.envelope + R"(,"5 kph ",0,0,0,0,"")");
    }
}

TEST_F(ContinuousTest, SecondGirderIsCheckedInAPassOfItsOwn)
{
    ContPlan p = TwoSpans();
    p.kFactor = "-2";
    p.secondSetPurpose = "False";
    // Set 2 at midspan of span 1: 850 ultimate (10 kph), 520 overload (10 kph).
    p.groups[0].set2[6].uMax = 850;
    p.groups[0].set2[6].oMax = 550;
    WritePlans({p});
    RunPlans({"9001"});

    const Lines records = RecordsOf("9001");
    const auto at = std::find(records.begin(), records.end(), "ULTIMATE CHECK - Capacity Set 2");
    ASSERT_NE(at, records.end());
    EXPECT_EQ(Lines(at, at + 4), (Lines{"ULTIMATE CHECK - Capacity Set 2", "SPAN GROUP", R"(1,2,20,0,"")",
                                        R"(2,6,"850.00","850.00","895.78","802.62","752.46",0,"10 kph Edge",2)"}));
    EXPECT_NE(std::find(records.begin(), records.end(), "SERVICEABILITY CHECK - Capacity Set 2"), records.end());

    // The envelope names the second set's purpose and carries its capacities; the head
    // is the stricter of the two sets' (set 1 passed, set 2 10 kph).
    const Lines ultimate = TempLines("PN9001u.ENV");
    EXPECT_EQ(ultimate[1], R"x("9001","Test Viaduct","Test Rd (2nd Capacity Set used for 2nd Girder Check)",2,11)x");
    EXPECT_EQ(ultimate[8], R"(10,895.78,802.62,752.46,900,850,"10 kph",0,0,0,0,0,"")");
    EXPECT_EQ(ultimate[13], R"(20,0,0,0,0,0,"",-424.33,-380.2,-356.44,-400,0,"10 kph")");
}

TEST_F(ContinuousTest, CantileversDropInSpansAndHingesFollowStatics)
{
    const auto plan = [](const std::string& no, const std::vector<std::pair<double, std::string>>& spans) {
        ContPlan p;
        p.no = no;
        for (const auto& [length, notes] : spans) {
            ContGroup g;
            g.length = length;
            g.notes = notes;
            g.set1[6].oMax = 100000;
            p.groups.push_back(g);
        }
        return p;
    };
    // Anchor spans of 10 m, arms of 4 m and a drop-in span of 8 m; axle steps of 0.144 m.
    const ContPlan dropIn = plan("9101", {{10, "[B]"}, {4, ""}, {8, "[DI]"}, {4, ""}, {10, ""}});
    // A 10 m span hung from the 5 m arm of the next span at a hinge; steps of 1/6 m.
    const ContPlan hinged = plan("9102", {{10, "[HR]"}, {5, "[HL]"}, {10, ""}});
    // A 10 m span with free ends of 4 m; steps of 0.12 m.
    const ContPlan cantilevers = plan("9103", {{4, "[CL]"}, {10, ""}, {4, "[CR]"}});
    WritePlans({dropIn, hinged, cantilevers});
    RunPlans({"9101", "9102", "9103"});
    ASSERT_FALSE(engine.StopAnalysis);

    // Moments of span s, section k in the copy of the solver output.
    const auto at = [](const Lines& output, int span, int k) { return output.at(3 + (span - 1) * 12 + k); };
    const Lines a = TempLines("PN9101.OUT");
    // Anchor span midspan: 117.6 x 5 x 4.96 / 10 at 5.04 m; the axle at the arm's end (13.968 m)
    // lifts it by half of 117.6 x 3.968.
    EXPECT_EQ(at(a, 1, 6), "291.65,-233.32");
    EXPECT_EQ(at(a, 1, 11), "0,-466.64");
    // The drop-in span is simply supported on the arms: 117.6 x 8 / 4, no hogging, none at its ends.
    EXPECT_EQ(at(a, 3, 1), "0,0");
    EXPECT_EQ(at(a, 3, 6), "235.2,0");
    EXPECT_EQ(at(a, 3, 11), "0,0");

    const Lines b = TempLines("PN9102.OUT");
    EXPECT_EQ(at(b, 1, 6), "294,0");   // 117.6 x 10 / 4; nothing beyond the hinge reaches it
    EXPECT_EQ(at(b, 1, 11), "0,0");    // the hinge
    EXPECT_EQ(at(b, 2, 11), "0,-588"); // the arm carries the hinge's whole axle: 117.6 x 5

    const Lines c = TempLines("PN9103.OUT");
    EXPECT_EQ(at(c, 1, 1), "0,0");        // a free end
    EXPECT_EQ(at(c, 1, 11), "0,-470.4");  // the axle at the free end: 117.6 x 4
    EXPECT_EQ(at(c, 2, 6), "294,-235.2"); // 117.6 x 10 / 4, and half of the support's -470.4
}

TEST_F(ContinuousTest, SolverFailureIsLoggedWithoutRows)
{
    // A drop-in span at the start of the beam leaves both its ends as hinges: a mechanism.
    ContPlan p = TwoSpans();
    p.groups[0].notes = "[DI]";
    WritePlans({p});
    gJobOptions.StopAtRestricted = true;
    ui.Answer(vbOK);
    RunPlans({"9001"});

    EXPECT_EQ(RecordsOf("9001"), (Lines{"PLAN ERROR", R"("ZELKOR2: Calculation error",31)"}));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, "ZELKOR2: Calculation error!   Press ESC to quit or ENTER to continue ");
    EXPECT_FALSE(TempHas("PN9001.ENV"));
    EXPECT_FALSE(TempHas("PN9001.OUT"));
    EXPECT_FALSE(TempHas("ZELKOR.INP"));
    EXPECT_FALSE(TempHas("ZELKOR.OUT"));
}

TEST_F(ContinuousTest, QuitAtARestrictionEndsTheRunWithoutFiles)
{
    WritePlans({TwoSpans()});
    gJobOptions.StopAtRestricted = true;
    ui.Dialog("frmRestriction", [this] {
        prompt.Result = true;
        return 0;
    });
    RunPlans({"9001"});

    EXPECT_TRUE(engine.StopAnalysis);
    EXPECT_EQ(prompt.texts, (std::vector<std::string>{"10 kph Edge"}));
    EXPECT_FALSE(TempHas("PN9001u.ENV"));
    EXPECT_FALSE(TempHas("PN9001.OUT"));
}

TEST_F(ContinuousTest, EnvelopeFileThatCannotBeWrittenStopsTheRunAndLeavesNothingHalfWritten)
{
    WritePlans({TwoSpans()});
    SetWriteFault([](const std::filesystem::path& file) {
        return file.filename().string().find("PN9001u.ENV") != std::string::npos;
    });
    ui.Answer(vbOK);
    RunPlans({"9001"});
    SetWriteFault(nullptr);

    EXPECT_TRUE(engine.StopAnalysis);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text.rfind("ERROR!  The analysis stopped at structure 9001:\r\nThe moment envelope file " +
                                           (install.temp / "PN9001u.ENV").string() + " could not be written",
                                       0),
              0u)
        << ui.Shown()[0].text;
    for (const auto& entry : std::filesystem::directory_iterator(install.temp))
        EXPECT_EQ(entry.path().filename().string().find("PN9001u"), std::string::npos) << entry.path();
}

TEST_F(ContinuousTest, SpanCountsThatDoNotAddUpAreAnInvalidStructure)
{
    ContPlan p = TwoSpans();
    p.numSpans = 3; // the groups hold two
    WritePlans({p});
    RunPlans({"9001"});
    EXPECT_FALSE(engine.StopAnalysis);
    EXPECT_EQ(RecordsOf("9001"), (Lines{"PLAN ERROR", R"("Invalid structure",21)"}));
    EXPECT_FALSE(TempHas("ZELKOR.INP"));
}

} // namespace
} // namespace orvex::test
