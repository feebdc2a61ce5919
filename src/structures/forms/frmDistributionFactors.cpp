/*
 * Shows the distribution factors in a grid inside a modal dialog and hands the edited grid back
 * for storing when OK is pressed. The constructor fills the grid from a GridModel and
 * cmdOK_Click() reads it back into one, so both ends work on the same rows and columns. Cancel
 * rejects the dialog without reading the grid.
 */
#include "structures/forms/frmDistributionFactors.h"

#include "platform/qt/flex_grid.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui.h"
#include "structures/forms/structure_widgets.h"
#include "structures/structure_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

frmDistributionFactors::frmDistributionFactors(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("frmDistributionFactors");
    setWindowTitle(ToQt(DistributionFactorsCaption()));
    SetWindowColour(this, QColor(0, 192, 192)); // blue-green

    auto* layout = new QVBoxLayout(this);
    lblNote = new QLabel(kDistributionFactorsNote);
    lblNote->setObjectName("lblNote");
    lblNote->setWordWrap(true);
    layout->addWidget(lblNote);
    grdDistnFactors = new FlexGrid(this);
    grdDistnFactors->setObjectName("grdDistnFactors");
    grdDistnFactors->SetFixedRows(1);
    grdDistnFactors->SetFixedCols(0);
    GridModel cells;
    FillDistributionFactorGrid(cells);
    ShowGridModel(cells, grdDistnFactors, true);
    const int widths[] = {1540, 1200, 1000, 1000, 1000};
    // Widths are in twips, 15 to a pixel, and integer division drops the rest: 1540 becomes 102
    // pixels.
    for (int c = 0; c < 5; ++c) grdDistnFactors->SetColWidth(c, widths[c] / 15);
    grdDistnFactors->SetRowHeight(0, 450 / 15);
    // The least width is 5740 / 15 + 24 = 406 pixels. The height allows for 15 rows as high as row
    // 1, so it is worked out after the grid has been filled.
    grdDistnFactors->setMinimumSize((1540 + 1200 + 3000) / 15 + 24, 15 * grdDistnFactors->RowHeight(1) + 30);
    layout->addWidget(grdDistnFactors);
    txtDistnFactor = new QLineEdit(this);
    txtDistnFactor->setObjectName("txtDistnFactor");
    txtDistnFactor->hide();
    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton("OK");
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton("Cancel");
    cmdCancel->setObjectName("cmdCancel");
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

int frmDistributionFactors::ShowDialog()
{
    return ShowStructureDialog<frmDistributionFactors>("frmDistributionFactors");
}

// The dialog closes when StoreDistributionFactors() returns true; otherwise the grid stays on show
// with the user's entries.
void frmDistributionFactors::cmdOK_Click()
{
    GridModel cells;
    ReadGridModel(grdDistnFactors, cells);
    // A negative factor is stored and warned of; the dialog then stays open.
    if (StoreDistributionFactors(cells)) accept();
}

} // namespace orvex
