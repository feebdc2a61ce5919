// The structure table view: one of the four main structure files ("VAZ1.txt" to
// "VAZ4.txt") in a grid that sorts on a title click, with the structure numbers in
// numeric or alphabetical order, the structure name frozen beside the number, the
// numbers of the multi-row tables shown as blocks and alternate blocks painted. The
// general data show the description of their fields beside them. The edit mode and its
// save are built but never offered: nothing shows "Edit mode".
//
// The table is chosen by gDbTableNo when the form loads and kept until it unloads; the
// form unloads itself when it closes.
#pragma once

#include "structures/structure_table.h"

#include <QWidget>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvex {

class TableGrid;

class frmStructDatabaseTable : public QWidget {
    Q_OBJECT
public:
    explicit frmStructDatabaseTable(QWidget* parent = nullptr);

    QLabel* Label1;
    TableGrid* itGridDBTable;
    QPushButton* cmdSortNumerically;
    QPushButton* cmdExtendFreezeCols;
    QPushButton* cmdBlockViewOfPlanNos;
    QPushButton* cmdPaintRows;
    QPlainTextEdit* txtFieldDefinitions;
    QPushButton* cmdExit;
    QPushButton* cmdEditMode;
    QLineEdit* txtEditMode;
    QPushButton* cmdSaveAndExit;

    int16_t mTableNo = 1;
    bool mEditMode = false;
    bool mBlockView = false;
    bool mNumericSort = false;
    bool mRowsPainted = false;
    bool mLeadingZeros = false;

public slots:
    void cmdSortNumerically_Click();
    void cmdExtendFreezeCols_Click();
    void cmdBlockViewOfPlanNos_Click();
    void cmdPaintRows_Click();
    void cmdExit_Click();
    void cmdEditMode_Click();
    void cmdSaveAndExit_Click();
    // The grid sorted its rows on a title click.
    void itGridDBTable_TitleSorted(int col);

private:
    void Form_Load();
    void SetUpGrid(const StructureTableLayout& layout);
    void ShadeColumn0();
    void RestoreUniformColour();
    int DataRows() const;
    std::vector<std::string> Column0() const;
    std::vector<TableRow> GridRows() const;

    StructureTableRead mRead; // the file as read at the load (its table lives in the grid)
};

} // namespace orvex
