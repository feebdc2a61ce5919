/*
 * Edits one text in a window that is hidden rather than destroyed. Open checks the request, has
 * Instance supply the window and Load fill it, and then brings it to the front. The text travels
 * from the structure form's model through model_ into the comments box, and only OK sends it back.
 * Cancel, Escape and the close box just hide the window, so Load must run before each showing to
 * replace abandoned edits.
 */
#include "structures/forms/frmShearReactionCheck.h"

#include "platform/qt/control_events.h"
#include "platform/qt/dialog_style.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/main_shell.h"
#include "store/helpers.h"
#include "structures/forms/frmSectionPlan.h"
#include "structures/forms/structure_widgets.h"
#include "platform/qt/window_opener.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

frmShearReactionCheck::frmShearReactionCheck()
{
    setWindowTitle(kShearReactionCaption);
    SetWindowColour(this, QColor(255, 255, 192)); // pale yellow
    auto* layout = new QVBoxLayout(this);
    for (const char* text : kShearReactionTexts) {
        // Made without a parent: the layout already belongs to the window, so adding a widget
        // hands its ownership to the window.
        auto* label = new QLabel(text);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    txtComments = new CommentsBox;
    txtComments->setObjectName("txtComments");
    layout->addWidget(txtComments);
    auto* buttons = new QHBoxLayout;
    cmdCancel = new QPushButton("Cancel");
    cmdCancel->setObjectName("cmdCancel");
    cmdHelp = new QPushButton("Help");
    cmdHelp->setObjectName("cmdHelp");
    cmdOK = new QPushButton("OK");
    cmdOK->setObjectName("cmdOK");
    buttons->addStretch();
    for (QPushButton* b : {cmdCancel, cmdHelp, cmdOK}) buttons->addWidget(b);
    layout->addLayout(buttons);
    resize(7500 / 15, 5400 / 15);

    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::hide);
    // Escape goes through the Cancel button, so both leave by the same path.
    OnEscape(this, [this] { cmdCancel->click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpFile(kStructureHelpPage); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

// Gives nullptr without a main window, or when the form registered under this name is of another
// class. Callers must test for it.
frmShearReactionCheck* frmShearReactionCheck::Instance()
{
    MainShell* main = Shell();
    if (!main) return nullptr;
    const QString name = "frmShearReactionCheck";
    if (!main->Form(name))
        main->RegisterForm(
            name, [] { return new frmShearReactionCheck(); }, false);
    auto* form = qobject_cast<frmShearReactionCheck*>(main->Form(name));
    // A tool window: no minimise or maximise box, no taskbar entry.
    if (form && !(form->windowFlags() & Qt::Tool))
        form->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    return form;
}

void frmShearReactionCheck::Load(int context, int span)
{
    // Loaded is used so that reading the comments does not create the structure form. Without that
    // form the model is given an empty text.
    frmSectionPlan* plan = frmSectionPlan::Loaded();
    model_.Load(context, span, plan ? plan->Model().rtbComments : std::string());
    txtComments->SetText(model_.txtComments);
}

void frmShearReactionCheck::Open(int context, int span)
{
    // Tested before Instance, so a refused request neither creates the window nor changes the text
    // of one already open.
    if (!ShearReactionModel::CanOpen(context, span)) return;
    frmShearReactionCheck* form = Instance();
    if (!form) return;
    form->Load(context, span);
    CentreForm(form);
    BringToFront(form);
}

void frmShearReactionCheck::cmdOK_Click()
{
    // The edited text must be in the model before OK passes it on. If no structure form can be
    // had, the window still hides and the text is not passed on.
    model_.txtComments = txtComments->Text();
    // A span comment's form may have been closed meanwhile: it is loaded again.
    if (frmSectionPlan* plan = frmSectionPlan::Instance()) model_.OK(*plan);
    hide();
}

void frmShearReactionCheck::closeEvent(QCloseEvent* event)
{
    // The close box drops the edits; the window stays for the next call.
    event->ignore();
    hide();
}

} // namespace orvex
