// "Distribution Factors for Structure No: ...": the structure's distribution factors per
// axle width, shown as stored and stored back by OK. Modal, closed only by its buttons.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvex {

class FlexGrid;

class frmDistributionFactors : public QDialog {
    Q_OBJECT
public:
    explicit frmDistributionFactors(QWidget* parent = nullptr);

    // Shows the dialog modal (through ShowModal under its name).
    static int ShowDialog();

    QLabel* lblNote = nullptr;
    FlexGrid* grdDistnFactors = nullptr;
    QLineEdit* txtDistnFactor = nullptr; // hidden: the table has no cell editor
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;

private:
    void cmdOK_Click();
};

} // namespace orvex
