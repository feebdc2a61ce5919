#include "analysis/analysis_log.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/vb_format.h"
#include "store/settings.h"

#include <cmath>

namespace orvex {

void AnalysisLog::Open(const std::filesystem::path& file)
{
    if (file_) file_->Close();
    file_.reset();
    path_ = file;
    file_ = std::make_unique<TextFileWriter>(file, TextFileWriter::Create);
}

void AnalysisLog::Line(const std::string& text)
{
    if (!file_) throw FileWriteError(path_, "the analysis log is not open");
    file_->WriteLine(text);
}

void AnalysisLog::Record(const std::vector<WriteField>& fields) { Line(WriteRecord(fields)); }

void AnalysisLog::Close()
{
    if (file_) file_->Close();
}

namespace {

std::filesystem::path MarkerPath()
{
    if (TrimSpacesAndTabs(gDefaults.TempDir).empty()) return {};
    return FileIn(gDefaults.TempDir, kIncompleteRunMarker, "TempDir");
}

} // namespace

void MarkRunIncomplete(const std::string& reason)
{
    const std::filesystem::path path = MarkerPath();
    if (path.empty()) return;
    try {
        AtomicFile marker(path, false);
        marker.Writer().WriteLine(reason);
        marker.Commit();
    } catch (const std::exception&) {
        // Without a writable folder there is no log to mark either.
    }
}

void ClearIncompleteRunMark()
{
    const std::filesystem::path path = MarkerPath();
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove(path, ec);
}

bool RunLeftIncomplete(std::string& reason)
{
    reason.clear();
    const std::filesystem::path path = MarkerPath();
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return false;
    try {
        for (const std::string& line : ReadAllLines(path)) {
            if (TrimSpacesAndTabs(line).empty()) continue;
            reason += (reason.empty() ? "" : " ") + TrimSpacesAndTabs(line);
        }
    } catch (const FileOpenError&) {
        // A marker that cannot be read still marks the run.
    }
    return true;
}

const char* LogHeading(int code)
{
    if (code < 20) return "RESTRICTION";
    if (code >= 22 && code <= 29) return "LINK ERROR";
    if (code < 40) return "PLAN ERROR"; // 20, 21 and 30 to 39
    return "OTHER ERROR";
}

double RationalizedMoment(double moment)
{
    if (std::fabs(moment) < 1000) return RoundHalfEven(moment * 10) / 10;
    // 16-bit below 32750, 32-bit above: both round halves to even; the width of the
    // integer only limits the range, and a moment beyond 32 bits is kept whole.
    return RoundHalfEven(moment);
}

} // namespace orvex
