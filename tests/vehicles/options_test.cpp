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

class RecordingWSF : public test::RecordingJobForm {
public:
    std::vector<std::string> wsf;
    void SetWSFText(const std::string& text) override { wsf.push_back(text); }
};

class Options : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        RegisterJobEntryForm(&jobWSF);
        gAdminUserName = "boss";
        gDefaults.workingoverstress = 140;
        gDefaults.M2Label = "10 kph left lane";
        gSavedDefaults = gDefaults;
    }
    void TearDown() override
    {
        RegisterJobEntryForm(nullptr);
        DatabaseTest::TearDown();
    }
    RecordingWSF jobWSF;
};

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
    d.DLA0 = 0;
    d.DLA10 = 0.1;
    d.DLA5 = 0.05;
    d.GF1 = 1.7;
    d.GF2 = 1.7;
    d.GF3 = 2.1;
    const OptionsControls c = ShowDefaultsOnForm(d);
    EXPECT_EQ(c.txtVehReductionFactor, "0.95");
    EXPECT_EQ(c.txtC2, "0.05");
    EXPECT_EQ(c.txtNumVehMovementIncs, "20");
    EXPECT_EQ(c.txtGF1, " 1.7"); // with the blank for its sign
    EXPECT_EQ(c.txtDLA1, "0");
    EXPECT_TRUE(c.chkStopatrestricted);
    EXPECT_FALSE(c.chkUseDefaultGFs);
    EXPECT_TRUE(c.chkMandatory);
    ProgramDefaults back;
    ApplyFormToDefaults(c, back);
    EXPECT_EQ(back, d);

    struct Case {
        const char* what;
        std::function<void(OptionsControls&)> change;
        std::function<bool(const ProgramDefaults&)> stored;
    };
    const Case cases[] = {
        {"DLA2 -0.2", [](OptionsControls& x) { x.txtDLA2 = "-0.2"; },
         [](const ProgramDefaults& r) { return r.DLA10 == 0.2; }},
        {"GF3 -1.7", [](OptionsControls& x) { x.txtGF3 = "-1.7"; },
         [](const ProgramDefaults& r) { return r.GF3 == 1.7; }},
        {"12.5 increments", [](OptionsControls& x) { x.txtNumVehMovementIncs = "12.5"; },
         [](const ProgramDefaults& r) { return r.NumVehMovementIncs == 12; }},
        {"13.5 increments", [](OptionsControls& x) { x.txtNumVehMovementIncs = "13.5"; },
         [](const ProgramDefaults& r) { return r.NumVehMovementIncs == 14; }},
        {"no number", [](OptionsControls& x) { x.txtNumVehMovementIncs = "many"; },
         [](const ProgramDefaults& r) { return r.NumVehMovementIncs == 0; }},
        {"leading number", [](OptionsControls& x) { x.txtW1 = " 2.75 m"; },
         [](const ProgramDefaults& r) { return r.W1 == 2.75; }},
        {"label trimmed", [](OptionsControls& x) { x.txtM1Label = "  Open  "; },
         [](const ProgramDefaults& r) { return r.M1Label == "Open"; }},
        {"path trimmed", [](OptionsControls& x) { x.txtDatabasefiles = " /data "; },
         [](const ProgramDefaults& r) { return r.DataDirectory == "/data"; }},
        {"tick off", [](OptionsControls& x) { x.chkStopatrestricted = false; },
         [](const ProgramDefaults& r) { return !r.Stop; }},
    };
    for (const Case& k : cases) {
        OptionsControls changed = c;
        k.change(changed);
        ProgramDefaults r = d;
        ApplyFormToDefaults(changed, r);
        EXPECT_TRUE(k.stored(r)) << k.what;
    }
}

TEST(OptionsMapping, CriterionCaptions)
{
    ProgramDefaults d;
    d.M1Label = " 10 kph ";
    d.M2Label = "Edge lane";
    d.M3Label = "0 kph";
    EXPECT_EQ(CriterionCaptionsOf(d), (CriterionCaptions{"(10 kph)", "(Edge lane)", "(0 kph)"}));
    d.M2Label = "10 kph left lane";
    d.M3Label = "5 kph down centre";
    EXPECT_EQ(CriterionCaptionsOf(d), (CriterionCaptions{"(10 kph)", "(Travel restricted to 10 kph left lane)",
                                                         "(Travel restricted to 5 kph down centre)"}));
}

TEST(OptionsMapping, LeaveBoxChecks)
{
    const char* const belowOne = "DLA values must be less than 1.";
    struct Case {
        int box;
        const char* text;
        LeaveBoxCheck check;
    };
    const Case cases[] = {
        {1, "1.3", {belowOne, "0.3"}},
        {1, "1", {belowOne, "0"}},
        {1, "2.5", {belowOne, "1.5"}},
        {1, "0.7", {"WARNING!  DLA values are generally less than 0.5 (50%)!", "0.7"}},
        {1, "0.5", {"", "0.5"}},
        {2, "-0.2", {"", "-0.2"}},
        {2, "0.31", {"WARNING!  DLA2 values are generally less than 0.3 (30%)!", "0.31"}},
        {2, "0.3", {"", "0.3"}},
        {3, "0.2", {"WARNING!  DLA3 values are generally less than 0.1 (10%)!", "0.2"}},
        {3, "1.05", {belowOne, "0.05"}},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckDLABox(c.box, c.text), c.check) << c.box << " " << c.text;

    const char* const range = "WARNING!  Vehicle Reduction Factor is generally in the range 0.8 - 1.0";
    for (const char* text : {"0.8", "1.0", "0.9"})
        EXPECT_EQ(CheckVehReductionFactorBox(text), (LeaveBoxCheck{"", text}));
    for (const char* text : {"0.79", "1.01", ""})
        EXPECT_EQ(CheckVehReductionFactorBox(text), (LeaveBoxCheck{range, text}));
}

TEST_F(Options, VehicleListLeavesOutUnknownAndNotApplicable)
{
    WriteLines(Db(kDesignVehiclesFile),
               {"\"Vehicle Name\",\"D\",\"N\",\"U\"", "\"T44\",\"a\",\"1\",\"0\"", "\"unknown\",\"a\",\"1\",\"0\"",
                "\"N/A\",\"a\",\"1\",\"0\"", "\"n/a\",\"a\",\"1\",\"0\"", "\"a160\",\"a\",\"1\",\"0\""});
    EXPECT_EQ(OptionsVehicleNames(), (std::optional<Texts>{{"a160", "n/a", "T44"}}));
    std::filesystem::remove(Db(kDesignVehiclesFile));
    ui.Answer(vbOK);
    EXPECT_FALSE(OptionsVehicleNames().has_value());
    EXPECT_NE(ui.MessageTexts().back().find("Design Vehicles.txt"), std::string::npos);
}

TEST_F(Options, TablesForTheGrids)
{
    std::string dla = "DLA\r\nNumber of points on curve,   14 \r\nF & D\r\n";
    for (int i = 1; i <= 14; ++i) dla += std::to_string(i) + ",0.3\r\n";
    test::TempInstall::Write(install.program / kDLATableFile, dla);
    ui.Answer(vbOK);
    EXPECT_FALSE(DLAGridCells().has_value());
    EXPECT_NE(ui.MessageTexts().back().find("holds 14 points"), std::string::npos);

    test::TempInstall::Write(install.program / kDLATableFile, "DLA\r\nN,2\r\nF & D\r\n2.5,.4\r\n1,0.2\r\n");
    EXPECT_EQ(DLAGridCells(), (std::optional<std::vector<CellPair>>{{{"2.5", "0.40"}, {"1.0", "0.20"}}}));
    test::TempInstall::Write(install.program / kNTTableFile, "NT\r\nN,2\r\nW , F\r\n2.50,1.2\r\n3.5,1\r\n");
    EXPECT_EQ(NTGridCells(), (std::optional<std::vector<CellPair>>{{{"2.50", "1.200"}, {"3.5", "1.000"}}}));
    ui.Answer(vbOK);
    EXPECT_FALSE(PhiGridCells().has_value()); // no phi table in this installation
    EXPECT_NE(ui.MessageTexts().back().find("PHI-FACT.DAT"), std::string::npos);
}

TEST_F(Options, OnlyTheAdministratorSaves)
{
    const auto before = Snapshot();
    const ProgramDefaults defaults = gDefaults;
    OptionsControls changed = ShowDefaultsOnForm(gDefaults);
    changed.txtWorkingOverstressLimit = "150";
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
    EXPECT_EQ(gDefaults, defaults);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(jobWSF.wsf.empty());

    gIsAdministrator = true;
    ui.Answer(vbOK);
    EXPECT_TRUE(SaveSettings(changed));
    EXPECT_EQ(ui.MessageTexts().back(), "All options on this form have been saved to the 'Defaults.txt' file");
    EXPECT_EQ(gDefaults.workingoverstress, 150);
    EXPECT_EQ(gSavedDefaults, gDefaults);
    EXPECT_EQ(jobWSF.wsf, Texts{"150"});
    EXPECT_NE(test::TempInstall::Read(install.program / "Defaults.txt").find("150"), std::string::npos);

    ui.Answer(vbOK);
    EXPECT_TRUE(SaveTable(kNTTableFile, NTTableText({{"1", "1.2"}, {"2", "1"}})));
    EXPECT_EQ(ui.MessageTexts().back(), "These factors have been successfully saved!");
    EXPECT_EQ(GetNTFactor(1.5), 1.1);
}

TEST_F(Options, ALabelWithALineBreakIsSavedAsTheNextStartReadsIt)
{
    gIsAdministrator = true;
    OptionsControls changed = ShowDefaultsOnForm(gDefaults);
    changed.txtDatabasefiles = install.database.string();
    changed.txtM2Label = "10 kph\r\nleft lane";
    changed.txtM3Label = " 5 kph\ndown centre\t";
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveSettings(changed));
    EXPECT_EQ(gSavedDefaults.M2Label, "10 kph left lane");
    EXPECT_EQ(gSavedDefaults.M3Label, "5 kph down centre");

    // The next start: no box, the database folder in use, every label as saved.
    test::ResetStoreGlobals();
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
    test::TempInstall::Write(install.program / "Defaults.txt", "workingoverstress = 140\r\n");
    const ProgramDefaults saved = gSavedDefaults;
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
    for (const std::string& text : ui.MessageTexts()) {
        EXPECT_EQ(text.find("All options on this form"), std::string::npos) << text;
        EXPECT_EQ(text.find("successfully"), std::string::npos) << text;
    }
    EXPECT_NE(ui.MessageTexts()[1].find("DLA-FREQ.DAT"), std::string::npos);
    EXPECT_NE(ui.MessageTexts()[2].find("holds no points"), std::string::npos);
}

// A table file whose temporary file cannot be made fails like any other write: the
// form's own message names the table, and the table stays as it was.
TEST_F(Options, ATableWhoseTemporaryFileCannotBeMadeGetsTheFormsOwnMessage)
{
    gIsAdministrator = true;
    const std::filesystem::path table = install.program / kNTTableFile;
    const std::string before = NTTableText({{"1", "1"}, {"2", "1"}});
    test::TempInstall::Write(table, before);
    SetFileStepFault([](FileStep step, const std::filesystem::path& p) {
        return step == FileStep::Create && p.filename() == kNTTableFile;
    });
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveTable(kNTTableFile, NTTableText({{"1", "1.2"}, {"2", "1"}})));
    ASSERT_EQ(ui.Shown().size(), 1u);
    const std::string text = ui.Shown()[0].text;
    EXPECT_TRUE(text.starts_with(std::string("Error in writing the factor table ") + kNTTableFile + "\r\n")) << text;
    EXPECT_NE(text.find(table.string()), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("The table has not been saved.")) << text;
    EXPECT_EQ(ui.Shown()[0].style, vbExclamation | vbOKOnly);
    EXPECT_EQ(test::TempInstall::Read(table), before);
}

} // namespace
} // namespace orvex
