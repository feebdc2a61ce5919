// The program's mouse pointer on Qt: one state for the whole program, as the screen's
// MousePointer was. The hourglass shows over every window while it is set, except that
// a message box, an input box or a modal dialog shows the arrow while it is open.
#pragma once

#include "platform/ui.h"

namespace orvex {

void SetMousePointer(MousePointer pointer);
MousePointer CurrentMousePointer();

// Shows the hourglass for the length of a long handler and puts back the pointer that
// was set before, on every way out.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    MousePointer previous_;
};

// Held while a box or a modal dialog is open: the arrow shows whatever the state is.
class ArrowWhileAsking {
public:
    ArrowWhileAsking();
    ~ArrowWhileAsking();
    ArrowWhileAsking(const ArrowWhileAsking&) = delete;
    ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;
};

} // namespace orvex
