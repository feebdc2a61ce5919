/*
 * Builds the job entry form from widgets, four tabs of boxes, grids and buttons, and ties it to
 * the model that holds its state. A user's action goes from a widget's signal through Act to a
 * model method, and an open grid edit is committed first where the action depends on it. What the
 * model holds comes back through ControlsChanged, which finds the widgets by object name and
 * writes to them with showing_ up, so that the signals it sets off are not taken for typing. The
 * tabs must be built and wired before Form_Load fills them. Two small dialogs follow: a
 * yes-or-cancel question and the overload factor window.
 */
#include "app/forms/frmSectionEntry.h"

#include "platform/qt/cell_editor.h"
#include "platform/qt/control_events.h"
#include "platform/qt/dialog_style.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/picture_box.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui.h"
#include "store/helpers.h"
#include "vehicles/forms/frmLoadRatioPanel.h"
#include "platform/qt/window_opener.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvex {

namespace {

// The forms' pale yellow (&H00C0FFFF&).
const QColor kPaleYellow(0xFF, 0xFF, 0xC0);

// Twips of the design to pixels.
constexpr int Px(int twips) { return twips / 15; }

// Wraps several widgets in one, so that they can take a single cell of a grid or form layout; the
// zero margins keep them in line with their neighbours. The stretch at the end pushes them to the
// left at their own widths, while passing false lets them share the whole width, as the dialogs'
// buttons do. The layout makes the row their parent, so they are destroyed with it.
QWidget* Row(std::initializer_list<QWidget*> widgets, bool stretchAtEnd = true)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) layout->addWidget(w);
    if (stretchAtEnd) layout->addStretch();
    return row;
}

// For fixed texts that are not changed later: the label gets no object name, so Control cannot
// look it up for the model. A label whose text the model may replace is made with NewLabel
// instead.
QLabel* Caption(const char* text)
{
    auto* label = new QLabel;
    SetCaption(label, text);
    return label;
}

} // namespace

// ---- Building -----------------------------------------------------------------------------

frmSectionEntry::frmSectionEntry() : model_(JobEntry())
{
    setObjectName("frmSectionEntry");
    setWindowTitle("Application Data Entry");
    // The designed size is in twips, and Px divides by 15 in whole numbers, so a remainder is
    // dropped: 1000 twips give 66 pixels.
    setFixedSize(Px(kDesignedWidth), Px(kDesignedHeight));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    // The order of the addTab calls fixes the tab numbers, from 0 for Job ID to 3 for Analysis
    // Options, and the same numbers pass to and from the model in SetTab and its tab field. Adding
    // a tab also puts its widgets into this form's tree, which the searches by name further down
    // rely on.
    SSTabMain = new QTabWidget(this);
    SSTabMain->setObjectName("SSTabMain");
    SSTabMain->addTab(BuildJobIDTab(), "Job ID");
    SSTabMain->addTab(BuildVehicleTab(), "Vehicle");
    SSTabMain->addTab(BuildRouteTab(), "Route");
    SSTabMain->addTab(BuildAnalysisOptionsTab(), "Analysis Options");
    // Set before the tab signal is connected, so this first choice is not reported to the model as
    // a change by the user. Form_Load then moves to the model's own tab if that is a different
    // one.
    SSTabMain->setCurrentIndex(kRouteTab); // designed with the Route tab current
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(SSTabMain);

    // The axle grid's edit box lies on the form, outside the tabs, hidden until an edit opens.
    txtGridInformation = new QLineEdit(this);
    txtGridInformation->setObjectName("txtGridInformation");
    txtGridInformation->setFrame(false);
    txtGridInformation->hide();

    // ControlsChanged also turns the tabs, and the showing_ test keeps that from going back to the
    // model. The page has already changed when this signal arrives, so a refused grid edit cannot
    // hold the user on the old tab and the result of the commit is not looked at.
    connect(SSTabMain, &QTabWidget::currentChanged, this, [this](int tab) {
        if (showing_) return;
        CommitGridEdits(this);
        Act([&] { model_.SetTab(tab); });
    });
    // The model is not told which tab was double-clicked, as the index is dropped.
    connect(SSTabMain->tabBar(), &QTabBar::tabBarDoubleClicked, this,
            [this](int) { Act([&] { model_.SSTabMain_DblClick(); }); });
    // The clicked signal comes from the user and not from setChecked, so these three need no
    // showing_ test. The numbers 0, 1 and 2 must keep the order of the direction array in
    // ControlsChanged, which turns the model's number back into a button.
    connect(optForward, &QRadioButton::clicked, this, [this] { Act([&] { model_.DirectionClicked(0); }); });
    connect(optReverse, &QRadioButton::clicked, this, [this] { Act([&] { model_.DirectionClicked(1); }); });
    connect(optBothDirections, &QRadioButton::clicked, this, [this] { Act([&] { model_.DirectionClicked(2); }); });

    // Ties a button, found by its object name, to a handler that runs only if the open grid edit
    // could be committed; a refused edit stops the action, so it does not work on data that lacks
    // what was typed. The name must match one given to NewButton while the tabs were built,
    // because an unknown name yields a null button and no connection.
    const auto click = [this](const char* name, auto handler) {
        connect(Button(name), &QPushButton::clicked, this, [this, handler] {
            if (CommitGridEdits(this)) Act(handler);
        });
    };
    click("cmdJobIDOk", [this] { model_.cmdJobIDOk_Click(); });
    // The four help buttons share one handler and tell the model their own name. The lambda copies
    // the pointer, not the text, which holds because string literals last as long as the program.
    for (const char* help : {"cmdJobIDHelp", "cmdKVVDataHelp", "cmdNonStdRHelp", "cmdAnalysisHelp"})
        click(help, [this, help] { model_.HelpClicked(help); });
    click("cmdBeginNewAppn", [this] { model_.cmdBeginNewAppn_Click(); });
    click("cmdSaveApplicationToDB", [this] { model_.cmdSaveApplicationToDB_Click(); });
    click("cmdSaveApp", [this] { model_.cmdSaveApp_Click(); });
    click("cmdRetrieveAppn", [this] { model_.cmdRetrieveAppn_Click(); });
    // The BusyCursor object lives only inside this handler, so its effect ends when the load
    // returns or throws.
    click("cmdLoadLastAppn", [this] {
        BusyCursor busy;
        model_.cmdLoadLastAppn_Click();
    });
    click("cmdAnalysePrintSolve", [this] { model_.cmdAnalysePrintSolve_Click(); });
    click("cmdChangeFactor", [this] { model_.cmdChangeFactor_Click(); });
    click("cmdCalcLoadRatios", [this] { model_.cmdCalcLoadRatios_Click(); });

    // A double quote would end a field of the job's records early: the free-text boxes drop it.
    for (QWidget* box : std::initializer_list<QWidget*>{txtCompanyName, txtKVVDescription, txtRouteDescription,
                                                        txtKVNumber, txtApplicationNumber, txtJobIDDate, txtProcessedBy,
                                                        txtKVVName, txtKVVNumber, txtKVRouteName, txtRouteNumber})
        OnKeyPress(box, [](int& keyAscii) {
            if (keyAscii == '"') keyAscii = 0;
        });
    // The notes drop a "|" too: a read takes each "|" of stored comments for a line break (as
    // files written before keep their breaks), so a "|" typed would come back as a break.
    OnKeyPress(txtJobIDComments, [](int& keyAscii) {
        if (keyAscii == '"' || keyAscii == '|') keyAscii = 0;
    });

    // Form_Load comes last because its ControlsChanged writes to the controls and uses the tab
    // widget and the direction buttons without testing for null. The signals connected above do
    // fire during that first fill, but showing_ is up and they are ignored.
    WireVehicleTab();
    ConnectRouteTab();
    Form_Load();
}

// The body of the destructor runs before Qt destroys the child widgets, so the controls still
// exist while the model unloads.
frmSectionEntry::~frmSectionEntry() { model_.Unload(); }

// Makes a text box that reports each change to the model under its object name, the same key
// ControlsChanged uses to write back. The signal fires for setText as well as for typing, hence
// the showing_ test. SetText goes first, so the model already has the new text when UserEdited
// tells it who made the change; typing 12 sends 1 and then 12. The name is kept as a bare pointer,
// so pass a literal or something else that outlives the box.
QLineEdit* frmSectionEntry::NewEdit(const char* name, bool centred)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    if (centred) edit->setAlignment(Qt::AlignCenter);
    connect(edit, &QLineEdit::textChanged, this, [this, name](const QString& text) {
        if (!showing_)
            Act([&] {
                model_.SetText(name, FromQt(text));
                model_.UserEdited(name);
            });
    });
    return edit;
}

// The caption is only a starting text: if the model holds a text under this name, ControlsChanged
// puts it in the label's place.
QLabel* frmSectionEntry::NewLabel(const char* name, const char* caption)
{
    auto* label = new QLabel(ToQt(caption));
    label->setObjectName(name);
    return label;
}

// Makes the button without any action. The click is connected later by name, once the button hangs
// in the form's tree, so a new button needs both this call and a connection.
QPushButton* frmSectionEntry::NewButton(const char* name, const char* caption)
{
    auto* button = new QPushButton;
    button->setObjectName(name);
    SetCaption(button, caption);
    return button;
}

// The check box counterpart of NewEdit: toggled also fires when ControlsChanged sets the box, so
// showing_ decides whether the change was the user's. The value is stored before UserEdited is
// called, and the name must outlive the box.
QCheckBox* frmSectionEntry::NewCheck(const char* name, const char* caption)
{
    auto* check = new QCheckBox;
    check->setObjectName(name);
    SetCaption(check, caption);
    connect(check, &QCheckBox::toggled, this, [this, name](bool on) {
        if (!showing_)
            Act([&] {
                model_.SetChecked(name, on);
                model_.UserEdited(name);
            });
    });
    return check;
}

// Searches the whole tree below the form, so it finds a button only after its tab has been added
// to SSTabMain. Gives null for an unknown name.
QPushButton* frmSectionEntry::Button(const QString& name) const { return findChild<QPushButton*>(name); }

// Lays the page out in four columns, caption and box twice over, with the long descriptions
// spanning the last three. The widgets start without a parent; the layout hands them to the tab,
// and addTab hands the tab to the form, so the members are plain pointers that nobody here
// deletes.
QWidget* frmSectionEntry::BuildJobIDTab()
{
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    grid->setVerticalSpacing(4);
    txtCompanyName = NewEdit("txtCompanyName");
    txtKVVDescription = NewEdit("txtKVVDescription");
    txtRouteDescription = NewEdit("txtRouteDescription");
    txtKVNumber = NewEdit("txtKVNumber");
    txtApplicationNumber = NewEdit("txtApplicationNumber");
    txtTodayDate = NewEdit("txtTodayDate", true);
    lblJobIDDate = NewLabel("lblJobIDDate", "Today's Date:");
    txtJobIDDate = NewEdit("txtJobIDDate", true);
    txtProcessedBy = NewEdit("txtProcessedBy", true);
    grid->addWidget(Caption("Name of Company:"), 0, 0);
    grid->addWidget(txtCompanyName, 0, 1, 1, 3);
    grid->addWidget(Caption("Vehicle Description:"), 1, 0);
    grid->addWidget(txtKVVDescription, 1, 1, 1, 3);
    grid->addWidget(Caption("Route Description:"), 2, 0);
    grid->addWidget(txtRouteDescription, 2, 1, 1, 3);
    grid->addWidget(Caption("Kavari Number:"), 3, 0);
    grid->addWidget(txtKVNumber, 3, 1);
    grid->addWidget(Caption("Application Number:"), 3, 2);
    grid->addWidget(txtApplicationNumber, 3, 3);
    grid->addWidget(lblJobIDDate, 4, 0);
    grid->addWidget(txtTodayDate, 4, 1);
    grid->addWidget(Caption("Application Date:"), 4, 2);
    grid->addWidget(txtJobIDDate, 4, 3);
    grid->addWidget(Caption("Processed By:"), 5, 0);
    grid->addWidget(txtProcessedBy, 5, 1);
    txtJobIDComments = new QPlainTextEdit;
    txtJobIDComments->setObjectName("txtJobIDComments");
    // Does for the notes what NewEdit does for a one-line box. This signal carries no text, so the
    // handler reads the whole box again each time.
    connect(txtJobIDComments, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_)
            Act([&] {
                model_.SetText("txtJobIDComments", FromQt(txtJobIDComments->toPlainText()));
                model_.UserEdited("txtJobIDComments");
            });
    });
    auto* notes = Caption("Notes && Comments:");
    notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(notes, 6, 0);
    grid->addWidget(txtJobIDComments, 6, 1, 1, 3);
    // Only the notes' row stretches, so it takes the spare height and the one-line rows stay
    // compact.
    grid->setRowStretch(6, 1);

    auto* buttons = new QGridLayout;
    buttons->addWidget(NewButton("cmdRetrieveAppn", "Retrieve Application from Database"), 0, 0);
    buttons->addWidget(NewButton("cmdLoadLastAppn", "Load the last Application"), 0, 1);
    buttons->addWidget(NewButton("cmdJobIDOk", "OK"), 0, 2);
    buttons->addWidget(NewButton("cmdBeginNewAppn", "Clear all data && begin a new Application"), 1, 0);
    buttons->addWidget(NewButton("cmdSaveApplicationToDB", "Save this Application to Database"), 1, 1);
    buttons->addWidget(NewButton("cmdJobIDHelp", "Help"), 1, 2);
    grid->addLayout(buttons, 7, 0, 1, 4);
    return tab;
}

// Places the identification box and the totals above the axle grid and the load rule, with the
// buttons across the foot. Column 0 and row 1 are the ones that stretch, so the axle grid gets the
// spare room in both directions.
QWidget* frmSectionEntry::BuildVehicleTab()
{
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    grid->setVerticalSpacing(3);

    auto* id = new QGroupBox;
    id->setObjectName("fraVehicleIDData");
    auto* idGrid = new QGridLayout(id);
    idGrid->setVerticalSpacing(2);
    txtKVVName = NewEdit("txtKVVName");
    txtKVVNumber = NewEdit("txtKVVNumber", true);
    txtKVVNumberOfAxles = NewEdit("txtKVVNumberOfAxles", true);
    txtKVVOverallWidth = NewEdit("txtKVVOverallWidth");
    txtKVVOverallHeight = NewEdit("txtKVVOverallHeight");
    idGrid->addWidget(Caption("Vehicle Name:"), 0, 0);
    idGrid->addWidget(txtKVVName, 0, 1, 1, 3);
    idGrid->addWidget(Caption("Vehicle Number:"), 1, 0);
    idGrid->addWidget(txtKVVNumber, 1, 1);
    idGrid->addWidget(Caption("Number Of Axles:"), 1, 2);
    idGrid->addWidget(txtKVVNumberOfAxles, 1, 3);
    idGrid->addWidget(Caption("Overall Width  (m):"), 2, 0);
    idGrid->addWidget(txtKVVOverallWidth, 2, 1);
    idGrid->addWidget(Caption("Overall Height  (m):"), 2, 2);
    idGrid->addWidget(txtKVVOverallHeight, 2, 3);
    grid->addWidget(id, 0, 0);

    auto* totals = new QGroupBox("General Attributes");
    totals->setObjectName("fraGeneralAttributes");
    auto* totalsForm = new QFormLayout(totals);
    totalsForm->setVerticalSpacing(2);
    lblGrossMassTxt = NewLabel("lblGrossMassTxt", "0");
    lblGrossWeightTxt = NewLabel("lblGrossWeightTxt", "0");
    lblOverallLengthTxt = NewLabel("lblOverallLengthTxt", "0");
    // The totals are labels drawn as sunken boxes, so they look like fields but cannot be typed
    // in.
    for (QLabel* l : {lblGrossMassTxt, lblGrossWeightTxt, lblOverallLengthTxt}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(60);
    }
    totalsForm->addRow("Gross Mass (t)", lblGrossMassTxt);
    totalsForm->addRow("Gross Weight (kN)", lblGrossWeightTxt);
    totalsForm->addRow("Overall Length (m)", lblOverallLengthTxt);
    grid->addWidget(totals, 0, 1);

    auto* gridBox = new QVBoxLayout;
    gridBox->setSpacing(1);
    gridBox->addWidget(NewLabel("lblAxleLoadData", "Axle Load Data  (tonnes, m)"));
    // One fixed row and one fixed column hold the headings. The minimum width set below works out
    // as 900 + 3750 + 1400 = 6050 twips, 403 whole pixels, plus 8 more, which makes 411.
    grdAxleLoadData = new FlexGrid;
    grdAxleLoadData->setObjectName("grdAxleLoadData");
    grdAxleLoadData->SetCols(kAxleGridCols);
    grdAxleLoadData->SetFixedCols(1);
    grdAxleLoadData->SetFixedRows(1);
    // Room for the five columns at their widest.
    grdAxleLoadData->setMinimumWidth((900 + 3 * 1250 + 1400) / 15 + 8);
    gridBox->addWidget(grdAxleLoadData);
    grid->addLayout(gridBox, 1, 0);

    auto* rule = new QVBoxLayout;
    rule->setSpacing(0);
    rule->addWidget(new QLabel("<b>Modified axle loads</b>"));
    rule->addWidget(new QLabel("Modified load = Axle load * WMF"));
    rule->addWidget(new QLabel("                     where:"));
    lblWMFsmallerThanW1 = NewLabel("lblWMFsmallerThanW1", "WMF = C1 if axle width <= W1");
    lblWMFexceedsW1 = NewLabel("lblWMFexceedsW1", "WMF = C2/Wa  if axle width > W1");
    rule->addWidget(lblWMFexceedsW1);
    rule->addWidget(lblWMFsmallerThanW1);
    rule->addStretch();
    // The rule wraps in what the axle grid leaves of the tab's width.
    for (int i = 0; i < rule->count(); ++i)
        if (auto* label = qobject_cast<QLabel*>(rule->itemAt(i)->widget())) label->setWordWrap(true);
    grid->addLayout(rule, 1, 1);

    auto* buttons = new QGridLayout;
    buttons->setSpacing(2);
    int i = 0;
    // Fills four buttons to a row in the order of the list. The fifth, Insert Axle, has i = 4 and
    // lands in row 1, column 0; the eleventh, Help, has i = 10 and lands in row 2, column 2.
    // Moving an entry therefore moves the buttons after it too.
    for (auto [name, caption] :
         std::initializer_list<std::pair<const char*, const char*>>{{"cmdLookUpVehicle", "Get Vehicle from DataBase"},
                                                                    {"cmdKVVDataSaveToDB", "Save Vehicle to Database"},
                                                                    {"cmdNewVehicle", "Clear Vehicle Data"},
                                                                    {"cmdKVVDataPreview", "Preview Vehicle"},
                                                                    {"cmdKVVDataInsertAxle", "Insert Axle"},
                                                                    {"cmdKVVDataDelete", "Delete Axle"},
                                                                    {"cmdReplicateRow", "Replicate Data"},
                                                                    {"cmdCalcLoadRatios", "Load Ratios"},
                                                                    {"cmdKVVDataPrint", "Print"},
                                                                    {"cmdVehicleOk", "OK"},
                                                                    {"cmdKVVDataHelp", "Help"}}) {
        buttons->addWidget(NewButton(name, caption), i / 4, i % 4);
        ++i;
    }
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    return tab;
}

// Puts the route's names on top, the route grid over the diagram on the left, and a column of
// buttons on the right. The grid and the diagram have the same stretch, so they grow at the same
// rate.
QWidget* frmSectionEntry::BuildRouteTab()
{
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    txtKVRouteName = NewEdit("txtKVRouteName");
    txtRouteNumber = NewEdit("txtRouteNumber");
    txtRouteNumber->setFixedWidth(90);
    auto* names = new QFormLayout;
    names->addRow("Route Name:", txtKVRouteName);
    names->addRow("Route Number:", Row({txtRouteNumber}));
    grid->addLayout(names, 0, 0, 1, 2);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("<b>ROUTE DETAILS</b>"));
    grdRoute = new FlexGrid;
    grdRoute->setObjectName("grdRoute");
    // One row that is also fixed means the grid starts with its heading row and no sections.
    grdRoute->SetRows(1);
    grdRoute->SetFixedRows(1);
    left->addWidget(grdRoute, 1);
    auto* diagram = new QHBoxLayout;
    Picture1 = new PictureBox;
    Picture1->setObjectName("Picture1");
    Picture1->setMinimumHeight(110);
    scrpic = new QScrollBar(Qt::Vertical);
    scrpic->setObjectName("scrpic");
    diagram->addWidget(Picture1, 1);
    diagram->addWidget(scrpic);
    left->addLayout(diagram, 1);
    grid->addLayout(left, 1, 0);
    // Given the tab as parent but added to no layout, so no layout moves or sizes it, and it stays
    // hidden until something shows it.
    txtgrdSections = new QLineEdit(tab);
    txtgrdSections->setObjectName("txtgrdSections");
    txtgrdSections->hide();

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    for (auto [name, caption] : std::initializer_list<std::pair<const char*, const char*>>{
             {"cmdStandardRoute", "Get Standard Route"},
             {"cmdInsAfter", "Append Section"},
             {"cmdAppendLink", "Append Link"},
             {"cmdInsertSection", "Insert Section"},
             {"cmdRouteDelete", "Delete Section"},
             {"cmdNewRoute", "Clear Route Data"},
             {"cmdManually", "Enter route manually"},
             {"cmdSelectFromMaps", "Select route from maps"},
             {"cmdSelectedStructures", "Analyse Selected Structures"},
             {"cmdEditAnotherRoute", "Edit Another Route"},
             {"cmdSaveToDatabase", "Save Route to Database"},
             {"cmdDispFullRoute", "Display Full Route"},
             {"cmdTogglePlanNumbers", "Show Plan Numbers"},
             {"cmdPrintRoute", "Print Route Summary"},
             {"cmdRouteOk", "OK"},
             {"cmdNonStdRHelp", "Help"}})
        buttons->addWidget(NewButton(name, caption));
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);
    // This button starts hidden, and stays so until it is shown explicitly, for example through
    // the model's list of visible controls. The search works on the tab itself, which is not yet
    // part of the form, and must come after addLayout, which is what makes the buttons children of
    // the tab.
    tab->findChild<QPushButton*>("cmdEditAnotherRoute")->hide();
    return tab;
}

// Lays the options out as group boxes in two columns. The explanatory texts go through the wrapped
// helper, since a label that does not wrap would force its column as wide as its longest line.
QWidget* frmSectionEntry::BuildAnalysisOptionsTab()
{
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    grid->setVerticalSpacing(4);
    const auto wrapped = [](const char* text) {
        auto* label = new QLabel(text);
        label->setWordWrap(true);
        return label;
    };

    auto* df = new QGroupBox("Structure-Specific DF Options");
    auto* dfLayout = new QGridLayout(df);
    dfLayout->addWidget(
        wrapped("For structures with their own DF table the following parameters will be used to extract the "
                "appropriate DF:"),
        0, 0, 1, 2);
    txtDFAxleWidth = NewEdit("txtDFAxleWidth", true);
    txtDFNumbTyres = NewEdit("txtDFNumbTyres", true);
    for (QLineEdit* e : {txtDFAxleWidth, txtDFNumbTyres}) e->setFixedWidth(60);
    dfLayout->addWidget(txtDFAxleWidth, 1, 0);
    auto* widthLabel = NewLabel("lblDFaxleWidth", "Axle width to use for the KV vehicle");
    widthLabel->setWordWrap(true);
    dfLayout->addWidget(widthLabel, 1, 1);
    dfLayout->addWidget(txtDFNumbTyres, 2, 0);
    auto* tyresLabel = NewLabel("lblDFnumbTyres", "Maximum number of tyres in the axle");
    tyresLabel->setWordWrap(true);
    dfLayout->addWidget(tyresLabel, 2, 1);
    grid->addWidget(df, 0, 0);

    auto* strength = new QGroupBox("Strength Limit State Check");
    auto* strengthLayout = new QVBoxLayout(strength);
    strengthLayout->addWidget(
        wrapped("If Ultimate Moment capacities exist for a structure ORVEX will perform a strength "
                "limit state check using the following Ultimate Load Factor:"));
    txtULF = NewEdit("txtULF", true);
    txtULF->setFixedWidth(60);
    strengthLayout->addWidget(txtULF);
    grid->addWidget(strength, 0, 1);

    auto* working = new QGroupBox("Working Stress Check");
    auto* workingLayout = new QVBoxLayout(working);
    workingLayout->addWidget(wrapped("If a serviceability (working stress) capacity exists for a structure, ORVEX will "
                                     "perform a working stress check using the following over-load percentage: "));
    txtWSF = NewEdit("txtWSF", true);
    txtWSF->setFixedWidth(60);
    // Read-only stops typing but not setText, so ControlsChanged can still show a new percentage
    // here. The user's way to change it is the button beside it.
    txtWSF->setReadOnly(true);
    workingLayout->addWidget(Row({txtWSF, new QLabel(" %"), NewButton("cmdChangeFactor", "Change Factor")}));
    grid->addWidget(working, 1, 0);

    auto* other = new QGroupBox("Other Options");
    auto* otherLayout = new QVBoxLayout(other);
    otherLayout->setSpacing(1);
    chkStopRestricted = NewCheck("chkStopRestricted", " Stop at resticted bridges");
    chkUseDefaultDFs = NewCheck("chkUseDefaultDFs", " Use default distribution factors only");
    chkUseReducedLoads = NewCheck("chkUseReducedLoads", " Use Width Modified Axle Loads in analysis");
    chkApplyVehFactor = NewCheck("chkApplyVehFactor", "Apply a Veh Reduction Factor of:");
    txtVehicleFactor = NewEdit("txtVehicleFactor", true);
    txtVehicleFactor->setFixedWidth(50);
    for (QWidget* w : {static_cast<QWidget*>(chkStopRestricted), static_cast<QWidget*>(chkUseDefaultDFs),
                       static_cast<QWidget*>(chkUseReducedLoads)})
        otherLayout->addWidget(w);
    otherLayout->addWidget(Row({chkApplyVehFactor, txtVehicleFactor}));
    grid->addWidget(other, 1, 1);

    auto* direction = new QGroupBox("Direction of Travel");
    auto* directionLayout = new QVBoxLayout(direction);
    directionLayout->setSpacing(1);
    optForward = new QRadioButton(" Current (forward) direction");
    optForward->setObjectName("optForward");
    optReverse = new QRadioButton(" Reverse direction");
    optReverse->setObjectName("optReverse");
    optBothDirections = new QRadioButton(" Both directions");
    optBothDirections->setObjectName("optBothDirections");
    // Radio buttons with the same parent exclude one another, so the three need to share this
    // group box and no other radio button should join them. Forward, number 0, is the state before
    // the model is first shown.
    optForward->setChecked(true);
    lblDirection = NewLabel("lblDirection", "");
    // The casts are needed because a braced list in a loop must have a single element type, and
    // radio buttons and a label have only QWidget in common.
    for (QWidget* w : {static_cast<QWidget*>(optForward), static_cast<QWidget*>(optReverse),
                       static_cast<QWidget*>(optBothDirections), static_cast<QWidget*>(lblDirection)})
        directionLayout->addWidget(w);
    grid->addWidget(direction, 2, 0);

    auto* extras = new QGridLayout;
    txtExtraStructures = NewEdit("txtExtraStructures");
    txtExtraRoads = NewEdit("txtExtraRoads");
    extras->addWidget(NewButton("cmdAddExtraPlans", "Add extra structures .."), 0, 0);
    extras->addWidget(txtExtraStructures, 0, 1);
    extras->addWidget(NewButton("cmdAddExtraRoads", "Add extra roads ..."), 1, 0);
    extras->addWidget(txtExtraRoads, 1, 1);
    extras->setRowStretch(2, 1);
    grid->addLayout(extras, 2, 1);
    auto* actions = new QHBoxLayout;
    actions->addWidget(NewButton("cmdSaveApp", "Save this Application"));
    actions->addWidget(NewButton("cmdAnalysePrintSolve", "Begin the analysis"));
    actions->addWidget(NewButton("cmdAnalysisHelp", "Help"));
    grid->addLayout(actions, 3, 0, 1, 2);
    // Only the background colour changes here; the boxes are neither disabled nor made read-only
    // by it. Each palette is copied and altered, so the other text boxes keep their colour.
    for (QLineEdit* grey : {txtExtraStructures, txtExtraRoads}) {
        QPalette palette = grey->palette();
        palette.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        grey->setPalette(palette);
    }
    return tab;
}

// ---- The axle grid ------------------------------------------------------------------------

void frmSectionEntry::TakeAxleGrid()
{
    // Copies the whole grid to the model, heading row included, so row numbers mean the same on
    // both sides: a grid of six rows gives row 0 for the headings and rows 1 to 5 for axles. The
    // current cell and the top row follow after the texts, so they refer to rows the model already
    // has.
    AxleGrid grid(static_cast<size_t>(grdAxleLoadData->Rows()));
    for (int r = 0; r < grdAxleLoadData->Rows(); ++r)
        for (int c = 0; c < kAxleGridCols; ++c) grid[r][c] = grdAxleLoadData->TextMatrix(r, c);
    model_.SetAxleGrid(grid);
    model_.SetAxleGridCell(grdAxleLoadData->Row(), grdAxleLoadData->Col(), grdAxleLoadData->TopRow());
}

// ---- Load, hooks and the model's view -------------------------------------------------------

void frmSectionEntry::Form_Load()
{
    // The model is loaded with this form before the form is registered, so calls that arrive
    // through the registration find a loaded model. The controls are filled last, from what the
    // load left in the model.
    model_.Load(this);
    RegisterJobEntryForm(this);
    ControlsChanged();
}

// Inside the main window the form sits in a subwindow, and it is that frame which is shown or
// hidden; without one the form answers for itself. Testing isHidden rather than isVisible means a
// form that was not itself hidden still counts as visible while a window around it is out of
// sight.
bool frmSectionEntry::Visible()
{
    const auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    return frame ? !frame->isHidden() : !isHidden();
}

// False means that an edit was refused, and a caller should then give up what it was about to do,
// as the button handlers do.
bool frmSectionEntry::CommitOpenEdits() { return CommitGridEdits(this); }
// The commit comes first so that the model reads what was typed in a grid cell still open. The
// read goes ahead even if the edit was refused.
void frmSectionEntry::ReadFromDisplay()
{
    CommitGridEdits(this);
    Act([this] { model_.ReadFromDisplay(); });
}
void frmSectionEntry::UpdateDisplay()
{
    Act([this] { model_.UpdateDisplay(); });
}
void frmSectionEntry::LoadRouteData()
{
    Act([this] { model_.LoadRouteData(); });
}
// Changes the model's tab, not the widget's. The tab widget follows in ControlsChanged, which
// compares the two numbers.
void frmSectionEntry::SetTab(int tab)
{
    Act([&] { model_.SetTab(tab); });
}
void frmSectionEntry::SSTabMain_DblClick()
{
    Act([this] { model_.SSTabMain_DblClick(); });
}
// This and the setters after it, up to UserEdited, hand their values straight to the model without
// Act and touch no widget themselves. The boxes and buttons take the new state from the model when
// ControlsChanged runs.
void frmSectionEntry::SetRouteNameText(const std::string& text) { model_.SetRouteNameText(text); }
void frmSectionEntry::SetExtraStructuresText(const std::string& text) { model_.SetExtraStructuresText(text); }
void frmSectionEntry::SetExtraRoadsText(const std::string& text) { model_.SetExtraRoadsText(text); }
void frmSectionEntry::SetButtonEnabled(const std::string& name, bool enabled)
{
    model_.SetButtonEnabled(name, enabled);
}
void frmSectionEntry::SetButtonVisible(const std::string& name, bool visible)
{
    model_.SetButtonVisible(name, visible);
}
void frmSectionEntry::SetWSFText(const std::string& text) { model_.SetWSFText(text); }
void frmSectionEntry::UserEdited(const std::string& controlName) { model_.UserEdited(controlName); }

void frmSectionEntry::JobReplaced()
{
    Act([this] { model_.JobReplaced(); });
}
void frmSectionEntry::RouteReplaced()
{
    Act([this] { model_.RouteReplaced(); });
}
void frmSectionEntry::cmdAnalysePrintSolve_Click()
{
    // Begun from the main window's menu or tool bar, which take no focus from the grid.
    if (!CommitGridEdits(this)) return;
    Act([this] { model_.cmdAnalysePrintSolve_Click(); });
}

// Looks a control up once and remembers it. The QPointer turns null if the widget is destroyed, so
// a stale entry leads to a new search and not to a dangling pointer; a name that was not found is
// searched for again each time. The result may be null, which callers here handle through
// qobject_cast. The search takes a match anywhere below the form, so names the model uses should
// be unique there.
QObject* frmSectionEntry::Control(const std::string& name)
{
    QPointer<QObject>& known = controls_[name];
    if (!known) known = findChild<QObject*>(ToQt(name));
    return known.data();
}

// Brings the widgets into line with the model: texts, ticks, enabled and visible states, captions,
// direction, tab, title and axle grid, and then the focus. A name without a control, or with one
// of another kind, is passed over, since the cast gives null.
void frmSectionEntry::ControlsChanged()
{
    const JobEntryControls& c = model_.Controls();
    // Must go up before the first write, because setText, setChecked and setCurrentIndex send the
    // same signals as the user does. Without it each write would go back to the model as an edit.
    showing_ = true;
    for (const auto& [name, text] : c.text) {
        QObject* control = Control(name);
        const QString shown = ToQt(text);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            // Writing only a different text matters while the user types, because setText moves
            // the cursor to the end. Put a 2 into 150 to make 1250 and the model comes back with
            // the same 1250; the box is left alone and the cursor stays after the 2.
            if (edit->text() != shown) edit->setText(shown);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            label->setText(shown);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
            // As with the one-line boxes, an equal text is not written again: setPlainText would
            // reset the cursor and clear the undo history at each key.
            if (plain->toPlainText() != shown) plain->setPlainText(shown);
        }
    }
    for (const auto& [name, on] : c.checked)
        if (auto* check = qobject_cast<QCheckBox*>(Control(name))) check->setChecked(on);
    for (const auto& [name, on] : c.enabled)
        if (auto* w = qobject_cast<QWidget*>(Control(name))) w->setEnabled(on);
    for (const auto& [name, on] : c.visible)
        if (auto* w = qobject_cast<QWidget*>(Control(name))) w->setVisible(on);
    for (const auto& [name, caption] : c.buttonCaption)
        if (auto* w = qobject_cast<QWidget*>(Control(name))) SetCaption(w, caption);
    QRadioButton* direction[] = {optForward, optReverse, optBothDirections};
    // The clamp keeps the index inside the array of three: -1 selects forward and 7 selects both
    // directions.
    direction[std::clamp(c.direction, 0, 2)]->setChecked(true);
    if (SSTabMain->currentIndex() != c.tab) SSTabMain->setCurrentIndex(c.tab);
    setWindowTitle(ToQt(c.caption));
    ShowAxleGrid(model_.grdAxleLoadData);
    // Lowered only after the last write. The focus comes after that because a widget that is
    // disabled or hidden cannot take it, and the loops above may just have enabled or shown the
    // one that is waiting.
    showing_ = false;
    GivePendingFocus();
}

void frmSectionEntry::GivePendingFocus()
{
    // The name is copied and cleared before the focus moves, because moving it runs focus handlers
    // at once, and one that led back here would otherwise give the same focus again. A name that
    // matches no widget is dropped without a message.
    if (pendingFocus_.empty()) return;
    const QString name = ToQt(pendingFocus_);
    pendingFocus_.clear();
    if (auto* w = findChild<QWidget*>(name)) w->setFocus(Qt::OtherFocusReason);
}

// Returns vbYes or vbCancel and nothing else, as ShowModal reduces other results to vbCancel. The
// dialog lives on the stack, so a new one is made for each question.
int frmSectionEntry::AskNewApplication()
{
    frmMsgYesNo dialog(this);
    return dialog.ShowModal();
}

// Keeps to one window: an open one is found among the form's children and brought forward where
// the user left it, and only a new one is centred. The box is refilled from the model each time,
// so a number typed but not confirmed is replaced when the window is asked for again.
void frmSectionEntry::ShowChangeFactor()
{
    auto* dialog = findChild<frmChangeFactor*>();
    if (!dialog) {
        dialog = new frmChangeFactor(this);
        CentreForm(dialog);
    }
    dialog->txtFactor->setText(ToQt(model_.ChangeFactorText()));
    BringToFront(dialog);
}

// The call needs the namespace in front: without it the name would mean this method itself, which
// takes no arguments.
void frmSectionEntry::ShowLoadRatioPanel()
{
    // The model has already read the form into the job records.
    orvex::ShowLoadRatioPanel(this);
}

void frmSectionEntry::closeEvent(QCloseEvent* event)
{
    // At most the one question (and the overwrite prompt it may open), which sees what the
    // grids show (a node refused is back as it was); refused only when the save asked for
    // meets a box that holds no number, so nothing typed is lost.
    CommitGridEdits(this);
    // Ignoring the event keeps the window open. Accepting it only lets the window close; the model
    // is not unloaded here but in the destructor.
    if (!model_.QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- frmMsgYesNo ------------------------------------------------------------------------------

frmMsgYesNo::frmMsgYesNo(QWidget* owner) : QDialog(owner)
{
    setObjectName("frmMsgYesNo");
    setWindowTitle("Warning!");
    // Asking for a customised frame with only a title leaves out the close button, so the ways out
    // are the two buttons and the Escape key.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // In pixels this is 185 by 81.
    setFixedSize(Px(2775), Px(1215));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kPaleYellow);
    setPalette(palette);
    QFont bold = font();
    bold.setBold(true);
    auto* question = new QLabel("Are you sure?");
    question->setFont(bold);
    question->setAlignment(Qt::AlignCenter);
    cmdYesNewApplication = new QPushButton("Yes");
    cmdYesNewApplication->setObjectName("cmdYesNewApplication");
    cmdCancel = new QPushButton("Cancel");
    cmdCancel->setObjectName("cmdCancel");
    for (QPushButton* b : {cmdYesNewApplication, cmdCancel}) b->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(Row({cmdYesNewApplication, cmdCancel}, false));
    // The code given to done becomes the result of exec, so ShowModal can tell Yes from everything
    // else.
    connect(cmdYesNewApplication, &QPushButton::clicked, this, [this] { done(vbYes); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { done(vbCancel); });
}

int frmMsgYesNo::ShowModal()
{
    // Centred on the screen, with the system beep.
    QApplication::beep();
    // Stays in force while the question is open, since it lives until this function returns.
    ArrowWhileAsking arrow;
    const int answer = exec();
    // Escape ends a dialog with Qt's own rejected code, which is neither of the two answers.
    // Mapping all but vbYes to vbCancel makes that count as Cancel.
    return answer == vbYes ? vbYes : vbCancel;
}

// ---- frmChangeFactor --------------------------------------------------------------------------------

frmChangeFactor::frmChangeFactor(QWidget* owner) : QWidget(owner, Qt::Window)
{
    // With Qt::Window it is a window of its own, yet still a child of its owner: the owner finds
    // it with findChild, and it is destroyed with the owner at the latest. It is not modal, so the
    // entry form stays usable beside it.
    setObjectName("frmChangeFactor");
    setWindowTitle("Change Working Over-Stress Factor");
    // Closing destroys the window, so the next request finds none among the form's children and
    // builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    // A first size of 533 by 302 pixels, which the resize at the end of the layout work takes as
    // its starting point.
    resize(Px(7995), Px(4530));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kPaleYellow);
    setPalette(palette);
    // Starts from the label's own font and changes only the weight, so the family and size stay
    // those of the surrounding text.
    const auto bold = [](const char* text) {
        auto* label = new QLabel(text);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        return label;
    };
    const auto note = [](const char* text) {
        auto* label = new QLabel(text);
        label->setWordWrap(true);
        return label;
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bold("Caution!"));
    layout->addWidget(note(
        "The Working Stress Overload Factor typically lies in the range: 100% - 140%.  For working stress checks "
        "between 100% and 140%, ORVEX will linearly interpolate between the basic allowable capacity and 'full "
        "overload' capacity.  In such cases, if either of these two capacities (ie. 100% or 140%) do not exist, ORVEX "
        "will default to a simple ratio check, since it is unable to perform the interpolation.  Overstress factors "
        "larger than 140% are not allowed."));
    layout->addWidget(bold("Background Note"));
    layout->addWidget(note(
        "Two types of Working Stress capacities can be specified for a structure:-  a 100% capacity that refects the "
        "capacity at basic allowable stress levels; and a 140% over-load capacity that reflects the 'full overload' "
        "condition.  It is important to recognise that the over-load capacity need not be strictly based on 140% "
        "stress levels, but may be based on some other 'full overload' criteria.  Notwithstanding this observation, "
        "however, ORVEX internally assigns a 140% working stress value to the 'full overload' capacity."));
    txtFactor = new QLineEdit;
    txtFactor->setObjectName("txtFactor");
    txtFactor->setAlignment(Qt::AlignCenter);
    txtFactor->setFixedWidth(70);
    layout->addWidget(Row({new QLabel("Enter a new overload factor:"), txtFactor, new QLabel("%")}));
    cmdCancel = new QPushButton("Cancel");
    cmdCancel->setObjectName("cmdCancel");
    cmdOK = new QPushButton("OK");
    cmdOK->setObjectName("cmdOK");
    cmdHelp = new QPushButton("Help");
    cmdHelp->setObjectName("cmdHelp");
    layout->addWidget(Row({cmdCancel, cmdOK, cmdHelp}, false));
    layout->addStretch();
    // The designed size is the least: the notes' last lines show whole at the platform's font.
    resize(SizeForTexts(this, size()));
    // The window closes only if the model takes the number; otherwise it stays open with the text
    // as typed, ready to be corrected.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (JobEntry().ChangeFactorOk(FromQt(txtFactor->text()))) close();
    });
    // Closes without telling the model, so the factor stays as it was and the typed text goes with
    // the window.
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdHelp, &QPushButton::clicked, this, [] { JobEntry().HelpClicked("cmdHelp"); });
}

} // namespace orvex
