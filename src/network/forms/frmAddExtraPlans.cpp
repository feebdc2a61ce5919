#include "network/forms/frmAddExtraPlans.h"

#include "network/adhoc_structures.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_placement.h"
#include "platform/qt/window_opener.h"
#include "store/form_hooks.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

namespace {
QPointer<frmAddExtraPlans> gAddExtraPlans;
}

frmAddExtraPlans::frmAddExtraPlans(QWidget* owner) : NoControlBoxDialog(owner)
{
    setObjectName("frmAddExtraPlans");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Additional ad-hoc structures to be analysed");

    auto* note = new QLabel("NOTE", this);
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    auto* explanation = new QLabel("Ad-hoc structures are saved to a special dummy link with the node numbers "
                                   "XXX - YYY.  This link is added to the end of the route and analysed as an "
                                   "integral part of it.",
                                   this);
    explanation->setWordWrap(true);
    auto* instructions = new QLabel("Instructions:", this);
    instructions->setFont(bold);
    auto* how = new QLabel("Enter additional structure numbers in list form, with each number separated by a comma  "
                           "(spaces between numbers are permitted)    e.g.   66, 2033, 56030",
                           this);
    how->setWordWrap(true);
    txtExtraPlansList = new QLineEdit(this);
    txtExtraPlansList->setObjectName("txtExtraPlansList");
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    NoDefaultButtons(this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(explanation);
    layout->addSpacing(6);
    layout->addWidget(instructions);
    layout->addWidget(how);
    layout->addWidget(txtExtraPlansList);
    layout->addLayout(buttons);
    resize(480, 230);

    connect(cmdOK, &QPushButton::clicked, this, &frmAddExtraPlans::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAddExtraPlans::cmdCancel_Click);
    gAddExtraPlans = this;
}

frmAddExtraPlans::~frmAddExtraPlans() = default;

frmAddExtraPlans* frmAddExtraPlans::Current() { return gAddExtraPlans; }

void frmAddExtraPlans::Form_Load() { txtExtraPlansList->setText(ToQt(CurrentAdhocList())); }

// The dialog stays open while the job works on: OK and Cancel judge the job as it is at the
// click (its route changed, another job read, a standard route taken up), never the list it
// showed at its opening.
void frmAddExtraPlans::cmdOK_Click()
{
    // The list shows the job form again: what was typed there (a load factor, a tick) is
    // read into the job first, so that showing it keeps it.
    if (!JobEntryForm().CommitOpenEdits()) return;
    JobEntryForm().ReadFromDisplay();
    AdhocResult result;
    {
        BusyCursor busy;
        result = ApplyAdhocList(FromQt(txtExtraPlansList->text()), CurrentAdhocList());
    }
    if (result != AdhocResult::Accepted) return;
    gAddExtraPlans = nullptr;
    hide();
    deleteLater();
}

void frmAddExtraPlans::cmdCancel_Click()
{
    gAddExtraPlans = nullptr;
    hide();
    deleteLater();
}

void ShowAddExtraPlans(QWidget* owner)
{
    frmAddExtraPlans* dialog = frmAddExtraPlans::Current();
    if (dialog == nullptr) {
        dialog = new frmAddExtraPlans(owner);
        dialog->Form_Load();
        CentreOnOwnerWhenShown(dialog);
    }
    BringToFront(dialog);
}

} // namespace orvex
