/*
 * Lets the user pick one of four map resolutions and keeps the answer in globals, since the dialog
 * itself lives only for the modal call. Form_Load must run before exec() to select the option for
 * the present gMapResolution. Both Save and Continue first copy the selection back into
 * gMapResolution; only Continue sets gMapResolutionSet and closes the dialog.
 */
#include "app/forms/frmSetScreenResolution.h"

#include "app/screen_resolution.h"
#include "platform/qt/form_utils.h"
#include "platform/ui.h"
#include "store/settings.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvex {

frmSetScreenResolution::frmSetScreenResolution(QWidget* owner) : NoControlBoxDialog(owner)
{
    setObjectName("frmSetScreenResolution");
    setWindowTitle("Select a screen resolution");
    SetBackColor(this, kLightBlue);
    setFixedSize(371, 231); // 5565 x 3465 twips

    Label1 = new QLabel("You have elected to create routes using customised maps.  The program needs to know what "
                        "screen resolution you would like to use.",
                        this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    // The captions keep their blanks: they line the numbers up.
    optRes800x600 = new QRadioButton("   800 x   600  (this is the default value)", this);
    optRes800x600->setObjectName("optRes800x600");
    optRes1024x768 = new QRadioButton(" 1024 x   768", this);
    optRes1024x768->setObjectName("optRes1024x768");
    optRes1280x960 = new QRadioButton(" 1280 x   960", this);
    optRes1280x960->setObjectName("optRes1280x960");
    optRes1280x1024 = new QRadioButton(" 1280 x 1024", this);
    optRes1280x1024->setObjectName("optRes1280x1024");
    optRes = new QButtonGroup(this);
    optRes->setExclusive(true);
    // Ids 0 to 3 follow the order of this list, so 1280 x 960 is option 2. ResolutionOptionOf and
    // ReadResolutionChoice work with the same numbers, so a new or moved option has to change in
    // step with them.
    int id = 0;
    for (QRadioButton* option : {optRes800x600, optRes1024x768, optRes1280x960, optRes1280x1024})
        optRes->addButton(option, id++);
    // Form_Load replaces this with the option for the current setting.
    optRes800x600->setChecked(true); // the design's selection
    Label2 = new QLabel("If you would like this resolution to be remembered in future runs save it to the defaults "
                        "file by clicking the button at bottom left.",
                        this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    cmdSaveToDefaultsFile = new QPushButton("Save to Defaults File", this);
    cmdSaveToDefaultsFile->setObjectName("cmdSaveToDefaultsFile");
    cmdContinue = new QPushButton("Continue", this);
    cmdContinue->setObjectName("cmdContinue");
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    NoDefaultButtons(this);

    auto* options = new QVBoxLayout;
    options->setContentsMargins(24, 0, 0, 0);
    options->setSpacing(2);
    for (QRadioButton* option : {optRes800x600, optRes1024x768, optRes1280x960, optRes1280x1024})
        options->addWidget(option);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSaveToDefaultsFile);
    buttons->addStretch(1);
    buttons->addWidget(cmdContinue);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(6);
    layout->addWidget(Label1);
    layout->addLayout(options);
    layout->addWidget(Label2);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(cmdSaveToDefaultsFile, &QPushButton::clicked, this, &frmSetScreenResolution::cmdSaveToDefaultsFile_Click);
    connect(cmdContinue, &QPushButton::clicked, this, &frmSetScreenResolution::cmdContinue_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSetScreenResolution::cmdCancel_Click);
}

void frmSetScreenResolution::Form_Load()
{
    CentreForm(this);
    // button() gives null for an unknown id, so ResolutionOptionOf has to return one of the ids
    // handed out in the constructor.
    optRes->button(ResolutionOptionOf(gMapResolution))->setChecked(true);
}

void frmSetScreenResolution::ReadResolutionChoice()
{
    std::array<bool, kResolutionOptions> selected{};
    // kResolutionOptions must not exceed the number of buttons in the group, or button() returns
    // null here.
    for (int option = 0; option < kResolutionOptions; ++option)
        selected[static_cast<size_t>(option)] = optRes->button(option)->isChecked();
    // The orvex:: prefix is needed: inside the class the plain name finds this method, which hides
    // the free function.
    gMapResolution = orvex::ReadResolutionChoice(selected, gMapResolution);
}

// The dialog stays open after saving. A later Cancel does not restore the previous gMapResolution,
// and gMapResolutionSet is left as it was.
void frmSetScreenResolution::cmdSaveToDefaultsFile_Click()
{
    ReadResolutionChoice();
    SaveResolutionToDefaultsFile();
}

void frmSetScreenResolution::cmdContinue_Click()
{
    ReadResolutionChoice();
    gMapResolutionSet = true;
    done(vbOK);
}

// Leaves without reading the options, so a selection that was changed but not saved is dropped.
void frmSetScreenResolution::cmdCancel_Click() { done(vbCancel); }

void ShowSetScreenResolution(QWidget* owner)
{
    // The form is a local of the lambda and is gone when exec() has returned.
    ShowModal("frmSetScreenResolution", [owner] {
        frmSetScreenResolution form(owner);
        form.Form_Load();
        return form.exec();
    });
}

} // namespace orvex
