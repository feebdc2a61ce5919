/*
 * Drives the small dialogs through their own buttons and text boxes and checks what they leave
 * behind: the text files in a temporary install and the global settings. A dialog run through its
 * Show function holds the caller until it closes, so the tests first queue in the scripted UI what
 * may open and in WhenOpen what to do inside, and only then call Show. Others build a form
 * directly, call Form_Load and click without a modal loop. Names, rights and the resolution code
 * pass between dialogs and tests in globals, so the fixtures reset these before and after each
 * test.
 */
#include "app/forms/startup_fixture.h"

#include "app/forms/frmAbout.h"
#include "app/forms/frmAccessPrivileges.h"
#include "app/forms/frmAddUserName.h"
#include "app/forms/frmDisclaimer.h"
#include "app/forms/frmSetScreenResolution.h"
#include "app/startup.h"
#include "platform/atomic_file.h"
#include "platform/qt/render_png.h"
#include "support/when_open.h"
#include "store/job.h"
#include "store/security.h"
#include "store/settings.h"
#include "support/test_scope.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTimer>

namespace orvex {
namespace {

using test::TempInstall;

using test::WhenOpen;

// Delivers the key straight to the widget and returns once it has been handled, so the window need
// not have the keyboard focus. Qt passes a key that the widget ignores on to its parent, so Return
// sent to a text box can still reach the dialog around it.
void PressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Reads from the top row down, so a comparison with the result checks the order of the names as
// well as the names.
std::vector<std::string> ListNames(const QListWidget* list)
{
    std::vector<std::string> names;
    for (int row = 0; row < list->count(); ++row) names.push_back(list->item(row)->text().toStdString());
    return names;
}

// A program folder with a security file, its administrator this run's.
class AccessPrivileges : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first, as it would undo the globals set below.
        test::ResetStoreGlobals();
        TempInstall::Write(File(), kFile);
        gAdminUserName = "chief"; // as the start-up read it
        // With these rights a save goes through; the test of a refused save takes the
        // administrator's right away again.
        gIsAdministrator = gEditPrivilege = true;
    }
    void TearDown() override
    {
        // The fault hook outlives the test that set it. Clearing it here also covers a test that
        // an ASSERT ended early, which would otherwise leave later tests unable to write.
        SetWriteFault(nullptr);
        test::ResetStoreGlobals();
    }
    std::filesystem::path File() const { return install.program / "Authorised-Users.txt"; }
    std::string FileText() const { return TempInstall::Read(File()); }

    // Line 2 differs from the start-up's name: the box shows the start-up's.
    static constexpr const char* kFile = "ADMINISTRATOR\r\nformer\r\nEDIT PRIVILEGES\r\n  ann\r\n\r\n   \r\nbob\r\n";
    // Google Test builds a new fixture object for each test, so a file changed in one test is not
    // seen by the next.
    TempInstall install;
    ScriptedUi ui;
};

// The first three lines hold the two headings and the administrator. Of the four lines after them,
// "  ann" loses its spaces, the empty line and the line of blanks are dropped, and "bob" stays,
// which gives two names.
TEST_F(AccessPrivileges, LoadShowsTheRunsAdministratorAndTheEditorsFromLineFour)
{
    frmAccessPrivileges form;
    ASSERT_TRUE(form.Form_Load());
    EXPECT_EQ(form.windowTitle(), "ORVEX Access Authorisation Form");
    EXPECT_EQ(form.txtAdministratorName->text(), "chief");
    EXPECT_EQ(ListNames(form.lstEditUserNames), (std::vector<std::string>{"ann", "bob"}));
    EXPECT_EQ(form.cmdOKbutton->text(), "Save && Exit"); // shows one ampersand
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(AccessPrivileges, AScriptedSessionAddsDeletesRenamesAndSaves)
{
    // The script is used up in order: the access dialog really opens, the first add-a-name dialog
    // is answered by the function below, and the next three really open. Five entries match one
    // Show call and four clicks on Add, and Pending() at the end shows that none was left over.
    ui.OpenDialog("frmAccessPrivileges");
    ui.Dialog("frmAddUserName", [] {
        // The dialog hands its name back in this global along with vbOK, so setting both is enough
        // to stand for a user who typed "carol".
        gNewUserName = "carol";
        return int(vbOK);
    });
    ui.OpenDialog("frmAddUserName").OpenDialog("frmAddUserName").OpenDialog("frmAddUserName");
    WhenOpen<frmAccessPrivileges>([this](frmAccessPrivileges* form) {
        form->cmdAddNewName->click(); // scripted: "carol"
        // OK on a typed name: trimmed.
        WhenOpen<frmAddUserName>([](frmAddUserName* add) {
            add->txtNewUserName->setText("  dave  ");
            add->cmdUserNameOK->click();
        });
        form->cmdAddNewName->click();
        // OK on blanks and Cancel on a typed name add nothing.
        WhenOpen<frmAddUserName>([](frmAddUserName* add) {
            add->txtNewUserName->setText("   ");
            add->cmdUserNameOK->click();
        });
        form->cmdAddNewName->click();
        // "dave" from the round before must not linger here, or it could be added a second time.
        EXPECT_EQ(gNewUserName, "");
        WhenOpen<frmAddUserName>([](frmAddUserName* add) {
            add->txtNewUserName->setText("eve");
            add->cmdUserNameCancel->click();
        });
        form->cmdAddNewName->click();
        EXPECT_EQ(gNewUserName, "");
        EXPECT_EQ(ListNames(form->lstEditUserNames), (std::vector<std::string>{"ann", "bob", "carol", "dave"}));

        // Delete with nothing selected does nothing; with bob selected removes only him,
        // and leaves nothing selected for a second click.
        form->cmdDeleteUsername->click();
        EXPECT_EQ(form->lstEditUserNames->count(), 4);
        // Rows count from 0, so row 1 is bob.
        form->lstEditUserNames->setCurrentRow(1);
        form->cmdDeleteUsername->click();
        EXPECT_EQ(ListNames(form->lstEditUserNames), (std::vector<std::string>{"ann", "carol", "dave"}));
        // A list widget can move its current row to a neighbour when the current item is removed.
        // Without a cleared selection the second click would delete somebody else.
        EXPECT_TRUE(form->lstEditUserNames->selectedItems().isEmpty());
        form->cmdDeleteUsername->click();
        EXPECT_EQ(form->lstEditUserNames->count(), 3);

        form->txtAdministratorName->setText("  boss ");
        // The global follows the text box as it is edited, trimmed and before any save; this is
        // why a cancelled dialog still changes it.
        EXPECT_EQ(gAdminUserName, "boss");
        form->cmdOKbutton->click();
    });
    ShowAccessPrivileges(nullptr);
    EXPECT_EQ(ui.Pending(), 0u);
    // The file is written anew from the dialog: "boss" replaces "former", ann's leading spaces and
    // the blank lines are gone, and the added names follow in list order.
    EXPECT_EQ(FileText(), "ADMINISTRATOR\r\nboss\r\nEDIT PRIVILEGES\r\nann\r\ncarol\r\ndave\r\n");
    // Rights count from the next start.
    EXPECT_TRUE(gIsAdministrator);
    EXPECT_TRUE(ui.MessageTexts().empty());
}

TEST_F(AccessPrivileges, CancelLeavesTheFileButTheTypedAdministratorHolds)
{
    struct Way {
        const char* name;
        std::function<void(frmAccessPrivileges*)> close;
    };
    const Way ways[] = {
        {"Cancel", [](frmAccessPrivileges* form) { form->cmdCancelButton->click(); }},
        {"window manager", [](frmAccessPrivileges* form) { form->close(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ui.OpenDialog("frmAccessPrivileges");
        // Set inside the dialog and checked after it has closed. It starts as false, so the test
        // also fails if the callback never ran.
        bool escapeIgnored = false;
        WhenOpen<frmAccessPrivileges>([&](frmAccessPrivileges* form) {
            form->txtAdministratorName->setText(" typed name ");
            // Gives the list a change that a save by mistake would put into the file.
            form->lstEditUserNames->addItem("zed");
            // Escape and Enter close nothing and save nothing.
            PressKey(form->txtAdministratorName, Qt::Key_Return);
            PressKey(form, Qt::Key_Escape);
            // One look after both keys is enough, since either of them closing the dialog would
            // leave it hidden.
            escapeIgnored = form->isVisible();
            way.close(form);
        });
        ShowAccessPrivileges(nullptr);
        EXPECT_TRUE(escapeIgnored);
        EXPECT_EQ(FileText(), kFile);
        EXPECT_EQ(gAdminUserName, "typed name");
    }
    // The record holds the two openings of the dialog, one for each way of closing, so there was
    // no message box among them.
    EXPECT_TRUE(ui.Shown().size() == 2u);
}

TEST_F(AccessPrivileges, DeletingTheOnlyNameAndSavingWritesThreeLines)
{
    // Replaces the set-up's file before the form reads it.
    TempInstall::Write(File(), "ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\nann\r\n");
    frmAccessPrivileges form;
    ASSERT_TRUE(form.Form_Load());
    form.lstEditUserNames->setCurrentRow(0);
    form.cmdDeleteUsername->click();
    EXPECT_EQ(form.lstEditUserNames->count(), 0);
    form.cmdDeleteUsername->click(); // on an empty list
    form.cmdOKbutton->click();
    EXPECT_EQ(form.result(), vbOK);
    // With no editors left the file ends after its third line, with no empty line in place of a
    // name.
    EXPECT_EQ(FileText(), "ADMINISTRATOR\r\nchief\r\nEDIT PRIVILEGES\r\n");
}

TEST_F(AccessPrivileges, ARefusedOrFailedSaveKeepsTheDialogAndTheFile)
{
    struct Case {
        const char* name;
        bool administrator;
        bool writeFails;
        std::string expectIn; // the box's title or text
    };
    const Case cases[] = {
        {"not the administrator", false, false, "WARNING! Unauthorised Edit Privileges"},
        {"write fault", true, true, "could not be saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the record afresh, so that the count of one box below belongs to this case alone.
        ui.Clear();
        gIsAdministrator = c.administrator;
        // The function answers true for whatever path it is given, so each write fails. The lambda
        // is wrapped in std::function because it and nullptr have no common type for the
        // conditional.
        SetWriteFault(c.writeFails ? std::function<bool(const std::filesystem::path&)>(
                                         [](const std::filesystem::path&) { return true; })
                                   : nullptr);
        frmAccessPrivileges form;
        ASSERT_TRUE(form.Form_Load());
        // The form must be on show first, or the later check that it stayed open could not
        // succeed.
        form.show();
        form.lstEditUserNames->addItem("mallory");
        // The answer is queued before the click because the message box opens and closes while the
        // click is being handled.
        ui.Answer(vbOK);
        form.cmdOKbutton->click();
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(ui.Shown().size(), 1u);
        EXPECT_NE((ui.Shown()[0].title + ui.Shown()[0].text).find(c.expectIn), std::string::npos);
        EXPECT_EQ(FileText(), kFile);
    }
}

TEST_F(AccessPrivileges, AnUnreadableFileIsNamedAndTheDialogDoesNotOpen)
{
    std::filesystem::remove(File());
    std::filesystem::create_directories(File()); // there, but not readable as a file
    // The opening is scripted although none should come, so a dialog that did open would be a real
    // window for the timer below to see.
    ui.OpenDialog("frmAccessPrivileges").Answer(vbOK);
    bool opened = false;
    // A timer of zero fires in the next event loop to run: the dialog's own if it opened,
    // otherwise processEvents below. Either way it looks at the right moment.
    QTimer::singleShot(0, test::TestScope(), [&] { opened = QApplication::activeModalWidget() != nullptr; });
    ShowAccessPrivileges(nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts()[0].find("Authorised-Users.txt"), std::string::npos);
}

// ---- The resolution dialog ----------------------------------------------------------

class ScreenResolution : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetStoreGlobals();
        // The folder that UserDefaults.txt is written to; the test of a failed save empties it.
        gSavedDefaults.TempDir = install.temp.string();
    }
    void TearDown() override { test::ResetStoreGlobals(); }
    std::string UserDefaults() const { return TempInstall::Read(install.temp / "UserDefaults.txt"); }
    TempInstall install;
    ScriptedUi ui;
};

// Codes 1 to 4 select their own option and come back unchanged. Others, here 0, 7 and -1, fall
// back to 800x600, so Continue turns them into 1.
TEST_F(ScreenResolution, TheStartCodeSelectsAnOptionAndContinueGivesItsCode)
{
    const struct {
        int16_t start;
        const char* shown;
        int16_t after;
    } cases[] = {{0, "optRes800x600", 1},   {1, "optRes800x600", 1}, {2, "optRes1024x768", 2}, {3, "optRes1280x960", 3},
                 {4, "optRes1280x1024", 4}, {7, "optRes800x600", 1}, {-1, "optRes800x600", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        gMapResolution = c.start;
        // Cleared in each round, since the round before left it true.
        gMapResolutionSet = false;
        ui.OpenDialog("frmSetScreenResolution");
        WhenOpen<frmSetScreenResolution>([&](frmSetScreenResolution* form) {
            EXPECT_EQ(form->optRes->checkedButton()->objectName(), c.shown);
            form->cmdContinue->click();
        });
        ShowSetScreenResolution(nullptr);
        EXPECT_EQ(gMapResolution, c.after);
        EXPECT_TRUE(gMapResolutionSet);
    }
    // Continue sets the code for this run only; the file is written by the Save button.
    EXPECT_FALSE(std::filesystem::exists(install.temp / "UserDefaults.txt"));
}

TEST_F(ScreenResolution, SaveThenCancelKeepsTheCodeButLeavesTheRunUnset)
{
    // Starting from 2 makes the 3 expected below proof of the click on 1280x960.
    gMapResolution = 2;
    // Two entries: the dialog itself, then the box that confirms the save.
    ui.OpenDialog("frmSetScreenResolution").Answer(vbOK);
    WhenOpen<frmSetScreenResolution>([](frmSetScreenResolution* form) {
        form->optRes1280x960->click();
        EXPECT_FALSE(form->optRes1024x768->isChecked()); // one at a time
        form->cmdSaveToDefaultsFile->click();
        EXPECT_TRUE(form->isVisible());
        form->cmdCancel->click();
    });
    ShowSetScreenResolution(nullptr);
    // Save had already stored 3, and Cancel does not bring the earlier 2 back; it only marks the
    // resolution as not set.
    EXPECT_EQ(gMapResolution, 3);
    EXPECT_FALSE(gMapResolutionSet);
    EXPECT_EQ(UserDefaults(), " ORVEX4 - User Default Values\r\n"
                              " Screen Resolution (1=800x600  2=1024x768  3=1280x960  4=1280x1024)\r\n"
                              " 3\r\n");
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0], "The selected screen resolution has been saved to the\r\n"
                                    "'UserDefaults.txt' file in the '..\\ORVEX4\\TempFiles' folder");
}

TEST_F(ScreenResolution, SaveWithoutATemporaryFolderIsNotConfirmed)
{
    gSavedDefaults.TempDir = "";
    // Set to true beforehand to show that a failed save leaves the flag as it was.
    gMapResolutionSet = true;
    frmSetScreenResolution form;
    form.Form_Load();
    form.optRes1280x1024->click();
    ui.Answer(vbOK); // the writer's error, and no confirmation after it
    form.cmdSaveToDefaultsFile->click();
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts()[0].find("could not be saved"), std::string::npos);
    // The choice is taken over even though the file was not written: 1280x1024 is code 4.
    EXPECT_EQ(gMapResolution, 4);
    EXPECT_TRUE(gMapResolutionSet);
}

TEST_F(ScreenResolution, EscapeAndEnterDoNothingAndAWindowCloseIsCancel)
{
    gMapResolution = 2;
    frmSetScreenResolution form;
    form.Form_Load();
    EXPECT_EQ(form.windowTitle(), "Select a screen resolution");
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    const std::vector<std::string> captions = {"   800 x   600  (this is the default value)", " 1024 x   768",
                                               " 1280 x   960", " 1280 x 1024"};
    // The group numbers its buttons from 0, one less than the codes: button 0 is 800x600, code 1.
    for (int option = 0; option < 4; ++option)
        EXPECT_EQ(form.optRes->button(option)->text().toStdString(), captions[static_cast<size_t>(option)]);
    // Qt makes push buttons in a dialog autoDefault unless told otherwise, and Enter would then
    // press one of them.
    for (QPushButton* button : form.findChildren<QPushButton*>()) EXPECT_FALSE(button->autoDefault());
    form.show();
    form.optRes1280x1024->click();
    PressKey(&form, Qt::Key_Escape);
    PressKey(form.optRes1280x1024, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    form.close();
    EXPECT_FALSE(form.isVisible());
    // Clicking an option alone does not touch the global. It changes on Continue or Save, so
    // closing leaves 2 and not 4.
    EXPECT_EQ(gMapResolution, 2);
    EXPECT_FALSE(gMapResolutionSet);
    EXPECT_TRUE(ui.Shown().empty());
}

// ---- About and disclaimer -----------------------------------------------------------

TEST(AboutBox, ShowsTitleAndVersionAndClosesOnEnterOrEscapeLeavingTheDisclaimer)
{
    // A fresh owner and box for each key, as either key destroys the box.
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        QWidget owner;
        // A QPointer turns null when its object is destroyed, which is how the checks below tell a
        // deleted window from a hidden one.
        QPointer<frmAbout> about = ShowAboutBox(&owner);
        ASSERT_TRUE(about);
        EXPECT_EQ(about->windowTitle(), "About ORVEX");
        EXPECT_EQ(about->lblTitle->text(), "ORVEX4  Orvex Analysis System");
        EXPECT_EQ(about->lblVersion->text().toStdString(), VersionText());
        EXPECT_TRUE(about->cmdOK->isDefault());
        EXPECT_EQ(ShowAboutBox(&owner), about.data()); // one at a time

        about->cmdDisclaimer->click();
        // The disclaimer is a child of the owner and not of the About box, so it can outlive the
        // box that opened it.
        QPointer<frmDisclaimer> disclaimer = owner.findChild<frmDisclaimer*>();
        ASSERT_TRUE(disclaimer);
        EXPECT_TRUE(disclaimer->isVisible());
        EXPECT_EQ(disclaimer->windowTitle(), "Warranty and Disclaimer");
        EXPECT_TRUE(disclaimer->RichTextBox1->isReadOnly());
        EXPECT_TRUE(disclaimer->RichTextBox1->toPlainText().startsWith("WARRANTY AND DISCLAIMER"));

        PressKey(about, key);
        // No event loop is running here to carry out a deferred delete, so it is delivered by hand
        // before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(about); // unloaded
        EXPECT_TRUE(disclaimer && disclaimer->isVisible());
        disclaimer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(disclaimer);
    }
}

// ---- The menu items -----------------------------------------------------------------

QAction* MenuItem(QWidget* window, const char* name)
{
    // Searches the window's children at every depth and gives null when no action has the name;
    // the callers use the result without a check.
    for (QAction* action : window->findChildren<QAction*>())
        if (action->objectName() == name) return action;
    return nullptr;
}

class SmallDialogMenus : public test::StartupFixture {};

TEST_F(SmallDialogMenus, TheThreeItemsOpenTheirWindows)
{
    // Makes the current user the administrator, without which the security item would be disabled
    // and its scripted dialog left pending.
    WriteSecurityFile(GetWindowsUserName(), "ann\r\n");
    StartProgram();
    // Drops what the start-up itself recorded.
    ui.Clear();
    ui.Dialog("frmSetScreenResolution", [] { return int(vbCancel); });
    ui.Dialog("frmAccessPrivileges", [] { return int(vbCancel); });
    MenuItem(main, "mnuSetScreenResolution")->trigger();
    MenuItem(main, "mnuSecuritySettings")->trigger();
    EXPECT_EQ(ui.Pending(), 0u);
    // The About box does not hold the caller, so it opens for real with no script and is then
    // looked up among the main window's children.
    MenuItem(main, "mnuAbout")->trigger();
    auto* about = main->findChild<frmAbout*>();
    ASSERT_TRUE(about);
    EXPECT_TRUE(about->isVisible());
    MenuItem(main, "mnuAbout")->trigger(); // brought to the front, not doubled
    EXPECT_EQ(main->findChildren<frmAbout*>().size(), 1);
}

TEST_F(SmallDialogMenus, SecuritySettingsIsOffForAnybodyButTheAdministrator)
{
    // The current user is listed as an editor here, which shows that edit rights alone do not
    // enable the item.
    WriteSecurityFile("someone else", GetWindowsUserName() + "\r\n");
    StartProgram();
    ui.Clear();
    QAction* item = MenuItem(main, "mnuSecuritySettings");
    EXPECT_FALSE(item->isEnabled());
    item->trigger(); // an unscripted dialog would end the test
    EXPECT_TRUE(ui.Shown().empty());
}

// ---- Pictures -----------------------------------------------------------------------

TEST_F(AccessPrivileges, FiveWindowsRenderForALook)
{
    frmAccessPrivileges access;
    ASSERT_TRUE(access.Form_Load());
    access.show();
    RenderToPng(&access, "frmAccessPrivileges");
    frmAddUserName add;
    add.Form_Load();
    add.txtNewUserName->setText("new.editor");
    add.show();
    RenderToPng(&add, "frmAddUserName");
    gMapResolution = 3;
    frmSetScreenResolution resolution;
    resolution.Form_Load();
    resolution.show();
    RenderToPng(&resolution, "frmSetScreenResolution");
    QWidget owner;
    // The box belongs to the owner, which deletes it at the end of the test; the three forms above
    // are locals.
    frmAbout* about = ShowAboutBox(&owner);
    RenderToPng(about, "frmAbout");
    about->cmdDisclaimer->click();
    frmDisclaimer* disclaimer = owner.findChild<frmDisclaimer*>();
    ASSERT_TRUE(disclaimer);
    RenderToPng(disclaimer, "frmDisclaimer");
    // The list names QWidget* because the five pointers have different types. A grab is null when
    // a window has no area to draw.
    for (QWidget* w : std::initializer_list<QWidget*>{&access, &add, &resolution, about, disclaimer})
        EXPECT_FALSE(w->grab().isNull());
}

} // namespace
} // namespace orvex
