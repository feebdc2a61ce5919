// The structure table view offscreen: each table as it opens, its four toggles, the
// title-click sort and the painting, a faulty file, and the hidden edit mode with its save.
#include "structures/forms/frmStructDatabaseTable.h"

#include "platform/atomic_file.h"
#include "platform/qt/table_grid.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/render_png.h"
#include "platform/record_file.h"
#include "platform/scripted_ui.h"
#include "store/job.h"
#include "store/security.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "store/structure.h"
#include "store/structure_db.h"
#include "support/grid_clicks.h"
#include "support/temp_install.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace orvex {
namespace {

using test::TempInstall;

// Background of the frozen columns: column 0 as a table opens, and column 1 as well while the
// structure name is frozen.
const QColor kShade(240, 240, 245);
const QColor kPainted(255, 255, 225);
const QColor kWhite(255, 255, 255);

// Builds one VAZ1 record of 27 quoted fields in the file's own order, ended by CR LF. Only the
// number, name and road vary; the other values are constant, so a test can look for "8.4" (21st
// field) or "0.9" (26th) in whichever grid column the form puts them.
std::string GeneralRecord(const std::string& number, const std::string& name, const std::string& road)
{
    return "\"" + number + "\",\"" + name + "\",\"Kerrin Hwy\",\"A14\",\"" + road +
           "\",\"T44\",\"1984\",\"3\",\"1\",\"101\",\"0\",\"1\",\"1\",\"1\",\"1\",\"0\",\"0\",\"5.2\",\"0.5\",\"15\","
           "\"8.4\",\"first comment\",\"second comment\",\"True\",\"False\",\"0.9\",\"True\"\r\n";
}

// The four numbers stand in an order that is neither alphabetical nor numerical, so the order in
// the grid tells whether the rows are as read (99 first), sorted as text (99 last) or sorted by
// value (99, 100, 1000, 1000A).
const std::string kVaz1 =
    "\"Structure No\",\"Structure Name\",\"etc\"\r\n" + GeneralRecord("99", "Tallow Creek", "Zeta Road") +
    GeneralRecord("1000A", "Hollow Gully", "Alpha Road") + GeneralRecord("100", "Bexley Flat", "Kerrin Highway") +
    GeneralRecord("1000", "Mill Race", "Mill Road");

// Seven records of four structures, with blocks of 2, 1, 3 and 1 rows for the block view and the
// painting. Groups 1 and 3 of 2040 share the span 9.5, which shows how equal sort keys are
// ordered, and 18.255 has one decimal more than the grid displays.
const std::string kVaz2 =
    "\"Structure No\",\"Span Group\",\"No of Spans\",\"Span Length (m)\",\"G1\",\"G2\",\"K\",\"Notes\",\"DLA\"\r\n"
    "\"1022\",\"1\",\"3\",\"14\",\"2.1\",\"0\",\"0\",\"\",\"0\"\r\n"
    "\"1022\",\"2\",\"1\",\"18.255\",\"2.1\",\"0\",\"0\",\"[B]\",\"0\"\r\n"
    "\"987\",\"1\",\"1\",\"12\",\"1.2\",\"0\",\"0\",\"\",\"0\"\r\n"
    "\"2040\",\"1\",\"1\",\"9.5\",\"1.5\",\"0\",\"0\",\"\",\"0\"\r\n"
    "\"2040\",\"2\",\"2\",\"21\",\"1.5\",\"0\",\"0\",\"\",\"0\"\r\n"
    "\"2040\",\"3\",\"1\",\"9.5\",\"1.5\",\"0\",\"0\",\"\",\"0\"\r\n"
    "\"3001\",\"1\",\"1\",\"6\",\"1\",\"0\",\"0\",\"\",\"0\"\r\n";

// "0123" brings its own leading zero. The numeric sort pads numbers with zeros, and a complete
// table holding such a number opens with that sort disabled.
const std::string kVaz3 = "\"Structure No\",\"Span Group\",\"Capacity Set\",\"140\",\"Ult\",\"WS\"\r\n"
                          "\"1022\",\"1\",\"1\",\"1050\",\"1570\",\"740\"\r\n"
                          "\"0123\",\"1\",\"1\",\"800\",\"1200\",\"0\"\r\n";

// Ix is in mm4 here, so 250000000 appears in the grid as 250, in units of 10^6 mm4. The 1430.25 in
// the second row tests the rounding to one decimal.
const std::string kVaz4 =
    "\"Structure No\",\"Span Group\",\"Capacity Set\",\"Section\",\"Ix\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\"\r\n"
    "\"8101\",\"1\",\"1\",\"1\",\"250000000\",\"1430\",\"-650\",\"3050\",\"-1390\",\"2030\",\"-930\"\r\n"
    "\"8101\",\"1\",\"1\",\"2\",\"250000000\",\"1430.25\",\"-650\",\"3050\",\"-1390\",\"2030\",\"-930\"\r\n";

// Scripted boxes that also note the mouse pointer each box meets: the hourglass of a
// long step is put away before any box.
class BoxesAndPointers : public ScriptedUi {
public:
    // Records the pointer and runs the hook before the base class gives the scripted answer, so
    // both see the windows as they are while the box is up.
    int MsgBox(const MsgBoxCall& call) override
    {
        hourglassAtBox = hourglassAtBox || CurrentMousePointer() == MousePointer::Hourglass;
        if (atBox) atBox();
        return ScriptedUi::MsgBox(call);
    }
    // Stays true once a box has met the hourglass; TearDown checks it for the whole test.
    bool hourglassAtBox = false;
    std::function<void()> atBox; // looks at the windows as each box shows
};

// Gives each test a temporary database folder with small tables, scripted message boxes and at
// most one form under observation. Tests set the globals and script the answers first, then call
// Open, and read the result from the grid, the boxes shown and the files in the folder.
class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first, since the folder and the administrator's name set after it are
        // store globals too. The name turns up in the text that refuses the edit mode.
        test::ResetStoreGlobals();
        gDefaults.DataDirectory = install.database.string();
        gAdminUserName = "chief";
        Write("VAZ1.txt", kVaz1);
        Write("VAZ2.txt", kVaz2);
        Write("VAZ3.txt", kVaz3);
        Write("VAZ4.txt", kVaz4);
        Write("VAZ1-Database Definitions.txt", "\r\n  FIELDS OF VAZ1.txt  \r\n 1  Structure number\r\n");
    }
    void TearDown() override
    {
        // Takes away a write fault that a test may have left, even one that stopped at a failed
        // assertion, so that it cannot reach the next test.
        SetWriteFault(nullptr);
        EXPECT_FALSE(ui.hourglassAtBox);
        EXPECT_EQ(CurrentMousePointer(), MousePointer::Default);
        // The QPointer is null if the form has already been destroyed, so this deletes only a form
        // that still exists, and does so before the globals are reset.
        if (view) delete view.data();
        test::ResetStoreGlobals();
    }

    void Write(const std::string& name, const std::string& content)
    {
        TempInstall::Write(install.database / name, content);
    }
    // Returns the file as it is on disk, for byte for byte comparison with the constants above.
    std::string File(const std::string& name) const { return TempInstall::Read(install.database / name); }

    // The form learns its table from gDbTableNo, so the global is set before the form is built. A
    // box raised during loading appears inside this call, so its answer must be scripted
    // beforehand.
    frmStructDatabaseTable* Open(int table)
    {
        gDbTableNo = static_cast<int16_t>(table);
        view = new frmStructDatabaseTable();
        view->show();
        QApplication::processEvents();
        return view;
    }
    TableGrid& Grid() const { return *view->itGridDBTable; }
    // Collects the stored texts of a column, not the displayed ones. Grid row 0 holds the titles,
    // so element 0 of the result is grid row 1.
    std::vector<std::string> Column(int col) const
    {
        std::vector<std::string> texts;
        for (int r = 1; r < Grid().Rows(); ++r) texts.push_back(Grid().TextMatrix(r, col));
        return texts;
    }
    // The rows (from 1) whose every cell has this colour.
    std::vector<int> RowsColoured(const QColor& colour) const
    {
        std::vector<int> rows;
        for (int r = 1; r < Grid().Rows(); ++r) {
            // One differing cell excludes the row. A row whose first cell is shaded therefore
            // counts neither as white nor as painted, which is how the tests see that painting
            // removes the shade.
            bool all = true;
            for (int c = 0; c < Grid().Cols(); ++c) all = all && Grid().CellBackColor(r, c) == colour;
            if (all) rows.push_back(r);
        }
        return rows;
    }
    // True when column 0 is shaded in every data row and column 1 in none, so it also fails if the
    // shade of a frozen structure name is left behind. A grid with only its title row passes.
    bool Column0Shaded() const
    {
        for (int r = 1; r < Grid().Rows(); ++r)
            if (Grid().CellBackColor(r, 0) != kShade || Grid().CellBackColor(r, 1) == kShade) return false;
        return true;
    }
    // Converts a layout in twips to pixels at 15 twips to the pixel; adding 7 before the integer
    // division rounds to the nearest pixel. For example 11175 gives 745, and 6680 (445.33) gives
    // 445.
    static QRect Twips(int left, int top, int width, int height)
    {
        return {(left + 7) / 15, (top + 7) / 15, (width + 7) / 15, (height + 7) / 15};
    }
    // Processing events does not deliver deferred deletes outside a running event loop, so they
    // are sent explicitly here. Only after this does a closed form really go and the QPointer turn
    // null.
    static void ProcessDeletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TempInstall install;
    BoxesAndPointers ui;
    // Becomes null by itself when the form is destroyed, which lets tests check that closing also
    // deletes it.
    QPointer<frmStructDatabaseTable> view;
};

TEST_F(TableViewTest, EachTableOpensWithItsColumnsCaptionAndButtons)
{
    struct Case {
        int table;
        const char* caption;
        int cols;
        std::vector<const char*> titles; // the first three
        const char* lastTitle;
        // Data rows only; the grid has one more for the titles.
        int rows;
        bool sortEnabled;
    };
    const std::vector<Case> cases = {
        {1,
         "General Structure Data:  (Total of 4 structures in database)",
         27,
         {"Plan No", "Structure Name", "Location"},
         "Comment 2",
         4,
         true},
        {2,
         "Structure Span Details Data:  (Total of 7 records in database)",
         9,
         {"Plan No", "Group No.", "No. Spans"},
         "Spare Field",
         7,
         true},
        {3,
         "Capacities of Simply Supported Structures:  (Total of 2 records in database)",
         6,
         {"Structure Number", "Group Number", "Capacity Set"},
         "Working Stress Cap",
         2,
         false}, // "0123"
        {4,
         "Capacities of Continuous Structures:  (Total of 2 records in database)",
         11,
         {"Plan No", "Group No", "Cap. Set"},
         "M140 (Min)",
         2,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Open(c.table);
        EXPECT_EQ(view->mTableNo, c.table);
        EXPECT_EQ(view->windowTitle().toStdString(), c.caption);
        EXPECT_EQ(view->size(), QSize(774, 480));
        // The window must have neither a minimise nor a maximise button, so the masked flags have
        // to be zero.
        EXPECT_FALSE(view->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(view->palette().color(QPalette::Window), QColor(0, 128, 128));
        EXPECT_EQ(view->Label1->text().toStdString(),
                  "Click on column title to alphabetically sort table on that field  "
                  "(toggles between ascending/descending order)");
        ASSERT_EQ(Grid().Cols(), c.cols);
        for (size_t i = 0; i < c.titles.size(); ++i) EXPECT_EQ(Grid().TextMatrix(0, static_cast<int>(i)), c.titles[i]);
        EXPECT_EQ(Grid().TextMatrix(0, c.cols - 1), c.lastTitle);
        EXPECT_EQ(Grid().Rows(), c.rows + 1);
        EXPECT_EQ(Grid().FrozenCols(), 1);
        EXPECT_EQ(Grid().FixedCols(), 0);
        EXPECT_TRUE(Column0Shaded());
        EXPECT_FALSE(Grid().Editable());

        EXPECT_EQ(view->cmdSortNumerically->isEnabled(), c.sortEnabled);
        EXPECT_EQ(view->cmdSortNumerically->text(), "Sort plan numbers numerically");
        EXPECT_EQ(view->cmdExtendFreezeCols->isVisible(), true);
        // The button is visible for each table but usable only for the general one, whose column 1
        // is the structure name.
        EXPECT_EQ(view->cmdExtendFreezeCols->isEnabled(), c.table == 1);
        EXPECT_EQ(view->cmdBlockViewOfPlanNos->isVisible(), c.table > 1);
        EXPECT_EQ(view->cmdPaintRows->isVisible(), c.table > 1);
        EXPECT_EQ(view->txtFieldDefinitions->isVisible(), c.table == 1);
        // The position is compared for table 1 as well, although the button is hidden there.
        EXPECT_EQ(view->cmdBlockViewOfPlanNos->geometry(),
                  c.table == 1 ? Twips(480, 6720, 2295, 375) : Twips(360, 6660, 2535, 375));
        EXPECT_EQ(view->cmdExit->geometry(), Twips(9840, 6480, 1455, 375));
        EXPECT_EQ(view->itGridDBTable->geometry(), Twips(240, 480, 11175, 5535));
        // The edit controls exist but stay hidden as a table opens; the edit tests reach them by
        // calling the click handler directly.
        for (QWidget* hidden : {static_cast<QWidget*>(view->cmdEditMode), static_cast<QWidget*>(view->txtEditMode),
                                static_cast<QWidget*>(view->cmdSaveAndExit)})
            EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
        EXPECT_TRUE(ui.Shown().empty());
        // Exit closes the form and its deletion is deferred, so the pointer is null only after the
        // deletes are sent.
        view->cmdExit->click();
        ProcessDeletes();
        EXPECT_FALSE(view);
    }
}

TEST_F(TableViewTest, CellsKeepTheTextsReadAndShowTheirFormats)
{
    Open(1);
    EXPECT_EQ(Grid().TextMatrix(1, 6), "0.9");   // DesnVeh R, the 26th field
    EXPECT_EQ(Grid().TextMatrix(1, 19), "8.4");  // Kerb Width, the 21st
    EXPECT_EQ(Grid().TextMatrix(1, 24), "True"); // Chk WS?, the 27th
    // The blank first line, the spaces around the heading and the last line end are gone, while
    // the second line keeps its leading space. The text box reports plain LF between lines.
    EXPECT_EQ(view->txtFieldDefinitions->toPlainText().toStdString(), "FIELDS OF VAZ1.txt\n 1  Structure number");
    EXPECT_FALSE(view->txtFieldDefinitions->isReadOnly());
    view->close();

    Open(2);
    EXPECT_EQ(Grid().TextMatrix(2, 3), "18.255");
    // The format affects only what is displayed; the stored text stays 18.255, so a save does not
    // lose the third decimal.
    EXPECT_EQ(Grid().DisplayText(2, 3), "18.26");
    EXPECT_EQ(Grid().DisplayText(2, 4), "2.1"); // no format of its own
    view->close();

    Open(4);
    // 250000000 mm4 divided by 10^6 is stored as 250, and the column's one-decimal format displays
    // it as 250.0.
    EXPECT_EQ(Grid().TextMatrix(1, 4), "250");
    EXPECT_EQ(Grid().DisplayText(1, 4), "250.0");
    // 1430.25 lies exactly half way and goes up to 1430.3; rounding halves to even would give
    // 1430.2.
    EXPECT_EQ(Grid().DisplayText(2, 5), "1430.3");
}

TEST_F(TableViewTest, NumericOrderAndTheFrozenStructureName)
{
    Open(1);
    view->cmdSortNumerically->click();
    EXPECT_TRUE(view->mNumericSort);
    EXPECT_EQ(view->cmdSortNumerically->text(), "Sort plan numbers alphabetically");
    // The cell texts themselves are padded to five digits, with a trailing letter kept after them,
    // so that text order equals numeric order: "01000" comes before "01000A", and "00099" before
    // "00100".
    EXPECT_EQ(Column(0), (std::vector<std::string>{"00099", "00100", "01000", "01000A"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Tallow Creek", "Bexley Flat", "Mill Race", "Hollow Gully"}));
    view->cmdSortNumerically->click();
    EXPECT_FALSE(view->mNumericSort);
    EXPECT_EQ(view->cmdSortNumerically->text(), "Sort plan numbers numerically");
    // Switching off removes the zeros and sorts as text. It does not bring back the order of the
    // file, in which 99 came first.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"100", "1000", "1000A", "99"}));

    view->cmdExtendFreezeCols->click();
    EXPECT_EQ(view->cmdExtendFreezeCols->text(), "Unfreeze structure name");
    EXPECT_EQ(Grid().FrozenCols(), 2);
    // Scrolling to column 10 hides the columns before it except the frozen ones, so column 1 stays
    // in view and column 2 does not.
    Grid().SetLeftCol(10);
    EXPECT_FALSE(Grid().isColumnHidden(1));
    EXPECT_TRUE(Grid().isColumnHidden(2));
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(Grid().CellBackColor(r, 1), kShade);
    view->cmdExtendFreezeCols->click();
    EXPECT_EQ(view->cmdExtendFreezeCols->text(), "Freeze structure name also");
    EXPECT_EQ(Grid().FrozenCols(), 1);
    EXPECT_TRUE(Column0Shaded()); // column 1 white again
}

TEST_F(TableViewTest, BlocksPaintingAndTitleClickSorts)
{
    Open(2);
    view->cmdBlockViewOfPlanNos->click();
    EXPECT_TRUE(view->mBlockView);
    EXPECT_EQ(view->cmdBlockViewOfPlanNos->text(), "Normal view of plan numbers");
    std::vector<std::string> shown;
    for (int r = 1; r < Grid().Rows(); ++r) shown.push_back(Grid().DisplayText(r, 0));
    // A number equal to the one in the row above is displayed as blank. The cell keeps its text,
    // which sorting and saving still need.
    EXPECT_EQ(shown, (std::vector<std::string>{"1022", "", "987", "2040", "", "", "3001"}));
    EXPECT_EQ(Column(0)[1], "1022");

    // Four structures: the second and the fourth are painted; column 0 loses its shade.
    view->cmdPaintRows->click();
    EXPECT_TRUE(view->mRowsPainted);
    EXPECT_EQ(view->cmdPaintRows->text(), "Restore uniform row colour");
    // The blocks are row 1 to 2 (1022), row 3 (987), rows 4 to 6 (2040) and row 7 (3001); painting
    // the second and fourth gives rows 3 and 7.
    EXPECT_EQ(RowsColoured(kPainted), (std::vector<int>{3, 7}));
    EXPECT_EQ(RowsColoured(kWhite), (std::vector<int>{1, 2, 4, 5, 6}));

    // A sort on "Plan No" keeps the blocks and their paint; the second click sorts descending.
    test::ClickCell(Grid(), 0, 0);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1022", "1022", "2040", "2040", "2040", "3001", "987"}));
    // The paint travels with its rows and is not dealt out again: 3001 and 987 were painted before
    // the sort and are now rows 6 and 7. Fresh alternation would have painted 2040 and 987.
    EXPECT_EQ(RowsColoured(kPainted), (std::vector<int>{6, 7}));
    test::ClickCell(Grid(), 0, 0);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"987", "3001", "2040", "2040", "2040", "1022", "1022"}));
    EXPECT_TRUE(view->mRowsPainted);

    // A sort on "Group No." restores uniform colours and the first-column shade.
    test::ClickCell(Grid(), 0, 1);
    // This sort mixes rows of different structures, so a colour per structure no longer marks a
    // block and the painting is switched off.
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "1", "1", "1", "2", "2", "3"}));
    EXPECT_FALSE(view->mRowsPainted);
    EXPECT_EQ(view->cmdPaintRows->text(), "Paint rows in alternate colours");
    EXPECT_TRUE(Column0Shaded());
    EXPECT_TRUE(RowsColoured(kPainted).empty());
    // The blocks follow the new order, in which no number repeats.
    for (int r = 1; r < Grid().Rows(); ++r) EXPECT_EQ(Grid().DisplayText(r, 0), Grid().TextMatrix(r, 0)) << r;

    view->cmdPaintRows->click();
    view->cmdPaintRows->click();
    EXPECT_TRUE(Column0Shaded());
    view->cmdBlockViewOfPlanNos->click();
    EXPECT_EQ(view->cmdBlockViewOfPlanNos->text(), "Block view of structure numbers");
    EXPECT_EQ(Grid().DisplayText(2, 0), Grid().TextMatrix(2, 0));
}

TEST_F(TableViewTest, AFaultyFileShowsTheRowsReadBeforeTheFault)
{
    // The added record has four fields where the table has six, so reading stops there with the
    // two good rows already taken.
    Write("VAZ3.txt", kVaz3 + "\"2040\",\"1\",\"1\",\"1\"");
    ui.Answer(vbOK);
    Open(3);
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{"Error in database file   " + (install.database / "VAZ3.txt").string() +
                                        "\r\nThe database table may be corrupted due to:\r\nMissing data, too many "
                                        "commas, too few commas or illegal symbols"}));
    EXPECT_EQ(ui.Shown().front().title, "Orvex");
    // After a fault the caption carries no total, since the number of records in the file is not
    // known.
    EXPECT_EQ(view->windowTitle(), "Capacities of Simply Supported Structures");
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1022", "0123"}));
    EXPECT_EQ(Grid().CellBackColor(1, 0), kWhite);
    EXPECT_EQ(Grid().FrozenCols(), 1);
    // The button stays enabled although "0123" is among the rows, unlike after a complete read.
    // The first column likewise stays unshaded.
    EXPECT_TRUE(view->cmdSortNumerically->isEnabled());
    view->close();

    // No field definitions after a faulty general data file.
    Write("VAZ1.txt", "\"header\"\r\n\"1\",\"2\"");
    ui.Answer(vbOK);
    Open(1);
    EXPECT_EQ(view->txtFieldDefinitions->toPlainText(), "");
    // The only record is too short, so just the title row remains.
    EXPECT_EQ(Grid().Rows(), 1);
}

TEST_F(TableViewTest, MissingFieldDefinitionsAreWarnedOf)
{
    std::filesystem::remove(install.database / "VAZ1-Database Definitions.txt");
    ui.Answer(vbOK);
    Open(1);
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{
                                     "WARNING! File " + (install.database / "VAZ1-Database Definitions.txt").string() +
                                     " does not exist."}));
    EXPECT_EQ(view->txtFieldDefinitions->toPlainText(), "DATABASE DEFINITIONS UNAVAILABLE");
    EXPECT_EQ(Grid().Rows(), 5); // the table stays loaded
}

TEST_F(TableViewTest, ShowingItAgainKeepsItsOwnTable)
{
    Open(1);
    view->cmdSortNumerically->click();
    // gDbTableNo is shared and may change while a form is open. Showing the form again must
    // neither switch its table nor read the file anew, which would undo the numeric sort.
    gDbTableNo = 2;
    view->show();
    EXPECT_EQ(view->mTableNo, 1);
    EXPECT_EQ(Grid().Cols(), 27);
    EXPECT_EQ(Column(0)[0], "00099");
    // Closed and opened again: the file is read afresh with every toggle off.
    view->close();
    ProcessDeletes();
    Open(1);
    EXPECT_FALSE(view->mNumericSort);
    EXPECT_EQ(Column(0)[0], "99");
}

// ---- Edit mode and save ---------------------------------------------------------------------

TEST_F(TableViewTest, EditModeNeedsTheEditRight)
{
    Open(2);
    ui.Answer(vbOK);
    // The button is hidden and cannot be clicked by a user, so the handler is called directly.
    view->cmdEditMode_Click();
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].title, "WARNING! Unauthorised Edit Privileges");
    EXPECT_EQ(ui.Shown()[0].text, "You are not authorised to make changes to the ORVEX database!\r\n"
                                  "Please see your Database Administrator (UserName = chief)");
    EXPECT_FALSE(view->mEditMode);
    EXPECT_FALSE(view->cmdSaveAndExit->isVisible());
    EXPECT_FALSE(Grid().Editable());

    gEditPrivilege = true;
    view->cmdEditMode_Click();
    EXPECT_TRUE(view->mEditMode);
    EXPECT_EQ(view->txtEditMode->text(), "ON");
    EXPECT_TRUE(view->cmdSaveAndExit->isVisible());
    EXPECT_EQ(view->cmdSaveAndExit->geometry(), Twips(9840, 6240, 1455, 375));
    EXPECT_EQ(view->cmdExit->geometry().top(), Twips(0, 6680, 0, 0).top());
    EXPECT_TRUE(Grid().Editable());
    EXPECT_FALSE(view->cmdEditMode->isVisible()); // never offered
    EXPECT_FALSE(view->txtEditMode->isVisible());

    // Leaving the edit mode keeps the typed text in the grid but writes nothing; only a save
    // changes the file.
    Grid().SetTextMatrix(3, 7, "edited");
    view->cmdEditMode_Click();
    EXPECT_FALSE(view->mEditMode);
    EXPECT_EQ(view->txtEditMode->text(), "OFF");
    EXPECT_FALSE(view->cmdSaveAndExit->isVisible());
    EXPECT_EQ(view->cmdExit->geometry(), Twips(9840, 6480, 1455, 375));
    EXPECT_FALSE(Grid().Editable());
    EXPECT_EQ(Grid().TextMatrix(3, 7), "edited");
    EXPECT_EQ(File("VAZ2.txt"), kVaz2);
}

TEST_F(TableViewTest, SaveAndExitWritesTheBackupAndTheTable)
{
    gEditPrivilege = true;
    // Set beforehand so that the check after the save proves that a successful save clears it.
    gLoadError = true;
    Open(2);
    view->cmdSortNumerically->click();
    // Spans sort by value: 6, 9.5, 9.5, 12 and so on, which makes row 2 group 1 of 2040. Sorted as
    // text, 12 would come first and the edit would land in another row.
    test::ClickCell(Grid(), 0, 3); // sorted on "Span Length"
    view->cmdEditMode_Click();
    Grid().SetTextMatrix(2, 7, "  typed \"quote\"  "); // 2040 group 1, the second shortest span
    // Two answers are queued: yes to the question, then OK to the box that reports the result.
    ui.Answer(vbYes).Answer(vbOK);
    view->cmdSaveAndExit->click();

    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[0].title, "ORVEX: Saving Structure Database Warning");
    EXPECT_EQ(ui.Shown()[0].style, vbYesNo | vbExclamation);
    EXPECT_EQ(ui.Shown()[0].text, "Are you sure you want to save these changes?\r\n"
                                  "NOTE: A backup copy of the database will also be saved to:\r\n"
                                  "..\\Database\\VAZ2-BkUp.txt");
    EXPECT_EQ(ui.Shown()[1].text, "The database has been saved and a backup created");
    EXPECT_EQ(ui.Shown()[1].style, vbOKOnly);
    EXPECT_FALSE(gLoadError);
    ProcessDeletes();
    EXPECT_FALSE(view);

    // The backup is the file as it was before the save, without the edit and in its old order.
    EXPECT_EQ(File("VAZ2-BkUp.txt"), kVaz2);
    // Sorted on the structure number again (equal numbers in the order shown), the
    // numeric zeros gone; the edited cell trimmed, its quotes made single.
    EXPECT_EQ(
        File("VAZ2.txt"),
        "\"Structure No\",\"Span Group\",\"No of Spans\",\"Span Length (m)\",\"G1\",\"G2\",\"K\",\"Notes\",\"DLA\"\r\n"
        "\"987\",\"1\",\"1\",\"12\",\"1.2\",\"0\",\"0\",\"\",\"0\"\r\n"
        "\"1022\",\"1\",\"3\",\"14\",\"2.1\",\"0\",\"0\",\"\",\"0\"\r\n"
        "\"1022\",\"2\",\"1\",\"18.255\",\"2.1\",\"0\",\"0\",\"[B]\",\"0\"\r\n"
        "\"2040\",\"1\",\"1\",\"9.5\",\"1.5\",\"0\",\"0\",\"typed 'quote'\",\"0\"\r\n"
        "\"2040\",\"3\",\"1\",\"9.5\",\"1.5\",\"0\",\"0\",\"\",\"0\"\r\n"
        "\"2040\",\"2\",\"2\",\"21\",\"1.5\",\"0\",\"0\",\"\",\"0\"\r\n"
        "\"3001\",\"1\",\"1\",\"6\",\"1\",\"0\",\"0\",\"\",\"0\"\r\n");
}

TEST_F(TableViewTest, AnAnswerOfNoOrAFailedSaveKeepsTheEditMode)
{
    gEditPrivilege = true;
    Open(4);
    view->cmdEditMode_Click();
    Grid().SetTextMatrix(1, 4, "300.5");
    ui.Answer(vbNo);
    view->cmdSaveAndExit_Click();
    // The last 25 characters are exactly the backup's relative path, so the file name is checked
    // for this table as well.
    EXPECT_EQ(ui.Shown().back().text.substr(ui.Shown().back().text.size() - 25), "..\\Database\\VAZ4-BkUp.txt");
    EXPECT_TRUE(view->mEditMode);
    EXPECT_EQ(File("VAZ4.txt"), kVaz4);
    EXPECT_FALSE(std::filesystem::exists(install.database / "VAZ4-BkUp.txt"));

    // A write that fails, then a file that another program changed since the load.
    SetWriteFault([](const std::filesystem::path& p) { return p.filename() == "VAZ4.txt"; });
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        if (attempt == 1) {
            SetWriteFault(nullptr);
            // The extra row makes the file on disk differ from what the form loaded. Saving now
            // would silently drop that row, so the save has to refuse.
            ReplaceFile(install.database / "VAZ4.txt",
                        kVaz4 + "\"8102\",\"1\",\"1\",\"1\",\"1\",\"1\",\"1\",\"1\",\"1\",\"1\",\"1\"\r\n");
        }
        // Taken anew for each attempt, because the second one starts from a file with an added
        // row.
        const std::string before = File("VAZ4.txt");
        ui.Clear();
        // Cleared each time so that the check below shows this attempt set it.
        gLoadError = false;
        ui.Answer(vbYes).Answer(vbOK);
        view->cmdSaveAndExit_Click();
        ASSERT_EQ(ui.Shown().size(), 2u);
        EXPECT_EQ(ui.Shown()[1].text,
                  "WARNING!  Cannot save this table to the database - it is being accessed by another user.");
        EXPECT_EQ(ui.Shown()[1].style, vbOKOnly | vbExclamation);
        EXPECT_EQ(ui.Shown()[1].title, "Orvex");
        EXPECT_TRUE(gLoadError);
        EXPECT_TRUE(view->mEditMode);
        EXPECT_TRUE(view->cmdSaveAndExit->isVisible());
        // The edit survives the failed save, so the user can try again without typing it in once
        // more.
        EXPECT_EQ(Grid().TextMatrix(1, 4), "300.5");
        EXPECT_EQ(File("VAZ4.txt"), before);
        EXPECT_FALSE(std::filesystem::exists(install.database / "VAZ4-BkUp.txt"));
    }

    // The right is asked again at the save.
    gEditPrivilege = false;
    ui.Clear();
    ui.Answer(vbOK);
    view->cmdSaveAndExit_Click();
    EXPECT_EQ(ui.Shown().at(0).title, "WARNING! Unauthorised Edit Privileges");
    EXPECT_TRUE(view);
}

// ---- A change of the database cut off half way ---------------------------------------------

// The demo database's simply supported capacities list 2302's two rows; after a delete of
// 2302 cut off after its first rename, its journal left in the folder, the view finishes
// the change and says so before it shows a row, and lists the rows the whole change left.
TEST_F(TableViewTest, ADeleteCutOffHalfWayIsFinishedAndToldBeforeTheRowsShow)
{
    // SetUp has already written small tables under the same names, so existing files must be
    // overwritten.
    std::filesystem::copy(std::filesystem::path(ORVEX_DATA) / "Database", install.database,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // Reads the column at the time of the call, so the same lambda serves the form before the cut
    // and the one opened after it.
    const auto rowsOf2302 = [this] {
        const std::vector<std::string> numbers = Column(0);
        return std::count(numbers.begin(), numbers.end(), "2302");
    };
    Open(3);
    EXPECT_EQ(rowsOf2302(), 2);
    EXPECT_EQ(view->windowTitle().toStdString(),
              "Capacities of Simply Supported Structures:  (Total of 30 records in database)");
    EXPECT_TRUE(ui.Shown().empty());
    view->close();
    ProcessDeletes();

    // The delete runs in a child process so that it can be killed outright: no destructor or
    // clean-up runs, and the folder is left as a crash would leave it. The step hook is set in the
    // child's memory only and does not affect the parent.
    const pid_t writer = fork();
    if (writer == 0) {
        int renames = 0;
        SetFileStepFault([&](FileStep step, const std::filesystem::path&) {
            // Only rename steps advance the counter, and the kill comes at the second, when one
            // file has been replaced and the rest have not. Returning false lets the other steps
            // go ahead.
            if (step == FileStep::Rename && ++renames == 2) raise(SIGKILL);
            return false;
        });
        DeleteStructureRecords("2302");
        // Reached only if the delete ran to its end; the child then leaves without running the
        // remaining tests, and the parent's check for a signal fails.
        _exit(0);
    }
    int status = 0;
    waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the delete was not cut off";
    ASSERT_TRUE(std::filesystem::exists(install.database / ".orvex-journal"));
    // Without this half-done state the rest of the test would prove nothing, as there would be no
    // change left to finish.
    ASSERT_NE(File("VAZ3.txt").find("\"2302\""), std::string::npos); // the capacities not yet changed

    bool rowsShownAtBox = false;
    ui.atBox = [&] {
        // Looks through all top-level windows, because a box could appear while the form is still
        // being constructed, before Open has stored it in view. More than one grid row means that
        // data is already listed.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* table = qobject_cast<frmStructDatabaseTable*>(window))
                rowsShownAtBox = rowsShownAtBox || (table->isVisible() && table->itGridDBTable->Rows() > 1);
    };
    ui.Answer(vbOK);
    Open(3);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_NE(ui.Shown()[0].text.find("It has now been finished"), std::string::npos) << ui.Shown()[0].text;
    EXPECT_FALSE(rowsShownAtBox);
    EXPECT_EQ(rowsOf2302(), 0);
    // The 30 records less the two of 2302 leave 28, so the total was counted after the change was
    // finished.
    EXPECT_EQ(view->windowTitle().toStdString(),
              "Capacities of Simply Supported Structures:  (Total of 28 records in database)");
    EXPECT_EQ(File("VAZ3.txt").find("\"2302\""), std::string::npos);
    RenderToPng(view, "table3-after-a-delete-cut-off");
}

// ---- Pictures ---------------------------------------------------------------------------------

TEST_F(TableViewTest, PicturesOfTheDemoTables)
{
    // Replaces the small tables by the demo ones; the two picture tests on blocks need structures
    // with several rows.
    for (const char* name : {"VAZ1.txt", "VAZ2.txt", "VAZ3.txt", "VAZ4.txt", "VAZ1-Database Definitions.txt"})
        std::filesystem::copy_file(std::filesystem::path(ORVEX_DATA) / "Database" / name, install.database / name,
                                   std::filesystem::copy_options::overwrite_existing);
    Open(1);
    EXPECT_TRUE(ui.Shown().empty());
    RenderToPng(view, "table1-general");
    view->cmdExtendFreezeCols->click();
    view->cmdSortNumerically->click();
    // Scrolled sideways so that the picture shows the two frozen columns standing next to later
    // ones.
    Grid().SetLeftCol(8);
    RenderToPng(view, "table1-frozen-numeric-scrolled");
    view->close();

    Open(2);
    view->cmdBlockViewOfPlanNos->click();
    view->cmdPaintRows->click();
    RenderToPng(view, "table2-blocks-painted");
    view->close();

    Open(3);
    RenderToPng(view, "table3-plain");
    view->close();

    Open(4);
    view->cmdBlockViewOfPlanNos->click();
    view->cmdPaintRows->click();
    Grid().SetTopRow(8);
    RenderToPng(view, "table4-blocks-painted-scrolled");
    EXPECT_TRUE(ui.Shown().empty());
}

} // namespace
} // namespace orvex
