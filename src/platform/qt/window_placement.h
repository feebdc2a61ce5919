// Where the program's windows appear. Qt shows a window that is not a dialog wherever the
// window system puts it (the screen's corner without a window manager, over the main
// window's title and menu bar with one) and centres a dialog over its owner at the size it
// has when shown; a window centred before its layout settled ends up off centre. Here:
// - CentreWhenShown: the window is centred on its screen's working area when it is next
//   shown, at its final size, or at once when it is shown already;
// - CentreOnOwnerWhenShown: likewise over the window it belongs to;
// - a window that nobody placed opens centred over the main window's working area, below
//   its menu bar and tool bars (centred on the screen when there is no main window);
// - every window opens wholly on its screen, as far as its size allows;
// - a window narrower than a window manager needs to show its caption whole is widened;
// - the frame a window is centred with is the one the window manager will draw around it
//   (on X, asked of the manager before the window is mapped), not a guess from the main
//   window's, which a manager draws otherwise when it is maximised.
// - a window centred with a guessed frame (its manager had not said in time) is centred
//   again with the frame the manager draws as soon as it says, however late that comes.
// The application runs PlaceOnShow for every window it shows (OrvexApplication::notify).
#pragma once

#include <optional>

class QByteArray;
class QWidget;

namespace orvex {

void CentreWhenShown(QWidget* window);
void CentreOnOwnerWhenShown(QWidget* window);

// Places a top-level window that is about to be shown (its Show event, before the window
// system maps it): the rules above.
void PlaceOnShow(QWidget* window);

// A window that blocks the program's other windows while it is shown (a progress window)
// stays above them whatever the user clicks: where a window manager brings one of them in
// front, the windows that own it (but the main window), it and its own boxes come in front
// again. Only the stacking changes, never the keyboard. Without a window manager nothing
// brings a blocked window in front.
void StayAboveBlockedWindows(QWidget* window);

// A window kept above the others (Qt's WindowStaysOnTopHint: the overwrite prompt) never
// stands over a newer window of the program. Every window, dialog, box, list or form the
// program opens while such a window is shown, a child window of the main window included,
// is about to be shown (its Show event, before the window system maps it): the window kept
// above stops standing above the others while the newer window is shown, so that the newer
// one comes in front of it, whole, as the window manager stacks and activates it. A window
// that stays above the windows it blocks (above) likewise keeps every box shown after it in
// front of it. Notes, for every window, the order in which the windows were shown.
void NewerWindowsInFrontOnShow(QWidget* window);
// A window opened again (shown already, brought in front by its command) is newer too. A
// window on the screen already, or the main window holding a child window, is raised again
// once the window kept above has made way, so that it comes in front of it.
void InFrontOfWindowsKeptAbove(QWidget* window);
// A window has been raised (its ZOrderChange, sent as any raise() of it ends): the program
// raises a window for a command, which brings it forward, a newer window as above; the main
// window raised brings its current child window forward. The application runs this for every
// raise, as it runs NewerWindowsInFrontOnShow for every show.
void InFrontOnRaise(QWidget* window);
// While it lives, raises hand the keyboard back to a window (the one a closing window was
// opened from) or keep windows in their order: none brings a window forward.
class NoWindowBroughtForward {
public:
    NoWindowBroughtForward();
    ~NoWindowBroughtForward();
    NoWindowBroughtForward(const NoWindowBroughtForward&) = delete;
    NoWindowBroughtForward& operator=(const NoWindowBroughtForward&) = delete;
};
// A window (or a child window of the main window) has been hidden: once none of the windows
// a window kept above made way for is shown, it stands above the others again, in front of
// them, with or without a window manager.
void KeptAboveAgainOnHide(QWidget* window);

// Long work that the user may leave for another program (a run, a study) ends without
// taking the keyboard or the top of the screen from that program, whatever moment the user
// turned to it, even in the work's last moment: whether the program is left in the
// background is judged as each window or box shows, of the X server's keyboard then.
//
// A window of the program is shown (the application runs this for every window it shows):
// from then on, as it hides while it has the keyboard, the program hands the keyboard to the
// window it stands over (else the main window); with neither on the screen the window
// manager hands it on, maybe to another program, until a window of the program has it again.
void NoteKeyboardOnHide(QWidget* window);
// A window the program has just brought back from the minimised state: waits until the X
// server shows it (the window manager has mapped it), within a few seconds, so that the
// keyboard can go to it as the window of long work closes. Nothing off X.
void UntilShownOnServer(QWidget* window);
// Whether another program has the keyboard now (asked of the X server at this moment), the
// program having had it since it started; not while the window manager hands on the
// keyboard that a window of the program had (above). Never off X.
bool LeftInTheBackground();
// A window or box about to be shown comes without taking the keyboard (nor, with a window
// manager, the top of the screen), and the program is marked as wanting attention. A modal
// one comes back with the program the moment the user turns to it by any usual way (a click
// on it or its title bar, the window switcher, the main window): it then has the keyboard and
// the main window is no longer minimised; answered from behind, it brings the program back.
void ShowWithoutTakingTheKeyboard(QWidget* window);
// A window, dialog or box of the program is about to be shown (its Show event, before the
// window system maps it): left in the background, it comes without taking the keyboard;
// otherwise as ever, one shown so before too. The one place the end of long work decides it,
// for every box and window it shows, at the moment each shows.
void KeyboardStaysOnShow(QWidget* window);

// A form of fixed size inside a main-window child frame: the frame takes the form's size
// with its own borders and title bar, now and whenever the form's size changes.
void FitFrameToForm(QWidget* form);

// Asks the window manager for no minimise button on a window about to be mapped, where
// the manager leaves the button on despite the window's hints (after Qt has set them).
void NoMinimiseButtonOnServer(QWidget* window);

// Whether the X server has the Escape key down now, whichever window has the keyboard
// (the key's real state, which no lost key release can leave stale); nothing off X.
// Asked here since this is where the program speaks to X.
std::optional<bool> EscapeKeyDownOnServer();

// For an event the X server sent the program (a native event as Qt's X backend reads it):
// true for a press of a key that gives Escape, false for its release, nothing for any other
// event. Seen as the event is read, whichever of the program's windows it goes to: Qt
// itself drops the key events of a window that a modal window blocks before any of its
// event filters sees them, and the keyboard may stay in such a window (the progress
// window of a study never takes it).
std::optional<bool> EscapeKeyEventFromServer(const QByteArray& eventType, void* message);

// Where the X server has the keyboard in `window` but the program holds it in another of
// its windows (a modal window that came and went before the window manager answered it,
// which leaves the server's focus where it was and so sends no notice of it), the program
// is told that `window` has the keyboard. Returns whether it was told; nothing off X.
bool KeyboardToWindowWithServerFocus(QWidget* window);

} // namespace orvex
