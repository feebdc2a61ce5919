#include "network/forms/frmSelectKVR.h"

#include "network/adhoc_structures.h"
#include "network/forms/frmEditStandardRoute.h"
#include "platform/qt/dialog_style.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/ui.h"
#include "store/form_hooks.h"
#include "store/job.h"
#include "store/routes.h"
#include "platform/qt/window_opener.h"

#include <QPointer>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

namespace {

constexpr int Px(int twips) { return twips / 15; }

// After OK in standard-route editing: Yes opens the route editor; No asks for the list again.
bool ConfirmEditedRoute(QWidget* owner)
{
    if (!gEditStdRouteMode) return true;
    if (MsgBox("Are you sure that this the route you want to edit?", vbYesNo) != vbYes) return false;
    ShowEditStandardRoute(owner);
    return true;
}

} // namespace

frmSelectKVR::frmSelectKVR(QWidget* owner) : QDialog(owner)
{
    setObjectName("frmSelectKVR");
    setWindowTitle("Standard Orvex Database");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedSize(Px(8850), Px(4755));
    move(Px(1515), Px(1605));

    grdKVRList = new FlexGrid;
    grdKVRList->setObjectName("grdKVRList");
    grdKVRList->SetCols(3);
    grdKVRList->SetFixedCols(0);
    grdKVRList->SetFixedRows(1);
    grdKVRList->SetUserResizeCols(true);
    // The list picks whole rows: the current cell stays in column 0 and its row is selected.
    grdKVRList->SetCurrentColKept(0);
    const auto button = [this](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
    };
    button(cmdKVStdROK, "cmdKVStdROK", "OK");
    button(cmdKVCancel, "cmdKVCancel", "Cancel");
    button(cmdKVStdRDelete, "cmdKVStdRDelete", "Delete");
    button(cmdSortByNumber, "cmdSortByNumber", "Sort by Number");
    button(cmdSortByName, "cmdSortByName", "Sort by Name");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdKVStdROK, cmdKVCancel, cmdKVStdRDelete, cmdSortByNumber, cmdSortByName})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdKVRList, 1);
    layout->addLayout(buttons);

    connect(cmdKVStdROK, &QPushButton::clicked, this, &frmSelectKVR::cmdKVStdROK_Click);
    connect(cmdKVCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdKVStdRDelete, &QPushButton::clicked, this, &frmSelectKVR::cmdKVStdRDelete_Click);
    connect(cmdSortByNumber, &QPushButton::clicked, this, [this] {
        std::vector<RouteListRow> rows = Rows();
        SortRoutesByNumber(rows);
        ShowRows(rows);
    });
    connect(cmdSortByName, &QPushButton::clicked, this, [this] {
        std::vector<RouteListRow> rows = Rows();
        SortRoutesByName(rows);
        ShowRows(rows);
    });

    CentreForm(this);
    KVRListHeadings();
    // The columns are widened for their titles at the platform's font; the window opens
    // wide enough to show them all.
    grdKVRList->FitWidthToCols();
    setFixedSize(SizeForTexts(this, QSize(Px(8850), Px(4755))));
}

void frmSelectKVR::KVRListHeadings()
{
    grdKVRList->SetRows(2);
    grdKVRList->SetRowHeight(0, Px(450));
    const int widths[] = {1000, 6240, 1000};
    for (int col = 0; col < 3; ++col) grdKVRList->SetColWidth(col, Px(widths[col]));
    const RouteListTable table = ReadRouteList();
    grdKVRList->SetTextMatrix(0, 0, table.heading.number);
    grdKVRList->SetTextMatrix(0, 1, table.heading.name);
    grdKVRList->SetTextMatrix(0, 2, table.heading.links);
    std::vector<RouteListRow> rows = table.rows;
    SortRoutesByNumber(rows);
    ShowRows(rows);
}

void frmSelectKVR::ShowRows(const std::vector<RouteListRow>& rows)
{
    grdKVRList->SetRows(static_cast<int>(rows.size()) + 1);
    for (size_t k = 0; k < rows.size(); ++k) {
        const int r = static_cast<int>(k) + 1;
        grdKVRList->SetTextMatrix(r, 0, rows[k].number);
        grdKVRList->SetTextMatrix(r, 1, rows[k].name);
        grdKVRList->SetTextMatrix(r, 2, rows[k].links);
    }
    for (int r = 0; r < grdKVRList->Rows(); ++r)
        for (int c = 0; c < 3; ++c)
            if (QTableWidgetItem* item = grdKVRList->item(r, c))
                item->setTextAlignment(c == 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    if (grdKVRList->Rows() > 1) grdKVRList->SetRow(1);
    grdKVRList->SetCol(0);
}

std::vector<RouteListRow> frmSelectKVR::Rows() const
{
    std::vector<RouteListRow> rows;
    for (int r = 1; r < grdKVRList->Rows(); ++r)
        rows.push_back({grdKVRList->TextMatrix(r, 0), grdKVRList->TextMatrix(r, 1), grdKVRList->TextMatrix(r, 2)});
    return rows;
}

RouteListRow frmSelectKVR::SelectedRow() const
{
    const int r = grdKVRList->Row();
    return {grdKVRList->TextMatrix(r, 0), grdKVRList->TextMatrix(r, 1), grdKVRList->TextMatrix(r, 2)};
}

void frmSelectKVR::cmdKVStdROK_Click()
{
    const RouteListRow row = SelectedRow();
    const bool replaces = !insertSection && (gEditStdRouteMode || !gShowSelectedSection);
    // The list stays open, and the route as it was, when the replacing is not wanted.
    if (replaces && !RouteListReplaceConfirmed(row)) return;
    const JobRouteState before = CurrentJobRoute();
    hide();
    RouteListOk(row);
    if (replaces) JobEntryForm().RouteReplaced();
    // Opened without waiting (the main window's delete command), no route command of the job
    // form follows OK: the job's extra structures follow its new route here, and a job's
    // route changed is an edit of the job.
    if (!isModal() && CurrentJobRoute() != before) {
        ExtraStructuresFollowRoute(before);
        if (!gStdRouteMode && !gEditStdRouteMode) JobEntryForm().UserEdited("grdRoute");
    }
    accept();
}

void frmSelectKVR::cmdKVStdRDelete_Click()
{
    RouteListDelete(SelectedRow());
    KVRListHeadings();
}

bool ShowStandardRouteList(QWidget* owner, bool insertSection)
{
    // "No" to the editing question opens the list again from here, not from inside its OK.
    for (;;) {
        const int result = ShowModal("frmSelectKVR", [owner, insertSection] {
            frmSelectKVR list(owner);
            list.insertSection = insertSection;
            if (insertSection) {
                list.cmdKVCancel->hide();
                list.cmdKVStdRDelete->hide();
            }
            ArrowWhileAsking arrow;
            return list.exec();
        });
        if (result != QDialog::Accepted) return false;
        if (ConfirmEditedRoute(owner)) return true;
    }
}

void ShowStandardRouteListModeless(QWidget* owner)
{
    // One list open without waiting: opened again, it comes to the front as it is.
    static QPointer<frmSelectKVR> open;
    if (open && open->isVisible() && !open->isModal()) {
        BringToFront(open);
        return;
    }
    auto* list = new frmSelectKVR(owner);
    open = list;
    list->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(list, &QDialog::accepted, list, [owner] {
        if (!ConfirmEditedRoute(owner)) ShowStandardRouteList(owner);
    });
    BringToFront(list);
}

} // namespace orvex
