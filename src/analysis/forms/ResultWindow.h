// The progress window of an analysis run ("Result"; the engine itself is the class
// Result of analysis/result.h): the job's vehicle and options, the link and structure
// being checked, and the route diagram with the run's progress. A plain window without
// a close button, application-modal while shown, so that nothing but Escape acts on the
// program during a run; it owns the prompt and the boxes of a run.
#pragma once

#include "analysis/analysis_hooks.h"

#include <QWidget>

#include <map>

class QGroupBox;
class QLabel;
class QScrollBar;

namespace orvex {

class PictureBox;

class ResultWindow : public QWidget, public ProgressViewHooks {
    Q_OBJECT
public:
    ResultWindow();

    // ProgressViewHooks
    void CentreForm() override;
    void Show() override;
    void Hide() override;
    // Hides the window and puts its design texts back; it stays registered.
    void Unload() override;
    // Paints the window now and lets a window just shown appear, without taking any of
    // the user's input.
    void Refresh() override;
    void ZOrder() override;
    void SetCaption(const std::string& text) override;
    void SetLabel(const std::string& control, const std::string& text) override;
    // The diagram in picResult, with the job form's scroll bar scrpic when there is one.
    void DrawRoute(int firstItem) override;
    void SetMousePointer(MousePointer pointer) override;

    QGroupBox* frameResults = nullptr;
    QLabel* lblVehicleName = nullptr;
    QLabel* lblKVVwidth = nullptr;
    QLabel* lblKVVheight = nullptr;
    QLabel* lblAllBridges = nullptr;
    QLabel* lblDirection = nullptr;
    QLabel* lblStopRestrictions = nullptr;
    QLabel* lblULF = nullptr;
    QLabel* lblWOS = nullptr;
    QLabel* lblLinkName = nullptr;
    QLabel* lblNumPlans = nullptr;
    QLabel* lblPlanDetail = nullptr;
    QLabel* lblPlanName = nullptr;
    QLabel* lblStructType = nullptr;
    QLabel* lblSpanGroup = nullptr;
    QLabel* Label1 = nullptr;
    PictureBox* picResult = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QScrollBar* JobFormScrollBar() const;
    std::map<QObject*, QString> designTexts_;
    QString designCaption_;
    QScrollBar* ownScrollBar_ = nullptr; // stands in while there is no job form
};

} // namespace orvex
