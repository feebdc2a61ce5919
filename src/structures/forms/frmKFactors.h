// "K-Factors": the K-factor of each span group of the structure on show, edited in a grid.
// A modeless tool window; OK stores the factors and closes it, the close box drops them.
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace orvex {

class FlexGrid;

class frmKFactors : public QWidget {
    Q_OBJECT
public:
    explicit frmKFactors(QWidget* parent = nullptr);

    // Opens the window centred on the screen (brings it in front when it is open).
    static frmKFactors* Open();

    FlexGrid* grdK = nullptr;
    QLineEdit* txt = nullptr;
    QPushButton *cmdHelp = nullptr, *cmdOK = nullptr;

private:
    void cmdOK_Click();
};

} // namespace orvex
