#include "results/forms/frmChangeRestriction.h"

#include "platform/qt/qt_platform.h"
#include "platform/qt/window_placement.h"
#include "results/forms/frmSectionResults.h"
#include "store/settings.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvex {

frmChangeRestriction::frmChangeRestriction(frmSectionResults* results)
    : QDialog(results, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), results_(results)
{
    setObjectName("frmChangeRestriction");
    setWindowTitle("Change Restriction");
    setModal(false);
    setFixedSize(295, 225); // 4425 x 3375 twips
    setAutoFillBackground(true);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(yellow);

    auto* note = new QLabel("NOTE!  Changes made to this retriction will be reflected in all other sections and "
                            "spans in this structure.",
                            this);
    note->setWordWrap(true);
    auto* frame = new QGroupBox("Change Restriction To:", this);
    // The level names as the settings give them.
    optUnrestrictedTravel = new QRadioButton(ToQt(gDefaults.M1Label), frame);
    opt10kph = new QRadioButton(ToQt(gDefaults.M2Label), frame);
    opt5kph = new QRadioButton(ToQt(gDefaults.M3Label), frame);
    optProhibitTravel = new QRadioButton("Travel prohibited", frame);
    options = new QButtonGroup(this);
    options->setExclusive(true);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setSpacing(1);
    int code = 1;
    for (QRadioButton* option : {optUnrestrictedTravel, opt10kph, opt5kph, optProhibitTravel}) {
        options->addButton(option, code++);
        frameLayout->addWidget(option);
    }
    optUnrestrictedTravel->setObjectName("optUnrestrictedTravel");
    opt10kph->setObjectName("opt10kph");
    opt5kph->setObjectName("opt5kph");
    optProhibitTravel->setObjectName("optProhibitTravel");

    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    connect(cmdOK, &QPushButton::clicked, this, &frmChangeRestriction::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmChangeRestriction::cmdCancel_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(note);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
}

void frmChangeRestriction::SetStructure(const std::string& planNo)
{
    setWindowTitle("Change restriction for structure " + ToQt(planNo));
}

void frmChangeRestriction::ShowCentred()
{
    // Centred at the size it shows at: a caption longer than the designed width widens it.
    CentreOnOwnerWhenShown(this);
    // Open already, it is brought forward by its raise, in front of a window kept above the
    // others too.
    show();
    raise();
    activateWindow();
}

void frmChangeRestriction::cmdOK_Click()
{
    const int code = options->checkedId();
    // A result that takes no change has been named in a box: the dialog stays open for the
    // engineer to step to the result meant, never closing as if the change were made.
    if (code >= 1 && code <= 4 && !results_->ChangeRestriction(static_cast<int16_t>(code))) return;
    hide();
}

void frmChangeRestriction::cmdCancel_Click()
{
    closing_ = true;
    hide();
    deleteLater();
}

void frmChangeRestriction::closeEvent(QCloseEvent* event)
{
    event->accept();
    cmdCancel_Click();
}

} // namespace orvex
