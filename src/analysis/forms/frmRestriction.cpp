/*
 * Asks whether the run goes on after a restriction. Load builds a fresh dialog, SetText fills its
 * label, ShowModal runs it and copies its Result out, and Unload deletes it. Result alone carries
 * the answer, since both buttons close the dialog with code 0.
 */
#include "analysis/forms/frmRestriction.h"

#include "platform/qt/control_events.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/mouse_pointer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

frmRestriction::frmRestriction(QWidget* owner) : QDialog(owner)
{
    setObjectName("frmRestriction");
    setWindowTitle("Restriction encountered");
    // No control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setAutoFillBackground(true);
    QPalette yellow = palette();
    // The value in the remark runs blue, green, red: C0 FF FF gives red FF, green FF, blue C0.
    yellow.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0)); // &H00C0FFFF&
    setPalette(yellow);

    lblText = new QLabel(this);
    lblText->setObjectName("lblText");
    lblText->setAlignment(Qt::AlignCenter);
    lblText->setWordWrap(true);
    QFont big = lblText->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    lblText->setFont(big);
    cmdContinue = new QPushButton("Continue", this);
    cmdContinue->setObjectName("cmdContinue");
    cmdQuit = new QPushButton("Quit Analysis", this);
    cmdQuit->setObjectName("cmdQuit");
    connect(cmdContinue, &QPushButton::clicked, this, &frmRestriction::cmdContinue_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmRestriction::cmdQuit_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdContinue);
    buttons->addWidget(cmdQuit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblText, 1);
    layout->addLayout(buttons);
    setFixedSize(320, 150);
}

void frmRestriction::cmdContinue_Click()
{
    SetMousePointer(MousePointer::Hourglass);
    // done() closes the dialog directly; reject() is overridden to do nothing, so it could not.
    done(0);
}

void frmRestriction::cmdQuit_Click()
{
    Result = true;
    done(0);
}

// The owner also deletes a dialog still loaded, so this must run before the owner goes;
// AnalysisForms declares prompt after window, which gives that order.
RestrictionPromptForm::~RestrictionPromptForm() { delete form_; }

void RestrictionPromptForm::Load()
{
    RestrictionPromptHooks::Load();
    SetMousePointer(MousePointer::Default);
    delete form_;
    form_ = new frmRestriction(owner_);
}

void RestrictionPromptForm::SetText(const std::string& text)
{
    RestrictionPromptHooks::SetText(text);
    // Text set before Load does not reach the label made later.
    if (form_) SetCaption(form_->lblText, text);
}

int RestrictionPromptForm::ShowModal()
{
    if (!form_) Load();
    CentreForm(form_);
    const int answer = form_->exec();
    // Copied here because Unload deletes the dialog before the engine acts on the answer.
    Result = form_->Result;
    return answer;
}

void RestrictionPromptForm::Unload()
{
    delete form_;
    form_ = nullptr;
}

} // namespace orvex
