/*
 * Exercises the saving and deleting of links and routes by comparing the database files, line by
 * line or byte for byte, with what each call should leave. Tests built on the fixture start from
 * the same four small files, queue the answers to message boxes before the call that shows them,
 * and then look at the return value, the boxes and the files. Link data goes in as arguments,
 * while route data goes in through the globals gRouteHeader and gRouteLinks, which a test must
 * fill before saving. Where a call is refused or fails, a snapshot taken beforehand must equal one
 * taken afterwards.
 */
#include "store/database_fixture.h"
#include "store/links.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/wait.h>
#include <unistd.h>

namespace orvex {
namespace {

using test::DatabaseTest;
using Text = std::vector<std::string>;

// Both numbers are rewritten in place to at most three characters. " 45 " is trimmed and padded to
// "045", "12345" is cut to "123", and "0123" loses its leading zero rather than its last digit. An
// empty number stays empty and does not count as equal to "009".
TEST(CheckNodeNumbers, PadsCutsAndRefusesEqualNodes)
{
    struct Case {
        const char* start;
        const char* end;
        const char* startAfter;
        const char* endAfter;
    };
    const Case cases[] = {
        {"7", "12", "007", "012"}, {" 45 ", "0123", "045", "123"}, {"12345", "A1B2", "123", "A1B"},
        {"", "9", "", "009"},      {"100", "0200", "100", "200"},
    };
    for (const Case& c : cases) {
        ScriptedUi ui;
        std::string start = c.start, end = c.end;
        // Starts as the opposite of the expected result, so the check passes only if the call sets
        // it; the loop below does the same with true.
        bool ok = false;
        CheckNodeNumbers(start, end, ok);
        EXPECT_EQ(start, c.startAfter) << c.start;
        EXPECT_EQ(end, c.endAfter) << c.end;
        EXPECT_TRUE(ok) << c.start << " " << c.end;
    }

    // Equality is judged after the rewriting and without regard to letter case. "00012" and "1"
    // have to meet at "001", so leading zeros are not all stripped: that would give "012" against
    // "001" and no error.
    const std::pair<const char*, const char*> same[] = {{"abc", "ABC"}, {"00012", "1"}, {"7", "007"}};
    for (const auto& [a, b] : same) {
        ScriptedUi ui;
        ui.Answer(vbOK);
        std::string start = a, end = b;
        bool ok = true;
        CheckNodeNumbers(start, end, ok);
        EXPECT_FALSE(ok) << a << " " << b;
        // Asserted rather than expected, because the lines below index the first box and would
        // read past the end if none had been shown.
        ASSERT_EQ(ui.Shown().size(), 1u);
        EXPECT_EQ(ui.Shown()[0].text, "ERROR! Start and end nodes are the same.  Correct one or the other.");
        EXPECT_EQ(ui.Shown()[0].title, "ORVEX: Node number error");
        EXPECT_EQ(ui.Shown()[0].style, vbExclamation + vbOKOnly);
    }
}

// The files work in pairs: KVL1.txt has one record per link with its number of structures, and
// KVL2.txt one record per structure with its position; KVR1.txt and KVR2.txt do the same for
// routes and their links. The counts and the detail records written here agree, and the line
// counts expected in the tests depend on them.
class LinkFiles : public DatabaseTest {
protected:
    void SetUp() override
    {
        // An override replaces the base set-up, so it has to be called explicitly, and before the
        // files are written.
        DatabaseTest::SetUp();
        // 001002 and 002001 are each other's reverse: the two three-character node numbers change
        // places. 002003 has no reverse here, so it shows what must survive.
        WriteLines(Db("KVL1.txt"),
                   {"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                    "\"001002\",\"Alpha - Beta\",\"A - B\",\"2\"", "\"002001\",\"Beta - Alpha\",\"B - A\",\"2\"",
                    "\"002003\",\"Beta - Gamma\",\"B - G\",\"1\""});
        WriteLines(Db("KVL2.txt"), {"\"Link No\",\"Position\",\"Structure No\"", "\"001002\",\"1\",\"1021\"",
                                    "\"001002\",\"2\",\"8201\"", "\"002001\",\"1\",\"8201\"",
                                    "\"002001\",\"2\",\"1021\"", "\"002003\",\"1\",\"5001\""});
        WriteLines(Db("KVR1.txt"), {"\"Route No\",\"Route Name\",\"No of Links\"", "\"12A\",\"Old road\",\"1\"",
                                    "\"7\",\"Seven\",\"1\""});
        WriteLines(Db("KVR2.txt"),
                   {"\"Route No\",\"Position\",\"Link No\"", "\"12A\",\"1\",\"001002\"", "\"7\",\"1\",\"002003\""});
    }
    // The structure numbers are passed to the save separately, in a list whose element 0 is
    // unused, so a count of n goes with a list of n + 1 elements.
    static RouteLink Link(const std::string& number, const std::string& name, const std::string& abbrev, int16_t n)
    {
        RouteLink link;
        link.LinkNumber = number;
        link.FullName = name;
        link.AbbrevName = abbrev;
        link.NumStructures = n;
        return link;
    }
};

TEST_F(LinkFiles, DeletingALinkWithTwoPassesRemovesItsReverseAndKeepsTheRestAsTheyStand)
{
    // A bare header field stays bare: every record kept stands as it was written.
    WriteLines(Db("KVL1.txt"),
               {"Link No,\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                "\"001002\",\"Alpha - Beta\",\"A - B\",\"2\"", "\"002001\",\"Beta - Alpha\",\"B - A\",\"2\"",
                "\"002003\",\"Beta - Gamma\",\"B - G\",\"1\""});
    // The second pass swaps the nodes, so 002001 goes as well, from both files.
    EXPECT_TRUE(DeleteLinkRecords("001002", 2));
    EXPECT_EQ(Lines(Db("KVL1.txt")), (Text{"Link No,\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                                           "\"002003\",\"Beta - Gamma\",\"B - G\",\"1\""}));
    EXPECT_EQ(Lines(Db("KVL2.txt")), (Text{"\"Link No\",\"Position\",\"Structure No\"", "\"002003\",\"1\",\"5001\""}));

    // One pass, in another letter case: the reverse link stays.
    WriteLines(Db("KVL1.txt"),
               {"\"Link No\",\"a\",\"b\",\"c\"", "\"00A00B\",\"x\",\"y\",\"0\"", "\"00B00A\",\"y\",\"x\",\"0\""});
    // Small letters must find the record written in capitals. With a pass count of 1, 00B00A stays
    // although it is the reverse.
    EXPECT_TRUE(DeleteLinkRecords("00a00b", 1));
    EXPECT_EQ(Lines(Db("KVL1.txt")), (Text{"\"Link No\",\"a\",\"b\",\"c\"", "\"00B00A\",\"y\",\"x\",\"0\""}));
}

TEST_F(LinkFiles, SavingANewLinkAppendsItsRecords)
{
    // Comparing bytes rather than lines also proves that the existing records are untouched and
    // that the new ones end in a carriage return and line feed.
    const std::string before1 = Bytes(Db("KVL1.txt")), before2 = Bytes(Db("KVL2.txt"));
    bool saved = false;
    int ask = 1;
    EXPECT_TRUE(SaveLinkData(Link("003004", "Gamma - Delta", "G - D", 3), {"", "6001", "6002", "6003"}, saved, ask));
    EXPECT_TRUE(saved);
    // The number is new, so there is nothing to ask about and the flag keeps its value.
    EXPECT_EQ(ask, 1);
    EXPECT_EQ(Bytes(Db("KVL1.txt")), before1 + "\"003004\",\"Gamma - Delta\",\"G - D\",\"3\"\r\n");
    EXPECT_EQ(Bytes(Db("KVL2.txt")),
              before2 + "\"003004\",\"1\",\"6001\"\r\n\"003004\",\"2\",\"6002\"\r\n\"003004\",\"3\",\"6003\"\r\n");

    // No structures: a list record and none of the structures.
    saved = false;
    EXPECT_TRUE(SaveLinkData(Link("005006", "E - F", "E - F", 0), {""}, saved, ask));
    EXPECT_EQ(Lines(Db("KVL1.txt")).back(), "\"005006\",\"E - F\",\"E - F\",\"0\"");
    EXPECT_EQ(Lines(Db("KVL2.txt")).back(), "\"003004\",\"3\",\"6003\"");
}

// The flag `ask` goes in and comes back: 1 puts the question and a "No" turns it to 0, while 2
// overwrites without asking.
TEST_F(LinkFiles, OverwritingALinkAsksOnlyWhenToldAndMovesItToTheEnd)
{
    const auto before = Snapshot();
    bool saved = false;
    int ask = 1;
    ui.Answer(vbNo);
    EXPECT_FALSE(SaveLinkData(Link("001002", "new", "n", 1), {"", "9999"}, saved, ask));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, "This Link already exists.  Do you wish to overwrite it?");
    EXPECT_EQ(ui.Shown()[0].style, vbQuestion + vbYesNo);
    EXPECT_EQ(ask, 0);
    EXPECT_FALSE(saved);
    EXPECT_EQ(Snapshot(), before);

    ask = 1;
    ui.Answer(vbYes);
    EXPECT_TRUE(SaveLinkData(Link("001002", "Alpha - Beta (new)", "A - B", 1), {"", "9999"}, saved, ask));
    EXPECT_TRUE(saved);
    // Overwriting removes the old records and appends the new ones, so 001002 moves from first to
    // last, and its two structure records become one.
    EXPECT_EQ(Lines(Db("KVL1.txt")),
              (Text{"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                    "\"002001\",\"Beta - Alpha\",\"B - A\",\"2\"", "\"002003\",\"Beta - Gamma\",\"B - G\",\"1\"",
                    "\"001002\",\"Alpha - Beta (new)\",\"A - B\",\"1\""}));
    EXPECT_EQ(Lines(Db("KVL2.txt")),
              (Text{"\"Link No\",\"Position\",\"Structure No\"", "\"002001\",\"1\",\"8201\"",
                    "\"002001\",\"2\",\"1021\"", "\"002003\",\"1\",\"5001\"", "\"001002\",\"1\",\"9999\""}));

    // The reverse link is then replaced without a question, and `saved` is not touched.
    saved = false;
    ask = 2;
    EXPECT_TRUE(SaveLinkData(Link("002001", "Beta - Alpha (new)", "B - A", 1), {"", "9999"}, saved, ask));
    EXPECT_FALSE(saved);
    // The total is still the two questions from the earlier saves, so this save showed no box.
    EXPECT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(Lines(Db("KVL1.txt")).back(), "\"002001\",\"Beta - Alpha (new)\",\"B - A\",\"1\"");
    // The heading and one structure each for 002003, 001002 and 002001: the two old records of
    // 002001 have gone.
    EXPECT_EQ(Lines(Db("KVL2.txt")).size(), 4u);
}

TEST_F(LinkFiles, AWriteFailureLeavesBothFilesAsTheyWereAndNamesTheFile)
{
    const auto before = Snapshot();
    // KVL1.txt is replaced first, then KVL2.txt fails: KVL1.txt must be put back.
    SetWriteFault([](const std::filesystem::path& p) { return p.filename() == "KVL2.txt"; });
    bool saved = false;
    int ask = 1;
    // The first answer accepts the overwrite and the second closes the error box, which is why the
    // error is looked for at index 1.
    ui.Answer(vbYes).Answer(vbOK);
    EXPECT_FALSE(SaveLinkData(Link("001002", "x", "y", 1), {"", "1"}, saved, ask));
    EXPECT_FALSE(saved);
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_NE(ui.Shown()[1].text.find("Error in writing database file KVL2.txt"), std::string::npos)
        << ui.Shown()[1].text;
    EXPECT_EQ(Snapshot(), before);

    // A failure while the new content is written, for every file of the route database.
    SetWriteFault(
        [](const std::filesystem::path& p) { return p.filename().string().find("KVR1") != std::string::npos; });
    ui.Answer(vbOK);
    EXPECT_FALSE(DeleteRouteRecords("7"));
    EXPECT_NE(ui.Shown().back().text.find("KVR1.txt"), std::string::npos);
    EXPECT_EQ(Snapshot(), before);
}

// A colleague's file that this user may not read is named with the real reason, not
// as a file that may be missing.
TEST_F(LinkFiles, AFileThisUserMayNotReadIsReportedAsSuch)
{
    // The whole message is compared, so the wording for a missing file cannot pass for a refused
    // one.
    const std::string denied = "Error in trying to open database file KVL2.txt (Structures of the links)\r\n"
                               "Permission to read the file was denied: " +
                               Db("KVL2.txt").string();
    // As another user than the owner, where the tests may take one.
    std::filesystem::permissions(install.root, std::filesystem::perms::owner_all | std::filesystem::perms::others_exec |
                                                   std::filesystem::perms::group_exec);
    // Only the owner keeps any right to this file, while the folder above it can still be passed
    // through by others, so the refusal comes from the file itself.
    std::filesystem::permissions(Db("KVL2.txt"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // Giving up root cannot be undone within a process, so a child does it and the tests keep
    // their rights. The child's memory is separate, so its text comes back through the pipe.
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // Stays as it is if the read succeeds, which then fails the comparison at the end.
        std::string said = "(read)";
        // The group has to change first: once the user id is no longer root, setgid would be
        // refused.
        if (geteuid() != 0 || setgid(65534) != 0 || setuid(65534) != 0) said = "(no other user)";
        else try {
                (void)ReadStoreBytes(LinkPlanFile());
            } catch (const DatabaseFileError& e) {
                said = e.what();
            }
        (void)!write(pipeEnds[1], said.data(), said.size());
        // Leaves without running exit handlers or flushing output buffers copied from the parent,
        // which would otherwise repeat the test program's own ending.
        _exit(0);
    }
    // The parent's copy of the write end must be closed, or the read loop would never see the end
    // of the data.
    close(pipeEnds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    // Collects the finished child so that it does not remain as a zombie.
    waitpid(child, nullptr, 0);
    if (said == "(no other user)") GTEST_SKIP() << "no other user to read as";
    EXPECT_EQ(said, denied);
}

TEST_F(LinkFiles, AMissingFileIsReportedAndNothingIsWritten)
{
    // Removed before the snapshot, so the comparison also proves that the file is not created
    // again. The link has no structures, yet the save still needs KVL2.txt and must not add to
    // KVL1.txt alone.
    std::filesystem::remove(Db("KVL2.txt"));
    const auto before = Snapshot();
    ui.Answer(vbOK);
    bool saved = false;
    int ask = 1;
    EXPECT_FALSE(SaveLinkData(Link("009010", "x", "y", 0), {""}, saved, ask));
    EXPECT_EQ(ui.Shown().back().text, "Error in trying to open database file KVL2.txt (Structures of the links)\r\n"
                                      "The file may not exist or it is being edited.");
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(LinkFiles, SavingTheJobRouteKeepsItsIncludedLinksOnly)
{
    gRouteHeader.RouteNumber = " 31 ";
    gRouteHeader.RouteName = " Tallow Creek Road ";
    gRouteHeader.NumLinks = 5;
    gRouteLinks.assign(6, RouteLink{});
    const char* numbers[] = {"", "101102", "102103", "103104", "104105", "105106"};
    for (int i = 1; i <= 5; ++i) {
        gRouteLinks[i].LinkNumber = numbers[i];
        // Links 1 and 4 are left out, so 102103, 103104 and 105106 are saved at positions 1 to 3,
        // without gaps, and the list record says 3 although NumLinks is 5.
        gRouteLinks[i].Included = i != 1 && i != 4;
    }
    const std::string before2 = Bytes(Db("KVR2.txt"));
    ui.Answer(vbOK);
    EXPECT_TRUE(SaveRouteData());
    EXPECT_EQ(ui.Shown()[0].text, "Route data has been saved!\r\n\r\nNOTE: You must first click  <Begin a New "
                                  "Application>\r\non the Job ID tab if you wish to process a KV job now.");
    EXPECT_EQ(Lines(Db("KVR1.txt")).back(), "\"31\",\"Tallow Creek Road\",\"3\"");
    EXPECT_EQ(Bytes(Db("KVR2.txt")),
              before2 + "\"31\",\"1\",\"102103\"\r\n\"31\",\"2\",\"103104\"\r\n\"31\",\"3\",\"105106\"\r\n");
}

// The dummy link of the extra structures never becomes a link of a standard route: the
// save leaves it out wherever it stands, says so, and counts the real links only.
TEST_F(LinkFiles, TheDummyLinkOfTheExtraStructuresIsLeftOutOfTheSave)
{
    const std::string leftOut =
        "Route data has been saved!\r\nThe dummy link XXXYYY of the extra structures has been left out of the "
        "standard route: a job adds its own extra structures with \"Add extra structures ..\" on the Analysis "
        "Options tab.\r\n\r\nNOTE: You must first click  <Begin a New Application>\r\non the Job ID tab if you "
        "wish to process a KV job now.";
    const struct {
        const char* name;
        std::vector<const char*> links;
    } cases[] = {
        {"last", {"001002", "002003", "XXXYYY"}},
        {"reversed", {"001002", "002003", "YYYXXX"}},
        {"small letters", {"001002", "002003", "xxxyyy"}},
        {"between the links", {"001002", "XXXYYY", "002003"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written afresh in each round; otherwise route 31 from the round before
        // would bring up the overwrite question.
        WriteLines(Db("KVR1.txt"), {"\"Route No\",\"Route Name\",\"No of Links\"", "\"7\",\"Seven\",\"1\""});
        WriteLines(Db("KVR2.txt"), {"\"Route No\",\"Position\",\"Link No\"", "\"7\",\"1\",\"002003\""});
        gRouteHeader.RouteNumber = "31";
        gRouteHeader.RouteName = "Tallow Creek Road";
        // The count includes the dummy link, so 3 goes in and 2 must be written.
        gRouteHeader.NumLinks = static_cast<int16_t>(c.links.size());
        // One element more than there are links, because element 0 is unused.
        gRouteLinks.assign(c.links.size() + 1, RouteLink{});
        for (size_t i = 0; i < c.links.size(); ++i) {
            gRouteLinks[i + 1].LinkNumber = c.links[i];
            gRouteLinks[i + 1].Included = true;
        }
        ui.Clear();
        ui.Answer(vbOK);
        EXPECT_TRUE(SaveRouteData());
        EXPECT_EQ(ui.MessageTexts(), Text{leftOut});
        EXPECT_EQ(Bytes(Db("KVR1.txt")), "\"Route No\",\"Route Name\",\"No of Links\"\r\n\"7\",\"Seven\",\"1\"\r\n"
                                         "\"31\",\"Tallow Creek Road\",\"2\"\r\n");
        EXPECT_EQ(Bytes(Db("KVR2.txt")), "\"Route No\",\"Position\",\"Link No\"\r\n\"7\",\"1\",\"002003\"\r\n"
                                         "\"31\",\"1\",\"001002\"\r\n\"31\",\"2\",\"002003\"\r\n");
    }

    // A route of the dummy link alone is no route: nothing is written.
    gRouteHeader.NumLinks = 1;
    gRouteLinks.assign(2, RouteLink{});
    gRouteLinks[1].LinkNumber = "XXXYYY";
    gRouteLinks[1].Included = true;
    const auto before = Snapshot();
    ui.Clear();
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveRouteData());
    EXPECT_EQ(ui.MessageTexts(), Text{"The route holds only the dummy link XXXYYY of the extra structures, which a "
                                      "standard route cannot carry: there is no route to save.\r\nNothing has been "
                                      "saved."});
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(LinkFiles, RouteNumbersMatchTrimmedInAnyCase)
{
    gRouteHeader.RouteNumber = " 12a ";
    gRouteHeader.RouteName = "New road";
    gRouteHeader.NumLinks = 1;
    gRouteLinks.assign(2, RouteLink{});
    gRouteLinks[1].LinkNumber = "002003";
    gRouteLinks[1].Included = true;

    // " 12a " has to be recognised as the stored "12A", or no question would be shown and a second
    // record would be added.
    const auto before = Snapshot();
    ui.Answer(vbNo);
    EXPECT_FALSE(SaveRouteData());
    EXPECT_EQ(ui.Shown()[0].text, "This route number already exists. Do you wish to overwrite it?");
    EXPECT_EQ(Snapshot(), before);

    ui.Answer(vbYes).Answer(vbOK);
    EXPECT_TRUE(SaveRouteData());
    // The new record keeps the letter case as entered, "12a", but not the blanks around it.
    EXPECT_EQ(Lines(Db("KVR1.txt")), (Text{"\"Route No\",\"Route Name\",\"No of Links\"", "\"7\",\"Seven\",\"1\"",
                                           "\"12a\",\"New road\",\"1\""}));
    EXPECT_EQ(Lines(Db("KVR2.txt")),
              (Text{"\"Route No\",\"Position\",\"Link No\"", "\"7\",\"1\",\"002003\"", "\"12a\",\"1\",\"002003\""}));

    std::string number = "  12A ";
    EXPECT_TRUE(DeleteRouteRecords(number));
    // The trimmed number is written back to the caller's variable, in the caller's own letter case
    // although the file holds "12a".
    EXPECT_EQ(number, "12A");
    EXPECT_EQ(Lines(Db("KVR1.txt")), (Text{"\"Route No\",\"Route Name\",\"No of Links\"", "\"7\",\"Seven\",\"1\""}));
    EXPECT_EQ(Lines(Db("KVR2.txt")), (Text{"\"Route No\",\"Position\",\"Link No\"", "\"7\",\"1\",\"002003\""}));
}

TEST_F(LinkFiles, KeysWithADoubleQuoteAreSavedOnceAndAskedAboutTheSecondTime)
{
    // A standard route: the second save asks, and "Yes" leaves one record set.
    gRouteHeader.RouteNumber = "R\"1";
    gRouteHeader.RouteName = "Quay\r\nroad";
    gRouteHeader.NumLinks = 1;
    gRouteLinks.assign(2, RouteLink{});
    gRouteLinks[1].LinkNumber = "002003";
    gRouteLinks[1].Included = true;
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveRouteData());
    // A double quote would end the field early, so it is stored as an apostrophe, and a line break
    // becomes a single space. The search for an existing record must therefore compare the stored
    // form: R"1 has to find R'1.
    EXPECT_EQ(Lines(Db("KVR1.txt")).back(), "\"R'1\",\"Quay road\",\"1\"");
    const auto once = Snapshot();
    ui.Answer(vbNo);
    EXPECT_FALSE(SaveRouteData());
    EXPECT_EQ(ui.Shown().back().text, "This route number already exists. Do you wish to overwrite it?");
    EXPECT_EQ(Snapshot(), once);
    ui.Answer(vbYes).Answer(vbOK);
    ASSERT_TRUE(SaveRouteData());
    // Matches at the start of the line and includes the closing quote and comma, so a longer
    // number beginning with R'1 would not be counted.
    const auto count = [this](const char* file) {
        const Text lines = Lines(Db(file));
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.rfind("\"R'1\",", 0) == 0; });
    };
    EXPECT_EQ(count("KVR1.txt"), 1);
    EXPECT_EQ(count("KVR2.txt"), 1);

    // A link the same way.
    bool saved = false;
    int ask = 1;
    ASSERT_TRUE(SaveLinkData(Link("00\"9", "Quay\nroad", "Q", 1), {"", "5001"}, saved, ask));
    EXPECT_EQ(Lines(Db("KVL1.txt")).back(), "\"00'9\",\"Quay road\",\"Q\",\"1\"");
    ask = 1;
    ui.Answer(vbYes);
    ASSERT_TRUE(SaveLinkData(Link("00\"9", "Quay road", "Q", 1), {"", "5001"}, saved, ask));
    EXPECT_EQ(ui.Shown().back().text, "This Link already exists.  Do you wish to overwrite it?");
    // The heading, the three links of the fixture and one new link; a duplicate would make it six.
    // KVL2.txt likewise has its heading, five structures and one more.
    EXPECT_EQ(Lines(Db("KVL1.txt")).size(), 5u);
    EXPECT_EQ(Lines(Db("KVL2.txt")).size(), 7u);
}

TEST_F(LinkFiles, ARouteWithoutANumberIsNotSaved)
{
    const auto before = Snapshot();
    // Blanks alone count as no number, because the number is trimmed before it is judged.
    for (const char* number : {"", "   "}) {
        gRouteHeader.RouteNumber = number;
        ui.Answer(vbOK);
        EXPECT_FALSE(SaveRouteData());
        EXPECT_EQ(ui.Shown().back().text, "A route number has not yet been entered.");
    }
    EXPECT_EQ(Snapshot(), before);
}

} // namespace
} // namespace orvex
