// Paths of this machine from the program's settings, which may hold Windows paths
// ("C:\ORVEX4\TempFiles", "..\Database"), and files found whatever their letter case.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace orvex {

// A folder setting that is blank where the program needs a folder.
class EmptySettingError : public std::runtime_error {
public:
    explicit EmptySettingError(const std::string& settingName);
    std::string settingName;
};

// A Windows or Unix path as a path of this machine: backslashes become slashes, a
// drive letter is dropped (the rest is taken from the root), a relative path is taken
// against the program folder, and every part that exists in another letter case is
// taken as it exists. An empty text gives an empty path.
std::filesystem::path LocalPath(const std::string& windowsPath);

// The folder a setting names; a blank setting throws EmptySettingError, so nothing is
// ever written to or deleted from the root instead.
std::filesystem::path FolderSetting(const std::string& setting, const std::string& settingName);

// `fileName` (which may hold sub-folders, "application\kvv2.txt") inside the folder a
// setting names: an existing file or folder in any letter case, otherwise the name as given.
std::filesystem::path FileIn(const std::string& folderSetting, const std::string& fileName,
                             const std::string& settingName = "folder");

// The folder a setting names before any letter case is matched (worked out again only
// when the setting or the program folder changed). Throws EmptySettingError.
std::filesystem::path FolderAsWritten(const std::string& setting, const std::string& settingName);

// The same path before any letter case is matched: for a caller that looks at the file
// anyway and matches the case only when nothing stands there as written.
std::filesystem::path FileAsWrittenIn(const std::string& folderSetting, const std::string& fileName,
                                      const std::string& settingName = "folder");

// The program-files folder: a blank setting means the program folder.
std::filesystem::path ProgramFilesFolder(const std::string& programFilesSetting);

// The path with each part that exists in another letter case replaced by the existing
// spelling; parts that do not exist are kept as given.
std::filesystem::path FindExistingCase(const std::filesystem::path& path);

} // namespace orvex
