#include "store/database_fixture.h"
#include "store/links.h"
#include "store/routes.h"
#include "support/link_writes.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using test::DatabaseTest;

TEST(ReverseDescriptionText, ReversesThePartsAtTheFirstSeparatorKind)
{
    const std::pair<const char*, const char*> cases[] = {
        {"North Rd - Main St", "Main St - North Rd"},
        {"A, B, C", "C, B, A"},
        {"Port to Hill to Bay", "Bay TO Hill TO Port"},
        {"  Arlen West-Hollow Gully  ", "Hollow Gully - Arlen West"},
        {"Ring Rd, Arlen - Corrin", "Arlen - Corrin, Ring Rd"}, // commas only
        {"  No separators here  ", "  No separators here  "},
        {"Toorak Tower", "Toorak Tower"},
    };
    for (const auto& [given, expected] : cases) {
        std::string text = given;
        ReverseDescriptionText(text);
        EXPECT_EQ(text, expected) << given;
    }
}

TEST(ReverseRouteNameText, SwapsTheTwoPartsOfTheSectionName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"North Rd, South Rd", "South Rd , North Rd"},
        {"City to Port", "Port to City"},
        {"Kerrin Hwy: Arlen - Blackwood", "Blackwood - Kerrin Hwy: Arlen"},
        {"A - B - C", "B - C - A"}, // only the first dash
        {"Loop road", "Loop road"},
    };
    for (const auto& [given, expected] : cases) {
        test::ResetStoreGlobals();
        gRouteLinks.assign(2, RouteLink{});
        gRouteLinks[1].SectionRouteName = given;
        ReverseRouteNameText(1);
        EXPECT_EQ(gRouteLinks[1].SectionRouteName, expected) << given;
    }
    test::ResetStoreGlobals();
}

// The route 100-200-300-400-500 as standard route "R5", every link with its reverse.
class RouteAssembly : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        WriteLines(Db("KVL1.txt"), {
                                       "\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                                       "\"100200\",\"Ann - Bea\",\"A - B\",\"2\"",
                                       "\"200100\",\"Bea - Ann\",\"B - A\",\"2\"",
                                       "\"200300\",\"Bea - Cal\",\"B - C\",\"1\"",
                                       "\"300200\",\"Cal - Bea\",\"C - B\",\"1\"",
                                       "\"300400\",\"Cal - Dee\",\"C - D\",\"0\"",
                                       "\"400300\",\"Dee - Cal\",\"D - C\",\"0\"",
                                       "\"400500\",\"Dee - Eve\",\"D - E\",\"3\"",
                                       "\"500400\",\"Eve - Dee\",\"E - D\",\"3\"",
                                       "\"600700\",\"Fay - Gus\",\"F - G\",\"1\"",
                                   });
        WriteLines(Db("KVL2.txt"), {
                                       "\"Link No\",\"Position\",\"Structure No\"",
                                       "\"100200\",\"1\",\"S1\"",
                                       "\"100200\",\"2\",\"S2\"",
                                       "\"200100\",\"1\",\"S2\"",
                                       "\"200100\",\"2\",\"S1\"",
                                       "\"200300\",\"1\",\"S3\"",
                                       "\"300200\",\"1\",\"S3r\"",
                                       "\"400500\",\"1\",\"S4\"",
                                       "\"400500\",\"2\",\"S5\"",
                                       "\"400500\",\"3\",\"S6\"",
                                       "\"500400\",\"1\",\"S6\"",
                                       "\"500400\",\"2\",\"S5\"",
                                       "\"500400\",\"3\",\"S4\"",
                                       "\"600700\",\"1\",\"S7\"",
                                   });
        WriteLines(Db("KVR1.txt"), {"\"Route No\",\"Route Name\",\"No of Links\"", "\"R5\",\"Ann - Eve\",\"4\"",
                                    "\"R2\",\"Fay - Gus\",\"2\""});
        // Route R5 stored out of order, to show the positions place the links.
        WriteLines(Db("KVR2.txt"), {"\"Route No\",\"Position\",\"Link No\"", "\"R5\",\"2\",\"200300\"",
                                    "\"R5\",\"1\",\"100200\"", "\"R5\",\"3\",\"300400\"", "\"R5\",\"4\",\"400500\"",
                                    "\"R2\",\"1\",\"600700\"", "\"R2\",\"2\",\"700800\""});
    }

    // What the route list does before it appends a standard route.
    void Append(const std::string& number, const std::string& name, int count)
    {
        gRouteLinks.resize(gRouteHeader.NumLinks + 2);
        gRouteLinks[gRouteHeader.NumLinks + 1].SectionRouteNumber = number;
        gRouteLinks[gRouteHeader.NumLinks + 1].SectionRouteName = name;
        ASSERT_TRUE(AppendStandardRoute(count));
    }

    std::vector<std::string> Column(const std::function<std::string(const RouteLink&)>& field) const
    {
        std::vector<std::string> values;
        for (int i = 1; i <= gRouteHeader.NumLinks; ++i) values.push_back(field(gRouteLinks[i]));
        return values;
    }
    std::vector<std::string> LinkNumbers() const
    {
        return Column([](const RouteLink& l) { return l.LinkNumber; });
    }
    std::vector<std::string> IncludedFlags() const
    {
        return Column([](const RouteLink& l) { return std::string(l.Included ? "in" : "out"); });
    }
};

using Text = std::vector<std::string>;

TEST_F(RouteAssembly, AppendedRoutesBecomeNumberedSections)
{
    Append("R5", "Ann - Eve", 4);
    ui.Answer(vbOK);
    Append("R2", "Fay - Gus", 2);
    EXPECT_EQ(gRouteHeader.NumLinks, 6);
    EXPECT_EQ(LinkNumbers(), (Text{"100200", "200300", "300400", "400500", "600700", "700800"}));
    EXPECT_EQ(Column([](const RouteLink& l) { return std::to_string(l.SectionNumber); }),
              (Text{"1", "1", "1", "1", "2", "2"}));
    EXPECT_EQ(Column([](const RouteLink& l) { return l.SectionRouteNumber + "/" + l.SectionRouteName; }),
              (Text{"R5/Ann - Eve", "R5/Ann - Eve", "R5/Ann - Eve", "R5/Ann - Eve", "R2/Fay - Gus", "R2/Fay - Gus"}));
    // The link missing from the link list keeps its place in its section, unnamed and
    // marked, and the box says so.
    EXPECT_EQ(IncludedFlags(), (Text{"in", "in", "in", "in", "in", "in"}));
    EXPECT_EQ(Column([](const RouteLink& l) { return std::string(l.NotInLinkList ? "missing" : ""); }),
              (Text{"", "", "", "", "", "missing"}));
    EXPECT_EQ(gRouteLinks[6].FullName, "");
    EXPECT_EQ(gRouteLinks[6].NumStructures, 0);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text,
              "WARNING! The standard route R2 names a link that is not in the link database:\r\n    700800\r\n"
              "The structures of this link cannot be assessed until the link is rebuilt or the route is changed. "
              "The route keeps it, marked on the Route tab as not in the link database.");
    EXPECT_EQ(MissingLinksRefusal(),
              "The analysis cannot begin: the route holds a link that is not in the link database:\r\n    700800\r\n"
              "The structures of this link cannot be assessed. Once the link is in the link database again (Link > "
              "Create a new link), press \"Begin the analysis\" again: the route then takes it as the database holds "
              "it. Or take it off the route on the Route tab.\r\nNothing has been analysed.");
    EXPECT_EQ(gRouteLinks[1].FullName, "Ann - Bea");
    EXPECT_EQ(gRouteLinks[4].AbbrevName, "D - E");
    EXPECT_EQ(gRouteLinks[4].NumStructures, 3);
    EXPECT_EQ(gLinkPlans.Upper(0), 6);
    EXPECT_EQ(gLinkPlans.Upper(1), 3);
    EXPECT_EQ(gLinkPlans(1, 2), "S2");
    EXPECT_EQ(gLinkPlans(4, 3), "S6");
    EXPECT_EQ(gLinkPlans(5, 1), "S7");
    EXPECT_EQ(jobForm.calls, (Text{"LoadRouteData", "LoadRouteData"}));
}

TEST_F(RouteAssembly, APortionAgainstTheStoredOrderIsTurnedRound)
{
    Append("R5", "Ann - Eve", 4);
    ASSERT_TRUE(SelectRoutePortion("R5", "400", "200"));
    EXPECT_EQ(LinkNumbers(), (Text{"500400", "400300", "300200", "200100"}));
    EXPECT_EQ(IncludedFlags(), (Text{"out", "in", "in", "out"}));
    EXPECT_EQ(Column([](const RouteLink& l) { return l.FullName + "|" + l.AbbrevName + "|" + l.SectionRouteName; }),
              (Text{"Eve - Dee|E - D|Eve - Ann", "Dee - Cal|D - C|Eve - Ann", "Cal - Bea|C - B|Eve - Ann",
                    "Bea - Ann|B - A|Eve - Ann"}));
    // The reverse links' structures, under the forward links' counts.
    EXPECT_EQ(gRouteLinks[1].NumStructures, 3);
    EXPECT_EQ(gLinkPlans(1, 1), "S6");
    EXPECT_EQ(gLinkPlans(3, 1), "S3r");
    EXPECT_EQ(gLinkPlans(4, 1), "S2");
}

TEST_F(RouteAssembly, APortionInTheStoredOrderKeepsItsOrder)
{
    struct Case {
        const char* a;
        const char* b;
        Text included;
    };
    const Case cases[] = {
        {"200", "300", {"out", "in", "out", "out"}},
        {"100", "500", {"in", "in", "in", "in"}},
        {"300", "300", {"out", "out", "in", "in"}}, // A = B: from the first link at A to the end
    };
    for (const Case& c : cases) {
        ClearRouteData();
        Append("R5", "Ann - Eve", 4);
        ASSERT_TRUE(SelectRoutePortion("R5", c.a, c.b));
        EXPECT_EQ(LinkNumbers(), (Text{"100200", "200300", "300400", "400500"})) << c.a << c.b;
        EXPECT_EQ(IncludedFlags(), c.included) << c.a << " " << c.b;
    }
}

TEST_F(RouteAssembly, APortionOnlyOfTheLastSectionAndOnlyBetweenItsNodes)
{
    ui.Answer(vbOK); // R2 names a link the link list lacks
    Append("R2", "Fay - Gus", 2);
    Append("R5", "Ann - Eve", 4);
    const std::vector<RouteLink> before = gRouteLinks;
    EXPECT_FALSE(SelectRoutePortion("R5", "400", "900"));
    EXPECT_EQ(gRouteLinks, before);
    ASSERT_TRUE(SelectRoutePortion("R5", "400", "200"));
    EXPECT_EQ(LinkNumbers(), (Text{"600700", "700800", "500400", "400300", "300200", "200100"}));
    EXPECT_EQ(gLinkPlans(1, 1), "S7"); // the first section is untouched
}

TEST_F(RouteAssembly, LoadingAStandardRouteReplacesTheRoute)
{
    ui.Answer(vbOK); // R2 names a link the link list lacks
    Append("R2", "Fay - Gus", 2);
    gRouteHeader.RouteNumber = "r5";
    gRouteHeader.NumLinks = 4;
    ASSERT_TRUE(LoadStandardRoute());
    EXPECT_EQ(LinkNumbers(), (Text{"100200", "200300", "300400", "400500"}));
    EXPECT_EQ(Column([](const RouteLink& l) { return l.SectionRouteNumber + std::to_string(l.SectionNumber); }),
              (Text{"r51", "r51", "r51", "r51"}));
    EXPECT_EQ(gRouteLinks[1].SectionRouteName, "");
    EXPECT_EQ(gLinkPlans(2, 1), "S3");
}

TEST_F(RouteAssembly, AStandardRouteWithMissingRecordsIsReportedAndLeftShort)
{
    // R5 claims six links but KVR2 holds four of them; a fifth record has no place.
    WriteLines(Db("KVR2.txt"), {"\"Route No\",\"Position\",\"Link No\"", "\"R5\",\"1\",\"100200\"",
                                "\"R5\",\"2\",\"200300\"", "\"R5\",\"9\",\"300400\"", "\"R5\",\"4\",\"400500\""});
    gRouteHeader.RouteNumber = "R5";
    gRouteHeader.NumLinks = 6;
    ui.Answer(vbOK);
    ASSERT_TRUE(LoadStandardRoute());
    EXPECT_EQ(LinkNumbers(), (Text{"100200", "200300", "", "400500", "", ""}));
    EXPECT_EQ(IncludedFlags(), (Text{"in", "in", "out", "in", "out", "out"}));
    const std::string& text = ui.Shown().at(0).text;
    EXPECT_NE(text.find("The standard route R5 is inconsistent"), std::string::npos) << text;
    EXPECT_NE(text.find("3 of its links are missing"), std::string::npos) << text;
    EXPECT_NE(text.find("position 9 (line 4)"), std::string::npos) << text;

    // Appended, the same route stops at the end of the file as well.
    ClearRouteData();
    ui.Answer(vbOK);
    Append("R5", "Ann - Eve", 6);
    EXPECT_EQ(gRouteHeader.NumLinks, 6);
    EXPECT_EQ(IncludedFlags(), (Text{"in", "in", "out", "in", "out", "out"}));
}

TEST_F(RouteAssembly, StructurePositionsOutsideTheCountAreSkipped)
{
    WriteLines(Db("KVL2.txt"), {"\"Link No\",\"Position\",\"Structure No\"", "\"100200\",\"1\",\"S1\"",
                                "\"100200\",\"3\",\"S9\"", "\"100200\",\"0\",\"S0\"", "\"100200\",\"2\",\"S2\""});
    gRouteHeader.NumLinks = 2;
    gRouteLinks.assign(3, RouteLink{});
    gRouteLinks[1].LinkNumber = gRouteLinks[2].LinkNumber = "100200"; // twice on the route
    gRouteLinks[1].NumStructures = gRouteLinks[2].NumStructures = 2;
    ui.Answer(vbOK);
    ASSERT_TRUE(LoadLinkPlanNumbers());
    EXPECT_EQ(gLinkPlans.Upper(1), 2);
    for (int link : {1, 2}) {
        EXPECT_EQ(gLinkPlans(link, 1), "S1");
        EXPECT_EQ(gLinkPlans(link, 2), "S2");
    }
    const std::string& text = ui.Shown().at(0).text;
    EXPECT_NE(text.find("link 100200, position 3 (line 3)"), std::string::npos) << text;
    EXPECT_NE(text.find("link 100200, position 0 (line 4)"), std::string::npos) << text;
}

// A standard route of 30,000 links whose link claims 30,000 structures in "KVL1.txt"
// would ask the counts for nearly a billion places: refused, naming the files. Counts
// a route can bear size the table from the records "KVL2.txt" holds.
TEST_F(RouteAssembly, HugeCountsAreRefusedAndTheTableIsSizedFromTheRecords)
{
    const int links = 30000;
    std::vector<std::string> routeLinks{"\"Route No\",\"Position\",\"Link No\""};
    for (int p = 1; p <= links; ++p) routeLinks.push_back("\"R9\",\"" + std::to_string(p) + "\",\"900901\"");
    WriteLines(Db("KVR2.txt"), routeLinks);
    const auto linkList = [&](int count) {
        WriteLines(Db("KVL1.txt"), {"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                                    "\"900901\",\"Ivy - Jon\",\"I - J\",\"" + std::to_string(count) + "\""});
    };
    WriteLines(Db("KVL2.txt"),
               {"\"Link No\",\"Position\",\"Structure No\"", "\"900901\",\"1\",\"S1\"", "\"900901\",\"3\",\"S3\""});
    gRouteHeader.RouteNumber = "R9";
    gRouteHeader.NumLinks = links;
    linkList(30000);
    ui.Answer(vbOK);
    ASSERT_TRUE(LoadStandardRoute());
    const std::string& text = ui.Shown().at(0).text;
    EXPECT_NE(text.find("KVL2.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("the structure counts of KVL1.txt cannot be right"), std::string::npos) << text;
    EXPECT_LE(gLinkPlans.Size(), 1u);

    // Thirty structures a link: the table holds the three positions the records fill.
    linkList(30);
    ASSERT_TRUE(LoadStandardRoute());
    EXPECT_EQ(gRouteLinks[links].NumStructures, 30);
    EXPECT_EQ(gLinkPlans.Upper(1), 3);
    EXPECT_EQ(LinkPlanNumber(links, 3), "S3");
    EXPECT_EQ(LinkPlanNumber(links, 2), "");
    EXPECT_EQ(LinkPlanNumber(links, 29), "");
}

TEST_F(RouteAssembly, LinksWithoutStructuresLeaveTheTableAlone)
{
    gLinkPlans.ReDim({{0, 1}, {0, 1}});
    gLinkPlans(1, 1) = "kept";
    gRouteHeader.NumLinks = 1;
    gRouteLinks.assign(2, RouteLink{});
    gRouteLinks[1].LinkNumber = "300400";
    ASSERT_TRUE(LoadLinkDetails(1));
    EXPECT_TRUE(gRouteLinks[1].Included);
    EXPECT_EQ(gRouteLinks[1].FullName, "Cal - Dee");
    EXPECT_EQ(gLinkPlans(1, 1), "kept");
}

TEST_F(RouteAssembly, AMissingFileLeavesTheRouteAsItWas)
{
    Append("R5", "Ann - Eve", 4);
    const std::vector<RouteLink> before = gRouteLinks;
    std::filesystem::remove(Db("KVR2.txt"));
    gRouteLinks.resize(6);
    gRouteLinks[5].SectionRouteNumber = "R2";
    ui.Answer(vbOK);
    EXPECT_FALSE(AppendStandardRoute(2));
    EXPECT_NE(ui.Shown()[0].text.find("KVR2.txt (Links of the standard routes)"), std::string::npos);
    EXPECT_EQ(gRouteLinks, before);
    EXPECT_EQ(gRouteHeader.NumLinks, 4);
}

// A link deleted from the link list after the route was stored: the standard route, whole
// or cut to a portion, keeps it in its place, says so once, and the analysis will not
// begin while the link is within the part of the route travelled.
TEST_F(RouteAssembly, AStandardRouteKeepsALinkTheLinkListLostAndTellsIt)
{
    WriteLines(Db("KVL1.txt"), {
                                   "\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                                   "\"100200\",\"Ann - Bea\",\"A - B\",\"2\"",
                                   "\"200100\",\"Bea - Ann\",\"B - A\",\"2\"",
                                   "\"300400\",\"Cal - Dee\",\"C - D\",\"0\"",
                                   "\"400300\",\"Dee - Cal\",\"D - C\",\"0\"",
                                   "\"400500\",\"Dee - Eve\",\"D - E\",\"3\"",
                                   "\"500400\",\"Eve - Dee\",\"E - D\",\"3\"",
                               });
    std::vector<std::string> plans;
    for (const std::string& line : Lines(Db("KVL2.txt")))
        if (line.find("200300") == std::string::npos && line.find("300200") == std::string::npos) plans.push_back(line);
    WriteLines(Db("KVL2.txt"), plans);
    const std::string told = "WARNING! The standard route R5 names a link that is not in the link database:\r\n"
                             "    200300\r\n";
    gRouteHeader.RouteNumber = "R5";
    gRouteHeader.NumLinks = 4;
    ui.Answer(vbOK);
    ASSERT_TRUE(LoadStandardRoute());
    EXPECT_EQ(LinkNumbers(), (Text{"100200", "200300", "300400", "400500"}));
    EXPECT_EQ(IncludedFlags(), (Text{"in", "in", "in", "in"}));
    EXPECT_EQ(Column([](const RouteLink& l) { return l.SectionRouteNumber + std::to_string(l.SectionNumber); }),
              (Text{"R51", "R51", "R51", "R51"}));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text.rfind(told, 0), 0u) << ui.Shown()[0].text;
    EXPECT_NE(MissingLinksRefusal().find("\r\n    200300\r\n"), std::string::npos);
    EXPECT_EQ(gLinkPlans(4, 3), "S6"); // the other links keep their structures

    // Appended and cut: the missing link carries its section, so the portion runs over it.
    struct Case {
        const char* a;
        const char* b;
        Text included;
        bool refused;
    };
    const Case cases[] = {
        {"100", "500", {"in", "in", "in", "in"}, true},
        {"300", "500", {"out", "out", "in", "in"}, false}, // the lost link is not travelled
        {"500", "100", {"in", "in", "in", "in"}, true},    // turned round: its reverse is lost too
    };
    for (const Case& c : cases) {
        ClearRouteData();
        ui.Answer(vbOK);
        Append("R5", "Ann - Eve", 4);
        ASSERT_TRUE(SelectRoutePortion("R5", c.a, c.b)) << c.a << c.b;
        EXPECT_EQ(IncludedFlags(), c.included) << c.a << " " << c.b;
        EXPECT_EQ(MissingLinksRefusal().empty(), !c.refused) << c.a << " " << c.b;
    }
    EXPECT_EQ(ui.Shown().size(), 4u);
}

// A standard route saved with the dummy link of the extra structures (as a route could be
// before the save kept it out) is read without it, whether it replaces the route or is
// appended to it, and wherever it stands: one box tells it, the count is of the real links,
// and no job that takes the route is handed another job's list.
TEST_F(RouteAssembly, AStandardRouteHoldingTheDummyLinkIsReadWithoutIt)
{
    // The link files hold the dummy link with the list of the job that wrote it last.
    std::vector<std::string> list = Lines(Db("KVL1.txt")), plans = Lines(Db("KVL2.txt"));
    list.push_back("\"XXXYYY\",\"ADDITIONAL STRUCTURES AT THE END OF THE KV ROUTE\",\"ADDITIONAL PLANS\",\"1\"");
    list.push_back("\"YYYXXX\",\"ADDITIONAL STRUCTURES AT THE END OF THE KV ROUTE\",\"ADDITIONAL PLANS\",\"1\"");
    plans.push_back("\"XXXYYY\",\"1\",\"6002\"");
    plans.push_back("\"YYYXXX\",\"1\",\"6002\"");
    WriteLines(Db("KVL1.txt"), list);
    WriteLines(Db("KVL2.txt"), plans);
    const std::string told =
        "WARNING! The standard route R5 holds the dummy link XXXYYY of the extra structures, which a standard route "
        "cannot carry: it has been left out of the route, and no extra structures come with it.\r\nTo store the "
        "route without it, edit the route (Route > Edit a standard KV route in database) and save it to the "
        "database.";
    const struct {
        const char* name;
        Text stored; // R5's links at positions 1 to 5
    } cases[] = {
        {"last", {"100200", "200300", "300400", "400500", "XXXYYY"}},
        {"reversed", {"100200", "200300", "300400", "400500", "YYYXXX"}},
        {"between the links", {"100200", "200300", "XXXYYY", "300400", "400500"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLines(Db("KVR1.txt"), {"\"Route No\",\"Route Name\",\"No of Links\"", "\"R5\",\"Ann - Eve\",\"5\""});
        Text routeLinks{"\"Route No\",\"Position\",\"Link No\""};
        for (size_t k = 0; k < c.stored.size(); ++k)
            routeLinks.push_back("\"R5\",\"" + std::to_string(k + 1) + "\",\"" + c.stored[k] + "\"");
        WriteLines(Db("KVR2.txt"), routeLinks);

        for (const bool appended : {false, true}) {
            SCOPED_TRACE(appended ? "appended" : "loaded");
            ClearRouteData();
            ui.Clear();
            ui.Answer(vbOK);
            if (appended) {
                Append("R5", "Ann - Eve", 5);
            } else {
                gRouteHeader.RouteNumber = "R5";
                gRouteHeader.NumLinks = 5;
                ASSERT_TRUE(LoadStandardRoute());
            }
            EXPECT_EQ(ui.MessageTexts(), Text{told});
            EXPECT_EQ(gRouteHeader.NumLinks, 4);
            EXPECT_EQ(LinkNumbers(), (Text{"100200", "200300", "300400", "400500"}));
            EXPECT_EQ(IncludedFlags(), (Text{"in", "in", "in", "in"}));
            EXPECT_TRUE(AdhocLinksOnRoute(gRouteHeader, gRouteLinks).empty());
            EXPECT_EQ(gLinkPlans(4, 3), "S6");
            EXPECT_EQ(gRouteLinks[2].NumStructures, 1);
        }
    }
}

TEST_F(RouteAssembly, ClearingEmptiesTheRoute)
{
    Append("R5", "Ann - Eve", 4);
    gRouteHeader.RouteName = "x";
    gRouteHeader.ExtraRoadEnd = "y";
    ClearRouteData();
    EXPECT_EQ(gRouteHeader, RouteHeader{});
    EXPECT_EQ(gRouteLinks.size(), 1u);
    EXPECT_EQ(gLinkPlans.Size(), 1u);
}

// "Begin the analysis" takes the route's links as the link database holds them then: R5 read,
// then another program on the folder adds a structure to 100200 and deletes 200300; later
// it builds 200300 again. Each read afresh names what changed; nothing changed, nothing moves.
TEST_F(RouteAssembly, LinksReadAfreshTellWhatChangedSinceTheRead)
{
    gRouteHeader.RouteNumber = "R5";
    gRouteHeader.NumLinks = 4;
    ASSERT_TRUE(LoadStandardRoute());
    const std::vector<RouteLink> asRead = gRouteLinks;
    const BoundedArray<std::string, 2> plansAsRead = gLinkPlans;
    std::vector<RouteLinkChange> changes;
    ASSERT_TRUE(RereadRouteLinks(changes));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(gRouteLinks, asRead);
    EXPECT_EQ(ChangedLinksNotice(changes), "");

    ASSERT_NO_FATAL_FAILURE(test::WriteLinkAs("100200", "Ann - Bea", "short", {"S1", "S2", "S9"}));
    ASSERT_TRUE(DeleteLinkRecords("200300", 1));
    ASSERT_TRUE(RereadRouteLinks(changes));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].linkNumber, "100200");
    EXPECT_EQ(changes[0].before, (Text{"S1", "S2"}));
    EXPECT_EQ(changes[0].now, (Text{"S1", "S2", "S9"}));
    EXPECT_TRUE(changes[1].deleted);
    EXPECT_EQ(gRouteLinks[1].NumStructures, 3);
    EXPECT_EQ(gLinkPlans(1, 3), "S9");
    EXPECT_EQ(gRouteLinks[1].AbbrevName, "A - B"); // the names the job shows stay
    EXPECT_TRUE(gRouteLinks[2].NotInLinkList);
    EXPECT_EQ(gRouteLinks[2].NumStructures, 0);
    EXPECT_EQ(gLinkPlans(4, 3), "S6");
    // Where the route cannot be edited, only the advice that can be followed.
    EXPECT_EQ(MissingLinksRefusal(false, changes),
              "The analysis cannot begin: the route holds a link that is not in the link database:\r\n    200300\r\n"
              "The structures of this link cannot be assessed. Once the link is in the link database again (Link > "
              "Create a new link), press \"Begin the analysis\" again: the route then takes it as the database holds "
              "it.\r\nNothing has been analysed.\r\n\r\n"
              "The link database has changed since the job was read: the route now takes these links as it holds "
              "them:\r\n    100200: S1, S2, S9 (when the job was read: S1, S2)");

    // Built again: the job is no longer refused, and the link takes its names. It was there
    // at the read, and missing at the last Begin, which took it off.
    ASSERT_NO_FATAL_FAILURE(test::WriteLinkAs("200300", "Bea - Cal", "short", {"S3", "S8"}));
    ASSERT_TRUE(RereadRouteLinks(changes));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].rebuilt);
    EXPECT_FALSE(gRouteLinks[2].NotInLinkList);
    EXPECT_EQ(gRouteLinks[2].FullName, "Bea - Cal");
    EXPECT_EQ(MissingLinksRefusal(false, changes), "");
    EXPECT_EQ(ChangedLinksNotice(changes),
              "The link database has changed since the last \"Begin the analysis\". The analysis assesses these links "
              "as it holds them now:\r\n    200300: S3, S8 (not in the link database at the last \"Begin the "
              "analysis\")");

    // 100200, taken afresh at a Begin, and 400500, as read, both changed since: each line
    // says since when. The same change after the job is read again is one since the read.
    ASSERT_NO_FATAL_FAILURE(test::WriteLinkAs("100200", "Ann - Bea", "short", {"S1", "S9"}));
    ASSERT_NO_FATAL_FAILURE(test::WriteLinkAs("400500", "Dee - Eve", "short", {"S4", "S6"}));
    const std::vector<RouteLink> beforeChange = gRouteLinks;
    const BoundedArray<std::string, 2> plansBeforeChange = gLinkPlans;
    ASSERT_TRUE(RereadRouteLinks(changes));
    const std::string both = "The link database has changed since the job was read or the last \"Begin the "
                             "analysis\". The analysis assesses these links as it holds them now:\r\n    100200: S1, "
                             "S9 (at the last \"Begin the analysis\": S1, S2, S9)\r\n    400500: S4, S6 (when the job "
                             "was read: S4, S5, S6)";
    EXPECT_EQ(ChangedLinksNotice(changes), both);
    gRouteLinks = beforeChange;
    gLinkPlans = plansBeforeChange;
    ForgetLinksTakenAtBegin();
    ASSERT_TRUE(RereadRouteLinks(changes));
    EXPECT_EQ(ChangedLinksNotice(changes),
              "The link database has changed since the job was read. The analysis assesses these links as it holds "
              "them now:\r\n    100200: S1, S9 (when the job was read: S1, S2, S9)\r\n    400500: S4, S6 (when the "
              "job was read: S4, S5, S6)");

    // A link database that cannot be read leaves the route as it stands, and says so.
    const std::vector<RouteLink> before = gRouteLinks;
    std::filesystem::remove(Db("KVL2.txt"));
    ui.Answer(vbOK);
    EXPECT_FALSE(RereadRouteLinks(changes));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_NE(ui.Shown()[0].text.find("Nothing has been analysed."), std::string::npos);
    EXPECT_EQ(gRouteLinks, before);
}

} // namespace
} // namespace orvex
