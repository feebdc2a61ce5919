// "Description of Hinges, Cantilevers and Drop-In Spans": a picture of the three kinds of
// support and the codes that make them. Modal, closed by its OK button.
#pragma once

#include <QDialog>

class QPushButton;

namespace orvex {

class frmSupportTypes : public QDialog {
    Q_OBJECT
public:
    explicit frmSupportTypes(QWidget* parent = nullptr);
    static int ShowDialog();
    QWidget* picSupports = nullptr;
    QPushButton* cmdOK = nullptr;
};

} // namespace orvex
