/*
 * Lets the user type one span length and shows the KV vehicle's moment and shear beside the ratios
 * of the comparison vehicles. The panel's model does the calculation; the dialog passes it the
 * typed text and turns the result into label texts. The comparison labels stand in three parallel
 * vectors, one entry per table column, which EnsureColumns grows together. A refused or failed
 * calculation empties the figures through ClearFigures.
 */
#include "vehicles/forms/frmLoadRatioAdhocSpans.h"

#include "platform/qt/dialog_style.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_placement.h"
#include "store/structure.h"
#include "vehicles/forms/frmLoadRatioPanel.h"
#include "vehicles/forms/load_ratio_form_helpers.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

using namespace load_ratio_forms;

namespace {
// The starting texts of the KV label and the note; a result may replace them, and ClearFigures
// puts them back.
const char* const kKVLabelText = "KV Vehicle";
const char* const kNoteText =
    "NOTE:  All attributes set in the Analysis Options panel will be applied to this calculation";
} // namespace

frmLoadRatioAdhocSpans::frmLoadRatioAdhocSpans(frmLoadRatioPanel* panel)
    : QDialog(panel, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), panel_(panel)
{
    setObjectName("frmLoadRatioAdhocSpans");
    setWindowTitle("Calculation of ratios for ad-hoc span lengths");
    SetBackColor(this, kLightYellow);
    txtSpanLength = Named(new QLineEdit("0", this), "txtSpanLength");
    txtSpanLength->setMaximumWidth(80);
    cmdCalculateRatios = Button(this, "cmdCalculateRatios", "Calculate Ratios");
    cmdClose = Button(this, "cmdClose", "Close");
    lblKVVlabel = Named(new QLabel(kKVLabelText, this), "lblKVVlabel");
    lblKVVmoment = Named(new QLabel("0.0", this), "lblKVVmoment");
    lblKVVshear = Named(new QLabel("0.0", this), "lblKVVshear");
    for (QLabel* l : {lblKVVlabel, lblKVVmoment, lblKVVshear}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
    }
    lblLoadRatioNote = Named(new QLabel(kNoteText, this), "lblLoadRatioNote");
    lblLoadRatioNote->setWordWrap(true);

    auto* tableFrame = new QFrame(this);
    tableFrame->setFrameShape(QFrame::Box);
    table_ = new QGridLayout(tableFrame);
    table_->addWidget(new QLabel("Moment: ", tableFrame), 1, 0);
    table_->addWidget(new QLabel("Shear:", tableFrame), 2, 0);
    // These three labels were made as children of the dialog; adding them to the layout of
    // tableFrame makes the frame their parent.
    table_->addWidget(lblKVVlabel, 0, 1);
    table_->addWidget(lblKVVmoment, 1, 1);
    table_->addWidget(lblKVVshear, 2, 1);
    // Six hidden places, in grid columns 2 to 7; column 0 holds the row headings and column 1 the
    // KV vehicle.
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
    // As the default button it also answers the Enter key in the span box.
    cmdCalculateRatios->setDefault(true);
    resize(720, 200);
    CentreOnOwnerWhenShown(this);
}

// Adds hidden label triples until there are `count` of them and never removes one, so a smaller
// count changes nothing. The size of lblVehName stands for all three vectors, so a column must be
// added to all of them or to none.
void frmLoadRatioAdhocSpans::EnsureColumns(size_t count)
{
    while (lblVehName.size() < count) {
        // With three columns present the next one goes into grid column 5, and its labels are
        // named lblVehName_3, lblMomentRatio_3 and lblShearRatio_3.
        const int column = static_cast<int>(lblVehName.size()) + 2;
        const std::string index = std::to_string(lblVehName.size());
        auto make = [&](const char* name) {
            auto* l = new QLabel(table_->parentWidget());
            l->setObjectName(ToQt(name + ("_" + index)));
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
    // Stays empty when the model refuses the span.
    std::optional<AdHocDisplay> d;
    try {
        // Lives only inside the try block, so it has ended before the figures are shown or
        // cleared.
        BusyCursor busy;
        d = panel_->model.CalculateAdHocRatios(FromQt(txtSpanLength->text()));
    } catch (...) {
        // The figures are emptied first and the exception then goes on to the caller, which still
        // has to deal with it.
        ClearFigures();
        throw;
    }
    // The next length can be typed at once, after a result as well as after a refusal.
    txtSpanLength->setFocus();
    if (!d) {
        ClearFigures();
        return;
    }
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
    // The label and the note are optional in a result; where one is absent, the text on show
    // stays.
    if (d->kvLabel) lblKVVlabel->setText(ToQt(*d->kvLabel));
    if (d->note) lblLoadRatioNote->setText(ToQt(*d->note));
    // Columns may just have been shown or added, so the window is fitted to the table again.
    adjustSize();
}

// Hides the comparison columns but keeps them in the vectors and in the grid, so the next result
// fills the same labels again.
void frmLoadRatioAdhocSpans::ClearFigures()
{
    // No figure of an earlier span stands beside a span that was refused.
    lblKVVmoment->clear();
    lblKVVshear->clear();
    lblKVVlabel->setText(kKVLabelText);
    lblLoadRatioNote->setText(kNoteText);
    for (size_t j = 0; j < lblVehName.size(); ++j) {
        for (QLabel* l : {lblVehName[j], lblMomentRatio[j], lblShearRatio[j]}) {
            l->clear();
            l->setVisible(false);
        }
    }
}

void frmLoadRatioAdhocSpans::cmdClose_Click()
{
    // Cleared before the dialog ends, so the code that runs after exec finds the flag already off.
    gAdHocRatios = false;
    accept();
}

} // namespace orvex
