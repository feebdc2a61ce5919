#include "results/report_headings.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/settings.h"

#include <algorithm>
#include <limits>

namespace orvex {

namespace {

constexpr int kReportHeadingLines = 8;
constexpr int kLabelsLine = 6;       // the two labels of the KV number and the application number
constexpr size_t kDisplayWidth = 80; // columns of the dialog's text box
constexpr const char* kLabelMark = "</>";
constexpr const char* kLabelGap = "     "; // five blanks part the two labels in the text box

bool IsBlankMark(const std::string& line) { return UCase(line) == "<BLANK>"; }

std::string Blanks(long count) { return std::string(static_cast<size_t>(std::max(count, 0L)), ' '); }

std::string HeadingFileText(const std::filesystem::path& path)
{
    return "The summary report headings file " + path.string();
}

// What the text box shows of heading line `k`.
std::string DisplayLine(int k, const std::string& heading)
{
    const std::string prefix = "LINE " + std::to_string(k) + ": ";
    if (IsBlankMark(heading)) return prefix;
    const long length = static_cast<long>(heading.size());
    const size_t mark = heading.find(kLabelMark);
    if (mark != std::string::npos) {
        // The labels stand apart so that together they fill 74 columns; a long line
        // still keeps the five blanks by which a save finds the two labels again.
        return prefix + heading.substr(0, mark) + Blanks(std::max(77 - length, 5L)) + heading.substr(mark + 3);
    }
    if (k == kReportHeadingLines) return prefix + heading;
    return prefix + Blanks((static_cast<long>(kDisplayWidth) - length) / 2) + heading;
}

// Line 6 as the text box gives it, back into its file form "left</>right": `value` is
// the line after its prefix, trimmed, and `untrimmed` the same before trimming. False
// when the two labels cannot be told apart.
bool JoinLabels(std::string& value, const std::string& untrimmed)
{
    const auto cut = [&value](const std::string& text, size_t gap) {
        value = TrimSpacesAndTabs(text.substr(0, gap)) + kLabelMark + TrimSpacesAndTabs(text.substr(gap + 5));
    };
    if (const size_t gap = value.find(kLabelGap); gap != std::string::npos) {
        cut(value, gap);
        return true;
    }
    // Already in file form: typed with the mark itself.
    if (value.find(kLabelMark) != std::string::npos) return true;
    // One label empty: the blanks that part it from the other were trimmed away. (Both
    // empty is no label line.)
    if (const size_t gap = untrimmed.find(kLabelGap); !value.empty() && gap != std::string::npos) {
        cut(untrimmed, gap);
        return true;
    }
    return false;
}

void RefuseSave()
{
    MsgBox(std::string("Some of the changes you have made are not allowed!") + vbCrLf +
               "You may have to exit from this form and try again.",
           vbOKOnly);
}

} // namespace

std::filesystem::path SummaryHeadingsPath()
{
    return FindExistingCase(ProgramFilesFolder(gDefaults.ProgramFiles) / kSummaryHeadingsFileName);
}

std::array<std::string, 9> ReadSummaryHeadings()
{
    const std::filesystem::path path = SummaryHeadingsPath();
    std::vector<std::string> lines;
    try {
        lines = ReadAllLines(path);
    } catch (const FileOpenError&) {
        std::error_code ec;
        const bool exists = std::filesystem::exists(path, ec);
        throw HeadingFileError(HeadingFileText(path) + (exists ? " cannot be read." : " does not exist."));
    }

    std::array<std::string, 9> headings{};
    int count = 0;
    for (const std::string& line : lines) {
        if (line.empty()) continue; // counts for nothing: the lines after it move up
        ++count;
        if (count > kReportHeadingLines) break;
        const std::string heading = TrimSpacesAndTabs(line);
        headings[static_cast<size_t>(count)] = IsBlankMark(heading) ? std::string() : heading;
    }
    if (count < kReportHeadingLines)
        throw HeadingFileError(HeadingFileText(path) + " holds " + std::to_string(count) +
                               " heading lines; the summary report needs eight.");
    if (headings[kLabelsLine].find(kLabelMark) == std::string::npos)
        throw HeadingFileError("Heading line 6 of the summary report headings file " + path.string() +
                               " has no \"</>\" between the labels of the KV number and the application number.");
    return headings;
}

bool SummaryHeadingsEditor::Load()
{
    mHeaderLines.assign(1, std::string());
    mHeaderLineCount = 0;
    mText.clear();

    const std::filesystem::path path = SummaryHeadingsPath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        MsgBox(HeadingFileText(path) + " does not exist." + vbCrLf +
                   "Fill in the eight lines and save them to create it.",
               vbExclamation + vbOKOnly);
        mHeaderLines.assign(kReportHeadingLines + 1, "<Blank>");
        mHeaderLines[0].clear();
        mHeaderLineCount = kReportHeadingLines;
    } else {
        std::vector<std::string> lines;
        try {
            lines = ReadAllLines(path);
        } catch (const FileOpenError& e) {
            MsgBox(HeadingFileText(path) + " cannot be read." + vbCrLf + e.what(), vbExclamation + vbOKOnly);
            return false;
        }
        for (const std::string& line : lines) {
            if (line.empty()) continue;
            if (mHeaderLineCount == std::numeric_limits<int16_t>::max()) break;
            mHeaderLines.push_back(TrimSpacesAndTabs(line));
            ++mHeaderLineCount;
        }
        // A file short of the eight lines is offered with the missing ones empty, so
        // that a save can mend it.
        while (mHeaderLineCount < kReportHeadingLines) {
            mHeaderLines.push_back("<Blank>");
            ++mHeaderLineCount;
        }
    }

    for (int k = 1; k <= mHeaderLineCount; ++k) {
        if (k > 1) mText += vbCrLf;
        mText += DisplayLine(k, mHeaderLines[static_cast<size_t>(k)]);
    }
    mHeadingsSaved = true;
    mSaveQuietly = false;
    return true;
}

SummaryHeadingsEditor::SaveResult SummaryHeadingsEditor::Save(const std::string& boxText)
{
    // The file keeps as many lines as it had, and never fewer than the report needs.
    const int count = std::max<int>(mHeaderLineCount, kReportHeadingLines);
    std::vector<std::string> lines(static_cast<size_t>(count) + 1);

    // Lines count by their order; the number written after "LINE" is not read. Lines
    // after the eighth are ignored. Both CR LF and LF end a line of the box.
    std::string rest = TrimSpacesAndTabs(boxText);
    for (int n = 1; n <= kReportHeadingLines; ++n) {
        const size_t lineEnd = rest.find('\n');
        std::string line = lineEnd == std::string::npos ? rest : rest.substr(0, lineEnd);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string after = lineEnd == std::string::npos ? std::string() : rest.substr(lineEnd + 1);

        if (UCase(line.substr(0, 4)) != "LINE") {
            RefuseSave();
            return SaveResult::Refused;
        }
        const std::string untrimmed = line.size() > 7 ? line.substr(7) : std::string();
        std::string value = TrimSpacesAndTabs(untrimmed);
        if (n == kLabelsLine) {
            // The report cannot be written without the two labels.
            if (!JoinLabels(value, untrimmed)) {
                RefuseSave();
                return SaveResult::Refused;
            }
        } else if (value.empty()) {
            value = "<Blank>";
        }
        lines[static_cast<size_t>(n)] = value;
        if (n < kReportHeadingLines && after.size() < 7) {
            RefuseSave();
            return SaveResult::Refused;
        }
        rest = after;
    }

    const std::filesystem::path path = SummaryHeadingsPath();
    std::string content;
    for (int k = 1; k <= count; ++k) content += lines[static_cast<size_t>(k)] + vbCrLf;
    try {
        ReplaceFile(path, content);
    } catch (const std::exception& e) {
        MsgBox("ERROR! The summary report headings could not be saved to " + path.string() + "." + vbCrLf + e.what(),
               vbCritical + vbOKOnly);
        return SaveResult::WriteFailed;
    }
    mHeaderLines = std::move(lines);
    mHeaderLineCount = static_cast<int16_t>(count);
    mHeadingsSaved = true;
    if (!mSaveQuietly) MsgBox("Default headings for Summary Report saved!", vbOKOnly);
    return SaveResult::Saved;
}

bool SummaryHeadingsEditor::SaveAndExit(const std::string& boxText)
{
    if (mHeadingsSaved) return true;
    mSaveQuietly = true;
    if (Save(boxText) == SaveResult::WriteFailed) {
        mSaveQuietly = false;
        return false;
    }
    return true;
}

} // namespace orvex
