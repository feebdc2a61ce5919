#include "platform/qt/application.h"

#include "platform/qt/window_placement.h"
#include "platform/ui.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <clocale>
#include <exception>
#include <vector>

namespace orvex {

namespace {

// The widgets a key, mouse or input-method event is being handled by now, innermost last.
std::vector<QPointer<QWidget>>& InputReceivers()
{
    static std::vector<QPointer<QWidget>> receivers;
    return receivers;
}

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Whether the user is typing into (or clicking in, dropping on) the box: an input event
// is being handled by the box or by a control it is part of (an editable list box).
bool UserEditing(QLineEdit* box)
{
    if (!box->hasFocus()) return false;
    for (const QPointer<QWidget>& receiver : InputReceivers())
        if (receiver && (receiver == box || receiver->isAncestorOf(box))) return true;
    return false;
}

// A one-line box whose text the program sets shows the text's beginning, as a text box
// did, however long the text: Qt leaves the caret at the end and scrolls the box to it.
// The caret stays where the user's own editing leaves it: typing (also when the form
// rewrites the text at each key), pasting, undoing (which mark the box modified; a text
// set by the program does not).
void ShowBeginningOfSetTexts(QLineEdit* box)
{
    if (!box->hasFocus()) box->setCursorPosition(0);
    QObject::connect(box, &QLineEdit::textChanged, box, [box] {
        if (!box->isModified() && !UserEditing(box)) box->setCursorPosition(0);
    });
}

} // namespace

OrvexApplication::OrvexApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt takes the user's locale for the C library; numbers in every file and every
    // calculation are read and written with a decimal point, whatever the user's locale
    // writes (a decimal comma would read "1.5" as 1).
    std::setlocale(LC_NUMERIC, "C");
}

bool OrvexApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        // Every window is placed as it is shown, at its final size, before the window
        // system maps it.
        if (event->type() == QEvent::Show && !event->spontaneous() && receiver->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(receiver);
            if (widget->isWindow()) PlaceOnShow(widget);
        }
        // Every one-line box, once, before it is first shown.
        if (event->type() == QEvent::Polish)
            if (auto* box = qobject_cast<QLineEdit*>(receiver)) ShowBeginningOfSetTexts(box);
        if (IsUserInput(event->type()) && receiver->isWidgetType()) {
            std::vector<QPointer<QWidget>>& receivers = InputReceivers();
            receivers.emplace_back(static_cast<QWidget*>(receiver));
            struct Pop {
                std::vector<QPointer<QWidget>>& list;
                ~Pop() { list.pop_back(); }
            } pop{receivers};
            return QApplication::notify(receiver, event);
        }
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportUnhandledFailure(e.what());
    } catch (...) {
        ReportUnhandledFailure("An unknown error occurred.");
    }
    return false;
}

void ReportUnhandledFailure(const std::string& what)
{
    // The handler's own guards (busy cursor, open files) have been unwound by now.
    MsgBox(std::string("ERROR!") + "\r\n" + what + "\r\n" + "The last command was not completed.", vbExclamation);
}

} // namespace orvex
