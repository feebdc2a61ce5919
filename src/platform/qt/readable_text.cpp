/*
 * Moves the disabled text colour of a data box towards black or white just far enough to read on
 * its background. KeepDisabledTextReadable chooses the widgets and works on a copy of the palette,
 * MakeDisabledTextReadable names the pairs of text and background, and ReadableOn finds each
 * colour by its measured contrast. Only the disabled colours are written, so an enabled box looks
 * as before.
 */
#include "platform/qt/readable_text.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace orvex {

namespace {

// The channels are made linear before they are weighted; the weights add up to 1, so white gives 1
// and black 0.
double Luminance(const QColor& c)
{
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// Each channel is rounded to a whole value: from 160 towards 0, step 51 of 255 gives 160 - 32 =
// 128.
QColor Towards(const QColor& from, const QColor& to, int step, int steps)
{
    const auto mix = [&](int a, int b) { return a + static_cast<int>(std::lround(double(b - a) * step / steps)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

bool Fix(QPalette& palette, QPalette::ColorRole text, QPalette::ColorRole background)
{
    const QColor old = palette.color(QPalette::Disabled, text);
    const QColor readable = ReadableOn(old, palette.color(QPalette::Disabled, background), kDisabledTextContrast);
    // Reporting no change here is what lets the caller leave the widget's palette alone.
    if (readable == old) return false;
    palette.setColor(QPalette::Disabled, text, readable);
    return true;
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& text, const QColor& background, double ratio)
{
    // Alpha is left out of the measurement: a text that passes is returned with its alpha, a
    // replaced one is opaque.
    const QColor opaque = QColor(text.red(), text.green(), text.blue());
    if (ContrastRatio(opaque, background) >= ratio) return text;
    // Away from the background: black reads better on a light one, white on a dark one.
    const QColor end = ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background) ? QColor(Qt::black)
                                                                                                    : QColor(Qt::white);
    // The first of 255 even steps that reads: the text keeps as much of its own colour as it can.
    constexpr int steps = 255;
    for (int step = 1; step < steps; ++step) {
        const QColor c = Towards(opaque, end, step, steps);
        if (ContrastRatio(c, background) >= ratio) return c;
    }
    return end;
}

bool MakeDisabledTextReadable(QPalette& palette, bool drawnAsButton)
{
    bool changed = Fix(palette, QPalette::Text, QPalette::Base);
    if (drawnAsButton) {
        // Fix stands before the || so that it runs even when an earlier pair has changed
        // something.
        changed = Fix(palette, QPalette::Text, QPalette::Button) || changed;
        changed = Fix(palette, QPalette::ButtonText, QPalette::Button) || changed;
    }
    return changed;
}

void KeepDisabledTextReadable(QWidget* widget)
{
    // Boxes that show data; captions, buttons and frames keep the platform's grey.
    if (!qobject_cast<QLineEdit*>(widget) && !qobject_cast<QAbstractSpinBox*>(widget) &&
        !qobject_cast<QComboBox*>(widget) && !qobject_cast<QTextEdit*>(widget) &&
        !qobject_cast<QPlainTextEdit*>(widget) && !qobject_cast<QAbstractItemView*>(widget))
        return;
    QPalette palette = widget->palette();
    if (MakeDisabledTextReadable(palette, qobject_cast<QComboBox*>(widget) != nullptr)) widget->setPalette(palette);
}

} // namespace orvex
