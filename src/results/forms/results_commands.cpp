#include "results/forms/results_commands.h"

#include "platform/qt/main_shell.h"
#include "store/form_hooks.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "results/forms/frmSectionResults.h"
#include "results/forms/frmSummaryReportProforma.h"
#include "results/forms/results_window_host.h"
#include "results/results_window.h"
#include "store/job.h"
#include "store/working_copy.h"

#include <QTabWidget>

namespace orvex {

namespace {

void Show(ResultsWindowHost& host)
{
    host.Show();
    host.ZOrder();
}

// A tab of the results window that a command turns to comes in front with the window, where
// the user sees it (the job form or a window kept above may stand over it).
void ShowTab(ResultsWindowHost& host, int tab)
{
    host.SetTab(tab);
    if (host.Visible()) host.ZOrder();
}

} // namespace

void EditMinuteCommand()
{
    if (!ReloadLastJobWithItsLog()) return;
    ResultsWindowHost& host = ResultsHost();
    host.SetTab(1);
    host.Show();
    host.Window()->ShowLastLog();
    host.ZOrder();
}

void ReviewRestrictionsCommand()
{
    if (!ReloadLastJobWithItsLog()) return;
    ResultsWindowHost& host = ResultsHost();
    host.LoadLogFile();
    host.SetTab(0);
    host.Show();
    host.DisplayResults();
    host.ZOrder();
}

void ViewEditPrintMinuteCommand()
{
    if (Trim(gJobID.CompanyName).empty()) {
        MsgBox("Incomplete data - you must enter a Company Name!", vbOKOnly);
        return;
    }
    if (!ResultsCheck()) return;
    ResultsHost().Window()->PrintSummaryReport();
}

void PrintMinuteCommand()
{
    if (!ResultsCheck()) return;
    ResultsHost().Window()->PrintSummaryReport();
}

void BridgeListCommand(bool restrictedOnly)
{
    if (!ResultsCheck()) return;
    ResultsHost().Window()->PrintReportAllBridges(restrictedOnly);
}

void PrintAllBridgesCommand()
{
    if (gJobID.CompanyName.empty() || !ResultsShownForCurrentJob()) {
        EndResultsOfChangedJob();
        MsgBox(kNoResultsMessage, vbOKOnly);
        return;
    }
    // Only from the job entry form's Analysis Options tab; without the form, never.
    if (JobEntryForm().CurrentTab() != 3) return;
    ResultsHost().Window()->PrintReportAllBridges(false);
}

void EnvelopesTabCommand()
{
    if (!ResultsCheck() || !EnvelopesOfCurrentJobCheck()) return;
    ShowTab(ResultsHost(), 2);
}

void PrintEnvelopesCommand()
{
    ResultsWindowHost& host = ResultsHost();
    if (!ResultsShownForCurrentJob()) {
        EndResultsOfChangedJob();
        if (!ReloadLastJobWithItsLog()) return;
        host.Window()->ShowLastLog();
        Show(host);
    }
    if (!EnvelopesOfCurrentJobCheck()) return;
    ShowTab(host, 2);
}

void ReportsTabButton() { ShowTab(ResultsHost(), 1); }

void SummaryHeadingsCommand() { RunSummaryReportProforma(ShellOwner()); }

} // namespace orvex
