/*
 * Shows a diagram of the vehicle in gPreviewKVV and prints it. Drawing goes into the pixmap
 * picture_, which the picture box copies to the screen and the print stretches onto the page, so
 * both show the same image. ShowKVVPreview loads and places the form, and Form_Activate redraws
 * the pixmap and stores the axle measures that printing needs; it must therefore run before a
 * print. Return hides the form at once and unloads it afterwards.
 */
#include "app/forms/frmKVVPreview.h"

#include "app/forms/frmMain.h"
#include "app/vehicle_preview.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/widget_builders.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/job.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace orvex {

namespace {

// The one factory shared by all previews, created on first use and returned by reference so that
// SetPrinterFactory can assign to it. It stays empty until then.
frmKVVPreview::PrinterFactory& Factory()
{
    static frmKVVPreview::PrinterFactory factory;
    return factory;
}

// The picture box: it shows the pixmap the form draws into, kept between paints.
class PreviewPicture : public QWidget {
public:
    // Holds a pointer to the form's pixmap, not a copy: whatever the form draws appears at the
    // next repaint, which the form has to request with pic->update().
    explicit PreviewPicture(const QPixmap* picture, QWidget* parent) : QWidget(parent), picture_(picture) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, *picture_);
    }

private:
    const QPixmap* picture_;
};

// A one-line label at its place on the page.
QLabel* PlacedLabel(QWidget* parent, const char* name, const char* caption, int x, int y, int width)
{
    auto* label = Named(new QLabel(caption, parent), name);
    label->setGeometry(x, y, width, 18);
    return label;
}

} // namespace

// An empty factory makes printing go to the default printer again.
void frmKVVPreview::SetPrinterFactory(PrinterFactory factory) { Factory() = std::move(factory); }

frmKVVPreview::frmKVVPreview()
{
    setObjectName("frmKVVPreview");
    setFixedSize(655, 300);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    setPalette(palette);

    picture_ = QPixmap(kPicWidth, kPicHeight);
    picture_.fill(Qt::white);
    pic = new PreviewPicture(&picture_, this);
    pic->setObjectName("pic");
    pic->setGeometry(15, 8, kPicWidth, kPicHeight);

    const KVVehicle& v = gPreviewKVV;
    PlacedLabel(this, "lblOverallLength", "Overall Length:", 15, 195, 95);
    lblOverallLengthTxt = PlacedLabel(this, "lblOverallLengthTxt", "", 110, 195, 150);
    PlacedLabel(this, "lblOverallHeight", "Overall Height:", 15, 215, 95);
    lblOverallHeightTxt = PlacedLabel(this, "lblOverallHeightTxt", "", 110, 215, 150);
    PlacedLabel(this, "lblOverallWidth", "Overall Width:", 15, 235, 95);
    lblOverallWidthTxt = PlacedLabel(this, "lblOverallWidthTxt", "", 110, 235, 150);
    PlacedLabel(this, "lblGrossMass", "Gross Mass:", 290, 195, 85);
    lblGrossMassTxt = PlacedLabel(this, "lblGrossMassTxt", "", 375, 195, 130);
    PlacedLabel(this, "lblGrossWeight", "Gross Weight:", 290, 215, 85);
    lblGrossWeightTxt = PlacedLabel(this, "lblGrossWeightTxt", "", 375, 215, 130);
    lblOverallLengthTxt->setText(ToQt(Format(v.OverallLength, "0.00") + " metres"));
    lblOverallHeightTxt->setText(ToQt(Format(v.OverallHeight, "0.00") + " metres"));
    lblOverallWidthTxt->setText(ToQt(Format(v.OverallWidth, "0.00") + " metres"));
    lblGrossMassTxt->setText(ToQt(Format(v.GrossMass, "0.00") + " tonnes"));
    lblGrossWeightTxt->setText(ToQt(Format(v.GrossWeight, "0.00") + " kN"));

    cmdPrintDiagram = new QPushButton("Print Diagram", this);
    cmdPrintDiagram->setObjectName("cmdPrintDiagram");
    cmdPrintDiagram->setGeometry(520, 228, 120, 27);
    cmdKVVPreviewReturn = new QPushButton("&Return", this);
    cmdKVVPreviewReturn->setObjectName("cmdKVVPreviewReturn");
    cmdKVVPreviewReturn->setGeometry(520, 262, 120, 27);
    connect(cmdPrintDiagram, &QPushButton::clicked, this, [this] { cmdPrintDiagram_Click(); });
    connect(cmdKVVPreviewReturn, &QPushButton::clicked, this, [this] { cmdKVVPreviewReturn_Click(); });
    // The window's cancel button.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limits Escape to when the focus is inside this form, so it does not act for other windows
    // within the main one.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, cmdKVVPreviewReturn, &QPushButton::click);

    setWindowTitle("Kavari Vehicle: " + ToQt(v.Name));
}

void frmKVVPreview::DrawText(double x, double y, const QString& text)
{
    // Texts stand with their top-left corner at the point.
    QPainter painter(&picture_);
    painter.setPen(Qt::black);
    painter.setFont(font());
    // drawText places the baseline at the given y, so the font's ascent is added to bring the top
    // of the text to the point.
    painter.drawText(QPointF(x, y + QFontMetricsF(font()).ascent()), text);
}

// Starts from a white picture each time, so repeated activations give the same drawing, and a
// title or length line added by an earlier print disappears.
void frmKVVPreview::Form_Activate()
{
    mMaxAxleWidth = 0;
    setWindowTitle("Kavari Vehicle: " + ToQt(gPreviewKVV.Name));
    picture_.fill(Qt::white);
    const PreviewDrawing drawing = DrawVehiclePreview(gPreviewKVV, kPicWidth, kPicHeight);
    {
        QPainter painter(&picture_);
        painter.setPen(Qt::black);
        painter.setFont(font());
        const double ascent = QFontMetricsF(font()).ascent();
        for (const PreviewPrimitive& p : drawing.items) {
            switch (p.kind) {
            case PreviewPrimitive::Kind::FilledBox: {
                // The corners may come in either order. The extra pixel takes in the right and
                // bottom edges and keeps a flat box visible: corners (10, 5) and (10, 20) fill an
                // area 1 wide and 16 high.
                const QRectF box = QRectF(QPointF(p.x1, p.y1), QPointF(p.x2, p.y2)).normalized();
                painter.fillRect(box.adjusted(0, 0, 1, 1), Qt::black);
                break;
            }
            case PreviewPrimitive::Kind::Line: painter.drawLine(QLineF(p.x1, p.y1, p.x2, p.y2)); break;
            case PreviewPrimitive::Kind::Text: painter.drawText(QPointF(p.x1, p.y1 + ascent), ToQt(p.text)); break;
            }
        }
    }
    // Kept for cmdPrintDiagram_Click, which works out the print's layout from them without drawing
    // the vehicle again.
    mMaxAxleWidth = drawing.maxAxleWidth;
    mLastAxleX = drawing.lastAxleX;
    pic->update();
}

// Writes the title and length line into the picture first, then scales the whole picture onto the
// page. They stay on the screen until the next activation, even if printing fails.
void frmKVVPreview::cmdPrintDiagram_Click()
{
    const PreviewPrint print = VehiclePrintGeometry(gPreviewKVV.Name, gPreviewKVV.OverallLength, mMaxAxleWidth,
                                                    mLastAxleX, kPicWidth, kPicHeight);
    DrawText(print.titleX, print.titleY, ToQt(print.title));
    DrawText(print.lengthX, print.lengthY, ToQt(print.lengthLine));
    pic->update();

    const auto fail = [](const std::string& why) {
        MsgBox("WARNING! The vehicle diagram could not be printed." + std::string(vbCrLf) + why,
               vbExclamation | vbOKOnly);
    };
    std::unique_ptr<QPrinter> printer;
    // A factory that is set takes precedence, and a null printer from it is reported as no
    // printer, without trying the default one.
    if (Factory()) {
        printer = Factory()();
    } else if (!QPrinterInfo::defaultPrinter().isNull()) {
        printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    }
    if (!printer) {
        fail("No printer is set up on this computer.");
        return;
    }
    // The print reaches 16500 twips across: the page lies on its side.
    printer->setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(printer.get())) {
        fail("The printer " + FromQt(printer->printerName()) + " could not be started.");
        return;
    }
    // There are 1440 twips to the inch, so at 600 dots per inch a twip is about 0.417 dots and a
    // length of 2880 twips becomes 1200 dots.
    const double perTwip = printer->resolution() / 1440.0;
    const QRectF target(PreviewPrint::left * perTwip, PreviewPrint::top * perTwip, print.Wp * perTwip,
                        print.Hp * perTwip);
    painter.drawPixmap(target, picture_, QRectF(picture_.rect()));
    // The job is only complete at end(), so a failure here is reported separately from one at
    // begin().
    if (!painter.end()) fail("The print job could not be sent to the printer.");
}

void frmKVVPreview::cmdKVVPreviewReturn_Click()
{
    frmMain* main = MainForm();
    if (!main) {
        hide();
        return;
    }
    main->HideForm("frmKVVPreview");
    // The window is unloaded once this click has finished with it.
    QTimer::singleShot(0, main, [main] { main->UnloadForm("frmKVVPreview"); });
    if (main->FormVisible("frmSectionEntry")) main->FrontForm("frmSectionEntry");
    if (VehicleLibraryList().Visible()) VehicleLibraryList().Show();
}

// A left click on the form acts as Return. The picture box does not handle the mouse itself, so
// clicks on it reach here too.
void frmKVVPreview::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) cmdKVVPreviewReturn_Click();
}

void frmKVVPreview::mouseDoubleClickEvent(QMouseEvent*) { cmdKVVPreviewReturn_Click(); }

// Draws whatever gPreviewKVV holds, so the caller fills that first. Without a main window or a
// loaded form it does nothing.
void ShowKVVPreview()
{
    frmMain* main = MainForm();
    if (!main) return;
    auto* form = static_cast<frmKVVPreview*>(main->Form("frmKVVPreview"));
    if (!form) return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        // A fixed single border at its designed place.
        frame->adjustSize();
        frame->setFixedSize(frame->sizeHint());
        frame->move(10, 53);
        // Each activation redraws the picture from what gPreviewKVV then holds.
        if (!form->property("activationWired").toBool()) {
            QObject::connect(main->mdiArea, &QMdiArea::subWindowActivated, form, [form, frame](QMdiSubWindow* active) {
                if (active == frame) form->Form_Activate();
            });
            form->setProperty("activationWired", true);
        }
    }
    main->ShowForm("frmKVVPreview");
    main->FrontForm("frmKVVPreview");
    // Called directly because a window that is already active sends no new activation signal, and
    // the picture would keep the previous vehicle.
    form->Form_Activate();
}

} // namespace orvex
