// The design vehicle editor: a vehicle of "Design Vehicles.txt" with its description,
// DLA type, distributed load and axle train. It opens on gNewDesignVehicle (a new
// vehicle, no list) and on gDesignVehName (a vehicle the load-ratio picker hands over,
// loaded at once); the hand-over lasts for one opening and is cleared however the
// editor closes.
#pragma once

#include "vehicles/forms/vehicle_editor_form.h"

namespace orvex {

class frmDesignVehicle : public VehicleEditorForm {
    Q_OBJECT
public:
    explicit frmDesignVehicle(QWidget* parent = nullptr);
    ~frmDesignVehicle() override;

    QLineEdit* txtDesignVehName;
    QLineEdit* txtDesignVehDescription;
    QLineEdit* txtDesignVehNoAxles;
    QLineEdit* txtDesignVehUDL;
    QComboBox* cboDLAtype;
    QLabel* lblSelectFromDatabse;
    QComboBox* cboDesignVehicleList;
    FlexGrid* grdDesignVehData;
    QLineEdit* txtDummyAxleDataCell;
    QLabel* lblVehDescriptionLabel;
    QPushButton* cmdClearDesignVehicle;
    QPushButton* cmdSaveDesignVehicle;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

signals:
    // The Close button closed an editor that the load-ratio picker opened: the picker
    // shows itself again.
    void ClosedAfterPickerOpening();

public slots:
    void cboDLAtype_Click(int index);

protected:
    void ShowOwnFields() override;
    void ReadOwnFields() override;
    void done(int result) override;

private:
    bool fromPicker_ = false;
};

// Opens the editor modal from the main window or the structure form, for a new vehicle
// or for one of the library; returns when it has closed.
void ShowDesignVehicleEditor(QWidget* parent, bool newVehicle);
// Opens the editor modeless for the load-ratio picker: for a new vehicle when
// `vehicleName` is "ADD VEHICLE", else on that vehicle. The window deletes itself when
// it closes; its ClosedAfterPickerOpening tells the picker to show itself again.
frmDesignVehicle* ShowDesignVehicleEditorForPicker(QWidget* parent, const std::string& vehicleName);

} // namespace orvex
