// What the load-ratio studies ask of a window they cannot include: the progress window of
// a long study, with a line of text over a bar. Its calls do nothing by default; the
// form implements it and registers itself while it exists.
#pragma once

#include <string>

namespace orvex {

class LoadRatioProgressHooks {
public:
    virtual ~LoadRatioProgressHooks() = default;
    // Shown without waiting, over every other window of the program (which take no input
    // while it is up), its bar running from 0 to `steps`.
    virtual void Show(int /*steps*/) {}
    // The text and the steps done (with the share done of the step under way), painted at
    // once.
    virtual void SetProgress(const std::string& /*text*/, double /*done*/) {}
    virtual void Hide() {}
};

// The registered form, or the do-nothing default.
LoadRatioProgressHooks& LoadRatioProgress();
// Registration (not owned); nullptr goes back to the default.
void RegisterLoadRatioProgress(LoadRatioProgressHooks* form);

} // namespace orvex
