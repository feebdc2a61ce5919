// The Vehicle menu's design and legal vehicle items: what each sets before its form
// opens, and a whole session through the real modal forms.
#include "app/forms/startup_fixture.h"

#include "platform/qt/flex_grid.h"
#include "platform/qt/qt_platform.h"
#include "store/design_vehicles.h"
#include "store/structure.h"
#include "vehicles/forms/frmDeleteDesignVeh.h"
#include "vehicles/forms/frmDesignVehicle.h"
#include "vehicles/forms/frmLegalVehicle.h"
#include "structures/forms/frmSectionPlan.h"
#include "vehicles/vehicle_library.h"
#include "support/when_open.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace orvex {
namespace {

using Texts = std::vector<std::string>;

// Runs the program on a copy of the shipped vehicle files, so saving and deleting in a test leaves
// the originals alone.
class VehicleMenu : public test::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // copy_file throws if the target already exists, so these four files must not be in the
        // install folder beforehand.
        for (const char* file :
             {kDesignVehiclesFile, kDesignVehicleDetailsFile, kLegalVehiclesFile, kLegalVehicleDetailsFile})
            std::filesystem::copy_file(std::filesystem::path(ORVEX_DATA) / "Database" / file, install.database / file);
        // Has to be in place before StartProgram, so that the program starts with this user
        // listed.
        WriteSecurityFile("someone else", GetWindowsUserName() + "\r\n"); // an editor
        StartProgram();
    }
    // trigger() returns only after the item's handler has run, modal form included, so the
    // dialogs, answers and callbacks a test needs must be queued first. The ASSERT leaves this
    // helper only; the calling test carries on.
    void Trigger(const char* item)
    {
        QAction* action = main->findChild<QAction*>(item);
        ASSERT_TRUE(action) << item;
        action->trigger();
    }
    Texts Lines(const char* file) const { return ReadAllLines(install.database / file); }
};

TEST_F(VehicleMenu, EachItemSetsWhatItsFormOpensOn)
{
    struct Case {
        const char* item;
        const char* form;
        std::function<bool()> opensOn;
    };
    const Case cases[] = {
        {"mnuCreateNewDesignVehicle", "frmDesignVehicle", [] { return gNewDesignVehicle; }},
        {"mnuEditExistingDesignVehicle", "frmDesignVehicle", [] { return !gNewDesignVehicle; }},
        {"mnuCreateNewLegalVehicle", "frmLegalVehicle", [] { return gNewLegalVehicle; }},
        {"mnuEditExistingLegalVehicle", "frmLegalVehicle", [] { return !gNewLegalVehicle; }},
        {"mnuDeleteExistingDesignVehicle", "frmDeleteDesignVeh", [] { return gVehicleDBType == "DESIGN"; }},
        {"mnuDeleteExistingLegalVehicle", "frmDeleteDesignVeh", [] { return gVehicleDBType == "LEGAL"; }},
    };
    for (const Case& c : cases) {
        gNewDesignVehicle = !gNewDesignVehicle; // whatever it held before
        gNewLegalVehicle = !gNewLegalVehicle;
        // Stays false if the form never opens, so an item that opens nothing or another form fails
        // too.
        bool right = false;
        // The check runs while the form is being opened, which shows that the item set its global
        // before opening the form and not after.
        ui.Dialog(c.form, [&] {
            right = c.opensOn();
            return 0;
        });
        Trigger(c.item);
        EXPECT_TRUE(right) << c.item;
    }
}

TEST_F(VehicleMenu, CreateReopenOverwriteAndDelete)
{
    // A new design vehicle from the menu.
    ui.OpenDialog("frmDesignVehicle").Answer(vbOK);
    // Registered before Trigger, which does not return until the closing click on cmdCancel has
    // ended the form.
    test::WhenOpen<frmDesignVehicle>([](frmDesignVehicle* form) {
        EXPECT_FALSE(form->cboDesignVehicleList->isVisible());
        form->txtDesignVehName->setText("T44X");
        form->txtDesignVehDescription->setText("Test truck*");
        form->cboDLAtype->setCurrentIndex(1);
        // setCurrentIndex does not emit activated as a user's choice would, so the handler is
        // called directly; NumberOfAxles_LostFocus below is called because setText moves no focus.
        form->cboDLAtype_Click(1);
        form->txtDesignVehUDL->setText("0.5");
        form->txtDesignVehNoAxles->setText("3");
        form->NumberOfAxles_LostFocus();
        // Grid rows are axles, column 1 the spacing and column 2 the load. Axle 1 gets no spacing
        // here and is saved with 0.
        form->grdDesignVehData->SetTextMatrix(2, 1, "3.6");
        form->grdDesignVehData->SetTextMatrix(3, 1, "1.2");
        for (int r = 1; r <= 3; ++r) form->grdDesignVehData->SetTextMatrix(r, 2, r == 1 ? "50" : "100");
        form->cmdSaveDesignVehicle->click();
        form->cmdCancel->click();
    });
    Trigger("mnuCreateNewDesignVehicle");
    EXPECT_EQ(ui.MessageTexts(), Texts{"Design Vehicle data has been saved"});
    // The DLA type goes into the description ahead of its trailing star, and 0.5 is written as .5.
    EXPECT_EQ(Lines(kDesignVehiclesFile).back(), "\"T44X\",\"Test truck  [DLA Type = NAASRA]*\",\"3\",\".5\"");

    // Reopened for editing and overwritten with two axles.
    ui.Clear();
    // Answers are used in order: Yes to overwriting, then OK to the saved message.
    ui.OpenDialog("frmDesignVehicle").Answer(vbYes).Answer(vbOK);
    test::WhenOpen<frmDesignVehicle>([](frmDesignVehicle* form) {
        const int index = form->cboDesignVehicleList->findText("T44X");
        ASSERT_GE(index, 0);
        form->cboDesignVehicleList->setCurrentIndex(index);
        form->VehicleList_Click(index);
        // Loading takes the DLA tag out again, so the user sees the text as typed.
        EXPECT_EQ(FromQt(form->txtDesignVehDescription->text()), "Test truck*");
        EXPECT_EQ(form->grdDesignVehData->TextMatrix(3, 1), "1.2");
        form->txtDesignVehNoAxles->setText("2");
        form->NumberOfAxles_LostFocus();
        form->cmdSaveDesignVehicle->click();
        form->cmdCancel->click();
    });
    Trigger("mnuEditExistingDesignVehicle");
    const Texts design = Lines(kDesignVehiclesFile);
    EXPECT_EQ(design.front(), "\"Vehicle Name\",\"Description\",\"Number of Axles\",\"UDL (kN/m)\"");
    EXPECT_EQ(design.back(), "\"T44X\",\"Test truck  [DLA Type = NAASRA]*\",\"2\",\".5\"");
    const Texts details = Lines(kDesignVehicleDetailsFile);
    // The fields are name, axle, load and spacing. Had axle 3 survived the cut to two axles, its
    // line would show up here.
    EXPECT_EQ(Texts(details.end() - 2, details.end()),
              (Texts{"\"T44X\",\"1\",\"50\",\"0\"", "\"T44X\",\"2\",\"100\",\"3.6\""}));
    // Looked up in lower case to show that the search ignores case.
    const VehicleLookup found = FindDesignVehicle("t44x");
    ASSERT_TRUE(found.found()) << found.problem;
    // Axles count from 1, so entry 0 is a filler.
    EXPECT_EQ(found.vehicle.AxleLoad, (std::vector<double>{0, 50, 100}));
    EXPECT_EQ(found.vehicle.UDL, 0.5);

    // A legal vehicle deleted: the headers stay.
    const Texts legalBefore = Lines(kLegalVehiclesFile);
    ui.Clear();
    ui.OpenDialog("frmDeleteDesignVeh").Answer(vbYes);
    std::string deleted;
    test::WhenOpen<frmDeleteDesignVeh>([&deleted](frmDeleteDesignVeh* dialog) {
        ASSERT_GE(dialog->itGridDesVehList->rowCount(), 1);
        dialog->itGridDesVehList->selectRow(0);
        // Read before the delete, which takes the row out of the file and leaves nothing to name
        // it by.
        deleted = FromQt(dialog->itGridDesVehList->item(0, 0)->text());
        dialog->cmdDelete->click();
        dialog->cmdCancel->click();
    });
    Trigger("mnuDeleteExistingLegalVehicle");
    const Texts legal = Lines(kLegalVehiclesFile);
    EXPECT_EQ(legal.size(), legalBefore.size() - 1);
    EXPECT_EQ(Texts(legal.begin(), legal.begin() + 2), Texts(legalBefore.begin(), legalBefore.begin() + 2));
    // rfind from position 0 matches only at the start of the line. The closing quote and comma
    // keep a longer name out: deleting "T4" would not match "T44X".
    for (const std::string& line : legal) EXPECT_EQ(line.rfind("\"" + deleted + "\",", 0), std::string::npos);
    EXPECT_FALSE(FindLegalVehicle(deleted).found());
    // Nothing queued is left over, so each expected dialog and answer was really used.
    EXPECT_EQ(ui.Pending(), 0u);
}

TEST_F(VehicleMenu, StructureFormAddsAVehicleAndReadsItsListsAgain)
{
    frmSectionPlan* structure = frmSectionPlan::Instance();
    structure->ShowOnTab(0);
    for (bool design : {true, false}) {
        // Both flags start false, so a true one inside the dialog can only come from the button
        // clicked.
        gNewDesignVehicle = gNewLegalVehicle = false;
        ui.Dialog(design ? "frmDesignVehicle" : "frmLegalVehicle", [design] {
            EXPECT_TRUE(design ? gNewDesignVehicle : gNewLegalVehicle);
            // Saves straight to the library in place of a user filling in the form: one axle of 10
            // at index 1, entry 0 unused.
            SaveVehicle(design ? VehicleLibrary::Design : VehicleLibrary::Legal,
                        {"ADDED", "added  [DLA Type = None]", "1", 0, {"", "10"}, {0, 0}});
            return 0;
        });
        (design ? structure->cmdAddDesignVehicle : structure->cmdAddLegalVehicle)->click();
        QComboBox* list = design ? structure->cboDesignVehicle : structure->cboLegalVehicle;
        // The list was filled before the save, so finding the name shows it was read again after
        // the dialog closed.
        EXPECT_GE(list->findText("ADDED"), 0) << design;
    }
    EXPECT_EQ(ui.Pending(), 0u);
}

} // namespace
} // namespace orvex
