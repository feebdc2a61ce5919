// Text as a window draws it, measured in its pixels: the contrast ratio of two colours (as
// the web's accessibility guidelines define it) and the contrast of the text a box shows
// against the background it is drawn on.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <optional>

class QLabel;
class QWidget;

namespace orvex::test {

double Contrast(const QColor& a, const QColor& b);

// The contrast of what a box draws in `area` (its text) against its background there, as
// drawn: the background is the commonest colour of the area, the text's colour the pixel
// farthest from it (a glyph's fully covered pixels carry the pen's colour). 1 when no text
// was drawn.
double DrawnContrast(const QImage& image, const QRect& area);

// A box showing data: a one-line or multi-line box, a combo box or a grid or list with
// text. The picture of the part that shows it and the area of that picture where the text
// stands (inside the frame; in a grid, the first cell with text in view); nothing for
// another widget or a box without text.
struct DrawnBox {
    QImage image;
    QRect area;
};
std::optional<DrawnBox> DrawBox(QWidget* w);

// Whether the label shows its text whole: on one line within it (or, wrapped, within its
// height), and the label within its window.
bool ShownWhole(const QLabel* label);

} // namespace orvex::test
