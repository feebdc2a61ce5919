// The saved-application list, its prompt and block delete, and the Kavari vehicle list
// and its prompt, offscreen over a small database with scripted boxes; each window is
// rendered to PNG when ORVEX_SCREENSHOTS names a folder.
#include "app/forms/frmDeleteBlockKVArecs.h"
#include "app/forms/frmKVAExists.h"
#include "app/forms/frmKVVExists.h"
#include "app/forms/frmSelectKVAppn.h"
#include "app/forms/frmSelectKVVeh.h"
#include "app/forms/library_forms.h"
#include "forms/on_screen.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/render_png.h"
#include "store/database_fixture.h"
#include "store/helpers.h"
#include "store/saved_applications.h"
#include "store/working_copy.h"
#include "support/writer_processes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidgetSelectionRange>

#include <gtest/gtest.h>

namespace orvex {
namespace {

using Text = std::vector<std::string>;

// Fixture behind all the tests below, directly or through VehicleFormsTest. A test starts with
// KV101, KV102 and KV103 saved, a fresh LibraryForms and no boxes recorded, so counts and orders
// in the tests can be read against those three records.
class LibraryFormsTest : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        // The base goes first because the lines below use the install folder, the database paths
        // and the scripted boxes.
        DatabaseTest::SetUp();
        forms = std::make_unique<LibraryForms>();
        RegisterJobEntryForm(&jobForm);
        RegisterFileMessageWindow(&messageWindow);
        std::filesystem::create_directories(install.database / "Application");
        WriteSampleNetwork();
        // KV105 is larger than the three numbers saved below, and those saves must not lower it:
        // the overwrite prompt is later expected to show KV105 as the largest number.
        WriteLines(Db("lastapplication.dat"), {"KV105"});
        // Three applications saved through the store.
        const std::pair<const char*, const char*> saved[] = {
            {"KV101", "5/3/23"}, {"KV102", "1/1/2024"}, {"KV103", "12/11/2022"}};
        // The dates are given in mixed styles and out of order. They come back in one form, 5/3/23
        // as 05/03/2023, and the file keeps the order of the saves rather than that of the dates.
        for (const auto& [kv, date] : saved) {
            SetSampleJob(kv);
            gJobID.JobIDDate = date;
            gJobID.JobIDComments.clear(); // one line a record
            ui.Answer(vbOK);
            EXPECT_TRUE(SaveApplication());
        }
        // Drops the boxes the three saves showed, so that a test which counts messages sees only
        // its own.
        ui.Clear();
    }
    void TearDown() override
    {
        // The windows go before the base takes its set-up down. A window closed with a deferred
        // delete is destroyed only when that event is delivered, and no event loop runs here, so
        // the next line delivers it by hand.
        forms.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DatabaseTest::TearDown();
    }
    // Reads the stored cell text from row 1 on, as row 0 holds the titles. Text shown in another
    // format is read with DisplayText instead.
    static Text Column(FlexGrid* grid, int col)
    {
        Text texts;
        for (int r = 1; r < grid->Rows(); ++r) texts.push_back(grid->TextMatrix(r, col));
        return texts;
    }
    // Both ends are included and the range spans every column, so SelectBlock(grid, 1, 2) selects
    // two whole rows. Block selection must be switched on in the grid beforehand.
    static void SelectBlock(FlexGrid* grid, int first, int last)
    {
        grid->SetRow(first);
        grid->setRangeSelected(QTableWidgetSelectionRange(first, 0, last, grid->Cols() - 1), true);
    }
    // Gives the numbers in file order, which shows where a save or an undo put its record. Each
    // line must open with a quoted number: for "KV101" the closing quote is at index 6, so five
    // characters are taken from index 1. A comment of several lines would break this, which is why
    // the tests clear the comments before saving.
    Text SavedNumbers() const
    {
        Text kvs;
        for (const std::string& line : Lines(App("kva1.txt"))) kvs.push_back(line.substr(1, line.find('"', 1) - 1));
        return kvs;
    }
    // The window belongs to the form library, not to the caller. The pointer must not be used once
    // the list has closed; after that Window() gives null.
    frmSelectKVAppn* OpenApplications()
    {
        SavedApplicationList().Show();
        return forms->applications.Window();
    }

    // Gives the tests access to the open windows. TearDown resets it by hand, since leaving it to
    // the destructor would close the windows after the base has been taken down.
    std::unique_ptr<LibraryForms> forms;
};

TEST_F(LibraryFormsTest, TheApplicationListLoadsLatestFirstAndSortsOnItsTitles)
{
    frmSelectKVAppn* list = OpenApplications();
    ASSERT_TRUE(list);
    EXPECT_TRUE(SavedApplicationList().Visible());
    EXPECT_EQ(list->windowTitle().toStdString(), "Select a KV Application from the Database:   (Total of 3 records)");
    FlexGrid* grid = list->itGridKVApps;
    // The order follows the dates as days, not as text: 1 January 2024, 5 March 2023, 12 November
    // 2022. A descending text sort would put 12/11/2022 first.
    EXPECT_EQ(Column(grid, 0), (Text{"KV102", "KV101", "KV103"}));
    EXPECT_EQ(Column(grid, 1), (Text{"01/01/2024", "05/03/2023", "12/11/2022"}));
    EXPECT_EQ(Column(grid, 6), (Text{"   24", "   24", "   24"}));
    EXPECT_FALSE(list->cmdUndoDelete->isVisible());
    // The list opens latest first, so the first click on the date title turns it to oldest first
    // and the second click turns it back.
    grid->ClickTitle(1);
    EXPECT_EQ(Column(grid, 0), (Text{"KV103", "KV101", "KV102"}));
    grid->ClickTitle(1);
    EXPECT_EQ(Column(grid, 0), (Text{"KV102", "KV101", "KV103"}));
    RenderToPng(list, "frmSelectKVAppn");

    // A second opening only shows the list: a row deleted outside it stays on screen.
    DeleteApplicationRecords("KV101~");
    SavedApplicationList().Show();
    EXPECT_EQ(forms->applications.Window(), list);
    // Three records and the title row: the row for KV101 is still there although its record has
    // gone.
    EXPECT_EQ(grid->Rows(), 4);
}

// Goes through one session of the list: a refused delete, a single delete, a block delete, then
// one undo that must bring back all three records from both deletes.
TEST_F(LibraryFormsTest, DeletesOfOneRowAndOfABlockAreUndoneTogether)
{
    frmSelectKVAppn* list = OpenApplications();
    FlexGrid* grid = list->itGridKVApps;
    // The user widens the vehicle descriptions and narrows the route descriptions.
    grid->SetColWidth(4, grid->ColWidth(4) + 60);
    grid->SetColWidth(2, grid->ColWidth(2) - 40);
    // Lets the grid finish its layout, so that the widths measured next are the settled ones. The
    // same is done before they are compared at the end.
    QCoreApplication::processEvents();
    // Measures what Qt really gives each column rather than the widths that were asked for, so a
    // column squeezed or stretched by a refill would show up.
    const auto widths = [grid] {
        std::vector<int> shown;
        for (int c = 0; c < grid->Cols(); ++c) shown.push_back(grid->columnWidth(c));
        return shown;
    };
    const std::vector<int> opened = widths();
    ui.Answer(vbNo);
    // Row 2 is KV101, since the rows stand as KV102, KV101, KV103. The row stays current after the
    // answer No, and the second delete below relies on that.
    grid->SetRow(2);
    list->cmdDelete_Click();
    EXPECT_EQ(SavedNumbers().size(), 3u);
    EXPECT_TRUE(list->cmdUndoDelete->isHidden());
    EXPECT_EQ(ui.Shown().back().title, "Datbase Modification Warning");

    ui.Answer(vbYes);
    list->cmdDelete_Click(); // KV101
    EXPECT_EQ(SavedNumbers(), (Text{"KV102", "KV103"}));
    EXPECT_EQ(Column(grid, 0), (Text{"KV102", "KV103"}));
    EXPECT_EQ(list->windowTitle().toStdString(), "Select a KV Application from the Database:   (Total of 2 records)");
    EXPECT_FALSE(list->cmdUndoDelete->isHidden());
    // The copy that Undo depends on is made as part of the first confirmed delete.
    EXPECT_TRUE(std::filesystem::exists(Temp("KVA1-Backup.txt")));

    // Block selection, as the Edit menu's command switches it on.
    grid->SetBlockSelection(true);
    SelectBlock(grid, 1, 2);
    ui.Answer(vbYes);
    list->cmdDelete_Click();
    EXPECT_EQ(SavedNumbers(), Text{});
    EXPECT_EQ(grid->Rows(), 1);
    EXPECT_EQ(list->windowTitle().toStdString(), "Select a KV Application from the Database:   (Total of 0 records)");

    // With no row left, Delete and Read only beep.
    list->cmdDelete_Click();
    list->cmdLoadApplication_Click();

    ui.Answer(vbYes);
    list->cmdUndoDelete_Click();
    EXPECT_EQ(ui.Shown().back().text, "Are you sure you want to restore the previous KVA database?");
    // The file was empty before the undo, so the three records return in the order they were first
    // saved, not in the order they were deleted.
    EXPECT_EQ(SavedNumbers(), (Text{"KV101", "KV102", "KV103"}));
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_TRUE(list->cmdUndoDelete->isHidden());
    // The backup counts as used up once it has been restored, in step with the button being hidden
    // again.
    EXPECT_FALSE(list->BackupTaken());
    // The rows come back into the columns as they were.
    QCoreApplication::processEvents();
    EXPECT_EQ(widths(), opened);
}

// Two copies of the program on one database folder, each with its list open; their
// temporary-files folders apart or one. Undo brings back exactly what this list deleted:
// not the other copy's deletes, and not over an application saved again since.
class UndoBesideAnotherCopy : public LibraryFormsTest, public testing::WithParamInterface<bool> {};

TEST_P(UndoBesideAnotherCopy, BringsBackOnlyThisListsDeletes)
{
    // With a shared folder the other copy's backup lands in the same place as this list's own, and
    // the undo must still not confuse the two. With separate folders only the database is common.
    const bool sharedTemp = GetParam();
    {
        frmSelectKVAppn* list = OpenApplications();
        FlexGrid* grid = list->itGridKVApps;
        // Looks the row up by number because rows move up after a delete: KV103 starts in row 3
        // but is in row 2 once KV101 has gone. The 1 added skips the title row. The number must be
        // in the list, or the row set would lie past the last one.
        const auto deleteRow = [&](const std::string& kv) {
            const Text rows = Column(grid, 0);
            grid->SetRow(static_cast<int>(std::find(rows.begin(), rows.end(), kv) - rows.begin()) + 1);
            ui.Answer(vbYes);
            list->cmdDelete_Click();
        };
        deleteRow("KV101");
        deleteRow("KV103");
        ASSERT_EQ(SavedNumbers(), Text{"KV102"});

        // The other copy deletes KV102 in its own list (its backup first, as a list takes
        // one) and saves a new KV103.
        const std::string otherTemp = (install.root / "OtherTemp").string();
        // The callback runs in a process of its own, so the globals it sets, such as gJobID and
        // gDefaults, do not change the ones here. What it did comes back as the lines pushed into
        // its report.
        const auto reports = test::RunInProcesses(1, [&](int, Text& report, test::DefaultAnswers&) {
            // The other copy's windows are not this process's.
            RegisterSavedApplicationList(nullptr);
            RegisterKVAExistsPrompt(nullptr);
            if (!sharedTemp) {
                std::filesystem::create_directories(otherTemp);
                gDefaults.TempDir = otherTemp;
            }
            // At this moment the database holds KV102 alone, so this backup differs from the one
            // this list took when all three were saved.
            report.push_back(BackupApplicationFiles(1) ? "backed up" : "no backup");
            report.push_back(DeleteApplicationRecords("KV102~") ? "deleted KV102" : "KV102 not deleted");
            SetSampleJob("KV103");
            // A date unlike the first KV103's 12/11/2022 makes the two records differ, so the
            // comparison of the whole line below can tell which of them survived.
            gJobID.JobIDDate = "2/2/2025";
            gJobID.JobIDComments.clear(); // one line a record
            report.push_back(SaveApplication() ? "saved KV103" : "KV103 not saved");
        });
        ASSERT_EQ(reports[0], (Text{"backed up", "deleted KV102", "saved KV103"}));
        ASSERT_EQ(SavedNumbers(), Text{"KV103"});
        const std::string theirKV103 = Lines(App("kva1.txt")).at(0);

        // Two boxes are expected: the question whether to restore, then the note that names KV103.
        ui.Answer(vbYes);
        ui.Answer(vbOK);
        list->cmdUndoDelete_Click();
        EXPECT_EQ(SavedNumbers(), (Text{"KV103", "KV101"})) << "KV102 stays deleted; KV101 comes back";
        EXPECT_EQ(Lines(App("kva1.txt")).at(0), theirKV103) << "the KV103 saved since is kept as it is";
        // An application is spread over several files, and the undo has to treat them alike. In
        // each, the KV103 saved since stays first and KV101 is added after it.
        for (const char* file : {"kvr1.txt", "kvv2.txt", "kvoa.txt"}) {
            Text kvs;
            for (const std::string& line : Lines(App(file))) kvs.push_back(line.substr(1, line.find('"', 1) - 1));
            EXPECT_EQ(kvs, (Text{"KV103", "KV101"})) << file;
        }
        EXPECT_EQ(ui.Shown().back().text, "NOTE!  These KV Applications were saved again after they were deleted "
                                          "here, and have been kept as they are now:\r\nKV103");
        EXPECT_EQ(Column(grid, 0), (Text{"KV103", "KV101"}));
        EXPECT_TRUE(list->cmdUndoDelete->isHidden());
        // KV101 reads back whole as it was saved.
        gJobID.KVNumber = "KV101";
        EXPECT_TRUE(LoadApplication());
        EXPECT_EQ(gJobID.JobIDDate, "05/03/2023");
    }
}

// Runs the test once with a shared folder and once with separate ones, and ends the test names in
// Shared or Apart instead of an index.
INSTANTIATE_TEST_SUITE_P(TemporaryFolders, UndoBesideAnotherCopy, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Shared" : "Apart"; });

TEST_F(LibraryFormsTest, ABackupThatFailsRefusesTheDelete)
{
    frmSelectKVAppn* list = OpenApplications();
    // Without a temporary folder the backup cannot be made, which is the failure wanted here.
    gDefaults.TempDir.clear();
    // Yes confirms the delete and OK closes the warning. The refusal therefore comes after the
    // user has agreed, not before the question.
    ui.Answer(vbYes).Answer(vbOK);
    list->cmdDelete_Click();
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // message begins and leaves its ending free.
    EXPECT_EQ(ui.MessageTexts().back().rfind("WARNING! The saved applications could not be backed up", 0), 0u);
    EXPECT_EQ(SavedNumbers().size(), 3u);
    EXPECT_EQ(list->itGridKVApps->Rows(), 4);
}

TEST_F(LibraryFormsTest, ReadLoadsTheSelectedApplicationAndClosesTheList)
{
    // These two files stand for leftovers of an earlier job. Reading another application must
    // clear them away, while the working copy of the new one is written to the same folder.
    test::TempInstall::Write(Temp("PN1.ENV"), "x");
    test::TempInstall::Write(Temp("Route.html"), "x");
    frmSelectKVAppn* list = OpenApplications();
    list->itGridKVApps->SetRow(3); // KV103
    list->cmdLoadApplication_Click();
    // Delivers the deferred delete of the closed list. The checks that the window is gone and that
    // the progress bar is back depend on it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // "Please wait - loading data..." shows without a progress bar, which is back for the
    // next message once the window has gone.
    const Text& message = messageWindow.calls;
    // Guards the slices below: with fewer than two calls the iterators would run outside the
    // vector, and with fewer than four the opening and closing pairs would overlap.
    ASSERT_GE(message.size(), 4u);
    EXPECT_EQ(Text(message.begin(), message.begin() + 2), (Text{"Bar hidden", "Show"}));
    EXPECT_EQ(Text(message.end() - 2, message.end()), (Text{"Bar shown", "Hide"}));
    EXPECT_FALSE(forms->applications.Window());
    EXPECT_EQ(gJobID.KVNumber, "KV103");
    EXPECT_EQ(gRouteHeader.RouteNumber, "NA");
    EXPECT_TRUE(gShowPlanNumbers);
    EXPECT_EQ(jobForm.buttons.back(), (std::pair<std::string, bool>{"txtRouteNumber", false}));
    EXPECT_EQ(jobForm.calls.back(), "SSTabMain_DblClick");
    EXPECT_FALSE(std::filesystem::exists(Temp("PN1.ENV")));
    EXPECT_FALSE(std::filesystem::exists(Temp("Route.html")));
    EXPECT_TRUE(std::filesystem::exists(Temp("kva1.txt"))); // the working copy
}

// Another program deletes the application selected in the list before "Read the KV
// Application" is pressed: a box names it, and the job held stays as it was, its working
// copy byte for byte, whether it was read before or is a new one; never an empty job or
// the held one under the deleted number. A read of a number still saved (the control)
// fills the job.
TEST_F(LibraryFormsTest, AReadOfAnApplicationAnotherProgramDeletedKeepsTheJobHeld)
{
    // One starting state of the job: a name for the failure trace and the action that produces it.
    struct Case {
        const char* held;
        std::function<void()> hold;
    };
    const Case cases[] = {
        {"an application read before",
         [] {
             gJobID.KVNumber = "KV101";
             ASSERT_TRUE(LoadApplication());
         }},
        {"a new application", [] { ClearApplicationData(); }},
    };
    // Finds the row by number, so it holds whatever the order of the list. A failed ASSERT inside
    // a lambda leaves the lambda only, and the test itself carries on.
    const auto select = [](frmSelectKVAppn* list, const std::string& kv) {
        const Text rows = Column(list->itGridKVApps, 0);
        const auto row = std::find(rows.begin(), rows.end(), kv);
        ASSERT_NE(row, rows.end()) << kv;
        list->itGridKVApps->SetRow(static_cast<int>(row - rows.begin()) + 1);
    };
    // The delete is done from another process, so the open list is not told of it and still offers
    // the row.
    const auto deleteElsewhere = [](const std::string& kv) {
        const auto reports = test::RunInProcesses(1, [&](int, Text& report, test::DefaultAnswers&) {
            RegisterSavedApplicationList(nullptr);
            report.push_back(DeleteApplicationRecords(kv + "~") ? "deleted" : "not deleted");
        });
        ASSERT_EQ(reports[0], Text{"deleted"});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        c.hold();
        // Writes the held job to the temporary folder first, so that there is a working copy to
        // compare byte for byte after the refused read.
        ASSERT_TRUE(SaveJobToTempFiles());
        const Job held = CurrentJob();
        std::map<std::string, std::string> copy;
        // Not every application file need exist for a given job, so only those present are kept.
        // The check after the loop makes sure that at least one was, or the later comparison would
        // pass without comparing anything.
        for (const auto& file : kApplicationFiles)
            if (std::filesystem::exists(Temp(file.name))) copy[file.name] = Bytes(Temp(file.name));
        ASSERT_FALSE(copy.empty());

        frmSelectKVAppn* list = OpenApplications();
        select(list, "KV103");
        deleteElsewhere("KV103");
        ui.Answer(vbOK);
        list->cmdLoadApplication_Click();
        ASSERT_EQ(ui.MessageTexts().size(), 1u);
        EXPECT_EQ(ui.MessageTexts().front(), "The application KV103 is no longer in the database: another user has "
                                             "deleted it since the list was read.\r\nIt has not been loaded, and the "
                                             "job held is kept as it was.");
        EXPECT_TRUE(CurrentJob() == held) << gJobID.KVNumber << " " << gJobID.CompanyName;
        for (const auto& [name, bytes] : copy) EXPECT_EQ(Bytes(Temp(name)), bytes) << name;
        EXPECT_TRUE(forms->applications.Window()) << "the list stays open for another choice";
        // Clears the refusal, so the control read below can be checked for showing no box at all.
        ui.Clear();

        // The control: a number still saved is read into the job.
        select(list, "KV102");
        list->cmdLoadApplication_Click();
        // Lets the closed list be destroyed before the next case. An open list is only shown
        // again, not reloaded, so the next case needs a new window to see KV103 saved again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ui.Shown().empty());
        EXPECT_EQ(gJobID.KVNumber, "KV102");
        EXPECT_EQ(gJobID.CompanyName, "Corrin Heavy Haulage");

        // KV103 is saved again for the next case.
        SetSampleJob("KV103");
        gJobID.JobIDDate = "12/11/2022";
        gJobID.JobIDComments.clear();
        ui.Answer(vbOK);
        ASSERT_TRUE(SaveApplication());
        ui.Clear();
    }
}

// The overwrite prompt's number is free when Continue is pressed, and another program saves
// under it a moment later: the save is refused, and the job keeps its number.
TEST_F(LibraryFormsTest, APromptSaveRefusedForAnotherProgramsSaveKeepsTheJobsNumber)
{
    SetSampleJob("KV101");
    gJobID.JobIDComments.clear();
    gJobID.CompanyName = "Second engineer's job";
    // The state to return to. The refused save has to give back the whole job, not just its
    // number.
    const Job before = CurrentJob();
    KVAExistsPrompt().Show();
    frmKVAExists* prompt = forms->applicationExists.Window();
    ASSERT_TRUE(prompt);
    prompt->Text1->setText("KV200");
    // The other program saves KV200 once the prompt has found it free.
    int reads = 0;
    const std::filesystem::path identities = App("kva1.txt");
    // The read hook is used here as a timer, not to cause a fault. It counts reads of kva1.txt
    // alone, and at the second one the other process saves KV200, which falls between the prompt's
    // check that the number is free and the save itself.
    SetReadFault([&](const std::filesystem::path& file) {
        if (file == identities && ++reads == 2) {
            const auto reports = test::RunInProcesses(1, [&](int, Text& report, test::DefaultAnswers&) {
                RegisterKVAExistsPrompt(nullptr);
                // The hook is in force in the other process too. It is taken off there so that the
                // reads made by this save do not run it again.
                SetReadFault(nullptr);
                SetSampleJob("KV200");
                gJobID.JobIDComments.clear();
                report.push_back(SaveApplication() ? "saved" : "not saved");
            });
            EXPECT_EQ(reports[0], Text{"saved"});
        }
        // False lets each read go ahead as usual.
        return false;
    });
    ui.Answer(vbOK);
    prompt->cmdContinue_Click();
    SetReadFault(nullptr);
    // With fewer than two reads the other program would never have saved, and the checks below
    // would say nothing about a collision. If the number of reads before the save changes, the
    // moment chosen above has to be looked at again.
    ASSERT_GE(reads, 2);
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts().front().find("The application KV200 has just been saved by another user."),
              std::string::npos)
        << ui.MessageTexts().front();
    EXPECT_TRUE(CurrentJob() == before) << gJobID.KVNumber << " " << gCurrentKVV.Number;
    EXPECT_EQ(SavedNumbers(), (Text{"KV101", "KV102", "KV103", "KV200"}));
    // The record under KV200 must be the other program's, so this job's company name may not
    // appear in it.
    EXPECT_EQ(Lines(App("kva1.txt")).back().find("Second engineer"), std::string::npos);
}

TEST_F(LibraryFormsTest, TheBlockDeleteDialogRefusesChoosesAndRebuildsTheList)
{
    frmSelectKVAppn* list = OpenApplications();
    list->cmdDeleteBlock_Click();
    // The dialog is a child of the list window, which is how the test reaches it.
    auto* dialog = list->findChild<frmDeleteBlockKVArecs*>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->optDeleteByDate->isChecked());
    EXPECT_FALSE(dialog->txtFromKVAnumb->isEnabled());
    RenderToPng(dialog, "frmDeleteBlockKVArecs");

    ui.Answer(vbOK);
    dialog->cmdDeleteRecords_Click();
    EXPECT_EQ(ui.MessageTexts().back(), "ERROR! A date is required in both fields!");

    // Both dates are valid, day first, but the latest saved application is from 2024, so nothing
    // falls in the range.
    dialog->txtFromDate->setText("1/1/2025");
    dialog->txtToDate->setText("31/12/2025");
    ui.Answer(vbYes).Answer(vbOK);
    dialog->cmdDeleteRecords_Click();
    EXPECT_EQ(ui.MessageTexts().back(), "NOTE:  No KV Applications were found in the specified range!");
    EXPECT_FALSE(list->cmdUndoDelete->isHidden());

    dialog->optDeleteByNumber->click();
    EXPECT_TRUE(dialog->txtFromKVAnumb->isEnabled());
    EXPECT_FALSE(dialog->txtFromDate->isEnabled());
    // The limits are typed without the KV prefix and both are included: 101 to 102 takes KV101 and
    // KV102 and leaves KV103.
    dialog->txtFromKVAnumb->setText("101");
    dialog->txtToKVAnumb->setText("102");
    ui.Answer(vbYes).Answer(vbOK);
    dialog->cmdDeleteRecords_Click();
    EXPECT_EQ(ui.MessageTexts().back(), "NOTE:  A total of  2 KV Applications were deleted");
    EXPECT_EQ(SavedNumbers(), (Text{"KV103"}));
    EXPECT_EQ(Column(list->itGridKVApps, 0), (Text{"KV103"}));
    EXPECT_EQ(list->windowTitle().toStdString(), "Modified KV Application Database:   (Total of 1 records)");
    EXPECT_FALSE(list->cmdUndoDelete->isHidden());

    ui.Answer(vbYes);
    list->cmdUndoDelete_Click();
    // KV103 never left the file, so it keeps its place and the two restored records are added
    // behind it. An undo brings back the records but not their old order.
    EXPECT_EQ(SavedNumbers(), (Text{"KV103", "KV101", "KV102"}));
}

TEST_F(LibraryFormsTest, ABlockDeleteThatCannotWriteChangesNothingAndStaysOpen)
{
    frmSelectKVAppn* list = OpenApplications();
    list->cmdDeleteBlock_Click();
    auto* dialog = list->findChild<frmDeleteBlockKVArecs*>();
    // The range covers all three saved dates, so a delete that went through would empty the
    // database.
    dialog->txtFromDate->setText("1/1/2023");
    dialog->txtToDate->setText("31/12/2024");
    const auto before = Snapshot();
    // Fails the write of one file out of the set. The snapshot comparison below then proves that
    // no other file was left changed.
    SetWriteFault([](const std::filesystem::path& p) { return p.filename() == "kvr2.txt"; });
    ui.Answer(vbYes).Answer(vbOK);
    dialog->cmdDeleteRecords_Click();
    EXPECT_NE(ui.MessageTexts().back().find("kvr2.txt"), std::string::npos) << ui.MessageTexts().back();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(list->itGridKVApps->Rows(), 4);
}

// The prompt opens with the keyboard in its number box, where (a) asks for a new number, and
// Tab and Shift+Tab go round the box and the two buttons only: the largest number saved is
// shown, never a stop of its own that the keyboard would vanish into.
TEST_F(LibraryFormsTest, ThePromptsKeysGoToItsNumberBoxAndButtons)
{
    SetSampleJob("kv101");
    KVAExistsPrompt().Show();
    frmKVAExists* prompt = forms->applicationExists.Window();
    ASSERT_TRUE(prompt);
    prompt->activateWindow();
    // A widget has the keyboard focus only while its window is active, and activation may arrive
    // later, so the test waits for both before it looks.
    test::SettleUntil([&] { return QApplication::activeWindow() == prompt && QApplication::focusWidget(); });
    EXPECT_EQ(QApplication::focusWidget(), prompt->Text1);
    // Three Tabs go once round and back to the number box, then three Shift+Tabs do the same the
    // other way, so the wrap at both ends is covered.
    const struct {
        Qt::Key key;
        QWidget* to;
    } steps[] = {{Qt::Key_Tab, prompt->cmdContinue},     {Qt::Key_Tab, prompt->cmdCancel},
                 {Qt::Key_Tab, prompt->Text1},           {Qt::Key_Backtab, prompt->cmdCancel},
                 {Qt::Key_Backtab, prompt->cmdContinue}, {Qt::Key_Backtab, prompt->Text1}};
    for (const auto& step : steps) {
        QWidget* from = QApplication::focusWidget();
        ASSERT_TRUE(from);
        const Qt::KeyboardModifiers shift = step.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
        // The key is sent straight to the widget that has the focus and handled before the call
        // returns, so the new focus can be checked at once. Qt reports Shift+Tab as Backtab with
        // the Shift modifier, and the event copies that.
        QKeyEvent press(QEvent::KeyPress, step.key, shift, "\t");
        QApplication::sendEvent(from, &press);
        EXPECT_EQ(QApplication::focusWidget(), step.to)
            << from->objectName().toStdString() << " -> " << QApplication::focusWidget()->objectName().toStdString();
    }
    prompt->cmdCancel->click();
}

TEST_F(LibraryFormsTest, ThePromptOverwritesSavesUnderAFreeNumberOrMovesToATakenOne)
{
    // The job's number is in lower case while the saved one is KV101. The prompt shows it as
    // typed, and numbers are matched without regard to case.
    SetSampleJob("kv101");
    gJobID.JobIDComments.clear();
    gJobID.CompanyName = "Overwritten";
    KVAExistsPrompt().Show();
    frmKVAExists* prompt = forms->applicationExists.Window();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->txtLargestAppNumber->text().toStdString(), "KV105");
    EXPECT_EQ(prompt->Text1->text().toStdString(), "kv101");
    RenderToPng(prompt, "frmKVAExists");

    // A number that is taken: the prompt stays, now for that number.
    prompt->Text1->setText("KV102");
    // The first Continue on a taken number saves nothing and leaves the job's own number alone. It
    // takes a second Continue on that same number to overwrite it.
    prompt->cmdContinue_Click();
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(gJobID.KVNumber, "kv101");
    // An empty box is refused.
    ui.Answer(vbOK);
    prompt->Text1->setText(" ");
    prompt->cmdContinue_Click();
    EXPECT_EQ(ui.MessageTexts().back(), kNoKVNumberMessage);
    // The same number again: KV102 is overwritten.
    prompt->Text1->setText("kv102");
    ui.Answer(vbOK);
    prompt->cmdContinue_Click();
    EXPECT_EQ(ui.MessageTexts().back(), "Application has been saved");
    EXPECT_FALSE(KVAExistsPrompt().OverwriteKVapp);
    // An overwrite removes the old record and adds the new one at the end, spelt as typed: KV101,
    // KV102, KV103 becomes KV101, KV103, kv102.
    EXPECT_EQ(SavedNumbers(), (Text{"KV101", "KV103", "kv102"}));

    // A free number saves a second application and keeps the first.
    KVAExistsPrompt().Show();
    // The earlier prompt closed with its save, so the window has to be fetched again.
    prompt = forms->applicationExists.Window();
    prompt->Text1->setText("KV200");
    ui.Answer(vbOK);
    prompt->cmdContinue_Click();
    EXPECT_EQ(SavedNumbers(), (Text{"KV101", "KV103", "kv102", "KV200"}));
    // 200 is above the 105 written at set-up, so this save does move the largest number on.
    EXPECT_EQ(Lines(Db("lastapplication.dat")), (Text{"KV200"}));

    // Cancel saves nothing.
    const auto before = Snapshot();
    KVAExistsPrompt().Show();
    forms->applicationExists.Window()->cmdCancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Snapshot(), before);
    KVAExistsPrompt().WaitUntilAnswered(); // returns at once
}

// ---- The Kavari vehicle library --------------------------------------------------------

// A load-ratio panel that awaits a second vehicle while `awaits` is set.
class RecordingPanel : public LoadRatioPanelHooks {
public:
    // Set by a test to play a panel waiting for a vehicle, and cleared by the list when it closes,
    // so one request covers one opening of the list.
    bool awaits = false;
    std::vector<KVVehicle> taken;
    bool AwaitsSecondVehicle() override { return awaits; }
    void TakeSecondVehicle(const KVVehicle& picked) override { taken.push_back(picked); }
    void SecondVehicleListClosed() override { awaits = false; }
};

class RecordingMenus : public MainWindowHooks {
public:
    Text enabled;
    void SetMenuEnabled(const std::string& name, bool on) override
    {
        // Menus switched off are not recorded, so the list holds just those switched on, in order.
        if (on) enabled.push_back(name);
    }
};

// Adds a library of five vehicles in three files, and a recording panel and main window. The
// numbers cover a plain one, one with a letter behind, one with a letter in front and one of seven
// digits, because each is sorted or padded differently.
class VehicleFormsTest : public LibraryFormsTest {
protected:
    void SetUp() override
    {
        LibraryFormsTest::SetUp();
        // The first line holds titles and is not a vehicle. KVV1.txt feeds the list on screen,
        // while the vehicle's own data is in the two files written below under the same numbers.
        WriteLines(Db("KVV1.txt"), {"\"Veh No\",\"Axles\",\"Mass\",\"Name\"", "\"5\",\"3\",\"36\",\"Five\"",
                                    "\"12\",\"1\",\"9.25\",\"Twelve\"", "\"123a\",\"2\",\"20\",\"Suffix\"",
                                    "\"A7\",\"1\",\"9\",\"Letter\"", "\"1234567\",\"2\",\"18\",\"Long\""});
        Text data, axles;
        for (const char* n : {"5", "12", "123a", "A7", "1234567"}) {
            data.push_back(std::string("\"") + n + "\",\"Name " + n + "\",\"1\",\"9\",\"88.2\",\"0\",\"4\",\"2.5\"");
            axles.push_back(std::string("\"") + n + "\",\"1\",\"9\",\"0\",\"2.5\",\"9\"");
        }
        WriteLines(Db("KVV2.txt"), data);
        WriteLines(Db("KVV3.txt"), axles);
        RegisterLoadRatioPanel(&panel);
        RegisterMainWindow(&menus);
    }
    void TearDown() override
    {
        // The panel and the menus are members of this fixture, so the registrations must end
        // before it is destroyed. Doing it before the base closes the windows also keeps a closing
        // list from calling them.
        RegisterLoadRatioPanel(nullptr);
        RegisterMainWindow(nullptr);
        LibraryFormsTest::TearDown();
    }
    frmSelectKVVeh* OpenVehicles()
    {
        VehicleLibraryList().Show();
        return forms->vehicles.Window();
    }
    // Reads the vehicle data file, not the list file, so a test can see whether a change to the
    // list also reached the data. It has no title line, so every line counts as a vehicle.
    Text LibraryNumbers() const
    {
        Text numbers;
        for (const std::string& line : Lines(Db("KVV2.txt"))) numbers.push_back(line.substr(1, line.find('"', 1) - 1));
        return numbers;
    }
    RecordingPanel panel;
    RecordingMenus menus;
};

TEST_F(VehicleFormsTest, TheListLoadsByAxlesAndTogglesTheNumberOrder)
{
    frmSelectKVVeh* list = OpenVehicles();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle().toStdString(), "Kavari Vehicle Database:   (Total of 5 records)");
    FlexGrid* grid = list->itGridKVVehicles;
    // Sorted by axles, 1, 1, 2, 2, 3. Vehicles with equal axles keep their order in the file,
    // which is why 123a comes before 1234567.
    EXPECT_EQ(Column(grid, 0), (Text{"12", "A7", "123a", "1234567", "5"}));
    EXPECT_EQ(grid->DisplayText(1, 2), "9.3"); // "0.0"
    list->cmdSortNumerically_Click();
    // The sort is by text, so the leading digits are padded to five: 5 becomes 00005 and 123a
    // becomes 00123a. 1234567 is already longer and A7 starts with a letter, so both stay as they
    // are.
    EXPECT_EQ(Column(grid, 0), (Text{"00005", "00012", "00123a", "1234567", "A7"}));
    EXPECT_EQ(list->cmdSortNumerically->text().toStdString(), "Sort Vehs Alphabetically");
    RenderToPng(list, "frmSelectKVVeh");
    list->cmdSortNumerically_Click();
    // The second press takes the padding off again and sorts the plain text, where 12 comes before
    // 5 and 1234567 before 123a.
    EXPECT_EQ(Column(grid, 0), (Text{"12", "1234567", "123a", "5", "A7"}));
    EXPECT_EQ(list->cmdSortNumerically->text().toStdString(), "Sort Vehs in Num Order");
    grid->ClickTitle(3);
    EXPECT_EQ(Column(grid, 3), (Text{"Five", "Letter", "Long", "Suffix", "Twelve"}));
    grid->ClickTitle(3);
    EXPECT_EQ(Column(grid, 3), (Text{"Twelve", "Suffix", "Long", "Letter", "Five"}));
}

TEST_F(VehicleFormsTest, ADamagedLineOfTheListIsNamedAtItsLineInOneBox)
{
    WriteLines(Db("KVV1.txt"), {"\"Veh No\",\"Axles\",\"Mass\",\"Name\"", "\"5\",\"3\",\"36\",\"Five\"",
                                "\"MC702\",\"7\",\"84\"", "\"12\",\"1\",\"9.25\",\"Twelve\"",
                                "\"123a\",\"2\",\"20\",\"Suffix\"", "\"A7\",\"1\",\"9\",\"Letter\""});
    ui.Answer(vbOK);
    frmSelectKVVeh* list = OpenVehicles();
    ASSERT_TRUE(list);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, "Error in reading database file KVV1.txt (Kavari vehicle list)\r\nThe file may be "
                                  "corrupted.\r\nLine 3: the record is damaged: it holds 3 of its 4 fields.\r\n\r\n"
                                  "Warning!  The KV Vehicle file KVV1.TXT may not exist or is corrupted");
    // Nothing half read is shown.
    EXPECT_EQ(list->itGridKVVehicles->Rows(), 1);
    // No total is shown, since no number of records could be relied on.
    EXPECT_EQ(list->windowTitle().toStdString(), "Kavari Vehicle Database");
}

TEST_F(VehicleFormsTest, OKTakesThePaddedRowsVehicleIntoTheJob)
{
    frmSelectKVVeh* list = OpenVehicles();
    list->cmdSortNumerically_Click();
    // The cell shows 00123a but the library knows the vehicle as 123a, so OK has to look it up by
    // its stored number.
    list->itGridKVVehicles->SetRow(3); // 00123a
    list->cmdOK_Click();
    EXPECT_EQ(gCurrentKVV.Number, "123a");
    EXPECT_EQ(gCurrentKVV.Name, "Name 123a");
    EXPECT_EQ(gJobID.KVVDescription, "Name 123a");
    // Not asked for by the load-ratio panel: the panel is given nothing.
    EXPECT_TRUE(panel.taken.empty());
    EXPECT_EQ(menus.enabled, (Text{"mnuPrintKVVData", "mnuEditVehicleData", "mnuPrintVehicleData"}));
    EXPECT_EQ(jobForm.calls.back(), "UpdateDisplay");
    EXPECT_FALSE(VehicleLibraryList().Visible());

    // Preview reads into the preview record and opens the preview.
    list = OpenVehicles();
    // A reopened list is back in axle order, so row 1 below is vehicle 12 and not 00005.
    int previews = 0;
    SetVehiclePreviewOpener([&] { ++previews; });
    list->itGridKVVehicles->SetRow(1);
    list->cmdPreview_Click();
    // The opener holds a reference to the local counter and must not outlive this test.
    SetVehiclePreviewOpener(nullptr);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(gPreviewKVV.Number, "12");
    EXPECT_EQ(gCurrentKVV.Number, "123a");
    EXPECT_TRUE(VehicleLibraryList().Visible());

    // Opened for the load-ratio panel's second vehicle: OK hands the pick to the panel, and
    // the job keeps its vehicle, unchanged and not refreshed.
    const KVVehicle job = gCurrentKVV;
    const size_t calls = jobForm.calls.size();
    // Set while the list is already open: who receives the vehicle is settled when OK is pressed,
    // not when the list is opened.
    panel.awaits = true;
    list->itGridKVVehicles->SetRow(1);
    list->cmdOK_Click();
    ASSERT_EQ(panel.taken.size(), 1u);
    EXPECT_EQ(panel.taken[0].Number, "12");
    EXPECT_EQ(panel.taken[0].Name, "Name 12");
    EXPECT_EQ(gCurrentKVV, job);
    EXPECT_EQ(gJobID.KVVDescription, "Name 123a");
    EXPECT_EQ(jobForm.calls.size(), calls);
    EXPECT_FALSE(VehicleLibraryList().Visible());
}

TEST_F(VehicleFormsTest, DeleteRemovesABlockByTheNumbersAsStored)
{
    // A vehicle stored with leading zeros goes by its own number.
    WriteLines(Db("KVV1.txt"),
               {"\"Veh No\",\"Axles\",\"Mass\",\"Name\"", "\"005\",\"1\",\"9\",\"Zeros\"",
                "\"5\",\"3\",\"36\",\"Five\"", "\"12\",\"1\",\"9\",\"Twelve\"", "\"A7\",\"3\",\"9\",\"Letter\""});
    frmSelectKVVeh* list = OpenVehicles();
    FlexGrid* grid = list->itGridKVVehicles;
    ASSERT_EQ(Column(grid, 0), (Text{"005", "12", "5", "A7"}));
    grid->SetBlockSelection(true);
    // Rows 1 and 2 are 005 and 12. Vehicle 5 has the same numeric value as 005 and must not be
    // taken with it.
    SelectBlock(grid, 1, 2);
    ui.Answer(vbYes);
    list->cmdDelete_Click();
    EXPECT_EQ(Column(grid, 0), (Text{"5", "A7"}));
    EXPECT_EQ(list->windowTitle().toStdString(), "Kavari Vehicle Database:   (Total of 2 records)");
    // The data file held no 005, so only 12 leaves it. Vehicle 5 is still there, which shows that
    // the numbers were compared as text and not as values.
    EXPECT_EQ(LibraryNumbers(), (Text{"5", "123a", "A7", "1234567"}));
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(VehicleFormsTest, ThePromptOverwritesSavesFreeNumbersAndAsksForTakenOnes)
{
    // The number is a7 where the library has A7, so the later overwrite depends on matching
    // without regard to case.
    gCurrentKVV = {"New", "a7", 2.5, 4, 1, 30, 294, 0, {0, 30}, {0, 0}, {0, 2.5}, {0, 30}};
    auto prompt = std::make_unique<frmKVVExists>();
    EXPECT_EQ(prompt->windowTitle().toStdString(), "KV Vehicle Number:  a7");
    RenderToPng(prompt.get(), "frmKVVExists");

    // Taken: No keeps the prompt; an empty box only beeps.
    prompt->txtNewKVnumb->setText("12");
    ui.Answer(vbNo);
    prompt->cmdContinue_Click();
    EXPECT_EQ(ui.MessageTexts().back(), "This vehicle also exists!  Do you want to overwrite it?");
    prompt->txtNewKVnumb->setText("");
    prompt->cmdContinue_Click();
    EXPECT_EQ(LibraryNumbers(), (Text{"5", "12", "123a", "A7", "1234567"}));

    // The same number in another case overwrites.
    prompt->txtNewKVnumb->setText("A7");
    ui.Answer(vbOK);
    prompt->cmdContinue_Click();
    EXPECT_EQ(ui.MessageTexts().back(), "Vehicle has been saved.  Click OK to continue.");
    EXPECT_EQ(LibraryNumbers(), (Text{"5", "12", "123a", "1234567", "A7"}));
    // The list line is built from the vehicle record and takes the number as typed in the box, A7
    // rather than a7.
    EXPECT_EQ(Lines(Db("KVV1.txt")).back(), "\"A7\",\"1\",\"30\",\"New\"");

    // A free number adds the vehicle and keeps the old one.
    prompt = std::make_unique<frmKVVExists>();
    prompt->txtNewKVnumb->setText("99");
    ui.Answer(vbOK);
    prompt->cmdContinue_Click();
    // The job follows the number it was saved under, so the next prompt starts from 99.
    EXPECT_EQ(gCurrentKVV.Number, "99");
    EXPECT_EQ(LibraryNumbers(), (Text{"5", "12", "123a", "1234567", "A7", "99"}));

    // Taken, Yes: that vehicle is overwritten.
    prompt = std::make_unique<frmKVVExists>();
    prompt->txtNewKVnumb->setText("5");
    // Yes answers the question about overwriting and OK the message that it was saved.
    ui.Answer(vbYes).Answer(vbOK);
    prompt->cmdContinue_Click();
    // As with applications, the overwritten vehicle loses its place and goes to the end of the
    // file.
    EXPECT_EQ(LibraryNumbers(), (Text{"12", "123a", "1234567", "A7", "99", "5"}));
    EXPECT_EQ(gCurrentKVV.Number, "5");

    // A write that fails saves nothing and says nothing of a save.
    prompt = std::make_unique<frmKVVExists>();
    const auto before = Snapshot();
    // Fails one of the three library files. A save must change all of them or none, or the list
    // and the data would no longer agree.
    SetWriteFault([](const std::filesystem::path& p) { return p.filename() == "KVV3.txt"; });
    ui.Answer(vbOK);
    prompt->cmdContinue_Click();
    SetWriteFault(nullptr);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_NE(ui.MessageTexts().back(), "Vehicle has been saved.  Click OK to continue.");
    EXPECT_EQ(gCurrentKVV.Number, "5");
}

} // namespace
} // namespace orvex
