/*
 * Tests how a link and its reverse are named, how typed structure numbers are read, how nodes and
 * directions are checked, and how the builder saves and loads a link. The name and text tests need
 * no files; the LinkChecks tests work on three store files that SetUp writes before each test.
 * Replies to message boxes are queued with ui.Answer before the call that will ask for them, and
 * the messages shown are examined afterwards. Where a call must write nothing, a Snapshot taken
 * before it is compared with one taken after it.
 */
#include "network/link_builder.h"
#include "network/link_divider.h"
#include "store/database_fixture.h"
#include "store/links.h"
#include "store/routes.h"
#include "store/security.h"

#include <gtest/gtest.h>

#include <tuple>

namespace orvex {
namespace {

using test::DatabaseTest;
using Text = std::vector<std::string>;

// The expected values show which separator wins and how often a full name is cut. The word "to"
// beats a dash, so "Up to Down-Hill" keeps its hyphen. "A-B-C-D" is cut twice into A, B and C-D,
// which come back as "C-D - B - A". A name without a separator comes back unchanged.
TEST(LinkNames, ReverseNamesForTheReverseLink)
{
    const std::pair<const char*, const char*> full[] = {
        {"Alpha TO Beta", "Beta to Alpha"},
        {"A - B - C", "C - B - A"},
        {"A, B, C", "C, B, A"},
        {"A-B", "B - A"},
        {"Plain", "Plain"},
        {"Up to Down-Hill", "Down-Hill to Up"},
        {"A-B-C-D", "C-D - B - A"},
    };
    for (const auto& [name, reversed] : full) EXPECT_EQ(ReversedFullLinkName(name), reversed) << name;
    // An abbreviated name is cut only once, at its first dash: "A-B-C" becomes "B-C - A", where
    // the full names above are cut up to twice.
    const std::pair<const char*, const char*> abbrev[] = {
        {"A-B-C", "B-C - A"},
        {"Ab, Cd", "Cd, Ab"},
        {"x to y", "y to x"},
        {"XY", "XY"},
    };
    for (const auto& [name, reversed] : abbrev) EXPECT_EQ(ReversedAbbrevLinkName(name), reversed) << name;
}

TEST(LinkNames, ProposalsForTheTwoNewLinks)
{
    struct Case {
        const char* name;
        const char* first;
        const char* second;
    };
    // Both proposals keep the separator as typed, blanks and letter case included. A dash wins
    // over an earlier comma, so "A,B-C" is cut before C, and a name without a separator is
    // proposed whole for both links.
    const Case cases[] = {{"EAST-WEST", "EAST-", "-WEST"}, {"EAST,WEST", "EAST,", ",WEST"},
                          {"A TO B", "A TO ", " TO B"},    {"a to b", "a to ", " to b"},
                          {"A,B-C", "A,B-", "-C"},         {"NOSEPARATOR", "NOSEPARATOR", "NOSEPARATOR"}};
    for (const Case& c : cases) {
        const auto [first, second] = ProposedLinkNames(c.name);
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(second, c.second) << c.name;
    }
}

// A carriage return ends a number, while blanks and line feeds are dropped wherever they stand. So
// "12 34" becomes "1234", a lone CR separates as well as CR LF does, and a line with nothing left
// after its blanks are removed gives no entry.
TEST(StructureText, NumbersOneALineWithoutBlanksAndEmptyLines)
{
    EXPECT_EQ(ParseStructureText("12 34\r\n"), Text({"1234"}));
    EXPECT_EQ(ParseStructureText("\r\n\r\n1021\r\n\r\n\r\n\r\n8201"), Text({"1021", "8201"}));
    EXPECT_EQ(ParseStructureText("1021\n8201\n"), Text({"10218201"})); // a bare line feed joins lines
    EXPECT_EQ(ParseStructureText("  \r\n \r\n"), Text{});
    EXPECT_EQ(ParseStructureText("a1\rb2\r\r\rc3"), Text({"a1", "b2", "c3"}));
}

// Fixture with three structures and one link, 007-008, which has no reverse record. The nodes are
// stored in different widths ("7", "007", "08") and one structure number has blanks around it, so
// a check must pad and trim before it compares.
class LinkChecks : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        gEditPrivilege = true;
        gAdminUserName = "chief";
        Text vaz;
        auto row = [](const std::string& number, const std::string& node) {
            std::string line = "\"" + number + "\"";
            // Field 10 of the 27 holds the span 1 node; the other fields after the first hold
            // their own field number.
            for (int f = 2; f <= 27; ++f) line += ",\"" + (f == 10 ? node : std::to_string(f)) + "\"";
            return line;
        };
        vaz.push_back(row("Structure No", "Span1 Node"));
        vaz.push_back(row("1021", "7"));
        vaz.push_back(row(" 8201 ", "007"));
        vaz.push_back(row("b55", "08"));
        WriteLines(Db("VAZ1.txt"), vaz);
        WriteLines(Db("KVL1.txt"), {"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                                    "\"007008\",\"Alpha - Beta\",\"A - B\",\"2\""});
        WriteLines(Db("KVL2.txt"), {"\"Link No\",\"Position\",\"Structure No\"", "\"007008\",\"1\",\"1021\"",
                                    "\"007008\",\"2\",\"8201\""});
    }
};

TEST_F(LinkChecks, DirectionWarningPadsTheStoredNode)
{
    CheckLinkDirection({"1021", "8201"}, "007"); // "7" and "007" both start at 007
    EXPECT_TRUE(ui.Shown().empty());
    ui.Answer(vbOK);
    // B55 is stored as "b55" with node "08": it is found without regard to letter case, and its
    // node, padded to 008, differs from 007. The other two agree, so a single message names B55
    // alone.
    CheckLinkDirection({"1021", "B55", "8201"}, "007");
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, "Warning!  Structure(s) B55 have a node associated with Span 1 different to 007.  "
                                  "You may have specified the link in the wrong direction - please check before "
                                  "continuing!");
    EXPECT_EQ(ui.Shown()[0].title, "ORVEX: Link direction warning");
    EXPECT_EQ(ui.Shown()[0].style, vbExclamation);
}

TEST_F(LinkChecks, NewNodeTestsInOrder)
{
    struct Case {
        const char* node;
        const char* from;
        const char* message; // empty: accepted
    };
    // The To node of these calls is 008, so the second case meets the To node and the third the
    // From node. Both comparisons are exact, which is why "Abc" is accepted beside "ABC".
    const Case cases[] = {
        {"0123", "007", "Node can only have a maximum of 3 alpha-numeric characters!"},
        {"008", "007", "Node cannot be the same as FROM or TO node!"},
        {"007", "007", "Node cannot be the same as FROM or TO node!"},
        {"Abc", "ABC", ""}, // the From node except for letter case
        {"009", "007", ""},
    };
    for (const Case& c : cases) {
        const bool refused = *c.message != 0;
        // The flag starts as the opposite of the expected result, so a case passes only if
        // CheckNewNode sets it on acceptance as well as on refusal.
        bool rejected = !refused;
        if (refused) ui.Answer(vbOK);
        CheckNewNode(c.node, c.from, "008", rejected);
        EXPECT_EQ(rejected, refused) << c.node;
        if (refused) {
            EXPECT_EQ(ui.Shown().back().text, c.message);
            EXPECT_EQ(ui.Shown().back().title, "ORVEX: Node number error");
        }
    }
    // A new link that already exists, in either pass: the forward pass first.
    WriteLines(Db("KVL1.txt"),
               {"\"Link No\",\"N\",\"A\",\"C\"", "\"009008\",\"x\",\"x\",\"0\"", "\"abc007\",\"x\",\"x\",\"0\""});
    bool rejected = false;
    ui.Answer(vbOK);
    // The stored key abc007 is the reverse of the first new link, 007-ABC, and is matched without
    // regard to letter case. The message shows the key as stored, split after its third character.
    CheckNewNode("ABC", "007", "008", rejected);
    EXPECT_TRUE(rejected);
    EXPECT_EQ(ui.Shown().back().text, "Link abc-007 already exists! Enter a new node number.");
    ui.Answer(vbOK);
    // Here the match is a forward one: 009008 is the second new link, from the new node to the To
    // node.
    CheckNewNode("009", "007", "008", rejected);
    EXPECT_EQ(ui.Shown().back().text, "Link 009-008 already exists! Enter a new node number.");
    // The flag goes in as the earlier calls left it and must come out false, since neither new
    // link nor its reverse is in the file.
    CheckNewNode("00A", "007", "008", rejected);
    EXPECT_FALSE(rejected);
}

TEST_F(LinkChecks, BuilderSavesTheLinkAndItsReverseInOneChange)
{
    LinkBuilderBoxes boxes;
    LinkBuilderLoad(boxes);
    boxes.txtStartNode = "7";
    boxes.txtEndNode = "9";
    boxes.txtFullName = "Alpha TO Gamma";
    boxes.txtAbbrev = "A-B-C";
    boxes.txtPlans = "1021\r\n\r\nb55\r\n";
    LinkBuilderPlansChanged(boxes.txtPlans);
    LinkBuilderLinkSelected(boxes); // the offer is armed even when the list was cancelled
    // Yes answers the question about the reverse link, OK closes the closing message.
    ui.Answer(vbYes).Answer(vbOK);
    LinkBuilderSaveLink(boxes);
    EXPECT_EQ(ui.MessageTexts().back(), "Link data has been saved");
    EXPECT_EQ(ui.Shown()[0].title, "Edit reverse link data");
    // Saving puts the padded node back into the box, not only into the file.
    EXPECT_EQ(boxes.txtStartNode, "007");
    // The reverse record takes the key 009007 and its names from the reversal rules tested above.
    // Both records count two structures, because the blank line in the plans gives no entry.
    EXPECT_EQ(Lines(Db("KVL1.txt")),
              Text({"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                    "\"007008\",\"Alpha - Beta\",\"A - B\",\"2\"", "\"007009\",\"Alpha TO Gamma\",\"A-B-C\",\"2\"",
                    "\"009007\",\"Gamma to Alpha\",\"B-C - A\",\"2\""}));
    // The reverse link lists the structures backwards: 1021 and b55 become b55 and 1021, so 1021
    // ends up at position 2.
    EXPECT_EQ(Lines(Db("KVL2.txt")).back(), "\"009007\",\"2\",\"1021\"");
    EXPECT_TRUE(gLinkBuilderState.mLinkDataSaved);

    // Overwriting declined: the reverse question is still asked, nothing is written.
    const auto before = Snapshot();
    boxes.txtFullName = "Changed";
    // No declines to overwrite 007-009, which the first save created; Yes is for the reverse
    // question that follows.
    ui.Answer(vbNo).Answer(vbYes);
    LinkBuilderSaveLink(boxes);
    EXPECT_EQ(ui.Shown().back().title, "Edit reverse link data");
    EXPECT_EQ(Snapshot(), before);

    // A failed write of either file leaves both as they were and the data unsaved.
    boxes.txtPlans = "8201\r\n";
    LinkBuilderPlansChanged(boxes.txtPlans);
    // Only KVL2.txt is made to fail. The snapshot covers KVL1.txt too, so its equality shows that
    // the half of the change that could be written was not kept.
    SetWriteFault([](const std::filesystem::path& p) { return p.filename() == "KVL2.txt"; });
    ui.Answer(vbYes).Answer(vbYes).Answer(vbOK);
    LinkBuilderSaveLink(boxes);
    EXPECT_NE(ui.MessageTexts().back(), "Link data has been saved");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(gLinkBuilderState.mLinkDataSaved);
}

TEST_F(LinkChecks, BuilderRefusalsWriteNothing)
{
    const auto before = Snapshot();
    LinkBuilderBoxes boxes{"Name", "N", "1", "2", "1021\r\n9999\r\n", false};
    // This state is global and may carry values from an earlier test, so it is reset before the
    // boxes are loaded.
    gLinkBuilderState = {};
    LinkBuilderLoad(boxes);
    // Missing structures declined: the builder must stay open at Close.
    gLinkBuilderState.mLinkDataSaved = false;
    // Yes agrees to save on closing, then No declines to go on without structure 9999, which
    // VAZ1.txt does not hold. The save is abandoned, so the close must report false.
    ui.Answer(vbYes).Answer(vbNo);
    EXPECT_FALSE(LinkBuilderClose(boxes));
    EXPECT_EQ(ui.Shown()[0].text, "Do you wish to save this link data?");
    EXPECT_EQ(ui.Shown()[1].text, "The following structure numbers do not exist:  9999.  Continue with save?");
    EXPECT_EQ(ui.Shown()[1].title, "Validating Link Data");
    // Without the right.
    gEditPrivilege = false;
    ui.Answer(vbOK);
    LinkBuilderSaveLink(boxes);
    EXPECT_EQ(ui.Shown().back().title, "ORVEX:  Unauthorised Edit Privileges");
    EXPECT_EQ(ui.Shown().back().text, "You are not authorised to make changes to the structure database!\r\n"
                                      "Please see your Database Administrator (UserName = chief)");
    gEditPrivilege = true;
    // The dummy link of the extra structures, which only the list of extra structures writes.
    for (const auto& [start, end, link] :
         {std::tuple{"XXX", "YYY", "XXX - YYY"}, std::tuple{"yyy", " xxx", "YYY - XXX"}}) {
        // The second pair is the reverse direction in small letters with a leading blank: nodes
        // are trimmed and put in capitals before the dummy link is looked for.
        boxes.txtStartNode = start;
        boxes.txtEndNode = end;
        ui.Answer(vbOK);
        LinkBuilderSaveLink(boxes);
        EXPECT_EQ(ui.MessageTexts().back(), std::string("Link ") + link +
                                                " is the dummy link of the extra structures, which is no road: it "
                                                "cannot be saved as a link.");
        // No reply may be left over: a leftover one would answer the first question of the next
        // pass.
        EXPECT_EQ(ui.Pending(), 0u);
        EXPECT_EQ(Snapshot(), before) << start;
    }
    boxes.txtStartNode = "1";
    // Equal nodes.
    boxes.txtEndNode = "001";
    // "1" and "001" both pad to 001, so the nodes count as equal although the typed texts differ.
    ui.Answer(vbOK);
    LinkBuilderSaveLink(boxes);
    EXPECT_EQ(ui.Shown().back().title, "ORVEX: Node number error");
    // An unreadable general structure file.
    boxes.txtEndNode = "2";
    std::filesystem::remove(Db("VAZ1.txt"));
    // Deleting VAZ1.txt alters the folder itself, so the earlier snapshot no longer serves and a
    // new one is needed.
    const auto withoutVaz = Snapshot();
    ui.Answer(vbOK);
    LinkBuilderSaveLink(boxes);
    EXPECT_EQ(ui.Shown().back().text, "Error in reading database file VAZ1.txt (General structure data - frmBuildLink)"
                                      "\r\nThe database table may be corrupted due to:\r\nMissing data, too many "
                                      "commas, too few commas or illegal symbols");
    EXPECT_EQ(Snapshot(), withoutVaz);
    (void)before;
}

TEST_F(LinkChecks, GetLinkDataFillsTheBoxesOrSaysTheLinkIsMissing)
{
    LinkBuilderBoxes boxes;
    LinkBuilderLoad(boxes);
    boxes.txtStartNode = "7";
    boxes.txtEndNode = "8";
    // The change of the end node is what enables the button; fetching the link disables it again.
    LinkBuilderEndNodeChanged(boxes);
    EXPECT_TRUE(boxes.cmdGetLinkDataEnabled);
    LinkBuilderGetLinkData(boxes);
    EXPECT_EQ(boxes.txtFullName, "Alpha - Beta");
    EXPECT_EQ(boxes.txtPlans, "1021\r\n8201\r\n");
    EXPECT_TRUE(gLinkBuilderState.mLinkDataSaved);
    EXPECT_FALSE(boxes.cmdGetLinkDataEnabled);
    // The boxes are emptied first, so the last two checks show that a missing link fills nothing
    // in. Only 007008 is stored, and asking for 008007 does not fall back on it.
    boxes = {};
    boxes.txtStartNode = "8";
    boxes.txtEndNode = "7";
    ui.Answer(vbOK);
    LinkBuilderGetLinkData(boxes);
    EXPECT_EQ(ui.Shown().back().text, "This Link does not exist!");
    EXPECT_EQ(boxes.txtFullName, "");
    EXPECT_EQ(boxes.txtPlans, "");
}

} // namespace
} // namespace orvex
