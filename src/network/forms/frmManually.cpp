/*
 * Runs the dialog that takes a route step by step, with the logic held in entry_ and the widgets
 * acting as its view. Enter in a box goes through Run, which copies the boxes into entry_, calls
 * the matching handler and then carries out what the handler left: texts, beeps, a redraw request
 * and the next focus. Closing sends one last step through the same path, guarded by unloaded_. The
 * job form is optional, and each call to it is preceded by a null check.
 */
#include "network/forms/frmManually.h"

#include "platform/qt/control_events.h"
#include "platform/qt/dialog_style.h"
#include "store/form_hooks.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui.h"
#include "store/form_helpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvex {

namespace {
// Twips to pixels at 15 to the pixel, without the fraction: the dialog's 3705 by 2130 becomes 247
// by 142.
constexpr int Px(int twips) { return twips / 15; }
} // namespace

frmManually::frmManually(JobEntryHooks* jobForm, QWidget* owner) : QDialog(owner), jobForm_(jobForm)
{
    setObjectName("frmManually");
    setWindowTitle("Enter route manually");
    // CustomizeWindowHint switches off the platform's default title bar buttons, so just the title
    // and the close box named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Px(3705), Px(2130));
    QFont small = font(); // the designed 8-point font, so the controls fit the designed size
    small.setPointSize(8);
    setFont(small);
    SetBackColor(this, kLightYellow);

    const auto label = [this](const char* name, const char* text, bool bold, bool centred) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        if (centred) l->setAlignment(Qt::AlignCenter);
        return l;
    };
    Label1 = label("Label1", "Route Number", true, false);
    Label2 = label("Label2", "Start node", true, true);
    Label3 = label("Label3", "End node", true, true);
    Label4 = label("Label4", "Press ENTER after typing in a route or node number.  Enter as many routes as required.",
                   false, false);
    Label4->setWordWrap(true);
    const auto box = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        return edit;
    };
    Text1 = box("Text1");
    Text2 = box("Text2");
    Text3 = box("Text3");
    cmdOK = new QPushButton("Exit", this);
    cmdOK->setObjectName("cmdOK");
    NoDefaultButtons(this);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 6, 4, 6);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(4);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Label2, 0, 1);
    layout->addWidget(Label3, 0, 2);
    layout->addWidget(Text1, 1, 0);
    layout->addWidget(Text2, 1, 1);
    layout->addWidget(Text3, 1, 2);
    layout->addWidget(Label4, 2, 0, 1, 3);
    layout->addWidget(cmdOK, 3, 1);

    // Only Enter acts; it never reaches the dialog.
    OnKeyPress(Text1, [this](int& keyAscii) {
        // A quote is set to 0 before the Enter test, so it leaves at the next line with the key
        // dropped and no step run.
        if (keyAscii == '"') keyAscii = 0;
        if (keyAscii != kKeyEnter) return;
        keyAscii = 0;
        Run([this] { entry_.RouteNumberEntered(); });
    });
    OnKeyPress(Text2, [this](int& keyAscii) {
        if (keyAscii != kKeyEnter) return;
        keyAscii = 0;
        Run([this] { entry_.StartNodeEntered(); });
    });
    OnKeyPress(Text3, [this](int& keyAscii) {
        if (keyAscii != kKeyEnter) return;
        keyAscii = 0;
        Run([this] { entry_.EndNodeEntered(); });
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmManually::cmdOK_Click);
}

// Goes straight to entry_ and not through Run, so it neither rewrites the boxes nor moves the
// focus.
void frmManually::Form_Load() { entry_.Load(); }

// The boxes are the source on the way in: texts set in entry_ between two steps are overwritten
// here before the handler sees them. On the way out entry_ is the source, so a handler clears or
// corrects a box by changing its own text.
template <class Handler>
void frmManually::Run(Handler handler)
{
    entry_.Text1 = FromQt(Text1->text());
    entry_.Text2 = FromQt(Text2->text());
    entry_.Text3 = FromQt(Text3->text());
    handler();
    Text1->setText(ToQt(entry_.Text1));
    Text2->setText(ToQt(entry_.Text2));
    Text3->setText(ToQt(entry_.Text3));
    // Counts down in entry_ itself, so 2 requested beeps sound twice and leave 0; otherwise the
    // next step would sound them again.
    for (; entry_.beeps > 0; --entry_.beeps) QApplication::beep();
    if (entry_.redrawDiagram) {
        // Cleared before the call and even without a job form, so that a request is spent in the
        // step that made it.
        entry_.redrawDiagram = false;
        if (jobForm_) jobForm_->RedrawRouteDiagram();
    }
    // A focus value other than StartNode or EndNode falls through to the route number box.
    QLineEdit* focus = entry_.focus == ManualRouteEntry::Box::StartNode ? Text2
                       : entry_.focus == ManualRouteEntry::Box::EndNode ? Text3
                                                                        : Text1;
    focus->setFocus();
    // Has to follow the setText calls above, since setting a line edit's text drops its selection.
    // The flag is read here but not reset; that is left to entry_.
    if (entry_.selectFocusText) focus->selectAll();
}

// Both Exit and the close box come here, and the closing step must run once per dialog. The flag
// is set before Run, so a second call arriving during the handler returns at once.
void frmManually::QueryUnload()
{
    if (unloaded_) return;
    unloaded_ = true;
    Run([this] { entry_.QueryUnload(); });
}

// The base closeEvent is not called on purpose: QDialog's version closes by calling reject(),
// which is empty here, and would then ignore the event because the dialog is still visible.
void frmManually::closeEvent(QCloseEvent* event)
{
    QueryUnload();
    event->accept();
    done(vbOK);
}

// The order matters: the closing step may redraw the job form, so DisplayFullRoute comes last and
// its picture stays. The close box takes the other path and does not make this call.
void frmManually::cmdOK_Click()
{
    QueryUnload();
    done(vbOK);
    if (jobForm_) jobForm_->DisplayFullRoute();
}

void ShowManualRouteEntry(JobEntryHooks* jobForm, QWidget* owner)
{
    // jobForm is kept as a bare pointer, so the job form must outlive the modal run.
    ShowModal("frmManually", [jobForm, owner] {
        frmManually form(jobForm, owner);
        form.Form_Load();
        return form.exec();
    });
}

} // namespace orvex
