// The in-grid cell editor: a form's own line edit laid over the grid's current cell.
// The grid's KeyPress handler opens it with StartGridEdit; the line edit's KeyPress
// handler is GridEditKeyPress, which filters the keys by the grid's name and column and,
// on Enter, puts the text into the cell and moves the current cell on. The line edit is
// a sibling of the grid (or lies anywhere in the same window) and is hidden while no
// cell is edited.
//
// What a grid shows is what a form reads: an open edit is never left behind. It is
// committed as Enter commits it (through the box's own KeyPress handler, so with the
// grid's own checks) when the box loses the focus to another control or cell, on Tab
// and Shift+Tab (which then move to the next or previous cell), and before a form reads
// its grids (CommitGridEdits). Escape cancels it: the box closes and the cell keeps the
// text it had.
#pragma once

#include <functional>

class QLineEdit;
class QWidget;

namespace orvex {

class FlexGrid;

// Moves and sizes the edit box over the current cell (2 pixels in, 8 pixels smaller).
void PositionGridEditBox(FlexGrid* grid, QLineEdit* box);
// Opens the edit box over the current cell with the cell's text selected and, unless the
// key was Enter (13), types the key into it as the box's first key. The key goes no
// further (TakeKey): it neither acts on the grid nor reaches a dialog's buttons.
void StartGridEdit(int keyAscii, QLineEdit* box, FlexGrid* grid);
// The edit box's key handling: keys the grid does not take are swallowed; Enter hides the
// box, puts its text into the current cell, gives the grid the focus (when the box had
// it), swallows the key and (except on the route grid) moves the current cell on.
void GridEditKeyPress(int& keyAscii, QLineEdit* box, FlexGrid* grid);
// Called by a box's KeyPress handler whose grid has refused the text just entered (after
// its message): the cell shows again the text it had when the edit opened, and the
// commit that entered the text reports the refusal.
void RefuseGridEdit(QLineEdit* box, FlexGrid* grid);
// Commits the open edit of every grid of `form` (its descendants) as Enter does, and the
// open editor of a table that edits its cells itself as leaving it does. False
// when a grid refused the text (its box has said why): the caller then reads and saves
// nothing.
bool CommitGridEdits(QWidget* form);

// A grid whose form keeps its cells in a model of its own (the job's axle grid) opens and
// closes its box itself; the cell editor still decides what the keys do: Tab commits as
// Enter does, Shift+Tab runs `previous` (commit, then the previous cell), Escape runs
// `cancel`, and CommitGridEdits runs `commit` while the box is shown. The form commits on
// the loss of the focus itself.
struct OwnGridEdit {
    std::function<void()> commit;
    std::function<void()> previous;
    std::function<void()> cancel;
};
void TabEndsGridEdit(QLineEdit* box, OwnGridEdit own);

} // namespace orvex
