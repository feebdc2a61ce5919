// The program's grid: a table of text cells whose first rows and columns may be fixed
// (headings, shaded, never scrolled out of view, never current by a click or a key),
// counted as the forms count them: row 0 is the heading row, fixed rows and columns
// included in Rows and Cols. The current cell (Row, Col) is any cell, a fixed one too
// when a form sets it. Sizes are in pixels. Cell texts cross as Windows-1252 text.
//
// The grid scrolls by whole rows and columns: TopRow and LeftCol are the first scrolled
// row and column shown; the rows and columns scrolled away are hidden, so the fixed
// ones stay where they are. The grid never edits a cell itself: the in-grid cell
// editor (cell_editor.h) lays a text box over it.
//
// The list windows use a few extras besides (typed columns with their alignment and
// display format, sorting with the title click, whole-row and block selection, widths
// dragged by the user); a grid that sets none of them behaves exactly as above.
#pragma once

#include "platform/text_table.h"

#include <QTableWidget>

#include <algorithm>
#include <string>
#include <vector>

class QScrollBar;

namespace orvex {

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const { return rowCount(); }
    void SetRows(int rows);
    int Cols() const { return columnCount(); }
    void SetCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int cols);

    std::string TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const std::string& text);
    // The current cell's text.
    std::string Text() const { return TextMatrix(row_, col_); }
    void SetText(const std::string& text) { SetTextMatrix(row_, col_, text); }
    // Empties every cell, fixed ones included; rows and columns stay.
    void Clear();

    // The current cell.
    int Row() const { return row_; }
    void SetRow(int row);
    int Col() const { return col_; }
    void SetCol(int col);

    // Column widths and row heights, kept while a column or row is scrolled away. A
    // column of -1 sets every column (and a row of -1 every row). A width given is the
    // least a shown column gets: one narrower than its title (the fixed rows' texts at
    // the grid's font) is widened to show the whole title; 0 hides the column.
    int ColWidth(int col) const;
    // The width the column's title needs (0 when its fixed rows are blank).
    int TitleWidth(int col) const;
    void SetColWidth(int col, int width);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    // The left edge of a column and the top edge of a row within the grid, as the grid
    // is scrolled now (a column scrolled away lies to the left of the fixed ones).
    int ColPos(int col) const;
    int RowPos(int row) const;
    // The current cell's place within the grid.
    QRect CellRect() const;

    // Scrolls the grid so that the cell is in view (a fixed cell always is).
    void ShowCell(int row, int col);
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int col);

    // The cell under the mouse at the last press (fixed cells included).
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }

    // Repaints the grid now.
    void Refresh();

    QScrollBar* RowScrollBar() const { return vbar_; }
    QScrollBar* ColScrollBar() const { return hbar_; }

    // ---- Extras of the list windows ---------------------------------------------------
    // How a sort compares a column's cells (a text that is no date sorts first in a date
    // column).
    void SetColType(int col, SortKind type);
    SortKind ColType(int col) const;
    // Where a column's texts stand in their cells (Qt::AlignLeft, AlignHCenter, AlignRight).
    void SetColAlignment(int col, Qt::Alignment alignment);
    // A column's display format (Format's "0.00"): a data cell that holds a number shows
    // it so, and keeps its own text.
    void SetColFormat(int col, const std::string& format);
    // The text a cell shows: its own, or formatted.
    std::string DisplayText(int row, int col) const;

    // The last column reaches at least to the grid's right edge.
    void SetStretchLastCol(bool stretch);

    // Sorts the data rows (those below the fixed rows) on a column by its type; rows that
    // compare equal keep their order.
    void SortRows(int col, bool ascending);
    // A click on a column's title (a fixed row's cell) sorts on that column, ascending,
    // and descending on the next click on the same title, and so on; TitleSorted follows.
    void SetTitleClickSort(bool on) { titleClickSort_ = on; }
    void ClickTitle(int col);

    // Whole-row selection: the current row is selected across every column.
    void SetRowSelect(bool on);
    // A list that picks whole rows: the current row is selected across every column and
    // the current cell stays in column `col`, whatever moves it (a click, a key, the
    // form), so the row is all a move changes; -1 ends it. The keys that would move along
    // the row scroll the columns instead (Left and Right by one, Home and End to the first
    // and the last); Ctrl+Home and Ctrl+End go to the first and the last row.
    void SetCurrentColKept(int col);
    int CurrentColKept() const { return keptCol_; }
    // Block selection: a shift click or a drag selects a run of adjacent data rows (with
    // whole-row selection). Switching it off keeps only the current row selected.
    void SetBlockSelection(bool on);
    bool BlockSelection() const { return blockSelection_; }
    // The first and last data row of the selected block; the current row for both when
    // nothing is selected.
    int SelStartRow() const;
    int SelEndRow() const;
    // Widens each column to at least the width its widest shown text needs.
    void FitColWidthsToTexts();
    // The least width of the grid becomes what shows every column at its width now, with
    // the grid's frame and room for the row scroll bar; a window sized for its texts
    // (SizeForTexts) around the grid then opens showing them all.
    void FitWidthToCols();
    // Removes one row; the rows below move up.
    void RemoveRow(int row);

    // Column widths changed by the user: a drag of a column's right boundary within the
    // fixed rows (the titles) sets its width; the pointer shows it over a boundary. The
    // widths a form sets stay the starting widths.
    void SetUserResizeCols(bool on);
    bool UserResizeCols() const { return userResizeCols_; }
    // The column whose right boundary lies under `pos` (viewport coordinates) within the
    // title rows, or -1.
    int TitleBoundaryAt(const QPoint& pos) const;

signals:
    void Click();
    void DblClick();
    // The current cell changed (by a click, a key or the form).
    void RowColChange();
    // A title click sorted the rows on `col`.
    void TitleSorted(int col);

protected:
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void keyboardSearch(const QString& search) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class FlexGridDelegate;
    QTableWidgetItem* CellItem(int row, int col) const;
    Qt::ItemFlags DataFlags() const;
    int ScrollStartCol() const { return fixedCols_; }
    int KeptCol() const; // the kept column, within the columns there are
    void StretchLastCol();
    void UseExtras();
    void StyleCells(int fromRow, int fromCol);
    void SetCurrent(int row, int col);
    // Selects the whole current row when it is a data row not selected yet.
    void SelectCurrentRow();
    void UpdateScrollBars();
    int LastTopRow() const;
    int LastLeftCol() const;
    int FixedHeight() const;
    int FixedWidth() const;
    void ApplyTopRow(int row);
    void ApplyLeftCol(int col);

    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int topRow_ = 1;
    int leftCol_ = 1;
    int mouseRow_ = -1;
    int mouseCol_ = -1;
    std::vector<int> colWidth_;  // -1: the default width
    std::vector<int> rowHeight_; // -1: the default height
    bool settingCurrent_ = false;
    int keptCol_ = -1; // the column the current cell stays in, or -1
    bool pressedOnCell_ = false;
    // The extras.
    bool stretchLastCol_ = false;
    bool titleClickSort_ = false;
    bool blockSelection_ = false;
    bool userResizeCols_ = false;
    int resizingCol_ = -1; // the column being widened by a drag, or -1
    int resizeStartX_ = 0;
    int resizeStartWidth_ = 0;
    int sortCol_ = -1;
    bool sortAscending_ = true;
    std::vector<SortKind> colType_;
    std::vector<Qt::Alignment> colAlignment_;
    std::vector<std::string> colFormat_;
    class FlexGridDelegate* delegate_ = nullptr;
    QScrollBar* vbar_;
    QScrollBar* hbar_;
};

} // namespace orvex
