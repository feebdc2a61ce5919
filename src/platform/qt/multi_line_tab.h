// Tab in a multi-line text box. Qt's boxes type a tab character on Tab and keep the focus,
// so a user who tabs through a form is caught in its first such box and the buttons below
// it cannot be reached by keyboard. Here Tab and Shift+Tab go on to the next and the
// previous control from every multi-line box of the program, as from any other control,
// and Ctrl+Tab types a tab character instead, in a box that accepts one.
// The application sets this up for every such box as it is first shown
// (OrvexApplication::notify).
#pragma once

class QEvent;
class QObject;
class QWidget;

namespace orvex {

// `widget` is being polished: when it is a multi-line text box, Tab leaves it.
void TabLeavesMultiLineBox(QWidget* widget);

// Ctrl+Tab on its way to a multi-line box that accepts tab characters: types one and
// returns true (the event is handled). Called ahead of every event filter, since the
// document area takes Ctrl+Tab to switch windows.
bool CtrlTabTypesTab(QObject* receiver, QEvent* event);

// A multi-line box whose lines are numbers or names (structure numbers, links, routes): a
// tab character would become part of one, so Ctrl+Tab types none.
void NoTabCharacters(QWidget* box);
// Whether `box` is a multi-line box that takes tab characters: not read-only and not
// marked by NoTabCharacters.
bool TakesTabCharacters(const QWidget* box);

} // namespace orvex
