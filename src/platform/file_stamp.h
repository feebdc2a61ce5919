// What tells one version of a file from the next without reading it: its size, its
// modification and change times, its inode and device. A file rewritten or replaced
// (renamed over) gets a new stamp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace orvex {

struct FileStamp {
    uintmax_t size = 0;
    long long mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
    unsigned long long inode = 0, device = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at `file`; nothing when none stands there (missing, a
// folder, a path that cannot be searched).
std::optional<FileStamp> StampOf(const std::filesystem::path& file);
// The stamp of the regular file open as `fd`, as the read of it found it.
std::optional<FileStamp> StampOfOpenFile(int fd);

} // namespace orvex
