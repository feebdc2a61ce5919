#include "platform/qt/cell_editor.h"

#include "platform/qt/control_events.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/qt_platform.h"
#include "platform/cell_editor_rules.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace orvex {

namespace {
// The current cell's place, with the grid's corner in the edit box's parent's coordinates.
CellPlace CurrentCellPlace(FlexGrid* grid, QLineEdit* box)
{
    QPoint corner = grid->pos();
    QWidget* parent = box->parentWidget();
    if (parent && parent != grid->parentWidget()) {
        corner = parent->isAncestorOf(grid) ? grid->mapTo(parent, QPoint(0, 0))
                                            : parent->mapFromGlobal(grid->mapToGlobal(QPoint(0, 0)));
    }
    const QRect cell = grid->CellRect();
    return {corner.x(), corner.y(), cell.x(), cell.y(), cell.width(), cell.height(), 1, 1};
}

void Place(QLineEdit* box, const BoxRect& r)
{
    box->setGeometry(r.Left, r.Top, std::max(r.Width, 0), std::max(r.Height, 0));
}

class TabAsEnter : public QObject {
public:
    explicit TabAsEnter(QLineEdit* box) : QObject(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const std::unique_ptr<QKeyEvent> enter = MakeKeyEvent(kKeyEnter);
        QApplication::sendEvent(watched, enter.get());
        return true;
    }
};
} // namespace

void PositionGridEditBox(FlexGrid* grid, QLineEdit* box)
{
    Place(box, GridEditBoxPosition(CurrentCellPlace(grid, box)));
}

void StartGridEdit(int keyAscii, QLineEdit* box, FlexGrid* grid)
{
    // A cell scrolled out of view is brought back first, so the box never lies outside
    // the grid.
    grid->ShowCell(grid->Row(), grid->Col());
    PositionGridEditBox(grid, box);
    Place(box, GridEditBoxForEditing(CurrentCellPlace(grid, box)));
    box->setText(ToQt(grid->Text()));
    box->raise();
    box->show();
    box->setFocus(Qt::OtherFocusReason);
    // The whole text is selected, so that a first typed key replaces it.
    box->selectAll();
    if (keyAscii != kKeyEnter) {
        const std::unique_ptr<QKeyEvent> key = MakeKeyEvent(keyAscii);
        QApplication::sendEvent(box, key.get());
    }
    TakeKey();
}

void GridEditKeyPress(int& keyAscii, QLineEdit* box, FlexGrid* grid)
{
    const std::string name = FromQt(grid->objectName());
    keyAscii = GridEditFilterKey(keyAscii, name, grid->Col());
    if (keyAscii != kKeyEnter) return;

    box->hide();
    grid->SetText(FromQt(box->text()));
    grid->setFocus(Qt::OtherFocusReason);
    keyAscii = 0;
    const GridCell next =
        GridCellAfterEnter(name, {grid->Row(), grid->Col()}, grid->Rows(), grid->Cols(), grid->FixedCols());
    if (next == GridCell{grid->Row(), grid->Col()}) return;
    grid->SetRow(next.Row);
    grid->SetCol(next.Col);
    grid->ShowCell(next.Row, next.Col);
    grid->Refresh();
}

void TabEndsGridEdit(QLineEdit* box) { box->installEventFilter(new TabAsEnter(box)); }

} // namespace orvex
