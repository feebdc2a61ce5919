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
#pragma once

#include <QTableWidget>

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
    // column of -1 sets every column (and a row of -1 every row).
    int ColWidth(int col) const;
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

signals:
    void Click();
    void DblClick();
    // The current cell changed (by a click, a key or the form).
    void RowColChange();

protected:
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyboardSearch(const QString& search) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QTableWidgetItem* CellItem(int row, int col) const;
    void StyleCells(int fromRow, int fromCol);
    void SetCurrent(int row, int col);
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
    bool pressedOnCell_ = false;
    QScrollBar* vbar_;
    QScrollBar* hbar_;
};

} // namespace orvex
