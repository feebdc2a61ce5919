// "Calculation of ratios for ad-hoc span lengths" (modal).
#pragma once

#include <QDialog>

#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvex {

class frmLoadRatioPanel;

class frmLoadRatioAdhocSpans : public QDialog {
    Q_OBJECT
public:
    explicit frmLoadRatioAdhocSpans(frmLoadRatioPanel* panel);
    QLineEdit* txtSpanLength = nullptr;
    QPushButton *cmdCalculateRatios = nullptr, *cmdClose = nullptr;
    QLabel *lblKVVlabel = nullptr, *lblKVVmoment = nullptr, *lblKVVshear = nullptr, *lblLoadRatioNote = nullptr;
    std::vector<QLabel*> lblVehName, lblMomentRatio, lblShearRatio;
public slots:
    void cmdCalculateRatios_Click();
    void cmdClose_Click();

private:
    void EnsureColumns(size_t count);
    // After a refused span: the figures emptied and the comparison columns hidden.
    void ClearFigures();
    frmLoadRatioPanel* panel_;
    QGridLayout* table_ = nullptr;
};

} // namespace orvex
