// The dialog that asks which screen resolution the maps are to be built for: four
// exclusive options, Save to Defaults File, Continue and Cancel. Modal, without control
// box, centred on the screen. Its answer is gMapResolution and gMapResolutionSet.
#pragma once

#include "platform/qt/dialog_style.h"

#include <cstdint>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace orvex {

class frmSetScreenResolution : public NoControlBoxDialog {
    Q_OBJECT
public:
    explicit frmSetScreenResolution(QWidget* owner = nullptr);

    void Form_Load();

    QLabel* Label1 = nullptr;
    QRadioButton* optRes800x600 = nullptr;
    QRadioButton* optRes1024x768 = nullptr;
    QRadioButton* optRes1280x960 = nullptr;
    QRadioButton* optRes1280x1024 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdSaveToDefaultsFile = nullptr;
    QPushButton* cmdContinue = nullptr;
    QPushButton* cmdCancel = nullptr;
    QButtonGroup* optRes = nullptr; // the four options, one selected at a time

public slots:
    void cmdSaveToDefaultsFile_Click();
    void cmdContinue_Click();
    void cmdCancel_Click();

protected:
    void CloseBox() override { cmdCancel_Click(); }

private:
    // gMapResolution := the code of the selected option.
    void ReadResolutionChoice();
};

// Opens the dialog modally: Options > Set Screen Resolution, and the Route tab's
// select-from-maps command while no resolution is known for the run.
void ShowSetScreenResolution(QWidget* owner);

} // namespace orvex
