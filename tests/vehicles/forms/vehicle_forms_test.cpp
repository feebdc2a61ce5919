// The design and legal vehicle editors and the delete dialog as windows, offscreen with
// scripted boxes: how they open, what their controls show, and what their buttons write.
#include "vehicles/forms/frmDeleteDesignVeh.h"
#include "vehicles/forms/frmDesignVehicle.h"
#include "vehicles/forms/frmLegalVehicle.h"

#include "platform/qt/flex_grid.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/render_png.h"
#include "store/database_fixture.h"
#include "store/design_vehicles.h"
#include "store/security.h"
#include "store/structure.h"
#include "support/grid_clicks.h"
#include "support/grid_typing.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>

namespace orvex {
namespace {

using Texts = std::vector<std::string>;

// The design list starts with this one heading row, while the legal list written in SetUp has a
// title line above its headings.
const char* const kDesignHeader = "\"Vehicle Name\",\"Description\",\"Number of Axles\",\"UDL (kN/m)\"";

std::string Text(QLineEdit* box) { return FromQt(box->text()); }

// sendEvent delivers at once, so the box's focus handling has finished when this returns, and no
// real focus moves. The reason is a parameter because the count box treats a switch of window
// differently from a Tab or a mouse click.
void LoseFocus(QWidget* box, Qt::FocusReason reason = Qt::TabFocusReason)
{
    QFocusEvent out(QEvent::FocusOut, reason);
    // sendEvent does not take ownership, so an event on the stack is right here; postEvent would
    // need one on the heap.
    QApplication::sendEvent(box, &out);
}

class VehicleForms : public test::DatabaseTest {
protected:
    // The vehicles that every test starts from. Tests that need another mode or privilege set the
    // globals after this has run and before they build a form.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A global outlives a test, so it is set each time: NonEditorIsRefused turns it off, and a
        // test that runs after it must be able to save again.
        gEditPrivilege = true;
        // The DLA type is stored inside the description as a bracketed suffix, and an asterisk
        // goes behind the bracket. The a160 row therefore loads as description "single axle*" with
        // type "None". "Vehicle 2" is in the file but not in the editor's list, while the delete
        // dialog still counts it.
        WriteLines(Db(kDesignVehiclesFile),
                   {kDesignHeader, "\"HS20\",\"HS20 truck  [DLA Type = AUSTROADS]\",\"2\",\"0\"",
                    "\"a160\",\"single axle  [DLA Type = None]*\",\"1\",\"12.5\"",
                    "\"Vehicle 2\",\"not offered\",\"1\",\"0\""});
        // A row holds name, axle number, load in kN and distance from the first axle in m, so
        // HS20's second axle carries 144 kN at 4.3 m.
        WriteLines(Db(kDesignVehicleDetailsFile), {"\"HS20\",\"1\",\"36\",\"0\"", "\"HS20\",\"2\",\"144\",\"4.3\"",
                                                   "\"a160\",\"1\",\"160\",\"0\"", "\"Vehicle 2\",\"1\",\"1\",\"0\""});
        WriteLines(Db(kLegalVehiclesFile), {"LEGAL VEHICLES", "\"Vehicle Name\",\"Description\",\"Number of Axles\"",
                                            "\"SEMI\",\"semi-trailer\",\"2\"", "\"B-DOUBLE\",\"b-double\",\"1\""});
        // Two lines stand before the first axle row. Deleting every vehicle must leave both in
        // place, as the delete test checks.
        WriteLines(Db(kLegalVehicleDetailsFile), {"LEGAL VEHICLE AXLES", "heading", "\"SEMI\",\"1\",\"50\",\"0\"",
                                                  "\"SEMI\",\"2\",\"80\",\"3.7\"", "\"B-DOUBLE\",\"1\",\"60\",\"0\""});
    }

    // Returns the entries in the order shown, so a comparison covers the sorting as well as the
    // content.
    static std::vector<std::string> Items(QComboBox* list)
    {
        std::vector<std::string> items;
        for (int i = 0; i < list->count(); ++i) items.push_back(FromQt(list->itemText(i)));
        return items;
    }
};

TEST_F(VehicleForms, NewDesignVehicleTypedAndSaved)
{
    // The mode is set before the form is built, because it decides whether the editor opens blank
    // or with the list of stored vehicles.
    gNewDesignVehicle = true;
    frmDesignVehicle form;
    form.show();
    EXPECT_EQ(FromQt(form.windowTitle()), "Design Vehicle - Data Entry/Edit Form");
    EXPECT_FALSE(form.cboDesignVehicleList->isVisible());
    EXPECT_FALSE(form.lblSelectFromDatabse->isVisible());
    // Index -1 means nothing is chosen yet, which is when the combo box shows its placeholder.
    EXPECT_EQ(form.cboDLAtype->currentIndex(), -1);
    EXPECT_EQ(FromQt(form.cboDLAtype->placeholderText()), "Select from list");
    EXPECT_EQ(form.grdDesignVehData->Rows(), 50);
    EXPECT_EQ(form.grdDesignVehData->TextMatrix(0, 1), "Axle Spacing (m)");

    form.txtDesignVehName->setText("T44");
    form.txtDesignVehDescription->setText("T44 truck*");
    form.txtDesignVehUDL->setText("0");
    form.cboDLAtype->setCurrentIndex(1);
    // setCurrentIndex does not emit the activated signal that a user's pick does, so the handler
    // is called directly. Index 1 is NAASRA, as the saved description shows.
    form.cboDLAtype_Click(1);
    form.txtDesignVehNoAxles->setText("3");
    // Leaving the count box lays out the grid: axle n is numbered in row n, below the headings in
    // row 0, the first spacing becomes 0 and the cursor goes to the first spacing cell.
    LoseFocus(form.txtDesignVehNoAxles);
    EXPECT_EQ(form.grdDesignVehData->TextMatrix(3, 0), "3");
    EXPECT_EQ(form.grdDesignVehData->TextMatrix(1, 1), "0");
    EXPECT_EQ(form.grdDesignVehData->Row(), 1);
    EXPECT_EQ(form.grdDesignVehData->Col(), 1);
    // Column 1 takes the distance from the axle before, not from the front of the vehicle.
    form.grdDesignVehData->SetTextMatrix(2, 1, "3.6");
    form.grdDesignVehData->SetTextMatrix(3, 1, "1.2");
    for (int r = 1; r <= 3; ++r) form.grdDesignVehData->SetTextMatrix(r, 2, r == 1 ? "50" : "100");

    // Answers are queued before the click, since the message box comes up and must be answered
    // while click() is still running.
    ui.Answer(vbOK);
    form.cmdSaveDesignVehicle->click();
    EXPECT_EQ(ui.MessageTexts(), Texts{"Design Vehicle data has been saved"});
    // The save puts the type between the text and its asterisk: "T44 truck*" with NAASRA becomes
    // "T44 truck  [DLA Type = NAASRA]*".
    EXPECT_EQ(Lines(Db(kDesignVehiclesFile)).back(), "\"T44\",\"T44 truck  [DLA Type = NAASRA]*\",\"3\",\"0\"");
    const Texts details = Lines(Db(kDesignVehicleDetailsFile));
    // The file holds positions, so the spacings are added up: axle 3 stands at 0 + 3.6 + 1.2 = 4.8
    // m. The load comes before the position, the reverse of the grid's columns.
    EXPECT_EQ(details.back(), "\"T44\",\"3\",\"100\",\"4.8\"");
    EXPECT_TRUE(FindDesignVehicle("T44").found());
    form.cmdCancel->click(); // saved: closes without a question
    EXPECT_FALSE(form.isVisible());
}

TEST_F(VehicleForms, EditOpeningListsAndLoadsVehicles)
{
    gNewDesignVehicle = false;
    frmDesignVehicle form;
    form.show();
    EXPECT_TRUE(form.cboDesignVehicleList->isVisible());
    // Sorted by name without regard to case: the file has HS20 first, and a plain character
    // comparison would also put "H" before "a".
    EXPECT_EQ(Items(form.cboDesignVehicleList), (Texts{"a160", "HS20"}));
    // The index counts in the sorted list, so 1 is HS20 and 0 is a160.
    form.VehicleList_Click(1);
    EXPECT_EQ(Text(form.txtDesignVehName), "HS20");
    EXPECT_EQ(Text(form.txtDesignVehDescription), "HS20 truck");
    // A stored UDL of 0 is shown as "None"; any other value, such as 12.5 below, appears as a
    // number.
    EXPECT_EQ(Text(form.txtDesignVehUDL), "None");
    EXPECT_EQ(FromQt(form.cboDLAtype->currentText()), "AUSTROADS");
    EXPECT_EQ(form.grdDesignVehData->TextMatrix(2, 1), "4.3");
    EXPECT_EQ(form.grdDesignVehData->TextMatrix(2, 2), "144");
    form.VehicleList_Click(0);
    EXPECT_EQ(Text(form.txtDesignVehDescription), "single axle*");
    EXPECT_EQ(Text(form.txtDesignVehUDL), "12.5");
    EXPECT_EQ(FromQt(form.cboDLAtype->currentText()), "None");
    // HS20 filled this row a moment ago and a160 has one axle, so loading must blank the rows that
    // the new vehicle does not use.
    EXPECT_EQ(form.grdDesignVehData->TextMatrix(2, 2), "");

    // Overwriting with one axle more: the list is refilled.
    form.txtDesignVehName->setText("A160");
    form.txtDesignVehNoAxles->setText("2");
    LoseFocus(form.txtDesignVehNoAxles);
    form.grdDesignVehData->SetTextMatrix(2, 1, "2");
    form.grdDesignVehData->SetTextMatrix(2, 2, "40");
    // Yes allows the overwrite and OK closes the saved message. The question comes because "A160"
    // matches the stored a160 when case is ignored.
    ui.Answer(vbYes).Answer(vbOK);
    form.cmdSaveDesignVehicle->click();
    // The replaced vehicle takes the newly typed spelling and moves to the end of the file, behind
    // "Vehicle 2", which used to be last.
    EXPECT_EQ(Lines(Db(kDesignVehiclesFile)).back(), "\"A160\",\"single axle  [DLA Type = None]*\",\"2\",\"12.5\"");
    EXPECT_EQ(Items(form.cboDesignVehicleList), (Texts{"A160", "HS20"}));
}

// A new vehicle typed into either editor with its second axle at -100 kN, or its third
// axle at a spacing of -1.2 m: the save says which axle, writes nothing and keeps what
// was typed; the same vehicle with 100 kN and 1.2 m (the library's example of 50, 100, 100
// kN at 0, 3.6, 4.8 m) is saved.
TEST_F(VehicleForms, BothEditorsRefuseAnAxleLoadOrSpacingBelow0)
{
    // One wrong entry: its cell, the text typed, the text that puts it right and the message
    // expected.
    struct Slip {
        int row, col;
        const char *typed, *meant, *says;
    };
    const Slip slips[] = {
        {2, 2, "-100", "100", "Axle 2 has a load of -100 kN.  An axle load cannot be below 0.  Please correct."},
        {3, 1, "-1.2", "1.2",
         "Axle 3 of vehicle T44 has a spacing of -1.2 m.  An axle spacing cannot be below 0.  Please correct."},
    };
    // Gives the matching controls of both editors the same names, so that one loop can drive
    // either. The pointers refer to the two forms, which must outlive the table.
    struct Typed {
        QLineEdit *name, *description, *count;
        FlexGrid* grid;
        QPushButton* save;
        const char* saved;
    };
    gNewDesignVehicle = true;
    gNewLegalVehicle = true;
    frmDesignVehicle design;
    frmLegalVehicle legal;
    design.show();
    legal.show();
    const Typed forms[] = {
        {design.txtDesignVehName, design.txtDesignVehDescription, design.txtDesignVehNoAxles, design.grdDesignVehData,
         design.cmdSaveDesignVehicle, "Design Vehicle data has been saved"},
        {legal.txtLegalVehName, legal.txtLegalVehDescription, legal.txtNumberOfAxles, legal.grdLegalVehdata,
         legal.cmdSaveVehData, "Legal Vehicle data has been saved"},
    };
    for (const Typed& f : forms) {
        SCOPED_TRACE(f.saved);
        f.name->setText("T44");
        f.description->setText("T44 truck");
        f.count->setText("3");
        LoseFocus(f.count);
        f.grid->SetTextMatrix(2, 1, "3.6");
        f.grid->SetTextMatrix(3, 1, "1.2");
        f.grid->SetTextMatrix(1, 2, "50");
        f.grid->SetTextMatrix(2, 2, "100");
        f.grid->SetTextMatrix(3, 2, "100");
        for (const Slip& slip : slips) {
            f.grid->SetTextMatrix(slip.row, slip.col, slip.typed);
            // Taken after the grid is changed and just before the click, so any difference
            // afterwards comes from the save.
            const auto before = Snapshot();
            // Drops the messages of the pass before; the comparison below is with the whole list,
            // which must hold this one refusal.
            ui.Clear();
            ui.Answer(vbOK);
            f.save->click();
            EXPECT_EQ(ui.MessageTexts(), Texts{slip.says});
            EXPECT_EQ(Snapshot(), before);
            EXPECT_EQ(f.grid->TextMatrix(slip.row, slip.col), slip.typed);
            // Puts the cell right again, so the next slip is the only fault in the grid and the
            // last save has none.
            f.grid->SetTextMatrix(slip.row, slip.col, slip.meant);
        }
        ui.Answer(vbOK);
        f.save->click();
        // The list still holds the last refusal, so only the newest message is compared.
        EXPECT_EQ(ui.MessageTexts().back(), f.saved);
    }
    EXPECT_EQ(Lines(Db(kDesignVehicleDetailsFile)).back(), "\"T44\",\"3\",\"100\",\"4.8\"");
    const VehicleLookup t44 = FindLegalVehicle("T44");
    ASSERT_TRUE(t44.found()) << t44.problem;
    // Loads are indexed by axle number and element 0 is unused, hence four entries for three
    // axles.
    EXPECT_EQ(t44.vehicle.AxleLoad, (std::vector<double>{0, 50, 100, 100}));
}

// HS20's second axle (144 kN) typed 150 and not entered: whatever ends the edit (the save
// itself, Tab, Shift+Tab, a click on another cell, the close question's Yes) the file holds
// the 150 the grid shows; after Escape the grid and the file hold 144 again.
TEST_F(VehicleForms, TheSaveTakesTheLoadTypedIntoTheOpenCell)
{
    enum class Then { Save, Close };
    // One way to end the edit, followed by what starts the save and the load that both the grid
    // and the file must then hold.
    struct Case {
        const char* what;
        std::function<void(frmDesignVehicle&)> end; // empty: the edit is still open
        Then then;
        const char* load;
    };
    const Case cases[] = {
        {"Escape", [](frmDesignVehicle& f) { test::PressEscape(f.txtDummyAxleDataCell); }, Then::Save, "144"},
        {"Save", {}, Then::Save, "150"},
        {"Tab", [](frmDesignVehicle& f) { test::PressTab(f.txtDummyAxleDataCell); }, Then::Save, "150"},
        {"Shift+Tab", [](frmDesignVehicle& f) { test::PressShiftTab(f.txtDummyAxleDataCell); }, Then::Save, "150"},
        {"a click on another cell", [](frmDesignVehicle& f) { test::ClickCell(*f.grdDesignVehData, 1, 1); }, Then::Save,
         "150"},
        {"the close question", {}, Then::Close, "150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Most cases save 150, so the stored load is put back to 144 each time; otherwise the
        // Escape case would find 150 in the file.
        WriteLines(Db(kDesignVehicleDetailsFile), {"\"HS20\",\"1\",\"36\",\"0\"", "\"HS20\",\"2\",\"144\",\"4.3\""});
        gNewDesignVehicle = false;
        frmDesignVehicle form;
        form.show();
        // The cell is edited with real keyboard focus, which setFocus gives only in an active
        // window, so activation has to be processed first.
        form.activateWindow();
        QApplication::processEvents();
        form.VehicleList_Click(1);
        FlexGrid* grid = form.grdDesignVehData;
        grid->SetRow(2);
        grid->SetCol(2);
        grid->setFocus();
        test::TypeIntoCell(grid, form.txtDummyAxleDataCell, "150");
        // If the edit box were not open here, the rest of the case would prove nothing about an
        // unfinished edit.
        ASSERT_TRUE(form.txtDummyAxleDataCell->isVisible());
        // An empty std::function tests false, so this branch is skipped for the two cases that
        // leave the edit open.
        if (c.end) {
            c.end(form);
            EXPECT_FALSE(form.txtDummyAxleDataCell->isVisible());
            EXPECT_EQ(grid->TextMatrix(2, 2), c.load);
        } else if (c.then == Then::Save) {
            RenderToPng(&form, "design-vehicle-open-cell");
        }
        ui.Clear();
        if (c.then == Then::Save) {
            // HS20 is already stored, so the first answer allows the overwrite and the second
            // closes the saved message.
            ui.Answer(vbYes).Answer(vbOK);
            form.cmdSaveDesignVehicle->click();
        } else {
            // Closing asks one question more, and it comes first: Yes to saving, Yes to
            // overwriting, then OK to the saved message.
            ui.Answer(vbYes).Answer(vbYes).Answer(vbOK);
            form.cmdCancel->click();
            EXPECT_EQ(ui.MessageTexts().front(), "Vehicle data has not been saved!  Do you wish to save it?");
        }
        EXPECT_EQ(ui.MessageTexts().back(), "Design Vehicle data has been saved");
        EXPECT_EQ(Lines(Db(kDesignVehicleDetailsFile)).back(),
                  "\"HS20\",\"2\",\"" + std::string(c.load) + "\",\"4.3\"");
        EXPECT_FALSE(form.txtDummyAxleDataCell->isVisible());
        if (!c.end && c.then == Then::Save) RenderToPng(&form, "design-vehicle-open-cell-saved");
    }
}

// SEMI's second axle typed -80 and saved without Enter (or after Tab): the check that
// refuses a load below 0 sees it, and nothing is written.
TEST_F(VehicleForms, ANegativeLoadTypedAndNotEnteredIsRefused)
{
    for (const bool tab : {false, true}) {
        SCOPED_TRACE(tab ? "Tab" : "no Tab");
        gNewLegalVehicle = false;
        frmLegalVehicle form;
        form.show();
        form.activateWindow();
        QApplication::processEvents();
        // The legal list keeps the file's order, so index 0 is SEMI.
        form.VehicleList_Click(0);
        ASSERT_EQ(Text(form.txtLegalVehName), "SEMI");
        form.grdLegalVehdata->SetRow(2);
        form.grdLegalVehdata->SetCol(2);
        form.grdLegalVehdata->setFocus();
        test::TypeIntoCell(form.grdLegalVehdata, form.txtDummyAxleDataCell, "-80");
        if (tab) test::PressTab(form.txtDummyAxleDataCell);
        const auto before = Snapshot();
        ui.Clear();
        ui.Answer(vbOK);
        form.cmdSaveVehData->click();
        EXPECT_EQ(ui.MessageTexts(),
                  Texts{"Axle 2 has a load of -80 kN.  An axle load cannot be below 0.  Please correct."});
        EXPECT_EQ(Snapshot(), before);
        // Without Tab the text was still in the edit box when Save was clicked. Finding it in the
        // grid shows that the save first takes over the open cell and then checks it.
        EXPECT_EQ(form.grdLegalVehdata->TextMatrix(2, 2), "-80");
    }
}

TEST_F(VehicleForms, CountBoxActsOnEveryFocusLossToTheForm)
{
    gNewLegalVehicle = true;
    frmLegalVehicle form;
    form.show();
    form.txtNumberOfAxles->setText("2");
    LoseFocus(form.txtNumberOfAxles, Qt::ActiveWindowFocusReason); // a box took the focus: nothing
    EXPECT_EQ(form.grdLegalVehdata->TextMatrix(2, 0), "");
    LoseFocus(form.txtNumberOfAxles, Qt::MouseFocusReason);
    EXPECT_EQ(form.grdLegalVehdata->TextMatrix(2, 0), "2");
    // The 5 is a marker: when the handler runs again it resets the first spacing to 0, which shows
    // that it did not skip the unchanged count of 2.
    form.grdLegalVehdata->SetTextMatrix(1, 1, "5");
    LoseFocus(form.txtNumberOfAxles); // unchanged text: runs again all the same
    EXPECT_EQ(form.grdLegalVehdata->TextMatrix(1, 1), "0");
    EXPECT_FALSE(form.Editor().Saved);
}

TEST_F(VehicleForms, ClearAndTheCloseQuestion)
{
    gNewDesignVehicle = false;
    frmDesignVehicle form;
    form.show();
    form.VehicleList_Click(1);
    ui.Answer(vbYes);
    form.cmdClearDesignVehicle->click();
    EXPECT_EQ(Text(form.txtDesignVehName), "");
    // Clearing selects "None", unlike a new vehicle's opening, where no type is chosen at all.
    EXPECT_EQ(FromQt(form.cboDLAtype->currentText()), "None");
    EXPECT_EQ(form.grdDesignVehData->TextMatrix(1, 2), "");

    // Unsaved data, Yes: the check fails and the editor stays.
    form.txtDesignVehName->setText("X1");
    form.txtDesignVehNoAxles->setText("1");
    LoseFocus(form.txtDesignVehNoAxles);
    // Yes asks for the save, and OK closes the message that stops it, as X1 has a name and a count
    // but no description.
    ui.Answer(vbYes).Answer(vbOK);
    form.cmdCancel->click();
    EXPECT_EQ(ui.MessageTexts().back(), "A vehicle description must be provided!");
    EXPECT_TRUE(form.isVisible());
    // No: the editor closes and nothing is written.
    const auto before = Snapshot();
    // The failed save left the data marked as unsaved, so the second Cancel asks the same question
    // again.
    ui.Answer(vbNo);
    form.cmdCancel->click();
    EXPECT_EQ(ui.MessageTexts().back(), "Vehicle data has not been saved!  Do you wish to save it?");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(VehicleForms, PickerHandOverLastsOneOpening)
{
    gNewDesignVehicle = false;
    // A name set before the form is built opens the editor on that vehicle and hides the list. It
    // is looked up without regard to case, so "hs20" finds HS20.
    gDesignVehName = "hs20";
    frmDesignVehicle form;
    form.show();
    int reshown = 0;
    QObject::connect(&form, &frmDesignVehicle::ClosedAfterPickerOpening, [&] { ++reshown; });
    EXPECT_FALSE(form.cboDesignVehicleList->isVisible());
    EXPECT_EQ(Text(form.txtDesignVehDescription), "HS20 truck");
    // Nothing was changed, so no answer is queued. This way of closing emits the signal once and
    // clears the handed-over name.
    form.cmdCancel->click();
    EXPECT_EQ(reshown, 1);
    EXPECT_EQ(gDesignVehName, "");

    // The close box: no question, no picker, the hand-over cleared too.
    gDesignVehName = "HS20";
    frmDesignVehicle again;
    again.show();
    QObject::connect(&again, &frmDesignVehicle::ClosedAfterPickerOpening, [&] { ++reshown; });
    again.txtDesignVehDescription->setText("changed");
    // setText does not count as typing in Qt (textEdited is not emitted), so the data is marked as
    // changed by hand. Without this, a close without a question would prove nothing.
    again.Editor().Edited();
    again.close();
    EXPECT_EQ(reshown, 1);
    EXPECT_EQ(gDesignVehName, "");
    frmDesignVehicle menu;
    // This form is never shown, so isVisible would be false whatever its mode; isVisibleTo tells
    // whether the list would appear along with the form.
    EXPECT_TRUE(menu.cboDesignVehicleList->isVisibleTo(&menu));
}

TEST_F(VehicleForms, NonEditorIsRefused)
{
    gEditPrivilege = false;
    gNewLegalVehicle = false;
    frmLegalVehicle form;
    // The form has not been shown, so the list must already be filled by its construction.
    EXPECT_EQ(Items(form.cboLegalVehList), (Texts{"SEMI", "B-DOUBLE"})); // file order
    form.VehicleList_Click(0);
    EXPECT_EQ(form.grdLegalVehdata->TextMatrix(2, 1), "3.7");
    const auto before = Snapshot();
    // Loading works without the privilege; only the save is refused, with one box to close.
    ui.Answer(vbOK);
    form.cmdSaveVehData->click();
    EXPECT_EQ(ui.Shown().back().title, "WARNING! Unauthorised Edit Privileges");
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(VehicleForms, DeleteDialogCaptionAndSelection)
{
    // Chooses which database the dialog works on, so it has to be set before the dialog is built.
    gVehicleDBType = "LEGAL";
    frmDeleteDesignVeh dialog;
    dialog.show();
    EXPECT_EQ(FromQt(dialog.windowTitle()), "Legal Vehicle Database:   (Total of 2 records)");
    QTableWidget* grid = dialog.itGridDesVehList;
    ASSERT_EQ(grid->rowCount(), 2);
    // The dialog sorts by name, so SEMI, first in the file, is in row 1 here.
    EXPECT_EQ(FromQt(grid->item(0, 0)->text()), "B-DOUBLE");
    EXPECT_EQ(FromQt(grid->item(1, 1)->text()), "semi-trailer");
    EXPECT_EQ(FromQt(grid->horizontalHeaderItem(1)->text()), "Vehicle Name/Title");

    grid->selectRow(1);
    ui.Answer(vbYes);
    dialog.cmdDelete->click();
    EXPECT_EQ(Lines(Db(kLegalVehiclesFile)),
              (Texts{"LEGAL VEHICLES", "\"Vehicle Name\",\"Description\",\"Number of Axles\"",
                     "\"B-DOUBLE\",\"b-double\",\"1\""}));
    EXPECT_EQ(FromQt(dialog.windowTitle()), "Legal Vehicle Database:   (Total of 1 records)");
    EXPECT_EQ(grid->rowCount(), 1);
    // The selection moves to the remaining row, which is why the second delete below needs no
    // selectRow.
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_TRUE(grid->item(0, 0)->isSelected());

    ui.Answer(vbYes);
    dialog.cmdDelete->click();
    EXPECT_EQ(FromQt(dialog.windowTitle()), "Legal Vehicle Database:   (Total of 0 records)");
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_FALSE(dialog.cmdDelete->isEnabled());
    // Deleting a vehicle removes its axle rows as well, leaving just the two lines at the top.
    EXPECT_EQ(Lines(Db(kLegalVehicleDetailsFile)), (Texts{"LEGAL VEHICLE AXLES", "heading"}));
}

TEST_F(VehicleForms, Pictures)
{
    gNewDesignVehicle = false;
    frmDesignVehicle design;
    design.VehicleList_Click(1);
    design.show();
    RenderToPng(&design, "frmDesignVehicle");
    gNewLegalVehicle = false;
    frmLegalVehicle legal;
    legal.VehicleList_Click(0);
    legal.show();
    RenderToPng(&legal, "frmLegalVehicle");
    gVehicleDBType = "DESIGN";
    frmDeleteDesignVeh dialog;
    dialog.show();
    RenderToPng(&dialog, "frmDeleteDesignVeh");
    // The count is 3 because the dialog includes "Vehicle 2", which the editor's list leaves out.
    EXPECT_EQ(FromQt(dialog.windowTitle()), "Design Vehicle Database:   (Total of 3 records)");
}

} // namespace
} // namespace orvex
