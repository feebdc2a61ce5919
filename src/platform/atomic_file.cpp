#include "platform/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace orvex {

bool WriteFaultFor(const std::filesystem::path& file); // record_file.cpp

namespace {
std::filesystem::path TempBeside(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    const std::string name = "." + target.filename().string() + ".new-" + std::to_string(getpid()) + "-" +
                             std::to_string(counter++);
    return target.parent_path() / name;
}
} // namespace

AtomicFile::AtomicFile(const std::filesystem::path& target, bool syncToDisk)
    : target_(target), temp_(TempBeside(target)), syncToDisk_(syncToDisk)
{
    writer_ = std::make_unique<TextFileWriter>(temp_, TextFileWriter::Create);
}

AtomicFile::~AtomicFile()
{
    writer_.reset();
    if (!committed_) {
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
    }
}

void AtomicFile::Finish()
{
    if (finished_) return;
    writer_->Flush(syncToDisk_);
    writer_->Close();
    finished_ = true;
}

void AtomicFile::Rename()
{
    if (WriteFaultFor(target_)) throw FileWriteError(target_, "the file could not be replaced");
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) throw FileWriteError(target_, std::strerror(errno));
    committed_ = true;
}

void AtomicFile::Commit()
{
    Finish();
    Rename();
}

namespace {
std::filesystem::path KeepName(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    return target.parent_path() /
           ("." + target.filename().string() + ".old-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
}

// A second name for the old file, so it can be put back if a later rename fails.
bool KeepOldFile(const std::filesystem::path& target, const std::filesystem::path& keep)
{
    std::error_code ec;
    std::filesystem::create_hard_link(target, keep, ec);
    if (!ec) return true;
    ec.clear();
    return std::filesystem::copy_file(target, keep, ec) && !ec;
}

void RemoveQuietly(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
}
} // namespace

void CommitTogether(const std::vector<AtomicFile*>& files)
{
    for (AtomicFile* file : files) file->Finish();

    // The old files keep a second name until every new one is in place.
    std::vector<std::filesystem::path> kept(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        std::error_code ec;
        if (!std::filesystem::exists(files[i]->Target(), ec)) continue;
        kept[i] = KeepName(files[i]->Target());
        if (!KeepOldFile(files[i]->Target(), kept[i])) {
            for (size_t k = 0; k <= i; ++k)
                if (!kept[k].empty()) RemoveQuietly(kept[k]);
            throw FileWriteError(files[i]->Target(), "a safety copy of the old file could not be made");
        }
    }

    for (size_t i = 0; i < files.size(); ++i) {
        try {
            files[i]->Rename();
        } catch (const FileWriteError& e) {
            // Put back what was replaced before the failure.
            std::string notRestored;
            for (size_t k = 0; k < i; ++k) {
                std::error_code ec;
                if (!kept[k].empty())
                    std::filesystem::rename(kept[k], files[k]->Target(), ec);
                else
                    std::filesystem::remove(files[k]->Target(), ec);
                if (ec) notRestored += (notRestored.empty() ? "" : ", ") + files[k]->Target().filename().string();
            }
            for (const auto& keep : kept)
                if (!keep.empty()) RemoveQuietly(keep);
            if (notRestored.empty()) throw;
            throw FileWriteError(e.file, std::string(e.what()) + ". " + kCouldNotBePutBack + notRestored + ".");
        }
    }
    for (const auto& keep : kept)
        if (!keep.empty()) RemoveQuietly(keep);
}

void ReplaceFile(const std::filesystem::path& target, const std::string& content)
{
    AtomicFile file(target);
    file.Writer().Write(content);
    file.Commit();
}

} // namespace orvex
