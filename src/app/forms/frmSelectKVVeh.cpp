/*
 * Fills a grid with the library's vehicles as soon as the window is built, then acts on the
 * selected row or block. OK and Preview look a vehicle up by the text in column 0: OK for the job
 * or a waiting load-ratio panel, Preview for gPreviewKVV. Delete goes by the number stored behind
 * that text. Row 0 holds the headings, so vehicles start at row 1. Unload marks the window as
 * finished before closing it, and Qt deletes it afterwards.
 */
#include "app/forms/frmSelectKVVeh.h"

#include "app/forms/list_grid.h"
#include "platform/qt/widget_builders.h"
#include "app/vehicle_library_list.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui.h"
#include "app/saved_application_list.h"
#include "store/database_files.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/vehicles_library.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace orvex {

namespace {
constexpr int kTwips = 15;
constexpr const char* kCaption = "Kavari Vehicle Database";
// Item role in column 0 that keeps the number as it was read. cmdSortNumerically_Click rewrites
// the shown text, so a delete takes its number from here.
constexpr int kStoredNumber = Qt::UserRole + 1;

// The static is built on first use, so an opener can be set even during another file's static
// initialisation. It starts empty, and cmdPreview_Click tests for that before calling it.
std::function<void()>& PreviewOpener()
{
    static std::function<void()> open;
    return open;
}

} // namespace

void SetVehiclePreviewOpener(std::function<void()> open) { PreviewOpener() = std::move(open); }

frmSelectKVVeh::frmSelectKVVeh(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("frmSelectKVVeh");
    // close() only schedules the deletion for the event loop, so a handler can still finish after
    // Unload.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setWindowTitle(kCaption);

    Label1 = new QLabel("Click on column title to alphabetically sort table on that field  (toggle "
                        "ascending/descending order)",
                        this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    itGridKVVehicles = new FlexGrid(this);
    itGridKVVehicles->setObjectName("itGridKVVehicles");
    cmdDelete = NoEnterButton(this, "cmdDelete", "Delete");
    cmdSortNumerically = NoEnterButton(this, "cmdSortNumerically", "Sort Vehs in Num Order");
    cmdOK = NoEnterButton(this, "cmdOK", "OK");
    cmdPreview = NoEnterButton(this, "cmdPreview", "Preview");
    cmdCancel = NoEnterButton(this, "cmdCancel", "Cancel");
    connect(cmdDelete, &QPushButton::clicked, this, &frmSelectKVVeh::cmdDelete_Click);
    connect(cmdSortNumerically, &QPushButton::clicked, this, &frmSelectKVVeh::cmdSortNumerically_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectKVVeh::cmdOK_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmSelectKVVeh::cmdPreview_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectKVVeh::cmdCancel_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdSortNumerically);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdPreview);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(itGridKVVehicles, 1);
    layout->addLayout(buttons);
    // Closed by its close box or by the main window: it answers the load-ratio panel no more.
    connect(this, &QObject::destroyed, [] { LoadRatioPanel().SecondVehicleListClosed(); });
    // The rows go in before the size is fixed, because WidthForNames adds up the column widths
    // that Form_Load fits to the texts. It also reads the margins of the layout made above.
    Form_Load();
    // The designed size is 8175 / 15 = 545 by 6105 / 15 = 407 pixels.
    setFixedSize(WidthForNames(8175 / kTwips), 6105 / kTwips);
}

int frmSelectKVVeh::WidthForNames(int designed) const
{
    // The names' column fills the grid's width, and the list is as wide as its longest name
    // needs, within the screen: every name shows whole, with no scroll bar beside it, unless
    // one is longer than the screen allows (its tooltip then shows it).
    const FlexGrid* grid = itGridKVVehicles;
    int columns = 0;
    for (int c = 0; c < grid->Cols(); ++c) columns += grid->ColWidth(c);
    const QMargins margins = layout()->contentsMargins();
    const int needed =
        columns + 2 * grid->frameWidth() + grid->RowScrollBar()->sizeHint().width() + margins.left() + margins.right();
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    // Room for the window manager's frame either side.
    const int room = shownOn ? shownOn->availableGeometry().width() - 20 : needed;
    // The designed width wins over the screen limit. With 545 designed and room for 1900, a need
    // of 700 gives 700 and a need of 500 gives 545; room for only 500 still gives 545.
    return std::max(designed, std::min(needed, room));
}

void frmSelectKVVeh::Form_Load()
{
    BusyCursor busy;
    FlexGrid* grid = itGridKVVehicles;
    SetUpListGrid(grid, {{"Veh No.", SortKind::Text, Qt::AlignLeft, 1200},
                         {"Axles", SortKind::Number, Qt::AlignHCenter, 800},
                         {"Mass (t)", SortKind::Number, Qt::AlignHCenter, 950},
                         {"Vehicle Name/Title", SortKind::Text, Qt::AlignLeft, 0}});
    grid->SetColFormat(2, "0.0");

    count_ = 0;
    std::vector<VehicleListRow> rows;
    try {
        rows = ReadVehicleList();
    } catch (const DatabaseFileError& e) {
        // The busy cursor is dropped first so that it does not stay up behind the message box.
        // After a failed read count_ is 0 and the caption shows no total.
        SetMousePointer(MousePointer::Default);
        // One box: what is wrong and where, then the warning.
        ReportStoreError(e.what() + std::string(vbCrLf) + vbCrLf + kVehicleListWarning);
        padded_ = false;
        return;
    }
    for (const VehicleListRow& row : rows) {
        // Rows() counts the heading row too, so it is also the index of the row about to be added:
        // 1 for the first vehicle.
        const int r = grid->Rows();
        grid->SetRows(r + 1);
        grid->SetTextMatrix(r, 0, row.Number);
        grid->SetTextMatrix(r, 1, row.Axles);
        grid->SetTextMatrix(r, 2, row.Mass);
        grid->SetTextMatrix(r, 3, row.Name);
        grid->item(r, 3)->setToolTip(ToQt(row.Name));
        grid->item(r, 0)->setData(kStoredNumber, ToQt(row.Number));
        ++count_;
    }
    grid->SortRows(1, true);
    grid->FitColWidthsToTexts();
    // Selected after the sort, so the current row is the first vehicle in the order shown.
    if (grid->Rows() > 1) grid->SetRow(1);
    setWindowTitle(ToQt(CaptionWithTotal(FromQt(windowTitle()), count_)));
    padded_ = false;
}

// Gives an empty string when the row has no item in column 0.
std::string frmSelectKVVeh::StoredNumber(int row) const
{
    const QTableWidgetItem* item = itGridKVVehicles->item(row, 0);
    return item ? FromQt(item->data(kStoredNumber).toString()) : std::string();
}

bool frmSelectKVVeh::DataRowSelected() const
{
    const int row = itGridKVVehicles->Row();
    return row >= 1 && row < itGridKVVehicles->Rows();
}

// Overwrites the job's vehicle and its description. The row is not checked here, so callers test
// DataRowSelected first.
bool frmSelectKVVeh::GetKVVInfoFromFile()
{
    return GetLibraryVehicle(itGridKVVehicles->TextMatrix(itGridKVVehicles->Row(), 0), gCurrentKVV,
                             &gJobID.KVVDescription);
}

// The null description leaves gJobID as it is, so a preview does not alter the job.
bool frmSelectKVVeh::GetPreviewKVV()
{
    return GetLibraryVehicle(itGridKVVehicles->TextMatrix(itGridKVVehicles->Row(), 0), gPreviewKVV, nullptr);
}

void frmSelectKVVeh::cmdOK_Click()
{
    if (!DataRowSelected()) {
        QApplication::beep();
        return;
    }
    // A pick for the load-ratio panel's second vehicle is the panel's: the job keeps its own.
    if (LoadRatioPanel().AwaitsSecondVehicle()) {
        // Read into a local, which leaves gCurrentKVV alone. If the read fails the list stays open
        // for another pick.
        KVVehicle second;
        if (!GetLibraryVehicle(itGridKVVehicles->TextMatrix(itGridKVVehicles->Row(), 0), second, nullptr)) return;
        Unload();
        LoadRatioPanel().TakeSecondVehicle(second);
        return;
    }
    // Kept for comparison, so that choosing the vehicle the job already has does not count as an
    // edit.
    const KVVehicle before = gCurrentKVV;
    if (!GetKVVInfoFromFile()) return;
    if (gCurrentKVV != before) JobEntryForm().UserEdited("grdAxleLoadData");
    Unload();
    for (const char* menu : {"mnuPrintKVVData", "mnuEditVehicleData", "mnuPrintVehicleData"})
        MainWindow().SetMenuEnabled(menu, true);
    JobEntryForm().UpdateDisplay();
}

void frmSelectKVVeh::cmdPreview_Click()
{
    if (!DataRowSelected()) {
        QApplication::beep();
        return;
    }
    if (GetPreviewKVV() && PreviewOpener()) PreviewOpener()();
}

void frmSelectKVVeh::cmdCancel_Click() { Unload(); }

// The destroyed handler set in the constructor calls SecondVehicleListClosed again when the window
// is deleted, so the panel must accept being told twice. unloaded_ lets the host replace this
// window while its deletion is still pending.
void frmSelectKVVeh::Unload()
{
    // A list opened for the load-ratio panel's second vehicle answers it no more.
    LoadRatioPanel().SecondVehicleListClosed();
    itGridKVVehicles->SetBlockSelection(false);
    unloaded_ = true;
    hide();
    close();
}

void frmSelectKVVeh::cmdDelete_Click()
{
    FlexGrid* grid = itGridKVVehicles;
    const int first = grid->SelStartRow(), last = grid->SelEndRow();
    // Refuses a block that touches the heading row, is empty or runs past the last row.
    if (first < 1 || last < first || last >= grid->Rows()) {
        QApplication::beep();
        return;
    }
    if (MsgBox("Are you sure you want to delete this block of KV Vehicles?", vbYesNo) != vbYes) return;
    BusyCursor busy;
    // Each removal moves the next row up to `first`, so the index stays put: for rows 3 to 5, row
    // 3 is deleted three times.
    for (int n = last - first + 1; n > 0; --n) {
        // A delete that fails has shown its box: its row stays and the rest of the block too.
        if (!DeleteVehicleRecords(StoredNumber(first))) break;
        grid->RemoveRow(first);
        --count_;
        setWindowTitle(ToQt(CaptionWithTotal(FromQt(windowTitle()), count_)));
    }
    // When the block reached the end of the list, no row is left at `first` and the selection is
    // not set.
    if (first < grid->Rows()) {
        grid->SetRow(first);
        grid->SetCol(0);
    }
}

// Column 0 sorts as text, where 10 comes before 9; padding the numbers makes text order match
// numeric order. The button's caption offers the order not shown now.
void frmSelectKVVeh::cmdSortNumerically_Click()
{
    FlexGrid* grid = itGridKVVehicles;
    std::vector<std::string> numbers;
    for (int r = 1; r < grid->Rows(); ++r) numbers.push_back(grid->TextMatrix(r, 0));
    ToggleNumberPadding(numbers, padded_);
    // Row 1 takes numbers[0], because the heading row was left out of the vector.
    for (int r = 1; r < grid->Rows(); ++r) grid->SetTextMatrix(r, 0, numbers[static_cast<size_t>(r - 1)]);
    cmdSortNumerically->setText(padded_ ? "Sort Vehs Alphabetically" : "Sort Vehs in Num Order");
    grid->SortRows(0, true);
}

} // namespace orvex
