/*
 * Asks which of two ways a new route is to be built and leaves the answer in the global
 * gRouteCreationChoice. Both buttons write that global before they close the dialog, so it is set
 * by the time exec() returns. The constructor does all the setting up, and there is no separate
 * load step.
 */
#include "network/forms/frmRouteCreationOptions.h"

#include "platform/ui.h"
#include "store/job.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvex {

frmRouteCreationOptions::frmRouteCreationOptions(QWidget* owner) : NoControlBoxDialog(owner)
{
    setObjectName("frmRouteCreationOptions");
    setWindowTitle(" Route Creation Options");
    // The designed twips at 15 to the pixel: 324 by 152.
    setFixedSize(4860 / 15, 2280 / 15);
    QFont small = font(); // the designed 8-point font, so the controls fit the designed size
    small.setPointSize(8);
    setFont(small);
    SetBackColor(this, kLightYellow);

    Label1 = new QLabel("The new route can be created in one of two ways.  Select one of the two route creation "
                        "options shown below:");
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    optCreateFromLinks = new QRadioButton("Manually enter a contiguous sequence of Links");
    optCreateFromLinks->setObjectName("optCreateFromLinks");
    optCreateFromRoutes = new QRadioButton("Graphically select a mix of standard routes and/ or links");
    optCreateFromRoutes->setObjectName("optCreateFromRoutes");
    // One option is checked from the start, so OK pressed without a choice gives 1. Radio buttons
    // with the same parent exclude each other, so the two cannot both be checked.
    optCreateFromLinks->setChecked(true);
    cmdOKbutton = new QPushButton("OK");
    cmdOKbutton->setObjectName("cmdOKbutton");
    cmdCancelButton = new QPushButton("Cancel");
    cmdCancelButton->setObjectName("cmdCancelButton");
    NoDefaultButtons(this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOKbutton);
    buttons->addWidget(cmdCancelButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(optCreateFromLinks);
    layout->addWidget(optCreateFromRoutes);
    layout->addStretch();
    layout->addLayout(buttons);

    // The designed size is the least: the options' texts show whole at the platform's font.
    setFixedSize(SizeForTexts(this, size()));

    connect(cmdOKbutton, &QPushButton::clicked, this, &frmRouteCreationOptions::cmdOKbutton_Click);
    connect(cmdCancelButton, &QPushButton::clicked, this, &frmRouteCreationOptions::cmdCancelButton_Click);
}

// Testing one button is enough: if the links option is not checked, the answer is 2.
void frmRouteCreationOptions::cmdOKbutton_Click()
{
    gRouteCreationChoice = optCreateFromLinks->isChecked() ? 1 : 2;
    done(vbOK);
}

// Writes 0 so that a 1 or 2 from an earlier run is not taken for this one's answer. CloseBox ends
// here too.
void frmRouteCreationOptions::cmdCancelButton_Click()
{
    gRouteCreationChoice = 0;
    done(vbCancel);
}

void ShowRouteCreationOptions(QWidget* owner)
{
    // The dialog's result code is dropped; callers go by the global.
    ShowModal("frmRouteCreationOptions", [owner] {
        frmRouteCreationOptions form(owner);
        return form.exec();
    });
}

} // namespace orvex
