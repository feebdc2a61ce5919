#include "platform/qt/application.h"

#include "platform/qt/multi_line_tab.h"
#include "platform/qt/readable_text.h"
#include "platform/qt/window_opener.h"
#include "platform/qt/window_placement.h"
#include "platform/ui.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <clocale>
#include <exception>

namespace orvex {

namespace {

// A box that a grid opens over a cell takes the key typed into the cell after its text: it
// keeps Qt's caret.
bool CellEditor(const QLineEdit* box)
{
    for (const QWidget* p = box->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
    return false;
}

// A one-line box whose text the program sets shows the text's beginning, as a text box
// did, however long the text: Qt leaves the caret at the end and scrolls the box to it.
// The box the user works in keeps its caret, and so does a box kept hidden until an edit
// in a grid shows it with the key typed.
void ShowBeginningOfSetTexts(QLineEdit* box)
{
    if (CellEditor(box)) return;
    const auto toStart = [box] {
        if (!box->hasFocus() && !box->isHidden() && !box->isModified()) box->setCursorPosition(0);
    };
    toStart();
    QObject::connect(box, &QLineEdit::textChanged, box, toStart);
}

} // namespace

OrvexApplication::OrvexApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt takes the user's locale for the C library; numbers in every file and every
    // calculation are read and written with a decimal point, whatever the user's locale
    // writes (a decimal comma would read "1.5" as 1).
    std::setlocale(LC_NUMERIC, "C");
    // Boxes switched off keep their data readable (each widget is looked at again as it is
    // polished, for palettes of its own).
    QPalette readable = palette();
    if (MakeDisabledTextReadable(readable, false)) setPalette(readable);
}

namespace {
int gEventDepth = 0;
}

int OrvexApplication::EventDepth() { return gEventDepth; }

bool OrvexApplication::notify(QObject* receiver, QEvent* event)
{
    struct Depth {
        Depth() { ++gEventDepth; }
        ~Depth() { --gEventDepth; }
    } depth;
    try {
        if (CtrlTabTypesTab(receiver, event)) return true;
        // Every window is placed as it is shown, at its final size, before the window
        // system maps it.
        if (event->type() == QEvent::Show && !event->spontaneous() && receiver->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(receiver);
            if (widget->isWindow()) {
                NoMinimiseButtonOnShow(widget);
                PlaceOnShow(widget);
                NoteOpenerOnShow(widget);
                NewerWindowsInFrontOnShow(widget);
                KeyboardStaysOnShow(widget);
                NoteKeyboardOnHide(widget);
            } else if (qobject_cast<QMdiSubWindow*>(widget)) {
                // A child window the main window opens is a newer window as any other.
                NewerWindowsInFrontOnShow(widget);
            }
        }
        // A window a command brings forward (raises) is a newer window too.
        if (event->type() == QEvent::ZOrderChange && !event->spontaneous() && receiver->isWidgetType())
            InFrontOnRaise(static_cast<QWidget*>(receiver));
        // A modal window is never left minimised.
        if (event->type() == QEvent::WindowStateChange && receiver->isWidgetType())
            KeepModalWindowShown(static_cast<QWidget*>(receiver));
        // A window that closes gives the focus back to the window it was opened from.
        if (event->type() == QEvent::Hide && !event->spontaneous() && receiver->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(receiver);
            if (widget->isWindow()) {
                ReturnFocusOnHide(widget);
            }
            // After the focus went back: a window kept above comes in front of the window
            // that takes it, where no window manager keeps it above.
            if (widget->isWindow() || qobject_cast<QMdiSubWindow*>(widget)) KeptAboveAgainOnHide(widget);
        }
        // Every one-line box, once, before it is first shown.
        if (event->type() == QEvent::Polish)
            if (auto* box = qobject_cast<QLineEdit*>(receiver)) ShowBeginningOfSetTexts(box);
        // Tab leaves every multi-line box, once, before it is first shown.
        if (event->type() == QEvent::Polish && receiver->isWidgetType())
            TabLeavesMultiLineBox(static_cast<QWidget*>(receiver));
        // A box switched off shows its data readably on whatever background it has, as
        // it is first shown and after every change of its colours.
        QPointer<QWidget> recoloured;
        if ((event->type() == QEvent::Polish || event->type() == QEvent::PaletteChange) && receiver->isWidgetType())
            recoloured = static_cast<QWidget*>(receiver);
        const bool handled = QApplication::notify(receiver, event);
        if (recoloured) KeepDisabledTextReadable(recoloured);
        return handled;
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
