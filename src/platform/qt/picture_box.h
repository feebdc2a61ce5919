// A picture box: a widget that keeps what was drawn on it in a pixmap (redrawn
// automatically) and offers the drawing calls of PictureCanvas in twips, 15 to a pixel.
// Colours are &H00BBGGRR& values, or the system colours &H800000nn& of the forms engine.
#pragma once

#include "platform/picture_canvas.h"

#include <QFont>
#include <QPixmap>
#include <QWidget>

#include <functional>

class QScrollBar;

namespace orvex {

inline constexpr int kTwipsPerPixel = 15;

// A forms-engine colour as Qt's: &H00BBGGRR&, or a system colour (&H8000000F& button
// face, &H80000012& button text, &H80000005& window, &H80000008& window text, ...).
QColor QtColour(int32_t colour);

class PictureBox : public QWidget, public PictureCanvas {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    int32_t BackColor() const { return backColour_; }
    void SetBackColor(int32_t colour);
    int32_t ForeColor() const { return foreColour_; }
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    // What has been drawn, at the widget's size.
    const QPixmap& Image() const { return image_; }

    double ScaleWidth() const override;
    double ScaleHeight() const override;
    void Cls() override;
    void SetForeColor(int32_t colour) override;
    void SetFont(double points, bool bold) override;
    void SetCurrentX(double x) override { currentX_ = x; }
    void SetCurrentY(double y) override { currentY_ = y; }
    // Writes the text with its top left corner at (CurrentX, CurrentY); then CurrentX
    // goes back to 0 and CurrentY one line down.
    void Print(const std::string& text) override;
    void Line(double x1, double y1, double x2, double y2) override;
    void Box(double x1, double y1, double x2, double y2) override;
    void Circle(double x, double y, double radius) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Draw(const std::function<void(class QPainter&)>& draw);

    QPixmap image_;
    int32_t backColour_;
    int32_t foreColour_;
    QFont font_;
    double currentX_ = 0;
    double currentY_ = 0;
};

// A QScrollBar as the diagram's scroll bar (none: the count goes nowhere).
class DiagramScrollBarOf : public DiagramScrollBar {
public:
    explicit DiagramScrollBarOf(QScrollBar* bar) : bar_(bar) {}
    void SetMax(int maximum) override;

private:
    QScrollBar* bar_;
};

} // namespace orvex
