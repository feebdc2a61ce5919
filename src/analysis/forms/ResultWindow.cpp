#include "analysis/forms/ResultWindow.h"

#include "platform/qt/control_events.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/picture_box.h"
#include "platform/qt/qt_platform.h"
#include "store/forms/form_utils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orvex {

namespace {
const char* const kCaption = "Please wait - performing the analysis";
} // namespace

ResultWindow::ResultWindow()
{
    setObjectName("Result");
    // Fixed single border: a title, no control box, no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(597, 489); // 8955 x 7335 twips
    setWindowTitle(kCaption);

    const auto label = [this](QLabel*& to, const char* name, QLayout* layout) {
        to = new QLabel(this);
        to->setObjectName(name);
        layout->addWidget(to);
    };
    const auto frame = [](const char* caption, QLayout* into) {
        auto* box = new QGroupBox(caption);
        into->addWidget(box);
        auto* lines = new QVBoxLayout(box);
        lines->setContentsMargins(8, 2, 8, 2);
        lines->setSpacing(1);
        return lines;
    };

    frameResults = new QGroupBox("KV");
    frameResults->setObjectName("frameResults");
    auto* results = new QVBoxLayout(frameResults);
    results->setSpacing(4);
    QVBoxLayout* vehicle = frame("Vehicle Details", results);
    label(lblVehicleName, "lblVehicleName", vehicle);
    label(lblKVVwidth, "lblKVVwidth", vehicle);
    label(lblKVVheight, "lblKVVheight", vehicle);
    QVBoxLayout* options = frame("Analysis Options", results);
    label(lblAllBridges, "lblAllBridges", options);
    label(lblDirection, "lblDirection", options);
    label(lblStopRestrictions, "lblStopRestrictions", options);
    label(lblULF, "lblULF", options);
    label(lblWOS, "lblWOS", options);
    QVBoxLayout* link = frame("Link Details", results);
    label(lblLinkName, "lblLinkName", link);
    label(lblNumPlans, "lblNumPlans", link);
    QVBoxLayout* structure = frame("Structure Details", results);
    label(lblPlanDetail, "lblPlanDetail", structure);
    label(lblPlanName, "lblPlanName", structure);
    label(lblStructType, "lblStructType", structure);
    label(lblSpanGroup, "lblSpanGroup", structure);
    results->addStretch();

    picResult = new PictureBox(this);
    picResult->setObjectName("picResult");
    picResult->SetBackColor(0x00E0E0E0);
    picResult->setFixedWidth(250);

    auto* columns = new QHBoxLayout;
    columns->addWidget(frameResults, 1);
    columns->addWidget(picResult);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    label(Label1, "Label1", layout);
    Label1->setText("Press ESC to terminate the analysis  (please wait after you do!)");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    for (QLabel* l : findChildren<QLabel*>()) {
        l->setTextFormat(Qt::PlainText);
        designTexts_[l] = l->text();
    }
    designTexts_[frameResults] = frameResults->title();
    designCaption_ = windowTitle();

    ownScrollBar_ = new QScrollBar(this);
    ownScrollBar_->hide();
}

void ResultWindow::CentreForm() { ::orvex::CentreForm(this); }

void ResultWindow::Show() { show(); }

void ResultWindow::Hide() { hide(); }

void ResultWindow::Unload()
{
    hide();
    for (const auto& [control, text] : designTexts_) {
        if (auto* box = qobject_cast<QGroupBox*>(control))
            box->setTitle(text);
        else if (auto* l = qobject_cast<QLabel*>(control))
            l->setText(text);
    }
    setWindowTitle(designCaption_);
    picResult->Cls();
}

void ResultWindow::Refresh()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (isVisible()) repaint();
}

void ResultWindow::ZOrder()
{
    raise();
    activateWindow();
}

void ResultWindow::SetCaption(const std::string& text) { ::orvex::SetCaption(this, text); }

void ResultWindow::SetLabel(const std::string& control, const std::string& text)
{
    QWidget* target = findChild<QWidget*>(QString::fromStdString(control));
    if (auto* box = qobject_cast<QGroupBox*>(target))
        box->setTitle(ToQt(text));
    else if (target)
        ::orvex::SetCaption(target, text);
}

QScrollBar* ResultWindow::JobFormScrollBar() const
{
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == "frmSectionEntry") return widget->findChild<QScrollBar*>("scrpic");
    return nullptr;
}

void ResultWindow::DrawRoute(int firstItem)
{
    QScrollBar* bar = JobFormScrollBar();
    ::orvex::DrawRoute(firstItem, picResult, bar ? bar : ownScrollBar_);
}

void ResultWindow::SetMousePointer(MousePointer pointer) { ::orvex::SetMousePointer(pointer); }

void ResultWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

} // namespace orvex
