/*
 * Sets up the legal vehicle editor on top of the shared vehicle editor form and opens it modal.
 * The constructor hands the base form the library, the control names and the captions, then binds
 * this class's own names to the controls the base holds. The opener must set gNewLegalVehicle
 * before the editor is built, because the constructor passes that flag to Open.
 */
#include "vehicles/forms/frmLegalVehicle.h"

#include "platform/ui.h"
#include "store/structure.h"

namespace orvex {

frmLegalVehicle::frmLegalVehicle(QWidget* parent)
    : VehicleEditorForm(VehicleLibrary::Legal,
                        {"frmLegalVehicle", "Legal Vehicle:  Data entry/edit form", "txtLegalVehName",
                         "Vehicle Name:", "txtLegalVehDescription", "Description:", "txtNumberOfAxles",
                         "No. of Axles:", "cboLegalVehList", "grdLegalVehdata", "cmdClearVehData", "cmdSaveVehData",
                         "Save Vehicle to Database"},
                        parent),
      txtLegalVehName(nameBox_), txtLegalVehDescription(descriptionBox_), txtNumberOfAxles(axlesBox_),
      lblSelectFromDatabse(listLabel_), cboLegalVehList(list_), grdLegalVehdata(grid_), txtDummyAxleDataCell(cellBox_),
      cmdClearVehData(clearButton_), cmdSaveVehData(saveButton_), cmdCancel(closeButton_), cmdHelp(helpButton_)
{
    // An ordinary window the user may size, placed by the system.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    Open(gNewLegalVehicle, "");
    // The hint is taken after Open, so it reflects the controls as Open left them.
    resize(sizeHint());
}

void ShowLegalVehicleEditor(QWidget* parent, bool newVehicle)
{
    gNewLegalVehicle = newVehicle;
    // The editor is built inside the callback and destroyed when exec returns.
    ShowModal("frmLegalVehicle", [parent] {
        frmLegalVehicle editor(parent);
        return editor.exec();
    });
}

} // namespace orvex
