#include "app/vehicle_library_list.h"
#include "platform/vb_format.h"
#include "store/database_fixture.h"
#include "store/vehicles_library.h"

#include <gtest/gtest.h>

#include <map>

namespace orvex {
namespace {

using Text = std::vector<std::string>;

TEST(VehicleNumberPadding, PadsToTheWidestDigitNumberAndBack)
{
    struct Case {
        Text numbers, padded;
    };
    const Case cases[] = {
        {{"5", "12", "123a", "A7", "1234567"}, {"00005", "00012", "00123a", "A7", "1234567"}},
        {{"7", "45", "300"}, {"007", "045", "300"}},
        {{"1234a", " 12 "}, {"01234a", "00012"}},
        {{"7a", "8"}, {"07a", "08"}},
    };
    for (const Case& c : cases) {
        Text numbers = c.numbers;
        bool padded = false;
        ToggleNumberPadding(numbers, padded);
        EXPECT_TRUE(padded);
        EXPECT_EQ(numbers, c.padded);
        ToggleNumberPadding(numbers, padded);
        EXPECT_FALSE(padded);
        Text back = c.numbers;
        for (std::string& n : back) n = Trim(n);
        EXPECT_EQ(numbers, back);
    }
    std::string zeros = "000";
    StripLeadingZeros(zeros);
    EXPECT_EQ(zeros, "");
    std::string padded = "00123";
    StripLeadingZeros(padded);
    EXPECT_EQ(padded, "123");
}

class LibraryVehicleRead : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        WriteLines(Db("KVV1.txt"), {"\"Veh No\",\"Axles\",\"Mass\",\"Name\"", "\"12\",\"2\",\"24.5\",\"Crane\"",
                                    "\"A7\",\"1\",\"9\",\"Float\""});
        WriteLines(Db("KVV2.txt"), {"\"12\",\"Crane\",\"2.4\",\"24.125\",\"240.375\",\"3.125\",\"4.03\",\"2.5\"",
                                    "\"A7\",\"Float\",\"1\",\"9\",\"88.2\",\"0\",\"4\",\"2.5\""});
        WriteLines(Db("KVV3.txt"),
                   {"\"12\",\"1\",\"12.125\",\"0\",\"2.5\",\"12.375\"", "\"a7\",\"1\",\"1\",\"1\",\"1\",\"1\"",
                    "\"12\",\"2\",\"12\",\"3.125\",\"2.5\",\"12\""});
    }
};

TEST_F(LibraryVehicleRead, TheListSkipsItsHeader)
{
    const auto rows = ReadVehicleList();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Number, "12");
    EXPECT_EQ(rows[0].Mass, "24.5");
    EXPECT_EQ(rows[1].Name, "Float");
    WriteLines(Db("KVV1.txt"), {});
    EXPECT_THROW(ReadVehicleList(), DatabaseFileError);
}

TEST_F(LibraryVehicleRead, AVehicleIsReadRoundedToTwoDecimalsHalvesToEven)
{
    KVVehicle v;
    std::string description;
    ASSERT_TRUE(GetLibraryVehicle("0012", v, &description));
    EXPECT_EQ(v.Number, "12");
    EXPECT_EQ(v.Name, "Crane");
    EXPECT_EQ(description, "Crane");
    EXPECT_EQ(v.NumberOfAxles, 2);        // 2.4 rounds to 2
    EXPECT_DOUBLE_EQ(v.GrossMass, 24.12); // 2412.5 to the even 2412
    EXPECT_DOUBLE_EQ(v.GrossWeight, 240.38);
    EXPECT_DOUBLE_EQ(v.OverallLength, 3.12);
    EXPECT_DOUBLE_EQ(v.OverallHeight, 4.03);
    EXPECT_EQ(v.AxleLoad, (std::vector<double>{0, 12.12, 12}));
    EXPECT_EQ(v.AxleSpacing, (std::vector<double>{0, 0, 3.12}));
    EXPECT_EQ(v.ModifiedLoad, (std::vector<double>{0, 12.38, 12}));
}

TEST_F(LibraryVehicleRead, EachFailureOfTheReadSaysTheVehicleIsMissing)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string number;
    };
    const Case cases[] = {
        {"not in KVV2 (numbers compare exactly)", [] {}, "a7"},
        {"no axles", [this] { WriteLines(Db("KVV2.txt"), {"\"12\",\"Crane\",\"0\",\"1\",\"1\",\"1\",\"1\",\"1\""}); },
         "12"},
        {"axles run out", [this] { WriteLines(Db("KVV3.txt"), {"\"12\",\"1\",\"1\",\"1\",\"1\",\"1\""}); }, "12"},
        {"axle beyond the count", [this] { WriteLines(Db("KVV3.txt"), {"\"12\",\"3\",\"1\",\"1\",\"1\",\"1\""}); },
         "12"},
        {"axle beyond every whole number",
         [this] { WriteLines(Db("KVV3.txt"), {"\"12\",\"1e91\",\"1\",\"1\",\"1\",\"1\""}); }, "12"},
        {"axle below every whole number",
         [this] { WriteLines(Db("KVV3.txt"), {"\"12\",\"-1e91\",\"1\",\"1\",\"1\",\"1\""}); }, "12"},
        {"no KVV3", [this] { std::filesystem::remove(Db("KVV3.txt")); }, "12"},
        {"no KVV2", [this] { std::filesystem::remove(Db("KVV2.txt")); }, "12"},
        {"stored with leading zeros", [] {}, "0012x"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.arrange();
        KVVehicle v;
        ui.Answer(vbOK);
        EXPECT_FALSE(GetLibraryVehicle(c.number, v, nullptr)) << c.what;
        EXPECT_EQ(ui.MessageTexts().back(), kVehicleMissingMessage) << c.what;
        std::string stripped = c.number;
        StripLeadingZeros(stripped);
        EXPECT_EQ(v.Number, stripped) << c.what;
    }
}

TEST_F(LibraryVehicleRead, AnOverwriteIsOneChangeOfTheThreeFiles)
{
    gCurrentKVV = {"New crane", "12", 2.5, 4, 1, 30, 294, 0, {0, 30}, {0, 0}, {0, 2.5}, {0, 30}};
    const auto before = Snapshot();
    SetWriteFault([](const std::filesystem::path& p) { return p.filename() == "KVV3.txt"; });
    ui.Answer(vbOK);
    EXPECT_FALSE(ReplaceVehicleData("12"));
    EXPECT_EQ(Snapshot(), before);
    SetWriteFault(nullptr);

    EXPECT_TRUE(ReplaceVehicleData("12"));
    EXPECT_EQ(Lines(Db("KVV1.txt")), (Text{"\"Veh No\",\"Axles\",\"Mass\",\"Name\"", "\"A7\",\"1\",\"9\",\"Float\"",
                                           "\"12\",\"1\",\"30\",\"New crane\""}));
    EXPECT_EQ(Lines(Db("KVV2.txt")), (Text{"\"A7\",\"Float\",\"1\",\"9\",\"88.2\",\"0\",\"4\",\"2.5\"",
                                           "\"12\",\"New crane\",\"1\",\"30\",\"294\",\"0\",\"4\",\"2.5\""}));
    EXPECT_EQ(Lines(Db("KVV3.txt")),
              (Text{"\"a7\",\"1\",\"1\",\"1\",\"1\",\"1\"", "\"12\",\"1\",\"30\",\"0\",\"2.5\",\"30\""}));
    EXPECT_EQ(vehicleList.shown, 0);
    EXPECT_TRUE(LibraryHoldsVehicle("a7"));
    EXPECT_FALSE(LibraryHoldsVehicle("13"));
}

TEST_F(LibraryVehicleRead, ADamagedLineIsNamedAtItsOwnLineByEveryReaderAndNothingIsWritten)
{
    // One record a line: list input would read a short line on into the next and fail only
    // at the file's end ("Line 7: the file ends inside a record"), or read every later
    // vehicle's fields moved along.
    WriteLines(Db("KVV1.txt"), {"\"Veh No\",\"Axles\",\"Mass\",\"Name\"", "\"12\",\"2\",\"24.5\",\"Crane\"",
                                "\"MC702\",\"7\",\"84\",\"Mobile crane\"", "\"A7\",\"1\",\"9\",\"Float\""});
    struct Case {
        const char* what;
        std::string file;
        int line;
        std::string text, says;
    };
    const Case cases[] = {
        {"a list line short of its name", "KVV1.txt", 3, "\"MC702\",\"7\",\"84\"",
         "the record is damaged: it holds 3 of its 4 fields"},
        {"an empty list line", "KVV1.txt", 2, "", "the line is empty where a record should stand"},
        {"a list line with a field more", "KVV1.txt", 4, "\"A7\",\"1\",\"9\",\"Float\",\"x\"",
         "the record is damaged: it holds more than its 4 fields"},
        {"a data line short of its width", "KVV2.txt", 1, "\"12\",\"Crane\",\"2\",\"24\",\"240\",\"3\",\"4\"",
         "the record is damaged: it holds 7 of its 8 fields"},
        {"an axle line short of a field", "KVV3.txt", 2, "\"a7\",\"1\",\"1\",\"1\",\"1\"",
         "the record is damaged: it holds 5 of its 6 fields"},
    };
    const std::map<std::string, std::string> roles = {
        {"KVV1.txt", "Kavari vehicle list"}, {"KVV2.txt", "Kavari vehicle data"}, {"KVV3.txt", "Kavari vehicle axles"}};
    const std::map<std::string, Text> sound = {
        {"KVV1.txt", Lines(Db("KVV1.txt"))}, {"KVV2.txt", Lines(Db("KVV2.txt"))}, {"KVV3.txt", Lines(Db("KVV3.txt"))}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [file, lines] : sound) WriteLines(Db(file), lines);
        Text lines = sound.at(c.file);
        lines[static_cast<size_t>(c.line - 1)] = c.text;
        WriteLines(Db(c.file), lines);
        const std::string expected = "Error in reading database file " + c.file + " (" + roles.at(c.file) +
                                     ")\r\nThe file may be corrupted.\r\nLine " + std::to_string(c.line) + ": " +
                                     c.says + ".";
        const auto before = Snapshot();
        if (c.file == "KVV1.txt") {
            try {
                ReadVehicleList();
                ADD_FAILURE() << "a damaged line was read";
            } catch (const DatabaseFileError& e) {
                EXPECT_EQ(std::string(e.what()), expected);
            }
        }
        if (c.file == "KVV2.txt") {
            EXPECT_THROW(LibraryHoldsVehicle("A7"), DatabaseFileError);
            ui.Answer(vbOK);
            EXPECT_EQ(VehicleNumberInLibrary("A7"), std::nullopt);
            EXPECT_EQ(ui.MessageTexts().back(), expected);
        }
        // A save, an overwrite and a delete name the same line and write nothing.
        gCurrentKVV = {"New", "NEW1", 2.5, 4, 1, 30, 294, 0, {0, 30}, {0, 0}, {0, 2.5}, {0, 30}};
        ui.Answer(vbOK);
        EXPECT_FALSE(SaveVehicleData());
        ui.Answer(vbOK);
        EXPECT_FALSE(ReplaceVehicleData("12"));
        ui.Answer(vbOK);
        EXPECT_FALSE(DeleteVehicleRecords("12"));
        const Text texts = ui.MessageTexts();
        ASSERT_GE(texts.size(), 3u);
        for (size_t i = texts.size() - 3; i < texts.size(); ++i) EXPECT_EQ(texts[i], expected);
        EXPECT_EQ(Snapshot(), before);
    }
}

} // namespace
} // namespace orvex
