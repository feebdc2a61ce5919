// Route > Create a standard route from links, as a user goes through it in the main window.
#pragma once

#include "app/forms/frmMain.h"
#include "network/forms/frmRouteCreationOptions.h"
#include "network/forms/frmRouteCreationPanel.h"
#include "platform/scripted_ui.h"
#include "support/when_open.h"

#include <QLineEdit>
#include <QPushButton>

namespace orvex::test {

// The chooser's OK, then the panel either cancelled or building route 60 "Arlen - Corrin
// Gorge" of the demo's link 101-102, then its OK.
inline void CreateRoute60FromLinks(ScriptedUi& ui, frmMain& main, bool build = true)
{
    ui.OpenDialog("frmRouteCreationOptions").OpenDialog("frmRouteCreationPanel");
    WhenOpen<frmRouteCreationOptions>([build](frmRouteCreationOptions* chooser) {
        chooser->cmdOKbutton->click();
        WhenOpen<frmRouteCreationPanel>([build](frmRouteCreationPanel* panel) {
            if (!build) return panel->cmdCancelButton->click();
            panel->txtRouteNumber->setText("60");
            panel->txtRouteDescription->setText("Arlen - Corrin Gorge");
            panel->txtStartNode->setText("101");
            panel->txtEndNode->setText("102");
            panel->cmdAddToListButn->click();
            panel->cmdOKbutton->click();
        });
    });
    main.mnuCreateNonStdRoute_Click();
}

} // namespace orvex::test
