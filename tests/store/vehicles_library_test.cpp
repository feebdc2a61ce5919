/*
 * Checks how the vehicle library saves, looks up, replaces, deletes and clears vehicles, by
 * comparing the text of its three files. A save takes the vehicle from the global gCurrentKVV and
 * adds one record to KVV1.txt, one to KVV2.txt and one per axle to KVV3.txt, so the tests fill
 * that global first. The vehicle number is the first field in each file and ties the records
 * together. A refused or failed change must leave the whole set as it was.
 */
#include "store/database_fixture.h"
#include "store/vehicles_library.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvex {
namespace {

using Text = std::vector<std::string>;

class VehicleLibrary : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        WriteLines(Db("KVV1.txt"), {"\"Vehicle No\",\"No of Axles\",\"Gross Mass (t)\",\"Vehicle Name\"",
                                    "\"MC501\",\"2\",\"24\",\"Crane\"", "\"LL13\",\"1\",\"6.5\",\"Low loader\""});
        WriteLines(Db("KVV2.txt"), {"\"MC501\",\"Crane\",\"2\",\"24\",\"235.2\",\"1.65\",\"4\",\"2.75\"",
                                    "\"LL13\",\"Low loader\",\"1\",\"6.5\",\"63.7\",\"0\",\"4.4\",\"4.2\""});
        // One record per axle, numbered from 1 within its vehicle: two for MC501 and one for LL13,
        // three lines in all.
        WriteLines(Db("KVV3.txt"),
                   {"\"MC501\",\"1\",\"12\",\"0\",\"2.75\",\"12\"", "\"MC501\",\"2\",\"12\",\"1.65\",\"2.75\",\"12\"",
                    "\"LL13\",\"1\",\"6.5\",\"0\",\"2.5\",\"6.5\""});
    }
};

TEST_F(VehicleLibrary, SavingAppendsTheStoredValuesAsTheyAre)
{
    KVVehicle& v = gCurrentKVV;
    v.Number = "PT23";
    v.Name = "Platform \"trailer\"";
    v.NumberOfAxles = 2;
    v.GrossMass = 22.5;
    v.GrossWeight = 220.5;
    v.OverallLength = 1.55;
    v.OverallHeight = 4.6;
    v.OverallWidth = 0.5;
    // The axle arrays start at index 1. Element 0 is a filler, so two axles need three elements,
    // and no record is written for the filler.
    v.AxleLoad = {0, 7.5, 15};
    v.AxleSpacing = {0, 0, 1.55};
    v.AxleWidth = {0, 2.5, 3.5};
    // The second value equals 15 x 3 / 3.5 at 15 significant digits. The save must write it out in
    // full, not rounded.
    v.ModifiedLoad = {0, 7.5, 12.8571428571429};
    const std::string before1 = Bytes(Db("KVV1.txt")), before2 = Bytes(Db("KVV2.txt")), before3 = Bytes(Db("KVV3.txt"));
    ASSERT_TRUE(SaveVehicleData());
    // A double quote would end the field early: it is stored as a single quote.
    EXPECT_EQ(Bytes(Db("KVV1.txt")), before1 + "\"PT23\",\"2\",\"22.5\",\"Platform 'trailer'\"\r\n");
    EXPECT_EQ(Bytes(Db("KVV2.txt")),
              before2 + "\"PT23\",\"Platform 'trailer'\",\"2\",\"22.5\",\"220.5\",\"1.55\",\"4.6\",\"0.5\"\r\n");
    EXPECT_EQ(Bytes(Db("KVV3.txt")), before3 + "\"PT23\",\"1\",\"7.5\",\"0\",\"2.5\",\"7.5\"\r\n"
                                               "\"PT23\",\"2\",\"15\",\"1.55\",\"3.5\",\"12.8571428571429\"\r\n");

    // No axles: a record in the list and the data, none in the axles.
    ClearVehicleData();
    gCurrentKVV.Number = "EMPTY";
    ASSERT_TRUE(SaveVehicleData());
    EXPECT_EQ(Lines(Db("KVV1.txt")).back(), "\"EMPTY\",\"0\",\"0\",\"\"");
    EXPECT_EQ(Lines(Db("KVV2.txt")).back(), "\"EMPTY\",\"\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\"");
    // The three seeded lines and the two axles of PT23; EMPTY adds none.
    EXPECT_EQ(Lines(Db("KVV3.txt")).size(), 5u);
}

TEST_F(VehicleLibrary, ANumberWithADoubleQuoteIsFoundAsItWasSavedAndReplacedOnce)
{
    gCurrentKVV.Number = "V\"9";
    // The line break is stored as one space, because a raw one would split the record over two
    // lines.
    gCurrentKVV.Name = "Two\r\nlines";
    gCurrentKVV.NumberOfAxles = 1;
    gCurrentKVV.AxleLoad = {0, 5};
    gCurrentKVV.AxleSpacing = {0, 0};
    gCurrentKVV.AxleWidth = {0, 2.5};
    gCurrentKVV.ModifiedLoad = {0, 5};
    // The optional must hold false: an empty one, giving no answer, would not compare equal.
    EXPECT_EQ(VehicleNumberInLibrary("V\"9"), std::optional<bool>(false));
    ASSERT_TRUE(SaveVehicleData());
    EXPECT_EQ(Lines(Db("KVV1.txt")).back(), "\"V'9\",\"1\",\"0\",\"Two lines\"");

    // The save looks the number up as it is written: found, whichever quote is typed.
    EXPECT_EQ(VehicleNumberInLibrary("V\"9"), std::optional<bool>(true));
    EXPECT_EQ(VehicleNumberInLibrary("v'9"), std::optional<bool>(true));
    const auto once = Snapshot();
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveVehicleData()); // saved "meanwhile": never a second record set
    EXPECT_EQ(Snapshot(), once);

    gCurrentKVV.Name = "New name";
    ASSERT_TRUE(ReplaceVehicleData("V\"9"));
    for (const char* file : {"KVV1.txt", "KVV2.txt", "KVV3.txt"}) {
        SCOPED_TRACE(file);
        const Text lines = Lines(Db(file));
        // A match at position 0 means the line starts with the number. The closing quote and comma
        // in the pattern keep out longer numbers that begin the same way.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.rfind("\"V'9\",", 0) == 0; }),
                  1);
    }
    EXPECT_EQ(Lines(Db("KVV1.txt")).back(), "\"V'9\",\"1\",\"0\",\"New name\"");
}

TEST_F(VehicleLibrary, DeletingRemovesTheNumberInAnyCaseAndShowsTheList)
{
    ASSERT_TRUE(DeleteVehicleRecords("mc501"));
    EXPECT_EQ(Lines(Db("KVV1.txt")), (Text{"\"Vehicle No\",\"No of Axles\",\"Gross Mass (t)\",\"Vehicle Name\"",
                                           "\"LL13\",\"1\",\"6.5\",\"Low loader\""}));
    EXPECT_EQ(Lines(Db("KVV2.txt")), (Text{"\"LL13\",\"Low loader\",\"1\",\"6.5\",\"63.7\",\"0\",\"4.4\",\"4.2\""}));
    EXPECT_EQ(Lines(Db("KVV3.txt")), (Text{"\"LL13\",\"1\",\"6.5\",\"0\",\"2.5\",\"6.5\""}));
    EXPECT_EQ(vehicleList.shown, 1);

    // A number the library does not hold: every record stands as it was written.
    WriteLines(Db("KVV1.txt"), {"Vehicle No,No of Axles,Gross Mass (t),Vehicle Name", "\"LL13\",1,6.5,\"Low loader\""});
    // Deleting an absent number still succeeds, and the unquoted heading and numbers must not come
    // back quoted.
    ASSERT_TRUE(DeleteVehicleRecords("NONE"));
    EXPECT_EQ(Lines(Db("KVV1.txt")),
              (Text{"Vehicle No,No of Axles,Gross Mass (t),Vehicle Name", "\"LL13\",1,6.5,\"Low loader\""}));
}

TEST_F(VehicleLibrary, AFailureChangesNoFileAndNamesIt)
{
    const auto before = Snapshot();
    // Only the axle file fails, yet KVV1.txt and KVV2.txt must stay unchanged too, or a vehicle
    // would be left with part of its records.
    SetWriteFault([](const std::filesystem::path& p) { return p.filename() == "KVV3.txt"; });
    ui.Answer(vbOK).Answer(vbOK);
    EXPECT_FALSE(DeleteVehicleRecords("MC501"));
    gCurrentKVV.Number = "X";
    EXPECT_FALSE(SaveVehicleData());
    for (const std::string& text : ui.MessageTexts())
        EXPECT_EQ(text.rfind("Error in writing database file KVV3.txt (Kavari vehicle axles)", 0), 0u) << text;
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(vehicleList.shown, 1); // the list is shown again all the same
}

TEST_F(VehicleLibrary, ClearingLeavesNoVehicle)
{
    // The description is held in the job's identity, outside the vehicle record, so clearing has
    // to reset it separately.
    gJobID.KVVDescription = "Crane";
    gCurrentKVV.Name = "Crane";
    gCurrentKVV.NumberOfAxles = 3;
    gCurrentKVV.AxleLoad = {0, 1, 2, 3};
    gCurrentKVV.GrossWeight = 58.8;
    ClearVehicleData();
    EXPECT_EQ(gCurrentKVV, KVVehicle{});
    // A cleared vehicle keeps the filler element 0, so its arrays have size one, not zero.
    EXPECT_EQ(gCurrentKVV.AxleLoad, std::vector<double>{0.0});
    EXPECT_EQ(gJobID.KVVDescription, "");
}

} // namespace
} // namespace orvex
