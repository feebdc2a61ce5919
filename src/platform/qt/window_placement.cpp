#include "platform/qt/window_placement.h"

#include "platform/qt/window_opener.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace orvex {

namespace {

// The placement a window asked for, kept on the window until its next show.
constexpr const char* kPlacement = "orvexPlacement";
enum Placement { None = 0, OnScreen = 1, OnOwner = 2, OverWorkingArea = 3, KeptOnScreen = 4 };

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

// Windows the rules apply to without being asked: ordinary windows, dialogs and tool
// windows, not menus, tips or the splash; not one the user or the program maximised.
bool IsPlacedWindow(QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) return false;
    return !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// The application's connection to the X server; nothing on another window system.
xcb_connection_t* X11Connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootOf(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// A property of 32-bit values (nothing when the window is gone or has none).
std::vector<uint32_t> Property32(xcb_connection_t* c, xcb_window_t of, xcb_atom_t name, xcb_atom_t type, uint32_t longs)
{
    std::vector<uint32_t> values;
    xcb_generic_error_t* error = nullptr; // a window that is gone
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, of, name, type, 0, longs), &error);
    std::free(error);
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// The name the running window manager gives itself (empty without one).
std::string ManagerName(xcb_connection_t* c)
{
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<uint32_t> manager = Property32(c, RootOf(c), check, XCB_ATOM_WINDOW, 1);
    if (manager.size() != 1 || Property32(c, manager[0], check, XCB_ATOM_WINDOW, 1) != manager) return {};
    std::string name;
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, manager[0], Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"), 0, 64), &error);
    std::free(error);
    if (reply && reply->format == 8)
        name.assign(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return name;
}

// Whether the X server shows the window (mapped, its parents too).
bool Viewable(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return viewable;
}

// A manager that left the question of a frame unanswered is still asked, but not waited
// for (each wait would hold up a window), until it is seen to answer, late.
bool gFrameRequestUnanswered = false;

// The frame an X window manager draws (or will draw) around the window, as it says in the
// window's _NET_FRAME_EXTENTS; asked for before the window is first mapped, which the
// manager answers at once. Nothing on another window system or without a manager that
// tells, or when it does not answer within a quarter of a second: the answer then comes
// later, as the window's _NET_FRAME_EXTENTS changing.
std::optional<QMargins> WindowManagerFrame(QWidget* window)
{
    // Menus, tips and the splash are not placed: their frames are not asked for.
    if (!IsPlacedWindow(window) || window->windowFlags() & Qt::FramelessWindowHint ||
        !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    xcb_connection_t* c = X11Connection();
    if (!c) return std::nullopt;
    // An atom's number stays the same as long as the connection.
    static xcb_connection_t* atomsOf = nullptr;
    static xcb_atom_t request = XCB_ATOM_NONE, extents = XCB_ATOM_NONE, supportedList = XCB_ATOM_NONE,
                      managerCheck = XCB_ATOM_NONE;
    // What the running manager supports, read once while it runs.
    static xcb_window_t supportsOf = XCB_WINDOW_NONE;
    static bool supportsRequest = false;
    if (atomsOf != c) {
        request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
        extents = Atom(c, "_NET_FRAME_EXTENTS");
        supportedList = Atom(c, "_NET_SUPPORTED");
        managerCheck = Atom(c, "_NET_SUPPORTING_WM_CHECK");
        atomsOf = c;
        gFrameRequestUnanswered = false;
        supportsOf = XCB_WINDOW_NONE;
    }
    const auto property = [c](xcb_window_t of, xcb_atom_t name, xcb_atom_t type, uint32_t longs) {
        return Property32(c, of, name, type, longs);
    };
    const xcb_window_t root = RootOf(c);
    // A manager runs while the window the screen names for it names itself; one that has
    // gone may have left its list of what it supports behind.
    const std::vector<uint32_t> manager = property(root, managerCheck, XCB_ATOM_WINDOW, 1);
    if (manager.size() != 1 || property(manager[0], managerCheck, XCB_ATOM_WINDOW, 1) != manager) return std::nullopt;
    if (supportsOf != manager[0]) {
        const std::vector<uint32_t> supported = property(root, supportedList, XCB_ATOM_ATOM, 4096);
        supportsRequest =
            request != XCB_ATOM_NONE && std::find(supported.begin(), supported.end(), request) != supported.end();
        supportsOf = manager[0];
    }
    if (!supportsRequest) return std::nullopt;
    const auto win = xcb_window_t(window->winId());
    // A manager that lets a window go (it was hidden) may leave its last word on it, a frame
    // of nothing: for a window about to be shown the frame is asked for anew.
    if (!Viewable(c, win)) xcb_delete_property(c, win, extents);
    std::vector<uint32_t> frame = property(win, extents, XCB_ATOM_CARDINAL, 4);
    if (frame.size() != 4) {
        xcb_client_message_event_t ask{};
        ask.response_type = XCB_CLIENT_MESSAGE;
        ask.format = 32;
        ask.window = win;
        ask.type = request;
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&ask));
        xcb_flush(c);
        if (gFrameRequestUnanswered) return std::nullopt;
        QElapsedTimer waited;
        waited.start();
        while ((frame = property(win, extents, XCB_ATOM_CARDINAL, 4)).size() != 4 && waited.elapsed() < 250)
            QThread::msleep(2);
        if (frame.size() != 4) {
            gFrameRequestUnanswered = true;
            return std::nullopt;
        }
    }
    // Left, right, top, bottom.
    return QMargins(int(frame[0]), int(frame[2]), int(frame[1]), int(frame[3]));
}

// Whether the window system has framed the window: a frame that lies around the window on
// every side. While a window manager takes the window in, the frame it reports for a moment
// may be one not yet sized (narrower than the window): not framed yet.
bool Framed(QWidget* window)
{
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    return outer != inner && outer.contains(inner);
}

// The window's frame: what the window system draws around it. A window manager that says
// tells it before the window is shown; otherwise it is known once the window is framed,
// and until then the main window's stands in for it (`known` false: a guess).
QMargins FrameMargins(QWidget* window, bool* known = nullptr)
{
    if (known) *known = true;
    const auto margins = [](const QWidget* w) {
        const QRect outer = w->frameGeometry(), inner = w->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    if (const std::optional<QMargins> frame = WindowManagerFrame(window)) return *frame;
    if (Framed(window)) return margins(window);
    if (known) *known = false;
    QMainWindow* main = MainWindow();
    return main && main != window && Framed(main) ? margins(main) : QMargins();
}

QSize FrameSize(QWidget* window, const QMargins& frame) { return window->size().grownBy(frame); }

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
void Move(QWidget* window, const QPoint& to, const QMargins& frame)
{
    if (Framed(window)) {
        window->move(to);
        return;
    }
    window->move(to + QPoint(frame.left(), frame.top()));
}

// The least width at which a window manager shows the window's caption whole: the caption
// in a bold face beside the window's icon and its three buttons.
int CaptionWidth(const QWidget* window)
{
    QFont bold = window->font();
    bold.setBold(true);
    // The window's icon, its three buttons and the gaps between them.
    constexpr int kTitleBarFurniture = 100;
    return QFontMetrics(bold).horizontalAdvance(window->windowTitle().trimmed()) + kTitleBarFurniture;
}

// Widens a window (of fixed size or not) that is narrower than its caption needs.
void FitCaption(QWidget* window, const QMargins& frame)
{
    if (window->windowFlags() & Qt::FramelessWindowHint) return;
    const int missing = CaptionWidth(window) - FrameSize(window, frame).width();
    if (missing <= 0) return;
    const int width = window->width() + missing;
    if (window->minimumWidth() == window->maximumWidth()) window->setFixedWidth(width);
    else window->resize(width, window->height());
}

// Where the X server has the window's client area now, on the screen. What Qt last heard
// of a window may lag behind it for a moment while a window manager takes the window in
// (a window just shown can still read as lying at the screen's corner). Nothing off X.
std::optional<QPoint> ServerPosition(const QWidget* window)
{
    if (!window->testAttribute(Qt::WA_WState_Created)) return std::nullopt;
    xcb_connection_t* c = X11Connection();
    if (!c) return std::nullopt;
    xcb_generic_error_t* error = nullptr; // a window that is gone
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(window->winId()), RootOf(c), 0, 0), &error);
    std::free(error);
    if (!reply) return std::nullopt;
    const qreal ratio = window->devicePixelRatioF();
    const QPoint at(qRound(reply->dst_x / ratio), qRound(reply->dst_y / ratio));
    std::free(reply);
    return at;
}

// The window a window belongs to, as the user sees it: the main window's child window
// (with its frame) that holds the owner, else the owner's own window, where the window
// system has it now.
QRect OwnerFrame(const QWidget* window)
{
    for (const QWidget* w = window->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (const auto* child = qobject_cast<const QMdiSubWindow*>(w))
            return QRect(child->mapToGlobal(QPoint(0, 0)), child->size());
    QWidget* owner = window->parentWidget()->window();
    if (const std::optional<QPoint> at = ServerPosition(owner))
        return QRect(*at, owner->size()).marginsAdded(FrameMargins(owner));
    return owner->frameGeometry();
}

// How a window that is about to be shown is placed: what its form asked for, else the rule
// for its kind; None leaves it where Qt puts it.
int Rule(QWidget* window, int asked)
{
    if (asked == OnScreen) return OnScreen;
    if (!IsPlacedWindow(window)) return None;
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (asked == OnOwner && owner && owner->isVisible()) return OnOwner;
    // A dialog centres itself over its owner when shown; any other window that nobody
    // placed opens over the main window's working area.
    if (!window->testAttribute(Qt::WA_Moved)) return qobject_cast<QDialog*>(window) ? None : OverWorkingArea;
    // Placed by its form: kept where it was put, but on the screen.
    return KeptOnScreen;
}

bool IsCentring(int rule) { return rule == OnScreen || rule == OnOwner || rule == OverWorkingArea; }

// What a centring rule centres a window of a given size in, as it was when the window
// showed: the area (the screen's, or the main window's working area) or its owner's frame,
// on the screen that it is kept on.
struct Centring {
    int rule = None;
    QRect over, screen;
    QSize size;
};

// Where the centring puts the window's frame (its top-left corner), with a given frame.
QPoint CentredFrame(const Centring& centring, const QMargins& margins)
{
    const QSize frame = centring.size.grownBy(margins);
    if (centring.rule != OnOwner) return CentredIn(centring.over, frame);
    return KeptOn(centring.screen,
                  QRect(centring.over.center() - QPoint(frame.width() / 2, frame.height() / 2), frame));
}

// Where the rule puts the window's frame (its top-left corner), at the frame it has now;
// for a centring rule, `centring` takes what it centred in.
std::optional<QPoint> Target(QWidget* window, int rule, const QMargins& margins, Centring* centring = nullptr)
{
    const QRect screen = ScreenArea(window);
    if (screen.isEmpty()) return std::nullopt;
    const QSize frame = FrameSize(window, margins);
    if (IsCentring(rule)) {
        const QRect over = rule == OnScreen ? screen : rule == OnOwner ? OwnerFrame(window) : WorkingArea(window);
        const Centring c{rule, over, screen, window->size()};
        if (centring) *centring = c;
        return CentredFrame(c, margins);
    }
    switch (rule) {
    case KeptOnScreen: {
        const QRect outer(window->pos(), frame);
        if (screen.contains(outer)) return std::nullopt;
        return KeptOn(screen, outer);
    }
    default: return std::nullopt;
    }
}

// Set on a window that stays above the windows it blocks.
constexpr const char* kStaysAbove = "orvexStaysAbove";

// A window centred with a guessed frame (its window manager had not said, in time, what
// frame it draws), until the manager says: then it is centred again with that frame, as it
// was centred when shown. Deleted with the window, or when the window shows again.
class CentredWithGuessedFrame : public QObject {
public:
    CentredWithGuessedFrame(QWidget* window, const Centring& centring, const QMargins& guess)
        : QObject(window), centring_(centring), guess_(guess)
    {
        setObjectName(kName);
    }

    static CentredWithGuessedFrame* Of(const QWidget* window)
    {
        return window->findChild<CentredWithGuessedFrame*>(kName, Qt::FindDirectChildrenOnly);
    }

    // Where the manager has said what frame it draws, the window goes where the centring
    // puts it with that frame, worked out as when it showed: nothing is asked of the window
    // system, which may still be framing it, nor of a size or an owner that Qt may have
    // heard of late. Asked whenever the window's _NET_FRAME_EXTENTS changed.
    void PlaceAgain(xcb_connection_t* c, xcb_atom_t extents)
    {
        auto* window = static_cast<QWidget*>(parent());
        const std::vector<uint32_t> told = Property32(c, xcb_window_t(window->winId()), extents, XCB_ATOM_CARDINAL, 4);
        // Taken off the window, the next change says; the manager may set it again as it
        // frames the window, after the answer: the window is placed again once.
        if (told.size() != 4 || placedAgain_) return;
        placedAgain_ = true;
        gFrameRequestUnanswered = false; // the manager answers, late
        deleteLater();
        const QMargins frame{int(told[0]), int(told[2]), int(told[1]), int(told[3])};
        const QPoint placed = CentredFrame(centring_, guess_) + QPoint(guess_.left(), guess_.top());
        const QPoint wanted = CentredFrame(centring_, frame) + QPoint(frame.left(), frame.top());
        // Qt moves a window by its frame as Qt knows it now (which, while the window is
        // framed, may lag behind): the client area goes to `wanted`.
        if (wanted != placed && window->isVisible())
            window->move(wanted - (window->geometry().topLeft() - window->pos()));
    }

private:
    static constexpr const char* kName = "orvexCentredWithGuessedFrame";
    Centring centring_;
    QMargins guess_;
    bool placedAgain_ = false;
};

QWidget* OwnerOf(const QWidget* window) { return window->parentWidget() ? window->parentWidget()->window() : nullptr; }

// A window of the program that the window manager stacks: shown, not minimised, an
// ordinary window, dialog or tool window (not a menu or a tip).
bool Stacked(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) && window->isVisible() &&
           !window->isMinimized() && window->testAttribute(Qt::WA_WState_Created);
}

// The order in which the program's windows were last shown: a window shown later has a
// larger number.
constexpr const char* kShownAt = "orvexShownAt";
qint64 ShownAt(const QWidget* window) { return window->property(kShownAt).toLongLong(); }

// A modal window shown after `window`: a box or question newer than it.
bool NewerModal(const QWidget* candidate, const QWidget* window)
{
    return candidate != window && candidate->isModal() && ShownAt(candidate) > ShownAt(window);
}

// What a window that stays above the windows it blocks keeps in front, from the bottom:
// the windows that own it but the main window, it, and its own windows (its boxes), then
// any box or question shown after it, whoever owns it: it never stands over one.
std::vector<QWidget*> KeptInFront(QWidget* window)
{
    std::vector<QWidget*> kept;
    for (QWidget* w = window; w && !qobject_cast<QMainWindow*>(w); w = OwnerOf(w))
        if (Stacked(w)) kept.insert(kept.begin(), w);
    std::vector<QWidget*> newer;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window || !Stacked(w)) continue;
        bool owned = false;
        for (const QWidget* owner = OwnerOf(w); owner && !owned; owner = OwnerOf(owner)) owned = owner == window;
        if (owned) kept.push_back(w);
        else if (NewerModal(w, window)) newer.push_back(w);
    }
    std::sort(newer.begin(), newer.end(), [](const QWidget* a, const QWidget* b) { return ShownAt(a) < ShownAt(b); });
    kept.insert(kept.end(), newer.begin(), newer.end());
    return kept;
}

// Asks the window manager to keep the window above the others (its _NET_WM_STATE_ABOVE), or
// below them (_NET_WM_STATE_BELOW), or no longer; a request on the program's own connection,
// so that the manager takes it before any window the program maps after it. Nothing off X
// or without a manager.
void WindowStateOnServer(QWidget* window, const char* state, bool on)
{
    xcb_connection_t* c = X11Connection();
    if (!c || xcb_connection_has_error(c) || !window->testAttribute(Qt::WA_WState_Created)) return;
    constexpr uint32_t kRemove = 0, kAdd = 1, kFromApplication = 1;
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = xcb_window_t(window->winId());
    ask.type = Atom(c, "_NET_WM_STATE");
    ask.data.data32[0] = on ? kAdd : kRemove;
    ask.data.data32[1] = Atom(c, state);
    ask.data.data32[3] = kFromApplication;
    xcb_send_event(c, 0, RootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);
}

void KeepAboveOnServer(QWidget* window, bool above) { WindowStateOnServer(window, "_NET_WM_STATE_ABOVE", above); }

// Where the window manager stacked the program's windows over another of them: each shown
// window that stays above the windows it blocks comes in front again, with the windows it
// keeps in front. The windows are only raised: the keyboard stays where it is. A manager
// that leaves them behind is asked a few times, not again until they were in front once.
void KeepAboveBlockedWindows(xcb_connection_t* c, xcb_window_t root, xcb_atom_t stackingList)
{
    // Bottom to top.
    const std::vector<uint32_t> order = Property32(c, root, stackingList, XCB_ATOM_WINDOW, 4096);
    const auto place = [&order](const QWidget* w) {
        const auto at = std::find(order.begin(), order.end(), uint32_t(w->winId()));
        return at == order.end() ? -1 : int(at - order.begin());
    };
    static int raisesLeft = 3;
    bool covered = false;
    std::vector<QWidget*> raise;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->property(kStaysAbove).toBool() || !Stacked(window) || place(window) < 0) continue;
        const std::vector<QWidget*> kept = KeptInFront(window);
        int lowest = int(order.size());
        for (const QWidget* w : kept)
            if (place(w) >= 0) lowest = std::min(lowest, place(w));
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (Stacked(w) && std::find(kept.begin(), kept.end(), w) == kept.end() && place(w) > lowest) {
                covered = true;
                raise.insert(raise.end(), kept.begin(), kept.end());
                break;
            }
    }
    if (!covered) {
        raisesLeft = 3;
        return;
    }
    if (raisesLeft == 0) return;
    --raisesLeft;
    const NoWindowBroughtForward keepingOrder;
    for (QWidget* w : raise) w->raise();
}

// The X server's notices that placement and stacking follow: a window's frame becoming
// known (its _NET_FRAME_EXTENTS set) and the window manager's stacking of the windows
// changing. Each is acted on once Qt has taken the notice in itself.
class WindowSystemNotices : public QObject, public QAbstractNativeEventFilter {
public:
    explicit WindowSystemNotices(xcb_connection_t* c)
        : QObject(qApp), c_(c), root_(RootOf(c)), extents_(Atom(c, "_NET_FRAME_EXTENTS")),
          stackingList_(Atom(c, "_NET_CLIENT_LIST_STACKING"))
    {
        // The root window's changes of property (Qt asks for them too; asked here as well,
        // keeping what Qt asked for).
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root_), nullptr);
        if (attributes && !(attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
            const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(c);
        }
        std::free(attributes);
        qApp->installNativeEventFilter(this);
    }

    xcb_connection_t* Connection() const { return c_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || !message) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* notice = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (notice->window == root_ && notice->atom == stackingList_) RestackLater();
            else if (notice->atom == extents_ && notice->state == XCB_PROPERTY_NEW_VALUE)
                PlaceAgainLater(notice->window);
        }
        return false; // Qt handles the event as ever
    }

private:
    void PlaceAgainLater(xcb_window_t id)
    {
        QWidget* window = QWidget::find(WId(id));
        CentredWithGuessedFrame* pending = window && window->isWindow() ? CentredWithGuessedFrame::Of(window) : nullptr;
        if (!pending) return;
        QTimer::singleShot(0, pending, [this, guarded = QPointer<CentredWithGuessedFrame>(pending)] {
            if (guarded) guarded->PlaceAgain(c_, extents_);
        });
    }

    void RestackLater()
    {
        if (restackDue_) return;
        restackDue_ = true;
        QTimer::singleShot(0, this, [this] {
            restackDue_ = false;
            KeepAboveBlockedWindows(c_, root_, stackingList_);
        });
    }

    xcb_connection_t* c_;
    xcb_window_t root_;
    xcb_atom_t extents_, stackingList_;
    bool restackDue_ = false;
};

// Follows the X server's notices from now on (on X only).
void FollowWindowSystemNotices()
{
    static QPointer<WindowSystemNotices> notices;
    xcb_connection_t* c = X11Connection();
    if (!c || xcb_connection_has_error(c) || (notices && notices->Connection() == c)) return;
    delete notices;
    notices = new WindowSystemNotices(c);
}

} // namespace

void CentreWhenShown(QWidget* window)
{
    if (!window) return;
    if (window->isVisible()) {
        const QMargins frame = FrameMargins(window);
        Move(window, CentredIn(ScreenArea(window), FrameSize(window, frame)), frame);
    } else window->setProperty(kPlacement, OnScreen);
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
    const int asked = window->property(kPlacement).toInt();
    if (asked != None) window->setProperty(kPlacement, QVariant());
    // The frame is the same whatever the window's size: found once.
    bool known = false;
    const QMargins frame = FrameMargins(window, &known);
    if (IsPlacedWindow(window)) FitCaption(window, frame);
    const QRect screen = ScreenArea(window);
    if (screen.isEmpty()) return;
    // A window larger than the screen (a list widened to its longest texts) is made to fit
    // as far as its minimum size allows; its scroll bars show the rest.
    const QSize room = screen.size().shrunkBy(frame);
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
    delete CentredWithGuessedFrame::Of(window);
    Centring centring;
    const std::optional<QPoint> to = Target(window, Rule(window, asked), frame, &centring);
    if (!to) return;
    Move(window, *to, frame);
    if (!known && IsCentring(centring.rule) && X11Connection()) {
        new CentredWithGuessedFrame(window, centring, frame);
        FollowWindowSystemNotices();
    }
}

void StayAboveBlockedWindows(QWidget* window)
{
    if (!window) return;
    window->setProperty(kStaysAbove, true);
    FollowWindowSystemNotices();
}

namespace {

// Who has the X server's keyboard at this moment: one of the program's windows, a window of
// another program (the user has turned to that program) or nobody (no window, the screen's
// root, the window manager's own window, where it puts the keyboard when no window has it).
// Asked of the server, never of what the program last heard of it, which lags behind while
// long work keeps the program from reading the server's notices. Nobody off X.
enum class Keyboard { Program, AnotherProgram, Nobody };
Keyboard KeyboardHolder()
{
    xcb_connection_t* c = X11Connection();
    if (!c || xcb_connection_has_error(c)) return Keyboard::Nobody;
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    xcb_window_t at = focus ? focus->focus : xcb_window_t(XCB_NONE);
    std::free(focus);
    const xcb_window_t root = RootOf(c);
    constexpr xcb_window_t kPointerRoot = 1;
    if (at == XCB_NONE || at == kPointerRoot || at == root) return Keyboard::Nobody;
    const std::vector<uint32_t> manager = Property32(c, root, Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1);
    if (manager.size() == 1 && manager[0] == at) return Keyboard::Nobody;
    // The window with the keyboard or one of the windows it lies in may be the program's. A
    // window a manager manages for a program has its WM_STATE; the frames a manager draws
    // around windows (where the keyboard goes back to as a window in it closes) are nobody's.
    const bool managed = manager.size() == 1;
    const xcb_atom_t wmState = Atom(c, "WM_STATE");
    while (at != XCB_NONE && at != root) {
        if (QWidget::find(WId(at))) return Keyboard::Program;
        if (managed && !Property32(c, at, wmState, wmState, 1).empty()) return Keyboard::AnotherProgram;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, at), nullptr);
        at = tree ? tree->parent : xcb_window_t(XCB_NONE);
        std::free(tree);
    }
    return managed ? Keyboard::Nobody : Keyboard::AnotherProgram;
}

// The program has had the keyboard since it started: before, another program has it only
// as the one the program was started from.
bool gBeenActive = false;
// A window of the program that had the keyboard has hidden with no other window of the
// program on the screen to hand it to (the main window minimised): until the keyboard is in
// one of the program's windows again, the window manager may hand it to another program on
// its own, which is no turning away of the user's.
bool gHandingOn = false;

// Follows the program's activation from the first window shown on.
void FollowActivation()
{
    static bool following = false;
    if (following) return;
    following = true;
    gBeenActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) return;
        gBeenActive = true;
        gHandingOn = false;
    });
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* focus) {
        if (focus) gHandingOn = false;
    });
}

// Windows, dialogs and tool windows; not menus, tips or the splash.
bool OrdinaryWindow(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return window->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
}

// Where the keyboard goes as `window` closes: the window it was opened from (where the
// program hands the focus back, a list a command ran from), else the window it stands over,
// else the one that one stands over and so on, else the main window; the first of them the X
// server shows. None where none is shown (the main window minimised).
xcb_window_t ShownOwner(xcb_connection_t* c, const QWindow* window, const QWidget* opener)
{
    std::vector<const QWindow*> owners;
    if (opener && opener->windowHandle()) owners.push_back(opener->windowHandle());
    for (const QWindow* owner = window->transientParent(); owner; owner = owner->transientParent())
        owners.push_back(owner);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top) && top->windowHandle()) owners.push_back(top->windowHandle());
    for (const QWindow* owner : owners) {
        if (owner == window || !owner->isVisible() || owner->windowState() & Qt::WindowMinimized) continue;
        const auto id = xcb_window_t(owner->winId());
        if (Viewable(c, id)) return id;
    }
    return XCB_NONE;
}

// Set on a window whose hiding is followed (NoteKeyboardOnHide).
constexpr const char* kKeyboardFollowed = "orvexKeyboardFollowed";

// Set on a window shown without taking the keyboard (by the rule here, not by its form).
constexpr const char* kShownQuietly = "orvexShownQuietly";

} // namespace

void NoteKeyboardOnHide(QWidget* window)
{
    if (!window || !OrdinaryWindow(window)) return;
    FollowActivation();
    QWindow* handle = window->windowHandle();
    if (!handle || handle->property(kKeyboardFollowed).toBool()) return;
    handle->setProperty(kKeyboardFollowed, true);
    // Asked as the window is about to go, before the server takes the keyboard from it. The
    // program hands the keyboard on itself, to the window the closing one was opened from or
    // stands over (else the main window), so that neither the window manager hands it to
    // another program nor a later request of the program's to give it to the opener comes
    // too late for the server (with no window manager): whoever has it afterwards, the
    // program or a program the user turned to since, the server says at any moment, however
    // long the program works before it next reads the server's notices. The server is held
    // meanwhile, so that a switch the user makes at that very moment is not undone.
    QObject::connect(
        handle, &QWindow::visibleChanged, handle, [handle, widget = QPointer<QWidget>(window)](bool visible) {
            if (visible) return;
            xcb_connection_t* c = X11Connection();
            if (!c || xcb_connection_has_error(c)) return;
            xcb_grab_server(c);
            xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
            if (focus && focus->focus == xcb_window_t(handle->winId())) {
                const xcb_window_t to = ShownOwner(c, handle, widget ? OpenerOf(widget) : nullptr);
                if (to != XCB_NONE) xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, to, XCB_CURRENT_TIME);
                else gHandingOn = true;
            }
            std::free(focus);
            xcb_ungrab_server(c);
            xcb_flush(c);
        });
}

void UntilShownOnServer(QWidget* window)
{
    xcb_connection_t* c = X11Connection();
    if (!window || !window->isVisible() || window->isMinimized() || !c || xcb_connection_has_error(c)) return;
    const auto id = xcb_window_t(window->winId());
    QWindow* handle = window->windowHandle();
    // A window manager maps it as it reads the program's request: a few milliseconds, longer
    // on a busy machine; one that will not leaves it as it is. The program reads the notice
    // of the map too: until then Qt keeps back every request to activate the window, and
    // would send it whenever it next reads the server's notices, maybe after the user has
    // turned to another program, whose keyboard it would take.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (Viewable(c, id) && (!handle || handle->isExposed())) return;
        QThread::msleep(2);
    }
}

bool LeftInTheBackground()
{
    if (!gBeenActive || gHandingOn) return false;
    return KeyboardHolder() == Keyboard::AnotherProgram;
}

namespace {

// Sets whether the window manager may give the window the keyboard (its WM_HINTS input),
// leaving the window's other hints as they are.
void InputHintOnServer(xcb_connection_t* c, xcb_window_t window, bool input)
{
    constexpr uint32_t kInputHint = 1u << 0;
    std::vector<uint32_t> hints = Property32(c, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 9);
    hints.resize(9);
    hints[0] |= kInputHint;
    hints[1] = input ? 1 : 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints.data());
    xcb_flush(c);
}

// Whether a window manager runs on the program's X display.
bool WindowManagerRuns(xcb_connection_t* c)
{
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<uint32_t> manager = Property32(c, RootOf(c), check, XCB_ATOM_WINDOW, 1);
    return manager.size() == 1 && Property32(c, manager[0], check, XCB_ATOM_WINDOW, 1) == manager;
}

// Qt asks for every modal window it maps to be activated, whatever the window's form asked.
// A window manager then gives it the keyboard and the top of the screen, and brings back the
// minimised main window it belongs to: the window goes to the manager as one that takes no
// keyboard and stands over no other window, which the manager neither activates nor raises,
// and it is kept below the others. Once Qt's request has gone, the window takes the keyboard
// again where the manager gives it (the manager does not activate a window shown with the
// time of the user's last action 0, which Qt gives it): a click on it, on its title bar or
// choosing it in the window switcher gives it the keyboard, as for any window. With no window
// manager Qt gives the window the keyboard itself, with the time of the last event it read,
// as the window's map is reported: the keyboard is given again, at the server's time of now,
// to the window that has it, just before Qt reads that report, and the server ignores Qt's
// older request; the window, mapped on top, goes below the window that has the keyboard.
// Once the user comes back to the program (one of its windows takes the keyboard, or the
// user clicks on the window), the window takes the keyboard, comes in front with the main
// window no longer minimised and from then on takes the keyboard as any window. A window
// the user answered from behind (a click on its button) brings the program back as it closes.
class KeyboardKeptOnMap : public QObject, public QAbstractNativeEventFilter {
public:
    KeyboardKeptOnMap(QWidget* window, xcb_connection_t* c)
        : QObject(window), c_(c), window_(xcb_window_t(window->winId()))
    {
        setObjectName(kName);
        managed_ = WindowManagerRuns(c);
        if (managed_) {
            if (QWindow* handle = window->windowHandle()) {
                handle->setFlag(Qt::WindowDoesNotAcceptFocus, true);
                // A manager stacks a window over the window it stands over, whatever its
                // state: it stands over none until the user comes back.
                owner_ = handle->transientParent();
                handle->setTransientParent(nullptr);
                // Qt names the window's kind anew with its flags: it asks again for no
                // minimise button, before the manager frames it.
                NoMinimiseButtonOnServer(window);
            }
        } else {
            xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
            keyboardIn_ = focus ? focus->focus : xcb_window_t(XCB_NONE);
            std::free(focus);
        }
        // Closed before the user came back (a click on it from the other program): shown
        // again, it comes as any window; a window withdrawn has no state on the server left.
        // Answered from behind by the user (a click on its button), it brings the program back.
        if (QWindow* handle = window->windowHandle())
            connect(handle, &QWindow::visibleChanged, this, [this](bool visible) {
                if (visible) return;
                below_ = false;
                AsAnyWindow();
                if (clicked_ || userBack_) ProgramBack(nullptr);
                deleteLater();
            });
        // A click on the window (the manager gives no keyboard for it to a window of its kind).
        if (QWindow* handle = window->windowHandle()) handle->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }
    ~KeyboardKeptOnMap() override { qApp->removeNativeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            // The user turns to the window.
            clicked_ = true;
            BackLater();
        }
        return false;
    }

    static KeyboardKeptOnMap* Of(const QWidget* window)
    {
        return static_cast<KeyboardKeptOnMap*>(window->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly));
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || !message) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY && managed_ && !below_ &&
            reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == window_) {
            // Below the program in front, not on top of it.
            below_ = true;
            WindowStateOnServer(static_cast<QWidget*>(parent()), "_NET_WM_STATE_BELOW", true);
            // Qt sends its request to activate the window as it reads this report: after it,
            // the window takes the keyboard again where the manager gives it.
            QTimer::singleShot(0, this, [this] { TakesTheKeyboardFromTheManager(); });
        } else if (type == XCB_MAP_NOTIFY && keyboardIn_ != XCB_NONE &&
                   reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == window_) {
            // The server's time is counted in milliseconds: now is past the time of every
            // event Qt has read.
            QThread::msleep(2);
            xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, keyboardIn_, XCB_CURRENT_TIME);
            // The server maps a window on top of the others: it goes below the window of
            // the program that has the keyboard.
            const xcb_window_t top = TopLevelOf(keyboardIn_);
            if (top != XCB_NONE && !QWidget::find(WId(top))) {
                const uint32_t below[] = {top, XCB_STACK_MODE_BELOW};
                xcb_configure_window(c_, window_, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, below);
                lowered_ = true;
            }
            xcb_flush(c_);
            keyboardIn_ = XCB_NONE;
        } else if (type == XCB_FOCUS_IN) {
            const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
            // A window of the program takes the keyboard: with a window manager this window
            // too (a click on it, on its title bar, the switcher); with none only another, as
            // Qt's own request at the map is refused.
            const bool program = QWidget::find(WId(focus->event)) && (managed_ || focus->event != window_);
            if (program && focus->mode == XCB_NOTIFY_MODE_NORMAL && focus->detail != XCB_NOTIFY_DETAIL_POINTER) {
                userBack_ = true;
                BackLater();
            }
        }
        return false;
    }

private:
    // The window on the screen's root that `window` lies in; none for the root itself.
    xcb_window_t TopLevelOf(xcb_window_t window) const
    {
        const xcb_window_t root = RootOf(c_);
        constexpr xcb_window_t kPointerRoot = 1;
        if (window == kPointerRoot) return XCB_NONE;
        while (window != XCB_NONE && window != root) {
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr);
            const xcb_window_t parent = tree ? tree->parent : xcb_window_t(XCB_NONE);
            std::free(tree);
            if (parent == root) return window;
            window = parent;
        }
        return XCB_NONE;
    }

    // The window takes the keyboard again as its form asks, stands over its owner again and
    // is no longer kept below the others.
    void AsAnyWindow()
    {
        auto* window = static_cast<QWidget*>(parent());
        if (QWindow* handle = window->windowHandle()) {
            handle->setFlag(Qt::WindowDoesNotAcceptFocus, bool(window->windowFlags() & Qt::WindowDoesNotAcceptFocus));
            if (owner_) handle->setTransientParent(owner_);
            NoMinimiseButtonOnServer(window);
        }
        if (below_) WindowStateOnServer(window, "_NET_WM_STATE_BELOW", false);
        // The server keeps a window's place among the others while it is hidden: one put
        // below is shown again on top, where a window is made.
        if (lowered_ && !window->isVisible()) {
            const uint32_t top[] = {XCB_STACK_MODE_ABOVE};
            xcb_configure_window(c_, window_, XCB_CONFIG_WINDOW_STACK_MODE, top);
            xcb_flush(c_);
        }
    }

    // The window takes the keyboard where the manager gives it (its hint), still standing
    // over no window and kept below the others; Qt's own flag follows once the user is back.
    void TakesTheKeyboardFromTheManager()
    {
        auto* window = static_cast<QWidget*>(parent());
        if (!window->isVisible() || (window->windowFlags() & Qt::WindowDoesNotAcceptFocus)) return;
        InputHintOnServer(c_, window_, true);
    }

    void BackLater()
    {
        if (backDue_) return;
        backDue_ = true;
        QTimer::singleShot(0, this, [this] { Back(); });
    }

    // The user came back: a window of the program has the keyboard, or the user clicked on
    // this one.
    void Back()
    {
        if (!clicked_ && KeyboardHolder() != Keyboard::Program) {
            backDue_ = false;
            return;
        }
        // Once: the notices read while the main window comes back bring no second return.
        AsAnyWindow();
        const QPointer<KeyboardKeptOnMap> self(this);
        auto* window = static_cast<QWidget*>(parent());
        if (window->isVisible()) ProgramBack(window);
        // The window may have been answered and deleted, and this with it, meanwhile.
        if (self) deleteLater();
    }

    // The program comes back as the user turns to it: the main window is no longer minimised,
    // and `window` (else the main window) comes in front with the keyboard.
    void ProgramBack(QWidget* window)
    {
        const QPointer<QWidget> guarded(window);
        const QPointer<KeyboardKeptOnMap> self(this);
        QMainWindow* main = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMainWindow*>(top); m && m->isVisible()) main = m;
        if (main && main->isMinimized()) {
            main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
            main->show();
            // Back on the screen first: a manager activates the window it maps again, and the
            // keyboard then goes to `window` after it, never the other way round.
            if (window) UntilShownOnServer(main);
            if (!self || (window && !guarded)) return;
        }
        QWidget* front = window ? window : main;
        if (!front || !front->isVisible()) return;
        {
            // The program back as the user left it, nothing brought forward.
            const NoWindowBroughtForward asLeft;
            front->raise();
        }
        // Given here, at the server's time of now: Qt would give it with the time of the last
        // event it read, older than the change of keyboard that brought the user back, which
        // the server then ignores.
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_PARENT, xcb_window_t(front->winId()), XCB_CURRENT_TIME);
        xcb_flush(c_);
        // With a window manager, asked of it too, after the main window's return (which the
        // manager activates as it maps it): the manager takes the requests in turn.
        front->activateWindow();
    }

    static constexpr const char* kName = "orvexKeyboardKeptOnMap";
    xcb_connection_t* c_;
    xcb_window_t window_, keyboardIn_ = XCB_NONE;
    bool managed_ = false, below_ = false, backDue_ = false, lowered_ = false;
    // The user clicked on the window; a window of the program took the keyboard.
    bool clicked_ = false, userBack_ = false;
    QPointer<QWindow> owner_;
};

} // namespace

void ShowWithoutTakingTheKeyboard(QWidget* window)
{
    if (!window) return;
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setProperty(kShownQuietly, true);
    // A window made already takes it from its widget only when made: told here.
    if (QWindow* handle = window->windowHandle()) handle->setProperty("_q_showWithoutActivating", true);
    if (window->isModal() && window->testAttribute(Qt::WA_WState_Created) && !KeyboardKeptOnMap::Of(window))
        if (xcb_connection_t* c = X11Connection(); c && !xcb_connection_has_error(c)) new KeyboardKeptOnMap(window, c);
    // Marked as wanting the user's attention once the window system has it.
    QTimer::singleShot(0, window, [guarded = QPointer<QWidget>(window)] {
        if (guarded && guarded->isVisible()) QApplication::alert(guarded);
    });
}

void KeyboardStaysOnShow(QWidget* window)
{
    // The window of long work comes as it asks.
    if (!window || !OrdinaryWindow(window) || window->property(kStaysAbove).toBool()) return;
    FollowActivation();
    if (LeftInTheBackground()) {
        ShowWithoutTakingTheKeyboard(window);
        return;
    }
    // Shown quietly before, in front now: it comes as any window does.
    if (!window->property(kShownQuietly).toBool()) return;
    window->setProperty(kShownQuietly, QVariant());
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (QWindow* handle = window->windowHandle()) handle->setProperty("_q_showWithoutActivating", false);
}

namespace {

// The window the user works in when a widget has the keyboard or takes a click: the child
// window of the main window that holds it, else its own window; a pop-up (a menu, a list
// that drops down) counts as the window it drops from. Null for none.
QWidget* WorkedIn(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w)) return w;
        if (!w->isWindow()) continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) return w;
    }
    return nullptr;
}

// The windows a window kept above the others (Qt's WindowStaysOnTopHint) makes way for: the
// program's windows opened or brought in front by a command after it, still shown. Kept on
// the window kept above while it stands below them; deleted, and the window stands above the
// others again, once the last has closed or the user has turned from them to another window
// of the program (a click there, or the keyboard going there from them, the window kept above
// itself included). The keyboard reaches the newest of them some time after it is shown:
// until it has, the keyboard going elsewhere is the window system settling (the menu that ran
// the command handing it back to the main window), not the user turning away.
// Closing a window of its own (not a child window of the main window) hands the keyboard
// back to the window it was opened from: the window kept above comes back then too, though
// a child window brought in front with it stays open.
class MadeWay : public QObject {
public:
    explicit MadeWay(QWidget* keptAbove) : QObject(keptAbove)
    {
        setObjectName(kName);
        // Judged once the change has settled: the main window's child windows take their
        // activation from its own after it.
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
            QTimer::singleShot(0, this, [this] {
                if (QWidget* active = QApplication::activeWindow()) TurnedTo(active, false);
            });
        });
        qApp->installEventFilter(this);
    }

    static MadeWay* Of(const QWidget* keptAbove)
    {
        return keptAbove->findChild<MadeWay*>(kName, Qt::FindDirectChildrenOnly);
    }

    void Add(QWidget* newer)
    {
        for (const QPointer<QWidget>& w : newer_)
            if (w == newer) return;
        newer_.emplace_back(newer);
        reached_ = false;
        // A window deleted while shown (a child window of the main window unloaded) hides
        // without a notice of its own.
        connect(newer, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, [this] { Closed(nullptr); }); });
    }

    // A window has been hidden (or deleted): when none of the newer windows is shown any
    // more, the window kept above stands above the others again, in front, where the user
    // can reach it, with or without a window manager.
    void Closed(const QWidget* hidden)
    {
        const bool ownWindow = hidden && hidden->isWindow() && Holds(hidden);
        newer_.erase(std::remove_if(newer_.begin(), newer_.end(),
                                    [hidden, ownWindow](const QPointer<QWidget>& w) {
                                        return !w || w == hidden || !w->isVisible() ||
                                               (w->isWindow() && w->isMinimized()) || (ownWindow && !w->isWindow());
                                    }),
                     newer_.end());
        if (newer_.empty()) InFrontAgain();
    }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // A click, as the user makes it, in a window of the program.
        if (event->type() == QEvent::MouseButtonPress && event->spontaneous() && receiver->isWidgetType())
            if (QWidget* in = WorkedIn(static_cast<QWidget*>(receiver))) TurnedTo(in, true);
        return false;
    }

private:
    bool Holds(const QWidget* window) const
    {
        return std::any_of(newer_.begin(), newer_.end(), [window](const QPointer<QWidget>& w) { return w == window; });
    }

    // Whether the user works in one of the newer windows when `window` has the keyboard or a
    // click: one of them, or the main window while a newer child window of it is the active
    // one (not a click there beside it).
    bool InNewer(QWidget* window, bool clicked) const
    {
        if (Holds(window)) return true;
        if (auto* main = qobject_cast<QMainWindow*>(window); main && !clicked) {
            for (const QPointer<QWidget>& w : newer_) {
                auto* child = qobject_cast<QMdiSubWindow*>(w.data());
                if (child && child->mdiArea() && child->mdiArea()->window() == main &&
                    child->mdiArea()->currentSubWindow() == child)
                    return true;
            }
        }
        return false;
    }

    // The user works in `window` now (a window of the program, or a child window of the main
    // window): one that is none of the newer windows ends the way made, at a click at once,
    // by the keyboard once it has reached the newer windows.
    void TurnedTo(QWidget* window, bool clicked)
    {
        if (InNewer(window, clicked)) {
            reached_ = true;
            return;
        }
        if (!clicked && !reached_) return;
        newer_.clear();
        InFrontAgain();
    }

    void InFrontAgain()
    {
        if (done_) return;
        done_ = true;
        auto* keptAbove = static_cast<QWidget*>(parent());
        qApp->removeEventFilter(this);
        disconnect(qApp, nullptr, this, nullptr);
        deleteLater();
        setObjectName(QString()); // no longer found while it waits for its deletion
        if (!keptAbove->isVisible()) return;
        KeepAboveOnServer(keptAbove, true);
        keptAbove->raise();
    }

    static constexpr const char* kName = "orvexMadeWay";
    std::vector<QPointer<QWidget>> newer_;
    bool done_ = false;
    bool reached_ = false; // the keyboard has been in the newest windows
};

bool KeptAboveOthers(const QWidget* window)
{
    return window->isWindow() && window->windowFlags() & Qt::WindowStaysOnTopHint && window->isVisible();
}

// The windows a window kept above the others makes way for: the program's windows, dialogs
// and tool windows, and the child windows of the main window; not the main window itself
// (the window kept above stands over it), nor menus, tips or another window kept above.
bool MakesWayFor(const QWidget* window)
{
    if (qobject_cast<const QMdiSubWindow*>(window)) return true;
    if (!window->isWindow() || qobject_cast<const QMainWindow*>(window) ||
        window->windowFlags() & Qt::WindowStaysOnTopHint)
        return false;
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

} // namespace

void NewerWindowsInFrontOnShow(QWidget* window)
{
    if (!window) return;
    if (window->isWindow()) {
        static qint64 shown = 0;
        window->setProperty(kShownAt, ++shown);
    }
    InFrontOfWindowsKeptAbove(window);
}

void InFrontOfWindowsKeptAbove(QWidget* window)
{
    if (!window || !MakesWayFor(window)) return;
    bool madeWay = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window || !KeptAboveOthers(w)) continue;
        MadeWay* way = MadeWay::Of(w);
        if (!way) {
            way = new MadeWay(w);
            // Asked before the newer window is mapped, on the same connection: the window
            // manager takes the window kept above out of its layer first.
            KeepAboveOnServer(w, false);
        }
        way->Add(window);
        madeWay = true;
    }
    // A window on the screen already (raised before the window kept above made way), or the
    // main window holding a child window: raised again, after that request, so that the
    // window manager (or the X server, with none) stacks it in front. A window about to be
    // mapped comes on top as it is mapped.
    if (!madeWay) return;
    QWindow* top = window->window()->windowHandle();
    if (top && top->isExposed()) top->raise();
}

namespace {
// Raises that bring no window forward (NoWindowBroughtForward) are going on.
int gNotBroughtForward = 0;
} // namespace

NoWindowBroughtForward::NoWindowBroughtForward() { ++gNotBroughtForward; }
NoWindowBroughtForward::~NoWindowBroughtForward() { --gNotBroughtForward; }

void InFrontOnRaise(QWidget* window)
{
    // The program raises a window only for a command: Qt raises none for a click in it, and
    // the window manager's own raises send no notice. A child window of the main window is
    // raised by the main window itself as it activates it (another one closed): only the
    // main window raised by a command brings its current child window forward.
    if (!window || !window->isWindow() || !window->isVisible() || gNotBroughtForward > 0) return;
    if (qobject_cast<QMainWindow*>(window)) {
        for (QMdiArea* area : window->findChildren<QMdiArea*>())
            if (QMdiSubWindow* current = area->currentSubWindow(); current && current->isVisible())
                InFrontOfWindowsKeptAbove(current);
        return;
    }
    InFrontOfWindowsKeptAbove(window);
}

void KeptAboveAgainOnHide(QWidget* window)
{
    if (!window || !(window->isWindow() || qobject_cast<QMdiSubWindow*>(window))) return;
    // A window kept above that is hidden takes its flags afresh when it is shown again.
    if (MadeWay* way = window->isWindow() ? MadeWay::Of(window) : nullptr) delete way;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (MadeWay* way = MadeWay::Of(w)) way->Closed(window);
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

void NoMinimiseButtonOnServer(QWidget* window)
{
    if (!window || !window->isWindow() || !window->testAttribute(Qt::WA_WState_Created)) return;
    xcb_connection_t* c = X11Connection();
    if (!c || xcb_connection_has_error(c)) return;
    // Openbox draws a minimise button on every window whatever its hints ask, except on
    // tool bars and menus: there a window is named a tool bar first, before its own kind,
    // which every other manager still reads. The manager is looked at once.
    static xcb_connection_t* askedOf = nullptr;
    static bool needed = false;
    if (askedOf != c) {
        askedOf = c;
        needed = ManagerName(c) == "Openbox";
    }
    // A tool bar cannot be maximised: a window shown maximised keeps its kind.
    if (!needed || window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const xcb_atom_t typeList = Atom(c, "_NET_WM_WINDOW_TYPE"), toolBar = Atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR");
    const auto win = xcb_window_t(window->winId());
    std::vector<uint32_t> types = Property32(c, win, typeList, XCB_ATOM_ATOM, 16);
    if (types.empty() || types.front() != toolBar) {
        types.insert(types.begin(), toolBar);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, typeList, XCB_ATOM_ATOM, 32, uint32_t(types.size()),
                            types.data());
    }
    // A window already on the screen: the manager reads its kind again only as the window it
    // stands over changes, which is written again as it is (a window asked anew, or Qt
    // naming its kind anew with its flags after it was framed).
    if (Viewable(c, win)) {
        const std::vector<uint32_t> over = Property32(c, win, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1);
        if (!over.empty())
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                                over.data());
    }
    // A tool bar that stands over no window of its own (a window, not a dialog) would stand
    // over every window of its group, the main window too: it leaves the group, so that the
    // main window can come in front of it as before.
    if (window->windowType() == Qt::Window) {
        constexpr uint32_t kWindowGroupHint = 1u << 6;
        std::vector<uint32_t> hints = Property32(c, win, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 9);
        if (!hints.empty() && (hints[0] & kWindowGroupHint)) {
            hints.resize(9);
            hints[0] &= ~kWindowGroupHint;
            hints[8] = 0;
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9,
                                hints.data());
        }
    }
    xcb_flush(c);
}

namespace {
// The keys that give Escape on the connection's keyboard, found once for the connection.
const std::vector<uint8_t>& EscapeKeys(xcb_connection_t* c)
{
    static xcb_connection_t* mappedFor = nullptr;
    static std::vector<uint8_t> escapeKeys;
    if (mappedFor != c) {
        mappedFor = c;
        escapeKeys.clear();
        const xcb_setup_t* setup = xcb_get_setup(c);
        const uint8_t first = setup->min_keycode;
        const int count = int(setup->max_keycode) - first + 1;
        xcb_get_keyboard_mapping_reply_t* map =
            xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, first, uint8_t(count)), nullptr);
        if (map) {
            constexpr xcb_keysym_t kEscapeSym = 0xff1b;
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
            const int perKey = map->keysyms_per_keycode;
            for (int k = 0; perKey > 0 && k < count; ++k)
                for (int s = 0; s < perKey; ++s)
                    if (syms[k * perKey + s] == kEscapeSym) {
                        escapeKeys.push_back(uint8_t(first + k));
                        break;
                    }
            std::free(map);
        }
    }
    return escapeKeys;
}
} // namespace

std::optional<bool> EscapeKeyDownOnServer()
{
    xcb_connection_t* c = X11Connection();
    if (!c || xcb_connection_has_error(c)) return std::nullopt;
    const std::vector<uint8_t>& escapeKeys = EscapeKeys(c);
    if (escapeKeys.empty()) return std::nullopt;
    xcb_query_keymap_reply_t* keymap = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    if (!keymap) return std::nullopt;
    bool down = false;
    for (const uint8_t key : escapeKeys) down = down || (keymap->keys[key / 8] >> (key % 8) & 1) != 0;
    std::free(keymap);
    return down;
}

std::optional<bool> EscapeKeyEventFromServer(const QByteArray& eventType, void* message)
{
    if (eventType != "xcb_generic_event_t" || !message) return std::nullopt;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return std::nullopt;
    xcb_connection_t* c = X11Connection();
    if (!c || xcb_connection_has_error(c)) return std::nullopt;
    const std::vector<uint8_t>& escapeKeys = EscapeKeys(c);
    const uint8_t key = reinterpret_cast<const xcb_key_press_event_t*>(event)->detail;
    if (std::find(escapeKeys.begin(), escapeKeys.end(), key) == escapeKeys.end()) return std::nullopt;
    return type == XCB_KEY_PRESS;
}

bool KeyboardToWindowWithServerFocus(QWidget* window)
{
    xcb_connection_t* c = X11Connection();
    if (!c || !window || !window->isVisible() || !window->windowHandle()) return false;
    const bool focusWindow = QGuiApplication::focusWindow() == window->windowHandle();
    if (focusWindow && QApplication::activeWindow() == window) return false;
    const auto id = xcb_window_t(window->winId());
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const bool held = focus && focus->focus == id;
    std::free(focus);
    if (!held) return false;
    if (focusWindow) {
        // The window system's side knows; the widgets' side lost it (its window was taken
        // as active by a modal window hidden since).
        QApplication::setActiveWindow(window);
        return true;
    }
    // Qt's X backend takes this message, sent to a window of its own, as the keyboard
    // coming into that window; the server's focus and the window manager are left alone.
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = Atom(c, "_NET_ACTIVE_WINDOW");
    xcb_send_event(c, 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
    return true;
}

} // namespace orvex
