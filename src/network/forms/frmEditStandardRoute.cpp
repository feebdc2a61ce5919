/*
 * Builds and runs a modal editor for the route held in gRouteHeader, with the links as free text.
 * The constructor makes the controls, Form_Load then fills them, and only after that does exec()
 * start. The dialog keeps no copy of the route: Accept passes the three texts to
 * AcceptStandardRouteEdit, whose answer decides whether the dialog closes, and Cancel calls
 * CancelStandardRouteEdit before closing.
 */
#include "network/forms/frmEditStandardRoute.h"

#include "network/route_editors.h"
#include "platform/qt/control_events.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui.h"
#include "store/job.h"
#include "platform/qt/multi_line_tab.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

namespace {
// Turns a size in twips into pixels at 15 to the pixel. The integer division drops the fraction:
// 5505 gives 367, while 1300 gives 86 and not 86.67.
constexpr int Px(int twips) { return twips / 15; }
} // namespace

frmEditStandardRoute::frmEditStandardRoute(QWidget* owner) : NoControlBoxDialog(owner)
{
    setObjectName("frmEditStandardRoute");
    setWindowTitle("Edit a Standard KV Route");
    setFixedSize(Px(5505), Px(4905));
    QFont small = font(); // the designed 8-point font, so the controls fit the designed size
    small.setPointSize(8);
    setFont(small);

    txtStndRouteName = new QLineEdit;
    txtStndRouteName->setObjectName("txtStndRouteName");
    txtStndRouteNumber = new QLineEdit;
    txtStndRouteNumber->setObjectName("txtStndRouteNumber");
    txtStndRouteNumber->setFixedWidth(Px(1300));
    // A double quote would end a field of the route files early: the boxes drop it.
    DropDoubleQuotes(txtStndRouteName);
    DropDoubleQuotes(txtStndRouteNumber);
    auto* names = new QFormLayout;
    names->addRow("Route Name:", txtStndRouteName);
    names->addRow("Route Number:", txtStndRouteNumber);

    auto* linksLabel = new QLabel("Links in Route");
    // The label's font is copied, changed and set again, because font() gives no way to alter the
    // label's own font in place.
    QFont bold = linksLabel->font();
    bold.setBold(true);
    linksLabel->setFont(bold);
    txtLinksInRoute = new QPlainTextEdit;
    NoTabCharacters(txtLinksInRoute);
    txtLinksInRoute->setObjectName("txtLinksInRoute");
    txtLinksInRoute->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtLinksInRoute->setFixedWidth(Px(1500));
    auto* linksColumn = new QVBoxLayout;
    linksColumn->addWidget(linksLabel);
    linksColumn->addWidget(txtLinksInRoute, 1);

    auto* instructions = new QGroupBox("Instructions");
    auto* instructionsLayout = new QVBoxLayout(instructions);
    instructionsLayout->setContentsMargins(4, 2, 4, 2);
    instructionsLayout->setSpacing(4);
    for (const char* text :
         {"Add, delete or ammend links as required. Each link must be entered on a separate line with a dash "
          "separating start and end node numbers. ",
          "The link naming convention shown in the list MUST be adhered to, otherwise the link will not be accepted "
          "by ORVEX.  Note that leading zeros must also be included in node numbers (if applicable).",
          "Use the button on the next form to save any changes made to the route data."}) {
        auto* label = new QLabel(text);
        label->setWordWrap(true);
        instructionsLayout->addWidget(label);
    }
    // The stretch takes the spare height below the texts, so the paragraphs stay together at the
    // top of the group.
    instructionsLayout->addStretch();

    cmdAcceptButton = new QPushButton;
    cmdAcceptButton->setObjectName("cmdAcceptButton");
    SetCaption(cmdAcceptButton, "Accept data && redisplay route");
    cmdCancel = new QPushButton("Cancel");
    cmdCancel->setObjectName("cmdCancel");
    NoDefaultButtons(this);

    auto* right = new QVBoxLayout;
    right->addWidget(instructions, 1);
    right->addWidget(cmdAcceptButton);
    right->addWidget(cmdCancel);
    auto* body = new QHBoxLayout;
    body->addLayout(linksColumn);
    body->addLayout(right, 1);
    // The controls were created without a parent. Adding the inner layouts to this one, which
    // belongs to the dialog, makes the dialog their parent, so it deletes them; a control left out
    // of the layouts would have no owner.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    body->setSpacing(6);
    layout->addLayout(names);
    layout->addLayout(body, 1);

    connect(cmdAcceptButton, &QPushButton::clicked, this, &frmEditStandardRoute::cmdAcceptButton_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEditStandardRoute::cmdCancel_Click);
}

// Must run before exec(), since the constructor leaves the boxes empty. The boxes are filled from
// the job route first, and StandardRouteEditorLoad is called after that.
void frmEditStandardRoute::Form_Load()
{
    CentreForm(this);
    txtStndRouteName->setText(ToQt(gRouteHeader.RouteName));
    txtStndRouteNumber->setText(ToQt(gRouteHeader.RouteNumber));
    txtLinksInRoute->setPlainText(ToQt(StandardRouteLinksText()));
    StandardRouteEditorLoad();
}

// Hands over the texts as typed. On false nothing here touches the boxes and done() is not
// reached, so the user can correct the entry and press the button again.
void frmEditStandardRoute::cmdAcceptButton_Click()
{
    // The editor stays open on a link the list does not hold.
    if (AcceptStandardRouteEdit(FromQt(txtStndRouteName->text()), FromQt(txtStndRouteNumber->text()),
                                FromQt(txtLinksInRoute->toPlainText())))
        done(vbOK);
}

// Also the way out for CloseBox, so both paths undo the edit alike. The cancel call comes before
// done(), while the dialog is still open.
void frmEditStandardRoute::cmdCancel_Click()
{
    CancelStandardRouteEdit();
    done(vbCancel);
}

void ShowEditStandardRoute(QWidget* owner)
{
    // The form lives on the stack of the lambda and is gone once exec() returns. Its result code
    // is not passed on, so a caller learns nothing from this call about whether the route was
    // accepted.
    ShowModal("frmEditStandardRoute", [owner] {
        frmEditStandardRoute form(owner);
        form.Form_Load();
        return form.exec();
    });
}

} // namespace orvex
