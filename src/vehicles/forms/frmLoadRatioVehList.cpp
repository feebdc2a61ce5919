/*
 * Builds the picker that sets which standard vehicles the load-ratio panel analyses. The
 * constructor fills the list from the database folder, with the ticks taken from the panel's
 * model. Ticks then live only in the list's rows until OK reads them back, replaces the model's
 * vehicles and has the panel redraw. Cancel just closes, so the model keeps its earlier choice.
 * Edit and Add hand over to the design-vehicle editor and close this window; a new picker is
 * created when the editor reports that it has closed.
 */
#include "vehicles/forms/frmLoadRatioVehList.h"

#include "platform/qt/qt_platform.h"
#include "platform/ui.h"
#include "store/helpers.h"
#include "store/structure.h"
#include "vehicles/forms/frmDesignVehicle.h"
#include "vehicles/forms/frmLoadRatioPanel.h"
#include "vehicles/forms/load_ratio_form_helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

using namespace load_ratio_forms;

frmLoadRatioVehList::frmLoadRatioVehList(frmLoadRatioPanel* panel) : QWidget(panel, kToolWindow), panel_(panel)
{
    setObjectName("frmLoadRatioVehList");
    setWindowTitle("Standard vehicles with preset defaults");
    QLabel* label =
        Label(this, "Tick the vehicle(s) you want to include in the analysis or highlight one if you wish to edit it.");
    lstStandardDesignVehicles = Named(new QListWidget(this), "lstStandardDesignVehicles");
    cmdEditVehicle = Button(this, "cmdEditVehicle", "Edit");
    cmdEditVehicle->setToolTip("Edit the highlighted vehicle");
    cmdAddVehicle = Button(this, "cmdAddVehicle", "Add a new design vehicle");
    cmdAddVehicle->setToolTip("Add a new Design Vehicle");
    cmdSelectNone = Button(this, "cmdSelectNone", "Deselect all vehicles");
    cmdOK = Button(this, "cmdOK", "OK");
    cmdCancel = Button(this, "cmdCancel", "Cancel");
    auto* buttons = new QGridLayout;
    buttons->addWidget(cmdEditVehicle, 0, 0);
    buttons->addWidget(cmdAddVehicle, 0, 1);
    buttons->addWidget(cmdSelectNone, 0, 2);
    buttons->addWidget(cmdOK, 1, 1);
    buttons->addWidget(cmdCancel, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lstStandardDesignVehicles);
    layout->addLayout(buttons);

    // The entries are gathered before the list is touched, so a runtime_error leaves it empty; the
    // message is shown and the window still opens with its buttons connected.
    try {
        FillChecked(lstStandardDesignVehicles, VehiclePickerEntries(DatabaseFolder(), panel_->model.vehicles));
    } catch (const std::runtime_error& e) {
        MsgBox("WARNING!  The design vehicles could not be listed." + std::string(vbCrLf) + e.what());
    }
    connect(cmdOK, &QPushButton::clicked, this, &frmLoadRatioVehList::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdSelectNone, &QPushButton::clicked, this, [this] { TickAll(lstStandardDesignVehicles, false); });
    // The picker unloads whenever it opens the design-vehicle editor, which shows it again
    // (reading the library afresh) when it closes.
    const auto openEditor = [this](bool add) {
        if (add) PrepareDesignVehicleAdd();
        else PrepareDesignVehicleEdit(Highlighted(lstStandardDesignVehicles));
        // A local copy, because the picker may be deleted once closed: the reopening lambda must
        // not reach through this. With the panel as context, the connection outlives the picker
        // and ends with the panel.
        frmLoadRatioPanel* panel = panel_;
        frmDesignVehicle* editor = ShowDesignVehicleEditorForPicker(panel, gDesignVehName);
        connect(editor, &frmDesignVehicle::ClosedAfterPickerOpening, panel,
                [panel] { ShowModeless(new frmLoadRatioVehList(panel)); });
        // Ticks not confirmed with OK are lost here, as the next picker starts from the model
        // again.
        close();
    };
    connect(cmdEditVehicle, &QPushButton::clicked, this, [openEditor] { openEditor(false); });
    connect(cmdAddVehicle, &QPushButton::clicked, this, [openEditor] { openEditor(true); });
    resize(460, 360);
}

void frmLoadRatioVehList::cmdOK_Click()
{
    // Comes first because ShowModel writes the model over the controls: entries typed in the panel
    // but not yet in the model would be lost.
    panel_->ReadControls();
    panel_->model.vehicles = TickedEntries(EntriesOf(lstStandardDesignVehicles));
    panel_->ShowModel();
    close();
}

} // namespace orvex
