// " Create new route from Links": a new standard route's number and description and its
// links entered one by one as node pairs, each looked up in the link list. OK makes them
// the job route, one section, every link included. Modal, without control box.
#pragma once

#include "network/route_editors.h"
#include "platform/qt/dialog_style.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace orvex {

class frmRouteCreationPanel : public NoControlBoxDialog {
    Q_OBJECT
public:
    explicit frmRouteCreationPanel(QWidget* owner = nullptr);

    void Form_Load();

    QLineEdit* txtRouteNumber = nullptr;
    QLineEdit* txtRouteDescription = nullptr;
    QLineEdit* txtStartNode = nullptr;
    QLineEdit* txtEndNode = nullptr;
    QPushButton* cmdAddToListButn = nullptr;
    QListWidget* lstLinksInRoute = nullptr;
    QPushButton* cmdOKbutton = nullptr;
    QPushButton* cmdCancelButton = nullptr;

public slots:
    void cmdAddToListButn_Click();
    void cmdOKbutton_Click();
    void cmdCancelButton_Click();

protected:
    void CloseBox() override { cmdCancelButton_Click(); }

private:
    void TakeBoxes();
    void ShowBoxes();
    RouteCreationPanel panel_;
};

// Opens the panel modally; OK leaves the route in the job route records.
bool ShowRouteCreationPanel(QWidget* owner); // true when OK built a route

} // namespace orvex
