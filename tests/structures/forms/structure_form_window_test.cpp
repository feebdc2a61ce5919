// The structure data form as a window: opened from the main window and the route
// details, typed into through its widgets, its tabs clicked, and each tab rendered.
#include "app/forms/frmMain.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/render_png.h"
#include "platform/system.h"
#include "platform/vb_format.h"
#include "store/job.h"
#include "store/security.h"
#include "structures/forms/frmSectionPlan.h"
#include "structures/forms/structure_widgets.h"
#include "structures/structure_form_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

namespace orvex {
namespace {

// Drives the structure data form through its widgets and checks the global record, mainly gPlan,
// the span groups and the capacities, against what was typed and shown. A test either has the main
// window's toolbar open the form or uses OpenOn, which fills the record first and then displays
// it. From there data goes both ways: UpdateDisplay takes the record to the widgets, while OK
// buttons, tab changes and ReadFromDisplay take the widgets back to the record. Many checks guard
// that second path, where a stale widget could overwrite a newly loaded structure. Message answers
// are queued before the action that asks.
class StructureFormWindow : public test::StructureFormTest {
protected:
    void SetUp() override
    {
        StructureFormTest::SetUp();
        // The name appears in the refusal message that the edit rights test compares word for
        // word.
        gAdminUserName = "adm";
        main = MainForm();
    }
    void TearDown() override
    {
        delete main.data();
        // Delivers the pending deleteLater calls, which no event loop would do here, while the
        // base fixture's state still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StructureFormTest::TearDown();
    }

    // Opens the form on a structure as the structure list's "Load Data" does.
    frmSectionPlan* OpenOn(void (*set)())
    {
        set();
        frmSectionPlan* form = frmSectionPlan::Instance();
        form->ShowOnTab(0);
        form->UpdateDisplay();
        form->SetNumberOfSpansEnabled(false);
        form->EnableMatchingTypeOptions();
        return form;
    }

    // Writes one picture per reachable tab, named after the tab: a structure with one capacity set
    // gives tab0 to tab3, one with two sets also tab4. The form is left on the last tab reached,
    // so a caller that goes on must choose its tab again.
    static void Render(frmSectionPlan* form, const std::string& name)
    {
        for (int tab = 0; tab < 5; ++tab) {
            form->SSTabMain->setCurrentIndex(tab);
            if (form->SSTabMain->currentIndex() != tab) continue; // one capacity set: no tab 4
            RenderToPng(form, QString::fromStdString(name + "-tab" + std::to_string(tab)));
        }
    }

    // Delivers the press directly and returns once the widget has handled it, so the result can be
    // checked on the next line.
    static void Key(QWidget* widget, int key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &press);
    }
    static void TypeText(QWidget* widget, const QString& text)
    {
        for (QChar c : text) Key(widget, Qt::Key_unknown, QString(c));
    }
    static void Enter(QWidget* widget) { Key(widget, Qt::Key_Return, "\r"); }

    QPointer<frmMain> main;
};

TEST_F(StructureFormWindow, NewStructureNeedsEditRights)
{
    gEditPrivilege = false;
    ui.Answer(vbOK);
    main->Toolbar1_ButtonClick(18);
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{
                                     "You are not authorised to make changes to the ORVEX database!\r\nPlease see your "
                                     "Database Administrator (UserName = adm)"});
    EXPECT_FALSE(main->IsLoaded("frmSectionPlan"));

    // Structure 1021 is put in the record first, so that anything the new, empty structure failed
    // to clear would show up below.
    SetSimpleStructure();
    gEditPrivilege = true;
    main->Toolbar1_ButtonClick(18);
    frmSectionPlan* form = frmSectionPlan::Loaded();
    ASSERT_TRUE(form);
    EXPECT_TRUE(main->FormVisible("frmSectionPlan"));
    EXPECT_EQ(form->SSTabMain->currentIndex(), 0);
    EXPECT_EQ(gPlan.PlanNo, "");
    EXPECT_EQ(gPlan.DesignVehicle, "Unknown");
    EXPECT_EQ(form->windowTitle(), "Structure No:  ");
    EXPECT_EQ(form->txtNumberOfSpans->text(), " 0");
    EXPECT_EQ(form->cboDesignVehicle->currentText(), "Unknown");
    EXPECT_FALSE(form->chkExcludeVehFactor->isChecked()); // nothing of structure 1021 carries over
    EXPECT_TRUE(form->cmdSave->isHidden());
    EXPECT_EQ(form->lblTesseryNote->text(), kTesseryNote);
}

// Walks the form in the order its OK buttons lead, tab 0 to 3 and back to 0, checking after each
// OK that the typed values have reached the record.
TEST_F(StructureFormWindow, NewStructureTypedThroughEveryTab)
{
    gEditPrivilege = true;
    main->Toolbar1_ButtonClick(18);
    frmSectionPlan* form = frmSectionPlan::Loaded();
    ASSERT_TRUE(form);
    form->txtPlanNumber->setText("0815");
    form->txtRoadName->setText("Coast Road");
    form->txtStructureName->setText("Eel Creek");
    // The list position is not the stored value: item 4 is stored as restriction 8, and further
    // down girder item 2 is stored as 3.
    form->cboRestriction->setCurrentIndex(4); // Bypass
    form->cmdPlanDataOk->click();
    EXPECT_EQ(form->SSTabMain->currentIndex(), 1);
    // The leading zero is dropped, in the record and in the box as well: "0815" becomes "815".
    EXPECT_EQ(gPlan.PlanNo, "815");
    EXPECT_EQ(gPlan.TypeRestriction, 8);
    EXPECT_EQ(form->txtPlanNumber->text(), "815");

    // Two spans give two groups in the record and two rows in the span table, which the steps on
    // the next tab rely on.
    form->txtNumberOfSpans->setText("2");
    // Typed as a percentage and stored as a factor: 80 becomes 0.8.
    form->txtPrecentageDesignVehicle->setText("80");
    form->optCulvert->click();
    form->cboGirder->setCurrentIndex(2); // Slab
    form->rtbComments->setPlainText("first\nsecond");
    form->cmdStructureDataOk->click();
    EXPECT_EQ(form->SSTabMain->currentIndex(), 2);
    EXPECT_EQ(gPlan.NumGroups, 2);
    EXPECT_EQ(gPlan.TypeStructure, 2);
    EXPECT_EQ(gPlan.TypeGirder, 3);
    EXPECT_DOUBLE_EQ(gPlan.DesignVehFactor, 0.8);
    EXPECT_EQ(gPlan.Comments, "first<CR><LF>second");
    ASSERT_EQ(form->itGridSpanDetails->rowCount(), 2);
    EXPECT_EQ(form->itGridSpanDetails->item(1, 0)->text(), "2");

    // Table rows count from 0 and span groups from 1, so row 0 is group 1. Column 2 holds the
    // length and column 6 the notes.
    form->itGridSpanDetails->item(0, 2)->setText("12.5");
    form->itGridSpanDetails->item(1, 6)->setText("[B]");
    // The second length typed into the table's own editor and left open: OK reads it.
    form->activateWindow();
    // The cell editor is found below as the form's focus widget, so the window's activation is
    // processed before the editor opens.
    QApplication::processEvents();
    form->itGridSpanDetails->setCurrentCell(1, 2);
    form->itGridSpanDetails->editItem(form->itGridSpanDetails->item(1, 2));
    auto* lengthEditor = qobject_cast<QLineEdit*>(form->focusWidget());
    ASSERT_TRUE(lengthEditor);
    // Text set in an open editor is not yet in the table's item, so only an OK that commits the
    // editor can find the 20.
    lengthEditor->setText("20");
    form->cmdSpanDetailsOk->click();
    EXPECT_EQ(form->SSTabMain->currentIndex(), 3);
    EXPECT_EQ(gSpanGroups[1].SpanLength, 12.5);
    EXPECT_EQ(gSpanGroups[2].Notes, "[B]");
    // The sum of both lengths, 12.5 + 20, which also shows that the open editor's value was
    // counted.
    EXPECT_EQ(form->txtLengthTotal->text(), "32.5");

    // Capacities typed through the grid's cell editor.
    FlexGrid* grid = form->Cap[0].grdSS;
    ASSERT_FALSE(form->Cap[0].frameSS->isHidden());
    grid->SetRow(2);
    grid->SetCol(1);
    // "9" goes to the grid and "50x" to the edit box, giving 950 without the letter. Enter then
    // moves on to column 2, where the next value is typed without selecting a cell.
    TypeText(grid, "9");
    TypeText(form->Cap[0].txtSSEdit, "50x");
    Enter(form->Cap[0].txtSSEdit);
    EXPECT_EQ(grid->TextMatrix(2, 1), "950");
    EXPECT_EQ(grid->Col(), 2);
    // The next one typed and left open: OK reads it as the grid shows it.
    TypeText(grid, "1");
    TypeText(form->Cap[0].txtSSEdit, "330");
    form->Cap[0].cmdOk->click();
    EXPECT_FALSE(form->Cap[0].txtSSEdit->isVisible());
    EXPECT_EQ(form->SSTabMain->currentIndex(), 0); // one capacity set
    EXPECT_EQ(gSSCapacities(2, 1).WorkingStress, 950);
    // "1" and "330" joined, stored for group 2 in set 1. No Enter was pressed, so the OK button
    // alone closed the edit box and took its value.
    EXPECT_EQ(gSSCapacities(2, 1).Overload, 1330);
}

// The road name typed for 1021 is still in the box when 2040 is loaded into the record. Moving
// from tab 2 to tab 0 must not read the widgets, or that name would replace "Mill Road" in the new
// record.
TEST_F(StructureFormWindow, LoadingAnotherStructureOnTabTwoKeepsItsRecord)
{
    frmSectionPlan* form = OpenOn(SetSimpleStructure);
    form->SSTabMain->setCurrentIndex(2);
    form->txtRoadName->setText("typed for 1021");
    // The list loads another structure and shows it on tab 0 without the tab procedure.
    SetContinuousStructure();
    form->ShowOnTab(0);
    form->UpdateDisplay();
    form->EnableMatchingTypeOptions();
    EXPECT_EQ(gPlan.RoadName, "Mill Road");
    EXPECT_EQ(gPlan.PlanNo, "2040");
    EXPECT_EQ(form->txtRoadName->text(), "Mill Road");
    EXPECT_EQ(form->SSTabMain->currentIndex(), 0);
    EXPECT_FALSE(form->Cap[0].frameCS->isHidden());
    EXPECT_FALSE(form->optSimplySupported->isEnabled()); // the loaded structure's options only
}

TEST_F(StructureFormWindow, OneCapacitySetClickOnTabFourLandsOnThree)
{
    frmSectionPlan* form = OpenOn(SetSimpleStructure);
    form->SSTabMain->setCurrentIndex(4);
    EXPECT_EQ(form->SSTabMain->currentIndex(), 3);
    // The model keeps a tab number of its own, which has to follow the redirect as the widget
    // does.
    EXPECT_EQ(form->Model().SSTabMain, 3);
}

TEST_F(StructureFormWindow, CommentsComeBackAsTheyWereGivenUnlessEdited)
{
    SetSimpleStructure();
    gPlan.Comments = "one<LF>two\rthree";
    frmSectionPlan* form = OpenOn([] {});
    EXPECT_EQ(form->rtbComments->toPlainText(), "one\ntwo\nthree");
    form->ReadFromDisplay();
    // The untouched text keeps its kinds of line break: <LF> does not grow into <CR><LF>, and the
    // bare carriage return comes back as the marker <CR>.
    EXPECT_EQ(gPlan.Comments, "one<LF>two<CR>three"); // unedited: byte for byte
    form->rtbComments->setPlainText("one\ntwo");
    form->ReadFromDisplay();
    // Once the text differs from what was shown, the former kinds of break no longer count: even
    // the first one, which came from <LF>, is now a pair.
    EXPECT_EQ(gPlan.Comments, "one<CR><LF>two"); // typed line breaks are CR LF
}

TEST_F(StructureFormWindow, SectionEditorReadsTheFormAfterEachKey)
{
    frmSectionPlan* form = OpenOn([] { SetContinuousStructure(3); });
    form->SSTabMain->setCurrentIndex(3);
    FlexGrid* grid = form->Cap[0].grdCS;
    // Grid row 4 is section 3 of the shown group, and column 5 its MuMax, the cell checked in the
    // record below.
    grid->SetRow(4);
    grid->SetCol(5);
    TypeText(grid, "7");
    EXPECT_FALSE(form->Cap[0].txtCSEdit->isHidden());
    TypeText(form->Cap[0].txtCSEdit, "7");
    Enter(form->Cap[0].txtCSEdit);
    EXPECT_EQ(grid->TextMatrix(4, 5), "77");
    EXPECT_EQ(gContCapacities(1, 3, 1).MuMax, 77); // read with the Enter key, no tab change
    form->Cap[0].cmdNextSpanTab->click();
    EXPECT_EQ(form->Cap[0].txtSpanNo->text(), "2");
    // The same cell now shows group 2's own value, so the 77 typed for group 1 has not been
    // carried along to the next page.
    EXPECT_EQ(grid->TextMatrix(4, 5), ShortestText(Cap(2, 3, 1, 5)));
    // The span box typed into shows that group.
    form->Cap[0].txtSpanNo->setText("");
    form->Cap[0].txtSpanNo->setFocus();
    // The box was emptied first, or the digit would join the "2" already there. The typed 9 is
    // replaced by 3 at once, without Enter.
    TypeText(form->Cap[0].txtSpanNo, "9");
    EXPECT_EQ(form->Cap[0].txtSpanNo->text(), "3");
}

// "Enter && Edit K-Factors" is on exactly while the K-factor box is ticked on a simply
// supported structure, from the click on, without a change of tab; on a continuous
// structure the tick leaves it off.
TEST_F(StructureFormWindow, KFactorButtonFollowsTheTickAtOnce)
{
    struct Case {
        const char* name;
        void (*set)();
        bool enabledWhenTicked;
    };
    // SetContinuousStructure takes an argument with a default, which a function pointer cannot
    // carry, so a lambda makes the call.
    const Case cases[] = {{"simply supported", SetSimpleStructure, true},
                          {"continuous", [] { SetContinuousStructure(); }, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmSectionPlan* form = OpenOn(c.set);
        form->SSTabMain->setCurrentIndex(2);
        QCheckBox* box = form->chkKfactorAnalysis;
        // Checked before any click too, since the button must already be right when the structure
        // is displayed.
        EXPECT_EQ(form->cmdEnterKfactors->isEnabled(), box->isChecked() && c.enabledWhenTicked);
        // Each click turns the box over; the button follows it at once, on this tab.
        for (int click = 1; click <= 4; ++click) {
            // Four clicks cover ticking and unticking twice, whatever state the structure starts
            // in.
            const bool wasTicked = box->isChecked();
            box->click();
            ASSERT_NE(box->isChecked(), wasTicked);
            EXPECT_EQ(form->SSTabMain->currentIndex(), 2);
            EXPECT_EQ(form->cmdEnterKfactors->isEnabled(), box->isChecked() && c.enabledWhenTicked) << click;
        }
    }
}

TEST_F(StructureFormWindow, SpanTableRefusesADlaOfOne)
{
    frmSectionPlan* form = OpenOn(SetSimpleStructure);
    form->SSTabMain->setCurrentIndex(2);
    QTableWidget* table = form->itGridSpanDetails;
    table->setCurrentCell(1, 3);
    // Row 1 is span 2, the number the message names. The limit itself is refused: 1 is not less
    // than 1.0.
    table->item(1, 3)->setText("1");
    ui.Answer(vbOK);
    // Setting the item's text opens no editor, so the delegate's signal is sent by hand to start
    // the check that follows an edit.
    emit table->itemDelegate()->closeEditor(nullptr, QAbstractItemDelegate::NoHint);
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"ERROR!  The DLA value for span  2 must be less than 1.0"});
    // The refused value is replaced by 0, and the current cell stays in the same column for
    // another try.
    EXPECT_EQ(table->item(1, 3)->text(), "0");
    EXPECT_EQ(table->currentColumn(), 3);
}

TEST_F(StructureFormWindow, ClosingAFormOpenedFromTheRouteGoesBack)
{
    SetSimpleStructure();
    frmSectionPlan* form = frmSectionPlan::Instance();
    int returns = 0;
    QObject::connect(form, &frmSectionPlan::returnedToRoute, [&returns] { ++returns; });
    // Marks the form as opened from the route. Closing must send the signal once and clear the
    // flag, or the next closing would go back to the route too.
    gPlanFromRoute = true;
    form->ShowOnTab(0);
    form->UpdateDisplay();
    form->SetNumberOfSpansEnabled(false);
    EXPECT_FALSE(form->txtNumberOfSpans->isEnabled());
    // Closing only schedules the form's deletion; the pointer turns null when the deferred delete
    // is delivered below.
    QPointer<frmSectionPlan> alive = form;
    form->close();
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(gPlanFromRoute);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive); // the close box destroys it

    // Opened from the menu, closing goes nowhere.
    frmSectionPlan* again = frmSectionPlan::Instance();
    ASSERT_TRUE(again);
    // The earlier connection ended with the destroyed form, so the new one needs its own; without
    // it the unchanged count would prove nothing.
    QObject::connect(again, &frmSectionPlan::returnedToRoute, [&returns] { ++returns; });
    again->ShowOnTab(0);
    again->close();
    EXPECT_EQ(returns, 1);
}

TEST_F(StructureFormWindow, MenuShowsTheFormOnTabZero)
{
    // The structure list comes in front; this fixture has no general structure file to list.
    ui.Answer(vbOK);
    main->Toolbar1_ButtonClick(9);
    frmSectionPlan* form = frmSectionPlan::Loaded();
    ASSERT_TRUE(form);
    EXPECT_TRUE(main->FormVisible("frmSectionPlan"));
    EXPECT_EQ(form->SSTabMain->currentIndex(), 0);
}

// Structure 1021 (T44, HML, Bypass) read on its tabs, then structure 456, whose design
// vehicle, legal vehicle, restriction, girder and material have no item: its lists show
// nothing of 1021, its record keeps its own values through the tab changes, and its printed
// page says what it holds; 1021 shown again selects its own items.
TEST_F(StructureFormWindow, ValuesWithoutAnItemShowNothingOfTheStructureBefore)
{
    // Records the launch that printing asks for, so it has to exist before the print button is
    // clicked.
    RecordingLauncher launcher;
    frmSectionPlan* form = OpenOn(SetSimpleStructure);
    // The lists show 1021's items first, so that an item left selected would be noticed once the
    // next structure is displayed.
    form->SSTabMain->setCurrentIndex(1);
    EXPECT_EQ(form->cboDesignVehicle->currentText(), "T44");
    EXPECT_EQ(form->cboLegalVehicle->currentText(), "HML");
    EXPECT_EQ(form->cboRestriction->currentText(), "Bypass");

    OpenOn(SetStructureWithoutItems);
    // The form is one instance for both structures, so the pointer captured here stays good after
    // OpenOn. No selection means index -1 and an empty text.
    const auto expectNothingShown = [form] {
        for (QComboBox* list : {form->cboDesignVehicle, form->cboLegalVehicle, form->cboRestriction, form->cboGirder,
                                form->cboMaterial}) {
            EXPECT_EQ(list->currentIndex(), -1) << list->objectName().toStdString();
            EXPECT_EQ(list->currentText(), "") << list->objectName().toStdString();
        }
        EXPECT_EQ(form->cboDesignVehicle->placeholderText(), ""); // no initial "T44" either
    };
    expectNothingShown();
    // Each tab change may read the form into the record, where a list without a selection must not
    // overwrite the value it cannot show. The order ends on tab 0, from which the two OK buttons
    // below lead to tab 2.
    for (int tab : {1, 2, 3, 0}) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        form->SSTabMain->setCurrentIndex(tab);
        expectNothingShown();
        ExpectValuesOfStructureWithoutItems();
    }
    form->cmdPlanDataOk->click();
    form->cmdStructureDataOk->click();
    EXPECT_EQ(form->SSTabMain->currentIndex(), 2);
    expectNothingShown();
    ExpectValuesOfStructureWithoutItems();
    for (int tab : {1, 0}) {
        form->SSTabMain->setCurrentIndex(tab);
        RenderToPng(form, QString("structure-values-without-items-tab%1").arg(tab));
    }
    ExpectValuesOfStructureWithoutItems();

    form->cmdPlanDataPrint->click();
    ASSERT_EQ(launcher.launches.size(), 1u);
    const std::string page = test::TempInstall::Read(install.temp / "Structure.html");
    // Builds the exact table row the page should hold. An empty value still gives a value cell,
    // while a null one leaves the cell out, and the two cases are told apart below.
    const auto row = [](const std::string& label, const char* value) {
        std::string text =
            "<tr>\r\n    <td valign=\"top\">" + label + "</td>\r\n    <td valign=\"top\">&nbsp;:&nbsp;</td>\r\n";
        if (value) text += "    <td valign=\"top\">" + std::string(value) + "</td>\r\n";
        return text + "</tr>\r\n";
    };
    EXPECT_NE(page.find(row("Design Vehicle", "")), std::string::npos);
    // Printed from the record: the value appears on the page although the list has no item for it.
    EXPECT_NE(page.find(row("Legal Vehicle", "Road train")), std::string::npos);
    for (const char* label : {"Type of Restriction", "Type of Girder", "Type of Material"})
        EXPECT_NE(page.find(row(label, nullptr)), std::string::npos) << label;
    // Texts of 1021's items, none of which may reach this page. RC is searched for with its
    // surrounding brackets, so that only a whole cell matches and not letters inside another word.
    for (const char* other : {"T44", "HML", "Bypass", "Slab", ">RC<"})
        EXPECT_EQ(page.find(other), std::string::npos) << other;

    // The way back: an emptied list must select again as soon as the record holds a value it
    // knows.
    OpenOn(SetSimpleStructure);
    EXPECT_EQ(form->cboDesignVehicle->currentText(), "T44");
    EXPECT_EQ(form->cboLegalVehicle->currentText(), "HML");
    EXPECT_EQ(form->cboRestriction->currentText(), "Bypass");
    EXPECT_EQ(form->cboGirder->currentText(), "Slab");
    EXPECT_EQ(form->cboMaterial->currentText(), "RC");
}

// Makes pictures only and compares nothing; it fails just where opening, changing tabs or
// rendering does.
TEST_F(StructureFormWindow, EveryTabRendered)
{
    Render(OpenOn(SetSimpleStructure), "structure-simple-one-set");
    frmSectionPlan* form = OpenOn([] { SetContinuousStructure(3); });
    Render(form, "structure-continuous-two-sets");
    // Render has left the form on tab 4, the second capacity set, so tab 3 is chosen again before
    // paging to group 2.
    form->SSTabMain->setCurrentIndex(3);
    form->Cap[0].cmdNextSpanTab->click();
    RenderToPng(form, "structure-continuous-group2-tab3");
    SetSimpleStructure();
    // Gives the simply supported structure a second capacity set. The display is updated
    // afterwards, so that tab 4 can be reached and Render does not skip it.
    gPlan.OneCapacitySet = false;
    gSSCapacities(1, 2) = {700, 1300, 980};
    form->UpdateDisplay();
    Render(form, "structure-simple-two-sets");
    SUCCEED();
}

} // namespace
} // namespace orvex
