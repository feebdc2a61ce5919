// The structure form's dialogs as windows: each opened from its button, its texts and
// cells compared, edits and OK driven, and each rendered.
#include "app/forms/frmMain.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/render_png.h"
#include "store/structure.h"
#include "structures/forms/frmDistributionFactors.h"
#include "structures/forms/frmKFactors.h"
#include "structures/forms/frmSectionPlan.h"
#include "structures/forms/frmShearReactionCheck.h"
#include "structures/forms/frmSpanNoteHelp.h"
#include "structures/forms/frmSupportTypes.h"
#include "structures/forms/structure_widgets.h"
#include "structures/structure_form_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>

namespace orvex {
namespace {

// Opens the structure form's dialogs through the form's own buttons and compares what they show
// and write back with the global record (gPlan, gSpanGroups, gSpanNotes, gPlanDFs). The fixture
// takes the main window for each test and deletes it afterwards. OpenOn fills the record before
// the form displays it, so the order inside it matters. The shear/reaction and K-factor windows
// are looked up after the click; the distribution factor and help dialogs are instead built inside
// a handler handed to ui.Dialog before the click, so their checks run while the button's click is
// being handled.
class StructureDialogWindows : public test::StructureFormTest {
protected:
    void SetUp() override
    {
        StructureFormTest::SetUp();
        main = MainForm();
    }
    void TearDown() override
    {
        delete main.data();
        // Objects released with deleteLater live until their DeferredDelete event is delivered. No
        // event loop runs here, so the events are sent by hand, before the base fixture takes its
        // own state down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StructureFormTest::TearDown();
    }
    // The parameter is a plain function pointer, so only functions and lambdas without captures
    // fit. A test that has already filled the record itself passes an empty lambda.
    frmSectionPlan* OpenOn(void (*set)())
    {
        set();
        frmSectionPlan* form = frmSectionPlan::Instance();
        form->ShowOnTab(0);
        form->UpdateDisplay();
        return form;
    }
    // Sends one key press per character straight to the widget, which needs no focus for it. The
    // key code stays unknown, so the widget has only the text to go by.
    static void TypeText(QWidget* widget, const QString& text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
        }
    }
    static void Enter(QWidget* widget)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(widget, &press);
    }
    // Rich text is reduced to its plain text, so tags and entities do not disturb a comparison.
    // Plain labels are taken as they are, because reading them as HTML would collapse their runs
    // of blanks.
    static std::vector<std::string> LabelTexts(QWidget* window)
    {
        std::vector<std::string> texts;
        for (QLabel* label : window->findChildren<QLabel*>()) {
            QTextDocument shown;
            shown.setHtml(label->text());
            texts.push_back(Qt::mightBeRichText(label->text()) ? shown.toPlainText().toStdString()
                                                               : label->text().toStdString());
        }
        return texts;
    }
    QPointer<frmMain> main;
};

// The record keeps line breaks as the markers <CR><LF>, while the dialog and the form's box show
// one newline, so the text is checked on both sides of that conversion.
TEST_F(StructureDialogWindows, ShearReactionOfTheStructureComments)
{
    SetSimpleStructure();
    gPlan.Comments = "Deck<CR><LF>widened";
    frmSectionPlan* form = OpenOn([] {});
    form->SSTabMain->setCurrentIndex(1);
    form->cmdShearReact->click();
    frmShearReactionCheck* dialog = frmShearReactionCheck::Instance();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isHidden());
    EXPECT_EQ(dialog->windowTitle(), "Shear/Reaction Check");
    EXPECT_EQ(dialog->txtComments->toPlainText(), "Deck\nwidened");
    for (const char* text : kShearReactionTexts) {
        const auto labels = LabelTexts(dialog);
        EXPECT_NE(std::find(labels.begin(), labels.end(), text), labels.end()) << text;
    }
    RenderToPng(dialog, "structure-dialog-shear-reaction");

    // Cancel drops the edit; OK stores the text, empties the second comments and shows it.
    dialog->txtComments->setPlainText("edited");
    dialog->cmdCancel->click();
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_EQ(gPlan.Comments, "Deck<CR><LF>widened");
    form->cmdShearReact->click();
    EXPECT_EQ(frmShearReactionCheck::Instance(), dialog); // one window for the run
    dialog->txtComments->setPlainText("Deck\nwidened *V=450");
    // Given a value first, so that the empty string expected after OK proves a change.
    gPlan.Comments2 = "old";
    dialog->cmdOK->click();
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_EQ(gPlan.Comments2, "");
    EXPECT_EQ(form->rtbComments->toPlainText(), "Deck\nwidened *V=450");
    // OK has put the text into the form's box; reading the form turns its newline back into the
    // marker pair in the record.
    form->ReadFromDisplay();
    EXPECT_EQ(gPlan.Comments, "Deck<CR><LF>widened *V=450");
}

TEST_F(StructureDialogWindows, ShearReactionOfASpanComment)
{
    frmSectionPlan* form = OpenOn([] { SetContinuousStructure(1); });
    for (int set = 1; set <= 2; ++set) {
        SCOPED_TRACE(set);
        // Capacity set 1 is on tab 3 with Cap[0], set 2 on tab 4 with Cap[1].
        form->SSTabMain->setCurrentIndex(set + 2);
        form->Cap[static_cast<size_t>(set - 1)].cmdShearReactCheck->click();
        frmShearReactionCheck* dialog = frmShearReactionCheck::Instance();
        // The group's comment (marked with its spans by the tab change's read).
        EXPECT_EQ(dialog->txtComments->toPlainText().toStdString(),
                  "group 1 set " + std::to_string(set) + " (Capacities for spans  1 -  3)");
        dialog->txtComments->setPlainText("*R=300");
        dialog->cmdOK->click();
        EXPECT_EQ(gSpanNotes(1, set).Comment, "*R=300");
        EXPECT_EQ(form->Cap[static_cast<size_t>(set - 1)].txtSpanComment->text(), "*R=300");
    }
    // A page beyond the record's groups opens nothing.
    frmShearReactionCheck::Instance()->hide();
    // The shared dialog was hidden just above, so a click that wrongly opened it would show in the
    // check below.
    form->Cap[0].txtSpanNo->setText("-2");
    form->Cap[0].cmdShearReactCheck->click();
    EXPECT_TRUE(frmShearReactionCheck::Instance()->isHidden());
}

TEST_F(StructureDialogWindows, KFactorsEditedInTheirGrid)
{
    frmSectionPlan* form = OpenOn(SetSimpleStructure); // K-factor analysis ticked
    form->SSTabMain->setCurrentIndex(2);
    ASSERT_TRUE(form->cmdEnterKfactors->isEnabled());
    form->cmdEnterKfactors->click();
    frmKFactors* dialog = main->findChild<frmKFactors*>("frmKFactors");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "K-Factors");
    EXPECT_EQ(dialog->grdK->TextMatrix(0, 0), "Span Group Number");
    EXPECT_EQ(dialog->grdK->TextMatrix(0, 1), "K-Factor");
    // Cells are compared with their padding blanks, exactly as the grid holds them. Row n belongs
    // to span group n, row 0 being the headings.
    EXPECT_EQ(dialog->grdK->TextMatrix(1, 0), "1     ");
    EXPECT_EQ(dialog->grdK->TextMatrix(1, 1), "0.0200    ");
    EXPECT_EQ(dialog->grdK->TextMatrix(2, 1), "0.0000    ");
    RenderToPng(dialog, "structure-dialog-kfactors");
    dialog->grdK->SetRow(2);
    dialog->grdK->SetCol(1);
    // The first character goes to the grid and the rest to its edit box: "0" and ".5a" give "0.5",
    // the letter being dropped. The entered cell keeps the typed form and is not padded to four
    // decimals.
    TypeText(dialog->grdK, "0");
    TypeText(dialog->txt, ".5a");
    Enter(dialog->txt);
    EXPECT_EQ(dialog->grdK->TextMatrix(2, 1), "0.5");
    // Typed and left open: OK stores it as the grid shows it.
    dialog->grdK->SetRow(1);
    dialog->grdK->SetCol(1);
    TypeText(dialog->grdK, "0");
    TypeText(dialog->txt, ".005");
    // The pointer turns null once the window is destroyed, which happens only when the deferred
    // delete is delivered after OK.
    QPointer<frmKFactors> alive = dialog;
    dialog->cmdOK->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    EXPECT_EQ(gSpanGroups[1].KFactor, 0.005);
    EXPECT_EQ(gSpanGroups[2].KFactor, 0.5);
    EXPECT_EQ(gPlan.KFactorFlag, 1);
}

TEST_F(StructureDialogWindows, DistributionFactorsShownAndStoredBack)
{
    frmSectionPlan* form = OpenOn(SetSimpleStructure);
    form->SSTabMain->setCurrentIndex(2);
    // A copy to compare with after OK: the factors pass through the grid as text, such as " .52",
    // and must come back equal.
    const std::vector<DistFactor> stored = gPlanDFs;
    ui.Dialog("frmDistributionFactors", [&] {
        frmDistributionFactors dialog(main);
        EXPECT_EQ(dialog.windowTitle(), "Distribution Factors for Structure No:  1021");
        EXPECT_EQ(dialog.lblNote->text().toStdString(), kDistributionFactorsNote);
        EXPECT_EQ(dialog.grdDistnFactors->Rows(), 15);
        EXPECT_EQ(dialog.grdDistnFactors->TextMatrix(0, 0), "Axle Width (m)");
        EXPECT_EQ(dialog.grdDistnFactors->TextMatrix(2, 2), " .52");
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        RenderToPng(&dialog, "structure-dialog-distribution-factors");
        dialog.cmdOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return dialog.result();
    });
    form->cmdDistributionFactors->click();
    EXPECT_EQ(gPlanDFs, stored);

    // A negative factor: warned of, stored, and the dialog stays open.
    gPlanDFs[2].DF2 = -0.55;
    ui.Dialog("frmDistributionFactors", [&] {
        frmDistributionFactors dialog(main);
        // Shown explicitly, since the check that OK leaves the dialog open would fail on a window
        // that was never visible.
        dialog.show();
        // The answer to the warning has to be waiting before the click that raises it.
        ui.Answer(vbOK);
        dialog.cmdOK->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(
            ui.MessageTexts().back(),
            "WARNING!  A negative DF has been found in axle  2.\r\nNegative factors are not allowed - please correct.");
        dialog.cmdCancel->click();
        return dialog.result();
    });
    form->cmdDistributionFactors->click();
    // The negative factor was in the record before the dialog opened, so this shows that neither
    // OK with its warning nor Cancel altered it.
    EXPECT_EQ(gPlanDFs[2].DF2, -0.55);
}

TEST_F(StructureDialogWindows, HelpWindowsOpenFromTheirButtons)
{
    frmSectionPlan* form = OpenOn(SetSimpleStructure);
    ui.Dialog("frmSpanNoteHelp", [&] {
        frmSpanNoteHelp dialog(main);
        const auto labels = LabelTexts(&dialog);
        const auto shows = [&labels](const std::string& text) {
            return std::find(labels.begin(), labels.end(), text) != labels.end();
        };
        EXPECT_TRUE(shows("Any one or more of the following specifications can be entered into the span 'Notes & "
                          "Comments' field (refer also to QuickHelp on cantilevers & hinges):"));
        EXPECT_TRUE(shows(std::string("[B]  ") + kSpanNoteCodes[0].text));
        EXPECT_TRUE(shows(std::string("*R=  ") + kSpanNoteCodes[4].text));
        EXPECT_EQ(labels.size(), 6u);
        RenderToPng(&dialog, "structure-dialog-span-notes");
        dialog.cmdOK->click();
        return dialog.result();
    });
    form->cmdSpanNoteAttributes->click();
    for (QPushButton* button : {form->cmdDisplaySupportTypes, form->cmdInfoOnHinges}) {
        // Registered anew for each button, since both buttons open the same dialog and each
        // opening uses up one handler.
        ui.Dialog("frmSupportTypes", [&] {
            frmSupportTypes dialog(main);
            EXPECT_EQ(dialog.windowTitle(), "Description of Hinges, Cantilevers and Drop-In Spans");
            EXPECT_EQ(LabelTexts(&dialog).size(), 6u);
            RenderToPng(&dialog, "structure-dialog-support-types");
            dialog.cmdOK->click();
            return dialog.result();
        });
        button->click();
    }
    // A handler that never ran would take its checks with it unnoticed; nothing left pending
    // proves that each button opened its dialog.
    EXPECT_EQ(ui.Pending(), 0u);
}

} // namespace
} // namespace orvex
