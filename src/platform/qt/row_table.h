// Lists that select whole rows, and the keys. A key that moves the current row selects
// that row, with Ctrl held as without: Qt's views would move the current row with Ctrl and
// leave the selection behind, or take the row out of it, so the row the user sees chosen
// would not be the one a button takes. Shift still extends a block where a list selects
// blocks.
#pragma once

#include <QItemSelectionModel>
#include <QTableWidget>

#include <optional>

class QEvent;

namespace orvex {

// The selection a key press makes in a list that selects whole rows (`blocks`: it selects
// runs of rows by Shift); nothing, so that the view's own choice stands, for any other
// event.
std::optional<QItemSelectionModel::SelectionFlags> RowKeySelection(const QEvent* event, bool blocks);

// A plain table (its titles in its header) that selects one whole row at a time.
class RowTable : public QTableWidget {
public:
    explicit RowTable(QWidget* parent = nullptr);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
};

} // namespace orvex
