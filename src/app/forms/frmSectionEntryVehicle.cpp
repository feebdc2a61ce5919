// The job entry form's Vehicle tab: its boxes' keys and focus, the axle grid and its
// overlay edit box, and the tab's buttons, each handed to the job entry model.
#include "app/forms/frmSectionEntry.h"

#include "app/forms/frmKVVExists.h"
#include "app/forms/frmKVVPreview.h"
#include "platform/qt/cell_editor.h"
#include "platform/qt/control_events.h"
#include "platform/qt/dialog_style.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui.h"
#include "store/form_helpers.h"

#include <QMdiSubWindow>
#include <QStyle>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace orvex {

namespace {

// Calls `handler` when `control` loses the focus to another control of the program (not
// when the program's window loses the activation, or a popup opens).
class LostFocusFilter : public QObject {
public:
    LostFocusFilter(QWidget* control, std::function<void()> handler) : QObject(control), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) handler_();
        }
        return false;
    }

private:
    std::function<void()> handler_;
};

void OnLostFocus(QWidget* control, std::function<void()> handler)
{
    control->installEventFilter(new LostFocusFilter(control, std::move(handler)));
}

} // namespace

void frmSectionEntry::WireVehicleTab()
{
    // The grid never edits a cell itself: a character key opens the overlay box.
    OnKeyPress(grdAxleLoadData, [this](int& keyAscii) {
        const int key = keyAscii;
        TakeKey();
        Act([&] { model_.grdAxleLoadData_KeyPress(key); });
    });
    connect(grdAxleLoadData, &FlexGrid::RowColChange, this, [this] {
        if (!showing_)
            model_.SetAxleGridCell(grdAxleLoadData->Row(), grdAxleLoadData->Col(), grdAxleLoadData->TopRow());
    });

    const auto previousCell = [this] {
        // Committed as Enter commits it, then the cell before the one edited among the typed
        // columns (the modified load is worked out, not typed).
        const AxleGridModel& grid = model_.grdAxleLoadData;
        const GridCell edited{grid.mAxleGridRow, grid.mAxleGridCol};
        const std::unique_ptr<QKeyEvent> enter = MakeKeyEvent(kKeyEnter);
        QApplication::sendEvent(txtGridInformation, enter.get());
        if (!grid.editorOpen)
            axleCellAfterCommit_ =
                GridCellAfterTab("grdAxleLoadData", edited, grid.Rows(), kAxleGridCols - 1, 1, 1, true);
    };
    TabEndsGridEdit(txtGridInformation,
                    {[this] { RunAxleCommit(); }, previousCell, [this] { Act([&] { model_.CancelAxleGridEdit(); }); }});
    OnKeyPress(txtGridInformation, [this](int& keyAscii) {
        bool closed = false;
        keyAscii = model_.txtGridInformation_KeyPress(keyAscii, closed);
        // Enter hid the box: it has lost the focus, and its commit follows.
        if (closed) ScheduleAxleCommit(false);
    });
    connect(txtGridInformation, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!showing_) model_.txtGridInformation_Change(FromQt(text));
    });
    OnLostFocus(txtGridInformation, [this] {
        if (model_.grdAxleLoadData.editorOpen) ScheduleAxleCommit(true);
    });

    for (QLineEdit* box : {txtKVVName, txtKVVNumber, txtKVVOverallWidth, txtKVVNumberOfAxles, txtKVVOverallHeight}) {
        const std::string name = FromQt(box->objectName());
        OnKeyPress(box, [this, name](int& keyAscii) {
            const int key = keyAscii;
            Act([&] { keyAscii = model_.VehicleBoxKeyPress(name, key); });
        });
    }
    for (QLineEdit* box : {txtKVVNumber, txtKVVNumberOfAxles, txtKVVOverallWidth, txtKVVOverallHeight})
        OnGotFocus(box, [box] { QTimer::singleShot(0, box, [box] { box->selectAll(); }); });
    OnLostFocus(txtKVVNumberOfAxles, [this] {
        if (axleCountPending_ || axleCountChecking_) return;
        axleCountPending_ = true;
        // The check shows boxes, which move the focus again: it runs once the focus has moved.
        QTimer::singleShot(0, this, [this] { CheckAxleCount(); });
    });

    const auto click = [this](const char* name, auto handler) {
        connect(Button(name), &QPushButton::clicked, this, [this, handler] {
            if (CommitGridEdits(this)) Act(handler);
        });
    };
    click("cmdKVVDataInsertAxle", [this] { model_.cmdKVVDataInsertAxle_Click(); });
    click("cmdKVVDataDelete", [this] { model_.cmdKVVDataDelete_Click(); });
    click("cmdReplicateRow", [this] { model_.cmdReplicateRow_Click(); });
    click("cmdVehicleOk", [this] { model_.cmdVehicleOk_Click(); });
    click("cmdNewVehicle", [this] { model_.cmdNewVehicle_Click(); });
    click("cmdLookUpVehicle", [this] { model_.cmdLookUpVehicle_Click(); });
    click("cmdKVVDataSaveToDB", [this] { model_.cmdKVVDataSaveToDB_Click(); });
    click("cmdKVVDataPrint", [this] { model_.cmdKVVDataPrint_Click(); });
    click("cmdKVVDataPreview", [this] { model_.cmdKVVDataPreview_Click(); });
}

void frmSectionEntry::ScheduleAxleCommit(bool keepCurrentCell)
{
    if (axleCommitPending_) return;
    axleCommitPending_ = true;
    axleCommitKeepsCell_ = keepCurrentCell;
    QTimer::singleShot(0, this, [this] {
        if (axleCommitPending_) RunAxleCommit();
    });
}

void frmSectionEntry::RunAxleCommit()
{
    axleCommitPending_ = false;
    const std::string text = FromQt(txtGridInformation->text());
    // A click on another cell made that cell current before the commit runs: it stays so.
    std::optional<GridCell> current = axleCellAfterCommit_;
    axleCellAfterCommit_.reset();
    if (!current && axleCommitKeepsCell_) current = GridCell{grdAxleLoadData->Row(), grdAxleLoadData->Col()};
    axleCommitKeepsCell_ = false;
    Act([&] { model_.txtGridInformation_LostFocus(text, current); });
}

void frmSectionEntry::CheckAxleCount()
{
    axleCountPending_ = false;
    if (axleCountChecking_) return;
    axleCountChecking_ = true;
    Act([&] { model_.txtKVVNumberOfAxles_LostFocus(); });
    axleCountChecking_ = false;
}

void frmSectionEntry::ShowAxleGrid(const AxleGridModel& m)
{
    FlexGrid* grid = grdAxleLoadData;
    const int rows = m.Rows();
    if (grid->Rows() != rows) grid->SetRows(rows);
    for (int col = 0; col < kAxleGridCols; ++col) {
        const int width = m.colWidths[static_cast<size_t>(col)] / 15;
        if (grid->ColWidth(col) != width) grid->SetColWidth(col, width);
    }
    // Every column in view beside the row scroll bar (a title may have widened its column).
    int columns = 0;
    for (int col = 0; col < kAxleGridCols; ++col) columns += grid->ColWidth(col);
    const int least = columns + 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 1;
    if (grid->minimumWidth() != least) {
        grid->setMinimumWidth(least);
        // The designed size is the least: the form widens when the grid no longer fits
        // beside the axle-load rule.
        const QSize fits = SizeForTexts(this, QSize(kDesignedWidth / 15, kDesignedHeight / 15));
        if (fits != size()) {
            setFixedSize(fits);
            if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->adjustSize();
        }
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kAxleGridCols; ++c) {
            const std::string text = m.Text(r, c);
            if (grid->TextMatrix(r, c) != text || !grid->item(r, c)) {
                grid->SetTextMatrix(r, c, text);
                if (QTableWidgetItem* item = grid->item(r, c)) item->setTextAlignment(Qt::AlignCenter);
            }
        }
    if (grid->TopRow() != m.topRow) grid->SetTopRow(m.topRow);
    grid->SetRow(m.row);
    grid->SetCol(m.col);

    if (m.editorOpen && txtGridInformation->isHidden()) {
        // The box opens over the cell being edited, with the cell's text (and the key that
        // opened it, typed through the box's filter).
        grid->ShowCell(m.mAxleGridRow, m.mAxleGridCol);
        PositionGridEditBox(grid, txtGridInformation);
        const QRect cell = grid->CellRect();
        txtGridInformation->resize(std::max(cell.width() - 2, 0), std::max(cell.height() - 2, 0));
        txtGridInformation->setText(ToQt(m.editText));
        if (m.editSelected) txtGridInformation->selectAll();
        else txtGridInformation->deselect();
        txtGridInformation->raise();
        txtGridInformation->show();
    } else if (!m.editorOpen && !txtGridInformation->isHidden()) {
        txtGridInformation->hide();
    }
}

// ---- The model's requests ---------------------------------------------------------------------

void frmSectionEntry::SetFocusTo(const std::string& controlName) { pendingFocus_ = controlName; }

void frmSectionEntry::Beep() { QApplication::beep(); }

void frmSectionEntry::ShowKVVExists() { ShowKVVExistsPrompt(this); }

void frmSectionEntry::ShowVehiclePreview()
{
    // The focus goes to the Preview button first: given once the controls are shown, after
    // the preview, it would make this form the active window again, in front of the preview.
    GivePendingFocus();
    ShowKVVPreview();
}

} // namespace orvex
