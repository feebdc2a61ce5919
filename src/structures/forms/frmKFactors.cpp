/*
 * Shows a two-column grid of span groups and K-factors in a modeless window and stores the grid
 * when OK is pressed. Open() keeps at most one such window. Closing deletes the window, so the
 * next Open() fills a new grid through FillKFactorGrid() and entries that were not stored are
 * gone.
 */
#include "structures/forms/frmKFactors.h"

#include "platform/qt/cell_editor.h"
#include "platform/qt/control_events.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/main_shell.h"
#include "store/helpers.h"
#include "structures/forms/structure_widgets.h"
#include "structures/structure_dialogs.h"
#include "platform/qt/window_opener.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvex {

frmKFactors::frmKFactors(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("frmKFactors");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kKFactorsCaption);
    SetWindowColour(this, QColor(0, 128, 128)); // teal

    auto* layout = new QVBoxLayout(this);
    grdK = new FlexGrid(this);
    grdK->setObjectName("grdK");
    grdK->SetFixedRows(1);
    grdK->SetFixedCols(0);
    GridModel cells;
    FillKFactorGrid(cells);
    ShowGridModel(cells, grdK, false);
    // 1700 twips, or the heading's width where the font needs more.
    grdK->SetColWidth(0, std::max(1700 / 15, grdK->fontMetrics().horizontalAdvance("Span Group Number") + 12));
    grdK->SetColWidth(1, 1200 / 15);
    for (int c = 0; c < 2; ++c)
        if (QTableWidgetItem* heading = grdK->item(0, c)) heading->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    grdK->setMinimumWidth(grdK->ColWidth(0) + grdK->ColWidth(1) + 24);
    layout->addWidget(grdK);
    // One hidden box serves as editor for the cells: a key typed in the grid goes to
    // StartGridEdit() with this box, and keys typed in the box go to GridEditKeyPress().
    txt = new QLineEdit(this);
    txt->setObjectName("txt");
    txt->setFrame(false);
    txt->hide();
    auto* buttons = new QHBoxLayout;
    cmdHelp = new QPushButton("Help");
    cmdHelp->setObjectName("cmdHelp");
    cmdOK = new QPushButton("OK");
    cmdOK->setObjectName("cmdOK");
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdOK);
    layout->addLayout(buttons);

    OnKeyPress(grdK, [this](int& keyAscii) { StartGridEdit(keyAscii, txt, grdK); });
    OnKeyPress(txt, [this](int& keyAscii) { GridEditKeyPress(keyAscii, txt, grdK); });
    OnGotFocus(txt, [] { SelectActiveText(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpFile(kStructureHelpPage); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

// The QPointer turns null when the window is deleted on closing, so a later call builds a new one;
// a plain pointer would be left dangling. Centring is for a new window, and one already open keeps
// its place.
frmKFactors* frmKFactors::Open()
{
    static QPointer<frmKFactors> open;
    if (!open) {
        open = new frmKFactors(ShellOwner());
        CentreForm(open);
    }
    BringToFront(open);
    return open;
}

void frmKFactors::cmdOK_Click()
{
    // A cell still being edited must reach the grid before ReadGridModel(). If it cannot be
    // committed, nothing is stored and the window stays open.
    if (!CommitGridEdits(this)) return;
    GridModel cells;
    ReadGridModel(grdK, cells);
    StoreKFactors(cells);
    close();
}

} // namespace orvex
