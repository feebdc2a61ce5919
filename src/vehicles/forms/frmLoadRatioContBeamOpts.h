// "Continuous Beam Analysis Options": no close button; OK hides it, Cancel destroys it.
#pragma once

#include "vehicles/load_ratio_panel.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orvex {

class frmLoadRatioPanel;

class frmLoadRatioContBeamOpts : public QDialog {
    Q_OBJECT
public:
    explicit frmLoadRatioContBeamOpts(frmLoadRatioPanel* panel);
    QLineEdit *txtStartAxleNumb = nullptr, *txtTandemAxleSpacing = nullptr, *txtVehMovementInc = nullptr;
    QCheckBox* chkAutoCalcHeadway = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr, *cmdHelpButton = nullptr;
    ContBeamOptions Values() const;
    void Show(const ContBeamOptions& options);
public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    // It closes only through its buttons: Escape does nothing.
    void reject() override {}

private:
    frmLoadRatioPanel* panel_;
};

} // namespace orvex
