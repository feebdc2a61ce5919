#include "analysis/forms/ResultWindow.h"

#include "platform/qt/control_events.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/main_shell.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/picture_box.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_placement.h"
#include "store/route_diagram.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace orvex {

namespace {
const char* const kCaption = "Please wait - performing the analysis";

// A frame drawn once into a picture and copied from it: its labels change several times
// a structure, and the style draws a frame by stretching an image over the whole of it,
// whatever small part a changed label needs.
class ProgressFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const qreal ratio = devicePixelRatioF();
        if (look_.isNull() || lookSize_ != size() || lookTitle_ != title() || lookRatio_ != ratio) {
            look_ = QPixmap(size() * ratio);
            look_.setDevicePixelRatio(ratio);
            look_.fill(Qt::transparent);
            QPainter painter(&look_);
            QStyleOptionGroupBox option;
            initStyleOption(&option);
            style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
            lookSize_ = size();
            lookTitle_ = title();
            lookRatio_ = ratio;
        }
        QPainter painter(this);
        for (const QRect& part : event->region())
            painter.drawPixmap(part, look_, QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
    }
    void changeEvent(QEvent* event) override
    {
        look_ = QPixmap(); // palette, font, style or state: drawn again
        QGroupBox::changeEvent(event);
    }

private:
    QPixmap look_;
    QSize lookSize_;
    QString lookTitle_;
    qreal lookRatio_ = 0;
};
} // namespace

ResultWindow::ResultWindow()
{
    setObjectName("Result");
    // Fixed single border: a title, no control box, no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    // Nothing the user clicks during a run hides it: a window brought back in front of it
    // (the main window restored from the minimised state, another of the program's windows)
    // would leave a run that looks hung.
    StayAboveBlockedWindows(this);
    setFixedSize(597, 489); // 8955 x 7335 twips; taller while its names need more lines
    designHeight_ = height();
    setWindowTitle(kCaption);

    const auto label = [this](QLabel*& to, const char* name, QLayout* layout) {
        to = new QLabel(this);
        to->setObjectName(name);
        layout->addWidget(to);
    };
    const auto frame = [this](const char* caption, QLayout* into) {
        auto* box = new ProgressFrame(caption);
        into->addWidget(box);
        frames_.push_back(box);
        auto* lines = new QVBoxLayout(box);
        lines->setContentsMargins(8, 2, 8, 2);
        lines->setSpacing(1);
        return lines;
    };

    frameResults = new ProgressFrame("KV");
    frameResults->setObjectName("frameResults");
    auto* results = new QVBoxLayout(frameResults);
    results->setSpacing(4);
    QVBoxLayout* vehicle = frame("Vehicle Details", results);
    label(lblVehicleName, "lblVehicleName", vehicle);
    lblVehicleName->setWordWrap(true); // a long description takes the lines it needs
    label(lblKVVwidth, "lblKVVwidth", vehicle);
    label(lblKVVheight, "lblKVVheight", vehicle);
    QVBoxLayout* options = frame("Analysis Options", results);
    label(lblAllBridges, "lblAllBridges", options);
    label(lblDirection, "lblDirection", options);
    label(lblStopRestrictions, "lblStopRestrictions", options);
    label(lblULF, "lblULF", options);
    label(lblWOS, "lblWOS", options);
    QVBoxLayout* link = frame("Link Details", results);
    label(lblLinkName, "lblLinkName", link);
    lblLinkName->setWordWrap(true); // so do long names of links and structures
    label(lblNumPlans, "lblNumPlans", link);
    QVBoxLayout* structure = frame("Structure Details", results);
    label(lblPlanDetail, "lblPlanDetail", structure);
    label(lblPlanName, "lblPlanName", structure);
    lblPlanName->setWordWrap(true);
    label(lblStructType, "lblStructType", structure);
    label(lblSpanGroup, "lblSpanGroup", structure);
    results->addStretch();

    picResult = new PictureBox(this);
    picResult->setObjectName("picResult");
    picResult->SetBackColor(0x00E0E0E0);
    picResult->setFixedWidth(250);

    auto* columns = new QHBoxLayout;
    columns->addWidget(frameResults, 1);
    columns->addWidget(picResult);
    auto* layout = new QVBoxLayout(this);
    // The window's size is fixed: its layout need not work out a minimum size for it each
    // time a label's text changes (several times a structure during a run).
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addLayout(columns, 1);
    label(Label1, "Label1", layout);
    Label1->setText("Press ESC to terminate the analysis  (please wait after you do!)");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    for (QLabel* l : findChildren<QLabel*>()) {
        l->setTextFormat(Qt::PlainText);
        designTexts_[l] = l->text();
    }
    designTexts_[frameResults] = frameResults->title();
    designCaption_ = windowTitle();

    ownScrollBar_ = new QScrollBar(this);
    ownScrollBar_->hide();

    paintLater_ = new QTimer(this);
    paintLater_->setSingleShot(true);
    paintLater_->setTimerType(Qt::PreciseTimer);
    connect(paintLater_, &QTimer::timeout, this, [this] {
        if (isVisible()) repaint();
    });
}

void ResultWindow::CentreForm() { ::orvex::CentreForm(this); }

void ResultWindow::Show()
{
    // A window that appears is painted at once, with its first diagram, and laid out for
    // the texts it has now.
    if (!isVisible()) {
        sincePaint_.invalidate();
        routeDrawn_ = false;
        inFront_ = false;
        FitAllLines();
    }
    show();
}

void ResultWindow::Hide()
{
    paintLater_->stop();
    pendingRoute_.reset();
    hide();
    PutBackDesignTexts();
}

void ResultWindow::Unload()
{
    // A diagram not drawn yet is gone with the window's picture.
    paintLater_->stop();
    pendingRoute_.reset();
    hide();
    PutBackDesignTexts();
    setWindowTitle(designCaption_);
    picResult->Cls();
}

void ResultWindow::PutBackDesignTexts()
{
    // The next run never opens on this run's names, nor on the room they took.
    for (const auto& [control, text] : designTexts_) {
        if (auto* box = qobject_cast<QGroupBox*>(control)) box->setTitle(text);
        else if (auto* l = qobject_cast<QLabel*>(control)) l->setText(text);
    }
    FitAllLines();
}

void ResultWindow::Refresh()
{
    if (isVisible() && !PaintDue()) {
        PaintLater();
        return;
    }
    // Lets a window just shown appear (and so paint) before it is painted again.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (isVisible() && PaintDue()) repaint();
}

bool ResultWindow::PaintDue() const { return !sincePaint_.isValid() || sincePaint_.elapsed() >= kPaintIntervalMs; }

void ResultWindow::PaintLater()
{
    if (paintLater_->isActive()) return;
    const qint64 waited = sincePaint_.isValid() ? sincePaint_.elapsed() : kPaintIntervalMs;
    paintLater_->start(static_cast<int>(std::max<qint64>(0, kPaintIntervalMs - waited)));
}

bool ResultWindow::event(QEvent* event)
{
    // Every paint of the window's controls asked for by the program starts here, whoever
    // asked for it.
    if (event->type() == QEvent::UpdateRequest && isVisible()) {
        if (!PaintDue()) {
            PaintLater();
            return true;
        }
        paintLater_->stop();
        DrawPendingRoute();
        sincePaint_.start();
        ++paints_;
        updating_ = true;
        const bool done = QWidget::event(event);
        updating_ = false;
        return done;
    }
    // A paint the window system asks for (the window appearing, uncovered) shows the
    // current texts too, so the refresh that follows the window's appearance does not paint
    // it a second time. A diagram still waiting to be drawn is not drawn in the middle of a
    // paint: its own paint follows.
    if (event->type() == QEvent::Paint && !updating_ && isVisible() && !pendingRoute_) {
        paintLater_->stop();
        sincePaint_.start();
        ++paints_;
    }
    return QWidget::event(event);
}

void ResultWindow::ZOrder()
{
    if (!isVisible()) return;
    // A run that starts brings its window in front with the keyboard: the engineer has just
    // begun it, and the main window went down to the task bar.
    if (!inFront_) {
        inFront_ = true;
        raise();
        activateWindow();
        return;
    }
    // Asked for again at every structure, in front within the program only: another
    // program that the user brought in front keeps the top of the screen and the keyboard
    // until the user comes back (the window then stays above the windows it blocks). A
    // window that is already the active one is in front, and raising it again would only
    // load the window system.
    if (isActiveWindow() || !QApplication::activeWindow()) return;
    raise();
    activateWindow();
}

void ResultWindow::SetCaption(const std::string& text) { ::orvex::SetCaption(this, text); }

void ResultWindow::SetLabel(const std::string& control, const std::string& text)
{
    auto found = controls_.find(control);
    if (found == controls_.end()) found = controls_.emplace(control, findChild<QWidget*>(ToQt(control))).first;
    QWidget* target = found->second;
    if (auto* box = qobject_cast<QGroupBox*>(target)) box->setTitle(ToQt(text));
    else if (target) ::orvex::SetCaption(target, text);
    if (auto* l = qobject_cast<QLabel*>(target); l && FitLines(l)) LayOutFrames();
}

bool ResultWindow::FitLines(QLabel* label)
{
    // A name takes the lines it needs, so it shows whole. Measured only when its text is
    // new: a run sets the same names several times a structure.
    if (!labelsFixed_ || !label->wordWrap()) return false;
    const QString text = label->text();
    const auto last = measured_.find(label);
    if (last != measured_.end() && last->second == text) return false;
    measured_[label] = text;
    const QFontMetrics metrics = label->fontMetrics();
    int needed = metrics.height();
    // A text narrower than the label is one line; only a longer one is wrapped to be measured.
    // A short text (a structure's number and a few words) is known to be narrower by its
    // length alone, without laying it out.
    const int room = label->contentsRect().width();
    if (!text.isEmpty() && text.size() * metrics.maxWidth() >= room && metrics.horizontalAdvance(text) >= room)
        needed = std::max(needed, label->heightForWidth(label->width()));
    if (needed == label->height()) return false;
    label->setFixedHeight(needed);
    return true;
}

void ResultWindow::FitAllLines()
{
    if (!labelsFixed_) return;
    bool changed = false;
    for (QLabel* l : findChildren<QLabel*>()) changed = FitLines(l) || changed;
    if (changed) LayOutFrames();
}

void ResultWindow::LayOutFrames()
{
    // The labels keep fixed sizes (a text set again repaints a label without a layout):
    // the frames' and the window's size hints are worked out again from them, the window
    // is made as tall as they need (never less than its design), and everything is placed
    // at once, from the window down, before the next paint.
    for (QGroupBox* frame : frames_) {
        frame->layout()->invalidate();
        frame->updateGeometry();
    }
    frameResults->layout()->invalidate();
    frameResults->updateGeometry();
    layout()->invalidate();
    // The frames' column fills the window's height but for the line below it.
    const int height =
        std::max(designHeight_, this->height() - frameResults->height() + frameResults->minimumSizeHint().height());
    if (height != this->height()) setFixedHeight(height);
    layout()->activate();
    frameResults->layout()->activate();
    for (QGroupBox* frame : frames_) frame->layout()->activate();
    ++layouts_;
}

QScrollBar* ResultWindow::JobFormScrollBar()
{
    // The route diagram is drawn at every structure of a run: the job form's scroll bar is
    // looked for only when none is held (the form not loaded yet, or unloaded since).
    if (!jobFormBar_) {
        MainShell* main = Shell();
        if (main && main->IsLoaded("frmSectionEntry"))
            jobFormBar_ = main->Form("frmSectionEntry")->findChild<QScrollBar*>("scrpic");
    }
    return jobFormBar_;
}

void ResultWindow::DrawRoute(int firstItem)
{
    // The first diagram of a shown window is drawn at once (it sets the scroll bar and
    // the menus); later ones of the same run only change the picture.
    pendingRoute_ = firstItem;
    if (!isVisible() || !routeDrawn_ || PaintDue()) DrawPendingRoute();
    else PaintLater();
}

void ResultWindow::DrawPendingRoute()
{
    if (!pendingRoute_) return;
    const int firstItem = *pendingRoute_;
    pendingRoute_.reset();
    QScrollBar* jobFormBar = JobFormScrollBar();
    DiagramScrollBarOf bar(jobFormBar ? jobFormBar : ownScrollBar_);
    ::orvex::DrawRoute(firstItem, *picResult, bar);
    routeDrawn_ = isVisible();
}

void ResultWindow::SetMousePointer(MousePointer pointer) { ::orvex::SetMousePointer(pointer); }

void ResultWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

void ResultWindow::showEvent(QShowEvent* event)
{
    // Each label keeps the width the first layout gives it and the height of its text's
    // lines: a label whose text changes (several do at every structure of a run) is
    // repainted without laying the whole window out again, unless it needs other lines.
    if (!labelsFixed_) {
        layout()->activate();
        for (QLabel* l : findChildren<QLabel*>()) l->setFixedSize(l->width(), l->fontMetrics().height());
        labelsFixed_ = true;
        measured_.clear();
        FitAllLines();
        LayOutFrames(); // the one-line labels too
    }
    QWidget::showEvent(event);
}

} // namespace orvex
