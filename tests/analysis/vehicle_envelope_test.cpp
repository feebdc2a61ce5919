// Continuous structures without capacities, judged against the envelope of their design
// vehicle (and, for box girders and slabs, with a share of their legal vehicle's), through
// the real beam solver. The vehicles are single axles on two equal spans of 20 m, so every
// moment is a multiple of the influence values worked out for the Kavari vehicle's 117.6 kN:
// 4.0625 P at midspan, -1.92444 P over the pier.

#include "analysis/continuous_fixture.h"

#include <map>

namespace orvex::test {
namespace {

class EnvelopeTest : public ContinuousTest {
protected:
    // Two spans of 20 m in one group, no capacities.
    static ContPlan NoCapacities(const std::string& notes, double spacing)
    {
        ContPlan p;
        ContGroup g;
        g.spans = 2;
        g.notes = notes;
        g.spacing1 = spacing;
        p.groups = {g};
        return p;
    }

    // The row after the span group record of `span` whose section is `section`.
    std::string RowAt(const std::string& plan, int span, int section) const
    {
        const Lines records = RecordsOf(plan);
        const std::string group = std::to_string(span) + ",0,";
        const std::string prefix = "," + std::to_string(section) + ",";
        for (size_t i = 0; i + 2 < records.size(); ++i)
            if (records[i] == "SPAN GROUP" && records[i + 1].rfind(group, 0) == 0 && records[i + 2].find(prefix) == 1)
                return records[i + 2];
        return "";
    }
};

TEST_F(EnvelopeTest, GirderBridgeAgainstItsDesignVehicle)
{
    ContPlan p = NoCapacities("", 2.0);
    p.designVehicle = "dv1";               // found in any case
    p.designFactor = "0.8";                // 64 kN
    p.comments2 = "[LEGAL VEHICLE = LV1]"; // not for a girder bridge
    WritePlans({p});
    RunPlans({"9001"});
    ASSERT_FALSE(engine.StopAnalysis);

    // NAASRA for 20 m: 16 / 60, cut to 1.266. Midspan: Mdv 0.8 x 80 x 4.0625 = 260, Mcap
    // 329.16; M1 1.25 x 477.75, M2 1.12 x 477.75, M3 1.05 x 477.75 x 1.7 / 2.1.
    EXPECT_EQ(RowAt("9001", 1, 6), R"(3,6,1.4,1.81,1.63,1.23,0.01,140,"5 kph Centre",1)");
    // Over the pier: Mdv -123.16, Mcap 155.92; the limit and the ratios negative.
    EXPECT_EQ(RowAt("9001", 1, 11), R"(3,11,-1.4,-1.81,-1.63,-1.23,-0.01,140,"5 kph Centre",1)");

    EXPECT_EQ(Notes(), (Lines{"This is a continuous bridge with no capacity data specified", "Girder bridge",
                              "Design vehicle = DV1", "Design vehicle load reduction factor (Ra) = 0.8",
                              "Span 1:  DLAdv =0.266  (NAASRA Code)", "Span 2:  DLAdv =0.266  (NAASRA Code)",
                              "KV Vehicle reduction factor (VRF) =1", "Legal Vehicle not specified - M(lv) set to zero",
                              "Span 1:  DLA1 = 0.25   DLA2 = 0.12   DLA3 = 0.05",
                              "Span 2:  DLA1 = 0.25   DLA2 = 0.12   DLA3 = 0.05",
                              "---- Equations used to calculate Mcap, M1, M2, M3 ----", "Mcap = Ra*Mdv*(1+DLAdv)",
                              "M1 = Mkv*(1+DLA1)*VRF", "M2 = Mkv*(1+DLA2)", "M3 = Mkv*(1+DLA3)*GF2/GF3"}));

    const Lines design = TempLines("PN9001dv.OUT");
    ASSERT_GE(design.size(), 10u);
    EXPECT_EQ(design[0], R"x("9001","Test Viaduct"," .8*DV1","Test axle  [DLA Type = NAASRA]  (No Impact)",2,22)x");
    EXPECT_EQ(design[9], "260,-61.58");
    EXPECT_FALSE(TempHas("PN9001lv.OUT"));
    // The working-stress envelope carries the design vehicle's capacity, negative on side 2.
    EXPECT_EQ(TempLines("PN9001.ENV").at(8),
              R"(10,597.19,535.08,406.09,329.16,"5 kph ",-141.45,-126.74,-96.19,-77.96028,"5 kph ")");
    EXPECT_FALSE(TempHas("PN9001u.ENV"));
    // The Kavari vehicle is back in the run state.
    EXPECT_EQ(engine.NumAxles, 1);
    EXPECT_DOUBLE_EQ(engine.AxleLoad.at(1), 12);
}

TEST_F(EnvelopeTest, BoxGirderWithALegalVehicle)
{
    ContPlan p = NoCapacities("[B] voided slab", 0);
    p.designVehicle = "DV5"; // AS5100: 0.3 from 6.25 m on
    p.designFactor = "0.5";  // 40 kN
    p.comments2 = "[LEGAL VEHICLE = lv1]";
    p.kerb = 7.4; // two design lanes; (7.4 - 3.0 - 0.8) / 3.5 gives one Kavari lane
    WritePlans({p});
    RunPlans({"9001"});
    ASSERT_FALSE(engine.StopAnalysis);

    // Midspan: Mcap 0.5 x 80 x 4.0625 x 1.3 x 2 x 0.9 (1995 takes the kind 1 row of 2000)
    // = 380.25; M1 = 1.25 x (477.75 + 0.4 x 162.5), M2 = M1 - 477.75 x 0.13, M3 = 1.05 x 477.75.
    EXPECT_EQ(RowAt("9001", 1, 6), R"(3,6,1.4,1.78,1.62,1.32,0.01,140,"5 kph Centre",1)");
    // Over the pier: Mdv and Mlv -76.98, Mkv -226.31.
    EXPECT_EQ(RowAt("9001", 1, 11), R"(3,11,-1.4,-1.78,-1.62,-1.32,-0.01,140,"5 kph Centre",1)");

    const Lines notes = Notes();
    const Lines expected{"This is a continuous bridge with no capacity data specified",
                         "Box girder/Slab type",
                         "Design vehicle = DV5",
                         "Design vehicle load reduction factor (Ra) = 0.5",
                         "Span 1:  DLAdv =0.3  (AS5100 Code)",
                         "Span 2:  DLAdv =0.3  (AS5100 Code)",
                         "Legal vehicle = LV1",
                         "KV Vehicle reduction factor (VRF) =1",
                         "Ldv = 2",
                         "Lkv = 1",
                         "Design Vehicle Lane Reduction Factor (LRFdv) =0.9"};
    ASSERT_GE(notes.size(), expected.size());
    EXPECT_EQ(Lines(notes.begin(), notes.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(Lines(notes.end() - 4, notes.end()),
              (Lines{"Mcap = Ldv*Ra*Mdv*(1+DLAdv)*LRFdv", "M1 = (Mkv + 0.4*Lkv*Mlv)*(1+DLA1)",
                     "M2 = M1 - Mkv*(DLA1-DLA2)", "M3 = Mkv*(1+DLA3)"}));

    const Lines legal = TempLines("PN9001lv.OUT");
    ASSERT_GE(legal.size(), 10u);
    EXPECT_EQ(legal[0], R"x("9001","Test Viaduct","LV1","Legal test axle  (No Impact)",2,22)x");
    EXPECT_EQ(legal[9], "162.5,-38.49");
    EXPECT_EQ(TempLines("PN9001dv.OUT").at(0),
              R"x("9001","Test Viaduct"," .5*DV5","Test axle  [DLA Type = AS5100]  (No Impact)",2,22)x");
}

TEST_F(EnvelopeTest, SpansOfOneGroupTakeTheGroupsAllowance)
{
    // One group of two spans with its own DLA of 0.3: the second span takes it too. A
    // stored design-vehicle share of 0 counts as the whole vehicle.
    ContPlan p = NoCapacities("", 2.0);
    p.groups[0].dla = 0.3;
    p.designVehicle = "DV2";
    p.designFactor = "0";
    WritePlans({p});
    RunPlans({"9001"});

    const Lines notes = Notes();
    for (const char* note :
         {"Design vehicle load reduction factor (Ra) = 1", "Span 1:  DLAdv =0.3  (Base on Ratio check - no Code)",
          "Span 2:  DLAdv =0.3  (Base on Ratio check - no Code)", "Span 2:  DLA1 = 0.3   DLA2 = 0.12   DLA3 = 0.05"})
        EXPECT_NE(std::find(notes.begin(), notes.end(), note), notes.end()) << note;
    // Mdv 80 x 4.0625 = 325 at midspan: the whole vehicle.
    EXPECT_EQ(TempLines("PN9001dv.OUT").at(0), R"x("9001","Test Viaduct","DV2","Plain test axle  (No Impact)",2,22)x");
    EXPECT_EQ(TempLines("PN9001dv.OUT").at(9), "325,-76.98");
    // Mcap 422.5; M1 1.3 x 477.75 (ratio 1.47), M2 1.12 x 477.75 (1.27).
    EXPECT_EQ(RowAt("9001", 2, 6), R"(2,6,1.4,1.47,1.27,0.96,0.01,140,"10 kph Edge",1)");
}

TEST_F(EnvelopeTest, LanesLaneFactorsAndWorkingStressFactor)
{
    struct Case {
        std::string name;
        double kerb, width;
        std::string designYear, comments;
        double wsf;
        bool laneFile;
        Lines notes;      // the notes between "KV Vehicle reduction factor" and the first "Span" note
        std::string row6; // the row at midspan of span 1
    };
    const std::string unlimited = R"(4,6,1.4,9,9,9,0.01,140,"Ldv or LRFdv = 0",1)";
    const Case cases[] = {
        {"no kerb width",
         3.0,
         2.5,
         "1995",
         "",
         140,
         true,
         {"Ldv is 0 since Kerb-kerb width = 0", "Lkv set to 0.0 (Kerb width is 0 but KVV width > 0)",
          "Design Vehicle Lane Reduction Factor (LRFdv) =0", "Legal Vehicle not specified - M(lv) set to zero"},
         unlimited},
        {"no design year",
         7.4,
         3.0,
         "",
         "",
         140,
         true,
         {"Ldv = 2", "Lkv = 1", "Default LRFdv value used (no design year specified)",
          "Design Vehicle Lane Reduction Factor (LRFdv) =0.8", "Legal Vehicle not specified - M(lv) set to zero"},
         ""},
        {"no lane factor file",
         7.4,
         3.0,
         "1995",
         "",
         140,
         false,
         {"Ldv = 2", "Lkv = 1", "LRFdv = 1 (<Design Vehicle Lane Reduction Factors.txt> file is missing)",
          "Legal Vehicle not specified - M(lv) set to zero"},
         ""},
        {"more lanes than the table",
         25,
         3.0,
         "2010",
         "",
         140,
         true,
         {"Ldv = 8", "Lkv = 6", "Ldv = 8 lanes is beyond the lane reduction factor table (6 lanes): LRFdv set to 0",
          "Design Vehicle Lane Reduction Factor (LRFdv) =0", "Legal Vehicle not specified - M(lv) set to zero"},
         unlimited},
        {"own working stress factor",
         7.4,
         3.0,
         "1995",
         "Assess at *wsf=150",
         140,
         true,
         {"Ldv = 2", "Lkv = 1", "Design Vehicle Lane Reduction Factor (LRFdv) =0.9", "Structure has a *WSF of 1.5",
          "Legal Vehicle not specified - M(lv) set to zero"},
         ""},
        // Written without "=" before another code: its own value, never the next code's.
        {"own factor without its equals sign",
         7.4,
         3.0,
         "1995",
         "*WSF 130  *Rt to be assessed",
         120,
         true,
         {"Ldv = 2", "Lkv = 1", "Design Vehicle Lane Reduction Factor (LRFdv) =0.9", "Structure has a *WSF of 1.3",
          "Effective *WSF = 115%", "Legal Vehicle not specified - M(lv) set to zero"},
         ""},
        {"own factor scaled to the job's",
         7.4,
         3.0,
         "1995",
         "*WSF=150",
         120,
         true,
         {"Ldv = 2", "Lkv = 1", "Design Vehicle Lane Reduction Factor (LRFdv) =0.9", "Structure has a *WSF of 1.5",
          "Effective *WSF = 125%", "Legal Vehicle not specified - M(lv) set to zero"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(install.temp / "Log-of-extra-plan-data.txt");
        ContPlan p = NoCapacities("[B]", 0);
        p.kerb = c.kerb;
        p.designYear = c.designYear;
        p.comments = c.comments;
        WritePlans({p});
        SetAxle(12);
        gCurrentKVV.OverallWidth = c.width;
        gJobOptions.WSF = c.wsf;
        const std::filesystem::path laneFile = install.database / "Design Vehicle Lane Reduction Factors.txt";
        if (c.laneFile) TempInstall::Write(laneFile, kLaneFactors);
        else std::filesystem::remove(laneFile);
        RunPlans({"9001"});

        const Lines notes = Notes();
        const auto first = std::find(notes.begin(), notes.end(), "KV Vehicle reduction factor (VRF) =1");
        ASSERT_NE(first, notes.end());
        const auto spans =
            std::find_if(first, notes.end(), [](const std::string& n) { return n.rfind("Span", 0) == 0; });
        EXPECT_EQ(Lines(first + 1, spans), c.notes);
        if (!c.row6.empty()) {
            EXPECT_EQ(RowAt("9001", 1, 6), c.row6);
        }
    }
}

TEST_F(EnvelopeTest, EmptyFieldOfTheLaneFactorFileReadsAsZero)
{
    // List input reads an empty field as 0: a default row that leaves its year out is
    // still the default row, and its factor for two lanes is used.
    ContPlan p = NoCapacities("[B]", 0);
    p.kerb = 7.4;
    WritePlans({p});
    SetAxle(12);
    gCurrentKVV.OverallWidth = 3.0;
    TempInstall::Write(install.database / "Design Vehicle Lane Reduction Factors.txt",
                       "LANE FACTORS\r\nfree text\r\nfree text\r\n\"Upper bound\",6\r\nfree\r\nfree\r\n"
                       "Kind,Year,Label\r\n"
                       "1,1990,\"Old\",1,0.5,0.5,0.5,0.5,0.5\r\n"
                       "4,,\"Default\",1,0.85,0.7,0.6,0.5,\r\n");
    RunPlans({"9001"});

    const Lines notes = Notes();
    for (const char* note :
         {"Default LRFdv value used (no design year specified)", "Design Vehicle Lane Reduction Factor (LRFdv) =0.85"})
        EXPECT_NE(std::find(notes.begin(), notes.end(), note), notes.end()) << note;
}

TEST_F(EnvelopeTest, WorkingStressLimitOfTheStructureIsTheRowsLimit)
{
    // *WSF=150 with the job's 120: the limit is 1.25, and its rows say 125.
    ContPlan p = NoCapacities("", 2.0);
    p.comments = "*WSF=150";
    WritePlans({p});
    gJobOptions.WSF = 120;
    RunPlans({"9001"});
    EXPECT_EQ(RowAt("9001", 1, 6), R"(3,6,1.25,1.45,1.3,0.99,0.01,125,"5 kph Centre",1)");
}

TEST_F(EnvelopeTest, MissingVehiclesAndUnusableStructures)
{
    // A design vehicle (on a girder bridge) and a legal vehicle (on a slab) that cannot serve:
    // neither structure is checked, and the run goes on; the log says why.
    const auto unusable = [&](const std::string& design, const std::string& legal, const char* designNote,
                              const char* legalNote) {
        ContPlan girder = NoCapacities("", 2.0);
        girder.designVehicle = design;
        ContPlan slab = NoCapacities("[B]", 0);
        slab.no = "9002";
        slab.comments2 = "[LEGAL VEHICLE = " + legal + "]";
        slab.kerb = 7.4;
        WritePlans({girder, slab});
        RunPlans({"9001", "9002"});
        EXPECT_FALSE(engine.StopAnalysis);
        EXPECT_EQ(RecordsOf("9001"), (Lines{"PLAN ERROR", R"("No DESIGN Veh",32)"}));
        EXPECT_EQ(RecordsOf("9002"), (Lines{"PLAN ERROR", R"("No LEGAL Veh",32)"}));
        const Lines notes = Notes();
        for (const char* note : {designNote, legalNote})
            EXPECT_NE(std::find(notes.begin(), notes.end(), note), notes.end()) << note;
        EXPECT_FALSE(TempHas("PN9001.OUT"));
        EXPECT_FALSE(TempHas("PN9002.OUT"));
        EXPECT_FALSE(TempHas("PN9002lv.OUT"));
    };
    // Vehicles the library lacks.
    unusable("NOPE", "NOPE", "The Design Vehicle specified for this structure does not exist",
             "The Legal Vehicle specified for this structure has not yet been created");
    EXPECT_TRUE(TempHas("PN9002dv.OUT"));

    // Vehicles with an axle load below 0 in the library: neither goes through the solver,
    // so no ratio is formed from either, and the log names the line of the file to mend.
    TempInstall::Write(install.database / "Design Vehicles.txt",
                       TempInstall::Read(install.database / "Design Vehicles.txt") +
                           "\"DVN\",\"Pulls up  [DLA Type = NAASRA]\",\"2\",\"0\"\r\n");
    TempInstall::Write(install.database / "Design Vehicles Details.txt",
                       TempInstall::Read(install.database / "Design Vehicles Details.txt") +
                           "\"DVN\",\"1\",\"80\",\"0\"\r\n\"DVN\",\"2\",\"-80\",\"4\"\r\n");
    TempInstall::Write(install.database / "Legal Vehicles.txt",
                       TempInstall::Read(install.database / "Legal Vehicles.txt") + "\"LVN\",\"Pulls up\",\"1\"\r\n");
    TempInstall::Write(install.database / "Legal Vehicles Details.txt",
                       TempInstall::Read(install.database / "Legal Vehicles Details.txt") +
                           "\"LVN\",\"1\",\"-40\",\"0\"\r\n");
    unusable("DVN", "LVN",
             "The Design Vehicle specified for this structure cannot be used ('Design Vehicles Details.txt', line 8: "
             "axle 2 of DVN (2 axles) has a load of -80 kN; an axle load cannot be below 0)",
             "The Legal Vehicle specified for this structure cannot be used ('Legal Vehicles Details.txt', line 4: "
             "axle 1 of LVN (1 axles) has a load of -40 kN; an axle load cannot be below 0)");
    EXPECT_FALSE(TempHas("PN9001dv.OUT"));

    // A library line short of a field, or with a field more: the log names the damaged
    // line, where list input would have read on into the next line or the file's end.
    const std::string designList = TempInstall::Read(install.database / "Design Vehicles.txt");
    const std::string legalList = TempInstall::Read(install.database / "Legal Vehicles.txt");
    const size_t designLine = ReadAllLines(install.database / "Design Vehicles.txt").size() + 1;
    const size_t legalLine = ReadAllLines(install.database / "Legal Vehicles.txt").size() + 1;
    TempInstall::Write(install.database / "Design Vehicles.txt",
                       designList + "\"DVX\",\"No UDL  [DLA Type = NAASRA]\",\"1\"\r\n");
    TempInstall::Write(install.database / "Legal Vehicles.txt", legalList + "\"LVX\",\"Extra\",\"1\",\"9\"\r\n");
    const std::string designNote = "The Design Vehicle specified for this structure cannot be read: the library is "
                                   "damaged ('Design Vehicles.txt', "
                                   "line " +
                                   std::to_string(designLine) + ": the record is damaged: it holds 3 of its 4 fields)";
    const std::string legalNote =
        "The Legal Vehicle specified for this structure cannot be read: the library is damaged ('Legal Vehicles.txt', "
        "line " +
        std::to_string(legalLine) + ": the record is damaged: it holds more than its 3 fields)";
    unusable("DVX", "LVX", designNote.c_str(), legalNote.c_str());
    TempInstall::Write(install.database / "Design Vehicles.txt", designList);
    TempInstall::Write(install.database / "Legal Vehicles.txt", legalList);

    // No design vehicle at all: the run stops there, and says why.
    ContPlan noDesign = NoCapacities("", 2.0);
    noDesign.designVehicle = " ";
    WritePlans({noDesign});
    ui.Answer(vbOK);
    RunPlans({"9001"});
    EXPECT_TRUE(engine.StopAnalysis);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text,
              std::string("ERROR!  The analysis has been stopped at structure 9001:\r\nit is a continuous structure "
                          "without moment capacities, and no design vehicle is specified for it to be compared "
                          "with.\r\nPlease correct the structure data and run the analysis again."));
    const Lines stopped = Notes();
    ASSERT_GE(stopped.size(), 3u);
    EXPECT_EQ(Lines(stopped.end() - 3, stopped.end()),
              (Lines{"This is a continuous bridge with no capacity data specified", "Girder bridge",
                     "A Design Vehicle has not been specified for this structure"}));

    // Spans without length stop the run as well.
    ContPlan noLength = NoCapacities("", 2.0);
    noLength.groups[0].length = 0;
    WritePlans({noLength});
    ui.Clear();
    ui.Answer(vbOK);
    RunPlans({"9001"});
    EXPECT_TRUE(engine.StopAnalysis);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, std::string("ERROR!  The analysis has been stopped at structure 9001:\r\nthe span "
                                              "lengths of its span groups add up to 0.\r\nPlease correct the "
                                              "structure data and run the analysis again."));
}

// A library file whose first axle does not stand at 0 (an old record typed with a first
// spacing of 2 m) places the train by the gaps between its axles: two axles of 40 kN at 2
// and 6 m give the envelope of the same two axles at 0 and 4 m, not of axles 6 m apart. A
// train whose second axle stands ahead of its first is not used at all.
TEST_F(EnvelopeTest, TheLibraryTrainKeepsTheGapsBetweenItsAxles)
{
    TempInstall::Write(install.database / "Design Vehicles.txt",
                       TempInstall::Read(install.database / "Design Vehicles.txt") +
                           "\"DVA\",\"Twin  [DLA Type = NAASRA]\",\"2\",\"0\"\r\n"
                           "\"DVB\",\"Twin  [DLA Type = NAASRA]\",\"2\",\"0\"\r\n"
                           "\"DVC\",\"Twin  [DLA Type = NAASRA]\",\"2\",\"0\"\r\n");
    TempInstall::Write(install.database / "Design Vehicles Details.txt",
                       TempInstall::Read(install.database / "Design Vehicles Details.txt") +
                           "\"DVA\",\"1\",\"40\",\"0\"\r\n\"DVA\",\"2\",\"40\",\"4\"\r\n"
                           "\"DVB\",\"1\",\"40\",\"2\"\r\n\"DVB\",\"2\",\"40\",\"6\"\r\n"
                           "\"DVC\",\"1\",\"40\",\"4\"\r\n\"DVC\",\"2\",\"40\",\"0\"\r\n");
    std::map<std::string, Lines> envelopes;
    for (const char* vehicle : {"DVA", "DVB"}) {
        ContPlan p = NoCapacities("", 2.0);
        p.designVehicle = vehicle;
        WritePlans({p});
        RunPlans({"9001"});
        ASSERT_FALSE(engine.StopAnalysis);
        const Lines design = TempLines("PN9001dv.OUT");
        ASSERT_GE(design.size(), 10u) << vehicle;
        envelopes[vehicle] = Lines(design.begin() + 1, design.end()); // past the record naming the vehicle
    }
    EXPECT_EQ(envelopes["DVB"], envelopes["DVA"]);

    ContPlan p = NoCapacities("", 2.0);
    p.designVehicle = "DVC";
    WritePlans({p});
    RunPlans({"9001"});
    EXPECT_EQ(RecordsOf("9001"), (Lines{"PLAN ERROR", R"("No DESIGN Veh",32)"}));
    const Lines notes = Notes();
    const std::string note = "The Design Vehicle specified for this structure cannot be used ('Design Vehicles "
                             "Details.txt', line 12: axle 2 of DVC (2 axles) stands at 0 m, ahead of axle 1 at 4 m; an "
                             "axle cannot stand ahead of the axle before it)";
    EXPECT_NE(std::find(notes.begin(), notes.end(), note), notes.end());
    EXPECT_FALSE(TempHas("PN9001dv.OUT"));
}

TEST_F(EnvelopeTest, EnvelopeSolverFailureLeavesTheStructureUnchecked)
{
    // The design vehicle's solver run meets a mechanism: no envelope, so no Kavari run.
    ContPlan p = NoCapacities("[DI]", 2.0);
    p.groups[0].spans = 1;
    p.groups.push_back(ContGroup{});
    WritePlans({p});
    RunPlans({"9001"});
    EXPECT_FALSE(engine.StopAnalysis);
    EXPECT_EQ(RecordsOf("9001"), (Lines{"PLAN ERROR", R"("ZELKOR problem",31)"}));
    EXPECT_EQ(Notes().back(), "Problems were encountered in generating the Design Vehicle moment envelope");
    EXPECT_TRUE(TempHas("PN9001dv.OUT"));
    EXPECT_FALSE(TempHas("PN9001.OUT"));
    EXPECT_FALSE(TempHas("ZELKOR.OUT"));
    EXPECT_EQ(engine.NumAxles, 1);
    EXPECT_DOUBLE_EQ(engine.AxleLoad.at(1), 12);
}

TEST_F(EnvelopeTest, ASolverRunThatLeavesNoOutputIsWarnedAndNotChecked)
{
    // The second structure's solver cannot write its output: it is warned about and left
    // unchecked, never checked against an output held from the structure before it.
    struct Case {
        bool capacities;
        Lines records;
        std::string note;
    };
    const std::vector<Case> cases{
        {true, {}, "Problems were encountered in generating the KV Vehicle moment envelope"},
        {false,
         {"PLAN ERROR", R"("ZELKOR problem",30)"},
         "Problems were encountered in generating the Design Vehicle moment envelope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacities ? "with capacities" : "against its design vehicle");
        ContPlan first = NoCapacities("", 2.0);
        if (c.capacities) {
            first.groups[0].set1[6].uMax = 900;
            first.groups[0].set1[6].oMax = 600;
        }
        ContPlan second = first;
        second.no = "9002";
        WritePlans({first, second});
        std::filesystem::remove(install.temp / "Log-of-extra-plan-data.txt");
        ui.Clear();
        ui.Answer(vbOK);
        SetWriteFault([](const std::filesystem::path& file) {
            return gPlan.PlanNo == "9002" && file.filename() == "ZELKOR.OUT";
        });
        RunPlans({"9001", "9002"});
        SetWriteFault(nullptr);

        EXPECT_FALSE(engine.StopAnalysis);
        EXPECT_FALSE(RecordsOf("9001").empty());
        EXPECT_EQ(RecordsOf("9002"), c.records);
        EXPECT_EQ(Notes().back(), c.note);
        ASSERT_EQ(ui.Shown().size(), 1u);
        EXPECT_EQ(ui.Shown()[0].text, "WARNING! File " + (install.temp / "ZELKOR.OUT").string() + " does not exist.");
        EXPECT_TRUE(TempHas("PN9001.OUT"));
        EXPECT_FALSE(TempHas("PN9002.OUT"));
        EXPECT_FALSE(TempHas("PN9002dv.OUT"));
        EXPECT_TRUE(TempHas("ZELKOR.INP")); // kept for a look at what the solver was given
        EXPECT_FALSE(TempHas("ZELKOR.OUT"));
        EXPECT_EQ(engine.NumAxles, 1);
    }
}

} // namespace
} // namespace orvex::test
