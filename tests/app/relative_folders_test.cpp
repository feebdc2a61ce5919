// The demo installation as shipped names its folders relative to the program folder
// ("Database", "Help", "TempFiles"). Started from any other working folder, every
// command that reads or writes a database, temporary or help file must find the
// program's own folders, and every path it shows is the resolved one.
#include "network/map_index.h"
#include "network/structure_lists.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "results/summary_report.h"
#include "results/vehicle_report.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/link_route_list.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "store/structure_db.h"
#include "structures/search_output.h"
#include "structures/structure_list.h"
#include "structures/structure_search.h"
#include "structures/structure_table.h"
#include "support/axle_trains.h"
#include "support/temp_install.h"
#include "vehicles/load_ratio_panel.h"
#include "vehicles/vehicle_library.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

// Both lists have one entry for each axle and the first spacing is 0: loads {10, 10} with spacings
// {0, 1.2} describe two axles 1.2 apart.
KVVehicle Crane(std::vector<double> loads, std::vector<double> spacings)
{
    KVVehicle v = test::Vehicle(std::move(loads), std::move(spacings));
    v.Name = "Crane";
    return v;
}

// Runs a copied installation while the process stands in an empty folder beside it. A path
// resolved against the working folder then either finds nothing or leaves a stray file there,
// which TearDown reports.
class RelativeFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings and job are globals shared by the tests of this process, so they are reset
        // at both ends.
        test::ResetStoreGlobals();
        // The tests delete a map, save a vehicle and write reports, so they work on a copy and
        // leave the shipped data as it was.
        std::filesystem::copy(ORVEX_DATA, install.program, std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(install.program / "TempFiles");
        ReadDefaultsFile();
        // The tests below prove something only while these names are relative. With absolute
        // folders in the defaults file they would pass without any resolving.
        ASSERT_EQ(gDefaults.DataDirectory, "Database");
        ASSERT_EQ(gDefaults.TempDir, "TempFiles");
        ASSERT_EQ(gDefaults.HelpFiles, "Help");
        gShowLoadProgress = false;
        // Somewhere else entirely: nothing may be looked for or left here.
        elsewhere = install.root / "elsewhere";
        std::filesystem::create_directories(elsewhere);
        // The working folder belongs to the whole process, so the old one is kept for TearDown to
        // restore; otherwise later tests would start from this folder.
        home = std::filesystem::current_path();
        std::filesystem::current_path(elsewhere);
    }
    void TearDown() override
    {
        std::filesystem::current_path(home);
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << "a file was written relative to the working folder";
        test::ResetStoreGlobals();
    }
    std::filesystem::path Program(const std::string& relative) const { return install.program / relative; }
    // The file the last launch opened.
    std::string Opened() const { return launcher.launches.empty() ? std::string() : launcher.launches.back().back(); }

    test::TempInstall install;
    ScriptedUi ui;
    RecordingLauncher launcher;
    std::filesystem::path elsewhere, home;
};

TEST_F(RelativeFolders, MapsAndTheirIndexAreFoundInTheProgramsDatabase)
{
    EXPECT_FALSE(LoadMapIndex().empty());
    EXPECT_EQ(MapPicturePath("00"), Program("Database/Map-00.jpg").string());
    // Starts at 1 so that the 0 expected below shows that the check really wrote its answer.
    int missing = 1;
    CheckFileExists(MapPicturePath("00"), missing, kWarnIfMissing);
    EXPECT_EQ(missing, 0);
    EXPECT_TRUE(ui.Shown().empty());

    // A map that is not there is named by its whole path.
    std::filesystem::remove(Program("Database/Map-01.jpg"));
    // With kWarnIfMissing a missing file also raises a message, which needs a reply.
    ui.Answer(vbOK);
    CheckFileExists(MapPicturePath("01"), missing, kWarnIfMissing);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(ui.MessageTexts().back(),
              "WARNING! File " + Program("Database/Map-01.jpg").string() + " does not exist.");
}

TEST_F(RelativeFolders, StructureListSearchAndTableView)
{
    const StructureListFile list = ReadStructureListFile();
    EXPECT_FALSE(list.failed);
    EXPECT_GE(list.numbers.size(), 40u);
    EXPECT_EQ(ReadStructureNumbers(false), list.numbers);

    // With no criteria the search must return one row for every number in the list, so a structure
    // file that was not found would show as a shortfall in the count.
    const SearchResults found = SearchStructures(SearchMode::AllStructures, {}, {});
    EXPECT_EQ(found.rows.size(), list.numbers.size());
    EXPECT_TRUE(WriteSearchHtml(found, "All structures", false));
    EXPECT_EQ(Opened(), Program("TempFiles/SearchResults.html").string());
    EXPECT_TRUE(std::filesystem::exists(Program("TempFiles/SearchResults.html")));

    const StructureTableLayout& layout = StructureTable(1);
    EXPECT_EQ(StructureTableFile(layout), Program("Database/VAZ1.txt"));
    const StructureTableRead read = ReadStructureTable(layout, StructureTableFile(layout));
    ASSERT_TRUE(read.complete) << read.error;
    EXPECT_EQ(read.table.Rows(), list.numbers.size());
    std::vector<TableRow> rows;
    // The rows are handed back exactly as read; what the save is checked for is the folder in
    // which its backup copy lands.
    for (size_t r = 0; r < read.table.Rows(); ++r) rows.push_back(read.table.RowTexts(r));
    SaveStructureTable(layout, read, rows);
    EXPECT_TRUE(std::filesystem::exists(Program(std::string("Database/") + layout.backupName)));

    LoadPlanFromDatabase(list.numbers.front());
    // A failed load could show in the flag or as a message, so both are checked.
    EXPECT_FALSE(gLoadError);
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(RelativeFolders, ReportsPbsListsAndHelp)
{
    gCurrentKVV = Crane({10, 10}, {0, 1.2});
    PrintReportVehicle();
    EXPECT_EQ(Opened(), Program("TempFiles/Vehicle.html").string());
    EXPECT_TRUE(WriteLinkRouteList(kRoutesByName));
    EXPECT_EQ(Opened(), Program("TempFiles/LinkRouteList.html").string());
    EXPECT_TRUE(std::filesystem::exists(Program("TempFiles/LinkRouteList.html")));

    // The report is named after the job, KV1001 giving KV1001.html under Database/Reports, while
    // Restrictions.html goes to the temporary folder. One command thus exercises two folders.
    gJobID.KVNumber = "KV1001";
    PrintBlankMinute();
    EXPECT_TRUE(std::filesystem::exists(Program("TempFiles/Restrictions.html")));
    EXPECT_TRUE(std::filesystem::exists(Program("Database/Reports/KV1001.html")));

    const auto numbers = LoadNetworkList("PBS-Level1A");
    // A list that could not be loaded and a list without entries are different results. The first
    // has to be ruled out before the value is dereferenced.
    ASSERT_TRUE(numbers);
    EXPECT_FALSE(numbers->empty());
    EXPECT_TRUE(std::filesystem::exists(Program("TempFiles/vaz.txt")));

    ShowHelpFile("Options-defaults.htm");
    EXPECT_EQ(Opened(), Program("Help/Options-defaults.htm").string());
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty message list.
    EXPECT_TRUE(ui.Shown().empty()) << ui.MessageTexts().front();
}

TEST_F(RelativeFolders, VehicleLibrariesAndTheLoadRatioFiles)
{
    EXPECT_FALSE(ReadVehicleList(VehicleLibrary::Design, ListStart::AfterHeader).empty());
    EXPECT_EQ(LibraryListFile(VehicleLibrary::Legal).path, Program("Database/Legal Vehicles.txt"));
    SaveVehicle(VehicleLibrary::Legal, {"LV9", "test", "1", 0, {"", "20"}, {0, 0}});
    bool listed = false;
    // Reads the list back from its first line to find the vehicle just saved. The save and the
    // read must therefore agree on the same file in the program's database.
    for (const VehicleListEntry& entry : ReadVehicleList(VehicleLibrary::Legal, ListStart::FirstLine))
        listed = listed || entry.Name == "LV9";
    EXPECT_TRUE(listed);

    // The panel works on the current vehicle, so the vehicle and its description are set before
    // Load.
    gCurrentKVV = Crane({10}, {0});
    gJobID.KVVDescription = "Crane";
    LoadRatioPanelModel panel;
    // Load must come first, since it fills the vehicle list and the standard span text from the
    // program's files. The results file is looked for right after the analysis and the settings
    // file once the panel has closed.
    panel.Load();
    EXPECT_FALSE(panel.vehicles.empty());
    EXPECT_FALSE(panel.standardSpanText.empty());
    ASSERT_TRUE(panel.Analyse());
    EXPECT_TRUE(std::filesystem::exists(Program("TempFiles/LoadRatioResults.txt")));
    panel.Close();
    EXPECT_TRUE(std::filesystem::exists(Program("TempFiles/LoadRatio Settings.txt")));
    EXPECT_TRUE(ui.Shown().empty()) << ui.MessageTexts().front();
}

} // namespace
} // namespace orvex
