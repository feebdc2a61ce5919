/*
 * Edits the DLA choices for the KV vehicle, for the T44 and W7 vehicles and for the other design
 * vehicles. The constructor fills the controls from LoadDLAFacts, and OK sends them as one state
 * to ApplyDLAFacts, whose outcome decides whether the dialog closes or leads the user back to a
 * refused box. The dialog judges no number itself and passes the texts on as typed. The KV value
 * box is enabled only while the option that uses it is chosen.
 */
#include "vehicles/forms/frmLoadRatioDLAFacts.h"

#include "platform/qt/dialog_style.h"
#include "platform/qt/qt_platform.h"
#include "vehicles/forms/load_ratio_form_helpers.h"
#include "vehicles/load_ratio_pickers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvex {

using namespace load_ratio_forms;

frmLoadRatioDLAFacts::frmLoadRatioDLAFacts(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("frmLoadRatioDLAFacts");
    setModal(false);
    setWindowTitle("KV & Design Vehicle DLA Factors");
    SetBackColor(this, QColor(0x00, 0xC0, 0xC0)); // &H00C0C000& (blue, green, red)

    // Meant for the box titles only, but a group box hands its font down to its children, which is
    // why they are set back to a plain font further down.
    auto bold = [](QGroupBox* box) {
        QFont f = box->font();
        f.setBold(true);
        box->setFont(f);
        return box;
    };
    auto* kv = bold(new QGroupBox("Kavari Vehicle", this));
    optKVvehAustDLA =
        Named(new QRadioButton("Use the default DLA-Frequency curve in the Options panel", kv), "optKVvehAustDLA");
    optKVvehUserDLA = Named(new QRadioButton("Use the DLA value specified below", kv), "optKVvehUserDLA");
    txtKVvehDLA = Named(new QLineEdit(kv), "txtKVvehDLA");
    lblKVvehDLA = Named(new QLabel("DLA for KV vehicle", kv), "lblKVvehDLA");
    auto* kl = new QGridLayout(kv);
    kl->addWidget(optKVvehAustDLA, 0, 0, 1, 2);
    kl->addWidget(optKVvehUserDLA, 1, 0, 1, 2);
    kl->addWidget(txtKVvehDLA, 2, 0);
    kl->addWidget(lblKVvehDLA, 2, 1);

    auto* t44 = bold(new QGroupBox("T44 and W7 Design Vehicles ", this));
    // Radio buttons exclude one another only within the same parent, so this choice is independent
    // of the one in the KV box.
    optT44naasra = Named(new QRadioButton("NAASRA BDS 1976  formula:   16/(L+40)", t44), "optT44naasra");
    optT44austroads = Named(new QRadioButton("AUSTROADS BDS (1992)  DLA-Frequency curve", t44), "optT44austroads");
    optT44bothMethods =
        Named(new QRadioButton("Calculate ratios using both of the above methods", t44), "optT44bothMethods");
    auto* tl = new QVBoxLayout(t44);
    tl->addWidget(optT44naasra);
    tl->addWidget(optT44austroads);
    tl->addWidget(optT44bothMethods);

    auto* other = bold(new QGroupBox("Other Design Vehicles", this));
    auto* note =
        new QLabel("DLA values for the A14, AASHO, DRKM, HS20 and MS18 vehicles are based on the 1976 NAASRA "
                   "BDS.  For the M1600 vehicle the DLA is based on the 1998 Austroads code.  DLA is  not "
                   "applied to the S1600 vehicle nor Standard Vehicle Envelopes (in the latter case DLA is also "
                   "not applied to the KV Vehicle).",
                   other);
    note->setWordWrap(true);
    // Keeps room for at least five lines of the wrapped text.
    note->setMinimumHeight(note->fontMetrics().lineSpacing() * 5);
    QFont plain = note->font();
    plain.setBold(false);
    note->setFont(plain);
    txtDesVehDLA = Named(new QLineEdit(other), "txtDesVehDLA");
    lblDesVehDLA = Named(new QLabel("DLA for all other Design Vehicles", other), "lblDesVehDLA");
    auto* ol = new QGridLayout(other);
    ol->addWidget(note, 0, 0, 1, 2);
    ol->addWidget(txtDesVehDLA, 1, 0);
    ol->addWidget(lblDesVehDLA, 1, 1);
    // Undoes the bold type these controls inherit from their group boxes. A control added to one
    // of the boxes has to be listed here too, or it appears bold.
    for (QWidget* w :
         std::initializer_list<QWidget*>{optKVvehAustDLA, optKVvehUserDLA, txtKVvehDLA, lblKVvehDLA, optT44naasra,
                                         optT44austroads, optT44bothMethods, txtDesVehDLA, lblDesVehDLA})
        w->setFont(plain);
    for (QLineEdit* box : {txtKVvehDLA, txtDesVehDLA}) {
        box->setAlignment(Qt::AlignCenter);
        box->setMaximumWidth(70);
    }

    cmdOK = Button(this, "cmdOK", "OK");
    cmdCancel = Button(this, "cmdCancel", "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kv);
    layout->addWidget(t44);
    layout->addWidget(other);
    layout->addLayout(buttons);

    // In t44Method 1 stands for the AUSTROADS curve and 2 for both methods; any other value
    // selects the NAASRA formula, which cmdOK_Click writes as 0.
    const DLAFactsState s = LoadDLAFacts();
    // Exactly one of these two calls checks a button, whichever way kvUser goes.
    optKVvehUserDLA->setChecked(s.kvUser);
    optKVvehAustDLA->setChecked(!s.kvUser);
    txtKVvehDLA->setText(ToQt(s.kvText));
    (s.t44Method == 1 ? optT44austroads : s.t44Method == 2 ? optT44bothMethods : optT44naasra)->setChecked(true);
    txtDesVehDLA->setText(ToQt(s.desText));
    // Called by hand because the signal is not connected yet while the stored state is being
    // loaded.
    EnableKVUserDLA();
    // The two KV options exclude each other, so a change of either toggles this one and a single
    // connection is enough.
    connect(optKVvehAustDLA, &QRadioButton::toggled, this, &frmLoadRatioDLAFacts::EnableKVUserDLA);
    connect(cmdOK, &QPushButton::clicked, this, &frmLoadRatioDLAFacts::cmdOK_Click);
    // Closing this way stores nothing; only cmdOK_Click calls ApplyDLAFacts.
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    setFixedWidth(470);
}

// Disabling the box does not empty it: its text stays, and OK hands it over together with the
// option chosen.
void frmLoadRatioDLAFacts::EnableKVUserDLA()
{
    txtKVvehDLA->setEnabled(optKVvehUserDLA->isChecked());
    lblKVvehDLA->setEnabled(optKVvehUserDLA->isChecked());
}

// Sends the KV choice, the KV text, the T44 method and the text for the other vehicles in that
// order. With the AUSTROADS button checked, for example, the method sent is 1; with neither of the
// first two checked it is 2.
void frmLoadRatioDLAFacts::cmdOK_Click()
{
    const DLAFactsOutcome outcome = ApplyDLAFacts({optKVvehUserDLA->isChecked(), FromQt(txtKVvehDLA->text()),
                                                   optT44naasra->isChecked()      ? 0
                                                   : optT44austroads->isChecked() ? 1
                                                                                  : 2,
                                                   FromQt(txtDesVehDLA->text())});
    // Only this outcome closes the dialog.
    if (outcome == DLAFactsOutcome::Stored) {
        close();
        return;
    }
    // The dialog stays open on the refused box, its text kept for correction.
    QLineEdit* box = outcome == DLAFactsOutcome::KVFactorRefused ? txtKVvehDLA : txtDesVehDLA;
    box->setFocus();
    // With the whole text selected, the next thing typed replaces it.
    box->selectAll();
}

} // namespace orvex
