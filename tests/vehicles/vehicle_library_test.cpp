// The design and legal vehicle library files: reading the lists both ways, the axle rows,
// the descriptions and numbers as stored, and saving and deleting so that both files of a
// library change together.
#include "vehicles/vehicle_library.h"

#include "store/database_fixture.h"
#include "store/design_vehicles.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using Texts = std::vector<std::string>;

// The design list opens with this one header record; the tests pass it as raw text to compare
// whole lines and bytes.
const char* const kDesignHeader = "\"Vehicle Name\",\"Description\",\"Number of Axles\",\"UDL (kN/m)\"";

// Each test starts from the same four small files, so expected lines can be written out in full.
// The data mixes quoted and bare records, scatters one vehicle's axle rows, and holds two legal
// names that differ only in case.
class VehicleLibraryFiles : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // One header line, then records. HS20 is left unquoted with blanks around its description,
        // to tell reading (which trims them) from rewriting (which must keep them).
        WriteLines(Db(kDesignVehiclesFile),
                   {kDesignHeader, "\"T44\",\"T44 truck  [DLA Type = NAASRA]*\",\"3\",\"0\"",
                    "\"A160\",\"single axle  [DLA Type = None]\",\"1\",\".5\"", "HS20,  HS20 truck ,2,0"});
        WriteLines(Db(kDesignVehicleDetailsFile),
                   {"\"T44\",\"1\",\"50\",\"0\"", "\"T44\",\"2\",\"100\",\"3.6\"", "\"A160\",\"1\",\"160\",\"0\"",
                    "\"T44\",\"3\",\"100\",\"4.8\"", "HS20,1,36,0", "HS20,2,144,4.3"});
        // The legal files carry two header lines each, and their wording is free. LV1 and lv1 are
        // separate records here, which separates operations that ignore case from those that
        // compare exactly.
        WriteLines(Db(kLegalVehiclesFile), {"LEGAL VEHICLES, any text", "second header line", "\"LV1\",\"first\",\"2\"",
                                            "\"Vehicle 7\",\"odd\",\"1\"", "\"lv1\",\"second\",\"1\""});
        WriteLines(Db(kLegalVehicleDetailsFile),
                   {"AXLES", "another header", "\"LV1\",\"1\",\"10\",\"0\"", "\"LV1\",\"2\",\"20\",\"1.5\"",
                    "\"Vehicle 7\",\"1\",\"5\",\"0\"", "\"lv1\",\"1\",\"30\",\"0\""});
    }

    // Axles count from 1, so element 0 of loads and distances is a placeholder. Loads are passed
    // as text, distances as numbers measured from axle 1: the spacings 0, 3.6 and 1.2 become 0,
    // 3.6 and 4.8.
    static SavedVehicle T44(const std::string& name, const std::string& description, double udl = 0)
    {
        return {name, description, "3", udl, {"", "50", "100", "100"}, DistancesFromSpacings({0, 0, 3.6, 1.2})};
    }
};

TEST(VehicleLibraryText, NumberFormatHasNoSignBlankAndNoLeadingZero)
{
    // Sums and differences are included because doubles carry rounding noise: 0.1 + 0.2 is
    // 0.30000000000000004 but must be stored as .3. Very small and very large values switch to an
    // exponent of at least two digits.
    const std::pair<double, const char*> cases[] = {
        {0.5, ".5"},     {-0.25, "-.25"}, {4.8 - 3.6, "1.2"}, {0, "0"},          {12, "12"},
        {1e-5, "1E-05"}, {1e15, "1E+15"}, {3.6 + 1.2, "4.8"}, {0.1 + 0.2, ".3"}, {-7.5, "-7.5"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(LibraryNumberText(value), text) << value;
}

TEST(VehicleLibraryText, DescriptionsTakenApartAndBuilt)
{
    struct Split {
        const char* stored;
        DesignDescription parts;
    };
    // A star behind the bracket returns to the end of the text and sets DefaultMark, even with a
    // blank before it. An empty type or one in the wrong case reads as None. Without a marker in
    // its exact spelling the text stays whole, and a star in it does not set DefaultMark.
    const Split splits[] = {
        {"T44 truck  [DLA Type = NAASRA]*", {"T44 truck*", "NAASRA", true}},
        {"T44 truck  [DLA Type = AUSTROADS]", {"T44 truck", "AUSTROADS", false}},
        {"x  [DLA Type = AS5100] *", {"x*", "AS5100", true}},
        {"empty  [DLA Type = ]", {"empty", "None", false}},
        {"lower  [DLA Type = naasra]", {"lower", "None", false}},
        {"no marker at all*", {"no marker at all*", "None", false}},
        {"[dla type = NAASRA]", {"[dla type = NAASRA]", "None", false}},
    };
    for (const Split& s : splits) {
        const DesignDescription parts = SplitDesignDescription(s.stored);
        EXPECT_EQ(parts.Text, s.parts.Text) << s.stored;
        EXPECT_EQ(parts.DLAType, s.parts.DLAType) << s.stored;
        EXPECT_EQ(parts.DefaultMark, s.parts.DefaultMark) << s.stored;
    }

    struct Build {
        const char* text;
        const char* type;
        const char* stored;
    };
    // The reverse direction: a final star moves behind the bracket, and only one of them, so two**
    // keeps a star in its text. An empty type is written as it is, although splitting such a
    // record gives None.
    const Build builds[] = {
        {"T44 truck*", "NAASRA", "T44 truck  [DLA Type = NAASRA]*"},
        {"  T44 truck  ", "", "T44 truck  [DLA Type = ]"},
        // An old marker goes, the blanks before it stay.
        {"old  [DLA Type = AS5100]", "None", "old    [DLA Type = None]"},
        {"two**", "AUSTROADS", "two*  [DLA Type = AUSTROADS]*"},
    };
    for (const Build& b : builds) EXPECT_EQ(BuildDesignDescription(b.text, b.type), b.stored) << b.text;

    // Stars go wherever they stand and the ends are trimmed, but inner blanks are not merged: the
    // two around the middle star both remain.
    EXPECT_EQ(DescriptionWithoutMarks(" *T44 * truck* "), "T44  truck");
    EXPECT_TRUE(HasDefaultMark("a*b"));
    EXPECT_FALSE(HasDefaultMark("ab"));
}

TEST(VehicleLibraryText, SpacingsAndDistances)
{
    // Element 0 is the unused slot. Axle 3 gets 4.8 - 3.6, which is compared as stored text
    // because the difference of two doubles need not equal 1.2 exactly.
    const std::vector<double> spacings = SpacingsFromDistances({0, 0, 3.6, 4.8});
    ASSERT_EQ(spacings.size(), 4u);
    EXPECT_EQ(spacings[1], 0);
    EXPECT_EQ(spacings[2], 3.6);
    EXPECT_EQ(LibraryNumberText(spacings[3]), "1.2");
    EXPECT_EQ(SpacingsFromDistances({0, 2.5})[1], 2.5); // axle 1 at its own distance
    // The inverse is a running sum: 0, then 3.6, then 3.6 + 1.2, giving the distance from axle 1
    // that the files store.
    const std::vector<double> distances = DistancesFromSpacings({0, 0, 3.6, 1.2});
    EXPECT_EQ(LibraryNumberText(distances[3]), "4.8");
}

TEST_F(VehicleLibraryFiles, ListsReadFromLineOneOrPastTheirHeaders)
{
    const auto names = [](const std::vector<VehicleListEntry>& entries) {
        Texts out;
        for (const auto& e : entries) out.push_back(e.Name);
        return out;
    };
    const auto fromLineOne = ReadVehicleList(VehicleLibrary::Design, ListStart::FirstLine);
    // Starting at the first line, the design header comes back as an ordinary entry, so a caller
    // who wants vehicles only must ask for AfterHeader.
    EXPECT_EQ(names(fromLineOne), (Texts{"Vehicle Name", "T44", "A160", "HS20"}));
    // The list hands out the field's text as stored, not a number turned back into text.
    EXPECT_EQ(fromLineOne[2].UDL, ".5");
    EXPECT_EQ(fromLineOne[3].Description, "HS20 truck"); // a bare field loses its blanks
    EXPECT_EQ(fromLineOne[3].Line, 4);
    EXPECT_EQ(names(ReadVehicleList(VehicleLibrary::Design, ListStart::AfterHeader)), (Texts{"T44", "A160", "HS20"}));
    // For the legal library even FirstLine passes over the two header lines, unlike the design
    // list above.
    const auto legal = ReadVehicleList(VehicleLibrary::Legal, ListStart::FirstLine);
    EXPECT_EQ(names(legal), (Texts{"LV1", "Vehicle 7", "lv1"}));
    EXPECT_EQ(legal[0].NumAxles, "2");
    // Legal records have three fields and no load per metre, so the entry's UDL stays empty.
    EXPECT_EQ(legal[0].UDL, "");

    const auto rows = ReadAxleRows(VehicleLibrary::Design, " t44 ");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].Axle(), 2);
    EXPECT_EQ(rows[1].LoadValue(), 100);
    EXPECT_EQ(rows[2].DistanceValue(), 4.8);
    EXPECT_EQ(rows[2].Line, 4);
    EXPECT_EQ(ReadAxleRows(VehicleLibrary::Legal, "LV1").size(), 3u); // LV1 and lv1 alike

    EXPECT_TRUE(VehicleExists(VehicleLibrary::Design, "hs20 "));
    // The whole name has to match; a leading part of it is not enough.
    EXPECT_FALSE(VehicleExists(VehicleLibrary::Design, "HS2"));
    // Another folder than the settings' one.
    EXPECT_EQ(ReadVehicleList(VehicleLibrary::Legal, ListStart::FirstLine, install.database).size(), 3u);
}

TEST_F(VehicleLibraryFiles, UnreadableAndMissingFilesNameTheFile)
{
    test::TempInstall::Write(Db(kDesignVehiclesFile), std::string(kDesignHeader) + "\r\n\"T44\",\"T44 truck\",\"3");
    try {
        ReadVehicleList(VehicleLibrary::Design, ListStart::FirstLine);
        // FAIL records the failure and returns from the test, so a read that wrongly succeeds
        // cannot pass unnoticed.
        FAIL() << "an unterminated record was read";
    } catch (const DatabaseFileError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("Design Vehicles.txt (Design vehicle list)"), std::string::npos) << text;
        EXPECT_NE(text.find("Line 2:"), std::string::npos) << text;
    }
    std::filesystem::remove(Db(kLegalVehicleDetailsFile));
    try {
        ReadAxleRows(VehicleLibrary::Legal, "LV1");
        FAIL() << "a missing file was read";
    } catch (const DatabaseFileError& e) {
        EXPECT_NE(std::string(e.what()).find("Legal Vehicles Details.txt (Legal vehicle axles)"), std::string::npos);
    }
}

// A line of a library short of a field, empty, or with a field more: every reader names
// that line (list input would read on into the next line and fail only at the file's end,
// or never), and a save or a deletion writes nothing.
TEST_F(VehicleLibraryFiles, ADamagedLineIsNamedByEveryReaderAndNothingIsWritten)
{
    const std::string listTitle = "Error in reading database file Design Vehicles.txt (Design vehicle list)\r\n"
                                  "The file may be corrupted.\r\n";
    const std::string axleTitle = "Error in reading database file Legal Vehicles Details.txt (Legal vehicle axles)\r\n"
                                  "The file may be corrupted.\r\n";
    struct Case {
        const char* what;
        bool design; // the design list, else the legal axle file
        int line;    // the damaged line
        std::string text, says;
    };
    // Each entry damages one line of one file. The last one holds a single blank, which counts as
    // an empty line and not as a record with one field.
    const Case cases[] = {
        {"a field missing", true, 3, "\"A160\",\"single axle  [DLA Type = None]\",\"1\"",
         "the record is damaged: it holds 3 of its 4 fields"},
        {"an empty line", true, 3, "", "the line is empty where a record should stand"},
        {"a field more", true, 2, "\"T44\",\"T44 truck  [DLA Type = NAASRA]*\",\"3\",\"0\",\"x\"",
         "the record is damaged: it holds more than its 4 fields"},
        {"an axle row short of its distance", false, 4, "\"LV1\",\"2\",\"20\"",
         "the record is damaged: it holds 3 of its 4 fields"},
        {"an empty line among the axles", false, 5, " ", "the line is empty where a record should stand"},
    };
    // Both files are read while still intact and written back at the start of each round, so
    // damage from an earlier case cannot cause the error seen in a later one.
    const std::vector<std::string> designList = ReadAllLines(Db(kDesignVehiclesFile));
    const std::vector<std::string> legalAxles = ReadAllLines(Db(kLegalVehicleDetailsFile));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLines(Db(kDesignVehiclesFile), designList);
        WriteLines(Db(kLegalVehicleDetailsFile), legalAxles);
        const std::filesystem::path file = Db(c.design ? kDesignVehiclesFile : kLegalVehicleDetailsFile);
        std::vector<std::string> lines = c.design ? designList : legalAxles;
        // The case gives a one-based line number as the messages do; the vector counts from 0.
        lines[static_cast<size_t>(c.line - 1)] = c.text;
        WriteLines(file, lines);
        const std::string expected =
            (c.design ? listTitle : axleTitle) + "Line " + std::to_string(c.line) + ": " + c.says + ".";
        // Taken after the damage is in place, so the comparison further down shows that the failed
        // save and deletion left even the damaged file untouched.
        const auto before = Snapshot();
        const VehicleLibrary library = c.design ? VehicleLibrary::Design : VehicleLibrary::Legal;
        // The save uses a new name and the deletion often concerns a different line than the
        // damaged one. Both must still fail, because the whole file is checked before anything is
        // written.
        const std::vector<std::function<void()>> uses = {
            [&] {
                // The two readers return different types; casting both to void gives the
                // conditional operands one common type.
                c.design ? (void)ReadVehicleList(library, ListStart::FirstLine) : (void)ReadAxleRows(library, "LV1");
            },
            [&] { SaveVehicle(library, T44("NEW", "new")); },
            [&] { DeleteVehicle(library, c.design ? "A160" : "LV1"); },
        };
        for (const auto& use : uses) {
            try {
                use();
                // ADD_FAILURE, unlike FAIL, lets the loop go on to the remaining uses and cases.
                ADD_FAILURE() << "a damaged line was read";
            } catch (const DatabaseFileError& e) {
                EXPECT_EQ(std::string(e.what()), expected);
            }
        }
        EXPECT_EQ(Snapshot(), before);
        // The analysis's lookup names the same line.
        const VehicleLookup found = c.design ? FindDesignVehicle("HS20") : FindLegalVehicle("lv1");
        EXPECT_EQ(found.status, VehicleLookup::Inconsistent);
        EXPECT_EQ(found.problem, std::string("\"") + (c.design ? kDesignVehiclesFile : kLegalVehicleDetailsFile) +
                                     "\", line " + std::to_string(c.line) + ": " + c.says);
    }
}

TEST_F(VehicleLibraryFiles, NewVehicleIsAppendedToTheBytesAsTheyWere)
{
    // The last line lacks its line break: the new record must not run into it.
    test::TempInstall::Write(Db(kDesignVehiclesFile), std::string(kDesignHeader) + "\r\nHS20,HS20 truck,2,0");
    // Read before the save, so that the old bytes can be expected unchanged in front of the new
    // rows.
    const std::string details = Bytes(Db(kDesignVehicleDetailsFile));
    SaveVehicle(VehicleLibrary::Design, T44("New T", BuildDesignDescription("New truck*", "NAASRA")));
    EXPECT_EQ(Bytes(Db(kDesignVehiclesFile)),
              std::string(kDesignHeader) +
                  "\r\nHS20,HS20 truck,2,0\r\n\"New T\",\"New truck  [DLA Type = NAASRA]*\",\"3\",\"0\"\r\n");
    EXPECT_EQ(Bytes(Db(kDesignVehicleDetailsFile)),
              details + "\"New T\",\"1\",\"50\",\"0\"\r\n\"New T\",\"2\",\"100\",\"3.6\"\r\n"
                        "\"New T\",\"3\",\"100\",\"4.8\"\r\n");

    // A vehicle with no axles and only a distributed load is allowed: loads and distances hold
    // just the placeholder element.
    SaveVehicle(VehicleLibrary::Design, {"half", BuildDesignDescription("udl only", ""), "0", 0.5, {""}, {0}});
    EXPECT_EQ(Lines(Db(kDesignVehiclesFile)).back(), "\"half\",\"udl only  [DLA Type = ]\",\"0\",\".5\"");

    // Reading back closes the circle: the name is found in another case, the loads have the unused
    // 0 in front, and the distance is parsed from the stored 4.8.
    const VehicleLookup found = FindDesignVehicle(install.database, "new t");
    ASSERT_TRUE(found.found()) << found.problem;
    EXPECT_EQ(found.vehicle.AxleLoad, (std::vector<double>{0, 50, 100, 100}));
    EXPECT_EQ(found.vehicle.AxleDistance[3], 4.8);
}

TEST_F(VehicleLibraryFiles, SavingAgainMovesTheVehicleToTheEnd)
{
    // The name differs from the stored T44 only in case, so the save replaces that vehicle and
    // takes over the new spelling.
    SaveVehicle(VehicleLibrary::Design, T44("t44", BuildDesignDescription("T44 truck*", "NAASRA")));
    EXPECT_EQ(Lines(Db(kDesignVehiclesFile)),
              (Texts{kDesignHeader, "\"A160\",\"single axle  [DLA Type = None]\",\"1\",\".5\"",
                     "HS20,  HS20 truck ,2,0", // kept records stand as they were written
                     "\"t44\",\"T44 truck  [DLA Type = NAASRA]*\",\"3\",\"0\""}));
    // All three old T44 rows are dropped although they were not adjacent, and the rows of other
    // vehicles keep their order.
    EXPECT_EQ(Lines(Db(kDesignVehicleDetailsFile)),
              (Texts{"\"A160\",\"1\",\"160\",\"0\"", "HS20,1,36,0", "HS20,2,144,4.3", "\"t44\",\"1\",\"50\",\"0\"",
                     "\"t44\",\"2\",\"100\",\"3.6\"", "\"t44\",\"3\",\"100\",\"4.8\""}));

    // Both LV1 and lv1 go; the two header lines of both files are copied as they stand.
    SaveVehicle(VehicleLibrary::Legal, {"LV1", "new", "1", 0, {"", "12.5"}, {0, 0}});
    EXPECT_EQ(Lines(Db(kLegalVehiclesFile)), (Texts{"LEGAL VEHICLES, any text", "second header line",
                                                    "\"Vehicle 7\",\"odd\",\"1\"", "\"LV1\",\"new\",\"1\""}));
    EXPECT_EQ(Lines(Db(kLegalVehicleDetailsFile)),
              (Texts{"AXLES", "another header", "\"Vehicle 7\",\"1\",\"5\",\"0\"", "\"LV1\",\"1\",\"12.5\",\"0\""}));
}

TEST_F(VehicleLibraryFiles, AxleRowsWithoutTheirListRecordAreReplaced)
{
    // GHOST has an axle row but no record in the list. If the save left it there, the vehicle
    // would end up with two rows for axle 1.
    WriteLines(Db(kDesignVehicleDetailsFile), {"\"GHOST\",\"1\",\"9\",\"0\"", "\"T44\",\"1\",\"50\",\"0\""});
    SaveVehicle(VehicleLibrary::Design, {"ghost", "g  [DLA Type = None]", "1", 0, {"", "70"}, {0, 0}});
    EXPECT_EQ(Lines(Db(kDesignVehicleDetailsFile)),
              (Texts{"\"T44\",\"1\",\"50\",\"0\"", "\"ghost\",\"1\",\"70\",\"0\""}));
    EXPECT_TRUE(FindDesignVehicle(install.database, "GHOST").found());
}

TEST_F(VehicleLibraryFiles, DeletionMatchesTheNameExactlyAndKeepsHeaders)
{
    // Deletion compares case exactly, so lv1 and its axle row survive. Saving LV1 would have
    // removed both.
    DeleteVehicle(VehicleLibrary::Legal, "LV1");
    EXPECT_EQ(Lines(Db(kLegalVehiclesFile)), (Texts{"LEGAL VEHICLES, any text", "second header line",
                                                    "\"Vehicle 7\",\"odd\",\"1\"", "\"lv1\",\"second\",\"1\""}));
    EXPECT_EQ(Lines(Db(kLegalVehicleDetailsFile)),
              (Texts{"AXLES", "another header", "\"Vehicle 7\",\"1\",\"5\",\"0\"", "\"lv1\",\"1\",\"30\",\"0\""}));
    DeleteVehicle(VehicleLibrary::Legal, "Vehicle 7");
    // What remains is the two header lines and lv1.
    EXPECT_EQ(Lines(Db(kLegalVehiclesFile)).size(), 3u);

    DeleteVehicle(VehicleLibrary::Design, "t44"); // another case: nothing goes
    EXPECT_EQ(Lines(Db(kDesignVehiclesFile)).size(), 4u);
    DeleteVehicle(VehicleLibrary::Design, "T44");
    EXPECT_EQ(
        Lines(Db(kDesignVehiclesFile)),
        (Texts{kDesignHeader, "\"A160\",\"single axle  [DLA Type = None]\",\"1\",\".5\"", "HS20,  HS20 truck ,2,0"}));
    EXPECT_EQ(Lines(Db(kDesignVehicleDetailsFile)),
              (Texts{"\"A160\",\"1\",\"160\",\"0\"", "HS20,1,36,0", "HS20,2,144,4.3"}));

    // A vehicle named like the header goes; the header record stays first.
    WriteLines(Db(kDesignVehiclesFile),
               {kDesignHeader, "\"Vehicle Name\",\"x\",\"0\",\"0\"", "\"A\",\"a\",\"0\",\"0\""});
    DeleteVehicle(VehicleLibrary::Design, "Vehicle Name");
    EXPECT_EQ(Lines(Db(kDesignVehiclesFile)), (Texts{kDesignHeader, "\"A\",\"a\",\"0\",\"0\""}));

    // A library without its axle file keeps it missing.
    std::filesystem::remove(Db(kDesignVehicleDetailsFile));
    // Deleting does not create the axle file, whereas saving does, as the next test shows.
    DeleteVehicle(VehicleLibrary::Design, "A");
    EXPECT_EQ(Lines(Db(kDesignVehiclesFile)), (Texts{kDesignHeader}));
    EXPECT_FALSE(std::filesystem::exists(Db(kDesignVehicleDetailsFile)));
}

TEST_F(VehicleLibraryFiles, MissingFilesAreCreatedWithTheirHeaders)
{
    for (const char* file :
         {kDesignVehiclesFile, kDesignVehicleDetailsFile, kLegalVehiclesFile, kLegalVehicleDetailsFile})
        std::filesystem::remove(Db(file));
    // The design axle file is created without a header, so its first line is already a row. Both
    // legal files receive two header lines.
    SaveVehicle(VehicleLibrary::Design, {"D1", "d  [DLA Type = None]", "1", 0, {"", "10"}, {0, 0}});
    SaveVehicle(VehicleLibrary::Legal, {"L1", "l", "1", 0, {"", "20"}, {0, 0}});
    EXPECT_EQ(Lines(Db(kDesignVehiclesFile)), (Texts{kDesignHeader, "\"D1\",\"d  [DLA Type = None]\",\"1\",\"0\""}));
    EXPECT_EQ(Lines(Db(kDesignVehicleDetailsFile)), (Texts{"\"D1\",\"1\",\"10\",\"0\""}));
    EXPECT_EQ(Lines(Db(kLegalVehiclesFile)),
              (Texts{"LEGAL VEHICLES", "\"Vehicle Name\",\"Description\",\"Number of Axles\"", "\"L1\",\"l\",\"1\""}));
    EXPECT_EQ(Lines(Db(kLegalVehicleDetailsFile)),
              (Texts{"LEGAL VEHICLE AXLES",
                     "\"Vehicle Name\",\"Axle Number\",\"Axle Load (kN)\",\"Distance from Axle 1 (m)\"",
                     "\"L1\",\"1\",\"20\",\"0\""}));
    EXPECT_TRUE(FindLegalVehicle(install.database, "l1").found());
}

// A fresh legal library whose files end inside their two header lines: the save
// completes the headers first, so the first vehicle is listed and its axles found.
TEST_F(VehicleLibraryFiles, AFirstLegalSaveIntoShortHeadersIsListed)
{
    // Only the second line has a fixed text to be filled in; a first line already present is kept
    // whatever it says.
    const std::string listHeading = "\"Vehicle Name\",\"Description\",\"Number of Axles\"";
    const std::string axleHeading = "\"Vehicle Name\",\"Axle Number\",\"Axle Load (kN)\",\"Distance from Axle 1 (m)\"";
    struct Case {
        const char* list;  // the list file as it stands
        const char* axles; // the axle file as it stands
        Texts listLines;   // the header lines after the save
        Texts axleLines;
    };
    // The cases cover one finished header line, one without its line end, an empty file, and a
    // list whose own second line must be kept while its axle file is still one line short.
    const Case cases[] = {
        {"LEGAL VEHICLES\r\n",
         "LEGAL VEHICLE AXLES\r\n",
         {"LEGAL VEHICLES", listHeading},
         {"LEGAL VEHICLE AXLES", axleHeading}},
        {"My legal fleet", "Axles", {"My legal fleet", listHeading}, {"Axles", axleHeading}}, // no line end
        {"", "", {"LEGAL VEHICLES", listHeading}, {"LEGAL VEHICLE AXLES", axleHeading}},
        {"LEGAL VEHICLES\r\nmy heading\r\n", "A\r\n", {"LEGAL VEHICLES", "my heading"}, {"A", axleHeading}},
    };
    for (const Case& c : cases) {
        test::TempInstall::Write(Db(kLegalVehiclesFile), c.list);
        test::TempInstall::Write(Db(kLegalVehicleDetailsFile), c.axles);
        SaveVehicle(VehicleLibrary::Legal, {"L1", "first", "2", 0, {"", "20", "30"}, {0, 0, 1.5}});
        // Copied because the case is const; the new vehicle's lines are then added behind the
        // expected headers.
        Texts list = c.listLines, axles = c.axleLines;
        list.push_back("\"L1\",\"first\",\"2\"");
        axles.insert(axles.end(), {"\"L1\",\"1\",\"20\",\"0\"", "\"L1\",\"2\",\"30\",\"1.5\""});
        EXPECT_EQ(Lines(Db(kLegalVehiclesFile)), list) << c.list;
        EXPECT_EQ(Lines(Db(kLegalVehicleDetailsFile)), axles) << c.axles;
        const auto listed = ReadVehicleList(VehicleLibrary::Legal, ListStart::FirstLine);
        ASSERT_EQ(listed.size(), 1u) << c.list;
        EXPECT_EQ(listed[0].Name, "L1");
        EXPECT_EQ(ReadAxleRows(VehicleLibrary::Legal, "L1").size(), 2u) << c.axles;
        EXPECT_TRUE(FindLegalVehicle(install.database, "L1").found()) << c.list;
    }
}

TEST_F(VehicleLibraryFiles, AFailedWriteLeavesBothFilesAsTheyWere)
{
    const auto before = Snapshot();
    // Each file of the pair fails in turn, so whichever is written first, one of the rounds fails
    // after the other file has already been dealt with and needs its old content back.
    for (const char* failing : {kDesignVehicleDetailsFile, kDesignVehiclesFile}) {
        // The fault strikes by file name alone, so writes to files of other names are not made to
        // fail by it.
        SetWriteFault([failing](const std::filesystem::path& p) { return p.filename() == failing; });
        for (int attempt = 0; attempt < 3; ++attempt) {
            try {
                // The three attempts cover the three kinds of change: replacing a vehicle,
                // appending a new one and deleting one.
                if (attempt == 0) SaveVehicle(VehicleLibrary::Design, T44("T44", "x  [DLA Type = None]"));
                if (attempt == 1) SaveVehicle(VehicleLibrary::Design, T44("brand new", "x  [DLA Type = None]"));
                if (attempt == 2) DeleteVehicle(VehicleLibrary::Design, "T44");
                FAIL() << "the write did not fail";
            } catch (const DatabaseFileError& e) {
                EXPECT_NE(std::string(e.what()).find(std::string("Error in writing database file ") + failing),
                          std::string::npos)
                    << e.what();
            }
            // Checked after every attempt, so each one also starts from the original content and a
            // leftover is pinned to the attempt that caused it.
            EXPECT_EQ(Snapshot(), before) << failing << " attempt " << attempt;
        }
    }
}

} // namespace
} // namespace orvex
