/*
 * Draws into an off-screen pixmap and copies the part that needs repainting to the widget when Qt
 * asks. Print, Line, Box and Circle go through Draw, which sets up a painter from the current
 * colour and font, and then they move the current position, where the next Print starts.
 * Coordinates arrive in twips and become pixels just before painting.
 */
#include "platform/qt/picture_box.h"

#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace orvex {

namespace {
constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);
constexpr int32_t kButtonText = static_cast<int32_t>(0x80000012);

double Pixels(double twips) { return twips / kTwipsPerPixel; }
} // namespace

QColor QtColour(int32_t colour)
{
    const auto value = static_cast<uint32_t>(colour);
    // The top bit marks a system colour, whose low byte picks the palette role.
    if (value & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (value & 0xFF) {
        case 0x05: return palette.color(QPalette::Base);
        case 0x08: return palette.color(QPalette::Text);
        case 0x0D: return palette.color(QPalette::Highlight);
        case 0x0E: return palette.color(QPalette::HighlightedText);
        case 0x0F: return palette.color(QPalette::Button);
        case 0x10: return palette.color(QPalette::Mid);
        case 0x11: return palette.color(QPalette::Disabled, QPalette::Text);
        case 0x12: return palette.color(QPalette::ButtonText);
        case 0x14: return palette.color(QPalette::Light);
        case 0x17: return palette.color(QPalette::ToolTipText);
        case 0x18: return palette.color(QPalette::ToolTipBase);
        default: return palette.color(QPalette::WindowText);
        }
    }
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent), backColour_(kButtonFace), foreColour_(kButtonText), font_(QApplication::font())
{
    font_.setPointSizeF(8);
    // Qt no longer clears the background first, so paintEvent must cover the whole area it is
    // asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // At least one pixel each way, since a QPainter cannot paint on a null pixmap.
    image_ = QPixmap(std::max(width(), 1), std::max(height(), 1));
    image_.fill(QtColour(backColour_));
}

void PictureBox::SetBackColor(int32_t colour)
{
    backColour_ = colour;
    // Erases the picture as well, since the background is part of the pixmap.
    Cls();
}

double PictureBox::ScaleWidth() const { return static_cast<double>(width()) * kTwipsPerPixel; }
double PictureBox::ScaleHeight() const { return static_cast<double>(height()) * kTwipsPerPixel; }

void PictureBox::Cls()
{
    image_.fill(QtColour(backColour_));
    currentX_ = 0;
    currentY_ = 0;
    update();
}

void PictureBox::SetForeColor(int32_t colour) { foreColour_ = colour; }

void PictureBox::SetFont(double points, bool bold)
{
    font_.setPointSizeF(points);
    font_.setBold(bold);
}

void PictureBox::Draw(const std::function<void(QPainter&)>& draw)
{
    QPainter painter(&image_);
    // Width 0 is a cosmetic pen, one pixel wide under any transform.
    painter.setPen(QPen(QtColour(foreColour_), 0));
    painter.setBrush(Qt::NoBrush);
    painter.setFont(font_);
    draw(painter);
    painter.end();
    update();
}

void PictureBox::Print(const std::string& text)
{
    const QFontMetricsF metrics(font_, &image_);
    // drawText places the baseline, so the ascent is added to make the current position the text's
    // top.
    Draw(
        [&](QPainter& p) { p.drawText(QPointF(Pixels(currentX_), Pixels(currentY_) + metrics.ascent()), ToQt(text)); });
    currentX_ = 0;
    currentY_ += metrics.height() * kTwipsPerPixel;
}

void PictureBox::Line(double x1, double y1, double x2, double y2)
{
    Draw([&](QPainter& p) { p.drawLine(QPointF(Pixels(x1), Pixels(y1)), QPointF(Pixels(x2), Pixels(y2))); });
    currentX_ = x2;
    currentY_ = y2;
}

void PictureBox::Box(double x1, double y1, double x2, double y2)
{
    Draw([&](QPainter& p) {
        // Normalized, so the two corners may come in any order.
        p.drawRect(QRectF(QPointF(Pixels(x1), Pixels(y1)), QPointF(Pixels(x2), Pixels(y2))).normalized());
    });
    currentX_ = x2;
    currentY_ = y2;
}

void PictureBox::Circle(double x, double y, double radius)
{
    Draw([&](QPainter& p) { p.drawEllipse(QPointF(Pixels(x), Pixels(y)), Pixels(radius), Pixels(radius)); });
    currentX_ = x;
    currentY_ = y;
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    // Only what needs painting, and the background only where the picture does not reach:
    // a progress window redraws its diagram many times a second.
    QPainter painter(this);
    const QRect dirty = event->rect();
    if (image_.width() < width() || image_.height() < height()) painter.fillRect(dirty, QtColour(backColour_));
    painter.drawPixmap(dirty, image_, dirty);
}

void PictureBox::resizeEvent(QResizeEvent*)
{
    if (image_.size() == size()) return;
    // The picture keeps its top left corner: growing adds background, shrinking loses what lies
    // beyond the new edge.
    QPixmap grown(std::max(width(), 1), std::max(height(), 1));
    grown.fill(QtColour(backColour_));
    QPainter painter(&grown);
    painter.drawPixmap(0, 0, image_);
    painter.end();
    image_ = grown;
}

void DiagramScrollBarOf::SetMax(int maximum)
{
    if (bar_) bar_->setMaximum(maximum);
}

} // namespace orvex
