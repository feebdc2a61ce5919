// The prompt "Restriction encountered" of a run that stops at restrictions: the
// restriction found, "Continue" and "Quit Analysis". Centred, no close button; Escape
// does not answer it (a press stops the run at the next structure instead).
#pragma once

#include "analysis/analysis_hooks.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace orvex {

class frmRestriction : public QDialog {
    Q_OBJECT
public:
    explicit frmRestriction(QWidget* owner);

    QLabel* lblText = nullptr;
    QPushButton* cmdContinue = nullptr;
    QPushButton* cmdQuit = nullptr;
    bool Result = false; // True after "Quit Analysis"

public slots:
    void cmdContinue_Click();
    void cmdQuit_Click();
    // Escape and the window's close do not answer the prompt.
    void reject() override {}
};

// The prompt as the engine reaches it: loaded for one question and unloaded after it,
// the window made afresh each time and owned by the progress window.
class RestrictionPromptForm : public RestrictionPromptHooks {
public:
    explicit RestrictionPromptForm(QWidget* owner) : owner_(owner) {}
    ~RestrictionPromptForm() override;
    void Load() override;
    void SetText(const std::string& text) override;
    int ShowModal() override;
    void Unload() override;

    frmRestriction* Form() const { return form_; }

private:
    QWidget* owner_;
    frmRestriction* form_ = nullptr;
};

} // namespace orvex
