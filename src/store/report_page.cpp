/*
 * Frames a report body in HTML and puts the page on disk before a browser is asked to show it.
 * WriteReportPage finds the folder and turns failures into message boxes, while WritePageFile lets
 * them pass to its caller. The commit comes after the tail, so a throw from the body skips it.
 */
#include "store/report_page.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "store/helpers.h"
#include "store/settings.h"

#include <filesystem>

namespace orvex {

void WriteHtmlHeader(const std::string& title, TextFileWriter& file)
{
    const ProgramVersion version = Version();
    file.WriteLine("<html>");
    file.WriteLine("<head>");
    file.WriteLine("<title>ORVEX" + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                   std::to_string(version.revision) + ":  " + title + "</title>");
    file.WriteLine("</head>");
    file.WriteLine("<body bgcolor=\"white\">");
}

void WriteHtmlFooter(TextFileWriter& file)
{
    file.WriteLine("</body>");
    file.WriteLine("</html>");
}

void WritePageFile(const std::filesystem::path& page, const std::string& title,
                   const std::function<void(TextFileWriter&)>& writeBody)
{
    AtomicFile file(page);
    WriteHtmlHeader(title, file.Writer());
    writeBody(file.Writer());
    WriteHtmlFooter(file.Writer());
    file.Commit();
}

bool WriteReportPage(const std::string& fileName, const std::string& title,
                     const std::function<void(TextFileWriter&)>& writeBody, const char* browserFailure)
{
    // Starts as the bare file name, so that the general handler below has something to show if
    // FileIn throws before the full path is known.
    std::filesystem::path page = fileName;
    try {
        page = FileIn(gDefaults.TempDir, fileName, "TempDir");
        WritePageFile(page, title, writeBody);
    } catch (const EmptySettingError&) {
        // No path could be formed in this case, so the box names the setting to fill in instead of
        // a file.
        MsgBox("ERROR! The report " + fileName +
                   " could not be written: " + NoFolderSetText("temporary-files folder", "TempDir") + ".",
               vbCritical + vbOKOnly);
        return false;
    } catch (const std::exception& e) {
        MsgBox("ERROR! The report could not be written to the file " + page.string() + vbCrLf + e.what(),
               vbCritical + vbOKOnly);
        return false;
    }
    // The page stays in the folder whether the browser starts or not.
    OpenWithProgram(gDefaults.Browser, page.string(), browserFailure ? browserFailure : "");
    return true;
}

} // namespace orvex
