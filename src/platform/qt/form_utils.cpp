#include "platform/qt/form_utils.h"

#include "platform/qt/window_placement.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace orvex {

void SelectActiveText()
{
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        if (!line->text().isEmpty()) line->selectAll();
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        if (!text->document()->isEmpty()) text->selectAll();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        if (!plain->document()->isEmpty()) plain->selectAll();
    }
}

void CentreForm(QWidget* form)
{
    if (!form) return;
    if (!form->isWindow()) {
        // An MDI child moves with its frame.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget())) form = frame;
        if (QWidget* parent = form->parentWidget()) {
            const QRect area = parent->rect();
            form->move((area.width() - form->width()) / 2, (area.height() - form->height()) / 2);
        }
        return;
    }
    // At the size the window has when it is shown: its layout may still change it.
    CentreWhenShown(form);
}

} // namespace orvex
