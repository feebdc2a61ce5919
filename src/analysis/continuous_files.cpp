#include "analysis/continuous_files.h"

#include "platform/paths.h"
#include "store/envelope_files.h"
#include "store/job.h"
#include "store/settings.h"
#include "store/vb_format.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace orvex::analysis_detail {

std::filesystem::path TempFile(const std::string& name) { return FileIn(gDefaults.TempDir, name, "TempDir"); }

std::filesystem::path NewTempFile(const std::string& name) { return FolderSetting(gDefaults.TempDir, "TempDir") / name; }

std::filesystem::path PlanFilePath(const std::string& planNo, EnvelopeKind kind, bool returnTrip)
{
    return NewTempFile(EnvelopeFileName(planNo, kind, returnTrip));
}

bool ReturnTrip() { return gJobOptions.TravelDirection == 2 && !gJobOptions.ForwardPass; }

void RemoveTempFile(const std::string& name)
{
    std::error_code ec;
    std::filesystem::remove(TempFile(name), ec);
}

void WriteWholeFile(const std::filesystem::path& file, const std::string& what,
                    const std::function<void(TextFileWriter&)>& write)
{
    // The working files of one structure need no flush to the disk, only never to be
    // seen half-written: the content goes to a name of its own first.
    std::string name = ".";
    name += file.filename().string();
    name += ".new-";
    name += std::to_string(getpid());
    const std::filesystem::path temp = file.parent_path() / name;
    try {
        {
            TextFileWriter writer(temp, TextFileWriter::Create);
            write(writer);
            writer.Close();
        }
        if (std::rename(temp.c_str(), file.c_str()) != 0) throw FileWriteError(file, std::strerror(errno));
    } catch (const std::exception& e) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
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
