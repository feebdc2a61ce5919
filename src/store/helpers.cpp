/*
 * Gathers independent helpers for files, error boxes, dates, number formats and help pages. They
 * report trouble through a result, an output argument or a message box, and several turn an
 * exception or error code into one of these. CheckFileExists is the shared test: ShowHelpFile uses
 * it silently and then shows its own message. Folder settings are read from gDefaults at each
 * call, so a changed setting counts from the next call on.
 */
#include "store/helpers.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/form_hooks.h"
#include "store/settings.h"
#include "store/structure.h"
#include "store/temp_folder_use.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace orvex {

// ---- Files ------------------------------------------------------------------------

void DeleteTempFiles(const std::vector<std::string>& extensions, bool asSpares)
{
    if (TrimSpacesAndTabs(gDefaults.TempDir).empty()) return;
    // Files another program's run is writing now are that run's: they stay (the commands
    // that clear them go on; what a later reader finds there is judged as another run's).
    const TempFolderUse use("a removal of old analysis files");
    if (!use.Held()) return;
    std::error_code ec;
    const std::filesystem::path folder = LocalPath(gDefaults.TempDir);
    // The names are collected first and removed afterwards, so the folder does not change while it
    // is being walked.
    std::vector<std::filesystem::path> old;
    // A failure to open or advance ends the walk with what was found so far. An error on a single
    // entry skips only that entry, because increment sets ec afresh before the condition reads it.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // The extension includes its dot and starts at the last one: "a.b.env" gives ".env", so
        // the wanted texts need their dot too.
        const std::string extension = it->path().extension().string();
        if (std::any_of(extensions.begin(), extensions.end(),
                        [&](const std::string& wanted) { return EqualNoCase(extension, wanted); }))
            old.push_back(it->path());
    }
    for (const auto& file : old) {
        if (asSpares) RemoveAsSpareForAnyName(file);
        else std::filesystem::remove(file, ec);
    }
}

void CheckFileExists(const std::filesystem::path& path, int& missing, int warn)
{
    std::error_code ec;
    // Folders are ruled out separately because some platforms let a stream open one.
    bool readable = !path.empty() && !std::filesystem::is_directory(path, ec);
    if (readable) {
        std::ifstream probe(path, std::ios::binary);
        readable = probe.is_open();
    }
    missing = readable ? 0 : 1;
    if (!readable && warn >= kWarnIfMissing) WarnFileMissing(path);
}

void WarnFileMissing(const std::filesystem::path& path)
{
    MsgBox("WARNING! File " + path.string() + " does not exist.", vbOKOnly);
}

void ShowDatabaseError(const std::string& message, int mode, const std::string& title)
{
    CloseAllOpenFiles();
    if (mode == kStructureLoadFailed) {
        if (gShowLoadProgress) {
            FileMessageWindow().SetBarValue(4);
            FileMessageWindow().Hide();
        }
        // Cleared whether or not the progress window was in use, and before the box, so the data
        // is already marked invalid while the message is up.
        gPlanDataOK = false;
    }
    MsgBox(message, vbOKOnly, title);
}

// ---- Dates and numbers --------------------------------------------------------------

bool DateToNumber(const std::string& dateText, int32_t& number)
{
    number = 0;
    const std::string text = TrimSpacesAndTabs(dateText);
    const size_t first = text.find('/');
    if (first == std::string::npos) return false;
    const size_t second = text.find('/', first + 1);
    if (second == std::string::npos) return false;

    // Day and month are padded to two digits so that the joined text keeps its places: "9/11/24"
    // becomes "2024" + "11" + "09", read as 20241109. A two-digit year is always put in the 2000s.
    std::string day = text.substr(0, first);
    if (day.size() == 1) day = "0" + day;
    std::string month = text.substr(first + 1, second - first - 1);
    if (month.size() == 1) month = "0" + month;
    std::string year = text.substr(second + 1);
    if (year.size() == 2) year = "20" + year;
    try {
        number = CLng(Val(year + month + day));
    } catch (const std::overflow_error&) {
        number = 0;
        return false;
    }
    return true;
}

void GetNumberFormat(int count, const std::vector<double>& values, std::string& format)
{
    int decimals = 0;
    // Limits the loop to elements that exist; an empty list gives -1, so nothing is examined and
    // the format is "0".
    const int last = std::min(count, static_cast<int>(values.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        const double fraction = values[static_cast<size_t>(i)] - Int(values[static_cast<size_t>(i)]);
        // The fraction to two decimals, as whole hundredths (0 to 100).
        const long hundredths = static_cast<long>(RoundHalfEven(fraction * 100.0));
        // 2.5 gives 50 and needs one decimal, 2.25 gives 25 and needs two, and 2.999 rounds to 100
        // and needs none. The largest need sets the format for all values.
        const int needed = hundredths % 100 == 0 ? 0 : hundredths % 10 == 0 ? 1 : 2;
        decimals = std::max(decimals, needed);
    }
    format = decimals == 0 ? "0" : decimals == 1 ? "0.0" : "0.00";
}

// ---- Help ------------------------------------------------------------------------

void ShowHelpFile(const std::string& fileName)
{
    static const char* const kFailure = "Browser may not have been properly specified or a Help file is missing!";
    std::filesystem::path page;
    try {
        page = FileIn(gDefaults.HelpFiles, fileName, "HelpFiles");
    } catch (const EmptySettingError&) {
        MsgBox(kFailure, vbOKOnly);
        return;
    }
    int missing = 0;
    // Checked without its own warning, so the user gets one box, not two.
    CheckFileExists(page, missing, kNoWarning);
    if (missing != 0) MsgBox(kFailure, vbOKOnly);
    else OpenWithProgram(gDefaults.Browser, page.string(), kFailure);
}

} // namespace orvex
