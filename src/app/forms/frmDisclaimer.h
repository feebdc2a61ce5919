// The warranty and disclaimer window: the program's own text in a read-only box that
// fills the window. Modeless, one at a time, centred on the screen when it opens; its
// close box unloads it.
#pragma once

#include <QWidget>

#include <string>

class QTextBrowser;

namespace orvex {

// The warranty and disclaimer the program carries.
std::string DisclaimerText();

class frmDisclaimer : public QWidget {
    Q_OBJECT
public:
    explicit frmDisclaimer(QWidget* owner = nullptr);

    QTextBrowser* RichTextBox1 = nullptr;
};

// Loads the window and shows it, or brings the open one to the front.
frmDisclaimer* ShowDisclaimer(QWidget* owner);

} // namespace orvex
