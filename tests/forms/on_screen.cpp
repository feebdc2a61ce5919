#include "forms/on_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace orvex::test {

bool UnderWindowManager() { return qEnvironmentVariableIsSet("ORVEX_TEST_WINDOW_MANAGER"); }

void SettleUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    while (!done() && clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
}

namespace {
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
    while (Desktops() != count)
        if (clock.elapsed() > 30000) return false;
    return true;
}
} // namespace

void WindowManagerCaughtUp()
{
    if (!UnderWindowManager()) return;
    const int desktops = Desktops();
    ASSERT_GT(desktops, 0) << "no desktops on the window manager";
    // The manager handles requests in order: once the extra desktop is there, it has
    // handled every one before.
    EXPECT_TRUE(SetDesktops(desktops + 1)) << "the window manager never answered";
    EXPECT_TRUE(SetDesktops(desktops)) << "the window manager never answered";
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

namespace {
QImage ScreenUnder(QWidget* w)
{
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return w->screen()
        ->grabWindow(0, at.x(), at.y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
} // namespace

std::optional<double> ShownOnScreen(QWidget* w)
{
    if (!UnderWindowManager()) return std::nullopt;
    const QImage own = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage screen = ScreenUnder(w);
    if (own.size() != screen.size() || own.isNull()) return 0.0;
    qint64 same = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) same += own.pixel(x, y) == screen.pixel(x, y);
    return static_cast<double>(same) / (static_cast<qint64>(own.width()) * own.height());
}

void ExpectWholeOnScreen(QWidget* w)
{
    SettleUntil([w] { return ShownOnScreen(w).value_or(1) == 1; });
    if (const std::optional<double> shown = ShownOnScreen(w)) {
        EXPECT_EQ(*shown, 1.0) << w->objectName().toStdString();
    }
}

namespace {
// The child of the root window that holds the window (its frame under a window manager),
// or none.
xcb_window_t OnRoot(xcb_connection_t* c, xcb_window_t window)
{
    while (window != XCB_WINDOW_NONE) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
        if (!tree) return XCB_WINDOW_NONE;
        const xcb_window_t parent = tree->parent, root = tree->root;
        std::free(tree);
        if (parent == root) return window;
        window = parent;
    }
    return XCB_WINDOW_NONE;
}
} // namespace

std::optional<bool> StandsInFrontOf(QWidget* upper, QWidget* lower)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return std::nullopt;
    const xcb_window_t up = OnRoot(c, xcb_window_t(upper->winId())), low = OnRoot(c, xcb_window_t(lower->winId()));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree) return std::nullopt;
    // The root's children from the bottom up.
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    int upAt = -1, lowAt = -1;
    for (int i = 0; i < count; ++i) {
        if (children[i] == up) upAt = i;
        if (children[i] == low) lowAt = i;
    }
    std::free(tree);
    return upAt >= 0 && lowAt >= 0 && upAt > lowAt;
}

std::optional<QString> TextOnScreen(QWidget* w)
{
    if (!UnderWindowManager()) return std::nullopt;
    const QString tesseract = QStandardPaths::findExecutable("tesseract");
    if (tesseract.isEmpty()) return std::nullopt;
    QTemporaryDir folder;
    const QString picture = folder.filePath("screen.png");
    // Twice the size: small type reads better.
    const QImage shown = ScreenUnder(w);
    if (!shown.scaled(shown.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(picture))
        return std::nullopt;
    QProcess ocr;
    ocr.start(tesseract, {picture, "stdout"});
    if (!ocr.waitForFinished(60000) || ocr.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(ocr.readAllStandardOutput());
}

} // namespace orvex::test
