// The map window: the index map and the detail maps of the database folder, on which the
// engineer clicks route numbers and road nodes to list route sections; OK builds the job
// route from the list. A right click on a route number lists its links and structures in
// frmShowStdRouteDetails, from which a structure opens in the structure form.
#pragma once

#include "network/map_index.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace orvex {

// The drawing area: a fixed-size white area showing a picture unscaled at its top left.
// Presses of the left (1) and right (2) buttons are reported in pixels.
class MapPictureBox : public QWidget {
    Q_OBJECT
public:
    explicit MapPictureBox(QWidget* parent = nullptr);
    void SetPicture(const QImage& picture);
    void ClearPicture();
    const QImage& Picture() const { return picture_; }

signals:
    void mouseDown(int button, double x, double y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};

class frmSelectRouteFromMaps : public QWidget {
    Q_OBJECT
public:
    explicit frmSelectRouteFromMaps(QWidget* owner = nullptr);
    ~frmSelectRouteFromMaps() override;

    // The one window while it is open.
    static frmSelectRouteFromMaps* Current();

    void Form_Load();
    void picMapWindow_MouseDown(int button, double x, double y);
    void cmdOK_Click();
    void cmdClearList_Click();
    void cmdShowMainMap_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

    MapPictureBox* picMapWindow = nullptr;
    QLineEdit* txtRouteNumb = nullptr;
    QLineEdit* txtFromNode = nullptr;
    QLineEdit* txtToNode = nullptr;
    QPlainTextEdit* txtRouteList = nullptr;
    QPushButton* cmdClearList = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdShowMainMap = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

    const std::string& CurrentMapId() const { return mCurrentMapId; }
    int PickState() const { return mPick.state; }

private:
    bool ShowIndexMap();
    bool ShowMap(const std::string& mapId);
    void ShowRouteDetails(const std::string& routeNumber);
    MapPick BoxesToPick() const;
    void PickToBoxes(const MapPick& pick);
    void AddListLine(const std::string& line);

    std::vector<MapHotSpot> mHotSpots;
    std::string mCurrentMapId;
    MapPick mPick;
    std::string mLastToNode;
};

// The links of a route whose nodes did not fit, shown modal.
class frmSelectRouteFromMapsShowLinks : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectRouteFromMapsShowLinks(QWidget* owner = nullptr);
    QPlainTextEdit* txtLinksInRoute = nullptr;
    QPushButton* cmdOK = nullptr;
};

// The links and structures of one standard route.
class frmShowStdRouteDetails : public QWidget {
    Q_OBJECT
public:
    explicit frmShowStdRouteDetails(QWidget* owner = nullptr);
    ~frmShowStdRouteDetails() override;
    static frmShowStdRouteDetails* Current();
    void Fill(const RouteDetails& details);
    void cmdViewPlanDetails_Click();
    void cmdOK_Click();

    QListWidget* lstRouteDetails = nullptr;
    QPushButton* cmdViewPlanDetails = nullptr;
    QPushButton* cmdOK = nullptr;
};

// The Route tab's "Select route from maps": opens the map window, modeless (a window
// already open is closed first, so the index is read afresh).
void ShowSelectRouteFromMaps(QWidget* owner);

} // namespace orvex
