// The controls a form builds in code, each named after its control (its objectName), so
// tests find it with findChild.
#pragma once

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orvex {

// Names a widget after its control and hands it back: Named(new QLineEdit(this), "txtName").
template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

// A push button showing `caption` (an & marks its access key). `parent` may be null where
// a layout takes the button.
QPushButton* Button(QWidget* parent, const char* name, const std::string& caption);
// A push button that Enter in a box of its dialog never presses (it never becomes the
// dialog's default button).
QPushButton* NoEnterButton(QWidget* parent, const char* name, const std::string& caption);
// A text box, of a fixed width in pixels where one is given.
QLineEdit* Box(QWidget* parent, const char* name, int fixedWidth = 0);
// A label that wraps its words and shows `caption` as plain text (&& shows one &, a lone
// & is dropped), bold where asked.
QLabel* Label(QWidget* parent, const std::string& caption, bool bold = false);
// A bold label that keeps to one line.
QLabel* Heading(QWidget* parent, const std::string& caption);

} // namespace orvex
