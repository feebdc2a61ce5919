// "Additional ad-hoc structures to be analysed": a comma-separated list of structure
// numbers kept on the dummy link at the end of the job route.
#pragma once

#include "platform/qt/dialog_style.h"

class QLineEdit;
class QPushButton;

namespace orvex {

class frmAddExtraPlans : public NoControlBoxDialog {
    Q_OBJECT
public:
    explicit frmAddExtraPlans(QWidget* owner = nullptr);
    ~frmAddExtraPlans() override;
    static frmAddExtraPlans* Current();

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit* txtExtraPlansList = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void CloseBox() override { cmdCancel_Click(); }
};

// The Analysis Options tab's "Add extra structures ..": the dialog, modeless.
void ShowAddExtraPlans(QWidget* owner);

} // namespace orvex
