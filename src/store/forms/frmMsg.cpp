/*
 * Builds a small fixed-size notice with a label over a progress bar, and a host that passes the
 * stores' calls on to it. Calls that show or change the notice go through Window(), which may load
 * it; Hide and Refresh go through Loaded(), so neither creates a window just to hide or paint it.
 * The host keeps only a reference to the main window, which must be alive whenever a call arrives.
 */
#include "store/forms/frmMsg.h"

#include "platform/qt/main_shell.h"
#include "platform/qt/picture_box.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_placement.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace orvex {

frmMsg::frmMsg(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("frmMsg");
    setWindowTitle("File Message ");
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QtColour(RGBColour(255, 255, 192)));
    setPalette(colours);
    setAutoFillBackground(true);

    lblMsg = new QLabel("Deleting now - please wait...", this);
    lblMsg->setObjectName("lblMsg");
    QFont bold = lblMsg->font();
    bold.setBold(true);
    lblMsg->setFont(bold);
    pbMsg = new QProgressBar(this);
    pbMsg->setObjectName("pbMsg");
    pbMsg->setRange(0, 100);
    pbMsg->setValue(0);
    pbMsg->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(lblMsg);
    layout->addWidget(pbMsg);
    setFixedSize(340, 90);
}

void frmMsg::Show()
{
    // At the centre of its owner (of the screen without one), its frame included.
    if (!isVisible()) {
        // Placed only while hidden, so a repeated Show leaves the window where the user may have
        // moved it.
        if (QWidget* owner = parentWidget(); owner && owner->isVisible()) CentreOnOwnerWhenShown(this);
        else CentreWhenShown(this);
    }
    // Shown already, it is brought forward by its raise, in front of a window kept above the
    // others too.
    show();
    raise();
}

void frmMsg::Hide() { hide(); }

void frmMsg::SetLabel(const std::string& text) { lblMsg->setText(ToQt(text)); }

void frmMsg::SetBarRange(int minimum, int maximum) { pbMsg->setRange(minimum, maximum); }

// Qt ignores a value outside the current range, so the range has to be set first: with 0 to 100, a
// value of 150 changes nothing.
void frmMsg::SetBarValue(int value) { pbMsg->setValue(value); }

// The window keeps its size: the label stays where it was, over an empty space.
void frmMsg::SetBarVisible(bool visible) { pbMsg->setVisible(visible); }

void frmMsg::Refresh()
{
    // Keys and clicks stay queued for later, but timers and other events run here and may call
    // back into the program before this returns. Visibility is read afterwards because those
    // events can change it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (isVisible()) repaint();
}

// ---- The window as the stores reach it ------------------------------------------------

FileMessageHost::FileMessageHost(MainShell& main) : main_(main) { RegisterFileMessageWindow(this); }

FileMessageHost::~FileMessageHost()
{
    // Withdraws only its own registration, so a host registered later stays in place.
    if (&FileMessageWindow() == this) RegisterFileMessageWindow(nullptr);
}

frmMsg* FileMessageHost::Loaded() const
{
    // Form() may load the window, so IsLoaded is asked first.
    return main_.IsLoaded(kFileMessageForm) ? static_cast<frmMsg*>(main_.Form(kFileMessageForm)) : nullptr;
}

frmMsg* FileMessageHost::Window() { return static_cast<frmMsg*>(main_.Form(kFileMessageForm)); }

void FileMessageHost::Show()
{
    if (frmMsg* window = Window()) window->Show();
}

void FileMessageHost::Hide()
{
    if (frmMsg* window = Loaded()) window->Hide();
}

void FileMessageHost::SetLabel(const std::string& text)
{
    if (frmMsg* window = Window()) window->SetLabel(text);
}

void FileMessageHost::SetBarRange(int minimum, int maximum)
{
    if (frmMsg* window = Window()) window->SetBarRange(minimum, maximum);
}

void FileMessageHost::SetBarValue(int value)
{
    if (frmMsg* window = Window()) window->SetBarValue(value);
}

void FileMessageHost::SetBarVisible(bool visible)
{
    if (frmMsg* window = Window()) window->SetBarVisible(visible);
}

void FileMessageHost::Refresh()
{
    if (frmMsg* window = Loaded()) window->Refresh();
}

} // namespace orvex
