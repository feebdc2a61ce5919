// The job entry form "Application Data Entry": a child of the main window with the tabs
// Job ID, Vehicle, Route and Analysis Options. It shows the job records and copies them
// back; the job lives in the shared records (store/job.h), never in the form.
//
// This is the form's frame: its tabs, the Job ID boxes that the start-up sets, its load
// and its closing question. The tabs' contents and commands join it with the job entry.
#pragma once

#include "store/form_hooks.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace orvex {

class frmSectionEntry : public QWidget, public JobEntryHooks {
    Q_OBJECT
public:
    frmSectionEntry();
    ~frmSectionEntry() override;

    void Form_Load();

    // JobEntryHooks
    bool Visible() override;
    void ReadFromDisplay() override;
    void UpdateDisplay() override;
    void SetTab(int tab) override;

    QTabWidget* SSTabMain = nullptr;
    // Job ID tab
    QLineEdit* txtCompanyName = nullptr;
    QLineEdit* txtKVVDescription = nullptr;
    QLineEdit* txtRouteDescription = nullptr;
    QLineEdit* txtKVNumber = nullptr;
    QLineEdit* txtApplicationNumber = nullptr;
    QLineEdit* txtTodayDate = nullptr;
    QLabel* lblJobIDDate = nullptr;
    QLineEdit* txtJobIDDate = nullptr;
    QLineEdit* txtProcessedBy = nullptr;
    QPlainTextEdit* txtJobIDComments = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildJobIDTab();
};

} // namespace orvex
