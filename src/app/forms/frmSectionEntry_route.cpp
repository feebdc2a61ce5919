// The job entry form's Route tab: the section grid with its node editor, the route
// diagram, and the route commands. The record work is in app/route_tab.h and the lists'
// in network/; this file ties them to the tab's controls.
#include "app/forms/frmSectionEntry.h"

#include "app/forms/frmSelectLinkOrRoute.h"
#include "app/forms/frmSetScreenResolution.h"
#include "app/main_commands.h"
#include "app/route_tab.h"
#include "network/adhoc_structures.h"
#include "network/forms/frmAddExtraPlans.h"
#include "network/forms/frmAddExtraRoad.h"
#include "network/forms/frmCreatePlanList.h"
#include "network/forms/frmManually.h"
#include "network/forms/frmSelectKVL.h"
#include "network/forms/frmSelectKVR.h"
#include "network/forms/frmSelectRouteFromMaps.h"
#include "platform/qt/cell_editor.h"
#include "platform/qt/control_events.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/picture_box.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "results/route_reports.h"
#include "store/form_helpers.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/links.h"
#include "store/route_diagram.h"
#include "store/routes.h"
#include "store/security.h"
#include "store/settings.h"
#include "store/working_copy.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>

namespace orvex {

namespace {

// Whole pixels at 15 twips each, the remainder dropped: 1550 twips give 103 pixels and 1460 give
// 97.
constexpr int Px(int twips) { return twips / 15; }
// Column 0 holds the row number and has no width; 1 is the route or link number, 2 the start node
// and 3 the end node. Code below tests these numbers directly, so the order is fixed.
constexpr int kRouteGridCols = 4;

// Calls `handler` each time `control` loses the focus (LostFocus).
class LostFocusFilter : public QObject {
public:
    // The control is the filter's parent, so Qt deletes the filter with it; that is why
    // ConnectRouteTab can create filters with a bare new and keep no pointer to them.
    LostFocusFilter(QObject* control, std::function<void()> handler) : QObject(control), handler_(std::move(handler))
    {
        control->installEventFilter(this);
    }
    // False lets the event go on to the control, so the filter only watches. Qt also sends
    // FocusOut when the whole window is deactivated, so the handler can run without the user
    // moving to another box.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) handler_();
        return false;
    }

private:
    std::function<void()> handler_;
};

// The heading row is left out, so element k of the result is grid row k + 1; a grid with headings
// only gives an empty list.
std::vector<RouteGridRow> GridRows(const FlexGrid* grid)
{
    std::vector<RouteGridRow> rows;
    for (int r = 1; r < grid->Rows(); ++r)
        rows.push_back({grid->TextMatrix(r, 1), grid->TextMatrix(r, 2), grid->TextMatrix(r, 3)});
    return rows;
}

// Alignment belongs to a cell's item, and a cell not yet written may have none, so this is called
// after the texts are set and again whenever cells are rebuilt.
void CentreRouteGridCells(FlexGrid* grid)
{
    for (int r = 0; r < grid->Rows(); ++r)
        for (int c = 1; c < kRouteGridCols; ++c)
            if (QTableWidgetItem* item = grid->item(r, c)) item->setTextAlignment(Qt::AlignCenter);
}

} // namespace

// To be called once, when the tab's controls exist: a second call would connect every handler
// again, and each command would then run twice for one click.
void frmSectionEntry::ConnectRouteTab()
{
    scrpic->setPageStep(15);
    txtgrdSections->setFrame(false);
    connect(grdRoute, &FlexGrid::Click, this, [this] {
        TakeAxleGrid();
        grdRoute_Click();
    });
    connect(grdRoute, &FlexGrid::RowColChange, this, [this] { grdRoute_RowColChange(); });
    // The key is passed by reference so that a handler can alter it; grdRoute_KeyPress sets it to
    // 0 for a column that takes no typing.
    OnKeyPress(grdRoute, [this](int& keyAscii) { grdRoute_KeyPress(keyAscii); });
    OnKeyPress(txtgrdSections, [this](int& keyAscii) {
        TakeAxleGrid();
        txtgrdSections_KeyPress(keyAscii);
    });
    OnGotFocus(txtgrdSections, [] { SelectActiveText(); });
    // RedrawRoute hands this bar to the drawing, which can move it. The flag keeps such a move
    // from starting a second drawing inside the first; only a move from outside draws here.
    connect(scrpic, &QScrollBar::valueChanged, this, [this] {
        if (!drawingRoute_) scrpic_Change();
    });
    // A command that changed the route is the user's edit of the job, as a node typed is;
    // one cancelled, refused or only showing the route leaves the job as saved. The job's
    // extra structures follow every change of its route, so the list the job names is the
    // list its run assesses.
    const auto click = [this](const char* name, void (frmSectionEntry::*handler)()) {
        connect(Button(name), &QPushButton::clicked, this, [this, handler] {
            // A cell edit still open is settled before the route's state is taken below, so that
            // what it changes is not counted as the command's own change. A false result drops the
            // click.
            if (!CommitGridEdits(this)) return;
            TakeAxleGrid();
            const JobRouteState before = CurrentJobRoute();
            (this->*handler)();
            if (CurrentJobRoute() == before) return;
            ExtraStructuresFollowRoute(before);
            model_.UserEdited("grdRoute");
        });
    };
    click("cmdDispFullRoute", &frmSectionEntry::cmdDispFullRoute_Click);
    click("cmdTogglePlanNumbers", &frmSectionEntry::cmdTogglePlanNumbers_Click);
    click("cmdStandardRoute", &frmSectionEntry::cmdStandardRoute_Click);
    click("cmdInsAfter", &frmSectionEntry::cmdInsAfter_Click);
    click("cmdAppendLink", &frmSectionEntry::cmdAppendLink_Click);
    click("cmdInsertSection", &frmSectionEntry::cmdInsertSection_Click);
    click("cmdRouteDelete", &frmSectionEntry::cmdRouteDelete_Click);
    click("cmdNewRoute", &frmSectionEntry::cmdNewRoute_Click);
    click("cmdRouteOk", &frmSectionEntry::cmdRouteOk_Click);
    click("cmdSaveToDatabase", &frmSectionEntry::cmdSaveToDatabase_Click);
    click("cmdEditAnotherRoute", &frmSectionEntry::cmdEditAnotherRoute_Click);
    click("cmdSelectFromMaps", &frmSectionEntry::cmdSelectFromMaps_Click);
    click("cmdSelectedStructures", &frmSectionEntry::cmdSelectedStructures_Click);
    click("cmdManually", &frmSectionEntry::cmdManually_Click);
    click("cmdAddExtraRoads", &frmSectionEntry::cmdAddExtraRoads_Click);
    click("cmdAddExtraPlans", &frmSectionEntry::cmdAddExtraPlans_Click);
    click("cmdPrintRoute", &frmSectionEntry::cmdPrintRoute_Click);

    // The remembered route name and number follow the boxes as they are left; the name of
    // the one section the tab shows is not the route's.
    new LostFocusFilter(txtKVRouteName, [this] {
        if (model_.SectionNameShown()) return;
        model_.mFullRouteName = Trim(FromQt(txtKVRouteName->text()));
        model_.mFullRouteNumber = Trim(FromQt(txtRouteNumber->text()));
    });
    new LostFocusFilter(txtRouteNumber, [this] { model_.mFullRouteNumber = Trim(FromQt(txtRouteNumber->text())); });
    // This box feeds the same remembered name as txtKVRouteName, so of the two the one left last
    // decides.
    new LostFocusFilter(txtRouteDescription,
                        [this] { model_.mFullRouteName = Trim(FromQt(txtRouteDescription->text())); });
}

// ---- Grid and diagram -------------------------------------------------------------------------

void frmSectionEntry::SetRouteGridHeadings()
{
    grdRoute->SetCols(kRouteGridCols);
    grdRoute->SetFixedCols(1);
    grdRoute->SetColWidth(0, 0);
    // The count includes the heading row, so the narrower widths start at ten sections. They take
    // 297 pixels in place of 312. The rows must therefore be set before this is called, or the
    // widths are those of the old count.
    const bool many = grdRoute->Rows() > 10;
    const int widths[] = {0, many ? 1550 : 1600, many ? 1460 : 1555, many ? 1460 : 1550};
    for (int col = 1; col < kRouteGridCols; ++col) grdRoute->SetColWidth(col, Px(widths[col]));
    const char* headings[] = {"", "Route/Link Number", "Start Node", "End Node"};
    for (int col = 0; col < kRouteGridCols; ++col) grdRoute->SetTextMatrix(0, col, headings[col]);
    CentreRouteGridCells(grdRoute);
}

// The flag is raised around the whole drawing because the scroll bar is passed into it.
// `firstItem` is where the diagram begins: commands pass 1, and scrolling passes the bar's value.
void frmSectionEntry::RedrawRoute(int firstItem)
{
    drawingRoute_ = true;
    DiagramScrollBarOf bar(scrpic);
    DrawRoute(firstItem, *Picture1, bar);
    drawingRoute_ = false;
}

int frmSectionEntry::CurrentTab() const { return SSTabMain->currentIndex(); }

void frmSectionEntry::RedrawRouteDiagram()
{
    // A call that comes before the diagram and its scroll bar exist does nothing.
    if (!Picture1 || !scrpic) return;
    // The scroll bar's own handler would draw again from where it stands.
    const QSignalBlocker quiet(scrpic);
    // The bar goes back to its start to agree with the drawing below, which begins at item 1.
    scrpic->setValue(scrpic->minimum());
    DiagramScrollBarOf bar(scrpic);
    DrawRoute(1, *Picture1, bar);
}

// Rebuilds the grid from the global route links, one row a section, and redraws the diagram from
// where the scroll bar stands. Headings and column widths are left to SetRouteGridHeadings.
void frmSectionEntry::ShowRouteTab()
{
    const std::vector<RouteGridRow> rows = RouteGridRows(gRouteLinks, gRouteHeader.NumLinks);
    grdRoute->SetRows(static_cast<int>(rows.size()) + 1);
    for (size_t k = 0; k < rows.size(); ++k) {
        const int r = static_cast<int>(k) + 1;
        grdRoute->SetTextMatrix(r, 0, std::to_string(r));
        grdRoute->SetTextMatrix(r, 1, rows[k].routeNumber);
        grdRoute->SetTextMatrix(r, 2, rows[k].startNode);
        grdRoute->SetTextMatrix(r, 3, rows[k].endNode);
    }
    CentreRouteGridCells(grdRoute);
    // The header's section count is taken from the rows just built, so it follows the links each
    // time the tab is shown.
    gRouteHeader.NumSections = static_cast<int16_t>(rows.size());
    RedrawRoute(scrpic->value());
}

// Brings the grid back to the remembered cell after a refill. A remembered row or column beyond
// the present size is passed over and the grid keeps its own. It then acts as a click on that
// cell, which leaves the tab showing one section, not the whole route.
void frmSectionEntry::RefreshRouteGridSelection()
{
    if (grdRoute->Row() == 0 && grdRoute->Rows() > 1) grdRoute->SetRow(1);
    if (gRouteGridRow < grdRoute->Rows()) grdRoute->SetRow(gRouteGridRow);
    if (gRouteGridCol < grdRoute->Cols()) grdRoute->SetCol(gRouteGridCol);
    grdRoute_Click();
    SetRouteGridHeadings();
}

// Turns the tab to the one section of the clicked row. cmdDispFullRoute_Click is the way back to
// the whole route.
void frmSectionEntry::grdRoute_Click()
{
    // The section's name is about to fill the route-name box: the whole route's name and
    // number are kept first when nothing holds them yet, so that a later read of the form
    // never takes the section's name for the route's.
    if (!gShowSelectedSection && model_.mFullRouteName.empty()) {
        model_.mFullRouteName = model_.Controls().Text("txtKVRouteName");
        model_.mFullRouteNumber = model_.Controls().Text("txtRouteNumber");
    }
    gShowSelectedSection = true;
    gSelectedSectionRoute = grdRoute->TextMatrix(grdRoute->Row(), 1);
    // Sections are numbered as the grid rows are, so row 3 is section 3.
    gSelectedSection = static_cast<int16_t>(grdRoute->Row());
    RedrawRoute(1);
    gRouteGridCol = static_cast<int16_t>(grdRoute->Col());
    gRouteGridRow = static_cast<int16_t>(grdRoute->Row());
    // This tells cmdRouteOk_Click that the name box may hold a section's name, so that it restores
    // the route's name there and does not read the box.
    model_.mFullRouteShown = false;
}

void frmSectionEntry::grdRoute_RowColChange()
{
    // A move along the same row stores nothing: going from column 2 to column 3 of the remembered
    // row leaves the remembered column at 2 until a click stores both.
    if (grdRoute->Row() == gRouteGridRow) return;
    gRouteGridCol = static_cast<int16_t>(grdRoute->Col());
    gRouteGridRow = static_cast<int16_t>(grdRoute->Row());
}

// Puts the tab back to the whole route. Commands that change the route end with this call, so it
// also has to cope with a route that has no remembered name: the boxes then keep what they show.
void frmSectionEntry::cmdDispFullRoute_Click()
{
    model_.mFullRouteShown = true;
    if (!model_.mFullRouteName.empty()) {
        model_.SetText("txtKVRouteName", model_.mFullRouteName);
        model_.SetText("txtRouteNumber", model_.mFullRouteNumber);
    }
    gShowSelectedSection = false;
    // A bar away from its minimum draws here already, through scrpic_Change, which is why the
    // section flag is cleared first. A bar already there sends no signal, so the call below is
    // still needed.
    scrpic->setValue(scrpic->minimum());
    RedrawRoute(1);
}

void frmSectionEntry::scrpic_Change()
{
    // Refreshed from the grid's current row, which may have moved by keyboard since the last
    // click.
    gSelectedSectionRoute = grdRoute->TextMatrix(grdRoute->Row(), 1);
    RedrawRoute(scrpic->value());
}

void frmSectionEntry::cmdTogglePlanNumbers_Click()
{
    gShowPlanNumbers = !gShowPlanNumbers;
    scrpic->setValue(scrpic->minimum());
    RedrawRoute(1);
    // The caption names what the next click will do, so it is chosen after the flag has been
    // turned over.
    Button("cmdTogglePlanNumbers")->setText(gShowPlanNumbers ? "Hide Plan Numbers" : "Show Plan Numbers");
}

// ---- The node editor ----------------------------------------------------------------------------

void frmSectionEntry::grdRoute_KeyPress(int& keyAscii)
{
    // Route and link numbers cannot be typed over.
    if (grdRoute->Col() < 2) {
        // With the key zeroed and no edit started, typing in this column has no effect.
        keyAscii = 0;
        return;
    }
    StartGridEdit(keyAscii, txtgrdSections, grdRoute);
}

// Passes each key to the cell editor and, on Enter, takes the node into the route: pad both nodes,
// check them against the route, ask about a break with the neighbouring sections, then store. Both
// refusals return before SetSectionNodeRange, so a refused node never reaches the links.
void frmSectionEntry::txtgrdSections_KeyPress(int& keyAscii)
{
    // Row and key are noted before the editor handles the key, so the steps after it do not depend
    // on what it leaves in either.
    const int r = grdRoute->Row();
    const bool enter = keyAscii == 13;
    GridEditKeyPress(keyAscii, txtgrdSections, grdRoute);
    if (!enter) return;

    const std::string routeNumber = UCase(grdRoute->TextMatrix(r, 1));
    // Both nodes are padded, though only one was typed, so that the checks get the pair in one
    // form. The grid keeps the letters' case as entered; the upper-case copies go to the checks
    // and the links.
    const std::string endCell = PadNode(grdRoute->TextMatrix(r, 3));
    grdRoute->SetTextMatrix(r, 3, endCell);
    const std::string endNode = UCase(endCell);
    const std::string startCell = PadNode(grdRoute->TextMatrix(r, 2));
    grdRoute->SetTextMatrix(r, 2, startCell);
    const std::string startNode = UCase(startCell);
    CentreRouteGridCells(grdRoute);

    // A node refused, or not wanted after all, is not left in the grid as if taken.
    if (!SectionHasNodes(routeNumber, r, startNode, endNode)) {
        RefuseGridEdit(txtgrdSections, grdRoute);
        MsgBox("The node you have just entered is not valid for this route.  Please press ENTER and try again.",
               vbOKOnly);
        return;
    }
    const int col = grdRoute->Col();
    // An empty question means there is nothing to ask. The node passed is the one just edited: the
    // start node in column 2, otherwise the end node. Answering No refuses the edit, and Yes
    // accepts the break.
    if (const std::string question = DiscontinuityQuestion(GridRows(grdRoute), r, col, col == 2 ? startNode : endNode);
        !question.empty() && MsgBox(question, vbYesNo, "Route creation") == vbNo) {
        RefuseGridEdit(txtgrdSections, grdRoute);
        return;
    }
    const JobRouteState before = CurrentJobRoute();
    SetSectionNodeRange(routeNumber, r, startNode, endNode);
    // A node entered as it was leaves the job as saved.
    if (CurrentJobRoute() != before) {
        ExtraStructuresFollowRoute(before);
        model_.UserEdited("grdRoute");
    }

    // The row is kept over the change of view so that the cursor stays on the section just edited.
    // After a start node it moves on to the end node; after an end node it stays where it is.
    const int row = grdRoute->Row();
    cmdDispFullRoute_Click();
    grdRoute->SetRow(row);
    if (grdRoute->Col() == 2) grdRoute->SetCol(3);
}

// ---- The route commands -----------------------------------------------------------------------

void frmSectionEntry::cmdStandardRoute_Click()
{
    if (gRouteHeader.NumLinks > 0) {
        MsgBox(std::string("       NOTE! You cannot use this option with an existing route! ") + vbCrLf + " " + vbCrLf +
                   "To add another Standard Route section click: <Append Section>" + vbCrLf +
                   "To select another Standard Route first click:  <Clear Route Data>",
               vbOKOnly);
        return;
    }
    gShowSelectedSection = false;
    ShowStandardRouteList(this);
    // Links count from 1 and element 0 is not part of the route. The loop is held by both the
    // header's count and the vector's size: 3 links in a vector of 4 give 1 to 3, and no links
    // give no pass at all.
    for (int i = 1; i <= gRouteHeader.NumLinks && i < static_cast<int>(gRouteLinks.size()); ++i) {
        gRouteLinks[i].SectionNumber = 1;
        gRouteLinks[i].SectionRouteName = gRouteHeader.RouteName;
    }
    gShowPlanNumbers = false;
    model_.mFullRouteShown = true;
    RedrawRoute(1);
    for (const char* name : {"cmdAppendLink", "cmdInsAfter", "cmdRouteDelete"}) model_.SetButtonEnabled(name, true);
    if (gStdRouteMode) {
        model_.SetButtonEnabled("cmdSaveToDatabase", true);
        // With this flag cleared, cmdEditAnotherRoute_Click asks for the editing right and the
        // clearing question again.
        gEditStdRouteMode = false;
    }
}

// Adds a standard route as a further section, numbered by NumberAppendedSection. The display is
// read first so that what the user typed is in the job before the list works on it.
void frmSectionEntry::cmdInsAfter_Click()
{
    model_.ReadFromDisplay();
    // True only while the list is chosen from; cmdDispFullRoute_Click clears it at the end.
    gShowSelectedSection = true;
    ShowStandardRouteList(this);
    NumberAppendedSection();
    gShowPlanNumbers = false;
    model_.mFullRouteShown = false;
    cmdDispFullRoute_Click();
}

// As cmdInsAfter_Click, but from the list of links and without its numbering step.
void frmSectionEntry::cmdAppendLink_Click()
{
    model_.ReadFromDisplay();
    ShowLinkList(this);
    gShowPlanNumbers = false;
    model_.mFullRouteShown = false;
    cmdDispFullRoute_Click();
}

// Puts a route or a link between two sections. The chooser overwrites the global links and header,
// so the old route is copied first and later either restored or merged with the choice.
void frmSectionEntry::cmdInsertSection_Click()
{
    const int n = grdRoute->Row();
    const int R = grdRoute->Rows();
    // An insertion needs a section after the row. With 5 grid rows the sections are 1 to 4: row 3
    // is accepted, and row 4 only beeps, since adding after it is the append commands' work. A
    // grid with headings only also ends here.
    if (n >= R - 1) {
        QApplication::beep();
        return;
    }
    model_.ReadFromDisplay();
    // Trimmed or grown to the links in use plus the unused element 0, so 6 links give 7 elements.
    // A negative count is taken as none.
    gRouteLinks.resize(static_cast<size_t>(std::max<int>(0, gRouteHeader.NumLinks)) + 1);
    const std::vector<RouteLink> savedLinks = gRouteLinks;
    const RouteHeader savedHeader = gRouteHeader;

    // A blank row after row n while the engineer chooses.
    const std::vector<RouteGridRow> rows = GridRows(grdRoute);
    // A `blankAfter` of 0 leaves no gap. With 4 sections and `blankAfter` 2, sections 1 and 2 keep
    // their rows, row 3 stays blank, and 3 and 4 move to rows 4 and 5. The rows are set before the
    // headings because the column widths depend on their count.
    const auto showRows = [this, &rows](int blankAfter) {
        grdRoute->Clear();
        grdRoute->SetRows(static_cast<int>(rows.size()) + 1 + (blankAfter > 0 ? 1 : 0));
        SetRouteGridHeadings();
        for (size_t k = 0; k < rows.size(); ++k) {
            const int source = static_cast<int>(k) + 1;
            const int r = blankAfter > 0 && source > blankAfter ? source + 1 : source;
            grdRoute->SetTextMatrix(r, 0, std::to_string(source));
            grdRoute->SetTextMatrix(r, 1, rows[k].routeNumber);
            grdRoute->SetTextMatrix(r, 2, rows[k].startNode);
            grdRoute->SetTextMatrix(r, 3, rows[k].endNode);
        }
        CentreRouteGridCells(grdRoute);
    };
    showRows(n);
    // The empty first element makes the index equal to the grid row.
    std::vector<std::string> rowNumbers(1);
    for (const RouteGridRow& row : rows) rowNumbers.push_back(row.routeNumber);
    // Worked out while the global links still hold the old route; the lists opened below replace
    // them.
    const int before = LinksBeforeRow(rowNumbers, n);

    // Cancelled, or a list closed by its close box: the route as it was, without the blank row.
    const auto cancel = [&] {
        gRouteLinks = savedLinks;
        gRouteHeader = savedHeader;
        showRows(0);
        grdRoute->SetRow(n);
    };
    const int choice = ChooseLinkOrRoute(this);
    if (choice == 1) {
        gShowSelectedSection = false;
        // The blank row was only for the time of choosing, so each early way out goes through
        // `cancel`, which takes it away again.
        if (!ShowStandardRouteList(this, true)) return cancel();
        for (int i = 1; i <= gRouteHeader.NumLinks && i < static_cast<int>(gRouteLinks.size()); ++i) {
            // The new links go to the merge as section 0, apart from the existing sections, which
            // start at 1.
            gRouteLinks[i].SectionNumber = 0;
            gRouteLinks[i].SectionRouteName = gRouteHeader.RouteName;
        }
    } else if (choice == 2) {
        gLinkEditorMode = false;
        // The count is emptied first, so that the test after the list sees only what was chosen in
        // it. The old links are in the saved copy.
        gRouteHeader.NumLinks = 0;
        if (!ShowLinkList(this, true)) return cancel();
        if (gRouteHeader.NumLinks >= 1) gRouteLinks[1].SectionNumber = 0;
    } else {
        return cancel();
    }
    // The merge comes first because the plan numbers, the extra structures and the display are all
    // to follow the joined route, not the inserted part.
    MergeInsertedSection(savedLinks, savedHeader, before, R);
    LoadLinkPlanNumbers();
    PutJobAdhocListOnRoute();
    model_.UpdateDisplay();
    gShowPlanNumbers = false;
    model_.mFullRouteShown = false;
    cmdDispFullRoute_Click();
}

void frmSectionEntry::cmdRouteDelete_Click()
{
    if (MsgBox("Are you sure you want to delete this section?", vbYesNo, "Deleting a section") != vbYes) return;
    const int s = grdRoute->Row();
    // Counted before the deletion for the comparison below: fewer afterwards means that links of
    // the extra structures went with the section.
    const size_t adhocLinks = AdhocLinksOnRoute(gRouteHeader, gRouteLinks).size();
    // A row whose number and section no link carries deletes nothing.
    if (s > 0 && DeleteRouteSection(grdRoute->TextMatrix(s, 1), s)) {
        LoadLinkPlanNumbers();
        PutJobAdhocListOnRoute();
    }
    // The section of the extra structures deleted takes them off the job: they would
    // otherwise be put back on the end of the route.
    if (const std::string list = Trim(gJobOptions.ExtraStructures);
        !list.empty() && AdhocLinksOnRoute(gRouteHeader, gRouteLinks).size() < adhocLinks) {
        SetExtraStructures("");
        MsgBox("The extra structures of this job (" + list +
                   ") have been taken off it with their section, and will not be analysed." + vbCrLf +
                   "To analyse them again, enter them with \"Add extra structures ..\" on the Analysis Options tab.",
               vbOKOnly | vbInformation);
    }
    model_.UpdateDisplay();
    gShowPlanNumbers = false;
    cmdDispFullRoute_Click();
}

// Empties the route after a question; No leaves everything as it was. cmdSelectFromMaps_Click uses
// it too.
void frmSectionEntry::cmdNewRoute_Click()
{
    if (MsgBox("Are you sure you really want to clear all Route data?", vbYesNo, "Clearing route data") != vbYes)
        return;
    ClearRouteData();
    model_.UpdateDisplay();
    // A remembered name left here would be put back in the boxes by the next
    // cmdDispFullRoute_Click, and grdRoute_Click would not take a new one, since it stores a name
    // only when none is held.
    model_.mFullRouteName.clear();
    model_.mFullRouteNumber.clear();
    gMapRouteList.clear();
    model_.SetButtonEnabled("txtRouteNumber", true);
    model_.mFullRouteShown = true;
    EnableRouteEntryButtons();
    // The envelopes and solver output of the last analysis, in the temporary-files folder only.
    DeleteTempFiles({".ENV", ".OUT"});
}

void frmSectionEntry::cmdRouteOk_Click()
{
    const std::string name = model_.Controls().Text("txtKVRouteName");
    // With the whole route shown, the box is the newer source and is remembered. With one section
    // shown, the box may hold the section's name, so the remembered one replaces it. In the
    // remaining cases neither is changed.
    if (!name.empty() && model_.mFullRouteShown) {
        model_.mFullRouteName = name;
        model_.mFullRouteNumber = model_.Controls().Text("txtRouteNumber");
    } else if (!model_.mFullRouteName.empty() && !model_.mFullRouteShown) {
        model_.SetText("txtKVRouteName", model_.mFullRouteName);
        model_.SetText("txtRouteNumber", model_.mFullRouteNumber);
    }
    gJobID.RouteDescription = gRouteHeader.RouteName;
    SaveJobToTempFiles();
    model_.SetTab(kAnalysisOptionsTab);
    model_.SSTabMain_DblClick();
}

void frmSectionEntry::cmdSaveToDatabase_Click()
{
    if (!gEditPrivilege) {
        ShowStructureDbNotAuthorisedMessage();
        return;
    }
    // The boxes are read into the route before saving, so that typing not yet taken up is saved
    // too.
    model_.ReadFromDisplay();
    SaveRouteData();
}

void frmSectionEntry::cmdEditAnotherRoute_Click()
{
    // Outside the editing of a standard route the route on the tab is a job's: another route
    // of the database is edited only as Route > Edit a standard KV route in database edits
    // one, with the right to and after the question that clears the job.
    if (!gEditStdRouteMode && (!EditCheck() || !StandardRouteClearingQuestion())) return;
    // Set before the list opens, so that the choice is made in editing mode.
    gEditStdRouteMode = true;
    ShowStandardRouteList(this);
}

void frmSectionEntry::cmdSelectFromMaps_Click()
{
    if (gRouteHeader.NumLinks > 0) {
        // Yes goes to cmdNewRoute_Click, which asks its own question before it clears. No keeps
        // the route and hands its grid rows to the map form as text.
        if (MsgBox("WARNING! Do you wish to clear the existing route?", vbYesNo | vbExclamation,
                   "Route warning message") == vbYes)
            cmdNewRoute_Click();
        else gMapRouteList = MapRouteListText(GridRows(grdRoute));
    }
    // Box and remembered name are made equal before the map form opens, the remembered one winning
    // if there is one. The box is written again afterwards because the form can change the name.
    if (!model_.mFullRouteName.empty()) model_.SetText("txtKVRouteName", model_.mFullRouteName);
    else model_.mFullRouteName = model_.Controls().Text("txtKVRouteName");
    if (!gMapResolutionSet) ShowSetScreenResolution(this);
    ShowSelectRouteFromMaps(this);
    model_.SetText("txtKVRouteName", model_.mFullRouteName);
}

// Makes the job an analysis of chosen structures. A route numbered "NA" or with "PBS-" in its
// number is kept, without a warning. A route of another number is cleared, with a warning first if
// it has links.
void frmSectionEntry::cmdSelectedStructures_Click()
{
    const std::string number = gRouteHeader.RouteNumber;
    const bool networkList = Contains(number, "PBS-");
    if (number != "NA" && !networkList && gRouteHeader.NumLinks > 0 &&
        MsgBox("WARNING! All existing Route data will be deleted. Continue?", vbYesNo,
               "Analysis of selected structures") == vbNo)
        return;
    if (!networkList && number != "NA") ClearRouteData();
    model_.mFullRouteName.clear();
    model_.mFullRouteNumber.clear();
    model_.UpdateDisplay();
    ShowCreatePlanList(this);
    // The entry buttons and the number box stay off until cmdNewRoute_Click turns them on again.
    DisableRouteEntryButtons();
    model_.SetButtonEnabled("txtRouteNumber", false);
    model_.SetButtonEnabled("cmdSaveToDatabase", false);
    // Header, description box and job all get the same fixed name, so that a later read of the
    // display does not bring another one back.
    gRouteHeader.RouteName = kSelectedStructuresRoute;
    model_.SetText("txtRouteDescription", kSelectedStructuresRoute);
    gJobID.RouteDescription = kSelectedStructuresRoute;
    model_.UpdateDisplay();
    gShowPlanNumbers = true;
    cmdDispFullRoute_Click();
}

void frmSectionEntry::cmdManually_Click() { ShowManualRouteEntry(this, this); }

void frmSectionEntry::cmdAddExtraRoads_Click() { ShowExtraRoads(window(), false); }

void frmSectionEntry::cmdAddExtraPlans_Click()
{
    // An empty text means that extra structures are allowed; otherwise it is the reason to show,
    // and the job's list stays unchanged.
    if (const std::string refusal = ExtraStructuresRefusal(); !refusal.empty()) {
        MsgBox(refusal, vbOKOnly | vbExclamation);
        return;
    }
    ShowAddExtraPlans(this);
    gJobOptions.ExtraStructures = model_.Controls().Text("txtExtraStructures");
}

void frmSectionEntry::cmdPrintRoute_Click()
{
    model_.ReadFromDisplay();
    // The read above can take a section's name from the boxes, so the remembered name and number
    // of the whole route are put over it before printing. The order of the two steps matters.
    if (!model_.mFullRouteName.empty()) {
        gRouteHeader.RouteName = model_.mFullRouteName;
        gRouteHeader.RouteNumber = model_.mFullRouteNumber;
    }
    PrintReportRoute(1);
}

} // namespace orvex
