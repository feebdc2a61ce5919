// A shared installation whose database folder an engineer may read but not write, as it
// is set up for those who only assess permits: every reader of the folder reads at once
// and shows what a user who may write it sees, with or without the folder's lock file;
// every writer is refused at once, saying that this user may not write the folder, and
// changes nothing; a change another program left half done is never shown half done.
// Each reader and writer runs in a child process that has given up the tests' rights.
#include "app/saved_application_list.h"
#include "app/vehicle_library_list.h"
#include "network/link_list.h"
#include "network/route_list.h"
#include "platform/atomic_file.h"
#include "platform/folder_journal.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "store/database_files.h"
#include "store/design_vehicles.h"
#include "store/saved_applications.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "store/structure.h"
#include "store/structure_db.h"
#include "store/table_cache.h"
#include "store/vehicles_library.h"
#include "structures/structure_list.h"
#include "structures/structure_search.h"
#include "structures/structure_table.h"
#include "structures/vehicle_lists.h"
#include "support/cut_off_delete.h"
#include "support/temp_install.h"
#include "support/writer_processes.h"
#include "vehicles/vehicle_library.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace orvex {
namespace {

constexpr uid_t kReader = 65534; // a user other than the one the database folder belongs to

std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts) joined += text + "|";
    return joined;
}

// What a reader shows; a failure it reports shows as a box.
using Work = std::function<std::string()>;

struct Named {
    const char* name;
    Work work;
    const char* folder = ""; // a writer's: the subfolder of the database it writes, when not the folder itself
};

std::vector<Named> Readers()
{
    return {
        {"the saved application list",
         [] {
             std::vector<std::string> numbers;
             for (const ApplicationListRow& row : ReadApplicationList()) numbers.push_back(row.KVNumber);
             return Joined(numbers);
         }},
        {"a saved application",
         [] {
             gJobID.KVNumber = "KV999";
             if (!LoadApplication()) return std::string("not loaded");
             return std::to_string(gRouteHeader.NumLinks) + " links, " + gCurrentKVV.Number;
         }},
        {"a vehicle of the library",
         [] {
             KVVehicle vehicle;
             std::string description;
             if (!GetLibraryVehicle("MC702", vehicle, &description)) return std::string("not taken");
             return vehicle.Number + " " + vehicle.Name + " " + std::to_string(vehicle.NumberOfAxles);
         }},
        {"a structure",
         [] {
             LoadPlanFromDatabase("2302");
             return gPlan.PlanNo + " " + gPlan.StructureName + (gLoadError ? " (failed)" : "");
         }},
        {"the analysis's reads",
         [] {
             // As a run reads: every structure under the shared lock, taken for each.
             const FolderLockRun run;
             std::string shown;
             for (const char* plan : {"8201", "2302", "1187"}) {
                 LoadPlanFromDatabase(plan);
                 shown += gPlan.PlanNo + (gLoadError ? " (failed)" : "") + "|";
             }
             const VehicleLookup t44 = FindDesignVehicle("T44");
             return shown + (t44.found() ? "T44 found" : "T44: " + t44.problem);
         }},
        {"the structure list",
         [] {
             StructureListModel list;
             list.Form_Load();
             return list.caption + ":" + Joined(list.lstPlans);
         }},
        {"the search of every structure",
         [] {
             std::vector<std::string> numbers;
             for (const auto& row : SearchStructures(SearchMode::AllStructures, {}, {}).rows)
                 numbers.push_back(row.front());
             return Joined(numbers);
         }},
        {"the table view of the simply supported capacities",
         [] {
             const StructureTableLayout& layout = StructureTable(3);
             const StructureTableRead read = ReadStructureTable(layout, StructureTableFile(layout));
             return std::to_string(read.table.Rows()) + (read.complete ? " rows" : " rows: " + read.error);
         }},
        {"the carriageway lists",
         [] {
             LoadStructureData(1);
             return Joined(gLeftCWPlans) + Joined(gRightCWPlans);
         }},
        {"the link list",
         [] {
             std::vector<std::string> links;
             for (const LinkListRow& row : ReadLinkList()) links.push_back(row[0]);
             return Joined(links);
         }},
        {"the standard route list",
         [] {
             std::vector<std::string> routes;
             for (const RouteListRow& row : ReadRouteList().rows) routes.push_back(row.number);
             return Joined(routes);
         }},
        {"the design vehicle list", [] { return Joined(LoadDesignVehicleList()); }},
    };
}

std::vector<Named> Writers()
{
    return {
        {"deleting a design vehicle",
         [] {
             DeleteVehicle(VehicleLibrary::Design, "MS18");
             return std::string("deleted");
         }},
        {"deleting a vehicle of the library",
         [] { return std::string(DeleteVehicleRecords("MC702") ? "deleted" : "not deleted"); }},
        {"deleting a structure",
         [] { return std::string(DeleteStructureRecords("2302") ? "deleted" : "not deleted"); }},
        // The list's deletes take a backup in the temporary-files folder first, which this
        // user may write: the refusal is still the saved applications' folder's.
        {"deleting a saved application from the list",
         [] {
             if (const std::string refused = BackupBeforeDelete(); !refused.empty()) {
                 MsgBox(refused, vbExclamation + vbOKOnly);
                 return std::string("not deleted");
             }
             return std::string(DeleteApplicationRecords("KV999~") ? "deleted" : "not deleted");
         },
         "Application"},
        {"deleting a block of saved applications from the list",
         [] {
             if (const std::string refused = BackupBeforeDelete(); !refused.empty()) {
                 MsgBox(refused, vbExclamation + vbOKOnly);
                 return std::string("not deleted");
             }
             DeleteApplicationBlock({"KV999", "KV1000"});
             return std::string("deleted");
         },
         "Application"},
        {"saving an application under a new number",
         [] {
             gJobID.KVNumber = "KV999";
             if (!LoadApplication()) return std::string("not read");
             gJobID.KVNumber = "KV5000";
             return std::string(SaveApplication() ? "saved" : "not saved");
         },
         "Application"},
    };
}

// What a child process showed, the boxes it showed and how long it took.
struct Outcome {
    std::string shown;
    std::vector<std::string> boxes;
    long milliseconds = 0;
};

class ReadOnlyDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0) GTEST_SKIP() << "needs to run as root to act as another user";
        test::ResetStoreGlobals();
        std::filesystem::copy(ORVEX_DATA, install.program, std::filesystem::copy_options::recursive);
        ReadDefaultsFile();
        gDefaults.TempDir = install.temp.string();
        gShowLoadProgress = false;
        database = LocalPath(gDefaults.DataDirectory);
        // Everyone may read the installation; only its own user may write the database.
        for (const auto& folder : {install.root, install.program})
            std::filesystem::permissions(folder,
                                         std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                             std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                             std::filesystem::perms::others_exec);
        std::filesystem::permissions(install.temp, std::filesystem::perms::all); // each user's working files
    }
    void TearDown() override
    {
        SetFolderLockTimes(std::chrono::milliseconds(0), std::chrono::seconds(0));
        test::ResetStoreGlobals();
    }

    // Runs `work` in a child process as another user, with its boxes answered by their
    // default button.
    static Outcome AsReader(const Work& work)
    {
        const auto reports =
            test::RunInProcesses(1, [&](int, std::vector<std::string>& report, test::DefaultAnswers& boxes) {
                if (setgid(kReader) != 0 || setuid(kReader) != 0)
                    throw std::runtime_error("could not become another user");
                // The copies of the structure files this process read as the owner would
                // spare the reader its own reads of them.
                StructureTables().Clear();
                const auto started = std::chrono::steady_clock::now();
                std::string shown;
                try {
                    shown = work();
                } catch (const std::exception& e) {
                    boxes.texts.push_back(e.what()); // as the form that called it shows it
                }
                const auto took = std::chrono::steady_clock::now() - started;
                // One line each: the time, what was shown, the boxes (line breaks kept apart).
                const auto line = [](std::string text) {
                    for (char& c : text)
                        if (c == '\n') c = '\x01';
                    return text;
                };
                report.push_back(std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
                report.push_back(line(shown));
                for (const std::string& box : boxes.texts) report.push_back(line(box));
            });
        Outcome outcome;
        const std::vector<std::string>& lines = reports.front();
        if (lines.size() < 2) {
            ADD_FAILURE() << "the child reported nothing";
            return outcome;
        }
        const auto text = [](std::string line) {
            for (char& c : line)
                if (c == '\x01') c = '\n';
            return line;
        };
        outcome.milliseconds = std::stol(lines[0]);
        outcome.shown = text(lines[1]);
        for (size_t i = 2; i < lines.size(); ++i)
            if (!lines[i].empty()) outcome.boxes.push_back(text(lines[i]));
        return outcome;
    }
    // What is shown as the tests' own user, who may write the folder.
    static Outcome AsOwner(const Work& work)
    {
        test::DefaultAnswers boxes;
        Outcome outcome;
        outcome.shown = work();
        outcome.boxes = boxes.texts;
        return outcome;
    }
    // Every file of the database folder with its bytes.
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(database))
            if (entry.is_regular_file()) files[entry.path().string()] = test::TempInstall::Read(entry.path());
        return files;
    }
    // The folders' lock files, as a writer who may write them leaves them.
    void MakeLockFiles() const
    {
        for (const auto& folder : {database, database / "Application"}) {
            const FolderLock lock(folder);
        }
        ASSERT_TRUE(std::filesystem::exists(database / kFolderLockName));
    }

    void RemoveLockFiles() const
    {
        for (const auto& folder : {database, database / "Application"})
            std::filesystem::remove(folder / kFolderLockName);
    }

    test::TempInstall install;
    std::filesystem::path database;
};

TEST_F(ReadOnlyDatabase, EveryReaderReadsAtOnceWhatTheOwnerSees)
{
    const std::map<std::string, std::string> before = Files();
    for (const bool lockFiles : {false, true}) {
        if (lockFiles) MakeLockFiles();
        for (const Named& reader : Readers()) {
            SCOPED_TRACE(std::string(reader.name) + (lockFiles ? ", lock files made" : ", no lock file"));
            const Outcome owner = AsOwner(reader.work);
            ASSERT_TRUE(owner.boxes.empty()) << owner.boxes.front();
            if (!lockFiles) RemoveLockFiles(); // the owner's read made them
            const Outcome other = AsReader(reader.work);
            EXPECT_TRUE(other.boxes.empty()) << other.boxes.front();
            EXPECT_EQ(other.shown, owner.shown);
            EXPECT_LT(other.milliseconds, 2000);
        }
        EXPECT_EQ(std::filesystem::exists(database / kFolderLockName), lockFiles);
    }
    // What an engineer looks for first.
    const std::string list = Readers()[0].work();
    EXPECT_NE(list.find("KV999|"), std::string::npos) << list;
    EXPECT_NE(list.find("KV1000|"), std::string::npos) << list;
    EXPECT_EQ(AsReader(Readers()[2].work).shown.substr(0, 6), "MC702 ");
    // Nothing of the database changed but the lock files.
    std::map<std::string, std::string> after = Files();
    after.erase((database / kFolderLockName).string());
    after.erase((database / "Application" / kFolderLockName).string());
    EXPECT_TRUE(after == before);
}

TEST_F(ReadOnlyDatabase, EveryWriterIsRefusedAtOnceSayingWhyAndChangesNothing)
{
    for (const bool lockFiles : {false, true}) {
        if (lockFiles) MakeLockFiles();
        const std::map<std::string, std::string> before = Files();
        for (const Named& writer : Writers()) {
            SCOPED_TRACE(std::string(writer.name) + (lockFiles ? ", lock files made" : ", no lock file"));
            const Outcome other = AsReader(writer.work);
            EXPECT_NE(other.shown, "deleted");
            EXPECT_NE(other.shown, "saved");
            ASSERT_EQ(other.boxes.size(), 1u) << other.shown;
            const std::string& box = other.boxes.front();
            const std::filesystem::path folder = *writer.folder ? database / writer.folder : database;
            EXPECT_NE(box.find("Cannot write " + folder.string() + ": this user may not write this folder"),
                      std::string::npos)
                << box;
            EXPECT_EQ(box.find("temporary-files"), std::string::npos) << box;
            EXPECT_NE(box.find("ask whoever keeps the Orvex installation"), std::string::npos) << box;
            EXPECT_EQ(box.find("keeps disappearing"), std::string::npos) << box;
            EXPECT_EQ(box.find("delete "), std::string::npos) << box;
            EXPECT_LT(other.milliseconds, 2000);
            EXPECT_TRUE(Files() == before);
        }
        EXPECT_EQ(std::filesystem::exists(database / kFolderLockName), lockFiles);
    }
}

// A delete of structure 2302 that another program left half done, its journal in the
// folder: the reader shows nothing of the folder and says why, whether that program still
// holds the folder, has died leaving its lock file, or the lock file has gone since.
TEST_F(ReadOnlyDatabase, AChangeLeftHalfDoneIsNeverShownHalfDone)
{
    SetFolderLockTimes(std::chrono::milliseconds(300), std::chrono::seconds(0));
    const Work structureList = Readers()[5].work;
    struct Case {
        const char* what;
        bool stopped;       // the program that makes the change is held up, still holding the folder
        bool lockFileGone;  // the lock file has been removed since the program died
        const char* reason; // what the box says
    };
    const Case cases[] = {
        {"still being made", true, false, " is being made by "},
        {"cut off", false, false, "this user may not change the folder to finish or undo it"},
        {"cut off, the lock file removed since", false, true,
         "this user may not change the folder to finish or undo it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(database);
        std::filesystem::copy(std::filesystem::path(ORVEX_DATA) / "Database", database,
                              std::filesystem::copy_options::recursive);
        const pid_t writer = test::CutOffDelete(database, "2302", c.stopped);
        if (c.lockFileGone) std::filesystem::remove(database / kFolderLockName);
        const Outcome other = AsReader(structureList);
        // Not one structure, nor a count of them.
        EXPECT_EQ(other.shown.find_first_of("0123456789"), std::string::npos) << other.shown;
        ASSERT_EQ(other.boxes.size(), 1u) << other.shown;
        EXPECT_NE(other.boxes.front().find(c.reason), std::string::npos) << other.boxes.front();
        EXPECT_LT(other.milliseconds, 2000);
        if (c.stopped) kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        // The owner's next read finishes the change, and the other user sees it whole.
        const Outcome owner = AsOwner(structureList);
        EXPECT_FALSE(HasJournal(database));
        EXPECT_EQ(owner.shown.find("2302|"), std::string::npos);
        EXPECT_EQ(AsReader(structureList).shown, owner.shown);
    }
}

// An analysis run loads structure 0456 (whose location has its GPS coordinates, so the
// file of coordinates is not read), then 2302, taking the coordinates file for the first
// time in the run beside the run's copies of the other files. A user who may write the
// folder changes 2302's name and coordinates together, with no lock file left after it:
// while the coordinates are being read, or between the two loads. The reader never shows
// the name of before that change with the coordinates of after it.
TEST_F(ReadOnlyDatabase, AStructureOfARunIsNeverLoadedHalfChanged)
{
    const std::string before = "Elstow Overpass Kerrin Hwy over rail, Elstow  [GPS COORDS:  -33.8795, 146.6710]";
    const std::string after = "Elstow Bridge Kerrin Hwy over rail, Elstow  [GPS COORDS:  -33.1111, 146.6710]";
    const auto change = [this] {
        const auto replaced = [](const std::filesystem::path& file, const std::string& from, const std::string& to) {
            std::string text = test::TempInstall::Read(file);
            text.replace(text.find(from), from.size(), to);
            return text;
        };
        {
            const FolderLock lock(database);
            AtomicFile vaz1(database / "VAZ1.txt"), vaz7(database / "VAZ7.txt");
            vaz1.Writer().Write(replaced(database / "VAZ1.txt", "\"Elstow Overpass\"", "\"Elstow Bridge\""));
            vaz7.Writer().Write(replaced(database / "VAZ7.txt", "\"2302\",\"-33.8795\"", "\"2302\",\"-33.1111\""));
            CommitTogether({&vaz1, &vaz7});
        }
        std::filesystem::remove(database / kFolderLockName);
    };
    struct Case {
        const char* what;
        bool whileReadingCoordinates; // otherwise between the two loads
        std::string second;           // what the load of 2302 shows
        std::string box;              // the start of the box it shows, if any
    };
    const Case cases[] = {
        {"while the coordinates are read", true, "failed",
         "Error in trying to open database file VAZ7.txt (GPS Coords).\r\nThe files of the folder " +
             database.string() + " were changed while they were being read together"},
        {"between the two loads", false, after, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* file : {"VAZ1.txt", "VAZ7.txt"})
            std::filesystem::copy_file(std::filesystem::path(ORVEX_DATA) / "Database" / file, database / file,
                                       std::filesystem::copy_options::overwrite_existing);
        ASSERT_FALSE(std::filesystem::exists(database / kFolderLockName));
        // The writer, in a process of its own, changes the files when the reader stops.
        int stopped[2], go[2];
        ASSERT_EQ(pipe(stopped), 0);
        ASSERT_EQ(pipe(go), 0);
        const pid_t writer = fork();
        if (writer == 0) {
            close(stopped[1]);
            close(go[0]);
            char s;
            if (read(stopped[0], &s, 1) == 1) {
                test::DefaultAnswers boxes;
                change();
                (void)!write(go[1], "g", 1);
            }
            _exit(0);
        }
        close(stopped[0]);
        close(go[1]);
        const auto stop = [&] {
            (void)!write(stopped[1], "s", 1);
            char g;
            (void)!read(go[0], &g, 1);
        };
        const Outcome other = AsReader([&] {
            const auto shown = [] {
                return gLoadError ? std::string("failed") : gPlan.StructureName + " " + gPlan.Location;
            };
            const FolderLockRun run;
            LoadPlanFromDatabase("0456");
            std::string text = shown() + "|";
            if (c.whileReadingCoordinates)
                SetReadFault([&, once = true](const std::filesystem::path& file) mutable {
                    if (file.filename() == "VAZ7.txt" && once) {
                        once = false;
                        stop();
                    }
                    return false;
                });
            else stop();
            LoadPlanFromDatabase("2302");
            SetReadFault(nullptr);
            text += shown() + "|";
            LoadPlanFromDatabase("2302"); // tried again
            return text + shown();
        });
        close(stopped[1]);
        close(go[0]);
        waitpid(writer, nullptr, 0);
        EXPECT_EQ(other.shown, "Coach Creek Timber Bridge Old Coach Road, Dunmore  [GPS COORDS:  -34.0127, 146.1189]|" +
                                   c.second + "|" + after);
        if (!c.box.empty()) {
            ASSERT_EQ(other.boxes.size(), 1u);
            EXPECT_EQ(other.boxes.front().substr(0, c.box.size()), c.box) << other.boxes.front();
        } else {
            EXPECT_TRUE(other.boxes.empty()) << other.boxes.front();
        }
    }
}

} // namespace
} // namespace orvex
