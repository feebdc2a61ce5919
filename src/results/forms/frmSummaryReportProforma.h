// "Summary Report:   Default Header Lines": the eight heading lines of the minute in an
// 80-column text box, saved back to their file. Modal, centred on the screen.
#pragma once

#include "results/report_headings.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace orvex {

class frmSummaryReportProforma : public QDialog {
    Q_OBJECT
public:
    explicit frmSummaryReportProforma(QWidget* owner = nullptr);

    // Reads the file into the box; false when the dialog cannot open (it has said why).
    bool Load();

    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QPlainTextEdit* txtDefaultHeaderLines = nullptr;
    QPushButton *cmdSaveDefaultHeadings = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;
    SummaryHeadingsEditor editor;

public slots:
    void txtDefaultHeaderLines_Change();
    void cmdSaveDefaultHeadings_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    std::string BoxText() const;
};

// Options > Summary Report Headings: the dialog, modally, through ShowModal.
void RunSummaryReportProforma(QWidget* owner);

} // namespace orvex
