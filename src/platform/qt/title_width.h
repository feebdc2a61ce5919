// The width a grid's column title needs.
#pragma once

#include <QStringList>

class QFont;

namespace orvex {

// The widest of the title's lines that are not blank in `font`, plus `margin`; 0 when every
// line is blank. A line's width is taken in fractions of a pixel and rounded up: a cell
// cuts a text that needs a fraction more than it has, and the rounded advance may fall
// that short.
int TitleWidthOf(const QStringList& lines, const QFont& font, int margin);

} // namespace orvex
