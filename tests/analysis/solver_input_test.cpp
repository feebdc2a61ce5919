// The beam solver's input file as the engine writes it for a continuous structure.

#include "analysis/continuous_fixture.h"

namespace orvex::test {
namespace {

class SolverInputTest : public ContinuousTest {
protected:
    // The input file for the structure, with the run state as the continuous path leaves it.
    Lines InputFor(const ContPlan& plan, bool girderBridge = true, int reverseSpans = 0)
    {
        WritePlans({plan});
        engine.InitialiseAnalysisRun();
        gPlan.PlanNo = plan.no;
        engine.GetPlanData();
        engine.GirderBridge = girderBridge;
        engine.ReverseSpans = reverseSpans;
        engine.CreateZELKORfile();
        return TempLines("ZELKOR.INP");
    }

    // The support codes of records 11 and 12.
    static std::string Supports(const Lines& input)
    {
        std::string codes;
        size_t i = std::find(input.begin(), input.end(), kStageHeading) - input.begin() + 1;
        for (; i < input.size() && input[i].find('"') != std::string::npos && input[i][0] != '"'; ++i)
            codes += input[i].substr(input[i].find('"') + 1, 1);
        return codes + input.at(i).substr(1, 1);
    }

    // The inertia records, up to and including the closing 0,0,0.
    static Lines Inertia(const Lines& input)
    {
        auto at = std::find(input.begin(), input.end(), kInertiaHeading);
        auto end = std::find(at, input.end(), "0,0,0");
        return Lines(at + 1, end + 1);
    }

    static ContPlan Spans(std::vector<std::string> notes)
    {
        ContPlan p;
        for (const std::string& n : notes) {
            ContGroup g;
            g.length = 10;
            g.notes = n;
            p.groups.push_back(g);
        }
        return p;
    }

    static constexpr const char* kStageHeading =
        R"x("STAGE DETAILS  (E, Support Type, Vert Spring Stiffness, Rotational Stiffness)")x";
    static constexpr const char* kInertiaHeading = R"x("MOMENT of INERTIA DETAILS  (Span, Dist, I - mm4x10^6)")x";
};

TEST_F(SolverInputTest, WholeFileOfTwoSpans)
{
    ContPlan p;
    p.no = "9002";
    p.name = "Two Span";
    p.material = "1";
    ContGroup g1, g2;
    g1.length = 18;
    for (Section& s : g1.set1) s.ix = 40000;
    g2.length = 24;
    for (int k = 1; k <= 11; ++k) g2.set1[k].ix = k <= 4 ? 40000 : 60000;
    g2.comment1 = "*VL=300";
    p.groups = {g1, g2};
    gCurrentKVV.NumberOfAxles = 2;
    gCurrentKVV.AxleLoad = {0, 10, 12.5};
    gCurrentKVV.AxleSpacing = {0, 0, 4.3};
    gCurrentKVV.AxleWidth = {0, 2.5, 2.5};
    gCurrentKVV.ModifiedLoad = {0, 10, 12.5};
    gJobID.KVVDescription = "Two axles";

    Lines expected{R"x("9002","Two Span","KV0042","Two axles  (No Impact)","Tester","")x",
                   "1,",
                   R"x("Screen Location & Color Code to Display Vehicle Position (not needed in ORVEX)")x",
                   "0,0,0",
                   R"x("CONSTANT DATA  (Spans, Total Sectns, Span Length, Sectns/Span)")x",
                   "2,22",
                   "18,9",
                   "24,9",
                   R"x("RESULT POINTS  (Start, Intermediate & End Points per Span)")x"};
    for (int span = 1; span <= 2; ++span)
        expected = expected + Lines{" 0 ,",  " .1 ,", " .2 ,", " .3 ,", " .4 ,", " .5 ,",
                                    " .6 ,", " .7 ,", " .8 ,", " .9 ,", " 1 "};
    expected = expected + Lines{kStageHeading,
                                R"x(35000,"N",0,0)x",
                                R"x(35000,"N",0,0)x",
                                R"x("N",0,0)x",
                                kInertiaHeading,
                                "1,0,40000",
                                "1,18,40000",
                                "2,0,40000",
                                "2,7.2,40000",
                                "2,9.6,60000",
                                "2,24,60000",
                                "0,0,0",
                                R"x("LOADING DATA")x",
                                R"x("Impact Factors  (Span, Impact %, No of varying Distn Factors)")x",
                                "1,0,0",
                                "2,0,0",
                                R"x("Start & Finish Positions  (Start & End Spans & Positions)")x",
                                "1,0,2,24",
                                R"x("Vehicle Data  (Axles, Dirn, Increment, Load Multiplier, Varying DF Factor)")x",
                                "2,2,0.42,1,0",
                                R"x("Axle Loading Data  (Load-kN  Spacing-m)")x",
                                "98,4.3",
                                "122.5,0"};
    EXPECT_EQ(InputFor(p), expected);
}

TEST_F(SolverInputTest, SupportCodesFromTheSpanNotes)
{
    struct Case {
        std::vector<std::string> notes;
        std::string supports;
    };
    const Case cases[] = {
        {{"", "", "[DI] Suspended", "", ""}, "NNHHNN"}, // both ends of a drop-in span are hinges
        {{"", "[HR]", "[HL]", ""}, "NNHNN"},            // a hinge marked on both sides
        {{"", "", "[HL]", ""}, "NNNNN"},                // one side alone does nothing
        {{"[CL] end", "", "[cr] end"}, "CNNC"},         // free ends, in any letter case
        {{"[DI] [CL]", ""}, "HHN"},                     // a drop-in span's end is a hinge
        {{"", "[CL]", "[CR]", ""}, "NNNNN"},            // free ends only at the beam's ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.supports);
        EXPECT_EQ(Supports(InputFor(Spans(c.notes))), c.supports);
    }
}

TEST_F(SolverInputTest, InertiaPointsAtEveryChange)
{
    const auto plan = [](const std::vector<double>& ix, int spans) {
        ContPlan p;
        ContGroup g;
        g.spans = spans;
        for (int k = 1; k <= 11; ++k) g.set1[k].ix = ix[k - 1];
        p.groups = {g};
        return p;
    };
    const std::vector<double> uniform(11, 500);
    EXPECT_EQ(Inertia(InputFor(plan(uniform, 3))),
              (Lines{"1,0,500", "1,20,500", "2,0,500", "2,20,500", "3,0,500", "3,20,500", "0,0,0"}));

    std::vector<double> everyOne;
    for (int k = 1; k <= 11; ++k) everyOne.push_back(100 * k);
    Lines points{"1,0,100"};
    for (int k = 2; k <= 10; ++k) points.push_back("1," + ShortestText((k - 1) * 2.0) + "," + ShortestText(100.0 * k));
    points = points + Lines{"1,20,1100", "0,0,0"};
    EXPECT_EQ(Inertia(InputFor(plan(everyOne, 1))), points);

    // A haunch: equal values, a change at the pier, equal values again.
    const std::vector<double> haunch{300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 800};
    EXPECT_EQ(Inertia(InputFor(plan(haunch, 1))), (Lines{"1,0,300", "1,18,300", "1,20,800", "0,0,0"}));
}

TEST_F(SolverInputTest, ShearFlagDirectionAndAxles)
{
    ContPlan p = Spans({"", ""});
    EXPECT_EQ(InputFor(p).at(1), "0,");
    p.groups[1].comment1 = "left end *v=120";
    EXPECT_EQ(InputFor(p).at(1), "1,");

    // Crossed from the last span: direction 3, the train still runs from span 1 to the last.
    const Lines reverse = InputFor(p, true, 1);
    EXPECT_EQ(reverse.end()[-5], "1,0,2,10");
    EXPECT_EQ(reverse.end()[-3], "1,3,0.2,1,0");
    EXPECT_EQ(reverse.back(), "117.6,0"); // one axle: one pair

    // Width-modified loads only on a girder bridge.
    gJobOptions.UseReducedLoads = true;
    gCurrentKVV.ModifiedLoad = {0, 8};
    EXPECT_EQ(InputFor(p, true).back(), "78.4,0");
    EXPECT_EQ(InputFor(p, false).back(), "117.6,0");

    // Steps per span times spans beyond 16 bits: 20 m in 40000 steps.
    gDefaults.NumVehMovementIncs = 20000;
    EXPECT_EQ(InputFor(p).end()[-3], "1,2,0.0005,1,0");
}

} // namespace
} // namespace orvex::test
