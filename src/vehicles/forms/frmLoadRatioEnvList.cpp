/*
 * Lets the user tick the vehicle envelopes for the load-ratio study and add, edit or delete
 * envelopes in the database folder. The list is built from that folder and the envelopes in the
 * panel's model, and OK puts the ticked entries back into the model. After an addition or a
 * deletion ReadDesignEnvelopesFile builds the list again. Cancel leaves the model's choice as it
 * was but does not take back an addition or a deletion.
 */
#include "vehicles/forms/frmLoadRatioEnvList.h"

#include "platform/ui.h"
#include "store/helpers.h"
#include "vehicles/forms/frmLoadRatioEnvName.h"
#include "vehicles/forms/frmLoadRatioPanel.h"
#include "vehicles/forms/load_ratio_form_helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

using namespace load_ratio_forms;

// The panel is the parent and destroys this window with itself, so panel_ stays valid for as long
// as the window exists.
frmLoadRatioEnvList::frmLoadRatioEnvList(frmLoadRatioPanel* panel) : QWidget(panel, kToolWindow), panel_(panel)
{
    setObjectName("frmLoadRatioEnvList");
    setWindowTitle("Standard vehicle envelopes and defaults ");
    QLabel* label = Label(this, "Tick the envelope(s) you want to include in the analysis or highlight one if you wish "
                                "to edit or delete it.");
    lstStandardDesignEnvelopes = Named(new QListWidget(this), "lstStandardDesignEnvelopes");
    cmdEditEnvelope = Button(this, "cmdEditEnvelope", "Edit");
    cmdEditEnvelope->setToolTip("Edit the highlighted vehicle");
    cmdAddEnvelope = Button(this, "cmdAddEnvelope", "Add new envelope");
    cmdAddEnvelope->setToolTip("Add a new Design Vehicle");
    cmdDelete = Button(this, "cmdDelete", "Delete envelope");
    cmdDelete->setToolTip("Delete the highlighted envelope");
    cmdSelectAll = Button(this, "cmdSelectAll", "Select All");
    cmdSelectNone = Button(this, "cmdSelectNone", "Select None");
    cmdOK = Button(this, "cmdOK", "OK");
    cmdCancel = Button(this, "cmdCancel", "Cancel");
    auto* buttons = new QGridLayout;
    buttons->addWidget(cmdEditEnvelope, 0, 0);
    buttons->addWidget(cmdAddEnvelope, 0, 1);
    buttons->addWidget(cmdDelete, 0, 2);
    buttons->addWidget(cmdSelectAll, 1, 0);
    buttons->addWidget(cmdSelectNone, 1, 1);
    buttons->addWidget(cmdOK, 2, 1);
    buttons->addWidget(cmdCancel, 2, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lstStandardDesignEnvelopes);
    layout->addLayout(buttons);
    ReadDesignEnvelopesFile();
    connect(cmdOK, &QPushButton::clicked, this, &frmLoadRatioEnvList::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdDelete, &QPushButton::clicked, this, &frmLoadRatioEnvList::cmdDelete_Click);
    // Changes the ticks in the list only; the model learns of them on OK.
    connect(cmdSelectAll, &QPushButton::clicked, this, [this] { TickAll(lstStandardDesignEnvelopes, true); });
    connect(cmdSelectNone, &QPushButton::clicked, this, [this] { TickAll(lstStandardDesignEnvelopes, false); });
    // Works on the highlighted row, whether it is ticked or not, and so does Delete.
    connect(cmdEditEnvelope, &QPushButton::clicked, this,
            [this] { EditEnvelope(DatabaseFolder(), Highlighted(lstStandardDesignEnvelopes)); });
    // The name window gets this list as its parent and calls ReadDesignEnvelopesFile on it after
    // an addition.
    connect(cmdAddEnvelope, &QPushButton::clicked, this, [this] { ShowModeless(new frmLoadRatioEnvName(this)); });
    resize(460, 360);
}

// Builds the entries from the folder and the model's envelopes, not from the ticks now in the
// list.
void frmLoadRatioEnvList::ReadDesignEnvelopesFile()
{
    try {
        FillChecked(lstStandardDesignEnvelopes, EnvelopeListEntries(DatabaseFolder(), panel_->model.envelopes));
    } catch (const std::runtime_error& e) {
        // A failed reading leaves an empty list and not a half-filled one. The window stays open;
        // exceptions of other kinds go on to the caller.
        lstStandardDesignEnvelopes->clear();
        MsgBox("WARNING!  The design vehicle envelopes could not be listed." + std::string(vbCrLf) + e.what());
    }
}

void frmLoadRatioEnvList::cmdOK_Click()
{
    // ShowModel rewrites every box of the panel from the model, so what was typed there has to be
    // read into the model first or it would be lost.
    panel_->ReadControls();
    // Replaces the model's list as a whole: an envelope that is no longer ticked drops out.
    panel_->model.envelopes = TickedEntries(EntriesOf(lstStandardDesignEnvelopes));
    panel_->ShowModel();
    close();
}

void frmLoadRatioEnvList::cmdDelete_Click()
{
    // The list is built again only after a deletion that took place.
    if (DeleteEnvelopeEntry(DatabaseFolder(), Highlighted(lstStandardDesignEnvelopes))) ReadDesignEnvelopesFile();
}

} // namespace orvex
