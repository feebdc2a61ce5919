// "Enter route manually": the job route typed as a chain of standard routes, each by
// its number and the nodes where the job route joins and leaves it; Enter in a box
// takes it. The job form's route grid and diagram follow every step. Modal, with a close
// box: closing by Exit or the close box shows the section of the route in the first box
// on the job form; Exit then shows the whole route.
#pragma once

#include "network/route_editors.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvex {

class JobEntryHooks;

class frmManually : public QDialog {
    Q_OBJECT
public:
    // `jobForm`: the job entry form whose diagram is drawn (nullptr: none is drawn).
    explicit frmManually(JobEntryHooks* jobForm, QWidget* owner = nullptr);

    void Form_Load();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* cmdOK = nullptr;

    const ManualRouteEntry& Entry() const { return entry_; }

public slots:
    void cmdOK_Click();
    // Escape does not close the dialog; the close box and Exit do.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs a handler on the boxes' texts and shows what it left.
    template <class Handler>
    void Run(Handler handler);
    void QueryUnload();

    JobEntryHooks* jobForm_;
    ManualRouteEntry entry_;
    bool unloaded_ = false;
};

// Opens the dialog modally for the job form (the Route tab's "Enter route manually"),
// owned by `owner` (the job form's window).
void ShowManualRouteEntry(JobEntryHooks* jobForm, QWidget* owner);

} // namespace orvex
