// Text pasted into a box is taken as if it had been typed: what the box shows is what a
// save keeps.
#include "platform/cell_editor_rules.h"
#include "platform/qt/control_events.h"
#include "platform/qt/qt_platform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orvex {
namespace {

void PasteWithKeys(QWidget* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "\x16");
    QApplication::sendEvent(box, &paste);
}

void DropQuotes(QWidget* box)
{
    OnKeyPress(box, [](int& keyAscii) {
        if (keyAscii == '"') keyAscii = 0;
    });
}

class PastedText : public ::testing::Test {
protected:
    void SetUp() override { TakePastedTextAsTyped(); }
};

TEST_F(PastedText, OneLineBoxTakesLineBreaksAndTabsAsBlanksAndKeepsTheRest)
{
    const QString longText(300, QChar('x'));
    struct Case {
        const char* what;
        QString pasted;
        QString shown;
    };
    const Case cases[] = {
        {"line feed", "10 kph\nleft lane", "10 kph left lane"},
        {"carriage return", "10 kph\rleft lane", "10 kph left lane"},
        {"CR LF is one break", "10 kph\r\nleft lane", "10 kph left lane"},
        {"tab", "a\tb", "a b"},
        {"blanks at the ends stay", "  padded  ", "  padded  "},
        {"a double quote stays where no key filter drops it", "say \"hi\"", "say \"hi\""},
        {"300 characters", longText, longText},
        {"letters of the code page", QString::fromUtf8("Müller Straße ñ"), QString::fromUtf8("Müller Straße ñ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit box;
        box.setText("[]");
        box.setCursorPosition(1);
        PasteWithKeys(&box, c.pasted);
        EXPECT_EQ(box.text(), "[" + c.shown + "]");
    }
}

TEST_F(PastedText, GoesThroughTheBoxesKeyFilterAsTypedKeysDo)
{
    QLineEdit key;
    DropQuotes(&key);
    PasteWithKeys(&key, "KV\"7\"");
    EXPECT_EQ(key.text(), "KV7");

    // A filter of digits and the point: letters and the blank a line break became go.
    QLineEdit number;
    OnKeyPress(&number, [](int& keyAscii) { keyAscii = FilterKeyAscii(keyAscii, "0123456789.", true); });
    PasteWithKeys(&number, "1a2\n.5");
    EXPECT_EQ(number.text(), "12.5");

    // A filter that turns a key into another turns the pasted character the same way.
    QLineEdit capitals;
    OnKeyPress(&capitals, [](int& keyAscii) {
        if (keyAscii >= 'a' && keyAscii <= 'z') keyAscii -= 'a' - 'A';
    });
    PasteWithKeys(&capitals, "ab1");
    EXPECT_EQ(capitals.text(), "AB1");
}

TEST_F(PastedText, ContextMenuPasteIsTakenAsTyped)
{
    QLineEdit box;
    DropQuotes(&box);
    box.show();
    QGuiApplication::clipboard()->setText("V\"9\nx");
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&box, &menuEvent);
    QMenu* menu = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QMenu*>(top); shown && shown->isVisible()) menu = shown;
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().startsWith("&Paste")) paste = action;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
    EXPECT_EQ(box.text(), "V9 x");
}

TEST_F(PastedText, BoxOfSeveralLinesKeepsLineBreaksButWhatItsFilterDrops)
{
    QPlainTextEdit comments;
    DropQuotes(&comments);
    PasteWithKeys(&comments, "first \"line\"\r\nsecond");
    EXPECT_EQ(comments.toPlainText(), "first line\nsecond");

    // A box whose filter refuses Enter takes no line break from a paste either.
    QPlainTextEdit oneParagraph;
    OnKeyPress(&oneParagraph, [](int& keyAscii) {
        if (keyAscii == kKeyEnter) keyAscii = 0;
    });
    PasteWithKeys(&oneParagraph, "a\nb");
    EXPECT_EQ(oneParagraph.toPlainText(), "ab");

    // A box of several lines without a filter is left to paste as usual.
    QPlainTextEdit free;
    PasteWithKeys(&free, "a\"\nb");
    EXPECT_EQ(free.toPlainText(), "a\"\nb");
}

TEST_F(PastedText, ReadOnlyBoxTakesNothing)
{
    QLineEdit box;
    box.setReadOnly(true);
    PasteWithKeys(&box, "x\ny");
    EXPECT_EQ(box.text(), "");
}

} // namespace
} // namespace orvex
