/*
 * Builds a small modeless information dialog and sees to it that one is on show at a time.
 * ShowAboutBox creates it, runs Form_Load to fill in the caption and version, and brings it to the
 * front. Closing goes through cmdOK_Click, which hides the box at once and leaves its deletion to
 * the event loop, and the hidden state tells ShowAboutBox that a new box is due.
 */
#include "app/forms/frmAbout.h"

#include "app/forms/frmDisclaimer.h"
#include "app/forms/frmSplash.h"
#include "app/startup.h"
#include "platform/qt/dialog_style.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_opener.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace orvex {

frmAbout::frmAbout(QWidget* owner) : QDialog(owner)
{
    setObjectName("frmAbout");
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed dialog: no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    SetBackColor(this, kPaleOrange);
    // At 15 twips to the pixel, 5730 / 15 = 382 and 3480 / 15 = 232.
    setFixedSize(382, 232); // 5730 x 3480 twips

    picIcon = new QLabel(this);
    picIcon->setObjectName("picIcon");
    picIcon->setPixmap(ProgramLogo(32, 32));
    picIcon->setFixedSize(32, 32);
    lblTitle = new QLabel("ORVEX4  Orvex Analysis System", this);
    lblTitle->setObjectName("lblTitle");
    QFont title = lblTitle->font();
    title.setPointSizeF(9.75);
    title.setBold(true);
    lblTitle->setFont(title);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName("lblVersion");
    // An etched rule: a dark line over a light one.
    Line1 = new QFrame(this);
    Line1->setObjectName("Line1");
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    cmdDisclaimer = new QPushButton("Disclaimer", this);
    cmdDisclaimer->setObjectName("cmdDisclaimer");
    // Push buttons in a QDialog are auto-default, so with the focus here Enter would open the
    // disclaimer. Switched off, Enter stays with OK.
    cmdDisclaimer->setAutoDefault(false);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);

    auto* text = new QVBoxLayout;
    text->addWidget(lblTitle);
    text->addWidget(lblVersion);
    text->addStretch(1);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(picIcon, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdDisclaimer);
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(top, 1);
    layout->addWidget(Line1);
    layout->addLayout(buttons);

    connect(cmdDisclaimer, &QPushButton::clicked, this, &frmAbout::cmdDisclaimer_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
}

// The version label is empty until this runs, so it has to come between construction and showing.
void frmAbout::Form_Load()
{
    setWindowTitle("About ORVEX");
    lblVersion->setText(ToQt(VersionText()));
}

void frmAbout::cmdDisclaimer_Click()
{
    // The disclaimer belongs to the about box's owner, so it outlives the box.
    ShowDisclaimer(parentWidget());
}

void frmAbout::cmdOK_Click()
{
    // Hiding comes first because deleteLater waits for the event loop, and until then ShowAboutBox
    // can still find this object.
    hide();
    deleteLater();
}

frmAbout* ShowAboutBox(QWidget* owner)
{
    // QPointer turns null when the box is deleted, by its owner too, so no stale address is kept
    // between calls. While a box is open, a different owner passed in has no effect.
    static QPointer<frmAbout> open;
    // A box hidden by its OK is on its way out: the next one is made afresh.
    if (!open || open->isHidden()) {
        open = new frmAbout(owner);
        open->Form_Load();
    }
    BringToFront(open);
    return open;
}

} // namespace orvex
