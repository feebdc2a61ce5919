// "Standard Orvex Database": the standard-route list. OK loads or appends the chosen
// route (network/route_list.h); Delete removes one from the route database.
#pragma once

#include "network/route_list.h"

#include <QDialog>

class QPushButton;

namespace orvex {

class FlexGrid;

class frmSelectKVR : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectKVR(QWidget* owner = nullptr);

    // Reads the route file into the grid and sorts it by number.
    void KVRListHeadings();
    // The selected row's three cells as displayed.
    RouteListRow SelectedRow() const;

    FlexGrid* grdKVRList = nullptr;
    QPushButton* cmdKVStdROK = nullptr;
    QPushButton* cmdKVCancel = nullptr;
    QPushButton* cmdKVStdRDelete = nullptr;
    QPushButton* cmdSortByNumber = nullptr;
    QPushButton* cmdSortByName = nullptr;
    // Opened by "Insert Section": OK puts the route into the records only for the section
    // inserted, and the job keeps its route's name and number.
    bool insertSection = false;

private:
    void ShowRows(const std::vector<RouteListRow>& rows);
    std::vector<RouteListRow> Rows() const;
    void cmdKVStdROK_Click();
    void cmdKVStdRDelete_Click();
};

// Opens the list modal (through ShowModal) and waits. With `insertSection` its Cancel
// and Delete are hidden. In standard-route editing the chosen route is confirmed, and
// the list opens again until the engineer agrees. Returns whether a route was taken.
bool ShowStandardRouteList(QWidget* owner, bool insertSection = false);
// Opens the list without waiting (the main window's delete command).
void ShowStandardRouteListModeless(QWidget* owner);

} // namespace orvex
