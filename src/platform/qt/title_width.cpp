/*
 * Measures title lines one at a time and keeps the widest.
 */
#include "platform/qt/title_width.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace orvex {

int TitleWidthOf(const QStringList& lines, const QFont& font, int margin)
{
    const QFontMetricsF metrics(font);
    int widest = 0;
    // An advance of 40.2 with margin 6 gives 47; an empty list leaves 0.
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            widest = std::max(widest, static_cast<int>(std::ceil(metrics.horizontalAdvance(line))) + margin);
    return widest;
}

} // namespace orvex
