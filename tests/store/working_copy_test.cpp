#include "store/database_fixture.h"
#include "store/links.h"
#include "store/routes.h"
#include "store/structure.h"
#include "store/working_copy.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using Text = std::vector<std::string>;

class WorkingCopy : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        WriteSampleNetwork();
        WriteLines(Db("lastapplication.dat"), {"KV0099"});
        SetSampleJob("KV106");
        gJobOptions.ApplyVehFactor = false;
    }
};

TEST_F(WorkingCopy, TheSevenFilesHoldTheJobAndReadBackIntoIt)
{
    gJobID.JobIDDate = "1/2/12"; // as the form's date box holds it, not normalised here
    ASSERT_TRUE(SaveJobToTempFiles());
    EXPECT_EQ(Bytes(Temp("kva1.txt")), "\"KV106\",\"P-1\",\"Arlen to Corrin\",\"Crane\",\"First line\r\nSecond line\","
                                       "\"1/2/12\",\"Corrin Heavy Haulage\",\"R. Tanner\"\r\n");
    EXPECT_EQ(Lines(Temp("kvr1.txt")), (Text{"\"NA\",\"Ann - Gus\",\"3\",\"Corrin depot\",\"Site track\""}));
    EXPECT_EQ(Lines(Temp("kvr2.txt")), (Text{"\"NA\",\"1\",\"100200\",\"R5\",\"Ann - Eve\",\"1\",\"True\"",
                                             "\"NA\",\"2\",\"200300\",\"R5\",\"Ann - Eve\",\"1\",\"False\"",
                                             "\"NA\",\"3\",\"600700\",\"L600700\",\"\",\"2\",\"True\""}));
    EXPECT_EQ(Lines(Temp("kvv2.txt")), (Text{"\"MC2\",\"Crane\",\"2\",\"24\",\"235.2\",\"1.65\",\"4\",\"2.75\""}));
    EXPECT_EQ(Lines(Temp("kvv3.txt")), (Text{"\"MC2\",\"1\",\"12\",\"0\",\"2.75\",\"12\"",
                                             "\"MC2\",\"2\",\"12\",\"1.65\",\"3.5\",\"10.2857142857143\""}));
    EXPECT_EQ(Lines(Temp("kvoa.txt")),
              (Text{"\"False\",\"True\",\"2\",\"True\",\"1\",\"False\",\"3.5\",\"4\",\"True\",\"1.5\",\"140\""}));
    EXPECT_FALSE(std::filesystem::exists(Temp("vaz.txt")));

    Job expected = CurrentJob();
    expected.options.SpareFlag = true;         // always set by the read
    expected.options.VehReductionFactor = 0.7; // without the marker: kept as it was
    expected.options.ExtraStructures.clear();
    test::ResetStoreGlobals();
    test::SetBaseNames(gDefaults);
    gDefaults.DataDirectory = install.database.string();
    gDefaults.TempDir = install.temp.string();
    // Not part of the working copy: the list of the job before goes, as its route did.
    gJobOptions.ExtraStructures = "S8, S9";
    gJobOptions.VehReductionFactor = 0.7;
    ASSERT_TRUE(LoadJobFromTempFiles());
    const Job loaded = CurrentJob();
    EXPECT_EQ(loaded.id, expected.id);
    EXPECT_EQ(loaded.vehicle, expected.vehicle);
    EXPECT_EQ(loaded.route, expected.route);
    EXPECT_EQ(loaded.links, expected.links);
    EXPECT_EQ(loaded.plans, expected.plans);
    EXPECT_EQ(loaded.options, expected.options);
    EXPECT_EQ(OpenFileCount(), 0u);
}

// The dummy link holds whichever job's list was written last: a route with it keeps the
// job's own list beside its name, and reads back with that list, written again into the
// link files, whatever another job left there.
TEST_F(WorkingCopy, ARouteWithTheDummyLinkComesBackWithItsOwnExtraStructures)
{
    gRouteLinks.push_back({kAdhocLink, kAdhocFullName, kAdhocAbbrevName, 2, "LXXXYYY", "Dummy link", 3, true});
    gRouteHeader.NumLinks = 4;
    const BoundedArray<std::string, 2> plans = gLinkPlans;
    gLinkPlans.ReDim({{0, 4}, {0, 2}});
    for (int link = 1; link <= 3; ++link)
        for (int p = 1; p <= 2; ++p) gLinkPlans(link, p) = plans(link, p);
    gLinkPlans(4, 1) = "S8";
    gLinkPlans(4, 2) = "S9";
    gJobOptions.ExtraStructures = "S8, S9";
    ASSERT_TRUE(SaveJobToTempFiles());
    EXPECT_EQ(Lines(Temp("kvr1.txt")),
              (Text{"\"NA\",\"Ann - Gus [EXTRA STRUCTURES = S8, S9]\",\"4\",\"Corrin depot\",\"Site track\""}));

    const std::vector<std::string> another = {"S7"};
    ASSERT_TRUE(WriteAdhocLink(&another));
    test::ResetStoreGlobals();
    test::SetBaseNames(gDefaults);
    gDefaults.DataDirectory = install.database.string();
    gDefaults.TempDir = install.temp.string();
    // A reload only to show the last results writes nothing to the shared link files.
    const std::string links = Bytes(Db("KVL2.txt"));
    ASSERT_TRUE(LoadJobFromTempFiles(nullptr, false));
    EXPECT_EQ(Bytes(Db("KVL2.txt")), links);
    ASSERT_TRUE(LoadJobFromTempFiles());
    EXPECT_EQ(gRouteHeader.RouteName, "Ann - Gus");
    EXPECT_EQ(gJobOptions.ExtraStructures, "S8, S9");
    EXPECT_EQ(gRouteLinks[4].NumStructures, 2);
    EXPECT_EQ(LinkPlanNumber(4, 1) + " " + LinkPlanNumber(4, 2), "S8 S9");
    Text dummy;
    for (const std::string& line : Lines(Db("KVL2.txt")))
        if (line.find("XXX") != std::string::npos) dummy.push_back(line);
    EXPECT_EQ(dummy, (Text{"\"XXXYYY\",\"1\",\"S8\"", "\"XXXYYY\",\"2\",\"S9\"", "\"YYYXXX\",\"1\",\"S9\"",
                           "\"YYYXXX\",\"2\",\"S8\""}));
}

TEST_F(WorkingCopy, TheMapsNoteIsWrittenOnceAndTheFactorComesBack)
{
    gMapRouteList = "R5, 100 - 300\r\n";
    gJobID.JobIDComments = "Night move";
    gJobOptions.ApplyVehFactor = true;
    gJobOptions.VehReductionFactor = 0.85;
    ASSERT_TRUE(SaveJobToTempFiles());
    EXPECT_NE(Bytes(Temp("kva1.txt"))
                  .find("\"Night move  *VehReductnFactor=.85\r\n{Note: The route was generated from maps}\""),
              std::string::npos);
    gJobOptions.ApplyVehFactor = false;
    gJobOptions.VehReductionFactor = 0.5;
    ASSERT_TRUE(LoadJobFromTempFiles());
    EXPECT_EQ(gJobID.JobIDComments, "Night move");
    EXPECT_TRUE(gJobOptions.ApplyVehFactor);
    EXPECT_EQ(gJobOptions.VehReductionFactor, 0.85);

    // Without the factor the note stays in the comments, and is not added twice.
    gJobOptions.ApplyVehFactor = false;
    ASSERT_TRUE(SaveJobToTempFiles());
    ASSERT_TRUE(LoadJobFromTempFiles());
    EXPECT_EQ(gJobID.JobIDComments, "Night move\r\n{Note: The route was generated from maps}");
    EXPECT_FALSE(gJobOptions.ApplyVehFactor); // no marker: kept as it was
    EXPECT_EQ(gJobOptions.VehReductionFactor, 0.85);
    ASSERT_TRUE(SaveJobToTempFiles());
    EXPECT_NE(Bytes(Temp("kva1.txt")).find("\"Night move\r\n{Note: The route was generated from maps}\""),
              std::string::npos);

    gJobID.JobIDComments = "  ";
    ASSERT_TRUE(SaveJobToTempFiles());
    EXPECT_NE(Bytes(Temp("kva1.txt")).find(",\"{Note: The route was generated from maps}\","), std::string::npos);
}

TEST_F(WorkingCopy, ASelectedStructuresJobKeepsItsListInVaz)
{
    SetSelectedStructures();
    ASSERT_TRUE(SaveJobToTempFiles());
    EXPECT_EQ(Lines(Temp("vaz.txt")), (Text{"\"1021\"", "\"0456\"", "\"7002\""}));
    // Its extra roads come back as the copy holds them, as a saved application's do.
    gRouteHeader.ExtraRoadStart = "Corrin port via Kerrin Hwy";
    gRouteHeader.ExtraRoadEnd = "Kerrin substation access road";
    ASSERT_TRUE(SaveJobToTempFiles());
    gLinkPlans.ReDim({{0, 0}, {0, 0}});
    gRouteHeader.ExtraRoadStart = gRouteHeader.ExtraRoadEnd = "an earlier job's";
    ASSERT_TRUE(LoadJobFromTempFiles());
    EXPECT_EQ(gRouteLinks[1].NumStructures, 3);
    EXPECT_EQ(gLinkPlans(1, 2), "0456");
    EXPECT_EQ(gRouteLinks[1].LinkNumber, "999999");
    EXPECT_EQ(gRouteHeader.ExtraRoadStart, "Corrin port via Kerrin Hwy");
    EXPECT_EQ(gRouteHeader.ExtraRoadEnd, "Kerrin substation access road");
    const JobCopy copy = JobAsWorkingCopyGivesBack();
    EXPECT_EQ(copy.route.ExtraRoadStart + " " + copy.route.ExtraRoadEnd,
              "Corrin port via Kerrin Hwy Kerrin substation access road");
    EXPECT_EQ(gRouteHeader.RouteName, "Analysis of selected structures only");
    EXPECT_EQ(jobForm.buttons.size(), 4u);

    // Another job leaves the list where it is.
    SetSampleJob("KV107");
    ASSERT_TRUE(SaveJobToTempFiles());
    EXPECT_EQ(Lines(Temp("vaz.txt")).size(), 3u);
}

TEST_F(WorkingCopy, AShortRouteFileEndsTheReadQuietly)
{
    ASSERT_TRUE(SaveJobToTempFiles());
    Text links = Lines(Temp("kvr2.txt"));
    links.pop_back();
    WriteLines(Temp("kvr2.txt"), links);

    SetSampleJob("KV999");
    gCurrentKVV.Name = "Earlier vehicle";
    gJobOptions.WSF = 125;
    WorkingCopyProblem problem;
    EXPECT_FALSE(LoadJobFromTempFiles(&problem));
    EXPECT_EQ(problem.file, Temp("kvr2.txt").string());
    EXPECT_FALSE(problem.what.empty());
    EXPECT_EQ(gJobID.KVNumber, "KV106");
    EXPECT_EQ(gRouteLinks.size(), 4u);
    EXPECT_EQ(gRouteLinks[2].LinkNumber, "200300");
    EXPECT_EQ(gRouteLinks[3].LinkNumber, "");
    EXPECT_EQ(LinkPlanNumber(1, 1), "S1"); // the structures of the links that were read
    EXPECT_EQ(gCurrentKVV.Name, "Earlier vehicle");
    EXPECT_EQ(gJobOptions.WSF, 125);
    EXPECT_EQ(OpenFileCount(), 0u);

    // A later file missing is a copy not read whole; no working copy at all is nothing to report.
    std::filesystem::remove(Temp("kvv3.txt"));
    ASSERT_TRUE(SaveJobToTempFiles());
    std::filesystem::remove(Temp("kvv3.txt"));
    problem = {};
    EXPECT_FALSE(LoadJobFromTempFiles(&problem));
    EXPECT_EQ(problem.file, Temp("kvv3.txt").string());
    std::filesystem::remove(Temp("kva1.txt"));
    problem = {};
    EXPECT_FALSE(LoadJobFromTempFiles(&problem));
    EXPECT_EQ(problem.file, "");
}

// The longest route a working copy holds: the table is filled once, quickly.
TEST_F(WorkingCopy, TheLongestRouteLoadsWithItsTableFilledOnce)
{
    ASSERT_TRUE(SaveJobToTempFiles());
    const int links = 32767;
    WriteLines(Temp("kvr1.txt"), {"\"NA\",\"Long\",\"" + std::to_string(links) + "\",\"\",\"\""});
    Text routeLinks;
    for (int i = 1; i <= links; ++i)
        routeLinks.push_back("\"NA\",\"" + std::to_string(i) + "\",\"100200\",\"R5\",\"Ann - Eve\",\"1\",\"True\"");
    WriteLines(Temp("kvr2.txt"), routeLinks);
    ASSERT_TRUE(LoadJobFromTempFiles());
    EXPECT_EQ(gRouteHeader.NumLinks, links);
    EXPECT_EQ(gRouteLinks[links].NumStructures, 2);
    EXPECT_EQ(LinkPlanNumber(links, 2), "S2");
    EXPECT_EQ(gLinkPlans.Size(), static_cast<size_t>(links + 1) * 3);
}

// A number too large to read ends the read as a damaged record does: nothing escapes.
TEST_F(WorkingCopy, ANumberTooLargeToReadEndsTheRead)
{
    ASSERT_TRUE(SaveJobToTempFiles());
    WriteLines(Temp("kvv2.txt"), {"\"MC2\",\"Crane\",\"2\",\"&HFFFFFFFFFFFFFFFFF\",\"235.2\",\"1.65\",\"4\",\"2.75\""});
    WorkingCopyProblem problem;
    EXPECT_FALSE(LoadJobFromTempFiles(&problem));
    EXPECT_EQ(std::filesystem::path(problem.file).filename(), "kvv2.txt");
    EXPECT_NE(problem.what.find("too large"), std::string::npos) << problem.what;
    EXPECT_EQ(gRouteLinks[1].LinkNumber, "100200");
    EXPECT_EQ(LinkPlanNumber(1, 1), "S1");
    EXPECT_EQ(OpenFileCount(), 0u);
}

TEST_F(WorkingCopy, AFailedWriteKeepsTheOldCopy)
{
    ASSERT_TRUE(SaveJobToTempFiles());
    const auto before = Snapshot();
    SetWriteFault([](const std::filesystem::path& p) { return p.filename() == "kvoa.txt"; });
    gJobID.CompanyName = "Changed";
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveJobToTempFiles());
    EXPECT_EQ(ui.MessageTexts().at(0).rfind("Error in writing temporary file kvoa.txt", 0), 0u);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(WorkingCopy, AnUnchangedJobIsNotWrittenAgain)
{
    ASSERT_TRUE(SaveJobToTempFiles());
    const auto before = Snapshot();
    // Every write would fail: saving the same job again does not write.
    SetWriteFault([](const std::filesystem::path&) { return true; });
    EXPECT_TRUE(SaveJobToTempFiles());
    EXPECT_EQ(Snapshot(), before);
    // A change to the job writes the copy again.
    gJobOptions.ULF = 1.7;
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveJobToTempFiles());
    SetWriteFault(nullptr);
    EXPECT_TRUE(SaveJobToTempFiles());
    EXPECT_NE(Snapshot(), before);
}

TEST_F(WorkingCopy, ANewApplicationEmptiesTheJobButItsOptions)
{
    gPlan.PlanNo = "1021";
    gPlan.TwoCapSets = true;
    gShowPlanNumbers = true;
    ASSERT_FALSE(gJobOptions.ExtraStructures.empty());
    JobOptions options = gJobOptions;
    options.ExtraStructures.clear(); // the route's ad-hoc structures go with the route
    BeginNewApplication();
    EXPECT_EQ(jobForm.calls, (Text{"UpdateDisplay", "SetTab 0", "SSTabMain_DblClick"}));
    EXPECT_EQ(gJobID.KVNumber, "KV100");
    EXPECT_EQ(gJobID.JobIDDate, TodayDateText());
    EXPECT_EQ(gJobID.CompanyName, "");
    EXPECT_EQ(gJobID.JobIDComments, "");
    EXPECT_EQ(gRouteHeader, RouteHeader{});
    EXPECT_EQ(gRouteLinks.size(), 1u);
    EXPECT_EQ(gCurrentKVV, KVVehicle{});
    EXPECT_EQ(gJobOptions, options);
    EXPECT_EQ(gPlan.PlanNo, "");
    EXPECT_FALSE(gPlan.TwoCapSets);
    EXPECT_FALSE(gShowPlanNumbers);
    EXPECT_EQ(gLastApplicationNumber, "KV0099");

    ClearApplicationData(); // nothing saved in between: the same number
    EXPECT_EQ(gJobID.KVNumber, "KV100");

    // Without "lastapplication.dat" the number stays blank and a box says why.
    std::filesystem::remove(Db("lastapplication.dat"));
    ui.Answer(vbOK);
    ClearApplicationData();
    EXPECT_EQ(gJobID.KVNumber, "");
    EXPECT_NE(ui.MessageTexts().at(0).find("lastapplication.dat"), std::string::npos);
}

TEST(TodayDateText, IsDayMonthYear)
{
    const std::string today = TodayDateText();
    ASSERT_EQ(today.size(), 10u);
    EXPECT_EQ(today[2], '/');
    EXPECT_EQ(today[5], '/');
}

} // namespace
} // namespace orvex
