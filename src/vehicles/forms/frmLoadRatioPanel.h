// The load-ratio panel "Calculate Load Ratios for the current KV vehicle". What it does
// lives in LoadRatioPanelModel (vehicles/load_ratio_panel.h); the panel shows it, hands
// clicks on and opens its pickers and dialogs (one file pair each, frmLoadRatio*.h).
#pragma once

#include "store/form_hooks.h"
#include "vehicles/load_ratio_panel.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace orvex {

class frmLoadRatioContBeamOpts;
class LoadRatioProgressWindow;

class frmLoadRatioPanel : public QWidget, public LoadRatioPanelHooks {
    Q_OBJECT
public:
    explicit frmLoadRatioPanel(QWidget* owner = nullptr);
    ~frmLoadRatioPanel() override;

    LoadRatioPanelModel model;

    QListWidget* lstStandardVehicles = nullptr;
    QListWidget* lstStandardEnvelopes = nullptr;
    QPushButton* cmdAddStdVehicle = nullptr;
    QPushButton* cmdAddStdVehEnvelope = nullptr;
    QCheckBox* chkUseReducedWidth = nullptr;
    QCheckBox* chkIncludeDLAfactors = nullptr;
    QPushButton* cmdSetDLAfactors = nullptr;
    QCheckBox* chkIncludeDLeffects = nullptr;
    QCheckBox* chkUseTwoKVvehicles = nullptr;
    QCheckBox* chkUseVehReductFactor = nullptr;
    QLineEdit* txtVehReductionFactor = nullptr;
    QLabel* txtVehReductFactorLabel = nullptr;
    QLineEdit* txtHeadway = nullptr;
    QLabel* lblHeadwayLabel = nullptr;
    QRadioButton* optStandardRange = nullptr;
    QRadioButton* optSpanRange = nullptr;
    QRadioButton* optSingleSpan = nullptr;
    QGroupBox* fraStandardSpans = nullptr;
    QGroupBox* fraSpanRange = nullptr;
    QGroupBox* fraSingleSpan = nullptr;
    QPlainTextEdit* txtStndSpanLengths = nullptr;
    QPushButton* cmdSaveAsDefaults = nullptr;
    QLineEdit* txtFirstSpan = nullptr;
    QLineEdit* txtLastSpan = nullptr;
    QLineEdit* txtSpanIncrement = nullptr;
    QLineEdit* txtSingleSpan = nullptr;
    QCheckBox* chkAnalyseContBridge = nullptr;
    QPushButton* cmdContBeamAnalysisOpts = nullptr;
    QCheckBox* chk2ndVehSameAs1 = nullptr;
    QPushButton* cmdGet2ndVehicle = nullptr;
    QLabel* lblSecondVehTitle = nullptr;
    QPushButton* cmdBeginAnalysis = nullptr;
    QPushButton* cmdInterpolate = nullptr;
    QPushButton* cmdDisplayReport = nullptr;
    QPushButton* cmdExportToExcel = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdHelp = nullptr;

    // The model's state into the controls, and the controls' entries into the model.
    void ShowModel();
    void ReadControls();

    // LoadRatioPanelHooks
    bool AwaitsSecondVehicle() override { return model.mAwaitingSecondVehicle; }
    void TakeSecondVehicle(const KVVehicle& picked) override;
    void SecondVehicleListClosed() override { model.SecondVehicleListClosed(); }
    void JobVehicleShown() override;
    // A new or another job: the panel closes, as its Close does, so nothing of the job
    // before (its study, its pages) is offered with the new one.
    void JobReplaced() override { cmdClose_Click(); }

    // The continuous-options dialog while it exists (hidden after its OK).
    frmLoadRatioContBeamOpts* contOptionsDialog = nullptr;
    // The progress window of a long study (hidden between studies).
    LoadRatioProgressWindow* progressWindow = nullptr;

public slots:
    void cmdBeginAnalysis_Click();
    void cmdInterpolate_Click();
    void cmdDisplayReport_Click();
    void cmdExportToExcel_Click();
    void cmdClose_Click();
    void cmdGet2ndVehicle_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowSpanFrames();
    // After a study: the panel and `control` have the keyboard again.
    void TakeKeyboardBack(const QPointer<QWidget>& control);
    bool showing_ = false;
    bool closing_ = false;
};

// Shows the panel (one a program), beside the job entry form.
frmLoadRatioPanel* ShowLoadRatioPanel(QWidget* owner = nullptr);
// The job entry form's "Load Ratios": its fields into the job records, then the panel.
frmLoadRatioPanel* OpenLoadRatioPanel(QWidget* owner = nullptr);

} // namespace orvex
