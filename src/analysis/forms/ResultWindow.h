// The progress window of an analysis run ("Result"; the engine itself is the class
// Result of analysis/result.h): the job's vehicle and options, the link and structure
// being checked, and the route diagram with the run's progress. A plain window without
// a close button, application-modal while shown, so that nothing but Escape acts on the
// program during a run; it owns the prompt and the boxes of a run.
//
// A run updates the window several times a structure, far faster than anybody can read
// it. Its controls always take every text and drawing at once, but the window itself is
// painted at most at screen rate: a paint asked for sooner is put off to the end of the
// interval, so what is painted is always what the controls hold then, and the last
// state is painted as soon as events are next processed (at the next structure's Escape
// poll, or in a box's or the prompt's event loop). The route diagram, which costs more
// to draw than all the texts, is likewise drawn for the paint that shows it.
#pragma once

#include "analysis/analysis_hooks.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <map>
#include <string>
#include <optional>
#include <vector>

class QGroupBox;
class QLabel;
class QScrollBar;
class QTimer;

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

    // The shortest time between two paints of the window (screen rate).
    static constexpr int kPaintIntervalMs = 33;
    // The paints of the window since it was made (for the run's own measurements).
    long Paints() const { return paints_; }
    // The times the window laid out its frames again since it was made (a label's text
    // took another number of lines).
    long Layouts() const { return layouts_; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QScrollBar* JobFormScrollBar();
    // Gives a label of several lines the height its text needs; returns whether it changed.
    bool FitLines(QLabel* label);
    // Each label of several lines as tall as its text, the frames and the window grown or
    // shrunk to hold them, laid out now when any height changed.
    void FitAllLines();
    void LayOutFrames();
    void PutBackDesignTexts();
    bool PaintDue() const;
    // Paints the window at the end of the current interval.
    void PaintLater();
    void DrawPendingRoute();
    std::map<QObject*, QString> designTexts_;
    std::vector<QGroupBox*> frames_; // the frames inside frameResults
    // The window's controls by name, found once: the run sets several at every structure.
    std::map<std::string, QWidget*> controls_;
    QString designCaption_;
    QScrollBar* ownScrollBar_ = nullptr; // stands in while there is no job form
    QPointer<QScrollBar> jobFormBar_;    // the job form's, found once while that form lives
    QElapsedTimer sincePaint_;           // invalid until the window is first painted while shown
    QTimer* paintLater_ = nullptr;
    long paints_ = 0;
    long layouts_ = 0;
    bool labelsFixed_ = false;            // each label keeps the size the window's layout gave it
    int designHeight_ = 0;                // the window's height with one line a label
    std::map<QLabel*, QString> measured_; // the text each label of several lines was last measured for
    bool updating_ = false;               // a paint asked for by an update request is under way
    std::optional<int> pendingRoute_;     // the diagram's first item, not drawn yet
    bool routeDrawn_ = false;             // a diagram has been drawn since the window appeared
    bool inFront_ = false;                // brought in front since the window appeared
};

} // namespace orvex
