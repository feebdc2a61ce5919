// What the forms engine gave a dialog by its properties and Qt does not: a window
// without control box, a background colour, buttons that Enter does not press.
#pragma once

#include <QColor>
#include <QDialog>

#include <functional>

namespace orvex {

// A dialog without control box: no close button in its title bar, and Escape does not
// close it (a plain QDialog rejects on Escape). It closes only through its own buttons;
// a close that comes from the window manager runs CloseBox(), the dialog's Cancel.
class NoControlBoxDialog : public QDialog {
    Q_OBJECT
public:
    explicit NoControlBoxDialog(QWidget* owner = nullptr);

public slots:
    // Escape (and anything else that would reject the dialog) does nothing.
    void reject() override {}

protected:
    virtual void CloseBox() = 0;
    void closeEvent(QCloseEvent* event) override;
};

// Escape anywhere in `window` runs `act` (a window's Cancel, or closing a window whose
// only other way out is the close box a window manager may not draw).
void OnEscape(QWidget* window, std::function<void()> act);

// Fills the window's background with `colour`.
void SetBackColor(QWidget* form, const QColor& colour);

// No push button of `form` is a default button, so Enter in a text box presses none (a
// QDialog otherwise makes its first such button the default).
void NoDefaultButtons(QWidget* form);

// The size a window laid out by its layout takes: its designed size, or more where its
// texts need more at the platform's font (wider for a line that does not wrap, taller for
// wrapped text), so that every caption shows whole.
QSize SizeForTexts(QWidget* form, QSize designed);

// The forms engine's palette colours the forms are named by.
inline const QColor kLightYellow{255, 255, 192};
inline const QColor kLightBlue{192, 192, 255};
inline const QColor kPaleOrange{255, 224, 192};
inline const QColor kTeal{0, 128, 128};

} // namespace orvex
