#include "store/forms/frmMsg.h"

#include "platform/qt/form_utils.h"
#include "platform/qt/picture_box.h"
#include "platform/qt/qt_platform.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace orvex {

frmMsg::frmMsg(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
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
    RegisterFileMessageWindow(this);
}

frmMsg::~frmMsg()
{
    if (&FileMessageWindow() == this) RegisterFileMessageWindow(nullptr);
}

void frmMsg::Show()
{
    if (!isVisible()) {
        // At the centre of its owner, or of the screen without one.
        if (QWidget* owner = parentWidget(); owner && owner->isVisible()) {
            const QRect area = owner->window()->frameGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        } else {
            CentreForm(this);
        }
    }
    show();
    raise();
}

void frmMsg::Hide() { hide(); }

void frmMsg::SetLabel(const std::string& text) { lblMsg->setText(ToQt(text)); }

void frmMsg::SetBarRange(int minimum, int maximum) { pbMsg->setRange(minimum, maximum); }

void frmMsg::SetBarValue(int value) { pbMsg->setValue(value); }

// The window keeps its size: the label stays where it was, over an empty space.
void frmMsg::SetBarVisible(bool visible) { pbMsg->setVisible(visible); }

void frmMsg::Refresh()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (isVisible()) repaint();
}

} // namespace orvex
