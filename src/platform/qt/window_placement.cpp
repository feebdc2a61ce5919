#include "platform/qt/window_placement.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

#include <algorithm>

namespace orvex {

namespace {

// The placement a window asked for, kept on the window until its next show.
constexpr const char* kPlacement = "orvexPlacement";
enum Placement { None = 0, OnScreen = 1, OnOwner = 2 };

// The shown main window, or null.
QMainWindow* MainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(widget);
        if (main && main->isVisible() && !main->isMinimized()) return main;
    }
    return nullptr;
}

QRect ScreenArea(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The window's frame: what the window system draws around it. Until it has framed the
// window (when the window is about to be shown) the frame is not known: the main window's
// stands in for it.
QMargins FrameMargins(QWidget* window)
{
    const auto margins = [](const QWidget* w) {
        const QRect outer = w->frameGeometry(), inner = w->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    const QMargins own = margins(window);
    if (!own.isNull()) return own;
    QMainWindow* main = MainWindow();
    return main && main != window ? margins(main) : own;
}

bool Framed(QWidget* window) { return window->frameGeometry() != window->geometry(); }

QSize FrameSize(QWidget* window) { return window->size().grownBy(FrameMargins(window)); }

// The top-left corner that keeps `outer` within `area` where it fits, moved as little as
// may be; where it does not fit, its top-left corner stays within.
QPoint KeptOn(const QRect& area, const QRect& outer)
{
    return {std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())),
            std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height()))};
}

// The top-left corner that centres `frame` in `area` (kept within it).
QPoint CentredIn(const QRect& area, const QSize& frame)
{
    const QPoint centred(area.x() + (area.width() - frame.width()) / 2,
                         area.y() + (area.height() - frame.height()) / 2);
    return KeptOn(area, QRect(centred, frame));
}

// The part of the screen below the main window's menu bar and tool bars.
QRect WorkingArea(QWidget* window)
{
    const QRect screen = ScreenArea(window);
    QMainWindow* main = MainWindow();
    if (!main || main == window || !main->centralWidget()) return screen;
    const QWidget* centre = main->centralWidget();
    const QRect area(centre->mapToGlobal(QPoint(0, 0)), centre->size());
    const QRect within = area.intersected(screen);
    return within.isEmpty() ? screen : within;
}

// Puts the window's frame at `to` (and marks it placed, so that a dialog does not centre
// itself over its owner after all). A window not framed yet is moved by its client area,
// which the window system then frames: it goes where its frame will leave it at `to`.
void Move(QWidget* window, const QPoint& to)
{
    if (Framed(window)) {
        window->move(to);
        return;
    }
    const QMargins frame = FrameMargins(window);
    window->move(to + QPoint(frame.left(), frame.top()));
}

// Windows the rules apply to without being asked: ordinary windows, dialogs and tool
// windows, not menus, tips or the splash; not one the user or the program maximised.
bool IsPlacedWindow(QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) return false;
    return !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// Widens a window (of fixed size or not) that is narrower than its caption needs.
void FitCaption(QWidget* window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint) return;
    const int missing = CaptionWidth(window) - FrameSize(window).width();
    if (missing <= 0) return;
    const int width = window->width() + missing;
    if (window->minimumWidth() == window->maximumWidth()) window->setFixedWidth(width);
    else window->resize(width, window->height());
}

} // namespace

void CentreWhenShown(QWidget* window)
{
    if (!window) return;
    if (window->isVisible()) Move(window, CentredIn(ScreenArea(window), FrameSize(window)));
    else window->setProperty(kPlacement, OnScreen);
}

void CentreOnOwnerWhenShown(QWidget* window)
{
    if (!window) return;
    window->setProperty(kPlacement, OnOwner);
    if (window->isVisible()) PlaceOnShow(window);
}

void PlaceOnShow(QWidget* window)
{
    if (!window || !window->isWindow() || qobject_cast<QMainWindow*>(window)) return;
    const int placement = window->property(kPlacement).toInt();
    if (placement != None) window->setProperty(kPlacement, QVariant());
    if (IsPlacedWindow(window)) FitCaption(window);
    const QRect screen = ScreenArea(window);
    if (screen.isEmpty()) return;
    // A window larger than the screen (a list widened to its longest texts) is made to fit
    // as far as its minimum size allows; its scroll bars show the rest.
    const QMargins margins = FrameMargins(window);
    const QSize room = screen.size().shrunkBy(margins);
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
    const QSize frame = FrameSize(window);
    if (placement == OnScreen) {
        Move(window, CentredIn(screen, frame));
        return;
    }
    if (!IsPlacedWindow(window)) return;
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (placement == OnOwner && owner && owner->isVisible()) {
        const QRect over = owner->frameGeometry();
        Move(window, KeptOn(screen, QRect(over.center() - QPoint(frame.width() / 2, frame.height() / 2), frame)));
        return;
    }
    if (!window->testAttribute(Qt::WA_Moved)) {
        // A dialog centres itself over its owner when shown; any other window that
        // nobody placed opens over the main window's working area.
        if (!qobject_cast<QDialog*>(window)) Move(window, CentredIn(WorkingArea(window), frame));
        return;
    }
    // Placed by its form: kept where it was put, but on the screen.
    const QRect outer(window->pos(), frame);
    if (!screen.contains(outer)) Move(window, KeptOn(screen, outer));
}

int CaptionWidth(const QWidget* window)
{
    QFont bold = window->font();
    bold.setBold(true);
    // The window's icon, its three buttons and the gaps between them.
    constexpr int kTitleBarFurniture = 100;
    return QFontMetrics(bold).horizontalAdvance(window->windowTitle().trimmed()) + kTitleBarFurniture;
}

void FitFrameToForm(QWidget* form)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    if (!frame) return;
    QStyleOptionTitleBar option;
    option.initFrom(frame);
    const int title = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame);
    const int border = frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
    frame->setFixedSize(form->width() + 2 * border, form->height() + title + border);
}

} // namespace orvex
