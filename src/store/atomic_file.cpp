#include "store/atomic_file.h"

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

AtomicFile::AtomicFile(const std::filesystem::path& target) : target_(target), temp_(TempBeside(target))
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
    writer_->Flush(true);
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

void CommitTogether(const std::vector<AtomicFile*>& files)
{
    for (AtomicFile* file : files) file->Finish();
    std::vector<std::string> replaced;
    for (size_t i = 0; i < files.size(); ++i) {
        try {
            files[i]->Rename();
            replaced.push_back(files[i]->Target().filename().string());
        } catch (const FileWriteError& e) {
            if (replaced.empty()) throw;
            std::string notReplaced;
            for (size_t k = i; k < files.size(); ++k)
                notReplaced += (notReplaced.empty() ? "" : ", ") + files[k]->Target().filename().string();
            std::string done;
            for (const std::string& name : replaced) done += (done.empty() ? "" : ", ") + name;
            throw FileWriteError(files[i]->Target(), std::string(e.what()) + ". Replaced: " + done +
                                                         ". Not replaced: " + notReplaced + ".");
        }
    }
}

void ReplaceFile(const std::filesystem::path& target, const std::string& content)
{
    AtomicFile file(target);
    file.Writer().Write(content);
    file.Commit();
}

} // namespace orvex
