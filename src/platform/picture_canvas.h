// The calls a picture box offers, so that the core draws without a window: the Qt
// picture box (platform/qt/picture_box.h) implements them, tests record them.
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

// A scroll bar whose range a drawing sets (the route diagram's, beside its picture box).
class DiagramScrollBar {
public:
    virtual ~DiagramScrollBar() = default;
    virtual void SetMax(int maximum) = 0;
};

} // namespace orvex
