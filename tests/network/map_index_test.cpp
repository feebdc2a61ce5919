/*
 * Follows the way from a clickable map to a built route, testing each stage on its own.
 * ParseMapIndex turns the index text into hot spots, HitHotSpot finds the one under a point, and
 * MapPick gathers a route and two nodes into a line such as "14, 101 - 105". ParseRouteList splits
 * such lines again, and BuildRouteFromMapList looks them up in the database files and fills the
 * shared route globals. Only the MapRouteBuild cases need files; their SetUp writes a small
 * network and puts an old one-link route in place, so a replaced route can be told from a kept
 * one.
 */
#include "network/map_index.h"

#include "store/database_fixture.h"
#include "store/routes.h"

#include <gtest/gtest.h>

namespace orvex::test {
namespace {

TEST(MapIndexReader, ReadsSevenItemsPerRecordAfterTheMarkerLine)
{
    // The text up to and including the marker's line is passed over, commas and quotes too, and
    // the marker may stand anywhere in its line. Records are counted by items, not lines: the
    // first takes five items from one line and two from the next.
    const MapIndex index = ParseMapIndex("Free text, with commas, \"quotes\" and 1,2,3\r\n"
                                         "  notes #MAP DATA follow\r\n"
                                         "\"00\",\"M\",\"01\",0.1,0.2\r\n0.3,0.4\r\n"
                                         "00 , r ,\"14A\", .5 , .625 ,0.75,1\r\n"
                                         "\"0\",\"N\",\"Node, with comma\",0,0,0,0\r\n");
    ASSERT_FALSE(index.failed);
    ASSERT_EQ(index.spots.size(), 3u);
    EXPECT_EQ(index.spots[0].Value, "01");
    // The four numbers are left, right, top and bottom, so 0.4 is the first record's last item and
    // 0.625 the second record's right edge.
    EXPECT_DOUBLE_EQ(index.spots[0].Bottom, 0.4);
    EXPECT_EQ(index.spots[1].MapId, "00");
    EXPECT_EQ(index.spots[1].Kind, "r");
    EXPECT_EQ(index.spots[1].Value, "14A");
    EXPECT_DOUBLE_EQ(index.spots[1].Right, 0.625);
    // The map id stays text: "0" and "00" are different pictures, which a conversion to a number
    // would merge.
    EXPECT_EQ(index.spots[2].MapId, "0");
    EXPECT_EQ(index.spots[2].Value, "Node, with comma");
}

TEST(MapIndexReader, AFailureKeepsNoHotSpotAndCountsTheGoodRecords)
{
    struct Case {
        const char* name;
        const char* bytes;
        int good;
    };
    // In the first and fourth cases one complete record precedes the fault, so the good count is
    // 1. The marker is matched with its case, so the lower-case one counts as missing.
    const Case cases[] = {
        {"bad number", "#MAP DATA\r\n\"00\",\"M\",\"01\",0.1,0.2,0.3,0.4\r\n\"00\",\"R\",\"14\",abc,0.6,0.7,0.8\r\n",
         1},
        {"no marker", "\"00\",\"M\",\"01\",0.1,0.2,0.3,0.4\r\n", 0},
        {"lower-case marker", "#map data\r\n\"00\",\"M\",\"01\",0.1,0.2,0.3,0.4\r\n", 0},
        {"cut short", "#MAP DATA\r\n\"00\",\"M\",\"01\",0.1,0.2,0.3,0.4\r\n00,M,02,0.1,0.2\r\n", 1},
        {"open quote", "#MAP DATA\r\n\"00,\"M\",\"01\",0.1,0.2,0.3,0.4\r\n", 0},
    };
    for (const Case& c : cases) {
        const MapIndex index = ParseMapIndex(c.bytes);
        EXPECT_TRUE(index.failed) << c.name;
        // Even the good records read before the fault are dropped; just their count remains, to
        // tell the user where to look.
        EXPECT_TRUE(index.spots.empty()) << c.name;
        EXPECT_EQ(index.goodRecords, c.good) << c.name;
    }
    EXPECT_EQ(MapIndexErrorMessage(0),
              "ERROR!  A syntax error has been found in file: Map Cross Reference Index.txt \r\n\r\n"
              "A missing or extra comma or quotes may be causing the problem near record  0\r\n"
              "(although the real problem may be elsewhere in the file - check it all carefully!)");
}

TEST(MapHitTest, StrictEdgesThePictureOnShowAndTheFirstRecordWins)
{
    // On 1000 x 500 pixels the first spot spans x 100..300, y 50..150.
    const std::vector<MapHotSpot> spots = {
        {"00", "M", "01", 0.1, 0.3, 0.1, 0.3},
        {"00", "R", "14", 0.2, 0.4, 0.2, 0.4},  // overlaps the first from (200, 100)
        {"0", "R", "99", 0.5, 0.6, 0.5, 0.6},   // "0" is another picture than "00"
        {"01", "N", "101", 0.1, 0.3, 0.1, 0.3}, // the same place on another picture
        {"00", "N", "7", 0.29, 0.5, 0.8, 1.0},  // 0.29 x 1000 is 289.99999999999997 in double
    };
    struct Case {
        const char* map;
        double x, y;
        int hit;
    };
    // The expected value is the index of the spot, or -1 for none. Point (250, 120) lies in spots
    // 0 and 1 and gives 0, the earlier one; (350, 180) lies in spot 1 alone. Points exactly on an
    // edge miss. At x = 290 the product 0.29 x 1000 falls just below 290, so a plain comparison
    // would call it inside, yet it must count as on the edge.
    const Case cases[] = {
        {"00", 101, 51, 0},   {"00", 100, 100, -1}, {"00", 300, 100, -1},  {"00", 150, 50, -1}, {"00", 150, 150, -1},
        {"00", 250, 120, 0},  {"00", 350, 180, 1},  {"00", 550, 275, -1},  {"0", 550, 275, 2},  {"01", 150, 100, 3},
        {"01", 350, 180, -1}, {"00", 290, 450, -1}, {"00", 290.5, 450, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitHotSpot(spots, c.map, 1000, 500, c.x, c.y), c.hit) << c.map << " " << c.x << "," << c.y;
}

TEST(MapPickStates, RouteAndTwoNodesMakeOneSectionInEitherOrder)
{
    // Route, node, node.
    MapPick pick;
    // The state counts the picks made so far: 1 after the route, 2 after the first node. The third
    // pick completes the section and returns it to 0.
    PickRoute(pick, "14");
    EXPECT_EQ(pick.state, 1);
    EXPECT_EQ(PickNode(pick, "101").addedLine, "");
    EXPECT_EQ(pick.from, "101");
    EXPECT_EQ(pick.state, 2);
    PickOutcome done = PickNode(pick, "105");
    EXPECT_EQ(done.addedLine, "14, 101 - 105");
    EXPECT_TRUE(done.focusRoute);
    EXPECT_EQ(pick.state, 0);
    EXPECT_TRUE(pick.route.empty() && pick.from.empty() && pick.to.empty());

    // Node, route, node.
    PickNode(pick, "110");
    EXPECT_EQ(pick.state, 1);
    PickRoute(pick, "31");
    EXPECT_EQ(pick.state, 2);
    EXPECT_EQ(PickNode(pick, "113").addedLine, "31, 110 - 113");
    EXPECT_EQ(pick.state, 0);

    // Node, node, node without a route: everything emptied.
    PickNode(pick, "101");
    // With no route yet, the second node replaces the first as the start, but the state still
    // moves on to 2. The third node then finds no route to make a section of, so the pick is
    // emptied and no line is added.
    PickNode(pick, "102");
    EXPECT_EQ(pick.from, "102");
    EXPECT_EQ(pick.state, 2);
    done = PickNode(pick, "103");
    EXPECT_EQ(done.addedLine, "");
    EXPECT_TRUE(done.focusRoute);
    EXPECT_EQ(pick.state, 0);
    EXPECT_TRUE(pick.route.empty() && pick.from.empty() && pick.to.empty());
}

TEST(MapPickStates, ToEqualToFromIsRefusedAndAnEmptiedFromIsRefilled)
{
    ScriptedUi ui;
    MapPick pick;
    PickRoute(pick, "14");
    PickNode(pick, "abc");
    ui.Answer(vbOK);
    // The nodes are compared without case. After the refusal the start and the state stay as they
    // were, so another end node can be picked at once.
    EXPECT_EQ(PickNode(pick, "ABC").addedLine, "");
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"WARNING! The TO node is the same as the FROM node!"});
    EXPECT_EQ(pick.to, "");
    EXPECT_EQ(pick.state, 2);
    EXPECT_EQ(pick.from, "abc");

    pick.from = "  "; // the engineer emptied the From box
    // In state 2 a node normally completes the section, but a blank start is filled first and the
    // state stays at 2, so one more node is needed.
    PickNode(pick, "102");
    EXPECT_EQ(pick.from, "102");
    EXPECT_EQ(pick.state, 2);
    EXPECT_EQ(PickNode(pick, "104").addedLine, "14, 102 - 104");
}

TEST(MapPickStates, EnterInTheToBoxAddsTheSectionUnchecked)
{
    MapPick pick{"14", "", "", 2};
    std::string lastTo;
    // Nothing is checked on this path: empty nodes still give a line, and below, equal nodes are
    // accepted where PickNode refuses them.
    EXPECT_EQ(TypedSection(pick, lastTo), "14,  - ");
    pick = {"31", "103", "103", 0};
    EXPECT_EQ(TypedSection(pick, lastTo), "31, 103 - 103");
    // The section's end node is handed back through lastTo because the pick itself is emptied.
    EXPECT_EQ(lastTo, "103");
    EXPECT_EQ(pick.state, 0);
    EXPECT_TRUE(pick.route.empty() && pick.to.empty());
}

TEST(MapRouteList, ParsesSectionsAndPassesOverCommaLessText)
{
    struct Case {
        const char* list;
        std::vector<std::vector<std::string>> sections;
    };
    // A section is recognised by its comma. Text without a comma after the last section is
    // dropped, but text before a comma belongs to the route number, so junk and the line break
    // become part of it in the fourth case.
    const Case cases[] = {
        {"A12, 1 - 23", {{"A12", "1", "23"}}},
        {"14,101-105\r\n  31 ,  103  -  113  \r\n", {{"14", "101", "105"}, {"31", "103", "113"}}},
        {"14, 101 - 105\r\nno comma here", {{"14", "101", "105"}}},
        {"junk\r\n14, 101 - 105", {{"junk\r\n14", "101", "105"}}},
        {"no comma at all", {}},
    };
    for (const Case& c : cases) {
        std::optional<std::string> bad;
        std::vector<std::vector<std::string>> got;
        for (const MapSection& s : ParseRouteList(c.list, bad)) got.push_back({s.route, s.from, s.to});
        EXPECT_EQ(got, c.sections) << c.list;
        EXPECT_FALSE(bad) << c.list;
    }
    // Node codes are padded to three characters; longer ones are left unchanged.
    EXPECT_EQ(PadNodeCode("1"), "001");
    EXPECT_EQ(PadNodeCode("23"), "023");
    EXPECT_EQ(PadNodeCode("1234"), "1234");
}

TEST(MapRouteList, ACommaWithoutADashOnItsLineStops)
{
    // In the first list the dash on the second line must not serve the first line's comma. In the
    // second list the good section before the fault is given up too, so the result is empty.
    for (const char* list : {"14, 101 105\r\n31, 103 - 113", "14, 101 - 105\r\n31, 103", "14, 101 105"}) {
        std::optional<std::string> bad;
        EXPECT_TRUE(ParseRouteList(list, bad).empty()) << list;
        EXPECT_TRUE(bad.has_value()) << list;
    }
    std::optional<std::string> bad;
    ParseRouteList("14, 101 - 105\r\n 31 , 103 113", bad);
    // The reported section is put together from trimmed parts, so the blanks around 31 are gone.
    EXPECT_EQ(bad.value_or(""), "31, 103 113");
}

// Routes R5 (links 100200, 200300, 300400, 400500) and R2 (600700, 700800).
class MapRouteBuild : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // R2's links also have their reverses, 800700 and 700600, so R2 can be travelled
        // backwards; R5's links have none. Link 300400 has a blank name and no structures, for the
        // route details test.
        WriteLines(Db("KVL1.txt"),
                   {"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                    "\"100200\",\"Ann - Bea\",\"A - B\",\"2\"", "\"200300\",\"Bea - Cal\",\"B - C\",\"1\"",
                    "\"300400\",\" \",\"C - D\",\"0\"", "\"400500\",\"Dee - Eve\",\"D - E\",\"1\"",
                    "\"600700\",\"Fay - Gus\",\"F - G\",\"1\"", "\"700800\",\"Gus - Hal\",\"G - H\",\"1\"",
                    "\"800700\",\"Hal - Gus\",\"H - G\",\"1\"", "\"700600\",\"Gus - Fay\",\"G - F\",\"1\""});
        WriteLines(Db("KVL2.txt"),
                   {"\"Link No\",\"Position\",\"Structure No\"", "\"100200\",\"1\",\"S1\"", "\"100200\",\"2\",\"S2\"",
                    "\"200300\",\"1\",\"S3\"", "\"400500\",\"1\",\"S4\"", "\"600700\",\"1\",\"S7\"",
                    "\"700800\",\"1\",\"S8\"", "\"800700\",\"1\",\"S8\"", "\"700600\",\"1\",\"S7\""});
        WriteLines(Db("KVR1.txt"), {"\"Route No\",\"Route Name\",\"No of Links\"", "\"R5\",\" Ann - Eve \",\"4\"",
                                    "\"R2\",\"Fay - Hal\",\"2\""});
        WriteLines(Db("KVR2.txt"), {"\"Route No\",\"Position\",\"Link No\"", "\"R5\",\"1\",\"100200\"",
                                    "\"R5\",\"2\",\"200300\"", "\"R5\",\"3\",\"300400\"", "\"R5\",\"4\",\"400500\"",
                                    "\"R2\",\"1\",\"600700\"", "\"R2\",\"2\",\"700800\""});
        gRouteHeader = {1, 1, "L900901", "", "", ""};
        gRouteLinks.assign(2, RouteLink{});
        gRouteLinks[1] = {"900901", "Old", "Old", 0, "L900901", "", 1, true};
    }
    // Writes each link as number, mark and section: "300400-1" is a link of section 1 that is not
    // included.
    std::vector<std::string> Links() const
    {
        std::vector<std::string> out;
        for (int i = 1; i <= gRouteHeader.NumLinks; ++i)
            out.push_back(gRouteLinks[i].LinkNumber + (gRouteLinks[i].Included ? "+" : "-") +
                          std::to_string(gRouteLinks[i].SectionNumber));
        return out;
    }
    std::vector<std::pair<std::string, std::string>> shownLinks;
    // The callback stands in for the window that lists a route's links and records what it would
    // have shown.
    MapRouteResult Build(const std::string& list)
    {
        return BuildRouteFromMapList(
            list, [&](const std::string& caption, const std::string& text) { shownLinks.emplace_back(caption, text); });
    }
};

TEST_F(MapRouteBuild, TwoSectionsOneTravelledAgainstItsStoredOrder)
{
    EXPECT_EQ(Build("  r5, 100 - 300\r\nR2 , 800 - 600  "), MapRouteResult::Built);
    // The whole of each route is added, and just the links between the two nodes are included: 100
    // to 300 covers the first two of R5. Going from 800 to 600 runs against R2, so its links are
    // taken in reverse order and each is swapped for its reverse link.
    EXPECT_EQ(Links(),
              (std::vector<std::string>{"100200+1", "200300+1", "300400-1", "400500-1", "800700+2", "700600+2"}));
    EXPECT_EQ(gRouteLinks[1].SectionRouteNumber, "r5");
    EXPECT_EQ(gRouteLinks[1].SectionRouteName, "Ann - Eve");
    EXPECT_EQ(gRouteHeader.RouteName, "Ann - Eve");
    // Blanks around the whole list are trimmed, but those inside, as in "R2 ,", are kept as typed.
    EXPECT_EQ(gMapRouteList, "r5, 100 - 300\r\nR2 , 800 - 600");
    EXPECT_EQ(gSelectedSection, 2);
    EXPECT_TRUE(gShowSelectedSection);
    EXPECT_EQ(gSelectedSectionRoute, "R2");
}

TEST_F(MapRouteBuild, ANodeOffTheRouteAsksAndCanListTheRoutesLinks)
{
    ui.Answer(vbNo);
    EXPECT_EQ(Build("R5, 100 - 900"), MapRouteResult::Stopped);
    EXPECT_EQ(ui.MessageTexts().back(), "WARNING! The start or end node number is not valid for Route R5.\r\n"
                                        "Would you like to check the links for this route?");
    EXPECT_TRUE(shownLinks.empty());
    // Stopping keeps the links already added: the whole of R5.
    EXPECT_EQ(Links(), (std::vector<std::string>{"100200+1", "200300+1", "300400+1", "400500+1"}));

    ui.Answer(vbYes);
    // The nodes are padded to 006 and 009, which are not on R2. Its links are then listed as pairs
    // of node codes.
    EXPECT_EQ(Build("R5, 100 - 200\r\nr2, 6 - 9"), MapRouteResult::Stopped);
    ASSERT_EQ(shownLinks.size(), 1u);
    EXPECT_EQ(shownLinks[0].first, "   Links in Route: R2");
    EXPECT_EQ(shownLinks[0].second, "600 - 700\r\n700 - 800");
}

TEST_F(MapRouteBuild, RefusalsLeaveTheRouteOrStopWithTheMessage)
{
    const std::vector<RouteLink> before = gRouteLinks;
    gMapRouteList = "kept";
    EXPECT_EQ(Build("   "), MapRouteResult::Nothing);
    EXPECT_EQ(gMapRouteList, "kept");

    ui.Answer(vbOK);
    // The whole list is parsed before anything is built, so the fault in the second line keeps the
    // sound first section out as well. The typed text is stored all the same.
    EXPECT_EQ(Build("R5, 100 - 200\r\nR2, 600 700"), MapRouteResult::Stopped);
    EXPECT_EQ(gRouteLinks, before);
    EXPECT_EQ(gMapRouteList, "R5, 100 - 200\r\nR2, 600 700");

    // Without the structures file the build stops before it touches the current route.
    std::filesystem::remove(Db("KVL2.txt"));
    ui.Answer(vbOK);
    EXPECT_EQ(Build("R5, 100 - 200"), MapRouteResult::Stopped);
    EXPECT_EQ(gRouteLinks, before);
    EXPECT_NE(ui.MessageTexts().back().find("KVL2.txt"), std::string::npos);
}

TEST_F(MapRouteBuild, AnUnknownRouteStopsAfterTheSectionsBeforeIt)
{
    ui.Answer(vbOK);
    EXPECT_EQ(Build("R5, 100 - 200\r\nL600700, 600 - 700"), MapRouteResult::Stopped);
    EXPECT_EQ(ui.MessageTexts().back(), "WARNING!  Route L600700 does not exist!");
    // The R5 section built before the unknown route stays, with just its link from 100 to 200
    // included.
    EXPECT_EQ(Links(), (std::vector<std::string>{"100200+1", "200300-1", "300400-1", "400500-1"}));
}

// A standard route saved with the dummy link of the extra structures (here route R2, at its
// second place) is shown without it: the map's route details and the list of its links
// name the real links only, never another job's extra structures.
TEST_F(MapRouteBuild, TheMapsShowAStandardRouteWithoutTheDummyLink)
{
    std::vector<std::string> list = Lines(Db("KVL1.txt")), plans = Lines(Db("KVL2.txt"));
    list.push_back("\"XXXYYY\",\"ADDITIONAL STRUCTURES AT THE END OF THE KV ROUTE\",\"ADDITIONAL PLANS\",\"1\"");
    plans.push_back("\"XXXYYY\",\"1\",\"6002\"");
    WriteLines(Db("KVL1.txt"), list);
    WriteLines(Db("KVL2.txt"), plans);
    WriteLines(Db("KVR1.txt"), {"\"Route No\",\"Route Name\",\"No of Links\"", "\"R2\",\"Fay - Hal\",\"3\""});
    WriteLines(Db("KVR2.txt"), {"\"Route No\",\"Position\",\"Link No\"", "\"R2\",\"1\",\"600700\"",
                                "\"R2\",\"2\",\"XXXYYY\"", "\"R2\",\"3\",\"700800\""});
    const std::optional<RouteDetails> details = ReadRouteDetails("R2");
    ASSERT_TRUE(details);
    // Neither the dummy link's name nor its structure 6002 appears between the real links.
    EXPECT_EQ(details->entries, (std::vector<std::string>{"Fay - Gus", "S7", "Gus - Hal", "S8"}));

    ui.Answer(vbOK).Answer(vbYes); // the route read without the dummy link, then the nodes off it
    EXPECT_EQ(Build("R2, 6 - 9"), MapRouteResult::Stopped);
    ASSERT_EQ(shownLinks.size(), 1u);
    EXPECT_EQ(shownLinks[0].second, "600 - 700\r\n700 - 800");
}

TEST_F(MapRouteBuild, RouteDetailsListLinksWithTheirStructures)
{
    const std::optional<RouteDetails> details = ReadRouteDetails("r5");
    ASSERT_TRUE(details);
    EXPECT_EQ(details->caption, "ROUTE r5:  Ann - Eve");
    // Each link's name is followed by its structures. The blank name of 300400 is replaced by a
    // placeholder, and as it has no structures the next name follows directly.
    EXPECT_EQ(details->entries, (std::vector<std::string>{"Ann - Bea", "S1", "S2", "Bea - Cal", "S3",
                                                          "< This link has no name >", "Dee - Eve", "S4"}));
    std::filesystem::remove(Db("KVR2.txt"));
    ui.Answer(vbOK);
    EXPECT_FALSE(ReadRouteDetails("R5"));

    // The entries mix link names with structure numbers, and this function tells them apart: a
    // number comes back trimmed and in capitals, while a link name or a blank gives nothing.
    EXPECT_EQ(DetailsPlanNumber(" 0456a "), "0456A");
    EXPECT_FALSE(DetailsPlanNumber("Ann - Bea"));
    EXPECT_EQ(DetailsPlanNumber("1234567"), "1234567");
    EXPECT_FALSE(DetailsPlanNumber("  "));
}

} // namespace
} // namespace orvex::test
