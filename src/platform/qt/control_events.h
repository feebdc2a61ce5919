// Key and focus events as the forms' handlers take them.
//
// A KeyPress handler, `Control_KeyPress(int& keyAscii)`, sees every key that types a
// character (its Windows-1252 code; a character outside the code page gets a code above
// 255), Enter as 13 and Backspace as 8; keys held with Ctrl or Alt, and keys that type
// nothing, go past it. The handler may change the code: 0 swallows the key, another code
// is typed instead of it. A key left as it was goes on as usual: Enter in a line edit or
// an item view goes on to a dialog's default button.
//
// A handler that has dealt with the key elsewhere (the cell editor sends it on to its
// edit box) calls TakeKey(): the key then goes no further, as if swallowed.
//
// The "&&" of a caption: forms write captions as the forms engine does, "&&" for one
// "&" and a single "&" before the access key. Buttons, actions and tabs read them so;
// a label without buddy, a tooltip and a window title show text as it is, so their
// captions go through PlainCaption.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string>

class QKeyEvent;
class QObject;
class QWidget;

namespace orvex {

using KeyPressHandler = std::function<void(int& keyAscii)>;

// Calls `handler` for each key press on `control` as above. The adapter lives as long as
// the control.
void OnKeyPress(QWidget* control, KeyPressHandler handler);
// Calls `handler` each time `control` gets the focus (GotFocus).
void OnGotFocus(QWidget* control, std::function<void()> handler);
// Within a KeyPress handler: the key has been dealt with and goes no further.
void TakeKey();

// Text put into a text box without typing it (pasted with the keys, the context menu or
// the middle button, dropped from elsewhere, or composed by an input method) is taken as
// if typed: in a one-line box each line break and tab becomes a blank; in a box of several
// lines a tab stays where Ctrl+Tab types one and is a line break where the box lists
// numbers or names (NoTabCharacters); in every box a character its KeyPress handler would
// swallow is dropped and one it would turn into another is turned. A character outside
// the program's code page, typed or put in, becomes the "?" the records keep for it
// (except in a file chooser, whose boxes hold paths). So what a box shows is what a save
// keeps. Installed once for the whole application.
void TakePastedTextAsTyped();
// A box for a record's key or text drops the double quote, typed or pasted: no record
// field can hold one.
void DropDoubleQuotes(QWidget* box);

// The code a KeyPress handler sees for the key event; 0 for a key it does not see.
int KeyAsciiOf(const QKeyEvent& event);
// A key event that types `keyAscii` (8 Backspace, 13 Enter).
std::unique_ptr<QKeyEvent> MakeKeyEvent(int keyAscii);

// A caption with "&&" as one "&" and no access-key marks, for places that show text as it is.
QString PlainCaption(const std::string& caption);
// Sets a caption where it belongs: the text of a button, action or label (a label
// without buddy gets the plain text) or, for any other widget, its window title.
void SetCaption(QObject* control, const std::string& caption);

} // namespace orvex
