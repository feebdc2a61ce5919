/*
 * Exercises the route tab in two layers. Some functions work only on the links or grid rows passed
 * to them, and turn them into rows, padded nodes, list text or a discontinuity question. The
 * others change gRouteLinks and gRouteHeader in place, so those tests load a route with SetRoute,
 * run one change and read the result back through Numbers, Sections and Included. Links are
 * counted from 1 behind a blank entry 0, NumLinks gives the count of real ones, and a link number
 * is its start node followed by its end node.
 */
#include "app/route_tab.h"
#include "store/database_fixture.h"

#include <gtest/gtest.h>

namespace orvex::test {
namespace {

// The number carries the direction: AAABBB runs from AAA to BBB. The section comes in as an int so
// that tests can pass plain literals, and is narrowed to the field's type here.
RouteLink Link(const std::string& number, const std::string& route, int section, bool included = true)
{
    RouteLink link;
    link.LinkNumber = number;
    link.SectionRouteNumber = route;
    link.SectionNumber = static_cast<int16_t>(section);
    link.Included = included;
    link.SectionRouteName = route + " name";
    return link;
}

// Replaces the links and NumLinks but leaves the rest of the header alone, so a test that depends
// on NumSections or the route's number and name has to set them itself.
void SetRoute(const std::vector<RouteLink>& links)
{
    gRouteLinks.assign(1, RouteLink{});
    gRouteLinks.insert(gRouteLinks.end(), links.begin(), links.end());
    gRouteHeader.NumLinks = static_cast<int16_t>(links.size());
}

// Walks by NumLinks and not by the size of the vector, so a header count that no longer matches
// the links shows up as a wrong list.
std::vector<std::string> Numbers()
{
    std::vector<std::string> numbers;
    for (int i = 1; i <= gRouteHeader.NumLinks; ++i) numbers.push_back(gRouteLinks[i].LinkNumber);
    return numbers;
}
std::vector<int> Sections()
{
    std::vector<int> sections;
    for (int i = 1; i <= gRouteHeader.NumLinks; ++i) sections.push_back(gRouteLinks[i].SectionNumber);
    return sections;
}
std::vector<bool> Included()
{
    std::vector<bool> included;
    for (int i = 1; i <= gRouteHeader.NumLinks; ++i) included.push_back(gRouteLinks[i].Included);
    return included;
}

TEST(RouteGridRowsTest, OneRowPerSectionOfIncludedLinks)
{
    const std::vector<RouteLink> links = {
        RouteLink{},
        Link("AAABBB", "12", 1, false),
        Link("BBBCCC", "12", 1, false),
        Link("CCCDDD", "12", 1),
        Link("DDDEEE", "12", 1),
        Link("EEEFFF", "12", 2), // the same route again: a row of its own
        Link("FFFGGG", "l500", 3),
        Link("GGGHHH", "L500", 3),       // letter case counts
        Link("HHHIII", "N/A", 4, false), // all excluded: no row
    };
    // A row starts at the first included link of its section and ends at the last. In section 1
    // those are CCCDDD and DDDEEE, which give CCC to EEE. A new section number or a different
    // route text begins another row, so l500 and L500 stay apart although both are in section 3.
    EXPECT_EQ(RouteGridRows(links, 8),
              (std::vector<RouteGridRow>{
                  {"12", "CCC", "EEE"}, {"12", "EEE", "FFF"}, {"l500", "FFF", "GGG"}, {"L500", "GGG", "HHH"}}));
    // The count limits the scan, not the size of the vector: eight links with a count of 0 give no
    // rows.
    EXPECT_TRUE(RouteGridRows(links, 0).empty());
    EXPECT_TRUE(RouteGridRows({RouteLink{}, Link("AAABBB", "1", 1, false)}, 1).empty());
}

TEST(RouteTabTest, PadNode)
{
    // The node is trimmed, then filled with zeros on the left to three characters, so 4B becomes
    // 04B. Longer nodes are not cut, letter case is kept, and an empty node stays empty instead of
    // turning into 000.
    for (auto [typed, padded] : std::vector<std::pair<std::string, std::string>>{
             {"5", "005"}, {"4B", "04B"}, {" 12 ", "012"}, {"ABCD", "ABCD"}, {"", ""}, {"a1", "0a1"}})
        EXPECT_EQ(PadNode(typed), padded) << typed;
}

TEST(RouteTabTest, MapRouteListText)
{
    // Leading zeros go, so 012 prints as 12 and 000 as nothing, while A12 is left as it is. The
    // LXXXYYY row is dropped when it stands among other rows but printed when it is the only one.
    EXPECT_EQ(MapRouteListText(
                  {{"101", "012", "034"}, {"L034056", "034", "056"}, {"LXXXYYY", "056", "057"}, {"9", "A12", "000"}}),
              "101, 12 - 34\r\nL034056, 34 - 56\r\n9, A12 - \r\n");
    EXPECT_EQ(MapRouteListText({{"LXXXYYY", "001", "002"}}), "LXXXYYY, 1 - 2\r\n");
}

// The node editor's discontinuity question judges the real sections only: the dummy link's
// row of the extra structures neither makes a discontinuity nor hides one, and a node typed
// into that row asks nothing.
TEST(RouteTabTest, DiscontinuityQuestionJudgesOnlyTheRealSections)
{
    const std::string start = "The start node you have entered will make this route discontinous.  Is this OK?";
    const std::string end = "The end node you have entered will make this route discontinous.  Is this OK?";
    const RouteGridRow r14{"14", "101", "103"}, r31{"31", "103", "113"}, dummy{"LXXXYYY", "XXX", "YYY"};
    const struct {
        const char* name;
        std::vector<RouteGridRow> rows;
        // Rows count from 1, column 2 is the start node and column 3 the end node. An empty
        // expected question means that the node is accepted without asking.
        int r, col;
        std::string node;
        std::string asked;
    } cases[] = {
        // Without the extra structures (the control).
        {"end joins the next", {r14, r31}, 1, 3, "103", ""},
        {"end parts from the next", {r14, r31}, 1, 3, "102", end},
        {"start joins the last", {r14, r31}, 2, 2, "103", ""},
        {"start parts from the last", {r14, r31}, 2, 2, "110", start},
        {"end of the last row", {r14, r31}, 2, 3, "112", ""},
        {"start of the first row", {r14, r31}, 1, 2, "102", ""},
        // The extra structures' row last.
        {"end of the last real row", {r14, r31, dummy}, 2, 3, "112", ""},
        {"end joins the next real row", {r14, r31, dummy}, 1, 3, "103", ""},
        {"end parts from the next real row", {r14, r31, dummy}, 1, 3, "102", end},
        {"start joins", {r14, r31, dummy}, 2, 2, "103", ""},
        {"start parts", {r14, r31, dummy}, 2, 2, "110", start},
        {"the dummy row's own start", {r14, r31, dummy}, 3, 2, "XXX", ""},
        {"the dummy row's own end", {r14, dummy}, 2, 3, "YYY", ""},
        // The extra structures' row between two real ones, as a reversed dummy link.
        {"start joins over the dummy", {r14, {"LYYYXXX", "YYY", "XXX"}, r31}, 3, 2, "103", ""},
        {"start parts over the dummy", {r14, {"LYYYXXX", "YYY", "XXX"}, r31}, 3, 2, "XXX", start},
        {"end joins over the dummy", {r14, {"lxxxyyy", "XXX", "YYY"}, r31}, 1, 3, "103", ""},
        {"end parts over the dummy", {r14, {"lxxxyyy", "XXX", "YYY"}, r31}, 1, 3, "YYY", end},
        // A section read before the dummy link was kept off standard routes.
        {"an old section of the dummy link", {r14, {"31", "XXX", "YYY"}}, 1, 3, "102", ""},
    };
    // A start node is compared with the end of the nearest real row above, an end node with the
    // start of the nearest real row below; without such a row nothing is asked. With the reversed
    // dummy in row 2, typing XXX as the start of row 3 matches the dummy's end, but row 1 ends at
    // 103, so the question comes. The last case shows that nodes XXX and YYY mark a dummy row even
    // under route number 31.
    for (const auto& c : cases) EXPECT_EQ(DiscontinuityQuestion(c.rows, c.r, c.col, c.node), c.asked) << c.name;
}

class RouteTabRecordsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Both link tables hold a heading and no records, so the expected numbers come from the
        // links the tests set up and not from stored ones.
        WriteLines(Db("KVL1.txt"), {"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\""});
        WriteLines(Db("KVL2.txt"), {"\"Link No\",\"Position\",\"Structure No\""});
    }
};

TEST_F(RouteTabRecordsTest, NodeRangeNarrowsThenReversesThenWidens)
{
    SetRoute({Link("XXXAAA", "7", 1), Link("AAABBB", "12", 2), Link("BBBCCC", "12", 2), Link("CCCDDD", "12", 2),
              Link("DDDEEE", "12", 2), Link("EEEZZZ", "9", 3)});
    // Both nodes must lie in the section, and route and section number must both match: XXX is on
    // the route but in section 1, and section 3 belongs to another route.
    ASSERT_TRUE(SectionHasNodes("12", 2, "BBB", "DDD"));
    ASSERT_FALSE(SectionHasNodes("12", 2, "BBB", "XXX"));
    ASSERT_FALSE(SectionHasNodes("12", 3, "BBB", "DDD"));

    // Narrowing removes nothing. The links outside BBB to DDD stay in the route with Included off,
    // which is what lets the range be widened again later.
    SetSectionNodeRange("12", 2, "BBB", "DDD");
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"XXXAAA", "AAABBB", "BBBCCC", "CCCDDD", "DDDEEE", "EEEZZZ"}));
    EXPECT_EQ(Included(), (std::vector<bool>{true, false, true, true, false, true}));

    // The end now comes before the start, so the whole section is turned round, its excluded links
    // too: the order is reversed and each number swaps its halves, AAABBB in front becoming BBBAAA
    // at the back. The sections on either side do not move.
    SetSectionNodeRange("12", 2, "DDD", "BBB");
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"XXXAAA", "EEEDDD", "DDDCCC", "CCCBBB", "BBBAAA", "EEEZZZ"}));
    EXPECT_EQ(Included(), (std::vector<bool>{true, false, true, true, false, true}));
    EXPECT_EQ(Sections(), (std::vector<int>{1, 2, 2, 2, 2, 3}));

    // Run against the reversed section, this range turns it round once more and takes in the two
    // links that were excluded.
    SetSectionNodeRange("12", 2, "AAA", "EEE");
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"XXXAAA", "AAABBB", "BBBCCC", "CCCDDD", "DDDEEE", "EEEZZZ"}));
    EXPECT_EQ(Included(), (std::vector<bool>{true, true, true, true, true, true}));
}

TEST_F(RouteTabRecordsTest, InsertSectionMerge)
{
    // Sections 1 (three links), 2 (two), 3 (one); a standard route of two links after row 1.
    SetRoute({Link("001002", "A", 1), Link("002003", "A", 1), Link("003004", "A", 1), Link("004005", "B", 2),
              Link("005006", "B", 2), Link("006007", "L006007", 3)});
    gRouteHeader.RouteNumber = "JOB";
    gRouteHeader.RouteName = "Job route";
    gRouteHeader.NumSections = 3;
    // The merge takes the old route from these copies and the new part from the globals, so the
    // copies must be made before SetRoute overwrites the route.
    const std::vector<RouteLink> saved = gRouteLinks;
    const RouteHeader savedHeader = gRouteHeader;
    // The count includes the links of the row itself: 3 for row 1, then 3 + 2 = 5 for row 2. The
    // blank first name keeps rows counted from 1.
    EXPECT_EQ(LinksBeforeRow({"", "A", "B", "L006007"}, 1), 3);
    EXPECT_EQ(LinksBeforeRow({"", "A", "B", "L006007"}, 2), 5);

    SetRoute({Link("101102", "R9", 0), Link("102103", "R9", 0)});
    gRouteHeader.RouteNumber = "R9";
    // The 3 is the number of old links that stay in front. The new links take the section after
    // theirs, 2, and the old sections 2 and 3 move up to 3 and 4. The route keeps its own number
    // and name, not those of R9.
    MergeInsertedSection(saved, savedHeader, 3, 4);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"001002", "002003", "003004", "101102", "102103", "004005", "005006",
                                                   "006007"}));
    EXPECT_EQ(Sections(), (std::vector<int>{1, 1, 1, 2, 2, 3, 3, 4}));
    EXPECT_EQ(gRouteHeader.RouteNumber, "JOB");
    EXPECT_EQ(gRouteHeader.RouteName, "Job route");
    EXPECT_EQ(gRouteHeader.NumSections, 4);
    EXPECT_EQ(gRouteHeader.NumLinks, 8);

    // A link after row 2 of the same route: a new section 3.
    SetRoute({Link("009010", "L009010", 0)});
    // Starts from the saved copies again, not from the result above: five links stay in front, the
    // new one becomes section 3 and the last section moves from 3 to 4.
    MergeInsertedSection(saved, savedHeader, 5, 4);
    EXPECT_EQ(Numbers(),
              (std::vector<std::string>{"001002", "002003", "003004", "004005", "005006", "009010", "006007"}));
    EXPECT_EQ(Sections(), (std::vector<int>{1, 1, 1, 2, 2, 3, 4}));
    EXPECT_EQ(gRouteLinks[6].SectionRouteNumber, "L009010");
}

TEST_F(RouteTabRecordsTest, DeleteSection)
{
    const std::vector<RouteLink> three = {Link("001002", "A", 1), Link("002003", "A", 1), Link("003004", "B", 2),
                                          Link("004005", "C", 3), Link("005006", "C", 3)};
    struct Case {
        std::string route;
        int section;
        bool deleted;
        std::vector<std::string> numbers;
        std::vector<int> sections;
    } cases[] = {
        {"B", 2, true, {"001002", "002003", "004005", "005006"}, {1, 1, 2, 2}},
        {"C", 3, true, {"001002", "002003", "003004"}, {1, 1, 2}},
        {"A", 1, true, {"003004", "004005", "005006"}, {1, 2, 2}},
        {"C", 2, false, {"001002", "002003", "003004", "004005", "005006"}, {1, 1, 2, 3, 3}}, // no match
        {"b", 2, false, {"001002", "002003", "003004", "004005", "005006"}, {1, 1, 2, 3, 3}}, // exact case
    };
    for (const Case& c : cases) {
        SetRoute(three);
        gRouteHeader.NumSections = 3;
        // Route text and section number must both match exactly. After a deletion the later
        // sections close up: without B, section 3 becomes 2. Without a match nothing changes.
        EXPECT_EQ(DeleteRouteSection(c.route, c.section), c.deleted) << c.route;
        EXPECT_EQ(Numbers(), c.numbers) << c.route;
        EXPECT_EQ(Sections(), c.sections) << c.route;
        EXPECT_EQ(gRouteHeader.NumSections, c.deleted ? 2 : 3);
        // One more than the links, for the blank entry 0. The deleted links must be gone from the
        // vector, not merely lie beyond NumLinks.
        EXPECT_EQ(gRouteLinks.size(), c.numbers.size() + 1);
    }
    SetRoute({Link("001002", "L001002", 1)});
    gRouteHeader.NumSections = 1;
    EXPECT_TRUE(DeleteRouteSection("L001002", 1));
    EXPECT_EQ(gRouteHeader.NumLinks, 0);
    EXPECT_EQ(gRouteHeader.NumSections, 0);
}

TEST_F(RouteTabRecordsTest, AppendSectionNumbersAndNamesTheRoute)
{
    SetRoute({Link("001002", "A", 1), Link("002003", "B", 0), Link("003004", "B", 0)});
    // Links with section 0 are the ones just appended. They take the last number in use plus one,
    // here 2, and a route without a number becomes 001002, the same as its first link.
    NumberAppendedSection();
    EXPECT_EQ(Sections(), (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(gRouteHeader.RouteNumber, "001002");

    SetRoute({Link("001002", "A", 0)});
    gRouteHeader.RouteNumber = "KEEP";
    // With no numbered section ahead the appended link starts at 1, and a route number already
    // present is kept.
    NumberAppendedSection();
    EXPECT_EQ(Sections(), (std::vector<int>{1}));
    EXPECT_EQ(gRouteHeader.RouteNumber, "KEEP");
}

} // namespace
} // namespace orvex::test
