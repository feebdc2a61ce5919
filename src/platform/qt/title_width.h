// The width a grid's column title needs.
#pragma once

#include <QStringList>

class QFontMetrics;

namespace orvex {

// The widest of the title's lines that are not blank, plus `margin`; 0 when every line
// is blank.
int TitleWidthOf(const QStringList& lines, const QFontMetrics& metrics, int margin);

} // namespace orvex
