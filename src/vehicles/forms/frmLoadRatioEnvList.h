// "Standard vehicle envelopes and defaults ".
#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;

namespace orvex {

class frmLoadRatioPanel;

// What is ticked here reaches the panel's model only through OK.
class frmLoadRatioEnvList : public QWidget {
    Q_OBJECT
public:
    explicit frmLoadRatioEnvList(frmLoadRatioPanel* panel);
    QListWidget* lstStandardDesignEnvelopes = nullptr;
    QPushButton *cmdEditEnvelope = nullptr, *cmdAddEnvelope = nullptr, *cmdDelete = nullptr, *cmdSelectAll = nullptr,
                *cmdSelectNone = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;
    // Public because the envelope name window calls it once it has added an envelope.
    void ReadDesignEnvelopesFile();
public slots:
    void cmdOK_Click();
    void cmdDelete_Click();

private:
    // Not owned: the panel is this window's parent.
    frmLoadRatioPanel* panel_;
};

} // namespace orvex
