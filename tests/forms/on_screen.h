// What the screen shows of a window, for the tests that also run under a window manager
// (tools/under_window_manager.sh), where a window is framed, stacked and activated some
// time after it asks.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QWidget;
struct xcb_connection_t;

namespace orvex::test {

// Whether the tests run under a window manager on an X display.
bool UnderWindowManager();
// Whether the tests run on an X display, with a window manager or none
// (tools/under_window_manager.sh --none).
bool OnXDisplay();

// Handles events until `done` holds. `ms` only bounds a hang: a window manager on a
// machine busy with a parallel build may take seconds to frame, stack or activate.
void SettleUntil(const std::function<bool()>& done, int ms = 30000);

// Returns once the window manager has handled every request sent to it before (it answers
// none of them itself: a window it refuses to minimise changes nothing): asks it for one
// more desktop and back, and waits for each change to show on the screen's root window.
// Nothing offscreen.
void WindowManagerCaughtUp();

// The share of a window's own pixels that the X server's screen shows in its place: 1
// when no other window stands in front of any part of it. Nothing offscreen, where
// windows have no stacking on a screen; with or without a window manager on X.
std::optional<double> ShownOnScreen(QWidget* w);
// Waits for the window to show whole, and expects it to (nothing offscreen).
void ExpectWholeOnScreen(QWidget* w);

// Whether the X server stacks `upper` (with its frame, under a window manager) in front of
// `lower`; nothing offscreen.
std::optional<bool> StandsInFrontOf(QWidget* upper, QWidget* lower);

// The program's windows that the X server stacks in front of `w` (with their frames, under a
// window manager) and whose frames overlap it: for a window, its own frame; for a child
// window of the main window, the part of it the main window shows. Empty when it shows
// whole; nothing offscreen.
std::optional<std::vector<QWidget*>> WindowsCovering(QWidget* w);

// Whether the program places the window where the X server has it now (what the program last
// heard of a window lags behind while a window manager maps or restores it); nothing
// offscreen.
std::optional<bool> PlacedAsOnServer(QWidget* window);

// Whether the X server has the keyboard in the window (or a window within it) now; nothing
// offscreen.
std::optional<bool> KeyboardOnServerIn(QWidget* w);

// Whether the window manager offers to minimise the window (what it lists in the window's
// _NET_WM_ALLOWED_ACTIONS); nothing offscreen or without a window manager.
std::optional<bool> MinimiseOffered(QWidget* window);

// A window of another program on the X display (a client with a connection of its own),
// shown (and managed by the window manager, where one runs) once made; nothing offscreen.
class AnotherProgramWindow {
public:
    AnotherProgramWindow();
    ~AnotherProgramWindow();
    AnotherProgramWindow(const AnotherProgramWindow&) = delete;
    AnotherProgramWindow& operator=(const AnotherProgramWindow&) = delete;

    // Asks the window manager to make it the active window, as a click on its task bar
    // entry does; with no manager, it takes the keyboard and the top of the screen itself.
    void Activate();
    // Whether it is the active window with the keyboard (with no manager: has the keyboard).
    bool Active() const;
    // Whether the X server stacks it in front of `w` (with its frame).
    bool InFrontOf(QWidget* w) const;

private:
    xcb_connection_t* c_ = nullptr;
    uint32_t root_ = 0, window_ = 0;
};

// The text the screen shows in the window's place, read by OCR (tesseract); nothing
// offscreen or without tesseract.
std::optional<QString> TextOnScreen(QWidget* w);

} // namespace orvex::test
