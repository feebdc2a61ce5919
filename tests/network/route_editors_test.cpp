/*
 * Exercises the ways a user puts a route together: rewriting a standard route as text, chaining
 * stretches of stored routes by node, picking links one node pair at a time, and typing the extra
 * roads at either end. The tests fill an editor's boxes, call its entry methods in the order a
 * user would, and read the outcome from the shared globals gRouteHeader and gRouteLinks, where
 * links run from index 1 to NumLinks. Message boxes go through a scripted ui: the answer is queued
 * before the call that asks, and the text shown is checked afterwards. The fixture works on copies
 * of the demo link and route files, so a test may rewrite, damage or delete them.
 */
#include "network/route_editors.h"
#include "store/database_fixture.h"
#include "store/links.h"
#include "store/routes.h"

#include <gtest/gtest.h>

#include <tuple>

namespace orvex {
namespace {

using test::DatabaseTest;

// The demo network: route 14 (101 to 109, eight links), route 31 (103 to 113).
class RouteEditorsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // copy_file throws when a source is missing or a target already exists, so a bad set-up
        // fails here and the test body does not run.
        for (const char* name : {"KVL1.txt", "KVL2.txt", "KVR1.txt", "KVR2.txt"})
            std::filesystem::copy_file(std::filesystem::path(ORVEX_DATA) / "Database" / name, Db(name));
    }
    // Goes by the header's count and not by the vector's size, so gRouteLinks must hold at least
    // NumLinks + 1 entries. With includedOnly, links that a start or end node has cut off are left
    // out although they are still stored.
    static std::vector<std::string> LinkNumbers(bool includedOnly = false)
    {
        std::vector<std::string> numbers;
        for (int i = 1; i <= gRouteHeader.NumLinks; ++i)
            if (!includedOnly || gRouteLinks[i].Included) numbers.push_back(gRouteLinks[i].LinkNumber);
        return numbers;
    }
    using Strings = std::vector<std::string>;
};

// ---- Standard-route editor ---------------------------------------------------------------

TEST(ParseRouteLinkLines, TakesOneLinkALineWithoutBlanksOrDashes)
{
    // Blanks and dashes go wherever they stand, lines may end in CRLF or LF, and empty lines yield
    // no entry. Nothing is padded or measured at this stage: "AB - DEF" comes out as the five
    // characters "ABDEF" and is left for the link lookup to reject.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"ABC-DEF", {"ABCDEF"}},
        {"ABC - DEF", {"ABCDEF"}},
        {"ABCDEF", {"ABCDEF"}},
        {"  101 - 102\r\n\r\n\r\n102-103\n103 -104\r\n", {"101102", "102103", "103104"}},
        {"\r\n", {}},
        {"", {}},
        {"AB - DEF", {"ABDEF"}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseRouteLinkLines(text), expected) << text;
}

TEST_F(RouteEditorsTest, EditorAcceptRebuildsTheRouteFromTheText)
{
    gRouteHeader.RouteNumber = "14";
    gRouteHeader.RouteName = "Kerrin";
    gRouteHeader.NumLinks = 2;
    // Two links need three entries, because index 0 is not used for a link.
    gRouteLinks.assign(3, RouteLink{});
    // The names are left blank on purpose, so the names expected after the edit must have come
    // from the link list.
    gRouteLinks[1] = {"101102", "", "", 2, "14", "Kerrin", 1, true};
    gRouteLinks[2] = {"102103", "", "", 3, "14", "Kerrin", 1, true};
    // The text form splits the six characters in the middle, "101102" giving "101 - 102", and ends
    // each line with CRLF, the last one included.
    EXPECT_EQ(StandardRouteLinksText(), "101 - 102\r\n102 - 103\r\n");

    // Found without regard to case, and kept as typed.
    ASSERT_TRUE(AcceptStandardRouteEdit("  New name ", " 14B ", "102 - 101\r\n\r\n103-102\r\n"));
    EXPECT_EQ(gRouteHeader.RouteName, "New name");
    EXPECT_EQ(gRouteHeader.RouteNumber, "14B");
    EXPECT_EQ(LinkNumbers(), (Strings{"102101", "103102"}));
    // Names and structure count come from the link list, while the route number and name are the
    // trimmed boxes, copied into the link's section fields as well as the header.
    const RouteLink expected = {"103102", "Corrin - Hollow Gully", "Corrin - H Gully", 3, "14B", "New name", 1, true};
    EXPECT_EQ(gRouteLinks[2], expected);
    EXPECT_EQ(gLinkPlans(1, 1), "1021"); // the structures of 102101 in its own order
    EXPECT_EQ(std::count(jobForm.calls.begin(), jobForm.calls.end(), "UpdateDisplay"), 1);
    // The last button change of an accepted edit enables saving.
    EXPECT_EQ(jobForm.buttons.back(), (std::pair<std::string, bool>{"cmdSaveToDatabase", true}));
    EXPECT_TRUE(ui.MessageTexts().empty());
}

TEST_F(RouteEditorsTest, EditorAcceptStopsAtALinkNotInTheListAndEmptyTextGivesNoLinks)
{
    WriteLines(Db("KVL1.txt"), {"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                                "\"ABCDEF\",\"Ab - Ef\",\"A - E\",\"0\"", "\"101102\",\"Arlen - H\",\"A - H\",\"2\""});
    gRouteHeader.NumLinks = 1;
    gRouteLinks.assign(2, RouteLink{});
    // Section 3 instead of 1, so that a rebuild that numbered its links afresh would be noticed.
    gRouteLinks[1] = {"101102", "", "", 2, "14", "Kerrin", 3, true};
    ui.Answer(vbOK);
    EXPECT_FALSE(AcceptStandardRouteEdit("Name", "99", "abc - def\r\n101 - 102\r\nAB - DEF\r\n102-103"));
    // 102103 on the fourth line is missing from this short list too, but the rebuild stops at the
    // third line, so one link is named and not two.
    EXPECT_EQ(ui.MessageTexts(), (Strings{"Link ABDEF does not exist"}));
    // Rebuilt up to the missing link: the route counts every line, the rest are empty.
    EXPECT_EQ(gRouteHeader.NumLinks, 4);
    EXPECT_EQ(LinkNumbers(), (Strings{"abcdef", "101102", "ABDEF", ""}));
    EXPECT_EQ(gRouteLinks[3].SectionNumber, 3); // the first link's section number kept
    EXPECT_EQ(gRouteLinks[3].FullName, "");
    EXPECT_EQ(gRouteLinks[1].FullName, "Ab - Ef"); // found without regard to case, kept as typed
    // The job form is not refreshed on this path, although the globals have already changed.
    EXPECT_TRUE(jobForm.calls.empty());

    ui.Clear();
    ui.Answer(vbOK);
    // This editor does not pad nodes: "10 - 102" becomes "10102", which matches no link. The route
    // creation panel would pad the 10 to 010.
    EXPECT_FALSE(AcceptStandardRouteEdit("Name", "99", "101102\r\n10 - 102"));
    ui.Clear();
    // Blank text is a valid edit that empties the route. No answer is queued, since no box is
    // expected.
    ASSERT_TRUE(AcceptStandardRouteEdit("Empty", "99", "  \r\n"));
    EXPECT_EQ(gRouteHeader.NumLinks, 0);
}

TEST_F(RouteEditorsTest, EditorAcceptWithoutALinkListChangesNothing)
{
    std::filesystem::remove(Db("KVL1.txt"));
    gRouteHeader.RouteName = "Kept";
    gRouteHeader.NumLinks = 1;
    gRouteLinks.assign(2, RouteLink{});
    gRouteLinks[1] = {"101102", "", "", 2, "14", "Kerrin", 1, true};
    // The whole job is compared, not just the links: the list has to be read before the name,
    // number or links are touched. An unknown link, by contrast, is found halfway through the
    // rebuild.
    const Job before = CurrentJob();
    ui.Answer(vbOK);
    EXPECT_FALSE(AcceptStandardRouteEdit("Other", "1", "101-102"));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_NE(ui.Shown()[0].text.find("KVL1.txt"), std::string::npos);
    EXPECT_EQ(CurrentJob(), before);
}

// ---- Route entry by hand -------------------------------------------------------------------

TEST(NormaliseManualNode, PadsShortNodesAndKeepsTheLastThreeCharacters)
{
    // Blanks are trimmed first, then short nodes are filled with zeros on the left and long ones
    // lose their front: "7" gives "007", "01234" gives "234". An empty box stays empty and does
    // not turn into "000".
    const std::pair<const char*, const char*> cases[] = {
        {"7", "007"}, {"12", "012"}, {"01234", "234"}, {" 103 ", "103"}, {"", ""}, {"A1", "0A1"}, {"1000", "000"}};
    for (const auto& [typed, expected] : cases) EXPECT_EQ(NormaliseManualNode(typed), expected) << typed;
}

TEST_F(RouteEditorsTest, ManualChainOfTwoRoutesOneAgainstItsDirection)
{
    ManualRouteEntry entry;
    ASSERT_TRUE(entry.Load());
    EXPECT_EQ(entry.mRouteNumbers.front(), "Route No"); // the header record is listed too
    // Route 14 travelled from 105 back to 103 (against its direction).
    entry.Text1 = " 14 ";
    // Entering a number appends the whole stored route as a new section, here eight links, and
    // offers its two ends in the node boxes. The start and end nodes then narrow that section.
    ASSERT_TRUE(entry.RouteNumberEntered());
    EXPECT_EQ(entry.Text1, "14");
    EXPECT_EQ(entry.Text2, "101");
    EXPECT_EQ(entry.Text3, "109");
    EXPECT_EQ(entry.focus, ManualRouteEntry::Box::StartNode);
    EXPECT_EQ(gRouteHeader.NumLinks, 8);
    EXPECT_EQ(gSelectedSection, 1);
    EXPECT_TRUE(gShowSelectedSection);
    EXPECT_EQ(gSelectedSectionRoute, "14");
    entry.Text2 = "105";
    ASSERT_TRUE(entry.StartNodeEntered()); // the first route asks nothing
    EXPECT_EQ(entry.focus, ManualRouteEntry::Box::EndNode);
    // Four characters are cut to the last three, so this is node 103, as the remembered end node
    // shows.
    entry.Text3 = "0103";
    ASSERT_TRUE(entry.EndNodeEntered());
    // The end node lies before the start node on the route, so the stretch is turned round: both
    // the order of the links and the two halves of each number are swapped.
    EXPECT_EQ(LinkNumbers(true), (Strings{"105104", "104103"}));
    EXPECT_EQ(entry.mLastEndNode, "103");
    // The boxes are emptied once the end node is accepted, ready for the next route number.
    EXPECT_EQ(entry.Text1 + entry.Text2 + entry.Text3, "");

    // Route 31 (lower case found, kept as typed) offers 103, the end accepted before.
    entry.Text1 = "31";
    ASSERT_TRUE(entry.RouteNumberEntered());
    EXPECT_EQ(entry.Text2, "103");
    EXPECT_EQ(entry.Text3, "113");
    EXPECT_EQ(gSelectedSection, 2);
    entry.Text3 = "112";
    entry.Text2 = "103";
    ASSERT_TRUE(entry.StartNodeEntered());
    ASSERT_TRUE(entry.EndNodeEntered());
    EXPECT_EQ(LinkNumbers(true), (Strings{"105104", "104103", "103110", "110111", "111112"}));
    // Index 9 is the first link of route 31. The six links of route 14 outside 105 to 103 were not
    // erased but keep their places with Included false, so section 2 starts after all eight.
    EXPECT_EQ(gRouteLinks[9].SectionRouteNumber, "31");
    EXPECT_EQ(gRouteLinks[9].SectionRouteName, "Tallow Creek Road B31: Corrin - Tallow Creek");
    EXPECT_EQ(gRouteLinks[9].SectionNumber, 2);
    EXPECT_TRUE(ui.MessageTexts().empty());
}

TEST_F(RouteEditorsTest, ManualEntryRefusalsAndTheContinuityQuestion)
{
    ManualRouteEntry entry;
    ASSERT_TRUE(entry.Load());
    entry.Text1 = "77";
    EXPECT_FALSE(entry.RouteNumberEntered());
    EXPECT_EQ(entry.Text1, "");
    // An unknown route number is refused with two beeps and an emptied box, without a message box,
    // so no answer is queued.
    EXPECT_EQ(entry.beeps, 2);
    EXPECT_EQ(gRouteHeader.NumLinks, 0);

    entry.Text1 = "208";
    ASSERT_TRUE(entry.RouteNumberEntered());
    entry.Text2 = "555";
    ui.Answer(vbOK);
    EXPECT_FALSE(entry.StartNodeEntered());
    EXPECT_EQ(ui.MessageTexts().back(),
              "The node you have just entered is not valid for this route.  Please press ENTER and try again.");
    ui.Clear();

    // The same route twice: the second compares with the section before both.
    gRouteLinks.assign(2, RouteLink{});
    // The right half of this number, 120, is the node that a continuous next section has to start
    // from.
    gRouteLinks[1] = {"099120", "", "", 0, "L099120", "", 1, true};
    gRouteHeader.NumLinks = 1;
    // With no remembered end node, the comparison has to work from the links already on the route.
    entry.mLastEndNode.clear();
    entry.Text1 = "208";
    ASSERT_TRUE(entry.RouteNumberEntered());
    entry.Text1 = "208";
    ASSERT_TRUE(entry.RouteNumberEntered());
    // The link placed by hand is section 1, and each accepted route number opens another section
    // even though no end node was entered in between.
    EXPECT_EQ(gRouteLinks[gRouteHeader.NumLinks].SectionNumber, 3);
    entry.Text2 = "121"; // not the end of L099120
    entry.Text3 = "123";
    ui.Answer(vbNo);
    // The section before ends at 120 and this one would start at 121, so the question is asked.
    // Answering No makes the method return false and puts the focus back on the start node.
    EXPECT_FALSE(entry.StartNodeEntered());
    EXPECT_EQ(ui.Shown().back().title, "Route creation");
    EXPECT_EQ(entry.focus, ManualRouteEntry::Box::StartNode);
    // No leaves the section narrowed already.
    EXPECT_FALSE(gRouteLinks[5].Included);
    entry.Text2 = "120";
    EXPECT_TRUE(entry.IsRouteContinuous());
    // RouteNumberEntered trims its box, but this check reads Text1 as it stands, so the added
    // blank alone turns the answer from true to false.
    entry.Text1 = "208 "; // route numbers are compared exactly
    EXPECT_FALSE(entry.IsRouteContinuous());
}

// Route 14 entered by hand from 101 to 103, with or without the extra structures on the
// end, then route 31 from a start node: the question comes only where the real links part.
TEST_F(RouteEditorsTest, ManualEntryJudgesTheRealLinksNotTheDummyLink)
{
    const std::string question = "The start node you have entered will make this route discontinous.  Is this OK?";
    // The first route stops at 103, so a start at 103 joins and one at 110 does not. The extras
    // flag must make no difference to that: the dummy link then comes last on the route, but its
    // number says nothing about where the road ends.
    const struct {
        bool extras;
        const char* start;
        bool asked;
    } cases[] = {{false, "103", false}, {false, "110", true}, {true, "103", false}, {true, "110", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extras ? "with" : "without") + " extras, from " + c.start);
        // The four cases share one fixture, so the route and the recorded messages have to be
        // cleared on each turn.
        ClearRouteData();
        ui.Clear();
        ManualRouteEntry entry;
        ASSERT_TRUE(entry.Load());
        entry.Text1 = "14";
        ASSERT_TRUE(entry.RouteNumberEntered());
        entry.Text2 = "101";
        entry.Text3 = "103";
        ASSERT_TRUE(entry.StartNodeEntered());
        ASSERT_TRUE(entry.EndNodeEntered());
        // Added after the end node is accepted, so that the dummy link follows the real links it
        // must not hide.
        if (c.extras) AppendAdhocLinkToRoute();

        ManualRouteEntry next; // a second opening of the window: no end node remembered
        ASSERT_TRUE(next.Load());
        next.Text1 = "31";
        ASSERT_TRUE(next.RouteNumberEntered());
        next.Text2 = c.start;
        if (c.asked) ui.Answer(vbYes);
        ASSERT_TRUE(next.StartNodeEntered());
        EXPECT_EQ(ui.MessageTexts(), c.asked ? Strings{question} : Strings{});
        // Answering Yes lets the entry go on but does not make the route continuous, so the check
        // still reports the gap.
        EXPECT_EQ(next.IsRouteContinuous(), !c.asked);
    }
}

// The dummy link of the extra structures holds one job's list: neither editor of a
// standard route takes it as a link, whatever the link files hold.
TEST_F(RouteEditorsTest, TheStandardRouteEditorsRefuseTheDummyLink)
{
    Strings list = Lines(Db("KVL1.txt"));
    list.push_back("\"XXXYYY\",\"ADDITIONAL STRUCTURES AT THE END OF THE KV ROUTE\",\"ADDITIONAL PLANS\",\"1\"");
    list.push_back("\"YYYXXX\",\"ADDITIONAL STRUCTURES AT THE END OF THE KV ROUTE\",\"ADDITIONAL PLANS\",\"1\"");
    // With both directions in the list an ordinary lookup would succeed, so the refusal has to
    // come from the link number itself.
    WriteLines(Db("KVL1.txt"), list);
    const auto refusal = [](const char* link) {
        return std::string("Link ") + link +
               " is the dummy link of the extra structures, which a standard route cannot carry: a job adds its own "
               "extra structures with \"Add extra structures ..\" on the Analysis Options tab.";
    };

    // The dummy link stands second in one text and first in the other. A valid line ahead of it
    // must not be applied, so the lines are checked before the route is rebuilt. Lower case is
    // refused too, and the message names the link in capitals.
    for (const auto& [typed, link] :
         {std::pair{"103 - 110\r\nXXX - YYY\r\n", "XXXYYY"}, std::pair{"yyy-xxx\r\n103 - 110", "YYYXXX"}}) {
        gRouteHeader.RouteNumber = "31";
        gRouteHeader.RouteName = "Tallow";
        gRouteHeader.NumLinks = 1;
        gRouteLinks.assign(2, RouteLink{});
        gRouteLinks[1] = {"103110", "", "", 2, "31", "Tallow", 1, true};
        const Job before = CurrentJob();
        ui.Clear();
        ui.Answer(vbOK);
        EXPECT_FALSE(AcceptStandardRouteEdit("Tallow", "31", typed)) << typed;
        EXPECT_EQ(ui.MessageTexts(), Strings{refusal(link) + "\r\nThe route has not been changed."});
        EXPECT_EQ(CurrentJob(), before);
    }

    RouteCreationPanel panel;
    ASSERT_TRUE(panel.Load());
    for (const auto& [from, to, link] : {std::tuple{"XXX", "YYY", "XXXYYY"}, std::tuple{" yyy ", "xxx", "YYYXXX"}}) {
        panel.txtStartNode = from;
        panel.txtEndNode = to;
        ui.Clear();
        ui.Answer(vbOK);
        EXPECT_FALSE(panel.AddToList()) << from;
        EXPECT_EQ(ui.MessageTexts(), Strings{refusal(link)});
        EXPECT_TRUE(panel.lstLinksInRoute.empty());
        // A refused pair stays in the boxes for correction, whereas an accepted one empties the
        // end node.
        EXPECT_EQ(panel.txtEndNode, to);
    }
}

TEST_F(RouteEditorsTest, ManualEntryWithoutARouteListFindsNothing)
{
    std::filesystem::remove(Db("KVR1.txt"));
    ManualRouteEntry entry;
    ui.Answer(vbOK);
    EXPECT_FALSE(entry.Load());
    EXPECT_NE(ui.Shown().at(0).text.find("KVR1.txt"), std::string::npos);
    entry.Text1 = "14";
    // After the failed load there is no route to match, so a number that is in the demo list is
    // refused like an unknown one.
    EXPECT_FALSE(entry.RouteNumberEntered());
    EXPECT_EQ(gRouteHeader.NumLinks, 0);
}

// A count of the route list or the link list that is not a number is named with its file
// and line by every editor that reads it, never taken as its leading digits: the route
// typed by hand is not offered, the link is not put on a route, and the standard-route
// editor leaves the route as it was.
TEST_F(RouteEditorsTest, ACountThatIsNotANumberIsNamedAndNeverTaken)
{
    // If the demo file no longer holds the wanted text, find gives npos and replace throws, so the
    // test cannot go on with an undamaged file.
    const auto damage = [this](const char* file, const std::string& from, const std::string& to) {
        std::string text = test::TempInstall::Read(Db(file));
        text.replace(text.find(from), from.size(), to);
        test::TempInstall::Write(Db(file), text);
    };
    damage("KVR1.txt", R"("14","Kerrin Highway A14: Arlen - Blackwood","8")",
           R"("14","Kerrin Highway A14: Arlen - Blackwood","1x8")");
    // The comma is inside the quotes and belongs to the field, so the record still has four fields
    // and the message can quote "3,0" whole.
    damage("KVL1.txt", R"("102103","Hollow Gully - Corrin","H Gully - Corrin","3")",
           R"("102103","Hollow Gully - Corrin","H Gully - Corrin","3,0")");

    ManualRouteEntry entry;
    ui.Answer(vbOK);
    ASSERT_TRUE(entry.Load());
    EXPECT_EQ(ui.MessageTexts().back(),
              "Error in reading database file KVR1.txt (Standard route list)\r\nThe file may be corrupted.\r\n"
              "These routes cannot be entered:\r\n    Line 2: route 14, \"1x8\" is not a number.");
    entry.Text1 = "14";
    EXPECT_FALSE(entry.RouteNumberEntered());
    EXPECT_EQ(gRouteHeader.NumLinks, 0);
    entry.Text1 = "14A"; // the others are offered as ever
    EXPECT_TRUE(entry.RouteNumberEntered());
    EXPECT_EQ(gRouteHeader.NumLinks, 8);

    RouteCreationPanel panel;
    ui.Answer(vbOK);
    ASSERT_TRUE(panel.Load());
    EXPECT_EQ(ui.MessageTexts().back(),
              "Error in reading database file KVL1.txt (Link list)\r\nThe file may be corrupted.\r\n"
              "These links cannot be put on a route:\r\n    Line 4: link 102103, \"3,0\" is not a number.");
    panel.txtStartNode = "102";
    panel.txtEndNode = "103";
    ui.Answer(vbOK);
    EXPECT_FALSE(panel.AddToList());
    // The refusal left 102 in the start box, so changing the end node is enough to try the
    // undamaged link 102101.
    panel.txtEndNode = "101";
    EXPECT_TRUE(panel.AddToList());

    gRouteHeader.RouteNumber = "14";
    gRouteHeader.RouteName = "Kerrin";
    gRouteHeader.NumLinks = 1;
    gRouteLinks.assign(2, RouteLink{});
    gRouteLinks[1] = {"101102", "", "", 2, "14", "Kerrin", 1, true};
    ui.Answer(vbOK);
    // The text editor is stricter than the two loads above: a damaged record for a link it needs
    // refuses the whole edit, and the good link 101102 is not applied either.
    EXPECT_FALSE(AcceptStandardRouteEdit("Kerrin", "14", "101 - 102\r\n102 - 103\r\n"));
    EXPECT_EQ(ui.MessageTexts().back(),
              "Error in reading database file KVL1.txt (Link list)\r\nThe file may be corrupted.\r\n"
              "Line 4: link 102103, \"3,0\" is not a number.\r\nThe route has not been changed.");
    EXPECT_EQ(LinkNumbers(), Strings{"101102"});
    EXPECT_EQ(gRouteHeader.RouteName, "Kerrin");
}

// ---- Route creation from links ----------------------------------------------------------------

TEST_F(RouteEditorsTest, PanelBuildsOneSectionFromNodePairs)
{
    RouteCreationPanel panel;
    ASSERT_TRUE(panel.Load());
    panel.txtStartNode = " 101 ";
    panel.txtEndNode = "102";
    ASSERT_TRUE(panel.AddToList());
    // The end node moves into the start box, so a chain of joined links needs one new node per
    // link.
    EXPECT_EQ(panel.txtStartNode, "102");
    EXPECT_EQ(panel.txtEndNode, "");
    panel.txtEndNode = "99"; // 102099 is no link
    ui.Answer(vbOK);
    EXPECT_FALSE(panel.AddToList());
    EXPECT_EQ(ui.MessageTexts().back(), "This link does not exist!  Check the Start/End node numbers.");
    // The node is padded to 099 for the lookup alone; the box keeps what was typed.
    EXPECT_EQ(panel.txtEndNode, "99");
    // Links that do not join are taken in the order entered.
    panel.txtStartNode = "120";
    panel.txtEndNode = "121";
    ASSERT_TRUE(panel.AddToList());
    EXPECT_EQ(panel.lstLinksInRoute, (Strings{"101 - 102", "120 - 121"}));

    ui.Answer(vbOK);
    EXPECT_FALSE(panel.Ok());
    EXPECT_EQ(ui.MessageTexts().back(), "Route number and description cannot be blank!");
    panel.txtRouteNumber = " 50 ";
    panel.txtRouteDescription = " Arlen - Mallee ";
    ASSERT_TRUE(panel.Ok());
    EXPECT_EQ(gRouteHeader.RouteNumber, "50");
    EXPECT_EQ(gRouteHeader.RouteName, "Arlen - Mallee");
    EXPECT_EQ(gRouteHeader.NumSections, 0);
    EXPECT_EQ(LinkNumbers(true), (Strings{"101102", "120121"}));
    const RouteLink expected = {"101102", "Arlen - Hollow Gully", "Arlen - H Gully", 2, "50", "Arlen - Mallee", 1,
                                true};
    EXPECT_EQ(gRouteLinks[1], expected);
}

TEST_F(RouteEditorsTest, PanelPadsShortNodesAndTakesLowerCase)
{
    // Both numbers need zeros inside them, not just in front: 5 and 17 make "005017", so each node
    // has to be padded before the halves are joined.
    WriteLines(Db("KVL1.txt"),
               {"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                "\"005017\",\"Five - Seventeen\",\"5 - 17\",\"1\"", "\"0AB0CD\",\"Ab - Cd\",\"A-C\",\"0\""});
    RouteCreationPanel panel;
    ASSERT_TRUE(panel.Load());
    panel.txtStartNode = "5";
    panel.txtEndNode = "17";
    ASSERT_TRUE(panel.AddToList());
    panel.txtStartNode = "ab";
    panel.txtEndNode = "cd";
    ASSERT_TRUE(panel.AddToList());
    EXPECT_EQ(panel.lstLinksInRoute, (Strings{"5 - 17", "ab - cd"}));
    panel.txtRouteNumber = "7";
    panel.txtRouteDescription = "d";
    ASSERT_TRUE(panel.Ok());
    // The list box shows the nodes as typed, but the route gets padded, upper-case numbers. The
    // text editor differs here and keeps the typed case.
    EXPECT_EQ(LinkNumbers(), (Strings{"005017", "0AB0CD"}));

    // Both strings are changed in place. An empty one stays empty, and a long one is left whole,
    // unlike NormaliseManualNode, which would cut "1234" to "234".
    std::string a = "", b = "1234";
    PadNodeNumbers(a, b);
    EXPECT_EQ(a + "|" + b, "|1234");
}

// Nodes the link builder stored with a "-" in them: OK takes the links the list confirmed,
// so the route saved to the database and read back holds the same links and structures.
TEST_F(RouteEditorsTest, PanelKeepsTheLinksItConfirmedWhateverTheirNodesHold)
{
    std::vector<std::string> list = Lines(Db("KVL1.txt"));
    // This number splits into the nodes "0-9" and "1e3". Taking the dashes and blanks out of the
    // row "0-9 - 1e3" would give "091e3", which is no link, so the number cannot be recovered from
    // the displayed text.
    list.push_back("\"0-91e3\",\"Dash - Sci\",\"D - S\",\"1\"");
    list.push_back("\"-0-9-1\",\"Dashes\",\"D\",\"0\"");
    WriteLines(Db("KVL1.txt"), list);
    std::vector<std::string> plans = Lines(Db("KVL2.txt"));
    plans.push_back("\"0-91e3\",\"1\",\"8201\"");
    WriteLines(Db("KVL2.txt"), plans);

    RouteCreationPanel panel;
    ASSERT_TRUE(panel.Load());
    const std::pair<const char*, const char*> typed[] = {{"101", "102"}, {"0-9", "1e3"}, {"-0-", "9-1"}};
    for (const auto& [start, end] : typed) {
        panel.txtStartNode = start;
        panel.txtEndNode = end;
        ASSERT_TRUE(panel.AddToList()) << start << " " << end;
    }
    EXPECT_EQ(panel.lstLinksInRoute, (Strings{"101 - 102", "0-9 - 1e3", "-0- - 9-1"}));
    panel.txtRouteNumber = "77";
    panel.txtRouteDescription = "Dash road";
    ASSERT_TRUE(panel.Ok());
    // The file holds "0-91e3" and the route "0-91E3", so the save and the reload below have to
    // find the link without regard to case.
    const Strings links = {"101102", "0-91E3", "-0-9-1"};
    EXPECT_EQ(LinkNumbers(), links);
    EXPECT_EQ(gRouteLinks[2].FullName, "Dash - Sci");
    EXPECT_EQ(gRouteLinks[2].NumStructures, 1);

    ui.Answer(vbOK);
    ASSERT_TRUE(SaveRouteData());
    ClearRouteData();
    // The reload is told which route to read, and how many links it has, through the header that
    // was just cleared.
    gRouteHeader.RouteNumber = "77";
    gRouteHeader.NumLinks = 3;
    ASSERT_TRUE(LoadStandardRoute()); // no box: every link is found
    EXPECT_EQ(LinkNumbers(true), links);
    EXPECT_TRUE(MissingLinksRefusal().empty());
    EXPECT_EQ(LinkPlanNumber(2, 1), "8201");
    // The one box is the one answered for the save; the reload showed none.
    EXPECT_EQ(ui.Shown().size(), 1u);
}

TEST_F(RouteEditorsTest, PanelOkNeedsANodeAndMayGiveNoLinks)
{
    RouteCreationPanel panel;
    ASSERT_TRUE(panel.Load());
    panel.txtRouteNumber = "50";
    panel.txtRouteDescription = "New";
    // Set directly, without AddToList, so that the list is full while both node boxes are still
    // blank.
    panel.lstLinksInRoute = {"101 - 102"};
    ui.Answer(vbOK);
    EXPECT_FALSE(panel.Ok()); // both node boxes blank, even with a full list
    EXPECT_EQ(ui.MessageTexts().back(), "Start and End node numbers cannot be blank!");
    panel.lstLinksInRoute.clear();
    // One filled node box is enough for OK. The list itself is not required to hold anything, so
    // the outcome is a named route without links.
    panel.txtStartNode = "101";
    ASSERT_TRUE(panel.Ok());
    EXPECT_EQ(gRouteHeader.NumLinks, 0);
    EXPECT_EQ(gRouteHeader.RouteName, "New");

    std::filesystem::remove(Db("KVL1.txt"));
    ui.Answer(vbOK);
    EXPECT_FALSE(panel.Load());
    panel.txtEndNode = "102";
    ui.Answer(vbOK);
    // The list had loaded earlier in this test; after the failed reload, adding a link must be
    // refused too, with a box of its own.
    EXPECT_FALSE(panel.AddToList());
}

// ---- Extra roads ----------------------------------------------------------------------------------

TEST(ExtraRoads, KeyFilterAndPastedText)
{
    test::ResetStoreGlobals();
    // The permitted letters and digits are globals, so they are filled after the reset. Capitals
    // pass although gLetters holds lower case alone.
    gLetters = "abcdefghijklmnopqrstuvwxyz";
    gDigits = "1234567890";
    for (const char c : std::string("aZ09.,:;'- ([])")) EXPECT_EQ(ExtraRoadKey(c), c) << c;
    // Character 8 is the backspace, which has to get through or the user could not delete.
    EXPECT_EQ(ExtraRoadKey(8), 8);
    // A result of 0 swallows the key. Line ends are refused as well, as is a letter outside the
    // English alphabet.
    for (const int key : std::initializer_list<int>{'/', '&', '#', '"', 13, 10, '!', 0xE9})
        EXPECT_EQ(ExtraRoadKey(key), 0) << key;
    // The line end, ampersand, quotes and hash vanish without a blank in their place. The words
    // stay apart because the blank after the ampersand survives.
    EXPECT_EQ(FilterExtraRoadText("North Rd\r\n& \"Main\" St #2"), "North Rd Main St 2");
}

TEST(ExtraRoads, OkMarksTheFirstCouncilRoadOfTheEndText)
{
    // The first "[c]" of the end text, in either case, becomes "(C)"; later ones and those in the
    // beginning text stay. The end is stored trimmed and the beginning as typed, while the shown
    // text trims both and joins them with one blank, which is why two empty texts show as " ".
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        // begin, end, stored end, txtExtraRoads
        {"Depot Rd [c]", "North Rd [c] then Main St", "North Rd (C) then Main St",
         "Depot Rd [c] North Rd (C) then Main St"},
        {" a ", "[C] Lane [c] and [C] ", "(C) Lane [c] and [C]", "a (C) Lane [c] and [C]"},
        {"", "", "", " "},
    };
    for (const auto& [begin, end, stored, shown] : cases) {
        test::ResetStoreGlobals();
        EXPECT_EQ(AcceptExtraRoads(begin, end), shown) << end;
        EXPECT_EQ(gRouteHeader.ExtraRoadStart, begin);
        EXPECT_EQ(gRouteHeader.ExtraRoadEnd, stored);
    }
}

} // namespace
} // namespace orvex
