// "Kavari Link Database Listing": the link list. OK appends the chosen link to the job
// route or hands it to the link builder (network/link_list.h); in delete mode, opened by
// the main window, Delete removes links with their reverse links. The list is one window
// for the program's life: Cancel only hides it, OK and its close box unload it.
#pragma once

#include "network/link_list.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace orvex {

class FlexGrid;

// "Sorting Data ": the progress of a sort in delete mode.
class frmMsgSorting : public QWidget {
    Q_OBJECT
public:
    explicit frmMsgSorting(QWidget* owner = nullptr);
    QLabel* lblMsg = nullptr;
    QProgressBar* pbMsg = nullptr;
};

class frmSelectKVL : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectKVL(QWidget* owner = nullptr);

    void KVLListHeadings();
    void KVLListDetails();
    void Initialise();
    void Sortgrd(int column);
    // Delete mode: "Delete" is shown.
    bool DeleteMode() const;
    LinkListRow SelectedRow() const;

    FlexGrid* grdKVLList = nullptr;
    QPushButton* cmdKVLDBOK = nullptr;
    QPushButton* cmdKVLDBcancel = nullptr;
    QPushButton* cmdKVLDBDelete = nullptr;
    QPushButton* cmdKVLDBSortByNumb = nullptr;
    QPushButton* cmdKVLDBSortByName = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Escape: as Cancel

private:
    void Unload();
    void cmdKVLDBOK_Click();
    void cmdKVLDBcancel_Click();
    void cmdKVLDBDelete_Click();
};

// The loaded list, loading it first (owned by `owner`).
frmSelectKVL& LinkListForm(QWidget* owner);
// Opens the list modal (through ShowModal); with `insertSection` Cancel and Delete are
// hidden while it is open. Returns whether a link was taken.
bool ShowLinkList(QWidget* owner, bool insertSection = false);
// The main window's "Delete a link": loaded, then Delete shown and OK hidden; modeless.
void ShowLinkListForDeletion(QWidget* owner);

} // namespace orvex
