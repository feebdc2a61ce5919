/*
 * Tests the summary report's headings file from both sides: ReadSummaryHeadings, which hands the
 * report eight headings or throws HeadingFileError, and SummaryHeadingsEditor, which lays the same
 * lines out as text and parses edited text back. A typical dialog test writes the file, calls
 * Load, takes or builds box text, saves it and compares the file byte for byte. An answer must be
 * queued with ui.Answer before the call that shows a box. TextChanged marks the text as edited,
 * which SaveAndExit needs before it writes, while a plain Save writes without it. Headings and
 * stored lines are indexed from 1.
 */
#include "results/report_headings.h"
#include "results/report_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvex {
namespace {

// Ends every line with CR LF, the last one included, because saved files are compared byte for
// byte: {"a", "b"} gives "a\r\nb\r\n", where BoxText gives "a\r\nb".
std::string CrLfLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The text box's lines joined as the dialog joins them (no line break after the last).
std::string BoxText(const std::vector<std::string>& lines)
{
    std::string text;
    // The break goes in front of each line but the first, so an empty last line still leaves its
    // break: {"a", ""} gives "a\r\n".
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

const std::vector<std::string> kStandardFile = {
    "ROAD AUTHORITY OF THE NORTH",
    "Bridge Assessment Section",
    "<BLANK>",
    "Over-mass Permit",
    "<blank>",
    "Our Ref:</>Permit No:",
    "<Blank>",
    "The application:",
};

class SummaryHeadings : public test::ReportTest {
protected:
    // The default place, in the program folder. A test that sets gDefaults.ProgramFiles moves the
    // path the program reads, but not this one.
    std::filesystem::path File() const { return install.program / kSummaryHeadingsFileName; }
    void WriteFile(const std::string& content) const { test::TempInstall::Write(File(), content); }
    std::string ReadFile() const { return test::TempInstall::Read(File()); }

    // Expects the report's read to fail with `description`.
    void ExpectReadFails(const std::string& description) const
    {
        try {
            ReadSummaryHeadings();
            // Without this failure a read that throws nothing would pass unnoticed. An exception
            // of another type is not caught here and fails the test by itself.
            ADD_FAILURE() << "the heading file was accepted";
        } catch (const HeadingFileError& e) {
            EXPECT_EQ(std::string(e.what()), description);
        }
    }
};

// ---- The report's reading ---------------------------------------------------------------

TEST_F(SummaryHeadings, ReportSkipsEmptyLinesTrimsAndBlanksTheBlankMark)
{
    // Empty lines count for nothing (the lines after them move up); a line of blanks is
    // an empty heading line; lines after the eighth are not used.
    WriteFile("  Road Authority  \r\n\r\nBridges\r\n   \r\n\r\n<bLaNk>\n  Permits \r\nRef:</>No:\r\n\t<BLANK>\r\n"
              "Applicant\r\nNinth line\r\n");
    // The fifth line ends in LF alone and is still split off. "   " becomes heading 3 and
    // "<bLaNk>" heading 4, both empty, while the two lines with no characters are skipped, so
    // "Permits" lands at 5 and "Applicant" at 8.
    const auto headings = ReadSummaryHeadings();
    // Nine entries for eight headings: element 0 is unused and stays empty, so a heading's index
    // is its line number.
    const std::vector<std::string> expected = {"",        "Road Authority", "Bridges", "",         "",
                                               "Permits", "Ref:</>No:",     "",        "Applicant"};
    EXPECT_EQ(std::vector<std::string>(headings.begin(), headings.end()), expected);
}

TEST_F(SummaryHeadings, FileFollowsTheProgramFilesSettingOrTheProgramFolder)
{
    // No file has been written yet, so the path is formed whether or not the file exists.
    EXPECT_EQ(SummaryHeadingsPath(), install.program / kSummaryHeadingsFileName);
    const std::filesystem::path other = install.root / "Shared";
    gDefaults.ProgramFiles = other.string();
    EXPECT_EQ(SummaryHeadingsPath(), other / kSummaryHeadingsFileName);
    // Found in any letter case.
    test::TempInstall::Write(other / "default summary report headers.TXT", CrLfLines(kStandardFile));
    // Once a file matches in another letter case, the path takes that file's own spelling, which a
    // case-sensitive file system needs in order to open it.
    EXPECT_EQ(SummaryHeadingsPath(), other / "default summary report headers.TXT");
    EXPECT_EQ(ReadSummaryHeadings()[8], "The application:");
}

TEST_F(SummaryHeadings, ReportRefusesMissingShortOrUnlabelledFiles)
{
    const std::string path = File().string();
    // Must come before the first WriteFile, while the file is still absent.
    ExpectReadFails("The summary report headings file " + path + " does not exist.");

    // Eight lines of text, but two are empty and count for nothing.
    WriteFile("1\r\n2\r\n\r\n3\r\n4\r\n\r\n5\r\nRef:</>No:\r\n");
    // The label line is the sixth of the lines that count, so the label check would pass; the
    // count of six is what fails.
    ExpectReadFails("The summary report headings file " + path +
                    " holds 6 heading lines; the summary report needs eight.");

    const std::string unlabelled = "Heading line 6 of the summary report headings file " + path +
                                   " has no \"</>\" between the labels of the KV number and the application number.";
    // Five blanks part the labels in the dialog's text box, but in the file they mean nothing: the
    // report looks for "</>".
    WriteFile(CrLfLines({"1", "2", "3", "4", "5", "Our Ref:     Permit No:", "7", "8"}));
    ExpectReadFails(unlabelled);
    WriteFile(CrLfLines({"1", "2", "3", "4", "5", "<BLANK>", "7", "8"}));
    ExpectReadFails(unlabelled);
}

// ---- The dialog ---------------------------------------------------------------------------

TEST_F(SummaryHeadings, DialogLaysTheLinesOutInEightyColumns)
{
    WriteFile(CrLfLines(kStandardFile));
    SummaryHeadingsEditor dialog;
    ASSERT_TRUE(dialog.Load());
    EXPECT_EQ(dialog.mHeaderLineCount, 8);
    EXPECT_EQ(dialog.mHeaderLines[3], "<BLANK>"); // stored as it stands
    // Text just loaded counts as saved until TextChanged is called.
    EXPECT_TRUE(dialog.mHeadingsSaved);
    // Centred: (80 - 27) / 2 = 26 blanks, (80 - 25) / 2 = 27, (80 - 16) / 2 = 32. The
    // labels of line 6 (21 characters with the mark) stand 77 - 21 = 56 blanks apart.
    // Line 8 stands as it is.
    EXPECT_EQ(dialog.Text(), BoxText({
                                 "LINE 1: " + std::string(26, ' ') + "ROAD AUTHORITY OF THE NORTH",
                                 "LINE 2: " + std::string(27, ' ') + "Bridge Assessment Section",
                                 "LINE 3: ",
                                 "LINE 4: " + std::string(32, ' ') + "Over-mass Permit",
                                 "LINE 5: ",
                                 "LINE 6: Our Ref:" + std::string(56, ' ') + "Permit No:",
                                 "LINE 7: ",
                                 "LINE 8: The application:",
                             }));
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(SummaryHeadings, DialogKeepsOverlongLinesWhole)
{
    // Five characters over the 80 columns, so centring has no room left and the line must get no
    // padding and lose no text.
    const std::string wide(85, 'W');
    // By the layout's sum the gap would be 77 - 83 = -6 blanks, so the minimum of five has to step
    // in.
    const std::string labels = std::string(40, 'L') + "</>" + std::string(40, 'R'); // 83 characters
    WriteFile(CrLfLines({wide, "2", "3", "4", "5", labels, "7", "8"}));
    SummaryHeadingsEditor dialog;
    ASSERT_TRUE(dialog.Load());
    const std::string text = dialog.Text();
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "LINE 1: " + wide);
    // Five blanks still part the labels, so that a save finds them again.
    EXPECT_NE(text.find("LINE 6: " + std::string(40, 'L') + "     " + std::string(40, 'R') + "\r\n"),
              std::string::npos);
    ui.Answer(vbOK);
    ASSERT_EQ(dialog.Save(text), SummaryHeadingsEditor::SaveResult::Saved);
    // The prefix is dropped and the five blanks turn back into "</>", so the overlong lines
    // survive the round trip.
    EXPECT_EQ(ReadFile(), CrLfLines({wide, "2", "3", "4", "5", labels, "7", "8"}));
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Default headings for Summary Report saved!"});
}

TEST_F(SummaryHeadings, SavingTheShownTextWritesTheFileBack)
{
    WriteFile(CrLfLines(kStandardFile));
    SummaryHeadingsEditor dialog;
    ASSERT_TRUE(dialog.Load());
    dialog.TextChanged();
    EXPECT_FALSE(dialog.mHeadingsSaved);
    ui.Answer(vbOK);
    ASSERT_EQ(dialog.Save(dialog.Text()), SummaryHeadingsEditor::SaveResult::Saved);
    // Blank lines are written as "<Blank>"; the labels come back unchanged.
    EXPECT_EQ(ReadFile(),
              CrLfLines({"ROAD AUTHORITY OF THE NORTH", "Bridge Assessment Section", "<Blank>", "Over-mass Permit",
                         "<Blank>", "Our Ref:</>Permit No:", "<Blank>", "The application:"}));
    EXPECT_TRUE(dialog.mHeadingsSaved);
    EXPECT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, "Default headings for Summary Report saved!");
    EXPECT_EQ(ui.Shown()[0].style, vbOKOnly);
    EXPECT_EQ(ui.Shown()[0].title, kProgramTitle);
}

TEST_F(SummaryHeadings, SaveTakesLinesByTheirOrderAndIgnoresWhatFollowsTheEighth)
{
    WriteFile(CrLfLines({"1", "2", "3", "4", "5", "A</>B", "7", "8", "9", "10"}));
    SummaryHeadingsEditor dialog;
    ASSERT_TRUE(dialog.Load());
    // Lines past the eighth are counted though not shown for editing, and the save uses this count
    // to decide how many lines to write.
    EXPECT_EQ(dialog.mHeaderLineCount, 10);
    // "line" in any case; the number after it is not read; LF line ends as a Linux text
    // box gives them; line 6 cut at its first run of five blanks; lines 9 and 10 ignored.
    const std::string box = "  LINE 1:   New title  \nline 7: Second\nLiNe 3:\nLINE 4: Fourth\nLINE 5: Fifth\n"
                            "LINE 6:  Our Ref:  x     Permit   No:      y\nLINE 7: Seventh\nLINE 8:   The applicant:\n"
                            "LINE 9: nine\nrubbish\n";
    ui.Answer(vbOK);
    ASSERT_EQ(dialog.Save(box), SummaryHeadingsEditor::SaveResult::Saved);
    // The file that held ten lines keeps ten: two empty lines, which every reader skips.
    EXPECT_EQ(ReadFile(), CrLfLines({"New title", "Second", "<Blank>", "Fourth", "Fifth",
                                     "Our Ref:  x</>Permit   No:      y", "Seventh", "The applicant:", "", ""}));
    // Reading the result back shows that "<Blank>" holds its place as heading 3 while the two
    // padding lines do not disturb the eight.
    const auto headings = ReadSummaryHeadings();
    EXPECT_EQ(headings[6], "Our Ref:  x</>Permit   No:      y");
    EXPECT_EQ(headings[8], "The applicant:");
}

TEST_F(SummaryHeadings, RefusedSavesWriteNothing)
{
    WriteFile(CrLfLines(kStandardFile));
    const std::string before = ReadFile();
    const std::string refusal =
        "Some of the changes you have made are not allowed!\r\nYou may have to exit from this form and try again.";
    const std::vector<std::string> good = {"LINE 1: a", "LINE 2: b",       "LINE 3: c", "LINE 4: d",
                                           "LINE 5: e", "LINE 6: f     g", "LINE 7: h", "LINE 8: i"};
    struct Case {
        const char* why;
        std::vector<std::string> lines;
    };
    std::vector<Case> cases = {
        {"seven lines", {good.begin(), good.begin() + 7}},
        {"line 4 lost its prefix", good},
        {"a line put in between", good},
        {"line 6 without a gap of five blanks", good},
        {"line 6 empty", good},
    };
    cases[1].lines[3] = "Fourth";
    // The inserted line makes nine and puts text without a prefix in third place; it is not
    // skipped as an empty line in the file would be.
    cases[2].lines.insert(cases[2].lines.begin() + 2, "");
    // Four blanks, one short of the gap that parts the labels.
    cases[3].lines[5] = "LINE 6: Our Ref:    Permit No:";
    // Blanks alone are refused although there are enough of them for a gap: at least one label
    // must have text.
    cases[4].lines[5] = "LINE 6:      ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Drops the previous case's box, so that the check for exactly one refusal holds in each
        // round.
        ui.Clear();
        ui.Answer(vbOK);
        SummaryHeadingsEditor dialog;
        ASSERT_TRUE(dialog.Load());
        dialog.TextChanged();
        EXPECT_EQ(dialog.Save(BoxText(c.lines)), SummaryHeadingsEditor::SaveResult::Refused);
        EXPECT_EQ(ReadFile(), before);
        // The edits stay marked as unsaved after a refusal.
        EXPECT_FALSE(dialog.mHeadingsSaved);
        EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{refusal});
        EXPECT_EQ(ui.Shown()[0].style, vbOKOnly);
    }
}

TEST_F(SummaryHeadings, SaveAndExitWritesOnlyEditsAndQuietly)
{
    WriteFile(CrLfLines(kStandardFile));
    const std::string before = ReadFile();
    {
        // Right after opening: nothing written, nothing shown.
        SummaryHeadingsEditor dialog;
        ASSERT_TRUE(dialog.Load());
        // With the file gone, a write of any kind would bring it back, even one with the same
        // content.
        std::filesystem::remove(File());
        EXPECT_TRUE(dialog.SaveAndExit(dialog.Text()));
        EXPECT_FALSE(std::filesystem::exists(File()));
        // Puts the file back for the blocks below, which load it again.
        WriteFile(before);
    }
    {
        SummaryHeadingsEditor dialog;
        ASSERT_TRUE(dialog.Load());
        dialog.TextChanged();
        std::string text = dialog.Text();
        // 16 is the length of "Over-mass Permit". The new title keeps the old one's centring
        // blanks, which the save trims.
        text.replace(text.find("Over-mass Permit"), 16, "Heavy Vehicle Permit");
        EXPECT_TRUE(dialog.SaveAndExit(text));
        EXPECT_EQ(ReadSummaryHeadings()[4], "Heavy Vehicle Permit");
        // No answer was queued: the box that a plain Save shows on success is left out here.
        EXPECT_TRUE(ui.Shown().empty());
    }
    {
        // A refused save closes the dialog too: the box has said that nothing was saved.
        SummaryHeadingsEditor dialog;
        ASSERT_TRUE(dialog.Load());
        dialog.TextChanged();
        ui.Answer(vbOK);
        EXPECT_TRUE(dialog.SaveAndExit("LINE 1: only one line"));
        EXPECT_EQ(ui.Shown().size(), 1u);
        // Still the title saved by the block before, so the refused text did not reach the file.
        EXPECT_EQ(ReadSummaryHeadings()[4], "Heavy Vehicle Permit");
    }
}

TEST_F(SummaryHeadings, FailedWriteKeepsTheOldFileAndTheDialogOpen)
{
    WriteFile(CrLfLines(kStandardFile));
    const std::string before = ReadFile();
    SummaryHeadingsEditor dialog;
    ASSERT_TRUE(dialog.Load());
    dialog.TextChanged();
    // Makes each write fail until it is reset. The reset follows the one call under test, so that
    // later writes are not affected.
    SetWriteFault([](const std::filesystem::path&) { return true; });
    ui.Answer(vbOK);
    // False keeps the dialog open, unlike a refused save, which lets it close.
    EXPECT_FALSE(dialog.SaveAndExit(dialog.Text()));
    SetWriteFault(nullptr);
    EXPECT_EQ(ReadFile(), before);
    EXPECT_FALSE(dialog.mHeadingsSaved);
    // Quiet mode must not outlast the failed attempt, or a later plain Save in the open dialog
    // would lose its message.
    EXPECT_FALSE(dialog.mSaveQuietly);
    // Quiet saving leaves out the success box, not the error.
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text.rfind(
                  "ERROR! The summary report headings could not be saved to " + File().string() + ".\r\n", 0),
              0u);
}

TEST_F(SummaryHeadings, MissingFileIsOfferedAsEightEmptyLinesToFillIn)
{
    // Queued before Load, because Load itself shows the box about the missing file.
    ui.Answer(vbOK);
    SummaryHeadingsEditor dialog;
    ASSERT_TRUE(dialog.Load());
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"The summary report headings file " + File().string() +
                                                          " does not exist.\r\nFill in the eight lines and save "
                                                          "them to create it."});
    EXPECT_EQ(
        dialog.Text(),
        BoxText({"LINE 1: ", "LINE 2: ", "LINE 3: ", "LINE 4: ", "LINE 5: ", "LINE 6: ", "LINE 7: ", "LINE 8: "}));
    ui.Clear();
    dialog.TextChanged();
    ui.Answer(vbOK);
    // Five blanks typed by hand between the labels are enough; the wide gap of the layout is not
    // required.
    ASSERT_EQ(dialog.Save(BoxText({"LINE 1: Authority", "LINE 2: ", "LINE 3: ", "LINE 4: ", "LINE 5: ",
                                   "LINE 6: Ref:     No:", "LINE 7: ", "LINE 8: Applicant"})),
              SummaryHeadingsEditor::SaveResult::Saved);
    EXPECT_EQ(ReadFile(), CrLfLines({"Authority", "<Blank>", "<Blank>", "<Blank>", "<Blank>", "Ref:</>No:", "<Blank>",
                                     "Applicant"}));
}

TEST_F(SummaryHeadings, ShortFileIsOfferedWithItsMissingLinesEmpty)
{
    WriteFile(CrLfLines({"1", "2", "3", "4", "5", "Ref:</>No:"}));
    SummaryHeadingsEditor dialog;
    ASSERT_TRUE(dialog.Load());
    // Six lines were read, but the count is raised to eight, so the save writes the missing two.
    EXPECT_EQ(dialog.mHeaderLineCount, 8);
    const std::string text = dialog.Text();
    // Each ending "\r\nLINE 7: " is 10 characters, so the two empty lines take the last 20. The
    // same 20 are cut off below to fill them in.
    EXPECT_EQ(text.substr(text.size() - 20), "\r\nLINE 7: \r\nLINE 8: ");
    // Saved as shown: the two missing lines are written empty.
    dialog.TextChanged();
    ui.Answer(vbOK);
    ASSERT_EQ(dialog.Save(text), SummaryHeadingsEditor::SaveResult::Saved);
    EXPECT_EQ(ReadFile(), CrLfLines({"1", "2", "3", "4", "5", "Ref:</>No:", "<Blank>", "<Blank>"}));
    // Filled in, they hold what was typed.
    ui.Answer(vbOK);
    std::string filled = text.substr(0, text.size() - 20) + "\r\nLINE 7: Seven\r\nLINE 8: Eight";
    // A second save from the same dialog, with neither a new Load nor TextChanged, still writes.
    ASSERT_EQ(dialog.Save(filled), SummaryHeadingsEditor::SaveResult::Saved);
    EXPECT_EQ(ReadFile(), CrLfLines({"1", "2", "3", "4", "5", "Ref:</>No:", "Seven", "Eight"}));
}

// A label line with one label empty shows that label's place as blanks; saved as shown,
// it comes back unchanged.
TEST_F(SummaryHeadings, LabelLineWithOneEmptyLabelSavesBackUnchanged)
{
    for (const std::string labels : {"</>Permit No:", "Our Ref:</>"}) {
        WriteFile(CrLfLines({"1", "2", "3", "4", "5", labels, "7", "8"}));
        SummaryHeadingsEditor dialog;
        ASSERT_TRUE(dialog.Load());
        dialog.TextChanged();
        ui.Answer(vbOK);
        ASSERT_EQ(dialog.Save(dialog.Text()), SummaryHeadingsEditor::SaveResult::Saved) << labels;
        EXPECT_EQ(ReadFile(), CrLfLines({"1", "2", "3", "4", "5", labels, "7", "8"}));
    }
    // One label alone, without the blanks that part two, is still refused.
    WriteFile(CrLfLines(kStandardFile));
    SummaryHeadingsEditor dialog;
    ASSERT_TRUE(dialog.Load());
    dialog.TextChanged();
    ui.Answer(vbOK);
    // Three blanks before the label are too few to stand for an empty first label.
    EXPECT_EQ(dialog.Save(BoxText({"LINE 1: a", "LINE 2: b", "LINE 3: c", "LINE 4: d", "LINE 5: e",
                                   "LINE 6:   Permit No:", "LINE 7: g", "LINE 8: h"})),
              SummaryHeadingsEditor::SaveResult::Refused);
    EXPECT_EQ(ReadFile(), CrLfLines(kStandardFile));
}

TEST_F(SummaryHeadings, UnreadableFileClosesTheDialog)
{
    // The name exists, so this is not the missing-file case: Load returns false instead of
    // offering eight empty lines.
    std::filesystem::create_directories(File()); // a folder of that name cannot be read
    ui.Answer(vbOK);
    SummaryHeadingsEditor dialog;
    EXPECT_FALSE(dialog.Load());
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text.rfind("The summary report headings file " + File().string() + " cannot be read.", 0),
              0u);
}

} // namespace
} // namespace orvex
