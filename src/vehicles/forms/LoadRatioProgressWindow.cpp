#include "vehicles/forms/LoadRatioProgressWindow.h"

#include "platform/qt/qt_platform.h"
#include "platform/qt/window_placement.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace orvex {

LoadRatioProgressWindow::LoadRatioProgressWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("LoadRatioProgressWindow");
    setWindowTitle("Calculating Load Ratios");
    setWindowModality(Qt::ApplicationModal);
    lblProgress = new QLabel(this);
    lblProgress->setObjectName("lblProgress");
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName("pbProgress");
    pbProgress->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(lblProgress);
    layout->addWidget(pbProgress);
    setFixedSize(520, 90);
    RegisterLoadRatioProgress(this);
}

LoadRatioProgressWindow::~LoadRatioProgressWindow()
{
    if (&LoadRatioProgress() == this) RegisterLoadRatioProgress(nullptr);
}

void LoadRatioProgressWindow::Show(int steps)
{
    pbProgress->setRange(0, std::max(steps, 1));
    pbProgress->setValue(0);
    lblProgress->clear();
    if (!isVisible()) CentreOnOwnerWhenShown(this);
    show();
    raise();
}

void LoadRatioProgressWindow::SetProgress(const std::string& text, int done)
{
    lblProgress->setText(ToQt(text));
    pbProgress->setValue(std::min(done, pbProgress->maximum()));
    // Painted now: the study holds the event loop until its next look for Escape.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (isVisible()) repaint();
}

void LoadRatioProgressWindow::Hide() { hide(); }

} // namespace orvex
