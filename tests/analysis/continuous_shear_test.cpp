// Shear and reaction capacities written into the span comments of a continuous structure,
// checked against the solver's shears and reactions.
//
// Two spans of 20 m under one axle of 117.6 kN: the largest reaction at the end support
// and at the middle support is the whole axle, standing on the support. Girder spacing 2 m
// with the default distribution factors 1.7, 1.7 and 2.1 and the span's DLA 0.25 factor an
// effect E to 1.25 x 2 x 0.5 E / 1.7, 1.12 E / 1.7 and 1.05 x 2 x 0.5 E / 2.1; a total
// reaction ("*Rt") takes no distribution: 1.25 E, 1.12 E and 1.05 E.

#include "analysis/continuous_fixture.h"

namespace orvex::test {
namespace {

class ContinuousShearTest : public ContinuousTest {
protected:
    // The pair of values on a line of the solver output.
    static std::pair<double, double> Pair(const std::string& line)
    {
        const size_t comma = line.find(',');
        return {std::stod(line.substr(0, comma)), std::stod(line.substr(comma + 1))};
    }
    static std::string Two(double value) { return Format(value, "0.00"); }
};

TEST_F(ContinuousShearTest, ShearAndReactionRowsOfBothPasses)
{
    ContPlan p;
    p.kFactor = "-2";
    p.secondSetPurpose = "True"; // the second set gives the 5 kph capacities
    ContGroup g1, g2;
    for (ContGroup* g : {&g1, &g2}) {
        g->spacing1 = 2;
        g->set1[6].uMax = 5000;
        g->set1[6].oMax = 400; // M1 1.25 x 477.75 / 1.7 = 351.29 passes, unless a total reaction leaked into it
    }
    g1.comment1 = "*VL=250 *R=300 *VUL=400 *Rt=140";
    g1.comment2 = "*VL=300 *R1=50";
    g2.comment1 = "*V=100 and a star at the end *";
    p.groups = {g1, g2};
    WritePlans({p});
    RunPlans({"9001"});
    ASSERT_FALSE(engine.StopAnalysis);

    const Lines output = TempLines("PN9001.OUT");
    ASSERT_EQ(output.size(), 59u);
    ASSERT_EQ(output[27], "SHEARS");
    ASSERT_EQ(output[52], "REACTIONS");
    EXPECT_EQ(Pair(output[54]).first, 117.6); // span 1, first support
    EXPECT_EQ(Pair(output[57]).first, 117.6); // span 2, first support: the middle one

    // The left end of span 1, and the largest shear of span 2.
    const auto left = Pair(output[29]);
    const double V1 = std::max(std::fabs(left.first), std::fabs(left.second));
    double V2 = 0;
    int section2 = 0;
    for (int k = 1; k <= 11; ++k) {
        const auto v = Pair(output[static_cast<size_t>(40 + k)]);
        for (double value : {std::fabs(v.first), std::fabs(v.second)})
            if (value > V2) {
                V2 = value;
                section2 = k;
            }
    }
    ASSERT_GT(V1, 0);
    ASSERT_GT(V2, 0);
    const auto row = [&](int code, int section, double c, double E1, double E2, double E3, double c5,
                         const std::string& text) {
        return std::to_string(code) + "," + std::to_string(section) + ",\"" + Two(c) + "\",\"" + Two(E1) + "\",\"" +
               Two(E2) + "\",\"" + Two(E3) + "\",\"" + Two(c5) + "\",140,\"" + text + "\",1";
    };
    const auto code = [](int passes, double c, double c5, double E1, double E2, double E3) {
        return c > E1 ? passes : c > E2 ? passes + 1 : c5 > E3 ? passes + 2 : passes + 3;
    };
    const char* texts[] = {"OK", "10 kph Edge", "5 kph Centre", "Overloaded"};

    // Ultimate pass: only the "U" shear, at the job's ULF of 1.5; its 5 kph capacity is the
    // second set's left-end shear.
    const double u1 = 1.5 * 1.25 * 2 * 0.5 * V1 / 1.7, u2 = 1.5 * 1.12 * V1 / 1.7, u3 = 1.5 * 1.05 * 2 * 0.5 * V1 / 2.1;
    const int uc = code(61, 400, 300, u1, u2, u3);
    // Serviceability pass.
    const double s1 = 1.25 * 2 * 0.5 * V1 / 1.7, s2 = 1.12 * V1 / 1.7, s3 = 1.05 * 2 * 0.5 * V1 / 2.1;
    const int sc = code(61, 250, 300, s1, s2, s3);
    const double t1 = 1.25 * 2 * 0.5 * V2 / 1.7, t2 = 1.12 * V2 / 1.7, t3 = 1.05 * 2 * 0.5 * V2 / 2.1;
    const int tc = code(61, 100, 100, t1, t2, t3);
    const std::string comment1 = R"(1,2,20,2,"*VL=250 *R=300 *VUL=400 *Rt=140")";
    const std::string serviceComment1 = R"(1,0,20,2,"*VL=250 *R=300 *VUL=400 *Rt=140")";
    EXPECT_EQ(RecordsOf("9001"),
              (Lines{"ULTIMATE CHECK", "SPAN GROUP", R"(1,2,20,2,"")", R"(1,0,0,0,0,0,0,0,"OK",1)", "SPAN GROUP",
                     comment1, row(uc, 1, 400, u1, u2, u3, 300, texts[uc - 61] + std::string(" [Vu]")), "SPAN GROUP",
                     R"(2,2,20,2,"")", R"(1,0,0,0,0,0,0,0,"OK",1)", "SERVICEABILITY CHECK", "SPAN GROUP",
                     R"(1,0,20,2,"")", R"(1,0,0,0,0,0,0,140,"OK",1)", "SPAN GROUP", serviceComment1,
                     row(sc, 1, 250, s1, s2, s3, 300, texts[sc - 61]), "SPAN GROUP", serviceComment1,
                     // No support named: the larger reaction, the right one on a tie.
                     R"(51,11,"300.00","86.47","77.48","58.80","300.00",140,"OK",1)", "SPAN GROUP", serviceComment1,
                     R"(52,11,"140.00","147.00","131.71","123.48","140.00",140,"10 kph Edge",1)", "SPAN GROUP",
                     R"(2,0,20,2,"")", R"(1,0,0,0,0,0,0,140,"OK",1)", "SPAN GROUP",
                     R"(2,0,20,2,"*V=100 and a star at the end *")",
                     row(tc, section2, 100, t1, t2, t3, 100, texts[tc - 61])}));
}

TEST_F(ContinuousShearTest, SpanNotesOfOneCapacitySetAreReadFirst)
{
    // One capacity set: the span's notes before its comment; capacities given in both
    // gives two rows. The reaction at the left support of span 1 is the whole axle.
    ContPlan p;
    ContGroup g1, g2;
    g1.spacing1 = 2;
    g1.notes = "*RL=90";
    g1.comment1 = "*RL=200";
    g1.set1[6].oMax = 5000;
    g2.spacing1 = 2;
    g2.set1[6].oMax = 5000;
    p.groups = {g1, g2};
    WritePlans({p});
    RunPlans({"9001"});

    // 117.6 x 1.25 / 1.7 = 86.47 (90 passes), 1.12 x 117.6 / 1.7 = 77.48, 1.05 x 117.6 / 2.1 = 58.8.
    const Lines records = RecordsOf("9001");
    ASSERT_GE(records.size(), 10u);
    EXPECT_EQ(
        Lines(records.begin() + 4, records.begin() + 10),
        (Lines{"SPAN GROUP", R"(1,0,20,2,"*RL=90")", R"(51,1,"90.00","86.47","77.48","58.80","90.00",140,"OK",1)",
               "SPAN GROUP", R"(1,0,20,2,"*RL=200")", R"(51,1,"200.00","86.47","77.48","58.80","200.00",140,"OK",1)"}));
}

// Each capacity of a span's comment takes its value from its own text, written with "="
// or without it, in either capacity set: never the value of the code after it. The
// reaction at the left support of span 1 is the whole axle: 86.47, 77.48 and 58.80 factored.
TEST_F(ContinuousShearTest, EachCapacityReadsItsOwnValue)
{
    const std::string left = R"("86.47","77.48","58.80")";
    const struct {
        std::string comment1, comment2;
        std::vector<std::string> rows; // each row's code, section and capacity, or the whole row
    } cases[] = {
        {"*VL 9000  *R1 9000  *WSF=50",
         "",
         {R"(61,1,"9000.00",)", R"(51,1,"9000.00",)" + left + R"(,"9000.00",140,"OK",1)"}},
        {"*RL 80  *Rt=5000",
         "",
         {R"(52,1,"80.00",)" + left + R"(,"80.00",140,"10 kph Edge",1)", R"(51,11,"5000.00",)"}},
        {"*Refer to drawings *RL=90", "", {R"(51,1,"90.00",)" + left + R"(,"90.00",140,"OK",1)"}},
        // The 5 kph capacity of the second set, its own value: 70 fails the 10 kph level,
        // 9000 holds at 5 kph.
        {"*RL=70", "*RL 9000 *R1=50", {R"(53,1,"70.00",)" + left + R"(,"9000.00",140,"5 kph Centre",1)"}},
    };
    for (const auto& c : cases) {
        ContPlan p;
        ContGroup g1, g2;
        g1.spacing1 = g2.spacing1 = 2;
        g1.set1[6].oMax = g2.set1[6].oMax = 5000;
        g1.comment1 = c.comment1;
        g1.comment2 = c.comment2;
        if (!c.comment2.empty()) {
            p.kFactor = "-2";
            p.secondSetPurpose = "True";
        }
        p.groups = {g1, g2};
        WritePlans({p});
        // A working-stress factor in a span comment is not read there: Begin says so, and the
        // engineer goes on.
        const bool asked = c.comment1.find("*WSF") != std::string::npos;
        if (asked) ui.Answer(vbOK);
        RunPlans({"9001"});
        ASSERT_FALSE(engine.StopAnalysis) << c.comment1;
        if (asked) {
            ASSERT_EQ(ui.MessageTexts().size(), 1u);
            EXPECT_NE(ui.MessageTexts().front().find("\"*WSF=50\": nothing is taken from it: the working-stress "
                                                     "factor is read from the structure's comments (field 22) only."),
                      std::string::npos);
            ui.Clear();
        }
        std::vector<std::string> rows;
        for (const std::string& record : RecordsOf("9001"))
            if (record.size() > 2 && (record[0] == '5' || record[0] == '6') && record[2] == ',') rows.push_back(record);
        ASSERT_EQ(rows.size(), c.rows.size()) << c.comment1;
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].substr(0, c.rows[i].size()), c.rows[i]) << c.comment1 << " / " << c.comment2;
    }
}

} // namespace
} // namespace orvex::test
