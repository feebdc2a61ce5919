// The in-grid cell editor: a form's own line edit laid over the grid's current cell.
// The grid's KeyPress handler opens it with StartGridEdit; the line edit's KeyPress
// handler is GridEditKeyPress, which filters the keys by the grid's name and column and,
// on Enter, puts the text into the cell and moves the current cell on. The line edit is
// a sibling of the grid (or lies anywhere in the same window) and is hidden while no
// cell is edited.
#pragma once

class QLineEdit;

namespace orvex {

class FlexGrid;

// Moves and sizes the edit box over the current cell (2 pixels in, 8 pixels smaller).
void PositionGridEditBox(FlexGrid* grid, QLineEdit* box);
// Opens the edit box over the current cell with the cell's text selected and, unless the
// key was Enter (13), types the key into it as the box's first key. The key goes no
// further (TakeKey): it neither acts on the grid nor reaches a dialog's buttons.
void StartGridEdit(int keyAscii, QLineEdit* box, FlexGrid* grid);
// The edit box's key handling: keys the grid does not take are swallowed; Enter hides the
// box, puts its text into the current cell, gives the grid the focus, swallows the key
// and (except on the route grid) moves the current cell on.
void GridEditKeyPress(int& keyAscii, QLineEdit* box, FlexGrid* grid);
// Tab and Shift+Tab in the open edit box are taken as Enter: the edit ends and the focus
// goes back to the grid, so the next key typed opens the next cell, rather than the focus
// going on to whatever control follows the box while the grid still shows a current cell.
void TabEndsGridEdit(QLineEdit* box);

} // namespace orvex
