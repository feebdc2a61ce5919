// "Edit a Standard KV Route": the job route's number, name and links as text, one link
// a line ("ABC - DEF"). Accept checks the links against the link list and hands the
// route to the job form, whose "Save Route to Database" then stores it; the editor
// writes no file. No control box: it closes only through its two buttons.
#pragma once

#include "platform/qt/dialog_style.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvex {

class frmEditStandardRoute : public NoControlBoxDialog {
    Q_OBJECT
public:
    explicit frmEditStandardRoute(QWidget* owner = nullptr);

    void Form_Load();

    QLineEdit* txtStndRouteName = nullptr;
    QLineEdit* txtStndRouteNumber = nullptr;
    QPlainTextEdit* txtLinksInRoute = nullptr;
    QPushButton* cmdAcceptButton = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdAcceptButton_Click();
    void cmdCancel_Click();

protected:
    void CloseBox() override { cmdCancel_Click(); }
};

// Opens the editor modally on the job route (the standard-route list's OK in editing mode).
void ShowEditStandardRoute(QWidget* owner);

} // namespace orvex
