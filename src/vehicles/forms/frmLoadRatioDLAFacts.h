// "KV & Design Vehicle DLA Factors".
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvex {

// Keeps no state beyond its controls: the stored factors are read once, in the constructor, and go
// back only through OK.
class frmLoadRatioDLAFacts : public QDialog {
    Q_OBJECT
public:
    explicit frmLoadRatioDLAFacts(QWidget* owner);
    QRadioButton *optKVvehAustDLA = nullptr, *optKVvehUserDLA = nullptr;
    QLineEdit* txtKVvehDLA = nullptr;
    QLabel* lblKVvehDLA = nullptr;
    QRadioButton *optT44naasra = nullptr, *optT44austroads = nullptr, *optT44bothMethods = nullptr;
    QLineEdit* txtDesVehDLA = nullptr;
    QLabel* lblDesVehDLA = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;
public slots:
    void cmdOK_Click();
    // Follows the KV option buttons; the constructor also calls it once to set the first state.
    void EnableKVUserDLA();
};

} // namespace orvex
