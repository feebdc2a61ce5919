/*
 * Adapts Qt windows: how they close, what Escape does, their background, which button Enter
 * presses and how large they must be. NoControlBoxDialog routes a window manager's close to
 * CloseBox, while OnEscape hangs an event filter on the window. The remaining helpers act once, on
 * the widgets as they stand when called.
 */
#include "platform/qt/dialog_style.h"

#include <QCloseEvent>
#include <QLayout>
#include <QPushButton>
#include <QKeyEvent>

#include <algorithm>

namespace orvex {

NoControlBoxDialog::NoControlBoxDialog(QWidget* owner) : QDialog(owner)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
}

void NoControlBoxDialog::closeEvent(QCloseEvent* event)
{
    // A dialog that is already hidden closes without running CloseBox.
    if (isVisible()) CloseBox();
    // A CloseBox that keeps the dialog open keeps it open.
    if (isVisible()) event->ignore();
    else event->accept();
}

namespace {
// Escape that no control of the window took for itself reaches the window.
class EscapeWatch : public QObject {
public:
    EscapeWatch(QWidget* window, std::function<void()> act) : QObject(window), act_(std::move(act))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            act_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> act_;
};
} // namespace

// The watch is the window's child and goes with it. Qt asks the filter installed last first, so a
// second call for the same window takes Escape away from the first.
void OnEscape(QWidget* window, std::function<void()> act) { new EscapeWatch(window, std::move(act)); }

void SetBackColor(QWidget* form, const QColor& colour)
{
    form->setAutoFillBackground(true);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, colour);
    form->setPalette(palette);
}

void NoDefaultButtons(QWidget* form)
{
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

} // namespace orvex

namespace orvex {

QSize SizeForTexts(QWidget* form, QSize designed)
{
    QLayout* layout = form->layout();
    if (!layout) return designed;
    layout->activate();
    const int width = std::max(designed.width(), layout->totalMinimumSize().width());
    // Measured at the final width, since wrapped text needs fewer lines in a wider window.
    const int height =
        layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalMinimumSize().height();
    return {width, std::max(designed.height(), height)};
}

} // namespace orvex
