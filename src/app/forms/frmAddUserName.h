// The small dialog that asks for one new editor's user name and hands it back in
// gNewUserName (trimmed after OK, empty after Cancel). Modal, without control box.
#pragma once

#include "platform/qt/dialog_style.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvex {

class frmAddUserName : public NoControlBoxDialog {
    Q_OBJECT
public:
    explicit frmAddUserName(QWidget* owner = nullptr);

    void Form_Load();

    QLabel* lblNewUserName = nullptr;
    QLineEdit* txtNewUserName = nullptr;
    QPushButton* cmdUserNameOK = nullptr;
    QPushButton* cmdUserNameCancel = nullptr;

public slots:
    void cmdUserNameOK_Click();
    void cmdUserNameCancel_Click();

protected:
    void CloseBox() override { cmdUserNameCancel_Click(); }
};

// Loads the dialog and shows it modally; the answer is in gNewUserName.
void ShowAddUserName(QWidget* owner);

} // namespace orvex
