#include "analysis/continuous_files.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "platform/vb_format.h"
#include "store/envelope_files.h"
#include "store/job.h"
#include "store/settings.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace orvex::analysis_detail {

namespace {
struct CachedFolder {
    std::filesystem::path asWritten, folder;
};
CachedFolder& TempFolderCache()
{
    static CachedFolder cache;
    return cache;
}
} // namespace

std::filesystem::path TempFolder()
{
    // A run names several files a structure in the folder: its letter case is matched on
    // the disk once while the folder the setting names stays the same and is there.
    CachedFolder& c = TempFolderCache();
    std::filesystem::path asWritten = FolderAsWritten(gDefaults.TempDir, "TempDir");
    if (c.folder.empty() || c.asWritten != asWritten) {
        c.folder = FindExistingCase(asWritten);
        c.asWritten = std::move(asWritten);
        std::error_code ec;
        if (!std::filesystem::is_directory(c.folder, ec)) return std::exchange(c.folder, {});
    }
    return c.folder;
}

void LookUpTempFolderAgain() { TempFolderCache().folder.clear(); }

std::filesystem::path NewTempFile(const std::string& name) { return TempFolder() / name; }

std::filesystem::path PlanFilePath(const std::string& planNo, EnvelopeKind kind, bool returnTrip)
{
    return NewTempFile(EnvelopeFileName(planNo, kind, returnTrip));
}

bool ReturnTrip() { return gJobOptions.TravelDirection == 2 && !gJobOptions.ForwardPass; }

void WriteWholeFile(const std::filesystem::path& file, const std::string& what,
                    const std::function<void(TextLines&)>& write)
{
    // The files of one structure are read after the run (or at once, by the run itself):
    // never flushed to the disk on the way, and written into a spare of the run's old
    // files where one is kept.
    TextLines lines;
    write(lines);
    try {
        WriteWorkingFile(file, lines.Text());
    } catch (const std::exception& e) {
        throw std::runtime_error("The " + what + " " + file.string() + " could not be written (" + e.what() + ").");
    }
}

std::string SignedText(double value)
{
    std::string text = ShortestText(value);
    if (value >= 0) text.insert(text.begin(), ' ');
    return text;
}

} // namespace orvex::analysis_detail
