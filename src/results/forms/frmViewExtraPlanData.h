// "Additional structure data": what the analysis logged for one structure, asked for by
// its number. A modal dialog of the results window.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvex {

class frmViewExtraPlanData : public QDialog {
    Q_OBJECT
public:
    explicit frmViewExtraPlanData(QWidget* owner);

    QLineEdit* txtStructureNumber = nullptr;
    QPushButton* cmdGetExtraData = nullptr;
    QPlainTextEdit* txtExtraStructureData = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    void cmdGetExtraData_Click();
    void cmdClose_Click();
};

// Opens the dialog modally over `owner` (through ShowModal, as "frmViewExtraPlanData").
void RunViewExtraPlanData(QWidget* owner);

} // namespace orvex
