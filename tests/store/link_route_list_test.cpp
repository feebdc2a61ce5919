/*
 * Tests the HTML report that lists the routes or links of the database, from the sort key for
 * route numbers to the finished page and its opening in the browser. The fixture writes small
 * route and link files whose records are out of order, and a recording launcher takes the place of
 * the browser. A test asks for one ranking, then reads the page back from the temp folder, either
 * as short rows of number, name and count or line by line. Failures are covered too: a missing
 * database file ends without a page being opened, while a browser that does not start leaves the
 * page in place.
 */
#include "platform/system.h"
#include "store/database_fixture.h"
#include "store/link_route_list.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using Text = std::vector<std::string>;

TEST(PaddedRouteNumber, OrdersDigitsAndATrailingCapital)
{
    // Digits are filled up with zeros to six places so that comparing texts orders them as
    // numbers. A trailing capital is set aside first, so 12A becomes 000012 and A. A small letter
    // counts as one of the six places, which gives 00012a, and an empty number stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"7", "000007"},        {"12", "000012"},        {"12A", "000012A"},
        {"0012B", "000012B"},   {"101", "000101"},       {"12a", "00012a"},
        {"1234567", "1234567"}, {"123456Z", "0123456Z"}, {"", ""},
    };
    for (const auto& [number, padded] : cases) EXPECT_EQ(PaddedRouteNumber(number), padded) << number;
}

class LinkRouteList : public test::DatabaseTest {
protected:
    // The records are chosen for their order: numbers with and without a letter or leading zeros,
    // two routes with the same name "B road", and a "b road" that differs from it just in case.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        WriteLines(Db("KVR1.txt"), {"\"Route No\",\"Route Name\",\"No of Links\"", "\"101\",\"b road\",\"3\"",
                                    "\"12A\",\"B road\",\"2\"", "\"7\",\"Arlen <east>\",\"4\"",
                                    "\"12\",\"B road\",\"1\"", "\"0012B\",\"Corrin\",\"5\""});
        WriteLines(Db("KVL1.txt"), {"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                                    "\"102101\",\"Hollow Gully - Arlen\",\"H - A\",\"2\"",
                                    "\"101102\",\"Arlen - Hollow Gully\",\"A - H\",\"2\"",
                                    "\"007008\",\"Coach Creek - Dunmore\",\"C - D\",\"0\""});
    }
    // The rows of the page: number, name and count of each item.
    Text Rows() const
    {
        // Turns the page back into short texts by cutting away the cell tags. The opening tag with
        // its four blanks takes 23 characters when centred and 21 when left-aligned, and the
        // closing tag takes 5, hence the 28 and 26 taken off the length.
        const Text lines = Lines(Temp("LinkRouteList.html"));
        Text rows;
        // The bound adds to i instead of subtracting from the size, which is unsigned and would
        // wrap round for a page of fewer than four lines. A left-aligned second cell marks an
        // item; the heading and the total have it centred, so they are passed over.
        for (size_t i = 0; i + 4 < lines.size(); ++i)
            if (lines[i] == "<tr>" && lines[i + 2].rfind("    <td align=\"left\">", 0) == 0)
                rows.push_back(lines[i + 1].substr(23, lines[i + 1].size() - 28) + "|" +
                               lines[i + 2].substr(21, lines[i + 2].size() - 26) + "|" +
                               lines[i + 3].substr(23, lines[i + 3].size() - 28));
        return rows;
    }
    RecordingLauncher launcher;
};

TEST_F(LinkRouteList, RoutesByNumberOrderByThePaddedNumber)
{
    ASSERT_TRUE(WriteLinkRouteList(kRoutesByNumber));
    // The padded keys run 000007, 000012, 000012A, 000012B, 000101. A number comes before the same
    // number with a letter because the shorter text sorts first. The stored 0012B is shown here as
    // 12B.
    EXPECT_EQ(Rows(), (Text{"7|Arlen <east>|4", "12|B road|1", "12A|B road|2", "12B|Corrin|5", "101|b road|3"}));
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0], (Text{"xdg-open", Temp("LinkRouteList.html").string()}));
}

TEST_F(LinkRouteList, RoutesByNameOrderByCharacterCodesKeepingFileOrder)
{
    ASSERT_TRUE(WriteLinkRouteList(kRoutesByName));
    // Capitals have lower codes than small letters, so "b road" comes last, after Corrin. The two
    // "B road" records tie and stay as in the file, 12A before 12. In this ranking 0012B keeps its
    // zeros.
    EXPECT_EQ(Rows(), (Text{"7|Arlen <east>|4", "12A|B road|2", "12|B road|1", "0012B|Corrin|5", "101|b road|3"}));
}

TEST_F(LinkRouteList, LinksShowTheirNodesAndThePageIsLaidOutInFull)
{
    ASSERT_TRUE(WriteLinkRouteList(kLinksByNumber));
    const Text lines = Lines(Temp("LinkRouteList.html"));
    // The first five lines are the page header up to the body tag. They hold the program version
    // in the title, so that line is checked by a search and the exact comparison starts after
    // them.
    const Text body(lines.begin() + 5, lines.end());
    EXPECT_NE(lines[2].find("Link Report"), std::string::npos);
    // A link number is two three-digit nodes in a row, so 102101 is shown as 102 - 101. The file
    // holds the links in the reverse of this order, which shows that they really are sorted.
    EXPECT_EQ(body, (Text{
                        "<p align=\"center\"><center><strong><h3>",
                        "LINK DATABASE</h3></strong>",
                        "</center></p>",
                        "<center><table border=\"0\" width=\"95%\">",
                        "<tr>",
                        "    <td colspan=\"3\"><hr></td>",
                        "</tr>",
                        "<tr>",
                        "    <td align=\"center\">Link No.</td>",
                        "    <td align=\"center\">Link Name</td>",
                        "    <td align=\"center\">No.&nbsp;Plans</td>",
                        "</tr>",
                        "<tr>",
                        "    <td colspan=\"3\"><hr></td>",
                        "</tr>",
                        "<tr>",
                        "    <td align=\"center\">007 - 008</td>",
                        "    <td align=\"left\">Coach Creek - Dunmore</td>",
                        "    <td align=\"center\">0</td>",
                        "</tr>",
                        "<tr>",
                        "    <td align=\"center\">101 - 102</td>",
                        "    <td align=\"left\">Arlen - Hollow Gully</td>",
                        "    <td align=\"center\">2</td>",
                        "</tr>",
                        "<tr>",
                        "    <td align=\"center\">102 - 101</td>",
                        "    <td align=\"left\">Hollow Gully - Arlen</td>",
                        "    <td align=\"center\">2</td>",
                        "</tr>",
                        "<tr>",
                        "    <td colspan=\"3\"><hr></td>",
                        "</tr>",
                        "<tr>",
                        "    <td align=\"center\"> </td>",
                        "    <td align=\"center\">Total number of items in Database = 3</td>",
                        "</tr>",
                        "</table>",
                        "</center>",
                        "</body>",
                        "</html>",
                    }));
    EXPECT_EQ(Bytes(Temp("LinkRouteList.html")).find("\n\n"), std::string::npos);
}

TEST_F(LinkRouteList, AnEmptyDatabaseAndAMissingFile)
{
    // With just the heading line left there are no records, yet a page is still written and gives
    // a total of 0.
    WriteLines(Db("KVR1.txt"), {"\"Route No\",\"Route Name\",\"No of Links\""});
    ASSERT_TRUE(WriteLinkRouteList(kRoutesByName));
    const Text lines = Lines(Temp("LinkRouteList.html"));
    EXPECT_NE(lines[2].find("Route Report"), std::string::npos);
    EXPECT_EQ(lines[6], "ROUTE DATABASE:  Ranked by Name</h3></strong>");
    EXPECT_EQ(Rows(), Text{});
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "    <td align=\"center\">Total number of items in Database = 0</td>"),
        lines.end());

    std::filesystem::remove(Db("KVL1.txt"));
    ui.Answer(vbOK);
    // The ranking 5 is passed as a plain number. The box names the link file, which shows that
    // this value leads to the links and not to the routes.
    EXPECT_FALSE(WriteLinkRouteList(5));
    EXPECT_EQ(ui.MessageTexts().at(0), "Error in trying to open database file KVL1.txt (Link list)\r\n"
                                       "The file may not exist or it is being edited.");
    // The one launch is that of the empty route page above; the failed report must not open
    // anything.
    EXPECT_EQ(launcher.launches.size(), 1u);

    // A browser that does not start is named with the page, which stays written.
    launcher.succeed = false;
    // The page is complete before the browser is started, so the result is still true and the
    // failed start shows up just as a box. The last argument of the last launch is the path of the
    // page, which the box has to name.
    ui.Answer(vbOK);
    EXPECT_TRUE(WriteLinkRouteList(kRoutesByNumber));
    EXPECT_NE(ui.MessageTexts().back().find("could not show the file\r\n" + launcher.launches.back().back() + "\r\n"),
              std::string::npos);
}

} // namespace
} // namespace orvex
