/*
 * Follows saved applications from the list through range selection and deletion to undo, using
 * real files in a temporary database. The number in the first field ties the records of an
 * application together across the files, and kva1.txt, which holds the identities, sets the order
 * of the list. A delete or a restore touches several files as one change, so the tests make one
 * write fail and compare a Snapshot taken before with one taken after. Deleted records are handed
 * back to the caller and collected in DeletedApplications, whose Restore appends them to the files
 * again.
 */
#include "app/saved_application_list.h"
#include "store/database_fixture.h"
#include "store/saved_applications.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using Text = std::vector<std::string>;

// Five applications over the seven files; KV2022a has no vehicle record, "vaz.txt" is
// absent unless a test writes it.
class ApplicationList : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        std::filesystem::create_directories(install.database / "Application");
        // The first three numbers all count as 2022 in a number range, and the dates mix padded,
        // unpadded and two-digit-year forms, so the range test gets its edge cases from this one
        // store.
        WriteStore({"2022", "2022a", "KV2022", "20221", "KV7"},
                   {"01/01/2023", "31/12/2023", "1/1/2024", "5/3/23", "12/11/2022"});
    }
    // The two lists are matched by position with each other and with the five masses, so they must
    // be equally long and have no more than five entries.
    void WriteStore(const Text& kvs, const Text& dates) const
    {
        Text kva1, kvr1, kvr2, kvv2, kvv3, kvoa;
        const Text masses = {"8", "", "45.5", "46.5", "120.2"};
        for (size_t i = 0; i < kvs.size(); ++i) {
            const std::string kv = "\"" + kvs[i] + "\"";
            kva1.push_back(kv + ",\"P" + std::to_string(i) + "\",\"Route " + kvs[i] + "\",\"Vehicle\",\"\",\"" +
                           dates[i] + "\",\"Company " + kvs[i] + "\",\"Me\"");
            kvr1.push_back(kv + ",\"NA\",\"Route\",\"1\",\"\",\"\"");
            kvr2.push_back(kv + ",\"NA\",\"1\",\"100200\",\"R5\",\"True\"");
            // An empty mass stands for an application without a vehicle record, so the second
            // number is missing from kvv2.txt alone.
            if (!masses[i].empty())
                kvv2.push_back(kv + ",\"V1\",\"Crane\",\"2\",\"" + masses[i] + "\",\"1\",\"1\",\"1\",\"1\"");
            kvv3.push_back(kv + ",\"V1\",\"1\",\"12\",\"0\",\"2.75\",\"12\"");
            kvoa.push_back(kv +
                           ",\"False\",\"True\",\"2\",\"True\",\"1\",\"False\",\"3.5\",\"4\",\"True\",\"1.5\",\"140\"");
        }
        WriteLines(App("kva1.txt"), kva1);
        WriteLines(App("kvr1.txt"), kvr1);
        WriteLines(App("kvr2.txt"), kvr2);
        WriteLines(App("kvv2.txt"), kvv2);
        WriteLines(App("kvv3.txt"), kvv3);
        WriteLines(App("kvoa.txt"), kvoa);
    }
    // Returns the text between the first two quotes of each line. This needs records of one line
    // each, and a number with several records in a file is returned several times.
    Text FirstFields(const std::string& file) const
    {
        Text kvs;
        for (const std::string& line : Lines(App(file))) kvs.push_back(line.substr(1, line.find('"', 1) - 1));
        return kvs;
    }
};

TEST(ApplicationListTexts, MassTextsDatesAndCaptions)
{
    // Masses are rounded to whole numbers with halves going to the even one, so 45.5 and 46.5 both
    // show 46. Three spaces lead one or two digits and one space leads three.
    EXPECT_EQ(ApplicationMassText("8"), "   8");
    EXPECT_EQ(ApplicationMassText("45.5"), "   46");
    EXPECT_EQ(ApplicationMassText("46.5"), "   46");
    EXPECT_EQ(ApplicationMassText("120.2"), " 120");
    // Day comes first and a two-digit year is taken as 20xx: 5/3/23 gives 2023 * 10000 + 3 * 100 +
    // 5 = 20230305. Keys built this way sort as dates do, and text that is not a date gives 0.
    EXPECT_EQ(ApplicationDateKey("5/3/23"), 20230305);
    EXPECT_EQ(ApplicationDateKey("15/11/2023"), 20231115);
    EXPECT_EQ(ApplicationDateKey("2023"), 0);
    EXPECT_EQ(CaptionWithTotal("Select a KV Application from the Database", 3),
              "Select a KV Application from the Database:   (Total of 3 records)");
    // A caption that already carries a total has it replaced, so repeated updates do not pile up.
    EXPECT_EQ(CaptionWithTotal("Modified:   (Total of 9 records)", 8), "Modified:   (Total of 8 records)");
}

TEST_F(ApplicationList, RowsComeInFileOrderWithTheVehicleOfEachNumber)
{
    // A second vehicle record of one number fills the same row again; a number not in
    // the list is passed over; numbers compare exactly.
    WriteLines(App("kvv2.txt"), {"\"2022\",\"V1\",\"Crane\",\"2\",\"8\",\"1\",\"1\",\"1\",\"1\"",
                                 "\"kv7\",\"V1\",\"Crane\",\"9\",\"99\",\"1\",\"1\",\"1\",\"1\"",
                                 "\"KV7\",\"V1\",\"Crane\",\"4\",\"120.2\",\"1\",\"1\",\"1\",\"1\"",
                                 "\"X\",\"V1\",\"Crane\",\"4\",\"1\",\"1\",\"1\",\"1\",\"1\""});
    const auto rows = ReadApplicationList();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].KVNumber, "2022");
    EXPECT_EQ(rows[0].Date, "01/01/2023");
    EXPECT_EQ(rows[0].RouteDescription, "Route 2022");
    EXPECT_EQ(rows[0].CompanyName, "Company 2022");
    EXPECT_EQ(rows[0].VehicleDescription, "Vehicle");
    EXPECT_EQ(rows[0].Axles, "2");
    EXPECT_EQ(rows[0].Mass, "   8");
    // Without a vehicle record both texts stay empty, which keeps a missing vehicle apart from one
    // with zero axles or mass.
    EXPECT_EQ(rows[1].Axles, "");
    EXPECT_EQ(rows[1].Mass, "");
    // The kv7 record with 9 axles and mass 99 is passed over as another number, so this row is
    // filled from the KV7 record.
    EXPECT_EQ(rows[4].Axles, "4");
    EXPECT_EQ(rows[4].Mass, " 120");
}

TEST_F(ApplicationList, AFileThatCannotBeReadNamesWhichOne)
{
    std::filesystem::remove(App("kvv2.txt"));
    try {
        ReadApplicationList();
        FAIL();
    } catch (const ApplicationListError& e) {
        EXPECT_FALSE(e.inKva1);
        EXPECT_EQ(ApplicationListWarning(e),
                  "Warning!  The Applications database file KVV2.TXT may not exist or is corrupted");
    }
    // The vehicle file is still missing here, yet the error names the identity file, so that one
    // is read first. A record with too few fields counts as corrupted.
    WriteLines(App("kva1.txt"), {"\"2022\",\"short\""});
    try {
        ReadApplicationList();
        FAIL();
    } catch (const ApplicationListError& e) {
        EXPECT_TRUE(e.inKva1);
        EXPECT_EQ(ApplicationListWarning(e), "Warning!  The Applications file KVA1.TXT may not exist or is corrupted");
    }
}

// The list shows each application's axles and mass: a damaged one is named at its line,
// never shown as its leading digits ("8x4" as 8 t).
TEST_F(ApplicationList, ADamagedAxleCountOrMassIsNamedAtItsLine)
{
    // One line has a damaged mass; the other has an axle count that ends in the letter O instead
    // of a zero.
    for (const std::string& line : {std::string("\"2022\",\"V1\",\"Crane\",\"2\",\"8x4\",\"1\",\"1\",\"1\",\"1\""),
                                    std::string("\"2022\",\"V1\",\"Crane\",\"2O\",\"8\",\"1\",\"1\",\"1\",\"1\"")}) {
        SCOPED_TRACE(line);
        // A good record stands in front, so the error has to carry the damaged record's own line
        // and not simply the first.
        WriteLines(App("kvv2.txt"), {"\"KV7\",\"V1\",\"Crane\",\"4\",\"120.2\",\"1\",\"1\",\"1\",\"1\"", line});
        try {
            ReadApplicationList();
            FAIL();
        } catch (const ApplicationListError& e) {
            EXPECT_FALSE(e.inKva1);
            EXPECT_NE(e.what.find("kvv2.txt"), std::string::npos) << e.what;
            EXPECT_NE(e.what.find("Line 2: "), std::string::npos) << e.what;
            EXPECT_NE(e.what.find("is not a number."), std::string::npos) << e.what;
        }
    }
}

TEST_F(ApplicationList, RangesAreCheckedAndChooseTheirApplications)
{
    struct Case {
        bool byDate;
        // An empty refusal means that the range is accepted; only then is the choice of
        // applications compared.
        std::string from, to, refusal;
        Text chosen;
    };
    const Case cases[] = {
        {true, "", "1/1/2023", "ERROR! A date is required in both fields!", {}},
        {true, "1-1-2023", "31/12/2023", "ERROR! The date delineator must be the dash symbol (/)!", {}},
        {true, "2/1/2023", "1/1/2023", "ERROR! The From date is later than the To date!", {}},
        {true, "01/01/2023", "31/12/2023", "", {"2022", "2022a", "20221"}},
        {true, "1/1/24", "1/1/24", "", {"KV2022"}},
        {false, " ", "5", "ERROR! An Application number is required in both fields!", {}},
        {false, "2023", "2022", "ERROR! The From number is larger than the To number!", {}},
        {false, "2022", "2022", "", {"2022", "2022a", "KV2022"}},
        {false, "40000", "99999", "", {}},
        {false, "7", "20221.4", "", {"2022", "2022a", "KV2022", "20221", "KV7"}},
    };
    for (const Case& c : cases) {
        BlockRange range;
        EXPECT_EQ(CheckBlockRange(c.byDate, c.from, c.to, range), c.refusal) << c.from << " " << c.to;
        if (c.refusal.empty()) {
            // Both ends belong to the range: 01/01/2023 to 31/12/2023 takes the applications dated
            // on exactly those days. Number ranges ignore letters, so 2022 to 2022 finds 2022,
            // 2022a and KV2022, and the upper end 20221.4 still takes in 20221.
            EXPECT_EQ(ChooseBlock(range), c.chosen) << c.from << " " << c.to;
        }
    }
    BlockRange range;
    // 40000 does not fit in a 16-bit integer, so this shows that the limits are held in something
    // wider.
    EXPECT_EQ(CheckBlockRange(false, "40000", "40001", range), "");
    EXPECT_EQ(range.from, 40000);
}

TEST_F(ApplicationList, ABlockDeleteRewritesEveryFileInOneChange)
{
    const auto before = Snapshot();
    // The fault hits one of several files that the delete rewrites, so the unchanged snapshot
    // shows that no other file keeps its part of a failed delete.
    SetWriteFault([](const std::filesystem::path& p) { return p.filename() == "kvoa.txt"; });
    EXPECT_THROW(DeleteApplicationBlock({"2022", "kv7"}), DatabaseFileError);
    EXPECT_EQ(Snapshot(), before);
    SetWriteFault(nullptr);

    // No "vaz.txt": it is passed over and stays absent.
    DeleteApplicationBlock({"2022", "kv7"});
    // KV7 is gone although it was given as kv7: deleting ignores letter case, unlike the matching
    // of vehicles to list rows.
    for (const char* file : {"kva1.txt", "kvr1.txt", "kvr2.txt", "kvv3.txt", "kvoa.txt"})
        EXPECT_EQ(FirstFields(file), (Text{"2022a", "KV2022", "20221"})) << file;
    EXPECT_EQ(FirstFields("kvv2.txt"), (Text{"KV2022", "20221"}));
    EXPECT_FALSE(std::filesystem::exists(App("vaz.txt")));

    WriteLines(App("vaz.txt"), {"\"KV2022\",\"1021\"", "\"20221\",\"7\""});
    DeleteApplicationBlock({"kv2022"});
    EXPECT_EQ(Lines(App("vaz.txt")), (Text{"\"20221\",\"7\""}));

    // A missing identity file cannot be scanned: nothing is chosen and nothing changes.
    std::filesystem::remove(App("kva1.txt"));
    const auto now = Snapshot();
    BlockRange range;
    CheckBlockRange(false, "0", "9", range);
    EXPECT_THROW(ChooseBlock(range), DatabaseFileError);
    EXPECT_EQ(Snapshot(), now);
}

TEST_F(ApplicationList, UndoBringsBackWhatItDeletedAndKeepsWhatWasSavedSince)
{
    DeletedApplications deleted;
    RemovedApplication removed;
    // The number is passed with a trailing ~, which is not part of the number that comes back.
    ASSERT_TRUE(DeleteApplicationRecords("2022a~", &removed));
    EXPECT_EQ(removed.kvNumber, "2022a");
    // Each entry holds the record as it stood in its file, quotes and line ending included, so
    // that it can be written back unchanged. A file without a record for this number gives empty
    // text.
    EXPECT_TRUE(removed.records[kKva1].starts_with("\"2022a\",\"P1\",\"Route 2022a\",")) << removed.records[kKva1];
    EXPECT_TRUE(removed.records[kKva1].ends_with("\"Me\"\r\n")) << removed.records[kKva1];
    EXPECT_EQ(removed.records[kKvv2], "") << "2022a has no vehicle record";
    deleted.Add(removed);
    // An application saved between the two deletes, and one deleted by someone else.
    test::DatabaseTest::SetSampleJob("KV900");
    gJobID.JobIDComments.clear(); // one line a record
    WriteSampleNetwork();
    WriteLines(Db("lastapplication.dat"), {"KV7"});
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveApplication());
    ASSERT_TRUE(DeleteApplicationRecords("KV7~", &removed));
    deleted.Add(removed);
    // Nothing collects what this delete removes, so the restore below must not bring 20221 back.
    ASSERT_TRUE(DeleteApplicationRecords("20221~"));

    SetWriteFault([](const std::filesystem::path& p) { return p.filename() == "kvv3.txt"; });
    const auto before = Snapshot();
    // A restore that fails must leave the files alone and also keep its own list, because the same
    // object is restored successfully further down.
    EXPECT_THROW(deleted.Restore(), DatabaseFileError);
    EXPECT_EQ(Snapshot(), before);
    SetWriteFault(nullptr);

    // The returned list names the applications that were left out, so an empty one means that all
    // came back.
    EXPECT_EQ(deleted.Restore(), Text{});
    // Restored records go to the end in the order of their deletion, after KV900, which was saved
    // in between. They do not return to their old places.
    EXPECT_EQ(FirstFields("kva1.txt"), (Text{"2022", "KV2022", "KV900", "2022a", "KV7"}));
    EXPECT_EQ(FirstFields("kvv2.txt"), (Text{"2022", "KV2022", "KV900", "KV7"}));
    // KV900 stands twice because it has two records in this file; the other numbers have one.
    EXPECT_EQ(FirstFields("kvv3.txt"), (Text{"2022", "KV2022", "KV900", "KV900", "2022a", "KV7"}));
    EXPECT_FALSE(std::filesystem::exists(App("vaz.txt")));
    // A second restore finds both saved (by the first): it names them and changes nothing.
    const auto restored = Snapshot();
    EXPECT_EQ(deleted.Restore(), (Text{"2022a", "KV7"}));
    EXPECT_EQ(Snapshot(), restored);
}

TEST_F(ApplicationList, UndoOfABlockAndOfNumbersDeletedTwiceOrInOtherCase)
{
    WriteLines(App("vaz.txt"), {"\"20221\",\"7\"", "\"KV7\",\"1021\""});
    DeletedApplications deleted;
    std::vector<RemovedApplication> removed;
    // KV7 and kv7 name the same application, so its records must be collected once and not be
    // written twice by a later restore.
    DeleteApplicationBlock({"20221", "KV7", "kv7"}, &removed);
    ASSERT_EQ(removed.size(), 2u) << "one entry a number, whatever its case";
    EXPECT_EQ(removed[1].records[kVaz], "\"KV7\",\"1021\"\r\n");
    deleted.Add(removed);
    EXPECT_EQ(FirstFields("kva1.txt"), (Text{"2022", "2022a", "KV2022"}));

    // KV7 saved again in small letters and deleted again here: the later record set comes back.
    Text identities = Lines(App("kva1.txt"));
    // Only the identity record is written for the second life of this number, so its set differs
    // from the first one in every other file.
    identities.push_back("\"kv7\",\"P9\",\"Later\",\"V\",\"\",\"2/2/2025\",\"C\",\"Me\"");
    WriteLines(App("kva1.txt"), identities);
    RemovedApplication again;
    ASSERT_TRUE(DeleteApplicationRecords("kv7~", &again));
    // Adding a number that is already held replaces the earlier set, whatever the letter case, so
    // the restore brings back kv7 and not KV7 as well.
    deleted.Add(again);
    EXPECT_EQ(deleted.Restore(), Text{});
    EXPECT_EQ(FirstFields("kva1.txt"), (Text{"2022", "2022a", "KV2022", "20221", "kv7"}));
    EXPECT_EQ(Lines(App("kva1.txt")).back(), "\"kv7\",\"P9\",\"Later\",\"V\",\"\",\"2/2/2025\",\"C\",\"Me\"");
    // The line of the first KV7 stays away, because the later set that replaced it had no record
    // in this file.
    EXPECT_EQ(Lines(App("vaz.txt")), (Text{"\"20221\",\"7\""}));
}

} // namespace
} // namespace orvex
