#include "store/form_hooks.h"
#include "store/route_diagram.h"
#include "store/store_globals.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace orvex {
namespace {

// A picture 3000 x 6000 twips: u = 100, the road at x 900 and 1000, node codes at 400,
// names at 1200, the first row at y 30 and a row every 300.
constexpr double kW = 3000, kH = 6000;
constexpr double kU = kW / 30, kX0 = 900, kCodeX = 400, kNameX = 1200, kTop = 30, kStep = 300;
// The picture's colour before any drawing (a system colour, not black).
constexpr int32_t kStartColour = 0x12345;

struct Drawn {
    enum Kind { Line, Box, Circle, Text } kind;
    double x1, y1, x2, y2; // a circle: centre and radius in x2
    std::string text;
    int32_t colour;
    double points;
    bool bold;
};

class RecordingCanvas : public PictureCanvas {
public:
    double ScaleWidth() const override { return kW; }
    double ScaleHeight() const override { return kH; }
    void Cls() override
    {
        ++clears;
        drawn.clear();
    }
    void SetForeColor(int32_t c) override { colour = c; }
    void SetFont(double p, bool b) override
    {
        points = p;
        bold = b;
    }
    void SetCurrentX(double x) override { cx = x; }
    void SetCurrentY(double y) override { cy = y; }
    void Print(const std::string& t) override { drawn.push_back({Drawn::Text, cx, cy, 0, 0, t, colour, points, bold}); }
    void Line(double a, double b, double c, double d) override
    {
        drawn.push_back({Drawn::Line, a, b, c, d, "", colour, 0, false});
    }
    void Box(double a, double b, double c, double d) override
    {
        drawn.push_back({Drawn::Box, a, b, c, d, "", colour, 0, false});
    }
    void Circle(double x, double y, double r) override
    {
        drawn.push_back({Drawn::Circle, x, y, r, 0, "", colour, 0, false});
    }

    std::vector<Drawn> Of(Drawn::Kind kind) const
    {
        std::vector<Drawn> out;
        for (const Drawn& d : drawn)
            if (d.kind == kind) out.push_back(d);
        return out;
    }
    // The texts written on each row, left to right, as "code|name" lines by row number.
    std::map<int, std::string> Rows() const
    {
        std::map<int, std::string> rows;
        for (const Drawn& d : Of(Drawn::Text)) {
            const int row = static_cast<int>((d.y1 - kTop) / kStep + 0.5);
            std::string& line = rows[row];
            if (d.x1 == kCodeX) line = d.text + "|" + line;
            else line += d.text;
        }
        return rows;
    }
    const Drawn* TextOf(const std::string& t) const
    {
        for (const Drawn& d : drawn)
            if (d.kind == Drawn::Text && d.text == t) return &d;
        return nullptr;
    }

    std::vector<Drawn> drawn;
    int clears = 0;
    int32_t colour = kStartColour;
    double points = 0, cx = 0, cy = 0;
    bool bold = false;
};

struct RecordingScrollBar : DiagramScrollBar {
    int max = -1;
    void SetMax(int m) override { max = m; }
};

struct RecordingForms : MainWindowHooks, JobEntryHooks {
    std::set<std::string> enabled;
    std::vector<std::string> routeNames;
    void SetMenuEnabled(const std::string& name, bool on) override
    {
        if (on) enabled.insert(name);
    }
    void SetRouteNameText(const std::string& text) override { routeNames.push_back(text); }
};

struct LinkSpec {
    const char* number;
    const char* abbrev;
    std::vector<std::string> plans;
    bool included = true;
    const char* sectionRoute = "R1";
    int section = 1;
    const char* sectionName = "Route one";
};

class RouteDiagram : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetStoreGlobals();
        RegisterMainWindow(&forms);
        RegisterJobEntryForm(&forms);
    }
    void TearDown() override
    {
        RegisterMainWindow(nullptr);
        RegisterJobEntryForm(nullptr);
        test::ResetStoreGlobals();
    }
    static void SetRoute(const std::vector<LinkSpec>& links)
    {
        size_t most = 0;
        for (const LinkSpec& l : links) most = std::max(most, l.plans.size());
        gRouteHeader.NumLinks = static_cast<int16_t>(links.size());
        gRouteLinks.assign(1, RouteLink{});
        gLinkPlans.ReDim({{0, static_cast<int>(links.size())}, {0, static_cast<int>(most)}});
        for (size_t i = 0; i < links.size(); ++i) {
            RouteLink r;
            r.LinkNumber = links[i].number;
            r.AbbrevName = links[i].abbrev;
            r.NumStructures = static_cast<int16_t>(links[i].plans.size());
            r.Included = links[i].included;
            r.SectionRouteNumber = links[i].sectionRoute;
            r.SectionNumber = static_cast<int16_t>(links[i].section);
            r.SectionRouteName = links[i].sectionName;
            gRouteLinks.push_back(r);
            for (size_t p = 0; p < links[i].plans.size(); ++p) gLinkPlans(i + 1, p + 1) = links[i].plans[p];
        }
    }
    void Draw(int firstItem = 1) { DrawRoute(firstItem, canvas, bar); }

    RecordingForms forms;
    RecordingCanvas canvas;
    RecordingScrollBar bar;
};

const std::vector<LinkSpec> kThreeLinks = {
    {"100200", "Main Rd", {"1001", "1002"}},
    {"200300", "Bridge St", {}},
    {"300400", "Coast Hwy", {"1003"}},
};

TEST_F(RouteDiagram, EmptyRouteDrawsTheRoadAndOneBox)
{
    Draw();
    EXPECT_EQ(canvas.clears, 1);
    const auto lines = canvas.Of(Drawn::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].x1, kX0);
    EXPECT_EQ(lines[0].y1, 0);
    EXPECT_EQ(lines[0].x2, kX0);
    EXPECT_EQ(lines[0].y2, kH);
    EXPECT_EQ(lines[1].x1, kX0 + kU);
    EXPECT_EQ(lines[1].y2, kH);
    const auto boxes = canvas.Of(Drawn::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].x1, kX0);
    EXPECT_EQ(boxes[0].y1, kTop);
    EXPECT_EQ(boxes[0].x2, kX0 + kU);
    EXPECT_EQ(boxes[0].y2, kTop + kU);
    EXPECT_TRUE(canvas.Of(Drawn::Text).empty());
    EXPECT_EQ(bar.max, 0);
    EXPECT_TRUE(forms.enabled.empty());
    EXPECT_EQ(canvas.colour, kBlack);
}

TEST_F(RouteDiagram, ContinuousLinksShareTheRowsWhereTheyMeet)
{
    SetRoute(kThreeLinks);
    gShowPlanNumbers = true;
    Draw();
    EXPECT_EQ(bar.max, 9);
    const std::map<int, std::string> rows = {
        {0, "100|Main Rd"},   {1, "1001"}, {2, "1002"}, {3, "200|Bridge St"},
        {4, "300|Coast Hwy"}, {5, "1003"}, {6, "400|"},
    };
    EXPECT_EQ(canvas.Rows(), rows);
    EXPECT_EQ(canvas.Of(Drawn::Box).size(), 4u); // three start boxes and the last end box
    EXPECT_EQ(canvas.Of(Drawn::Box).back().y1, kTop + 6 * kStep);
    EXPECT_EQ(forms.enabled, (std::set<std::string>{"mnuEditRoute", "mnuPrintBridgesOnRoute", "mnuPrintCurrentRoute",
                                                    "mnuPrintRouteData"}));

    // Fonts and colours: codes 8-point bold, names 8-point regular, structures 6-point red.
    const Drawn* code = canvas.TextOf("200");
    EXPECT_EQ(code->points, 8);
    EXPECT_TRUE(code->bold);
    EXPECT_EQ(code->colour, kBlack);
    const Drawn* name = canvas.TextOf("Bridge St");
    EXPECT_EQ(name->points, 8);
    EXPECT_FALSE(name->bold);
    EXPECT_EQ(name->colour, kBlack);
    const Drawn* plan = canvas.TextOf("1003");
    EXPECT_EQ(plan->points, 6);
    EXPECT_EQ(plan->colour, kRed);
    EXPECT_EQ(plan->y1, kTop + 5 * kStep);
    // What comes before the first change of colour keeps the picture's colour.
    EXPECT_EQ(canvas.TextOf("100")->colour, kStartColour);
    EXPECT_EQ(canvas.Of(Drawn::Line)[0].colour, kStartColour);
    EXPECT_EQ(canvas.Of(Drawn::Box)[0].colour, kStartColour);
    EXPECT_EQ(canvas.colour, kBlack);

    // The disc: circles of radius 1, 1 + u/20, ... up to u/2 about the row's (x0 + u/2, y + u).
    std::vector<double> radii;
    for (const Drawn& c : canvas.Of(Drawn::Circle))
        if (c.y1 == kTop + 5 * kStep + kU) {
            EXPECT_EQ(c.x1, kX0 + kU / 2);
            EXPECT_EQ(c.colour, kRed);
            radii.push_back(c.x2);
        }
    EXPECT_EQ(radii, (std::vector<double>{1, 6, 11, 16, 21, 26, 31, 36, 41, 46}));
    EXPECT_EQ(canvas.Of(Drawn::Circle).size(), 30u);
}

TEST_F(RouteDiagram, HiddenStructureNumbersLeaveTheNodes)
{
    SetRoute(kThreeLinks);
    Draw();
    EXPECT_EQ(bar.max, 6);
    const std::map<int, std::string> rows = {
        {0, "100|Main Rd"}, {1, "200|Bridge St"}, {2, "300|Coast Hwy"}, {3, "400|"}};
    EXPECT_EQ(canvas.Rows(), rows);
    EXPECT_TRUE(canvas.Of(Drawn::Circle).empty());
}

TEST_F(RouteDiagram, LinksThatDoNotMeetShowADummyLink)
{
    SetRoute({{"100200", "First", {}}, {"300400", "Second", {}}});
    Draw();
    const std::map<int, std::string> rows = {{0, "100|First"}, {1, "200|Dummy Link"}, {2, "300|Second"}, {3, "400|"}};
    EXPECT_EQ(canvas.Rows(), rows);
    const Drawn* dummy = canvas.TextOf("Dummy Link");
    EXPECT_EQ(dummy->colour, kBlue);
    EXPECT_EQ(dummy->points, 8);
    EXPECT_FALSE(dummy->bold);
    const auto boxes = canvas.Of(Drawn::Box);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[1].y1, kTop + kStep); // the gap's box on the row of node 200
    EXPECT_EQ(boxes[1].colour, kBlue);
    EXPECT_EQ(boxes[2].colour, kBlack);
    EXPECT_EQ(bar.max, 4);
}

TEST_F(RouteDiagram, CarriagewayStructuresAreMarked)
{
    gLeftCWPlans = {"", "1234", "abc"};
    gRightCWPlans = {"", "12345", "99/1", "777777"};
    SetRoute({{"100200", "Road", {"1234", "12345", "ABC", "99/1", "777777", "555"}}});
    gShowPlanNumbers = true;
    Draw();
    struct Case {
        const char* text;
        int32_t colour;
    };
    const Case cases[] = {
        {"1234    [L/CW]", kRed},      // 4 characters: 4 blanks
        {"12345  [R/CW]", kBlue},      // 5 characters: 2 blanks, blue
        {"ABC     [L/CW]", kRed},      // 3 characters: 5 blanks; letter case aside
        {"99/1", kRed},                // a number with "/" is never marked right
        {"777777      [R/CW]", kBlue}, // other lengths: 6 blanks
        {"555", kRed},
    };
    for (const Case& c : cases) {
        const Drawn* d = canvas.TextOf(c.text);
        ASSERT_NE(d, nullptr) << c.text;
        EXPECT_EQ(d->colour, c.colour) << c.text;
        EXPECT_EQ(d->points, 6) << c.text;
    }
}

TEST_F(RouteDiagram, ItemsBeforeTheFirstAreLeftOut)
{
    // From item 3 with structure numbers shown: link 1's start and first structure are
    // left out; its second structure takes the top row without a gap marker.
    SetRoute(kThreeLinks);
    gShowPlanNumbers = true;
    Draw(3);
    EXPECT_EQ(bar.max, 9);
    std::map<int, std::string> rows = {
        {0, "1002"}, {1, "200|Bridge St"}, {2, "300|Coast Hwy"}, {3, "1003"}, {4, "400|"}};
    EXPECT_EQ(canvas.Rows(), rows);

    // From item 3 with the numbers hidden: link 1's end is left out as well, so link 2's
    // start code is written on the top row and no "Dummy Link" appears.
    gShowPlanNumbers = false;
    Draw(3);
    rows = {{0, "200|Bridge St"}, {1, "300|Coast Hwy"}, {2, "400|"}};
    EXPECT_EQ(canvas.Rows(), rows);
    EXPECT_EQ(bar.max, 6);

    // Past the last item only the road and the closing box remain.
    Draw(7);
    EXPECT_TRUE(canvas.Of(Drawn::Text).empty());
    EXPECT_EQ(canvas.Of(Drawn::Box).size(), 1u);
    EXPECT_EQ(bar.max, 6);
}

TEST_F(RouteDiagram, OneSectionViewDrawsItsLinksIncludedOrNot)
{
    SetRoute({
        {"100200", "A", {}, true, "R1", 1, "Route one"},
        {"200300", "B", {}, false, "R7", 2, "Route seven"},
        {"300400", "C", {}, true, "R7", 2, "Route seven"},
        {"400500", "D", {}, true, "R7", 3, "Route seven"},
        {"500600", "E", {}, true, "r7", 2, "Other case"}, // the route number compares exactly
    });
    gShowSelectedSection = true;
    gSelectedSectionRoute = "R7";
    gSelectedSection = 2;
    Draw();
    const std::map<int, std::string> rows = {{0, "200|B"}, {1, "300|C"}, {2, "400|"}};
    EXPECT_EQ(canvas.Rows(), rows);
    EXPECT_EQ(bar.max, 4);
    EXPECT_EQ(forms.routeNames, (std::vector<std::string>{"Route seven", "Route seven"}));

    // The whole-route view leaves the excluded link out and the route-name box alone.
    forms.routeNames.clear();
    gShowSelectedSection = false;
    Draw();
    EXPECT_EQ(bar.max, 8);
    EXPECT_TRUE(forms.routeNames.empty());
    EXPECT_EQ(canvas.TextOf("B"), nullptr);
}

TEST_F(RouteDiagram, LongRoutesCountPastSixteenBitsAndDrawOnlyWhatFits)
{
    // Two links of 20,000 structures each: 40,004 items.
    std::vector<std::string> plans(20000);
    for (size_t i = 0; i < plans.size(); ++i) plans[i] = std::to_string(10000 + i);
    SetRoute({{"100200", "A", plans}, {"200300", "B", plans}});
    gShowPlanNumbers = true;
    Draw();
    EXPECT_EQ(bar.max, 40004);
    // Rows start every 300 twips from 30: 20 of them start inside a picture 6000 high.
    EXPECT_EQ(canvas.Rows().size(), 20u);
    for (const Drawn& d : canvas.drawn) {
        if (d.kind != Drawn::Line) {
            EXPECT_LT(d.y1, kH);
        }
    }

    // Scrolled far down, the rows drawn are those from the first item on.
    Draw(20001);
    EXPECT_EQ(canvas.Rows().at(0), "29999");
    EXPECT_EQ(canvas.Rows().at(1), "200|B");
    EXPECT_EQ(bar.max, 40004);
}

} // namespace
} // namespace orvex
