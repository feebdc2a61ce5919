/*
 * Grabs a widget as a PNG when an environment variable names a folder; without it, or without a
 * widget, nothing is polished, drawn or written.
 */
#include "platform/qt/render_png.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace orvex {

QString RenderToPng(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("ORVEX_SCREENSHOTS");
    if (folder.isEmpty() || !widget) return {};
    if (!QDir().mkpath(folder)) return {};
    widget->ensurePolished();
    const QPixmap picture = widget->grab();
    const QString file = QDir(folder).filePath(name + ".png");
    return picture.save(file, "PNG") ? file : QString();
}

} // namespace orvex
