#include "platform/qt/control_events.h"

#include "platform/qt/multi_line_tab.h"
#include "platform/qt/qt_platform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWidget>

namespace orvex {

namespace {

bool gKeyTaken = false;
constexpr int kEnterKey = 13;

class KeyPressFilter : public QObject {
public:
    KeyPressFilter(QWidget* control, KeyPressHandler handler) : QObject(control), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || typing_) return false;
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = KeyAsciiOf(*keyEvent);
        if (key == 0) return false;
        const int keyAscii = Filtered(key);
        if (keyAscii == 0) {
            event->accept();
            return true;
        }
        if (keyAscii == key) return false;
        // The handler changed the key: type the new one instead.
        const std::unique_ptr<QKeyEvent> typed = MakeKeyEvent(keyAscii);
        typing_ = true;
        QApplication::sendEvent(watched, typed.get());
        typing_ = false;
        return true;
    }

public:
    // The code the handler leaves for a character put in without a key: 0 when it
    // swallows it or deals with it elsewhere.
    int Filtered(int key)
    {
        int keyAscii = key;
        // A handler may start another control's handler (the cell editor does).
        const bool outerTaken = gKeyTaken;
        gKeyTaken = false;
        handler_(keyAscii);
        const bool taken = gKeyTaken;
        gKeyTaken = outerTaken;
        return taken ? 0 : keyAscii;
    }

private:
    KeyPressHandler handler_;
    bool typing_ = false;
};

class FocusFilter : public QObject {
public:
    FocusFilter(QWidget* control, std::function<void()> handler) : QObject(control), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) handler_();
        return false;
    }

private:
    std::function<void()> handler_;
};

// The KeyPress handler of a box, if it has one (the filter has no meta-object of its own,
// so it is told apart from the box's other children by its type).
KeyPressFilter* KeyPressFilterOf(QWidget* box)
{
    for (QObject* child : box->children())
        if (auto* filter = dynamic_cast<KeyPressFilter*>(child)) return filter;
    return nullptr;
}

// The code a character of put-in text is handed to a KeyPress handler with, as KeyAsciiOf
// gives it for the key that types it: a character outside the code page gets its own code
// (above 255); 0 for one no key types.
int CodeOfCharacter(const QString& character)
{
    if (character.isEmpty()) return 0;
    // Taken by its code point: half of a pair (an emoji) is no character on its own.
    const char32_t point = character.toUcs4().value(0);
    if (!QChar::isPrint(point)) return 0;
    const std::string code = FromQt(character);
    if (code.size() != 1 || ToQt(code) != character) return static_cast<int>(point);
    return static_cast<unsigned char>(code[0]);
}

QString CharacterOfCode(int keyAscii)
{
    if (keyAscii > 255) {
        const char32_t code = static_cast<char32_t>(keyAscii);
        return QString::fromUcs4(&code, 1);
    }
    return ToQt(std::string(1, static_cast<char>(keyAscii)));
}

// Whether the text of `box` goes into the program's records, which hold only characters of
// the code page. A file chooser's boxes hold paths of this machine, which may use any.
bool HoldsCodePageText(const QWidget* box)
{
    for (const QWidget* w = box; w; w = w->parentWidget())
        if (qobject_cast<const QFileDialog*>(w)) return false;
    return true;
}

// Whether `text` holds a character the code page has not.
bool OutsideCodePage(const QString& text) { return ToQt(FromQt(text)) != text; }

// `text` as the box takes it when put in without typing.
QString AsTyped(QWidget* box, const QString& text, bool oneLine)
{
    // A line break is one character here; a one-line box takes it, and a tab, as a blank.
    QString flat = text;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar lineBreak : {QChar('\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        flat.replace(lineBreak, QChar('\n'));
    if (oneLine) {
        flat.replace(QChar('\n'), QChar(' '));
        flat.replace(QChar('\t'), QChar(' '));
    }
    const bool codePage = HoldsCodePageText(box);
    const bool keepsTabs = TakesTabCharacters(box);
    KeyPressFilter* filter = KeyPressFilterOf(box);
    QString out;
    for (qsizetype i = 0; i < flat.size();) {
        const qsizetype length = flat.at(i).isHighSurrogate() && i + 1 < flat.size() ? 2 : 1;
        QString character = flat.mid(i, length);
        i += length;
        // A tab of several lines stays where Ctrl+Tab types one; in a box that lists numbers
        // or names it separates them as a line break does, never joining two into one.
        if (character == QStringLiteral("\t")) {
            if (keepsTabs) {
                out += character;
                continue;
            }
            character = QStringLiteral("\n");
        }
        // In a box of several lines a line break is the Enter key; other characters no key
        // types go.
        int key = character == QStringLiteral("\n") ? kEnterKey : CodeOfCharacter(character);
        if (key == 0) continue;
        // A character the records cannot hold shows as the "?" they will hold.
        if (key > 255 && codePage) {
            key = '?';
            character = QStringLiteral("?");
        }
        const int kept = filter ? filter->Filtered(key) : key;
        if (kept == 0) continue;
        out += kept == key ? character : kept == kEnterKey ? QStringLiteral("\n") : CharacterOfCode(kept);
    }
    return out;
}

// The Paste entry of a box's standard context menu (named so by newer Qt versions; by
// its text, "&Paste" and the shortcut, by older ones).
bool IsPasteAction(const QAction* action)
{
    return action->objectName() == QStringLiteral("edit-paste") ||
           action->text().section(QChar('\t'), 0, 0).remove(QChar('&')) == QStringLiteral("Paste");
}

class PastedTextFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (inside_) return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonRelease:
        case QEvent::ContextMenu:
        case QEvent::Drop: break;
        default: return false;
        }
        // A box of several lines gets its mouse, menu and drop events on its viewport.
        auto* line = qobject_cast<QLineEdit*>(watched);
        QPlainTextEdit* lines = nullptr;
        if (!line) {
            lines = qobject_cast<QPlainTextEdit*>(watched);
            const bool onBox = event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod;
            if (!lines && watched->parent() && !onBox) {
                lines = qobject_cast<QPlainTextEdit*>(watched->parent());
                if (lines && lines->viewport() != watched) lines = nullptr;
            }
            if (!lines || lines->isReadOnly()) return false;
        } else if (line->isReadOnly()) {
            return false;
        }
        QWidget* box = line ? static_cast<QWidget*>(line) : lines;
        // Kept by the menu's Paste entry beyond this event: takes its pointers as values.
        const auto put = [line, lines, box](const QString& text) {
            const QString typed = AsTyped(box, text, line != nullptr);
            if (line) line->insert(typed);
            else lines->insertPlainText(typed);
        };

        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste)) {
                put(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
                return true;
            }
            // A key that types a character the records cannot hold types the "?" they will
            // hold, through the box's own key filter.
            if (KeyAsciiOf(*key) != 0 && OutsideCodePage(key->text()) && HoldsCodePageText(box)) {
                put(key->text());
                return true;
            }
            return false;
        }
        case QEvent::InputMethod: {
            // Text an input method composes is typed too: it takes the same way.
            auto* composed = static_cast<QInputMethodEvent*>(event);
            if (composed->commitString().isEmpty()) return false;
            const QString typed = AsTyped(box, composed->commitString(), line != nullptr);
            if (typed == composed->commitString()) return false;
            QInputMethodEvent again(composed->preeditString(), composed->attributes());
            again.setCommitString(typed, composed->replacementStart(), composed->replacementLength());
            inside_ = true;
            QApplication::sendEvent(watched, &again);
            inside_ = false;
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
            if (line) {
                line->deselect();
            } else {
                lines->setTextCursor(lines->cursorForPosition(mouse->position().toPoint()));
            }
            put(QGuiApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
        case QEvent::ContextMenu: {
            auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            QMenu* menu = line ? line->createStandardContextMenu() : lines->createStandardContextMenu(menuEvent->pos());
            if (!menu) return false;
            for (QAction* action : menu->actions()) {
                if (!IsPasteAction(action)) continue;
                QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
                QObject::connect(action, &QAction::triggered, box,
                                 [put] { put(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(menuEvent->globalPos());
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // Text moved within the box was taken already.
            if (drop->source() == box || drop->source() == watched || !drop->mimeData() || !drop->mimeData()->hasText())
                return false;
            QMimeData typed;
            typed.setText(AsTyped(box, drop->mimeData()->text(), line != nullptr));
            QDropEvent again(drop->position(), drop->possibleActions(), &typed, drop->buttons(), drop->modifiers());
            again.setDropAction(drop->dropAction());
            inside_ = true;
            QApplication::sendEvent(watched, &again);
            inside_ = false;
            drop->setDropAction(again.dropAction());
            drop->setAccepted(again.isAccepted());
            return true;
        }
        default: return false;
        }
    }

private:
    bool inside_ = false;
};

} // namespace

void TakePastedTextAsTyped()
{
    static PastedTextFilter* filter = nullptr;
    if (filter || !qApp) return;
    filter = new PastedTextFilter;
    qApp->installEventFilter(filter);
}

void DropDoubleQuotes(QWidget* box)
{
    OnKeyPress(box, [](int& keyAscii) {
        if (keyAscii == '"') keyAscii = 0;
    });
}

void OnKeyPress(QWidget* control, KeyPressHandler handler)
{
    control->installEventFilter(new KeyPressFilter(control, std::move(handler)));
}

void OnGotFocus(QWidget* control, std::function<void()> handler)
{
    control->installEventFilter(new FocusFilter(control, std::move(handler)));
}

void TakeKey() { gKeyTaken = true; }

int KeyAsciiOf(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    default: break;
    }
    const QString text = event.text();
    if (text.isEmpty()) return 0;
    return CodeOfCharacter(text.left(text.at(0).isHighSurrogate() ? 2 : 1));
}

std::unique_ptr<QKeyEvent> MakeKeyEvent(int keyAscii)
{
    if (keyAscii == 8) return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    if (keyAscii == 13) return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QString text;
    if (keyAscii > 255) {
        const char32_t code = static_cast<char32_t>(keyAscii);
        text = QString::fromUcs4(&code, 1);
    } else {
        text = ToQt(std::string(1, static_cast<char>(keyAscii)));
    }
    // Printable ASCII keys carry their character's code (capitals for letters).
    int key = Qt::Key_unknown;
    if (keyAscii >= 0x20 && keyAscii < 0x7F) key = QChar(keyAscii).toUpper().unicode();
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, key, Qt::NoModifier, text);
}

QString PlainCaption(const std::string& caption)
{
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            if (caption[i + 1] == '&') out += '&';
            else out += caption[i + 1];
            ++i;
        } else {
            out += caption[i];
        }
    }
    return ToQt(out);
}

void SetCaption(QObject* control, const std::string& caption)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(ToQt(caption));
    } else if (auto* action = qobject_cast<QAction*>(control)) {
        action->setText(ToQt(caption));
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(label->buddy() ? ToQt(caption) : PlainCaption(caption));
    } else if (auto* widget = qobject_cast<QWidget*>(control)) {
        widget->setWindowTitle(PlainCaption(caption));
    }
}

} // namespace orvex
