/*
 * Runs the load-ratio study's window: the user chooses vehicles, envelopes, options and spans, and
 * the model calculates, reports and exports. The model holds the state; ShowModel writes it to the
 * controls and ReadControls takes them back. A handler that changes the model therefore reads
 * first, then changes, then shows, or typed text would be lost. While ShowModel works, showing_
 * keeps the signals it causes from being taken for the user's edits. A study starts by reading the
 * job form and ends by giving the keyboard back to the panel, and closing_ lets the closing steps
 * run only once.
 */
#include "vehicles/forms/frmLoadRatioPanel.h"

#include "platform/qt/dialog_style.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui.h"
#include "store/helpers.h"
#include "vehicles/forms/frmLoadRatioAdhocSpans.h"
#include "vehicles/forms/frmLoadRatioContBeamOpts.h"
#include "vehicles/forms/frmLoadRatioDLAFacts.h"
#include "vehicles/forms/frmLoadRatioEnvList.h"
#include "vehicles/forms/frmLoadRatioVehList.h"
#include "vehicles/forms/LoadRatioProgressWindow.h"
#include "vehicles/forms/load_ratio_form_helpers.h"
#include "platform/qt/window_opener.h"
#include "platform/qt/window_placement.h"
#include "platform/qt/multi_line_tab.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace orvex {

using namespace load_ratio_forms;

// Builds the controls, then connects them, then registers the panel and loads the model. The first
// ShowModel has to come after all of these, as it writes to nearly every control made here.
frmLoadRatioPanel::frmLoadRatioPanel(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName("frmLoadRatioPanel");
    SetBackColor(this, QColor(0xFF, 0xC0, 0x80)); // light orange
    {
        // A label switched off stays legible on the orange: a darker grey than the
        // platform's (about 4:1 against the background instead of under 2:1).
        QPalette p = palette();
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(96, 96, 96));
        setPalette(p);
    }

    QLabel* intro = Label(this, "The following design vehicles and design vehicle envelopes will be used in the "
                                "comparison with the current KV vehicle:");
    lstStandardVehicles = Named(new QListWidget(this), "lstStandardVehicles");
    cmdAddStdVehicle =
        Button(this, "cmdAddStdVehicle", "Click here to add other vehicles to list (or remove from list)");
    lstStandardEnvelopes = Named(new QListWidget(this), "lstStandardEnvelopes");
    cmdAddStdVehEnvelope =
        Button(this, "cmdAddStdVehEnvelope", "Click here to add other envelopes to list (or remove from list)");

    auto* options = Named(new QGroupBox("Analysis Options", this), "fraAnalysisOptions");
    chkUseReducedWidth = Named(new QCheckBox("Use reduced KV vehicle axle loads", options), "chkUseReducedWidth");
    chkIncludeDLAfactors = Named(new QCheckBox("Include DLA factors in the analysis", options), "chkIncludeDLAfactors");
    cmdSetDLAfactors = Button(options, "cmdSetDLAfactors", "Set DLA Factors");
    chkIncludeDLeffects = Named(new QCheckBox("Include Dead Load effects", options), "chkIncludeDLeffects");
    chkUseTwoKVvehicles =
        Named(new QCheckBox("Use two KV vehicles in the analysis  (enter headway)", options), "chkUseTwoKVvehicles");
    chkUseVehReductFactor = Named(new QCheckBox("Include the KV vehicle reduction factor in the analysis", options),
                                  "chkUseVehReductFactor");
    txtVehReductionFactor = Named(new QLineEdit(options), "txtVehReductionFactor");
    txtVehReductFactorLabel = Named(new QLabel("KV Vehicle Reduction Factor", options), "txtVehReductFactorLabel");
    txtHeadway = Named(new QLineEdit(options), "txtHeadway");
    lblHeadwayLabel = Named(new QLabel("Headway of second vehicle (m)", options), "lblHeadwayLabel");
    chk2ndVehSameAs1 =
        Named(new QCheckBox("Second vehicle is the same as the current KV vehicle", options), "chk2ndVehSameAs1");
    cmdGet2ndVehicle = Button(options, "cmdGet2ndVehicle", "Get Second Vehicle");
    lblSecondVehTitle = Named(new QLabel(options), "lblSecondVehTitle");
    for (QLineEdit* box : {txtVehReductionFactor, txtHeadway}) box->setMaximumWidth(60);
    auto* og = new QGridLayout(options);
    og->addWidget(chkUseReducedWidth, 0, 0, 1, 2);
    og->addWidget(chkIncludeDLAfactors, 1, 0);
    og->addWidget(cmdSetDLAfactors, 1, 1);
    og->addWidget(chkIncludeDLeffects, 2, 0, 1, 2);
    og->addWidget(chkUseVehReductFactor, 3, 0, 1, 2);
    og->addWidget(txtVehReductFactorLabel, 4, 0, Qt::AlignRight);
    og->addWidget(txtVehReductionFactor, 4, 1);
    og->addWidget(chkUseTwoKVvehicles, 5, 0, 1, 2);
    og->addWidget(lblHeadwayLabel, 6, 0, Qt::AlignRight);
    og->addWidget(txtHeadway, 6, 1);
    og->addWidget(chk2ndVehSameAs1, 7, 0, 1, 2);
    auto* second = new QHBoxLayout;
    second->addWidget(cmdGet2ndVehicle);
    second->addWidget(lblSecondVehTitle, 1);
    og->addLayout(second, 8, 0, 1, 2);

    auto* left = new QVBoxLayout;
    left->addWidget(intro);
    left->addWidget(Heading(this, "Standard Design Vehicles"));
    left->addWidget(lstStandardVehicles);
    left->addWidget(cmdAddStdVehicle);
    left->addWidget(Heading(this, "Standard Vehicle Envelopes"));
    left->addWidget(lstStandardEnvelopes);
    left->addWidget(cmdAddStdVehEnvelope);
    left->addWidget(options);

    auto* range = Named(new QGroupBox("Span Range", this), "fraSpanRangeChoice");
    optStandardRange = Named(new QRadioButton("Standard range of simply-supported spans", range), "optStandardRange");
    optSpanRange = Named(new QRadioButton("User-defined range of simply-supported spans", range), "optSpanRange");
    optSingleSpan = Named(new QRadioButton("Single simply-supported span only", range), "optSingleSpan");
    auto* rl = new QVBoxLayout(range);
    rl->addWidget(optStandardRange);
    rl->addWidget(optSpanRange);
    rl->addWidget(optSingleSpan);

    fraStandardSpans = Named(new QGroupBox("Standard Span Lengths (m)", this), "fraStandardSpans");
    txtStndSpanLengths = Named(new QPlainTextEdit(fraStandardSpans), "txtStndSpanLengths");
    NoTabCharacters(txtStndSpanLengths);
    // The standard lengths are on show here and cannot be typed; ReadControls reads the same text
    // back.
    txtStndSpanLengths->setEnabled(false);
    txtStndSpanLengths->setMaximumHeight(70);
    cmdSaveAsDefaults = Button(fraStandardSpans, "cmdSaveAsDefaults", "Add/delete span lengths");
    cmdSaveAsDefaults->setEnabled(false);
    auto* sl = new QVBoxLayout(fraStandardSpans);
    sl->addWidget(txtStndSpanLengths);
    sl->addWidget(cmdSaveAsDefaults);

    fraSpanRange = Named(new QGroupBox("Span Range (m)", this), "fraSpanRange");
    txtFirstSpan = Named(new QLineEdit(fraSpanRange), "txtFirstSpan");
    txtLastSpan = Named(new QLineEdit(fraSpanRange), "txtLastSpan");
    txtSpanIncrement = Named(new QLineEdit(fraSpanRange), "txtSpanIncrement");
    auto* gl = new QGridLayout(fraSpanRange);
    gl->addWidget(new QLabel("First span length:", fraSpanRange), 0, 0);
    gl->addWidget(txtFirstSpan, 0, 1);
    gl->addWidget(new QLabel("Last span length:", fraSpanRange), 1, 0);
    gl->addWidget(txtLastSpan, 1, 1);
    gl->addWidget(new QLabel("Span increment:", fraSpanRange), 2, 0);
    gl->addWidget(txtSpanIncrement, 2, 1);

    fraSingleSpan = Named(new QGroupBox("Single Span Only", this), "fraSingleSpan");
    txtSingleSpan = Named(new QLineEdit(fraSingleSpan), "txtSingleSpan");
    auto* ssl = new QHBoxLayout(fraSingleSpan);
    ssl->addWidget(new QLabel("Span length  (m):", fraSingleSpan));
    ssl->addWidget(txtSingleSpan);

    auto* cont = Named(new QGroupBox("Continuous Spans", this), "fraContinuousSpans");
    chkAnalyseContBridge = Named(new QCheckBox("Analyse a 2 span continuous bridge", cont), "chkAnalyseContBridge");
    cmdContBeamAnalysisOpts = Button(cont, "cmdContBeamAnalysisOpts", "Analysis Options...");
    // Off until ShowModel finds the continuous analysis chosen in the model.
    cmdContBeamAnalysisOpts->setEnabled(false);
    auto* cl = new QHBoxLayout(cont);
    cl->addWidget(chkAnalyseContBridge);
    cl->addWidget(cmdContBeamAnalysisOpts);

    cmdBeginAnalysis = Button(this, "cmdBeginAnalysis", "Analyse");
    cmdInterpolate = Button(this, "cmdInterpolate", "Ad-Hoc Results");
    cmdDisplayReport = Button(this, "cmdDisplayReport", "Display Reports");
    cmdExportToExcel = Button(this, "cmdExportToExcel", "Export to EXCEL");
    cmdClose = Button(this, "cmdClose", "Close");
    cmdHelp = Button(this, "cmdHelp", "Help");
    auto* buttons = new QGridLayout;
    buttons->addWidget(cmdBeginAnalysis, 0, 0);
    buttons->addWidget(cmdInterpolate, 0, 1);
    buttons->addWidget(cmdDisplayReport, 1, 0);
    buttons->addWidget(cmdExportToExcel, 1, 1);
    buttons->addWidget(cmdClose, 2, 0);
    buttons->addWidget(cmdHelp, 2, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Select a span range to analyse and enter span data if required", this));
    right->addWidget(range);
    right->addWidget(fraStandardSpans);
    right->addWidget(fraSpanRange);
    right->addWidget(fraSingleSpan);
    right->addWidget(cont);
    right->addStretch(1);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);

    connect(cmdBeginAnalysis, &QPushButton::clicked, this, &frmLoadRatioPanel::cmdBeginAnalysis_Click);
    connect(cmdInterpolate, &QPushButton::clicked, this, &frmLoadRatioPanel::cmdInterpolate_Click);
    connect(cmdDisplayReport, &QPushButton::clicked, this, &frmLoadRatioPanel::cmdDisplayReport_Click);
    connect(cmdExportToExcel, &QPushButton::clicked, this, &frmLoadRatioPanel::cmdExportToExcel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmLoadRatioPanel::cmdClose_Click);
    connect(cmdGet2ndVehicle, &QPushButton::clicked, this, &frmLoadRatioPanel::cmdGet2ndVehicle_Click);
    connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpFile("Analysis-LoadRatio.htm"); });
    connect(cmdAddStdVehicle, &QPushButton::clicked, this, [this] { ShowModeless(new frmLoadRatioVehList(this)); });
    // A new window for each click, so its list starts from the envelopes the model holds at that
    // moment.
    connect(cmdAddStdVehEnvelope, &QPushButton::clicked, this, [this] { ShowModeless(new frmLoadRatioEnvList(this)); });
    connect(cmdSetDLAfactors, &QPushButton::clicked, this, [this] { ShowModeless(new frmLoadRatioDLAFacts(this)); });
    // Serves the controls whose state ReadControls takes in full. Ticking the reduction factor,
    // for example, sets model.useVehFactor, and ShowModel then enables the factor's box and label.
    // The test of showing_ is needed because ShowModel sets these same controls and would
    // otherwise start itself again.
    const auto changed = [this] {
        if (showing_) return;
        ReadControls();
        ShowModel();
    };
    for (QCheckBox* box : {chkIncludeDLAfactors, chkUseVehReductFactor, chkUseReducedWidth, chkIncludeDLeffects})
        connect(box, &QCheckBox::toggled, this, changed);
    // One choice toggles two buttons, the one left and the one taken, so `changed` runs twice and
    // arrives at the same state.
    for (QRadioButton* option : {optStandardRange, optSpanRange, optSingleSpan})
        connect(option, &QRadioButton::toggled, this, changed);
    // ReadControls leaves this box out, so the tick reaches the model only here, through
    // SetUseTwoVehicles. The texts are read before that, since ShowModel rewrites them all at the
    // end.
    connect(chkUseTwoKVvehicles, &QCheckBox::toggled, this, [this](bool ticked) {
        if (showing_) return;
        ReadControls();
        model.SetUseTwoVehicles(ticked);
        ShowModel();
    });
    // Left out of ReadControls in the same way; SetContinuous is told of the tick directly.
    connect(chkAnalyseContBridge, &QCheckBox::toggled, this, [this](bool ticked) {
        if (showing_) return;
        ReadControls();
        model.SetContinuous(ticked);
        ShowModel();
    });
    connect(cmdContBeamAnalysisOpts, &QPushButton::clicked, this, [this] {
        // If the dialog already exists, this takes its boxes into the model, so the Show below
        // writes the same values back and nothing typed there is lost.
        ReadControls();
        // The dialog is made on first use and again after a Cancel, which clears the pointer;
        // after OK the hidden one is used again.
        if (!contOptionsDialog) contOptionsDialog = new frmLoadRatioContBeamOpts(this);
        contOptionsDialog->Show(model.ContOptions());
        BringToFront(contOptionsDialog);
    });
    // Only unticking has an effect. The box keeps no state of its own: ShowModel ticks it again
    // each time, and the model decides whether it is visible at all.
    connect(chk2ndVehSameAs1, &QCheckBox::toggled, this, [this](bool ticked) {
        if (showing_ || ticked) return;
        ReadControls();
        model.UntickSecondSameAsFirst();
        ShowModel();
    });

    RegisterLoadRatioPanel(this);
    progressWindow = new LoadRatioProgressWindow(this);
    // The program losing track of the keyboard while the server still gives it to the panel
    // (a notice of it that came while a study's progress window blocked the panel, handed
    // to that window and lost there): the panel is told it has the keyboard, as it has.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        // A null window means that no window of the program has the keyboard; a move to another of
        // its windows needs nothing here.
        if (now) return;
        // Waits for the next turn of the event loop, because the focus may be on its way from one
        // window to another, and tests the state only then. With `this` as context the call is
        // dropped if the panel has gone by that time.
        QTimer::singleShot(0, this, [this] {
            // An open modal window or popup has the first claim on the keyboard, so the panel does
            // not take it from them.
            if (isVisible() && !QApplication::activeModalWidget() && !QApplication::activePopupWidget())
                KeyboardToWindowWithServerFocus(this);
        });
    });
    model.Load();
    ShowModel();
    resize(900, 640);
}

frmLoadRatioPanel::~frmLoadRatioPanel()
{
    // Another panel may have registered itself since; only this panel's own registration is
    // withdrawn.
    if (&LoadRatioPanel() == this) RegisterLoadRatioPanel(nullptr);
}

// Shows exactly one of the three frames: 1 is the standard lengths, 2 the user's range, and any
// other value the single span, for which ReadControls writes 3.
void frmLoadRatioPanel::ShowSpanFrames()
{
    fraStandardSpans->setVisible(model.spanOption == 1);
    fraSpanRange->setVisible(model.spanOption == 2);
    fraSingleSpan->setVisible(model.spanOption != 1 && model.spanOption != 2);
}

// Writes the whole model to the controls. Whatever was typed since the last ReadControls is
// overwritten, so a caller that wants to keep it must read first.
void frmLoadRatioPanel::ShowModel()
{
    // Set before the first control is touched, since setChecked below emits the toggled signals
    // that the constructor connected.
    showing_ = true;
    setWindowTitle(ToQt(model.caption));
    lstStandardVehicles->clear();
    for (const std::string& e : model.vehicles) lstStandardVehicles->addItem(ToQt(e));
    lstStandardEnvelopes->clear();
    for (const std::string& e : model.envelopes) lstStandardEnvelopes->addItem(ToQt(e));
    chkUseReducedWidth->setChecked(model.useReducedLoads);
    chkIncludeDLAfactors->setChecked(model.includeDLA);
    // What is enabled or visible follows from the model and not from the check boxes, so both
    // agree whichever handler led here.
    cmdSetDLAfactors->setEnabled(model.includeDLA);
    chkIncludeDLeffects->setChecked(model.includeDeadLoad);
    chkUseVehReductFactor->setChecked(model.useVehFactor);
    txtVehReductionFactor->setText(ToQt(model.vehFactorText));
    txtVehReductionFactor->setEnabled(model.useVehFactor);
    txtVehReductFactorLabel->setEnabled(model.useVehFactor);
    chkUseTwoKVvehicles->setChecked(model.useTwoVehicles);
    txtHeadway->setText(ToQt(model.headwayText));
    txtHeadway->setEnabled(model.useTwoVehicles);
    lblHeadwayLabel->setEnabled(model.useTwoVehicles);
    chk2ndVehSameAs1->setVisible(model.secondSameVisible);
    chk2ndVehSameAs1->setChecked(true);
    cmdGet2ndVehicle->setVisible(model.secondVehicleVisible);
    lblSecondVehTitle->setVisible(model.secondVehicleVisible);
    lblSecondVehTitle->setText(ToQt(model.secondVehicleTitle));
    // One of the three conditions holds, and checking its button unchecks the other two, as they
    // share a group box.
    optStandardRange->setChecked(model.spanOption == 1);
    optSpanRange->setChecked(model.spanOption == 2);
    optSingleSpan->setChecked(model.spanOption != 1 && model.spanOption != 2);
    ShowSpanFrames();
    txtStndSpanLengths->setPlainText(ToQt(model.standardSpanText));
    txtFirstSpan->setText(ToQt(model.firstSpanText));
    txtLastSpan->setText(ToQt(model.lastSpanText));
    txtSpanIncrement->setText(ToQt(model.incrementText));
    txtSingleSpan->setText(ToQt(model.singleSpanText));
    cmdDisplayReport->setEnabled(model.reportsEnabled);
    cmdExportToExcel->setEnabled(model.reportsEnabled);
    chkAnalyseContBridge->setChecked(model.continuous);
    cmdContBeamAnalysisOpts->setEnabled(model.continuous);
    // Ad-hoc results and the continuous analysis exclude each other: one button goes off when the
    // other comes on.
    cmdInterpolate->setEnabled(!model.continuous);
    // While the model has no options stored, an existing dialog keeps what is in its boxes.
    if (contOptionsDialog && model.contOptions) contOptionsDialog->Show(*model.contOptions);
    showing_ = false;
}

// Takes the texts as typed, without checking them. The vehicle and envelope lists, the second
// vehicle and the ticks for two vehicles and for the continuous analysis are not read here; they
// reach the model through its own calls or from the picker windows.
void frmLoadRatioPanel::ReadControls()
{
    model.useReducedLoads = chkUseReducedWidth->isChecked();
    model.includeDLA = chkIncludeDLAfactors->isChecked();
    model.includeDeadLoad = chkIncludeDLeffects->isChecked();
    model.useVehFactor = chkUseVehReductFactor->isChecked();
    model.vehFactorText = FromQt(txtVehReductionFactor->text());
    model.headwayText = FromQt(txtHeadway->text());
    // Falls back to 1, the standard range, when neither of the other two options is checked.
    model.spanOption = optSpanRange->isChecked() ? 2 : optSingleSpan->isChecked() ? 3 : 1;
    model.standardSpanText = FromQt(txtStndSpanLengths->toPlainText());
    model.firstSpanText = FromQt(txtFirstSpan->text());
    model.lastSpanText = FromQt(txtLastSpan->text());
    model.incrementText = FromQt(txtSpanIncrement->text());
    model.singleSpanText = FromQt(txtSingleSpan->text());
    // An open dialog's boxes count as they stand, checked or not.
    if (contOptionsDialog) model.contOptions = contOptionsDialog->Values();
}

// Puts the picked vehicle into the model between a read and a show, so that text typed in the
// panel in the meantime is kept.
void frmLoadRatioPanel::TakeSecondVehicle(const KVVehicle& picked)
{
    ReadControls();
    model.TakeSecondVehicle(picked);
    ShowModel();
}

// Renews the caption alone. Without a ShowModel the boxes stay as they are, so no ReadControls is
// needed before it.
void frmLoadRatioPanel::JobVehicleShown()
{
    // A panel that has been closed only waits for its deletion, and its model has been closed
    // already.
    if (closing_) return;
    model.NameJobVehicle();
    setWindowTitle(ToQt(model.caption));
}

void frmLoadRatioPanel::cmdBeginAnalysis_Click()
{
    // The study is of the job's vehicle as the job form shows it: what was typed there since
    // the panel opened is read first.
    if (!JobEntryForm().CommitOpenEdits()) return;
    // Comes after the commit, so an edit still open in the job form is part of what is read. If
    // the commit is refused, the study does not start and nothing has been read.
    JobEntryForm().ReadFromDisplay();
    ReadControls();
    // The control that has the keyboard has it again after the study, however it ended:
    // its progress window and boxes come and go over the panel meanwhile, and a window
    // manager may hand the focus on late, or to another window.
    const bool active = isActiveWindow();
    // The study may run long enough for the control to be destroyed; a QPointer then turns null,
    // where a plain pointer would dangle. focusWidget gives the control the panel last had the
    // focus on, even if the panel is not the active window now.
    const QPointer<QWidget> control = focusWidget();
    {
        // The inner block ends the BusyCursor before the controls are written again.
        BusyCursor busy;
        model.Analyse();
    }
    // Brings the outcome to the controls; the report and export buttons, for instance, follow
    // model.reportsEnabled.
    ShowModel();
    // A study the user left for another program leaves the keyboard there.
    if (LeftInTheBackground()) return;
    // Where the program lost track of the keyboard before the study, the panel clicked has it.
    if (active || !QApplication::activeWindow()) TakeKeyboardBack(control);
}

// Tries three times to give the keyboard to the panel and then to `control`: at once, on the next
// turn of the event loop and after 200 ms. A try does nothing while the panel is hidden or a modal
// window or popup is open.
void frmLoadRatioPanel::TakeKeyboardBack(const QPointer<QWidget>& control)
{
    // Takes `control` by value because the timers run it after this method has returned, when the
    // caller's variable no longer exists.
    const auto take = [this, control] {
        if (!isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
        KeyboardToWindowWithServerFocus(this);
        // ShowModel may have disabled or hidden the control since; then the panel gets the
        // keyboard without a particular control.
        if (control && control->isVisible() && control->isEnabled()) control->setFocus(Qt::OtherFocusReason);
    };
    // Asked for once only and not in the later tries, so those do not call the panel to the front
    // again if the user has turned to another window.
    if (isVisible() && !isActiveWindow()) activateWindow();
    take();
    // Again once the window system's late notices of the windows that came and went are in;
    // by then only a window the server still gives the keyboard to is given it.
    for (const int ms : {0, 200}) QTimer::singleShot(ms, this, take);
}

void frmLoadRatioPanel::cmdInterpolate_Click()
{
    // The dialog calculates with the panel's model, so the options on show have to be in it before
    // the dialog opens.
    ReadControls();
    ShowModal("frmLoadRatioAdhocSpans", [this] {
        frmLoadRatioAdhocSpans dialog(this);
        return dialog.exec();
    });
    // The dialog worked on the same model, so the controls are brought back in line with it.
    ShowModel();
}

// Reports from the model as it stands; the controls are not read first.
void frmLoadRatioPanel::cmdDisplayReport_Click() { model.DisplayReports(); }

void frmLoadRatioPanel::cmdExportToExcel_Click()
{
    BusyCursor busy;
    model.ExportToExcel();
}

void frmLoadRatioPanel::cmdGet2ndVehicle_Click()
{
    // Reads without a ShowModel after it: the controls are rewritten once a vehicle arrives
    // through TakeSecondVehicle.
    ReadControls();
    model.GetSecondVehicle();
}

// The Close button and the window's close box both lead here. The first call sets closing_, and a
// second one before the deletion returns at once.
void frmLoadRatioPanel::cmdClose_Click()
{
    if (closing_) return;
    closing_ = true;
    // The texts last typed have to be in the model before it is closed.
    ReadControls();
    model.Close();
    // Withdrawn now and not left to the destructor, which runs only later from the event loop.
    RegisterLoadRatioPanel(nullptr);
    // The panel cannot be deleted on the spot, as this runs inside its own button's signal or its
    // own close event.
    deleteLater();
    hide();
}

void frmLoadRatioPanel::closeEvent(QCloseEvent* event)
{
    // The close box does what "Close" does.
    cmdClose_Click();
    event->accept();
}

// Brings the open panel to the front or makes one if there is none, so repeated calls do not pile
// up panels.
frmLoadRatioPanel* ShowLoadRatioPanel(QWidget* owner)
{
    frmLoadRatioPanel* panel = nullptr;
    // A closed panel stays among the top-level widgets until its deletion; the test for visibility
    // passes over it, and a new panel is made.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmLoadRatioPanel*>(w); p && p->isVisible()) panel = p;
    if (!panel) {
        // The owner may be a control deep inside a window; the window around it becomes the
        // parent. With no owner the panel stands alone.
        panel = new frmLoadRatioPanel(owner ? owner->window() : nullptr);
        CentreForm(panel);
    }
    BringToFront(panel);
    return panel;
}

frmLoadRatioPanel* OpenLoadRatioPanel(QWidget* owner)
{
    // The job form is read before the panel is built, because the panel's constructor already
    // loads the model.
    JobEntryForm().ReadFromDisplay();
    return ShowLoadRatioPanel(owner);
}

} // namespace orvex
