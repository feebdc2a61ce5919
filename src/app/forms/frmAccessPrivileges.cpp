#include "app/forms/frmAccessPrivileges.h"

#include "app/forms/frmAddUserName.h"
#include "app/security_file.h"
#include "platform/qt/control_events.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/job.h"
#include "store/security.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

frmAccessPrivileges::frmAccessPrivileges(QWidget* owner) : NoControlBoxDialog(owner)
{
    setObjectName("frmAccessPrivileges");
    setWindowTitle("ORVEX Access Authorisation Form");
    SetBackColor(this, kLightYellow);
    setFixedSize(264, 218); // 3960 x 3270 twips

    lblAdministratorName = new QLabel("User Name of Administrator:", this);
    lblAdministratorName->setObjectName("lblAdministratorName");
    txtAdministratorName = new QLineEdit(this);
    txtAdministratorName->setObjectName("txtAdministratorName");
    lblAdministratorName->setBuddy(txtAdministratorName);
    lblEditUserNames = new QLabel("User Names for database edit privileges:", this);
    lblEditUserNames->setObjectName("lblEditUserNames");
    lstEditUserNames = new QListWidget(this);
    lstEditUserNames->setObjectName("lstEditUserNames");
    lstEditUserNames->setSelectionMode(QAbstractItemView::SingleSelection);
    lblEditUserNames->setBuddy(lstEditUserNames);

    cmdAddNewName = new QPushButton(this);
    cmdAddNewName->setObjectName("cmdAddNewName");
    cmdDeleteUsername = new QPushButton(this);
    cmdDeleteUsername->setObjectName("cmdDeleteUsername");
    cmdOKbutton = new QPushButton(this);
    cmdOKbutton->setObjectName("cmdOKbutton");
    cmdCancelButton = new QPushButton(this);
    cmdCancelButton->setObjectName("cmdCancelButton");
    SetCaption(cmdAddNewName, "Add a new name");
    SetCaption(cmdDeleteUsername, "Delete the name");
    SetCaption(cmdOKbutton, "Save && Exit");
    SetCaption(cmdCancelButton, "Cancel");
    NoDefaultButtons(this);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdAddNewName);
    buttons->addWidget(cmdDeleteUsername);
    buttons->addStretch(1);
    buttons->addWidget(cmdOKbutton);
    buttons->addWidget(cmdCancelButton);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setVerticalSpacing(4);
    layout->addWidget(lblAdministratorName, 0, 0, 1, 2);
    layout->addWidget(txtAdministratorName, 1, 0, 1, 2);
    layout->addWidget(lblEditUserNames, 2, 0, 1, 2);
    layout->addWidget(lstEditUserNames, 3, 0);
    layout->addLayout(buttons, 3, 1);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(0, 1);

    connect(txtAdministratorName, &QLineEdit::textChanged, this, &frmAccessPrivileges::txtAdministratorName_Change);
    connect(cmdAddNewName, &QPushButton::clicked, this, &frmAccessPrivileges::cmdAddNewName_Click);
    connect(cmdDeleteUsername, &QPushButton::clicked, this, &frmAccessPrivileges::cmdDeleteUsername_Click);
    connect(cmdOKbutton, &QPushButton::clicked, this, &frmAccessPrivileges::cmdOKbutton_Click);
    connect(cmdCancelButton, &QPushButton::clicked, this, &frmAccessPrivileges::cmdCancelButton_Click);
}

bool frmAccessPrivileges::Form_Load()
{
    // The file first: a dialog that could not show the editors must not offer to save.
    const std::optional<std::vector<std::string>> editors = EditorNamesForForm();
    if (!editors) return false;
    CentreForm(this);
    // The name read at start-up (or typed since), not the file's line 2; setting it runs
    // the box's Change, which stores the same name back.
    txtAdministratorName->setText(ToQt(gAdminUserName));
    lstEditUserNames->clear();
    for (const std::string& name : *editors) lstEditUserNames->addItem(ToQt(name));
    return true;
}

void frmAccessPrivileges::txtAdministratorName_Change()
{
    // In force at once, for the rest of the run, even when the dialog is then cancelled.
    gAdminUserName = Trim(FromQt(txtAdministratorName->text()));
}

void frmAccessPrivileges::cmdAddNewName_Click()
{
    ShowAddUserName(this);
    if (!gNewUserName.empty()) lstEditUserNames->addItem(ToQt(gNewUserName));
}

void frmAccessPrivileges::cmdDeleteUsername_Click()
{
    const QList<QListWidgetItem*> selected = lstEditUserNames->selectedItems();
    if (selected.isEmpty()) return;
    delete selected.front();
    // The list would make the next row current and selected: a second click would then
    // delete a name nobody chose.
    lstEditUserNames->setCurrentRow(-1);
    lstEditUserNames->clearSelection();
}

void frmAccessPrivileges::cmdOKbutton_Click()
{
    std::vector<std::string> editors;
    for (int row = 0; row < lstEditUserNames->count(); ++row)
        editors.push_back(FromQt(lstEditUserNames->item(row)->text()));
    // A refused or failed save keeps the dialog open with what was entered.
    if (SaveAuthorisedUsers(gAdminUserName, editors)) done(vbOK);
}

void frmAccessPrivileges::cmdCancelButton_Click() { done(vbCancel); }

void ShowAccessPrivileges(QWidget* owner)
{
    ShowModal("frmAccessPrivileges", [owner] {
        frmAccessPrivileges form(owner);
        if (!form.Form_Load()) return int(vbCancel);
        return form.exec();
    });
}

} // namespace orvex
