/*
 * Lets the user edit the default header lines of the summary report in a plain text box and leaves
 * the file work to an editor object. RunSummaryReportProforma builds the dialog, calls Load to
 * fill the box and runs the dialog only if that succeeded. Edits by the user reach the editor
 * through the textChanged signal, and both save buttons hand it the whole text of the box.
 */
#include "results/forms/frmSummaryReportProforma.h"

#include "platform/qt/form_utils.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

frmSummaryReportProforma::frmSummaryReportProforma(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("frmSummaryReportProforma");
    setWindowTitle("Summary Report:   Default Header Lines");
    setModal(true);
    setAutoFillBackground(true);
    QPalette yellow = palette();
    // Only the Window role changes, so the dialog's background turns yellow while the text box,
    // which paints with the Base role, keeps its own colour.
    yellow.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(yellow);

    Label1 = new QLabel("Edit the report header lines shown below to suit your own requirements.  Each line will be "
                        "automatically centred on the Summary Report and shown in upper or lower case exactly as "
                        "specified by you.  Lines can- not be inserted, deleted or added.  Changes will only apply to "
                        "reports if the amended headings are saved.",
                        this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label2 = new QLabel("NOTE:  Top, bottom and side report margins are controlled by the normal template settings "
                        "in WORD.",
                        this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);

    txtDefaultHeaderLines = new QPlainTextEdit(this);
    txtDefaultHeaderLines->setObjectName("txtDefaultHeaderLines");
    // Without wrapping, one row in the box is one header line; a long line scrolls sideways
    // instead of folding into what would look like two.
    txtDefaultHeaderLines->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    txtDefaultHeaderLines->setFont(fixed);
    const QFontMetrics metrics(fixed);
    // In a fixed-pitch font 90 widths of M give about 90 columns, so an 80-column line fits with
    // room for the frame and the scroll bar.
    txtDefaultHeaderLines->setMinimumWidth(metrics.horizontalAdvance(QString(90, 'M')));
    txtDefaultHeaderLines->setMinimumHeight(metrics.lineSpacing() * 10);

    cmdSaveDefaultHeadings = new QPushButton("Save header lines as the new defaults", this);
    cmdSaveDefaultHeadings->setObjectName("cmdSaveDefaultHeadings");
    cmdOK = new QPushButton("Save && Exit", this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    // Qt makes the push buttons of a dialog auto-default; with that off, Enter does not trigger a
    // save or a cancel.
    for (QPushButton* b : {cmdSaveDefaultHeadings, cmdOK, cmdCancel}) b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSaveDefaultHeadings);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(txtDefaultHeaderLines, 1);
    layout->addLayout(buttons);

    connect(txtDefaultHeaderLines, &QPlainTextEdit::textChanged, this,
            &frmSummaryReportProforma::txtDefaultHeaderLines_Change);
    connect(cmdSaveDefaultHeadings, &QPushButton::clicked, this,
            &frmSummaryReportProforma::cmdSaveDefaultHeadings_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSummaryReportProforma::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSummaryReportProforma::cmdCancel_Click);
}

bool frmSummaryReportProforma::Load()
{
    if (!editor.Load()) return false;
    const QString text = ToQtLines(editor.Text());
    // Showing the file is no edit.
    const bool was = txtDefaultHeaderLines->blockSignals(true);
    // setPlainText emits textChanged, which would run txtDefaultHeaderLines_Change. The earlier
    // blocking state is put back afterwards rather than assumed to be off.
    txtDefaultHeaderLines->setPlainText(text);
    txtDefaultHeaderLines->blockSignals(was);
    return true;
}

std::string frmSummaryReportProforma::BoxText() const { return FromQt(txtDefaultHeaderLines->toPlainText()); }

void frmSummaryReportProforma::txtDefaultHeaderLines_Change() { editor.TextChanged(); }

void frmSummaryReportProforma::cmdSaveDefaultHeadings_Click() { editor.Save(BoxText()); }

// The dialog closes only when SaveAndExit returns true; on false it stays open with the text as
// typed.
void frmSummaryReportProforma::cmdOK_Click()
{
    if (editor.SaveAndExit(BoxText())) accept();
}

void frmSummaryReportProforma::cmdCancel_Click() { reject(); }

void RunSummaryReportProforma(QWidget* owner)
{
    // The dialog lives on the lambda's stack, so its widgets and editor end with it. A failed Load
    // returns 0, the same value as a cancelled dialog, before anything is shown.
    ShowModal("frmSummaryReportProforma", [owner] {
        frmSummaryReportProforma dialog(owner);
        if (!dialog.Load()) return 0;
        CentreForm(&dialog);
        return dialog.exec();
    });
}

} // namespace orvex
