// The demo installation in data/ must stand as the program will find it.
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/links.h"
#include "store/routes.h"
#include "store/saved_applications.h"
#include "store/security.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace orvex {
namespace {

// A sensible installation: folders beside the executable, the desktop's own programs
// for pages and reports.
ProgramDefaults DemoSettings()
{
    // SetBaseNames fills in its names first, then the values below are set over them. The settings
    // test compares this whole object with what is read from Defaults.txt, so a change to the
    // shipped file needs the same change here.
    ProgramDefaults d;
    test::SetBaseNames(d);
    d.DataDirectory = "Database";
    d.HelpFiles = "Help";
    d.TempDir = "TempFiles";
    // The standard's two lines are parted by a lone carriage return, with no line feed, and the
    // comparison fails if it is changed to another line end.
    d.DesignStandard = "AS 5100 Bridge design\rAssessment of over-mass (Kavari) vehicle permits";
    d.Maxheight = 4.6;
    d.Maxwidth = 5.5;
    d.M1Label = "Unrestricted speed";
    d.M2Label = "10 kph left lane";
    d.M3Label = "5 kph down centre";
    d.ShowTotalPlanNumber = true;
    d.Standardlanewidth = 3.5;
    d.UltimateLimitState = 1.5;
    d.UltLoadFactor = 1.5;
    d.VehicleReductionFactor = 0.9;
    d.WkOverStressLabel = "140% O/L";
    d.workingoverstress = 140;
    d.Mandatory = true;
    d.DLA10 = 0.1;
    d.GF1 = 1.7;
    d.GF2 = 1.7;
    d.GF3 = 2.1;
    d.Df1 = 2.1;
    d.Df2 = 1.7;
    d.NumVehMovementIncs = 50;
    d.C1 = 1;
    d.C2 = 3;
    d.W1 = 3;
    return d;
}

// Each test gets a fresh fixture with its own copy of the demo data, so it may write, add or
// remove files without touching the source data. The store's globals outlive a test, so they are
// reset on both sides of it.
class DemoInstallation : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetStoreGlobals();
        // Without the recursive option only the files at the top would be copied, and Database and
        // Help would be left out. No overwrite option is given, so a file already standing in the
        // target makes the copy throw.
        std::filesystem::copy(ORVEX_DATA, install.program, std::filesystem::copy_options::recursive);
    }
    void TearDown() override { test::ResetStoreGlobals(); }
    test::TempInstall install;
};

TEST_F(DemoInstallation, SettingsAreTheSensibleOnesAndWrittenByTheWriter)
{
    gNewApplicationPending = true;
    ReadDefaultsFile();
    EXPECT_EQ(gSavedDefaults, DemoSettings());
    EXPECT_EQ(gJobID.KVNumber, "KV1001");
    // The saved settings keep the bare name "Database"; the folder in use must resolve to the one
    // beside the program.
    EXPECT_EQ(LocalPath(gDefaults.DataDirectory), install.program / "Database");

    // The text is taken before the write, because WriteDefaultsFile writes to the same file. The
    // two must be equal to the character, so a change in the writer's layout also needs a newly
    // written Defaults.txt in the demo data.
    const std::string asShipped = test::TempInstall::Read(install.program / "Defaults.txt");
    ASSERT_TRUE(WriteDefaultsFile());
    EXPECT_EQ(test::TempInstall::Read(install.program / "Defaults.txt"), asShipped);
}

TEST_F(DemoInstallation, SecurityFileNamesAnAdministratorAndEditors)
{
    const std::vector<std::string> lines = ReadAllLines(install.program / "Authorised-Users.txt");
    // This must stop the test when it fails, since the lines below index the vector up to 2. Four
    // lines leave room for at least one entry under the second heading.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "ADMINISTRATOR");
    EXPECT_FALSE(lines[1].empty());
    EXPECT_EQ(lines[2], "EDIT PRIVILEGES");
    CheckUserAuthorisation(); // no box: the file is there
    EXPECT_EQ(gAdminUserName, lines[1]);
}

TEST_F(DemoInstallation, EveryHelpPageOpens)
{
    ReadDefaultsFile();
    // The launcher is not passed to ShowHelpFile; constructing it is enough to catch the launches,
    // so it has to exist before the first page is shown.
    RecordingLauncher launcher;
    ScriptedUi ui; // a missing page would show a box and end the test
    const char* const pages[] = {"Index.htm",
                                 "HowTo-Index.htm",
                                 "Keywords.htm",
                                 "Jobdata-Identification.htm",
                                 "Jobdata-Vehicle.htm",
                                 "Jobdata-Route.htm",
                                 "Jobdata-Analysis-Optns.htm",
                                 "Results-Reports.htm",
                                 "Structure-Data.htm",
                                 "Links.htm",
                                 "Options-defaults.htm",
                                 "Analysis-LoadRatio.htm"};
    for (const char* page : pages) ShowHelpFile(page);
    // The count is asserted first because the loop below pairs launches and pages by position and
    // would read past the end of a shorter list.
    ASSERT_EQ(launcher.launches.size(), std::size(pages));
    for (size_t i = 0; i < std::size(pages); ++i)
        EXPECT_EQ(launcher.launches[i],
                  (std::vector<std::string>{"xdg-open", (install.program / "Help" / pages[i]).string()}));
}

// ---- The demo network, vehicles and applications --------------------------------------

namespace demo {

// Reads a whole file into rows of plain text, so the tests compare fields exactly as they are
// written. Where a test needs a number it converts the text with stoi or stod, which throw when
// the text does not begin with one.
std::vector<std::vector<std::string>> Records(const std::filesystem::path& file, size_t fields, bool header)
{
    RecordReader reader(file);
    std::vector<std::vector<std::string>> records;
    while (!reader.AtEnd()) {
        std::vector<std::string> record;
        for (const Field& field : reader.ReadRecord(fields)) record.push_back(field.text);
        records.push_back(record);
    }
    // The heading is read like any other record and then dropped. Erasing from an empty vector is
    // undefined, hence the test for a file without records.
    if (header && !records.empty()) records.erase(records.begin());
    return records;
}

std::filesystem::path Database(const std::string& name)
{
    // This is the source data itself, not the copy made by DemoInstallation, so the tests using it
    // need no fixture and must only read.
    return std::filesystem::path(ORVEX_DATA) / "Database" / name;
}

} // namespace demo

TEST(DemoDatabase, EveryLinkListsExistingStructuresAndHasItsReverse)
{
    std::set<std::string> structures;
    for (const auto& record : demo::Records(demo::Database("VAZ1.txt"), 27, true)) structures.insert(record[0]);

    const auto links = demo::Records(demo::Database("KVL1.txt"), 4, true);
    const auto plans = demo::Records(demo::Database("KVL2.txt"), 3, true);
    std::map<std::string, std::vector<std::string>> onLink;
    std::map<std::string, std::pair<std::string, std::string>> names;
    // Runs through KVL2 once, in step with the links of KVL1, and is not reset between links. With
    // counts of 2 and 3, the first link owns rows 0 and 1 and the second rows 2 to 4, so one wrong
    // count shifts every later link.
    size_t next = 0;
    for (const auto& link : links) {
        // A link number is two nodes of three characters each: 101102 runs from 101 to 102. The
        // substr calls below rely on this length.
        ASSERT_EQ(link[0].size(), 6u) << link[0];
        // A repeated number would add its structures to the list of the first link and overwrite
        // its names.
        ASSERT_FALSE(onLink.contains(link[0])) << "twice: " << link[0];
        const int count = std::stoi(link[3]);
        // The entry is made before the loop, so a link with a count of 0 still has an empty list
        // and is still checked against its reverse.
        std::vector<std::string>& list = onLink[link[0]];
        names[link[0]] = {link[1], link[2]};
        for (int p = 1; p <= count; ++p, ++next) {
            ASSERT_LT(next, plans.size());
            EXPECT_EQ(plans[next][0], link[0]);
            EXPECT_EQ(plans[next][1], std::to_string(p));
            EXPECT_TRUE(structures.contains(plans[next][2])) << plans[next][2];
            list.push_back(plans[next][2]);
        }
    }
    EXPECT_EQ(next, plans.size()) << "structure records without their link";
    for (const auto& [number, list] : onLink) {
        const std::string reverse = number.substr(3) + number.substr(0, 3);
        // Asserted before onLink[reverse] is used, because operator[] would add a missing link to
        // the map that is being walked.
        ASSERT_TRUE(onLink.contains(reverse)) << number;
        EXPECT_EQ(std::vector<std::string>(list.rbegin(), list.rend()), onLink[reverse]) << number;
        // ReverseDescriptionText changes its argument in place. It gets a copy, since the map's
        // own text is compared again when the loop reaches the reverse link.
        std::string reversedName = names[number].first;
        ReverseDescriptionText(reversedName);
        EXPECT_EQ(reversedName, names[reverse].first);
    }
    // Every structure of the database lies on the network.
    std::set<std::string> placed;
    for (const auto& plan : plans) placed.insert(plan[2]);
    EXPECT_EQ(placed, structures);
}

TEST(DemoDatabase, StandardRoutesAreWholeAndTwoOfThemMeet)
{
    std::set<std::string> links;
    for (const auto& link : demo::Records(demo::Database("KVL1.txt"), 4, true)) links.insert(link[0]);
    const auto routes = demo::Records(demo::Database("KVR1.txt"), 3, true);
    const auto routeLinks = demo::Records(demo::Database("KVR2.txt"), 3, true);
    ASSERT_GE(routes.size(), 3u);
    ASSERT_LE(routes.size(), 4u);
    std::map<std::string, std::set<std::string>> nodes;
    size_t next = 0;
    for (const auto& route : routes) {
        const int count = std::stoi(route[2]);
        EXPECT_GE(count, 3);
        EXPECT_LE(count, 12);
        // Starts empty for each route, so the chain is checked only within one route and its first
        // link has no predecessor to match.
        std::string lastEnd;
        for (int p = 1; p <= count; ++p, ++next) {
            ASSERT_LT(next, routeLinks.size());
            const auto& record = routeLinks[next];
            EXPECT_EQ(record[0], route[0]);
            EXPECT_EQ(record[1], std::to_string(p));
            EXPECT_TRUE(links.contains(record[2])) << record[2];
            if (p > 1) {
                // After 101102 the next link must start at 102: 102103 continues the route, 103104
                // breaks it.
                EXPECT_EQ(record[2].substr(0, 3), lastEnd) << "route " << route[0] << " breaks";
            }
            lastEnd = record[2].substr(3);
            nodes[route[0]].insert(record[2].substr(0, 3));
            nodes[route[0]].insert(lastEnd);
        }
    }
    EXPECT_EQ(next, routeLinks.size());
    int meeting = 0;
    for (auto a = nodes.begin(); a != nodes.end(); ++a)
        for (auto b = std::next(a); b != nodes.end(); ++b) {
            std::vector<std::string> shared;
            // set_intersection needs sorted ranges, which std::set gives. Starting b after a
            // compares each pair of routes once.
            std::set_intersection(a->second.begin(), a->second.end(), b->second.begin(), b->second.end(),
                                  std::back_inserter(shared));
            // A pair meets when it shares some nodes but not all those of the first route. A route
            // and the same route driven back share every node and do not count.
            if (!shared.empty() && shared.size() < a->second.size()) ++meeting;
        }
    EXPECT_GE(meeting, 1);
}

TEST(DemoDatabase, SomeStructuresAreCrossedFromTheirLastSpan)
{
    std::map<std::string, std::string> spanOneNode;
    for (const auto& record : demo::Records(demo::Database("VAZ1.txt"), 27, true)) {
        std::string node = record[9];
        bool ok = false;
        std::string other = "xyz";
        // The call works on a pair of nodes, but only the first comes from the record; its value
        // after the call is the one stored.
        CheckNodeNumbers(node, other, ok);
        spanOneNode[record[0]] = node;
    }
    int forward = 0, reversed = 0;
    for (const auto& plan : demo::Records(demo::Database("KVL2.txt"), 3, true)) {
        // Of 101102 and 102101 only the first is kept. With both directions counted, a structure
        // forward on one link would be reversed on the other, and the two totals would even out.
        if (plan[0] > plan[0].substr(3) + plan[0].substr(0, 3)) continue; // forward links only
        (spanOneNode[plan[2]] == plan[0].substr(0, 3) ? forward : reversed)++;
    }
    // With the least number of reversed structures, 3, at least 10 forward ones are needed.
    EXPECT_GT(forward, 3 * reversed);
    EXPECT_GE(reversed, 3);
}

TEST(DemoDatabase, VehiclesAreConsistentInTheirThreeFiles)
{
    const auto list = demo::Records(demo::Database("KVV1.txt"), 4, true);
    // KVV2 and KVV3 have no heading record, so their first record already belongs to a vehicle.
    const auto data = demo::Records(demo::Database("KVV2.txt"), 8, false);
    const auto axles = demo::Records(demo::Database("KVV3.txt"), 6, false);
    ASSERT_GE(list.size(), 5u);
    ASSERT_LE(list.size(), 8u);
    ASSERT_EQ(data.size(), list.size());
    size_t next = 0;
    bool crane = false, lowLoader = false, platform = false;
    for (size_t v = 0; v < list.size(); ++v) {
        const int count = std::stoi(list[v][1]);
        // Both files hold the same four values in a different order, and they are compared as
        // text: 50 in one and 50.0 in the other would fail.
        EXPECT_EQ(data[v][0], list[v][0]);
        EXPECT_EQ(data[v][1], list[v][3]);
        EXPECT_EQ(data[v][2], list[v][1]);
        EXPECT_EQ(data[v][3], list[v][2]);
        double mass = 0, length = 0, widest = 0;
        for (int a = 1; a <= count; ++a, ++next) {
            ASSERT_LT(next, axles.size());
            const auto& axle = axles[next];
            EXPECT_EQ(axle[0], list[v][0]);
            EXPECT_EQ(axle[1], std::to_string(a));
            const double load = std::stod(axle[2]), width = std::stod(axle[4]);
            mass += load;
            // This field is a spacing that adds up to the vehicle's length, not a distance from
            // the first axle.
            length += std::stod(axle[3]);
            widest = std::max(widest, width);
            // Width-modified load with the demo settings C1 = 1, C2 = 3, W1 = 3.
            EXPECT_NEAR(std::stod(axle[5]), width > 3 ? load * 3 / width : load, 1e-12) << axle[0] << " " << a;
        }
        EXPECT_NEAR(std::stod(data[v][3]), mass, 1e-9) << list[v][0];
        // The total is stored both as a mass and multiplied by 9.8, so changing one axle load in
        // KVV3 means changing both in KVV2, and the mass in KVV1.
        EXPECT_NEAR(std::stod(data[v][4]), mass * 9.8, 1e-9) << list[v][0];
        EXPECT_NEAR(std::stod(data[v][5]), length, 1e-9) << list[v][0];
        const std::string name = list[v][3];
        // Each flag stays set once one vehicle fits. The search is case-sensitive, so the name
        // must hold the words in small letters.
        crane = crane || (name.find("crane") != std::string::npos && count >= 5 && count <= 7);
        lowLoader =
            lowLoader || (name.find("low loader") != std::string::npos && count >= 9 && count <= 16 && widest > 3);
        platform = platform || (name.find("platform trailer") != std::string::npos && count >= 20);
    }
    EXPECT_EQ(next, axles.size());
    EXPECT_TRUE(crane && lowLoader && platform);
}

TEST_F(DemoInstallation, BothSavedApplicationsLoad)
{
    ReadDefaultsFile();
    std::filesystem::create_directories(install.program / "TempFiles"); // as run.sh makes it
    ScriptedUi ui;                                                      // any box would end the test
    // LoadApplication takes no argument, so the application wanted is named here before each call.
    gJobID.KVNumber = "KV999";
    ASSERT_TRUE(LoadApplication());
    EXPECT_EQ(gRouteHeader.NumLinks, 12);
    EXPECT_EQ(gRouteLinks[1].LinkNumber, "101102");
    EXPECT_EQ(gRouteLinks[1].SectionRouteName, "Kerrin Highway A14: Arlen - Blackwood");
    EXPECT_FALSE(gRouteLinks[3].Included);
    EXPECT_EQ(gRouteLinks[9].SectionNumber, 2);
    EXPECT_EQ(gCurrentKVV.NumberOfAxles, 7);
    EXPECT_EQ(gJobID.JobIDComments,
              "Crane to the Tallow Creek wind farm site.\r\nTravel outside the morning and evening peaks.");
    EXPECT_EQ(gLinkPlans(1, 1), "8201");

    // The second application is loaded over the first with no reset between them, so values left
    // behind by KV999 would show in the checks below.
    gJobID.KVNumber = "KV1000";
    ASSERT_TRUE(LoadApplication());
    EXPECT_EQ(gRouteLinks[1].LinkNumber, "999999");
    EXPECT_EQ(gRouteLinks[1].NumStructures, 4);
    EXPECT_TRUE(gJobOptions.ApplyVehFactor);
    EXPECT_EQ(gJobOptions.VehReductionFactor, 0.9);
    EXPECT_EQ(gCurrentKVV.Number, "LL1603");
}

} // namespace
} // namespace orvex
