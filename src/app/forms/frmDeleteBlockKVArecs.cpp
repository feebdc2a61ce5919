/*
 * Deletes a range of applications, chosen by date or by number, on behalf of the list window that
 * owns it. The two option handlers enable the fields of one way of choosing and disable those of
 * the other. cmdDeleteRecords_Click then checks the range, asks for confirmation, chooses the
 * records, deletes them, hands them to the list window for undoing and refills its grid. The steps
 * must keep that order, as each failure message states what has or has not been deleted by then.
 */
#include "app/forms/frmDeleteBlockKVArecs.h"

#include "app/forms/frmSelectKVAppn.h"
#include "app/saved_application_list.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/widget_builders.h"
#include "platform/ui.h"
#include "store/helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvex {

namespace {
// Twips to the pixel: the starting size of 7110 by 2610 twips becomes 474 by 174 pixels.
constexpr int kTwips = 15;

} // namespace

// The list window is the Qt parent as well as list_, so it destroys this window with itself and
// list_ stays valid as long as this window lives.
frmDeleteBlockKVArecs::frmDeleteBlockKVArecs(frmSelectKVAppn* list)
    : QWidget(list, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint), list_(list)
{
    setObjectName("frmDeleteBlockKVArecs");
    // close() therefore also disposes of the object, which is why the handlers call it as their
    // last step.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Delete a block of KV Application records");

    optDeleteByDate = Named(new QRadioButton("Delete by date   (specify as DD/MM/YYYY)", this), "optDeleteByDate");
    lblFromDate = Named(new QLabel("From:", this), "lblFromDate");
    txtFromDate = Named(new QLineEdit(this), "txtFromDate");
    lblToDate = Named(new QLabel("To:", this), "lblToDate");
    txtToDate = Named(new QLineEdit(this), "txtToDate");
    optDeleteByNumber =
        Named(new QRadioButton("Delete by KV number   (ignore the KV prefix)", this), "optDeleteByNumber");
    lblFromNum = Named(new QLabel("From:", this), "lblFromNum");
    txtFromKVAnumb = Named(new QLineEdit(this), "txtFromKVAnumb");
    lblToNum = Named(new QLabel("To:", this), "lblToNum");
    txtToKVAnumb = Named(new QLineEdit(this), "txtToKVAnumb");
    lblDeletionNote = Named(new QLabel("(NOTE:  Numbers with suffixes will also be deleted if the primary number falls "
                                       "within the range  e.g.  2022 and 2022a will both go.)",
                                       this),
                            "lblDeletionNote");
    lblDeletionNote->setWordWrap(true);
    cmdDeleteRecords = Named(new QPushButton("Delete records ", this), "cmdDeleteRecords");
    cmdCancel = Named(new QPushButton("Cancel", this), "cmdCancel");
    for (QPushButton* b : {cmdDeleteRecords, cmdCancel}) b->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(optDeleteByDate, 0, 0, 1, 4);
    grid->addWidget(lblFromDate, 1, 0);
    grid->addWidget(txtFromDate, 1, 1);
    grid->addWidget(lblToDate, 1, 2);
    grid->addWidget(txtToDate, 1, 3);
    grid->addWidget(optDeleteByNumber, 2, 0, 1, 4);
    grid->addWidget(lblFromNum, 3, 0);
    grid->addWidget(txtFromKVAnumb, 3, 1);
    grid->addWidget(lblToNum, 3, 2);
    grid->addWidget(txtToKVAnumb, 3, 3);
    grid->addWidget(lblDeletionNote, 4, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdDeleteRecords);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(optDeleteByDate, &QRadioButton::clicked, this, &frmDeleteBlockKVArecs::optDeleteByDate_Click);
    connect(optDeleteByNumber, &QRadioButton::clicked, this, &frmDeleteBlockKVArecs::optDeleteByNumber_Click);
    connect(cmdDeleteRecords, &QPushButton::clicked, this, &frmDeleteBlockKVArecs::cmdDeleteRecords_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDeleteBlockKVArecs::cmdCancel_Click);
    // Enter walks through the range: from the first field to the second, and from the second
    // straight to the deletion, which still asks before it acts.
    connect(txtFromDate, &QLineEdit::returnPressed, txtToDate, [this] { txtToDate->setFocus(); });
    connect(txtFromKVAnumb, &QLineEdit::returnPressed, txtToKVAnumb, [this] { txtToKVAnumb->setFocus(); });
    connect(txtToDate, &QLineEdit::returnPressed, this, &frmDeleteBlockKVArecs::cmdDeleteRecords_Click);
    connect(txtToKVAnumb, &QLineEdit::returnPressed, this, &frmDeleteBlockKVArecs::cmdDeleteRecords_Click);

    optDeleteByDate->setChecked(true);
    // setChecked does not emit clicked, so the handler is called directly to bring the fields into
    // line with the option.
    optDeleteByDate_Click();
    // The size in twips is a minimum: where fonts make the layout need more room, sizeHint wins.
    resize(QSize(7110 / kTwips, 2610 / kTwips).expandedTo(sizeHint()));
    // Centred on its owner.
    if (list) move(list->geometry().center() - rect().center());
}

void frmDeleteBlockKVArecs::optDeleteByDate_Click()
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblFromDate, txtFromDate, lblToDate, txtToDate})
        w->setEnabled(true);
    // The note on suffixes concerns numbers alone, so it is switched together with the number
    // fields.
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblFromNum, txtFromKVAnumb, lblToNum, txtToKVAnumb, lblDeletionNote})
        w->setEnabled(false);
}

void frmDeleteBlockKVArecs::optDeleteByNumber_Click()
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblFromDate, txtFromDate, lblToDate, txtToDate})
        w->setEnabled(false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblFromNum, txtFromKVAnumb, lblToNum, txtToKVAnumb, lblDeletionNote})
        w->setEnabled(true);
}

void frmDeleteBlockKVArecs::cmdDeleteRecords_Click()
{
    const bool byDate = optDeleteByDate->isChecked();
    BlockRange range;
    // CheckBlockRange fills range and returns an empty string when the entries are accepted;
    // otherwise the text is shown and the window stays open for correction.
    const std::string refusal =
        byDate ? CheckBlockRange(true, FromQt(txtFromDate->text()), FromQt(txtToDate->text()), range)
               : CheckBlockRange(false, FromQt(txtFromKVAnumb->text()), FromQt(txtToKVAnumb->text()), range);
    if (!refusal.empty()) {
        MsgBox(refusal, vbOKOnly);
        return;
    }
    // Shown before the question is asked, because the question's text points the user to this
    // button.
    list_->cmdUndoDelete->show();
    const std::string question = std::string("Are you sure you want to delete this block of KV Applications?") +
                                 vbCrLf + vbCrLf + "NOTE!  The 'Undo Delete' button shown below will undo" + vbCrLf +
                                 "ALL deletions made while this window is currently open.  Once" + vbCrLf +
                                 "this window is closed any changes made to the database" + vbCrLf +
                                 "cannot be undone.  Continue with deletion?";
    if (MsgBox(question, vbYesNo, "Datbase Modification Warning") != vbYes) {
        list_->cmdUndoDelete->hide();
        return;
    }

    // Declared outside the block below, so that the busy cursor ends before the grid is refilled
    // and the closing message appears.
    std::vector<ApplicationListRow> rows;
    {
        BusyCursor busy;
        // Emptied first, so that a failed choice does not leave the records of an earlier attempt
        // in the list.
        deleteList_.clear();
        try {
            deleteList_ = ChooseBlock(range);
        } catch (const DatabaseFileError& e) {
            // The busy cursor object is still alive in this branch, so the pointer is reset by
            // hand before the message box waits for the user.
            SetMousePointer(MousePointer::Default);
            ReportStoreError(std::string(e.what()) + vbCrLf + "No application has been deleted.");
            return;
        }
        if (deleteList_.empty()) {
            SetMousePointer(MousePointer::Default);
            MsgBox("NOTE:  No KV Applications were found in the specified range!", vbOKOnly);
            return;
        }
        try {
            // The removed records reach the undo store only after DeleteApplicationBlock has
            // returned. If it throws, this local list is dropped and nothing is offered for
            // undoing.
            std::vector<RemovedApplication> removed;
            DeleteApplicationBlock(deleteList_, &removed);
            list_->Deleted().Add(std::move(removed));
        } catch (const DatabaseFileError& e) {
            // The count is taken before the list is cleared, because the message still needs it.
            const size_t chosen = deleteList_.size();
            deleteList_.clear();
            SetMousePointer(MousePointer::Default);
            ReportStoreError(std::string(e.what()) + vbCrLf + "None of the " + std::to_string(chosen) +
                             " applications in the range has been deleted.");
            return;
        }
        // The deletion stands by now, so a failed reading is reported without returning. In that
        // case rows stays empty, and the refill, the total and the closing still run.
        try {
            rows = ReadApplicationList();
        } catch (const ApplicationListError& e) {
            SetMousePointer(MousePointer::Default);
            MsgBox(e.what, vbOKOnly);
            MsgBox(ApplicationListWarning(e), vbOKOnly);
        }
    }
    list_->FillRows(rows);
    // The order follows the way of choosing, 1 for dates and 0 for numbers, and is applied after
    // the refill so that it covers the new rows.
    list_->itGridKVApps->SortRows(byDate ? 1 : 0, true);
    // Count() is read after FillRows, so the caption carries the total that is left.
    list_->setWindowTitle(ToQt(CaptionWithTotal("Modified KV Application Database", list_->Count())));
    // deleteList_ still holds the chosen records here, and its size is the number reported; it
    // must not be cleared before this.
    MsgBox("NOTE:  A total of " + StrText(static_cast<double>(deleteList_.size())) + " KV Applications were deleted",
           vbOKOnly);
    close();
}

// Touches neither the database nor the undo store: this form deletes records in
// cmdDeleteRecords_Click alone.
void frmDeleteBlockKVArecs::cmdCancel_Click()
{
    if (!deleteList_.empty()) list_->repaint();
    close();
}

} // namespace orvex
