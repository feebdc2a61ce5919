#include "analysis/analysis_hooks.h"

namespace orvex {

namespace {
template <class Hooks>
struct FormSlot {
    Hooks fallback;
    Hooks* registered = nullptr;
    Hooks& Get() { return registered ? *registered : fallback; }
};

FormSlot<ProgressViewHooks> gProgressView;
FormSlot<RestrictionPromptHooks> gRestrictionPrompt;
FormSlot<ResultsWindowHooks> gResultsWindow;
} // namespace

ProgressViewHooks& ProgressView() { return gProgressView.Get(); }
RestrictionPromptHooks& RestrictionPrompt() { return gRestrictionPrompt.Get(); }
ResultsWindowHooks& ResultsWindow() { return gResultsWindow.Get(); }

void HandResultsToWindow()
{
    ResultsWindowHooks& results = ResultsWindow();
    results.LoadLogFile();
    results.SetTab(0);
    results.Show();
    results.DisplayResults();
    results.ZOrder();
    results.Refresh();
    results.DisplayResults();
}

void RegisterProgressView(ProgressViewHooks* form) { gProgressView.registered = form; }
void RegisterRestrictionPrompt(RestrictionPromptHooks* form) { gRestrictionPrompt.registered = form; }
void RegisterResultsWindow(ResultsWindowHooks* form) { gResultsWindow.registered = form; }

} // namespace orvex
