// The override prompt: one of four restrictions for the structure visit on show. A
// modeless window of the results window: the user may go on stepping through the
// results while it is open. OK applies the choice and hides it, keeping the choice for
// the next opening (a result on show that takes no change is refused in a box, and the
// dialog stays open); Cancel and the close box remove it.
#pragma once

#include <QDialog>

#include <string>

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace orvex {

class frmSectionResults;

class frmChangeRestriction : public QDialog {
    Q_OBJECT
public:
    explicit frmChangeRestriction(frmSectionResults* results);

    // "Change restriction for structure " and the structure number.
    void SetStructure(const std::string& planNo);
    // Shows it in the middle of the results window.
    void ShowCentred();
    // Cancelled or closed: on its way out, so the next opening makes a new one.
    bool Closing() const { return closing_; }

    QRadioButton *optUnrestrictedTravel = nullptr, *opt10kph = nullptr, *opt5kph = nullptr,
                 *optProhibitTravel = nullptr;
    QButtonGroup* options = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { cmdCancel_Click(); }

private:
    frmSectionResults* results_;
    bool closing_ = false;
};

} // namespace orvex
