// What the screen shows of a window, for the tests that also run under a window manager
// (tools/under_window_manager.sh), where a window is framed, stacked and activated some
// time after it asks.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orvex::test {

// Whether the tests run under a window manager on an X display.
bool UnderWindowManager();

// Handles events until `done` holds, for at most `ms` milliseconds.
void SettleUntil(const std::function<bool()>& done, int ms = 3000);

// The share of a window's own pixels that the X server's screen shows in its place: 1
// when no other window stands in front of any part of it. Nothing offscreen, where
// windows have no stacking on a screen.
std::optional<double> ShownOnScreen(QWidget* w);
// Waits for the window to show whole, and expects it to (nothing offscreen).
void ExpectWholeOnScreen(QWidget* w);

// The text the screen shows in the window's place, read by OCR (tesseract); nothing
// offscreen or without tesseract.
std::optional<QString> TextOnScreen(QWidget* w);

} // namespace orvex::test
