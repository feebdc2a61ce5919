// Pictures of forms for whoever looks at them: when the environment variable
// ORVEX_SCREENSHOTS names a folder, a widget is grabbed and written there as a PNG.
#pragma once

#include <QString>

class QWidget;

namespace orvex {

// Writes `widget` as "<name>.png" into the folder ORVEX_SCREENSHOTS names (made when
// missing). Returns the file written, or an empty text when the variable is not set or
// the picture could not be written.
QString RenderToPng(QWidget* widget, const QString& name);

} // namespace orvex
