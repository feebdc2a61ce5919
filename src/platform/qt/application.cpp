#include "platform/qt/application.h"

#include "platform/qt/window_placement.h"
#include "platform/ui.h"

#include <QWidget>

#include <clocale>
#include <exception>

namespace orvex {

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
