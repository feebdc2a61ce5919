// The minute's kept copy in the database's Reports folder, with two programs on one
// installation that were both offered the same next KV number at start: the copy under a
// number is only ever the minute of the job saved under it (read from it, or saved as it,
// by the program that makes the minute). Any other job is told in a box naming the
// application saved, the copy stays, and its minute opens from the temporary-files folder.
#include "platform/record_file.h"
#include "platform/system.h"
#include "results/report_headings.h"
#include "results/section_results.h"
#include "results/summary_report.h"
#include "store/database_fixture.h"
#include "store/application_files.h"
#include "store/saved_applications.h"
#include "store/working_copy.h"
#include "support/writer_processes.h"

#include <gtest/gtest.h>

#include <map>

namespace orvex {
namespace {

using Text = std::vector<std::string>;

class KeptMinute : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        WriteSampleNetwork();
        WriteLines(Db("lastapplication.dat"), {"KV1000"});
        std::filesystem::create_directories(install.database / "Application");
        std::filesystem::create_directories(install.database / "Reports");
        test::TempInstall::Write(install.program / kSummaryHeadingsFileName,
                                 "AUTHORITY\r\nSection\r\n<BLANK>\r\nPermit\r\nMinute\r\nRef:</>No:\r\nDetails\r\n"
                                 "Assessed:\r\n");
        gDefaults.ReportEditor = "kate";
    }

    std::filesystem::path Kept() const { return Db("Reports/KV1001.html"); }
    std::filesystem::path Fresh() const { return Temp("Restrictions.html"); }

    // A job under KV1001 of `company`, its vehicle `vehicle`.
    static void HoldJob(const std::string& company, const std::string& vehicle)
    {
        SetSampleJob("KV1001");
        gJobID.JobIDComments.clear();
        gJobID.CompanyName = company;
        gJobID.KVVDescription = gCurrentKVV.Name = vehicle;
    }
    // The minute made, and where the report editor opened it.
    static std::string MakeMinute(RecordingLauncher& editor)
    {
        editor.launches.clear();
        SectionResults none;
        PrintSummaryReport(none);
        return editor.launches.size() == 1 ? editor.launches[0].back() : std::string("not opened");
    }
    // The minute made kept in the Reports folder without a word; with `holding`, the kept
    // copy holds that text.
    void ExpectKept(RecordingLauncher& editor, const std::string& holding = {})
    {
        EXPECT_EQ(MakeMinute(editor), Kept().string());
        EXPECT_TRUE(ui.Shown().empty());
        if (!holding.empty()) {
            EXPECT_NE(Bytes(Kept()).find(holding), std::string::npos) << holding;
        }
    }
    // The minute made opens from the temporary-files folder after one box naming the
    // application saved under the number (`named`: "KV1001 (Avon Haulage, Avon Haulage
    // float)"); the kept copy stays `kept`.
    void ExpectToldOfTheSavedApplication(RecordingLauncher& editor, const std::string& named, const std::string& kept)
    {
        ui.Answer(vbOK);
        EXPECT_EQ(MakeMinute(editor), Fresh().string());
        ASSERT_EQ(ui.MessageTexts().size(), 1u);
        EXPECT_NE(ui.MessageTexts().front().find("another job is saved in the database as the application " + named),
                  std::string::npos)
            << ui.MessageTexts().front();
        EXPECT_EQ(Bytes(Kept()), kept);
    }
    // This program's job, written as the working copy and loaded from it by a program
    // started afresh (knowing nothing of the job but what the copy and its note say).
    static bool StartAfreshOnTheWorkingCopy()
    {
        if (!SaveJobToTempFiles()) return false;
        ForgetSavedApplicationOfJob();
        return LoadJobFromTempFiles();
    }
    // What another program on the installation does, in a process of its own that knows
    // nothing of this program's job: the reports of its steps.
    static Text InAnotherProgram(const std::function<void(Text&)>& steps)
    {
        return test::RunInProcesses(1, [&](int, Text& report, test::DefaultAnswers&) {
            RegisterKVAExistsPrompt(nullptr);
            ForgetSavedApplicationOfJob();
            steps(report);
        })[0];
    }
    // The other program writes its own new job, given the same number, as the working copy,
    // and this program loads it ("Load the last Application").
    static void LoadAnotherProgramsWorkingCopy()
    {
        ASSERT_EQ(InAnotherProgram([&](Text& report) {
                      ClearApplicationData();
                      HoldJob("Eastern Freight", "Eastern float");
                      report.push_back(SaveJobToTempFiles() ? "copied" : "not copied");
                  }),
                  Text{"copied"});
        ASSERT_TRUE(LoadJobFromTempFiles());
    }
    // Another program's unsaved job under KV1001 makes its minute: where it opened, then
    // the boxes it was shown.
    static Text AnotherProgramsMinute(const std::string& company, bool save = false)
    {
        return test::RunInProcesses(1, [&](int, Text& report, test::DefaultAnswers& boxes) {
            RegisterKVAExistsPrompt(nullptr);
            ForgetSavedApplicationOfJob();
            RecordingLauncher itsEditor;
            HoldJob(company, company + " float");
            if (save && !SaveApplication()) report.push_back("not saved");
            boxes.texts.clear();
            report.push_back(MakeMinute(itsEditor));
            report.insert(report.end(), boxes.texts.begin(), boxes.texts.end());
        })[0];
    }
};

constexpr const char* kAnotherUnsavedJob =
    "The summary report has not been kept in the Reports folder as KV1001.html: no application is saved in the "
    "database as KV1001, and the copy kept there is the minute of another job under that number";

TEST_F(KeptMinute, TheCopyUnderASharedNumberStaysTheSavedJobsOrTheOtherJobIsTold)
{
    RecordingLauncher editor;
    const auto anotherProgramSaves = [&](const std::string& company, bool overwrite) {
        return InAnotherProgram([&](Text& report) {
            RecordingLauncher itsEditor;
            HoldJob(company, company + " float");
            // Its job was offered KV1001 too; it saves over the number when told to.
            KVAExistsPrompt().OverwriteKVapp = overwrite;
            report.push_back(SaveApplication() ? "saved" : "not saved");
            SectionResults none;
            PrintSummaryReport(none);
            report.push_back(itsEditor.launches.size() == 1 ? itsEditor.launches[0].back() : "not opened");
        });
    };

    // Nothing saved under KV1001 yet: this program's job keeps its minute there (the control).
    HoldJob("Bexley Transport", "Bexley low loader");
    ExpectKept(editor, "Bexley Transport");

    // The other program saves its own job as KV1001 and makes its minute: the copy is its.
    ASSERT_EQ(anotherProgramSaves("Avon Haulage", false), (Text{"saved", Kept().string()}));
    const std::string avons = Bytes(Kept());
    ASSERT_NE(avons.find("Avon Haulage"), std::string::npos);

    // This program's job, never saved, makes its minute again: told, naming the application
    // saved; the copy stays the saved job's, and the minute opens from the temporary folder.
    ui.Answer(vbOK);
    EXPECT_EQ(MakeMinute(editor), Fresh().string());
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    const std::string told = ui.MessageTexts().front();
    EXPECT_EQ(told.rfind("The summary report has not been kept in the Reports folder as KV1001.html: another job is "
                         "saved in the database as the application KV1001 (Avon Haulage, Avon Haulage float)",
                         0),
              0u)
        << told;
    EXPECT_NE(told.find("The report opens from " + Fresh().string() + " instead."), std::string::npos) << told;
    EXPECT_EQ(ui.Shown().front().style, vbExclamation + vbOKOnly);
    EXPECT_EQ(Bytes(Kept()), avons);
    EXPECT_NE(Bytes(Fresh()).find("Bexley Transport"), std::string::npos);
    ui.Clear();

    // Read from the saved application, the job is that application: its minute is kept.
    gJobID.KVNumber = "KV1001";
    ASSERT_TRUE(LoadApplication());
    ui.Clear();
    ExpectKept(editor);

    // The other program saves over KV1001 with yet another job: the job read before is no
    // longer the one saved there.
    ASSERT_EQ(anotherProgramSaves("Carlow Cranes", true), (Text{"saved", Kept().string()}));
    const std::string carlows = Bytes(Kept());
    ASSERT_NE(carlows.find("Carlow Cranes"), std::string::npos);
    ExpectToldOfTheSavedApplication(editor, "KV1001 (Carlow Cranes, Carlow Cranes float)", carlows);
    ui.Clear();

    // Saved as KV1001 by this program, its job is the one saved there again.
    HoldJob("Bexley Transport", "Bexley low loader");
    kvaExists.OverwriteKVapp = true;
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveApplication());
    kvaExists.OverwriteKVapp = false;
    ui.Clear();
    ExpectKept(editor, "Bexley Transport");

    // "Load the last Application" of its own working copy, also in a program started afresh
    // (knowing nothing yet), keeps it the job saved there; of another program's copy under
    // the same number, it is that program's job.
    ASSERT_TRUE(StartAfreshOnTheWorkingCopy());
    ExpectKept(editor);
    LoadAnotherProgramsWorkingCopy();
    ASSERT_EQ(gJobID.CompanyName, "Eastern Freight");
    ui.Answer(vbOK);
    EXPECT_EQ(MakeMinute(editor), Fresh().string());
    EXPECT_NE(ui.MessageTexts().back().find("the application KV1001 (Bexley Transport, Bexley low loader)"),
              std::string::npos)
        << ui.MessageTexts().back();
    EXPECT_NE(Bytes(Kept()).find("Bexley Transport"), std::string::npos);
    ui.Clear();

    // A new job, begun after a read of KV1001 and given the same number, is another job.
    gJobID.KVNumber = "KV1001";
    ASSERT_TRUE(LoadApplication());
    ui.Clear();
    ClearApplicationData();
    HoldJob("Dunmore Logistics", "Dunmore trailer");
    ui.Answer(vbOK);
    EXPECT_EQ(MakeMinute(editor), Fresh().string());
    EXPECT_NE(Bytes(Kept()).find("Bexley Transport"), std::string::npos);
}

TEST_F(KeptMinute, WithNoApplicationSavedTheCopyStaysTheMinuteOfTheJobThatWroteIt)
{
    RecordingLauncher editor;
    const auto toldOfAnotherUnsavedJob = [&] {
        return ui.MessageTexts().size() == 1 && ui.MessageTexts().front().rfind(kAnotherUnsavedJob, 0) == 0 &&
               ui.Shown().front().style == vbExclamation + vbOKOnly &&
               ui.MessageTexts().front().find("The report opens from " + Fresh().string() + " instead.") !=
                   std::string::npos;
    };

    // Both programs were offered KV1001 and neither saved it. This program's job makes the
    // first minute under the number, as Begin leaves its working copy: it is kept.
    HoldJob("Bexley Transport", "Bexley low loader");
    ASSERT_TRUE(SaveJobToTempFiles());
    ExpectKept(editor);
    const std::string bexleys = Bytes(Kept());
    ASSERT_NE(bexleys.find("Bexley Transport"), std::string::npos);

    // The other program's job makes its minute: told, the copy stays this job's, and its
    // own minute opens from the temporary folder.
    const Text avon = AnotherProgramsMinute("Avon Haulage");
    // (Its report is of lines: the box's two lines are two of them.)
    ASSERT_EQ(avon.size(), 3u) << ::testing::PrintToString(avon);
    EXPECT_EQ(avon[0], Fresh().string());
    EXPECT_EQ(avon[1].rfind(kAnotherUnsavedJob, 0), 0u) << avon[1];
    EXPECT_EQ(avon[2], "The report opens from " + Fresh().string() + " instead.");
    EXPECT_EQ(Bytes(Kept()), bexleys);
    EXPECT_NE(Bytes(Fresh()).find("Avon Haulage"), std::string::npos);

    // This program's own job, changed and made again, replaces the copy it wrote; so does
    // the job loaded from its working copy in a program started afresh.
    gJobID.KVVDescription = gCurrentKVV.Name = "Bexley low loader, dolly added";
    ExpectKept(editor, "dolly added");
    ASSERT_TRUE(StartAfreshOnTheWorkingCopy());
    gJobID.KVVDescription = gCurrentKVV.Name = "Bexley low loader, two dollies";
    ExpectKept(editor, "two dollies");
    const std::string ours = Bytes(Kept());

    // Jobs that are not the one that wrote the copy are told and the copy stays: the other
    // program's job loaded from its working copy, and a new job (File > New) given the
    // number of a copy the job before it wrote.
    LoadAnotherProgramsWorkingCopy();
    ASSERT_EQ(gJobID.CompanyName, "Eastern Freight");
    ui.Answer(vbOK);
    EXPECT_EQ(MakeMinute(editor), Fresh().string());
    EXPECT_TRUE(toldOfAnotherUnsavedJob()) << ::testing::PrintToString(ui.MessageTexts());
    EXPECT_EQ(Bytes(Kept()), ours);
    ui.Clear();
    // (Under KV1002, which this program's job takes first, so that it has written a copy.)
    const std::filesystem::path kv1002 = Db("Reports/KV1002.html");
    HoldJob("Bexley Transport", "Bexley low loader, two dollies");
    gJobID.KVNumber = "KV1002";
    EXPECT_EQ(MakeMinute(editor), kv1002.string());
    const std::string first = Bytes(kv1002);
    ClearApplicationData();
    HoldJob("Bexley Transport", "Bexley low loader, three dollies");
    gJobID.KVNumber = "KV1002";
    ui.Answer(vbOK);
    EXPECT_EQ(MakeMinute(editor), Fresh().string());
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts().front().find("no application is saved in the database as KV1002, and the copy kept "
                                             "there is the minute of another job"),
              std::string::npos)
        << ui.MessageTexts().front();
    EXPECT_EQ(Bytes(kv1002), first);
    ui.Clear();
    HoldJob("Bexley Transport", "Bexley low loader, two dollies");

    // Once the other program saves KV1001, the copy is the saved job's: its minute replaces
    // the unsaved one, any other job is told of the application, and a read of it keeps it.
    ASSERT_EQ(AnotherProgramsMinute("Carlow Cranes", true), Text{Kept().string()});
    const std::string carlows = Bytes(Kept());
    ASSERT_NE(carlows.find("Carlow Cranes"), std::string::npos);
    ExpectToldOfTheSavedApplication(editor, "KV1001 (Carlow Cranes, Carlow Cranes float)", carlows);
    ui.Clear();
    gJobID.KVNumber = "KV1001";
    ASSERT_TRUE(LoadApplication());
    ui.Clear();
    ExpectKept(editor);
}

// Another program writes its working copy, with the note that its job is the application
// saved as KV1001, while this program loads its own unsaved job under the same number from
// the copy before it ("Load the last Application"): that note is not this job's, and its
// minute never replaces the saved application's kept copy.
TEST_F(KeptMinute, ANoteWrittenWhileTheWorkingCopyIsReadIsNotTheJobsRead)
{
    RecordingLauncher editor;
    // The other program saves its job as KV1001, keeps its minute and leaves its working copy.
    ASSERT_EQ(InAnotherProgram([&](Text& report) {
                  RecordingLauncher itsEditor;
                  HoldJob("Avon Haulage", "Avon Haulage float");
                  report.push_back(SaveApplication() ? "saved" : "not saved");
                  report.push_back(MakeMinute(itsEditor));
                  report.push_back(SaveJobToTempFiles() ? "copied" : "not copied");
              }),
              (Text{"saved", Kept().string(), "copied"}));
    const std::string avons = Bytes(Kept());
    std::map<std::filesystem::path, std::string> itsCopy;
    for (const StoreFile& file : WorkingCopyFiles())
        if (std::filesystem::exists(file.path)) itsCopy[file.path] = Bytes(file.path);
    itsCopy[Temp("kvsaved.dat")] = Bytes(Temp("kvsaved.dat"));
    ASSERT_NE(itsCopy[Temp("kvsaved.dat")].find("KV1001"), std::string::npos);

    // This program's own job under KV1001, never saved, as its working copy.
    ForgetSavedApplicationOfJob();
    HoldJob("Bexley Transport", "Bexley low loader");
    ASSERT_TRUE(SaveJobToTempFiles());
    // The other program's copy and note land once this program has read its job from the
    // copy, as it reads the copy's files again.
    gJobID.CompanyName.clear();
    bool written = false;
    SetReadFault([&](const std::filesystem::path& file) {
        if (!written && file.filename() == "kva1.txt" && gJobID.CompanyName == "Bexley Transport") {
            written = true;
            for (const auto& [path, bytes] : itsCopy) test::TempInstall::Write(path, bytes);
        }
        return false;
    });
    const bool loaded = LoadJobFromTempFiles();
    SetReadFault(nullptr);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(written);
    ASSERT_EQ(gJobID.CompanyName, "Bexley Transport");

    ExpectToldOfTheSavedApplication(editor, "KV1001 (Avon Haulage, Avon Haulage float)", avons);
}

} // namespace
} // namespace orvex

namespace orvex {
namespace {

// A job saved by an earlier version and left as the working copy, which kept no note of the
// saved application beside it, read back by "Load the last Application" after the upgrade
// and dated today by its Begin: its records are those saved under its number, so it is
// that application, and its minute replaces the kept copy without a word. Changed in
// anything but its date, it is another job and is told.
TEST_F(KeptMinute, AWorkingCopyWithoutANoteWhoseRecordsAreTheSavedApplicationsKeepsItsMinute)
{
    RecordingLauncher editor;
    HoldJob("Mallee Transformer Logistics", "Mallee float");
    gJobID.JobIDDate = "03/02/2025";
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveApplication());
    ui.Clear();
    ExpectKept(editor, "Mallee Transformer Logistics");
    ui.Clear();
    ASSERT_TRUE(SaveJobToTempFiles());
    std::filesystem::remove(Temp("kvsaved.dat"));
    test::TempInstall::Write(Kept(), "the minute the earlier version kept");

    // The upgraded program, started afresh on that copy.
    ClearApplicationData();
    ForgetSavedApplicationOfJob();
    ASSERT_TRUE(LoadJobFromTempFiles());
    ASSERT_EQ(gJobID.CompanyName, "Mallee Transformer Logistics");
    gJobID.JobIDDate = TodayDateText();
    ExpectKept(editor, "Mallee Transformer Logistics");

    // Started afresh again: the job has become that application, and the note says so.
    ASSERT_TRUE(StartAfreshOnTheWorkingCopy());
    ExpectKept(editor);

    // Another vehicle under the same number is another job.
    ASSERT_TRUE(SaveJobToTempFiles());
    std::filesystem::remove(Temp("kvsaved.dat"));
    ForgetSavedApplicationOfJob();
    ASSERT_TRUE(LoadJobFromTempFiles());
    const std::string kept = Bytes(Kept());
    gJobID.KVVDescription = gCurrentKVV.Name = "Mallee float, dolly added";
    ExpectToldOfTheSavedApplication(editor, "KV1001 (Mallee Transformer Logistics, Mallee float)", kept);
}

} // namespace
} // namespace orvex
