/*
 * Checks how Defaults.txt is read into the settings globals and written back, how damaged or
 * missing files are reported, and how the next application number and UserDefaults.txt are
 * handled. A test typically writes a file into its temporary installation, calls the reader, then
 * looks at the globals and at the boxes that ScriptedUi caught. The reader stores lines in
 * gSavedDefaults as it goes, and copies the record to gDefaults and fills in built-in values after
 * the last line, so a reading that stops early leaves a mixed state that the tests pin down.
 * Because these globals outlive a test, they are reset around each one and between the rows of
 * tables that read Defaults.txt.
 */
#include "platform/record_file.h"
#include "platform/scripted_ui.h"
#include "store/job.h"
#include "store/saved_applications.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvex {
namespace {

// Puts a carriage return before each line feed, so "a\nb" becomes "a\r\nb". Pass it text with bare
// line feeds: a "\r\n" already there would come out as "\r\r\n".
std::string CrLf(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Google Test builds a new fixture object for each test, but the store globals and the write fault
// belong to the whole process, so the fixture has to put them back itself.
class Settings : public ::testing::Test {
protected:
    void SetUp() override { test::ResetStoreGlobals(); }
    void TearDown() override
    {
        // Clears the fault that the failed-write test sets. TearDown runs even when an ASSERT has
        // ended the test body early, so later tests can write their files again.
        SetWriteFault(nullptr);
        test::ResetStoreGlobals();
    }
    // Line ends are the caller's business: most tests pass their text through CrLf, while those
    // about line ends or single lines give the bytes directly.
    void WriteDefaults(const std::string& content)
    {
        test::TempInstall::Write(install.program / "Defaults.txt", content);
    }
    // As a member it is built before SetUp and destroyed after TearDown, so it is there for the
    // whole test, the resets included.
    test::TempInstall install;
};

// Runs one small settings file per row and looks at the field it should set. Some rows hold two
// settings where order or an ignored line matters, such as TempDir given twice, where the later
// value wins.
TEST_F(Settings, KeyLinesAreTakenByTheirRules)
{
    struct Case {
        const char* lines;
        // Closures let a row compare a field of its own type: text, flag, whole number or double.
        std::function<void()> check;
    };
    // A reference to the global itself, so the checks see what the latest reading stored and not a
    // copy from before the loop.
    const ProgramDefaults& s = gSavedDefaults;
    // Only the first equals sign divides key from value, so "M1Label=Speed = any" gives "Speed =
    // any". In DesignStandard a bar stands for a carriage return. NumVehMovementIncs is rounded to
    // a whole number with halves going to the even neighbour, 12.5 to 12 and 13.5 to 14, and a
    // zero or empty value becomes the built-in 50.
    const Case cases[] = {
        {"DataDirectory = D:\\db", [&] { EXPECT_EQ(s.DataDirectory, "D:\\db"); }},
        {"DataDirectory=D:\\db", [&] { EXPECT_EQ(s.DataDirectory, "D:\\db"); }},
        {"datadirectory=D:\\db", [&] { EXPECT_EQ(s.DataDirectory, ""); }}, // keys are case-exact
        {"   Browser  =  firefox --new-window   ", [&] { EXPECT_EQ(s.Browser, "firefox --new-window"); }},
        {"M1Label=Speed = any", [&] { EXPECT_EQ(s.M1Label, "Speed = any"); }},
        {"NoSuchKey=5\nTempDir=C:\\tmp", [&] { EXPECT_EQ(s.TempDir, "C:\\tmp"); }},
        {"TempDir=first\nTempDir=second", [&] { EXPECT_EQ(s.TempDir, "second"); }},
        {"# TempDir=commented\n\n   \n   # indented comment\nTempDir=x", [&] { EXPECT_EQ(s.TempDir, "x"); }},
        {"OpenAccessName=Merka", [&] { EXPECT_EQ(s.OpenAccessName, "Merka"); }},
        {"DesignStandard=AS 5100|Permit rules", [&] { EXPECT_EQ(s.DesignStandard, "AS 5100\rPermit rules"); }},
        // The four flags are true only for exactly "True".
        {"Stop=True\nMandatory=True\nUseReducedAxleLoads=True\nUseDefaultDFs=True",
         [&] {
             EXPECT_TRUE(s.Stop);
             EXPECT_TRUE(s.Mandatory);
             EXPECT_TRUE(s.UseReducedAxleLoads);
             EXPECT_TRUE(s.UseDefaultDFs);
         }},
        {"Stop=true\nMandatory=TRUE\nUseReducedAxleLoads=1\nUseDefaultDFs=yes",
         [&] {
             EXPECT_FALSE(s.Stop);
             EXPECT_FALSE(s.Mandatory);
             EXPECT_FALSE(s.UseReducedAxleLoads);
             EXPECT_FALSE(s.UseDefaultDFs);
         }},
        // ShowTotalPlanNumber is a Boolean conversion.
        {"ShowTotalPlanNumber=true", [&] { EXPECT_TRUE(s.ShowTotalPlanNumber); }},
        {"ShowTotalPlanNumber=FALSE", [&] { EXPECT_FALSE(s.ShowTotalPlanNumber); }},
        {"ShowTotalPlanNumber=-1", [&] { EXPECT_TRUE(s.ShowTotalPlanNumber); }},
        {"ShowTotalPlanNumber=0", [&] { EXPECT_FALSE(s.ShowTotalPlanNumber); }},
        // Numbers as the writer writes them, blanks around them; an empty value is 0.
        {"Maxheight=4.6\nMaxwidth= 1234.5 \nDLA10=\nDLA5=.25\nworkingoverstress= 140",
         [&] {
             // EXPECT_EQ on doubles wants the exact value, so the reader has to turn the text 4.6
             // into the same double as the literal; a conversion off by the last bit would fail.
             EXPECT_EQ(s.Maxheight, 4.6);
             EXPECT_EQ(s.Maxwidth, 1234.5);
             EXPECT_EQ(s.DLA10, 0.0);
             EXPECT_EQ(s.DLA5, 0.25);
             EXPECT_EQ(s.workingoverstress, 140.0);
         }},
        {"NumVehMovementIncs=12.5", [&] { EXPECT_EQ(s.NumVehMovementIncs, 12); }},
        {"NumVehMovementIncs=13.5", [&] { EXPECT_EQ(s.NumVehMovementIncs, 14); }},
        {"NumVehMovementIncs=0", [&] { EXPECT_EQ(s.NumVehMovementIncs, 50); }},
        {"NumVehMovementIncs=", [&] { EXPECT_EQ(s.NumVehMovementIncs, 50); }},
    };
    for (const Case& c : cases) {
        // A key that a file lacks keeps the value it had, so without this reset a row could pass
        // on what an earlier row stored.
        test::ResetStoreGlobals();
        // The comment line in front means that the setting under test is never the first line of
        // the file, and the closing line feed ends its last line.
        WriteDefaults(CrLf(std::string("# settings\n") + c.lines + "\n"));
        ReadDefaultsFile();
        SCOPED_TRACE(c.lines);
        c.check();
    }
}

// One file mixes the line ends: a line feed after TempDir, a lone carriage return after HelpFiles
// and none after Browser. It does not go through CrLf, which would turn that line feed into a
// pair.
TEST_F(Settings, LfOnlyAndLoneCrLinesAreLinesToo)
{
    WriteDefaults("TempDir=a\nHelpFiles=b\rBrowser=c");
    ReadDefaultsFile();
    EXPECT_EQ(gDefaults.TempDir, "a");
    EXPECT_EQ(gDefaults.HelpFiles, "b");
    EXPECT_EQ(gDefaults.Browser, "c");
}

TEST_F(Settings, BuiltInValuesBaseNamesAndJobOptions)
{
    // Nothing here sets a key, so whatever the record holds afterwards was put there by the reader
    // itself.
    WriteDefaults(CrLf("# only comments\n\n#\n"));
    gJobOptions.ApplyVehFactor = true; // not the reader's to change
    ReadDefaultsFile();

    const ProgramDefaults& s = gSavedDefaults;
    // The base names of the database files have no line in Defaults.txt. The reader fills them in
    // after the last line, which is why the stopped-reading test still finds VehListFile empty.
    EXPECT_EQ(s.VehListFile, "KVV1");
    EXPECT_EQ(s.VehDataFile, "KVV2");
    EXPECT_EQ(s.VehAxleFile, "KVV3");
    EXPECT_EQ(s.RouteListFile, "KVR1");
    EXPECT_EQ(s.RouteLinkFile, "KVR2");
    EXPECT_EQ(s.LinkListFile, "KVL1");
    EXPECT_EQ(s.LinkPlanFile, "KVL2");
    EXPECT_EQ(s.M1Label, "Unrestricted speed");
    EXPECT_EQ(s.M2Label, "10 kph left lane");
    EXPECT_EQ(s.M3Label, "5 kph down centre");
    EXPECT_EQ(s.WkOverStressLabel, "140% O/L");
    EXPECT_EQ(s.C1, 1.0);
    EXPECT_EQ(s.C2, 3.0);
    EXPECT_EQ(s.W1, 3.0);
    EXPECT_EQ(s.NumVehMovementIncs, 50);
    EXPECT_EQ(s.VehicleReductionFactor, 0.9);
    // The folders have no built-in value: left out of the file, they stay blank.
    for (const std::string* folder : {&s.DataDirectory, &s.TempDir, &s.HelpFiles, &s.ProgramFiles})
        EXPECT_EQ(*folder, "");
    EXPECT_EQ(s.OpenAccessName, "");
    EXPECT_EQ(gDefaults, gSavedDefaults);

    // The job options are set from the finished record, so VehReductionFactor gets the built-in
    // 0.9, while ULF stays 0 because UltimateLimitState has no built-in value.
    EXPECT_TRUE(gJobOptions.ForwardPass);
    EXPECT_TRUE(gJobOptions.ApplyVehFactor);
    EXPECT_EQ(gJobOptions.VehReductionFactor, 0.9);
    EXPECT_EQ(gJobOptions.ULF, 0.0);
}

// A girder factor that is zero or absent is replaced by a distribution factor: GF1 takes Df2, and
// GF3 takes Df1. Any other value stands.
TEST_F(Settings, GirderFactorsFallBackToDistributionFactors)
{
    WriteDefaults(CrLf("GF1=0\nGF2=0.8\nDf1=2.1\nDf2=1.7\nStop=True\nUseDefaultDFs=True\nUseReducedAxleLoads=True\n"
                       "VehicleReductionFactor=0.85\nUltimateLimitState= 1.5\nworkingoverstress= 140\n"));
    ReadDefaultsFile();
    // GF1=0 in the file gives way to Df2, 1.7. GF2 keeps its own 0.8, and GF3, which has no line,
    // takes Df1, 2.1.
    EXPECT_EQ(gDefaults.GF1, 1.7);
    EXPECT_EQ(gDefaults.GF2, 0.8);
    EXPECT_EQ(gDefaults.GF3, 2.1);
    // The job options carry other names than their settings: Stop becomes StopAtRestricted,
    // UseDefaultDFs becomes DefaultDFsOnly and UseReducedAxleLoads becomes UseReducedLoads.
    EXPECT_TRUE(gJobOptions.StopAtRestricted);
    EXPECT_TRUE(gJobOptions.DefaultDFsOnly);
    EXPECT_TRUE(gJobOptions.UseReducedLoads);
    EXPECT_EQ(gJobOptions.VehReductionFactor, 0.85);
    EXPECT_EQ(gJobOptions.ULF, 1.5);
    EXPECT_EQ(gJobOptions.WSF, 140.0);
}

// Girder factors as the file gives them (a fallback included): from 0 to 5 the run takes
// them; past 5 (a decimal point slipped) or below 0 it refuses them with a box naming the
// factor, its range and the file. The run's other settings come first in a fixed order.
TEST_F(Settings, TheRunRefusesGirderFactorsOutOfRangeNamingTheFile)
{
    struct Case {
        const char* lines;
        std::string fault; // empty: the run takes the settings
    };
    // The shared end of the girder factor messages. The whole refusal is compared, so a change of
    // wording in the store must be made here too.
    const std::string range = "; it must be from 0 to 5 (the usual factors are 1.7 and 2.1).";
    // Both ends of the range are allowed, so 5 passes and 5.01 does not. The fallback happens
    // during the reading, before the check: GF1=0 with Df2=17 is refused as GF1 being 17. In the
    // last three rows GF1=17 is wrong as well, but a single fault is named, and the width factors
    // and allowances come first.
    const Case cases[] = {
        {"GF1=1.7\nGF2=1.7\nGF3=2.1\n", ""},
        {"GF1=5\nGF2=0.5\nGF3=5\n", ""},
        {"GF1=17\nGF2=17\nGF3=21\n", "The girder factor GF1 is 17" + range},
        {"GF1=1.7\nGF2=1.7\nGF3=5.01\n", "The girder factor GF3 is 5.01" + range},
        {"GF1=1.7\nGF2=99999999999\nGF3=2.1\n", "The girder factor GF2 is 99999999999" + range},
        {"GF1=-1.7\nGF2=1.7\nGF3=2.1\n", "The girder factor GF1 is -1.7" + range},
        {"GF1=0\nDf2=17\nGF3=2.1\n", "The girder factor GF1 is 17" + range},
        {"GF3=0\nDf1=21\nGF1=1.7\nGF2=1.7\n", "The girder factor GF3 is 21" + range},
        // The width factors and the allowances are named before the girder factors.
        {"GF1=17\nC1=-1\n", "The width factor C1 (for axle widths up to W1) is -1; it must be greater than 0."},
        {"GF1=17\nDLA5=-0.5\n", "The setting DLA5 is -0.5; it must not be below 0."},
        {"GF1=17\nNumVehMovementIncs=1000\nC2=-3\n",
         "The width factor C2 (for axle widths > W1) is -3; it must be greater than 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        test::ResetStoreGlobals();
        WriteDefaults(CrLf(c.lines));
        ReadDefaultsFile();
        // The check takes the record in use, so the reading has to be finished first. An empty
        // answer means that the run may go ahead.
        const std::string refusal = RunSettingsRefusal(gDefaults);
        if (c.fault.empty()) {
            EXPECT_EQ(refusal, "");
            continue;
        }
        EXPECT_EQ(refusal, "ERROR!  " + c.fault + "\r\nThe setting comes from " +
                               (install.program / "Defaults.txt").string() +
                               ": mend it there, or on the Options form.\r\nThe analysis cannot be run.");
    }
}

// Shows the direction of the copy: the reader works on gSavedDefaults and then overwrites
// gDefaults with it as a whole.
TEST_F(Settings, KeysTheFileLacksKeepTheirValuesAndUnsavedEditsAreReplaced)
{
    WriteDefaults(CrLf("Maxwidth=5.5\n"));
    // Set in the saved record, so it survives a file without a Browser line and reaches gDefaults
    // with the copy.
    gSavedDefaults.Browser = "kept";
    gDefaults.Maxwidth = 9.9; // changed in the options form, never saved
    ReadDefaultsFile();
    EXPECT_EQ(gDefaults.Browser, "kept");
    EXPECT_EQ(gDefaults.Maxwidth, 5.5);
}

// A line that cannot be taken ends the reading with one box, and the steps that follow the last
// line are left out.
TEST_F(Settings, AFailureStopsTheReadingWhereItHappens)
{
    struct Case {
        const char* content;
        // The number and two blanks with which the box text opens; the rest of the wording is left
        // free.
        const char* boxStart;
        // Rows that leave this out make no demand on the name in the box.
        const char* named = ""; // the setting the box names
    };
    // The rows share one layout, three good settings, then the bad line, then Browser, so the same
    // checks after the reading serve them all. A whole number can be well formed and still stop
    // the reading: 100000000 and -50 do, while the refusal test above reads 1000 without trouble.
    const Case cases[] = {
        {"DataDirectory=D:\\db\nTempDir=T\nUseDefaultDFs=True\nthis line has no equals sign\nBrowser=b\n", "5  "},
        {"DataDirectory=D:\\db\nTempDir=T\nUseDefaultDFs=True\nShowTotalPlanNumber=\nBrowser=b\n", "13  "},
        {"DataDirectory=D:\\db\nTempDir=T\nUseDefaultDFs=True\nShowTotalPlanNumber=maybe\nBrowser=b\n", "13  "},
        // Numbers the forms engine cannot hold are its overflow, never a wrapped value.
        {"DataDirectory=D:\\db\nTempDir=T\nUseDefaultDFs=True\nGF1=&HFFFFFFFFFFFFFFFFF\nBrowser=b\n", "6  ", "GF1"},
        {"DataDirectory=D:\\db\nTempDir=T\nUseDefaultDFs=True\nW1=&O7777777777777777777777\nBrowser=b\n", "6  ", "W1"},
        {"DataDirectory=D:\\db\nTempDir=T\nUseDefaultDFs=True\nDLA10=1e999\nBrowser=b\n", "6  ", "DLA10"},
        {"DataDirectory=D:\\db\nTempDir=T\nUseDefaultDFs=True\nNumVehMovementIncs=&H10000000000\nBrowser=b\n", "6  ",
         "NumVehMovementIncs"},
        // Increments that would step a train millions of times over each structure.
        {"DataDirectory=D:\\db\nTempDir=T\nUseDefaultDFs=True\nNumVehMovementIncs=100000000\nBrowser=b\n", "5  ",
         "NumVehMovementIncs"},
        {"DataDirectory=D:\\db\nTempDir=T\nUseDefaultDFs=True\nNumVehMovementIncs=-50\nBrowser=b\n", "5  ",
         "NumVehMovementIncs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        test::ResetStoreGlobals();
        // Marks left in the record and options in use. They would be overwritten if the reader
        // went on to its final copy, so finding them afterwards proves that it did not.
        gDefaults.Browser = "previous";
        gJobOptions.WSF = 77;
        WriteDefaults(CrLf(c.content));
        ScriptedUi ui;
        ui.Answer(vbOK);
        ReadDefaultsFile();
        // ASSERT and not EXPECT, because the lines below index the first box and must not run
        // without one.
        ASSERT_EQ(ui.MessageTexts().size(), 1u);
        // rfind with position 0 can match at the start of the text alone, which makes it a "begins
        // with" test.
        EXPECT_EQ(ui.MessageTexts()[0].rfind(c.boxStart, 0), 0u) << ui.MessageTexts()[0];
        EXPECT_NE(ui.MessageTexts()[0].find(c.named), std::string::npos) << ui.MessageTexts()[0];
        EXPECT_EQ(ui.Shown()[0].title, "Orvex");
        EXPECT_EQ(ui.Shown()[0].style, vbOKOnly);
        // What came before the bad line is stored; nothing after it happened.
        EXPECT_EQ(gSavedDefaults.DataDirectory, "D:\\db");
        EXPECT_EQ(gSavedDefaults.TempDir, "T");
        // The exception to the rule that job options wait for the end: UseDefaultDFs is passed on
        // while its own line is read, so it holds even though the reading stops at the next line.
        EXPECT_TRUE(gJobOptions.DefaultDFsOnly); // taken at once
        EXPECT_EQ(gSavedDefaults.Browser, "");
        // The base names, labels and width factors are still blank or zero, since built-in values
        // are filled in after the last line.
        EXPECT_EQ(gSavedDefaults.VehListFile, "");
        EXPECT_EQ(gSavedDefaults.M1Label, "");
        EXPECT_EQ(gSavedDefaults.C1, 0.0);
        // The record in use is untouched, even for DataDirectory, which was read and stored in the
        // saved record.
        EXPECT_EQ(gDefaults.Browser, "previous");
        EXPECT_EQ(gDefaults.DataDirectory, "");
        EXPECT_EQ(gJobOptions.WSF, 77.0);
        EXPECT_FALSE(gJobOptions.ForwardPass);
    }
}

// A number setting damaged by hand is never its leading digits: "1x5" is no ultimate load
// factor of 1. It keeps its default, one box names each such line, and the reading goes on.
TEST_F(Settings, ADamagedNumberKeepsItsDefaultAndIsNamedAtItsLine)
{
    WriteDefaults(CrLf("# settings\n"
                       "UltimateLimitState= 1x5\n"
                       "workingoverstress= 140\n"
                       "NumVehMovementIncs=5O\n"
                       "Maxheight=4.6 m\n"
                       "Maxwidth=4,5\n"
                       "DLA10=0.1.5\n"
                       "W1=abc\n"
                       "Browser=b\n"));
    ScriptedUi ui;
    ui.Answer(vbOK);
    ReadDefaultsFile();
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    // One box lists the bad lines together, each with its number and text as the file has it.
    EXPECT_EQ(ui.MessageTexts()[0], "WARNING!  These lines of " + DefaultsFilePath().string() +
                                        " hold no number where their setting needs one:\r\n"
                                        "    Line 2: UltimateLimitState= 1x5\r\n"
                                        "    Line 4: NumVehMovementIncs=5O\r\n"
                                        "    Line 5: Maxheight=4.6 m\r\n"
                                        "    Line 6: Maxwidth=4,5\r\n"
                                        "    Line 7: DLA10=0.1.5\r\n"
                                        "    Line 8: W1=abc\r\n"
                                        "Until they are mended no analysis is run and the settings cannot be saved "
                                        "from the Options form.  Mend the file, then restart the program (or begin a "
                                        "new application).");
    EXPECT_EQ(ui.Shown()[0].style, vbExclamation | vbOKOnly);
    const ProgramDefaults& s = gDefaults;
    // A damaged line leaves its field as it was, here 0 after the reset. The usual built-in values
    // are then filled in, which is why NumVehMovementIncs comes out as 50 and W1 as 3, while
    // Maxheight and DLA10 stay 0.
    EXPECT_EQ(s.UltimateLimitState, 0.0);
    EXPECT_EQ(gJobOptions.ULF, 0.0); // the analysis refuses a factor below 1 at Begin
    EXPECT_EQ(s.NumVehMovementIncs, 50);
    EXPECT_EQ(s.Maxheight, 0.0);
    EXPECT_EQ(s.Maxwidth, 0.0);
    EXPECT_EQ(s.DLA10, 0.0);
    EXPECT_EQ(s.W1, 3.0);
    // The lines after them are read: the reading did not stop.
    EXPECT_EQ(s.workingoverstress, 140.0);
    EXPECT_EQ(s.Browser, "b");
    // The values in use are not the file's: a run and a save would take them for it.
    EXPECT_NE(RunSettingsRefusal(gDefaults).find("    Line 7: DLA10=0.1.5\r\n"), std::string::npos);
    // Saving is refused as well: it would write the values in use over the damaged lines, and what
    // the user meant by them would be lost.
    EXPECT_NE(DefaultsSaveRefusal().find("    Line 2: UltimateLimitState= 1x5\r\n"), std::string::npos);
    // Read again as it is, as the job form and each new application read it: not told twice.
    ReadDefaultsFile();
    // The count is still 1, so the second reading of the same bad lines showed no box.
    EXPECT_EQ(ui.MessageTexts().size(), 1u);

    // A setting read before keeps its value at a later reading of a damaged line.
    WriteDefaults(CrLf("UltimateLimitState= 1.5\n"));
    ReadDefaultsFile();
    EXPECT_EQ(gJobOptions.ULF, 1.5);
    EXPECT_EQ(DefaultsSaveRefusal(), ""); // mended and read again
    WriteDefaults(CrLf("UltimateLimitState= 1x5\n"));
    // The file was read in a mended state in between, so the damage now counts as new and a second
    // box needs its answer.
    ui.Answer(vbOK);
    ReadDefaultsFile();
    // The 1.5 from the mended file stays in force; a damaged line does not bring back the starting
    // value.
    EXPECT_EQ(gJobOptions.ULF, 1.5);
    EXPECT_EQ(ui.MessageTexts().size(), 2u);
}

// Writes awkward text, clears the globals and reads the file back. A line break written as it
// stands would split the setting in two, and the second half, having no equals sign, would stop
// the next reading.
TEST_F(Settings, TextSettingsAreWrittenOnOneLineAndTheNextStartReadsThemThrough)
{
    // What the next start reads: each line break one blank, the ends trimmed as the reader
    // trims them; everything else as it was given.
    const std::string longText(300, 'k');
    struct Case {
        const char* what;
        std::string given;
        std::string read;
    };
    // A CR LF pair counts as one break and gives one blank, not two. In "10 kph\r\n" the break
    // becomes a blank at the end, which is then trimmed away.
    const Case cases[] = {
        {"line feed", "10 kph\nleft lane", "10 kph left lane"},
        {"carriage return", "10 kph\rleft lane", "10 kph left lane"},
        {"CR LF", "10 kph\r\nleft lane", "10 kph left lane"},
        {"a break at the end", "10 kph\r\n", "10 kph"},
        {"tab inside", "10\tkph", "10\tkph"},
        {"blanks at the ends", "  10 kph  ", "10 kph"},
        {"double quote", "say \"10\"", "say \"10\""},
        {"an equals sign", "a=b", "a=b"},
        {"300 characters", longText, longText},
        {"letters of the code page", "M\xFCller \xC9tienne", "M\xFCller \xC9tienne"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SettingText gives the same result without a file, so a caller can know beforehand what
        // the next start will read.
        EXPECT_EQ(SettingText(c.given), c.read);
        test::ResetStoreGlobals();
        gSavedDefaults.DataDirectory = "D:\\db";
        // The same text goes into two settings because the file writes their keys differently,
        // "M2Label=" and "TempDir =".
        gSavedDefaults.M2Label = c.given;
        gSavedDefaults.TempDir = c.given;
        ASSERT_TRUE(WriteDefaultsFile());
        // Clears the memory between writing and reading, so that the values checked below can come
        // from the file alone.
        test::ResetStoreGlobals();
        ScriptedUi ui;
        ReadDefaultsFile();
        EXPECT_TRUE(ui.Shown().empty());
        EXPECT_EQ(gDefaults.DataDirectory, "D:\\db");
        EXPECT_EQ(gDefaults.M2Label, c.read);
        EXPECT_EQ(gDefaults.TempDir, c.read);
        // The record was written with 0 here, and the reader turns that into 50 after the last
        // line, so 50 proves that it got there.
        EXPECT_EQ(gDefaults.NumVehMovementIncs, 50); // read to the end
    }
}

// A folder can be blank because the file leaves it blank or because the reading stopped before the
// record was taken into use. NoFolderSetText has to tell the two apart, or the user would look for
// a missing line that is in the file.
TEST_F(Settings, AfterAStoppedReadingAMissingFolderIsToldAsItIs)
{
    WriteDefaults(CrLf("DataDirectory=D:\\db\nTempDir=\nleft lane\nBrowser=b\n"));
    {
        ScriptedUi ui;
        ui.Answer(vbOK);
        ReadDefaultsFile();
        ASSERT_EQ(ui.MessageTexts().size(), 1u);
    }
    // The DataDirectory line was read and is in gSavedDefaults, but the copy to gDefaults never
    // came.
    EXPECT_EQ(gDefaults.DataDirectory, ""); // the reading still stops there
    EXPECT_EQ(NoFolderSetText("database folder", "DataDirectory"),
              "no database folder (DataDirectory) is in use: the reading of Defaults.txt stopped at line 3 (the box "
              "shown then says why), and no setting of the file is used until it reads through");

    // Saved from the options, the file holds every setting in use: the stop is over.
    ASSERT_TRUE(WriteDefaultsFile());
    // No reading lies between this and the message above: a successful write is enough to end the
    // remembered stop.
    EXPECT_EQ(NoFolderSetText("database folder", "DataDirectory"),
              "no database folder (DataDirectory) is set in Defaults.txt");

    // This time the file reads through and TempDir really is blank, so the plain message is the
    // right one.
    WriteDefaults(CrLf("DataDirectory=D:\\db\nTempDir=\n"));
    ReadDefaultsFile();
    EXPECT_EQ(NoFolderSetText("temporary-files folder", "TempDir"),
              "no temporary-files folder (TempDir) is set in Defaults.txt");
}

TEST_F(Settings, AMissingSettingsFileIsReportedAndChangesNothing)
{
    ScriptedUi ui;
    ui.Answer(vbOK);
    ReadDefaultsFile();
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0].rfind("53  ", 0), 0u) << ui.MessageTexts()[0];
    EXPECT_NE(ui.MessageTexts()[0].find("Defaults.txt"), std::string::npos);
    // Not even the built-in values are filled in: both records are still as the reset left them.
    EXPECT_EQ(gSavedDefaults, ProgramDefaults{});
    EXPECT_EQ(gDefaults, ProgramDefaults{});
}

// Every field set, so that every line of the file shows its value.
ProgramDefaults FullRecord()
{
    ProgramDefaults d;
    // The base names have no line in the file and are filled in by the reader, so the record needs
    // them here to compare equal after the round trip.
    test::SetBaseNames(d);
    d.ProgramFiles = "";
    d.DataDirectory = "D:\\ORVEX\\Database";
    d.HelpFiles = "Help";
    d.TempDir = "C:\\Temp\\ORVEX";
    d.ReportEditor = "kate";
    d.Browser = "firefox --new-window";
    // Holds the three kinds of line break, CR LF, LF and CR. Each is written as one bar, giving
    // "AS 5100|Permit rules|third|fourth".
    d.DesignStandard = "AS 5100\r\nPermit rules\nthird\rfourth";
    d.Maxheight = 4.6;
    d.Maxwidth = 5.5;
    d.M1Label = "Unrestricted speed";
    d.M2Label = "10 kph left lane";
    d.M3Label = "5 kph down centre";
    d.ShowTotalPlanNumber = true;
    d.Standardlanewidth = 3.5;
    d.Stop = false;
    d.UltimateLimitState = 1.5;
    d.UltLoadFactor = 2;
    d.UseDefaultDFs = true;
    d.UseReducedAxleLoads = false;
    d.VehicleReductionFactor = 0.9;
    d.WkOverStressLabel = "140% O/L";
    d.workingoverstress = 140;
    d.Mandatory = true;
    d.DLA10 = 0.1;
    d.DLA5 = 0.05;
    d.DLA0 = 0;
    // None of the girder factors is zero, so the fallback to Df1 and Df2 cannot change them on the
    // way back.
    d.GF1 = 1.7;
    d.GF2 = 1.25;
    d.GF3 = 2.1;
    d.Df1 = 2.1;
    d.Df2 = 1.7;
    // Not the built-in 50, just as W1 is not the built-in 3, so a value lost on the way would show
    // as a difference.
    d.NumVehMovementIncs = 60;
    d.C1 = 1;
    d.C2 = 3;
    d.W1 = 3.2;
    d.OpenAccessName = "MERKA";
    return d;
}

// The expected file, compared byte for byte once CrLf has given it its line ends. The blank after
// a bare "#", the blank before the equals sign in "TempDir =" and the one after it in
// "workingoverstress= 140" are part of the format, so an editor that trims line ends would break
// the test.
const char* const kFullRecordFile = R"(#     ORVEX4 - Defaults File
# 
# The structure or content of this file was last changed on 8/8/2001
# 
# INSTRUCTIONS FOR CHANGING DEFAULT VALUES
# 
# Each comment line must start with the hash (#) symbol
# Default values are declared using the convention: Variable = Value
# Do NOT change variable names or their spelling
# 
# DIRECTORY STRUCTURE
# 
# Directory for program files
ProgramFiles=
# 
# Directory for database files
DataDirectory =D:\ORVEX\Database
# 
# Directory for help files
HelpFiles=Help
# 
# Directory for temporary files
TempDir =C:\Temp\ORVEX
# 
# Directory for the Editor for editing & printing reports
ReportEditor =kate
# 
# Directory for the Browser for displaying HTML help files
Browser=firefox --new-window
# 
# DEFAULT PARAMETERS
# 
DesignStandard=AS 5100|Permit rules|third|fourth
# 
Maxheight=4.6
# 
Maxwidth=5.5
# 
M1Label=Unrestricted speed
# 
M2Label=10 kph left lane
# 
M3Label=5 kph down centre
# 
ShowTotalPlanNumber=True
# 
Standardlanewidth=3.5
# 
Stop=False
# 
UltimateLimitState= 1.5
# 
UltLoadFactor=2
# 
UseDefaultDFs=True
# 
UseReducedAxleLoads=False
# 
VehicleReductionFactor=0.9
# 
WkOverStressLabel=140% O/L
# 
workingoverstress= 140
# 
# Flag to switch on mandated (essential) fields for Dunmar data
Mandatory=True
# 
# DLA Factors
DLA10=0.1
DLA5=0.05
DLA0=0
# 
# Girder Factors
GF1=1.7
GF2=1.25
GF3=2.1
# 
# Distribution Factors
Df1=2.1
Df2=1.7
# 
# Number of vehicle movement increments per span
NumVehMovementIncs=60
# 
# Width Modified Factors
C1=1
C2=3
W1=3.2
# 
OpenAccessName=MERKA
)";

TEST_F(Settings, WrittenFileHasEveryLineInItsPlaceAndReadsBackTheSame)
{
    // WriteDefaultsFile takes its values from the saved record; gDefaults is not set here at all.
    gSavedDefaults = FullRecord();
    ASSERT_TRUE(WriteDefaultsFile());
    const std::string written = test::TempInstall::Read(install.program / "Defaults.txt");
    EXPECT_EQ(written, CrLf(kFullRecordFile));

    test::ResetStoreGlobals();
    ReadDefaultsFile();
    ProgramDefaults expected = FullRecord();
    expected.DesignStandard = "AS 5100\rPermit rules\rthird\rfourth"; // each line break a carriage return
    EXPECT_EQ(gSavedDefaults, expected);
    EXPECT_EQ(gDefaults, expected);

    // Writing what was just read gives the same bytes, so repeated saves do not make the file
    // drift. DesignStandard now holds carriage returns alone, and they turn into bars again.
    ASSERT_TRUE(WriteDefaultsFile());
    EXPECT_EQ(test::TempInstall::Read(install.program / "Defaults.txt"), written);
}

// UltimateLimitState and workingoverstress keep a place for the sign: a blank for zero or more,
// the minus itself below zero. Maxheight has no such place.
TEST_F(Settings, SignBlankFieldsAndNegativeValues)
{
    gSavedDefaults = FullRecord();
    gSavedDefaults.UltimateLimitState = -1.25;
    gSavedDefaults.workingoverstress = 0;
    gSavedDefaults.Maxheight = -0.5;
    ASSERT_TRUE(WriteDefaultsFile());
    const std::vector<std::string> lines = ReadAllLines(install.program / "Defaults.txt");
    // Compares whole lines, so a blank too many or too few around the equals sign is a failure.
    auto has = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("UltimateLimitState=-1.25"));
    EXPECT_TRUE(has("workingoverstress= 0"));
    EXPECT_TRUE(has("Maxheight=-0.5"));
    ReadDefaultsFile();
    EXPECT_EQ(gDefaults.UltimateLimitState, -1.25);
}

// The old settings must survive a write that fails, since the program would otherwise start next
// time with half a file or none.
TEST_F(Settings, AFailedWriteLeavesTheOldFileAndSaysSo)
{
    WriteDefaults("TempDir=old\r\n");
    gSavedDefaults = FullRecord();
    // Matches on part of the file name, so a file whose name merely contains "Defaults" is hit
    // too.
    SetWriteFault([](const std::filesystem::path& file) {
        return file.filename().string().find("Defaults") != std::string::npos;
    });
    ScriptedUi ui;
    ui.Answer(vbOK);
    EXPECT_FALSE(WriteDefaultsFile());
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts()[0].find((install.program / "Defaults.txt").string()), std::string::npos);
    EXPECT_EQ(test::TempInstall::Read(install.program / "Defaults.txt"), "TempDir=old\r\n");
    // Defaults.txt is the single entry left in the program folder, so no half-written file stays
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(install.program), {}), 1); // no leftovers
}

// ---- The next KV number ---------------------------------------------------------------

TEST_F(Settings, NextApplicationNumberFollowsTheLastOne)
{
    struct Case {
        const char* content;
        const char* last;
        const char* next;
    };
    // Leading zeros are not kept, so KV0099 is followed by KV100. The file is read up to its first
    // field: quotes are dropped, and ",extra" and the second line play no part. In "kv200" the
    // prefix is not recognised, no number comes out of the text, and the numbering begins at 1.
    const Case cases[] = {
        {"KV0099\r\n", "KV0099", "KV100"}, {"KV105\r\n", "KV105", "KV106"},
        {"105\r\n", "105", "106"},         {"kv200\r\n", "kv200", "1"}, // only a capital "KV" is a prefix
        {"\"KV7\"", "KV7", "KV8"},         {"KV41,extra\r\nKV99\r\n", "KV41", "KV42"},
    };
    // The number is looked up in the folder of the record in use, so no Defaults.txt is needed
    // here.
    gDefaults.DataDirectory = install.database.string();
    for (const Case& c : cases) {
        test::TempInstall::Write(install.database / "lastapplication.dat", c.content);
        std::string last, next;
        GetNextApplicationNumber(last, next);
        EXPECT_EQ(last, c.last) << c.content;
        EXPECT_EQ(next, c.next) << c.content;
    }
}

// The folder comes from the same file that is being read, so the number can be fetched only after
// DataDirectory has been taken into use.
TEST_F(Settings, ANewApplicationTakesTheNextNumberFromTheFolderJustRead)
{
    WriteDefaults(CrLf("DataDirectory=" + install.database.string() + "\n"));
    // Written with capitals here and in small letters in the other tests; the program has to find
    // the file under both spellings.
    test::TempInstall::Write(install.database / "LastApplication.dat", "KV1041\r\n");
    gNewApplicationPending = true;
    ReadDefaultsFile();
    EXPECT_EQ(gLastApplicationNumber, "KV1041");
    EXPECT_EQ(gNextApplicationNumber, "KV1042");
    EXPECT_EQ(gJobID.KVNumber, "KV1042");

    // Without a pending new application the number is not touched.
    gNewApplicationPending = false;
    // KV1041 still lies in the folder, so an unwanted lookup would show as KV1042.
    gJobID.KVNumber = "KV5";
    ReadDefaultsFile();
    EXPECT_EQ(gJobID.KVNumber, "KV5");
}

TEST_F(Settings, AnUnreadableLastApplicationFileLeavesTheNumberBlankAndTheRestRuns)
{
    // A missing file and an empty one are to behave alike.
    const char* const contents[] = {nullptr, ""}; // missing, empty
    for (const char* content : contents) {
        test::ResetStoreGlobals();
        std::filesystem::remove(install.database / "lastapplication.dat");
        if (content) test::TempInstall::Write(install.database / "lastapplication.dat", content);
        WriteDefaults(CrLf("DataDirectory=" + install.database.string() + "\nStop=True\n"));
        gNewApplicationPending = true;
        // A number from the previous job. It has to be blanked, or the new application would carry
        // on under it.
        gJobID.KVNumber = "KV9";
        ScriptedUi ui;
        ui.Answer(vbOK);
        ReadDefaultsFile();
        ASSERT_EQ(ui.MessageTexts().size(), 1u);
        EXPECT_NE(ui.MessageTexts()[0].find((install.database / "lastapplication.dat").string()), std::string::npos)
            << ui.MessageTexts()[0];
        EXPECT_EQ(gJobID.KVNumber, "");
        // The built-in increments and the Stop flag show that the reading itself was completed in
        // spite of the box.
        EXPECT_EQ(gDefaults.NumVehMovementIncs, 50);
        EXPECT_TRUE(gJobOptions.StopAtRestricted);
    }

    // A blank database folder is named as such; no path is made from it.
    test::ResetStoreGlobals();
    WriteDefaults("Stop=True\r\n");
    gNewApplicationPending = true;
    ScriptedUi ui;
    ui.Answer(vbOK);
    ReadDefaultsFile();
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    // The box names the setting to fill in, not a file path built on an empty folder name.
    EXPECT_NE(ui.MessageTexts()[0].find("DataDirectory"), std::string::npos);
    EXPECT_TRUE(gDefaults.Stop);
}

// ---- The user-defaults file -----------------------------------------------------------

TEST_F(Settings, UserDefaultsRoundTrip)
{
    // The user-defaults file lives in the temporary folder, and both its writer and its reader
    // take that folder from the saved record.
    gSavedDefaults.TempDir = install.temp.string();
    gMapResolution = 3;
    ASSERT_TRUE(WriteUserDefaultsFile());
    // Each line opens with a blank, the number included, so the reader has to accept " 3".
    EXPECT_EQ(test::TempInstall::Read(install.temp / "UserDefaults.txt"),
              " ORVEX4 - User Default Values\r\n"
              " Screen Resolution (1=800x600  2=1024x768  3=1280x960  4=1280x1024)\r\n"
              " 3\r\n");
    gMapResolution = 0;
    ReadUserDefaultsFile();
    EXPECT_TRUE(gMapResolutionSet);
    EXPECT_EQ(gMapResolution, 3);
}

// These faults leave gMapResolutionSet false and nothing more; the resolution is not checked then.
TEST_F(Settings, UserDefaultsReaderIsQuietAboutEveryFault)
{
    struct Case {
        const char* content; // nullptr: no file
        bool set;
        int resolution;
    };
    const Case cases[] = {
        {nullptr, false, 0},
        {"a\r\nb\r\n", false, 0},                          // no third line
        {"a\r\nb\r\nlarge\r\n", false, 0},                 // not a number
        {"a\r\nb\r\n 7\r\n", true, 7},                     // outside 1 to 4, kept as read
        {"a\r\nb\r\n 2\r\nc\r\nd\r\n 4\r\n\r\n", true, 4}, // groups repeat to the end
    };
    gSavedDefaults.TempDir = install.temp.string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "(missing)");
        // Each row starts without the file, since the first row needs it missing and remove simply
        // returns false when there is nothing to delete.
        std::filesystem::remove(install.temp / "UserDefaults.txt");
        if (c.content) test::TempInstall::Write(install.temp / "UserDefaults.txt", c.content);
        gMapResolution = 0;
        gMapResolutionSet = false;
        ReadUserDefaultsFile();
        EXPECT_EQ(gMapResolutionSet, c.set);
        if (c.set) {
            EXPECT_EQ(gMapResolution, c.resolution);
        }
    }
    // With no temporary folder there is nowhere to look, and the flag has to stay false.
    gSavedDefaults.TempDir = "";
    gMapResolutionSet = false;
    ReadUserDefaultsFile();
    EXPECT_FALSE(gMapResolutionSet);
}

TEST_F(Settings, UserDefaultsWithoutATemporaryFolderAreNotWrittenAnywhere)
{
    ScriptedUi ui;
    ui.Answer(vbOK);
    EXPECT_FALSE(WriteUserDefaultsFile());
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts()[0].find("TempDir"), std::string::npos);
    // A blank folder must not turn into a path relative to some other place, such as the program
    // folder.
    EXPECT_FALSE(std::filesystem::exists(install.program / "UserDefaults.txt"));
}

} // namespace
} // namespace orvex
