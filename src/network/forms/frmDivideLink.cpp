/*
 * Divides an existing link into two at a new node. Leaving the From or To box checks the pair of
 * nodes, loads their link into gRouteLinks[1] and lists its structures on the left; the move
 * buttons carry them between the two lists, and saving hands both lists and the new names to
 * DivideLink. Leaving the new-node box pads and checks that node and puts it into the captions.
 * The job's gRouteHeader and gRouteLinks serve as the working area, so Cancel and Exit blank the
 * loaded record before they unload the window. mNodePairAccepted tells whether that record may be
 * blanked, and mLinkSaved whether there is still something to save.
 */
#include "network/forms/frmDivideLink.h"

#include "network/forms/frmBuildLink.h"
#include "network/link_divider.h"
#include "network/link_division.h"
#include "platform/qt/control_events.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/main_shell.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_opener.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/links.h"
#include "store/routes.h"

#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

namespace {
std::string Trimmed(const QLineEdit* box) { return TrimSpacesAndTabs(FromQt(box->text())); }

// Goes from top to bottom, so what is saved has the order seen on the window.
std::vector<std::string> Items(const QListWidget* list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(FromQt(list->item(i)->text()));
    return items;
}
} // namespace

frmDivideLink::frmDivideLink()
{
    setObjectName("frmDivideLink");
    setWindowTitle("Divide an existing link");
    // No control box: Exit and Cancel close the window.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto makeBox = [this](QLineEdit*& box, const char* name) {
        box = new QLineEdit(this);
        box->setObjectName(name);
        // The filter is put on the name boxes too, but eventFilter acts only on the three node
        // boxes.
        box->installEventFilter(this);
    };
    makeBox(txtFromNode, "txtFromNode");
    makeBox(txtToNode, "txtToNode");
    makeBox(txtNewNode, "txtNewNode");
    makeBox(txtFullNameLink1, "txtFullNameLink1");
    makeBox(txtAbbrevNameLink1, "txtAbbrevNameLink1");
    makeBox(txtFullNameLink2, "txtFullNameLink2");
    makeBox(txtAbbrevNameLink2, "txtAbbrevNameLink2");
    // The names go into link records, whose fields may not hold a double quote, so that key is
    // cancelled by setting its code to 0.
    for (QLineEdit* box : {txtFullNameLink1, txtAbbrevNameLink1, txtFullNameLink2, txtAbbrevNameLink2})
        OnKeyPress(box, [](int& keyAscii) {
            if (keyAscii == '"') keyAscii = 0;
        });
    auto makeLabel = [this](QLabel*& label, const char* name, const char* caption) {
        label = new QLabel(caption, this);
        label->setObjectName(name);
    };
    makeLabel(lblLink1, "lblLink1", "LINK");
    makeLabel(lblLink2, "lblLink2", "LINK");
    makeLabel(lblLeftLink, "lblLeftLink", "Link");
    makeLabel(lblRightLink, "lblRightLink", "Link");
    makeLabel(lblInstructions, "lblInstructions",
              "The list of structure numbers on the left represents ALL structures that are currently located on the "
              "existing link.  Use the buttons between the two boxes to move structures from one link to the other. "
              "To add or re-order numbers in either list, first save this data then edit each new link "
              "individually.");
    lblInstructions->setWordWrap(true);
    // Room for "LINK " and a link number, shown once the nodes are known.
    for (QLabel* label : {lblLink1, lblLink2})
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance("LINK WWW-WWW"));
    for (QLabel* label : {lblLeftLink, lblRightLink}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setAlignment(Qt::AlignCenter);
    }
    lstLink1Plans = new QListWidget(this);
    lstLink1Plans->setObjectName("lstLink1Plans");
    lstLink2Plans = new QListWidget(this);
    lstLink2Plans->setObjectName("lstLink2Plans");
    auto makeButton = [this](QPushButton*& button, const char* name, const char* caption) {
        button = new QPushButton(this);
        button->setObjectName(name);
        SetCaption(button, caption);
    };
    makeButton(cmdMoveRight, "cmdMoveRight", "Move right -->");
    makeButton(cmdMoveLeft, "cmdMoveLeft", "<--  Move Left");
    makeButton(cmdClearButton, "cmdClearButton", "Clear");
    makeButton(cmdExit, "cmdExit", "Exit");
    makeButton(cmdSaveChanges, "cmdSaveChanges", "Save Changes");
    makeButton(cmdEditLink, "cmdEditLink", "Edit Existing Link");
    makeButton(cmdHelpButton, "cmdHelpButton", "Help");
    makeButton(cmdCancel, "cmdCancel", "Cancel");

    auto* existing = new QGroupBox("Existing link to be divided ", this);
    auto* existingLayout = new QHBoxLayout(existing);
    existingLayout->addWidget(new QLabel("From Node:", existing));
    existingLayout->addWidget(txtFromNode);
    existingLayout->addWidget(new QLabel("To node:", existing));
    existingLayout->addWidget(txtToNode);
    auto* newNode = new QGroupBox("New node to be inserted ", this);
    auto* newNodeLayout = new QHBoxLayout(newNode);
    newNodeLayout->addWidget(new QLabel("Node Number:", newNode));
    newNodeLayout->addWidget(txtNewNode);
    auto* nodes = new QHBoxLayout;
    nodes->addWidget(existing, 2);
    nodes->addWidget(newNode, 1);

    auto* names = new QGridLayout;
    names->addWidget(new QLabel("Full Link Description/Name", this), 0, 1);
    names->addWidget(new QLabel("Abbreviated Name", this), 0, 2);
    names->addWidget(lblLink1, 1, 0);
    names->addWidget(txtFullNameLink1, 1, 1);
    names->addWidget(txtAbbrevNameLink1, 1, 2);
    names->addWidget(lblLink2, 2, 0);
    names->addWidget(txtFullNameLink2, 2, 1);
    names->addWidget(txtAbbrevNameLink2, 2, 2);
    names->setColumnStretch(1, 2);
    names->setColumnStretch(2, 1);

    auto* leftColumn = new QVBoxLayout;
    leftColumn->addWidget(lblLeftLink);
    leftColumn->addWidget(lstLink1Plans);
    auto* moveColumn = new QVBoxLayout;
    moveColumn->addStretch();
    moveColumn->addWidget(cmdMoveRight);
    moveColumn->addWidget(cmdMoveLeft);
    moveColumn->addStretch();
    auto* rightColumn = new QVBoxLayout;
    rightColumn->addWidget(lblRightLink);
    rightColumn->addWidget(lstLink2Plans);
    auto* lists = new QHBoxLayout;
    lists->addLayout(leftColumn, 1);
    lists->addLayout(moveColumn);
    lists->addLayout(rightColumn, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {cmdClearButton, cmdExit, cmdSaveChanges, cmdEditLink, cmdHelpButton, cmdCancel})
        buttons->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nodes);
    layout->addLayout(names);
    layout->addWidget(lblInstructions);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(640, 520);

    // Only a mouse click raises this signal. Code that changes a selection or empties a list has
    // to call UpdateMoveButtons itself or set the buttons directly.
    connect(lstLink1Plans, &QListWidget::clicked, this, [this] { lstLink1Plans_Click(); });
    connect(lstLink2Plans, &QListWidget::clicked, this, [this] { lstLink2Plans_Click(); });
    connect(cmdMoveRight, &QPushButton::clicked, this, [this] { cmdMoveRight_Click(); });
    connect(cmdMoveLeft, &QPushButton::clicked, this, [this] { cmdMoveLeft_Click(); });
    connect(cmdClearButton, &QPushButton::clicked, this, [this] { cmdClearButton_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(cmdSaveChanges, &QPushButton::clicked, this, [this] { cmdSaveChanges_Click(); });
    connect(cmdEditLink, &QPushButton::clicked, this, [this] { cmdEditLink_Click(); });
    connect(cmdHelpButton, &QPushButton::clicked, this, [] { ShowHelpFile("Links.htm"); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Registers the form only while the shell has none of this name, so later calls find the same
// window as long as the shell keeps it. Gives nullptr without a shell.
frmDivideLink* frmDivideLink::Instance()
{
    MainShell* main = Shell();
    if (!main) return nullptr;
    const QString name = "frmDivideLink";
    if (!main->Form(name))
        main->RegisterForm(
            name, [] { return new frmDivideLink(); }, false);
    return qobject_cast<frmDivideLink*>(main->Form(name));
}

void frmDivideLink::Open()
{
    // Opened again while open: it gives the focus back to the window it was last brought
    // up from.
    BringToFront(Instance());
}

// Loads once per opening. loaded_ stays set until Unload, so a window that is merely shown again
// keeps its data.
void frmDivideLink::showEvent(QShowEvent* event)
{
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QWidget::showEvent(event);
}

// Leaves the boxes alone, since Unload has already emptied them. The move buttons wait for a
// selection and Save waits for a loaded link.
void frmDivideLink::Form_Load()
{
    mLinkSaved = false;
    mNodePairAccepted = false;
    cmdMoveLeft->setEnabled(false);
    cmdMoveRight->setEnabled(false);
    cmdSaveChanges->setEnabled(false);
    CentreForm(this);
}

bool frmDivideLink::eventFilter(QObject* watched, QEvent* event)
{
    // The handlers can move the focus or open a message box, and either can make a box lose the
    // focus again. inLostFocus_ keeps such a second event from starting a handler inside the
    // first.
    if (event->type() == QEvent::FocusOut && !inLostFocus_) {
        // Only a move of the focus within the window is a LostFocus; a box opening is not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            inLostFocus_ = true;
            // Both nodes share one handler because they can only be checked as a pair.
            if (watched == txtFromNode || watched == txtToNode) txtFromNode_LostFocus();
            else if (watched == txtNewNode) txtNewNode_LostFocus();
            inLostFocus_ = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmDivideLink::keyPressEvent(QKeyEvent* event)
{
    // No control box: Esc does nothing.
    if (event->key() == Qt::Key_Escape) return;
    QWidget::keyPressEvent(event);
}

// Nodes 101 and 205 with new node 150 give "Link 101-150" on the left and "Link 150-205" on the
// right; the labels beside the name boxes show the same in capitals. With no new node yet, the
// left caption is "Link 101-".
void frmDivideLink::SetLinkCaptions(const std::string& newNode)
{
    const std::string left = "Link " + mFromNode + "-" + newNode;
    const std::string right = "Link " + newNode + "-" + mToNode;
    lblLeftLink->setText(ToQt(left));
    lblRightLink->setText(ToQt(right));
    lblLink1->setText(ToQt(UCase(left)));
    lblLink2->setText(ToQt(UCase(right)));
}

// Runs when either end node is left. Each run that gets as far as a found link loads it afresh, so
// the proposed names replace names typed before, and structures already moved return to the left
// list.
void frmDivideLink::txtFromNode_LostFocus()
{
    txtFromNode->setText(ToQt(Trimmed(txtFromNode)));
    txtToNode->setText(ToQt(Trimmed(txtToNode)));
    // With the To node still missing there is no pair to check, so the focus goes there, and the
    // check waits until that box is left.
    if (Trimmed(txtToNode).empty()) {
        txtToNode->setFocus(Qt::OtherFocusReason);
        return;
    }
    mFromNode = Trimmed(txtFromNode);
    mToNode = Trimmed(txtToNode);
    CheckNodeNumbers(mFromNode, mToNode, mNodePairAccepted);
    // The boxes are filled from the members after the check, so the window shows the same nodes
    // that the link number is built from.
    txtFromNode->setText(ToQt(mFromNode));
    txtToNode->setText(ToQt(mToNode));
    if (!mNodePairAccepted) {
        // The lists on the window no longer belong to the nodes shown.
        cmdSaveChanges->setEnabled(false);
        return;
    }
    gRouteHeader.NumLinks = 1;
    // Links are counted from 1, so two slots are needed to hold one: slot 0 is a blank filler and
    // slot 1 the working record. Whatever links the vector held before are replaced.
    gRouteLinks.assign(2, RouteLink{});
    // The key is the two nodes joined without a separator: 101 and 205 give "101205".
    gRouteLinks[1].LinkNumber = mFromNode + mToNode;
    LoadLinkDetails(1);
    // This reference holds only while gRouteLinks is not resized.
    const RouteLink& link = gRouteLinks[1];
    // An empty full name after loading is the sign that no such link is stored.
    if (link.FullName.empty()) {
        cmdSaveChanges->setEnabled(false);
        MsgBox("This link does not exist - change the node numbers", vbOKOnly);
        return;
    }
    // Each call gives two names, one for each new link.
    const auto [abbrev1, abbrev2] = ProposedLinkNames(link.AbbrevName);
    const auto [full1, full2] = ProposedLinkNames(link.FullName);
    txtAbbrevNameLink1->setText(ToQt(abbrev1));
    txtAbbrevNameLink2->setText(ToQt(abbrev2));
    txtFullNameLink1->setText(ToQt(full1));
    txtFullNameLink2->setText(ToQt(full2));
    // The new node may still be empty here; its own handler sets the captions again once it is
    // entered.
    SetLinkCaptions(FromQt(txtNewNode->text()));
    lstLink1Plans->clear();
    std::vector<std::string> numbers;
    // Structures count from 1 as well; the first argument is the link's slot.
    for (int i = 1; i <= link.NumStructures; ++i) {
        numbers.push_back(LinkPlanNumber(1, i));
        lstLink1Plans->addItem(ToQt(numbers.back()));
    }
    // A reload puts every structure back on the left, so none may stand on both links.
    lstLink2Plans->clear();
    // Emptying the lists also removed their selections, so this turns both move buttons off.
    UpdateMoveButtons();
    // The direction check works from the structure numbers, so a link without any skips it.
    if (!numbers.empty()) CheckLinkDirection(numbers, FromQt(txtFromNode->text()));
    // Saving is allowed only here, once a link has been found and its lists filled.
    cmdSaveChanges->setEnabled(true);
    // A freshly loaded link counts as unsaved, even if the one before it was saved.
    mLinkSaved = false;
}

void frmDivideLink::txtNewNode_LostFocus()
{
    const std::string typed = Trimmed(txtNewNode);
    txtNewNode->setText(ToQt(typed));
    // Keeps the text as typed, before padding, because DivideLink is given both forms.
    mTypedNewNode = typed;
    // An empty box is accepted without a message, and the captions keep their last text.
    if (typed.empty()) return;
    const std::string node = PaddedNode(typed);
    txtNewNode->setText(ToQt(node));
    CheckNewNode(node, mFromNode, mToNode, mNewNodeRejected);
    // A rejected node stays in the box and gets the focus back. The captions are not changed to
    // it.
    if (mNewNodeRejected) {
        txtNewNode->setFocus(Qt::OtherFocusReason);
        return;
    }
    SetLinkCaptions(node);
}

// Each button follows the selection in the list it takes from.
void frmDivideLink::UpdateMoveButtons()
{
    cmdMoveRight->setEnabled(!lstLink1Plans->selectedItems().isEmpty());
    cmdMoveLeft->setEnabled(!lstLink2Plans->selectedItems().isEmpty());
}

// Clearing the other list's selection leaves at most one list with a selected row, and so at most
// one move button enabled.
void frmDivideLink::lstLink1Plans_Click()
{
    lstLink2Plans->clearSelection();
    UpdateMoveButtons();
}

void frmDivideLink::lstLink2Plans_Click()
{
    lstLink1Plans->clearSelection();
    UpdateMoveButtons();
}

// Moves the selected item itself rather than a copy. takeItem releases it from the source list and
// addItem gives it to the destination, so one list owns it again at the end. It is added last, so
// a structure moved across and back ends at the bottom of its list.
void frmDivideLink::MoveListItem(QListWidget* source, QListWidget* destination)
{
    const QList<QListWidgetItem*> selected = source->selectedItems();
    if (selected.isEmpty()) return;
    const int row = source->row(selected.front());
    QListWidgetItem* item = source->takeItem(row);
    source->clearSelection();
    if (source->count() > 0) {
        // Selects the item that slid into the gap, or the last one if the end was taken, so
        // repeated presses move a run of structures. With five items, taking row 1 selects row 1
        // again; taking row 4 leaves four items and selects row 3.
        const int next = std::min(row, source->count() - 1);
        source->setCurrentRow(next);
        source->item(next)->setSelected(true);
    }
    destination->addItem(item);
    // Left unselected so that the button for moving it back stays off.
    item->setSelected(false);
}

void frmDivideLink::cmdMoveRight_Click()
{
    MoveListItem(lstLink1Plans, lstLink2Plans);
    UpdateMoveButtons();
}

void frmDivideLink::cmdMoveLeft_Click()
{
    MoveListItem(lstLink2Plans, lstLink1Plans);
    UpdateMoveButtons();
}

// Returns the window to its empty state but does not touch gRouteLinks. It resets
// mNodePairAccepted, which BlankWorkingRecord depends on, so the record has to be blanked before
// this is called.
void frmDivideLink::cmdClearButton_Click()
{
    for (QLineEdit* box : {txtFromNode, txtToNode, txtNewNode, txtFullNameLink1, txtAbbrevNameLink1, txtFullNameLink2,
                           txtAbbrevNameLink2})
        box->clear();
    lblLeftLink->setText("Link");
    lblRightLink->setText("Link");
    lblLink1->setText("LINK");
    lblLink2->setText("LINK");
    lstLink1Plans->clear();
    lstLink2Plans->clear();
    mLinkSaved = false;
    mNodePairAccepted = false;
    cmdMoveLeft->setEnabled(false);
    cmdMoveRight->setEnabled(false);
    cmdSaveChanges->setEnabled(false);
}

// Collects the window's present contents, so changes made to the names and lists since the link
// was loaded are included.
void frmDivideLink::cmdSaveChanges_Click()
{
    LinkDivisionInput input;
    input.fromNode = FromQt(txtFromNode->text());
    input.toNode = FromQt(txtToNode->text());
    input.newNode = FromQt(txtNewNode->text());
    input.typedNewNode = mTypedNewNode;
    input.leftList = Items(lstLink1Plans);
    input.rightList = Items(lstLink2Plans);
    input.fullName1 = FromQt(txtFullNameLink1->text());
    input.abbrevName1 = FromQt(txtAbbrevNameLink1->text());
    input.fullName2 = FromQt(txtFullNameLink2->text());
    input.abbrevName2 = FromQt(txtAbbrevNameLink2->text());
    BusyCursor busy;
    // mLinkSaved is handed over for the outcome: the other handlers here only ever set it to
    // false.
    DivideLink(input, mLinkSaved);
}

// Blanks slot 1 only after an accepted node pair; before that the slot may hold a link this window
// did not load. The size test covers a vector without that slot.
void frmDivideLink::BlankWorkingRecord()
{
    if (!mNodePairAccepted || gRouteLinks.size() < 2) return;
    RouteLink& link = gRouteLinks[1];
    link.LinkNumber.clear();
    link.FullName.clear();
    link.AbbrevName.clear();
    link.NumStructures = 0;
}

// Hides the window instead of destroying it. With loaded_ cleared, the next showing runs Form_Load
// again on empty boxes.
void frmDivideLink::Unload()
{
    hide();
    cmdClearButton_Click();
    loaded_ = false;
}

// Leaves without asking. The record is blanked first, because Unload resets the flag that allows
// it.
void frmDivideLink::cmdCancel_Click()
{
    BlankWorkingRecord();
    Unload();
}

void frmDivideLink::cmdExit_Click()
{
    // Asks only when all three nodes are filled in and the link is not yet saved; boxes with only
    // spaces or tabs count as empty.
    if (!Trimmed(txtFromNode).empty() && !Trimmed(txtToNode).empty() && !Trimmed(txtNewNode).empty() && !mLinkSaved) {
        if (MsgBox("Do you wish to save this link data?", vbYesNo) == vbYes) cmdSaveChanges_Click();
    }
    BlankWorkingRecord();
    Unload();
}

void frmDivideLink::cmdEditLink_Click()
{
    // With one of the nodes missing, nothing is asked or cleared and the builder simply opens.
    // Otherwise the record and the boxes are emptied, but this window is not hidden.
    if (!Trimmed(txtFromNode).empty() && !Trimmed(txtToNode).empty() && !Trimmed(txtNewNode).empty()) {
        if (!mLinkSaved &&
            MsgBox("Warning!  This link data will be cleared.  Do you wish to save it?", vbYesNo) == vbYes)
            cmdSaveChanges_Click();
        BlankWorkingRecord();
        cmdClearButton_Click();
    }
    // Set before the builder opens, since Open leaves the mode to its caller.
    gLinkEditorMode = true;
    frmBuildLink::Open();
}

} // namespace orvex
