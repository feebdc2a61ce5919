// The load-ratio panel without its widgets: loading its lists, the refusals before a
// study in their order, the second vehicle, the ad-hoc span, the export and Close.
#include "vehicles/load_ratio_panel.h"

#include "platform/folder_lock.h"
#include "platform/record_file.h"
#include "store/form_hooks.h"
#include "store/settings.h"
#include "support/writer_processes.h"
#include "support/xlsx_reader.h"
#include "vehicles/load_ratio_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace orvex {
namespace {

using test::KV;

// Counts the calls that ask the job form to redraw. The count is the evidence that closing the
// panel after studies with a second vehicle had nothing of the job to put back, so it must stay 0
// there.
class RecordingJobEntry : public JobEntryHooks {
public:
    int updates = 0;
    void UpdateDisplay() override { ++updates; }
};

// Counts how often the vehicle list is asked to open and answers nothing itself. The test then
// plays the list's reply by calling TakeSecondVehicle for OK or SecondVehicleListClosed for
// Cancel, so both replies can be tried without a window.
class RecordingVehicleList : public ListFormHooks {
public:
    int shown = 0;
    void Show() override { ++shown; }
};

// Fixture with a known job, two envelopes and cleared DLA globals, so the figures written out in
// the tests can be worked by hand. The panel reads the current vehicle and the DLA values from
// globals, which is why they are set again before each test.
class LoadRatioPanelTest : public test::LoadRatioTest {
protected:
    void SetUp() override
    {
        // An override replaces the base method and googletest does not chain the two, so the base
        // set-up has to be called here and the base tear-down below.
        LoadRatioTest::SetUp();
        // The hooks are registered as raw pointers to members of this fixture. TearDown registers
        // nullptr again, otherwise the registrations would outlive the objects they point to once
        // the test ends.
        RegisterJobEntryForm(&jobForm);
        RegisterVehicleLibraryList(&vehicleList);
        // Two axles of 10 t, the second 1.2 m behind the first; the leading axle's spacing is 0.
        // The worked figures below take each axle as 98 kN, which is 10 t x 9.8.
        gCurrentKVV = KV("Twin ten", {10, 10}, {0, 1.2});
        gJobID.KVVDescription = "Twin ten";
        // The last column decides what a new panel starts with: ENV1 has 1 and is listed by Load,
        // ENV2 has 0 and is not.
        test::WriteLines(Db("Design Vehicle Envelopes.txt"),
                         {"\"Name\",\"Description\",\"Default\"", "\"ENV1\",\"Test\",\"1\"", "\"ENV2\",\"Off\",\"0\""});
        // After two heading lines a row holds span, moment and shear, so "10, 300, 100" is 300
        // kN.m and 100 kN at 10 m. Row n therefore stands on line n + 2 of the file, which the
        // test with damaged rows relies on.
        test::WriteLines(Db("Design Vehicle Envelopes-ENV1.txt"),
                         {"\"ENV1\",\"Test\"", "\"heading\"", "5, 100, 50, \" \"", "10, 300, 100, \" \"",
                          "15, 600, 150, \" \"", "20, 1000, 200, \" \""});
        // These values are global and a study with DLA leaves them set; an ad-hoc span with DLA
        // below ends with gLRDesVehDLA at 1.3. Cleared here, no test depends on which one ran
        // before it.
        gLRDesVehDLA = 0;
        gLRKVVehDLA = 0;
        gLRT44DLAMethod.reset();
    }
    void TearDown() override
    {
        RegisterJobEntryForm(nullptr);
        RegisterVehicleLibraryList(nullptr);
        gLRDesVehDLA = 0;
        LoadRatioTest::TearDown();
    }
    // Load takes the defaults and then whatever settings an earlier Close left in the temporary
    // folder. A test that closes one panel and calls this again therefore sees the next opening,
    // not a blank panel.
    LoadRatioPanelModel Loaded()
    {
        LoadRatioPanelModel panel;
        panel.Load();
        return panel;
    }
    // A single span of 10 m against P100 alone.
    LoadRatioPanelModel TenMetresAgainstP100()
    {
        // The job's vehicle gives 432.18 kN.m and 184.24 kN on this span and P100 gives 250 and
        // 100, so a sound study has ratios of 1.73 and 1.84. Tests start from here and spoil one
        // thing at a time.
        LoadRatioPanelModel panel = Loaded();
        panel.vehicles = {"P100 - a"};
        panel.envelopes.clear();
        panel.spanOption = 3;
        panel.singleSpanText = "10";
        return panel;
    }

    // Members of the fixture, so they live from before SetUp until after TearDown, the whole time
    // the global hooks may point to them.
    RecordingJobEntry jobForm;
    RecordingVehicleList vehicleList;
};

// The study writes its pages into the temporary-files folder every program on the
// installation shares, and removes the last ones: while another program's analysis run
// holds the folder, it is refused naming who runs, and the last study's pages stay.
TEST_F(LoadRatioPanelTest, AStudyIsRefusedWhileAnotherProgramsRunHoldsTheTemporaryFolder)
{
    // The first study must succeed so that there is a page to lose; the refusal is then judged by
    // whether that page is still the same text.
    LoadRatioPanelModel panel = TenMetresAgainstP100();
    ASSERT_TRUE(panel.Analyse());
    const std::string page = test::TempInstall::Read(Temp("VehicleRatios.html"));
    {
        // The block sets how long the other process holds the folder: it is released at the
        // closing brace, and the same panel can then run its study.
        const std::filesystem::path folder = install.temp;
        const test::HolderProcess other(
            [folder] { return std::make_shared<FolderUse>(folder, "an analysis of KV1002"); });
        ASSERT_TRUE(other.holding);
        // The span changes from 10 m to 15 m so that a study which ran after all would write a
        // different page. That makes the equal text inside the block, and the changed text after
        // it, mean something.
        panel.singleSpanText = "15";
        // Replies are queued before the call that shows the box. Here and in the tests below, the
        // queue has to hold them in the order in which the boxes come.
        ui.Answer(vbOK);
        EXPECT_FALSE(panel.Analyse());
        ASSERT_EQ(ui.Shown().size(), 1u);
        const std::string& told = ui.Shown()[0].text;
        EXPECT_NE(told.find("is in use by another program on this installation: an analysis of KV1002 by " +
                            GetWindowsUserName()),
                  std::string::npos)
            << told;
        EXPECT_NE(told.find("No load ratios have been calculated."), std::string::npos) << told;
        EXPECT_EQ(test::TempInstall::Read(Temp("VehicleRatios.html")), page);
    }
    // No new panel is needed after the refusal: the span of 15 m typed during the hold is still
    // there and is studied now.
    EXPECT_TRUE(panel.Analyse());
    EXPECT_NE(test::TempInstall::Read(Temp("VehicleRatios.html")), page);
}

// Follows the settings through a full cycle: defaults on the first opening, a run with changed
// lists and a range, Close, and a second opening that must show that run again.
TEST_F(LoadRatioPanelTest, LoadsTheDefaultsThenTheSettingsOfTheLastRun)
{
    LoadRatioPanelModel panel = Loaded();
    EXPECT_EQ(panel.caption, "Load Ratios Module:  Twin ten");
    EXPECT_EQ(panel.vehicles,
              (std::vector<std::string>{"P100 - Single axle  [DLA Type = ]", "T44 - T44 truck  [DLA Type = NAASRA]"}));
    EXPECT_EQ(panel.envelopes, (std::vector<std::string>{"ENV1 - Test"}));
    EXPECT_EQ(panel.standardSpanText, "5, 10, 15, 20");
    EXPECT_EQ(panel.spanOption, 1);

    // A run on a range, then Close: the next opening shows the same lists and range.
    panel.vehicles = {"TWIN - Twin axles", "p100 - Single axle"};
    // Option 2 is the range of spans, where 1 is the standard spans and 3 a single one. From 5 to
    // 20 in steps of 7.5 the spans are 5, 12.5 and 20.
    panel.spanOption = 2;
    panel.firstSpanText = "5";
    panel.lastSpanText = "20";
    panel.incrementText = "7.5";
    // Switched off because a new panel starts with it on; a value equal to the default would not
    // show that the setting was saved and read back.
    panel.useReducedLoads = false;
    ASSERT_TRUE(panel.Analyse());
    panel.Close();
    // Close takes the pages and the results of the study away but leaves the settings file, which
    // is what the next opening reads.
    EXPECT_FALSE(std::filesystem::exists(Temp("VehicleRatios.html")));
    EXPECT_FALSE(std::filesystem::exists(Temp("LoadRatioResults.txt")));

    LoadRatioPanelModel again = Loaded();
    // The list comes back with p100 ahead of TWIN although it was set the other way round. A plain
    // character comparison would not give this order, since a capital T sorts before a small p.
    EXPECT_EQ(again.vehicles, (std::vector<std::string>{"p100 - Single axle", "TWIN - Twin axles"}));
    EXPECT_EQ(again.envelopes, (std::vector<std::string>{"ENV1 - Test"}));
    EXPECT_FALSE(again.useReducedLoads);
    EXPECT_EQ(again.spanOption, 2);
    EXPECT_EQ(again.firstSpanText, "5");
    EXPECT_EQ(again.lastSpanText, "20");
    EXPECT_EQ(again.incrementText, "7.5");
    // The standard spans are loaded from their own file whichever option was saved, so they are
    // ready if the user switches back to them.
    EXPECT_EQ(again.standardSpanText, "5, 10, 15, 20");
}

// The range of the last run with its last span damaged: named when the panel opens, and the
// standard spans offered, never a range shown as 10 / 0 / 0.
TEST_F(LoadRatioPanelTest, ADamagedRangeOfTheLastRunIsNamedAndNotShown)
{
    // The settings are built through LoadRatioSettingsLines rather than typed out, so that the
    // damage below is the one difference from a file the module would write.
    LoadRatioPanelSettings s;
    s.vehicles = {"P100 - Single axle"};
    s.spanMode = 2;
    s.firstSpan = 10;
    s.lastSpan = 50;
    s.spanIncrement = 5;
    std::vector<std::string> lines = LoadRatioSettingsLines(s);
    lines.back() = " 10           5x0          5 ";
    test::WriteLines(Temp("LoadRatio Settings.txt"), lines);
    // The box comes up while the panel loads, so its reply has to be queued before Loaded is
    // called.
    ui.Answer(vbOK);
    LoadRatioPanelModel panel = Loaded();
    EXPECT_EQ(ui.MessageTexts(),
              std::vector<std::string>{"WARNING!  The span lengths of the last run could not be read, and are not "
                                       "used.\r\nLoadRatio Settings.txt, line 10: \"5x0\" is not a number."});
    // Just the range is dropped. The vehicles saved in the same file are still taken, while the
    // span option falls back from 2 to 1.
    EXPECT_EQ(panel.vehicles, s.vehicles);
    EXPECT_EQ(panel.spanOption, 1);
    EXPECT_EQ(panel.standardSpanText, "5, 10, 15, 20");
    // The three texts are joined so that a single comparison with an empty string proves that none
    // of them was filled, not even with the 10 and the 5 that could be read.
    EXPECT_EQ(panel.firstSpanText + panel.lastSpanText + panel.incrementText, "");
}

// Several cases break more than one rule at once, and the message expected shows which check comes
// first. An increment of 0 is told before a first span of 0, and so is a range with too many
// spans.
TEST_F(LoadRatioPanelTest, RefusalsComeInTheirOrder)
{
    struct Case {
        const char* what;
        // Applied after the panel is loaded, so a case may spoil either the panel or the global
        // vehicle that the study reads when it starts.
        std::function<void(LoadRatioPanelModel&)> set;
        const char* message;
    };
    const Case cases[] = {
        {"no axles", [](LoadRatioPanelModel&) { gCurrentKVV = KVVehicle{}; }, "KV vehicle data has not been entered!"},
        {"no name", [](LoadRatioPanelModel&) { gCurrentKVV.Name = "  "; }, "A KV vehicle name has not been entered!"},
        {"no increment",
         [](LoadRatioPanelModel& p) {
             p.spanOption = 2;
             p.incrementText = " ";
         },
         "The span increment has not been entered!"},
        {"0 to 0",
         [](LoadRatioPanelModel& p) {
             // An empty last span counts as 0. With both ends at 0 the range is told as not
             // entered, although it would also fail the rule that the first span be shorter than
             // the last.
             p.spanOption = 2;
             p.incrementText = "5";
             p.firstSpanText = "0";
             p.lastSpanText = "";
         },
         "Start and end span lengths have not been entered!"},
        {"30 to 30",
         [](LoadRatioPanelModel& p) {
             // Equal ends are refused as well as reversed ones, so a range cannot be used for one
             // span; that is what option 3 is for.
             p.spanOption = 2;
             p.incrementText = "5";
             p.firstSpanText = "30";
             p.lastSpanText = "30";
         },
         "The first span length cannot be equal to or longer than the last!"},
        {"no second vehicle",
         [](LoadRatioPanelModel& p) {
             // Using two vehicles starts with the second the same as the first, which needs no
             // pick. Unticking that without choosing from the list leaves the study with no second
             // vehicle.
             p.SetUseTwoVehicles(true);
             p.UntickSecondSameAsFirst();
         },
         "A second comparison vehicle has not been entered!"},
        {"empty lists",
         [](LoadRatioPanelModel& p) {
             p.vehicles.clear();
             p.envelopes.clear();
         },
         "A comparison vehicle has not been selected!"},
        {"increment 0",
         [](LoadRatioPanelModel& p) {
             p.spanOption = 2;
             p.incrementText = "0";
             p.firstSpanText = "0";
             p.lastSpanText = "30";
         },
         "The span increment must be greater than 0!"},
        {"too many spans",
         [](LoadRatioPanelModel& p) {
             // From 0 to 40 in steps of 0.001 gives 40001 spans, more than the 32767 allowed.
             p.spanOption = 2;
             p.incrementText = "0.001";
             p.firstSpanText = "0";
             p.lastSpanText = "40";
         },
         "The span range holds more than 32767 span lengths!  Please enter a larger span increment."},
    };
    for (const Case& c : cases) {
        // The first two cases spoil the global vehicle itself, so it is set again before every
        // case; otherwise the later ones would all stop at the vehicle checks.
        gCurrentKVV = KV("Twin ten", {10, 10}, {0, 1.2});
        LoadRatioPanelModel panel = Loaded();
        c.set(panel);
        ui.Answer(vbOK);
        EXPECT_FALSE(panel.Analyse()) << c.what;
        ASSERT_FALSE(ui.Shown().empty());
        // The boxes are not cleared between cases, so the last one shown is the one that belongs
        // to this case.
        EXPECT_EQ(ui.Shown().back().text, c.message) << c.what;
        EXPECT_FALSE(panel.mAnalysed) << c.what;
    }
}

// The same five texts are tried in three places where a span is typed. The limit is strictly above
// 0: 0.0001 m is studied, while 0, a negative number and an empty box are refused in the words of
// that place.
TEST_F(LoadRatioPanelTest, SpansOfZeroOrLessAreRefusedBeforeTheStudy)
{
    enum Place { kSingle, kRangeStart, kAdHoc };
    struct Case {
        Place place;
        const char* text;
        const char* refusal; // nullptr: the study runs
    };
    const char* single = "The span length must be greater than 0!";
    const char* rangeStart = "The first span length must be greater than 0!";
    const char* adHoc = "ERROR! You must enter a span length.";
    const Case cases[] = {
        {kSingle, "", single},
        {kSingle, "0", single},
        {kSingle, "-5", single},
        {kSingle, "0.0001", nullptr},
        {kSingle, "10", nullptr},
        {kRangeStart, "", rangeStart},
        {kRangeStart, "0", rangeStart},
        {kRangeStart, "-5", rangeStart},
        {kRangeStart, "0.0001", nullptr},
        {kRangeStart, "10", nullptr},
        {kAdHoc, "", adHoc},
        {kAdHoc, "0", adHoc},
        {kAdHoc, "-5", adHoc},
        {kAdHoc, "0.0001", nullptr},
        {kAdHoc, "10", nullptr},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.place) + " \"" + c.text + "\"";
        // Removed before each case so that the file's presence afterwards tells whether this case
        // wrote it, not an earlier one.
        std::filesystem::remove(Temp("LoadRatioResults.txt"));
        ui.Clear();
        LoadRatioPanelModel panel = Loaded();
        panel.vehicles = {"P100 - a"};
        panel.envelopes.clear();
        // A span that no case types. The ad-hoc calculation must leave this box alone, so finding
        // 12 in it afterwards shows that nothing of the ad-hoc span stayed behind.
        panel.singleSpanText = "12";
        if (c.refusal) ui.Answer(vbOK);

        if (c.place == kAdHoc) {
            const std::optional<AdHocDisplay> d = panel.CalculateAdHocRatios(c.text);
            // The pointer serves as a flag: a null refusal means that a result is expected, so
            // !c.refusal is the outcome to compare with.
            EXPECT_EQ(d.has_value(), !c.refusal) << what;
            EXPECT_EQ(panel.singleSpanText, "12") << what;
            // An ad-hoc span writes no results file even when it succeeds, so this holds for the
            // refused and the accepted texts alike.
            EXPECT_FALSE(std::filesystem::exists(Temp("LoadRatioResults.txt"))) << what;
        } else {
            // The range is made sound but for its start: with 30 and 10 behind it, a start of 10
            // gives 10, 20 and 30. Since the end is not 0, an empty start is told as a first span
            // not above 0, not as a range that was not entered.
            panel.spanOption = c.place == kSingle ? 3 : 2;
            (c.place == kSingle ? panel.singleSpanText : panel.firstSpanText) = c.text;
            panel.lastSpanText = "30";
            panel.incrementText = "10";
            const std::optional<SimpleStudyResult> r = panel.Analyse();
            EXPECT_EQ(r.has_value(), !c.refusal) << what;
            EXPECT_EQ(panel.mAnalysed, !c.refusal) << what;
            EXPECT_EQ(std::filesystem::exists(Temp("LoadRatioResults.txt")), !c.refusal) << what;
            if (r) {
                // The first span studied must be the typed number unrounded; 0.0001 would show as
                // 0.000 with the three decimals of the results file.
                EXPECT_EQ(r->spans.front(), std::stod(c.text)) << what;
            }
        }
        if (c.refusal) {
            ASSERT_EQ(ui.Shown().size(), 1u) << what;
            EXPECT_EQ(ui.Shown()[0].text, c.refusal) << what;
            EXPECT_EQ(ui.Shown()[0].style, vbOKOnly) << what;
            EXPECT_EQ(ui.Shown()[0].title, kProgramTitle) << what;
            EXPECT_FALSE(std::filesystem::exists(Temp("LoadRatioResults.txt"))) << what;
        } else {
            EXPECT_TRUE(ui.Shown().empty()) << what;
        }
    }
}

// An axle load or spacing below 0, of the job's vehicle or of a second vehicle, would give
// ratios for a vehicle no road carries: refused with the axle and its value, before any
// file is written. A load of 0 is a raised axle and is studied.
TEST_F(LoadRatioPanelTest, AVehicleWithAnAxleBelow0IsRefusedBeforeTheStudy)
{
    struct Case {
        // Second and spacing together choose one of four places for the value: load or spacing, of
        // the job's vehicle or of the second one. Axle 1 stays sound, so the box has to name axle
        // 2.
        bool second;  // the second vehicle's axle 2, else the job vehicle's
        bool spacing; // its spacing, else its load
        double value;
        const char* refusal; // nullptr: the study runs
    };
    // The cases keep pointers from c_str(), so these strings have to live, unchanged, for as long
    // as the table is used.
    const std::string load12 = "WARNING! The KV vehicle, Twin ten: Axle 2 has a load of -12 t.  An axle load cannot be "
                               "below 0 (a raised axle has "
                               "a load of 0).\r\nCorrect the vehicle before the load ratios are calculated.";
    const std::string loadHalf = "WARNING! The KV vehicle, Twin ten: Axle 2 has a load of -0.5 t.  An axle load cannot "
                                 "be below 0 (a raised axle "
                                 "has a load of 0).\r\nCorrect the vehicle before the load ratios are calculated.";
    const std::string spacing12 =
        "WARNING! The KV vehicle, Twin ten: Axle 2 has a spacing of -12 m.  An axle spacing cannot be below "
        "0.\r\nCorrect the vehicle before the load ratios are calculated.";
    const std::string spacingHalf =
        "WARNING! The KV vehicle, Twin ten: Axle 2 has a spacing of -0.5 m.  An axle spacing cannot be below "
        "0.\r\nCorrect the vehicle before the load ratios are calculated.";
    const std::string second12 = "WARNING! The second vehicle, V2: Axle 2 has a load of -12 t.  An axle load cannot "
                                 "be below 0 (a raised axle has a load of 0).\r\nCorrect the vehicle before the load "
                                 "ratios are calculated.";
    const std::string secondSpacing = "WARNING! The second vehicle, V2: Axle 2 has a spacing of -0.5 m.  An axle "
                                      "spacing cannot be below 0.\r\nCorrect the vehicle before the load ratios "
                                      "are calculated.";
    // -0.5 stands beside -12 so that a value which would be cut to 0 as a whole number is still
    // caught. The cases with 0 fix the other side of the limit: a raised axle and axles at the
    // same place are both studied.
    const Case cases[] = {
        {false, false, -12, load12.c_str()},
        {false, false, -0.5, loadHalf.c_str()},
        {false, false, 0, nullptr},
        {false, false, 12, nullptr},
        {false, true, -12, spacing12.c_str()},
        {false, true, -0.5, spacingHalf.c_str()},
        {false, true, 0, nullptr},
        {false, true, 12, nullptr},
        {true, false, -12, second12.c_str()},
        {true, false, 0, nullptr},
        {true, true, -0.5, secondSpacing.c_str()},
        {true, true, 12, nullptr},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.second ? "second " : "job ") + (c.spacing ? "spacing " : "load ") + std::to_string(c.value);
        // Index 1 is axle 2 in both lists. For a spacing of -12 the lists become loads 10, 10 and
        // spacings 0, -12.
        std::vector<double> loads = {10, 10}, spacings = {0, 1.2};
        (c.spacing ? spacings : loads)[1] = c.value;
        const KVVehicle odd = KV(c.second ? "V2" : "Twin ten", loads, spacings);
        // When the second vehicle is the odd one, the job gets a sound vehicle, so that a refusal
        // can come from nothing but the second. The two also carry different names, which the box
        // must tell apart.
        gCurrentKVV = c.second ? KV("Twin ten", {10, 10}, {0, 1.2}) : odd;
        const KVVehicle job = gCurrentKVV;
        std::filesystem::remove(Temp("LoadRatioResults.txt"));
        ui.Clear();
        LoadRatioPanelModel panel = TenMetresAgainstP100();
        if (c.second) {
            // The steps a user takes: use two vehicles, untick the same-as-first box, open the
            // list, and accept a vehicle in it. Without unticking, the job's own vehicle would be
            // the second one.
            panel.SetUseTwoVehicles(true);
            panel.UntickSecondSameAsFirst();
            panel.GetSecondVehicle();
            panel.TakeSecondVehicle(odd); // the list's OK
        }
        if (c.refusal) ui.Answer(vbOK);

        EXPECT_EQ(panel.Analyse().has_value(), !c.refusal) << what;
        EXPECT_EQ(panel.mAnalysed, !c.refusal) << what;
        EXPECT_EQ(std::filesystem::exists(Temp("LoadRatioResults.txt")), !c.refusal) << what;
        EXPECT_EQ(gCurrentKVV, job) << what; // the job keeps its own vehicle either way
        if (c.refusal) {
            ASSERT_EQ(ui.Shown().size(), 1u) << what;
            EXPECT_EQ(ui.Shown()[0].text, c.refusal) << what;
        } else {
            EXPECT_TRUE(ui.Shown().empty()) << what;
        }
    }
}

// Width-modified loads below 0 (worked out while a width factor was below 0) are refused
// only where the study uses them; where they follow from a width factor the settings still
// hold, the box names that setting and its file rather than the axle.
TEST_F(LoadRatioPanelTest, AWidthModifiedLoadBelow0IsRefusedWhereTheStudyUsesIt)
{
    struct Case {
        const char* what;
        // Says whether the study uses the width-modified loads. The third case has the same factor
        // and load as the first but does not use them, and so it runs.
        bool reducedLoads;
        double C1;
        double modified;     // of axle 1, t
        // A string rather than a pointer as in the tests above, because one text is put together
        // with the path of the settings file while the test runs.
        std::string refusal; // empty: the study runs
    };
    // In the first two cases the modified load is below 0, and C1 decides the wording. While C1 is
    // still -1 the setting is to blame; once it is 1 the stored load is out of date and the axle
    // is named.
    const Case cases[] = {
        {"C1 -1 in the settings", true, -1, -10,
         "ERROR!  The width factor C1 (for axle widths up to W1) is -1; it must be greater than 0.\r\nThe setting "
         "comes from " +
             DefaultsFilePath().string() +
             ": mend it there, or on the Options form.\r\nNo ratios have been calculated."},
        {"a load worked out before C1 was mended", true, 1, -3.33,
         "WARNING! The KV vehicle, Twin ten: Axle 1 has a width-modified load of -3.33 t.  A width-modified load "
         "cannot be below 0: enter the "
         "axle's load again to work it out with the width factors now set.\r\nCorrect the vehicle before the load "
         "ratios are calculated."},
        {"loads as they are", false, -1, -10, ""},
        {"sound loads", true, 1, 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gDefaults.C1 = c.C1;
        gDefaults.C2 = 3;
        // The last list gives the width-modified loads directly, so they are not worked out from
        // C1 here. That is how a load can be left over from a factor that has since been changed.
        gCurrentKVV = KV("Twin ten", {10, 10}, {0, 1.2}, {2.5, 2.5}, {c.modified, 10});
        std::filesystem::remove(Temp("LoadRatioResults.txt"));
        ui.Clear();
        LoadRatioPanelModel panel = TenMetresAgainstP100();
        panel.useReducedLoads = c.reducedLoads;
        if (!c.refusal.empty()) ui.Answer(vbOK);
        EXPECT_EQ(panel.Analyse().has_value(), c.refusal.empty());
        EXPECT_EQ(std::filesystem::exists(Temp("LoadRatioResults.txt")), c.refusal.empty());
        if (c.refusal.empty()) {
            EXPECT_TRUE(ui.Shown().empty());
        } else {
            ASSERT_EQ(ui.Shown().size(), 1u);
            EXPECT_EQ(ui.Shown()[0].text, c.refusal);
        }
    }
}

// The study takes the lane width and the width factors from the settings: a line of the
// settings file that holds no number ("3,5") left 0 in use, so the study is refused naming
// the line until the file is mended and read again.
TEST_F(LoadRatioPanelTest, ADamagedSettingRefusesTheStudyUntilTheFileIsMended)
{
    // Reading the file replaces the global defaults, the folders of this installation among them,
    // so they are put back after each reading. The study is still refused, which shows that the
    // damaged line is remembered apart from these values.
    const ProgramDefaults kept = gDefaults;
    const auto readSettings = [&](const std::string& text) {
        test::TempInstall::Write(DefaultsFilePath(), text);
        ReadDefaultsFile();
        gDefaults = kept; // the folders of this installation
    };
    // Reading the damaged file shows a box of its own. It is answered here and cleared after the
    // reading, so that the check below sees the study's box alone.
    ui.Answer(vbOK); // the reading's box
    readSettings("# settings\r\nStandardlanewidth=3,5\r\n");
    ui.Clear();
    ui.Answer(vbOK);
    EXPECT_FALSE(TenMetresAgainstP100().Analyse().has_value());
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"ERROR!  These lines of " + DefaultsFilePath().string() +
                                                          " hold no number where their setting needs one:\r\n"
                                                          "    Line 2: Standardlanewidth=3,5\r\n"
                                                          "The settings must be corrected in the file: mend it, "
                                                          "then restart the program (or begin a new application) so "
                                                          "that the settings are read again.\r\n"
                                                          "No ratios have been calculated."});
    EXPECT_FALSE(std::filesystem::exists(Temp("LoadRatioResults.txt")));

    // Reading the mended file must lift the refusal by itself. No reply is queued for this reading
    // or for the study, since neither is to show a box.
    readSettings("# settings\r\nStandardlanewidth=3.5\r\n");
    ui.Clear();
    EXPECT_TRUE(TenMetresAgainstP100().Analyse().has_value());
    EXPECT_TRUE(ui.Shown().empty());
}

// A headway below 0 runs the second vehicle back over the first, and a reduction factor of
// 0 or less takes the Kavari loads off: refused before any file is written; a headway of 0
// and a factor above 0 are studied.
TEST_F(LoadRatioPanelTest, AHeadwayBelow0OrAReductionFactorNotAbove0IsRefused)
{
    struct Case {
        // A null headway leaves the study with one vehicle and a null factor leaves the reduction
        // off, so each case tries one of the two limits and the other cannot interfere.
        const char* headway;   // nullptr: one vehicle
        const char* vehFactor; // nullptr: no reduction factor
        const char* refusal;   // nullptr: the study runs
    };
    // The two limits differ at 0: a headway of 0 is allowed, but a factor of 0 is refused because
    // it would leave no load on the span.
    const Case cases[] = {
        {"-20", nullptr,
         "WARNING! The headway of the second vehicle is -20 m.  A headway cannot be below 0.\r\nEnter a headway of 0 "
         "or more."},
        {"-0.5", nullptr,
         "WARNING! The headway of the second vehicle is -0.5 m.  A headway cannot be below 0.\r\nEnter a headway of "
         "0 or more."},
        {"0", nullptr, nullptr},
        {"20", nullptr, nullptr},
        {nullptr, "0",
         "WARNING! The KV Vehicle Reduction Factor is 0.  A factor of 0 or less would take the vehicle's loads off "
         "the span.\r\nEnter a factor above 0."},
        {nullptr, "-0.9",
         "WARNING! The KV Vehicle Reduction Factor is -0.9.  A factor of 0 or less would take the vehicle's loads "
         "off the span.\r\nEnter a factor above 0."},
        {nullptr, "0.9", nullptr},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.headway ? c.headway : "-") + " / " + (c.vehFactor ? c.vehFactor : "-");
        gCurrentKVV = KV("Twin ten", {10, 10}, {0, 1.2});
        std::filesystem::remove(Temp("LoadRatioResults.txt"));
        ui.Clear();
        LoadRatioPanelModel panel = TenMetresAgainstP100();
        if (c.headway) {
            // The second vehicle stays the same as the first, so nothing has to be picked from the
            // list before the headway is tried.
            panel.SetUseTwoVehicles(true);
            panel.headwayText = c.headway;
        }
        panel.useVehFactor = c.vehFactor != nullptr;
        if (c.vehFactor) panel.vehFactorText = c.vehFactor;
        if (c.refusal) ui.Answer(vbOK);

        EXPECT_EQ(panel.Analyse().has_value(), !c.refusal) << what;
        EXPECT_EQ(std::filesystem::exists(Temp("LoadRatioResults.txt")), !c.refusal) << what;
        if (c.refusal) {
            ASSERT_EQ(ui.Shown().size(), 1u) << what;
            EXPECT_EQ(ui.Shown()[0].text, c.refusal) << what;
            // A refused study must not offer its reports, since no pages were written for them.
            EXPECT_FALSE(panel.reportsEnabled) << what;
        } else {
            EXPECT_TRUE(ui.Shown().empty()) << what;
        }
    }
}

// A box the study takes a number from that holds a text that is not a number as a whole
// is refused naming the box, before anything is written: taken as its leading digits,
// "1O" would be a study of a 1 m span and "O.9" a reduction factor of 0.
TEST_F(LoadRatioPanelTest, ABoxThatIsNotANumberIsRefusedNamingIt)
{
    struct Case {
        const char* caption;
        // Puts the text into the box that the caption names and sets the options that make the
        // study read that box; a bad text in a box that is not in use would not reach the check.
        std::function<void(LoadRatioPanelModel&, const std::string&)> type;
        const char* text;
    };
    // A sound range of 10, 20 and 30 m. It is filled in first and one of its boxes is then
    // overwritten, so the refusal can name just that box.
    const auto range = [](LoadRatioPanelModel& p) {
        p.spanOption = 2;
        p.firstSpanText = "10";
        p.lastSpanText = "30";
        p.incrementText = "10";
    };
    // The texts fail in different ways: a letter O for a zero, a letter in the middle, a decimal
    // comma and a unit after the number. Each but "O.9" begins with digits that a lenient reading
    // would accept, such as 17 from "17m".
    const Case cases[] = {
        {"Span length  (m):", [](LoadRatioPanelModel& p, const std::string& t) { p.singleSpanText = t; }, "1O"},
        {"First span length:",
         [&](LoadRatioPanelModel& p, const std::string& t) {
             range(p);
             p.firstSpanText = t;
         },
         "1x3"},
        {"Last span length:",
         [&](LoadRatioPanelModel& p, const std::string& t) {
             range(p);
             p.lastSpanText = t;
         },
         "3O"},
        {"Span increment:",
         [&](LoadRatioPanelModel& p, const std::string& t) {
             range(p);
             p.incrementText = t;
         },
         "5,0"},
        {"Headway of second vehicle (m)",
         [](LoadRatioPanelModel& p, const std::string& t) {
             p.SetUseTwoVehicles(true);
             p.headwayText = t;
         },
         "17m"},
        {"KV Vehicle Reduction Factor",
         [](LoadRatioPanelModel& p, const std::string& t) {
             p.useVehFactor = true;
             p.vehFactorText = t;
         },
         "O.9"},
    };
    for (const Case& c : cases) {
        gCurrentKVV = KV("Twin ten", {10, 10}, {0, 1.2});
        std::filesystem::remove(Temp("LoadRatioResults.txt"));
        ui.Clear();
        LoadRatioPanelModel panel = TenMetresAgainstP100();
        c.type(panel, c.text);
        ui.Answer(vbOK);
        EXPECT_FALSE(panel.Analyse().has_value()) << c.caption;
        EXPECT_FALSE(panel.mAnalysed) << c.caption;
        EXPECT_FALSE(std::filesystem::exists(Temp("LoadRatioResults.txt"))) << c.caption;
        // Comparing the whole list of messages also proves that there was a single box, so the bad
        // text is not reported a second time by a later check.
        EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"WARNING!  The value \"" + std::string(c.text) +
                                                              "\" of \"" + c.caption + "\" is not a number."})
            << c.caption;
    }

    ui.Clear();
    LoadRatioPanelModel panel = TenMetresAgainstP100();
    ui.Answer(vbOK);
    EXPECT_FALSE(panel.CalculateAdHocRatios("1O").has_value());
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"ERROR! The span length \"1O\" is not a number."});
    // The refused ad-hoc span has not replaced the 10 typed in the single-span box.
    EXPECT_EQ(panel.singleSpanText, "10");

    // This check returns its message instead of showing a box, and an empty text means that the
    // options are sound. The last call is the sound set that the first two spoil in one place
    // each.
    EXPECT_EQ(ContBeamOptionsProblem({"1", "0", "2O", false}, 2),
              "WARNING!  The value \"2O\" of \"Number of vehicle movement increments\" is not a number.");
    EXPECT_EQ(ContBeamOptionsProblem({"l", "0", "20", false}, 2),
              "WARNING!  The value \"l\" of \"Axle number 'n'\" is not a number.");
    EXPECT_EQ(ContBeamOptionsProblem({"1", "0", "20", false}, 2), "");
}

// Spans come from the standard-span file here, so unusable entries are skipped instead of stopping
// the study. Just when none is left is the study refused, with the file named.
TEST_F(LoadRatioPanelTest, StandardSpansOfZeroOrLessAreLeftOut)
{
    // The Kavari vehicle, 98 kN axles 1.2 m apart, against P100's 100 kN axle: on 5 m
    // 98 x 2.25 x 4.3 / 5 = 189.63 and 98 + 98 x 3.8 / 5 = 172.48 against 125 and 100; on
    // 10 m 432.18 and 184.24 against 250 and 100.
    const std::vector<std::string> rows = {"5.000, 189.6, 172.5, 1.52, 1.72", "10.000, 432.2, 184.2, 1.73, 1.84"};
    // The first list ends in a comma, which leaves an empty entry, and the second holds 0 and -2.
    // Both must come down to spans of 5 and 10 m and give the same two rows.
    for (const char* spans : {"5,10,", "5, 0, -2, 10"}) {
        test::WriteLines(Db("LoadRatio Standard Spans.txt"), {"\"LOADRATIO\"", "\"" + std::string(spans) + "\""});
        LoadRatioPanelModel panel = Loaded();
        panel.vehicles = {"P100 - a"};
        panel.envelopes.clear();
        ui.Clear();
        const std::optional<SimpleStudyResult> r = panel.Analyse();
        ASSERT_TRUE(r && r->completed) << spans;
        EXPECT_TRUE(ui.Shown().empty()) << spans;
        std::vector<std::string> spanRows;
        // Lines that begin with a minus sign are collected too, so a span of -2 that slipped
        // through would show up as an extra row. The cast is needed because isdigit is undefined
        // for a negative char.
        for (const std::string& line : ReadAllLines(Temp("LoadRatioResults.txt")))
            if (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '-'))
                spanRows.push_back(line);
        EXPECT_EQ(spanRows, rows) << spans;
    }

    // A file with no span above 0: a box naming it, and nothing written.
    for (const char* spans : {"0,", "-5, 0"}) {
        // The entries are 0 and an empty one in the first list, -5 and 0 in the second, so nothing
        // is left to study.
        test::WriteLines(Db("LoadRatio Standard Spans.txt"), {"\"LOADRATIO\"", "\"" + std::string(spans) + "\""});
        // Files left by the two studies above would hide a refusal that still wrote something, so
        // they are removed first.
        for (const char* name : {"LoadRatioResults.txt", "VehicleRatios.html", "EnvelopeRatios.html"})
            std::filesystem::remove(Temp(name));
        LoadRatioPanelModel panel = Loaded();
        ui.Clear();
        launcher.launches.clear();
        ui.Answer(vbOK);
        const std::optional<SimpleStudyResult> r = panel.Analyse();
        // Accepts either no result at all or one that is not completed; what matters here is that
        // the study did not finish.
        EXPECT_FALSE(r && r->completed) << spans;
        ASSERT_EQ(ui.Shown().size(), 1u) << spans;
        EXPECT_EQ(ui.Shown()[0].text, "ERROR!\r\nThe file " + Db("LoadRatio Standard Spans.txt").string() +
                                          " holds no span length greater than 0!\r\nNo ratios have been calculated.")
            << spans;
        for (const char* name : {"LoadRatioResults.txt", "VehicleRatios.html", "EnvelopeRatios.html"})
            EXPECT_FALSE(std::filesystem::exists(Temp(name))) << spans << " " << name;
        EXPECT_TRUE(launcher.launches.empty()) << spans;
    }
}

// The lines of the results file that begin with a span.
std::vector<std::string> SpanRows(const std::filesystem::path& results)
{
    // The rows keep the order of the file, so a caller may take back() as the row of the last span
    // studied.
    std::vector<std::string> rows;
    for (const std::string& line : ReadAllLines(results))
        if (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '-'))
            rows.push_back(line);
    return rows;
}

TEST_F(LoadRatioPanelTest, SpansTooLongToComputeAreRefusedBeforeAnythingIsWritten)
{
    // Spans of 1e160 m overflowed the moments (printed 0.0, ratios -0.00); no bridge
    // has a span of 10 km, so longer ones are refused where they are typed.
    enum Place { kSingle, kRangeLast, kAdHoc };
    // Indexed by Place, so these texts must stay in the order of the enumeration: single span, end
    // of the range, ad-hoc span.
    const std::string refusals[] = {"The span length must not be longer than 10000 m!",
                                    "The last span length must not be longer than 10000 m!",
                                    "ERROR! The span length must not be longer than 10000 m."};
    struct Case {
        Place place;
        const char* text;
        bool refused;
    };
    std::vector<Case> cases;
    for (const Place place : {kSingle, kRangeLast, kAdHoc}) {
        // 1e400 is beyond the largest double, about 1.8e308, and must still be told as too long
        // rather than as no number. 10000.001 and 10000 mark the limit from both sides: the limit
        // itself is studied.
        for (const char* text : {"1e160", "1e308", "1e400", "10000.001"}) cases.push_back({place, text, true});
        cases.push_back({place, "10000", false});
    }
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.place) + " \"" + c.text + "\"";
        for (const char* name : {"LoadRatioResults.txt", "VehicleRatios.html", "EnvelopeRatios.html"})
            std::filesystem::remove(Temp(name));
        ui.Clear();
        launcher.launches.clear();
        LoadRatioPanelModel panel = Loaded();
        panel.vehicles = {"P100 - a"};
        panel.envelopes.clear();
        panel.singleSpanText = "12";
        if (c.refused) ui.Answer(vbOK);

        if (c.place == kAdHoc) {
            const std::optional<AdHocDisplay> d = panel.CalculateAdHocRatios(c.text);
            ASSERT_EQ(d.has_value(), !c.refused) << what;
            if (d) {
                // 98 kN axles 1.2 m apart at 5000 m: 98 x 2500 + 98 x 4998.8 x 5000 / 10000
                // and 98 + 98 x 9998.8 / 10000, against P100's 250000 and 100.
                EXPECT_EQ(d->kvMoment, "489941.2") << what;
                EXPECT_EQ(d->kvShear, "196.0") << what;
                EXPECT_EQ(d->columns[0].momentRatio, "1.96") << what;
                EXPECT_EQ(d->columns[0].shearRatio, "1.96") << what;
            }
            EXPECT_EQ(panel.singleSpanText, "12") << what;
            // The panel still stands on the standard spans and the ad-hoc flag is down again,
            // after a refusal as well as after a result.
            EXPECT_EQ(panel.spanOption, 1) << what;
            EXPECT_FALSE(gAdHocRatios) << what;
        } else {
            panel.spanOption = c.place == kSingle ? 3 : 2;
            (c.place == kSingle ? panel.singleSpanText : panel.lastSpanText) = c.text;
            // With a first span of 5 and steps of 5000 the range reaches 5 and 5005 and would then
            // pass the end, yet the last row expected is 10000 m: the end of the range is studied
            // even when no step lands on it.
            panel.firstSpanText = "5";
            panel.incrementText = "5000";
            const std::optional<SimpleStudyResult> r = panel.Analyse();
            ASSERT_EQ(r.has_value(), !c.refused) << what;
            EXPECT_EQ(panel.mAnalysed, !c.refused) << what;
            if (r) {
                ASSERT_TRUE(r->completed) << what;
                const std::vector<std::string> rows = SpanRows(Temp("LoadRatioResults.txt"));
                ASSERT_FALSE(rows.empty()) << what;
                EXPECT_EQ(rows.back(), "10000.000, 489941.2, 196.0, 1.96, 1.96") << what;
            }
        }
        if (c.refused) {
            ASSERT_EQ(ui.Shown().size(), 1u) << what;
            // An end of 1e160 in steps of 5000 would also hold far more than 32767 spans. The text
            // expected shows that the length is checked before the number of spans.
            EXPECT_EQ(ui.Shown()[0].text, refusals[c.place]) << what;
            EXPECT_EQ(ui.Shown()[0].title, kProgramTitle) << what;
            for (const char* name : {"LoadRatioResults.txt", "VehicleRatios.html", "EnvelopeRatios.html"})
                EXPECT_FALSE(std::filesystem::exists(Temp(name))) << what << " " << name;
            EXPECT_TRUE(launcher.launches.empty()) << what;
        } else {
            EXPECT_TRUE(ui.Shown().empty()) << what;
        }
    }
}

TEST_F(LoadRatioPanelTest, AStandardSpanTooLongToComputeIsRefusedNamingTheFile)
{
    // The span that is too long stands last in one list and first in the other, so its place makes
    // no difference; the sound spans beside it are not studied on their own.
    for (const char* spans : {"5, 1e160", "1e308, 10"}) {
        test::WriteLines(Db("LoadRatio Standard Spans.txt"), {"\"LOADRATIO\"", "\"" + std::string(spans) + "\""});
        LoadRatioPanelModel panel = Loaded();
        panel.vehicles = {"P100 - a"};
        ui.Clear();
        ui.Answer(vbOK);
        const std::optional<SimpleStudyResult> r = panel.Analyse();
        EXPECT_FALSE(r && r->completed) << spans;
        ASSERT_EQ(ui.Shown().size(), 1u) << spans;
        const std::string& box = ui.Shown()[0].text;
        // Finding the text at position 0, with the search limited to 0, tests that the box begins
        // with it. The text stops after the first digit of the span, so how such a large number is
        // written out is left open.
        EXPECT_EQ(
            box.rfind("ERROR!\r\nThe file " + Db("LoadRatio Standard Spans.txt").string() + " holds the span length 1",
                      0),
            0u)
            << box;
        EXPECT_NE(box.find(" m: no span longer than 10000 m can be analysed.\r\nNo ratios have been calculated."),
                  std::string::npos)
            << box;
        EXPECT_FALSE(std::filesystem::exists(Temp("LoadRatioResults.txt"))) << spans;
    }
}

TEST_F(LoadRatioPanelTest, AnEnvelopeWithNoStandardSpanToInterpolateIsTold)
{
    // 98 kN axles 1.2 m apart on 20 m: 98 x 10 x 18.8 / 20 = 921.2 and 98 + 98 x 18.8 / 20 =
    // 190.12; P100 500 and 100.
    LoadRatioPanelModel panel = Loaded();
    panel.vehicles = {"P100 - a"};
    panel.envelopes = {"ENV1 - Test"};
    panel.spanOption = 3;
    panel.singleSpanText = "20";

    // The single span of 20 m does not come from this file. The envelope still needs the standard
    // spans to be interpolated, so the study completes and loses just the envelope's ratios.
    test::WriteLines(Db("LoadRatio Standard Spans.txt"), {"\"LOADRATIO\"", "\"0,\""});
    ui.Answer(vbOK);
    std::optional<SimpleStudyResult> r = panel.Analyse();
    ASSERT_TRUE(r && r->completed);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text,
              "WARNING!  The design envelope file " + Db("Design Vehicle Envelopes-ENV1.txt").string() +
                  " cannot be interpolated: the file " + Db("LoadRatio Standard Spans.txt").string() +
                  " holds no standard span length greater than 0. Its spans have no ratios.");
    // The ratios of P100 are there and the envelope's two fields are kept but empty, so the
    // columns still line up with the heading.
    EXPECT_EQ(SpanRows(Temp("LoadRatioResults.txt")),
              (std::vector<std::string>{"20.000, 921.2, 190.1, 1.84, 1.90, , "}));

    // The control: spans 5 to 20 with the standard spans in place, the envelope's own
    // 1000 kN.m and 200 kN at 20 m.
    test::WriteLines(Db("LoadRatio Standard Spans.txt"), {"\"LOADRATIO\"", "\"5, 10, 15, 20\""});
    panel.spanOption = 2;
    panel.firstSpanText = "5";
    panel.lastSpanText = "20";
    panel.incrementText = "5";
    ui.Clear();
    r = panel.Analyse();
    ASSERT_TRUE(r && r->completed);
    EXPECT_TRUE(ui.Shown().empty());
    ASSERT_EQ(r->desMoment.size(), 4u);
    // Index 3 is 20 m in the range 5, 10, 15, 20, and column 1 is the envelope, which follows
    // P100. The ratios are 921.2 / 1000 = 0.92 and 190.12 / 200 = 0.95.
    EXPECT_EQ(*r->desMoment[3][1], 1000);
    EXPECT_EQ(SpanRows(Temp("LoadRatioResults.txt")).back(), "20.000, 921.2, 190.1, 1.84, 1.90, 0.92, 0.95");
}

TEST_F(LoadRatioPanelTest, DamagedEnvelopeRowsGiveNoFigureOverAUserRange)
{
    // 98 kN axles 1.2 m apart, the leading one on the section at f L, the other behind it:
    // M = 98 f (2 L - 2 f L - 1.2), largest at f = 0.45 (48.51 L - 52.92) up to 12 m and at
    // f = 0.5 (49 L - 58.8) from there; V = 196 - 117.6 / L. The envelope's rows 5, 10, 15, 20 m: 100/50, 300/100,
    // 600/150, 1000/200, its lines through them at 7, 12, 17, 22 and 25 m below; 22 and 25 m lie on the line through
    // the 15 and 20 m rows, 7 m on the one through 5 and 10 m.
    const double spans[] = {7, 12, 17, 22, 25};
    // The envelope's values read off its lines at these spans. At 7 m the moment is 100 + 2/5 x
    // 200 = 180 and the shear 50 + 2/5 x 50 = 70; at 25 m the last line carried on gives 1400 and
    // 250.
    const double moments[] = {180, 420, 760, 1160, 1400}, shears[] = {70, 120, 170, 220, 250};
    // The two rows, counted from 1, that the line at each span runs through. A span loses its
    // figures when either row is damaged: without row 4 the spans 17, 22 and 25 m go, without row
    // 3 also 12 m, and without row 2 just 7 and 12 m.
    const std::vector<int> rowsUsed[] = {{1, 2}, {2, 3}, {3, 4}, {3, 4}, {3, 4}};
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> damaged; // row (1-based) and its line
    };
    const Case cases[] = {
        {"a row cut short", {{4, "20, 1000"}}},
        {"a moment typed with letters O", {{2, "10, 3OO.O, 100, \" \""}}},
        {"a moment abc", {{3, "15, abc, 150, \" \""}}},
        {"all three", {{2, "10, 3OO.O, 100, \" \""}, {3, "15, abc, 150, \" \""}, {4, "20, 1000"}}},
        {"the control", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = {"\"ENV1\",\"Test\"",   "\"heading\"",         "5, 100, 50, \" \"",
                                          "10, 300, 100, \" \"", "15, 600, 150, \" \"", "20, 1000, 200, \" \""};
        // Two heading lines come first and the vector counts from 0, so row 4 is element 5.
        for (const auto& [row, line] : c.damaged) lines[row + 1] = line;
        test::WriteLines(Db("Design Vehicle Envelopes-ENV1.txt"), lines);
        LoadRatioPanelModel panel = Loaded();
        // A study may run against envelopes alone. With no vehicles listed, the envelope is column
        // 0 of the ratios.
        panel.vehicles.clear();
        panel.envelopes = {"ENV1 - Test"};
        panel.spanOption = 2;
        panel.firstSpanText = "7";
        panel.lastSpanText = "25";
        panel.incrementText = "5";
        ui.Clear();
        if (!c.damaged.empty()) ui.Answer(vbOK);
        const std::optional<SimpleStudyResult> r = panel.Analyse();
        ASSERT_TRUE(r && r->completed) << c.what;
        // Steps of 5 from 7 reach 22, and the end of 25 is added after it although the step is
        // shorter.
        ASSERT_EQ(r->spans, (std::vector<double>{7, 12, 17, 22, 25})) << c.what;
        int figures = 0;
        for (size_t i = 0; i < 5; ++i) {
            bool damaged = false;
            for (const auto& d : c.damaged)
                damaged = damaged || std::count(rowsUsed[i].begin(), rowsUsed[i].end(), d.first) > 0;
            const double L = spans[i];
            if (damaged) {
                // Both ratios have to be missing even if just the moment was damaged: a row that
                // cannot be read as a whole gives neither figure.
                EXPECT_FALSE(r->momentRatio[i][0]) << c.what << " at " << L;
                EXPECT_FALSE(r->shearRatio[i][0]) << c.what << " at " << L;
                continue;
            }
            ASSERT_TRUE(r->momentRatio[i][0] && r->shearRatio[i][0]) << c.what << " at " << L;
            // The two expressions meet at 12 m, where 0.49 L = 5.88, so the larger one is right on
            // both sides. At 7 m the first gives 286.65 kN.m, a ratio of 1.5925 over 180.
            const double M = std::max(48.51 * L - 52.92, 49 * L - 58.8);
            EXPECT_NEAR(*r->momentRatio[i][0], M / moments[i], 1e-12) << c.what << " at " << L;
            EXPECT_NEAR(*r->shearRatio[i][0], (196 - 117.6 / L) / shears[i], 1e-12) << c.what << " at " << L;
            figures += 2;
        }
        if (c.damaged.empty()) {
            // Five spans with two ratios each. The count proves that the undamaged file really had
            // every figure checked and none skipped as damaged.
            EXPECT_EQ(figures, 10);
            EXPECT_TRUE(ui.Shown().empty());
            continue;
        }
        ASSERT_EQ(ui.Shown().size(), 1u) << c.what;
        for (const auto& d : c.damaged)
            EXPECT_NE(ui.Shown()[0].text.find("line " + std::to_string(d.first + 2) + " (\"" + d.second + "\")"),
                      std::string::npos)
                << c.what << "\n"
                << ui.Shown()[0].text;
    }
}

// Each case first makes a full set of results, workbook included, and then ends the next study
// with a box. Nothing of the first study may be left to open or export, or it could be taken for
// the outcome of the second.
TEST_F(LoadRatioPanelTest, AStudyEndedByABoxLeavesNoEarlierResultsOnOffer)
{
    struct Case {
        const char* what;
        std::function<void(LoadRatioPanelModel&)> refuse; // shows one box
        // True unless a case says otherwise. The ad-hoc calculation does not ask about the open
        // spreadsheet, so its case shows one box instead of two.
        bool asksFirst = true;                            // the spreadsheet question comes first ("Analyse" only)
    };
    const Case cases[] = {
        {"no standard span above 0",
         [&](LoadRatioPanelModel& p) {
             test::WriteLines(Db("LoadRatio Standard Spans.txt"), {"\"LOADRATIO\"", "\"0,\""});
             p.spanOption = 1;
             // A problem with the standard-span file gives a result that is not completed, so it
             // can be dereferenced here. The cases refused on what was typed or chosen give no
             // result at all.
             EXPECT_FALSE(p.Analyse()->completed);
         }},
        {"no standard-span file",
         [&](LoadRatioPanelModel& p) {
             std::filesystem::remove(Db("LoadRatio Standard Spans.txt"));
             EXPECT_FALSE(p.Analyse()->completed);
         }},
        {"a single span of 1e160",
         [](LoadRatioPanelModel& p) {
             p.spanOption = 3;
             p.singleSpanText = "1e160";
             EXPECT_FALSE(p.Analyse());
         }},
        {"no comparison vehicle",
         [](LoadRatioPanelModel& p) {
             p.vehicles.clear();
             EXPECT_FALSE(p.Analyse());
         }},
        {"an ad-hoc span of 1e308", [](LoadRatioPanelModel& p) { EXPECT_FALSE(p.CalculateAdHocRatios("1e308")); },
         false},
    };
    for (const Case& c : cases) {
        // The first two cases spoil or remove this file, so it is written again at the start of
        // each round and once more before the ad-hoc span further down.
        test::WriteLines(Db("LoadRatio Standard Spans.txt"), {"\"LOADRATIO\"", "\"5, 10, 15, 20\""});
        LoadRatioPanelModel panel = TenMetresAgainstP100();
        ui.Clear();
        ASSERT_TRUE(panel.Analyse()) << c.what;
        EXPECT_TRUE(panel.reportsEnabled) << c.what;
        panel.ExportToExcel();
        EXPECT_TRUE(panel.mExported) << c.what;

        // The order of the replies matters: Yes answers the question about the exported
        // spreadsheet, and OK then closes the refusal. With No the study would not get as far as
        // the refusal.
        if (c.asksFirst) ui.Answer(vbYes); // the spreadsheet may hold the results: go on
        ui.Answer(vbOK);
        c.refuse(panel);
        EXPECT_EQ(ui.Shown().size(), c.asksFirst ? 2u : 1u) << c.what;
        EXPECT_FALSE(panel.reportsEnabled) << c.what;
        for (const char* name :
             {"LoadRatioResults.txt", "LoadRatioResults.xlsx", "VehicleRatios.html", "EnvelopeRatios.html"})
            EXPECT_FALSE(std::filesystem::exists(Temp(name))) << c.what << " " << name;
        launcher.launches.clear();
        // With the results gone, both calls must do nothing at all, neither opening a file that no
        // longer exists nor showing a box for it.
        panel.DisplayReports();
        panel.ExportToExcel();
        EXPECT_TRUE(launcher.launches.empty()) << c.what;

        // An ad-hoc span then worked out writes no pages or results: it offers none.
        test::WriteLines(Db("LoadRatio Standard Spans.txt"), {"\"LOADRATIO\"", "\"5, 10, 15, 20\""});
        // One of the cases emptied this list, and without a vehicle the ad-hoc span would be
        // refused too.
        panel.vehicles = {"P100 - a"};
        ASSERT_TRUE(panel.CalculateAdHocRatios("12.5")) << c.what;
        EXPECT_FALSE(panel.reportsEnabled) << c.what;
    }

    // A study that completes offers its own results again.
    LoadRatioPanelModel panel = Loaded();
    panel.vehicles = {"P100 - a"};
    panel.envelopes.clear();
    panel.spanOption = 3;
    panel.singleSpanText = "1e160";
    ui.Clear();
    ui.Answer(vbOK);
    EXPECT_FALSE(panel.Analyse());
    panel.singleSpanText = "10";
    ASSERT_TRUE(panel.Analyse());
    EXPECT_TRUE(panel.reportsEnabled);
    EXPECT_EQ(SpanRows(Temp("LoadRatioResults.txt")), (std::vector<std::string>{"10.000, 432.2, 184.2, 1.73, 1.84"}));
}

// The second vehicle is the panel's own: the list's pick never enters the job, a second
// press keeps the vehicle named until the list answers, Cancel in the list changes nothing,
// and without a vehicle picked the study is refused rather than run with the job's vehicle
// twice.
TEST_F(LoadRatioPanelTest, TheSecondVehicleIsThePanelsAndNeverTheJobs)
{
    // A copy taken before anything happens. The global vehicle is compared with it after the pick,
    // after each run and after Close.
    const KVVehicle job = gCurrentKVV;
    const KVVehicle v2 = KV("V2", {5}, {0});
    const KVVehicle v3 = KV("V3", {8}, {0});
    LoadRatioPanelModel panel = Loaded();
    panel.vehicles = {"P100 - a"};
    panel.envelopes.clear();
    panel.spanOption = 3;
    panel.singleSpanText = "10";
    panel.SetUseTwoVehicles(true);
    EXPECT_TRUE(panel.secondSameVisible);
    panel.UntickSecondSameAsFirst();
    EXPECT_TRUE(panel.secondVehicleVisible);

    // Nothing picked yet (the list cancelled): refused, whichever vehicle the job holds.
    panel.GetSecondVehicle();
    // While this is set, the panel is waiting for the list's reply. It must be ended by one of the
    // two replies, an accepted vehicle or a closed list.
    EXPECT_TRUE(panel.mAwaitingSecondVehicle);
    panel.SecondVehicleListClosed();
    ui.Answer(vbOK);
    EXPECT_FALSE(panel.Analyse());
    EXPECT_EQ(ui.Shown().back().text, "A second comparison vehicle has not been entered!");

    panel.GetSecondVehicle();
    panel.TakeSecondVehicle(v2); // the list's OK
    EXPECT_FALSE(panel.mAwaitingSecondVehicle);
    EXPECT_EQ(panel.secondVehicleTitle, "V2");
    EXPECT_EQ(gCurrentKVV, job);
    // A second press, then Cancel in the list: V2 is still the one named and studied.
    panel.GetSecondVehicle();
    panel.SecondVehicleListClosed();
    // One for each press so far: the one cancelled with nothing picked, the one that took V2, and
    // the one cancelled after it.
    EXPECT_EQ(vehicleList.shown, 3);
    // Run twice because a study that used up the pick, or exchanged it with the job's vehicle,
    // would go wrong on the second run and not on the first.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(panel.Analyse());
        EXPECT_EQ(gCurrentKVV, job);
        EXPECT_EQ(gJobID.KVVDescription, "Twin ten");
        EXPECT_EQ(panel.StudyInput().secondVehicle, v2);
        // The second line of the results names both vehicles. The headway of 17 m is the one the
        // panel starts with, since the test never sets it.
        EXPECT_EQ(ReadAllLines(Temp("LoadRatioResults.txt"))[1], "\"Twin ten and V2 at headway of 17 m\"");
    }
    panel.GetSecondVehicle();
    panel.TakeSecondVehicle(v3);
    ASSERT_TRUE(panel.Analyse());
    EXPECT_EQ(ReadAllLines(Temp("LoadRatioResults.txt"))[1], "\"Twin ten and V3 at headway of 17 m\"");

    panel.Close();
    EXPECT_EQ(gCurrentKVV, job);
    EXPECT_EQ(jobForm.updates, 0); // nothing of the job to put back
}

// An ad-hoc span goes through the same calculation but must give back the option and the single
// span, and it writes no pages. What it does change is the DLA value and the first span that Close
// saves.
TEST_F(LoadRatioPanelTest, AdHocSpansLeaveThePanelAsItWasButForTheRangeStart)
{
    LoadRatioPanelModel panel = Loaded();
    panel.vehicles = {"P100 - a", "TWIN - b"};
    panel.envelopes.clear();
    panel.includeDLA = true;
    panel.spanOption = 2;
    panel.firstSpanText = "5";
    panel.lastSpanText = "30";
    panel.incrementText = "10";
    panel.singleSpanText = "12";

    ui.Answer(vbOK);
    EXPECT_FALSE(panel.CalculateAdHocRatios("abc"));
    EXPECT_EQ(ui.Shown().back().text, "ERROR! The span length \"abc\" is not a number.");

    const std::optional<AdHocDisplay> d = panel.CalculateAdHocRatios("10");
    ASSERT_TRUE(d);
    // With DLA the vehicle's 432.18 kN.m is taken 1.2 times, giving 518.6, and P100's 250 is taken
    // 1.3 times, giving 325. The ratio is therefore 1.60 and not the 1.73 found without DLA.
    EXPECT_EQ(d->kvMoment, "518.6");
    EXPECT_EQ(d->columns[0].name, "P100 (5)");
    EXPECT_EQ(d->columns[0].momentRatio, "1.60");
    EXPECT_EQ(d->columns[1].shearRatio, "1.18");
    EXPECT_EQ(*d->kvLabel, "KV VEH (1)");
    EXPECT_FALSE(gAdHocRatios);
    EXPECT_EQ(panel.spanOption, 2);
    EXPECT_EQ(panel.singleSpanText, "12");
    EXPECT_FALSE(std::filesystem::exists(Temp("VehicleRatios.html")));
    EXPECT_TRUE(launcher.launches.empty());
    // The global keeps its value after the calculation, which is why the fixture clears it before
    // and after each test.
    EXPECT_DOUBLE_EQ(gLRDesVehDLA, 1.3);

    // 12.5 m: the Kavari vehicle 98 x 6.25 x 11.3 / 12.5 = 553.7 and 98 + 98 x 11.3 / 12.5 =
    // 186.592, times 1.2; P100 312.5 and 100, TWIN 282.5 + 195.3125 and 95.2 + 62.5, times 1.3.
    const std::optional<AdHocDisplay> d12 = panel.CalculateAdHocRatios("12.5");
    ASSERT_TRUE(d12);
    EXPECT_EQ(d12->kvMoment, "664.4");
    EXPECT_EQ(d12->kvShear, "223.9");
    ASSERT_EQ(d12->columns.size(), 2u);
    // 664.44 / (312.5 x 1.3) = 1.64 and 223.91 / (100 x 1.3) = 1.72; for TWIN, 664.44 / (477.8125
    // x 1.3) = 1.07 and 223.91 / (157.7 x 1.3) = 1.09.
    EXPECT_EQ(d12->columns[0].momentRatio, "1.64");
    EXPECT_EQ(d12->columns[0].shearRatio, "1.72");
    EXPECT_EQ(d12->columns[1].momentRatio, "1.07");
    EXPECT_EQ(d12->columns[1].shearRatio, "1.09");

    // The later Close keeps the ad-hoc span as the range's first span.
    panel.Close();
    const std::vector<std::string> lines = ReadAllLines(Temp("LoadRatio Settings.txt"));
    // The last span and the increment are written as 0 although 30 and 10 stand in the boxes, as
    // no study of that range was run. The ad-hoc calculation alone is enough for Close to write
    // the settings.
    EXPECT_EQ(lines.back(), " 12.5 " + std::string(8, ' ') + " 0 " + std::string(11, ' ') + " 0 ");
}

TEST_F(LoadRatioPanelTest, CloseWritesTheSettingsOfEachModeOnlyAfterARun)
{
    // A panel that is opened and closed without a run writes nothing, so the settings of an
    // earlier run would not be replaced by untouched defaults.
    LoadRatioPanelModel unused = Loaded();
    unused.Close();
    EXPECT_FALSE(std::filesystem::exists(Temp("LoadRatio Settings.txt")));

    LoadRatioPanelModel panel = Loaded();
    panel.spanOption = 3;
    panel.singleSpanText = "12.5";
    ASSERT_TRUE(panel.Analyse());
    panel.Close();
    std::vector<std::string> lines = ReadAllLines(Temp("LoadRatio Settings.txt"));
    // The whole file is compared because the next opening reads it back by its layout. In the
    // single-span mode the option is followed by one heading and one number.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "\"LOADRATIO Module: User Defined Settings\"", "\"Standard Design Vehicles\"",
                         "\"P100 - Single axle  [DLA Type = ]\"", "\"T44 - T44 truck  [DLA Type = NAASRA]\"",
                         "\"Standard Vehicle Envelopes\"", "\"ENV1 - Test\"", "\"Use Reduced Axle Width Option (=1)\"",
                         "\"1\"", "\"Span Range (1=Standard  2=Range  3=Single)\"", " 3 ",
                         "\"Single Span Length Only (m)\"", " 12.5 "}));

    // Loading again between the modes checks that what was written for option 3 can be read,
    // before the file is replaced by that of option 1.
    panel = Loaded();
    EXPECT_EQ(panel.spanOption, 3);
    EXPECT_EQ(panel.singleSpanText, "12.5");
    panel.spanOption = 1;
    ASSERT_TRUE(panel.Analyse());
    panel.Close();
    lines = ReadAllLines(Temp("LoadRatio Settings.txt"));
    // In the standard mode the end of the file is the option, a heading and the list of spans in
    // quotes. The lines before them have the same layout as in the single-span mode.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{" 1 ", "\"Standard Span Lengths (m)\"", "\"5, 10, 15, 20\""}));
}

TEST_F(LoadRatioPanelTest, ExportWritesTheWorkbookAndOpensIt)
{
    LoadRatioPanelModel panel = Loaded();
    // Without a study the export does nothing and shows no box; no reply is queued for one.
    panel.ExportToExcel(); // nothing to export yet
    EXPECT_TRUE(launcher.launches.empty());
    panel.spanOption = 3;
    panel.singleSpanText = "10";
    ASSERT_TRUE(panel.Analyse());
    // Whatever the study itself opened is dropped here, so the count below belongs to the export
    // alone.
    launcher.launches.clear();
    panel.ExportToExcel();
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0], (std::vector<std::string>{"xdg-open", Temp("LoadRatioResults.xlsx").string()}));
    EXPECT_TRUE(panel.mExported);
    const test::XlsxReader book(Temp("LoadRatioResults.xlsx"));
    EXPECT_EQ(book.Cell("A1").text, "ORVEX: Load Ratio Module");
    // Row 11 holds span 10 m: P100's ratios 432.18 / 250 and 184.24 / 100.
    EXPECT_EQ(book.Cell("A11").format, "0.000");
    EXPECT_EQ(std::stod(book.Cell("A11").text), 10);
    // The workbook carries the rounded ratios of the results file: 432.18 / 250 is 1.72872, and
    // the cell holds 1.73. P100's pair is in D and E, after the span and the vehicle's own two
    // columns.
    EXPECT_EQ(std::stod(book.Cell("D11").text), 1.73);
    EXPECT_EQ(std::stod(book.Cell("E11").text), 1.84);

    // A second run after the export asks first; No leaves everything as it was.
    ui.Answer(vbNo);
    // No gives no result and removes nothing, so the export further down still has results to work
    // with.
    EXPECT_FALSE(panel.Analyse());
    EXPECT_EQ(ui.Shown().back().style, vbYesNo + vbExclamation);

    // The viewer now fails to start, which the export must report instead of passing over. Only
    // the beginning of the text is compared.
    launcher.succeed = false;
    ui.Answer(vbOK);
    panel.ExportToExcel();
    EXPECT_EQ(ui.Shown().back().text.rfind("The program \"xdg-open\" could not show the file\r\n", 0), 0u);
}

TEST_F(LoadRatioPanelTest, ADesignVehicleNamedWithACommaKeepsOneHeadingOverItsColumns)
{
    // QR and "Q, R": one 100 kN axle each, so at 10 m M = 100 x 10 / 4 = 250 and V = 100;
    // the Kavari vehicle's 432.18 and 184.24 give 1.73 and 1.84, and ENV1's 300 and 100
    // give 1.44 and 1.84 beside them.
    for (const std::string name : {"QR", "Q, R"}) {
        SCOPED_TRACE(name);
        // The rows are added to the files as they stand, so the names already there keep working.
        // In the second round QR and "Q, R" are both present, and the name with the comma must
        // still find its own axle.
        std::string vehicles = test::TempInstall::Read(Db("Design Vehicles.txt"));
        std::string axles = test::TempInstall::Read(Db("Design Vehicles Details.txt"));
        vehicles += "\"" + name + "\",\"One axle  [DLA Type = ]\",\"1\",\"0\"\r\n";
        axles += "\"" + name + "\",\"1\",\"100\",\"0\"\r\n";
        test::TempInstall::Write(Db("Design Vehicles.txt"), vehicles);
        test::TempInstall::Write(Db("Design Vehicles Details.txt"), axles);

        LoadRatioPanelModel panel = Loaded();
        panel.vehicles = {name + " - One axle"};
        panel.envelopes = {"ENV1 - Test"};
        panel.spanOption = 3;
        panel.singleSpanText = "10";
        // The export sets this flag, and a study after an export asks a question first. Kept down
        // here, the study runs without a reply being queued.
        panel.mExported = false;
        ASSERT_TRUE(panel.Analyse());
        panel.ExportToExcel();

        // The results file: a name without a comma as it stands, one with a comma quoted.
        const std::vector<std::string> lines = ReadAllLines(Temp("LoadRatioResults.txt"));
        // The heading is looked up by how it begins instead of by a fixed line number, and the
        // rows of the workbook are counted from it below.
        const auto heading = std::find_if(lines.begin(), lines.end(),
                                          [](const std::string& line) { return line.rfind(" Span,", 0) == 0; });
        ASSERT_NE(heading, lines.end());
        // Split at the commas, the fields are span, KAVARI, VEHICLE, a blank, the name, a blank
        // and ENV1. Without the quotes "Q, R" would make two fields and push ENV1 one column to
        // the right.
        EXPECT_EQ(*heading, " Span, KAVARI, VEHICLE, ," + (name == "QR" ? name : "\"" + name + "\"") + ", ,ENV1");

        // The workbook: each name whole over its own two columns, the figures beneath.
        const test::XlsxReader book(Temp("LoadRatioResults.xlsx"));
        // Row n of the workbook is line n of the results file, and the index counts from 0, hence
        // the + 1. The units follow on the next row, and the figures come two rows after those.
        const std::string top = std::to_string(heading - lines.begin() + 1);
        const std::string units = std::to_string(heading - lines.begin() + 2);
        const std::string figures = std::to_string(heading - lines.begin() + 4);
        // A name stands over the second column of its pair: the vehicle's ratios are in D and E
        // with the name in E, and the envelope's are in F and G with ENV1 in G. H must stay empty,
        // or something was shifted.
        const std::vector<std::pair<std::string, std::string>> columns = {
            {"D", ""}, {"E", name}, {"F", ""}, {"G", "ENV1"}, {"H", ""}};
        for (const auto& [column, text] : columns) EXPECT_EQ(book.Cell(column + top).text, text) << column;
        EXPECT_EQ(book.Cell("E" + units).text, "Shear");
        EXPECT_EQ(book.Cell("G" + units).text, "Shear");
        EXPECT_EQ(std::stod(book.Cell("A" + figures).text), 10);
        EXPECT_EQ(std::stod(book.Cell("D" + figures).text), 1.73);
        EXPECT_EQ(std::stod(book.Cell("E" + figures).text), 1.84);
        // At 10 m the envelope has a row of its own, 300 and 100, so the ratios are 432.18 / 300 =
        // 1.44 and 184.24 / 100 = 1.84.
        EXPECT_EQ(std::stod(book.Cell("F" + figures).text), 1.44);
        EXPECT_EQ(std::stod(book.Cell("G" + figures).text), 1.84);
        EXPECT_EQ(book.Cell("H" + figures).text, "");
    }
}

} // namespace
} // namespace orvex
