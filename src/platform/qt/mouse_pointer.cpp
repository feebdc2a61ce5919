#include "platform/qt/mouse_pointer.h"

#include <QApplication>
#include <QCursor>

namespace orvex {

namespace {
MousePointer gPointer = MousePointer::Default;
int gOpenBoxes = 0;
bool gHourglassShown = false;

// The hourglass is the one override cursor the program sets: on while the state asks
// for it and no box is open, off otherwise.
void Apply()
{
    const bool wanted = gPointer == MousePointer::Hourglass && gOpenBoxes == 0;
    if (wanted == gHourglassShown || !qApp) return;
    if (wanted) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
    gHourglassShown = wanted;
}
} // namespace

void SetMousePointer(MousePointer pointer)
{
    gPointer = pointer;
    Apply();
}

MousePointer CurrentMousePointer() { return gPointer; }

BusyCursor::BusyCursor() : previous_(gPointer) { SetMousePointer(MousePointer::Hourglass); }
BusyCursor::~BusyCursor() { SetMousePointer(previous_); }

ArrowWhileAsking::ArrowWhileAsking()
{
    ++gOpenBoxes;
    Apply();
}

ArrowWhileAsking::~ArrowWhileAsking()
{
    --gOpenBoxes;
    Apply();
}

} // namespace orvex
