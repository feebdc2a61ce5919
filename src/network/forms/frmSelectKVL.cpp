/*
 * Shows the link database in a four-column grid and passes the chosen row to LinkListOk or
 * LinkListDelete. Rows flow from ReadLinkList into the grid, and sorting reads them back from the
 * grid instead of the database. One form is kept in gLinkList between openings: Cancel hides it
 * with its rows as they are, while OK and the close box unload it. Whether Delete is hidden is the
 * sole record of delete mode, so the ways out put the buttons back before the form is used again.
 */
#include "network/forms/frmSelectKVL.h"

#include "platform/qt/dialog_style.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/ui.h"
#include "platform/qt/window_opener.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace orvex {

namespace {

// Twips to pixels at 15 to the pixel, fraction dropped: 7485 gives 499, and 820 gives 54, not
// 54.67.
constexpr int Px(int twips) { return twips / 15; }

// A QPointer turns null by itself when the form is destroyed, for instance together with its
// owner, so LinkListForm then builds a new one.
QPointer<frmSelectKVL> gLinkList;

} // namespace

// ---- frmMsgSorting ------------------------------------------------------------------------

frmMsgSorting::frmMsgSorting(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // The window flags leave a title bar without a close box, so the window cannot be closed from
    // there while a sort is running.
    setObjectName("frmMsgSorting");
    setWindowTitle("Sorting Data ");
    setFixedSize(Px(4560), Px(840));
    lblMsg = new QLabel("Sorting...  Please wait");
    lblMsg->setObjectName("lblMsg");
    QFont bold = lblMsg->font();
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    lblMsg->setFont(bold);
    pbMsg = new QProgressBar;
    pbMsg->setObjectName("pbMsg");
    pbMsg->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(lblMsg);
    layout->addWidget(pbMsg);
}

// ---- frmSelectKVL ---------------------------------------------------------------------------

frmSelectKVL::frmSelectKVL(QWidget* owner) : QDialog(owner)
{
    setObjectName("frmSelectKVL");
    setWindowTitle("Kavari Link Database Listing");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedSize(Px(7485), Px(4545));

    grdKVLList = new FlexGrid;
    grdKVLList->setObjectName("grdKVLList");
    grdKVLList->SetCols(4);
    grdKVLList->SetFixedCols(0);
    grdKVLList->SetFixedRows(1);
    grdKVLList->SetUserResizeCols(true);
    // The list picks whole rows: the current cell stays in column 0 and its row is selected.
    grdKVLList->SetCurrentColKept(0);
    const auto button = [this](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Without this, Enter in the dialog could press one of the buttons, as QDialog makes its
        // push buttons auto-default.
        b->setAutoDefault(false);
    };
    button(cmdKVLDBOK, "cmdKVLDBOK", "OK");
    button(cmdKVLDBcancel, "cmdKVLDBcancel", "Cancel");
    button(cmdKVLDBDelete, "cmdKVLDBDelete", "Delete");
    button(cmdKVLDBSortByNumb, "cmdKVLDBSortByNumb", "Sort by Number");
    button(cmdKVLDBSortByName, "cmdKVLDBSortByName", "Sort by Name");
    // Hidden explicitly, so showing the dialog does not reveal it, and before Initialise, whose
    // sort asks DeleteMode.
    cmdKVLDBDelete->hide();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdKVLDBOK, cmdKVLDBcancel, cmdKVLDBDelete, cmdKVLDBSortByNumb, cmdKVLDBSortByName})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdKVLList, 1);
    layout->addLayout(buttons);

    connect(cmdKVLDBOK, &QPushButton::clicked, this, &frmSelectKVL::cmdKVLDBOK_Click);
    connect(cmdKVLDBcancel, &QPushButton::clicked, this, &frmSelectKVL::cmdKVLDBcancel_Click);
    connect(cmdKVLDBDelete, &QPushButton::clicked, this, &frmSelectKVL::cmdKVLDBDelete_Click);
    // The argument is the grid column to sort on: 0 holds the link number, 1 the full name.
    connect(cmdKVLDBSortByNumb, &QPushButton::clicked, this, [this] { Sortgrd(0); });
    connect(cmdKVLDBSortByName, &QPushButton::clicked, this, [this] { Sortgrd(1); });

    CentreForm(this);
    Initialise();
    // The columns are widened for their titles at the platform's font; the window opens
    // wide enough to show them all.
    grdKVLList->FitWidthToCols();
    setFixedSize(SizeForTexts(this, QSize(Px(7485), Px(4545))));
}

// Tests isHidden and not isVisible, because a button that has been shown still counts as invisible
// while the dialog itself is off screen.
bool frmSelectKVL::DeleteMode() const { return !cmdKVLDBDelete->isHidden(); }

// Sets sizes only; the heading texts are written by KVLListDetails after it clears the grid.
void frmSelectKVL::KVLListHeadings()
{
    grdKVLList->SetRows(2);
    grdKVLList->SetRowHeight(0, Px(450));
    const int widths[] = {820, 3500, 2000, 860};
    for (int col = 0; col < 4; ++col) grdKVLList->SetColWidth(col, Px(widths[col]));
}

void frmSelectKVL::KVLListDetails()
{
    const std::vector<LinkListRow> rows = ReadLinkList();
    grdKVLList->Clear();
    // One row more than there are links, as row 0 is the heading: link k goes to row k + 1.
    grdKVLList->SetRows(static_cast<int>(rows.size()) + 1);
    for (size_t k = 0; k < rows.size(); ++k)
        for (int c = 0; c < 4; ++c) grdKVLList->SetTextMatrix(static_cast<int>(k) + 1, c, rows[k][c]);
    const char* headings[] = {"Link Number", "Full Name", "Abbreviated Name", "Number of Structures"};
    for (int c = 0; c < 4; ++c) grdKVLList->SetTextMatrix(0, c, headings[c]);
    for (int r = 0; r < grdKVLList->Rows(); ++r)
        for (int c = 0; c < 4; ++c)
            if (QTableWidgetItem* item = grdKVLList->item(r, c)) {
                // Headings are centred in all four columns; below them only the number and the
                // structure count are, and the two names stay left-aligned.
                const bool centred = c == 0 || c == 3 || (r == 0 && c < 3);
                item->setTextAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
            }
}

// Runs at construction and again after a deletion, so a deletion also brings back the order by
// number and puts the selection on the first link.
void frmSelectKVL::Initialise()
{
    KVLListHeadings();
    KVLListDetails();
    Sortgrd(0);
    if (grdKVLList->Rows() > 1) grdKVLList->SetRow(1);
    grdKVLList->SetCol(0);
}

// Sorts a copy of the displayed rows and writes it back in place. The current row index is not
// moved, so after a sort the selection can stand on another link.
void frmSelectKVL::Sortgrd(int column)
{
    const int n = grdKVLList->Rows() - 1;
    std::vector<LinkListRow> rows;
    for (int r = 1; r <= n; ++r)
        rows.push_back({grdKVLList->TextMatrix(r, 0), grdKVLList->TextMatrix(r, 1), grdKVLList->TextMatrix(r, 2),
                        grdKVLList->TextMatrix(r, 3)});
    if (DeleteMode()) {
        frmMsgSorting progress(this);
        progress.setWindowTitle("Accessing link database");
        // A range of 0 to 0 would turn the bar into an endless busy indicator, hence at least 1
        // for an empty list.
        progress.pbMsg->setRange(0, std::max(n, 1));
        progress.show();
        CentreForm(&progress);
        // The sort holds up the event loop, so the window has to be painted now.
        QApplication::processEvents();
        // The callback captures nothing; the progress bar reaches it through the void pointer.
        SortLinks(
            rows, column, [](int row, void* bar) { static_cast<QProgressBar*>(bar)->setValue(row); }, progress.pbMsg);
    } else {
        BusyCursor busy;
        SortLinks(rows, column);
    }
    for (int r = 1; r <= n; ++r)
        for (int c = 0; c < 4; ++c) grdKVLList->SetTextMatrix(r, c, rows[static_cast<size_t>(r - 1)][c]);
}

LinkListRow frmSelectKVL::SelectedRow() const
{
    const int r = grdKVLList->Row();
    return {grdKVLList->TextMatrix(r, 0), grdKVLList->TextMatrix(r, 1), grdKVLList->TextMatrix(r, 2),
            grdKVLList->TextMatrix(r, 3)};
}

// Restores the normal buttons and drops gLinkList at once, so a request before the deferred
// deletion gets a new form. deleteLater is needed because this runs inside the form's own
// handlers.
void frmSelectKVL::Unload()
{
    cmdKVLDBDelete->hide();
    cmdKVLDBOK->show();
    if (gLinkList == this) gLinkList = nullptr;
    deleteLater();
}

void frmSelectKVL::cmdKVLDBOK_Click()
{
    const LinkListRow row = SelectedRow();
    LinkListOk(row);
    hide();
    // Under exec the result must be Accepted, since ShowLinkList reports it as a link taken.
    if (isModal()) done(QDialog::Accepted);
    Unload();
}

void frmSelectKVL::cmdKVLDBcancel_Click()
{
    // The form survives Cancel, so delete mode must be ended here or the next opening would still
    // lack OK.
    cmdKVLDBDelete->hide();
    cmdKVLDBOK->show();
    if (isModal()) done(QDialog::Rejected);
    else hide();
}

void frmSelectKVL::reject()
{
    // Escape works as Cancel, and not while Cancel is hidden.
    if (!cmdKVLDBcancel->isHidden()) cmdKVLDBcancel_Click();
}

void frmSelectKVL::cmdKVLDBDelete_Click()
{
    // The grid is read again only when LinkListDelete returns true; otherwise the list and
    // selection stay.
    if (LinkListDelete(SelectedRow())) Initialise();
}

// Takes the place of QDialog's handler, which would go through reject and be ignored while Cancel
// is hidden.
void frmSelectKVL::closeEvent(QCloseEvent* event)
{
    if (isModal()) done(QDialog::Rejected);
    event->accept();
    Unload();
}

frmSelectKVL& LinkListForm(QWidget* owner)
{
    if (!gLinkList) gLinkList = new frmSelectKVL(owner);
    return *gLinkList;
}

bool ShowLinkList(QWidget* owner, bool insertSection)
{
    return ShowModal("frmSelectKVL", [owner, insertSection] {
               // OK and the close box unload the form during exec, so it may be gone afterwards;
               // the QPointer lets the Cancel button be restored only on a living form.
               QPointer<frmSelectKVL> list = &LinkListForm(owner);
               if (insertSection) {
                   list->cmdKVLDBcancel->hide();
                   list->cmdKVLDBDelete->hide();
               }
               int result = 0;
               {
                   ArrowWhileAsking arrow;
                   result = list->exec();
               }
               if (list && insertSection) list->cmdKVLDBcancel->show();
               return result;
           }) == QDialog::Accepted;
}

void ShowLinkListForDeletion(QWidget* owner)
{
    frmSelectKVL& list = LinkListForm(owner);
    // Set after LinkListForm, whose constructor hides Delete; the first sort of a new list
    // therefore runs without the progress window.
    list.cmdKVLDBDelete->show();
    list.cmdKVLDBOK->hide();
    BringToFront(&list);
}

} // namespace orvex
