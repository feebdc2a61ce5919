// The prompt "The database contains a vehicle with the same number": save the job's
// vehicle under a new number, overwrite the stored vehicle, or cancel. Modal.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvex {

class frmKVVExists : public QDialog {
    Q_OBJECT
public:
    explicit frmKVVExists(QWidget* parent = nullptr);

    QLabel* lblWarning;
    QLineEdit* txtNewKVnumb;
    QPushButton* cmdContinue;
    QPushButton* cmdCancel;

public slots:
    void cmdContinue_Click();
    void cmdCancel_Click();

private:
    std::string stored_; // the number that counts as the stored vehicle's
};

// Shows the prompt modally for gCurrentKVV, centred on the screen: what the job form's
// Save Vehicle to Database does when the number is taken.
int ShowKVVExistsPrompt(QWidget* parent);

} // namespace orvex
