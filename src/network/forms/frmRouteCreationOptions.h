// " Route Creation Options": how a new standard route is to be built, from a typed chain
// of links or on the maps. Modal, without control box; the answer is gRouteCreationChoice
// (1 from links, 2 from the maps, 0 cancelled).
#pragma once

#include "platform/qt/dialog_style.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace orvex {

class frmRouteCreationOptions : public NoControlBoxDialog {
    Q_OBJECT
public:
    explicit frmRouteCreationOptions(QWidget* owner = nullptr);

    QLabel* Label1 = nullptr;
    QRadioButton* optCreateFromLinks = nullptr;
    QRadioButton* optCreateFromRoutes = nullptr;
    QPushButton* cmdOKbutton = nullptr;
    QPushButton* cmdCancelButton = nullptr;

public slots:
    void cmdOKbutton_Click();
    void cmdCancelButton_Click();

protected:
    void CloseBox() override { cmdCancelButton_Click(); }
};

// Opens the chooser modally; its answer is left in gRouteCreationChoice.
void ShowRouteCreationOptions(QWidget* owner);

} // namespace orvex
