/*
 * Lets the user choose tests, a search mode, report values and an output form, then runs the
 * search and writes the report. Six tests sit on the search form and six on a separate dialog,
 * whose ticks are copied into mFlags by ReadOtherCriteria(). That copy is made on loading and
 * again at the start of a search, and Criteria() relies on it being fresh. The main shell keeps
 * both forms by name, and they reach each other through Loaded() and Instance().
 */
#include "structures/forms/frmSearchDatabase.h"

#include "platform/qt/form_utils.h"
#include "platform/qt/main_shell.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/widget_builders.h"
#include "platform/ui.h"
#include "store/database_files.h"
#include "store/helpers.h"
#include "structures/search_output.h"
#include "platform/qt/window_opener.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvex {

namespace {

// The second style rule sets the children back to normal weight; without it the bold of the
// frame's title would pass to the controls inside.
QGroupBox* BoldFrame(const char* name, const char* caption)
{
    auto* frame = Named(new QGroupBox(caption), name);
    frame->setStyleSheet("QGroupBox { font-weight: bold; } QGroupBox * { font-weight: normal; }");
    return frame;
}

} // namespace

// ---- Other search criteria ------------------------------------------------------------------

frmSearchOtherCriteria::frmSearchOtherCriteria()
{
    setWindowTitle("Other search criteria");
    // No close box: OK hides it.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto* layout = new QVBoxLayout(this);
    Label1 = Named(new QLabel("Search for structures where:"), "Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    layout->addWidget(Label1);
    chkSecondCapacitySet = Named(new QCheckBox("A second capacity set has been specified"), "chkSecondCapacitySet");
    chkLoadRatioAnalysis =
        Named(new QCheckBox("The structure is analysed by the Ratio Method"), "chkLoadRatioAnalysis");
    chkZeroGirderSpacing = Named(new QCheckBox("The girder spacing is set to zero"), "chkZeroGirderSpacing");
    chkFindDropinSpans = Named(new QCheckBox("There are drop-in spans, hinges and cantilevers"), "chkFindDropinSpans");
    chkFindBCspecs = Named(new QCheckBox("There is a [B] or [C] specification in the span notes"), "chkFindBCspecs");
    chkLowDesnVehFactor = Named(new QCheckBox("The Design Vehicle factor is <> 100%"), "chkLowDesnVehFactor");
    // The boxes are laid out in the order of Boxes(). That order also decides which entry of
    // mFlags a tick lands in, so a change to it must be matched in Criteria().
    for (QCheckBox* box : Boxes()) layout->addWidget(box);
    cmdOK = Named(new QPushButton("OK"), "cmdOK");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Measured once the widgets are in the layout, so that the fixed size has room for them.
    setFixedSize(sizeHint());
    connect(cmdOK, &QPushButton::clicked, this, &frmSearchOtherCriteria::cmdOK_Click);
}

frmSearchOtherCriteria* frmSearchOtherCriteria::Instance()
{
    MainShell* main = Shell();
    return main ? static_cast<frmSearchOtherCriteria*>(main->Form("frmSearchOtherCriteria")) : nullptr;
}

// Gives null while the dialog is not loaded, so that asking about its ticks does not load it
// through Instance().
frmSearchOtherCriteria* frmSearchOtherCriteria::Loaded()
{
    MainShell* main = Shell();
    return main && main->IsLoaded("frmSearchOtherCriteria") ? Instance() : nullptr;
}

// Hides the dialog rather than closing it, so the ticks remain for the search to read. The label
// on the search form is changed only if that form is loaded; the search takes the ticks from the
// boxes and not from the label.
void frmSearchOtherCriteria::cmdOK_Click()
{
    bool ticked[6];
    const auto boxes = Boxes();
    for (size_t i = 0; i < 6; ++i) ticked[i] = boxes[i]->isChecked();
    if (MainShell* main = Shell(); main && main->IsLoaded("frmSearchDatabase"))
        frmSearchDatabase::Instance()->lblOtherSearchCriteria->setText(ToQt(OtherCriteriaLabel(ticked)));
    hide();
}

// ---- The search form ------------------------------------------------------------------------

frmSearchDatabase::frmSearchDatabase()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Search and query the Structure Database");
    auto* layout = new QVBoxLayout(this);

    fraStructureTypes = BoldFrame("fraStructureTypes", "Types of structures to search for: ");
    auto* types = new QVBoxLayout(fraStructureTypes);
    optSelectedCriteria =
        Named(new QRadioButton("Structures satisfying the criteria given below"), "optSelectedCriteria");
    optStandaloneStrucs = Named(new QRadioButton("Stand-alone structures only"), "optStandaloneStrucs");
    optAllStructures = Named(new QRadioButton("All structures in database"), "optAllStructures");
    for (QRadioButton* o : {optSelectedCriteria, optStandaloneStrucs, optAllStructures}) types->addWidget(o);
    optSelectedCriteria->setChecked(true);
    layout->addWidget(fraStructureTypes);

    fraSearchCriteria = BoldFrame("fraSearchCriteria", "Search criteria - find structures with: ");
    auto* criteria = new QGridLayout(fraSearchCriteria);
    chkNoCapacityData = Named(new QCheckBox("No capacity data"), "chkNoCapacityData");
    chkVspecified = Named(new QCheckBox("Shear capacities specified"), "chkVspecified");
    chkRspecified = Named(new QCheckBox("Reaction capacities specified"), "chkRspecified");
    chkPSCgirders = Named(new QCheckBox("PSC girders or superstructure"), "chkPSCgirders");
    chkForcedRestriction = Named(new QCheckBox("A forced restriction specified"), "chkForcedRestriction");
    chkClearanceOnly = Named(new QCheckBox("A clearance check only specified"), "chkClearanceOnly");
    // After the loop row is 6, the first free row. The label for the other criteria goes there,
    // across both columns.
    int row = 0;
    for (QCheckBox* box : CriteriaBoxes()) criteria->addWidget(box, row++, 0);
    cmdOtherCriteria = Named(new QPushButton("Other search criteria ..."), "cmdOtherCriteria");
    cmdClearCriteria = Named(new QPushButton("Clear all criteria"), "cmdClearCriteria");
    // The two buttons stand beside the tick boxes, one over rows 0 and 1, the other over rows 2
    // and 3.
    criteria->addWidget(cmdOtherCriteria, 0, 1, 2, 1);
    criteria->addWidget(cmdClearCriteria, 2, 1, 2, 1);
    lblOtherSearchCriteria = Named(new QLabel, "lblOtherSearchCriteria");
    lblOtherSearchCriteria->setAlignment(Qt::AlignCenter);
    lblOtherSearchCriteria->setWordWrap(true);
    criteria->addWidget(lblOtherSearchCriteria, row, 0, 1, 2);
    layout->addWidget(fraSearchCriteria);

    fraReportType = BoldFrame("fraReportType", "Type of report required: ");
    auto* report = new QVBoxLayout(fraReportType);
    optDisplayWebReport = Named(new QRadioButton("Display in printable web-browser form"), "optDisplayWebReport");
    optDisplayTextReport = Named(new QRadioButton("Save directly to a text file"), "optDisplayTextReport");
    optExportToExcel = Named(new QRadioButton("Export directly into EXCEL"), "optExportToExcel");
    for (QRadioButton* o : {optDisplayWebReport, optDisplayTextReport, optExportToExcel}) report->addWidget(o);
    optDisplayWebReport->setChecked(true);
    layout->addWidget(fraReportType);

    fraReportValues = BoldFrame("fraReportValues", "Values to be included in report: ");
    auto* values = new QGridLayout(fraReportValues);
    chkStructureNumber = Named(new QCheckBox("Structure number"), "chkStructureNumber");
    chkStructureName = Named(new QCheckBox("Structure name    OR"), "chkStructureName");
    chkRoadName = Named(new QCheckBox("Road name  (not both)"), "chkRoadName");
    chkDesignYear = Named(new QCheckBox("Design year and girder material"), "chkDesignYear");
    chkSpanLength = Named(new QCheckBox("Maximum span length"), "chkSpanLength");
    chkSrchDataValue = Named(new QCheckBox("Data values being searched for  (capacity etc)"), "chkSrchDataValue");
    values->addWidget(chkStructureNumber, 0, 0);
    values->addWidget(chkStructureName, 1, 0);
    values->addWidget(chkRoadName, 1, 1);
    values->addWidget(chkDesignYear, 2, 0, 1, 2);
    values->addWidget(chkSpanLength, 3, 0, 1, 2);
    values->addWidget(chkSrchDataValue, 4, 0, 1, 2);
    SetDefaultReportValues();
    layout->addWidget(fraReportValues);

    auto* buttons = new QHBoxLayout;
    cmdBeginSearch = Named(new QPushButton("Begin Search"), "cmdBeginSearch");
    cmdCancel = Named(new QPushButton("Cancel"), "cmdCancel");
    cmdDisplayLastReport = Named(new QPushButton("Display last report"), "cmdDisplayLastReport");
    cmdHelp = Named(new QPushButton("Help"), "cmdHelp");
    for (QPushButton* b : {cmdBeginSearch, cmdCancel, cmdDisplayLastReport, cmdHelp}) buttons->addWidget(b);
    // Stays disabled until cmdBeginSearch_Click() has written a report.
    cmdDisplayLastReport->setEnabled(false);
    layout->addLayout(buttons);
    // The width is at least 480 pixels; the 0 leaves the height of the size hint as it is.
    setFixedSize(sizeHint().expandedTo(QSize(480, 0)));

    // The clicked signal answers the user and not setChecked(), so these handlers do not run when
    // the form sets its own buttons. Only the first mode leaves the criteria enabled, and the last
    // one empties the report values instead of setting the defaults.
    connect(optSelectedCriteria, &QRadioButton::clicked, this, [this] {
        SetCriteriaEnabled(true);
        SetDefaultReportValues();
    });
    connect(optStandaloneStrucs, &QRadioButton::clicked, this, [this] {
        SetCriteriaEnabled(false);
        SetDefaultReportValues();
    });
    connect(optAllStructures, &QRadioButton::clicked, this, [this] {
        SetCriteriaEnabled(false);
        ClearReportValues();
    });
    // The one-of-the-two rule answers the user's clicks only.
    connect(chkRoadName, &QCheckBox::clicked, this, [this] { NameOrRoad(chkRoadName, chkStructureName); });
    connect(chkStructureName, &QCheckBox::clicked, this, [this] { NameOrRoad(chkStructureName, chkRoadName); });
    connect(cmdOtherCriteria, &QPushButton::clicked, this, &frmSearchDatabase::cmdOtherCriteria_Click);
    connect(cmdClearCriteria, &QPushButton::clicked, this, &frmSearchDatabase::cmdClearCriteria_Click);
    connect(cmdBeginSearch, &QPushButton::clicked, this, &frmSearchDatabase::cmdBeginSearch_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSearchDatabase::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpFile("Structure-Data.htm"); });
    connect(cmdDisplayLastReport, &QPushButton::clicked, this, [] { DisplayLastSearchReport(); });
    // Comes last because it reads the criteria boxes and cmdOtherCriteria and writes to the label,
    // which must exist by then.
    Form_Load();
}

frmSearchDatabase* frmSearchDatabase::Instance()
{
    MainShell* main = Shell();
    return main ? static_cast<frmSearchDatabase*>(main->Form("frmSearchDatabase")) : nullptr;
}

// Whether the form is open has to be asked before Instance(), which loads it; asked afterwards,
// the answer would be yes and a new form would not be centred. A form that was already open keeps
// its place.
void frmSearchDatabase::ShowForm()
{
    MainShell* main = Shell();
    if (!main) return;
    const bool wasOpen = main->IsLoaded("frmSearchDatabase");
    frmSearchDatabase* form = Instance();
    if (!form) return;
    if (!wasOpen) CentreForm(form);
    main->ShowForm("frmSearchDatabase");
    main->FrontForm("frmSearchDatabase");
}

// Ticks left in a dialog that outlived an earlier search form are picked up here, so the new form
// names them in its label. With an empty description the label stays blank.
void frmSearchDatabase::Form_Load()
{
    ReadOtherCriteria();
    const std::string description = DescribeSearchCriteria(Criteria());
    if (!description.empty()) lblOtherSearchCriteria->setText(ToQt("OTHER CRITERIA: " + description));
}

// Copies the six ticks into mFlags by position. The flags all become false when the button is
// disabled, as in the two modes without criteria, or when the dialog is not loaded. The test of
// read comes first in the loop, so a null dialog is not touched.
void frmSearchDatabase::ReadOtherCriteria()
{
    frmSearchOtherCriteria* dialog = frmSearchOtherCriteria::Loaded();
    const bool read = cmdOtherCriteria->isEnabled() && dialog;
    for (size_t i = 0; i < 6; ++i) mFlags[i] = read && dialog->Boxes()[i]->isChecked();
}

// A box counts when it is both ticked and enabled, so a change to a mode without criteria drops
// the tests but keeps the ticks for the way back. The last six tests come from mFlags and are as
// old as the latest ReadOtherCriteria().
SearchCriteria frmSearchDatabase::Criteria() const
{
    const auto on = [](const QCheckBox* box) { return box->isChecked() && box->isEnabled(); };
    SearchCriteria c;
    c.noCapacityData = on(chkNoCapacityData);
    c.shears = on(chkVspecified);
    c.reactions = on(chkRspecified);
    c.psc = on(chkPSCgirders);
    c.forcedRestriction = on(chkForcedRestriction);
    c.clearanceOnly = on(chkClearanceOnly);
    c.secondCapSet = mFlags[0];
    c.ratioMethod = mFlags[1];
    c.zeroGirderSpacing = mFlags[2];
    c.dropinSpans = mFlags[3];
    c.bcSpecs = mFlags[4];
    c.lowDesnVehFactor = mFlags[5];
    return c;
}

// chkStructureNumber has no entry here; cmdBeginSearch_Click() ticks it before searching.
ReportValues frmSearchDatabase::Values() const
{
    ReportValues v;
    v.structureName = chkStructureName->isChecked();
    v.roadName = chkRoadName->isChecked();
    v.designYear = chkDesignYear->isChecked();
    v.spanLength = chkSpanLength->isChecked();
    v.dataValue = chkSrchDataValue->isChecked();
    return v;
}

void frmSearchDatabase::SetCriteriaEnabled(bool enabled)
{
    fraSearchCriteria->setEnabled(enabled);
    // This button's state matters beyond its looks: ReadOtherCriteria() takes a disabled button to
    // mean that the dialog's ticks do not apply.
    cmdOtherCriteria->setEnabled(enabled);
    cmdClearCriteria->setEnabled(enabled);
    for (QCheckBox* box : CriteriaBoxes()) box->setEnabled(enabled);
}

// Ticks the name and unticks the road, which keeps the rule that NameOrRoad() enforces. That
// method does not run here, since setChecked() does not raise clicked.
void frmSearchDatabase::SetDefaultReportValues()
{
    for (QCheckBox* box : {chkStructureNumber, chkStructureName, chkSrchDataValue, chkDesignYear, chkSpanLength})
        box->setChecked(true);
    chkRoadName->setChecked(false);
}

// Leaves chkStructureNumber as it is, unlike the other report values.
void frmSearchDatabase::ClearReportValues()
{
    for (QCheckBox* box : {chkStructureName, chkSrchDataValue, chkDesignYear, chkSpanLength, chkRoadName})
        box->setChecked(false);
}

// Runs after the click has changed the box. If both are now ticked, the user is warned and the
// other box gives way, so the newest choice stands: ticking the road while the name is ticked
// unticks the name.
void frmSearchDatabase::NameOrRoad(QCheckBox* clicked, QCheckBox* other)
{
    (void)clicked;
    if (chkRoadName->isChecked() && chkStructureName->isChecked()) {
        MsgBox("WARNING! Only Structure Name OR Road Name is allowed - not both!", vbOKOnly);
        other->setChecked(false);
    }
}

void frmSearchDatabase::cmdOtherCriteria_Click()
{
    frmSearchOtherCriteria* dialog = frmSearchOtherCriteria::Instance();
    if (!dialog) return;
    // The dialog is placed relative to the form: with a frame at (100, 50) of 500 by 600 pixels it
    // goes to 100 + 200 = 300 across and 50 + 132 = 182 down.
    const QRect frame = frameGeometry();
    dialog->move(frame.left() + static_cast<int>(0.4 * frame.width()),
                 frame.top() + static_cast<int>(0.22 * frame.height()));
    BringToFront(dialog);
}

// Clears the dialog's ticks as well as their copy in mFlags; if the dialog kept them, the next
// ReadOtherCriteria() would bring them back.
void frmSearchDatabase::cmdClearCriteria_Click()
{
    for (QCheckBox* box : CriteriaBoxes()) box->setChecked(false);
    if (frmSearchOtherCriteria* dialog = frmSearchOtherCriteria::Loaded())
        for (QCheckBox* box : dialog->Boxes()) box->setChecked(false);
    mFlags.fill(false);
    lblOtherSearchCriteria->clear();
}

// Unloads the dialog as well, so its ticks do not reach the next search form as they do after the
// close box. The search form goes last, and nothing here uses it afterwards.
void frmSearchDatabase::cmdCancel_Click()
{
    if (MainShell* main = Shell()) {
        main->UnloadForm("frmSearchOtherCriteria");
        main->UnloadForm("frmSearchDatabase");
    } else {
        close();
    }
}

void frmSearchDatabase::cmdBeginSearch_Click()
{
    // Must come before Criteria(), which takes six of its tests from the flags set here.
    ReadOtherCriteria();
    const SearchCriteria criteria = Criteria();
    bool anyBox = false;
    for (QCheckBox* box : CriteriaBoxes()) anyBox = anyBox || box->isChecked();
    const bool criteriaMode = optSelectedCriteria->isChecked();
    // The check for an empty choice applies to the criteria mode alone; the other two modes search
    // without tests.
    if (criteriaMode && !anyBox && !criteria.AnyFlag()) {
        MsgBox("You haven't selected any search criteria!", vbOKOnly);
        return;
    }
    const SearchMode mode = criteriaMode                       ? SearchMode::Criteria
                            : optStandaloneStrucs->isChecked() ? SearchMode::StandAlone
                                                               : SearchMode::AllStructures;
    std::string failure;
    {
        // The inner block ends the life of busy before a failure is reported further down.
        BusyCursor busy;
        chkStructureNumber->setChecked(true);
        try {
            SearchResults results = SearchStructures(mode, criteria, Values());
            SortSearchResults(results);
            // Assigned after both searching and sorting have succeeded, so a failed search leaves
            // the previous results in mResults.
            mResults = std::move(results);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    // A file that cannot be read stops the search: nothing is written.
    if (!failure.empty()) {
        ReportStoreError(failure);
        return;
    }
    const std::string heading = SearchHeading(mode, criteria);
    // The second argument of WriteSearchTextOrExcel() is true for Excel: with neither the web nor
    // the text option chosen, Excel is the one left.
    if (optDisplayWebReport->isChecked()) WriteSearchHtml(mResults, heading, criteriaMode);
    else WriteSearchTextOrExcel(mResults, !optDisplayTextReport->isChecked(), heading, criteriaMode);
    cmdDisplayLastReport->setEnabled(true);
}

} // namespace orvex
