// The options form as a window, offscreen: tab changes applying the settings, the three
// table grids, hiding and unloading, the main window's items and the administrator's saves.
#include "vehicles/forms/frmSectionOptions.h"

#include "app/forms/startup_fixture.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/render_png.h"
#include "store/database_fixture.h"
#include "store/design_vehicles.h"
#include "store/security.h"
#include "store/factor_tables.h"
#include "support/grid_typing.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>

namespace orvex {
namespace {

using Texts = std::vector<std::string>;

const char* const kDLA3 = "DYNAMIC LOAD ALLOWANCE VS FLEXURAL FREQUENCY OF STRUCTURE\r\n"
                          "Number of points on curve,   3 \r\nFrequency & DLA values\r\n1,0.2\r\n2.5,0.4\r\n6,0.2\r\n";
const char* const kNT = "VEHICLE MOMENT REDUCTION FACTORS FOR DTW (NT) SINGLE LANE BRIDGES\r\n"
                        "Number of points defining curve,2\r\n"
                        "Width of widest axle in vehicle , Moment reduction factor\r\n2.5,1.2\r\n3.5,1\r\n";

// 7 structure types of 10 design vehicles.
std::string PhiTable()
{
    // Each factor is its type and vehicle written as a decimal, so a value tells where it came
    // from: type 3, vehicle 2 is 3.2. The file has 3 heading lines and 7 blocks of 1 + 10 lines,
    // 80 in all.
    std::string text = "PHI\r\nNumber of structure types,7\r\nNumber of design vehicles,10\r\n";
    for (int t = 1; t <= 7; ++t) {
        text += std::to_string(t) + ",Type " + std::to_string(t) + "\r\n";
        for (int v = 1; v <= 10; ++v)
            text += "V" + std::to_string(v) + "," + std::to_string(t) + "." + std::to_string(v) + "\r\n";
    }
    return text;
}

// Called before the form is made, and again by the tests that save, to put back the tables a save
// has changed.
void WriteTables(const test::TempInstall& install)
{
    test::TempInstall::Write(install.program / kDLATableFile, kDLA3);
    test::TempInstall::Write(install.program / kPhiTableFile, PhiTable());
    test::TempInstall::Write(install.program / kNTTableFile, kNT);
    // The vehicles are out of order and UNKNOWN stands between them, so the form's list shows both
    // the sorting and the leaving out.
    test::TempInstall::Write(install.database / kDesignVehiclesFile,
                             "\"Vehicle Name\",\"D\",\"N\",\"U\"\r\n\"T44\",\"t\",\"1\",\"0\"\r\n"
                             "\"UNKNOWN\",\"u\",\"1\",\"0\"\r\n\"A160\",\"a\",\"1\",\"0\"\r\n");
}

// Sends the event straight to the box, so no real change of focus is needed and the check has run
// by the time this returns. The Tab reason marks it as the user moving on.
void LeaveBox(QWidget* box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

// Each test gets one form, made over known tables and settings and already shown. The form works
// on gDefaults directly, so the tests read their results there as well as in the boxes.
class OptionsForm : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        // The base class comes first, since the tables are written into the install it provides.
        // The form comes last, because it fills its boxes from the settings as it opens.
        DatabaseTest::SetUp();
        WriteTables(install);
        gDefaults.workingoverstress = 140;
        gDefaults.M2Label = "10 kph left lane";
        gDefaults.GF1 = 1.7;
        // Settings as the reader leaves them: a change of tab applies only what the
        // program accepts.
        gDefaults.C1 = 1;
        gDefaults.C2 = 3;
        gDefaults.W1 = 3;
        gDefaults.NumVehMovementIncs = 50;
        gAdminUserName = "boss";
        form = new frmSectionOptions;
        form->show();
    }
    void TearDown() override
    {
        // Cancel deletes the form by itself. The QPointer is then null and nothing is deleted
        // twice. A form still there has to go before the base class takes the database down.
        if (form) delete form.data();
        DatabaseTest::TearDown();
    }
    QPointer<frmSectionOptions> form;
};

// Changing tab is what stores the boxes in gDefaults, with no OK in between, which is why Cancel
// at the end has nothing to take back.
TEST_F(OptionsForm, ShowsTheSettingsAndAppliesThemOnEveryTabChange)
{
    EXPECT_EQ(FromQt(form->windowTitle()), "Options");
    EXPECT_EQ(form->SSTabMain->count(), 6);
    EXPECT_EQ(FromQt(form->txtWorkingOverstressLimit->text()), "140");
    EXPECT_EQ(FromQt(form->txtGF1->text()), " 1.7");
    EXPECT_EQ(form->txtM1Label->maxLength(), 20);
    EXPECT_EQ(form->txtWkOverStressLabel->maxLength(), 8);
    ASSERT_EQ(form->lstDesignVehicles->count(), 2); // "UNKNOWN" left out
    EXPECT_EQ(FromQt(form->lstDesignVehicles->item(0)->text()), "A160");

    form->txtWorkingOverstressLimit->setText("150");
    // The sign is dropped as the box is applied: -0.2 is stored as 0.2. This box feeds DLA10, not
    // a setting with a 2 in its name.
    form->txtDLA2->setText("-0.2");
    form->SSTabMain->setCurrentIndex(1);
    EXPECT_EQ(gDefaults.workingoverstress, 150);
    EXPECT_EQ(gDefaults.DLA10, 0.2);
    form->SSTabMain->setCurrentIndex(2);
    EXPECT_EQ(FromQt(form->lblM2criterion->text()), "(Travel restricted to 10 kph left lane)");
    // A width factor the run would refuse is not taken on a change of tab; OK names it.
    form->txtC2->setText("-3");
    // The change of tab skips C2 without a word and the setting stays at 3. No box may appear, as
    // the last line of the test checks.
    form->SSTabMain->setCurrentIndex(1);
    EXPECT_EQ(gDefaults.C2, 3);
    form->txtC2->setText("3");
    form->cmdCancel->click();
    // Cancel leaves the deletion to a posted event, which has to be delivered by hand, as no event
    // loop is running here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
    EXPECT_EQ(gDefaults.workingoverstress, 150); // Cancel undoes nothing
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(OptionsForm, LeavingABoxChecksIt)
{
    // A factor typed for an allowance: one is taken off after the message, 1.3 - 1 = 0.3, and what
    // is left stays in the box.
    form->txtDLA1->setText("1.3");
    ui.Answer(vbOK);
    LeaveBox(form->txtDLA1);
    EXPECT_EQ(ui.MessageTexts(), Texts{"DLA values must be less than 1."});
    EXPECT_EQ(FromQt(form->txtDLA1->text()), "0.3");
    form->txtVehReductionFactor->setText("0.8");
    LeaveBox(form->txtVehReductionFactor); // no box
    // The reason given when another window becomes active. Checking then would bring up a second
    // box over the first, so 0.7 is left alone. No answer is queued for one either.
    QFocusEvent toABox(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    form->txtDLA1->setText("0.7");
    QCoreApplication::sendEvent(form->txtDLA1, &toABox); // a box taking the focus: no check
    EXPECT_EQ(ui.MessageTexts().size(), 1u);
}

TEST_F(OptionsForm, TablesFillTheirGridsAndKeepStaleRows)
{
    form->SSTabMain->setCurrentIndex(3);
    // A heading row and 13 rows for points, of which the table fills three.
    EXPECT_EQ(form->grdDLA->Rows(), 14);
    EXPECT_EQ(form->grdDLA->TextMatrix(0, 1), "DLA Value");
    EXPECT_EQ(form->grdDLA->TextMatrix(2, 0), "2.5");
    EXPECT_EQ(form->grdDLA->TextMatrix(2, 1), "0.40");
    // Row 5 lies beyond row 4, which stays empty. Coming back to the tab rewrites rows 1 to 3 and
    // does not touch this one, and the save stops at the first empty row, so 3 points are written
    // and not 4.
    form->grdDLA->SetTextMatrix(5, 0, "9.0");
    form->grdDLA->SetTextMatrix(5, 1, "0.10");
    form->SSTabMain->setCurrentIndex(0);
    form->SSTabMain->setCurrentIndex(3);
    EXPECT_EQ(form->grdDLA->TextMatrix(3, 0), "6.0");
    EXPECT_EQ(form->grdDLA->TextMatrix(5, 0), "9.0"); // kept below the table
    // Set before the save, which is otherwise refused with a different box.
    gIsAdministrator = true;
    ui.Answer(vbOK);
    form->cmdSaveTable->click();
    EXPECT_EQ(ui.MessageTexts().back(), "These factors have been successfully saved!");
    EXPECT_EQ(ReadDLATable(install.program / kDLATableFile).size(), 3u); // row 4 is empty

    form->SSTabMain->setCurrentIndex(4);
    // A heading row over 7 types, and a column of type names before 10 vehicles.
    EXPECT_EQ(form->grdPhi->Rows(), 8);
    EXPECT_EQ(form->grdPhi->Cols(), 11);
    EXPECT_EQ(form->grdPhi->TextMatrix(0, 10), "V10");
    EXPECT_EQ(form->grdPhi->TextMatrix(7, 0), "Type 7");
    EXPECT_EQ(form->grdPhi->TextMatrix(3, 2), "3.2");
    EXPECT_LE(form->grdPhi->width(), form->SSTabMain->width() * 98 / 100);

    // Row 2, column 3 is type 2 under V3. The two checks after the save read that factor back as
    // 9.5 and the one below it still as 3.3, so a save that mixed up rows would show.
    form->grdPhi->SetTextMatrix(2, 3, "9.5");
    ui.Answer(vbOK);
    form->cmdSaveTable->click();
    EXPECT_EQ(ui.MessageTexts().back(), "These factors have been successfully saved!");
    EXPECT_EQ(GetPhiFactor("V3", 2), 9.5);
    EXPECT_EQ(GetPhiFactor("V3", 3), 3.3);
    // 3 + 7 * 11 = 80 lines, as many as the file had before it was saved.
    EXPECT_EQ(ReadAllLines(install.program / kPhiTableFile).size(), 80u);

    form->SSTabMain->setCurrentIndex(5);
    EXPECT_EQ(form->grdNT->Rows(), 3);
    EXPECT_EQ(form->grdNT->TextMatrix(0, 1), "  Factor");
    EXPECT_EQ(form->grdNT->TextMatrix(2, 1), "1.000");
}

// A negative allowance or phi factor typed into a grid is not saved: the box names the
// table, the line and the grid row with its frequency or structure type and vehicle, and
// says nothing of success. A phi factor of 0 is saved.
TEST_F(OptionsForm, TablesThatWouldTakeLoadOffAreNotSaved)
{
    gIsAdministrator = true;
    // One cell is changed in each case. says is a part of the message to look for, and place is
    // the line that leads from the file back to the grid.
    struct Case {
        int tab;
        const char* file;
        int row, col;
        const char* typed;
        const char* says; // "" : saved
        const char* place;
    };
    const Case cases[] = {
        {3, kDLATableFile, 3, 1, "-0.20", "\"DLA-FREQ.DAT\" holds a DLA below 0 (line 6)",
         "Line 6 of the file is row 3 of the grid, at the frequency 6.0."},
        {3, kDLATableFile, 1, 1, "-0.01", "\"DLA-FREQ.DAT\" holds a DLA below 0 (line 4)",
         "Line 4 of the file is row 1 of the grid, at the frequency 1.0."},
        {3, kDLATableFile, 3, 0, "2", "\"DLA-FREQ.DAT\" is not in ascending order of frequency (line 6)",
         "Line 6 of the file is row 3 of the grid, at the frequency 2."},
        {4, kPhiTableFile, 2, 4, "-9.5", "\"PHI-FACT.DAT\" holds a phi factor below 0 (line 19)",
         "Line 19 of the file is row 2 of the grid (structure type Type 2), under the vehicle V4."},
        {4, kPhiTableFile, 7, 10, "-0.1", "\"PHI-FACT.DAT\" holds a phi factor below 0 (line 80)",
         "Line 80 of the file is row 7 of the grid (structure type Type 7), under the vehicle V10."},
        // A phi factor of 0 leaves the ratio check no ratio; an NT factor above 2 (1000 for
        // 1.000, the point lost) takes more than half the vehicle off the deck.
        {4, kPhiTableFile, 2, 4, "0",
         "\"PHI-FACT.DAT\" holds a phi factor of 0 (line 19); a phi factor must be above 0.",
         "Line 19 of the file is row 2 of the grid (structure type Type 2), under the vehicle V4."},
        {4, kPhiTableFile, 2, 4, "0.5", "", ""},
        {5, kNTTableFile, 1, 1, "1000",
         "\"NT-FACT.DAT\" holds a factor above 2 (line 4): 1000.  A moment reduction factor must be above 0 and at "
         "most 2 (the usual factors are 1 to 1.25).",
         "Line 4 of the file is row 1 of the grid, at the axle width 2.5."},
        {5, kNTTableFile, 2, 1, "2.001", "\"NT-FACT.DAT\" holds a factor above 2 (line 5): 2.001.",
         "Line 5 of the file is row 2 of the grid, at the axle width 3.5."},
        {5, kNTTableFile, 2, 1, "0", "\"NT-FACT.DAT\" holds a factor that is not above 0 (line 5): 0.",
         "Line 5 of the file is row 2 of the grid, at the axle width 3.5."},
        {5, kNTTableFile, 2, 1, "2.000", "", ""},
    };
    for (const Case& c : cases) {
        // Starts each case from the known tables, since the cases that end in a save have changed
        // a file.
        WriteTables(install);
        const std::string before = test::TempInstall::Read(install.program / c.file);
        // The table is read into the grid on a change of tab. Going by way of tab 0 makes it a
        // change even when the case before used the same tab, and clears out what that case typed.
        form->SSTabMain->setCurrentIndex(0);
        form->SSTabMain->setCurrentIndex(c.tab);
        FlexGrid* grid = c.tab == 3 ? form->grdDLA : c.tab == 4 ? form->grdPhi : form->grdNT;
        grid->SetTextMatrix(c.row, c.col, c.typed);
        ui.Answer(vbOK);
        form->cmdSaveTable->click();
        const std::string text = ui.MessageTexts().back();
        if (*c.says == '\0') {
            EXPECT_EQ(text, "These factors have been successfully saved!") << c.typed;
            // Looks for the factor at the end of a line just as it was typed, so 2.000 has to be
            // in the file as 2.000. That case also shows that 2 itself is accepted.
            EXPECT_NE(test::TempInstall::Read(install.program / c.file).find("," + std::string(c.typed) + "\r\n"),
                      std::string::npos)
                << c.typed;
            continue;
        }
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        // With a line break on both sides, the place has to stand on a line of its own.
        EXPECT_NE(text.find(std::string("\r\n") + c.place + "\r\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("successfully"), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with("The table has not been saved.")) << text;
        // Compares the whole text of the file, so a refusal may not rewrite even the lines that
        // were good.
        EXPECT_EQ(test::TempInstall::Read(install.program / c.file), before) << c.typed;
    }
    EXPECT_EQ(ui.Pending(), 0u);
}

// A factor typed into a table's open cell and not entered: Save Table saves the table
// the grid shows, the typed factor in it; after Escape the factor stored is kept. A
// negative DLA typed so is refused as one entered.
TEST_F(OptionsForm, SaveTableTakesTheFactorTypedIntoTheOpenCell)
{
    gIsAdministrator = true;
    // saved reads the factor back once Save Table has run, and expected is what it must then be:
    // the typed one, or after Escape the one from the table.
    struct Case {
        int tab;
        int row, col;
        const char* typed;
        bool escape;
        std::function<double()> saved;
        double expected;
    };
    // The points count from 0 in the vector and from 1 in the grid, so at(1) is grid row 2, with
    // 0.4 in the table. Likewise nt1 takes at(0) for row 1, with 1.2.
    const auto dla2 = [this] { return ReadDLATable(install.program / kDLATableFile).at(1).value; };
    const auto phi = [] { return GetPhiFactor("V3", 2); };
    const auto nt1 = [this] { return ReadNTTable(install.program / kNTTableFile).at(0).value; };
    const Case cases[] = {
        {3, 2, 1, "0.45", false, dla2, 0.45}, {3, 2, 1, "0.45", true, dla2, 0.40}, {4, 2, 3, "9.5", false, phi, 9.5},
        {4, 2, 3, "9.5", true, phi, 2.3},     {5, 1, 1, "1.1", false, nt1, 1.1},   {5, 1, 1, "1.1", true, nt1, 1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tab) + (c.escape ? " Escape" : " Save"));
        WriteTables(install);
        form->SSTabMain->setCurrentIndex(0);
        form->SSTabMain->setCurrentIndex(c.tab);
        // Typing into a cell needs the focus, so the form is made active and the events are run
        // before the grid asks for it.
        form->activateWindow();
        QCoreApplication::processEvents();
        FlexGrid* grid = c.tab == 3 ? form->grdDLA : c.tab == 4 ? form->grdPhi : form->grdNT;
        QLineEdit* box = c.tab == 3 ? form->txtgrdDLA : c.tab == 4 ? form->txtgrdPhi : form->txtgrdNT;
        // The cell that opens is the grid's current one, so row and column are set before the
        // typing.
        grid->SetRow(c.row);
        grid->SetCol(c.col);
        grid->setFocus();
        test::TypeIntoCell(grid, box, c.typed);
        // The entry must still be open at this point. Had the box closed, the value would already
        // be in the grid and the case would prove nothing about Save Table.
        ASSERT_TRUE(box->isVisible());
        if (c.tab == 3 && !c.escape) RenderToPng(form, "options-dla-open-cell");
        if (c.escape) test::PressEscape(box);
        ui.Answer(vbOK);
        form->cmdSaveTable->click();
        EXPECT_EQ(ui.MessageTexts().back(), "These factors have been successfully saved!");
        // After Save Table the box is gone in the Escape cases and in the others alike.
        EXPECT_FALSE(box->isVisible());
        EXPECT_DOUBLE_EQ(c.saved(), c.expected);
    }

    WriteTables(install);
    form->SSTabMain->setCurrentIndex(0);
    form->SSTabMain->setCurrentIndex(3);
    const std::string before = test::TempInstall::Read(install.program / kDLATableFile);
    form->grdDLA->SetRow(3);
    form->grdDLA->SetCol(1);
    test::TypeIntoCell(form->grdDLA, form->txtgrdDLA, "-0.2");
    ui.Answer(vbOK);
    form->cmdSaveTable->click();
    EXPECT_NE(ui.MessageTexts().back().find("\"DLA-FREQ.DAT\" holds a DLA below 0 (line 6)"), std::string::npos);
    EXPECT_EQ(test::TempInstall::Read(install.program / kDLATableFile), before);
    EXPECT_EQ(ui.Pending(), 0u);
}

// OK keeps the form open, and applies nothing, while a box holds what the settings must
// not take.
TEST_F(OptionsForm, OKRefusesAWidthFactorNotAboveZero)
{
    gDefaults.C1 = 1;
    gDefaults.C2 = 3;
    gDefaults.NumVehMovementIncs = 50;
    // The form was filled when SetUp made it, so settings changed since then have to be put into
    // its boxes again.
    form->ShowDefaultsOnForm();
    // Copied before anything is typed. Comparing the whole structure shows that one refused box
    // holds back all the settings, not just its own.
    const ProgramDefaults before = gDefaults;
    form->txtC2->setText("-3");
    ui.Answer(vbOK);
    form->cmdOK->click();
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0], "ERROR!  The width factor C2 (for axle widths > W1) is -3; it must be greater than "
                                    "0.\r\nThe settings have not been applied.");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(gDefaults, before);
    form->txtC2->setText("2.5");
    // No answer is queued here: with the factor corrected, OK applies the settings and hides the
    // form without a box.
    form->cmdOK->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(gDefaults.C2, 2.5);
}

// Typing 5 into a DLA box: one reduction still leaves 4, so the box goes back to the
// setting in force.
TEST_F(OptionsForm, ADLABoxNeverLeavesOneOrMore)
{
    // txtDLA3 shows DLA5, so this is the value the box has to return to.
    gDefaults.DLA5 = 0.05;
    form->ShowDefaultsOnForm();
    form->txtDLA3->setText("5");
    ui.Answer(vbOK);
    LeaveBox(form->txtDLA3);
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    // A result of 0 means that the message begins with this text. What follows it is left
    // unchecked.
    EXPECT_EQ(ui.MessageTexts()[0].rfind("DLA values must be less than 1.\r\nThe value 5 has not been taken", 0), 0u);
    EXPECT_EQ(FromQt(form->txtDLA3->text()), "0.05");
}

TEST_F(OptionsForm, ADLATableTooLongForTheGridIsNeitherShownNorSaved)
{
    // 14 points are one more than the 13 rows the grid has for them.
    std::string dla = "DLA\r\nNumber of points on curve,   14 \r\nF & D\r\n";
    for (int i = 1; i <= 14; ++i) dla += std::to_string(i) + ",0.3\r\n";
    test::TempInstall::Write(install.program / kDLATableFile, dla);
    gIsAdministrator = true;
    // Two answers for two boxes: the first comes when the tab is opened, the second at Save Table.
    ui.Answer(vbOK).Answer(vbOK);
    form->SSTabMain->setCurrentIndex(3);
    // The grid stays empty instead of showing the first 13 points. Saving it would cut the file
    // short, so the save is refused and the file is compared as a whole below.
    EXPECT_EQ(form->grdDLA->TextMatrix(1, 0), "");
    form->cmdSaveTable->click();
    EXPECT_NE(ui.MessageTexts()[0].find("holds 14 points"), std::string::npos);
    EXPECT_NE(ui.MessageTexts()[1].find("cannot be saved from here"), std::string::npos);
    EXPECT_EQ(test::TempInstall::Read(install.program / kDLATableFile), dla);
}

TEST_F(OptionsForm, AMissingDLATableIsReportedAndCanBeWrittenFromTheGrid)
{
    // The form is already open, but it reads this table when its tab is chosen, so taking the file
    // away now is soon enough.
    std::filesystem::remove(install.program / kDLATableFile);
    ui.Answer(vbOK);
    form->SSTabMain->setCurrentIndex(3);
    EXPECT_NE(ui.MessageTexts().back().find("DLA-FREQ.DAT"), std::string::npos);
    // The grid can still be typed into after the message. One filled row is enough for a table,
    // and the save makes the file anew.
    form->grdDLA->SetTextMatrix(1, 0, "1.0");
    form->grdDLA->SetTextMatrix(1, 1, "0.25");
    gIsAdministrator = true;
    ui.Answer(vbOK);
    form->cmdSaveTable->click();
    EXPECT_EQ(ui.MessageTexts().back(), "These factors have been successfully saved!");
    EXPECT_EQ(ReadDLATable(install.program / kDLATableFile), (std::vector<CurvePoint>{{1.0, 0.25}}));
}

// No test line makes this user the administrator. Both saves, of the settings and of a table, have
// to be refused and to leave the files alone.
TEST_F(OptionsForm, OthersThanTheAdministratorAreRefused)
{
    const ProgramDefaults before = gDefaults;
    const auto files = Snapshot();
    form->txtWorkingOverstressLimit->setText("150");
    ui.Answer(vbOK);
    form->cmdSaveSettings->click();
    EXPECT_EQ(ui.Shown().back().title, "ORVEX: Unauthorised Edit Privileges");
    // Compared before the next change of tab, because that change applies the 150 in the box to
    // gDefaults whoever the user is. What is refused is the saving.
    EXPECT_EQ(gDefaults, before);
    form->SSTabMain->setCurrentIndex(5);
    ui.Answer(vbOK);
    form->cmdSaveTable->click();
    EXPECT_EQ(ui.MessageTexts().back().rfind("You are not authorised to save changes to these global options!", 0), 0u);
    EXPECT_EQ(Snapshot(), files);
}

TEST_F(OptionsForm, EachBrowseButtonPutsTheChosenPathInItsBoxAndCancelLeavesTheBox)
{
    // setting points to the member of ProgramDefaults that the box feeds, so the loop at the end
    // can compare each box with its own setting.
    struct Case {
        QPushButton* button;
        QLineEdit* box;
        ShownBox::Kind chooser;
        std::string title;
        std::string ProgramDefaults::*setting;
    };
    const Case cases[] = {
        {form->cmdBrowseDatabase, form->txtDatabasefiles, ShownBox::FolderChooser, "Navigate to the required directory",
         &ProgramDefaults::DataDirectory},
        {form->cmdBrowseHelp, form->txtHelpfiles, ShownBox::FolderChooser, "Navigate to the required directory",
         &ProgramDefaults::HelpFiles},
        {form->cmdBrowseBrowser, form->txtBrowserPath, ShownBox::FileChooser, "", &ProgramDefaults::Browser},
        {form->cmdBrowseEditor, form->txtEditorpath, ShownBox::FileChooser, "", &ProgramDefaults::ReportEditor},
    };
    form->SSTabMain->setCurrentIndex(1);
    for (const Case& c : cases) {
        const std::string name = c.button->objectName().toStdString();
        // Queues the answer for the right kind of chooser. An empty path stands for Cancel.
        const auto answer = [&](const std::filesystem::path& path) -> ScriptedUi& {
            return c.chooser == ShownBox::FolderChooser ? ui.PickFolder(path) : ui.PickFile(path);
        };
        const QString before = c.box->text();
        answer("");
        c.button->click();
        EXPECT_EQ(c.box->text(), before) << name << ": cancelled";

        // The button's name is part of the path, so the four paths differ and one that landed in a
        // neighbour's box would be noticed.
        const std::string chosen = "/srv/orvex/" + name;
        answer(chosen);
        c.button->click();
        EXPECT_EQ(FromQt(c.box->text()), chosen) << name;
        ASSERT_FALSE(ui.Shown().empty());
        EXPECT_EQ(ui.Shown().back().kind, c.chooser) << name;
        // The folder choosers carry a title, while the file choosers have none.
        EXPECT_EQ(ui.Shown().back().text, c.title) << name;
    }
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_TRUE(ui.MessageTexts().empty());
    form->SSTabMain->setCurrentIndex(0); // leaving the tab applies its boxes
    for (const Case& c : cases) EXPECT_EQ(gDefaults.*c.setting, "/srv/orvex/" + c.button->objectName().toStdString());
}

TEST_F(OptionsForm, Pictures)
{
    // The position in the list is the number of the tab, so the pictures follow the order of the
    // tabs.
    const char* names[] = {"options_0_default_settings", "options_1_directory_paths", "options_2_load_effect_factors",
                           "options_3_dla_frequency",    "options_4_phi_factors",     "options_5_nt_factors"};
    for (int tab = 0; tab < 6; ++tab) {
        form->SSTabMain->setCurrentIndex(tab);
        RenderToPng(form, names[tab]);
    }
    // With good tables on disk, opening each of the tabs brings up no box.
    EXPECT_TRUE(ui.Shown().empty());
}

class OptionsMenus : public test::StartupFixture {};

TEST_F(OptionsMenus, EachItemShowsItsTabAndOKHidesCancelUnloads)
{
    // The tables and the security file, which names the current user, have to be on disk before
    // the program starts.
    WriteTables(install);
    WriteSecurityFile(GetWindowsUserName());
    StartProgram();
    // Ten items lead to six tabs: the last four tabs can each be reached from two items.
    const std::pair<const char*, int> items[] = {
        {"mnuDefaultSettings", 0},
        {"mnuDirectoryPaths", 1},
        {"mnuLoadEffectFactors", 2},
        {"mnuFrequencyCurve", 3},
        {"mnuPhiFactors", 4},
        {"mnuNTFactors", 5},
        {"mnudefaultdistributionfactors", 2},
        {"mnuDLA", 3},
        {"mnuPhi", 4},
        {"mnuEditNTMomentRestrictionFactors", 5},
    };
    for (const auto& [item, tab] : items) {
        main->findChild<QAction*>(item)->trigger();
        // Asked for again on each round, as the main window owns the form and makes it when an
        // item first needs it.
        auto* form = static_cast<frmSectionOptions*>(main->Form("frmSectionOptions"));
        EXPECT_TRUE(main->FormVisible("frmSectionOptions")) << item;
        EXPECT_EQ(form->SSTabMain->currentIndex(), tab) << item;
    }
    // The NT tab shown again: its table is read all the same.
    auto* form = static_cast<frmSectionOptions*>(main->Form("frmSectionOptions"));
    // The loop ended on this same tab, so the item causes no change of tab. The table must be read
    // for the showing itself, which writes 2.5 over the text typed here.
    form->grdNT->SetTextMatrix(1, 0, "typed");
    main->findChild<QAction*>("mnuNTFactors")->trigger();
    EXPECT_EQ(form->grdNT->TextMatrix(1, 0), "2.5");

    main->findChild<QAction*>("mnuDefaultSettings")->trigger();
    form->txtM1Label->setText("Kept");
    // OK stores the label and hides the form, so the same object comes back with its boxes as they
    // were.
    form->cmdOK->click();
    EXPECT_FALSE(main->FormVisible("frmSectionOptions"));
    EXPECT_EQ(gDefaults.M1Label, "Kept");
    main->findChild<QAction*>("mnuDirectoryPaths")->trigger();
    EXPECT_EQ(FromQt(form->txtM1Label->text()), "Kept"); // hidden, not unloaded
    form->txtM1Label->setText("Lost");
    form->cmdCancel->click();
    // Carries out the deletion that Cancel has left pending. The pointer held in form is of no use
    // after this, so the form is fetched again below.
    ProcessDeletes();
    EXPECT_FALSE(main->IsLoaded("frmSectionOptions"));
    main->findChild<QAction*>("mnuDefaultSettings")->trigger();
    form = static_cast<frmSectionOptions*>(main->Form("frmSectionOptions"));
    EXPECT_EQ(FromQt(form->txtM1Label->text()), "Kept"); // refilled from gDefaults
}

} // namespace
} // namespace orvex
