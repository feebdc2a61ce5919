// The route diagram drawn into a picture box and its scroll bar.
#include "platform/qt/picture_box.h"
#include "store/route_diagram.h"

namespace orvex {

void DrawRoute(int firstItem, PictureBox* picture, QScrollBar* scrollBar)
{
    DiagramScrollBarOf bar(scrollBar);
    DrawRoute(firstItem, static_cast<PictureCanvas&>(*picture), bar);
}

} // namespace orvex
