// The load-ratio pickers and the DLA dialog without their widgets: the entries and their
// ticks, the envelope library's add, edit and delete with their refusals, and the DLA
// settings as the dialog loads and stores them.
#include "vehicles/load_ratio_pickers.h"

#include "store/security.h"
#include "store/structure.h"
#include "vehicles/load_ratio_fixture.h"
#include "vehicles/load_ratio_settings.h"
#include "support/write_faults.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

class LoadRatioPickers : public test::LoadRatioTest {
protected:
    void SetUp() override
    {
        LoadRatioTest::SetUp();
        gEditPrivilege = true;
        gDefaults.ReportEditor = "editor";
        test::WriteLines(Db("Design Vehicle Envelopes.txt"),
                         {"\"Name\",\"Description\",\"Default\"", "\" T44A \",\" Other \",\"0\""});
    }
    void TearDown() override
    {
        gLRKVVehDLA = 0;
        gLRDesVehDLA = 0;
        gLRT44DLAMethod.reset();
        LoadRatioTest::TearDown();
    }
};

TEST_F(LoadRatioPickers, EntriesAreTickedWhereThePanelListsThem)
{
    const std::vector<PickerEntry> vehicles =
        VehiclePickerEntries(install.database, {"T44 - T44 truck  [DLA Type = NAASRA]", "HS20 - other"});
    ASSERT_EQ(vehicles.size(), 5u);
    EXPECT_EQ(vehicles[0], (PickerEntry{"P100 - Single axle  [DLA Type = ]", false}));
    EXPECT_EQ(vehicles[2], (PickerEntry{"T44 - T44 truck  [DLA Type = NAASRA]", true}));
    EXPECT_EQ(vehicles[3], (PickerEntry{"HS20 - HS20 truck  [DLA Type = NAASRA]", false}));
    EXPECT_EQ(EnvelopeListEntries(install.database, {"T44A - Other"}),
              (std::vector<PickerEntry>{{"T44A - Other", true}}));
    // OK replaces the panel's list with exactly the ticked entries, sorted.
    EXPECT_EQ(TickedEntries({{"b - x", true}, {"C - y", false}, {"A - z", true}}),
              (std::vector<std::string>{"A - z", "b - x"}));

    PrepareDesignVehicleEdit("T44-A - truck");
    EXPECT_EQ(gDesignVehName, "T44");
    EXPECT_FALSE(gNewDesignVehicle);
    PrepareDesignVehicleAdd();
    EXPECT_EQ(gDesignVehName, "ADD VEHICLE");
    EXPECT_TRUE(gNewDesignVehicle);
}

TEST_F(LoadRatioPickers, EnvelopesAreAddedEditedAndDeletedWithRights)
{
    EXPECT_TRUE(AddEnvelope(install.database, " t44 ", " - Shear and Moment Envelopes"));
    EXPECT_EQ(ReadAllLines(Db("Design Vehicle Envelopes.txt")).back(),
              "\"T44\",\"- Shear and Moment Envelopes\",\"1\"");
    EXPECT_TRUE(std::filesystem::exists(Db("Design Vehicle Envelopes-T44.txt")));
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0],
              (std::vector<std::string>{"editor", Db("Design Vehicle Envelopes-T44.txt").string()}));

    // Refusals: the name's problem in a box, nothing written.
    for (const char* bad : {"", "t44", "a-b", "../x", "ABCDEFGHIJKLM"}) {
        ui.Answer(vbOK);
        EXPECT_FALSE(AddEnvelope(install.database, bad, "x")) << bad;
    }
    EXPECT_EQ(ui.Shown()[0].text, "WARNING!  You must specify a file name.");
    EXPECT_EQ(ReadAllLines(Db("Design Vehicle Envelopes.txt")).size(), 3u);

    // An editor that does not start is named with the envelope's file.
    launcher.succeed = false;
    ui.Answer(vbOK);
    EditEnvelope(install.database, "T44 - x");
    EXPECT_EQ(launcher.launches.back()[1], Db("Design Vehicle Envelopes-T44.txt").string());
    EXPECT_NE(ui.Shown().back().text.find("\r\n" + Db("Design Vehicle Envelopes-T44.txt").string() + "\r\n"),
              std::string::npos);

    // Delete asks; No keeps it; Yes deletes T44 and leaves T44A.
    ui.Answer(vbNo);
    EXPECT_FALSE(DeleteEnvelopeEntry(install.database, "T44 - x"));
    ui.Answer(vbYes);
    EXPECT_TRUE(DeleteEnvelopeEntry(install.database, "T44 - x"));
    EXPECT_FALSE(std::filesystem::exists(Db("Design Vehicle Envelopes-T44.txt")));
    EXPECT_EQ(ReadAllLines(Db("Design Vehicle Envelopes.txt")),
              (std::vector<std::string>{"\"Name\",\"Description\",\"Default\"", "\" T44A \",\" Other \",\"0\""}));

    // Without edit rights both refuse with the shared box and change nothing.
    gEditPrivilege = false;
    gAdminUserName = "boss";
    ui.Answer(vbOK).Answer(vbOK);
    EXPECT_FALSE(AddEnvelope(install.database, "NEW", "x"));
    EXPECT_FALSE(DeleteEnvelopeEntry(install.database, "T44A - Other"));
    EXPECT_EQ(ui.Shown().back().title, "WARNING! Unauthorised Edit Privileges");
    EXPECT_EQ(ReadAllLines(Db("Design Vehicle Envelopes.txt")).size(), 2u);
}

// Delete and Add with a fault at every step of their two files: the folder is left
// byte for byte as it was, and the box says what failed and that nothing changed.
TEST_F(LoadRatioPickers, AFailedDeleteOrAddChangesNothingAndSaysSo)
{
    const std::filesystem::path index = Db("Design Vehicle Envelopes.txt");
    const std::filesystem::path data = Db("Design Vehicle Envelopes-T44.txt");
    test::WriteLines(
        index, {"\"Name\",\"Description\",\"Default\"", "\" T44A \",\" Other \",\"0\"", "\"T44\",\"truck\",\"1\""});
    test::WriteLines(data, {"\"T44\",\"truck\"", "\"Span, Moment, Shear, Vehicle(s) producing the maximum values\"",
                            "10, 120, 80, \" \""});
    const auto before = test::FolderBytes(install.root);
    for (const test::StepFault& fault : test::StepFaultsOf({index, data})) {
        const std::string label = fault.step + " " + fault.file.filename().string();
        // The data file is only removed: it is not read, and has no temporary file.
        if (fault.file == data && (fault.step == "read" || fault.step == "create" || fault.step == "write")) continue;
        fault.install();
        ui.Clear();
        ui.Answer(vbYes).Answer(vbOK);
        EXPECT_FALSE(DeleteEnvelopeEntry(install.database, "T44 - truck")) << label;
        test::ClearFaults();
        ASSERT_EQ(ui.Shown().size(), 2u) << label;
        const std::string box = ui.Shown()[1].text;
        EXPECT_TRUE(box.starts_with("ERROR!  The envelope T44 could not be deleted.\r\n")) << label << ": " << box;
        EXPECT_TRUE(box.ends_with("\r\nNothing has been changed.")) << label << ": " << box;
        EXPECT_NE(box.find(fault.file.string()), std::string::npos) << label << ": " << box;
        EXPECT_EQ(test::FolderBytes(install.root), before) << label;
    }
    ui.Clear();
    ui.Answer(vbYes);
    EXPECT_TRUE(DeleteEnvelopeEntry(install.database, "T44 - truck"));
    EXPECT_FALSE(std::filesystem::exists(data));
    EXPECT_EQ(ReadAllLines(index),
              (std::vector<std::string>{"\"Name\",\"Description\",\"Default\"", "\" T44A \",\" Other \",\"0\""}));

    // Add: the new data file comes with its index record or not at all; an index that
    // cannot be written takes the data file away again.
    const auto beforeAdd = test::FolderBytes(install.root);
    for (const test::StepFault& fault : test::StepFaultsOf({data, index})) {
        const std::string label = fault.step + " " + fault.file.filename().string();
        if (fault.file == data && (fault.step == "read" || fault.step == "keep")) continue; // a new file
        fault.install();
        ui.Clear();
        ui.Answer(vbOK);
        EXPECT_FALSE(AddEnvelope(install.database, "T44", "truck")) << label;
        test::ClearFaults();
        ASSERT_EQ(ui.Shown().size(), 1u) << label;
        const std::string box = ui.Shown()[0].text;
        EXPECT_TRUE(box.starts_with("ERROR!  The envelope could not be created.\r\n")) << label << ": " << box;
        EXPECT_NE(box.find(fault.file.string()), std::string::npos) << label << ": " << box;
        EXPECT_EQ(test::FolderBytes(install.root), beforeAdd) << label;
    }
    EXPECT_TRUE(launcher.launches.empty());
}

// An index that cannot be put back after the data file failed: the box names where its
// old version is kept and does not claim that nothing changed.
TEST_F(LoadRatioPickers, ADeleteThatCannotBePutBackNamesTheKeptCopy)
{
    const std::filesystem::path index = Db("Design Vehicle Envelopes.txt");
    const std::filesystem::path data = Db("Design Vehicle Envelopes-T44.txt");
    test::WriteLines(index, {"\"Name\",\"Description\",\"Default\"", "\"T44\",\"truck\",\"1\""});
    test::WriteLines(data, {"\"T44\",\"truck\""});
    // The index is replaced first; the data file then cannot be removed, and the old
    // index cannot be put back.
    SetWriteFault([&](const std::filesystem::path& p) { return p == data; });
    SetFileStepFault([](FileStep step, const std::filesystem::path&) { return step == FileStep::PutBack; });
    ui.Answer(vbYes).Answer(vbOK);
    EXPECT_FALSE(DeleteEnvelopeEntry(install.database, "T44 - truck"));
    const std::string box = ui.Shown()[1].text;
    EXPECT_NE(box.find(kCouldNotBePutBack), std::string::npos) << box;
    EXPECT_NE(box.find(index.string() + " (its old version is kept as "), std::string::npos) << box;
    EXPECT_EQ(box.find("Nothing has been changed."), std::string::npos) << box;
    EXPECT_EQ(test::TempInstall::Read(data), "\"T44\",\"truck\"\r\n");
}

TEST_F(LoadRatioPickers, TheDLADialogLoadsAndStoresTheSettings)
{
    // First opening: the curve, NAASRA, 1.3 for the others (which the setting takes).
    EXPECT_EQ(LoadDLAFacts(), (DLAFactsState{false, "1.3", 0, "1.3"}));
    EXPECT_DOUBLE_EQ(gLRDesVehDLA, 1.3);

    EXPECT_EQ(ApplyDLAFacts({true, "1.25", 2, "1.4"}), DLAFactsOutcome::Stored);
    EXPECT_DOUBLE_EQ(gLRKVVehDLA, 1.25);
    EXPECT_EQ(gLRT44DLAMethod, 2);
    EXPECT_DOUBLE_EQ(gLRDesVehDLA, 1.4);
    EXPECT_EQ(LoadDLAFacts(), (DLAFactsState{true, "1.25", 2, "1.4"}));

    // The curve chosen for the Kavari vehicle: its box is not read, whatever it holds.
    EXPECT_EQ(ApplyDLAFacts({false, "abc", 1, "1"}), DLAFactsOutcome::Stored);
    EXPECT_DOUBLE_EQ(gLRKVVehDLA, 0);
    EXPECT_DOUBLE_EQ(gLRDesVehDLA, 1);
    EXPECT_EQ(LoadDLAFacts(), (DLAFactsState{false, "1.3", 1, "1"}));
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(LoadRatioPickers, TheDLADialogRefusesAFactorBelowOne)
{
    // A factor is 1 plus the allowance: below 1 it would cut the effects, and the
    // allowance typed for the factor (0.3) would cut them to 30 %.
    struct Case {
        const char* text;
        double stored; // 0: refused
    };
    const Case cases[] = {{"-1.5", 0}, {"0", 0}, {"0.3", 0},     {"abc", 0},    {"", 0},
                          {"1.3x", 0}, {"1", 1}, {"1.25", 1.25}, {" 1.3 ", 1.3}};
    const std::string kvBox = "WARNING!  The DLA for KV vehicle must be a number of 1 or more.  (The factor is 1 plus "
                              "the allowance: 1.3 for example)";
    const std::string desBox = "WARNING!  The DLA for all other Design Vehicles must be a number of 1 or more.  (The "
                               "factor is 1 plus the allowance: 1.3 for example)";
    for (const Case& c : cases) {
        for (const bool kvBoxTested : {true, false}) {
            const std::string what = std::string(kvBoxTested ? "KV " : "design ") + "\"" + c.text + "\"";
            gLRKVVehDLA = 1.2;
            gLRDesVehDLA = 1.35;
            gLRT44DLAMethod = 0;
            ui.Clear();
            if (!c.stored) ui.Answer(vbOK);
            const DLAFactsState state =
                kvBoxTested ? DLAFactsState{true, c.text, 2, "1.3"} : DLAFactsState{true, "1.25", 2, c.text};
            const DLAFactsOutcome outcome = ApplyDLAFacts(state);
            if (!c.stored) {
                EXPECT_EQ(outcome,
                          kvBoxTested ? DLAFactsOutcome::KVFactorRefused : DLAFactsOutcome::DesignFactorRefused)
                    << what;
                ASSERT_EQ(ui.Shown().size(), 1u) << what;
                EXPECT_EQ(ui.Shown()[0].text, kvBoxTested ? kvBox : desBox) << what;
                EXPECT_EQ(ui.Shown()[0].style, vbOKOnly) << what;
                EXPECT_EQ(ui.Shown()[0].title, kProgramTitle) << what;
                // Every setting keeps its earlier value, the method included.
                EXPECT_DOUBLE_EQ(gLRKVVehDLA, 1.2) << what;
                EXPECT_DOUBLE_EQ(gLRDesVehDLA, 1.35) << what;
                EXPECT_EQ(gLRT44DLAMethod, 0) << what;
            } else {
                EXPECT_EQ(outcome, DLAFactsOutcome::Stored) << what;
                EXPECT_TRUE(ui.Shown().empty()) << what;
                EXPECT_DOUBLE_EQ(gLRKVVehDLA, kvBoxTested ? c.stored : 1.25) << what;
                EXPECT_DOUBLE_EQ(gLRDesVehDLA, kvBoxTested ? 1.3 : c.stored) << what;
                EXPECT_EQ(gLRT44DLAMethod, 2) << what;
            }
        }
    }

    // Both wrong: the Kavari box is named first, and only it.
    ui.Clear();
    ui.Answer(vbOK);
    EXPECT_EQ(ApplyDLAFacts({true, "0.3", 0, "-1.5"}), DLAFactsOutcome::KVFactorRefused);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, kvBox);
}

} // namespace
} // namespace orvex
