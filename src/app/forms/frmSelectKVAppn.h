// The list of saved applications: reads a chosen one as the job, deletes one or a
// block of them, opens the block-delete dialog and undoes every deletion made since it
// was loaded.
#pragma once

#include "app/saved_application_list.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace orvex {

class FlexGrid;

class frmSelectKVAppn : public QWidget {
    Q_OBJECT
public:
    explicit frmSelectKVAppn(QWidget* parent = nullptr);

    FlexGrid* itGridKVApps;
    QLabel* Label1;
    QPushButton* cmdDelete;
    QPushButton* cmdDeleteBlock;
    QPushButton* cmdUndoDelete;
    QPushButton* cmdLoadApplication;
    QPushButton* cmdCancel;

    // The load: reads the two files and fills the grid, latest date first.
    void Form_Load();
    // Fills the grid with `rows` (none when the list could not be read).
    void FillRows(const std::vector<ApplicationListRow>& rows);
    int Count() const { return count_; }
    bool BackupTaken() const { return backupTaken_; }
    // What this window deleted since it was loaded: what "Undo Delete" puts back.
    DeletedApplications& Deleted() { return deleted_; }

    // Closed: the next opening loads the list afresh.
    bool Unloaded() const { return unloaded_; }

public slots:
    void cmdDelete_Click();
    void cmdDeleteBlock_Click();
    void cmdUndoDelete_Click();
    void cmdLoadApplication_Click();
    void cmdCancel_Click();

private:
    bool TakeBackup();
    void Unload();
    bool unloaded_ = false;
    int count_ = 0;
    bool backupTaken_ = false;
    DeletedApplications deleted_;
};

} // namespace orvex
