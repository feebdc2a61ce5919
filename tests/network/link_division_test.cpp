/*
 * Tests dividing one link into two at a new node, which touches the structures, the links, their
 * structure lists and the routes that use the link. DivideLink works in steps: a first change
 * writes the new links and routes, then the user is asked about removing the old link, then about
 * updating structure nodes. The fixture writes the five store files and keeps their original
 * bytes, against which the results and the .bak copies are compared. Replies must be queued in the
 * order the steps ask for them. Later tests cover refusals, failed writes and records in unusual
 * written forms.
 */
#include "network/link_division.h"
#include "store/database_fixture.h"
#include "store/security.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using test::DatabaseTest;
using Text = std::vector<std::string>;

// A structure record of 27 fields with its span-1 node.
std::string Structure(const std::string& number, const std::string& node)
{
    std::string line = "\"" + number + "\"";
    // Each filler field carries its own number, so a field that is lost or shifted in rewriting
    // shows up in the comparison.
    for (int f = 2; f <= 27; ++f) line += ",\"" + (f == 10 ? node : "f" + std::to_string(f)) + "\"";
    return line;
}

// Link 100-200 (three structures) and its reverse, used by four standard routes: in the
// middle of R1, at the end of R2, reversed in R3 and twice in R4.
class LinkDivision : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        gEditPrivilege = true;
        gAdminUserName = "chief";
        // These globals outlive a single test, so they are given the same starting values each
        // time.
        gRouteHeader.NumLinks = 1;
        gRouteLinks.assign(2, RouteLink{});
        // The stored nodes decide what the tests see: S1 already has the From node 100, s2 has
        // node 1 and so draws the warning, S3 has the To node, and S4 lies on neither link and
        // must stay as it is.
        WriteLines(Db("VAZ1.txt"), {Structure("Structure No", "Node"), Structure("S1", "100"), Structure(" s2 ", "1"),
                                    Structure("S3", "200"), Structure("S4", "9")});
        WriteLines(Db("KVL1.txt"),
                   {"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                    "\"100200\",\"Ann - Bea\",\"A - B\",\"3\"", "\"200100\",\"Bea - Ann\",\"B - A\",\"3\"",
                    "\"300400\",\"Cal - Dan\",\"C - D\",\"1\""});
        WriteLines(Db("KVL2.txt"), {"\"Link No\",\"Position\",\"Structure No\"", "\"100200\",\"1\",\"S1\"",
                                    "\"100200\",\"2\",\"s2\"", "\"100200\",\"3\",\"S3\"", "\"200100\",\"1\",\"S3\"",
                                    "\"200100\",\"2\",\"s2\"", "\"200100\",\"3\",\"S1\"", "\"300400\",\"1\",\"S9\""});
        WriteLines(Db("KVR1.txt"),
                   {"Route No,Route Name,No of Links", "\"R1\",\"Route one\",\"3\"", "\"R2\",\"Route two\",\"2\"",
                    "\"R3\",\"Route three\",\"1\"", "\"R4\",\"Twice\",\"3\""});
        WriteLines(Db("KVR2.txt"), {"\"Route No\",\"Position\",\"Link No\"", "\"R1\",\"1\",\"300400\"",
                                    "\"R1\",\"2\",\"100200\"", "\"R1\",\"3\",\"400500\"", "\"R2\",\"1\",\"300400\"",
                                    "\"R2\",\"2\",\"100200\"", "\"R3\",\"1\",\"200100\"", "\"R4\",\"1\",\"100200\"",
                                    "\"R4\",\"2\",\"300400\"", "\"R4\",\"3\",\"100200\""});
        // The bytes are kept because the .bak copies must equal them exactly, and because some
        // tests put the files back between cases.
        for (const char* name : {"VAZ1", "KVL1", "KVL2", "KVR1", "KVR2"})
            original[name] = Bytes(Db(std::string(name) + ".txt"));
    }
    // Divides 100-200 at node 005: S1 and s2 go to the first link, 100-005, and S3 to the second,
    // 005-200. The new node is given twice, padded and as typed; link keys are built from "005",
    // while the structure record receives the typed "5".
    LinkDivisionInput Input() const
    {
        return {"100", "200", "005", "5", {"S1", "s2"}, {"S3"}, "Ann - Eve", "A - E", "Eve - Bea", "E - B"};
    }
    std::map<std::string, std::string> original;
};

// Links in their order in the file once the old link and its reverse are removed. The second new
// link comes before the first, each followed by its reverse, whose names are turned round: "Eve -
// Bea" gives "Bea - Eve".
const Text kLinksAfter = {"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                          "\"300400\",\"Cal - Dan\",\"C - D\",\"1\"",
                          "\"005200\",\"Eve - Bea\",\"E - B\",\"1\"",
                          "\"200005\",\"Bea - Eve\",\"B - E\",\"1\"",
                          "\"100005\",\"Ann - Eve\",\"A - E\",\"2\"",
                          "\"005100\",\"Eve - Ann\",\"E - A\",\"2\""};
// Structure numbers are stored in capitals, so s2 becomes S2. A reverse link numbers the same
// structures backwards: S1, S2 on 100005 become S2, S1 on 005100.
const Text kPlansAfter = {"\"Link No\",\"Position\",\"Structure No\"",
                          "\"300400\",\"1\",\"S9\"",
                          "\"005200\",\"1\",\"S3\"",
                          "\"200005\",\"1\",\"S3\"",
                          "\"100005\",\"1\",\"S1\"",
                          "\"100005\",\"2\",\"S2\"",
                          "\"005100\",\"1\",\"S2\"",
                          "\"005100\",\"2\",\"S1\""};
// Each use of the old link adds one to a route's count, as one link becomes two. R4 uses it twice
// and so goes from 3 to 5.
const Text kRoutesAfter = {"Route No,Route Name,No of Links", "\"R1\",\"Route one\",\"4\"",
                           "\"R2\",\"Route two\",\"3\"", "\"R3\",\"Route three\",\"2\"", "\"R4\",\"Twice\",\"5\""};
// A forward use becomes 100005 then 005200; the reversed use in R3 becomes 200005 then 005100, so
// the route still runs from 200 to 100. Positions behind a replacement move up: 400500 in R1 goes
// from 3 to 4.
const Text kRouteLinksAfter = {"\"Route No\",\"Position\",\"Link No\"",
                               "\"R1\",\"1\",\"300400\"",
                               "\"R1\",\"2\",\"100005\"",
                               "\"R1\",\"3\",\"005200\"",
                               "\"R1\",\"4\",\"400500\"",
                               "\"R2\",\"1\",\"300400\"",
                               "\"R2\",\"2\",\"100005\"",
                               "\"R2\",\"3\",\"005200\"",
                               "\"R3\",\"1\",\"200005\"",
                               "\"R3\",\"2\",\"005100\"",
                               "\"R4\",\"1\",\"100005\"",
                               "\"R4\",\"2\",\"005200\"",
                               "\"R4\",\"3\",\"300400\"",
                               "\"R4\",\"4\",\"100005\"",
                               "\"R4\",\"5\",\"005200\""};

TEST_F(LinkDivision, ReplacesTheLinkEverywhereAndKeepsOneGenerationOfCopies)
{
    // The replies in order: remove the old link, close the confirmation, update the nodes, close
    // the confirmation.
    ui.Answer(vbYes).Answer(vbOK).Answer(vbYes).Answer(vbOK);
    bool linkSaved = false;
    DivideLink(Input(), linkSaved);
    EXPECT_TRUE(linkSaved);
    EXPECT_EQ(ui.MessageTexts(),
              Text({"Link data has been updated.  Do you wish to delete the old link from the database?",
                    "The old link has been successfully deleted",
                    "Warning!  Structure(s) S2 have a node associated with Span 1 different to 100.  Do you want to "
                    "update the nodes for these structures?",
                    "The node numbers have been updated"}));
    EXPECT_EQ(Lines(Db("KVL1.txt")), kLinksAfter);
    EXPECT_EQ(Lines(Db("KVL2.txt")), kPlansAfter);
    EXPECT_EQ(Lines(Db("KVR1.txt")), kRoutesAfter);
    EXPECT_EQ(Lines(Db("KVR2.txt")), kRouteLinksAfter);
    // Only the structures it changes are written again (trimmed, in capitals).
    EXPECT_EQ(Lines(Db("VAZ1.txt")), Text({Structure("Structure No", "Node"), Structure("S1", "100"),
                                           Structure("S2", "100"), Structure("S3", "5"), Structure("S4", "9")}));
    // VAZ1.txt is written by the first change (S3) and again by the node update (S2), yet its copy
    // holds the bytes from before the division. A copy is thus made once for a whole run, not once
    // for each step.
    for (const char* name : {"VAZ1", "KVL1", "KVL2", "KVR1", "KVR2"})
        EXPECT_EQ(Bytes(Db(std::string(name) + ".bak")), original[name]) << name;

    // A second run on the same data asks to overwrite both new links and replaces the copies.
    std::map<std::string, std::string> first;
    for (const char* name : {"VAZ1", "KVL1", "KVL2", "KVR1", "KVR2"})
        first[name] = Bytes(Db(std::string(name) + ".txt"));
    // Two overwrites are accepted and the removal question is declined. No node question follows,
    // because S1 and S2 both carry node 100 after the first run.
    ui.Answer(vbYes).Answer(vbYes).Answer(vbNo);
    DivideLink(Input(), linkSaved);
    // The first run showed four messages, so index 4 is the first message of the second run.
    EXPECT_EQ(ui.Shown()[4].text, "This Link already exists.  Do you wish to overwrite it?");
    // The routes no longer name 100200 or 200100, so a second run finds nothing in them to
    // replace.
    EXPECT_EQ(Lines(Db("KVR2.txt")), kRouteLinksAfter);
    EXPECT_EQ(Lines(Db("KVL1.txt")), kLinksAfter);
    for (const char* name : {"VAZ1", "KVL1", "KVL2", "KVR1", "KVR2"})
        EXPECT_EQ(Bytes(Db(std::string(name) + ".bak")), first[name]) << name;
}

TEST_F(LinkDivision, EmptyListsAndNoToTheQuestions)
{
    LinkDivisionInput input = Input();
    input.rightList.clear();
    input.leftList = {"S1", "S2", "S3"};
    // The first No keeps the old link, the second leaves the nodes alone.
    ui.Answer(vbNo).Answer(vbNo);
    bool linkSaved = false;
    DivideLink(input, linkSaved);
    EXPECT_TRUE(linkSaved);
    // With no structure moved to the second link and the node update declined, VAZ1.txt is never
    // written and so gets no copy.
    EXPECT_FALSE(std::filesystem::exists(Db("VAZ1.bak")));
    EXPECT_EQ(Bytes(Db("VAZ1.txt")), original["VAZ1"]); // the node question answered No
    // S3 is now on the first link, where its node 200 differs from 100, so it joins S2 in the
    // warning.
    EXPECT_EQ(ui.Shown()[1].text, "Warning!  Structure(s) S2, S3 have a node associated with Span 1 different to "
                                  "100.  Do you want to update the nodes for these structures?");
    const Text links = Lines(Db("KVL1.txt"));
    EXPECT_EQ(links[1], "\"100200\",\"Ann - Bea\",\"A - B\",\"3\""); // the old link stays
    // An empty list still makes a link, with a count of 0.
    EXPECT_EQ(links[4], "\"005200\",\"Eve - Bea\",\"E - B\",\"0\"");
    // The routes change over to the new links even though the old link is kept.
    EXPECT_EQ(Lines(Db("KVR2.txt")), kRouteLinksAfter);

    // No route uses the link: the route files stay as they were written, and are copied.
    WriteLines(Db("KVR1.txt"), {"\"Route No\",\"Route Name\",\"No of Links\"", "R9,Nine,1"});
    WriteLines(Db("KVR2.txt"), {"\"Route No\",\"Position\",\"Link No\"", "R9,1,300400"});
    // With both lists empty there is no structure to compare, so the removal question is the only
    // one to answer.
    input.leftList.clear();
    input.newNode = "006";
    input.typedNewNode = "006";
    ui.Answer(vbNo);
    DivideLink(input, linkSaved);
    // The fields are still without quotes, which shows that records not concerned are not put into
    // the quoted store form.
    EXPECT_EQ(Lines(Db("KVR2.txt")), Text({"\"Route No\",\"Position\",\"Link No\"", "R9,1,300400"}));
    EXPECT_EQ(Lines(Db("KVR1.txt"))[1], "R9,Nine,1");
    EXPECT_EQ(Lines(Db("KVR1.bak"))[1], "R9,Nine,1");
}

TEST_F(LinkDivision, RefusalsAndDeclinedOverwritesWriteNothing)
{
    // The existing copy is part of the snapshot, so a division that is refused must not replace it
    // either.
    WriteLines(Db("KVL1.bak"), {"old copy"});
    // Link 100005 is already present, so the last case reaches the overwrite question and can
    // decline it.
    WriteLines(Db("KVL1.txt"), {"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                                "\"100200\",\"Ann - Bea\",\"A - B\",\"3\"", "\"100005\",\"x\",\"x\",\"0\""});
    const auto before = Snapshot();
    bool linkSaved = true;
    struct Case {
        std::function<void(LinkDivisionInput&)> change;
        std::vector<int> answers;
        std::string last;
    };
    // Each case alters the valid input in one respect and ends with the OK that closes its
    // message. The last case alters nothing and declines the overwrite, so it has one reply more.
    const Case cases[] = {
        {[](LinkDivisionInput& in) { in.newNode = " "; }, {vbOK}, "You have not inserted a new node number!"},
        {[](LinkDivisionInput& in) {
             in.fromNode = "XXX";
             in.toNode = "yyy";
         },
         {vbOK},
         "Link XXX - YYY is the dummy link of the extra structures, which is no road: it cannot be divided."},
        // Nor does a division make it of a real link's node and the new one.
        {[](LinkDivisionInput& in) {
             in.fromNode = "XXX";
             in.newNode = "YYY";
         },
         {vbOK},
         "The new node YYY would make link XXX - YYY, the dummy link of the extra structures, which is no road: "
         "enter another node number."},
        {[](LinkDivisionInput& in) {
             in.newNode = "xxx";
             in.toNode = "yyy";
         },
         {vbOK},
         "The new node XXX would make link XXX - YYY, the dummy link of the extra structures, which is no road: "
         "enter another node number."},
        {[](LinkDivisionInput& in) { in.newNode = "0055"; },
         {vbOK},
         "Node can only have a maximum of 3 alpha-numeric characters!"},
        {[](LinkDivisionInput& in) { in.newNode = "200"; }, {vbOK}, "Node cannot be the same as FROM or TO node!"},
        {[](LinkDivisionInput&) {}, {vbNo, vbOK}, "Could not save link 100005 - check all values!"},
    };
    for (const Case& c : cases) {
        LinkDivisionInput input = Input();
        c.change(input);
        for (int answer : c.answers) ui.Answer(answer);
        DivideLink(input, linkSaved);
        EXPECT_EQ(ui.MessageTexts().back(), c.last);
        EXPECT_EQ(Snapshot(), before) << c.last;
    }
    gEditPrivilege = false;
    ui.Answer(vbOK);
    DivideLink(Input(), linkSaved);
    EXPECT_EQ(ui.Shown().back().title, "ORVEX:  Unauthorised Edit Privileges");
    EXPECT_EQ(Snapshot(), before);
    gEditPrivilege = true;
    // All five files are needed: with the route links gone the division must stop with a message
    // that names the file and leave the other four alone.
    std::filesystem::remove(Db("KVR2.txt"));
    const auto withoutRoutes = Snapshot();
    ui.Answer(vbOK);
    DivideLink(Input(), linkSaved);
    EXPECT_NE(ui.MessageTexts().back().find("KVR2.txt"), std::string::npos);
    EXPECT_EQ(Snapshot(), withoutRoutes);
}

// Each step is a change of its own. A failure inside a step undoes that step alone, and the steps
// completed before it stay in the files.
TEST_F(LinkDivision, AFailedWriteLeavesThatStepsFilesWhole)
{
    // The first change: any of its files.
    for (const char* failing : {"KVR2.txt", "VAZ1.bak", "KVL1.txt"}) {
        const auto before = Snapshot();
        SetWriteFault([failing](const std::filesystem::path& p) { return p.filename() == failing; });
        ui.Answer(vbOK);
        bool linkSaved = false;
        DivideLink(Input(), linkSaved);
        EXPECT_FALSE(linkSaved);
        EXPECT_EQ(Snapshot(), before) << failing;
        EXPECT_NE(ui.MessageTexts().back().find(failing), std::string::npos);
    }
    // The removal of the old links and the update of the nodes: each fails alone.
    // KVR2.txt is the last file of the first change: once it changed, that change is in.
    const std::string routeLinksBefore = original["KVR2"];
    // KVL2.txt is written in the first change and again when the old link is removed. The test on
    // KVR2.txt lets the first writing pass and makes only the second fail.
    SetWriteFault([this, routeLinksBefore](const std::filesystem::path& p) {
        return p.filename() == "KVL2.txt" && Bytes(Db("KVR2.txt")) != routeLinksBefore;
    });
    // Yes asks for the removal and OK closes its error message; no node question comes after a
    // failed removal.
    ui.Answer(vbYes).Answer(vbOK);
    bool linkSaved = false;
    DivideLink(Input(), linkSaved);
    EXPECT_FALSE(linkSaved);
    // KVL1.txt had no fault of its own, but the old link is still in it because the removal covers
    // both link files together.
    EXPECT_EQ(Lines(Db("KVL1.txt"))[1], "\"100200\",\"Ann - Bea\",\"A - B\",\"3\"");
    EXPECT_EQ(Lines(Db("KVR2.txt")), kRouteLinksAfter);
}

// A new node that is the From node in other letters makes the second new link the old
// link without regard to case: the record inserted behind a replacement is not replaced
// in turn, or the walk would never end.
TEST_F(LinkDivision, ANewNodeThatIsTheFromNodeInOtherLettersEnds)
{
    WriteLines(Db("KVR1.txt"), {"Route No,Route Name,No of Links", "\"R1\",\"Route one\",\"1\""});
    WriteLines(Db("KVR2.txt"), {"\"Route No\",\"Position\",\"Link No\"", "\"R1\",\"1\",\"abc200\""});
    // The new links are abcABC and ABC200, and the second equals abc200 when letter case is
    // ignored. The exact comparison of nodes lets ABC pass as different from abc.
    LinkDivisionInput input{"abc", "200", "ABC", "ABC", {}, {}, "A - B", "A - B", "B - C", "B - C"};
    ui.Answer(vbNo);
    bool linkSaved = false;
    DivideLink(input, linkSaved);
    EXPECT_TRUE(linkSaved);
    EXPECT_EQ(Lines(Db("KVR2.txt")),
              Text({"\"Route No\",\"Position\",\"Link No\"", "\"R1\",\"1\",\"abcABC\"", "\"R1\",\"2\",\"ABC200\""}));
    EXPECT_EQ(Lines(Db("KVR1.txt"))[1], "\"R1\",\"Route one\",\"2\"");
}

// A structure record of 27 fields, the fields of `raw` written as they stand and every
// other one quoted.
std::string OddStructure(const std::string& number, const std::map<int, std::string>& raw)
{
    // The map goes from field number, counted from 1, to the exact text to write, quotes included.
    // The number argument is used only when field 1 is not in the map: {1, "S8"} writes a bare S8.
    std::string line;
    for (int f = 1; f <= 27; ++f) {
        if (f > 1) line += ",";
        const auto at = raw.find(f);
        line += at != raw.end() ? at->second : "\"" + (f == 1 ? number : "f" + std::to_string(f)) + "\"";
    }
    return line;
}

std::string Joined(const Text& lines, size_t from, size_t to)
{
    // Takes the lines from index `from` up to but not including `to`, each ended by CR LF, so that
    // pieces can be put together into the exact bytes of a file.
    std::string text;
    for (size_t i = from; i < to; ++i) text += lines[i] + "\r\n";
    return text;
}

// The records of a file as its readers take them, those of the keys the division leaves
// alone (their first field, trimmed, begins with "S8", "S9", "R6" or "R7").
std::vector<std::vector<std::string>> Neighbours(const std::string& text, size_t fields, int headerLines)
{
    const StoreFile file{"/db/file.txt", "file.txt", "a file"};
    std::vector<std::vector<std::string>> found;
    const StoreContent content(file, text, fields, headerLines);
    for (const Record& record : content.List()) {
        // The key is trimmed only for this selection; the fields collected below keep their
        // blanks, so a change in them would be noticed.
        const std::string key = TrimSpacesAndTabs(record.front().text);
        if (!key.starts_with("S8") && !key.starts_with("S9") && !key.starts_with("R6") && !key.starts_with("R7"))
            continue;
        found.emplace_back();
        for (const Field& field : record) found.back().push_back(field.text);
    }
    return found;
}

TEST_F(LinkDivision, RecordsItDoesNotChangeStayAsTheyWereWritten)
{
    // Each file holds the odd records between two records the division changes: in
    // "VAZ1.txt" between s2 (its node updated) and S3 (moved to the second link), in
    // "KVR1.txt" between the counts of R2 and R3, in "KVR2.txt" between R2's use of the
    // old link and R3's use of its reverse.
    struct Case {
        const char* what;
        std::string structure, route, routeLink; // with what separates them from the next record
    };
    const std::string tail = "\r\n";
    // The odd records rest on the reader counting fields, not lines. S8 and S9 can share a line
    // because a record ends after 27 fields. In the blank line case only 26 fields are written,
    // and the empty line that follows supplies the last one.
    const Case cases[] = {
        {"a bare field holding a quote", OddStructure("S8", {{1, "S8"}, {3, "3\"\""}, {10, "8"}}) + tail,
         "R6,Six \"big\" road,1" + tail, "R6,1,600\"700\"" + tail},
        {"bare fields with blanks", OddStructure("S8", {{1, " S8 "}, {2, " a b "}, {27, "z \t"}}) + tail,
         " R6 , Six ,1 " + tail, " R6 ,\t1 , 600700 " + tail},
        {"text after a closing quote", OddStructure("S8", {{1, "\"S8\"x"}, {27, "\"f27\"y"}}) + tail,
         "\"R6\"x,\"Six\",\"1\"y" + tail, "\"R6\",\"1\"x,\"600700\"y" + tail},
        {"records sharing a line", OddStructure("S8", {}) + "," + OddStructure("S9", {}) + tail,
         "\"R6\",\"Six\",\"1\",\"R7\",\"Seven\",\"1\"" + tail,
         "\"R6\",\"1\",\"600700\",\"R7\",\"1\",\"700800\"" + tail},
        {"a record over several lines", OddStructure("S8", {{5, "\"two\r\nlines\""}, {6, "\"\nthree\r\n\""}}) + tail,
         "\"R6\",\"Six\r\nroad\",\"1\"" + tail, "\"R6\",\"1\",\"600\r\n700\"" + tail},
        {"a blank line as the last field",
         OddStructure("S8", {}).substr(0, OddStructure("S8", {}).rfind(',')) + "\r\n\r\n", "\"R6\",\"Six\"\r\n\r\n",
         "\"R6\",\"1\"\r\n\r\n"},
        {"a lone CR after the record", OddStructure("S8", {}) + "\r", "\"R6\",\"Six\",\"1\"\r",
         "\"R6\",\"1\",\"600700\"\r"},
    };
    // The same records as in SetUp, held here as lines so that an odd record can be put between
    // index 2 (s2) and index 3 (S3).
    const Text structures = {Structure("Structure No", "Node"), Structure("S1", "100"), Structure(" s2 ", "1"),
                             Structure("S3", "200"), Structure("S4", "9")};
    const Text structuresAfter = {Structure("Structure No", "Node"), Structure("S1", "100"), Structure("S2", "100"),
                                  Structure("S3", "5"), Structure("S4", "9")};
    const Text routes = Lines(Db("KVR1.txt"));
    const Text routeLinks = Lines(Db("KVR2.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bytes are written directly because the odd records bring their own line ends, which
        // may be a lone CR or lie inside a field.
        test::TempInstall::Write(Db("VAZ1.txt"), Joined(structures, 0, 3) + c.structure + Joined(structures, 3, 5));
        test::TempInstall::Write(Db("KVR1.txt"), Joined(routes, 0, 3) + c.route + Joined(routes, 3, 5));
        test::TempInstall::Write(Db("KVR2.txt"), Joined(routeLinks, 0, 6) + c.routeLink + Joined(routeLinks, 6, 10));
        // The case before has already divided the link, so both link files go back to their
        // original state first.
        for (const char* name : {"KVL1", "KVL2"})
            test::TempInstall::Write(Db(std::string(name) + ".txt"), original[name]);
        const std::string structureBytes = Bytes(Db("VAZ1.txt"));
        const std::string routeBytes = Bytes(Db("KVR1.txt"));
        const std::string routeLinkBytes = Bytes(Db("KVR2.txt"));

        ui.Answer(vbYes).Answer(vbOK).Answer(vbYes).Answer(vbOK);
        bool linkSaved = false;
        DivideLink(Input(), linkSaved);
        EXPECT_TRUE(linkSaved);
        EXPECT_EQ(ui.MessageTexts().back(), "The node numbers have been updated");
        // The odd record must come through byte for byte between two records that were both
        // rewritten.
        EXPECT_EQ(Bytes(Db("VAZ1.txt")), Joined(structuresAfter, 0, 3) + c.structure + Joined(structuresAfter, 3, 5));
        EXPECT_EQ(Bytes(Db("KVR1.txt")), Joined(kRoutesAfter, 0, 3) + c.route + Joined(kRoutesAfter, 3, 5));
        // The cut moves from 6 to 8 because the replacements in R1 and R2 add one line each ahead
        // of the odd record. R3 and R4 fill the remaining lines, 8 to 14.
        EXPECT_EQ(Bytes(Db("KVR2.txt")),
                  Joined(kRouteLinksAfter, 0, 8) + c.routeLink + Joined(kRouteLinksAfter, 8, 15));
        // Read as before, whatever stands beside them now.
        EXPECT_EQ(Neighbours(Bytes(Db("VAZ1.txt")), 27, 0), Neighbours(structureBytes, 27, 0));
        EXPECT_EQ(Neighbours(Bytes(Db("KVR1.txt")), 3, 1), Neighbours(routeBytes, 3, 1));
        EXPECT_EQ(Neighbours(Bytes(Db("KVR2.txt")), 3, 1), Neighbours(routeLinkBytes, 3, 1));
        // Without this check the comparisons above would also hold if no record had been selected
        // at all.
        EXPECT_FALSE(Neighbours(structureBytes, 27, 0).empty());
        EXPECT_EQ(Bytes(Db("VAZ1.bak")), structureBytes);
        EXPECT_EQ(Bytes(Db("KVR2.bak")), routeLinkBytes);
    }
}

TEST_F(LinkDivision, AChangeThatWouldReadBackOtherwiseIsRefusedNamingTheFileAndLine)
{
    // The store form cannot hold a double quote: a record the division edits that holds
    // one would read back otherwise.
    struct Case {
        const char* what;
        const char* file;
        size_t line; // of the file's lines, from 0
        std::string record;
        std::string message;
        bool firstChangeMade; // the refusal comes at the node update, after the first change
    };
    const Case cases[] = {
        {"a structure moved to the second link", "VAZ1.txt", 3, OddStructure("S3", {{4, "4\"\""}, {10, "200"}}),
         "Error in writing database file VAZ1.txt (General structure data)\r\nLine 4: the record would not read "
         "back as changed.\r\nNothing has been changed.",
         false},
        {"a route that used the old link", "KVR2.txt", 2, "R\"1\",2,100200",
         "Error in writing database file KVR2.txt (Links of the standard routes)\r\nLine 3: the record would not "
         "read back as changed.\r\nNothing has been changed.",
         false},
        {"a structure whose node is updated", "VAZ1.txt", 2, OddStructure("s2", {{1, " s2 "}, {4, "4\"\""}, {10, "1"}}),
         "Error in writing database file VAZ1.txt (General structure data)\r\nLine 3: the record would not read "
         "back as changed.\r\nNothing has been changed.",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text lines = Lines(Db(c.file));
        lines[c.line] = c.record;
        WriteLines(Db(c.file), lines);
        const auto before = Snapshot();
        // No keeps the old link and Yes starts the node update, which is the step that meets the
        // record. The other two cases are refused before any question is asked.
        if (c.firstChangeMade) ui.Answer(vbNo).Answer(vbYes);
        ui.Answer(vbOK);
        bool linkSaved = false;
        DivideLink(Input(), linkSaved);
        // The result is false even where the first change was made, so false does not mean that
        // the files are untouched.
        EXPECT_FALSE(linkSaved);
        EXPECT_EQ(ui.MessageTexts().back(), c.message);
        if (c.firstChangeMade) {
            EXPECT_EQ(Lines(Db("VAZ1.txt"))[2], c.record); // the node update wrote nothing
            // S3 has its new node, which shows that the first change stays in place when the later
            // node update is refused.
            EXPECT_EQ(Lines(Db("VAZ1.txt"))[3], Structure("S3", "5"));
            EXPECT_EQ(Lines(Db("KVR2.txt")), kRouteLinksAfter);
        } else {
            EXPECT_EQ(Snapshot(), before);
        }
        for (const char* name : {"VAZ1", "KVL1", "KVL2", "KVR1", "KVR2"})
            test::TempInstall::Write(Db(std::string(name) + ".txt"), original[name]);
        // A case refused at the first change leaves no copies, but remove simply returns false for
        // a file that does not exist, so the same clearing serves every case.
        for (const char* name : {"VAZ1", "KVL1", "KVL2", "KVR1", "KVR2"})
            std::filesystem::remove(Db(std::string(name) + ".bak"));
    }
}

} // namespace
} // namespace orvex
