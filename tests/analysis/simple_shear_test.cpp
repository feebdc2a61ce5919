// Shear and reaction checks of simple spans, against end shears worked out by hand.
//
// Axles of 5 t and 10 t, 4 m apart, on 20 m: with the 10 t axle on the support behind
// the train V1 = 98 + 49 x 16 / 20 = 137.2 kN, with the 5 t axle on the support ahead
// V2 = 49 + 98 x 16 / 20 = 127.4 kN; Vmax = 137.2. With the span's DLA 0.25, girder
// spacing 2 m and the default distribution factors a shear V is factored to
// V / 1.4, 1.1 V / 1.75 and V / 2.1 (x 1.5 for an ultimate shear); a total reaction takes
// no distribution: 1.25 V, 1.1 V and V.

#include "analysis/simple_check_fixture.h"

namespace orvex::test {
namespace {

class ShearCheck : public SimpleCheckRun {
protected:
    void SetUp() override
    {
        SimpleCheckRun::SetUp();
        Axles({5, 10}, {0, 4});
        // The moment checks lay out no train: no ultimate capacity, and a serviceability
        // check with no working stress capacity to scale (WSF 150 over the settings' 140).
        gJobOptions.WSF = 150;
    }
    static TestGroup ShearGroup(const std::string& notes = "")
    {
        return Group({.notes = notes, .ultimate = "0", .working = "0"});
    }
};

TEST_F(ShearCheck, EachExceededItemGivesARecordAndARow)
{
    const std::string notes = "*V=90 *V1=80 *R2=50 *Rt=160 *VU=140 *V=500 *Vu=90 *E5=2 *RT=95 *R=5";
    // "*RT" is no total reaction: Begin says so, and the engineer goes on.
    ui.Answer(vbOK);
    const Lines log = Run({{.no = "6001", .groups = {ShearGroup(notes)}}});
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts().front().find("\"*RT=95\": it is read as a reaction capacity of 95 kN at the end "
                                             "with the larger reaction (only \"Rt\", written so, is a total "
                                             "reaction capacity)."),
              std::string::npos);
    const std::string shear = "1,0,20,2,\"" + notes + "\"";
    const std::string ultimate = "1,2,20,2,\"" + notes + "\"";
    EXPECT_EQ(After(log, "6001"),
              Lines{"SERVICEABILITY CHECK"} +
                  // Vmax at the unrestricted level only.
                  GroupRecord(shear) + Lines{R"(62,0,90,"98.00","86.24","65.33","137.20",150,"10 kph Edge",1)"} +
                  // V1, up to the 10 kph level.
                  GroupRecord(shear) + Lines{R"(63,1,80,"98.00","86.24","65.33","137.20",150,"5 kph Centre",1)"} +
                  // V2, at every level.
                  GroupRecord(shear) + Lines{R"(54,2,50,"91.00","80.08","60.67","127.40",150,"Overloaded",1)"} +
                  // The total reaction, without distribution.
                  GroupRecord(shear) + Lines{R"(52,0,160,"171.50","150.92","137.20","137.20",150,"10 kph Edge",1)"} +
                  // Ultimate shears: the ultimate load factor, and "[Vu]" unless overloaded.
                  GroupRecord(ultimate) +
                  Lines{R"(62,0,140,"147.00","129.36","98.00","137.20",150,"10 kph Edge [Vu]",1)"} +
                  GroupRecord(ultimate) + Lines{R"(64,0,90,"147.00","129.36","98.00","137.20",150,"Overloaded",1)"} +
                  // "RT" is a reaction with the end marker T: Vmax, distributed.
                  GroupRecord(shear) + Lines{R"(52,0,95,"98.00","86.24","65.33","137.20",150,"10 kph Edge",1)"} +
                  // The last item, short as it is.
                  GroupRecord(shear) + Lines{R"(54,0,5,"98.00","86.24","65.33","137.20",150,"Overloaded",1)"});
}

// Each item takes its capacity from its own text, written with "=" or without it: never
// the value of the code after it.
TEST_F(ShearCheck, EachItemReadsItsOwnCapacity)
{
    const std::string V90 = R"(62,0,90,"98.00","86.24","65.33","137.20",150,"10 kph Edge",1)";
    const std::string V1at80 = R"(63,1,80,"98.00","86.24","65.33","137.20",150,"5 kph Centre",1)";
    const std::string R2at50 = R"(54,2,50,"91.00","80.08","60.67","127.40",150,"Overloaded",1)";
    const std::string Rt160 = R"(52,0,160,"171.50","150.92","137.20","137.20",150,"10 kph Edge",1)";
    const struct {
        std::string notes;
        std::vector<std::string> rows;
    } cases[] = {
        {"*V 90  *R2=50", {V90, R2at50}},
        {"*V 9000  *R2 9000  *Rt to be assessed", {}},
        {"*V1 80 *V=500", {V1at80}},
        {"*Rt 160", {Rt160}},
        {"*V1 80  *Rt 160  *R2 50", {V1at80, Rt160, R2at50}},
        {"*Refer to drawings *V=90", {V90}},
    };
    for (const auto& c : cases) {
        const Lines log = Run({{.no = "6010", .groups = {ShearGroup(c.notes)}}});
        Lines expected = {"SERVICEABILITY CHECK"};
        for (const std::string& row : c.rows)
            expected = expected + GroupRecord("1,0,20,2,\"" + c.notes + "\"") + Lines{row};
        EXPECT_EQ(After(log, "6010"), expected) << c.notes;
    }
}

// An item at the very end of the notes is judged like any other, however short its text.
// One axle of 1 t: every end shear is 9.8 kN, factored to 7.00, 6.16 and 4.67 (x 1.5 for
// an ultimate shear: 10.50, 9.24, 7.00; a total reaction 12.25, 10.78, 9.80).
TEST_F(ShearCheck, AShortItemAtTheEndOfTheNotesIsJudged)
{
    Axles({1}, {0});
    const std::string shear = R"("7.00","6.16","4.67","9.80",150,)";
    const std::string ultimate = R"("10.50","9.24","7.00","9.80",150,)";
    const struct {
        std::string notes;
        bool isUltimate;
        std::optional<std::string> row; // none: within its capacity
    } cases[] = {
        {"*V=6", false, "63,0,6," + shear + R"("5 kph Centre",1)"},
        {"*V 4", false, "64,0,4," + shear + R"("Overloaded",1)"},
        {"*V=9", false, std::nullopt},
        {"Half joints *R=5", false, "53,0,5," + shear + R"("5 kph Centre",1)"},
        {"*R 4", false, "54,0,4," + shear + R"("Overloaded",1)"},
        {"*R 8", false, std::nullopt},
        {"*Rt 9", false, R"(54,0,9,"12.25","10.78","9.80","9.80",150,"Overloaded",1)"},
        {"*Rt 13", false, std::nullopt},
        {"*VU=9", true, "63,0,9," + ultimate + R"("5 kph Centre [Vu]",1)"},
        {"*VU=11", true, std::nullopt},
        {"*V=90 *R=5", false, "53,0,5," + shear + R"("5 kph Centre",1)"},
        // A lone star is no item.
        {"*V=90 *", false, std::nullopt},
    };
    for (const auto& c : cases) {
        const Lines log = Run({{.no = "6012", .groups = {ShearGroup(c.notes)}}});
        Lines expected = {"SERVICEABILITY CHECK"};
        if (c.row)
            expected =
                expected + GroupRecord((c.isUltimate ? "1,2,20,2,\"" : "1,0,20,2,\"") + c.notes + "\"") + Lines{*c.row};
        EXPECT_EQ(After(log, "6012"), expected) << c.notes;
    }
}

// A capacity at the end of the structure's second comment is judged when the run adds the
// structure's own distribution factors straight after it ("*R=5{DF1=0.5; ...}"): the same
// rows as the capacity written in its first comment.
TEST_F(ShearCheck, ACapacityAtTheEndOfTheSecondCommentIsJudgedBesideTheStructuresFactors)
{
    TempInstall::Write(install.database / "VAZ6-DF.txt",
                       "\"Structure No\",\"Axle Width (m)\",\"No of Tyres\",\"DF1\",\"DF2\",\"DF3\"\r\n"
                       "\"6013\",\"2.5\",\"8\",\"0.5\",\"0.55\",\"0.6\"\r\n");
    for (const std::string capacity : {"*R=5", "*V 9", "*Rt=160"}) {
        const Lines first = After(Run({{.no = "6013", .comments = capacity, .groups = {ShearGroup()}}}), "6013");
        ASSERT_EQ(first.size(), 4u) << capacity;
        EXPECT_EQ(After(Run({{.no = "6013", .comments2 = capacity, .groups = {ShearGroup()}}}), "6013"), first)
            << capacity;
    }
}

// The note the run adds to the comments of a structure that leaves the vehicle reduction
// factor out ("* Vehicle Reduction Factor excluded from analysis") holds no capacity: the
// group's own items are judged.
TEST_F(ShearCheck, TheNoteOfAnExcludedVehicleFactorIsNoItem)
{
    gJobOptions.ApplyVehFactor = true;
    gJobOptions.VehReductionFactor = 0.8;
    const Lines log = Run({{.no = "6011", .comments2 = "*ExcludeVehFactor", .groups = {ShearGroup("*V=90")}}});
    EXPECT_EQ(After(log, "6011"), Lines{"SERVICEABILITY CHECK"} + GroupRecord(R"(1,0,20,2,"*V=90")") +
                                      Lines{R"(62,0,90,"98.00","86.24","65.33","137.20",150,"10 kph Edge",1)"});
}

TEST_F(ShearCheck, StructureCommentsOutrankTheGroupNotes)
{
    // Both groups judge the comments' items; the group's own item is passed over.
    const TestGroup g = ShearGroup("*V=50");
    // Begin tells the engineer that the group's own capacity is not read.
    ui.Answer(vbOK);
    const Lines log = Run({{.no = "6002", .comments = "Half joints *V=90", .comments2 = "*R=0.0", .groups = {g, g}}});
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts().front().find("(Notes of span group 2):\r\n   \"*V=50\": nothing is taken from it: "
                                             "the structure's comments hold shear or reaction capacities, which are "
                                             "read for every span group in place of its span notes."),
              std::string::npos);
    const Lines items =
        GroupRecord(R"(1,0,20,2,"*V=50")") + Lines{R"(62,0,90,"98.00","86.24","65.33","137.20",150,"10 kph Edge",1)"} +
        // A capacity of 0 (one that is no number stops the run before it begins).
        GroupRecord(R"(1,0,20,2,"*V=50")") + Lines{R"(54,0,0,"98.00","86.24","65.33","137.20",150,"Overloaded",1)"};
    Lines second = items;
    second[1] = R"(2,0,20,2,"*V=50")";
    second[4] = R"(2,0,20,2,"*V=50")";
    EXPECT_EQ(After(log, "6002"), Lines{"SERVICEABILITY CHECK"} + items + Lines{"SERVICEABILITY CHECK"} + second);
}

TEST_F(ShearCheck, EndShearsFromTheTrainOfTheMomentChecks)
{
    // The ultimate check lays the train out for the group and finds its end shears.
    const Lines log = Run({{.no = "6003", .checkWS = "False", .groups = {Group({.notes = "*V=90"})}}});
    const Lines found = After(log, "6003");
    ASSERT_EQ(found.size(), 7u);
    EXPECT_EQ(found[0], "ULTIMATE CHECK");
    EXPECT_EQ(Lines(found.begin() + 4, found.end()),
              GroupRecord(R"(1,0,20,2,"*V=90")") +
                  Lines{R"(62,0,90,"98.00","86.24","65.33","137.20",150,"10 kph Edge",1)"});
}

TEST_F(ShearCheck, TotalReactionWithoutCapacityLeavesNoMarkBehind)
{
    // "*Rt" with no "=" anywhere after it is no item; the next group's moments are
    // distributed as ever. The train's largest moment stands at 0.475 L with the 10 t
    // axle on the section: Mkv = (98 x 9.5 x 10.5 + 49 x 9.5 x 6.5) / 20 = 640.06, so
    // M1 = 1.5 x 1.25 x Mkv / 1.75 = 685.78 (not 1.5 x 1.25 x Mkv = 1200.12), M2 = 603.49,
    // M3 = 1.5 x Mkv / 2.1 = 457.19.
    const TestGroup noted = Group({.notes = "*Rt to be assessed", .ultimate = "5000"});
    const TestGroup plain = Group({.ultimate = "5000"});
    const Lines log = Run({{.no = "6004", .checkWS = "False", .groups = {noted, plain}},
                           {.no = "6005", .checkWS = "False", .groups = {plain}}});
    EXPECT_EQ(After(log, "6004"),
              (Lines{"ULTIMATE CHECK"} + GroupRecord(R"(1,2,20,2,"*Rt to be assessed")") +
               Lines{R"(1,1,5000,5000,685.78,603.49,457.19,0,"OK",1)", "ULTIMATE CHECK"} +
               GroupRecord(R"(2,2,20,2,"")") + Lines{R"(1,2,5000,5000,685.78,603.49,457.19,0,"OK",1)"}));
    EXPECT_EQ(After(log, "6005").back(), R"(1,1,5000,5000,685.78,603.49,457.19,0,"OK",1)");
}

TEST_F(ShearCheck, QuitAtTheShearPromptLeavesTheRecordWithoutItsRow)
{
    gJobOptions.StopAtRestricted = true;
    ui.Dialog("frmRestriction", [this] {
        prompt.Result = true;
        return 0;
    });
    const Lines log = Run({{.no = "6006", .groups = {ShearGroup("*V1=80 *V=90"), ShearGroup("*V=90")}}});
    EXPECT_EQ(After(log, "6006"), Lines{"SERVICEABILITY CHECK"} + GroupRecord(R"(1,0,20,2,"*V1=80 *V=90")"));
    EXPECT_EQ(prompt.texts, std::vector<std::string>{"5 kph Centre"});
    EXPECT_TRUE(engine.StopAnalysis);
}

} // namespace
} // namespace orvex::test
