// What the load-ratio panel (frmLoadRatioPanel) does, without its widgets: the entries
// and states of its controls, loading them from "LoadRatio Settings.txt" or the
// libraries, the checks before a study, the second Kavari vehicle (the panel's own, never
// put into the job), the study itself, its reports and export, the ad-hoc span, and Close.
//
// The form shows this record and hands clicks to it; every box goes through MsgBox.
#pragma once

#include "store/job.h"
#include "vehicles/load_ratio.h"
#include "vehicles/load_ratio_files.h"
#include "vehicles/load_ratio_reports.h"

#include <optional>
#include <string>
#include <vector>

namespace orvex {

inline constexpr const char* kSecondVehiclePrompt = "<< Click to browse for 2nd KV vehicle";

// The continuous-options dialog (frmLoadRatioContBeamOpts) as its boxes stand: it is
// made with these values whenever it is read while it does not exist.
struct ContBeamOptions {
    std::string startAxleText = "1";   // txtStartAxleNumb
    std::string tandemText = "0";      // txtTandemAxleSpacing
    std::string incrementsText = "20"; // txtVehMovementInc
    bool autoHeadway = false;          // chkAutoCalcHeadway
    bool operator==(const ContBeamOptions&) const = default;
};
// The dialog's OK checks, in order, for a Kavari vehicle of `axleCount` axles: the box
// text of the first failure, or "".
std::string ContBeamOptionsProblem(const ContBeamOptions& options, int axleCount);

class LoadRatioPanelModel {
public:
    // ---- What the controls show --------------------------------------------------------
    std::string caption = "Calculate Load Ratios for the current KV vehicle";
    std::vector<std::string> vehicles;  // lstStandardVehicles, kept in list order
    std::vector<std::string> envelopes; // lstStandardEnvelopes
    bool useReducedLoads = true;        // chkUseReducedWidth
    bool includeDLA = false;            // chkIncludeDLAfactors (enables cmdSetDLAfactors)
    bool includeDeadLoad = false;       // chkIncludeDLeffects
    bool useVehFactor = false;          // chkUseVehReductFactor (enables the factor box)
    std::string vehFactorText = "1.0";  // txtVehReductionFactor
    bool useTwoVehicles = false;        // chkUseTwoKVvehicles (enables the headway box)
    std::string headwayText = "17";     // txtHeadway
    bool secondSameVisible = false;     // chk2ndVehSameAs1, ticked whenever shown
    bool secondVehicleVisible = false;  // cmdGet2ndVehicle and lblSecondVehTitle
    std::string secondVehicleTitle = kSecondVehiclePrompt;
    int spanOption = 1;                                     // optStandardRange 1, optSpanRange 2, optSingleSpan 3
    std::string standardSpanText;                           // txtStndSpanLengths
    std::string firstSpanText, lastSpanText, incrementText; // the range boxes
    std::string singleSpanText;                             // txtSingleSpan
    bool reportsEnabled = false;                            // cmdDisplayReport and cmdExportToExcel
    bool continuous = false;                                // chkAnalyseContBridge (enables "Analysis Options...",
                                                            // disables "Ad-Hoc Results")
    std::optional<ContBeamOptions> contOptions;             // the continuous-options dialog, while it exists

    // ---- The panel's own variables -----------------------------------------------------
    int mSpanMode = 0;
    double mFirstSpan = 0, mLastSpan = 0, mSpanIncrement = 0;
    bool mSecondSameAsFirst = false;
    KVVehicle mSecondVehicle;
    // "Get Second Vehicle" opened the Kavari vehicle list and it has not answered yet.
    bool mAwaitingSecondVehicle = false;
    bool mAnalysed = false;
    bool mExported = false;

    // Form load: the caption, the lists and spans of the settings file, or the starred
    // design vehicles and default envelopes when there is none, and the standard spans.
    void Load();
    // The caption names the job's vehicle as the job now holds it.
    void NameJobVehicle();

    // Option and check box handlers.
    void SetUseTwoVehicles(bool ticked);
    void UntickSecondSameAsFirst();
    // "Analyse a 2 span continuous bridge": the lists of the two-span study, or back to the
    // saved lists.
    void SetContinuous(bool ticked);
    // The continuous-options dialog, made with its first values when it does not exist.
    ContBeamOptions& ContOptions();

    // "Get Second Vehicle": shows the Kavari vehicle list, whose OK hands its pick to the
    // panel (TakeSecondVehicle) and leaves the job's vehicle as it is. Until then the second
    // vehicle named before stays.
    void GetSecondVehicle();
    // The list's OK while the panel awaits it: the second vehicle and its name.
    void TakeSecondVehicle(const KVVehicle& picked);
    // The list closed without a pick (Cancel): the second vehicle stays as it was.
    void SecondVehicleListClosed() { mAwaitingSecondVehicle = false; }

    // "Analyse": the checks and the study of the job's vehicle with the second vehicle the
    // panel names. Returns the study's result, or nothing when a check or a box stopped it.
    std::optional<SimpleStudyResult> Analyse();
    // The study's input as the controls and variables stand (after Analyse's reading).
    SimpleStudyInput StudyInput() const;

    // "Ad-Hoc Results" dialog's "Calculate Ratios" on the text of its span box: the
    // dialog's display, or nothing (a box said why, or the study stopped).
    std::optional<AdHocDisplay> CalculateAdHocRatios(const std::string& spanText);

    // "Display Reports" and "Export to EXCEL": nothing while they are off.
    void DisplayReports() const;
    void ExportToExcel();

    // "Close": the settings written after a study, the result files deleted. The form
    // unloads itself afterwards.
    void Close();

    // The settings "Close" writes.
    LoadRatioPanelSettings SettingsToSave() const;

private:
    // Analyse after the spreadsheet question: the checks and the study.
    std::optional<SimpleStudyResult> CheckAndRunStudy();
    // A study ended by a box: "Display Reports" and "Export to EXCEL" off and the earlier
    // study's pages, results file and workbook removed, so none of its figures is offered.
    void WithdrawResults();
};

} // namespace orvex
