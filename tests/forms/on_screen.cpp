/*
 * Compares what the program believes about its windows with what the X server holds: pixels,
 * stacking, position and keyboard. Environment variables say whether there is an X display and
 * whether a window manager runs on it, and the optional results are empty where a question cannot
 * be asked, which differs from false. Stacking is read from the root window's children, because a
 * manager may put a window inside a frame. AnotherProgramWindow uses a connection apart from Qt's.
 * Server and manager act some time after a request, so waits handle events until a condition
 * holds.
 */
#include "forms/on_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace orvex::test {

// Being set is what counts: a variable with an empty value still switches this on.
bool UnderWindowManager() { return qEnvironmentVariableIsSet("ORVEX_TEST_WINDOW_MANAGER"); }
bool OnXDisplay() { return UnderWindowManager() || qEnvironmentVariableIsSet("ORVEX_TEST_NO_WINDOW_MANAGER"); }

void SettleUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // These passes run even when done already holds, so that events already waiting, and those
    // they post in turn, get handled.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    // Running out of time is not reported, so callers must check the condition again afterwards.
    while (!done() && clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents returns at once when nothing is pending; the sleep keeps the loop from
        // spinning.
        QThread::msleep(10);
    }
}

namespace {
// Returns 0 for a failure: xdotool missing, too slow or failing, or output that is no number.
int Desktops()
{
    QProcess xdotool;
    xdotool.start("xdotool", {"get_num_desktops"});
    if (!xdotool.waitForFinished(60000) || xdotool.exitCode() != 0) return 0;
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed().toInt();
}

// Asks for that many desktops and waits until the manager has made them.
bool SetDesktops(int count)
{
    QProcess::execute("xdotool", {"set_num_desktops", QString::number(count)});
    QElapsedTimer clock;
    clock.start();
    // xdotool ends once it has sent the request, not once the manager has acted, so the count is
    // polled. The limit is looked at between polls, so one slow xdotool run can carry the wait
    // past it.
    while (Desktops() != count)
        if (clock.elapsed() > 30000) return false;
    return true;
}
} // namespace

void WindowManagerCaughtUp()
{
    if (!UnderWindowManager()) return;
    const int desktops = Desktops();
    // Stops here on a failed count of 0, which would otherwise have the next steps ask for 1
    // desktop and then for 0.
    ASSERT_GT(desktops, 0) << "no desktops on the window manager";
    // The manager handles requests in order: once the extra desktop is there, it has
    // handled every one before.
    EXPECT_TRUE(SetDesktops(desktops + 1)) << "the window manager never answered";
    // Puts the user-visible count back, so that repeated calls do not pile up desktops.
    EXPECT_TRUE(SetDesktops(desktops)) << "the window manager never answered";
    // Lets Qt take in the events that the manager's work has caused by now.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

namespace {
QImage ScreenUnder(QWidget* w)
{
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    // Window 0 stands for the screen itself, so anything lying over the widget is in the picture.
    // Both pictures compared later use the same pixel format, so equal colours have equal values.
    return w->screen()
        ->grabWindow(0, at.x(), at.y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
} // namespace

std::optional<double> ShownOnScreen(QWidget* w)
{
    if (!OnXDisplay()) return std::nullopt;
    // grab has the widget paint itself, so this picture also holds the parts that other windows
    // cover.
    const QImage own = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage screen = ScreenUnder(w);
    // Pictures that cannot be matched pixel by pixel count as not shown. The null test also keeps
    // the division below from a zero area.
    if (own.size() != screen.size() || own.isNull()) return 0.0;
    qint64 same = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) same += own.pixel(x, y) == screen.pixel(x, y);
    // For a 320 x 200 window with 16000 pixels that differ, 48000 / 64000 gives 0.75. Covered
    // pixels that happen to have the same colour count as shown.
    return static_cast<double>(same) / (static_cast<qint64>(own.width()) * own.height());
}

void ExpectWholeOnScreen(QWidget* w)
{
    // Without an X display there is no share, and value_or(1) ends the wait at once.
    SettleUntil([w] { return ShownOnScreen(w).value_or(1) == 1; });
    // Measured again because the wait also ends when its time is up. The exact comparison holds,
    // since equal counts divide to exactly 1.
    if (const std::optional<double> shown = ShownOnScreen(w)) {
        EXPECT_EQ(*shown, 1.0) << w->objectName().toStdString();
    }
}

namespace {
// The child of the root window that holds the window (its frame under a window manager),
// or none.
xcb_window_t OnRoot(xcb_connection_t* c, xcb_window_t window)
{
    // Climbs from parent to parent until the next one is the root. A window in a frame gives the
    // frame; one placed directly on the root gives itself.
    while (window != XCB_WINDOW_NONE) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
        if (!tree) return XCB_WINDOW_NONE;
        const xcb_window_t parent = tree->parent, root = tree->root;
        // The caller owns an xcb reply and must free it, so the ids are copied out first.
        std::free(tree);
        if (parent == root) return window;
        window = parent;
    }
    return XCB_WINDOW_NONE;
}

// Whether the root's child that holds `upper` lies above the one that holds `lower`.
bool StacksAbove(xcb_connection_t* c, xcb_window_t upper, xcb_window_t lower)
{
    const xcb_window_t up = OnRoot(c, upper), low = OnRoot(c, lower);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree) return false;
    // The root's children from the bottom up.
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    // -1 marks a window not found among the children, which makes the answer false. With children
    // A, B from the bottom up, A is at 0 and B at 1, so B lies above A. Two windows in the same
    // frame get the same place, and neither is above the other.
    int upAt = -1, lowAt = -1;
    for (int i = 0; i < count; ++i) {
        if (children[i] == up) upAt = i;
        if (children[i] == low) lowAt = i;
    }
    // The children lie inside the reply, so it can be freed only after the loop.
    std::free(tree);
    return upAt >= 0 && lowAt >= 0 && upAt > lowAt;
}

xcb_atom_t AtomOf(xcb_connection_t* c, const char* name)
{
    // The 0 asks the server to create the atom if no client has used the name yet, so a name
    // unknown so far still gets a valid atom.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The first 32-bit value of a window's property, or none.
std::optional<uint32_t> Value32(xcb_connection_t* c, xcb_window_t of, xcb_atom_t name, xcb_atom_t type)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, xcb_get_property(c, 0, of, name, type, 0, 1), nullptr);
    std::optional<uint32_t> value;
    // A missing property answers with format 0, and one of another type with its own format but no
    // data, so both format and length are tested before the value is read.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        value = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
}
} // namespace

std::optional<bool> MinimiseOffered(QWidget* window)
{
    if (!UnderWindowManager()) return std::nullopt;
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window->winId()), "_NET_WM_ALLOWED_ACTIONS"});
    if (!xprop.waitForFinished(5000)) return std::nullopt;
    // xprop prints the names of the listed actions. A window without the property gives false, not
    // an empty result.
    return QString::fromUtf8(xprop.readAllStandardOutput()).contains("_NET_WM_ACTION_MINIMIZE");
}

std::optional<bool> KeyboardOnServerIn(QWidget* w)
{
    // Null when Qt runs on a platform other than X, such as offscreen; the connection is Qt's own
    // and must not be closed here.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return std::nullopt;
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    xcb_window_t at = focus ? focus->focus : xcb_window_t(XCB_WINDOW_NONE);
    std::free(focus);
    const auto window = xcb_window_t(w->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // The window itself or one within it; never one it lies in (its frame, the root).
    while (at != XCB_WINDOW_NONE && at != root && at != window) {
        // A focus value that names no window gets no reply, which ends the climb with false.
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, at), nullptr);
        at = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
        std::free(tree);
    }
    // With the keyboard in a child of w, one step up reaches w and gives true; with it in w's
    // frame, the climb ends at the root and gives false.
    return at == window;
}

namespace {
// Where the root's child that holds the window lies on the screen (its frame, under a
// window manager).
std::optional<QRect> FrameOnServer(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_window_t onRoot = OnRoot(c, window);
    if (onRoot == XCB_WINDOW_NONE) return std::nullopt;
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, onRoot), nullptr);
    if (!geometry) return std::nullopt;
    // The server's width and height leave out the border, while x and y are the border's outer
    // corner: 320 wide with a border of 2 takes up 324.
    const QRect frame(geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
                      geometry->height + 2 * geometry->border_width);
    std::free(geometry);
    return frame;
}
} // namespace

std::optional<bool> PlacedAsOnServer(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window) return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Asks where the window's own top left corner lies on the root, so the frame around it does
    // not matter. mapToGlobal answers from what Qt last heard.
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(window->winId()), root, 0, 0), nullptr);
    if (!at) return false;
    const bool same = window->mapToGlobal(QPoint(0, 0)) == QPoint(at->dst_x, at->dst_y);
    std::free(at);
    return same;
}

std::optional<std::vector<QWidget*>> WindowsCovering(QWidget* w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !w) return std::nullopt;
    QWidget* top = w->window();
    const auto id = [](const QWidget* window) { return xcb_window_t(window->winId()); };
    std::optional<QRect> area;
    if (w->isWindow()) {
        // The frame comes from the server, since it can be larger than the window Qt knows.
        area = FrameOnServer(c, id(top));
    } else {
        // What the windows it lies in show of it.
        area = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        // Cuts the area down by each parent below the top-level window: a child 400 wide in a
        // parent 300 wide with the same left edge keeps 300. One that is clipped away entirely
        // leaves a null rectangle, which intersects nothing.
        for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
            *area &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    }
    if (!area) return std::nullopt;
    std::vector<QWidget*> covering;
    for (QWidget* other : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = other->windowType();
        // Popups, tool tips and other window types are passed over. The created test must come
        // before id(), because winId would make a native window for a widget that has none.
        if (other == top || !other->isVisible() || other->isMinimized() ||
            !other->testAttribute(Qt::WA_WState_Created) ||
            (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool))
            continue;
        const std::optional<QRect> frame = FrameOnServer(c, id(other));
        // Stacking is compared with the top-level window, also when w is a child, because the
        // root's children are what the server orders here.
        if (frame && frame->intersects(*area) && StacksAbove(c, id(other), id(top))) covering.push_back(other);
    }
    return covering;
}

std::optional<bool> StandsInFrontOf(QWidget* upper, QWidget* lower)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return std::nullopt;
    return StacksAbove(c, xcb_window_t(upper->winId()), xcb_window_t(lower->winId()));
}

AnotherProgramWindow::AnotherProgramWindow()
{
    if (!OnXDisplay()) return;
    // A failed connection still has to be disconnected, so it stays in c_ for the destructor,
    // while window_ stays 0 and turns the other methods into no-ops.
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_)) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    root_ = screen->root;
    window_ = xcb_generate_id(c_);
    const uint32_t values[] = {screen->white_pixel};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, root_, 100, 100, 320, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, values);
    const char title[] = "Another program";
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(sizeof title - 1), title);
    // It takes the keyboard when the manager gives it (input hint set).
    const uint32_t hints[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    xcb_map_window(c_, window_);
    // xcb only queues requests; the flush sends them.
    xcb_flush(c_);
    // Managed once the manager has given it a state; with no manager, once it shows.
    const xcb_atom_t state = AtomOf(c_, "WM_STATE");
    // The manager writes WM_STATE with a type of the same name, hence the atom twice; 1 is the
    // normal state. Waiting here lets Activate rely on a visible window, which the server requires
    // before it gives it the keyboard.
    SettleUntil([&] {
        if (UnderWindowManager()) return Value32(c_, window_, state, state).value_or(0) == 1;
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window_), nullptr);
        const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        return shown;
    });
}

AnotherProgramWindow::~AnotherProgramWindow()
{
    // Closing the connection also makes the server destroy the window.
    if (c_) xcb_disconnect(c_);
}

void AnotherProgramWindow::Activate()
{
    if (!window_) return;
    if (!UnderWindowManager()) {
        const uint32_t top[] = {XCB_STACK_MODE_ABOVE};
        xcb_configure_window(c_, window_, XCB_CONFIG_WINDOW_STACK_MODE, top);
        // Should the window vanish while it has the keyboard, the focus falls back to the pointer
        // root.
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
        xcb_flush(c_);
        return;
    }
    // As a task bar or pager asks for it (source 2), which a manager always grants.
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = window_;
    ask.type = AtomOf(c_, "_NET_ACTIVE_WINDOW");
    ask.data.data32[0] = 2;
    // The message goes to the root, where the manager listens through these two masks; ask.window
    // names the window meant. The call returns before the manager has acted, so callers wait for
    // Active.
    xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c_);
}

bool AnotherProgramWindow::Active() const
{
    if (!window_) return false;
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
    const bool keyboard = focus && focus->focus == window_;
    std::free(focus);
    if (!UnderWindowManager()) return keyboard;
    // The manager moves the keyboard and updates the root's property in separate steps, so both
    // must agree. A property that cannot be read compares unequal.
    return keyboard && Value32(c_, root_, AtomOf(c_, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW) == window_;
}

bool AnotherProgramWindow::InFrontOf(QWidget* w) const
{
    // window_ is tested first, because without it c_ may be null.
    return window_ && StacksAbove(c_, window_, xcb_window_t(w->winId()));
}

std::optional<QString> TextOnScreen(QWidget* w)
{
    if (!UnderWindowManager()) return std::nullopt;
    const QString tesseract = QStandardPaths::findExecutable("tesseract");
    if (tesseract.isEmpty()) return std::nullopt;
    // The folder and the picture in it are removed on every way out.
    QTemporaryDir folder;
    const QString picture = folder.filePath("screen.png");
    // Twice the size: small type reads better.
    const QImage shown = ScreenUnder(w);
    if (!shown.scaled(shown.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(picture))
        return std::nullopt;
    QProcess ocr;
    // Naming stdout as the output makes tesseract print the text instead of writing a file.
    ocr.start(tesseract, {picture, "stdout"});
    if (!ocr.waitForFinished(60000) || ocr.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(ocr.readAllStandardOutput());
}

} // namespace orvex::test
