// The main window's commands that use the results window, each with its checks. The
// main window's menu items and toolbar buttons call them.
#pragma once

namespace orvex {

// Edit > Summary Report (Minute): the window on its Reports tab with the last job's log.
void EditMinuteCommand();
// Reports > Review & modify restrictions (also Edit > Restrictions, toolbar 12): the
// last job and its log reloaded, the window on its review tab.
void ReviewRestrictionsCommand();
// Reports > View, edit & print the summary report (toolbar 4): needs a company name
// and shown results.
void ViewEditPrintMinuteCommand();
// Print > Minute: needs shown results.
void PrintMinuteCommand();
// Reports > Display details for restricted bridges only / for all bridges, and Print >
// Restricted bridge list: need shown results.
void BridgeListCommand(bool restrictedOnly);
// Print > All bridges on route (also Route > View results for all bridges): needs a
// company name and shown results; writes the page only while the job entry form shows
// its Analysis Options tab.
void PrintAllBridgesCommand();
// Reports > Factored / Unfactored moment envelopes (toolbar 14): needs shown results;
// the window on its envelope tab, in front.
void EnvelopesTabCommand();
// Print > Factored moment envelopes / Unfactored M,V envelopes: the last job's results
// loaded and shown when they are not, then the envelope tab, in front.
void PrintEnvelopesCommand();
// Toolbar 13: the window's Reports tab, without showing the window; shown, it comes in front.
void ReportsTabButton();
// Options > Summary Report Headings.
void SummaryHeadingsCommand();

} // namespace orvex
