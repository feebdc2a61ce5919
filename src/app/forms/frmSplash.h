// The start-up window: borderless, with the program's title and version, shown while
// the settings are read; after 1.5 s (or at once on a click or a key) it hides and opens
// the main window. It stays loaded, hidden, for the rest of the run.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace orvex {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    frmSplash();

    void Form_Load();
    void Timer1_Timer();
    void Form_Click();
    void Form_KeyPress(int keyAscii);

    QLabel* lblOrvex = nullptr;
    QLabel* lblVersionNumber = nullptr;
    QLabel* imgDunmarLogo = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OpenMainWindow();
    bool opened_ = false;
};

// The program's picture (a bridge over water), for the splash and the window icon.
QPixmap ProgramLogo(int width, int height);

} // namespace orvex
