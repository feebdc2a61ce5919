/*
 * Builds a modal help dialog from a heading, a table of codes and an OK button, all laid out in
 * one column.
 */
#include "structures/forms/frmSpanNoteHelp.h"

#include "platform/qt/control_events.h"
#include "platform/ui.h"
#include "structures/forms/structure_widgets.h"
#include "structures/structure_dialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

frmSpanNoteHelp::frmSpanNoteHelp(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("frmSpanNoteHelp");
    setWindowTitle(kSpanNoteHelpCaption);
    SetWindowColour(this, QColor(255, 255, 192)); // pale yellow
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HelpHeading(kSpanNoteHelpHeading));
    // One label for each table entry, in table order, so a code added to kSpanNoteCodes appears
    // here without a change to this dialog.
    for (const HelpCode& code : kSpanNoteCodes) layout->addWidget(HelpCodeLabel(code));
    cmdOK = AddHelpOkButton(this, layout);
}

int frmSpanNoteHelp::ShowDialog() { return ShowStructureDialog<frmSpanNoteHelp>("frmSpanNoteHelp"); }

} // namespace orvex
