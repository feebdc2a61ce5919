/*
 * Builds the results window in code and runs its three tabs: stepping through the restricted
 * results, opening reports, and viewing envelope files. The results and the current position live
 * in mResults. Stepping or overriding changes them there, then DisplayResults has ReviewDisplay
 * make a view and Apply copies it to the widgets, found by object name in mControls. LoadLogFile
 * must have filled mResults before there is anything to display. The envelope lists and log
 * buttons read a folder that other runs may overwrite, so their handlers ask whether it still
 * holds this job's files before opening one.
 */
#include "results/forms/frmSectionResults.h"

#include "analysis/analysis_log.h"
#include "platform/paths.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/widget_builders.h"
#include "platform/qt/window_placement.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "results/all_bridges.h"
#include "results/envelope_reports.h"
#include "results/forms/capacity_graphic_box.h"
#include "results/forms/frmChangeRestriction.h"
#include "results/forms/frmViewExtraPlanData.h"
#include "results/results_window.h"
#include "results/route_reports.h"
#include "results/summary_report.h"
#include "results/vehicle_report.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/saved_applications.h"
#include "store/settings.h"
#include "store/working_copy.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace orvex {

namespace {

// Twips at 15 to the pixel: 8955 / 15 = 597 and 6930 / 15 = 462. The height is that of the window
// without the log warning; ShowLogWarning adds the warning's room on top.
constexpr int kWidth = 597;  // 8955 twips
constexpr int kHeight = 462; // 6930 twips

// The object name is more than a label for debugging: the constructor enters named widgets in
// mControls, and Apply finds them there. A label made without one could not be reached by a view.
QLabel* DataLabel(QWidget* parent, const char* name, const QString& design = {})
{
    auto* label = new QLabel(design, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText); // structure names and comments may hold "<"
    return label;
}

// For wording that stays as built. It gets no object name, so it stays out of mControls and no
// view can change it.
QLabel* Text(const QString& text, QWidget* parent, bool wrap = true)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}

// Named like a data label because Apply may also set a group box's title, as the link name's
// placeholder caption expects.
QGroupBox* Frame(QWidget* parent, const char* name, const QString& caption)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    return frame;
}

QColor ToColour(const Rgb& c) { return QColor(c.r, c.g, c.b); }

// A bordered, centred restriction label with its own background.
void MakeRestrictionLabel(QLabel* label)
{
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    // A plain label does not paint its own palette's Window colour. With this on, the colour Apply
    // puts in the palette fills the box.
    label->setAutoFillBackground(true);
    label->setMinimumHeight(22);
}

} // namespace

// The order matters: the tabs create the widgets, the name map then collects them, and Form_Load
// comes last because it sets check boxes, notes and lists that the tabs must already have made.
frmSectionResults::frmSectionResults(QWidget* parent) : QWidget(parent)
{
    setObjectName("frmSectionResults");
    setWindowTitle("Analysis Results");
    setFixedSize(kWidth, kHeight);

    SSTabMain = new QTabWidget(this);
    SSTabMain->setObjectName("SSTabMain");
    SSTabMain->addTab(BuildReviewTab(), "Review Analysis");
    SSTabMain->addTab(BuildReportsTab(), "Reports");
    SSTabMain->addTab(BuildDetailedTab(), " Detailed Results");
    // Connected after the tabs: the first tab added is no click.
    connect(SSTabMain, &QTabWidget::currentChanged, this, &frmSectionResults::SSTabMain_Click);
    // currentChanged stays silent when the tab already on show is clicked, so a double click is
    // what repeats the checks and the refresh there. The slot takes no argument and reads the
    // index from the tab widget, which serves both signals.
    connect(SSTabMain, &QTabWidget::tabBarDoubleClicked, this, &frmSectionResults::SSTabMain_Click);

    lblLogWarning = DataLabel(this, "lblLogWarning");
    lblLogWarning->setWordWrap(true);
    QPalette red = lblLogWarning->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblLogWarning->setPalette(red);
    QFont bold = lblLogWarning->font();
    bold.setPointSizeF(8);
    bold.setBold(true);
    lblLogWarning->setFont(bold);
    lblLogWarning->hide();

    // These margins and the spacing enter the sum in ShowLogWarning, which reads them back from
    // the layout, so changing them here keeps the window's growth right.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(lblLogWarning);
    layout->addWidget(SSTabMain, 1);

    // findChildren goes through all levels, so widgets inside the tabs' frames are found too. It
    // runs once: a widget created or named later would be missing from the map. Names must be
    // unique in the window, since a second widget of the same name replaces the first. Named inner
    // widgets of Qt's own land in the map as well.
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->objectName().isEmpty()) mControls[FromQt(w->objectName())] = w;
    Form_Load();
}

frmSectionResults::~frmSectionResults()
{
    // As a child of this window the dialog would be deleted by the base class anyway, but only
    // after this class's members are gone. Here it goes while they still exist, and a cancelled
    // dialog still waiting for its deleteLater is covered too.
    if (mChangeDialog) delete mChangeDialog.data();
}

// Three rows: the link details, a middle row of capacities, picture and restriction, and the
// navigation buttons. The texts given here are placeholders for the most part, until Apply writes
// a result over them.
QWidget* frmSectionResults::BuildReviewTab()
{
    // Made without a parent; addTab in the constructor takes ownership of it.
    auto* tab = new QWidget;
    QFont small = tab->font();
    small.setPointSizeF(8);
    tab->setFont(small);

    frmlinkdetails = Frame(tab, "frmlinkdetails", "Link name goes here");
    lblSN = DataLabel(frmlinkdetails, "lblSN", "Structure Number:");
    lblSName = DataLabel(frmlinkdetails, "lblSName", "Structure Name:");
    // A structure's name may be longer than its column: it goes on over the lines below.
    lblSName->setWordWrap(true);
    lblDY = DataLabel(frmlinkdetails, "lblDY", "Design Year:");
    lblDS = DataLabel(frmlinkdetails, "lblDS", "Design Standard:");
    lblTOS = DataLabel(frmlinkdetails, "lblTOS", "Type of Support:");
    lblTOG = DataLabel(frmlinkdetails, "lblTOG", "Type of girder:");
    lblNOS = DataLabel(frmlinkdetails, "lblNOS", "No. of Spans:");
    lblSL = DataLabel(frmlinkdetails, "lblSL", "Span length (m) :");
    lblGS = DataLabel(frmlinkdetails, "lblGS", "Girder spacing (m) :");
    lblSnote = DataLabel(frmlinkdetails, "lblSnote", "Span note:");
    rtbComments = new QTextEdit(frmlinkdetails);
    rtbComments->setObjectName("rtbComments");
    rtbComments->setReadOnly(true);
    rtbComments->setAcceptRichText(false);
    // A fixed height with scrolling inside keeps long comments from pushing the rows below out of
    // a window whose size cannot change.
    rtbComments->setFixedHeight(58);
    auto* details = new QGridLayout(frmlinkdetails);
    details->setContentsMargins(6, 2, 6, 4);
    details->setVerticalSpacing(0);
    details->addWidget(lblSN, 0, 0);
    details->addWidget(lblDY, 0, 1);
    details->addWidget(lblNOS, 0, 2);
    details->addWidget(lblSName, 1, 0);
    details->addWidget(lblDS, 1, 1);
    details->addWidget(lblSL, 1, 2);
    details->addWidget(lblTOS, 2, 0);
    details->addWidget(lblTOG, 2, 1);
    details->addWidget(lblGS, 2, 2);
    details->addWidget(lblSnote, 3, 0, 1, 3);
    details->addWidget(Text("Comments:", frmlinkdetails), 4, 0, 1, 3);
    details->addWidget(rtbComments, 5, 0, 1, 3);
    // Width is shared 4 : 3 : 3, so the column that holds the structure name gets four tenths of
    // it.
    details->setColumnStretch(0, 4);
    details->setColumnStretch(1, 3);
    details->setColumnStretch(2, 3);

    // These labels start empty and keep their order in the column; what they say comes wholly from
    // the view.
    frmGirderSectionCapacities = Frame(tab, "frmGirderSectionCapacities", "Girder/Section Capacities");
    lblGSCHead = DataLabel(frmGirderSectionCapacities, "lblGSCHead");
    lblMC = DataLabel(frmGirderSectionCapacities, "lblMC");
    lblMC5 = DataLabel(frmGirderSectionCapacities, "lblMC5");
    lblFactor = DataLabel(frmGirderSectionCapacities, "lblFactor");
    lblFactor->setWordWrap(true);
    auto* caps = new QVBoxLayout(frmGirderSectionCapacities);
    caps->setContentsMargins(6, 2, 6, 4);
    caps->setSpacing(1);
    for (QLabel* l : {lblGSCHead, lblMC, lblMC5, lblFactor}) caps->addWidget(l);

    frmVehicleEffects = Frame(tab, "frmVehicleEffects", "Vehicle Effects");
    lblM1 = DataLabel(frmVehicleEffects, "lblM1");
    lblM2 = DataLabel(frmVehicleEffects, "lblM2");
    lblM3 = DataLabel(frmVehicleEffects, "lblM3");
    lblULSfactor = DataLabel(frmVehicleEffects, "lblULSfactor");
    auto* effects = new QVBoxLayout(frmVehicleEffects);
    effects->setContentsMargins(6, 2, 6, 4);
    effects->setSpacing(1);
    for (QLabel* l : {lblM1, lblM2, lblM3, lblULSfactor}) effects->addWidget(l);

    // The picture is not filled through the text and colour fields of Apply. It takes a drawing of
    // its own, handed over in the middle of that loop.
    Graphic = new CapacityGraphicBox(tab);

    auto* recommendedHead = Text("Recommended Restriction", tab, false);
    QFont bold = small;
    bold.setBold(true);
    recommendedHead->setFont(bold);
    recommendedHead->setAlignment(Qt::AlignCenter);
    lblRecRestriction = DataLabel(tab, "lblRecRestriction");
    MakeRestrictionLabel(lblRecRestriction);
    // This is the heading over lblRestriction, while lblRecRestriction above is the box of the
    // recommendation itself. The names are close, and Apply looks widgets up by exact spelling, so
    // they must not be tidied on one side only. Both heading and box start hidden, and a hidden
    // widget takes no room in the column: the button below moves down when a view shows them.
    lblRecomendedRestriction = DataLabel(tab, "lblRecomendedRestriction", "Restriction now changed to:");
    lblRecomendedRestriction->setFont(bold);
    lblRecomendedRestriction->setAlignment(Qt::AlignCenter);
    lblRecomendedRestriction->hide();
    lblRestriction = DataLabel(tab, "lblRestriction");
    MakeRestrictionLabel(lblRestriction);
    lblRestriction->hide();
    cmdChangeRestriction = Button(tab, "cmdChangeRestriction", "Change Restriction");
    lblSS = DataLabel(tab, "lblSS", "Span: 1     Section: 1");
    cmdBACKSECTION = Button(tab, "cmdBACKSECTION", "<");
    cmdForwardSection = Button(tab, "cmdForwardSection", ">");
    for (QPushButton* b : {cmdBACKSECTION, cmdForwardSection}) b->setFixedWidth(28);
    lblPreviousNextSection =
        DataLabel(tab, "lblPreviousNextSection", " Previous/next restriction   for current structure");
    lblPreviousNextSection->setWordWrap(true);
    lblPreviousNextSection->setAlignment(Qt::AlignCenter);

    auto* right = new QVBoxLayout;
    right->setSpacing(3);
    right->addWidget(recommendedHead);
    right->addWidget(lblRecRestriction);
    right->addWidget(lblRecomendedRestriction);
    right->addWidget(lblRestriction);
    right->addWidget(cmdChangeRestriction);
    right->addStretch(1);
    right->addWidget(lblSS);
    auto* sections = new QHBoxLayout;
    sections->addWidget(cmdBACKSECTION);
    sections->addWidget(lblPreviousNextSection, 1);
    sections->addWidget(cmdForwardSection);
    right->addLayout(sections);

    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    left->addWidget(frmGirderSectionCapacities);
    left->addWidget(frmVehicleEffects);

    // The side columns share the width 5 to 3. The picture has stretch 0 and keeps to the top, so
    // its twip-based shapes are not pulled about by the layout.
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 5);
    middle->addWidget(Graphic, 0, Qt::AlignTop);
    middle->addLayout(right, 3);

    cmdGoToFirstRestriction = Button(tab, "cmdGoToFirstRestriction", "|<");
    cmdPREVIOUS = Button(tab, "cmdPREVIOUS", "<  Prev");
    cmdNEXT = Button(tab, "cmdNEXT", "Next  >");
    cmdGoToLastRestriction = Button(tab, "cmdGoToLastRestriction", ">|");
    cmdViewMVEnvelopes = Button(tab, "cmdViewMVEnvelopes", "View M,V Envelopes");
    // Hidden until a view makes it visible; its click handler checks the position in the results
    // again all the same.
    cmdViewMVEnvelopes->hide();
    cmdReviewCancel = Button(tab, "cmdReviewCancel", "Cancel");
    // Despite its name this is the Help button: both its caption and the slot connected below say
    // so.
    cmdReviewOk = Button(tab, "cmdReviewOk", "Help");
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {cmdGoToFirstRestriction, cmdGoToLastRestriction}) b->setFixedWidth(34);
    for (QPushButton* b : {cmdPREVIOUS, cmdNEXT}) b->setFixedWidth(64);
    for (QPushButton* b : {cmdReviewCancel, cmdReviewOk}) b->setFixedWidth(64);
    for (QPushButton* b : {cmdGoToFirstRestriction, cmdPREVIOUS, cmdNEXT, cmdGoToLastRestriction}) bottom->addWidget(b);
    bottom->addStretch(1);
    bottom->addWidget(cmdViewMVEnvelopes);
    bottom->addWidget(cmdReviewCancel);
    bottom->addWidget(cmdReviewOk);

    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);
    layout->addWidget(frmlinkdetails);
    // The middle row alone has a stretch, so it takes up the spare height and the buttons stay at
    // the bottom edge.
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    connect(cmdGoToFirstRestriction, &QPushButton::clicked, this, &frmSectionResults::cmdGoToFirstRestriction_Click);
    connect(cmdPREVIOUS, &QPushButton::clicked, this, &frmSectionResults::cmdPREVIOUS_Click);
    connect(cmdNEXT, &QPushButton::clicked, this, &frmSectionResults::cmdNEXT_Click);
    connect(cmdGoToLastRestriction, &QPushButton::clicked, this, &frmSectionResults::cmdGoToLastRestriction_Click);
    connect(cmdBACKSECTION, &QPushButton::clicked, this, &frmSectionResults::cmdBACKSECTION_Click);
    connect(cmdForwardSection, &QPushButton::clicked, this, &frmSectionResults::cmdForwardSection_Click);
    connect(cmdChangeRestriction, &QPushButton::clicked, this, &frmSectionResults::cmdChangeRestriction_Click);
    connect(cmdViewMVEnvelopes, &QPushButton::clicked, this, &frmSectionResults::cmdViewMVEnvelopes_Click);
    connect(cmdReviewCancel, &QPushButton::clicked, this, &frmSectionResults::Cancel_Click);
    connect(cmdReviewOk, &QPushButton::clicked, this, &frmSectionResults::Help_Click);
    return tab;
}

// Two groups of report buttons and three check boxes. The first group opens files in the report
// editor or a data dialog, the second calls the print routines. The boxes are read when a report
// is made, either directly or through the globals they set.
QWidget* frmSectionResults::BuildReportsTab()
{
    auto* tab = new QWidget;
    QFont small = tab->font();
    small.setPointSizeF(8);
    tab->setFont(small);
    // A doubled ampersand shows as one; a single one would be taken by Qt as the mark of a
    // shortcut key.
    auto* edit = new QGroupBox("Select the report you wish to edit && print", tab);
    cmdEditMinute = Button(edit, "cmdEditMinute", "Summary Report (Minute)");
    cmdEditLog = Button(edit, "cmdEditLog", "Current Log File");
    cmdViewExtraPlanData = Button(edit, "cmdViewExtraPlanData", "View additional structure data");
    cmdViewExtraPlanLog = Button(edit, "cmdViewExtraPlanLog", "View the additional plan data log");
    auto* editLayout = new QGridLayout(edit);
    editLayout->addWidget(Text("The two reports below can be viewed, edited and printed  in MS WORD form.  The editor "
                               "path is set in 'Options' menu.",
                               edit),
                          0, 0, 1, 2);
    editLayout->addWidget(cmdEditMinute, 1, 0);
    editLayout->addWidget(cmdEditLog, 1, 1);
    editLayout->addWidget(Text("Additional Data:  This only relates to a select number of parameters used in the "
                               "analysis of continuous structures.",
                               edit),
                          2, 0, 1, 2);
    editLayout->addWidget(Text("However, not all structures assessed in this run will have additional data "
                               "associated with them.",
                               edit),
                          3, 0, 1, 2);
    editLayout->addWidget(cmdViewExtraPlanData, 4, 0);
    editLayout->addWidget(cmdViewExtraPlanLog, 4, 1);

    auto* view = new QGroupBox("Select the report you wish to view && print", tab);
    cmdPrintRestrictedBridges = Button(view, "cmdPrintRestrictedBridges", "Restricted Bridges Only");
    cmdPrintAllBridges = Button(view, "cmdPrintAllBridges", "All Bridges on Route");
    cmdPrintVehicleDetails = Button(view, "cmdPrintVehicleDetails", "Current Vehicle Details");
    cmdPrintRouteDetails = Button(view, "cmdPrintRouteDetails", "Current Route Details");
    auto* viewLayout = new QGridLayout(view);
    viewLayout->addWidget(Text("NOTE:  These reports can only be viewed and printed but not edited.", view), 0, 0, 1,
                          2);
    viewLayout->addWidget(cmdPrintRestrictedBridges, 1, 0);
    viewLayout->addWidget(cmdPrintAllBridges, 1, 1);
    viewLayout->addWidget(cmdPrintVehicleDetails, 2, 0);
    viewLayout->addWidget(cmdPrintRouteDetails, 2, 1);

    chkShowNotesOnReport = new QCheckBox(" Show explanatory notes on bridge reports", tab);
    chkShowNotesOnReport->setObjectName("chkShowNotesOnReport");
    // This choice lives only in the widget: PrintReportAllBridges reads it at each print, and a
    // new window starts with the notes on. The two boxes below get their state from globals in
    // ShowJob instead.
    chkShowNotesOnReport->setChecked(true);
    chkIncludeComments = new QCheckBox(" Include Job ID comments on all reports", tab);
    chkIncludeComments->setObjectName("chkIncludeComments");
    chkIncludeTotalNumPlans = new QCheckBox(" Include the total number of assessed", tab);
    chkIncludeTotalNumPlans->setObjectName("chkIncludeTotalNumPlans");

    cmdSaveApplication = Button(tab, "cmdSaveApplication", "Save Application to DataBase");
    cmdReportsHelp = Button(tab, "cmdReportsHelp", "Help");
    cmdCancelReports = Button(tab, "cmdCancelReports", "Cancel");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdSaveApplication);
    bottom->addStretch(1);
    bottom->addWidget(cmdReportsHelp);
    bottom->addWidget(cmdCancelReports);

    for (auto* grid : {editLayout, viewLayout}) grid->setVerticalSpacing(3);
    auto* layout = new QVBoxLayout(tab);
    layout->setSpacing(3);
    layout->addWidget(edit);
    layout->addWidget(view);
    layout->addWidget(chkShowNotesOnReport);
    layout->addWidget(chkIncludeComments);
    layout->addWidget(chkIncludeTotalNumPlans);
    // The end of the check box caption above, on a label of its own because a check box does not
    // wrap its text. The left margin of 18 brings it in under the caption rather than under the
    // box. A click on it does not tick the box.
    auto* total = Text("  structures in the Summary Report", tab, false);
    total->setContentsMargins(18, 0, 0, 0);
    layout->addWidget(total);
    layout->addStretch(1);
    layout->addLayout(bottom);

    connect(cmdEditMinute, &QPushButton::clicked, this, &frmSectionResults::cmdEditMinute_Click);
    connect(cmdEditLog, &QPushButton::clicked, this, &frmSectionResults::cmdEditLog_Click);
    connect(cmdViewExtraPlanData, &QPushButton::clicked, this, &frmSectionResults::cmdViewExtraPlanData_Click);
    connect(cmdViewExtraPlanLog, &QPushButton::clicked, this, &frmSectionResults::cmdViewExtraPlanLog_Click);
    connect(cmdPrintRestrictedBridges, &QPushButton::clicked, this,
            &frmSectionResults::cmdPrintRestrictedBridges_Click);
    connect(cmdPrintAllBridges, &QPushButton::clicked, this, &frmSectionResults::cmdPrintAllBridges_Click);
    connect(cmdPrintVehicleDetails, &QPushButton::clicked, this, &frmSectionResults::cmdPrintVehicleDetails_Click);
    connect(cmdPrintRouteDetails, &QPushButton::clicked, this, &frmSectionResults::cmdPrintRouteDetails_Click);
    connect(cmdSaveApplication, &QPushButton::clicked, this, &frmSectionResults::cmdSaveApplication_Click);
    connect(cmdReportsHelp, &QPushButton::clicked, this, &frmSectionResults::Help_Click);
    connect(cmdCancelReports, &QPushButton::clicked, this, &frmSectionResults::Cancel_Click);
    // clicked, not toggled: it comes from the user's action and not from setChecked. So ShowJob
    // can set the boxes from the globals without the handlers writing back to them.
    connect(chkIncludeComments, &QCheckBox::clicked, this, &frmSectionResults::chkIncludeComments_Click);
    connect(chkIncludeTotalNumPlans, &QCheckBox::clicked, this, &frmSectionResults::chkIncludeTotalNumPlans_Click);
    return tab;
}

// Two groups of the same build, one for unfactored and one for factored envelopes. Each has its
// explanation on the left, over three grid rows, and the file list, button and direction note on
// the right.
QWidget* frmSectionResults::BuildDetailedTab()
{
    auto* tab = new QWidget;
    auto* heading = Text("Envelopes generated for continuous bridges", tab, false);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);

    // The lists start as children of the tab; adding them to a group's grid layout makes them
    // children of that group.
    const auto listBox = [tab](const char* name) {
        auto* list = new QListWidget(tab);
        list->setObjectName(name);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        return list;
    };
    auto* raw = new QGroupBox("Unfactored Values", tab);
    flbRawValues = listBox("flbRawValues");
    cmdRaw = Button(raw, "cmdRaw", "View Envelope");
    lblReverseDirNote1 =
        DataLabel(raw, "lblReverseDirNote1", "(The symbol ^ indicates the vehicle travelled in the reverse direction)");
    lblReverseDirNote1->setWordWrap(true);
    // ShowJob decides on this note and its twin below, from the job's direction of travel.
    lblReverseDirNote1->hide();
    auto* rawLayout = new QGridLayout(raw);
    rawLayout->addWidget(Text("For continuous structures ORVEX will generate envelopes of unfactored KV vehicle "
                              "moments and shears.  Select the structure number for which vehicle moment envelopes "
                              "are to be viewed and/or printed.  Note that shear and reaction envelopes will only be "
                              "included in the report if a shear and/or reaction capacity check has been flagged for "
                              "the structure via a *V=...  or  *R=...  specification.",
                              raw),
                         0, 0, 3, 1);
    rawLayout->addWidget(flbRawValues, 0, 1);
    rawLayout->addWidget(cmdRaw, 1, 1);
    rawLayout->addWidget(lblReverseDirNote1, 2, 1);
    rawLayout->setColumnStretch(0, 3);
    rawLayout->setColumnStretch(1, 2);

    auto* factored = new QGroupBox("Factored Values", tab);
    flbFactoredValues = listBox("flbFactoredValues");
    cmdVFactored = Button(factored, "cmdVFactored", "View Envelope");
    lblReverseDirNote2 = DataLabel(factored, "lblReverseDirNote2",
                                   "(The symbol ^ indicates the vehicle moved in the reverse direction)");
    lblReverseDirNote2->setWordWrap(true);
    lblReverseDirNote2->hide();
    auto* factoredLayout = new QGridLayout(factored);
    factoredLayout->addWidget(
        Text("The calculated KV vehicle moments are factored for distribution, dynamic impact and limit state "
             "effects.  The maximum (+)ve and (-)ve values of these moments (designated M1, M2, M3) are saved, "
             "together with corresponding section capacities, to a text file with the extension ENV.   Highlight the "
             "file you wish to view and/or print then click the 'View Envelope' button.  The symbol 'u' indicates "
             "ultimate factored moments.",
             factored),
        0, 0, 3, 1);
    factoredLayout->addWidget(flbFactoredValues, 0, 1);
    factoredLayout->addWidget(cmdVFactored, 1, 1);
    factoredLayout->addWidget(lblReverseDirNote2, 2, 1);
    factoredLayout->setColumnStretch(0, 3);
    factoredLayout->setColumnStretch(1, 2);
    // Set on the groups, the smaller size passes down to children that have set no size of their
    // own. The heading lies outside both groups and keeps its size.
    for (QWidget* w : {static_cast<QWidget*>(raw), static_cast<QWidget*>(factored)}) {
        QFont small = w->font();
        small.setPointSizeF(8);
        w->setFont(small);
    }

    cmdDetailedResultsHelp = Button(tab, "cmdDetailedResultsHelp", "Help");
    cmdCancelDetailedReport = Button(tab, "cmdCancelDetailedReport", "Cancel");
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdDetailedResultsHelp);
    bottom->addWidget(cmdCancelDetailedReport);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(heading);
    layout->addWidget(raw, 1);
    layout->addWidget(factored, 1);
    layout->addLayout(bottom);

    connect(cmdRaw, &QPushButton::clicked, this, &frmSectionResults::cmdRaw_Click);
    connect(cmdVFactored, &QPushButton::clicked, this, &frmSectionResults::cmdVFactored_Click);
    connect(cmdDetailedResultsHelp, &QPushButton::clicked, this, &frmSectionResults::Help_Click);
    connect(cmdCancelDetailedReport, &QPushButton::clicked, this, &frmSectionResults::Cancel_Click);
    return tab;
}

// ---- Load ---------------------------------------------------------------------------

void frmSectionResults::Form_Load()
{
    // The level names are taken once, by the lists' owner; the rest follows each read.
    ShowJob();
}

// Brings the window in line with the global job and options. It runs at construction and again
// after each log read, so it must put right what an earlier job left, not only fill in a fresh
// window.
void frmSectionResults::ShowJob()
{
    setWindowTitle(ToQt(ResultsWindowCaption()));
    // A value of 2 is taken as travel both ways. Only then can the lists need the note on the ^
    // symbol, and for other values the notes are hidden again.
    const bool bothWays = gJobOptions.TravelDirection == 2;
    lblReverseDirNote1->setVisible(bothWays);
    lblReverseDirNote2->setVisible(bothWays);
    // Comments of blanks only count as none. The global has to be cleared as well as the box,
    // because the box is set from it a few lines on: with the option left on by an earlier job, a
    // job without comments would otherwise show a ticked box that is disabled. The choice is not
    // remembered, so a later job with comments starts unticked.
    if (Trim(gJobID.JobIDComments).empty()) {
        chkIncludeComments->setEnabled(false);
        chkIncludeComments->setChecked(false);
        gIncludeJobComments = false;
    } else {
        chkIncludeComments->setEnabled(true);
    }
    chkIncludeTotalNumPlans->setChecked(gIncludeTotalNumPlans);
    chkIncludeComments->setChecked(gIncludeJobComments);
    RefreshFileLists();
}

void frmSectionResults::RefreshFileLists()
{
    // The folder's envelope files are listed only while they are these results' own:
    // another program's run or working copy since has put another job's there, or cleared them.
    const bool own = EnvelopesAreOfCurrentJob();
    // Refills a list and keeps the user's choice where it can. The chosen text is copied first,
    // since clear deletes the items. If that file is no longer listed, nothing is chosen
    // afterwards. When the folder is not this job's, the list simply stays empty.
    const auto fill = [own](QListWidget* list, const char* pattern) {
        const QString selected = list->currentItem() ? list->currentItem()->text() : QString();
        list->clear();
        if (own)
            for (const std::string& name : TempFileList(pattern)) list->addItem(ToQt(name));
        const auto same = list->findItems(selected, Qt::MatchExactly);
        if (!selected.isEmpty() && !same.isEmpty()) list->setCurrentItem(same.front());
    };
    fill(flbRawValues, kRawEnvelopePattern);
    fill(flbFactoredValues, kFactoredEnvelopePattern);
}

void frmSectionResults::LoadLogFile()
{
    // The read comes first, as all below draws on it. Setting the pending flag here gives each
    // newly read log its own single warning box, even if the log before it had already been warned
    // of.
    mResults.LoadLogFile();
    mLogWarningPending = !mResults.LogReadWarning().empty();
    ShowJob();
    ShowLogWarning();
}

// Keeps the red line above the tabs and the window's height in step. It is called on each log read
// and tab change, because the line is left out on the Detailed Results tab, index 2.
void frmSectionResults::ShowLogWarning()
{
    const std::string warning = mResults.LogReadWarning();
    lblLogWarning->setText(ToQt(warning));
    const bool shown = !warning.empty() && SSTabMain->currentIndex() != 2;
    lblLogWarning->setVisible(shown);
    // The warning takes its own room above the tabs: the window grows by it rather than
    // squeezing the tabs' frames and buttons.
    const QMargins margins = layout()->contentsMargins();
    // The text wraps within 597 - 4 - 4 = 589 pixels. If it is 26 high at that width, extra is 26
    // + 2 of spacing = 28 and the window becomes 462 + 28 = 490 high. With no warning shown extra
    // is 0, which brings the height back to 462.
    const int extra =
        shown ? lblLogWarning->heightForWidth(kWidth - margins.left() - margins.right()) + layout()->spacing() : 0;
    // Resizes only on a real change, so changing between two tabs that both show the warning
    // leaves the window and its frame alone.
    if (height() != kHeight + extra) {
        setFixedSize(kWidth, kHeight + extra);
        FitFrameToForm(this);
    }
}

bool frmSectionResults::WarnOnceAboutTheLog()
{
    // True means that a box was shown just now, and callers then hold back their own note on
    // missing restrictions. The flag is dropped before the box opens, so a call that arrives while
    // it is up finds nothing pending and opens no second one.
    if (!mLogWarningPending) return false;
    mLogWarningPending = false;
    MsgBox(mResults.LogReadWarning(), vbOKOnly | vbExclamation);
    return true;
}

void frmSectionResults::ShowLastLog()
{
    // The results count from 1, so after the read the first restricted one goes on show. With
    // none, index 1 lies above a count of 0, and the range checks in the handlers turn their
    // clicks away.
    LoadLogFile();
    mResults.mCurrentIndex = 1;
    DisplayResults();
}

// ---- Tabs ---------------------------------------------------------------------------

void frmSectionResults::SetTab(int tab) { SSTabMain->setCurrentIndex(tab); }
int frmSectionResults::Tab() const { return SSTabMain->currentIndex(); }

// Runs for a tab change by the user and by code alike. A stale folder on the Detailed Results tab
// ends it before the lists are refilled. The Reports tab ends after the refresh, and only the
// review tab goes on to the messages.
void frmSectionResults::SSTabMain_Click()
{
    // The Detailed Results tab lists the folder's envelope files: the folder is judged first.
    if (SSTabMain->currentIndex() == 2 && !EnvelopesOfCurrentJobCheck()) return;
    RefreshFileLists();
    ShowLogWarning();
    if (SSTabMain->currentIndex() != 0) return;
    const bool warned = WarnOnceAboutTheLog();
    // With restricted results to step through, the review tab stays. Without any it would have
    // nothing to show, so the code below moves on to Reports.
    if (mResults.mRestrictedCount > 0) return;
    if (!warned)
        MsgBox("NOTE! There were no restrictions imposed on any of the structures along this route.  If you wish to "
               "check results for all structures, use the options available in the \"Reports\" tab. Click OK to view "
               "and edit reports now.",
               vbOKCancel, "Review restricted structures");
    // This raises currentChanged and so enters this method again, now with index 1. That inner
    // call refreshes and returns before the messages, so the note is not repeated.
    SSTabMain->setCurrentIndex(1);
}

// ---- The review display -------------------------------------------------------------

void frmSectionResults::DisplayResults()
{
    // Without restricted results nothing is applied to the review widgets. The log warning can
    // still appear on another tab, but the note and the move to Reports belong to the review tab.
    if (mResults.mRestrictedCount <= 0) {
        // Read before a box can open, so the decision rests on the tab that was on show when the
        // display was asked for.
        const bool onReview = SSTabMain->currentIndex() == 0;
        const bool warned = WarnOnceAboutTheLog();
        if (onReview) {
            if (!warned)
                MsgBox("NOTE! There were no restrictions imposed on any of the structures along the route.  If you "
                       "wish to check results for all structures, use the options available in the \"Reports\" tab. "
                       "Click OK to view and edit these reports now.",
                       vbOKCancel, "Review restricted structures");
            SSTabMain->setCurrentIndex(1);
        }
    } else {
        WarnOnceAboutTheLog();
        // The view is a temporary that lives until Apply returns, which is long enough because
        // Apply copies its values into the widgets and keeps no reference.
        Apply(ReviewDisplay(mResults));
        // The open override dialog always names the structure visit its OK changes.
        if (mChangeDialog && !mChangeDialog->Closing() && mChangeDialog->isVisible())
            mChangeDialog->SetStructure(
                mResults.mRestrictedResults[static_cast<size_t>(mResults.mCurrentIndex)].PlanNo);
    }
    // A view button makes sense only with files to choose from, so an empty list hides it. This
    // and the navigation buttons are settled in both cases above, with restricted results or
    // without.
    cmdRaw->setVisible(flbRawValues->count() > 0);
    cmdVFactored->setVisible(flbFactoredValues->count() > 0);
    UpdateNavigationButtons();
}

void frmSectionResults::Apply(const ReviewView& view)
{
    // Each field of an entry is optional, and one that is not set leaves the widget as it stands.
    // A view must therefore state whatever has to be undone from the result before, such as a
    // label to be hidden again. Entries are applied in the order the view gives them.
    for (const ReviewView::Entry& e : view.Controls()) {
        // at() throws for a name that no widget has, so a control added to the view needs a widget
        // of the same name in this window.
        QWidget* w = mControls.at(e.name);
        const ControlView& c = *e.view;
        if (c.text) {
            // One text field serves four kinds of widget, each with its own setter. A widget of
            // another kind is passed over without notice.
            if (auto* label = qobject_cast<QLabel*>(w)) label->setText(ToQt(*c.text));
            else if (auto* frame = qobject_cast<QGroupBox*>(w)) frame->setTitle(ToQt(*c.text));
            else if (auto* box = qobject_cast<QTextEdit*>(w)) {
                box->setPlainText(ToQtLines(*c.text));
                // Puts the cursor at the start, so that long comments show from their first line.
                box->moveCursor(QTextCursor::Start);
            } else if (auto* button = qobject_cast<QPushButton*>(w)) button->setText(ToQt(*c.text));
        }
        // The colour works only with the fill switched on as well, since a label is otherwise
        // drawn transparent over its parent.
        if (c.background) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, ToColour(*c.background));
            w->setPalette(p);
            w->setAutoFillBackground(true);
        }
        if (c.enabled) w->setEnabled(*c.enabled);
        // setAlignment replaces both directions at once, so the vertical centring has to be given
        // again along with left or centre.
        if (c.alignment)
            if (auto* label = qobject_cast<QLabel*>(w))
                label->setAlignment((*c.alignment == TextAlign::Left ? ::Qt::AlignLeft : ::Qt::AlignHCenter) |
                                    ::Qt::AlignVCenter);
        if (c.visible) w->setVisible(*c.visible);
        // The picture is drawn after the restriction labels and before the structure panel.
        if (std::string(e.name) == "lblRecRestriction" && view.graphic) Graphic->Apply(*view.graphic);
    }
    // Painted as soon as the program waits for the user again: a run's end, which shows a
    // result twice and refreshes the window between, paints it once, with the last result.
    update();
}

void frmSectionResults::UpdateNavigationButtons()
{
    // mResults decides what can be stepped to; this only passes its answer on. The two section
    // buttons are not among those switched here.
    const SectionResults::NavigationButtons b = mResults.UpdateNavigationButtons();
    cmdGoToFirstRestriction->setEnabled(b.first);
    cmdPREVIOUS->setEnabled(b.previous);
    cmdNEXT->setEnabled(b.next);
    cmdGoToLastRestriction->setEnabled(b.last);
}

void frmSectionResults::Navigate(SectionResults::Step step)
{
    // Valid positions run from 1 to the count: with 3 restricted results, 1 to 3 pass and 0 or 4
    // do nothing. The step itself, and what happens at either end, is left to mResults, after
    // which the display is built anew from the position it has reached.
    if (mResults.mCurrentIndex < 1 || mResults.mCurrentIndex > mResults.mRestrictedCount) return;
    mResults.Navigate(step);
    DisplayResults();
}

void frmSectionResults::cmdGoToFirstRestriction_Click() { Navigate(SectionResults::Step::First); }
void frmSectionResults::cmdPREVIOUS_Click() { Navigate(SectionResults::Step::Previous); }
void frmSectionResults::cmdNEXT_Click() { Navigate(SectionResults::Step::Next); }
void frmSectionResults::cmdGoToLastRestriction_Click() { Navigate(SectionResults::Step::Last); }
void frmSectionResults::cmdBACKSECTION_Click() { Navigate(SectionResults::Step::BackSection); }
void frmSectionResults::cmdForwardSection_Click() { Navigate(SectionResults::Step::ForwardSection); }

// ---- The override -------------------------------------------------------------------

void frmSectionResults::cmdChangeRestriction_Click()
{
    // Also guards the indexing below, which would read outside the results when there is no
    // current one.
    if (mResults.mCurrentIndex < 1 || mResults.mCurrentIndex > mResults.mRestrictedCount) return;
    // A dialog hidden by OK is used again and so keeps its last choice. One that was cancelled is
    // already due for deletion and would vanish under the user if shown again, so a new one takes
    // its place in the pointer while the old one deletes itself.
    if (!mChangeDialog || mChangeDialog->Closing()) mChangeDialog = new frmChangeRestriction(this);
    // Set at each opening, because the user may have stepped to another structure since the dialog
    // was last shown.
    mChangeDialog->SetStructure(mResults.mRestrictedResults[static_cast<size_t>(mResults.mCurrentIndex)].PlanNo);
    mChangeDialog->ShowCentred();
}

// Called by the dialog's OK with a code from 1 to 4. False tells it to stay open, true lets it
// hide.
bool frmSectionResults::ChangeRestriction(int16_t code)
{
    // An empty text means the change is allowed; otherwise it is the reason, shown as it stands,
    // and mResults is left unchanged.
    const std::string refusal = mResults.ChangeRefusal();
    if (!refusal.empty()) {
        MsgBox(refusal, vbOKOnly | vbExclamation, "Change Restriction");
        return false;
    }
    mResults.ChangeRestriction(code);
    // Redraws from the changed results, so the labels and the picture show the override at once.
    // The position stays with mResults.
    DisplayResults();
    return true;
}

// ---- Reports ------------------------------------------------------------------------

void frmSectionResults::PrintRawMoment(const std::string& fileName) { orvex::PrintRawMoment(mResults, fileName); }

void frmSectionResults::PrintFactoredMoment(const std::string& fileName)
{
    // The qualifier is needed: inside the class the bare name finds this method first, which takes
    // one argument, and hides the free function that takes the results too.
    orvex::PrintFactoredMoment(mResults, fileName);
}

void frmSectionResults::PrintSummaryReport()
{
    if (!ResultsOfCurrentJob(mResults)) return;
    // Taken after the check, so a refused report does not touch the pointer. The object lasts
    // until the method returns, through the whole making of the report.
    BusyCursor busy;
    orvex::PrintSummaryReport(mResults);
}

void frmSectionResults::PrintReportAllBridges(bool restrictedOnly)
{
    if (!ResultsOfCurrentJob(mResults)) return;
    // The page cannot say that the log behind it was not read whole.
    const std::string warning = mResults.LogReadWarning();
    // Unlike WarnOnceAboutTheLog this neither reads nor clears the pending flag, so the box comes
    // before each of these reports. The busy pointer starts only after it has been answered.
    if (!warning.empty()) MsgBox(warning, vbOKOnly | vbExclamation);
    BusyCursor busy;
    orvex::PrintReportAllBridges(mResults, restrictedOnly, chkShowNotesOnReport->isChecked());
}

void frmSectionResults::cmdViewMVEnvelopes_Click()
{
    if (mResults.mCurrentIndex < 1 || mResults.mCurrentIndex > mResults.mRestrictedCount) return;
    if (!EnvelopesOfCurrentJobCheck()) return;
    // The lists serve as the source of names here, so they are refilled after the folder has
    // passed its check. Otherwise names from an earlier look at it could be matched to the result
    // on show.
    RefreshFileLists();
    std::vector<std::string> factored, raw;
    for (int i = 0; i < flbFactoredValues->count(); ++i) factored.push_back(FromQt(flbFactoredValues->item(i)->text()));
    for (int i = 0; i < flbRawValues->count(); ++i) raw.push_back(FromQt(flbRawValues->item(i)->text()));
    // Picks from both lists the files that belong to the current result. Either name may come back
    // empty, and each is tested by itself, so one envelope is still shown where the other is
    // lacking.
    const EnvelopePair files = EnvelopesOfResultOnShow(mResults, factored, raw);
    if (!files.factored.empty()) PrintFactoredMoment(files.factored);
    if (!files.raw.empty()) PrintRawMoment(files.raw);
}

// A file chosen from a list is opened only while the folder still holds these results'
// run: another program may have run since the list was filled.
void frmSectionResults::cmdRaw_Click()
{
    // With nothing chosen the name is empty. The folder check is then skipped, as there is no file
    // it could concern, and the empty name is passed on.
    const std::string name = flbRawValues->currentItem() ? FromQt(flbRawValues->currentItem()->text()) : "";
    if (!name.empty() && !EnvelopesOfCurrentJobCheck()) return;
    PrintRawMoment(name);
}

void frmSectionResults::cmdVFactored_Click()
{
    // Goes the same way as the unfactored button, on the other list.
    const std::string name = flbFactoredValues->currentItem() ? FromQt(flbFactoredValues->currentItem()->text()) : "";
    if (!name.empty() && !EnvelopesOfCurrentJobCheck()) return;
    PrintFactoredMoment(name);
}

void frmSectionResults::cmdEditMinute_Click() { PrintSummaryReport(); }

namespace {

// The report editor on a file of the temporary-files folder.
void OpenInEditor(const std::string& fileName)
{
    // With no folder set, or one of blanks only, nothing is opened and nothing is said.
    if (TrimSpacesAndTabs(gDefaults.TempDir).empty()) return;
    OpenWithProgram(gDefaults.ReportEditor, FileIn(gDefaults.TempDir, fileName, "TempDir").string());
}

} // namespace

// The log buttons open the folder's file only while it is the log of this window's job:
// another program on the installation may have run another job there since.
void frmSectionResults::cmdEditLog_Click()
{
    if (LogOfCurrentJobCheck()) OpenInEditor(kLogFile);
}

// What the run logged of each structure is shown only while the folder's log is this
// window's run's, as the log buttons judge it, before the dialog opens and at each look in it.
void frmSectionResults::cmdViewExtraPlanData_Click()
{
    if (!LogOfCurrentJobCheck()) return;
    // The dialog looks at the log again while it is open and reports by this value that it has
    // become another run's. The check then runs once more; its answer is not needed, as there is
    // nothing left to open.
    if (RunViewExtraPlanData(this) == kExtraDataOfAnotherRun) LogOfCurrentJobCheck();
}

void frmSectionResults::cmdViewExtraPlanLog_Click()
{
    if (!LogOfCurrentJobCheck()) return;
    // Starts as missing, so a blank folder setting leads to the same message as a file that is not
    // there. Only a 0 from the check lets the method go on.
    int missing = 1;
    if (!TrimSpacesAndTabs(gDefaults.TempDir).empty()) {
        mResults.mFilePath = FileIn(gDefaults.TempDir, kExtraPlanDataFileName, "TempDir").string();
        CheckFileExists(mResults.mFilePath, missing, kNoWarning);
    }
    if (missing != 0) {
        MsgBox("No data has been written to this log file!", vbOKOnly);
        return;
    }
    // Reached only after the branch above has set the path and found the file, so mFilePath cannot
    // be one left from earlier use.
    OpenWithProgram(gDefaults.ReportEditor, mResults.mFilePath);
}

void frmSectionResults::cmdPrintRestrictedBridges_Click() { PrintReportAllBridges(true); }
void frmSectionResults::cmdPrintAllBridges_Click() { PrintReportAllBridges(false); }
void frmSectionResults::cmdPrintVehicleDetails_Click() { PrintReportVehicle(); }
void frmSectionResults::cmdPrintRouteDetails_Click() { PrintReportRoute(2); }

void frmSectionResults::cmdSaveApplication_Click()
{
    // A number of blanks only counts as none, and the save is refused before anything is written.
    if (Trim(gJobID.KVNumber).empty()) {
        MsgBox("Cannot save this application - there is no KV Number!", vbOKOnly);
        return;
    }
    SaveApplication();
}

void frmSectionResults::Help_Click() { ShowHelpFile("Results-Reports.htm"); }

void frmSectionResults::Cancel_Click()
{
    // Serves the Cancel buttons of all three tabs. Whoever set unload takes over the closing;
    // otherwise the window removes itself. deleteLater waits for the event loop, because this runs
    // inside the click of a button that is deleted along with the window.
    if (unload) unload();
    else deleteLater();
}

// Written at once to the global, from which ShowJob sets the box again after the next log read.
// The same holds for the handler below.
void frmSectionResults::chkIncludeComments_Click() { gIncludeJobComments = chkIncludeComments->isChecked(); }
void frmSectionResults::chkIncludeTotalNumPlans_Click()
{
    gIncludeTotalNumPlans = chkIncludeTotalNumPlans->isChecked();
}

} // namespace orvex
