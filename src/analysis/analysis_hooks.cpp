/*
 * Holds one file-local slot for each form the analysis engine drives; registration fills a slot,
 * and the accessors read it again on every call.
 */
#include "analysis/analysis_hooks.h"

#include "platform/hooks_slot.h"

namespace orvex {

namespace {
HooksSlot<ProgressViewHooks> gProgressView;
HooksSlot<RestrictionPromptHooks> gRestrictionPrompt;
HooksSlot<ResultsWindowHooks> gResultsWindow;
} // namespace

ProgressViewHooks& ProgressView() { return gProgressView.Get(); }
RestrictionPromptHooks& RestrictionPrompt() { return gRestrictionPrompt.Get(); }
ResultsWindowHooks& ResultsWindow() { return gResultsWindow.Get(); }

void HandResultsToWindow()
{
    // Fetched once for the whole sequence, so the form registered now must stay alive until the
    // last call.
    ResultsWindowHooks& results = ResultsWindow();
    // The log comes first, because DisplayResults shows a result from the lists it fills.
    results.LoadLogFile();
    results.SetTab(0);
    results.Show();
    results.DisplayResults();
    results.ZOrder();
    results.Refresh();
    results.DisplayResults();
}

void RegisterProgressView(ProgressViewHooks* form) { gProgressView.Register(form); }
void RegisterRestrictionPrompt(RestrictionPromptHooks* form) { gRestrictionPrompt.Register(form); }
void RegisterResultsWindow(ResultsWindowHooks* form) { gResultsWindow.Register(form); }

} // namespace orvex
