// "Design Envelope Details".
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace orvex {

class frmLoadRatioEnvList;

// Opened by the envelope list's add button, as a child of that list.
class frmLoadRatioEnvName : public QWidget {
    Q_OBJECT
public:
    explicit frmLoadRatioEnvName(frmLoadRatioEnvList* list);
    QLineEdit* txtFileName = nullptr;
    QLineEdit* txtDescription = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;
public slots:
    void cmdOK_Click();

private:
    // The parent window, so it outlives this one.
    frmLoadRatioEnvList* list_;
};

} // namespace orvex
