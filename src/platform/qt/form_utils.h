// Helpers the load and focus handlers of many forms call.
#pragma once

class QWidget;

namespace orvex {

// Selects the whole text of the focused text box; does nothing when the focus is on
// another kind of control or the box is empty.
void SelectActiveText();

// Centres a form: a window on its screen's working area when it is shown (at once when it
// is shown already), a child window (an MDI child) within its parent.
void CentreForm(QWidget* form);

} // namespace orvex
