// The load-ratio windows offscreen: the panel as it opens and after a study, its
// pickers and dialogs, the ad-hoc dialog growing past six columns, and Close. Each is
// rendered to a PNG when ORVEX_SCREENSHOTS names a folder.
#include "vehicles/forms/frmLoadRatioPanel.h"
#include "vehicles/forms/frmLoadRatioAdhocSpans.h"
#include "vehicles/forms/frmLoadRatioContBeamOpts.h"
#include "vehicles/forms/frmLoadRatioDLAFacts.h"
#include "vehicles/forms/frmLoadRatioEnvList.h"
#include "vehicles/forms/frmLoadRatioEnvName.h"
#include "vehicles/forms/frmLoadRatioVehList.h"
#include "vehicles/forms/LoadRatioProgressWindow.h"

#include "vehicles/forms/frmDesignVehicle.h"

#include "forms/drawn_text.h"
#include "platform/qt/render_png.h"
#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "store/store_globals.h"
#include "support/temp_install.h"
#include "vehicles/load_ratio_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstring>

namespace orvex {
namespace {

// Ends each entry with CRLF, the last one too, so the tables read like files typed under Windows.
// The quotes inside the entries belong to the file's text.
void Lines(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    test::TempInstall::Write(file, text);
}

// Gives each test its own install folder with a small database, and a twin-axle vehicle as the
// current job. The forms read and write program globals, so these are reset on the way in and on
// the way out. Boxes are answered from a script and launches are recorded in a list the tests can
// count.
class LoadRatioForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first, or it would wipe the folders and the vehicle set below it.
        test::ResetStoreGlobals();
        gDefaults.DataDirectory = install.database.string();
        gDefaults.TempDir = install.temp.string();
        gDefaults.Browser = "browser";
        gDefaults.Standardlanewidth = 3;
        Lines(install.database / "LoadRatio Standard Spans.txt",
              {"\"LOADRATIO Standard Span Lengths (m)\"", "\"5, 10, 15, 20, 25, 30\""});
        // Two of the six descriptions end in "*". These two, T44 and HS20, are the ones the panel
        // lists as it opens, and the star does not appear in its list. A new vehicle with a star
        // here changes the counts the tests expect.
        Lines(install.database / "Design Vehicles.txt",
              {"\"Vehicle Name\",\"Description\",\"Number of Axles\",\"UDL (kN/m)\"",
               "\"T44\",\"T44 truck  [DLA Type = NAASRA]*\",\"1\",\"0\"",
               "\"HS20\",\"HS20 truck  [DLA Type = NAASRA]*\",\"1\",\"0\"",
               "\"A160\",\"A160 axle  [DLA Type = ]\",\"1\",\"0\"",
               "\"P100\",\"Single axle  [DLA Type = ]\",\"1\",\"0\"", "\"S1600\",\"S1600  [DLA Type = ]\",\"1\",\"0\"",
               "\"M1600\",\"M1600  [DLA Type = ]\",\"1\",\"0\""});
        // One line for each vehicle named above, since each has a single axle. A vehicle added to
        // the one table needs its line in the other.
        Lines(install.database / "Design Vehicles Details.txt",
              {"\"T44\",\"1\",\"100\",\"0\"", "\"HS20\",\"1\",\"100\",\"0\"", "\"A160\",\"1\",\"160\",\"0\"",
               "\"P100\",\"1\",\"100\",\"0\"", "\"S1600\",\"1\",\"160\",\"0\"", "\"M1600\",\"1\",\"160\",\"0\""});
        // The envelope named here has its figures in a file whose name ends in the same word,
        // ENV1, so the two must be renamed together.
        Lines(install.database / "Design Vehicle Envelopes.txt",
              {"\"Name\",\"Description\",\"Default\"", "\"ENV1\",\"Test envelope\",\"1\""});
        // Two heading lines, then one row for each of the six standard spans, 5 to 30. The studies
        // below use spans from this list.
        Lines(install.database / "Design Vehicle Envelopes-ENV1.txt",
              {"\"ENV1\",\"Test\"", "\"heading\"", "5, 100, 50, \" \"", "10, 300, 100, \" \"", "15, 600, 150, \" \"",
               "20, 1000, 200, \" \"", "25, 1500, 250, \" \"", "30, 2100, 300, \" \""});
        // The 4 in the second line is the number of points that follow it, so the two must be
        // changed together.
        Lines(install.program / "DLA-FREQ.DAT", {"DLA", "Number of points on curve,   4 ", "Frequency & DLA values",
                                                 "1.0,0.20", "2.5,0.40", "4.5,0.40", "6.0,0.20"});
        gCurrentKVV.Name = "Twin ten";
        gCurrentKVV.NumberOfAxles = 2;
        // Three entries for two axles: element 0 is a filler and the axles stand at 1 and 2. The
        // other arrays are laid out alike, so each is one longer than NumberOfAxles, and the 1.2
        // at index 2 belongs to the second axle.
        gCurrentKVV.AxleLoad = {0, 10, 10};
        gCurrentKVV.AxleSpacing = {0, 0, 1.2};
        gCurrentKVV.AxleWidth = {0, 2.5, 2.5};
        gCurrentKVV.ModifiedLoad = {0, 0, 0};
        gJobID.KVVDescription = "Twin ten";
        // The factors start at 0 and the T44 method unset, so the dialog test can tell what the
        // forms put there. It finds the design vehicles' factor at 1.3 before its first accepted
        // OK.
        gLRKVVehDLA = 0;
        gLRDesVehDLA = 0;
        gLRT44DLAMethod.reset();
    }
    void TearDown() override
    {
        // An answer still waiting here means that a box a test expected never came up, so each
        // test is checked for this without a line of its own.
        test::ResetStoreGlobals();
        EXPECT_EQ(ui.Pending(), 0u);
    }
    // The demo's influence line, which the two-span study reads.
    void CopyInfluenceLine() const
    {
        // The tests that need this file copy it before they open the panel.
        test::TempInstall::Write(install.database / "LoadRatio-Moment Infl Line-Mid Supt.txt",
                                 test::TempInstall::Read(std::filesystem::path(ORVEX_DATA) / "Database" /
                                                         "LoadRatio-Moment Infl Line-Mid Supt.txt"));
    }
    template <class T>
    static T* Child(QWidget* w, const char* name)
    {
        T* child = w->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Declared first and so destroyed last: the folder is still there while the script and the
    // launcher are taken down.
    test::TempInstall install;
    ScriptedUi ui;
    RecordingLauncher launcher;
};

// One panel goes through the whole test, and each part starts from what the part before left in
// its boxes and on disk.
TEST_F(LoadRatioForms, PanelRunsAStudyAndClosesBackToTheJob)
{
    auto* panel = ShowLoadRatioPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowTitle(), "Load Ratios Module:  Twin ten");
    // Two of the six vehicles, the starred ones. They are sorted by name, so HS20 comes first
    // although the file begins with T44.
    EXPECT_EQ(panel->lstStandardVehicles->count(), 2);
    EXPECT_EQ(panel->lstStandardVehicles->item(0)->text(), "HS20 - HS20 truck  [DLA Type = NAASRA]");
    EXPECT_EQ(panel->lstStandardEnvelopes->count(), 1);
    EXPECT_FALSE(panel->cmdSetDLAfactors->isEnabled());
    EXPECT_FALSE(panel->cmdDisplayReport->isEnabled());
    EXPECT_FALSE(panel->cmdContBeamAnalysisOpts->isEnabled());
    // isVisibleTo asks whether the frame would show if the panel did, so the answer does not hang
    // on the state of the panel window itself.
    EXPECT_TRUE(panel->fraStandardSpans->isVisibleTo(panel));
    EXPECT_FALSE(panel->fraSpanRange->isVisibleTo(panel));
    RenderToPng(panel, "frmLoadRatioPanel");

    panel->chkIncludeDLAfactors->setChecked(true);
    EXPECT_TRUE(panel->cmdSetDLAfactors->isEnabled());
    panel->optSpanRange->setChecked(true);
    EXPECT_TRUE(panel->fraSpanRange->isVisibleTo(panel));
    EXPECT_FALSE(panel->fraStandardSpans->isVisibleTo(panel));
    // 5 to 30 by 5 gives six spans, the same as the rows of the ENV1 table.
    panel->txtFirstSpan->setText("5");
    panel->txtLastSpan->setText("30");
    panel->txtSpanIncrement->setText("5");
    panel->chkUseTwoKVvehicles->setChecked(true);
    EXPECT_TRUE(panel->chk2ndVehSameAs1->isVisibleTo(panel));
    EXPECT_TRUE(panel->txtHeadway->isEnabled());
    panel->cmdBeginAnalysis->click();
    EXPECT_TRUE(panel->cmdDisplayReport->isEnabled());
    EXPECT_TRUE(std::filesystem::exists(install.temp / "VehicleRatios.html"));
    // Nobody has clicked Display Report yet: the study itself made this one launch.
    ASSERT_EQ(launcher.launches.size(), 1u);
    RenderToPng(panel, "frmLoadRatioPanel_after_study");

    // A last span too long to compute is refused, and the study before is offered no more.
    panel->txtLastSpan->setText("1e160");
    // The answer is queued before the click, because the box comes up inside the click and the
    // next line runs after it has gone.
    ui.Answer(vbOK);
    panel->cmdBeginAnalysis->click();
    EXPECT_EQ(ui.Shown().back().text, "The last span length must not be longer than 10000 m!");
    EXPECT_FALSE(panel->cmdDisplayReport->isEnabled());
    EXPECT_FALSE(panel->cmdExportToExcel->isEnabled());
    // The refusal also removes the files of the study that went before, so no figures are left on
    // disk that do not belong to the spans now in the boxes.
    EXPECT_FALSE(std::filesystem::exists(install.temp / "VehicleRatios.html"));
    EXPECT_FALSE(std::filesystem::exists(install.temp / "LoadRatioResults.txt"));
    // With the span put back, the same panel runs again: a refusal leaves nothing behind that
    // blocks the next study.
    panel->txtLastSpan->setText("30");
    panel->cmdBeginAnalysis->click();
    EXPECT_TRUE(panel->cmdExportToExcel->isEnabled());
    EXPECT_TRUE(std::filesystem::exists(install.temp / "LoadRatioResults.txt"));

    panel->chk2ndVehSameAs1->setChecked(false);
    EXPECT_TRUE(panel->cmdGet2ndVehicle->isVisibleTo(panel));
    EXPECT_EQ(panel->lblSecondVehTitle->text(), "<< Click to browse for 2nd KV vehicle");
    panel->cmdGet2ndVehicle->click();
    // The click puts the panel in a waiting state, and the vehicle comes in later by a separate
    // call. The test makes that call itself in place of the vehicle list.
    ASSERT_TRUE(LoadRatioPanel().AwaitsSecondVehicle());
    // A name and an axle count are enough here, as no study is run with this vehicle.
    KVVehicle v2;
    v2.Name = "V2";
    v2.NumberOfAxles = 1;
    LoadRatioPanel().TakeSecondVehicle(v2); // the vehicle list's OK
    EXPECT_EQ(panel->lblSecondVehTitle->text(), "V2");
    panel->chk2ndVehSameAs1->setChecked(false);

    panel->cmdClose->click();
    // Lets the events queued by the close run before the files are looked at.
    QApplication::processEvents();
    // Closing in the ordinary mode writes the settings and clears away the report. Continuous
    // mode, tested further down, writes none.
    EXPECT_TRUE(std::filesystem::exists(install.temp / "LoadRatio Settings.txt"));
    EXPECT_FALSE(std::filesystem::exists(install.temp / "VehicleRatios.html"));
    EXPECT_EQ(&LoadRatioPanel(), &LoadRatioPanel()); // the default again: nothing to call
}

// Follows the data from the pickers to the ad-hoc table. The picker puts six vehicles on the panel
// and the DLA dialog doubles T44; with the one envelope that makes the columns counted at the end,
// so a change to an early step shows up there.
TEST_F(LoadRatioForms, PickersDialogsAndTheAdHocTable)
{
    gEditPrivilege = true;
    auto* panel = ShowLoadRatioPanel();
    auto* picker = new frmLoadRatioVehList(panel);
    picker->show();
    ASSERT_EQ(picker->lstStandardDesignVehicles->count(), 6);
    // The picker keeps the order of the file, T44 first, where the panel sorts its list.
    EXPECT_EQ(picker->lstStandardDesignVehicles->item(0)->checkState(), Qt::Checked); // T44, on the panel's list
    // Ticks all six, so OK carries over the four vehicles without a star as well. On the panel
    // they are sorted, which puts A160 on top.
    for (int i = 0; i < 6; ++i) picker->lstStandardDesignVehicles->item(i)->setCheckState(Qt::Checked);
    RenderToPng(picker, "frmLoadRatioVehList");
    picker->cmdOK->click();
    EXPECT_EQ(panel->lstStandardVehicles->count(), 6);
    EXPECT_EQ(panel->lstStandardVehicles->item(0)->text(), "A160 - A160 axle  [DLA Type = ]");

    auto* envelopes = new frmLoadRatioEnvList(panel);
    envelopes->show();
    ASSERT_EQ(envelopes->lstStandardDesignEnvelopes->count(), 1);
    RenderToPng(envelopes, "frmLoadRatioEnvList");
    auto* name = new frmLoadRatioEnvName(envelopes);
    name->show();
    // The text offered begins with the dash, leaving room for a name in front of it.
    EXPECT_EQ(name->txtDescription->text(), " - Shear and Moment Envelopes");
    RenderToPng(name, "frmLoadRatioEnvName");
    // Typed in small letters, yet the file looked for below is ENV2: the name is put in capitals
    // on the way.
    name->txtFileName->setText("env2");
    name->cmdOK->click();
    // The list that is already open shows the new envelope without being opened again.
    EXPECT_EQ(envelopes->lstStandardDesignEnvelopes->count(), 2);
    EXPECT_TRUE(std::filesystem::exists(install.database / "Design Vehicle Envelopes-ENV2.txt"));
    ASSERT_EQ(launcher.launches.size(), 1u); // the new envelope's file in the report editor
    envelopes->close();

    panel->chkIncludeDLAfactors->setChecked(true);
    auto* dla = new frmLoadRatioDLAFacts(panel);
    dla->show();
    EXPECT_TRUE(dla->optKVvehAustDLA->isChecked());
    // The KV factor box belongs to the user option and stays grey until that option is chosen.
    EXPECT_FALSE(dla->txtKVvehDLA->isEnabled());
    EXPECT_EQ(dla->txtDesVehDLA->text(), "1.3");
    RenderToPng(dla, "frmLoadRatioDLAFacts");
    dla->optKVvehUserDLA->setChecked(true);
    EXPECT_TRUE(dla->txtKVvehDLA->isEnabled());
    // The allowance typed for the factor, then a negative design-vehicle factor: each is
    // refused with a box naming its box, the dialog stays open on that box's text, and
    // the settings keep their values.
    struct Refusal {
        // kv and des are the texts typed into the two boxes. box is the one that must have the
        // focus afterwards, and named is what the message calls it.
        const char *kv, *des;
        QLineEdit* box;
        const char* named;
    };
    // 0.3 is below 1. -1.5 would pass if its sign were dropped, so it shows that the sign counts.
    // In the third case the KV factor is a good 1.25, so the refusal can come from the design
    // vehicle box alone.
    for (const Refusal& r : {Refusal{"0.3", "1.3", dla->txtKVvehDLA, "DLA for KV vehicle"},
                             Refusal{"-1.5", "1.3", dla->txtKVvehDLA, "DLA for KV vehicle"},
                             Refusal{"1.25", "-1.5", dla->txtDesVehDLA, "DLA for all other Design Vehicles"}}) {
        dla->txtKVvehDLA->setText(r.kv);
        dla->txtDesVehDLA->setText(r.des);
        // A click made by the program does not move the focus. Putting it on OK first means that
        // focus found in the box afterwards was set by the refusal and is not left over from the
        // round before.
        dla->cmdOK->setFocus();
        ui.Answer(vbOK);
        dla->cmdOK->click();
        EXPECT_EQ(ui.Shown().back().text, std::string("WARNING!  The ") + r.named +
                                              " must be a number of 1 or more.  (The factor is 1 plus the "
                                              "allowance: 1.3 for example)");
        EXPECT_TRUE(dla->isVisible()) << r.kv << " " << r.des;
        // Asks the dialog for its own focus child, which does not require the dialog to be the
        // active window.
        EXPECT_EQ(dla->focusWidget(), r.box);
        EXPECT_EQ(dla->txtKVvehDLA->text(), r.kv);
        EXPECT_EQ(dla->txtDesVehDLA->text(), r.des);
        // 0 is the value from SetUp: not even the 1.25 of the third case is stored when the other
        // box is refused. Both boxes must pass before either is taken.
        EXPECT_DOUBLE_EQ(gLRKVVehDLA, 0);
        EXPECT_DOUBLE_EQ(gLRDesVehDLA, 1.3);
    }
    dla->txtDesVehDLA->setText("1.3");
    dla->txtKVvehDLA->setText("1.25");
    // With both methods chosen T44 is listed twice, which adds a column to the table below.
    dla->optT44bothMethods->setChecked(true);
    dla->cmdOK->click();
    EXPECT_DOUBLE_EQ(gLRKVVehDLA, 1.25);
    EXPECT_EQ(gLRT44DLAMethod, 2);

    // Six vehicles, T44 doubled, one envelope: eight columns in the ad-hoc table.
    panel->ReadControls();
    // Forgets the launch made for ENV2, so the check for no launches further down speaks of the
    // ad-hoc dialog alone.
    launcher.launches.clear();
    frmLoadRatioAdhocSpans adhoc(panel);
    adhoc.show();
    // A span below 0 is refused as 0 is: the box, the focus back in the span box, no ratios.
    adhoc.txtSpanLength->setText("-5");
    // Moves the focus away from the span box, so that its return there can be laid to the refusal.
    adhoc.cmdClose->setFocus();
    ui.Answer(vbOK);
    adhoc.cmdCalculateRatios->click();
    EXPECT_EQ(ui.Shown().back().text, "ERROR! You must enter a span length.");
    EXPECT_EQ(adhoc.focusWidget(), adhoc.txtSpanLength);
    EXPECT_EQ(adhoc.lblKVVmoment->text(), "");
    EXPECT_FALSE(adhoc.lblVehName[0]->isVisibleTo(&adhoc));
    // This test has run no study from the panel, so a results file here could come from nowhere
    // but the dialog.
    EXPECT_FALSE(std::filesystem::exists(install.temp / "LoadRatioResults.txt"));

    adhoc.txtSpanLength->setText("20");
    adhoc.cmdCalculateRatios->click();
    // 6 vehicles + 1 for the second T44 + 1 envelope = 8. The ASSERT stops the test before index 7
    // is used on a shorter vector.
    ASSERT_EQ(adhoc.lblVehName.size(), 8u);
    EXPECT_EQ(adhoc.lblVehName[0]->text(), "A160 (6)");
    EXPECT_TRUE(adhoc.lblVehName[7]->isVisibleTo(&adhoc));
    EXPECT_EQ(adhoc.lblKVVlabel->text(), "KV VEH (0)");
    // Unlike a study begun from the panel, the ad-hoc calculation launches no report.
    EXPECT_TRUE(launcher.launches.empty());
    RenderToPng(&adhoc, "frmLoadRatioAdhocSpans");

    // A span too long to compute: refused, and the 20 m figures do not stay beside it.
    adhoc.txtSpanLength->setText("1e160");
    ui.Answer(vbOK);
    adhoc.cmdCalculateRatios->click();
    EXPECT_EQ(ui.Shown().back().text, "ERROR! The span length must not be longer than 10000 m.");
    EXPECT_EQ(adhoc.lblKVVmoment->text(), "");
    EXPECT_EQ(adhoc.lblKVVshear->text(), "");
    EXPECT_EQ(adhoc.lblKVVlabel->text(), "KV Vehicle");
    // Runs over the labels still held after the refusal. The moment ratio is checked for its text
    // and the shear ratio for being hidden, so between them both ways of clearing a column are
    // covered.
    for (size_t j = 0; j < adhoc.lblVehName.size(); ++j) {
        EXPECT_FALSE(adhoc.lblVehName[j]->isVisibleTo(&adhoc)) << j;
        EXPECT_EQ(adhoc.lblMomentRatio[j]->text(), "") << j;
        EXPECT_FALSE(adhoc.lblShearRatio[j]->isVisibleTo(&adhoc)) << j;
    }
    adhoc.txtSpanLength->setText("20");
    adhoc.cmdCalculateRatios->click();
    EXPECT_EQ(adhoc.lblVehName[0]->text(), "A160 (6)");
    EXPECT_TRUE(adhoc.lblVehName[7]->isVisibleTo(&adhoc));
    adhoc.cmdClose->click();
    panel->cmdClose->click();
    QApplication::processEvents();
}

// Ticking the continuous mode changes the lists and the buttons at once. The options dialog then
// has to be passed before the study whose results file is read below.
TEST_F(LoadRatioForms, ContinuousModeAndItsOptionsDialog)
{
    CopyInfluenceLine();
    auto* panel = ShowLoadRatioPanel();
    panel->chkAnalyseContBridge->setChecked(true);
    EXPECT_TRUE(panel->cmdContBeamAnalysisOpts->isEnabled());
    EXPECT_FALSE(panel->cmdInterpolate->isEnabled());
    // The mode brings its own list: five of the six vehicles, starred or not, and no envelopes.
    ASSERT_EQ(panel->lstStandardVehicles->count(), 5); // A160, HS20, M1600, S1600, T44 (no P100)
    EXPECT_EQ(panel->lstStandardEnvelopes->count(), 0);
    panel->chkIncludeDLAfactors->setChecked(true);
    panel->chkUseTwoKVvehicles->setChecked(true);
    panel->cmdContBeamAnalysisOpts->click();
    // The click returns while the dialog is still open, so the test can go on working in it
    // through the panel's pointer.
    auto* dialog = panel->contOptionsDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->chkAutoCalcHeadway->isChecked());
    EXPECT_EQ(dialog->txtVehMovementInc->text(), "20");
    RenderToPng(dialog, "frmLoadRatioContBeamOpts");
    // The box holds the number of steps to a span, so a smaller number means a larger movement: 9
    // gives 1/9 of the span and is refused, 10 gives 1/10 and is taken.
    dialog->txtVehMovementInc->setText("9");
    ui.Answer(vbOK);
    dialog->cmdOK->click();
    EXPECT_EQ(ui.Shown().back().text,
              "WARNING!  The vehicle movement increment is too large.  (1/20 of span is a reasonable value)");
    EXPECT_TRUE(dialog->isVisible());
    dialog->txtVehMovementInc->setText("10");
    dialog->cmdOK->click();
    EXPECT_FALSE(dialog->isVisible());

    panel->optSingleSpan->setChecked(true);
    panel->txtSingleSpan->setText("20");
    panel->cmdBeginAnalysis->click();
    // The lines count from 0, so text[3] is the fourth line of the file. The sixth line repeats
    // the choices made above: the automatic headway from the dialog and the DLA tick from the
    // panel.
    const std::vector<std::string> text = ReadAllLines(install.temp / "LoadRatioResults.txt");
    EXPECT_EQ(text[3], "\"Continuous Beam Analysis: Ratios of negative mid-support moments\"");
    EXPECT_EQ(text[5], "\"(DL not included: Reduced axle widths used: Auto headway calculated: DLA applied: Vehicle "
                       "Factor = 1.0)\"");
    RenderToPng(panel, "frmLoadRatioPanel_continuous");

    // An envelope in the list is refused.
    panel->model.envelopes = {"ENV1 - Test envelope"};
    // The envelope was put straight into the model, since the mode itself leaves that list empty.
    // ShowModel carries it to the controls before the study begins.
    panel->ShowModel();
    ui.Answer(vbOK);
    panel->cmdBeginAnalysis->click();
    EXPECT_EQ(ui.Shown().back().text, "ERROR!\r\nCannot perform continuous beam analysis with envelopes in list.\r\n"
                                      "Delete all envelopes from list then re-analyse.");
    // Unticked without saved settings: both lists empty. Close writes no settings.
    panel->chkAnalyseContBridge->setChecked(false);
    EXPECT_EQ(panel->lstStandardVehicles->count(), 0);
    // Ticked again so that the panel closes in continuous mode, the case in which no settings file
    // is written.
    panel->chkAnalyseContBridge->setChecked(true);
    panel->cmdClose->click();
    QApplication::processEvents();
    EXPECT_FALSE(std::filesystem::exists(install.temp / "LoadRatio Settings.txt"));
}

// Two vehicles with the automatic headway from 0.0001 m over two 20 m spans: the study
// ends, its progress window up over the panel while it works (nothing else takes input)
// and gone after. Escape stops the next one with a box and no reports.
TEST_F(LoadRatioForms, AContinuousStudyShowsItsProgressAndStopsAtEscape)
{
    CopyInfluenceLine();
    auto* panel = ShowLoadRatioPanel();
    panel->chkAnalyseContBridge->setChecked(true);
    panel->chkUseTwoKVvehicles->setChecked(true);
    // A very small starting headway gives the automatic search a long way to go, so the study has
    // work to do while it is being watched.
    panel->txtHeadway->setText("0.0001");
    panel->optSingleSpan->setChecked(true);
    panel->txtSingleSpan->setText("20");
    LoadRatioProgressWindow* window = panel->progressWindow;
    ASSERT_NE(window, nullptr);

    // Stands in for the keyboard. The study calls Poll while it runs, which makes Poll the one
    // place where the test can look at the window in the middle of a study.
    struct Escape : EscapeKeySource {
        LoadRatioProgressWindow* window;
        bool press = false;
        int polls = 0;
        std::vector<std::string> seen;
        bool Poll() override
        {
            // Looks on the first poll of a run and not again, so the first study leaves one text
            // in seen and one picture, however often it polls.
            if (polls++ == 0) {
                EXPECT_TRUE(window->isVisible());
                EXPECT_EQ(QApplication::activeModalWidget(), window);
                seen.push_back(window->lblProgress->text().toStdString());
                RenderToPng(window, "LoadRatioProgressWindow");
            }
            return press;
        }
        void Flush() override {}
    } escape;
    // The pointer has no value until this line, and Poll follows it, so it is set before the
    // source is registered.
    escape.window = window;
    SetEscapeKeySource(&escape);
    // Declared after escape and so destroyed before it: the source is unregistered while the
    // object still exists, also when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { SetEscapeKeySource(nullptr); }
    } restore;

    // The bar: its steps and the share done of the step under way.
    window->Show(4);
    // One and a half steps of four is 1.5 / 4 = 0.375 of the bar. The check compares shares, so it
    // holds for whatever maximum the bar uses, and the cast keeps the division from being done in
    // whole numbers.
    window->SetProgress("Span 2", 1.5);
    EXPECT_DOUBLE_EQ(double(window->pbProgress->value()) / window->pbProgress->maximum(), 1.5 / 4);
    RenderToPng(window, "LoadRatioProgressWindow_within_a_step");
    // Hidden again, so that a window seen at the first poll was shown by the study.
    window->Hide();

    panel->cmdBeginAnalysis->click();
    // Had the study never polled, the checks inside Poll would not have run and could not have
    // failed.
    EXPECT_GT(escape.polls, 0);
    ASSERT_EQ(escape.seen.size(), 1u);
    EXPECT_EQ(escape.seen[0], "Calculating the moments of the KV vehicle: span 1 of 1.    Press Escape to stop.");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(panel->cmdDisplayReport->isEnabled());
    EXPECT_TRUE(std::filesystem::exists(install.temp / "LoadRatioResults.txt"));

    // From now on each poll reports the key as pressed. The count goes back to 0 so that the
    // window is looked at in this run too.
    escape.press = true;
    escape.polls = 0;
    ui.Answer(vbOK);
    panel->cmdBeginAnalysis->click();
    EXPECT_EQ(ui.Shown().back().text,
              "The load ratio study has been stopped: the Escape key was pressed.\r\nNo ratios have been calculated.");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(panel->cmdDisplayReport->isEnabled());
    // The files of the study that ran to its end go as well: a stopped study leaves no earlier
    // results to be taken for its own.
    EXPECT_FALSE(std::filesystem::exists(install.temp / "LoadRatioResults.txt"));
    EXPECT_FALSE(std::filesystem::exists(install.temp / "VehicleRatios.html"));
    panel->cmdClose->click();
    QApplication::processEvents();
}

// The texts a progress window of a two-span study shows are whole as they are painted:
// the first one of a study of 301 spans, and the same with the counts of later spans and
// of the longest studies, each shown in a window of its own.
TEST_F(LoadRatioForms, TheProgressWindowOfAStudyShowsEveryTextWhole)
{
    CopyInfluenceLine();
    auto* panel = ShowLoadRatioPanel();
    panel->chkAnalyseContBridge->setChecked(true);
    panel->optSpanRange->setChecked(true);
    // 1 to 301 by 1 makes the 301 spans that the progress text counts.
    panel->txtFirstSpan->setText("1");
    panel->txtLastSpan->setText("301");
    panel->txtSpanIncrement->setText("1");
    // 10 steps to a span is the fewest the options accept, which keeps 301 spans quick to work
    // through.
    panel->model.contOptions = ContBeamOptions{"1", "0", "10", false};
    LoadRatioProgressWindow* window = panel->progressWindow;
    ASSERT_NE(window, nullptr);
    // Gives the progress hooks back to the panel's window however the test is left.
    struct Restore {
        ~Restore() { RegisterLoadRatioProgress(window); }
        LoadRatioProgressHooks* window;
    } restore{window};
    // Sits between the study and the real window. Each call is passed on first and the label
    // measured after it, so the text judged is the one just set. Texts that do not fit are
    // collected in cut, and all of them in texts.
    struct Watch : LoadRatioProgressHooks {
        void Show(int steps) override { window->Show(steps); }
        void SetProgress(const std::string& text, double done) override
        {
            window->SetProgress(text, done);
            if (!test::ShownWhole(window->lblProgress)) cut.push_back(text);
            texts.push_back(text);
        }
        void Hide() override { window->Hide(); }
        LoadRatioProgressWindow* window;
        std::vector<std::string> texts, cut;
    } watch;
    watch.window = window;
    RegisterLoadRatioProgress(&watch);
    panel->cmdBeginAnalysis->click();
    EXPECT_TRUE(std::filesystem::exists(install.temp / "LoadRatioResults.txt"));
    ASSERT_FALSE(watch.texts.empty());
    // The message after << is evaluated when the check fails, and then cut has an entry, so
    // front() is never called on an empty vector.
    EXPECT_TRUE(watch.cut.empty()) << watch.cut.front();
    const std::string first = watch.texts.front();
    const size_t counts = first.find("span 1 of 301");
    // replace would throw if the counts had not been found, so the test stops here and shows the
    // text instead.
    ASSERT_NE(counts, std::string::npos) << first;

    // The rest of the sentence stays as the study wrote it. The counts alone grow, from one digit
    // before "of" to three and then five.
    for (const char* later : {"span 104 of 301", "span 301 of 301", "span 32767 of 32767", "span 99999 of 99999"}) {
        std::string text = first;
        text.replace(counts, std::strlen("span 1 of 301"), later);
        SCOPED_TRACE(text);
        // A fresh window for each text: one that had already widened for a longer text could hide
        // that it opens too narrow for this one.
        LoadRatioProgressWindow shown(panel);
        shown.Show(1);
        shown.SetProgress(text, 0.5);
        EXPECT_TRUE(test::ShownWhole(shown.lblProgress));
        // The window has to fit on the screen with its frame, so widening it for the text is no
        // answer once it runs off the edge.
        EXPECT_TRUE(shown.screen()->availableGeometry().contains(shown.frameGeometry()));
        if (std::string(later).find("32767") != std::string::npos)
            RenderToPng(&shown, "LoadRatioProgressWindow_longest");
        shown.Hide();
    }
    panel->cmdClose->click();
    QApplication::processEvents();
}

TEST_F(LoadRatioForms, ThePickersEditOpensTheDesignVehicleEditor)
{
    auto* panel = ShowLoadRatioPanel();
    auto* picker = new frmLoadRatioVehList(panel);
    // The picker frees itself when it closes, so the test does not touch it after the Edit click.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->show();
    // Rows count from 0 in the order of the file: T44 is 0 and HS20 is 1.
    picker->lstStandardDesignVehicles->setCurrentRow(1); // HS20
    picker->cmdEditVehicle->click();
    QApplication::processEvents();
    frmDesignVehicle* editor = nullptr;
    // The test is handed no pointer to the editor, so it looks through the open windows. Hidden
    // ones are passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<frmDesignVehicle*>(w); e && e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->txtDesignVehName->text(), "HS20");
    RenderToPng(editor, "frmDesignVehicle_from_picker");
    editor->close();
    QApplication::processEvents();
    panel->cmdClose->click();
    QApplication::processEvents();
}

// Calls the check as a plain function, so it needs neither the install nor a window. An empty text
// means that the options are accepted. Each case has one value out of range, the others being
// good.
TEST(LoadRatioContOptions, ChecksInOrder)
{
    const auto problem = [](const char* n, const char* S, const char* incs, int axles) {
        return ContBeamOptionsProblem({n, S, incs, false}, axles);
    };
    EXPECT_EQ(problem("1", "0", "10", 5), "");
    EXPECT_NE(problem("1", "0", "9", 5).find("movement increment"), std::string::npos);
    // 0 and 50 pass while -1 and 50.5 do not, so 50 itself still belongs to the range.
    EXPECT_EQ(problem("1", "50", "10", 5), "");
    EXPECT_NE(problem("1", "50.5", "10", 5).find("tandem axle spacing"), std::string::npos);
    EXPECT_NE(problem("1", "-1", "10", 5).find("tandem axle spacing"), std::string::npos);
    // The upper end of the range in the message is the axle count passed in: with 5 axles, n = 6
    // is one too many.
    EXPECT_EQ(problem("6", "0", "10", 5),
              "WARNING!  The tandem axle number 'n' is incorrect.  (Should be in the range 1 - 5)");
    // Without axles the range reads 1 - 0, which no number can meet, so even n = 1 is refused.
    EXPECT_EQ(problem("1", "0", "10", 0),
              "WARNING!  The tandem axle number 'n' is incorrect.  (Should be in the range 1 - 0)");
}

} // namespace
} // namespace orvex
