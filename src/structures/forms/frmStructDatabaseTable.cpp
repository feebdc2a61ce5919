/*
 * Shows one of four structure tables in a grid, with tools to sort, freeze, block and paint it.
 * Form_Load picks the layout, sets up the columns, has any unfinished change in the database
 * folder settled, and reads the file. The rows then move into the grid, which is their only
 * holder: painting, sorting and saving all work from there, while mRead keeps the other results of
 * the read for the save. The m flags and the button captions record which view is on, so each
 * handler must change both together with the grid.
 */
#include "structures/forms/frmStructDatabaseTable.h"

#include "platform/paths.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/table_grid.h"
#include "platform/qt/widget_builders.h"
#include "platform/ui.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/security.h"
#include "store/structure.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orvex {

namespace {

const QColor kFrozenShade(240, 240, 245);
const QColor kPaintedBlock(255, 255, 225);
const QColor kWhite(255, 255, 255);
constexpr int kRestWidth = 1000; // twips: the stretched last column's own width

// Adding 7 before dividing by 15 rounds to the nearest pixel: 6220 twips is 414.67 pixels and
// gives 415, where plain division would give 414. It holds for zero and positive values only.
constexpr int Pixels(int twips) { return (twips + 7) / 15; }
QRect Twips(int left, int top, int width, int height)
{
    return {Pixels(left), Pixels(top), Pixels(width), Pixels(height)};
}

// A button at its place on the form, in a point smaller type.
QPushButton* PlacedButton(QWidget* form, const char* name, const char* caption, QRect place)
{
    QPushButton* button = NoEnterButton(form, name, caption);
    // The longest captions fill their buttons: a point less leaves room for the frame.
    QFont face = form->font();
    face.setPointSizeF(face.pointSizeF() - 1);
    button->setFont(face);
    button->setGeometry(place);
    return button;
}

Qt::Alignment AlignmentOf(TableAlign align)
{
    switch (align) {
    case TableAlign::Left: return Qt::AlignLeft;
    case TableAlign::Right: return Qt::AlignRight;
    // Centre leaves the switch and shares the final return, which also serves a value outside the
    // three cases.
    case TableAlign::Centre: break;
    }
    return Qt::AlignHCenter;
}

// Numbers of either precision sort by their value.
SortKind TypeOf(TableColumnType type) { return type == TableColumnType::Text ? SortKind::Text : SortKind::Number; }

} // namespace

frmStructDatabaseTable::frmStructDatabaseTable(QWidget* parent) : QWidget(parent)
{
    setObjectName("frmStructDatabaseTable");
    setAttribute(Qt::WA_DeleteOnClose);
    // No minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(774, 480); // 11610 x 7200 twips
    // The form and its grid were laid out for a small face of 8.25 points.
    QFont small = font();
    // Must come before the first PlacedButton call, which takes the form's font and makes it a
    // point smaller, here 7.25 points.
    small.setPointSizeF(8.25);
    setFont(small);
    QPalette teal = palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    setPalette(teal);
    setAutoFillBackground(true);

    Label1 = new QLabel("Click on column title to alphabetically sort table on that field  (toggles between "
                        "ascending/descending order)",
                        this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(Twips(240, 120, 11175, 255));
    Label1->setAlignment(Qt::AlignCenter);
    QPalette label = Label1->palette();
    label.setColor(QPalette::WindowText, label.color(QPalette::HighlightedText));
    Label1->setPalette(label);

    itGridDBTable = new TableGrid(this);
    itGridDBTable->setObjectName("itGridDBTable");
    itGridDBTable->setGeometry(Twips(240, 480, 11175, 5535));

    cmdSortNumerically =
        PlacedButton(this, "cmdSortNumerically", "Sort plan numbers numerically", Twips(360, 6220, 2535, 375));
    cmdExtendFreezeCols =
        PlacedButton(this, "cmdExtendFreezeCols", "Freeze structure name also", Twips(360, 6660, 2535, 375));
    cmdBlockViewOfPlanNos =
        PlacedButton(this, "cmdBlockViewOfPlanNos", "Block view of structure numbers", Twips(480, 6720, 2295, 375));
    cmdBlockViewOfPlanNos->hide();
    cmdPaintRows = PlacedButton(this, "cmdPaintRows", "Paint rows in alternate colours", Twips(6120, 6480, 2415, 375));
    // Lies in the area of txtFieldDefinitions, so only one of the two may show: the definitions
    // for table 1, this button for tables 2 to 4. Form_Load makes the switch.
    cmdPaintRows->hide();

    txtFieldDefinitions = new QPlainTextEdit(this);
    txtFieldDefinitions->setObjectName("txtFieldDefinitions");
    txtFieldDefinitions->setGeometry(Twips(5640, 6120, 3495, 975));
    txtFieldDefinitions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtFieldDefinitions->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // This palette is used again for the edit mode field below, so a change of colour here reaches
    // both.
    QPalette grey = txtFieldDefinitions->palette();
    grey.setColor(QPalette::Base, QColor(224, 224, 224));
    txtFieldDefinitions->setPalette(grey);

    cmdExit = PlacedButton(this, "cmdExit", "Exit", Twips(9840, 6480, 1455, 375));

    // The edit mode: built, never offered.
    cmdEditMode = PlacedButton(this, "cmdEditMode", "Edit mode", Twips(3240, 6480, 1215, 375));
    cmdEditMode->hide();
    txtEditMode = new QLineEdit("OFF", this);
    txtEditMode->setObjectName("txtEditMode");
    txtEditMode->setGeometry(Twips(4560, 6510, 495, 300));
    txtEditMode->setAlignment(Qt::AlignCenter);
    txtEditMode->setPalette(grey);
    txtEditMode->hide();
    // Reaches from 6240 to 6615 twips and so overlaps Exit at 6480. That is why edit mode moves
    // Exit down to 6680 before showing this button.
    cmdSaveAndExit = PlacedButton(this, "cmdSaveAndExit", "Save and Exit", Twips(9840, 6240, 1455, 375));
    cmdSaveAndExit->hide();

    connect(cmdSortNumerically, &QPushButton::clicked, this, &frmStructDatabaseTable::cmdSortNumerically_Click);
    connect(cmdExtendFreezeCols, &QPushButton::clicked, this, &frmStructDatabaseTable::cmdExtendFreezeCols_Click);
    connect(cmdBlockViewOfPlanNos, &QPushButton::clicked, this, &frmStructDatabaseTable::cmdBlockViewOfPlanNos_Click);
    connect(cmdPaintRows, &QPushButton::clicked, this, &frmStructDatabaseTable::cmdPaintRows_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmStructDatabaseTable::cmdExit_Click);
    connect(cmdEditMode, &QPushButton::clicked, this, &frmStructDatabaseTable::cmdEditMode_Click);
    connect(cmdSaveAndExit, &QPushButton::clicked, this, &frmStructDatabaseTable::cmdSaveAndExit_Click);
    connect(itGridDBTable, &TableGrid::TitleSorted, this, &frmStructDatabaseTable::itGridDBTable_TitleSorted);

    Form_Load();
}

// ---- Load ---------------------------------------------------------------------------------

void frmStructDatabaseTable::Form_Load()
{
    mEditMode = mBlockView = mNumericSort = mRowsPainted = mLeadingZeros = false;
    // A number outside 1 to 4 falls back to table 1, so 0 and 7 both open the first table. The
    // choice is kept in mTableNo, so a later change of the global does not redirect a save from
    // this window.
    mTableNo = gDbTableNo >= 1 && gDbTableNo <= 4 ? gDbTableNo : 1;
    const StructureTableLayout& layout = StructureTable(mTableNo);
    setWindowTitle(layout.title);
    CentreForm(this);

    if (mTableNo > 1) {
        cmdExtendFreezeCols->setEnabled(false);
        txtFieldDefinitions->hide();
        cmdBlockViewOfPlanNos->show();
        cmdPaintRows->show();
        // In the freeze button's place, which stays there disabled.
        cmdBlockViewOfPlanNos->setGeometry(Twips(360, 6660, 2535, 375));
    }
    // Done before the read, so the titles and columns stand even when no row can be read.
    SetUpGrid(layout);

    // A change cut off in the database folder is finished, and told, before the hourglass
    // shows; one that cannot be is told instead of any row.
    std::optional<std::string> unfinished;
    try {
        // If the setting is empty this throws and nothing is settled. The same path is asked for
        // again in the read below, whose handler sets the error text.
        unfinished = SettleTableFolder(StructureTableFile(layout));
    } catch (const EmptySettingError&) {
        // Said by the read.
    }
    {
        // The inner block ends the hourglass before any message box opens.
        BusyCursor busy;
        try {
            if (unfinished) {
                mRead = {};
                mRead.error = *unfinished;
            } else {
                mRead = ReadStructureTable(layout, StructureTableFile(layout));
            }
        } catch (const EmptySettingError&) {
            mRead = {};
            mRead.error = TableReadErrorText(layout.fileName);
        }
        mLeadingZeros = mRead.leadingZeros;
        // A read that failed early may leave a table with another column count. An empty one of
        // the layout's width takes its place, so the grid's columns and its data agree.
        if (mRead.table.Cols() != layout.columns.size()) mRead.table = TextTable(layout.columns.size());
        itGridDBTable->SetTable(std::move(mRead.table)); // the grid holds the rows now
        if (mRead.complete) {
            ShadeColumn0();
            // The count is taken from the grid, because mRead.table was moved away above.
            setWindowTitle(ToQt(TableCaption(layout, static_cast<size_t>(DataRows()))));
        }
    }
    // Leaving here also skips the field definitions and the check for leading zeros, so both apply
    // to a complete read only.
    if (!mRead.complete) {
        // The view stays open with the rows read before the fault.
        MsgBox(mRead.error, vbOKOnly);
        return;
    }
    if (mTableNo == 1) txtFieldDefinitions->setPlainText(ToQtLines(LoadFieldDefinitions(mRead.file)));
    // Applies to all four tables: when the read reports leading zeros, the button that rewrites
    // the numbers stays off.
    if (mLeadingZeros) cmdSortNumerically->setEnabled(false);
}

void frmStructDatabaseTable::SetUpGrid(const StructureTableLayout& layout)
{
    TableGrid* grid = itGridDBTable;
    grid->SetCols(0);
    // The single row is the title row, row 0 of the grid. Data therefore starts at grid row 1,
    // while the TextTable behind it counts its rows from 0.
    grid->SetRows(1);
    grid->SetCols(static_cast<int>(layout.columns.size()));
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const TableColumn& column = layout.columns[i];
        const int col = static_cast<int>(i);
        grid->SetColType(col, TypeOf(column.type));
        grid->SetColAlignment(col, AlignmentOf(column.align));
        // A layout width of 0 means that no width is given: the column gets 1000 twips, which is
        // 67 pixels. The last column is stretched afterwards.
        grid->SetColWidth(col, Pixels(column.width > 0 ? column.width : kRestWidth));
        grid->SetTextMatrix(0, col, column.title);
        grid->SetColFormat(col, column.format);
    }
    grid->SetStretchLastCol(true);
    grid->SetFrozenCols(1);
    grid->SetTitleClickSort(true);
}

// The title row is left out: 121 grid rows give 120. The result is also the index of the last data
// row, and the colouring calls use it that way.
int frmStructDatabaseTable::DataRows() const { return itGridDBTable->Rows() - 1; }

// Entry r of the result belongs to grid row r + 1. The texts are copies, so they stay as they were
// if the grid changes later.
std::vector<std::string> frmStructDatabaseTable::Column0() const
{
    const TextTable& table = itGridDBTable->Table();
    std::vector<std::string> numbers;
    numbers.reserve(table.Rows());
    for (size_t r = 0; r < table.Rows(); ++r) numbers.emplace_back(table.Text(r, 0));
    return numbers;
}

// Copies every row out of the grid for the save, with any edits made there. The title row is not
// among them.
std::vector<TableRow> frmStructDatabaseTable::GridRows() const
{
    const TextTable& table = itGridDBTable->Table();
    std::vector<TableRow> rows;
    for (size_t r = 0; r < table.Rows(); ++r) rows.push_back(table.RowTexts(r));
    return rows;
}

void frmStructDatabaseTable::ShadeColumn0() { itGridDBTable->SetCellBackColor(1, 0, DataRows(), 0, kFrozenShade); }

// ---- Buttons ---------------------------------------------------------------------------------

void frmStructDatabaseTable::cmdSortNumerically_Click()
{
    {
        BusyCursor busy;
        // The numbers are rewritten in place, never copied out as a whole column.
        if (!mNumericSort) {
            // Two passes are needed: the order takes in every number of the column before the
            // first one is rewritten.
            NumericOrder order;
            const TextTable& table = itGridDBTable->Table();
            for (size_t r = 0; r < table.Rows(); ++r) order.Take(table.Text(r, 0));
            itGridDBTable->MapColTexts(0, [&order](std::string_view number) { return order.Of(number); });
            cmdSortNumerically->setText("Sort plan numbers alphabetically");
        } else {
            // Rewrites the numbers for the alphabetical order, so the button works as a switch
            // between the two forms.
            itGridDBTable->MapColTexts(0, AlphabeticalOrderOf);
            cmdSortNumerically->setText("Sort plan numbers numerically");
        }
        mNumericSort = !mNumericSort;
    }
    // Rewriting the texts moves no row, so the sort has to follow it. It runs after the block
    // above, when its hourglass has ended.
    itGridDBTable->SortRows(0, true);
}

void frmStructDatabaseTable::cmdExtendFreezeCols_Click()
{
    // The caption is the only record of the state. The test is case sensitive, so "Freeze
    // structure name also" does not match; a new wording must keep "Unfreeze" in one caption only.
    if (!cmdExtendFreezeCols->text().contains("Unfreeze")) {
        cmdExtendFreezeCols->setText("Unfreeze structure name");
        itGridDBTable->SetFrozenCols(2);
        itGridDBTable->SetCellBackColor(1, 0, DataRows(), 1, kFrozenShade);
    } else {
        cmdExtendFreezeCols->setText("Freeze structure name also");
        itGridDBTable->SetFrozenCols(1);
        // Only column 1 turns white again, as column 0 stays frozen and keeps its shade. White
        // cannot wipe out painted rows here, because this button is enabled for table 1 only and
        // painting is offered for the others.
        itGridDBTable->SetCellBackColor(1, 1, DataRows(), 1, kWhite);
    }
}

void frmStructDatabaseTable::cmdBlockViewOfPlanNos_Click()
{
    mBlockView = !mBlockView;
    itGridDBTable->SetBlockCol0(mBlockView);
    cmdBlockViewOfPlanNos->setText(mBlockView ? "Normal view of plan numbers" : "Block view of structure numbers");
}

void frmStructDatabaseTable::cmdPaintRows_Click()
{
    if (mRowsPainted) {
        RestoreUniformColour();
        return;
    }
    BusyCursor busy;
    const int lastCol = itGridDBTable->Cols() - 1;
    // Clears the shade of column 0 as well, so the rows between the painted runs show one colour
    // across their whole width.
    itGridDBTable->ResetCellColors(1, 0, DataRows(), lastCol);
    // Runs count data rows from 0 and include both ends, and the grid has its title in row 0. A
    // run from 0 to 2 therefore paints grid rows 1 to 3.
    for (const RowRun& run : PaintedRuns(Column0()))
        itGridDBTable->SetCellBackColor(static_cast<int>(run.first) + 1, 0, static_cast<int>(run.last) + 1, lastCol,
                                        kPaintedBlock);
    cmdPaintRows->setText("Restore uniform row colour");
    mRowsPainted = true;
}

void frmStructDatabaseTable::RestoreUniformColour()
{
    // The reset covers column 0 too, so the shading must come after it.
    itGridDBTable->ResetCellColors(1, 0, DataRows(), itGridDBTable->Cols() - 1);
    ShadeColumn0();
    cmdPaintRows->setText("Paint rows in alternate colours");
    mRowsPainted = false;
}

// With painted rows, a click on the title of column 2 brings back the uniform colour, while one on
// column 0 leaves the painting alone.
void frmStructDatabaseTable::itGridDBTable_TitleSorted(int col)
{
    // A sort on the structure number keeps the blocks together, and so their painting.
    if (col > 0 && mRowsPainted) RestoreUniformColour();
}

void frmStructDatabaseTable::cmdExit_Click()
{
    // Nothing is written on this path. Closing destroys the window, and edits made in the grid go
    // with it.
    itGridDBTable->SetEditable(false);
    close();
}

// ---- Edit mode and save -----------------------------------------------------------------------

void frmStructDatabaseTable::cmdEditMode_Click()
{
    // Leaving edit mode is tested first, so it works even when the edit right is gone. Edits
    // already made stay in the grid, neither saved nor undone.
    if (mEditMode) {
        mEditMode = false;
        cmdExit->move(cmdExit->x(), Pixels(6480));
        txtEditMode->setText("OFF");
        cmdSaveAndExit->hide();
        itGridDBTable->SetEditable(false);
    } else if (!gEditPrivilege) {
        ShowNotAuthorisedMessage();
    } else {
        mEditMode = true;
        cmdExit->move(cmdExit->x(), Pixels(6680)); // room for "Save and Exit" above it
        txtEditMode->setText("ON");
        cmdSaveAndExit->show();
        itGridDBTable->SetEditable(true);
    }
}

void frmStructDatabaseTable::cmdSaveAndExit_Click()
{
    // The right is asked again: the edit mode may have begun under other rights.
    if (!gEditPrivilege) {
        ShowNotAuthorisedMessage();
        return;
    }
    const StructureTableLayout& layout = StructureTable(mTableNo);
    const std::string question = std::string("Are you sure you want to save these changes?") + vbCrLf +
                                 "NOTE: A backup copy of the database will also be saved to:" + vbCrLf +
                                 "..\\Database\\" + layout.backupName;
    // Any answer but Yes leaves the file, the grid and edit mode untouched.
    if (MsgBox(question, vbYesNo | vbExclamation, kTableSaveTitle) != vbYes) return;

    // The result is carried out of the block in a flag, so the message boxes open only after the
    // hourglass has ended.
    bool saved = false;
    {
        BusyCursor busy;
        try {
            // The rows must come from the grid, since the table in mRead was given away on
            // loading. mRead supplies what else the read found out about the file.
            SaveStructureTable(layout, mRead, GridRows());
            saved = true;
        } catch (const std::exception&) {
            // Both files stand as they were; the view stays in edit mode.
        }
    }
    if (!saved) {
        MsgBox(kTableSaveFailed, vbOKOnly | vbExclamation);
        // Set after a failed save and cleared after a good one; a refused or declined save leaves
        // it alone. The window stays open, so the edits are kept and can be saved again.
        gLoadError = true;
        return;
    }
    gLoadError = false;
    MsgBox(kTableSaved, vbOKOnly);
    close();
}

} // namespace orvex
