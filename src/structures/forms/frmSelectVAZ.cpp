/*
 * Puts the structure list model on screen and carries each click or key into it. ShowList rebuilds
 * the list from the model, while the handlers that load, print or delete first copy the typed
 * number into the model and then run the model's own procedure. Loading hands over to
 * frmSectionPlan and closes the list, whereas printing leaves it open. Load mode and print mode
 * differ in one thing: whether cmdPrint is shown over cmdLoadPlan, which Form_Load and
 * ShowInPrintMode settle.
 */
#include "structures/forms/frmSelectVAZ.h"

#include "platform/qt/main_shell.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/widget_builders.h"
#include "structures/forms/frmSectionPlan.h"
#include "structures/forms/structure_widgets.h"
#include "structures/structure_report.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace orvex {

namespace {

constexpr int kTwips = 15;

QPushButton* PlacedButton(QWidget* parent, const char* name, const char* caption, const QRect& place)
{
    QPushButton* button = Button(parent, name, caption);
    button->setGeometry(place);
    return button;
}

} // namespace

frmSelectVAZ::frmSelectVAZ()
{
    setAttribute(Qt::WA_DeleteOnClose);
    // No close box: the list is left through its own buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    // 10200 by 6600 twips is 680 by 440 pixels. The size must be fixed before the children are
    // placed, because the list's width (680 - 16 = 664) and the left edge of Close (680 - 148 =
    // 532) are taken from width().
    setFixedSize(10200 / kTwips, 6600 / kTwips);
    SetWindowColour(this, QColor(0, 128, 128));

    lstPlans = new QListWidget(this);
    lstPlans->setObjectName("lstPlans");
    lstPlans->setGeometry(8, 8, width() - 16, 4800 / kTwips);
    lstPlans->setFlow(QListView::TopToBottom);
    lstPlans->setWrapping(true);
    lstPlans->setResizeMode(QListView::Adjust);
    lstPlans->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstPlans->setUniformItemSizes(true);

    // bottom() is the last pixel inside the list, 8 + 320 - 1 = 327, so the entry row starts at
    // 337 and the buttons at 373.
    const int row = lstPlans->geometry().bottom() + 10;
    Label1 = new QLabel("Select a structure from the list or enter a number here:", this);
    Label1->setObjectName("Label1");
    Label1->setStyleSheet("color: white;");
    Label1->setGeometry(8, row, 380, 24);
    txtPlanNumber = new QLineEdit(this);
    txtPlanNumber->setObjectName("txtPlanNumber");
    txtPlanNumber->setGeometry(392, row, 120, 24);
    txtPlanNumber->installEventFilter(this);

    const int buttons = row + 36;
    cmdSortAlphabetically = PlacedButton(this, "cmdSortAlphabetically", "Sort Alphbetically", {8, buttons, 140, 30});
    // "Load Data" and "Print Structure" share one place; "Print Structure" lies on top.
    cmdLoadPlan = PlacedButton(this, "cmdLoadPlan", "Load Data", {240, buttons, 140, 30});
    cmdPrint = PlacedButton(this, "cmdPrint", "Print Structure", {240, buttons, 140, 30});
    cmdPrint->raise();
    cmdClose = PlacedButton(this, "cmdClose", "Close", {width() - 148, buttons, 140, 30});
    cmdDelete = PlacedButton(this, "cmdDelete", "Delete", {400, buttons, 100, 30});
    cmdDelete->hide();

    connect(cmdSortAlphabetically, &QPushButton::clicked, this, [this] {
        model_.cmdSortAlphabetically_Click();
        ShowList();
    });
    connect(lstPlans, &QListWidget::itemClicked, this, [this] {
        // The first selected entry in list order.
        for (int i = 0; i < lstPlans->count(); ++i) {
            if (lstPlans->item(i)->isSelected()) {
                // The row number is passed as an index into the model's entries, so the list must
                // hold them in the model's order, as ShowList adds them.
                model_.lstPlans_Click(static_cast<size_t>(i));
                txtPlanNumber->setText(ToQt(model_.txtPlanNumber));
                return;
            }
        }
    });
    // Runs for text set by code as well as for typing, so the model follows a picked entry and the
    // change to capitals too.
    connect(txtPlanNumber, &QLineEdit::textChanged, this,
            [this](const QString& text) { model_.txtPlanNumber = FromQt(text); });
    connect(cmdLoadPlan, &QPushButton::clicked, this, &frmSelectVAZ::cmdLoadPlan_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmSelectVAZ::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmSelectVAZ::cmdClose_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmSelectVAZ::cmdDelete_Click);
    Form_Load();
}

void frmSelectVAZ::Form_Load()
{
    model_.Form_Load();
    ShowList();
    // isHidden tells whether the button itself was hidden. isVisible would be false for every
    // child here, since the window is not shown yet.
    if (!cmdLoadPlan->isHidden()) cmdPrint->hide();
}

// Must run after every change to the model's entries, caption or columns. Clearing the list also
// drops the selection.
void frmSelectVAZ::ShowList()
{
    setWindowTitle(ToQt(model_.caption));
    lstPlans->clear();
    for (const std::string& entry : model_.lstPlans) lstPlans->addItem(ToQt(entry));
    // Columns as the column rule leaves them, 14 entries filling a column's height. The
    // list's own size counts, not its viewport's, which is not laid out before it shows.
    const int inner = 2 * lstPlans->frameWidth();
    // With a frame of 1 pixel and 5 columns this gives (664 - 2 - 2) / 5 = 132 pixels. A column
    // count of 0 counts as 1, which avoids a division by zero, and no column gets narrower than
    // 24.
    const int columnWidth = std::max(24, (lstPlans->width() - inner - 2) / std::max(1, model_.columns));
    const int rowHeight =
        std::max(lstPlans->fontMetrics().height() + 2, (lstPlans->height() - inner - 20) / kStructureListRows);
    lstPlans->setGridSize(QSize(columnWidth, rowHeight));
}

bool frmSelectVAZ::eventFilter(QObject* watched, QEvent* event)
{
    // On release the field already holds the typed character; on the key press it would still be
    // missing.
    if (watched == txtPlanNumber && event->type() == QEvent::KeyRelease) {
        // Letters typed become capitals, the caret at the end.
        const QString text = txtPlanNumber->text();
        QString upper = text;
        for (QChar& c : upper)
            if (c >= 'a' && c <= 'z') c = c.toUpper();
        // Only the letters a to z are raised. The caret goes to the end after every key, even when
        // the text stays the same, so an arrow key cannot leave it in the middle.
        if (upper != text) txtPlanNumber->setText(upper);
        txtPlanNumber->setCursorPosition(static_cast<int>(upper.size()));
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Loading may close the window, but Qt defers the deletion to the event loop, so this
        // handler can still return normally.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !cmdLoadPlan->isHidden()) cmdLoadPlan_Click();
    }
    return QWidget::eventFilter(watched, event);
}

void frmSelectVAZ::cmdLoadPlan_Click()
{
    model_.txtPlanNumber = FromQt(txtPlanNumber->text());
    const StructureListModel::LoadOutcome outcome = model_.cmdLoadPlan_Click();
    // An unknown number keeps the list open for another try. Every other outcome closes it, but
    // only Loaded touches the structure form.
    if (outcome == StructureListModel::LoadOutcome::NotFound) return;
    if (outcome == StructureListModel::LoadOutcome::Loaded) {
        if (frmSectionPlan* form = frmSectionPlan::Instance()) {
            // The tab is changed without its procedure, which would read the widgets while they
            // still show the previous structure. UpdateDisplay then fills them from the model.
            form->ShowOnTab(0);
            form->UpdateDisplay();
            form->SetNumberOfSpansEnabled(false);
            form->EnableMatchingTypeOptions();
        }
        cmdPrint->hide();
    }
    close();
}

void frmSelectVAZ::cmdPrint_Click()
{
    model_.txtPlanNumber = FromQt(txtPlanNumber->text());
    model_.cmdPrint_Click();
}

void frmSelectVAZ::cmdClose_Click()
{
    cmdPrint->hide();
    close();
}

void frmSelectVAZ::cmdDelete_Click()
{
    model_.txtPlanNumber = FromQt(txtPlanNumber->text());
    // The model gets a wrapper for its work, so the hourglass lasts only while that work runs and
    // is gone when the wrapper returns.
    model_.cmdDelete_Click([](const std::function<void()>& work) {
        BusyCursor busy;
        work();
    });
    ShowList();
}

void frmSelectVAZ::ShowInPrintMode()
{
    MainShell* main = Shell();
    if (!main) return;
    QWidget* list = main->Form("frmSelectVAZ");
    if (!list) return;
    // Undoes the hiding done by Form_Load before the window comes to the front. Load Data stays in
    // place underneath.
    if (auto* print = list->findChild<QWidget*>("cmdPrint")) print->setVisible(true);
    main->ShowForm("frmSelectVAZ");
    main->FrontForm("frmSelectVAZ");
}

// The namespace prefix is needed: a plain PrintStructure() would find this member first and call
// itself without end.
void frmSelectVAZ::PrintStructure() { orvex::PrintStructure(); }

} // namespace orvex
