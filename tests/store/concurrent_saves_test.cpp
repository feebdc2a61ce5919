// Engineers at one shared database folder: what one reads while another saves. Renames
// are slowed as a shared folder's are, so a reader has every chance to see half a save.
#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "store/form_hooks.h"
#include "store/database_fixture.h"
#include "store/links.h"
#include "store/routes.h"
#include "store/saved_applications.h"
#include "support/writer_processes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace orvex {
namespace {

using Text = std::vector<std::string>;

// Each test starts by saving version 0, then runs one saving process against three reading
// processes and checks their report lines. A version is one number written into several files, so
// a reader that catches half a save finds two different numbers.
class ConcurrentSaves : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        WriteSampleNetwork();
        // Only the heading line: the sample network leaves this table out, and these tests start
        // with no stored route links.
        WriteLines(Db("KVR2.txt"), {"\"Route No\",\"Link Order\",\"Link No\""});
        // The last number given out is KV105, so the KV106 saved by the tests is the next one.
        WriteLines(Db("lastapplication.dat"), {"KV105"});
        // TearDown sets the 30 seconds back to 0, so that later tests in the same process do not
        // inherit them.
        SetFolderLockTimes(std::chrono::milliseconds(30000), std::chrono::seconds(0));
    }
    void TearDown() override
    {
        SetFolderLockTimes(std::chrono::milliseconds(0), std::chrono::seconds(0));
        DatabaseTest::TearDown();
    }
    // Version `v` of application KV106: every file of its record set carries the number.
    static void SetVersion(int v)
    {
        // Must come first: it overwrites the whole job, the fields numbered below included.
        SetSampleJob("KV106");
        const std::string tag = std::to_string(v);
        gJobID.JobIDComments = "Version " + tag;       // kva1.txt
        gRouteHeader.RouteName = "Route " + tag;       // kvr1.txt
        gRouteLinks[2].SectionRouteNumber = "R" + tag; // kvr2.txt
        gCurrentKVV.Name = "Crane " + tag;             // kvv2.txt
        // Version 7 gives a load of 107; LoadedVersion takes the 100 off again.
        gCurrentKVV.AxleLoad[2] = 100 + v;             // kvv3.txt
        gJobOptions.WSF = v;                           // kvoa.txt
    }
    // The version the loaded job is, or "MIX ..." when its files disagree.
    static std::string LoadedVersion()
    {
        // "Version 7" gives "7". Without a blank, npos + 1 wraps to 0 and the whole comment
        // becomes the tag, which then shows as a mix.
        const std::string tag = gJobID.JobIDComments.substr(gJobID.JobIDComments.find(' ') + 1);
        // "Route " and "Crane " are six characters each, "R" is one; SetVersion's prefixes and
        // these offsets must change together.
        const Text seen = {gRouteHeader.RouteName.substr(6), gRouteLinks.at(2).SectionRouteNumber.substr(1),
                           gCurrentKVV.Name.substr(6),
                           std::to_string(static_cast<int>(gCurrentKVV.AxleLoad.at(2)) - 100),
                           std::to_string(static_cast<int>(gJobOptions.WSF))};
        // The comment's number is the yardstick for the other five. "MIX 5/5/4/5/5/5" means that
        // only the link's route number came from another save.
        for (const std::string& s : seen)
            if (s != tag)
                return "MIX " + tag + "/" + seen[0] + "/" + seen[1] + "/" + seen[2] + "/" + seen[3] + "/" + seen[4];
        return tag;
    }
    // Renames as slow as a shared folder's, so that a reader has every chance to come
    // between two of them.
    static void SlowRenames()
    {
        // The hook only delays: it returns false at each step, so no step is made to fail, and the
        // pause of 3 ms comes at the Keep step alone.
        SetFileStepFault([](FileStep step, const std::filesystem::path&) {
            if (step == FileStep::Keep) std::this_thread::sleep_for(std::chrono::milliseconds(3));
            return false;
        });
    }
};

TEST_F(ConcurrentSaves, EveryLoadDuringResavesIsOneWholeVersion)
{
    // Version 0 is stored before the processes start, so even the earliest load has a whole
    // application to find.
    SetVersion(0);
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveApplication());
    constexpr int kSaves = 40, kReaders = 3, kLoads = 150;

    // Four processes: number 0 saves, 1 to 3 read. reports[p] holds the lines of process p.
    const auto reports =
        test::RunInProcesses(kReaders + 1, [&](int process, Text& report, test::DefaultAnswers& boxes) {
            if (process == 0) {
                SlowRenames();
                for (int v = 1; v <= kSaves; ++v) {
                    SetVersion(v);
                    // KV106 is already stored and the recording prompt only counts its Show, so
                    // the consent to overwrite has to be in place before the save.
                    KVAExistsPrompt().OverwriteKVapp = true;
                    report.push_back(SaveApplication() ? "saved" : "NOT SAVED: " + boxes.texts.back());
                }
                return;
            }
            // Each engineer's working copy in a temporary folder of its own.
            const std::filesystem::path temp = install.temp / ("reader" + std::to_string(process));
            std::filesystem::create_directories(temp);
            for (int k = 0; k < kLoads; ++k) {
                // Clears what the previous load left, so that an old value cannot pass for one
                // just read. The settings and the number to load are then given anew.
                test::ResetStoreGlobals();
                test::SetBaseNames(gDefaults);
                gDefaults.DataDirectory = install.database.string();
                gDefaults.TempDir = temp.string();
                gJobID.KVNumber = "KV106";
                report.push_back(LoadApplication() ? LoadedVersion() : "NOT LOADED: " + boxes.texts.back());
            }
        });

    EXPECT_EQ(reports[0], Text(kSaves, "saved"));
    int loads = 0, mixes = 0, refused = 0;
    for (int r = 1; r <= kReaders; ++r) {
        // Kept per reader: two readers may be at different versions at the same time, but one
        // reader must not go back.
        int last = 0;
        for (const std::string& line : reports[r]) {
            ++loads;
            if (line.starts_with("MIX")) ++mixes;
            else if (line.starts_with("NOT LOADED")) ++refused;
            else {
                // Never an older version after a newer one: each load reads one moment.
                EXPECT_GE(std::stoi(line), last) << line;
                last = std::stoi(line);
                // Only a whole version gets here; a mix or a refusal falls through to the failure
                // below.
                continue;
            }
            ADD_FAILURE() << "reader " << r << ": " << line;
        }
    }
    // Three readers with 150 loads each make 450 lines, so a reader that stopped early fails the
    // test as well.
    EXPECT_EQ(loads, kReaders * kLoads);
    RecordProperty("loads", loads);
    RecordProperty("mixes", mixes);
    RecordProperty("refused", refused);
    std::cout << "loads during saves: " << loads << ", mixes: " << mixes << ", refused: " << refused << "\n";
}

TEST_F(ConcurrentSaves, EveryLinkReadDuringResavesIsOneWholeVersion)
{
    // The count runs through 1 to 4 (v = 3 gives 4, v = 4 gives 1), so the number of structures
    // changes with each save too.
    const auto link = [](int v) {
        RouteLink l;
        l.LinkNumber = "300400";
        l.FullName = "Cal - Dot " + std::to_string(v);
        l.AbbrevName = "C - D";
        l.NumStructures = static_cast<int16_t>(1 + v % 4);
        return l;
    };
    // Entry 0 is a filler, as structures count from 1: v = 5 gives "", "V5-1", "V5-2".
    const auto structures = [](int v) {
        Text numbers{""};
        for (int p = 1; p <= 1 + v % 4; ++p) numbers.push_back("V" + std::to_string(v) + "-" + std::to_string(p));
        return numbers;
    };
    bool saved = false;
    int ask = 2;
    ASSERT_TRUE(SaveLinkData(link(0), structures(0), saved, ask));
    constexpr int kSaves = 40, kReaders = 3, kReads = 150;

    const auto reports =
        test::RunInProcesses(kReaders + 1, [&](int process, Text& report, test::DefaultAnswers& boxes) {
            if (process == 0) {
                SlowRenames();
                for (int v = 1; v <= kSaves; ++v) {
                    bool done = false;
                    int never = 2;
                    report.push_back(SaveLinkData(link(v), structures(v), done, never)
                                         ? "saved"
                                         : "NOT SAVED: " + boxes.texts.back());
                }
                return;
            }
            for (int k = 0; k < kReads; ++k) {
                // The link and its structures, as a route loads them.
                gRouteHeader.NumLinks = 1;
                // Entry 0 is unused. Entry 1 starts blank but for its number, so the name and the
                // count checked below must come from this read.
                gRouteLinks.assign(2, RouteLink{});
                gRouteLinks[1].LinkNumber = "300400";
                if (!LoadLinkDetails(1)) {
                    report.push_back("NOT LOADED: " + boxes.texts.back());
                    continue;
                }
                const RouteLink& read = gRouteLinks[1];
                // The name has blanks of its own, so the last one is sought: "Cal - Dot 17" gives
                // "17".
                const std::string v = read.FullName.substr(read.FullName.rfind(' ') + 1);
                std::string line = v;
                // The name's version foretells the rest: 17 needs 1 + 17 % 4 = 2 structures,
                // "V17-1" and "V17-2".
                if (read.NumStructures != 1 + std::stoi(v) % 4)
                    line = "MIX count " + std::to_string(read.NumStructures);
                for (int p = 1; p <= read.NumStructures; ++p)
                    if (LinkPlanNumber(1, p) != "V" + v + "-" + std::to_string(p))
                        line = "MIX " + v + " structure " + LinkPlanNumber(1, p);
                report.push_back(line);
            }
        });

    EXPECT_EQ(reports[0], Text(kSaves, "saved"));
    int reads = 0, mixes = 0;
    for (int r = 1; r <= kReaders; ++r)
        for (const std::string& line : reports[r]) {
            ++reads;
            // A refused read counts as a failure just as a mix does.
            if (line.starts_with("MIX") || line.starts_with("NOT")) {
                ++mixes;
                ADD_FAILURE() << "reader " << r << ": " << line;
            }
        }
    std::cout << "link reads during saves: " << reads << ", mixes or refusals: " << mixes << "\n";
}

} // namespace
} // namespace orvex
