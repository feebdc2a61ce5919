// The job entry form's handlers and commands on its controls, without a window: a demo
// database in a temporary installation, scripted boxes, and recorders for the main
// window's menus, the results window and the form's own window.
#include "analysis/analysis_hooks.h"
#include "analysis/analysis_log.h"
#include "app/job_entry_model.h"
#include "app/main_commands.h"
#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "results/results_window.h"
#include "results/section_results.h"
#include "results/summary_report.h"
#include "store/database_fixture.h"
#include "store/saved_applications.h"
#include "store/settings.h"
#include "store/working_copy.h"
#include "store/temp_folder_use.h"
#include "support/let_it_run.h"
#include "support/writer_processes.h"
#include "vehicles/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

namespace orvex {
namespace {

using Text = std::vector<std::string>;
namespace fs = std::filesystem;

class RecordingView : public JobEntryView {
public:
    int changed = 0, fullRoute = 0;
    int newApplicationAnswer = vbCancel;
    void ControlsChanged() override { ++changed; }
    void DispFullRoute() override { ++fullRoute; }
    int AskNewApplication() override { return newApplicationAnswer; }
};

class RecordingMenus : public MainWindowHooks {
public:
    std::map<std::string, bool> enabled;
    void SetMenuEnabled(const std::string& name, bool on) override { enabled[name] = on; }
};

class RecordingResults : public ResultsWindowHooks {
public:
    std::vector<std::string> calls;
    void LoadLogFile() override { calls.push_back("LoadLogFile"); }
    void Show() override { calls.push_back("Show"); }
    void SetTab(int tab) override { calls.push_back("SetTab " + std::to_string(tab)); }
    void DisplayResults() override { calls.push_back("DisplayResults"); }
};

class JobForm : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        const fs::path data = ORVEX_DATA;
        fs::copy(data / "Database", install.database,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const char* file : {"DLA-FREQ.DAT", "NT-FACT.DAT", "PHI-FACT.DAT", "Default Summary Report Headers.txt"})
            fs::copy_file(data / file, install.program / file);
        WriteSettings(true);
        RegisterMainWindow(&menus);
        RegisterResultsWindow(&results);
    }
    void TearDown() override
    {
        if (model.Loaded()) model.Unload();
        RegisterMainWindow(nullptr);
        RegisterResultsWindow(nullptr);
        DatabaseTest::TearDown();
    }

    // The demo settings with this installation's folders.
    void WriteSettings(bool mandatory, const std::string& workingStress = "140") const
    {
        std::string text;
        for (const std::string& line : Lines(fs::path(ORVEX_DATA) / "Defaults.txt")) {
            if (line.rfind("DataDirectory", 0) == 0) text += "DataDirectory=" + install.database.string();
            else if (line.rfind("TempDir", 0) == 0) text += "TempDir=" + install.temp.string();
            else if (line.rfind("Mandatory", 0) == 0)
                text += std::string("Mandatory=") + (mandatory ? "True" : "False");
            else if (line.rfind("workingoverstress", 0) == 0) text += "workingoverstress=" + workingStress;
            else text += line;
            text += "\r\n";
        }
        test::TempInstall::Write(install.program / "Defaults.txt", text);
    }

    // The main window's load: options defaulted, the form loaded while a new application
    // is pending, then a new application begun.
    void StartUp()
    {
        gNewApplicationPending = true;
        ReadDefaultsFile();
        gJobOptions.WSF = gDefaults.workingoverstress;
        gJobOptions.ForwardPass = true;
        gJobOptions.ApplyVehFactor = false;
        gJobOptions.ULF = gDefaults.UltimateLimitState;
        gJobID.JobIDDate = TodayDateText();
        model.Load(&view);
        BeginNewApplication();
        gNewApplicationPending = false;
    }

    const std::string& Box(const std::string& name) const { return model.Controls().Text(name); }

    // The demo application KV999 read into a program just started, its route's name given
    // as the route description, as a user has it before "Begin the analysis".
    void ReadTheDemoApplication()
    {
        WriteSettings(false);
        StartUp();
        gJobID.KVNumber = "KV999";
        ASSERT_TRUE(LoadApplication());
        model.SetText("txtKVRouteName", Box("txtRouteDescription"));
    }
    // `command` run with every box answered as by a user letting the run go on: the boxes
    // it showed.
    std::vector<std::string> LettingItRun(const std::function<void()>& command)
    {
        test::LetItRun answers;
        SetUiBackend(&answers);
        command();
        SetUiBackend(&ui);
        return answers.boxes;
    }

    JobEntryModel model;
    RecordingView view;
    RecordingMenus menus;
    RecordingResults results;
};

TEST_F(JobForm, StartUpShowsTheJobIdTabWithTheNextKVNumber)
{
    StartUp();
    const JobEntryControls& c = model.Controls();
    EXPECT_EQ(c.tab, kJobIdTab);
    EXPECT_EQ(Box("txtKVNumber"), "KV1001");
    EXPECT_EQ(Box("txtKVVNumber"), "KV1001");
    EXPECT_EQ(c.caption, "Application Data Entry:  KV1001");
    EXPECT_EQ(Box("txtTodayDate"), TodayDateText());
    EXPECT_EQ(Box("txtULF"), "1.5");
    EXPECT_EQ(Box("txtWSF"), "140");
    EXPECT_EQ(Box("txtDFNumbTyres"), "4");
    EXPECT_EQ(Box("lblWMFsmallerThanW1"), "");
    EXPECT_EQ(Box("lblWMFexceedsW1"), "WMF = 3/Wa  if axle width > 3");
    EXPECT_EQ(model.grdAxleLoadData.cells.size(), 1u);
    EXPECT_EQ(gCurrentKVV.NumberOfAxles, 0);
    EXPECT_TRUE(c.Visible("cmdChangeFactor"));
    EXPECT_FALSE(c.Enabled("txtVehicleFactor"));
    EXPECT_FALSE(c.Enabled("txtWSF"));
    EXPECT_TRUE(ui.Shown().empty()); // a pending new application is not checked for mandatory data
    EXPECT_GT(view.changed, 0);
}

TEST_F(JobForm, ADemoApplicationIsShownAndReadBackUnchangedTwice)
{
    StartUp();
    gJobID.KVNumber = "KV999";
    ASSERT_TRUE(LoadApplication());
    EXPECT_EQ(Box("txtKVNumber"), "KV999");
    EXPECT_EQ(Box("txtJobIDComments"),
              "Crane to the Tallow Creek wind farm site.\nTravel outside the morning and evening peaks.");
    EXPECT_EQ(model.grdAxleLoadData.cells.size(), static_cast<size_t>(gCurrentKVV.NumberOfAxles) + 1);
    const Job shown = CurrentJob();
    model.ReadFromDisplay();
    const Job once = CurrentJob();
    EXPECT_EQ(once.id, shown.id);
    EXPECT_EQ(once.route, shown.route);
    EXPECT_EQ(once.links, shown.links);
    EXPECT_EQ(once.options, shown.options);
    EXPECT_EQ(once.vehicle.AxleLoad, shown.vehicle.AxleLoad);
    EXPECT_EQ(once.vehicle.AxleSpacing, shown.vehicle.AxleSpacing);
    EXPECT_EQ(once.vehicle.AxleWidth, shown.vehicle.AxleWidth);
    model.UpdateDisplay();
    model.ReadFromDisplay();
    EXPECT_EQ(CurrentJob(), once);
    EXPECT_EQ(gJobID.JobIDComments,
              "Crane to the Tallow Creek wind farm site.\r\nTravel outside the morning and evening peaks.");
}

TEST_F(JobForm, TheMandatoryWarningComesOncePerFormAndJobIdOkChecksEveryTime)
{
    StartUp();
    model.SetText("txtKVNumber", "");
    ui.Answer(vbOK);
    model.SetTab(kVehicleTab);
    EXPECT_EQ(ui.MessageTexts(), (Text{"A KV number and Company Name must be specified!"}));
    EXPECT_EQ(model.Controls().tab, kJobIdTab);
    EXPECT_FALSE(model.mMandatoryDataOK);
    model.SetTab(kRouteTab);
    EXPECT_EQ(ui.MessageTexts().size(), 1u);
    model.SetTab(kJobIdTab);
    ui.Answer(vbOK).Answer(vbOK);
    model.cmdJobIDOk_Click();
    model.cmdJobIDOk_Click();
    EXPECT_EQ(ui.MessageTexts().size(), 3u);
    EXPECT_EQ(model.Controls().tab, kJobIdTab);

    // Both given: OK reads the Job ID tab and moves on to the Vehicle tab.
    model.SetText("txtKVNumber", " KV1001 ");
    model.SetText("txtCompanyName", "Corrin Heavy Haulage");
    model.cmdJobIDOk_Click();
    EXPECT_EQ(model.Controls().tab, kVehicleTab);
    EXPECT_EQ(gJobID.KVNumber, "KV1001");
    EXPECT_EQ(gJobID.CompanyName, "Corrin Heavy Haulage");
    EXPECT_EQ(Box("txtKVVNumber"), "KV1001 "); // the KV number's change copies it without leading blanks
    EXPECT_TRUE(fs::exists(Temp("kva1.txt")));
}

TEST_F(JobForm, StandardRouteModeEmptiesTheJobAtEveryTabChange)
{
    WriteSettings(false);
    StartUp();
    gJobID.KVNumber = "KV999";
    ASSERT_TRUE(LoadApplication());
    gStdRouteMode = true;
    fs::remove(Temp("kva1.txt"));
    model.SetTab(kRouteTab);
    EXPECT_EQ(gRouteHeader.NumLinks, 0);
    EXPECT_EQ(gCurrentKVV.NumberOfAxles, 0);
    EXPECT_EQ(gJobID.CompanyName, "");
    // The emptied boxes are read back after the job got its new number.
    EXPECT_EQ(gJobID.KVNumber, "");
    EXPECT_EQ(Box("txtKVNumber"), "");
    EXPECT_FALSE(model.Controls().Enabled("cmdSelectedStructures"));
    EXPECT_TRUE(model.Controls().Enabled("cmdSaveToDatabase"));
    EXPECT_FALSE(fs::exists(Temp("kva1.txt"))); // no working copy in this mode
    EXPECT_EQ(view.fullRoute, 1);
}

TEST_F(JobForm, RangeWarningsFollowEveryKeystroke)
{
    StartUp();
    const std::string factor = "WARNING! The Vehicle Reduction Factor lies outside the acceptable range of 0.8 - 1.  "
                               "Check that you have entered the correct value.";
    ui.Answer(vbOK).Answer(vbOK);
    for (const char* typed : {"", "0", "0.", "0.7", "0.75"}) model.SetText("txtVehicleFactor", typed);
    EXPECT_EQ(ui.MessageTexts(), (Text{factor, factor}));
    ui.Clear();
    for (const char* typed : {"1", "1.", "1.0"}) model.SetText("txtVehicleFactor", typed);
    ui.Answer(vbOK);
    model.SetText("txtVehicleFactor", "1.05");
    ui.Answer(vbOK);
    for (const char* typed : {"2", "21"}) model.SetText("txtDFNumbTyres", typed);
    EXPECT_EQ(ui.MessageTexts(), (Text{factor, "WARNING! Are you sure the maximum number of tyres is correct?"}));

    // A refresh that puts an out-of-range factor in the box warns as well.
    ui.Clear();
    gJobOptions.VehReductionFactor = 0.5;
    ui.Answer(vbOK);
    model.UpdateDisplay();
    EXPECT_EQ(ui.MessageTexts(), (Text{factor}));
}

TEST_F(JobForm, TheWorkingStressFactorDialogAcceptsUpTo140)
{
    StartUp();
    EXPECT_EQ(model.ChangeFactorText(), "140");
    ui.Answer(vbOK);
    EXPECT_FALSE(model.ChangeFactorOk("140.5"));
    EXPECT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(gJobOptions.WSF, 140);
    EXPECT_TRUE(model.ChangeFactorOk("120"));
    EXPECT_EQ(Box("txtWSF"), "120");
    EXPECT_TRUE(model.ChangeFactorOk("140"));
    EXPECT_EQ(gJobOptions.WSF, 140);
    // A factor that is not a number as a whole is refused: "14O" is no overload of 14 %.
    for (const char* typed : {"14O", "1x40", "140%"}) {
        ui.Answer(vbOK);
        EXPECT_FALSE(model.ChangeFactorOk(typed)) << typed;
        EXPECT_EQ(ui.MessageTexts().back(), "Warning! The factor \"" + std::string(typed) +
                                                "\" is not a number.  Enter the over-load percentage as a number "
                                                "(140 for example).");
        EXPECT_EQ(gJobOptions.WSF, 140) << typed;
        EXPECT_EQ(Box("txtWSF"), "140") << typed;
    }

    // The button shows only while the settings' factor is exactly 140.
    gSavedDefaults.workingoverstress = 150;
    model.UpdateDisplay();
    EXPECT_FALSE(model.Controls().Visible("cmdChangeFactor"));
}

TEST_F(JobForm, CheckBoxesAndDirectionButtons)
{
    StartUp();
    model.SetChecked("chkUseDefaultDFs", true);
    for (const char* name : {"txtDFAxleWidth", "txtDFNumbTyres", "lblDFaxleWidth", "lblDFnumbTyres"})
        EXPECT_FALSE(model.Controls().Enabled(name)) << name;
    model.SetChecked("chkApplyVehFactor", true);
    EXPECT_TRUE(gJobOptions.ApplyVehFactor);
    EXPECT_TRUE(model.Controls().Enabled("txtVehicleFactor"));

    gJobID.KVNumber = "KV1000";
    ASSERT_TRUE(LoadApplication());
    ASSERT_GT(gRouteHeader.NumLinks, 0);
    const std::string first = gRouteLinks[1].LinkNumber.substr(0, 3);
    const std::string last = gRouteLinks[gRouteHeader.NumLinks].LinkNumber.substr(3, 3);
    model.DirectionClicked(1);
    EXPECT_FALSE(gJobOptions.ForwardPass);
    EXPECT_EQ(gJobOptions.TravelDirection, 1);
    EXPECT_EQ(Box("lblDirection"), "From node " + last + " to node " + first);
    model.DirectionClicked(2);
    EXPECT_EQ(Box("lblDirection"), "");
    EXPECT_EQ(gJobOptions.TravelDirection, 2);
}

// A number box of the Analysis Options tab that holds a text that is not a number as a
// whole is named by Begin and by the save, which run and write nothing; the job keeps the
// value it had, where "1x5" once became an ultimate load factor of 1.
TEST_F(JobForm, ANumberBoxThatIsNotANumberIsNamedByBeginAndTheSave)
{
    WriteSettings(false);
    StartUp();
    gJobID.KVNumber = "KV1000";
    ASSERT_TRUE(LoadApplication());
    model.UpdateDisplay();
    const double ulf = gJobOptions.ULF;
    const std::string saved = ReadWholeFile(App("kva1.txt"));
    model.SetText("txtULF", "1x5");
    fs::remove(Temp("kva1.txt"));
    ui.Answer(vbOK);
    model.cmdAnalysePrintSolve_Click();
    const std::string named = "WARNING! The value \"1x5\" of \"Ultimate Load Factor\" on the Analysis Options tab is "
                              "not a number.";
    EXPECT_EQ(ui.MessageTexts(), (Text{named + "\r\nNothing has been analysed."}));
    EXPECT_FALSE(fs::exists(Temp("kva1.txt")));
    EXPECT_TRUE(results.calls.empty());
    EXPECT_EQ(gJobOptions.ULF, ulf);

    ui.Clear();
    ui.Answer(vbOK);
    model.cmdSaveApp_Click();
    EXPECT_EQ(ui.MessageTexts(), (Text{named + "\r\nThe application has not been saved."}));
    EXPECT_EQ(ReadWholeFile(App("kva1.txt")), saved);

    // A tab change reads the form: the job keeps its factor, never the box's leading digits.
    model.ReadFromDisplay();
    EXPECT_EQ(gJobOptions.ULF, ulf);
    model.SetText("txtULF", " 1.6 ");
    model.ReadFromDisplay();
    EXPECT_EQ(gJobOptions.ULF, 1.6);
}

// A number box of the Vehicle tab or a cell of the axle grid that holds a text that is not
// a number as a whole is named by Begin, the application save, the vehicle library's save
// and the tab's OK, which run and write nothing; the vehicle keeps its value, where "1.2.3"
// once became an axle load of 1.2. Numbers typed as ever are taken and run as ever.
TEST_F(JobForm, AVehicleBoxOrAxleCellThatIsNotANumberIsNamedByBeginAndTheSaves)
{
    struct Case {
        const char* box; // or the grid's cell at axle, column
        size_t axle, column;
        const char* text;
        std::string named;
    };
    const Case cases[] = {
        {nullptr, 2, 1, "1.2.3", "\"Axle Load\" of axle 2"},
        {nullptr, 3, 2, "1-2", "\"Axle Spacing\" of axle 3"},
        {nullptr, 4, 3, "12.5.1", "\"Axle Width\" of axle 4"},
        {"txtKVVOverallWidth", 0, 0, "12..5", "\"Overall Width\""},
        {"txtKVVNumberOfAxles", 0, 0, "1-2", "\"Number Of Axles\""},
    };
    const auto database = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(install.database))
            if (entry.is_regular_file()) files[entry.path().string()] = ReadWholeFile(entry.path());
        return files;
    };
    WriteSettings(false);
    StartUp();
    const auto load = [&] {
        gJobID.KVNumber = "KV999";
        ASSERT_TRUE(LoadApplication());
        model.SetText("txtKVRouteName", Box("txtRouteDescription"));
        model.SetTab(kVehicleTab);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        load();
        const KVVehicle before = gCurrentKVV;
        if (c.box) {
            model.SetText(c.box, c.text);
        } else {
            AxleGrid grid = model.grdAxleLoadData.cells;
            ASSERT_GT(grid.size(), c.axle);
            grid[c.axle][c.column] = c.text;
            model.SetAxleGrid(grid);
        }
        const auto stored = database();
        for (const char* file : {"kva1.txt", "kvv3.txt", "Log.dat"}) fs::remove(Temp(file));
        results.calls.clear();
        const std::string named = "WARNING! The value \"" + std::string(c.text) + "\" of " + c.named +
                                  " on the Vehicle tab is not a number.\r\n";
        const std::pair<void (JobEntryModel::*)(), const char*> commands[] = {
            {&JobEntryModel::cmdAnalysePrintSolve_Click, "Nothing has been analysed."},
            {&JobEntryModel::cmdSaveApp_Click, "The application has not been saved."},
            {&JobEntryModel::cmdKVVDataSaveToDB_Click, "The vehicle has not been saved."},
        };
        for (const auto& [command, outcome] : commands) {
            ui.Clear();
            ui.Answer(vbOK);
            (model.*command)();
            EXPECT_EQ(ui.MessageTexts(), (Text{named + outcome}));
        }
        for (const char* file : {"kva1.txt", "kvv3.txt", "Log.dat"}) EXPECT_FALSE(fs::exists(Temp(file))) << file;
        EXPECT_TRUE(results.calls.empty());
        EXPECT_EQ(database(), stored);

        ui.Clear();
        ui.Answer(vbOK);
        model.cmdVehicleOk_Click();
        EXPECT_EQ(ui.MessageTexts(), (Text{named + "The analysis will not begin until the vehicle is corrected."}));
        EXPECT_EQ(model.Controls().tab, kVehicleTab);
        // The read keeps the vehicle's values, never the text's leading digits.
        EXPECT_EQ(gCurrentKVV.AxleLoad, before.AxleLoad);
        EXPECT_EQ(gCurrentKVV.AxleSpacing, before.AxleSpacing);
        EXPECT_EQ(gCurrentKVV.AxleWidth, before.AxleWidth);
        EXPECT_EQ(gCurrentKVV.OverallWidth, before.OverallWidth);
    }

    // A count pasted as "1-2" is refused where it is left, not taken as 1.
    load();
    model.SetText("txtKVVNumberOfAxles", "1-2");
    ui.Clear();
    ui.Answer(vbOK);
    EXPECT_TRUE(model.txtKVVNumberOfAxles_LostFocus());
    EXPECT_EQ(ui.MessageTexts(), (Text{"The number of axles \"1-2\" is not a number.\r\nPlease enter another value."}));

    // The control: numbers typed as ever are read and run.
    load();
    AxleGrid grid = model.grdAxleLoadData.cells;
    grid[2][1] = " 12.5 ";
    grid[3][2] = "1.25";
    model.SetAxleGrid(grid);
    model.SetText("txtKVVOverallWidth", "2.5");
    for (const char* file : {"kva1.txt", "Log.dat"}) fs::remove(Temp(file));
    const std::vector<std::string> boxes = LettingItRun([&] { model.cmdAnalysePrintSolve_Click(); });
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_TRUE(fs::exists(Temp("Log.dat")));
    EXPECT_EQ(gCurrentKVV.AxleLoad.at(2), 12.5);
    EXPECT_EQ(gCurrentKVV.AxleSpacing.at(3), 1.25);
}

// Every save of the job (the closing question, File > New's question, the menu's, the
// toolbar's and the results window's save) names a box or axle cell that holds no number and
// writes nothing: the job stays unsaved and a closing that asked keeps the form open.
TEST_F(JobForm, EverySaveOfTheJobNamesABoxThatIsNotANumberAndWritesNothing)
{
    struct Case {
        const char* box; // or the axle grid's cell at axle 2, column 1
        const char* text;
        std::string named;
    };
    const Case cases[] = {
        {"txtULF", "1x5", "\"Ultimate Load Factor\" on the Analysis Options tab"},
        {"txtKVVOverallWidth", "12..5", "\"Overall Width\" on the Vehicle tab"},
        {nullptr, "1.2.3", "\"Axle Load\" of axle 2 on the Vehicle tab"},
    };
    WriteSettings(false);
    StartUp();
    const auto load = [&] {
        gJobID.KVNumber = "KV1000";
        ASSERT_TRUE(LoadApplication());
        model.UpdateDisplay();
        gApplicationSaved = false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        load();
        if (c.box) {
            model.SetText(c.box, c.text);
        } else {
            AxleGrid grid = model.grdAxleLoadData.cells;
            ASSERT_GT(grid.size(), 2u);
            grid[2][1] = c.text;
            model.SetAxleGrid(grid);
        }
        const std::string saved = ReadWholeFile(App("kva1.txt"));
        const std::string named = "WARNING! The value \"" + std::string(c.text) + "\" of " + c.named +
                                  " is not a number.\r\nThe application has not been saved.";
        // The menu's, the toolbar's and the results window's save.
        ui.Clear();
        ui.Answer(vbOK);
        EXPECT_FALSE(SaveApplication());
        EXPECT_EQ(ui.MessageTexts(), (Text{named}));
        // The closing question: Yes, then the box; the form is not closed.
        ui.Clear();
        ui.Answer(vbYes).Answer(vbOK);
        EXPECT_FALSE(model.QueryUnload());
        EXPECT_EQ(ui.MessageTexts(), (Text{"Do you wish to first save the KV Application data?", named}));
        // File > New: the job is neither saved nor cleared.
        ui.Clear();
        ui.Answer(vbYes).Answer(vbOK);
        EXPECT_FALSE(NewKVJobStart());
        EXPECT_EQ(ui.MessageTexts(), (Text{"Do you wish to first save the KV Application data?", named}));
        EXPECT_FALSE(gApplicationSaved);
        EXPECT_EQ(gJobID.KVNumber, "KV1000");
        EXPECT_EQ(ReadWholeFile(App("kva1.txt")), saved);
        EXPECT_EQ(c.box ? Box(c.box) : model.grdAxleLoadData.cells[2][1], c.text); // nothing typed is lost
    }

    // The control: numbers typed as ever are saved by the closing question.
    load();
    model.SetText("txtULF", " 1.6 ");
    model.SetText("txtKVNumber", "KV3000");
    model.ReadFromDisplay();
    ui.Clear();
    ui.Answer(vbYes).Answer(vbOK);
    EXPECT_TRUE(model.QueryUnload());
    EXPECT_EQ(ui.MessageTexts(),
              (Text{"Do you wish to first save the KV Application data?", "Application has been saved"}));
    EXPECT_TRUE(gApplicationSaved);
    EXPECT_NE(ReadWholeFile(App("kva1.txt")).find("\"KV3000\""), std::string::npos);
    EXPECT_EQ(gJobOptions.ULF, 1.6);
}

TEST_F(JobForm, BeginTheAnalysisAsksAboutTheRouteThenWritesTheCopyThenRefusesWithoutAxles)
{
    WriteSettings(false);
    StartUp();
    gJobID.KVNumber = "KV1000";
    ASSERT_TRUE(LoadApplication());
    model.SetText("txtRouteDescription", "Main Road");
    model.SetText("txtKVRouteName", " MAIN ROAD ");
    model.SetAxleGrid({AxleGridHeadings()});
    fs::remove(Temp("kva1.txt"));
    model.SetText("txtJobIDDate", "01/01/2001");
    // Case and outer blanks do not count: no question, and the copy is written once, with
    // today's date (the read's own write would only be overwritten at once).
    int copyWrites = 0;
    SetFileStepFault([&](FileStep step, const fs::path& file) {
        if (step == FileStep::Create && file == Temp("kva1.txt")) ++copyWrites;
        return false;
    });
    ui.Answer(vbOK);
    model.cmdAnalysePrintSolve_Click();
    SetFileStepFault(nullptr);
    EXPECT_EQ(ui.MessageTexts(), (Text{"WARNING! Essential route or vehicle data is either missing or incorrect."}));
    EXPECT_EQ(copyWrites, 1);
    ASSERT_TRUE(fs::exists(Temp("kva1.txt")));
    EXPECT_NE(ReadWholeFile(Temp("kva1.txt")).find(TodayDateText()), std::string::npos);
    EXPECT_TRUE(menus.enabled.empty() || !menus.enabled["mnuPrintLogFile"]);
    EXPECT_TRUE(results.calls.empty());

    // A different name asks first; Cancel ends it with nothing more written.
    ui.Clear();
    model.SetText("txtKVRouteName", "Main Rd");
    model.SetText("txtRouteDescription", "Main Road");
    gJobOptions.TravelDirection = 0;
    model.DirectionClicked(1);
    fs::remove(Temp("kva1.txt"));
    model.SetText("txtJobIDDate", "01/01/2001");
    ui.Answer(vbCancel);
    model.cmdAnalysePrintSolve_Click();
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].title, "Route Description Warning");
    EXPECT_EQ(ui.Shown()[0].style, vbYesNoCancel | vbExclamation);
    EXPECT_EQ(gJobID.JobIDDate, TodayDateText());
    EXPECT_FALSE(gJobOptions.ForwardPass);
    // The read wrote the working copy (the job has descriptions), with the form's date;
    // nothing after it did.
    ASSERT_TRUE(fs::exists(Temp("kva1.txt")));
    EXPECT_NE(ReadWholeFile(Temp("kva1.txt")).find("01/01/2001"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(Temp("kva1.txt")).find(TodayDateText()), std::string::npos);

    // No: the description takes the route name, on both tabs.
    ui.Clear();
    ui.Answer(vbNo).Answer(vbOK);
    model.cmdAnalysePrintSolve_Click();
    EXPECT_EQ(gJobID.RouteDescription, "Main Rd");
    EXPECT_EQ(Box("txtRouteDescription"), "Main Rd");
    EXPECT_EQ(model.mFullRouteName, "Main Rd");
    EXPECT_EQ(ui.MessageTexts().back(), "WARNING! Essential route or vehicle data is either missing or incorrect.");
}

TEST_F(JobForm, BeginTheAnalysisRunsTheJobAndHandsTheLogToTheResults)
{
    ASSERT_NO_FATAL_FAILURE(ReadTheDemoApplication());
    LettingItRun([&] { model.cmdAnalysePrintSolve_Click(); });
    EXPECT_TRUE(menus.enabled["mnuPrintLogFile"]);
    EXPECT_TRUE(menus.enabled["mnuSaveCurrentKVApplication"]);
    EXPECT_EQ(menus.enabled.size(), 24u);
    ASSERT_TRUE(fs::exists(Temp("Log.dat")));
    EXPECT_EQ(Lines(Temp("Log.dat")).at(0).rfind("LOG FILE ", 0), 0u);
    EXPECT_NE(std::find(results.calls.begin(), results.calls.end(), "LoadLogFile"), results.calls.end());
    EXPECT_EQ(gJobID.JobIDDate, TodayDateText());
}

// Every program started on the installation shares its temporary-files folder. While
// another program's run holds it (at one of its questions, say), each command of this one
// that would write, delete, read or report the run's files there is refused with words
// naming who runs, and changes nothing: the job, its route, its results and every file
// stay; the commands that only clear old run files go on and leave them. Once that run
// has ended, the same commands work again.
TEST_F(JobForm, WhileAnotherProgramsRunHoldsTheTemporaryFolderItsFilesAreLeftAlone)
{
    ASSERT_NO_FATAL_FAILURE(ReadTheDemoApplication());
    RecordingLauncher editor;
    LettingItRun([&] { model.cmdAnalysePrintSolve_Click(); });
    ASSERT_TRUE(JobHeldWithItsLog());
    WriteLines(Temp("PN8101.ENV"), {"x"});

    const fs::path folder = install.temp;
    auto other = std::make_unique<test::HolderProcess>(
        [folder] { return std::make_shared<FolderUse>(folder, "an analysis of KV1002"); });
    ASSERT_TRUE(other->holding);
    const std::string inUse = "The temporary-files folder " + LocalPath(gDefaults.TempDir).string() +
                              " is in use by another program on this installation: an analysis of KV1002 by " +
                              GetWindowsUserName() + " on host ";
    struct Command {
        const char* name;
        std::function<void()> run;
        std::string told;
    };
    const std::vector<Command> commands = {
        {"Begin the analysis", [&] { model.cmdAnalysePrintSolve_Click(); }, kNothingAnalysed},
        {"Load the last application", [&] { model.cmdLoadLastAppn_Click(); },
         "The last application has not been loaded."},
        {"the results check of the minute and the bridge lists", [] { EXPECT_FALSE(ResultsCheck()); }, kNoReportMade},
        {"the reload of the last results", [] { EXPECT_FALSE(ReloadLastJobWithItsLog()); }, kNoReportMade},
        {"Edit > Log File", [] { EditLogFile(); }, kNoReportMade},
        {"the envelope files' lists and reports", [] { EXPECT_FALSE(EnvelopesOfCurrentJobCheck()); }, kNoReportMade},
        {"the minute",
         [] {
             SectionResults results;
             PrintSummaryReport(results);
         },
         kNoReportMade},
        {"the additional structure data",
         [] { EXPECT_NE(ExtraPlanDataText("8101").find(" is in use by "), std::string::npos); }, ""},
        {"the read of the log",
         [] {
             SectionResults results;
             results.LoadLogFile();
             EXPECT_NE(results.mLogState, LogReadState::Complete);
             EXPECT_NE(results.mLogProblem.find("an analysis of KV1002 by "), std::string::npos);
         },
         ""},
    };
    const auto files = Snapshot();
    const Job job = CurrentJob();
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        const std::vector<std::string> boxes = LettingItRun(command.run);
        if (command.told.empty()) {
            EXPECT_TRUE(boxes.empty()) << boxes.front();
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].rfind(inUse, 0), 0u) << boxes[0];
            EXPECT_NE(boxes[0].find(command.told), std::string::npos) << boxes[0];
        }
        EXPECT_EQ(Snapshot(), files);
        EXPECT_EQ(CurrentJob(), job);
        EXPECT_TRUE(JobHeldWithItsLog());
        EXPECT_TRUE(editor.launches.empty());
    }
    // A new application clears the job as ever, but not the other run's files.
    view.newApplicationAnswer = vbYes;
    ui.Dialog("frmMsgYesNo", [] { return int(vbYes); });
    model.cmdBeginNewAppn_Click();
    EXPECT_EQ(gRouteHeader.NumLinks, 0);
    EXPECT_TRUE(fs::exists(Temp("PN8101.ENV")));

    // That run has ended: the folder is this program's again.
    other->LetGo();
    ui.Dialog("frmMsgYesNo", [] { return int(vbYes); });
    model.cmdBeginNewAppn_Click();
    EXPECT_FALSE(fs::exists(Temp("PN8101.ENV")));
}

// A DLA10 damaged by hand ("0.1O") held 0: every run went ahead with no dynamic allowance,
// and the Options save wrote DLA10=0 over the line for good. The start tells the line once
// (the splash and the job form both read the file, and so does each new application);
// Begin and the save are refused naming it until the file is mended and read again.
TEST_F(JobForm, ADamagedSettingIsToldOnceAndRefusesTheRunAndTheSaveUntilMended)
{
    WriteSettings(false);
    const fs::path settings = install.program / "Defaults.txt";
    const std::string shipped = test::TempInstall::Read(settings);
    Text lines = Lines(settings);
    const auto dla10 = std::find(lines.begin(), lines.end(), "DLA10=0.1");
    ASSERT_NE(dla10, lines.end());
    const std::string line = "Line " + std::to_string(dla10 - lines.begin() + 1) + ": DLA10=0.1O";
    *dla10 = "DLA10=0.1O";
    WriteLines(settings, lines);
    const std::string damaged = test::TempInstall::Read(settings);

    ui.Answer(vbOK);
    StartUp();
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts()[0].find("\r\n    " + line + "\r\n"), std::string::npos) << ui.MessageTexts()[0];
    ui.Dialog("frmMsgYesNo", [] { return int(vbYes); });
    model.cmdBeginNewAppn_Click();
    EXPECT_EQ(ui.MessageTexts().size(), 1u);

    gJobID.KVNumber = "KV999";
    ASSERT_TRUE(LoadApplication());
    model.SetText("txtKVRouteName", Box("txtRouteDescription"));
    ui.Clear();
    ui.Answer(vbOK);
    model.cmdAnalysePrintSolve_Click();
    EXPECT_EQ(ui.MessageTexts(),
              Text{"ERROR!  These lines of " + settings.string() +
                   " hold no number where their setting needs one:\r\n    " + line +
                   "\r\nThe settings must be corrected in the file: mend it, then restart the program (or begin a new "
                   "application) so that the settings are read again.\r\nThe analysis cannot be run."});
    EXPECT_FALSE(fs::exists(Temp("Log.dat")));
    EXPECT_TRUE(results.calls.empty());

    // The Options save would write the 0 in use over the line.
    gIsAdministrator = true;
    ui.Clear();
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveSettings(ShowDefaultsOnForm(gDefaults)));
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts()[0].find("\r\n    " + line + "\r\n"), std::string::npos) << ui.MessageTexts()[0];
    EXPECT_EQ(test::TempInstall::Read(settings), damaged);

    // Mended and read again at a new application: the run goes ahead, with the file's 0.1.
    test::TempInstall::Write(settings, shipped);
    ui.Clear();
    ui.Dialog("frmMsgYesNo", [] { return int(vbYes); });
    model.cmdBeginNewAppn_Click();
    EXPECT_TRUE(ui.MessageTexts().empty());
    EXPECT_EQ(gDefaults.DLA10, 0.1);
    EXPECT_EQ(RunSettingsRefusal(gDefaults), "");
    EXPECT_EQ(DefaultsSaveRefusal(), "");
}

// KV999's axle 4 given a load, spacing or width-modified load, the settings a width
// factor, or the job an ultimate load factor or a vehicle reduction factor, that no bridge
// can be assessed with: "Begin the analysis" says which and what, the setting before the
// loads that follow from it, before anything is written; a raised axle (load 0), load
// factors of 1 or more and reduction factors above 0 are analysed.
TEST_F(JobForm, BeginTheAnalysisRefusesAnAxleBelow0AndALoadFactorBelow1)
{
    const std::string nl = "\r\n";
    const std::string correctVehicle = nl + "Correct the vehicle on the Vehicle tab before the analysis is begun.";
    const std::string correctFactor = nl + "Enter a factor of 1 or more on the Analysis Options tab";
    struct Case {
        const char* what;
        int column = 1; // of axle 4's row: 1 load, 2 spacing, 4 width-modified load
        const char* cell = nullptr;
        const char* ulfBox = nullptr;
        double settingsULF = 1.5;
        std::string refusal{};              // empty: the analysis runs
        const char* vehFactorBox = nullptr; // the reduction factor, applied
        bool reducedLoads = false;          // the job analyses with the width-modified loads
        double C1 = 1;                      // the settings' width factor
    };
    const std::string c1Refusal = "ERROR!  The width factor C1 (for axle widths up to W1) is -1; it must be greater "
                                  "than 0.\r\nThe setting comes from " +
                                  (install.program / "Defaults.txt").string() +
                                  ": mend it there, or on the Options form.\r\nThe analysis cannot be run.";
    const std::string correctVehFactor =
        nl + "Enter a factor above 0 (generally 0.8 - 1.0) on the Analysis Options tab, or clear \"Apply a Veh "
             "Reduction Factor of:\", before the analysis is begun.";
    const Case cases[] = {
        {"load -12", 1, "-12", nullptr, 1.5,
         "WARNING! Axle 4 has a load of -12 t.  An axle load cannot be below 0 (a raised axle has a load of 0)." +
             correctVehicle},
        {"load -0.5", 1, "-0.5", nullptr, 1.5,
         "WARNING! Axle 4 has a load of -0.5 t.  An axle load cannot be below 0 (a raised axle has a load of 0)." +
             correctVehicle},
        {"load 0", 1, "0"},
        {"load 12", 1, "12"},
        {"spacing -12", 2, "-12", nullptr, 1.5,
         "WARNING! Axle 4 has a spacing of -12 m.  An axle spacing cannot be below 0." + correctVehicle},
        {"spacing -0.5", 2, "-0.5", nullptr, 1.5,
         "WARNING! Axle 4 has a spacing of -0.5 m.  An axle spacing cannot be below 0." + correctVehicle},
        {"spacing 0", 2, "0"},
        // Worked out while C2 was -3 and kept as the grid shows it: refused where the job
        // analyses with the width-modified loads, and of no account where it does not.
        {"width-modified load -3.33", 4, "-3.33", nullptr, 1.5,
         "WARNING! Axle 4 has a width-modified load of -3.33 t.  A width-modified load cannot be below 0: enter the "
         "axle's load again to work it out with the width factors now set." +
             correctVehicle,
         nullptr, true},
        {"width-modified load -3.33, loads as they are", 4, "-3.33"},
        // A width factor the run refuses is named before the loads worked out with it,
        // whether the job uses them or not.
        {"C1 -1, width-modified loads", 4, "-3.33", nullptr, 1.5, c1Refusal, nullptr, true, -1},
        {"C1 -1", 1, nullptr, nullptr, 1.5, c1Refusal, nullptr, false, -1},
        {"reduction factor 0", 1, nullptr, nullptr, 1.5,
         "WARNING! The Vehicle Reduction Factor is 0.  A factor of 0 or less would take the vehicle's loads off the "
         "structure." +
             correctVehFactor,
         "0"},
        {"reduction factor -0.9", 1, nullptr, nullptr, 1.5,
         "WARNING! The Vehicle Reduction Factor is -0.9.  A factor of 0 or less would take the vehicle's loads off "
         "the structure." +
             correctVehFactor,
         "-0.9"},
        {"reduction factor 0.9", 1, nullptr, nullptr, 1.5, "", "0.9"},
        {"spacing 12", 2, "12"},
        {"factor 0: the settings' 1.5", 1, nullptr, "0"},
        {"factor 0: the settings' 0.5", 1, nullptr, "0", 0.5,
         "WARNING! The ultimate load factor is 0.5, the settings' value that a factor of 0 on the Analysis Options "
         "tab takes.  A load factor below 1 would reduce the vehicle's loads." +
             correctFactor + " (or in the settings) before the analysis is begun."},
        {"factor 0.1", 1, nullptr, "0.1", 1.5,
         "WARNING! The ultimate load factor is 0.1.  A load factor below 1 would reduce the vehicle's loads." +
             correctFactor + " before the analysis is begun."},
        {"factor 1", 1, nullptr, "1"},
        {"factor 1.5", 1, nullptr, "1.5"},
    };
    WriteSettings(false);
    StartUp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gJobID.KVNumber = "KV999";
        ASSERT_TRUE(LoadApplication());
        model.SetText("txtKVRouteName", Box("txtRouteDescription"));
        gSavedDefaults.UltimateLimitState = c.settingsULF;
        if (c.cell) {
            AxleGrid grid = model.grdAxleLoadData.cells;
            ASSERT_GT(grid.size(), 4u);
            grid[4][static_cast<size_t>(c.column)] = c.cell;
            model.SetAxleGrid(grid);
        }
        if (c.ulfBox) model.SetText("txtULF", c.ulfBox);
        model.SetChecked("chkUseReducedLoads", c.reducedLoads);
        gDefaults.C1 = c.C1;
        model.SetChecked("chkApplyVehFactor", c.vehFactorBox != nullptr);
        if (c.vehFactorBox) model.SetText("txtVehicleFactor", c.vehFactorBox);
        for (const char* file : {"kva1.txt", "kvv3.txt", "Log.dat"}) fs::remove(Temp(file));
        results.calls.clear();

        if (!c.refusal.empty()) {
            ui.Clear();
            ui.Answer(vbOK);
            model.cmdAnalysePrintSolve_Click();
            ASSERT_EQ(ui.Shown().size(), 1u);
            EXPECT_EQ(ui.Shown()[0].text, c.refusal);
            EXPECT_EQ(ui.Shown()[0].style, vbOKOnly | vbExclamation);
            for (const char* file : {"kva1.txt", "kvv3.txt", "Log.dat"}) EXPECT_FALSE(fs::exists(Temp(file))) << file;
            EXPECT_TRUE(results.calls.empty());
            continue;
        }
        const std::vector<std::string> boxes = LettingItRun([&] { model.cmdAnalysePrintSolve_Click(); });
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        ASSERT_TRUE(fs::exists(Temp("Log.dat")));
        EXPECT_NE(std::find(results.calls.begin(), results.calls.end(), "LoadLogFile"), results.calls.end());
        EXPECT_EQ(gJobOptions.ULF, c.ulfBox && std::string(c.ulfBox) != "0" ? std::stod(c.ulfBox) : 1.5);
        if (c.cell && c.column <= 2) {
            EXPECT_EQ((c.column == 1 ? gCurrentKVV.AxleLoad : gCurrentKVV.AxleSpacing).at(4), std::stod(c.cell));
        }
    }
}

// The Vehicle tab's OK keeps what was typed and says at once what the analysis will refuse;
// the tab stays for the vehicle to be put right.
TEST_F(JobForm, VehicleOkKeepsAnAxleBelow0AndSaysSo)
{
    WriteSettings(false);
    StartUp();
    gJobID.KVNumber = "KV999";
    ASSERT_TRUE(LoadApplication());
    model.SetTab(kVehicleTab);
    AxleGrid grid = model.grdAxleLoadData.cells;
    grid[4][1] = "-12";
    model.SetAxleGrid(grid);
    ui.Clear();
    ui.Answer(vbOK);
    model.cmdVehicleOk_Click();
    EXPECT_EQ(ui.MessageTexts(),
              (Text{"WARNING! Axle 4 has a load of -12 t.  An axle load cannot be below 0 (a raised axle has a load of "
                    "0).\r\nThe analysis will not begin until the vehicle is corrected."}));
    EXPECT_EQ(gCurrentKVV.AxleLoad.at(4), -12);
    EXPECT_EQ(model.Controls().tab, kVehicleTab);

    // A raised axle is a vehicle like any other.
    grid[4][1] = "0";
    model.SetAxleGrid(grid);
    ui.Clear();
    model.cmdVehicleOk_Click();
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(gCurrentKVV.AxleLoad.at(4), 0);
    EXPECT_EQ(model.Controls().tab, kRouteTab);
}

TEST_F(JobForm, ANewApplicationAsksAndOnYesClearsTheJobAndTheOldOutputFiles)
{
    StartUp();
    gJobID.KVNumber = "KV1000";
    ASSERT_TRUE(LoadApplication());
    model.SetChecked("chkApplyVehFactor", true);
    for (const char* file : {"PN1.ENV", "zelkor.out", "Route.html", "Keep.txt"}) WriteLines(Temp(file), {"x"});
    const auto files = Snapshot();
    const Job job = CurrentJob();

    ui.Dialog("frmMsgYesNo", [] { return int(vbCancel); });
    model.cmdBeginNewAppn_Click();
    EXPECT_EQ(CurrentJob(), job);
    EXPECT_EQ(Snapshot(), files);
    EXPECT_FALSE(gNewApplicationPending);

    gRouteCreationChoice = 1;
    gEditStdRouteMode = true;
    gMapRouteList = "R1";
    gJobOptions.MaxTyres = 8;
    ui.Dialog("frmMsgYesNo", [] { return int(vbYes); });
    model.cmdBeginNewAppn_Click();
    EXPECT_EQ(gJobID.KVNumber, "KV1001");
    EXPECT_EQ(gRouteHeader.NumLinks, 0);
    EXPECT_EQ(gCurrentKVV.NumberOfAxles, 0);
    EXPECT_EQ(gJobOptions.MaxTyres, 4);
    EXPECT_EQ(gJobOptions.SpareCode, 1);
    EXPECT_FALSE(gJobOptions.ApplyVehFactor);
    EXPECT_FALSE(gStdRouteMode || gEditStdRouteMode || gNewApplicationPending || gApplicationSaved);
    EXPECT_EQ(gMapRouteList, "");
    EXPECT_EQ(model.Controls().tab, kJobIdTab);
    EXPECT_EQ(Box("txtVehicleFactor"), "0.9");
    EXPECT_FALSE(model.Controls().Enabled("txtVehicleFactor"));
    EXPECT_EQ(Box("txtRouteDescription"), "");
    EXPECT_TRUE(model.Controls().Enabled("cmdManually")); // the route-entry buttons after choice 1
    EXPECT_FALSE(menus.enabled["mnuPrintLogFile"]);
    EXPECT_FALSE(fs::exists(Temp("PN1.ENV")));
    EXPECT_FALSE(fs::exists(Temp("zelkor.out")));
    EXPECT_FALSE(fs::exists(Temp("Route.html")));
    EXPECT_TRUE(fs::exists(Temp("Keep.txt")));
    EXPECT_TRUE(ui.MessageTexts().empty());
}

TEST_F(JobForm, SaveRefusesARecordWithoutAKVNumber)
{
    WriteSettings(false);
    StartUp();
    model.SetText("txtKVNumber", "");
    model.SetText("txtCompanyName", "Corrin");
    model.ReadFromDisplay();
    ASSERT_EQ(gJobID.KVNumber, "");
    // Typed since the last read: the record still has none.
    model.SetText("txtKVNumber", "KV2000");
    const auto before = Snapshot();
    ui.Answer(vbOK);
    model.cmdSaveApp_Click();
    EXPECT_EQ(ui.MessageTexts(), (Text{"Cannot save this application - there is no KV Number!"}));
    EXPECT_EQ(Snapshot(), before);

    // Once read, it saves (the form is not shown, so the save does not read it itself).
    model.ReadFromDisplay();
    ui.Answer(vbOK);
    model.cmdSaveApplicationToDB_Click();
    EXPECT_EQ(ui.MessageTexts().back(), "Application has been saved");
    EXPECT_TRUE(gApplicationSaved);
}

TEST_F(JobForm, LoadTheLastApplicationOfAStructureList)
{
    WriteSettings(false);
    StartUp();
    SetSampleJob("KV2001");
    SetSelectedStructures();
    gRouteHeader.RouteNumber = "NA";
    ASSERT_TRUE(SaveJobToTempFiles());
    // An analysis of the job as its working copy holds it left its log.
    LoadJobFromTempFiles();
    WriteLogJob();
    test::ResetStoreGlobals();
    gDefaults.DataDirectory = install.database.string();
    gDefaults.TempDir = install.temp.string();
    test::SetBaseNames(gDefaults);
    gStdRouteMode = true;
    model.cmdLoadLastAppn_Click();
    EXPECT_FALSE(gStdRouteMode);
    EXPECT_EQ(Box("txtKVNumber"), "KV2001");
    EXPECT_EQ(gRouteLinks[1].LinkNumber, "999999");
    EXPECT_TRUE(gShowPlanNumbers);
    EXPECT_FALSE(model.Controls().Enabled("txtRouteNumber"));
    EXPECT_FALSE(model.Controls().Enabled("cmdManually"));
    EXPECT_EQ(results.calls, (Text{"LoadLogFile"}));
    EXPECT_TRUE(menus.enabled["mnuReviewRestrictions"]);
    EXPECT_EQ(model.mFullRouteNumber, "NA");
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(JobForm, ALastApplicationCutShortIsNamedNotTakenSilently)
{
    WriteSettings(false);
    StartUp();
    WriteSampleNetwork(); // the job's links are in the link database: no box names them
    SetSampleJob("KV2001");
    gRouteHeader.RouteNumber = "R5";
    ASSERT_TRUE(SaveJobToTempFiles());
    Text axles = Lines(Temp("kvv3.txt"));
    axles.pop_back();
    WriteLines(Temp("kvv3.txt"), axles);
    ui.Answer(vbOK);
    model.cmdLoadLastAppn_Click();
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts()[0].find(Temp("kvv3.txt").string()), std::string::npos);
    EXPECT_EQ(ui.MessageTexts()[0].rfind("WARNING!", 0), 0u);
    EXPECT_FALSE(gShowPlanNumbers);
    EXPECT_TRUE(model.Controls().Enabled("txtRouteNumber"));

    // No working copy at all (a fresh installation): silent.
    for (const char* file : {"kva1.txt", "kvr1.txt", "kvr2.txt", "kvv2.txt", "kvv3.txt", "kvoa.txt"})
        fs::remove(Temp(file));
    ui.Clear();
    model.cmdLoadLastAppn_Click();
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(JobForm, EachHelpButtonOpensItsPage)
{
    StartUp();
    fs::copy(fs::path(ORVEX_DATA) / "Help", install.program / "Help");
    RecordingLauncher launcher;
    const std::pair<const char*, const char*> pages[] = {{"cmdJobIDHelp", "Jobdata-Identification.htm"},
                                                         {"cmdKVVDataHelp", "Jobdata-Vehicle.htm"},
                                                         {"cmdNonStdRHelp", "Jobdata-Route.htm"},
                                                         {"cmdAnalysisHelp", "Jobdata-Analysis-Optns.htm"},
                                                         {"cmdHelp", "Jobdata-Analysis-Optns.htm"}};
    for (const auto& [button, page] : pages) {
        model.HelpClicked(button);
        ASSERT_FALSE(launcher.launches.empty()) << button;
        EXPECT_EQ(launcher.launches.back().back(), (install.program / "Help" / page).string()) << button;
    }
    EXPECT_EQ(launcher.launches.size(), 5u);
}

TEST_F(JobForm, TheClosingQuestionSavesOnYesAndNeverAsksForAnUnnamedJob)
{
    WriteSettings(false);
    StartUp();
    model.QueryUnload(); // no company: no question
    model.SetText("txtCompanyName", "Corrin");
    model.SetText("txtKVNumber", "KV3000");
    model.ReadFromDisplay();
    ui.Answer(vbYes).Answer(vbOK);
    model.QueryUnload();
    EXPECT_EQ(ui.MessageTexts(),
              (Text{"Do you wish to first save the KV Application data?", "Application has been saved"}));
    EXPECT_NE(Bytes(App("kva1.txt")).find("\"KV3000\""), std::string::npos);
    model.grdAxleLoadData.mAxleGridRow = 3;
    model.mMandatoryWarned = true;
    model.Unload();
    EXPECT_EQ(model.grdAxleLoadData.mAxleGridRow, 0);
    EXPECT_TRUE(model.mMandatoryWarned); // the form's variables outlive the window
    EXPECT_FALSE(JobEntryForm().Visible());
}

} // namespace
} // namespace orvex
