// The results window "Analysis Results": a child window of the main window with three
// tabs. "Review Analysis" steps through the restricted results of the last analysis and
// overrides a structure's restriction; "Reports" opens the reports; " Detailed Results"
// lists the envelope files of continuous structures. It owns the result lists while it
// is loaded: unloading it discards them, with every override.
#pragma once

#include "results/forms/frmChangeRestriction.h"
#include "results/review_display.h"
#include "results/section_results.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace orvex {

class CapacityGraphicBox;

class frmSectionResults : public QWidget {
    Q_OBJECT
public:
    explicit frmSectionResults(QWidget* parent = nullptr);
    ~frmSectionResults() override;

    // ---- Public operations ------------------------------------------------------------
    // Reads the log of the current job and shows the first result.
    void ShowLastLog();
    // Reads "Log.dat" into the lists (silently); refreshes the caption, the notes, the
    // check boxes and the envelope lists for the job now current.
    void LoadLogFile();
    // Shows the restricted result at the current index, or says there is none.
    void DisplayResults();
    // Overrides the restriction of the structure visit on show, then shows it again; or,
    // where the result on show takes no change, says why in a box. False when refused.
    bool ChangeRestriction(int16_t code);
    void PrintRawMoment(const std::string& fileName);
    void PrintFactoredMoment(const std::string& fileName);
    void PrintSummaryReport();
    void PrintReportAllBridges(bool restrictedOnly);
    // SSTabMain.Tab.
    void SetTab(int tab);
    int Tab() const;

    SectionResults& Results() { return mResults; }
    frmChangeRestriction* ChangeRestrictionDialog() const { return mChangeDialog; }
    // What Cancel does: unloads the window (set by whoever loaded it).
    std::function<void()> unload;

    // ---- Controls -----------------------------------------------------------------------
    QTabWidget* SSTabMain = nullptr;
    QLabel* lblLogWarning = nullptr;
    // Tab 0.
    QGroupBox* frmlinkdetails = nullptr;
    QLabel *lblSN = nullptr, *lblSName = nullptr, *lblDY = nullptr, *lblDS = nullptr, *lblTOS = nullptr,
           *lblTOG = nullptr, *lblNOS = nullptr, *lblSL = nullptr, *lblGS = nullptr, *lblSnote = nullptr;
    QTextEdit* rtbComments = nullptr;
    QGroupBox* frmGirderSectionCapacities = nullptr;
    QLabel *lblGSCHead = nullptr, *lblMC = nullptr, *lblMC5 = nullptr, *lblFactor = nullptr;
    QGroupBox* frmVehicleEffects = nullptr;
    QLabel *lblM1 = nullptr, *lblM2 = nullptr, *lblM3 = nullptr, *lblULSfactor = nullptr;
    CapacityGraphicBox* Graphic = nullptr;
    QLabel *lblRecRestriction = nullptr, *lblRecomendedRestriction = nullptr, *lblRestriction = nullptr;
    QLabel *lblSS = nullptr, *lblPreviousNextSection = nullptr;
    QPushButton *cmdBACKSECTION = nullptr, *cmdForwardSection = nullptr, *cmdChangeRestriction = nullptr;
    QPushButton *cmdGoToFirstRestriction = nullptr, *cmdPREVIOUS = nullptr, *cmdNEXT = nullptr,
                *cmdGoToLastRestriction = nullptr;
    QPushButton *cmdViewMVEnvelopes = nullptr, *cmdReviewCancel = nullptr, *cmdReviewOk = nullptr;
    // Tab 1.
    QPushButton *cmdEditMinute = nullptr, *cmdEditLog = nullptr, *cmdViewExtraPlanData = nullptr,
                *cmdViewExtraPlanLog = nullptr;
    QPushButton *cmdPrintRestrictedBridges = nullptr, *cmdPrintAllBridges = nullptr, *cmdPrintVehicleDetails = nullptr,
                *cmdPrintRouteDetails = nullptr;
    QCheckBox *chkShowNotesOnReport = nullptr, *chkIncludeComments = nullptr, *chkIncludeTotalNumPlans = nullptr;
    QPushButton *cmdSaveApplication = nullptr, *cmdReportsHelp = nullptr, *cmdCancelReports = nullptr;
    // Tab 2.
    QListWidget *flbRawValues = nullptr, *flbFactoredValues = nullptr;
    QPushButton *cmdRaw = nullptr, *cmdVFactored = nullptr;
    QLabel *lblReverseDirNote1 = nullptr, *lblReverseDirNote2 = nullptr;
    QPushButton *cmdDetailedResultsHelp = nullptr, *cmdCancelDetailedReport = nullptr;

public slots:
    void SSTabMain_Click();
    void cmdGoToFirstRestriction_Click();
    void cmdPREVIOUS_Click();
    void cmdNEXT_Click();
    void cmdGoToLastRestriction_Click();
    void cmdBACKSECTION_Click();
    void cmdForwardSection_Click();
    void cmdChangeRestriction_Click();
    void cmdViewMVEnvelopes_Click();
    void cmdEditMinute_Click();
    void cmdEditLog_Click();
    void cmdViewExtraPlanData_Click();
    void cmdViewExtraPlanLog_Click();
    void cmdPrintRestrictedBridges_Click();
    void cmdPrintAllBridges_Click();
    void cmdPrintVehicleDetails_Click();
    void cmdPrintRouteDetails_Click();
    void cmdSaveApplication_Click();
    void cmdRaw_Click();
    void cmdVFactored_Click();
    void Help_Click();
    void Cancel_Click();
    void chkIncludeComments_Click();
    void chkIncludeTotalNumPlans_Click();

private:
    QWidget* BuildReviewTab();
    QWidget* BuildReportsTab();
    QWidget* BuildDetailedTab();
    void Form_Load();
    // Caption, reverse-direction notes, check boxes and file lists for the current job.
    void ShowJob();
    void RefreshFileLists();
    void ShowLogWarning();
    // The warning of a log not read whole, once after each read; true when it was shown.
    bool WarnOnceAboutTheLog();
    void Apply(const ReviewView& view);
    void UpdateNavigationButtons();
    void Navigate(SectionResults::Step step);

    SectionResults mResults;
    bool mLogWarningPending = false;
    std::map<std::string, QWidget*> mControls;
    QPointer<frmChangeRestriction> mChangeDialog;
};

} // namespace orvex
