// The readers of the database folder after a delete of structure 2302 that was cut off
// after its first rename, its journal left in the folder: each shows the whole change
// finished and says once that it was, or, while the folder stays held, says that a
// change is unfinished and shows nothing of the folder's files.
#include "network/link_list.h"
#include "network/route_list.h"
#include "platform/atomic_file.h"
#include "platform/folder_journal.h"
#include "platform/folder_lock.h"
#include "platform/scripted_ui.h"
#include "store/database_files.h"
#include "store/settings.h"
#include "store/structure.h"
#include "store/structure_db.h"
#include "store/store_globals.h"
#include "structures/structure_list.h"
#include "structures/structure_search.h"
#include "structures/structure_table.h"
#include "structures/vehicle_lists.h"
#include "support/cut_off_delete.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace orvex {
namespace {

// What a reader shows, and the boxes it shows beside.
using Reader = std::function<std::string()>;

std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts) joined += text + "|";
    return joined;
}

struct NamedReader {
    const char* name;
    bool lists2302; // the demo database's 2302 is among what it shows
    Reader read;
};

std::vector<NamedReader> Readers()
{
    return {
        {"the table view of the simply supported capacities", true,
         [] {
             const StructureTableLayout& layout = StructureTable(3);
             const StructureTableRead read = ReadStructureTable(layout, StructureTableFile(layout));
             if (!read.complete) MsgBox(read.error, vbOKOnly); // as the view shows it
             std::vector<std::string> numbers;
             for (size_t r = 0; r < read.table.Rows(); ++r) numbers.emplace_back(read.table.Text(r, 0));
             return Joined(numbers);
         }},
        {"the structure list", true,
         [] {
             StructureListModel list;
             list.Form_Load();
             return list.caption + ":" + Joined(list.lstPlans);
         }},
        {"the search of every structure", true,
         [] {
             try {
                 SearchResults results = SearchStructures(SearchMode::AllStructures, {}, {});
                 std::vector<std::string> numbers;
                 for (const auto& row : results.rows) numbers.push_back(row.front());
                 return Joined(numbers);
             } catch (const DatabaseFileError& e) {
                 MsgBox(e.what(), vbOKOnly); // as the search form shows it
                 return std::string();
             }
         }},
        {"the carriageway lists", false,
         [] {
             LoadStructureData(1);
             return Joined(gLeftCWPlans) + Joined(gRightCWPlans);
         }},
        {"the link list", false,
         [] {
             std::vector<std::string> links;
             for (const LinkListRow& row : ReadLinkList()) links.push_back(row[0]);
             return Joined(links);
         }},
        {"the standard route list", false,
         [] {
             std::vector<std::string> routes;
             for (const RouteListRow& row : ReadRouteList().rows) routes.push_back(row.number);
             return Joined(routes);
         }},
        {"the design vehicle list", false, [] { return Joined(LoadDesignVehicleList()); }},
    };
}

// A copy of the demo database for one reader.
class DemoCopy {
public:
    DemoCopy()
    {
        std::filesystem::copy(std::filesystem::path(ORVEX_DATA) / "Database", install.database,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        test::ResetStoreGlobals();
        gDefaults.DataDirectory = install.database.string();
        gShowLoadProgress = false;
    }

    // Structure 2302 deleted by another program that stops half way (see test::CutOffDelete).
    pid_t CutOffDelete(bool stopped) const { return test::CutOffDelete(install.database, "2302", stopped); }

    test::TempInstall install;
};

class UnfinishedChangeReaders : public ::testing::Test {
protected:
    void TearDown() override { SetFolderLockTimes(std::chrono::milliseconds(0), std::chrono::seconds(0)); }
    ScriptedUi ui;
};

TEST_F(UnfinishedChangeReaders, EachFinishesTheChangeAndSaysSoOnceBeforeItShowsAnything)
{
    for (const NamedReader& reader : Readers()) {
        SCOPED_TRACE(reader.name);
        // What it shows of the demo database, and after the delete made whole.
        std::string before, whole;
        {
            DemoCopy demo;
            before = reader.read();
            ASSERT_TRUE(DeleteStructureRecords("2302"));
            whole = reader.read();
        }
        EXPECT_TRUE(ui.Shown().empty()) << ui.Shown().front().text;
        EXPECT_EQ(before.find("2302|") != std::string::npos, reader.lists2302) << before;
        EXPECT_EQ(whole.find("2302|"), std::string::npos) << whole;

        DemoCopy demo;
        demo.CutOffDelete(false);
        ui.Answer(vbOK);
        EXPECT_EQ(reader.read(), whole);
        ASSERT_EQ(ui.Shown().size(), 1u);
        const std::string box = ui.Shown().front().text;
        EXPECT_NE(box.find("It has now been finished"), std::string::npos) << box;
        for (const char* file : {"VAZ1.txt", "VAZ3.txt", "VAZ6-DF.txt"})
            EXPECT_NE(box.find((demo.install.database / file).string()), std::string::npos) << box;
        EXPECT_FALSE(HasJournal(demo.install.database));
        // Told once: the next reading finds a whole database.
        EXPECT_EQ(reader.read(), whole);
        EXPECT_EQ(ui.Shown().size(), 1u);
        ui.Clear();
    }
}

// The program making the change is held up half way, the folder still locked (a lost
// connection, a suspended program): the reader waits for it, then says that a change is
// unfinished and shows nothing of the files; once that program is gone, the next reading
// finishes the change.
TEST_F(UnfinishedChangeReaders, EachShowsNothingOfAChangeItCannotFinishAndSaysWhy)
{
    SetFolderLockTimes(std::chrono::milliseconds(300), std::chrono::seconds(0));
    for (const NamedReader& reader : Readers()) {
        SCOPED_TRACE(reader.name);
        DemoCopy demo;
        const pid_t writer = demo.CutOffDelete(true);
        ui.Answer(vbOK);
        const std::string shown = reader.read();
        // Not one structure, link, route or vehicle, nor a count of them.
        EXPECT_EQ(shown.find_first_of("0123456789"), std::string::npos) << shown;
        ASSERT_EQ(ui.Shown().size(), 1u);
        const std::string box = ui.Shown().front().text;
        // Still being made by the program that holds the folder, not cut off.
        EXPECT_NE(box.find("A change of several files in the folder " + demo.install.database.string() +
                           " is being made by "),
                  std::string::npos)
            << box;
        EXPECT_NE(box.find("please try again in a moment"), std::string::npos) << box;
        EXPECT_EQ(box.find("cut off"), std::string::npos) << box;
        ui.Clear();

        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        ui.Answer(vbOK);
        EXPECT_EQ(reader.read().find("2302|"), std::string::npos);
        ASSERT_EQ(ui.Shown().size(), 1u);
        EXPECT_NE(ui.Shown().front().text.find("It has now been finished"), std::string::npos);
        ui.Clear();
    }
}

} // namespace
} // namespace orvex
