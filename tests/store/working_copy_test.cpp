#include "analysis/analysis_log.h"
#include "platform/atomic_file.h"
#include "store/database_fixture.h"
#include "store/links.h"
#include "store/routes.h"
#include "store/structure.h"
#include "store/working_copy.h"

#include <gtest/gtest.h>

#include <optional>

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
    // The sample route with the dummy link as its fourth link, holding the job's own extra
    // structures S8 and S9.
    static void AddDummyLinkWithS8S9()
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
    }
    // The records of the next process over the same folders.
    void NewProcess() const
    {
        test::ResetStoreGlobals();
        test::SetBaseNames(gDefaults);
        gDefaults.DataDirectory = install.database.string();
        gDefaults.TempDir = install.temp.string();
    }
    // The dummy link's records in the link structures file.
    Text DummyLinkInFiles() const
    {
        Text dummy;
        for (const std::string& line : Lines(Db("KVL2.txt")))
            if (line.find("XXX") != std::string::npos) dummy.push_back(line);
        return dummy;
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
    AddDummyLinkWithS8S9();
    ASSERT_TRUE(SaveJobToTempFiles());
    EXPECT_EQ(Lines(Temp("kvr1.txt")),
              (Text{"\"NA\",\"Ann - Gus [EXTRA STRUCTURES = S8, S9]\",\"4\",\"Corrin depot\",\"Site track\""}));

    const std::vector<std::string> another = {"S7"};
    ASSERT_TRUE(WriteAdhocLink(&another));
    test::ResetStoreGlobals();
    test::SetBaseNames(gDefaults);
    gDefaults.DataDirectory = install.database.string();
    gDefaults.TempDir = install.temp.string();
    // A reload only to show the last results writes nothing to the shared link files, yet
    // its route holds its own list, not the one the files hold.
    const std::string links = Bytes(Db("KVL2.txt"));
    ASSERT_TRUE(LoadJobFromTempFiles(nullptr, false));
    EXPECT_EQ(Bytes(Db("KVL2.txt")), links);
    EXPECT_EQ(gJobOptions.ExtraStructures, "S8, S9");
    EXPECT_EQ(gRouteLinks[4].NumStructures, 2);
    EXPECT_EQ(LinkPlanNumber(4, 1) + " " + LinkPlanNumber(4, 2), "S8 S9");
    ASSERT_TRUE(LoadJobFromTempFiles());
    EXPECT_EQ(gRouteHeader.RouteName, "Ann - Gus");
    EXPECT_EQ(gJobOptions.ExtraStructures, "S8, S9");
    EXPECT_EQ(gRouteLinks[4].NumStructures, 2);
    EXPECT_EQ(LinkPlanNumber(4, 1) + " " + LinkPlanNumber(4, 2), "S8 S9");
    EXPECT_EQ(DummyLinkInFiles(), (Text{"\"XXXYYY\",\"1\",\"S8\"", "\"XXXYYY\",\"2\",\"S9\"", "\"YYYXXX\",\"1\",\"S9\"",
                                        "\"YYYXXX\",\"2\",\"S8\""}));

    // A route edit reads its links' structures again from the files, which another job has
    // since set to S7: the dummy link still holds the job's own.
    ASSERT_TRUE(WriteAdhocLink(&another));
    ReverseRouteSegment("R5", 1, "300", "100");
    EXPECT_EQ(gRouteLinks[1].LinkNumber + " " + gRouteLinks[2].LinkNumber, "300200 200100");
    EXPECT_EQ(gJobOptions.ExtraStructures, "S8, S9");
    EXPECT_EQ(gRouteLinks[4].NumStructures, 2);
    EXPECT_EQ(LinkPlanNumber(4, 1) + " " + LinkPlanNumber(4, 2), "S8 S9");
}

// A copy that does not carry its list (its route name without the marker, as the earlier
// program left every copy) while its route has the dummy link, which another job has since
// set to S7: the list is the one its own last run took, where the job file beside the log
// names the same KV number; otherwise the job's list is unknown, its dummy link holds no
// structures and the analysis is refused. Never S7.
TEST_F(WorkingCopy, ACopyWithoutItsListTakesTheListOfItsOwnLastRunOrNone)
{
    AddDummyLinkWithS8S9();
    ASSERT_TRUE(KeepJobAdhocList());
    ASSERT_TRUE(SaveJobToTempFiles());
    WriteLogJob(); // the job file of a run of KV106 with S8 and S9
    const std::string ownRun = Bytes(Temp(kLogJobFile));
    ASSERT_NE(ownRun.find("\r\nLink4=XXXYYY,included,S8,S9\r\n"), std::string::npos) << ownRun;
    WriteLines(Temp("kvr1.txt"), {"\"NA\",\"Ann - Gus\",\"4\",\"Corrin depot\",\"Site track\""});
    const std::string copy = Bytes(Temp("kvr1.txt"));
    const std::vector<std::string> another = {"S7"};

    struct Case {
        const char* what;
        std::optional<std::string> jobFile; // none: no job file beside the log
        std::string list;
    };
    const std::string otherLinks = "Link1=100200,included\r\nLink2=200300,left out\r\nLink3=600700,included\r\n";
    const Case cases[] = {
        {"its own last run", ownRun, "S8, S9"},
        {"its own last run, the reverse dummy link",
         "KVNumber=kv106 \r\n" + otherLinks + "Link4=YYYXXX,included,S9,S8\r\n", "S8, S9"},
        {"the last run of another job", "KVNumber=KV107\r\n" + otherLinks + "Link4=XXXYYY,included,S8,S9\r\n", ""},
        {"a job file whose first item is not the KV number",
         "CompanyName=KV106\r\n" + otherLinks + "Link4=XXXYYY,included,S8,S9\r\n", ""},
        {"its own last run without extra structures", "KVNumber=KV106\r\n" + otherLinks + "Link4=XXXYYY,included\r\n",
         ""},
        // A KV number handed to another job: its run took another route.
        {"a run of the same KV number over another link",
         "KVNumber=KV106\r\nLink1=100200,included\r\nLink2=200900,left out\r\nLink3=600700,included\r\n"
         "Link4=XXXYYY,included,S8,S9\r\n",
         ""},
        {"a run of the same KV number with a link included that the job leaves out",
         "KVNumber=KV106\r\nLink1=100200,included\r\nLink2=200300,included\r\nLink3=600700,included\r\n"
         "Link4=XXXYYY,included,S8,S9\r\n",
         ""},
        {"a run of the same KV number over fewer links", "KVNumber=KV106\r\nLink1=XXXYYY,included,S8,S9\r\n", ""},
        {"a run of the same KV number over more links",
         "KVNumber=KV106\r\n" + otherLinks + "Link4=XXXYYY,included,S8,S9\r\nLink5=700800,included\r\n", ""},
        {"no last run", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Temp(kLogJobFile));
        if (c.jobFile) test::TempInstall::Write(Temp(kLogJobFile), *c.jobFile);
        ASSERT_TRUE(WriteAdhocLink(&another));
        const std::string links = Bytes(Db("KVL2.txt"));
        NewProcess();
        // Only to show the last results: nothing is written, the route holds the job's own.
        ASSERT_TRUE(LoadJobFromTempFiles(nullptr, false));
        EXPECT_EQ(Bytes(Db("KVL2.txt")), links);
        EXPECT_EQ(gJobOptions.ExtraStructures, c.list);
        const Text own = c.list.empty() ? Text{} : Text{"S8", "S9"};
        ASSERT_EQ(gRouteLinks[4].NumStructures, static_cast<int>(own.size()));
        for (size_t p = 0; p < own.size(); ++p) EXPECT_EQ(LinkPlanNumber(4, static_cast<int>(p) + 1), own[p]);
        EXPECT_EQ(UnknownAdhocListRefusal().empty(), !c.list.empty());

        // "Load the last Application" writes the job's own list, and nothing without one.
        ASSERT_TRUE(LoadJobFromTempFiles());
        EXPECT_EQ(gJobOptions.ExtraStructures, c.list);
        if (c.list.empty()) EXPECT_EQ(Bytes(Db("KVL2.txt")), links);
        else
            EXPECT_EQ(DummyLinkInFiles(), (Text{"\"XXXYYY\",\"1\",\"S8\"", "\"XXXYYY\",\"2\",\"S9\"",
                                                "\"YYYXXX\",\"1\",\"S9\"", "\"YYYXXX\",\"2\",\"S8\""}));
        EXPECT_EQ(Bytes(Temp("kvr1.txt")), copy); // the copy is written at the next confirmed change
    }

    // The refusal names the dummy link and says where to enter the list.
    EXPECT_EQ(UnknownAdhocListRefusal(),
              "The analysis cannot begin: the route holds the dummy link XXXYYY of the extra structures, but this job "
              "does not name its own. The dummy link, which every job shares, holds the list of the job that wrote it "
              "last, and no other job's list is assessed for this one.\r\nEnter this job's extra structures on the "
              "Analysis Options tab (\"Add extra structures ..\"), then press \"Begin the analysis\" again.\r\n"
              "Nothing has been analysed.");
    // A dummy link left out of the route is not assessed: nothing to refuse.
    gRouteLinks[4].Included = false;
    EXPECT_EQ(UnknownAdhocListRefusal(), "");
}

// A reload judges the folder's copy before it takes it: the copy is read into a job of its
// own, and the job's records stay as they are, whatever job the copy holds. What the copy
// does not hold comes back as the records hold it.
TEST_F(WorkingCopy, AnotherJobsCopyIsReadWithoutTouchingTheJob)
{
    ASSERT_TRUE(SaveJobToTempFiles());
    const std::string copy = Bytes(Temp("kva1.txt"));
    struct Case {
        const char* what;
        std::optional<std::string> identity; // the identity file's bytes; none: no file
        const char* kv;                      // the KV number read
        const char* application;             // and the application number
    };
    const Job held = CurrentJob();
    const Case cases[] = {
        {"its own copy", copy, "KV106", held.id.ApplicationNumber.c_str()},
        {"another job's copy", "\"KV107\",\"P-1\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n", "KV107", "P-1"},
        {"no copy", std::nullopt, "KV106", held.id.ApplicationNumber.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Temp("kva1.txt"));
        if (c.identity) test::TempInstall::Write(Temp("kva1.txt"), *c.identity);
        const JobCopy read = JobInWorkingCopy();
        EXPECT_EQ(read.id.KVNumber, c.kv);
        EXPECT_EQ(read.id.ApplicationNumber, c.application);
        EXPECT_EQ(CurrentJob(), held);
    }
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

// A damaged number ends the read at its line, and nothing of its record is taken.
TEST_F(WorkingCopy, ADamagedNumberEndsTheReadNamingItsLine)
{
    ASSERT_TRUE(SaveJobToTempFiles());
    const KVVehicle vehicle = gCurrentKVV;
    const JobOptions options = gJobOptions;
    struct Case {
        const char* file;
        std::string line;
        const char* text;
    };
    const Case cases[] = {
        {"kvv2.txt", "\"MC2\",\"Crane\",\"2\",\"24\",\"235.2\",\"1.65\",\"4\",\"2,75\"", "2,75"},
        {"kvoa.txt", "\"True\",\"True\",\"1\",\"True\",\"1\",\"True\",\"3.5\",\"4\",\"True\",\"1.5\",\"1x40\"", "1x40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string whole = Bytes(Temp(c.file));
        WriteLines(Temp(c.file), {c.line});
        gCurrentKVV = vehicle;
        gJobOptions = options;
        WorkingCopyProblem problem;
        EXPECT_FALSE(LoadJobFromTempFiles(&problem));
        EXPECT_EQ(std::filesystem::path(problem.file).filename(), c.file);
        EXPECT_NE(problem.what.find(std::string("Line 1: \"") + c.text + "\" is not a number."), std::string::npos)
            << problem.what;
        EXPECT_EQ(gCurrentKVV.OverallWidth, 2.75);
        EXPECT_EQ(gJobOptions.WSF, 140);
        test::TempInstall::Write(Temp(c.file), whole);
    }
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

// One failure is one box: the commands that write the copy on their way (a read of an
// application, a Begin) and meet the same cause again say nothing more; the command that
// only writes it says it again, and once a write succeeds a failure is told anew. The box
// names the file and its folder, never the hidden temporary name.
TEST_F(WorkingCopy, TheSameFailureIsToldOnceUntilTheCopyIsWritten)
{
    ASSERT_TRUE(SaveJobToTempFiles());
    const auto refuse = [] {
        SetFileStepFault([](FileStep step, const std::filesystem::path& p) {
            return step == FileStep::Create && p.filename() == "kva1.txt";
        });
    };
    refuse();
    gJobOptions.ULF = 1.7;
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveJobToTempFiles());
    gJobOptions.ULF = 1.8;
    EXPECT_FALSE(SaveJobToTempFiles());
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    const std::string box = ui.MessageTexts()[0];
    EXPECT_EQ(box.rfind("Error in writing temporary file kva1.txt", 0), 0u) << box;
    EXPECT_NE(box.find("could not be made in the folder " + install.temp.string()), std::string::npos) << box;
    EXPECT_EQ(box.find(".kva1.txt."), std::string::npos) << box;
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveJobToTempFiles(true));
    EXPECT_EQ(ui.MessageTexts().size(), 2u);

    SetFileStepFault(nullptr);
    EXPECT_TRUE(SaveJobToTempFiles());
    refuse();
    gJobOptions.ULF = 1.9;
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveJobToTempFiles());
    EXPECT_EQ(ui.MessageTexts().size(), 3u);
    SetFileStepFault(nullptr);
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
    AddDummyLinkWithS8S9();
    ASSERT_FALSE(gJobOptions.ExtraStructures.empty());
    JobOptions options = gJobOptions;
    options.ExtraStructures.clear(); // the route's ad-hoc structures go with the route
    // So do the options that describe the vehicle or the route; the preferences stay.
    options.DFAxleWidth = 0;
    options.MaxTyres = 4;
    options.TravelDirection = 0;
    options.ForwardPass = true;
    options.ApplyVehFactor = false;
    options.VehReductionFactor = gDefaults.VehicleReductionFactor;
    options.SpareCode = 1;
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
