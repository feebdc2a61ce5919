/*
 * Exercises the sorting, reading, accepting and deleting of the standard link and route lists. The
 * sort tests work on rows in memory, while the NetworkListTest cases write small database files,
 * call the list functions and then check the returned rows, the shared route globals and the
 * files. Links in gRouteLinks are counted from 1 up to gRouteHeader.NumLinks, so element 0 is a
 * placeholder. A reply must be queued with ui.Answer before the call that shows the message, and
 * the messages shown are checked afterwards.
 */
#include "network/link_list.h"
#include "network/route_list.h"
#include "store/database_fixture.h"

#include <gtest/gtest.h>

namespace orvex::test {
namespace {

// Reduces rows to their numbers so that one expectation checks both order and length; a blank row
// stays visible as "".
std::vector<std::string> RouteNumbers(const std::vector<RouteListRow>& rows)
{
    std::vector<std::string> numbers;
    for (const RouteListRow& row : rows) numbers.push_back(row.number);
    return numbers;
}

TEST(RouteListSortTest, ByNumberPadsToSevenAndIgnoresCase)
{
    // The digits are padded to seven and a letter after them is not counted, so "12A" gives eight
    // characters. An empty number keeps an empty key instead of seven zeros.
    EXPECT_EQ(RouteNumberSortKey("9"), "0000009");
    EXPECT_EQ(RouteNumberSortKey("12A"), "0000012A");
    EXPECT_EQ(RouteNumberSortKey("123456"), "0123456");
    EXPECT_EQ(RouteNumberSortKey("1234567"), "1234567");
    EXPECT_EQ(RouteNumberSortKey(""), "");

    std::vector<RouteListRow> rows = {{"100", "a", "1"}, {"", "", ""},     {" 13 ", "b", "1"}, {"12a", "c", "1"},
                                      {"9", "d", "1"},   {"12", "e", "1"}, {"12A", "f", "1"},  {"1234567", "g", "1"}};
    SortRoutesByNumber(rows);
    // "0000012" is a prefix of "0000012A", which puts 12 before 12a and 12A, and all three come
    // before "0000013". The blank row goes last although its empty key would compare lowest. " 13
    // " comes back trimmed, so the sort also changes the stored number.
    EXPECT_EQ(RouteNumbers(rows), (std::vector<std::string>{"9", "12", "12a", "12A", "13", "100", "1234567", ""}));
    EXPECT_EQ(rows[2].name, "c"); // equal keys keep their order
    EXPECT_EQ(rows[3].name, "f");
}

TEST(RouteListSortTest, ByNameCapitalsFirstAndStable)
{
    std::vector<RouteListRow> rows = {
        {"1", "beta", ""}, {"2", " Zulu ", ""}, {"", "", ""}, {"3", "Alpha", ""}, {"4", "beta", ""}};
    SortRoutesByName(rows);
    // Character codes decide here: 'Z' is 90 and 'b' is 98, so Zulu precedes beta. The two beta
    // rows keep the order 1, 4, and the blank row again goes last.
    EXPECT_EQ(RouteNumbers(rows), (std::vector<std::string>{"3", "2", "1", "4", ""}));
    EXPECT_EQ(rows[1].name, "Zulu");
}

TEST(LinkListSortTest, CapitalsByCharacterCodesStable)
{
    // abc001 and ABC001 compare equal once capitalised, so the x row must stay ahead of the y row;
    // digits sort before letters.
    std::vector<LinkListRow> rows = {
        {"abc001", "x", "", "1"}, {"001002", "Main", "", "0"}, {"ABC001", "y", "", "2"}, {"Z01002", "main", "", "3"}};
    std::vector<int> seen;
    // The callback has no captures, so the vector reaches it through the untyped context pointer.
    // For four rows it reports 2, 3 and 4: row numbers count from 1 and the first gets no report.
    SortLinks(
        rows, 0, [](int row, void* c) { static_cast<std::vector<int>*>(c)->push_back(row); }, &seen);
    EXPECT_EQ(rows[0][0], "001002");
    EXPECT_EQ(rows[1][1], "x");
    EXPECT_EQ(rows[2][1], "y");
    EXPECT_EQ(rows[3][0], "Z01002");
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4}));
    // Column 1 holds the link name. Main and main tie, so their order from the sort above is kept.
    SortLinks(rows, 1);
    EXPECT_EQ(rows[0][1], "Main");
    EXPECT_EQ(rows[1][1], "main");
    std::vector<LinkListRow> none;
    // There is nothing to compare afterwards; the call just has to return on an empty list.
    SortLinks(none, 0);
}

class NetworkListTest : public DatabaseTest {};

TEST_F(NetworkListTest, ListFilesHeaderOnlyEmptyAndMalformed)
{
    WriteLines(Db("KVR1.txt"), {"\"Route No\",\"Route Name\",\"No of Links\""});
    RouteListTable routes = ReadRouteList();
    EXPECT_EQ(routes.heading, (RouteListRow{"Route No", "Route Name", "No of Links"}));
    // A route file with only its heading still yields one blank row, the row that can be accepted
    // to get an empty route.
    EXPECT_EQ(routes.rows, (std::vector<RouteListRow>{{}}));

    WriteLines(Db("KVL1.txt"), {"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\""});
    // The link list differs from the route list: a heading alone gives no rows, but a completely
    // empty file gives one blank row.
    EXPECT_TRUE(ReadLinkList().empty());
    TempInstall::Write(Db("KVL1.txt"), "");
    EXPECT_EQ(ReadLinkList(), (std::vector<LinkListRow>{LinkListRow{}}));
    TempInstall::Write(Db("KVR1.txt"), "");
    routes = ReadRouteList();
    EXPECT_EQ(routes.heading, RouteListRow{});
    EXPECT_EQ(routes.rows.size(), 1u);

    // The quote before unfinished is not closed, so the read fails with a single message naming
    // the file and returns no rows.
    TempInstall::Write(Db("KVL1.txt"), "\"Link No\",\"Name\",\"Abbrev\",\"N\"\r\n\"100200\",\"unfinished\r\n");
    ui.Answer(vbOK);
    EXPECT_TRUE(ReadLinkList().empty());
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_NE(ui.Shown()[0].text.find("KVL1.txt"), std::string::npos);
}

// The demo's route 14 with its number of links damaged: the list leaves it out and names
// its line, where its leading digits would have put one of its eight links on the job's
// route as the whole route.
TEST_F(NetworkListTest, ARouteWhoseNumberOfLinksIsNotANumberIsLeftOutAndNamed)
{
    for (const char* file : {"KVR1.txt", "KVR2.txt", "KVL1.txt", "KVL2.txt"})
        std::filesystem::copy_file(std::filesystem::path(ORVEX_DATA) / "Database" / file, Db(file),
                                   std::filesystem::copy_options::overwrite_existing);
    const std::string shipped = TempInstall::Read(Db("KVR1.txt"));
    const std::string route14 = R"("14","Kerrin Highway A14: Arlen - Blackwood","8")";
    // Guards the replacements below: if the text were not found, replace would get npos as its
    // position and throw.
    ASSERT_NE(shipped.find(route14), std::string::npos);

    // As shipped: eight links.
    RouteListTable table = ReadRouteList();
    ASSERT_FALSE(table.rows.empty());
    EXPECT_EQ(table.rows.front(), (RouteListRow{"14", "Kerrin Highway A14: Arlen - Blackwood", "8"}));
    // With this flag off the accepted route replaces the current one, so the count of 8 belongs to
    // route 14 alone.
    gShowSelectedSection = false;
    RouteListOk(table.rows.front());
    EXPECT_EQ(gRouteHeader.NumLinks, 8);
    EXPECT_EQ(gRouteLinks[8].LinkNumber, "108109");

    for (const char* count : {"1x8", "8O", "8,0", "l", "8 links"}) {
        // Each round starts from the shipped text, so one damaged count does not carry over and
        // route14 can be found again.
        std::string text = shipped;
        text.replace(text.find(route14), route14.size(),
                     std::string(R"("14","Kerrin Highway A14: Arlen - Blackwood",")") + count + "\"");
        TempInstall::Write(Db("KVR1.txt"), text);
        ui.Clear();
        ui.Answer(vbOK);
        table = ReadRouteList();
        // The other routes survive the damaged line, and the blank row still closes the list.
        EXPECT_EQ(RouteNumbers(table.rows), (std::vector<std::string>{"14A", "31", "208", ""})) << count;
        EXPECT_EQ(ui.MessageTexts(),
                  std::vector<std::string>{"Error in reading database file KVR1.txt (Standard route list)\r\nThe file "
                                           "may be corrupted.\r\nThese routes are not listed:\r\n    Line 2: route "
                                           "14, number of links \"" +
                                           std::string(count) + "\" is not a number."})
            << count;
    }
    // As another system may write it: blanks around and a point.
    std::string text = shipped;
    text.replace(text.find(route14), route14.size(), R"("14","Kerrin Highway A14: Arlen - Blackwood"," 8.0 ")");
    TempInstall::Write(Db("KVR1.txt"), text);
    // The messages of the loop above would otherwise still be there and fail the check that
    // nothing is shown.
    ui.Clear();
    table = ReadRouteList();
    EXPECT_TRUE(ui.Shown().empty());
    gShowSelectedSection = false;
    RouteListOk(table.rows.front());
    EXPECT_EQ(gRouteHeader.NumLinks, 8);
}

TEST_F(NetworkListTest, LinkOkAppendsSectionsWithFreshElements)
{
    WriteSampleNetwork();
    // Stale elements beyond the route (as Insert Section leaves them) lend nothing.
    gRouteLinks.assign(3, RouteLink{"999999", "Stale", "St", 9, "X", "Stale", 5, true});
    gRouteLinks[0] = RouteLink{};
    gRouteHeader.NumLinks = 0;
    LinkListOk({"100200", "Ann - Bea", "A - B", "2"});
    LinkListOk({"123456", "Nowhere", "N", "0"});
    LinkListOk({"600700", "Fay - Gus", "F - G", "1"});
    ASSERT_EQ(gRouteHeader.NumLinks, 3);
    EXPECT_EQ(gRouteLinks[1].SectionRouteNumber, "L100200");
    EXPECT_EQ(gRouteLinks[1].SectionNumber, 1);
    EXPECT_EQ(gRouteLinks[1].NumStructures, 2);
    EXPECT_EQ(gRouteLinks[2].SectionNumber, 2);
    // Neither the name in the passed row, Nowhere, nor the old Stale is left in the element, and
    // its Included mark is off although the stale one was on.
    EXPECT_EQ(gRouteLinks[2].FullName, "");
    EXPECT_EQ(gRouteLinks[2].NumStructures, 0);
    EXPECT_FALSE(gRouteLinks[2].Included);
    EXPECT_EQ(gRouteLinks[3].SectionRouteNumber, "L600700");
    EXPECT_EQ(gRouteLinks[3].SectionRouteName, "Fay - Gus");
    EXPECT_EQ(gRouteLinks[3].SectionNumber, 3);
    EXPECT_EQ(gLinkPlans(3, 1), "S7");
    // One reload per accepted link, counting the one that ended up without a name or structures.
    EXPECT_EQ(std::count(jobForm.calls.begin(), jobForm.calls.end(), "LoadRouteData"), 3);
}

TEST_F(NetworkListTest, LinkOkInEditorModeHandsLinkToBuilder)
{
    WriteSampleNetwork();
    struct Builder : LinkBuilderHooks {
        int taken = 0;
        void TakeLink() override { ++taken; }
    } builder;
    // The registered pointer refers to a local object, so it has to be cleared before the test
    // ends.
    RegisterLinkBuilder(&builder);
    gLinkEditorMode = true;
    gRouteHeader.NumLinks = 2;
    gRouteLinks.assign(3, RouteLink{"600700", "Fay", "F", 1, "R", "R", 1, true});
    LinkListOk({"100200", "Ann - Bea", "A - B", "2"});
    RegisterLinkBuilder(nullptr);
    EXPECT_EQ(builder.taken, 1);
    // In editor mode the accepted link replaces what was there: two links become one, and the
    // builder is told once.
    EXPECT_EQ(gRouteHeader.NumLinks, 1);
    EXPECT_EQ(gRouteLinks[1].FullName, "Ann - Bea");
    EXPECT_EQ(gLinkPlans(1, 1), "S1");
    EXPECT_EQ(gLinkPlans(1, 2), "S2");
}

TEST_F(NetworkListTest, RouteOkReplacesOrAppendsAndPointsTheGridAtTheLastRow)
{
    WriteSampleNetwork();
    WriteLines(Db("KVR2.txt"),
               {"\"Route No\",\"Position\",\"Link No\"", "\"R5\",\"1\",\"100200\"", "\"R5\",\"2\",\"200300\""});
    gShowSelectedSection = false;
    // The flag is off, so R5 replaces the sample route; its links come from KVR2.txt in order of
    // position.
    RouteListOk({"R5", "Ann - Cal", "2"});
    ASSERT_EQ(gRouteHeader.NumLinks, 2);
    EXPECT_EQ(gRouteHeader.RouteNumber, "R5");
    EXPECT_EQ(gRouteHeader.RouteName, "Ann - Cal");
    EXPECT_EQ(gRouteLinks[2].LinkNumber, "200300");
    EXPECT_EQ(gRouteGridCol, 0);
    EXPECT_EQ(jobForm.calls.back(), "UpdateDisplay");

    // Appended as a new section; gShowSelectedSection is cleared afterwards.
    gShowSelectedSection = true;
    RouteListOk({"R5", "Ann - Cal", "2"});
    // The same two links are added behind the first two, making links 3 and 4 section 2.
    ASSERT_EQ(gRouteHeader.NumLinks, 4);
    EXPECT_EQ(gRouteLinks[3].SectionNumber, 2);
    EXPECT_EQ(gRouteLinks[4].SectionRouteName, "Ann - Cal");
    EXPECT_FALSE(gShowSelectedSection);

    // In route editing the list always replaces the route.
    gEditStdRouteMode = true;
    gShowSelectedSection = true;
    RouteListOk({"R5", "Ann - Cal", "2"});
    // The append flag is set, yet the count drops from 4 to 2 because route editing takes
    // precedence.
    EXPECT_EQ(gRouteHeader.NumLinks, 2);

    // The empty row: an empty route.
    gEditStdRouteMode = false;
    RouteListOk({"", "", ""});
    EXPECT_EQ(gRouteHeader.NumLinks, 0);
}

TEST_F(NetworkListTest, DeletesRefusedWithoutRightsLeaveFiles)
{
    WriteSampleNetwork();
    const auto before = Snapshot();
    gAdminUserName = "boss";
    ui.Answer(vbOK);
    EXPECT_FALSE(LinkListDelete({"100200", "", "", ""}));
    ui.Answer(vbOK);
    EXPECT_FALSE(RouteListDelete({"R5", "", ""}));
    // Comparing snapshots shows that both refusals came before any change to the files.
    EXPECT_EQ(Snapshot(), before);
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[0].title, "ORVEX:  Unauthorised Edit Privileges");
    EXPECT_EQ(ui.Shown()[0].text, "You are not authorised to make changes to the structure database!\r\n"
                                  "Please see your Database Administrator (UserName = boss)");
    EXPECT_EQ(ui.Shown()[1].title, "WARNING! Unauthorised Edit Privileges");
}

TEST_F(NetworkListTest, DeletesWithRights)
{
    WriteSampleNetwork();
    // DEFABC is ABCDEF with its two node codes swapped, that is, its reverse link. Deleting one
    // must remove both, leaving 600700 alone.
    WriteLines(Db("KVL1.txt"),
               {"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"", "\"ABCDEF\",\"Fwd\",\"F\",\"0\"",
                "\"DEFABC\",\"Back\",\"B\",\"0\"", "\"600700\",\"Fay - Gus\",\"F - G\",\"1\""});
    gEditPrivilege = true;
    ui.Answer(vbNo);
    EXPECT_FALSE(LinkListDelete({"ABCDEF", "", "", ""}));
    ui.Answer(vbYes);
    EXPECT_TRUE(LinkListDelete({"ABCDEF", "", "", ""}));
    EXPECT_EQ(ui.Shown()[1].text, "Are you sure you want to delete link ABCDEF");
    const std::vector<LinkListRow> left = ReadLinkList();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0][0], "600700");

    // A link that routes use: the question names them, the standard routes and the saved
    // applications whose routes name the link or its reverse link; nothing else changes.
    WriteLines(Db("KVR2.txt"), {"\"Route No\",\"Position\",\"Link No\"", "\"R5\",\"1\",\"600700\"",
                                "\"R5\",\"2\",\"700800\"", "\"R6\",\"1\",\"100200\"", "\"R7\",\"1\",\"700600\""});
    WriteLines(App("kvr2.txt"),
               {"\"KV7\",\"NA\",\"1\",\"700600\",\"R7\",\"False\"", "\"KV8\",\"NA\",\"1\",\"100200\",\"R6\",\"True\""});
    const auto before = Snapshot();
    ui.Answer(vbNo);
    EXPECT_FALSE(LinkListDelete({"600700", "", "", ""}));
    EXPECT_EQ(ui.Shown().back().text, "Are you sure you want to delete link 600700\r\n\r\n"
                                      "The link or its reverse link is on these routes:\r\n"
                                      "    standard routes R5, R7\r\n    saved application KV7\r\n"
                                      "Once it is deleted, their structures there cannot be assessed until the link "
                                      "is rebuilt or the routes are changed.");
    EXPECT_EQ(Snapshot(), before);
    ui.Answer(vbYes);
    EXPECT_TRUE(LinkListDelete({"600700", "", "", ""}));
    EXPECT_TRUE(ReadLinkList().empty());

    WriteLines(Db("KVR2.txt"), {"\"Route No\",\"Position\",\"Link No\"", "\"R5\",\"1\",\"100200\""});
    // Deleting a route is confirmed with OK or Cancel, unlike the Yes or No asked for a link.
    ui.Answer(vbCancel);
    EXPECT_FALSE(RouteListDelete({"R5", "", ""}));
    ui.Answer(vbOK);
    EXPECT_TRUE(RouteListDelete({" R5 ", "", ""}));
    EXPECT_EQ(ReadRouteList().rows.size(), 1u); // both R5 and r5 went: numbers compare without case
}

// The dummy link of the extra structures is deleted as any link, but a standard route saved
// with it is read without it: the question names only the saved applications that carry it.
TEST_F(NetworkListTest, DeletingTheDummyLinkNamesNoStandardRoute)
{
    WriteSampleNetwork();
    WriteLines(Db("KVL1.txt"), {"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                                "\"XXXYYY\",\"Extra\",\"E\",\"0\"", "\"YYYXXX\",\"Extra\",\"E\",\"0\""});
    WriteLines(Db("KVR2.txt"),
               {"\"Route No\",\"Position\",\"Link No\"", "\"R5\",\"1\",\"100200\"", "\"R5\",\"2\",\"XXXYYY\""});
    // The saved application holds XXXYYY while the deletion asks for YYYXXX, so KV7 is found
    // through the reverse link.
    WriteLines(App("kvr2.txt"), {"\"KV7\",\"NA\",\"2\",\"XXXYYY\",\"LXXXYYY\",\"True\""});
    gEditPrivilege = true;
    ui.Answer(vbNo);
    EXPECT_FALSE(LinkListDelete({"YYYXXX", "", "", ""}));
    // The whole text is compared, so a line naming standard route R5 would fail the test.
    EXPECT_EQ(ui.MessageTexts().back(), "Are you sure you want to delete link YYYXXX\r\n\r\n"
                                        "The link or its reverse link is on these routes:\r\n"
                                        "    saved application KV7\r\n"
                                        "Once it is deleted, their structures there cannot be assessed until the link "
                                        "is rebuilt or the routes are changed.");
}

} // namespace
} // namespace orvex::test
