/*
 * Lists the applications stored in the database and lets the user read one in as the current job,
 * delete some, or take the deletions back. Form_Load fills the grid when the window is built and
 * again after an undo, and each load starts with no backup and nothing kept for undoing. A
 * deletion must first get through TakeBackup; each record removed by cmdDelete_Click is then kept
 * in deleted_, from which cmdUndoDelete_Click restores. Reading an application changes the global
 * job, so it first asks about the job held, and it closes the window only when the load succeeds.
 */
#include "app/forms/frmSelectKVAppn.h"

#include "app/forms/frmDeleteBlockKVArecs.h"
#include "app/forms/list_grid.h"
#include "app/main_commands.h"
#include "platform/qt/widget_builders.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_placement.h"
#include "platform/ui.h"
#include "results/results_window.h"
#include "store/form_helpers.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/saved_applications.h"
#include "store/settings.h"

#include <QApplication>

#include <algorithm>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

namespace {
constexpr int kTwips = 15;
// The title without a total. Form_Load adds the number of applications, and an undo starts again
// from this text.
constexpr const char* kCaption = "Select a KV Application from the Database";

// FillRows writes its cells by index, so the order and number of entries here must match its
// `cells` array. The widths are in twips.
const std::vector<ListColumn> kColumns = {
    {"App. No", SortKind::Text, Qt::AlignRight, 750},
    {"Date", SortKind::Date, Qt::AlignHCenter, 1050},
    {"Route Description", SortKind::Text, Qt::AlignLeft, 2550},
    {"Company Name", SortKind::Text, Qt::AlignLeft, 2400},
    {"Vehicle Description", SortKind::Text, Qt::AlignLeft, 2150},
    {"Axles", SortKind::Number, Qt::AlignHCenter, 600},
    {"Mass (t)", SortKind::Text, Qt::AlignHCenter, 0},
};
} // namespace

frmSelectKVAppn::frmSelectKVAppn(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("frmSelectKVAppn");
    // The window deletes itself when closed, so it has to be created with new and not used by its
    // creator after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // With CustomizeWindowHint the window gets only the parts named here: a title, a system menu
    // and a close button, with no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setWindowTitle(kCaption);

    Label1 = new QLabel("Click on any column title to sort or re-sort data within it.  Column widths can be "
                        "changed by dragging the column dividing bar.",
                        this);
    Label1->setWordWrap(true);
    Label1->setObjectName("Label1");
    itGridKVApps = new FlexGrid(this);
    itGridKVApps->setObjectName("itGridKVApps");
    cmdDelete = NoEnterButton(this, "cmdDelete", "Delete the record");
    cmdDeleteBlock = NoEnterButton(this, "cmdDeleteBlock", "Delete a block of records");
    cmdUndoDelete = NoEnterButton(this, "cmdUndoDelete", "Undo Delete");
    cmdLoadApplication = NoEnterButton(this, "cmdLoadApplication", "Read the KV Application");
    cmdCancel = NoEnterButton(this, "cmdCancel", "Exit");
    cmdUndoDelete->hide();
    connect(cmdDelete, &QPushButton::clicked, this, &frmSelectKVAppn::cmdDelete_Click);
    connect(cmdDeleteBlock, &QPushButton::clicked, this, &frmSelectKVAppn::cmdDeleteBlock_Click);
    connect(cmdUndoDelete, &QPushButton::clicked, this, &frmSelectKVAppn::cmdUndoDelete_Click);
    connect(cmdLoadApplication, &QPushButton::clicked, this, &frmSelectKVAppn::cmdLoadApplication_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectKVAppn::cmdCancel_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdDeleteBlock);
    buttons->addWidget(cmdUndoDelete);
    buttons->addStretch(1);
    buttons->addWidget(cmdLoadApplication);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(itGridKVApps, 1);
    layout->addLayout(buttons);
    // Called only now because it uses the grid, the Undo button and the window title, which must
    // all exist.
    Form_Load();
    // Wide enough for every column but the stretched last one, and a little of that.
    int columns = 0;
    for (int c = 0; c + 1 < itGridKVApps->Cols(); ++c) columns += itGridKVApps->ColWidth(c);
    // The least width is 722 pixels: columns of 600 in all would need 710 and get 722, while
    // columns of 700 get 810. The height is 418.
    resize(std::max(10830 / kTwips, columns + 110), 6270 / kTwips);
}

void frmSelectKVAppn::Form_Load()
{
    BusyCursor busy;
    FlexGrid* grid = itGridKVApps;
    SetUpListGrid(grid, kColumns);

    std::vector<ApplicationListRow> rows;
    bool read = true;
    try {
        rows = ReadApplicationList();
    } catch (const ApplicationListError& e) {
        // A failed read is shown as an empty list without a total in the title. The pointer is
        // reset first so that the boxes do not appear under a busy one.
        read = false;
        CloseAllOpenFiles();
        SetMousePointer(MousePointer::Default);
        MsgBox(e.what, vbOKOnly);
        MsgBox(ApplicationListWarning(e), vbOKOnly);
    }
    FillRows(rows);
    if (read) {
        grid->SortRows(1, false);
        setWindowTitle(ToQt(CaptionWithTotal(FromQt(windowTitle()), count_)));
    }
    // The fresh list is a new starting point: deletions made before it can no longer be undone,
    // and the next one takes a backup of its own.
    cmdUndoDelete->hide();
    backupTaken_ = false;
    deleted_.Clear();
}

void frmSelectKVAppn::FillRows(const std::vector<ApplicationListRow>& rows)
{
    FlexGrid* grid = itGridKVApps;
    // Only the heading row stays, so a refill does not add to the old rows.
    grid->SetRows(1);
    count_ = static_cast<int>(rows.size());
    for (const ApplicationListRow& row : rows) {
        const int r = grid->Rows();
        grid->SetRows(r + 1);
        const std::string cells[] = {
            row.KVNumber, row.Date, row.RouteDescription, row.CompanyName, row.VehicleDescription, row.Axles, row.Mass};
        for (int c = 0; c < 7; ++c) grid->SetTextMatrix(r, c, cells[c]);
    }
    // The widths are the designed ones unless the screen's font needs more.
    grid->FitColWidthsToTexts();
    if (grid->Rows() > 1) grid->SetRow(1);
}

// Makes one backup for each load of the list, however many deletions follow. False means that it
// was refused and the user told, and the caller must then delete nothing. The flag stays unset
// after a refusal, so the next attempt tries again.
bool frmSelectKVAppn::TakeBackup()
{
    if (backupTaken_) return true;
    if (const std::string refused = BackupBeforeDelete(); !refused.empty()) {
        SetMousePointer(MousePointer::Default);
        MsgBox(refused, vbExclamation + vbOKOnly);
        return false;
    }
    backupTaken_ = true;
    return true;
}

void frmSelectKVAppn::cmdDelete_Click()
{
    FlexGrid* grid = itGridKVApps;
    const int first = grid->SelStartRow(), last = grid->SelEndRow();
    // Row 0 is the heading; an empty selection or one outside the list only beeps.
    if (first < 1 || last < first || last >= grid->Rows()) {
        QApplication::beep();
        return;
    }
    // Shown before the question because its text points the user to this button.
    cmdUndoDelete->show();
    const std::string question = std::string("Are you sure you want to delete this KV Application?") + vbCrLf + vbCrLf +
                                 "NOTE!  The 'Undo Delete' button shown below will undo" + vbCrLf +
                                 "ALL deletions made while this window is currently open." + vbCrLf +
                                 "Once this window is closed any changes made to the" + vbCrLf +
                                 "database cannot be undone.  Continue with deletion?";
    if (MsgBox(question, vbYesNo, "Datbase Modification Warning") != vbYes) {
        cmdUndoDelete->hide();
        return;
    }
    BusyCursor busy;
    if (!TakeBackup()) return;
    // The row index does not advance: RemoveRow moves the later rows up, so deleting rows 3 to 5
    // takes row 3 three times.
    for (int n = last - first + 1; n > 0; --n) {
        // A delete that fails has shown its box: its row stays and the rest of the block too.
        RemovedApplication removed;
        if (!DeleteApplicationRecords(grid->TextMatrix(first, 0) + "~", &removed)) break;
        deleted_.Add(std::move(removed));
        grid->RemoveRow(first);
        --count_;
        setWindowTitle(ToQt(CaptionWithTotal(FromQt(windowTitle()), count_)));
    }
    // The row that moved up into the gap becomes the current one. If the block reached the end of
    // the list, no such row exists and this is passed over.
    if (first < grid->Rows()) {
        grid->SetBlockSelection(grid->BlockSelection());
        grid->SetRow(first);
        grid->SetCol(0);
    }
}

void frmSelectKVAppn::cmdDeleteBlock_Click()
{
    {
        // The inner block ends the busy pointer before the dialog opens.
        BusyCursor busy;
        if (!TakeBackup()) return;
    }
    auto* dialog = new frmDeleteBlockKVArecs(this);
    CentreOnOwnerWhenShown(dialog);
    dialog->show();
}

void frmSelectKVAppn::cmdUndoDelete_Click()
{
    if (MsgBox("Are you sure you want to restore the previous KVA database?", vbYesNo) != vbYes) return;
    // Without a backup no deletion has got through in this window, so there is nothing to restore.
    if (!backupTaken_) return;
    // Only what this window deleted comes back, from what it kept itself: the backup files
    // of the temporary-files folder may since have been taken by another list or program.
    std::vector<std::string> savedAgain;
    try {
        // Held inside the try block, so that the busy pointer is gone before a failure is
        // reported. A failure also returns before Form_Load, which would forget the kept records.
        BusyCursor busy;
        savedAgain = deleted_.Restore();
    } catch (const DatabaseFileError& e) {
        ReportStoreError(std::string(e.what()) + vbCrLf + "The deleted applications have not been restored.");
        return;
    }
    // The plain title first, so that an old total does not remain if the reload cannot read the
    // list.
    setWindowTitle(kCaption);
    // The rows come back into the columns as the user sees them now: the load's designed
    // widths would undo the widths the user dragged (the last column fills the rest).
    FlexGrid* grid = itGridKVApps;
    std::vector<int> widths;
    for (int c = 0; c + 1 < grid->Cols(); ++c) widths.push_back(grid->ColWidth(c));
    Form_Load();
    for (int c = 0; c < static_cast<int>(widths.size()) && c + 1 < grid->Cols(); ++c)
        grid->SetColWidth(c, widths[static_cast<size_t>(c)]);
    if (!savedAgain.empty()) MsgBox(SavedAgainNote(savedAgain), vbInformation + vbOKOnly);
}

void frmSelectKVAppn::cmdLoadApplication_Click()
{
    FlexGrid* grid = itGridKVApps;
    // With several rows selected, the last of them is the one read.
    const int row = grid->SelEndRow();
    if (row < 1 || row >= grid->Rows()) {
        QApplication::beep();
        return;
    }
    // The job held is asked about before anything of it is replaced.
    if (!SaveBeforeReplacing()) return;
    FileMessageHooks& message = FileMessageWindow();
    message.SetLabel("Please wait - loading data...");
    message.SetBarVisible(false);
    message.Show();
    message.Refresh();
    // LoadApplication takes no argument, so the wanted number is put into the job beforehand. The
    // previous number is kept to be put back if the load fails; the window then stays open for
    // another choice.
    const std::string previous = gJobID.KVNumber;
    gJobID.KVNumber = grid->TextMatrix(row, 0);
    if (!LoadApplication()) {
        gJobID.KVNumber = previous;
        EndResultsOfChangedJob();
        message.SetBarVisible(true);
        message.Hide();
        return;
    }
    // An application read ends any standard-route work: its route is the job's, with the
    // job's buttons on the Route tab.
    LeaveStandardRouteModes();
    // The results of the job before are not this application's.
    EndResults();
    // Qt deletes the closed window only later, from the event loop. The lines after this still use
    // no member of it, and should stay so.
    Unload();
    EnableResultMenus();
    // An application without a route number is one of selected structures: its plan numbers are
    // shown and the number box is disabled, as cmdSelectedStructures_Click does.
    const bool noRouteNumber = gRouteHeader.RouteNumber == "NA";
    gShowPlanNumbers = noRouteNumber;
    JobEntryForm().SetButtonEnabled("txtRouteNumber", !noRouteNumber);
    DeleteTempFiles({".ENV", ".OUT", ".HTML"});
    JobEntryForm().SSTabMain_DblClick();
    // The message window is not this form's own, so the bar hidden above is restored here and on
    // the failure path.
    message.SetBarVisible(true);
    message.Hide();
}

void frmSelectKVAppn::cmdCancel_Click() { Unload(); }

void frmSelectKVAppn::Unload()
{
    itGridKVApps->SetBlockSelection(false);
    // Set before hide() and close(), so that code they set off already finds it true.
    unloaded_ = true;
    hide();
    close();
}

} // namespace orvex
