// Finding design and legal vehicles in their libraries, and refusing libraries whose
// axle records do not make a train.
#include "store/design_vehicles.h"
#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace orvex {
namespace {

const char* const kList = "\"Vehicle Name\",\"Description\",\"Number of Axles\",\"UDL (kN/m)\"\r\n"
                          "\"T44\",\"T44 truck  [DLA Type = NAASRA]*\",\"3\",\"0\"\r\n"
                          "\"ts14\",\"old truck\",\"2\",\"0\"\r\n"
                          "\"DRKM\",\"D and R\",\"1\",\".5\"\r\n"
                          "\"A160\",\"single axle\",\"1\",\"0\"\r\n"
                          "\"NOAXLES\",\"none\",\"0\",\"0\"\r\n"
                          "\"TOOMANY\",\"axle 4 of 3\",\"3\",\"0\"\r\n"
                          "\"GAP\",\"no axle 2\",\"3\",\"0\"\r\n"
                          "\"TWICE\",\"axle 1 twice\",\"2\",\"0\"\r\n"
                          "\"T44\",\"a later T44 is never read\",\"7\",\"0\"\r\n";

// T44 rows out of order, as a hand-edited file may hold them; the loads and distances
// are the library's example (50, 100, 100 kN at 0, 3.6, 4.8 m).
const char* const kDetails = "\"T44\",\"2\",\"100\",\"3.6\"\r\n"
                             "\"TS14\",\"1\",\"30\",\"0\"\r\n"
                             "\" t44 \",\"1\",\"50\",\"0\"\r\n"
                             "\"T44\",\"3\",\"100\",\"4.8\"\r\n"
                             "\"TS14\",\"2\",\"120\",\"4.27\"\r\n"
                             "\"DRKM\",\"1\",\"200\",\"0\"\r\n"
                             "\"A160\",\"1\",\"160\",\"0\"\r\n"
                             "\"TOOMANY\",\"1\",\"10\",\"0\"\r\n"
                             "\"TOOMANY\",\"2\",\"10\",\"1\"\r\n"
                             "\"TOOMANY\",\"4\",\"10\",\"2\"\r\n"
                             "\"GAP\",\"1\",\"10\",\"0\"\r\n"
                             "\"GAP\",\"3\",\"10\",\"2\"\r\n"
                             "\"TWICE\",\"1\",\"10\",\"0\"\r\n"
                             "\"TWICE\",\"1\",\"10\",\"1\"\r\n";

class VehicleLibraries : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetStoreGlobals();
        Put(kDesignVehiclesFile, kList);
        Put(kDesignVehicleDetailsFile, kDetails);
    }
    void TearDown() override { test::ResetStoreGlobals(); }
    void Put(const char* name, const std::string& content)
    {
        test::TempInstall::Write(install.database / name, content);
    }
    test::TempInstall install;
};

TEST_F(VehicleLibraries, DesignVehiclePlacesItsAxlesByNumber)
{
    const VehicleLookup t44 = FindDesignVehicle(install.database, "T44");
    ASSERT_EQ(t44.status, VehicleLookup::Found) << t44.problem;
    EXPECT_EQ(t44.vehicle.Name, "T44");
    EXPECT_EQ(t44.vehicle.NumAxles, 3); // the first record of the name counts
    EXPECT_EQ(t44.vehicle.Description, "T44 truck  [DLA Type = NAASRA]*");
    EXPECT_EQ(t44.vehicle.AxleLoad, (std::vector<double>{0, 50, 100, 100}));
    EXPECT_EQ(t44.vehicle.AxleDistance, (std::vector<double>{0, 0, 3.6, 4.8}));

    const VehicleLookup drkm = FindDesignVehicle(install.database, "D&RKM");
    ASSERT_TRUE(drkm.found()) << drkm.problem;
    EXPECT_EQ(drkm.vehicle.UDL, 0.5);
    EXPECT_EQ(drkm.vehicle.AxleLoad, (std::vector<double>{0, 200}));
}

TEST_F(VehicleLibraries, DesignVehicleCodesAreTrimmedCapitalsWithTwoRenamings)
{
    const std::pair<const char*, const char*> names[] = {
        {" t44 ", "T44"},  {"ts-14", "TS14"}, {"TS-14", "TS14"},
        {"d&rkm", "DRKM"}, {"TS14", "TS14"},  {"TS - 14", "TS - 14"},
    };
    for (const auto& [code, name] : names) EXPECT_EQ(DesignVehicleLookupName(code), name) << code;

    const VehicleLookup ts14 = FindDesignVehicle(install.database, "ts-14");
    ASSERT_TRUE(ts14.found()) << ts14.problem;
    EXPECT_EQ(ts14.vehicle.Name, "ts14");
    EXPECT_EQ(ts14.vehicle.AxleLoad, (std::vector<double>{0, 30, 120}));
    EXPECT_EQ(ts14.vehicle.AxleDistance, (std::vector<double>{0, 0, 4.27}));
}

TEST_F(VehicleLibraries, MissingAndInconsistentDesignVehicles)
{
    struct Case {
        const char* code;
        VehicleLookup::Status status;
        const char* problem;
    };
    const Case cases[] = {
        {"UNKNOWN", VehicleLookup::NotListed, ""},
        {"", VehicleLookup::NotListed, ""},
        {"NOAXLES", VehicleLookup::NotListed, ""},
        {"TOOMANY", VehicleLookup::Inconsistent,
         "\"Design Vehicles Details.txt\", line 10: axle 4 of TOOMANY (3 axles) is outside 1 to 3"},
        {"GAP", VehicleLookup::Inconsistent,
         "\"Design Vehicles Details.txt\" holds no record of axle 2 of GAP (3 axles)"},
        {"TWICE", VehicleLookup::Inconsistent,
         "\"Design Vehicles Details.txt\", line 14: axle 1 of TWICE (2 axles) is given twice"},
    };
    for (const Case& c : cases) {
        const VehicleLookup lookup = FindDesignVehicle(install.database, c.code);
        EXPECT_EQ(lookup.status, c.status) << c.code;
        EXPECT_EQ(lookup.problem, c.problem) << c.code;
        EXPECT_FALSE(lookup.found());
    }
}

// A number damaged by hand is named at its line; the vehicle is not taken with its leading
// digits ("14x2.3" is no axle load of 14).
TEST_F(VehicleLibraries, ADamagedNumberOfTheVehicleIsNamedAtItsLine)
{
    struct Case {
        const char* what;
        const char* file;
        std::string from, to;
        std::string problem;
    };
    const Case cases[] = {
        {"an axle load with a letter inside", kDesignVehicleDetailsFile, "\"T44\",\"3\",\"100\"",
         "\"T44\",\"3\",\"14x2.3\"", "\"Design Vehicles Details.txt\", line 4: \"14x2.3\" is not a number"},
        {"a distance with a comma", kDesignVehicleDetailsFile, "\"3.6\"", "\"3,6\"",
         "\"Design Vehicles Details.txt\", line 1: \"3,6\" is not a number"},
        {"an axle number with a letter O", kDesignVehicleDetailsFile, "\" t44 \",\"1\"", "\" t44 \",\"O1\"",
         "\"Design Vehicles Details.txt\", line 3: \"O1\" is not a number"},
        {"an axle count with two points", kDesignVehiclesFile, "\"3\",\"0\"\r\n\"ts14", "\"3.0.0\",\"0\"\r\n\"ts14",
         "\"Design Vehicles.txt\", line 2: \"3.0.0\" is not a number"},
        {"a UDL with a letter O", kDesignVehiclesFile, "T44 truck  [DLA Type = NAASRA]*\",\"3\",\"0\"",
         "T44 truck  [DLA Type = NAASRA]*\",\"3\",\"O\"", "\"Design Vehicles.txt\", line 2: \"O\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.file == std::string(kDesignVehiclesFile) ? kList : kDetails;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        Put(c.file, text);
        const VehicleLookup lookup = FindDesignVehicle(install.database, "T44");
        EXPECT_EQ(lookup.status, VehicleLookup::Inconsistent);
        EXPECT_EQ(lookup.problem, c.problem);
        Put(kDesignVehiclesFile, kList);
        Put(kDesignVehicleDetailsFile, kDetails);
    }
    // Numbers as the writers write them, blanks around them or an exponent, read as before.
    Put(kDesignVehicleDetailsFile, std::string(kDetails) + "\"BIG\",\" 1 \",\"1E+300\",\"0\"\r\n");
    Put(kDesignVehiclesFile, std::string(kList) + "\"BIG\",\"huge\",\"1\",\"\"\r\n");
    const VehicleLookup big = FindDesignVehicle(install.database, "BIG");
    ASSERT_TRUE(big.found()) << big.problem;
    EXPECT_EQ(big.vehicle.AxleLoad, (std::vector<double>{0, 1e300}));
    EXPECT_EQ(big.vehicle.UDL, 0);
    // "None", as the editor shows a vehicle without a UDL, is a UDL of 0.
    Put(kDesignVehiclesFile, std::string(kList) + "\"BIG\",\"huge\",\"1\",\" None \"\r\n");
    EXPECT_EQ(FindDesignVehicle(install.database, "BIG").vehicle.UDL, 0);
}

TEST_F(VehicleLibraries, UnreadableOrMissingFiles)
{
    Put(kDesignVehicleDetailsFile, std::string(kDetails) + "\"A160\",\"2\",\"16");
    VehicleLookup lookup = FindDesignVehicle(install.database, "A160");
    EXPECT_EQ(lookup.status, VehicleLookup::Inconsistent);
    EXPECT_EQ(lookup.problem.rfind("\"Design Vehicles Details.txt\", line 15: ", 0), 0u) << lookup.problem;

    std::filesystem::remove(install.database / kDesignVehicleDetailsFile);
    lookup = FindDesignVehicle(install.database, "A160");
    EXPECT_EQ(lookup.status, VehicleLookup::FileMissing);
    EXPECT_EQ(lookup.problem.rfind("\"Design Vehicles Details.txt\" cannot be opened", 0), 0u) << lookup.problem;
    // A vehicle the list does not hold needs no details file.
    EXPECT_EQ(FindDesignVehicle(install.database, "SM1600").status, VehicleLookup::NotListed);

    std::filesystem::remove(install.database / kDesignVehiclesFile);
    lookup = FindDesignVehicle(install.database, "A160");
    EXPECT_EQ(lookup.status, VehicleLookup::FileMissing);
    EXPECT_EQ(lookup.problem.rfind("\"Design Vehicles.txt\" cannot be opened", 0), 0u) << lookup.problem;
}

TEST_F(VehicleLibraries, LibraryOfTheSettingsDatabaseFolder)
{
    EXPECT_EQ(FindDesignVehicle("T44").status, VehicleLookup::FileMissing); // no folder set
    gDefaults.DataDirectory = install.database.string();
    EXPECT_EQ(FindDesignVehicle("T44").vehicle.NumAxles, 3);
}

// The lookups of a run (a route's structures) take each library as the run first read it,
// the list and the axles of one moment: another user's save made during the run waits for
// the next run, while this process's own save is seen at once. A file the run could not
// read is tried again at the next lookup.
TEST_F(VehicleLibraries, TheLookupsOfARunTakeTheLibraryOfOneMoment)
{
    // T44 with a fourth axle of 70 kN at 6 m, in both files at once.
    std::string list = kList, details = kDetails;
    list.replace(list.find("\"3\""), 3, "\"4\"");
    details += "\"T44\",\"4\",\"70\",\"6\"\r\n";
    const auto otherUser = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Put(kDesignVehiclesFile, list);
        Put(kDesignVehicleDetailsFile, details);
    };
    {
        const FolderLockRun run;
        EXPECT_EQ(FindDesignVehicle(install.database, "T44").vehicle.NumAxles, 3);
        otherUser();
        const VehicleLookup kept = FindDesignVehicle(install.database, "T44");
        ASSERT_EQ(kept.status, VehicleLookup::Found) << kept.problem;
        EXPECT_EQ(kept.vehicle.AxleLoad, (std::vector<double>{0, 50, 100, 100}));
        EXPECT_EQ(FindDesignVehicle(install.database, "A160").vehicle.AxleLoad, (std::vector<double>{0, 160}));
    }
    {
        const FolderLockRun next;
        EXPECT_EQ(FindDesignVehicle(install.database, "T44").vehicle.AxleLoad,
                  (std::vector<double>{0, 50, 100, 100, 70}));
        // This process's own save of the axles: A160 at 165 kN.
        std::string saved = details;
        saved.replace(saved.find("\"160\""), 5, "\"165\"");
        ReplaceFile(install.database / kDesignVehicleDetailsFile, saved);
        EXPECT_EQ(FindDesignVehicle(install.database, "A160").vehicle.AxleLoad, (std::vector<double>{0, 165}));

        std::filesystem::remove(install.database / kDesignVehicleDetailsFile);
        ReplaceFile(install.database / "elsewhere.txt", ""); // any own save lets the copies go
        EXPECT_EQ(FindDesignVehicle(install.database, "A160").status, VehicleLookup::FileMissing);
        Put(kDesignVehicleDetailsFile, details);
        EXPECT_EQ(FindDesignVehicle(install.database, "A160").vehicle.AxleLoad, (std::vector<double>{0, 160}));
    }
}

TEST_F(VehicleLibraries, LegalVehiclesSkipTwoHeaderLines)
{
    // Header lines that read as records of a vehicle's name are skipped all the same.
    Put(kLegalVehiclesFile, "\"SEMI\",\"heading\",\"9\"\r\nName,Description,Axles\r\n"
                            "\"semi\",\"Semi-trailer\",\"2\"\r\n");
    Put(kLegalVehicleDetailsFile, "\"SEMI\",\"1\",\"99\",\"0\"\r\nName,Axle,Load,Distance\r\n"
                                  "\"SEMI\",\"1\",\"58.8\",\"0\"\r\n\"SEMI\",\"2\",\"161.7\",\"3.7\"\r\n");
    gDefaults.DataDirectory = install.database.string();
    const VehicleLookup semi = FindLegalVehicle(" Semi ");
    ASSERT_TRUE(semi.found()) << semi.problem;
    EXPECT_EQ(semi.vehicle.Description, "Semi-trailer");
    EXPECT_EQ(semi.vehicle.AxleLoad, (std::vector<double>{0, 58.8, 161.7}));
    EXPECT_EQ(semi.vehicle.AxleDistance, (std::vector<double>{0, 0, 3.7}));
    EXPECT_EQ(FindLegalVehicle("B-DOUBLE").status, VehicleLookup::NotListed);
}

// A vehicle with an axle load below 0 (typed by hand into the file) is never handed to a
// check, in either library; the problem names the file, the line and the axle. A load of 0
// is a raised axle and is kept.
TEST_F(VehicleLibraries, AnAxleLoadBelow0MakesTheVehicleUnusable)
{
    Put(kDesignVehiclesFile, std::string(kList) + "\"NEG\",\"one axle pulls up\",\"2\",\"0\"\r\n"
                                                  "\"RAISED\",\"one axle raised\",\"2\",\"0\"\r\n");
    Put(kDesignVehicleDetailsFile, std::string(kDetails) + "\"NEG\",\"1\",\"50\",\"0\"\r\n"
                                                           "\"NEG\",\"2\",\"-100\",\"3\"\r\n"
                                                           "\"RAISED\",\"1\",\"0\",\"0\"\r\n"
                                                           "\"RAISED\",\"2\",\"100\",\"3\"\r\n");
    Put(kLegalVehiclesFile, "LEGAL VEHICLES\r\nName,Description,Axles\r\n\"LNEG\",\"legal\",\"1\"\r\n");
    Put(kLegalVehicleDetailsFile, "AXLES\r\nName,Axle,Load,Distance\r\n\"LNEG\",\"1\",\"-0.5\",\"0\"\r\n");

    const VehicleLookup design = FindDesignVehicle(install.database, "neg");
    EXPECT_EQ(design.status, VehicleLookup::LoadBelow0);
    EXPECT_FALSE(design.found());
    EXPECT_EQ(design.problem, "\"Design Vehicles Details.txt\", line 16: axle 2 of NEG (2 axles) has a load of -100 "
                              "kN; an axle load cannot be below 0");
    const VehicleLookup legal = FindLegalVehicle(install.database, "LNEG");
    EXPECT_EQ(legal.status, VehicleLookup::LoadBelow0);
    EXPECT_EQ(legal.problem, "\"Legal Vehicles Details.txt\", line 3: axle 1 of LNEG (1 axles) has a load of -0.5 kN; "
                             "an axle load cannot be below 0");

    const VehicleLookup raised = FindDesignVehicle(install.database, "RAISED");
    ASSERT_TRUE(raised.found()) << raised.problem;
    EXPECT_EQ(raised.vehicle.AxleLoad, (std::vector<double>{0, 0, 100}));
}

// Axle rows that stand a later axle ahead of an earlier one (a spacing below 0 typed by
// hand) make the vehicle unusable in either library, the problem naming the axle, where it
// stands and its line; rows listed out of number order but standing in order, and two axles
// at one place, make a train.
TEST_F(VehicleLibraries, AnAxleAheadOfTheOneBeforeItMakesTheVehicleUnusable)
{
    Put(kDesignVehiclesFile, std::string(kList) + "\"BACK\",\"spacings 0, 8.54, -4.27\",\"3\",\"0\"\r\n"
                                                  "\"FRONT\",\"axle 2 ahead of axle 1\",\"2\",\"0\"\r\n"
                                                  "\"TANDEM\",\"two axles at one place\",\"2\",\"0\"\r\n");
    Put(kDesignVehicleDetailsFile, std::string(kDetails) + "\"BACK\",\"1\",\"30\",\"0\"\r\n"
                                                           "\"BACK\",\"3\",\"125\",\"4.27\"\r\n"
                                                           "\"BACK\",\"2\",\"125\",\"8.54\"\r\n"
                                                           "\"FRONT\",\"1\",\"50\",\"1\"\r\n"
                                                           "\"FRONT\",\"2\",\"50\",\"-2\"\r\n"
                                                           "\"TANDEM\",\"1\",\"50\",\"0\"\r\n"
                                                           "\"TANDEM\",\"2\",\"50\",\"0\"\r\n");
    Put(kLegalVehiclesFile, "LEGAL VEHICLES\r\nName,Description,Axles\r\n\"LBACK\",\"legal\",\"2\"\r\n");
    Put(kLegalVehicleDetailsFile,
        "AXLES\r\nName,Axle,Load,Distance\r\n\"LBACK\",\"1\",\"50\",\"0\"\r\n\"LBACK\",\"2\",\"50\",\"-1.2\"\r\n");

    const VehicleLookup back = FindDesignVehicle(install.database, "Back");
    EXPECT_EQ(back.status, VehicleLookup::OutOfOrder);
    EXPECT_FALSE(back.found());
    EXPECT_TRUE(back.unusable());
    EXPECT_EQ(back.problem, "\"Design Vehicles Details.txt\", line 16: axle 3 of BACK (3 axles) stands at 4.27 m, "
                            "ahead of axle 2 at 8.54 m; an axle cannot stand ahead of the axle before it");
    EXPECT_EQ(FindDesignVehicle(install.database, "FRONT").problem,
              "\"Design Vehicles Details.txt\", line 19: axle 2 of FRONT (2 axles) stands at -2 m, ahead of axle 1 at "
              "1 m; an axle cannot stand ahead of the axle before it");
    const VehicleLookup legal = FindLegalVehicle(install.database, "lback");
    EXPECT_EQ(legal.status, VehicleLookup::OutOfOrder);
    EXPECT_EQ(legal.problem, "\"Legal Vehicles Details.txt\", line 4: axle 2 of LBACK (2 axles) stands at -1.2 m, "
                             "ahead of axle 1 at 0 m; an axle cannot stand ahead of the axle before it");

    const VehicleLookup tandem = FindDesignVehicle(install.database, "TANDEM");
    ASSERT_TRUE(tandem.found()) << tandem.problem;
    EXPECT_EQ(tandem.vehicle.AxleDistance, (std::vector<double>{0, 0, 0}));
    const VehicleLookup t44 = FindDesignVehicle(install.database, "T44");
    ASSERT_TRUE(t44.found()) << t44.problem;
    EXPECT_EQ(t44.vehicle.AxleDistance, (std::vector<double>{0, 0, 3.6, 4.8}));
}

TEST(DLAType, FromTheMarkerOfTheDescription)
{
    const std::pair<const char*, const char*> cases[] = {
        {"T44 truck  [DLA Type = NAASRA]*", "NAASRA"},
        {"x  [DLA Type = AUSTROADS]", "AUSTROADS"},
        {"x  [DLA Type = AS5100]", "AS5100"},
        {"x  [DLA Type = None]", ""},
        {"x  [DLA Type = ]", ""},
        {"NAASRA loading, no marker", ""},
        {"NAASRA before  [DLA Type = AS5100]", "AS5100"}, // only the text from the marker counts
        {"x  [dla type = NAASRA]", ""},                   // the marker is case-sensitive
        {"x  [DLA Type = naasra]", ""},
    };
    for (const auto& [description, type] : cases) EXPECT_EQ(DLATypeOf(description), type) << description;
}

} // namespace
} // namespace orvex
