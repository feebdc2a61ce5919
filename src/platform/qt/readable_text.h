// Boxes switched off still show data the user reads: a date the program fills in, a factor
// it keeps locked, the extra roads a dialog chose. The platform draws their text a pale
// grey meant for captions on its own background; on a window's own colours (a grey box,
// a yellow or orange form) it all but vanishes. One rule, applied to every box (one-line,
// text, spin, combo, list and grid) as it is polished and whenever its palette changes: the disabled text of boxes
// keeps a contrast of at least kDisabledTextContrast against the background it is drawn on.
#pragma once

#include <QColor>

class QPalette;
class QWidget;

namespace orvex {

// The contrast the disabled text of a box keeps against its background (the web's
// accessibility guidelines' ratio for normal text).
inline constexpr double kDisabledTextContrast = 4.5;

// The contrast ratio of two colours as the web's accessibility guidelines define it, from
// 1 (the same luminance) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// `text` when it reads at `ratio` against `background`; otherwise the colour nearest to it on
// the way to black (to white, on a dark background) that does, or black (white) when none
// does.
QColor ReadableOn(const QColor& text, const QColor& background, double ratio);

// Makes the palette's disabled text colours of a box read against the box's background:
// Text on Base, and for a box drawn as a button (a combo box) Text and ButtonText on
// Button. Returns whether it changed anything.
bool MakeDisabledTextReadable(QPalette& palette, bool drawnAsButton);

// The same for a box's own palette; sets it only when something changed. Other widgets
// (captions, buttons, frames) are left as they are.
void KeepDisabledTextReadable(QWidget* widget);

} // namespace orvex
