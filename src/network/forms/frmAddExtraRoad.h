// "Add extra roads at beginning & end of route": the roads travelled before and after
// the analysed route, kept as two texts in the route header. One instance for the
// program's life: modal from the Analysis menu, modeless from the job form; OK and
// Cancel hide it. Both boxes are filled from the route header when it loads and every
// time it becomes the active window.
#pragma once

#include "platform/qt/dialog_style.h"

#include <QPlainTextEdit>

class QPushButton;

namespace orvex {

// A text box that takes only the extra roads' keys, pasted text included.
class ExtraRoadBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ExtraRoadBox(const char* name);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};

class frmAddExtraRoad : public NoControlBoxDialog {
    Q_OBJECT
public:
    explicit frmAddExtraRoad(QWidget* owner = nullptr);

    // Load and activation: both boxes from the route header.
    void Form_Activate();

    ExtraRoadBox* txtBeginingOfRoute = nullptr;
    ExtraRoadBox* txtEndOfRoute = nullptr;
    QPushButton* cmdAddExtraRoadOK = nullptr;
    QPushButton* cmdAddExtraRoadCancel = nullptr;

public slots:
    void cmdAddExtraRoadOK_Click();
    void cmdAddExtraRoadCancel_Click();

protected:
    bool event(QEvent* event) override;
    void CloseBox() override { cmdAddExtraRoadCancel_Click(); }
};

// The one dialog, made (owned by `owner`) on its first use.
frmAddExtraRoad* ExtraRoadForm(QWidget* owner);
// Analysis > Add extra roads to the route (modal) and the job form's "Add extra roads ..."
// (modeless, brought to the front).
void ShowExtraRoads(QWidget* owner, bool modal);

} // namespace orvex
