/*
 * Builds the five-tab structure form and keeps its controls in step with model_, which holds the
 * form's state and carries out its procedures. An event that works on the model goes through
 * Run(): ReadWidgets() copies the controls into the model, the procedure changes the model, and
 * ShowModel() copies it back. The flag showing_ stops signals raised by that copying from starting
 * another round, and running_ lets nested calls share the outermost one. The tabs must be built
 * before Connect() and Form_Load(), which use their widgets.
 */
#include "structures/forms/frmSectionPlan.h"
#include "platform/qt/widget_builders.h"
#include "structures/structure_report.h"

#include "structures/forms/frmDistributionFactors.h"
#include "structures/forms/frmKFactors.h"
#include "structures/forms/frmShearReactionCheck.h"
#include "structures/forms/frmSpanNoteHelp.h"
#include "structures/forms/frmSupportTypes.h"
#include "structures/forms/structure_widgets.h"

#include "platform/qt/cell_editor.h"
#include "platform/qt/control_events.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/main_shell.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/security.h"
#include "store/structure.h"

#include <QAbstractItemDelegate>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orvex {

namespace {

// Sizes are written in twips and divided by this in whole numbers, so the rest is dropped: 2200
// twips become 146 pixels.
constexpr int kTwips = 15; // twips to a pixel

// The group, not the parent widget, decides which buttons exclude one another, so options that
// belong together must be given the same group.
QRadioButton* Option(const char* name, const char* caption, QButtonGroup* group)
{
    auto* option = Named(new QRadioButton, name);
    SetCaption(option, caption);
    group->addButton(option);
    return option;
}

QCheckBox* Check(const char* name, const char* caption)
{
    auto* check = Named(new QCheckBox, name);
    SetCaption(check, caption);
    return check;
}

// An option of a group that may have none selected.
void SetOption(QRadioButton* option, bool checked)
{
    // Qt refuses to uncheck the chosen button of an exclusive group, so the group is made
    // non-exclusive for the change and then put back. The partner is not switched off meanwhile:
    // going from Culvert to Bridge, both are on until ShowModel() reaches SetOption(optCulvert,
    // false). A caller must therefore set each button of the group.
    if (option->isChecked() == checked) return;
    QButtonGroup* group = option->group();
    const bool exclusive = group && group->exclusive();
    if (group) group->setExclusive(false);
    option->setChecked(checked);
    if (group) group->setExclusive(exclusive);
}

// Text that has not changed is left alone, because setText() moves the cursor to the end and drops
// the selection and the undo history. ShowModel() runs after each keystroke in a span number box,
// so the user would feel that while typing.
void SetBoxText(QLineEdit* box, const std::string& text)
{
    const QString shown = ToQt(text);
    if (box->text() == shown) return;
    box->setText(shown);
}

// Refills the list only when it differs from shown, the caller's record of what was last put in.
// The count is compared too, in case the combo no longer matches that record. Refilling loses the
// current choice, so SetIndex() has to follow.
void SetItems(QComboBox* combo, const std::vector<std::string>& items, std::vector<std::string>& shown)
{
    if (items == shown && combo->count() == static_cast<int>(items.size())) return;
    combo->clear();
    for (const std::string& item : items) combo->addItem(ToQt(item));
    shown = items;
}

// An index outside the list selects nothing: with four items, 3 picks the last one, while 4 or -1
// gives -1.
void SetIndex(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// Runs `handler` each time the widget loses the focus (LostFocus).
class FocusOutFilter : public QObject {
public:
    // The filter is a child of the widget it watches and is deleted with it, so the creator need
    // not keep a pointer. The handler must not use anything that dies before the widget.
    FocusOutFilter(QWidget* widget, std::function<void()> handler) : QObject(widget), handler_(std::move(handler))
    {
        widget->installEventFilter(this);
    }
    // The filter only listens: the base method returns false, so the widget still gets the event,
    // after handler_ has run.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Not when another window or a popup takes the focus: the box is still the
        // form's focused control.
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) handler_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

// Shows the structure list in its load mode, in front of the structure form, when the
// list exists in this program.
void ShowStructureListForLoading()
{
    // Without a shell, or when the shell gives no such form, nothing is shown.
    MainShell* main = Shell();
    QWidget* list = main ? main->Form("frmSelectVAZ") : nullptr;
    if (!list) return;
    // The two buttons are looked up by object name, so renaming them in the list form would
    // silently skip this step. They are set before the list is shown, so it appears in its load
    // mode at once.
    if (auto* load = list->findChild<QWidget*>("cmdLoadPlan")) load->setVisible(true);
    if (auto* print = list->findChild<QWidget*>("cmdPrint")) print->setVisible(false);
    main->ShowForm("frmSelectVAZ");
    main->FrontForm("frmSelectVAZ");
}

} // namespace

// ---- Building ---------------------------------------------------------------------------------

frmSectionPlan::frmSectionPlan()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kStructureFormCaption);
    // 12000 by 8400 twips make a form of 800 by 560 pixels, which the user cannot resize.
    setFixedSize(12000 / kTwips, 8400 / kTwips);
    SSTabMain = Named(new QTabWidget(this), "SSTabMain");
    // The order of these calls fixes the tab numbers that model_.SSTabMain and ShowOnTab() use: 0
    // is the first tab, and capacity set 1 is on tab 3. Moving a tab means changing those numbers
    // and kStructureTabs as well.
    SSTabMain->addTab(BuildStructureIdTab(), kStructureTabs[0]);
    SSTabMain->addTab(BuildStructuralDataTab(), kStructureTabs[1]);
    SSTabMain->addTab(BuildSpanDetailsTab(), kStructureTabs[2]);
    SSTabMain->addTab(BuildCapacityTab(1), kStructureTabs[3]);
    SSTabMain->addTab(BuildCapacityTab(2), kStructureTabs[4]);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(SSTabMain);
    // Connected after the tabs are added, because adding the first one already changes the current
    // tab and would run a tab procedure on a half-built form.
    Connect();
    Form_Load();
}

frmSectionPlan::~frmSectionPlan() = default;

// Widgets made with a null parent get one when their layout is installed on the tab or a group
// box.
QWidget* frmSectionPlan::BuildStructureIdTab()
{
    auto* tab = new QWidget;
    auto* layout = new QGridLayout(tab);
    auto* ids = new QFormLayout;
    txtPlanNumber = Box(nullptr, "txtPlanNumber");
    txtRoadNumber = Box(nullptr, "txtRoadNumber");
    txtRoadName = Box(nullptr, "txtRoadName");
    txtStructureName = Box(nullptr, "txtStructureName");
    txtLocation = Box(nullptr, "txtLocation");
    txtNode1Span = Box(nullptr, "txtNode1Span");
    cboTypeCarriageway = Named(new QComboBox, "cboTypeCarriageway");
    // The model stores the position of the chosen item, not its text, so the order of the items in
    // these tables is part of the data's meaning.
    for (const char* item : kCarriagewayItems) cboTypeCarriageway->addItem(item);
    cboRestriction = Named(new QComboBox, "cboRestriction");
    for (const CodedItem& item : kRestrictionItems) cboRestriction->addItem(item.text);
    ids->addRow("Structure No:", txtPlanNumber);
    ids->addRow("Road Number:", txtRoadNumber);
    ids->addRow("Road Name:", txtRoadName);
    ids->addRow("Structure Name:", txtStructureName);
    ids->addRow("Location:", txtLocation);
    ids->addRow("Type of carriageway:", cboTypeCarriageway);
    ids->addRow("Type of forced restriction:", cboRestriction);
    ids->addRow("Node associated with Span 1:", txtNode1Span);
    layout->addLayout(ids, 0, 0, 3, 1);

    // Puts two options into a titled box. It affects the looks alone; which options exclude each
    // other is settled by the three button groups below.
    const auto frame = [](const char* title, QRadioButton* a, QRadioButton* b) {
        auto* box = new QGroupBox(title);
        auto* v = new QVBoxLayout(box);
        v->addWidget(a);
        v->addWidget(b);
        return box;
    };
    // Each pair has a group of its own, so a choice in one pair leaves the other two alone.
    auto* support = new QButtonGroup(tab);
    optSimplySupported = Option("optSimplySupported", "Simply Supported", support);
    optContinuous = Option("optContinuous", "Continuous", support);
    layout->addWidget(frame("Type of Structure", optSimplySupported, optContinuous), 0, 1);
    auto* sets = new QButtonGroup(tab);
    optOneCapSet = Option("optOneCapSet", "Single capacity set", sets);
    optTwoCapSet = Option("optTwoCapSet", "Two capacity sets", sets);
    layout->addWidget(frame("Number of Moment Capacity Sets", optOneCapSet, optTwoCapSet), 1, 1);
    auto* purpose = new QButtonGroup(tab);
    optLowSpeedCheckOnly =
        Option("optLowSpeedCheckOnly", "Use the second capacity set for the 5 kph check only", purpose);
    optSecondGirderCheck =
        Option("optSecondGirderCheck", "Use the second capacity set to check another girder", purpose);
    layout->addWidget(frame("Purpose of Second Moment Capacity Set", optLowSpeedCheckOnly, optSecondGirderCheck), 2, 1);

    // Row 3 is empty and takes the spare height, which keeps the note and the buttons at the
    // bottom.
    layout->setRowStretch(3, 1);
    lblTesseryNote = Named(Label(nullptr, kTesseryNote), "lblTesseryNote");
    lblTesseryNote->setStyleSheet("color: red; font-weight: bold;");
    layout->addWidget(lblTesseryNote, 4, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    cmdLookUp = Button(nullptr, "cmdLookUp", "Read from Database");
    cmdClearPlan = Button(nullptr, "cmdClearPlan", "Clear all structure data");
    cmdSave = Button(nullptr, "cmdSave", "Save to database");
    cmdPlanDataPrint = Button(nullptr, "cmdPlanDataPrint", "Print structure data");
    cmdPlanDataOk = Button(nullptr, "cmdPlanDataOk", "OK");
    cmdPlanDataHelp = Button(nullptr, "cmdPlanDataHelp", "Help");
    for (QPushButton* b : {cmdLookUp, cmdClearPlan, cmdSave, cmdPlanDataPrint, cmdPlanDataOk, cmdPlanDataHelp})
        buttons->addWidget(b);
    layout->addLayout(buttons, 5, 0, 1, 2);
    return tab;
}

QWidget* frmSectionPlan::BuildStructuralDataTab()
{
    auto* tab = new QWidget;
    auto* layout = new QGridLayout(tab);
    auto* left = new QFormLayout;
    txtNumberOfSpans = Box(nullptr, "txtNumberOfSpans");
    txtDesignYear = Box(nullptr, "txtDesignYear");
    cboDesignVehicle = Named(new QComboBox, "cboDesignVehicle");
    // Qt shows the placeholder while no item is selected, so this text appears when the model's
    // index is -1 or out of range. The vehicle lists themselves are not filled here but by
    // SetItems() in ShowModel().
    cboDesignVehicle->setPlaceholderText(ToQt(model_.cboDesignVehicleText));
    cmdAddDesignVehicle = Button(nullptr, "cmdAddDesignVehicle", "Add a new Design Vehicle to database");
    txtPrecentageDesignVehicle = Box(nullptr, "txtPrecentageDesignVehicle");
    txtSkew = Box(nullptr, "txtSkew");
    txtWidth = Box(nullptr, "txtWidth");
    txtBarrierWidth = Box(nullptr, "txtBarrierWidth");
    txtClearance = Box(nullptr, "txtClearance");
    cboLegalVehicle = Named(new QComboBox, "cboLegalVehicle");
    cmdAddLegalVehicle = Button(nullptr, "cmdAddLegalVehicle", "Add a new Legal Vehicle to database");
    cboGirder = Named(new QComboBox, "cboGirder");
    for (const CodedItem& item : kGirderItems) cboGirder->addItem(item.text);
    cboMaterial = Named(new QComboBox, "cboMaterial");
    for (const CodedItem& item : kMaterialItems) cboMaterial->addItem(item.text);
    left->addRow("Number of Spans:", txtNumberOfSpans);
    left->addRow("Design Year:", txtDesignYear);
    left->addRow("Design Vehicle:", cboDesignVehicle);
    left->addRow(cmdAddDesignVehicle);
    left->addRow(Label(nullptr, "% of the Design Vehicle    to be used in the analysis"), txtPrecentageDesignVehicle);
    left->addRow("Skew (Degrees):", txtSkew);
    left->addRow("Kerb-Kerb Width  (m):", txtWidth);
    left->addRow("Barrier/Overall Width  (m):", txtBarrierWidth);
    left->addRow("Overhead Clearance  (m):", txtClearance);
    left->addRow("Type of Girder:", cboGirder);
    left->addRow("Girder Material:", cboMaterial);
    left->addRow("Legal Vehicle:", cboLegalVehicle);
    left->addRow(cmdAddLegalVehicle);
    layout->addLayout(left, 0, 0, 3, 1);

    auto* type = new QGroupBox("Type of Structure");
    auto* typeLayout = new QGridLayout(type);
    // The four types share one group, so choosing one clears the other three.
    auto* types = new QButtonGroup(tab);
    optBridge = Option("optBridge", "Bridge", types);
    optCulvert = Option("optCulvert", "Culvert", types);
    optConcretePipe = Option("optConcretePipe", "Concrete Pipe", types);
    optArmco = Option("optArmco", "Armco", types);
    typeLayout->addWidget(optBridge, 0, 0);
    typeLayout->addWidget(optCulvert, 0, 1);
    typeLayout->addWidget(optConcretePipe, 1, 0);
    typeLayout->addWidget(optArmco, 1, 1);
    layout->addWidget(type, 0, 1);

    auto* checks = new QGroupBox("Other Checks");
    auto* checksLayout = new QVBoxLayout(checks);
    chkServicability = Check("chkServicability", "Perform both working stress && ultimate checks");
    chkClearancesOnly = Check("chkClearancesOnly", "Perform a clearance check only");
    chkExcludeVehFactor = Check("chkExcludeVehFactor", "Exclude Vehicle Reduction Factor from analysis");
    for (QCheckBox* c : {chkServicability, chkClearancesOnly, chkExcludeVehFactor}) checksLayout->addWidget(c);
    layout->addWidget(checks, 1, 1);

    auto* comments = new QVBoxLayout;
    comments->addWidget(new QLabel("Comments:"));
    rtbComments = Named(new CommentsBox, "rtbComments");
    comments->addWidget(rtbComments);
    comments->addWidget(Label(nullptr,
                              "Add  *WSF=.. to the Comments field if a unique allowable Working Stress Factor is to be "
                              "used in the Ratio Check."));
    layout->addLayout(comments, 2, 1);

    auto* buttons = new QHBoxLayout;
    cmdShearReact = Button(nullptr, "cmdShearReact", "Shear/Reaction check ...");
    cmdInfoOnHinges = Button(nullptr, "cmdInfoOnHinges", "Click for info on cantilevers, hinges && drop-in spans");
    cmdStructureDataOk = Button(nullptr, "cmdStructureDataOk", "OK");
    cmdStructureDataHelp = Button(nullptr, "cmdStructureDataHelp", "Help");
    for (QPushButton* b : {cmdShearReact, cmdInfoOnHinges, cmdStructureDataOk, cmdStructureDataHelp})
        buttons->addWidget(b);
    layout->addLayout(buttons, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    return tab;
}

// Two span grids live on this tab: itGridSpanDetails, which the user sees and edits, and grdSpan,
// which is hidden with its editor txtSpan. Both are copied to and from the model, each with its
// own GridModel.
QWidget* frmSectionPlan::BuildSpanDetailsTab()
{
    auto* tab = new QWidget;
    auto* layout = new QGridLayout(tab);
    itGridSpanDetails = Named(new QTableWidget(tab), "itGridSpanDetails");
    itGridSpanDetails->verticalHeader()->hide();
    itGridSpanDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    itGridSpanDetails->setStyleSheet("QTableWidget { background: #d3d3d3; }");
    itGridSpanDetails->setSelectionMode(QAbstractItemView::SingleSelection);
    // The last column takes up the spare width, so the widths set in ShowSpanTable() matter for
    // the columns before it.
    itGridSpanDetails->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(itGridSpanDetails, 0, 0, 1, 3);
    layout->addWidget(new QLabel("(NOTE:  Spacings 1 and 2 are girder spacings - specified in metres)"), 1, 0, 1, 3);

    grdSpan = Named(new FlexGrid(tab), "grdSpan");
    grdSpan->hide();
    txtSpan = Box(tab, "txtSpan");
    txtSpan->hide();

    auto* totals = new QFormLayout;
    txtSpansTotal = Box(nullptr, "txtSpansTotal");
    txtGroupTotal = Box(nullptr, "txtGroupTotal");
    txtLengthTotal = Box(nullptr, "txtLengthTotal");
    // The totals are shown from the model and cannot be typed over. ReadWidgets() still reads them
    // back, which returns the values last shown.
    for (QLineEdit* box : {txtSpansTotal, txtGroupTotal, txtLengthTotal}) box->setReadOnly(true);
    totals->addRow("Total number of Spans:", txtSpansTotal);
    totals->addRow("Number of Span Groups:", txtGroupTotal);
    totals->addRow("Total Span Length  (m):", txtLengthTotal);
    layout->addLayout(totals, 2, 0);

    auto* kfactors = new QVBoxLayout;
    chkKfactorAnalysis = Check("chkKfactorAnalysis", "Tick to perform a K-Factor analysis");
    cmdEnterKfactors = Button(nullptr, "cmdEnterKfactors", "Enter && Edit K-Factors");
    kfactors->addWidget(chkKfactorAnalysis);
    kfactors->addWidget(cmdEnterKfactors);
    layout->addLayout(kfactors, 2, 1);

    auto* others = new QVBoxLayout;
    cmdDistributionFactors = Button(nullptr, "cmdDistributionFactors", "Distribution Factors ...");
    lblDistnFactorsNote = Named(Label(nullptr, "Distribution Factors table exists"), "lblDistnFactorsNote");
    cmdSpanNoteAttributes = Button(nullptr, "cmdSpanNoteAttributes", "Description of other span attributes");
    cmdDisplaySupportTypes = Button(nullptr, "cmdDisplaySupportTypes", "Hinges, cantilevers, drop-in spans");
    // The element type is spelled out because the list mixes buttons and a label, from which the
    // compiler could not deduce one type.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdDistributionFactors, lblDistnFactorsNote,
                                                      cmdSpanNoteAttributes, cmdDisplaySupportTypes})
        others->addWidget(w);
    layout->addLayout(others, 2, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdSpanDetailsOk = Button(nullptr, "cmdSpanDetailsOk", "OK");
    cmdSpanDetailsHelp = Button(nullptr, "cmdSpanDetailsHelp", "Help");
    buttons->addWidget(cmdSpanDetailsOk);
    buttons->addWidget(cmdSpanDetailsHelp);
    layout->addLayout(buttons, 3, 0, 1, 3);
    layout->setRowStretch(0, 1);
    return tab;
}

// Builds the tab of one capacity set and records its widgets in Cap: set 1 goes to Cap[0], any
// other value to Cap[1]. The two tabs differ in object names, which follow no common pattern and
// are therefore written out in pairs. The pointers in Cap are what Connect(), ReadWidgets() and
// ShowModel() work with.
QWidget* frmSectionPlan::BuildCapacityTab(int set)
{
    const bool one = set == 1;
    CapacityWidgets& w = Cap[one ? 0 : 1];
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);

    w.frameSS = Named(new QGroupBox("Simply Supported Spans"), one ? "frameSS1" : "frameSS2");
    auto* ss = new QVBoxLayout(w.frameSS);
    ss->addWidget(new QLabel("(All moments in kN.m)"));
    w.grdSS = Named(new FlexGrid(w.frameSS), one ? "grdSS1" : "grdSS2");
    w.grdSS->SetFixedRows(1);
    w.grdSS->SetFixedCols(0);
    w.grdSS->SetCols(4);
    w.grdSS->SetColWidth(-1, 2200 / kTwips);
    ss->addWidget(w.grdSS);
    // The editor is a child of the tab and not of frameSS. On the second tab it also serves grdCS
    // while frameSS is hidden, and a child of a hidden widget could not be seen.
    w.txtSSEdit = Box(tab, one ? "txtSS1" : "txtCapSet2");
    w.txtSSEdit->setFrame(false);
    w.txtSSEdit->hide();
    layout->addWidget(w.frameSS);

    w.frameCS = Named(new QGroupBox("Continuous Spans  (Moments in kN.m)"), one ? "frameCS1" : "frameCS2");
    auto* cs = new QVBoxLayout(w.frameCS);
    auto* span = new QHBoxLayout;
    w.lblSpanLabel = Named(new QLabel("Span"), one ? "lblCap1SpanLabel" : "lblCap2SpanLabel");
    w.cmdPrevSpan = Button(nullptr, one ? "cmdPrevSpan1" : "cmdPrevSpan2", "<");
    w.txtSpanNo = Box(nullptr, one ? "txtSpanNo1" : "txtSpanNo2");
    w.txtSpanNo->setAlignment(Qt::AlignCenter);
    w.txtSpanNo->setStyleSheet("font-weight: bold;");
    w.txtSpanNo->setMaximumWidth(60);
    w.cmdNextSpan = Button(nullptr, one ? "cmdNextSpan1" : "cmdNextSpan2", ">");
    for (QPushButton* b : {w.cmdPrevSpan, w.cmdNextSpan}) b->setMaximumWidth(30);
    w.txtSym = Box(nullptr, one ? "txtSym1" : "txtSym2");
    w.txtSym->setMaximumWidth(50);
    w.cboSym = Named(new QComboBox, one ? "cboSym1" : "cboSym2");
    for (const char* item : kSymmetryItems) w.cboSym->addItem(item);
    // Disabled, so the user cannot change it; the symmetry order shown comes from the model
    // through ShowModel().
    w.cboSym->setEnabled(false);
    span->addWidget(w.lblSpanLabel);
    span->addWidget(w.cmdPrevSpan);
    span->addWidget(w.txtSpanNo);
    span->addWidget(w.cmdNextSpan);
    span->addSpacing(20);
    span->addWidget(new QLabel("Symmetrical to Span"));
    span->addWidget(w.txtSym);
    span->addWidget(new QLabel("Symmetry Order"));
    span->addWidget(w.cboSym);
    span->addStretch();
    cs->addLayout(span);
    w.grdCS = Named(new FlexGrid(w.frameCS), one ? "grdCS1" : "grdCS2");
    w.grdCS->SetCols(8);
    w.grdCS->SetRows(13);
    w.grdCS->SetFixedRows(2);
    w.grdCS->SetFixedCols(1);
    // Columns 0 and 7 are set after the call for column -1, so their own widths of 1100 / 15 = 73
    // and 1500 / 15 = 100 pixels are the last ones given.
    w.grdCS->SetColWidth(-1, 1250 / kTwips);
    w.grdCS->SetColWidth(0, 1100 / kTwips);
    w.grdCS->SetColWidth(7, 1500 / kTwips);
    // The eleven sections and both heading rows in view.
    w.grdCS->setMinimumHeight(13 * w.grdCS->RowHeight(0) + 2 * w.grdCS->frameWidth() + 2);
    cs->addWidget(w.grdCS);
    auto* comment = new QHBoxLayout;
    comment->addWidget(new QLabel("Span comment:"));
    w.txtSpanComment = Box(nullptr, one ? "txtSpanComment1" : "txtSpanComment2");
    comment->addWidget(w.txtSpanComment);
    cs->addLayout(comment);
    w.txtCSEdit = Box(tab, one ? "txtCS1" : "txtCS2");
    w.txtCSEdit->setFrame(false);
    w.txtCSEdit->hide();
    layout->addWidget(w.frameCS);
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    w.cmdPrevSpanTab = Button(nullptr, one ? "cmdPrevSpan11" : "cmdPrevSpan22", "< Prev span");
    w.cmdNextSpanTab = Button(nullptr, one ? "cmdNextSpan11" : "CmdNextSpan22", "Next span >");
    w.cmdShearReactCheck =
        Button(nullptr, one ? "cmdShearReactCheck1" : "cmdShearReactCheck2", "Shear/Reaction check ...");
    w.cmdOk = Button(nullptr, one ? "cmdMomentCapacitiesOk" : "cmdSecondCap", "OK");
    w.cmdHelp = Button(nullptr, one ? "cmdMomentCapacitiesHelp" : "Command5", "Help");
    for (QPushButton* b : {w.cmdPrevSpanTab, w.cmdNextSpanTab, w.cmdShearReactCheck}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(w.cmdOk);
    buttons->addWidget(w.cmdHelp);
    layout->addLayout(buttons);
    return tab;
}

// The model is loaded first, because ShowSpanTable() takes the number of columns and the headings
// from its grid.
void frmSectionPlan::Form_Load()
{
    model_.Load();
    // The span table's headings.
    ShowSpanTable();
    ShowModel();
}

// ---- Events -----------------------------------------------------------------------------------

void frmSectionPlan::Connect()
{
    // Connects a button to a procedure that runs through Run(). If an open cell cannot be
    // committed, the click does nothing more. The procedure is captured by value, since the
    // parameter is gone by the time the button is pressed.
    const auto click = [this](QPushButton* button, std::function<void()> procedure) {
        connect(button, &QPushButton::clicked, this, [this, procedure] {
            // The buttons read what the capacity and span grids show, an open cell included.
            if (CommitGridEdits(this)) Run(procedure);
        });
    };
    // The handlers below capture m by reference. It names model_, a member of the form, so it is
    // still valid after Connect() has returned.
    StructureFormModel& m = model_;
    connect(SSTabMain, &QTabWidget::currentChanged, this, [this](int tab) {
        // ShowModel() changes the tab itself and raises this signal; without the test, showing a
        // tab would run its procedure.
        if (showing_) return;
        CommitGridEdits(this);
        Run([this, tab] {
            // ReadWidgets() does not read the current tab, so the new number is put into the model
            // here. Without this line ShowModel() would turn the form back to the tab it came
            // from.
            model_.SSTabMain = tab;
            model_.SSTabMain_DblClick();
        });
    });
    // A double click runs the tab's procedure again even when the tab does not change, which
    // raises no currentChanged.
    connect(SSTabMain, &QTabWidget::tabBarDoubleClicked, this,
            [this] { Run([this] { model_.SSTabMain_DblClick(); }); });

    click(cmdPlanDataOk, [&m] { m.cmdPlanDataOk_Click(); });
    click(cmdStructureDataOk, [&m] { m.cmdStructureDataOk_Click(); });
    click(cmdSpanDetailsOk, [&m] { m.cmdSpanDetailsOk_Click(); });
    click(Cap[0].cmdOk, [&m] { m.cmdMomentCapacitiesOk_Click(); });
    click(Cap[1].cmdOk, [&m] { m.cmdSecondCap_Click(); });
    // Escape presses the OK button of the second capacity tab from whichever tab is in front:
    // click() asks that the button be enabled, not that it be visible. The context limits the
    // shortcut to times when the focus is in this form.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, Cap[1].cmdOk, &QPushButton::click);

    click(cmdClearPlan, [&m] { m.cmdClearPlan_Click(); });
    click(cmdLookUp, [&m] {
        m.cmdLookUp_Click();
        m.SetTab(0);
    });
    // A second connection on the same button. Qt runs slots in the order they were connected, so
    // the model's part comes first and the list then opens in front of the form.
    connect(cmdLookUp, &QPushButton::clicked, this, [] { ShowStructureListForLoading(); });
    // The report shows the records as they are: the controls are not read back first.
    connect(cmdPlanDataPrint, &QPushButton::clicked, this, [this] {
        // With a blank structure number, spaces and tabs included, nothing is printed.
        if (!TrimSpacesAndTabs(FromQt(txtPlanNumber->text())).empty()) PrintStructure();
    });
    cmdSave->hide(); // structures are saved in Tessery: never shown, no action
    for (QPushButton* help :
         {cmdPlanDataHelp, cmdStructureDataHelp, cmdSpanDetailsHelp, Cap[0].cmdHelp, Cap[1].cmdHelp})
        connect(help, &QPushButton::clicked, this, [] { ShowHelpFile(kStructureHelpPage); });

    // The options use clicked and not toggled, because SetOption() changes them from ShowModel()
    // and toggled would then answer the program as well as the user.
    connect(optContinuous, &QRadioButton::clicked, this, [this] { Run([this] { model_.optContinuous_Click(); }); });
    connect(optSimplySupported, &QRadioButton::clicked, this,
            [this] { Run([this] { model_.optSimplySupported_Click(); }); });
    connect(optOneCapSet, &QRadioButton::clicked, this, [this] { Run([this] { model_.optOneCapSet_Click(); }); });
    connect(chkKfactorAnalysis, &QCheckBox::clicked, this,
            [this] { Run([this] { model_.chkKfactorAnalysis_Click(); }); });
    connect(optTwoCapSet, &QRadioButton::clicked, this, [this] { Run([this] { model_.optTwoCapSet_Click(); }); });
    // The filter is not stored because the watched box owns it. The structure number is handled
    // when the user leaves the box, not at each key.
    new FocusOutFilter(txtPlanNumber, [this] {
        if (!showing_) Run([this] { model_.txtPlanNumber_LostFocus(); });
    });
    // textChanged is raised by the program's own SetText() too, so the test of showing_ keeps a
    // redraw from counting as an edit.
    connect(rtbComments, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) Run([this] { model_.rtbComments_Change(); });
    });

    // The structure dialogs.
    connect(cmdShearReact, &QPushButton::clicked, this, [this] {
        // The open cell is committed and the controls are passed on through the model before the
        // window opens, in that order; a failed commit stops both.
        if (!CommitGridEdits(this)) return;
        ReadFromDisplay();
        frmShearReactionCheck::Open(0, 0);
    });
    for (int set = 1; set <= 2; ++set) {
        QLineEdit* spanNo = Cap[static_cast<size_t>(set - 1)].txtSpanNo;
        // The box pointer and the set number are captured by value, since the loop variables end
        // with each pass. The text of the box is read at the click, so the window opens for the
        // span shown at that moment.
        connect(Cap[static_cast<size_t>(set - 1)].cmdShearReactCheck, &QPushButton::clicked, this, [spanNo, set] {
            frmShearReactionCheck::Open(set, ShearReactionModel::SpanOfBox(FromQt(spanNo->text())));
        });
    }
    connect(cmdEnterKfactors, &QPushButton::clicked, this, [] { frmKFactors::Open(); });
    connect(cmdDistributionFactors, &QPushButton::clicked, this, [] { frmDistributionFactors::ShowDialog(); });
    connect(cmdSpanNoteAttributes, &QPushButton::clicked, this, [] { frmSpanNoteHelp::ShowDialog(); });
    for (QPushButton* button : {cmdDisplaySupportTypes, cmdInfoOnHinges})
        connect(button, &QPushButton::clicked, this, [] { frmSupportTypes::ShowDialog(); });

    // One procedure serves both buttons; design chooses the list. It is copied into the two
    // handlers below because it is local to Connect().
    const auto addVehicle = [this](bool design) {
        // While the editor is open running_ is above zero, so a nested Run() neither reads the
        // controls nor redraws them. The form is redrawn once, after the model has finished.
        Run([this, design] {
            // The editor opens modal for a new vehicle; the lists are read again on its return.
            const auto editor = [this, design] {
                if (MainShell* main = Shell()) main->ShowNewVehicleEditor(this, design);
            };
            if (design) model_.AddDesignVehicle(editor);
            else model_.AddLegalVehicle(editor);
        });
    };
    connect(cmdAddDesignVehicle, &QPushButton::clicked, this, [addVehicle] { addVehicle(true); });
    connect(cmdAddLegalVehicle, &QPushButton::clicked, this, [addVehicle] { addVehicle(false); });

    // The span table edits its own cells; after an edit the row is checked.
    connect(itGridSpanDetails->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this] { SpanTableEdited(itGridSpanDetails->currentRow()); });

    // Both capacity tabs are wired alike. The number of the set goes to the model, and set - 1 is
    // the index into Cap.
    for (int set = 1; set <= 2; ++set) {
        CapacityWidgets& w = Cap[static_cast<size_t>(set - 1)];
        click(w.cmdNextSpan, [&m, set] { m.NextSpan(set); });
        click(w.cmdNextSpanTab, [&m, set] { m.NextSpan(set); });
        click(w.cmdPrevSpan, [&m, set] { m.PrevSpan(set); });
        click(w.cmdPrevSpanTab, [&m, set] { m.PrevSpan(set); });
        // textEdited is raised by typing and not by setText(), so a span number shown by the model
        // does not come back as a change made by the user.
        connect(w.txtSpanNo, &QLineEdit::textEdited, this,
                [this, set] { Run([this, set] { model_.txtSpanNo_Change(set); }); });
        // The cell editors of the capacity grids.
        FlexGrid* ssGrid = w.grdSS;
        FlexGrid* csGrid = w.grdCS;
        QLineEdit* ssBox = w.txtSSEdit;
        QLineEdit* csBox = w.txtCSEdit;
        QGroupBox* frameSS = w.frameSS;
        // Keys typed in a grid go to StartGridEdit() with the box that edits it; keys typed in the
        // box go to GridEditKeyPress() with the grid it edits.
        OnKeyPress(ssGrid, [ssBox, ssGrid](int& keyAscii) { StartGridEdit(keyAscii, ssBox, ssGrid); });
        OnKeyPress(csGrid, [csBox, csGrid](int& keyAscii) { StartGridEdit(keyAscii, csBox, csGrid); });
        OnKeyPress(ssBox, [ssBox, ssGrid, csGrid, frameSS, set](int& keyAscii) {
            // The second set's box serves whichever of its grids is shown.
            GridEditKeyPress(keyAscii, ssBox, set == 2 && frameSS->isHidden() ? csGrid : ssGrid);
        });
        OnKeyPress(csBox, [this, csBox, csGrid, set](int& keyAscii) {
            // The key is handled before Run(), whose ReadWidgets() then copies the grid into the
            // model with whatever the key has changed. In the other order the model would work on
            // the grid as it was before the key.
            GridEditKeyPress(keyAscii, csBox, csGrid);
            Run([this, set] { model_.txtCS_KeyPress(set); });
        });
        for (QLineEdit* box : {ssBox, csBox}) OnGotFocus(box, [] { SelectActiveText(); });
    }
    OnKeyPress(grdSpan, [this](int& keyAscii) { StartGridEdit(keyAscii, txtSpan, grdSpan); });
    // Follows the same order as the continuous grids: first the key, then the model's update from
    // the grid it has changed.
    OnKeyPress(txtSpan, [this](int& keyAscii) {
        GridEditKeyPress(keyAscii, txtSpan, grdSpan);
        Run([this] { model_.UpdateSpanDetails(); });
    });
}

// Lets the model check the edited row and, if the model sets EditorOpen, opens the cell it names
// again. Row numbers differ by one between the table and the model, because the model keeps the
// headings in row 0.
void frmSectionPlan::SpanTableEdited(int tableRow)
{
    if (showing_) return;
    // Table row 0 is model row 1 and table row 4 is model row 5; a negative row, meaning no
    // current cell, is passed on as -1.
    const int row = tableRow < 0 ? -1 : tableRow + 1;
    Run([this, row] { model_.itGridSpanDetails_AfterEdit(row); });
    GridModel& grid = model_.itGridSpanDetails;
    if (grid.EditorOpen) {
        // Cleared before the editor opens, so that one request from the model opens it once.
        grid.EditorOpen = false;
        // The zero timer lets the closing of the present editor finish before a new one opens. The
        // cell is copied at this point, as the model's position may have moved by then, and with
        // this as context the call is dropped if the form is deleted first.
        QTimer::singleShot(0, this, [this, r = grid.Row - 1, c = grid.Col] {
            if (QTableWidgetItem* item = itGridSpanDetails->item(r, c)) itGridSpanDetails->editItem(item);
        });
    }
}

void frmSectionPlan::closeEvent(QCloseEvent* event)
{
    // Closing never asks and never saves; opened from the route details, it goes back there.
    if (gPlanFromRoute) {
        // Cleared before the signal is sent, so a slot that looks at the flag or shows the form
        // again does not find the old value.
        gPlanFromRoute = false;
        emit returnedToRoute();
    }
    event->accept();
}

// ---- Public methods ---------------------------------------------------------------------------

frmSectionPlan* frmSectionPlan::Instance()
{
    // Null when there is no shell or the form it returns is of another class, so callers must test
    // the result.
    MainShell* main = Shell();
    return main ? qobject_cast<frmSectionPlan*>(main->Form("frmSectionPlan")) : nullptr;
}

// Asks IsLoaded() before going through Instance(), so callers that want a form already there get
// null instead of having the shell's Form() called for them.
frmSectionPlan* frmSectionPlan::Loaded()
{
    MainShell* main = Shell();
    return main && main->IsLoaded("frmSectionPlan") ? Instance() : nullptr;
}

// The form comes first and the list second, so the list ends up in front. The list is shown even
// if the form cannot be had.
void frmSectionPlan::ShowWithStructureList()
{
    if (frmSectionPlan* form = Instance()) form->ShowOnTab(0, true);
    ShowStructureListForLoading();
}

void frmSectionPlan::EnterNewStructure()
{
    // The right to edit is checked before anything is cleared, so a user without it keeps the
    // present record.
    if (!gEditPrivilege) {
        ShowNotAuthorisedMessage();
        return;
    }
    ClearStructureRecord();
    frmSectionPlan* form = Instance();
    if (!form) return;
    // The record was just cleared: the tab change must not read the old controls into it.
    form->ShowOnTab(0);
    form->UpdateDisplay();
}

// Shows the form, places it the first time, and then has the model select the tab. Without a shell
// the form is shown as a plain window and is not placed.
void frmSectionPlan::ShowOnTab(int tab, bool runTabProcedure)
{
    if (MainShell* main = Shell()) {
        // Worked out before ShowForm(), after which the form would be visible and no longer count
        // as new. The property keeps a form that was hidden and shown again where the user left
        // it.
        const bool first = !main->FormVisible("frmSectionPlan") && !property("placed").toBool();
        main->ShowForm("frmSectionPlan");
        main->FrontForm("frmSectionPlan");
        if (first) {
            // Centred across the window area, 100 twips from its top.
            if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
                // An area 1200 pixels wide and a frame of 820 give (1200 - 820) / 2 = 190; a frame
                // wider than the area goes to 0 rather than off the left edge. The top is 100 / 15
                // = 6 pixels.
                const int width = main->DocumentAreaWidth();
                frame->move(std::max(0, (width - frame->width()) / 2), 100 / kTwips);
            }
            setProperty("placed", true);
        }
    } else {
        show();
    }
    Run([this, tab, runTabProcedure] { model_.ShowOnTab(tab, runTabProcedure); });
}

// This method and the public ones after it wrap one call of the model in Run(), so callers from
// outside get the same reading and redrawing as the form's own events. A call made while
// ShowModel() is copying does nothing.
void frmSectionPlan::UpdateDisplay()
{
    Run([this] { model_.UpdateDisplay(); });
}

void frmSectionPlan::ReadFromDisplay()
{
    Run([this] { model_.ReadFromDisplay(); });
}

void frmSectionPlan::SetNumberOfSpansEnabled(bool enabled)
{
    Run([this, enabled] { model_.SetNumberOfSpansEnabled(enabled); });
}

void frmSectionPlan::EnableMatchingTypeOptions()
{
    Run([this] { model_.EnableMatchingTypeOptions(); });
}

void frmSectionPlan::SetCommentsText(const std::string& text)
{
    // The text may be captured by reference because Run() calls the procedure before it returns
    // and does not keep it.
    Run([this, &text] { model_.SetCommentsText(text); });
}

// ---- Widgets and model --------------------------------------------------------------------------

void frmSectionPlan::Run(const std::function<void()>& procedure)
{
    // During ShowModel() the controls are a mix of old and new values, so nothing may be read from
    // them and the call is dropped.
    if (showing_) return;
    // Only the outermost call reads and shows. A procedure that calls Run() again finds running_
    // at 1, skips the reading, takes it to 2 and back to 1, and leaves the showing to the outer
    // call. If the inner call read the controls, it would overwrite changes the model has made but
    // not yet shown.
    if (running_ == 0) ReadWidgets();
    ++running_;
    procedure();
    --running_;
    if (running_ == 0) ShowModel();
}

// Copies the visible table into the model's grid. The headings in model row 0 are not touched.
void frmSectionPlan::ReadSpanTable()
{
    GridModel& grid = model_.itGridSpanDetails;
    // One row more than the table for the headings: three table rows make four in the model.
    grid.SetRows(itGridSpanDetails->rowCount() + 1);
    for (int r = 0; r < itGridSpanDetails->rowCount(); ++r)
        for (int c = 0; c < grid.Cols(); ++c) {
            // A cell that has not been given an item yet has a null pointer and counts as empty
            // text.
            const QTableWidgetItem* item = itGridSpanDetails->item(r, c);
            grid.SetTextMatrix(r + 1, c, item ? FromQt(item->text()) : std::string());
        }
    // With no current cell the table reports -1, which becomes row 0, the heading row;
    // ShowSpanTable() then leaves the table's position alone. The column is raised to 0 so that it
    // remains a usable index.
    grid.Row = itGridSpanDetails->currentRow() + 1;
    grid.Col = std::max(itGridSpanDetails->currentColumn(), 0);
}

// Brings the table up to date from the model and changes just what differs, so the current cell
// and column widths the user has dragged outlive a redraw.
void frmSectionPlan::ShowSpanTable()
{
    const GridModel& grid = model_.itGridSpanDetails;
    QTableWidget* table = itGridSpanDetails;
    // Headings and widths are set when the number of columns changes, in practice the first time
    // the table is shown.
    if (table->columnCount() != grid.Cols()) {
        table->setColumnCount(grid.Cols());
        QStringList headings;
        for (int c = 0; c < grid.Cols(); ++c) headings << ToQt(grid.TextMatrix(0, c));
        table->setHorizontalHeaderLabels(headings);
        const int widths[] = {700, 900, 1000, 800, 1000, 1000};
        // The designed widths are the least: a title wider than its column widens it.
        QHeaderView* header = table->horizontalHeader();
        // The space the style keeps at both sides of a heading, plus 2 pixels; without it a title
        // as wide as its column would be cut off.
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
        // Six widths are given, so the loop stops at six or at the last column, whichever comes
        // first. The first column gets at least 700 / 15 = 46 pixels.
        for (int c = 0; c < 6 && c < grid.Cols(); ++c)
            table->setColumnWidth(
                c, std::max(widths[c] / kTwips, header->fontMetrics().horizontalAdvance(headings[c]) + margin));
    }
    // The heading row is taken off, and an empty grid gives 0 rather than -1.
    const int rows = std::max(grid.Rows() - 1, 0);
    if (table->rowCount() != rows) table->setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < grid.Cols(); ++c) {
            QTableWidgetItem* item = table->item(r, c);
            // Items are made when a cell is first shown and reused afterwards. Column 0 cannot be
            // edited, the first six columns are centred, and later ones are set to the left.
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(c < 6 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
                if (c == 0) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                table->setItem(r, c, item);
            }
            const QString text = ToQt(grid.TextMatrix(r + 1, c));
            if (item->text() != text) item->setText(text);
        }
    // The model's row counts from 1 here, so row 0 means no position and is passed over, as is a
    // row beyond the table. The current cell is set only when it differs.
    if (grid.Row >= 1 && grid.Row <= rows &&
        (table->currentRow() != grid.Row - 1 || table->currentColumn() != grid.Col))
        table->setCurrentCell(grid.Row - 1, grid.Col);
}

// The first half of a round in Run(), with ShowModel() as its counterpart. A control the user can
// change needs a line in both: if it is missing here, the next ShowModel() puts the model's old
// value over what was typed. Captions, the current tab and the enabled and visible states are not
// read, since the model sets them.
void frmSectionPlan::ReadWidgets()
{
    StructureFormModel& m = model_;
    m.txtPlanNumber = FromQt(txtPlanNumber->text());
    m.txtRoadNumber = FromQt(txtRoadNumber->text());
    m.txtRoadName = FromQt(txtRoadName->text());
    m.txtStructureName = FromQt(txtStructureName->text());
    m.txtLocation = FromQt(txtLocation->text());
    m.txtNode1Span = FromQt(txtNode1Span->text());
    // A combo with nothing selected gives -1, and SetIndex() turns that back into no selection.
    m.cboTypeCarriageway = cboTypeCarriageway->currentIndex();
    m.cboRestriction = cboRestriction->currentIndex();
    m.optSimplySupported = optSimplySupported->isChecked();
    m.optContinuous = optContinuous->isChecked();
    m.optOneCapSet = optOneCapSet->isChecked();
    m.optTwoCapSet = optTwoCapSet->isChecked();
    m.optLowSpeedCheckOnly = optLowSpeedCheckOnly->isChecked();
    m.optSecondGirderCheck = optSecondGirderCheck->isChecked();

    m.txtNumberOfSpans = FromQt(txtNumberOfSpans->text());
    m.txtDesignYear = FromQt(txtDesignYear->text());
    m.cboDesignVehicle = cboDesignVehicle->currentIndex();
    m.cboLegalVehicle = cboLegalVehicle->currentIndex();
    m.txtPrecentageDesignVehicle = FromQt(txtPrecentageDesignVehicle->text());
    m.txtSkew = FromQt(txtSkew->text());
    m.txtWidth = FromQt(txtWidth->text());
    m.txtBarrierWidth = FromQt(txtBarrierWidth->text());
    m.txtClearance = FromQt(txtClearance->text());
    m.optBridge = optBridge->isChecked();
    m.optCulvert = optCulvert->isChecked();
    m.optConcretePipe = optConcretePipe->isChecked();
    m.optArmco = optArmco->isChecked();
    m.cboGirder = cboGirder->currentIndex();
    m.cboMaterial = cboMaterial->currentIndex();
    m.chkServicability = chkServicability->isChecked();
    m.chkClearancesOnly = chkClearancesOnly->isChecked();
    m.chkExcludeVehFactor = chkExcludeVehFactor->isChecked();
    m.rtbComments = rtbComments->Text();

    ReadSpanTable();
    ReadGridModel(grdSpan, m.grdSpan);
    m.txtSpansTotal = FromQt(txtSpansTotal->text());
    m.txtGroupTotal = FromQt(txtGroupTotal->text());
    m.txtLengthTotal = FromQt(txtLengthTotal->text());
    m.chkKfactorAnalysis = chkKfactorAnalysis->isChecked();

    // Cap in the form and Cap in the model use the same index for the same set. Both pages are
    // read, whichever tab is in front and whichever frame is hidden.
    for (size_t i = 0; i < 2; ++i) {
        CapacityWidgets& w = Cap[i];
        CapacityPage& page = m.Cap[i];
        ReadGridModel(w.grdSS, page.grdSS);
        ReadGridModel(w.grdCS, page.grdCS);
        page.txtSpanNo = FromQt(w.txtSpanNo->text());
        page.txtSpanComment = FromQt(w.txtSpanComment->text());
        page.txtSym = FromQt(w.txtSym->text());
        page.cboSym = w.cboSym->currentIndex();
    }
}

// Copies the model into the controls. It writes the fields that ReadWidgets() reads, and also
// those the model alone decides: the caption, the tab, the vehicle lists and what is enabled or
// visible.
void frmSectionPlan::ShowModel()
{
    // Set before the first control is touched, since changing the tab or the comments raises
    // signals that lead back to Run().
    showing_ = true;
    const StructureFormModel& m = model_;
    setWindowTitle(ToQt(m.Caption));
    SSTabMain->setCurrentIndex(m.SSTabMain);

    SetBoxText(txtPlanNumber, m.txtPlanNumber);
    SetBoxText(txtRoadNumber, m.txtRoadNumber);
    SetBoxText(txtRoadName, m.txtRoadName);
    SetBoxText(txtStructureName, m.txtStructureName);
    SetBoxText(txtLocation, m.txtLocation);
    SetBoxText(txtNode1Span, m.txtNode1Span);
    SetIndex(cboTypeCarriageway, m.cboTypeCarriageway);
    SetIndex(cboRestriction, m.cboRestriction);
    // Each option is set on its own, including those that are off, because SetOption() does not
    // switch off the partner. With all of a group's fields false, no button is selected.
    SetOption(optSimplySupported, m.optSimplySupported);
    SetOption(optContinuous, m.optContinuous);
    optSimplySupported->setEnabled(m.optSimplySupportedEnabled);
    optContinuous->setEnabled(m.optContinuousEnabled);
    SetOption(optOneCapSet, m.optOneCapSet);
    SetOption(optTwoCapSet, m.optTwoCapSet);
    optOneCapSet->setEnabled(m.optOneCapSetEnabled);
    optTwoCapSet->setEnabled(m.optTwoCapSetEnabled);
    SetOption(optLowSpeedCheckOnly, m.optLowSpeedCheckOnly);
    SetOption(optSecondGirderCheck, m.optSecondGirderCheck);
    optLowSpeedCheckOnly->setEnabled(m.optLowSpeedCheckOnlyEnabled);
    optSecondGirderCheck->setEnabled(m.optSecondGirderCheckEnabled);
    cmdSave->setVisible(m.cmdSaveVisible);

    SetBoxText(txtNumberOfSpans, m.txtNumberOfSpans);
    txtNumberOfSpans->setEnabled(m.txtNumberOfSpansEnabled);
    SetBoxText(txtDesignYear, m.txtDesignYear);
    // The list comes before the index: refilling clears the choice, and SetIndex() checks the
    // index against the items now in the list.
    SetItems(cboDesignVehicle, m.cboDesignVehicleItems, designItemsShown_);
    SetIndex(cboDesignVehicle, m.cboDesignVehicle);
    if (cboDesignVehicle->placeholderText() != ToQt(m.cboDesignVehicleText))
        cboDesignVehicle->setPlaceholderText(ToQt(m.cboDesignVehicleText));
    SetItems(cboLegalVehicle, m.cboLegalVehicleItems, legalItemsShown_);
    SetIndex(cboLegalVehicle, m.cboLegalVehicle);
    SetBoxText(txtPrecentageDesignVehicle, m.txtPrecentageDesignVehicle);
    SetBoxText(txtSkew, m.txtSkew);
    SetBoxText(txtWidth, m.txtWidth);
    SetBoxText(txtBarrierWidth, m.txtBarrierWidth);
    SetBoxText(txtClearance, m.txtClearance);
    SetOption(optBridge, m.optBridge);
    SetOption(optCulvert, m.optCulvert);
    SetOption(optConcretePipe, m.optConcretePipe);
    SetOption(optArmco, m.optArmco);
    SetIndex(cboGirder, m.cboGirder);
    SetIndex(cboMaterial, m.cboMaterial);
    chkServicability->setChecked(m.chkServicability);
    chkClearancesOnly->setChecked(m.chkClearancesOnly);
    chkExcludeVehFactor->setChecked(m.chkExcludeVehFactor);
    // Compared first, so that comments being typed are not replaced by the same text, which could
    // move the cursor.
    if (rtbComments->Text() != m.rtbComments) rtbComments->SetText(m.rtbComments);
    cmdShearReact->setEnabled(m.cmdShearReactEnabled);

    ShowSpanTable();
    ShowGridModel(m.grdSpan, grdSpan, false);
    SetBoxText(txtSpansTotal, m.txtSpansTotal);
    SetBoxText(txtGroupTotal, m.txtGroupTotal);
    SetBoxText(txtLengthTotal, m.txtLengthTotal);
    chkKfactorAnalysis->setChecked(m.chkKfactorAnalysis);
    cmdEnterKfactors->setEnabled(m.cmdEnterKfactorsEnabled);
    lblDistnFactorsNote->setVisible(m.lblDistnFactorsNoteVisible);

    for (size_t i = 0; i < 2; ++i) {
        CapacityWidgets& w = Cap[i];
        const CapacityPage& page = m.Cap[i];
        // The second tab's cell editor asks frameSS->isHidden() to choose its grid, so this line
        // also decides which grid that editor writes to. isHidden() tells of a frame hidden here
        // and not of one on a tab at the back.
        w.frameSS->setVisible(page.frameSSVisible);
        w.frameCS->setVisible(page.frameCSVisible);
        ShowGridModel(page.grdSS, w.grdSS, true);
        ShowGridModel(page.grdCS, w.grdCS, true);
        SetBoxText(w.txtSpanNo, page.txtSpanNo);
        w.lblSpanLabel->setText(ToQt(page.lblSpanLabel));
        SetBoxText(w.txtSpanComment, page.txtSpanComment);
        SetBoxText(w.txtSym, page.txtSym);
        SetIndex(w.cboSym, page.cboSym);
        w.cmdShearReactCheck->setVisible(page.cmdShearReactCheckVisible);
        w.cmdPrevSpanTab->setVisible(page.cmdPrevSpanTabVisible);
        w.cmdNextSpanTab->setVisible(page.cmdNextSpanTabVisible);
        w.cmdPrevSpan->setVisible(page.cmdPrevSpanVisible);
        w.cmdNextSpan->setVisible(page.cmdNextSpanVisible);
    }
    // Cleared last; while it is set, the form's handlers and public methods that go through Run()
    // do nothing.
    showing_ = false;
}

} // namespace orvex
