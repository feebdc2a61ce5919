// The structure list window in its two modes, and the search form with its dialog of
// other criteria, opened from the main window on the demo database.
#include "app/forms/startup_fixture.h"

#include "platform/qt/render_png.h"
#include "platform/system.h"
#include "store/structure.h"
#include "structures/forms/frmSearchDatabase.h"
#include "structures/forms/frmSectionPlan.h"
#include "structures/forms/frmSelectVAZ.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>

namespace orvex {
namespace {

// A key typed into a widget: pressed and released, as the keyboard sends it.
void Type(QWidget* widget, int key, const QString& text = {})
{
    // sendEvent delivers at once, so the widget's handlers have run when Type returns. The key
    // code and the text travel separately: Enter goes out as Key_Return with "\r", a letter as its
    // key code with the character itself.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}
void TypeText(QWidget* widget, const QString& text)
{
    // Qt numbers the letter keys by their capitals, so "a" is sent as key code 65 with the text
    // "a" and no Shift. The small letter survives in the text, which lets a test see the form
    // capitalise it.
    for (QChar c : text) Type(widget, c.toUpper().unicode(), QString(c));
}

// Runs the program on a private copy of the demo database, so a test may delete a data file
// without touching the source folder. The helpers reach the windows through the main window's
// actions and children.
class StructureListWindow : public test::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // The files must be in place before StartProgram. Subfolders are skipped, and
        // overwrite_existing is needed because copy_file otherwise fails when the target folder
        // already holds a file of that name.
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ORVEX_DATA) / "Database"))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), install.database / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        WriteSecurityFile("someone else");
        StartProgram();
    }
    void Trigger(const char* item)
    {
        // A failed ASSERT leaves only this helper, not the calling test, so the tests check the
        // window themselves afterwards. Processing the events lets work queued by the menu item
        // finish before that check.
        QAction* action = main->findChild<QAction*>(item);
        ASSERT_TRUE(action) << item;
        action->trigger();
        QApplication::processEvents();
    }
    frmSelectVAZ* List() const { return main->findChild<frmSelectVAZ*>("frmSelectVAZ"); }
    // The page as the browser would show it, kept beside the window pictures.
    void KeepPage(const char* name) const
    {
        // Without the environment variable nothing is copied. With it, the folder must exist and
        // the page must already have been written, since copy_file throws on failure.
        if (const char* folder = std::getenv("ORVEX_SCREENSHOTS"))
            std::filesystem::copy_file(install.temp / name, std::filesystem::path(folder) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    RecordingLauncher launcher;
};

TEST_F(StructureListWindow, LoadModeLoadsTheTypedStructureIntoTheStructureForm)
{
    Trigger("mnuUpdatePlanUpdateBridgeStructureData");
    // QPointer turns null when its object is destroyed, so the later EXPECT_FALSE(list) proves the
    // window was deleted and not merely hidden.
    QPointer<frmSelectVAZ> list = List();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->isWindow());
    EXPECT_FALSE(list->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(list->cmdLoadPlan->isVisible());
    EXPECT_FALSE(list->cmdPrint->isVisible());
    EXPECT_FALSE(list->cmdDelete->isVisible());
    EXPECT_EQ(list->windowTitle(), "Structure Database:   (Total of 41 structures)");
    EXPECT_EQ(list->lstPlans->count(), 41);
    // Integer division: 41 / 14 gives 2, and 1 more makes 3 columns.
    EXPECT_EQ(list->property("columns").toInt(), 41 / 14 + 1);
    EXPECT_EQ(list->Label1->text(), "Select a structure from the list or enter a number here:");
    RenderToPng(list, "frmSelectVAZ-load");

    // Typed small letters become capitals; Enter loads.
    list->txtPlanNumber->setFocus();
    TypeText(list->txtPlanNumber, "1021");
    EXPECT_EQ(list->txtPlanNumber->text(), "1021");
    Type(list->txtPlanNumber, Qt::Key_Return, "\r");
    ProcessDeletes();
    EXPECT_FALSE(list);
    frmSectionPlan* form = frmSectionPlan::Loaded();
    ASSERT_TRUE(form);
    EXPECT_EQ(gPlan.PlanNo, "1021");
    EXPECT_EQ(form->txtPlanNumber->text(), "1021");
    EXPECT_EQ(form->SSTabMain->currentIndex(), 0);
    EXPECT_FALSE(form->txtNumberOfSpans->isEnabled());
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(StructureListWindow, PrintModePrintsAndCloseReturnsToLoadMode)
{
    Trigger("mnuPrintStructureData");
    QPointer<frmSelectVAZ> list = List();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->cmdPrint->isVisible());
    EXPECT_TRUE(list->cmdLoadPlan->isVisible()); // beneath "Print Structure", for Enter
    EXPECT_EQ(list->cmdPrint->geometry(), list->cmdLoadPlan->geometry());
    RenderToPng(list, "frmSelectVAZ-print");
    // setSelected does not emit itemClicked, so the signal is sent by hand once the row is
    // selected.
    list->lstPlans->item(0)->setSelected(true);
    emit list->lstPlans->itemClicked(list->lstPlans->item(0));
    const std::string first = list->lstPlans->item(0)->text().toStdString();
    EXPECT_EQ(list->txtPlanNumber->text().toStdString(), first);
    list->cmdPrint->click();
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].back(), (install.temp / "Structure.html").string());
    // Printing leaves the list open, unlike loading, which destroys it.
    EXPECT_TRUE(list->isVisible());
    KeepPage("Structure.html");

    list->cmdClose->click();
    ProcessDeletes();
    EXPECT_FALSE(list);
    Trigger("mnuUpdatePlanUpdateBridgeStructureData");
    list = List();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->cmdLoadPlan->isVisible());
    EXPECT_FALSE(list->cmdPrint->isVisible());

    // A number that is not listed.
    list->txtPlanNumber->setText("NOPE");
    // The answer is queued before the click because the message box comes up inside it.
    ui.Answer(vbOK);
    list->cmdLoadPlan->click();
    EXPECT_EQ(ui.MessageTexts().back(), kPlanNotFound);
    EXPECT_TRUE(list->isVisible());
}

TEST_F(StructureListWindow, TypingTurnsLettersIntoCapitals)
{
    Trigger("mnuPrintStructureData");
    frmSelectVAZ* list = List();
    ASSERT_TRUE(list);
    list->txtPlanNumber->setFocus();
    TypeText(list->txtPlanNumber, "12a");
    EXPECT_EQ(list->txtPlanNumber->text(), "12A");
    // Rewriting the text in capitals must leave the cursor behind the third character, or further
    // typing would go in at the wrong place.
    EXPECT_EQ(list->txtPlanNumber->cursorPosition(), 3);
}

class SearchWindow : public StructureListWindow {
protected:
    frmSearchDatabase* Search() const { return main->findChild<frmSearchDatabase*>("frmSearchDatabase"); }
};

TEST_F(SearchWindow, ModesDialogAndAPageOfResults)
{
    Trigger("mnuSearchDatabse");
    QPointer<frmSearchDatabase> form = Search();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->optSelectedCriteria->isChecked());
    EXPECT_FALSE(form->cmdDisplayLastReport->isEnabled());
    EXPECT_FALSE(form->chkRoadName->isChecked());
    EXPECT_TRUE(form->chkStructureName->isChecked());
    RenderToPng(form, "frmSearchDatabase-criteria");

    // No criteria: the box, nothing else.
    ui.Answer(vbOK);
    // The ticked chkStructureName does not count as a criterion by itself.
    form->cmdBeginSearch->click();
    EXPECT_EQ(ui.MessageTexts().back(), "You haven't selected any search criteria!");
    EXPECT_TRUE(launcher.launches.empty());

    // Name or road, on clicks.
    ui.Answer(vbOK);
    // Ticking the second of the two warns and then lets the later click win: the road name stays
    // ticked and the structure name is cleared.
    form->chkRoadName->click();
    EXPECT_EQ(ui.MessageTexts().back(), "WARNING! Only Structure Name OR Road Name is allowed - not both!");
    EXPECT_TRUE(form->chkRoadName->isChecked());
    EXPECT_FALSE(form->chkStructureName->isChecked());

    // Searching all structures locks the criteria and clears the road name ticked above. The next
    // choice, standalone structures, ticks the span length by itself, and going back to selected
    // criteria unlocks the boxes.
    form->optAllStructures->click();
    EXPECT_FALSE(form->chkPSCgirders->isEnabled());
    EXPECT_FALSE(form->cmdOtherCriteria->isEnabled());
    EXPECT_FALSE(form->chkRoadName->isChecked());
    EXPECT_FALSE(form->chkSpanLength->isChecked());
    RenderToPng(form, "frmSearchDatabase-all");
    form->optStandaloneStrucs->click();
    EXPECT_TRUE(form->chkSpanLength->isChecked());
    form->optSelectedCriteria->click();
    EXPECT_TRUE(form->chkPSCgirders->isEnabled());

    // The dialog: placed beside the form's left and top, its label on OK.
    form->cmdOtherCriteria->click();
    frmSearchOtherCriteria* dialog = frmSearchOtherCriteria::Loaded();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    const QRect frame = form->frameGeometry();
    // The offsets are fractions of the frame, title bar included, cut to whole pixels: a frame 501
    // wide and 405 high gives 200 to the right and 89 down.
    EXPECT_EQ(dialog->pos(), QPoint(frame.left() + static_cast<int>(0.4 * frame.width()),
                                    frame.top() + static_cast<int>(0.22 * frame.height())));
    RenderToPng(dialog, "frmSearchOtherCriteria");
    dialog->chkSecondCapacitySet->setChecked(true);
    dialog->cmdOK->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(form->lblOtherSearchCriteria->text(), "OTHER CRITERIA: 2nd Capacity Set Defined ");

    // The search: a page, its launch, and "Display last report" enabled.
    form->chkPSCgirders->setChecked(true);
    form->cmdBeginSearch->click();
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].back(), (install.temp / "SearchResults.html").string());
    EXPECT_TRUE(form->cmdDisplayLastReport->isEnabled());
    const std::string page = test::TempInstall::Read(install.temp / "SearchResults.html");
    EXPECT_NE(page.find("<h3> PSC Structures + 2nd Capacity Set </h3>"), std::string::npos);
    KeepPage("SearchResults.html");
    EXPECT_EQ(ui.Shown().size(), 2u); // the two boxes above, nothing from the search

    // Closed by its close box, the form leaves the dialog, whose ticks reach the next form.
    form->close();
    ProcessDeletes();
    EXPECT_FALSE(form);
    ASSERT_TRUE(frmSearchOtherCriteria::Loaded());
    Trigger("mnuSearchDatabse");
    form = Search();
    ASSERT_TRUE(form);
    // This text is built as the form opens and differs from the one written on OK: two spaces
    // after the colon and no "Defined".
    EXPECT_EQ(form->lblOtherSearchCriteria->text(), "OTHER CRITERIA:  2nd Capacity Set ");
    form->cmdCancel->click();
    ProcessDeletes();
    EXPECT_FALSE(form);
    // Cancel unloads the dialog together with the form, where the close box left it loaded.
    EXPECT_FALSE(main->IsLoaded("frmSearchOtherCriteria"));
}

TEST_F(SearchWindow, AnUnreadableFileStopsTheSearch)
{
    // Removed after the program has started, so the failure comes up in the search itself.
    std::filesystem::remove(install.database / "KVL2.txt");
    Trigger("mnuSearchDatabse");
    frmSearchDatabase* form = Search();
    ASSERT_TRUE(form);
    // With the choice the form opens with, the search would end at the box about missing criteria.
    form->optStandaloneStrucs->click();
    ui.Answer(vbOK);
    form->cmdBeginSearch->click();
    ASSERT_FALSE(ui.MessageTexts().empty());
    EXPECT_NE(ui.MessageTexts().back().find("KVL2.txt"), std::string::npos);
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_FALSE(form->cmdDisplayLastReport->isEnabled());
    EXPECT_FALSE(std::filesystem::exists(install.temp / "SearchResults.html"));
}

} // namespace
} // namespace orvex
