/*
 * Asks for the file name and description of a new design vehicle envelope and passes them to
 * AddEnvelope for the database folder. If that refuses, the window stays open with its texts; if
 * it succeeds, the window closes and has the envelope list read the folder again.
 */
#include "vehicles/forms/frmLoadRatioEnvName.h"

#include "platform/qt/qt_platform.h"
#include "vehicles/forms/frmLoadRatioEnvList.h"
#include "vehicles/forms/load_ratio_form_helpers.h"
#include "vehicles/load_ratio_pickers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvex {

using namespace load_ratio_forms;

frmLoadRatioEnvName::frmLoadRatioEnvName(frmLoadRatioEnvList* list) : QWidget(list, kToolWindow), list_(list)
{
    setObjectName("frmLoadRatioEnvName");
    setWindowTitle("Design Envelope Details");
    QLabel* label = Label(this, "Enter a short file name (up to 12 characters only) and a description of the design "
                                "vehicle envelope.");
    txtFileName = Named(new QLineEdit(this), "txtFileName");
    // The box itself takes no more than the 12 characters named in the instruction.
    txtFileName->setMaxLength(12);
    txtDescription = Named(new QLineEdit(" - Shear and Moment Envelopes", this), "txtDescription");
    cmdOK = Button(this, "cmdOK", "OK");
    cmdCancel = Button(this, "cmdCancel", "Cancel");
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0, 1, 3);
    grid->addWidget(new QLabel("File name:", this), 1, 0);
    grid->addWidget(txtFileName, 1, 1, 1, 2);
    grid->addWidget(new QLabel("Description:", this), 2, 0);
    grid->addWidget(txtDescription, 2, 1, 1, 2);
    grid->addWidget(cmdOK, 3, 1);
    grid->addWidget(cmdCancel, 3, 2);
    connect(cmdOK, &QPushButton::clicked, this, &frmLoadRatioEnvName::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    resize(420, 150);
}

void frmLoadRatioEnvName::cmdOK_Click()
{
    if (!AddEnvelope(DatabaseFolder(), FromQt(txtFileName->text()), FromQt(txtDescription->text()))) return;
    close();
    // Still valid after close(): even a window set to delete itself on closing is destroyed later,
    // from the event loop.
    list_->ReadDesignEnvelopesFile();
}

} // namespace orvex
