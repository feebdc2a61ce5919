// Small helpers the route builders' windows share: the line ends of their multi-line boxes
// (Qt keeps "\n", the route records and lists CR LF) and their plain push buttons.
#pragma once

#include <QPushButton>
#include <QString>

#include <string>

namespace orvex {

// A box's text with CR LF line ends.
inline std::string ToCrLf(const QString& text)
{
    std::string out;
    for (const char c : text.toStdString()) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// A CR LF text for a box ("\n" line ends).
inline QString FromCrLf(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return QString::fromStdString(out);
}

// A push button named as the form names it, which Enter in a box never presses.
inline QPushButton* NewRouteFormButton(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace orvex
