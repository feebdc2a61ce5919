#include "platform/qt/cell_editor.h"

#include "platform/qt/control_events.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/qt_platform.h"
#include "platform/cell_editor_rules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <optional>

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

// What the editor keeps about one edit box: the grid it edits, the cell being edited and
// the text that cell had, and whether the grid refused the text last entered. It watches
// the box's keys and focus.
class GridEditWatch : public QObject {
public:
    explicit GridEditWatch(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

    // The watch has no meta-object of its own: it is told apart from the box's other
    // children by its type.
    static GridEditWatch* Find(QObject* box)
    {
        for (QObject* child : box->children())
            if (auto* watch = dynamic_cast<GridEditWatch*>(child)) return watch;
        return nullptr;
    }
    static GridEditWatch* Of(QLineEdit* box)
    {
        if (GridEditWatch* watch = Find(box)) return watch;
        return new GridEditWatch(box);
    }

    void Opened(FlexGrid* grid)
    {
        grid_ = grid;
        cell_ = {grid->Row(), grid->Col()};
        before_ = grid->Text();
        refused_ = false;
    }
    void Refused(FlexGrid* grid)
    {
        refused_ = true;
        if (grid == grid_ && cell_.Row < grid->Rows() && cell_.Col < grid->Cols())
            grid->SetTextMatrix(cell_.Row, cell_.Col, before_);
    }
    void SetOwn(OwnGridEdit own) { own_ = std::move(own); }

    // The open edit committed as Enter commits it; false when the grid refused it.
    bool Commit()
    {
        if (box_->isHidden()) return true;
        if (own_) {
            if (own_->commit) own_->commit();
            return true;
        }
        if (ending_) return false;
        ending_ = true;
        refused_ = false;
        const std::unique_ptr<QKeyEvent> enter = MakeKeyEvent(kKeyEnter);
        QApplication::sendEvent(box_, enter.get());
        ending_ = false;
        // A check that refused the text closed the box after its message; one that kept
        // the box open has not taken the text either.
        return !refused_ && box_->isHidden();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_) return false;
        if (event->type() == QEvent::KeyPress) return KeyPress(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::ShortcutOverride && !box_->isHidden() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Escape ends the edit, not a form's own Escape shortcut.
            event->accept();
            return true;
        }
        if (event->type() == QEvent::FocusOut && !own_ && !ending_ && !box_->isHidden()) {
            // Another control or cell took the focus (not another window, nor a popup).
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) Commit();
        }
        return false;
    }

private:
    bool KeyPress(QKeyEvent* key)
    {
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        switch (key->key()) {
        case Qt::Key_Escape: Cancel(); return true;
        case Qt::Key_Tab: Tab(false); return true;
        case Qt::Key_Backtab: Tab(true); return true;
        default: return false;
        }
    }

    void Cancel()
    {
        if (own_) {
            if (own_->cancel) own_->cancel();
            return;
        }
        const bool hadFocus = box_->window()->focusWidget() == box_;
        ending_ = true;
        box_->hide();
        ending_ = false;
        if (grid_ && hadFocus) grid_->setFocus(Qt::OtherFocusReason);
    }

    void Tab(bool backwards)
    {
        if (own_) {
            if (!backwards) {
                const std::unique_ptr<QKeyEvent> enter = MakeKeyEvent(kKeyEnter);
                QApplication::sendEvent(box_, enter.get());
            } else if (own_->previous) {
                own_->previous();
            }
            return;
        }
        if (!grid_) return;
        FlexGrid* grid = grid_;
        const GridCell edited{grid->Row(), grid->Col()};
        if (!Commit()) return;
        const GridCell next = GridCellAfterTab(FromQt(grid->objectName()), edited, grid->Rows(), grid->Cols(),
                                               grid->FixedRows(), grid->FixedCols(), backwards);
        grid->SetRow(next.Row);
        grid->SetCol(next.Col);
        grid->ShowCell(next.Row, next.Col);
        grid->Refresh();
    }

    QLineEdit* box_;
    QPointer<FlexGrid> grid_;
    GridCell cell_;
    std::string before_;
    bool refused_ = false;
    bool ending_ = false;
    std::optional<OwnGridEdit> own_;
};
} // namespace

void PositionGridEditBox(FlexGrid* grid, QLineEdit* box)
{
    Place(box, GridEditBoxPosition(CurrentCellPlace(grid, box)));
}

void StartGridEdit(int keyAscii, QLineEdit* box, FlexGrid* grid)
{
    GridEditWatch::Of(box)->Opened(grid);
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

    // A box that has lost the focus to another control (a click elsewhere) leaves it there.
    const bool hadFocus = box->window()->focusWidget() == box;
    box->hide();
    grid->SetText(FromQt(box->text()));
    if (hadFocus) grid->setFocus(Qt::OtherFocusReason);
    keyAscii = 0;
    const GridCell next =
        GridCellAfterEnter(name, {grid->Row(), grid->Col()}, grid->Rows(), grid->Cols(), grid->FixedCols());
    if (next == GridCell{grid->Row(), grid->Col()}) return;
    grid->SetRow(next.Row);
    grid->SetCol(next.Col);
    grid->ShowCell(next.Row, next.Col);
    grid->Refresh();
}

void RefuseGridEdit(QLineEdit* box, FlexGrid* grid) { GridEditWatch::Of(box)->Refused(grid); }

namespace {
// A table that edits its cells with the item view's own editor (the structure form's span
// table): the editor that has the form's focus is committed and closed, as leaving it does.
void CommitItemViewEditor(QWidget* form)
{
    QWidget* editor = form->focusWidget();
    QWidget* viewport = editor ? editor->parentWidget() : nullptr;
    auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    if (!view || view->viewport() != viewport || !form->isAncestorOf(view)) return;
    QAbstractItemDelegate* delegate = view->itemDelegateForIndex(view->currentIndex());
    if (!delegate) return;
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}
} // namespace

bool CommitGridEdits(QWidget* form)
{
    CommitItemViewEditor(form);
    bool taken = true;
    for (QLineEdit* box : form->findChildren<QLineEdit*>())
        if (GridEditWatch* watch = GridEditWatch::Find(box); watch && !watch->Commit()) taken = false;
    return taken;
}

void TabEndsGridEdit(QLineEdit* box, OwnGridEdit own) { GridEditWatch::Of(box)->SetOwn(std::move(own)); }

} // namespace orvex
