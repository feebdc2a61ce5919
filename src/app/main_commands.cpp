#include "app/main_commands.h"

#include "analysis/analysis_hooks.h"
#include "analysis/analysis_log.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "results/vehicle_report.h"
#include "store/form_helpers.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/saved_applications.h"
#include "store/security.h"
#include "store/settings.h"
#include "store/working_copy.h"

#include <filesystem>

namespace orvex {

bool EditCheck()
{
    if (gEditPrivilege) return true;
    ShowNotAuthorisedMessage();
    return false;
}

bool EmptyJobCheck()
{
    if (gJobID.CompanyName.empty() && gJobID.RouteDescription.empty() && gJobID.KVVDescription.empty()) return true;
    MsgBox(std::string("Cannot create/edit links with a KV job active!  You must clear it first.") + vbCrLf +
               "(Click <Begin New Application> in the Job ID tab)",
           vbOKOnly);
    return false;
}

bool OverwritePromptWaits()
{
    if (!KVAExistsPrompt().Open()) return false;
    MsgBox(kOverwritePromptWaitsMessage, vbOKOnly + vbExclamation);
    KVAExistsPrompt().Raise();
    return true;
}

namespace {

// Yes to the save question: the form read and saved. A number saved already opens the
// overwrite prompt; its answer is awaited, and only a job then saved lets the command go on
// (Cancel leaves the job as it is).
bool SaveAsAnswered()
{
    if (JobEntryForm().RefusesSaveOfDamagedNumber()) return false;
    JobEntryForm().ReadFromDisplay();
    if (SaveApplication()) return true;
    KVAExistsPrompt().WaitUntilAnswered();
    return gApplicationSaved;
}

} // namespace

bool ClearingQuestion()
{
    if (gRouteHeader.NumLinks <= 0) return true;
    if (OverwritePromptWaits()) return false;
    if (MsgBox("Warning! The current KV Application data will be cleared. Do you want to continue?", vbYesNo) != vbYes)
        return false;
    // The job is cleared for work on the route or link database, not for an application:
    // the refresh of the new job asks for no KV number and company.
    const bool pending = gNewApplicationPending;
    gNewApplicationPending = true;
    BeginNewApplication();
    gNewApplicationPending = pending;
    EndResults();
    return true;
}

bool BeginAnalysisAllowed()
{
    if (gRouteHeader.NumLinks <= 0 || gCurrentKVV.NumberOfAxles <= 0) {
        MsgBox("WARNING!  Essential Route or Vehicle data is either missing or incorrect.", vbOKOnly);
        return false;
    }
    gApplicationSaved = false;
    return true;
}

namespace {

void OpenLog(const std::string& failure)
{
    std::filesystem::path log;
    try {
        log = FileIn(gDefaults.TempDir, kLogFile, "TempDir");
    } catch (const std::exception&) {
        log.clear(); // no temporary-files folder: no log
    }
    if (log.empty() || !std::filesystem::is_regular_file(log)) {
        MsgBox(failure, vbOKOnly);
        return;
    }
    // An editor that does not start is named, with the log's path, after the usual words.
    OpenWithProgram(gDefaults.ReportEditor, log.string(), failure);
}

} // namespace

// The log is shown only as the log of the job as it now stands.
void EditLogFile()
{
    if (LogOfCurrentJobCheck()) OpenLog("Report Editor not specified or no Log.dat file.");
}

void PrintLogFile()
{
    if (LogOfCurrentJobCheck()) OpenLog("Report Editor may not be properly specified or the Log file may not exist");
}

bool ClosingAsksToSave() { return !gApplicationSaved && (!Trim(gJobID.CompanyName).empty() || gJobFormEdited); }

bool SaveBeforeReplacing()
{
    if (OverwritePromptWaits()) return false;
    // A cell left open is an edit of the job too: committed before the question, it asks it.
    if (!JobEntryForm().CommitOpenEdits()) return false;
    if (!gJobFormEdited || gApplicationSaved) return true;
    if (MsgBox(kSaveFirstQuestion, vbYesNo) != vbYes) return true;
    return SaveAsAnswered();
}

bool StandardRouteClearingQuestion()
{
    if (gRouteHeader.NumLinks > 0) return ClearingQuestion();
    return SaveBeforeReplacing();
}

bool NewKVJobStart()
{
    if (OverwritePromptWaits()) return false;
    // A cell left open is an edit of the job too: committed before the question, it asks it.
    if (!JobEntryForm().CommitOpenEdits()) return false;
    if (ClosingAsksToSave() && MsgBox(kSaveFirstQuestion, vbYesNo) == vbYes && !SaveAsAnswered()) return false;
    gApplicationSaved = false;
    gStdRouteMode = false;
    // A new job ends the editing of a standard route too, as a new application does.
    gEditStdRouteMode = false;
    gPlanFromRoute = false;
    return true;
}

void NewKVJobFinish()
{
    EndResults();
    BeginNewApplication();
}

void PrintVehicleData()
{
    if (!gCurrentKVV.Number.empty()) PrintReportVehicle();
}

void BackupData() { SaveJobToTempFiles(true); }

void RecoverData()
{
    if (!SaveBeforeReplacing()) return;
    gApplicationSaved = false;
    LoadJobFromTempFiles();
    LoadRatioPanel().JobReplaced();
    LeaveStandardRouteModes();
    JobEntryForm().UpdateDisplay();
    gJobFormEdited = false;
}

} // namespace orvex
