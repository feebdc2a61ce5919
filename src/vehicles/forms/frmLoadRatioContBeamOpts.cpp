/*
 * Collects the options for the two-span continuous beam analysis and hands them to the load-ratio
 * panel's model. Values and Show carry them between the boxes and a ContBeamOptions as plain text,
 * so the panel can read or refill the dialog at any time while it exists. OK checks the boxes,
 * stores them in the model and only hides the dialog; Cancel drops the stored options and the
 * dialog together. A small painted picture shows what n and S refer to.
 */
#include "vehicles/forms/frmLoadRatioContBeamOpts.h"

#include "platform/qt/dialog_style.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui.h"
#include "store/helpers.h"
#include "store/structure.h"
#include "vehicles/forms/frmLoadRatioPanel.h"
#include "vehicles/forms/load_ratio_form_helpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace orvex {

using namespace load_ratio_forms;

namespace {

// Two equal spans, the middle support and an axle group with its n and S.
class TwoSpanPicture : public QWidget {
public:
    // The heights in the picture are fixed: the lowest text ends at 70 + 18 + 16 = 104, inside the
    // 110 asked for here.
    explicit TwoSpanPicture(QWidget* parent) : QWidget(parent) { setMinimumSize(360, 110); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Only the spans stretch with the widget; the axles keep their distance from the left
        // support. At the minimum width of 360 the supports stand at 20, 180 and 340, and the last
        // axle, at left + 160, is exactly over the middle one.
        const int left = 20, right = width() - 20, deck = 70, mid = (left + right) / 2;
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(left, deck, right, deck);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        for (int x : {left, mid, right})
            p.drawPolygon(QPolygon({QPoint(x, deck + 2), QPoint(x - 8, deck + 16), QPoint(x + 8, deck + 16)}));
        p.drawText(QRect(left, deck + 18, mid - left, 16), Qt::AlignCenter, "L");
        p.drawText(QRect(mid, deck + 18, right - mid, 16), Qt::AlignCenter, "L");
        // Axles n - 1, n | n + 1, n + 2 of a group, S between n and n + 1.
        const int axles[] = {left + 50, left + 70, left + 140, left + 160};
        p.setBrush(Qt::black);
        for (int x : axles) {
            // A downward arrow: y grows downwards, so the head has its base at deck - 8 and its
            // tip at deck - 2, just above the deck line.
            p.drawLine(x, deck - 30, x, deck - 4);
            p.drawPolygon(QPolygon({QPoint(x, deck - 2), QPoint(x - 4, deck - 8), QPoint(x + 4, deck - 8)}));
        }
        p.drawText(QRect(axles[1] - 10, deck - 48, 20, 16), Qt::AlignCenter, "n");
        // The S line runs from the second axle to the third, from left + 70 to left + 140, with
        // the n above its left end.
        p.drawLine(axles[1], deck - 36, axles[2], deck - 36);
        p.drawText(QRect(axles[1], deck - 56, axles[2] - axles[1], 16), Qt::AlignCenter, "S");
    }
};

} // namespace

frmLoadRatioContBeamOpts::frmLoadRatioContBeamOpts(frmLoadRatioPanel* panel)
    : QDialog(panel, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), panel_(panel)
{
    setObjectName("frmLoadRatioContBeamOpts");
    // Modeless, so the panel stays usable and can read these boxes while the dialog is open.
    setModal(false);
    setWindowTitle("Continuous Beam Analysis Options");
    SetBackColor(this, QColor(0xC0, 0xFF, 0xFF)); // &H00FFFFC0& (blue, green, red)
    QLabel* note = Label(this, "This program will only calculate negative moment ratios at the mid-support point of "
                               "symmetrical 2 span bridges having a uniform cross-section along their full length.");
    // The panel calls Show right after it builds the dialog, so these first texts give way to the
    // model's options before the user sees them.
    txtStartAxleNumb = Named(new QLineEdit("1", this), "txtStartAxleNumb");
    txtTandemAxleSpacing = Named(new QLineEdit("0", this), "txtTandemAxleSpacing");
    txtVehMovementInc = Named(new QLineEdit("20", this), "txtVehMovementInc");
    for (QLineEdit* box : {txtStartAxleNumb, txtTandemAxleSpacing, txtVehMovementInc}) {
        box->setAlignment(Qt::AlignCenter);
        box->setMaximumWidth(60);
    }
    chkAutoCalcHeadway =
        Named(new QCheckBox("Auto-calculate the headway for maximum moment", this), "chkAutoCalcHeadway");
    cmdOK = Button(this, "cmdOK", "OK");
    cmdCancel = Button(this, "cmdCancel", "Cancel");
    cmdHelpButton = Button(this, "cmdHelpButton", "Help");
    auto* grid = new QGridLayout(this);
    grid->addWidget(Heading(this, "NOTE:"), 0, 0, 1, 2);
    grid->addWidget(note, 1, 0, 1, 2);
    grid->addWidget(new TwoSpanPicture(this), 2, 0, 1, 2);
    grid->addWidget(new QLabel("The first two parameters only apply to non-standard design vehicles", this), 3, 0, 1,
                    2);
    const auto row = [&](int r, QLineEdit* box, const char* text) {
        grid->addWidget(box, r, 0);
        QLabel* label = Label(this, text);
        grid->addWidget(label, r, 1);
    };
    row(4, txtStartAxleNumb, "Axle number 'n' wrt the start of the variable axle group spacing");
    row(5, txtTandemAxleSpacing, "Maximum variable axle group spacing 'S'  (in metres)");
    row(6, txtVehMovementInc,
        "Number of vehicle movement increments along the bridge. Click 'Help' for information on how this value is "
        "used.");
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

// Gives the boxes as typed, without any check, so a caller may receive text that cmdOK_Click would
// refuse. The order in the braces must follow that of ContBeamOptions: start axle, spacing,
// increments, headway.
ContBeamOptions frmLoadRatioContBeamOpts::Values() const
{
    return {FromQt(txtStartAxleNumb->text()), FromQt(txtTandemAxleSpacing->text()), FromQt(txtVehMovementInc->text()),
            chkAutoCalcHeadway->isChecked()};
}

// Overwrites whatever is in the boxes. The panel calls this from ShowModel too, so typed text
// survives there only if ReadControls has taken it into the model before.
void frmLoadRatioContBeamOpts::Show(const ContBeamOptions& o)
{
    txtStartAxleNumb->setText(ToQt(o.startAxleText));
    txtTandemAxleSpacing->setText(ToQt(o.tandemText));
    txtVehMovementInc->setText(ToQt(o.incrementsText));
    chkAutoCalcHeadway->setChecked(o.autoHeadway);
}

void frmLoadRatioContBeamOpts::cmdOK_Click()
{
    // The axle count of gCurrentKVV is part of the check. An empty string means the options are
    // accepted; otherwise the message is shown, the dialog stays open and the model keeps what it
    // had.
    const std::string problem = ContBeamOptionsProblem(Values(), gCurrentKVV.NumberOfAxles);
    if (!problem.empty()) {
        MsgBox(problem);
        return;
    }
    panel_->model.contOptions = Values();
    // Hidden, not destroyed: the panel still holds the dialog, and its ReadControls goes on taking
    // the options from these boxes.
    hide();
}

void frmLoadRatioContBeamOpts::cmdCancel_Click()
{
    // Discarded: the next reading starts from the first values again.
    panel_->model.contOptions.reset();
    // The panel must forget the dialog now. Otherwise its next ReadControls would put the
    // discarded values back into the model, and its options button would bring up a dialog about
    // to be deleted.
    panel_->contOptionsDialog = nullptr;
    // This slot runs inside the clicked signal of a child button, so the dialog must not be
    // destroyed before the signal has returned.
    deleteLater();
    hide();
}

} // namespace orvex
