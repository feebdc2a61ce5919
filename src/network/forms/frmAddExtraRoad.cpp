/*
 * Edits the two extra-road texts of the route header in one dialog that is created once and
 * reused, either modal or modeless. Typed keys and pasted text are filtered on their way into the
 * boxes. Whenever the window becomes active both boxes are refilled from gRouteHeader, so the
 * header and not the dialog holds the lasting text. OK passes both texts to AcceptExtraRoads and
 * puts the string it returns on the job form, while Cancel just closes.
 */
#include "network/forms/frmAddExtraRoad.h"

#include "network/route_editors.h"
#include "platform/qt/control_events.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui.h"
#include "store/form_hooks.h"
#include "store/job.h"
#include "platform/qt/window_opener.h"
#include "platform/qt/multi_line_tab.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>

namespace orvex {

ExtraRoadBox::ExtraRoadBox(const char* name)
{
    setObjectName(name);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NoTabCharacters(this);
    // The key arrives by reference and is overwritten with the filter's answer, so the filter can
    // replace a key as well as let it through.
    OnKeyPress(this, [](int& keyAscii) { keyAscii = ExtraRoadKey(keyAscii); });
}

// Replaces the base class handling entirely: content without text inserts nothing, and formatting
// is dropped because only plain text is inserted.
void ExtraRoadBox::insertFromMimeData(const QMimeData* source)
{
    // Pasted text goes through the key filter too: no line break or refused character.
    if (source && source->hasText()) insertPlainText(ToQt(FilterExtraRoadText(FromQt(source->text()))));
}

frmAddExtraRoad::frmAddExtraRoad(QWidget* owner) : NoControlBoxDialog(owner)
{
    setObjectName("frmAddExtraRoad");
    setWindowTitle("Add extra roads at beginning & end of route");
    setFixedSize(420, 300);

    auto* note = new QLabel("Extra roads can be added at the beginning and at the end of the route.  Structures on "
                            "these roads are not analysed: the roads are included for documentation purposes only.  "
                            "Mark council roads with the suffix (C).");
    note->setObjectName("Label1");
    note->setWordWrap(true);
    txtBeginingOfRoute = new ExtraRoadBox("txtBeginingOfRoute");
    txtEndOfRoute = new ExtraRoadBox("txtEndOfRoute");
    cmdAddExtraRoadOK = new QPushButton("OK");
    cmdAddExtraRoadOK->setObjectName("cmdAddExtraRoadOK");
    cmdAddExtraRoadCancel = new QPushButton("Cancel");
    cmdAddExtraRoadCancel->setObjectName("cmdAddExtraRoadCancel");
    NoDefaultButtons(this);

    // Widgets created above without a parent become children of this dialog through its layout,
    // and are then deleted with it.
    auto* layout = new QGridLayout(this);
    layout->addWidget(note, 0, 0, 1, 2);
    layout->addWidget(new QLabel("Beginning of route:"), 1, 0, Qt::AlignTop);
    layout->addWidget(txtBeginingOfRoute, 1, 1);
    layout->addWidget(new QLabel("End of route:"), 2, 0, Qt::AlignTop);
    layout->addWidget(txtEndOfRoute, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAddExtraRoadOK);
    buttons->addWidget(cmdAddExtraRoadCancel);
    layout->addLayout(buttons, 3, 0, 1, 2);

    connect(cmdAddExtraRoadOK, &QPushButton::clicked, this, &frmAddExtraRoad::cmdAddExtraRoadOK_Click);
    connect(cmdAddExtraRoadCancel, &QPushButton::clicked, this, &frmAddExtraRoad::cmdAddExtraRoadCancel_Click);
    Form_Activate();
}

void frmAddExtraRoad::Form_Activate()
{
    txtBeginingOfRoute->setPlainText(ToQt(gRouteHeader.ExtraRoadStart));
    txtEndOfRoute->setPlainText(ToQt(gRouteHeader.ExtraRoadEnd));
}

bool frmAddExtraRoad::event(QEvent* event)
{
    // Activation also happens on returning from another window, not just on opening. The event
    // still goes on to the base class afterwards.
    if (event->type() == QEvent::WindowActivate) Form_Activate();
    return NoControlBoxDialog::event(event);
}

void frmAddExtraRoad::cmdAddExtraRoadOK_Click()
{
    const std::string shown =
        AcceptExtraRoads(FromQt(txtBeginingOfRoute->toPlainText()), FromQt(txtEndOfRoute->toPlainText()));
    // Shows the returned string rather than the typed texts, so the job form displays what was
    // accepted.
    JobEntryForm().SetExtraRoadsText(shown);
    done(vbOK);
}

void frmAddExtraRoad::cmdAddExtraRoadCancel_Click() { done(vbCancel); }

frmAddExtraRoad* ExtraRoadForm(QWidget* owner)
{
    // The pointer turns null if the dialog is destroyed, for instance along with its owner, and
    // the next call builds a new one. While the dialog lives, a different owner passed in has no
    // effect.
    static QPointer<frmAddExtraRoad> form;
    if (!form) form = new frmAddExtraRoad(owner);
    return form;
}

void ShowExtraRoads(QWidget* owner, bool modal)
{
    frmAddExtraRoad* form = ExtraRoadForm(owner);
    if (modal) {
        ShowModal("frmAddExtraRoad", [form] {
            // The form may already be open modeless, and Qt applies a change of modality only when
            // a window is next shown, so it is hidden first.
            form->hide();
            form->setModal(true);
            CentreForm(form);
            return form->exec();
        });
        return;
    }
    // The same form may last have run modal, so the flag is reset each time.
    form->setModal(false);
    // A form already on screen stays where the user put it.
    if (!form->isVisible()) CentreForm(form);
    BringToFront(form);
}

} // namespace orvex
