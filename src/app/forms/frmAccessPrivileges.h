// The access-privileges dialog: the administrator's user name and the list of users who
// may edit the databases, saved whole into the security file. Modal, without control
// box; Options > Security Settings opens it for the administrator.
#pragma once

#include "platform/qt/dialog_style.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orvex {

class frmAccessPrivileges : public NoControlBoxDialog {
    Q_OBJECT
public:
    explicit frmAccessPrivileges(QWidget* owner = nullptr);

    // False when the security file is there but cannot be read: its box has been shown
    // and the dialog must not open.
    bool Form_Load();

    QLabel* lblAdministratorName = nullptr;
    QLineEdit* txtAdministratorName = nullptr;
    QLabel* lblEditUserNames = nullptr;
    QListWidget* lstEditUserNames = nullptr;
    QPushButton* cmdAddNewName = nullptr;
    QPushButton* cmdDeleteUsername = nullptr;
    QPushButton* cmdOKbutton = nullptr;
    QPushButton* cmdCancelButton = nullptr;

public slots:
    void txtAdministratorName_Change();
    void cmdAddNewName_Click();
    void cmdDeleteUsername_Click();
    void cmdOKbutton_Click();
    void cmdCancelButton_Click();

protected:
    void CloseBox() override { cmdCancelButton_Click(); }
};

// Options > Security Settings: loads the dialog and shows it modally; nothing opens when
// its load refuses.
void ShowAccessPrivileges(QWidget* owner);

} // namespace orvex
