// Text pasted into a box is taken as if it had been typed: what the box shows is what a
// save keeps.
#include "platform/cell_editor_rules.h"
#include "platform/qt/control_events.h"
#include "platform/qt/multi_line_tab.h"
#include "platform/qt/qt_platform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>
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

// Keys typing the text, one event a character (a pair for a character beyond 16 bits).
void TypeText(QWidget* box, const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, length));
        QApplication::sendEvent(box, &key);
        i += length;
    }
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

    // A box of several lines without a filter keeps every character a key types.
    QPlainTextEdit free;
    PasteWithKeys(&free, "a\"\nb");
    EXPECT_EQ(free.toPlainText(), "a\"\nb");
}

TEST_F(PastedText, ACharacterOutsideTheCodePageShowsAsTheQuestionMarkTheRecordsKeep)
{
    const QString cyrillic = QString::fromUtf8("Ж"), emoji = QString::fromUtf8("\xF0\x9F\x9A\x9A"),
                  chinese = QString::fromUtf8("桥");
    struct Box {
        const char* what;
        std::function<QWidget*()> make;
    };
    const auto withQuotesDropped = [](QWidget* box) {
        DropQuotes(box);
        return box;
    };
    const Box boxes[] = {
        {"one-line box", [] { return new QLineEdit; }},
        {"one-line box with a key filter", [&] { return withQuotesDropped(new QLineEdit); }},
        {"box of several lines", [] { return new QPlainTextEdit; }},
        {"box of several lines with a key filter", [&] { return withQuotesDropped(new QPlainTextEdit); }},
    };
    const auto text = [](QWidget* box) {
        if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
        return static_cast<QPlainTextEdit*>(box)->toPlainText();
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.what);
        // Typed: each key that types such a character.
        const std::unique_ptr<QWidget> typed(b.make());
        for (const QString& character : {QString("a"), cyrillic, emoji, chinese, QString::fromUtf8("é")})
            TypeText(typed.get(), character);
        EXPECT_EQ(text(typed.get()), QString::fromUtf8("a???é"));
        // Pasted, and composed by an input method.
        const std::unique_ptr<QWidget> pasted(b.make());
        PasteWithKeys(pasted.get(), "A" + cyrillic + emoji + chinese + "-1");
        EXPECT_EQ(text(pasted.get()), "A???"
                                      "-1");
        const std::unique_ptr<QWidget> composed(b.make());
        QInputMethodEvent commit;
        commit.setCommitString(chinese + "x");
        QApplication::sendEvent(composed.get(), &commit);
        EXPECT_EQ(text(composed.get()), "?x");
        // What the box shows is what crosses into the records.
        EXPECT_EQ(ToQt(FromQt(text(pasted.get()))), text(pasted.get()));
    }

    // The "?" goes through the box's key filter as a typed one would: a box of digits drops it.
    QLineEdit digits;
    OnKeyPress(&digits, [](int& keyAscii) { keyAscii = FilterKeyAscii(keyAscii, "0123456789", true); });
    TypeText(&digits, "1" + cyrillic);
    PasteWithKeys(&digits, cyrillic + "2");
    EXPECT_EQ(digits.text(), "12");

    // A file chooser's name box holds a path of this machine, which may use any character.
    QFileDialog chooser;
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    QLineEdit* name = chooser.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    PasteWithKeys(name, cyrillic + ".txt");
    EXPECT_EQ(name->text(), cyrillic + ".txt");
}

TEST_F(PastedText, ATabSeparatesTheLinesOfABoxThatListsNumbersAndStaysWhereCtrlTabTypesOne)
{
    struct Case {
        const char* what;
        QString pasted;
        QString listShows;
        QString freeShows;
    };
    const Case cases[] = {
        {"between two numbers", "1021\t8201", "1021\n8201", "1021\t8201"},
        {"after a number", "1021\t\n8201", "1021\n\n8201", "1021\t\n8201"},
        {"two tabs", "a\t\tb", "a\n\nb", "a\t\tb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pastedInto = [&c](const std::function<void(QPlainTextEdit*)>& prepare) {
            QPlainTextEdit box;
            prepare(&box);
            PasteWithKeys(&box, c.pasted);
            return box.toPlainText();
        };
        EXPECT_EQ(pastedInto([](QPlainTextEdit* box) { NoTabCharacters(box); }), c.listShows);
        // A box of free text keeps it, as Ctrl+Tab types one there, key filter or not.
        EXPECT_EQ(pastedInto([](QPlainTextEdit*) {}), c.freeShows);
        EXPECT_EQ(pastedInto([](QPlainTextEdit* box) { DropQuotes(box); }), c.freeShows);
        // Dropped, with the same text, from elsewhere.
        QPlainTextEdit dropped;
        NoTabCharacters(&dropped);
        QMimeData data;
        data.setText(c.pasted);
        dropped.show();
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dropped.viewport(), &enter);
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dropped.viewport(), &drop);
        EXPECT_EQ(dropped.toPlainText(), c.listShows);
    }

    // Where the key filter refuses a line break, the tab goes with it.
    QPlainTextEdit oneParagraph;
    NoTabCharacters(&oneParagraph);
    OnKeyPress(&oneParagraph, [](int& keyAscii) {
        if (keyAscii == kKeyEnter) keyAscii = 0;
    });
    PasteWithKeys(&oneParagraph, "a\tb");
    EXPECT_EQ(oneParagraph.toPlainText(), "ab");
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
