// A program folder for the start-up: settings naming a database folder and a
// temporary-files folder, the last KV number given, and (when asked) a security file;
// the boxes are scripted and the program's end is recorded instead of quitting.
#pragma once

#include "app/forms/frmMain.h"
#include "app/forms/frmSectionEntry.h"
#include "app/forms/frmSplash.h"
#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "store/store_globals.h"
#include "support/temp_install.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace orvex::test {

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStoreGlobals();
        TempInstall::Write(install.program / "Defaults.txt", "# test settings\r\nDataDirectory = " +
                                                                 install.database.string() + "\r\nTempDir = " +
                                                                 install.temp.string() + "\r\nworkingoverstress = 140\r\n"
                                                                 "UltimateLimitState = 1.5\r\n");
        TempInstall::Write(install.database / "lastapplication.dat", "KV1234\r\n");
        // The job form lists the carriageway structures from the general structure file.
        std::filesystem::copy_file(std::filesystem::path(ORVEX_DATA) / "Database" / "VAZ1.txt",
                                   install.database / "VAZ1.txt");
        frmMain::SetProgramEnd([this] { ++programEnds; });
    }
    void TearDown() override
    {
        if (main) delete main.data();
        splash.reset();
        frmMain::SetProgramEnd(nullptr);
        ResetStoreGlobals();
    }

    void WriteSecurityFile(const std::string& administrator, const std::string& editors = "")
    {
        TempInstall::Write(install.program / "Authorised-Users.txt",
                           "ADMINISTRATOR\r\n" + administrator + "\r\nEDIT PRIVILEGES\r\n" + editors);
    }

    // The splash loads; its timer fires; the main window opens.
    void StartProgram()
    {
        splash = std::make_unique<frmSplash>();
        splash->show();
        splash->Timer1_Timer();
        main = MainForm();
        ASSERT_TRUE(main);
        job = main->JobForm();
    }

    static void ProcessDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TempInstall install;
    ScriptedUi ui;
    std::unique_ptr<frmSplash> splash;
    QPointer<frmMain> main;
    QPointer<frmSectionEntry> job;
    int programEnds = 0;
};

} // namespace orvex::test
