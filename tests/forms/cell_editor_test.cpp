#include "platform/qt/cell_editor.h"
#include "platform/qt/control_events.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/render_png.h"
#include "platform/cell_editor_rules.h"
#include "support/grid_clicks.h"
#include "support/grid_typing.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace orvex {
namespace {

void Type(QWidget* w, Qt::Key key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}
void TypeText(QWidget* w, const QString& text)
{
    for (QChar c : text) Type(w, Qt::Key_unknown, QString(c));
}
void Enter(QWidget* w) { Type(w, Qt::Key_Return, "\r"); }

// A form with a grid and its edit box wired as the forms wire them: the grid's key
// handler opens the editor (on the route grid only in its node columns), the box's key
// handler is the editor's, and the box selects its text when it gets the focus.
class EditorForm : public QWidget {
public:
    EditorForm(const char* gridName, const char* boxName, QWidget* parent = nullptr) : QWidget(parent)
    {
        resize(420, 260);
        grid = new FlexGrid(this);
        grid->setObjectName(gridName);
        grid->setGeometry(10, 30, 380, 200);
        grid->SetRows(6);
        grid->SetCols(4);
        grid->SetColWidth(-1, 80);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c)
                grid->SetTextMatrix(r, c, r == 0 ? "Head " + std::to_string(c) : std::to_string(r * 10 + c) + ".5");
        box = new QLineEdit(this);
        box->setObjectName(boxName);
        box->hide();
        OnKeyPress(grid, [this](int& keyAscii) {
            if (std::string(grid->objectName().toStdString()) == "grdRoute" && grid->Col() < 2) return;
            StartGridEdit(keyAscii, box, grid);
        });
        OnKeyPress(box, [this](int& keyAscii) { GridEditKeyPress(keyAscii, box, grid); });
        OnGotFocus(box, [] { SelectActiveText(); });
    }
    FlexGrid* grid;
    QLineEdit* box;
};

class CellEditor : public ::testing::Test {
protected:
    void Open(const char* gridName = "grdAxleLoadData", const char* boxName = "txtGridInformation")
    {
        form = std::make_unique<EditorForm>(gridName, boxName);
        form->show();
        form->activateWindow();
        QApplication::processEvents();
        form->grid->setFocus();
        grid = form->grid;
        box = form->box;
    }
    std::unique_ptr<EditorForm> form;
    FlexGrid* grid = nullptr;
    QLineEdit* box = nullptr;
};

TEST_F(CellEditor, EnterOpensTheBoxOverTheCellWithItsTextSelected)
{
    Open();
    grid->SetRow(2);
    grid->SetCol(3);
    Enter(grid);
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "23.5");
    EXPECT_EQ(box->selectedText(), "23.5");
    EXPECT_TRUE(box->hasFocus());
    // Laid over the cell: 2 pixels in, 2 pixels smaller than the cell (its grid line included).
    const QRect cell = grid->visualRect(grid->model()->index(2, 3));
    const QPoint corner = grid->viewport()->mapTo(form.get(), cell.topLeft());
    EXPECT_EQ(box->geometry(), QRect(corner + QPoint(2, 2), QSize(grid->ColWidth(3) - 2, grid->RowHeight(2) - 2)));
    EXPECT_EQ(cell.width(), grid->ColWidth(3) - 1);
    EXPECT_EQ(grid->Text(), "23.5"); // nothing changes until Enter
}

TEST_F(CellEditor, TheFirstKeyReplacesTheTextOrIsSwallowed)
{
    struct Case {
        QString key;
        QString boxText;
        QString selected;
    };
    const Case cases[] = {
        {"7", "7", ""}, // an accepted key replaces the cell's text
        {"-", "-", ""},
        {"x", "11.5", "11.5"}, // a key the box does not take: opened as Enter opens it
        {",", "11.5", "11.5"},
    };
    for (const Case& c : cases) {
        Open();
        grid->SetRow(1);
        grid->SetCol(1);
        TypeText(grid, c.key);
        ASSERT_TRUE(box->isVisible()) << c.key.toStdString();
        EXPECT_EQ(box->text(), c.boxText) << c.key.toStdString();
        EXPECT_EQ(box->selectedText(), c.selected) << c.key.toStdString();
    }
    // Backspace as the first key clears the selected text.
    Open();
    Type(grid, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "");
}

TEST_F(CellEditor, TheBoxTakesOnlyItsGridsKeysAndEnterMovesOn)
{
    Open();
    grid->SetRow(1);
    grid->SetCol(1);
    TypeText(grid, "1");
    TypeText(box, "2a.5e-");
    EXPECT_EQ(box->text(), "12.5-");
    Type(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "12.5");
    Enter(box);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(grid->TextMatrix(1, 1), "12.5");
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 2);

    // From the last column: the first non-fixed column of the next row.
    grid->SetCol(3);
    Enter(grid);
    Enter(box);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1);
    // From the last column of the last row: the same row.
    grid->SetRow(5);
    grid->SetCol(3);
    Enter(grid);
    TypeText(box, "9");
    Enter(box);
    EXPECT_EQ(grid->TextMatrix(5, 3), "9");
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(CellEditor, TheRouteGridKeepsItsCellAndTakesLettersAndDigits)
{
    Open("grdRoute", "txtgrdSections");
    grid->SetRow(2);
    grid->SetCol(2);
    TypeText(grid, "a");
    TypeText(box, "b.7-Q");
    EXPECT_EQ(box->text(), "ab7Q");
    Enter(box);
    EXPECT_EQ(grid->TextMatrix(2, 2), "ab7Q");
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 2);
    // Outside its node columns the route grid opens no editor.
    grid->SetCol(1);
    TypeText(grid, "5");
    EXPECT_FALSE(box->isVisible());
}

TEST_F(CellEditor, TheNotesColumnOfTheSpanGridTakesAnyKey)
{
    Open("grdSpan", "txtSpan");
    grid->SetCols(8);
    grid->SetRow(1);
    grid->SetCol(6);
    TypeText(grid, "N");
    TypeText(box, "o & b");
    EXPECT_EQ(box->text(), "No & b");
    grid->SetCol(5);
    Enter(box); // column 5 now: digits only, but Enter still commits
    EXPECT_EQ(grid->TextMatrix(1, 5), "No & b");
}

TEST_F(CellEditor, ACellScrolledAwayIsBroughtBackBeforeTheBoxOpens)
{
    Open();
    grid->SetRows(60);
    grid->SetTopRow(40);
    grid->SetRow(3);
    grid->SetCol(1);
    Enter(grid);
    ASSERT_TRUE(box->isVisible());
    EXPECT_LE(grid->TopRow(), 3);
    const QRect cell = grid->visualRect(grid->model()->index(3, 1));
    const QPoint corner = grid->viewport()->mapTo(form.get(), cell.topLeft());
    EXPECT_EQ(box->pos(), corner + QPoint(2, 2));
}

// What ends an open edit other than Enter: Tab and Shift+Tab commit and move on or back,
// Escape puts the cell's text back, the focus going to another control or cell commits
// (the clicked cell becomes current), and a form about to read its grids commits first.
TEST_F(CellEditor, AnOpenEditIsCommittedOrCancelledWhateverEndsIt)
{
    struct Case {
        const char* what;
        std::function<void(EditorForm&)> end;
        const char* cell; // the text of cell (2, 2) afterwards
        GridCell current;
    };
    const Case cases[] = {
        {"Tab", [](EditorForm& f) { test::PressTab(f.box); }, "7.25", {2, 3}},
        {"Shift+Tab", [](EditorForm& f) { test::PressShiftTab(f.box); }, "7.25", {2, 1}},
        {"Escape", [](EditorForm& f) { test::PressEscape(f.box); }, "22.5", {2, 2}},
        {"a click on another cell", [](EditorForm& f) { test::ClickCell(*f.grid, 4, 1); }, "7.25", {4, 1}},
        {"the form reading its grids", [](EditorForm& f) { EXPECT_TRUE(CommitGridEdits(&f)); }, "7.25", {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        grid->SetRow(2);
        grid->SetCol(2);
        test::TypeIntoCell(grid, box, "7.25");
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(grid->TextMatrix(2, 2), "22.5");
        c.end(*form);
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(grid->TextMatrix(2, 2), c.cell);
        EXPECT_EQ((GridCell{grid->Row(), grid->Col()}), c.current);
        EXPECT_TRUE(grid->hasFocus());
    }
    // From the first column Shift+Tab goes to the end of the row above; Tab from the last
    // column to the start of the next row.
    Open();
    grid->SetRow(3);
    grid->SetCol(1);
    TypeText(grid, "1");
    test::PressShiftTab(box);
    EXPECT_EQ((GridCell{grid->Row(), grid->Col()}), (GridCell{2, 3}));
    TypeText(grid, "2");
    test::PressTab(box);
    EXPECT_EQ(grid->TextMatrix(2, 3), "2");
    EXPECT_EQ((GridCell{grid->Row(), grid->Col()}), (GridCell{3, 1}));
}

TEST_F(CellEditor, TheFocusGoingToAnotherControlCommitsAndStaysThere)
{
    Open();
    auto* other = new QLineEdit(form.get());
    other->show();
    grid->SetRow(1);
    grid->SetCol(3);
    test::TypeIntoCell(grid, box, "-4");
    // Another window taking the activation is no end of the edit.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(box, &away);
    EXPECT_TRUE(box->isVisible());
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(grid->TextMatrix(1, 3), "-4");
    EXPECT_TRUE(other->hasFocus());
    EXPECT_TRUE(CommitGridEdits(form.get())); // nothing open: nothing to do
}

// A grid whose own check refuses the text after Enter (as the route grid refuses a node
// not on the route): the cell shows its old text again, and the form that asked for the
// commit is told, so that it reads and saves nothing.
TEST_F(CellEditor, ARefusedEntryIsNotShownAsTakenAndStopsTheReading)
{
    Open("grdRoute", "txtgrdSections");
    OnKeyPress(box, [this](int& keyAscii) {
        const bool enter = keyAscii == 13;
        GridEditKeyPress(keyAscii, box, grid);
        if (enter && grid->Text() == "bad") RefuseGridEdit(box, grid);
    });
    grid->SetRow(2);
    grid->SetCol(3);
    test::TypeIntoCell(grid, box, "bad");
    EXPECT_FALSE(CommitGridEdits(form.get()));
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(grid->TextMatrix(2, 3), "23.5");
    test::TypeIntoCell(grid, box, "k7");
    test::ClickCell(*grid, 4, 2);
    EXPECT_EQ(grid->TextMatrix(2, 3), "k7");
    EXPECT_EQ((GridCell{grid->Row(), grid->Col()}), (GridCell{4, 2}));
}

// The editor in a dialog whose OK is the default button: Enter while editing never
// presses OK; Enter in an ordinary box does.
TEST(CellEditorInADialog, EnterWhileEditingDoesNotCloseTheDialog)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new EditorForm("grdDLA", "txtgrdDLA", &dialog);
    form->setMinimumSize(420, 260);
    auto* name = new QLineEdit(&dialog);
    auto* ok = new QPushButton("OK", &dialog);
    ok->setDefault(true);
    layout->addWidget(form);
    layout->addWidget(name);
    layout->addWidget(ok);
    int accepted = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++accepted; });
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();

    form->grid->setFocus();
    form->grid->SetRow(1);
    form->grid->SetCol(1);
    Enter(form->grid);
    EXPECT_TRUE(form->box->isVisible());
    TypeText(form->box, "4.25");
    RenderToPng(&dialog, "cell-editor-in-dialog");
    Enter(form->box);
    EXPECT_EQ(form->grid->TextMatrix(1, 1), "4.25");
    EXPECT_EQ(accepted, 0);
    EXPECT_TRUE(dialog.isVisible());

    name->setFocus();
    Enter(name);
    EXPECT_EQ(accepted, 1);
}

TEST(CellEditorInADialog, EnterOnAGridThatOpensNoEditorPressesTheDefaultButton)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new EditorForm("grdRoute", "txtgrdSections", &dialog);
    form->setMinimumSize(420, 260);
    auto* ok = new QPushButton("OK", &dialog);
    ok->setDefault(true);
    layout->addWidget(form);
    layout->addWidget(ok);
    int accepted = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++accepted; });
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
    form->grid->setFocus();
    form->grid->SetRow(1);
    form->grid->SetCol(1); // not a node column: the grid's handler leaves the key alone
    Enter(form->grid);
    EXPECT_FALSE(form->box->isVisible());
    EXPECT_EQ(accepted, 1);
    form->grid->SetCol(2);
    Enter(form->grid);
    EXPECT_TRUE(form->box->isVisible());
    EXPECT_EQ(accepted, 1);
}

TEST(KeyPressAdapter, HandlersSeeTypedKeysEnterAndBackspaceAndMayChangeThem)
{
    // As in the program, a character outside the code page is typed as the "?" a record
    // keeps for it; its key still carries its own code.
    TakePastedTextAsTyped();
    const QString smiley = QString::fromUtf8("\xE2\x98\xBA");
    EXPECT_EQ(KeyAsciiOf(QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, smiley)), 0x263A);
    QLineEdit box;
    std::vector<int> seen;
    OnKeyPress(&box, [&](int& keyAscii) {
        seen.push_back(keyAscii);
        if (keyAscii == 'x') keyAscii = 0;   // swallowed
        if (keyAscii == 'a') keyAscii = 'A'; // typed as another key
    });
    box.show();
    TypeText(&box, "axb");
    Type(&box, Qt::Key_Backspace);
    Enter(&box);
    Type(&box, Qt::Key_F2); // types nothing: not seen
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "\x03");
    QApplication::sendEvent(&box, &copy);                               // a chord: not seen
    TypeText(&box, QString::fromUtf8("\xC3\xA9\xE2\x82\xAC") + smiley); // e-acute, euro, a smiley
    EXPECT_EQ(seen, (std::vector<int>{'a', 'x', 'b', 8, 13, 0xE9, 0x80, '?'}));
    EXPECT_EQ(box.text(), QString::fromUtf8("A\xC3\xA9\xE2\x82\xAC?"));
}

TEST(FormUtils, SelectActiveTextSelectsOnlyAFocusedTextBoxWithText)
{
    QWidget form;
    auto* full = new QLineEdit("KV 1234", &form);
    auto* empty = new QLineEdit(&form);
    auto* grid = new FlexGrid(&form);
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    full->setFocus();
    full->setCursorPosition(2);
    SelectActiveText();
    EXPECT_EQ(full->selectedText(), "KV 1234");
    grid->setFocus();
    full->setSelection(1, 2);
    SelectActiveText();
    EXPECT_EQ(full->selectedText(), "V "); // the grid has the focus: nothing changes
    empty->setFocus();
    SelectActiveText();
    EXPECT_FALSE(empty->hasSelectedText());
}

TEST(FormUtils, CentreFormCentresAWindowOnItsScreenAndAChildInItsParent)
{
    QWidget window;
    window.resize(300, 200);
    CentreForm(&window);
    window.show(); // centred as it is shown
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_LE(std::abs(window.frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(window.frameGeometry().center().y() - screen.center().y()), 1);
    QWidget child(&window);
    child.resize(100, 50);
    CentreForm(&child);
    EXPECT_EQ(child.pos(), QPoint(100, 75));
}

TEST(Captions, DoubleAmpersandsShowOneAmpersandEverywhere)
{
    EXPECT_EQ(PlainCaption("Review && modify restrictions"), "Review & modify restrictions");
    EXPECT_EQ(PlainCaption("&File"), "File");
    EXPECT_EQ(PlainCaption("View, edit && print the summary report (Minute)"),
              "View, edit & print the summary report (Minute)");
    EXPECT_EQ(PlainCaption("A &&& B"), "A & B");
    EXPECT_EQ(PlainCaption("Ends with &"), "Ends with &");

    QPushButton button;
    SetCaption(&button, "Review && modify");
    EXPECT_EQ(button.text(), "Review && modify"); // the button shows one "&"
    QLabel plain, withBuddy;
    withBuddy.setBuddy(&button);
    SetCaption(&plain, "Notes && Comments");
    SetCaption(&withBuddy, "&Notes && Comments");
    EXPECT_EQ(plain.text(), "Notes & Comments");
    EXPECT_EQ(withBuddy.text(), "&Notes && Comments");
    QWidget window;
    SetCaption(&window, "Load && Save");
    EXPECT_EQ(window.windowTitle(), "Load & Save");
}

} // namespace
} // namespace orvex
