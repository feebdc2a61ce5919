/*
 * Runs the panel where a route is typed link by link, with panel_ holding the data and rules and
 * the widgets showing them. A button press first copies the boxes into panel_ with TakeBoxes, then
 * calls panel_, and after an addition ShowBoxes brings the result back. The list flows one way,
 * from panel_ to the widget. OK closes the panel only if panel_ agrees, and the caller gets a
 * plain yes or no.
 */
#include "network/forms/frmRouteCreationPanel.h"

#include "platform/qt/control_events.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

namespace {

// A two pixel rule between sections. It is created without a parent; the layout it is added to
// gives it to the dialog.
QFrame* GreyLine()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(2);
    line->setStyleSheet("background-color: rgb(128, 128, 128); border: none;");
    return line;
}

} // namespace

frmRouteCreationPanel::frmRouteCreationPanel(QWidget* owner) : NoControlBoxDialog(owner)
{
    setObjectName("frmRouteCreationPanel");
    setWindowTitle(" Create new route from Links");
    // The designed size in twips at 15 to the pixel: 265 by 400.
    setFixedSize(3975 / 15, 6000 / 15);
    QFont small = font(); // the designed 8-point font, so the controls fit the designed size
    small.setPointSize(8);
    setFont(small);
    SetBackColor(this, kTeal);
    // The palette is copied after SetBackColor has run and only one colour is changed, so the rest
    // stays as that call left it. WindowText colours the labels; line edits and the list draw with
    // the Text role and do not turn white.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);

    const auto edit = [](const char* name) {
        auto* box = new QLineEdit;
        box->setObjectName(name);
        return box;
    };
    txtRouteNumber = edit("txtRouteNumber");
    txtRouteDescription = edit("txtRouteDescription");
    txtStartNode = edit("txtStartNode");
    txtEndNode = edit("txtEndNode");
    txtRouteNumber->setFixedWidth(80);
    for (QLineEdit* node : {txtStartNode, txtEndNode}) node->setFixedWidth(60);
    // A double quote would end a field of the route files early: the boxes drop it.
    for (QLineEdit* box : {txtRouteNumber, txtRouteDescription})
        OnKeyPress(box, [](int& keyAscii) {
            if (keyAscii == '"') keyAscii = 0;
        });
    cmdAddToListButn = new QPushButton("Add to List");
    cmdAddToListButn->setObjectName("cmdAddToListButn");
    lstLinksInRoute = new QListWidget;
    lstLinksInRoute->setObjectName("lstLinksInRoute");
    // The list is for display: disabled, it takes no clicks or keys, while ShowBoxes can still
    // fill it from code.
    lstLinksInRoute->setEnabled(false);
    cmdOKbutton = new QPushButton("OK");
    cmdOKbutton->setObjectName("cmdOKbutton");
    cmdCancelButton = new QPushButton("Cancel");
    cmdCancelButton->setObjectName("cmdCancelButton");
    NoDefaultButtons(this);

    const auto wrapped = [](const char* name, const char* text) {
        auto* label = new QLabel(text);
        label->setObjectName(name);
        label->setWordWrap(true);
        return label;
    };
    auto* names = new QFormLayout;
    names->addRow("Route Number:", txtRouteNumber);
    names->addRow("Description:", txtRouteDescription);
    auto* nodes = new QFormLayout;
    nodes->addRow("Start Node", txtStartNode);
    nodes->addRow("End Node", txtEndNode);
    auto* nodeRow = new QHBoxLayout;
    nodeRow->addLayout(nodes);
    // Aligned to the bottom, the button keeps its own height and sits level with the End Node box
    // instead of filling both rows.
    nodeRow->addWidget(cmdAddToListButn, 0, Qt::AlignBottom);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOKbutton);
    buttons->addWidget(cmdCancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addWidget(GreyLine());
    layout->addWidget(wrapped("Label1", "Enter start and end node numbers for each link into the appropriate field.  "
                                        "Click 'Add to List' after each End Node number has been entered."));
    layout->addLayout(nodeRow);
    layout->addWidget(GreyLine());
    // The only row with a stretch factor, so the list takes the height the other rows leave over.
    layout->addWidget(lstLinksInRoute, 1);
    layout->addWidget(wrapped("Label6", "Click OK to display the full route (after all links have been entered using "
                                        "the 'Add to List' button above)"));
    layout->addLayout(buttons);

    connect(cmdAddToListButn, &QPushButton::clicked, this, &frmRouteCreationPanel::cmdAddToListButn_Click);
    connect(cmdOKbutton, &QPushButton::clicked, this, &frmRouteCreationPanel::cmdOKbutton_Click);
    connect(cmdCancelButton, &QPushButton::clicked, this, &frmRouteCreationPanel::cmdCancelButton_Click);
}

// Prepares panel_ alone. ShowBoxes is not called, so the widgets stay as the constructor made
// them.
void frmRouteCreationPanel::Form_Load() { panel_.Load(); }

// Must run before each call that works on the typed texts, since panel_ does not see the widgets.
// The list is not copied, because panel_ already holds it.
void frmRouteCreationPanel::TakeBoxes()
{
    panel_.txtRouteNumber = FromQt(txtRouteNumber->text());
    panel_.txtRouteDescription = FromQt(txtRouteDescription->text());
    panel_.txtStartNode = FromQt(txtStartNode->text());
    panel_.txtEndNode = FromQt(txtEndNode->text());
}

// Writes back the node boxes and the list only; a change panel_ made to the route number or
// description would not show. The list is rebuilt whole, so it has to be cleared first: going from
// 2 links to 3 would otherwise show 5 lines.
void frmRouteCreationPanel::ShowBoxes()
{
    txtStartNode->setText(ToQt(panel_.txtStartNode));
    txtEndNode->setText(ToQt(panel_.txtEndNode));
    lstLinksInRoute->clear();
    for (const std::string& line : panel_.lstLinksInRoute) lstLinksInRoute->addItem(ToQt(line));
}

void frmRouteCreationPanel::cmdAddToListButn_Click()
{
    TakeBoxes();
    panel_.AddToList();
    ShowBoxes();
    // The focus goes to End Node whether or not a link was added.
    txtEndNode->setFocus();
}

// When Ok() returns false the panel stays open and the boxes keep what was typed, as ShowBoxes is
// not called. The node boxes are handed over as well, even if their link was not added to the
// list.
void frmRouteCreationPanel::cmdOKbutton_Click()
{
    TakeBoxes();
    if (panel_.Ok()) done(vbOK);
}

// Tells panel_ nothing: it is a member of the dialog and goes away with it.
void frmRouteCreationPanel::cmdCancelButton_Click() { done(vbCancel); }

bool ShowRouteCreationPanel(QWidget* owner)
{
    // The form and its panel_ are destroyed before ShowModal's result is compared, so a caller
    // cannot read the links from the dialog afterwards. Any result other than vbOK gives false.
    return ShowModal("frmRouteCreationPanel", [owner] {
               frmRouteCreationPanel form(owner);
               form.Form_Load();
               return form.exec();
           }) == vbOK;
}

} // namespace orvex
