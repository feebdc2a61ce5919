/*
 * Builds the warranty and disclaimer window from a fixed text and keeps it to one instance at a
 * time. ShowDisclaimer is the way in: it constructs the form when none is open and otherwise
 * raises the one it remembers. Closing the form deletes it, which empties that remembered pointer,
 * so the next call builds a fresh window.
 */
#include "app/forms/frmDisclaimer.h"

#include "platform/qt/dialog_style.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_opener.h"

#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace orvex {

std::string DisclaimerText()
{
    return "WARRANTY AND DISCLAIMER\n"
           "\n"
           "This program is supplied as a tool to assist qualified bridge engineers in the assessment of "
           "applications for the movement of over-mass vehicles. It is not a substitute for engineering "
           "judgement.\n"
           "\n"
           "No warranty is given, expressed or implied, that the program is free of errors, that it is fit for "
           "any particular purpose, or that the results it produces are correct. The program performs its "
           "calculations on the data supplied to it: the structure, link and route databases, the vehicle "
           "libraries, the settings and the factor tables. The accuracy of its results can be no better than "
           "the accuracy and completeness of that data.\n"
           "\n"
           "Every result, restriction and report produced by the program must be checked by a suitably "
           "qualified engineer before any permit is issued or any condition of travel is set. The engineer who "
           "signs a permit remains responsible for the decision to issue it and for the conditions attached to "
           "it.\n"
           "\n"
           "To the extent permitted by law, the authors and suppliers of this program accept no liability for "
           "any loss, damage, injury or cost, direct or consequential, arising from the use of the program or "
           "of its results, or from any inability to use it.\n"
           "\n"
           "By using this program you accept these conditions.";
}

frmDisclaimer::frmDisclaimer(QWidget* owner) : QWidget(owner)
{
    setObjectName("frmDisclaimer");
    // Closing deletes the form instead of hiding it; ShowDisclaimer relies on this to find its
    // QPointer null afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // A window with its close box only: no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle("Warranty and Disclaimer");
    // At 15 twips to the pixel: 7365 / 15 = 491 and 8070 / 15 = 538.
    resize(491, 538); // 7365 x 8070 twips

    RichTextBox1 = new QTextBrowser(this);
    RichTextBox1->setObjectName("RichTextBox1");
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setPlainText(ToQt(DisclaimerText()));
    // Closed by Escape too, where no window manager draws the close box.
    OnEscape(this, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    // Without margins the text box reaches the window's edges and follows its size.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichTextBox1);
}

// The owner counts only when a window is created; while one is open, a call with another owner
// returns the existing form under its first owner.
frmDisclaimer* ShowDisclaimer(QWidget* owner)
{
    // A QPointer turns null by itself when the form is deleted, where a plain static pointer would
    // be left dangling.
    static QPointer<frmDisclaimer> open;
    if (!open) {
        open = new frmDisclaimer(owner);
        CentreForm(open);
    }
    BringToFront(open);
    return open;
}

} // namespace orvex
