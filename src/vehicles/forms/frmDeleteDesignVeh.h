// The vehicle delete dialog: the vehicles of the library gVehicleDBType names ("DESIGN"
// or "LEGAL"), sorted by name, and a Delete button that removes the selected one from
// both files of the library. The window only shows the list (vehicles/vehicle_editor.h
// does the work and shows every box).
#pragma once

#include "vehicles/vehicle_editor.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace orvex {

class frmDeleteDesignVeh : public QDialog {
    Q_OBJECT
public:
    explicit frmDeleteDesignVeh(QWidget* parent = nullptr);
    ~frmDeleteDesignVeh() override;

    VehicleDeleteList& List() { return list_; }

    QTableWidget* itGridDesVehList;
    QPushButton* cmdDelete;
    QPushButton* cmdCancel;

public slots:
    void cmdDelete_Click();
    void cmdCancel_Click();

private:
    void ShowList();
    VehicleDeleteList list_;
};

// Opens the dialog modal on the library of `vehicleDBType` ("DESIGN" or "LEGAL").
void ShowVehicleDeleteDialog(QWidget* parent, const std::string& vehicleDBType);

} // namespace orvex
