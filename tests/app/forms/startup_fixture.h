// A program folder for the start-up: settings naming a database folder and a
// temporary-files folder, the last KV number given, and (when asked) a security file;
// the boxes are scripted and the program's end is recorded instead of quitting.
#pragma once

#include "app/forms/frmMain.h"
#include "app/forms/frmSectionEntry.h"
#include "app/forms/frmSplash.h"
#include "platform/qt/control_events.h"
#include "platform/qt/flex_grid.h"
#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "store/store_globals.h"
#include "support/temp_install.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace orvex::test {

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStoreGlobals();
        TempInstall::Write(install.program / "Defaults.txt",
                           "# test settings\r\nDataDirectory = " + install.database.string() +
                               "\r\nTempDir = " + install.temp.string() +
                               "\r\nworkingoverstress = 140\r\n"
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

    // The demo installation's database, factor tables and summary headings.
    void CopyDemoInstallation()
    {
        const std::filesystem::path data = ORVEX_DATA;
        std::filesystem::copy(data / "Database", install.database,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        for (const char* file : {"DLA-FREQ.DAT", "NT-FACT.DAT", "PHI-FACT.DAT", "Default Summary Report Headers.txt"})
            std::filesystem::copy_file(data / file, install.program / file,
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // Keys typed into a cell of the job form's route grid, then Enter.
    void TypeNode(int row, int col, const std::string& keys)
    {
        job->grdRoute->SetRow(row);
        job->grdRoute->SetCol(col);
        job->grdRoute->setFocus();
        for (const char key : keys) {
            QWidget* target = job->txtgrdSections->isVisible() ? static_cast<QWidget*>(job->txtgrdSections)
                                                               : static_cast<QWidget*>(job->grdRoute);
            QApplication::sendEvent(target, MakeKeyEvent(key).get());
        }
        QApplication::sendEvent(job->txtgrdSections, MakeKeyEvent(13).get());
    }

    TempInstall install;
    ScriptedUi ui;
    std::unique_ptr<frmSplash> splash;
    QPointer<frmMain> main;
    QPointer<frmSectionEntry> job;
    int programEnds = 0;
};

} // namespace orvex::test
