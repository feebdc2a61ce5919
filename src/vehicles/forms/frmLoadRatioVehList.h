// The picker "Standard vehicles with preset defaults".
#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;

namespace orvex {

class frmLoadRatioPanel;

class frmLoadRatioVehList : public QWidget {
    Q_OBJECT
public:
    explicit frmLoadRatioVehList(frmLoadRatioPanel* panel);
    QListWidget* lstStandardDesignVehicles = nullptr;
    QPushButton *cmdEditVehicle = nullptr, *cmdAddVehicle = nullptr, *cmdSelectNone = nullptr, *cmdOK = nullptr,
                *cmdCancel = nullptr;
public slots:
    void cmdOK_Click();

private:
    // Also the Qt parent, so it outlives this window, which does not own it. The constructor reads
    // its model without a check, so it must not be null.
    frmLoadRatioPanel* panel_;
};

} // namespace orvex
