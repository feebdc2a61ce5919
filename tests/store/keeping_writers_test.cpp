// Every writer that removes or replaces records leaves the records of other keys exactly as
// they were written: a record another program or a hand wrote with quotes inside bare
// fields is never quoted again into other texts.
#include "app/saved_application_list.h"
#include "network/adhoc_structures.h"
#include "store/database_files.h"
#include "store/database_fixture.h"
#include "store/design_vehicles.h"
#include "store/links.h"
#include "store/saved_applications.h"
#include "store/vehicles_library.h"
#include "vehicles/vehicle_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace orvex {
namespace {

// Fills a fresh database with the sample store and two saved applications, KV106 and KV107, for
// the changes to work on. The base members are named again in the public section because the
// functions in the table of changes are not members, yet work on the fixture through a reference.
class KeepingWriters : public test::DatabaseTest {
public:
    using DatabaseTest::Db;
    using DatabaseTest::Lines;
    using DatabaseTest::ui;
    // The test below calls this again for each change, so it starts by removing both folders;
    // otherwise records left by one change would still be there for the next. OverwriteKVapp goes
    // back to false for the same reason, since one of the changes sets it to true.
    void SetUp() override
    {
        for (const auto& folder : {install.database, install.temp}) std::filesystem::remove_all(folder);
        std::filesystem::create_directories(install.database / "Application");
        std::filesystem::create_directories(install.temp);
        DatabaseTest::SetUp();
        kvaExists.OverwriteKVapp = false;
        WriteSampleStore();
        SaveApplicationAs("KV106");
        SaveApplicationAs("KV107");
    }
    // Queues one OK, because a successful save shows a box. An ASSERT leaves just this function,
    // so the caller carries on after a failure here, though the test is still marked as failed.
    void SaveApplicationAs(const std::string& kv)
    {
        SetSampleJob(kv);
        ui.Answer(vbOK);
        ASSERT_TRUE(SaveApplication()) << kv;
    }
    // Adds a record written in its own way, with quotes inside bare fields, at the end.
    void AddOddRecord(const std::filesystem::path& file, const std::string& record) const
    {
        // The whole file is written back as raw bytes with the record behind them, so no record
        // writer gets to quote it afresh. This relies on the file already ending with a line
        // break; otherwise the record would join the last line.
        test::TempInstall::Write(file, Bytes(file) + record + "\r\n");
    }
};

// One row of the table. The odd record must belong to a key that run does not touch, since the
// test expects to find it again character for character.
struct Change {
    const char* what;
    const char* file; // in the database folder
    const char* odd;  // a record of a key the change leaves alone
    std::function<void(KeepingWriters&)> run;
};

TEST_F(KeepingWriters, RecordsOfOtherKeysStayAsTheyWereWritten)
{
    const Change changes[] = {
        {"an application deleted", "Application/kvoa.txt",
         "\"KV108\",\"False\",\"False\",\"0\",\"True\",\"1\",\"True\",3\"\",6.\"8\",\"True\",\"1.5\",\"140\"",
         [](KeepingWriters&) { ASSERT_TRUE(DeleteApplicationRecords("KV106")); }},
        {"an application saved over", "Application/kvv2.txt", "\"KV108\",MC\"2\",Crane \"big\",2,24,235.2,1.65,4,2.75",
         [](KeepingWriters& t) {
             // SetUp has already saved KV107, so this second save meets existing records and has
             // to replace them, while those of KV108 stay.
             KVAExistsPrompt().OverwriteKVapp = true;
             t.SaveApplicationAs("KV107");
         }},
        {"a block of applications deleted", "Application/kva1.txt",
         "\"KV108\",P-\"9\",x,y,z,01/02/2012,Haulier \"A\",R. Tanner",
         [](KeepingWriters&) {
             DeleteApplicationBlock({"KV106", "KV107"});
         }},
        {"a Kavari vehicle saved over", "KVV2.txt", "\"A8\",Float \"low\",2,30,294,3,4,2.5",
         [](KeepingWriters&) {
             // The lists count from 1 and their element 0 is a filler: with two entries in use,
             // {0, 15, 15} holds 15 at indexes 1 and 2.
             gCurrentKVV = {"Crane", "12", 2.5, 4, 2, 30, 294, 3, {0, 15, 15}, {0, 0, 3}, {0, 2.5, 2.5}, {0, 15, 15}};
             ASSERT_TRUE(ReplaceVehicleData("12"));
         }},
        {"a Kavari vehicle deleted", "KVV1.txt", "\"A8\",2,30,Float \"low\"",
         [](KeepingWriters&) { ASSERT_TRUE(DeleteVehicleRecords("12")); }},
        {"a link deleted", "KVL1.txt", "\"800900\",Hal \"north\" - Ivy,H - I,1",
         [](KeepingWriters&) { ASSERT_TRUE(DeleteLinkRecords("100200", 2)); }},
        {"the ad-hoc structures' link removed", "KVL1.txt", "\"800900\",Hal \"north\" - Ivy,H - I,1",
         [](KeepingWriters& t) {
             // The odd record is already in the file when this runs, so it is one of the five
             // lines expected after the empty list is accepted.
             t.AddOddRecord(t.Db("KVL1.txt"), "\"XXXYYY\",\"Extra\",\"E\",\"0\"");
             ASSERT_EQ(ApplyAdhocList("", ""), AdhocResult::Accepted);
             EXPECT_EQ(t.Lines(t.Db("KVL1.txt")).size(), 5u);
         }},
        {"a link saved over", "KVL2.txt", "\"800900\",1,S\"9\"",
         [](KeepingWriters& t) {
             // NumStructures is 1 and the names count from 1, so S4 stands at index 1 behind an
             // empty text at index 0.
             RouteLink link;
             link.LinkNumber = "200300";
             link.NumStructures = 1;
             bool saved = false;
             int ask = 1;
             t.ui.Answer(vbYes);
             ASSERT_TRUE(SaveLinkData(link, {"", "S4"}, saved, ask));
         }},
        {"a route saved over", "KVR1.txt", "R6,Ann \"new\" road,2",
         [](KeepingWriters& t) {
             // The route number is set after the sample job so that R5 is what gets saved,
             // whatever the sample put there. The save asks first and reports afterwards, hence
             // Yes and then OK.
             test::DatabaseTest::SetSampleJob("KV1");
             gRouteHeader.RouteNumber = "R5";
             t.ui.Answer(vbYes).Answer(vbOK);
             ASSERT_TRUE(SaveRouteData());
         }},
        {"a route deleted", "KVR2.txt", "R6,1,\"600\"700",
         [](KeepingWriters&) { ASSERT_TRUE(DeleteRouteRecords(std::string("R5"))); }},
        {"a design vehicle saved over", kDesignVehicleDetailsFile, "A160,1,1\"60\",0",
         [](KeepingWriters&) {
             SaveVehicle(VehicleLibrary::Design, {"T44", "New  [DLA Type = NAASRA]", "1", 0, {"", "80"}, {0, 0}}, {},
                         true);
         }},
        {"a legal vehicle deleted", kLegalVehiclesFile, "LV2,Semi \"six\" axle,6",
         [](KeepingWriters&) { DeleteVehicle(VehicleLibrary::Legal, "LV1"); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // The framework has already run SetUp once before this body. Running it by hand for each
        // row, with TearDown at the end of the loop, gives each change an untouched database, so
        // the order of the rows does not matter.
        SetUp();
        AddOddRecord(Db(change.file), change.odd);
        change.run(*this);
        const auto lines = Lines(Db(change.file));
        // The line has to match in full but may stand anywhere in the file. On a failure the whole
        // file is printed, which shows how the record was rewritten.
        EXPECT_NE(std::find(lines.begin(), lines.end(), change.odd), lines.end()) << Bytes(Db(change.file));
        TearDown();
    }
}

// Here the odd record is the very one that is deleted and restored. Its text must travel unchanged
// through the removal and back; splitting it into fields and quoting them again would alter parts
// such as 6."8".
TEST_F(KeepingWriters, AnUndoneDeleteBringsTheRecordsBackAsTheBackupHolds)
{
    const std::string odd =
        "\"KV107\",\"False\",\"False\",\"0\",\"True\",\"1\",\"True\",3\"\",6.\"8\",\"True\",\"1.5\",\"140\"";
    const auto lines = Lines(App("kvoa.txt"));
    // Cuts the file down to its first line and the odd KV107 record, so the comparison at the end
    // covers the complete file.
    WriteLines(App("kvoa.txt"), {lines[0], odd});
    RemovedApplication removed;
    ASSERT_TRUE(DeleteApplicationRecords("KV107", &removed));
    DeletedApplications deleted;
    deleted.Add(removed);
    // Restore returns a list of texts, and an empty one here means it had nothing to report.
    EXPECT_EQ(deleted.Restore(), std::vector<std::string>{});
    EXPECT_EQ(Lines(App("kvoa.txt")), (std::vector<std::string>{lines[0], odd}));
}

} // namespace
} // namespace orvex
