#include "platform/qt/title_width.h"

#include <QFontMetrics>

#include <algorithm>

namespace orvex {

int TitleWidthOf(const QStringList& lines, const QFontMetrics& metrics, int margin)
{
    int widest = 0;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty()) widest = std::max(widest, metrics.horizontalAdvance(line) + margin);
    return widest;
}

} // namespace orvex
