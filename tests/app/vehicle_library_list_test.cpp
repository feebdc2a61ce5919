/*
 * Checks the vehicle library, which is kept in three text files of quoted fields: KVV1.txt lists
 * the vehicles under a header, KVV2.txt has a data row for each and KVV3.txt a row for each axle,
 * joined by the vehicle number. A failed read leaves the caller's vehicle as it was, and a failed
 * save, overwrite or delete leaves the files as they were. Most tests damage one line, queue the
 * answer to a message box, make the call, and compare the message, the vehicle and a snapshot of
 * the files with what stood before.
 */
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
    // A trailing letter counts towards the width but gets no zeros of its own: "1234a" is five
    // characters, so " 12 " becomes "00012" and "1234a" becomes "01234a". In the first row the
    // width is 5 although "1234567" is longer, and "A7", which starts with a letter, is left
    // alone.
    const Case cases[] = {
        {{"5", "12", "123a", "A7", "1234567"}, {"00005", "00012", "00123a", "A7", "1234567"}},
        {{"7", "45", "300"}, {"007", "045", "300"}},
        {{"1234a", " 12 "}, {"01234a", "00012"}},
        {{"7a", "8"}, {"07a", "08"}},
    };
    for (const Case& c : cases) {
        Text numbers = c.numbers;
        bool padded = false;
        // The flag tells the call which way to go and is flipped by it, so the same call made
        // twice pads and then strips.
        ToggleNumberPadding(numbers, padded);
        EXPECT_TRUE(padded);
        EXPECT_EQ(numbers, c.padded);
        ToggleNumberPadding(numbers, padded);
        EXPECT_FALSE(padded);
        Text back = c.numbers;
        // Padding drops the blanks around a number and stripping does not bring them back, so " 12
        // " returns as "12".
        for (std::string& n : back) n = Trim(n);
        EXPECT_EQ(numbers, back);
    }
    // No last zero is kept: a number made of zeros alone becomes empty.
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
        // The base fixture is set up first, because the lines below write into its database
        // folder.
        DatabaseTest::SetUp();
        WriteLines(Db("KVV1.txt"), {"\"Veh No\",\"Axles\",\"Mass\",\"Name\"", "\"12\",\"2\",\"24.5\",\"Crane\"",
                                    "\"A7\",\"1\",\"9\",\"Float\""});
        // The fields are number, name, axle count, gross mass, gross weight, overall length,
        // height and width. This file has no header, so its first line is already a vehicle.
        WriteLines(Db("KVV2.txt"), {"\"12\",\"Crane\",\"2.4\",\"24.125\",\"240.375\",\"3.125\",\"4.03\",\"2.5\"",
                                    "\"A7\",\"Float\",\"1\",\"9\",\"88.2\",\"0\",\"4\",\"2.5\""});
        // The fields are number, axle, load, spacing, width and width-modified load. The rows of
        // "12" stand on both sides of another vehicle's, so a reader cannot stop at the first row
        // that does not match.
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
    // A list without even its header is an error, not a library with no vehicles.
    WriteLines(Db("KVV1.txt"), {});
    EXPECT_THROW(ReadVehicleList(), DatabaseFileError);
}

TEST_F(LibraryVehicleRead, AVehicleIsReadRoundedToTwoDecimalsHalvesToEven)
{
    KVVehicle v;
    std::string description;
    // Leading zeros are stripped before the lookup, so a number padded for display still finds its
    // vehicle.
    ASSERT_TRUE(GetLibraryVehicle("0012", v, &description));
    EXPECT_EQ(v.Number, "12");
    EXPECT_EQ(v.Name, "Crane");
    EXPECT_EQ(description, "Crane");
    EXPECT_EQ(v.NumberOfAxles, 2);        // 2.4 rounds to 2
    EXPECT_DOUBLE_EQ(v.GrossMass, 24.12); // 2412.5 to the even 2412
    // The tie goes the other way here: 24037.5 hundredths round up to the even 24038, while the
    // length's 312.5 round down to 312.
    EXPECT_DOUBLE_EQ(v.GrossWeight, 240.38);
    EXPECT_DOUBLE_EQ(v.OverallLength, 3.12);
    EXPECT_DOUBLE_EQ(v.OverallHeight, 4.03);
    // Axles are counted from 1, so element 0 is a filler and the vector holds one element more
    // than the vehicle has axles.
    EXPECT_EQ(v.AxleLoad, (std::vector<double>{0, 12.12, 12}));
    EXPECT_EQ(v.AxleSpacing, (std::vector<double>{0, 0, 3.12}));
    // 12.375 is 1237.5 hundredths and goes to the even 1238, while the load of 12.125 above goes
    // from 1212.5 down to 1212.
    EXPECT_EQ(v.ModifiedLoad, (std::vector<double>{0, 12.38, 12}));
}

TEST_F(LibraryVehicleRead, EachFailureOfTheReadSaysTheVehicleIsMissing)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string number;
    };
    // Each row breaks one step of the read: the lookup, the axle count, the number of axle rows,
    // or an axle number outside 1 to the count. The values of 1e91 fit no integer type, so they
    // must be refused before they are converted to an index.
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
        // An earlier case may have rewritten or removed a file, so the three files are written
        // afresh each time.
        SetUp();
        c.arrange();
        // The vehicle the job had stays whole: a failed pick takes nothing, its number included.
        KVVehicle v = {"Old crane", "OC1", 2.5, 4, 1, 12, 117.6, 0, {0, 12}, {0, 0}, {0, 2.5}, {0, 12}};
        const KVVehicle before = v;
        std::string description = "Old crane";
        ui.Answer(vbOK);
        EXPECT_FALSE(GetLibraryVehicle(c.number, v, &description)) << c.what;
        EXPECT_EQ(ui.MessageTexts().back(), kVehicleMissingMessage) << c.what;
        EXPECT_EQ(v, before) << c.what;
        EXPECT_EQ(description, "Old crane") << c.what;
    }
}

TEST_F(LibraryVehicleRead, AnOverwriteIsOneChangeOfTheThreeFiles)
{
    // The members come in another order than the file's fields: name, number, width, height, axle
    // count, mass, weight, length, and then the axle vectors.
    gCurrentKVV = {"New crane", "12", 2.5, 4, 1, 30, 294, 0, {0, 30}, {0, 0}, {0, 2.5}, {0, 30}};
    const auto before = Snapshot();
    // Only the axle file fails, so an unchanged snapshot proves that the list and the data file
    // did not keep the new vehicle on their own.
    SetWriteFault([](const std::filesystem::path& p) { return p.filename() == "KVV3.txt"; });
    ui.Answer(vbOK);
    EXPECT_FALSE(ReplaceVehicleData("12"));
    EXPECT_EQ(Snapshot(), before);
    SetWriteFault(nullptr);

    EXPECT_TRUE(ReplaceVehicleData("12"));
    // The overwritten vehicle moves to the end of each file instead of keeping its place.
    EXPECT_EQ(Lines(Db("KVV1.txt")), (Text{"\"Veh No\",\"Axles\",\"Mass\",\"Name\"", "\"A7\",\"1\",\"9\",\"Float\"",
                                           "\"12\",\"1\",\"30\",\"New crane\""}));
    EXPECT_EQ(Lines(Db("KVV2.txt")), (Text{"\"A7\",\"Float\",\"1\",\"9\",\"88.2\",\"0\",\"4\",\"2.5\"",
                                           "\"12\",\"New crane\",\"1\",\"30\",\"294\",\"0\",\"4\",\"2.5\""}));
    // Both old axle rows of "12" are gone although the new vehicle has one axle; a second row left
    // behind would lie beyond its count.
    EXPECT_EQ(Lines(Db("KVV3.txt")),
              (Text{"\"a7\",\"1\",\"1\",\"1\",\"1\",\"1\"", "\"12\",\"1\",\"30\",\"0\",\"2.5\",\"30\""}));
    EXPECT_EQ(vehicleList.shown, 0);
    // The vehicle is found although the list and the data file spell it "A7"; reading a single
    // vehicle, by contrast, refuses "a7".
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
        // Counted from 1 and including the header of KVV1.txt, as in the message, so the index
        // into the lines is one less.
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
    // Taken before the loop so that each case starts from undamaged files and has one fault alone
    // to report.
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
        // Taken after the damage: the calls below must neither write nor repair the file.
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
            // The two lookups report the same damage differently: this one throws, while
            // VehicleNumberInLibrary shows the message and returns no value, which is not the same
            // as answering that the number is free.
            EXPECT_THROW(LibraryHoldsVehicle("A7"), DatabaseFileError);
            ui.Answer(vbOK);
            EXPECT_EQ(VehicleNumberInLibrary("A7"), std::nullopt);
            EXPECT_EQ(ui.MessageTexts().back(), expected);
        }
        // A save, an overwrite and a delete name the same line and write nothing.
        gCurrentKVV = {"New", "NEW1", 2.5, 4, 1, 30, 294, 0, {0, 30}, {0, 0}, {0, 2.5}, {0, 30}};
        // One answer is queued for each call, since each of the three shows its own message. NEW1
        // is not in the library, so the save cannot be refused as a duplicate before it meets the
        // damage.
        ui.Answer(vbOK);
        EXPECT_FALSE(SaveVehicleData());
        ui.Answer(vbOK);
        EXPECT_FALSE(ReplaceVehicleData("12"));
        ui.Answer(vbOK);
        EXPECT_FALSE(DeleteVehicleRecords("12"));
        const Text texts = ui.MessageTexts();
        // Guards the subtraction below, which would wrap round to a huge unsigned index with fewer
        // than three messages.
        ASSERT_GE(texts.size(), 3u);
        for (size_t i = texts.size() - 3; i < texts.size(); ++i) EXPECT_EQ(texts[i], expected);
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(LibraryVehicleRead, ADamagedNumberOfThePickedVehicleIsNamedAtItsLineAndNothingIsTaken)
{
    // Never the leading digits: "1x2" for 12 would under-load every bridge by 11 t.
    struct Case {
        const char* what;
        std::string file;
        int line;
        size_t field; // from 1
        std::string text;
    };
    const Case cases[] = {
        {"an axle load with a letter inside", "KVV3.txt", 3, 3, "1x2"},
        {"a spacing with a comma for its point", "KVV3.txt", 3, 4, "3,125"},
        {"an axle number with a letter O for a zero", "KVV3.txt", 1, 2, "O1"},
        {"a width-modified load with two points", "KVV3.txt", 1, 6, "12.3.75"},
        {"an overall width with a comma", "KVV2.txt", 1, 8, "2,75"},
        {"a gross mass with a letter O", "KVV2.txt", 1, 4, "24O"},
        {"an axle count with a letter inside", "KVV2.txt", 1, 3, "2a"},
    };
    const std::map<std::string, std::string> roles = {{"KVV2.txt", "Kavari vehicle data"},
                                                      {"KVV3.txt", "Kavari vehicle axles"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Text lines = Lines(Db(c.file));
        std::string& line = lines[static_cast<size_t>(c.line - 1)];
        line = WithField(line, c.field, c.text);
        WriteLines(Db(c.file), lines);
        // Taken with the damaged number in place, to show that a failed pick does not write to the
        // library.
        const auto files = Snapshot();

        KVVehicle v = {"Old crane", "OC1", 2.5, 4, 1, 12, 117.6, 0, {0, 12}, {0, 0}, {0, 2.5}, {0, 12}};
        const KVVehicle before = v;
        std::string description = "Old crane";
        ui.Answer(vbOK);
        EXPECT_FALSE(GetLibraryVehicle("12", v, &description));
        // A damaged number is told apart from a missing vehicle: the message gives the file, the
        // line and the text as it stands, and then says that the vehicle was not taken.
        EXPECT_EQ(ui.MessageTexts().back(), "Error in reading database file " + c.file + " (" + roles.at(c.file) +
                                                ")\r\nThe file may be corrupted.\r\nLine " + std::to_string(c.line) +
                                                ": \"" + c.text + "\" is not a number.\r\n\r\n" +
                                                kVehicleNotTakenMessage);
        EXPECT_EQ(v, before);
        EXPECT_EQ(description, "Old crane");
        EXPECT_EQ(Snapshot(), files);
    }
}

TEST_F(LibraryVehicleRead, NumbersAsTheWritersWriteThemAndEmptyFieldsReadAsBefore)
{
    // Blanks around, a sign, a point without a leading zero, an exponent; an empty field is 0.
    WriteLines(Db("KVV2.txt"), {"\"12\",\"Crane\",\" 2 \",\"+24.125\",\"2.40375E+02\",\"\",\".5\",\"2.5\""});
    WriteLines(Db("KVV3.txt"),
               {"\"12\",\"1\",\"1.2e1\",\"0\",\"\",\"-0.25\"", "\"12\",\"2\",\"12\",\"3.125\",\"2.5\",\"1E300\""});
    KVVehicle v;
    // The description is optional; null asks for the vehicle alone.
    ASSERT_TRUE(GetLibraryVehicle("12", v, nullptr));
    EXPECT_EQ(v.NumberOfAxles, 2);
    EXPECT_DOUBLE_EQ(v.GrossMass, 24.12);
    EXPECT_DOUBLE_EQ(v.GrossWeight, 240.38);
    EXPECT_EQ(v.OverallLength, 0);
    EXPECT_DOUBLE_EQ(v.OverallHeight, 0.5);
    EXPECT_EQ(v.AxleLoad, (std::vector<double>{0, 12, 12}));
    EXPECT_EQ(v.AxleWidth, (std::vector<double>{0, 0, 2.5}));
    // A huge but real value stays as it is read.
    EXPECT_EQ(v.ModifiedLoad, (std::vector<double>{0, -0.25, 1e300}));
}

TEST_F(LibraryVehicleRead, AnEmptyLineAmongAnotherVehiclesAxlesIsNamedAtThePickAndTheJobKeepsItsVehicle)
{
    // The empty line stands between two rows of "a7", yet it stops the read of "12": it cannot be
    // known whose axle is missing there.
    WriteLines(Db("KVV3.txt"),
               {"\"12\",\"1\",\"12.125\",\"0\",\"2.5\",\"12.375\"", "\"a7\",\"1\",\"1\",\"1\",\"1\",\"1\"", "",
                "\"a7\",\"2\",\"1\",\"1\",\"1\",\"1\"", "\"12\",\"2\",\"12\",\"3.125\",\"2.5\",\"12\""});
    const auto files = Snapshot();
    // The preview passes no description and the pick does; both must refuse the vehicle in the
    // same way.
    for (const bool preview : {false, true}) {
        SCOPED_TRACE(preview ? "the preview" : "the pick");
        KVVehicle v = {"Old crane", "OC1", 2.5, 4, 1, 12, 117.6, 0, {0, 12}, {0, 0}, {0, 2.5}, {0, 12}};
        const KVVehicle before = v;
        std::string description = "Old crane";
        ui.Answer(vbOK);
        EXPECT_FALSE(GetLibraryVehicle("12", v, preview ? nullptr : &description));
        const std::string box = ui.MessageTexts().back();
        // The vehicle does exist, so calling it missing would send the user looking for the wrong
        // fault.
        EXPECT_NE(box, kVehicleMissingMessage);
        EXPECT_NE(box.find("KVV3.txt"), std::string::npos) << box;
        EXPECT_NE(box.find("Line 3: the line is empty where a record should stand."), std::string::npos) << box;
        EXPECT_EQ(v, before);
        EXPECT_EQ(description, "Old crane");
    }
    EXPECT_EQ(Snapshot(), files);
}

TEST_F(LibraryVehicleRead, TheListNamesADamagedAxleCountOrMass)
{
    // The rows damage the axle count once and the mass twice. The damaged line is the third
    // because the header and vehicle "12" come before it.
    const std::string cases[] = {"\"A7\",\"1x\",\"9\",\"Float\"", "\"A7\",\"1\",\"9,5\",\"Float\"",
                                 "\"A7\",\"1\",\"1.2.3\",\"Float\""};
    for (const std::string& line : cases) {
        SCOPED_TRACE(line);
        WriteLines(Db("KVV1.txt"), {"\"Veh No\",\"Axles\",\"Mass\",\"Name\"", "\"12\",\"2\",\"24.5\",\"Crane\"", line});
        try {
            ReadVehicleList();
            ADD_FAILURE() << "a damaged number was listed";
        } catch (const DatabaseFileError& e) {
            EXPECT_NE(std::string(e.what()).find("KVV1.txt"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find("Line 3: "), std::string::npos) << e.what();
        }
    }
}

class DemoLibraryVehicle : public test::DatabaseTest {};

TEST_F(DemoLibraryVehicle, MC501IsPickedWholeAndAnEmptyLineBesideItIsNamed)
{
    // Copies the program's own data files over the fixture's, so the read is also checked on the
    // library as it is supplied.
    for (const char* name : {"KVV1.txt", "KVV2.txt", "KVV3.txt"})
        std::filesystem::copy_file(std::filesystem::path(ORVEX_DATA) / "Database" / name, Db(name),
                                   std::filesystem::copy_options::overwrite_existing);
    KVVehicle v;
    ASSERT_TRUE(GetLibraryVehicle("MC501", v, nullptr));
    EXPECT_EQ(v.NumberOfAxles, 5);
    EXPECT_EQ(v.AxleLoad, (std::vector<double>{0, 12, 12, 12, 12, 12}));
    EXPECT_EQ(v.GrossMass, 60);

    // An empty line 10, among another vehicle's rows.
    Text lines = Lines(Db("KVV3.txt"));
    ASSERT_GE(lines.size(), 10u);
    ASSERT_EQ(lines[8].rfind("\"MC501\"", 0), std::string::npos);
    lines.insert(lines.begin() + 9, "");
    WriteLines(Db("KVV3.txt"), lines);
    const auto files = Snapshot();
    // The vehicle still holds the successful pick from above, so the failed one has real values
    // that it must leave alone.
    const KVVehicle before = v;
    ui.Answer(vbOK);
    EXPECT_FALSE(GetLibraryVehicle("MC501", v, nullptr));
    EXPECT_NE(ui.MessageTexts().back().find("Line 10: the line is empty"), std::string::npos)
        << ui.MessageTexts().back();
    EXPECT_EQ(v, before);
    EXPECT_EQ(Snapshot(), files);
}

} // namespace
} // namespace orvex
