/*
 * Lets the user put together the job's route from map pictures, by clicking hot spots or by typing
 * route, from and to nodes. Both ways end as text lines in the route list, and OK passes that text
 * to BuildRouteFromMapList, then updates the job form. The pick in progress lives partly in the
 * three boxes and partly in mPick, and BoxesToPick and PickToBoxes keep the two together. A
 * right-click on a route opens its details, from which a plan can be opened in the structure form;
 * the windows are hidden meanwhile and brought back by BackFromStructure. Form_Load must follow
 * construction, as it loads the index map and the hot spots.
 */
#include "network/forms/frmSelectRouteFromMaps.h"

#include "network/adhoc_structures.h"
#include "platform/paths.h"
#include "platform/qt/control_events.h"
#include "platform/qt/main_shell.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/widget_builders.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/routes.h"
#include "store/structure.h"
#include "store/structure_db.h"
#include "platform/qt/window_opener.h"
#include "platform/qt/multi_line_tab.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

namespace {

// Both windows delete themselves on closing, and these pointers then become null without any code
// in the destructors.
QPointer<frmSelectRouteFromMaps> gMapWindow;
QPointer<frmShowStdRouteDetails> gDetailsWindow;

// Shows the job form, the map window and the details window again, details on top.
void BackFromStructure()
{
    // The last window raised ends on top, so the order matters. Each pointer is tested because its
    // window may have been destroyed while the structure form was open.
    if (MainShell* main = Shell()) main->ShowForm("frmSectionEntry");
    if (gMapWindow) BringToFront(gMapWindow);
    if (gDetailsWindow) {
        BringToFront(gDetailsWindow);
    }
}

} // namespace

// ---- Drawing area -----------------------------------------------------------------------

MapPictureBox::MapPictureBox(QWidget* parent) : QWidget(parent)
{
    setObjectName("picMapWindow");
    setFixedSize(kMapAreaWidth, kMapAreaHeight);
    // With this policy Qt delivers right-clicks to mousePressEvent instead of asking for a context
    // menu; the route details depend on them.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAutoFillBackground(false);
}

void MapPictureBox::SetPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void MapPictureBox::ClearPicture()
{
    picture_ = QImage();
    update();
}

void MapPictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background is not filled by Qt, so the whole area is painted white first. The picture is
    // drawn unscaled from the top left corner: a smaller one leaves white at the right and below,
    // a larger one is cut off.
    painter.fillRect(rect(), Qt::white);
    if (!picture_.isNull()) painter.drawImage(0, 0, picture_);
}

void MapPictureBox::mousePressEvent(QMouseEvent* event)
{
    // Button numbers used by the map window: 1 for left, 2 for right. Other buttons give 0 and are
    // dropped.
    const int button = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 2 : 0;
    if (button == 0) return;
    emit mouseDown(button, event->position().x(), event->position().y());
}

// ---- Map window -------------------------------------------------------------------------

frmSelectRouteFromMaps::frmSelectRouteFromMaps(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName("frmSelectRouteFromMaps");
    // close() destroys the window, so its boxes and hot spots do not outlast it; a later opening
    // starts from a new object.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Select Route From Maps:   (Right-click on route number to display all links & plans on route)");

    picMapWindow = new MapPictureBox(this);
    txtRouteNumb = new QLineEdit(this);
    txtRouteNumb->setObjectName("txtRouteNumb");
    txtFromNode = new QLineEdit(this);
    txtFromNode->setObjectName("txtFromNode");
    txtToNode = new QLineEdit(this);
    txtToNode->setObjectName("txtToNode");
    for (QLineEdit* box : {txtRouteNumb, txtFromNode, txtToNode}) box->setFixedWidth(56);
    txtRouteList = new QPlainTextEdit(this);
    NoTabCharacters(txtRouteList);
    txtRouteList->setObjectName("txtRouteList");
    txtRouteList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Each section stays on one visible line, however long.
    txtRouteList->setLineWrapMode(QPlainTextEdit::NoWrap);
    cmdClearList = NoEnterButton(this, "cmdClearList", "Clear route data");
    cmdOK = NoEnterButton(this, "cmdOK", "OK");
    cmdShowMainMap = NoEnterButton(this, "cmdShowMainMap", "Index Map");
    QFont bold = cmdShowMainMap->font();
    bold.setBold(true);
    cmdShowMainMap->setFont(bold);
    cmdCancel = NoEnterButton(this, "cmdCancel", "Cancel");
    cmdHelp = NoEnterButton(this, "cmdHelp", "Help");

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel("Route", this), 0, 0);
    boxes->addWidget(new QLabel("From", this), 0, 1);
    boxes->addWidget(new QLabel("To", this), 0, 2);
    boxes->addWidget(txtRouteNumb, 1, 0);
    boxes->addWidget(txtFromNode, 1, 1);
    boxes->addWidget(txtToNode, 1, 2);
    auto* side = new QVBoxLayout;
    side->addWidget(Heading(this, "Add Route Section"));
    side->addLayout(boxes);
    side->addSpacing(10);
    side->addWidget(Heading(this, "Current (Full) Route"));
    side->addWidget(txtRouteList, 1);
    side->addWidget(cmdClearList);
    side->addSpacing(10);
    side->addWidget(cmdShowMainMap);
    side->addWidget(cmdOK);
    side->addWidget(cmdCancel);
    side->addWidget(cmdHelp);
    auto* sideBox = new QWidget(this);
    sideBox->setLayout(side);
    sideBox->setFixedWidth(210);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(picMapWindow, 0, Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(sideBox);
    layout->addStretch(1);

    connect(picMapWindow, &MapPictureBox::mouseDown, this, &frmSelectRouteFromMaps::picMapWindow_MouseDown);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectRouteFromMaps::cmdOK_Click);
    connect(cmdClearList, &QPushButton::clicked, this, &frmSelectRouteFromMaps::cmdClearList_Click);
    connect(cmdShowMainMap, &QPushButton::clicked, this, &frmSelectRouteFromMaps::cmdShowMainMap_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectRouteFromMaps::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmSelectRouteFromMaps::cmdHelp_Click);

    // Enter steps through the three boxes and adds the typed section; it is never typed.
    OnKeyPress(txtRouteNumb, [this](int& key) {
        // 13 is the Enter key; setting key to 0 swallows it.
        if (key != 13) return;
        key = 0;
        // Proposes the end of the last typed section as the start of the next, so a continuous
        // route needs each shared node typed once. With no earlier section the box is emptied.
        txtFromNode->setText(ToQt(mLastToNode));
        txtFromNode->setFocus();
    });
    OnKeyPress(txtFromNode, [this](int& key) {
        if (key != 13) return;
        key = 0;
        txtToNode->setFocus();
    });
    OnKeyPress(txtToNode, [this](int& key) {
        if (key != 13) return;
        key = 0;
        MapPick pick = BoxesToPick();
        AddListLine(TypedSection(pick, mLastToNode));
        // PickToBoxes replaces mPick as a whole. The state is saved and put back so that a typed
        // section leaves the sequence of map clicks where it was.
        const int16_t state = mPick.state;
        PickToBoxes(pick);
        mPick.state = state;
        txtRouteNumb->setFocus();
    });
    gMapWindow = this;
}

frmSelectRouteFromMaps::~frmSelectRouteFromMaps() = default;

frmSelectRouteFromMaps* frmSelectRouteFromMaps::Current() { return gMapWindow; }

// The texts come from the boxes, so what the user typed over a clicked value counts. The state has
// no box and is taken from mPick.
MapPick frmSelectRouteFromMaps::BoxesToPick() const
{
    return {FromQt(txtRouteNumb->text()), FromQt(txtFromNode->text()), FromQt(txtToNode->text()), mPick.state};
}

// Counterpart of BoxesToPick: after a pick has been changed it must come back through here, or the
// boxes and the stored state would disagree.
void frmSelectRouteFromMaps::PickToBoxes(const MapPick& pick)
{
    txtRouteNumb->setText(ToQt(pick.route));
    txtFromNode->setText(ToQt(pick.from));
    txtToNode->setText(ToQt(pick.to));
    mPick = pick;
}

void frmSelectRouteFromMaps::AddListLine(const std::string& line)
{
    QString text = txtRouteList->toPlainText();
    // The closing line break makes the next added section start on a line of its own.
    text += ToQt(line) + "\n";
    txtRouteList->setPlainText(text);
    // setPlainText puts the cursor back at the start; moving it to the end keeps the newest
    // section in view.
    txtRouteList->moveCursor(QTextCursor::End);
}

// Nothing changes until the picture has been read, so on failure the former map, its id and the
// button stay as they were. A map without a file fails silently here; an unreadable file is
// reported.
bool frmSelectRouteFromMaps::ShowMap(const std::string& mapId)
{
    const std::optional<std::string> file = MapPictureFile(mapId);
    if (!file) return false;
    const std::string& path = *file;
    QImage picture(PathToQt(path));
    if (picture.isNull()) {
        MsgBox("WARNING! File " + path + " cannot be read as a picture.", vbOKOnly | vbExclamation);
        return false;
    }
    picMapWindow->SetPicture(picture);
    // Must match the picture on display, since HitHotSpot receives this id to search the hot
    // spots.
    mCurrentMapId = mapId;
    cmdShowMainMap->setEnabled(mapId != kIndexMapId);
    return true;
}

bool frmSelectRouteFromMaps::ShowIndexMap() { return ShowMap(kIndexMapId); }

void frmSelectRouteFromMaps::Form_Load()
{
    mPick = MapPick{};
    mHotSpots.clear();
    // Without the index map the hot spots stay empty and the stored route list is not shown, yet
    // the window still opens.
    if (!ShowIndexMap()) return;
    // Starts from the list text held in gMapRouteList, so the window need not open with an empty
    // list.
    txtRouteList->setPlainText(ToQtLines(gMapRouteList));
    mHotSpots = LoadMapIndex();
    cmdShowMainMap->setEnabled(false);
    gPlanFromRoute = false;
    mCurrentMapId = kIndexMapId;
    // The first Enter in the route box therefore proposes no start node, even when the list
    // already holds sections.
    mLastToNode.clear();
}

// Turns a click into an action by the kind of spot hit: a map spot opens its map on a left click,
// a route spot is picked with the left button and shown in detail with the right, and whatever
// remains is handled as a node, left button only. A negative index means no spot was hit.
void frmSelectRouteFromMaps::picMapWindow_MouseDown(int button, double x, double y)
{
    const int hit = HitHotSpot(mHotSpots, mCurrentMapId, picMapWindow->width(), picMapWindow->height(), x, y);
    if (hit < 0) return;
    const MapHotSpot spot = mHotSpots[static_cast<size_t>(hit)];
    if (IsMapSpot(spot)) {
        if (button == 1) ShowMap(spot.Value);
        return;
    }
    if (IsRouteSpot(spot)) {
        if (button == 2) {
            ShowRouteDetails(spot.Value);
        } else if (button == 1) {
            MapPick pick = BoxesToPick();
            PickRoute(pick, spot.Value);
            PickToBoxes(pick);
        }
        return;
    }
    if (button != 1) return;
    MapPick pick = BoxesToPick();
    const PickOutcome outcome = PickNode(pick, spot.Value);
    PickToBoxes(pick);
    // A node click need not complete a section; a line is added only when PickNode returns one.
    if (!outcome.addedLine.empty()) AddListLine(outcome.addedLine);
    if (outcome.focusRoute) txtRouteNumb->setFocus();
}

void frmSelectRouteFromMaps::cmdOK_Click()
{
    // A list of nothing but blanks leaves the window open and the job untouched.
    if (Trim(FromQt(txtRouteList->toPlainText())).empty()) return;
    MapRouteResult result;
    // Taken before the build, which can change the job route: it serves both to detect a change
    // and to let the extra structures follow.
    const JobRouteState before = CurrentJobRoute();
    {
        BusyCursor busy;
        // The builder calls back with a caption and a text while it is still working, and each
        // call waits until the links dialog is closed.
        result = BuildRouteFromMapList(FromQtLines(txtRouteList->toPlainText()),
                                       [this](const std::string& caption, const std::string& text) {
                                           ShowModal("frmSelectRouteFromMapsShowLinks", [&] {
                                               frmSelectRouteFromMapsShowLinks links(this);
                                               links.setWindowTitle(ToQt(caption));
                                               links.txtLinksInRoute->setPlainText(ToQtLines(text));
                                               return links.exec();
                                           });
                                       });
        // The maps build the route afresh, without the dummy link of the extra structures; a
        // list stopped at a faulty line keeps the sections built before it, so the job has
        // changed all the same and its extra structures follow it either way.
        if (CurrentJobRoute() != before) JobEntryForm().UserEdited("grdRoute");
        // Closed only after a complete build, so a list that failed can be corrected and tried
        // again. Deletion is deferred by Qt, and the lines below use no member of this window.
        if (result == MapRouteResult::Built) close();
        ExtraStructuresFollowRoute(before);
        if (result == MapRouteResult::Built) {
            JobEntryForm().UpdateDisplay();
            // The job form's own "Display Full Route" redraws the whole route.
            JobEntryForm().DisplayFullRoute();
        }
    }
}

void frmSelectRouteFromMaps::cmdClearList_Click()
{
    txtRouteNumb->clear();
    txtFromNode->clear();
    txtToNode->clear();
    txtRouteList->clear();
    txtRouteNumb->setFocus();
    mLastToNode.clear();
    // Resets the click state along with the texts; otherwise the next node click would carry on
    // from the abandoned section. The job route is not touched.
    mPick = MapPick{};
}

void frmSelectRouteFromMaps::cmdShowMainMap_Click() { ShowIndexMap(); }

void frmSelectRouteFromMaps::cmdCancel_Click() { close(); }

void frmSelectRouteFromMaps::cmdHelp_Click() { ShowHelpFile("Jobdata-Route.htm"); }

// Shows the details in a single window, created on first use and refilled for later routes. It is
// a child of the map window and is destroyed with it. When no details are found, a window already
// open keeps its content.
void frmSelectRouteFromMaps::ShowRouteDetails(const std::string& routeNumber)
{
    std::optional<RouteDetails> details;
    {
        BusyCursor busy;
        details = ReadRouteDetails(routeNumber);
    }
    if (!details) return;
    frmShowStdRouteDetails* window = frmShowStdRouteDetails::Current();
    if (window == nullptr) window = new frmShowStdRouteDetails(this);
    window->Fill(*details);
    BringToFront(window);
}

// ---- Links of a route -------------------------------------------------------------------

frmSelectRouteFromMapsShowLinks::frmSelectRouteFromMapsShowLinks(QWidget* owner) : QDialog(owner)
{
    setObjectName("frmSelectRouteFromMapsShowLinks");
    setWindowTitle("Links in Route:");
    txtLinksInRoute = new QPlainTextEdit(this);
    NoTabCharacters(txtLinksInRoute);
    txtLinksInRoute->setObjectName("txtLinksInRoute");
    // Disabled, so the links can be read but not edited or selected.
    txtLinksInRoute->setEnabled(false);
    QFont bold = txtLinksInRoute->font();
    bold.setBold(true);
    txtLinksInRoute->setFont(bold);
    cmdOK = NoEnterButton(this, "cmdOK", "OK");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtLinksInRoute);
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
    resize(300, 380);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

// ---- Standard route details -------------------------------------------------------------

frmShowStdRouteDetails::frmShowStdRouteDetails(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName("frmShowStdRouteDetails");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Standard Route Details");
    lstRouteDetails = new QListWidget(this);
    lstRouteDetails->setObjectName("lstRouteDetails");
    cmdViewPlanDetails = NoEnterButton(this, "cmdViewPlanDetails", "View plan details");
    // Named cmdOK but labelled "Cancel": it closes the details and has no other choice beside it.
    cmdOK = NoEnterButton(this, "cmdOK", "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdViewPlanDetails);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstRouteDetails);
    layout->addLayout(buttons);
    resize(420, 460);
    connect(cmdViewPlanDetails, &QPushButton::clicked, this, &frmShowStdRouteDetails::cmdViewPlanDetails_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmShowStdRouteDetails::cmdOK_Click);
    gDetailsWindow = this;
}

frmShowStdRouteDetails::~frmShowStdRouteDetails() = default;

frmShowStdRouteDetails* frmShowStdRouteDetails::Current() { return gDetailsWindow; }

void frmShowStdRouteDetails::Fill(const RouteDetails& details)
{
    // Clearing also removes the selection, so "View plan details" does nothing until an entry is
    // picked. An empty caption leaves the window title as it is.
    lstRouteDetails->clear();
    if (!details.caption.empty()) setWindowTitle(ToQt(details.caption));
    for (const std::string& entry : details.entries) lstRouteDetails->addItem(ToQt(entry));
}

void frmShowStdRouteDetails::cmdOK_Click()
{
    // Ends the state set by cmdViewPlanDetails_Click, in which a plan counts as opened from a
    // route.
    gPlanFromRoute = false;
    close();
}

void frmShowStdRouteDetails::cmdViewPlanDetails_Click()
{
    // Nothing selected: nothing to open.
    QListWidgetItem* item = lstRouteDetails->currentItem();
    // Qt can keep a current item that is no longer selected, so both are tested.
    if (item == nullptr || !item->isSelected()) return;
    const std::optional<std::string> number = DetailsPlanNumber(FromQt(item->text()));
    // Entries that yield no plan number are passed over without a message.
    if (!number) return;
    {
        BusyCursor busy;
        LoadPlanFromDatabase(*number);
    }
    // The load reports failure through this global; returning here leaves the windows on screen.
    if (gLoadError) return;
    // A plan number with a leading zero is put in double quotes: 0123 becomes "0123" with the
    // quotes as part of the text, while 123 is unchanged. A number already quoted begins with a
    // quote, not a zero, and is not quoted twice.
    if (!gPlan.PlanNo.empty() && gPlan.PlanNo[0] == '0') gPlan.PlanNo = "\"" + gPlan.PlanNo + "\"";
    // The structure form is loaded (on its first reference) before anything is hidden.
    MainShell* main = Shell();
    if (main == nullptr || main->Form("frmSectionPlan") == nullptr) return;
    gPlanFromRoute = true;
    // Hidden and not closed, because closing would destroy the windows and BackFromStructure could
    // not bring them back with their content.
    if (gMapWindow) gMapWindow->hide();
    main->HideForm("frmSectionEntry");
    hide();
    // The callback captures no window and goes through the file's pointers, so it can still run if
    // one of them has been destroyed by then.
    main->ShowStructureFromRoute(this, [] { BackFromStructure(); });
}

// ---- Opening ----------------------------------------------------------------------------

void ShowSelectRouteFromMaps(QWidget* owner)
{
    // An open map window is replaced, not reused, and text in its list that was not confirmed with
    // OK goes with it. The new window puts itself into gMapWindow, so the later deletion of the
    // old one does not clear the pointer.
    if (gMapWindow) gMapWindow->close();
    auto* window = new frmSelectRouteFromMaps(owner);
    // Loaded before it is shown, so the index map is there at the first painting.
    window->Form_Load();
    window->showMaximized();
}

} // namespace orvex
