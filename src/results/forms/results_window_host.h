// The results window as the rest of the program reaches it: one object for the program's
// life, registered with the analysis engine, that loads frmSectionResults (a child of
// the main window) on any call but Hide, as the forms engine loaded a form on its first
// use. Unloading the window (its Cancel buttons) discards its lists; the next call loads
// a new one.
#pragma once

#include "analysis/analysis_hooks.h"

namespace orvex {

class frmSectionResults;

class ResultsWindowHost : public ResultsWindowHooks {
public:
    ResultsWindowHost(); // registers itself
    ~ResultsWindowHost() override;
    ResultsWindowHost(const ResultsWindowHost&) = delete;
    ResultsWindowHost& operator=(const ResultsWindowHost&) = delete;

    // The window, loaded (and placed) if it is not.
    frmSectionResults* Window();
    // The window when it is loaded, else nullptr.
    frmSectionResults* Loaded() const;

    bool Visible() override;
    bool IsLoaded() override { return Loaded() != nullptr; }
    void Hide() override;
    void Unload() override;
    std::string ResultsJob() override;
    void LoadLogFile() override;
    void SetTab(int tab) override;
    void Show() override;
    void DisplayResults() override;
    void ZOrder() override;
    void Refresh() override;
};

// The registered host (one is made and registered on first use when none is).
ResultsWindowHost& ResultsHost();

} // namespace orvex
