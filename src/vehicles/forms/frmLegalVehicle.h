// The legal vehicle editor: a vehicle of "Legal Vehicles.txt" with its description and
// axle train. It opens on gNewLegalVehicle (a new vehicle, no list).
#pragma once

#include "vehicles/forms/vehicle_editor_form.h"

namespace orvex {

class frmLegalVehicle : public VehicleEditorForm {
    Q_OBJECT
public:
    explicit frmLegalVehicle(QWidget* parent = nullptr);

    QLineEdit* txtLegalVehName;
    QLineEdit* txtLegalVehDescription;
    QLineEdit* txtNumberOfAxles;
    QLabel* lblSelectFromDatabse;
    QComboBox* cboLegalVehList;
    FlexGrid* grdLegalVehdata;
    QLineEdit* txtDummyAxleDataCell;
    QPushButton* cmdClearVehData;
    QPushButton* cmdSaveVehData;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
};

// Opens the editor modal from the main window or the structure form, for a new vehicle
// or for one of the library; returns when it has closed.
void ShowLegalVehicleEditor(QWidget* parent, bool newVehicle);

} // namespace orvex
