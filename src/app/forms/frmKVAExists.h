// The prompt "Application already exists in Database": save the job under another KV
// number, overwrite the stored application, or cancel. Modeless, without a close box.
#pragma once

#include <QWidget>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvex {

class KVAExistsHooks;

class frmKVAExists : public QWidget {
    Q_OBJECT
public:
    // `hooks` holds OverwriteKVapp for the program's life.
    explicit frmKVAExists(KVAExistsHooks& hooks, QWidget* parent = nullptr);

    QLabel* lblWarning;
    QLineEdit* txtLargestAppNumber;
    QLineEdit* Text1;
    QPushButton* cmdContinue;
    QPushButton* cmdCancel;

public slots:
    void cmdContinue_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    KVAExistsHooks& hooks_;
    std::string number_; // the number the prompt is for
};

} // namespace orvex
