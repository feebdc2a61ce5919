// Several engineers saving into one database folder at the same moment: every record a
// writer was told was saved must be there afterwards, and every file must read back.
#include "platform/folder_lock.h"
#include "platform/system.h"
#include "store/database_fixture.h"
#include "store/links.h"
#include "store/saved_applications.h"
#include "store/vehicles_library.h"
#include "support/writer_processes.h"
#include "vehicles/vehicle_library.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace orvex {
namespace {

using Text = std::vector<std::string>;

std::string ThisHost()
{
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

class SharedDatabase : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        WriteSampleNetwork();
        WriteLines(Db("lastapplication.dat"), {"KV105"});
        WriteLines(Db("KVV1.txt"), {"\"Vehicle No\",\"No of Axles\",\"Gross Mass (t)\",\"Vehicle Name\""});
        WriteLines(Db("KVV2.txt"), {});
        WriteLines(Db("KVV3.txt"), {});
        // Long enough that no writer here ever gives up while the others take turns.
        SetFolderLockTimes(std::chrono::milliseconds(30000), std::chrono::seconds(0));
    }
    void TearDown() override
    {
        SetFolderLockTimes(std::chrono::milliseconds(0), std::chrono::seconds(0));
        DatabaseTest::TearDown();
    }

    // Every record of a store file, or a failure naming it.
    Records All(const std::filesystem::path& file, size_t fields) const
    {
        return ReadStoreRecords(StoreFile{file, file.filename().string(), "test", "database file"}, fields);
    }
    static std::map<std::string, int> CountByFirstField(const Records& records)
    {
        std::map<std::string, int> count;
        for (const Record& r : records) ++count[FieldText(r, 1)];
        return count;
    }

    static RouteLink Link(const std::string& number, int16_t structures)
    {
        RouteLink link;
        link.LinkNumber = number;
        link.FullName = "Link " + number;
        link.AbbrevName = number;
        link.NumStructures = structures;
        return link;
    }
    static std::vector<std::string> Structures(const std::string& number, int count)
    {
        std::vector<std::string> numbers{""};
        for (int p = 1; p <= count; ++p) numbers.push_back(number + "-S" + std::to_string(p));
        return numbers;
    }

    static SavedVehicle DesignVehicle(const std::string& name, int axles)
    {
        SavedVehicle v{name, "Test  [DLA Type = NAASRA]", std::to_string(axles), 0, {""}, {0.0}};
        for (int a = 1; a <= axles; ++a) {
            v.AxleLoads.push_back(std::to_string(10 * a));
            v.AxleDistances.push_back(1.5 * (a - 1));
        }
        return v;
    }
    static void SetKavariVehicle(const std::string& number)
    {
        gCurrentKVV = {"Truck " + number, number,       2.5,           4,          2, 24, 235.2, 1.65,
                       {0, 12, 12},       {0, 0, 1.65}, {0, 2.5, 2.5}, {0, 12, 12}};
    }
    // The job each saver saves: its vehicle's axle loads tell the writer and the number
    // apart, so a record set put together from two saves would show.
    static void SetJobOf(int writer, int k, const std::string& kv)
    {
        SetSampleJob(kv);
        gCurrentKVV.AxleLoad[1] = 10 + writer;
        gCurrentKVV.AxleLoad[2] = k;
    }
    static std::string LastBox(const test::DefaultAnswers& boxes)
    {
        return boxes.texts.empty() ? std::string("(no box)") : boxes.texts.back();
    }
    void ApplicationsSavedAndDeletedAtOnce(bool namespaces);
};

// Three processes saving applications and one deleting others at the same moment; with
// `namespaces`, each as process 1 of a process namespace of its own on one host, as
// sandboxed copies of the program run.
void SharedDatabase::ApplicationsSavedAndDeletedAtOnce(bool namespaces)
{
    constexpr int kSavers = 3, kEach = 12;
    for (int k = 0; k < kEach; ++k) {
        SetJobOf(9, k, "KV" + std::to_string(500 + k));
        ui.Answer(vbOK);
        ASSERT_TRUE(SaveApplication());
    }

    const auto reports = test::RunInProcesses(
        kSavers + 1,
        [&](int writer, Text& report, test::DefaultAnswers& boxes) {
            for (int k = 0; k < kEach; ++k) {
                if (writer == kSavers) {
                    const std::string kv = "KV" + std::to_string(500 + k);
                    report.push_back(DeleteApplicationRecords(kv + "~") ? kv : "NOT DELETED: " + LastBox(boxes));
                    continue;
                }
                const std::string kv = "KV" + std::to_string(600 + 100 * writer + k);
                SetJobOf(writer, k, kv);
                report.push_back(SaveApplication() ? kv : "NOT SAVED: " + LastBox(boxes));
            }
        },
        namespaces);
    std::string why;
    if (namespaces && test::NotPermitted(reports, why)) GTEST_SKIP() << "process namespaces: " << why;

    // Every writer was told its work was done, and it is.
    for (int writer = 0; writer <= kSavers; ++writer)
        for (int k = 0; k < kEach; ++k)
            EXPECT_EQ(reports[writer].at(k), "KV" + std::to_string((writer == kSavers ? 500 : 600 + 100 * writer) + k));
    for (int writer = 0; writer < kSavers; ++writer) {
        for (int k = 0; k < kEach; ++k) {
            const std::string kv = "KV" + std::to_string(600 + 100 * writer + k);
            SCOPED_TRACE(kv);
            gJobID.KVNumber = kv;
            ASSERT_TRUE(LoadApplication());
            EXPECT_EQ(gJobID.KVNumber, kv);
            EXPECT_EQ(gRouteHeader.NumLinks, 3);
            ASSERT_EQ(gCurrentKVV.NumberOfAxles, 2);
            EXPECT_EQ(gCurrentKVV.AxleLoad[1], 10 + writer);
            EXPECT_EQ(gCurrentKVV.AxleLoad[2], k);
        }
    }

    // Each file reads whole and holds one record set a saved number, none of the deleted.
    const size_t fields[] = {8, 6, 6, 9, 7, 12};
    const int perSet[] = {1, 1, 3, 1, 2, 1};
    const char* names[] = {"kva1.txt", "kvr1.txt", "kvr2.txt", "kvv2.txt", "kvv3.txt", "kvoa.txt"};
    for (size_t f = 0; f < 6; ++f) {
        SCOPED_TRACE(names[f]);
        const auto count = CountByFirstField(All(App(names[f]), fields[f]));
        EXPECT_EQ(count.size(), static_cast<size_t>(kSavers * kEach));
        for (const auto& [kv, n] : count) {
            EXPECT_EQ(n, perSet[f]) << kv;
            EXPECT_TRUE(kv.starts_with("KV6") || kv.starts_with("KV7") || kv.starts_with("KV8")) << kv;
        }
    }
    // The highest number saved by anyone, never written back down by a slower writer.
    EXPECT_EQ(Lines(Db("lastapplication.dat")), Text{"KV811"});
    // No change was left unfinished, and no hidden copy behind.
    for (const auto& folder : {install.database, install.database / "Application"})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_TRUE(!entry.path().filename().string().starts_with(".") ||
                        entry.path().filename() == kFolderLockName)
                << entry.path();
}

TEST_F(SharedDatabase, ApplicationsSavedAndDeletedByFourProcessesAtOnceAreAllKept)
{
    ApplicationsSavedAndDeletedAtOnce(false);
}

TEST_F(SharedDatabase, ApplicationsSavedAndDeletedByFourProcessesInTheirOwnProcessNamespacesAreAllKept)
{
    ApplicationsSavedAndDeletedAtOnce(true);
}

TEST_F(SharedDatabase, DesignAndKavariVehiclesSavedAndDeletedByFourProcessesAtOnceAreAllKept)
{
    constexpr int kWriters = 4, kEach = 10;
    for (int k = 0; k < kEach; ++k) {
        SaveVehicle(VehicleLibrary::Design, DesignVehicle("OLD-" + std::to_string(k), 3));
        SetKavariVehicle("OLD-" + std::to_string(k));
        ASSERT_TRUE(SaveVehicleData());
    }

    const auto reports = test::RunInProcesses(kWriters, [&](int writer, Text& report, test::DefaultAnswers& boxes) {
        for (int k = 0; k < kEach; ++k) {
            if (writer == 0) {
                const std::string name = "OLD-" + std::to_string(k);
                DeleteVehicle(VehicleLibrary::Design, name);
                report.push_back(DeleteVehicleRecords(name) ? name : "NOT DELETED: " + LastBox(boxes));
                continue;
            }
            const std::string name = "W" + std::to_string(writer) + "-" + std::to_string(k);
            SaveVehicle(VehicleLibrary::Design, DesignVehicle(name, 1 + k % 4), {}, false);
            SetKavariVehicle(name);
            report.push_back(SaveVehicleData() ? name : "NOT SAVED: " + LastBox(boxes));
        }
    });
    for (int writer = 0; writer < kWriters; ++writer)
        for (int k = 0; k < kEach; ++k)
            EXPECT_EQ(reports[writer].at(k),
                      (writer == 0 ? "OLD-" : "W" + std::to_string(writer) + "-") + std::to_string(k));

    // The design library: one list record and its axle rows, in order, for every vehicle saved.
    std::map<std::string, int> listed;
    for (const VehicleListEntry& entry : ReadVehicleList(VehicleLibrary::Design, ListStart::AfterHeader))
        ++listed[entry.Name];
    EXPECT_EQ(listed.size(), static_cast<size_t>((kWriters - 1) * kEach));
    for (int writer = 1; writer < kWriters; ++writer) {
        for (int k = 0; k < kEach; ++k) {
            const std::string name = "W" + std::to_string(writer) + "-" + std::to_string(k);
            SCOPED_TRACE(name);
            EXPECT_EQ(listed[name], 1);
            const std::vector<VehicleAxleRow> rows = ReadAxleRows(VehicleLibrary::Design, name);
            ASSERT_EQ(rows.size(), static_cast<size_t>(1 + k % 4));
            for (size_t a = 0; a < rows.size(); ++a) {
                EXPECT_EQ(rows[a].Axle(), static_cast<long>(a + 1));
                EXPECT_EQ(rows[a].Load, std::to_string(10 * (a + 1)));
            }
        }
    }
    EXPECT_EQ(ReadAxleRows(VehicleLibrary::Design, "OLD-0").size(), 0u);

    // The Kavari library: each number once in each file, two axles each.
    const auto list = CountByFirstField(All(Db("KVV1.txt"), 4));
    const auto data = CountByFirstField(All(Db("KVV2.txt"), 8));
    const auto axles = CountByFirstField(All(Db("KVV3.txt"), 6));
    EXPECT_EQ(data.size(), static_cast<size_t>((kWriters - 1) * kEach));
    for (const auto& [number, n] : data) {
        EXPECT_TRUE(number.starts_with("W")) << number;
        EXPECT_EQ(n, 1) << number;
        EXPECT_EQ(list.at(number), 1) << number;
        EXPECT_EQ(axles.at(number), 2) << number;
    }
}

TEST_F(SharedDatabase, LinksSavedAndDeletedByFourProcessesAtOnceAreAllKept)
{
    constexpr int kWriters = 4, kEach = 12;
    for (int k = 0; k < kEach; ++k) {
        bool saved = false;
        int ask = 1;
        ASSERT_TRUE(SaveLinkData(Link("900" + std::to_string(100 + k), 2), Structures("old", 2), saved, ask));
    }
    const auto number = [](int writer, int k) { return std::to_string(writer) + "0" + std::to_string(1000 + k); };

    const auto reports = test::RunInProcesses(kWriters, [&](int writer, Text& report, test::DefaultAnswers& boxes) {
        for (int k = 0; k < kEach; ++k) {
            if (writer == 0) {
                const std::string old = "900" + std::to_string(100 + k);
                report.push_back(DeleteLinkRecords(old, 1) ? old : "NOT DELETED: " + LastBox(boxes));
                continue;
            }
            bool saved = false;
            int ask = 1;
            const std::string link = number(writer, k);
            report.push_back(
                SaveLinkData(Link(link, static_cast<int16_t>(1 + k % 3)), Structures(link, 1 + k % 3), saved, ask)
                    ? link
                    : "NOT SAVED: " + LastBox(boxes));
        }
    });
    for (int writer = 0; writer < kWriters; ++writer)
        for (int k = 0; k < kEach; ++k)
            EXPECT_EQ(reports[writer].at(k), writer == 0 ? "900" + std::to_string(100 + k) : number(writer, k));

    const auto list = CountByFirstField(All(Db("KVL1.txt"), 4));
    const auto plans = CountByFirstField(All(Db("KVL2.txt"), 3));
    for (int writer = 1; writer < kWriters; ++writer)
        for (int k = 0; k < kEach; ++k) {
            EXPECT_EQ(list.count(number(writer, k)) ? list.at(number(writer, k)) : 0, 1) << number(writer, k);
            EXPECT_EQ(plans.count(number(writer, k)) ? plans.at(number(writer, k)) : 0, 1 + k % 3) << number(writer, k);
        }
    // The sample network's own links stay; the deleted ones are gone from both files.
    for (const char* kept : {"100200", "200300", "600700"}) EXPECT_EQ(list.count(kept), 1u) << kept;
    for (const auto& [link, n] : list) EXPECT_FALSE(link.starts_with("900")) << link;
    for (const auto& [link, n] : plans) EXPECT_FALSE(link.starts_with("900")) << link;
    EXPECT_EQ(list.size(), 1u + 3u + (kWriters - 1) * kEach); // the header record too
}

// The demo installation as a shared folder: four engineers at once save applications,
// design vehicles and links, and one deletes applications; every record of the demo
// stays as it was.
TEST_F(SharedDatabase, OneCopyOfTheDemoInstallationKeepsEverySaveOfFourEngineersAtOnce)
{
    std::filesystem::copy(std::filesystem::path(ORVEX_DATA) / "Database", install.database,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::map<std::string, Job> demo;
    for (const auto& [kv, n] : CountByFirstField(All(App("kva1.txt"), 8))) {
        gJobID.KVNumber = kv;
        ASSERT_TRUE(LoadApplication()) << kv;
        demo[kv] = CurrentJob();
    }
    ASSERT_EQ(demo.size(), 2u);
    const std::string demoLinks = Bytes(Db("KVL1.txt"));
    const auto demoVehicles = ReadVehicleList(VehicleLibrary::Design, ListStart::AfterHeader);
    // Every engineer saves copies of the first demo application under new numbers.
    gJobID.KVNumber = demo.begin()->first;
    ASSERT_TRUE(LoadApplication());
    const Job job = demo.begin()->second;
    constexpr int kEach = 8;
    for (int k = 0; k < kEach; ++k) {
        gJobID.KVNumber = "KV" + std::to_string(2000 + k);
        ui.Answer(vbOK);
        ASSERT_TRUE(SaveApplication());
    }

    const auto reports = test::RunInProcesses(4, [&](int writer, Text& report, test::DefaultAnswers& boxes) {
        for (int k = 0; k < kEach; ++k) {
            if (writer == 0) {
                const std::string kv = "KV" + std::to_string(2000 + k);
                report.push_back(DeleteApplicationRecords(kv + "~") ? kv : "NOT DELETED: " + LastBox(boxes));
                continue;
            }
            const std::string tag = std::to_string(writer) + std::to_string(k);
            gJobID.KVNumber = "KV3" + tag;
            gCurrentKVV.AxleLoad[1] = writer * 100 + k;
            report.push_back(SaveApplication() ? gJobID.KVNumber : "NOT SAVED: " + LastBox(boxes));
            SaveVehicle(VehicleLibrary::Design, DesignVehicle("E" + tag, 2), {}, false);
            bool saved = false;
            int ask = 1;
            if (!SaveLinkData(Link("77" + tag + "88", 1), Structures(tag, 1), saved, ask))
                report.push_back("LINK NOT SAVED: " + LastBox(boxes));
        }
    });
    for (int writer = 0; writer < 4; ++writer)
        for (int k = 0; k < kEach; ++k)
            EXPECT_EQ(reports[writer].at(k), writer == 0 ? "KV" + std::to_string(2000 + k)
                                                         : "KV3" + std::to_string(writer) + std::to_string(k));

    for (const auto& [kv, before] : demo) {
        gJobID.KVNumber = kv;
        ASSERT_TRUE(LoadApplication()) << kv;
        EXPECT_TRUE(CurrentJob() == before) << kv << " changed";
    }
    for (int writer = 1; writer < 4; ++writer)
        for (int k = 0; k < kEach; ++k) {
            const std::string tag = std::to_string(writer) + std::to_string(k);
            gJobID.KVNumber = "KV3" + tag;
            ASSERT_TRUE(LoadApplication()) << tag;
            EXPECT_EQ(gCurrentKVV.AxleLoad[1], writer * 100 + k);
            EXPECT_EQ(gCurrentKVV.NumberOfAxles, job.vehicle.NumberOfAxles);
            EXPECT_EQ(gRouteLinks, job.links);
            EXPECT_EQ(ReadAxleRows(VehicleLibrary::Design, "E" + tag).size(), 2u) << tag;
            EXPECT_EQ(CountByFirstField(All(Db("KVL2.txt"), 3))["77" + tag + "88"], 1) << tag;
        }
    const auto identities = CountByFirstField(All(App("kva1.txt"), 8));
    EXPECT_EQ(identities.size(), 2u + 3u * kEach);
    for (const auto& [kv, n] : identities) EXPECT_FALSE(kv.starts_with("KV200")) << kv;
    EXPECT_TRUE(Bytes(Db("KVL1.txt")).starts_with(demoLinks));
    const auto vehicles = ReadVehicleList(VehicleLibrary::Design, ListStart::AfterHeader);
    ASSERT_EQ(vehicles.size(), demoVehicles.size() + 3u * kEach);
    for (size_t i = 0; i < demoVehicles.size(); ++i) EXPECT_EQ(vehicles[i].Name, demoVehicles[i].Name);
}

// Two engineers save the same new number at the same moment: both found it free, but
// only one may have it; the other is told, and saving again asks whether to overwrite.
TEST_F(SharedDatabase, TwoSavesOfOneNewNumberAtOnceGiveItToOne)
{
    // A third engineer's change holds the folder while both look, so that each finds
    // KV106 free and then waits for the lock.
    int held[2];
    ASSERT_EQ(pipe(held), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        close(held[0]);
        {
            const FolderLock lock(install.database / "Application");
            (void)!write(held[1], "x", 1);
            usleep(1500 * 1000);
        }
        _exit(0);
    }
    close(held[1]);
    char c;
    ASSERT_EQ(read(held[0], &c, 1), 1);
    close(held[0]);

    const auto reports = test::RunInProcesses(2, [&](int writer, Text& report, test::DefaultAnswers& boxes) {
        SetJobOf(writer, 1, "KV106");
        report.push_back(SaveApplication() ? "saved" : LastBox(boxes));
    });
    waitpid(holder, nullptr, 0);

    const std::string refused = "The application KV106 has just been saved by another user.\r\n"
                                "Nothing has been changed. Save again to be asked whether to overwrite it.\r\n"
                                "The application has not been saved.";
    // A child's report comes back a line at a time: the box's lines are put together again.
    const auto whole = [](const Text& lines) {
        std::string text;
        for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
        return text;
    };
    const Text both = {whole(reports[0]), whole(reports[1])};
    EXPECT_TRUE(both == (Text{"saved", refused}) || both == (Text{refused, "saved"})) << both[0] << "\n" << both[1];
    const int winner = both[0] == "saved" ? 0 : 1;

    // One record set, whole, of the engineer who was told it was saved.
    gJobID.KVNumber = "KV106";
    ASSERT_TRUE(LoadApplication());
    EXPECT_EQ(gCurrentKVV.AxleLoad[1], 10 + winner);
    EXPECT_EQ(CountByFirstField(All(App("kvv3.txt"), 7)).at("KV106"), 2);
    // The other one saves again and is asked.
    SetJobOf(1 - winner, 1, "KV106");
    EXPECT_FALSE(SaveApplication());
    EXPECT_EQ(kvaExists.shown, 1);
}

TEST_F(SharedDatabase, ASaveWhileAnotherWriterHoldsTheFolderChangesNothingAndARetryWorks)
{
    SetFolderLockTimes(std::chrono::milliseconds(300), std::chrono::seconds(0));
    int held[2], release[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t other = fork();
    if (other == 0) {
        close(held[0]);
        close(release[1]);
        {
            const FolderLock lock(install.database);
            (void)!write(held[1], "x", 1);
            char c;
            while (read(release[0], &c, 1) > 0) {}
        }
        _exit(0);
    }
    close(held[1]);
    close(release[0]);
    char c;
    ASSERT_EQ(read(held[0], &c, 1), 1);

    const auto before = Snapshot();
    bool saved = false;
    int ask = 1;
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveLinkData(Link("300400", 1), Structures("300400", 1), saved, ask));
    const std::string box = ui.MessageTexts().back();
    EXPECT_NE(box.find("KVL1.txt"), std::string::npos) << box;
    EXPECT_NE(box.find("being changed by " + GetWindowsUserName() + " on host " + ThisHost()), std::string::npos)
        << box;
    EXPECT_NE(box.find("Nothing has been changed."), std::string::npos) << box;
    EXPECT_EQ(Snapshot(), before);

    close(release[1]);
    int status = 0;
    waitpid(other, &status, 0);
    ASSERT_TRUE(SaveLinkData(Link("300400", 1), Structures("300400", 1), saved, ask));
    EXPECT_EQ(Lines(Db("KVL1.txt")).back(), "\"300400\",\"Link 300400\",\"300400\",\"1\"");
}

// A lock file a program left when it ended names a writer that holds nothing: the next
// save goes ahead at once, with nothing to tell but the save.
TEST_F(SharedDatabase, ALockFileLeftByAProgramThatEndedDoesNotHoldUpTheNextSave)
{
    const std::string since = std::to_string(static_cast<long long>(std::time(nullptr)) - 60);
    test::TempInstall::Write(App(kFolderLockName), "KTAYLOR\n" + ThisHost() + "\n" +
                                                       std::to_string(test::EndedProcess()) + "\n" + since + "\n1\n");
    SetSampleJob("KV106");
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveApplication());
    EXPECT_EQ(ui.MessageTexts(), Text{"Application has been saved"});
    EXPECT_EQ(CountByFirstField(All(App("kva1.txt"), 8)).count("KV106"), 1u);
}

// A link, route or vehicle that another user saved between the question and the save:
// the user, never asked about it, is told, and nothing of it is overwritten.
TEST_F(SharedDatabase, ARecordSavedByAnotherUserSinceTheQuestionIsNotOverwrittenUnasked)
{
    const std::string links = Bytes(Db("KVL1.txt"));
    LinkFileTexts texts = ReadLinkFileTexts();
    bool saved = false;
    int ask = 1;
    ASSERT_TRUE(ApplyLinkSave(texts, Link("300400", 1), Structures("mine", 1), saved, ask));
    // Meanwhile another user saves the same new link.
    bool theirs = false;
    int theirAsk = 1;
    ASSERT_TRUE(SaveLinkData(Link("300400", 2), Structures("theirs", 2), theirs, theirAsk));
    const std::string afterTheirs = Bytes(Db("KVL2.txt"));
    try {
        WriteLinkFileTexts(texts);
        FAIL() << "another user's link was overwritten without a question";
    } catch (const DatabaseFileError& e) {
        EXPECT_NE(std::string(e.what()).find("Link 300400 has just been saved by another user."), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(Bytes(Db("KVL2.txt")), afterTheirs);
    EXPECT_NE(Bytes(Db("KVL1.txt")), links);

    // A design vehicle in the same way.
    SaveVehicle(VehicleLibrary::Design, DesignVehicle("T44", 3));
    EXPECT_THROW(SaveVehicle(VehicleLibrary::Design, DesignVehicle("t44 ", 2), {}, false), DatabaseFileError);
    EXPECT_EQ(ReadAxleRows(VehicleLibrary::Design, "T44").size(), 3u);

    // A Kavari vehicle number the job form found absent, saved by another user meanwhile.
    SetKavariVehicle("MC9");
    ASSERT_TRUE(SaveVehicleData());
    const std::string kavari = Bytes(Db("KVV2.txt"));
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveVehicleData());
    EXPECT_NE(ui.MessageTexts().back().find("The vehicle MC9 has just been saved by another user."), std::string::npos);
    EXPECT_EQ(Bytes(Db("KVV2.txt")), kavari);
}

} // namespace
} // namespace orvex
