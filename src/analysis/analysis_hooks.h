// What the analysis engine asks of the forms it cannot include: its own progress window,
// the restriction prompt frmRestriction and the results window frmSectionResults. Each
// is a small interface whose methods do nothing by default; the form implements it and
// registers itself when it loads (nullptr when it goes). The main window's state is
// reached through MainWindow() of store/form_hooks.h.
//
// Controls are named as the forms name them ("lblLinkName", "picResult"), so a form
// can find the widget by its object name.
#pragma once

#include "platform/ui.h" // MousePointer

#include <string>

namespace orvex {

// ---- The progress window of a run (the form Result) ------------------------------------
class ProgressViewHooks {
public:
    virtual ~ProgressViewHooks() = default;
    // Moves the window to the middle of the screen (CentreForm).
    virtual void CentreForm() {}
    virtual void Show() {} // modeless
    virtual void Hide() {}
    virtual void Unload() {}
    virtual void Refresh() {}
    virtual void ZOrder() {} // brings the window to the front
    virtual void SetCaption(const std::string& /*text*/) {}
    // The caption of a label or frame: "lblLinkName", "frameResults", "lblSpanGroup", ...
    virtual void SetLabel(const std::string& /*control*/, const std::string& /*text*/) {}
    // Redraws the route diagram into picResult from item `firstItem`, with the job entry
    // form's scroll bar scrpic.
    virtual void DrawRoute(int /*firstItem*/) {}
    // The program's mouse pointer (Screen.MousePointer).
    virtual void SetMousePointer(MousePointer /*pointer*/) {}
};

// ---- The restriction prompt (frmRestriction) --------------------------------------------
// A modal dialog "Restriction encountered" with the restriction text and the buttons
// "Continue" and "Quit Analysis". It hands its answer back through `Result`.
class RestrictionPromptHooks {
public:
    virtual ~RestrictionPromptHooks() = default;
    // Loading: the default mouse pointer, Result False.
    virtual void Load() { Result = false; }
    // The restriction text (lblText).
    virtual void SetText(const std::string& text) { lblText = text; }
    // Shows the prompt and waits; the engine calls it through ShowModal("frmRestriction").
    virtual int ShowModal() { return 0; }
    virtual void Unload() {}

    bool Result = false; // True after "Quit Analysis"
    std::string lblText;
};

// ---- The results window (frmSectionResults) ---------------------------------------------
class ResultsWindowHooks {
public:
    virtual ~ResultsWindowHooks() = default;
    // Whether the window is shown: an analysis has been shown in this run.
    virtual bool Visible() { return false; }
    // Whether the window is loaded, holding result lists (shown or not).
    virtual bool IsLoaded() { return false; }
    virtual void Hide() {}
    // Unloads the window as its Cancel does, discarding its lists; safe from the
    // window's own buttons.
    virtual void Unload() {}
    // The job (AnalysedJobText) that was current when the window last read the log;
    // empty when it is not loaded.
    virtual std::string ResultsJob() { return {}; }
    // Reads "Log.dat" of the temporary-files folder into the window's result lists.
    virtual void LoadLogFile() {}
    // Shows tab 0 to n of the window's tab control (SSTabMain.Tab).
    virtual void SetTab(int /*tab*/) {}
    virtual void Show() {} // modeless
    // Shows the current restricted result (or the no-restrictions notice).
    virtual void DisplayResults() {}
    virtual void ZOrder() {}
    virtual void Refresh() {}
};

// The registered form, or the do-nothing default.
ProgressViewHooks& ProgressView();
RestrictionPromptHooks& RestrictionPrompt();
ResultsWindowHooks& ResultsWindow();
// What a run that was not stopped does with the results window when it has finished:
// the log read, the review tab shown with its first result, brought to the front.
void HandResultsToWindow();

// Registration (not owned); nullptr goes back to the default.
void RegisterProgressView(ProgressViewHooks* form);
void RegisterRestrictionPrompt(RestrictionPromptHooks* form);
void RegisterResultsWindow(ResultsWindowHooks* form);

} // namespace orvex
