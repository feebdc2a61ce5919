/*
 * Runs the link builder's window as a shell around the LinkBuilder functions. A typical button
 * handler copies the widgets into a LinkBuilderBoxes, lets one function work on that copy, and
 * writes the result back with Show. A link picked in the link list comes in by another way,
 * through TakeLink and FillFromLinkList, with the change signals left on. The window registers
 * itself as the link list's receiver when it is built and withdraws when it is destroyed. Closing
 * empties the boxes and clears loaded_, so the next showing runs Form_Load again.
 */
#include "network/forms/frmBuildLink.h"

#include "network/forms/frmSelectKVL.h"
#include "platform/qt/control_events.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/main_shell.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_opener.h"
#include "platform/ui.h"
#include "store/helpers.h"
#include "store/job.h"
#include "platform/qt/multi_line_tab.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace orvex {

namespace {
// Writes only a real change, because setText moves the cursor to the end and drops the undo
// history even when the text stays the same.
void SetIfDifferent(QLineEdit* box, const std::string& text)
{
    const QString wanted = ToQt(text);
    if (box->text() != wanted) box->setText(wanted);
}
} // namespace

frmBuildLink::frmBuildLink()
{
    setObjectName("frmBuildLink");
    setWindowTitle("Create/Edit a Link");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto makeBox = [this](QLineEdit*& box, const char* name) {
        box = new QLineEdit(this);
        box->setObjectName(name);
    };
    makeBox(txtFullName, "txtFullName");
    makeBox(txtAbbrev, "txtAbbrev");
    makeBox(txtStartNode, "txtStartNode");
    makeBox(txtEndNode, "txtEndNode");
    // The name boxes drop the double quote, which no record field may hold.
    DropDoubleQuotes(txtFullName);
    DropDoubleQuotes(txtAbbrev);
    txtPlans = new QPlainTextEdit(this);
    NoTabCharacters(txtPlans);
    txtPlans->setObjectName("txtPlans");
    txtPlans->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtPlans->setLineWrapMode(QPlainTextEdit::NoWrap);
    lstPlans = new QListWidget(this);
    lstPlans->setObjectName("lstPlans");
    lstPlans->hide();

    auto makeButton = [this](QPushButton*& button, const char* name, const char* caption) {
        button = new QPushButton(this);
        button->setObjectName(name);
        SetCaption(button, caption);
    };
    makeButton(cmdGetLinkData, "cmdGetLinkData", "Get link data");
    makeButton(cmdSelectLink, "cmdSelectLink", "Select link from Database");
    makeButton(cmdClearLinkData, "cmdClearLinkData", "Clear current Link data");
    makeButton(cmdClearNumbers, "cmdClearNumbers", "Clear Numbers");
    makeButton(cmdSaveLink, "cmdSaveLink", "Save link to Database");
    makeButton(cmdHelp, "cmdHelp", "Help");
    makeButton(cmdClose, "cmdClose", "Close");
    // Starts disabled; from then on its state comes from the boxes, through the end-node handler
    // below and Show.
    cmdGetLinkData->setEnabled(false);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel("Full Link Name:", this), 0, 0);
    fields->addWidget(txtFullName, 0, 1, 1, 3);
    fields->addWidget(new QLabel("Abbrev. Name:", this), 1, 0);
    fields->addWidget(txtAbbrev, 1, 1, 1, 3);
    fields->addWidget(new QLabel("Start Node No:", this), 2, 0);
    fields->addWidget(txtStartNode, 2, 1);
    fields->addWidget(new QLabel("End Node No:", this), 2, 2);
    fields->addWidget(txtEndNode, 2, 3);

    auto* plans = new QVBoxLayout;
    plans->addWidget(new QLabel("Structure Numbers", this));
    plans->addWidget(txtPlans);
    plans->addWidget(lstPlans);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {cmdGetLinkData, cmdSelectLink, cmdClearLinkData, cmdClearNumbers, cmdSaveLink})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* helpClose = new QHBoxLayout;
    helpClose->addWidget(cmdHelp);
    helpClose->addWidget(cmdClose);
    buttons->addLayout(helpClose);
    auto* lower = new QHBoxLayout;
    lower->addLayout(plans, 1);
    lower->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(lower, 1);
    // Works out at 426 by 337 pixels.
    resize(6390 / 15, 5055 / 15);

    // Only the button's state is taken back from the copy. Other changes made to it are dropped,
    // so the text being typed is not overwritten. The signal also comes when FillFromLinkList sets
    // the box, but not from Show, which blocks it.
    connect(txtEndNode, &QLineEdit::textChanged, this, [this] {
        LinkBuilderBoxes boxes = Boxes();
        LinkBuilderEndNodeChanged(boxes);
        cmdGetLinkData->setEnabled(boxes.cmdGetLinkDataEnabled);
    });
    // toPlainText returns a copy, so the replacement leaves the box itself alone: "101\n102" is
    // passed on as "101\r\n102".
    connect(txtPlans, &QPlainTextEdit::textChanged, this,
            [this] { LinkBuilderPlansChanged(FromQt(txtPlans->toPlainText().replace("\n", "\r\n"))); });
    // Lets eventFilter see the focus leave the full name box.
    txtFullName->installEventFilter(this);
    connect(cmdGetLinkData, &QPushButton::clicked, this, [this] { cmdGetLinkData_Click(); });
    connect(cmdSelectLink, &QPushButton::clicked, this, [this] { cmdSelectLink_Click(); });
    connect(cmdClearLinkData, &QPushButton::clicked, this, [this] { cmdClearLinkData_Click(); });
    connect(cmdClearNumbers, &QPushButton::clicked, this, [this] { cmdClearNumbers_Click(); });
    connect(cmdSaveLink, &QPushButton::clicked, this, [this] { cmdSaveLink_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpFile("Links.htm"); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // The link list hands its pick in link-editor mode to this window.
    RegisterLinkBuilder(this);
}

// The form is registered under its name only while the shell has none, so repeated calls give the
// same window as long as the shell keeps it. The cast gives nullptr if another kind of form holds
// the name.
frmBuildLink* frmBuildLink::Instance()
{
    MainShell* main = Shell();
    if (!main) return nullptr;
    const QString name = "frmBuildLink";
    if (!main->Form(name))
        main->RegisterForm(
            name, [] { return new frmBuildLink(); }, false);
    return qobject_cast<frmBuildLink*>(main->Form(name));
}

void frmBuildLink::Open()
{
    // Opened again while open (the divider's "Edit Existing Link" brings the builder up):
    // it gives the focus back to the window it was last brought up from.
    BringToFront(Instance());
}

// Withdraws the pointer given in the constructor, so that the link list is not left with a
// destroyed window.
frmBuildLink::~frmBuildLink() { RegisterLinkBuilder(nullptr); }

// Starts from empty boxes rather than from Boxes(), so nothing now on the window is mixed into the
// chosen link.
void frmBuildLink::TakeLink()
{
    LinkBuilderBoxes boxes;
    LinkBuilderTakeLink(boxes);
    FillFromLinkList(boxes.txtAbbrev, boxes.txtEndNode, boxes.txtFullName, boxes.txtStartNode, boxes.txtPlans);
}

// Show events can come more than once per opening, for example after a restore, so loaded_ limits
// the load to the first. It is set before the call so that a nested show event cannot load twice.
void frmBuildLink::showEvent(QShowEvent* event)
{
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QWidget::showEvent(event);
}

void frmBuildLink::Form_Load()
{
    LinkBuilderBoxes boxes = Boxes();
    LinkBuilderLoad(boxes);
    CentreForm(this);
}

// Takes a snapshot of the window. Changing it has no effect on the widgets until it is passed to
// Show.
LinkBuilderBoxes frmBuildLink::Boxes() const
{
    LinkBuilderBoxes boxes;
    boxes.txtFullName = FromQt(txtFullName->text());
    boxes.txtAbbrev = FromQt(txtAbbrev->text());
    boxes.txtStartNode = FromQt(txtStartNode->text());
    boxes.txtEndNode = FromQt(txtEndNode->text());
    // The box holds its lines with CR LF, as the stored text and the comparison expect.
    boxes.txtPlans = FromQt(txtPlans->toPlainText().replace("\n", "\r\n"));
    boxes.cmdGetLinkDataEnabled = cmdGetLinkData->isEnabled();
    return boxes;
}

// The counterpart of Boxes. Widgets whose text already matches are left untouched, which keeps
// their cursor and undo history.
void frmBuildLink::Show(const LinkBuilderBoxes& boxes)
{
    // The handlers have already counted their own changes of the boxes.
    const QSignalBlocker blockEnd(txtEndNode);
    const QSignalBlocker blockPlans(txtPlans);
    SetIfDifferent(txtFullName, boxes.txtFullName);
    SetIfDifferent(txtAbbrev, boxes.txtAbbrev);
    SetIfDifferent(txtStartNode, boxes.txtStartNode);
    SetIfDifferent(txtEndNode, boxes.txtEndNode);
    const QString plans = ToQt(boxes.txtPlans);
    // Compared in CR LF form, as the copy holds it; against the box's own "\n" text, a list of
    // several lines would look changed each time.
    if (txtPlans->toPlainText().replace("\n", "\r\n") != plans) txtPlans->setPlainText(plans);
    // Set explicitly, since the blocked end-node signal cannot do it.
    cmdGetLinkData->setEnabled(boxes.cmdGetLinkDataEnabled);
}

// Signals are not blocked here, so the change handlers run as if the user had typed. When the end
// node changes, its handler sees the new abbreviated name but still the previous full name and
// start node.
void frmBuildLink::FillFromLinkList(const std::string& abbrevName, const std::string& endNode,
                                    const std::string& fullName, const std::string& startNode,
                                    const std::string& plansText)
{
    txtAbbrev->setText(ToQt(abbrevName));
    txtEndNode->setText(ToQt(endNode));
    txtFullName->setText(ToQt(fullName));
    txtStartNode->setText(ToQt(startNode));
    lstPlans->clear();
    txtPlans->setPlainText(ToQt(plansText));
}

// Acts on the full name box whatever the reason for the focus change, then passes the event on so
// the box still handles its own focus loss.
bool frmBuildLink::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtFullName && event->type() == QEvent::FocusOut) {
        LinkBuilderBoxes boxes = Boxes();
        LinkBuilderFullNameLostFocus(boxes);
        Show(boxes);
    }
    return QWidget::eventFilter(watched, event);
}

void frmBuildLink::cmdGetLinkData_Click()
{
    LinkBuilderBoxes boxes = Boxes();
    LinkBuilderGetLinkData(boxes);
    Show(boxes);
}

// The mode flag is set before the list opens, because it directs the pick to this window.
void frmBuildLink::cmdSelectLink_Click()
{
    gLinkEditorMode = true;
    frmSelectKVL& list = LinkListForm(ShellOwner());
    list.cmdKVLDBDelete->hide();
    list.cmdKVLDBOK->show();
    ShowLinkList(this);
    // Read only after ShowLinkList returns. A copy taken earlier would make Show put the old texts
    // back over a link taken meanwhile.
    LinkBuilderBoxes boxes = Boxes();
    LinkBuilderLinkSelected(boxes);
    Show(boxes);
}

void frmBuildLink::cmdClearLinkData_Click()
{
    LinkBuilderBoxes boxes = Boxes();
    LinkBuilderClearLinkData(boxes);
    Show(boxes);
}

void frmBuildLink::cmdClearNumbers_Click()
{
    LinkBuilderBoxes boxes = Boxes();
    LinkBuilderClearNumbers(boxes);
    Show(boxes);
}

void frmBuildLink::cmdSaveLink_Click()
{
    BusyCursor busy;
    LinkBuilderBoxes boxes = Boxes();
    LinkBuilderSaveLink(boxes);
    Show(boxes);
}

// The boxes are shown before the decision is acted on, so changes made by LinkBuilderClose are
// visible if the window stays open. close() runs closeEvent before it returns, so the flag needs
// to be set only around that call.
void frmBuildLink::cmdClose_Click()
{
    LinkBuilderBoxes boxes = Boxes();
    const bool unload = LinkBuilderClose(boxes);
    Show(boxes);
    if (!unload) return;
    closingByButton_ = true;
    close();
    closingByButton_ = false;
}

void frmBuildLink::closeEvent(QCloseEvent* event)
{
    // The close box unloads without a question.
    if (!closingByButton_) LinkBuilderClosedByBox();
    // Unloaded: the next opening starts with empty boxes.
    Show(LinkBuilderBoxes{});
    // Makes showEvent run Form_Load at the next showing.
    loaded_ = false;
    event->accept();
}

} // namespace orvex
