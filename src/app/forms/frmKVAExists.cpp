#include "app/forms/frmKVAExists.h"

#include "app/forms/frmMain.h"
#include "app/forms/frmSectionEntry.h"
#include "app/forms/library_forms.h"
#include "app/saved_application_list.h"
#include "platform/qt/control_events.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/widget_builders.h"
#include "platform/ui.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/saved_applications.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

namespace {
// The job form's KV number box follows the number the job is saved under, so that the
// save, which reads the form first, keeps it.
void SetJobFormKVNumber(const std::string& number)
{
    gJobID.KVNumber = number;
    if (frmMain* main = ExistingMainForm(); main && main->IsLoaded("frmSectionEntry"))
        static_cast<frmSectionEntry*>(main->Form("frmSectionEntry"))->txtKVNumber->setText(ToQt(number));
}
} // namespace

frmKVAExists::frmKVAExists(KVAExistsHooks& hooks, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint),
      hooks_(hooks)
{
    setObjectName("frmKVAExists");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Application already exists in Database");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    setPalette(p);

    lblWarning = Label(this, "WARNING!", true);
    lblWarning->setObjectName("lblWarning");
    auto* frame = new QGroupBox(this);
    txtLargestAppNumber = new QLineEdit(frame);
    txtLargestAppNumber->setObjectName("txtLargestAppNumber");
    txtLargestAppNumber->setFrame(false);
    txtLargestAppNumber->setReadOnly(true);
    // Shown, not typed in: the keys go to the number box and the buttons, never into a box
    // without a frame or a cursor where they would seem lost.
    txtLargestAppNumber->setFocusPolicy(Qt::ClickFocus);
    QPalette borderless = txtLargestAppNumber->palette();
    borderless.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
    txtLargestAppNumber->setPalette(borderless);
    Text1 = new QLineEdit(this);
    DropDoubleQuotes(Text1);
    Text1->setObjectName("Text1");
    Text1->setAlignment(Qt::AlignHCenter);
    for (QLineEdit* box : {txtLargestAppNumber, Text1}) {
        QFont f = box->font();
        f.setBold(true);
        box->setFont(f);
    }
    cmdContinue = new QPushButton("Continue", this);
    cmdContinue->setObjectName("cmdContinue");
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    connect(cmdContinue, &QPushButton::clicked, this, &frmKVAExists::cmdContinue_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmKVAExists::cmdCancel_Click);

    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->addWidget(Label(frame, "The largest Application Number saved to the database is:"));
    frameLayout->addWidget(txtLargestAppNumber);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(Label(this, "This is KV Application Number:", true));
    numberRow->addWidget(Text1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdContinue);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblWarning);
    layout->addWidget(Label(this, "The Database already contains a KV Application with the same number.   (It may have "
                                  "just been saved by another on-line user).  You may either:"));
    layout->addWidget(Label(this, "(a)  Enter a new number into the field below and continue; OR"));
    layout->addWidget(Label(this, "(b)  Retain the current number and overwrite the old application data; OR"));
    layout->addWidget(Label(this, "(c)  Cancel and return to edit mode."));
    layout->addWidget(frame);
    layout->addLayout(numberRow);
    layout->addLayout(buttons);
    resize(520, 300);
    Form_Load();
}

void frmKVAExists::Form_Load()
{
    QApplication::beep();
    CloseAllOpenFiles();
    Text1->setText(ToQt(gJobID.KVNumber));
    number_ = gJobID.KVNumber;
    hooks_.OverwriteKVapp = false;
    std::string last, next;
    try {
        GetNextApplicationNumber(last, next);
    } catch (const LastApplicationNumberError&) {
        last.clear(); // the box stays blank
    }
    txtLargestAppNumber->setText(ToQt(last));
}

void frmKVAExists::cmdContinue_Click()
{
    const std::string number = Trim(FromQt(Text1->text()));
    if (number.empty()) {
        MsgBox(kNoKVNumberMessage, vbOKOnly);
        return;
    }
    // The job takes the number only once saved under it: a save refused (another user saved
    // the number a moment ago) leaves its number and its results as they were.
    const auto save = [&](bool overwrite) {
        hide();
        hooks_.OverwriteKVapp = overwrite;
        const bool saved = SaveApplication(number);
        hooks_.OverwriteKVapp = false;
        if (saved) {
            SetJobFormKVNumber(number);
            // The box now shows the number the job was saved under.
            gApplicationSaved = true;
            gJobFormEdited = false;
        }
        close();
    };
    if (SameKey(number, number_)) {
        save(true);
        return;
    }
    if (!ApplicationNumberSaved(number)) {
        save(false);
        return;
    }
    QApplication::beep();
    number_ = number;
}

void frmKVAExists::cmdCancel_Click() { close(); }

} // namespace orvex
