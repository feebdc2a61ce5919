// The grid of a table view over many rows: counted as FlexGrid counts (row 0 is the
// title row, the data rows follow; sizes in pixels; texts in Windows-1252), with the
// extras such a view uses: typed columns with their alignment and display format, the
// title-click sort, frozen columns, colour blocks, the block display of column 0 and
// editing in place.
//
// Unlike FlexGrid it keeps no object for a cell: the texts stay in a TextTable, the
// colours in one byte a cell, and Qt asks only for the cells it paints. The titles are
// a header whose column boundaries the user drags to widen or narrow a column. The
// rows scroll as Qt scrolls them; the columns scroll by hiding those scrolled away, so
// that the frozen ones stay in place.
#pragma once

#include "platform/text_table.h"

#include <QColor>
#include <QTableView>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

class TableGridModel;
class TableGridDelegate;

class TableGrid : public QTableView {
    Q_OBJECT
public:
    explicit TableGrid(QWidget* parent = nullptr);

    // Rows and columns, the title row counted.
    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);
    int FixedRows() const { return 1; }
    int FixedCols() const { return 0; }

    // The data rows at once, as the columns' cells (without colours).
    void SetTable(TextTable table);
    const TextTable& Table() const;

    std::string TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const std::string& text);
    // Every data cell of a column takes the text `map` gives for its own, one cell at a
    // time, so a long column is never copied out whole.
    void MapColTexts(int col, const std::function<std::string(std::string_view)>& map);

    // The current cell (a data cell).
    int Row() const;
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);

    int ColWidth(int col) const;
    void SetColWidth(int col, int width);

    // The first data row and the first scrolled column in view.
    int TopRow() const;
    void SetTopRow(int row);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int col);

    // ---- Extras ----------------------------------------------------------------------
    void SetColType(int col, SortKind type);
    SortKind ColType(int col) const;
    void SetColAlignment(int col, Qt::Alignment alignment);
    // A data cell that holds a number shows it in this format (Format's "0.00").
    void SetColFormat(int col, const std::string& format);
    // The text a cell shows: its own, formatted, or blank as a repeat in a block.
    std::string DisplayText(int row, int col) const;

    // Columns that stay in view while the grid scrolls sideways.
    int FrozenCols() const { return frozenCols_; }
    void SetFrozenCols(int cols);
    // The last column reaches at least to the grid's right edge.
    void SetStretchLastCol(bool stretch);

    void SetCellBackColor(int row1, int col1, int row2, int col2, const QColor& colour);
    void ResetCellColors(int row1, int col1, int row2, int col2);
    QColor CellBackColor(int row, int col) const;

    // Block display of column 0: a run of rows holding the same number (blanks at
    // either end aside) shows it once, in its first row or in the top row shown.
    void SetBlockCol0(bool on);
    bool BlockCol0() const { return blockCol0_; }

    // Sorts the data rows on a column by its type; rows that compare equal keep their
    // order, and colours move with their rows.
    void SortRows(int col, bool ascending);
    // A click on a title sorts on its column, ascending, then descending on the next
    // click on the same title, and so on; TitleSorted follows.
    void SetTitleClickSort(bool on) { titleClickSort_ = on; }
    void ClickTitle(int col);

    void SetEditable(bool on);
    bool Editable() const { return editable_; }

signals:
    void TitleSorted(int col);

protected:
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TableGridModel;
    int ScrollStartCol() const { return frozenCols_; }
    int FrozenWidth() const;
    int LastLeftCol() const;
    void ApplyLeftCol(int col);
    void AfterNewTable();
    void ShowScrolledCols();
    void UpdateColumnBar();
    void StretchLastCol();
    void SetSectionWidth(int col, int width);
    int TitleWidth(int col) const;
    uint8_t ColourIndex(const QColor& colour);

    TableGridModel* model_;
    TableGridDelegate* delegate_;
    std::vector<std::string> titles_;
    std::vector<int> colWidth_; // -1: the default width
    std::vector<SortKind> colType_;
    std::vector<Qt::Alignment> colAlignment_;
    std::vector<std::string> colFormat_;
    std::vector<uint8_t> colours_;          // a cell's colour (0: none) by stored row and column
    std::vector<QColor> palette_{QColor()}; // the colours the cells use, by index
    int frozenCols_ = 0;
    int leftCol_ = 0;
    bool stretchLastCol_ = false;
    bool blockCol0_ = false;
    bool titleClickSort_ = false;
    bool editable_ = false;
    int sortCol_ = -1;
    bool sortAscending_ = true;
    bool settingWidths_ = false; // the grid itself resizes or hides a column
    bool laying_ = false;        // Qt lays out the view (its column bar is set afterwards)
};

} // namespace orvex
