// The route diagram: the job route drawn as a vertical strip, a road running down the
// picture with a box at every node, the node code to its left and the link's short name
// to its right, and, while structure numbers are shown, a red disc per structure. It
// scrolls by whole items through a scroll bar that the caller owns.
//
// The diagram draws on PictureCanvas, the calls a picture box offers, so the core draws
// without a window: the Qt picture box implements it, tests record it.
#pragma once

#include <cstdint>
#include <string>

namespace orvex {

// Colours as the picture box takes them: &H00BBGGRR&.
constexpr int32_t RGBColour(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }
inline constexpr int32_t kBlack = RGBColour(0, 0, 0);
inline constexpr int32_t kBlue = RGBColour(0, 0, 255);
inline constexpr int32_t kRed = RGBColour(255, 0, 0);

// A picture box's drawing calls, in its scale units (twips: 15 to a screen pixel).
// Lines, boxes, circles and text take the foreground colour set last; text takes the
// font set last and is written with its top left corner at (CurrentX, CurrentY).
class PictureCanvas {
public:
    virtual ~PictureCanvas() = default;
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    // Clears the picture to its background colour.
    virtual void Cls() = 0;
    virtual void SetForeColor(int32_t colour) = 0;
    virtual void SetFont(double points, bool bold) = 0;
    virtual void SetCurrentX(double x) = 0;
    virtual void SetCurrentY(double y) = 0;
    virtual void Print(const std::string& text) = 0; // Windows-1252 text
    virtual void Line(double x1, double y1, double x2, double y2) = 0;
    virtual void Box(double x1, double y1, double x2, double y2) = 0; // outline
    virtual void Circle(double x, double y, double radius) = 0;       // outline
};

// The scroll bar the diagram ranges over.
class DiagramScrollBar {
public:
    virtual ~DiagramScrollBar() = default;
    virtual void SetMax(int maximum) = 0;
};

// The four menu commands of the main window that a drawn route with links enables.
inline constexpr const char* kRouteDiagramMenus[] = {"mnuEditRoute", "mnuPrintBridgesOnRoute",
                                                     "mnuPrintCurrentRoute", "mnuPrintRouteData"};

// Draws the job route (gRouteHeader, gRouteLinks, gLinkPlans) from item `firstItem` (1:
// the top) on `picture`: the whole route's included links, or in the one-section view
// (gShowSelectedSection) every link of the selected section, whose route name then goes
// into the job form's route-name box. Every link counts two items (its start and end
// node) and, while gShowPlanNumbers is set, every structure one; the scroll bar's maximum
// becomes the number of items. Rows below the picture are counted but not drawn.
void DrawRoute(int firstItem, PictureCanvas& picture, DiagramScrollBar& scrollBar);

} // namespace orvex
