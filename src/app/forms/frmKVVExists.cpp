/*
 * Asks what to do when the job's vehicle number is already in the library, and carries out the
 * answer. The constructor takes the number from gCurrentKVV, so that must be set before
 * ShowKVVExistsPrompt runs. Continue then either replaces the stored vehicle or saves under a free
 * number, and the dialog closes as accepted only after a save succeeds. A refused or failed
 * attempt leaves it open with the job's old number in place.
 */
#include "app/forms/frmKVVExists.h"

#include "app/forms/frmSelectKVVeh.h"
#include "app/vehicle_library_list.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/control_events.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/vehicles_library.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

frmKVVExists::frmKVVExists(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName("frmKVVExists");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    setPalette(p);

    lblWarning = new QLabel("WARNING!", this);
    lblWarning->setObjectName("lblWarning");
    QFont bold = lblWarning->font();
    bold.setBold(true);
    lblWarning->setFont(bold);
    auto* text =
        new QLabel("The database contains a vehicle with the same number.  You may:-  enter a new number below "
                   "and continue;  OR accept the current number and overwrite the old vehicle data;  OR cancel "
                   "and return to the previous panel.",
                   this);
    text->setWordWrap(true);
    txtNewKVnumb = new QLineEdit(this);
    DropDoubleQuotes(txtNewKVnumb);
    txtNewKVnumb->setObjectName("txtNewKVnumb");
    cmdContinue = new QPushButton("Continue", this);
    cmdContinue->setObjectName("cmdContinue");
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in the number box
    // would press one and could start an overwrite.
    for (QPushButton* b : {cmdContinue, cmdCancel}) b->setAutoDefault(false);
    connect(cmdContinue, &QPushButton::clicked, this, &frmKVVExists::cmdContinue_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmKVVExists::cmdCancel_Click);

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel("New/Existing Vehicle Number:", this));
    numberRow->addWidget(txtNewKVnumb);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdContinue);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblWarning);
    layout->addWidget(text);
    layout->addLayout(numberRow);
    layout->addLayout(buttons);
    resize(460, 200);

    setWindowTitle(ToQt("KV Vehicle Number:  " + gCurrentKVV.Number));
    // The number whose overwriting needs no further question, since the prompt itself has already
    // given the warning.
    stored_ = Trim(gCurrentKVV.Number);
    txtNewKVnumb->setText(ToQt(stored_));
}

// Runs a second pass only after the user agrees to overwrite another vehicle. With stored_ "12"
// and "15" typed, where 15 is taken, Yes makes stored_ "15"; the next pass then matches it and
// goes to the replace branch.
void frmKVVExists::cmdContinue_Click()
{
    for (;;) {
        const std::string number = Trim(FromQt(txtNewKVnumb->text()));
        if (number.empty()) {
            QApplication::beep();
            return;
        }
        // Kept untrimmed as it was, to be put back if the save fails.
        const std::string previous = gCurrentKVV.Number;
        if (SameKey(number, stored_)) {
            // The stored vehicle goes and the job's takes its place in one change.
            gCurrentKVV.Number = number;
            if (!ReplaceVehicleData(number)) {
                gCurrentKVV.Number = previous;
                return;
            }
        } else {
            bool taken = false;
            // The lookup comes before gCurrentKVV is touched, so a database error leaves nothing
            // to undo.
            try {
                taken = LibraryHoldsVehicle(number);
            } catch (const DatabaseFileError& e) {
                ReportStoreError(std::string(e.what()) + vbCrLf + "The vehicle has not been saved.");
                return;
            }
            if (taken) {
                QApplication::beep();
                if (MsgBox("This vehicle also exists!  Do you want to overwrite it?", vbYesNo) != vbYes) return;
                stored_ = number;
                continue;
            }
            // SaveVehicleData is passed no number, so the new one must be in gCurrentKVV before
            // the call.
            gCurrentKVV.Number = number;
            if (!SaveVehicleData()) {
                gCurrentKVV.Number = previous;
                return;
            }
        }
        MsgBox("Vehicle has been saved.  Click OK to continue.", vbOKOnly);
        accept();
        return;
    }
}

void frmKVVExists::cmdCancel_Click() { reject(); }

int ShowKVVExistsPrompt(QWidget* parent)
{
    // The prompt lives on the stack inside the callback, and exec() holds it there until it is
    // accepted or rejected.
    return ShowModal("frmKVVExists", [parent] {
        frmKVVExists prompt(parent);
        CentreForm(&prompt);
        return prompt.exec();
    });
}

} // namespace orvex
