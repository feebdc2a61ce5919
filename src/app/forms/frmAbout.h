// The about box: the program's icon, title and version, and the way to the warranty and
// disclaimer. Modeless, one at a time; OK (Enter or Escape) unloads it.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace orvex {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner = nullptr);

    void Form_Load();

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QFrame* Line1 = nullptr;
    QPushButton* cmdDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;

public slots:
    void cmdDisclaimer_Click();
    void cmdOK_Click();
    // Escape and the close box press OK.
    void reject() override { cmdOK_Click(); }
};

// Help > About: loads the box and shows it, or brings the open one to the front.
frmAbout* ShowAboutBox(QWidget* owner);

} // namespace orvex
