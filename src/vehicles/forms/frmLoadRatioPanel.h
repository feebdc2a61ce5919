// The load-ratio panel "Calculate Load Ratios for the current KV vehicle" and its
// dialogs: the vehicle picker, the envelope list and new-envelope form, the DLA factors
// dialog and the ad-hoc span dialog. What they do lives in LoadRatioPanelModel and the
// picker functions (vehicles/load_ratio_panel.h, load_ratio_pickers.h); these windows
// show it and hand clicks on.
#pragma once

#include "store/form_hooks.h"
#include "vehicles/load_ratio_panel.h"
#include "vehicles/load_ratio_pickers.h"

#include <QDialog>
#include <QWidget>

#include <vector>

class QCheckBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace orvex {

class frmLoadRatioContBeamOpts;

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
    void SetSecondVehicleTitle(const std::string& vehicleName) override;

    // The continuous-options dialog while it exists (hidden after its OK).
    frmLoadRatioContBeamOpts* contOptionsDialog = nullptr;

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
    bool showing_ = false;
    bool closing_ = false;
};

// The picker "Standard vehicles with preset defaults".
class frmLoadRatioVehList : public QWidget {
    Q_OBJECT
public:
    explicit frmLoadRatioVehList(frmLoadRatioPanel* panel);
    QListWidget* lstStandardDesignVehicles = nullptr;
    QPushButton *cmdEditVehicle = nullptr, *cmdAddVehicle = nullptr, *cmdSelectNone = nullptr, *cmdOK = nullptr,
                *cmdCancel = nullptr;
public slots:
    void cmdOK_Click();

private:
    frmLoadRatioPanel* panel_;
};

// "Standard vehicle envelopes and defaults ".
class frmLoadRatioEnvList : public QWidget {
    Q_OBJECT
public:
    explicit frmLoadRatioEnvList(frmLoadRatioPanel* panel);
    QListWidget* lstStandardDesignEnvelopes = nullptr;
    QPushButton *cmdEditEnvelope = nullptr, *cmdAddEnvelope = nullptr, *cmdDelete = nullptr, *cmdSelectAll = nullptr,
                *cmdSelectNone = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;
    void ReadDesignEnvelopesFile();
public slots:
    void cmdOK_Click();
    void cmdDelete_Click();

private:
    frmLoadRatioPanel* panel_;
};

// "Design Envelope Details".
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
    frmLoadRatioEnvList* list_;
};

// "KV & Design Vehicle DLA Factors".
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
    void EnableKVUserDLA();
};

// "Calculation of ratios for ad-hoc span lengths" (modal).
class frmLoadRatioAdhocSpans : public QDialog {
    Q_OBJECT
public:
    explicit frmLoadRatioAdhocSpans(frmLoadRatioPanel* panel);
    QLineEdit* txtSpanLength = nullptr;
    QPushButton *cmdCalculateRatios = nullptr, *cmdClose = nullptr;
    QLabel *lblKVVlabel = nullptr, *lblKVVmoment = nullptr, *lblKVVshear = nullptr, *lblLoadRatioNote = nullptr;
    std::vector<QLabel*> lblVehName, lblMomentRatio, lblShearRatio;
public slots:
    void cmdCalculateRatios_Click();
    void cmdClose_Click();

private:
    void EnsureColumns(size_t count);
    frmLoadRatioPanel* panel_;
    QGridLayout* table_ = nullptr;
};

// "Continuous Beam Analysis Options": no close button; OK hides it, Cancel destroys it.
class frmLoadRatioContBeamOpts : public QDialog {
    Q_OBJECT
public:
    explicit frmLoadRatioContBeamOpts(frmLoadRatioPanel* panel);
    QLineEdit *txtStartAxleNumb = nullptr, *txtTandemAxleSpacing = nullptr, *txtVehMovementInc = nullptr;
    QCheckBox* chkAutoCalcHeadway = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr, *cmdHelpButton = nullptr;
    ContBeamOptions Values() const;
    void Show(const ContBeamOptions& options);
public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    // It closes only through its buttons: Escape does nothing.
    void reject() override {}

private:
    frmLoadRatioPanel* panel_;
};

// Shows the panel (one a program), beside the job entry form.
frmLoadRatioPanel* ShowLoadRatioPanel(QWidget* owner = nullptr);
// The job entry form's "Load Ratios": its fields into the job records, then the panel.
frmLoadRatioPanel* OpenLoadRatioPanel(QWidget* owner = nullptr);

} // namespace orvex
