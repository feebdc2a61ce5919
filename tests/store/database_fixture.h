// A test database of its own for the store tests: settings pointing at a temporary
// installation, scripted boxes, recorded calls of the job entry form and the lists,
// and small helpers to write and read the files line by line.
#pragma once

#include "platform/atomic_file.h"
#include "platform/record_file.h"
#include "platform/scripted_ui.h"
#include "store/design_vehicles.h"
#include "store/form_hooks.h"
#include "store/job.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "support/temp_install.h"
#include "support/write_faults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::test {

// What the core asked of the job entry form.
class RecordingJobForm : public JobEntryHooks {
public:
    bool visible = false;
    std::vector<std::string> calls;
    // Each call in order, so a button switched off and on again leaves two entries;
    // extraStructures keeps the last text only.
    std::vector<std::pair<std::string, bool>> buttons;
    std::string extraStructures;
    bool Visible() override { return visible; }
    void ReadFromDisplay() override { calls.push_back("ReadFromDisplay"); }
    void UpdateDisplay() override { calls.push_back("UpdateDisplay"); }
    void LoadRouteData() override { calls.push_back("LoadRouteData"); }
    void SetTab(int tab) override { calls.push_back("SetTab " + std::to_string(tab)); }
    void SSTabMain_DblClick() override { calls.push_back("SSTabMain_DblClick"); }
    void SetExtraStructuresText(const std::string& text) override { extraStructures = text; }
    void SetButtonEnabled(const std::string& name, bool enabled) override { buttons.emplace_back(name, enabled); }
};

// Serves as the list of saved applications and as the vehicle library. Show only counts: a test
// that needs the list to be open sets visible itself.
class RecordingList : public ListFormHooks {
public:
    bool visible = false;
    int shown = 0;
    bool Visible() override { return visible; }
    void Show() override { ++shown; }
};

// All calls go into one list, so a test can check their order, such as the bar being shown before
// the window is hidden.
class RecordingMessageWindow : public FileMessageHooks {
public:
    std::vector<std::string> calls;
    void Show() override { calls.push_back("Show"); }
    void Hide() override { calls.push_back("Hide"); }
    void SetBarVisible(bool visible) override { calls.push_back(visible ? "Bar shown" : "Bar hidden"); }
};

// Show counts and returns at once without an answer; a test that wants an overwrite sets the
// prompt's OverwriteKVapp beforehand.
class RecordingKVAExists : public KVAExistsHooks {
public:
    int shown = 0;
    void Show() override { ++shown; }
};

// Base of the store tests. The store works on global variables, so they are reset both before and
// after each test, and the settings point at a temporary installation that belongs to the one
// test. A derived fixture with a SetUp or TearDown of its own has to call these.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStoreGlobals();
        SetBaseNames(gDefaults);
        gDefaults.DataDirectory = install.database.string();
        gDefaults.TempDir = install.temp.string();
        // Copied after the folders are set, so that the saved settings and the current ones start
        // out equal.
        gSavedDefaults = gDefaults;
        // The store is handed the addresses of this fixture's members, so TearDown must take them
        // back before the fixture is destroyed.
        RegisterJobEntryForm(&jobForm);
        RegisterSavedApplicationList(&applicationList);
        RegisterVehicleLibraryList(&vehicleList);
        RegisterFileMessageWindow(&messageWindow);
        RegisterKVAExistsPrompt(&kvaExists);
    }
    void TearDown() override
    {
        // Ends write faults a test has left on, so that they do not reach the next test.
        test::ClearFaults();
        RegisterJobEntryForm(nullptr);
        RegisterSavedApplicationList(nullptr);
        RegisterVehicleLibraryList(nullptr);
        RegisterFileMessageWindow(nullptr);
        RegisterKVAExistsPrompt(nullptr);
        ResetStoreGlobals();
        EXPECT_EQ(ui.Pending(), 0u) << "scripted boxes were not shown";
    }

    std::filesystem::path Db(const std::string& name) const { return install.database / name; }
    std::filesystem::path App(const std::string& name) const { return install.database / "Application" / name; }
    std::filesystem::path Temp(const std::string& name) const { return install.temp / name; }

    // Writes the lines, each ended by CR LF.
    static void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        TempInstall::Write(file, text);
    }
    static std::vector<std::string> Lines(const std::filesystem::path& file) { return ReadAllLines(file); }
    // A line of quoted fields with field `field` (from 1) holding `text` instead.
    static std::string WithField(const std::string& line, size_t field, const std::string& text)
    {
        // Starts after the opening quote, and each step passes one "," separator of three
        // characters. In "12","Crane" field 2 starts at 3 + 3 = 6 and ends before the quote at 11.
        // The line must have that many fields, all quoted, with no quotes inside them.
        size_t start = 1;
        for (size_t f = 1; f < field; ++f) start = line.find("\",\"", start) + 3;
        return line.substr(0, start) + text + line.substr(line.find('"', start));
    }
    static std::string Bytes(const std::filesystem::path& file) { return TempInstall::Read(file); }

    // Every file of the database and temporary folders, byte for byte.
    std::map<std::string, std::string> Snapshot() const { return FolderBytes(install.root); }

    // Links 100200 (two structures), 200300 and 600700 (one each), standard route R5.
    void WriteSampleNetwork() const
    {
        // The last column must agree with the rows of KVL2.txt: 100200 says 2 and has positions 1
        // and 2 there.
        WriteLines(Db("KVL1.txt"),
                   {"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                    "\"100200\",\"Ann - Bea\",\"A - B\",\"2\"", "\"200300\",\"Bea - Cal\",\"B - C\",\"1\"",
                    "\"600700\",\"Fay - Gus\",\"F - G\",\"1\""});
        WriteLines(Db("KVL2.txt"), {"\"Link No\",\"Position\",\"Structure No\"", "\"100200\",\"1\",\"S1\"",
                                    "\"100200\",\"2\",\"S2\"", "\"200300\",\"1\",\"S3\"", "\"600700\",\"1\",\"S7\""});
        // R5 stands twice, the second time in lower case and with blanks around number and name.
        // SetSampleJob gives R5 the second row's name, "Ann - Eve", without the blanks.
        WriteLines(Db("KVR1.txt"), {"\"Route No\",\"Route Name\",\"No of Links\"", "\"R5\",\"Old name\",\"4\"",
                                    "\" r5 \",\" Ann - Eve \",\"4\""});
    }

    // Every file the writers change: the sample network with route R5's
    // first link, the last application number KV105, Kavari vehicle 12, design vehicle T44
    // and legal vehicle LV1.
    void WriteSampleStore() const
    {
        WriteSampleNetwork();
        WriteLines(Db("KVR2.txt"), {"\"Route No\",\"Link Order\",\"Link No\"", "\"R5\",\"1\",\"100200\""});
        WriteLines(Db("lastapplication.dat"), {"KV105"});
        // Vehicle 12 is spread over three files: here under a heading line, in the next two
        // without one. Its 2 axles need two rows in KVV3.txt.
        WriteLines(Db("KVV1.txt"), {"\"Vehicle No\",\"No of Axles\",\"Gross Mass (t)\",\"Vehicle Name\"",
                                    "\"12\",\"2\",\"24\",\"Crane\""});
        WriteLines(Db("KVV2.txt"), {"\"12\",\"Crane\",\"2\",\"24\",\"235\",\"3\",\"4\",\"2.5\""});
        WriteLines(Db("KVV3.txt"),
                   {"\"12\",\"1\",\"12\",\"0\",\"2.5\",\"12\"", "\"12\",\"2\",\"12\",\"3\",\"2.5\",\"12\""});
        WriteLines(Db(kDesignVehiclesFile), {"\"Vehicle Name\",\"Description\",\"Number of Axles\",\"UDL (kN/m)\"",
                                             "\"T44\",\"Truck  [DLA Type = NAASRA]\",\"2\",\"0\""});
        // One row per axle and no heading line; the two rows match the 2 axles given for T44
        // above.
        WriteLines(Db(kDesignVehicleDetailsFile), {"\"T44\",\"1\",\"50\",\"0\"", "\"T44\",\"2\",\"50\",\"3\""});
        WriteLines(Db(kLegalVehiclesFile),
                   {"LEGAL VEHICLES", "\"Vehicle Name\",\"Description\",\"Number of Axles\"", "\"LV1\",\"Old\",\"1\""});
        WriteLines(Db(kLegalVehicleDetailsFile),
                   {"LEGAL VEHICLE AXLES",
                    "\"Vehicle Name\",\"Axle Number\",\"Axle Load (kN)\",\"Distance from Axle 1 (m)\"",
                    "\"LV1\",\"1\",\"10\",\"0\""});
    }

    // A job over the sample network every field of which the stores keep exactly.
    static void SetSampleJob(const std::string& kv)
    {
        // The braces fill the fields in the order of their declaration, so a field added to one of
        // these types shifts the values here. The comment holds a line break, which a save and
        // load must bring back too.
        gJobID = {"Corrin Heavy Haulage",     "Arlen to Corrin", "Crane", kv, "01/02/2012", "P-1", "R. Tanner",
                  "First line\r\nSecond line"};
        gRouteHeader = {0, 3, "NA", "Ann - Gus", "Corrin depot", "Site track"};
        // Links count from 1, so three links need four entries. The 3 in the route header and the
        // bounds of gLinkPlans go with this size.
        gRouteLinks.assign(4, RouteLink{});
        gRouteLinks[1] = {"100200", "Ann - Bea", "A - B", 2, "R5", "Ann - Eve", 1, true};
        gRouteLinks[2] = {"200300", "Bea - Cal", "B - C", 1, "R5", "Ann - Eve", 1, false};
        gRouteLinks[3] = {"600700", "Fay - Gus", "F - G", 1, "L600700", "", 2, true};
        // Both bounds are inclusive: links up to 3, and up to 2 structures, the most on one link.
        gLinkPlans.ReDim({{0, 3}, {0, 2}});
        gLinkPlans(1, 1) = "S1";
        gLinkPlans(1, 2) = "S2";
        gLinkPlans(2, 1) = "S3";
        gLinkPlans(3, 1) = "S7";
        // Entry 0 of each array is a filler for axles counted from 1; the two axles of 12 add up
        // to the 24. The long fraction at the end shows up a store that rounds, as jobs are
        // compared exactly.
        gCurrentKVV = {"Crane",     "MC2",        2.75,           4,
                       2,           24,           235.2,          1.65,
                       {0, 12, 12}, {0, 0, 1.65}, {0, 2.75, 3.5}, {0, 12, 10.2857142857143}};
        // No extra structures: a job names them only with the dummy link that analyses them.
        gJobOptions = {"", false, true, true, 1, true, 3.5, 4, 2, true, false, 1.5, 0.9, 140};
    }

    // A list of three selected structures instead of the route.
    static void SetSelectedStructures()
    {
        // One dummy link carries the list: its count of 3, the upper bound of the plans and the
        // three numbers set below must agree.
        gRouteHeader.NumLinks = 1;
        gRouteLinks.resize(2);
        gRouteLinks[1] = {"999999", "Dummy Link", "Dummy Link", 3, "N/A", "Analysis of selected structures", 1, true};
        gLinkPlans.ReDim({{0, 1}, {0, 3}});
        gLinkPlans(1, 1) = "1021";
        // Structure numbers are text, so the leading zero has to survive.
        gLinkPlans(1, 2) = "0456";
        gLinkPlans(1, 3) = "7002";
    }

    // The whole job as one value. The defaulted comparison takes in each member, so one differing
    // field in one link makes two jobs unequal.
    struct Job {
        JobIdentification id;
        KVVehicle vehicle;
        RouteHeader route;
        std::vector<RouteLink> links;
        BoundedArray<std::string, 2> plans;
        JobOptions options;
        bool operator==(const Job&) const = default;
    };
    // Returns copies, so a job taken before a save stays as it was when a load changes the
    // globals.
    static Job CurrentJob() { return {gJobID, gCurrentKVV, gRouteHeader, gRouteLinks, gLinkPlans, gJobOptions}; }

    // Declared first and so destroyed last: the folders outlive the boxes and forms below.
    TempInstall install;
    ScriptedUi ui;
    RecordingJobForm jobForm;
    RecordingList applicationList, vehicleList;
    RecordingMessageWindow messageWindow;
    RecordingKVAExists kvaExists;
};

} // namespace orvex::test
