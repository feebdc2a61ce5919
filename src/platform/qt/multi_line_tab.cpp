/*
 * Makes Tab move the focus in both of Qt's multi-line editors and turns Ctrl+Tab into an inserted
 * tab. That key can arrive twice, as ShortcutOverride and then as KeyPress, and only the second
 * inserts text. The opt-out is a dynamic property on the widget itself, so no list of boxes is
 * kept.
 */
#include "platform/qt/multi_line_tab.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace orvex {

namespace {
constexpr const char* kNoTabCharacters = "orvexNoTabCharacters";
} // namespace

void TabLeavesMultiLineBox(QWidget* widget)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) plain->setTabChangesFocus(true);
    else if (auto* rich = qobject_cast<QTextEdit*>(widget)) rich->setTabChangesFocus(true);
}

bool CtrlTabTypesTab(QObject* receiver, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::ControlModifier) return false;
    if (!receiver->isWidgetType() || !TakesTabCharacters(static_cast<QWidget*>(receiver))) return false;
    auto* plain = qobject_cast<QPlainTextEdit*>(receiver);
    auto* rich = qobject_cast<QTextEdit*>(receiver);
    // Claimed while shortcuts are looked for, so that no shortcut of its window takes it.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    // TakesTabCharacters has already accepted the receiver, so rich is not null when plain is.
    if (plain) plain->insertPlainText("\t");
    else rich->insertPlainText("\t");
    return true;
}

void NoTabCharacters(QWidget* box) { box->setProperty(kNoTabCharacters, true); }

bool TakesTabCharacters(const QWidget* box)
{
    const auto* plain = qobject_cast<const QPlainTextEdit*>(box);
    const auto* rich = qobject_cast<const QTextEdit*>(box);
    if (!plain && !rich) return false;
    // A box that was never marked has no such property, and the invalid QVariant reads as false.
    return !box->property(kNoTabCharacters).toBool() && !(plain && plain->isReadOnly()) &&
           !(rich && rich->isReadOnly());
}

} // namespace orvex
