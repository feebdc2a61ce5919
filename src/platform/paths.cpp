/*
 * Turns the text of a folder setting into a path in two stages: PathAsWritten rewrites the text
 * without looking for the folder, then FindExistingCase searches the disk for the spelling that
 * exists. FolderAsWritten and FileAsWrittenIn stop after the first stage; LocalPath, FolderSetting
 * and FileIn go through both. What is kept between calls is one worked-out folder per thread,
 * never the result of a disk search, since files can come and go.
 */
#include "platform/paths.h"

#include "platform/system.h"
#include "platform/vb_format.h"

#include <algorithm>
#include <cctype>

namespace orvex {

EmptySettingError::EmptySettingError(const std::string& name)
    : std::runtime_error("The setting " + name + " names no folder."), settingName(name)
{
}

namespace {
bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which bytes above 127 are where char is
               // signed.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

std::filesystem::path FindExistingCase(const std::filesystem::path& path)
{
    std::error_code exists;
    if (std::filesystem::exists(path, exists)) return path; // the common case: one look
    std::filesystem::path result = path.root_path();
    bool stillExisting = true;
    for (const auto& part : path.relative_path()) {
        const std::filesystem::path candidate = result / part;
        std::error_code ec;
        // Below a part that was not found nothing can exist, so the rest is appended unsearched. A
        // directory listing leaves out "." and "..", so they are taken as they stand.
        if (!stillExisting || part == "." || part == ".." || std::filesystem::exists(candidate, ec)) {
            result = candidate;
            continue;
        }
        bool found = false;
        // A relative path starts with an empty result, which cannot be listed; "." stands in for
        // the listing only, so the result stays relative.
        const std::filesystem::path folder = result.empty() ? std::filesystem::path(".") : result;
        // A folder that cannot be listed sets ec and counts as holding no match, instead of
        // throwing. Of two names differing only in case, the first one listed wins.
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (EqualNoCase(it->path().filename().string(), part.string())) {
                result /= it->path().filename();
                found = true;
                break;
            }
        }
        if (!found) {
            result = candidate;
            stillExisting = false;
        }
    }
    return result;
}

namespace {
// The path a setting names on this machine, before any letter case is matched.
std::filesystem::path PathAsWritten(const std::string& windowsPath)
{
    std::string text = TrimSpacesAndTabs(windowsPath);
    if (text.empty()) return {};
    std::replace(text.begin(), text.end(), '\\', '/');
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    bool absolute = false;
    if (text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':') {
        text.erase(0, 2);
        // Remembered because the text may now be empty: "C:\" has become "", which must give "/"
        // and not the program folder.
        absolute = true;
    }
    std::filesystem::path path(text);
    if (absolute || path.is_absolute()) path = std::filesystem::path("/") / path.relative_path();
    else path = ProgramFolder() / path;
    // With the program folder /opt/app, "..\Database" becomes /opt/app/../Database and here
    // /opt/Database.
    return path.lexically_normal();
}
} // namespace

std::filesystem::path LocalPath(const std::string& windowsPath) { return FindExistingCase(PathAsWritten(windowsPath)); }

std::filesystem::path FolderAsWritten(const std::string& setting, const std::string& settingName)
{
    if (TrimSpacesAndTabs(setting).empty()) throw EmptySettingError(settingName);
    // A run asks for files in the same folder setting thousands of times: the folder it
    // names is worked out again only when the setting or the program folder changed.
    struct Folder {
        std::string setting;
        std::filesystem::path program, path;
    };
    // One per thread, so no lock is needed; an empty path means nothing has been worked out yet.
    thread_local Folder last;
    std::filesystem::path program = ProgramFolder();
    if (last.path.empty() || last.setting != setting || last.program.native() != program.native())
        last = Folder{setting, std::move(program), PathAsWritten(setting)};
    return last.path;
}

std::filesystem::path FolderSetting(const std::string& setting, const std::string& settingName)
{
    return FindExistingCase(FolderAsWritten(setting, settingName));
}

std::filesystem::path FileAsWrittenIn(const std::string& folderSetting, const std::string& fileName,
                                      const std::string& settingName)
{
    std::string name = fileName;
    // Leading slashes must go after this, because appending an absolute path with "/" would
    // discard the folder.
    std::replace(name.begin(), name.end(), '\\', '/');
    while (!name.empty() && name.front() == '/') name.erase(0, 1);
    return FolderAsWritten(folderSetting, settingName) / name;
}

std::filesystem::path FileIn(const std::string& folderSetting, const std::string& fileName,
                             const std::string& settingName)
{
    // One look at the whole path; the letter case of its parts is matched only when it
    // does not exist as written.
    return FindExistingCase(FileAsWrittenIn(folderSetting, fileName, settingName));
}

std::filesystem::path ProgramFilesFolder(const std::string& programFilesSetting)
{
    // Tested first, since LocalPath would turn a blank setting into an empty path.
    if (TrimSpacesAndTabs(programFilesSetting).empty()) return ProgramFolder();
    return LocalPath(programFilesSetting);
}

} // namespace orvex
