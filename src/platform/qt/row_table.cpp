/*
 * Makes a key press choose the whole row it moves to, by answering the view's question about
 * selection before Qt's own rule does.
 */
#include "platform/qt/row_table.h"

#include <QKeyEvent>

namespace orvex {

std::optional<QItemSelectionModel::SelectionFlags> RowKeySelection(const QEvent* event, bool blocks)
{
    if (!event || event->type() != QEvent::KeyPress) return std::nullopt;
    // Shift in a block list is left to the view, which extends the run of rows.
    if (blocks && (static_cast<const QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier)) return std::nullopt;
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

RowTable::RowTable(QWidget* parent) : QTableWidget(parent)
{
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
}

QItemSelectionModel::SelectionFlags RowTable::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    if (const auto command = RowKeySelection(event, false)) return *command;
    return QTableWidget::selectionCommand(index, event);
}

} // namespace orvex
