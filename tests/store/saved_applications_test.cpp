/*
 * Exercises saving, loading, deleting and backing up a job against real files in a temporary
 * install. The job lives in globals such as gJobID, gJobOptions and gRouteLinks, which
 * SaveApplication writes out and LoadApplication fills again. A test sets those globals, queues
 * with ui.Answer one reply for each message box it expects, makes the call, then compares file
 * contents, box texts or CurrentJob. A round trip runs in a fixed order: save, ForgetJob,
 * Reconfigure, load. Refusals and failures are judged by Snapshot or CurrentJob being equal before
 * and after.
 */
#include "platform/record_file.h"
#include "store/application_files.h"
#include "store/database_fixture.h"
#include "store/links.h"
#include "store/routes.h"
#include "store/saved_applications.h"
#include "store/working_copy.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using Text = std::vector<std::string>;
// The seventh file, vaz.txt, holds one record for each selected structure. Saving an ordinary
// route job does not create it, so a test must not expect it to exist after every save.
const char* const kSevenFiles[] = {"kva1.txt", "kvr1.txt", "kvr2.txt", "kvv2.txt", "kvv3.txt", "kvoa.txt", "vaz.txt"};

// Holds the starting state shared by the tests: a sample network, the job KV106 in the globals and
// KV105 as the last application number. The helpers below move the globals between "just saved",
// "forgotten" and "another job held".
class SavedApplications : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        WriteSampleNetwork();
        // One below the sample job's number, so that the first save of KV106 has a visible effect
        // on this file: it goes from KV105 to KV106.
        WriteLines(Db("lastapplication.dat"), {"KV105"});
        SetSampleJob("KV106");
    }
    static void SetJob(const std::string& kv) { SetSampleJob(kv); }
    // KV106 saved, then the job KV200 held, which a refused load leaves as it is.
    Job SaveThenHoldAnother()
    {
        // The reply is for the "Application has been saved" box. The job returned carries the
        // number KV200, so a caller that sets gJobID.KVNumber to KV106 for a load must put KV200
        // back before it compares CurrentJob with this value.
        ui.Answer(vbOK);
        EXPECT_TRUE(SaveApplication());
        SetJob("KV200");
        gJobID.CompanyName = "Unchanged";
        return CurrentJob();
    }

    // Empties the store's globals so that whatever a later load shows must have come from the
    // files. Only the KV number is carried over, because LoadApplication finds the application by
    // it; it has to be copied out before the reset.
    static void ForgetJob()
    {
        const std::string kv = gJobID.KVNumber;
        test::ResetStoreGlobals();
        test::SetBaseNames(gDefaults);
        gJobID.KVNumber = kv;
    }
    // Points the defaults at the temporary install's database and temp folders again. Each
    // ForgetJob in these tests is followed by this call before anything is loaded.
    void Reconfigure()
    {
        gDefaults.DataDirectory = install.database.string();
        gDefaults.TempDir = install.temp.string();
    }
};

TEST_F(SavedApplications, ASaveWritesOneRecordSetAndALoadBringsEveryFieldBack)
{
    // With the form visible, the save first takes the job from it, which is why ReadFromDisplay is
    // the one call recorded below.
    jobForm.visible = true;
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveApplication());
    EXPECT_EQ(ui.MessageTexts(), (Text{"Application has been saved"}));
    EXPECT_TRUE(gApplicationSaved);
    EXPECT_EQ(jobForm.calls, (Text{"ReadFromDisplay"}));

    // The whole file is compared as bytes because the comments field holds a CR LF inside its
    // quotes: one record of eight fields lies over two physical lines. The vehicle factor has no
    // field of its own; it travels at the end of the comments, after two blanks.
    EXPECT_EQ(Bytes(App("kva1.txt")),
              "\"KV106\",\"P-1\",\"Arlen to Corrin\",\"Crane\",\"First line\r\nSecond line  "
              "*VehReductnFactor=.9\",\"01/02/2012\",\"Corrin Heavy Haulage\",\"R. Tanner\"\r\n");
    EXPECT_EQ(Lines(App("kvr1.txt")), (Text{"\"KV106\",\"NA\",\"Ann - Gus\",\"3\",\"Corrin depot\",\"Site track\""}));
    EXPECT_EQ(Lines(App("kvr2.txt")), (Text{"\"KV106\",\"NA\",\"1\",\"100200\",\"R5\",\"True\"",
                                            "\"KV106\",\"NA\",\"2\",\"200300\",\"R5\",\"False\"",
                                            "\"KV106\",\"NA\",\"3\",\"600700\",\"L600700\",\"True\""}));
    EXPECT_EQ(Lines(App("kvv2.txt")),
              (Text{"\"KV106\",\"MC2\",\"Crane\",\"2\",\"24\",\"235.2\",\"1.65\",\"4\",\"2.75\""}));
    // One record for each axle, numbered from 1 in the third field, with its load in the fourth.
    // The two loads of 12 add up to the 24 in the vehicle record of kvv2.txt, whose fourth field
    // gives the 2 axles.
    EXPECT_EQ(Lines(App("kvv3.txt")), (Text{"\"KV106\",\"MC2\",\"1\",\"12\",\"0\",\"2.75\",\"12\"",
                                            "\"KV106\",\"MC2\",\"2\",\"12\",\"1.65\",\"3.5\",\"10.2857142857143\""}));
    EXPECT_EQ(Lines(App("kvoa.txt")), (Text{"\"KV106\",\"False\",\"True\",\"2\",\"True\",\"1\",\"False\",\"3.5\",\"4\","
                                            "\"True\",\"1.5\",\"140\""}));
    EXPECT_FALSE(std::filesystem::exists(App("vaz.txt")));
    EXPECT_EQ(Lines(Db("lastapplication.dat")), (Text{"KV106"}));

    const Job saved = CurrentJob();
    ForgetJob();
    Reconfigure();
    // Lower case on purpose: the load must find the record stored as "KV106" whatever case the
    // number is typed in, and the identity it brings back must equal the saved one.
    gJobID.KVNumber = "kv106";
    jobForm.calls.clear();
    ASSERT_TRUE(LoadApplication());
    Job loaded = CurrentJob();
    loaded.route.NumSections = saved.route.NumSections; // the job form counts the sections
    EXPECT_EQ(loaded.id, saved.id);
    EXPECT_EQ(loaded.vehicle, saved.vehicle);
    EXPECT_EQ(loaded.route, saved.route);
    EXPECT_EQ(loaded.links, saved.links);
    EXPECT_EQ(loaded.plans, saved.plans);
    EXPECT_EQ(loaded.options, saved.options);
    EXPECT_EQ(jobForm.extraStructures, "");
    EXPECT_EQ(jobForm.calls, (Text{"UpdateDisplay"}));
    // The load writes the working copy.
    EXPECT_EQ(Lines(Temp("kvr1.txt")), (Text{"\"NA\",\"Ann - Gus\",\"3\",\"Corrin depot\",\"Site track\""}));
}

TEST_F(SavedApplications, CommentsWithLineBreaksAndQuotesComeBackTheSameAfterTheFirstRound)
{
    // With the factor switched off no marker is added, so the blanks at both ends of the comments
    // survive. With a marker they would be trimmed, as "  Wide load  " is in the next test.
    gJobOptions.ApplyVehFactor = false;
    gJobID.JobIDComments = "  Escort \"A\" required.\r\n\r\nTravel 9 pm - 5 am.\r\n  ";
    // Each round saves under a new number the comments that the previous load left in gJobID. The
    // first round turns the double quotes into single ones; from then on the text must stay the
    // same, so that repeated saving does not wear it away.
    std::vector<std::string> rounds;
    for (const char* kv : {"KV200", "KV201", "KV202"}) {
        gJobID.KVNumber = kv;
        ui.Answer(vbOK);
        ASSERT_TRUE(SaveApplication());
        ForgetJob();
        Reconfigure();
        ASSERT_TRUE(LoadApplication());
        rounds.push_back(gJobID.JobIDComments);
    }
    EXPECT_EQ(rounds[0], "  Escort 'A' required.\r\n\r\nTravel 9 pm - 5 am.\r\n  ");
    EXPECT_EQ(rounds[1], rounds[0]);
    EXPECT_EQ(rounds[2], rounds[0]);
    EXPECT_FALSE(gJobOptions.ApplyVehFactor);
    EXPECT_EQ(gJobOptions.VehReductionFactor, 0.9);
}

TEST_F(SavedApplications, TheVehicleFactorMarkerAndTheStoredBar)
{
    struct Case {
        const char* comments;
        bool apply;
        double factor;
        const char* stored;
        const char* loaded;
    };
    // The marker follows the trimmed comments after two blanks, or stands alone when they are
    // empty; .9 is written without a leading zero. The last row has the factor off: its 0.75 is
    // not stored and loads as 0.9. The bar in that row is stored as it is but reads back as a form
    // feed and a carriage return.
    const Case cases[] = {
        {"  Wide load  ", true, 0.9, "Wide load  *VehReductnFactor=.9", "Wide load"},
        {"", true, 0.9, "*VehReductnFactor=.9", ""},
        {"x", true, 1, "x  *VehReductnFactor=1", "x"},
        {"a|b", false, 0.75, "a|b", "a\f\rb"},
    };
    int n = 300;
    for (const Case& c : cases) {
        gJobID.KVNumber = "KV" + std::to_string(++n);
        gJobID.JobIDComments = c.comments;
        gJobOptions.ApplyVehFactor = c.apply;
        gJobOptions.VehReductionFactor = c.factor;
        ui.Answer(vbOK);
        ASSERT_TRUE(SaveApplication());
        ForgetJob();
        Reconfigure();
        // A value found in no row and different from the 0.9 used when there is no marker, so the
        // check below fails if the load leaves the factor untouched.
        gJobOptions.VehReductionFactor = 0.5;
        ASSERT_TRUE(LoadApplication());
        EXPECT_EQ(gJobID.JobIDComments, c.loaded) << c.comments;
        EXPECT_EQ(gJobOptions.ApplyVehFactor, c.apply);
        EXPECT_EQ(gJobOptions.VehReductionFactor, c.apply ? c.factor : 0.9);
    }
    // None of these comments holds a line break, so each record is one line and line i belongs to
    // case i. Adding a case with a line break would shift the lines after it.
    const Text stored = Lines(App("kva1.txt"));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(stored[i].find(std::string("\"") + cases[i].stored + "\""), std::string::npos) << stored[i];

    // A factor that is not a number as a whole is named, never read as its leading digits.
    Text damaged = stored;
    damaged[0].replace(damaged[0].find("*VehReductnFactor=.9"), 20, "*VehReductnFactor=.9x");
    WriteLines(App("kva1.txt"), damaged);
    gJobID.KVNumber = "KV301";
    ui.Answer(vbOK);
    EXPECT_FALSE(LoadApplication());
    EXPECT_EQ(ui.MessageTexts().back(), "Error in reading database file kva1.txt (Saved applications: identity)\r\n"
                                        "The file may be corrupted.\r\nLine 1: \".9x\" is not a number.\r\nThe "
                                        "application has not been loaded.");
}

// The date field of the KV number's identity record, as the file holds it.
std::string StoredDate(const std::filesystem::path& identities, const std::string& kv)
{
    // Reads whole records of eight fields rather than lines, because comments with a line break
    // spread a record over two lines. The number is compared exactly, case included, and the first
    // match wins; the date is the sixth field, at index 5. A number that is not found fails the
    // test and gives an empty text.
    RecordReader reader(identities);
    while (!reader.AtEnd()) {
        const std::vector<Field> record = reader.ReadRecord(8);
        if (record[0].text == kv) return record[5].text;
    }
    ADD_FAILURE() << kv << " is not in " << identities;
    return {};
}

TEST_F(SavedApplications, ADayMonthYearDateIsWrittenInFullAndAnyOtherTextAsItIs)
{
    struct Case {
        const char* typed;
        const char* stored;
    };
    // A two-digit year gets 20 in front and a one-digit day or month a leading zero: "1/2/12"
    // becomes "01/02/2012". Anything with another number of parts, other digit counts or letters
    // is stored as typed, so "5/3/024" with its three-digit year stays as it is. Blanks around a
    // complete date are dropped.
    const Case cases[] = {
        // day/month/year, one or two digits for the day and month, two or four for the year
        {"1/2/12", "01/02/2012"},
        {"5/3/24", "05/03/2024"},
        {"12/11/26", "12/11/2026"},
        {"12/1/2026", "12/01/2026"},
        {"05/03/2024", "05/03/2024"},
        {" 05/03/2007 ", "05/03/2007"},
        // no such date: nothing is made up
        {"", ""},
        {"15.12.26", "15.12.26"},
        {"1/2/3", "1/2/3"},
        {"5/3/024", "5/3/024"},
        {"123/4/24", "123/4/24"},
        {"a/b/26", "a/b/26"},
        {"5/3/24/1", "5/3/24/1"},
        // as an earlier save completed an empty box, once and twice
        {"002000", "002000"},
        {"0000202000", "0000202000"},
    };
    int n = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        const std::string kv = "KV" + std::to_string(++n);
        gJobID.KVNumber = kv;
        gJobID.JobIDDate = c.typed;
        ui.Answer(vbOK);
        ASSERT_TRUE(SaveApplication());
        EXPECT_EQ(StoredDate(App("kva1.txt"), kv), c.stored);
        // Read back and saved again over itself: the date stays as it was written.
        for (int round = 0; round < 2; ++round) {
            ForgetJob();
            Reconfigure();
            ASSERT_TRUE(LoadApplication());
            EXPECT_EQ(gJobID.JobIDDate, c.stored);
            // The number is in the files by now, so without this flag the save would stop at the
            // prompt and write nothing. Two rounds show that a stored text such as "002000" does
            // not grow with each save.
            kvaExists.OverwriteKVapp = true;
            ui.Answer(vbOK);
            ASSERT_TRUE(SaveApplication());
            kvaExists.OverwriteKVapp = false;
            EXPECT_EQ(StoredDate(App("kva1.txt"), kv), c.stored);
        }
    }
}

TEST_F(SavedApplications, AnExistingNumberInAnyCaseGoesToThePromptAndWritesNothing)
{
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveApplication());
    // The successful save has just set this flag. It is cleared so that the check below shows the
    // refused save did not set it again. No reply is queued for that save, since the prompt for an
    // existing number is a form of its own and not a message box.
    gApplicationSaved = false;
    const auto before = Snapshot();
    gJobID.KVNumber = "kv106";
    EXPECT_FALSE(SaveApplication());
    EXPECT_EQ(kvaExists.shown, 1);
    EXPECT_FALSE(gApplicationSaved);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(SavedApplications, AKeyWithADoubleQuoteIsSavedOnceAndFoundAgainAsWritten)
{
    gJobOptions.ApplyVehFactor = false;
    // Double quotes are written as single ones, so the file holds KV'7'. The search for an
    // existing number has to compare in that written form; if it used the typed text, a second
    // save would miss the record and append another set.
    gJobID.KVNumber = "KV\"7\"";
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveApplication());
    const auto once = Snapshot();
    // Two lines are the two axles of one record set; the next check is a starts-with test, as
    // rfind from position 0 can match only at the beginning.
    EXPECT_EQ(Lines(App("kvv3.txt")).size(), 2u);
    EXPECT_EQ(Lines(App("kvv3.txt"))[0].rfind("\"KV'7'\",", 0), 0u);

    // The same key again, typed either way: the prompt, and nothing written.
    for (const char* again : {"KV\"7\"", "kv'7'"}) {
        SCOPED_TRACE(again);
        gJobID.KVNumber = again;
        kvaExists.shown = 0;
        EXPECT_FALSE(SaveApplication());
        EXPECT_EQ(kvaExists.shown, 1);
        EXPECT_EQ(Snapshot(), once);
    }

    // Overwriting replaces the one record set.
    gJobID.KVNumber = "KV\"7\"";
    gJobID.CompanyName = "New company";
    kvaExists.OverwriteKVapp = true;
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveApplication());
    kvaExists.OverwriteKVapp = false;
    EXPECT_EQ(Lines(App("kvv3.txt")).size(), 2u);
    const Text identities = Lines(App("kva1.txt"));
    ASSERT_EQ(identities.size(), 2u); // one record, its comments over two lines
    // The company comes after the comments in the record, so it stands on the second physical
    // line, not on the one that starts with the number.
    EXPECT_NE(identities[1].find("New company"), std::string::npos);
}

TEST_F(SavedApplications, OddTextsAreKeptAsTheirReaderReadsThemBack)
{
    // What each text reads back as: a double quote as a single one and a line break (of any
    // kind) as one blank; everything else as it was given.
    const std::string longText(300, 'w');
    struct Case {
        const char* what;
        std::string given;
        std::string back;
    };
    // Here a line break becomes a single blank, unlike in the comments field, which keeps it. When
    // adding a letter as a hex escape, mind that the escape swallows every hex digit after it: the
    // l after FC and the t after C9 end it properly.
    const Case cases[] = {
        {"double quote", "A\"B", "A'B"},
        {"line feed", "A\nB", "A B"},
        {"carriage return", "A\rB", "A B"},
        {"CR LF", "A\r\nB", "A B"},
        {"tab", "A\tB", "A\tB"},
        {"blanks at the ends", " AB ", " AB "},
        {"300 characters", longText, longText},
        {"letters of the code page", "M\xFCller \xC9tienne", "M\xFCller \xC9tienne"},
    };
    int n = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The odd text goes into the key as well as the company name, so the number's own search
        // and storage are tested with it. The counter in front keeps the keys apart even where two
        // texts read back alike, as the three line break cases do.
        const std::string kv = "KV" + std::to_string(++n) + c.given;
        gJobID.KVNumber = kv;
        gJobID.CompanyName = c.given;
        ui.Answer(vbOK);
        ASSERT_TRUE(SaveApplication());
        ForgetJob();
        Reconfigure();
        // The number is asked for in the form it reads back as: "KV301A'B" for a job saved as
        // KV301A"B.
        gJobID.KVNumber = "KV" + std::to_string(n) + c.back;
        ASSERT_TRUE(LoadApplication());
        EXPECT_EQ(gJobID.KVNumber, "KV" + std::to_string(n) + c.back);
        // Options records hold one line each, so after the nth case the file must have n lines. A
        // line break let through in the number would show up here as an extra line.
        EXPECT_EQ(gJobID.CompanyName, c.back);
        // Every file reads whole: one record set a number, whatever the text held.
        EXPECT_EQ(Lines(App("kvoa.txt")).size(), static_cast<size_t>(n - 300));
    }
}

TEST_F(SavedApplications, AJobWithoutAKVNumberIsRefusedAfterTheFormIsRead)
{
    // The form is read first: a KV box emptied since the last read empties the record.
    class EmptyingForm : public test::RecordingJobForm {
    public:
        // Empties the number only when the save reads the form, so a check made before that
        // reading would still see KV106 and let the job through. Three blanks must count as no
        // number.
        void ReadFromDisplay() override { gJobID.KVNumber = "   "; }
    } form;
    form.visible = true;
    RegisterJobEntryForm(&form);
    const auto before = Snapshot();
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveApplication());
    EXPECT_EQ(ui.MessageTexts(), (Text{"Cannot save this application - there is no KV Number!"}));
    EXPECT_FALSE(gApplicationSaved);
    EXPECT_EQ(kvaExists.shown, 0);
    EXPECT_EQ(Snapshot(), before);
    // The local form ends with this test, so the fixture's form is registered again before the
    // pointer to it goes stale.
    RegisterJobEntryForm(&jobForm);
}

TEST_F(SavedApplications, OverwritingRemovesEveryRecordSetOfTheNumberAndAppendsOne)
{
    gJobOptions.ApplyVehFactor = false;
    ui.Answer(vbOK).Answer(vbOK).Answer(vbOK);
    gJobID.KVNumber = "KV106";
    ASSERT_TRUE(SaveApplication());
    gJobID.KVNumber = "KV107";
    ASSERT_TRUE(SaveApplication());
    // A second record set of KV106, as two users saving the same number leave it.
    for (const char* name : {"kva1.txt", "kvr1.txt", "kvr2.txt", "kvv2.txt", "kvv3.txt", "kvoa.txt"}) {
        Text lines = Lines(App(name));
        Text copy;
        for (size_t i = 0; i < lines.size(); ++i) {
            // Only lines that begin with the number start a record of KV106. In kva1.txt the line
            // after it is the rest of the same record and has to be copied along, or the file
            // would no longer split into records of eight fields.
            if (lines[i].rfind("\"KV106\"", 0) != 0) continue;
            copy.push_back(lines[i]);
            if (std::string(name) == "kva1.txt") copy.push_back(lines[i + 1]); // the comments' second line
        }
        lines.insert(lines.end(), copy.begin(), copy.end());
        WriteLines(App(name), lines);
    }
    // Typed in a third way, to show that the old sets are found in any case while the new one is
    // written exactly as typed.
    gJobID.KVNumber = "Kv106";
    gJobID.CompanyName = "New company";
    kvaExists.OverwriteKVapp = true;
    applicationList.visible = true;
    ASSERT_TRUE(SaveApplication());
    EXPECT_EQ(messageWindow.calls, (Text{"Show", "Hide"}));
    EXPECT_EQ(applicationList.shown, 1);
    const Text identities = Lines(App("kva1.txt"));
    ASSERT_EQ(identities.size(), 4u); // KV107 over two lines, then Kv106 over two lines
    EXPECT_EQ(identities[0].rfind("\"KV107\"", 0), 0u);
    EXPECT_EQ(identities[2].rfind("\"Kv106\"", 0), 0u);
    EXPECT_NE(identities[3].find("New company"), std::string::npos);
    // Three links each for KV107 and Kv106 make 6, and two axles each make 4. Before the overwrite
    // the files held 9 and 6 lines, so a leftover copy of KV106 would be counted here.
    EXPECT_EQ(Lines(App("kvr2.txt")).size(), 6u);
    EXPECT_EQ(Lines(App("kvv3.txt")).size(), 4u);
    EXPECT_EQ(Lines(App("kvoa.txt")).back().rfind("\"Kv106\"", 0), 0u);
}

TEST_F(SavedApplications, TheLastApplicationNumberRisesOnlyWithTheNumericPart)
{
    // The order matters, since each save starts from the number the one before left. From KV105,
    // KV110 is higher and is taken; KV100 is lower. The lower-case kv200 does not count as 200, so
    // KV110 stays. KV0111 counts as 111 and is kept with its zero, and 112 counts without any
    // letters.
    const std::pair<const char*, const char*> cases[] = {
        {"KV110", "KV110"}, {"KV100", "KV110"}, {"kv200", "KV110"}, {"KV0111", "KV0111"}, {"112", "112"},
    };
    for (const auto& [saved, last] : cases) {
        gJobID.KVNumber = saved;
        ui.Answer(vbOK);
        ASSERT_TRUE(SaveApplication());
        EXPECT_EQ(Lines(Db("lastapplication.dat")), (Text{last})) << saved;
    }

    // Unreadable after the appends: the application stays saved and a box names the file.
    std::filesystem::remove(Db("lastapplication.dat"));
    gJobID.KVNumber = "KV500";
    ui.Answer(vbOK).Answer(vbOK);
    ASSERT_TRUE(SaveApplication());
    // One box for each of the five saves above, then one naming the file and one for the saved
    // application: 7 in all. The index 5 used below is therefore the box about the file.
    ASSERT_EQ(ui.MessageTexts().size(), std::size(cases) + 2);
    EXPECT_NE(ui.MessageTexts()[std::size(cases)].find("lastapplication.dat"), std::string::npos);
    EXPECT_EQ(ui.MessageTexts().back(), "Application has been saved");
    EXPECT_TRUE(gApplicationSaved);
    EXPECT_FALSE(std::filesystem::exists(Db("lastapplication.dat")));
}

TEST_F(SavedApplications, AFailedSaveWritesNothingAndSaysWhichFile)
{
    // The first save creates the files: a failure must not leave some of them behind.
    const auto empty = Snapshot();
    // The fault hook is asked with a file's path and makes the write fail where it returns true.
    // It stays in force until it is replaced or set to nullptr.
    SetWriteFault([](const std::filesystem::path& p) { return p.filename() == "kvoa.txt"; });
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveApplication());
    EXPECT_EQ(Snapshot(), empty);
    SetWriteFault(nullptr);

    ui.Answer(vbOK);
    gJobID.KVNumber = "KV106";
    ASSERT_TRUE(SaveApplication());
    gApplicationSaved = false;
    const auto before = Snapshot();

    // The identities are replaced before the axles fail: they must come back.
    SetWriteFault([](const std::filesystem::path& p) { return p.filename() == "kvv3.txt"; });
    gJobID.KVNumber = "KV107";
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveApplication());
    EXPECT_EQ(ui.MessageTexts().back().rfind("Error in writing database file kvv3.txt (Saved applications: vehicle "
                                             "axles)",
                                             0),
              0u)
        << ui.MessageTexts().back();
    EXPECT_FALSE(gApplicationSaved);
    EXPECT_EQ(Snapshot(), before);

    // The same through the overwrite path, and for a delete.
    gJobID.KVNumber = "KV106";
    kvaExists.OverwriteKVapp = true;
    // One reply for the failed save and one for the failed delete, which shows a box too.
    ui.Answer(vbOK).Answer(vbOK);
    EXPECT_FALSE(SaveApplication());
    EXPECT_FALSE(DeleteApplicationRecords("KV106"));
    EXPECT_EQ(Snapshot(), before);
}

// A saved-applications file whose existence cannot be told is not taken for a missing
// one (which the save would have rewritten with the new application alone).
TEST_F(SavedApplications, AFileWhoseStateCannotBeToldStopsTheSave)
{
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveApplication());
    const auto before = Snapshot();
    // Only the step that asks whether kvv2.txt exists fails; the file itself is there and
    // readable. The save must stop at that doubt, for treating the file as new would lose the
    // vehicle record of KV106.
    SetFileStepFault([](FileStep step, const std::filesystem::path& p) {
        return step == FileStep::Check && p.filename() == "kvv2.txt";
    });
    gJobID.KVNumber = "KV107";
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveApplication());
    const std::string text = ui.MessageTexts().back();
    EXPECT_NE(text.find("kvv2.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("The application has not been saved."), std::string::npos) << text;
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(SavedApplications, WithoutTheApplicationFolderNothingIsWritten)
{
    std::filesystem::remove_all(install.database / "Application");
    const auto before = Snapshot();
    ui.Answer(vbOK);
    EXPECT_FALSE(SaveApplication());
    const std::string text = ui.MessageTexts().at(0);
    EXPECT_NE(text.find((install.database / "Application").string()), std::string::npos) << text;
    EXPECT_NE(text.find("The application has not been saved."), std::string::npos) << text;
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(gApplicationSaved);
}

TEST_F(SavedApplications, DeletingRemovesTheNumberFromEveryFile)
{
    // A job made of selected structures is the kind that writes vaz.txt, one line for each
    // structure. KV107 below is an ordinary route job and adds nothing to that file.
    SetSelectedStructures();
    ui.Answer(vbOK).Answer(vbOK);
    ASSERT_TRUE(SaveApplication());
    EXPECT_EQ(Lines(App("vaz.txt")), (Text{"\"KV106\",\"1021\"", "\"KV106\",\"0456\"", "\"KV106\",\"7002\""}));
    SetJob("KV107");
    ASSERT_TRUE(SaveApplication());

    applicationList.visible = true;
    ASSERT_TRUE(DeleteApplicationRecords("kv106"));
    EXPECT_EQ(messageWindow.calls, (Text{"Show", "Hide"}));
    EXPECT_EQ(applicationList.shown, 1);
    for (const char* name : kSevenFiles)
        for (const std::string& line : Lines(App(name))) EXPECT_EQ(line.find("KV106"), std::string::npos) << name;
    EXPECT_EQ(Lines(App("vaz.txt")), Text{});
    // The three links left are those of KV107: the delete took away only the records of the number
    // it was given.
    EXPECT_EQ(Lines(App("kvr2.txt")).size(), 3u);

    // From a loop of deletes, and without a "vaz.txt": no window, no failure.
    std::filesystem::remove(App("vaz.txt"));
    // The part from the "~" on marks a call from a loop and is not part of the number. The window
    // is then left alone, so its calls stay at the two of the first delete.
    ASSERT_TRUE(DeleteApplicationRecords("KV107~3"));
    EXPECT_EQ(messageWindow.calls.size(), 2u);
    EXPECT_EQ(Bytes(App("kva1.txt")), "");
    EXPECT_FALSE(std::filesystem::exists(App("vaz.txt")));
}

// The list marks a delete from its loop with a "~" after the number; a number may hold
// a "~" of its own, and a delete must never take another application with it.
TEST_F(SavedApplications, ANumberHoldingATildeIsDeletedAloneFromTheList)
{
    const Text numbers = {"KV999", "KV999~B", "KV999~", "KV999~B~C"};
    for (const std::string& kv : numbers) {
        SetJob(kv);
        ui.Answer(vbOK);
        ASSERT_TRUE(SaveApplication()) << kv;
    }
    // Gives the first field of each record in file order. It goes through the record reader
    // because a line is not a record in kva1.txt, and FieldText counts fields from 1.
    const auto firstFields = [](size_t file) {
        Text firsts;
        for (const Record& r : ReadStoreRecords(SavedApplicationFiles()[file], kApplicationFiles[file].savedFields))
            firsts.push_back(FieldText(r, 1));
        return firsts;
    };
    // Only the last "~" is the mark: "KV999~B~" deletes KV999~B and "KV999~~" deletes KV999~.
    // Cutting at the first one would delete KV999 each time. The lists build on each other, as
    // every delete works on what the previous one left.
    const std::vector<std::pair<std::string, Text>> deletes = {
        {"KV999~B~", {"KV999", "KV999~", "KV999~B~C"}},
        {"KV999~~", {"KV999", "KV999~B~C"}},
        {"KV999~B~C~", {"KV999"}},
    };
    for (const auto& [argument, left] : deletes) {
        ASSERT_TRUE(DeleteApplicationRecords(argument)) << argument;
        for (const size_t file : {kKva1, kKvr1, kKvv2, kKvoa})
            EXPECT_EQ(firstFields(file), left) << argument << " " << kApplicationFiles[file].name;
        EXPECT_EQ(firstFields(kKvr2).size(), 3 * left.size()) << argument;
        EXPECT_EQ(firstFields(kKvv3).size(), 2 * left.size()) << argument;
    }
}

// Links deleted from the link database after the application was saved: the job's route
// keeps them where they were, marked, the load says which, and the analysis will not begin
// over the one that is travelled.
TEST_F(SavedApplications, ARouteWhoseLinksWereDeletedKeepsThemAndTellsWhich)
{
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveApplication());
    const Job saved = CurrentJob();
    ASSERT_TRUE(DeleteLinkRecords("100200", 2));
    // A deleted link that is not included is still named in the warning at load, but
    // MissingLinksRefusal leaves it out: the text expected below lists 100200 alone.
    ASSERT_TRUE(DeleteLinkRecords("200300", 2)); // not included in the route
    ForgetJob();
    Reconfigure();
    ui.Answer(vbOK);
    ASSERT_TRUE(LoadApplication());
    ASSERT_EQ(ui.MessageTexts().size(), 2u);
    EXPECT_EQ(ui.MessageTexts()[1],
              "WARNING! The route of application KV106 names links that are not in the link database:\r\n"
              "    100200\r\n    200300\r\n"
              "The structures of these links cannot be assessed until the links are rebuilt or the route is changed. "
              "The route keeps them, marked on the Route tab as not in the link database.");
    ASSERT_EQ(gRouteHeader.NumLinks, 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(gRouteLinks[i].LinkNumber, saved.links[i].LinkNumber);
        EXPECT_EQ(gRouteLinks[i].Included, saved.links[i].Included);
        EXPECT_EQ(gRouteLinks[i].SectionRouteNumber, saved.links[i].SectionRouteNumber);
        // Links are numbered from 1; the first two were deleted and only the third is still in the
        // link database. Their numbers, order and inclusion must be as saved, while the structure
        // count of a deleted link drops to 0.
        EXPECT_EQ(gRouteLinks[i].NotInLinkList, i < 3) << i;
    }
    EXPECT_EQ(gRouteLinks[1].NumStructures, 0);
    EXPECT_EQ(gRouteLinks[3].NumStructures, saved.links[3].NumStructures);
    EXPECT_EQ(MissingLinksRefusal(),
              "The analysis cannot begin: the route holds a link that is not in the link database:\r\n    100200\r\n"
              "The structures of this link cannot be assessed. Once the link is in the link database again (Link > "
              "Create a new link), press \"Begin the analysis\" again: the route then takes it as the database holds "
              "it. Or take it off the route on the Route tab.\r\nNothing has been analysed.");

    // Read again after the job's working copy: still marked, without a box.
    ForgetJob();
    Reconfigure();
    // This reads the working copy that LoadApplication wrote to the temp folder, not the saved
    // application. No reply is queued, because the warning is given once, when the application is
    // loaded.
    ASSERT_TRUE(LoadJobFromTempFiles());
    EXPECT_TRUE(gRouteLinks[1].NotInLinkList);
    EXPECT_FALSE(gRouteLinks[3].NotInLinkList);
    EXPECT_NE(MissingLinksRefusal().find("    100200\r\n"), std::string::npos);
    EXPECT_EQ(ui.MessageTexts().size(), 2u);
}

TEST_F(SavedApplications, ASelectedStructuresApplicationLoadsAsTheDummyLink)
{
    SetSelectedStructures();
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveApplication());
    std::filesystem::remove(Db("KVL1.txt")); // not needed for a list of structures
    ForgetJob();
    Reconfigure();
    ASSERT_TRUE(LoadApplication());
    // Entry 0 is unused, so one link makes a size of 2. The 3 in the dummy link is its number of
    // structures, and the third of them, 7002, is the third one saved.
    EXPECT_EQ(gRouteLinks.size(), 2u);
    EXPECT_EQ(gRouteLinks[1],
              (RouteLink{"999999", "Dummy Link", "Dummy Link", 3, "N/A", "Analysis of selected structures", 1, true}));
    EXPECT_EQ(gLinkPlans(1, 3), "7002");
    EXPECT_EQ(gRouteHeader.RouteName, "Analysis of selected structures only");
    EXPECT_EQ(gRouteHeader.RouteNumber, "NA");
    EXPECT_EQ(gRouteHeader.NumSections, 1);
    EXPECT_EQ(jobForm.buttons, (std::vector<std::pair<std::string, bool>>{{"cmdAppendLink", false},
                                                                          {"cmdInsAfter", false},
                                                                          {"cmdRouteDelete", false},
                                                                          {"cmdSaveToDatabase", false}}));
}

TEST_F(SavedApplications, ALoadThatCannotReadAFileLeavesTheJob)
{
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveApplication());
    SetJob("KV106");
    // Makes the job in memory differ from the saved one of the same number, so that even a partial
    // load would show in the comparison.
    gJobID.CompanyName = "Unchanged";
    const Job before = CurrentJob();
    const std::string options = Bytes(App("kvoa.txt"));
    std::filesystem::remove(App("kvoa.txt"));
    ui.Answer(vbOK);
    EXPECT_FALSE(LoadApplication());
    EXPECT_NE(ui.MessageTexts().back().find("kvoa.txt"), std::string::npos);
    EXPECT_EQ(CurrentJob(), before);

    // A number the forms engine cannot hold is the file's reading error, named.
    test::TempInstall::Write(App("kvoa.txt"), options);
    for (const char* file : {"kvv2.txt", "kvr1.txt", "kvv3.txt"}) {
        SCOPED_TRACE(file);
        const std::string saved = Bytes(App(file));
        std::string damaged = saved;
        const size_t field = damaged.find("\",\"", damaged.find("KV106")) + 3;
        // Despite its name this is where the fourth field starts: field is the start of the
        // second, and two more separators are passed. In kvv2.txt the "2" there becomes
        // "&HFFFFFFFFFFFFFFFF2", which is read as a hexadecimal number and found too large.
        const size_t third = damaged.find("\",\"", damaged.find("\",\"", field) + 3) + 3;
        damaged.insert(third, "&HFFFFFFFFFFFFFFFF");
        // Only the first line is kept. For kvv3.txt that also drops axle 2, yet the box must speak
        // of the number: the reading error comes before any check that the record set is complete.
        WriteLines(App(file), {damaged.substr(0, damaged.find("\r\n"))});
        ui.Answer(vbOK);
        EXPECT_FALSE(LoadApplication());
        EXPECT_NE(ui.MessageTexts().back().find(file), std::string::npos) << ui.MessageTexts().back();
        EXPECT_NE(ui.MessageTexts().back().find("too large"), std::string::npos) << ui.MessageTexts().back();
        EXPECT_EQ(CurrentJob(), before);
        test::TempInstall::Write(App(file), saved);
    }
}

// A number damaged by hand is named at its line and the application is not read: its
// leading digits would load axle 2 of "1x2" as 1 t, or a working stress of "1x40" as 1 %.
TEST_F(SavedApplications, ADamagedNumberIsNamedAtItsLineAndTheApplicationIsNotRead)
{
    const Job before = SaveThenHoldAnother();
    struct Case {
        const char* file;
        int line;
        size_t field; // from 1
        const char* text;
        const char* role;
    };
    // Each text starts with, or looks like, a number: "3O" and "O1" have the letter O, and "2,75"
    // and "1,5" have a comma where the files use a point. Line and field pick the value to spoil,
    // such as the load of axle 2 in the first row.
    const Case cases[] = {
        {"kvv3.txt", 2, 4, "1x2", "vehicle axles"},
        {"kvv3.txt", 1, 3, "O1", "vehicle axles"},
        {"kvv2.txt", 1, 9, "2,75", "vehicle"},
        {"kvv2.txt", 1, 5, "2.4.1", "vehicle"},
        {"kvoa.txt", 1, 12, "1x40", "analysis options"},
        {"kvoa.txt", 1, 11, "1,5", "analysis options"},
        {"kvr1.txt", 1, 4, "3O", "route"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.text);
        const std::string whole = Bytes(App(c.file));
        Text lines = Lines(App(c.file));
        std::string& line = lines[static_cast<size_t>(c.line - 1)];
        line = WithField(line, c.field, c.text);
        WriteLines(App(c.file), lines);
        // Taken after the damage, so it shows that a refused load neither repairs the file nor
        // writes a working copy.
        const auto files = Snapshot();
        gJobID.KVNumber = "KV106";
        ui.Answer(vbOK);
        EXPECT_FALSE(LoadApplication());
        EXPECT_EQ(ui.MessageTexts().back(),
                  std::string("Error in reading database file ") + c.file + " (Saved applications: " + c.role +
                      ")\r\nThe file may be corrupted.\r\nLine " + std::to_string(c.line) + ": \"" + c.text +
                      "\" is not a number.\r\nThe application has not been loaded.");
        gJobID.KVNumber = "KV200";
        EXPECT_EQ(CurrentJob(), before);
        EXPECT_EQ(Snapshot(), files);
        test::TempInstall::Write(App(c.file), whole);
    }
    // The control: the files as the save wrote them read whole.
    gJobID.KVNumber = "KV106";
    ASSERT_TRUE(LoadApplication());
    // Index 0 is unused here as well. The 12 of axle 2 and the 140 are values that were spoiled
    // above, now read from the restored files.
    EXPECT_EQ(gCurrentKVV.AxleLoad, (std::vector<double>{0, 12, 12}));
    EXPECT_EQ(gJobOptions.WSF, 140);
}

// A record set that lost records (a save cut short, a file edited by hand) is refused
// whole, naming the number: loaded, it would be a different vehicle or route.
TEST_F(SavedApplications, AnIncompleteRecordSetIsRefusedNamingTheNumber)
{
    const Job before = SaveThenHoldAnother();
    struct Case {
        const char* file;
        int dropLine; // the line of the file taken away, from 1
        const char* told;
    };
    // KV106 is the only application saved, so a line number picks one of its records. What is
    // missing can be told from another file: the route record in kvr1.txt holds the 3 and the
    // vehicle record in kvv2.txt the 2 axles.
    const Case cases[] = {
        {"kvv3.txt", 2, "kvv3.txt holds no record of its vehicle's axle 2"},
        {"kvr2.txt", 3, "kvr2.txt holds 2 of its 3 route links"},
        {"kvoa.txt", 1, "kvoa.txt holds no analysis options record of it"},
        {"kvv2.txt", 1, "kvv2.txt holds no vehicle record of it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string whole = Bytes(App(c.file));
        Text lines = Lines(App(c.file));
        lines.erase(lines.begin() + (c.dropLine - 1));
        WriteLines(App(c.file), lines);
        gJobID.KVNumber = "kv106";
        ui.Answer(vbOK);
        EXPECT_FALSE(LoadApplication());
        const std::string box = ui.MessageTexts().back();
        EXPECT_NE(box.find("The saved application kv106 is incomplete in the database:"), std::string::npos) << box;
        EXPECT_NE(box.find(c.told), std::string::npos) << box;
        EXPECT_NE(box.find("The application has not been loaded."), std::string::npos) << box;
        gJobID.KVNumber = "KV200";
        EXPECT_EQ(CurrentJob(), before);
        test::TempInstall::Write(App(c.file), whole);
    }
    // Both axles gone is the same refusal.
    WriteLines(App("kvv3.txt"), {});
    gJobID.KVNumber = "KV106";
    ui.Answer(vbOK);
    EXPECT_FALSE(LoadApplication());
    EXPECT_NE(ui.MessageTexts().back().find("kvv3.txt holds no record of its vehicle's axles 1, 2"), std::string::npos)
        << ui.MessageTexts().back();
}

TEST_F(SavedApplications, BackupAndRestoreCopyTheSevenFilesTogether)
{
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveApplication());
    const auto saved = Snapshot();
    // The argument 1 copies the files to the temp folder and 0 copies them back. There is no
    // vaz.txt at this point, so no backup of it is made, and a restore takes that as "there was
    // none" and removes a newer one.
    ASSERT_TRUE(BackupApplicationFiles(1));
    EXPECT_EQ(Bytes(Temp("KVA1-Backup.txt")), Bytes(App("kva1.txt")));
    EXPECT_EQ(Bytes(Temp("KVOA-Backup.txt")), Bytes(App("kvoa.txt")));
    EXPECT_FALSE(std::filesystem::exists(Temp("VAZ-Backup.txt")));

    ASSERT_TRUE(DeleteApplicationRecords("KV106"));
    // A "vaz.txt" made after the backup goes with the restore.
    WriteLines(App("vaz.txt"), {"\"KV999\",\"1021\""});
    ASSERT_TRUE(BackupApplicationFiles(0));
    EXPECT_FALSE(std::filesystem::exists(App("vaz.txt")));
    auto restored = Snapshot();
    // The snapshot covers the temp folder too, and the backups there were made after the first
    // snapshot, so they are left out before comparing.
    std::erase_if(restored, [](const auto& f) { return f.first.find("Backup") != std::string::npos; });
    EXPECT_EQ(restored, saved);

    // A backup that is missing a file restores nothing.
    std::filesystem::remove(Temp("KVR2-Backup.txt"));
    // Without KVR2-Backup.txt the restore must stop before its first copy; a restore of the other
    // files alone would leave an application without its route links.
    ASSERT_TRUE(DeleteApplicationRecords("KV106"));
    const auto deleted = Snapshot();
    EXPECT_FALSE(BackupApplicationFiles(0));
    EXPECT_EQ(Snapshot(), deleted);
}

// A restore that cannot take away the "vaz.txt" made after the backup says so.
TEST_F(SavedApplications, ARestoreThatCannotRemoveTheNewerVazFails)
{
    ui.Answer(vbOK);
    ASSERT_TRUE(SaveApplication());
    ASSERT_TRUE(BackupApplicationFiles(1));
    // A directory of that name with something inside cannot be removed as a file can, which makes
    // the removal fail without a fault hook.
    std::filesystem::create_directories(App("vaz.txt") / "held");
    EXPECT_FALSE(BackupApplicationFiles(0));
    EXPECT_TRUE(std::filesystem::exists(App("vaz.txt") / "held"));
}

} // namespace
} // namespace orvex
