/*
 * Builds a dialog for editing one vehicle and wires its controls to an editor object that does the
 * real work. The handlers that load, save, clear or close share one pattern: ReadRecord copies the
 * controls into editor_, one editor_ call acts on that record, and ShowRecord copies the outcome
 * back when there is something new to show. The controls and the record are thus two copies that
 * agree only around these calls, so a handler that leaves out a step works on old text or shows
 * it. A derived form passes in the control names and adds its own fields through two virtual
 * methods.
 */
#include "vehicles/forms/vehicle_editor_form.h"

#include "platform/qt/cell_editor.h"
#include "platform/qt/control_events.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/widget_builders.h"
#include "store/form_helpers.h"
#include "store/helpers.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvex {

namespace {

// Grid measures are written in twips and divided to whole pixels, the fraction dropped: 1000 gives
// 66 and 1570 gives 104.
constexpr int kTwipsPerPixel = 15;
constexpr int kDoubleQuote = 34;

} // namespace

VehicleEditorForm::VehicleEditorForm(VehicleLibrary library, const Names& names, QWidget* parent)
    : QDialog(parent), editor_(library)
{
    setObjectName(names.form);
    SetCaption(this, names.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    nameBox_ = Box(this, names.name);
    descriptionBox_ = Box(this, names.description);
    axlesBox_ = Box(this, names.axles);
    listLabel_ = new QLabel("Select vehicle from Database:", this);
    listLabel_->setObjectName("lblSelectFromDatabse");
    list_ = new QComboBox(this);
    list_->setObjectName(names.list);
    list_->setMinimumContentsLength(20);
    grid_ = new FlexGrid(this);
    grid_->setObjectName(names.grid);
    // One hidden box serves as the editor for every grid cell, so only one cell can be in edit at
    // a time.
    cellBox_ = Box(this, "txtDummyAxleDataCell");
    cellBox_->setFrame(false);
    cellBox_->hide();
    // Enter in a box never presses a button: the boxes' own Enter moves the focus on.
    clearButton_ = NoEnterButton(this, names.clear, "Clear Vehicle Data");
    saveButton_ = NoEnterButton(this, names.save, names.saveCaption);
    closeButton_ = NoEnterButton(this, "cmdCancel", "Close");
    helpButton_ = NoEnterButton(this, "cmdHelp", "Help");

    fields_ = new QGridLayout;
    fields_->setHorizontalSpacing(8);
    AddField(names.nameLabel, nameBox_);
    AddField(names.descriptionLabel, descriptionBox_);
    AddField(names.axlesLabel, axlesBox_);
    axlesBox_->setMaximumWidth(80);
    nameBox_->setMinimumWidth(260);
    descriptionBox_->setMinimumWidth(260);

    auto* listRow = new QHBoxLayout;
    listRow->addWidget(listLabel_);
    listRow->addWidget(list_, 1);

    auto* gridLabel = new QLabel("Axle Details:", this);
    column_ = new QVBoxLayout;
    column_->addLayout(listRow);
    column_->addSpacing(6);
    column_->addLayout(fields_);
    column_->addSpacing(6);
    column_->addWidget(gridLabel);
    column_->addWidget(grid_, 1, Qt::AlignLeft);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {clearButton_, saveButton_, closeButton_, helpButton_}) {
        button->setMinimumWidth(150);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(column_, 1);
    layout->addSpacing(10);
    layout->addLayout(buttons);

    // Has to run before the size is worked out below: it creates the rows and columns whose widths
    // and height are read there, and row 1 does not exist until then.
    SetAxleGridHeadings();
    // The grid shows its three columns and a dozen axles, with room for its scroll bar.
    int width = 4;
    for (int c = 0; c < grid_->Cols(); ++c) width += grid_->ColWidth(c);
    grid_->setFixedSize(width + 20, 13 * grid_->RowHeight(1) + 4);

    // Qt sends activated only for a choice made by the user, so refilling the list or clearing its
    // selection in ListVehicles does not load a vehicle.
    connect(list_, &QComboBox::activated, this, &VehicleEditorForm::VehicleList_Click);
    connect(saveButton_, &QPushButton::clicked, this, &VehicleEditorForm::cmdSave_Click);
    connect(closeButton_, &QPushButton::clicked, this, &VehicleEditorForm::cmdCancel_Click);
    connect(clearButton_, &QPushButton::clicked, this, &VehicleEditorForm::cmdClear_Click);
    connect(helpButton_, &QPushButton::clicked, this, &VehicleEditorForm::cmdHelp_Click);

    RefuseQuotes(nameBox_, [this](int& key) {
        if (key != kKeyEnter) return;
        // A key set to 0 is swallowed; here Enter only moves on to the next box.
        key = 0;
        descriptionBox_->setFocus(Qt::TabFocusReason);
    });
    RefuseQuotes(descriptionBox_, [this](int& key) {
        // Runs for each key press that RefuseQuotes lets through, Enter included, but not for a
        // refused quote.
        editor_.Edited();
        if (key != kKeyEnter) return;
        key = 0;
        axlesBox_->setFocus(Qt::TabFocusReason);
    });
    RefuseQuotes(axlesBox_, [this](int& key) {
        if (key != kKeyEnter) return;
        key = 0;
        // The handler itself sends the focus on to the grid. The FocusOut this causes comes back
        // through eventFilter and is stopped there by countRunning_.
        NumberOfAxles_LostFocus();
    });
    axlesBox_->installEventFilter(this);
    OnKeyPress(grid_, [this](int& key) {
        editor_.Edited();
        StartGridEdit(key, cellBox_, grid_);
    });
    OnGotFocus(cellBox_, [] { SelectActiveText(); });
    OnKeyPress(cellBox_, [this](int& key) { GridEditKeyPress(key, cellBox_, grid_); });

    editor_.Busy = [](bool on) { SetMousePointer(on ? MousePointer::Hourglass : MousePointer::Default); };
    editor_.ListChanged = [this] { ListVehicles(); };
}

VehicleEditorForm::~VehicleEditorForm() { SetMousePointer(MousePointer::Default); }

void VehicleEditorForm::AddField(const char* label, QWidget* control)
{
    // Read once before anything is added, since adding the caption raises the count and would put
    // the control one row lower. An empty QGridLayout already reports one row, so the first field
    // lands in row 1 and row 0 stays empty.
    const int row = fields_->rowCount();
    auto* caption = new QLabel(PlainCaption(label), this);
    caption->setBuddy(control);
    fields_->addWidget(caption, row, 0);
    fields_->addWidget(control, row, 1);
}

void VehicleEditorForm::RefuseQuotes(QLineEdit* box, std::function<void(int&)> then)
{
    // The quote test comes first, so `then` never sees a quote. `then` is moved into the handler
    // because that outlives this call, and it may be empty when a box needs no key handling of its
    // own.
    OnKeyPress(box, [then = std::move(then)](int& key) {
        if (key == kDoubleQuote) {
            key = 0;
            return;
        }
        if (then) then(key);
    });
}

// Sets the grid's shape, headings and alignment. It can be repeated at will, and ShowRecord does
// so after filling the cells.
void VehicleEditorForm::SetAxleGridHeadings()
{
    grid_->SetRows(kAxleGridRows + 1);
    grid_->SetCols(3);
    grid_->SetFixedRows(1);
    grid_->SetFixedCols(1);
    // The columns' widths, or their headings' where this screen's font needs more.
    const int widths[] = {1000, 1570, 1765};
    const char* headings[] = {"Axle Number", "Axle Spacing (m)", "Axle Load (kN)"};
    for (int c = 0; c < 3; ++c)
        grid_->SetColWidth(
            c, std::max(widths[c] / kTwipsPerPixel, grid_->fontMetrics().horizontalAdvance(headings[c]) + 14));
    grid_->SetRowHeight(0, std::max(300 / kTwipsPerPixel, grid_->fontMetrics().height() + 6));
    for (int c = 0; c < 3; ++c) grid_->SetTextMatrix(0, c, headings[c]);
    // Alignment belongs to the cell items, and a cell without an item is passed over. That is why
    // this must run again once texts have been written.
    for (int r = 0; r < grid_->Rows(); ++r)
        for (int c = 0; c < 3; ++c)
            if (QTableWidgetItem* cell = grid_->item(r, c)) cell->setTextAlignment(Qt::AlignCenter);
}

// Ends in ShowRecord, which calls the virtual ShowOwnFields. During this base class's constructor
// that call would reach only the empty base version, so the derived form has to make the call
// itself.
void VehicleEditorForm::Open(bool newVehicle, const std::string& handedOverName)
{
    const bool showList = editor_.Open(newVehicle, handedOverName);
    listLabel_->setVisible(showList);
    list_->setVisible(showList);
    if (showList) ListVehicles();
    ShowRecord();
}

void VehicleEditorForm::ListVehicles()
{
    list_->clear();
    for (const std::string& name : editor_.ListNames()) list_->addItem(ToQt(name));
    // No entry is selected after a refill, so picking any name, even the first, is a fresh choice.
    list_->setCurrentIndex(-1);
}

void VehicleEditorForm::ReadRecord()
{
    editor_.Name = FromQt(nameBox_->text());
    editor_.Description = FromQt(descriptionBox_->text());
    editor_.AxleCountText = FromQt(axlesBox_->text());
    // Grid row 0 is the heading, so record row r matches grid row r and record row 0 is left
    // alone. The record needs at least kAxleGridRows + 1 rows. Texts are copied as typed, without
    // any check here.
    for (int r = 1; r <= kAxleGridRows; ++r) {
        AxleCells& row = editor_.Rows[static_cast<size_t>(r)];
        row = {grid_->TextMatrix(r, 0), grid_->TextMatrix(r, 1), grid_->TextMatrix(r, 2)};
    }
    ReadOwnFields();
}

void VehicleEditorForm::ShowRecord()
{
    nameBox_->setText(ToQt(editor_.Name));
    descriptionBox_->setText(ToQt(editor_.Description));
    axlesBox_->setText(ToQt(editor_.AxleCountText));
    for (int r = 1; r <= kAxleGridRows; ++r) {
        const AxleCells& row = editor_.Rows[static_cast<size_t>(r)];
        grid_->SetTextMatrix(r, 0, row.Number);
        grid_->SetTextMatrix(r, 1, row.Spacing);
        grid_->SetTextMatrix(r, 2, row.Load);
    }
    // Centres cells that got their first text in the loop above.
    SetAxleGridHeadings();
    ShowOwnFields();
}

void VehicleEditorForm::VehicleList_Click(int index)
{
    // An index below 0 means no entry. When the open cell edit cannot be committed nothing is
    // loaded, and the controls stay as they are.
    if (index < 0 || !CommitGridEdits(this)) return;
    // Brings the record up to date first, so that Load starts from what the window shows and not
    // from an earlier state.
    ReadRecord();
    editor_.Load(FromQt(list_->itemText(index)));
    ShowRecord();
}

void VehicleEditorForm::NumberOfAxles_LostFocus()
{
    // Moving the focus to the grid takes it from the count box again: once is enough.
    if (countRunning_) return;
    countRunning_ = true;
    ReadRecord();
    editor_.AxleCountEntered();
    ShowRecord();
    // Puts the cursor on the first axle's spacing, as column 0 holds the axle number.
    grid_->SetRow(1);
    grid_->SetCol(1);
    grid_->setFocus(Qt::OtherFocusReason);
    countRunning_ = false;
}

bool VehicleEditorForm::eventFilter(QObject* watched, QEvent* event)
{
    // Every loss of the focus to another control of the program, not one to a box or
    // another window (which would ask again as soon as the box took the focus).
    if (watched == axlesBox_ && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) NumberOfAxles_LostFocus();
    }
    // The event is only observed and still goes on, so the box handles its own loss of focus as
    // usual.
    return QDialog::eventFilter(watched, event);
}

void VehicleEditorForm::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the editor past its unsaved-data question.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void VehicleEditorForm::cmdSave_Click()
{
    // The axle checks and the save see what the grid shows.
    if (!CommitGridEdits(this)) return;
    ReadRecord();
    editor_.SaveClicked();
    // Shown whatever the outcome of the save, so that any change the editor made to the record is
    // seen.
    ShowRecord();
}

void VehicleEditorForm::cmdCancel_Click()
{
    if (!CommitGridEdits(this)) return;
    ReadRecord();
    // A refusal keeps the window open, and the record is shown again in case the editor changed
    // it.
    if (!editor_.CloseClicked()) {
        ShowRecord();
        return;
    }
    done(QDialog::Accepted);
}

void VehicleEditorForm::cmdClear_Click()
{
    ReadRecord();
    // When the editor reports no clearing, the controls are left untouched.
    if (editor_.ClearClicked()) ShowRecord();
}

void VehicleEditorForm::cmdHelp_Click() { ShowHelpFile("Jobdata-Vehicle.htm"); }

} // namespace orvex
