// Keys in tests as the user types them: characters, Enter, Tab, Shift+Tab and Escape sent
// to a control (a grid opens its cell editor on the first character).
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace orvex::test {

inline void PressKey(QWidget* w, Qt::Key key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
}
inline void TypeText(QWidget* w, const QString& text)
{
    for (QChar c : text) PressKey(w, Qt::Key_unknown, QString(c));
}
inline void PressEnter(QWidget* w) { PressKey(w, Qt::Key_Return, "\r"); }
inline void PressTab(QWidget* w) { PressKey(w, Qt::Key_Tab, "\t"); }
inline void PressShiftTab(QWidget* w) { PressKey(w, Qt::Key_Backtab, "\t", Qt::ShiftModifier); }
inline void PressEscape(QWidget* w) { PressKey(w, Qt::Key_Escape, "\x1b"); }
// Enter on the grid opens its cell editor with the cell's text selected; `text` typed into
// the box replaces it. The edit stays open.
inline void TypeIntoCell(QWidget* grid, QWidget* box, const QString& text)
{
    PressEnter(grid);
    TypeText(box, text);
}

} // namespace orvex::test
