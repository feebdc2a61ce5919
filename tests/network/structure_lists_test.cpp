#include "network/structure_lists.h"

#include "network/adhoc_structures.h"
#include "store/database_fixture.h"
#include "store/links.h"
#include "store/routes.h"

#include <gtest/gtest.h>

namespace orvex::test {
namespace {

using Text = std::vector<std::string>;

TEST(StructureLists, SortKeyPadsToSevenDigitsIgnoringALastLetter)
{
    std::vector<std::string> numbers = {"2023", "100", "2022a", "99", "0456", "2022", "12345678", "", "B", "456"};
    SortStructureNumbers(numbers);
    // "" and "B" are their own keys; "0456" and "456" share the key "0000456" and keep their order.
    EXPECT_EQ(numbers,
              (std::vector<std::string>{"", "99", "100", "0456", "456", "2022", "2022a", "2023", "12345678", "B"}));
    EXPECT_EQ(StructureSortKey("2022a"), "0002022a");
    EXPECT_EQ(StructureSortKey("1234567"), "1234567");
}

TEST(StructureLists, TypedEntriesLoseEveryBlankAndEmptyLine)
{
    EXPECT_EQ(PlanListEntries("66 02\r\n\r\n 1021 \r\n1021\r\n"), (std::vector<std::string>{"6602", "1021", "1021"}));
    EXPECT_EQ(PlanListEntries("a\nb\r\nc"), (std::vector<std::string>{"ab", "c"}));
    EXPECT_TRUE(PlanListEntries(" \r\n ").empty());
    EXPECT_EQ(StructureNumberOfLine("\" 0456 \",\"Bridge\""), "0456");
    EXPECT_FALSE(StructureNumberOfLine("no comma"));
    EXPECT_EQ(MissingStructures({"1021", "x9", "abc", "X9"}, {"ABC", "1021"}), (std::vector<std::string>{"x9", "X9"}));
    EXPECT_EQ(MissingStructuresQuestion({"x9", "7"}), "The following structure numbers do not exist:\r\n" +
                                                          std::string(30, ' ') + "x9\r\n" + std::string(30, ' ') +
                                                          "7\r\n\r\nDo you want to continue with the analysis?");
}

class StructureListFiles : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        WriteLines(Db("VAZ1.txt"), {"\"Structure No\",\"Name\"", "\"1021\",\"One\"", "\"0456\",\"Two\"",
                                    "\"2022a\",\"Three\"", "\"99\",\"Four\""});
    }
};

TEST_F(StructureListFiles, TheDatabaseTheEngineersFileAndANetwork)
{
    TempInstall::Write(Db("VAZ1.txt"), TempInstall::Read(Db("VAZ1.txt")) + "\r\n"); // a blank last line
    EXPECT_EQ(ReadStructureNumbers(false), (std::vector<std::string>{"1021", "0456", "2022a", "99"}));
    EXPECT_EQ(ReadStructureNumbers(true).front(), "Structure No");

    TempInstall::Write(Db("mine.txt"), "Header\r\n 66 \r\n\r\n1021");
    EXPECT_EQ(ReadEngineerStructureFile(Db("mine.txt").string()), (std::vector<std::string>{"66", "", "1021"}));
    TempInstall::Write(Db("header.txt"), "Header only\r\n");
    EXPECT_TRUE(ReadEngineerStructureFile(Db("header.txt").string()).empty());
    TempInstall::Write(Db("empty.txt"), "");
    EXPECT_TRUE(ReadEngineerStructureFile(Db("empty.txt").string()).empty());

    TempInstall::Write(Db("PBS-Level1A.txt"), "\"1021\"\r\n0456, 99\r\n");
    EXPECT_EQ(LoadNetworkList("PBS-Level1A"), (std::vector<std::string>{"1021", "0456", "99"}));
    EXPECT_EQ(Bytes(Temp("vaz.txt")), "\"1021\"\r\n\"0456\"\r\n\"99\"\r\n");
    EXPECT_FALSE(LoadNetworkList("PBS-Level4B"));
}

// The selected-structures file of a network list cannot be made: the list's own
// message names the file, and the old selection stays.
TEST_F(StructureListFiles, ANetworkListWhoseCopyCannotBeMadeNamesTheFile)
{
    TempInstall::Write(Db("PBS-Level1A.txt"), "\"1021\"\r\n");
    TempInstall::Write(Temp("vaz.txt"), "\"66\"\r\n");
    SetFileStepFault([](FileStep step, const std::filesystem::path& p) {
        return step == FileStep::Create && p.filename() == "vaz.txt";
    });
    try {
        LoadNetworkList("PBS-Level1A");
        FAIL() << "the failed copy was not reported";
    } catch (const DatabaseFileError& e) {
        const std::string text = e.what();
        EXPECT_TRUE(text.starts_with("Error in writing temporary file vaz.txt (Selected structures)\r\n")) << text;
        EXPECT_NE(text.find(Temp("vaz.txt").string()), std::string::npos) << text;
    }
    EXPECT_EQ(Bytes(Temp("vaz.txt")), "\"66\"\r\n");
}

TEST_F(StructureListFiles, TheSelectedStructuresRouteIsOneDummyLink)
{
    SetSampleJob("KV1");
    BuildSelectedStructuresRoute({"1021", "1021", "0456"}, "PBS-Level1A");
    EXPECT_EQ(gRouteHeader.NumLinks, 1);
    EXPECT_EQ(gRouteHeader.NumSections, 1);
    EXPECT_EQ(gRouteHeader.RouteNumber, "PBS-Level1A");
    EXPECT_EQ(gRouteHeader.RouteName, "Analysis of selected structures only");
    EXPECT_EQ(gRouteHeader.ExtraRoadStart, "");
    ASSERT_EQ(gRouteLinks.size(), 2u);
    EXPECT_EQ(gRouteLinks[1], (RouteLink{"999999", "Dummy Link", "Dummy Link", 3, "N/A", "", 1, true}));
    EXPECT_EQ(SelectedStructuresOfRoute(), (std::vector<std::string>{"1021", "1021", "0456"}));
    BuildSelectedStructuresRoute({}, "");
    EXPECT_EQ(gRouteHeader.RouteNumber, "NA");
    EXPECT_EQ(gRouteLinks[1].NumStructures, 0);
}

// ---- Ad-hoc structures ----------------------------------------------------------------

TEST(AdhocEntries, EmptyMiddlePartsStayATrailingOneGoes)
{
    EXPECT_EQ(AdhocEntries(" 66, 2033 ,56030a "), (std::vector<std::string>{"66", "2033", "56030A"}));
    EXPECT_EQ(AdhocEntries("66,,2033,"), (std::vector<std::string>{"66", "", "2033"}));
    EXPECT_EQ(AdhocEntries("66 02"), (std::vector<std::string>{"66 02"}));
}

class AdhocFiles : public StructureListFiles {
protected:
    void SetUp() override
    {
        StructureListFiles::SetUp();
        WriteSampleNetwork();
        SetSampleJob("KV1");
        RegisterJobEntryForm(&jobForm);
    }
    const std::string kHeader1 = "\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"\r\n";
};

// The link files may end in what their readers pass over at the end of a file; the
// dummy link added after it must still be read as the records it is.
TEST_F(AdhocFiles, TheDummyLinkAddedAfterAToleratedEndIsReadWhole)
{
    const std::pair<const char*, std::string> tails[] = {
        {"a blank line", "\r\n"}, {"blanks and an end-of-file mark", "  \r\n\x1a"}, {"a comma", ","}};
    for (const auto& [what, tail] : tails) {
        SCOPED_TRACE(what);
        WriteSampleNetwork();
        SetSampleJob("KV1");
        for (const char* name : {"KVL1.txt", "KVL2.txt"}) {
            const std::string bytes = Bytes(Db(name));
            test::TempInstall::Write(Db(name),
                                     tail == "," ? bytes.substr(0, bytes.size() - 2) + ",\r\n" : bytes + tail);
        }
        ASSERT_EQ(ApplyAdhocList("1021, 0456", ""), AdhocResult::Accepted);
        const Records list = ReadStoreRecords(LinkListFile(), kLinkListFields);
        ASSERT_EQ(list.size(), 6u);
        EXPECT_EQ(FieldText(list[4], 1), "XXXYYY");
        EXPECT_EQ(FieldText(list[5], 4), "2");
        const Records plans = ReadStoreRecords(LinkPlanFile(), kLinkPlanFields);
        ASSERT_EQ(plans.size(), 9u);
        EXPECT_EQ(FieldText(plans[4], 3), "S7");
        EXPECT_EQ(FieldText(plans[8], 1) + " " + FieldText(plans[8], 3), "YYYXXX 1021");
    }
}

TEST_F(AdhocFiles, OKAppendsTheDummyLinkToTheFilesAndTheRoute)
{
    EXPECT_EQ(ApplyAdhocList(" 1021, 0456 ,1021 ", ""), AdhocResult::Accepted);
    EXPECT_EQ(Lines(Db("KVL1.txt")),
              (Text{"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                    "\"100200\",\"Ann - Bea\",\"A - B\",\"2\"", "\"200300\",\"Bea - Cal\",\"B - C\",\"1\"",
                    "\"600700\",\"Fay - Gus\",\"F - G\",\"1\"",
                    "\"XXXYYY\",\"ADDITIONAL STRUCTURES AT THE END OF THE KV ROUTE\",\"ADDITIONAL PLANS\",\"3\"",
                    "\"YYYXXX\",\"ADDITIONAL STRUCTURES AT THE END OF THE KV ROUTE\",\"ADDITIONAL PLANS\",\"3\""}));
    EXPECT_EQ(Lines(Db("KVL2.txt")),
              (Text{"\"Link No\",\"Position\",\"Structure No\"", "\"100200\",\"1\",\"S1\"", "\"100200\",\"2\",\"S2\"",
                    "\"200300\",\"1\",\"S3\"", "\"600700\",\"1\",\"S7\"", "\"XXXYYY\",\"1\",\"1021\"",
                    "\"XXXYYY\",\"2\",\"0456\"", "\"XXXYYY\",\"3\",\"1021\"", "\"YYYXXX\",\"1\",\"1021\"",
                    "\"YYYXXX\",\"2\",\"0456\"", "\"YYYXXX\",\"3\",\"1021\""}));
    ASSERT_EQ(gRouteHeader.NumLinks, 4);
    EXPECT_EQ(gRouteLinks[4],
              (RouteLink{"XXXYYY", "ADDITIONAL STRUCTURES AT THE END OF THE KV ROUTE", "ADDITIONAL PLANS", 3, "LXXXYYY",
                         "Dummy Link used for analysing ad-hoc structures", 3, true}));
    EXPECT_EQ(LinkPlanNumber(1, 2), "S2");
    EXPECT_EQ(LinkPlanNumber(3, 1), "S7");
    EXPECT_EQ(LinkPlanNumber(4, 3), "1021");
    EXPECT_EQ(CurrentAdhocList(), "1021, 0456, 1021");
    EXPECT_EQ(jobForm.extraStructures, "1021, 0456 ,1021");
    EXPECT_EQ(gJobOptions.ExtraStructures, "1021, 0456 ,1021");
    EXPECT_EQ(jobForm.calls, (Text{"LoadRouteData", "UpdateDisplay"}));

    // A second, shorter list replaces the link in the files and keeps the route's length.
    const std::string list1 = Bytes(Db("KVL1.txt"));
    EXPECT_EQ(ApplyAdhocList("99", CurrentAdhocList()), AdhocResult::Accepted);
    EXPECT_EQ(gRouteHeader.NumLinks, 4);
    EXPECT_EQ(gRouteLinks[4].NumStructures, 1);
    EXPECT_EQ(Lines(Db("KVL2.txt")).back(), "\"YYYXXX\",\"1\",\"99\"");
    EXPECT_EQ(Lines(Db("KVL1.txt")).size(), 6u);
    EXPECT_EQ(CurrentAdhocList(), "99");
    EXPECT_NE(Bytes(Db("KVL1.txt")), list1);
}

// Another job emptied its extra structures, taking the one dummy link off the files: a
// route read then keeps the link marked as not in the link database, and entering the
// list again writes the link back and lets the route be analysed.
TEST_F(AdhocFiles, EnteringTheListAgainRestoresADummyLinkTheFilesHadLost)
{
    ASSERT_EQ(ApplyAdhocList("1021, 0456", ""), AdhocResult::Accepted);
    ASSERT_EQ(gRouteHeader.NumLinks, 4);
    gRouteLinks[4].NotInLinkList = true;
    EXPECT_NE(MissingLinksRefusal().find("XXXYYY (the extra structures: enter them again"), std::string::npos);

    EXPECT_EQ(ApplyAdhocList("99", "1021, 0456"), AdhocResult::Accepted);
    EXPECT_EQ(gRouteHeader.NumLinks, 4);
    EXPECT_FALSE(gRouteLinks[4].NotInLinkList);
    EXPECT_EQ(MissingLinksRefusal(), "");
}

// The dummy link holds the list of whichever job wrote it last. A job whose route carries it
// puts its own list back, in the files and on its route, and writes nothing when the files
// already hold it; a job without a list, or without the dummy link, leaves the files alone,
// and a job without a list never shows another job's list as its own.
TEST_F(AdhocFiles, AJobPutsItsOwnListBackOnTheSharedDummyLink)
{
    ASSERT_EQ(ApplyAdhocList("1021, 0456", ""), AdhocResult::Accepted);
    const auto own = Snapshot();
    const std::vector<std::string> other = {"99"};
    ASSERT_TRUE(WriteAdhocLink(&other)); // another job's list
    ASSERT_TRUE(LoadLinkPlanNumbers());  // as a read of the route would show it
    ASSERT_EQ(CurrentAdhocList(), "99");
    const auto others = Snapshot();

    EXPECT_TRUE(KeepJobAdhocList());
    EXPECT_EQ(Snapshot(), own);
    EXPECT_EQ(CurrentAdhocList(), "1021, 0456");
    EXPECT_EQ(gRouteLinks[4].NumStructures, 2);
    EXPECT_TRUE(KeepJobAdhocList()); // held already: nothing written
    EXPECT_EQ(Snapshot(), own);

    // A job without a list leaves the other job's link in the files; its route's dummy link
    // holds no structures, its own being unknown.
    ASSERT_TRUE(WriteAdhocLink(&other));
    ASSERT_TRUE(LoadLinkPlanNumbers());
    gJobOptions.ExtraStructures = "";
    EXPECT_TRUE(KeepJobAdhocList());
    EXPECT_EQ(Snapshot(), others);
    EXPECT_EQ(CurrentAdhocList(), "");
    EXPECT_EQ(gRouteLinks[4].NumStructures, 0);

    // Files that cannot be written: said in a box; the route still shows the job's own list.
    gJobOptions.ExtraStructures = "1021, 0456";
    SetWriteFault([&](const std::filesystem::path& p) { return p.filename() == "KVL2.txt"; });
    ui.Answer(vbOK);
    EXPECT_FALSE(KeepJobAdhocList());
    SetWriteFault(nullptr);
    EXPECT_NE(ui.MessageTexts().back().find("(1021, 0456) could not be written to the dummy link XXXYYY"),
              std::string::npos);
    EXPECT_EQ(Snapshot(), others);
    EXPECT_EQ(CurrentAdhocList(), "1021, 0456");
}

TEST_F(AdhocFiles, UnchangedRefusedAndFailedListsWriteNothing)
{
    ASSERT_EQ(ApplyAdhocList("1021", ""), AdhocResult::Accepted);
    const auto before = Snapshot();
    const std::vector<RouteLink> route = gRouteLinks;

    EXPECT_EQ(ApplyAdhocList("  1021  ", "1021"), AdhocResult::Accepted);
    EXPECT_EQ(Snapshot(), before);

    ui.Answer(vbOK);
    EXPECT_EQ(ApplyAdhocList("1021,,66 02,", "1021"), AdhocResult::Refused);
    EXPECT_EQ(ui.MessageTexts().back(), "The following structure numbers do not exist: ; 66 02; ");
    EXPECT_EQ(Snapshot(), before);

    SetWriteFault([&](const std::filesystem::path& p) { return p.filename() == "KVL2.txt"; });
    ui.Answer(vbOK);
    EXPECT_EQ(ApplyAdhocList("0456", "1021"), AdhocResult::Failed);
    SetWriteFault(nullptr);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(gRouteLinks, route);
}

// A standard route being built or edited for the route database takes no extra structures:
// its save would hand the list to every job that takes the route.
TEST_F(AdhocFiles, AStandardRouteOfTheDatabaseTakesNoList)
{
    const std::string refusal =
        "A standard route is being built or edited for the route database, which cannot carry extra structures: none "
        "can be added to it.\r\nTo analyse extra structures over this route, save it, click <Begin a New "
        "Application> on the Job ID tab, take the route with \"Get Standard Route\" on the Route tab and add them "
        "there.";
    for (bool* mode : {&gStdRouteMode, &gEditStdRouteMode}) {
        *mode = true;
        const auto before = Snapshot();
        const std::vector<RouteLink> route = gRouteLinks;
        EXPECT_EQ(ExtraStructuresRefusal(), refusal);
        ui.Clear();
        ui.Answer(vbOK);
        EXPECT_EQ(ApplyAdhocList("1021", ""), AdhocResult::Refused);
        EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{refusal});
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(gRouteLinks, route);
        EXPECT_EQ(gJobOptions.ExtraStructures, "");
        *mode = false;
    }
    EXPECT_EQ(ExtraStructuresRefusal(), "");
    EXPECT_EQ(ApplyAdhocList("1021", ""), AdhocResult::Accepted);
}

TEST_F(AdhocFiles, AnEmptiedListTakesTheLinkOffTheFilesAndTheRoute)
{
    const std::string list1 = Bytes(Db("KVL1.txt"));
    ASSERT_EQ(ApplyAdhocList("1021", ""), AdhocResult::Accepted);
    ASSERT_EQ(gRouteHeader.NumLinks, 4);
    jobForm.calls.clear();
    EXPECT_EQ(ApplyAdhocList("  ", "1021"), AdhocResult::Accepted);
    EXPECT_EQ(gRouteHeader.NumLinks, 3);
    EXPECT_EQ(gRouteLinks.size(), 4u);
    EXPECT_EQ(Bytes(Db("KVL1.txt")), list1);
    EXPECT_EQ(jobForm.calls, (Text{"LoadRouteData", "UpdateDisplay"}));
    EXPECT_EQ(gJobOptions.ExtraStructures, "");

    // With no dummy link anywhere, an empty list changes nothing.
    const auto before = Snapshot();
    EXPECT_EQ(ApplyAdhocList("", ""), AdhocResult::Accepted);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(gRouteHeader.NumLinks, 3);
}

TEST_F(AdhocFiles, AReverseDummyLinkAtTheEndIsReusedAndRenamed)
{
    gRouteHeader.NumLinks = 4;
    gRouteLinks.resize(5);
    gRouteLinks[4] = {"YYYXXX",
                      "ADDITIONAL STRUCTURES AT THE END OF THE KV ROUTE",
                      "ADDITIONAL PLANS",
                      1,
                      "LXXXYYY",
                      "Dummy Link used for analysing ad-hoc structures",
                      3,
                      true};
    EXPECT_EQ(ApplyAdhocList("0456, 99", ""), AdhocResult::Accepted);
    EXPECT_EQ(gRouteHeader.NumLinks, 4);
    EXPECT_EQ(gRouteLinks[4].LinkNumber, "XXXYYY");
    EXPECT_EQ(gRouteLinks[4].NumStructures, 2);
    EXPECT_EQ(CurrentAdhocList(), "0456, 99");
}

} // namespace
} // namespace orvex::test
