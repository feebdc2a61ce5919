/*
 * Shows the rows of a VehicleDeleteList in a table and hands the Delete click back to it with the
 * selected row. The list is the one source of what is shown: ShowList refills the caption, table
 * and button from it after loading and after a deletion. ShowVehicleDeleteDialog must set
 * gVehicleDBType before the dialog is built, because the constructor gives it to the list.
 */
#include "vehicles/forms/frmDeleteDesignVeh.h"

#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/row_table.h"
#include "platform/ui.h"
#include "store/structure.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvex {

namespace {
// Column widths below are in twips: 1500 / 15 gives 100 pixels, and 4300 / 15 is cut to 286.
constexpr int kTwipsPerPixel = 15;

QTableWidgetItem* Cell(const std::string& text, Qt::Alignment alignment)
{
    auto* item = new QTableWidgetItem(ToQt(text));
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}
} // namespace

frmDeleteDesignVeh::frmDeleteDesignVeh(QWidget* parent) : QDialog(parent), list_(gVehicleDBType)
{
    setObjectName("frmDeleteDesignVeh");
    setWindowTitle("Design Vehicle Database");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    itGridDesVehList = new RowTable(this);
    itGridDesVehList->setObjectName("itGridDesVehList");
    itGridDesVehList->setColumnCount(3);
    itGridDesVehList->setHorizontalHeaderLabels({"Vehicle Number", "Vehicle Name/Title", "Axles"});
    itGridDesVehList->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    itGridDesVehList->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The first column is never narrower than its heading in the current font, with 20 pixels to
    // spare.
    const int headingWidth = itGridDesVehList->fontMetrics().horizontalAdvance("Vehicle Number") + 20;
    itGridDesVehList->setColumnWidth(0, std::max(1500 / kTwipsPerPixel, headingWidth));
    itGridDesVehList->setColumnWidth(1, 4300 / kTwipsPerPixel);
    itGridDesVehList->horizontalHeader()->setStretchLastSection(true);
    itGridDesVehList->verticalHeader()->hide();
    itGridDesVehList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    itGridDesVehList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    itGridDesVehList->setMinimumSize((1500 + 4300 + 900) / kTwipsPerPixel + 24, 300);

    cmdDelete = new QPushButton("Delete", this);
    cmdDelete->setObjectName("cmdDelete");
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    for (QPushButton* button : {cmdDelete, cmdCancel}) {
        // Dialog buttons are auto-default in Qt, so without this Enter could press Delete.
        button->setAutoDefault(false);
        button->setMinimumWidth(100);
    }
    connect(cmdDelete, &QPushButton::clicked, this, &frmDeleteDesignVeh::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDeleteDesignVeh::cmdCancel_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(itGridDesVehList, 1);
    layout->addLayout(buttons);

    // Set before Load, so the pointer callback is in place for the first read as well.
    list_.Busy = [](bool on) { SetMousePointer(on ? MousePointer::Hourglass : MousePointer::Default); };
    list_.Load();
    ShowList();
    resize(sizeHint().expandedTo(QSize(560, 360)));
}

// The pointer is put back here so that an hourglass cannot outlast the window.
frmDeleteDesignVeh::~frmDeleteDesignVeh() { SetMousePointer(MousePointer::Default); }

void frmDeleteDesignVeh::ShowList()
{
    setWindowTitle(ToQt(list_.Caption));
    // The rows must exist before setItem fills them; a shorter list also drops the surplus rows
    // here.
    itGridDesVehList->setRowCount(static_cast<int>(list_.Rows.size()));
    for (int r = 0; r < static_cast<int>(list_.Rows.size()); ++r) {
        const VehicleListEntry& row = list_.Rows[static_cast<size_t>(r)];
        itGridDesVehList->setItem(r, 0, Cell(row.Name, Qt::AlignLeft));
        itGridDesVehList->setItem(r, 1, Cell(row.Description, Qt::AlignLeft));
        itGridDesVehList->setItem(r, 2, Cell(row.NumAxles, Qt::AlignHCenter));
    }
    // CurrentRow counts from 1 and the table from 0, so CurrentRow 3 selects table row 2; at 0
    // nothing is selected here.
    if (list_.CurrentRow > 0) itGridDesVehList->selectRow(list_.CurrentRow - 1);
    cmdDelete->setEnabled(!list_.Rows.empty());
}

void frmDeleteDesignVeh::cmdDelete_Click()
{
    // With no row selected currentRow() is -1, so CurrentRow becomes 0, which stands for none.
    list_.CurrentRow = itGridDesVehList->currentRow() + 1;
    if (list_.DeleteClicked()) ShowList();
}

void frmDeleteDesignVeh::cmdCancel_Click() { done(QDialog::Rejected); }

void ShowVehicleDeleteDialog(QWidget* parent, const std::string& vehicleDBType)
{
    gVehicleDBType = vehicleDBType;
    ShowModal("frmDeleteDesignVeh", [parent] {
        frmDeleteDesignVeh dialog(parent);
        return dialog.exec();
    });
}

} // namespace orvex
