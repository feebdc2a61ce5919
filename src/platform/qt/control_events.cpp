#include "platform/qt/control_events.h"

#include "platform/qt/qt_platform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

namespace orvex {

namespace {

bool gKeyTaken = false;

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
        int keyAscii = key;
        // A handler may start another control's handler (the cell editor does).
        const bool outerTaken = gKeyTaken;
        gKeyTaken = false;
        handler_(keyAscii);
        const bool taken = gKeyTaken;
        gKeyTaken = outerTaken;
        if (taken || keyAscii == 0) {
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

} // namespace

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
    if (text.isEmpty() || !text.at(0).isPrint()) return 0;
    const QString first = text.left(text.at(0).isHighSurrogate() ? 2 : 1);
    const std::string code = FromQt(first);
    // A character outside the code page: its own code, which no key filter lets through.
    if (code.size() != 1 || ToQt(code) != first) return static_cast<int>(first.toUcs4().value(0));
    return static_cast<unsigned char>(code[0]);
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
