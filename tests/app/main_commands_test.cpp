/*
 * Drives the main window's commands against a sample database written to disk. SetUp registers one
 * fake results window and one fake main window with the application, while the ui, jobForm,
 * kvaExists and launcher recorders collect the messages, form calls, overwrite prompts and program
 * starts. Replies are queued with ui.Answer ahead of the command that asks, so their order must
 * follow the order of the prompts. The job, route, vehicle and options are globals that the tests
 * set directly and read back after the command.
 */
#include "analysis/analysis_hooks.h"
#include "analysis/analysis_log.h"
#include "app/main_commands.h"
#include "platform/system.h"
#include "store/database_fixture.h"
#include "store/security.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using Text = std::vector<std::string>;

// One flag answers both Visible and IsLoaded, so this fake cannot be loaded yet hidden. Unload
// clears the flag, which is how a test sees that a command has closed the results.
class ShownResults : public ResultsWindowHooks {
public:
    bool visible = false;
    std::string job; // the job the results were read for
    bool Visible() override { return visible; }
    bool IsLoaded() override { return visible; }
    std::string ResultsJob() override { return job; }
    void Unload() override { visible = false; }
};

// Holds the last state set for each menu name. Reading an absent name through operator[] adds it
// as false, so the number of entries has to be checked before a name is looked up.
class RecordingMenus : public MainWindowHooks {
public:
    std::map<std::string, bool> enabled;
    void SetMenuEnabled(const std::string& name, bool on) override { enabled[name] = on; }
};

class MainCommands : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        WriteSampleNetwork();
        WriteLines(Db("lastapplication.dat"), {"KV0099"});
        RegisterResultsWindow(&results);
        RegisterMainWindow(&menus);
    }
    void TearDown() override
    {
        // The hooks point at members of this fixture, which are destroyed after TearDown; left
        // registered, they would dangle into the next test.
        RegisterResultsWindow(nullptr);
        RegisterMainWindow(nullptr);
        DatabaseTest::TearDown();
    }
    ShownResults results;
    RecordingMenus menus;
    RecordingLauncher launcher;
};

TEST_F(MainCommands, TheFourChecks)
{
    // A user name alone does not open editing: the check still refuses here and passes only once
    // gEditPrivilege is true.
    gAdminUserName = "kmorris";
    ui.Answer(vbOK);
    EXPECT_FALSE(EditCheck());
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].title, "WARNING! Unauthorised Edit Privileges");
    gEditPrivilege = true;
    EXPECT_TRUE(EditCheck());

    ui.Clear();
    ui.Answer(vbOK);
    EXPECT_FALSE(ResultsCheck());
    EXPECT_EQ(ui.MessageTexts(), (Text{"Report unavailable - analysis must first be performed!"}));
    results.visible = true;
    // A visible window is not enough, the results must also belong to the current job. The text is
    // taken from the job as it stands, so the change of CompanyName below makes the stored text
    // stale.
    results.job = AnalysedJobText();
    EXPECT_TRUE(ResultsCheck());
    // Results shown for a job that has changed since: they end, and the refusal.
    gJobID.CompanyName = "Other Haulage";
    ui.Answer(vbOK);
    EXPECT_FALSE(ResultsCheck());
    EXPECT_FALSE(results.visible);
    EXPECT_EQ(ui.MessageTexts().back(), "Report unavailable - analysis must first be performed!");
    gJobID = {};

    ui.Clear();
    EXPECT_TRUE(EmptyJobCheck());
    for (std::string JobIdentification::*field :
         {&JobIdentification::CompanyName, &JobIdentification::RouteDescription, &JobIdentification::KVVDescription}) {
        // The job is blanked on each turn so that a single filled field is what causes the
        // refusal.
        gJobID = {};
        gJobID.*field = "x";
        ui.Answer(vbOK);
        EXPECT_FALSE(EmptyJobCheck());
    }
    EXPECT_EQ(ui.MessageTexts().back(), "Cannot create/edit links with a KV job active!  You must clear it first.\r\n"
                                        "(Click <Begin New Application> in the Job ID tab)");
}

TEST_F(MainCommands, TheClearingQuestionIsAskedOnlyForARouteAndYesClearsTheJob)
{
    gJobID.CompanyName = "Corrin";
    EXPECT_TRUE(ClearingQuestion()); // no route: no question
    EXPECT_TRUE(ui.Shown().empty());

    SetSampleJob("KV106");
    ui.Answer(vbNo);
    EXPECT_FALSE(ClearingQuestion());
    EXPECT_EQ(gRouteHeader.NumLinks, 3);
    ui.Answer(vbYes);
    EXPECT_TRUE(ClearingQuestion());
    EXPECT_EQ(ui.MessageTexts().back(),
              "Warning! The current KV Application data will be cleared. Do you want to continue?");
    EXPECT_EQ(ui.Shown().back().style, vbYesNo);
    EXPECT_EQ(gRouteHeader.NumLinks, 0);
    EXPECT_EQ(gJobID.CompanyName, "");
    // The job gets the number after the one SetUp put in lastapplication.dat: KV0099 plus one
    // gives KV100.
    EXPECT_EQ(gJobID.KVNumber, "KV100");
    // Counted before the lookup below, which would pass for a menu that was never set and would
    // itself add an entry.
    EXPECT_EQ(menus.enabled.size(), 24u);
    EXPECT_FALSE(menus.enabled["mnuPrintLogFile"]);
    EXPECT_EQ(jobForm.calls, (Text{"UpdateDisplay", "SetTab 0", "SSTabMain_DblClick"}));
    // The route is empty now: the command that follows does not ask again.
    EXPECT_TRUE(ClearingQuestion());
}

TEST_F(MainCommands, BeginAnalysisNeedsRouteAndAxles)
{
    SetSampleJob("KV106");
    gApplicationSaved = true;
    gCurrentKVV.NumberOfAxles = 0;
    ui.Answer(vbOK);
    EXPECT_FALSE(BeginAnalysisAllowed());
    EXPECT_EQ(ui.MessageTexts(), (Text{"WARNING!  Essential Route or Vehicle data is either missing or incorrect."}));
    EXPECT_TRUE(gApplicationSaved);
    // The axles are restored before the links are taken away, so each refusal has one cause. A
    // refusal leaves gApplicationSaved alone, and an allowed start clears it.
    gCurrentKVV.NumberOfAxles = 2;
    gRouteHeader.NumLinks = 0;
    ui.Answer(vbOK);
    EXPECT_FALSE(BeginAnalysisAllowed());
    gRouteHeader.NumLinks = 3;
    EXPECT_TRUE(BeginAnalysisAllowed());
    EXPECT_FALSE(gApplicationSaved);
}

TEST_F(MainCommands, TheLogCommandsStartTheReportEditorOnTheLogAsItIsSpelt)
{
    gDefaults.ReportEditor = "\"/opt/my editor/ed\" -x";
    ui.Answer(vbOK);
    EditLogFile(); // no log yet
    EXPECT_EQ(ui.MessageTexts(), (Text{"Report Editor not specified or no Log.dat file."}));
    EXPECT_TRUE(launcher.launches.empty());

    WriteLines(Temp("log.dat"), {"LOG FILE "});
    WriteLogJob(); // the log of the job as it stands
    EditLogFile();
    PrintLogFile();
    // The quotes keep the path with its space as one word and are dropped, -x is the second word,
    // and the log path is added last.
    const std::vector<std::string> expected{"/opt/my editor/ed", "-x", Temp("log.dat").string()};
    ASSERT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(launcher.launches[0], expected);
    EXPECT_EQ(launcher.launches[1], expected);

    launcher.succeed = false;
    ui.Answer(vbOK);
    PrintLogFile();
    // The usual words, then the editor and the log by name.
    EXPECT_EQ(ui.MessageTexts().back(),
              LaunchFailureText("/opt/my editor/ed", Temp("log.dat").string(), launcher.failure,
                                "Report Editor may not be properly specified or the Log file may not exist"));

    // The log of a job other than the one now entered is refused as every result command
    // refuses, and no editor starts.
    launcher.succeed = true;
    gJobID.KVNumber = "KV7";
    for (auto* command : {&EditLogFile, &PrintLogFile}) {
        ui.Clear();
        ui.Answer(vbOK);
        command();
        EXPECT_EQ(ui.MessageTexts(), (Text{kNoResultsMessage}));
    }
    // Two good starts and the failed one make three, since the launcher records a start even when
    // told to fail. The two refusals added none.
    EXPECT_EQ(launcher.launches.size(), 3u);
}

TEST_F(MainCommands, NewKVJobGoesOnOnlyWhenTheSaveCompleted)
{
    SetSampleJob("KV106");
    gStdRouteMode = gPlanFromRoute = true;
    ui.Answer(vbNo);
    EXPECT_TRUE(NewKVJobStart());
    EXPECT_EQ(ui.MessageTexts(), (Text{"Do you wish to first save the KV Application data?"}));
    EXPECT_FALSE(gStdRouteMode || gPlanFromRoute || gApplicationSaved);
    EXPECT_FALSE(std::filesystem::exists(App("kva1.txt")));

    // Two replies: Yes to the save question, then OK to the notice that the application has been
    // saved.
    ui.Answer(vbYes).Answer(vbOK);
    EXPECT_TRUE(NewKVJobStart());
    EXPECT_EQ(ui.MessageTexts().back(), "Application has been saved");
    EXPECT_EQ(jobForm.calls, (Text{"ReadFromDisplay"}));
    EXPECT_FALSE(gApplicationSaved); // cleared for the new job

    // Saved since its last change: no question.
    gApplicationSaved = true;
    ui.Clear();
    EXPECT_TRUE(NewKVJobStart());
    EXPECT_TRUE(ui.Shown().empty());

    // Its number is stored already: the overwrite prompt opens on this job, which stays.
    gApplicationSaved = false;
    // One reply is enough here, because the overwrite prompt is its own form, counted by kvaExists
    // and not by ui. With the save unfinished the start returns false.
    ui.Answer(vbYes);
    EXPECT_FALSE(NewKVJobStart());
    EXPECT_EQ(kvaExists.shown, 1);
    EXPECT_EQ(gJobID.CompanyName, "Corrin Heavy Haulage");
    EXPECT_EQ(gRouteHeader.NumLinks, 3);

    // The start step leaves the job and route in place even when it returns true; clearing them is
    // the work of this second step.
    NewKVJobFinish();
    EXPECT_EQ(gJobID.CompanyName, "");
    EXPECT_EQ(gRouteHeader.NumLinks, 0);
    EXPECT_FALSE(menus.enabled["mnuSaveCurrentKVApplication"]);
}

TEST_F(MainCommands, VehicleDataNeedsAVehicleNumber)
{
    // A browser is set so that the missing vehicle number is the one thing that can stop the first
    // print.
    gDefaults.Browser = "browser";
    PrintVehicleData();
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_FALSE(std::filesystem::exists(Temp("Vehicle.html")));
    SetSampleJob("KV106");
    PrintVehicleData();
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].back(), Temp("Vehicle.html").string());
}

TEST_F(MainCommands, TheHiddenBackupAndRecovery)
{
    SetSampleJob("KV106");
    BackupData();
    gJobID.CompanyName = "Changed";
    gApplicationSaved = true;
    RecoverData();
    EXPECT_EQ(gJobID.CompanyName, "Corrin Heavy Haulage");
    // Recovered data counts as unsaved, even though the flag was true just before.
    EXPECT_FALSE(gApplicationSaved);
    EXPECT_EQ(jobForm.calls, (Text{"UpdateDisplay"}));
}

} // namespace
} // namespace orvex
