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

// What the dialog ends with when the folder's run is no longer the one whose results it was
// opened for: it closes without showing anything of the other run, for the caller to refuse.
inline constexpr int kExtraDataOfAnotherRun = 2;

// Opens the dialog modally over `owner` (through ShowModal, as "frmViewExtraPlanData");
// what it ended with.
int RunViewExtraPlanData(QWidget* owner);

} // namespace orvex
