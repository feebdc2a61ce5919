#include "analysis/continuous_files.h"

#include "platform/paths.h"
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

namespace {
// The structure number as it may stand in a file name: no folder separators, never
// "." or "..".
std::string FileNameNumber(const std::string& planNo)
{
    std::string number = TrimBlanks(planNo);
    for (char& c : number)
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    if (number.empty() || number == "." || number == "..")
        throw std::runtime_error("The structure number \"" + planNo + "\" cannot be used in a file name.");
    return number;
}
} // namespace

std::filesystem::path PlanFilePath(const std::string& planNo, PlanFile kind, bool returnTrip)
{
    const std::string name = "PN" + FileNameNumber(planNo);
    const std::string mark = returnTrip ? "^" : "";
    switch (kind) {
    case PlanFile::Working:
        return TempFile(name + mark + ".ENV");
    case PlanFile::Ultimate:
        return TempFile(name + "u" + mark + ".ENV");
    case PlanFile::SolverOutput:
        return TempFile(name + mark + ".OUT");
    case PlanFile::DesignVehicle:
        return TempFile(name + "dv.OUT");
    case PlanFile::LegalVehicle:
        return TempFile(name + "lv.OUT");
    }
    return TempFile(name + ".OUT");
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
    const std::filesystem::path temp =
        file.parent_path() / ("." + file.filename().string() + ".new-" + std::to_string(getpid()));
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

std::string SignedText(double value) { return value < 0 ? ShortestText(value) : " " + ShortestText(value); }

} // namespace orvex::analysis_detail
