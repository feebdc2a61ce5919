// Which window a window stands over and gives the focus back to. A list or dialog belongs
// to the window that made it (often the main window), but the user opened it from the
// window that was active then: a button of the link builder opens the link list, which
// the main window owns. Left to itself a window manager keeps such a window above its
// owner only, and when it closes hands the focus to the owner, so the window it was opened
// from falls behind the main window. Here:
// - the window active when another is shown is that window's opener;
// - a dialog stands over its opener while it is open (the window system's transient
//   parent is the opener), whoever owns it;
// - when a window that has the focus hides, its opener, still shown, comes to the front
//   and is the active window again.
// The application runs both for every window and dialog it shows and hides
// (OrvexApplication::notify); menus, tooltips and other pop-ups are left alone.
#pragma once

class QWidget;

namespace orvex {

// A window (or dialog) is about to be shown: notes its opener and stands it over it.
void NoteOpenerOnShow(QWidget* window);

// A window has been hidden: its opener is made the active window again when the window
// had the focus.
void ReturnFocusOnHide(QWidget* window);

// The window `window` was opened from while it is shown (nullptr: none, or gone).
QWidget* OpenerOf(const QWidget* window);

// Opens a window that may be open already: shown (back from the minimised state too), in
// front and active, with the window active now as its opener also when it was open (a
// window shown again has no Show of its own to note it by).
void BringToFront(QWidget* window);

// A window of the program other than the main window is about to be shown: the window
// manager is asked for no minimise button. With no task bar a minimised window is lost to
// a user, and a minimised modal window holds the program with nothing to click.
void NoMinimiseButtonOnShow(QWidget* window);

// A window's state has changed: a modal window that was minimised all the same (by a
// window manager's key or another program) is shown again in front, so that it never
// holds the program while hidden.
void KeepModalWindowShown(QWidget* window);

} // namespace orvex
