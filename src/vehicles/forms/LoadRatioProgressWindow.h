// The progress window of a two-span load-ratio study: what the study works out now over a
// bar of the spans done, and how to stop it. While it is up no other window of the
// program takes input, so nothing the study reads changes under it; Escape reaches the
// study's poll.
#pragma once

#include "vehicles/load_ratio_hooks.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace orvex {

class LoadRatioProgressWindow : public QDialog, public LoadRatioProgressHooks {
    Q_OBJECT
public:
    // `owner`: the window it stands over (the load-ratio panel).
    explicit LoadRatioProgressWindow(QWidget* owner);
    ~LoadRatioProgressWindow() override;

    void Show(int steps) override;
    void SetProgress(const std::string& text, double done) override;
    void Hide() override;

    QLabel* lblProgress;
    QProgressBar* pbProgress;

private:
    void FitText();
    // Bar units a step: the bar moves on within a long step too.
    int unitsPerStep_ = 1;

public slots:
    // Escape belongs to the study's poll: the window stays until the study ends.
    void reject() override {}
};

} // namespace orvex
