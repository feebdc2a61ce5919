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

std::filesystem::path TempFile(const std::string& name) { return FileIn(gDefaults.TempDir, name, "TempDir"); }

namespace {
struct CachedFolder {
    std::string setting;
    std::filesystem::path program, folder;
};
CachedFolder& TempFolderCache()
{
    static CachedFolder cache;
    return cache;
}
} // namespace

std::filesystem::path TempFolder()
{
    // A run names several files a structure in the folder: the setting is looked up on
    // the disk once while it and the program folder stay the same and the folder is there.
    CachedFolder& c = TempFolderCache();
    if (c.folder.empty() || c.setting != gDefaults.TempDir || c.program != ProgramFolder()) {
        c.folder = FolderSetting(gDefaults.TempDir, "TempDir");
        c.setting = gDefaults.TempDir;
        c.program = ProgramFolder();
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
    // never flushed to the disk on the way.
    TextLines lines;
    write(lines);
    try {
        WriteFileInPlace(file, lines.Text());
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
