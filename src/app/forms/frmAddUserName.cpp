/*
 * Asks for one name in a modal dialog and returns it through the global gNewUserName, since the
 * form itself is gone when ShowAddUserName returns. Form_Load empties the global, OK stores the
 * trimmed text and Cancel empties it again. The caller therefore has to test the name for being
 * empty rather than look for a result code.
 */
#include "app/forms/frmAddUserName.h"

#include "platform/qt/qt_platform.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/job.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvex {

frmAddUserName::frmAddUserName(QWidget* owner) : NoControlBoxDialog(owner)
{
    setObjectName("frmAddUserName");
    setWindowTitle("Add a new User Name");
    SetBackColor(this, kTeal);
    setFixedSize(222, 110); // 3330 x 1650 twips

    lblNewUserName = new QLabel("New Username:", this);
    lblNewUserName->setObjectName("lblNewUserName");
    lblNewUserName->setStyleSheet("color: white;");
    txtNewUserName = new QLineEdit(this);
    txtNewUserName->setObjectName("txtNewUserName");
    lblNewUserName->setBuddy(txtNewUserName);
    cmdUserNameOK = new QPushButton("OK", this);
    cmdUserNameOK->setObjectName("cmdUserNameOK");
    cmdUserNameCancel = new QPushButton("Cancel", this);
    cmdUserNameCancel->setObjectName("cmdUserNameCancel");
    NoDefaultButtons(this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblNewUserName, 0, 0, 1, 2);
    layout->addWidget(txtNewUserName, 1, 0, 1, 2);
    layout->addWidget(cmdUserNameOK, 2, 0);
    layout->addWidget(cmdUserNameCancel, 2, 1);

    connect(cmdUserNameOK, &QPushButton::clicked, this, &frmAddUserName::cmdUserNameOK_Click);
    connect(cmdUserNameCancel, &QPushButton::clicked, this, &frmAddUserName::cmdUserNameCancel_Click);
}

void frmAddUserName::Form_Load()
{
    // Without this, the name from an earlier call could be taken for the new answer.
    gNewUserName.clear();
    txtNewUserName->clear();
}

void frmAddUserName::cmdUserNameOK_Click()
{
    // Text of blanks alone trims to an empty name, which the access-privileges dialog treats just
    // like Cancel.
    gNewUserName = Trim(FromQt(txtNewUserName->text()));
    done(vbOK);
}

void frmAddUserName::cmdUserNameCancel_Click()
{
    // The window's CloseBox comes here as well, so both ways out leave no name behind.
    gNewUserName.clear();
    txtNewUserName->clear();
    done(vbCancel);
}

void ShowAddUserName(QWidget* owner)
{
    ShowModal("frmAddUserName", [owner] {
        // The form lives on the stack and is destroyed when the lambda returns, after exec has
        // ended.
        frmAddUserName form(owner);
        form.Form_Load();
        return form.exec();
    });
}

} // namespace orvex
