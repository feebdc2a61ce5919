/*
 * Shows the text logged for a structure number that the user types. The button and the Enter key
 * both lead to cmdGetExtraData_Click, which checks a present log against the current job before it
 * looks up the text. RunViewExtraPlanData runs the dialog and returns its result code, which tells
 * an ordinary close from a log of another run.
 */
#include "results/forms/frmViewExtraPlanData.h"

#include "analysis/analysis_log.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui.h"
#include "results/results_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orvex {

namespace {
constexpr int kMaxCharacters = 30000; // what the box holds
}

frmViewExtraPlanData::frmViewExtraPlanData(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("frmViewExtraPlanData");
    setWindowTitle("Additional structure data");
    // At 15 twips to the pixel, 6345 / 15 = 423 and 5475 / 15 = 365.
    setFixedSize(423, 365); // 6345 x 5475 twips

    txtStructureNumber = new QLineEdit(this);
    txtStructureNumber->setObjectName("txtStructureNumber");
    cmdGetExtraData = new QPushButton("Get additional structure data", this);
    cmdGetExtraData->setObjectName("cmdGetExtraData");
    cmdGetExtraData->setAutoDefault(false);
    txtExtraStructureData = new QPlainTextEdit(this);
    txtExtraStructureData->setObjectName("txtExtraStructureData");
    txtExtraStructureData->setReadOnly(true);
    txtExtraStructureData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdClose = new QPushButton("Close", this);
    cmdClose->setObjectName("cmdClose");
    cmdClose->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Structure Number:", this), 0, 0);
    layout->addWidget(txtStructureNumber, 0, 1);
    layout->addWidget(cmdGetExtraData, 1, 0, 1, 3);
    layout->addWidget(txtExtraStructureData, 2, 0, 1, 3);
    auto* note = new QLabel("Text in the above window can be copied but not edited", this);
    note->setWordWrap(true);
    layout->addWidget(note, 3, 0, 1, 2);
    layout->addWidget(cmdClose, 3, 2);
    layout->setColumnStretch(1, 1);

    connect(cmdGetExtraData, &QPushButton::clicked, this, &frmViewExtraPlanData::cmdGetExtraData_Click);
    // QLineEdit also lets Enter through to the dialog, which would click an auto-default button;
    // with that off on both buttons, one key press makes one lookup.
    connect(txtStructureNumber, &QLineEdit::returnPressed, this, &frmViewExtraPlanData::cmdGetExtraData_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmViewExtraPlanData::cmdClose_Click);
}

void frmViewExtraPlanData::cmdGetExtraData_Click()
{
    // Another program may run in the folder while the dialog is open: what its run logged
    // is never shown for the run whose results these are.
    if (LogPresent() && !LogIsOfJobAsItStands()) {
        // Makes exec return 2, distinct from the 1 of accept and the 0 of reject. With no log
        // present the test is passed over and the lookup goes ahead.
        done(kExtraDataOfAnotherRun);
        return;
    }
    const QString text = ToQtLines(ExtraPlanDataText(FromQt(txtStructureNumber->text())));
    // Replaces the previous answer. A text of 30,500 characters loses its last 500; a shorter one
    // is shown whole.
    txtExtraStructureData->setPlainText(text.left(kMaxCharacters));
}

void frmViewExtraPlanData::cmdClose_Click() { accept(); }

int RunViewExtraPlanData(QWidget* owner)
{
    return ShowModal("frmViewExtraPlanData", [owner] {
        frmViewExtraPlanData dialog(owner);
        if (owner) {
            // A dialog is moved in screen coordinates, hence mapToGlobal. With the owner's centre
            // at (800, 500) the corner goes to (800 - 211, 500 - 182) = (589, 318).
            const QPoint centre = owner->mapToGlobal(owner->rect().center());
            dialog.move(centre.x() - dialog.width() / 2, centre.y() - dialog.height() / 2);
        }
        return dialog.exec();
    });
}

} // namespace orvex
