#include "vehicles/forms/frmLoadRatioPanel.h"

#include "platform/paths.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui.h"
#include "store/forms/form_utils.h"
#include "store/helpers.h"
#include "store/settings.h"
#include "store/structure.h"
#include "vehicles/forms/frmDesignVehicle.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvex {

namespace {

template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    return Named(new QPushButton(caption, parent), name);
}

QLabel* Bold(QWidget* parent, const char* text)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// Takes red, green, blue; the forms engine's colour constants (&H00BBGGRR&, noted beside
// each call) put blue first.
void Colour(QWidget* w, int red, int green, int blue)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(red, green, blue));
    w->setPalette(p);
}

std::filesystem::path DatabaseFolder() { return FolderSetting(gDefaults.DataDirectory, "DataDirectory"); }

void FillChecked(QListWidget* list, const std::vector<PickerEntry>& entries)
{
    list->clear();
    for (const PickerEntry& e : entries) {
        auto* item = new QListWidgetItem(ToQt(e.text), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(e.ticked ? Qt::Checked : Qt::Unchecked);
    }
    if (list->count() > 0) list->setCurrentRow(0);
}

std::vector<PickerEntry> EntriesOf(QListWidget* list)
{
    std::vector<PickerEntry> entries;
    for (int i = 0; i < list->count(); ++i)
        entries.push_back({FromQt(list->item(i)->text()), list->item(i)->checkState() == Qt::Checked});
    return entries;
}

void TickAll(QListWidget* list, bool ticked)
{
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    if (list->count() > 0) list->setCurrentRow(0);
}

std::string Highlighted(QListWidget* list) { return list->currentItem() ? FromQt(list->currentItem()->text()) : ""; }

void ShowModeless(QWidget* w)
{
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    w->raise();
    w->activateWindow();
}

constexpr Qt::WindowFlags kToolWindow = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

} // namespace

// ---- The panel --------------------------------------------------------------------------

frmLoadRatioPanel::frmLoadRatioPanel(QWidget* owner) : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("frmLoadRatioPanel");
    Colour(this, 0xFF, 0xC0, 0x80); // light orange
    {
        // A label switched off stays legible on the orange: a darker grey than the
        // platform's (about 4:1 against the background instead of under 2:1).
        QPalette p = palette();
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(96, 96, 96));
        setPalette(p);
    }

    auto* intro = new QLabel("The following design vehicles and design vehicle envelopes will be used in the comparison "
                             "with the current KV vehicle:", this);
    intro->setWordWrap(true);
    lstStandardVehicles = Named(new QListWidget(this), "lstStandardVehicles");
    cmdAddStdVehicle = Button(this, "cmdAddStdVehicle", "Click here to add other vehicles to list (or remove from list)");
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
    left->addWidget(Bold(this, "Standard Design Vehicles"));
    left->addWidget(lstStandardVehicles);
    left->addWidget(cmdAddStdVehicle);
    left->addWidget(Bold(this, "Standard Vehicle Envelopes"));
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
    connect(cmdAddStdVehEnvelope, &QPushButton::clicked, this, [this] { ShowModeless(new frmLoadRatioEnvList(this)); });
    connect(cmdSetDLAfactors, &QPushButton::clicked, this, [this] { ShowModeless(new frmLoadRatioDLAFacts(this)); });
    const auto changed = [this] {
        if (showing_) return;
        ReadControls();
        ShowModel();
    };
    for (QCheckBox* box : {chkIncludeDLAfactors, chkUseVehReductFactor, chkUseReducedWidth, chkIncludeDLeffects})
        connect(box, &QCheckBox::toggled, this, changed);
    for (QRadioButton* option : {optStandardRange, optSpanRange, optSingleSpan})
        connect(option, &QRadioButton::toggled, this, changed);
    connect(chkUseTwoKVvehicles, &QCheckBox::toggled, this, [this](bool ticked) {
        if (showing_) return;
        ReadControls();
        model.SetUseTwoVehicles(ticked);
        ShowModel();
    });
    connect(chkAnalyseContBridge, &QCheckBox::toggled, this, [this](bool ticked) {
        if (showing_) return;
        ReadControls();
        model.SetContinuous(ticked);
        ShowModel();
    });
    connect(cmdContBeamAnalysisOpts, &QPushButton::clicked, this, [this] {
        ReadControls();
        if (!contOptionsDialog) contOptionsDialog = new frmLoadRatioContBeamOpts(this);
        contOptionsDialog->Show(model.ContOptions());
        contOptionsDialog->show();
        contOptionsDialog->raise();
    });
    connect(chk2ndVehSameAs1, &QCheckBox::toggled, this, [this](bool ticked) {
        if (showing_ || ticked) return;
        ReadControls();
        model.UntickSecondSameAsFirst();
        ShowModel();
    });

    RegisterLoadRatioPanel(this);
    model.Load();
    ShowModel();
    resize(900, 640);
}

frmLoadRatioPanel::~frmLoadRatioPanel()
{
    if (&LoadRatioPanel() == this) RegisterLoadRatioPanel(nullptr);
}

void frmLoadRatioPanel::ShowSpanFrames()
{
    fraStandardSpans->setVisible(model.spanOption == 1);
    fraSpanRange->setVisible(model.spanOption == 2);
    fraSingleSpan->setVisible(model.spanOption != 1 && model.spanOption != 2);
}

void frmLoadRatioPanel::ShowModel()
{
    showing_ = true;
    setWindowTitle(ToQt(model.caption));
    lstStandardVehicles->clear();
    for (const std::string& e : model.vehicles) lstStandardVehicles->addItem(ToQt(e));
    lstStandardEnvelopes->clear();
    for (const std::string& e : model.envelopes) lstStandardEnvelopes->addItem(ToQt(e));
    chkUseReducedWidth->setChecked(model.useReducedLoads);
    chkIncludeDLAfactors->setChecked(model.includeDLA);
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
    cmdInterpolate->setEnabled(!model.continuous);
    if (contOptionsDialog && model.contOptions) contOptionsDialog->Show(*model.contOptions);
    showing_ = false;
}

void frmLoadRatioPanel::ReadControls()
{
    model.useReducedLoads = chkUseReducedWidth->isChecked();
    model.includeDLA = chkIncludeDLAfactors->isChecked();
    model.includeDeadLoad = chkIncludeDLeffects->isChecked();
    model.useVehFactor = chkUseVehReductFactor->isChecked();
    model.vehFactorText = FromQt(txtVehReductionFactor->text());
    model.headwayText = FromQt(txtHeadway->text());
    model.spanOption = optSpanRange->isChecked() ? 2 : optSingleSpan->isChecked() ? 3 : 1;
    model.standardSpanText = FromQt(txtStndSpanLengths->toPlainText());
    model.firstSpanText = FromQt(txtFirstSpan->text());
    model.lastSpanText = FromQt(txtLastSpan->text());
    model.incrementText = FromQt(txtSpanIncrement->text());
    model.singleSpanText = FromQt(txtSingleSpan->text());
    // An open dialog's boxes count as they stand, checked or not.
    if (contOptionsDialog) model.contOptions = contOptionsDialog->Values();
}

void frmLoadRatioPanel::SetSecondVehicleTitle(const std::string& vehicleName)
{
    model.SetSecondVehicleTitle(vehicleName);
    lblSecondVehTitle->setText(ToQt(vehicleName));
}

void frmLoadRatioPanel::cmdBeginAnalysis_Click()
{
    ReadControls();
    {
        BusyCursor busy;
        model.Analyse();
    }
    ShowModel();
}

void frmLoadRatioPanel::cmdInterpolate_Click()
{
    ReadControls();
    ShowModal("frmLoadRatioAdhocSpans", [this] {
        frmLoadRatioAdhocSpans dialog(this);
        return dialog.exec();
    });
    ShowModel();
}

void frmLoadRatioPanel::cmdDisplayReport_Click() { model.DisplayReports(); }

void frmLoadRatioPanel::cmdExportToExcel_Click()
{
    BusyCursor busy;
    model.ExportToExcel();
}

void frmLoadRatioPanel::cmdGet2ndVehicle_Click()
{
    ReadControls();
    model.GetSecondVehicle();
}

void frmLoadRatioPanel::cmdClose_Click()
{
    if (closing_) return;
    closing_ = true;
    ReadControls();
    model.Close();
    RegisterLoadRatioPanel(nullptr);
    deleteLater();
    hide();
}

void frmLoadRatioPanel::closeEvent(QCloseEvent* event)
{
    // No close box: a close request of the window system runs Close, which puts the job's
    // vehicle back.
    cmdClose_Click();
    event->accept();
}

frmLoadRatioPanel* ShowLoadRatioPanel(QWidget* owner)
{
    frmLoadRatioPanel* panel = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmLoadRatioPanel*>(w); p && p->isVisible()) panel = p;
    if (!panel) {
        panel = new frmLoadRatioPanel(owner ? owner->window() : nullptr);
        CentreForm(panel);
    }
    panel->show();
    panel->raise();
    panel->activateWindow();
    return panel;
}

frmLoadRatioPanel* OpenLoadRatioPanel(QWidget* owner)
{
    JobEntryForm().ReadFromDisplay();
    return ShowLoadRatioPanel(owner);
}

// ---- Vehicle picker ---------------------------------------------------------------------

frmLoadRatioVehList::frmLoadRatioVehList(frmLoadRatioPanel* panel) : QWidget(panel, kToolWindow), panel_(panel)
{
    setObjectName("frmLoadRatioVehList");
    setWindowTitle("Standard vehicles with preset defaults");
    auto* label = new QLabel(
        "Tick the vehicle(s) you want to include in the analysis or highlight one if you wish to edit it.", this);
    label->setWordWrap(true);
    lstStandardDesignVehicles = Named(new QListWidget(this), "lstStandardDesignVehicles");
    cmdEditVehicle = Button(this, "cmdEditVehicle", "Edit");
    cmdEditVehicle->setToolTip("Edit the highlighted vehicle");
    cmdAddVehicle = Button(this, "cmdAddVehicle", "Add a new design vehicle");
    cmdAddVehicle->setToolTip("Add a new Design Vehicle");
    cmdSelectNone = Button(this, "cmdSelectNone", "Deselect all vehicles");
    cmdOK = Button(this, "cmdOK", "OK");
    cmdCancel = Button(this, "cmdCancel", "Cancel");
    auto* buttons = new QGridLayout;
    buttons->addWidget(cmdEditVehicle, 0, 0);
    buttons->addWidget(cmdAddVehicle, 0, 1);
    buttons->addWidget(cmdSelectNone, 0, 2);
    buttons->addWidget(cmdOK, 1, 1);
    buttons->addWidget(cmdCancel, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lstStandardDesignVehicles);
    layout->addLayout(buttons);

    try {
        FillChecked(lstStandardDesignVehicles, VehiclePickerEntries(DatabaseFolder(), panel_->model.vehicles));
    } catch (const std::runtime_error& e) {
        MsgBox("WARNING!  The design vehicles could not be listed." + std::string(vbCrLf) + e.what());
    }
    connect(cmdOK, &QPushButton::clicked, this, &frmLoadRatioVehList::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdSelectNone, &QPushButton::clicked, this, [this] { TickAll(lstStandardDesignVehicles, false); });
    // The picker unloads whenever it opens the design-vehicle editor, which shows it again
    // (reading the library afresh) when it closes.
    const auto openEditor = [this](bool add) {
        if (add) PrepareDesignVehicleAdd();
        else PrepareDesignVehicleEdit(Highlighted(lstStandardDesignVehicles));
        frmLoadRatioPanel* panel = panel_;
        frmDesignVehicle* editor = ShowDesignVehicleEditorForPicker(panel, gDesignVehName);
        connect(editor, &frmDesignVehicle::ClosedAfterPickerOpening, panel,
                [panel] { ShowModeless(new frmLoadRatioVehList(panel)); });
        close();
    };
    connect(cmdEditVehicle, &QPushButton::clicked, this, [openEditor] { openEditor(false); });
    connect(cmdAddVehicle, &QPushButton::clicked, this, [openEditor] { openEditor(true); });
    resize(460, 360);
}

void frmLoadRatioVehList::cmdOK_Click()
{
    panel_->ReadControls();
    panel_->model.vehicles = TickedEntries(EntriesOf(lstStandardDesignVehicles));
    panel_->ShowModel();
    close();
}

// ---- Envelope list and new envelope -----------------------------------------------------

frmLoadRatioEnvList::frmLoadRatioEnvList(frmLoadRatioPanel* panel) : QWidget(panel, kToolWindow), panel_(panel)
{
    setObjectName("frmLoadRatioEnvList");
    setWindowTitle("Standard vehicle envelopes and defaults ");
    auto* label = new QLabel("Tick the envelope(s) you want to include in the analysis or highlight one if you wish to "
                             "edit or delete it.", this);
    label->setWordWrap(true);
    lstStandardDesignEnvelopes = Named(new QListWidget(this), "lstStandardDesignEnvelopes");
    cmdEditEnvelope = Button(this, "cmdEditEnvelope", "Edit");
    cmdEditEnvelope->setToolTip("Edit the highlighted vehicle");
    cmdAddEnvelope = Button(this, "cmdAddEnvelope", "Add new envelope");
    cmdAddEnvelope->setToolTip("Add a new Design Vehicle");
    cmdDelete = Button(this, "cmdDelete", "Delete envelope");
    cmdDelete->setToolTip("Delete the highlighted envelope");
    cmdSelectAll = Button(this, "cmdSelectAll", "Select All");
    cmdSelectNone = Button(this, "cmdSelectNone", "Select None");
    cmdOK = Button(this, "cmdOK", "OK");
    cmdCancel = Button(this, "cmdCancel", "Cancel");
    auto* buttons = new QGridLayout;
    buttons->addWidget(cmdEditEnvelope, 0, 0);
    buttons->addWidget(cmdAddEnvelope, 0, 1);
    buttons->addWidget(cmdDelete, 0, 2);
    buttons->addWidget(cmdSelectAll, 1, 0);
    buttons->addWidget(cmdSelectNone, 1, 1);
    buttons->addWidget(cmdOK, 2, 1);
    buttons->addWidget(cmdCancel, 2, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lstStandardDesignEnvelopes);
    layout->addLayout(buttons);
    ReadDesignEnvelopesFile();
    connect(cmdOK, &QPushButton::clicked, this, &frmLoadRatioEnvList::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdDelete, &QPushButton::clicked, this, &frmLoadRatioEnvList::cmdDelete_Click);
    connect(cmdSelectAll, &QPushButton::clicked, this, [this] { TickAll(lstStandardDesignEnvelopes, true); });
    connect(cmdSelectNone, &QPushButton::clicked, this, [this] { TickAll(lstStandardDesignEnvelopes, false); });
    connect(cmdEditEnvelope, &QPushButton::clicked, this,
            [this] { EditEnvelope(DatabaseFolder(), Highlighted(lstStandardDesignEnvelopes)); });
    connect(cmdAddEnvelope, &QPushButton::clicked, this, [this] { ShowModeless(new frmLoadRatioEnvName(this)); });
    resize(460, 360);
}

void frmLoadRatioEnvList::ReadDesignEnvelopesFile()
{
    try {
        FillChecked(lstStandardDesignEnvelopes, EnvelopeListEntries(DatabaseFolder(), panel_->model.envelopes));
    } catch (const std::runtime_error& e) {
        lstStandardDesignEnvelopes->clear();
        MsgBox("WARNING!  The design vehicle envelopes could not be listed." + std::string(vbCrLf) + e.what());
    }
}

void frmLoadRatioEnvList::cmdOK_Click()
{
    panel_->ReadControls();
    panel_->model.envelopes = TickedEntries(EntriesOf(lstStandardDesignEnvelopes));
    panel_->ShowModel();
    close();
}

void frmLoadRatioEnvList::cmdDelete_Click()
{
    if (DeleteEnvelopeEntry(DatabaseFolder(), Highlighted(lstStandardDesignEnvelopes))) ReadDesignEnvelopesFile();
}

frmLoadRatioEnvName::frmLoadRatioEnvName(frmLoadRatioEnvList* list) : QWidget(list, kToolWindow), list_(list)
{
    setObjectName("frmLoadRatioEnvName");
    setWindowTitle("Design Envelope Details");
    auto* label = new QLabel("Enter a short file name (up to 12 characters only) and a description of the design "
                             "vehicle envelope.", this);
    label->setWordWrap(true);
    txtFileName = Named(new QLineEdit(this), "txtFileName");
    txtFileName->setMaxLength(12);
    txtDescription = Named(new QLineEdit(" - Shear and Moment Envelopes", this), "txtDescription");
    cmdOK = Button(this, "cmdOK", "OK");
    cmdCancel = Button(this, "cmdCancel", "Cancel");
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0, 1, 3);
    grid->addWidget(new QLabel("File name:", this), 1, 0);
    grid->addWidget(txtFileName, 1, 1, 1, 2);
    grid->addWidget(new QLabel("Description:", this), 2, 0);
    grid->addWidget(txtDescription, 2, 1, 1, 2);
    grid->addWidget(cmdOK, 3, 1);
    grid->addWidget(cmdCancel, 3, 2);
    connect(cmdOK, &QPushButton::clicked, this, &frmLoadRatioEnvName::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    resize(420, 150);
}

void frmLoadRatioEnvName::cmdOK_Click()
{
    if (!AddEnvelope(DatabaseFolder(), FromQt(txtFileName->text()), FromQt(txtDescription->text()))) return;
    close();
    list_->ReadDesignEnvelopesFile();
}

// ---- DLA factors ------------------------------------------------------------------------

frmLoadRatioDLAFacts::frmLoadRatioDLAFacts(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("frmLoadRatioDLAFacts");
    setModal(false);
    setWindowTitle("KV & Design Vehicle DLA Factors");
    Colour(this, 0x00, 0xC0, 0xC0); // &H00C0C000&

    auto bold = [](QGroupBox* box) {
        QFont f = box->font();
        f.setBold(true);
        box->setFont(f);
        return box;
    };
    auto* kv = bold(new QGroupBox("Kavari Vehicle", this));
    optKVvehAustDLA = Named(new QRadioButton("Use the default DLA-Frequency curve in the Options panel", kv), "optKVvehAustDLA");
    optKVvehUserDLA = Named(new QRadioButton("Use the DLA value specified below", kv), "optKVvehUserDLA");
    txtKVvehDLA = Named(new QLineEdit(kv), "txtKVvehDLA");
    lblKVvehDLA = Named(new QLabel("DLA for KV vehicle", kv), "lblKVvehDLA");
    auto* kl = new QGridLayout(kv);
    kl->addWidget(optKVvehAustDLA, 0, 0, 1, 2);
    kl->addWidget(optKVvehUserDLA, 1, 0, 1, 2);
    kl->addWidget(txtKVvehDLA, 2, 0);
    kl->addWidget(lblKVvehDLA, 2, 1);

    auto* t44 = bold(new QGroupBox("T44 and W7 Design Vehicles ", this));
    optT44naasra = Named(new QRadioButton("NAASRA BDS 1976  formula:   16/(L+40)", t44), "optT44naasra");
    optT44austroads = Named(new QRadioButton("AUSTROADS BDS (1992)  DLA-Frequency curve", t44), "optT44austroads");
    optT44bothMethods = Named(new QRadioButton("Calculate ratios using both of the above methods", t44), "optT44bothMethods");
    auto* tl = new QVBoxLayout(t44);
    tl->addWidget(optT44naasra);
    tl->addWidget(optT44austroads);
    tl->addWidget(optT44bothMethods);

    auto* other = bold(new QGroupBox("Other Design Vehicles", this));
    auto* note = new QLabel("DLA values for the A14, AASHO, DRKM, HS20 and MS18 vehicles are based on the 1976 NAASRA "
                            "BDS.  For the M1600 vehicle the DLA is based on the 1998 Austroads code.  DLA is  not "
                            "applied to the S1600 vehicle nor Standard Vehicle Envelopes (in the latter case DLA is also "
                            "not applied to the KV Vehicle).", other);
    note->setWordWrap(true);
    note->setMinimumHeight(note->fontMetrics().lineSpacing() * 5);
    QFont plain = note->font();
    plain.setBold(false);
    note->setFont(plain);
    txtDesVehDLA = Named(new QLineEdit(other), "txtDesVehDLA");
    lblDesVehDLA = Named(new QLabel("DLA for all other Design Vehicles", other), "lblDesVehDLA");
    auto* ol = new QGridLayout(other);
    ol->addWidget(note, 0, 0, 1, 2);
    ol->addWidget(txtDesVehDLA, 1, 0);
    ol->addWidget(lblDesVehDLA, 1, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{optKVvehAustDLA, optKVvehUserDLA, txtKVvehDLA, lblKVvehDLA,
                                                      optT44naasra, optT44austroads, optT44bothMethods, txtDesVehDLA,
                                                      lblDesVehDLA})
        w->setFont(plain);
    for (QLineEdit* box : {txtKVvehDLA, txtDesVehDLA}) {
        box->setAlignment(Qt::AlignCenter);
        box->setMaximumWidth(70);
    }

    cmdOK = Button(this, "cmdOK", "OK");
    cmdCancel = Button(this, "cmdCancel", "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kv);
    layout->addWidget(t44);
    layout->addWidget(other);
    layout->addLayout(buttons);

    const DLAFactsState s = LoadDLAFacts();
    optKVvehUserDLA->setChecked(s.kvUser);
    optKVvehAustDLA->setChecked(!s.kvUser);
    txtKVvehDLA->setText(ToQt(s.kvText));
    (s.t44Method == 1 ? optT44austroads : s.t44Method == 2 ? optT44bothMethods : optT44naasra)->setChecked(true);
    txtDesVehDLA->setText(ToQt(s.desText));
    EnableKVUserDLA();
    connect(optKVvehAustDLA, &QRadioButton::toggled, this, &frmLoadRatioDLAFacts::EnableKVUserDLA);
    connect(cmdOK, &QPushButton::clicked, this, &frmLoadRatioDLAFacts::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    setFixedWidth(470);
}

void frmLoadRatioDLAFacts::EnableKVUserDLA()
{
    txtKVvehDLA->setEnabled(optKVvehUserDLA->isChecked());
    lblKVvehDLA->setEnabled(optKVvehUserDLA->isChecked());
}

void frmLoadRatioDLAFacts::cmdOK_Click()
{
    ApplyDLAFacts({optKVvehUserDLA->isChecked(), FromQt(txtKVvehDLA->text()),
                   optT44naasra->isChecked() ? 0 : optT44austroads->isChecked() ? 1 : 2, FromQt(txtDesVehDLA->text())});
    close();
}

// ---- Continuous beam options ------------------------------------------------------------

namespace {

// Two equal spans, the middle support and an axle group with its n and S.
class TwoSpanPicture : public QWidget {
public:
    explicit TwoSpanPicture(QWidget* parent) : QWidget(parent) { setMinimumSize(360, 110); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int left = 20, right = width() - 20, deck = 70, mid = (left + right) / 2;
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(left, deck, right, deck);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        for (int x : {left, mid, right}) p.drawPolygon(QPolygon({QPoint(x, deck + 2), QPoint(x - 8, deck + 16), QPoint(x + 8, deck + 16)}));
        p.drawText(QRect(left, deck + 18, mid - left, 16), Qt::AlignCenter, "L");
        p.drawText(QRect(mid, deck + 18, right - mid, 16), Qt::AlignCenter, "L");
        // Axles n - 1, n | n + 1, n + 2 of a group, S between n and n + 1.
        const int axles[] = {left + 50, left + 70, left + 140, left + 160};
        p.setBrush(Qt::black);
        for (int x : axles) {
            p.drawLine(x, deck - 30, x, deck - 4);
            p.drawPolygon(QPolygon({QPoint(x, deck - 2), QPoint(x - 4, deck - 8), QPoint(x + 4, deck - 8)}));
        }
        p.drawText(QRect(axles[1] - 10, deck - 48, 20, 16), Qt::AlignCenter, "n");
        p.drawLine(axles[1], deck - 36, axles[2], deck - 36);
        p.drawText(QRect(axles[1], deck - 56, axles[2] - axles[1], 16), Qt::AlignCenter, "S");
    }
};

} // namespace

frmLoadRatioContBeamOpts::frmLoadRatioContBeamOpts(frmLoadRatioPanel* panel)
    : QDialog(panel, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), panel_(panel)
{
    setObjectName("frmLoadRatioContBeamOpts");
    setModal(false);
    setWindowTitle("Continuous Beam Analysis Options");
    Colour(this, 0xC0, 0xFF, 0xFF); // &H00FFFFC0&
    auto* note = new QLabel("This program will only calculate negative moment ratios at the mid-support point of "
                            "symmetrical 2 span bridges having a uniform cross-section along their full length.", this);
    note->setWordWrap(true);
    txtStartAxleNumb = Named(new QLineEdit("1", this), "txtStartAxleNumb");
    txtTandemAxleSpacing = Named(new QLineEdit("0", this), "txtTandemAxleSpacing");
    txtVehMovementInc = Named(new QLineEdit("20", this), "txtVehMovementInc");
    for (QLineEdit* box : {txtStartAxleNumb, txtTandemAxleSpacing, txtVehMovementInc}) {
        box->setAlignment(Qt::AlignCenter);
        box->setMaximumWidth(60);
    }
    chkAutoCalcHeadway = Named(new QCheckBox("Auto-calculate the headway for maximum moment", this), "chkAutoCalcHeadway");
    cmdOK = Button(this, "cmdOK", "OK");
    cmdCancel = Button(this, "cmdCancel", "Cancel");
    cmdHelpButton = Button(this, "cmdHelpButton", "Help");
    auto* grid = new QGridLayout(this);
    grid->addWidget(Bold(this, "NOTE:"), 0, 0, 1, 2);
    grid->addWidget(note, 1, 0, 1, 2);
    grid->addWidget(new TwoSpanPicture(this), 2, 0, 1, 2);
    grid->addWidget(new QLabel("The first two parameters only apply to non-standard design vehicles", this), 3, 0, 1, 2);
    const auto row = [&](int r, QLineEdit* box, const char* text) {
        grid->addWidget(box, r, 0);
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        grid->addWidget(label, r, 1);
    };
    row(4, txtStartAxleNumb, "Axle number 'n' wrt the start of the variable axle group spacing");
    row(5, txtTandemAxleSpacing, "Maximum variable axle group spacing 'S'  (in metres)");
    row(6, txtVehMovementInc,
        "Number of vehicle movement increments along the bridge. Click 'Help' for information on how this value is used.");
    grid->addWidget(chkAutoCalcHeadway, 7, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelpButton);
    grid->addLayout(buttons, 8, 0, 1, 2);
    connect(cmdOK, &QPushButton::clicked, this, &frmLoadRatioContBeamOpts::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLoadRatioContBeamOpts::cmdCancel_Click);
    connect(cmdHelpButton, &QPushButton::clicked, this, [] { ShowHelpFile("Analysis-LoadRatio.htm"); });
    setFixedWidth(440);
}

ContBeamOptions frmLoadRatioContBeamOpts::Values() const
{
    return {FromQt(txtStartAxleNumb->text()), FromQt(txtTandemAxleSpacing->text()), FromQt(txtVehMovementInc->text()),
            chkAutoCalcHeadway->isChecked()};
}

void frmLoadRatioContBeamOpts::Show(const ContBeamOptions& o)
{
    txtStartAxleNumb->setText(ToQt(o.startAxleText));
    txtTandemAxleSpacing->setText(ToQt(o.tandemText));
    txtVehMovementInc->setText(ToQt(o.incrementsText));
    chkAutoCalcHeadway->setChecked(o.autoHeadway);
}

void frmLoadRatioContBeamOpts::cmdOK_Click()
{
    const std::string problem = ContBeamOptionsProblem(Values(), gCurrentKVV.NumberOfAxles);
    if (!problem.empty()) {
        MsgBox(problem);
        return;
    }
    panel_->model.contOptions = Values();
    hide();
}

void frmLoadRatioContBeamOpts::cmdCancel_Click()
{
    // Discarded: the next reading starts from the first values again.
    panel_->model.contOptions.reset();
    panel_->contOptionsDialog = nullptr;
    deleteLater();
    hide();
}

// ---- Ad-hoc spans -----------------------------------------------------------------------

frmLoadRatioAdhocSpans::frmLoadRatioAdhocSpans(frmLoadRatioPanel* panel)
    : QDialog(panel, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), panel_(panel)
{
    setObjectName("frmLoadRatioAdhocSpans");
    setWindowTitle("Calculation of ratios for ad-hoc span lengths");
    Colour(this, 0xFF, 0xFF, 0xC0); // light yellow
    txtSpanLength = Named(new QLineEdit("0", this), "txtSpanLength");
    txtSpanLength->setMaximumWidth(80);
    cmdCalculateRatios = Button(this, "cmdCalculateRatios", "Calculate Ratios");
    cmdClose = Button(this, "cmdClose", "Close");
    lblKVVlabel = Named(new QLabel("KV Vehicle", this), "lblKVVlabel");
    lblKVVmoment = Named(new QLabel("0.0", this), "lblKVVmoment");
    lblKVVshear = Named(new QLabel("0.0", this), "lblKVVshear");
    for (QLabel* l : {lblKVVlabel, lblKVVmoment, lblKVVshear}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
    }
    lblLoadRatioNote = Named(new QLabel("NOTE:  All attributes set in the Analysis Options panel will be applied to this "
                                        "calculation", this), "lblLoadRatioNote");
    lblLoadRatioNote->setWordWrap(true);

    auto* tableFrame = new QFrame(this);
    tableFrame->setFrameShape(QFrame::Box);
    table_ = new QGridLayout(tableFrame);
    table_->addWidget(new QLabel("Moment: ", tableFrame), 1, 0);
    table_->addWidget(new QLabel("Shear:", tableFrame), 2, 0);
    table_->addWidget(lblKVVlabel, 0, 1);
    table_->addWidget(lblKVVmoment, 1, 1);
    table_->addWidget(lblKVVshear, 2, 1);
    EnsureColumns(6);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Enter a span length (m):", this));
    top->addWidget(txtSpanLength);
    top->addStretch(1);
    top->addWidget(cmdCalculateRatios);
    top->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tableFrame);
    layout->addWidget(lblLoadRatioNote);
    connect(cmdCalculateRatios, &QPushButton::clicked, this, &frmLoadRatioAdhocSpans::cmdCalculateRatios_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmLoadRatioAdhocSpans::cmdClose_Click);
    cmdCalculateRatios->setDefault(true);
    resize(720, 200);
    if (panel) move(panel->geometry().center() - rect().center());
}

void frmLoadRatioAdhocSpans::EnsureColumns(size_t count)
{
    while (lblVehName.size() < count) {
        const int column = static_cast<int>(lblVehName.size()) + 2;
        const std::string index = std::to_string(lblVehName.size());
        auto make = [&](const char* name) {
            auto* l = new QLabel(table_->parentWidget());
            l->setObjectName(QString::fromStdString(name + ("_" + index)));
            l->setAlignment(Qt::AlignCenter);
            l->setVisible(false);
            return l;
        };
        lblVehName.push_back(make("lblVehName"));
        lblMomentRatio.push_back(make("lblMomentRatio"));
        lblShearRatio.push_back(make("lblShearRatio"));
        table_->addWidget(lblVehName.back(), 0, column);
        table_->addWidget(lblMomentRatio.back(), 1, column);
        table_->addWidget(lblShearRatio.back(), 2, column);
    }
}

void frmLoadRatioAdhocSpans::cmdCalculateRatios_Click()
{
    std::optional<AdHocDisplay> d;
    {
        BusyCursor busy;
        d = panel_->model.CalculateAdHocRatios(FromQt(txtSpanLength->text()));
    }
    txtSpanLength->setFocus();
    if (!d) return;
    lblKVVmoment->setText(ToQt(d->kvMoment));
    lblKVVshear->setText(ToQt(d->kvShear));
    // More rows than the six places: the table grows.
    EnsureColumns(d->columns.size());
    for (size_t j = 0; j < d->columns.size(); ++j) {
        lblVehName[j]->setText(ToQt(d->columns[j].name));
        lblMomentRatio[j]->setText(ToQt(d->columns[j].momentRatio));
        lblShearRatio[j]->setText(ToQt(d->columns[j].shearRatio));
        for (QLabel* l : {lblVehName[j], lblMomentRatio[j], lblShearRatio[j]}) l->setVisible(true);
    }
    if (d->kvLabel) lblKVVlabel->setText(ToQt(*d->kvLabel));
    if (d->note) lblLoadRatioNote->setText(ToQt(*d->note));
    adjustSize();
}

void frmLoadRatioAdhocSpans::cmdClose_Click()
{
    gAdHocRatios = false;
    accept();
}

} // namespace orvex
