// The demo installation in data/ must stand as the program will find it.
#include "platform/paths.h"
#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/record_file.h"
#include "store/security.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

// A sensible installation: folders beside the executable, the desktop's own programs
// for pages and reports.
ProgramDefaults DemoSettings()
{
    ProgramDefaults d;
    test::SetBaseNames(d);
    d.DataDirectory = "Database";
    d.HelpFiles = "Help";
    d.TempDir = "TempFiles";
    d.DesignStandard = "AS 5100 Bridge design\rAssessment of over-mass (Kavari) vehicle permits";
    d.Maxheight = 4.6;
    d.Maxwidth = 5.5;
    d.M1Label = "Unrestricted speed";
    d.M2Label = "10 kph left lane";
    d.M3Label = "5 kph down centre";
    d.ShowTotalPlanNumber = true;
    d.Standardlanewidth = 3.5;
    d.UltimateLimitState = 1.5;
    d.UltLoadFactor = 1.5;
    d.VehicleReductionFactor = 0.9;
    d.WkOverStressLabel = "140% O/L";
    d.workingoverstress = 140;
    d.Mandatory = true;
    d.DLA10 = 0.1;
    d.GF1 = 0.6;
    d.GF2 = 0.6;
    d.GF3 = 0.5;
    d.Df1 = 0.5;
    d.Df2 = 0.6;
    d.NumVehMovementIncs = 50;
    d.C1 = 1;
    d.C2 = 3;
    d.W1 = 3;
    return d;
}

class DemoInstallation : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetStoreGlobals();
        std::filesystem::copy(ORVEX_DATA, install.program, std::filesystem::copy_options::recursive);
    }
    void TearDown() override { test::ResetStoreGlobals(); }
    test::TempInstall install;
};

TEST_F(DemoInstallation, SettingsAreTheSensibleOnesAndWrittenByTheWriter)
{
    gNewApplicationPending = true;
    ReadDefaultsFile();
    EXPECT_EQ(gSavedDefaults, DemoSettings());
    EXPECT_EQ(gJobID.KVNumber, "KV1001");
    EXPECT_EQ(LocalPath(gDefaults.DataDirectory), install.program / "Database");

    const std::string asShipped = test::TempInstall::Read(install.program / "Defaults.txt");
    ASSERT_TRUE(WriteDefaultsFile());
    EXPECT_EQ(test::TempInstall::Read(install.program / "Defaults.txt"), asShipped);
}

TEST_F(DemoInstallation, SecurityFileNamesAnAdministratorAndEditors)
{
    const std::vector<std::string> lines = ReadAllLines(install.program / "Authorised-Users.txt");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "ADMINISTRATOR");
    EXPECT_FALSE(lines[1].empty());
    EXPECT_EQ(lines[2], "EDIT PRIVILEGES");
    CheckUserAuthorisation(); // no box: the file is there
    EXPECT_EQ(gAdminUserName, lines[1]);
}

TEST_F(DemoInstallation, EveryHelpPageOpens)
{
    ReadDefaultsFile();
    RecordingLauncher launcher;
    ScriptedUi ui; // a missing page would show a box and end the test
    const char* const pages[] = {"Index.htm",
                                 "HowTo-Index.htm",
                                 "Keywords.htm",
                                 "Jobdata-Identification.htm",
                                 "Jobdata-Vehicle.htm",
                                 "Jobdata-Route.htm",
                                 "Jobdata-Analysis-Optns.htm",
                                 "Results-Reports.htm",
                                 "Structure-Data.htm",
                                 "Links.htm",
                                 "Options-defaults.htm",
                                 "Analysis-LoadRatio.htm"};
    for (const char* page : pages) ShowHelpFile(page);
    ASSERT_EQ(launcher.launches.size(), std::size(pages));
    for (size_t i = 0; i < std::size(pages); ++i)
        EXPECT_EQ(launcher.launches[i], (std::vector<std::string>{"xdg-open", (install.program / "Help" / pages[i]).string()}));
}

} // namespace
} // namespace orvex
