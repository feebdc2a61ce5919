#include "vehicles/forms/LoadRatioProgressWindow.h"

#include "platform/qt/qt_platform.h"
#include "platform/qt/window_placement.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace orvex {

namespace {
// The bar's length in units: the pixels of a bar many times over.
constexpr int kBarUnits = 100000;
} // namespace

LoadRatioProgressWindow::LoadRatioProgressWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("LoadRatioProgressWindow");
    setWindowTitle("Calculating Load Ratios");
    setWindowModality(Qt::ApplicationModal);
    // The window never takes the keyboard: a study of a few moments hides it before a
    // window manager gets round to focusing it, which then left the focus with the hidden
    // window (or handed it to the main window) instead of the panel. The window the study
    // was started from keeps the focus throughout, taking no input while this window is
    // up; Escape is seen all the same (the study's poll sees the key wherever it goes).
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    // A click on the main window or the job form brings neither in front of it, nor of the
    // panel under it: the study would look hung, its bar and how to stop it out of sight.
    StayAboveBlockedWindows(this);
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
    steps = std::max(steps, 1);
    unitsPerStep_ = std::clamp(kBarUnits / steps, 1, 1000);
    pbProgress->setRange(0, steps * unitsPerStep_);
    pbProgress->setValue(0);
    lblProgress->clear();
    if (!isVisible()) CentreOnOwnerWhenShown(this);
    show();
    raise();
}

void LoadRatioProgressWindow::SetProgress(const std::string& text, double done)
{
    lblProgress->setText(ToQt(text));
    FitText();
    const double units = std::clamp(done * unitsPerStep_, 0.0, static_cast<double>(pbProgress->maximum()));
    pbProgress->setValue(static_cast<int>(units));
    // Painted now: the study holds the event loop until its next look for Escape. The
    // user's input is let in too (the windows under this one, blocked, take none of it): a
    // key event put aside here stayed in the X backend's queue past the study's next looks,
    // so a tap of Escape stopped the study late or never.
    QCoreApplication::processEvents();
    if (isVisible()) repaint();
}

void LoadRatioProgressWindow::FitText()
{
    // The text is one line, shown whole: a longer one widens the window, which stays
    // centred over the panel, with room for a few more digits so that the counts of a
    // study, as they grow, do not widen it again.
    const QMargins margins = layout()->contentsMargins();
    const int wanted = lblProgress->sizeHint().width() + margins.left() + margins.right();
    if (wanted <= width()) return;
    setFixedWidth(wanted + lblProgress->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    if (isVisible()) CentreOnOwnerWhenShown(this);
}

void LoadRatioProgressWindow::Hide()
{
    hide();
    // The window system's window goes with it: a study of a few moments hides the window
    // before the window manager has framed it, and the notices of its showing that come in
    // after (mapped, to be activated as the modal window, the keyboard given to it) would
    // otherwise make the hidden window the active one. The next study makes a new one.
    if (testAttribute(Qt::WA_WState_Created)) destroy();
}

} // namespace orvex
