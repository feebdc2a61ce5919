/*
 * Adds a distributed load box and a DLA type list to the shared vehicle editor form, and carries
 * both to and from editor_. The load is read from its box by ReadOwnFields, while the type is
 * stored as soon as the user picks it. The two opening functions pass their choice through
 * gNewDesignVehicle and gDesignVehName, which must be set before the form is built.
 */
#include "vehicles/forms/frmDesignVehicle.h"

#include "platform/qt/flex_grid.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui.h"
#include "store/structure.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

namespace {
// The position here is the list index, and ShowOwnFields compares these texts exactly with the
// stored type.
const char* const kDLATypes[] = {"None", "NAASRA", "AUSTROADS", "AS5100"};
}

frmDesignVehicle::frmDesignVehicle(QWidget* parent)
    : VehicleEditorForm(VehicleLibrary::Design,
                        {"frmDesignVehicle", "Design Vehicle - Data Entry/Edit Form", "txtDesignVehName",
                         "Vehicle Name:", "txtDesignVehDescription", "Vehicle Description:", "txtDesignVehNoAxles",
                         "Number of Axles:", "cboDesignVehicleList", "grdDesignVehData", "cmdClearDesignVehicle",
                         "cmdSaveDesignVehicle", "Save Design Vehicle Data"},
                        parent),
      txtDesignVehName(nameBox_), txtDesignVehDescription(descriptionBox_), txtDesignVehNoAxles(axlesBox_),
      lblSelectFromDatabse(listLabel_), cboDesignVehicleList(list_), grdDesignVehData(grid_),
      txtDummyAxleDataCell(cellBox_), cmdClearDesignVehicle(clearButton_), cmdSaveDesignVehicle(saveButton_),
      cmdCancel(closeButton_), cmdHelp(helpButton_)
{
    txtDesignVehUDL = new QLineEdit(this);
    txtDesignVehUDL->setObjectName("txtDesignVehUDL");
    txtDesignVehUDL->setAlignment(Qt::AlignCenter);
    txtDesignVehUDL->setMaximumWidth(80);
    RefuseQuotes(txtDesignVehUDL);
    AddField("Associated uniformly distributed load (kN):", txtDesignVehUDL);

    cboDLAtype = new QComboBox(this);
    cboDLAtype->setObjectName("cboDLAtype");
    for (int i = 0; i < 4; ++i) cboDLAtype->addItem(kDLATypes[i], i);
    cboDLAtype->setPlaceholderText("Select from list");
    // No type is chosen at first, so the placeholder shows.
    cboDLAtype->setCurrentIndex(-1);
    cboDLAtype->setMaximumWidth(160);
    AddField("DLA type to apply to this vehicle:", cboDLAtype);
    // activated fires for the user's choice alone, so setting the index in ShowOwnFields does not
    // write back to editor_.
    connect(cboDLAtype, &QComboBox::activated, this, &frmDesignVehicle::cboDLAtype_Click);

    lblVehDescriptionLabel = new QLabel(
        "NOTE:  Insert an asterisk at the end of the Vehicle Description field if you want this vehicle to appear "
        "as a default design vehicle in the LoadRatio module (refer to Help).",
        this);
    lblVehDescriptionLabel->setObjectName("lblVehDescriptionLabel");
    lblVehDescriptionLabel->setWordWrap(true);
    Column()->addWidget(lblVehDescriptionLabel);

    // A name already set marks an opening from the picker. It is noted now because done clears the
    // name and still needs to know.
    fromPicker_ = !gDesignVehName.empty();
    Open(gNewDesignVehicle, gDesignVehName);
    setFixedSize(sizeHint().expandedTo(QSize(560, 0)));
}

frmDesignVehicle::~frmDesignVehicle() { gDesignVehName.clear(); }

void frmDesignVehicle::cboDLAtype_Click(int index)
{
    if (index >= 0) editor_.DLAType = FromQt(cboDLAtype->itemText(index));
}

void frmDesignVehicle::ShowOwnFields()
{
    txtDesignVehUDL->setText(ToQt(editor_.UDL));
    int index = -1;
    for (int i = 0; i < 4; ++i)
        if (editor_.DLAType == kDLATypes[i]) index = i;
    cboDLAtype->setCurrentIndex(index);
}

void frmDesignVehicle::ReadOwnFields() { editor_.UDL = FromQt(txtDesignVehUDL->text()); }

void frmDesignVehicle::done(int result)
{
    // Only an accepted form that came from the picker emits the signal, and it does so after the
    // base class has closed it.
    const bool reopenPicker = result == QDialog::Accepted && fromPicker_;
    gDesignVehName.clear();
    VehicleEditorForm::done(result);
    if (reopenPicker) emit ClosedAfterPickerOpening();
}

void ShowDesignVehicleEditor(QWidget* parent, bool newVehicle)
{
    gNewDesignVehicle = newVehicle;
    ShowModal("frmDesignVehicle", [parent] {
        frmDesignVehicle editor(parent);
        CentreForm(&editor);
        return editor.exec();
    });
}

// Returns while the editor is still open. The form deletes itself on closing, so the caller must
// not delete it or use the pointer afterwards. "ADD VEHICLE" opens a new vehicle, yet as a name
// that is not empty it still counts as coming from the picker.
frmDesignVehicle* ShowDesignVehicleEditorForPicker(QWidget* parent, const std::string& vehicleName)
{
    gNewDesignVehicle = vehicleName == "ADD VEHICLE";
    gDesignVehName = vehicleName;
    auto* editor = new frmDesignVehicle(parent);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    CentreForm(editor);
    editor->show();
    return editor;
}

} // namespace orvex
