// The eight heading lines of the summary report (the minute) are the authority's own:
// they stand in the text file "Default Summary Report Headers.txt" and nowhere in the
// program. The report reads them afresh at every call; the headings dialog shows them
// in an 80-column text box, one "LINE k: " line each, and writes them back.
//
// Line 6 holds two labels separated by "</>": the left one goes before the KV number,
// the right one before the application number. "<BLANK>" (any case) stands for an
// empty line; a line without any character counts for nothing.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex {

inline constexpr const char* kSummaryHeadingsFileName = "Default Summary Report Headers.txt";

// The heading file: in the program-files folder, or in the program folder when that
// setting is blank. The report and the dialog both use this one place.
std::filesystem::path SummaryHeadingsPath();

// Why the heading lines cannot be used; the text names the file.
class HeadingFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Heading lines 1 to 8 as the report uses them (element 0 unused): trimmed, "<BLANK>"
// made empty. Throws HeadingFileError when the file cannot be read, holds fewer than
// eight heading lines, or its line 6 has no "</>".
std::array<std::string, 9> ReadSummaryHeadings();

// The logic of the headings dialog (frmSummaryReportProforma). The form shows Text()
// in txtDefaultHeaderLines after Load() (with its change signal held back, so that
// showing the file is no edit), reports every edit to TextChanged(), and hands the
// box's text to Save() and SaveAndExit().
class SummaryHeadingsEditor {
public:
    // Reads the heading file. A missing file is said in a box and eight empty lines are
    // offered, so that a save creates the file; a file that exists but cannot be read
    // is said in a box and the result is false: the dialog closes without writing.
    bool Load();

    // The text box's text: "LINE k: " and the heading line, laid out in 80 columns.
    const std::string& Text() const { return mText; }

    // The user changed the text box.
    void TextChanged() { mHeadingsSaved = false; }

    enum class SaveResult { Saved, Refused, WriteFailed };
    // Takes the heading lines out of the text box and writes the file. A text that does
    // not keep the eight "LINE" lines is refused with a box and nothing is written.
    SaveResult Save(const std::string& boxText);

    // "Save & Exit": saves quietly when there are edits. True when the dialog closes:
    // always, except when the file could not be written, so no edit is thrown away
    // without the user having seen why.
    bool SaveAndExit(const std::string& boxText);

    std::vector<std::string> mHeaderLines = std::vector<std::string>(1); // 1 to mHeaderLineCount
    int16_t mHeaderLineCount = 0;
    bool mHeadingsSaved = true;
    bool mSaveQuietly = false;

private:
    std::string mText;
};

} // namespace orvex
