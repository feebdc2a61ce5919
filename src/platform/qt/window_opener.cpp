#include "platform/qt/window_opener.h"

#include "platform/qt/window_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace orvex {

namespace {

constexpr const char* kOpener = "orvexOpener";
// Set while a dialog stands over a window other than its owner.
constexpr const char* kStandsOver = "orvexStandsOver";

// Windows and dialogs; not menus, tooltips, splash screens and the like.
bool Handled(const QWidget* window)
{
    if (!window || !window->isWindow()) return false;
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

QWidget* OwnerOf(const QWidget* window) { return window->parentWidget() ? window->parentWidget()->window() : nullptr; }

// Whether `window` is `other` or one of the windows that own it.
bool OwnsOrIs(const QWidget* window, const QWidget* other)
{
    for (const QWidget* w = other; w; w = OwnerOf(w))
        if (w == window) return true;
    return false;
}

} // namespace

QWidget* OpenerOf(const QWidget* window)
{
    return window ? window->property(kOpener).value<QPointer<QWidget>>().data() : nullptr;
}

void NoteOpenerOnShow(QWidget* window)
{
    if (!Handled(window)) return;
    QWidget* opener = QApplication::activeWindow();
    // Shown again while one of its own windows is active: opened from nowhere new.
    if (opener && OwnsOrIs(window, opener)) opener = nullptr;
    window->setProperty(kOpener, QVariant::fromValue(QPointer<QWidget>(opener)));

    // A dialog stands over the window it was opened from. Other windows come to the front
    // as they show, and a window manager keeps no window but a dialog over another.
    QWindow* handle = window->windowHandle();
    if (!handle || window->windowType() != Qt::Dialog) return;
    QWidget* owner = OwnerOf(window);
    if (opener && opener != owner && opener->windowHandle()) {
        handle->setTransientParent(opener->windowHandle());
        window->setProperty(kStandsOver, true);
    } else if (window->property(kStandsOver).toBool()) {
        // Opened from its owner this time: back over it.
        handle->setTransientParent(owner ? owner->windowHandle() : nullptr);
        window->setProperty(kStandsOver, QVariant());
    }
}

void ReturnFocusOnHide(QWidget* window)
{
    if (!Handled(window)) return;
    const QPointer<QWidget> opener = window->property(kOpener).value<QPointer<QWidget>>();
    window->setProperty(kOpener, QVariant());
    if (!opener || !opener->isVisible() || opener->isMinimized()) return;
    // Only the window that had the focus (or was about to get it) hands it on: hiding a
    // window in the background takes the focus from no one, nor does a window that closes
    // while the user works in another program.
    QWidget* active = QApplication::activeWindow();
    if (active && active != window && active != opener) return;
    if (!active && QGuiApplication::applicationState() != Qt::ApplicationActive) return;
    // What the program last heard of the keyboard lags behind while long work keeps it from
    // reading the server's notices: the server says whether the user has turned away.
    if (LeftInTheBackground()) return;
    // Back in its place, not brought forward by a command.
    const NoWindowBroughtForward back;
    opener->raise();
    opener->activateWindow();
}

namespace {
// Back from the minimised state (a shown window keeps being visible to Qt while minimised).
void ShowNotMinimised(QWidget* window)
{
    if (window->windowState() & Qt::WindowMinimized)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
}
} // namespace

void BringToFront(QWidget* window)
{
    if (!window) return;
    // Long work ended while the user was in another program: the window waits behind it.
    if (LeftInTheBackground()) {
        const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->show();
        window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
        QApplication::alert(window);
        return;
    }
    // Shown again: opened from the window active now. Raised, it comes in front of a window
    // kept above the others too, as any window a command raises.
    if (window->isVisible()) NoteOpenerOnShow(window);
    ShowNotMinimised(window);
    window->raise();
    window->activateWindow();
}

void NoMinimiseButtonOnShow(QWidget* window)
{
    if (!window || !window->isWindow()) return;
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) return;
    // The main window keeps its button: the program minimises it during a run.
    if (qobject_cast<QMainWindow*>(window)) return;
    // Without CustomizeWindowHint the platform gives a plain window every button.
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowFlags wanted = (flags | Qt::CustomizeWindowHint) & ~Qt::WindowMinimizeButtonHint;
    if (flags != wanted) {
        // Not yet mapped: the window system takes the hints as it maps the window.
        window->overrideWindowFlags(wanted);
        if (QWindow* handle = window->windowHandle()) handle->setFlags(wanted);
    }
    NoMinimiseButtonOnServer(window);
}

void KeepModalWindowShown(QWidget* window)
{
    if (!Handled(window) || !window->isModal() || !window->isVisible() || !window->isMinimized()) return;
    // After the window system has finished minimising it (a state change asked for inside
    // its own notice would be lost).
    QTimer::singleShot(0, window, [guarded = QPointer<QWidget>(window)] {
        if (!guarded || !guarded->isVisible() || !guarded->isMinimized()) return;
        // Minimised with the main window while the user works in another program (a box at
        // the end of long work): it comes back once the user comes back to the program;
        // shown again now, it would take the keyboard and bring the main window back.
        if (LeftInTheBackground()) {
            auto* back = new QObject(guarded);
            QObject::connect(qApp, &QGuiApplication::applicationStateChanged, back,
                             [back, guarded](Qt::ApplicationState state) {
                                 if (state != Qt::ApplicationActive) return;
                                 back->deleteLater();
                                 KeepModalWindowShown(guarded);
                             });
            return;
        }
        ShowNotMinimised(guarded);
        guarded->raise();
        guarded->activateWindow();
    });
}

} // namespace orvex
