#include "analysis/continuous_files.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/vb_format.h"
#include "store/envelope_files.h"
#include "store/job.h"
#include "store/settings.h"

#include <cstdio>
#include <stdexcept>

namespace orvex::analysis_detail {

std::filesystem::path TempFile(const std::string& name) { return FileIn(gDefaults.TempDir, name, "TempDir"); }

std::filesystem::path NewTempFile(const std::string& name) { return FolderSetting(gDefaults.TempDir, "TempDir") / name; }

std::filesystem::path PlanFilePath(const std::string& planNo, EnvelopeKind kind, bool returnTrip)
{
    return NewTempFile(EnvelopeFileName(planNo, kind, returnTrip));
}

bool ReturnTrip() { return gJobOptions.TravelDirection == 2 && !gJobOptions.ForwardPass; }

void WriteWholeFile(const std::filesystem::path& file, const std::string& what,
                    const std::function<void(TextFileWriter&)>& write)
{
    // The working files of one structure are read back at once: never seen half-written,
    // but no flush to the disk.
    try {
        AtomicFile replacement(file, false);
        write(replacement.Writer());
        replacement.Commit();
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
