// The options form without its window: the settings as its boxes show and store them, the
// checks on leaving a box, the criterion captions, its vehicle list and tables, and the
// saves that only the administrator may make.
#include "vehicles/options.h"

#include "platform/vb_format.h"
#include "store/database_fixture.h"
#include "store/design_vehicles.h"
#include "store/security.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using Texts = std::vector<std::string>;

// Stands in for the job entry form and keeps each text handed to SetWSFText in the order received.
// Tests can then tell a save that passed the overload percentage on from a refused one, which must
// leave the list empty.
class RecordingWSF : public test::RecordingJobForm {
public:
    std::vector<std::string> wsf;
    void SetWSFText(const std::string& text) override { wsf.push_back(text); }
};

// Gives each test a database installation, a known administrator name and settings that pass the
// save checks. It does not grant administrator rights; a test that expects a save to succeed sets
// gIsAdministrator itself.
class Options : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so nothing it does to the shared globals can overwrite the
        // values given below.
        DatabaseTest::SetUp();
        // The form is registered by address and belongs to the fixture, so TearDown must take the
        // registration back before the fixture is destroyed.
        RegisterJobEntryForm(&jobWSF);
        gAdminUserName = "boss";
        gDefaults.workingoverstress = 140;
        gDefaults.M2Label = "10 kph left lane";
        // As the settings reader leaves a file without these keys.
        gDefaults.C1 = 1;
        // C1 and C2 must be above 0 and the increments from 1 to 1000, otherwise SaveSettings
        // refuses. With zeros here, the tests that change some other box and expect a save would
        // fail for the wrong reason.
        gDefaults.C2 = 3;
        gDefaults.W1 = 3;
        gDefaults.NumVehMovementIncs = 50;
        // The settings in use and the saved copy start out equal. A successful save has to bring
        // them together again, while a failed one must leave the saved copy alone.
        gSavedDefaults = gDefaults;
    }
    void TearDown() override
    {
        // Unregistering comes before the base tear-down and before jobWSF goes away, so no later
        // save can call through a dangling pointer.
        RegisterJobEntryForm(nullptr);
        DatabaseTest::TearDown();
    }
    RecordingWSF jobWSF;
};

// Settings go to box texts and back again without the fixture, because both functions work only on
// the objects passed to them. The second half then changes one box at a time and looks at the one
// setting it should reach.
TEST(OptionsMapping, ShownAndStored)
{
    ProgramDefaults d;
    d.Standardlanewidth = 3;
    d.Maxwidth = 4.5;
    d.Maxheight = 5.3;
    d.VehicleReductionFactor = 0.95;
    d.UltimateLimitState = 1.5;
    d.workingoverstress = 140;
    d.NumVehMovementIncs = 20;
    d.M1Label = "Unrestricted speed";
    d.M2Label = "10 kph";
    d.M3Label = "5 kph centre";
    d.WkOverStressLabel = "140% O/L";
    d.Stop = true;
    d.Mandatory = true;
    d.W1 = 2.5;
    d.C1 = 1;
    d.C2 = 0.05;
    d.ProgramFiles = "C:\\Orvex";
    d.TempDir = "/tmp/t";
    d.DataDirectory = "D:\\Data";
    d.HelpFiles = "Help";
    d.Browser = "firefox";
    d.ReportEditor = "gedit";
    // The settings and their boxes are numbered differently: DLA0 is shown in txtDLA1, DLA10 in
    // txtDLA2 and DLA5 in txtDLA3. Keep this pairing in mind when adding a case, since the names
    // alone suggest another one.
    d.DLA0 = 0;
    d.DLA10 = 0.1;
    d.DLA5 = 0.05;
    d.GF1 = 1.7;
    d.GF2 = 1.7;
    d.GF3 = 2.1;
    const OptionsControls c = ShowDefaultsOnForm(d);
    // Numbers below 1 are shown with their leading zero, as 0.95 and 0.05. A form that dropped it
    // would show .95 and fail here.
    EXPECT_EQ(c.txtVehReductionFactor, "0.95");
    EXPECT_EQ(c.txtC2, "0.05");
    EXPECT_EQ(c.txtNumVehMovementIncs, "20");
    EXPECT_EQ(c.txtGF1, " 1.7"); // with the blank for its sign
    EXPECT_EQ(c.txtDLA1, "0");
    EXPECT_TRUE(c.chkStopatrestricted);
    EXPECT_FALSE(c.chkUseDefaultGFs);
    EXPECT_TRUE(c.chkMandatory);
    // The target starts as fresh settings rather than a copy of d, so a value set above and lost
    // on the way through the boxes shows up as a difference. The blank in front of 1.7 must not
    // stop the text from being read as a number.
    ProgramDefaults back;
    ApplyFormToDefaults(c, back);
    EXPECT_EQ(back, d);

    // A case is one edit to the boxes and one question about the result; what names it when the
    // check fails.
    struct Case {
        const char* what;
        std::function<void(OptionsControls&)> change;
        std::function<bool(const ProgramDefaults&)> stored;
    };
    // A minus sign is dropped from allowances and girder factors, so -0.2 is stored as 0.2.
    // Increments are rounded with halves going to the even neighbour: 12.5 gives 12 but 13.5 gives
    // 14. An empty box is stored as 0, unlike a text that is no number, which leaves the setting
    // unchanged.
    const Case cases[] = {
        {"DLA2 -0.2", [](OptionsControls& x) { x.txtDLA2 = "-0.2"; },
         [](const ProgramDefaults& r) { return r.DLA10 == 0.2; }},
        {"GF3 -1.7", [](OptionsControls& x) { x.txtGF3 = "-1.7"; },
         [](const ProgramDefaults& r) { return r.GF3 == 1.7; }},
        {"12.5 increments", [](OptionsControls& x) { x.txtNumVehMovementIncs = "12.5"; },
         [](const ProgramDefaults& r) { return r.NumVehMovementIncs == 12; }},
        {"13.5 increments", [](OptionsControls& x) { x.txtNumVehMovementIncs = "13.5"; },
         [](const ProgramDefaults& r) { return r.NumVehMovementIncs == 14; }},
        // A text that is not a number as a whole keeps the value (OK and the save name it).
        {"no number", [](OptionsControls& x) { x.txtNumVehMovementIncs = "many"; },
         [](const ProgramDefaults& r) { return r.NumVehMovementIncs == 20; }},
        {"leading number", [](OptionsControls& x) { x.txtW1 = " 2.75 m"; },
         [](const ProgramDefaults& r) { return r.W1 == 2.5; }},
        {"blanks around, sign, exponent", [](OptionsControls& x) { x.txtW1 = " +2.75e0 "; },
         [](const ProgramDefaults& r) { return r.W1 == 2.75; }},
        {"empty", [](OptionsControls& x) { x.txtC2 = ""; }, [](const ProgramDefaults& r) { return r.C2 == 0; }},
        {"label trimmed", [](OptionsControls& x) { x.txtM1Label = "  Open  "; },
         [](const ProgramDefaults& r) { return r.M1Label == "Open"; }},
        {"path trimmed", [](OptionsControls& x) { x.txtDatabasefiles = " /data "; },
         [](const ProgramDefaults& r) { return r.DataDirectory == "/data"; }},
        {"tick off", [](OptionsControls& x) { x.chkStopatrestricted = false; },
         [](const ProgramDefaults& r) { return !r.Stop; }},
    };
    for (const Case& k : cases) {
        // Each case works on its own copy of the boxes, so an edit cannot carry over into the next
        // case.
        OptionsControls changed = c;
        k.change(changed);
        // Starting from d makes a kept value visible: after the text "many" the increments must
        // still be the 20 set above, and after " 2.75 m" W1 must still be 2.5.
        ProgramDefaults r = d;
        ApplyFormToDefaults(changed, r);
        EXPECT_TRUE(k.stored(r)) << k.what;
    }
}

TEST(OptionsMapping, CriterionCaptions)
{
    // The label is trimmed before it goes into brackets, so " 10 kph " gives "(10 kph)". A bare
    // speed, or a label that names no speed, gets no further words.
    ProgramDefaults d;
    d.M1Label = " 10 kph ";
    d.M2Label = "Edge lane";
    d.M3Label = "0 kph";
    EXPECT_EQ(CriterionCaptionsOf(d), (CriterionCaptions{"(10 kph)", "(Edge lane)", "(0 kph)"}));
    // In these two labels a speed is followed by a position on the bridge, and the caption gains
    // the words "Travel restricted to". M1Label stays as set above and keeps its short caption.
    d.M2Label = "10 kph left lane";
    d.M3Label = "5 kph down centre";
    EXPECT_EQ(CriterionCaptionsOf(d), (CriterionCaptions{"(10 kph)", "(Travel restricted to 10 kph left lane)",
                                                         "(Travel restricted to 5 kph down centre)"}));
}

// A check returns a message and the text the box is to hold afterwards. An empty message means
// that nothing is shown, and a warning leaves the typed text in place.
TEST(OptionsMapping, LeaveBoxChecks)
{
    const char* const belowOne = "DLA values must be less than 1.";
    struct Case {
        int box;
        const char* text;
        LeaveBoxCheck check;
    };
    // An allowance from 1 up to just below 2 is corrected by taking 1 off: 1.3 becomes 0.3 and
    // 1.99 becomes 0.99. Below 1, the boxes warn above their own limits, 0.5 for the first and 0.3
    // for the second, where the limit itself passes without a message. The third box warns at 0.2,
    // its message naming 0.1.
    const Case cases[] = {
        {1, "1.3", {belowOne, "0.3"}},
        {1, "1", {belowOne, "0"}},
        {1, "1.99", {belowOne, "0.99"}},
        {1, "0.7", {"WARNING!  DLA values are generally less than 0.5 (50%)!", "0.7"}},
        {1, "0.5", {"", "0.5"}},
        {2, "-0.2", {"", "-0.2"}},
        {2, "0.31", {"WARNING!  DLA2 values are generally less than 0.3 (30%)!", "0.31"}},
        {2, "0.3", {"", "0.3"}},
        {3, "0.2", {"WARNING!  DLA3 values are generally less than 0.1 (10%)!", "0.2"}},
        {3, "1.05", {belowOne, "0.05"}},
        // Not a number: no allowance is judged by its leading digits; OK and the save name it.
        {1, "1x5", {"", "1x5"}},
        {3, "0.2,5", {"", "0.2,5"}},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckDLABox(c.box, c.text), c.check) << c.box << " " << c.text;

    // What one reduction would still leave at 1 or more (or a size of 1 or more below 0)
    // is refused, and the box goes back to what it held.
    for (const char* text : {"2.5", "5", "2", "-1", "-1.3", "1e999"}) {
        // The third argument is what the box held before the edit. Taking 1 off 2.5 leaves 1.5 and
        // taking it off 2 leaves 1, both still too large, so the box returns to 0.1. The text
        // 1e999 is beyond the range of a double and is refused in the same way.
        const LeaveBoxCheck check = CheckDLABox(2, text, "0.1");
        EXPECT_EQ(check.text, "0.1") << text;
        // The message repeats the refused text as it was typed, because the box itself no longer
        // shows it.
        EXPECT_TRUE(check.message.starts_with(std::string(belowOne) + "\r\nThe value " + text + " has not been taken"))
            << check.message;
    }

    // Both ends of the range are allowed, so 0.8 and 1.0 pass while 0.79 and 1.01 warn. An empty
    // box warns too, but 0.5x does not, since it is not a number and is left for the later checks.
    // The text is unchanged in each case.
    const char* const range = "WARNING!  Vehicle Reduction Factor is generally in the range 0.8 - 1.0";
    for (const char* text : {"0.8", "1.0", "0.9"})
        EXPECT_EQ(CheckVehReductionFactorBox(text), (LeaveBoxCheck{"", text}));
    for (const char* text : {"0.79", "1.01", ""})
        EXPECT_EQ(CheckVehReductionFactorBox(text), (LeaveBoxCheck{range, text}));
    EXPECT_EQ(CheckVehReductionFactorBox("0.5x"), (LeaveBoxCheck{"", "0.5x"}));
}

// Where a line of a table the form wrote stands in its grid: the DLA and NT tables a row a
// point after three heading lines; the phi table a line a structure type (the grid's row)
// and one a vehicle (its column).
TEST(OptionsMapping, TableLinesNameTheirGridPlace)
{
    const std::string nt = NTTableText({{"2.5", "1.2"}, {"3.5", "0"}});
    PhiTableCells phi;
    phi.vehicleNames = {"T44", "A160"};
    phi.typeNames = {"Beam", "Slab"};
    phi.factors = {{"1", "2"}, {"3", "-4"}};
    const std::string phiText = PhiTableText(phi);
    // The text is held by reference, so nt and phiText have to be named variables that outlive the
    // table of cases. A temporary put here could leave a dangling reference.
    const struct {
        const char* file;
        const std::string& text;
        int line;
        const char* place;
    } cases[] = {
        {kNTTableFile, nt, 5, "Line 5 of the file is row 2 of the grid, at the axle width 3.5."},
        {kNTTableFile, nt, 3, ""}, // a heading
        {kNTTableFile, nt, 9, ""}, // past the text
        {kPhiTableFile, phiText, 4,
         "Line 4 of the file is the structure type of row 1 of the grid (structure type Beam)."},
        {kPhiTableFile, phiText, 6,
         "Line 6 of the file is row 1 of the grid (structure type Beam), under the vehicle A160."},
        {kPhiTableFile, phiText, 9,
         "Line 9 of the file is row 2 of the grid (structure type Slab), under the vehicle A160."},
    };
    for (const auto& c : cases) EXPECT_EQ(TableGridPlace(c.file, c.text, c.line), c.place) << c.line;
}

TEST_F(Options, VehicleListLeavesOutUnknownAndNotApplicable)
{
    // The entries to leave out are matched with regard to case: "N/A" goes but "n/a" stays. The
    // names are given out of order so that the sorting shows as well.
    WriteLines(Db(kDesignVehiclesFile),
               {"\"Vehicle Name\",\"D\",\"N\",\"U\"", "\"T44\",\"a\",\"1\",\"0\"", "\"unknown\",\"a\",\"1\",\"0\"",
                "\"N/A\",\"a\",\"1\",\"0\"", "\"n/a\",\"a\",\"1\",\"0\"", "\"a160\",\"a\",\"1\",\"0\""});
    // The order ignores case. Sorted by plain character codes, T44 would come before a160.
    EXPECT_EQ(OptionsVehicleNames(), (std::optional<Texts>{{"a160", "n/a", "T44"}}));
    // A missing file gives no list at all rather than an empty one, so a caller can tell a failed
    // reading from a file without vehicles. The user is told which file it was.
    std::filesystem::remove(Db(kDesignVehiclesFile));
    // Answers are queued before the call that shows the box, here and in the tests below.
    ui.Answer(vbOK);
    EXPECT_FALSE(OptionsVehicleNames().has_value());
    EXPECT_NE(ui.MessageTexts().back().find("Design Vehicles.txt"), std::string::npos);
}

TEST_F(Options, TablesForTheGrids)
{
    std::string dla = "DLA\r\nNumber of points on curve,   14 \r\nF & D\r\n";
    // The count in the heading agrees with the fourteen rows, so the refusal comes from the number
    // of points and not from a mismatch between the two.
    for (int i = 1; i <= 14; ++i) dla += std::to_string(i) + ",0.3\r\n";
    test::TempInstall::Write(install.program / kDLATableFile, dla);
    ui.Answer(vbOK);
    EXPECT_FALSE(DLAGridCells().has_value());
    EXPECT_NE(ui.MessageTexts().back().find("holds 14 points"), std::string::npos);

    // The rows are given with falling frequencies and must come back in the file's order. The
    // cells are put into a common form: .4 becomes 0.40 and the frequency 1 becomes 1.0.
    test::TempInstall::Write(install.program / kDLATableFile, "DLA\r\nN,2\r\nF & D\r\n2.5,.4\r\n1,0.2\r\n");
    EXPECT_EQ(DLAGridCells(), (std::optional<std::vector<CellPair>>{{{"2.5", "0.40"}, {"1.0", "0.20"}}}));
    // Here the axle widths keep the digits the file has, 2.50 and 3.5, while the factors are
    // filled out to three decimals.
    test::TempInstall::Write(install.program / kNTTableFile, "NT\r\nN,2\r\nW , F\r\n2.50,1.2\r\n3.5,1\r\n");
    EXPECT_EQ(NTGridCells(), (std::optional<std::vector<CellPair>>{{{"2.50", "1.200"}, {"3.5", "1.000"}}}));
    ui.Answer(vbOK);
    EXPECT_FALSE(PhiGridCells().has_value()); // no phi table in this installation
    EXPECT_NE(ui.MessageTexts().back().find("PHI-FACT.DAT"), std::string::npos);
}

TEST_F(Options, OnlyTheAdministratorSaves)
{
    // The snapshot and the copy of the settings are taken before either attempt, so that one
    // comparison afterwards covers both refusals.
    const auto before = Snapshot();
    const ProgramDefaults defaults = gDefaults;
    OptionsControls changed = ShowDefaultsOnForm(gDefaults);
    changed.txtWorkingOverstressLimit = "150";
    // Each refused save shows one box, hence two answers. The count below is asserted before the
    // boxes are indexed, because a missing one would otherwise be read past the end.
    ui.Answer(vbOK).Answer(vbOK);
    EXPECT_FALSE(SaveSettings(changed));
    EXPECT_FALSE(SaveTable(kNTTableFile, NTTableText({{"1", "1"}, {"2", "1"}})));
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[0].title, "ORVEX: Unauthorised Edit Privileges");
    EXPECT_EQ(ui.Shown()[0].text, "You are not authorised to save changes to the global options!\r\n"
                                  "Please see your Database Administrator (UserName = boss)");
    EXPECT_EQ(ui.Shown()[0].style, vbExclamation | vbOKOnly);
    EXPECT_EQ(ui.Shown()[1].text, "You are not authorised to save changes to these global options!\r\n"
                                  "Please see your Database Administrator (UserName = boss)");
    // A refusal must leave no trace: not in the settings in use, not in the files and not on the
    // job form.
    EXPECT_EQ(gDefaults, defaults);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(jobWSF.wsf.empty());

    // The same edited boxes are saved again with only the rights changed, which shows that the
    // earlier refusal came from the rights and not from a value.
    gIsAdministrator = true;
    ui.Answer(vbOK);
    EXPECT_TRUE(SaveSettings(changed));
    EXPECT_EQ(ui.MessageTexts().back(), "All options on this form have been saved to the 'Defaults.txt' file");
    EXPECT_EQ(gDefaults.workingoverstress, 150);
    // A successful save updates the settings in use, the saved copy, the job form and the file.
    // The job form receives the new percentage exactly once.
    EXPECT_EQ(gSavedDefaults, gDefaults);
    EXPECT_EQ(jobWSF.wsf, Texts{"150"});
    EXPECT_NE(test::TempInstall::Read(install.program / "Defaults.txt").find("150"), std::string::npos);

    ui.Answer(vbOK);
    EXPECT_FALSE(SaveTable(kNTTableFile, NTTableText({{"1", "1.2"}, {"2", "0"}})));
    EXPECT_EQ(ui.MessageTexts().back(),
              "The factor table \"NT-FACT.DAT\" holds a factor that is not above 0 (line 5): 0.  A moment reduction "
              "factor must be above 0 and at most 2 (the usual factors are 1 to 1.25).\r\n"
              "Line 5 of the file is row 2 of the grid, at the axle width 2.\r\n"
              "The table has not been saved.");
    ui.Answer(vbOK);
    EXPECT_TRUE(SaveTable(kNTTableFile, NTTableText({{"1", "1.2"}, {"2", "1"}})));
    EXPECT_EQ(ui.MessageTexts().back(), "These factors have been successfully saved!");
    // The saved table is in use at once. The width 1.5 lies midway between 1 and 2, so the factor
    // is midway between 1.2 and 1, which is 1.1.
    EXPECT_EQ(GetNTFactor(1.5), 1.1);
}

// The DLA-frequency curve refuses what the DLA boxes refuse, an allowance of 1 or more, and
// a frequency no bridge has; the file stays as it was.
TEST_F(Options, TheDLACurveRefusesAnAllowanceOf1OrMoreAndAFrequencyNoBridgeHas)
{
    gIsAdministrator = true;
    const std::filesystem::path file = install.program / kDLATableFile;
    // A valid curve is put in place first, so that an unchanged file can be told from one that a
    // refused save replaced or removed.
    const std::string demo = DLATableText({{"1.0", "0.20"}, {"2.5", "0.40"}, {"4.5", "0.40"}, {"6.0", "0.20"}});
    test::TempInstall::Write(file, demo);
    struct Case {
        std::vector<CellPair> rows;
        std::string says;
    };
    const Case cases[] = {
        {{{"1.0", "0.20"}, {"2.5", "5"}, {"4.5", "0.40"}},
         "The factor table \"DLA-FREQ.DAT\" holds a DLA of 5 (line 5); DLA values must be less than 1.\r\n"
         "Line 5 of the file is row 2 of the grid, at the frequency 2.5."},
        {{{"1.0", "1"}},
         "The factor table \"DLA-FREQ.DAT\" holds a DLA of 1 (line 4); DLA values must be less than 1.\r\n"
         "Line 4 of the file is row 1 of the grid, at the frequency 1.0."},
        {{{"1.0", "0.20"}, {"1E+23", "0.2"}},
         "The factor table \"DLA-FREQ.DAT\" holds a frequency of 1E+23 Hz (line 5); a bridge's frequency lies from 0 "
         "to 100 Hz.\r\nLine 5 of the file is row 2 of the grid, at the frequency 1E+23."},
        {{{"-1", "0.20"}, {"2", "0.2"}},
         "The factor table \"DLA-FREQ.DAT\" holds a frequency of -1 Hz (line 4); a bridge's frequency lies from 0 "
         "to 100 Hz.\r\nLine 4 of the file is row 1 of the grid, at the frequency -1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        ui.Answer(vbOK);
        EXPECT_FALSE(SaveTable(kDLATableFile, DLATableText(c.rows)));
        EXPECT_EQ(ui.MessageTexts().back(), c.says + "\r\nThe table has not been saved.");
        // The file is compared after each case, so a case that wrongly wrote the table is named by
        // the trace rather than found at the end.
        EXPECT_EQ(test::TempInstall::Read(file), demo);
    }
    // The control: an allowance of 0.55, and the ends of the frequencies a bridge may have.
    const std::string saved = DLATableText({{"0", "0.2"}, {"2.5", "0.55"}, {"100", "0.2"}});
    ui.Answer(vbOK);
    EXPECT_TRUE(SaveTable(kDLATableFile, DLATableText({{"0", "0.2"}, {"2.5", "0.55"}, {"100", "0.2"}})));
    EXPECT_EQ(ui.MessageTexts().back(), "These factors have been successfully saved!");
    EXPECT_EQ(test::TempInstall::Read(file), saved);
    // 2.5 is itself a point of the curve, so the lookup must return its allowance unchanged. This
    // also shows that the new curve has replaced the one written at the start.
    EXPECT_EQ(GetDLAFromFrequency(2.5), 0.55);
}

// An NT grid row with an empty cell: the grid holds the fault, so the box names the row
// and what it lacks, and the table stays as it was.
TEST_F(Options, AnEmptyCellOfTheNTGridIsNamedByItsRow)
{
    gIsAdministrator = true;
    const std::string table = NTTableText({{"1", "1"}, {"2", "1"}});
    test::TempInstall::Write(install.program / kNTTableFile, table);
    struct Case {
        std::vector<CellPair> rows;
        std::string says;
    };
    // A cell holding only a blank counts as empty. In the last case rows 2 and 3 both lack a cell,
    // and only the first of them is named. These messages give the grid row without a line of the
    // file.
    const Case cases[] = {
        {{{"1", "1.2"}, {"2", ""}}, "Row 2 of the grid, at the axle width 2, has no moment reduction factor."},
        {{{"1", "1.2"}, {"", "1"}, {"3", "1"}}, "Row 2 of the grid, with the factor 1, has no axle width."},
        {{{"", ""}, {"2", "1"}}, "Row 1 of the grid is empty: it has no axle width and no moment reduction factor."},
        {{{"1", "1.2"}, {" ", "1"}, {"3", ""}}, "Row 2 of the grid, with the factor 1, has no axle width."},
    };
    for (const Case& c : cases) {
        const auto before = Snapshot();
        // The boxes of the previous case are cleared so that the count of one below refers to this
        // save alone.
        ui.Clear();
        ui.Answer(vbOK);
        EXPECT_FALSE(SaveTable(kNTTableFile, NTTableText(c.rows))) << c.says;
        ASSERT_EQ(ui.Shown().size(), 1u) << c.says;
        EXPECT_EQ(ui.Shown()[0].text, c.says + "\r\nThe table has not been saved.");
        EXPECT_EQ(ui.Shown()[0].style, vbExclamation | vbOKOnly);
        EXPECT_EQ(Snapshot(), before) << c.says;
    }
    // A cell that is not a number is still the file's line and the grid's row.
    ui.Clear();
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveTable(kNTTableFile, NTTableText({{"1", "1.2"}, {"2", "x"}})));
    EXPECT_EQ(ui.MessageTexts().back(),
              "The factor table \"NT-FACT.DAT\" cannot be read: line 5: \"x\" is not a number.\r\n"
              "Line 5 of the file is row 2 of the grid, at the axle width 2.\r\n"
              "The table has not been saved.");
    EXPECT_EQ(test::TempInstall::Read(install.program / kNTTableFile), table);
}

TEST_F(Options, ALabelWithALineBreakIsSavedAsTheNextStartReadsIt)
{
    gIsAdministrator = true;
    OptionsControls changed = ShowDefaultsOnForm(gDefaults);
    // The folder is set to the test's own database, so the reading at the end has a real folder to
    // use and shows no box about it.
    changed.txtDatabasefiles = install.database.string();
    // The settings file holds one setting to a line, so a break inside a label would cut it short
    // at the next reading. Either kind of break becomes a single blank, and blanks or tabs at the
    // ends are removed.
    changed.txtM2Label = "10 kph\r\nleft lane";
    changed.txtM3Label = " 5 kph\ndown centre\t";
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveSettings(changed));
    EXPECT_EQ(gSavedDefaults.M2Label, "10 kph left lane");
    EXPECT_EQ(gSavedDefaults.M3Label, "5 kph down centre");

    // The next start: no box, the database folder in use, every label as saved.
    test::ResetStoreGlobals();
    // The number of boxes is noted before the reading, since the save has already shown one. No
    // answer is queued because none should be needed.
    const size_t boxes = ui.Shown().size();
    ReadDefaultsFile();
    EXPECT_EQ(ui.Shown().size(), boxes);
    EXPECT_EQ(gDefaults.DataDirectory, install.database.string());
    EXPECT_EQ(gDefaults.M2Label, "10 kph left lane");
    EXPECT_EQ(gDefaults.M3Label, "5 kph down centre");
}

TEST_F(Options, FailedSavesSayNothingOfSuccess)
{
    gIsAdministrator = true;
    // A short known content is written first, so the test can show that the failed write did not
    // empty or shorten the file.
    test::TempInstall::Write(install.program / "Defaults.txt", "workingoverstress = 140\r\n");
    const ProgramDefaults saved = gSavedDefaults;
    // Writing fails for these two files only, so both kinds of save are carried through their
    // checks and stop at the writing itself.
    SetWriteFault(
        [](const std::filesystem::path& p) { return p.filename() == "Defaults.txt" || p.filename() == kDLATableFile; });
    OptionsControls changed = ShowDefaultsOnForm(gDefaults);
    changed.txtWorkingOverstressLimit = "150";
    ui.Answer(vbOK).Answer(vbOK).Answer(vbOK);
    EXPECT_FALSE(SaveSettings(changed));
    EXPECT_EQ(gSavedDefaults, saved);
    EXPECT_EQ(test::TempInstall::Read(install.program / "Defaults.txt"), "workingoverstress = 140\r\n");
    EXPECT_FALSE(SaveTable(kDLATableFile, DLATableText({{"1", "0.2"}})));
    EXPECT_FALSE(SaveTable(kDLATableFile, DLATableText({{"", "0.2"}}))); // no points: refused before writing
    // None of the three attempts may show a success message, whichever box it came from.
    for (const std::string& text : ui.MessageTexts()) {
        EXPECT_EQ(text.find("All options on this form"), std::string::npos) << text;
        EXPECT_EQ(text.find("successfully"), std::string::npos) << text;
    }
    // The boxes stand in the order of the saves: the settings first, then the table that could not
    // be written, then the table without points. The last row has no frequency, which leaves the
    // curve empty.
    EXPECT_NE(ui.MessageTexts()[1].find("DLA-FREQ.DAT"), std::string::npos);
    EXPECT_NE(ui.MessageTexts()[2].find("holds no points"), std::string::npos);
}

// Every box value the settings reader would stop at, or the run refuse, is refused by
// OK and by the save with a box naming the box and what it may hold; the file keeps what
// it held and the next start reads it through.
TEST_F(Options, ValuesTheReaderOrTheRunRefuseAreNeitherAppliedNorSaved)
{
    gIsAdministrator = true;
    // These boxes are the accepted starting point, and each case below changes just one of them.
    // Saving them first also fixes the file content and the settings that every refusal must leave
    // as they are.
    OptionsControls good = ShowDefaultsOnForm(gDefaults);
    good.txtDatabasefiles = install.database.string();
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveSettings(good));
    const std::string file = test::TempInstall::Read(install.program / "Defaults.txt");
    const ProgramDefaults before = gDefaults;

    const char* const incsRange = "must be a whole number from 1 to 1000";
    struct Case {
        // A pointer to member picks the box to change, so one loop can serve them all.
        std::string OptionsControls::*box;
        const char* text;
        std::string says;
    };
    // The expected text need only occur within the message, so some entries give just its start.
    // Allowances and girder factors are judged after their sign is dropped, which is why -1.05 is
    // reported as 1.05 and -21 as 21, whereas C1 and C2 keep theirs. A number such as 99999999999
    // can still be read and fails on its range; 1e999 cannot be held and gets its own message.
    const Case cases[] = {
        {&OptionsControls::txtNumVehMovementIncs, "1001", std::string(incsRange) + ", not \"1001\"."},
        {&OptionsControls::txtNumVehMovementIncs, "99999999999", incsRange},
        {&OptionsControls::txtNumVehMovementIncs, "0", incsRange},
        {&OptionsControls::txtNumVehMovementIncs, "-5", incsRange},
        {&OptionsControls::txtNumVehMovementIncs, "many",
         "The value \"many\" of \"Number of vehicle movement increments per span\" is not a number."},
        {&OptionsControls::txtNumVehMovementIncs, "5e",
         "The value \"5e\" of \"Number of vehicle movement increments per span\" is not a number."},
        {&OptionsControls::txtNumVehMovementIncs, "0.4", incsRange}, // rounds to 0
        {&OptionsControls::txtC1, "0",
         "The width factor C1 (for axle widths up to W1) is 0; it must be greater than 0."},
        {&OptionsControls::txtC1, "-1", "The width factor C1 (for axle widths up to W1) is -1;"},
        {&OptionsControls::txtC1, "text",
         "The value \"text\" of \"Width factor C1 for axle widths up to W1\" is not a number."},
        // Taken by their leading digits these were a factor of 1, an overload of 14 % and a
        // lane of 3 m.
        {&OptionsControls::txtUltimateLimitStateFactor, "1x5",
         "The value \"1x5\" of \"Ultimate Limit State Factor:\" is not a number."},
        {&OptionsControls::txtWorkingOverstressLimit, "14O",
         "The value \"14O\" of \"Working Overload Factor (%):\" is not a number."},
        {&OptionsControls::txtStandardlanewidth, "3,5",
         "The value \"3,5\" of \"Standard lane width  (m):\" is not a number."},
        {&OptionsControls::txtVehReductionFactor, "O.9",
         "The value \"O.9\" of \"Vehicle Reduction Factor:\" is not a number."},
        {&OptionsControls::txtDLA2, "0.1x", "The value \"0.1x\" of \"DLA2\" is not a number."},
        {&OptionsControls::txtGF1, "1.7.1", "The value \"1.7.1\" of \"GF1\" is not a number."},
        {&OptionsControls::txtC2, "-3", "The width factor C2 (for axle widths > W1) is -3; it must be greater than 0."},
        {&OptionsControls::txtC2, "0", "The width factor C2 (for axle widths > W1) is 0;"},
        {&OptionsControls::txtDLA1, "1.3", "The DLA1 value 1.3 must be less than 1."},
        {&OptionsControls::txtDLA2, "5", "The DLA2 value 5 must be less than 1."},
        {&OptionsControls::txtDLA3, "-1.05", "The DLA3 value 1.05 must be less than 1."},
        {&OptionsControls::txtStandardlanewidth, "1e999",
         "The value 1e999 of \"Standard lane width  (m):\" is too large a number."},
        {&OptionsControls::txtGF2, "9e999", "of \"GF2\" is too large a number."},
        // A decimal point slipped (17 for 1.7) would divide every moment by ten.
        {&OptionsControls::txtGF1, "17",
         "The girder factor GF1 is 17; it must be from 0 to 5 (the usual factors are 1.7 and 2.1)."},
        {&OptionsControls::txtGF2, "99999999999", "The girder factor GF2 is 99999999999; it must be from 0 to 5"},
        {&OptionsControls::txtGF3, "-21", "The girder factor GF3 is 21; it must be from 0 to 5"},
        {&OptionsControls::txtGF3, "5.01", "The girder factor GF3 is 5.01; it must be from 0 to 5"},
    };
    for (const Case& c : cases) {
        OptionsControls changed = good;
        changed.*c.box = c.text;
        // Two answers serve three calls, because leaving the tab refuses without a box. The check
        // after the loop that no answers are pending proves that the other two calls used theirs.
        ui.Answer(vbOK).Answer(vbOK);
        EXPECT_FALSE(ApplyOptionsOnTabChange(changed)) << c.text; // quietly: OK names the fault
        EXPECT_FALSE(ApplyOptions(changed)) << c.text;
        EXPECT_FALSE(SaveSettings(changed)) << c.text;
        ASSERT_GE(ui.Shown().size(), 2u);
        // The last two boxes belong to this case: the one from applying comes first and the one
        // from saving second. They give the same reason but end differently, since only the save
        // concerns the file.
        const std::string applied = ui.Shown()[ui.Shown().size() - 2].text;
        const std::string saved = ui.Shown().back().text;
        EXPECT_EQ(applied.rfind("ERROR!  ", 0), 0u) << applied;
        EXPECT_NE(applied.find(c.says), std::string::npos) << applied;
        EXPECT_TRUE(applied.ends_with("\r\nThe settings have not been applied.")) << applied;
        EXPECT_NE(saved.find(c.says), std::string::npos) << saved;
        EXPECT_TRUE(saved.ends_with("\r\nThe settings have not been saved; the file has been left as it was."))
            << saved;
        EXPECT_EQ(ui.Shown().back().style, vbExclamation | vbOKOnly);
        EXPECT_EQ(gDefaults, before) << c.text;
        EXPECT_EQ(test::TempInstall::Read(install.program / "Defaults.txt"), file) << c.text;
    }
    EXPECT_EQ(ui.Pending(), 0u);

    // A number typed as ever is saved as ever.
    OptionsControls typed = good;
    typed.txtUltimateLimitStateFactor = "1.6";
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveSettings(typed));
    // The file writes the number with a blank where a minus sign would stand, so the text searched
    // for has one after the equals sign.
    EXPECT_NE(test::TempInstall::Read(install.program / "Defaults.txt").find("UltimateLimitState= 1.6\r\n"),
              std::string::npos);
    EXPECT_EQ(gDefaults.UltimateLimitState, 1.6);

    // The edges of what may be saved, as the next start reads them.
    OptionsControls edges = good;
    // 1000 and 5 are the highest values allowed for the increments and a girder factor, one step
    // short of the 1001 and 5.01 refused above. An allowance of 0.99 is still below 1.
    edges.txtNumVehMovementIncs = "1000";
    edges.txtC1 = "0.5";
    edges.txtC2 = "2.5";
    edges.txtDLA3 = "0.99";
    edges.txtGF1 = "5";
    edges.txtGF3 = "0.5";
    // Leaving the tab applies acceptable values straight away and without a box. C2 is therefore
    // already in use before the save that follows.
    EXPECT_TRUE(ApplyOptionsOnTabChange(edges));
    EXPECT_EQ(gDefaults.C2, 2.5);
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveSettings(edges));
    EXPECT_EQ(ui.MessageTexts().back(), "All options on this form have been saved to the 'Defaults.txt' file");
    // Clearing the globals ensures that the values checked below come from the file and are not
    // left over from the save.
    test::ResetStoreGlobals();
    const size_t boxes = ui.Shown().size();
    ReadDefaultsFile();
    EXPECT_EQ(ui.Shown().size(), boxes);
    EXPECT_EQ(gDefaults.NumVehMovementIncs, 1000);
    EXPECT_EQ(gDefaults.C1, 0.5);
    EXPECT_EQ(gDefaults.C2, 2.5);
    EXPECT_EQ(gDefaults.DLA5, 0.99);
    EXPECT_EQ(gDefaults.GF1, 5);
    EXPECT_EQ(gDefaults.GF3, 0.5);
    EXPECT_EQ(gDefaults.DataDirectory, install.database.string());
}

// After a start whose reading of the settings stopped at a line, the settings in use are
// not the file's: a save would write blanks and zeros over every setting it holds.
TEST_F(Options, ASaveAfterAReadingThatStoppedLeavesTheFileAsItWas)
{
    const std::filesystem::path defaults = install.program / "Defaults.txt";
    const std::string shipped = test::TempInstall::Read(std::filesystem::path(ORVEX_DATA) / "Defaults.txt");
    std::string stopping = shipped;
    const std::string line = "NumVehMovementIncs=50";
    // If the shipped file no longer held this line, the replacement below would throw for a
    // position that was not found. The assertion stops the test with a clearer result.
    ASSERT_NE(stopping.find(line), std::string::npos);
    // 1001 is just above the highest number of increments allowed, and the line is otherwise well
    // formed, so the reading stops for its value alone.
    stopping.replace(stopping.find(line), line.size(), "NumVehMovementIncs=1001");
    test::TempInstall::Write(defaults, stopping);

    test::ResetStoreGlobals();
    ui.Answer(vbOK);
    ReadDefaultsFile();
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_NE(ui.Shown()[0].text.find("(line 83 of"), std::string::npos) << ui.Shown()[0].text;
    // The folder is still empty after the stopped reading, which shows that the settings in use
    // are not those of the file.
    EXPECT_EQ(gDefaults.DataDirectory, "");

    // The administrator puts the increments right on the form and saves: refused.
    gIsAdministrator = true;
    gAdminUserName = "boss";
    OptionsControls controls = ShowDefaultsOnForm(gDefaults);
    // The increments and both width factors are given allowed values, so the refusal below can
    // come only from the reading that stopped.
    controls.txtNumVehMovementIncs = "50";
    controls.txtC1 = "1";
    controls.txtC2 = "3";
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveSettings(controls));
    ASSERT_EQ(ui.Shown().size(), 2u);
    const std::string refusal = ui.Shown()[1].text;
    // The message names the file and the line, so the administrator knows what to mend before
    // trying again.
    EXPECT_EQ(refusal.rfind("ERROR!  The settings cannot be saved: the last reading of " + DefaultsFilePath().string() +
                                " stopped at line 83",
                            0),
              0u)
        << refusal;
    EXPECT_NE(refusal.find("Mend line 83 of " + DefaultsFilePath().string()), std::string::npos) << refusal;
    EXPECT_TRUE(refusal.ends_with("The file has been left as it was.")) << refusal;
    EXPECT_EQ(test::TempInstall::Read(defaults), stopping);
    EXPECT_TRUE(jobWSF.wsf.empty());

    // Once the line is mended and the settings read through, a save keeps the file's own.
    test::TempInstall::Write(defaults, shipped);
    // A reading that reaches the end lifts the refusal. No answer is queued, and the count of
    // boxes staying at two shows that the reading raised no complaint.
    ReadDefaultsFile();
    ASSERT_EQ(ui.Shown().size(), 2u);
    const ProgramDefaults read = gDefaults;
    ui.Answer(vbOK);
    // The boxes are saved just as they were filled, so the reading after it must give back the
    // settings of the shipped file. Any value lost between box and file would show in the
    // comparison.
    ASSERT_TRUE(SaveSettings(ShowDefaultsOnForm(gDefaults)));
    test::ResetStoreGlobals();
    ReadDefaultsFile();
    EXPECT_EQ(gDefaults, read);
    EXPECT_FALSE(gDefaults.DataDirectory.empty());
    EXPECT_EQ(gDefaults.GF1, 1.7);
    EXPECT_EQ(gDefaults.GF3, 2.1);

    // A file that was missing at the reading and still is holds nothing to lose.
    std::filesystem::remove(defaults);
    // This answer is for the box about the missing file; the save needs another one for its own
    // message.
    ui.Answer(vbOK);
    ReadDefaultsFile();
    EXPECT_NE(ui.MessageTexts().back().find("File not found"), std::string::npos);
    gIsAdministrator = true;
    ui.Answer(vbOK);
    // These are the boxes that were refused earlier. With no file there to overwrite, the same
    // values are now accepted and the save creates the file.
    EXPECT_TRUE(SaveSettings(controls));
    EXPECT_TRUE(std::filesystem::exists(defaults));
}

// A table file whose temporary file cannot be made fails like any other write: the
// form's own message names the table, and the table stays as it was.
TEST_F(Options, ATableWhoseTemporaryFileCannotBeMadeGetsTheFormsOwnMessage)
{
    gIsAdministrator = true;
    const std::filesystem::path table = install.program / kNTTableFile;
    const std::string before = NTTableText({{"1", "1"}, {"2", "1"}});
    test::TempInstall::Write(table, before);
    // The failure is set at the creation step and matched by the table's own file name, so the
    // save passes its checks and stops before anything is written.
    SetFileStepFault([](FileStep step, const std::filesystem::path& p) {
        return step == FileStep::Create && p.filename() == kNTTableFile;
    });
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveTable(kNTTableFile, NTTableText({{"1", "1.2"}, {"2", "1"}})));
    ASSERT_EQ(ui.Shown().size(), 1u);
    const std::string text = ui.Shown()[0].text;
    // The message opens with the table's short name and gives the full path further on, so the
    // user can find the file or folder concerned.
    EXPECT_TRUE(text.starts_with(std::string("Error in writing the factor table ") + kNTTableFile + "\r\n")) << text;
    EXPECT_NE(text.find(table.string()), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("The table has not been saved.")) << text;
    EXPECT_EQ(ui.Shown()[0].style, vbExclamation | vbOKOnly);
    EXPECT_EQ(test::TempInstall::Read(table), before);
}

} // namespace
} // namespace orvex
