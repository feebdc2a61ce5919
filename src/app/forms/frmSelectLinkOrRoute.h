// "Insert a Link or Route": Insert Section's chooser. Its answer goes into gInsertChoice
// (1 a standard route, 2 a link, 0 cancelled).
#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace orvex {

class frmSelectLinkOrRoute : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectLinkOrRoute(QWidget* owner = nullptr);
    QRadioButton* optStandardRoute = nullptr;
    QRadioButton* optLink = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void reject() override; // Escape: as Cancel
};

// Shows the chooser modal (through ShowModal) and returns gInsertChoice.
int ChooseLinkOrRoute(QWidget* owner);

} // namespace orvex
