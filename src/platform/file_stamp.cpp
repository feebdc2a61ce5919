/*
 * Builds a file's stamp from the system's status record, whether reached by path or by open
 * descriptor, through one shared helper, so that both kinds compare equal for the same unchanged
 * file.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

namespace orvex {

namespace {
std::optional<FileStamp> StampOfStatus(const struct stat& st)
{
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    FileStamp stamp;
    stamp.size = static_cast<uintmax_t>(st.st_size);
    stamp.mtimeSec = st.st_mtim.tv_sec;
    stamp.mtimeNsec = st.st_mtim.tv_nsec;
    stamp.ctimeSec = st.st_ctim.tv_sec;
    stamp.ctimeNsec = st.st_ctim.tv_nsec;
    stamp.inode = st.st_ino;
    stamp.device = st.st_dev;
    return stamp;
}
} // namespace

std::optional<FileStamp> StampOf(const std::filesystem::path& file)
{
    struct stat st {};
    // stat follows symbolic links: a link gets the stamp of the file it leads to.
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    return StampOfStatus(st);
}

std::optional<FileStamp> StampOfOpenFile(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return StampOfStatus(st);
}

} // namespace orvex
