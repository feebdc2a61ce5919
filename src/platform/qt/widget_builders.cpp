/*
 * Builds a form's buttons, text boxes and labels, the special kinds by adjusting a plainer one:
 * NoEnterButton starts from Button, Heading from Label.
 */
#include "platform/qt/widget_builders.h"

#include "platform/qt/control_events.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvex {

QPushButton* Button(QWidget* parent, const char* name, const std::string& caption)
{
    auto* button = Named(new QPushButton(parent), name);
    SetCaption(button, caption);
    return button;
}

QPushButton* NoEnterButton(QWidget* parent, const char* name, const std::string& caption)
{
    QPushButton* button = Button(parent, name, caption);
    // Qt makes a push button inside a dialog auto-default, so Enter could press it unless this is
    // cleared.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLineEdit* Box(QWidget* parent, const char* name, int fixedWidth)
{
    auto* box = Named(new QLineEdit(parent), name);
    // Zero or a negative width leaves the sizing to Qt.
    if (fixedWidth > 0) box->setFixedWidth(fixedWidth);
    return box;
}

QLabel* Label(QWidget* parent, const std::string& caption, bool bold)
{
    auto* label = new QLabel(PlainCaption(caption), parent);
    label->setWordWrap(true);
    if (bold) {
        // This is a copy: the label stays unchanged until setFont hands it back.
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QLabel* Heading(QWidget* parent, const std::string& caption)
{
    QLabel* label = Label(parent, caption, true);
    label->setWordWrap(false);
    return label;
}

} // namespace orvex
